// Shared test fixtures: temporary folders, a log that can be read back, fatal errors as exceptions.
#include "test_support.h"

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <cmath>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "framework/string_base.h"
#include "kit/console.h"
#include "kit/md5.h"
#include "kit/text_codec.h"
#include "platform/thread_check.h"
#include "shell/player_makers.h"
#include "shipped_english.h"

namespace {
// Every test program plays its games with the real computer opponent and events.
const bool kPlayersInstalled = (InstallGamePlayers(), true);
}  // namespace

// The build passes these four paths in as macros. The header's BRV_SOURCE_DIR and its siblings
// expand to these calls, so they yield const char* and one side needs a std::string before + can
// join them.
const char* TestSourceDir() { return BRV_SOURCE_DIR_PATH; }
const char* TestDataDir() { return BRV_TEST_DATA_DIR_PATH; }
const char* TestGameDir() { return BRV_GAME_DIR_PATH; }
const char* TestToolsDir() { return BRV_TOOLS_DIR_PATH; }

// The base is built before the members, so `l` is still whole when it is encoded for what() and is
// moved into `line` only afterwards.
FatalError::FatalError(std::wstring l, int c)
    : std::runtime_error("fatal: " + EncodeUtf8(l)), line(std::move(l)), code(c) {}

FatalAsException::FatalAsException() {
    // The throw unwinds through the code that hit the fatal error. The handler replaced here is
    // put back by the destructor, so nested scopes must end in reverse order.
    previous_ = SetFatalHandler([](const std::wstring& line, int code) { throw FatalError(line, code); });
}

FatalAsException::~FatalAsException() { SetFatalHandler(previous_); }

TempDir::TempDir() {
    static std::atomic<int> counter = 0;
    std::random_device rd;
    // The process ID separates test programs running side by side, the counter separates folders
    // within one program, and the random number keeps a reused process ID from meeting an old
    // folder.
    path_ = std::filesystem::temp_directory_path() /
            ("brv-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
             std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // The error_code overload reports failure instead of throwing; an exception leaving a
    // destructor would end the process.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

// Members are set in their declared order: the folder, the path inside it, then the log's earlier
// path, which must be read before OpenAt changes it.
CapturedLog::CapturedLog() : path_(dir_ / "ConsoleOut.txt"), previous_(gConsole.path()) { gConsole.OpenAt(path_); }

CapturedLog::~CapturedLog() {
    if (!previous_.empty()) gConsole.OpenAt(previous_);
}

std::vector<std::wstring> CapturedLog::Lines() const {
    // Lines still buffered in the console would be missing from the file without this.
    gConsole.Flush();
    std::string bytes = ReadBytes(path_);
    // Drops the UTF-16LE byte order mark, which would otherwise stick to the first line.
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') bytes.erase(0, 2);
    std::wstring text = DecodeUtf16le(bytes);
    std::vector<std::wstring> lines;
    for (auto line : SplitLines(std::wstring_view(text))) lines.emplace_back(line);
    return lines;
}

// Reads the whole file again on each call and looks within single lines, so a fragment that spans
// a line break is not found.
bool CapturedLog::Contains(const std::wstring& fragment) const {
    for (const auto& line : Lines())
        if (line.find(fragment) != std::wstring::npos) return true;
    return false;
}

namespace {

std::atomic<int> gThreadUseBaseline = 0;
std::atomic<int> gThreadUsesExpected = 0;

// Turns the main-thread check's count into a test failure in every test program.
class cWrongThreadWatcher : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        // Uses counted before the test began are not charged to it, and an announcement left over
        // from earlier does not carry into it.
        gThreadUseBaseline = WrongThreadUses();
        gThreadUsesExpected = 0;
    }
    // Runs before the result is printed: listeners hear of a test's end in reverse order.
    void OnTestEnd(const ::testing::TestInfo&) override { CheckWrongThreadUses(); }
};

// The variable exists for its initializer, which runs before main. Append takes ownership of the
// listener, hence the bare new.
[[maybe_unused]] const bool gWatcherInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new cWrongThreadWatcher);
    return true;
}();

}  // namespace

void ExpectWrongThreadUses(int count) { gThreadUsesExpected += count; }

void CheckWrongThreadUses() {
    int now = WrongThreadUses();
    // exchange reads the old baseline and sets the new one in a single step. With a baseline of 3
    // and a count of 5, two uses are seen and the next check starts from 5. Fewer uses than
    // announced fail just as more do.
    int seen = now - gThreadUseBaseline.exchange(now);
    int expected = gThreadUsesExpected.exchange(0);
    if (seen != expected)
        ADD_FAILURE() << seen << " use(s) of the main thread's objects off the main thread, " << expected
                      << " expected (the log names them)";
}

sToolRun RunBrv(const std::string& arguments, const std::string& folder) {
    TempDir dir;
    // The folder stands in single quotes, so its path must not contain one. With && a failed cd
    // keeps brv from running and its exit code is returned.
    std::string command = folder.empty() ? "" : "cd '" + folder + "' && ";
    command += "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + std::string(BRV_TOOLS_DIR) + "/brv' " + arguments +
               " >" + (dir / "out") + " 2>" + (dir / "err") + " </dev/null";
    const int status = std::system(command.c_str());
    // system() gives a wait status, not an exit code. Both outputs are read into the result before
    // `dir` goes out of scope and deletes them.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(dir / "out"), ReadBytes(dir / "err")};
}

void LoadShippedEnglish() {
    static bool loaded = false;
    // `loaded` is set only at the end, and a failed ASSERT_TRUE returns early, so a failed load is
    // tried again by the next caller.
    if (loaded) return;
    const std::string db = ReadBytes(std::string(BRV_GAME_DIR) + "/lang_ENG.db");
    // The digest comes from the file just read and is set ahead of Load, so a rebuilt database
    // needs no change here.
    cStringBase::SetExpectedDigest(Md5Hex(db));
    ASSERT_TRUE(gStringBase.Load(std::string(BRV_GAME_DIR) + "/lang_LANGID.db", true));
    loaded = true;
}

std::string ReadBytes(const std::string& path) {
    std::string out;
    ReadFileBytes(path, out);
    return out;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void WriteToneWav(const std::string& path, int ms, int rate) {
    // The product is an int: at the default rate `ms` may be at most 97391. 100 ms gives 2205
    // samples of two bytes each.
    int n = rate * ms / 1000;
    std::string b = "RIFF";
    // Writes the low byte first, as WAV requires, whatever the machine's byte order.
    auto u32 = [&](uint32_t v) { b.append({char(v), char(v >> 8), char(v >> 16), char(v >> 24)}); };
    auto u16 = [&](uint16_t v) { b.append({char(v), char(v >> 8)}); };
    // The RIFF size leaves out its own first 8 bytes: 8 for "WAVEfmt ", 4 + 16 for the format
    // chunk and 8 for the data header make 36.
    u32(36 + n * 2);
    b += "WAVEfmt ";
    // Format length 16, PCM, one channel, sample rate, bytes per second, bytes per frame, bits per
    // sample.
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    b += "data";
    u32(n * 2);
    // 0.1 radian a sample is about 351 Hz at 22050 and scales with the rate. The step through
    // int16_t matters: converting a negative double straight to an unsigned type is undefined.
    for (int i = 0; i < n; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.1))));
    WriteBytes(path, b);
}

std::string TestData(const std::string& relative) { return std::string(BRV_TEST_DATA_DIR) + "/" + relative; }

// LeakSanitizer: SDL opens a D-Bus connection on its first subsystem and, by design, never shuts the D-Bus
// library down (another part of the process might still use it), so its buffers outlive the process. The
// window tests' system libraries (SDL's video drivers, fontconfig's cache, X11) likewise keep theirs.
extern "C" const char* __lsan_default_suppressions() {
    // The sanitizer's runtime finds this function by its unmangled name and expects one pattern
    // per line.
    return "leak:libdbus-1.so\nleak:libSDL2\nleak:libfontconfig\nleak:libX11\n";
}

// A final line break adds no empty line, but empty lines in between are kept; empty text gives no
// lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

FifoWatchdog::FifoWatchdog(std::string fifo) : fifo_(std::move(fifo)) {
    thread_ = std::thread([this] {
        // 100 waits of 100 ms make the ten seconds, cut short once the test is done.
        for (int tenth = 0; tenth < 100 && !done_; ++tenth) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        while (!done_) {
            // A non-blocking open for writing fails while nobody has the FIFO open for reading, so
            // success proves a reader is there. It also releases a reader blocked in its own open,
            // which then reads end of file once the writer closes.
            const int writer = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) waited_ = true, ::close(writer);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
}

FifoWatchdog::~FifoWatchdog() { Waited(); }

bool FifoWatchdog::Waited() {
    // Must come before the join, or the thread would loop on. After the join `waited_` can no
    // longer change; a second call, such as the destructor's, skips the join.
    done_ = true;
    if (thread_.joinable()) thread_.join();
    return waited_;
}
