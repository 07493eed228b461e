// The diagnostic log: ConsoleOut.txt in the game folder, UTF-16LE, one CR LF line per message.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <string_view>

#include "kit/format.h"

// Lines gather in memory and reach the file in blocks: one write call per block rather than per line, which
// is most of what logging cost a whole war. A block goes out when it is full, when its first line has
// waited kFlushAfter, and at every Flush: the end of each impulse, each frame of the program, a fatal error
// (its own line included) and exit. A crash keeps every line up to the last flush; no line is ever cut.
class cConsole {
public:
    static constexpr size_t kBlockBytes = 64 * 1024;
    static constexpr std::chrono::milliseconds kFlushAfter{200};

    constexpr cConsole() = default;
    ~cConsole();
    cConsole(const cConsole&) = delete;
    cConsole& operator=(const cConsole&) = delete;

    // Creates ConsoleOut.txt anew beside the program (no byte-order mark); done by the first line written
    // unless the log was pointed elsewhere first, so a tool that logs to standard error leaves no file.
    void Open();
    // Adds one message and CR LF. Does nothing when the file could not be created.
    void Write(std::wstring_view text);
    // Writes out the lines gathered so far.
    void Flush();
    // Recreates the file and starts it with the byte-order mark; called at the end of each human turn.
    void Reopen();

    // Points the log at another file, created anew without a byte-order mark (tests and tools). A whole run's
    // log (brv sim --log) is not started over by Reopen: the turns before the last human one stay in it.
    void OpenAt(const std::string& path, bool wholeRun = false);
    // Points the log at standard error, one UTF-8 line ending in LF per message (the headless tools).
    void OpenStandardError();
    // Drops every later line (after a fatal error, whose line stays the last); OpenAt starts it again.
    void Silence();
    const std::string& path() const { return path_; }
    bool IsOpen() const { return fd_ >= 0; }
    // The log is standard error (OpenStandardError): a line for the terminal is written there already.
    bool IsStandardError() const;

private:
    void CreateLocked(bool withBom);
    void FlushLocked();
    // A child process made by fork must not write its parent's gathered lines a second time.
    static void WatchForks();

    mutable std::mutex busy_;  // gLogBusy: one writer at a time, whole lines only
    int fd_ = -1;
    std::atomic<bool> opened_ = false;
    std::atomic<bool> enabled_ = true;
    bool utf8_ = false;  // standard error: UTF-8 and LF for a terminal
    bool wholeRun_ = false;
    std::string path_;
    std::string pending_;  // whole lines, encoded, not yet written
    std::chrono::steady_clock::time_point pendingSince_{};
};

extern cConsole gConsole;

// Logs a formatted line: Log(L"Loading INI file %s ...", path).
template <class... Args>
void Log(std::wstring_view format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0)
        gConsole.Write(format);
    else
        gConsole.Write(Format(format, args...));
}
