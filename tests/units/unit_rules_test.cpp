// A unit's numbers: effectiveness, action points, strengths, commander bonus, support pick, the hint.
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>

#include "kit/format.h"
#include "unit_world_fixture.h"

namespace {

// Checks the numbers worked out for a unit against values that can be followed by hand. A test
// builds a world, which installs itself as the unit world while it lives, changes some constants
// or fields, adds units and commanders, calls a rule and compares the result. RulesWorld supplies
// round constants, and the table tests build a new world for each row, so no row sees what another
// one set. Constants are reached by index, and tables by unit type use a base plus 7 per row plus
// the type.
constexpr int kSupplyIndex = 10;  // the supply the test units have; the tables are set at this index

// The constants of country 1 that the formulas read, at plain values.
void SetPlainConstants(cScenarioConstants& c) {
    // The factors are whole per cents: doctrine level 2 gives 2 * 5 = 10 %, and skill 4 gives r =
    // 4 * 5 / 100 = 0.2.
    c.SetInt(154, 5);     // doctrine bonus per level
    c.SetInt(837, 5);     // skill factor
    c.SetInt(1111, 3);    // experience factor
    c.SetInt(1102, 3);    // commander range
    c.SetInt(1103, 50);   // distance factor
    c.SetInt(1133, 6);    // turns-without-supply divisor
    // Plain values are set at this one supply only. A unit with any other supply reads the entries
    // of the shipped table, so the tests that depend on supply call SetSupply(kSupplyIndex) first.
    c.SetInt(382 + kSupplyIndex, 100);  // supply effectiveness table A
    c.SetInt(433 + kSupplyIndex, 0);    // supply action-point table B
}

// The base constructor has already created the countries when this body runs, so each country's
// own copy of the constants can be overwritten here. The block returned by GlobalConstants() keeps
// its shipped values.
struct RulesWorld : cTestWorld {
    RulesWorld() {
        for (int id = 1; id <= kCountries; ++id) SetPlainConstants(ConstantsOf(id));
    }
};

}  // namespace

// The rows fix how the parts combine. Doctrine and commander multiply: 100 * 1.10 * 1.20 = 132,
// not 130. Events and shore bombardment add or take points. Time without supply scales the result
// by 1 - turns / divisor, so 87 with 3 turns of 6 is 43.5, cut to 43. The result has a floor of 1,
// and a divisor of 0 ends at that floor instead of dividing by zero.
TEST(Effectiveness, TableOfTheFormula) {
    struct Case {
        const char* what;
        int doctrine = 0;
        int ownSkill = -1;       // own commander's skill, -1 none
        int supportSkill = -1;   // support commander's skill, -1 none; his unit stands one hex away
        int supplyEntry = 100;
        int events = 0;
        float shore = 0.0f;
        int turnsWithoutSupply = 0;
        int divisor = 6;
        int expected = 0;
    } cases[] = {
        {"plain", 0, -1, -1, 100, 0, 0.0f, 0, 6, 100},
        {"doctrine 2 at 5 % a level", 2, -1, -1, 100, 0, 0.0f, 0, 6, 110},
        {"own commander of skill 4", 0, 4, -1, 100, 0, 0.0f, 0, 6, 120},
        {"doctrine and commander multiply", 2, 4, -1, 100, 0, 0.0f, 0, 6, 132},
        // A support bonus of 10 (skill 400: r = 20, half of it at one hex) counts as 10 %.
        {"support commander", 0, -1, 400, 100, 0, 0.0f, 0, 6, 110},
        {"own commander wins over support", 0, 4, 400, 100, 0, 0.0f, 0, 6, 120},
        {"supply table", 0, -1, -1, 75, 0, 0.0f, 0, 6, 75},
        {"events add", 0, -1, -1, 100, 10, 0.0f, 0, 6, 110},
        {"events take", 0, -1, -1, 100, -20, 0.0f, 0, 6, 80},
        {"shore bombardment 0.2 costs 20 points", 0, -1, -1, 100, 0, 0.2f, 0, 6, 80},
        {"3 turns without supply, divisor 6: half, truncated", 0, -1, -1, 87, 0, 0.0f, 3, 6, 43},
        {"6 turns without supply, divisor 6", 0, -1, -1, 100, 0, 0.0f, 6, 6, 1},
        {"never below 1: no supply", 0, -1, -1, 0, 0, 0.0f, 0, 6, 1},
        {"never below 1: heavy shore bombardment", 0, -1, -1, 100, 0, 2.0f, 0, 6, 1},
        {"a scenario without divisor takes all", 0, -1, -1, 100, 0, 0.0f, 1, 0, 1},
        {"extreme events stay defined", 0, -1, -1, 100, INT_MAX, 0.0f, 0, 6, INT_MAX},
    };
    for (const Case& c : cases) {
        RulesWorld world;
        // These settings must come before RecomputeEffectiveness, since the value is stored in the
        // unit and the test reads the stored field.
        world.Country(1).techLevel[kTechLandDoctrine] = c.doctrine;
        world.ConstantsOf(1).SetInt(382 + kSupplyIndex, c.supplyEntry);
        world.ConstantsOf(1).SetInt(1133, c.divisor);
        cJednostkaLadowa* unit = world.AddLand(1, 2, 2);
        unit->SetSupply(kSupplyIndex);
        unit->eventsEffect = c.events;
        unit->shoreBombardmentEffect = c.shore;
        unit->turnsWithoutSupply = c.turnsWithoutSupply;
        // -1 stands for no commander, so a skill of 0 would still create one.
        if (c.ownSkill >= 0) world.AddCommander(1, kCategoryLand, c.ownSkill, 0, unit);
        if (c.supportSkill >= 0) {
            cJednostkaLadowa* led = world.AddLand(1, 2, 3);
            // The support commander is kept as an id, not as a pointer. His unit at (2, 3) is the
            // neighbour of (2, 2), so the distance is 1 and the bonus is 20 * 0.5 / 1 = 10.
            unit->supportCommander = world.AddCommander(1, kCategoryLand, c.supportSkill, 0, led)->id;
        }
        unit->RecomputeEffectiveness();
        EXPECT_EQ(unit->effectiveness, c.expected) << c.what;
    }
}

// The full points are cut by the loss in per cent and by the time without supply, then truncated:
// 5 at 50 % is 2.5 and gives 2, and so does 5 after 3 turns of 6. The three foot types, infantry,
// infantry corps and airborne, end at 1 at least, the others at 0. A loss of 150 % makes 7 points
// negative (-3.5), which the same floors catch, and a huge negative loss ends at INT_MAX instead
// of overflowing.
TEST(ActionPoints, TableOfTheRefill) {
    struct Case {
        const char* what;
        int type = kInfantry;
        int doctrine = 0;
        int full = 4;
        int supplyLoss = 0;  // per cent, table B
        int turnsWithoutSupply = 0;
        int expected = 0;
    } cases[] = {
        {"infantry, full supply", kInfantry, 0, 4, 0, 0, 4},
        {"doctrine 1 reads the next row", kArmoured, 1, 8, 0, 0, 8},
        {"half the points lost, integer division", kMechanized, 0, 5, 50, 0, 2},
        {"3 turns without supply, divisor 6", kArmouredCorps, 0, 5, 0, 3, 2},
        {"infantry keeps 1", kInfantry, 0, 4, 100, 0, 1},
        {"infantry corps keeps 1", kInfantryCorps, 0, 4, 100, 0, 1},
        {"airborne keeps 1", kAirborne, 0, 4, 100, 0, 1},
        {"armour gets 0", kArmoured, 0, 7, 100, 0, 0},
        {"mechanized gets 0", kMechanized, 0, 6, 100, 0, 0},
        {"negative becomes 0", kArmoured, 0, 7, 150, 0, 0},
        {"negative becomes 1 for infantry", kInfantry, 0, 7, 150, 0, 1},
        {"extreme points saturate", kMechanized, 0, INT_MAX, -INT_MAX, 0, INT_MAX},
    };
    for (const Case& c : cases) {
        RulesWorld world;
        world.Country(1).techLevel[kTechLandDoctrine] = c.doctrine;
        // The table starts at index 12 with seven entries to a doctrine row, one for each unit
        // type. Doctrine 1 therefore reads 12 + 7 + type.
        world.ConstantsOf(1).SetInt(12 + 7 * c.doctrine + c.type, c.full);
        world.ConstantsOf(1).SetInt(433 + kSupplyIndex, c.supplyLoss);
        cJednostkaLadowa* unit = world.AddLand(1, 2, 2, c.type);
        unit->SetSupply(kSupplyIndex);
        unit->turnsWithoutSupply = c.turnsWithoutSupply;
        // Set beforehand so that the check below proves the refill clears the flag, and not that
        // it was clear from the start.
        unit->moved = true;
        unit->RefillActionPoints();
        EXPECT_EQ(unit->GetActionPoints(), c.expected) << c.what;
        EXPECT_EQ(unit->GetStartingActionPoints(), c.expected) << c.what;
        EXPECT_FALSE(unit->moved) << c.what;
    }
}

// Rows 2-7 give the points of doctrine levels 0-5: a level past them (a scenario whose highest doctrine is above
// 5) reads the last row, never the air points and strength factors that follow it.
TEST(ActionPoints, ADoctrinePastTheTableReadsItsLastRow) {
    // 5 is the last valid level, 6 the first one past the table, and 9 one well beyond it. All
    // three have to read index 12 + 35 + type.
    for (const int doctrine : {5, 6, 9}) {
        RulesWorld world;
        world.Country(1).techLevel[kTechLandDoctrine] = doctrine;
        world.ConstantsOf(1).SetInt(12 + 7 * 5 + kArmoured, 9);
        // Doctrine 6 would land on this entry if the row were not limited, and the huge value
        // would then show up in the result.
        world.ConstantsOf(1).SetInt(12 + 7 * 6 + kArmoured, 821035008);  // row 8 and on: no action points
        cJednostkaLadowa* unit = world.AddLand(1, 2, 2, kArmoured);
        unit->SetSupply(kSupplyIndex);
        unit->turnsWithoutSupply = 0;
        unit->RefillActionPoints();
        EXPECT_EQ(unit->GetActionPoints(), 9) << doctrine;
    }
}

// A refill of a frozen unit sets its action points to 0 but leaves the starting points and the
// moved flag as they were. UnfreezeAndRefill ends the freeze first, because a refill with
// freezeTime still set would give 0 again.
TEST(ActionPoints, FrozenUnitKeepsItsStartingPointsAndMovedFlag) {
    RulesWorld world;
    world.ConstantsOf(1).SetInt(12, 4);
    cJednostkaLadowa* unit = world.AddLand(1, 2, 2);
    unit->SetSupply(kSupplyIndex);
    unit->turnsWithoutSupply = 0;
    unit->RefillActionPoints();
    // Without a proven 4 here, the later check that the starting points were kept would say
    // nothing.
    ASSERT_EQ(unit->GetStartingActionPoints(), 4);
    unit->moved = true;
    unit->freezeTime = 2;
    unit->RefillActionPoints();
    EXPECT_EQ(unit->GetActionPoints(), 0);
    EXPECT_EQ(unit->GetStartingActionPoints(), 4);
    EXPECT_TRUE(unit->moved);
    unit->UnfreezeAndRefill();
    EXPECT_EQ(unit->freezeTime, 0);
    EXPECT_EQ(unit->GetActionPoints(), 4);
    EXPECT_FALSE(unit->moved);
}

// No floor applies when points are added: 3 - 5 stays at -2. The floors of 0 and 1 belong to the
// refill.
TEST(ActionPoints, AddingIsUnbounded) {
    RulesWorld world;
    cJednostkaLadowa* unit = world.AddLand(1, 2, 2);
    unit->SetActionPoints(3);
    unit->AddActionPoints(-5);
    EXPECT_EQ(unit->GetActionPoints(), -2);
}

TEST(Strength, CurrentMaximumAndEffective) {
    RulesWorld world;
    // Strengths are reals in rows of seven from index 50, with the level as the row: level 2 reads
    // 50 + 14 + type.
    world.ConstantsOf(1).SetFloat(50 + 7 * 2 + kMechanized, 20.0f);
    cJednostkaLadowa* unit = world.AddLand(1, 2, 2, kMechanized);
    unit->level = 2;
    // A land unit stores its strength as a per cent of the table value. 50 % of 20 is 10, and an
    // effectiveness of 80 makes that 8.
    unit->SetStrengthPercent(50);
    unit->effectiveness = 80;
    EXPECT_FLOAT_EQ(unit->MaxStrength(), 20.0f);
    EXPECT_FLOAT_EQ(unit->CurrentStrength(), 10.0f);
    EXPECT_FLOAT_EQ(unit->EffectiveStrength(), 8.0f);
    EXPECT_EQ(unit->GetStrengthPercent(), 50);
    unit->AddStrengthPercent(-20);
    EXPECT_EQ(unit->GetStrengthPercent(), 30);
    // The shipped table: a level-1 infantry division is worth 10 at full strength.
    world.ConstantsOf(1) = DemoConstants();
    unit->SetType(kInfantry);
    unit->level = 1;
    unit->SetStrengthPercent(100);
    EXPECT_FLOAT_EQ(unit->CurrentStrength(), 10.0f);
    // A level from a file far outside the table reads nothing rather than memory beyond the block.
    unit->level = INT_MAX;
    // The index 50 + 7 * INT_MAX does not fit in an int, so the level has to be limited before an
    // int index is formed from it.
    EXPECT_FLOAT_EQ(unit->MaxStrength(), 0.0f);

    cJednostkaLotnicza* air = world.AddAir(1, 3, 3);
    // For an air unit the strength is the number itself, with no table behind it, and the percent
    // getter returns the same 7.
    air->SetStrength(7);
    EXPECT_FLOAT_EQ(air->CurrentStrength(), 7.0f);
    EXPECT_FLOAT_EQ(air->EffectiveStrength(), 7.0f);
    EXPECT_EQ(air->GetStrengthPercent(), 7);
    air->effectiveness = 40;
    // Recomputing an air unit sets it back to 100, whatever value was there before.
    air->RecomputeEffectiveness();
    EXPECT_EQ(air->effectiveness, 100);
}

TEST(Commanders, BonusAtDistance) {
    // The commanders below are plain objects that belong to no list. The world still has to exist,
    // because the factors come from the constants of their country while it is installed.
    RulesWorld world;  // skill factor 5, experience factor 3, range 3, distance factor 50
    sCommander veteran;
    veteran.country = 1;
    veteran.skill = 4;
    // The two parts add up: 4 * 5 / 100 + 2 * 3 / 100 = 0.26.
    veteran.experience = 2;  // r = 0.2 + 0.06
    sCommander novice;
    novice.country = 1;
    // Distance 0 gives a factor, 1 + r = 1.26. Distances 1 to 3 give a bare bonus, r * 0.5 /
    // distance, so 0.13 at one hex and 0.065 at two. From 4 on the value is r itself, 0.26, so a
    // caller that wants the range to count has to test it separately. With r = 0 only the 1 at
    // distance 0 remains.
    struct Case {
        const sCommander* commander;
        int distance;
        float expected;
    } cases[] = {
        {&veteran, 0, 1.26f}, {&veteran, 1, 0.13f}, {&veteran, 2, 0.065f}, {&veteran, 3, 0.26f * 0.5f / 3.0f},
        {&veteran, 4, 0.26f}, {&veteran, 40, 0.26f},
        {&novice, 0, 1.0f},   {&novice, 1, 0.0f},   {&novice, 3, 0.0f},    {&novice, 4, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.commander->BonusAtDistance(c.distance), c.expected, 1e-6f)
            << "skill " << c.commander->skill << " at " << c.distance;
}

TEST(Commanders, SupportHelpers) {
    RulesWorld world;
    cJednostkaLadowa* leader = world.AddLand(1, 2, 2);
    sCommander* general = world.AddCommander(1, kCategoryLand, 4, 0, leader);  // r = 0.2
    cJednostkaLadowa* unit = world.AddLand(1, 4, 2);                           // two hexes away

    // With no support commander set, the distance reads 100 and the distance factor is 1.
    EXPECT_EQ(unit->FindCommanderById(), nullptr);
    EXPECT_FLOAT_EQ(unit->SupportCommanderBonus(), 0.0f);
    EXPECT_EQ(unit->DistanceToCommanderUnit(), 100);
    EXPECT_FLOAT_EQ(unit->CommanderDistanceFactor(), 1.0f);

    // The call takes a commander but stores only his id, and FindCommanderById looks him up again
    // each time.
    unit->SetCommanderId(general);
    EXPECT_EQ(unit->supportCommander, general->id);
    EXPECT_EQ(unit->FindCommanderById(), general);
    EXPECT_FLOAT_EQ(unit->SupportCommanderBonus(), 0.2f * 0.5f / 2.0f);
    EXPECT_EQ(unit->DistanceToCommanderUnit(), 2);
    // The factor is the constant divided by the distance: 50 / 2 = 25.
    EXPECT_FLOAT_EQ(unit->CommanderDistanceFactor(), 25.0f);

    // The leader's own view: his commander at distance 0.
    EXPECT_EQ(leader->DistanceToCommanderUnit(), 0);
    EXPECT_FLOAT_EQ(leader->CommanderDistanceFactor(), 1.0f);

    // A commander who leads nobody gives no bonus; a support commander who left the game counts as leading
    // nobody.
    general->unit = nullptr;
    EXPECT_FLOAT_EQ(unit->SupportCommanderBonus(), 0.0f);
    EXPECT_EQ(unit->DistanceToCommanderUnit(), 100);
    unit->supportCommander = 999;
    EXPECT_EQ(unit->DistanceToCommanderUnit(), 100);
    // An id that matches nobody is not the same as no id. The distance is 100 in both cases, but
    // here it goes through the division, 50 / 100 = 0.5, where a unit without an id gets 1.
    EXPECT_FLOAT_EQ(unit->CommanderDistanceFactor(), 0.5f);

    // Null clears the choice to -1, the value for no support commander.
    unit->SetCommanderId(nullptr);
    EXPECT_EQ(unit->supportCommander, -1);
}

// Both candidates score 0.2 * 0.5 / 2 = 0.05 at first, so the order of the land list decides. A
// later candidate replaces an earlier one only with a strictly better score.
TEST(SupportPick, ChoosesTheBestCommanderWithinRange) {
    RulesWorld world;
    cJednostkaLadowa* unit = world.AddLand(1, 4, 4);
    cJednostkaLadowa* first = world.AddLand(1, 4, 2);   // two hexes north
    cJednostkaLadowa* second = world.AddLand(1, 4, 6);  // two hexes south
    sCommander* a = world.AddCommander(1, kCategoryLand, 4, 0, first);
    sCommander* b = world.AddCommander(1, kCategoryLand, 4, 0, second);

    // Equal scores: the first in the land list.
    unit->PickSupportUnit();
    EXPECT_EQ(unit->supportCommander, a->id);
    // Entry 0 is the unit itself, and 1 and 2 are the two leaders in the order they were added.
    // Only the list changes; the units stay on their hexes.
    std::swap(world.units.landUnits[1], world.units.landUnits[2]);
    unit->PickSupportUnit();
    EXPECT_EQ(unit->supportCommander, b->id);

    // A better score later in the list wins.
    cJednostkaLadowa* near = world.AddLand(1, 4, 3);
    // One hex away the same skill scores 0.2 * 0.5 / 1 = 0.1 and beats 0.05, although this leader
    // is last in the list.
    sCommander* c = world.AddCommander(1, kCategoryLand, 4, 0, near);
    unit->PickSupportUnit();
    EXPECT_EQ(unit->supportCommander, c->id);
}

// Each commander here fails for one reason alone; with skill 9, the first three would win if their
// own test were left out.
TEST(SupportPick, WhoIsNotACandidate) {
    RulesWorld world;
    cJednostkaLadowa* unit = world.AddLand(1, 4, 4);
    world.AddCommander(2, kCategoryLand, 9, 0, world.AddLand(2, 4, 3));  // another owner
    world.AddCommander(1, kCategoryAir, 9, 0, world.AddLand(1, 3, 4));   // leads air units
    // The score cannot rule him out, since past the range the bonus formula gives r = 0.45. The
    // pick has to compare the distance with the range.
    world.AddCommander(1, kCategoryLand, 9, 0, world.AddLand(1, 4, 0));  // four hexes away, range 3
    world.AddCommander(1, kCategoryLand, 0, 0, world.AddLand(1, 5, 4));  // scores 0
    // An old id shows that a pick without candidates clears the field rather than leaving it.
    unit->supportCommander = 77;
    unit->PickSupportUnit();
    EXPECT_EQ(unit->supportCommander, -1);

    // An air unit takes the commander of a land unit who leads air units.
    cJednostkaLotnicza* air = world.AddAir(1, 2, 4);
    air->PickSupportUnit();
    // Stops the test here on a null result, which the next line would dereference.
    ASSERT_NE(air->FindCommanderById(), nullptr);
    EXPECT_EQ(air->FindCommanderById()->type, kCategoryAir);
}

// A unit with its own commander, or one that is not on the map, keeps the id it has. A ship gets
// -1.
TEST(SupportPick, OffMapCommandedAndShipsKeepOrClear) {
    RulesWorld world;
    // A fit candidate next to the commanded unit, so the 55 below is kept because of the unit's
    // own commander and not for want of a choice.
    world.AddCommander(1, kCategoryLand, 9, 0, world.AddLand(1, 4, 3));
    cJednostkaLadowa* commanded = world.AddLand(1, 4, 4);
    world.AddCommander(1, kCategoryLand, 1, 0, commanded);
    commanded->supportCommander = 55;
    commanded->PickSupportUnit();
    EXPECT_EQ(commanded->supportCommander, 55);

    cJednostkaLadowa* pooled = world.AddToPool<cJednostkaLadowa>(1, kInfantry);
    pooled->supportCommander = 56;
    pooled->PickSupportUnit();
    EXPECT_EQ(pooled->supportCommander, 56);
    // The row is still off the map, so both coordinates have to be tested.
    pooled->column = 3;  // a column on the map is not enough
    pooled->PickSupportUnit();
    EXPECT_EQ(pooled->supportCommander, 56);

    cJednostkaMorska ship;
    ship.supportCommander = 57;
    // The call goes through the base type, as it does in code that handles units of any kind.
    cUnit& asUnit = ship;
    asUnit.PickSupportUnit();
    EXPECT_EQ(ship.supportCommander, -1);
}

// Levels below 1 are refused whole, not cut to 1: 3 - 3 leaves the level at 3 and does not
// recompute. An accepted change recomputes at once. INT_MAX on top of 1 would overflow an int, and
// it is refused too.
TEST(Effectiveness, AddLevelRecomputesOrRefuses) {
    RulesWorld world;
    cJednostkaLadowa* unit = world.AddLand(1, 2, 2);
    unit->SetSupply(kSupplyIndex);
    unit->turnsWithoutSupply = 0;
    unit->level = 2;
    // 7 is a marker. It turns into 100 when the effectiveness is recomputed and survives a refused
    // change.
    unit->effectiveness = 7;
    unit->AddLevel(1);
    EXPECT_EQ(unit->level, 3);
    EXPECT_EQ(unit->effectiveness, 100);
    unit->effectiveness = 7;
    unit->AddLevel(-3);
    EXPECT_EQ(unit->level, 3);
    EXPECT_EQ(unit->effectiveness, 7);
    unit->AddLevel(-2);
    EXPECT_EQ(unit->level, 1);
    unit->AddLevel(INT_MAX);
    EXPECT_EQ(unit->level, 1);
}

// The parts follow from the settings: 2 levels at 5 % give +10, skill 4 gives +20, a table entry
// of 75 reads as -25, 3 turns of 6 as 0.50, and 0.1 of shore bombardment as -10.
TEST(Effectiveness, HintShowsTheSixParts) {
    LoadShippedStrings();
    RulesWorld world;
    world.Country(1).techLevel[kTechLandDoctrine] = 2;
    world.ConstantsOf(1).SetInt(382 + kSupplyIndex, 75);
    cJednostkaLadowa* unit = world.AddLand(1, 2, 2);
    world.AddCommander(1, kCategoryLand, 4, 0, unit);
    unit->SetSupply(kSupplyIndex);
    unit->turnsWithoutSupply = 3;
    unit->shoreBombardmentEffect = 0.1f;
    unit->eventsEffect = 5;
    // The old text must be gone afterwards, so the hint replaces the string and does not append to
    // it.
    std::wstring text = L"old";
    unit->EffectivenessHint(&text);
    EXPECT_EQ(text, L"Effectiveness\nDoctrine: +10%\nCommander: +20.0%\nSupply: -25%\n"
                    L"Time without supply: x(1-0.50)\nShore bombardment: -10%\nEvents: +5%");
    // A null target is accepted and nothing is written.
    unit->EffectivenessHint(nullptr);

    // A supported unit shows the support bonus.
    cJednostkaLadowa* supported = world.AddLand(1, 2, 3);
    supported->SetSupply(kSupplyIndex);
    supported->turnsWithoutSupply = 0;
    // The leader stands one hex away, so his r of 0.2 counts as 0.2 * 0.5 / 1, shown as 10 %.
    supported->SetCommanderId(unit->commander);
    supported->EffectivenessHint(&text);
    EXPECT_NE(text.find(L"Commander: +10.0%"), std::wstring::npos) << EncodeUtf8(text);
    // With no turns without supply the part is printed with a plus sign, not as -0.00.
    EXPECT_NE(text.find(L"x(1+0.00)"), std::wstring::npos) << EncodeUtf8(text);
}

TEST(Effectiveness, HintTextTakesSixReals) {
    LoadShippedStrings();
    bool ok = false;
    const FormatArg args[] = {1.0, 2.0, 3.0, 4.0, 5.0, 6.0};
    // The hint text is data from the string base, so its placeholders can drift from the code.
    // This ties it to six real arguments; ok starts false and has to be set by the call.
    FormatArgs(gStringBase.LookupText("unitpanel_effectiveness_land_hint"), args, &ok);
    EXPECT_TRUE(ok);
}

TEST(UnitQueries, NearestCitySpottedAndOnMap) {
    cTestWorld world;
    cCity* west = world.AddCity(1, 1, CITY_REGULAR, 30);
    cCity* east = world.AddCity(8, 6, CITY_REGULAR, 30);
    // The nearest cities are worked out in this one pass. It has to follow the cities being added
    // and come before the first query.
    world.topography.AssignNearestCities(world.map, {west, east});
    cJednostkaLadowa* unit = world.AddLand(1, 2, 2);
    EXPECT_EQ(unit->GetNearestCity(), west);
    ASSERT_TRUE(unit->MoveToEmptyHex(9, 6));  // an ally's hex
    EXPECT_EQ(unit->GetNearestCity(), east);
    EXPECT_TRUE(unit->IsOnMap());
    auto* pooled = world.AddToPool<cJednostkaLadowa>(1, kInfantry);
    EXPECT_EQ(pooled->GetNearestCity(), nullptr);
    EXPECT_FALSE(pooled->IsOnMap());
    EXPECT_EQ(pooled->GetOwnerCountry(), &world.Country(1));
    pooled->owner = 9;
    EXPECT_EQ(pooled->GetOwnerCountry(), nullptr);
    // An owner that matches no country still yields a block to read from, and this entry of it is
    // 0, so callers need no null check.
    EXPECT_EQ(pooled->OwnerConstants().Int(381), 0);

    // Only levels 5 and 6 count as spotted; 7 does not, so a plain "at least 5" would be wrong.
    for (int level = 0; level <= 7; ++level) {
        unit->spottedLevel = level;
        EXPECT_EQ(unit->IsSpotted(), level == 5 || level == 6) << level;
    }
    unit->SetType(kMechanizedCorps);
    EXPECT_TRUE(unit->IsCorps());
    unit->SetType(kAirborne);
    EXPECT_FALSE(unit->IsCorps());
}

// No world is built here, and each earlier one has put back the pointer it found. The two rules
// end in a fatal error, while the plain queries answer null and false.
TEST(UnitQueries, RulesNeedAGame) {
    cJednostkaLadowa unit;
    // A position that looks valid, because the pick leaves early for a unit off the map.
    unit.column = 0;
    unit.row = 0;
    // Turns the fatal error into an exception while it is in scope, so the test can catch it.
    FatalAsException fatal;
    EXPECT_THROW(unit.PickSupportUnit(), FatalError);
    EXPECT_THROW(unit.DeployNearCity(0, 0), FatalError);
    EXPECT_EQ(unit.GetOwnerCountry(), nullptr);
    EXPECT_FALSE(unit.IsOnMap());
}

TEST(RealsToInts, TruncateSaturates) {
    struct Case {
        double value;
        int trunc;
    } cases[] = {
        {0.0, 0},           {2.5, 2},          {-2.5, -2},        {3.0, 3},
        {1e-9, 0},          {-0.9, 0},         {1e12, INT_MAX},   {-1e12, INT_MIN},
        {2147483647.5, INT_MAX},               {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), INT_MAX},
        {-std::numeric_limits<double>::infinity(), INT_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(TruncToInt(c.value), c.trunc) << c.value;
}
