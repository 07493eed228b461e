// PNG images to and from 32-bit ARGB pixels (libpng and zlib).
#include "platform/png_io.h"

#include <png.h>

#include <cstdio>
#include <cstring>

#include "kit/game_file.h"
#include "kit/text_codec.h"

#include "kit/poison.h"

namespace {
// ARGB in a little-endian word is B, G, R, A in memory.
constexpr auto kFormat = PNG_FORMAT_BGRA;
// Bounds the pixel vector in DecodePng to 1 GiB. ReadPngSize tests the same number, and the two
// must agree, or a size could be reported for a picture that is then refused.
constexpr int kMaxSide = 16384;
}  // namespace

bool DecodePng(const std::string& bytes, sArgbImage& out) {
    out = {};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
    // Only the header has been read here, so an oversized picture is refused before its pixels are
    // allocated.
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
        png_image_free(&image);
        return false;
    }
    // Set between the two read calls: this is what makes libpng convert the file's own format to
    // four bytes a pixel.
    image.format = kFormat;
    std::vector<uint32_t> pixels(static_cast<size_t>(image.width) * image.height);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels = std::move(pixels);
    return true;
}

bool LoadPngFile(const std::string& path, sArgbImage& out) {
    std::string bytes;
    if (!ReadGameFileBytes(path, bytes)) {
        out = {};
        return false;
    }
    return DecodePng(bytes, out);
}

bool ReadPngSize(const std::string& path, int& width, int& height) {
    // The signature, then the IHDR chunk: its length, its name, the width and the height (big-endian).
    unsigned char head[24];
    cGameFile opened;
    std::FILE* file = opened.Open(path) ? opened.TakeStream() : nullptr;
    if (!file) return false;
    const size_t got = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Signature 8 bytes, length 4, name 4: so the name is at 12, the width at 16 and the height at
    // 20.
    if (got != sizeof head || std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) return false;
    // Bytes 00 00 01 40 give 320. Widening before the shift keeps a high top byte from overflowing
    // int.
    auto u32 = [&](int at) {
        return (uint32_t(head[at]) << 24) | (uint32_t(head[at + 1]) << 16) | (uint32_t(head[at + 2]) << 8) | head[at + 3];
    };
    const uint32_t w = u32(16), h = u32(20);
    if (w == 0 || h == 0 || w > 16384 || h > 16384) return false;
    // The caller's values are written only on success.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool SavePngFile(const std::string& path, const sArgbImage& image) {
    // libpng reads width times height pixels through a bare pointer, so the vector must hold
    // exactly that many.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height)
        return false;
    png_image info{};
    info.version = PNG_IMAGE_VERSION;
    info.width = static_cast<png_uint_32>(image.width);
    info.height = static_cast<png_uint_32>(image.height);
    info.format = kFormat;
    return png_image_write_to_file(&info, path.c_str(), 0, image.pixels.data(), 0, nullptr) != 0;
}
