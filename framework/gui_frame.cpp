// The frames drawn straight from the GUI skin: the framed box with an optional icon, and the skinned border.
#include "framework/gui_frame.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "framework/gui_layout.h"
#include "framework/texture.h"

#include "kit/poison.h"

namespace {
// The box of DrawGuiFrame reads a block of three by three cells from the skin, so with a cell of
// 45 it covers x 0 to 135 and y 1913 to 2048. SkinnedFrameStyle's style 0 repeats these three
// numbers, so the two must change together.
constexpr int kCell = 45;
constexpr int kSkinX = 0;
constexpr int kSkinY = 1913;
constexpr int kIconPitch = 120;
constexpr int kIconsPerColumn = 10;
constexpr int kIconLayoutId = 58;

// The clamp has to come before the cast: a sum beyond the int range ends at INT_MIN or INT_MAX
// instead of being cut to its low bits.
int HeldToInt(int64_t value) { return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX)); }
}  // namespace

// Icons are numbered down a column first, then on to the next one. Icon 13 is column 1, row 3, so
// it starts 120 right of and 360 below the grid entry's corner. The entry's width and height give
// the size, while the pitch only sets the spacing.
sRect IconSourceRect(int icon) {
    // The grid entry comes from the layout file and the icon from the caller: the sums are made wide so
    // that no pair of them overflows.
    sLayoutRect grid = GuiLayout::Get(kIconLayoutId);
    int64_t left = int64_t{grid.x} + int64_t{icon / kIconsPerColumn} * kIconPitch;
    int64_t top = int64_t{grid.y} + int64_t{icon % kIconsPerColumn} * kIconPitch;
    return {HeldToInt(left), HeldToInt(top), HeldToInt(left + grid.width), HeldToInt(top + grid.height)};
}

// Opens no sprite batch itself; DrawGuiFrame puts Begin and End around the call. Corners keep
// their size, edges stretch along one axis and the middle along both. A box of 200 by 100 with a
// cell of 45 leaves an inner part of 110 by 10.
void DrawNineSlice(int cellsX, int cellsY, int cell, const sIntRect& box) {
    if (!gSprite) return;
    const TextureId skin = gTextureSlots[2].texture;
    auto part = [&](int column, int row) {
        const int left = cellsX + column * cell, top = cellsY + row * cell;
        return sRect{left, top, left + cell, top + cell};
    };
    const int x = box.x, y = box.y;
    const int innerW = box.width - 2 * cell, innerH = box.height - 2 * cell;
    const int right = x + box.width - cell, bottom = y + box.height - cell;
    DrawSpriteScaled(gSprite, skin, part(0, 0), {x, y, cell, cell}, kOpaqueWhite, 0.0f, false);
    DrawSpriteScaled(gSprite, skin, part(2, 0), {right, y, cell, cell}, kOpaqueWhite, 0.0f, false);
    DrawSpriteScaled(gSprite, skin, part(0, 2), {x, bottom, cell, cell}, kOpaqueWhite, 0.0f, false);
    DrawSpriteScaled(gSprite, skin, part(2, 2), {right, bottom, cell, cell}, kOpaqueWhite, 0.0f, false);
    // A box narrower than two cells has no room between its corners: they overlap, and the
    // stretched pieces are left out rather than drawn with a negative size.
    if (innerW > 0) {
        DrawSpriteScaled(gSprite, skin, part(1, 0), {x + cell, y, innerW, cell}, kOpaqueWhite, 0.0f, false);
        DrawSpriteScaled(gSprite, skin, part(1, 2), {x + cell, bottom, innerW, cell}, kOpaqueWhite, 0.0f, false);
    }
    if (innerH > 0) {
        DrawSpriteScaled(gSprite, skin, part(0, 1), {x, y + cell, cell, innerH}, kOpaqueWhite, 0.0f, false);
        DrawSpriteScaled(gSprite, skin, part(2, 1), {right, y + cell, cell, innerH}, kOpaqueWhite, 0.0f, false);
    }
    if (innerW > 0 && innerH > 0)
        DrawSpriteScaled(gSprite, skin, part(1, 1), {x + cell, y + cell, innerW, innerH}, kOpaqueWhite, 0.0f, false);
}

// The icon is drawn after the box so that it lies on top. A negative icon means none, and iconRect
// is in the same coordinates as x and y, not relative to the box.
void DrawGuiFrame(int x, int y, int width, int height, int icon, sIntRect iconRect) {
    if (!gSprite) return;
    gSprite->Begin(cSprite::kAlphaBlend);
    gSprite->SetTransform(sTransform2D::Identity());
    DrawNineSlice(kSkinX, kSkinY, kCell, {x, y, width, height});
    if (icon >= 0) {
        DrawSpriteScaled(gSprite, gTextureSlots[2].texture, IconSourceRect(icon), iconRect, kOpaqueWhite, 0.0f, false);
    }
    gSprite->End();
    gSprite->SetTransform(sTransform2D::Identity());
}

// Styles other than 0, 1, 2 and 6 return false and leave out untouched. A null out just asks
// whether the style has a frame.
bool SkinnedFrameStyle(int style, sSkinnedFrameStyle* out) {
    static constexpr sSkinnedFrameStyle kStyles[] = {{0, 1913, 45}, {1130, 370, 30}, {221, 1895, 10}};
    static constexpr sSkinnedFrameStyle kListFrame{1600, 370, 30};
    sSkinnedFrameStyle found;
    if (style >= 0 && style < 3)
        found = kStyles[style];
    else if (style == 6)
        found = kListFrame;
    else
        return false;
    if (out) *out = found;
    return true;
}

// Here x, y, width and height are the inside and outer is the frame's outer edge, so the border's
// thickness is the gap between them and the tiles are scaled to fit it.
void DrawSkinnedFrame(int x, int y, int width, int height, int style, const sIntRect& outer) {
    sSkinnedFrameStyle skin;
    if (!gSprite || !SkinnedFrameStyle(style, &skin)) return;
    TextureId texture = gTextureSlots[2].texture;
    // Column and row edges: outer, inner, inner, outer (an inner edge outside the outer one is pulled in).
    int xs[4] = {outer.x, std::clamp(x, outer.x, outer.x + std::max(0, outer.width)), 0, outer.x + std::max(0, outer.width)};
    int ys[4] = {outer.y, std::clamp(y, outer.y, outer.y + std::max(0, outer.height)), 0, outer.y + std::max(0, outer.height)};
    // Needs xs[1] already held within the outer box, since it is the lower bound here. Outer 0 to
    // 200 with an inside from 10 to 190 gives 0, 10, 190, 200; a negative width folds the inside
    // to nothing.
    xs[2] = std::clamp(x + width, xs[1], xs[3]);
    ys[2] = std::clamp(y + height, ys[1], ys[3]);
    auto tile = [&](int column, int row) {
        int left = skin.x + column * skin.tile, top = skin.y + row * skin.tile;
        return sRect{left, top, left + skin.tile, top + skin.tile};
    };
    gSprite->Begin(cSprite::kAlphaBlend);
    gSprite->SetTransform(sTransform2D::Identity());
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            if (row == 1 && column == 1) continue;  // the inside is the caller's
            sIntRect destination{xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
            // A side where the inside touches the outer edge has no thickness, so its strip is
            // skipped.
            if (destination.width <= 0 || destination.height <= 0) continue;
            DrawSpriteScaled(gSprite, texture, tile(column, row), destination, kOpaqueWhite, 0.0f, false);
        }
    gSprite->End();
    gSprite->SetTransform(sTransform2D::Identity());
}
