// Scaled images kept at their drawn size for SDL's software renderer (layer-internal).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render_backend.h"
#include "platform/shelf_packer.h"

// SDL's software renderer draws a filtered image at another size by stretching it into a new surface and
// blending that, every time. The map draws the same few hundred images at the same sizes frame after frame, so
// each is stretched once into an atlas, at the size and with the filter SDL would use, and then blended from
// there at its own size: the same pixels for a fraction of the work.
class cSdlPrescaled {
public:
    cSdlPrescaled(SDL_Renderer* renderer, sRenderStats& stats) : renderer_(renderer), stats_(stats) {}
    ~cSdlPrescaled();
    cSdlPrescaled(const cSdlPrescaled&) = delete;
    cSdlPrescaled& operator=(const cSdlPrescaled&) = delete;

    // SDL_RenderGeometry of `quads` quads (corners top left, top right, bottom right, bottom left; indices 0 1 2,
    // 0 2 3 each) from `texture`, whose blend mode is set: the quads SDL would stretch come from the atlas.
    void Draw(SDL_Texture* texture, const SDL_Vertex* vertices, int quads, const int* indices);
    // The texture's pixels changed or it is going: what was stretched from it is forgotten.
    void Forget(SDL_Texture* texture);

    static constexpr int kAtlasSize = 2048;
    static constexpr int kLargest = 512;  // larger images are stretched by SDL as before

private:
    struct sKey {
        SDL_Texture* texture;
        int x, y, w, h;     // the source rectangle, as SDL takes it from the quad
        int width, height;  // the size drawn
        bool operator==(const sKey&) const = default;
    };
    struct sKeyHash {
        size_t operator()(const sKey& k) const;
    };
    struct sPlace {
        int x = 0, y = 0;
    };
    // What one quad draws: from the atlas at `place`, or from its own texture (`place.x` < 0).
    struct sQuad {
        sPlace place{-1, 0};
        int left = 0, top = 0, width = 0, height = 0;
    };

    bool Eligible(SDL_Texture* texture, int& width, int& height) const;
    bool Prepare(SDL_Texture* texture, int textureWidth, int textureHeight, const SDL_Vertex* quad, sQuad& out,
                 std::vector<sKey>& toStretch);
    void Reset();
    void Stretch(const std::vector<sKey>& keys);
    void Emit(SDL_Texture* texture, const SDL_Vertex* vertices, int first, int end, bool fromAtlas, const int* indices);

    SDL_Renderer* renderer_;
    sRenderStats& stats_;
    SDL_Texture* atlas_ = nullptr;
    bool atlasFailed_ = false;
    bool outOfRoom_ = false;
    std::unordered_map<sKey, sPlace, sKeyHash> places_;
    sShelfPacker shelves_{kAtlasSize, kAtlasSize, 0};
    std::vector<sQuad> quads_;
    std::vector<sKey> toStretch_;
    std::vector<SDL_Vertex> out_;
};
