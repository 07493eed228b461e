// Small textures for the platform tests.
#include <vector>

#include "platform_fixture.h"

// Fills a packed pixel buffer and makes a texture from it, giving the width again as the last
// argument.
TextureId SolidTexture(int width, int height, uint32_t colour) {
    std::vector<uint32_t> pixels(size_t(width) * height, colour);
    return CreateTextureFromPixels(width, height, pixels.data(), width);
}

TextureId QuarterTexture(int width, int height, uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br) {
    std::vector<uint32_t> pixels(size_t(width) * height);
    // Halves round down, so an odd middle goes bottom or right: height 5 has rows 0-1 above, 2-4
    // below.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[size_t(y) * width + x] = y < height / 2 ? (x < width / 2 ? tl : tr) : (x < width / 2 ? bl : br);
    return CreateTextureFromPixels(width, height, pixels.data(), width);
}
