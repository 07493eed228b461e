// The land units' corps upgrade and level-up: each hint's refusals in order, the prices and new strengths
// against hand-worked values from the shipped constants, and the checks the computer and brv share.
#include <gtest/gtest.h>

#include "kit/fatal.h"
#include "kit/format.h"
#include "unit_world_fixture.h"
#include "units/land_actions.h"

namespace {

// Shipped constants: strength factors at level 1 infantry 10, corps 20, mechanized 12, armour 14, airborne 8;
// at level 2 infantry 11, armour 15.4; prices per strength 1, 1, 1.5, 1.5, 2, 2, 1.5; 20 % more per level.
class LandActionsTest : public ::testing::Test {
protected:
    // Runs before each test. The string base has to be loaded first, because the tests compare
    // hints with texts looked up by key. The 100 points and the two technology levels of 3 are
    // only a start: the table tests overwrite what their rows depend on.
    void SetUp() override {
        LoadShippedStrings();
        cCountry& country = world.Country(1);
        country.productionPoints = 100.0;
        country.techLevel[kTechArtillery] = 3;
        country.techLevel[kTechTanks] = 3;
    }
    // Adds a unit to country 1 with 4 of 4 action points, so it counts as not having moved. A test
    // for a moved unit must lower the points afterwards. The default hex (2, 2) lies on the
    // country's own ground.
    cJednostkaLadowa* Unit(int type, int percent = 100, int column = 2, int row = 2) {
        cJednostkaLadowa* unit = world.AddLand(1, column, row, type);
        unit->SetStrengthPercent(percent);
        unit->SetStartingActionPoints(4);
        unit->SetActionPoints(4);
        return unit;
    }
    static std::wstring Text(const char* key) { return gStringBase.LookupText(key); }
    cTestWorld world;
};

}  // namespace

// Several rows break more than one rule at once, and the text expected shows which check comes
// first. The corps row is also on foreign ground, out of action points and without production
// points, yet only its type is named. An empty text means the upgrade is allowed.
TEST_F(LandActionsTest, TheUpgradeHintRefusesInItsOrder) {
    struct Case {
        const char* what;
        int type;
        int column;  // columns 5-7 are country 2's ground
        // A unit is ready when its points equal its starting points, but 0 of 0 passes only with a
        // freeze time: the two "no points" rows differ in nothing else.
        int points, starting, freeze;
        double pp;
        std::wstring expected;
    } cases[] = {
        {"a corps, on foreign ground too", kInfantryCorps, 6, 0, 4, 0, 0.0, Text("unitpanel_upgrade_hint_already_corp")},
        {"airborne", kAirborne, 6, 4, 4, 0, 100.0, Text("unitpanel_upgrade_hint_airborne_division")},
        {"on foreign ground", kInfantry, 6, 4, 4, 0, 100.0, Text("unitpanel_upgrade_hint_not_in_owned_hex")},
        {"moved", kInfantry, 2, 3, 4, 0, 100.0, Text("unitpanel_upgrade_hint_not_full_ap_or_frozen")},
        {"no points, not frozen", kInfantry, 2, 0, 0, 0, 100.0, Text("unitpanel_upgrade_hint_not_full_ap_or_frozen")},
        {"no points, frozen", kInfantry, 2, 0, 0, 1, 100.0, L""},
        {"too poor", kInfantry, 2, 4, 4, 0, 9.5, Format(Text("unitpanel_upgrade_hint_not_enough_pp"), 10.0, 0.5)},
        {"exactly rich enough", kInfantry, 2, 4, 4, 0, 10.0, L""},
    };
    for (const Case& c : cases) {
        // The units of earlier rows stay on the map, so each needs its own hex. The row comes from
        // the case's index: cases 6 and 7 wrap round to rows 2 and 3, which cases 0 and 1 used in
        // column 6, not in column 2. The loop variable must stay a reference, or the pointer
        // difference gives no index.
        cJednostkaLadowa* unit = Unit(c.type, 100, c.column, 2 + static_cast<int>(&c - cases) % 6);
        unit->SetStartingActionPoints(c.starting);
        unit->SetActionPoints(c.points);
        unit->freezeTime = c.freeze;
        world.Country(1).productionPoints = c.pp;
        EXPECT_EQ(UpgradeRefusal(*unit, 1), c.expected) << c.what;
    }
    // The harbour belongs to country 1. Asked for by country 2, the same unit gets the ownership
    // refusal instead of the harbour one, so ownership is checked first.
    cJednostkaLadowa* harbour = world.AddLand<cMulberry>(1, 0, 0, kArtificialHarbour);
    harbour->SetName(L"Harbour");
    EXPECT_EQ(UpgradeRefusal(*harbour, 1), Text("unitpanel_upgrade_hint_mulberry"));
    EXPECT_EQ(UpgradeRefusal(*harbour, 2), L"Harbour belongs to another country");
}

// A unit of level L needs technology L + 1, the number the refusal names: infantry at level 2 with
// artillery 2 is told 3. The rows give the two technologies different levels, so reading the wrong
// one would change the answer.
TEST_F(LandActionsTest, TheLevelUpHintRefusesInItsOrder) {
    struct Case {
        const char* what;
        int type, level, artillery, tanks, points;
        double pp;
        std::wstring expected;
    } cases[] = {
        {"level 5", kInfantry, 5, 5, 5, 4, 100.0, Text("unitpanel_levelup_hint_max_level")},
        {"infantry at its artillery level", kInfantry, 2, 2, 5, 4, 100.0,
         Format(Text("unitpanel_levelup_hint_no_technology"), 3, Text("research_artillery"))},
        {"armour asks the tanks level", kArmoured, 2, 5, 2, 4, 100.0,
         Format(Text("unitpanel_levelup_hint_no_technology"), 3, Text("research_tanks"))},
        {"an armoured corps too", kArmouredCorps, 1, 1, 2, 4, 100.0, L""},
        {"mechanized asks artillery", kMechanized, 1, 1, 5, 4, 100.0,
         Format(Text("unitpanel_levelup_hint_no_technology"), 2, Text("research_artillery"))},
        {"moved", kInfantry, 1, 3, 3, 2, 100.0, Text("unitpanel_levelup_hint_not_full_ap_or_frozen")},
        {"too poor", kInfantry, 1, 3, 3, 4, 3.0, Format(Text("unitpanel_levelup_hint_not_enough_pp"), 3.2f, 3.2f - 3.0)},
        {"allowed", kInfantry, 1, 3, 3, 4, 3.25, L""},
    };
    for (const Case& c : cases) {
        cJednostkaLadowa* unit = Unit(c.type, 100, 2, 1 + static_cast<int>(&c - cases) % 7);
        unit->level = c.level;
        // The starting points stay at 4 from the helper, so the row with 2 points is a unit that
        // has moved.
        unit->SetActionPoints(c.points);
        world.Country(1).techLevel[kTechArtillery] = c.artillery;
        world.Country(1).techLevel[kTechTanks] = c.tanks;
        world.Country(1).productionPoints = c.pp;
        EXPECT_EQ(LandLevelUpRefusal(*unit, 1), c.expected) << c.what;
    }
    cJednostkaLadowa* harbour = world.AddLand<cMulberry>(1, 0, 0, kArtificialHarbour);
    EXPECT_EQ(LandLevelUpRefusal(*harbour, 1), Text("unitpanel_levelup_hint_mulberry"));
}

TEST_F(LandActionsTest, UpgradePricesAndStrengthsAsWorkedByHand) {
    struct Case {
        int type, level, percent;
        // The first two rows both cost 10 despite 90 % and 50 % strength: infantry and its corps
        // have the same price per strength, which makes the first term zero.
        float cost;  // current strength x price step + next price x factor step, then 20 % per level above 1
        // Here a is the full strength as a corps and b as a division. The last row has a = 24 and
        // b = 12: 50 + 16.5 = 66.5, cut to 66.
        int after;   // (a - b) x 100 / a + b x percent / a, truncated
    } cases[] = {
        {kInfantry, 1, 90, 10.0f, 95},   // 9 x 0 + 1 x 10; 50 + 45
        {kInfantry, 1, 50, 10.0f, 75},   // twice the factor: 50 + 25
        {kMechanized, 1, 100, 18.0f, 100},  // 12 x 0 + 1.5 x 12
        {kArmoured, 2, 60, 36.96f, 80},  // (9.24 x 0 + 2 x 15.4) x 1.2; 50 + 30
        {kInfantry, 3, 33, 16.8f, 66},   // 12 + 12 x 0.4; 50 + 16.5 -> 66
    };
    for (const Case& c : cases) {
        cJednostkaLadowa* unit = Unit(c.type, c.percent);
        unit->level = c.level;
        world.Country(1).productionPoints = 100.0;
        // The price must be asked before the upgrade, which changes the type and strength it is
        // worked from; a corps has no such price and ends the program.
        EXPECT_NEAR(unit->CorpsUpgradeCost(), c.cost, 1e-4) << c.type << " " << c.level;
        // Plants a reachable hex and a highlight on the map, so that the checks below can tell
        // that the upgrade cleared both.
        unit->reachableHexes.push_back({unit, 3, 3, 0, 1});
        world.map.GetHex(3, 3).SetHighlight(world.map, 4, -1);
        unit->UpgradeToCorps();
        // Relies on each corps type being numbered one above its division.
        EXPECT_EQ(unit->GetType(), c.type + 1);
        EXPECT_EQ(unit->GetStrengthPercent(), c.after) << c.type << " " << c.level;
        EXPECT_NEAR(world.Country(1).productionPoints, 100.0 - c.cost, 1e-4);
        EXPECT_EQ(unit->GetActionPoints(), 0);
        EXPECT_TRUE(unit->reachableHexes.empty());
        // The lowest bit is masked out and may stay set; the others must be clear.
        EXPECT_EQ(world.map.GetHex(3, 3).highlightBits & ~1, 0);
        // Frees the hex for the next row's unit, which is placed on the same one.
        world.map.GetHex(unit->column, unit->row).unit = nullptr;
    }
}

TEST_F(LandActionsTest, LevelUpPricesAndStrengthsAsWorkedByHand) {
    struct Case {
        int type, level, percent;
        // The price rests on full strength, not the current one: infantry at 90 % and at 100 %
        // both pay 3.2.
        float cost;  // F(L + 1) x P x (1 + 0.2 L) - F(L) x P x (1 + 0.2 (L - 1))
        // Here a is the full strength at the next level and b at the present one. Unlike the corps
        // upgrade, a fraction is not cut off: 17.5 becomes 18.
        int after;   // (a - b) x 100 / a + b x percent / a, rounded up
    } cases[] = {
        {kInfantry, 1, 90, 3.2f, 91},      // 13.2 - 10; 9.09 + 81.82 = 90.9
        {kInfantry, 1, 100, 3.2f, 100},    // 9.09 + 90.91: never above full strength
        {kArmoured, 1, 50, 8.96f, 55},     // 15.4 x 2 x 1.2 - 28; 9.09 + 45.45
        {kInfantry, 2, 10, 3.6f, 18},      // 12 x 1.4 - 11 x 1.2 = 16.8 - 13.2; 8.33 + 9.17 = 17.5
    };
    for (const Case& c : cases) {
        cJednostkaLadowa* unit = Unit(c.type, c.percent);
        unit->level = c.level;
        world.Country(1).productionPoints = 100.0;
        EXPECT_NEAR(unit->LevelUpCost(), c.cost, 1e-4) << c.type << " " << c.level;
        unit->LevelUp();
        EXPECT_EQ(unit->level, c.level + 1);
        EXPECT_EQ(unit->GetStrengthPercent(), c.after) << c.type << " " << c.level;
        EXPECT_NEAR(world.Country(1).productionPoints, 100.0 - c.cost, 1e-4);
        EXPECT_EQ(unit->GetActionPoints(), 0);
        world.map.GetHex(unit->column, unit->row).unit = nullptr;
    }
}

TEST_F(LandActionsTest, AskingTheCorpsPriceOfAnotherTypeEndsWithCodeOne) {
    // Turns the fatal end into an exception carrying the code and the line, so it must live as
    // long as the loop does.
    FatalAsException fatal;
    for (int type : {kInfantryCorps, kAirborne}) {
        cJednostkaLadowa* unit = Unit(type);
        try {
            // The result is of no interest: the call has to throw, and reaching the next line
            // fails the test.
            unit->CorpsUpgradeCost();
            FAIL() << "priced type " << type;
        } catch (const FatalError& error) {
            EXPECT_EQ(error.code, 1);
            EXPECT_EQ(error.line, Format(L"Error: a unit of type %i cannot be upgraded to a corps.", type));
        }
        world.map.GetHex(unit->column, unit->row).unit = nullptr;
    }
}

// The hints read the points as every screen shows them (ShownPoints): 0.125 is a tie that a bare "%.2f" rounds
// to the even 0.12, where the purchases window and the bar round half away from zero.
TEST_F(LandActionsTest, TheHintsShowPointsAsEveryScreenDoes) {
    const struct {
        const char* what;
        bool upgrade;
        // The sign picks the hint: above the price it offers the action and names what would be
        // left, below it refuses and names what is missing, as a positive figure.
        double offset;  // the points less the price
        std::wstring expected;
    } cases[] = {
        {"upgrade, 0.125 left", true, 0.125,
         Format(Text("unitpanel_upgrade_hint"), GetUnitSubtypeNameKey(kInfantry), GetUnitSubtypeNameKey(kInfantry + 1),
                10.0, 0.13)},
        {"upgrade, 0.125 short", true, -0.125, Format(Text("unitpanel_upgrade_hint_not_enough_pp"), 10.0, 0.13)},
        {"level-up, 0.125 left", false, 0.125, Format(Text("unitpanel_levelup_icon_hint"), 3.2, 0.13)},
        {"level-up, 0.125 short", false, -0.125, Format(Text("unitpanel_levelup_hint_not_enough_pp"), 3.2, 0.13)},
    };
    for (const auto& c : cases) {
        cJednostkaLadowa* unit = Unit(kInfantry, 100, 2, 1 + static_cast<int>(&c - cases));
        // The price is a float: the sum keeps the difference exact.
        const double price = c.upgrade ? unit->CorpsUpgradeCost() : unit->LevelUpCost();
        world.Country(1).productionPoints = price + c.offset;
        std::wstring hint;
        if (c.upgrade) unit->UpgradeHint(&hint);
        else unit->LevelUpHint(&hint);
        EXPECT_EQ(hint, c.expected) << c.what;
        // Looks for the literal digits as well, so the check does not rest on the formatted
        // expectation alone.
        EXPECT_NE(hint.find(L"0.13 PP"), std::wstring::npos) << c.what;
    }
}
