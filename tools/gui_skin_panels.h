// The map-screen panels' pieces of the GUI skin: the information bar's backgrounds, value symbols and
// command icons, the side-panel toggles, the minimap's buttons and background, the harbour order and the
// waiting image. Painted by make_gui_skin over its canvas.
#pragma once

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace panel_skin {

constexpr uint32_t kOutline = 0xFF0B1118;
constexpr uint32_t kSlate = 0xFF2B3C4E;
constexpr uint32_t kSlateLight = 0xFF4A6480;
constexpr uint32_t kSlateDark = 0xFF18222D;
constexpr uint32_t kBrass = 0xFFC9A227;
constexpr uint32_t kBrassLight = 0xFFE8C766;
constexpr uint32_t kBrassDark = 0xFF8A6D12;
constexpr uint32_t kInk = 0xFFF4F1E8;

// The three looks of an icon, one under the other: normal, under the mouse, pressed.
enum eLook { kNormal, kHover, kPressed };

// A round badge filling a square cell: brass rim, coloured face; lighter under the mouse, darker pressed.
template <class Canvas>
void Badge(Canvas& c, int x, int y, int size, eLook look, uint32_t face) {
    const float r = size * 0.5f, cx = x + r, cy = y + r;
    c.Disc(cx, cy, r - 0.5f, kOutline);
    c.Disc(cx, cy, r - 1.5f, look == kHover ? kBrassLight : look == kPressed ? kBrassDark : kBrass);
    c.Disc(cx, cy, r - size * 0.11f, face);
    if (look == kHover) c.Disc(cx, cy - r * 0.35f, r * 0.35f, 0x30FFFFFF);
    if (look == kPressed) c.Disc(cx, cy + r * 0.1f, r * 0.7f, 0x40000000);
}

// The symbols, drawn in ink about (cx, cy) at a scale where 1 is a 40-pixel cell.
template <class Canvas>
void Symbol(Canvas& c, int kind, float cx, float cy, float s, uint32_t ink = kInk) {
    auto P = [&](float dx, float dy) { return std::pair<float, float>{cx + dx * s, cy + dy * s}; };
    auto L = [&](float x0, float y0, float x1, float y1, float w) {
        c.Line(cx + x0 * s, cy + y0 * s, cx + x1 * s, cy + y1 * s, w * s, ink);
    };
    switch (kind) {
        case 0:  // finish turn: an arrow to the right into a bar
            c.Polygon({P(-9, -8), P(3, 0), P(-9, 8)}, ink);
            L(6, -8, 6, 8, 3);
            break;
        case 1:  // research: a flask
            L(-3, -10, 3, -10, 2);
            c.Polygon({P(-3, -9), P(3, -9), P(3, -3), P(9, 9), P(-9, 9), P(-3, -3)}, ink);
            break;
        case 2:  // purchases: a stack of coins
            for (int i = 0; i < 3; ++i) c.Polygon({P(-8, 6 - i * 6), P(8, 6 - i * 6), P(8, 10 - i * 6), P(-8, 10 - i * 6)}, ink);
            break;
        case 3:  // reports: a sheet with lines
            c.Polygon({P(-7, -10), P(7, -10), P(7, 10), P(-7, 10)}, ink);
            for (int i = 0; i < 4; ++i) L(-4, -6 + i * 4, 4, -6 + i * 4, 1.2f);
            break;
        case 4:  // units manager: three counters
            for (int i = 0; i < 3; ++i) {
                const float d = (i - 1) * 4.0f;
                c.Polygon({P(-8 + d, -6 + d), P(4 + d, -6 + d), P(4 + d, 4 + d), P(-8 + d, 4 + d)}, ink);
                c.Polygon({P(-7 + d, -5 + d), P(3 + d, -5 + d), P(3 + d, 3 + d), P(-7 + d, 3 + d)}, 0xFF2E6DA4);
            }
            break;
        case 5:  // convoys: a ship
            c.Polygon({P(-11, 2), P(11, 2), P(7, 8), P(-8, 8)}, ink);
            c.Polygon({P(-4, -6), P(4, -6), P(4, 2), P(-4, 2)}, ink);
            L(0, -11, 0, -6, 2);
            break;
        case 6:  // options: a gear
            for (int i = 0; i < 8; ++i) {
                const float a = i * 0.7854f;
                L(std::cos(a) * 6, std::sin(a) * 6, std::cos(a) * 11, std::sin(a) * 11, 3.5f);
            }
            c.Disc(cx, cy, 8 * s, ink);
            break;
        case 7:  // hotkeys: a key cap
            c.Polygon({P(-10, -8), P(10, -8), P(10, 8), P(-10, 8)}, ink);
            c.Polygon({P(-8, -6), P(8, -6), P(8, 4), P(-8, 4)}, 0xFF7A5C2E);
            L(-4, -1, 4, -1, 2);
            break;
        case 8:  // unit panel: a helmet
            c.Polygon({P(-10, 4), P(-8, -4), P(-3, -8), P(3, -8), P(8, -4), P(10, 4)}, ink);
            L(-13, 5, 13, 5, 3);
            break;
        case 9:  // hex panel: a hexagon
            for (int i = 0; i < 6; ++i) {
                const float a0 = i * 1.0472f, a1 = (i + 1) * 1.0472f;
                L(std::cos(a0) * 10, std::sin(a0) * 10, std::cos(a1) * 10, std::sin(a1) * 10, 2.5f);
            }
            c.Disc(cx, cy, 2.5f * s, ink);
            break;
        case 10:  // attack panel: crossed swords
            L(-10, -10, 10, 10, 2.5f);
            L(10, -10, -10, 10, 2.5f);
            L(-10, 3, -3, 10, 2.5f);
            L(10, 3, 3, 10, 2.5f);
            break;
        case 11:  // diplomacy panel: a sealed scroll
            c.Polygon({P(-9, -9), P(9, -9), P(9, 7), P(-9, 7)}, ink);
            c.Disc(cx + 5 * s, cy + 7 * s, 4 * s, 0xFF8E3B3B);
            break;
        case 12:  // zoom in
            L(-8, 0, 8, 0, 3);
            L(0, -8, 0, 8, 3);
            break;
        case 13:  // zoom out
            L(-8, 0, 8, 0, 3);
            break;
        case 14:  // ownership: two coloured fields
            c.Polygon({P(-9, -8), P(0, -8), P(0, 8), P(-9, 8)}, 0xFFCC4444);
            c.Polygon({P(0, -8), P(9, -8), P(9, 8), P(0, 8)}, 0xFF4477CC);
            break;
        case 15:  // borders: a broken line
            for (int i = 0; i < 3; ++i) L(-10 + i * 7.5f, 6 - i * 6, -6 + i * 7.5f, 2 - i * 6, 2.5f);
            break;
        case 16:  // map: a mountain
            c.Polygon({P(-10, 8), P(-2, -8), P(6, 8)}, ink);
            c.Polygon({P(2, 8), P(6, 0), P(11, 8)}, ink);
            break;
        case 17:  // artificial harbour: a pier and a bollard
            c.Polygon({P(-11, 2), P(11, 2), P(11, 6), P(-11, 6)}, ink);
            for (int i = 0; i < 4; ++i) L(-9 + i * 6, 6, -9 + i * 6, 11, 2);
            c.Disc(cx, cy - 4 * s, 4 * s, ink);
            break;
        case 18:  // diplomatic points: a dove's wing (a leaf)
            c.Polygon({P(-10, 6), P(-2, -8), P(10, -9), P(4, 2), P(-4, 8)}, ink);
            break;
        case 19:  // strategic movement: rails
            L(-4, -10, -4, 10, 2);
            L(4, -10, 4, 10, 2);
            for (int i = 0; i < 4; ++i) L(-8, -8 + i * 5.5f, 8, -8 + i * 5.5f, 1.8f);
            break;
        case 20:  // amphibious invasion: a landing craft on a wave
            c.Polygon({P(-11, -2), P(9, -2), P(11, 4), P(-9, 4)}, ink);
            L(-11, 9, 11, 9, 2);
            break;
        case 21:  // nuclear bombs: a bomb
            c.Disc(cx, cy + 2 * s, 7 * s, ink);
            c.Polygon({P(-3, -10), P(3, -10), P(2, -4), P(-2, -4)}, ink);
            break;
        default: break;
    }
}

// A slate strip with a brass line at its foot.
template <class Canvas>
void Strip(Canvas& c, int x, int y, int w, int h) {
    for (int j = 0; j < h; ++j) {
        const float t = static_cast<float>(j) / static_cast<float>(h);
        const uint32_t g = static_cast<uint32_t>(0x3A - 0x18 * t);
        c.SetRect(x, y + j, w, 1, 0xE0000000u | (g / 2 << 16) | (g << 8) | (g + 0x14));
    }
    c.SetRect(x, y + h - 3, w, 1, kBrassDark);
    c.SetRect(x, y + h - 2, w, 1, kBrass);
    c.SetRect(x, y + h - 1, w, 1, kOutline);
}

template <class Canvas>
void PaintPanelPieces(Canvas& c) {
    // The information bar's background, 1280 x 40 at (0, 740): the value symbols stand where the 1280-wide
    // layout puts its six values (76 pixels apart from x 234, the text beginning 26 pixels further).
    Strip(c, 0, 740, 1280, 40);
    const int valueSymbols[6] = {2, 18, 19, 5, 20, 21};
    for (int i = 0; i < 6; ++i) {
        const float cx = 234.0f + i * 76.0f + 12.0f;
        c.Disc(cx, 759.0f, 12.0f, kSlateDark);
        Symbol(c, valueSymbols[i], cx, 759.0f, 0.85f, kBrassLight);
    }
    // The minimap panel's background (280 x 226 at (0, 790)), the command icons' (300 x 40 at (300, 790))
    // and the country block's (250 x 40 at (620, 790)).
    c.Bevel(0, 790, 280, 226, kSlate, kSlateLight, kSlateDark);
    c.SetRect(3, 793, 274, 26, kSlateDark);
    c.SetRect(3, 819, 274, 1, kBrass);
    Strip(c, 300, 790, 300, 40);
    c.SetRect(300, 790, 2, 40, kBrass);
    Strip(c, 620, 790, 250, 40);
    c.SetRect(868, 790, 2, 40, kBrass);
    // The command icon sheet: 40-pixel cells from (0, 1040), five columns; rows 0 and 3 hold the icons,
    // the two rows under each their looks under the mouse and pressed.
    const struct {
        int column, row, symbol;
        uint32_t face;
    } commands[] = {{0, 0, 0, 0xFF8E3B3B}, {1, 0, 1, 0xFF4E7F3A}, {2, 0, 2, 0xFF7A5C2E}, {3, 0, 3, 0xFF2E6DA4},
                    {4, 0, 3, 0xFF2E6DA4}, {0, 3, 4, 0xFF2E6DA4}, {1, 3, 5, 0xFF2E6DA4}, {2, 3, 6, 0xFF4A5A6A},
                    {3, 3, 7, 0xFF7A5C2E}};
    for (const auto& command : commands)
        for (int look = kNormal; look <= kPressed; ++look) {
            const int x = command.column * 40, y = 1040 + (command.row + look) * 40;
            Badge(c, x, y, 40, static_cast<eLook>(look), command.face);
            Symbol(c, command.symbol, x + 20.0f, y + 20.0f + (look == kPressed ? 1.0f : 0.0f), 1.0f);
        }
    // The side panels' toggles, 90-pixel cells with their three looks downwards.
    const struct {
        int x, y, symbol;
        uint32_t face;
    } toggles[] = {{1040, 100, 8, 0xFF4E7F3A}, {1130, 100, 9, 0xFF2E6DA4}, {950, 100, 10, 0xFF8E3B3B},
                   {950, 460, 11, 0xFF7A5C2E}};
    for (const auto& toggle : toggles)
        for (int look = kNormal; look <= kPressed; ++look) {
            const int y = toggle.y + look * 90;
            Badge(c, toggle.x, y, 90, static_cast<eLook>(look), toggle.face);
            Symbol(c, toggle.symbol, toggle.x + 45.0f, y + 45.0f + (look == kPressed ? 2.0f : 0.0f), 2.2f);
        }
    // The minimap's buttons, 25-pixel cells from (560, 375): zoom in, zoom out, ownership, borders, map.
    const int minimapSymbols[5] = {12, 13, 14, 15, 16};
    for (int i = 0; i < 5; ++i)
        for (int look = kNormal; look <= kPressed; ++look) {
            const int x = 560 + i * 30, y = 375 + look * 25;
            c.Bevel(x, y, 25, 25, look == kPressed ? kSlateDark : look == kHover ? kSlateLight : kSlate,
                    look == kPressed ? kSlateDark : kBrassLight, look == kPressed ? kBrassLight : kBrassDark);
            Symbol(c, minimapSymbols[i], x + 12.5f, y + 12.5f, 0.6f);
        }
    // The harbour order, a 40-pixel cell at (710, 375).
    for (int look = kNormal; look <= kPressed; ++look) {
        const int y = 375 + look * 40;
        Badge(c, 710, y, 40, static_cast<eLook>(look), 0xFF2E6DA4);
        Symbol(c, 17, 730.0f, y + 20.0f, 1.0f);
    }
    // The waiting image: an hourglass in two pictures, 200 pixels square from (0, 1390), the sand above
    // in the first and below in the second.
    for (int cell = 0; cell < 2; ++cell) {
        const float x = cell * 200.0f, y = 1390.0f, cx = x + 100.0f, cy = y + 100.0f;
        c.Disc(cx, cy, 92.0f, 0xC0101820);
        c.Disc(cx, cy, 88.0f, 0xC02B3C4E);
        c.Polygon({{cx - 50, cy - 70}, {cx + 50, cy - 70}, {cx + 6, cy}, {cx - 6, cy}}, 0xFFB8C8D8);
        c.Polygon({{cx - 6, cy}, {cx + 6, cy}, {cx + 50, cy + 70}, {cx - 50, cy + 70}}, 0xFFB8C8D8);
        if (cell == 0) {
            c.Polygon({{cx - 40, cy - 62}, {cx + 40, cy - 62}, {cx + 5, cy - 8}, {cx - 5, cy - 8}}, kBrass);
            c.Line(cx, cy, cx, cy + 64, 3.0f, kBrass);
        } else {
            c.Polygon({{cx - 2, cy + 20}, {cx + 2, cy + 20}, {cx + 44, cy + 66}, {cx - 44, cy + 66}}, kBrass);
            c.Polygon({{cx - 20, cy - 30}, {cx + 20, cy - 30}, {cx + 5, cy - 8}, {cx - 5, cy - 8}}, kBrass);
        }
        c.Line(cx - 58, cy - 74, cx + 58, cy - 74, 8.0f, kBrassDark);
        c.Line(cx - 58, cy + 74, cx + 58, cy + 74, 8.0f, kBrassDark);
    }
}

}  // namespace panel_skin
