// Which thread may touch the window, the renderer, the fonts and the textures' backings: the main thread only.
#pragma once

#include <cstdint>

// Makes the calling thread the main thread (the window's thread). Done by the layer when the window
// is created; tests that draw without a window call it themselves.
void SetMainThread();
bool IsMainThread();

// A use of the main thread's objects from another thread: logs an ERROR line naming it and counts it.
// Active in every build (not an assert that release builds compile out); the test programs fail every
// test during which the count rose unexpectedly.
void NoteMainThreadUse(const char* what);
// How many such uses were seen since the start (0 in a sound program).
int WrongThreadUses();

#define BRV_ASSERT_MAIN_THREAD(what) \
    do {                             \
        if (!IsMainThread()) NoteMainThreadUse(what); \
    } while (0)
