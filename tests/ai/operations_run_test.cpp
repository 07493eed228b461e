// Whole computer turns in a row on a small war of ours: the operational cases and moves together with the
// fronts and attacks, against a passive defender holding three cities.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/ai_orders.h"
#include "ai/turn_stats.h"
#include "front_fixture.h"

namespace {

// Twenty-four by seven of plain: columns 0-11 held by 1 (the computer), 12-23 by 2.
std::string Theatre() {
    std::string source = "size 24 7\ncountries 4\nterrain\n";
    for (int row = 0; row < 7; ++row) source += std::string(24, '.') + "\n";
    source += "controller\n";
    for (int row = 0; row < 7; ++row) source += std::string(12, '1') + std::string(12, '2') + "\n";
    return source;
}

}  // namespace

TEST(OperationsRun, TheComputerAdvancesKeepsItsGarrisonsAndBringsUpItsRear) {
    const std::string source = Theatre();
    sFrontGame g(source.c_str());
    cCity* capital = g.AddCity(L"Capital", 1, 3, 1, CITY_REGULAR_SUPPLY);
    cCity* depot = g.AddCity(L"Depot", 6, 3, 1, CITY_REGULAR);
    cCity* border = g.AddCity(L"Border", 11, 3, 1, CITY_REGULAR);
    cCity* first = g.AddCity(L"First", 14, 2, 2, CITY_REGULAR);
    cCity* second = g.AddCity(L"Second", 15, 5, 2, CITY_REGULAR);
    cCity* third = g.AddCity(L"Third", 21, 3, 2, CITY_REGULAR_SUPPLY);
    g.BuildGraph();
    for (auto [a, b] : std::vector<std::pair<cCity*, cCity*>>{
             {capital, depot}, {depot, border}, {border, first}, {border, second}, {first, third}, {second, third}})
        g.Link(a, b);
    for (cCity* city : g->cities) city->ComputeHops(g->citiesDiagram);
    g.OneStrategicGroup();
    g.ComputeTopography();
    // The computer's army: two units at the border, the rest in the rear; the defender one weak unit at home.
    const struct {
        int id, type, column, row;
    } army[] = {{1, kInfantryCorps, 1, 3}, {2, kInfantry, 10, 2}, {3, kInfantry, 10, 4}, {4, kInfantry, 2, 2},
                {5, kInfantry, 2, 4},      {6, kMechanized, 3, 3}, {7, kInfantry, 5, 2}, {8, kInfantryCorps, 5, 4}};
    std::vector<cJednostkaLadowa*> units;
    for (const auto& a : army) {
        cJednostkaLadowa* unit = g.Put(1, a.column, a.row, a.id, 100, 4, a.type);
        unit->SetSupplySourceCol(capital->column);
        unit->SetSupplySourceRow(capital->row);
        units.push_back(unit);
    }
    g.Put(2, 21, 3, 20, 30, 4);

    const sAiTurnStats before = CountAiTurnStats(*g, 1);
    for (int turn = 0; turn < 12; ++turn) {
        g.ai.RunTurn();
        EXPECT_EQ(g.ai.turnCounts.refused, 0) << turn;
        EXPECT_TRUE(g.EveryUnitOnItsHex()) << turn;
        // The end of the impulse: fresh action points.
        for (cJednostkaLadowa* unit : g->units.landUnits) unit->SetActionPoints(unit->GetStartingActionPoints());
    }
    const sAiTurnStats after = CountAiTurnStats(*g, 1);
    EXPECT_GT(after.cities, before.cities);
    EXPECT_GT(after.hexes, before.hexes);
    // The capital, a supply city, keeps its corps.
    ASSERT_NE(g->map->GetHex(capital->column, capital->row).unit, nullptr);
    EXPECT_EQ(g->map->GetHex(capital->column, capital->row).unit->owner, 1);
    EXPECT_GE(after.garrisons, 1);
    // Every rear unit that is no garrison stands at the border or beyond.
    for (cJednostkaLadowa* unit : g->units.landUnits) {
        if (unit->owner != 1 || unit->computerOrder == AI_ORDER_GARRISON ||
            unit->computerOrder == AI_ORDER_TEMPORARY_GARRISON)
            continue;
        EXPECT_GE(unit->column, 9) << unit->id << " order " << unit->computerOrder;
    }
}

// Outnumbered at its front, the computer lays its line of defence and the reinforcing units take it.
TEST(OperationsRun, AWeakFrontGetsItsLineAndTheReinforcementsStandOnIt) {
    std::string source = "size 13 9\ncountries 4\nterrain\n";
    for (int row = 0; row < 9; ++row) source += std::string(13, '.') + "\n";
    source += "controller\n";
    for (int row = 0; row < 9; ++row) source += std::string(7, '1') + std::string(6, '2') + "\n";
    sFrontGame g(source.c_str());
    cCity* home = g.AddCity(L"Home", 1, 4, 1, CITY_REGULAR_SUPPLY);
    cCity* front = g.AddCity(L"Front", 5, 4, 1, CITY_REGULAR);
    cCity* enemy = g.AddCity(L"Enemy", 10, 4, 2, CITY_REGULAR_SUPPLY);
    g.BuildGraph();
    g.Link(home, front);
    g.Link(front, enemy);
    for (cCity* city : g->cities) city->ComputeHops(g->citiesDiagram);
    g.OneStrategicGroup();
    g.ComputeTopography();
    int id = 0;
    for (const auto& [column, row] : std::vector<std::pair<int, int>>{{2, 3}, {2, 5}, {3, 4}, {4, 3}, {4, 5}}) {
        cJednostkaLadowa* unit = g.Put(1, column, row, ++id, 100, 4);
        unit->SetSupplySourceCol(home->column);
        unit->SetSupplySourceRow(home->row);
    }
    for (int row = 1; row <= 8; ++row) g.Put(2, row % 2 ? 10 : 11, row, 100 + row, 100, 4);

    g.ai.RunTurn();
    ASSERT_TRUE(g.ai.HasThreatenedFront());
    ASSERT_FALSE(g.ai.defenceLineHexes.empty());
    for (const sHexCoord& hex : g.ai.defenceLineHexes) EXPECT_EQ(g->map->GetAiMark(hex.column, hex.row), AI_MARK_DEFENCE_LINE);
    int reinforcing = 0, onTheLine = 0;
    for (cJednostkaLadowa* unit : g->units.landUnits) {
        if (unit->owner != 1 || unit->computerOrder != AI_ORDER_REINFORCE_FRONT) continue;
        ++reinforcing;
        onTheLine += g->map->GetAiMark(unit->column, unit->row) == AI_MARK_DEFENCE_LINE;
    }
    EXPECT_GT(reinforcing, 0);
    EXPECT_EQ(onTheLine, reinforcing);
    EXPECT_EQ(g.ai.turnCounts.refused, 0);
}
