// The computer player's spending and upkeep: the purchase lottery, research choices, the purchase queue and
// its mends, commanders, replacements and ship repairs, with scripted draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ai_fixture.h"
#include "game/purchases.h"
#include "units/commander.h"
#include "units/unit.h"

namespace {

// Arland at peace with hand-set prices: infantry 15 PP, a fighter 10 PP, movement points 2 + 1 each,
// invasion points 3 + 0.5 each; research needs 100 points at 1 PP an investment.
struct sEconomyGame : sAiGame {
    std::vector<int> draws;
    size_t drawn = 0;

    sEconomyGame() {
        cCountry& c = Country();
        ai.country = &c;
        cScenarioConstants& k = c.constants;
        k.SetFloat(57, 10.0f);
        k.SetFloat(822, 1.5f);
        k.SetInt(92, 10);
        k.SetFloat(832, 1.0f);
        k.SetFloat(842, 2.0f);
        k.SetFloat(845, 1.0f);
        k.SetFloat(844, 3.0f);
        k.SetFloat(847, 0.5f);
        for (int t = 0; t < kTechnologyCount; ++t) {
            k.SetInt(848 + t, 100);
            k.SetInt(855 + t, 5);
            k.SetFloat(862 + t, 1.0f);
            c.techLevel[static_cast<size_t>(t)] = 1;
        }
        c.aiData.desiredTechLevels.fill(0);
        c.aiData.newUnitPurchasePreferences.fill(0);
        ai.economyDraw = [this] { return drawn < draws.size() ? draws[drawn++] : 0; };
    }
    cCountry& Country() { return *game->CountryById(1); }
    std::vector<int>& Queue() { return Country().aiData.purchaseQueue; }
};

TEST(AiPurchases, TheLotteryDrawsOnWholeSumsAndSkipsWhatCannotBeBought) {
    const struct {
        std::vector<std::pair<int, int>> weights;  // category, weight
        int tanks;
        int draw;
        int category;
    } cases[] = {
        {{{0, 10}, {7, 5}}, 1, 0, 0},
        {{{0, 10}, {7, 5}}, 1, 21844, 0},  // 21844 x 15 <= 10 x 32767
        {{{0, 10}, {7, 5}}, 1, 21845, 7},
        {{{0, 10}, {7, 5}}, 1, 32767, 7},  // a draw of 1.0 finds the last weight
        {{{1, 4}}, 1, 0, 1},               // a zero weight is never drawn, not even by 0
        {{{0, -5}, {2, 3}}, 1, 0, 2},      // negative weights count 0
        {{{4, 6}, {2, 1}}, 0, 0, 2},       // no tanks: armour is no choice
        {{{4, 6}}, 0, 100, -1},
    };
    for (const auto& e : cases) {
        sEconomyGame g;
        for (auto [category, weight] : e.weights)
            g.Country().aiData.newUnitPurchasePreferences[static_cast<size_t>(category)] = weight;
        g.Country().techLevel[kTechTanks] = e.tanks;
        g.draws = {e.draw};
        EXPECT_EQ(g.ai.DrawPurchaseCategory(), e.category) << e.draw;
    }
    // No weight at all: the line, no unit, and the game goes on.
    sEconomyGame g;
    CapturedLog log;
    EXPECT_EQ(g.ai.DrawPurchaseCategory(), -1);
    EXPECT_TRUE(log.Contains(L"WARNING: Error in determining purchase. Random no = 0.00. Cumulated chance = 0.00"));
}

TEST(AiPurchases, ResearchIsChosenByTheProgressBands) {
    const struct {
        int progress, investments, level, desired, needed;
        bool chosen;
    } cases[] = {
        {24, 2, 1, 3, 100, true},  {24, 3, 1, 3, 100, false}, {25, 1, 1, 3, 100, true}, {25, 2, 1, 3, 100, false},
        {49, 1, 1, 3, 100, true},  {50, 0, 1, 3, 100, true},  {50, 1, 1, 3, 100, false}, {74, 0, 1, 3, 100, true},
        {75, 0, 1, 3, 100, false}, {0, 0, 3, 3, 100, false},  // at the desired level
        {0, 0, 5, 9, 100, false},                              // at the highest level
        {0, 0, 1, 3, 0, false},                                // needs no points
    };
    for (const auto& e : cases) {
        sEconomyGame g;
        cCountry& c = g.Country();
        c.researchProgress[kTechArtillery] = e.progress;
        c.researchInvestment[kTechArtillery] = e.investments;
        c.techLevel[kTechArtillery] = e.level;
        c.aiData.desiredTechLevels[kTechArtillery] = e.desired;
        c.constants.SetInt(848, e.needed);
        EXPECT_EQ(g.ai.ChooseResearch(), e.chosen ? kTechArtillery : -1) << e.progress << " " << e.investments;
    }
    // The land doctrine is never researched here.
    sEconomyGame g;
    g.Country().aiData.desiredTechLevels[kTechLandDoctrine] = 5;
    EXPECT_EQ(g.ai.ChooseResearch(), -1);
}

TEST(AiPurchases, TheRulesDecideInTheirOrder) {
    sEconomyGame g;
    cCountry& c = g.Country();
    c.aiData.desiredTechLevels[kTechAircraft] = 2;
    c.aiData.desiredStrategicMovementPoints = 1;
    c.aiData.newUnitPurchasePreferences[0] = 1;
    sPurchaseChoice choice;
    g.ai.ChoosePurchase(choice);
    EXPECT_EQ(g.Queue(), std::vector<int>{4});
    EXPECT_EQ(choice.researchIndex, kTechAircraft);
    EXPECT_DOUBLE_EQ(choice.researchCost, 1.0);  // the whole price, not the dialog's discount
    g.ai.ChoosePurchase(choice);                  // the queue is not empty: nothing decided
    EXPECT_EQ(g.Queue().size(), 1u);

    g.Queue().clear();
    c.aiData.desiredTechLevels[kTechAircraft] = 1;
    g.ai.ChoosePurchase(choice);
    EXPECT_EQ(g.Queue(), std::vector<int>{10});

    g.Queue().clear();
    c.strategicMovementMax = 1;
    g.ai.ChoosePurchase(choice);
    EXPECT_EQ(g.Queue(), std::vector<int>{5});
    EXPECT_EQ(c.aiData.newUnitPurchaseData[0].count, 0);
    EXPECT_FLOAT_EQ(c.aiData.newUnitPurchaseData[0].ratio, 15.0f);
}

TEST(AiPurchases, TheQueueCarriesWhatCannotBePaidAndBuysWhatCan) {
    sEconomyGame g;
    cCountry& c = g.Country();
    c.productionPoints = 10.0;
    c.aiData.newUnitPurchaseData[0] = {0, 15.0f};
    g.Queue() = {5, 10};
    sPurchaseChoice choice;
    // The unit waits; the movement point behind it is bought (2 PP).
    EXPECT_TRUE(g.ai.ExecutePurchase(choice));
    EXPECT_EQ(g.Queue(), std::vector<int>{5});
    EXPECT_EQ(c.strategicMovementMax, 1);
    EXPECT_DOUBLE_EQ(c.productionPoints, 8.0);
    EXPECT_FALSE(g.ai.ExecutePurchase(choice));
    EXPECT_EQ(g.Queue(), std::vector<int>{5});

    // Invasion points are bought while they can be, the price rising, then the entry goes.
    g.Queue() = {0};
    EXPECT_TRUE(g.ai.ExecutePurchase(choice));  // 3
    EXPECT_TRUE(g.ai.ExecutePurchase(choice));  // 3.5
    EXPECT_EQ(c.amphibiousInvasionMax, 2);
    EXPECT_DOUBLE_EQ(c.productionPoints, 1.5);
    EXPECT_TRUE(g.ai.ExecutePurchase(choice));  // 4 is too much: dropped
    EXPECT_TRUE(g.Queue().empty());
    EXPECT_FALSE(g.ai.ExecutePurchase(choice));

    // A free point buys once and goes, or the buying would never end.
    c.constants.SetFloat(844, 0.0f);
    c.constants.SetFloat(847, 0.0f);
    g.Queue() = {0};
    EXPECT_TRUE(g.ai.ExecutePurchase(choice));
    EXPECT_TRUE(g.Queue().empty());
    EXPECT_EQ(c.amphibiousInvasionMax, 3);
}

TEST(AiPurchases, EntriesThatBuyNothingAreDroppedWithAWarning) {
    sEconomyGame g;
    cCountry& c = g.Country();
    c.productionPoints = 100.0;
    // Level-ups and research of an earlier turn, values that are no purchase, a unit with the default data.
    g.Queue() = {4, 2, 3, 8, 99, -1, 6, 10};
    CapturedLog log;
    g.ai.CleanPurchaseQueue();
    EXPECT_EQ(g.Queue(), std::vector<int>{10});
    int warnings = 0;
    for (const std::wstring& line : log.Lines()) warnings += line.starts_with(L"WARNING:") ? 1 : 0;
    EXPECT_EQ(warnings, 4);
    // An entry 4 with no technology chosen is not paid.
    g.Queue() = {4};
    sPurchaseChoice choice;
    EXPECT_FALSE(g.ai.ExecutePurchase(choice));
    EXPECT_EQ(c.researchInvestment, (std::array<int, kTechnologyCount>{}));
}

TEST(AiPurchases, ATurnBuysUntilThePointsRunOut) {
    sEconomyGame g;
    cCountry& c = g.Country();
    c.productionPoints = 100.0;
    c.aiData.newUnitPurchasePreferences[0] = 3;
    c.SetUnitTypeName(0, L"Infantry");
    g.ai.PurchaseUnits();
    EXPECT_EQ(g.ai.turnCounts.purchases, 6);  // 6 x 15 PP
    EXPECT_DOUBLE_EQ(c.productionPoints, 10.0);
    EXPECT_EQ(g.Queue(), std::vector<int>{5});  // the seventh waits for the next turn
    ASSERT_EQ(g->units.landAirPool.size(), 6u);
    for (const cJednostka* unit : g->units.landAirPool) {
        EXPECT_EQ(unit->owner, 1);
        EXPECT_EQ(unit->availableIn, 0);  // the computer's own purchases need no delivery
    }
}

TEST(AiUpkeep, FreeLandCommandersGoToTheStrongestUnitsWithout) {
    sEconomyGame g;
    cJednostkaLadowa* a = g.AddLand(1, 0, 0, 1);
    cJednostkaLadowa* b = g.AddLand(1, 1, 0, 2);
    cJednostkaLadowa* c = g.AddLand(1, 2, 0, 3);
    auto commander = [&](int id, int country, int type, int skill) {
        auto* record = new sCommander;
        record->id = id;
        record->name = L"C" + std::to_wstring(id);
        record->country = country;
        record->type = type;
        record->skill = skill;
        g->units.commanders.push_back(record);
        return record;
    };
    sCommander* led = commander(1, 1, kCategoryLand, 9);
    b->commander = led;
    led->unit = b;
    led->state = kCommanderAssigned;
    sCommander* weak = commander(2, 1, kCategoryLand, 2);
    sCommander* strong = commander(3, 1, kCategoryLand, 5);
    sCommander* airman = commander(4, 1, kCategoryAir, 8);
    sCommander* foreign = commander(5, 2, kCategoryLand, 7);
    g.ai.ownLandUnits = {a, b, c};  // strongest first
    CapturedLog log;
    g.ai.AssignCommands();
    EXPECT_EQ(a->commander, strong);
    EXPECT_EQ(b->commander, led);  // never taken away
    EXPECT_EQ(c->commander, weak);
    EXPECT_EQ(strong->state, kCommanderAssigned);
    EXPECT_EQ(airman->state, kCommanderFree);
    EXPECT_EQ(foreign->state, kCommanderFree);
    EXPECT_EQ(g.ai.turnCounts.commanders, 2);
    EXPECT_TRUE(log.Contains(L"C3 has been assigned to command Land 1"));
}

TEST(AiUpkeep, ReplacementsFollowTheThresholds) {
    const struct {
        bool air;
        int strength;  // land per cent, air points
        float threshold;
        int after;
    } cases[] = {
        {false, 50, 0.5f, 50},  // strictly below half
        {false, 49, 0.5f, 69},  // the supply cap: 20 points
        {false, 90, 0.98f, 100},
        {false, 98, 0.98f, 98},
        {true, 5, 0.5f, 9},     // exactly half is reinforced; a fighter's cap 8 is halved
        {true, 6, 0.5f, 6},
        {true, 8, 0.98f, 10},   // up to the type's full strength
    };
    for (const auto& e : cases) {
        sEconomyGame g;
        cCountry& c = g.Country();
        c.productionPoints = 1000.0;
        c.constants.SetFloat(815, 1.0f);
        c.constants.SetFloat(829, 1.0f);
        c.constants.SetInt(586 + 30, 20);
        c.constants.SetInt(637 + 30, 8);
        cJednostka* unit = nullptr;
        if (e.air) {
            cJednostkaLotnicza* plane = g.AddAir(1, 1, 1, 1);
            plane->SetStrength(e.strength);
            g.ai.ownAirUnits = {plane};
            unit = plane;
        } else {
            cJednostkaLadowa* land = g.AddLand(1, 1, 1, 1);
            land->SetStrengthPercent(e.strength);
            land->turnsWithoutSupply = 0;
            g.ai.ownLandUnits = {land};
            unit = land;
        }
        unit->SetSupply(30);
        unit->SetStartingActionPoints(4);
        unit->SetActionPoints(4);
        g.ai.BuyReplacements(e.air, e.threshold);
        EXPECT_EQ(unit->GetStrengthPercent(), e.after) << e.air << " " << e.strength;
        if (e.after != e.strength) {
            EXPECT_EQ(unit->GetActionPoints(), 0);
            EXPECT_LT(c.productionPoints, 1000.0);
        }
    }
    // Without production points nothing is bought.
    sEconomyGame g;
    g.Country().constants.SetFloat(815, 1.0f);
    g.Country().constants.SetInt(586 + 30, 20);
    cJednostkaLadowa* land = g.AddLand(1, 1, 1, 1);
    land->SetStrengthPercent(30);
    land->turnsWithoutSupply = 0;
    land->SetSupply(30);
    g.ai.ownLandUnits = {land};
    g.ai.BuyReplacements(false, 0.98f);
    EXPECT_EQ(land->GetStrengthPercent(), 30);
}

TEST(AiUpkeep, DamagedShipsMendByChanceOnePointATurn) {
    sEconomyGame g;
    g.Country().constants.SetFloat(1225, 0.25f);
    cJednostkaMorska* full = g.AddShip(1, kCruiser, 1, 1);
    cJednostkaMorska* hurt = g.AddShip(1, kCruiser, 2, 1);
    cJednostkaMorska* worst = g.AddShip(1, kCruiser, 3, 1);
    cJednostkaMorska* foreign = g.AddShip(2, kCruiser, 4, 2);
    full->hitPoints = full->maxHitPoints = 3;
    hurt->maxHitPoints = worst->maxHitPoints = foreign->maxHitPoints = 3;
    hurt->hitPoints = 2;
    worst->hitPoints = 1;
    foreign->hitPoints = 1;
    g.draws = {8000, 9000};  // 0.244 mends, 0.275 does not; the lowest first
    g.ai.RepairShips();
    EXPECT_EQ(worst->hitPoints, 2);
    EXPECT_EQ(hurt->hitPoints, 2);
    EXPECT_EQ(full->hitPoints, 3);
    EXPECT_EQ(foreign->hitPoints, 1);
    EXPECT_EQ(g.drawn, 2u);  // a ship at full strength draws nothing
    EXPECT_EQ(g.ai.turnCounts.repairs, 1);
}

}  // namespace
