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

namespace {

// Every slot of the air loss table (nine modifiers for each die) at `loss`.
void SetAirLosses(cScenarioConstants& constants, int loss) {
    for (int slot = 311 + 9 - 4; slot <= 311 + 9 * 6 + 4; ++slot) constants.SetInt(slot, loss);
}

// Country 1's strategic bombers reach 10 hexes and take 2 steps of damage from their 10 points; each damage
// die is worth 50 % and every level 100 %, so a strike takes 100 PP from a rich city.
struct sBombingGame : sStrikeGame {
    sBombingGame() {
        cScenarioConstants& own = game->CountryById(1)->constants;
        own.SetInt(378, 10);
        own.SetInt(94, 5);
        for (int die = 1; die <= 6; ++die) own.SetInt(1090 + die, 50);
        for (int index = 0; index <= 4; ++index) own.SetInt(1097 + index, 100);
        SetAirLosses(own, 0);
    }
    cCity* City(int column, int row, int controller, float productionPoints) {
        cCity* city = AddCity(L"City " + std::to_wstring(column), column, row, controller);
        city->productionPoints = productionPoints;
        return city;
    }
};

}  // namespace

TEST(AiStrategicBombing, TheRichestEnemyCityInReachIsBombedOncePerBomber) {
    sBombingGame g;
    cJednostkaLotnicza* bomber = g.PutAir(1, 8, 2, 1, kStrategicBomber, 10, 2);
    // Below half the strength the damage step asks for: it stays home.
    cJednostkaLotnicza* weak = g.PutAir(1, 8, 4, 2, kStrategicBomber, 2, 2);
    cCity* target = g.City(14, 2, 2, 30.0f);
    cCity* poorer = g.City(13, 0, 2, 10.0f);
    cCity* far = g.City(21, 2, 2, 90.0f);    // 13 hexes away
    cCity* own = g.City(4, 2, 1, 200.0f);    // the country's own
    cCity* empty = g.City(15, 4, 2, 0.0f);   // nothing to destroy
    D draws{D::Die(2), D::Die(4)};
    g.ai.airDraws = &draws;
    g.ai.BuildUnitLists();
    g.ai.StrategicBombing();
    EXPECT_TRUE(draws.queue.empty());
    EXPECT_EQ(g.ai.turnCounts.strategic, 1);
    EXPECT_EQ(g.ai.turnCounts.refused, 0);
    EXPECT_FLOAT_EQ(target->productionPoints, 0.0f);  // 100 PP of damage, as much as the city had
    EXPECT_EQ(target->productionDamage, 30);
    EXPECT_FLOAT_EQ(poorer->productionPoints, 10.0f);
    EXPECT_FLOAT_EQ(far->productionPoints, 90.0f);
    EXPECT_FLOAT_EQ(own->productionPoints, 200.0f);
    EXPECT_FLOAT_EQ(empty->productionPoints, 0.0f);
    EXPECT_EQ(bomber->GetActionPoints(), 1);
    EXPECT_EQ(weak->GetActionPoints(), 2);
    EXPECT_TRUE(CheckAiInvariants(*g, g.ai).empty());
}

TEST(AiStrategicBombing, BombersShotDownOverTheirCitiesLeaveAfterTheWalk) {
    const struct {
        int loss;
        size_t bombersLeft;
    } cases[] = {{0, 2}, {4, 2}, {10, 0}};
    for (const auto& c : cases) {
        sBombingGame g;
        SetAirLosses(g->CountryById(1)->constants, c.loss);
        g.PutAir(1, 8, 1, 1, kStrategicBomber, 10, 1);
        g.PutAir(1, 8, 3, 2, kStrategicBomber, 10, 1);
        cCity* target = g.City(14, 2, 2, 500.0f);
        D draws{D::Die(1), D::Die(1), D::Die(1), D::Die(1)};
        g.ai.airDraws = &draws;
        g.ai.BuildUnitLists();
        g.ai.StrategicBombing();
        EXPECT_TRUE(draws.queue.empty()) << c.loss;
        EXPECT_EQ(g.ai.turnCounts.strategic, 2) << c.loss;
        EXPECT_FLOAT_EQ(target->productionPoints, 300.0f) << c.loss;
        EXPECT_EQ(g->units.airUnits.size(), c.bombersLeft) << c.loss;
        EXPECT_EQ(g.ai.ownAirUnits.size(), c.bombersLeft) << c.loss;
        for (int row : {1, 3}) EXPECT_EQ(g->map->GetHex(8, row).unit != nullptr, c.bombersLeft == 2) << c.loss;
        EXPECT_TRUE(CheckAiInvariants(*g, g.ai).empty());
    }
}
