// The computer's sea transport to the fronts: rear units go to a port, wait there and board transports bound
// for the weakest front's port; what they lack in points is bought once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/ai_invariants.h"
#include "ai/ai_orders.h"
#include "front_fixture.h"
#include "sea_node_fixture.h"
#include "units/fleet.h"

namespace {

// Arland (1) holds the west coast (columns 0-3) and a strip of the east shore (columns 8-9); Borvia (2) the
// rest of the east (10-11). West: Home (1,2) and Westport (3,2), linked. East, two fronts: Northport (8,0)
// - Northfront (9,0) - Northfoe (11,0) and Southport (8,4) - Southfront (9,4) - Southfoe (11,4).
// Sea nodes: 1 the Channel, 2 Westport, 3 Northport, 4 Southport, each port joined to the Channel.
constexpr char kShores[] =
    "size 12 5\ncountries 4\n"
    "terrain\n....~~~~....\n....~~~~....\n....~~~~....\n....~~~~....\n....~~~~....\n"
    "controller\n1111....1122\n1111....1122\n1111....1122\n1111....1122\n1111....1122\n"
    "seazone\n....1111....\n....1111....\n....1111....\n....1111....\n....1111....\n";

constexpr int kChannel = 1, kWestportNode = 2, kNorthportNode = 3, kSouthportNode = 4;

struct sShoresGame : sFrontGame {
    cCity *home, *westport, *northport, *northfront, *northfoe, *southport, *southfront, *southfoe;

    sShoresGame() : sFrontGame(kShores) {
        home = AddCity(L"Home", 1, 2, 1);
        westport = AddCity(L"Westport", 3, 2, 1, CITY_PORT_SUPPLY);
        northport = AddCity(L"Northport", 8, 0, 1, CITY_PORT);
        northfront = AddCity(L"Northfront", 9, 0, 1);
        northfoe = AddCity(L"Northfoe", 11, 0, 2);
        southport = AddCity(L"Southport", 8, 4, 1, CITY_PORT);
        southfront = AddCity(L"Southfront", 9, 4, 1);
        southfoe = AddCity(L"Southfoe", 11, 4, 2);
        BuildGraph();
        Link(home, westport);
        Link(northport, northfront);
        Link(northfront, northfoe);
        Link(southport, southfront);
        Link(southfront, southfoe);
        for (cCity* city : game->cities) city->ComputeHops(game->citiesDiagram);
        OneStrategicGroup();
        AddSeaNode(*game, SEA_NODE_ZONE, 5, 2, L"Channel", {kWestportNode, kNorthportNode, kSouthportNode});
        AddSeaNode(*game, SEA_NODE_PORT, 3, 2, L"Westport", {kChannel});
        AddSeaNode(*game, SEA_NODE_PORT, 8, 0, L"Northport", {kChannel});
        AddSeaNode(*game, SEA_NODE_PORT, 8, 4, L"Southport", {kChannel});
        for (const char* key : {"Delay/AIMoveBefore", "Delay/AIMoveAfter"}) SetDelayPreference(key, 0.0f);
        Arland().strategicMovementPoints = 0;
    }
    ~sShoresGame() {
        for (float& delay : gDelays) delay = 1000.0f;
    }
    cCountry& Arland() { return *game->CountryById(1); }
    // The two fronts in this order, with their ratios.
    void Fronts(float northRatio, float southRatio) {
        sFront south;
        south.name = L"South";
        south.nodes = {&Node(southfront), &Node(southfoe)};
        south.ratio = southRatio;
        sFront north;
        north.name = L"North";
        north.nodes = {&Node(northfront), &Node(northfoe)};
        north.ratio = northRatio;
        ai.fronts = {south, north};
    }
    // An own rear unit supplied from Home with no front city in reach (order 3).
    cJednostkaLadowa* Rear(int id, int column, int row, int actionPoints = 6) {
        cJednostkaLadowa* unit = Put(1, column, row, id, 100, 6);
        unit->SetActionPoints(actionPoints);
        unit->SetSupply(30);
        unit->SetSupplySourceCol(1);
        unit->SetSupplySourceRow(2);
        unit->computerOrder = AI_ORDER_NO_TARGET;
        return unit;
    }
    void Transport() {
        ai.BuildUnitLists();
        ai.TransportUnitsToFronts();
    }
};

}  // namespace

TEST(SeaTransport, RearUnitsShipToTheWeakestFrontsPort) {
    const struct {
        float north, south;
        int destination;
    } cases[] = {{0.5f, 2.0f, kNorthportNode}, {3.0f, 1.5f, kSouthportNode}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.destination);
        sShoresGame g;
        g.Fronts(c.north, c.south);
        cJednostkaLadowa* onPort = g.Rear(1, 3, 2);
        cJednostkaLadowa* besidePort = g.Rear(2, 3, 1);
        cJednostkaLadowa* stuck = g.Rear(3, 1, 2, 0);
        cJednostkaLadowa* walker = g.Rear(4, 0, 0);
        g.Arland().seaTransportPoints = 5;
        CapturedLog log;
        g.Transport();
        // The weakest front is first after the sort.
        EXPECT_EQ(g.ai.fronts.front().ratio, std::min(c.north, c.south));
        // Both at the port board; one that cannot move waits at once, away from any port; one on its way walks.
        EXPECT_NE(onPort->transporter, nullptr);
        EXPECT_NE(besidePort->transporter, nullptr);
        EXPECT_EQ(stuck->computerOrder, AI_ORDER_WAIT_FOR_TRANSPORT);
        EXPECT_EQ(stuck->transporter, nullptr);
        EXPECT_EQ(walker->computerOrder, AI_ORDER_GO_TO_EMBARKATION_PORT);
        EXPECT_EQ((sHexCoord{walker->computerTargetColumn, walker->computerTargetRow}), (sHexCoord{3, 2}));
        EXPECT_NE((sHexCoord{walker->column, walker->row}), (sHexCoord{0, 0}));
        ASSERT_EQ(g->fleets.size(), 2u);
        for (const cFleet* fleet : g->fleets) {
            EXPECT_EQ(fleet->node, kWestportNode);
            EXPECT_EQ(fleet->aiOrder, FLEET_AI_TRANSPORT);
            EXPECT_EQ(fleet->aiDestinationNode, c.destination);
            ASSERT_EQ(fleet->ships.size(), 1u);
            EXPECT_EQ(fleet->ships[0]->GetType(), kCargoShip);
        }
        EXPECT_EQ(g.Arland().seaTransportPoints, 3);
        EXPECT_EQ(g.ai.turnCounts.transports, 2);
        EXPECT_EQ(g.ai.turnCounts.refused, 0);
        EXPECT_TRUE(log.Contains(L"Land 1 meets all conditions and will be loaded onto transport to go to front"))
            << "the unit's name";
        EXPECT_TRUE(CheckAiInvariants(*g, g.ai).empty());
    }
}

TEST(SeaTransport, OnePurchaseOfPointsWaitsFirstInTheQueueHoweverManyUnitsWait) {
    sShoresGame g;
    g.Fronts(0.5f, 2.0f);
    cJednostkaLadowa* onPort = g.Rear(1, 3, 2);
    cJednostkaLadowa* besidePort = g.Rear(2, 3, 1);
    g.Arland().seaTransportPoints = 0;
    g.Arland().aiData.purchaseQueue = {5, 1, 6, 1};
    g.Transport();
    EXPECT_EQ(g.Arland().aiData.purchaseQueue, (std::vector<int>{1, 5, 6}));
    for (const cJednostkaLadowa* unit : {onPort, besidePort}) {
        EXPECT_EQ(unit->computerOrder, AI_ORDER_WAIT_FOR_TRANSPORT);
        EXPECT_EQ(unit->transporter, nullptr);
    }
    EXPECT_TRUE(g->fleets.empty());
    EXPECT_EQ(g.ai.turnCounts.refused, 0);
}

TEST(SeaTransport, ATransportSailsOnlyWhereItCanArriveAndNeverBackToItsPort) {
    // No edge leads from the Channel into Northport: the weakest front's port cannot be reached by sea.
    sShoresGame g;
    g.Fronts(0.5f, 2.0f);
    g->seaGraph.Node(kChannel).edges = {{kWestportNode, -1, -1}, {kSouthportNode, -1, -1}};
    cJednostkaLadowa* west = g.Rear(1, 3, 2);
    // Waiting at Southport, the only other destination is its own port: it stays ashore.
    cJednostkaLadowa* south = g.Rear(2, 8, 3);
    south->computerOrder = AI_ORDER_WAIT_FOR_TRANSPORT;
    g.Arland().seaTransportPoints = 5;
    CapturedLog log;
    g.Transport();
    ASSERT_EQ(g->fleets.size(), 1u);
    EXPECT_EQ(west->transporter, g->fleets[0]->ships[0]);
    EXPECT_EQ(g->fleets[0]->aiDestinationNode, kSouthportNode);
    EXPECT_EQ(south->transporter, nullptr);
    EXPECT_EQ(south->computerOrder, AI_ORDER_WAIT_FOR_TRANSPORT);
    EXPECT_TRUE(log.Contains(L"no destination port by sea for Land 2"));
    EXPECT_EQ(g.ai.turnCounts.refused, 0);
}

TEST(SeaTransport, NothingToDoWithoutFrontsOrRearUnits) {
    const struct {
        bool fronts, rear;
        const wchar_t* line;
    } cases[] = {{false, true, L"No open fronts... aborting procedure."},
                 {true, false, L"No own idle land units (idle = no order). Aborting procedure."}};
    for (const auto& c : cases) {
        sShoresGame g;
        if (c.fronts) g.Fronts(0.5f, 2.0f);
        cJednostkaLadowa* unit = g.Rear(1, 3, 2);
        if (!c.rear) unit->computerOrder = AI_ORDER_NONE;
        g.Arland().seaTransportPoints = 5;
        CapturedLog log;
        g.Transport();
        EXPECT_TRUE(log.Contains(c.line)) << c.line;
        EXPECT_TRUE(g->fleets.empty());
    }
}
