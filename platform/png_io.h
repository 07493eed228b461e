// PNG images to and from 32-bit ARGB pixels (libpng and zlib).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Pixels are 0xAARRGGBB, row by row, no padding.
struct sArgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// Decodes PNG bytes of any colour type; false (and an empty image) when the bytes are not a valid PNG.
bool DecodePng(const std::string& bytes, sArgbImage& out);
// Reads and decodes a file (a path of this file system, already resolved) through the game's opener.
bool LoadPngFile(const std::string& path, sArgbImage& out);
// The size a PNG file states in its header, without decoding it (read through the game's opener); false when
// it is no PNG.
bool ReadPngSize(const std::string& path, int& width, int& height);
// Writes the image as an 8-bit RGBA PNG.
bool SavePngFile(const std::string& path, const sArgbImage& image);
