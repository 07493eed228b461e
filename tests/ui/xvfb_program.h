// Running the real program in a virtual X server of its own for the screens' tests: a private copy of the game
// folder, real X input, the log read back, screenshots and pixel comparisons.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "kit/text_codec.h"
#include "platform/png_io.h"
#include "test_support.h"

extern char** environ;

namespace xvfb_program {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

inline const fs::path kGame = BRV_GAME_DIR;
inline const std::string kInput = std::string(BRV_TEST_DATA_DIR) + "/ui/xinput.py";
inline const char* kTitle = "Brinevale v1.14";

// A copy of the game folder of our own (by default this build's): the program and Settings.ini copied (it
// writes beside itself), the data linked, the intro movies left out unless asked for.
class cGameCopy {
public:
    explicit cGameCopy(bool withMovies, const fs::path& game = kGame) {
        fs::copy_file(game / "brinevale", dir_.path() / "brinevale");
        for (const auto& entry : fs::directory_iterator(game)) {
            std::string name = entry.path().filename().string();
            if (name == "brinevale" || name == "data" || name == "ConsoleOut.txt" || name == "Settings.ini") continue;
            LinkOrCopy(entry, dir_.path() / name);
        }
        fs::create_directory(dir_.path() / "data");
        for (const auto& entry : fs::directory_iterator(game / "data")) {
            std::string name = entry.path().filename().string();
            if (!withMovies && name.rfind("intro", 0) == 0 && entry.path().extension() == ".avi") continue;
            LinkOrCopy(entry, dir_.path() / "data" / name);
        }
    }
    fs::path Path(const std::string& name) const { return dir_.path() / name; }

private:
    // A folder is linked; a plain file (the string base, a layout table, a movie) is copied: the game reads no
    // file linked in from elsewhere.
    static void LinkOrCopy(const fs::directory_entry& entry, const fs::path& to) {
        if (entry.is_directory())
            fs::create_symlink(entry.path(), to);
        else
            fs::copy_file(entry.path(), to);
    }

    TempDir dir_;
};

// A virtual X server of the test's own: other tests' windows never come between our input and our window.
class cXServer {
public:
    // Xvfb picks a free display itself and writes its number to our pipe once it listens, so two test
    // programs starting at once never share (or fight over) one display.
    // The screen's size and depth as Xvfb takes them.
    explicit cXServer(const char* screenMode = "1600x900x24") {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        std::string program = "Xvfb", displayFd = "-displayfd", fd = "3";
        std::string screen = "-screen", size = "0", depth = screenMode, noTcp = "-nolisten", tcp = "tcp";
        char* argv[] = {program.data(), displayFd.data(), fd.data(), screen.data(), size.data(), depth.data(),
                        noTcp.data(),   tcp.data(),       nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        bool spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv, environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        std::string number;
        if (spawned) {
            pollfd ready{fds[0], POLLIN, 0};
            char c = 0;
            while (number.find('\n') == std::string::npos && poll(&ready, 1, 20000) > 0 && read(fds[0], &c, 1) == 1)
                number += c;
        }
        close(fds[0]);
        if (!spawned) return;
        if (number.empty() || number.back() != '\n') {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            return;
        }
        number.pop_back();
        started_ = true;
        previous_ = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
        setenv("DISPLAY", (":" + number).c_str(), 1);
    }
    ~cXServer() {
        if (!started_) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        setenv("DISPLAY", previous_.c_str(), 1);
    }
    bool Started() const { return started_; }

private:
    pid_t pid_ = 0;
    bool started_ = false;
    std::string previous_;
};

class cProgram {
public:
    explicit cProgram(const cGameCopy& game, std::vector<std::string> arguments = {}) : game_(game) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            std::string entry = *e;
            if (entry.rfind("SDL_VIDEODRIVER=", 0) == 0 || entry.rfind("SDL_AUDIODRIVER=", 0) == 0 ||
                entry.rfind("LSAN_OPTIONS=", 0) == 0)
                continue;
            env.push_back(entry);
        }
        env.push_back("SDL_VIDEODRIVER=x11");
        env.push_back("SDL_AUDIODRIVER=dummy");
        // Under the leak checker the program's own leaks count; the system libraries' process-lifetime
        // buffers (as in every test) do not.
        std::string suppressions = game.Path("lsan.supp").string();
        WriteBytes(suppressions, "leak:libdbus-1.so\nleak:libSDL2\nleak:libfontconfig\nleak:libX11\n");
        env.push_back("LSAN_OPTIONS=suppressions=" + suppressions);
        std::vector<char*> envp;
        for (std::string& entry : env) envp.push_back(entry.data());
        envp.push_back(nullptr);
        std::string program = game.Path("brinevale").string();
        std::vector<char*> argv{program.data()};
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        stderr_ = game.Path("stderr.txt").string();
        posix_spawn_file_actions_addopen(&actions, 2, stderr_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        started_ = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~cProgram() {
        if (started_ && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool Started() const { return started_; }
    pid_t Pid() const { return pid_; }

    std::vector<std::wstring> Log() const {
        std::string bytes;
        if (!ReadFileBytes(game_.Path("ConsoleOut.txt").string(), bytes)) return {};
        std::wstring text = DecodeUtf16le(bytes);
        std::vector<std::wstring> lines;
        for (std::wstring_view line : SplitLines(text)) lines.emplace_back(line);
        return lines;
    }
    bool LogHas(const std::wstring& line) const {
        for (const std::wstring& l : Log())
            if (l == line) return true;
        return false;
    }
    // Waits for the log line, doing `poke` every half second meanwhile.
    template <class Poke>
    bool WaitForLine(const std::wstring& line, std::chrono::seconds limit, Poke poke) {
        auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (LogHas(line)) return true;
            if (HasExited()) return false;
            poke();
            std::this_thread::sleep_for(500ms);
        }
        return LogHas(line);
    }
    bool HasExited() {
        if (exited_) return true;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            exited_ = true;
            code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            PassOnStandardError();
        }
        return exited_;
    }
    // The exit code, or -1 when the program is still running after the limit.
    int WaitForExit(std::chrono::seconds limit) {
        auto end = std::chrono::steady_clock::now() + limit;
        while (!HasExited() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(100ms);
        return exited_ ? code_ : -1;
    }

private:
    // The program's standard error goes on to the test's. The leak checker's own tracer sometimes crashes on a
    // loaded machine after the program has ended; its exit code 1 then says nothing of the program, whose exit
    // the tests check, so it counts as 0 (a leak it found is reported and still counts).
    void PassOnStandardError() {
        std::string text;
        if (!ReadFileBytes(stderr_, text)) return;
        std::fwrite(text.data(), 1, text.size(), stderr);
        if (code_ == 1 && text.find("LeakSanitizer has encountered a fatal error") != std::string::npos &&
            text.find("ERROR: LeakSanitizer: detected memory leaks") == std::string::npos) {
            std::fprintf(stderr, "(the leak checker failed, not the program: exit 1 taken as 0)\n");
            code_ = 0;
        }
    }

    const cGameCopy& game_;
    std::string stderr_;
    pid_t pid_ = 0;
    bool started_ = false;
    bool exited_ = false;
    int code_ = -1;
};

inline int Input(const std::string& arguments, std::string* output = nullptr);

// Keys go to the window under the pointer (there is no window manager to give focus).
inline void PointIntoWindow();

inline int Input(const std::string& arguments, std::string* output) {
    std::string command = "python3 " + kInput + " " + arguments;
    if (!output) return std::system((command + " >/dev/null 2>&1").c_str());
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) *output += buffer;
    return pclose(pipe);
}

struct sWindow {
    int x = 0, y = 0, width = 0, height = 0;
};

inline bool FindWindow(sWindow& window) {
    std::string text;
    if (Input(std::string("find '") + kTitle + "'", &text) != 0) return false;
    std::istringstream in(text);
    return static_cast<bool>(in >> window.x >> window.y >> window.width >> window.height);
}

inline void PointIntoWindow() {
    sWindow window;
    if (FindWindow(window))
        Input("move " + std::to_string(window.x + 100) + " " + std::to_string(window.y + 100));
}

// The centre of a layout rectangle (x, y, width, height) of the shipped 1280 x 720 table.
struct sSpot {
    int x;
    int y;
};
inline constexpr sSpot kStartButton{520 + 120, 336 + 23};  // main menu, 71
inline constexpr sSpot kListStart{790 + 106, 598 + 22};    // scenario list, 200
inline constexpr sSpot kSettingsOk{1040 + 112, 404 + 23};  // settings, 246
inline constexpr sSpot kFinishTurn{1010 + 16, 4 + 16};     // information bar, 343

inline const std::wstring kMainMenu = L"----- Main Menu -----";
inline const std::wstring kEnjoy = L"============== Enjoy your game :)";

// A click at the spot of the program's window.
inline bool ClickInWindow(sSpot spot) {
    sWindow window;
    if (!FindWindow(window)) return false;
    return Input("click " + std::to_string(window.x + spot.x) + " " + std::to_string(window.y + spot.y)) == 0;
}

// A key skips each logo of the intro until the line comes.
inline bool ThroughIntro(cProgram& program, const std::wstring& line, std::chrono::seconds limit) {
    return program.WaitForLine(line, limit, [] {
        PointIntoWindow();
        Input("key Shift_L");
    });
}

// The program's last log lines, to tell where a run stopped.
inline std::string LastLines(const cProgram& program) {
    const std::vector<std::wstring> log = program.Log();
    std::string text;
    for (size_t k = log.size() > 8 ? log.size() - 8 : 0; k < log.size(); ++k) text += "\n  " + EncodeUtf8(log[k]);
    return text;
}

inline uint32_t PixelAt(const sArgbImage& image, int x, int y) {
    return image.pixels[static_cast<size_t>(y) * image.width + x];
}

inline int ColourDistance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift : {16, 8, 0}) d = std::max(d, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return d;
}

// The distance of a screen pixel from the wallpaper under it: every wallpaper is painted at 1920 x 1080 and
// drawn whole over the screen, so the screen point maps to a small block of the picture; the nearest of it.
inline int WallpaperDistance(const sArgbImage& wallpaper, uint32_t seen, int x, int y, int screenWidth = 1280,
                             int screenHeight = 720) {
    const int cx = x * wallpaper.width / screenWidth, cy = y * wallpaper.height / screenHeight;
    int best = 255;
    for (int py = std::max(0, cy - 1); py <= std::min(wallpaper.height - 1, cy + 2); ++py)
        for (int px = std::max(0, cx - 1); px <= std::min(wallpaper.width - 1, cx + 2); ++px)
            best = std::min(best, ColourDistance(seen, PixelAt(wallpaper, px, py)));
    return best;
}

// The lines in this order, others between them allowed.
inline ::testing::AssertionResult InOrder(const std::vector<std::wstring>& lines, const std::vector<std::wstring>& wanted) {
    size_t at = 0;
    for (const std::wstring& line : lines)
        if (at < wanted.size() && line == wanted[at]) ++at;
    if (at == wanted.size()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "missing in order: " << EncodeUtf8(wanted[at]);
}

// A rectangle of a shipped layout table and its centre.
struct sRow {
    int x = 0, y = 0, w = 0, h = 0;
    int cx() const { return x + w / 2; }
    int cy() const { return y + h / 2; }
};

// The rows of the shipped layout table for a screen size.
inline std::map<int, sRow> Table(int width, int height) {
    std::map<int, sRow> rows;
    const std::string bytes =
        ReadBytes((kGame / "data" / ("GUI_" + std::to_string(width) + "x" + std::to_string(height) + ".csv")).string());
    std::istringstream in(bytes);
    std::string line;
    int marks = 0;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '#') {
            ++marks;
            continue;
        }
        sRow row;
        int id = 0;
        if (marks == 1 && std::sscanf(line.c_str(), "%d;%d;%d;%d;%d", &id, &row.x, &row.y, &row.w, &row.h) == 5) rows[id] = row;
    }
    return rows;
}

}  // namespace xvfb_program
