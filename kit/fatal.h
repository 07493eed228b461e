// Fatal data errors: one way out, which logs, tears down and ends the process with a failure code.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// Logs the line (and says it on standard error when the log is a file) and ends the program with `code` (0
// becomes 1: a failure never reports success). With a handler installed (tests, brv), the handler is called
// instead, on whatever thread failed, and is expected to throw or end the process.
// In the program (a cFatalExitScope on the main thread) nothing ends the process over live objects: on the
// main thread FatalExit throws cFatalExitUnwind, which unwinds to the program's top level, where the
// orderly shutdown runs and the code is returned from main. The log is closed behind the line, so that it
// stays the last one. Called on another thread (the worker), FatalExit hands the exit over: it records the
// code for RunPendingFatalExit and throws cWorkerStopped (kit/game_lock.h), which unwinds the worker to its
// top level, so that the main thread can stop and join it while shutting down.
// Without a scope (the tools), the registered tear-down runs and the process ends with std::exit.
[[noreturn]] void FatalExit(std::wstring_view logLine, int code = 1);

// The line on standard error too, unless the log is standard error already: a fatal line reaches whoever
// started the program, also when the log goes to a file. FatalExit says it there (a test's handler, which
// throws, decides for itself), as does AbortProgram.
void SayOnStandardError(std::wstring_view line);

// A programming error, never a data error (those go through FatalExit): logs the line, also on standard error
// when the log is a file, flushes the log so that the line that says why the program stopped is kept, and
// aborts. Every abort of our code goes through here.
[[noreturn]] void AbortProgram(std::wstring_view logLine);
[[noreturn]] void AssertionFailed(const char* condition, const char* file, int line);

// A precondition, checked as assert checks it (not under NDEBUG), its failure logged through AbortProgram.
#ifdef NDEBUG
#define BRV_ASSERT(condition) ((void)sizeof((condition) ? 1 : 0))
#else
#define BRV_ASSERT(condition) ((condition) ? (void)0 : AssertionFailed(#condition, __FILE__, __LINE__))
#endif

// Thrown on the scope's thread by FatalExit and RunPendingFatalExit. Not a std::exception, so that no
// handler of those takes it for an error it could recover from.
class cFatalExitUnwind {
public:
    explicit cFatalExitUnwind(int code) : code_(code) {}
    int Code() const { return code_; }

private:
    int code_;
};

// The program's top level: for its lifetime the constructing thread is the one that ends the program, and
// fatal errors there unwind to it as cFatalExitUnwind. One at a time.
class cFatalExitScope {
public:
    cFatalExitScope();
    ~cFatalExitScope();
    cFatalExitScope(const cFatalExitScope&) = delete;
    cFatalExitScope& operator=(const cFatalExitScope&) = delete;
};

// What runs before the process ends on a fatal error outside a cFatalExitScope (a tool's last words). The
// calling thread becomes the one that ends the process.
void SetFatalTeardown(std::function<void()> teardown);

// On the thread that ends the program (the frame loop calls it every frame): when another thread handed a
// fatal exit over, unwinds (in a scope) or runs the tear-down and ends the process (outside one) with its
// code. Elsewhere, or with nothing pending, returns at once.
void RunPendingFatalExit();
// The code of a fatal exit handed over and not yet run; 0 when none.
int PendingFatalExitCode();

using FatalHandler = std::function<void(const std::wstring& logLine, int code)>;
// Installs a handler in place of ending the process; returns the previous one.
FatalHandler SetFatalHandler(FatalHandler handler);
