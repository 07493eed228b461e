// Strikes from the shell on the shipped demo: brv probe strike, shore and nuke, and the computer's bombers in
// brv sim.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "europe_probe.h"
#include "test_support.h"

using namespace europe_probe;

TEST(BrvStrikes, ATacticalBomberStrikesPolishInfantry) {
    if (!Built()) GTEST_SKIP() << "brv is not built";
    // Germany Tactical Bomber 1 on Poland Infantry Corps 8; Poland Fighter 1 may rise to meet it.
    const sToolRun run = Probe("strike air:5 61,54 --seed 3");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Value(run.out, "kind"), "2");
    EXPECT_EQ(Value(run.out, "interceptor"), "Poland Fighter 1");
    ASSERT_EQ(Value(run.out, "intercepted"), "0") << run.out;
    for (const char* key : {"dice", "column", "strength", "level", "supply", "terrain", "weather", "city", "fort",
                            "entrenchment", "effectiveness", "defender_loss", "defender_percent", "attacker_loss",
                            "attacker_killed", "defender_killed"})
        EXPECT_FALSE(Value(run.out, key).empty()) << key << "\n" << run.out;
    int reports = 0;
    for (const std::string& line : Lines(run.out))
        if (line.rfind("report kind=8 country=", 0) == 0) ++reports;
    EXPECT_EQ(reports, 2) << run.out;
    // The same seed flies the same strike.
    EXPECT_EQ(Probe("strike air:5 61,54 --seed 3").out, run.out);
}

TEST(BrvStrikes, RefusalsAndBadArguments) {
    if (!Built()) GTEST_SKIP() << "brv is not built";
    // A fighter drops no bombs; Germany holds no nuclear bomb; no such unit, hex or fleet.
    const sToolRun fighter = Probe("strike air:1 61,54");
    EXPECT_EQ(fighter.code, 4);
    EXPECT_EQ(fighter.out, "refused: Only bombers bombard.\n");
    const sToolRun own = Probe("strike air:5 50,56");
    EXPECT_EQ(own.code, 4) << own.out;
    const sToolRun nuke = Probe("nuke air:9 61,54");
    EXPECT_EQ(nuke.code, 4);
    EXPECT_EQ(nuke.out, "refused: The country has no nuclear bomb.\n");
    EXPECT_EQ(Probe("strike air:99999 61,54").code, 2);
    EXPECT_EQ(Probe("strike air:5 999,999").code, 2);
    EXPECT_EQ(Probe("strike air:5").code, 2);
    EXPECT_EQ(Probe("shore fleet:99999 64,47").code, 2);
    // The Baltic Squadron lies in Kiel, far from the Polish coast.
    const sToolRun shore = Probe("shore fleet:8 64,47");
    EXPECT_EQ(shore.code, 4) << shore.out;
}

TEST(BrvStrikes, TheComputersBombersStrikeAndNothingIsRefused) {
    if (!Built()) GTEST_SKIP() << "brv is not built";
    const sToolRun run =
        RunBrv("sim data/scenarios/Europe1939 --impulses 10 --seed 1 --idle-human 22 --ai-stats --check", BRV_GAME_DIR);
    ASSERT_EQ(run.code, 0) << run.out;
    int germanStrikes = 0;
    for (const std::string& line : Lines(run.out)) {
        if (line.rfind("ai ", 0) != 0) continue;
        EXPECT_EQ(Field(line, "refused"), 0) << line;
        for (const char* key : {"strikes", "sea_strikes", "strategic", "shore"}) EXPECT_GE(Field(line, key), 0) << line;
        if (Field(line, "country") == 4) germanStrikes += Field(line, "strikes");
    }
    EXPECT_GT(germanStrikes, 0);
    EXPECT_NE(run.err.find(" is bombed by "), std::string::npos);
}
