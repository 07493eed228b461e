// Draws the default skins into a game folder: the "Normal" map skin and the "Counters" units skin, with
// their appearance tables.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/png_io.h"

#include "kit/poison.h"

namespace fs = std::filesystem;

namespace {

struct sImage {
    int width, height;
    std::vector<uint32_t> argb;
    sImage(int w, int h) : width(w), height(h), argb(static_cast<size_t>(w) * h, 0) {}

    void Blend(int x, int y, uint32_t c) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        uint32_t& d = argb[static_cast<size_t>(y) * width + x];
        double a = ((c >> 24) & 0xFF) / 255.0;
        double da = ((d >> 24) & 0xFF) / 255.0;
        double oa = a + da * (1.0 - a);
        uint32_t out = static_cast<uint32_t>(std::lround(oa * 255.0)) << 24;
        for (int shift : {16, 8, 0}) {
            double s = ((c >> shift) & 0xFF);
            double t = ((d >> shift) & 0xFF);
            double v = oa > 0 ? (s * a + t * da * (1.0 - a)) / oa : 0.0;
            out |= static_cast<uint32_t>(std::lround(v)) << shift;
        }
        d = out;
    }
    void Fill(int x0, int y0, int w, int h, uint32_t c) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) Blend(x, y, c);
    }
    void Frame(int x0, int y0, int w, int h, int t, uint32_t c) {
        Fill(x0, y0, w, t, c);
        Fill(x0, y0 + h - t, w, t, c);
        Fill(x0, y0, t, h, c);
        Fill(x0 + w - t, y0, t, h, c);
    }
    void Disc(double cx, double cy, double rx, double ry, uint32_t c) {
        for (int y = static_cast<int>(cy - ry) - 1; y <= static_cast<int>(cy + ry) + 1; ++y)
            for (int x = static_cast<int>(cx - rx) - 1; x <= static_cast<int>(cx + rx) + 1; ++x) {
                double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
                if (dx * dx + dy * dy <= 1.0) Blend(x, y, c);
            }
    }
    void Ring(double cx, double cy, double rx, double ry, double t, uint32_t c) {
        for (int y = static_cast<int>(cy - ry) - 1; y <= static_cast<int>(cy + ry) + 1; ++y)
            for (int x = static_cast<int>(cx - rx) - 1; x <= static_cast<int>(cx + rx) + 1; ++x) {
                double dx = (x + 0.5 - cx), dy = (y + 0.5 - cy);
                double outer = (dx * dx) / (rx * rx) + (dy * dy) / (ry * ry);
                double inner = (dx * dx) / ((rx - t) * (rx - t)) + (dy * dy) / ((ry - t) * (ry - t));
                if (outer <= 1.0 && inner >= 1.0) Blend(x, y, c);
            }
    }
    void Line(double x0, double y0, double x1, double y1, double t, uint32_t c) {
        int steps = static_cast<int>(std::hypot(x1 - x0, y1 - y0)) + 1;
        for (int i = 0; i <= steps; ++i) {
            double k = static_cast<double>(i) / steps;
            Disc(x0 + (x1 - x0) * k, y0 + (y1 - y0) * k, t / 2, t / 2, c);
        }
    }
    // A flat-topped hex filling a 166-pixel cell at (x0, y0).
    void Hex(int x0, int y0, uint32_t c, uint32_t edge) {
        for (int y = 0; y < 166; ++y)
            for (int x = 0; x < 166; ++x) {
                double dy = std::abs(y + 0.5 - 83.0);
                double dx = std::abs(x + 0.5 - 83.0);
                if (dy > 72.0 || dx > 83.0 - dy * (41.5 / 72.0)) continue;
                bool border = dy > 70.0 || dx > 81.0 - dy * (41.5 / 72.0);
                Blend(x0 + x, y0 + y, border ? edge : c);
            }
    }
};

bool WritePng(const fs::path& path, const sImage& image) {
    return SavePngFile(path.string(), sArgbImage{image.width, image.height, image.argb});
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

// ---- map skin

const uint32_t kTerrain[8] = {0xFF2A5C8C, 0xFF9DBE6A, 0xFF3F7A3A, 0xFF9A8B62,
                              0xFF5E7D64, 0xFFA99A5A, 0xFF8C8580, 0xFFD9C48A};

bool MapSkin(const fs::path& folder) {
    bool ok = true;
    // Terrain: one 166-pixel hex per terrain on the 167-pixel pitch, a lighter variant in the second row.
    sImage terrain(2048, 512);
    for (int t = 0; t < 8; ++t) {
        terrain.Hex(t * 167, 0, kTerrain[t], 0x60000000);
        uint32_t light = (kTerrain[t] & 0xFF000000) | (((kTerrain[t] & 0x00FEFEFE) >> 1) + 0x00404040);
        terrain.Hex(t * 167, 167, light, 0x60000000);
    }
    ok &= WritePng(folder / "terrain.png", terrain);

    // Others: city symbols by size, port anchor, capital star, the sea-zone sign, the fortification ring.
    sImage others(2048, 512);
    for (int s = 0; s < 4; ++s) {
        int x = s * 167;
        int side = 30 + s * 14;
        others.Fill(x + 83 - side / 2, 83 - side / 2, side, side, 0xFF3A3A3A);
        others.Fill(x + 83 - side / 2 + 4, 83 - side / 2 + 4, side - 8, side - 8, 0xFFE8E0C8);
    }
    others.Ring(4 * 167 + 83, 83, 30, 30, 5, 0xFF202840);
    others.Line(4 * 167 + 83, 55, 4 * 167 + 83, 110, 5, 0xFF202840);
    others.Line(4 * 167 + 63, 70, 4 * 167 + 103, 70, 5, 0xFF202840);
    for (int k = 0; k < 5; ++k) {
        double a = -3.14159265 / 2 + k * 2 * 3.14159265 / 5;
        others.Line(5 * 167 + 83, 83, 5 * 167 + 83 + 30 * std::cos(a), 83 + 30 * std::sin(a), 8, 0xFFE0B020);
    }
    others.Ring(1 + 83, 167 + 83, 40, 40, 4, 0xC0FFFFFF);  // sea-zone sign
    others.Ring(167 + 83, 167 + 83, 60, 60, 6, 0xFF604830);
    ok &= WritePng(folder / "others.png", others);

    // Decorations: trees and hills.
    sImage eyecandies(1024, 512);
    for (int i = 0; i < 3; ++i) {
        eyecandies.Disc(i * 167 + 83, 70, 26, 34, 0xFF2E5E2A);
        eyecandies.Fill(i * 167 + 79, 100, 8, 24, 0xFF5A4028);
    }
    for (int i = 0; i < 3; ++i) eyecandies.Disc(i * 167 + 83, 167 + 110, 70, 40, 0xFF8A7A50);
    ok &= WritePng(folder / "eyecandies.png", eyecandies);

    std::string depths = "# sprite depth of each map layer (0 front .. 39 back)\r\n";
    for (int i = 0; i < 18; ++i) depths += std::to_string(36 - 2 * i) + "\r\n";
    ok &= WriteText(folder / "sprites_depth.csv", depths);

    // The cities appearance: four records from near to far; far zooms drop the labels and the small marks.
    std::string a;
    a += "; cities appearance: threshold, six pictures (source x;y;w;h on others.png, destination x;y;w;h),\r\n";
    a += "; three labels (box and font), two rectangles (left;top;right;bottom)\r\n";
    // The action-points line also opens the first record.
    a += "#AP;8;8;40;24;" + std::string(kFace) + ";14;70;255;255;255;0;0;0\r\n";
    const int thresholds[4] = {1000, 80, 55, 30};
    for (int r = 0; r < 4; ++r) {
        bool labels = r < 3;
        a += Row({thresholds[r]});
        a += Row({0, 0, 166, 166}) + Row({0, 0, 166, 166});              // city symbol
        a += Row({4 * 167, 0, 166, 166}) + Row({40, 40, 86, 86});        // port anchor
        a += Row({5 * 167, 0, 166, 166}) + Row({110, 10, 48, 48});       // capital star
        a += Row({167, 167, 166, 166}) + Row({0, 0, r < 2 ? 166 : 0, r < 2 ? 166 : 0});  // fortification
        a += Row({0, 0, 0, 0}) + Row({0, 0, 0, 0});
        a += Row({0, 0, 0, 0}) + Row({0, 0, 0, 0});
        a += labels ? FontRow(-20, 128, 206, 26, 18, 70, 255, 255, 235) : Row({0, 0, 0, 0});  // name
        a += labels ? FontRow(100, 132, 60, 22, 14, 50, 220, 220, 255) : Row({0, 0, 0, 0});  // port size
        a += Row({0, 0, 0, 0});
        a += Row({12, 12, 38, 25});  // flag
        a += Row({0, 0, 0, 0});
        a += "#\r\n";
    }
    ok &= WriteText(folder / "appearance.csv", a);
    return ok;
}

// ---- units skin

const int kInfoMarkers = 9;  // seen, level, size, action points, supply, reinforcement, frozen, commander, attack

bool UnitsSkin(const fs::path& folder) {
    bool ok = true;
    // The unit sheet: symbols in 128 x 100 cells, small types from row 0 and large from 500, one row per level;
    // the counter background at (640, 500)-(768, 600); the artificial harbour at (512, 600).
    sImage units(1024, 1024);
    for (int large = 0; large < 2; ++large)
        for (int level = 0; level < 5; ++level)
            for (int kind = 0; kind < 4; ++kind) {
                int x = kind * 128, y = large * 500 + level * 100;
                int bx = x + 34, by = y + 30, bw = 60, bh = 40;
                units.Frame(bx, by, bw, bh, 3, 0xFF101010);
                if (kind == 0 || kind == 1 || kind == 3) {
                    units.Line(bx, by, bx + bw, by + bh, 3, 0xFF101010);
                    units.Line(bx, by + bh, bx + bw, by, 3, 0xFF101010);
                }
                if (kind == 1 || kind == 2) units.Ring(bx + bw / 2.0, by + bh / 2.0, 22, 12, 3, 0xFF101010);
                if (kind == 3) units.Ring(bx + bw / 2.0, by + 8, 14, 8, 2, 0xFF101010);
                for (int d = 0; d <= level; ++d) units.Disc(bx + 6 + d * 12, by - 9, 3.5, 3.5, 0xFF101010);
                if (large) units.Fill(bx - 8, by + 4, 4, bh - 8, 0xFF101010);
            }
    units.Fill(640, 500, 128, 100, 0xFFFFFFFF);
    units.Frame(640, 500, 128, 100, 3, 0xFF404040);
    units.Fill(512, 600, 128, 100, 0x00000000);
    units.Frame(540, 630, 72, 40, 4, 0xFF303030);
    units.Line(546, 650, 606, 650, 4, 0xFF303030);
    ok &= WritePng(folder / "units.png", units);

    // The information sheet: 24-pixel markers, one column each, stacked images downwards.
    sImage info(512, 256);
    const uint32_t colour[kInfoMarkers] = {0xFF30A0FF, 0xFFE0C040, 0xFF404040, 0xFF40C040, 0xFFE04040,
                                           0xFF40E0E0, 0xFFB0D8FF, 0xFFE0A000, 0xFFFF3030};
    for (int m = 0; m < kInfoMarkers; ++m)
        for (int k = 0; k < 6; ++k) {
            int x = m * 32, y = k * 24;
            if (k % 2 == 1 && m != 1 && m != 2)
                info.Ring(x + 12, y + 12, 9, 9, 3, colour[m]);  // the second image of a blinking pair
            else
                info.Disc(x + 12, y + 12, 9, 9, colour[m]);
            if (m == 1 || m == 2)
                for (int d = 0; d <= k; ++d) info.Fill(x + 3 + d * 3, y + 19, 2, 3, 0xFF000000);
        }
    ok &= WritePng(folder / "info.png", info);

    // The land table: three entries (near, middle, far).
    auto picture = [](int marker, int dx, int dy, int size) {
        return Row({marker * 32, 0, 24, 24}) + Row({dx, dy, size, size});
    };
    auto entries = [&](const char* kind, int pictures, bool naval) {
        std::string t;
        const int thresholds[3] = {1000, 60, 35};
        const char* names[3] = {"near", "middle", "far"};
        for (int e = 0; e < 3; ++e) {
            bool detail = e < 2;
            t += std::string(kind) + " " + names[e] + "\r\n";
            t += Row({thresholds[e]});
            for (int p = 0; p < pictures; ++p) {
                bool shown = detail || p == 0;
                t += shown ? picture(p, 24 + (p % 5) * 22, 38 + (p / 5) * 64, 18) : Row({0, 0, 0, 0}) + Row({0, 0, 0, 0});
            }
            if (naval) t += Row({0, 0, 0, 0});
            t += FontRow(20, 110, 128, 20, 14, 50, 255, 255, 255);
            t += detail ? FontRow(26, 108, 30, 18, 14, 70, 255, 255, 160) : Row({0, 0, 0, 0});
            if (!naval) t += FontRow(110, 108, 34, 18, 16, 70, 255, 255, 255);
            t += Row({28, 40, 32, 21});   // flag
            t += Row({20, 33, 128, 100});  // counter
        }
        return t;
    };
    ok &= WriteText(folder / "land_units.csv", "# land counters: 25 lines an entry\r\n" + entries("land", 9, false));
    ok &= WriteText(folder / "air_units.csv", "# air counters: 21 lines an entry\r\n" + entries("air", 7, false));
    ok &= WriteText(folder / "naval_units.csv",
                    "# naval counters: 15 lines an entry\r\n1.03;Game version\r\n" + entries("naval", 4, true));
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
