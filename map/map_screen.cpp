// One frame of the map screen drawn by itself: the hexes in one depth-sorted batch, their texts, the minimap.
#include "map/map_screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "framework/sprite_text.h"
#include "framework/texture.h"
#include "map/hex_map.h"
#include "platform/render.h"

#include "kit/poison.h"

namespace {

// The layers behind the units are kept in square tiles of the map's own pixels at the current zoom: a tile
// stays fixed to the map while the view moves, so scrolling draws only the tiles that come into view.
constexpr int kTile = 256;
// Tiles lie side by side in a few large textures: the screen's tiles are then drawn in a call or two, where a
// texture each costs a software rasteriser a change of state per tile.
constexpr int kSheetTiles = 8;  // a sheet is this many tiles across and down
constexpr int kSheetSize = kSheetTiles * kTile;
// Tiles drawn before they are copied to their sheets together (a column of tiles at 1920 x 1080 and more).
constexpr size_t kScratches = 12;

struct sTile {
    int sheet = 0;  // which sheet, and where in it
    int slotX = 0;
    int slotY = 0;
    int column = 0;  // of the tile grid, whose tile (0, 0) starts at the map's origin
    int row = 0;
    uint64_t key = 0;       // of the images it holds
    uint64_t lastUsed = 0;  // frame number
};

struct sCache {
    bool use = true;
    std::vector<TextureId> sheets;
    std::array<TextureId, kScratches> scratches{};  // where tiles are drawn before they go to their sheets
    std::vector<size_t> missing;                     // this frame's tiles to draw (indices into `tiles`)
    std::vector<sTile> tiles;
    float zoom = 0.0f;
    uint64_t backend = 0;  // the backend the tiles were drawn under
    uint64_t frame = 0;
    bool noTargets = false;  // the backend cannot draw into textures: every frame draws every image
    // The last frame's images behind the units, where its tile grid lay, and the keys they gave: a frame
    // that shows the same (the view at rest) takes the keys without summing every image again.
    std::vector<cSprite::sRecord> lastStill;
    int lastGrid[6] = {0, 0, 0, 0, 0, 0};
    float lastPlace[3] = {0.0f, 0.0f, 0.0f};
    std::vector<uint64_t> lastKeys;
    // Where the last frame's view stood (to tell which way it moves).
    float viewZoom = 0.0f;
    float viewX = 0.0f, viewY = 0.0f;
};
sCache gCache;

uint64_t Mix(uint64_t h, uint64_t value) {
    h ^= value + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h * 0xFF51AFD7ED558CCDull;
}

uint64_t FloatBits(float f) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

void ReleaseTiles() {
    for (TextureId sheet : gCache.sheets) ReleaseTexture(sheet);
    gCache.sheets.clear();
    for (TextureId& scratch : gCache.scratches) {
        ReleaseTexture(scratch);
        scratch = 0;
    }
    gCache.tiles.clear();
}

int FloorDiv(float value, int by) { return static_cast<int>(std::floor(value / static_cast<float>(by))); }

// Where the tile grid lies on the screen this frame, and which of its tiles the screen shows.
struct sTileGrid {
    float zoom = 1.0f;
    float mapX = 0.0f, mapY = 0.0f;      // the map's origin on the screen, in map units
    float exactX = 0.0f, exactY = 0.0f;  // the same in screen pixels
    int offsetX = 0, offsetY = 0;        // rounded: tiles are drawn at whole pixels
    int firstColumn = 0, lastColumn = -1, firstRow = 0, lastRow = -1;
    int Columns() const { return lastColumn - firstColumn + 1; }
    int Rows() const { return lastRow - firstRow + 1; }
    bool Holds(int column, int row) const {
        return column >= firstColumn && column <= lastColumn && row >= firstRow && row <= lastRow;
    }
};

sTileGrid TileGridOnScreen(const cMap& map, int width, int height) {
    sTileGrid grid;
    grid.zoom = gMapGlobals.currentZoom > 0.0f ? gMapGlobals.currentZoom : 1.0f;
    // The screen position of the map's origin; images sit at whole map units from it.
    map.HexScreenPosition(0, 0, grid.mapX, grid.mapY);
    grid.exactX = grid.mapX * grid.zoom;
    grid.exactY = grid.mapY * grid.zoom;
    grid.offsetX = static_cast<int>(std::lround(grid.exactX));
    grid.offsetY = static_cast<int>(std::lround(grid.exactY));
    grid.firstColumn = FloorDiv(static_cast<float>(-grid.offsetX), kTile);
    grid.lastColumn = FloorDiv(static_cast<float>(width - 1 - grid.offsetX), kTile);
    grid.firstRow = FloorDiv(static_cast<float>(-grid.offsetY), kTile);
    grid.lastRow = FloorDiv(static_cast<float>(height - 1 - grid.offsetY), kTile);
    return grid;
}

// A map unit position as a whole number of quarter units (the same wherever the view is); only compared.
uint64_t Quarters(float screen, float origin, float zoom) {
    const float quarters = (screen / zoom - origin) * 4.0f;
    return static_cast<uint64_t>(static_cast<int64_t>(quarters + (quarters < 0.0f ? -0.5f : 0.5f)));
}

bool SameRecord(const cSprite::sRecord& a, const cSprite::sRecord& b) {
    return a.texture == b.texture && a.source.left == b.source.left && a.source.top == b.source.top &&
           a.source.right == b.source.right && a.source.bottom == b.source.bottom && a.topLeft.x == b.topLeft.x &&
           a.topLeft.y == b.topLeft.y && a.bottomRight.x == b.bottomRight.x && a.bottomRight.y == b.bottomRight.y &&
           a.depth == b.depth && a.colour == b.colour;
}

// Each visible tile's key: the images that overlap it, placed in map units (the same wherever the view is).
std::vector<uint64_t> TileKeys(const sTileGrid& grid, const std::vector<cSprite::sRecord>& still) {
    const float zoom = grid.zoom;
    const float mapX = grid.mapX, mapY = grid.mapY, exactX = grid.exactX, exactY = grid.exactY;
    const int firstColumn = grid.firstColumn, lastColumn = grid.lastColumn, firstRow = grid.firstRow,
              lastRow = grid.lastRow;
    const int columns = grid.Columns(), rows = grid.Rows();
    std::vector<uint64_t> keys(static_cast<size_t>(columns) * static_cast<size_t>(rows), 0x5BD1E995ull);
    for (uint64_t& key : keys) key = Mix(Mix(key, FloatBits(zoom)), kTile);
    for (const cSprite::sRecord& r : still) {
        const float left = std::min(r.topLeft.x, r.bottomRight.x), right = std::max(r.topLeft.x, r.bottomRight.x);
        const float top = std::min(r.topLeft.y, r.bottomRight.y), bottom = std::max(r.topLeft.y, r.bottomRight.y);
        // Which tiles it overlaps, by the map's own pixels (the same wherever the view is).
        const int c0 = std::max(firstColumn, FloorDiv(left - 1.0f - exactX, kTile));
        const int c1 = std::min(lastColumn, FloorDiv(right + 1.0f - exactX, kTile));
        const int r0 = std::max(firstRow, FloorDiv(top - 1.0f - exactY, kTile));
        const int r1 = std::min(lastRow, FloorDiv(bottom + 1.0f - exactY, kTile));
        if (c0 > c1 || r0 > r1) continue;
        uint64_t h = Mix(r.texture, static_cast<uint64_t>(static_cast<uint32_t>(r.source.left)) |
                                        (static_cast<uint64_t>(static_cast<uint32_t>(r.source.top)) << 32));
        h = Mix(h, static_cast<uint64_t>(static_cast<uint32_t>(r.source.right)) |
                       (static_cast<uint64_t>(static_cast<uint32_t>(r.source.bottom)) << 32));
        h = Mix(h, Quarters(r.topLeft.x, mapX, zoom) ^ (Quarters(r.topLeft.y, mapY, zoom) << 32));
        h = Mix(h, Quarters(r.bottomRight.x, mapX, zoom) ^ (Quarters(r.bottomRight.y, mapY, zoom) << 32));
        h = Mix(h, FloatBits(r.depth) | (static_cast<uint64_t>(r.colour) << 32));
        for (int row = r0; row <= r1; ++row)
            for (int column = c0; column <= c1; ++column) {
                uint64_t& key = keys[static_cast<size_t>(row - firstRow) * static_cast<size_t>(columns) +
                                     static_cast<size_t>(column - firstColumn)];
                key = Mix(key, h);
            }
    }
    return keys;
}

// Draws the layers behind the units into the tiles listed in `missing`. Each is drawn in a scratch texture
// of a tile's size, then copied to its place in a sheet: the rasteriser places an image at a fraction of a
// pixel the same in every tile, which it would not at every place of a sheet. The scratches are many, so that
// the tiles that came into view are drawn one after another and copied together: each change of target makes
// a software rasteriser finish what went before, and a scratch drawn again must wait for its last copy.
bool DrawMissingTiles(float exactX, float exactY, float unitDepth) {
    const std::vector<size_t>& missing = gCache.missing;
    for (size_t first = 0; first < missing.size(); first += kScratches) {
        const size_t count = std::min(kScratches, missing.size() - first);
        for (size_t k = 0; k < count; ++k) {
            const sTile& tile = gCache.tiles[missing[first + k]];
            TextureId& scratch = gCache.scratches[k];
            if (!scratch) scratch = CreateTargetTexture(kTile, kTile);
            if (!scratch || !SetRenderTarget(scratch)) return false;
            // Over opaque black, as the layers are drawn over the cleared screen.
            ClearScene(kOpaqueBlack);
            // The tile holds the map at its own pixels, whatever fraction of a pixel the view stood at when it
            // was drawn: tiles drawn in different frames meet without a seam.
            const float areaX = static_cast<float>(tile.column * kTile) + exactX;
            const float areaY = static_cast<float>(tile.row * kTile) + exactY;
            const float area[4] = {areaX - 1.0f, areaY - 1.0f, areaX + kTile + 1.0f, areaY + kTile + 1.0f};
            gSprite->DrawDeeperThan(unitDepth, area, -areaX, -areaY);
        }
        // Into each sheet once.
        for (size_t k = 0; k < count; ++k) {
            const int sheet = gCache.tiles[missing[first + k]].sheet;
            bool earlier = false;
            for (size_t j = 0; j < k; ++j) earlier = earlier || gCache.tiles[missing[first + j]].sheet == sheet;
            if (earlier) continue;
            if (!SetRenderTarget(gCache.sheets[static_cast<size_t>(sheet)])) return false;
            for (size_t j = k; j < count; ++j) {
                const sTile& tile = gCache.tiles[missing[first + j]];
                if (tile.sheet != sheet) continue;
                DrawTexture(gCache.scratches[j], nullptr,
                            sRect{tile.slotX, tile.slotY, tile.slotX + kTile, tile.slotY + kTile}, kOpaqueWhite,
                            false);
            }
        }
        SetRenderTarget(0);
    }
    return true;
}

// The tile at (column, row) holding the images of `key`: the one cached, else a place for it (the one that
// held another picture there, the one unseen the longest once the cache is full, or a new one), listed in
// `missing` to be drawn. Null when no sheet can be made.
sTile* TileFor(int column, int row, uint64_t key, size_t capacity, bool& fromCache) {
    sTile* tile = nullptr;
    sTile* sameSpot = nullptr;
    for (sTile& t : gCache.tiles) {
        if (t.column != column || t.row != row) continue;
        if (t.key == key) tile = &t;
        else sameSpot = &t;
    }
    fromCache = tile != nullptr;
    if (!tile) {
        tile = sameSpot;
        if (!tile && gCache.tiles.size() >= capacity) {
            // The tile unseen the longest (never one shown this frame).
            for (sTile& t : gCache.tiles)
                if (t.lastUsed != gCache.frame && (!tile || t.lastUsed < tile->lastUsed)) tile = &t;
        }
        if (!tile) {
            // The next free place in the sheets, a new sheet when they are full.
            const int index = static_cast<int>(gCache.tiles.size());
            const int sheet = index / (kSheetTiles * kSheetTiles), slot = index % (kSheetTiles * kSheetTiles);
            if (sheet >= static_cast<int>(gCache.sheets.size())) {
                const TextureId texture = CreateTargetTexture(kSheetSize, kSheetSize);
                if (!texture) return nullptr;
                gCache.sheets.push_back(texture);
            }
            gCache.tiles.push_back({sheet, (slot % kSheetTiles) * kTile, (slot / kSheetTiles) * kTile, column, row, 0, 0});
            tile = &gCache.tiles.back();
        }
        tile->column = column;
        tile->row = row;
        tile->key = key;
        gCache.missing.push_back(static_cast<size_t>(tile - gCache.tiles.data()));
    }
    tile->lastUsed = gCache.frame;
    return tile;
}

// Draws the layers behind the units from the tiles, drawing into a tile first what it lacks; the batch loses
// those layers and the images that lie wholly off the screen. `ahead` is the screen's grid with the tiles
// the moving view comes to next; a few of those are drawn each frame, so that a scroll meets them ready
// instead of drawing a whole row of tiles in one frame. False (and nothing drawn) when the backend has no
// target textures.
bool DrawStillLayersFromTiles(const sTileGrid& grid, const sTileGrid& ahead, int aheadBudget,
                              const std::vector<cSprite::sRecord>& records, float unitDepth, int width, int height,
                              sMapFrameCounts& counts) {
    const float zoom = grid.zoom;
    if (gCache.zoom != zoom) {
        ReleaseTiles();
        gCache.zoom = zoom;
    }
    ++gCache.frame;
    const float exactX = grid.exactX, exactY = grid.exactY;
    const int offsetX = grid.offsetX, offsetY = grid.offsetY;
    if (grid.Columns() <= 0 || grid.Rows() <= 0) return false;
    // The keys of the last frame, where it showed the same images at the same place.
    const int gridNow[6] = {offsetX, offsetY, ahead.firstColumn, ahead.lastColumn, ahead.firstRow, ahead.lastRow};
    const float placeNow[3] = {zoom, exactX, exactY};
    bool same = !gCache.lastKeys.empty() && std::equal(gridNow, gridNow + 6, gCache.lastGrid) &&
                std::memcmp(placeNow, gCache.lastPlace, sizeof placeNow) == 0;
    if (same) {
        size_t k = 0;
        for (const cSprite::sRecord& r : records) {
            if (!(r.depth > unitDepth)) continue;
            if (k >= gCache.lastStill.size() || !SameRecord(r, gCache.lastStill[k])) {
                same = false;
                break;
            }
            ++k;
        }
        same = same && k == gCache.lastStill.size();
    }
    if (!same) {
        gCache.lastStill.clear();
        for (const cSprite::sRecord& r : records)
            if (r.depth > unitDepth) gCache.lastStill.push_back(r);
        std::copy(gridNow, gridNow + 6, gCache.lastGrid);
        std::copy(placeNow, placeNow + 3, gCache.lastPlace);
        gCache.lastKeys = TileKeys(ahead, gCache.lastStill);
    }
    const std::vector<uint64_t>& keys = gCache.lastKeys;
    const auto keyAt = [&](int column, int row) {
        return keys[static_cast<size_t>(row - ahead.firstRow) * static_cast<size_t>(ahead.Columns()) +
                    static_cast<size_t>(column - ahead.firstColumn)];
    };
    // Enough tiles for two screens; the ones longest unseen go first.
    const size_t capacity = static_cast<size_t>(ahead.Columns()) * static_cast<size_t>(ahead.Rows()) * 2;
    bool allFromCache = true;
    gCache.missing.clear();
    for (int row = grid.firstRow; row <= grid.lastRow; ++row)
        for (int column = grid.firstColumn; column <= grid.lastColumn; ++column) {
            bool fromCache = false;
            if (!TileFor(column, row, keyAt(column, row), capacity, fromCache)) {
                gCache.noTargets = true;
                ReleaseTiles();
                return false;
            }
            allFromCache = allFromCache && fromCache;
        }
    counts.tilesDrawn = static_cast<int>(gCache.missing.size());
    // The tiles ahead, as many as the budget allows; those already drawn are kept from being given away.
    for (int row = ahead.firstRow; row <= ahead.lastRow; ++row)
        for (int column = ahead.firstColumn; column <= ahead.lastColumn; ++column) {
            if (grid.Holds(column, row))
                continue;
            bool fromCache = false;
            const size_t before = gCache.missing.size();
            if (aheadBudget <= 0) {
                for (sTile& t : gCache.tiles)
                    if (t.column == column && t.row == row && t.key == keyAt(column, row)) t.lastUsed = gCache.frame;
                continue;
            }
            if (!TileFor(column, row, keyAt(column, row), capacity, fromCache)) {
                gCache.noTargets = true;
                ReleaseTiles();
                return false;
            }
            if (gCache.missing.size() > before) --aheadBudget;
        }
    counts.tilesAhead = static_cast<int>(gCache.missing.size()) - counts.tilesDrawn;
    if (!DrawMissingTiles(exactX, exactY, unitDepth)) {
        gCache.noTargets = true;
        ReleaseTiles();
        return false;
    }
    const float screen[4] = {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
    gSprite->DiscardDeeperThan(unitDepth, screen);
    for (const sTile& tile : gCache.tiles) {
        if (tile.lastUsed != gCache.frame || !grid.Holds(tile.column, tile.row)) continue;
        const int x = tile.column * kTile + offsetX, y = tile.row * kTile + offsetY;
        const sRect source{tile.slotX, tile.slotY, tile.slotX + kTile, tile.slotY + kTile};
        DrawTexture(gCache.sheets[static_cast<size_t>(tile.sheet)], &source, sRect{x, y, x + kTile, y + kTile},
                    kOpaqueWhite, false);
    }
    counts.fromCache = allFromCache;
    return true;
}

// The screen's grid and the row or column of tiles the view moves toward (by how it moved since the last
// frame), with how many of those to draw this frame: enough to have them ready by the time the view reaches
// them, half as many again for an uneven pace, and at least one.
sTileGrid GridAhead(const sTileGrid& grid, int& budget) {
    sTileGrid ahead = grid;
    budget = 0;
    const bool sameZoom = gCache.viewZoom == grid.zoom;
    const float dx = grid.exactX - gCache.viewX, dy = grid.exactY - gCache.viewY;
    gCache.viewZoom = grid.zoom;
    gCache.viewX = grid.exactX;
    gCache.viewY = grid.exactY;
    if (!sameZoom) return ahead;
    // The map moving left shows what lies to its right.
    if (dx < 0.0f) ++ahead.lastColumn;
    if (dx > 0.0f) --ahead.firstColumn;
    if (dy < 0.0f) ++ahead.lastRow;
    if (dy > 0.0f) --ahead.firstRow;
    // Where every tile ahead has been drawn, the frame takes in no more images than the screen's: a tile that
    // changed meanwhile is drawn again when it comes into view.
    bool allThere = true;
    for (int row = ahead.firstRow; row <= ahead.lastRow && allThere; ++row)
        for (int column = ahead.firstColumn; column <= ahead.lastColumn && allThere; ++column) {
            if (grid.Holds(column, row))
                continue;
            allThere = std::any_of(gCache.tiles.begin(), gCache.tiles.end(),
                                   [&](const sTile& t) { return t.column == column && t.row == row; });
        }
    if (allThere) return grid;
    const float perFrame = (std::fabs(dx) * static_cast<float>(grid.Rows() + 1) +
                            std::fabs(dy) * static_cast<float>(grid.Columns() + 1)) / static_cast<float>(kTile);
    budget = std::max(1, static_cast<int>(std::ceil(perFrame * 1.5f)));
    return ahead;
}

// Whether this frame draws the layers behind the units through tiles: the cache on and a backend that can draw
// into textures (asked once per backend).
bool TilesInUse() {
    if (!gCache.use) return false;
    if (gCache.backend != BackendSerial()) {
        ReleaseTiles();
        gCache.backend = BackendSerial();
        const TextureId probe = CreateTargetTexture(1, 1);
        gCache.noTargets = probe == 0;
        ReleaseTexture(probe);
    }
    return !gCache.noTargets;
}

}  // namespace

void UseMapScreenCache(bool use) {
    gCache.use = use;
    ReleaseTiles();
}

void DropMapScreenCache() {
    ReleaseTiles();
    const bool use = gCache.use;
    gCache = sCache{};
    gCache.use = use;
}

sMapFrameCounts DrawMapScreen(cMap& map, bool minimap) {
    sMapFrameCounts counts;
    if (!gSprite) return counts;
    int firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0;
    map.VisibleHexRange(firstColumn, lastColumn, firstRow, lastRow);
    if (lastColumn >= firstColumn && lastRow >= firstRow)
        counts.hexes = (lastColumn - firstColumn + 1) * (lastRow - firstRow + 1);
    static std::vector<cSprite::sRecord> records;
    records.clear();
    ClearQueuedSpriteTexts();
    gSprite->SetRecorder(&records);
    if (gSprite->Begin(cSprite::kAlphaBlend | cSprite::kSortDepthBackToFront) == S_OK) {
        // With tiles, the hexes under the whole of every tile the screen shows too: a tile is whole when first
        // drawn and stays valid while the view scrolls over it.
        const bool tiles = TilesInUse();
        const int width = BackBufferWidth(), height = BackBufferHeight();
        const sTileGrid grid = TileGridOnScreen(map, width, height);
        int aheadBudget = 0;
        const sTileGrid ahead = tiles ? GridAhead(grid, aheadBudget) : grid;
        if (tiles && width > 0 && height > 0 && grid.Columns() > 0 && grid.Rows() > 0) {
            // A pixel more each way, as a tile takes in the images that reach a pixel beyond it.
            const float margins[4] = {static_cast<float>(-ahead.firstColumn * kTile - ahead.offsetX + 1),
                                      static_cast<float>(-ahead.firstRow * kTile - ahead.offsetY + 1),
                                      static_cast<float>((ahead.lastColumn + 1) * kTile + ahead.offsetX - width + 1),
                                      static_cast<float>((ahead.lastRow + 1) * kTile + ahead.offsetY - height + 1)};
            map.Render(margins);
        } else {
            map.Render(0.0f);
        }
        gSprite->SetRecorder(nullptr);
        const float unitDepth = LayerDepth(LAYER_UNIT);
        if (tiles && width > 0 && height > 0)
            DrawStillLayersFromTiles(grid, ahead, aheadBudget, records, unitDepth, width, height, counts);
        gSprite->End();
    }
    gSprite->SetRecorder(nullptr);
    counts.sprites = records.size();
    DrawQueuedSpriteTexts();
    if (minimap) map.DrawMinimap();
    return counts;
}
