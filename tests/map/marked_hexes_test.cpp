// Marked hexes and the computer opponent's map services: the marker list, sea-zone marking, the AI grid, the
// frontline lattice, the landing and weakest-enemy searches (against their literal forms) and coastal hexes.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "kit/console.h"
#include "kit/helpers.h"
#include "geo_fixtures.h"
#include "literal_map_searches.h"
#include "map/marked_hexes.h"
#include "map/sea_graph.h"

namespace {

// Countries 1 and 2 share alliance 1, and 4 is alone in alliance 2 at war with both. Country 3
// gets no alliance and no war, so the tests use it as the neutral.
void SetUpCountries(cGeoServices& services) {
    services.SetAlliance(1, 1);
    services.SetAlliance(2, 1);
    services.SetAlliance(4, 2);
    services.SetWar(1, 4);
    services.SetWar(2, 4);
}

// Returns a copy, so a result shows the list as it stood at the call and later marking does not
// change it.
std::vector<sHex*> Listed(cMap& map) { return map.HighlightedHexes(); }

}  // namespace

TEST(MarkedHexes, ListHoldsEachMarkedHexOnce) {
    cMap map;
    map.Reset(4, 4);
    sHex& a = map.GetHex(1, 1);
    sHex& b = map.GetHex(2, 3);
    a.SetHighlight(map, 1, 5);
    b.SetHighlight(map, 4, -1);
    // A second mark on a listed hex adds its bit (1 | 2 = 3) and keeps the hex's first place in
    // the list, so a still comes before b.
    a.SetHighlight(map, 2, 7);
    EXPECT_EQ(Listed(map), (std::vector<sHex*>{&a, &b}));
    EXPECT_EQ(a.highlightBits, 3);
    EXPECT_EQ(a.highlightValue, 7);  // the latest number stands

    // Taking one bit off resets the number to -1 even though bit 2 is still set, and that
    // remaining bit keeps the hex in the list.
    a.ClearHighlight(map, 1, false);
    EXPECT_EQ(a.highlightValue, -1);
    EXPECT_EQ(Listed(map).size(), 2u);
    // Bit 2 was the last one on a, so a leaves the list; b holds only bit 4, which the mask does
    // not touch.
    map.ClearHighlights(2, false);
    EXPECT_EQ(Listed(map), (std::vector<sHex*>{&b}));
    EXPECT_EQ(a.highlightBits, 0);

    b.ClearHighlight(map, 4, true);
    EXPECT_TRUE(Listed(map).empty());
    EXPECT_EQ(b.highlightBits, 0);

    a.SetHighlight(map, 8, 1);
    b.SetHighlight(map, 8 | 16, 1);
    map.ClearHighlights(kAllMarkerBits, false);
    EXPECT_TRUE(Listed(map).empty());
    EXPECT_EQ(b.highlightBits, 0);
}

TEST(MarkedHexes, DimmedHexesNeverHideMarkersFromTheList) {
    cMap map;
    map.Reset(3, 3);
    for (sHex& hex : map.Hexes()) hex.highlightBits |= kDimmedHexBit;  // map-wide, outside the list
    sHex& hex = map.GetHex(1, 1);
    // The hex already carries the dimmed bit but is not in the list. Marking therefore cannot take
    // non-zero bits as proof that a hex is listed, or this one would be left out.
    hex.SetHighlight(map, 64, -1);
    hex.SetHighlight(map, 128, -1);
    EXPECT_EQ(Listed(map), (std::vector<sHex*>{&hex}));
    map.ClearHighlights(64 | 128, false);
    EXPECT_EQ(hex.highlightBits, kDimmedHexBit);
    EXPECT_EQ(Listed(map).size(), 1u);  // still marked, by the dimmed bit
    // With true the mask no longer limits what goes: even mask 0 wipes the dimmed bit, also from
    // the eight hexes that were never listed.
    map.ClearHighlights(0, true);
    EXPECT_TRUE(Listed(map).empty());
    for (const sHex& any : map.Hexes()) EXPECT_EQ(any.highlightBits, 0);

    // Here the dimmed bit goes through SetHighlight, so it does list the hex; repeating it and
    // adding bit 2 must still leave a single entry.
    hex.SetHighlight(map, kDimmedHexBit, -1);
    hex.SetHighlight(map, kDimmedHexBit, -1);
    hex.SetHighlight(map, 2, -1);
    EXPECT_EQ(Listed(map).size(), 1u);
    map.ClearHighlights(2, true);
    EXPECT_TRUE(Listed(map).empty());
}

TEST(MarkedHexes, SeaZoneAndTheZonesLinkedToIt) {
    cGeoServices services;
    SetUpCountries(services);
    cMap map;
    // Zone 1 has six water hexes, zone 2 four and zone 3 the single hex (3, 1). The only land is
    // (2, 1), held by country 4.
    BuildTestMap(map,
                 "size 4 3\nterrain\n~~~~\n~~.~\n~~~~\ncontroller\n....\n..4.\n....\n"
                 "seazone\n1122\n11.3\n1122\n");
    cSeaGraph graph;
    graph.Nodes().resize(3);
    // Nodes are looked up by ID, counted from 1, while the vector counts from 0, so ID 3 lies at
    // index 2.
    for (int id = 1; id <= 3; ++id) graph.Nodes()[static_cast<size_t>(id - 1)].id = id;
    // The edge is stored at zone 2 only and leads to zone 1 without a gate. Marking zone 1 must
    // still find zone 2, so a link counts in the direction towards the marked zone.
    graph.Node(2).edges.push_back({1, -1, -1});
    graph.Node(3).edges.push_back({1, 2, 1});  // through the enemy's hex
    map.HighlightSeaZone(graph, 1, 1, 16, true);
    for (const sHex& hex : map.Hexes()) {
        SCOPED_TRACE(testing::Message() << hex.column << "," << hex.row);
        // Country 1 is at war with the holder of the gate at (2, 1), so zone 3 stays unmarked.
        // That leaves 6 + 4 = 10 listed hexes.
        const int expected = !hex.IsWater() ? 0 : hex.seaNode == 1 ? 16 : hex.seaNode == 2 ? kLinkedSeaZoneBit : 0;
        EXPECT_EQ(hex.highlightBits, expected);
    }
    // Row by row: (0,0) (1,0) (2,0) (3,0) (0,1) ...
    ASSERT_EQ(Listed(map).size(), 10u);
    // Index 2 is a zone 2 hex and index 4 a zone 1 hex: the list follows the map's rows and not
    // one zone after the other.
    EXPECT_EQ(Listed(map)[2], &map.GetHex(2, 0));
    EXPECT_EQ(Listed(map)[4], &map.GetHex(0, 1));
    map.ClearHighlights(kAllMarkerBits, true);
    map.HighlightSeaZone(graph, 4, 1, 16, true);  // the strait's holder sees zone 3 linked as well
    EXPECT_EQ(map.GetHex(3, 1).highlightBits, kLinkedSeaZoneBit);
    map.ClearHighlights(kAllMarkerBits, true);
    // Without linked zones only zone 2's own four hexes are marked, although its edge leads to
    // zone 1.
    map.HighlightSeaZone(graph, 1, 2, 16, false);
    EXPECT_EQ(Listed(map).size(), 4u);
}

TEST(MarkedHexes, AiGridAndFrontlineLattice) {
    cMap map;
    map.Reset(9, 12);
    for (sHex& hex : map.Hexes()) {
        hex.terrain = TERRAIN_PLAIN;
        hex.controller = 1;
    }
    map.GetHex(8, 8).terrain = TERRAIN_WATER;
    map.GetHex(8, 8).controller = 0;
    // This hex stays land but has no holder, which alone is enough to keep it out of the lattice.
    map.GetHex(4, 6).controller = 0;
    map.AllocAiMarks();
    map.SetAiMark(3, 3, 7);
    EXPECT_EQ(map.GetAiMark(3, 3), 7);
    map.SetAiMark(9, 0, 7);  // off the map: dropped
    // Reading off the map gives 0, the same as an unmarked hex, so a caller cannot tell the two
    // apart by the value.
    EXPECT_EQ(map.GetAiMark(9, 0), 0);
    EXPECT_EQ(map.GetAiMark(-1, 0), 0);

    // At spacing 4, columns 0 and 8 have rows 0, 4, 8 and column 4 starts half a spacing lower
    // with rows 2, 6, 10. Of these nine places (8, 8) and (4, 6) drop out for want of a holder,
    // which leaves seven, listed column by column.
    const std::vector<sHexCoord> expected{{0, 0}, {0, 4}, {0, 8}, {4, 2}, {4, 10}, {8, 0}, {8, 4}};
    EXPECT_EQ(map.GetFrontlineNodes(4), expected);
    EXPECT_EQ(map.GetAiMark(3, 3), 0);  // a rebuild clears the grid
    map.SetAiMark(3, 3, 9);
    EXPECT_EQ(map.GetFrontlineNodes(4), expected);
    EXPECT_EQ(map.GetAiMark(3, 3), 9);  // the same spacing: no rebuild
    {
        CapturedLog log;
        // A spacing of 2 is refused with a log line, and the caller gets the lattice of the last
        // valid spacing, here 4. The smallest spacing accepted is 3.
        EXPECT_EQ(map.GetFrontlineNodes(2), expected);
        EXPECT_TRUE(log.Contains(L"Blad! Pozadana odleglosc wezlow frontowych musi byc wieksza od 2"));
    }
    // Another spacing replaces the lattice.
    const std::vector<sHexCoord>& three = map.GetFrontlineNodes(3);
    // Odd columns sit half a hex higher, so row 2 of column 3 lies 1.5 hexes down, half of the
    // spacing. Neither hex without a holder falls on columns 0, 3 or 6, so all 3 x 4 places
    // remain.
    EXPECT_EQ(three.size(), 12u);  // columns 0, 3, 6 with rows 0, 3, 6, 9 / 2, 5, 8, 11 / 0, 3, 6, 9
    EXPECT_EQ(three.front(), (sHexCoord{0, 0}));
    EXPECT_EQ(three[4], (sHexCoord{3, 2}));
    map.ClearAiMarks();
    EXPECT_EQ(map.GetAiMark(3, 3), 0);
}

TEST(MarkedHexes, CoastalHexesOfANode) {
    cMap map;
    // Each land column touches the water of one zone only: column 1 that of zone 1, column 2 that
    // of zone 2. Node 3 has no water here and gives an empty list.
    BuildTestMap(map, "size 4 2\nterrain\n~..~\n~..~\ncontroller\n.11.\n.11.\nseazone\n1..2\n1..2\n");
    EXPECT_EQ(map.GetCoastalHexes(1), (std::vector<sHexCoord>{{1, 0}, {1, 1}}));
    EXPECT_EQ(map.GetCoastalHexes(2), (std::vector<sHexCoord>{{2, 0}, {2, 1}}));
    EXPECT_TRUE(map.GetCoastalHexes(3).empty());
}

namespace {

// A coast of beaches in zone 1 running down column 1 of a 6 x 6 island; the caller sets holders and units.
struct Beaches : ::testing::Test {
    // Runs before each test of the fixture, so holders and units changed in one test do not carry
    // over to the next.
    void SetUp() override {
        SetUpCountries(services);
        BuildTestMap(map,
                     "size 6 6\nterrain\n~.....\n~.....\n~.....\n~.....\n~.....\n~.....\n"
                     "controller\n.11111\n.11111\n.11111\n.11111\n.11111\n.11111\n"
                     "beach\n.b....\n.b....\n.b....\n.b....\n.b....\n.b....\n");
    }
    cGeoServices services;
    cMap map;
    // Both searches write their answer here, and (-1, -1) when they find nothing, so the values
    // always belong to the latest search.
    int column = 0, row = 0;
};

}  // namespace

TEST_F(Beaches, LandingSearchFindsTheFirstFitBeach) {
    // The arguments are the country, the start's column and row, the sea zone, the radius, the two
    // results and the own-only flag.
    EXPECT_TRUE(map.FindLandingHex(1, 1, 2, 1, 0, column, row, false));
    EXPECT_EQ((sHexCoord{column, row}), (sHexCoord{1, 2}));  // the start qualifies even with radius 0
    EXPECT_FALSE(map.FindLandingHex(1, 1, 2, 2, 4, column, row, false));  // no beach faces zone 2
    EXPECT_EQ((sHexCoord{column, row}), (sHexCoord{-1, -1}));

    // A unit on the beach rules it out, even one of the searching country.
    map.GetHex(1, 2).unit = services.AddUnit(1);
    // With radius 0 the ring at distance 1 is still examined: N (1, 1) comes first.
    EXPECT_TRUE(map.FindLandingHex(1, 1, 2, 1, 0, column, row, false));
    EXPECT_EQ((sHexCoord{column, row}), (sHexCoord{1, 1}));
    map.GetHex(1, 1).controller = 3;  // a neutral's beach is no place to land
    map.GetHex(1, 3).controller = 4;  // an enemy's is
    EXPECT_TRUE(map.FindLandingHex(1, 1, 2, 1, 0, column, row, false));
    EXPECT_EQ((sHexCoord{column, row}), (sHexCoord{1, 3}));
    EXPECT_TRUE(map.FindLandingHex(2, 1, 2, 1, 2, column, row, false));  // an ally's search
    EXPECT_EQ((sHexCoord{column, row}), (sHexCoord{1, 3}));
    // Own-only: the country's own beaches only, searched over the radius as well.
    EXPECT_TRUE(map.FindLandingHex(1, 1, 2, 1, 2, column, row, true));
    // Within two hexes (1, 2) is occupied, (1, 1) neutral and (1, 3) hostile. The own beaches (1,
    // 0) and (1, 4) are equally far, and the northern one is reached first.
    EXPECT_EQ((sHexCoord{column, row}), (sHexCoord{1, 0}));
    // Country 2 holds no beach itself, and with own-only its ally's beaches do not count.
    EXPECT_FALSE(map.FindLandingHex(2, 1, 2, 1, 2, column, row, true));
    EXPECT_FALSE(map.FindLandingHex(1, 9, 9, 1, 2, column, row, false));  // a start off the map
    // With (1, 0) lost, (1, 4) is the nearest own free beach. The radius used next is the largest
    // a 32-bit integer holds, so adding to it inside the search would overflow.
    map.GetHex(1, 0).controller = 4;
    EXPECT_TRUE(map.FindLandingHex(1, 1, 2, 1, INT32_MAX, column, row, true));  // any radius stays on the map
    EXPECT_EQ((sHexCoord{column, row}), (sHexCoord{1, 4}));
}

TEST_F(Beaches, WeakestEnemyIsTheFirstOfTheWeakest) {
    EXPECT_FALSE(map.FindWeakestEnemyNear(1, 3, 3, 3, column, row));
    EXPECT_EQ((sHexCoord{column, row}), (sHexCoord{-1, -1}));
    map.GetHex(3, 1).unit = services.AddUnit(4, 5.0f);  // N, distance 2
    map.GetHex(3, 5).unit = services.AddUnit(4, 5.0f);  // S, distance 2
    map.GetHex(3, 4).unit = services.AddUnit(3, 1.0f);  // a neutral's unit is no target
    map.GetHex(4, 3).unit = services.AddUnit(2, 1.0f);  // nor an ally's
    EXPECT_TRUE(map.FindWeakestEnemyNear(1, 3, 3, 3, column, row));
    EXPECT_EQ((sHexCoord{column, row}), (sHexCoord{3, 1}));  // equal values: the one queued first
    map.GetHex(0, 3).unit = services.AddUnit(4, 0.5f);    // a ship at sea does not count
    // Three steps away, at the edge of the radius, yet its 4 beats the nearer pair's 5: strength
    // decides first, and the search order only between equals.
    map.GetHex(5, 5).unit = services.AddUnit(4, 4.0f);
    EXPECT_TRUE(map.FindWeakestEnemyNear(1, 3, 3, 3, column, row));
    EXPECT_EQ((sHexCoord{column, row}), (sHexCoord{5, 5}));
    // The first ring holds only the neutral at (3, 4) and the ally at (4, 3), so there is no
    // target.
    EXPECT_FALSE(map.FindWeakestEnemyNear(1, 3, 3, 0, column, row));
    map.GetHex(2, 2).unit = services.AddUnit(4, 9.0f);  // NW of the start
    EXPECT_TRUE(map.FindWeakestEnemyNear(1, 3, 3, 0, column, row));  // radius 0 still sees the first ring
    EXPECT_EQ((sHexCoord{column, row}), (sHexCoord{2, 2}));
    EXPECT_FALSE(map.FindWeakestEnemyNear(4, 3, 1, 1, column, row));  // country 4 sees its own units only
}

// ---- the searches against their literal forms ----

TEST(MapSearches, SameAnswersAsTheLiteralSearches) {
    cGeoServices services;
    SetUpCountries(services);
    // A fixed seed lets a failing round come back on the next run of the same build.
    std::mt19937 rng(424242);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int landings = 0, enemies = 0;
    size_t longestQueue = 0;
    for (int round = 0; round < 400; ++round) {
        cMap map;
        map.Reset(11, 11);
        for (sHex& hex : map.Hexes()) {
            if (pick(0, 4) == 0) continue;  // water
            hex.terrain = TERRAIN_PLAIN;
            hex.controller = static_cast<uint8_t>(pick(1, 4));
            // Zone 0 matches no query, as only zones 1 and 2 are asked for, so some beaches must
            // be passed over for their zone.
            hex.seaNode = static_cast<uint16_t>(pick(0, 2));
            hex.beach = static_cast<uint8_t>(pick(0, 2) == 0);
            // Only three strengths are dealt, so equal ones are common and the choice between them
            // is tested often.
            if (pick(0, 3) == 0) hex.unit = services.AddUnit(pick(1, 4), static_cast<float>(pick(1, 3)));
        }
        for (int query = 0; query < 10; ++query) {
            const int country = pick(1, 4), c0 = pick(0, 10), r0 = pick(0, 10), radius = pick(0, 5);
            const int zone = pick(1, 2);
            const bool ownOnly = pick(0, 1) == 1;
            sHexCoord expected{-1, -1}, got{-1, -1};
            size_t queued = 0;
            const bool literal = LiteralLanding(map, country, c0, r0, zone, radius, ownOnly, expected, queued);
            longestQueue = std::max(longestQueue, queued);
            ASSERT_EQ(map.FindLandingHex(country, c0, r0, zone, radius, got.column, got.row, ownOnly), literal)
                << "round " << round;
            // A failed landing search is compared by its return value alone; the position counts
            // only when there is one.
            if (literal) {
                ASSERT_EQ(got, expected) << "round " << round;
                ++landings;
            }
            const bool weakestLiteral = LiteralWeakest(map, country, c0, r0, radius, expected);
            ASSERT_EQ(map.FindWeakestEnemyNear(country, c0, r0, radius, got.column, got.row), weakestLiteral)
                << "round " << round;
            // Compared after a failure too. Both variables may still hold the landing's hex, so
            // each search has to overwrite them with (-1, -1) when it finds no enemy.
            ASSERT_EQ(got, expected) << "round " << round;
            enemies += weakestLiteral;
        }
    }
    // Of 4000 queries more than 400 must succeed in each search; otherwise both sides could agree
    // merely by finding nothing.
    EXPECT_GT(landings, 400);
    EXPECT_GT(enemies, 400);
    // The map has 11 x 11 = 121 hexes, so a queue longer than 200 must hold some hex more than
    // once.
    EXPECT_GT(longestQueue, 200u);  // the literal queues really repeated hexes
}

TEST(MarkedHexes, FrontlineNeighboursAreLatticeNodes) {
    cMap map;
    map.Reset(17, 17);
    // Every hex is held land, so no lattice place drops out and each neighbour on the map can be
    // expected among the nodes.
    for (sHex& hex : map.Hexes()) {
        hex.terrain = TERRAIN_PLAIN;
        hex.controller = 1;
    }
    map.AllocAiMarks();
    {
        CapturedLog log;
        // No lattice has been built yet, so there is no spacing to step by: the call logs an error
        // and returns (-1, -1).
        EXPECT_EQ(map.FrontlineNeighbour(0, 0, 0), (sHexCoord{-1, -1}));
        EXPECT_TRUE(log.Contains(L"ERROR: Error, nieustawiona odlegloscWezlowFrontowych"));
    }
    for (int spacing : {3, 4, 5}) {
        const std::vector<sHexCoord> nodes = map.GetFrontlineNodes(spacing);
        const struct {
            int direction;
            int dColumn;  // in spacings
            int rowSign;  // -1 up, 1 down
        } sides[] = {{HEX_N, 0, -1}, {HEX_NE, 1, -1}, {HEX_SE, 1, 1}, {HEX_S, 0, 1}, {HEX_SW, -1, 1}, {HEX_NW, -1, -1}};
        for (const sHexCoord& node : nodes) {
            for (const auto& side : sides) {
                const sHexCoord next = map.FrontlineNeighbour(node.column, node.row, side.direction);
                // This holds for neighbours off the map as well: they come back as computed
                // coordinates and not as (-1, -1), so callers must check them with IsInside.
                EXPECT_EQ(next.column, node.column + side.dColumn * spacing);
                // Only the sign is checked, because at an odd spacing the row step differs up and
                // down: at 3, (0, 0) goes two rows down to (3, 2), but (0, 3) one row up to it.
                // The node lookup below checks the exact place.
                EXPECT_EQ(next.row < node.row ? -1 : 1, side.rowSign);
                // Every neighbour on the map is itself a node, and its opposite neighbour leads back.
                if (map.IsInside(next.column, next.row)) {
                    EXPECT_NE(std::find(nodes.begin(), nodes.end(), next), nodes.end())
                        << spacing << ": " << node.column << "," << node.row << " side " << side.direction;
                    EXPECT_EQ(map.FrontlineNeighbour(next.column, next.row, OppositeDirection(side.direction)), node);
                }
            }
        }
    }
    CapturedLog log;
    // The loop left spacing 5 set, so these refusals come from the direction alone; 6 and -1 lie
    // just outside 0 to 5.
    EXPECT_EQ(map.FrontlineNeighbour(0, 0, 6), (sHexCoord{-1, -1}));
    EXPECT_EQ(map.FrontlineNeighbour(0, 0, -1), (sHexCoord{-1, -1}));
    EXPECT_TRUE(log.Contains(L"ERROR: Error, dopuszczalne wartosci parametru kierunek od 0 do 5"));
}
