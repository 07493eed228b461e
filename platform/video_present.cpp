// Shows movie frames in the program's window, stretched over the whole client area.
#include "platform/video_present.h"

#include <SDL.h>

#include <algorithm>

#include "platform/app.h"
#include "platform/render.h"
#include "platform/render_backend.h"
#include "platform/video.h"

#include "kit/poison.h"

namespace {

TextureId gFrameTexture = 0;
int gFrameWidth = 0;
int gFrameHeight = 0;

void ReleaseFrameTexture() {
    if (gFrameTexture) ReleaseTexture(gFrameTexture);
    gFrameTexture = 0;
    gFrameWidth = gFrameHeight = 0;
}

void PresentFrame(const uint32_t* argb, int width, int height) {
    if (!HasAppWindow() || !CurrentBackend()) return;
    if (!gFrameTexture || width != gFrameWidth || height != gFrameHeight) {
        ReleaseFrameTexture();
        gFrameTexture = CreateBlankTexture(width, height);
        if (!gFrameTexture) return;
        gFrameWidth = width;
        gFrameHeight = height;
    }
    int pitch = 0;
    if (uint32_t* pixels = LockTexture(gFrameTexture, &pitch)) {
        for (int y = 0; y < height; ++y)
            std::copy_n(argb + static_cast<size_t>(y) * width, width, pixels + static_cast<size_t>(y) * pitch);
        UnlockTexture(gFrameTexture);
    }
    if (BeginScene() < 0) return;
    ClearScene(0xFF000000);
    // The whole movie onto the whole client area: no letterbox, as the movie player always did.
    DrawTexture(gFrameTexture, nullptr, sRect{0, 0, BackBufferWidth(), BackBufferHeight()});
    EndScene();
    CurrentBackend()->Present();
}

}  // namespace

void UseWindowForMovies(bool on) {
    if (on) {
        SetMovieFramePresenter(PresentFrame);
    } else {
        SetMovieFramePresenter(nullptr);
        ReleaseFrameTexture();
    }
}

bool PumpMovieWindow() {
    if (!HasAppWindow()) return false;
    // Looks for a close before the layer turns the events into messages, which leave no trace of it.
    SDL_PumpEvents();
    bool closing = SDL_HasEvent(SDL_QUIT) == SDL_TRUE;
    SDL_Event events[32];
    int n = SDL_PeepEvents(events, 32, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    for (int i = 0; i < n; ++i)
        if (events[i].window.event == SDL_WINDOWEVENT_CLOSE) closing = true;
    PumpMessages();
    return closing;
}
