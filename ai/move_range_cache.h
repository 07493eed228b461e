// The computer's memory of its units' quiet move ranges within a turn, and of what its attack drivers read off
// them: a range is flooded again only when its unit has moved or spent points, or something changed on the
// map within its reach or beside it.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "map/hex_coord.h"
#include "units/unit_types.h"

class cJednostkaLadowa;
class cMap;
class cUnit;

// A unit's remembered range and the drivers' facts about it.
struct sRangeEntry {
    std::vector<sReachableHex> range;  // as ComputeMoveRange(true) leaves it
    bool factsRead = false;             // the two facts below are filled
    int obvious = -1;                   // the first cheapest range hex into an empty enemy city; -1 none
    // The enemies beside the hexes of the range that leave points, each with its range index (-1 the unit's
    // own hex), in the order of the hexes and then of the sides.
    std::vector<std::pair<const cUnit*, int>> attacks;
};

class cMoveRangeCache {
public:
    // Forgets every range and the picture of the map (the counts stay).
    void Clear();
    // Compares the map with its picture from the last call and forgets every range that reaches a hex, or
    // lies beside one, where a unit came or went or the controller changed. Only the hexes the remembered
    // ranges look at are compared, so the cost follows the ranges, not the map. Call before asking for ranges
    // whenever anything may have moved since the last call; the map must outlive the ranges.
    void Sync(const cMap& map);
    // The range ComputeMoveRange(true) gives the unit now: remembered, or computed (which also leaves it in
    // the unit's list), with the facts read off it so far. Valid until the next Sync or Clear.
    sRangeEntry& Entry(cJednostkaLadowa& unit);
    const std::vector<sReachableHex>& Range(cJednostkaLadowa& unit) { return Entry(unit).range; }

    // Ranges computed and ranges remembered over the cache's life (for the benchmarks and the tests).
    int floods = 0;
    int reuses = 0;

private:
    // What a range depends on besides the map around the unit.
    struct sKey {
        int id = 0;
        int owner = 0;
        int type = 0;
        int column = 0;
        int row = 0;
        int actionPoints = 0;
        int startingActionPoints = 0;
        int freezeTime = 0;
        bool moved = false;
        bool operator==(const sKey&) const = default;
    };
    struct sEntry {
        sKey key;
        sRangeEntry remembered;
    };
    // What a hex holds that a range depends on and a turn can change.
    struct sHexPicture {
        const cUnit* unit = nullptr;
        uint8_t controller = 0;
        bool operator==(const sHexPicture&) const = default;
    };
    // The hexes a range looks at, clamped to the map: columns left..right, rows top..bottom (none when
    // bottom < top).
    struct sWindow {
        int left = 0;
        int right = -1;
        int top = 0;
        int bottom = -1;
    };
    static sKey KeyOf(const cJednostkaLadowa& unit);
    sWindow WindowOf(const sKey& key) const;
    // Takes the picture of a freshly flooded range's hexes: the map has not changed since the last Sync.
    void Picture(const cMap& map, const sKey& key);

    std::unordered_map<const cJednostkaLadowa*, sEntry> entries_;
    std::vector<sHexPicture> picture_;  // row-major; right only where a remembered range looks
    std::vector<std::vector<std::pair<int, int>>> spans_;  // per row, the column spans to compare (scratch)
    std::vector<uint32_t> fresh_;  // per hex, the Sync since which its picture is the map's
    uint32_t epoch_ = 0;           // Syncs since the size was taken
    std::vector<sHexCoord> changed_;  // scratch of Sync
    const cMap* map_ = nullptr;       // of the last Sync
    int width_ = 0;
    int height_ = 0;
};
