// The game lock between the main thread and the worker, and the logged waits.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <stop_token>
#include <string>
#include <typeinfo>

// In force between start-up and shutdown; while off, acquiring and releasing do nothing at all.
extern std::atomic<bool> gLockEnabled;
// Acquisitions over all threads not yet released.
extern std::atomic<int> gLockDepth;

void CreateGameLock();   // first thing at start-up: the lock exists, then it is in force
void DestroyGameLock();  // last thing at shutdown: out of force

// The "AC"/"RC" traces of every acquisition and release: off unless a debug setting asks for them (they
// would fill the log by kilobytes a second at rest).
void SetGameLockTracing(bool on);
bool GameLockTracing();

// file: the caller's source-file name for the "AC"/"RC" traces, or null for none (the frame render).
int AcquireGameLock(const char* file, int line);
void ReleaseGameLock(const char* file, int line);
// This thread's acquisitions not yet released.
int GameLockHeldByThisThread();

// Holds the game lock for a scope.
class GameLockGuard {
public:
    GameLockGuard(const char* file, int line) : file_(file), line_(line) { AcquireGameLock(file, line); }
    ~GameLockGuard() { ReleaseGameLock(file_, line_); }
    GameLockGuard(const GameLockGuard&) = delete;
    GameLockGuard& operator=(const GameLockGuard&) = delete;

private:
    const char* file_;
    int line_;
};

// ---- Stopping the worker ---------------------------------------------------------------------------------
// The worker is never killed: every wait of it is a cancellation point. Its owner runs it as a std::jthread
// and stops it with request_stop() and join(); the waits notice the request (a sleeping wait wakes at once)
// and throw cWorkerStopped, which unwinds the worker to its top level:
//
//     std::jthread worker([](std::stop_token stop) {
//         cStopScope scope(stop);
//         try {
//             PlayComputerTurns();
//         } catch (const cWorkerStopped&) {
//             ReleaseGameLockOfThisThread();  // sections taken without a guard were left
//         }
//     });
//
// FatalExit called on the worker throws it too, after handing the exit to the main thread (kit/fatal.h).

class cWorkerStopped : public std::exception {
public:
    const char* what() const noexcept override { return "the worker was asked to stop"; }
};

// Makes the calling thread's waits cancellation points of the token for the scope. A thread without one
// (the main thread) is never cancelled.
class cStopScope {
public:
    explicit cStopScope(std::stop_token token);
    ~cStopScope();
    cStopScope(const cStopScope&) = delete;
    cStopScope& operator=(const cStopScope&) = delete;

private:
    const std::stop_token* previous_;
    std::stop_token token_;
};

// Whether this thread was asked to stop, or is unwinding from a fatal error handed to the main thread.
bool StopRequested();
// The cancellation point: throws cWorkerStopped when StopRequested().
void ThrowIfStopRequested();
// Marks this thread as stopping for good (FatalExit off the main thread): every later wait throws.
void MarkThisThreadStopping();
// Releases every acquisition this thread still holds; returns how many. For the worker's top level after
// it caught cWorkerStopped.
int ReleaseGameLockOfThisThread();

// ---- Waits ---------------------------------------------------------------------------------------------
// A wait never runs while its thread holds the game lock: the other thread could never take the lock to
// end it. Such a wait logs an ERROR line and returns at once instead.

// Sleeps, logging "S: file : line : ms ms" (and a warning above 11 seconds). A cancellation point.
void SleepLogged(int milliseconds, const char* file, int line);

// What the dialog stack tells the wait about an open dialog; serial 0: not on the stack.
struct sOpenDialogInfo {
    uint64_t serial = 0;
    std::string className;
};
// Set by the dialog stack. The wait identifies a dialog by the serial number it got when it was made,
// never by its address, which a new dialog may take over once the first is freed.
struct sDialogStackQuery {
    // The dialog at this address when it is on the stack; the address is not touched otherwise.
    std::function<sOpenDialogInfo(const void* dialog)> find;
    // Whether the dialog of that serial is still on the stack.
    std::function<bool(uint64_t serial)> isOpen;
};
void SetDialogStackQuery(sDialogStackQuery query);
// Called by OpenDialog, under the game lock: the opening thread remembers the dialog, so that its wait
// knows the serial even when the dialog is closed (and its address reused) before the wait begins.
void NoteDialogOpened(const void* dialog, uint64_t serial, std::string className);

// The sleep behind every wait of this file; tests make it instant. A sleep without a hook wakes early
// when the thread's stop is requested.
using SleepFunction = std::function<void(std::chrono::milliseconds)>;
void SetSleepFunction(SleepFunction sleep);
void SleepFor(std::chrono::milliseconds duration);

// Blocks until the dialog is off the open-dialog stack, polling every 100 ms without holding the lock.
// The dialog pointer is never dereferenced: it may be freed by the time the wait begins. Returns 0 once
// the dialog is closed, -1 when refused (the lock is held). A cancellation point.
int WaitForDialogClosedImpl(const void* dialog, const std::type_info& staticType, const char* file, int line);

template <class Dialog>
int WaitForDialogClosed(Dialog* dialog, const char* file, int line) {
    return WaitForDialogClosedImpl(dialog, typeid(Dialog), file, line);
}

// The class name as the run-time type information spells it, demangled.
std::string ClassNameOf(const std::type_info& type);
