// Which thread may touch the window, the renderer and the textures' backings: the main thread only.
#pragma once

#include <cstdint>

// Makes the calling thread the main thread (the window's thread). Done by the layer when the window
// is created; tests that draw without a window call it themselves.
void SetMainThread();
bool IsMainThread();

// Counts calls into SDL from another thread; debug builds also stop at once.
void NoteMainThreadUse(const char* what);
// How many such calls were seen since the start (0 in a sound program).
int WrongThreadUses();

#define BRV_ASSERT_MAIN_THREAD(what) \
    do {                             \
        if (!IsMainThread()) NoteMainThreadUse(what); \
    } while (0)
