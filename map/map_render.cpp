// Drawing the map: the visible hexes in the three draw modes, each hex's elements at the depths of the
// skin's layers, and the moving unit.
#include "map/hex_map.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "framework/preferences.h"
#include "framework/skins.h"
#include "framework/sprite_text.h"
#include "framework/texture.h"
#include "kit/format.h"
#include "map/cities.h"
#include "map/map_services.h"
#include "map/sea_graph.h"
#include "platform/clock.h"
#include "platform/render.h"

#include "kit/poison.h"

namespace {

// Borrowed, not owned: nothing here deletes it, so whoever installs the services keeps them alive
// until they are replaced or set to null.
const cMapDrawServices* gDrawServices = nullptr;
// A negative value means the clock decides; any value from 0 up is handed out as it stands,
// without being cut to 0-5.
int gFixedFrame = -1;

// Texture slots of the map skin.
TextureId TerrainSheet() { return gTextureSlots[14].texture; }
TextureId OthersSheet() { return gTextureSlots[15].texture; }
TextureId EyecandySheet() { return gTextureSlots[16].texture; }

// The result indexes a decoration's three cells and picks atlas rows, so a value outside the range
// becomes good weather instead of reaching past them.
int ClampedWeather(int weather) { return weather < WEATHER_GOOD || weather > WEATHER_MUD ? WEATHER_GOOD : weather; }

// The terrain atlas cell of terrain t, variant v, weather row w.
sRect TerrainCell(int terrain, int variant, int weather) {
    // Each terrain takes a block of six variants by three weather rows, four terrains stacked
    // before the next block starts to the right. Terrain 5, variant 2, weather 1 gives column 6 *
    // 1 + 2 = 8 and row 3 * 1 + 1 = 4.
    return AtlasCell(6 * (terrain / 4) + variant % 6, 3 * (terrain % 4) + weather);
}

// The overlay row drawn over the plain base for the four terrains that have one; -1 for the others.
int OverlayLayer(int terrain) {
    switch (terrain) {
    case TERRAIN_FOREST: return LAYER_FOREST;
    case TERRAIN_ROUGH: return LAYER_ROUGH;
    case TERRAIN_HILL: return LAYER_HILL;
    case TERRAIN_MOUNTAIN: return LAYER_MOUNTAIN;
    default: return -1;
    }
}

// Forest, rough, hill and mountain fall to the default together with plain: they stand as overlays
// on a plain tile.
int BaseLayer(int terrain) {
    switch (terrain) {
    case TERRAIN_WATER: return LAYER_WATER;
    case TERRAIN_DESERT: return LAYER_DESERT;
    case TERRAIN_SWAMP: return LAYER_SWAMP;
    default: return LAYER_PLAIN_BASE;
    }
}

// A decoration stores the value column of the depth table, not the row number, so the row has to
// be translated before the two are compared.
bool Hidden(const sEyecandy& decoration, int layer) { return decoration.layer == LayerValue(layer); }

// Without a sprite or with texture 0 the element is silently left out, so callers need not check
// their sheets.
void Put(TextureId texture, const sRect& source, float x, float y, float depth, ArgbColour colour = kOpaqueWhite) {
    if (gSprite && texture) gSprite->Draw(texture, &source, x, y, depth, colour);
}

// Steps 1 and 2 of the hex drawing: terrain pictures and rivers; `pictureWeather` picks the weather row.
void DrawTerrainAndRivers(const sHex& hex, float x, float y, const sEyecandy& decoration, int pictureWeather) {
    const int terrain = hex.terrain;
    const int weather = ClampedWeather(hex.weather);
    // Taken from the hex's real weather, not from pictureWeather, so the base depth shifts in
    // terrain-only mode too. Weather 2 takes 0.02 off the base depth; overlays keep theirs.
    const float lowered = static_cast<float>(weather) / 100.0f;
    const int variant = hex.tileVariant % 6;
    if (terrain >= 8) {
        // No such terrain: its tile lies behind everything (dropped), on layer 0.
        if (decoration.layer != 0) Put(TerrainSheet(), TerrainCell(terrain, variant, 0), x, y, -1.0f);
    } else {
        // Overlay and base are hidden independently: a decoration on the forest layer removes the
        // trees but leaves the plain tile under them.
        const int overlay = OverlayLayer(terrain);
        if (overlay >= 0 && !Hidden(decoration, overlay))
            Put(TerrainSheet(), TerrainCell(terrain, variant, pictureWeather), x, y, LayerDepth(overlay));
        const int base = BaseLayer(terrain);
        // A hill hex therefore draws the plain tile of the same variant as its ground. Water uses
        // picture row 0 in any weather.
        const int baseTerrain = overlay >= 0 ? TERRAIN_PLAIN : terrain;
        if (!Hidden(decoration, base))
            Put(TerrainSheet(), TerrainCell(baseTerrain, variant, baseTerrain == TERRAIN_WATER ? 0 : pictureWeather), x,
                y, LayerDepth(base) - lowered);
    }
    if (Hidden(decoration, LAYER_RIVER)) return;
    // At or above the mark, the low six bits of a water hex name the directions of river mouths.
    // Each set bit draws one picture, from atlas row 1 for even variants and row 2 for odd ones,
    // slightly off the river depth so that the two never share a depth.
    if (hex.IsWater() && hex.riverSides >= kRiverMouthMark) {
        for (int bit = 0; bit < 6; ++bit)
            if (hex.riverSides & (1u << bit))
                Put(TerrainSheet(), AtlasCell(bit, variant % 2 == 0 ? 1 : 2), x, y, LayerDepth(LAYER_RIVER) + 0.0001f);
        return;
    }
    // Only land hexes get here with the mark, and they draw no river. A water hex below the mark
    // goes on and draws its sides like land.
    if (hex.riverSides >= kRiverMouthMark) return;
    // Sides N, SW and NW belong to the neighbours that have them as S, NE and SE.
    for (int side : {HEX_NE, HEX_SE, HEX_S})
        if (hex.riverSides & (1u << side))
            Put(OthersSheet(), AtlasCell(2 * (side - HEX_NE) + variant % 2, 0), x, y, LayerDepth(LAYER_RIVER));
}

void DrawDecoration(const sHex& hex, float x, float y, const sEyecandy& decoration) {
    // Written as a negated comparison so that a NaN depth is refused as well as the -1 of a hex
    // without decoration.
    if (!EyecandySheet() || !(decoration.depth > 0.5f)) return;
    // The cells hold pixel positions, not column and row, so the source rectangle is built here
    // and not by AtlasCell.
    const auto& cell = decoration.cells[static_cast<size_t>(ClampedWeather(hex.weather))];
    Put(EyecandySheet(), sRect{cell[0], cell[1], cell[0] + kAtlasCell, cell[1] + kAtlasCell}, x, y, decoration.depth);
}

// The alpha of a country's colour is overridden: 0x00112233 becomes 0xFF112233.
ArgbColour Opaque(ArgbColour colour) { return colour | 0xFF000000u; }

}  // namespace

// A caller that installs services for a while can put the returned ones back afterwards.
const cMapDrawServices* SetMapDrawServices(const cMapDrawServices* services) {
    const cMapDrawServices* previous = gDrawServices;
    gDrawServices = services;
    return previous;
}
const cMapDrawServices* MapDrawServices() { return gDrawServices; }

// A row outside the table gives -1, the same depth that marks a missing decoration, instead of
// reading past the array.
float LayerDepth(int row) {
    if (row < 0 || row >= kSpriteDepthCount) return -1.0f;
    return gSpriteDepths[static_cast<size_t>(row)].depth;
}
int LayerValue(int row) {
    if (row < 0 || row >= kSpriteDepthCount) return -1;
    return gSpriteDepths[static_cast<size_t>(row)].value;
}

// Whole steps of the clock are counted and wrapped at six: step 13 shows frame 1.
int MapAnimationFrame() { return gFixedFrame >= 0 ? gFixedFrame : static_cast<int>((TickMs() / kAnimationStepMs) % 6u); }
void SetMapAnimationFrameForTests(int frame) { gFixedFrame = frame; }

// ---- sHex

void sHex::DrawFull(float x, float y, const sEyecandy& decoration, int frame) const {
    // May be null; each later use tests it, so terrain, markers, borders and grid still appear
    // without a game behind them.
    const cMapDrawServices* services = gDrawServices;
    const int weather = ClampedWeather(this->weather);
    const int variant = tileVariant % 6;
    // 1-2. Terrain and rivers in the hex's weather.
    DrawTerrainAndRivers(*this, x, y, decoration, IsWater() ? 0 : weather);
    // 3. Weather symbol.
    if (gShowWeather && !IsWater())
        Put(OthersSheet(), AtlasCell(2 * weather + variant % 2, 7), x, y, LayerDepth(LAYER_WEATHER));
    // 4. Decoration.
    DrawDecoration(*this, x, y, decoration);
    // 5. Colours of control.
    if (gOwnershipMode != 0 && controller != 0 && owner != 0 && services) {
        // Mode 1 shows the controller, mode 2 the owner, mode 3 both in their own pictures. The
        // test above needs both IDs, so a hex lacking either stays uncoloured in every mode.
        if (gOwnershipMode == 1 || gOwnershipMode == 3)
            Put(OthersSheet(), AtlasCell(1, 2), x, y, LayerDepth(LAYER_CONTROL),
                Opaque(services->CountryColour(controller)));
        if (gOwnershipMode == 2 || gOwnershipMode == 3)
            Put(OthersSheet(), AtlasCell(2, 2), x, y, LayerDepth(LAYER_CONTROL), Opaque(services->CountryColour(owner)));
    }
    // 6. Markers.
    if (highlightBits != 0) {
        // Only the lowest set bit is shown, so lower bits take precedence. The test for 0 above
        // matters, since countr_zero would then return 32. Icons lie six to a row from x 1003: bit
        // 7 is the second icon of the second row, at x 1170, y 167.
        const int bit = std::countr_zero(static_cast<uint32_t>(highlightBits));
        const sRect icon{1003 + 167 * (bit % 6), 167 * (bit / 6), 1003 + 167 * (bit % 6) + kAtlasCell,
                         167 * (bit / 6) + kAtlasCell};
        Put(OthersSheet(), icon, x, y, LayerDepth(LAYER_MARKER));
        // A value of 0 is still printed; only negative values, such as the -1 set on loading, mean
        // that there is no number.
        if (gShowAPLeft && highlightValue >= 0) {
            // The skin gives the label's box relative to the hex position, so it is moved there
            // edge by edge.
            const sSkinRect& r = gApLabel.rect;
            const sRect box{static_cast<int>(x) + r.left, static_cast<int>(y) + r.top, static_cast<int>(x) + r.right,
                            static_cast<int>(y) + r.bottom};
            QueueShadowedLabel(gSprite, gApLabel.font, box, Format(L"%i", highlightValue));
        }
    }
    // 7. Borders.
    const ArgbColour borderColour = gBorderColor;
    // The three flags of each kind lie in consecutive bits starting at NE, so shifting by the side
    // walks through them. Owner and controller borders exclude each other through the mode; sea
    // zone borders come on top of either, with their own pictures and no tint.
    for (int side = 0; side < 3; ++side) {
        if (gBorderMode == 2 && (borderBits & (BORDER_OWNER_NE << side)))
            Put(OthersSheet(), AtlasCell(side, 4), x, y, LayerDepth(LAYER_BORDER), borderColour);
        if (gBorderMode == 1 && (borderBits & (BORDER_CONTROLLER_NE << side)))
            Put(OthersSheet(), AtlasCell(side, 4), x, y, LayerDepth(LAYER_BORDER), borderColour);
        if (gShowSeaZonesBorders && (borderBits & (BORDER_SEA_NE << side)))
            Put(OthersSheet(), AtlasCell(3 + side, 4), x, y, LayerDepth(LAYER_BORDER));
    }
    // 8. Grid.
    if (gShowGrid && !IsWater()) Put(OthersSheet(), AtlasCell(5, 2), x, y, LayerDepth(LAYER_GRID));
    // 9-10. City, or else the fort.
    const bool cityRowShown = !Hidden(decoration, LAYER_CITY);
    // A city is called even when the decoration hides its row and is told so by the flag. A fort
    // is drawn here only on a hex without a city, and level n uses column n - 1 of atlas row 10.
    if (city) city->Draw(x, y, LayerDepth(LAYER_CITY), cityRowShown, *this, variant);
    else if (fortLevel > 0 && cityRowShown && fortLevel <= kMaxFortLevel)
        Put(OthersSheet(), AtlasCell(fortLevel - 1, 10), x, y, LayerDepth(LAYER_CITY));
    // 11. Sea node.
    const cSeaGraph* graph = services ? services->SeaGraph() : nullptr;
    // Node 0 means none; the ID is checked against the graph before it is used to look up the
    // node.
    if (anchoredSeaNode != 0 && graph && graph->IsValidId(anchoredSeaNode)) {
        const int mode = services->CommandMode();
        const bool noSymbol = mode == 3 || mode == 13 || mode == 14 || mode == 15;
        graph->Node(anchoredSeaNode).DrawOnHex(x, y, column, row, noSymbol, false);
    }
    // 12. Unit and the arrows of the assault planned against it.
    if (unit && services && MapServices().UnitSpottedLevel(*unit) != 0 && gShowUnit) {
        // Standing units alternate between two frames, while the moving unit drawn by Render gets
        // all six.
        services->DrawUnit(*unit, x, y, LayerDepth(LAYER_UNIT), frame % 2);
        // Arrows sit inside the spotting test, so a plan against an unseen unit shows nothing.
        // Bits 0 and 2 set draw the cells of directions 0 and 2.
        const unsigned arrows = services->AssaultDirections(*unit);
        for (int direction = 0; direction < kHexDirections; ++direction)
            if (arrows & (1u << direction))
                Put(OthersSheet(), AtlasCell(direction, 5), x, y, LayerDepth(LAYER_UNIT));
    }
}

// Picture row 0 is used for all terrain, but the decoration still follows the hex's weather. The
// frame is not needed, as nothing here is animated.
void sHex::DrawTerrainOnly(float x, float y, const sEyecandy& decoration, int) const {
    DrawTerrainAndRivers(*this, x, y, decoration, 0);
    DrawDecoration(*this, x, y, decoration);
}

void sHex::DrawPolitical(float x, float y) const {
    const cMapDrawServices* services = gDrawServices;
    // Water returns early, so no alliance colour or flag is ever drawn on it.
    if (IsWater()) {
        Put(TerrainSheet(), AtlasCell(tileVariant % 6, 0), x, y, LayerDepth(LAYER_WATER));
        return;
    }
    const int alliance = controller != 0 && services ? services->CountryAlliance(controller) : 0;
    // Alliance 4 takes cell (3, 1). No controller, no services or a code outside 1-6 all end in
    // the one neutral cell.
    const sRect cell = alliance >= 1 && alliance <= 6 ? AtlasCell(alliance - 1, 1) : AtlasCell(0, 2);
    Put(OthersSheet(), cell, x, y, LayerDepth(LAYER_PLAIN_BASE));
    // Read for every land hex, with or without a city, so the skin's city appearance must be set
    // before the political mode is drawn.
    const sSkinElement& flagRect = gCityAppearance->elements[kCityFlagElement];
    if (city && flagRect.inUse && services && controller != 0) {
        const TextureId flag = services->CountryFlag(controller);
        const sSkinRect& r = flagRect.rect;
        // The skin stores edges but the destination wants width and height: left 10 and right 50
        // become a width of 40.
        const sIntRect destination{static_cast<int>(x) + r.left, static_cast<int>(y) + r.top, r.right - r.left,
                                   r.bottom - r.top};
        if (flag) DrawSpriteScaled(gSprite, flag, sRect{0, 0, 128, 85}, destination, kOpaqueWhite,
                                   LayerDepth(LAYER_PLAIN_BASE), true);
    }
}

// The background is the water tile whatever the hex's terrain, and the ship is drawn without a
// spotting test.
void sHex::DrawAt(float x, float y, int frame) const {
    Put(TerrainSheet(), AtlasCell(tileVariant % 6, 0), x, y, LayerDepth(LAYER_WATER));
    if (highlightBits != 0) {
        // The same icon layout as in DrawFull; a change to the marker sheet has to be made in both
        // places.
        const int bit = std::countr_zero(static_cast<uint32_t>(highlightBits));
        const sRect icon{1003 + 167 * (bit % 6), 167 * (bit / 6), 1003 + 167 * (bit % 6) + kAtlasCell,
                         167 * (bit / 6) + kAtlasCell};
        Put(OthersSheet(), icon, x, y, LayerDepth(LAYER_MARKER));
    }
    if (unit && gDrawServices) gDrawServices->DrawShipCounter(*unit, x, y, LayerDepth(LAYER_MARKER) - 0.1f, frame);
}

// ---- cMap

void cMap::HexScreenPosition(int column, int row, float& x, float& y) const {
    const float zoom = gMapGlobals.currentZoom > 0.0f ? gMapGlobals.currentZoom : 1.0f;
    // Positions are in map units because Render scales by the zoom afterwards. Screen width 1600,
    // zoom 2 and camera x 1000 give 400 - 1000 = -600, so column 10 lies at 230 and appears at
    // screen x 460. The cast keeps origins on whole units.
    const int x0 = static_cast<int>(static_cast<float>(gMapGlobals.screenWidth) / (2.0f * zoom) - view_.cameraX);
    const int y0 = static_cast<int>(static_cast<float>(gMapGlobals.screenHeight) / (2.0f * zoom) - view_.cameraY);
    x = static_cast<float>(83 * column + x0);
    y = static_cast<float>(98 * row + y0 + (IsEvenColumn(column) ? 49 : 0));
}

void cMap::ShowAt(float zoom, float x, float y) {
    // Also catches NaN, which a plain test for zoom <= 0 would let through.
    if (!(zoom > 0.0f)) zoom = 1.0f;
    gMapGlobals.currentZoom = gMapGlobals.requestedZoom = zoom;
    // 41.5 is half the column pitch, so this counts about twice the columns that fit at zoom 1: a
    // width of 1660 gives 42. Rows use their full pitch.
    view_.baseVisibleColumns = static_cast<int>(gMapGlobals.screenWidth / 41.5 + 2);
    view_.baseVisibleRows = static_cast<int>(gMapGlobals.screenHeight / 98.0 + 2);
    ApplyZoomToView();
    SetCameraPosition(x, y);
}

void cMap::VisibleHexRange(int& firstColumn, int& lastColumn, int& firstRow, int& lastRow, float margin) const {
    const float margins[4] = {margin, margin, margin, margin};
    VisibleHexRange(firstColumn, lastColumn, firstRow, lastRow, margins);
}

// Margins are left, top, right, bottom in screen pixels. The range is inclusive, and a view wholly
// off the map yields first > last, which makes the caller's loops run zero times.
void cMap::VisibleHexRange(int& firstColumn, int& lastColumn, int& firstRow, int& lastRow, const float margins[4]) const {
    const float zoom = gMapGlobals.currentZoom > 0.0f ? gMapGlobals.currentZoom : 1.0f;
    float extraSide[4];  // map units
    // At zoom 2 a margin of 100 pixels is 50 map units; negative margins count as 0.
    for (int k = 0; k < 4; ++k) extraSide[k] = margins[k] > 0.0f ? margins[k] / zoom : 0.0f;
    // The centred window grows by the largest margin on all sides; the cuts below then apply each
    // side's own margin.
    const float extra = std::max(std::max(extraSide[0], extraSide[1]), std::max(extraSide[2], extraSide[3]));
    const int extraColumns = static_cast<int>(std::ceil(extra / 83.0f)), extraRows = static_cast<int>(std::ceil(extra / 98.0f));
    firstRow = view_.centreRow - view_.visibleRows / 2 - 1 - extraRows;
    lastRow = view_.centreRow + view_.visibleRows / 2 + 1 + extraRows;
    firstColumn = view_.centreColumn - view_.visibleColumns / 2 - extraColumns;
    lastColumn = view_.centreColumn + view_.visibleColumns / 2 + 1 + extraColumns;
    // The window above is wider than the screen; a hex whose picture cannot reach the screen (and the
    // margins) is not visited (one hex of margin stays).
    const float halfWidth = static_cast<float>(gMapGlobals.screenWidth) / (2.0f * zoom);
    const float halfHeight = static_cast<float>(gMapGlobals.screenHeight) / (2.0f * zoom);
    // A picture reaches 166 units right of its position, so columns that start left of the screen
    // may still show. Camera 1000, half width 400 and no margin give 434 / 83, rounded down to 5,
    // less one spare: column 4.
    const int screenFirstColumn =
        static_cast<int>(std::floor((view_.cameraX - halfWidth - extraSide[0] - kAtlasCell) / 83.0f)) - 1;
    const int screenLastColumn = static_cast<int>(std::ceil((view_.cameraX + halfWidth + extraSide[2]) / 83.0f)) + 1;
    // The further 49 is for even columns, whose pictures hang lower and so reach the screen from a
    // row higher up.
    const int screenFirstRow =
        static_cast<int>(std::floor((view_.cameraY - halfHeight - extraSide[1] - kAtlasCell - 49) / 98.0f)) - 1;
    const int screenLastRow = static_cast<int>(std::ceil((view_.cameraY + halfHeight + extraSide[3]) / 98.0f)) + 1;
    // The range is the overlap of both windows, so the centre hex and the camera position in view_
    // must describe the same view.
    if (firstColumn < screenFirstColumn) firstColumn = screenFirstColumn;
    if (lastColumn > screenLastColumn) lastColumn = screenLastColumn;
    if (firstRow < screenFirstRow) firstRow = screenFirstRow;
    if (lastRow > screenLastRow) lastRow = screenLastRow;
    if (firstRow < 0) firstRow = 0;
    if (firstColumn < 0) firstColumn = 0;
    if (lastRow > height_ - 1) lastRow = height_ - 1;
    if (lastColumn > width_ - 1) lastColumn = width_ - 1;
}

void cMap::Render(float margin) {
    const float margins[4] = {margin, margin, margin, margin};
    Render(margins);
}

void cMap::Render(const float margins[4]) {
    if (!gSprite || hexes_.empty()) return;
    // The zoom replaces the caller's transform for the whole pass and is put back at the end; a
    // return added in between would leave later drawing scaled.
    const sTransform2D remembered = gSprite->GetTransform();
    const float zoom = gMapGlobals.currentZoom > 0.0f ? gMapGlobals.currentZoom : 1.0f;
    gSprite->SetTransform(sTransform2D::Scaling(zoom, zoom));
    // Read once, so that all hexes of one pass show the same animation step even if the clock
    // moves on meanwhile.
    const int frame = MapAnimationFrame();
    const int mode = gMapGlobals.drawMode;
    int firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0;
    VisibleHexRange(firstColumn, lastColumn, firstRow, lastRow, margins);
    // Stands in where the decoration list is shorter than the hex list, for example when it is
    // empty.
    static const sEyecandy kNone;
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const size_t index = static_cast<size_t>(column) + static_cast<size_t>(row) * static_cast<size_t>(width_);
            const sHex& hex = hexes_[index];
            const sEyecandy& decoration = index < eyecandies_.size() ? eyecandies_[index] : kNone;
            float x = 0.0f, y = 0.0f;
            HexScreenPosition(column, row, x, y);
            if (mode == 0) hex.DrawFull(x, y, decoration, frame);
            else if (mode == 1) hex.DrawTerrainOnly(x, y, decoration, frame);
            else if (mode == 2) hex.DrawPolitical(x, y);
        }
    // Drawn after all hexes and on its own layer, even if its hex is outside the visible range.
    // UnitHex may give a place off the map, hence the IsInside test.
    if (mode == 0 && gDrawServices) {
        if (cUnit* moving = gDrawServices->MovingUnit(); moving && MapServices().UnitSpottedLevel(*moving) != 0) {
            sHexCoord at = gDrawServices->UnitHex(*moving);
            if (IsInside(at.column, at.row)) {
                float x = 0.0f, y = 0.0f;
                HexScreenPosition(at.column, at.row, x, y);
                gDrawServices->DrawUnit(*moving, x, y, LayerDepth(LAYER_MOVING_UNIT), frame);
            }
        }
    }
    gSprite->SetTransform(remembered);
}
