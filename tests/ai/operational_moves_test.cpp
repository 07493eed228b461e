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
    explicit sMovesGame(const char* source = kStrip) : sFrontGame(source) {}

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
        bool holderFresh;  // took the city up the impulse before: it holds it one impulse more
    } cases[] = {{"the holder steps aside", true, false},
                 {"the holder cannot move", false, false},
                 {"the holder took the city up the impulse before", true, true}};
    for (const auto& c : cases) {
        sMovesGame g;
        cCity* city = g.AddCity(L"Hold", 3, 2, 1);
        g.BuildGraph();
        cJednostkaLadowa* garrison = g.Put(1, 1, 2, 1);
        cJednostkaLadowa* holder = g.Put(1, 3, 2, 2);
        if (!c.holderCanMove) holder->SetActionPoints(0);
        if (c.holderFresh) g.TookUpGarrisonTheImpulseBefore(*holder);
        cJednostkaLadowa* stopgap = g.Put(1, 0, 0, 3);
        g.Order(garrison, AI_ORDER_GARRISON, city->column, city->row);
        g.Order(holder, AI_ORDER_TEMPORARY_GARRISON, city->column, city->row);
        g.Order(stopgap, AI_ORDER_TEMPORARY_GARRISON, city->column, city->row);
        g.Run();
        if (c.holderCanMove && !c.holderFresh) {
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

TEST(OperationalMoves, ReinforcementsTakeFreeLineHexesNearerTheirCity) {
    const struct {
        const char* what;
        std::vector<sHexCoord> line;
        std::vector<sHexCoord> occupied;  // own units standing on these
        sHexCoord expected;
    } cases[] = {
        // The free marked hex in reach nearest the city (6, 2), strictly nearer than the unit.
        {"the nearest marked hex", {{3, 1}, {4, 2}, {4, 3}}, {}, {4, 2}},
        {"a held line hex is passed over", {{3, 1}, {4, 2}, {4, 3}}, {{4, 2}}, {4, 3}},
        // Nothing of the line nearer than the unit: it walks toward the free list hex nearest the city.
        // (0, 0) and (0, 1) lie equally far from the city: the first in the list.
        {"toward the list", {{0, 0}, {0, 1}}, {}, {0, 0}},
        // No line at all: toward the city itself.
        {"toward the city", {}, {}, {5, 2}},
    };
    for (const auto& c : cases) {
        sMovesGame g;
        cCity* city = g.AddCity(L"Front", 6, 2, 1);
        g.BuildGraph();
        cJednostkaLadowa* unit = g.Put(1, 2, 2, 1, 100, 3);
        int id = 10;
        for (const sHexCoord& hex : c.occupied) g.Put(1, hex.column, hex.row, ++id, 100, 0);
        g->map->ClearAiMarks();
        for (const sHexCoord& hex : c.line) g->map->SetAiMark(hex.column, hex.row, AI_MARK_DEFENCE_LINE);
        g.ai.defenceLineHexes = c.line;
        g.Order(unit, AI_ORDER_REINFORCE_FRONT, city->column, city->row);
        g.Run();
        EXPECT_EQ(At(unit), c.expected) << c.what;
        EXPECT_EQ(g.ai.turnCounts.walks, At(unit) == (sHexCoord{2, 2}) ? 0 : 1) << c.what;
    }
}

// Passes repeat while a unit changed its hex: on a one-hex-wide corridor the unit behind waits for the one
// ahead to move on along the line, and takes its place in the next pass.
TEST(OperationalMoves, ReinforcementPassesRepeatWhileUnitsMove) {
    sMovesGame g("size 8 1\ncountries 4\nterrain\n........\ncontroller\n11111111\n");
    cCity* city = g.AddCity(L"Front", 7, 0, 1);
    g.BuildGraph();
    g->map->ClearAiMarks();
    const std::vector<sHexCoord> line{{5, 0}, {6, 0}};
    for (const sHexCoord& hex : line) g->map->SetAiMark(hex.column, hex.row, AI_MARK_DEFENCE_LINE);
    g.ai.defenceLineHexes = line;
    cJednostkaLadowa* back = g.Put(1, 4, 0, 1, 100, 1);
    cJednostkaLadowa* front = g.Put(1, 5, 0, 2, 100, 1);
    g.Order(back, AI_ORDER_REINFORCE_FRONT, city->column, city->row);
    g.Order(front, AI_ORDER_REINFORCE_FRONT, city->column, city->row);
    g.Run();
    EXPECT_EQ(At(front), (sHexCoord{6, 0}));
    EXPECT_EQ(At(back), (sHexCoord{5, 0}));
    EXPECT_EQ(g.Moves(), (std::vector<std::wstring>{L"move 2 5,0 -> 6,0", L"move 1 4,0 -> 5,0"}));
    EXPECT_EQ(g.ai.turnCounts.walks, 2);
    EXPECT_EQ(g.ai.turnCounts.refused, 0);
}

// The unit at (1, 3) goes to the front city (7, 4) by way of the middle city (2, 0): by strategic movement
// straight to the front, else a step along its chain toward the front, else a walk toward the middle city.
TEST(OperationalMoves, RearUnitsTravelByStrategicMoveStepOrWalk) {
    const struct {
        const char* what;
        int fog;           // strategic transfers need the fog of war
        bool spotted;      // and a unit the enemy does not see
        int freeze;
        bool ultimate;     // the order carries an ultimate target
        const char* how;
    } cases[] = {
        {"by strategic movement", 3, false, 0, true, "strategic"},
        {"without fog of war a step", 0, false, 0, true, "step"},
        {"a spotted unit steps", 3, true, 0, true, "step"},
        {"a frozen unit steps", 3, false, 1, true, "step"},
        {"without an ultimate target a walk", 3, false, 0, false, "walk"},
    };
    const sHexCoord start{1, 3}, middleHex{2, 0}, frontHex{7, 4};
    for (const auto& c : cases) {
        sMovesGame g;
        gFogOfWar = c.fog;
        cCity* home = g.AddCity(L"Home", 0, 2, 1);
        cCity* middle = g.AddCity(L"Middle", middleHex.column, middleHex.row, 1);
        cCity* front = g.AddCity(L"Front", frontHex.column, frontHex.row, 1);
        g.BuildGraph();
        g.Link(home, middle);
        g.Link(middle, front);
        for (cCity* city : g->cities) city->ComputeHops(g->citiesDiagram);
        g.OneStrategicGroup();
        g->CountryById(1)->strategicMovementPoints = 20;
        cJednostkaLadowa* unit = g.Put(1, start.column, start.row, 1, 100, 2);
        unit->spottedLevel = c.spotted ? 5 : 0;
        unit->freezeTime = c.freeze;
        if (c.ultimate) g.Order(unit, AI_ORDER_MOVE_TO_FRONT, middle->column, middle->row, front->column, front->row);
        else g.Order(unit, AI_ORDER_MOVE_TO_FRONT, middle->column, middle->row);
        g.Run();
        gFogOfWar = 0;
        const std::string how = c.how;
        EXPECT_EQ(g.ai.turnCounts.transfers, how == "strategic" ? 1 : 0) << c.what;
        EXPECT_EQ(g.Moves().size(), how == "strategic" ? 0u : 1u) << c.what;
        if (how == "strategic") {
            EXPECT_EQ(At(unit), frontHex) << c.what;
            EXPECT_LT(g->CountryById(1)->strategicMovementPoints, 20) << c.what;
        } else if (how == "step") {
            EXPECT_EQ(HexDistance(unit->column, unit->row, frontHex.column, frontHex.row),
                      HexDistance(start.column, start.row, frontHex.column, frontHex.row) - 2)
                << c.what;
        } else {
            EXPECT_LT(HexDistance(unit->column, unit->row, middleHex.column, middleHex.row),
                      HexDistance(start.column, start.row, middleHex.column, middleHex.row))
                << c.what;
        }
        EXPECT_EQ(g.ai.turnCounts.walks, how == "strategic" ? 0 : 1) << c.what;
        EXPECT_EQ(g.ai.turnCounts.refused, 0) << c.what;
    }
}

TEST(OperationalMoves, BuildUpStopsInPositionWhenItCannotAdvance) {
    const struct {
        const char* what;
        int actionPoints;
        bool blocked;  // own units wall the unit in
        int order;
    } cases[] = {
        {"advances", 3, false, AI_ORDER_BUILD_UP_FOR_ATTACK},
        {"stuck with action points", 3, true, AI_ORDER_IN_POSITION_FOR_ATTACK},
        {"no action points left", 0, true, AI_ORDER_BUILD_UP_FOR_ATTACK},
    };
    for (const auto& c : cases) {
        sMovesGame g;
        g.BuildGraph();
        // The nearer of two targets wins; one off the map is skipped.
        g->CountryById(1)->aiData.currentTargets = {{40, 40, 0}, {10, 2, 0}, {0, 4, 0}};
        cJednostkaLadowa* unit = g.Put(1, 5, 2, 1, 100, 3);
        unit->SetActionPoints(c.actionPoints);
        // Own units let it pass; enemy units all around do not.
        if (c.blocked) {
            int id = 10;
            for (int side = 0; side < kHexDirections; ++side) {
                const sHexCoord n = HexNeighbour(5, 2, side);
                g.Put(2, n.column, n.row, ++id, 100, 0);
            }
        }
        g.Order(unit, AI_ORDER_BUILD_UP_FOR_ATTACK, -1, -1);
        g.Run();
        EXPECT_EQ(unit->computerOrder, c.order) << c.what;
        if (!c.blocked) EXPECT_LT(HexDistance(unit->column, unit->row, 10, 2), 5) << c.what;
        else EXPECT_EQ(At(unit), (sHexCoord{5, 2})) << c.what;
    }
}

TEST(OperationalMoves, RerunAfterFleetsMarchesOnTheNearestEnemyCity) {
    const struct {
        const char* what;
        int order;
        int actionPoints;
        bool regularCity;  // an enemy city farther than the resources city
        int radius;
        int target;        // column of the target city; -1 for no new order
    } cases[] = {
        {"a regular city beats an earlier resources city", AI_ORDER_NONE, 3, true, 8, 10},
        {"else the resources city", AI_ORDER_NO_TARGET, 3, false, 8, 8},
        {"the radius bounds the search", AI_ORDER_NONE, 3, true, 2, -1},
        {"no action points", AI_ORDER_NONE, 0, true, 8, -1},
        {"another order", AI_ORDER_GARRISON, 3, true, 8, -1},
    };
    for (const auto& c : cases) {
        sMovesGame g;
        g.AddCity(L"Mine", 8, 2, 2, CITY_RESOURCES);
        if (c.regularCity) g.AddCity(L"Town", 10, 2, 2, CITY_REGULAR);
        g.BuildGraph();
        g->CountryById(1)->constants.SetInt(1222, c.radius);
        cJednostkaLadowa* unit = g.Put(1, 5, 2, 1, 100, c.actionPoints);
        g.Order(unit, c.order, c.order == AI_ORDER_GARRISON ? 5 : -1, c.order == AI_ORDER_GARRISON ? 2 : -1);
        g.ai.BuildUnitLists();
        EXPECT_EQ(g.ai.RerunAfterFleets(), c.target >= 0) << c.what;
        if (c.target >= 0) {
            EXPECT_EQ(unit->computerOrder, AI_ORDER_ATTACK_CITY) << c.what;
            EXPECT_EQ((sHexCoord{unit->computerTargetColumn, unit->computerTargetRow}), (sHexCoord{c.target, 2})) << c.what;
        } else {
            EXPECT_EQ(unit->computerOrder, c.order) << c.what;
        }
    }
}

// A garrison makes the unit on its city step aside only when the city is where it stays: one passing through
// on its way to a farther city leaves the holder where it is and closes in beside it.
TEST(OperationalMoves, AGarrisonPassingThroughLeavesTheHolder) {
    const struct {
        const char* what;
        int ultimateColumn, ultimateRow;
        bool holderStepsAside;
    } cases[] = {
        {"the city is the garrison's", -1, -1, true},
        {"the city is also its last", 3, 2, true},
        {"a farther city is its last", 7, 2, false},
    };
    for (const auto& c : cases) {
        sMovesGame g;
        cCity* city = g.AddCity(L"Hold", 3, 2, 1);
        g.AddCity(L"Beyond", 7, 2, 1);
        g.BuildGraph();
        cJednostkaLadowa* garrison = g.Put(1, 1, 2, 1);
        cJednostkaLadowa* holder = g.Put(1, 3, 2, 2);
        g.Order(garrison, AI_ORDER_GARRISON, city->column, city->row, c.ultimateColumn, c.ultimateRow);
        g.Order(holder, AI_ORDER_TEMPORARY_GARRISON, city->column, city->row);
        g.Run();
        EXPECT_EQ(At(holder) == (sHexCoord{3, 2}), !c.holderStepsAside) << c.what;
        EXPECT_EQ(At(garrison) == (sHexCoord{3, 2}), c.holderStepsAside) << c.what;
        EXPECT_LT(HexDistance(garrison->column, garrison->row, 3, 2), 2) << c.what;
        EXPECT_TRUE(g.EveryUnitOnItsHex()) << c.what;
        EXPECT_EQ(g.ai.turnCounts.refused, 0) << c.what;
    }
}

// A garrison that leaves a city it took up the impulse before, whatever moves it, is a swap; a garrison
// that only stood on a city of its path through the city graph took up nothing there, and going on is no swap.
// Nor is a garrison taken off the map between the turns (an event's change of borders sends it to the pool):
// the turn deploys it elsewhere, but it left nothing.
TEST(OperationalMoves, ASwapIsAGarrisonLeavingTheCityItTookUp) {
    const struct {
        const char* what;
        int ultimateColumn, ultimateRow;
        bool pooledBetweenTurns;
        int swaps;
    } cases[] = {
        {"the city is the garrison's", -1, -1, false, 1},
        {"the city is also its last", 3, 2, false, 1},
        {"a farther city is its last", 7, 2, false, 0},
        {"sent to the pool between the turns", -1, -1, true, 0},
    };
    for (const auto& c : cases) {
        sMovesGame g;
        cCity* city = g.AddCity(L"Hold", 3, 2, 1);
        g.AddCity(L"Beyond", 7, 2, 1);
        g.BuildGraph();
        cJednostkaLadowa* garrison = g.Put(1, 1, 2, 1);
        g.game->info.turn = 1;
        g.ai.WatchGarrisonsAtStart();
        g.Order(garrison, AI_ORDER_GARRISON, city->column, city->row, c.ultimateColumn, c.ultimateRow);
        g.Run();
        ASSERT_EQ(At(garrison), (sHexCoord{3, 2})) << c.what;
        g.ai.WatchGarrisonsAtEnd();
        // The impulse after, the orders send it on to the farther city.
        g.game->info.turn = 2;
        if (c.pooledBetweenTurns) {
            garrison->MoveToReservePool();
            ASSERT_TRUE(garrison->inReserve) << c.what;
        }
        g.ai.WatchGarrisonsAtStart();
        if (c.pooledBetweenTurns) {
            ASSERT_TRUE(garrison->DeployNearCity(7, 2)) << c.what;
        } else {
            garrison->SetActionPoints(garrison->GetStartingActionPoints());
            g.Order(garrison, AI_ORDER_GARRISON, 7, 2);
            g.Run();
        }
        EXPECT_NE(At(garrison), (sHexCoord{3, 2})) << c.what;
        g.ai.WatchGarrisonsAtEnd();
        EXPECT_EQ(g.ai.turnCounts.swaps, c.swaps) << c.what;
        EXPECT_EQ(g.ai.turnCounts.refused, 0) << c.what;
    }
}
