// Strategic movement: which cities a unit may reach through the groups the supply pass sets, and their markers.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "supply_fixture.h"
#include "units/strategic_movement.h"

namespace {

// A west island (columns 0-1) and an east one (columns 3-6) across a strait. Country 1 holds most land, 3 the
// hex (0, 2) and the north-east, 4 (neutral) two hexes apart on the east island.
const char kTwoIslands[] =
    "size 7 3\ncountries 4\n"
    "terrain\n..~....\n..~....\n..~....\n"
    "controller\n11.1133\n11.1133\n31.4114\n"
    "seazone\n. . 1 . . . .\n. . 1 . . . .\n. . 1 . . . .\n";

struct sIslands {
    sSupplyGame game{kTwoIslands};
    cCity* a = game.AddCity(L"A", 0, 0, CITY_REGULAR_SUPPLY, 5);
    cCity* b = game.AddCity(L"B", 1, 2, CITY_REGULAR, 3);
    cCity* c = game.AddCity(L"C", 3, 0, CITY_REGULAR, 3);
    cCity* d = game.AddCity(L"D", 5, 0, CITY_REGULAR, 3);
    cCity* e = game.AddCity(L"E", 6, 2, CITY_REGULAR_SUPPLY, 3);
    cCity* f = game.AddCity(L"F", 4, 2, CITY_REGULAR, 3);
    cCity* g = game.AddCity(L"G", 3, 2, CITY_REGULAR, 3);

    sIslands() {
        game->RunSupplyPass();
        game->controller.topography.ComputeWorldTopography(*game->map, game->cities);
    }
};

TEST(StrategicMovement, SameGroupCases) {
    sIslands w;
    sSupplyGame& game = w.game;
    ASSERT_EQ(game.CountryGroups(1).size(), 2u);  // {A, B} and {C, F}
    const cStrategicMovement& movement = *game->strategicMovement;
    const sStrategicWorld world = game->StrategicWorld();
    struct Case {
        const char* name;
        int owner;
        bool air;
        sHexCoord source;
        const cCity* target;
        bool expected;
    } cases[] = {
        {"same group", 1, false, {0, 0}, w.b, true},
        {"the other island's group", 1, false, {0, 0}, w.c, false},
        {"a city the enemy holds", 1, false, {3, 0}, w.d, false},
        {"no supply source", 1, false, {-1, -1}, w.b, false},
        {"a source hex without a city", 1, false, {1, 1}, w.b, false},
        {"an air unit may go to any friendly city", 1, true, {0, 0}, w.c, true},
        {"but not to an enemy's", 1, true, {0, 0}, w.d, false},
        {"an ally of the holder", 2, false, {3, 0}, w.f, true},
        {"a neutral crosses land others hold: the world groups", 4, false, {6, 2}, w.g, true},
        {"a neutral is allied with nobody", 4, false, {6, 2}, w.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cJednostka* unit = c.air ? static_cast<cJednostka*>(game.AddAir(c.owner, 6, 0)) : game.AddLand(c.owner, 6, 1);
        unit->SetSupplySourceCol(c.source.column);
        unit->SetSupplySourceRow(c.source.row);
        EXPECT_EQ(SameStrategicGroup(movement, world, *unit, *c.target), c.expected);
        game->map->GetHex(unit->column, unit->row).unit = nullptr;
    }
    EXPECT_TRUE(movement.CitiesInSameGroup(1, w.a, w.b));
    EXPECT_FALSE(movement.CitiesInSameGroup(1, w.a, w.c));
    // A neutral at peace keeps an empty entry.
    EXPECT_TRUE(game.CountryGroups(4).empty());
}

TEST(StrategicMovement, MarkDestinationsMarksFreeFriendlyHexesAroundReachableCities) {
    sIslands w;
    sSupplyGame& game = w.game;
    cJednostkaLadowa* unit = game.AddLand(1, 0, 0);  // on A
    unit->SetSupplySourceCol(0);
    unit->SetSupplySourceRow(0);
    game.AddLand(2, 1, 0);  // an ally beside A
    game->map->GetHex(6, 0).SetHighlight(*game->map, kStrategicDestinationBit, -1);
    CapturedLog log;
    MarkStrategicDestinations(*game->strategicMovement, game->StrategicWorld(), *unit);
    std::set<std::pair<int, int>> marked;
    for (const sHex& hex : game->map->Hexes())
        if (hex.highlightBits & kStrategicDestinationBit) {
            marked.insert({hex.column, hex.row});
            EXPECT_EQ(hex.highlightValue, -1);
        }
    // A holds the unit; (1, 0) an ally's unit; (0, 2) the enemy; B lies on the last row.
    EXPECT_EQ(marked, (std::set<std::pair<int, int>>{{0, 1}, {1, 1}, {1, 2}}));
    EXPECT_TRUE(log.Contains(L"Kraj o id=1 ma 2 grup topograficznych"));
    EXPECT_TRUE(log.Contains(L"Kraj o id=4 ma 0 grup topograficznych"));
}

}  // namespace
