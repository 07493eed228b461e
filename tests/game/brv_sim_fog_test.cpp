// brv sim plays the fog of war the game folder's settings give, or the range --fog asks for, and says which.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game_fixture.h"

namespace {

struct sFogCase {
    const char* settings;  // Settings.ini of the game folder ("" for none)
    const char* options;
    int code;
    const char* fogLine;  // the first line after the seed's ("" when the run stops before it)
};

bool BrvBuilt() { return std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv"); }

// The line after "seed=..." in the output.
std::string LineAfterSeed(const std::string& out) {
    const std::vector<std::string> lines = Lines(out);
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].starts_with("seed=")) return lines[i + 1];
    return "";
}

}  // namespace

TEST(BrvSimFog, TheRunPlaysTheSettingsFogOrTheOneAskedFor) {
    if (!BrvBuilt()) GTEST_SKIP() << "brv is not built";
    const sFogCase cases[] = {
        {"[Gameplay]\r\nFogOfWar = 5\r\n", "", 0, "fog=5"},
        // No fog in the settings stays no fog: nothing turns it on behind the player's back.
        {"[Gameplay]\r\nFogOfWar = 0\r\n", "", 0, "fog=0"},
        {"[Gameplay]\r\nFogOfWar = 0\r\n", "--fog 4", 0, "fog=4"},
        {"[Gameplay]\r\nFogOfWar = 7\r\n", "--fog 0", 0, "fog=0"},
        {"[Gameplay]\r\nFogOfWar = 3\r\n", "--fog 20", 0, "fog=20"},
        // The key lacking: the reader's default, none; no Settings.ini at all: the settings' defaults, range 3.
        {"[Gameplay]\r\n", "", 0, "fog=0"},
        {"", "", 0, "fog=3"},
        {"", "--fog 21", 2, ""},
        {"", "--fog -1", 2, ""},
        {"", "--fog 2 --fog 3", 2, ""},
        {"", "--fog", 2, ""},
    };
    for (const sFogCase& c : cases) {
        SCOPED_TRACE(std::string(c.settings) + " " + c.options);
        sGameFixtureFolder fixture;
        if (*c.settings) fixture.folder.Put("Settings.ini", c.settings);
        const sToolRun run =
            RunBrv(std::string("sim data/scenarios/Fix --impulses 1 --seed 3 --idle-human 1 ") + c.options);
        ASSERT_EQ(run.code, c.code) << run.out << run.err.substr(0, 4000);
        if (c.code == 2) {
            EXPECT_NE(run.err.find("--fog"), std::string::npos) << run.err;
            EXPECT_EQ(run.out.find("fog="), std::string::npos) << run.out;
            continue;
        }
        EXPECT_EQ(LineAfterSeed(run.out), c.fogLine) << run.out;
    }
}

TEST(BrvSimFog, HelpOffersTheFogOption) {
    if (!BrvBuilt()) GTEST_SKIP() << "brv is not built";
    const sToolRun help = RunBrv("--help");
    EXPECT_NE(help.out.find("[--fog N]"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("Settings.ini"), std::string::npos) << help.out;
}
