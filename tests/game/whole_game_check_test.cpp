// The whole-game check on the small fixture game: clean as loaded, and each contradiction a step of play could
// leave behind found and placed where a save of it would hold the row.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "countries/country.h"
#include "game/game.h"
#include "game/whole_game_check.h"
#include "kit/game_lock.h"
#include "kit/text_codec.h"
#include "map/cities.h"
#include "map/city_graph.h"
#include "map/hex_map.h"
#include "scenario_fixture.h"
#include "units/commander.h"
#include "units/convoy.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "units/unit_types.h"

namespace {

cJednostkaLadowa& Land(cGame& game, int id) {
    for (cJednostkaLadowa* unit : game.units.landUnits)
        if (unit->id == id) return *unit;
    for (cJednostkaLadowa* unit : game.units.landUnitsOnTransports)
        if (unit->id == id) return *unit;
    for (cJednostkaLadowa* unit : game.units.landUnitsOnAmphibious)
        if (unit->id == id) return *unit;
    throw std::runtime_error("no land unit " + std::to_string(id));
}

cJednostkaMorska& Ship(cGame& game, int id) {
    for (cJednostkaMorska* ship : game.units.navalUnits)
        if (ship->id == id) return *ship;
    throw std::runtime_error("no ship " + std::to_string(id));
}

cFleet& FleetOf(cGame& game, int owner) {
    for (cFleet* fleet : game.fleets)
        if (fleet->owner == owner) return *fleet;
    throw std::runtime_error("no fleet of country " + std::to_string(owner));
}

// Where a unit freed without telling its commander stood: never read, only compared.
alignas(cJednostkaLadowa) unsigned char gFreedUnit[sizeof(cJednostkaLadowa)];

// Moves a unit of the map to a free hex, as a rule that forgot to ask would.
void Put(cGame& game, cUnit& unit, int column, int row) {
    game.map->GetHex(unit.column, unit.row).unit = nullptr;
    unit.column = column;
    unit.row = row;
    game.map->GetHex(column, row).unit = &unit;
}

struct sCase {
    const char* what;
    std::function<void(cGame&)> damage;
    std::string file;      // the file the contradiction is placed in
    std::string fragment;  // what its line says
};

std::string Joined(const std::vector<sContradiction>& found) {
    std::string text;
    for (const sContradiction& c : found) text += EncodeUtf8(c.Where()) + "\n";
    return text;
}

}  // namespace

TEST(WholeGameCheck, TheFixtureIsCleanAndEachContradictionIsFoundWhereASaveHoldsIt) {
    constexpr int kNeutral = 4;
    const std::vector<sCase> cases = {
        {"a landed unit that keeps its ship's ID",
         [](cGame& g) { Land(g, 1).transporterId = 3; }, "land_units.csv",
         "is not aboard, yet it names ship 3"},
        {"a unit aboard a ship that carries another",
         [](cGame& g) { Ship(g, 3).carriedUnit = nullptr; }, "land_units.csv", "which carries another"},
        {"a unit aboard a ship that is gone",
         [](cGame& g) {
             cJednostkaMorska& ship = Ship(g, 3);
             std::erase(g.units.navalUnits, &ship);
             std::erase(ship.fleet->ships, &ship);
             g.units.navalPool.push_back(&ship);  // still deleted with the game
         },
         "land_units.csv", "rides ship 3, which is not on the map"},
        {"a unit aboard a ship of another country (the ship handed over, the cargo not)",
         [](cGame& g) { Ship(g, 3).carriedUnit->owner = 3; }, "land_units.csv", "of country 3 rides"},
        {"an artificial harbour aboard a ship",
         [](cGame& g) { Ship(g, 3).carriedUnit->SetType(kArtificialHarbour); }, "land_units.csv",
         "is an artificial harbour (type 60), yet it rides"},
        {"two allies at war",
         [](cGame& g) {
             g.countries.ById(1)->alliance = kAlliesLeader;
             g.countries.ById(3)->alliance = kAlliesMember;
             g.relations.SetWar(1, 3, true);
             g.relations.SetWar(3, 1, true);
         },
         "relations.csv", "are at war, yet both are in one alliance"},
        {"a corps on a neutral's land",
         [](cGame& g) { Put(g, Land(g, 2), 11, 4); }, "land_units.csv",
         "held by country 4, which is neither its own nor an ally"},
        {"a corps at sea without a ship", [](cGame& g) { Put(g, Land(g, 2), 6, 6); }, "land_units.csv",
         "stands on the sea hex (6, 6) and rides no ship"},
        {"land held by a country out of the game",
         [](cGame& g) {
             g.countries.ById(kNeutral)->isActive = false;
             g.map->GetHex(11, 7).controller = kNeutral;
             // Its corps gone, its land is the only thing it holds.
             cJednostkaLadowa& corps = Land(g, 6);
             g.map->GetHex(corps.column, corps.row).unit = nullptr;
             std::erase(g.units.landUnits, &corps);
             delete &corps;
         },
         "countries.csv", "the country is not active, yet it controls land hex"},
        {"a convoy of a country out of the game",
         [](cGame& g) {
             g.countries.ById(2)->isActive = false;
         },
         "convoys.csv", "country 2 (", },
        {"a ship of another country in a fleet", [](cGame& g) { Ship(g, 2).owner = 2; }, "naval_units.csv",
         "belongs to country 2, but its fleet Home Fleet"},
        {"a ship in no fleet",
         [](cGame& g) {
             cJednostkaMorska& ship = Ship(g, 2);
             std::erase(ship.fleet->ships, &ship);
         },
         "naval_units.csv", "is in no fleet of the game"},
        {"a fleet in an enemy's port",
         [](cGame& g) {
             g.relations.SetWar(1, 2, true);
             for (cFleet* fleet : g.fleets)
                 if (fleet->owner == 1) fleet->node = 4;  // Eastport's
         },
         "fleets.csv", "its enemy"},
        {"a commander leading two units",
         [](cGame& g) { Land(g, 2).commander = Land(g, 1).commander; }, "land_units.csv", "already leads 1st Rifles"},
        {"a unit naming a commander who leads nobody",
         [](cGame& g) { Land(g, 1).commander->unit = nullptr; }, "land_units.csv", "leads no unit, yet unit 1st Rifles"},
        {"a commander of another country",
         [](cGame& g) {
             sCommander* general = Land(g, 1).commander;
             general->country = 3;
         },
         "land_units.csv", "serves country 3, the unit country 1"},
        {"a unit off the map",
         [](cGame& g) {
             cJednostkaLadowa& corps = Land(g, 2);
             g.map->GetHex(corps.column, corps.row).unit = nullptr;
             corps.column = corps.row = 900;
         },
         "land_units.csv", "stands off the map at (900, 900)"},
        {"two units on one hex",
         [](cGame& g) {
             cJednostkaLadowa& corps = Land(g, 2);
             g.map->GetHex(corps.column, corps.row).unit = nullptr;
             corps.column = Land(g, 1).column;
             corps.row = Land(g, 1).row;
         },
         "land_units.csv", "Iron Corps (ID=2) stands on hex (1, 2), which holds another unit"},
        {"a unit on land nobody holds",
         [](cGame& g) { g.map->GetHex(Land(g, 2).column, Land(g, 2).row).controller = 0; }, "land_units.csv",
         "held by country 0, which is neither its own nor an ally"},
        {"a cargo ship's troops aboard a landing ship",
         [](cGame& g) { Ship(g, 3).SetType(kAmphibiousShip); }, "land_units.csv", "which is not a ship of its kind"},
        {"troops aboard that name another ship",
         [](cGame& g) { Ship(g, 3).carriedUnit->transporterId = 6; }, "land_units.csv", "but names ship 6"},
        {"troops aboard and on a hex",
         [](cGame& g) {
             cJednostkaLadowa& rifles = *Ship(g, 3).carriedUnit;
             rifles.column = 6;
             rifles.row = 5;
         },
         "land_units.csv", "is aboard Carrier Mule (ID=3) and on hex (6, 5)"},
        {"a ship carrying a unit that stands ashore",
         [](cGame& g) { Ship(g, 2).carriedUnit = &Land(g, 2); }, "naval_units.csv",
         "carries Iron Corps (ID=2), which is not aboard it"},
        {"a ship one fleet lists that names another",
         [](cGame& g) { Ship(g, 2).fleet = &FleetOf(g, 2); }, "naval_units.csv",
         "is listed by fleet Home Fleet (ID=1), yet names another"},
        {"a commander whose unit was freed",
         [](cGame& g) { Land(g, 1).commander->unit = reinterpret_cast<cUnit*>(gFreedUnit); }, "commanders.csv",
         "leads a unit that is no longer in the game"},
        {"a commander whose unit names nobody",
         [](cGame& g) { Land(g, 1).commander = nullptr; }, "commanders.csv",
         "leads 1st Rifles (ID=1), which names another"},
        {"a unit of a country out of the game",
         [](cGame& g) { g.countries.ById(3)->isActive = false; }, "countries.csv",
         "the country is not active, yet it owns unit Sky Brigade (ID=4)"},
        {"a resources site the city graph leads to",
         [](cGame& g) {
             std::vector<sCityNode>& nodes = g.citiesDiagram.Nodes();
             ASSERT_GE(nodes.size(), 2u);
             nodes[0].links.push_back({1, 0, 7});
             nodes[1].city->type = CITY_RESOURCES;
         },
         "cities.csv", "is a resources site, which has no place in the city graph, yet line 7 of"},
        {"a sum beyond what a save holds",
         [](cGame& g) { g.countries.ById(1)->amphibiousInvasionMax = 1000007; }, "countries.csv",
         "is 1000007, outside -1000000 to 1000000"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        FixtureFolder fixture;
        cLoadedGame game;
        game.Load(kFixtureScenario, false);
        GameLockGuard lock(__FILE__, __LINE__);
        ASSERT_EQ(Joined(FindContradictions(*game)), "") << "the fixture as loaded";
        c.damage(*game);
        const std::vector<sContradiction> found = FindContradictions(*game);
        ASSERT_FALSE(found.empty());
        const bool named = std::any_of(found.begin(), found.end(), [&](const sContradiction& f) {
            const std::string where = EncodeUtf8(f.Where());
            return where.find(c.file) != std::string::npos && where.find(c.fragment) != std::string::npos;
        });
        EXPECT_TRUE(named) << Joined(found);
    }
}
