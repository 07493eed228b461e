// The computer's level-up of a land unit: through the hint, paid, shown only when seen, sleeping without the
// lock, and a refusal counted.
#include <gtest/gtest.h>

#include <algorithm>

#include "front_fixture.h"
#include "kit/game_lock.h"

namespace {

struct sLevelUpGame : sFrontGame {
    sLevelUpGame() {
        cCountry* country = game->CountryById(1);
        country->productionPoints = 10.0;
        country->techLevel[kTechArtillery] = 3;
        for (const char* key : {"Delay/AIReplacementBefore", "Delay/AIReplacementAfter"}) SetDelayPreference(key, 100.0f);
    }
    ~sLevelUpGame() {
        for (float& delay : gDelays) delay = 1000.0f;
    }
    std::vector<std::wstring> Calls() const { return host->calls; }
};

}  // namespace

TEST(AiLevelUpLand, ASeenUnitIsShownAndRaisedBetweenTheSleeps) {
    CreateGameLock();
    struct Case {
        int spotted;
        bool showActions;
        bool centred;
    } cases[] = {{6, true, true}, {3, true, true}, {0, true, false}, {6, false, false}};
    for (const Case& c : cases) {
        sLevelUpGame g;
        // Level 1 factor 10, level 2 the demo's 11: 3.20 PP, 90 % becomes 91 %.
        cJednostkaLadowa* unit = g.Put(1, 4, 2, 1, 90, 4);
        unit->spottedLevel = c.spotted;
        unit->reachableHexes.push_back({unit, 5, 2, 0, 1});
        g->controller.showActions = c.showActions;
        ASSERT_TRUE(g.ai.AiLevelUpLand(*unit));
        EXPECT_EQ(unit->level, 2);
        EXPECT_EQ(unit->GetStrengthPercent(), 91);
        EXPECT_EQ(unit->GetActionPoints(), 0);
        EXPECT_NEAR(g->CountryById(1)->productionPoints, 6.8, 1e-4);
        EXPECT_EQ(unit->reachableHexes.size(), 1u);  // the computer's order keeps the range
        std::vector<std::wstring> expected;
        if (c.centred) expected.push_back(L"centre 4,2");
        expected.push_back(L"sleep Delay/AIReplacementBefore 100");
        expected.push_back(L"sleep Delay/AIReplacementAfter 100");
        std::vector<std::wstring> calls = g.Calls();
        std::erase_if(calls, [](const std::wstring& call) { return !call.starts_with(L"centre") && !call.starts_with(L"sleep"); });
        EXPECT_EQ(calls, expected) << c.spotted << " " << c.showActions;
        EXPECT_EQ(g.ai.turnCounts.refused, 0);
        EXPECT_EQ(GameLockHeldByThisThread(), 0);
    }
    DestroyGameLock();
}

TEST(AiLevelUpLand, ARefusalChangesNothingAndIsCounted) {
    CreateGameLock();
    struct Case {
        const char* what;
        int owner;
        int artillery;
        double pp;
    } cases[] = {{"another country's unit", 2, 3, 10.0}, {"no research", 1, 1, 10.0}, {"too poor", 1, 3, 3.0}};
    for (const Case& c : cases) {
        sLevelUpGame g;
        g->CountryById(1)->techLevel[kTechArtillery] = c.artillery;
        g->CountryById(1)->productionPoints = c.pp;
        cJednostkaLadowa* unit = g.Put(c.owner, 4, 2, 1, 90, 4);
        CapturedLog log;
        EXPECT_FALSE(g.ai.AiLevelUpLand(*unit)) << c.what;
        EXPECT_EQ(unit->level, 1);
        EXPECT_EQ(unit->GetStrengthPercent(), 90);
        EXPECT_EQ(unit->GetActionPoints(), 4);
        EXPECT_EQ(g->CountryById(1)->productionPoints, c.pp);
        EXPECT_EQ(g.ai.turnCounts.refused, 1) << c.what;
        const auto lines = log.Lines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::wstring& line) {
            return line.starts_with(L"ERROR: the computer's order was refused: level-up of");
        })) << c.what;
    }
    DestroyGameLock();
}
