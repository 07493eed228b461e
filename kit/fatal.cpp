// Fatal data errors: one way out, which logs, tears down and ends the process with a failure code.
#include "kit/fatal.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "kit/console.h"
#include "kit/fatal_capture.h"
#include "kit/format.h"
#include "kit/game_lock.h"
#include "kit/text_codec.h"

#include "kit/poison.h"

namespace {
std::mutex gFatalMutex;
FatalHandler gHandler;
std::function<void()> gTeardown;
// The thread that ends the process: the scope's, else the one that registered the tear-down. It stays
// known after the scope ends, so that a worker failing while it is being joined still hands over.
std::thread::id gOwnerThread;
bool gHasOwner = false;
bool gScopeActive = false;
std::atomic<int> gPendingCode = 0;
thread_local bool tCapturing = false;

[[noreturn]] void TearDownAndExit(int code) {
    std::function<void()> teardown;
    {
        std::lock_guard lock(gFatalMutex);
        teardown = std::exchange(gTeardown, nullptr);
    }
    if (teardown) teardown();
    std::exit(code);
}

// To the program's top level. A throw while another exception unwinds (a destructor failing) would end in
// std::terminate; that one case leaves at once, the line already written.
[[noreturn]] void UnwindToTopLevel(int code) {
    if (std::uncaught_exceptions() > 0) std::_Exit(code);
    throw cFatalExitUnwind(code);
}
}  // namespace

cFatalExitScope::cFatalExitScope() {
    std::lock_guard lock(gFatalMutex);
    gScopeActive = true;
    gPendingCode = 0;
    gHasOwner = true;
    gOwnerThread = std::this_thread::get_id();
}

cFatalExitScope::~cFatalExitScope() {
    std::lock_guard lock(gFatalMutex);
    gScopeActive = false;
}

cFatalCaptureScope::cFatalCaptureScope() : previous_(std::exchange(tCapturing, true)) {}

cFatalCaptureScope::~cFatalCaptureScope() { tCapturing = previous_; }

void SetFatalTeardown(std::function<void()> teardown) {
    std::lock_guard lock(gFatalMutex);
    gTeardown = std::move(teardown);
    gHasOwner = true;
    gOwnerThread = std::this_thread::get_id();
}

FatalHandler SetFatalHandler(FatalHandler handler) {
    std::lock_guard lock(gFatalMutex);
    return std::exchange(gHandler, std::move(handler));
}

void SayOnStandardError(std::wstring_view line) {
    if (gConsole.IsStandardError()) return;
    const std::string text = EncodeUtf8(line);
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
}

void FatalExit(std::wstring_view logLine, int code) {
    if (tCapturing) throw cCapturedFatal(std::wstring(logLine));
    if (code == 0) code = 1;
    std::wstring line(logLine);
    if (!line.empty()) gConsole.Write(line);
    // Whatever ends the process next (a handler's _Exit, a crash in the tear-down), the line is in the file.
    gConsole.Flush();
    FatalHandler handler;
    bool handOver = false, inScope = false;
    {
        std::lock_guard lock(gFatalMutex);
        handler = gHandler;
        handOver = gHasOwner && gOwnerThread != std::this_thread::get_id();
        inScope = gScopeActive;
    }
    if (handler) {
        handler(line, code);
        std::exit(code);  // a handler that returned
    }
    // Whoever started the program reads why it stopped, also when the log is a file.
    if (!line.empty()) SayOnStandardError(line);
    // The program's error stays the last line of its log, whatever the shutdown logs after it.
    if (inScope) gConsole.Silence();
    if (handOver) {
        // The first failure's code wins; the main thread ends the program at its next frame.
        int none = 0;
        gPendingCode.compare_exchange_strong(none, code);
        MarkThisThreadStopping();
        throw cWorkerStopped();
    }
    if (inScope) UnwindToTopLevel(code);
    TearDownAndExit(code);
}

void AbortProgram(std::wstring_view logLine) {
    gConsole.Write(logLine);
    gConsole.Flush();
    SayOnStandardError(logLine);
    std::abort();
}

void AssertionFailed(const char* condition, const char* file, int line) {
    AbortProgram(Format(L"ASSERTION FAILED: %S (%S:%i)", std::string(condition), std::string(file), line));
}

void RunPendingFatalExit() {
    int code = gPendingCode.load();
    if (code == 0) return;
    bool unwind = false;
    {
        std::lock_guard lock(gFatalMutex);
        if (!gHasOwner || gOwnerThread != std::this_thread::get_id()) return;
        unwind = gScopeActive;
    }
    if (unwind) UnwindToTopLevel(code);
    TearDownAndExit(code);
}

int PendingFatalExitCode() { return gPendingCode.load(); }
