// A world for the land-combat tests: hand-set combat constants, a report recorder and scripted draws.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "units/assault_plan.h"
#include "unit_world_fixture.h"
#include "units/combat_result.h"
#include "units/report.h"

// Draws handed out in order; a request of another kind or range than the next one fails the test.
class cScriptedDraws : public cCombatDraws {
public:
    struct sDraw {
        int a = 0;  // a == b == 0: a RandomUnit draw
        int b = 0;
        double value = 0;
    };
    static sDraw Die(int value) { return {1, 6, static_cast<double>(value)}; }
    static sDraw Percent(int value) { return {1, 100, static_cast<double>(value)}; }
    static sDraw Coin(int value) { return {1, 2, static_cast<double>(value)}; }
    static sDraw Real(double value) { return {0, 0, value}; }

    cScriptedDraws(std::initializer_list<sDraw> draws) : queue(draws) {}

    int Range(int a, int b) override {
        if (queue.empty() || queue.front().a != a || queue.front().b != b) {
            ADD_FAILURE() << "unexpected draw RandomRange(" << a << ", " << b << ")";
            return a;
        }
        const int value = static_cast<int>(queue.front().value);
        queue.pop_front();
        return value;
    }
    float Unit() override {
        if (queue.empty() || queue.front().a != 0 || queue.front().b != 0) {
            ADD_FAILURE() << "unexpected draw RandomUnit()";
            return 0.0f;
        }
        const auto value = static_cast<float>(queue.front().value);
        queue.pop_front();
        return value;
    }
    void Rolled(int attackerDie, int defenderDie, int column) override {
        rolledAttacker = attackerDie;
        rolledDefender = defenderDie;
        rolledColumn = column;
    }

    std::deque<sDraw> queue;
    int rolledAttacker = 0;
    int rolledDefender = 0;
    int rolledColumn = 0;
};

// The test world with the game's report log and move undo recorded, and every combat constant neutral:
// factors 1, no costs, no experience, no weather or fort effects, no retreat chance; land strength 10.
class cCombatWorld : public cTestWorld {
public:
    cCombatWorld() {
        War(1, 2);
        War(3, 2);
        for (int slot = 239; slot <= 261; ++slot) SetAll(slot, 1.0f);
        SetAll(251, 0.0f);
        for (int slot = 370; slot <= 375; ++slot) SetAllInt(slot, 0);
        for (int slot = 1110; slot <= 1113; ++slot) SetAllInt(slot, 0);
        SetAll(1134, 0.0f);
        SetAll(1136, 0.0f);
        SetAll(1140, 0.0f);
        SetAllInt(1145, 0);
        for (int slot = 1044; slot <= 1058; ++slot) SetAll(slot, 0.0f);
        for (int type = 0; type <= 6; ++type) SetAll(57 + type, 10.0f);
        Tables(10.0f, 0.5f);
    }

    void AddReport(sReport report) override { reports.push_back(std::move(report)); }
    void ClearMoveUndo() override { ++undoClears; }

    // A slot of the global block and of every country's copy.
    void SetAll(int slot, float value) {
        constants.SetFloat(slot, value);
        for (int id = 1; id <= kCountries; ++id) ConstantsOf(id).SetFloat(slot, value);
    }
    void SetAllInt(int slot, int value) {
        constants.SetInt(slot, value);
        for (int id = 1; id <= kCountries; ++id) ConstantsOf(id).SetInt(slot, value);
    }
    // Every entry of the global results tables: the defender's loss per cent and the attackers' factor.
    void Tables(float defenderLoss, float attackerFactor) {
        for (int die = 1; die <= 6; ++die)
            for (int column = 1; column <= 7; ++column) {
                constants.SetFloat(147 + 7 * die + column, defenderLoss);
                constants.SetFloat(189 + 7 * die + column, attackerFactor);
            }
    }
    // The strength of a country's level-1 land units of a type at 100 %.
    void Strength(int country, float value, int type = kInfantry) { ConstantsOf(country).SetFloat(57 + type, value); }

    std::vector<sReport> reports;
    int undoClears = 0;
};

// A plan against the unit with the attackers in their slots (null leaves a slot empty).
inline cAssaultPlan PlanAgainst(cJednostka* defender, std::initializer_list<std::pair<int, cJednostka*>> slots) {
    cAssaultPlan plan;
    plan.defender = defender;
    plan.column = defender->column;
    plan.row = defender->row;
    for (const auto& [slot, unit] : slots) plan.SetAttacker(slot, unit);
    return plan;
}

// The neighbour of a hex in a direction.
inline sHexCoord Beside(const cUnit* unit, int direction) { return HexNeighbour(unit->column, unit->row, direction); }
