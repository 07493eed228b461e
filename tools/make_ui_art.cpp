// Paints our own start-up pictures in the skin's slate-and-brass style: the two intro logos, the mouse
// cursor, the console picture, the default flag and the main-menu wallpaper.
// Usage: make_ui_art <game folder>   (writes under <game folder>/data/gfx)

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tools/art_canvas.h"

#include "kit/poison.h"

namespace {

// The skin's palette (GUI.png): slate panels, brass trim, cream text.
constexpr uint32_t kOutline = 0xFF0B1118;
constexpr uint32_t kSlate = 0xFF34495E;
constexpr uint32_t kSlateLight = 0xFF5D7A94;
constexpr uint32_t kSlateDark = 0xFF1C2833;
constexpr uint32_t kBrass = 0xFFC9A227;
constexpr uint32_t kBrassLight = 0xFFE8C766;
constexpr uint32_t kBrassDark = 0xFF8A6D12;
constexpr uint32_t kCream = 0xFFF0E8D6;

// Every wallpaper is painted at the largest screen size; a screen shows it whole, scaled to its size. The
// pictures are laid out on a 1280 x 720 plan and drawn at that plan times the scale.
constexpr int kWallpaperWidth = 1920;
constexpr int kWallpaperHeight = 1080;
// The size and this scale must change together: 1280 x 1.5 is 1920 and 720 x 1.5 is 1080.
constexpr float kWallpaperScale = 1.5f;
// Adding a half before the cut rounds to the nearest pixel for plans of zero or more: Art(155,
// 1.5) is 232.5 and becomes 233.
constexpr int Art(int planned, float scale) { return static_cast<int>(static_cast<float>(planned) * scale + 0.5f); }

using art::cCanvas;
using art::Point;
using art::Polyline;

// The factor multiplies the alpha the colour already has, so an opaque colour at 0.5 gets 128 and
// a half-clear one less. The colour channels are left as they are.
uint32_t WithAlpha(uint32_t argb, float alpha) {
    return (uint32_t(std::clamp(alpha, 0.0f, 1.0f) * float(argb >> 24) + 0.5f) << 24) | (argb & 0xFFFFFFu);
}

uint32_t Mix(uint32_t a, uint32_t b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Alpha is blended like the colours. The half is added to the finished sum, which is never
    // negative, so the cut rounds properly whether the channel rises or falls: 52 and 28 at 0.5
    // give 40.
    auto channel = [&](int shift) {
        float x = float((a >> shift) & 0xFF), y = float((b >> shift) & 0xFF);
        return uint32_t(x + (y - x) * t + 0.5f) << shift;
    };
    return channel(24) | channel(16) | channel(8) | channel(0);
}

// ---- A small stroke alphabet: capitals, digits and a few signs on a 4 x 6 grid (y downwards). ---------

struct sGlyph {
    char c;
    // Each polyline is one pull of the pen, so a letter with separate bars needs several. A space
    // has none and only moves the pen on.
    std::vector<Polyline> strokes;
    // This is how far the pen moves, without the gap between letters. Glyphs that need another
    // advance give it after their strokes.
    float width = 4.0f;
};

const std::vector<sGlyph>& Alphabet() {
    // The table is built on the first call and kept until the program ends, which is why
    // FindGlyph() can hand out pointers into it.
    static const std::vector<sGlyph> glyphs = {
        {'A', {{{0, 6}, {2, 0}, {4, 6}}, {{0.7f, 4}, {3.3f, 4}}}},
        {'B', {{{0, 0}, {0, 6}, {3, 6}, {4, 5}, {4, 4}, {3, 3}, {0, 3}}, {{0, 0}, {2.7f, 0}, {3.6f, 0.8f}, {3.6f, 2.2f}, {2.7f, 3}}}},
        {'C', {{{4, 0.8f}, {3.2f, 0}, {0.8f, 0}, {0, 0.8f}, {0, 5.2f}, {0.8f, 6}, {3.2f, 6}, {4, 5.2f}}}},
        {'D', {{{0, 0}, {0, 6}, {2.6f, 6}, {4, 4.6f}, {4, 1.4f}, {2.6f, 0}, {0, 0}}}},
        {'E', {{{4, 0}, {0, 0}, {0, 6}, {4, 6}}, {{0, 3}, {3, 3}}}},
        {'F', {{{4, 0}, {0, 0}, {0, 6}}, {{0, 3}, {3, 3}}}},
        {'G', {{{4, 0.8f}, {3.2f, 0}, {0.8f, 0}, {0, 0.8f}, {0, 5.2f}, {0.8f, 6}, {3.2f, 6}, {4, 5.2f}, {4, 3.2f}, {2.2f, 3.2f}}}},
        {'H', {{{0, 0}, {0, 6}}, {{4, 0}, {4, 6}}, {{0, 3}, {4, 3}}}},
        {'I', {{{0.5f, 0}, {3.5f, 0}}, {{2, 0}, {2, 6}}, {{0.5f, 6}, {3.5f, 6}}}},
        {'J', {{{4, 0}, {4, 5.2f}, {3.2f, 6}, {0.8f, 6}, {0, 5.2f}}}},
        {'K', {{{0, 0}, {0, 6}}, {{4, 0}, {0, 3.5f}}, {{1.3f, 2.4f}, {4, 6}}}},
        {'L', {{{0, 0}, {0, 6}, {4, 6}}}},
        {'M', {{{0, 6}, {0, 0}, {2, 3.5f}, {4, 0}, {4, 6}}}, 4.4f},
        {'N', {{{0, 6}, {0, 0}, {4, 6}, {4, 0}}}},
        {'O', {{{0.8f, 0}, {3.2f, 0}, {4, 0.8f}, {4, 5.2f}, {3.2f, 6}, {0.8f, 6}, {0, 5.2f}, {0, 0.8f}, {0.8f, 0}}}},
        {'P', {{{0, 6}, {0, 0}, {3, 0}, {4, 0.9f}, {4, 2.1f}, {3, 3}, {0, 3}}}},
        {'Q', {{{0.8f, 0}, {3.2f, 0}, {4, 0.8f}, {4, 5.2f}, {3.2f, 6}, {0.8f, 6}, {0, 5.2f}, {0, 0.8f}, {0.8f, 0}}, {{2.6f, 4.6f}, {4.2f, 6.3f}}}},
        {'R', {{{0, 6}, {0, 0}, {3, 0}, {4, 0.9f}, {4, 2.1f}, {3, 3}, {0, 3}}, {{2, 3}, {4, 6}}}},
        {'S', {{{4, 0.8f}, {3.2f, 0}, {0.8f, 0}, {0, 0.8f}, {0, 2.2f}, {0.8f, 3}, {3.2f, 3}, {4, 3.8f}, {4, 5.2f}, {3.2f, 6}, {0.8f, 6}, {0, 5.2f}}}},
        {'T', {{{0, 0}, {4, 0}}, {{2, 0}, {2, 6}}}},
        {'U', {{{0, 0}, {0, 5.2f}, {0.8f, 6}, {3.2f, 6}, {4, 5.2f}, {4, 0}}}},
        {'V', {{{0, 0}, {2, 6}, {4, 0}}}},
        {'W', {{{0, 0}, {1, 6}, {2.2f, 2}, {3.4f, 6}, {4.4f, 0}}}, 4.4f},
        {'X', {{{0, 0}, {4, 6}}, {{4, 0}, {0, 6}}}},
        {'Y', {{{0, 0}, {2, 3}, {4, 0}}, {{2, 3}, {2, 6}}}},
        {'Z', {{{0, 0}, {4, 0}, {0, 6}, {4, 6}}}},
        {'0', {{{0.8f, 0}, {3.2f, 0}, {4, 0.8f}, {4, 5.2f}, {3.2f, 6}, {0.8f, 6}, {0, 5.2f}, {0, 0.8f}, {0.8f, 0}}}},
        {'1', {{{0.8f, 1.2f}, {2.2f, 0}, {2.2f, 6}}, {{0.8f, 6}, {3.6f, 6}}}},
        {'2', {{{0, 0.8f}, {0.8f, 0}, {3.2f, 0}, {4, 0.8f}, {4, 2.2f}, {0, 6}, {4, 6}}}},
        {'3', {{{0, 0}, {4, 0}, {2, 2.6f}, {3.2f, 2.6f}, {4, 3.4f}, {4, 5.2f}, {3.2f, 6}, {0.8f, 6}, {0, 5.2f}}}},
        {'4', {{{3, 6}, {3, 0}, {0, 4.2f}, {4, 4.2f}}}},
        {'5', {{{4, 0}, {0.3f, 0}, {0, 2.8f}, {3.2f, 2.8f}, {4, 3.6f}, {4, 5.2f}, {3.2f, 6}, {0.8f, 6}, {0, 5.2f}}}},
        {'6', {{{3.6f, 0}, {1.6f, 0}, {0, 2}, {0, 5.2f}, {0.8f, 6}, {3.2f, 6}, {4, 5.2f}, {4, 3.8f}, {3.2f, 3}, {0, 3}}}},
        {'7', {{{0, 0}, {4, 0}, {1.5f, 6}}}},
        {'8', {{{0.8f, 3}, {0, 2.2f}, {0, 0.8f}, {0.8f, 0}, {3.2f, 0}, {4, 0.8f}, {4, 2.2f}, {3.2f, 3}, {0.8f, 3}, {0, 3.8f}, {0, 5.2f}, {0.8f, 6}, {3.2f, 6}, {4, 5.2f}, {4, 3.8f}, {3.2f, 3}}}},
        {'9', {{{4, 3}, {0.8f, 3}, {0, 2.2f}, {0, 0.8f}, {0.8f, 0}, {3.2f, 0}, {4, 0.8f}, {4, 4}, {2.4f, 6}, {0.4f, 6}}}},
        {'-', {{{0.6f, 3.2f}, {3.4f, 3.2f}}}},
        {'?', {{{0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 2}, {2, 3.4f}, {2, 4.4f}}, {{2, 5.8f}, {2, 6}}}},
        {'.', {{{2, 5.8f}, {2, 6}}}, 1.0f},
        {' ', {}, 2.6f},
    };
    return glyphs;
}

// Lower-case letters and signs missing from the table give null. TextWidth() and TextStrokes()
// both pass over such a character without advancing, so a text stays centred.
const sGlyph* FindGlyph(char c) {
    for (const sGlyph& g : Alphabet())
        if (g.c == c) return &g;
    return nullptr;
}

constexpr float kGap = 1.6f;  // between letters, in grid units

float TextWidth(const std::string& text, float height, float tracking) {
    // Capitals are six grid units tall, so height / 6 is the size of one unit. Tracking is counted
    // in these units too and grows with the letters.
    float unit = height / 6.0f, width = 0.0f;
    for (char c : text)
        if (const sGlyph* g = FindGlyph(c)) width += (g->width + kGap + tracking) * unit;
    // The loop adds a gap after each letter, and the last one is taken off here. "AB" at height 6
    // without tracking is 2 x 5.6 - 1.6 = 9.6 wide. Empty text needs its own answer, or it would
    // come out negative.
    return text.empty() ? 0.0f : width - (kGap + tracking) * unit;
}

std::vector<Polyline> TextStrokes(const std::string& text, float x, float y, float height, float tracking) {
    float unit = height / 6.0f;
    std::vector<Polyline> lines;
    for (char c : text) {
        const sGlyph* g = FindGlyph(c);
        if (!g) continue;
        for (const Polyline& stroke : g->strokes) {
            Polyline line;
            for (auto [gx, gy] : stroke) line.push_back({x + gx * unit, y + gy * unit});
            lines.push_back(line);
        }
        // This advance must stay the same as the one in TextWidth(), or centred lettering drifts
        // to one side.
        x += (g->width + kGap + tracking) * unit;
    }
    return lines;
}

// Text centred on cx, its cap line at y: a dark outline, then the letters.
void Lettering(cCanvas& canvas, const std::string& text, float cx, float y, float height, float stroke, float tracking,
               uint32_t colour, uint32_t outline) {
    // Half the measured width to the left of cx is where the first letter starts.
    float x = cx - TextWidth(text, height, tracking) / 2.0f;
    auto lines = TextStrokes(text, x, y, height, tracking);
    // The outline uses the same lines with a wider stroke and goes first, since painted later it
    // would cover the letters. A colour of 0 means no outline.
    if (outline) canvas.Strokes(lines, stroke + 3.0f, outline);
    canvas.Strokes(lines, stroke, colour);
}

// ---- Shapes ---------------------------------------------------------------------------------------------

std::vector<Point> Hexagon(float cx, float cy, float r, float rotation = 0.0f) {
    std::vector<Point> points;
    for (int k = 0; k < 6; ++k) {
        // Corners are 60 degrees apart from rotation on. At 0 there are corners at the far left
        // and right and flat edges above and below; at 0.5235988, which is 30 degrees, corners
        // point up and down.
        float a = rotation + float(k) * 3.14159265f / 3.0f;
        points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return points;
}

Polyline Closed(std::vector<Point> points) {
    // Repeating the first point gives the stroke its last edge. The list is a copy, so the
    // caller's points stay open; it must hold at least one point.
    points.push_back(points.front());
    return points;
}

// A four-pointed compass star with a ring.
void CompassRose(cCanvas& canvas, float cx, float cy, float r, uint32_t light, uint32_t dark) {
    // The ring goes down first so that the star's points lie over it.
    canvas.Strokes({Closed(Hexagon(cx, cy, r * 0.62f, 0.0f))}, 2.0f, WithAlpha(dark, 0.9f));
    for (int k = 0; k < 4; ++k) {
        // With y running downwards, minus a quarter turn points up, so the arms come in the order
        // up, right, down, left.
        float a = float(k) * 1.5707963f - 1.5707963f;
        // cb and sb give the direction a quarter turn further on, which sets the arm's width at
        // its foot.
        float ca = std::cos(a), sa = std::sin(a), cb = std::cos(a + 1.5707963f), sb = std::sin(a + 1.5707963f);
        float w = r * 0.16f;
        canvas.Polygon({{cx, cy}, {cx + ca * r, cy + sa * r}, {cx + cb * w, cy + sb * w}}, light);
        // Each arm is two triangles meeting on its middle line, one light and one dark, which
        // makes it look folded.
        canvas.Polygon({{cx, cy}, {cx + ca * r, cy + sa * r}, {cx - cb * w, cy - sb * w}}, dark);
    }
    // The disc covers the spot where all eight triangles meet.
    canvas.Disc(cx, cy, r * 0.07f, light);
}

// ---- Noise for the wallpaper's coastlines ------------------------------------------------------------------

float Hash(int x, int y, int seed) {
    // Negative coordinates become large unsigned numbers and the products wrap, both of which are
    // well defined. The same cell and seed therefore give the same value on each run.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    // Only the low 24 bits are used at the end, so the shifts bring the high bits down into them.
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // A float holds 24 bits exactly, and the result runs from 0 to 1 with both ends included.
    return float(h & 0xFFFFFFu) / float(0xFFFFFF);
}

float ValueNoise(float x, float y, int seed) {
    // Floor is used because a plain cast would round negative positions towards zero and break the
    // cells on that side.
    int ix = int(std::floor(x)), iy = int(std::floor(y));
    float fx = x - float(ix), fy = y - float(iy);
    // The curve is flat at 0 and 1, so no crease shows where cells meet: 0.25 becomes about 0.156
    // while 0.5 stays 0.5.
    auto smooth = [](float t) { return t * t * (3.0f - 2.0f * t); };
    float sx = smooth(fx), sy = smooth(fy);
    // Neighbouring cells ask for the same values at the corners they share, which makes the noise
    // continuous across cells.
    float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed), c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
    // The two upper corners are blended along x, then the two lower ones, and the results are
    // blended along y.
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

float Fbm(float x, float y) {
    float sum = 0.0f, amplitude = 0.5f;
    for (int octave = 0; octave < 5; ++octave) {
        // Each octave has its own seed, 17 to 21. The weights 0.5, 0.25 and so on add up to
        // 0.96875, which is the highest value the sum can reach.
        sum += amplitude * ValueNoise(x, y, 17 + octave);
        // A step slightly over 2 keeps the grids of the octaves from lining up with each other.
        x *= 2.03f;
        y *= 2.03f;
        amplitude *= 0.5f;
    }
    return sum;
}

// ---- The pictures ------------------------------------------------------------------------------------------

// The first logo: the team's mark, a brass hexagon with a compass star and a wave.
cCanvas FirstLogo() {
    cCanvas c(512, 256);
    float cx = 256.0f, cy = 100.0f;
    c.Polygon(Hexagon(cx, cy, 70.0f, 0.5235988f), WithAlpha(kSlateDark, 0.95f));
    c.Strokes({Closed(Hexagon(cx, cy, 70.0f, 0.5235988f))}, 5.0f, kBrass);
    c.Strokes({Closed(Hexagon(cx, cy, 60.0f, 0.5235988f))}, 1.5f, kBrassDark);
    CompassRose(c, cx, cy - 6.0f, 44.0f, kBrassLight, kBrassDark);
    Polyline wave;
    for (int k = 0; k <= 40; ++k) {
        float t = float(k) / 40.0f;
        // 12.566 is two full turns, so the line shows two waves across 92 pixels centred on cx.
        wave.push_back({cx - 46.0f + 92.0f * t, cy + 36.0f + 5.0f * std::sin(t * 12.566f)});
    }
    c.Strokes({wave}, 3.0f, kCream);
    Lettering(c, "THE BRINEVALE TEAM", 256.0f, 192.0f, 22.0f, 3.0f, 0.8f, kCream, 0);
    Lettering(c, "PRESENTS", 256.0f, 226.0f, 12.0f, 2.0f, 1.6f, kBrass, 0);
    return c;
}

// The second logo: the game's name.
cCanvas GameLogo() {
    cCanvas c(512, 256);
    Lettering(c, "BRINEVALE", 256.0f, 80.0f, 48.0f, 7.0f, 0.4f, kBrass, kOutline);
    // The same text at the same place and height with a thin light stroke runs down the middle of
    // the broad one, like light on a ridge. Position, height and tracking must match the call
    // above.
    Lettering(c, "BRINEVALE", 256.0f, 80.0f, 48.0f, 2.5f, 0.4f, kBrassLight, 0);
    c.Fill(86, 150, 340, 2, kBrassDark);
    // The rule is two pixels deep from 150, so 151 is its middle line, and 256 is halfway along
    // it.
    c.Polygon(Hexagon(256.0f, 151.0f, 7.0f, 0.0f), kBrass);
    Lettering(c, "GRAND STRATEGY 1939 - 1945", 256.0f, 170.0f, 17.0f, 2.6f, 0.6f, kCream, 0);
    return c;
}

// An arrow pointer with its tip at (1, 1).
cCanvas Cursor() {
    cCanvas c(32, 32);
    std::vector<Point> arrow = {{1, 1}, {1, 24}, {7, 18.5f}, {11, 27.5f}, {15, 25.5f}, {11, 17}, {18.5f, 17}};
    c.Polygon(arrow, kOutline);
    // This smaller arrow lies inside the first, and the dark border left around it keeps the
    // pointer visible on light ground.
    std::vector<Point> inner = {{2.6f, 4.8f}, {2.6f, 20.4f}, {7.6f, 15.8f}, {11.7f, 25.2f}, {13, 24.6f}, {8.9f, 15.4f}, {14.6f, 15.4f}};
    c.Polygon(inner, kBrassLight);
    c.Strokes({{{3.4f, 6.5f}, {3.4f, 18}}}, 1.0f, WithAlpha(kCream, 0.8f));
    return c;
}

// The console's backing: a dark panel with a brass rim and faint ruled lines.
cCanvas Console() {
    cCanvas c(512, 256);
    // Dividing by 255 makes the first row exactly kSlate and the last exactly kSlateDark.
    for (int y = 0; y < 256; ++y) c.Fill(0, y, 512, 1, Mix(kSlate, kSlateDark, float(y) / 255.0f));
    for (int y = 14; y < 256; y += 18) c.Fill(10, y, 492, 1, WithAlpha(kSlateLight, 0.18f));
    c.Fill(0, 0, 512, 2, kOutline);
    c.Fill(0, 254, 512, 2, kOutline);
    c.Fill(0, 0, 2, 256, kOutline);
    c.Fill(510, 0, 2, 256, kOutline);
    // The trim is bright at the top and left and dark at the bottom and right, as if lit from the
    // upper left. It stands three pixels in on each side: 256 - 3 - 1 gives the 252 below.
    c.Fill(3, 3, 506, 1, kBrass);
    c.Fill(3, 252, 506, 1, kBrassDark);
    c.Fill(3, 3, 1, 250, kBrass);
    c.Fill(508, 3, 1, 250, kBrassDark);
    return c;
}

// The flag of a country without one: 128 x 85 in a 128 x 128 picture.
cCanvas UnknownFlag() {
    cCanvas c(128, 128);
    // Painting stops at row 84; the rows under the flag keep what the new canvas holds.
    for (int y = 0; y < 85; ++y) c.Fill(0, y, 128, 1, Mix(kSlateLight, kSlate, float(y) / 84.0f));
    c.Polygon({{0, 62}, {0, 85}, {30, 85}, {128, 14}, {128, 0}, {98, 0}}, WithAlpha(kSlateDark, 0.55f));
    c.Polygon(Hexagon(64.0f, 42.5f, 27.0f, 0.5235988f), WithAlpha(kSlateDark, 0.9f));
    c.Strokes({Closed(Hexagon(64.0f, 42.5f, 27.0f, 0.5235988f))}, 2.5f, kBrass);
    // Letters 30 high from 27.5 have their middle at 42.5, the centre of the hexagon.
    Lettering(c, "?", 64.0f, 27.5f, 30.0f, 4.0f, 0.0f, kCream, 0);
    c.Fill(0, 0, 128, 1, kOutline);
    c.Fill(0, 84, 128, 1, kOutline);
    c.Fill(0, 0, 1, 85, kOutline);
    c.Fill(127, 0, 1, 85, kOutline);
    return c;
}

// The main menu's backdrop: a chart of seas and coasts under a hex grid, the title above the menu box.
cCanvas Wallpaper() {
    const int w = kWallpaperWidth, h = kWallpaperHeight;
    const float s = kWallpaperScale;
    cCanvas c(w, h);
    constexpr uint32_t kSeaDeep = 0xFF101B27, kSea = 0xFF1A2B3B, kLand = 0xFF39453C, kLandHigh = 0xFF4F5B49;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Dividing by the scale as well ties the coastline to the plan, so another scale would
            // draw the same coasts at another size.
            float n = Fbm(float(x) / (260.0f * s) + 3.1f, float(y) / (260.0f * s) + 7.7f);
            // Land gathers towards the sides so the middle, where the menu sits, stays open sea.
            float side = std::abs(float(x) - w / 2.0f) / (w / 2.0f);
            // The sum lowers the noise by 0.24 in the middle and raises it by 0.10 at the sides.
            // Against the shore at 0.30, land needs noise of 0.54 in the centre but only 0.20 at
            // the edge.
            float height = n + 0.34f * side - 0.24f;
            uint32_t colour;
            if (height < 0.30f) {
                colour = Mix(kSeaDeep, kSea, std::clamp(height / 0.30f, 0.0f, 1.0f));
            } else {
                colour = Mix(kLand, kLandHigh, std::clamp((height - 0.30f) / 0.25f, 0.0f, 1.0f));
                if (height < 0.315f) colour = Mix(colour, kBrassDark, 0.55f);  // the coastline
            }
            c.At(x, y) = colour;
        }
    }
    // The hex grid of the game's map, faint.
    const float size = 36.0f * s, dx = size * 1.5f, dy = size * 1.7320508f;
    std::vector<Polyline> grid;
    // Columns and rows start one before the picture and run past its far side, so cells cut by the
    // border are still drawn.
    for (int col = -1; col * dx < w + size; ++col)
        for (int row = -1; row * dy < h + size; ++row) {
            // Every second column sits half a cell lower so that the hexagons interlock. For
            // column -1 the remainder is -1, which also counts as true, so the pattern holds left
            // of zero.
            float cx = col * dx, cy = row * dy + (col % 2 ? dy / 2.0f : 0.0f);
            grid.push_back(Closed(Hexagon(cx, cy, size)));
        }
    c.Strokes(grid, s, WithAlpha(kSlateLight, 0.22f));
    // Vignette.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float ux = (float(x) - w / 2.0f) / (w / 2.0f), uy = (float(y) - h / 2.0f) / (h / 2.0f);
            float d = std::sqrt(ux * ux * 0.8f + uy * uy);
            // Darkening starts at a distance of 0.55 from the centre. In a corner d is about 1.34,
            // which gives 0.71, just under the limit. It is laid over the chart and the grid but
            // before the title, which keeps its full colour.
            c.Blend(x, y, 0xFF05080B, std::clamp((d - 0.55f) * 0.9f, 0.0f, 0.75f));
        }
    // A band behind the title, then the title.
    for (int y = Art(60, s); y < Art(250, s); ++y) {
        // The band is strongest at plan row 155 and fades to nothing 95 rows above and below, at
        // 60 and 250, the limits of the loop.
        float t = 1.0f - std::abs(float(y) - 155.0f * s) / (95.0f * s);
        c.Fill(0, y, w, 1, WithAlpha(0xFF0B1118, 0.55f * t));
    }
    c.Fill(Art(300, s), Art(228, s), Art(680, s), Art(2, s), WithAlpha(kBrassDark, 0.9f));
    // Places, height and stroke are scaled, but tracking is not, as it is counted in letter units
    // that grow with the height.
    Lettering(c, "BRINEVALE", 640.0f * s, 92.0f * s, 96.0f * s, 12.0f * s, 0.4f, kBrass, kOutline);
    Lettering(c, "BRINEVALE", 640.0f * s, 92.0f * s, 96.0f * s, 4.0f * s, 0.4f, kBrassLight, 0);
    Lettering(c, "GRAND STRATEGY 1939 - 1945", 640.0f * s, 246.0f * s, 18.0f * s, 2.6f * s, 0.7f, kCream, kOutline);
    CompassRose(c, 1150.0f * s, 590.0f * s, 70.0f * s, WithAlpha(kBrassLight, 0.75f), WithAlpha(kBrassDark, 0.75f));
    return c;
}

#include "ui_art/screen_wallpapers.h"
#include "ui_art/prefs_wallpapers.h"

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_ui_art <game folder>\n");
        return 2;
    }
    namespace fs = std::filesystem;
    fs::path gfx = fs::path(argv[1]) / "data" / "gfx";
    std::error_code error;
    // Making Flags makes data and gfx on the way. A failure is not reported here; it shows when
    // the first picture cannot be saved.
    fs::create_directories(gfx / "Flags", error);
    // The whole array is filled before the loop starts, so all the pictures are painted and held
    // in memory before the first is written.
    const std::pair<const char*, cCanvas> pictures[] = {
        {"logof.png", FirstLogo()},    {"logog.png", GameLogo()},         {"cur.png", Cursor()},
        {"console.png", Console()},    {"Flags/unknown.png", UnknownFlag()}, {"wallpaper_main.png", Wallpaper()},
        {"wallpaper_scenario.png", ScenarioWallpaper()}, {"wallpaper_loading.png", LoadingWallpaper()},
        {"wallpaper_scenariosettings.png", SettingsWallpaper()}, {"wallpaper_pause.png", PauseWallpaper()},
        {"wallpaper_preferences.png", PreferencesWallpaper()},
    };
    for (const auto& [name, canvas] : pictures) {
        if (!canvas.Save((gfx / name).string())) {
            std::fprintf(stderr, "make_ui_art: cannot write %s\n", (gfx / name).string().c_str());
            // The first failure ends the run, and pictures saved before it stay on disk.
            return 1;
        }
    }
    return 0;
}
