// Small shared helpers: the random generator, hex distance, square fitting, file test.
#pragma once

#include <cstdint>
#include <string_view>

// The per-thread random generator: state = state * 214013 + 2531011, draws of 15 bits.
void SeedRandom(uint32_t seed);
uint32_t RandomState();
int RandomDraw();  // 0..32767

// A float in [0, 1]: one draw / 32767.
float RandomUnit();
// Every integer between a and b (either order) with equal chance, one draw per call.
int RandomRange(int a, int b);
// The sum of n RandomRange(a, b); 0 for n <= 0.
int RandomSum(int n, int a, int b);

// Hex steps between (x1, y1) and (x2, y2): x the column, y the row, even columns half a hex lower.
constexpr int HexDistance(int x1, int y1, int x2, int y2) {
    int dx = x1 > x2 ? x1 - x2 : x2 - x1;
    int dy = y2 - y1;
    int ady = dy < 0 ? -dy : dy;
    if (dx % 2 == 0) return (dx + 1) / 2 >= ady ? dx : ady + dx / 2;
    if (x1 % 2 == 0) {
        if (-(dx / 2) <= dy && dy <= (dx + 1) / 2) return dx;
        return ady + dx / 2 + (y2 < y1 ? 1 : 0);
    }
    if (-((dx + 1) / 2) <= dy && dy <= dx / 2) return dx;
    return ady + dx / 2 + (y2 > y1 ? 1 : 0);
}

struct sIntRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const sIntRect&, const sIntRect&) = default;
};

// Shrinks the rectangle to a square of its smaller side, aligned 0 left/top, 2 right/bottom, else centred;
// returns the square's side over the width it was given.
float FitSquareInRect(sIntRect& rect, int horizontal, int vertical);

// True when the game's opener opens the file for reading (a folder, a FIFO, an unreadable file or one that
// leads outside the game counts as missing).
bool FileExists(std::wstring_view path);
