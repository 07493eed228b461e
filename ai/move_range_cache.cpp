// The computer's memory of its units' quiet move ranges within a turn.
#include "ai/move_range_cache.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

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
    width_ = height_ = 0;
}

void cMoveRangeCache::Sync(const cMap& map) {
    if (map.GetWidth() != width_ || map.GetHeight() != height_) {
        entries_.clear();
        width_ = map.GetWidth();
        height_ = map.GetHeight();
        picture_.assign(static_cast<size_t>(std::max(width_, 0)) * static_cast<size_t>(std::max(height_, 0)), {});
    }
    std::vector<sHexCoord> changed;
    size_t at = 0;
    for (int row = 0; row < height_; ++row)
        for (int column = 0; column < width_; ++column, ++at) {
            const sHex& hex = map.GetHex(column, row);
            const sHexPicture now{hex.unit, hex.controller};
            if (now == picture_[at]) continue;
            picture_[at] = now;
            changed.push_back({column, row});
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
    return entry.remembered;
}
