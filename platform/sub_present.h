// Showing only rectangles of the back buffer on the window, where the GL offers it (layer-internal).
#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

class cSubPresenter {
public:
    virtual ~cSubPresenter() = default;
    // Shows the rectangles (window pixels, top-left origin) of the back buffer; the back buffer keeps its
    // pixels. The renderer's commands must have been handed to the GL.
    virtual void Show(const std::vector<SDL_Rect>& rects) = 0;
};

// For the renderer's window on the X11 driver with the OpenGL renderer and a GLX that copies sub-buffers;
// null elsewhere.
std::unique_ptr<cSubPresenter> MakeSubPresenter(SDL_Renderer* renderer);
