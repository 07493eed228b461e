// Control and capture of hexes: border bits against a full recompute, sea-zone borders, the capture sweep of
// a moving unit and the retreat of a captured port's fleets.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "map/cities.h"
#include "map/hex_control.h"
#include "map/hex_map.h"
#include "map/sea_graph.h"
#include "map_fixtures.h"
#include "test_support.h"

namespace {

// The border bits of one hex as defined, from scratch; off-map sides keep what `previous` holds.
uint16_t ExpectedBorders(const cMap& map, const sHex& hex, uint16_t previous) {
    if (hex.IsWater()) return previous;
    uint16_t bits = previous;
    const int sides[3] = {HEX_NE, HEX_SE, HEX_S};
    for (int i = 0; i < 3; ++i) {
        const sHexCoord n = HexNeighbour(hex.column, hex.row, sides[i]);
        if (!map.IsInside(n.column, n.row)) continue;
        const sHex& other = map.GetHex(n.column, n.row);
        bits = static_cast<uint16_t>(bits & ~((1 << i) | (8 << i)));
        if (!other.IsWater() && other.owner != hex.owner) bits = static_cast<uint16_t>(bits | (1 << i));
        if (!other.IsWater() && other.controller != hex.controller) bits = static_cast<uint16_t>(bits | (8 << i));
    }
    return bits;
}

// Records the fleets' retreats with the controller the port had at that moment.
class cFakePorts : public cPortServices {
public:
    explicit cFakePorts(const cMap& map) : map_(map) {}
    int FindNodeByMainHex(int column, int row) const override {
        for (const auto& [node, hex] : nodes)
            if (hex == sHexCoord{column, row}) return node;
        return -1;
    }
    void FleetsLeaveEnemyPort(int nodeId) override {
        const sHexCoord at = nodes.at(nodeId);
        retreats.push_back({at.column, at.row, map_.GetHex(at.column, at.row).controller});
    }
    void EnemyFleetsLeavePort(int) override {}
    void UnitLeavesForPool(cUnit&) override {}

    std::map<int, sHexCoord> nodes;
    std::vector<sHexChange> retreats;  // node's hex and its controller when the fleets left

private:
    const cMap& map_;
};

// A 6 x 5 land map: country 1 in columns 0-2, country 2 in columns 3-5; 1 and 2 at war, 3 neutral.
void MakeFront(cMap& map, cFakeMapServices& services) {
    map.Reset(6, 5);
    for (sHex& hex : map.Hexes()) {
        hex.terrain = TERRAIN_PLAIN;
        hex.controller = hex.owner = hex.originalOwner = hex.column < 3 ? 1 : 2;
    }
    services.SetWar(1, 2);
    services.SetAlliance(1, 1);
    services.SetAlliance(2, 2);
}

}  // namespace

TEST(HexControl, BorderBitsAfterRandomChangesEqualAFullRecompute) {
    cFakeMapServices services;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        cMap map;
        std::mt19937 rng(seed);
        const int width = 2 + static_cast<int>(rng() % 7), height = 2 + static_cast<int>(rng() % 7);
        map.Reset(width, height);
        for (sHex& hex : map.Hexes()) {
            hex.terrain = rng() % 4 == 0 ? TERRAIN_WATER : TERRAIN_PLAIN;
            if (!hex.IsWater()) hex.controller = hex.owner = static_cast<uint8_t>(1 + rng() % 3);
        }
        for (sHex& hex : map.Hexes()) hex.RefreshBorders(map);
        for (int change = 0; change < 60; ++change) {
            sHex& hex = map.GetHex(static_cast<int>(rng() % width), static_cast<int>(rng() % height));
            if (hex.IsWater()) continue;
            const int country = 1 + static_cast<int>(rng() % 3);
            if (rng() % 2) hex.SetController(map, country);
            else hex.SetOwner(map, country);
        }
        for (const sHex& hex : map.Hexes())
            ASSERT_EQ(hex.borderBits, ExpectedBorders(map, hex, hex.borderBits & 0x1c0))
                << "seed " << seed << " hex " << hex.column << "," << hex.row;
    }
}

TEST(HexControl, SetControllerRefreshesTheFacingSidesOfItsNeighbours) {
    cFakeMapServices services;
    for (int column : {2, 3}) {  // both parities
        cMap map;
        map.Reset(5, 5);
        for (sHex& hex : map.Hexes()) hex.terrain = TERRAIN_PLAIN, hex.controller = hex.owner = 1;
        map.GetHex(column, 2).SetController(map, 2);
        const sHexCoord n = HexNeighbour(column, 2, HEX_N), sw = HexNeighbour(column, 2, HEX_SW),
                        nw = HexNeighbour(column, 2, HEX_NW);
        EXPECT_EQ(map.GetHex(n.column, n.row).borderBits, BORDER_CONTROLLER_S);
        EXPECT_EQ(map.GetHex(sw.column, sw.row).borderBits, BORDER_CONTROLLER_NE);
        EXPECT_EQ(map.GetHex(nw.column, nw.row).borderBits, BORDER_CONTROLLER_SE);
        EXPECT_EQ(map.GetHex(column, 2).borderBits, BORDER_CONTROLLER_NE | BORDER_CONTROLLER_SE | BORDER_CONTROLLER_S);
        map.GetHex(column, 2).SetOwner(map, 2);
        EXPECT_EQ(map.GetHex(n.column, n.row).borderBits, BORDER_CONTROLLER_S | BORDER_OWNER_S);
        map.GetHex(column, 2).SetController(map, 1);
        map.GetHex(column, 2).SetOwner(map, 1);
        for (const sHex& hex : map.Hexes()) EXPECT_EQ(hex.borderBits, 0);
    }
}

TEST(HexControl, WaterAndOffMapSidesKeepTheirBits) {
    cFakeMapServices services;
    cMap map;
    map.Reset(2, 2);
    for (sHex& hex : map.Hexes()) hex.terrain = TERRAIN_PLAIN, hex.controller = hex.owner = 1;
    map.GetHex(0, 0).terrain = TERRAIN_WATER;
    map.GetHex(0, 0).controller = map.GetHex(0, 0).owner = 0;
    map.GetHex(0, 0).borderBits = 0x3f;
    map.GetHex(1, 1).borderBits = BORDER_OWNER_NE | BORDER_CONTROLLER_SE;  // both sides lie off the map
    for (sHex& hex : map.Hexes()) hex.RefreshBorders(map);
    EXPECT_EQ(map.GetHex(0, 0).borderBits, 0x3f);
    EXPECT_EQ(map.GetHex(1, 1).borderBits, BORDER_OWNER_NE | BORDER_CONTROLLER_SE);
    // Land next to water draws no border toward it.
    EXPECT_EQ(map.GetHex(0, 1).borderBits, 0);
}

TEST(HexControl, SeaZoneBordersSeparateZonesButNotPorts) {
    cFakeMapServices services;
    cMap map;
    map.Reset(4, 1);
    // Zone 1 | zone 2 | port 3 | water without a node; all one row, so NE/SE sides meet across columns.
    const int nodes[4] = {1, 2, 3, 0};
    for (int c = 0; c < 4; ++c) map.GetHex(c, 0).seaNode = static_cast<uint16_t>(nodes[c]);
    cSeaGraph graph;
    for (int id = 1; id <= 3; ++id) {
        sWezelGrafuMorz node;
        node.id = id;
        node.type = id == 3 ? SEA_NODE_PORT : SEA_NODE_ZONE;
        graph.Nodes().push_back(node);
    }
    map.GetHex(1, 0).borderBits = BORDER_SEA_S;  // off-map side: kept
    map.UpdateSeaZoneBorders(graph);
    // Column 0 (even) reaches column 1 across its NE side; column 1 (odd) reaches column 2 across SE.
    EXPECT_EQ(map.GetHex(0, 0).borderBits, BORDER_SEA_NE);
    EXPECT_EQ(map.GetHex(1, 0).borderBits, BORDER_SEA_S);  // the port beyond is no zone
    EXPECT_EQ(map.GetHex(2, 0).borderBits, 0);             // a port's water gets none
    EXPECT_EQ(map.GetHex(3, 0).borderBits, 0);             // nothing lies beyond the edge
    map.GetHex(3, 0).seaNode = 0;
    map.GetHex(2, 0).seaNode = 1;  // now a zone next to water without a node
    map.UpdateSeaZoneBorders(graph);
    EXPECT_EQ(map.GetHex(1, 0).borderBits, BORDER_SEA_SE | BORDER_SEA_S);
}

TEST(HexCapture, EnteringAndTheNeighbourSweep) {
    cFakeMapServices services;
    cMap map;
    MakeFront(map, services);
    cCity city;
    city.SetName(L"Town");
    city.type = CITY_REGULAR;
    map.GetHex(3, 3).city = &city;
    map.GetHex(4, 0).unit = services.AddUnit(2);  // guards (4,0) and its neighbours
    std::vector<sHexChange> changes;
    // A unit of country 1 enters (3,1), an enemy hex of an odd column.
    map.CaptureHex(1, 3, 1, &changes);
    // Entered hex first, then N, S, NE, SE, SW, NW: (3,0) lies beside the guard, (3,2) is free, (4,0) and
    // (4,1) are guarded, (2,*) are own hexes.
    const std::vector<sHexChange> expected = {{3, 1, 2, 1}, {3, 2, 2, 1}};
    EXPECT_EQ(changes, expected);
    EXPECT_EQ(map.GetHex(3, 1).controller, 1);
    EXPECT_EQ(map.GetHex(3, 2).controller, 1);
    EXPECT_EQ(map.GetHex(3, 0).controller, 2);
    EXPECT_EQ(map.GetHex(3, 1).owner, 2);  // capture never changes the owner
    // Walking on through own territory next to the city takes its open neighbours but never the city.
    changes.clear();
    map.CaptureHex(1, 2, 3, &changes);
    EXPECT_EQ(map.GetHex(3, 3).controller, 2);
    EXPECT_EQ(changes, (std::vector<sHexChange>{{3, 4, 2, 1}}));  // its NE is the city, its SE is open
    map.CaptureHex(1, 3, 2, &changes);
    EXPECT_EQ(map.GetHex(3, 3).controller, 2);
    EXPECT_EQ(map.GetHex(4, 2).controller, 1);
    // The stored borders agree with the new controllers.
    for (const sHex& hex : map.Hexes()) EXPECT_EQ(hex.borderBits, ExpectedBorders(map, hex, 0));
}

TEST(HexCapture, NeutralWaterAndUnclaimedHexesAreNeverTaken) {
    cFakeMapServices services;
    cMap map;
    MakeFront(map, services);
    map.GetHex(4, 1).controller = 3;   // neutral
    map.GetHex(3, 2).terrain = TERRAIN_WATER;
    map.GetHex(3, 2).controller = 0;
    map.GetHex(3, 0).controller = 0;   // unclaimed land
    CapturedLog log;
    std::vector<sHexChange> changes;
    map.CaptureHex(1, 3, 1, &changes);
    EXPECT_EQ((std::vector<sHexChange>{{3, 1, 2, 1}, {4, 0, 2, 1}}), changes);
    EXPECT_EQ(map.GetHex(4, 1).controller, 3);
    EXPECT_FALSE(log.Contains(L"ERROR")) << "a hex without a controller was asked about";
}

TEST(HexCapture, ACapturedPortsFleetsLeaveBeforeItChangesHands) {
    cFakeMapServices services;
    cMap map;
    MakeFront(map, services);
    cFakePorts ports(map);
    map.SetPortServices(&ports);
    cCity port, harbourless;
    port.SetName(L"Port");
    port.type = CITY_PORT;
    map.GetHex(3, 1).city = &port;
    ports.nodes[7] = {3, 1};
    map.CaptureHex(1, 3, 1, nullptr);
    ASSERT_EQ(ports.retreats.size(), 1u);
    EXPECT_EQ(ports.retreats[0], (sHexChange{3, 1, 2}));
    EXPECT_EQ(map.GetHex(3, 1).controller, 1);

    // A port city that is no node of the sea graph is a data error.
    harbourless.SetName(L"Nowhere");
    harbourless.type = CITY_PORT_SUPPLY;
    map.GetHex(4, 3).city = &harbourless;
    FatalAsException fatal;
    try {
        map.CaptureHex(1, 4, 3, nullptr);
        FAIL() << "no fatal error";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.code, 1);
        EXPECT_NE(error.line.find(L"Nowhere"), std::wstring::npos);
    }
}
