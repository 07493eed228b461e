// The game lock between the main thread and the worker, and the logged waits.
#include "kit/game_lock.h"

#include <cxxabi.h>

#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "kit/console.h"
#include "kit/text_codec.h"

#include "kit/poison.h"

// Serialises threads through one recursive mutex and provides the waits that must not run while it
// is held. A per-thread count of held levels lets a release check ownership and lets the logged
// waits refuse a thread that still holds the lock. Waits poll or sleep in short steps through a
// replaceable sleep hook, and a stop request seen before or after a sleep leaves them as a
// cWorkerStopped exception. The dialog wait takes the lock just long enough to query the dialog
// stack, then releases it and sleeps, so another thread can close the dialog.
std::atomic<bool> gLockEnabled = false;
std::atomic<int> gLockDepth = 0;

namespace {

std::atomic<bool> gTracing = false;
std::recursive_mutex gGameLock;
// Guards gDialogStack and gSleep. Readers copy the hook under it and call the copy after
// unlocking, so a long sleep or a hook that sets a new hook cannot block on it.
std::mutex gHooksMutex;
sDialogStackQuery gDialogStack;
SleepFunction gSleep;
// Tells ownership where gLockDepth cannot: while another thread holds one level, gLockDepth is 1
// but this is 0, so a release here is refused.
thread_local int tHeldByThisThread = 0;
thread_local const std::stop_token* tStopToken = nullptr;
thread_local bool tStopping = false;

// The dialog this thread opened last (the worker's hand-over: open, release, wait).
struct sOpenedDialog {
    const void* address = nullptr;
    uint64_t serial = 0;
    std::string className;
};
thread_local sOpenedDialog tLastOpened;

// Each byte of a narrow source-file name becomes one character.
std::wstring Widen(const char* text) {
    std::wstring out;
    // The step through unsigned char keeps high bytes positive: 0xE9 becomes U+00E9 even where
    // char is signed.
    for (const char* p = text; *p; ++p) out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*p)));
    return out;
}

// True (after logging why) when the wait must not run: this thread holds the game lock.
bool RefuseWaitUnderLock(const std::wstring& what) {
    if (tHeldByThisThread < 1) return false;
    gConsole.Write(L"ERROR: " + what + L" refused: this thread holds the game lock, so the other thread could "
                                       L"never end the wait");
    return true;
}

}  // namespace

void SetGameLockTracing(bool on) { gTracing = on; }
bool GameLockTracing() { return gTracing; }

void CreateGameLock() { gLockEnabled = true; }

void DestroyGameLock() { gLockEnabled = false; }

int AcquireGameLock(const char* file, int line) {
    if (!gLockEnabled) return 0;
    // Traced before locking, so an acquire that blocks still shows in the log.
    if (file && gTracing) gConsole.Write(Format(L"AC:%s:%d", Widen(file), line));
    gGameLock.lock();
    ++tHeldByThisThread;
    // Returns the nesting level, 1 for the first acquire and 2 for a nested one; 0 means locking
    // is disabled.
    return ++gLockDepth;
}

void ReleaseGameLock(const char* file, int line) {
    if (!gLockEnabled) return;
    if (file && gTracing) gConsole.Write(Format(L"RC:%s:%d", Widen(file), line));
    if (gLockDepth < 1 || tHeldByThisThread < 1) {
        // Unbalanced: leaving a lock this thread does not hold would corrupt it, so only report.
        gConsole.Write(L"LCS przy C<=0");
        return;
    }
    // Both counts drop before the unlock. Afterwards another thread could enter and count its
    // first level as 2.
    --tHeldByThisThread;
    --gLockDepth;
    gGameLock.unlock();
}

int GameLockHeldByThisThread() { return tHeldByThisThread; }

// Ignores gLockEnabled, so levels still held after DestroyGameLock are given back too. Returns how
// many were released, 0 when none were held.
int ReleaseGameLockOfThisThread() {
    int released = 0;
    while (tHeldByThisThread > 0) {
        --tHeldByThisThread;
        --gLockDepth;
        gGameLock.unlock();
        ++released;
    }
    return released;
}

// ---- Stopping ---------------------------------------------------------------------------------------------

cStopScope::cStopScope(std::stop_token token) : previous_(tStopToken), token_(std::move(token)) {
    tStopToken = &token_;
}

// Restores the outer scope's token, so nested scopes must end in reverse order on the thread that
// made them.
cStopScope::~cStopScope() { tStopToken = previous_; }

bool StopRequested() { return tStopping || (tStopToken && tStopToken->stop_requested()); }

void ThrowIfStopRequested() {
    if (StopRequested()) throw cWorkerStopped();
}

void MarkThisThreadStopping() { tStopping = true; }

// ---- Sleeping ---------------------------------------------------------------------------------------------

void SetSleepFunction(SleepFunction sleep) {
    std::lock_guard lock(gHooksMutex);
    gSleep = std::move(sleep);
}

void SleepFor(std::chrono::milliseconds duration) {
    SleepFunction sleep;
    {
        std::lock_guard lock(gHooksMutex);
        sleep = gSleep;
    }
    if (sleep) {
        sleep(duration);
    } else if (tStopToken && tStopToken->stop_possible()) {
        // Wakes as soon as the owner asks the thread to stop.
        std::mutex mutex;
        std::condition_variable_any wake;
        std::unique_lock lock(mutex);
        // Nothing notifies this condition, and the false predicate ignores spurious wakes: just
        // the timeout or a stop request ends the wait.
        wake.wait_for(lock, *tStopToken, duration, [] { return false; });
    } else {
        std::this_thread::sleep_for(duration);
    }
}

void SleepLogged(int milliseconds, const char* file, int line) {
    ThrowIfStopRequested();
    std::wstring name = file ? DecodeCp1252(std::string_view(file).substr(0, 255)) : std::wstring();
    if (RefuseWaitUnderLock(Format(L"SleepLogged at %s:%d", name, line))) return;
    if (milliseconds > 11000) gConsole.Write(L"Oj chyba będzie zwis");
    gConsole.Write(Format(L"S: %s : %d : %d ms", name, line, milliseconds));
    SleepFor(std::chrono::milliseconds(milliseconds > 0 ? milliseconds : 0));
    ThrowIfStopRequested();
}

// ---- Waiting for a dialog ---------------------------------------------------------------------------------

void SetDialogStackQuery(sDialogStackQuery query) {
    std::lock_guard lock(gHooksMutex);
    gDialogStack = std::move(query);
}

void NoteDialogOpened(const void* dialog, uint64_t serial, std::string className) {
    tLastOpened = {dialog, serial, std::move(className)};
}

std::string ClassNameOf(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates with malloc, hence std::free. If it fails, the mangled name is
    // returned.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

int WaitForDialogClosedImpl(const void* dialog, const std::type_info& staticType, const char* file, int line) {
    ThrowIfStopRequested();
    std::string fileName(file ? file : "");
    if (RefuseWaitUnderLock(Format(L"WaitForDialogClosed at %S:%d", fileName, line))) return -1;
    sDialogStackQuery stack;
    {
        std::lock_guard lock(gHooksMutex);
        stack = gDialogStack;
    }
    uint64_t serial = 0;
    std::string className;
    // The note serves one wait and is then cleared, so a later dialog at the same address is not
    // taken for this one.
    if (dialog && tLastOpened.address == dialog) {
        serial = tLastOpened.serial;
        className = tLastOpened.className;
        tLastOpened = {};
    }
    std::wstring trace;
    bool open = true;
    while (open) {
        AcquireGameLock("framework", 2385);
        // Looked up by address on the first pass alone; later passes go by serial.
        if (trace.empty() && serial == 0 && stack.find) {
            sOpenDialogInfo info = stack.find(dialog);
            serial = info.serial;
            className = std::move(info.className);
        }
        // Serial 0 means no dialog was found: the loop still logs and sleeps once, then returns 0.
        open = serial != 0 && stack.isOpen && stack.isOpen(serial);
        ReleaseGameLock("framework", 2394);
        if (trace.empty()) {
            // A dialog gone before the first look cannot be asked its class: the caller's type stands in.
            if (className.empty()) className = ClassNameOf(staticType);
            trace = Format(L"WBC:%S:%S:%d", className, fileName, line);
        }
        gConsole.Write(trace);
        SleepFor(std::chrono::milliseconds(100));
        ThrowIfStopRequested();
    }
    return 0;
}
