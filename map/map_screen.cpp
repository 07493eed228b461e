// One frame of the map screen drawn by itself: the hexes in one depth-sorted batch, their texts, the minimap.
#include "map/map_screen.h"

#include <cstring>
#include <vector>

#include "framework/sprite_text.h"
#include "framework/texture.h"
#include "map/hex_map.h"
#include "platform/render.h"

#include "kit/poison.h"

namespace {

struct sCache {
    bool use = true;
    TextureId texture = 0;
    int width = 0;
    int height = 0;
    uint64_t key = 0;
    bool valid = false;
    uint64_t lastKey = 0;  // of the previous frame: a picture is kept only once the layers hold still
};
sCache gCache;

// FNV-1a over the images behind the units, in drawing order: any change among them changes the key.
uint64_t KeyOf(const std::vector<cSprite::sRecord>& records, float unitDepth, int width, int height) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    };
    mix(&width, sizeof width);
    mix(&height, sizeof height);
    for (const cSprite::sRecord& r : records) {
        if (!(r.depth > unitDepth)) continue;
        mix(&r.texture, sizeof r.texture);
        mix(&r.source, sizeof r.source);
        mix(&r.topLeft, sizeof r.topLeft);
        mix(&r.bottomRight, sizeof r.bottomRight);
        mix(&r.depth, sizeof r.depth);
        mix(&r.colour, sizeof r.colour);
    }
    return h;
}

}  // namespace

void UseMapScreenCache(bool use) {
    gCache.use = use;
    gCache.valid = false;
    gCache.lastKey = 0;
}

void DropMapScreenCache() {
    if (gCache.texture) ReleaseTexture(gCache.texture);
    gCache = sCache{gCache.use};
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
        map.Render();
        gSprite->SetRecorder(nullptr);
        const int width = BackBufferWidth(), height = BackBufferHeight();
        const float unitDepth = LayerDepth(LAYER_UNIT);
        if (gCache.use && width > 0 && height > 0) {
            const uint64_t key = KeyOf(records, unitDepth, width, height);
            const bool still = key == gCache.lastKey;
            gCache.lastKey = key;
            if (gCache.valid && key == gCache.key && gCache.width == width && gCache.height == height) {
                gSprite->DiscardDeeperThan(unitDepth);
                DrawTexture(gCache.texture, nullptr, sRect{0, 0, width, height}, kOpaqueWhite, false);
                counts.fromCache = true;
            } else if (still) {
                // The layers held still since the last frame: keep their picture. (While the view scrolls every
                // frame differs, and reading the picture back would only cost.)
                gSprite->FlushDeeperThan(unitDepth);
                std::vector<uint32_t> pixels;
                if (ReadPixels({0, 0, width, height}, pixels) && pixels.size() == static_cast<size_t>(width) * height) {
                    if (!gCache.texture || gCache.width != width || gCache.height != height) {
                        if (gCache.texture) ReleaseTexture(gCache.texture);
                        gCache.texture = CreateBlankTexture(width, height);
                        SetTextureFiltering(gCache.texture, false);  // pixel for pixel
                        gCache.width = width;
                        gCache.height = height;
                    }
                    int pitch = 0;
                    if (uint32_t* target = LockTexture(gCache.texture, &pitch)) {
                        for (int y = 0; y < height; ++y)
                            std::memcpy(target + static_cast<size_t>(y) * pitch, pixels.data() + static_cast<size_t>(y) * width,
                                        static_cast<size_t>(width) * sizeof(uint32_t));
                        UnlockTexture(gCache.texture);
                        gCache.key = key;
                        gCache.valid = true;
                    }
                }
            }
        }
        gSprite->End();
    }
    gSprite->SetRecorder(nullptr);
    counts.sprites = records.size();
    DrawQueuedSpriteTexts();
    if (minimap) map.DrawMinimap();
    return counts;
}
