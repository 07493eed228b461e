// Drawing the sea graph on the map: a node's shown ships and signs on its hexes, and its hover box of ship counts.
#include "map/sea_graph.h"

#include "framework/gui_layout.h"
#include "framework/preferences.h"
#include "framework/skins.h"
#include "framework/sprite_text.h"
#include "framework/texture.h"
#include "kit/format.h"
#include "map/hex_map.h"
#include "map/map_draw.h"
#include "map/map_services.h"
#include "platform/render.h"
#include "platform/text.h"

#include "kit/poison.h"

namespace {

// The sea graph's row of the others sheet: the sea-zone sign in its first cell, the port-size signs by size.
constexpr int kSeaSignRow = 11;
// The hover box's background on the others sheet: two rows of six cells, from (1, 1337) to (1003, 1671).
constexpr sRect kHoverBackground{1, 1337, 1003, 1671};

void DrawShownUnit(cUnit* unit, float x, float y) {
    const cMapDrawServices* services = MapDrawServices();
    if (!unit || !gShowUnit || !services) return;
    services->DrawShipCounter(*unit, x, y, LayerDepth(LAYER_UNIT), MapAnimationFrame() % 2);
}

}  // namespace

void sWezelGrafuMorz::DrawOnHex(float x, float y, int atColumn, int atRow, bool noSymbol, bool skip) const {
    if (skip || !gSprite) return;
    const TextureId others = gTextureSlots[15].texture;
    if (atColumn == ownUnitColumn && atRow == ownUnitRow) {
        DrawShownUnit(shownOwnUnit, x, y);
        if (IsPort() && !noSymbol && others) {
            const sRect sign{167 * portSize + 1, 1838, 167 * portSize + 167, 2004};
            gSprite->Draw(others, &sign, x, y, LayerDepth(LAYER_CITY), kOpaqueWhite);
        }
    }
    if (atColumn == enemyUnitColumn && atRow == enemyUnitRow) DrawShownUnit(shownEnemyUnit, x, y);
    if (!IsPort() && atColumn == column && atRow == row && !noSymbol) {
        if (others) {
            const sRect sign = AtlasCell(0, kSeaSignRow);
            gSprite->Draw(others, &sign, x, y, LayerDepth(LAYER_CITY), kOpaqueWhite);
        }
        const sSkinElement& label = gCityAppearance->elements[kCityNameLabel];
        if (label.inUse && gShowSeaZoneName) {
            const sSkinRect& r = label.rect;
            const sRect box{static_cast<int>(x) + r.left, static_cast<int>(y) + r.top - 98,
                            static_cast<int>(x) + r.right, static_cast<int>(y) + r.bottom - 98};
            QueueShadowedLabel(gSprite, gCityAppearance->fonts[2], box, name);
        }
    }
}

void sWezelGrafuMorz::HoverLayout(int& base, int& step) const {
    if (!IsPort()) {
        base = 17;
        step = 3;
        return;
    }
    const cMapDrawServices* services = MapDrawServices();
    const int viewer = services ? services->ViewingCountry() : 0;
    const cMap* map = services ? services->DrawnMap() : nullptr;
    const int holder = map && map->IsInside(column, row) ? int{map->GetHex(column, row).controller} : 0;
    // Allied with the viewing country (a country counts as its own ally here: its own port is friendly).
    const bool friendly = holder != 0 && viewer != 0 && (holder == viewer || MapServices().IsAlliedWith(holder, viewer));
    base = friendly ? 36 : 50;
    step = friendly ? 2 : 1;
}

void sWezelGrafuMorz::GetHoverSize(int& width, int& height) {
    const sLayoutRect box = GuiLayout::Get(15);
    width = box.width;
    height = box.height;
}

void sWezelGrafuMorz::DrawHover(float x, float y) {
    const int left = static_cast<int>(x), top = static_cast<int>(y);
    int width = 0, height = 0;
    GetHoverSize(width, height);
    if (gSprite && gTextureSlots[15].texture)
        DrawSpriteScaled(gSprite, gTextureSlots[15].texture, kHoverBackground, {left, top, width, height},
                         kOpaqueWhite, 0.0f, false);
    int base = 0, step = 0;
    HoverLayout(base, step);
    auto at = [&](int id) {
        const sLayoutRect r = GuiLayout::Get(id);  // left; top; right; bottom inside the box
        return sRect{left + r.x, top + r.y, left + r.width, top + r.height};
    };
    const sFontRecord& countFont = GuiLayout::Font(kHoverCountFont);
    const std::array<int, kShipTypes>* rows[3] = {&ownShips, &alliedShips, &visibleEnemyShips};
    // A port of another side shows only the enemy row.
    const int firstRow = step == 1 ? 2 : 0;
    for (int w = 0; w < step; ++w)
        for (int j = 0; j < kShipTypes; ++j)
            if (countFont.font)
                DrawText(countFont.font, Format(L"%i", (*rows[firstRow + w])[static_cast<size_t>(j)]), -1,
                         at(base + j * step + w), DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP, countFont.color1,
                         gSprite);
    const sSkinFont& nameFont = gCityAppearance->fonts[2];
    auto label = [&](int id, const std::wstring& text) {
        if (nameFont.font == 0) return;
        const sRect r = at(id);
        const uint32_t format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP;
        DrawText(nameFont.font, text, -1, {r.left + 1, r.top + 1, r.right + 1, r.bottom + 1}, format, nameFont.color2,
                 gSprite);
        DrawText(nameFont.font, text, -1, r, format, nameFont.color1, gSprite);
    };
    label(base - 1, name);
    if (IsPort()) label(base + 6 * step, Format(L"%i/%i", portSize, maxPortSize));
}
