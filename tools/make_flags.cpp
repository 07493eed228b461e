// Paints a 128 x 85 flag for every country of a scenario, in the country's map colour: make_flags
// <country_colours.txt> <Flags folder>. Each design is our own, picked from the country's name.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/png_io.h"

#include "kit/poison.h"

namespace {

// Reads a list of countries and writes one PNG per usable line, named after the country. main
// parses the id, hex colour and name, and Flag paints the image: the colour gives the palette,
// while a hash of the name picks the design and the emblem. The same name and colour therefore
// give the same picture in every run, and renaming a country can change its design.
constexpr int kWidth = 128, kHeight = 85;

// Multiplies each channel, clamps it to 0-255 and cuts the fraction: 250 at 0.35 gives 87. Alpha
// is forced to opaque.
uint32_t Scale(uint32_t c, double f) {
    auto ch = [&](int shift) {
        return static_cast<uint32_t>(std::clamp(((c >> shift) & 0xFF) * f, 0.0, 255.0)) << shift;
    };
    return 0xFF000000u | ch(16) | ch(8) | ch(0);
}
// Moves each channel three fifths of the way to 255, so it can't overflow: 100 becomes 100 + 155 *
// 3 / 5 = 193.
uint32_t Lighter(uint32_t c) {
    auto ch = [&](int shift) {
        const uint32_t v = (c >> shift) & 0xFF;
        return (v + (255 - v) * 3 / 5) << shift;
    };
    return 0xFF000000u | ch(16) | ch(8) | ch(0);
}
double Luma(uint32_t c) { return 0.3 * ((c >> 16) & 0xFF) + 0.59 * ((c >> 8) & 0xFF) + 0.11 * (c & 0xFF); }

// FNV-1a over the name's bytes; unlike std::hash, its result doesn't depend on the standard
// library.
uint32_t NameHash(const std::string& name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h;
}

sArgbImage Flag(uint32_t colour, const std::string& name) {
    sArgbImage im{kWidth, kHeight, std::vector<uint32_t>(static_cast<size_t>(kWidth) * kHeight, 0)};
    const uint32_t h = NameHash(name);
    const uint32_t main = 0xFF000000u | colour;
    // A bright main colour gets dark partners, other colours get light ones. Pure yellow has a
    // luma of about 227, so its contrast is yellow scaled down to 0.35.
    const uint32_t contrast = Luma(main) > 150 ? Scale(main, 0.35) : 0xFFF4F1E8;
    const uint32_t third = Luma(main) > 150 ? 0xFF20304A : Lighter(main);
    auto put = [&](int x, int y, uint32_t c) { im.pixels[static_cast<size_t>(y) * kWidth + x] = c; };
    const int design = static_cast<int>(h % 6);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            uint32_t c = main;
            switch (design) {
            case 0: c = x < kWidth / 3 ? main : x < 2 * kWidth / 3 ? contrast : third; break;          // vertical tricolour
            case 1: c = y < kHeight / 3 ? contrast : y < 2 * kHeight / 3 ? main : third; break;        // horizontal tricolour
            case 2: c = (std::abs(x - 44) < 8 || std::abs(y - 42) < 8) ? contrast : main; break;     // cross
            case 3: c = y < kHeight / 2 ? main : contrast; if (x < 48 && y < 44) c = third; break;  // canton
            // Main fills the part below the line from the top left to the bottom right. At x = 64
            // the first term is 42, so y = 43 is the first main row.
            case 4: c = (x * kHeight / kWidth + (kHeight - y)) < kHeight ? main : contrast; break;    // diagonal
            // Five bands of 17 rows fill the 85; the second and fourth take the contrast colour.
            default: c = ((y / 17) % 2) ? contrast : main; break;                                     // stripes
            }
            put(x, y, c);
        }
    // An emblem for some: a disc in the corner or middle.
    if ((h >> 8) % 3 == 0) {
        // In the canton design the disc sits at the centre of the 48 x 44 canton.
        const double cx = design == 3 ? 24 : 64, cy = design == 3 ? 22 : 42, r = design == 3 ? 12 : 16;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) < r) put(x, y, design == 3 ? contrast : third);
    }
    // A thin dark edge so that pale flags stand out on the map.
    for (int x = 0; x < kWidth; ++x) put(x, 0, 0xFF303030), put(x, kHeight - 1, 0xFF303030);
    // The edge is painted last, or the design and emblem would cover it.
    for (int y = 0; y < kHeight; ++y) put(0, y, 0xFF303030), put(kWidth - 1, y, 0xFF303030);
    return im;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_flags <country_colours.txt> <Flags folder>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "make_flags: cannot read %s\n", argv[1]);
        return 1;
    }
    std::filesystem::create_directories(argv[2]);
    std::string line;
    int written = 0;
    while (std::getline(in, line)) {
        // The file is opened in binary, so a Windows line end leaves a carriage return that would
        // end up in the name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        int id = 0;
        std::string hex, name;
        if (!(fields >> id >> hex)) continue;
        // Takes the rest of the line, so names may contain spaces.
        std::getline(fields >> std::ws, name);
        // The name becomes a file name, so one with a path separator is skipped.
        if (name.empty() || name.find_first_of("/\\") != std::string::npos) continue;
        // The mask drops an alpha byte: FF8E3B3B becomes 8E3B3B.
        const uint32_t colour = static_cast<uint32_t>(std::stoul(hex, nullptr, 16)) & 0xFFFFFFu;
        if (!SavePngFile((std::filesystem::path(argv[2]) / (name + ".png")).string(), Flag(colour, name))) {
            std::fprintf(stderr, "make_flags: cannot write the flag of %s\n", name.c_str());
            return 1;
        }
        ++written;
    }
    std::printf("%d flags\n", written);
    return 0;
}
