// The SDL renderer behind the drawing layer, with SDL_ttf faces found through fontconfig (layer-internal).
#pragma once

#include <SDL.h>

#include <memory>

#include "platform/render_backend.h"

// Makes the backend for the window's renderer; the layer owns it from then on.
std::unique_ptr<cRenderBackend> MakeSdlBackend(SDL_Renderer* renderer, int width, int height);
