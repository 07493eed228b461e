// One frame of the map screen drawn by itself: the hexes in one depth-sorted batch, their texts, the minimap.
#pragma once

#include <cstddef>

class cMap;

struct sMapFrameCounts {
    int hexes = 0;        // hexes visited
    size_t sprites = 0;   // images that entered the batch
};

// Draws the map through the shared sprite (which must exist) inside a scene the caller has begun; with
// `minimap` also the minimap and its view outline.
sMapFrameCounts DrawMapScreen(cMap& map, bool minimap);
