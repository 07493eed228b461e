// Air units with scripted dice: interception (and its mends), air fights, reconnaissance, rebase marking,
// the refill, level-ups, the interceptor and target searches and the checks of the orders.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "combat_fixture.h"
#include "kit/format.h"
#include "kit/text_codec.h"
#include "map/marked_hexes.h"
#include "naval_fixture.h"
#include "units/air_units.h"
#include "units/fleet.h"
#include "units/naval_visibility.h"

namespace {

using D = cScriptedDraws;

// The shipped air tables, by die 1-6 and column -4..+4.
constexpr int kDefenderLoss[6][9] = {{0, 0, 0, 0, 1, 1, 2, 2, 3}, {0, 0, 0, 1, 1, 2, 2, 3, 3}, {0, 0, 1, 1, 2, 2, 3, 3, 4},
                                     {0, 1, 1, 2, 2, 3, 3, 4, 4}, {1, 1, 2, 2, 3, 3, 4, 4, 5}, {1, 2, 2, 3, 3, 4, 4, 5, 5}};
constexpr int kAttackerLoss[6][9] = {{2, 2, 1, 1, 0, 0, 0, 0, 0}, {3, 2, 2, 1, 1, 0, 0, 0, 0}, {3, 3, 2, 2, 1, 1, 0, 0, 0},
                                     {4, 3, 3, 2, 2, 1, 1, 0, 0}, {4, 4, 3, 3, 2, 2, 1, 1, 0}, {4, 4, 4, 3, 3, 2, 2, 1, 1}};
// Maps a die of 1 to 6 and a column of -4 to +4 onto the zero-based table: DefLoss(4, 2) reads row
// 3, entry 6, which is 3. Nothing checks the bounds, so a caller clamps the column first, or the
// read leaves the array.
int DefLoss(int die, int column) { return kDefenderLoss[die - 1][column + 4]; }
// The same indexing for the side whose strength raises the column: AttLoss(4, 2) is 1 where
// DefLoss(4, 2) is 3. In an interception that side is the interceptor, in an air fight the
// attacker, and the tests below pick the table by that.
int AttLoss(int die, int column) { return kAttackerLoss[die - 1][column + 4]; }

// The fixture for fights over land. Its SetUp prepares the member `world` alone, so a test that
// builds its own `fresh` world repeats whichever of these settings its numbers depend on. Scripted
// dice fix each roll, which lets the expected losses be read straight from the two tables above.
class AirUnits : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests compare hints and report texts with entries of gStringBase, so the strings
        // have to be loaded before a test body looks one up.
        LoadShippedStrings();
        // Aircraft level 1 everywhere: air range 10, rebase range 12 for fighters and tactical bombers.
        for (int id = 1; id <= cTestWorld::kCountries; ++id) world.Country(id).techLevel[kTechAircraft] = 1;
        // No supply modifier, so that the columns are the strengths and levels alone.
        for (int i = 0; i <= 50; ++i) world.SetAllInt(484 + i, 0);
    }

    // Adds a unit with all the values the checks read set to something known: supply 30, starting
    // and current points equal, and a spotted level of 6 so that visibility stands in no test's
    // way. With the default of 2 points, one fight or one flight leaves 1, which shows that
    // exactly one was paid.
    cJednostkaLotnicza* Air(int owner, int column, int row, int type, int strength, int level = 1, int points = 2) {
        cJednostkaLotnicza* unit = world.AddAir(owner, column, row, type);
        unit->SetStrength(strength);
        unit->level = level;
        unit->SetSupply(30);
        unit->SetStartingActionPoints(points);
        unit->SetActionPoints(points);
        unit->spottedLevel = 6;
        return unit;
    }
    bool Alive(const cUnit* unit) {
        return std::find(world.units.airUnits.begin(), world.units.airUnits.end(), unit) != world.units.airUnits.end();
    }

    cCombatWorld world;
    // Used by the tests that fight once; googletest builds the fixture anew for each test, so it
    // starts empty. Tests that loop over cases declare their own outcome instead, so that nothing
    // from one case shows in the next.
    sCombatResult result;
};

// --- Interception ---

TEST_F(AirUnits, InterceptionReadsTheTablesFromTheInterceptorsSide) {
    // The interceptor is the stronger side: the column is interceptor minus intercepted, and the stronger
    // side loses the less (the mend: the other way round the stronger always lost).
    const struct {
        // Strength and level add up on each side and the interceptor's sum leads: 8 + 1 against 9
        // + 1 gives column -1. The levels matter in the first rows, where 10 + 2 against 6 + 1 is
        // 5 and is clamped to +4.
        int fighterStrength, fighterLevel, bomberStrength, bomberLevel, die;
        int column;
    } cases[] = {
        {10, 2, 6, 1, 1, +4},  // 12 - 7 = 5 -> +4: the fighter loses 0, the bomber 3 and turns back
        {10, 2, 6, 1, 6, +4},  // 1 and 5
        {6, 1, 10, 2, 6, -4},  // 4 and 1: the interception fails
        {8, 1, 8, 1, 3, 0},    // 1 and 2
        {8, 1, 9, 1, 5, -1},   // 3 and 2
    };
    // A new world for each case, because the country losses are compared with the figures of a
    // single fight and would otherwise add up from case to case.
    for (const auto& c : cases) {
        cCombatWorld fresh;
        for (int id = 1; id <= cTestWorld::kCountries; ++id) fresh.Country(id).techLevel[kTechAircraft] = 1;
        auto* fighter = fresh.AddAir(2, 6, 3, kFighter);
        fighter->SetStrength(c.fighterStrength);
        fighter->level = c.fighterLevel;
        auto* bomber = fresh.AddAir(1, 2, 3, kStrategicBomber);
        bomber->SetStrength(c.bomberStrength);
        bomber->level = c.bomberLevel;
        // One die is queued for the one roll an interception makes. The script also notes the
        // column it was asked for, so the column is checked directly and not just through the
        // losses.
        D draws{D::Die(c.die)};
        sCombatResult outcome;
        // The call is made on the intercepted unit and the interceptor is passed in. In the
        // outcome the intercepted bomber is therefore the attacker and the interceptor the
        // defender, the reverse of their roles in the loss tables.
        const bool stopped = bomber->Intercept(*fighter, outcome, draws);
        // f is the interceptor's loss and h the bomber's. They come from the attacker and defender
        // tables in that order, yet appear below as defenderLosses and attackerLosses. Keep this
        // crossing in mind when changing either side.
        const int f = AttLoss(c.die, c.column), h = DefLoss(c.die, c.column);
        EXPECT_EQ(draws.rolledColumn, c.column) << c.die;
        EXPECT_EQ(fighter->GetStrength(), c.fighterStrength - f) << c.column;
        EXPECT_EQ(bomber->GetStrength(), c.bomberStrength - h) << c.column;
        // When both survive, the bomber is turned back if it lost more than the fighter. At column
        // 0 with die 3 the losses are 1 and 2, so it is stopped; at column -1 with die 5 they are
        // 3 and 2, so it flies on.
        EXPECT_EQ(stopped, h > f) << c.column;
        EXPECT_EQ(outcome.interceptionSucceeded, h > f);
        EXPECT_TRUE(outcome.interceptionFought);
        EXPECT_EQ(outcome.kind, kCombatInterception);
        EXPECT_FLOAT_EQ(outcome.attackerLosses, static_cast<float>(h));
        EXPECT_FLOAT_EQ(outcome.defenderLosses, static_cast<float>(f));
        EXPECT_EQ(outcome.attackerCountry, 1);
        EXPECT_EQ(outcome.defenderCountry, 2);
        // The first country is the one that inflicted the loss and the second the one that
        // suffered it: country 2's fighter lost f to country 1, and country 1's bomber lost h to
        // country 2.
        EXPECT_FLOAT_EQ(fresh.relations.GetLosses(1, 2), static_cast<float>(f));
        EXPECT_FLOAT_EQ(fresh.relations.GetLosses(2, 1), static_cast<float>(h));
    }
}

// Covers what the comparison of losses can't decide alone. With 3 against 3 and die 6 both lose 3,
// so neither lost more, yet the interception succeeds because the bomber is down. A fighter of 3
// against a bomber of 9 loses its 3 to a table figure of 4 while the bomber loses 1 and goes on.
TEST_F(AirUnits, InterceptionOutcomesWhenUnitsFall) {
    const struct {
        const char* name;
        int fighterStrength, bomberStrength, die;
        bool stopped, attackerKilled, defenderKilled;
    } cases[] = {
        // Equal sides at column 0, die 6: both lose 3.
        {"both fall: the bomber is down and the interception succeeds", 3, 3, 6, true, true, true},
        {"only the fighter falls", 3, 9, 6, false, false, true},
        {"only the bomber falls", 9, 3, 6, true, true, false},
    };
    for (const auto& c : cases) {
        cCombatWorld fresh;
        for (int id = 1; id <= cTestWorld::kCountries; ++id) fresh.Country(id).techLevel[kTechAircraft] = 1;
        auto* fighter = fresh.AddAir(2, 6, 3, kFighter);
        fighter->SetStrength(c.fighterStrength);
        auto* bomber = fresh.AddAir(1, 2, 3, kTacticalBomber);
        bomber->SetStrength(c.bomberStrength);
        // Levels 1 each: the column is the strength difference, clamped.
        const int column = std::clamp(c.fighterStrength - c.bomberStrength, -4, 4);
        // The same die serves both losses: one roll picks the row, and the clamped column then
        // reads both tables.
        D draws{D::Die(c.die)};
        sCombatResult outcome;
        EXPECT_EQ(bomber->Intercept(*fighter, outcome, draws), c.stopped) << c.name;
        EXPECT_EQ(outcome.attackerKilled, c.attackerKilled) << c.name;
        EXPECT_EQ(outcome.defenderKilled, c.defenderKilled) << c.name;
        EXPECT_EQ(outcome.interceptionSucceeded, c.stopped) << c.name;
        // A fighter interceptor shot down is gone; the intercepted unit is always left to its caller.
        const bool fighterListed =
            std::find(fresh.units.airUnits.begin(), fresh.units.airUnits.end(), fighter) != fresh.units.airUnits.end();
        EXPECT_EQ(fighterListed, !c.defenderKilled) << c.name;
        EXPECT_NE(std::find(fresh.units.airUnits.begin(), fresh.units.airUnits.end(), bomber), fresh.units.airUnits.end());
        // Strength stops at zero. The bomber of 3 at column +4 with die 6 meets a figure of 5 and
        // ends at 0, not -2.
        EXPECT_EQ(bomber->GetStrength(), std::max(c.bomberStrength - DefLoss(c.die, column), 0)) << c.name;
        EXPECT_NE(outcome.attackerDetails.find(gStringBase.LookupText(c.stopped ? "report_details_interception_succeeded_att"
                                                                              : "report_details_interception_failed_att")),
                  std::wstring::npos)
            << c.name;
        // Each side's player finds the interception in his reports, the outcome as his side reads it.
        ASSERT_EQ(fresh.reports.size(), 2u) << c.name;
        // The intercepted side's report comes first and uses the text with the _att ending, the
        // interceptor's comes second and uses the one without it. Both tell the same result, each
        // from its own side, so the keys must not be swapped.
        const struct {
            int country, kind;
            const char* outcome;
        } told[] = {{1, kReportAirFightAttack, c.stopped ? "report_details_interception_succeeded_att" : "report_details_interception_failed_att"},
                    {2, kReportAirFightDefence, c.stopped ? "report_details_interception_succeeded" : "report_details_interception_failed"}};
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(fresh.reports[i].countryId, told[i].country) << c.name;
            EXPECT_EQ(fresh.reports[i].kind, told[i].kind) << c.name;
            EXPECT_NE(fresh.reports[i].text.find(gStringBase.LookupText(told[i].outcome)), std::wstring::npos) << c.name;
        }
        EXPECT_TRUE(fresh.OnePlacePerUnit()) << c.name;
    }
}

// The least hit points cut the loss itself, not just the result. The table's 4 would take the
// carrier from 4 to 0; a quarter of 10 is 2.5, rounded down to 2, so it keeps 2 and loses 2, and
// the outcome must show that 2 and not the table's 4.
TEST_F(AirUnits, ACarrierInterceptorKeepsItsLeastHitPoints) {
    // Row 155 of the shipped constants: 25 % of the maximum. A carrier of 4 of 10 HP with warship level 1
    // against a bomber of 10 at level 3: column (1 + 4) - (3 + 10) -> -4, die 6: the carrier would lose 4.
    world.Country(2).techLevel[kTechNavy] = 1;
    // A carrier fights with its hit points where an aircraft uses its strength, and with its
    // country's warship level where an aircraft uses its own. That is why the navy technology is
    // set above and no level is given to the ship.
    auto* carrier = new cJednostkaMorska;
    carrier->owner = 2;
    carrier->hitPoints = 4;
    carrier->maxHitPoints = 10;
    carrier->SetName(L"Carrier");
    world.units.navalUnits.push_back(carrier);
    auto* bomber = Air(1, 2, 3, kTacticalBomber, 10, 3);
    D draws{D::Die(6)};
    bomber->Intercept(*carrier, result, draws);
    EXPECT_EQ(carrier->hitPoints, 2);  // floor(10 x 25 / 100)
    EXPECT_FLOAT_EQ(result.defenderLosses, 2.0f);
    EXPECT_EQ(bomber->GetStrength(), 10 - DefLoss(6, -4));
}

// The least hit points bound what an interception takes, never add to them: a carrier already below its least (a sea
// battle's damage) or a table's figure below nothing leaves it as it was, and no loss below nothing is shown or
// counted.
TEST_F(AirUnits, AnInterceptionNeverMendsACarrierInterceptor) {
    // Each row would raise the hit points if the bound were applied carelessly. A carrier of 1
    // less 2 is below the least of 2, and lifting it to that least would add one; 6 less -3 would
    // be 9. Both must end where they began.
    const struct {
        const char* what;
        int hitPoints;
        int tableLoss;  // the interceptor's figure at die 1, column -4
    } cases[] = {{"below its least of 2", 1, 2}, {"a figure below nothing", 6, -3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cCombatWorld fresh;
        for (int id = 1; id <= cTestWorld::kCountries; ++id) fresh.Country(id).techLevel[kTechAircraft] = 1;
        for (int i = 0; i <= 50; ++i) fresh.SetAllInt(484 + i, 0);
        fresh.Country(2).techLevel[kTechNavy] = 1;
        // Overwrites the one table entry this fight will read, so that a loss below nothing can be
        // tried at all. The die of 1 and the column of -4 further down have to stay as they are
        // for this entry to be the one used.
        fresh.SetAllInt(316, c.tableLoss);
        auto* carrier = new cJednostkaMorska;
        carrier->owner = 2;
        carrier->hitPoints = c.hitPoints;
        carrier->maxHitPoints = 10;
        carrier->SetName(L"Carrier");
        fresh.units.navalUnits.push_back(carrier);
        // Column (1 + hit points) - (3 + 10) -> -4 for both.
        cJednostkaLotnicza* bomber = fresh.AddAir(1, 2, 3, kTacticalBomber);
        bomber->SetStrength(10);
        bomber->level = 3;
        D draws{D::Die(1)};
        sCombatResult outcome;
        bomber->Intercept(*carrier, outcome, draws);
        EXPECT_EQ(carrier->hitPoints, c.hitPoints);
        EXPECT_FLOAT_EQ(outcome.defenderLosses, 0.0f);
        EXPECT_FLOAT_EQ(fresh.relations.GetLosses(1, 2), 0.0f) << "the country's losses";
        // The text has to agree with the unit: it names the hit points really left, 1 or 6, and
        // not a figure worked out from the table's loss.
        EXPECT_NE(outcome.defenderDetails.find(Format(L"intercepted: %i strength left", c.hitPoints)), std::wstring::npos)
            << EncodeUtf8(outcome.defenderDetails);
    }
}

// --- Air fights ---

TEST_F(AirUnits, AnAirFightTakesBothLossesAndWritesBothReports) {
    auto* attacker = Air(1, 2, 3, kFighter, 10, 2);
    auto* defender = Air(2, 6, 3, kTacticalBomber, 8, 1);
    // Column (0 + (2 - 1) + 10) - (0 + 1 + 8) = 2; die 4: attacker 1, defender 3.
    D draws{D::Die(4)};
    // An air fight is called on the defender and given the attacker, while an interception is
    // called on the intercepted unit, which counts as the attacker. Here the outcome's attacker is
    // also the attacker of the tables, so the losses don't cross.
    defender->AirFight(result, *attacker, draws);
    EXPECT_EQ(draws.rolledColumn, 2);
    EXPECT_EQ(attacker->GetStrength(), 10 - AttLoss(4, 2));
    EXPECT_EQ(defender->GetStrength(), 8 - DefLoss(4, 2));
    // The attacker pays one of its 2 points for the fight.
    EXPECT_EQ(attacker->GetActionPoints(), 1);
    EXPECT_EQ(result.kind, kCombatAirFight);
    EXPECT_FALSE(result.attackerKilled);
    EXPECT_FALSE(result.defenderKilled);
    ASSERT_EQ(world.reports.size(), 2u);
    EXPECT_EQ(world.reports[0].kind, kReportAirFightAttack);
    EXPECT_EQ(world.reports[0].countryId, 1);
    // The losses are written with two decimals, and the defender's country stands in brackets. The
    // attacker's report is the first of the two, followed by the defender's.
    EXPECT_EQ(world.reports[0].text, Format(L"Air combat\n\n%s attacked %s (Eastmark).\n\nAttacker losses: 1.00\n"
                                            L"Defender losses: 3.00",
                                            attacker->GetName(), defender->GetName()));
    EXPECT_EQ(world.reports[1].kind, kReportAirFightDefence);
    EXPECT_EQ(world.reports[1].countryId, 2);
    // rfind with position 0 can match at the very start only, so this tests how the text begins
    // without searching the rest of it.
    EXPECT_EQ(world.reports[1].text.rfind(L"Air combat\n\n", 0), 0u) << "one heading, spelt right, for both sides";
}

// A fallen defender is removed by the fight itself, whereas a fallen attacker is just flagged and
// stays in the list. The caller still holds the attacker and has to remove it after reading
// attackerKilled.
TEST_F(AirUnits, AnAirFightKillsTheDefenderAndFlagsTheAttacker) {
    const struct {
        const char* name;
        int attackerStrength, defenderStrength, die;
        bool attackerKilled, defenderKilled;
    } cases[] = {
        // Column (0 + 0 + 1) - (0 + 1 + 5) = -5 -> -4, die 6: attacker 4, defender 1.
        {"the weak attacker is shot down and left to its caller", 1, 5, 6, true, false},
        // Column (0 + 0 + 9) - (0 + 1 + 1) = 7 -> 4, die 2: attacker 0, defender 3.
        {"the defender is shot down and removed", 9, 1, 2, false, true},
    };
    for (const auto& c : cases) {
        cCombatWorld fresh;
        for (int id = 1; id <= cTestWorld::kCountries; ++id) fresh.Country(id).techLevel[kTechAircraft] = 1;
        for (int i = 0; i <= 50; ++i) fresh.SetAllInt(484 + i, 0);
        auto* attacker = fresh.AddAir(1, 2, 3, kFighter);
        attacker->SetStrength(c.attackerStrength);
        attacker->level = 1;
        auto* defender = fresh.AddAir(2, 6, 3, kFighter);
        defender->SetStrength(c.defenderStrength);
        // The name of the one to fall, read while it lives.
        const std::wstring fallen = (c.attackerKilled ? attacker : defender)->GetName() + L" is destroyed!";
        D draws{D::Die(c.die)};
        sCombatResult outcome;
        defender->AirFight(outcome, *attacker, draws);
        EXPECT_EQ(outcome.attackerKilled, c.attackerKilled) << c.name;
        EXPECT_EQ(outcome.defenderKilled, c.defenderKilled) << c.name;
        // Both reports say who fell.
        ASSERT_EQ(fresh.reports.size(), 2u);
        for (const sReport& report : fresh.reports)
            EXPECT_NE(report.text.find(fallen), std::wstring::npos) << c.name << ": " << EncodeUtf8(report.text);
        const auto& list = fresh.units.airUnits;
        // The attacker is expected in the list in both cases, even when it was shot down. The
        // defender is looked up by its address alone, since the object may not be read once it has
        // been removed.
        EXPECT_NE(std::find(list.begin(), list.end(), attacker), list.end()) << c.name;
        EXPECT_EQ(std::find(list.begin(), list.end(), defender) != list.end(), !c.defenderKilled) << c.name;
        // The hex matters only when the defender fell: its pointer to the unit must be cleared
        // together with the list, or the map would go on pointing at a unit that is gone.
        EXPECT_FALSE(fresh.map.GetHex(6, 3).unit && c.defenderKilled) << c.name;
    }
}

// Protection cancels the loss but not the price. Both sides keep their 5, both reports are still
// written, and the attacker still goes from 2 points to 1.
TEST_F(AirUnits, CommanderProtectionSparesBothSidesButTheAttackerStillPays) {
    auto* attacker = Air(1, 2, 3, kFighter, 5, 1);
    auto* defender = Air(2, 6, 3, kFighter, 5, 1);
    world.AddCommander(1, 0, 10, 0, attacker);
    world.AddCommander(2, 0, 10, 0, defender);
    // Skill 10 x factor 5 (row 179): a roll below 50 protects. The die, then the attacker's and the
    // defender's rolls.
    D draws{D::Die(6), D::Percent(10), D::Percent(20)};
    defender->AirFight(result, *attacker, draws);
    EXPECT_EQ(attacker->GetStrength(), 5);
    EXPECT_EQ(defender->GetStrength(), 5);
    EXPECT_EQ(attacker->GetActionPoints(), 1);
    EXPECT_EQ(world.reports.size(), 2u);
    // An empty queue shows that both protection rolls were really made. Without this check a fight
    // that skipped one roll could pass unnoticed.
    EXPECT_TRUE(draws.queue.empty());
}

// A unit weaker than the table's loss loses all it has and no more, in an interception and an air fight, on either
// side: that is the loss the result shows, the reports say and the losses count.
TEST_F(AirUnits, AUnitWeakerThanTheTablesLossLosesShowsAndCountsItsStrength) {
    // Tells the loop which call to make, and with it which types, text keys and report checks
    // belong to the case.
    enum eFight { kInterception, kFight };
    const struct {
        const char* what;
        eFight fight;
        int attackerStrength, defenderStrength;  // the intercepted unit and the interceptor; the air fight's sides
        int die;
        int attackerLost, defenderLost;
    } cases[] = {
        // Levels 1: column (1 + 8) - (1 + 2) -> +4, die 6: the bomber would lose 5 of its 2, the fighter 1.
        {"an intercepted bomber of 2", kInterception, 2, 8, 6, 2, 1},
        // Column (1 + 1) - (1 + 9) -> -4, die 6: the fighter would lose 4 of its 1, the bomber 1.
        {"an interceptor of 1", kInterception, 9, 1, 6, 1, 1},
        // Column (0 + 0 + 9) - (0 + 1 + 2) -> +4, die 6: the defender would lose 5 of its 2, the attacker 1.
        {"an air fight's defender of 2", kFight, 9, 2, 6, 1, 2},
        // Column (0 + 0 + 1) - (0 + 1 + 5) -> -4, die 6: the attacker would lose 4 of its 1, the defender 1.
        {"an air fight's attacker of 1", kFight, 1, 5, 6, 1, 1},
    };
    // Every check below uses the loss that was really taken, the smaller of the table's figure and
    // the strength. For the bomber of 2 that is 2 and not 5, and the same 2 must appear in the
    // strength, the outcome, the text and the country's losses.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cCombatWorld fresh;
        for (int id = 1; id <= cTestWorld::kCountries; ++id) fresh.Country(id).techLevel[kTechAircraft] = 1;
        for (int i = 0; i <= 50; ++i) fresh.SetAllInt(484 + i, 0);
        auto* attacker = fresh.AddAir(1, 2, 3, c.fight == kInterception ? kStrategicBomber : kFighter);
        attacker->SetStrength(c.attackerStrength);
        attacker->level = 1;
        attacker->SetActionPoints(2);
        auto* defender = fresh.AddAir(2, 6, 3, kFighter);
        defender->SetStrength(c.defenderStrength);
        defender->level = 1;
        D draws{D::Die(c.die)};
        sCombatResult outcome;
        // The two calls take their units the other way round, yet `attacker` is the outcome's
        // attacker in both: the intercepted unit in the first, the one who opened the fight in the
        // second. The checks after this line can therefore be shared.
        if (c.fight == kInterception) attacker->Intercept(*defender, outcome, draws);
        else defender->AirFight(outcome, *attacker, draws);
        const char* said = c.fight == kInterception ? "report_looses_interception" : "report_looses_air_fight";
        EXPECT_EQ(attacker->GetStrength(), c.attackerStrength - c.attackerLost);
        EXPECT_FLOAT_EQ(outcome.attackerLosses, static_cast<float>(c.attackerLost));
        EXPECT_FLOAT_EQ(outcome.defenderLosses, static_cast<float>(c.defenderLost));
        // The loss is handed over as a double because the text prints it as a decimal number; an
        // int passed to such a format would not be read correctly.
        EXPECT_EQ(outcome.attackerText, Format(gStringBase.LookupText(said), double(c.attackerLost)) + L"\n");
        EXPECT_EQ(outcome.defenderText, Format(gStringBase.LookupText(said), double(c.defenderLost)) + L"\n");
        // The loser is the second country: what the attacker of country 1 lost stands under (2,
        // 1), and what the defender lost under (1, 2).
        EXPECT_FLOAT_EQ(fresh.relations.GetLosses(2, 1), static_cast<float>(c.attackerLost));
        EXPECT_FLOAT_EQ(fresh.relations.GetLosses(1, 2), static_cast<float>(c.defenderLost));
        if (c.fight == kInterception) {
            // Each side's own loss is said once, in its line above; its story says what is left and the other's.
            const std::wstring attackerStory = Format(L"was intercepted: %i strength left; the interceptor lost %i.",
                                                      c.attackerStrength - c.attackerLost, c.defenderLost);
            const std::wstring defenderStory = Format(L"intercepted: %i strength left; the intercepted unit lost %i.",
                                                      c.defenderStrength - c.defenderLost, c.attackerLost);
            EXPECT_NE(outcome.attackerDetails.find(attackerStory), std::wstring::npos) << EncodeUtf8(outcome.attackerDetails);
            EXPECT_NE(outcome.defenderDetails.find(defenderStory), std::wstring::npos) << EncodeUtf8(outcome.defenderDetails);
            // The first and the last place of the word are the same only if it occurs once. The
            // story checked above already holds it, so a second mention would mean that a side's
            // own loss had been told twice.
            for (const std::wstring* side : {&outcome.attackerDetails, &outcome.defenderDetails})
                EXPECT_EQ(side->find(L"lost"), side->rfind(L"lost")) << EncodeUtf8(*side);
            // The remaining checks look for the wording of an air fight's report, which an
            // interception doesn't use.
            continue;
        }
        ASSERT_EQ(fresh.reports.size(), 2u);
        for (const sReport& report : fresh.reports)
            EXPECT_NE(report.text.find(Format(L"Attacker losses: %i.00\nDefender losses: %i.00", c.attackerLost,
                                              c.defenderLost)),
                      std::wstring::npos)
                << EncodeUtf8(report.text);
    }
}

// --- Reconnaissance ---

TEST_F(AirUnits, ReconnaissanceSpotsTheHexesWithinTheAircraftLevel) {
    auto* scout = Air(1, 2, 3, kFighter, 10, 1);
    // The radius comes from the country's aircraft technology and not from the unit's level, so
    // the two are made different here: a level 1 fighter looks 2 hexes far.
    world.Country(1).techLevel[kTechAircraft] = 2;
    auto* near = world.AddLand(2, 6, 3);
    auto* edge = world.AddLand(2, 7, 1);  // two steps from (6, 3)? no: three
    auto* seen = world.AddLand(2, 5, 4);
    // The three units start at different spotted levels to show that a flight lifts an unseen unit
    // to 3 but does not lower one already at 5.
    near->spottedLevel = 0;
    seen->spottedLevel = 5;
    edge->spottedLevel = 0;
    // No interceptor is in this world, so no die is rolled and the script can stay empty.
    D draws{};
    scout->AirReconOfHex(6, 3, result, draws);
    EXPECT_EQ(result.kind, kCombatReconnaissance);
    EXPECT_EQ(near->spottedLevel, 3);
    EXPECT_EQ(seen->spottedLevel, 5);
    EXPECT_EQ(edge->spottedLevel, HexDistance(6, 3, 7, 1) <= 2 ? 3 : 0);
    EXPECT_TRUE(scout->airReconDone);
    EXPECT_EQ(scout->GetActionPoints(), 1);
    // A unit goes on the list of discovered ones when the flight is what revealed it. The one at 5
    // was known already and must stay off it.
    const auto& discovered = world.Country(1).discoveredUnits;
    EXPECT_NE(std::find(discovered.begin(), discovered.end(), near), discovered.end());
    EXPECT_EQ(std::find(discovered.begin(), discovered.end(), seen), discovered.end());
}

// A flight that is turned back reveals nothing, but it still counts as this unit's reconnaissance.
// The scout of 4 meets a loss of 5 and falls; it is flagged and left in place, which is why its
// fields can still be read afterwards.
TEST_F(AirUnits, AnInterceptionThatSucceedsStopsTheReconnaissance) {
    auto* scout = Air(1, 2, 3, kFighter, 4, 1);
    Air(2, 7, 3, kFighter, 10, 2);  // column (2 + 10) - (1 + 4) -> 4, die 6: the scout loses 5
    auto* enemy = world.AddLand(2, 6, 3);
    enemy->spottedLevel = 0;
    D draws{D::Die(6)};
    scout->AirReconOfHex(6, 3, result, draws);
    EXPECT_TRUE(result.interceptionSucceeded);
    EXPECT_TRUE(result.attackerKilled);
    EXPECT_EQ(enemy->spottedLevel, 0);
    EXPECT_TRUE(scout->airReconDone);
}

// --- Searches ---

TEST_F(AirUnits, TheFirstOfEqualInterceptorsAndTargetsIsTaken) {
    // The order of creation matters here: the two fighters of 8 are equal, and the first one added
    // is the one the search must return.
    auto* first = Air(2, 6, 3, kFighter, 8);
    auto* second = Air(2, 7, 3, kFighter, 8);
    Air(2, 5, 3, kFighter, 5);  // not above half of 10: no interceptor
    Air(4, 4, 3, kFighter, 9);  // a neutral's
    EXPECT_EQ(FindLandInterceptor(world.map.GetHex(3, 3), 1), first);
    auto* hunter = Air(1, 2, 3, kFighter, 8);
    // Scores: 8 + 1 for both strong ones, 5 + 1 for the weak one (the lowest wins).
    EXPECT_EQ(hunter->FindAirFightTarget(kFighter)->GetStrength(), 5);
    // At 3 + 1 this fighter now scores 4 against the weak one's 6, so the target changes. It shows
    // that the lowest score is taken and not the nearest unit or the first in the list.
    second->SetStrength(3);
    EXPECT_EQ(hunter->FindAirFightTarget(kFighter), second);
    EXPECT_EQ(hunter->FindAirFightTarget(kStrategicBomber), nullptr);
}

TEST_F(AirUnits, TheSeaInterceptorIsTheStrongestCarrierOrCoveringFighter) {
    cMap& map = world.map;
    // Make column 9 a sea zone of node 7.
    for (int row = 0; row < map.GetHeight(); ++row) {
        map.GetHex(9, row).terrain = TERRAIN_WATER;
        map.GetHex(9, row).seaNode = 7;
    }
    auto* fighter = Air(2, 6, 3, kFighter, 8);  // 8 + step C (0) + supply 30 + level 1 = 39
    EXPECT_EQ(FindSeaInterceptor(7, 1), fighter);
    // The fleet lives on the stack and is not entered in the world; the carrier's pointer to it is
    // enough for the search to learn which zone the ship is in.
    cFleet fleet;
    fleet.node = 7;
    auto* carrier = new cJednostkaMorska;
    carrier->owner = 2;
    carrier->hitPoints = 40;
    carrier->fleet = &fleet;
    world.units.navalUnits.push_back(carrier);
    // The carrier counts with its hit points, and 40 beats the fighter's 39 although the fighter
    // was added first.
    EXPECT_EQ(FindSeaInterceptor(7, 1), carrier);
    carrier->hitPoints = 39;  // equal powers: the carrier was met first
    EXPECT_EQ(FindSeaInterceptor(7, 1), carrier);
    EXPECT_EQ(FindSeaInterceptor(8, 1), nullptr);
    // The fleet is destroyed at the end of this test body, while the world, a member of the
    // fixture, lives longer and still lists the carrier. Clearing the pointer keeps the ship from
    // referring to a fleet that no longer exists.
    carrier->fleet = nullptr;
}

// --- Points, levels and the rebase range ---

TEST_F(AirUnits, TheRefillGivesPointsOnlyWithSupply) {
    // Supply acts as a switch and not as a scale: 1 gives the same 12 points as 30, and 0 gives
    // none. The starting points must follow the current ones, because other orders compare the two
    // to tell whether a unit is still fresh.
    for (const auto& [supply, points] : {std::pair{30, 12}, std::pair{1, 12}, std::pair{0, 0}}) {
        auto* unit = Air(1, 2, 3, kFighter, 10, 1, 0);
        unit->SetSupply(supply);
        unit->RefillActionPoints();
        EXPECT_EQ(unit->GetActionPoints(), points) << supply;
        EXPECT_EQ(unit->GetStartingActionPoints(), points) << supply;
        // Frees the hex at (2, 3), where the next case puts its unit.
        unit->Kill();
    }
}

TEST_F(AirUnits, LevelUpHintsAndPrice) {
    cCountry& owner = world.Country(1);
    owner.productionPoints = 10.0;
    // Each refused row breaks the condition its key names. The level must be below 5 and below the
    // country's aircraft technology, the current points must equal the starting ones, and the
    // production points must cover the price; the last row meets all of these.
    const struct {
        int level, technology, points, startingPoints;
        double production;
        const char* key;
        bool allowed;
    } cases[] = {
        {5, 5, 2, 2, 10.0, "unitpanel_levelup_hint_max_level", false},
        {4, 4, 2, 2, 10.0, "unitpanel_levelup_hint_no_technology", false},
        {1, 2, 1, 2, 10.0, "unitpanel_levelup_hint_not_full_ap_or_frozen", false},
        {1, 2, 2, 2, 1.0, "unitpanel_levelup_hint_not_enough_pp", false},
        {1, 2, 2, 2, 10.0, "unitpanel_levelup_icon_hint", true},
    };
    for (const auto& c : cases) {
        // The unit starts with full points and the next line lowers them, since the comparison of
        // current with starting points is what the third row tests.
        auto* bomber = Air(1, 2, 3, kStrategicBomber, 8, c.level, c.startingPoints);
        bomber->SetActionPoints(c.points);
        owner.techLevel[kTechAircraft] = c.technology;
        owner.productionPoints = c.production;
        std::wstring hint;
        EXPECT_EQ(bomber->LevelUpHint(&hint), c.allowed) << c.key;
        if (std::string(c.key) == "unitpanel_levelup_hint_no_technology") {
            // The hint names the level that is missing: a unit at 4 with technology 4 is told that
            // it needs 5.
            EXPECT_EQ(hint, Format(gStringBase.LookupText(c.key), 5, gStringBase.LookupText("research_aircraft")));
        } else if (!c.allowed && std::string(c.key) != "unitpanel_levelup_hint_not_enough_pp") {
            EXPECT_EQ(hint, gStringBase.LookupText(c.key));
        }
        bomber->Kill();
    }
    // Row 14 (10) x row 81 (2.5) = 25; at level 1 with 10 % a level: 27.5 - 25.
    auto* bomber = Air(1, 2, 3, kStrategicBomber, 8, 1);
    owner.techLevel[kTechAircraft] = 2;
    owner.productionPoints = 10.0;
    EXPECT_FLOAT_EQ(bomber->LevelUpCost(), 2.5f);
    // An empty text means that the order is allowed; a refusal returns its reason instead.
    EXPECT_EQ(LevelUpRefusal(*bomber, 1), L"");
    // Levelling up takes the price from the country, 10 less 2.5, and uses up all the unit's
    // points, not just one.
    bomber->LevelUp();
    EXPECT_EQ(bomber->level, 2);
    EXPECT_EQ(bomber->GetActionPoints(), 0);
    EXPECT_DOUBLE_EQ(owner.productionPoints, 7.5);
    // The points as every screen shows them: 0.125 left or short reads 0.13, not printf's even 0.12.
    auto* second = Air(1, 2, 4, kStrategicBomber, 8, 1);
    // Against the price of 2.5 the first value leaves 0.125 and the second falls 0.125 short. Both
    // are exact in binary, so they are true halves at the third decimal and show which way the
    // rounding goes.
    for (const double pp : {2.625, 2.375}) {
        owner.productionPoints = pp;
        std::wstring hint;
        second->LevelUpHint(&hint);
        const char* key = pp > 2.5 ? "unitpanel_levelup_icon_hint" : "unitpanel_levelup_hint_not_enough_pp";
        EXPECT_EQ(hint, Format(gStringBase.LookupText(key), 2.5, 0.13)) << pp;
    }
}

TEST_F(AirUnits, RebaseMarkingDimsTheMapEvenWhenItFindsNothing) {
    const struct {
        const char* name;
        int points, supply;
        bool finds;
    } cases[] = {
        {"full points, supply 15 of the needed 30 x 50 %", 12, 15, true},
        {"a point spent", 11, 30, false},
        {"supply one short", 12, 14, false},
    };
    for (const auto& c : cases) {
        cCombatWorld fresh;
        for (int id = 1; id <= cTestWorld::kCountries; ++id) fresh.Country(id).techLevel[kTechAircraft] = 1;
        auto* unit = fresh.AddAir(1, 2, 3, kFighter);
        // The starting points are fixed at 12 so that 11 current points count as a point spent. A
        // rebase needs all of them, and supply of at least 15; 14 is refused.
        unit->SetStartingActionPoints(12);
        unit->SetActionPoints(c.points);
        unit->SetSupply(c.supply);
        fresh.AddLand(1, 1, 3);
        fresh.currentCountry = 1;
        const int found = unit->MarkRebaseHexes(true);
        // Countries 1 and 3 hold columns 0-4 and 8-9; of the 40 own hexes one holds a unit, one the air
        // unit itself: 38, and the ally's 16.
        EXPECT_EQ(found, c.finds ? 38 + 16 : 0) << c.name;
        int dimmed = 0, marked = 0;
        for (const sHex& hex : fresh.map.Hexes()) {
            // Each comparison adds 0 or 1, which makes the two sums counts of hexes.
            dimmed += (hex.highlightBits & kDimmedHexBit) != 0;
            marked += (hex.highlightBits & 128) != 0;
        }
        EXPECT_EQ(marked, found) << c.name;
        // Every hex that is no target is dimmed. When targets exist that leaves 80 - 54 = 26
        // dimmed, and when there are none the whole map of 80 is dimmed, so the player still sees
        // that the mode is on.
        EXPECT_EQ(dimmed, 80 - found) << c.name;
        EXPECT_EQ(unit->MarkRebaseHexes(false), found) << c.name;
    }
}

// --- The panel's hints: the first condition that fails decides ---

TEST_F(AirUnits, ThePanelHintsTestTheirConditionsInOrder) {
    auto* enemy = Air(2, 6, 3, kTacticalBomber, 6);
    world.AddLand(2, 7, 3);
    // One unit's state is put to three separate questions. A state may forbid one order and leave
    // the others open: without a supply source the strategic move is refused while the air fight
    // and the flight are still offered.
    const struct {
        const char* name;
        int type, points, startingPoints, supply, turnsWithoutSupply, sourceColumn;
        bool reconDone, enemySeen;
        const char *strategic, *fight, *recon;
    } cases[] = {
        {"a fighter ready for everything", kFighter, 12, 12, 30, 0, 3, false, true, "unitpanel_strategic_move_icon_hint_air",
         "unitpanel_airfight_icon_hint", "unitpanel_recon_icon_hint"},
        {"no supply source", kFighter, 12, 12, 30, 0, -1, false, true,
         "unitpanel_strategic_move_icon_hint_no_supply_source_or_peace-time_supply", "unitpanel_airfight_icon_hint",
         "unitpanel_recon_icon_hint"},
        {"out of supply", kFighter, 12, 12, 0, 1, 3, false, true, "unitpanel_strategic_move_icon_out_of_supply",
         "unitpanel_airfight_icon_hint", "unitpanel_recon_icon_hint"},
        {"a point spent, the target unseen, reconnoitred", kFighter, 11, 12, 30, 0, 3, true, false,
         "unitpanel_strategic_move_icon_hint_not_full_ap_or_frozen", "unitpanel_airfight_icon_hint_no_target",
         "unitpanel_recon_icon_hint_already_performed"},
        {"no points left", kFighter, 0, 12, 30, 0, 3, false, true,
         "unitpanel_strategic_move_icon_hint_not_full_ap_or_frozen", "unitpanel_airfight_icon_hint_not_enough_ap_or_frozen",
         "unitpanel_recon_icon_hint_not_enough_ap"},
        {"a bomber", kTacticalBomber, 10, 10, 30, 0, 3, false, true, "unitpanel_strategic_move_icon_hint_air",
         "unitpanel_airfight_icon_hint_not_airfighter_unit", "unitpanel_recon_icon_hint"},
    };
    // Enough strategic points for every row, so that a lack of them can't be the reason given
    // before the condition under test.
    world.Country(1).strategicMovementPoints = 10;
    for (const auto& c : cases) {
        auto* unit = Air(1, 2, 3, c.type, 10, 1, c.startingPoints);
        unit->SetActionPoints(c.points);
        unit->SetSupply(c.supply);
        unit->turnsWithoutSupply = c.turnsWithoutSupply;
        unit->SetSupplySourceCol(c.sourceColumn);
        unit->SetSupplySourceRow(c.sourceColumn == -1 ? -1 : 3);
        unit->airReconDone = c.reconDone;
        // At level 4 the enemy is a valid target and at 2 it is not seen well enough, which turns
        // the air fight's answer into the one for no target.
        enemy->spottedLevel = c.enemySeen ? 4 : 2;
        std::wstring text;
        // The return value and the text must agree: the call answers true exactly when the
        // expected text is the one for an order that can be given. The same pattern follows for
        // the other two hints.
        EXPECT_EQ(unit->StrategicMoveHint(&text), std::string(c.strategic) == "unitpanel_strategic_move_icon_hint_air") << c.name;
        EXPECT_EQ(text, std::wstring(gStringBase.LookupText(c.strategic))) << c.name;
        EXPECT_EQ(unit->AirFightHint(&text), std::string(c.fight) == "unitpanel_airfight_icon_hint") << c.name;
        EXPECT_EQ(text, std::wstring(gStringBase.LookupText(c.fight))) << c.name;
        EXPECT_EQ(unit->ReconHint(&text), std::string(c.recon) == "unitpanel_recon_icon_hint") << c.name;
        EXPECT_EQ(text, std::wstring(gStringBase.LookupText(c.recon))) << c.name;
        unit->Kill();
    }
    // Not enough strategic movement points for the type (row 132: 2 for a fighter).
    world.Country(1).strategicMovementPoints = 1;
    auto* unit = Air(1, 2, 3, kFighter, 10, 1, 12);
    // A supply source is set so that its absence can't be the reason given; just the strategic
    // points are short, 1 against the 2 a fighter needs.
    unit->SetSupplySourceCol(3);
    unit->SetSupplySourceRow(3);
    std::wstring text;
    EXPECT_FALSE(unit->StrategicMoveHint(&text));
    EXPECT_EQ(text, std::wstring(gStringBase.LookupText("unitpanel_strategic_move_icon_hint_no_smp")));
}

// --- The checks of the orders ---

TEST_F(AirUnits, TheOrdersChecksAnswerWhyNot) {
    auto* fighter = Air(1, 2, 3, kFighter, 10, 1, 12);
    auto* bomber = Air(1, 3, 3, kTacticalBomber, 10, 1, 10);
    auto* enemy = Air(2, 6, 3, kTacticalBomber, 6);
    world.currentCountry = 1;
    // The arguments are the target's column and row and then the country giving the order. An
    // empty text means allowed, so the refusals below only have to be something other than empty.
    EXPECT_EQ(RebaseRefusal(*fighter, 1, 1, 1), L"");
    EXPECT_NE(RebaseRefusal(*fighter, 6, 1, 1), L"");   // the enemy's hex
    EXPECT_NE(RebaseRefusal(*fighter, 3, 3, 1), L"");   // held
    EXPECT_NE(RebaseRefusal(*fighter, 1, 1, 2), L"");   // another country's order
    // The move must change three things together: the unit's own position, the pointer of the new
    // hex and that of the old one. A hex left pointing at the unit would count as held.
    fighter->RebaseTo(1, 1);
    EXPECT_EQ(fighter->column, 1);
    EXPECT_EQ(world.map.GetHex(1, 1).unit, fighter);
    EXPECT_EQ(world.map.GetHex(2, 3).unit, nullptr);
    EXPECT_NE(RebaseRefusal(*fighter, 2, 3, 1), L"");   // no points left
    EXPECT_EQ(AirFightRefusal(*bomber, enemy, 1, false),
              std::wstring(gStringBase.LookupText("unitpanel_airfight_icon_hint_not_airfighter_unit")));
    auto* hunter = Air(1, 2, 5, kFighter, 10);
    EXPECT_EQ(AirFightRefusal(*hunter, enemy, 1, true), L"");
    // Lowers the sighting to show what the last argument does: with true the order comes from a
    // player and needs a visible target, with false the computer may attack all the same.
    enemy->spottedLevel = 2;
    EXPECT_NE(AirFightRefusal(*hunter, enemy, 1, true), L"");  // the player must see the target
    EXPECT_EQ(AirFightRefusal(*hunter, enemy, 1, false), L"");  // the computer need not
    EXPECT_EQ(ReconRefusal(*hunter, 6, 3, 1), L"");
    EXPECT_NE(ReconRefusal(*hunter, 1, 3, 1), L"");  // own land
    hunter->airReconDone = true;
    EXPECT_EQ(ReconRefusal(*hunter, 6, 3, 1),
              std::wstring(gStringBase.LookupText("unitpanel_recon_icon_hint_already_performed")));
}

}  // namespace

namespace {

// --- Reconnaissance of sea zones ---

// The ship world with column 9 the sea zone "Outer Sea" (node 3) and the hex (8, 0) the "Inner Sea" (node
// 2); a detection chance of 50 for every country.
class AirSeaRecon : public ::testing::Test {
protected:
    void SetUp() override {
        LoadShippedStrings();
        for (int id = 1; id <= cTestWorld::kCountries; ++id) world.Country(id).techLevel[kTechAircraft] = 1;
        for (int i = 0; i <= 50; ++i) world.SetAllInt(484 + i, 0);
        // The whole range is cleared first and the single 50 is written after it; in the other
        // order the loop would wipe it out again. It leaves one known chance for the sight rolls
        // below.
        for (int slot = 1179; slot <= 1186; ++slot) world.SetAllInt(slot, 0);
        world.SetAllInt(1179, 50);
        world.fogOfWar = 1;
        cMap& map = world.map;
        for (int row = 0; row < map.GetHeight(); ++row) Water(9, row, 3);
        Water(8, 0, 2);
        scout = Air(1, 4, 3, kFighter, 10);
    }

    // Terrain and node are set together because a zone is found through the hex's node. Node 0
    // stands for water that belongs to no zone.
    void Water(int column, int row, int node) {
        world.map.GetHex(column, row).terrain = TERRAIN_WATER;
        world.map.GetHex(column, row).seaNode = node;
    }
    cJednostkaLotnicza* Air(int owner, int column, int row, int type, int strength, int level = 1, int points = 2) {
        cJednostkaLotnicza* unit = world.AddAir(owner, column, row, type);
        unit->SetStrength(strength);
        unit->level = level;
        unit->SetSupply(30);
        unit->SetStartingActionPoints(points);
        unit->SetActionPoints(points);
        unit->spottedLevel = 6;
        return unit;
    }
    // An enemy battleship the scout's country has not seen, in a fleet of the node.
    cJednostkaMorska* HiddenShip(int node, int owner = 2) {
        // Every call makes a new fleet for the ship, so a node can hold several, and a test that
        // loops has to move the old ones away.
        cJednostkaMorska* ship = world.AddShip(world.AddFleet(owner, node), kBattleship);
        ship->spottedLevel = 0;
        return ship;
    }

    cNavalWorld world;
    cJednostkaLotnicza* scout = nullptr;
    sCombatResult result;
};

TEST_F(AirSeaRecon, TheFlightLooksIntoTheZoneUnlessAnInterceptorTurnsItBack) {
    using Draw = cScriptedDraws::sDraw;
    // A flight uses two scripts: `dice` for a possible interception and `sight` for the look into
    // the zone. In a sight roll {0, 100, 30} the 30 is the value drawn, and 50 still sights a ship
    // at a chance of 50. The {0, 0, 0} that follows picks the ship to show from the one that was
    // seen.
    const struct {
        const char* name;
        int interceptor;  // 0 none, 1 a carrier in the zone, 2 a weak fighter covering it
        bool seenBefore;
        std::vector<Draw> dice, sight;
        bool looked, seen;
        int kind, scoutStrength;
    } cases[] = {
        {"nobody meets it and the ship is sighted", 0, false, {}, {{0, 100, 30}, {0, 0, 0}}, true, true, kCombatReconnaissance, 10},
        {"nobody meets it, the ship stays hidden", 0, false, {}, {{0, 100, 80}}, true, false, kCombatReconnaissance, 10},
        // The ships seen before keep their sighting: no new chance is drawn for them.
        {"a ship seen before stays seen", 0, true, {}, {{0, 0, 0}}, true, true, kCombatReconnaissance, 10},
        // Carrier HP 40 + warship level 3 against 10 + 1: column +4, die 6: the carrier loses 1, the scout 5.
        {"a carrier in the zone turns it back", 1, false, {D::Die(6)}, {}, false, false, kCombatInterception, 5},
        // Fighter 6 + 1 against 10 + 1: column -4, die 1: the fighter loses 2, the scout nothing.
        {"a covering fighter is beaten off", 2, false, {D::Die(1)}, {{0, 100, 50}, {0, 0, 0}}, true, true, kCombatReconnaissance, 10},
    };
    for (const auto& c : cases) {
        // The scout and the zone are shared by all the cases, so what the flight before changed is
        // put back here: strength, points, the flag and the node's counts.
        scout->SetStrength(10);
        scout->SetActionPoints(2);
        scout->airReconDone = false;
        world.seaGraph.Node(3).ResetShipCounts(false);
        cJednostkaMorska* ship = HiddenShip(3);
        if (c.seenBefore) {
            ship->spottedLevel = 6;
            // A ship seen earlier has to be known in two places, in its own sighting and in the
            // node's count. Setting just one would describe a state that doesn't fit together.
            world.seaGraph.Node(3).visibleEnemyShips[static_cast<size_t>(ShipCountColumn(*ship, 3))] = 1;
        }
        cJednostkaMorska* carrier = c.interceptor == 1 ? world.AddShip(world.AddFleet(2, 3), kAircraftCarrier, 40, 40) : nullptr;
        if (carrier) carrier->spottedLevel = 6;
        cJednostkaLotnicza* fighter = c.interceptor == 2 ? Air(2, 7, 3, kFighter, 6) : nullptr;
        D dice{}, sight{};
        dice.queue.assign(c.dice.begin(), c.dice.end());
        sight.queue.assign(c.sight.begin(), c.sight.end());
        // Sends the sight rolls to `sight` as long as the scope lives. It is declared after the
        // script, so C++ destroys it first and the script outlasts its use.
        cNavalDrawsScope scope(sight);
        sCombatResult outcome;
        scout->AirReconOfSeaZone(3, outcome, dice);
        // The kind tells how the flight ended and not whether there was a fight: beating off the
        // fighter still gives a reconnaissance, and being turned back gives an interception.
        EXPECT_EQ(outcome.kind, c.kind) << c.name;
        EXPECT_EQ(outcome.interceptionFought, c.interceptor != 0) << c.name;
        EXPECT_EQ(outcome.interceptionSucceeded, !c.looked) << c.name;
        EXPECT_EQ(ship->spottedLevel, c.seen ? 6 : 0) << c.name;
        EXPECT_EQ(world.seaGraph.Node(3).CountVisibleEnemyShips(), c.seen ? 1 : 0) << c.name;
        EXPECT_EQ(world.seaGraph.Node(3).shownEnemyUnit, c.seen ? ship : nullptr) << c.name;
        if (c.looked) {
            EXPECT_EQ(world.seaGraph.GetViewingCountry(), 1) << c.name;
        }
        EXPECT_EQ(scout->GetStrength(), c.scoutStrength) << c.name;
        EXPECT_EQ(scout->GetActionPoints(), 1) << c.name;
        EXPECT_TRUE(scout->airReconDone) << c.name;
        EXPECT_TRUE(gHidePortFleets) << c.name;
        // Both scripts must be used up. A roll left over would mean that a step, such as the sight
        // roll for the hidden ship, had been skipped.
        EXPECT_TRUE(dice.queue.empty() && sight.queue.empty()) << c.name;
        if (fighter) {
            EXPECT_EQ(fighter->GetStrength(), 4) << c.name;
        }
        if (carrier) {
            EXPECT_EQ(carrier->hitPoints, 39) << c.name;
        }
        // Each case's ships leave the zone.
        for (cFleet* fleet : world.fleets) fleet->node = 1;
        if (fighter) fighter->Kill();
    }
}

// Sighting a ship in a port and showing it are different things: the ship's level rises to 6 and
// the node counts it, yet no unit is picked for display.
TEST_F(AirSeaRecon, AFlightOverAPortCountsTheForeignFleetsItHides) {
    world.seaGraph.SetViewingCountry(1);
    cJednostkaMorska* ship = HiddenShip(4);
    D sight{{0, 100, 40}};  // a port picks no enemy ship to show
    cNavalDrawsScope scope(sight);
    D none{};
    scout->AirReconOfSeaZone(4, result, none);
    EXPECT_EQ(ship->spottedLevel, 6);
    EXPECT_EQ(world.seaGraph.Node(4).CountVisibleEnemyShips(), 1);
    EXPECT_EQ(world.seaGraph.Node(4).shownEnemyUnit, nullptr);
    EXPECT_TRUE(gHidePortFleets);
    EXPECT_TRUE(sight.queue.empty());
    // Without the flight the port hides the fleet again.
    CalculateNavalVisibility(world.seaGraph.Node(4), false);
    EXPECT_EQ(world.seaGraph.Node(4).CountVisibleEnemyShips(), 0);
}

TEST_F(AirSeaRecon, NodesOfZeroOrLessAreIgnoredAndNodesBeyondTheGraphEndTheProgram) {
    // Such nodes end the call before anything is spent or recorded, so the points, the flag and
    // the result all stay untouched.
    for (int node : {0, -3}) {
        D none{};
        scout->AirReconOfSeaZone(node, result, none);
        EXPECT_EQ(scout->GetActionPoints(), 2) << node;
        EXPECT_FALSE(scout->airReconDone) << node;
        EXPECT_EQ(result, sCombatResult{}) << node;
    }
    // While this object lives, a fatal error is thrown as an exception instead of ending the
    // program, and that is what lets the test observe it.
    FatalAsException fatal;
    D none{};
    EXPECT_THROW(scout->AirReconOfSeaZone(5, result, none), FatalError);
    // The node is checked before the flight is marked as done, so a failed call leaves the flag
    // clear.
    EXPECT_FALSE(scout->airReconDone);
}

// The flight itself doesn't refuse a unit without points; ReconRefusal and SeaReconRefusal do that
// beforehand. Here it goes ahead, and the points stop at 0 instead of going to -1. Zone 2 holds no
// ship, so no sight roll is needed.
TEST_F(AirSeaRecon, ASecondFlightWithoutPointsLeftSpendsNone) {
    scout->SetActionPoints(0);
    D sight{};
    cNavalDrawsScope scope(sight);
    D none{};
    scout->AirReconOfSeaZone(2, result, none);
    EXPECT_EQ(scout->GetActionPoints(), 0);
    EXPECT_EQ(result.kind, kCombatReconnaissance);
}

TEST_F(AirSeaRecon, EachSeaZoneInRangeIsOneTargetMarkedWhole) {
    Water(8, 7, 0);  // water of no zone: nothing to look into
    // Enemy land: columns 5-7, eight rows; and the zones 2 and 3.
    const int expected = 3 * 8 + 2;
    // A zone marked before (the selection of a zone) still counts.
    world.map.HighlightSeaZone(world.seaGraph, 1, 3, 0x4000, false);
    // Both calls must return 26: 24 land hexes and 2 zones. Zone 3 covers eight hexes but counts
    // once, though marking has to reach all eight. Land targets carry the bit 256, sea zones
    // 0x4000.
    EXPECT_EQ(scout->MarkReconTargets(false), expected);
    EXPECT_EQ(scout->MarkReconTargets(true), expected);
    for (int row = 0; row < world.map.GetHeight(); ++row) EXPECT_EQ(world.map.GetHex(9, row).highlightBits & 0x4000, 0x4000) << row;
    EXPECT_EQ(world.map.GetHex(8, 0).highlightBits & 0x4000, 0x4000);
    EXPECT_EQ(world.map.GetHex(8, 7).highlightBits, 0);
    EXPECT_EQ(world.map.GetHex(5, 3).highlightBits & 256, 256);
    EXPECT_EQ(world.map.GetHex(8, 3).highlightBits, 0);  // an ally's
    // With the aircraft level gone the range is the unit's own hex: no zone is reached.
    world.Country(1).techLevel[kTechAircraft] = 0;
    EXPECT_EQ(scout->MarkReconTargets(false), 0);
}

TEST_F(AirSeaRecon, TheChecksOfAFlightOverASeaZone) {
    const std::wstring noPoints = gStringBase.LookupText("unitpanel_recon_icon_hint_not_enough_ap");
    const std::wstring done = gStringBase.LookupText("unitpanel_recon_icon_hint_already_performed");
    Water(8, 7, 0);
    const struct {
        const char* name;
        int column, row, points, aircraftLevel;
        bool reconDone;
        std::wstring refusal;
    } cases[] = {
        {"a zone in range", 9, 5, 2, 1, false, L""},
        {"no points", 9, 5, 0, 1, false, noPoints},
        {"reconnoitred already", 9, 5, 2, 1, true, done},
        {"water of no zone", 8, 7, 2, 1, false, L"the hex belongs to no sea zone"},
        {"out of range", 9, 5, 2, 0, false, L"the sea zone lies beyond the air range"},
    };
    for (const auto& c : cases) {
        scout->SetActionPoints(c.points);
        scout->airReconDone = c.reconDone;
        world.Country(1).techLevel[kTechAircraft] = c.aircraftLevel;
        EXPECT_EQ(ReconRefusal(*scout, c.column, c.row, 1), c.refusal) << c.name;
        // The same question asked by node instead of by hex. Both ways must give the same answer,
        // including node 0 for water of no zone, or the order and its display could disagree.
        EXPECT_EQ(SeaReconRefusal(*scout, world.map.GetHex(c.column, c.row).seaNode, 1), c.refusal) << c.name;
    }
    // The last case left the technology at 0. Range, points and flag are made good again, so that
    // the wrong country is the one reason left for a refusal.
    world.Country(1).techLevel[kTechAircraft] = 1;
    scout->SetActionPoints(2);
    scout->airReconDone = false;
    EXPECT_EQ(SeaReconRefusal(*scout, 3, 2), scout->GetName() + std::wstring(L" belongs to another country"));
}

}  // namespace
