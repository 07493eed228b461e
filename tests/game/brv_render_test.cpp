// brv render from the shell: a scenario through the game's loader and a bare map drawn into PNGs, the counts
// printed, the loaders' problems echoed, bad arguments and bad files refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "game_test_support.h"
#include "kit/text_codec.h"
#include "map/hex_map.h"
#include "map/map_file.h"
#include "platform/png_io.h"
#include "test_support.h"

namespace {

// Runs brv in the built game folder (the skins and the demo scenario are there).
sToolRun RunRender(const std::string& arguments) { return RunBrv("render " + arguments, BRV_GAME_DIR); }

// Shared ground for the render tests: each test gets its own fixture object, and with it its own
// folder for the pictures and maps it writes.
class BrvRender : public ::testing::Test {
protected:
    // A skip raised in SetUp keeps the test body from running, so the tests need no check of their
    // own for the tool or the scenario.
    void SetUp() override {
        if (!std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv")) GTEST_SKIP() << "brv is not built";
        if (!std::filesystem::exists(std::string(BRV_GAME_DIR) + "/data/scenarios/Europe1939/map.brv"))
            GTEST_SKIP() << "the demo scenario is not built";
    }
    TempDir out;
};

TEST_F(BrvRender, ScenarioAndBareMapFrames) {
    struct sCase {
        std::string source, png, options;
        int width, height;
    };
    const std::string scenario = "data/scenarios/Europe1939";
    // Cases without --size expect 1280x720, the default. The last one names the map file itself
    // instead of the scenario folder, which takes the bare map route.
    const sCase cases[] = {
        {scenario, "default.png", "", 1280, 720},
        {scenario, "fit.png", "--zoom fit --size 640x400 --mode 2", 640, 400},
        {scenario, "centre.png", "--centre 35,55 --zoom 0.5 --decorations data/scenarios/Europe1939", 1280, 720},
        {scenario + "/map.brv", "bare.png", "--mode 1 --size 800x600", 800, 600},
    };
    for (const sCase& c : cases) {
        const std::string png = out / c.png;
        const std::string arguments = c.source + " " + png + " " + c.options;
        const sToolRun run = RunRender(arguments);
        ASSERT_EQ(run.code, 0) << arguments << "\n" << run.err;
        EXPECT_TRUE(run.out.starts_with("hexes ")) << run.out;
        EXPECT_NE(run.out.find(" sprites "), std::string::npos) << run.out;
        // Exit code 0 alone is not enough: loader problems can be echoed while the picture is
        // still drawn, so the error text is searched too.
        EXPECT_EQ(run.err.find("ERROR"), std::string::npos) << arguments << "\n" << run.err;
        sArgbImage image;
        ASSERT_TRUE(LoadPngFile(png, image)) << png;
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        int black = 0;
        // The mask drops the alpha byte, so a pixel counts as black by its colour alone. At
        // 1280x720 fewer than 460800 of the 921600 pixels may be black.
        for (uint32_t p : image.pixels) black += (p & 0xFFFFFF) == 0;
        EXPECT_LT(black, static_cast<int>(image.pixels.size()) / 2) << png << ": the map shows";
    }
}

// --centre C,R puts the middle of that hex at the middle of the picture: one land hex made water amid land,
// in an odd and an even column, shows water at the picture's middle and a little around it.
TEST_F(BrvRender, TheCentreHexLiesAtThePictureMiddle) {
    namespace fs = std::filesystem;
    fs::create_directories(out.path() / "map");
    for (const sHexCoord hex : {sHexCoord{101, 60}, sHexCoord{100, 60}}) {
        {
            FatalAsException fatal;
            cMap map(DecodeUtf8(std::string(BRV_GAME_DIR) + "/data/scenarios/Europe1939/%s"));
            ASSERT_TRUE(map.IsInside(hex.column, hex.row));
            // Direction -1 stands for the hex itself, so one loop proves that it and its
            // neighbours are land. This has to run before the terrain is changed, or the water
            // seen later would prove nothing.
            for (int d = -1; d < kHexDirections; ++d) {
                const sHexCoord at = d < 0 ? hex : HexNeighbour(hex.column, hex.row, d);
                ASSERT_FALSE(map.GetHex(at.column, at.row).IsWater()) << "a hex amid land";
            }
            sHex& middle = map.GetHex(hex.column, hex.row);
            middle.terrain = TERRAIN_WATER;
            // Only the loaded copy was altered; it is written to the test's own folder and the
            // shipped map stays as it is.
            WriteBytes(out / "map/map.brv", EncodeMapFile(map));
        }
        const std::string png = out / "centre.png";
        const sToolRun run = RunRender(out / "map/map.brv" + " " + png + " --mode 1 --zoom 1 --size 800x600 --centre " +
                                       std::to_string(hex.column) + "," + std::to_string(hex.row));
        ASSERT_EQ(run.code, 0) << run.err;
        sArgbImage image;
        ASSERT_TRUE(LoadPngFile(png, image));
        // Water is told by colour: blue must exceed red by more than 20 and also exceed green. Red
        // 60, green 90, blue 140 passes; 120, 130, 135 does not.
        const auto water = [&](int x, int y) {
            const uint32_t p = image.pixels[static_cast<size_t>(y) * image.width + x];
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            return b > r + 20 && b > g;
        };
        // In an 800x600 picture the middle is (400, 300). The four points 35 pixels off catch a
        // hex that is drawn off centre.
        for (const auto& [dx, dy] : {std::pair{0, 0}, {-35, 0}, {35, 0}, {0, -35}, {0, 35}})
            EXPECT_TRUE(water(400 + dx, 300 + dy)) << hex.column << "," << hex.row << " at " << dx << "," << dy;
        // A neighbour must still show land, otherwise a picture that is blue all over would pass.
        EXPECT_FALSE(water(400 + 83, 300 - 40)) << "the land north-east of it";
    }
}

TEST_F(BrvRender, BadUsageAndBadInput) {
    struct sCase {
        std::string arguments;
        int code;
        const char* message;
    };
    // The / binds before the +, so out / "a.png --zoom 9" is one string holding both path and
    // options, which the command line splits again at the space. Code 2 marks arguments refused as
    // usage errors; code 1 marks a hex off the map, a missing folder or a picture that can't be
    // written.
    const sCase cases[] = {
        {"", 2, "needed"},
        {"data/scenarios/Europe1939", 2, "needed"},
        {"data/scenarios/Europe1939 " + out / "a.png --zoom 9", 2, "--zoom"},
        {"data/scenarios/Europe1939 " + out / "a.png --size 10x10", 2, "--size"},
        {"data/scenarios/Europe1939 " + out / "a.png --mode 3", 2, "--mode"},
        {"data/scenarios/Europe1939 " + out / "a.png --centre 1", 2, "--centre"},
        {"data/scenarios/Europe1939 " + out / "a.png --centre 500,5", 1, "off the map"},
        {"data/scenarios/Nowhere " + out / "a.png", 1, "no scenario folder"},
        {"data/scenarios/Europe1939 /nonexistent/dir/a.png", 1, "cannot write"},
        {"data/scenarios/Europe1939 " + out / "a.png --viewer 99", 2, "--viewer names no country"},
        {"data/scenarios/Europe1939 " + out / "a.png --viewer x", 2, "--viewer takes an ID"},
        {"data/scenarios/Europe1939 " + out / "a.png --hover 9999", 2, "--hover names no sea node"},
    };
    for (const sCase& c : cases) {
        const sToolRun run = RunRender(c.arguments);
        EXPECT_EQ(run.code, c.code) << c.arguments << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << "\n" << run.err;
    }
}

TEST_F(BrvRender, DecorationProblemsAreEchoed) {
    std::filesystem::create_directories(out.path() / "deco");
    // One good record, one with column 999 beyond the map and one with too few fields. The folder
    // gets no eyecandies_Normal.csv, which brings the load error.
    WriteBytes(out / "deco/eyecandies.csv", "0;0;2;0;0;0;1;0;2\r\n999;0;2;0;0;0;1;0;2\r\n1;1\r\n");
    const sToolRun run = RunRender("data/scenarios/Europe1939/map.brv " + out / "d.png --decorations " + out / "deco");
    // Bad decorations are reported but don't fail the run.
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.err.find("ERROR unable to load eyecandies data:"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("eyecandies_Normal.csv"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("WARNING eyecandies entry off the map (999,0)"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("WARNING incorrect entry in"), std::string::npos) << run.err;
}

}  // namespace

// The United Kingdom's view of Scapa Flow, with and without the port's hover box beside it: the box covers the
// picture below and right of the port; the view above it stays the same.
TEST_F(BrvRender, TheHoverBoxOfANodeShowsBesideItsMainHex) {
    // Both pictures share these options, so --hover is the only difference between them.
    const std::string common = " --zoom 1 --size 1280x720 --centre 16,34 --viewer 1";
    const std::string plain = out / "plain.png", hovered = out / "hover.png";
    ASSERT_EQ(RunRender("data/scenarios/Europe1939 " + plain + common).code, 0);
    const sToolRun run = RunRender("data/scenarios/Europe1939 " + hovered + common + " --hover 45");
    ASSERT_EQ(run.code, 0) << run.err;
    sArgbImage a, b;
    ASSERT_TRUE(LoadPngFile(plain, a));
    ASSERT_TRUE(LoadPngFile(hovered, b));
    // Equal sizes are needed before the pixels are compared index by index.
    ASSERT_EQ(a.pixels.size(), b.pixels.size());
    // Counts differing pixels in a rectangle whose right and lower edges are excluded, so the
    // picture's width and height can be passed as they are.
    auto differs = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += a.pixels[static_cast<size_t>(y) * a.width + x] != b.pixels[static_cast<size_t>(y) * b.width + x];
        return n;
    };
    // The rectangle starts at the picture's middle, where the --centre hex lies. The upper check
    // ends at row 300, leaving the 60 rows above the middle untested.
    EXPECT_GT(differs(640, 360, 1280, 720), 10000);
    EXPECT_EQ(differs(0, 0, 1280, 300), 0);
}
