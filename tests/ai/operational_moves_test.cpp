// The computer's operational moves, one fixture per order kind, played through the recording host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/ai_orders.h"
#include "framework/preferences.h"
#include "kit/format.h"
#include "front_fixture.h"

namespace {

// Twelve by five of plain: columns 0-7 held by 1, 8-11 by 2.
constexpr char kStrip[] =
    "size 12 5\ncountries 4\nterrain\n............\n............\n............\n............\n............\n"
    "controller\n111111112222\n111111112222\n111111112222\n111111112222\n111111112222\n";

struct sMovesGame : sFrontGame {
    sMovesGame() : sFrontGame(kStrip) {}

    void Order(cJednostkaLadowa* unit, int order, int column, int row, int ultimateColumn = -1, int ultimateRow = -1) {
        unit->computerOrder = order;
        unit->computerTargetColumn = column;
        unit->computerTargetRow = row;
        unit->computerUltimateTargetColumn = ultimateColumn;
        unit->computerUltimateTargetRow = ultimateRow;
    }
    void Run() {
        ai.BuildUnitLists();
        ai.ExecuteOperationalMoves();
    }
    std::vector<std::wstring> Moves() const {
        std::vector<std::wstring> moves;
        for (const std::wstring& call : host->calls)
            if (call.starts_with(L"move ")) moves.push_back(call);
        return moves;
    }
};

sHexCoord At(const cUnit* unit) { return {unit->column, unit->row}; }

}  // namespace

TEST(OperationalMoves, GarrisonStepAsideCancelsTheStopgaps) {
    const struct {
        const char* what;
        bool holderCanMove;
    } cases[] = {{"the holder steps aside", true}, {"the holder cannot move", false}};
    for (const auto& c : cases) {
        sMovesGame g;
        cCity* city = g.AddCity(L"Hold", 3, 2, 1);
        g.BuildGraph();
        cJednostkaLadowa* garrison = g.Put(1, 1, 2, 1);
        cJednostkaLadowa* holder = g.Put(1, 3, 2, 2);
        if (!c.holderCanMove) holder->SetActionPoints(0);
        cJednostkaLadowa* stopgap = g.Put(1, 0, 0, 3);
        g.Order(garrison, AI_ORDER_GARRISON, city->column, city->row);
        g.Order(holder, AI_ORDER_TEMPORARY_GARRISON, city->column, city->row);
        g.Order(stopgap, AI_ORDER_TEMPORARY_GARRISON, city->column, city->row);
        g.Run();
        if (c.holderCanMove) {
            EXPECT_NE(At(holder), (sHexCoord{3, 2})) << c.what;
            EXPECT_EQ(At(garrison), (sHexCoord{3, 2})) << c.what;
            EXPECT_EQ(holder->computerOrder, AI_ORDER_NONE) << c.what;
            EXPECT_EQ(stopgap->computerOrder, AI_ORDER_NONE) << c.what;
            EXPECT_EQ(stopgap->computerTargetColumn, -1) << c.what;
            EXPECT_EQ(At(stopgap), (sHexCoord{0, 0})) << c.what;  // no order left to walk
        } else {
            // The garrison still closes in; the stopgaps keep their orders and walk to the city.
            EXPECT_EQ(At(holder), (sHexCoord{3, 2})) << c.what;
            EXPECT_EQ(HexDistance(garrison->column, garrison->row, 3, 2), 1) << c.what;
            EXPECT_EQ(holder->computerOrder, AI_ORDER_TEMPORARY_GARRISON) << c.what;
            EXPECT_EQ(stopgap->computerOrder, AI_ORDER_TEMPORARY_GARRISON) << c.what;
            EXPECT_LT(HexDistance(stopgap->column, stopgap->row, 3, 2), HexDistance(0, 0, 3, 2)) << c.what;
        }
        EXPECT_TRUE(g.EveryUnitOnItsHex()) << c.what;
        EXPECT_EQ(g.ai.turnCounts.refused, 0) << c.what;
    }
}

TEST(OperationalMoves, FortressHeldAboveTheCountrysLevel) {
    const struct {
        int fortLevel;
        bool held;
    } cases[] = {{0, false}, {5, false}, {6, true}, {9, true}};
    for (const int order : {AI_ORDER_ATTACK_CITY, AI_ORDER_REINFORCE_FRONT, AI_ORDER_MOVE_TO_FRONT,
                            AI_ORDER_BUILD_UP_FOR_ATTACK})
        for (const auto& c : cases) {
            sMovesGame g;
            ASSERT_EQ(g->CountryById(1)->aiData.fortLevelToHoldAtAllCost, 5);
            g->CountryById(1)->aiData.currentTargets = {{6, 2, 0}};
            g.BuildGraph();
            g->map->GetHex(1, 2).fortLevel = static_cast<uint8_t>(c.fortLevel);
            cJednostkaLadowa* unit = g.Put(1, 1, 2, 1);
            g.Order(unit, order, 6, 2);
            g.Run();
            EXPECT_EQ(unit->computerOrder, c.held ? AI_ORDER_HOLD_FORTIFIED_HEX : order) << order << " " << c.fortLevel;
            EXPECT_EQ(At(unit) == (sHexCoord{1, 2}), c.held) << order << " " << c.fortLevel;
        }
}

TEST(OperationalMoves, AttackCityClosesInBesideAForeignUnitElseGoesStraight) {
    // Four action points from (5, 2) reach column 9 of the enemy's land; the city lies beyond, at (11, 4).
    const struct {
        const char* what;
        int owner;  // of the unit at (9, 1); 0 for none
        sHexCoord expected;
    } cases[] = {
        {"beside an enemy unit", 2, {9, 2}},
        {"beside a neutral unit", 3, {9, 2}},
        {"an allied unit is no obstacle", 4, {9, 3}},
        {"nobody in the way", 0, {9, 3}},
    };
    for (const auto& c : cases) {
        sMovesGame g;
        cCity* city = g.AddCity(L"Target", 11, 4, 2);
        g.BuildGraph();
        cJednostkaLadowa* unit = g.Put(1, 5, 2, 1, 100, 4);
        if (c.owner) g.Put(c.owner, 9, 1, 9);
        g.Order(unit, AI_ORDER_ATTACK_CITY, city->column, city->row);
        g.Run();
        EXPECT_EQ(g.Moves(), (std::vector<std::wstring>{Format(L"move 1 5,2 -> %i,%i", c.expected.column,
                                                               c.expected.row)}))
            << c.what;
        EXPECT_EQ(At(unit), c.expected) << c.what;
        EXPECT_EQ(unit->computerOrder, AI_ORDER_ATTACK_CITY) << c.what;
    }
}
