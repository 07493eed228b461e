// The map source: a readable text map becomes a map that the loader accepts; bad sources name their line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "kit/text_codec.h"
#include "map/hex_map.h"
#include "map/map_file.h"
#include "map/map_source.h"
#include "map_fixtures.h"
#include "test_support.h"

namespace {

// Each section is a word followed by one line per row and one cell per column. Cells may be packed
// or split by spaces; a two-digit value such as 12 needs the spaces. A dot means plain land under
// terrain and no value elsewhere. River lines give column, row and then one or more sides.
const char kIsland[] =
    "# a small island\n"
    "size 6 4\n"
    "countries 3\n"
    "seed 42\n"
    "\n"
    "terrain\n"
    "~~~~~~\n"
    "~.fh~~\n"
    "~rm.d~\n"
    "~~~~~~\n"
    "controller\n"
    "......\n"
    ".112..\n"
    ".1222.\n"
    "......\n"
    "owner\n"
    ". . . . . .\n"
    ". 1 1 1 . .\n"
    ". 1 2 2 2 .\n"
    ". . . . . .\n"
    "seazone\n"
    "1 1 1 2 2 2\n"
    "1 . . 12 2 2\n"
    "1 . . . . 2\n"
    "1 1 1 2 2 2\n"
    "beach\n"
    "......\n"
    ".b....\n"
    "......\n"
    "......\n"
    "fort\n"
    "......\n"
    "..3...\n"
    "......\n"
    "......\n"
    "weather\n"
    "......\n"
    ".sS...\n"
    "...m..\n"
    "......\n"
    "rivers\n"
    "2 1 S\n"
    "3 2 NE N\n";

}  // namespace

// Follows the island through each section, with attention to values the source leaves out and the
// builder must fill in: original owners, the sea zones of land, and the far side of a river edge.
TEST(MapSource, BuildsTheMapItDescribes) {
    cMap map;
    sMapSourceError error;
    ASSERT_TRUE(BuildMapFromSource(kIsland, map, error)) << error.line << ": " << EncodeUtf8(error.message);
    ASSERT_EQ(map.GetWidth(), 6);
    ASSERT_EQ(map.GetHeight(), 4);
    EXPECT_EQ(map.GetHex(1, 1).terrain, TERRAIN_PLAIN);
    EXPECT_EQ(map.GetHex(2, 1).terrain, TERRAIN_FOREST);
    EXPECT_EQ(map.GetHex(3, 1).terrain, TERRAIN_HILL);
    EXPECT_EQ(map.GetHex(1, 2).terrain, TERRAIN_ROUGH);
    EXPECT_EQ(map.GetHex(2, 2).terrain, TERRAIN_MOUNTAIN);
    EXPECT_EQ(map.GetHex(4, 2).terrain, TERRAIN_DESERT);
    EXPECT_EQ(map.GetHex(0, 0).terrain, TERRAIN_WATER);

    // Owner given, original owner defaults to the owner.
    EXPECT_EQ(map.GetHex(3, 1).controller, 2);
    // Controller and owner differ here, 2 and 1, so a mix-up of the two sections would show.
    EXPECT_EQ(map.GetHex(3, 1).owner, 1);
    EXPECT_EQ(map.GetHex(3, 1).originalOwner, 1);
    EXPECT_EQ(map.GetHex(0, 0).controller, 0);

    // Sea zones: water as given; land derives the zone of its first water neighbour (N, S, NE, SE, SW, NW)
    // unless given; a hex with no water beside it has none.
    EXPECT_EQ(map.GetHex(0, 0).seaNode, 1);
    EXPECT_EQ(map.GetHex(5, 3).seaNode, 2);
    EXPECT_EQ(map.GetHex(1, 1).seaNode, 1);   // north is (1, 0), zone 1
    // Its north neighbour (3, 0) is water of zone 2, so a derived value would be 2. Getting 12
    // proves that the given zone wins.
    EXPECT_EQ(map.GetHex(3, 1).seaNode, 12);  // given
    EXPECT_EQ(map.GetHex(4, 2).seaNode, 2);   // north is (4, 1), zone 2
    EXPECT_EQ(map.GetHex(2, 1).seaNode, 1);   // north (2, 0)
    EXPECT_TRUE(map.GetHex(1, 1).IsCoastalLand());
    EXPECT_EQ(map.CoastalIndex().at(12), (std::vector<sHexCoord>{{3, 1}}));

    EXPECT_EQ(map.GetHex(1, 1).beach, 1);
    EXPECT_EQ(map.GetHex(2, 1).beach, 0);
    EXPECT_EQ(map.GetHex(2, 1).fortLevel, 3);
    EXPECT_EQ(map.GetHex(1, 1).weather, WEATHER_SNOW);
    // Both letters mean snow; the small s sets the roll to 1 and the capital S leaves it at 0.
    EXPECT_EQ(map.GetHex(1, 1).weatherRoll, 1);
    EXPECT_EQ(map.GetHex(2, 1).weather, WEATHER_SNOW);
    EXPECT_EQ(map.GetHex(2, 1).weatherRoll, 0);
    EXPECT_EQ(map.GetHex(3, 2).weather, WEATHER_MUD);

    // Rivers on both land sides of each edge.
    EXPECT_EQ(map.GetHex(2, 1).riverSides, 1 << HEX_S);
    // The source names only the south side of (2, 1). The builder adds the matching north side
    // here, because both hexes share that edge and both are land.
    EXPECT_EQ(map.GetHex(2, 2).riverSides, 1 << HEX_N);
    // (3, 2) odd column: NE is (4, 1), water, so only (3, 2) carries it; N is (3, 1), land.
    EXPECT_EQ(map.GetHex(3, 2).riverSides, (1 << HEX_NE) | (1 << HEX_N));
    EXPECT_EQ(map.GetHex(3, 1).riverSides, 1 << HEX_S);
    // The builder puts no river bits on water. The mouth mark on this hex appears only after a
    // save and a load, as the next test shows.
    EXPECT_EQ(map.GetHex(4, 1).riverSides, 0);

    // The source has no section for tile variants; the builder picks them, and they must stay
    // within 0 to 5.
    for (const sHex& hex : map.Hexes()) EXPECT_LT(hex.tileVariant, 6);
}

// Passes the built map through a real file, because the loader has checks of its own and adds
// river marks that the builder does not.
TEST(MapSource, TheLoaderAcceptsWhatItBuilds) {
    cMap built;
    sMapSourceError error;
    ASSERT_TRUE(BuildMapFromSource(kIsland, built, error));
    TempDir dir;
    ASSERT_TRUE(built.WriteFile(dir / "map.brv"));
    cMap loaded(PatternIn(dir.path().string()));
    ASSERT_EQ(loaded.GetWidth(), 6);
    for (size_t k = 0; k < built.Hexes().size(); ++k) {
        const sHex& a = built.Hexes()[k];
        const sHex& b = loaded.Hexes()[k];
        EXPECT_EQ(a.terrain, b.terrain);
        EXPECT_EQ(a.controller, b.controller);
        EXPECT_EQ(a.seaNode, b.seaNode);
        EXPECT_EQ(a.tileVariant, b.tileVariant);
        EXPECT_EQ(a.weatherRoll, b.weatherRoll);
        // River bytes are compared on land only, since the loader may add mouth marks to water.
        if (!a.IsWater()) {
            EXPECT_EQ(a.riverSides, b.riverSides);
        }
    }
    // The river end at (3, 2)'s NE side touches water at (4, 1): the loader marks the mouth there.
    EXPECT_GE(loaded.GetHex(4, 1).riverSides, kRiverMouthMark);
    EXPECT_EQ(loaded.CoastalIndex(), built.CoastalIndex());

    // The same source and seed give the same file.
    cMap again;
    ASSERT_TRUE(BuildMapFromSource(kIsland, again, error));
    // Compares whole encoded files, so tile variants and any other generated values must repeat as
    // well.
    EXPECT_EQ(EncodeMapFile(again), EncodeMapFile(built));
}

TEST(MapSource, MalformedSourcesNameTheirLine) {
    const std::string grid2x2 = "terrain\n..\n.~\ncontroller\n11\n1.\nseazone\n..\n.3\n";
    struct Case {
        std::string source;
        // Counted from 1, comments and blank lines included. 0 means that the error belongs to the
        // source as a whole, such as a missing section.
        int line;
        // Only a part of the message, so the rest of its wording can change without breaking the
        // test.
        std::wstring fragment;
    };
    const Case cases[] = {
        {"", 0, L"no size"},
        {"# nothing\n\n", 0, L"no size"},
        {"terrain\n", 1, L"must start with"},
        {"size 0 4\n", 1, L"size needs"},
        {"size 2 2000\n", 1, L"size needs"},
        {"size 2 x\n", 1, L"size needs"},
        {"size 2 2\nsize 2 2\n", 2, L"twice"},
        {"size 2 2\ncountries 0\n", 2, L"countries"},
        {"size 2 2\nseed -1\n", 2, L"seed"},
        {"size 2 2\nlakes\n", 2, L"unknown word \"lakes\""},
        {"size 2 2\ncontroller\n11\n11\n", 0, L"no terrain"},
        {"size 2 2\nterrain\n..\n", 2, L"has 1 rows, the map is 2 high"},
        {"size 2 2\nterrain\n...\n..\n", 3, L"has 3 cells, the map is 2 wide"},
        {"size 2 2\nterrain\n. . .\n..\n", 3, L"has 3 cells"},
        {"size 2 2\nterrain\n.q\n..\n", 3, L"terrain \"q\" at column 1"},
        {"size 2 2\nterrain\n..\n..\nterrain\n..\n..\n", 5, L"twice"},
        {"size 2 2\nterrain\n..\n..\n", 0, L"needs a controller"},
        {"size 2 2\ncountries 2\n" + grid2x2.substr(0, 14) + "controller\n13\n1.\n", 7, L"not a number from 0 to 2"},
        {"size 2 2\nterrain\n..\n.~\ncontroller\n11\n11\n", 7, L"water hex 1,1 has a controller"},
        {"size 2 2\nterrain\n..\n.~\ncontroller\n11\n1.\n", 0, L"water hex 1,1 needs a sea zone"},
        {"size 2 2\n" + grid2x2 + "beach\n..\n.b\n", 13, L"water hex 1,1 cannot be a beach"},
        {"size 2 2\n" + grid2x2 + "beach\n.x\n..\n", 12, L"beach \"x\""},
        {"size 2 2\n" + grid2x2 + "fort\n.A\n..\n", 12, L"not a number from 0 to 9"},
        {"size 2 2\n" + grid2x2 + "fort\n..\n.1\n", 13, L"water hex 1,1 cannot be fortified"},
        {"size 2 2\n" + grid2x2 + "weather\n.x\n..\n", 12, L"weather \"x\""},
        {"size 2 2\n" + grid2x2 + "rivers\n0 0 Q\n", 12, L"river side \"Q\""},
        {"size 2 2\n" + grid2x2 + "rivers\n5 0 N\n", 12, L"off the map"},
        {"size 2 2\n" + grid2x2 + "rivers\n0\n", 12, L"a river line is"},
        {"size 2 2\n" + grid2x2 + "rivers\n1 1 N\n1 1 SE\n", 13, L"has no land beside it"},
        {"size 2 2\nterrain\nab\n..\n", 3, L"terrain \"a\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        cMap map;
        sMapSourceError error;
        EXPECT_FALSE(BuildMapFromSource(c.source, map, error));
        EXPECT_EQ(error.line, c.line) << EncodeUtf8(error.message);
        EXPECT_NE(error.message.find(c.fragment), std::wstring::npos) << EncodeUtf8(error.message);
    }
    // The same grid is fine as it stands, with CR LF line ends too.
    std::string crlf;
    // Puts a CR before each LF. A reader that kept the CR would see three cells in a row of two
    // and refuse the source.
    for (char ch : "size 2 2\n" + grid2x2) {
        if (ch == '\n') crlf += '\r';
        crlf += ch;
    }
    cMap map;
    sMapSourceError error;
    EXPECT_TRUE(BuildMapFromSource(crlf, map, error)) << EncodeUtf8(error.message);
    EXPECT_EQ(map.GetHex(0, 1).seaNode, 3);  // derived: its north-east neighbour (1, 1) is the water
}

// The brvmap program end to end: a good source becomes a map file, a bad one names its line, and the
// weather merge writes output_map.brv.
TEST(MapTool, BuildsAndMergesFromTheCommandLine) {
    const std::string tool = std::string(BRV_TOOLS_DIR) + "/brvmap";
    // The program is a separate build target, so its absence skips the test instead of failing it.
    if (!std::filesystem::exists(tool)) GTEST_SKIP() << "brvmap is not built";
    TempDir dir;
    WriteBytes(dir / "island.txt", kIsland);
    WriteBytes(dir / "bad.txt", "size 2 2\nterrain\n.x\n..\n");
    // Each command overwrites out.txt, so a later read sees the output of the last command only.
    // Error output is sent to the same file, which is where the checks look for messages.
    const std::string quiet = " >" + (dir / "out.txt") + " 2>&1";
    EXPECT_EQ(std::system((tool + " build " + (dir / "island.txt") + " " + (dir / "map.brv") + quiet).c_str()), 0);
    // An exit code of 0 is not enough; the written file must also load with the island's width.
    cMap map(PatternIn(dir.path().string()));
    EXPECT_EQ(map.GetWidth(), 6);

    EXPECT_NE(std::system((tool + " build " + (dir / "bad.txt") + " " + (dir / "x.brv") + quiet).c_str()), 0);
    EXPECT_NE(ReadBytes(dir / "out.txt").find("bad.txt:3: terrain \"x\" at column 1"), std::string::npos);
    // The bad source must leave no map file behind, not even a partial one.
    EXPECT_FALSE(std::filesystem::exists(dir / "x.brv"));

    // The last twelve numbers run from 1 to 12, one per month, so a shifted month would show as a
    // wrong value in the check below.
    WriteBytes(dir / "winter_area.csv", "0;0;5;4;1;2;3;4;5;6;7;8;9;10;11;12\n");
    EXPECT_EQ(std::system((tool + " weather " + dir.path().string() + quiet).c_str()), 0);
    EXPECT_NE(ReadBytes(dir / "out.txt").find("Loading winter_area.csv"), std::string::npos);
    // With this prefix the placeholder gives output_map.brv, the merged file; the plain pattern
    // would reopen the unmerged map.brv. The twelfth value, 12, must arrive at index 11.
    cMap merged(DecodeUtf8(dir.path().string()) + L"/output_%s");
    EXPECT_EQ(merged.GetHex(2, 2).snowChance[11], 12);

    // A build command without its two paths must fail as well.
    EXPECT_NE(std::system((tool + " build" + quiet).c_str()), 0);
}
