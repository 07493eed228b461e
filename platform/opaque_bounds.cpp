// Where a picture is not wholly transparent, asked of any rectangle of it.
#include "platform/opaque_bounds.h"

#include <algorithm>
#include <bit>

#include "kit/poison.h"

// Keeps one bit per pixel, set where alpha is above zero, and tells from those bits how far a
// rectangle can shrink without losing a visible pixel. Of fills the bits once from the picture;
// Trim then checks each request, looks for a remembered answer and on a miss has Scan read the
// bits. Nothing here writes the bits after Of returns, so the mutex is there for the table of
// answers.
std::shared_ptr<cOpaqueBounds> cOpaqueBounds::Of(const uint32_t* pixels, int width, int height) {
    if (!pixels || width <= 0 || height <= 0) return nullptr;
    const size_t count = size_t(width) * size_t(height);
    if (std::none_of(pixels, pixels + count, [](uint32_t p) { return (p >> 24) == 0; })) return nullptr;
    auto bounds = std::make_shared<cOpaqueBounds>(width, height);
    for (int y = 0; y < height; ++y) {
        uint64_t* row = bounds->bits_.data() + size_t(y) * bounds->words_;
        const uint32_t* line = pixels + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x)
            if (line[x] >> 24) row[size_t(x) / 64] |= uint64_t(1) << (x % 64);
    }
    return bounds;
}

// Width 65 gives (65 + 63) / 64 = 2 words a row. bits_ is sized from words_, so words_ must stay
// declared before it.
cOpaqueBounds::cOpaqueBounds(int width, int height)
    : width_(width), height_(height), words_((size_t(width) + 63) / 64), bits_(words_ * size_t(height), 0) {}

sRect cOpaqueBounds::Scan(const sRect& source) const {
    // Starts inside out, so the first set bit replaces all four edges; if none is found, right
    // stays at or below left.
    int left = source.right, right = source.left, top = source.bottom, bottom = source.top;
    for (int y = source.top; y < source.bottom; ++y) {
        const uint64_t* row = bits_.data() + size_t(y) * words_;
        // The row's first and last set bits inside the source, a word at a time.
        int first = -1, last = -1;
        for (int x = source.left; x < source.right;) {
            const int word = x / 64, end = std::min(source.right, (word + 1) * 64);
            uint64_t bits = row[word] >> (x % 64);
            // With x = 70 and end = 100 the word is shifted by 6 and its low 30 bits kept. A full
            // 64 skips the mask, as shifting by 64 is undefined.
            if (end - x < 64) bits &= (uint64_t(1) << (end - x)) - 1;
            if (bits) {
                if (first < 0) first = x + std::countr_zero(bits);
                last = x + 63 - std::countl_zero(bits);
            }
            x = end;
        }
        if (first < 0) continue;
        left = std::min(left, first);
        right = std::max(right, last + 1);
        top = std::min(top, y);
        bottom = y + 1;
    }
    if (right <= left) return {source.left, source.top, source.left, source.top};
    return {left, top, right, bottom};
}

sRect cOpaqueBounds::Trim(const sRect& source, int margin) {
    // Scan indexes the bits unchecked and the key has fixed field widths, so rectangles that fit
    // neither are turned away first.
    if (source.left < 0 || source.top < 0 || source.right > width_ || source.bottom > height_ ||
        source.right <= source.left || source.bottom <= source.top || margin < 0 || margin > 15)
        return source;
    // Each edge in 15 bits (pictures are at most 16384 wide), the margin in 4.
    const uint64_t key = uint64_t(source.left) | uint64_t(source.top) << 15 | uint64_t(source.right) << 30 |
                         uint64_t(source.bottom) << 45 | uint64_t(margin) << 60;
    std::lock_guard lock(mutex_);
    if (auto it = known_.find(key); it != known_.end()) return it->second;
    sRect trimmed = Scan(source);
    // An empty result is not grown, or its margin would make it look visible.
    if (!trimmed.IsEmpty())
        trimmed = Intersect({trimmed.left - margin, trimmed.top - margin, trimmed.right + margin, trimmed.bottom + margin},
                            source);
    known_.emplace(key, trimmed);
    return trimmed;
}
