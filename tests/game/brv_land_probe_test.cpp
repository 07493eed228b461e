// brv probe upgrade, levelup and paradrop from the shell, on the shipped scenario: Germany's first infantry
// becomes a corps, its second rises a level, its airborne troops drop on a Polish hex; refusals and bad
// arguments end with their codes.
#include <gtest/gtest.h>

#include <filesystem>

#include "test_support.h"

TEST(BrvLandProbe, UpgradeLevelUpAndParadropOnEurope1939) {
    if (!std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv")) GTEST_SKIP() << "brv is not built";
    const struct {
        std::string args;
        int code;
        std::string out;  // the whole standard output
    } cases[] = {
        // 9 strength x (1 - 1) + 1 x (20 - 10); 50 % + 10 x 90 % / 20.
        {"upgrade 30", 0, "cost=10.00\npp=80.00->70.00\ntype=0->1\nlevel=1->1\nstrength=90%->95%\n"},
        // 11 x 1.2 - 10; 9.09 % + 10 x 90 % / 11, rounded up.
        {"levelup 31", 0, "cost=3.20\npp=80.00->76.80\ntype=0->0\nlevel=1->2\nstrength=90%->91%\n"},
        {"paradrop 33 60,52", 0,
         "ratio=4.29\nactivity=2\nloss=10\nsurvived=1\ncontroller=3->4\ntext=You rule the air over the target.\\n"
         "Enemy air activity: very low\\nParatroop losses: light\\nThe troops have landed.\n"},
        {"paradrop 33 0,0", 4, "refused: (0,0) lies beyond the drop range\n"},
        {"upgrade 33", 4, "refused: Airborne troops cannot become a corps.\n"},
        {"upgrade 99999", 2, ""},
        {"paradrop 33 60", 2, ""},
        {"paradrop 33 9999,9999", 2, ""},
        {"levelup", 2, ""},
    };
    for (const auto& c : cases) {
        const sToolRun run = RunBrv("probe data/scenarios/Europe1939 " + c.args, BRV_GAME_DIR);
        EXPECT_EQ(run.code, c.code) << c.args << "\n" << run.err;
        EXPECT_EQ(run.out, c.out) << c.args;
    }
}
