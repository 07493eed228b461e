// The game lock between the main thread and the worker, and the logged waits.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <typeinfo>

// In force between start-up and shutdown; while off, acquiring and releasing do nothing at all.
extern std::atomic<bool> gLockEnabled;
// Acquisitions over all threads not yet released.
extern std::atomic<int> gLockDepth;

void CreateGameLock();   // first thing at start-up: the lock exists, then it is in force
void DestroyGameLock();  // last thing at shutdown: out of force

// file: the caller's source-file name for the "AC"/"RC" traces, or null for none (the frame render).
int AcquireGameLock(const char* file, int line);
void ReleaseGameLock(const char* file, int line);
// Whether the calling thread holds the game lock now (always false while the lock is out of force).
bool GameLockHeldHere();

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

// Sleeps, logging "S: file : line : ms ms" (and a warning above 11 seconds).
void SleepLogged(int milliseconds, const char* file, int line);

// How the dialog stack answers whether a dialog is still open; set by the stack.
using DialogOpenQuery = std::function<bool(const void* dialog)>;
void SetDialogOpenQuery(DialogOpenQuery query);

// The sleep behind every wait of this file; tests make it instant.
using SleepFunction = std::function<void(std::chrono::milliseconds)>;
void SetSleepFunction(SleepFunction sleep);
void SleepFor(std::chrono::milliseconds duration);

// Blocks until the dialog is off the open-dialog stack, polling every 100 ms without holding the lock.
// The dialog is compared by address only and never touched. Returns 0.
int WaitForDialogClosedImpl(const void* dialog, const std::type_info& type, const char* file, int line);

template <class Dialog>
int WaitForDialogClosed(Dialog* dialog, const char* file, int line) {
    return WaitForDialogClosedImpl(dialog, typeid(*dialog), file, line);
}

// The class name as the run-time type information spells it, demangled.
std::string ClassNameOf(const std::type_info& type);
