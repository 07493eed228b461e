// The framed box drawn from the GUI skin's nine-part frame, with an optional icon.
#include "framework/gui_frame.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "framework/gui_layout.h"
#include "framework/texture.h"

#include "kit/poison.h"

namespace {
constexpr int kCell = 45;
constexpr int kSkinX = 0;
constexpr int kSkinY = 1913;
constexpr int kIconPitch = 120;
constexpr int kIconsPerColumn = 10;
constexpr int kIconLayoutId = 58;

sRect Cell(int column, int row) {
    int left = kSkinX + column * kCell, top = kSkinY + row * kCell;
    return {left, top, left + kCell, top + kCell};
}

int HeldToInt(int64_t value) { return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX)); }
}  // namespace

sRect IconSourceRect(int icon) {
    // The grid entry comes from the layout file and the icon from the caller: the sums are made wide so
    // that no pair of them overflows.
    sLayoutRect grid = GuiLayout::Get(kIconLayoutId);
    int64_t left = int64_t{grid.x} + int64_t{icon / kIconsPerColumn} * kIconPitch;
    int64_t top = int64_t{grid.y} + int64_t{icon % kIconsPerColumn} * kIconPitch;
    return {HeldToInt(left), HeldToInt(top), HeldToInt(left + grid.width), HeldToInt(top + grid.height)};
}

void DrawGuiFrame(int x, int y, int width, int height, int icon, sIntRect iconRect) {
    if (!gSprite) return;
    TextureId skin = gTextureSlots[2].texture;
    int innerW = width - 2 * kCell, innerH = height - 2 * kCell;
    int right = x + width - kCell, bottom = y + height - kCell;
    gSprite->Begin(cSprite::kAlphaBlend);
    gSprite->SetTransform(sTransform2D::Identity());
    // Edges and centre are the middle cells stretched by a scaling transform; none below 90 pixels.
    if (innerW > 0) {
        DrawSpriteScaled(gSprite, skin, Cell(1, 0), {x + kCell, y, innerW, kCell}, kOpaqueWhite, 0.0f, false);
        DrawSpriteScaled(gSprite, skin, Cell(1, 2), {x + kCell, bottom, innerW, kCell}, kOpaqueWhite, 0.0f, false);
    }
    if (innerH > 0) {
        DrawSpriteScaled(gSprite, skin, Cell(0, 1), {x, y + kCell, kCell, innerH}, kOpaqueWhite, 0.0f, false);
        DrawSpriteScaled(gSprite, skin, Cell(2, 1), {right, y + kCell, kCell, innerH}, kOpaqueWhite, 0.0f, false);
    }
    if (innerW > 0 && innerH > 0)
        DrawSpriteScaled(gSprite, skin, Cell(1, 1), {x + kCell, y + kCell, innerW, innerH}, kOpaqueWhite, 0.0f, false);
    DrawSpriteScaled(gSprite, skin, Cell(0, 0), {x, y, kCell, kCell}, kOpaqueWhite, 0.0f, false);
    DrawSpriteScaled(gSprite, skin, Cell(2, 0), {right, y, kCell, kCell}, kOpaqueWhite, 0.0f, false);
    DrawSpriteScaled(gSprite, skin, Cell(0, 2), {x, bottom, kCell, kCell}, kOpaqueWhite, 0.0f, false);
    DrawSpriteScaled(gSprite, skin, Cell(2, 2), {right, bottom, kCell, kCell}, kOpaqueWhite, 0.0f, false);
    if (icon >= 0) {
        DrawSpriteScaled(gSprite, skin, IconSourceRect(icon), iconRect, kOpaqueWhite, 0.0f, false);
    }
    gSprite->End();
    gSprite->SetTransform(sTransform2D::Identity());
}
