// Drawing a city on its hex: the picture, the signs of its type and fort, and its labels, as the city
// appearance of the zoom places them.
#include "map/cities.h"

#include "framework/preferences.h"
#include "framework/skins.h"
#include "framework/sprite_text.h"
#include "framework/texture.h"
#include "kit/format.h"
#include "map/hex_map.h"
#include "map/map_draw.h"
#include "platform/render.h"

#include "kit/poison.h"

namespace {

// Draws one city at its hex's screen position: the picture, then the signs, then the labels. The
// appearance record chosen for the zoom decides what appears, since an element not in use is
// skipped. Picture and signs are cut from the texture in slot 15; labels take their fonts from the
// record.
void DrawSign(const sSkinElement& element, float x, float y, float depth, int rowsDown = 0) {
    if (!element.inUse || !gSprite) return;
    sRect source{element.source.left, element.source.top, element.source.right, element.source.bottom};
    const int height = source.Height();
    // The sign's variants lie below each other at equal heights: with top 100, height 20 and
    // rowsDown 2, the source becomes 140 to 160.
    source.top += rowsDown * height;
    source.bottom += rowsDown * height;
    const sSkinRect& d = element.rect;  // x offset; y offset; width; height
    DrawSpriteScaled(gSprite, gTextureSlots[15].texture, source,
                     {static_cast<int>(x) + d.left, static_cast<int>(y) + d.top, d.right, d.bottom}, kOpaqueWhite,
                     depth, true);
}

void DrawLabel(const sCityAppearance& record, int element, int font, float x, float y, const std::wstring& text) {
    const sSkinElement& label = record.elements[static_cast<size_t>(element)];
    if (!label.inUse) return;
    // A label's rectangle holds four edge offsets, while a sign's holds an offset and a size. With
    // x 200, left 10 and right 60, the box runs from 210 to 260.
    const sSkinRect& r = label.rect;
    const sRect box{static_cast<int>(x) + r.left, static_cast<int>(y) + r.top, static_cast<int>(x) + r.right,
                    static_cast<int>(y) + r.bottom};
    QueueShadowedLabel(gSprite, record.fonts[static_cast<size_t>(font)], box, text);
}

}  // namespace

void cCity::Draw(float x, float y, float depth, bool drawTile, const sHex& hex, int variant) const {
    if (!gSprite) return;
    const sCityAppearance& record = *gCityAppearance;
    const TextureId others = gTextureSlots[15].texture;
    if (drawTile && others) {
        // A resources site alternates between two cells, other cities among three: variant 5 gives
        // 669 for the first and 335 for the others.
        const int cellX = type == CITY_RESOURCES ? 502 + 167 * (variant % 2) : 1 + 167 * (variant % 3);
        const sRect picture{cellX, 502, cellX + kAtlasCell, 502 + kAtlasCell};
        gSprite->Draw(others, &picture, x, y, depth, kOpaqueWhite);
    }
    DrawSign(record.elements[kCityMarkerElement], x, y, depth);
    // A level above the maximum shows the highest sign, which keeps the source from moving past
    // the last row. Level 0 uses the unshifted one.
    const int fortLevel = hex.fortLevel <= kMaxFortLevel ? int{hex.fortLevel} : kMaxFortLevel;
    DrawSign(record.elements[kCityFortElement], x, y, depth, fortLevel);
    if (type == CITY_PORT_SUPPLY || type == CITY_PORT) DrawSign(record.elements[kCityPortElement], x, y, depth);
    if (type == CITY_REGULAR_SUPPLY || type == CITY_PORT_SUPPLY) DrawSign(record.elements[kCitySupplyElement], x, y, depth);
    if (type == CITY_RESOURCES) DrawSign(record.elements[kCityResourcesElement], x, y, depth);
    if (victoryPoints > 0) {
        DrawSign(record.elements[kCityVictoryElement], x, y, depth);
        DrawLabel(record, kCityVictoryLabel, 0, x, y, Format(L"%i", victoryPoints));
    }
    // The number is rounded for display, so 2.6 shows as 3.
    if (productionPoints > 0.0f) DrawLabel(record, kCityProductionLabel, 1, x, y, Format(L"%.0f", productionPoints));
    if (gShowCityName) DrawLabel(record, kCityNameLabel, 2, x, y, GetName());
}
