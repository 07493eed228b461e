// Encodes the game's own short movies (title cards with a sound swell) into a game folder's data/.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/video_encode.h"

#include "kit/poison.h"

namespace fs = std::filesystem;

namespace {

// Builds four title-card videos and writes them as AVI files into the data folder under the path
// given on the command line. For each entry in its card table, main synthesises the whole
// soundtrack first, then hands the encoder a callback that paints one frame at a time into an RGB
// buffer. Each frame is a full repaint of sky and sea with block-letter text blended on top, and
// it depends only on the card, the frame number and the frame count. Picture and sound are both
// sized from the card's seconds, so they end together.
constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr int kFps = 25;
constexpr int kRate = 22050;

// A 5 x 7 block font for the title cards: one string of 7 rows of 5 columns per glyph.
struct sGlyph {
    char c;
    const char* rows;
};
// Holds only some characters: J, Q, X, Z, 2, 6, 7, 8 and lower case have no entry and would come
// out as blanks. The space must stay last, because GlyphRows falls back to the final entry.
const sGlyph kGlyphs[] = {
    {'A', ".###.#...##...#######...##...##...#"}, {'B', "####.#...#####.#...##...##...#####."},
    {'C', ".###.#...##....#....#....#...#.###."}, {'D', "####.#...##...##...##...##...#####."},
    {'E', "######....####.#....#....#....#####"}, {'F', "######....####.#....#....#....#...."},
    {'G', ".###.#...##....#.####...##...#.###."}, {'H', "#...##...#######...##...##...##...#"},
    {'I', ".###...#....#....#....#....#...###."}, {'K', "#...##..#.###..#.#..#..#.#...##...#"},
    {'L', "#....#....#....#....#....#....#####"}, {'M', "#...###.###.#.##...##...##...##...#"},
    {'N', "#...###..##.#.##..###...##...##...#"}, {'O', ".###.#...##...##...##...##...#.###."},
    {'P', "####.#...##...#####.#....#....#...."}, {'R', "####.#...##...#####.#.#..#..#.#...#"},
    {'S', ".#####....#.....###.....#....#####."}, {'T', "#####..#....#....#....#....#....#.."},
    {'U', "#...##...##...##...##...##...#.###."}, {'V', "#...##...##...##...#.#.#..#.#...#.."},
    {'W', "#...##...##...##.#.##.#.##.#.#.#.#."}, {'Y', "#...##...#.#.#...#....#....#....#.."},
    {'0', ".###.#...##..###.#.###..##...#.###."}, {'1', "..#...##....#....#....#....#...###."},
    {'3', "####.....#...#...##.....#....#####."}, {'4', "...#...##..#.#.#..#.#####...#....#."},
    {'5', "######....####.....#....#....#####."}, {'9', ".###.#...##...#.####....#...#..##.."},
    {'-', "...............###................."}, {' ', "..................................."},
};

const char* GlyphRows(char c) {
    for (const sGlyph& g : kGlyphs)
        if (g.c == c) return g.rows;
    return kGlyphs[sizeof(kGlyphs) / sizeof(kGlyphs[0]) - 1].rows;
}

// Channels run from 0 to 1, not 0 to 255; PutPixel does the scaling.
struct sColour {
    double r, g, b;
};

// Blends over what the buffer already holds. With colour and alpha both within 0 to 1 the result
// stays within a byte: red 0.95 at alpha 0.5 over 100 gives 50 + 121.1, stored as 171.
void PutPixel(uint8_t* rgb, int pitch, int x, int y, sColour c, double alpha) {
    // Clipping here lets DrawText run past the picture's edges without writing outside the buffer.
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
    uint8_t* p = rgb + y * pitch + x * 3;
    const double src[3] = {c.r, c.g, c.b};
    for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(std::lround(p[k] * (1.0 - alpha) + src[k] * 255.0 * alpha));
}

// Centred text of block letters, `scale` pixels a block.
void DrawText(uint8_t* rgb, int pitch, const std::string& text, int centreY, int scale, sColour c, double alpha) {
    // Each glyph takes five blocks plus one of gap, and the last gap is dropped. Nine letters at
    // scale 8 give 9 * 48 - 8 = 424 pixels, so x0 is 108. At that scale 13 letters (616) still fit
    // and 14 (664) are cut at both sides.
    int width = static_cast<int>(text.size()) * 6 * scale - scale;
    int x0 = (kWidth - width) / 2;
    int y0 = centreY - 7 * scale / 2;
    for (size_t i = 0; i < text.size(); ++i) {
        const char* rows = GlyphRows(text[i]);
        size_t len = std::strlen(rows);
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col) {
                size_t at = static_cast<size_t>(row * 5 + col);
                // A pattern shorter than 35 characters counts as blank from its end on, so it is
                // never read past.
                if (at >= len || rows[at] != '#') continue;
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx) {
                        int x = x0 + static_cast<int>(i) * 6 * scale + col * scale + dx;
                        int y = y0 + row * scale + dy;
                        // The shadow falls down and to the right, so any letter pixel it lands on
                        // is drawn later and covers it. Reversing the loops' direction would
                        // darken the letters.
                        PutPixel(rgb, pitch, x + scale / 3, y + scale / 3, {0, 0, 0}, alpha * 0.6);  // shadow
                        PutPixel(rgb, pitch, x, y, c, alpha);
                    }
            }
    }
}

struct sCard {
    const char* file;
    std::string title;
    std::string subtitle;
    double seconds;
    // The full colour is reached at the horizon; DrawCard darkens it towards the top.
    sColour sky;
    double toneHz;
};

// A dark sea under a dusk sky with slow swells; the title fades in and out.
void DrawCard(const sCard& card, int frame, int frames, uint8_t* rgb, int pitch) {
    double t = static_cast<double>(frame) / kFps;
    int horizon = kHeight * 3 / 5;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            sColour c;
            if (y < horizon) {
                double k = static_cast<double>(y) / horizon;
                c = {card.sky.r * (0.3 + 0.7 * k), card.sky.g * (0.3 + 0.7 * k), card.sky.b * (0.4 + 0.6 * k)};
            } else {
                // Stays within 0 to 1, and the terms in t make the crests drift from frame to
                // frame.
                double wave = 0.5 + 0.5 * std::sin(x * 0.05 + y * 0.4 - t * 2.0 + std::sin(y * 0.13 + t));
                double depth = static_cast<double>(y - horizon) / (kHeight - horizon);
                c = {0.05 + 0.05 * wave, 0.12 + 0.08 * wave - 0.05 * depth, 0.22 + 0.12 * wave - 0.1 * depth};
            }
            PutPixel(rgb, pitch, x, y, c, 1.0);
        }
    }
    double fadeIn = std::min(1.0, t / 0.8);
    // Counts down to the last frame, hence the - 1. With 75 frames, frame 59 is still at full
    // strength and frame 74 reaches exactly 0. Only the text fades, not the sea and sky.
    double fadeOut = std::min(1.0, (static_cast<double>(frames - 1 - frame) / kFps) / 0.6);
    double alpha = std::clamp(std::min(fadeIn, fadeOut), 0.0, 1.0);
    DrawText(rgb, pitch, card.title, kHeight / 3, 8, {0.95, 0.9, 0.75}, alpha);
    if (!card.subtitle.empty()) DrawText(rgb, pitch, card.subtitle, kHeight / 3 + 70, 3, {0.85, 0.85, 0.85}, alpha);
}

// A slow chord swell under the card.
std::vector<int16_t> Swell(const sCard& card) {
    size_t n = static_cast<size_t>(card.seconds * kRate);
    std::vector<int16_t> out(n);
    // Root, major third, fifth and octave: 110 Hz also sounds 137.5, 165 and 220 Hz.
    const double ratios[] = {1.0, 1.25, 1.5, 2.0};
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        // Rises over the first second and falls over the last 0.8, so the sound starts from
        // silence and ends close to it, without a click.
        double env = std::min(1.0, t / 1.0) * std::min(1.0, (card.seconds - t) / 0.8);
        double v = 0.0;
        for (double r : ratios) v += std::sin(2.0 * 3.14159265358979 * card.toneHz * r * t) / 4.0;
        // The four sines are each divided by 4, so v stays within -1 to 1 and the halved peak,
        // about 16384, fits 16 bits.
        out[i] = static_cast<int16_t>(std::lround(v * env * 0.5 * 32767.0));
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_movies <game folder>\n");
        return 2;
    }
    fs::path data = fs::path(argv[1]) / "data";
    std::error_code ec;
    fs::create_directories(data, ec);
    const sCard cards[] = {
        {"intro.avi", "BRINEVALE", "", 3.0, {0.55, 0.35, 0.3}, 110.0},
        {"intro2.avi", "EUROPE 1939", "THE STORM GATHERS", 3.0, {0.45, 0.3, 0.35}, 98.0},
        {"intro3.avi", "TAKE COMMAND", "LAND - SEA - AIR", 3.0, {0.35, 0.35, 0.45}, 130.8},
        {"credits.avi", "BRINEVALE", "MADE BY THE BRINEVALE TEAM", 5.0, {0.3, 0.3, 0.4}, 87.3},
    };
    bool ok = true;
    for (const sCard& card : cards) {
        sMovieDescription movie;
        movie.width = kWidth;
        movie.height = kHeight;
        movie.framesPerSecond = kFps;
        movie.frameCount = static_cast<int>(card.seconds * kFps);
        movie.sound = Swell(card);
        movie.soundRate = kRate;
        std::string why;
        fs::path path = data / card.file;
        int frames = movie.frameCount;
        if (!EncodeAviMovie(path.string(), movie,
                            [&](int frame, uint8_t* rgb, int pitch) { DrawCard(card, frame, frames, rgb, pitch); },
                            &why)) {
            std::fprintf(stderr, "make_movies: %s: %s\n", path.string().c_str(), why.c_str());
            // A failed card does not stop the others; it only turns the exit code into 1.
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
