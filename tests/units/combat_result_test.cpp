// The record of one combat: cleared, flagged and copied.
#include <gtest/gtest.h>

#include "units/combat_result.h"

TEST(CombatResult, FreshAndClearedRecordsAreEqual) {
    sCombatResult fresh;
    EXPECT_EQ(fresh.kind, kCombatLand);
    EXPECT_EQ(fresh.attackerCountry, -1);
    EXPECT_EQ(fresh.defenderCountry, -1);

    sCombatResult used;
    used.kind = kCombatCarrierStrikeOnSeaZone;
    used.attackerLosses = 3.5f;
    used.defenderLosses = 1.0f;
    used.attackerText = std::wstring(5000, L'a');
    used.defenderText = L"d";
    used.attackerDetails = L"ad";
    used.defenderDetails = L"dd";
    used.attackerCountry = 2;
    used.defenderCountry = 3;
    for (bool* flag : {&used.attackerKilled, &used.defenderKilled, &used.defenderSurrendered, &used.defenderRetreated,
                       &used.cityAffected, &used.portAffected, &used.navalUnitsAffected, &used.interceptionFought,
                       &used.interceptionSucceeded})
        *flag = true;
    used.Clear();
    EXPECT_EQ(used, fresh);
    EXPECT_GE(used.attackerText.capacity(), 5000u);  // the storage is kept for the next combat
}

TEST(CombatResult, ASurrenderIsNoInterceptionAndARetreatNoSuccess) {
    // Each outcome has its own flag: setting one leaves every other one clear.
    bool sCombatResult::*flags[] = {&sCombatResult::attackerKilled,      &sCombatResult::defenderKilled,
                                    &sCombatResult::defenderSurrendered, &sCombatResult::defenderRetreated,
                                    &sCombatResult::cityAffected,        &sCombatResult::portAffected,
                                    &sCombatResult::navalUnitsAffected,  &sCombatResult::interceptionFought,
                                    &sCombatResult::interceptionSucceeded};
    for (auto set : flags) {
        sCombatResult result;
        result.*set = true;
        for (auto other : flags) EXPECT_EQ(result.*other, other == set);
    }
}

TEST(CombatResult, ACopyIsIndependent) {
    sCombatResult source;
    source.kind = kCombatInterception;
    source.attackerText = L"Bombers";
    source.interceptionFought = true;
    sCombatResult copy = source;
    EXPECT_EQ(copy, source);
    copy.attackerText += L" lost";
    copy.interceptionSucceeded = true;
    EXPECT_EQ(source.attackerText, L"Bombers");
    EXPECT_FALSE(source.interceptionSucceeded);
    source = copy;
    copy.Clear();
    EXPECT_EQ(source.attackerText, L"Bombers lost");
}
