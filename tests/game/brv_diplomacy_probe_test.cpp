// brv probe ... diplomacy from the shell, on the shipped scenario: the panel as Germany and Italy see a hex,
// a declaration of war, elections, a refused act and a sea hex.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "test_support.h"

namespace {

sToolRun Probe(const std::string& arguments) {
    return RunBrv("probe data/scenarios/Europe1939 diplomacy " + arguments, BRV_GAME_DIR);
}

bool Has(const sToolRun& run, const std::string& line) {
    const std::vector<std::string> lines = Lines(run.out);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace

TEST(BrvDiplomacyProbe, GermanyLooksAtDenmarkAndDeclaresWar) {
    if (!std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv")) GTEST_SKIP() << "brv is not built";
    // Copenhagen. Denmark's unrest is the file's 10 less the first impulse's decrease of 1.
    const sToolRun look = Probe("4 52,43");
    ASSERT_EQ(look.code, 0) << look.err;
    const std::vector<std::string> expected = {
        "target=19",
        "value=611 text=Denmark",
        "value=613 text=9.0%",
        "value=615 text=0.0%",
        "value=617 text=Neutral",
        "value=619 text=0%",
        "value=621 text=Firm democracy",
        "value=623 text=None",
        "value=625 text=40",
        "wars=",
        "button=602 enabled=1 hint=Declare war on Denmark: costs 8 DP, social unrest rises by 5.",
        "button=603 enabled=0 hint=Not enough diplomatic points: it costs 80 DP, you have 8.",
        "button=604 enabled=0 hint=Not enough diplomatic points: it costs 60 DP, you have 8.",
    };
    EXPECT_EQ(Lines(look.out), expected);

    // Denmark leans nowhere it lies: case 4, at war with the whole Axis (Germany and Slovakia).
    const sToolRun war = Probe("4 52,43 --act 602");
    ASSERT_EQ(war.code, 0) << war.err;
    EXPECT_TRUE(Has(war, "case=4")) << war.out;
    EXPECT_TRUE(Has(war, "war=4,19"));
    EXPECT_TRUE(Has(war, "war=5,19"));
    EXPECT_TRUE(Has(war, "country=4 dp=0 unrest=5.0 entry=100 alliance=5 orientation=1"));
    EXPECT_NE(war.err.find("Germany declares war on Denmark (CASE 4)"), std::string::npos);

    // Pressure lacks points: refused, exit 4.
    const sToolRun pressure = Probe("4 52,43 --act 603");
    EXPECT_EQ(pressure.code, 4);
    EXPECT_NE(pressure.err.find("ERROR: diplomacy order 603"), std::string::npos) << pressure.err;

    // A sea hex: nobody, no button.
    const sToolRun sea = Probe("4 40,43");
    ASSERT_EQ(sea.code, 0);
    EXPECT_TRUE(Has(sea, "target=0"));
    EXPECT_TRUE(Has(sea, "value=611 text=-"));
    EXPECT_EQ(sea.out.find("button="), std::string::npos);
}

TEST(BrvDiplomacyProbe, ItalyMayOnlyHoldElections) {
    if (!std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv")) GTEST_SKIP() << "brv is not built";
    const sToolRun look = Probe("7 52,80");
    ASSERT_EQ(look.code, 0) << look.err;
    EXPECT_TRUE(Has(look, "button=605 enabled=0 hint=Not enough diplomatic points: it costs 112 DP, you have 5."));
    EXPECT_TRUE(Has(look, "button=606 enabled=0 hint=Not enough diplomatic points: it costs 112 DP, you have 5."));
    EXPECT_TRUE(Has(look, "button=607 enabled=1 hint=Hold elections and choose the winning orientation."));
    EXPECT_TRUE(Has(look, "button=608 enabled=0 hint=Not enough diplomatic points: it costs 75 DP, you have 5."));
    EXPECT_EQ(look.out.find("button=602"), std::string::npos);

    // Pro-allied: the entry drops by two dice of six.
    for (int seed : {1, 2, 3}) {
        const sToolRun vote = Probe("7 52,80 --act 607 --orientation 3 --seed " + std::to_string(seed));
        ASSERT_EQ(vote.code, 0) << vote.err;
        const size_t at = vote.out.find("country=7 ");
        ASSERT_NE(at, std::string::npos);
        int entry = -1;
        ASSERT_EQ(std::sscanf(vote.out.c_str() + vote.out.find("entry=", at), "entry=%d", &entry), 1);
        EXPECT_GE(entry, 48);
        EXPECT_LE(entry, 58);
        EXPECT_NE(vote.out.find("orientation=3"), std::string::npos);
    }
    // Only the dialog's candidates (1, 3, 5) are choices; usage errors exit 2.
    EXPECT_EQ(Probe("7 52,80 --act 607 --orientation 0").code, 4);
    EXPECT_EQ(Probe("7 52,80 --act 607 --orientation 1").code, 0);
    EXPECT_EQ(Probe("7 52,80 --act 609").code, 2);
    EXPECT_EQ(Probe("31 52,80").code, 2);
    EXPECT_EQ(Probe("7 52").code, 2);
}
