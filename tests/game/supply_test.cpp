// Supply: city values, nearest cities, grace, neutrals, artificial harbours, ships, the groups it sets, the saved
// tables and the texts it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cwchar>
#include <functional>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "framework/string_base.h"
#include "files/game_folders.h"
#include "files/map_side_files.h"
#include "kit/console.h"
#include "kit/paths.h"
#include "supply_fixture.h"

namespace {

// Checks the supply rules on small games made by sSupplyGame. City rules are tested by running the
// whole RunSupplyPass and reading the units or the city tables; the harbour and ship tests call
// their own step of cSupplyCalculator, so no city value mixes in. Groups are compared with a
// separate flood fill over random maps, and saved tables with copies taken before they were
// cleared. The expected numbers follow from the fixture's constants, chiefly a full supply of 10
// and a cost of 1 to enter plain, so a change there shifts the results here.
struct sCityDef {
    const wchar_t* name;
    int column, row, type, supply;
};
// A unit as it stands before the pass. The count of impulses without supply reaches land units
// alone, since AddAir takes none.
struct sUnitDef {
    int owner, column, row;
    bool air;
    int supply, count;
};
// A unit's supply, source and impulses without supply after the pass.
struct sExpect {
    int supply, sourceColumn, sourceRow, count;
};
struct sPassCase {
    const char* name;
    const char* source;
    // sSupplyGame sets each pair in both directions, so {1, 3} also puts 3 at war with 1.
    std::vector<std::pair<int, int>> wars;
    std::vector<sCityDef> cities;
    std::vector<sUnitDef> units;
    std::vector<sExpect> expected;  // one per unit
};

// Both Allies fight the Axis leader, and neutral country 4 stays at peace; a case that needs it at
// war lists a further pair.
const std::vector<std::pair<int, int>> kWars = {{1, 3}, {2, 3}};

TEST(Supply, PassGivesEachUnitItsNearestCitysValueLessTheCost) {
    // A unit gets the city's value less the cost of the way, so one plain hex from a city worth 10
    // leaves 9. In the two ties the expected city is the poorer one: North gives 5 - 2 = 3 where
    // South would give 6 - 2 = 4, so a choice by value would show. Hamlet lies behind a forest hex
    // and a plain one, 2 + 1 = 3, which is more than its value of 2, and the unit still gets 1.
    const sPassCase cases[] = {
        {"a unit on an enemy-held city draws from it at cost 0, at its own country's value",
         "size 5 1\nterrain\n.....\ncontroller\n11133\n",
         kWars,
         {{L"Home", 0, 0, CITY_REGULAR_SUPPLY, 6}, {L"Fort", 4, 0, CITY_REGULAR, 4}},
         {{1, 4, 0, false, 0, 0}, {3, 3, 0, false, 0, 0}, {1, 1, 0, false, 0, 0}},
         // Fort is only in the Axis groups: 0 for country 1 (so 1), its own 4 for the Axis (4 - 1).
         {{1, 4, 0, 0}, {3, 4, 0, 0}, {9, 0, 0, 0}}},
        {"a group whose supply city a non-leader ally holds gives the leader the cities' own values",
         "size 6 1\nterrain\n......\ncontroller\n222111\n",
         kWars,
         {{L"Depot", 0, 0, CITY_REGULAR_SUPPLY, 7}, {L"Town", 5, 0, CITY_REGULAR, 5}},
         {{1, 4, 0, false, 0, 0}, {2, 1, 0, false, 0, 0}, {1, 2, 0, false, 0, 0}},
         {{4, 5, 0, 0}, {9, 0, 0, 0}, {5, 0, 0, 0}}},
        {"equal costs: north before south, whatever the city list's order",
         "size 3 5\nterrain\n...\n...\n...\n...\n...\ncontroller\n111\n111\n111\n111\n111\n",
         kWars,
         {{L"South", 1, 4, CITY_REGULAR, 6}, {L"North", 1, 0, CITY_REGULAR, 5}},
         {{1, 1, 2, false, 0, 0}},
         {{3, 1, 0, 0}}},
        {"equal costs: south-east before south-west",
         "size 3 3\nterrain\n...\n...\n...\ncontroller\n111\n111\n111\n",
         kWars,
         {{L"West", 0, 2, CITY_REGULAR, 6}, {L"East", 2, 2, CITY_REGULAR, 5}},
         {{1, 1, 1, false, 0, 0}},
         {{3, 2, 2, 0}}},
        {"a value not above the cost gives 1; forest costs 2",
         "size 3 1\nterrain\n.f.\ncontroller\n111\n",
         kWars,
         {{L"Hamlet", 2, 0, CITY_REGULAR, 2}},
         {{1, 0, 0, false, 5, 0}},
         {{1, 2, 0, 0}}},
        {"the search goes only over the side's hexes",
         "size 14 1\nterrain\n..............\ncontroller\n13111111111111\n",
         kWars,
         {{L"Behind", 2, 0, CITY_REGULAR_SUPPLY, 1}, {L"Far", 13, 0, CITY_REGULAR_SUPPLY, 1}},
         {{1, 0, 0, false, 4, 0}, {1, 3, 0, false, 4, 0}},
         {{4, -1, -1, 1}, {9, 2, 0, 0}}},
        {"an air unit without a city is cut off at once",
         "size 3 1\nterrain\n...\ncontroller\n131\n",
         kWars,
         {{L"Capital", 2, 0, CITY_REGULAR_SUPPLY, 1}},
         {{1, 0, 0, true, 8, 0}},
         {{0, -1, -1, 0}}},
        {"a unit drawing again pays back one impulse without supply",
         "size 2 1\nterrain\n..\ncontroller\n11\n",
         kWars,
         {{L"Capital", 1, 0, CITY_REGULAR_SUPPLY, 1}},
         {{1, 0, 0, false, 0, 2}},
         {{9, 1, 0, 1}}},
        {"a neutral at peace: half the full value wherever its units stand",
         "size 5 1\nterrain\n.....\ncontroller\n44144\n",
         kWars,
         {{L"Nest", 0, 0, CITY_REGULAR_SUPPLY, 3}},
         {{4, 4, 0, false, 7, 0}, {4, 1, 0, true, 0, 0}},
         {{5, -1, -1, 0}, {5, -1, -1, 0}}},
        {"a neutral at war is a side of its own, cut by a third country's hexes",
         "size 5 1\nterrain\n.....\ncontroller\n44144\n",
         {{1, 3}, {2, 3}, {4, 3}},
         {{L"Nest", 0, 0, CITY_REGULAR_SUPPLY, 3}},
         {{4, 4, 0, false, 7, 0}, {4, 1, 0, false, 0, 0}},
         {{7, -1, -1, 1}, {9, 0, 0, 0}}},
    };
    for (const sPassCase& c : cases) {
        SCOPED_TRACE(c.name);
        sSupplyGame game(c.source, c.wars);
        for (const sCityDef& city : c.cities) game.AddCity(city.name, city.column, city.row, city.type, city.supply);
        // Filled in the order of c.units, so units[i] belongs to expected[i].
        std::vector<cJednostka*> units;
        for (const sUnitDef& u : c.units) {
            if (u.air)
                units.push_back(game.AddAir(u.owner, u.column, u.row, u.supply));
            else
                units.push_back(game.AddLand(u.owner, u.column, u.row, u.supply, u.count));
        }
        // One pass moves a count by at most one impulse: the cut-off land units go from 0 to 1,
        // the unit drawing again from 2 to 1.
        game->RunSupplyPass();
        for (size_t i = 0; i < units.size(); ++i) {
            SCOPED_TRACE("unit " + std::to_string(i));
            EXPECT_EQ(units[i]->GetSupply(), c.expected[i].supply);
            EXPECT_EQ(units[i]->GetSupplySourceCol(), c.expected[i].sourceColumn);
            EXPECT_EQ(units[i]->GetSupplySourceRow(), c.expected[i].sourceRow);
            // turnsWithoutSupply belongs to land units, so the category check is what makes the
            // cast valid; the count in an air unit's row is not compared.
            if (units[i]->GetCategory() == kCategoryLand) {
                EXPECT_EQ(static_cast<cJednostkaLadowa*>(units[i])->turnsWithoutSupply, c.expected[i].count);
            }
        }
    }
}

// A table is indexed by country id - 1. Depot and Town lie in one group shared by countries 1 and
// 2, and its supply city is on country 2's land: country 2 reads the full 10 for both cities,
// while country 1, the leader, reads their own 7 and 5. The Axis group has no supply city, so Fort
// stays at its own 2, and neutral country 4 gets 0 everywhere.
TEST(Supply, CityTablesHoldEachCountrysValue) {
    sSupplyGame game("size 6 1\ncountries 4\nterrain\n......\ncontroller\n222133\n");
    cCity* depot = game.AddCity(L"Depot", 0, 0, CITY_REGULAR_SUPPLY, 7);
    cCity* town = game.AddCity(L"Town", 3, 0, CITY_REGULAR, 5);
    cCity* mine = game.AddCity(L"Mine", 1, 0, CITY_RESOURCES, 9);
    cCity* fort = game.AddCity(L"Fort", 5, 0, CITY_PORT, 2);
    game->RunSupplyPass();
    EXPECT_EQ(depot->supplyTable, (std::vector<int>{7, 10, 0, 0}));
    EXPECT_EQ(town->supplyTable, (std::vector<int>{5, 10, 0, 0}));
    // A resource city gives nothing to anyone, though its own supply is 9 and it stands on the
    // same land as Depot.
    EXPECT_EQ(mine->supplyTable, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(fort->supplyTable, (std::vector<int>{0, 0, 2, 0}));
    EXPECT_EQ(fort->convoyFlags, (std::vector<bool>{false, false, false, false}));
}

// The hex between the unit and the Capital belongs to the enemy, so each pass finds no city. With
// a grace of 3, the first two passes raise the count to 1 and 2 and leave the supply at 6; the
// third would reach 3, so it takes supply and source away and the count stays at 2.
TEST(Supply, CutOffLandUnitKeepsItsSupplyForTheGraceImpulses) {
    sSupplyGame game("size 3 1\ncountries 4\nterrain\n...\ncontroller\n131\n");
    game.AddCity(L"Capital", 2, 0, CITY_REGULAR_SUPPLY, 1);
    cJednostkaLadowa* unit = game.AddLand(1, 0, 0, 6, 0);
    // The source is set by hand to show that it is kept along with the old supply and cleared
    // along with it.
    unit->SetSupplySourceCol(2);
    unit->SetSupplySourceRow(0);
    // Each row is the state after one more pass over the same unit, so the rows depend on their
    // order.
    const sExpect impulses[] = {{6, 2, 0, 1}, {6, 2, 0, 2}, {0, -1, -1, 2}, {0, -1, -1, 2}};
    for (const sExpect& e : impulses) {
        game->RunSupplyPass();
        EXPECT_EQ(unit->GetSupply(), e.supply);
        EXPECT_EQ(unit->GetSupplySourceCol(), e.sourceColumn);
        EXPECT_EQ(unit->GetSupplySourceRow(), e.sourceRow);
        EXPECT_EQ(unit->turnsWithoutSupply, e.count);
    }
}

TEST(Supply, ArtificialHarbourFeedsFriendsOverFriendlyLand) {
    // From (0, 0), radius 3.0: an ally's unit takes the value and loses its count; an enemy gets nothing.
    sSupplyGame game("size 4 1\ncountries 4\nterrain\n....\ncontroller\n1211\n");
    // The harbour starts with a count of 2, which its own step must clear as well.
    cJednostkaLadowa* harbour = game.AddLand(1, 0, 0, 0, 2, kArtificialHarbour);
    cJednostkaLadowa* ally = game.AddLand(2, 1, 0, 0, 3);
    // The enemy unit stands two hexes away, inside the radius and on land country 1 holds, so it
    // is the unit's owner that shuts it out.
    cJednostkaLadowa* enemy = game.AddLand(3, 2, 0, 0, 0);
    game.Calculator().SupplyFromMulberries();
    EXPECT_EQ(harbour->turnsWithoutSupply, 0);
    EXPECT_EQ(ally->GetSupply(), 2);
    EXPECT_EQ(ally->turnsWithoutSupply, 0);
    EXPECT_EQ(enemy->GetSupply(), 0);

    // A hex the side does not hold stops the spread.
    sSupplyGame cut("size 3 1\ncountries 4\nterrain\n...\ncontroller\n131\n");
    cut.AddLand(1, 0, 0, 0, 0, kArtificialHarbour);
    // At distance 2 this unit would get 3 - 2 = 1 if the spread could cross the enemy hex between.
    cJednostkaLadowa* behind = cut.AddLand(1, 2, 0, 0, 0);
    cut.Calculator().SupplyFromMulberries();
    EXPECT_EQ(behind->GetSupply(), 0);
}

// The harbour gives its radius less the distance: 3 - 1 = 2, 3 - 2 = 1 and 3 - 3 = 0. A unit with
// a count of 0 keeps a better supply it already has, as the row that stays at 5 shows.
TEST(Supply, HarbourRadiusTable) {
    struct Case {
        // before and count are the unit's supply and impulses without supply when the harbour step
        // starts; after and countAfter are what it must leave.
        int distance, before, count, after, countAfter;
    } cases[] = {
        {1, 0, 0, 2, 0},
        {2, 0, 0, 1, 0},
        {3, 0, 0, 0, 0},
        {1, 5, 0, 5, 0},
        // A unit living on old supply takes the harbour's value, which may be lower.
        {1, 5, 1, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        sSupplyGame game("size 5 1\ncountries 4\nterrain\n.....\ncontroller\n11111\n");
        game.AddLand(1, 0, 0, 0, 0, kArtificialHarbour);
        cJednostkaLadowa* unit = game.AddLand(1, c.distance, 0, c.before, c.count);
        game.Calculator().SupplyFromMulberries();
        EXPECT_EQ(unit->GetSupply(), c.after);
        EXPECT_EQ(unit->turnsWithoutSupply, c.countAfter);
    }
}

// Sea node 1 to the west, 257 to the east (1 and 257 share their low byte); the land between, held by country 1.
const char kStrait[] =
    "size 5 3\ncountries 4\nterrain\n~...~\n~...~\n~...~\ncontroller\n.111.\n.111.\n.111.\n"
    "seazone\n1 . . . 257\n1 . . . 257\n1 . . . 257\n";

// A key cut to its low byte would fold 257 = 256 + 1 into node 1 and leave one entry. Two entries
// show that the whole id is the key.
TEST(Supply, CoastalHexesAreKeptPerFullNodeId) {
    sSupplyGame game(kStrait);
    const std::map<int, sHexCoord> coast = FindCoastalHexesInRange(*game->map, game->countries, 2, 1, 2, 1);
    ASSERT_EQ(coast.size(), 2u);
    // std::map sorts by key, so begin is the lowest node and rbegin the highest.
    EXPECT_EQ(coast.begin()->first, 1);
    EXPECT_EQ(coast.rbegin()->first, 257);
    EXPECT_EQ(coast.at(1), (sHexCoord{1, 1}));
    EXPECT_EQ(coast.at(257), (sHexCoord{3, 1}));
    // Out of range: only the near coast.
    EXPECT_EQ(FindCoastalHexesInRange(*game->map, game->countries, 1, 1, 1, 1).size(), 1u);
    // Nodes 256 and 512 (low byte 0) are kept too.
    sSupplyGame high("size 3 1\ncountries 4\nterrain\n~.~\ncontroller\n.1.\nseazone\n256 . 512\n");
    const std::map<int, sHexCoord> both = FindCoastalHexesInRange(*high->map, high->countries, 1, 0, 1, 1);
    ASSERT_EQ(both.size(), 1u);  // one land hex faces only its first water neighbour (south-east)
    EXPECT_EQ(both.begin()->first, 512);
}

// The unit is one hex from either coast. A node's value is 2 for each own ship less 1 for the
// enemy ship, held to the cap of 6, and then less the distance of 1. Five own ships make 10, cut
// to 6, which gives 5; one own ship against one enemy ship makes 2 - 1 - 1 = 0. A computer player
// with the constant set starts from the cap with a single ship: 6 - 1 = 5, where a human gets 2 -
// 1 = 1.
TEST(Supply, ShipsOnlyRaiseSupplyAndKeepTheSource) {
    struct Fleet {
        int owner, node;
        std::vector<int> types;
    };
    struct Case {
        const char* name;
        std::vector<Fleet> fleets;
        int supply, count;
        // human and computerBonus are applied to country 1, the unit's owner.
        bool human;
        int computerBonus;
        int after, countAfter;
    } cases[] = {
        {"own ships in nodes 1 and 257 both count: the better, 2 x 2 - 1",
         {{1, 1, {41}}, {1, 257, {42, 42}}},
         0,
         0,
         true,
         0,
         3,
         0},
        {"ships never lower supply", {{1, 257, {42, 42}}}, 5, 0, true, 0, 5, 0},
        {"nor do they lower it for a unit on old supply, whose count goes", {{1, 257, {42, 42}}}, 5, 2, true, 0, 5, 0},
        {"an enemy ship takes its owner's value", {{1, 257, {41}}, {3, 257, {43}}}, 0, 0, true, 0, 0, 0},
        {"an ally's ship counts nothing", {{2, 257, {41, 41, 41}}}, 0, 0, true, 0, 0, 0},
        {"the cap", {{1, 257, {41, 41, 41, 41, 41}}}, 0, 0, true, 0, 5, 0},
        {"the computer's own ship gives the cap", {{1, 1, {44}}}, 0, 0, false, 1, 5, 0},
        {"not for a human", {{1, 1, {44}}}, 0, 0, true, 1, 1, 0},
        {"not without the constant", {{1, 1, {44}}}, 0, 0, false, 0, 1, 0},
        {"a unit at the cap is left alone", {{1, 257, {41, 41, 41}}}, 6, 0, true, 0, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sSupplyGame game(kStrait);
        game->countries.ById(1)->humanControlled = c.human;
        game->countries.ById(1)->constants.SetInt(kSlotComputerFullShipSupply, c.computerBonus);
        for (const Fleet& f : c.fleets) game.AddFleet(f.owner, f.node, f.types);
        cJednostkaLadowa* unit = game.AddLand(1, 2, 1, c.supply, c.count);
        // No city stands on this source hex; it is a value the ship step has to leave as it found
        // it.
        unit->SetSupplySourceCol(2);
        unit->SetSupplySourceRow(0);
        game.Calculator().SupplyFromShips();
        EXPECT_EQ(unit->GetSupply(), c.after);
        EXPECT_EQ(unit->turnsWithoutSupply, c.countAfter);
        EXPECT_EQ(unit->GetSupplySourceCol(), 2);
        EXPECT_EQ(unit->GetSupplySourceRow(), 0);
    }
}

// An owner that is not human-controlled but has a pbemPlayer counts as a human while the game is
// played by email, so its one ship gives 2 - 1 = 1. With pbem off, the same owner is a computer
// player and gets the cap less the distance, 6 - 1 = 5.
TEST(Supply, PlayByEmailPlayerGetsNoComputerBonus) {
    sSupplyGame game(kStrait);
    cCountry& owner = *game->countries.ById(1);
    owner.humanControlled = false;
    owner.pbemPlayer = 2;
    owner.constants.SetInt(kSlotComputerFullShipSupply, 1);
    game.AddFleet(1, 1, {44});
    cJednostkaLadowa* unit = game.AddLand(1, 2, 1, 0, 0);
    // The email run has to come first. Ships only raise supply, so a unit already at 5 would stay
    // there and hide the lower result.
    game->info.pbem = true;
    game.Calculator().SupplyFromShips();
    EXPECT_EQ(unit->GetSupply(), 1);
    game->info.pbem = false;
    game.Calculator().SupplyFromShips();
    EXPECT_EQ(unit->GetSupply(), 5);
}

// The groups a side should have, from scratch: connected pieces of the land its side holds, each listing the
// cities (not resources) in it, started by the earliest city of the list.
std::vector<std::set<const cCity*>> ExpectedGroups(const cMap& map, const std::vector<cCity*>& cities,
                                                   const std::function<bool(int)>& ours) {
    const int width = map.GetWidth();
    // Holds a group number for each hex, at column + row * width, or -1 while the hex belongs to
    // no piece yet.
    std::vector<int> piece(static_cast<size_t>(width * map.GetHeight()), -1);
    std::vector<std::set<const cCity*>> groups;
    for (const cCity* start : cities) {
        if (start->type == CITY_RESOURCES || !ours(map.GetHex(start->column, start->row).controller)) continue;
        // An earlier city has already started this piece, and its fill picked this city up.
        // Without the check one piece of land would give a second group.
        if (piece[static_cast<size_t>(start->column + start->row * width)] >= 0) continue;
        const int label = static_cast<int>(groups.size());
        groups.emplace_back();
        std::vector<sHexCoord> stack{{start->column, start->row}};
        // A hex is marked when it goes on the stack, not when it comes off, so it cannot be pushed
        // twice by two neighbours.
        piece[static_cast<size_t>(start->column + start->row * width)] = label;
        while (!stack.empty()) {
            const sHexCoord at = stack.back();
            stack.pop_back();
            const sHex& hex = map.GetHex(at.column, at.row);
            // The fill crosses a resource city's hex like any other land but leaves the city out
            // of the group.
            if (hex.city && hex.city->type != CITY_RESOURCES) groups[label].insert(hex.city);
            for (int d = 0; d < kHexDirections; ++d) {
                const sHex* next = map.GetNeighbour(at.column, at.row, d);
                if (!next || !ours(next->controller)) continue;
                int& mark = piece[static_cast<size_t>(next->column + next->row * width)];
                if (mark >= 0) continue;
                mark = label;
                stack.push_back({next->column, next->row});
            }
        }
    }
    return groups;
}

// Compares the groups of the pass with ExpectedGroups for all four countries on 40 maps. The seed
// is fixed and the draws are reduced with %, so the same maps come up on each run and a failing
// trial number can be repeated. Adding or moving a draw changes the maps that follow it.
TEST(Supply, CountryGroupsEqualARecomputationOnRandomMaps) {
    std::mt19937 rng(4140);
    for (int trial = 0; trial < 40; ++trial) {
        SCOPED_TRACE(trial);
        // Widths run from 4 to 11 and heights from 3 to 8.
        const int width = 4 + static_cast<int>(rng() % 8), height = 3 + static_cast<int>(rng() % 6);
        std::string terrain, controller;
        for (int r = 0; r < height; ++r) {
            for (int c = 0; c < width; ++c) {
                const bool water = rng() % 6 == 0;
                terrain += water ? '~' : ".f"[rng() % 2];
                controller += water ? '.' : static_cast<char>('1' + rng() % 4);
            }
            terrain += '\n';
            controller += '\n';
        }
        std::string source = "size " + std::to_string(width) + " " + std::to_string(height) +
                             "\ncountries 4\nterrain\n" + terrain + "controller\n" + controller + "seazone\n";
        for (int r = 0; r < height; ++r) {
            for (int c = 0; c < width; ++c)
                source += terrain[static_cast<size_t>(r * (width + 1) + c)] == '~' ? '1' : '.';
            source += '\n';
        }
        std::vector<std::pair<int, int>> wars = kWars;
        // In about half the trials country 4 is at war; the size of wars, 3 instead of 2, is how
        // the checks below tell.
        if (rng() % 2) wars.push_back({4, 1});
        sSupplyGame game(source, wars);
        std::set<std::pair<int, int>> used;
        for (int k = 0; k < 8; ++k) {
            const int c = static_cast<int>(rng() % width), r = static_cast<int>(rng() % height);
            // Water and taken hexes are skipped and not drawn again, so a map holds at most eight
            // cities and may hold fewer.
            if (game->map->GetHex(c, r).IsWater() || !used.insert({c, r}).second) continue;
            game.AddCity(L"City " + std::to_wstring(k), c, r, static_cast<int>(rng() % 5), 3);
        }
        game->RunSupplyPass();
        for (int id = 1; id <= 4; ++id) {
            SCOPED_TRACE(id);
            const cCountry& country = *game->countries.ById(id);
            std::function<bool(int)> ours;
            if (country.alliance != kAllianceNeutral) {
                // A member of an alliance counts the land of all its allies, so countries 1 and 2
                // expect the same groups.
                ours = [&game, &country](int holder) {
                    const cCountry* held = game->countries.ById(holder);
                    return held && held->IsInAlliance(country.alliance);
                };
            } else if (wars.size() == 3) {
                ours = [id](int holder) { return holder == id; };
            } else {
                ours = [](int) { return false; };
            }
            const auto expected = ExpectedGroups(*game->map, game->cities, ours);
            const auto& actual = game.CountryGroups(id);
            // Fatal, because the loop below indexes expected by the positions in actual.
            ASSERT_EQ(actual.size(), expected.size());
            for (size_t g = 0; g < actual.size(); ++g) {
                // Groups must match in order, by their earliest city in the list, but the order
                // inside a group is free. Since a set would hide a city listed twice, the sizes
                // are compared as well.
                const std::set<const cCity*> members(actual[g].cities.begin(), actual[g].cities.end());
                EXPECT_EQ(members, expected[g]);
                EXPECT_EQ(members.size(), actual[g].cities.size());
            }
        }
    }
}

// Writes the tables, convoy flags and groups of one pass, clears the tables and groups in memory
// and reads them back. The war between 4 and 3 gives the neutral a group of its own, around Nest,
// so that a neutral's entry is tested with content.
TEST(Supply, SavedTablesReloadToThePassValues) {
    sSupplyGame game("size 6 2\ncountries 4\nterrain\n......\n......\ncontroller\n222133\n114433\n",
                     {{1, 3}, {2, 3}, {4, 3}});
    game.AddCity(L"Depot", 0, 0, CITY_REGULAR_SUPPLY, 7);
    game.AddCity(L"Town", 3, 0, CITY_REGULAR, 5);
    game.AddCity(L"Fort", 5, 0, CITY_PORT, 2);
    game.AddCity(L"Nest", 2, 1, CITY_PORT_SUPPLY, 4);
    game.AddCity(L"Mine", 4, 0, CITY_RESOURCES, 1);
    game.AddLand(1, 1, 1, 0, 0);
    game->RunSupplyPass();
    std::vector<std::vector<int>> tables;
    for (const cCity* city : game->cities) tables.push_back(city->supplyTable);
    std::vector<std::vector<sTopographyGroup>> groups;
    // The copies hold pointers to cities. They can be compared after the reload because the game
    // and its city objects stay the same throughout.
    for (int id = 1; id <= 4; ++id) groups.push_back(game.CountryGroups(id));
    EXPECT_FALSE(groups[3].empty());

    const std::wstring pattern = MakeFolderPattern(eGameFolder::kSaves, L"Round");
    game.folder.MakeFolder("data/save/Round");
    const std::wstring folder = PatternFolder(pattern);
    ASSERT_TRUE(WriteCitiesSupplyInfo(folder, game->cities, game->countries.Count()));
    ASSERT_TRUE(WriteCitiesConvoyInfo(folder, game->cities, game->countries.Count()));
    ASSERT_TRUE(WriteTopography(folder, *game->strategicMovement, 4));

    // Without this reset the old values would still be in place and the comparison would pass even
    // if the load did nothing.
    game->ResetCitySupplyTables();
    game->strategicMovement->Init(4);
    LoadCitiesSupplyAndConvoyInfo(pattern, *game->map, game->cities, game->countries.Count());
    LoadTopography(pattern, *game->map, *game->strategicMovement);
    for (size_t i = 0; i < game->cities.size(); ++i) EXPECT_EQ(game->cities[i]->supplyTable, tables[i]) << i;
    for (int id = 1; id <= 4; ++id) {
        const auto& reloaded = game.CountryGroups(id);
        ASSERT_EQ(reloaded.size(), groups[static_cast<size_t>(id - 1)].size()) << id;
        for (size_t g = 0; g < reloaded.size(); ++g)
            EXPECT_EQ(reloaded[g].cities, groups[static_cast<size_t>(id - 1)][g].cities) << id;
    }
}

TEST(Supply, PassLogsItsStepsAndTimesAndShowsItsTexts) {
    sSupplyGame game("size 3 1\ncountries 4\nterrain\n...\ncontroller\n113\n");
    game.AddCity(L"Capital", 0, 0, CITY_REGULAR_SUPPLY, 1);
    game.AddLand(1, 1, 0, 0, 0);
    // Starts after the game is set up, so the lines looked for come from the pass. Land 1 stands
    // one plain hex from the Capital, hence the 10, the distance 1 and the 9 in its line.
    CapturedLog log;
    game->RunSupplyPass();
    for (const wchar_t* line :
         {L"Rozpoczynam obliczanie zaopatrzenia...", L"Wyznaczam grupe miast dla sojuszu = 1",
          L"Wyznaczanie grup miast dla sojuszy skonczone.",
          L"PERFORMANCE: Determining supply sources for units of alliance countries TIME = ",
          L"PERFORMANCE: Calculating supply for units of alliance countries (including convoy executions) TIME = ",
          L"Szukam najbl. miasta dla jedn. ladowej: Land 1",
          L"=== Country 1 liczy zaopatrzenie dla swoich jednostek ===", L"Liderem aliantów jest kraj o id=1",
          L"Land 1 ciagnie zaop z Capital(10). Odl.1 daje zaop = 9",
          L"Panstwo o ID 1 (Country 1) nie jest neutralne, licze mu zaopatrzenie",
          L"*** Licze zaopatrzenie dla kraju neutralnego Country 4 ***", L"Country 4 to kraj neutralny.",
          L"Ciagne zaopatrzenie z mulberry...", L"Ciagne zaopatrzenie ze statkow",
          L"!!! Ustawiam topografię kraju o id=1"})
        EXPECT_TRUE(log.Contains(line)) << std::string(line, line + wcslen(line));
    const std::wstring first =
        std::wstring(L"info message: ") + gStringBase.LookupText("calculating_supply:_determining_groups_of_cities...");
    const std::wstring second =
        std::wstring(L"info message: ") + gStringBase.LookupText("calculating_supply:_supply_goes_to_units...");
    const auto& calls = game.host->calls;
    const auto at = std::find(calls.begin(), calls.end(), first);
    ASSERT_NE(at, calls.end());
    // The search begins at the first text, so the second has to come after it.
    EXPECT_NE(std::find(at, calls.end(), second), calls.end());
}

// Parses the language source itself instead of asking gStringBase, so both keys must be in the
// English file with a text that is not empty.
TEST(Supply, PanelTextsHaveEnglish) {
    std::vector<sStringRecord> records;
    std::string error;
    ASSERT_TRUE(ParseStringSource(ReadBytes(std::string(BRV_SOURCE_DIR) + "/data/lang_ENG.txt"), records, error));
    for (const char* key :
         {"calculating_supply:_determining_groups_of_cities...", "calculating_supply:_supply_goes_to_units..."}) {
        const auto found =
            std::find_if(records.begin(), records.end(), [key](const sStringRecord& r) { return r.key == key; });
        ASSERT_NE(found, records.end()) << key;
        EXPECT_FALSE(found->text.empty());
    }
}

// Constants come from a data file: costs below 1, extreme values and a harbour radius that is no number must
// neither hang the searches nor overflow.
TEST(Supply, ExtremeConstantsNeitherHangNorOverflow) {
    const struct {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*set)(cScenarioConstants&);
        // The city, harbour and ship steps all run, so the value may come from any of them. Costs
        // of 0 or below count as 1, giving 10 - 1 = 9. The huge radius lifts the unit to INT_MAX
        // while the source stays the Port's.
        int landSupply;  // the unit beside the city, after the whole pass
        int sourceColumn;
    } cases[] = {
        {"terrain costs 0",
         [](cScenarioConstants& c) {
             for (int t = 0; t <= 8; ++t) c.SetInt(kSlotTerrainCostBase + t, 0);
         },
         9, 2},
        {"terrain costs negative",
         [](cScenarioConstants& c) {
             for (int t = 0; t <= 8; ++t) c.SetInt(kSlotTerrainCostBase + t, -1000);
         },
         9, 2},
        {"terrain costs at the int limit",
         // Out of reach: the unit keeps its supply one impulse and the ships give 2 x 2 - 1.
         [](cScenarioConstants& c) {
             for (int t = 0; t <= 8; ++t) c.SetInt(kSlotTerrainCostBase + t, INT_MAX);
         },
         3, -1},
        {"full supply at the int limit", [](cScenarioConstants& c) { c.SetInt(kSlotFullSupply, INT_MAX); }, INT_MAX - 1,
         2},
        {"full supply negative", [](cScenarioConstants& c) { c.SetInt(kSlotFullSupply, INT_MIN); }, 3, -1},
        {"harbour radius no number", [](cScenarioConstants& c) { c.SetFloat(kSlotHarbourRadius, std::nanf("")); }, 9,
         2},
        {"harbour radius huge", [](cScenarioConstants& c) { c.SetFloat(kSlotHarbourRadius, 1e30f); }, INT_MAX, 2},
        {"ship values at the limits",
         [](cScenarioConstants& c) {
             c.SetInt(kSlotShipSupplyCap, INT_MAX);
             c.SetInt(kSlotShipSearchRange, INT_MAX);
             for (int type = kAircraftCarrier; type <= kAmphibiousShip; ++type)
                 c.SetInt(kSlotOwnShipBase + type, INT_MAX);
         },
         INT_MAX - 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sSupplyGame game(kStrait);
        // The constants go to every country, since the pass reads them for each side and not just
        // for the unit's owner.
        for (auto& country : game->countries) c.set(country->constants);
        game.AddCity(L"Port", 2, 0, CITY_REGULAR_SUPPLY, 3);
        cJednostkaLadowa* unit = game.AddLand(1, 2, 1, 0, 0);
        game.AddLand(1, 1, 2, 0, 0, kArtificialHarbour);
        // A unit of country 3, which has no city here, takes the other side through the pass with
        // the same constants.
        game.AddLand(3, 3, 2, 0, 0);
        game.AddFleet(1, 257, {41, 41});
        game->RunSupplyPass();
        EXPECT_EQ(unit->GetSupply(), c.landSupply);
        EXPECT_EQ(unit->GetSupplySourceCol(), c.sourceColumn);
    }
}

// Country 2 is given the id 9, yet the unit it owns must still be supplied as country 2's. The
// position in the logged line counts from 0. The 9 expected of the unit is its supply, the full 10
// less one plain hex, and has nothing to do with the id.
TEST(Supply, MisnumberedCountryIsLoggedAndTakesItsPosition) {
    sSupplyGame game("size 2 1\ncountries 4\nterrain\n..\ncontroller\n21\n");
    game->countries.ById(2)->id = 9;
    game.AddCity(L"Depot", 0, 0, CITY_REGULAR_SUPPLY, 7);
    cJednostkaLadowa* unit = game.AddLand(2, 1, 0, 0, 0);
    CapturedLog log;
    game->RunSupplyPass();
    EXPECT_TRUE(log.Contains(L"ERROR: the country at position 1 has ID 9"));
    EXPECT_EQ(unit->GetSupply(), 9);
}

}  // namespace
