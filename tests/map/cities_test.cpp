// Cities: occupied neighbours, the siege test, the port's sea node, the copy rule.
#include <gtest/gtest.h>

#include "framework/string_base.h"
#include "geo_fixtures.h"
#include "map/sea_graph.h"

namespace {

// The city on (2, 2) is held by 1; its neighbours N (2,1) 1, NE (3,2) 3, SE (3,3) 4, S (2,3) 4,
// SW (1,3) 4, NW (1,2) 1.
const char kTown[] =
    "size 5 5\n"
    "terrain\n"
    "~~~~~\n"
    "~...~\n"
    "~...~\n"
    "~...~\n"
    "~~~~~\n"
    "controller\n"
    ".....\n"
    ".111.\n"
    ".113.\n"
    ".444.\n"
    ".....\n";

// Group 1 holds 1 and 2, group 2 holds 4, and both members of group 1 are at war with 4. Owner 3
// gets neither an alliance nor a war, so it serves as the neutral. Googletest builds a new fixture
// for each test, so units placed by one test don't reach another.
struct Town : ::testing::Test {
    void SetUp() override {
        services.SetAlliance(1, 1);
        services.SetAlliance(2, 1);
        services.SetAlliance(4, 2);
        services.SetWar(1, 4);
        services.SetWar(2, 4);
        BuildTestMap(map, kTown);
        city = cities.Add(map, L"Centre", 2, 2, CITY_REGULAR);
    }
    // Sets only the unit; the hex keeps the controller it had from the map text.
    void Occupy(int column, int row, int owner) { map.GetHex(column, row).unit = services.AddUnit(owner); }

    cGeoServices services;
    cMap map;
    cCityBook cities;
    cCity* city = nullptr;
};

}  // namespace

TEST_F(Town, OccupiedNeighboursCountLandOnly) {
    cCity* corner = cities.Add(map, L"Corner", 1, 1, CITY_REGULAR);
    // The land neighbours of (1, 1) are SE (2,1) and S (1,2); the other four are water.
    EXPECT_FALSE(corner->AllNeighboursOccupied(map));
    Occupy(2, 1, 1);
    EXPECT_FALSE(corner->AllNeighboursOccupied(map));
    // This unit belongs to 4, an enemy of 1, and still completes the ring: the check asks whether
    // a unit stands there, not whose it is.
    Occupy(1, 2, 4);
    EXPECT_TRUE(corner->AllNeighboursOccupied(map));
    // With no land neighbour there is nothing left to occupy, so the answer is true without a
    // single unit on the map.
    cCity* edge = cities.Add(map, L"Edge", 4, 4, CITY_REGULAR);  // water and the map's edge all round
    EXPECT_TRUE(edge->AllNeighboursOccupied(map));
}

namespace {

// A city on (1, 1) (odd column) whose land neighbours are N (1,0) and, when `twoLand`, NE (2,0).
struct sSiegeCase {
    const char* what;
    // When false, (2, 0) is water and `onNorthEast` stays 0 in the table.
    bool twoLand;
    int onCity;    // owner of the unit on the city, 0 none
    int onNorth;   // owner of the unit on N, 0 none
    int onNorthEast;
    int onSouth;   // a unit on a water neighbour (a ship)
    bool besieged;
};

}  // namespace

// A siege needs a unit in the city, an enemy on each land neighbour and at least two enemies in
// all. A ship on a water neighbour counts towards the two, while empty water does not lift the
// siege.
TEST(CitySiege, NeedsTwoEnemiesAndNoEmptyLand) {
    const sSiegeCase cases[] = {
        {"nobody in the city", true, 0, 4, 4, 0, false},
        {"two enemies", true, 1, 4, 4, 0, true},
        {"an empty land neighbour", true, 1, 4, 0, 0, false},
        {"a friend next to it", true, 1, 4, 2, 0, false},
        {"a neutral next to it", true, 1, 4, 3, 0, false},
        {"one enemy, water elsewhere", false, 1, 4, 0, 0, false},
        {"one enemy on land, one at sea", false, 1, 4, 0, 4, true},
        {"a friendly ship", false, 1, 4, 0, 2, false},
    };
    for (const sSiegeCase& c : cases) {
        SCOPED_TRACE(c.what);
        cGeoServices services;
        services.SetAlliance(1, 1);
        services.SetAlliance(2, 1);
        services.SetWar(1, 4);
        cMap map;
        // Terrain and controller rows switch together, so (2, 0) has a holder only when it is
        // land. With `twoLand` the terrain reads "~..", "~.~", "~~~", otherwise "~.~", "~.~",
        // "~~~".
        BuildTestMap(map, std::string("size 3 3\nterrain\n") + (c.twoLand ? "~..\n" : "~.~\n") +
                              "~.~\n~~~\ncontroller\n" + (c.twoLand ? ".11\n" : ".1.\n") + ".1.\n...\n");
        cCityBook cities;
        cCity* city = cities.Add(map, L"Keep", 1, 1, CITY_REGULAR);
        auto place = [&](int column, int row, int owner) {
            // Owner 0 leaves the hex without a unit, which the empty-neighbour cases rely on.
            if (owner) map.GetHex(column, row).unit = services.AddUnit(owner);
        };
        place(1, 1, c.onCity);
        place(1, 0, c.onNorth);
        place(2, 0, c.onNorthEast);
        place(1, 2, c.onSouth);
        EXPECT_EQ(city->IsBesieged(map), c.besieged);
    }
}

TEST(CityRecord, PortsSeaNodeTypesAndCopies) {
    cGeoServices services;
    cMap map;
    map.Reset(4, 4);
    cCityBook cities;
    cCity* port = cities.Add(map, L"Harbour", 2, 1, CITY_PORT);
    cSeaGraph graph;
    graph.Nodes().resize(2);
    graph.Nodes()[0].id = 1;
    graph.Nodes()[0].column = 0;
    graph.Nodes()[0].row = 0;
    graph.Nodes()[1].id = 2;
    graph.Nodes()[1].type = SEA_NODE_PORT;
    graph.Nodes()[1].column = 2;
    graph.Nodes()[1].row = 1;
    // The result is the node's id, 2, and not its index in the list, 1.
    EXPECT_EQ(port->GetSeaNode(graph), 2);
    graph.Nodes().pop_back();
    {
        // While this object is in scope the fatal error arrives as a FatalError that the test can
        // catch.
        FatalAsException fatal;
        try {
            port->GetSeaNode(graph);
            FAIL();
        } catch (const FatalError& e) {
            EXPECT_EQ(e.line, L"ERROR! Cannot find sea node for city Harbour (2,1). City type=3");
            EXPECT_EQ(e.code, 1);
        }
    }

    // The range runs past both ends of the known types, so the predicates must answer false for -1
    // and 5. Type 2 is both a port and a supply source.
    for (int type = -1; type <= 5; ++type) {
        cCity c;
        c.type = type;
        EXPECT_EQ(c.IsPort(), type == 2 || type == 3);
        EXPECT_EQ(c.IsSupplySource(), type == 0 || type == 2);
        EXPECT_EQ(c.TypeName(), gStringBase.LookupText(CityTypeKey(type)));
    }
    EXPECT_STREQ(CityTypeKey(3), "city_type_port");
    EXPECT_STREQ(CityTypeKey(5), "error:_city_of_unknown_type!");

    port->SetName(std::wstring(150, L'x'));
    // 150 characters go in and 99 stay: a long name is cut, not refused.
    EXPECT_EQ(port->GetName().size(), 99u);
    port->victoryPoints = 5;
    port->productionPoints = 2.5f;
    port->supply = 3;
    port->productionDamage = 1;
    port->nodeIndex = 7;
    port->supplyTable = {1, 2};
    port->convoyFlags = {true};
    port->hopTable = {0, 1};
    port->visited = 1;
    // Copying carries over the plain values but leaves the three tables empty, so a copy can't
    // answer from them until they are built again.
    const cCity copy(*port);
    EXPECT_EQ(copy.GetName(), port->GetName());
    EXPECT_EQ(copy.column, 2);
    EXPECT_EQ(copy.type, CITY_PORT);
    EXPECT_EQ(copy.victoryPoints, 5);
    EXPECT_EQ(copy.productionPoints, 2.5f);
    EXPECT_EQ(copy.supply, 3);
    EXPECT_EQ(copy.productionDamage, 1);
    EXPECT_EQ(copy.nodeIndex, 7);
    EXPECT_TRUE(copy.supplyTable.empty());
    EXPECT_TRUE(copy.convoyFlags.empty());
    EXPECT_TRUE(copy.hopTable.empty());
    // Assignment is checked apart from construction because the two are separate operations and
    // must keep the same rule.
    cCity assigned;
    assigned = *port;
    EXPECT_EQ(assigned.nodeIndex, 7);
    EXPECT_TRUE(assigned.hopTable.empty());
}
