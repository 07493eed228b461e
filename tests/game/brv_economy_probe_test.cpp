// brv probe ... purchase and research from the shell, on the shipped scenario as Germany: prices by level,
// a corps bought into the pool with its delivery, a level above the technology refused, an investment.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "test_support.h"

namespace {

sToolRun Probe(const std::string& arguments) { return RunBrv("probe data/scenarios/Europe1939 " + arguments, BRV_GAME_DIR); }

bool Has(const sToolRun& run, const std::string& line) {
    const std::vector<std::string> lines = Lines(run.out);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace

TEST(BrvEconomyProbe, GermanyPricesBuysAndInvests) {
    if (!std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv")) GTEST_SKIP() << "brv is not built";
    // Artillery 2: a corps of level 3 shows no price. 40 movement points held: 40 x 0.1 + 2.
    const sToolRun list = Probe("purchase 4");
    ASSERT_EQ(list.code, 0) << list.err;
    for (const char* line : {"item=1 level=1 price=20.00 delivery=3 enabled=1", "item=1 level=2 price=26.40 delivery=3 enabled=1",
                             "item=1 level=3 price=- delivery=3 enabled=0", "item=11 level=0 price=80.00 delivery=20 enabled=1",
                             "item=14 level=0 price=6.00 delivery=0 enabled=1"})
        EXPECT_TRUE(Has(list, line)) << line;
    EXPECT_EQ(Lines(list.out).size(), 10u * 5u + 7u);

    const sToolRun corps = Probe("purchase 4 1");
    ASSERT_EQ(corps.code, 0) << corps.err;
    EXPECT_NE(corps.out.find("bought=1 id="), std::string::npos) << corps.out;
    EXPECT_NE(corps.out.find(" pp=80.00->60.00 available_in=3"), std::string::npos) << corps.out;

    const sToolRun refused = Probe("purchase 4 0 --level 3");
    EXPECT_EQ(refused.code, 4);
    EXPECT_TRUE(Has(refused, "refused: the level is above the country's technology")) << refused.out;
    EXPECT_EQ(Probe("purchase 4 17").code, 2);

    const sToolRun research = Probe("research 4");
    ASSERT_EQ(research.code, 0) << research.err;
    EXPECT_EQ(Lines(research.out).size(), 6u);
    EXPECT_TRUE(Has(research, "tech=0 level=2 investment=0 progress=0/24 price=15 enabled=1 hint=none"));
    const sToolRun nuclear = Probe("research 4 6");
    ASSERT_EQ(nuclear.code, 0) << nuclear.err;
    EXPECT_TRUE(Has(nuclear, "tech=6 level=0 investment=1 progress=0/36 price=60 enabled=0 hint=not enough production points"));
    EXPECT_TRUE(Has(nuclear, "pp=20.00"));
    EXPECT_EQ(Probe("research 4 2").code, 4);  // the land doctrine
}
