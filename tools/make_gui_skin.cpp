// Paints our own GUI skin texture, data/gfx/GUI.png: every piece the dialogs and controls take from it.
// Usage: make_gui_skin <output.png>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/art_canvas.h"
#include "gui_skin_panels.h"

#include "kit/poison.h"

namespace {

constexpr int kSize = 2048;

// The palette: slate panels with a brass trim.
constexpr uint32_t kOutline = 0xFF0B1118;
constexpr uint32_t kFace = 0xFF34495E;
constexpr uint32_t kHighlight = 0xFF5D7A94;
constexpr uint32_t kShadow = 0xFF1C2833;
constexpr uint32_t kButtonFace = 0xFF3F5973;
constexpr uint32_t kButtonHighlight = 0xFF7391AE;
constexpr uint32_t kButtonShadow = 0xFF22303E;
constexpr uint32_t kPressedFace = 0xFF2A3B4D;
constexpr uint32_t kField = 0xFF141C24;
constexpr uint32_t kFieldEdge = 0xFF26323F;
constexpr uint32_t kBrass = 0xFFC9A227;
constexpr uint32_t kBrassLight = 0xFFE8C766;
constexpr uint32_t kBrassDark = 0xFF8A6D12;
constexpr uint32_t kSelection = 0xFF2E6DA4;
constexpr uint32_t kHover = 0xFF41576D;
constexpr uint32_t kCaption = 0xFF1F3B57;
constexpr uint32_t kFill = 0xFF4E9A52;
constexpr uint32_t kFillLight = 0xFF7CC47F;

using art::cCanvas;

#include "tools/skin_unit_panel.h"

// A window frame of nine cells of `tile` pixels at (x, y): outline, brass trim, slate face.
void PaintFrame(cCanvas& c, int x, int y, int tile) {
    int size = tile * 3;
    int border = std::max(2, tile / 5);
    c.Bevel(x, y, size, size, kFace, kHighlight, kShadow);
    if (tile >= 20) {
        c.Frame(x + border, y + border, size - 2 * border, size - 2 * border, kBrassDark);
        c.Frame(x + border + 1, y + border + 1, size - 2 * border - 2, size - 2 * border - 2, kShadow);
    }
}

// The screens' list frame (style 6): a brass-lined border with a rivet in each corner, an empty inside.
void PaintListFrame(cCanvas& c, int x, int y, int tile) {
    int size = tile * 3;
    c.Frame(x, y, size, size, kOutline);
    c.Frame(x + 1, y + 1, size - 2, size - 2, kBrassDark);
    c.Frame(x + 2, y + 2, size - 4, size - 4, kBrass);
    c.Frame(x + 3, y + 3, size - 6, size - 6, kBrassLight);
    c.Frame(x + 4, y + 4, size - 8, size - 8, kBrassDark);
    c.Frame(x + 5, y + 5, size - 10, size - 10, kOutline);
    for (int row = 0; row < 3; row += 2)
        for (int column = 0; column < 3; column += 2) {
            float cx = x + column * tile + tile / 2.0f, cy = y + row * tile + tile / 2.0f;
            c.Disc(cx, cy, 5.0f, kBrassDark);
            c.Disc(cx - 0.5f, cy - 0.5f, 3.5f, kBrassLight);
        }
}

void PaintButton(cCanvas& c, int x, int y, bool pressed) {
    if (pressed)
        c.Bevel(x, y, 15, 30, kPressedFace, kButtonShadow, kButtonHighlight);
    else
        c.Bevel(x, y, 15, 30, kButtonFace, kButtonHighlight, kButtonShadow);
}

void PaintCheckBox(cCanvas& c, int x, int y, bool checked) {
    c.Bevel(x + 2, y + 2, 21, 21, kField, kShadow, kHighlight);
    if (checked) c.Line(x + 7.5f, y + 12.5f, x + 11.0f, y + 17.0f, 3.0f, kBrassLight),
        c.Line(x + 11.0f, y + 17.0f, x + 18.5f, y + 7.0f, 3.0f, kBrassLight);
}

void PaintRadio(cCanvas& c, int x, int y, bool checked) {
    float cx = x + 12.5f, cy = y + 12.5f;
    c.Disc(cx, cy, 10.5f, kOutline);
    c.Disc(cx, cy, 9.5f, kHighlight);
    c.Disc(cx - 0.5f, cy - 0.5f, 8.5f, kShadow);
    c.Disc(cx, cy, 8.0f, kField);
    if (checked) {
        c.Disc(cx, cy, 5.0f, kBrassDark);
        c.Disc(cx - 0.4f, cy - 0.4f, 4.2f, kBrassLight);
    }
}

void PaintArrow(cCanvas& c, float cx, float cy, float size, bool up, uint32_t colour) {
    float s = up ? -1.0f : 1.0f;
    c.Polygon({{cx - size, cy - s * size / 2}, {cx + size, cy - s * size / 2}, {cx, cy + s * size / 2}}, colour);
}

// Ten symbols the icon grid cycles through, drawn white on a coloured badge.
void PaintIcon(cCanvas& c, int x, int y, int index) {
    static constexpr uint32_t kBadge[4] = {0xFF2E6DA4, 0xFF8E3B3B, 0xFF4E7F3A, 0xFF7A5C2E};
    float cx = x + 60.0f, cy = y + 60.0f;
    c.Disc(cx, cy, 50.0f, kOutline);
    c.Disc(cx, cy, 48.0f, kBrass);
    c.Disc(cx, cy, 44.0f, kBadge[(index / 10) % 4]);
    uint32_t w = 0xFFF4F1E8;
    switch (index % 10) {
        case 0: {  // star: a pentagon with five tips over its edges, so no seam shows
            std::vector<std::pair<float, float>> inner;
            for (int i = 0; i < 5; ++i) {
                float a = -1.5708f + 0.6283f + i * 1.2566f;
                inner.push_back({cx + 12 * std::cos(a), cy + 12 * std::sin(a)});
            }
            c.Polygon(inner, w);
            for (int i = 0; i < 5; ++i) {
                float a = -1.5708f + i * 1.2566f;
                // The tip reaches past the pentagon's edge, whose soft pixels it covers whole.
                auto in = [&](int k) {
                    return std::pair<float, float>{cx + (inner[k].first - cx) * 0.5f, cy + (inner[k].second - cy) * 0.5f};
                };
                float ax = inner[(i + 4) % 5].first, ay = inner[(i + 4) % 5].second;
                float bx = inner[i].first, by = inner[i].second;
                c.Polygon({{ax, ay}, {cx + 30 * std::cos(a), cy + 30 * std::sin(a)}, {bx, by}, in(i), in((i + 4) % 5)}, w);
            }
            break;
        }
        case 1:  // flag
            c.Line(cx - 18, cy - 26, cx - 18, cy + 28, 5, w);
            c.Polygon({{cx - 16, cy - 26}, {cx + 24, cy - 16}, {cx - 16, cy - 4}}, w);
            break;
        case 2:  // anchor
            c.Line(cx, cy - 22, cx, cy + 24, 6, w);
            c.Line(cx - 14, cy - 12, cx + 14, cy - 12, 5, w);
            c.Line(cx - 22, cy + 8, cx, cy + 26, 5, w);
            c.Line(cx + 22, cy + 8, cx, cy + 26, 5, w);
            c.Disc(cx, cy - 27, 6, w);
            break;
        case 3:  // crossed swords
            c.Line(cx - 22, cy - 22, cx + 22, cy + 22, 6, w);
            c.Line(cx + 22, cy - 22, cx - 22, cy + 22, 6, w);
            break;
        case 4:  // shield
            c.Polygon({{cx - 24, cy - 24}, {cx + 24, cy - 24}, {cx + 20, cy + 6}, {cx, cy + 28}, {cx - 20, cy + 6}}, w);
            break;
        case 5:  // plane
            c.Line(cx, cy - 28, cx, cy + 26, 7, w);
            c.Polygon({{cx - 30, cy + 2}, {cx + 30, cy + 2}, {cx + 4, cy - 12}, {cx - 4, cy - 12}}, w);
            c.Line(cx - 12, cy + 24, cx + 12, cy + 24, 5, w);
            break;
        case 6:  // information
            c.Disc(cx, cy - 20, 6, w);
            c.Line(cx, cy - 6, cx, cy + 24, 9, w);
            break;
        case 7:  // gear
            for (int i = 0; i < 8; ++i) {
                float a = i * 0.7854f;
                c.Line(cx, cy, cx + 28 * std::cos(a), cy + 28 * std::sin(a), 9, w);
            }
            c.Disc(cx, cy, 20, w);
            c.Disc(cx, cy, 8, kBadge[(index / 10) % 4]);
            break;
        case 8:  // factory
            c.SetRect(int(cx) - 26, int(cy), 52, 24, w);
            c.Polygon({{cx - 26, cy}, {cx - 26, cy - 12}, {cx - 8, cy}}, w);
            c.Polygon({{cx - 8, cy}, {cx - 8, cy - 12}, {cx + 10, cy}}, w);
            c.SetRect(int(cx) + 14, int(cy) - 28, 8, 28, w);
            break;
        default:  // crown of three points
            c.Polygon({{cx - 26, cy + 18}, {cx + 26, cy + 18}, {cx + 26, cy - 14}, {cx + 13, cy}, {cx, cy - 22},
                       {cx - 13, cy}, {cx - 26, cy - 14}},
                      w);
            break;
    }
}

// The convoys window's emblem in the 150-pixel square at (1898, 1898): a cargo ship on the waves, escorted.
void PaintConvoyEmblem(cCanvas& c) {
    const float cx = 1973.0f, cy = 1973.0f;
    c.Disc(cx, cy, 72.0f, kOutline);
    c.Disc(cx, cy, 69.0f, kBrass);
    c.Disc(cx, cy, 64.0f, 0xFF2E5E84);
    const uint32_t white = 0xFFF4F1E8, hull = 0xFF2B2B2B;
    // The cargo ship: hull, deck house, funnel and a load of crates.
    c.Polygon({{cx - 44, cy + 4}, {cx + 46, cy + 4}, {cx + 34, cy + 24}, {cx - 36, cy + 24}}, hull);
    c.SetRect(int(cx) + 14, int(cy) - 18, 20, 22, white);
    c.SetRect(int(cx) + 20, int(cy) - 32, 8, 14, 0xFF8E3B3B);
    c.SetRect(int(cx) - 34, int(cy) - 10, 18, 14, kBrassLight);
    c.SetRect(int(cx) - 14, int(cy) - 10, 18, 14, kBrassLight);
    c.SetRect(int(cx) - 24, int(cy) - 22, 18, 12, kBrassLight);
    // Waves under the hull.
    for (int i = 0; i < 2; ++i) {
        const float y = cy + 34.0f + i * 12.0f;
        c.Strokes({{{cx - 50, y}, {cx - 34, y - 5}, {cx - 18, y}, {cx - 2, y - 5}, {cx + 14, y}, {cx + 30, y - 5},
                    {cx + 46, y}}},
                  3.0f, white);
    }
}

void PaintSkin(cCanvas& c) {
    // Input-method edit pieces: a field in a frame, and a small window.
    c.Bevel(8, 82, 238, 39, kField, kShadow, kHighlight);
    c.Bevel(0, 0, 136, 54, kFace, kHighlight, kShadow);
    // Caption bar.
    // Caption bar: stretched across the whole dialog, so it has no ends, only rows.
    c.SetRect(17, 269, 224, 18, kCaption);
    c.SetRect(17, 269, 224, 1, 0xFF3A5F84);
    c.SetRect(17, 285, 224, 1, kBrassDark);
    c.SetRect(17, 286, 224, 1, kOutline);
    // Buttons, normal and pressed: 5-pixel caps around a middle that stretches.
    PaintButton(c, 135, 1926, false);
    PaintButton(c, 151, 1926, true);
    // Check boxes and radio buttons.
    PaintCheckBox(c, 290, 1921, false);
    PaintCheckBox(c, 316, 1921, true);
    PaintRadio(c, 290, 1947, false);
    PaintRadio(c, 316, 1947, true);
    // Combo box: the field over the left part and the middle, the drop-down button on the right. The field's
    // bevel runs on under the button, so the stretched middle has no edge of its own to smear.
    c.Bevel(199, 1926, 90, 30, kField, kShadow, kHighlight);
    c.Bevel(259, 1926, 30, 30, kButtonFace, kButtonHighlight, kButtonShadow);
    PaintArrow(c, 274.0f, 1941.0f, 6.0f, false, kBrassLight);
    c.SetRect(212, 2033, 75, 12, kSelection);
    PaintFrame(c, 212, 1957, 25);
    c.SetRect(237, 1982, 25, 25, kField);
    // Slider: a groove across the track pieces, a brass thumb, lighter while pressed.
    c.Bevel(136, 1909, 30, 7, kField, kShadow, kHighlight);
    c.Bevel(167, 1900, 10, 25, kBrass, kBrassLight, kBrassDark);
    c.Bevel(178, 1900, 10, 25, kBrassLight, 0xFFF6E2A0, kBrass);
    // Progress bar, empty and filled.
    c.Bevel(350, 1888, 15, 19, kField, kShadow, kHighlight);
    c.Bevel(350, 1913, 15, 19, kFill, kFillLight, 0xFF2E5E31);
    // Scroll bar: arrows, track, thumb.
    c.Bevel(290, 1973, 25, 25, kButtonFace, kButtonHighlight, kButtonShadow);
    PaintArrow(c, 302.5f, 1985.5f, 6.0f, true, kBrassLight);
    c.SetRect(290, 1998, 25, 25, kField);
    c.SetRect(290, 1998, 1, 25, kOutline);
    c.SetRect(314, 1998, 1, 25, kOutline);
    c.Bevel(290, 2023, 25, 25, kButtonFace, kButtonHighlight, kButtonShadow);
    PaintArrow(c, 302.5f, 2035.5f, 6.0f, false, kBrassLight);
    c.Bevel(316, 1973, 25, 75, kButtonFace, kButtonHighlight, kButtonShadow);
    // Edit box and memo: a sunken field in ten-pixel tiles.
    c.Bevel(168, 1926, 30, 30, kField, kShadow, kHighlight);
    // List box: sunken frame, column separators (plain, sorted up, sorted down), row and header highlights.
    c.Bevel(350, 1936, 75, 75, kField, kShadow, kHighlight);
    for (int column = 0; column < 3; ++column) {
        int x = 425 + column * 25;
        c.SetRect(x + 12, 1936, 1, 75, kShadow);
        c.SetRect(x + 13, 1936, 1, 75, kFieldEdge);
        if (column == 1) PaintArrow(c, x + 6.0f, 1948.5f, 4.0f, true, kBrassLight);
        if (column == 2) PaintArrow(c, x + 6.0f, 1948.5f, 4.0f, false, kBrassLight);
    }
    c.SetRect(350, 2011, 25, 25, kSelection);
    c.SetRect(375, 2011, 25, 25, kHover);
    // Frames: style 0 (also the framed boxes of screens), style 1, style 2.
    PaintFrame(c, 0, 1913, 45);
    PaintFrame(c, 1130, 370, 30);
    PaintFrame(c, 221, 1895, 10);
    PaintListFrame(c, 1600, 370, 30);
    // Tab page (also the hint box) and the tabs.
    c.Bevel(190, 1895, 30, 30, 0xFF2B3C4E, kHighlight, kShadow);
    c.Bevel(65, 1885, 30, 20, kShadow, kFace, kOutline);
    c.Bevel(95, 1885, 30, 20, kFace, kHighlight, kShadow);
    c.SetRect(96, 1886, 28, 2, kBrass);
    // The purchases dialog's picture tiles (layout cell 57, 128 x 128 at (600, 1100)): a plain backing for a
    // unit's counter, then strategic movement (a flag), sea transport (an anchor) and invasion points (a shield).
    c.Bevel(600, 1100, 128, 128, kFace, kHighlight, kShadow);
    c.Bevel(728, 1100, 128, 128, kFace, kHighlight, kShadow);
    PaintIcon(c, 732, 1104, 1);
    c.Bevel(728, 1228, 128, 128, kFace, kHighlight, kShadow);
    PaintIcon(c, 732, 1232, 2);
    c.Bevel(600, 1228, 128, 128, kFace, kHighlight, kShadow);
    PaintIcon(c, 604, 1232, 24);
    // The research dialog's investment pictures (layout cell 13, 64 x 64 at (900, 1100)), one under the other
    // for 0 to 3 investments under way: as many brass bars lit.
    for (int investments = 0; investments < 4; ++investments) {
        const int top = 1100 + investments * 64;
        c.Bevel(900, top, 64, 64, kField, kShadow, kHighlight, true);
        for (int bar = 0; bar < 3; ++bar) {
            const bool lit = bar < investments;
            c.Bevel(910 + bar * 16, top + 40 - bar * 10, 12, 14 + bar * 10, lit ? kBrass : kFace,
                    lit ? kBrassLight : kHighlight, lit ? kBrassDark : kShadow);
        }
    }
    // The icon grid: ten to a column, 120 pixels apart.
    for (int i = 0; i < 40; ++i) PaintIcon(c, 1500 + (i / 10) * 120, 560 + (i % 10) * 120, i);
    panel_skin::PaintPanelPieces(c);
    PaintUnitPanelIcons(c);
    PaintConvoyEmblem(c);
}

}  // namespace

#include "tools/gui_skin_combat_icons.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_gui_skin <output.png>\n");
        return 2;
    }
    cCanvas canvas(kSize, kSize);
    PaintSkin(canvas);
    combat_icons::Paint(canvas);
    if (!canvas.Save(argv[1])) {
        std::fprintf(stderr, "make_gui_skin: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
