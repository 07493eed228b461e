// The computer's sea invasions on an island: the target, the units gathered for it, their march to the port
// and their boarding, the purchase of the points they lack, and a listed target without a beach.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ai/ai_invariants.h"
#include "ai/ai_orders.h"
#include "front_fixture.h"
#include "map/sea_graph.h"
#include "sea_node_fixture.h"
#include "units/fleet.h"

namespace {

// Arland (1) holds the west coast (columns 0-3), Borvia (2) the island east of the channel (columns 8-11).
// Cities: Home (1,2) and Westport (3,2) of Arland, linked; Eastport (8,2), a port on a beach, and Southport
// (8,4), a port without one, of Borvia, whose coast faces the Channel. Sea nodes: 1 the Channel, 2 Westport,
// 3 Eastport, 4 Southport, each port joined to the Channel both ways.
constexpr char kIsland[] =
    "size 12 5\ncountries 4\n"
    "terrain\n....~~~~....\n....~~~~....\n....~~~~....\n....~~~~....\n....~~~~....\n"
    "controller\n1111....2222\n1111....2222\n1111....2222\n1111....2222\n1111....2222\n"
    "seazone\n....1111....\n....11111...\n....11111...\n....11111...\n....1111....\n"
    "beach\n............\n........b...\n........b...\n........b...\n............\n";

constexpr int kChannel = 1, kWestportNode = 2, kEastportNode = 3, kSouthportNode = 4;

struct sIslandGame : sFrontGame {
    cCity *home, *westport, *eastport, *southport;

    sIslandGame() : sFrontGame(kIsland) {
        home = AddCity(L"Home", 1, 2, 1);
        westport = AddCity(L"Westport", 3, 2, 1, CITY_PORT_SUPPLY);
        eastport = AddCity(L"Eastport", 8, 2, 2, CITY_PORT);
        southport = AddCity(L"Southport", 8, 4, 2, CITY_PORT);
        BuildGraph();
        Link(home, westport);
        Link(eastport, southport);
        for (cCity* city : game->cities) city->ComputeHops(game->citiesDiagram);
        OneStrategicGroup();
        AddSeaNode(*game, SEA_NODE_ZONE, 5, 2, L"Channel", {kWestportNode, kEastportNode, kSouthportNode});
        AddSeaNode(*game, SEA_NODE_PORT, 3, 2, L"Westport", {kChannel});
        AddSeaNode(*game, SEA_NODE_PORT, 8, 2, L"Eastport", {kChannel});
        AddSeaNode(*game, SEA_NODE_PORT, 8, 4, L"Southport", {kChannel});
        for (const char* key : {"Delay/AIMoveBefore", "Delay/AIMoveAfter"}) SetDelayPreference(key, 0.0f);
        Arland().aiData.makesSeaInvasions = true;
    }
    ~sIslandGame() {
        for (float& delay : gDelays) delay = 1000.0f;
    }
    cCountry& Arland() { return *game->CountryById(1); }
    // An own infantry unit in full supply.
    cJednostkaLadowa* Unit(int id, int column, int row, int percent = 100) {
        cJednostkaLadowa* unit = Put(1, column, row, id, percent);
        unit->SetSupply(30);
        return unit;
    }
    void Plan() {
        ai.BuildUnitLists();
        ai.ComputeNodeStrengths();
        ai.PlanSeaInvasion();
    }
};

}  // namespace

TEST(SeaInvasionPlan, AListedTargetIsUsedOnceThenEveryPortIsScored) {
    sIslandGame g;
    g.Unit(1, 1, 2);
    // The own port and a port without a beach are never targets; Southport has a free hex more than Eastport.
    g.Arland().aiData.obligatorySeaInvasionTargets = {g.westport, g.eastport};
    {
        CapturedLog log;
        g.Plan();
        EXPECT_EQ(g.Arland().aiData.currentSeaInvasionTarget, kEastportNode);
        EXPECT_TRUE(g.Arland().aiData.obligatorySeaInvasionTargets.empty());
        EXPECT_TRUE(log.Contains(L"Arland plannning sea invasion. Determining target"));
        EXPECT_FALSE(log.Contains(L"Checking city"));
        EXPECT_TRUE(log.Contains(L"Target for invasion: 3"));
    }
    CapturedLog log;
    g.Plan();
    EXPECT_EQ(g.Arland().aiData.currentSeaInvasionTarget, kEastportNode);
    for (const wchar_t* city : {L"Checking city Home", L"Checking city Westport", L"Checking city Eastport",
                                L"Checking city Southport"})
        EXPECT_TRUE(log.Contains(city)) << city;
    EXPECT_EQ(g.ai.turnCounts.refused, 0);
}

TEST(SeaInvasionPlan, EachCityIsScoredFromNothingAndAPlannedWarComesFirst) {
    // Both Borvian ports lie on a beach here. Eastport, scored first, earns 2 for each of its four free land
    // neighbours; Southport, on the map's edge, has fewer. Carried on from Eastport's, Southport's score would
    // beat it.
    sIslandGame g;
    g.Unit(1, 1, 2);
    g->map->GetHex(8, 4).beach = 1;
    g.Plan();
    EXPECT_EQ(g.Arland().aiData.currentSeaInvasionTarget, kEastportNode);
    g.Arland().aiData.currentSeaInvasionTarget = 9;
    g.Arland().aiData.currentTargets = {{10, 2, -1}};
    CapturedLog log;
    g.Plan();
    // A planned land war leaves no room for an invasion.
    EXPECT_EQ(g.Arland().aiData.currentSeaInvasionTarget, -1);
    EXPECT_FALSE(log.Contains(L"plannning sea invasion"));
}

// A sea whose invasions landed nothing in time rests: no target in it is chosen until the rest is over.
TEST(SeaInvasionPlan, NoTargetInASeaThatRests) {
    sIslandGame g;
    g.Unit(1, 1, 2);
    g->info.turn = 20;
    g.ai.InvasionSeasGivenUp({kChannel});
    g->info.turn = 24;
    ASSERT_EQ(g.ai.InvasionSeasGivenUp({kChannel}), std::set<int>{kChannel});
    for (const auto& [turn, target] : {std::pair{24, -1}, {27, -1}, {28, kEastportNode}}) {
        g->info.turn = turn;
        g.Plan();
        EXPECT_EQ(g.Arland().aiData.currentSeaInvasionTarget, target) << turn;
    }
}

// No troops are loaded for a sea whose invasions are given up before landing ships could get there: a target
// in it is chosen while the ships from Westport, a fleet turn away, still have a turn to land. A count left by
// fleets no longer bound there does not hold a new invasion back.
TEST(SeaInvasionPlan, NoTargetInASeaWhoseTimeRunsOutBeforeTheShipsArrive) {
    sIslandGame g;
    g.Unit(1, 1, 2);
    auto* bound = new cFleet;
    bound->id = 1;
    bound->owner = 1;
    bound->node = kChannel;
    bound->aiOrder = FLEET_AI_INVASION;
    bound->aiDestinationNode = kChannel;
    g->fleets.push_back(bound);
    g->info.turn = 20;
    ASSERT_TRUE(g.ai.InvasionSeasGivenUp({kChannel}).empty());
    for (const auto& [turn, target] : {std::pair{21, kEastportNode}, {23, kEastportNode}, {24, -1}}) {
        g->info.turn = turn;
        g.Plan();
        EXPECT_EQ(g.Arland().aiData.currentSeaInvasionTarget, target) << turn;
        EXPECT_EQ(g.ai.InvasionSeaTimeLeft(kChannel), 24 - turn) << turn;
    }
    std::erase(g->fleets, bound);
    delete bound;
    g.Plan();
    EXPECT_EQ(g.Arland().aiData.currentSeaInvasionTarget, kEastportNode);
    EXPECT_EQ(g.ai.InvasionSeaTimeLeft(kChannel), 4);
}

TEST(SeaInvasionPlan, UnitsAreGatheredUpToTwelveTimesTheDefender) {
    const struct {
        const char* what;
        int defenderPercent;  // 0: Eastport is empty, its defence counts 0.1
        int unitPercent;
        int sent;
    } cases[] = {
        {"an empty port: 1.0 then 2.0 reaches 1.2", 0, 10, 2},
        {"a defender of 1.0: 5, 10, 15 passes 12", 10, 50, 3},
        {"a defender of 10: 120 is never reached", 100, 100, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sIslandGame g;
        if (c.defenderPercent > 0) g.Put(2, 8, 2, 50, c.defenderPercent);
        std::vector<cJednostkaLadowa*> units;
        for (int i = 0; i < 4; ++i) units.push_back(g.Unit(1 + i, 0, i, c.unitPercent));
        g.Arland().amphibiousInvasionPoints = 0;
        g.Plan();
        int sent = 0;
        for (const cJednostkaLadowa* unit : units) {
            const bool ordered = unit->computerOrder == AI_ORDER_GO_TO_INVASION_PORT ||
                                 unit->computerOrder == AI_ORDER_INVASION_READY;
            sent += ordered ? 1 : 0;
            if (ordered) {
                EXPECT_EQ((sHexCoord{unit->computerTargetColumn, unit->computerTargetRow}), (sHexCoord{3, 2}));
            }
        }
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(g.ai.turnCounts.refused, 0);
    }
}

TEST(SeaInvasionPlan, UnitsMarchToThePortAreReadyThereAndBoardWhenThePointsSuffice) {
    const struct {
        int points;
        std::vector<int> queue, queueAfter;
        bool loads;
    } cases[] = {
        {5, {5, 6}, {5, 6}, true},
        // Two units cost 2 points: one entry for a point goes first, however many were queued.
        {1, {5, 0, 6, 0}, {0, 5, 6}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        sIslandGame g;
        g.Put(2, 8, 2, 50);  // a defender of 10: every unit goes
        cJednostkaLadowa* onPort = g.Unit(1, 3, 2);
        cJednostkaLadowa* inland = g.Unit(2, 1, 2);
        g.Arland().amphibiousInvasionPoints = c.points;
        g.Arland().aiData.purchaseQueue = c.queue;
        g.Plan();
        // The unit on its port is ready at once; the one inland walked and is still on its way.
        EXPECT_EQ(onPort->computerOrder, AI_ORDER_INVASION_READY);
        EXPECT_EQ(inland->computerOrder, AI_ORDER_GO_TO_INVASION_PORT);
        EXPECT_EQ(HexDistance(inland->column, inland->row, 3, 2), 1);
        EXPECT_TRUE(g->fleets.empty());

        // The next turn the orders start afresh; the unit beside the occupied port cannot get nearer: ready.
        for (cJednostkaLadowa* unit : {onPort, inland}) {
            unit->computerOrder = AI_ORDER_NONE;
            unit->SetActionPoints(6);
        }
        CapturedLog log;
        g.Plan();
        EXPECT_TRUE(log.Contains(L"All units ready for invasion!"));
        EXPECT_EQ(g.Arland().aiData.purchaseQueue, c.queueAfter);
        EXPECT_EQ(log.Contains(L"Need to buy more AIP for invasion! Exiting sea invasion procedure"), !c.loads);
        EXPECT_EQ(g.ai.turnCounts.refused, 0);
        if (!c.loads) {
            EXPECT_TRUE(g->fleets.empty());
            EXPECT_EQ(inland->computerOrder, AI_ORDER_INVASION_READY);
            continue;
        }
        ASSERT_EQ(g->fleets.size(), 2u);
        for (const cFleet* fleet : g->fleets) {
            EXPECT_EQ(fleet->owner, 1);
            EXPECT_EQ(fleet->node, kWestportNode);
            EXPECT_EQ(fleet->aiOrder, FLEET_AI_INVASION);
            EXPECT_EQ(fleet->aiDestinationNode, kChannel);
            EXPECT_EQ((sHexCoord{fleet->aiInvasionColumn, fleet->aiInvasionRow}), (sHexCoord{8, 2}));
            ASSERT_EQ(fleet->ships.size(), 1u);
            EXPECT_EQ(fleet->ships[0]->GetType(), kAmphibiousShip);
        }
        EXPECT_EQ(onPort->transporter, g->fleets[0]->ships[0]);
        EXPECT_EQ(inland->transporter, g->fleets[1]->ships[0]);
        EXPECT_EQ(g.Arland().amphibiousInvasionPoints, 3);
        EXPECT_EQ(g.ai.turnCounts.invasionUnits, 2);
        EXPECT_TRUE(g.ai.ownLandUnits.empty());
        EXPECT_TRUE(CheckAiInvariants(*g, g.ai).empty());
    }
}

TEST(SeaInvasionPlan, AListedTargetWithoutABeachIsDroppedWithAnError) {
    sIslandGame g;
    FatalAsException fatal;
    g.Unit(1, 3, 2);
    g.Arland().aiData.obligatorySeaInvasionTargets = {g.southport};
    g.Arland().amphibiousInvasionPoints = 5;
    CapturedLog log;
    g.Plan();
    EXPECT_TRUE(log.Contains(
        L"ERROR: the computer's order was refused: Error! Hex(8,4) was targeted for amphib invasion but tasksIt has "
        L"no seazone attribute"));
    EXPECT_EQ(g.ai.turnCounts.refused, 1);
    EXPECT_TRUE(g.Arland().aiData.obligatorySeaInvasionTargets.empty());
    // The ports are scored instead, and the unit on its port boards for the beach.
    EXPECT_EQ(g.Arland().aiData.currentSeaInvasionTarget, kEastportNode);
    ASSERT_EQ(g->fleets.size(), 1u);
    EXPECT_EQ(g->fleets[0]->aiDestinationNode, kChannel);
}
