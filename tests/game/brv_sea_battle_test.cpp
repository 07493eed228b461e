// brv's sea battles on the shipped scenario: the Home Fleet sent to the Southern North Sea meets the U-boats,
// bad IDs and refused moves, and the simulation's count of the sea battles of each impulse.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "test_support.h"

namespace {

sToolRun Probe(const std::string& arguments) {
    return RunBrv("probe data/scenarios/Europe1939 seabattle " + arguments, BRV_GAME_DIR);
}

bool Has(const std::string& out, const std::string& line) { return out.find(line + "\n") != std::string::npos; }

int CountLines(const std::string& out, const std::string& prefix) {
    int n = 0;
    for (size_t at = out.find("\n" + prefix); at != std::string::npos; at = out.find("\n" + prefix, at + 1)) ++n;
    return n + (out.rfind(prefix, 0) == 0 ? 1 : 0);
}

TEST(BrvSeaBattle, TheHomeFleetMeetsTheUboats) {
    if (!std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv")) GTEST_SKIP() << "brv is not built";
    const sToolRun run = Probe("7 --move 1:7 --seed 12");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(Has(run.out, "move fleet=1 from=45 to=7 stop=7")) << run.out;
    EXPECT_TRUE(Has(run.out, "pass=allies-formations search=1010 roll=587 check=passed")) << run.out;
    EXPECT_TRUE(Has(run.out, "battle zone=Southern North Sea side_a=1,2,5,6 side_b=31 turns=2")) << run.out;
    EXPECT_TRUE(Has(run.out, "log=Sea battle in Southern North Sea")) << run.out;
    EXPECT_EQ(CountLines(run.out, "log=The battle turn is over."), 1) << run.out;
    EXPECT_TRUE(Has(run.out, "sunk=31 damaged=2:4/5")) << run.out;
    EXPECT_TRUE(Has(run.out, "checks=2 battles=1 surprise=0 sunk=1 retreated=0")) << run.out;
    // The same seed fights the same battle.
    EXPECT_EQ(Probe("7 --move 1:7 --seed 12").out, run.out);
}

TEST(BrvSeaBattle, BadZonesAndRefusedMoves) {
    if (!std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv")) GTEST_SKIP() << "brv is not built";
    // A port is no sea zone; a node that does not exist neither.
    for (const char* arguments : {"45", "0", "9999", "x", "7 --move 1", "7 --move 1:", "7 --seed", "7 --what"})
        EXPECT_EQ(Probe(arguments).code, 2) << arguments;
    const sToolRun far = Probe("all --move 1:99");
    EXPECT_EQ(far.code, 4) << far.out;
    EXPECT_EQ(far.out.rfind("refused: ", 0), 0u) << far.out;
    const sToolRun quiet = Probe("8");
    ASSERT_EQ(quiet.code, 0) << quiet.err;
    EXPECT_TRUE(Has(quiet.out, "checks=0 battles=0 surprise=0 sunk=0 retreated=0")) << quiet.out;
}

TEST(BrvSeaBattle, TheSimulationCountsTheSeaBattlesOfEachImpulse) {
    if (!std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv")) GTEST_SKIP() << "brv is not built";
    const sToolRun run = RunBrv("sim data/scenarios/Europe1939 --impulses 2 --seed 3 --idle-human 1 --ai-stats", BRV_GAME_DIR);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(CountLines(run.out, "sea impulse="), 2) << run.out;
    EXPECT_NE(run.out.find("sea impulse=1 checks="), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("sea impulse=2 checks="), std::string::npos) << run.out;
}

}  // namespace
