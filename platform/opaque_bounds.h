// Where a picture is not wholly transparent, asked of any rectangle of it: a sprite drawn blended can leave
// out its transparent edges and give the same pixels, while a software rasteriser is spared blending nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/geometry.h"

class cOpaqueBounds {
public:
    // Of a picture (ARGB rows of `width` pixels); null when no pixel of it is wholly transparent.
    static std::shared_ptr<cOpaqueBounds> Of(const uint32_t* pixels, int width, int height);

    cOpaqueBounds(int width, int height);
    // The smallest rectangle inside `source` that holds all of its pixels that are not wholly transparent,
    // grown by `margin` pixels each way (within `source`): a filtered sample reads the pixels beside it.
    // Empty (left == right) when all of `source` is transparent; `source` itself when it reaches outside the
    // picture or is turned over. Remembered per rectangle.
    sRect Trim(const sRect& source, int margin);

private:
    bool Opaque(int x, int y) const { return (bits_[size_t(y) * words_ + size_t(x) / 64] >> (x % 64)) & 1u; }
    sRect Scan(const sRect& source) const;

    int width_;
    int height_;
    size_t words_;               // 64-bit words a row
    std::vector<uint64_t> bits_;  // a set bit: alpha above 0
    std::mutex mutex_;
    std::unordered_map<uint64_t, sRect> known_;  // by the source rectangle and margin
};
