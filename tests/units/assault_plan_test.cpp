// The assault plan: its slots, each modifier of the odds from hand-set constants, and the odds column.
#include <gtest/gtest.h>

#include <functional>

#include "combat_fixture.h"
#include "kit/helpers.h"

namespace {

// Defender: an infantry unit of country 2 at (5, 3); its neighbours N (5,2), NE (6,2), SE (6,3), S (5,4),
// SW (4,3), NW (4,2).
struct sPlanCase {
    // Doubles as the test's name once anything but letters and digits has become '_', so two cases
    // must not differ in punctuation alone: gtest needs the names within a suite to be unique.
    const char* name;
    // Receives a default-constructed plan, so a case first assigns OneAttackerPlan to it and only
    // then changes constants, ground or slots.
    std::function<void(cCombatWorld&, cAssaultPlan&)> setUp;
    std::function<double(const cAssaultPlan&)> factor;
    double expected;
};

// Puts the defender on (5, 3) for country 2 and one attacker of country 1 on its north side, (5,
// 2). The plan points at units created in the given world, so that world has to outlive it.
cAssaultPlan OneAttackerPlan(cCombatWorld& world, int defenderType = kInfantry, int attackerType = kInfantry) {
    auto* defender = world.AddLand(2, 5, 3, defenderType);
    const sHexCoord n = HexNeighbour(5, 3, HEX_N);
    auto* attacker = world.AddLand(1, n.column, n.row, attackerType);
    return PlanAgainst(defender, {{HEX_N, attacker}});
}

// Works out the new unit's hex from the plan's column and row, so the plan must already be aimed
// at its defender. The unit then really stands on the side its slot stands for.
void AddAttacker(cCombatWorld& world, cAssaultPlan& plan, int slot, int owner, int type = kInfantry) {
    const sHexCoord at = HexNeighbour(plan.column, plan.row, slot);
    plan.SetAttacker(slot, world.AddLand(owner, at.column, at.row, type));
}

// Swaps the land defender for an air unit of the same country on the same hex. Whatever a case set
// on the old defender is lost, so unit settings belong after this call; the hex's own settings
// stay.
void ReplaceDefenderWithAir(cCombatWorld& world, cAssaultPlan& plan) {
    world.map.GetHex(plan.column, plan.row).unit = nullptr;
    // The hex pointer and the list entry go before the delete so that neither is left dangling,
    // and the erase still needs the old pointer to find the entry.
    std::erase(world.units.landUnits, plan.defender);
    delete plan.defender;
    plan.defender = world.AddAir(2, plan.column, plan.row);
}

// Returns a reference, so cases write straight into the map that the plan's factors read.
sHex& DefenderHex(cCombatWorld& world, const cAssaultPlan& plan) { return world.map.GetHex(plan.column, plan.row); }

// Each case starts from the neutral constants of cCombatWorld, where the factors are 1 and the
// weather, fort and trench effects 0. It therefore sets only the slots it is about, and a result
// of 1 means that nothing applied.
const sPlanCase kModifierCases[] = {
    {"armour defender, no armour attacks", [](cCombatWorld& w, cAssaultPlan& p) {
         p = OneAttackerPlan(w, kArmoured);
         // The factor is read from the defender's country, here 2, not from the attacker's.
         w.ConstantsOf(2).SetFloat(239, 0.5f);
     }, [](const cAssaultPlan& p) { return p.ArmourFactor(); }, 0.5},
    {"armour corps defender, armour attacks", [](cCombatWorld& w, cAssaultPlan& p) {
         p = OneAttackerPlan(w, kArmouredCorps);
         // One armoured attacker among two is enough to lift the factor back to 1, although slot
         // 239 still holds 0.5.
         AddAttacker(w, p, HEX_S, 1, kArmoured);
         w.ConstantsOf(2).SetFloat(239, 0.5f);
     }, [](const cAssaultPlan& p) { return p.ArmourFactor(); }, 1.0},
    {"air defender", [](cCombatWorld& w, cAssaultPlan& p) {
         p = OneAttackerPlan(w);
         ReplaceDefenderWithAir(w, p);
         w.ConstantsOf(2).SetFloat(240, 0.3f);
     }, [](const cAssaultPlan& p) { return p.ArmourFactor(); }, 0.3f},
    {"infantry defender", [](cCombatWorld& w, cAssaultPlan& p) { p = OneAttackerPlan(w); },
     [](const cAssaultPlan& p) { return p.ArmourFactor(); }, 1.0},
    {"three directions: the first attacker's owner", [](cCombatWorld& w, cAssaultPlan& p) {
         p = OneAttackerPlan(w);
         // With north emptied, the first occupied slot is the north-east one, whose unit belongs
         // to country 3.
         p.ClearAttacker(HEX_N);
         AddAttacker(w, p, HEX_NE, 3);
         AddAttacker(w, p, HEX_S, 1);
         AddAttacker(w, p, HEX_SW, 1);
         w.ConstantsOf(3).SetFloat(243, 1.75f);
         // A decoy: country 1 owns two of the three attackers, so choosing the owner by majority
         // would give 9 instead of 1.75.
         w.ConstantsOf(1).SetFloat(243, 9.0f);
     }, [](const cAssaultPlan& p) { return p.DirectionsFactor(); }, 1.75},
    {"no attacker: directions 1", [](cCombatWorld& w, cAssaultPlan& p) {
         p = OneAttackerPlan(w);
         p.ClearAttacker(HEX_N);
     }, [](const cAssaultPlan& p) { return p.DirectionsFactor(); }, 1.0},
    {"attack weather: one in snow, one in mud, one fine", [](cCombatWorld& w, cAssaultPlan& p) {
         p = OneAttackerPlan(w);
         AddAttacker(w, p, HEX_SE, 3);
         AddAttacker(w, p, HEX_S, 1);
         w.map.GetHex(5, 2).weather = WEATHER_SNOW;     // N: country 1
         w.map.GetHex(6, 3).weather = WEATHER_MUD;      // SE: country 3
         // How badly a country suffers comes from the country of the unit itself: for N, 50 % of
         // the 40 % in slot 1134 is 0.2, leaving 0.8.
         w.Country(1).winterBattle = 50.0f;
         w.Country(3).mudBattle = 20.0f;
         w.ConstantsOf(1).SetFloat(1134, 40.0f);  // the first attacker's owner's factors
         w.ConstantsOf(1).SetFloat(1136, 50.0f);
         // Another decoy. The SE unit uses its own country's 20 % but country 1's slot 1136: 1 -
         // 0.2 * 0.5 = 0.9. Country 3's own 100 would give 0.8. The factor is the mean over the
         // attackers, (0.8 + 0.9 + 1.0) / 3 = 0.9.
         w.ConstantsOf(3).SetFloat(1136, 100.0f);
     }, [](const cAssaultPlan& p) { return p.AttackWeatherFactor(); }, (0.8 + 0.9 + 1.0) / 3},
    {"attack weather: an attacker off the map counts 1", [](cCombatWorld& w, cAssaultPlan& p) {
         p = OneAttackerPlan(w);
         w.map.GetHex(5, 2).weather = WEATHER_SNOW;
         w.Country(1).winterBattle = 50.0f;
         w.ConstantsOf(1).SetFloat(1134, 40.0f);
         // Only the unit's own column changes; the slot stays filled. The snow and constants would
         // otherwise give 0.8, so the result of 1 shows that the weather is looked up at the
         // unit's position and not at the slot's hex.
         p.attackers[HEX_N]->column = -1;
     }, [](const cAssaultPlan& p) { return p.AttackWeatherFactor(); }, 1.0},
    {"fortification level 3", [](cCombatWorld& w, cAssaultPlan& p) {
         p = OneAttackerPlan(w);
         DefenderHex(w, p).fortLevel = 3;
         // The slot is a percentage taken off per level: 1 - 3 * 10 / 100 = 0.7.
         w.ConstantsOf(2).SetFloat(251, 10.0f);
     }, [](const cAssaultPlan& p) { return p.FortificationFactor(); }, 0.7},
    {"fortification ignored for an air defender", [](cCombatWorld& w, cAssaultPlan& p) {
         p = OneAttackerPlan(w);
         ReplaceDefenderWithAir(w, p);
         DefenderHex(w, p).fortLevel = 3;
         w.ConstantsOf(2).SetFloat(251, 10.0f);
     }, [](const cAssaultPlan& p) { return p.FortificationFactor(); }, 1.0},
    {"terrain mountain", [](cCombatWorld& w, cAssaultPlan& p) {
         p = OneAttackerPlan(w);
         DefenderHex(w, p).terrain = TERRAIN_MOUNTAIN;
         // Terrain factors are indexed from slot 252 by the terrain value, in the defender's
         // country's constants.
         w.ConstantsOf(2).SetFloat(252 + TERRAIN_MOUNTAIN, 2.5f);
     }, [](const cAssaultPlan& p) { return p.TerrainFactor(); }, 2.5},
    {"terrain water", [](cCombatWorld& w, cAssaultPlan& p) {
         p = OneAttackerPlan(w);
         DefenderHex(w, p).terrain = TERRAIN_WATER;
         // The 7 in the table's base slot must not show up in the result: water gives 1 whatever
         // stands there.
         w.ConstantsOf(2).SetFloat(252, 7.0f);
     }, [](const cAssaultPlan& p) { return p.TerrainFactor(); }, 1.0},
    {"terrain value beyond the table", [](cCombatWorld& w, cAssaultPlan& p) {
         p = OneAttackerPlan(w);
         // Without a range check this value would index slot 452, far past the terrain factors.
         DefenderHex(w, p).terrain = 200;
     }, [](const cAssaultPlan& p) { return p.TerrainFactor(); }, 1.0},
    {"city", [](cCombatWorld& w, cAssaultPlan& p) {
         p = OneAttackerPlan(w);
         w.AddCity(5, 3, 0, 0);
         w.ConstantsOf(2).SetFloat(260, 1.5f);
     }, [](const cAssaultPlan& p) { return p.CityFactor(); }, 1.5},
    {"no city", [](cCombatWorld& w, cAssaultPlan& p) {
         p = OneAttackerPlan(w);
         // The city factor is set here as well, so the result of 1 comes from the missing city and
         // not from a neutral constant.
         w.ConstantsOf(2).SetFloat(260, 1.5f);
     }, [](const cAssaultPlan& p) { return p.CityFactor(); }, 1.0},
    {"entrenchment 4 points", [](cCombatWorld& w, cAssaultPlan& p) {
         p = OneAttackerPlan(w);
         static_cast<cJednostkaLadowa*>(p.defender)->trenchBonus = 4;
         // Each trench point adds the slot's percentage: 1 + 4 * 5 / 100 = 1.2.
         w.ConstantsOf(2).SetFloat(1140, 5.0f);
     }, [](const cAssaultPlan& p) { return p.EntrenchmentFactor(); }, 1.2},
    {"entrenchment of an air defender", [](cCombatWorld& w, cAssaultPlan& p) {
         p = OneAttackerPlan(w);
         ReplaceDefenderWithAir(w, p);
         w.ConstantsOf(2).SetFloat(1140, 5.0f);
     }, [](const cAssaultPlan& p) { return p.EntrenchmentFactor(); }, 1.0},
    {"defence weather: snow", [](cCombatWorld& w, cAssaultPlan& p) {
         p = OneAttackerPlan(w);
         DefenderHex(w, p).weather = WEATHER_SNOW;
         w.Country(2).winterBattle = 20.0f;
         // Both percentages are multiplied: 1 - 0.20 * 0.50 = 0.9. Unlike in the attack, the
         // country's value and the constant both come from the defender's side.
         w.ConstantsOf(2).SetFloat(1134, 50.0f);
     }, [](const cAssaultPlan& p) { return p.DefenceWeatherFactor(); }, 0.9},
    {"defence weather: mud", [](cCombatWorld& w, cAssaultPlan& p) {
         p = OneAttackerPlan(w);
         DefenderHex(w, p).weather = WEATHER_MUD;
         w.Country(2).mudBattle = 40.0f;
         w.ConstantsOf(2).SetFloat(1136, 50.0f);
     }, [](const cAssaultPlan& p) { return p.DefenceWeatherFactor(); }, 0.8},
    {"attack strength across a river", [](cCombatWorld& w, cAssaultPlan& p) {
         p = OneAttackerPlan(w);
         AddAttacker(w, p, HEX_S, 1);
         // riverSides holds one bit per side. Only the north bit is set, so the northern attacker
         // counts 10 * 0.5 = 5 and the southern one its full 10.
         DefenderHex(w, p).riverSides = 1 << HEX_N;
         w.ConstantsOf(1).SetFloat(250, 0.5f);
     }, [](const cAssaultPlan& p) { return p.AttackStrength(); }, 10 * 0.5 + 10},
    {"attack strength from the effective strengths", [](cCombatWorld& w, cAssaultPlan& p) {
         p = OneAttackerPlan(w);
         // Effectiveness and strength percentage each scale the base strength of 10: 50 %
         // effectiveness gives 5, and 30 % strength in the south gives 3.
         p.attackers[HEX_N]->effectiveness = 50;
         AddAttacker(w, p, HEX_S, 1);
         static_cast<cJednostkaLadowa*>(p.attackers[HEX_S])->SetStrengthPercent(30);
     }, [](const cAssaultPlan& p) { return p.AttackStrength(); }, 5 + 3},
    {"defender strength of an air unit", [](cCombatWorld& w, cAssaultPlan& p) {
         p = OneAttackerPlan(w);
         ReplaceDefenderWithAir(w, p);
         // An air defender's strength is taken from slot 261 rather than from the land strengths,
         // which would give 10.
         w.ConstantsOf(2).SetFloat(261, 4.0f);
     }, [](const cAssaultPlan& p) { return p.DefenderStrength(); }, 4.0},
};

class ModifierTest : public ::testing::TestWithParam<sPlanCase> {};

TEST_P(ModifierTest, FromHandSetConstants) {
    cCombatWorld world;
    cAssaultPlan plan;
    GetParam().setUp(world, plan);
    // The tolerance covers constants stored as floats, such as 0.3f, whose value differs slightly
    // from the decimal one.
    EXPECT_NEAR(GetParam().factor(plan), GetParam().expected, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Each, ModifierTest, ::testing::ValuesIn(kModifierCases),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // gtest accepts only letters, digits and underscores in parameter
                             // names. The cast matters because isalnum is undefined for negative
                             // char values.
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(AssaultPlan, ModifierProductsAreKeptInSinglePrecision) {
    cCombatWorld world;
    cAssaultPlan plan = OneAttackerPlan(world, kArmoured);
    world.ConstantsOf(2).SetFloat(239, 0.3f);
    world.ConstantsOf(1).SetFloat(241, 1.1f);
    DefenderHex(world, plan).fortLevel = 1;
    world.ConstantsOf(2).SetFloat(251, 7.0f);
    // The grouping is part of the check: floating-point multiplication is not associative, so
    // another order could change the last bits and break the exact comparison below.
    const double attack = plan.FortificationFactor() * (plan.AttackWeatherFactor() * (plan.DirectionsFactor() * plan.ArmourFactor()));
    EXPECT_EQ(plan.AttackModifiers(), static_cast<double>(static_cast<float>(attack)));
    // Proves that these constants do lose digits in the narrowing to float; if they did not, the
    // equality above would also hold for an unrounded product.
    EXPECT_NE(plan.AttackModifiers(), attack);

    DefenderHex(world, plan).terrain = TERRAIN_FOREST;
    world.ConstantsOf(2).SetFloat(252 + TERRAIN_FOREST, 1.3f);
    static_cast<cJednostkaLadowa*>(plan.defender)->trenchBonus = 1;
    world.ConstantsOf(2).SetFloat(1140, 3.3f);
    // With these constants the trench factor is 1 + 1 * 3.3 / 100 = 1.033 and the terrain factor
    // 1.3, while city and weather stay at 1.
    const double defence = plan.DefenceWeatherFactor() * (plan.TerrainFactor() * plan.CityFactor()) * plan.EntrenchmentFactor();
    EXPECT_EQ(plan.DefenceModifiers(), static_cast<double>(static_cast<float>(defence)));
}

TEST(AssaultPlan, OddsColumnTruncatesAndClamps) {
    struct sCase {
        float attack;
        float defence;
        int column;
    } cases[] = {{10, 10, 1}, {29.9f, 10, 2}, {30, 10, 3}, {5, 10, 1}, {70, 10, 7}, {200, 10, 7}, {0, 10, 1}};
    // 29.9 / 10 = 2.99 gives column 2, so the ratio is cut off and not rounded. 5 / 10 cuts to 0
    // and is raised to 1; 200 / 10 = 20 is lowered to 7.
    for (const sCase& c : cases) {
        cCombatWorld world;
        world.Strength(1, c.attack);
        world.Strength(2, c.defence);
        const cAssaultPlan plan = OneAttackerPlan(world);
        EXPECT_EQ(plan.OddsColumn(), c.column) << c.attack << " against " << c.defence;
    }
    // No strength at all on defence divides as 0.001: any attack is an overrun.
    cCombatWorld world;
    world.Strength(2, 0.0f);
    // 0.01 / 0.001 = 10, which clamps to 7. The attack is this small on purpose: a substitute
    // divisor of 0.01 would already give column 1.
    world.Strength(1, 0.01f);
    EXPECT_EQ(OneAttackerPlan(world).OddsColumn(), 7);
}

TEST(AssaultPlan, SlotsAddRemoveCountAndCopy) {
    cCombatWorld world;
    cAssaultPlan plan = OneAttackerPlan(world);
    cJednostka* first = plan.attackers[HEX_N];
    AddAttacker(world, plan, HEX_SW, 3);
    EXPECT_EQ(plan.CountDirections(), 2);
    EXPECT_TRUE(plan.IsAttacker(first));
    // The plan's country is the owner of the unit in the first occupied slot, here north, and not
    // that of the unit added last.
    EXPECT_EQ(plan.AttackerCountry(), &world.Country(1));
    // Valid sides run from 0 to 5; a slot number outside that range is ignored, and the count
    // below stays at 2.
    plan.SetAttacker(7, first);  // no such side
    plan.SetAttacker(-1, first);
    EXPECT_EQ(plan.CountDirections(), 2);

    // Taken before the removal, so the checks below show that the copy has slots of its own. The
    // units themselves are shared, as both plans point at them.
    const cAssaultPlan copy = plan;
    plan.RemoveAttacker(first);
    EXPECT_FALSE(plan.IsAttacker(first));
    EXPECT_TRUE(copy.IsAttacker(first));
    // With north empty, the country passes on to the owner of the south-west unit.
    EXPECT_EQ(plan.AttackerCountry(), &world.Country(3));
    plan.RemoveAttacker(first);  // nothing left to remove
    plan.ClearAttacker(HEX_SW);
    EXPECT_EQ(plan.CountDirections(), 0);
    EXPECT_EQ(plan.AttackerCountry(), nullptr);
    // Empty slots hold null, so a plain search through them for null would wrongly succeed.
    EXPECT_FALSE(plan.IsAttacker(nullptr));
}

TEST(AssaultPlan, RetreatScoresCountTheAttackersAroundEachFreeSide) {
    // Attackers on sides 0 and 1; sides 3 and 4 free: both 110.
    const auto scores = RetreatScores({false, false, false, true, true, false}, {true, true, false, false, false, false});
    // A side that is not free scores -1. For side 3, the attacker on side 0 is opposite and adds
    // 100, and the one on side 1 is two away and adds 10; for side 4 the two swap parts.
    EXPECT_EQ(scores, (std::array<int, 6>{-1, -1, -1, 110, 110, -1}));
    // One attacker: next to it 1, two away 10, opposite 100.
    EXPECT_EQ(RetreatScores({true, true, true, true, true, true}, {true, false, false, false, false, false}),
              (std::array<int, 6>{0, 1, 10, 100, 10, 1}));
}

// The column shown on the attack panel is the one the combat uses, on random plans of random strengths,
// factors and ground.
TEST(AssaultPlan, OddsColumnIsTheColumnTheCombatUses) {
    // The fixed seed repeats the same 300 plans on each run. An added, dropped or reordered random
    // draw changes the plans that follow it.
    SeedRandom(20261214);
    for (int trial = 0; trial < 300; ++trial) {
        cCombatWorld world;
        auto real = [](float low, float high) { return low + (high - low) * RandomUnit(); };
        // Strengths are set per country and type; armoured units of countries 2 and 3 keep the
        // neutral 10.
        world.Strength(1, real(0.5f, 30.0f));
        world.Strength(3, real(0.5f, 30.0f));
        world.Strength(2, real(0.5f, 30.0f));
        world.Strength(1, real(0.5f, 30.0f), kArmoured);
        for (int id = 1; id <= cCombatWorld::kCountries; ++id) {
            for (int slot = 239; slot <= 250; ++slot) world.ConstantsOf(id).SetFloat(slot, real(0.3f, 1.7f));
            for (int slot = 252; slot <= 260; ++slot) world.ConstantsOf(id).SetFloat(slot, real(0.5f, 2.5f));
            world.ConstantsOf(id).SetFloat(251, real(0.0f, 10.0f));
            world.ConstantsOf(id).SetFloat(1134, real(0.0f, 100.0f));
            world.ConstantsOf(id).SetFloat(1136, real(0.0f, 100.0f));
            world.ConstantsOf(id).SetFloat(1140, real(0.0f, 10.0f));
            world.Country(id).winterBattle = real(0.0f, 100.0f);
            world.Country(id).mudBattle = real(0.0f, 100.0f);
        }
        auto* defender = world.AddLand(2, 5, 3, RandomRange(0, 1) ? kInfantry : kArmoured);
        defender->SetStrengthPercent(RandomRange(51, 100));
        world.Tables(0.0f, 0.0f);  // no losses, so no retreat check: no further draws
        defender->trenchBonus = RandomRange(0, 3);
        defender->effectiveness = RandomRange(20, 100);
        sHex& hex = world.map.GetHex(5, 3);
        // Values 1 to 7 read slots 253 to 259, just short of the city factor in slot 260.
        hex.terrain = static_cast<uint8_t>(RandomRange(1, 7));
        hex.fortLevel = static_cast<uint8_t>(RandomRange(0, 2));
        hex.weather = RandomRange(0, 2);
        // 0 to 63 covers each combination of the six river bits.
        hex.riverSides = static_cast<uint8_t>(RandomRange(0, 63));
        if (RandomRange(0, 3) == 0) world.AddCity(5, 3, 0, 0);
        cAssaultPlan plan = PlanAgainst(defender, {});
        for (int side = 0; side < 6; ++side) {
            if (RandomRange(0, 1) == 0) continue;
            const sHexCoord at = HexNeighbour(5, 3, side);
            // Countries 1 and 3 are both at war with country 2 from the world's constructor, so
            // attackers of mixed ownership occur in one plan.
            auto* attacker = world.AddLand(RandomRange(0, 1) ? 1 : 3, at.column, at.row,
                                           RandomRange(0, 1) ? kInfantry : kArmoured);
            attacker->effectiveness = RandomRange(20, 100);
            world.map.GetHex(at.column, at.row).weather = RandomRange(0, 2);
            plan.SetAttacker(side, attacker);
        }
        // With each side filled half the time, about one trial in 64 ends up without an attacker
        // and has no combat to compare.
        if (plan.CountDirections() == 0) continue;
        // Read before Resolve, so that the shown column belongs to the plan as the player would
        // see it.
        const int shown = plan.OddsColumn();
        // Two dice and one unit draw, handed out in this order. A further request, or one of
        // another kind, fails the test, so this also guards the sequence of draws.
        cScriptedDraws draws{cScriptedDraws::Die(3), cScriptedDraws::Die(3), cScriptedDraws::Real(0.0)};
        sCombatResult result;
        ASSERT_TRUE(plan.Resolve(result, draws));
        // rolledColumn is filled by the Rolled callback and starts at 0, which is no valid column,
        // so a combat that never reports its roll fails here too.
        EXPECT_EQ(draws.rolledColumn, shown) << "trial " << trial;
    }
}

}  // namespace

namespace {

// What the player may plan: each refusal in turn, then the plan that passes.
TEST(AssaultPlan, ThePlayersChecksNameWhatIsWrong) {
    const struct {
        const char* name;
        // Damages a plan that is otherwise good in one respect, so that the refusal can only be
        // about that.
        std::function<void(cCombatWorld&, cAssaultPlan&)> breakIt;
        const wchar_t* reason;  // null: allowed
    } cases[] = {
        {"a good plan", [](cCombatWorld&, cAssaultPlan&) {}, nullptr},
        {"no defender", [](cCombatWorld&, cAssaultPlan& p) { p.defender = nullptr; }, L"no defender"},
        {"defender moved", [](cCombatWorld&, cAssaultPlan& p) { p.row = 4; }, L"not on the plan's hex"},
        {"not at war", [](cCombatWorld& w, cAssaultPlan&) {
             // Takes back the war that the world's constructor declared between attacker and
             // defender.
             w.relations.SetWar(1, 2, false);
         }, L"not at war"},
        {"no attacker", [](cCombatWorld&, cAssaultPlan& p) { p.ClearAttacker(HEX_N); }, L"no attacker"},
        {"wrong side", [](cCombatWorld&, cAssaultPlan& p) {
             // The unit stays on the northern hex while its slot becomes the southern one. The new
             // slot is filled first because the pointer is read from the old one.
             p.SetAttacker(HEX_S, p.attackers[HEX_N]);
             p.ClearAttacker(HEX_N);
         }, L"not next to the defender on side 3"},
        {"another country's unit", [](cCombatWorld&, cAssaultPlan& p) { p.attackers[HEX_N]->owner = 3; },
         L"belongs to another country"},
        {"no action points", [](cCombatWorld&, cAssaultPlan& p) { p.attackers[HEX_N]->SetActionPoints(0); },
         L"no action points"},
        {"already attacked", [](cCombatWorld&, cAssaultPlan& p) { p.attackers[HEX_N]->attacked = true; },
         L"already attacked"},
        {"an air attacker", [](cCombatWorld& w, cAssaultPlan& p) {
             const sHexCoord at = HexNeighbour(5, 3, HEX_S);
             // The air unit stands on the hex that matches its slot and belongs to the player, so
             // its kind is what is left to object to.
             p.SetAttacker(HEX_S, w.AddAir(1, at.column, at.row));
         }, L"not a land unit"},
        {"one attacker against a defender attacked before", [](cCombatWorld&, cAssaultPlan& p) {
             p.defender->wasAttacked = true;
         }, nullptr},
        {"two attackers against a defender attacked before", [](cCombatWorld& w, cAssaultPlan& p) {
             p.defender->wasAttacked = true;
             AddAttacker(w, p, HEX_S, 1);
             // The runner gives action points only to the northern attacker; the second one needs
             // its own, or the refusal could be about points instead of the earlier attack.
             p.attackers[HEX_S]->SetActionPoints(3);
         }, L"already been attacked"},
    };
    for (const auto& c : cases) {
        cCombatWorld world;
        cAssaultPlan plan = OneAttackerPlan(world);
        plan.attackers[HEX_N]->SetActionPoints(5);
        c.breakIt(world, plan);
        // Asks on behalf of country 1, the owner of the northern attacker. An empty answer means
        // that the plan is allowed.
        const std::wstring refusal = AssaultPlanRefusal(plan, 1);
        // Refusals are matched by a fragment, so the wording around it may change without breaking
        // the test, while an allowed plan has to return exactly nothing.
        if (!c.reason)
            EXPECT_EQ(refusal, L"") << c.name;
        else
            EXPECT_NE(refusal.find(c.reason), std::wstring::npos) << c.name << ": " << EncodeUtf8(refusal);
    }
}

}  // namespace
