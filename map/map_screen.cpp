// One frame of the map screen drawn by itself: the hexes in one depth-sorted batch, their texts, the minimap.
#include "map/map_screen.h"

#include <vector>

#include "framework/sprite_text.h"
#include "framework/texture.h"
#include "map/hex_map.h"
#include "platform/render.h"

#include "kit/poison.h"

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
        gSprite->End();
    }
    gSprite->SetRecorder(nullptr);
    counts.sprites = records.size();
    DrawQueuedSpriteTexts();
    if (minimap) map.DrawMinimap();
    return counts;
}
