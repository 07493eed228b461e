// Shared test fixtures: temporary folders, a log that can be read back, fatal errors as exceptions.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "kit/fatal.h"

// Where the checkout, its test data, the built game folder and the tools are. Only test_support.cpp sees the
// absolute paths, so that every other test file compiles the same in any checkout (and shares the cache).
const char* TestSourceDir();
const char* TestDataDir();
const char* TestGameDir();
const char* TestToolsDir();
#define BRV_SOURCE_DIR (TestSourceDir())
#define BRV_TEST_DATA_DIR (TestDataDir())
#define BRV_GAME_DIR (TestGameDir())
#define BRV_TOOLS_DIR (TestToolsDir())

// Thrown in place of ending the process while a FatalAsException is alive.
struct FatalError : std::runtime_error {
    FatalError(std::wstring line, int code);
    std::wstring line;
    int code;
};

// Turns FatalExit into a FatalError exception for the scope.
class FatalAsException {
public:
    FatalAsException();
    ~FatalAsException();

private:
    FatalHandler previous_;
};

// A fresh folder removed at the end of the scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Points the log at a file of its own for the scope; Lines() reads back what was written.
class CapturedLog {
public:
    CapturedLog();
    ~CapturedLog();
    std::vector<std::wstring> Lines() const;
    bool Contains(const std::wstring& fragment) const;
    const std::string& path() const { return path_; }

private:
    TempDir dir_;
    std::string path_;
    std::string previous_;
};

// Every test fails when, during it, another thread touched what only the main thread may touch
// (platform/thread_check.h), unless it announced those uses here first.
void ExpectWrongThreadUses(int count);
// Checks now (and again when the test ends): a failure when the uses since the last check differ from
// those announced; then counts afresh.
void CheckWrongThreadUses();

// What a run of the headless tool gave: its exit code (-1 when it did not exit) and its two outputs.
struct sToolRun {
    int code = -1;
    std::string out;
    std::string err;
};
// Runs the built brv with the arguments as they stand (quoting is the caller's), headless, with empty
// standard input; in `folder` when one is given.
sToolRun RunBrv(const std::string& arguments, const std::string& folder = "");
// The lines of a tool's output, without their ends.
std::vector<std::string> Lines(const std::string& text);

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
// Writes a mono 16-bit WAV of a tone, `ms` long.
void WriteToneWav(const std::string& path, int ms, int rate = 22050);
// The path of a fixture under tests/data.
std::string TestData(const std::string& relative);

// Lets go, after ten seconds, of whatever waits on opening the FIFO for reading, so that a test of a read that
// must never open it fails rather than hangs. Waited() stops the watch and says whether anything waited.
class FifoWatchdog {
public:
    explicit FifoWatchdog(std::string fifo);
    ~FifoWatchdog();
    FifoWatchdog(const FifoWatchdog&) = delete;
    FifoWatchdog& operator=(const FifoWatchdog&) = delete;
    bool Waited();

private:
    std::string fifo_;
    std::atomic<bool> done_ = false;
    std::atomic<bool> waited_ = false;
    std::thread thread_;
};
