// The resolution of land assaults with scripted dice: losses, overrun, retreat, surrender, the computer's
// edge, experience, flags and the reports.
#include <gtest/gtest.h>

#include <limits>

#include "combat_fixture.h"
#include "kit/text_codec.h"
#include "units/land_movement.h"

namespace {

using D = cScriptedDraws;

// Each die a 2, each per cent 1, the computer's edge not taken.
class cEvenDraws : public cCombatDraws {
public:
    int Range(int a, int b) override { return b == 6 ? 2 : a; }
    float Unit() override { return 0.5f; }
};

class LandCombat : public ::testing::Test {
protected:
    void SetUp() override { LoadShippedStrings(); }

    // The defender: infantry of country 2 at (5, 3).
    cJednostkaLadowa* Defender() { return world.AddLand(2, 5, 3); }
    cJednostkaLadowa* AttackerAt(cJednostka* defender, int side, int owner = 1, int type = kInfantry) {
        const sHexCoord at = Beside(defender, side);
        return world.AddLand(owner, at.column, at.row, type);
    }
    // A unit of country 2 on the neighbour, so that no retreat goes there.
    void Block(cJednostka* defender, int side) {
        const sHexCoord at = Beside(defender, side);
        world.AddLand(2, at.column, at.row);
    }
    bool Alive(const cUnit* unit) {
        return std::find(world.units.landUnits.begin(), world.units.landUnits.end(), unit) != world.units.landUnits.end() ||
               std::find(world.units.airUnits.begin(), world.units.airUnits.end(), unit) != world.units.airUnits.end();
    }
    // Retreats: base 100 - strength %, column and terrain factors 1.
    void AllowRetreats() {
        world.SetAllInt(1145, 100);
        for (int slot = 1044; slot <= 1058; ++slot) world.SetAll(slot, 1.0f);
    }

    cCombatWorld world;
    sCombatResult result;
};

TEST_F(LandCombat, OverrunDestroysTheDefenderWhateverTheDice) {
    world.Strength(1, 10.0f);
    world.Strength(2, 0.9f);
    for (int die = 1; die <= 6; ++die) {
        cCombatWorld fresh;
        fresh.Strength(1, 10.0f);
        fresh.Strength(2, 0.9f);
        auto* defender = fresh.AddLand(2, 5, 3);
        const sHexCoord at = Beside(defender, HEX_N);
        auto* attacker = fresh.AddLand(1, at.column, at.row);
        cAssaultPlan plan = PlanAgainst(defender, {{HEX_N, attacker}});
        D draws{D::Die(die), D::Die(7 - die), D::Real(0.5)};
        sCombatResult outcome;
        ASSERT_TRUE(plan.Resolve(outcome, draws));
        EXPECT_EQ(plan.defender, nullptr);
        EXPECT_TRUE(outcome.defenderKilled);
        EXPECT_NEAR(outcome.defenderLosses, 0.9f, 1e-6);
        EXPECT_EQ(outcome.attackerLosses, 0.0f);
        EXPECT_EQ(attacker->GetStrengthPercent(), 100);
        EXPECT_EQ(draws.rolledColumn, 7);
        EXPECT_EQ(fresh.map.GetHex(5, 3).unit, nullptr);
        // The whole strength lost is the country's loss, as any other loss.
        EXPECT_NEAR(fresh.relations.GetLosses(1, 2), 0.9f, 1e-6);
        EXPECT_EQ(fresh.relations.GetLosses(2, 1), 0.0f);
        EXPECT_TRUE(fresh.OnePlacePerUnit());
        EXPECT_TRUE(draws.queue.empty());
    }
}

TEST_F(LandCombat, WeakAttackSparesTheDefenderButCostsTheAttackers) {
    world.Strength(1, 0.5f);
    world.Strength(2, 1.0f);
    AllowRetreats();  // a weak attack tries no retreat, even at 40 %
    auto* defender = Defender();
    defender->SetStrengthPercent(40);
    world.Strength(2, 2.5f);  // 40 % of 2.5: a defence of 1
    auto* attacker = AttackerAt(defender, HEX_N);
    world.Tables(30.0f, 0.5f);
    cAssaultPlan plan = PlanAgainst(defender, {{HEX_N, attacker}});
    D draws{D::Die(3), D::Die(2), D::Real(0.5)};
    ASSERT_TRUE(plan.Resolve(result, draws));
    EXPECT_EQ(draws.rolledColumn, 1);
    EXPECT_EQ(defender->GetStrengthPercent(), 40);
    EXPECT_EQ(result.defenderLosses, 0.0f);
    EXPECT_EQ(world.relations.GetLosses(1, 2), 0.0f);
    // p = 40 x 30 / 100 = 12 %, D = 2.5 x 12 / 100 = 0.3, R = 0.5 x 0.3 = 0.15: 30 % of a strength of 0.5.
    EXPECT_NEAR(result.attackerLosses, 0.15f, 1e-6);
    EXPECT_NEAR(world.relations.GetLosses(2, 1), 0.15f, 1e-6);
    EXPECT_EQ(attacker->GetStrengthPercent(), 70);
    EXPECT_FALSE(result.defenderRetreated);
    EXPECT_TRUE(draws.queue.empty());
}

// What the result's blocks and the reports say beside the figures: two attackers' losses one a line (a lone
// attacker's is its side's line alone); an attack weaker than 1 to 1 says it cannot hurt the defender; an air
// unit's defence is named a fixed figure, not its own strength, and the sum of effective strengths is the
// attackers'.
TEST_F(LandCombat, TheResultSaysWhyAndEachLossOnce) {
    const struct {
        const char* what;
        float attackerStrength;
        bool twoAttackers, airDefender;
        std::vector<const wchar_t*> attackerSays, defenderSays, reportsSay;
        const wchar_t* attackerNeverSays;
    } cases[] = {
        {"a lone attacker", 10.0f, false, false, {L"Strength 10.00"}, {L"Guard holds its hex"},
         {L"Lancers loses 1.20 strength"}, L"Lancers loses"},
        {"two attackers", 5.0f, true, false, {L"Lancers loses ", L"Hussars loses "}, {},
         {L"Lancers loses ", L"Hussars loses "}, L"no such line"},
        {"too weak", 2.0f, false, false, {L"The attack was weaker than 1 to 1: it cannot hurt the defender."},
         {L"The attack was weaker than 1 to 1: it cannot hurt the defender.", L"Guard holds its hex"},
         {L"Strength: attacker 2.00 (the effective strengths together), defender 5.00",
          L"The attack was weaker than 1 to 1: it cannot hurt the defender."},
         L"Lancers loses"},
        {"an air unit", 2.0f, false, true, {L"Lancers loses no strength"},
         {L"Strength 1.00, modifier 100%, effective 1.00",
          L"An air unit on the ground defends with a fixed strength of 1.00, whatever its own."},
         {L"Strength: attacker 2.00 (the effective strengths together), defender 1.00",
          L"An air unit on the ground defends with a fixed strength of 1.00, whatever its own."},
         L"weaker than 1 to 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cCombatWorld fresh;
        fresh.Tables(50.0f, 0.5f);
        fresh.Strength(1, c.attackerStrength);
        fresh.Strength(2, 10.0f);
        cJednostka* defender = nullptr;
        if (c.airDefender) {
            auto* air = fresh.AddAir(2, 5, 3);
            air->SetStrength(10);
            defender = air;
        } else {
            auto* land = fresh.AddLand(2, 5, 3);
            land->SetStrengthPercent(50);
            defender = land;
        }
        defender->SetName(L"Guard");
        auto attackerAt = [&](int side, const wchar_t* name) {
            const sHexCoord at = Beside(defender, side);
            cJednostkaLadowa* unit = fresh.AddLand(1, at.column, at.row);
            unit->SetName(name);
            return unit;
        };
        std::vector<std::pair<int, cJednostka*>> attackers = {{HEX_N, attackerAt(HEX_N, L"Lancers")}};
        if (c.twoAttackers) attackers.push_back({HEX_S, attackerAt(HEX_S, L"Hussars")});
        for (int side = HEX_N; side < kHexDirections; ++side)
            if (side != HEX_N && side != HEX_S) {
                const sHexCoord at = Beside(defender, side);
                fresh.AddLand(2, at.column, at.row);  // no way to retreat
            }
        cAssaultPlan plan = PlanAgainst(defender, {});
        for (const auto& [side, unit] : attackers) plan.SetAttacker(side, unit);
        cEvenDraws draws;
        sCombatResult outcome;
        ASSERT_TRUE(plan.Resolve(outcome, draws));
        for (const wchar_t* line : c.attackerSays)
            EXPECT_NE(outcome.attackerDetails.find(line), std::wstring::npos) << EncodeUtf8(outcome.attackerDetails);
        for (const wchar_t* line : c.defenderSays)
            EXPECT_NE(outcome.defenderDetails.find(line), std::wstring::npos) << EncodeUtf8(outcome.defenderDetails);
        EXPECT_EQ(outcome.attackerDetails.find(c.attackerNeverSays), std::wstring::npos)
            << EncodeUtf8(outcome.attackerDetails);
        ASSERT_EQ(fresh.reports.size(), 2u);
        for (const sReport& report : fresh.reports)
            for (const wchar_t* line : c.reportsSay)
                EXPECT_NE(report.text.find(line), std::wstring::npos) << EncodeUtf8(report.text);
    }
}

TEST_F(LandCombat, LossesFollowTheTablesAndTheLossesMatrix) {
    world.Strength(1, 10.0f);
    world.Strength(3, 10.0f);
    world.Strength(2, 8.0f);
    // Attacker's die 4 and column 2 pick the defender's loss; defender's die 5 the attackers' factor.
    world.constants.SetFloat(147 + 7 * 4 + 2, 25.0f);
    world.constants.SetFloat(189 + 7 * 5 + 2, 2.0f);
    auto* defender = Defender();
    defender->effectiveness = 50;  // defence 4; the attackers' factor halves
    auto* north = AttackerAt(defender, HEX_N);
    auto* south = AttackerAt(defender, HEX_S, 3);
    south->SetStrengthPercent(50);
    cAssaultPlan plan = PlanAgainst(defender, {{HEX_N, north}, {HEX_S, south}});
    ASSERT_EQ(plan.OddsColumn(), 3);  // 15 against 4
    world.ConstantsOf(1).SetFloat(242, 0.6f);  // two directions: 9 against 4, column 2
    D draws{D::Die(4), D::Die(5), D::Real(0.5)};
    ASSERT_TRUE(plan.Resolve(result, draws));
    ASSERT_EQ(draws.rolledColumn, 2);
    // p = 25 %, D = 8 x 25 / 100 = 2; R = 2 x 0.5 x 2 = 2, shared 10 : 5: 4/3 and 2/3. Each share falls in whole
    // per cents of the unit's full 10: 13.3 % and 6.7 % truncated, 1.3 and 0.6 lost, and those are counted.
    EXPECT_EQ(defender->GetStrengthPercent(), 75);
    EXPECT_NEAR(result.defenderLosses, 2.0f, 1e-5);
    EXPECT_NEAR(world.relations.GetLosses(3, 2), 2.0f, 1e-5);  // the last attacker's country
    EXPECT_EQ(north->GetStrengthPercent(), 87);
    EXPECT_EQ(south->GetStrengthPercent(), 44);
    EXPECT_NEAR(world.relations.GetLosses(2, 1), 1.3f, 1e-5);
    EXPECT_NEAR(world.relations.GetLosses(2, 3), 0.6f, 1e-5);
    EXPECT_NEAR(result.attackerLosses, 1.9f, 1e-5);
    EXPECT_EQ(result.attackerCountry, 3);
    EXPECT_EQ(result.defenderCountry, 2);
    EXPECT_EQ(result.kind, kCombatLand);
    // Two attackers: both flagged, and the defender as attacked.
    EXPECT_TRUE(north->attacked);
    EXPECT_TRUE(south->attacked);
    EXPECT_TRUE(defender->wasAttacked);
    EXPECT_EQ(world.undoClears, 1);
}

TEST_F(LandCombat, ASingleAttackerLeavesTheFlagsAsTheyWere) {
    auto* defender = Defender();
    auto* attacker = AttackerAt(defender, HEX_NE);
    cAssaultPlan plan = PlanAgainst(defender, {{HEX_NE, attacker}});
    D draws{D::Die(1), D::Die(1), D::Real(0.5)};
    ASSERT_TRUE(plan.Resolve(result, draws));
    EXPECT_FALSE(attacker->attacked);
    EXPECT_FALSE(defender->wasAttacked);
}

// Row 34 gives the attack cost of doctrine levels 0-5; a scenario whose highest doctrine is above 5 lets a level
// past the row be reached (an event's Country.SetTechLevel), and it pays the last value, as its action points
// read the last row: the assault and the move range's marking ask the one cost.
TEST_F(LandCombat, AttackCostsActionPointsDownToZero) {
    const struct {
        int doctrine;
        int cost;
    } cases[] = {{2, 4}, {5, 5}, {6, 5}, {9, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.doctrine);
        cCombatWorld fresh;
        fresh.ConstantsOf(1).SetInt(855 + kTechLandDoctrine, 6);  // the scenario's highest doctrine
        fresh.Country(1).techLevel[kTechLandDoctrine] = c.doctrine;
        for (int level = 0; level <= 5; ++level) fresh.ConstantsOf(1).SetInt(370 + level, level == 5 ? 5 : 4);
        fresh.ConstantsOf(1).SetInt(376, 0);  // the row after: never read
        cJednostkaLadowa* defender = fresh.AddLand(2, 5, 3);
        const sHexCoord north = Beside(defender, HEX_N), south = Beside(defender, HEX_S);
        cJednostkaLadowa* rich = fresh.AddLand(1, north.column, north.row);
        cJednostkaLadowa* poor = fresh.AddLand(1, south.column, south.row);
        rich->SetActionPoints(10);
        poor->SetActionPoints(3);
        EXPECT_EQ(AttackCost(*rich), c.cost);
        cAssaultPlan plan = PlanAgainst(defender, {{HEX_N, rich}, {HEX_S, poor}});
        D draws{D::Die(1), D::Die(1), D::Real(0.5)};
        ASSERT_TRUE(plan.Resolve(result, draws));
        EXPECT_EQ(rich->GetActionPoints(), 10 - c.cost);
        EXPECT_EQ(poor->GetActionPoints(), 0);
    }
}

// Row 34 comes from the scenario's file: a value below nothing costs nothing (an attack never gives action points)
// and the largest takes all the unit has, whatever the doctrine's row.
TEST_F(LandCombat, AnAttackCostOutsideReasonCostsNothingOrAllTheUnitHas) {
    constexpr int kLeast = std::numeric_limits<int>::min(), kMost = std::numeric_limits<int>::max();
    const struct {
        int doctrine;
        int value;
        int cost;
        int left;
    } cases[] = {{1, -3, 0, 10}, {5, kLeast, 0, 10}, {9, kLeast, 0, 10}, {3, kMost, kMost, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "doctrine " << c.doctrine << ", row value " << c.value);
        cCombatWorld fresh;
        fresh.ConstantsOf(1).SetInt(855 + kTechLandDoctrine, 9);
        fresh.Country(1).techLevel[kTechLandDoctrine] = c.doctrine;
        for (int level = 0; level <= 5; ++level) fresh.ConstantsOf(1).SetInt(370 + level, c.value);
        cJednostkaLadowa* defender = fresh.AddLand(2, 5, 3);
        const sHexCoord north = Beside(defender, HEX_N);
        cJednostkaLadowa* attacker = fresh.AddLand(1, north.column, north.row);
        attacker->SetActionPoints(10);
        EXPECT_EQ(AttackCost(*attacker), c.cost);
        cAssaultPlan plan = PlanAgainst(defender, {{HEX_N, attacker}});
        D draws{D::Die(1), D::Die(1), D::Real(0.5)};
        ASSERT_TRUE(plan.Resolve(result, draws));
        EXPECT_EQ(attacker->GetActionPoints(), c.left);
    }
}

// Only when the random real is above 0.1, and only for the computer's side against a human's.
TEST_F(LandCombat, TheComputersDieBonus) {
    struct sCase {
        bool attackerHuman;
        bool defenderHuman;
        int defenderPbem;
        double real;
        int attackerDie;
        int defenderDie;
        int usedAttacker;
        int usedDefender;
    } cases[] = {
        {false, true, 0, 0.5, 3, 3, 4, 3},   // computer attacks a human
        {false, true, 0, 0.1, 3, 3, 3, 3},   // the real must be above 0.1
        {false, true, 0, 0.5, 6, 2, 6, 2},   // a 6 stays 6
        {true, false, 0, 0.5, 2, 5, 2, 6},   // a human attacks the computer
        {true, false, 0, 0.5, 2, 6, 2, 6},
        {true, true, 0, 0.5, 2, 2, 2, 2},    // two humans
        {false, false, 0, 0.9, 2, 2, 2, 2},  // the computer against itself
        {false, false, 3, 0.9, 2, 2, 3, 2},  // a play-by-e-mail player is no computer
    };
    for (const sCase& c : cases) {
        cCombatWorld fresh;
        fresh.Country(1).humanControlled = c.attackerHuman;
        fresh.Country(2).humanControlled = c.defenderHuman;
        fresh.Country(2).pbemPlayer = c.defenderPbem;
        auto* defender = fresh.AddLand(2, 5, 3);
        const sHexCoord at = Beside(defender, HEX_N);
        cAssaultPlan plan = PlanAgainst(defender, {{HEX_N, fresh.AddLand(1, at.column, at.row)}});
        D draws{D::Die(c.attackerDie), D::Die(c.defenderDie), D::Real(c.real)};
        sCombatResult outcome;
        ASSERT_TRUE(plan.Resolve(outcome, draws));
        EXPECT_EQ(draws.rolledAttacker, c.usedAttacker);
        EXPECT_EQ(draws.rolledDefender, c.usedDefender);
    }
}

// About nine assaults in ten give the computer's attacker its bonus, on the game's own generator.
TEST_F(LandCombat, TheComputersBonusComesNineTimesInTen) {
    SeedRandom(4242);
    int below6 = 0;
    int bonus = 0;
    for (int i = 0; i < 1000; ++i) {
        cCombatWorld fresh;
        fresh.Country(2).humanControlled = true;
        fresh.Tables(0.0f, 0.0f);
        auto* defender = fresh.AddLand(2, 5, 3);
        const sHexCoord at = Beside(defender, HEX_N);
        cAssaultPlan plan = PlanAgainst(defender, {{HEX_N, fresh.AddLand(1, at.column, at.row)}});
        struct sWatch : cCombatDraws {
            int drawn = 0;
            int used = 0;
            int Range(int a, int b) override {
                const int value = cCombatDraws::Range(a, b);
                if (drawn == 0) drawn = value;
                return value;
            }
            void Rolled(int attackerDie, int, int) override { used = attackerDie; }
        } watch;
        sCombatResult outcome;
        ASSERT_TRUE(plan.Resolve(outcome, watch));
        if (watch.drawn == 6) continue;  // a 6 cannot show it
        ++below6;
        if (watch.used == watch.drawn + 1) ++bonus;
    }
    EXPECT_NEAR(bonus / static_cast<double>(below6), 0.9, 0.035);
}

TEST_F(LandCombat, NoRetreatFromACityAFortAboveHalfStrengthOrAHarbour) {
    struct sCase {
        const char* name;
        bool city;
        int fort;
        int percent;
        int type;
    } cases[] = {{"city", true, 0, 40, kInfantry},
                 {"fort", false, 1, 40, kInfantry},
                 {"above half", false, 0, 51, kInfantry},
                 {"harbour", false, 0, 40, kArtificialHarbour}};
    for (const sCase& c : cases) {
        cCombatWorld fresh;
        fresh.SetAllInt(1145, 100);
        for (int slot = 1044; slot <= 1058; ++slot) fresh.SetAll(slot, 1.0f);
        fresh.Tables(0.0f, 0.0f);
        fresh.ConstantsOf(2).SetFloat(1130, 40.0f);  // the harbour's fixed per cent
        fresh.ConstantsOf(2).SetFloat(57 + kArtificialHarbour, 10.0f);
        cJednostkaLadowa* defender =
            c.type == kArtificialHarbour ? fresh.AddLand<cMulberry>(2, 5, 3, c.type) : fresh.AddLand(2, 5, 3, c.type);
        defender->SetStrengthPercent(c.percent);
        if (c.city) fresh.AddCity(5, 3, 0, 0);
        fresh.map.GetHex(5, 3).fortLevel = static_cast<uint8_t>(c.fort);
        const sHexCoord at = Beside(defender, HEX_N);
        cAssaultPlan plan = PlanAgainst(defender, {{HEX_N, fresh.AddLand(1, at.column, at.row)}});
        D draws{D::Die(1), D::Die(1), D::Real(0.5)};  // no retreat draw follows
        sCombatResult outcome;
        ASSERT_TRUE(plan.Resolve(outcome, draws)) << c.name;
        EXPECT_FALSE(outcome.defenderRetreated) << c.name;
        EXPECT_EQ(fresh.map.GetHex(5, 3).unit, defender) << c.name;
        EXPECT_TRUE(draws.queue.empty()) << c.name;
    }
}

// Attackers on sides 0 and 1, free sides 3 and 4 only: both score 110; side 3 is chosen first and side 4
// takes over when the coin shows 1.
TEST_F(LandCombat, RetreatTieBetweenSidesThreeAndFour) {
    for (int coin : {1, 2}) {
        cCombatWorld fresh;
        fresh.SetAllInt(1145, 100);
        for (int slot = 1044; slot <= 1058; ++slot) fresh.SetAll(slot, 1.0f);
        auto* defender = fresh.AddLand(2, 5, 3);
        defender->SetStrengthPercent(40);
        std::array<cJednostkaLadowa*, 2> attackers{};
        for (int side : {0, 1}) {
            const sHexCoord at = Beside(defender, side);
            attackers[side] = fresh.AddLand(1, at.column, at.row);
        }
        for (int side : {2, 5}) {
            const sHexCoord at = Beside(defender, side);
            fresh.AddLand(2, at.column, at.row);
        }
        cAssaultPlan plan = PlanAgainst(defender, {{0, attackers[0]}, {1, attackers[1]}});
        // 20 against 4 is column 5; the defender keeps 36 % and retreats (chance 64).
        D draws{D::Die(1), D::Die(1), D::Real(0.0), D::Percent(1), D::Coin(coin)};
        sCombatResult outcome;
        ASSERT_TRUE(plan.Resolve(outcome, draws));
        EXPECT_TRUE(outcome.defenderRetreated);
        const sHexCoord to = HexNeighbour(5, 3, coin == 1 ? 4 : 3);
        EXPECT_EQ(defender->column, to.column);
        EXPECT_EQ(defender->row, to.row);
        EXPECT_EQ(fresh.map.GetHex(to.column, to.row).unit, defender);
        EXPECT_EQ(fresh.map.GetHex(5, 3).unit, nullptr);
        // Side 4 is (4, 3), held by country 1 at war: the retreating side takes it. Side 3 was its own.
        EXPECT_EQ(fresh.map.GetHex(to.column, to.row).controller, 2);
        EXPECT_EQ(plan.defender, defender);
        EXPECT_TRUE(draws.queue.empty());
        EXPECT_TRUE(fresh.OnePlacePerUnit());
    }
}

TEST_F(LandCombat, RetreatChanceAndStandingFast) {
    for (const auto& [draw, retreats] : {std::pair{59, true}, std::pair{60, false}}) {
        cCombatWorld fresh;
        fresh.SetAllInt(1145, 100);
        for (int slot = 1044; slot <= 1058; ++slot) fresh.SetAll(slot, 1.0f);
        fresh.Tables(0.0f, 0.0f);
        auto* defender = fresh.AddLand(2, 5, 3);
        defender->SetStrengthPercent(40);  // chance 100 - 40 = 60: a draw below 60 retreats
        const sHexCoord at = Beside(defender, HEX_N);
        cAssaultPlan plan = PlanAgainst(defender, {{HEX_N, fresh.AddLand(1, at.column, at.row)}});
        D draws{D::Die(1), D::Die(1), D::Real(0.0), D::Percent(draw)};
        sCombatResult outcome;
        ASSERT_TRUE(plan.Resolve(outcome, draws));
        EXPECT_EQ(outcome.defenderRetreated, retreats) << draw;
        // With one attacker on side 0 the opposite side 3 scores 100 and wins without a tie.
        if (retreats) {
            EXPECT_EQ(defender->row, 4);
        }
    }
}

// A slot that names no neighbour on the map counts for no side: every direction scores 0 and every tie is
// lost, and the unit goes to the first free side instead of nowhere.
TEST_F(LandCombat, RetreatWithoutAScoreTakesTheFirstFreeSide) {
    AllowRetreats();
    auto* defender = world.AddLand(2, 5, 0);  // its north lies off the map
    defender->SetStrengthPercent(40);
    auto* far = world.AddLand(1, 0, 7);
    cAssaultPlan plan = PlanAgainst(defender, {{HEX_N, far}});
    // Free sides 2, 3 and 4 (sides 1 and 5 lie off the map too): three ties at 0, three coins lost.
    D draws{D::Die(1), D::Die(1), D::Real(0.0), D::Percent(1), D::Coin(2), D::Coin(2), D::Coin(2)};
    ASSERT_TRUE(plan.Resolve(result, draws));
    ASSERT_TRUE(result.defenderRetreated);
    EXPECT_EQ(sHexCoord(defender->column, defender->row), HexNeighbour(5, 0, HEX_SE));
    EXPECT_TRUE(draws.queue.empty());
    EXPECT_TRUE(world.OnePlacePerUnit());
}

TEST_F(LandCombat, SurrenderWithNoFreeNeighbour) {
    AllowRetreats();
    auto* defender = Defender();
    defender->SetStrengthPercent(40);
    auto* attacker = AttackerAt(defender, HEX_N);
    for (int side = 1; side < 6; ++side) Block(defender, side);
    cAssaultPlan plan = PlanAgainst(defender, {{HEX_N, attacker}});
    D draws{D::Die(1), D::Die(1), D::Real(0.0), D::Percent(1)};
    ASSERT_TRUE(plan.Resolve(result, draws));
    EXPECT_TRUE(result.defenderSurrendered);
    EXPECT_FALSE(result.defenderRetreated);
    EXPECT_EQ(plan.defender, nullptr);
    EXPECT_FALSE(Alive(defender));
    EXPECT_EQ(world.map.GetHex(5, 3).unit, nullptr);
    EXPECT_TRUE(world.OnePlacePerUnit());
}

// Neither the sea nor a hex without a controller takes a retreating unit.
TEST_F(LandCombat, CanRetreatNeedsAControlledFreeNeighbour) {
    struct sCase {
        const char* name;
        int controller;
        bool canRetreat;
    } cases[] = {{"own", 2, true}, {"enemy at war", 1, true}, {"neutral", 4, false}, {"none", 0, false},
                 {"beyond the countries", 77, false}};
    for (const sCase& c : cases) {
        cCombatWorld fresh;
        auto* unit = fresh.AddLand(2, 5, 3);
        for (int side = 1; side < 6; ++side) {
            const sHexCoord at = Beside(unit, side);
            fresh.AddLand(2, at.column, at.row);
        }
        fresh.map.GetHex(Beside(unit, 0).column, Beside(unit, 0).row).controller = static_cast<uint8_t>(c.controller);
        EXPECT_EQ(unit->CanRetreat(), c.canRetreat) << c.name;
    }
}

TEST_F(LandCombat, AnAirUnitSurvivesALossOfUpToFifteenHundredths) {
    for (const auto& [loss, killed] : {std::pair{60.0f, false}, std::pair{61.0f, true}}) {
        cCombatWorld fresh;
        fresh.Tables(loss, 3.0f);
        fresh.Strength(1, 2.0f);  // against the air defender's strength of 1: column 2
        auto* defender = fresh.AddAir(2, 5, 3);
        defender->SetStrength(7);
        const sHexCoord at = Beside(defender, HEX_N);
        auto* attacker = fresh.AddLand(1, at.column, at.row);
        cAssaultPlan plan = PlanAgainst(defender, {{HEX_N, attacker}});
        D draws{D::Die(2), D::Die(2), D::Real(0.5)};
        sCombatResult outcome;
        ASSERT_TRUE(plan.Resolve(outcome, draws));
        EXPECT_EQ(outcome.defenderKilled, killed) << loss;
        // The table's figure only decides the fate: the loss is nothing, or all its 7 strength.
        EXPECT_EQ(outcome.defenderLosses, killed ? 7.0f : 0.0f) << loss;
        EXPECT_EQ(outcome.attackerLosses, 0.0f);
        EXPECT_EQ(attacker->GetStrengthPercent(), 100);
        if (!killed) {
            EXPECT_EQ(defender->GetStrength(), 7);
        }
    }
}

TEST_F(LandCombat, AWeakAttackOnAnAirUnitHasNoEffect) {
    world.Strength(1, 1.0f);
    world.SetAll(261, 5.0f);
    world.Tables(100.0f, 1.0f);
    auto* defender = world.AddAir(2, 5, 3);
    cAssaultPlan plan = PlanAgainst(defender, {{HEX_N, AttackerAt(defender, HEX_N)}});
    D draws{D::Die(6), D::Die(1), D::Real(0.5)};
    ASSERT_TRUE(plan.Resolve(result, draws));
    EXPECT_FALSE(result.defenderKilled);
    EXPECT_EQ(result.defenderLosses, 0.0f);
}

TEST_F(LandCombat, AnAttackerWithoutStrengthLeftIsDestroyed) {
    world.Strength(1, 10.0f);
    world.Strength(2, 10.0f);
    world.Tables(50.0f, 4.0f);  // D = 5, R = 20
    auto* defender = Defender();
    auto* strong = AttackerAt(defender, HEX_N);
    auto* weak = AttackerAt(defender, HEX_S);
    weak->SetStrengthPercent(1);
    cAssaultPlan plan = PlanAgainst(defender, {{HEX_N, strong}, {HEX_S, weak}});
    // The defender, down to 50 %, checks for a retreat with no chance and stands fast.
    D draws{D::Die(1), D::Die(1), D::Real(0.5), D::Percent(1)};
    ASSERT_TRUE(plan.Resolve(result, draws));
    // The shares of R by strength, 19.8 and 0.198, are more than the strong unit has and 1 % of the weak one's
    // full 10: each loses (and each country counts) only what it had, 10 and 0.1.
    EXPECT_TRUE(result.attackerKilled);
    EXPECT_NE(result.attackerDetails.find(L"loses 10.00 strength"), std::wstring::npos) << EncodeUtf8(result.attackerDetails);
    EXPECT_NE(result.attackerDetails.find(L"loses 0.10 strength"), std::wstring::npos) << EncodeUtf8(result.attackerDetails);
    EXPECT_NEAR(result.attackerLosses, 10.1f, 1e-5);
    EXPECT_NEAR(world.relations.GetLosses(2, 1), 10.1f, 1e-5);
    EXPECT_NE(result.attackerText.find(L"10.10"), std::wstring::npos) << EncodeUtf8(result.attackerText);
    EXPECT_FALSE(Alive(strong));
    EXPECT_FALSE(Alive(weak));
    EXPECT_EQ(plan.attackers[HEX_N], nullptr);
    EXPECT_EQ(plan.attackers[HEX_S], nullptr);
    EXPECT_TRUE(world.OnePlacePerUnit());
    // The defender keeps its flag although the attackers are gone.
    EXPECT_TRUE(defender->wasAttacked);
}

// Attackers whose strengths add up to 0 have no shares of the losses: nobody loses, nothing divides by 0.
TEST_F(LandCombat, AttackersWithoutStrengthShareNoLosses) {
    world.Strength(1, 0.0f);
    world.Strength(2, 10.0f);
    auto* defender = Defender();
    auto* attacker = AttackerAt(defender, HEX_N);
    cAssaultPlan plan = PlanAgainst(defender, {{HEX_N, attacker}});
    D draws{D::Die(1), D::Die(1), D::Real(0.5)};
    ASSERT_TRUE(plan.Resolve(result, draws));
    EXPECT_EQ(result.attackerLosses, 0.0f);
    EXPECT_EQ(world.relations.GetLosses(2, 1), 0.0f);
    EXPECT_TRUE(Alive(attacker));
}

TEST_F(LandCombat, CommandersGainExperienceBelowTheirCap) {
    world.SetAllInt(1110, 3);
    world.SetAllInt(1113, 40);  // attackers
    world.SetAllInt(1112, 70);  // defender
    auto* defender = Defender();
    auto* led = AttackerAt(defender, HEX_N);
    auto* capped = AttackerAt(defender, HEX_NE);
    auto* supported = AttackerAt(defender, HEX_SE);
    auto* alone = AttackerAt(defender, HEX_S);
    sCommander* ledBy = world.AddCommander(1, kCategoryLand, 1, 0, led);
    sCommander* atCap = world.AddCommander(1, kCategoryLand, 1, 3, capped);
    sCommander* support = world.AddCommander(1, kCategoryLand, 1, 1, nullptr);
    supported->SetCommanderId(support);
    sCommander* defending = world.AddCommander(2, kCategoryLand, 1, 2, defender);
    cAssaultPlan plan = PlanAgainst(defender, {{HEX_N, led}, {HEX_NE, capped}, {HEX_SE, supported}, {HEX_S, alone}});
    // led: 40 passes; capped: no draw; supported: 41 fails; defender: 70 passes.
    D draws{D::Percent(40), D::Percent(41), D::Percent(70), D::Die(1), D::Die(1), D::Real(0.5)};
    ASSERT_TRUE(plan.Resolve(result, draws));
    EXPECT_EQ(ledBy->experience, 1);
    EXPECT_EQ(atCap->experience, 3);
    EXPECT_EQ(support->experience, 1);
    EXPECT_EQ(defending->experience, 3);
    EXPECT_TRUE(draws.queue.empty());
}

TEST_F(LandCombat, APlanWithoutDefenderOrAttackersIsRefused) {
    cAssaultPlan empty;
    D none{};
    EXPECT_FALSE(empty.Resolve(result, none));
    auto* defender = Defender();
    cAssaultPlan alone = PlanAgainst(defender, {});
    EXPECT_FALSE(alone.Resolve(result, none));
    EXPECT_TRUE(world.reports.empty());
    EXPECT_EQ(world.undoClears, 0);
    EXPECT_EQ(defender->GetStrengthPercent(), 100);
}

// The two reports and the dialog's texts, in the order in which they are written.
TEST_F(LandCombat, ReportTextsInTheirOrder) {
    AllowRetreats();
    world.Strength(1, 10.0f);
    world.Strength(2, 10.0f);
    world.Tables(50.0f, 0.5f);
    auto* defender = Defender();
    defender->SetName(L"Guard");
    defender->SetStrengthPercent(50);
    auto* attacker = AttackerAt(defender, HEX_N);
    attacker->SetName(L"Lancers");
    cAssaultPlan plan = PlanAgainst(defender, {{HEX_N, attacker}});
    D draws{D::Die(2), D::Die(2), D::Real(0.5), D::Percent(1)};
    ASSERT_TRUE(plan.Resolve(result, draws));
    ASSERT_EQ(world.reports.size(), 2u);
    const sReport& ours = world.reports[0];
    const sReport& theirs = world.reports[1];
    EXPECT_EQ(ours.kind, 0);
    EXPECT_EQ(ours.countryId, 1);
    EXPECT_EQ(theirs.kind, 1);
    EXPECT_EQ(theirs.countryId, 2);
    auto inOrder = [](const std::wstring& text, std::initializer_list<const wchar_t*> pieces) {
        size_t at = 0;
        for (const wchar_t* piece : pieces) {
            const size_t found = text.find(piece, at);
            if (found == std::wstring::npos)
                return ::testing::AssertionFailure() << EncodeUtf8(piece) << " missing after " << at << " in\n"
                                                     << EncodeUtf8(text);
            at = found + 1;
        }
        return ::testing::AssertionSuccess();
    };
    EXPECT_TRUE(inOrder(ours.text, {L"We attacked Guard of Eastmark (current strength 5.00, effective strength 5.00) at hex (5, 3) with: "
                                    L"Lancers (current strength 10.00, effective strength 10.00)",
                                    L"Armour 100%, directions 100%, weather 100%, fortification 100%\n",
                                    L"Odds column: 2",
                                    L"Strength: attacker 10.00 (the effective strengths together), defender 5.00",
                                    L"Effective (the strength with its modifier): attacker 10.00, defender 5.00", L"Guard loses 2.50 strength",
                                    L"Guard retreats", L"Lancers loses 1.20 strength"}));
    EXPECT_TRUE(inOrder(theirs.text, {L"Guard (current strength 5.00, effective strength 5.00) was attacked at hex (5, 3) by "
                                      L"Lancers (current strength 10.00, effective strength 10.00) of Northland",
                                      L"Terrain 100%, city 100%, weather 100%, entrenchment 100%\n", L"Odds column: 2",
                                      L"attacker 10.00, defender 5.00", L"Guard loses 2.50", L"Guard retreats",
                                      L"Lancers loses 1.20"}));
    EXPECT_EQ(theirs.text.find(L"Armour"), std::wstring::npos);
    EXPECT_EQ(ours.text.find(L"Terrain"), std::wstring::npos);
    EXPECT_TRUE(inOrder(result.attackerDetails, {L"Armour 100%", L"Odds column: 2",
                                                 L"Strength 10.00, modifier 100%, effective 10.00"}));
    // A lone attacker's loss is its side's: the result says it once, in the side's line below.
    EXPECT_EQ(result.attackerDetails.find(L"Lancers loses"), std::wstring::npos);
    EXPECT_TRUE(inOrder(result.defenderDetails,
                        {L"Terrain 100%", L"Strength 5.00, modifier 100%, effective 5.00", L"Guard retreats"}));
    EXPECT_EQ(result.defenderDetails.find(L"holds"), std::wstring::npos) << "a retreat is no holding";
    EXPECT_TRUE(inOrder(result.defenderText, {L"Strength lost: 2.50"}));
    // The attacker's share, 1.25, falls in whole per cents of its 10: 1.20 is what it lost and what is said.
    EXPECT_TRUE(inOrder(result.attackerText, {L"Strength lost: 1.20"}));
}

// A unit that the cut to whole per cents leaves below a tenth of a strength point is destroyed: what it had is what
// it lost, and that is the loss shown and counted, for the defender and for an attacker.
TEST_F(LandCombat, AUnitDestroyedBelowATenthLosesShowsAndCountsAllItHad) {
    const struct {
        const char* what;
        float attackerFactor;
        int attackerPercent;
        float defenderFactor;
        int defenderPercent;
        float defenderLoss, attackerFactor2;  // the tables: per cent the defender loses, the attackers' factor
        bool defenderDies;
    } cases[] = {
        // 0.5 against 2 % of 8 (0.16), column 3: the defender loses 1 %, 0.08 is left and it is destroyed.
        {"the defender", 0.5f, 100, 8.0f, 2, 50.0f, 0.0f, true},
        // 2 % of 8 (0.16) against 0.15, column 1: the defender loses 10 % (0.015), the attacker 9 x 0.015 = 0.135,
        // 1 % of its 8: 0.08 is left and it is destroyed.
        {"an attacker", 8.0f, 2, 0.15f, 100, 10.0f, 9.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cCombatWorld fresh;
        fresh.Strength(1, c.attackerFactor);
        fresh.Strength(2, c.defenderFactor);
        fresh.Tables(c.defenderLoss, c.attackerFactor2);
        cJednostkaLadowa* defender = fresh.AddLand(2, 5, 3);
        defender->SetStrengthPercent(c.defenderPercent);
        const sHexCoord at = Beside(defender, HEX_N);
        cJednostkaLadowa* attacker = fresh.AddLand(1, at.column, at.row);
        attacker->SetStrengthPercent(c.attackerPercent);
        cJednostkaLadowa* dying = c.defenderDies ? defender : attacker;
        const double had = dying->CurrentStrength();
        ASSERT_NEAR(had, 0.16, 1e-6);
        cAssaultPlan plan = PlanAgainst(defender, {{HEX_N, attacker}});
        D draws{D::Die(3), D::Die(3), D::Real(0.5), D::Real(0.5)};
        sCombatResult outcome;
        ASSERT_TRUE(plan.Resolve(outcome, draws));
        EXPECT_EQ(std::find(fresh.units.landUnits.begin(), fresh.units.landUnits.end(), dying), fresh.units.landUnits.end());
        const float shown = c.defenderDies ? outcome.defenderLosses : outcome.attackerLosses;
        const float counted = c.defenderDies ? fresh.relations.GetLosses(1, 2) : fresh.relations.GetLosses(2, 1);
        const std::wstring& line = c.defenderDies ? outcome.defenderText : outcome.attackerText;
        EXPECT_NEAR(shown, had, 1e-6);
        EXPECT_NEAR(counted, had, 1e-6);
        EXPECT_NE(line.find(L"Strength lost: 0.16"), std::wstring::npos) << EncodeUtf8(line);
    }
}

// The strengths shown are those the odds come from, named as the attack panel names them: the overrun's
// ratio is the effective attack over the effective defence.
TEST_F(LandCombat, TheReportsShowTheStrengthsTheOddsUse) {
    world.Strength(1, 10.0f);
    world.Strength(2, 1.0f);
    world.SetAll(253, 1.25f);  // the defender's terrain (1: clear) defends at 125 %
    auto* defender = Defender();
    world.map.GetHex(5, 3).terrain = 1;
    auto* attacker = AttackerAt(defender, HEX_N);
    attacker->SetName(L"Lancers");
    cAssaultPlan plan = PlanAgainst(defender, {{HEX_N, attacker}});
    ASSERT_NEAR(plan.DefenceModifiers(), 1.25, 1e-6);
    D draws{D::Die(2), D::Die(2), D::Real(0.5)};
    ASSERT_TRUE(plan.Resolve(result, draws));
    // 10 against 1 x 125 % = 1.25: an overrun at 8 to 1.
    for (const sReport& report : world.reports) {
        EXPECT_NE(report.text.find(L"Strength: attacker 10.00 (the effective strengths together), defender 1.00\n"
                                   L"Modifier: attacker 100%, defender 125%\n"
                                   L"Effective (the strength with its modifier): attacker 10.00, defender 1.25"),
                  std::wstring::npos)
            << EncodeUtf8(report.text);
        EXPECT_NE(report.text.find(L"Overrun at 8.00 to 1"), std::wstring::npos);
        EXPECT_NE(report.text.find(L"Lancers loses no strength"), std::wstring::npos);
        EXPECT_EQ(report.text.find(L"Effective strength"), std::wstring::npos);
    }
    EXPECT_NE(result.defenderDetails.find(L"Strength 1.00, modifier 125%, effective 1.25"), std::wstring::npos);
    EXPECT_NE(result.attackerDetails.find(L"Lancers loses no strength"), std::wstring::npos);
}

// An air unit caught on the ground: the reports and the combat result say which it was, destroyed or escaped,
// and that the attackers lost nothing.
TEST_F(LandCombat, AnAirUnitOnTheGroundIsReportedDestroyedOrEscaped) {
    // The loss shown and counted between the countries is what the air unit lost: nothing when it escapes,
    // all its 10 strength when it is destroyed, by the table or by an overrun (20 against 1: no table).
    const struct {
        float strength;  // the attacker's
        float loss;      // the table's defender loss
        bool killed;
    } cases[] = {{2.0f, 60.0f, false}, {2.0f, 61.0f, true}, {0.5f, 100.0f, false}, {20.0f, 0.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loss);
        SCOPED_TRACE(c.strength);
        cCombatWorld fresh;
        fresh.Tables(c.loss, 3.0f);
        fresh.Strength(1, c.strength);
        auto* defender = fresh.AddAir(2, 5, 3);
        defender->SetStrength(10);
        defender->SetName(L"Stukas");
        const sHexCoord at = Beside(defender, HEX_N);
        auto* attacker = fresh.AddLand(1, at.column, at.row);
        attacker->SetName(L"Panzers");
        cAssaultPlan plan = PlanAgainst(defender, {{HEX_N, attacker}});
        D draws{D::Die(2), D::Die(2), D::Real(0.5)};
        sCombatResult outcome;
        ASSERT_TRUE(plan.Resolve(outcome, draws));
        ASSERT_EQ(outcome.defenderKilled, c.killed);
        const float lost = c.killed ? 10.0f : 0.0f;
        EXPECT_EQ(outcome.defenderLosses, lost);
        EXPECT_EQ(fresh.relations.GetLosses(1, 2), lost) << "the country's losses";
        EXPECT_EQ(outcome.attackerLosses, 0.0f);
        if (c.strength > 10.0f) {
            for (const sReport& report : fresh.reports)
                EXPECT_NE(report.text.find(L"Overrun at"), std::wstring::npos) << EncodeUtf8(report.text);
            continue;
        }
        EXPECT_NE(outcome.defenderText.find(c.killed ? L"Losses: 10.00" : L"Losses: 0.00"), std::wstring::npos)
            << EncodeUtf8(outcome.defenderText);
        const std::wstring fate = c.killed ? L"Stukas is caught on the ground and destroyed!"
                                           : L"Stukas takes off in time and escapes";
        ASSERT_EQ(fresh.reports.size(), 2u);
        for (const sReport& report : fresh.reports) {
            EXPECT_NE(report.text.find(fate), std::wstring::npos) << EncodeUtf8(report.text);
            EXPECT_NE(report.text.find(L"Panzers loses no strength"), std::wstring::npos);
        }
        EXPECT_NE(outcome.defenderDetails.find(fate), std::wstring::npos) << EncodeUtf8(outcome.defenderDetails);
        EXPECT_NE(outcome.attackerDetails.find(L"Panzers loses no strength"), std::wstring::npos);
    }
}

// A surrender and a defender that stands are said in both reports and in the defender's details.
TEST_F(LandCombat, ASurrenderAndAStandAreReported) {
    for (bool surrounded : {true, false}) {
        SCOPED_TRACE(surrounded);
        cCombatWorld fresh;
        fresh.SetAllInt(1145, 100);
        for (int slot = 1044; slot <= 1058; ++slot) fresh.SetAll(slot, 1.0f);
        auto* defender = fresh.AddLand(2, 5, 3);
        defender->SetName(L"Guard");
        defender->SetStrengthPercent(40);
        const sHexCoord at = Beside(defender, HEX_N);
        auto* attacker = fresh.AddLand(1, at.column, at.row);
        for (int side = 1; side < 6 && surrounded; ++side) {
            const sHexCoord block = Beside(defender, side);
            fresh.AddLand(2, block.column, block.row);
        }
        cAssaultPlan plan = PlanAgainst(defender, {{HEX_N, attacker}});
        // A surrounded defender passes the retreat check and surrenders; the other fails it and stands.
        D draws{D::Die(1), D::Die(1), D::Real(0.0), D::Percent(surrounded ? 1 : 100)};
        sCombatResult outcome;
        ASSERT_TRUE(plan.Resolve(outcome, draws));
        ASSERT_EQ(outcome.defenderSurrendered, surrounded);
        const std::wstring said = surrounded ? L"Guard surrenders!" : L"Guard holds its hex";
        for (const sReport& report : fresh.reports) EXPECT_NE(report.text.find(said), std::wstring::npos) << EncodeUtf8(report.text);
        EXPECT_NE(outcome.defenderDetails.find(said), std::wstring::npos);
    }
}

TEST_F(LandCombat, OverrunReportsTheRatio) {
    world.Strength(1, 10.0f);
    world.Strength(2, 0.8f);
    auto* defender = Defender();
    cAssaultPlan plan = PlanAgainst(defender, {{HEX_N, AttackerAt(defender, HEX_N)}});
    D draws{D::Die(2), D::Die(2), D::Real(0.5)};
    ASSERT_TRUE(plan.Resolve(result, draws));
    ASSERT_EQ(world.reports.size(), 2u);
    for (const sReport& report : world.reports)
        EXPECT_NE(report.text.find(L"Overrun at 12.50 to 1"), std::wstring::npos) << EncodeUtf8(report.text);
    EXPECT_NE(result.defenderDetails.find(L"Overrun at 12.50 to 1"), std::wstring::npos);
}

}  // namespace
