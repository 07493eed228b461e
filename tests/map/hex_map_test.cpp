// The hex grid: neighbours and directions, river flags, player places, and the friend and war tests of a hex.
#include <gtest/gtest.h>

#include "kit/helpers.h"
#include "map/hex_map.h"
#include "map_fixtures.h"
#include "test_support.h"

namespace {

cMap MakeMap(int width, int height) {
    cMap map;
    map.Reset(width, height);
    return map;
}

}  // namespace

// The table itself, for both column parities.
TEST(HexGrid, NeighbourTable) {
    struct Case {
        int column, row, direction;
        sHexCoord expected;
    };
    const Case cases[] = {
        {4, 4, HEX_N, {4, 3}},  {4, 4, HEX_NE, {5, 4}}, {4, 4, HEX_SE, {5, 5}},
        {4, 4, HEX_S, {4, 5}},  {4, 4, HEX_SW, {3, 5}}, {4, 4, HEX_NW, {3, 4}},
        {3, 4, HEX_N, {3, 3}},  {3, 4, HEX_NE, {4, 3}}, {3, 4, HEX_SE, {4, 4}},
        {3, 4, HEX_S, {3, 5}},  {3, 4, HEX_SW, {2, 4}}, {3, 4, HEX_NW, {2, 3}},
        // Parity of negative columns is that of the number itself.
        {-1, 0, HEX_NE, {0, -1}}, {-2, 0, HEX_NE, {-1, 0}}, {-1, 2, HEX_SW, {-2, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexNeighbour(c.column, c.row, c.direction), c.expected)
            << c.column << "," << c.row << " dir " << c.direction;
}

// Every hex of a 9x9 map (and a ring off it) in every direction: the queries agree with one another.
TEST(HexGrid, NeighbourPropertiesOverNineByNine) {
    cMap map = MakeMap(9, 9);
    for (int column = -2; column <= 10; ++column)
        for (int row = -2; row <= 10; ++row)
            for (int d = 0; d < kHexDirections; ++d) {
                const sHexCoord n = HexNeighbour(column, row, d);
                SCOPED_TRACE(testing::Message() << column << "," << row << " dir " << d);
                // Stepping back across the same edge returns to the hex.
                EXPECT_EQ(HexNeighbour(n.column, n.row, OppositeDirection(d)), sHexCoord(column, row));
                EXPECT_EQ(cMap::DirectionBetween(column, row, n.column, n.row), d) << "as the neighbours take it";
                EXPECT_EQ(HexDistance(column, row, n.column, n.row), 1);
                if (!map.IsInside(column, row)) continue;
                const bool inside = map.IsInside(n.column, n.row);
                EXPECT_EQ(map.GetNeighbour(column, row, d) != nullptr, inside);
                if (inside) {
                    EXPECT_EQ(map.GetNeighbour(column, row, d), &map.GetHex(n.column, n.row));
                }
            }
    // Hexes that are no neighbours: the same hex, two columns apart, two rows apart.
    for (int column = 0; column < 9; ++column)
        for (int row = 0; row < 9; ++row) {
            EXPECT_EQ(cMap::DirectionBetween(column, row, column, row), HEX_NONE);
            EXPECT_EQ(cMap::DirectionBetween(column, row, column + 2, row), HEX_NONE);
            EXPECT_EQ(cMap::DirectionBetween(column, row, column, row + 2), HEX_NONE);
            for (int d : {-1, 6, 100}) EXPECT_EQ(map.GetNeighbour(column, row, d), nullptr);
        }
}

// HexDistance is the number of neighbour steps: breadth-first search over the table from every hex of a
// 9x9 map (on a padded area, so that paths may leave the map) agrees with it for every target.
TEST(HexGrid, HexDistanceCountsNeighbourSteps) {
    constexpr int kPad = 10, kSpan = 9 + 2 * kPad;
    for (int c0 = 0; c0 < 9; ++c0)
        for (int r0 = 0; r0 < 9; ++r0) {
            std::vector<int> dist(kSpan * kSpan, -1);
            auto at = [&](int c, int r) -> int& { return dist[(c + kPad) + (r + kPad) * kSpan]; };
            std::vector<sHexCoord> queue{{c0, r0}};
            at(c0, r0) = 0;
            for (size_t q = 0; q < queue.size(); ++q)
                for (int d = 0; d < kHexDirections; ++d) {
                    sHexCoord n = HexNeighbour(queue[q].column, queue[q].row, d);
                    if (n.column < -kPad || n.column >= 9 + kPad || n.row < -kPad || n.row >= 9 + kPad) continue;
                    if (at(n.column, n.row) >= 0) continue;
                    at(n.column, n.row) = at(queue[q].column, queue[q].row) + 1;
                    queue.push_back(n);
                }
            for (int c = 0; c < 9; ++c)
                for (int r = 0; r < 9; ++r)
                    ASSERT_EQ(HexDistance(c0, r0, c, r), at(c, r)) << c0 << "," << r0 << " -> " << c << "," << r;
        }
}

TEST(HexGrid, CornersAndDirectionExamples) {
    cMap map = MakeMap(9, 9);
    EXPECT_EQ(map.GetNeighbour(0, 0, HEX_N), nullptr);
    EXPECT_EQ(HexNeighbour(0, 0, HEX_SE), sHexCoord(1, 1));
    EXPECT_EQ(HexNeighbour(0, 0, HEX_NE), sHexCoord(1, 0));
    EXPECT_EQ(map.GetNeighbour(0, 0, HEX_NW), nullptr);
    EXPECT_EQ(HexNeighbour(1, 0, HEX_NE), sHexCoord(2, -1));
    EXPECT_EQ(map.GetNeighbour(1, 0, HEX_NE), nullptr);
    EXPECT_EQ(HexNeighbour(1, 0, HEX_SW), sHexCoord(0, 0));
    EXPECT_EQ(cMap::DirectionBetween(0, 0, 1, 1), HEX_SE);
    EXPECT_EQ(cMap::DirectionBetween(1, 1, 0, 1), HEX_SW);
    EXPECT_EQ(cMap::DirectionBetween(0, 0, 2, 0), HEX_NONE);
}

TEST(HexGrid, GetHexOffTheMapGivesTheFirstHex) {
    cMap map = MakeMap(9, 9);
    map.GetHex(0, 0).terrain = TERRAIN_HILL;
    EXPECT_EQ(&map.GetHex(-1, 5), &map.GetHex(0, 0));
    EXPECT_EQ(&map.GetHex(9, 0), &map.GetHex(0, 0));
    EXPECT_EQ(&map.GetHex(3, 9), &map.GetHex(0, 0));
    EXPECT_EQ(map.GetHex(8, 8).column, 8);
    EXPECT_EQ(map.GetHex(8, 8).row, 8);
    EXPECT_EQ(&map.GetHex(2, 3), &map.Hexes()[2 + 3 * 9]);

    // An empty map has no hex to fall back on: a fatal error, not a stray read.
    FatalAsException fatal;
    cMap empty;
    EXPECT_THROW(empty.GetHex(0, 0), FatalError);
}

TEST(HexRecord, Defaults) {
    sHex hex;
    EXPECT_EQ(hex.column, -1);
    EXPECT_EQ(hex.row, -1);
    EXPECT_EQ(hex.terrain, TERRAIN_WATER);
    EXPECT_EQ(hex.city, nullptr);
    EXPECT_EQ(hex.unit, nullptr);
    EXPECT_EQ(hex.weatherRoll, 1);
    EXPECT_EQ(hex.highlightValue, -1);
    for (int m = 0; m < kMonths; ++m) EXPECT_EQ(hex.snowChance[m] + hex.mudChance[m], 0);
}

TEST(HexRecord, RiverFlags) {
    struct Case {
        uint8_t river;
        std::array<uint8_t, 6> flags;
    };
    const Case cases[] = {
        {0x00, {0, 0, 0, 0, 0, 0}},
        {0x2A, {0, 1, 0, 1, 0, 1}},
        {0x3F, {1, 1, 1, 1, 1, 1}},
        {0x41, {0, 0, 0, 0, 0, 0}},  // a sea hex with mouth marks has no rivers
        {0x7F, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        sHex hex;
        hex.riverSides = c.river;
        std::array<uint8_t, 6> flags;
        flags.fill(9);
        hex.ZwrocWektorRzek(flags);
        EXPECT_EQ(flags, c.flags) << int(c.river);
        for (int side = 0; side < 6; ++side) EXPECT_EQ(hex.HasRiverOnSide(side), c.flags[side]);
        EXPECT_EQ(hex.HasRiverOnSide(6), 0);
        EXPECT_EQ(hex.HasRiverOnSide(-1), 0);
    }
}

TEST(HexGrid, PlayerDefinedPlaces) {
    cMap map = MakeMap(4, 4);
    EXPECT_EQ(map.SetPlayerDefinedPlace(3, 7, 8), 3);
    EXPECT_EQ(map.GetPlayerDefinedPlace(3), sHexCoord(7, 8));
    EXPECT_EQ(map.SetPlayerDefinedPlace(12, 1, 2), 9);
    EXPECT_EQ(map.GetPlayerDefinedPlace(9), sHexCoord(1, 2));
    EXPECT_EQ(map.GetPlayerDefinedPlace(40), sHexCoord(1, 2));
    EXPECT_EQ(map.SetPlayerDefinedPlace(-1, 5, 6), 0);
    EXPECT_EQ(map.GetPlayerDefinedPlace(0), sHexCoord(5, 6));
    EXPECT_EQ(map.GetPlayerDefinedPlace(-3), sHexCoord(5, 6));
}

// Countries 1 and 2 are allies (code 1), 3 is their enemy (code 2) at war with 1, 4 and 5 are neutral.
class HexFriendTest : public testing::Test {
protected:
    HexFriendTest() {
        services.SetAlliance(1, 1);
        services.SetAlliance(2, 1);
        services.SetAlliance(3, 2);
        services.SetWar(1, 3);
        services.SetWar(4, 3);
    }
    static sHex Land(int controller, int owner, uint8_t terrain = TERRAIN_PLAIN) {
        sHex hex;
        hex.terrain = terrain;
        hex.controller = static_cast<uint8_t>(controller);
        hex.owner = static_cast<uint8_t>(owner);
        return hex;
    }
    cFakeMapServices services;
};

TEST_F(HexFriendTest, ControlAndOwnership) {
    struct Case {
        int controller, owner, country;
        bool controlledByFriend, ownedAndControlledByFriend;
    };
    const Case cases[] = {
        {1, 1, 1, true, true},
        {2, 2, 1, true, true},     // an ally's hex
        {2, 1, 1, true, true},
        {3, 1, 1, false, false},   // the enemy holds it
        {1, 3, 1, true, false},    // owned by the enemy
        {4, 4, 4, true, true},     // a neutral's own hex
        {4, 5, 4, true, false},    // a neutral is allied with nobody, not even itself
        {0, 0, 1, false, false},
        {1, 0, 1, true, false},    // own control, no owner
    };
    for (const Case& c : cases) {
        sHex hex = Land(c.controller, c.owner);
        EXPECT_EQ(hex.IsControlledByFriend(c.country), c.controlledByFriend) << c.controller << "/" << c.owner;
        EXPECT_EQ(hex.IsOwnedAndControlledByFriend(c.country), c.ownedAndControlledByFriend)
            << c.controller << "/" << c.owner;
    }
    sHex hex = Land(2, 0);
    EXPECT_EQ(hex.GetController(), services.CountryById(2));
    EXPECT_EQ(hex.GetOwner(), nullptr);
    EXPECT_EQ(hex.GetOriginalOwner(), nullptr);
}

TEST_F(HexFriendTest, NonNeutralLandAndAirborneLandings) {
    EXPECT_FALSE(Land(0, 0, TERRAIN_WATER).IsNonNeutralLand(1));
    EXPECT_TRUE(Land(1, 1).IsNonNeutralLand(1));
    EXPECT_TRUE(Land(2, 2).IsNonNeutralLand(1));
    EXPECT_TRUE(Land(3, 3).IsNonNeutralLand(1));   // at war
    EXPECT_FALSE(Land(5, 5).IsNonNeutralLand(1));  // neutral, at peace

    EXPECT_TRUE(Land(0, 0).CanAirborneLand(1));    // uncontrolled land
    EXPECT_TRUE(Land(1, 1).CanAirborneLand(1));
    EXPECT_TRUE(Land(2, 2).CanAirborneLand(1));
    EXPECT_TRUE(Land(3, 3).CanAirborneLand(1));
    EXPECT_FALSE(Land(5, 5).CanAirborneLand(1));
    EXPECT_FALSE(Land(1, 1, TERRAIN_MOUNTAIN).CanAirborneLand(1));
    EXPECT_FALSE(Land(0, 0, TERRAIN_WATER).CanAirborneLand(1));
    sHex spotted = Land(3, 3);
    spotted.unit = services.AddUnit(3, 2);
    EXPECT_FALSE(spotted.CanAirborneLand(1));
    sHex hidden = Land(3, 3);
    hidden.unit = services.AddUnit(3, 0);
    EXPECT_TRUE(hidden.CanAirborneLand(1));

    // A land hex without a controller (refused at load) asks about ID 0: the answer is no, with the
    // countries code's ERROR lines, and the game goes on.
    FatalAsException fatal;
    CapturedLog log;
    EXPECT_FALSE(Land(0, 0).IsNonNeutralLand(1));
    EXPECT_EQ(log.Lines(), (std::vector<std::wstring>{
                               L"ERROR: Country ID parameter was 0 while checking alliance!",
                               L"ERROR: Country ID parameter was 0 while checking relations",
                           }));
}

TEST_F(HexFriendTest, EnemyUnitNearAHex) {
    cMap map = MakeMap(4, 4);
    // Corner hex: off-map neighbours are skipped.
    EXPECT_FALSE(map.IsNearEnemyUnit(1, 0, 0));
    map.GetHex(1, 1).unit = services.AddUnit(1);  // own unit
    map.GetHex(0, 1).unit = services.AddUnit(2);  // ally
    EXPECT_FALSE(map.IsNearEnemyUnit(1, 0, 0));
    map.GetHex(1, 0).unit = services.AddUnit(3);  // enemy at war, NE of (0, 0)
    EXPECT_TRUE(map.IsNearEnemyUnit(1, 0, 0));
    EXPECT_FALSE(map.IsNearEnemyUnit(2, 0, 0));   // 2 is not at war with 3
    EXPECT_TRUE(map.IsNearEnemyUnit(1, 1, 0));    // on the hex itself
    EXPECT_FALSE(map.IsNearEnemyUnit(1, 3, 3));
}

TEST(HexRules, NoServicesInstalledIsAFatalError) {
    FatalAsException fatal;
    sHex hex;
    hex.terrain = TERRAIN_PLAIN;
    hex.controller = 2;
    try {
        hex.IsControlledByFriend(1);
        FAIL();
    } catch (const FatalError& e) {
        EXPECT_EQ(e.code, 1);
    }
}
