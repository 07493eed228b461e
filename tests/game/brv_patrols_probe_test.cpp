// brv probe ... patrols and seasafe from the shell, on the shipped scenario: the United Kingdom's share of
// its 16 ships over its four zones, each ship's zone and the fleets after the split; a sea node as the
// computer judges it before a landing; bad arguments.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include "test_support.h"

namespace {

}  // namespace

TEST(BrvPatrolsProbe, TheUnitedKingdomsPatrolsAndASeaNodesSafety) {
    if (!std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv")) GTEST_SKIP() << "brv is not built";
    const sToolRun patrols = RunBrv("probe data/scenarios/Europe1939 patrols 1", BRV_GAME_DIR);
    ASSERT_EQ(patrols.code, 0) << patrols.err;
    const std::vector<std::string> lines = Lines(patrols.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "share=15 zones=4");
    int ships = 0, fleets = 0;
    std::map<std::string, int> zones;
    for (const std::string& line : lines) {
        std::smatch m;
        if (std::regex_search(line, m, std::regex("^ship=\\d+ zone=(\\d+) "))) {
            ++ships;
            ++zones[m[1]];
        }
        if (line.starts_with("fleet ")) {
            ++fleets;
            EXPECT_NE(line.find(" order=5 "), std::string::npos) << line;
        }
    }
    EXPECT_EQ(ships, 16);
    EXPECT_EQ(zones.size(), 4u);  // every zone gets ships: 7, 9, 32 and 20
    EXPECT_EQ(lines.back(), "patrols=" + std::to_string(fleets) + " fleet_moves=6");

    const struct {
        std::string args;
        std::string line;
    } cases[] = {
        {"seasafe 1 -1", "friendly_strength=0.00 friendly_ships=0 transports=0 enemy_strength=0.00 enemy_ships=0 safe=1"},
        {"seasafe 4 7 --seed 3", "friendly_strength=1.80 friendly_ships=1 transports=0 enemy_strength=0.00 enemy_ships=0 safe=1"},
    };
    for (const auto& c : cases) {
        const sToolRun run = RunBrv("probe data/scenarios/Europe1939 " + c.args, BRV_GAME_DIR);
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(Lines(run.out), std::vector<std::string>{c.line}) << c.args;
    }
    for (const char* bad : {"patrols", "patrols 999", "seasafe 1", "seasafe 1 9999", "seasafe 1 7 --seed", "seasafe 0 7"})
        EXPECT_EQ(RunBrv(std::string("probe data/scenarios/Europe1939 ") + bad, BRV_GAME_DIR).code, 2) << bad;
}
