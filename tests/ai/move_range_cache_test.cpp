// The move-range cache forgets exactly the ranges that look at a changed hex, however little of the map it
// compares.
#include <gtest/gtest.h>

#include <string>

#include "ai/move_range_cache.h"
#include "front_fixture.h"

namespace {

// Plain land, country 1's; 24 columns by 20 rows.
std::string PlainMap() {
    std::string source = "size 24 20\ncountries 4\nterrain\n";
    for (int row = 0; row < 20; ++row) source += std::string(24, '.') + "\n";
    source += "controller\n";
    for (int row = 0; row < 20; ++row) source += std::string(24, '1') + "\n";
    return source;
}

// A looks 5 hexes each way (3 points), B 4 (2 points).
struct sTwoRanges {
    sFrontGame g{PlainMap().c_str()};
    cMoveRangeCache cache;
    cJednostkaLadowa* a = g.Put(1, 5, 5, 1, 100, 3);
    cJednostkaLadowa* b = g.Put(1, 14, 12, 2, 100, 2);

    // Floods of A and of B at the next gather.
    std::pair<int, int> Gather() {
        cache.Sync(*g->map);
        const int before = cache.floods;
        cache.Entry(*a);
        const int afterA = cache.floods;
        cache.Entry(*b);
        return {afterA - before, cache.floods - afterA};
    }
};

TEST(MoveRangeCache, ForgetsTheRangesThatLookAtAChangedHex) {
    struct sCase {
        int column, row;
        bool unit;  // an enemy comes to the hex; otherwise the enemy takes control of it
        int floodsA, floodsB;
    };
    const sCase cases[] = {
        {10, 5, true, 1, 0},  {11, 5, true, 0, 0},   {10, 9, false, 1, 1}, {18, 16, true, 0, 1},
        {19, 12, false, 0, 0}, {0, 0, false, 1, 0}, {14, 17, true, 0, 0}, {14, 8, false, 0, 1},
        {5, 11, true, 0, 0},  {23, 19, false, 0, 0},
    };
    for (const sCase& c : cases) {
        sTwoRanges t;
        EXPECT_EQ(t.Gather(), std::make_pair(1, 1));
        EXPECT_EQ(t.Gather(), std::make_pair(0, 0)) << "nothing changed";
        if (c.unit)
            t.g.Put(2, c.column, c.row, 9);
        else
            t.g->map->GetHex(c.column, c.row).controller = 2;
        EXPECT_EQ(t.Gather(), std::make_pair(c.floodsA, c.floodsB)) << c.column << "," << c.row;
        EXPECT_EQ(t.Gather(), std::make_pair(0, 0)) << c.column << "," << c.row;
    }
}

// A change no range looked at, then a range over that hex: the range stands while the hex stays.
TEST(MoveRangeCache, ARangeFloodedAfterAnUnwatchedChangeStands) {
    sTwoRanges t;
    t.cache.Sync(*t.g->map);
    t.cache.Entry(*t.b);
    t.g->map->GetHex(6, 5).controller = 2;
    t.g.Put(2, 4, 6, 9);
    t.cache.Sync(*t.g->map);
    t.cache.Entry(*t.a);
    EXPECT_EQ(t.cache.floods, 2);
    EXPECT_EQ(t.Gather(), std::make_pair(0, 0));
    t.g->map->GetHex(6, 5).controller = 1;
    EXPECT_EQ(t.Gather(), std::make_pair(1, 0));
    EXPECT_EQ(t.cache.reuses, 3);
}

}  // namespace
