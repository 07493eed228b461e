// The framed box drawn from the GUI skin's nine-part frame, with an optional icon.
#pragma once

#include "kit/helpers.h"
#include "platform/geometry.h"

// Draws the box x, y, width, height from the 45-pixel frame cells of the skin (texture slot 2) through the
// shared sprite; with icon >= 0 also that icon of the skin's icon grid (layout entry 58) into `iconRect`.
// Main thread, inside the frame. Boxes under 90 pixels have no edges or centre in that direction.
void DrawGuiFrame(int x, int y, int width, int height, int icon, sIntRect iconRect);
// The skin rectangle of an icon (icon >= 0) of the grid at layout entry 58: ten icons to a column, 120
// pixels apart, each as large as the entry.
sRect IconSourceRect(int icon);
