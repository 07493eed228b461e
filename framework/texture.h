// Texture slots (which image each holds and how) and the shared sprite through which pictures are drawn.
#pragma once

#include <cstdint>
#include <string>

#include "kit/helpers.h"
#include "platform/geometry.h"
#include "platform/render.h"

// What a slot holds.
enum eTextureKind : uint8_t {
    kTextureEmpty = 0,
    kTextureFile = 1,   // loaded from a file
    kTextureBlank = 2,  // created empty
};

class cTexture {
public:
    static constexpr size_t kMaxFileName = 499;

    // No texture, no name, no mip levels, empty.
    void Clear();
    // Releases what the slot held, then holds `fileName` (null: none) as `kind`: a file is loaded at its
    // own size and logged "[OK]" or "[FAILED]"; a blank slot gets an empty 256 x 256 texture; an empty slot
    // nothing. Returns S_OK, or a failure code (a file that did not load, an unknown kind).
    HRESULT Load(const wchar_t* fileName, int kind, int mipLevels);
    // An empty texture of the size; the slot becomes blank with one mip level.
    HRESULT CreateBlank(int width, int height);
    // The texture goes and the slot is empty.
    void Release();

    // Device events.
    void OnCreateDevice();  // a blank slot gets a new empty 256 x 256 texture
    void OnLostDevice();    // the texture is kept
    void OnResetDevice();   // nothing to do
    void OnDestroyDevice();  // the slot is released

    TextureId texture = 0;  // 0 while the slot holds no texture
    std::wstring fileName;  // at most kMaxFileName characters
    uint8_t mipLevels = 0;
    uint8_t kind = kTextureEmpty;
};

constexpr int kTextureSlotCount = 19;
// The process-wide slots; the table of roles is in texture.cpp.
extern cTexture gTextureSlots[kTextureSlotCount];

// The shared sprite, made at each device reset and released when the device is lost or destroyed.
extern cSprite* gSprite;

// Stretches the source rectangle {left, top, right, bottom} of the texture onto the destination {x, y,
// width, height} at `depth`, tinted by `colour`, through a scaling set on the sprite (combined with its
// current transform when asked, scaling first); the sprite's transform is restored afterwards. A source
// or destination of no size draws nothing.
void DrawSpriteScaled(cSprite* sprite, TextureId texture, const sRect& source, const sIntRect& destination,
                      ArgbColour colour, float depth, bool combine);
