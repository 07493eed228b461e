// Fatal data errors: one way out, which logs, tears down and ends the process with a failure code.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// Logs the line, runs the registered tear-down, and ends the process with `code` (0 becomes 1: a
// failure never reports success). With a handler installed (tests), the handler is called instead and
// is expected to throw.
[[noreturn]] void FatalExit(std::wstring_view logLine, int code = 1);

// What runs before the process ends on a fatal error (the game's and the window's tear-down).
void SetFatalTeardown(std::function<void()> teardown);

using FatalHandler = std::function<void(const std::wstring& logLine, int code)>;
// Installs a handler in place of ending the process; returns the previous one.
FatalHandler SetFatalHandler(FatalHandler handler);
