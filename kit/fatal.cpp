// Fatal data errors: one way out, which logs, tears down and ends the process with a failure code.
#include "kit/fatal.h"

#include <cstdlib>
#include <mutex>
#include <utility>

#include "kit/console.h"

#include "kit/poison.h"

namespace {
std::mutex gFatalMutex;
FatalHandler gHandler;
std::function<void()> gTeardown;
}  // namespace

void SetFatalTeardown(std::function<void()> teardown) {
    std::lock_guard lock(gFatalMutex);
    gTeardown = std::move(teardown);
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
    std::function<void()> teardown;
    {
        std::lock_guard lock(gFatalMutex);
        handler = gHandler;
        teardown = std::exchange(gTeardown, nullptr);
    }
    if (handler) {
        handler(line, code);
    } else if (teardown) {
        teardown();
    }
    std::exit(code);
}
