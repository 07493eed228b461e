// The computer's tactical bombers against land units: every strike costs a point, so a bomber flies while it
// has points and a target, and one shot down leaves the lists at once.
#include <gtest/gtest.h>

#include <algorithm>

#include "../units/combat_fixture.h"
#include "ai/ai_invariants.h"
#include "front_fixture.h"
#include "units/land_bombardment.h"

namespace {

using D = cScriptedDraws;

// 24 columns by 5 rows of plain: columns 0-11 held by country 1, 12-23 by country 2.
const char kStrikeMap[] =
    "size 24 5\n"
    "countries 4\n"
    "terrain\n........................\n........................\n........................\n"
    "........................\n........................\n"
    "controller\n111111111111222222222222\n111111111111222222222222\n111111111111222222222222\n"
    "111111111111222222222222\n111111111111222222222222\n";

class cStrikeDrawsScope {
public:
    explicit cStrikeDrawsScope(cCombatDraws& draws) : previous_(SetStrikeDraws(&draws)) {}
    ~cStrikeDrawsScope() { SetStrikeDraws(previous_); }
    cStrikeDrawsScope(const cStrikeDrawsScope&) = delete;
    cStrikeDrawsScope& operator=(const cStrikeDrawsScope&) = delete;

private:
    cCombatDraws* previous_;
};

// Country 1's bombers reach 10 hexes; country 2's infantry is 10 points strong. The bombardment tables are
// empty: no side loses anything unless a test says so.
struct sStrikeGame : sFrontGame {
    sStrikeGame() : sFrontGame(kStrikeMap) {
        SetDelayPreference("Delay/AICombatResult", 0.0f);
        game->CountryById(1)->techLevel[kTechAircraft] = 1;
        game->CountryById(1)->constants.SetFloat(1151, 1.0f);
        game->CountryById(1)->constants.SetInt(376, 10);
        game->CountryById(2)->constants.SetFloat(57, 10.0f);
        for (int slot = 706; slot <= 741; ++slot) game->constants.SetInt(slot, 0);
    }
    ~sStrikeGame() {
        for (float& delay : gDelays) delay = 1000.0f;
    }
    cJednostkaLotnicza* Bomber(int column, int row, int id, int points) {
        cJednostkaLotnicza* unit = PutAir(1, column, row, id, kTacticalBomber, 10, points);
        unit->SetSupply(30);
        return unit;
    }
};

}  // namespace

TEST(AiAirStrikes, EachStrikeCostsAPointSoABomberFliesWhileItHasOne) {
    sStrikeGame g;
    cJednostkaLotnicza* bomber = g.Bomber(8, 2, 1, 3);
    cJednostkaLadowa* target = g.Put(2, 14, 2, 2);
    D draws{D::Die(1), D::Die(1), D::Die(1), D::Die(1), D::Die(1), D::Die(1)};  // two dice a strike
    cStrikeDrawsScope scope(draws);
    g.ai.BuildUnitLists();
    g.ai.AirStrikesOnLand();
    EXPECT_TRUE(draws.queue.empty());
    EXPECT_EQ(g.ai.turnCounts.strikes, 3);
    EXPECT_EQ(g.ai.turnCounts.refused, 0);
    EXPECT_EQ(bomber->GetActionPoints(), 0);
    EXPECT_EQ(target->GetStrengthPercent(), 100);
    EXPECT_TRUE(CheckAiInvariants(*g, g.ai).empty());
}

TEST(AiAirStrikes, ABomberShotDownLeavesTheListsAndTheOthersFlyOn) {
    sStrikeGame g;
    // Every attacker loss of the table is 10: the first bomber to strike goes down, then the second.
    for (int slot = 712; slot <= 741; ++slot) g->constants.SetInt(slot, 10);
    cJednostkaLotnicza* first = g.Bomber(8, 2, 1, 5);
    cJednostkaLotnicza* second = g.Bomber(8, 4, 2, 5);
    g.Put(2, 14, 2, 3);
    // An enemy out of reach and one too weak to be worth the bombs are passed over.
    g.Put(2, 23, 0, 4);
    g.Put(2, 13, 4, 5, 40);
    D draws{D::Die(1), D::Die(1), D::Die(1), D::Die(1)};
    cStrikeDrawsScope scope(draws);
    g.ai.BuildUnitLists();
    g.ai.AirStrikesOnLand();
    EXPECT_TRUE(draws.queue.empty());
    EXPECT_EQ(g.ai.turnCounts.strikes, 2);
    EXPECT_EQ(std::count(g->units.airUnits.begin(), g->units.airUnits.end(), first), 0);
    EXPECT_EQ(std::count(g->units.airUnits.begin(), g->units.airUnits.end(), second), 0);
    EXPECT_TRUE(g.ai.ownAirUnits.empty());
    EXPECT_EQ(g->map->GetHex(8, 2).unit, nullptr);
    EXPECT_TRUE(CheckAiInvariants(*g, g.ai).empty());
}
