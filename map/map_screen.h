// One frame of the map screen drawn by itself: the hexes in one depth-sorted batch, their texts, the minimap.
#pragma once

#include <cstddef>
#include <cstdint>

class cMap;

struct sMapFrameCounts {
    int hexes = 0;          // hexes visited
    size_t sprites = 0;     // images that entered the batch
    bool fromCache = false;  // the layers behind the units came from the cached picture
};

// Draws the map through the shared sprite (which must exist) inside a scene the caller has begun and
// cleared; with `minimap` also the minimap and its view outline.
//
// The layers behind the units change seldom: once they have stayed the same for two frames their picture is
// kept and stands in for them while the images they consist of stay the same (a change anywhere among them,
// or of the view, draws them anew). The picture holds exactly the pixels those images gave, so frames look
// the same.
sMapFrameCounts DrawMapScreen(cMap& map, bool minimap);
// Turns the cached picture off (every frame draws every image) or on again; on by default.
void UseMapScreenCache(bool use);
// Forgets the cached picture (the device went, the screen changed).
void DropMapScreenCache();
