// Fatal data errors: one way out, which logs, tears down and ends the process with a failure code.
#include "kit/fatal.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>

#include "kit/console.h"
#include "kit/game_lock.h"

#include "kit/poison.h"

namespace {
std::mutex gFatalMutex;
FatalHandler gHandler;
std::function<void()> gTeardown;
std::thread::id gTeardownThread;
std::atomic<int> gPendingCode = 0;

[[noreturn]] void TearDownAndExit(int code) {
    std::function<void()> teardown;
    {
        std::lock_guard lock(gFatalMutex);
        teardown = std::exchange(gTeardown, nullptr);
    }
    if (teardown) teardown();
    std::exit(code);
}
}  // namespace

void SetFatalTeardown(std::function<void()> teardown) {
    std::lock_guard lock(gFatalMutex);
    gTeardown = std::move(teardown);
    gTeardownThread = std::this_thread::get_id();
}

FatalHandler SetFatalHandler(FatalHandler handler) {
    std::lock_guard lock(gFatalMutex);
    return std::exchange(gHandler, std::move(handler));
}

void FatalExit(std::wstring_view logLine, int code) {
    if (code == 0) code = 1;
    std::wstring line(logLine);
    if (!line.empty()) gConsole.Write(line);
    FatalHandler handler;
    bool handOver = false;
    {
        std::lock_guard lock(gFatalMutex);
        handler = gHandler;
        handOver = gTeardown && gTeardownThread != std::this_thread::get_id();
    }
    if (handler) {
        handler(line, code);
        std::exit(code);  // a handler that returned
    }
    if (handOver) {
        // The first failure's code wins; the main thread ends the process at its next frame.
        int none = 0;
        gPendingCode.compare_exchange_strong(none, code);
        MarkThisThreadStopping();
        throw cWorkerStopped();
    }
    TearDownAndExit(code);
}

void RunPendingFatalExit() {
    int code = gPendingCode.load();
    if (code == 0) return;
    {
        std::lock_guard lock(gFatalMutex);
        if (gTeardownThread != std::this_thread::get_id()) return;
    }
    TearDownAndExit(code);
}

int PendingFatalExitCode() { return gPendingCode.load(); }
