// Draws the default skins into a game folder: the "Normal" map skin and the "Counters" units skin, with
// their appearance tables. tools/skin_note.md says which cell and element is which.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/art_canvas.h"

#include "kit/poison.h"

namespace fs = std::filesystem;

namespace {

using sImage = art::cCanvas;

bool WritePng(const fs::path& path, const sImage& image) {
    return image.Save(path.string());
}

bool WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

std::string Row(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += (s.empty() ? "" : ";") + std::to_string(v);
    return s + "\r\n";
}

constexpr const char* kFace = "DejaVu Sans";

std::string FontRow(int x, int y, int w, int h, int height, int weight, int r, int g, int b) {
    return std::to_string(x) + ";" + std::to_string(y) + ";" + std::to_string(w) + ";" + std::to_string(h) + ";" + kFace +
           ";" + std::to_string(height) + ";" + std::to_string(weight) + ";" + std::to_string(r) + ";" +
           std::to_string(g) + ";" + std::to_string(b) + ";0;0;0\r\n";
}

// ---- shared shapes

// The hexagon every map picture keeps inside: centred in its 166-pixel cell, 110.7 wide and 98 high, so that
// cells 83 apart (49 down for even columns) tile without overlapping.
constexpr double kHexCx = 83.0, kHexCy = 83.0, kHexHalfW = 55.33, kHexHalfH = 49.0, kHexTopHalf = 27.67;

bool InsideHex(double x, double y, double inset = 0.0) {
    double dx = std::abs(x - kHexCx), dy = std::abs(y - kHexCy);
    if (dy > kHexHalfH - inset) return false;
    return dx <= kHexHalfW - inset * 1.15 - dy * (kHexHalfW - kHexTopHalf) / kHexHalfH;
}

// A vertex of the hexagon: 0 right, then clockwise (1 bottom right, 2 bottom left, 3 left, 4 top left, 5 top right).
void HexVertex(int k, double& x, double& y) {
    const double xs[6] = {kHexCx + kHexHalfW, kHexCx + kHexTopHalf, kHexCx - kHexTopHalf,
                          kHexCx - kHexHalfW, kHexCx - kHexTopHalf, kHexCx + kHexTopHalf};
    const double ys[6] = {kHexCy, kHexCy + kHexHalfH, kHexCy + kHexHalfH, kHexCy, kHexCy - kHexHalfH, kHexCy - kHexHalfH};
    x = xs[k];
    y = ys[k];
}

// The two vertices of a side (0 N, 1 NE, 2 SE, 3 S, 4 SW, 5 NW).
void SideEnds(int side, double& x0, double& y0, double& x1, double& y1) {
    const int a[6] = {4, 5, 0, 1, 2, 3}, b[6] = {5, 0, 1, 2, 3, 4};
    HexVertex(a[side], x0, y0);
    HexVertex(b[side], x1, y1);
}

// A small deterministic noise so that tiles have grain without a random generator.
double Grain(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

uint32_t Shade(uint32_t c, double f) {
    auto ch = [&](int shift) {
        double v = ((c >> shift) & 0xFF) * f;
        return static_cast<uint32_t>(std::clamp(v, 0.0, 255.0)) << shift;
    };
    return (c & 0xFF000000u) | ch(16) | ch(8) | ch(0);
}
uint32_t Mix(uint32_t a, uint32_t b, double t) {
    auto ch = [&](int shift) {
        double v = ((a >> shift) & 0xFF) * (1 - t) + ((b >> shift) & 0xFF) * t;
        return static_cast<uint32_t>(std::clamp(v, 0.0, 255.0)) << shift;
    };
    return (a & 0xFF000000u) | ch(16) | ch(8) | ch(0);
}
uint32_t WithAlpha(uint32_t c, int alpha) { return (c & 0x00FFFFFFu) | (static_cast<uint32_t>(alpha) << 24); }

// A grained hexagon filling the cell at (x0, y0), with a soft darker rim. Outside the hexagon the cell keeps
// the tile's colour at no opacity, so that a shrunk, filtered tile does not fringe dark.
void GrainHex(sImage& im, int x0, int y0, uint32_t colour, int seed, double grain = 0.12) {
    for (int y = 0; y < 166; ++y)
        for (int x = 0; x < 166; ++x) {
            double px = x + 0.5, py = y + 0.5;
            if (!InsideHex(px, py)) {
                uint32_t& d = im.At(x0 + x, y0 + y);
                if ((d >> 24) == 0) d = colour & 0x00FFFFFFu;
                continue;
            }
            double g = 1.0 - grain / 2 + grain * Grain(x / 3, y / 3, seed);
            double rim = InsideHex(px, py, 3.0) ? 1.0 : 0.9;
            im.Blend(x0 + x, y0 + y, Shade(colour, g * rim));
        }
}

// ---- map skin

const uint32_t kWater = 0xFF2E5F8A, kPlain = 0xFF9DB86A, kSwamp = 0xFF6F8A66, kDesert = 0xFFD8C48C;
const uint32_t kSnowTint = 0xFFEEF2F6, kMudTint = 0xFF8C7352;

uint32_t Weathered(uint32_t c, int weather) {
    if (weather == 1) return Mix(c, kSnowTint, 0.78);
    if (weather == 2) return Mix(c, kMudTint, 0.55);
    return c;
}

// The feature of an overlay terrain inside the cell at (x0, y0): trees, rocks, hills or mountains.
void Overlay(sImage& im, int x0, int y0, int terrain, int weather, int variant) {
    const int seed = terrain * 97 + variant * 13 + weather;
    auto spot = [&](int i, double& x, double& y) {
        // Points spread over the hexagon, different per variant.
        do {
            x = 40 + 86 * Grain(i, 7, seed);
            y = 46 + 74 * Grain(i, 11, seed);
            ++i;
        } while (!InsideHex(x, y, 14.0));
    };
    if (terrain == 2) {  // forest: round crowns with a shadow
        uint32_t leaf = weather == 1 ? 0xFF5E7A66 : weather == 2 ? 0xFF3E5A2A : 0xFF2F6A2C;
        for (int i = 0; i < 11; ++i) {
            double x, y;
            spot(i * 5, x, y);
            im.Ellipse(x0 + x + 2, y0 + y + 3, 9, 8, 0x50000000);
            im.Ellipse(x0 + x, y0 + y, 9, 8, leaf);
            im.Ellipse(x0 + x - 2, y0 + y - 2, 4, 3, Shade(leaf, 1.35));
            if (weather == 1) im.Ellipse(x0 + x - 1, y0 + y - 4, 6, 3, 0xE0F4F8FA);
        }
    } else if (terrain == 3) {  // rough: scattered rocks
        for (int i = 0; i < 9; ++i) {
            double x, y;
            spot(i * 3, x, y);
            uint32_t rock = weather == 1 ? 0xFFCFD4D8 : 0xFF7C746A;
            im.Ellipse(x0 + x + 2, y0 + y + 2, 7, 5, 0x50000000);
            im.Ellipse(x0 + x, y0 + y, 7, 5, rock);
            im.Ellipse(x0 + x - 2, y0 + y - 2, 3, 2, Shade(rock, 1.3));
        }
    } else if (terrain == 5) {  // hills: rounded humps
        uint32_t hill = weather == 1 ? 0xFFDADFE4 : weather == 2 ? 0xFF8A7A50 : 0xFF8EA25A;
        const double xs[3] = {60, 104, 82}, ys[3] = {72, 78, 104};
        for (int i = 0; i < 3; ++i) {
            double x = xs[i] + (variant % 3 - 1) * 4 * (i == 2 ? -1 : 1), y = ys[i];
            im.Ellipse(x0 + x + 3, y0 + y + 3, 27, 16, 0x40000000);
            im.Ellipse(x0 + x, y0 + y, 27, 16, hill);
            im.Ellipse(x0 + x - 6, y0 + y - 5, 14, 7, Shade(hill, 1.18));
        }
    } else if (terrain == 6) {  // mountains: peaks with light and shade sides
        const double xs[3] = {58, 106, 82}, ys[3] = {100, 102, 88};
        const double hs[3] = {48, 44, 58};
        for (int i = 0; i < 3; ++i) {
            double cx = xs[i] + (variant % 2 ? 3 : -3), base = ys[i] + 16, h = hs[i] - (variant % 3) * 3;
            for (int y = 0; y < static_cast<int>(h); ++y) {
                double half = (y + 1) * 0.7;
                for (int x = static_cast<int>(-half); x <= static_cast<int>(half); ++x) {
                    double px = cx + x, py = base - h + y;
                    if (!InsideHex(px, py, 2.0)) continue;
                    uint32_t c = x < 0 ? 0xFF9A8F84 : 0xFF6E655C;
                    if (y < h * 0.35 || weather == 1) c = x < 0 ? 0xFFF4F6F8 : 0xFFC8CED6;
                    im.Blend(x0 + static_cast<int>(px), y0 + static_cast<int>(py), c);
                }
            }
        }
    }
}

void RiverSide(sImage& im, int x0, int y0, int side, int variant, uint32_t colour, double width) {
    double ax, ay, bx, by;
    SideEnds(side, ax, ay, bx, by);
    // Just inside the hexagon, with a gentle bend that differs by variant.
    const int steps = 24;
    double px = 0, py = 0;
    for (int i = 0; i <= steps; ++i) {
        double t = static_cast<double>(i) / steps;
        double x = ax + (bx - ax) * t, y = ay + (by - ay) * t;
        double nx = kHexCx - x, ny = kHexCy - y, n = std::hypot(nx, ny);
        double bend = 4.0 + 3.0 * std::sin(t * 3.14159 * (variant ? 2.0 : 1.0));
        x += nx / n * bend;
        y += ny / n * bend;
        if (i > 0) im.Line(x0 + px, y0 + py, x0 + x, y0 + y, width, colour);
        px = x;
        py = y;
    }
}

// Terrain: 12 x 12 cells. Cell column 6 (t div 4) + variant, row 3 (t mod 4) + weather.
bool TerrainSheet(const fs::path& folder) {
    sImage im(2004, 2004);
    for (int t = 0; t < 8; ++t)
        for (int w = 0; w < 3; ++w)
            for (int v = 0; v < 6; ++v) {
                int x0 = 167 * (6 * (t / 4) + v) + 1, y0 = 167 * (3 * (t % 4) + w) + 1;
                if (t == 0) {
                    if (w == 0) GrainHex(im, x0, y0, kWater, 11 + v, 0.10);
                    continue;  // rows 1 and 2 of the water block hold the river mouths
                }
                if (t == 1) GrainHex(im, x0, y0, Weathered(kPlain, w), 20 + v * 3 + w);
                else if (t == 4) {
                    GrainHex(im, x0, y0, Weathered(kSwamp, w), 40 + v);
                    for (int k = 0; k < 7; ++k) {
                        double x = 45 + 76 * Grain(k, 3, v), y = 55 + 56 * Grain(k, 5, v);
                        im.Ellipse(x0 + x, y0 + y, 9, 3, w == 1 ? 0xFFB8C8D8 : 0xFF3E6A84);
                        im.Line(x0 + x - 4, y0 + y - 2, x0 + x - 6, y0 + y - 10, 1.5, 0xFF2E4A22);
                        im.Line(x0 + x + 3, y0 + y - 2, x0 + x + 5, y0 + y - 9, 1.5, 0xFF2E4A22);
                    }
                } else if (t == 7) {
                    GrainHex(im, x0, y0, Weathered(kDesert, w), 60 + v, 0.08);
                    for (int k = 0; k < 3; ++k) {
                        double y = 62 + k * 20 + v % 3 * 3;
                        im.Line(x0 + 48 + k * 6, y0 + y, x0 + 118 - k * 6, y0 + y + 3, 2, Shade(Weathered(kDesert, w), 0.85));
                    }
                } else {
                    Overlay(im, x0, y0, t, w, v);
                }
            }
    // River mouths: the river's water reaching the sea through side k, row 1 even variants, row 2 odd.
    for (int k = 0; k < 6; ++k)
        for (int odd = 0; odd < 2; ++odd) {
            int x0 = 167 * k + 1, y0 = 167 * (1 + odd) + 1;
            double ax, ay, bx, by;
            SideEnds(k, ax, ay, bx, by);
            double mx = (ax + bx) / 2, my = (ay + by) / 2;
            for (int i = 0; i < 10; ++i) {
                double t = i / 10.0;
                im.Ellipse(x0 + mx + (kHexCx - mx) * t * 0.45, y0 + my + (kHexCy - my) * t * 0.45, 6 + 5 * t, 6 + 5 * t,
                        WithAlpha(0xFF6FA6C8, static_cast<int>(200 - 150 * t)));
            }
            im.Ellipse(x0 + mx, y0 + my, 4, 4, 0xFF4F86B0 + (odd ? 0x000A0A00 : 0));
        }
    return WritePng(folder / "terrain.png", im);
}

const uint32_t kAllianceColour[6] = {0xFF3D6FC4, 0xFF5C5C5C, 0xFFC43A3A, 0xFF2A5AAE, 0xFF404040, 0xFFA82424};

void FortSign(sImage& im, int x, int y, int size, int level) {
    // A rampart: a grey bastion with one notch per level.
    if (level == 0) return;
    im.Fill(x + 2, y + size / 3, size - 4, size - size / 3 - 2, 0xFF5A5048);
    for (int k = 0; k < level && k < 9; ++k) {
        int bx = x + 3 + k * (size - 6) / 9;
        im.Fill(bx, y + size / 3 - 5, std::max(2, (size - 6) / 9 - 1), 5, 0xFF5A5048);
    }
    im.Frame(x + 2, y + size / 3, size - 4, size - size / 3 - 2, 0xFF2A241E, 1);
}

void Star(sImage& im, double cx, double cy, double r, uint32_t c) {
    for (int k = 0; k < 5; ++k) {
        double a = -3.14159265 / 2 + k * 2 * 3.14159265 / 5;
        im.Line(cx, cy, cx + r * std::cos(a), cy + r * std::sin(a), r * 0.45, c);
    }
}

void Anchor(sImage& im, double cx, double cy, double r, uint32_t c) {
    im.Line(cx, cy - r, cx, cy + r * 0.8, r * 0.22, c);
    im.Line(cx - r * 0.5, cy - r * 0.45, cx + r * 0.5, cy - r * 0.45, r * 0.2, c);
    im.Ring(cx, cy - r, r * 0.25, r * 0.25, r * 0.12, c);
    for (int k = -10; k <= 10; ++k) {
        double a = k / 10.0 * 1.2;
        im.Ellipse(cx + std::sin(a) * r * 0.8, cy + std::cos(a) * r * 0.8, r * 0.1, r * 0.1, c);
    }
}

bool OthersSheet(const fs::path& folder) {
    sImage im(2004, 2004);
    auto cell = [](int column, int row, int& x, int& y) {
        x = 167 * column + 1;
        y = 167 * row + 1;
    };
    int x, y;
    // Row 0: river sides NE, SE, S, two variants each.
    for (int k = 0; k < 6; ++k) {
        cell(k, 0, x, y);
        RiverSide(im, x, y, 1 + k / 2, k % 2, 0xFF3F7FB4, 5.0);
    }
    // Marker icons of bits 0-35: cells of columns 6-11 in rows 0-5 (from x 1003, y 167 n): a ring in one of
    // six colours with a dot count for the sixes. Bit 24, the dimmed hex, is a dark wash over the whole hex
    // instead: the hexes an order can reach stand out bright from the darkened rest.
    const uint32_t markers[6] = {0xC0FFFFFF, 0xC0FFD040, 0xC060E060, 0xC0FF6060, 0xC060C0FF, 0xC0D080FF};
    constexpr int kDimmedMarker = 24;
    for (int i = 0; i < 36; ++i) {
        int mx = 1003 + 167 * (i % 6), my = 167 * (i / 6);
        if (i == kDimmedMarker) {
            for (int yy = 0; yy < 166; ++yy)
                for (int xx = 0; xx < 166; ++xx)
                    if (InsideHex(xx + 0.5, yy + 0.5)) im.Blend(mx + xx, my + yy, 0x8C000000);
            continue;
        }
        for (int yy = 0; yy < 166; ++yy)
            for (int xx = 0; xx < 166; ++xx)
                if (InsideHex(xx + 0.5, yy + 0.5) && !InsideHex(xx + 0.5, yy + 0.5, 6.0))
                    im.Blend(mx + xx, my + yy, markers[i % 6]);
        for (int d = 0; d < i / 6; ++d) im.Ellipse(mx + 70 + d * 8, my + 42, 2.5, 2.5, markers[i % 6]);
    }
    // Row 1: the political colours of alliance codes 1-6; row 2 column 0 no alliance.
    for (int a = 0; a < 6; ++a) {
        cell(a, 1, x, y);
        GrainHex(im, x, y, kAllianceColour[a], 300 + a, 0.06);
    }
    cell(0, 2, x, y);
    GrainHex(im, x, y, 0xFFCFC6A8, 310, 0.06);
    // Row 2 column 1: the controller's colour, a wash over the whole hex (tinted by the drawing).
    cell(1, 2, x, y);
    for (int yy = 0; yy < 166; ++yy)
        for (int xx = 0; xx < 166; ++xx)
            if (InsideHex(xx + 0.5, yy + 0.5)) im.Blend(x + xx, y + yy, 0x58FFFFFF);
    // Column 2: the owner's colour, a band inside the edge.
    cell(2, 2, x, y);
    for (int yy = 0; yy < 166; ++yy)
        for (int xx = 0; xx < 166; ++xx)
            if (InsideHex(xx + 0.5, yy + 0.5, 2.0) && !InsideHex(xx + 0.5, yy + 0.5, 9.0)) im.Blend(x + xx, y + yy, 0xB0FFFFFF);
    // Column 5: the grid, a thin dark outline.
    cell(5, 2, x, y);
    for (int yy = 0; yy < 166; ++yy)
        for (int xx = 0; xx < 166; ++xx)
            if (InsideHex(xx + 0.5, yy + 0.5) && !InsideHex(xx + 0.5, yy + 0.5, 1.2)) im.Blend(x + xx, y + yy, 0x70202020);
    // Row 3 (y 502): city pictures, three town variants, then two resource sites.
    for (int v = 0; v < 3; ++v) {
        cell(v, 3, x, y);
        const int n = 7 + v * 2;
        for (int k = 0; k < n; ++k) {
            double bx = 52 + 56 * Grain(k, 1, v + 5), by = 58 + 44 * Grain(k, 2, v + 5);
            int w = 10 + static_cast<int>(8 * Grain(k, 3, v)), h = 9 + static_cast<int>(7 * Grain(k, 4, v));
            im.Fill(x + static_cast<int>(bx) + 2, y + static_cast<int>(by) + 2, w, h, 0x50000000);
            im.Fill(x + static_cast<int>(bx), y + static_cast<int>(by), w, h, k % 3 ? 0xFFC8B8A0 : 0xFFB05A40);
            im.Fill(x + static_cast<int>(bx), y + static_cast<int>(by), w, 3, 0xFF8A3A28);
        }
        im.Fill(x + 80, y + 52, 6, 22, 0xFF8A7E70);  // a tower
        im.Ellipse(x + 83, y + 52, 5, 5, 0xFF6A5E50);
    }
    for (int v = 0; v < 2; ++v) {
        cell(3 + v, 3, x, y);
        // A derrick (even) or a mine head with a spoil heap (odd).
        if (v == 0) {
            im.Line(x + 70, y + 112, x + 83, y + 52, 3, 0xFF303030);
            im.Line(x + 96, y + 112, x + 83, y + 52, 3, 0xFF303030);
            for (int k = 0; k < 4; ++k) im.Line(x + 72 + k * 3, y + 100 - k * 14, x + 94 - k * 3, y + 100 - k * 14, 2, 0xFF303030);
            im.Ellipse(x + 110, y + 104, 10, 6, 0xFF202020);
        } else {
            im.Ellipse(x + 100, y + 104, 24, 12, 0xFF5A5046);
            im.Fill(x + 58, y + 70, 22, 36, 0xFF7A6A58);
            im.Line(x + 62, y + 70, x + 69, y + 50, 3, 0xFF303030);
            im.Line(x + 76, y + 70, x + 69, y + 50, 3, 0xFF303030);
            im.Ring(x + 69, y + 52, 6, 6, 2, 0xFF303030);
        }
    }
    // Row 4: borders on sides NE, SE, S (white, tinted by the border colour), then the sea-zone borders.
    for (int k = 0; k < 3; ++k) {
        cell(k, 4, x, y);
        double ax, ay, bx, by;
        SideEnds(1 + k, ax, ay, bx, by);
        im.Line(x + ax, y + ay, x + bx, y + by, 4, 0xFFFFFFFF);
        cell(3 + k, 4, x, y);
        for (int d = 0; d < 6; ++d) {
            double t0 = d / 6.0 + 0.02, t1 = d / 6.0 + 0.11;
            im.Line(x + ax + (bx - ax) * t0, y + ay + (by - ay) * t0, x + ax + (bx - ax) * t1, y + ay + (by - ay) * t1, 2,
                    0xC0D8ECFF);
        }
    }
    // Row 5: attack arrows from each direction, pointing at the hex's middle, inside the hexagon.
    for (int d = 0; d < 6; ++d) {
        cell(d, 5, x, y);
        double ax, ay, bx, by;
        SideEnds(d, ax, ay, bx, by);
        double mx = (ax + bx) / 2, my = (ay + by) / 2;
        double fx = mx + (kHexCx - mx) * 0.12, fy = my + (kHexCy - my) * 0.12;
        double tx = mx + (kHexCx - mx) * 0.55, ty = my + (kHexCy - my) * 0.55;
        im.Line(x + fx, y + fy, x + tx, y + ty, 6, 0xE0D02020);
        double ux = (tx - fx), uy = (ty - fy), n = std::hypot(ux, uy);
        ux /= n;
        uy /= n;
        for (int s = -1; s <= 1; s += 2)
            im.Line(x + tx, y + ty, x + tx - ux * 12 + s * uy * 9, y + ty - uy * 12 - s * ux * 9, 5, 0xE0D02020);
    }
    // Row 6: the city signs (48-pixel pictures at the cells' top left): 0 city marker, 2 port, 3 supply,
    // 4 resources, 5 victory points.
    cell(0, 6, x, y);
    im.Ellipse(x + 24, y + 24, 10, 10, 0xFF202020);
    im.Ellipse(x + 24, y + 24, 6, 6, 0xFFF0E8D0);
    cell(2, 6, x, y);
    im.Ellipse(x + 24, y + 24, 22, 22, 0xFFF4F0E4);
    Anchor(im, x + 24, y + 26, 16, 0xFF1E3A6A);
    cell(3, 6, x, y);
    im.Ellipse(x + 24, y + 24, 22, 22, 0xFFF4F0E4);
    im.Fill(x + 12, y + 16, 24, 18, 0xFF8A6A3A);
    im.Frame(x + 12, y + 16, 24, 18, 0xFF4A3418, 2);
    im.Line(x + 12, y + 16, x + 36, y + 34, 2, 0xFF4A3418);
    cell(4, 6, x, y);
    im.Ellipse(x + 24, y + 24, 22, 22, 0xFFF4F0E4);
    im.Line(x + 12, y + 36, x + 34, y + 14, 4, 0xFF5A4A3A);
    im.Line(x + 24, y + 12, x + 38, y + 22, 4, 0xFF404040);
    cell(5, 6, x, y);
    Star(im, x + 24, y + 25, 22, 0xFF2A2000);
    Star(im, x + 24, y + 25, 18, 0xFFF0C020);
    // Fortification signs of a city, levels 0-9 stacked downwards in 32-pixel pictures from (1838, 1003).
    for (int f = 0; f < 10; ++f) FortSign(im, 1838, 1003 + 32 * f, 32, f);
    // Row 7: weather symbols (column 2 w + variant parity): none in good weather, a snowflake, mud drops.
    for (int v = 0; v < 2; ++v) {
        cell(2 + v, 7, x, y);
        for (int k = 0; k < 3; ++k) {
            double a = k * 3.14159265 / 3;
            im.Line(x + 83 - 9 * std::cos(a), y + 48 - 9 * std::sin(a), x + 83 + 9 * std::cos(a), y + 48 + 9 * std::sin(a),
                    2.5, 0xF0FFFFFF);
        }
        im.Ellipse(x + 83, y + 48, 2.5, 2.5, 0xFF80A0C0);
        cell(4 + v, 7, x, y);
        for (int k = 0; k < 3; ++k) im.Ellipse(x + 73 + k * 10, y + 48 + (k % 2) * 3, 3.5, 4.5, 0xF05A3C1E);
    }
    // Row 10: forts outside cities, levels 1-9, in the middle of the hex.
    for (int f = 1; f <= 9; ++f) {
        cell(f - 1, 10, x, y);
        FortSign(im, x + 59, y + 59, 48, f);
    }
    // Rows 8 and 9, columns 0-5: the hover box's background, a dark sea chart with a header band.
    for (int yy = 1337; yy < 1671; ++yy)
        for (int xx = 1; xx < 1003; ++xx) {
            double t = (yy - 1337) / 334.0;
            uint32_t c = Mix(0xFF1C2C3C, 0xFF0E1620, t);
            if (yy < 1337 + 80) c = 0xFF2A3E52;
            if (xx < 7 || xx > 996 || yy < 1343 || yy > 1664) c = 0xFFB8A478;
            im.Blend(xx, yy, c);
        }
    // Ship type glyphs over the six count columns (carrier, battleship, cruiser, submarine, cargo, amphibious).
    for (int j = 0; j < 6; ++j) {
        double cx = 1 + (42 + 50 * j) * 1002.0 / 330.0, cy = 1337 + 40 * 334.0 / 110.0 + 10;
        uint32_t c = 0xFFE8E0C8;
        im.Fill(static_cast<int>(cx - 40), static_cast<int>(cy), 80, 14, c);
        if (j == 0) im.Fill(static_cast<int>(cx - 40), static_cast<int>(cy - 6), 80, 6, c);
        if (j == 1 || j == 2) im.Fill(static_cast<int>(cx - 14), static_cast<int>(cy - 14), 28, 14, c);
        if (j == 1) im.Line(cx - 30, cy - 8, cx - 50, cy - 14, 4, c);
        if (j == 3) im.Ellipse(cx, cy - 4, 16, 6, c);
        if (j == 4) im.Fill(static_cast<int>(cx - 30), static_cast<int>(cy - 16), 40, 16, c);
        if (j == 5) im.Fill(static_cast<int>(cx + 20), static_cast<int>(cy - 12), 20, 12, c);
    }
    // Row 11 (y 1838): the sea-zone sign, then the port-size signs of sizes 1-11.
    cell(0, 11, x, y);
    im.Ring(x + 83, y + 83, 22, 22, 3, 0xC0E8F4FF);
    for (int k = 0; k < 3; ++k)
        im.Line(x + 68 + k * 10, y + 80, x + 73 + k * 10, y + 86, 2.5, 0xC0E8F4FF);
    for (int size = 1; size < 12; ++size) {
        cell(size, 11, x, y);
        im.Ellipse(x + 83, y + 66, 16, 16, 0xF0F4F0E4);
        Anchor(im, x + 83, y + 68, 11, 0xFF1E3A6A);
        for (int d = 0; d < size; ++d) im.Ellipse(x + 83 - (size - 1) * 3.5 + d * 7, y + 90, 2.6, 2.6, 0xFF1E3A6A);
    }
    return WritePng(folder / "others.png", im);
}

// Decorations: column 0 farmland (a whole tile, for the base layer), 1 a lighthouse, 2 a windmill; rows by
// weather (good, snow, mud).
bool EyecandySheet(const fs::path& folder) {
    sImage im(501, 501);
    for (int w = 0; w < 3; ++w) {
        int x = 1, y = 167 * w + 1;
        GrainHex(im, x, y, Weathered(kPlain, w), 500 + w);
        const uint32_t fields[3] = {0xFFC8B450, 0xFF7A9A40, 0xFFA08848};
        for (int k = 0; k < 4; ++k)
            for (int yy = 0; yy < 166; ++yy)
                for (int xx = 0; xx < 166; ++xx) {
                    double px = xx + 0.5, py = yy + 0.5;
                    if (!InsideHex(px, py, 8.0)) continue;
                    int band = static_cast<int>((px + py * 0.6) / 28) % 4;
                    if (band == k) im.Blend(x + xx, y + yy, WithAlpha(Weathered(fields[k % 3], w), 150));
                }
        x = 168;
        im.Ellipse(x + 86, y + 118, 18, 6, 0x50000000);
        im.Fill(x + 76, y + 62, 14, 56, 0xFFF0F0F0);
        im.Fill(x + 76, y + 76, 14, 8, 0xFFC03030);
        im.Fill(x + 76, y + 96, 14, 8, 0xFFC03030);
        im.Fill(x + 74, y + 54, 18, 8, 0xFF303030);
        im.Ellipse(x + 83, y + 52, 6, 5, 0xFFFFE060);
        if (w == 1) im.Fill(x + 74, y + 52, 18, 3, 0xFFFFFFFF);
        x = 335;
        im.Ellipse(x + 86, y + 118, 18, 6, 0x50000000);
        im.Fill(x + 74, y + 78, 18, 40, w == 1 ? 0xFFE8ECF0 : 0xFFB89A70);
        for (int k = 0; k < 4; ++k) {
            double a = 0.6 + k * 3.14159265 / 2;
            im.Line(x + 83, y + 74, x + 83 + 30 * std::cos(a), y + 74 + 30 * std::sin(a), 5, 0xFF5A4028);
        }
    }
    return WritePng(folder / "eyecandies.png", im);
}

bool MapSkin(const fs::path& folder) {
    bool ok = TerrainSheet(folder) && OthersSheet(folder) && EyecandySheet(folder);

    // Layer of each depth row (the skin note lists the rows): base tiles 2, rivers 8, overlays 10,
    // weather 12, control 14, grid 16, cities 18, markers 20, borders 22, units 30, the moving unit 32.
    const int layers[18] = {2, 2, 2, 2, 2, 10, 10, 8, 10, 10, 20, 14, 16, 18, 30, 32, 12, 22};
    std::string depths = "# layer of each drawing row (0 farthest .. 39 nearest): water, -, plain, desert, swamp,\r\n"
                         "# hill, mountain, river, rough, forest, marker, control, grid, city, unit, moving unit,\r\n"
                         "# weather, borders\r\n";
    for (int layer : layers) depths += std::to_string(layer) + "\r\n";
    ok &= WriteText(folder / "sprites_depth.csv", depths);

    // The cities appearance, near to far. Elements: 0 city marker, 1 fort, 2 port, 3 supply, 4 resources,
    // 5 victory points; labels 6 victory points, 7 production, 8 name; 9 the political mode's flag.
    std::string a;
    a += "; cities appearance: threshold, six signs (source x;y;w;h on others.png, destination x;y;w;h from the hex),\r\n";
    a += "; labels (box x;y;w;h and font) for victory points, production and name, then the flag (left;top;right;bottom)\r\n";
    a += "; and one spare rectangle\r\n";
    a += "#AP;63;68;40;30;" + std::string(kFace) + ";20;80;255;255;255;0;0;0\r\n";
    const int thresholds[4] = {1000, 80, 55, 30};
    for (int r = 0; r < 4; ++r) {
        const bool labels = r < 2, names = r < 3;
        const int sign = r < 3 ? 18 : 24;
        a += Row({thresholds[r]});
        a += Row({0, 0, 0, 0}) + Row({0, 0, 0, 0});                              // no separate city marker
        a += Row({1838, 1003, 32, 32}) + Row({48, 98, sign, sign});              // fortification
        a += Row({335, 1003, 48, 48}) + Row({66, 98, sign, sign});               // port
        a += Row({502, 1003, 48, 48}) + Row({84, 98, sign, sign});               // supply
        a += Row({669, 1003, 48, 48}) + Row({84, 98, sign, sign});               // resources
        a += Row({836, 1003, 48, 48}) + Row({102, 98, sign, sign});              // victory points
        a += labels ? FontRow(58, 36, 24, 16, 14, 80, 255, 240, 160) : Row({0, 0, 0, 0});
        a += labels ? FontRow(84, 36, 24, 16, 14, 50, 200, 230, 255) : Row({0, 0, 0, 0});
        a += names ? FontRow(28, 116, 110, 18, r == 0 ? 16 : 20, 70, 255, 255, 240) : Row({0, 0, 0, 0});
        a += Row({59, 62, 107, 94});                                             // flag
        a += Row({0, 0, 0, 0});
        a += "#\r\n";
    }
    ok &= WriteText(folder / "appearance.csv", a);
    return ok;
}

// ---- units skin

// A NATO-style symbol in a 128 x 100 cell: a frame with the marks of its kind, pips for the level.
void LandSymbol(sImage& units, int x, int y, int kind, int level, bool corps) {
    const uint32_t ink = 0xFF141414;
    int bx = x + 30, by = y + 28, bw = 68, bh = 44;
    units.Frame(bx, by, bw, bh, ink, 4);
    if (kind == 0 || kind == 1 || kind == 3) {
        units.Line(bx + 2, by + 2, bx + bw - 2, by + bh - 2, 4, ink);
        units.Line(bx + 2, by + bh - 2, bx + bw - 2, by + 2, 4, ink);
    }
    if (kind == 1 || kind == 2) units.Ring(bx + bw / 2.0, by + bh / 2.0, 24, 13, 4, ink);
    if (kind == 3) {
        units.Ring(bx + bw / 2.0 - 12, by + 12, 12, 8, 3, ink);
        units.Ring(bx + bw / 2.0 + 12, by + 12, 12, 8, 3, ink);
    }
    for (int d = 0; d < level; ++d) units.Ellipse(bx + bw / 2.0 - (level - 1) * 6 + d * 12, by + bh + 12, 4, 4, ink);
    // The size mark over the frame: XXX for a corps, XX for the small land units (the demo's divisions).
    const int marks = corps ? 3 : 2;
    for (int k = 0; k < marks; ++k) {
        double cx = bx + bw / 2.0 - (marks - 1) * 7 + k * 14;
        units.Line(cx - 5, by - 16, cx + 5, by - 6, 3, ink);
        units.Line(cx - 5, by - 6, cx + 5, by - 16, 3, ink);
    }
}

void Plane(sImage& units, int x, int y, int kind, int level) {
    const uint32_t ink = 0xFF141414;
    double cx = x + 64, cy = y + 46;
    units.Line(cx, cy - 26, cx, cy + 26, 7, ink);                         // fuselage
    double span = kind == 2 ? 50 : 38;
    units.Line(cx - span, cy - 2, cx + span, cy - 2, 7, ink);             // wings
    units.Line(cx - 16, cy + 22, cx + 16, cy + 22, 5, ink);               // tail
    if (kind >= 1) units.Ellipse(cx, cy + 8, 5, 9, 0xFF803020);              // bomb bay
    if (kind == 2)
        for (int s = -1; s <= 1; s += 2)
            for (int e = 1; e <= 2; ++e) units.Ellipse(cx + s * e * 16, cy - 6, 4, 5, ink);
    for (int d = 0; d < level; ++d) units.Ellipse(cx - (level - 1) * 6 + d * 12, y + 90, 4, 4, ink);
}

// The counter card: a light face that the owner's colour tints, a bevelled edge.
void Card(sImage& units, int x, int y, bool air) {
    for (int yy = 0; yy < 100; ++yy)
        for (int xx = 0; xx < 128; ++xx) {
            double t = yy / 100.0;
            uint32_t c = Mix(0xFFFFFFFF, 0xFFC8C8C8, t * 0.6);
            if (xx < 4 || yy < 4) c = 0xFFFFFFFF;
            if (xx > 123 || yy > 95) c = 0xFF707070;
            units.At(x + xx, y + yy) = c;
        }
    if (air) units.Frame(x + 6, y + 6, 116, 88, 0xFF4080C0, 3);
}

// A ship of type 40-45 seen from the side on a 128 x 100 cell: hull, superstructure and the marks of its kind.
void Ship(sImage& units, int x, int y, int kind) {
    const uint32_t ink = 0xFF141414, sea = 0xFF3A6EA5;
    const double cx = x + 64, water = y + 66;
    for (int k = 0; k < 3; ++k) units.Line(x + 20 + k * 30, water + 8, x + 38 + k * 30, water + 8, 2, sea);
    const double half = kind == 3 ? 40 : kind >= 4 ? 34 : 46;  // submarines and transports are shorter
    units.Line(cx - half, water - 6, cx + half, water - 6, 8, ink);                // hull
    units.Line(cx - half + 6, water, cx + half - 4, water, 5, ink);
    switch (kind) {
    case 0:  // carrier: a flat deck and an island
        units.Line(cx - half, water - 14, cx + half, water - 14, 4, ink);
        units.Fill(static_cast<int>(cx) + 18, static_cast<int>(water) - 28, 10, 14, ink);
        break;
    case 1:  // battleship: two turrets and a tall tower
    case 2:  // cruiser: one turret and a lower tower
        units.Fill(static_cast<int>(cx) - 8, static_cast<int>(water) - (kind == 1 ? 34 : 26), 14, kind == 1 ? 24 : 16, ink);
        units.Line(cx - 30, water - 14, cx - 14, water - 14, 5, ink);
        if (kind == 1) units.Line(cx + 16, water - 14, cx + 32, water - 14, 5, ink);
        units.Line(cx - 30, water - 14, cx - 42, water - 18, 2, ink);
        break;
    case 3:  // submarine: a low conning tower and its periscope
        units.Fill(static_cast<int>(cx) - 6, static_cast<int>(water) - 20, 12, 12, ink);
        units.Line(cx + 2, water - 20, cx + 2, water - 30, 2, ink);
        break;
    case 4:  // cargo ship: holds and a funnel aft
        units.Frame(static_cast<int>(cx) - 28, static_cast<int>(water) - 24, 18, 14, ink, 3);
        units.Frame(static_cast<int>(cx) - 6, static_cast<int>(water) - 24, 18, 14, ink, 3);
        units.Fill(static_cast<int>(cx) + 18, static_cast<int>(water) - 28, 8, 18, 0xFF803020);
        break;
    default:  // landing ship: a bow ramp and a landing craft on deck
        units.Line(cx - half, water - 6, cx - half - 10, water + 4, 5, ink);
        units.Frame(static_cast<int>(cx) - 16, static_cast<int>(water) - 22, 32, 10, ink, 3);
        break;
    }
}

const int kInfoColumn = 64;

bool UnitsSkin(const fs::path& folder) {
    bool ok = true;
    sImage units(1024, 1024);
    for (int corps = 0; corps < 2; ++corps)
        for (int level = 1; level <= 5; ++level)
            for (int kind = 0; kind < 4; ++kind)
                if (kind < 3 || corps == 0)  // airborne units form no corps: that column holds the ships
                    LandSymbol(units, kind * 128, corps * 500 + (level - 1) * 100, kind, level, corps != 0);
    for (int kind = 0; kind < 3; ++kind)
        for (int level = 1; level <= 5; ++level) Plane(units, 512 + kind * 128, (level - 1) * 100, kind, level);
    Card(units, 640, 500, false);
    Card(units, 768, 500, true);
    // The artificial harbour: caissons and a pier on a clear cell.
    units.Frame(540, 630, 72, 40, 0xFF303030, 4);
    units.Line(546, 650, 606, 650, 4, 0xFF303030);
    // The air overlay (896, 0): a sky-blue frame that marks an air counter.
    units.Frame(898, 2, 124, 96, 0xC060A8E0, 4);
    // Ships: types 40-44 down the free corps column at 384, 45 at (512, 500); their card at (896, 500) with
    // a sea-blue edge, and under it the white cell that the HP bar stretches.
    for (int kind = 0; kind < 6; ++kind) Ship(units, kind < 5 ? 384 : 512, 500 + (kind % 5) * 100, kind);
    Card(units, 896, 500, false);
    units.Frame(902, 506, 116, 88, 0xFF3A6EA5, 3);
    units.Fill(896, 600, 16, 8, 0xFFFFFFFF);
    ok &= WritePng(folder / "units.png", units);

    // The information sheet: one 64-pixel column per marker, its images stacked downwards.
    sImage info(640, 256);
    auto blink = [&](int column, uint32_t c, int kind) {
        for (int k = 0; k < 2; ++k) {
            int x = column * kInfoColumn, y = k * 24;
            uint32_t fill = k ? Shade(c, 0.55) : c;
            info.Ellipse(x + 12, y + 12, 10, 10, 0xFF101010);
            info.Ellipse(x + 12, y + 12, 8, 8, fill);
            if (kind == 1) Star(info, x + 12, y + 12, 7, k ? 0xFFF8F0D0 : 0xFF101010);
            if (kind == 2) info.Fill(x + 8, y + 6, 8, 12, 0xFF101010);
            if (kind == 3) info.Line(x + 6, y + 12, x + 18, y + 12, 3, 0xFF101010);
        }
    };
    blink(0, 0xFF40B0FF, 0);   // seen
    for (int lv = 0; lv < 5; ++lv)  // level: bars
        for (int b = 0; b <= lv; ++b) info.Fill(64 + 2 + b * 10, lv * 10 + 2, 8, 6, 0xFFE0B020);
    for (int s = 0; s < 10; ++s)  // size index: dots
        for (int b = 0; b <= s % 5; ++b) info.Ellipse(128 + 6 + b * 10, s * 10 + 5, 3, 3, s >= 5 ? 0xFF101010 : 0xFF505050);
    blink(3, 0xFF40D040, 3);   // action points
    blink(4, 0xFFE04040, 2);   // low supply
    blink(5, 0xFF40E0E0, 3);   // reinforcement
    info.Ellipse(6 * kInfoColumn + 12, 12, 10, 10, 0xFF101010);  // frozen
    info.Ellipse(6 * kInfoColumn + 12, 12, 8, 8, 0xFFB8E0FF);
    blink(7, 0xFFE8C040, 1);   // commander: own, then support
    blink(8, 0xFFFF5030, 0);   // attack
    blink(9, 0xFF8090A0, 3);   // a ship's return fire in the sea battle's view
    ok &= WritePng(folder / "info.png", info);

    // The tables: three entries (near, middle, far); the far one keeps the counter, flag and strength.
    auto pic = [](int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh, bool on) {
        return on ? Row({sx, sy, sw, sh}) + Row({dx, dy, dw, dh}) : Row({0, 0, 0, 0}) + Row({0, 0, 0, 0});
    };
    const int thresholds[3] = {1000, 60, 35};
    const char* names[3] = {"near", "middle", "far"};
    std::string land = "# land counters: 25 lines an entry (see the skin note)\r\n";
    std::string air = "# air counters: 21 lines an entry (see the skin note)\r\n";
    for (int e = 0; e < 3; ++e) {
        const bool d = e < 2;
        land += std::string("land ") + names[e] + "\r\n" + Row({thresholds[e]});
        land += pic(0, 0, 24, 24, 100, 56, 8, 8, d);          // seen
        land += pic(64, 0, 52, 10, 70, 56, 26, 5, d);         // level
        land += pic(128, 0, 52, 10, 70, 63, 26, 5, d);        // size
        land += pic(192, 0, 24, 24, 108, 70, 10, 10, d);      // action points
        land += pic(256, 0, 24, 24, 108, 82, 10, 10, d);      // low supply
        land += pic(320, 0, 24, 24, 49, 82, 10, 10, d);       // reinforcement
        land += pic(384, 0, 24, 24, 49, 70, 10, 10, d);       // frozen
        land += pic(448, 0, 24, 24, 104, 98, 12, 12, d);      // commander
        land += pic(512, 0, 24, 24, 110, 56, 8, 8, d);        // attack
        land += FontRow(30, 113, 106, 14, 11, 50, 255, 255, 255);                                    // name
        land += d ? FontRow(47, 97, 20, 14, 12, 80, 255, 255, 200) : Row({0, 0, 0, 0});               // AP
        land += FontRow(68, 96, 32, 16, d ? 14 : 22, 80, 255, 255, 255);                               // strength
        land += Row({48, 56, 18, 12});                                                                 // flag
        land += Row({45, 53, 76, 60});                                                                 // counter
        air += std::string("air ") + names[e] + "\r\n" + Row({thresholds[e]});
        air += pic(896, 0, 128, 100, 45, 53, 76, 60, true);   // overlay
        air += pic(64, 0, 52, 10, 70, 56, 26, 5, d);          // level
        air += pic(512, 0, 24, 24, 110, 56, 8, 8, d);         // attack
        air += pic(448, 0, 24, 24, 104, 98, 12, 12, d);       // commander
        air += pic(192, 0, 24, 24, 108, 70, 10, 10, d);       // action points
        air += pic(256, 0, 24, 24, 108, 82, 10, 10, d);       // low supply
        air += pic(320, 0, 24, 24, 49, 82, 10, 10, d);        // reinforcement
        air += FontRow(30, 113, 106, 14, 11, 50, 255, 255, 255);
        air += d ? FontRow(47, 97, 20, 14, 12, 80, 255, 255, 200) : Row({0, 0, 0, 0});
        air += FontRow(68, 96, 32, 16, d ? 14 : 22, 80, 255, 255, 255);
        air += Row({48, 56, 18, 12});
        air += Row({45, 53, 76, 60});
    }
    ok &= WriteText(folder / "land_units.csv", land);
    ok &= WriteText(folder / "air_units.csv", air);
    // Ship counters (the skin note lists the elements): no overlay, the commander and the two battle
    // markers, the HP bar (x; y; full width; line width), the ship's and the fleet's names, flag, card.
    std::string naval = "# naval counters: 15 lines an entry (see the skin note)\r\n1.03;Game version\r\n";
    for (int e = 0; e < 3; ++e) {
        const bool d = e < 2;
        naval += std::string("naval ") + names[e] + "\r\n" + Row({thresholds[e]});
        naval += pic(0, 0, 0, 0, 0, 0, 0, 0, false);                   // overlay
        naval += pic(448, 0, 24, 24, 104, 98, 12, 12, d);             // commander
        naval += pic(512, 0, 24, 24, 110, 56, 8, 8, true);            // fire marker
        naval += pic(576, 0, 24, 24, 49, 56, 8, 8, true);             // return-fire marker
        naval += Row({48, 106, 70, d ? 3 : 5});                        // HP bar
        // Both names above the card: below it a sea zone's own name may stand.
        naval += FontRow(30, 38, 106, 14, 11, 50, 255, 255, 255);      // ship name
        naval += d ? FontRow(30, 24, 106, 14, 10, 50, 200, 230, 255) : Row({0, 0, 0, 0});  // fleet name
        naval += Row({48, 56, 18, 12}) + Row({45, 53, 76, 60});
    }
    ok &= WriteText(folder / "naval_units.csv", naval);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_skins <game folder>\n");
        return 2;
    }
    fs::path gfx = fs::path(argv[1]) / "data" / "gfx";
    fs::path map = gfx / "[MapSkin]Normal";
    fs::path units = gfx / "[UnitsSkin]Counters";
    std::error_code ec;
    fs::create_directories(map, ec);
    fs::create_directories(units, ec);
    bool ok = MapSkin(map) && UnitsSkin(units);
    if (!ok) std::fprintf(stderr, "make_skins: cannot write the skins under %s\n", gfx.string().c_str());
    return ok ? 0 : 1;
}
