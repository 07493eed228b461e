// One frame of the map screen drawn by itself: the hexes in one depth-sorted batch, their texts, the minimap.
#pragma once

#include <cstddef>
#include <cstdint>

class cMap;

struct sMapFrameCounts {
    int hexes = 0;          // hexes visited
    size_t sprites = 0;     // images that entered the batch
    bool fromCache = false;  // the layers behind the units came whole from tiles drawn in earlier frames
    int tilesDrawn = 0;      // tiles of those layers drawn this frame for the screen
    int tilesAhead = 0;      // and beyond it, where the moving view goes next
};

// Draws the map through the shared sprite (which must exist) inside a scene the caller has begun and
// cleared; with `minimap` also the minimap and its view outline.
//
// The layers behind the units change seldom: their pictures are kept in tiles fixed to the map at the current
// zoom, each drawn again only when the images overlapping it change, so a still view draws none of those
// images and a scrolling one only the tiles that come into view. A moving view draws a few tiles a frame
// beyond the screen's edge it moves toward, so that it finds them ready. A backend that cannot draw into
// textures draws every image every frame.
sMapFrameCounts DrawMapScreen(cMap& map, bool minimap);
// Turns the tiles off (every frame draws every image) or on again; on by default.
void UseMapScreenCache(bool use);
// Forgets the tiles (the device went, the screen changed).
void DropMapScreenCache();
