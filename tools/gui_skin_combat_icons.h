// The combat result's icons for the GUI skin: one 60-pixel cell each in the column x 380-440 from y 150.
// Included by make_gui_skin.cpp after its canvas.
#pragma once

#include <cmath>

namespace combat_icons {

constexpr int kColumnX = 380;
constexpr int kFirstY = 150;
constexpr int kCell = 60;
constexpr uint32_t kWhite = 0xFFF4F1E8;

// A badge filling the cell: outline, brass ring, coloured face.
template <class Canvas>
void Badge(Canvas& c, float cx, float cy, uint32_t face) {
    c.Disc(cx, cy, 28.0f, 0xFF0B1118);
    c.Disc(cx, cy, 26.5f, 0xFFC9A227);
    c.Disc(cx, cy, 23.5f, face);
}

// Killed, surrenders, retreats, city hit, port hit, ships hit: drawn 40 x 40 in the game, so bold shapes.
template <class Canvas>
void Paint(Canvas& c) {
    for (int row = 0; row < 6; ++row) {
        const float cx = kColumnX + kCell / 2.0f, cy = kFirstY + row * kCell + kCell / 2.0f;
        switch (row) {
            case 0:  // destroyed: a white cross on red
                Badge(c, cx, cy, 0xFFA32A2A);
                c.Line(cx - 11, cy - 11, cx + 11, cy + 11, 7, kWhite);
                c.Line(cx + 11, cy - 11, cx - 11, cy + 11, 7, kWhite);
                break;
            case 1:  // surrender: a white flag on grey
                Badge(c, cx, cy, 0xFF5B636B);
                c.Line(cx - 10, cy - 15, cx - 10, cy + 16, 4, kWhite);
                c.Polygon({{cx - 8, cy - 15}, {cx + 14, cy - 11}, {cx + 12, cy - 1}, {cx - 8, cy - 3}}, kWhite);
                break;
            case 2:  // retreat: an arrow back to the left on amber
                Badge(c, cx, cy, 0xFFB7791F);
                c.Line(cx - 2, cy, cx + 14, cy, 7, kWhite);
                c.Polygon({{cx - 16, cy}, {cx - 2, cy - 12}, {cx - 2, cy + 12}}, kWhite);
                break;
            case 3:  // city hit: roofs and a flame on orange-red
                Badge(c, cx, cy, 0xFFC0501E);
                c.SetRect(int(cx) - 15, int(cy), 12, 13, kWhite);
                c.Polygon({{cx - 16, cy}, {cx - 9, cy - 8}, {cx - 2, cy}}, kWhite);
                c.SetRect(int(cx) + 1, int(cy) - 6, 13, 19, kWhite);
                c.Polygon({{cx + 7, cy - 19}, {cx + 11, cy - 9}, {cx + 3, cy - 9}}, 0xFFFFD36B);
                break;
            case 4:  // port hit: an anchor on blue
                Badge(c, cx, cy, 0xFF2E6DA4);
                c.Line(cx, cy - 11, cx, cy + 13, 4, kWhite);
                c.Line(cx - 8, cy - 6, cx + 8, cy - 6, 3, kWhite);
                c.Line(cx - 13, cy + 4, cx, cy + 14, 3, kWhite);
                c.Line(cx + 13, cy + 4, cx, cy + 14, 3, kWhite);
                c.Disc(cx, cy - 15, 4, kWhite);
                break;
            default:  // ships hit: a hull and funnel on navy
                Badge(c, cx, cy, 0xFF1F3B57);
                c.Polygon({{cx - 18, cy + 2}, {cx + 18, cy + 2}, {cx + 12, cy + 12}, {cx - 12, cy + 12}}, kWhite);
                c.SetRect(int(cx) - 9, int(cy) - 6, 16, 8, kWhite);
                c.SetRect(int(cx) - 2, int(cy) - 14, 6, 8, kWhite);
                break;
        }
    }
}

}  // namespace combat_icons
