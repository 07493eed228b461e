// The computer's fleets on an island map: the safety of a sea node, patrols shared out by hit points, carrier
// strikes by the country's ranking of targets, landings with their bombardment and harbour, and transports
// putting their troops ashore.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "ai/ai_invariants.h"
#include "front_fixture.h"
#include "game/naval_kill.h"
#include "kit/game_lock.h"
#include "map/sea_graph.h"
#include "units/assault_plan.h"
#include "units/combat_result.h"
#include "units/fleet.h"
#include "units/land_bombardment.h"

namespace {

// Column 0 is country 1's home coast with its port Homeport (0,2); columns 1-5 are sea: West (1-2), Mid
// (3-4), Coast (5); columns 6-9 are country 2's island, its beaches in column 6. Nodes: 1 West, 2 Mid,
// 3 Coast, 4 Homeport; links 4-1, 1-2, 2-3.
const char kIslandMap[] =
    "size 10 6\n"
    "countries 4\n"
    "terrain\n.~~~~~....\n.~~~~~....\n.~~~~~....\n.~~~~~....\n.~~~~~....\n.~~~~~....\n"
    "controller\n1000002222\n1000002222\n1000002222\n1000002222\n1000002222\n1000002222\n"
    "seazone\n.11223....\n.11223....\n.11223....\n.11223....\n.11223....\n.11223....\n"
    "beach\n......b...\n......b...\n......b...\n......b...\n......b...\n......b...\n";

// Every draw the same: a die of `die`, a real of 0.5.
struct sSameDraws : cCombatDraws {
    explicit sSameDraws(int die) : die(die) {}
    int Range(int a, int b) override { return std::clamp(die, a, b); }
    float Unit() override { return 0.5f; }
    int die;
};

int CountLines(const CapturedLog& log, const std::wstring& text) {
    const std::vector<std::wstring> lines = log.Lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), text));
}

struct sIslandGame : sFrontGame {
    sSameDraws draws{1};
    int nextShipId = 100;

    sIslandGame() : sFrontGame(kIslandMap) {
        CreateGameLock();
        const struct {
            int type, column, row;
            const wchar_t* name;
            std::vector<int> links;
        } nodes[] = {{SEA_NODE_ZONE, 1, 2, L"West", {4, 2}},
                     {SEA_NODE_ZONE, 3, 2, L"Mid", {1, 3}},
                     {SEA_NODE_ZONE, 5, 2, L"Coast", {2}},
                     {SEA_NODE_PORT, 0, 2, L"Homeport", {1}}};
        for (const auto& n : nodes) {
            sWezelGrafuMorz node;
            node.id = game->seaGraph.NodeCount() + 1;
            node.type = n.type;
            node.portSize = node.maxPortSize = 5;
            node.name = n.name;
            node.column = node.ownUnitColumn = n.column;
            node.row = node.ownUnitRow = n.row;
            for (int link : n.links) node.edges.push_back({link, -1, -1});
            game->seaGraph.Nodes().push_back(node);
        }
        AddCity(L"Homeport", 0, 2, 1, CITY_PORT_SUPPLY);
        game->map->BuildCoastalIndex();
        for (int id : {1, 2, 4}) {
            cScenarioConstants& c = game->CountryById(id)->constants;
            c.SetInt(1142, 100);  // every ship is seen by the gatherings
            c.SetInt(1143, 100);
            for (int type = 0; type < 6; ++type) {
                const int strength = type == 1 ? 10 : type == 0 ? 5 : 0;  // battleships 10, carriers 5
                c.SetInt(779 + type, strength);
                c.SetInt(785 + type, strength);
            }
            c.SetInt(1173, 3);  // a carrier strikes from 3 HP
        }
        for (float& delay : gDelays) delay = 0.0f;
        game->controller.showActions = false;
        ai.airDraws = &draws;
    }
    ~sIslandGame() {
        for (float& delay : gDelays) delay = 1000.0f;
        DestroyGameLock();
    }
    cFleet* Fleet(int owner, int node, int id, int order = FLEET_AI_FREE) {
        auto* fleet = new cFleet;
        fleet->id = id;
        fleet->owner = owner;
        fleet->node = node;
        fleet->aiOrder = order;
        fleet->SetName(L"Fleet " + std::to_wstring(id));
        game->fleets.push_back(fleet);
        game->units.nextIds.fleet = std::max(game->units.nextIds.fleet, id);
        return fleet;
    }
    cJednostkaMorska* Ship(cFleet* fleet, int type, int hp = 10) {
        auto* ship = new cJednostkaMorska;
        ship->SetType(type);
        ship->id = nextShipId++;
        ship->owner = fleet->owner;
        ship->hitPoints = ship->maxHitPoints = hp;
        ship->SetName(L"Ship " + std::to_wstring(ship->id));
        ship->fleet = fleet;
        ship->fleetIdReference = fleet->id;
        fleet->ships.push_back(ship);
        game->units.navalUnits.push_back(ship);
        return ship;
    }
    // A ship of the type carrying a fresh infantry unit of the fleet's owner.
    cJednostkaLadowa* Aboard(cFleet* fleet, int type, int unitId) {
        cJednostkaMorska* ship = Ship(fleet, type, 2);
        auto* unit = new cJednostkaLadowa;
        unit->id = unitId;
        unit->owner = fleet->owner;
        unit->SetName(L"Troops " + std::to_wstring(unitId));
        unit->SetType(kInfantry);
        unit->SetStrengthPercent(100);
        unit->SetStartingActionPoints(6);
        unit->SetTransporter(ship);
        unit->column = unit->row = -1;
        ship->carriedUnit = unit;
        (type == kCargoShip ? game->units.landUnitsOnTransports : game->units.landUnitsOnAmphibious).push_back(unit);
        return unit;
    }
    cFleet* FleetWithId(int id) {
        for (cFleet* fleet : game->fleets)
            if (fleet->id == id) return fleet;
        return nullptr;
    }
};

}  // namespace

TEST(FleetAi, SeaNodeSafetyByTheShipsOnBothSides) {
    const struct {
        const char* what;
        int node;
        int warships, transports;  // friendly, in the node
        int enemies;               // enemy battleships in the node
        bool safe;
    } cases[] = {
        {"no node: nothing gathered", -1, 0, 0, 0, true},
        {"one enemy ship, however strong", 3, 0, 0, 1, true},
        {"nothing of ours against two", 3, 0, 0, 2, false},
        {"two transports against two: no strength", 3, 0, 2, 2, false},
        {"even strength", 3, 2, 0, 2, false},
        {"half as strong, three transports", 3, 4, 3, 2, false},
        {"half as strong, two transports", 3, 4, 2, 2, true},
        {"weak enemy, transports half the ships", 3, 7, 7, 2, false},
        {"weak enemy, transports under half", 3, 7, 6, 2, true},
    };
    for (const auto& c : cases) {
        sIslandGame g;
        if (c.warships + c.transports > 0) {
            cFleet* own = g.Fleet(1, 3, 1);
            for (int i = 0; i < c.warships; ++i) g.Ship(own, kBattleship);
            for (int i = 0; i < c.transports; ++i) g.Ship(own, kAmphibiousShip);
        }
        if (c.enemies > 0) {
            cFleet* enemy = g.Fleet(2, 3, 2);
            for (int i = 0; i < c.enemies; ++i) g.Ship(enemy, kBattleship, 20);
        }
        const sSeaNodeSafety safety = g.ai.JudgeSeaNode(c.node);
        EXPECT_EQ(safety.safe, c.safe) << c.what;
        EXPECT_EQ(g.ai.IsSeaNodeSafe(c.node), c.safe) << c.what;
        if (c.node == -1) continue;
        EXPECT_EQ(safety.friendlyShips, c.warships + c.transports) << c.what;
        EXPECT_EQ(safety.transports, c.transports) << c.what;
        EXPECT_EQ(safety.enemyShips, c.enemies) << c.what;
    }
}

TEST(FleetAi, PatrolsShareTheFreeShipsOutByHitPoints) {
    sIslandGame g;
    CapturedLog log;
    g.ai.country->aiData.seaZonesToPatrol = {{1, 0}, {99, 0}, {2, 0}, {3, 1}};
    cFleet* fleet = g.Fleet(1, 1, 1);
    cJednostkaMorska* ships[4];
    for (auto& ship : ships) ship = g.Ship(fleet, kCruiser, 10);
    // An invasion fleet keeps its ships; a ship without a fleet is passed over.
    cFleet* invasion = g.Fleet(1, 1, 2, FLEET_AI_INVASION);
    invasion->aiDestinationNode = 1;
    cJednostkaMorska* busy = g.Ship(invasion, kCruiser, 30);
    auto* loose = new cJednostkaMorska;
    loose->SetType(kCruiser);
    loose->id = 90;
    loose->owner = 1;
    loose->hitPoints = 10;
    g->units.navalUnits.push_back(loose);

    g.ai.OrganisePatrols();
    EXPECT_EQ(g.ai.patrolShare, 13);  // 40 HP over the three zones the graph knows
    EXPECT_EQ(ships[0]->assignedSeaZone, 1);
    EXPECT_EQ(ships[1]->assignedSeaZone, 1);
    EXPECT_EQ(ships[2]->assignedSeaZone, 2);
    EXPECT_EQ(ships[3]->assignedSeaZone, 2);
    EXPECT_EQ(busy->assignedSeaZone, -1);
    EXPECT_EQ(loose->assignedSeaZone, -1);
    // Two patrol fleets: the first keeps zone 1, the second took the ships of zone 2 and sailed there.
    ASSERT_EQ(g->fleets.size(), 3u);
    EXPECT_EQ(fleet->aiOrder, FLEET_AI_PATROL);
    EXPECT_EQ(fleet->aiDestinationNode, 1);
    EXPECT_EQ(fleet->ships, (std::vector<cJednostkaMorska*>{ships[0], ships[1]}));
    cFleet* second = g->fleets.back();
    EXPECT_EQ(second->aiOrder, FLEET_AI_PATROL);
    EXPECT_EQ(second->aiDestinationNode, 2);
    EXPECT_EQ(second->ships, (std::vector<cJednostkaMorska*>{ships[2], ships[3]}));
    EXPECT_EQ(second->node, 2);
    EXPECT_EQ(ships[2]->fleet, second);
    EXPECT_EQ(invasion->aiOrder, FLEET_AI_INVASION);
    EXPECT_EQ(g.ai.turnCounts.patrols, 2);
    EXPECT_EQ(g.ai.turnCounts.refused, 0);
    EXPECT_TRUE(log.Contains(L"WARNING: Arland - patrol zone 99 is no node of the sea graph, skipped"));
    EXPECT_TRUE(log.Contains(L"(ID=90) has no fleet, left out of the patrols"));
    delete loose;
    g->units.navalUnits.pop_back();
}

TEST(FleetAi, AFleetPatrolsOnlyZonesItCanSailTo) {
    sIslandGame g;
    CapturedLog log;
    // A lake of the graph no link reaches: a sea of its own, as a closed strait makes one.
    sWezelGrafuMorz lake;
    lake.id = g->seaGraph.NodeCount() + 1;
    lake.type = SEA_NODE_ZONE;
    lake.name = L"Lake";
    lake.column = lake.ownUnitColumn = 2;
    lake.row = lake.ownUnitRow = 0;
    g->seaGraph.Nodes().push_back(lake);
    g.ai.country->aiData.seaZonesToPatrol = {{lake.id, 0}, {2, 0}};
    cFleet* open = g.Fleet(1, 1, 1);
    cJednostkaMorska* openShips[] = {g.Ship(open, kCruiser), g.Ship(open, kCruiser)};
    cFleet* onLake = g.Fleet(1, lake.id, 2);
    cJednostkaMorska* lakeShip = g.Ship(onLake, kCruiser);

    g.ai.OrganisePatrols();
    // The open sea's ships pass the lake by for the next zone; the lake's fleet keeps its own water.
    for (cJednostkaMorska* ship : openShips) EXPECT_EQ(ship->assignedSeaZone, 2);
    EXPECT_EQ(lakeShip->assignedSeaZone, lake.id);
    EXPECT_EQ(open->aiOrder, FLEET_AI_PATROL);
    EXPECT_EQ(open->node, 2);
    EXPECT_EQ(onLake->aiOrder, FLEET_AI_PATROL);
    EXPECT_EQ(onLake->node, lake.id);
    // A fleet that can reach no zone of the list stays free, and none asks for a way that is not there.
    g.ai.country->aiData.seaZonesToPatrol = {{3, 0}};
    onLake->moved = false;
    g.ai.OrganisePatrols();
    EXPECT_EQ(lakeShip->assignedSeaZone, -1);
    EXPECT_EQ(onLake->aiOrder, FLEET_AI_FREE);
    EXPECT_FALSE(log.Contains(L"but there's no path"));
}

TEST(FleetAi, PatrolZonesFormationAndNoZones) {
    sIslandGame g;
    cFleet* fleet = g.Fleet(1, 3, 1, FLEET_AI_PATROL);
    g.Ship(fleet, kCruiser);
    // No zones: the patrol order is dropped and the fleet stays.
    g.ai.OrganisePatrols();
    EXPECT_EQ(fleet->aiOrder, FLEET_AI_FREE);
    EXPECT_EQ(g.ai.patrolShare, -1);
    EXPECT_EQ(fleet->node, 3);
    // One zone of raiders: the whole fleet sails there as raiders.
    g.ai.country->aiData.seaZonesToPatrol = {{3, 1}};
    g.ai.OrganisePatrols();
    EXPECT_EQ(fleet->aiOrder, FLEET_AI_PATROL);
    EXPECT_EQ(fleet->formation, 1);
    EXPECT_EQ(g->fleets.size(), 1u);
}

namespace {

// A carrier of country 1 in the Coast zone; on the island's beaches an enemy air unit in a city (kind 5),
// a land unit on open ground (kind 8) and one in a city (kind 7).
struct sCarrierGame : sIslandGame {
    cJednostkaMorska* carrier = nullptr;
    cJednostka* airInCity = nullptr;
    cJednostka* landInOpen = nullptr;
    cJednostka* landInCity = nullptr;

    sCarrierGame() {
        carrier = Ship(Fleet(1, 3, 1), kAircraftCarrier, 5);
        AddCity(L"Airtown", 6, 0, 2);
        AddCity(L"Fort", 6, 4, 2);
        airInCity = PutAir(2, 6, 0, 40, kTacticalBomber, 8);  // no fighter: nothing intercepts
        landInOpen = Put(2, 6, 2, 41, 100);
        landInCity = Put(2, 6, 4, 42, 60);
        for (cJednostka* unit : {airInCity, landInOpen, landInCity}) unit->spottedLevel = 6;
        // The cities' guns hit nothing: the carrier lives through every strike.
        for (int id : {1, 2})
            for (int slot = 311 + 9 - 4; slot <= 311 + 9 * 6 + 4; ++slot) game->CountryById(id)->constants.SetInt(slot, 0);
    }
    void Rank(std::array<int, 9> priorities) { ai.country->aiData.carrierTargetsPriorities = priorities; }
};

}  // namespace

TEST(FleetAi, CarriersStrikeTheFirstKindOfTheirRanking) {
    const struct {
        const char* what;
        std::array<int, 9> priorities;
        int kind;  // the kind struck
    } cases[] = {
        {"equal priorities: kinds in order, 5 first", {0, 0, 0, 0, 0, 0, 0, 0, 0}, 5},
        {"the United Kingdom's ranking: 5 first", {9, 0, 0, 0, 0, 7, 6, 4, 5}, 5},
        {"land units in the open first", {0, 0, 0, 0, 0, 1, 1, 1, 9}, 8},
        {"cities with land units first", {0, 0, 0, 0, 0, 1, 1, 9, 1}, 7},
    };
    for (const auto& c : cases) {
        sCarrierGame g;
        g.Rank(c.priorities);
        std::vector<sHexCoord> hexes;
        g.ai.FindCarrierTargets(*g.carrier->fleet, c.kind, hexes);
        ASSERT_EQ(hexes.size(), 1u) << c.what;
        const int targetRow = hexes.front().row;
        const int before = g->map->GetHex(6, targetRow).unit ? 1 : 0;
        g.ai.CarrierStrikes();
        EXPECT_TRUE(g.carrier->airstrikeDone) << c.what;
        EXPECT_EQ(g.ai.turnCounts.carrierStrikes, 1) << c.what;
        EXPECT_EQ(g.ai.turnCounts.refused, 0) << c.what;
        EXPECT_EQ(before, 1) << c.what;
        // Once is all: the second call of the turn finds the carrier spent.
        g.ai.CarrierStrikes();
        EXPECT_EQ(g.ai.turnCounts.carrierStrikes, 1) << c.what;
    }
}

TEST(FleetAi, CarrierTargetKinds) {
    sCarrierGame g;
    std::vector<sHexCoord> hexes;
    const struct {
        int kind;
        int row;  // -1: none
    } kinds[] = {{0, -1}, {1, -1}, {2, -1}, {3, -1}, {4, -1}, {5, 0}, {6, -1}, {7, 4}, {8, 2}};
    for (const auto& k : kinds) {
        g.ai.FindCarrierTargets(*g.carrier->fleet, k.kind, hexes);
        if (k.row == -1) {
            EXPECT_TRUE(hexes.empty()) << k.kind;
        } else {
            ASSERT_EQ(hexes.size(), 1u) << k.kind;
            EXPECT_EQ(hexes.front().column, 6);
            EXPECT_EQ(hexes.front().row, k.row) << k.kind;
        }
    }
    // Kind 8 wants the unit seen; kind 7 does not.
    g.landInOpen->spottedLevel = 0;
    g.landInCity->spottedLevel = 0;
    g.ai.FindCarrierTargets(*g.carrier->fleet, 8, hexes);
    EXPECT_TRUE(hexes.empty());
    g.ai.FindCarrierTargets(*g.carrier->fleet, 7, hexes);
    EXPECT_EQ(hexes.size(), 1u);
}

TEST(FleetAi, CarrierBelowItsLeastHitPointsOrWithoutTargetsWaits) {
    {
        sCarrierGame g;
        g.carrier->hitPoints = 2;
        g.ai.CarrierStrikes();
        EXPECT_FALSE(g.carrier->airstrikeDone);
        EXPECT_EQ(g.ai.turnCounts.carrierStrikes, 0);
    }
    {
        // Nothing to strike: the carrier keeps its strike for the second call, which finds a target.
        sCarrierGame g;
        g.Rank({0, 0, 0, 0, 0, 0, 0, 0, 9});
        for (cJednostka* unit : {g.airInCity, g.landInOpen, g.landInCity}) g->map->GetHex(unit->column, unit->row).unit = nullptr;
        g.ai.CarrierStrikes();
        EXPECT_FALSE(g.carrier->airstrikeDone);
        g->map->GetHex(6, 2).unit = g.landInOpen;
        g.ai.CarrierStrikes();
        EXPECT_TRUE(g.carrier->airstrikeDone);
        EXPECT_EQ(g.ai.turnCounts.carrierStrikes, 1);
    }
}

TEST(FleetAi, AStrikeOnAnUnseenUnitShowsNoDialogAndTheViewIsTheViewersAgain) {
    for (bool seen : {false, true}) {
        sCarrierGame g;
        SetDelayPreference("Delay/AICombatResult", 100.0f);
        g->controller.showActions = true;
        g.Rank({0, 0, 0, 0, 0, 0, 0, 9, 0});
        g.landInCity->spottedLevel = seen ? 6 : 0;
        g->seaGraph.SetViewingCountry(2);
        g.ai.CarrierStrikes();
        EXPECT_EQ(g.ai.turnCounts.carrierStrikes, 1) << seen;
        const auto& calls = g.host->calls;
        const bool dialog = std::any_of(calls.begin(), calls.end(), [](const std::wstring& call) { return call.starts_with(L"combat result"); });
        EXPECT_EQ(dialog, seen);
        const bool centred = std::find(calls.begin(), calls.end(), std::wstring(L"centre 6,4")) != calls.end();
        EXPECT_EQ(centred, seen);
        EXPECT_EQ(g->seaGraph.GetViewingCountry(), 2);
        EXPECT_EQ(g->map->GetHex(6, 4).highlightBits & 2, 0);
        EXPECT_EQ(GameLockHeldByThisThread(), 0);
    }
}

namespace {

// An invasion fleet of country 1 in the Coast zone bound for (8,2): a battleship and two landing ships.
struct sLandingGame : sIslandGame {
    cFleet* fleet = nullptr;
    cJednostkaLadowa* first = nullptr;
    cJednostkaLadowa* second = nullptr;
    sLandingGame() {
        fleet = Fleet(1, 3, 1, FLEET_AI_INVASION);
        fleet->aiDestinationNode = 3;
        fleet->aiInvasionColumn = 8;
        fleet->aiInvasionRow = 2;
        Ship(fleet, kBattleship);
        first = Aboard(fleet, kAmphibiousShip, 60);
        second = Aboard(fleet, kAmphibiousShip, 61);
        for (int id : {1, 2}) game->CountryById(id)->constants.SetInt(808 + 1, 0);  // an empty beach costs nothing
        game->CountryById(1)->constants.SetInt(381, 30);
        game->CountryById(1)->constants.SetFloat(1128, 50.0f);  // a harbour costs 50 PP
        game->CountryById(1)->productionPoints = 100.0;
    }
};

}  // namespace

TEST(FleetAi, LandingsOneAPassThenOneHarbourANode) {
    sLandingGame g;
    // A second invasion fleet in the same node: the node still gets one harbour.
    cFleet* other = g.Fleet(1, 3, 2, FLEET_AI_INVASION);
    other->aiDestinationNode = 3;
    other->aiInvasionColumn = 8;
    other->aiInvasionRow = 2;
    cJednostkaLadowa* third = g.Aboard(other, kAmphibiousShip, 62);
    cJednostkaLadowa* defender = g.Put(2, 7, 2, 70, 100);
    defender->spottedLevel = 6;
    CapturedLog log;
    g.ai.BuildUnitLists();
    g.ai.ExecuteAmphibiousInvasion();
    // The landing ships left the game, the defender may have: the lists built before know it.
    EXPECT_TRUE(CheckAiInvariants(*g, g.ai).empty());
    EXPECT_EQ(g.ai.turnCounts.landings, 3);
    EXPECT_EQ(g.ai.turnCounts.harbours, 1);
    EXPECT_EQ(g.ai.turnCounts.shore, 1);
    EXPECT_EQ(g.ai.turnCounts.refused, 0);
    // The troops ashore attack the defender in the same turn.
    EXPECT_GE(g.ai.turnCounts.attacks, 1);
    for (const cJednostkaLadowa* unit : {g.first, g.second, third}) {
        EXPECT_TRUE(g->map->IsInside(unit->column, unit->row));
        EXPECT_EQ(unit->transporter, nullptr);
    }
    // Only the battleship is left at sea.
    EXPECT_EQ(g->units.navalUnits.size(), 1u);
    EXPECT_EQ(g->fleets.size(), 1u);
    EXPECT_EQ(CountLines(log, L"[AI] Arland: Amphibious invasion - finding hex to land..."), 3);
    EXPECT_TRUE(log.Contains(L"Not enough PP for Mulberry purcharse") == false);
    EXPECT_FLOAT_EQ(static_cast<float>(g->CountryById(1)->productionPoints), 50.0f);
}

// The computer asks its fleets for a bombardment only where the order will shell: a target seen, not shelled
// this impulse, and guns that have not fired. So no bombardment it asks for is refused.
TEST(FleetAi, TheFireSupportOffersAFleetOnlyWhereTheOrderWillShell) {
    enum eChange { kNothing, kUnseen, kShelled, kGunsFired, kOutOfReach };
    const struct {
        eChange change;
        const char* what;
        bool offered;
    } cases[] = {
        {kNothing, "a seen target in reach", true},
        {kUnseen, "a target nobody has seen", false},
        {kShelled, "a target shelled this impulse", false},
        {kGunsFired, "guns that fired this impulse", false},
        {kOutOfReach, "a target beyond the guns' reach", false},
    };
    for (const auto& c : cases) {
        sLandingGame g;
        cJednostkaLadowa* defender = g.Put(2, c.change == kOutOfReach ? 9 : 7, 2, 70, 100);
        defender->spottedLevel = c.change == kUnseen ? 0 : 6;
        if (c.change == kShelled) defender->shoreBombardmentEffect = 0.5f;
        if (c.change == kGunsFired)
            for (cJednostkaMorska* ship : g.fleet->ships) ship->shoreBombardmentDone = true;
        sHex& hex = g->map->GetHex(defender->column, defender->row);
        hex.seaNode = 3;  // a coast of the Coast zone, as the attacks ask only for such hexes
        cAiFireSupport support;
        cFleet* fleet = support.PickShoreBombardmentFleet(*g, 1, hex);
        EXPECT_EQ(fleet != nullptr, c.offered) << c.what;
        if (!fleet) continue;
        sCombatResult result;
        bool hit = false;
        EXPECT_EQ(support.ShoreBombard(*fleet, hex, result, hit), L"") << c.what;
        EXPECT_TRUE(hit) << c.what;
    }
}

TEST(FleetAi, NoHarbourWithoutThePoints) {
    sLandingGame g;
    g->CountryById(1)->productionPoints = 10.0;
    CapturedLog log;
    g.ai.ExecuteAmphibiousInvasion();
    EXPECT_EQ(g.ai.turnCounts.landings, 2);
    EXPECT_EQ(g.ai.turnCounts.harbours, 0);
    EXPECT_EQ(CountLines(log, L"Not enough PP for Mulberry purcharse"), 1);
}

TEST(FleetAi, OnlyFleetsBoundToLandTakePart) {
    const struct {
        const char* what;
        int order;
        int destination;
        int landings;
    } cases[] = {
        {"invasion", FLEET_AI_INVASION, 2, 2},
        {"land at destination, there", FLEET_AI_LAND_AT_DESTINATION, 3, 2},
        {"land at destination, elsewhere", FLEET_AI_LAND_AT_DESTINATION, 2, 0},
        {"transport", FLEET_AI_TRANSPORT, 3, 0},
        {"free", FLEET_AI_FREE, 3, 0},
    };
    for (const auto& c : cases) {
        sLandingGame g;
        g.fleet->aiOrder = c.order;
        g.fleet->aiDestinationNode = c.destination;
        g.ai.ExecuteAmphibiousInvasion();
        EXPECT_EQ(g.ai.turnCounts.landings, c.landings) << c.what;
    }
}

TEST(FleetAi, FleetActionsUnloadTransportsAtTheirPortAndTheFleetGoes) {
    sIslandGame g;
    cFleet* fleet = g.Fleet(1, 4, 1, FLEET_AI_TRANSPORT);
    fleet->aiDestinationNode = 4;
    cJednostkaLadowa* unit = g.Aboard(fleet, kCargoShip, 60);
    // The lists are built before, as the turn builds them: the ship gone after its unloading leaves them.
    g.ai.BuildUnitLists();
    ASSERT_EQ(g.ai.ownNavalUnits.size(), 1u);
    g.ai.FleetActions();
    EXPECT_TRUE(CheckAiInvariants(*g, g.ai).empty());
    EXPECT_TRUE(g.ai.ownNavalUnits.empty());
    EXPECT_EQ(g.FleetWithId(1), nullptr);
    EXPECT_TRUE(g->units.navalUnits.empty());
    EXPECT_EQ(unit->transporter, nullptr);
    EXPECT_EQ(unit->column, 0);
    EXPECT_EQ(g->map->GetHex(unit->column, unit->row).unit, unit);
    EXPECT_EQ(g.ai.turnCounts.refused, 0);
}

// A transport whose port can no longer be reached (lost, or a sea the way to it closed) puts in at the nearest
// friendly port it reaches instead of waiting at sea for good; with none, it waits without asking every impulse.
TEST(FleetAi, ATransportCutOffFromItsPortGoesAshoreAtAFriendlyOne) {
    for (const bool friendlyPort : {true, false}) {
        sIslandGame g;
        CapturedLog log;
        sWezelGrafuMorz lost;  // a port no link reaches
        lost.id = g->seaGraph.NodeCount() + 1;
        lost.type = SEA_NODE_PORT;
        lost.portSize = lost.maxPortSize = 5;
        lost.name = L"Lost";
        lost.column = lost.ownUnitColumn = 9;
        lost.row = lost.ownUnitRow = 0;
        g->seaGraph.Nodes().push_back(lost);
        if (!friendlyPort)
            for (int row = 0; row < 6; ++row) g->map->GetHex(0, row).controller = 2;
        cFleet* fleet = g.Fleet(1, 1, 1, FLEET_AI_TRANSPORT);
        fleet->aiDestinationNode = lost.id;
        cJednostkaLadowa* unit = g.Aboard(fleet, kCargoShip, 60);
        g.ai.BuildUnitLists();
        g.ai.FleetActions();
        EXPECT_FALSE(log.Contains(L"but there's no path")) << friendlyPort;
        EXPECT_TRUE(CheckAiInvariants(*g, g.ai).empty()) << friendlyPort;
        if (friendlyPort) {
            EXPECT_TRUE(log.Contains(L"[AI]: Arland - Fleet 1 can no longer reach node 5 and sails for Homeport"));
            EXPECT_EQ(g.ai.turnCounts.unloaded, 1);
            EXPECT_EQ(unit->transporter, nullptr);
            EXPECT_EQ(unit->column, 0);
        } else {
            EXPECT_EQ(g.ai.turnCounts.unloaded, 0);
            ASSERT_EQ(g.FleetWithId(1), fleet);
            EXPECT_EQ(fleet->node, 1);
            EXPECT_EQ(fleet->aiDestinationNode, lost.id);
        }
    }
}

// The cargo ship gone after its unloading leaves the lists built before the fleet turn, also when nothing
// later in that turn lists the units again: no carrier strikes, and the landing waits off a coast two enemy
// battleships hold.
TEST(FleetAi, ACargoShipGoneAfterItsUnloadingLeavesTheListsWhileALandingWaits) {
    sIslandGame g;
    cFleet* transport = g.Fleet(1, 4, 1, FLEET_AI_TRANSPORT);
    transport->aiDestinationNode = 4;
    g.Aboard(transport, kCargoShip, 60);
    cFleet* invasion = g.Fleet(1, 3, 2, FLEET_AI_INVASION);
    invasion->aiDestinationNode = 3;
    invasion->aiInvasionColumn = 8;
    invasion->aiInvasionRow = 2;
    g.Aboard(invasion, kAmphibiousShip, 61);
    cFleet* enemy = g.Fleet(2, 3, 3);
    g.Ship(enemy, kBattleship);
    g.Ship(enemy, kBattleship);
    g.ai.BuildUnitLists();
    ASSERT_EQ(g.ai.ownNavalUnits.size(), 2u);
    ASSERT_FALSE(g.ai.IsSeaNodeSafe(3));
    g.ai.FleetActions();
    EXPECT_EQ(g.ai.turnCounts.unloaded, 1);
    EXPECT_EQ(g.ai.turnCounts.landings, 0);
    EXPECT_EQ(g.FleetWithId(1), nullptr);
    EXPECT_TRUE(CheckAiInvariants(*g, g.ai).empty());
    ASSERT_EQ(g.ai.ownNavalUnits.size(), 1u);
    EXPECT_EQ(g.ai.ownNavalUnits.front()->fleet, invasion);
}

TEST(FleetAi, FleetActionsSendEscortsWithAnInvasionAndLandWhenSafe) {
    sLandingGame g;
    g.fleet->node = 2;  // one step short of the target node
    cFleet* free = g.Fleet(1, 1, 5);
    g.Ship(free, kCruiser);
    g.ai.FleetActions();
    EXPECT_EQ(g.fleet->node, 3);
    EXPECT_EQ(g.ai.turnCounts.escorts, 1);
    EXPECT_GE(g.ai.turnCounts.fleetMoves, 1);
    EXPECT_EQ(g.ai.turnCounts.landings, 2);
    // The escort went back to its free life once the landing was made.
    EXPECT_NE(free->aiOrder, FLEET_AI_ESCORT);
    EXPECT_EQ(g.ai.turnCounts.refused, 0);
}

// An invasion that can no longer be made ends: its target is taken (by another landing, by the army) or held
// by an ally, or, lying off the coast, it finds no beach left to land on. The fleet then puts in at the
// nearest friendly port it reaches and its troops go ashore there; its escort is free at once and sails for
// its patrol zone. Under way, a fleet whose target is still the enemy's sails on.
TEST(FleetAi, AnInvasionThatCanNoLongerBeMadePutsInAtAFriendlyPortAndFreesItsEscort) {
    const struct {
        const char* what;
        int targetController;  // of the invasion hex (8,2); 2 is the enemy
        bool beachesTaken;     // every beach of the Coast zone held by an enemy unit
        int node;              // where the invasion fleet lies: 3 is its destination
        bool ends;
    } cases[] = {
        {"target still the enemy's", 2, false, 3, false},
        {"target taken", 1, false, 3, true},
        {"target an ally's", 4, false, 3, true},
        {"no beach left", 2, true, 3, true},
        {"no beach left, but still under way", 2, true, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sLandingGame g;
        CapturedLog log;
        g->CountryById(1)->alliance = g->CountryById(4)->alliance = 1;
        g->map->GetHex(8, 2).controller = static_cast<uint8_t>(c.targetController);
        if (c.beachesTaken)
            for (int row = 0; row < 6; ++row) g.Put(2, 6, row, 80 + row);
        g.fleet->node = c.node;
        // Last turn's escort lies in the invasion's node; the patrol zone is Mid.
        cFleet* escort = g.Fleet(1, 3, 5, FLEET_AI_ESCORT);
        escort->aiDestinationNode = 3;
        g.Ship(escort, kCruiser);
        g.ai.country->aiData.seaZonesToPatrol = {{2, 0}};
        g.ai.BuildUnitLists();
        g.ai.FleetActions();
        EXPECT_TRUE(CheckAiInvariants(*g, g.ai).empty());
        EXPECT_EQ(g.ai.turnCounts.refused, 0);
        EXPECT_FALSE(log.Contains(L"already moved this turn"));
        if (!c.ends) {
            EXPECT_EQ(g.ai.turnCounts.invasionsEnded, 0);
            EXPECT_EQ(g.fleet->aiOrder, FLEET_AI_INVASION);
            continue;
        }
        EXPECT_EQ(g.ai.turnCounts.invasionsEnded, 1);
        EXPECT_TRUE(log.Contains(L"[AI]: Arland - Fleet 1 gives up the landing at (8,2) and sails for Homeport"));
        // Both landing ships put their troops ashore at Homeport and left the game with their fleet; the
        // battleship that sailed with them stays, a transport fleet at the port.
        EXPECT_EQ(g.ai.turnCounts.unloaded, 2);
        EXPECT_EQ(g.ai.turnCounts.landings, 0);
        for (const cJednostkaLadowa* unit : {g.first, g.second}) {
            EXPECT_EQ(unit->transporter, nullptr);
            EXPECT_EQ(unit->column, 0);
        }
        ASSERT_EQ(g.FleetWithId(1), g.fleet);
        EXPECT_EQ(g.fleet->aiOrder, FLEET_AI_TRANSPORT);
        EXPECT_EQ(g.fleet->node, 4);
        EXPECT_EQ(g.fleet->ships.size(), 1u);
        // The escort is free the same turn, and sails for its zone: lying in the node it was sent to did not
        // count as its move.
        EXPECT_EQ(escort->aiOrder, FLEET_AI_PATROL);
        EXPECT_EQ(escort->node, 2);
        // Next turn the battleship, its troops ashore, is free for the patrols too.
        for (cFleet* fleet : g->fleets) fleet->moved = false;
        g.ai.FleetActions();
        EXPECT_EQ(g.fleet->aiOrder, FLEET_AI_PATROL);
        EXPECT_EQ(g.fleet->node, 2);
    }
}

// An invasion given up with no friendly port in reach waits at sea with its troops aboard, and puts them
// ashore once a port is in reach again.
TEST(FleetAi, AnInvasionGivenUpWithNoPortInReachWaitsForOne) {
    sLandingGame g;
    CapturedLog log;
    g->map->GetHex(8, 2).controller = 1;  // the target is taken
    for (int row = 0; row < 6; ++row) g->map->GetHex(0, row).controller = 2;  // and the home coast lost
    g.ai.BuildUnitLists();
    g.ai.FleetActions();
    EXPECT_TRUE(log.Contains(L"[AI]: Arland - Fleet 1 gives up the landing at (8,2) and finds no friendly port in reach"));
    EXPECT_EQ(g.fleet->aiOrder, FLEET_AI_TRANSPORT);
    EXPECT_EQ(g.fleet->node, 3);
    EXPECT_NE(g.first->transporter, nullptr);
    EXPECT_FALSE(log.Contains(L"no path"));

    for (int row = 0; row < 6; ++row) g->map->GetHex(0, row).controller = 1;
    for (cFleet* fleet : g->fleets) fleet->moved = false;
    g.ai.turnCounts = {};
    g.ai.FleetActions();
    EXPECT_TRUE(log.Contains(L"[AI]: Arland - Fleet 1 sails for Homeport"));
    EXPECT_EQ(g.ai.turnCounts.unloaded, 2);
    EXPECT_EQ(g.first->column, 0);
    EXPECT_TRUE(CheckAiInvariants(*g, g.ai).empty());
}

// Off a sea too strong for it, an invasion lands nothing. Four impulses after its first fleet was loaded, it
// ends whole: the fleet loaded later puts in as well, though its own ships are fresh from port, and the escort
// that lay waiting in that sea is free the same turn. No invasion is planned for that sea for four impulses more.
TEST(FleetAi, AnInvasionThatLandsNothingInTimeEndsWholeAndFreesItsEscort) {
    sLandingGame g;
    CapturedLog log;
    cFleet* enemy = g.Fleet(2, 3, 9);
    for (int i = 0; i < 3; ++i) g.Ship(enemy, kBattleship, 20);
    cFleet* escort = g.Fleet(1, 3, 5);
    g.Ship(escort, kCruiser);
    g.ai.country->aiData.seaZonesToPatrol = {{2, 0}};
    cFleet* later = nullptr;
    cJednostkaLadowa* third = nullptr;
    const int loaded = 10;
    for (int turn = loaded; turn <= loaded + 4; ++turn) {
        SCOPED_TRACE(turn);
        g->info.turn = turn;
        if (turn == loaded + 2) {
            // A second landing ship, loaded two impulses after the first, sails from the West.
            later = g.Fleet(1, 1, 2, FLEET_AI_INVASION);
            later->aiDestinationNode = 3;
            later->aiInvasionColumn = 8;
            later->aiInvasionRow = 2;
            third = g.Aboard(later, kAmphibiousShip, 62);
        }
        for (cJednostkaMorska* ship : g->units.navalUnits) ship->lastTurnInPort = ship->fleet == later ? turn : loaded;
        for (cFleet* fleet : g->fleets) fleet->moved = false;
        g.ai.turnCounts = {};
        g.ai.BuildUnitLists();
        g.ai.FleetActions();
        EXPECT_TRUE(CheckAiInvariants(*g, g.ai).empty());
        EXPECT_EQ(g.ai.turnCounts.landings, 0);
        EXPECT_EQ(g.ai.turnCounts.refused, 0);
        if (turn < loaded + 4) {
            EXPECT_EQ(g.fleet->aiOrder, FLEET_AI_INVASION);
            EXPECT_EQ(escort->aiOrder, FLEET_AI_ESCORT);
            EXPECT_EQ(escort->node, 3);
            EXPECT_EQ(g.ai.turnCounts.invasionsEnded, 0);
            continue;
        }
        EXPECT_EQ(g.ai.turnCounts.invasionsEnded, 2);
        EXPECT_TRUE(log.Contains(L"[AI]: Arland - Fleet 1 gives up the landing at (8,2) and sails for Homeport"));
        EXPECT_TRUE(log.Contains(L"[AI]: Arland - Fleet 2 gives up the landing at (8,2) and sails for Homeport"));
        EXPECT_EQ(g.ai.turnCounts.unloaded, 3);
        for (const cJednostkaLadowa* unit : {g.first, g.second, third}) {
            EXPECT_EQ(unit->transporter, nullptr);
            EXPECT_EQ(unit->column, 0);
        }
        EXPECT_EQ(g.ai.turnCounts.escorts, 0);
        EXPECT_EQ(escort->aiOrder, FLEET_AI_PATROL);
        EXPECT_EQ(escort->node, 2);
    }
    for (const int turn : {loaded + 4, loaded + 7}) {
        g->info.turn = turn;
        EXPECT_TRUE(g.ai.InvasionSeaRests(3)) << turn;
        EXPECT_FALSE(g.ai.InvasionSeaRests(2)) << turn;
    }
    g->info.turn = loaded + 8;
    EXPECT_FALSE(g.ai.InvasionSeaRests(3));
}

// A landing gives the invasions of its sea a new while: the fleets that could not land with the first go on.
TEST(FleetAi, ALandingGivesTheInvasionsOfItsSeaANewWhile) {
    sIslandGame g;
    g->info.turn = 10;
    EXPECT_TRUE(g.ai.InvasionSeasGivenUp({3}).empty());
    g->info.turn = 13;
    g.ai.InvasionLanded(3);
    g->info.turn = 16;
    EXPECT_TRUE(g.ai.InvasionSeasGivenUp({3}).empty());
    g->info.turn = 17;
    EXPECT_EQ(g.ai.InvasionSeasGivenUp({3}), std::set<int>{3});
    EXPECT_TRUE(g.ai.InvasionSeaRests(3));
    // A sea no fleet is bound for any more starts afresh when one is.
    g->info.turn = 30;
    EXPECT_TRUE(g.ai.InvasionSeasGivenUp({2}).empty());
    g->info.turn = 31;
    EXPECT_TRUE(g.ai.InvasionSeasGivenUp({}).empty());
    g->info.turn = 33;
    EXPECT_TRUE(g.ai.InvasionSeasGivenUp({2}).empty());
}

// A fleet bound for no node (an event's landing aimed inland) has no sea whose time runs: nothing is recorded for
// it, so the save keeps nodes of the graph only.
TEST(FleetAi, AnInvasionBoundForNoNodeHasNoTimeLimit) {
    sIslandGame g;
    for (int turn = 10; turn < 40; ++turn) {
        g->info.turn = turn;
        EXPECT_TRUE(g.ai.InvasionSeasGivenUp({-1}).empty());
    }
    EXPECT_TRUE(g.ai.country->aiData.invasionSeaSince.empty());
    EXPECT_TRUE(g.ai.country->aiData.invasionSeaRests.empty());
}

// The time limit of the invasions is the country's, kept with its record in the save: a computer player made
// afresh, as after a load, counts on where the last one stopped, and a rest that is over is forgotten.
TEST(FleetAi, TheInvasionLimitOutlivesTheComputerPlayer) {
    sIslandGame g;
    g->info.turn = 10;
    EXPECT_TRUE(g.ai.InvasionSeasGivenUp({3}).empty());
    g->info.turn = 12;
    EXPECT_TRUE(g.ai.InvasionSeasGivenUp({2, 3}).empty());
    const sCountryAiData& data = g.ai.country->aiData;
    EXPECT_EQ(data.invasionSeaSince, (std::map<int, int>{{2, 12}, {3, 10}}));
    cCountryAI loaded;
    loaded.country = g.ai.country;
    g->info.turn = 14;
    EXPECT_EQ(loaded.InvasionSeasGivenUp({2, 3}), std::set<int>{3});
    EXPECT_TRUE(loaded.InvasionSeaRests(3));
    EXPECT_EQ(data.invasionSeaSince, (std::map<int, int>{{2, 12}}));
    EXPECT_EQ(data.invasionSeaRests, (std::map<int, int>{{3, 18}}));
    g->info.turn = 18;
    EXPECT_EQ(loaded.InvasionSeasGivenUp({}), std::set<int>{});
    EXPECT_TRUE(data.invasionSeaSince.empty());
    EXPECT_TRUE(data.invasionSeaRests.empty());
}

// An escort that sailed with the landing this turn cannot sail again: it stays free until the next turn, when
// it takes its patrol, and no fleet is sent on a second move.
TEST(FleetAi, AnEscortThatSailedWithTheLandingPatrolsFromTheNextTurn) {
    sLandingGame g;
    CapturedLog log;
    cFleet* escort = g.Fleet(1, 1, 5);
    g.Ship(escort, kCruiser);
    g.ai.country->aiData.seaZonesToPatrol = {{2, 0}};
    g.ai.BuildUnitLists();
    g.ai.FleetActions();
    EXPECT_EQ(g.ai.turnCounts.escorts, 1);
    EXPECT_EQ(g.ai.turnCounts.landings, 2);
    ASSERT_TRUE(escort->moved);
    EXPECT_NE(escort->node, 1);
    EXPECT_EQ(escort->aiOrder, FLEET_AI_FREE);
    EXPECT_EQ(g.ai.turnCounts.patrols, 0);
    EXPECT_FALSE(log.Contains(L"already moved this turn"));
    for (cFleet* fleet : g->fleets) fleet->moved = false;
    g.ai.turnCounts = {};
    g.ai.FleetActions();
    EXPECT_EQ(escort->aiOrder, FLEET_AI_PATROL);
    EXPECT_EQ(escort->node, 2);
    EXPECT_FALSE(log.Contains(L"already moved this turn"));
    EXPECT_TRUE(CheckAiInvariants(*g, g.ai).empty());
}

// A fleet troops made by boarding this turn counts as moved, as one that has sailed already: neither can sail again
// this turn, and the computer orders neither (the fleets dialog would refuse both), so nothing of its turn is
// refused or warned about. Both sail the next turn.
TEST(FleetAi, AFleetThatCannotSailThisTurnIsNotOrdered) {
    sIslandGame g;
    CapturedLog log;
    cFleet* invasion = g.Fleet(1, 4, 1, FLEET_AI_INVASION);
    invasion->aiDestinationNode = 3;
    invasion->aiInvasionColumn = 6;
    invasion->aiInvasionRow = 2;
    invasion->moved = invasion->formedByLoading = true;
    g.Aboard(invasion, kAmphibiousShip, 60);
    cFleet* sailed = g.Fleet(1, 1, 2);  // a free fleet that came to West this turn
    sailed->moved = true;
    g.Ship(sailed, kCruiser);
    g.ai.BuildUnitLists();
    g.ai.FleetActions();
    EXPECT_FALSE(log.Contains(L"already moved this turn"));
    EXPECT_EQ(g.ai.turnCounts.refused, 0);
    EXPECT_EQ(g.ai.turnCounts.fleetMoves, 0);
    EXPECT_EQ(invasion->node, 4);
    EXPECT_EQ(sailed->node, 1);
    for (cFleet* fleet : g->fleets) fleet->moved = fleet->formedByLoading = false;
    g.ai.turnCounts = {};
    g.ai.FleetActions();
    // The invasion fleet reaches the coast and its troops go ashore (the fleet with them); the other sails along.
    EXPECT_EQ(g.ai.turnCounts.fleetMoves, 2);
    EXPECT_EQ(g.ai.turnCounts.landings, 1);
    ASSERT_EQ(g.FleetWithId(2), sailed);
    EXPECT_NE(sailed->node, 1);
    EXPECT_FALSE(log.Contains(L"already moved this turn"));
    EXPECT_TRUE(CheckAiInvariants(*g, g.ai).empty());
}

// A fleet sent to the node it lies in has not moved: an escort already with the invasion is still free to sail
// for its patrol zone once the landing is made.
TEST(FleetAi, AnEscortAlreadyWithTheInvasionSailsOnAfterTheLanding) {
    sLandingGame g;
    CapturedLog log;
    cFleet* escort = g.Fleet(1, 3, 5);
    g.Ship(escort, kCruiser);
    g.ai.country->aiData.seaZonesToPatrol = {{2, 0}};
    g.ai.BuildUnitLists();
    g.ai.FleetActions();
    EXPECT_EQ(g.ai.turnCounts.escorts, 1);
    EXPECT_EQ(g.ai.turnCounts.landings, 2);
    EXPECT_EQ(escort->aiOrder, FLEET_AI_PATROL);
    EXPECT_EQ(escort->node, 2);
    EXPECT_FALSE(log.Contains(L"already moved this turn"));
}

// A carrier sunk by the defence of the city it strikes takes its one-ship fleet with it; the rest of the fleet
// turn reads only the fleets that are left, and a second fleet still gets its patrol.
TEST(FleetAi, ACarrierSunkByItsOwnStrikeLeavesTheFleetTurnToTheFleetsLeft) {
    sCarrierGame g;
    g.Rank({0, 0, 0, 0, 0, 0, 0, 9, 0});
    // The city's guns take more than the carrier's hit points.
    for (int slot = 311 + 9 - 4; slot <= 311 + 9 * 6 + 4; ++slot) g->CountryById(1)->constants.SetInt(slot, 10);
    cFleet* other = g.Fleet(1, 1, 2);
    g.Ship(other, kCruiser);
    g.ai.country->aiData.seaZonesToPatrol = {{2, 0}};
    const int carrierId = g.carrier->id;
    g.ai.BuildUnitLists();
    g.ai.FleetActions();
    EXPECT_TRUE(CheckAiInvariants(*g, g.ai).empty());
    EXPECT_EQ(g.ai.turnCounts.carrierStrikes, 1);
    EXPECT_EQ(g.FleetWithId(1), nullptr);
    EXPECT_TRUE(std::none_of(g->units.navalUnits.begin(), g->units.navalUnits.end(),
                             [&](const cJednostkaMorska* ship) { return ship->id == carrierId; }));
    ASSERT_EQ(g.FleetWithId(2), other);
    EXPECT_EQ(other->aiOrder, FLEET_AI_PATROL);
    EXPECT_EQ(other->node, 2);
    EXPECT_EQ(g.ai.turnCounts.refused, 0);
}
