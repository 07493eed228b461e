// The frames drawn straight from the GUI skin: the nine-part box, the framed box with an optional icon, and the
// skinned border.
#pragma once

#include "kit/helpers.h"
#include "platform/geometry.h"

// Draws the box from three by three square cells of `cell` pixels of the GUI skin (texture slot 2), the
// top-left one at (cellsX, cellsY), into the open sprite batch: the corners as they are, then the edges and
// the centre stretched between them. Under two cells in a direction there is no edge or centre that way (the
// corners overlap). The dialogs' framed box and the hint box are both drawn by it.
void DrawNineSlice(int cellsX, int cellsY, int cell, const sIntRect& box);

// Draws the box x, y, width, height from the 45-pixel frame cells of the skin (texture slot 2) through the
// shared sprite; with icon >= 0 also that icon of the skin's icon grid (layout entry 58) into `iconRect`.
// Main thread, inside the frame. Boxes under 90 pixels have no edges or centre in that direction.
void DrawGuiFrame(int x, int y, int width, int height, int icon, sIntRect iconRect);
// The skin rectangle of an icon (icon >= 0) of the grid at layout entry 58: ten icons to a column, 120
// pixels apart, each as large as the entry.
sRect IconSourceRect(int icon);

// The skin squares that DrawSkinnedFrame knows: styles 0, 1 and 2 (the toolkit's frames) and 6 (the screens'
// list frame). Each is three by three tiles of `tile` pixels from (x, y); false for any other style.
struct sSkinnedFrameStyle {
    int x = 0;
    int y = 0;
    int tile = 0;
};
bool SkinnedFrameStyle(int style, sSkinnedFrameStyle* out);
// Draws the border of a frame of the style from the GUI skin (texture slot 2) around the inner rectangle (x,
// y, width, height as the layout table gives it), out to the outer one: corners from the style's corner
// tiles, edges stretched from its edge tiles; the inside is left alone. An unknown style draws nothing.
// Main thread, inside the frame.
void DrawSkinnedFrame(int x, int y, int width, int height, int style, const sIntRect& outer);
