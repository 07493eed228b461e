// Showing only rectangles of the back buffer: GLX's copy of a sub-buffer on the X11 driver.
#include "platform/sub_present.h"

#include <SDL_syswm.h>

#include <cstring>
#include <string_view>

#include "kit/console.h"

#include "kit/poison.h"

namespace {

using QueryExtensions = const char* (*)(Display*, int);
using CopySubBuffer = void (*)(Display*, ::Window, int, int, int, int);
using DefaultScreenOf = int (*)(Display*);

class cGlxSubPresenter : public cSubPresenter {
public:
    cGlxSubPresenter(Display* display, ::Window window, int height, CopySubBuffer copy)
        : display_(display), window_(window), height_(height), copy_(copy) {}

    void Show(const std::vector<SDL_Rect>& rects) override {
        // Each copy is a round trip to the X server: many small places go as the one rectangle around them
        // (the back buffer holds the whole frame, so any part of it may be shown).
        if (rects.size() > kMostCopies) {
            SDL_Rect all = rects.front();
            for (const SDL_Rect& r : rects) SDL_UnionRect(&all, &r, &all);
            Copy(all);
            return;
        }
        for (const SDL_Rect& r : rects) Copy(r);
    }

private:
    static constexpr size_t kMostCopies = 8;
    // GLX counts rows from the bottom.
    void Copy(const SDL_Rect& r) { copy_(display_, window_, r.x, height_ - r.y - r.h, r.w, r.h); }

public:

private:
    Display* display_;
    ::Window window_;
    int height_;
    CopySubBuffer copy_;
};

bool HasExtension(const char* list, std::string_view name) {
    if (!list) return false;
    for (std::string_view rest(list); !rest.empty();) {
        const size_t end = rest.find(' ');
        if (rest.substr(0, end) == name) return true;
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return false;
}

}  // namespace

std::unique_ptr<cSubPresenter> MakeSubPresenter(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strcmp(info.name, "opengl") != 0)
        return nullptr;
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (!window || !SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return nullptr;
    // glXGetProcAddress answers for any name: the extension string says whether the copy is there.
    auto query = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    auto copy = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    void* xlib = SDL_LoadObject("libX11.so.6");
    auto screen = xlib ? reinterpret_cast<DefaultScreenOf>(SDL_LoadFunction(xlib, "XDefaultScreen")) : nullptr;
    const bool offered = query && copy && screen &&
                         HasExtension(query(wm.info.x11.display, screen(wm.info.x11.display)), "GLX_MESA_copy_sub_buffer");
    if (xlib) SDL_UnloadObject(xlib);
    if (!offered) return nullptr;
    int width = 0, height = 0;
    SDL_GetWindowSizeInPixels(window, &width, &height);
    Log(L"Frames that change in small places are shown by copying those places to the window");
    return std::make_unique<cGlxSubPresenter>(wm.info.x11.display, wm.info.x11.window, height, copy);
}
