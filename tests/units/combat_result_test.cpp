// The record of one combat: cleared, flagged, copied and told to each reader as he saw its units.
#include <gtest/gtest.h>

#include "kit/format.h"
#include "framework/string_texts.h"
#include "unit_world_fixture.h"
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
    used.Names({L"Hood", L"Battleship", L"Arland", L"Home Fleet", {1}});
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

// The box and the sea strike's reports read the texts through the units the result names: a unit the reader
// did not see loses its name in every form the texts give it, a unit he saw keeps it, and a hidden unit that
// shares its name with a seen one is hidden only where its kind or country goes with the name.
TEST(CombatResult, EachReaderReadsTheUnitsAsHeSawThem) {
    LoadShippedStrings();
    sCombatResult result;
    result.Names({L"Hood", L"Battleship", L"Arland", L"Home Fleet", {1}});
    result.Names({L"Tirpitz", L"Battleship", L"Borvia", L"Hochseeflotte", {2}});
    result.Names({L"Tirpitz", L"Battleship", L"Borvia", L"Hochseeflotte", {2}});  // the same unit again
    // Another of that name, seen by Arland: the text cannot tell them apart, so Arland reads neither's name.
    result.Names({L"Tirpitz", L"Battleship", L"Borvia", L"Hochseeflotte", {1, 2}});
    result.Names({L"Air 8", L"Fighter Wing", L"Borvia", L"", {2}});
    result.Names({L"Air 8", L"Bomber Wing", L"Arland", L"", {1}});
    ASSERT_EQ(result.named.size(), 5u);
    result.defenderDetails = L" - Battleship Tirpitz\n   (Hochseeflotte, Borvia)\n - Battleship Hood\n   (Home Fleet, Arland)\n"
                             L"Intercepted by Air 8 (Borvia).\nAir 8 flew on.";
    const std::wstring unseenShip = FormatKey("report_unit_unseen", L"Battleship", L"Borvia");
    const struct {
        int reader;
        std::wstring text;
    } cases[] = {
        {1, L" - " + unseenShip + L"\n - Battleship Hood\n   (Home Fleet, Arland)\nIntercepted by " +
                FormatKey("report_unit_unseen", L"Fighter Wing", L"Borvia") + L".\nAir 8 flew on."},
        {2, L" - Battleship Tirpitz\n   (Hochseeflotte, Borvia)\n - " + FormatKey("report_unit_unseen", L"Battleship", L"Arland") +
                L"\nIntercepted by Air 8 (Borvia).\nAir 8 flew on."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reader);
        const sCombatResult seen = result.AsSeenBy(c.reader);
        EXPECT_EQ(seen.defenderDetails, c.text);
        EXPECT_EQ(result.StoryFor(c.reader, result.defenderDetails), c.text);
    }
}

// A hidden unit's name is looked for only where it names that unit: not inside the name of another unit, a
// country or a place (its clashes), whatever letters the names hold.
TEST(CombatResult, AHiddenNameIsNotLookedForInsideOtherNames) {
    LoadShippedStrings();
    const std::wstring unseen = FormatKey("report_unit_unseen", L"Battleship", L"Borvia");
    const struct {
        const char* what;
        std::vector<sUnitAsSeen> named;
        std::wstring text, read;
    } cases[] = {
        {"a longer seen name",
         {{L"Tirpitz", L"Battleship", L"Borvia", L"", {2}}, {L"Graf Tirpitz", L"Battleship", L"Borvia", L"", {1, 2}}},
         L"Graf Tirpitz (Borvia) was hit; Tirpitz (Borvia) was not.",
         L"Graf Tirpitz (Borvia) was hit; " + unseen + L" was not."},
        {"named like its country",
         {{L"Borvia", L"Battleship", L"Borvia", L"", {2}, {L"Borvia"}}},
         L"Borvia (Borvia) sank. Borvia lost 1 ship.", unseen + L" sank. Borvia lost 1 ship."},
        {"named like the zone aimed at",
         {{L"North Sea", L"Battleship", L"Borvia", L"", {2}, {L"North Sea", L"Southern North Sea"}}},
         L"Sea zone North Sea: Battleship North Sea hit. Southern North Sea calm.",
         L"Sea zone North Sea: " + FormatKey("report_unseen_kind", L"Battleship") + L" hit. Southern North Sea calm."},
        {"a name of digits, as the markers' numbers would be",
         {{L"0", L"Bomber", L"Borvia", L"", {2}}, {L"Wing 0", L"Bomber", L"Borvia", L"", {1, 2}}},
         L"Wing 0 (Borvia) met 0 (Borvia); 0 fled.",
         L"Wing 0 (Borvia) met " + FormatKey("report_unit_unseen", L"Bomber", L"Borvia") + L"; " +
             FormatKey("report_unit_unseen", L"Bomber", L"Borvia") + L" fled."},
        {"its own fleet holds its name",
         {{L"Tirpitz", L"Battleship", L"Borvia", L"Tirpitz Group", {2}}},
         L"Tirpitz (Battleship, Tirpitz Group, Borvia) hit.", unseen + L" hit."},
        {"named like another's type, which an earlier mention now reads",
         {{L"Hood", L"Battleship", L"Borvia", L"", {2}}, {L"Battleship", L"Cruiser", L"Kestria", L"", {2}}},
         L"Hood (Borvia) met Battleship (Kestria).",
         unseen + L" met " + FormatKey("report_unit_unseen", L"Cruiser", L"Kestria") + L"."},
        {"letters past ASCII",
         {{L"A\u00e9", L"Battleship", L"Borvia", L"", {2}}, {L"\u00c9A\u00e9", L"Battleship", L"Borvia", L"", {1, 2}}},
         L"\u00c9A\u00e9 (Borvia) and A\u00e9 (Borvia).", L"\u00c9A\u00e9 (Borvia) and " + unseen + L"."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sCombatResult result;
        for (const sUnitAsSeen& unit : c.named) result.Names(unit);
        EXPECT_EQ(result.StoryFor(1, c.text), c.read);
        EXPECT_EQ(result.StoryFor(2, c.text), c.text) << "Borvia saw its own";
    }
}
