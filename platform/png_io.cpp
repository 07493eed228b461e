// PNG images to and from 32-bit ARGB pixels (libpng and zlib).
#include "platform/png_io.h"

#include <png.h>

#include "kit/text_codec.h"

#include "kit/poison.h"

namespace {
// ARGB in a little-endian word is B, G, R, A in memory.
constexpr auto kFormat = PNG_FORMAT_BGRA;
constexpr int kMaxSide = 16384;
}  // namespace

bool DecodePng(const std::string& bytes, sArgbImage& out) {
    out = {};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
        png_image_free(&image);
        return false;
    }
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
    if (!ReadFileBytes(path, bytes)) {
        out = {};
        return false;
    }
    return DecodePng(bytes, out);
}

bool SavePngFile(const std::string& path, const sArgbImage& image) {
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
