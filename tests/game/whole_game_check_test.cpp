// The whole-game check on the small fixture game: clean as loaded, and each contradiction a step of play could
// leave behind found and placed where a save of it would hold the row, and refused by the load of that save.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <string>

#include "countries/country.h"
#include "countries/relations.h"
#include "game/game.h"
#include "game/save_game.h"
#include "game/whole_game_check.h"
#include "kit/game_lock.h"
#include "kit/paths.h"
#include "kit/text_codec.h"
#include "map/cities.h"
#include "map/city_graph.h"
#include "map/hex_map.h"
#include "map/sea_graph.h"
#include "scenario_fixture.h"
#include "units/commander.h"
#include "units/convoy.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "units/unit_types.h"

namespace {

// Finds an air unit on the map by walking the list, so units waiting in the pool are not seen
// here. A missing ID throws, which ends the test with an error instead of letting a case damage
// the wrong thing or nothing at all.
cJednostkaLotnicza& Air(cGame& game, int id) {
    for (cJednostkaLotnicza* unit : game.units.airUnits)
        if (unit->id == id) return *unit;
    throw std::runtime_error("no air unit " + std::to_string(id));
}

// A unit of the land-and-air pool.
cJednostka& Pooled(cGame& game, int category, int id) {
    // The pool mixes land and air units, and an ID is unique only within its kind (the fixture has
    // both a land unit 1 and an air unit 1). The category therefore has to match as well as the
    // ID.
    for (cJednostka* unit : game.units.landAirPool)
        if (unit->GetCategory() == category && unit->id == id) return *unit;
    throw std::runtime_error("no pooled unit " + std::to_string(id));
}

// Searches only the list kept for the given owner. The reference points into that list, so a case
// can change the convoy's own owner field while the convoy stays filed under the old country,
// which is how one case makes a convoy of no country.
sConvoy& Convoy(cGame& game, int owner, int id) {
    for (sConvoy& convoy : *game.convoyTable->ConvoysOf(owner))
        if (convoy.id == id) return convoy;
    throw std::runtime_error("no convoy " + std::to_string(id));
}

// Looks the node up by its main hex and uses the result at once, so the column and row must be
// those of a node in the fixture. Cases that move a port take this reference first and change its
// hex afterwards, since the lookup goes by the old place.
sWezelGrafuMorz& PortAt(cGame& game, int column, int row) {
    return game.seaGraph.Node(game.seaGraph.FindNodeByMainHex(column, row));
}

// Gives the first fleet of the country in list order, which is enough while a case needs just one.
// Cases that change the owner keep the reference, because a second search under the old country
// would no longer find that fleet.
cFleet& FleetOf(cGame& game, int owner) {
    for (cFleet* fleet : game.fleets)
        if (fleet->owner == owner) return *fleet;
    throw std::runtime_error("no fleet of country " + std::to_string(owner));
}

// Where a unit freed without telling its commander stood: never read, only compared.
alignas(cJednostkaLadowa) unsigned char gFreedUnit[sizeof(cJednostkaLadowa)];

// Moves a unit of the map to a free hex, as a rule that forgot to ask would.
void Put(cGame& game, cUnit& unit, int column, int row) {
    // The old hex is found through the unit's own column and row, so it has to be emptied before
    // they change. Otherwise the old hex would go on pointing at the unit and add a second
    // contradiction.
    game.map->GetHex(unit.column, unit.row).unit = nullptr;
    unit.column = column;
    unit.row = row;
    // Whatever stood on the target hex would be overwritten here, hence the need for a free one.
    // With hex and unit agreeing again, the only rule left broken is the one about where the unit
    // may stand.
    game.map->GetHex(column, row).unit = &unit;
}

// What the load of a damaged game's save makes of the contradiction.
enum class eSaved {
    kRefused,     // the load ends with an error
    kRowDropped,  // the air units' reader drops the row, and a box says so: the unit is lost
    kRepaired,    // the writer writes what the pointers say and the reader links it again: an invariant of play
    kNotSaved,    // the damage is to what a save does not hold (a country's constants are the scenario's)
};

// What the save makes of it: it mends what a load would mend, and writes a set only when it reads back, so it
// refuses what a load of the game would refuse and writes the rest.
eSaveOutcome GateOutcome(eSaved saved) {
    // A dropped row counts as saved too: the save mends the unit in the game before writing, so
    // the gated save succeeds even though a load of the unmended save loses that unit.
    return saved == eSaved::kRefused ? eSaveOutcome::kRuleBroken : eSaveOutcome::kSaved;
}

// One row of the table. The damage runs on a freshly loaded game, and its captureless functions
// leave nothing behind for the next case. The name in what is also the key into the refusals map
// further down, so both must be spelled alike.
struct sCase {
    const char* what;
    std::function<void(cGame&)> damage;
    std::string file;      // the file the contradiction is placed in
    // Matched as a plain substring, together with the file, against one and the same finding. It
    // should be long enough to tell the meant rule from others the same damage may break.
    std::string fragment;  // what its line says
    // A case that gives no fifth value expects the strictest result: the gated save is refused and
    // the load of the ungated one fails.
    eSaved saved = eSaved::kRefused;
};

// No findings give an empty string, so comparing with "" tests for a clean game and prints each
// finding, one to a line, when the test fails.
std::string Joined(const std::vector<sContradiction>& found) {
    std::string text;
    for (const sContradiction& c : found) text += EncodeUtf8(c.Where()) + "\n";
    return text;
}

}  // namespace

// Each case is also saved past the save's gate and loaded again: what the check finds, the load refuses, but for
// the invariants of play a case names (the save does not hold them, or its reader drops the row with a box). The
// save itself mends what the load mends, naming the rule in the log, and refuses the rest.
TEST(WholeGameCheck, TheFixtureIsCleanAndEachContradictionIsFoundWhereASaveHoldsIt) {
    // Being a compile-time constant, it can be used inside the lambdas below without being
    // captured.
    constexpr int kNeutral = 4;
    const std::vector<sCase> cases = {
        {"a landed unit that keeps its ship's ID",
         [](cGame& g) { LandUnitWithId(g, 1).transporterId = 3; }, "land_units.csv",
         "is not aboard, yet it names ship 3", eSaved::kRepaired},
        {"a unit aboard a ship that carries another",
         [](cGame& g) { ShipWithId(g, 3).carriedUnit = nullptr; }, "land_units.csv", "which carries another",
         eSaved::kRepaired},
        {"a unit aboard a ship that is gone",
         [](cGame& g) {
             // The ship leaves both the list of ships on the map and its fleet, so nothing on the
             // map leads to it any more. Its cargo is not touched and still names ship 3, and that
             // is the contradiction.
             cJednostkaMorska& ship = ShipWithId(g, 3);
             std::erase(g.units.navalUnits, &ship);
             std::erase(ship.fleet->ships, &ship);
             g.units.navalPool.push_back(&ship);  // still deleted with the game
         },
         "land_units.csv", "rides ship 3, which is not on the map"},
        {"a unit aboard a ship of another country (the ship handed over, the cargo not)",
         [](cGame& g) { ShipWithId(g, 3).carriedUnit->owner = 3; }, "land_units.csv", "of country 3 rides"},
        {"an artificial harbour aboard a ship",
         [](cGame& g) { ShipWithId(g, 3).carriedUnit->SetType(kArtificialHarbour); }, "land_units.csv",
         "is an artificial harbour (type 60), yet it rides"},
        {"two allies at war",
         [](cGame& g) {
             // Leader and member of the same alliance, with the war set from both sides. The war
             // table is thus symmetric, and the finding is about the alliance and not about a
             // one-sided war.
             g.countries.ById(1)->alliance = kAlliesLeader;
             g.countries.ById(3)->alliance = kAlliesMember;
             g.relations.SetWar(1, 3, true);
             g.relations.SetWar(3, 1, true);
         },
         "relations.csv", "are at war, yet both are in one alliance"},
        {"a corps on a neutral's land",
         [](cGame& g) { Put(g, LandUnitWithId(g, 2), 11, 4); }, "land_units.csv",
         "held by country 4, which is neither its own nor an ally"},
        {"a corps at sea without a ship", [](cGame& g) { Put(g, LandUnitWithId(g, 2), 6, 6); }, "land_units.csv",
         "stands on the sea hex (6, 6) and rides no ship"},
        {"land held by a country out of the game",
         [](cGame& g) {
             // The neutral is switched off first and then given a hex, so the land is held by a
             // country that is already out of the game.
             g.countries.ById(kNeutral)->isActive = false;
             g.map->GetHex(11, 7).controller = kNeutral;
             // Its corps gone, its land is the only thing it holds.
             cJednostkaLadowa& corps = LandUnitWithId(g, 6);
             // Hex and list both let go of the corps before it is deleted. In the other order they
             // would hold a pointer to freed memory, and the check and the save would follow it.
             g.map->GetHex(corps.column, corps.row).unit = nullptr;
             std::erase(g.units.landUnits, &corps);
             delete &corps;
         },
         "countries.csv", "the country is not active, yet it controls land hex"},
        {"a convoy of a country out of the game",
         [](cGame& g) {
             // Country 2 also has a fleet, so this one change can raise findings in other files.
             // That does no harm, since the case passes as soon as one finding matches its file
             // and fragment.
             g.countries.ById(2)->isActive = false;
         },
         "convoys.csv", "country 2 (", },
        {"a ship of another country in a fleet", [](cGame& g) { ShipWithId(g, 2).owner = 2; }, "naval_units.csv",
         "belongs to country 2, but its fleet Home Fleet"},
        {"a ship in no fleet",
         [](cGame& g) {
             // Only the fleet's list forgets the ship. The ship stays on the map and still points
             // at its fleet, so a load can put it back where it says it belongs, and the case
             // expects a repair and not a refusal.
             cJednostkaMorska& ship = ShipWithId(g, 2);
             std::erase(ship.fleet->ships, &ship);
         },
         "naval_units.csv", "is in no fleet of the game", eSaved::kRepaired},
        {"a fleet in an enemy's port",
         [](cGame& g) {
             // Each fleet of country 1 is sent to the node, so the case does not depend on which
             // of them comes first in the list.
             g.relations.SetWar(1, 2, true);
             for (cFleet* fleet : g.fleets)
                 if (fleet->owner == 1) fleet->node = 4;  // Eastport's
         },
         "fleets.csv", "its enemy"},
        {"a commander leading two units",
         [](cGame& g) { LandUnitWithId(g, 2).commander = LandUnitWithId(g, 1).commander; }, "land_units.csv", "already leads 1st Rifles"},
        {"a unit naming a commander who leads nobody",
         [](cGame& g) { LandUnitWithId(g, 1).commander->unit = nullptr; }, "land_units.csv", "leads no unit, yet unit 1st Rifles",
         eSaved::kRepaired},
        {"a commander of another country",
         [](cGame& g) {
             // The country is changed on the commander himself, while he and the unit still point
             // at each other. The link is sound and only the countries differ.
             sCommander* general = LandUnitWithId(g, 1).commander;
             general->country = 3;
         },
         "land_units.csv", "serves country 3, the unit country 1"},
        {"a unit off the map",
         [](cGame& g) {
             // The hex is emptied while the corps still has its real place; at (900, 900) there
             // would be no hex to look up.
             cJednostkaLadowa& corps = LandUnitWithId(g, 2);
             g.map->GetHex(corps.column, corps.row).unit = nullptr;
             corps.column = corps.row = 900;
         },
         "land_units.csv", "stands off the map at (900, 900)"},
        {"two units on one hex",
         [](cGame& g) {
             // The corps takes the Rifles' coordinates, but the hex keeps pointing at the Rifles.
             // Two units now name hex (1, 2) and the hex knows one, so the finding is placed on
             // the corps, the one the hex does not hold.
             cJednostkaLadowa& corps = LandUnitWithId(g, 2);
             g.map->GetHex(corps.column, corps.row).unit = nullptr;
             corps.column = LandUnitWithId(g, 1).column;
             corps.row = LandUnitWithId(g, 1).row;
         },
         "land_units.csv", "Iron Corps (ID=2) stands on hex (1, 2), which holds another unit"},
        {"a unit on land nobody holds",
         [](cGame& g) { g.map->GetHex(LandUnitWithId(g, 2).column, LandUnitWithId(g, 2).row).controller = 0; }, "land_units.csv",
         "held by country 0, which is neither its own nor an ally"},
        {"a cargo ship's troops aboard a landing ship",
         [](cGame& g) { ShipWithId(g, 3).SetType(kAmphibiousShip); }, "land_units.csv", "which is not a ship of its kind",
         eSaved::kRepaired},
        {"troops aboard that name another ship",
         [](cGame& g) { ShipWithId(g, 3).carriedUnit->transporterId = 6; }, "land_units.csv", "but names ship 6",
         eSaved::kRepaired},
        {"troops aboard and on a hex",
         [](cGame& g) {
             // The Rifles stay in the ship's hold and merely gain coordinates; hex (6, 5) is not
             // told of them. The case expects the load to settle this by what the ship carries.
             cJednostkaLadowa& rifles = *ShipWithId(g, 3).carriedUnit;
             rifles.column = 6;
             rifles.row = 5;
         },
         "land_units.csv", "is aboard Carrier Mule (ID=3) and on hex (6, 5)", eSaved::kRepaired},
        {"a ship carrying a unit that stands ashore",
         [](cGame& g) { ShipWithId(g, 2).carriedUnit = &LandUnitWithId(g, 2); }, "naval_units.csv",
         "carries Iron Corps (ID=2), which is not aboard it", eSaved::kRepaired},
        {"a ship one fleet lists that names another",
         [](cGame& g) { ShipWithId(g, 2).fleet = &FleetOf(g, 2); }, "naval_units.csv",
         "is listed by fleet Home Fleet (ID=1), yet names another"},
        {"a commander whose unit was freed",
         [](cGame& g) { LandUnitWithId(g, 1).commander->unit = reinterpret_cast<cUnit*>(gFreedUnit); }, "commanders.csv",
         "leads a unit that is no longer in the game", eSaved::kRepaired},
        {"a commander whose unit names nobody",
         [](cGame& g) { LandUnitWithId(g, 1).commander = nullptr; }, "commanders.csv",
         "leads 1st Rifles (ID=1), which names another"},
        {"a unit of a country out of the game",
         [](cGame& g) { g.countries.ById(3)->isActive = false; }, "countries.csv",
         "the country is not active, yet it owns unit Sky Brigade (ID=4)"},
        {"a resources site the city graph leads to",
         [](cGame& g) {
             // A resources site is wrong only when a link reaches it, so the case needs both
             // halves: a link added to the first node, and the city of the second node turned into
             // a resources site.
             std::vector<sCityNode>& nodes = g.citiesDiagram.Nodes();
             // Inside a lambda this assertion leaves only the lambda, not the test. The failure is
             // still recorded, but the loop goes on with an undamaged game and stops when no
             // contradiction is found.
             ASSERT_GE(nodes.size(), 2u);
             nodes[0].links.push_back({1, 0, 7});
             nodes[1].city->type = CITY_RESOURCES;
         },
         "cities.csv", "is a resources site, which has no place in the city graph, yet line 7 of"},
        {"a sum beyond what a save holds",
         [](cGame& g) { g.countries.ById(1)->amphibiousInvasionMax = 1000007; }, "countries.csv",
         "is 1000007, outside -1000000 to 1000000"},
        // The map's hexes.
        {"land nobody holds", [](cGame& g) { g.map->GetHex(0, 7).controller = 0; }, "map.brv",
         "the controller of hex (0, 7) is 0, which names no country of the game (1 to 5)"},
        {"land owned by a country the game does not have", [](cGame& g) { g.map->GetHex(0, 7).owner = 9; }, "map.brv",
         "the owner of hex (0, 7) is 9"},
        {"land first owned by a country the game does not have",
         [](cGame& g) { g.map->GetHex(0, 7).originalOwner = 9; }, "map.brv", "the original owner of hex (0, 7) is 9"},
        {"a hex of a sea node the graph lacks", [](cGame& g) { g.map->GetHex(6, 0).seaNode = 99; }, "map.brv",
         "hex (6, 0) has sea node 99, but there are 5 sea nodes"},
        {"a terrain without pictures", [](cGame& g) { g.map->GetHex(0, 7).terrain = 8; }, "map.brv",
         "hex 0,7 has terrain 8"},
        {"a weather without tables", [](cGame& g) { g.map->GetHex(0, 7).weather = 3; }, "map.brv",
         "hex 0,7 has weather 3"},
        {"a fort above the highest level", [](cGame& g) { g.map->GetHex(0, 7).fortLevel = 10; }, "map.brv",
         "hex 0,7 has fort level 10"},
        {"a fort no bombardment of one country's constants touches",
         [](cGame& g) {
             // At 20 per cent a level, a fort of level 5 takes away 5 x 20 = 100 per cent, so
             // nothing of a bombardment is left. Level 5 is not too high in itself; it is the
             // constant of this one country that makes it so.
             g.countries.ById(3)->constants.SetInt(705, 20);  // per cent per fort level
             g.map->GetHex(0, 7).fortLevel = 5;
         },
         "map.brv", "the fort of hex (0, 7) is of level 5, which takes away every per cent of a bombardment",
         eSaved::kNotSaved},
        {"a city on water without a holder",
         [](cGame& g) {
             // Only the terrain changes. City and hex stay linked, so the finding can name the
             // city and its place.
             sHex& hex = g.map->GetHex(1, 1);  // Northcap
             hex.terrain = TERRAIN_WATER;
         },
         "map.brv", "city Northcap at (1, 1) lies on water, which has no controller"},
        // The war table.
        {"a war one side does not fight",
         [](cGame& g) {
             g.relations.SetListener(nullptr);  // nobody is sent anywhere: the table alone is wrong
             // One call sets one direction: country 1 now fights country 4, but not the other way
             // round. Cases that want a proper war make a second call with the countries swapped.
             g.relations.SetWar(1, 4, true);
         },
         "relations.csv",
         "country 1 is at war with country 4, but not country 4 with country 1"},
        {"losses that are no number",
         [](cGame& g) { g.relations.AddLosses(2, 3, std::numeric_limits<float>::quiet_NaN()); }, "losses.csv",
         "country 2: losses dealt to country 3 is nan, outside 0 to 1e+06"},
        // What each unit's row says of it.
        {"a unit of the map in reserve", [](cGame& g) { LandUnitWithId(g, 2).inReserve = true; }, "land_units.csv",
         "Iron Corps (ID=2) is in reserve, yet stands on hex (2, 2)"},
        {"an air unit of the map in reserve", [](cGame& g) { Air(g, 1).inReserve = true; }, "air_units.csv",
         "North Wing (ID=1) is in reserve, yet stands on hex (3, 1)", eSaved::kRowDropped},
        {"a unit of the pool not in reserve",
         [](cGame& g) { Pooled(g, kCategoryLand, 9).inReserve = false; }, "land_units.csv",
         "Reserve Mech (ID=9) waits in the pool, yet is not in reserve"},
        {"a unit of the pool on a hex",
         [](cGame& g) {
             // The wing stays in the pool and in reserve, and no hex points at it. Its own
             // coordinates are the only thing out of step.
             cJednostka& wing = Pooled(g, kCategoryAir, 3);
             wing.column = 1;
             wing.row = 6;
         },
         "air_units.csv", "Long Range (ID=3) waits in the pool, yet names hex (1, 6)", eSaved::kRowDropped},
        {"a harbour in the pool",
         [](cGame& g) {
             // Everything else about a move to the pool is done properly here: hex emptied, map
             // list left, coordinates at -1, reserve flag set. What remains wrong is the type
             // alone, since a harbour may not wait in the pool.
             cJednostkaLadowa& harbour = LandUnitWithId(g, 5);
             g.map->GetHex(harbour.column, harbour.row).unit = nullptr;
             std::erase(g.units.landUnits, &harbour);
             harbour.column = harbour.row = -1;
             harbour.inReserve = true;
             g.units.landAirPool.push_back(&harbour);
         },
         "land_units.csv", "Harbour One (ID=5) is an artificial harbour (type 60), yet it waits in the pool"},
        {"a land unit of an air type", [](cGame& g) { LandUnitWithId(g, 2).SetType(kFighter); }, "land_units.csv",
         "Iron Corps (ID=2) is of type 20, which is not a type of this file"},
        {"a supply source off the map",
         [](cGame& g) {
             // Row 2 lies on the map and column 40 does not, so one bad half is enough for the
             // pair to be refused.
             LandUnitWithId(g, 2).SetSupplySourceCol(40);
             LandUnitWithId(g, 2).SetSupplySourceRow(2);
         },
         "land_units.csv", "Iron Corps (ID=2) names hex (40, 2), which is not on the map"},
        {"half a target of the computer's", [](cGame& g) { LandUnitWithId(g, 1).computerTargetRow = -1; }, "land_units.csv",
         "1st Rifles (ID=1) names hex (4, -1), which is not on the map"},
        {"a ship of a fleet in reserve", [](cGame& g) { ShipWithId(g, 2).inReserve = true; }, "naval_units.csv",
         "Bulwark (ID=2) lies in a fleet, yet is in reserve"},
        {"a ship of the pool not in reserve", [](cGame& g) { g.units.navalPool.front()->inReserve = false; },
         "naval_units.csv", "Spare Cruiser (ID=7) waits in the pool, yet is not in reserve"},
        {"a ship above its hit points", [](cGame& g) { ShipWithId(g, 2).hitPoints = 11; }, "naval_units.csv",
         "Bulwark (ID=2) has 11 hit points, above its Max HP 10"},
        {"a ship of a fleet without hit points", [](cGame& g) { ShipWithId(g, 2).hitPoints = 0; }, "naval_units.csv",
         "Bulwark (ID=2) has 0 hit points: it would have been sunk"},
        // The countries rows name.
        {"a unit of no country", [](cGame& g) { Air(g, 2).owner = 6; }, "air_units.csv",
         "East Strike (ID=2) belongs to country 6, which names no country"},
        {"a commander of no country", [](cGame& g) { g.units.commanders.back()->country = 0; }, "commanders.csv",
         "commander Maj. Quill (ID=5) serves country 0, which names no country"},
        {"a fleet of no country",
         [](cGame& g) {
             cFleet& raiders = FleetOf(g, 2);
             raiders.owner = 7;
             // The ships and the troops aboard change country along with the fleet. Left behind,
             // they would break the rules that a ship belongs to its fleet's country and cargo to
             // its ship's, and blur the case.
             for (cJednostkaMorska* ship : raiders.ships) ship->owner = 7;
             for (cJednostkaLadowa* unit : g.units.landUnitsOnAmphibious) unit->owner = 7;
         },
         "fleets.csv", "fleet Raiders (ID=2) belongs to country 7, which names no country"},
        {"a convoy of no country", [](cGame& g) { Convoy(g, 2, 2).owner = -3; }, "convoys.csv",
         "convoy 2 belongs to country -3, which names no country"},
        // IDs given twice.
        {"a land unit's ID given twice", [](cGame& g) { LandUnitWithId(g, 3).id = 9; }, "land_units.csv",
         "land unit ID 9 is given twice"},
        {"a ship's ID given twice", [](cGame& g) { ShipWithId(g, 5).id = 7; }, "naval_units.csv", "ship ID 7 is given twice"},
        {"a fleet's ID given twice", [](cGame& g) { FleetOf(g, 2).id = 1; }, "fleets.csv", "fleet ID 1 is given twice"},
        {"a commander's ID given twice", [](cGame& g) { g.units.commanders.back()->id = 4; }, "commanders.csv",
         "commander ID 4 is given twice"},
        {"a convoy's ID given twice", [](cGame& g) { Convoy(g, 2, 2).id = 1; }, "convoys.csv",
         "convoy ID 1 is given twice"},
        // Fleets and their orders.
        {"a fleet whose ships all left the map",
         [](cGame& g) {
             // The loop walks the fleet's own list while erasing from the map's list, so the list
             // being walked does not change. The fleet goes on listing its ships, but none of them
             // is on the map, and for the check that is a fleet without ships.
             for (cJednostkaMorska* ship : FleetOf(g, 2).ships) {
                 std::erase(g.units.navalUnits, ship);
                 g.units.navalPool.push_back(ship);  // still deleted with the game
                 ship->inReserve = true;
             }
         },
         "fleets.csv", "fleet Raiders (ID=2) has no ship"},
        {"a fleet sailing for a node the graph lacks", [](cGame& g) { FleetOf(g, 2).aiDestinationNode = 0; },
         "fleets.csv", "fleet Raiders (ID=2) sails for sea node 0, which does not exist"},
        {"a fleet invading off the map", [](cGame& g) { FleetOf(g, 2).aiInvasionColumn = 12; }, "fleets.csv",
         "fleet Raiders (ID=2) names hex (12, 2), which is not on the map"},
        // Ports, the impulse's closer, the computer's settings and the cities' supply.
        {"a port above its largest size", [](cGame& g) { PortAt(g, 8, 1).portSize = 3; }, "sea_nodes.csv",
         "has port size 3 of 2, outside 0 to its largest (at most 9)"},
        {"no country to close the impulse", [](cGame& g) { g.countries.ById(5)->politicalStrength = 0; },
         "countries.csv", "no country is active and of political strength -1"},
        // What an event or a hand-edited file could set: the closer in an alliance, at war or pressed, another
        // country taken for it or put behind it in the turn order, a level past the scenario's highest, a port on
        // a city that is not its port city.
        {"the closer in an alliance", [](cGame& g) { g.countries.ById(5)->alliance = kAxisMember; }, "countries.csv",
         "country 5 (Endturn) closes each impulse and joins no alliance, yet its alliance is 2"},
        {"the closer at war",
         [](cGame& g) {
             // With the listener gone, setting the war changes only the table. Both directions are
             // set, so the one rule broken is that the closer fights nobody.
             g.relations.SetListener(nullptr);
             g.relations.SetWar(5, 4, true);
             g.relations.SetWar(4, 5, true);
         },
         "relations.csv", "country 5 (Endturn) closes each impulse and is at war with nobody, yet it is at war with "
         "country 4"},
        {"another country of strength -1", [](cGame& g) { g.countries.ById(4)->politicalStrength = -1; },
         "countries.csv", "country 4 (Westholm): Polit. Str. (column 12) is -1, which only the country that closes "
         "each impulse holds"},
        {"the closer about to join an alliance", [](cGame& g) { g.countries.ById(5)->allianceEntry = 40; },
         "countries.csv", "country 5 (Endturn) closes each impulse and joins no alliance, yet its alliance entry is 40"},
        {"another country taken for the closer",
         [](cGame& g) {
             // There is still exactly one country of strength -1, so this is not the duplicate of
             // the case above. What is wrong is which one: the load wants it to be the table's
             // last country, here 5, and finds it on country 4.
             g.countries.ById(4)->politicalStrength = -1;
             g.countries.ById(5)->politicalStrength = 10;
         },
         "countries.csv", "no country is active and of political strength -1"},
        {"a strength below the turn order's", [](cGame& g) { g.countries.ById(2)->politicalStrength = -5; },
         "countries.csv", "Polit. Str. (column 12) is -5, outside -1 to 100"},
        {"a technology level past the scenario's highest",
         [](cGame& g) { g.countries.ById(1)->techLevel[kTechLandDoctrine] = 6; }, "countries.csv",
         "country 1: Land warfer doctrine (0-5) (column 17) is 6, above the scenario's highest level 5"},
        {"the closer pressed", [](cGame& g) { g.countries.ById(1)->aiData.countriesToPress.push_back(5); },
         "ai_data.csv", "country 5 (Endturn) closes each impulse: it presses nobody and nobody presses it"},
        {"a port on an inland city",
         [](cGame& g) {
             // The node keeps its port and its links and only its main hex moves, from (4, 6) to
             // Millbrook's (2, 5). The reference must be taken before the move, because the lookup
             // goes by the main hex.
             sWezelGrafuMorz& port = PortAt(g, 4, 6);
             port.column = 2;  // Millbrook
             port.row = 5;
         },
         "sea_nodes.csv", "is a port, but Millbrook on its main hex (2, 5) is no port city (type 1)"},
        {"a port on another port's city",
         [](cGame& g) {
             // Harbourton is a port city, so the rule of the case above is met. The clash is that
             // node 3 already has its port on this hex, and one city cannot serve two nodes.
             sWezelGrafuMorz& port = PortAt(g, 4, 6);
             port.column = 5;  // Harbourton, node 3's
             port.row = 2;
         },
         "sea_nodes.csv", "is a port on the hex (5, 2) of Harbourton, whose port is sea node 3"},
        {"a port city made a normal city", [](cGame& g) { g.map->GetHex(8, 1).city->type = CITY_REGULAR; },
         "sea_nodes.csv", "is a port, but Eastport on its main hex (8, 1) is no port city (type 1)"},
        {"a computer's setting beyond what a save holds",
         [](cGame& g) { g.countries.ById(1)->aiData.currentTargets.push_back({4, 4, 1000001}); }, "ai_data.csv",
         "country 1: CurrentTargets value 9 is 1000001, outside -1000000 to 1000000"},
        {"a computer's real beyond what a save holds",
         [](cGame& g) { g.countries.ById(2)->aiData.newUnitPurchaseData[1].ratio = 2.0e6f; }, "ai_data.csv",
         "country 2: NewUnitPurchaseData value 4 is 2e+06"},
        {"an obligatory landing at a city without a port",
         [](cGame& g) {
             // The list holds the city itself and not its coordinates; the finding gets the name
             // and the hex (9, 3) from it.
             g.countries.ById(1)->aiData.obligatorySeaInvasionTargets.push_back(g.map->GetHex(9, 3).city);
         },
         "ai_data.csv", "the city Steelburg at (9, 3) is not a port, and this list names ports only"},
        {"a city's supply beyond what a save holds",
         [](cGame& g) {
             // The table has one entry per country and starts at country 1, so index 2 is country
             // 3, as the finding says. The resize makes sure that the entry exists, and -1000001
             // is one below the lowest value allowed.
             std::vector<int>& supply = g.cities.front()->supplyTable;
             supply.resize(kFixtureCountries);
             supply[2] = -1000001;
         },
         "cities_supply_info.csv", "city Northcap: country 3 is -1000001, outside -1000000 to 1000000"},
    };
    // What the load's refusal says, for the cases that name it.
    const std::map<std::string, std::string> refusals = {
        {"the closer in an alliance",
         "field Alliance (column 8): the country of political strength -1 closes each impulse and joins no alliance"},
        {"the closer at war", "field war with country 4: country 5 (Endturn) closes each impulse"},
        {"another country of strength -1",
         "field Polit. Str. (column 12): political strength -1 marks the one country that closes each impulse, and "
         "country 4 (Westholm), read before, holds it already"},
        {"the closer about to join an alliance",
         "field Alliance entry (column 11): the country of political strength -1 closes each impulse and joins no "
         "alliance, so its alliance entry is 0, not 40"},
        {"another country taken for the closer",
         "field Polit. Str. (column 12): political strength -1 belongs to the placeholder that closes each impulse, "
         "the table's last country (here country 5); country 4 (Westholm) is not the last"},
        {"a strength below the turn order's", "field Polit. Str. (column 12)"},
        {"a technology level past the scenario's highest",
         "field Land warfer doctrine (0-5) (column 17): technology level 6 is above the scenario's highest, 5"},
        {"the closer pressed", "field CountriesToPress value 3: country 5 (Endturn) closes each impulse"},
        {"a port city made a normal city",
         "field Hex X, Hex Y: sea node 4 (Eastport) is a port, but Eastport on its main hex (8, 1) is no port city"},
    };
    // Each case gets its own folder, its own game and its own saves, so damage cannot leak from
    // one case into the next and their order does not matter.
    for (const sCase& c : cases) {
        // All cases share one test body; this adds the case's name to each failure reported below.
        SCOPED_TRACE(c.what);
        // Lives until the end of the case, since the second load reads the save written in the
        // block below.
        FixtureFolder fixture;
        {
            // The block ends the damaged game before the save is loaded, so the two games do not
            // exist side by side.
            cLoadedGame game;
            game.Load(kFixtureScenario, false);
            // Declared after the game and therefore released before the game is destroyed. It is
            // held through the check, the damage and both saves.
            GameLockGuard lock(__FILE__, __LINE__);
            // If the fixture is not clean to begin with, a later finding proves nothing about the
            // damage. The assertion therefore ends the whole test, remaining cases included.
            ASSERT_EQ(Joined(FindContradictions(*game)), "") << "the fixture as loaded";
            c.damage(*game);
            const std::vector<sContradiction> found = FindContradictions(*game);
            ASSERT_FALSE(found.empty());
            // File and fragment have to turn up in the same finding. Looking for them in the
            // joined text would also accept the right file from one line and the right words from
            // another.
            const bool named = std::any_of(found.begin(), found.end(), [&](const sContradiction& f) {
                const std::string where = EncodeUtf8(f.Where());
                return where.find(c.file) != std::string::npos && where.find(c.fragment) != std::string::npos;
            });
            // An expectation and not an assertion: the saves and the load are still tried when the
            // wording is off, and the full list of findings is printed to compare with.
            EXPECT_TRUE(named) << Joined(found);
            // Written past the save's own gate, before that mends the game.
            ASSERT_TRUE(game.Save(L"data\\save\\Damaged"));
            // Creating a folder that already exists is no error, so this holds whether or not the
            // save above has made it.
            std::filesystem::create_directories(ResolvePath(std::wstring_view(L"data\\save")));
            // This save goes through the gate and may change the game, which is why it comes after
            // the raw one. It goes to a folder of its own, so the damaged save stays as it was for
            // the load below.
            const sSaveResult gated = game->Saves().SaveToFolder(L"data\\save\\Gated");
            EXPECT_EQ(gated.outcome, GateOutcome(c.saved)) << EncodeUtf8(gated.reason);
            // Only these two kinds leave something to mend. A refused save is not written, and
            // damage the save does not hold gives it no rule to name in the log.
            if (c.saved == eSaved::kRepaired || c.saved == eSaved::kRowDropped) {
                EXPECT_TRUE(fixture.log.Contains(L"; mended before the save, as a load mends it")) << "the mended rule is named";
            }
            // Goes by the outcome that came back and not by the one the case expects, so a refusal
            // nobody expected still has its rule checked and printed.
            if (!gated.Saved()) {
                // The load's refusal, naming the file in the folder being saved.
                EXPECT_NE(gated.rule.find(L"data\\save\\Gated\\"), std::wstring::npos) << EncodeUtf8(gated.rule);
            }
        }
        // Kept outside the lambda because the loaded game that owns the boxes is gone when the
        // lambda returns.
        std::vector<std::wstring> boxes;
        // An empty line means that the load ran to its end; anything else is the error that
        // stopped it.
        const std::wstring refusal = FatalLineOf([&] {
            cLoadedGame saved;
            saved.Load(MakeFolderPattern(eGameFolder::kSaves, L"Damaged"), true);
            // Reached only when the load succeeds. After a refusal the list stays empty, and the
            // refused cases do not look at it.
            boxes = saved.MessageBoxes();
        });
        // Only some cases fix the wording of the load's refusal; the others are asked merely
        // whether there was one. An entry whose key matches no case is passed over silently, so
        // renaming a case means renaming its key here as well.
        if (const auto named = refusals.find(c.what); named != refusals.end()) {
            EXPECT_NE(EncodeUtf8(refusal).find(named->second), std::string::npos) << EncodeUtf8(refusal);
        }
        // Lists each value of eSaved without a default, so a compiler that warns about unhandled
        // enum values points here when a new one is added.
        switch (c.saved) {
            case eSaved::kRefused: EXPECT_NE(refusal, L"") << "the save loads"; break;
            case eSaved::kRowDropped:
                EXPECT_EQ(refusal, L"");
                // One damaged unit means one lost row and one box. A second box would mean that
                // the load dropped or complained about something else too.
                EXPECT_EQ(boxes.size(), 1u) << "the box that tells of the dropped row";
                break;
            case eSaved::kRepaired:
            // For both kinds the load must simply succeed. That the contradiction is gone
            // afterwards is not looked at here, nor are the boxes.
            case eSaved::kNotSaved: EXPECT_EQ(refusal, L""); break;
        }
    }
}
