// Rectangles packed into a picture in rows, each row as high as its highest (layer-internal).
#pragma once

#include <algorithm>

struct sShelfPacker {
    int width = 0;
    int height = 0;
    int gap = 0;  // kept free right of and below each rectangle
    int penX = 0, penY = 0, rowHeight = 0;

    // The top-left corner for a w x h rectangle; false when the picture has no room left for it.
    bool Place(int w, int h, int& x, int& y) {
        if (penX + w > width) {
            penX = 0;
            penY += rowHeight;
            rowHeight = 0;
        }
        if (penY + h > height) return false;
        x = penX;
        y = penY;
        penX += w + gap;
        rowHeight = std::max(rowHeight, h + gap);
        return true;
    }
    void Reset() { penX = penY = rowHeight = 0; }
};
