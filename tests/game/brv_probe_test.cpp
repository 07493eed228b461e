// brv probe from the shell, on the shipped scenario: a unit's move range, a path walked, a refused target.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "game_test_support.h"
#include "map/hex_map.h"
#include "map/map_file.h"
#include "test_support.h"

namespace {

// Runs in the built game folder, where the shipped scenario lies.
sToolRun Probe(const std::string& arguments) {
    return RunBrv("probe data/scenarios/Europe1939 " + arguments, BRV_GAME_DIR);
}

}  // namespace

TEST(BrvProbe, RangePathAndRefusal) {
    if (!std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv")) GTEST_SKIP() << "brv is not built";
    const sToolRun range = Probe("range 1");
    ASSERT_EQ(range.code, 0);
    const std::vector<std::string> lines = Lines(range.out);
    ASSERT_GT(lines.size(), 7u);
    EXPECT_EQ(lines[0], "unit=1 at 63,47 ap=3 start_ap=3 moved=0");
    // Grid order, every record within the unit's points, marked for the player.
    EXPECT_EQ(lines[1], "60,47 cost=3 back=2 bits=16 value=0");
    EXPECT_NE(range.out.find("\n62,47 cost=1 back=1 bits=8 value=2\n"), std::string::npos);
    const sToolRun quiet = Probe("range 1 --quiet");
    // The computer's range stops at enemy units the player has not seen.
    EXPECT_LE(Lines(quiet.out).size(), lines.size());
    EXPECT_NE(quiet.out.find("\n60,47 cost=3 back=2 bits=0 value=-1\n"), std::string::npos);

    const sToolRun path = Probe("path 1 60,47");
    EXPECT_EQ(path.code, 0);
    EXPECT_EQ(path.out, "unit=1 at 63,47 ap=3 start_ap=3 moved=0\n62,47 cost=1\n61,48 cost=1\n60,47 cost=1\n"
                        "end 60,47 ap=0\n");

    const struct {
        std::string arguments;
        int code;
        std::string text;
    } refusals[] = {
        {"path 1 10,10", 4, "refused: the hex is not in the unit's move range\n"},
        {"path 1 63,47", 4, "refused: the unit stands there\n"},
        {"path 1 9999,47", 4, "refused: the hex is off the map\n"},
        {"path 1 10", 2, ""},
    };
    for (const auto& r : refusals) {
        const sToolRun run = Probe(r.arguments);
        EXPECT_EQ(run.code, r.code) << r.arguments;
        if (!r.text.empty()) {
            EXPECT_TRUE(run.out.ends_with(r.text)) << r.arguments << ": " << run.out;
        }
    }
}

// A copy of Europe 1939 with every land hex in mud for good: the first German corps reaches fewer hexes there,
// as the countries' "Mud move" per cent doubles what a plain hex costs.
TEST(BrvProbe, MudShortensTheMoveRange) {
    if (!std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv")) GTEST_SKIP() << "brv is not built";
    namespace fs = std::filesystem;
    const std::string scenario = "data/scenarios/Europe1939";
    const size_t dry = Lines(Probe("range 1").out).size();
    GameFolder folder;
    for (const char* dir : {"data/scenarios/Europe1939", "data/gfx/[UnitsSkin]Counters"}) {
        folder.MakeFolder(dir);
        fs::copy(fs::path(BRV_GAME_DIR) / dir, folder.Path(dir), fs::copy_options::recursive);
    }
    {
        FatalAsException fatal;
        cMap map(L"data/scenarios/Europe1939/%s");
        for (sHex& hex : map.Hexes()) {
            if (hex.IsWater()) continue;
            hex.weather = WEATHER_MUD;
            hex.weatherRoll = 0;
        }
        folder.Put(scenario + "/map.brv", EncodeMapFile(map));
    }
    const sToolRun mud = RunBrv("probe " + scenario + " range 1");
    ASSERT_EQ(mud.code, 0) << mud.err;
    const std::vector<std::string> lines = Lines(mud.out);
    ASSERT_GT(lines.size(), 1u) << mud.out;
    EXPECT_EQ(lines[0], "unit=1 at 63,47 ap=3 start_ap=3 moved=0");
    EXPECT_LT(lines.size(), dry) << mud.out;
}
