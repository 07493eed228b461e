// The computer player's attack plans, read before anything is carried out: the chosen attackers, the
// blocked and attacked targets, the units in cities, the order of the plans and the risk test.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "countries/scenario_constants.h"
#include "front_fixture.h"
#include "map/hex_coord.h"

namespace {

void SetNumber(cScenarioConstants& constants, int slot, double value) {
    const eConstKind kind = ConstsSlotKind(slot);
    if (kind == eConstKind::Float || kind == eConstKind::FloatPercent)
        constants.SetFloat(slot, static_cast<float>(value));
    else
        constants.SetInt(slot, static_cast<int>(value));
}

// The attack options as the drivers compute them, then the plans of one builder.
void Plan(sFrontGame& g, bool multi) {
    g.ai.BuildUnitLists();
    g.ai.CollectMoveOptions(multi);
    g.ai.ClearAttackOptions();
    g.ai.AssignAttackOptions();
    g.ai.attackPlans.clear();
    if (multi)
        g.ai.PlanMultipleSideAttacks();
    else
        g.ai.PlanOneSideAttacks();
}

const sAttackPlan* PlanFor(const sFrontGame& g, const cUnit* target) {
    for (const sAttackPlan& plan : g.ai.attackPlans)
        if (plan.target == target) return &plan;
    return nullptr;
}

std::vector<const cUnit*> Attackers(const sAttackPlan& plan) {
    std::vector<const cUnit*> units;
    for (const sPlanEntry& e : plan.approaches)
        if (e.unit) units.push_back(e.unit);
    return units;
}

// Eight by eight of plain: columns 0-3 held by country 1, 4-7 by country 2.
constexpr char kMap[] =
    "size 8 8\ncountries 4\nterrain\n........\n........\n........\n........\n........\n........\n........\n"
    "........\ncontroller\n11112222\n11112222\n11112222\n11112222\n11112222\n11112222\n11112222\n11112222\n";
constexpr int kTargetColumn = 3;
constexpr int kTargetRow = 3;
sHexCoord Beside(int side) { return HexNeighbour(kTargetColumn, kTargetRow, side); }

}  // namespace

TEST(AttackPlanning, ARiverOnTheSideOfAttackCanChangeTheAttacker) {
    const struct {
        bool river;     // on the first unit's side
        float factor;   // the target owner's river factor
        int first, second;  // strength per cent of the two attackers
        int chosen;     // 0 the first, 1 the second
    } cases[] = {{false, 0.5f, 100, 80, 0}, {true, 0.5f, 100, 80, 1}, {true, 0.9f, 100, 80, 0},
                 {true, 0.5f, 100, 40, 0},  {false, 0.5f, 60, 80, 1}};
    for (const auto& c : cases) {
        sFrontGame g(kMap);
        SetNumber(g->CountryById(2)->constants, 250, c.factor);
        g.Put(2, kTargetColumn, kTargetRow, 9, 100);
        // Enemy units hold the other four sides: only standing still reaches the target.
        for (int side : {1, 2, 4, 5}) g.Put(2, Beside(side).column, Beside(side).row, 10 + side, 100);
        const sHexCoord a = Beside(0), b = Beside(3);
        cJednostkaLadowa* first = g.Put(1, a.column, a.row, 1, c.first, 6);
        cJednostkaLadowa* second = g.Put(1, b.column, b.row, 2, c.second, 6);
        if (c.river) g->map->GetHex(kTargetColumn, kTargetRow).riverSides = 1;
        Plan(g, false);
        const sAttackPlan* plan = PlanFor(g, g->map->GetHex(kTargetColumn, kTargetRow).unit);
        ASSERT_NE(plan, nullptr);
        EXPECT_EQ(Attackers(*plan), std::vector<const cUnit*>{c.chosen == 0 ? first : second})
            << c.river << " " << c.factor << " " << c.first << " " << c.second;
        EXPECT_EQ(plan->cost, 0);
        EXPECT_GE(plan->column, 1);
        EXPECT_EQ(g.ai.turnCounts.refused, 0);
    }
}

TEST(AttackPlanning, OfEqualStrengthsTheCheaperAttacks) {
    sFrontGame g(kMap);
    cJednostkaLadowa* target = g.Put(2, kTargetColumn, kTargetRow, 9, 100);
    // The far unit comes first in the list (equal strength keeps the game's order) but must walk.
    const sHexCoord near = Beside(0);
    const sHexCoord far = HexNeighbour(Beside(3).column, Beside(3).row, 3);
    cJednostkaLadowa* walker = g.Put(1, far.column, far.row, 1, 100, 20);
    cJednostkaLadowa* stander = g.Put(1, near.column, near.row, 2, 100, 20);
    Plan(g, false);
    const sAttackPlan* plan = PlanFor(g, target);
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(Attackers(*plan), std::vector<const cUnit*>{stander});
    // The walker could reach the target: it had options.
    EXPECT_TRUE(std::any_of(g.ai.moveOptions.begin(), g.ai.moveOptions.end(),
                            [&](const sMoveOption& o) { return o.unit == walker && o.cost > 0; }));
}

TEST(AttackPlanning, ATargetAttackedThisTurnGetsOnlyAOneSidePlan) {
    const struct {
        bool wasAttacked;
        bool multi;
        bool planned;
    } cases[] = {{false, true, true}, {true, true, false}, {true, false, true}, {false, false, true}};
    for (const auto& c : cases) {
        sFrontGame g(kMap);
        cJednostkaLadowa* target = g.Put(2, kTargetColumn, kTargetRow, 9, 100);
        target->wasAttacked = c.wasAttacked;
        const sHexCoord a = Beside(0), b = Beside(4);
        g.Put(1, a.column, a.row, 1, 100, 6);
        g.Put(1, b.column, b.row, 2, 100, 6);
        Plan(g, c.multi);
        EXPECT_EQ(PlanFor(g, target) != nullptr, c.planned) << c.wasAttacked << " " << c.multi;
        if (c.multi && c.planned) {
            // From several sides: both units take part, each on its own side.
            const sAttackPlan* plan = PlanFor(g, target);
            EXPECT_EQ(Attackers(*plan).size(), 2u);
        }
    }
}

TEST(AttackPlanning, UnitsInCitiesNeverMoveButJoinAStandingAttack) {
    sFrontGame g(kMap);
    cJednostkaLadowa* target = g.Put(2, kTargetColumn, kTargetRow, 9, 30);
    const sHexCoord a = Beside(0);
    g.AddCity(L"Holdfast", a.column, a.row, 1);
    cJednostkaLadowa* garrison = g.Put(1, a.column, a.row, 1, 100, 6);
    Plan(g, true);
    EXPECT_TRUE(std::none_of(g.ai.moveOptions.begin(), g.ai.moveOptions.end(),
                             [&](const sMoveOption& o) { return o.unit == garrison; }));
    // Only the standing attack holds it: from its own hex, at no cost.
    ASSERT_EQ(g.ai.attackPlans.size(), 1u);
    const sAttackPlan& plan = g.ai.attackPlans[0];
    EXPECT_EQ(plan.target, target);
    EXPECT_EQ(Attackers(plan), std::vector<const cUnit*>{garrison});
    const eHexDirection side = cMap::DirectionBetween(kTargetColumn, kTargetRow, a.column, a.row);
    EXPECT_EQ(plan.approaches[side].col, a.column);
    EXPECT_EQ(plan.approaches[side].cost, 0);
    EXPECT_EQ(plan.approaches[side].aux, side);
}

TEST(AttackPlanning, ABlockedSideOffersNothingAndAnOwnUnitThereStepsAside) {
    sFrontGame g(kMap);
    cJednostkaLadowa* target = g.Put(2, kTargetColumn, kTargetRow, 9, 100);
    // Side 0 holds another enemy unit (blocked); side 3 an own unit that can step aside.
    const sHexCoord blocked = Beside(0), own = Beside(3);
    g.Put(2, blocked.column, blocked.row, 8, 100);
    cJednostkaLadowa* stepper = g.Put(1, own.column, own.row, 1, 50, 6);
    g.ai.BuildUnitLists();
    sTargetSides sides;
    g.ai.ScanTargetSides(sides, kTargetColumn, kTargetRow);
    EXPECT_EQ(sides.states[0], 0);
    EXPECT_EQ(sides.states[3], 1);
    EXPECT_EQ(sides.withdrawals[3].unit, stepper);
    EXPECT_EQ(HexDistance(sides.withdrawals[3].col, sides.withdrawals[3].row, kTargetColumn, kTargetRow) > 1, true);
    for (int side : {1, 2, 4, 5}) {
        if (g->map->GetNeighbour(kTargetColumn, kTargetRow, side)) {
            EXPECT_EQ(sides.states[side], 2) << side;
        }
    }
    Plan(g, false);
    const sAttackPlan* plan = PlanFor(g, target);
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->withdrawals[3].unit, stepper);
    EXPECT_EQ(plan->approaches[0].unit, nullptr);
}

// An own unit on a city beside the target steps aside for an attacker, unless it took the city up as a
// garrison the impulse before: then the side stays blocked.
TEST(AttackPlanning, AGarrisonTakenUpTheImpulseBeforeDoesNotStepAside) {
    const struct {
        const char* what;
        bool fresh;
        int state;
    } cases[] = {{"held since earlier", false, 1}, {"taken up the impulse before", true, 0}};
    for (const auto& c : cases) {
        sFrontGame g(kMap);
        g.Put(2, kTargetColumn, kTargetRow, 9, 100);
        const sHexCoord own = Beside(3);
        g.AddCity(L"Holdfast", own.column, own.row, 1);
        g.BuildGraph();
        cJednostkaLadowa* garrison = g.Put(1, own.column, own.row, 1, 50, 6);
        if (c.fresh) g.TookUpGarrisonTheImpulseBefore(*garrison);
        g.ai.BuildUnitLists();
        sTargetSides sides;
        g.ai.ScanTargetSides(sides, kTargetColumn, kTargetRow);
        EXPECT_EQ(sides.states[3], c.state) << c.what;
        EXPECT_EQ(sides.withdrawals[3].unit, c.fresh ? nullptr : garrison) << c.what;
    }
}

TEST(AttackPlanning, PlansSortByColumnThenCityThenCost) {
    sFrontGame g(kMap);
    g.AddCity(L"Walls", 5, 0, 2);
    cJednostkaLadowa* inCity = g.Put(2, 5, 0, 1);
    cJednostkaLadowa* inField = g.Put(2, 5, 3, 2);
    const struct {
        int column;
        bool city;
        int cost;
    } plans[] = {{3, false, 2}, {5, false, 4}, {5, true, 6}, {5, false, 1}, {3, true, 1}, {5, true, 2}};
    std::vector<sAttackPlan> list;
    for (const auto& p : plans) {
        sAttackPlan plan;
        plan.target = p.city ? inCity : inField;
        plan.column = p.column;
        plan.cost = p.cost;
        list.push_back(plan);
    }
    std::stable_sort(list.begin(), list.end(), AttackPlanOrder);
    std::vector<std::tuple<int, bool, int>> order;
    for (const sAttackPlan& plan : list) order.emplace_back(plan.column, plan.target == inCity, plan.cost);
    // Read from the end: the best plan is the highest column, a city first, the cheapest.
    EXPECT_EQ(order, (std::vector<std::tuple<int, bool, int>>{
                         {3, false, 2}, {3, true, 1}, {5, false, 4}, {5, false, 1}, {5, true, 6}, {5, true, 2}}));
}

TEST(AttackPlanning, APlanIsExposedWithoutCoverAndWithCostlyApproaches) {
    const struct {
        int coverDistance;  // of an own unit from the target; 0 for none
        int cost;           // of the only approach
        bool exposed;
    } cases[] = {{0, 5, true}, {0, 4, false}, {2, 5, false}, {3, 9, false}, {4, 9, true}};
    for (const auto& c : cases) {
        sFrontGame g("size 12 4\ncountries 4\nterrain\n............\n............\n............\n............\n"
                     "controller\n111111222222\n111111222222\n111111222222\n111111222222\n");
        g->CountryById(1)->aiData.maxCoveringUnitDistance = 3;
        g->CountryById(1)->aiData.maxSafeMoveCost = 5;
        cJednostkaLadowa* target = g.Put(2, 6, 1, 9);
        sAttackPlan plan;
        plan.Reset();
        plan.target = target;
        plan.countryId = 1;
        plan.approaches[0] = {target, 6, 0, 0, c.cost};  // only its cost matters
        if (c.coverDistance > 0) g.Put(4, 6 - c.coverDistance, 1, 1);  // an ally covers
        EXPECT_EQ(plan.IsExposed(), c.exposed) << c.coverDistance << " " << c.cost;
    }
}

TEST(AttackPlanning, NoEnemyInReachEndsTheMultiDirectionDriver) {
    sFrontGame g(kMap);
    g.Put(2, 5, 3, 9);
    g.Put(1, 0, 0, 1, 100, 1);
    g.ai.BuildUnitLists();
    CapturedLog log;
    g.ai.PlanMultiDirectionAttacks();
    EXPECT_TRUE(g.ai.attackPlans.empty());
    EXPECT_TRUE(log.Contains(L"Nie by\u0142o mozliwosci zrobienia ataku wielokier. na 5:1 lub lepiej, ko\u0144cze wiec"));
    EXPECT_EQ(g.ai.turnCounts.attacks, 0);
}

TEST(AttackPlanning, AnEmptyEnemyCityIsTakenButNotAResourcesSiteOrAHeldCity) {
    const struct {
        int type;
        bool held;
        bool taken;
    } cases[] = {{CITY_REGULAR, false, true}, {CITY_PORT, false, true}, {CITY_RESOURCES, false, false},
                 {CITY_REGULAR, true, false}};
    for (const auto& c : cases) {
        sFrontGame g(kMap);
        g.AddCity(L"Prize", 3, 1, 2, c.type);
        if (c.held) g.Put(1, 3, 1, 5, 100, 0);
        cJednostkaLadowa* walker = g.Put(1, 2, 1, 1, 100, 20);
        g.ai.BuildUnitLists();
        g.ai.CollectMoveOptions(false);
        EXPECT_EQ(g.ai.FindObviousMoves(g.ai.moveOptions), c.taken) << c.type << " " << c.held;
        EXPECT_EQ(g.ai.turnCounts.captures, c.taken ? 1 : 0);
        if (c.taken) {
            EXPECT_EQ(walker->column, 3);
            EXPECT_EQ(walker->row, 1);
            EXPECT_EQ(walker->computerOrder, 7);
            EXPECT_EQ(walker->computerTargetColumn, 3);
            EXPECT_EQ(walker->computerUltimateTargetColumn, -1);
        }
        EXPECT_TRUE(g.EveryUnitOnItsHex());
        EXPECT_EQ(g.ai.turnCounts.refused, 0);
    }
}
