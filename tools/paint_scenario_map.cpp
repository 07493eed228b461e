// Paints a scenario's list picture (image.png, political) and minimap picture (minimap.png, terrain) from its map.brv.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "kit/paths.h"
#include "kit/text_codec.h"
#include "map/hex_map.h"
#include "platform/png_io.h"

#include "kit/poison.h"

namespace {

// Hexes are drawn a row high and 0.866 rows apart in columns; even columns half a row lower.
constexpr double kColumnStep = 0.866;
// Distance from a hex's centre to its left or right corner when the hex is one row high: 0.5 /
// 0.866 = 0.577. Column 0 has its centre at x = 0.577, so its left corner touches x = 0.
constexpr double kHalfWidth = 0.577;

uint32_t Rgb(int r, int g, int b) {
    return 0xFF000000u | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
}

// The share is the weight of b: 0 gives a, 1 gives b. Channels are rounded to nearest, so 100 and
// 200 mixed at 0.55 give 45 + 110 = 155. The alpha of both inputs is dropped and the result is
// opaque.
uint32_t Mix(uint32_t a, uint32_t b, double share) {
    auto channel = [&](int shift) {
        const double x = ((a >> shift) & 0xFF) * (1 - share) + ((b >> shift) & 0xFF) * share;
        return static_cast<uint32_t>(std::clamp(static_cast<int>(x + 0.5), 0, 255)) << shift;
    };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

uint32_t TerrainColour(int terrain) {
    switch (terrain) {
        case TERRAIN_WATER: return Rgb(44, 86, 150);
        case TERRAIN_PLAIN: return Rgb(176, 196, 122);
        case TERRAIN_FOREST: return Rgb(72, 122, 62);
        case TERRAIN_ROUGH: return Rgb(170, 152, 108);
        case TERRAIN_SWAMP: return Rgb(104, 140, 122);
        case TERRAIN_HILL: return Rgb(150, 150, 88);
        case TERRAIN_MOUNTAIN: return Rgb(128, 106, 86);
        case TERRAIN_DESERT: return Rgb(226, 206, 146);
        default: return Rgb(255, 0, 255);
    }
}

// The hex under a point of the drawn grid (units of one row); nullptr off the map.
const sHex* HexAt(const cMap& map, double x, double y) {
    // The column whose centre is nearest to x: x = 2.0 gives (2.0 - 0.577) / 0.866 + 0.5 = 2.14,
    // so column 2. The slanted sides of a hex reach into the strip of the next column, which is
    // why the columns on both sides are tried too.
    const int guess = static_cast<int>(std::floor((x - kHalfWidth) / kColumnStep + 0.5));
    const sHex* best = nullptr;
    double bestDistance = 1e9;
    for (int column = guess - 1; column <= guess + 1; ++column) {
        const double centreX = column * kColumnStep + kHalfWidth;
        const double offset = IsEvenColumn(column) ? 1.0 : 0.5;
        // Row centres lie at r + offset, so this rounds to the nearest one. With offset 0.5 and y
        // = 3.2 it gives row 3, whose centre is at 3.5.
        const int row = static_cast<int>(std::floor(y - offset + 0.5));
        for (int r = row - 1; r <= row + 1; ++r) {
            if (!map.IsInside(column, r)) continue;
            const double dx = x - centreX, dy = y - (r + offset);
            const double distance = dx * dx + dy * dy;
            // In a grid of regular hexes the nearest centre belongs to the hex that holds the
            // point, so no edge needs testing. On a tie the candidate tried first stays. If none
            // of the nine candidates is inside the map, the result is nullptr.
            if (distance < bestDistance) {
                bestDistance = distance;
                best = &map.GetHex(column, r);
            }
        }
    }
    return best;
}

// "<id> <RRGGBB> <name>" lines; '#' comments.
std::map<int, uint32_t> ReadColours(const std::string& path) {
    std::map<int, uint32_t> colours;
    std::string bytes;
    // A file that cannot be read gives an empty table, the same as one without a usable line; main
    // stops on either.
    if (!ReadFileBytes(path, bytes)) return colours;
    for (std::string_view line : SplitLines(std::string_view(bytes))) {
        if (line.empty() || line[0] == '#') continue;
        int id = 0;
        unsigned value = 0;
        if (std::sscanf(std::string(line).c_str(), "%d %x", &id, &value) == 2) colours[id] = 0xFF000000u | value;
    }
    return colours;
}

// Paints the map into a picture: a grid point (gx, gy) lands on pixel (left + gx * scale, top + gy * scale).
sArgbImage PaintView(const cMap& map, int width, int height, const std::map<int, uint32_t>* political, double left,
                     double top, double scale) {
    sArgbImage image{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, TerrainColour(0))};
    // The hex under each pixel is found in a pass of its own, because the border test below looks
    // one pixel to the right and one row down, at pixels the painting loop has not reached yet.
    std::vector<const sHex*> under(image.pixels.size(), nullptr);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            under[static_cast<size_t>(y) * width + x] = HexAt(map, (x + 0.5 - left) / scale, (y + 0.5 - top) / scale);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t k = static_cast<size_t>(y) * width + x;
            const sHex* hex = under[k];
            if (!hex) continue;
            uint32_t colour = TerrainColour(hex->terrain);
            // Water keeps its terrain colour in the political picture as well, and so does land
            // whose holder has no entry in the colour table.
            if (political && !hex->IsWater()) {
                auto found = political->find(hex->controller);
                if (found != political->end()) colour = Mix(colour, found->second, 0.55);
            }
            // Coasts and borders: a change of hex to the right or below that crosses land and water or two holders.
            const sHex* right = x + 1 < width ? under[k + 1] : nullptr;
            const sHex* below = y + 1 < height ? under[k + width] : nullptr;
            // Looking only right and down draws a line one pixel thick, on the left or upper side
            // of a change. A pixel with a change on both sides is darkened twice: two coasts leave
            // 0.4 * 0.4 = 0.16 of its first colour.
            for (const sHex* other : {right, below}) {
                if (!other || other == hex) continue;
                if (other->IsWater() != hex->IsWater()) colour = Mix(colour, Rgb(20, 40, 70), 0.6);
                else if (political && !hex->IsWater() && other->controller != hex->controller)
                    colour = Mix(colour, Rgb(30, 30, 30), 0.7);
            }
            image.pixels[k] = colour;
        }
    return image;
}

// Paints the map into a picture of the given size, kept in proportion and centred on sea.
sArgbImage Paint(const cMap& map, int width, int height, const std::map<int, uint32_t>* political) {
    const double mapWidth = (map.GetWidth() - 1) * kColumnStep + 2 * kHalfWidth;
    const double mapHeight = map.GetHeight() + 0.5;
    // The smaller ratio makes both directions fit. A map of 100 columns and 80 rows measures 86.9
    // by 80.5, so in 512 by 512 the width decides: 512 / 86.9 = 5.89 pixels a row, which leaves
    // margins of about 19 pixels above and below.
    const double scale = std::min(width / mapWidth, height / mapHeight);
    return PaintView(map, width, height, political, (width - mapWidth * scale) / 2, (height - mapHeight * scale) / 2,
                     scale);
}

// The hex of every city of cities.csv by name.
std::map<std::string, std::pair<int, int>> ReadCities(const std::string& path) {
    std::map<std::string, std::pair<int, int>> cities;
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) return cities;
    for (std::string_view line : SplitLines(std::string_view(bytes))) {
        if (line.empty() || line[0] == '#') continue;
        const size_t a = line.find(';');
        // A missing separator is passed on as npos; searching from npos + 1 would wrap round to 0
        // and find the first ';' again. Lines with fewer than three separators are skipped.
        const size_t b = a == std::string_view::npos ? a : line.find(';', a + 1);
        const size_t c = b == std::string_view::npos ? b : line.find(';', b + 1);
        if (c == std::string_view::npos) continue;
        cities[std::string(line.substr(0, a))] = {std::atoi(std::string(line.substr(a + 1, b - a - 1)).c_str()),
                                                  std::atoi(std::string(line.substr(b + 1, c - b - 1)).c_str())};
    }
    return cities;
}

// One 512 x 512 picture a line of the list: the political map around the city, the city ringed. A line whose
// file name is not a plain name, or whose city is unknown, paints nothing and is told.
int PaintEventPictures(const cMap& map, const std::map<int, uint32_t>& colours, const std::string& citiesCsv,
                       const std::string& list, const std::string& folder) {
    const auto cities = ReadCities(citiesCsv);
    std::string bytes;
    if (!ReadFileBytes(list, bytes)) {
        std::fprintf(stderr, "%s: cannot be read\n", list.c_str());
        return 1;
    }
    int failures = 0;
    for (std::string_view line : SplitLines(std::string_view(bytes))) {
        if (line.empty() || line[0] == '#') continue;
        char file[256] = {}, city[128] = {};
        int radius = 0;
        // The field widths leave room for the closing zero in both arrays. Since %s ends at a
        // blank, file and city are single words here, and a city whose name holds a blank cannot
        // be given.
        if (std::sscanf(std::string(line).c_str(), "%255s %127s %d", file, city, &radius) != 3 || radius < 2) {
            std::fprintf(stderr, "WARNING: %s: a line that is not \"<file> <city> <hexes>\": %s\n", list.c_str(),
                         std::string(line).c_str());
            ++failures;
            continue;
        }
        if (!IsSafeComponent(DecodeUtf8(file))) {
            std::fprintf(stderr, "WARNING: %s: %s is not a plain file name; no picture\n", list.c_str(), file);
            ++failures;
            continue;
        }
        const auto found = cities.find(city);
        if (found == cities.end() || !map.IsInside(found->second.first, found->second.second)) {
            std::fprintf(stderr, "WARNING: %s: no city %s on the map; no picture\n", list.c_str(), city);
            ++failures;
            continue;
        }
        constexpr int kSize = 512;
        const auto [column, row] = found->second;
        const double centreX = column * kColumnStep + kHalfWidth;
        const double centreY = row + (IsEvenColumn(column) ? 1.0 : 0.5);
        // The radius is counted in rows from the centre to the picture's edge, so 2 * radius rows
        // fill 512 pixels: a radius of 8 gives 32 pixels a row. The offsets passed to PaintView
        // then put the city's centre on the middle of the picture.
        const double scale = kSize / (2.0 * radius);
        sArgbImage image = PaintView(map, kSize, kSize, &colours, kSize / 2.0 - centreX * scale,
                                     kSize / 2.0 - centreY * scale, scale);
        // The place concerned: a dark ring round its hex, and a frame round the picture.
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // Distance from the picture's centre in rows. The corners of the city's hex lie
                // 0.577 away, so a ring from 0.75 to 0.95 runs round the hex without covering it.
                const double d = std::hypot(x + 0.5 - kSize / 2.0, y + 0.5 - kSize / 2.0) / scale;
                uint32_t& pixel = image.pixels[static_cast<size_t>(y) * kSize + x];
                if (d > 0.75 && d < 0.95) pixel = Mix(pixel, Rgb(150, 20, 20), 0.85);
                if (x < 4 || y < 4 || x >= kSize - 4 || y >= kSize - 4) pixel = Rgb(40, 34, 28);
            }
        // A picture that cannot be written ends the run at once, while a bad line is counted and
        // the lines after it are still painted. Both end in code 1.
        if (!SavePngFile(folder + "/" + file, image)) {
            std::fprintf(stderr, "paint_scenario_map: cannot write %s/%s\n", folder.c_str(), file);
            return 1;
        }
    }
    return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::string(argv[1]) == "--events") {
        cMap map;
        map.LoadFromFile(DecodeUtf8(argv[2]) + L"/%s");
        const std::map<int, uint32_t> colours = ReadColours(argv[3]);
        if (colours.empty()) {
            std::fprintf(stderr, "%s: no country colours\n", argv[3]);
            return 1;
        }
        return PaintEventPictures(map, colours, std::string(argv[2]) + "/cities.csv", argv[4], argv[5]);
    }
    if (argc != 5) {
        std::fputs("usage: paint_scenario_map <scenario folder with map.brv> <colours.txt> <image.png> <minimap.png>\n"
                   "       paint_scenario_map --events <scenario folder> <colours.txt> <event_pictures.txt> <folder>\n",
                   stderr);
        return 2;
    }
    cMap map;
    map.LoadFromFile(DecodeUtf8(argv[1]) + L"/%s");
    const std::map<int, uint32_t> colours = ReadColours(argv[2]);
    if (colours.empty()) {
        std::fprintf(stderr, "%s: no country colours\n", argv[2]);
        return 1;
    }
    // The list picture is square; the minimap two pixels a hex across, terrain only (the game tints it by holder).
    const sArgbImage image = Paint(map, 512, 512, &colours);
    // The size follows the map's own proportions at 2.5 pixels a row, so Paint leaves next to no
    // margin: 100 columns by 80 rows give 86.9 * 2.5 = 217 by 80.5 * 2.5 = 201 pixels.
    const int miniWidth = static_cast<int>(std::lround(((map.GetWidth() - 1) * kColumnStep + 2 * kHalfWidth) * 2.5));
    const int miniHeight = static_cast<int>(std::lround((map.GetHeight() + 0.5) * 2.5));
    const sArgbImage minimap = Paint(map, miniWidth, miniHeight, nullptr);
    if (!SavePngFile(argv[3], image) || !SavePngFile(argv[4], minimap)) {
        std::fprintf(stderr, "paint_scenario_map: cannot write the pictures\n");
        return 1;
    }
    return 0;
}
