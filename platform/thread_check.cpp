// Which thread may touch the window, the renderer, the fonts and the textures' backings: the main thread only.
#include "platform/thread_check.h"

#include <atomic>
#include <thread>

#include "kit/console.h"

#include "kit/poison.h"

namespace {
std::atomic<std::thread::id> gMainThread{std::this_thread::get_id()};
std::atomic<int> gWrongUses{0};
}  // namespace

void SetMainThread() { gMainThread = std::this_thread::get_id(); }

bool IsMainThread() { return gMainThread.load() == std::this_thread::get_id(); }

void NoteMainThreadUse(const char* what) {
    ++gWrongUses;
    Log(L"ERROR: %S called off the main thread", what);
}

int WrongThreadUses() { return gWrongUses.load(); }
