// The game lock between the main thread and the worker, and the logged waits.
#include "kit/game_lock.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "kit/console.h"
#include "kit/text_codec.h"

#include "kit/poison.h"

std::atomic<bool> gLockEnabled = false;
std::atomic<int> gLockDepth = 0;

namespace {

std::recursive_mutex gGameLock;
std::mutex gHooksMutex;
DialogOpenQuery gDialogOpen;
SleepFunction gSleep;
thread_local int tHeldByThisThread = 0;

// Each byte of a narrow source-file name becomes one character.
std::wstring Widen(const char* text) {
    std::wstring out;
    for (const char* p = text; *p; ++p) out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*p)));
    return out;
}

}  // namespace

void CreateGameLock() { gLockEnabled = true; }

void DestroyGameLock() { gLockEnabled = false; }

int AcquireGameLock(const char* file, int line) {
    if (!gLockEnabled) return 0;
    if (file) gConsole.Write(Format(L"AC:%s:%d", Widen(file), line));
    gGameLock.lock();
    ++tHeldByThisThread;
    return ++gLockDepth;
}

void ReleaseGameLock(const char* file, int line) {
    if (!gLockEnabled) return;
    if (file) gConsole.Write(Format(L"RC:%s:%d", Widen(file), line));
    if (gLockDepth < 1 || tHeldByThisThread < 1) {
        // Unbalanced: leaving a lock this thread does not hold would corrupt it, so only report.
        gConsole.Write(L"LCS przy C<=0");
        return;
    }
    --tHeldByThisThread;
    --gLockDepth;
    gGameLock.unlock();
}

bool GameLockHeldHere() { return gLockEnabled && tHeldByThisThread > 0; }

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
    if (sleep)
        sleep(duration);
    else
        std::this_thread::sleep_for(duration);
}

void SleepLogged(int milliseconds, const char* file, int line) {
    if (milliseconds > 11000) gConsole.Write(L"Oj chyba b\u00C4\u2122dzie zwis");
    std::wstring name = file ? DecodeCp1252(std::string_view(file).substr(0, 255)) : std::wstring();
    gConsole.Write(Format(L"S: %s : %d : %d ms", name, line, milliseconds));
    SleepFor(std::chrono::milliseconds(milliseconds > 0 ? milliseconds : 0));
}

void SetDialogOpenQuery(DialogOpenQuery query) {
    std::lock_guard lock(gHooksMutex);
    gDialogOpen = std::move(query);
}

std::string ClassNameOf(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

int WaitForDialogClosedImpl(const void* dialog, const std::type_info& type, const char* file, int line) {
    std::wstring trace = Format(L"WBC:%S:%S:%d", ClassNameOf(type), std::string(file ? file : ""), line);
    DialogOpenQuery isOpen;
    {
        std::lock_guard lock(gHooksMutex);
        isOpen = gDialogOpen;
    }
    bool open = true;
    while (open) {
        AcquireGameLock("framework", 2385);
        open = isOpen && isOpen(dialog);
        ReleaseGameLock("framework", 2394);
        gConsole.Write(trace);
        SleepFor(std::chrono::milliseconds(100));
    }
    return 0;
}
