// The minimap: the scenario's picture fitted into the layout's minimap area, the colour layer of control
// over it, and the view outline.
#include "map/hex_map.h"

#include "framework/gui_layout.h"
#include "framework/preferences.h"
#include "framework/texture.h"
#include "kit/game_lock.h"
#include "platform/render.h"

#include "kit/poison.h"

namespace {

constexpr int kMinimapAreaId = 315;

}  // namespace

// Slot 3 takes the picture and slot 4 a blank texture of the same size, which RenderMinimap fills
// later. The placement in view_ is written only after every size has proved positive, since the
// sizes end up as divisors.
void cMap::LoadMinimapImage(std::wstring_view path) {
    cTexture& picture = gTextureSlots[3];
    cTexture& colours = gTextureSlots[4];
    picture.Release();
    const std::wstring name(path);
    if (picture.Load(name.c_str(), kTextureFile, 1) != S_OK || picture.texture == 0) return;
    int w = 0, h = 0;
    if (!GetTextureSize(picture.texture, &w, &h) || w <= 0 || h <= 0 || width_ <= 0 || height_ <= 0) return;
    colours.Release();
    colours.CreateBlank(w, h);
    view_.minimapPictureWidth = w;
    view_.minimapPictureHeight = h;
    // The aspect in floating point: an integer ratio would call a 3:2 map square.
    const double aspect = static_cast<double>(width_) / static_cast<double>(height_);
    double displayWidth = 0.0, displayHeight = 0.0;
    // The longer map side takes the picture's full extent and the other follows the map's aspect,
    // whatever the picture's own shape. A 100x50 map with a 400x300 picture gives 400x200.
    if (aspect > 1.0) {
        displayWidth = w;
        displayHeight = static_cast<double>(height_) / width_ * w;
    } else {
        displayWidth = aspect * h;
        displayHeight = h;
    }
    minimapDisplayWidth_ = static_cast<int>(displayWidth);
    minimapDisplayHeight_ = static_cast<int>(displayHeight);
    if (displayWidth <= 0.0 || displayHeight <= 0.0) return;
    const sLayoutRect area = GuiLayout::Get(kMinimapAreaId);
    if (area.width <= 0 || area.height <= 0) return;
    const double areaAspect = static_cast<double>(area.width) / area.height;
    double scale = 0.0;
    sIntRect rect;
    // The tighter side sets the scale and the slack is halved to centre the result. 400x200 in a
    // 200x200 area at (0, 0) gets scale 0.5 and the rectangle (0, 50, 200, 100). Equal aspects
    // take the else branch and fill the area.
    if (aspect > areaAspect) {
        scale = area.width / displayWidth;
        rect = {area.x, static_cast<int>(area.y + (area.height - displayHeight * scale) / 2.0), area.width,
                static_cast<int>(displayHeight * scale)};
    } else {
        scale = area.height / displayHeight;
        rect = {static_cast<int>(area.x + (area.width - scale * displayWidth) / 2.0), area.y,
                static_cast<int>(displayWidth * scale), area.height};
    }
    view_.minimapRect = rect;
    view_.minimapScale = static_cast<float>(scale);
    const float s = static_cast<float>(scale);
    view_.minimapTransform = {s, 0, 0, 0, 0, s, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The corner in units before scaling: y 50 at scale 0.5 becomes 100.
    view_.minimapOffsetX = static_cast<int>(rect.x / scale);
    view_.minimapOffsetY = static_cast<int>(rect.y / scale);
    ComputeViewOutline();
}

// Mode 0 leaves the texture as it was; DrawMinimap skips the layer then.
void cMap::RenderMinimap() {
    if (gMinimapOwnershipMode == 0 || width_ <= 0 || height_ <= 0) return;
    const TextureId texture = gTextureSlots[4].texture;
    int w = 0, h = 0;
    if (!texture || !GetTextureSize(texture, &w, &h) || w <= 0 || h <= 0) return;
    int pitch = 0;
    uint32_t* pixels = LockTexture(texture, &pitch);
    if (!pixels) return;
    const cMapDrawServices* services = MapDrawServices();
    // Every pixel of the texture, and only those: the picture is stretched to the display size when drawn,
    // so walking the display size would write past a picture of another aspect.
    for (int y = 0; y < h; ++y) {
        // Multiplying before dividing, in 64 bits, keeps the product from overflowing and the row
        // below height_: with h 200 and 50 map rows, y 199 gives row 49.
        const int row = static_cast<int>(static_cast<long long>(y) * height_ / h);
        for (int x = 0; x < w; ++x) {
            const int column = static_cast<int>(static_cast<long long>(x) * width_ / w);
            const sHex& hex = hexes_[static_cast<size_t>(column) + static_cast<size_t>(row) * width_];
            // Water keeps alpha 0, so the picture shows through unchanged.
            uint32_t colour = 0;
            if (!hex.IsWater()) {
                // Mode 1 colours by controller, any other nonzero mode by owner. Country 0 gives
                // half-transparent black.
                const int country = gMinimapOwnershipMode == 1 ? hex.controller : hex.owner;
                const uint32_t rgb = services && country ? services->CountryColour(country) & 0x00FFFFFFu : 0u;
                colour = 0x80000000u | rgb;
            }
            // The pitch counts pixels here, not bytes, because it indexes 32-bit values.
            pixels[static_cast<size_t>(y) * static_cast<size_t>(pitch) + static_cast<size_t>(x)] = colour;
        }
    }
    UnlockTexture(texture);
}

void cMap::DrawMinimap() {
    const sIntRect& rect = view_.minimapRect;
    if (!gSprite || rect.width <= 0 || rect.height <= 0) return;
    gSprite->Begin(cSprite::kAlphaBlend);
    // The order matters: the picture goes down first and the half-transparent colours blend over
    // it.
    for (int slot : {3, 4}) {
        const TextureId texture = gTextureSlots[slot].texture;
        int w = 0, h = 0;
        if (slot == 4 && gMinimapOwnershipMode == 0) continue;
        if (texture && GetTextureSize(texture, &w, &h))
            DrawSpriteScaled(gSprite, texture, sRect{0, 0, w, h}, rect, kOpaqueWhite, 0.0f, false);
    }
    gSprite->End();
    // Drawn after the sprite batch has ended, so the outline lies over both layers.
    cLine line;
    DrawMinimapViewRect(line);
}
