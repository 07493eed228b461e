// The computer's memory of its units' quiet move ranges within a turn.
#include "ai/move_range_cache.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "map/hex_map.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {

// How far from its unit, in columns and in rows, a range and its facts look at the map: the window of its
// flood (action points + 1, which also holds the neighbours of the one-hex moves) and the neighbours of the
// window's hexes.
int64_t Reach(int actionPoints) { return static_cast<int64_t>(std::max(actionPoints, 0)) + 2; }

}  // namespace

cMoveRangeCache::sKey cMoveRangeCache::KeyOf(const cJednostkaLadowa& unit) {
    return {unit.id,
            unit.owner,
            unit.GetType(),
            unit.column,
            unit.row,
            unit.GetActionPoints(),
            unit.GetStartingActionPoints(),
            unit.freezeTime,
            unit.moved};
}

void cMoveRangeCache::Clear() {
    entries_.clear();
    picture_.clear();
    spans_.clear();
    fresh_.clear();
    epoch_ = 0;
    map_ = nullptr;
    width_ = height_ = 0;
}

void cMoveRangeCache::Sync(const cMap& map) {
    if (map.GetWidth() != width_ || map.GetHeight() != height_) {
        entries_.clear();
        width_ = map.GetWidth();
        height_ = map.GetHeight();
        picture_.assign(static_cast<size_t>(std::max(width_, 0)) * static_cast<size_t>(std::max(height_, 0)), {});
        spans_.assign(static_cast<size_t>(std::max(height_, 0)), {});
        fresh_.assign(picture_.size(), 0);
        epoch_ = 0;
    }
    map_ = &map;
    ++epoch_;
    if (entries_.empty()) return;
    // Only the hexes some remembered range looks at are compared: a change elsewhere forgets nothing, and a
    // range flooded later takes its picture afresh. Each row's windows are merged so no hex is read twice.
    for (const auto& item : entries_) {
        const sWindow window = WindowOf(item.second.key);
        for (int row = window.top; row <= window.bottom; ++row)
            spans_[static_cast<size_t>(row)].push_back({window.left, window.right});
    }
    const std::span<const sHex> hexes = map.Hexes();
    std::vector<sHexCoord>& changed = changed_;
    changed.clear();
    for (int row = 0; row < height_; ++row) {
        auto& spans = spans_[static_cast<size_t>(row)];
        if (spans.empty()) continue;
        std::sort(spans.begin(), spans.end());
        int next = 0;  // the first column of the row not compared yet
        for (const auto& [left, right] : spans) {
            const size_t rowStart = static_cast<size_t>(row) * static_cast<size_t>(width_);
            for (int column = std::max(left, next); column <= right; ++column) {
                const size_t at = rowStart + static_cast<size_t>(column);
                const sHex& hex = hexes[at];
                const sHexPicture now{hex.unit, hex.controller};
                sHexPicture& was = picture_[at];
                fresh_[at] = epoch_;
                if (now == was) continue;
                was = now;
                changed.push_back({column, row});
            }
            next = std::max(next, right + 1);
        }
        spans.clear();
    }
    if (changed.empty()) return;
    std::erase_if(entries_, [&](const auto& item) {
        const sKey& key = item.second.key;
        const int64_t reach = Reach(key.actionPoints);
        return std::any_of(changed.begin(), changed.end(), [&](const sHexCoord& hex) {
            return std::abs(static_cast<int64_t>(hex.column) - key.column) <= reach &&
                   std::abs(static_cast<int64_t>(hex.row) - key.row) <= reach;
        });
    });
}

cMoveRangeCache::sWindow cMoveRangeCache::WindowOf(const sKey& key) const {
    const int64_t reach = Reach(key.actionPoints);
    auto clamp = [](int64_t value, int limit) {
        return static_cast<int>(std::clamp<int64_t>(value, 0, std::max(limit - 1, 0)));
    };
    sWindow window{clamp(key.column - reach, width_), clamp(key.column + reach, width_), clamp(key.row - reach, height_),
                  clamp(key.row + reach, height_)};
    // A unit off the map looks at nothing.
    if (key.column + reach < 0 || key.column - reach >= width_ || key.row + reach < 0 || key.row - reach >= height_)
        window.bottom = window.top - 1;
    return window;
}

void cMoveRangeCache::Picture(const cMap& map, const sKey& key) {
    if (width_ != map.GetWidth() || height_ != map.GetHeight() || picture_.empty()) return;
    const std::span<const sHex> hexes = map.Hexes();
    const sWindow window = WindowOf(key);
    for (int row = window.top; row <= window.bottom; ++row) {
        const size_t rowStart = static_cast<size_t>(row) * static_cast<size_t>(width_);
        for (int column = window.left; column <= window.right; ++column) {
            const size_t at = rowStart + static_cast<size_t>(column);
            // Compared or taken since the last Sync: the picture is already the map's.
            if (fresh_[at] == epoch_) continue;
            fresh_[at] = epoch_;
            picture_[at] = {hexes[at].unit, hexes[at].controller};
        }
    }
}

sRangeEntry& cMoveRangeCache::Entry(cJednostkaLadowa& unit) {
    const sKey key = KeyOf(unit);
    auto found = entries_.find(&unit);
    if (found != entries_.end() && found->second.key == key) {
        ++reuses;
        return found->second.remembered;
    }
    unit.ComputeMoveRange(true);
    ++floods;
    sEntry& entry = entries_[&unit];
    entry.key = key;
    entry.remembered = {};
    entry.remembered.range = unit.reachableHexes;
    if (map_) Picture(*map_, key);
    return entry.remembered;
}
