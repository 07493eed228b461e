// Fleets: the reach over ports and zones, moves and their refusals, splits and transfers, the sums, the
// common zone, the targets in range of the coast and the removal of a fleet.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kit/helpers.h"
#include "map/hex_map.h"
#include "naval_fixture.h"
#include "test_support.h"
#include "countries/country.h"
#include "units/commander.h"
#include "units/fleet_orders.h"
#include "units/naval_visibility.h"

namespace {

// Two ports and three zones. 1 port "North Haven" on (0, 0) held by country 1, size 5; 2 port "South
// Haven" on (9, 0) held by its ally 3, size 2; 3, 4, 5 zones. Edges both ways: 1-2 (the ports touch),
// 1-3, 2-3, 3-4, 4-5. A move takes at most three steps.
class cFleetWorld : public cCombatWorld {
public:
    cFleetWorld() {
        struct sNode {
            int type, column, row, size;
            const wchar_t* name;
        };
        const sNode nodes[5] = {{SEA_NODE_PORT, 0, 0, 5, L"North Haven"}, {SEA_NODE_PORT, 9, 0, 2, L"South Haven"},
                                {SEA_NODE_ZONE, 2, 6, 0, L"Inner Sound"}, {SEA_NODE_ZONE, 4, 6, 0, L"Middle Sea"},
                                {SEA_NODE_ZONE, 6, 6, 0, L"Outer Deep"}};
        // Ids start at 1 in the order of the table, so the links and tests can name the nodes 1 to
        // 5 as listed.
        for (int i = 0; i < 5; ++i) {
            sWezelGrafuMorz node;
            node.id = i + 1;
            node.type = nodes[i].type;
            node.maxPortSize = node.portSize = nodes[i].size;
            node.name = nodes[i].name;
            // A node's sign hex and its unit counters share a column, with both counters one row
            // lower: port 1 has its sign on (0, 0) and its counters on (0, 1). The marking test
            // relies on the difference.
            node.column = node.ownUnitColumn = node.enemyUnitColumn = nodes[i].column;
            node.row = nodes[i].row;
            node.ownUnitRow = nodes[i].row + 1;
            node.enemyUnitRow = nodes[i].row + 1;
            seaGraph.Nodes().push_back(node);
        }
        for (auto [a, b] : {std::pair{1, 2}, {1, 3}, {2, 3}, {3, 4}, {4, 5}}) Link(a, b);
        // Zone 3's water is row 7 of columns 0-3; the land hexes above it face it.
        for (int column = 0; column <= 3; ++column) {
            map.GetHex(column, 7).terrain = TERRAIN_WATER;
            map.GetHex(column, 7).seaNode = 3;
        }
        // This land hex carries the zone's number as well, which makes it the one coast hex from
        // which a fleet in zone 3 reaches inland.
        map.GetHex(1, 6).seaNode = 3;
        // The index has to be built after the terrain and the sea nodes above are set, since it is
        // made from them.
        map.BuildCoastalIndex();
        SetAllInt(kSlotFleetSteps, 3);
        // The offset is the ship type. A size of 1 opens both ports to every type, and the carrier
        // case in the reach test raises just offset 0 to 3.
        for (int type = 0; type < 6; ++type) SetAllInt(kSlotPortSizeToEnter + type, 1);
        for (int slot = 1151; slot <= 1155; ++slot) SetAll(slot, 1.0f);
        SetAllInt(1174, 1);  // carrier strike range base
        SetAllInt(1175, 2);  // shore bombardment range base
        // The aircraft level is also the radius of a carrier's recon over land, so recon here sees
        // one hex around its target.
        for (int id = 1; id <= kCountries; ++id) Country(id).techLevel[kTechAircraft] = 1;
        // Reach is judged for the country whose turn it is and not for the fleet's owner, unless
        // this is 0.
        currentCountry = 1;
    }
    // Deletes the fleets still in the list. One taken out by Destroy is no longer there, so it is
    // not touched again.
    ~cFleetWorld() override {
        for (cFleet* fleet : fleets) delete fleet;
        fleets.clear();
    }

    // Adds the edge to both nodes, since a move reads the edges of the node it leaves. The gate is
    // the strait hex whose holder can close the way; -1, -1 means that there is none.
    void Link(int a, int b, int gateColumn = -1, int gateRow = -1) {
        seaGraph.Node(a).edges.push_back({b, gateColumn, gateRow});
        seaGraph.Node(b).edges.push_back({a, gateColumn, gateRow});
    }
    // Removes both directions, so no one-way edge remains. Edges are matched by neighbour alone,
    // with or without a gate.
    void Unlink(int a, int b) {
        std::erase_if(seaGraph.Node(a).edges, [&](const sSeaEdge& e) { return e.neighbour == b; });
        std::erase_if(seaGraph.Node(b).edges, [&](const sSeaEdge& e) { return e.neighbour == a; });
    }

    std::vector<cFleet*>* FleetList() override { return &fleets; }
    cSeaGraph* NavalGraph() override { return &seaGraph; }
    // The recorded pointers serve for comparing addresses only; the fleet may no longer exist when
    // a test looks at them.
    void FleetRemoved(const cFleet& fleet) override { removed.push_back(&fleet); }

    // The number comes from the world's own counter, so the first fleet is 1 and a split made next
    // is 2. The default name Home is what the expected log lines contain.
    cFleet* AddFleet(int owner, int node, std::wstring name = L"Home") {
        auto* fleet = new cFleet;
        fleet->id = ++units.nextIds.fleet;
        fleet->owner = owner;
        fleet->node = node;
        fleet->SetName(name);
        fleets.push_back(fleet);
        return fleet;
    }
    cJednostkaMorska* AddShip(cFleet* fleet, int type, int hp = 10, int maxHp = 10) {
        auto* ship = new cJednostkaMorska;
        ship->SetType(type);
        ship->id = ++units.nextIds.naval;
        ship->owner = fleet->owner;
        ship->hitPoints = hp;
        ship->maxHitPoints = maxHp;
        ship->SetName(L"Ship " + std::to_wstring(ship->id));
        // A ship is tied in three ways, and all must agree: its pointer to the fleet, the fleet's
        // list and the world's list of naval units.
        ship->fleet = fleet;
        fleet->ships.push_back(ship);
        units.navalUnits.push_back(ship);
        return ship;
    }

    cSeaGraph seaGraph;
    std::vector<cFleet*> fleets;
    std::vector<const cFleet*> removed;
};

class FleetTest : public ::testing::Test {
protected:
    // The strings are loaded before each test, since names such as \"Fleet #2\" are checked as
    // finished text.
    void SetUp() override { LoadShippedStrings(); }
    cFleetWorld world;
};

TEST_F(FleetTest, ReachFollowsPortsZonesTheLimitAndTheCountry) {
    struct sCase {
        const char* what;
        int start;
        std::function<void(cFleetWorld&)> setup;
        std::vector<int> types;
        std::vector<int> reach;
    };
    // The lists are compared in order, nearest step first. From port 1 the first step gives zone
    // 3, the second gives 2 and 4 through it, and the third gives 5; the direct edge from 1 to 2
    // is not used.
    const sCase cases[] = {
        // The touching port only through the zone, and then only as the second step.
        {"from a port", 1, nullptr, {kCruiser}, {3, 2, 4, 5}},
        {"from a zone ports lie at any step", 5, nullptr, {kCruiser}, {4, 3, 1, 2}},
        {"the row-71 limit", 5, [](cFleetWorld& w) { w.SetAllInt(kSlotFleetSteps, 2); }, {kCruiser}, {4, 3}},
        {"no steps", 1, [](cFleetWorld& w) { w.SetAllInt(kSlotFleetSteps, 0); }, {kCruiser}, {}},
        // A carrier needs a port of 3: the ally's port of 2 is closed to the whole fleet.
        {"a carrier's port size", 1, [](cFleetWorld& w) { w.SetAllInt(kSlotPortSizeToEnter, 3); },
         {kAircraftCarrier, kCruiser}, {3, 4, 5}},
        {"an enemy port", 5, [](cFleetWorld& w) { w.Map().GetHex(9, 0).controller = 2; }, {kCruiser}, {4, 3, 1}},
        {"a port three steps away through zones", 1,
         [](cFleetWorld& w) {
             // The way to port 2 is now 1, 3, 4, 5, 2. The limit of 9 would allow it, but from a
             // port another port counts only as the second step and here it is the fourth, so 2 is
             // left out.
             w.Unlink(1, 2);
             w.Unlink(2, 3);
             w.Link(5, 2);
             w.SetAllInt(kSlotFleetSteps, 9);
         },
         {kCruiser}, {3, 4, 5}},
        {"a strait held by the enemy", 1,
         [](cFleetWorld& w) {
             // The edge is put back with a gate on hex (6, 0). As the enemy holds it, zone 4 is
             // cut off and zone 5 behind it with it.
             w.Unlink(3, 4);
             w.Link(3, 4, 6, 0);
         },
         {kCruiser}, {3, 2}},
        // The country whose turn it is decides: for the enemy the allied port is closed.
        {"the current country", 5, [](cFleetWorld& w) { w.currentCountry = 2; }, {kCruiser}, {4, 3}},
        {"no current country: the owner", 5, [](cFleetWorld& w) { w.currentCountry = 0; }, {kCruiser}, {4, 3, 1, 2}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        cFleetWorld w;
        if (c.setup) c.setup(w);
        cFleet* fleet = w.AddFleet(1, c.start);
        // All ships must fit into a port for the fleet to enter, so one carrier is enough to close
        // a port that would admit the cruiser.
        for (int type : c.types) w.AddShip(fleet, type);
        EXPECT_EQ(fleet->ComputeReachableNodes(), static_cast<int>(c.reach.size()));
        EXPECT_EQ(fleet->reachableNodes, c.reach);
        // The node check must agree with the list for each node, the start included: a fleet's own
        // node is not part of its reach.
        for (int id = 1; id <= 5; ++id)
            EXPECT_EQ(fleet->IsNodeReachable(id), std::find(c.reach.begin(), c.reach.end(), id) != c.reach.end()) << id;
    }
}

TEST_F(FleetTest, MovesStopAtTheLastReachableNodeAndRefuseWithWarnings) {
    struct sCase {
        const char* what;
        int steps;
        int target;
        bool moved;
        int node;
        std::wstring line;
    };
    // With one step the reach from 1 is just node 3, so a fleet bound for 5 along 1, 3, 4, 5 stops
    // at 3 and logs 5 as its final destination. Ordering a fleet to its own node counts as a move
    // but logs nothing.
    const sCase cases[] = {
        {"own node", 3, 1, true, 1, L""},
        {"within reach", 3, 4, true, 4, L"Fleet Home going: node 1 -> 4, movement finished."},
        {"beyond the reach", 1, 5, true, 3, L"Fleet Home going: node 1 -> 3, final destination = 5."},
        {"nothing reachable", 0, 4, false, 1, L"WARNING: Fleet Home wanted to go: node 1 -> 4, but theres no path!"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        cFleetWorld w;
        w.SetAllInt(kSlotFleetSteps, c.steps);
        cFleet* fleet = w.AddFleet(1, 1);
        w.AddShip(fleet, kCruiser);
        CapturedLog log;
        // No reach has been computed beforehand; MoveToNode works it out itself from the steps set
        // above.
        EXPECT_EQ(fleet->MoveToNode(c.target), c.moved);
        // The flag follows the return value, so a refused fleet keeps its move for another order.
        EXPECT_EQ(fleet->moved, c.moved);
        EXPECT_EQ(fleet->node, c.node);
        if (c.line.empty()) EXPECT_FALSE(log.Contains(L"Fleet Home"));
        else EXPECT_TRUE(log.Contains(c.line));
    }
}

TEST_F(FleetTest, AMovedFleetAndAnUnreachablePortAreRefused) {
    world.Map().GetHex(9, 0).controller = 2;
    cFleet* fleet = world.AddFleet(1, 1);
    world.AddShip(fleet, kCruiser);
    CapturedLog log;
    // Port 2 touches port 1 but is closed to this fleet. Unlike a target that is merely too far,
    // it brings no partial move: the fleet stays where it is and can still go to 3.
    EXPECT_FALSE(fleet->MoveToNode(2));
    EXPECT_TRUE(log.Contains(L"WARNING: fleet Home (at node 1) wants to go to node 2 but there's no path"));
    EXPECT_FALSE(fleet->moved);
    ASSERT_TRUE(fleet->MoveToNode(3));
    // Node 4 is one step from 3 and within the limit, so what stops the fleet is the move it has
    // already made.
    EXPECT_FALSE(fleet->MoveToNode(4));
    EXPECT_TRUE(log.Contains(L"WARNING: Fleet Home wanted to go: node 3 -> 4, but it already moved this turn."));
    EXPECT_EQ(fleet->node, 3);
}

TEST_F(FleetTest, TheReachIsMarkedOnZoneSignsAndPortCounters) {
    cFleet* fleet = world.AddFleet(1, 5);
    world.AddShip(fleet, kCruiser);
    world.Map().GetHex(5, 5).SetHighlight(world.Map(), 0x4000 | 0x200000, -1);  // a zone box and its linked zones
    // Marking reads the list filled here, so the reach has to be computed first.
    fleet->ComputeReachableNodes();
    fleet->MarkReachableNodes();
    // Marking clears the old highlight before it sets its own, even on a hex that belongs to no
    // reachable node.
    EXPECT_EQ(world.Map().GetHex(5, 5).highlightBits, 0);
    EXPECT_EQ(world.Map().GetHex(4, 6).highlightBits, 0x8000);  // zone 4's sign
    EXPECT_EQ(world.Map().GetHex(0, 1).highlightBits, 0x8000);  // port 1's own counter
    EXPECT_EQ(world.Map().GetHex(0, 0).highlightBits, 0);
    EXPECT_EQ(world.Map().GetHex(6, 6).highlightBits, 0);       // its own zone
}

TEST_F(FleetTest, SplitTakesTheMarkedShipsUnderTheNextIdAndTransferMerges) {
    cFleet* fleet = world.AddFleet(1, 4);
    // The fields get values that a new fleet would hardly have by itself, so the checks below show
    // that the split really copies them.
    fleet->formation = 1;
    fleet->active = false;
    fleet->moved = true;
    fleet->aiOrder = 7;
    fleet->aiDestinationNode = 5;
    fleet->aiInvasionColumn = 2;
    fleet->aiInvasionRow = 3;
    cJednostkaMorska* a = world.AddShip(fleet, kBattleship);
    cJednostkaMorska* b = world.AddShip(fleet, kCruiser);
    cJednostkaMorska* c = world.AddShip(fleet, kSubmarine);
    // With no ship marked there is no new fleet, and no number is used up either: the real split
    // below still gets 2.
    EXPECT_EQ(fleet->SplitOffMarkedShips(), nullptr);
    a->mark = c->mark = true;
    cFleet* split = fleet->SplitOffMarkedShips();
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split->id, 2);
    EXPECT_EQ(split->GetName(), L"Fleet #2");
    EXPECT_EQ(split->owner, 1);
    EXPECT_EQ(split->node, 4);
    EXPECT_EQ(split->formation, 1);
    EXPECT_FALSE(split->active);
    EXPECT_TRUE(split->moved);
    EXPECT_EQ(split->aiOrder, 7);
    EXPECT_EQ(split->aiDestinationNode, 5);
    EXPECT_EQ(split->aiInvasionColumn, 2);
    EXPECT_EQ(split->aiInvasionRow, 3);
    // Marked ships leave in the order they had, and the rest keep theirs.
    EXPECT_EQ(split->ships, (std::vector<cJednostkaMorska*>{a, c}));
    EXPECT_EQ(fleet->ships, (std::vector<cJednostkaMorska*>{b}));
    EXPECT_EQ(a->fleet, split);
    EXPECT_EQ(b->fleet, fleet);
    EXPECT_EQ(world.fleets, (std::vector<cFleet*>{fleet, split}));

    // Without clearing, a mark left on a from the split would send it back to the old fleet
    // together with c.
    split->ClearShipMarks();
    EXPECT_FALSE(a->mark);
    c->mark = true;
    split->TransferMarkedShips(*fleet);
    // Transferred ships go to the end of the receiving fleet's list.
    EXPECT_EQ(fleet->ships, (std::vector<cJednostkaMorska*>{b, c}));
    EXPECT_EQ(c->fleet, fleet);
    EXPECT_EQ(split->ships, (std::vector<cJednostkaMorska*>{a}));

    // Marking by assigned zone, and removing without re-pointing.
    b->assignedSeaZone = 9;
    fleet->ClearShipMarks();
    // Ships are matched by the zone assigned to them and not by the fleet's node, which is 4 here.
    // That is why a number outside this graph works.
    fleet->MarkShipsAtSeaNode(9);
    EXPECT_TRUE(b->mark);
    EXPECT_FALSE(c->mark);
    fleet->RemoveMarkedShips();
    EXPECT_EQ(fleet->ships, (std::vector<cJednostkaMorska*>{c}));
    // Removal takes the ship off the list and nothing more; whoever removes it has to give it a
    // new fleet.
    EXPECT_EQ(b->fleet, fleet);
    // Puts b back so that its pointer and the fleet's list agree again when the world is torn
    // down.
    fleet->ships.push_back(b);
}

TEST_F(FleetTest, SumsResetZonesAndTheCommonZoneComparesNeighbours) {
    cFleet* fleet = world.AddFleet(1, 4);
    // Starts at 5 so that the -1 below can only have been written by the call; an empty fleet
    // counts as agreeing on no zone.
    int zone = 5;
    EXPECT_TRUE(fleet->CommonSeaZone(zone));
    EXPECT_EQ(zone, -1);
    EXPECT_EQ(fleet->SumShipHp(), 0);
    EXPECT_EQ(fleet->BestCommander(), nullptr);

    cJednostkaMorska* a = world.AddShip(fleet, kBattleship, 7, 10);
    // b has 3 hit points but a maximum of 0. Hit points then give 7 + 3 = 10 and maxima 10 + 0 =
    // 10.
    cJednostkaMorska* b = world.AddShip(fleet, kCruiser, 3, 0);
    a->assignedSeaZone = 3;
    b->assignedSeaZone = 4;
    {
        CapturedLog log;
        EXPECT_FALSE(fleet->CommonSeaZone(zone));
        // Even when the ships disagree the argument is overwritten, here with the zone of the
        // second ship, so it means something only after a true result.
        EXPECT_EQ(zone, 4);
        EXPECT_FALSE(log.Contains(L"Unexpected"));
    }
    EXPECT_EQ(fleet->SumMaxHp(), 10);
    EXPECT_EQ(fleet->SumShipHp(), 10);
    // Taking the sums has a side effect: the ships' assigned zones are gone afterwards, so zones
    // must be read before the sums.
    EXPECT_EQ(a->assignedSeaZone, -1);
    EXPECT_EQ(b->assignedSeaZone, -1);
    CapturedLog log;
    // Two ships without a zone agree on -1, so the answer is true, but unlike the empty fleet's
    // case the log gets an error.
    EXPECT_TRUE(fleet->CommonSeaZone(zone));
    EXPECT_EQ(zone, -1);
    EXPECT_TRUE(log.Contains(L"ERROR: Unexpected assignment of ship to seazone (-1)"));

    sCommander low, high, tie;
    low.skill = 2;
    high.skill = 5;
    tie.skill = 5;
    a->commander = &low;
    b->commander = &high;
    cJednostkaMorska* c = world.AddShip(fleet, kSubmarine);
    c->commander = &tie;
    // The highest skill wins, and among equals the one on the earlier ship: high on b comes before
    // tie on c.
    EXPECT_EQ(fleet->BestCommander(), &high);
    // The commanders are locals of this test and the ships live on in the fixture, so the pointers
    // must be cleared before they dangle.
    for (cJednostkaMorska* ship : fleet->ships) ship->commander = nullptr;
}

TEST_F(FleetTest, TheTargetMarkersCountAndMark) {
    cMap& map = world.Map();
    cFleet* fleet = world.AddFleet(1, 3);
    world.AddShip(fleet, kAircraftCarrier);
    // Only (1, 6) faces zone 3. Strikes reach 1 hex from it, bombardment 2.
    EXPECT_EQ(fleet->MarkShoreBombardmentTargets(false), 0);
    cJednostkaLadowa* enemy = world.AddLand(2, 1, 5);
    // A unit on a hex in range is no target until it has been seen.
    enemy->spottedLevel = 0;
    EXPECT_EQ(fleet->MarkCarrierStrikeTargets(false), 0);
    EXPECT_EQ(fleet->MarkShoreBombardmentTargets(false), 0);
    enemy->spottedLevel = 5;
    EXPECT_EQ(fleet->MarkCarrierStrikeTargets(false), 1);
    // Called with false, the function counts and leaves the map as it was.
    EXPECT_EQ(map.GetHex(1, 5).highlightBits, 0);
    EXPECT_EQ(fleet->MarkShoreBombardmentTargets(false), 1);
    // A unit already under the effect of a bombardment is not offered for another one.
    enemy->shoreBombardmentEffect = 0.05f;
    EXPECT_EQ(fleet->MarkShoreBombardmentTargets(false), 0);
    enemy->shoreBombardmentEffect = 0.0f;
    // A friendly unit is no target; a seen enemy ship in a linked node is.
    world.AddLand(1, 0, 6)->spottedLevel = 6;
    world.seaGraph.Node(4).visibleEnemyShips[1] = 1;
    // The two targets are the land unit on (1, 5) and the ships seen in node 4, which is linked to
    // the fleet's zone 3.
    EXPECT_EQ(fleet->MarkCarrierStrikeTargets(true), 2);
    EXPECT_EQ(map.GetHex(1, 5).highlightBits & 512, 512);
    EXPECT_EQ(map.GetHex(0, 6).highlightBits & 512, 0);
    // The strike range lights every land hex in range and counts each linked node.
    int land = 0;
    for (int column = 0; column < map.GetWidth(); ++column)
        for (int row = 0; row < map.GetHeight(); ++row)
            if (!map.GetHex(column, row).IsWater() && HexDistance(1, 6, column, row) <= 1) ++land;
    // The 3 are the nodes linked to zone 3: ports 1 and 2 and zone 4.
    EXPECT_EQ(fleet->MarkStrikeRange(false), land + 3);
    EXPECT_EQ(map.GetHex(1, 6).highlightBits & 256, 0);
    EXPECT_EQ(map.GetHex(1, 7).highlightBits & 0x4000, 0);  // counting lights nothing
    EXPECT_EQ(fleet->MarkStrikeRange(true), land + 3);
    // Lighting the range removes the target marks set earlier.
    EXPECT_EQ(map.GetHex(1, 5).highlightBits & 512, 0);
    EXPECT_EQ(map.GetHex(1, 6).highlightBits & 256, 256);
    EXPECT_EQ(map.GetHex(1, 7).highlightBits & 0x4000, 0x4000);
}

TEST_F(FleetTest, DestroyTellsTheHostAndLeavesTheList) {
    cFleet* kept = world.AddFleet(1, 3);
    cFleet* gone = world.AddFleet(1, 3);
    cJednostkaMorska* ship = world.AddShip(gone, kCruiser);
    cFleet::Destroy(gone);
    // gone is used as an address only. The ship outlives its fleet and has its pointer cleared, so
    // it never refers to a fleet that has left the list.
    EXPECT_EQ(world.removed, (std::vector<const cFleet*>{gone}));
    EXPECT_EQ(world.fleets, (std::vector<cFleet*>{kept}));
    EXPECT_EQ(ship->fleet, nullptr);
}

// The mend: a split of every ship leaves no empty fleet behind.
TEST_F(FleetTest, ASplitOfEveryShipDestroysTheSourceAndTransfersEmptyTheirs) {
    cFleet* fleet = world.AddFleet(1, 4);
    cJednostkaMorska* a = world.AddShip(fleet, kBattleship);
    cJednostkaMorska* b = world.AddShip(fleet, kCruiser);
    EXPECT_STREQ(SplitRefusal(*fleet), "fleets_no_unit_selected");
    a->mark = b->mark = true;
    EXPECT_EQ(SplitRefusal(*fleet), nullptr);
    // All ships leave, so the source is destroyed inside the call and the reference passed in must
    // not be used afterwards.
    cFleet* split = SplitFleet(*fleet);
    EXPECT_EQ(world.removed, (std::vector<const cFleet*>{fleet}));
    EXPECT_EQ(world.fleets, (std::vector<cFleet*>{split}));
    EXPECT_EQ(split->ships, (std::vector<cJednostkaMorska*>{a, b}));

    cFleet* other = world.AddFleet(1, 4, L"Other");
    cFleet* elsewhere = world.AddFleet(1, 5, L"Elsewhere");
    cFleet* foreign = world.AddFleet(3, 4, L"Foreign");
    // The same key covers four unfit destinations: the fleet itself, one in another node, one of
    // another country, even an ally, and one that has moved. A source that has moved gets a key of
    // its own.
    EXPECT_STREQ(TransferRefusal(*split, *split), "fleets_move_group_hint_no_possible_destination_fleets");
    EXPECT_STREQ(TransferRefusal(*split, *elsewhere), "fleets_move_group_hint_no_possible_destination_fleets");
    EXPECT_STREQ(TransferRefusal(*split, *foreign), "fleets_move_group_hint_no_possible_destination_fleets");
    other->moved = true;
    EXPECT_STREQ(TransferRefusal(*split, *other), "fleets_move_group_hint_no_possible_destination_fleets");
    other->moved = false;
    EXPECT_EQ(TransferRefusal(*split, *other), nullptr);
    // Both marks survived the split; clearing b's leaves a as the one ship to go.
    b->mark = false;
    // False does not mean refused: a has been transferred, but the source still has a ship and
    // stays in being. True, further down, means that the source was emptied and destroyed.
    EXPECT_FALSE(TransferShips(*split, *other));
    EXPECT_EQ(other->ships, (std::vector<cJednostkaMorska*>{a}));
    split->moved = true;
    EXPECT_STREQ(TransferRefusal(*split, *other), "fleets_move_group_hint_fleet_already_moved");
    b->mark = true;
    // The transfer goes through although the source has moved, so TransferShips does not check
    // this itself and a caller has to ask TransferRefusal first.
    EXPECT_TRUE(TransferShips(*split, *other));
    EXPECT_EQ(other->ships, (std::vector<cJednostkaMorska*>{a, b}));
    EXPECT_EQ(b->fleet, other);
    EXPECT_EQ(world.removed.back(), split);
}

TEST_F(FleetTest, MoveOrdersAreRefusedOnceMovedAndBeyondTheReach) {
    world.SetAllInt(kSlotFleetSteps, 1);
    cFleet* fleet = world.AddFleet(1, 1);
    world.AddShip(fleet, kCruiser);
    // The fleet's own node is not in its reach, yet ordering it there is not refused.
    EXPECT_EQ(FleetMoveRefusal(*fleet, 1), nullptr);
    EXPECT_EQ(FleetMoveRefusal(*fleet, 3), nullptr);
    EXPECT_STREQ(FleetMoveRefusal(*fleet, 4), "fleets_move_fleet_hint_no_destination_available");
    fleet->MoveToNode(3);
    // Node 4 is now one step away, so the earlier move alone is what refuses it.
    EXPECT_STREQ(FleetMoveRefusal(*fleet, 4), "fleets_move_fleet_hint_already_moved");
}

// The repair's cases in the order the player reads them; each refusal alone, then the repair once.
TEST_F(FleetTest, RepairIsRefusedInOrderAndOncePerFlag) {
    // Offset 2 is the cruiser's type: one repair costs it 4 PP and needs a port of size 3, and
    // port 1 has 5.
    world.SetAll(kSlotRepairPrice + 2, 4.0f);
    world.SetAllInt(kSlotPortSizeToRepair + 2, 3);
    world.Country(1).productionPoints = 10.0;
    cFleet* fleet = world.AddFleet(1, 1);
    cJednostkaMorska* ship = world.AddShip(fleet, kCruiser, 5, 10);
    ship->canBeRepaired = true;
    // apply brings about one fault and undo takes it back, since all cases share one world. The
    // case without either is brought about by the number of selected ships passed in.
    struct sCase {
        const char* key;
        std::function<void()> apply, undo;
    };
    const sCase cases[] = {
        {"fleets_repair_group_hint_multiple_selection", nullptr, nullptr},
        {"fleets_repair_group_hint_move_to_port", [&] { fleet->node = 3; }, [&] { fleet->node = 1; }},
        {"fleets_repair_group_hint_full_hp", [&] { ship->hitPoints = 10; }, [&] { ship->hitPoints = 5; }},
        {"fleets_repair_group_hint_already_repaired", [&] { ship->canBeRepaired = false; }, [&] { ship->canBeRepaired = true; }},
        {"fleets_repair_group_hint_not_enough_pp", [&] { world.Country(1).productionPoints = 3.9; },
         [&] { world.Country(1).productionPoints = 10.0; }},
        {"fleets_repair_group_hint_port_to_small", [&] { world.seaGraph.Node(1).portSize = 2; },
         [&] { world.seaGraph.Node(1).portSize = 5; }},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.key);
        if (c.apply) c.apply();
        // A count of 2 stands for two selected ships; the other cases pass 1 so that their own
        // fault is reached.
        EXPECT_STREQ(RepairRefusal(*ship, c.apply ? 1 : 2), c.key);
        if (c.undo) c.undo();
    }
    // Every case at once: the first in order wins.
    for (const sCase& c : cases)
        if (c.apply) c.apply();
    EXPECT_STREQ(RepairRefusal(*ship, 1), "fleets_repair_group_hint_move_to_port");
    for (const sCase& c : cases)
        if (c.undo) c.undo();

    ASSERT_EQ(RepairRefusal(*ship, 1), nullptr);
    // One repair gives one hit point, 5 to 6, for 10 - 4 = 6 PP. The ship then has to wait for its
    // flag, although there are still points for a second repair.
    RepairShip(*ship);
    EXPECT_EQ(ship->hitPoints, 6);
    EXPECT_DOUBLE_EQ(world.Country(1).productionPoints, 6.0);
    EXPECT_STREQ(RepairRefusal(*ship, 1), "fleets_repair_group_hint_already_repaired");
}

// Recon: the first selected carrier with its recon unused; over land every unseen unit within the
// owner's aircraft level of the hex is seen once; over a zone the node is counted afresh.
TEST_F(FleetTest, ReconTakesTheFirstUnusedCarrierAndSpotsAroundTheHex) {
    cFleet* fleet = world.AddFleet(1, 3);
    cJednostkaMorska* cruiser = world.AddShip(fleet, kCruiser);
    cJednostkaMorska* used = world.AddShip(fleet, kAircraftCarrier);
    used->reconDone = true;
    EXPECT_STREQ(ReconRefusal({cruiser}), "fleets_recon_hint_no_aircraft_carrier_selected");
    EXPECT_STREQ(ReconRefusal({cruiser, used}), "fleets_recon_hint_all_selected_aircraft_carriers_already_used_recon");
    cJednostkaMorska* fresh = world.AddShip(fleet, kAircraftCarrier);
    EXPECT_EQ(ReconRefusal({cruiser, used, fresh}), nullptr);
    // The selection is searched in order, passing over ships that are not carriers and carriers
    // whose recon is used.
    EXPECT_EQ(ReconCarrier({cruiser, used, fresh}), fresh);
    // Out of every coast's reach, with no node linked: nothing to fly over.
    world.Unlink(4, 5);
    cFleet* alone = world.AddFleet(1, 5);
    cJednostkaMorska* lonely = world.AddShip(alone, kAircraftCarrier);
    EXPECT_STREQ(ReconRefusal({lonely}), "fleets_recon_hint_no_target_hexes_in_range");

    cJednostkaLadowa* near = world.AddLand(2, 4, 3);
    cJednostkaLadowa* far = world.AddLand(2, 7, 3);
    cJednostkaLadowa* seen = world.AddLand(2, 4, 4);
    near->spottedLevel = far->spottedLevel = 0;
    seen->spottedLevel = 5;
    // From (4, 4) with a radius of 1, near on (4, 3) is found and far, three columns away, is not.
    // seen already stands at 5 and is neither lowered to 3 nor listed as newly discovered.
    fresh->NavalReconOfHex(4, 4);
    EXPECT_EQ(near->spottedLevel, 3);
    EXPECT_EQ(far->spottedLevel, 0);
    EXPECT_EQ(seen->spottedLevel, 5);
    EXPECT_EQ(world.Country(1).discoveredUnits, (std::vector<cUnit*>{near}));
    EXPECT_TRUE(fresh->reconDone);

    // A zone: the enemy's fleet in the node is counted for the carrier's owner.
    world.AddShip(world.AddFleet(2, 4), kBattleship);
    // Gives the carrier its recon back, since the flag was set above to have it passed over.
    used->reconDone = false;
    used->NavalReconOfSeaZone(4);
    EXPECT_TRUE(used->reconDone);
    // Counting a zone leaves state behind: this global stays set after the test, and the graph
    // keeps the carrier's owner as its viewing country.
    EXPECT_TRUE(gHidePortFleets);
    EXPECT_EQ(world.seaGraph.GetViewingCountry(), 1);
}

}  // namespace
