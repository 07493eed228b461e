// The real program on the demo map under Xvfb, at 1280 x 720 and 1920 x 1080: presented frames (from the
// program's frame log) and the CPU of the whole process (from /proc) for ten seconds at rest and ten seconds
// scrolling. It asserts the pacing (never faster than "Main/FPSLimit" allows) and that at rest nothing is
// presented after the first second; the figures go to the output (the speed goals are the benchmarks').
// The view rests over open sea at the nearest zoom: own counters blink their markers, an animation that is
// presented at its own cadence. BRV_FRAME_TEST_ZOOMS measures other zoom levels (per cent from the nearest, 0,
// to the map's whole width, 100, comma separated; the wheel sets them), BRV_FRAME_TEST_REST_SECONDS a longer
// rest; BRV_FRAME_TEST_REST_HOME rests over the start view instead, for the figures (own counters blink there,
// so frames are presented at rest); BRV_KEEP_SHOTS keeps a screenshot at rest and after scrolling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "kit/ini_file.h"
#include "../ui/xvfb_program.h"

using namespace xvfb_program;

namespace {

// Clock ticks of CPU the whole process (every thread) has used.
long long CpuTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int k = 3; k <= 15 && fields >> field; ++k) {
        if (k == 14) utime = std::stoll(field);
        if (k == 15) stime = std::stoll(field);
    }
    return utime + stime;
}

// The frame log's times (microseconds of the program's monotonic clock), one per presented frame.
std::vector<long long> FrameTimes(const fs::path& log) {
    std::vector<long long> times;
    std::ifstream in(log);
    long long t = 0;
    while (in >> t) times.push_back(t);
    return times;
}

uintmax_t FileSize(const fs::path& path) {
    std::error_code ignored;
    const uintmax_t size = fs::file_size(path, ignored);
    return size == static_cast<uintmax_t>(-1) ? 0 : size;
}

struct sSpan {
    std::vector<long long> frames;  // times of the frames presented in the span
    double seconds = 0.0;
    double cpuPercent = 0.0;  // of one core
    uintmax_t logGrowth = 0;  // bytes
    double Fps() const { return seconds > 0.0 ? static_cast<double>(frames.size()) / seconds : 0.0; }
    // The mean time between presented frames, ms (0 with fewer than two).
    double MeanIntervalMs() const {
        return frames.size() < 2 ? 0.0 : static_cast<double>(frames.back() - frames.front()) / 1000.0 / (frames.size() - 1);
    }
    // The rate while the view moves: over the gaps between frames of at most 100 ms only (the view standing
    // at the map's edge, or not yet moving, presents nothing, which the plain rate counts as slowness).
    double MovingFps() const {
        long long moving = 0;
        size_t gaps = 0;
        for (size_t k = 1; k < frames.size(); ++k)
            if (frames[k] - frames[k - 1] <= 100000) moving += frames[k] - frames[k - 1], ++gaps;
        return moving > 0 ? static_cast<double>(gaps) * 1e6 / static_cast<double>(moving) : 0.0;
    }
};

// Measures the program over `seconds`, doing `poke(elapsed seconds)` every 100 ms meanwhile.
template <class Poke>
sSpan Measure(cProgram& program, const fs::path& frameLog, const fs::path& consoleLog, double seconds, Poke poke) {
    sSpan span;
    const size_t framesBefore = FrameTimes(frameLog).size();
    const uintmax_t logBefore = FileSize(consoleLog);
    const long long cpuBefore = CpuTicks(program.Pid());
    const auto start = std::chrono::steady_clock::now();
    double elapsed = 0.0;
    while (elapsed < seconds) {
        poke(elapsed);
        std::this_thread::sleep_for(100ms);
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const long long cpuAfter = CpuTicks(program.Pid());
    span.seconds = elapsed;
    span.cpuPercent = 100.0 * static_cast<double>(cpuAfter - cpuBefore) / static_cast<double>(sysconf(_SC_CLK_TCK)) / elapsed;
    const std::vector<long long> all = FrameTimes(frameLog);
    span.frames.assign(all.begin() + static_cast<std::ptrdiff_t>(std::min(framesBefore, all.size())), all.end());
    span.logGrowth = FileSize(consoleLog) - std::min(FileSize(consoleLog), logBefore);
    return span;
}

struct sScreen {
    int width, height;
};

class FramePacingProgram : public ::testing::TestWithParam<sScreen> {
protected:
    void SetUp() override {
        if (!server_.Started()) GTEST_SKIP() << "needs Xvfb";
        if (Input("find no-such-window-title") == 127 * 256) GTEST_SKIP() << "python3 missing";
        if (std::system("command -v import >/dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick's import missing";
    }
    static bool Click(const sWindow& window, int x, int y) {
        return Input("click " + std::to_string(window.x + x) + " " + std::to_string(window.y + y)) == 0;
    }
    static bool Click(const sWindow& window, const sRow& row) { return Click(window, row.cx(), row.cy()); }
    static void Move(const sWindow& window, int x, int y) {
        Input("move " + std::to_string(window.x + x) + " " + std::to_string(window.y + y));
    }
    static void Key(const char* key) {
        PointIntoWindow();
        Input(std::string("key ") + key);
    }
    // The screen kept for a person to look at when BRV_KEEP_SHOTS names a folder.
    static void Shot(const std::string& name) {
        const char* keep = std::getenv("BRV_KEEP_SHOTS");
        if (keep && *keep) std::system(("import -window root " + (fs::path(keep) / name).string() + " >/dev/null 2>&1").c_str());
    }

    cXServer server_{"1920x1080x24"};
};

// Whether the new-turn notice shows: the skin's dialog face at three points of its rectangle (layout 730).
bool NoticeShown(const sWindow& window, const sRow& notice, const fs::path& shot) {
    if (std::system(("import -window root " + shot.string() + " >/dev/null 2>&1").c_str()) != 0) return false;
    sArgbImage screen;
    if (!LoadPngFile(shot.string(), screen)) return false;
    constexpr uint32_t kFace = 0xFF34495E;
    const int points[][2] = {{14, notice.h / 2}, {notice.w - 14, notice.h / 2}, {14, notice.h - 14}};
    for (const auto& point : points) {
        const int x = window.x + notice.x + point[0], y = window.y + notice.y + point[1];
        if (x < 0 || y < 0 || x >= screen.width || y >= screen.height) return false;
        if (ColourDistance(PixelAt(screen, x, y), kFace) > 24) return false;
    }
    return true;
}

// Waits for a whole second in which no frame is presented (at most 40 s): the view has stopped.
void QuietSecond(const fs::path& frameLog) {
    for (int k = 0; k < 40; ++k) {
        const size_t before = FrameTimes(frameLog).size();
        std::this_thread::sleep_for(1s);
        if (FrameTimes(frameLog).size() == before) return;
    }
}

// Polls `ready` every half second until it holds or the limit passes.
template <class Ready>
bool WaitUntil(std::chrono::seconds limit, Ready ready) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(500ms);
    }
    return true;
}

std::vector<int> Zooms() {
    const char* list = std::getenv("BRV_FRAME_TEST_ZOOMS");
    std::vector<int> zooms;
    std::istringstream in(list && *list ? list : "0");
    std::string item;
    while (std::getline(in, item, ',')) zooms.push_back(std::stoi(item));
    return zooms;
}

}  // namespace

TEST_P(FramePacingProgram, AtRestNothingIsPresentedAndScrollingKeepsThePeriod) {
    const sScreen screen = GetParam();
    const auto rows = Table(screen.width, screen.height);
    for (int zoom : Zooms()) {
        SCOPED_TRACE("zoom " + std::to_string(zoom));
        cGameCopy game(false);
        // The shipped preferences at this screen, 60 frames a second, the computer's turns without their
        // watching pauses (the test is about the map, not the moves).
        cIniFile settings;
        ASSERT_TRUE(settings.Load(DecodeUtf8((kGame / "Settings.ini").string())));
        settings.SetInteger("Main/ResolutionX", screen.width);
        settings.SetInteger("Main/ResolutionY", screen.height);
        settings.SetInteger("Main/FPSLimit", 60);
        for (const char* key : {"AICombatAfter", "AICombatBefore", "AICombatResult", "AIDeployAfter", "AIDeployBefore",
                                "AIMoveAfter", "AIMoveBefore", "AIMoveBetween", "AIReplacementAfter",
                                "AIReplacementBefore"})
            settings.SetInteger(std::string("Delay/") + key, 0);
        ASSERT_TRUE(settings.SaveAs(DecodeUtf8(game.Path("Settings.ini").string())));
        std::error_code ignored;
        if (fs::is_symlink(game.Path("data/save"))) fs::remove(game.Path("data/save"), ignored);
        fs::create_directories(game.Path("data/save"));
        const fs::path frameLog = game.Path("frames.txt");
        setenv("BRV_FRAME_LOG", frameLog.c_str(), 1);
        cProgram program(game);
        unsetenv("BRV_FRAME_LOG");
        ASSERT_TRUE(program.Started());

        // Start: the list, the demo, a human country, the map; the computer's countries move first.
        ASSERT_TRUE(program.WaitForLine(L"----- Main Menu -----", 120s, [] { Key("Shift_L"); }));
        sWindow window;
        ASSERT_TRUE(FindWindow(window));
        ASSERT_EQ(window.width, screen.width);
        std::this_thread::sleep_for(1500ms);
        ASSERT_TRUE(Click(window, rows.at(71)));
        ASSERT_TRUE(program.WaitForLine(L"----- SinglePlayer Menu -----", 60s, [] {}));
        std::this_thread::sleep_for(1500ms);
        ASSERT_TRUE(Click(window, rows.at(200)));
        ASSERT_TRUE(program.WaitForLine(L"----- Scenario Settings Menu -----", 180s, [] {}));
        std::this_thread::sleep_for(2s);
        const sRow human = rows.at(225);
        ASSERT_TRUE(Click(window, human.x + human.h / 2, human.cy()));
        std::this_thread::sleep_for(500ms);
        ASSERT_TRUE(Click(window, rows.at(246)));
        ASSERT_TRUE(program.WaitForLine(L"============== Enjoy your game :)", 180s, [] {}));
        ASSERT_TRUE(program.WaitForLine(L"==== AI THREAD FINISHED =====", 600s, [] {}));
        // The new turn's notice opens when the hand-over after that line is done, which on a busy machine may be
        // seconds later; it takes every key while it shows. Enter goes to it once it is seen, and the map is
        // measured once it is gone.
        const sRow notice = rows.at(730);
        const fs::path noticeShot = game.Path("notice.png");
        ASSERT_TRUE(WaitUntil(300s, [&] { return NoticeShown(window, notice, noticeShot); })) << "no new-turn notice";
        Key("Return");
        ASSERT_TRUE(WaitUntil(60s, [&] { return !NoticeShown(window, notice, noticeShot); })) << "the notice stays";
        // The zoom level, out from the nearest as the wheel turns it: a notch is 1 % up to 75 %, 5 % beyond.
        const int notches = zoom <= 75 ? zoom : 75 + (zoom - 75 + 4) / 5;
        if (notches > 0) {
            Input("wheel " + std::to_string(window.x + screen.width / 2) + " " + std::to_string(window.y + screen.height / 3) +
                  " " + std::to_string(notches));
            std::this_thread::sleep_for(3s);
        }

        // To the map's west edge (the open Atlantic: no counter there blinks), until the view stops moving.
        const char* home = std::getenv("BRV_FRAME_TEST_REST_HOME");
        if (!home || !*home) Move(window, 0, screen.height / 2);
        QuietSecond(frameLog);
        // At rest: the pointer still over the middle of the map, measured once the change it made is shown.
        const int middleX = screen.width / 2, middleY = screen.height / 3;
        Move(window, middleX, middleY);
        QuietSecond(frameLog);
        const char* restSeconds = std::getenv("BRV_FRAME_TEST_REST_SECONDS");
        const sSpan rest = Measure(program, frameLog, game.Path("ConsoleOut.txt"),
                                   restSeconds && *restSeconds ? std::stod(restSeconds) : 10.0, [](double) {});
        Shot("rest_" + std::to_string(screen.width) + "_zoom" + std::to_string(zoom) + ".png");

        // Scrolling: the arrow keys held, right and down for two seconds, then left and up, and so on (where
        // the map is no wider than the view, only the other way moves it).
        int phase = -1;
        const sSpan scroll = Measure(program, frameLog, game.Path("ConsoleOut.txt"), 10.0, [&](double t) {
            const int now = static_cast<int>(t / 2.0) % 2;
            if (now == phase) return;
            phase = now;
            // In one go: a moment with no key held would stop the view, and count as a slow frame.
            Input(now == 0 ? "turn Left,Up Right,Down" : "turn Right,Down Left,Up");
        });
        Input("release Left Up Right Down");
        std::this_thread::sleep_for(500ms);
        Shot("scrolled_" + std::to_string(screen.width) + "_zoom" + std::to_string(zoom) + ".png");

        std::printf("[ figures  ] %dx%d zoom %d: at rest %.1f fps, %.1f %% CPU, log +%ju bytes in %.1f s; "
                    "scrolling %.1f fps (%.2f ms apart; %.1f fps while the view moves), %.1f %% CPU\n",
                    screen.width, screen.height, zoom, rest.Fps(), rest.cpuPercent, rest.logGrowth, rest.seconds,
                    scroll.Fps(), scroll.MeanIntervalMs(), scroll.MovingFps(), scroll.cpuPercent);
        std::fflush(stdout);

        EXPECT_TRUE(rest.frames.empty()) << rest.frames.size() << " frames presented at rest";
        // Scrolling draws, and never faster than the period of 1000 / 60 = 16 ms.
        EXPECT_GT(scroll.frames.size(), 10u);
        EXPECT_GE(scroll.MeanIntervalMs(), 16.0 * 0.98);
        EXPECT_FALSE(program.HasExited());
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, FramePacingProgram, ::testing::Values(sScreen{1280, 720}, sScreen{1920, 1080}),
                         [](const ::testing::TestParamInfo<sScreen>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });
