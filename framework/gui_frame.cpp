// The framed box drawn from the GUI skin's nine-part frame, with an optional icon.
#include "framework/gui_frame.h"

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
}  // namespace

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
        sLayoutRect grid = GuiLayout::Get(kIconLayoutId);
        int left = grid.x + (icon / kIconsPerColumn) * kIconPitch;
        int top = grid.y + (icon % kIconsPerColumn) * kIconPitch;
        DrawSpriteScaled(gSprite, skin, {left, top, left + grid.width, top + grid.height}, iconRect, kOpaqueWhite,
                         0.0f, false);
    }
    gSprite->End();
    gSprite->SetTransform(sTransform2D::Identity());
}
