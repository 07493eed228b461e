// Small shared helpers: the random generator, square fitting, file test.
#include "kit/helpers.h"

#include "kit/game_file.h"
#include "kit/paths.h"

#include "kit/poison.h"

namespace {
// Derives floats, ranges and sums from one random state per thread, so threads never disturb each
// other's sequence; a square fitter and a file test stand beside it. A thread that never seeds
// starts from 1 and repeats the same draws.
thread_local uint32_t tRandomState = 1;
}

void SeedRandom(uint32_t seed) { tRandomState = seed; }

uint32_t RandomState() { return tRandomState; }

int RandomDraw() {
    tRandomState = tRandomState * 214013u + 2531011u;
    return static_cast<int>((tRandomState >> 16) & 0x7FFF);
}

float RandomUnit() { return static_cast<float>(RandomDraw()) / 32767.0f; }

int RandomRange(int a, int b) {
    int64_t draw = RandomDraw();
    // 64-bit arithmetic keeps the span times the draw from overflowing. For 1 to 6, a draw of
    // 32767 gives 1 + 6 * 32767 / 32768 = 6.
    if (a <= b) return static_cast<int>(a + (static_cast<int64_t>(b) - a + 1) * draw / 32768);
    return static_cast<int>(a - (static_cast<int64_t>(a) - b + 1) * draw / 32768);
}

int RandomSum(int n, int a, int b) {
    int sum = 0;
    for (int i = 0; i < n; ++i) sum += RandomRange(a, b);
    return sum;
}

float FitSquareInRect(sIntRect& rect, int horizontal, int vertical) {
    int side = rect.width < rect.height ? rect.width : rect.height;
    // Taken before the width is overwritten below; a zero width gives 0 instead of dividing.
    float factor = rect.width != 0 ? static_cast<float>(side) / static_cast<float>(rect.width) : 0.0f;
    if (horizontal == 2)
        rect.x += rect.width - side;
    else if (horizontal != 0)
        rect.x += (rect.width - side) / 2;
    if (vertical == 2)
        rect.y += rect.height - side;
    else if (vertical != 0)
        rect.y += (rect.height - side) / 2;
    rect.width = side;
    rect.height = side;
    return factor;
}

bool FileExists(std::wstring_view path) {
    cGameFile file;
    return file.Open(ResolvePath(path));
}
