// Fatal data errors: one way out, which logs, tears down and ends the process with a failure code.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// Logs the line, runs the registered tear-down, and ends the process with `code` (0 becomes 1: a
// failure never reports success). With a handler installed (tests), the handler is called instead, on
// whatever thread failed, and is expected to throw.
// The tear-down destroys the window, so only the thread that registered it (the main thread) runs it.
// Called on another thread (the worker), FatalExit hands the exit over: it records the code for
// RunPendingFatalExit and throws cWorkerStopped (kit/game_lock.h), which unwinds the worker to its top
// level, so that the main thread can stop and join it while tearing down.
[[noreturn]] void FatalExit(std::wstring_view logLine, int code = 1);

// What runs before the process ends on a fatal error (the game's and the window's tear-down). The calling
// thread becomes the one that ends the process.
void SetFatalTeardown(std::function<void()> teardown);

// On the thread that registered the tear-down (the frame loop calls it every frame): when another thread
// handed a fatal exit over, runs the tear-down and ends the process with its code. Elsewhere, or with
// nothing pending, returns at once.
void RunPendingFatalExit();
// The code of a fatal exit handed over and not yet run; 0 when none.
int PendingFatalExitCode();

using FatalHandler = std::function<void(const std::wstring& logLine, int code)>;
// Installs a handler in place of ending the process; returns the previous one.
FatalHandler SetFatalHandler(FatalHandler handler);
