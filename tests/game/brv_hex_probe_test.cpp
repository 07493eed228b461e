// brv probe ... hex from the shell, on the shipped scenario: a city with its unit, a beach by the sea, open sea,
// and a hex off the map.
#include <gtest/gtest.h>

#include <filesystem>

#include "test_support.h"

TEST(BrvHexProbe, OneLineOfWhatTheHexHolds) {
    if (!std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv")) GTEST_SKIP() << "brv is not built";
    const struct {
        const char* hex;
        const char* line;
    } cases[] = {
        {"29,62", "terrain=1 beach=0 controller=2 owner=2 original=2 city=Paris node=0 unit=land:71 fort=0 weather=0 roll=1\n"},
        {"29,57", "terrain=1 beach=1 controller=2 owner=2 original=2 city=Dunkirk node=9 unit=- fort=0 weather=0 roll=1\n"},
        {"27,57", "terrain=0 beach=0 controller=0 owner=0 original=0 city=- node=9 unit=- fort=0 weather=0 roll=1\n"},
    };
    for (const auto& c : cases) {
        const sToolRun run = RunBrv(std::string("probe data/scenarios/Europe1939 hex ") + c.hex, BRV_GAME_DIR);
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.out, c.line) << c.hex;
    }
    EXPECT_EQ(RunBrv("probe data/scenarios/Europe1939 hex 140,0", BRV_GAME_DIR).code, 2);
    EXPECT_EQ(RunBrv("probe data/scenarios/Europe1939 hex 3", BRV_GAME_DIR).code, 2);
}
