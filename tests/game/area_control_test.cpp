// Control over areas: absorption of a cut-off pocket, annexation, transfers and stripes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "countries/country.h"
#include "countries/diplomacy.h"
#include "events/event_records.h"
#include "events/world_effects.h"
#include "framework/preferences.h"
#include "game/area_control.h"
#include "game/country_operations.h"
#include "game/country_units.h"
#include "game/diplomacy_order.h"
#include "game/game.h"
#include "game_fixture.h"
#include "kit/game_lock.h"
#include "kit/helpers.h"
#include "map/cities.h"
#include "map/map_source.h"
#include "map/topography.h"
#include "units/fleet.h"

namespace {

// Arland (1) holds columns 0-2 with a city, Borvia (2) columns 3-4 and 8 with a city in each; Arland's
// pocket, columns 5-7, has no city of its own.
const char kPocketSource[] =
    "size 9 5\n"
    "countries 3\n"
    "terrain\n.........\n.........\n.........\n.........\n.........\n"
    "controller\n111221112\n111221112\n111221112\n111221112\n111221112\n";

struct sPocketGame : sCodeGame {
    sPocketGame() {
        LoadEnglishTexts();
        game->map = std::make_unique<cMap>();
        sMapSourceError error;
        EXPECT_TRUE(BuildMapFromSource(kPocketSource, *game->map, error)) << error.line;
        game->map->UpdateSeaZoneBorders(game->seaGraph);
        for (auto [column, row] : {std::pair{0, 2}, {3, 2}, {8, 2}}) {
            auto* city = new cCity;
            city->column = column;
            city->row = row;
            game->cities.push_back(city);
            game->map->GetHex(column, row).city = city;
        }
        game->relations.SetWar(1, 2, true);
        game->relations.SetWar(2, 1, true);
    }
    int Controller(int column, int row) { return game->map->GetHex(column, row).controller; }
};

TEST(HexAreas, PocketLosesItsEdgeFirstUnitsAndHarboursHold) {
    sPocketGame game;
    cJednostkaLadowa* unit = game.AddLand(1, 5, 2, 1);
    game->map->GetHex(5, 2).unit = unit;
    AbsorbUnsuppliedHexes(*game->map, game->cities);
    EXPECT_EQ(game.Controller(5, 2), 1);  // a unit holds its hex
    EXPECT_EQ(game.Controller(5, 0), 2);  // the edge goes to the first enemy neighbour
    EXPECT_EQ(game.Controller(7, 4), 2);
    EXPECT_EQ(game.Controller(6, 2), 1);  // the inner hex stays this impulse...
    EXPECT_EQ(game.Controller(1, 1), 1);  // ...and the linked side is untouched
    EXPECT_EQ(game->map->GetHex(5, 0).owner, 1);  // ownership never changes
    AbsorbUnsuppliedHexes(*game->map, game->cities);
    EXPECT_EQ(game.Controller(6, 2), 2);  // ...and goes at a later one
    EXPECT_EQ(game.Controller(5, 2), 1);

    // A harbour of the pocket's side protects the hexes closer than its radius, not one at the radius.
    const int distance = HexDistance(6, 2, 5, 0);
    for (bool inside : {true, false}) {
        sPocketGame again;
        auto* harbour = new cMulberry;
        harbour->owner = 1;
        harbour->column = 6;
        harbour->row = 2;
        again->units.landUnits.push_back(harbour);
        again->map->GetHex(6, 2).unit = harbour;
        again->CountryById(1)->constants.SetFloat(1129, static_cast<float>(inside ? distance + 1 : distance));
        AbsorbUnsuppliedHexes(*again->map, again->cities);
        EXPECT_EQ(again.Controller(5, 0), inside ? 1 : 2) << inside;
    }
}

TEST(HexAreas, AnnexationRows) {
    LoadEnglishTexts();
    sCodeGame game;
    game.AddCountry(4, L"Cordia", kAxisMember);
    game->relations.Reset(4);
    game->relations.SetWar(1, 2, true);
    game->relations.SetWar(2, 1, true);
    cMap& map = *game->map;
    // (3, 0) Borvia's own; (4, 0) Borvia holds Cordia's; (1, 0) Arland holds Borvia's.
    map.GetHex(4, 0).owner = 4;
    map.GetHex(1, 0).owner = 2;
    const struct {
        int column, row, unitOwner;
        bool staysOnMap;
    } units[] = {{3, 1, 4, false}, {3, 2, 1, true}, {3, 3, 3, false}};
    for (const auto& u : units) {
        cJednostkaLadowa* unit = game.AddLand(u.unitOwner, u.column, u.row, u.column * 10 + u.row);
        map.GetHex(u.column, u.row).unit = unit;
    }
    CapturedLog log;
    Annex(map, 2, 1);
    EXPECT_EQ(map.GetHex(3, 0).controller, 1);
    EXPECT_EQ(map.GetHex(3, 0).owner, 1);
    EXPECT_EQ(map.GetHex(4, 0).controller, 4);  // back to its owner
    EXPECT_EQ(map.GetHex(4, 0).owner, 4);
    EXPECT_EQ(map.GetHex(1, 0).owner, 1);  // owned by the annexed, held by another: the holder's
    for (const auto& u : units)
        EXPECT_EQ(map.GetHex(u.column, u.row).unit != nullptr, u.staysOnMap) << u.unitOwner;
    EXPECT_EQ(game->units.landAirPool.size(), 2u);
    EXPECT_TRUE(log.Contains(L"ERROR: While annexing, the unit Land 33 was found"));
}

TEST(HexAreas, StripesAndTransfers) {
    LoadEnglishTexts();
    sCodeGame game;
    cMap& map = *game->map;
    const int height = map.GetHeight();
    const struct {
        int column, row, count, country;
    } refused[] = {{0, height - 2, 3, 2}, {-1, 0, 1, 2}, {0, 0, 0, 2}, {0, 0, 1, 9}, {0, 0, 1, 0}, {0, 1, 2147483647, 2}};
    for (const auto& r : refused) {
        CapturedLog log;
        EXPECT_FALSE(ChangeStripeControllerAndOwner(map, r.column, r.row, r.count, r.country));
        EXPECT_TRUE(log.Contains(L"Error: HexStripe.ChangeControllerAndOwner(" + std::to_wstring(r.column) + L" " +
                                 std::to_wstring(r.row) + L" " + std::to_wstring(r.count) + L" " +
                                 std::to_wstring(r.country) + L") has incorrect parameters; ignored."));
    }
    EXPECT_EQ(map.GetHex(0, height - 2).controller, 1);
    map.GetHex(1, 1).terrain = TERRAIN_WATER;
    map.GetHex(1, 1).controller = 0;
    cJednostkaLadowa* unit = game.AddLand(1, 1, 2, 1);
    map.GetHex(1, 2).unit = unit;
    EXPECT_TRUE(ChangeStripeControllerOwnerAndOriginalOwner(map, 1, 0, 3, 2));
    EXPECT_EQ(map.GetHex(1, 0).controller, 2);
    EXPECT_EQ(map.GetHex(1, 0).originalOwner, 2);
    EXPECT_EQ(map.GetHex(1, 1).controller, 0);  // water keeps no controller
    EXPECT_EQ(map.GetHex(1, 2).unit, nullptr);  // Arland's unit left for its pool
    EXPECT_EQ(game->units.landAirPool.size(), 1u);

    TransferCountryHexes(map, 2, 1);
    for (int row = 0; row < height; ++row) {
        EXPECT_EQ(map.GetHex(4, row).controller, 1);
        EXPECT_EQ(map.GetHex(4, row).originalOwner, 1);
    }
}

}  // namespace

namespace {

TEST(HexAreas, SameTopographyGroupNeedsBothNearestCitiesInOneGroup) {
    sCodeGame game;
    game->map = std::make_unique<cMap>();
    sMapSourceError error;
    ASSERT_TRUE(BuildMapFromSource("size 5 1\ncountries 3\nterrain\n..~..\ncontroller\n11.22\nseazone\n..1..\n",
                                   *game->map, error))
        << error.line;
    for (int column : {0, 4}) {
        auto* city = new cCity;
        city->column = column;
        game->cities.push_back(city);
        game->map->GetHex(column, 0).city = city;
    }
    game->controller.topography.ComputeWorldTopography(*game->map, game->cities);
    game->controller.topography.AssignNearestCities(*game->map, game->cities);
    const struct {
        int column1, column2;
        bool same;
    } cases[] = {{0, 1, true}, {3, 4, true}, {1, 3, false}, {1, 2, false}, {2, 2, false}};
    for (const auto& c : cases)
        EXPECT_EQ(InSameTopographyGroup(c.column1, 0, c.column2, 0), c.same) << c.column1 << "," << c.column2;
}

TEST(HexAreas, InterceptorIsTheStrongestFighterInRangeTheFirstOnATie) {
    sCodeGame game;
    cCountry& arland = *game->CountryById(1);
    arland.constants.SetInt(92, 10);  // fighters at 5 or less are too weak to intercept
    const struct {
        int column, row, strength, level;
    } fighters[] = {{1, 1, 5, 1}, {2, 1, 8, 1}, {0, 1, 7, 2}, {5, 3, 20, 1}};
    std::vector<cJednostkaLotnicza*> units;
    for (const auto& f : fighters) {
        cJednostkaLotnicza* unit = game.AddAir(f.column == 5 ? 2 : 1, f.column, f.row, static_cast<int>(units.size()) + 1);
        unit->SetStrength(f.strength);
        unit->level = f.level;
        unit->owner = 1;
        unit->GetOwnerCountry()->techLevel[kTechAircraft] = 1;
        units.push_back(unit);
    }
    arland.constants.SetFloat(1151, 1.0f);
    arland.constants.SetInt(376, 3);
    // (2, 1): 8 + 1 = 9 and (0, 1): 7 + 2 = 9 tie, the earlier wins; (5, 3) lies beyond the range of 3.
    CapturedLog log;
    EXPECT_EQ(FindInterceptor(arland, *game, 1, 2), units[1]);
    EXPECT_TRUE(log.Contains(L"Searching for interceptor while attacking hex (1, 2 / land)"));
    EXPECT_TRUE(log.Contains(L"Searching for interceptor finished"));
    // Water without a sea node: none.
    game->map->GetHex(3, 3).terrain = TERRAIN_WATER;
    EXPECT_EQ(FindInterceptor(arland, *game, 3, 3), nullptr);
}

}  // namespace

namespace {

// Annexation moves the fleets out of a taken port; a port with no sea zone to go to keeps them, logged.
TEST(HexAreas, FleetsLeaveATakenPortOrStayWhenNoZoneIsLinked) {
    LoadEnglishTexts();
    sCodeGame game;
    cMap& map = *game->map;
    map.SetPortServices(&*game);
    auto& nodes = game->seaGraph.Nodes();
    nodes.resize(3);
    for (int i = 0; i < 3; ++i) nodes[static_cast<size_t>(i)].id = i + 1;
    nodes[0].type = SEA_NODE_PORT;  // the port at (3, 0), linked to the zone 2
    nodes[0].column = 3;
    nodes[0].row = 0;
    nodes[0].edges.push_back({2});
    nodes[1].name = L"Grey Sea";
    nodes[2].type = SEA_NODE_PORT;  // the port at (4, 0), linked to nothing
    nodes[2].column = 4;
    nodes[2].row = 0;
    for (int column : {3, 4}) {
        auto* city = new cCity;
        city->column = column;
        city->type = CITY_PORT;
        game->cities.push_back(city);
        map.GetHex(column, 0).city = city;
    }
    for (int node : {1, 3}) {
        auto* fleet = new cFleet;
        fleet->SetName(L"Fleet " + std::to_wstring(node));
        fleet->owner = 2;
        fleet->node = node;
        game->fleets.push_back(fleet);
    }
    game->relations.SetWar(1, 2, true);
    game->relations.SetWar(2, 1, true);
    CapturedLog log;
    Annex(map, 2, 1);
    EXPECT_EQ(game->fleets[0]->node, 2);
    EXPECT_EQ(game->fleets[1]->node, 3);
    EXPECT_TRUE(log.Contains(L"Fleet 1 left port which became enemy controlled and moved to Grey Sea"));
    EXPECT_TRUE(log.Contains(L"ERROR: Fleet 3 cannot retreat to adjacent seazone from captured port!"));
}

}  // namespace

namespace {

// Arland (1) and Borvia (2) at war; Cordia (4), Arland's ally, at peace with Borvia. Borvia's port at (3, 0)
// is sea node 1, linked to the zone 2.
struct sStandingGame : sCodeGame {
    sStandingGame() {
        LoadEnglishTexts();
        AddCountry(4, L"Cordia", kAlliesMember);
        game->relations.Reset(4);
        War(1, 2);
        auto& nodes = game->seaGraph.Nodes();
        nodes.resize(2);
        nodes[0].id = 1;
        nodes[0].type = SEA_NODE_PORT;
        nodes[0].column = 3;
        nodes[0].row = 0;
        nodes[0].edges.push_back({2});
        nodes[1].id = 2;
        nodes[1].name = L"Grey Sea";
        AddCity(3, 0, CITY_PORT);
    }
    void War(int a, int b) {
        game->relations.SetWar(a, b, true);
        game->relations.SetWar(b, a, true);
    }
    cFleet* Moor(int owner, int node) {
        auto* fleet = new cFleet;
        fleet->SetName(L"Fleet of " + std::to_wstring(owner));
        fleet->owner = owner;
        fleet->node = node;
        game->fleets.push_back(fleet);
        return fleet;
    }
    // What the save reader refuses: a unit on land neither its country nor an ally holds, a fleet in a port
    // its country may not enter.
    std::wstring Misplaced() {
        std::wstring found;
        for (const cJednostkaLadowa* unit : game->units.landUnits) {
            const sHex& hex = game->map->GetHex(unit->column, unit->row);
            if (hex.IsWater() || !hex.IsControlledByFriend(unit->owner)) found += unit->GetName() + L"; ";
        }
        for (const cFleet* fleet : game->fleets)
            if (!game->seaGraph.MayEnter(fleet->node, fleet->owner, false, *game->map)) found += fleet->GetName() + L"; ";
        return found;
    }
};

// Runs one scripted effect as an event does.
bool RunEffect(cGame& game, const wchar_t* method, std::initializer_list<double> params) {
    sEventEffect effect;
    effect.line = 1;
    effect.method = method;
    size_t k = 0;
    for (double value : params) effect.param[k++] = value;
    GameLockGuard lock(__FILE__, __LINE__);
    return RunWorldEffect(game, effect);
}

// What a case leaves to check: a unit and where it must end (its pool, or the hex given), a fleet and its node.
struct sWatched {
    cJednostkaLadowa* unit = nullptr;
    bool unitInPool = false;
    int column = -1, row = -1;
    cFleet* fleet = nullptr;
    int fleetNode = 0;
};

// Every change of control or of war under a unit or a fleet, and every order that puts a unit on a hex without
// a move, leaves each where the rules let it be: a unit on its country's or an ally's land or in its pool, a
// fleet out of an enemy's port.
TEST(HexAreas, NoUnitOrFleetStaysWhereItMayNot) {
    const struct {
        const char* path;
        std::function<sWatched(sStandingGame&)> act;
    } cases[] = {
        {"a: Borvia marches in beside Cordia's unit on Arland's land: the hex changes hands, the unit goes",
         [](sStandingGame& g) {
             sWatched w{g.PlaceLand(4, 2, 1, 41), true};
             g->controller.moveUndo.Record(*g.PlaceLand(2, 2, 2, 21));
             g->map->CaptureHex(2, 2, 2, &g->controller.moveUndo.hexChanges);
             EXPECT_EQ(g->map->GetHex(2, 1).controller, 2);
             // An undo would hand the hex back without the unit: the move stays made.
             EXPECT_EQ(g->controller.moveUndo.unit, nullptr);
             return w;
         }},
        {"b: Arland's peace returns Borvia's hex under Cordia's unit",
         [](sStandingGame& g) {
             g->map->GetHex(4, 1).controller = 1;
             g.War(4, 2);
             sWatched w{g.PlaceLand(4, 4, 1, 41), true};
             MakePeace(*g->CountryById(1), *g, true);
             EXPECT_EQ(g->map->GetHex(4, 1).controller, 2);
             return w;
         }},
        {"c: a strategic transfer to Arland's city held by Borvia ends beside it, on Arland's land",
         [](sStandingGame& g) {
             cCity* home = g.AddCity(0, 3, CITY_REGULAR);
             cCity* handed = g.AddCity(2, 2, CITY_REGULAR);
             g->map->GetHex(2, 2).controller = 2;
             g->controller.topography.ComputeWorldTopography(*g->map, g->cities);
             g->controller.topography.AssignNearestCities(*g->map, g->cities);
             g->strategicMovement = std::make_unique<cStrategicMovement>();
             g->strategicMovement->Init(4);
             sTopographyGroup own;
             own.cities = {home, handed};
             g->strategicMovement->SetCountryTopography(1, {own});
             cJednostkaLadowa* unit = g.PlaceLand(1, 0, 3, 11);
             const int fog = gFogOfWar;
             gFogOfWar = 3;
             int column = -1, row = -1;
             EXPECT_TRUE(unit->AiTryStrategicTransfer(*handed, column, row));
             gFogOfWar = fog;
             EXPECT_TRUE(unit->MoveToEmptyHex(column, row));
             EXPECT_EQ(HexDistance(column, row, 2, 2), 1);
             return sWatched{unit, false, column, row};
         }},
        {"d: Unit.Teleport onto Borvia's hex is refused",
         [](sStandingGame& g) {
             sWatched w{g.PlaceLand(1, 1, 1, 11), false, 1, 1};
             EXPECT_FALSE(RunEffect(*g, L"Unit.Teleport", {1, 1, 4, 1}));
             return w;
         }},
        {"d: Unit.Teleport onto a neutral's hex is refused, onto an ally's taken",
         [](sStandingGame& g) {
             g->map->GetHex(4, 3).controller = 3;
             g->map->GetHex(5, 3).controller = 4;
             sWatched w{g.PlaceLand(1, 1, 1, 11), false, 5, 3};
             EXPECT_FALSE(RunEffect(*g, L"Unit.Teleport", {1, 1, 4, 3}));
             EXPECT_EQ(g->map->GetHex(1, 1).unit, w.unit);
             EXPECT_TRUE(RunEffect(*g, L"Unit.Teleport", {1, 1, 5, 3}));
             return w;
         }},
        {"e: Cordia declares war on Borvia, whose port holds Cordia's fleet",
         [](sStandingGame& g) {
             sWatched w;
             w.fleet = g.Moor(4, 1);
             w.fleetNode = 2;
             sDiplomacyWorld world = DiplomacyWorldOf(*g);
             DeclareWar(world, *g->CountryById(4), *g->CountryById(2), false);
             EXPECT_TRUE(g->relations.IsAtWar(4, 2));
             return w;
         }},
        {"e: Arland's peace returns Borvia's port to it with Cordia's fleet inside, at war with Borvia",
         [](sStandingGame& g) {
             g->map->GetHex(3, 0).controller = 1;
             g.War(4, 2);
             sWatched w;
             w.fleet = g.Moor(4, 1);
             w.fleetNode = 2;
             g.Moor(1, 1);  // Arland's own fleet makes peace with the holder and stays
             MakePeace(*g->CountryById(1), *g, true);
             EXPECT_EQ(g->fleets[1]->node, 1);
             return w;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        sStandingGame g;
        CapturedLog log;
        const sWatched w = c.act(g);
        EXPECT_EQ(g.Misplaced(), L"");
        if (w.unit) {
            EXPECT_EQ(!w.unit->IsOnMap(), w.unitInPool);
            const auto& pool = g->units.landAirPool;
            EXPECT_EQ(std::find(pool.begin(), pool.end(), w.unit) != pool.end(), w.unitInPool);
            if (!w.unitInPool) {
                EXPECT_EQ(w.unit->column, w.column);
                EXPECT_EQ(w.unit->row, w.row);
                EXPECT_EQ(g->map->GetHex(w.column, w.row).unit, w.unit);
            }
        }
        if (w.fleet) {
            EXPECT_EQ(w.fleet->node, w.fleetNode);
        }
    }
}

}  // namespace
