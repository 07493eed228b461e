// The load's checks of the hexes against the countries and the sea graph: a sound scenario passes, and each
// bad country or sea node ID ends the load with a line naming its hex and value.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "kit/text_codec.h"
#include "map/hex_map.h"
#include "map/load_checks.h"
#include "map/sea_graph.h"
#include "test_support.h"

namespace {

constexpr int kCountries = 3;

// A 4 x 3 map: column 0 water in sea zone 1, the rest land of countries 1-3, the coast facing zone 2.
struct CheckedWorld {
    cMap map;
    cSeaGraph graph;
    CheckedWorld() {
        map.Reset(4, 3);
        for (sHex& hex : map.Hexes()) {
            if (hex.column == 0) {
                hex.seaNode = 1;
                continue;
            }
            hex.terrain = TERRAIN_PLAIN;
            hex.controller = hex.owner = hex.originalOwner = static_cast<uint8_t>(hex.column);
            if (hex.column == 1) hex.seaNode = 2;
        }
        for (int id = 1; id <= 2; ++id) {
            sWezelGrafuMorz node;
            node.id = id;
            graph.Nodes().push_back(node);
        }
    }
};

}  // namespace

TEST(HexReferences, ASoundScenarioPasses) {
    FatalAsException fatal;
    CheckedWorld world;
    EXPECT_NO_THROW(ValidateHexReferences(world.map, world.graph, kCountries, L"m.brv"));
    // Water may belong to a country too; land may lie inland (sea node 0).
    world.map.GetHex(0, 1).controller = 3;
    world.map.GetHex(2, 2).seaNode = 0;
    EXPECT_NO_THROW(ValidateHexReferences(world.map, world.graph, kCountries, L"m.brv"));
}

TEST(HexReferences, EachBadIdEndsTheLoadNamingItsHexAndValue) {
    struct sCase {
        const char* what;
        std::function<void(cMap&)> spoil;
        std::wstring logLine;  // the log's own line; none for a sea node
        std::wstring fatal;    // what the player reads after the map file's name
    };
    const sCase cases[] = {
        {"land without a controller", [](cMap& m) { m.GetHex(2, 1).controller = 0; },
         L"ERR: Hex (2, 1) ma nieprawidlowego posiadacza (0)", L"the controller of hex (2, 1) is 0"},
        {"controller beyond the countries", [](cMap& m) { m.GetHex(3, 2).controller = 4; },
         L"ERR: Hex (3, 2) ma nieprawidlowego posiadacza (4)", L"the controller of hex (3, 2) is 4"},
        {"land without an owner", [](cMap& m) { m.GetHex(1, 0).owner = 0; },
         L"ERR: Hex (1, 0) ma nieprawidlowego wlasciciela (0)", L"the owner of hex (1, 0) is 0"},
        {"owner beyond the countries", [](cMap& m) { m.GetHex(1, 2).owner = 255; },
         L"ERR: Hex (1, 2) ma nieprawidlowego wlasciciela (255)", L"the owner of hex (1, 2) is 255"},
        {"land without an original owner", [](cMap& m) { m.GetHex(3, 0).originalOwner = 0; },
         L"ERR: Hex (3, 0) ma nieprawidlowego wlasciciela pierwotnego (0)", L"the original owner of hex (3, 0) is 0"},
        {"original owner beyond the countries", [](cMap& m) { m.GetHex(2, 2).originalOwner = 9; },
         L"ERR: Hex (2, 2) ma nieprawidlowego wlasciciela pierwotnego (9)", L"the original owner of hex (2, 2) is 9"},
        {"water held by no country of the game", [](cMap& m) { m.GetHex(0, 2).owner = 4; },
         L"ERR: Hex (0, 2) ma nieprawidlowego wlasciciela (4)", L"the owner of hex (0, 2) is 4"},
        {"water in a node the graph lacks", [](cMap& m) { m.GetHex(0, 1).seaNode = 3; },
         L"", L"hex (0, 1) has sea node 3, but there are 2 sea nodes"},
        {"a coast facing a node the graph lacks", [](cMap& m) { m.GetHex(1, 1).seaNode = 65535; },
         L"", L"hex (1, 1) has sea node 65535, but there are 2 sea nodes"},
        // Column by column: (1, 2) comes before (2, 0); within a hex the controller comes first.
        {"the first bad hex is named",
         [](cMap& m) {
             m.GetHex(2, 0).controller = 0;
             m.GetHex(1, 2).seaNode = 7;
             m.GetHex(1, 2).owner = 0;
         },
         L"ERR: Hex (1, 2) ma nieprawidlowego wlasciciela (0)", L"the owner of hex (1, 2) is 0"},
    };
    FatalAsException fatal;
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        CheckedWorld world;
        CapturedLog log;
        c.spoil(world.map);
        try {
            ValidateHexReferences(world.map, world.graph, kCountries, L"m.brv");
            ADD_FAILURE() << "passed";
        } catch (const FatalError& e) {
            EXPECT_EQ(e.code, 1);
            EXPECT_TRUE(e.line.starts_with(L"ERROR: m.brv: " + c.fatal)) << EncodeUtf8(e.line);
            if (!c.logLine.empty()) {
                EXPECT_TRUE(log.Contains(c.logLine));
            }
        }
    }
}
