// Paths and move undo: building a path from the move range, walking it step by step with capture and
// contact, and undoing the last move.
#include <gtest/gtest.h>

#include "framework/preferences.h"
#include "game/move_order.h"
#include "game/game.h"
#include "map/cities.h"
#include "map/sea_graph.h"
#include "units/fleet.h"
#include "units/unit_deploy.h"
#include "units/unit_types.h"
#include "game_fixture.h"
#include "game/unit_move.h"
#include "test_support.h"

namespace {

class UnitMove : public ::testing::Test {
protected:
    void SetUp() override {
        game->relations.SetWar(1, 2, true);
        game->relations.SetWar(2, 1, true);
        for (auto& country : game->countries) {
            for (int slot = 95; slot <= 102; ++slot) country->constants.SetInt(slot, 1);
            country->constants.SetInt(151, 1);
        }
    }
    void UseMap(const char* source) {
        sMapSourceError error;
        ASSERT_TRUE(BuildMapFromSource(source, *game->map, error)) << error.line;
    }
    cJednostkaLadowa* Unit(int owner, int column, int row, int ap, int start = -1) {
        cJednostkaLadowa* unit = game.AddLand(owner, column, row, ++nextId_);
        unit->SetActionPoints(ap);
        unit->SetStartingActionPoints(start < 0 ? ap : start);
        game->map->GetHex(column, row).unit = unit;
        return unit;
    }
    // The player's move: the range, the path, the unit off its hex, then every step.
    bool Walk(cJednostkaLadowa& unit, int column, int row) {
        unit.ComputeMoveRange(false);
        cPlayerController& controller = game->controller;
        if (StartMove(*game, unit, column, row) != eMoveRefusal::kNone) return false;
        for (int guard = 0; guard < 100 && controller.unitMove.Step(*game, &controller.moveUndo.hexChanges); ++guard) {}
        return true;
    }
    std::vector<int> Controllers() {
        std::vector<int> all;
        for (const sHex& hex : game->map->Hexes()) all.push_back(hex.controller);
        return all;
    }

    std::vector<int> Borders() {
        std::vector<int> all;
        for (const sHex& hex : game->map->Hexes()) all.push_back(hex.borderBits);
        return all;
    }

    sCodeGame game;
    int nextId_ = 0;
};

}  // namespace

TEST_F(UnitMove, AWalkThatCapturesThreeHexesAndItsUndo) {
    UseMap("size 4 1\ncountries 3\nterrain\n....\ncontroller\n1222\n");
    cJednostkaLadowa* unit = Unit(1, 0, 0, 3);
    for (sHex& hex : game->map->Hexes()) hex.RefreshBorders(*game->map);
    const std::vector<int> before = Controllers();
    const std::vector<int> bordersBefore = Borders();
    CapturedLog log;
    ASSERT_TRUE(Walk(*unit, 3, 0));
    EXPECT_EQ(game->map->GetHex(3, 0).unit, unit);
    EXPECT_EQ(game->map->GetHex(0, 0).unit, nullptr);
    EXPECT_EQ(unit->GetActionPoints(), 0);
    EXPECT_EQ(Controllers(), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(game->controller.moveUndo.hexChanges,
              (std::vector<sHexChange>{{1, 0, 2, 1}, {2, 0, 2, 1}, {3, 0, 2, 1}}));
    EXPECT_TRUE(log.Contains(L"Adding hex (1,0) to path (cost 1)"));
    EXPECT_NE(Borders(), bordersBefore);

    EXPECT_TRUE(game->controller.UndoLastMove(unit));
    EXPECT_TRUE(log.Contains(L"conducting_undo_movement._hexes_to_change:3,_start_coords(0,0)"));
    EXPECT_EQ(Controllers(), before);
    EXPECT_EQ(game->map->GetHex(0, 0).unit, unit);
    EXPECT_EQ(game->map->GetHex(3, 0).unit, nullptr);
    EXPECT_EQ(unit->GetActionPoints(), 3);
    EXPECT_EQ(game->controller.mode, kModeMove);
    EXPECT_EQ(Borders(), bordersBefore);
    // Consumed: a second undo is refused.
    EXPECT_FALSE(game->controller.UndoLastMove(unit));
}

TEST_F(UnitMove, ContactStopsAtTheLastFreeHexAndSpendsNothing) {
    UseMap("size 1 5\ncountries 3\nterrain\n.\n.\n.\n.\n.\ncontroller\n1\n1\n1\n1\n1\n");
    cJednostkaLadowa* unit = Unit(1, 0, 4, 4);
    cJednostkaLadowa* enemy = Unit(2, 0, 1, 0);
    enemy->spottedLevel = 0;  // unseen: the range runs through it
    ASSERT_TRUE(Walk(*unit, 0, 0));
    EXPECT_EQ(unit->row, 2);
    EXPECT_EQ(game->map->GetHex(0, 2).unit, unit);
    EXPECT_EQ(game->map->GetHex(0, 1).unit, enemy);
    EXPECT_EQ(unit->GetActionPoints(), 4 - 1 - 1);  // two steps paid, the step into the enemy nothing
}

TEST_F(UnitMove, AMoveNeverEndsOnAHexAnotherUnitHolds) {
    UseMap("size 1 5\ncountries 3\nterrain\n.\n.\n.\n.\n.\ncontroller\n1\n1\n1\n1\n1\n");
    cJednostkaLadowa* unit = Unit(1, 0, 4, 4);
    cJednostkaLadowa* friendUnit = Unit(1, 0, 2, 0);
    cJednostkaLadowa* enemy = Unit(2, 0, 1, 0);
    enemy->spottedLevel = 0;
    // Contact right past a friend: the unit steps back to the hex before it.
    ASSERT_TRUE(Walk(*unit, 0, 0));
    EXPECT_EQ(unit->row, 3);
    EXPECT_EQ(game->map->GetHex(0, 2).unit, friendUnit);
    EXPECT_EQ(game->map->GetHex(0, 3).unit, unit);
    // A target that holds a friend builds no path and changes nothing.
    game->controller.moveUndo.Forget();
    unit->SetActionPoints(4);
    unit->ComputeMoveRange(false);
    EXPECT_EQ(StartMove(*game, *unit, 0, 2), eMoveRefusal::kHexHeld);
    EXPECT_EQ(game->controller.moveUndo.unit, nullptr);
    EXPECT_FALSE(game->controller.unitMove.Running());
}

TEST_F(UnitMove, TheMoveCheckAnswersWhyNotAndChangesNothing) {
    UseMap("size 5 5\ncountries 3\nterrain\n.....\n.....\n.....\n.....\n.....\n"
           "controller\n11111\n11111\n11111\n11111\n11111\n");
    cJednostkaLadowa* unit = Unit(1, 2, 2, 2);
    cJednostkaLadowa* friendUnit = Unit(1, 2, 3, 0);
    unit->ComputeMoveRange(false);
    const struct {
        int column, row;
        eMoveRefusal expected;
    } cases[] = {
        {2, 0, eMoveRefusal::kNone},       {2, 2, eMoveRefusal::kStandsThere},
        {7, 2, eMoveRefusal::kHexOffMap},  {2, 3, eMoveRefusal::kHexHeld},
        {0, 4, eMoveRefusal::kNotInRange}, {2, 1, eMoveRefusal::kNone},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckMove(*game, *unit, c.column, c.row), c.expected) << c.column << "," << c.row;
    EXPECT_EQ(game->controller.moveUndo.unit, nullptr);
    EXPECT_FALSE(game->controller.unitMove.Running());

    // A unit its hex does not hold, or any unit while another walks, is refused before its path.
    game->map->GetHex(2, 2).unit = nullptr;
    EXPECT_EQ(CheckMove(*game, *unit, 2, 0), eMoveRefusal::kNotOnItsHex);
    game->map->GetHex(2, 2).unit = unit;
    game->controller.unitMove.unit = friendUnit;
    EXPECT_EQ(CheckMove(*game, *unit, 2, 0), eMoveRefusal::kMoveUnderWay);
    game->controller.unitMove.Clear();
    // A range whose way back breaks off before the unit.
    unit->reachableHexes = {{unit, 2, 0, HEX_S, 2}};
    EXPECT_EQ(CheckMove(*game, *unit, 2, 0), eMoveRefusal::kRangeLeadsNowhere);
    EXPECT_EQ(StartMove(*game, *unit, 2, 0), eMoveRefusal::kRangeLeadsNowhere);
    EXPECT_EQ(game->map->GetHex(2, 2).unit, unit);
}

TEST_F(UnitMove, PathsFromTheRangeAndTheirRefusals) {
    UseMap("size 5 5\ncountries 3\nterrain\n.....\n.....\n.....\n.....\n.....\n"
           "controller\n11111\n11111\n11111\n11111\n11111\n");
    cJednostkaLadowa* unit = Unit(1, 2, 2, 2);
    unit->ComputeMoveRange(false);
    cPlayerController& controller = game->controller;
    // Beyond the range and not adjacent: nothing, the state untouched.
    CapturedLog log;
    EXPECT_FALSE(controller.BuildPath(*unit, 0, 4));
    EXPECT_EQ(controller.moveUndo.unit, nullptr);
    // A two-step path: each step's cost is the difference of the cumulative costs.
    ASSERT_TRUE(controller.BuildPath(*unit, 2, 0));
    EXPECT_EQ(controller.unitMove.path, (std::vector<sPathStep>{{2, 1, 1}, {2, 0, 1}}));
    EXPECT_EQ(controller.moveUndo.unit, unit);
    EXPECT_EQ(controller.moveUndo.actionPoints, 2);
    // An adjacent hex that is not in the list costs the whole action points.
    unit->reachableHexes.clear();
    ASSERT_TRUE(controller.BuildPath(*unit, 2, 1));
    EXPECT_EQ(controller.unitMove.path, (std::vector<sPathStep>{{2, 1, 2}}));
    // Range entries outside the grid are skipped rather than read.
    unit->reachableHexes = {{unit, 4, 4, 0, 1}};
    EXPECT_FALSE(controller.BuildPath(*unit, 4, 4));
}

TEST_F(UnitMove, TheSingleStepOfAUnitWithoutStartingPoints) {
    UseMap("size 3 3\ncountries 3\nterrain\n...\n...\n...\ncontroller\n111\n111\n111\n");
    cJednostkaLadowa* unit = Unit(1, 1, 1, 0, 0);
    ASSERT_TRUE(Walk(*unit, 1, 0));
    EXPECT_TRUE(unit->singleStep);
    EXPECT_EQ(unit->GetActionPoints(), 0);
    EXPECT_TRUE(game->controller.UndoLastMove(unit));
    EXPECT_FALSE(unit->singleStep);
    EXPECT_EQ(unit->row, 1);
}

TEST_F(UnitMove, UndoForAnotherUnitChangesNothing) {
    UseMap("size 3 3\ncountries 3\nterrain\n...\n...\n...\ncontroller\n111\n111\n111\n");
    cJednostkaLadowa* mover = Unit(1, 0, 0, 2);
    cJednostkaLadowa* other = Unit(1, 2, 2, 2);
    CapturedLog log;
    EXPECT_FALSE(game->controller.UndoLastMove(mover));
    EXPECT_TRUE(log.Contains(L"undo_impossible._no_unit_has_moved_yet!"));
    ASSERT_TRUE(Walk(*mover, 0, 2));
    EXPECT_FALSE(game->controller.UndoLastMove(other));
    EXPECT_TRUE(log.Contains(L"undo_impossible._only_last_unit_moved_may_undo_its_movement."));
    EXPECT_EQ(mover->row, 2);
    EXPECT_EQ(game->controller.moveUndo.unit, mover);
}

TEST_F(UnitMove, AKilledUnitIsForgottenByTheController) {
    UseMap("size 3 3\ncountries 3\nterrain\n...\n...\n...\ncontroller\n111\n111\n111\n");
    cJednostkaLadowa* unit = Unit(1, 0, 0, 2);
    ASSERT_TRUE(Walk(*unit, 0, 2));
    game->controller.SelectHex(0, 2);
    ASSERT_EQ(game->controller.selectedUnit, unit);
    unit->Kill();
    EXPECT_EQ(game->controller.selectedUnit, nullptr);
    EXPECT_EQ(game->controller.moveUndo.unit, nullptr);
    EXPECT_FALSE(game->controller.unitMove.Running());
}

namespace {

// What puts a unit where an undo would write: the player's own clicks, or the deploy order alone, as the computer's
// turn or any other caller gives it (no click there forgets the record).
enum class eMeanwhile { kDeployOnStart, kRailToStart, kDeployOnLiberated, kOrderOnStart, kOrderOnLiberated };
struct sUndoCase {
    const char* what;
    eMeanwhile meanwhile;
    int fromColumn, fromRow;  // where the move starts
    int toColumn, toRow;      // where it ends
    int putColumn, putRow;    // where the other unit comes to stand
    cPlayerController::eUndoRefusal refusal;  // what the unit's panel says
};

void PrintTo(const sUndoCase& c, std::ostream* out) { *out << c.what; }

class UnitMoveUndo : public UnitMove, public ::testing::WithParamInterface<sUndoCase> {};

}  // namespace

// The undo takes a move back only while nothing else has changed what the move touched: the undo is refused and
// changes nothing, and no hex ends with two units or with a unit on ground it may not stand on.
TEST_P(UnitMoveUndo, IsRefusedOnceAnotherUnitStandsWhereItWouldWrite) {
    constexpr int32_t kMarked = 64;
    const sUndoCase& c = GetParam();
    // Arland (1) holds columns 0-2 with cities at (1, 1) and (2, 1); Borvia (2) the rest, and occupies Arland's own
    // (3, 1).
    UseMap("size 5 3\ncountries 3\nterrain\n.....\n.....\n.....\ncontroller\n11122\n11122\n11122\n");
    game->map->GetHex(3, 1).owner = 1;
    for (sHex& hex : game->map->Hexes()) hex.RefreshBorders(*game->map);
    for (const sHexCoord at : {sHexCoord{1, 1}, sHexCoord{2, 1}}) {
        auto* city = new cCity;
        city->column = at.column;
        city->row = at.row;
        city->type = CITY_REGULAR;
        city->supplyTable.assign(3, 30);
        city->convoyFlags.assign(3, false);
        game->cities.push_back(city);
        game->map->GetHex(at.column, at.row).city = city;
    }
    game->controller.SetCurrentCountry(game->CountryById(1), game->countries);
    game->SetState(kGamePlayerTurn);
    cJednostkaLadowa* mover = Unit(1, c.fromColumn, c.fromRow, 6);
    ASSERT_TRUE(Walk(*mover, c.toColumn, c.toRow));
    ASSERT_EQ(game->map->GetHex(c.toColumn, c.toRow).unit, mover);
    if (c.meanwhile == eMeanwhile::kDeployOnLiberated || c.meanwhile == eMeanwhile::kOrderOnLiberated) {
        ASSERT_EQ(game->map->GetHex(c.putColumn, c.putRow).controller, 1) << "the move liberated the hex";
    }

    cJednostkaLadowa* other = nullptr;
    if (c.meanwhile == eMeanwhile::kRailToStart) {
        other = Unit(1, 0, 2, 4);
        game->controller.SelectHex(0, 2);
        game->controller.mode = kModeStrategicMove;
    } else {
        other = game.AddLand(1, -1, -1, ++nextId_);
        std::erase(game->units.landUnits, other);
        other->inReserve = true;
        other->availableIn = 0;
        game->units.landAirPool.push_back(other);
        game->controller.deployCategory = kCategoryLand;
        game->controller.deployUnitId = other->id;
        game->controller.mode = kModeDeployLand;
    }
    if (c.meanwhile == eMeanwhile::kOrderOnStart || c.meanwhile == eMeanwhile::kOrderOnLiberated) {
        game->controller.mode = kModeNone;
        ASSERT_EQ(DeployFromPool(*other, {c.putColumn, c.putRow, 0}, 1), L"");
    } else {
        game->map->GetHex(c.putColumn, c.putRow).SetHighlight(*game->map, kMarked, -1);
        game->ClickHex(c.putColumn, c.putRow);
    }
    ASSERT_EQ(game->map->GetHex(c.putColumn, c.putRow).unit, other) << "the order went through";

    CapturedLog log;
    EXPECT_FALSE(game->controller.UndoLastMove(mover));
    EXPECT_EQ(game->controller.UndoRefusal(mover), c.refusal);
    EXPECT_EQ(game->map->GetHex(c.toColumn, c.toRow).unit, mover);
    EXPECT_EQ(game->map->GetHex(c.putColumn, c.putRow).unit, other);
    EXPECT_EQ(game->map->GetHex(c.putColumn, c.putRow).controller, 1) << "the hex stays the player's";
    for (const cUnit* unit : game->units.landUnits) {
        EXPECT_EQ(game->map->GetHex(unit->column, unit->row).unit, unit) << "one unit a hex";
        EXPECT_TRUE(unit->MayStandOn(game->map->GetHex(unit->column, unit->row)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    PlayersPaths, UnitMoveUndo,
    ::testing::Values(sUndoCase{"move, deploy on the hex left, undo", eMeanwhile::kDeployOnStart, 1, 1, 1, 0, 1, 1,
                                cPlayerController::eUndoRefusal::kAfterDeployment},
                      sUndoCase{"move, rail move onto the hex left, undo", eMeanwhile::kRailToStart, 1, 1, 1, 0, 1, 1,
                                cPlayerController::eUndoRefusal::kAfterRailMove},
                      sUndoCase{"move, liberate an own hex, deploy on it, undo", eMeanwhile::kDeployOnLiberated, 2, 0,
                                4, 0, 3, 1, cPlayerController::eUndoRefusal::kAfterDeployment},
                      sUndoCase{"move, the deploy order on the hex left, undo", eMeanwhile::kOrderOnStart, 1, 1, 1, 0,
                                1, 1, cPlayerController::eUndoRefusal::kGroundChanged},
                      sUndoCase{"move, liberate, the deploy order there, undo", eMeanwhile::kOrderOnLiberated, 2, 0, 4,
                                0, 3, 1, cPlayerController::eUndoRefusal::kGroundChanged}),
    [](const ::testing::TestParamInfo<sUndoCase>& info) {
        switch (info.param.meanwhile) {
            case eMeanwhile::kDeployOnStart: return std::string("DeployOnTheHexLeft");
            case eMeanwhile::kRailToStart: return std::string("RailMoveOntoTheHexLeft");
            case eMeanwhile::kDeployOnLiberated: return std::string("DeployOnALiberatedHex");
            case eMeanwhile::kOrderOnStart: return std::string("DeployOrderOnTheHexLeft");
            case eMeanwhile::kOrderOnLiberated: return std::string("DeployOrderOnALiberatedHex");
        }
        return std::string();
    });

namespace {

// What happens between the player's move and his undo.
enum class eAfterMove {
    kNothing,          // the undo takes the move back whole
    kRetaken,          // the enemy takes a hex the move took back again
    kEnemyFleetInPort, // the move took a port with an enemy fleet in it, which is driven out to sea
    kOwnFleetSails,    // the move took an empty port, and a fleet of the player's sails into it
    kEnemyInSight,     // the move's last step brought an unseen enemy unit into sight
};
struct sAfterMoveCase {
    const char* what;
    eAfterMove after;
    cPlayerController::eUndoRefusal refusal;
};
void PrintTo(const sAfterMoveCase& c, std::ostream* out) { *out << c.what; }

class UndoAfterTheMove : public UnitMove, public ::testing::WithParamInterface<sAfterMoveCase> {};

}  // namespace

// The player's own way: the unit clicked, the target clicked and the walk played to its end; then the unit's undo
// either takes back exactly the move or is refused with its reason and changes nothing.
TEST_P(UndoAfterTheMove, TakesBackExactlyTheMoveOrSaysWhyNot) {
    const sAfterMoveCase& c = GetParam();
    // Arland (1) holds columns 0-1, Borvia (2) columns 2-4; Borvia's port at (2, 0) is sea node 1, linked to the
    // zone 2 off the map's edge.
    UseMap("size 5 3\ncountries 3\nterrain\n.....\n.....\n.....\ncontroller\n11222\n11222\n11222\n");
    cMap& map = *game->map;
    map.SetPortServices(&*game);
    auto& nodes = game->seaGraph.Nodes();
    nodes.resize(2);
    nodes[0].id = 1;
    nodes[0].type = SEA_NODE_PORT;
    nodes[0].column = 2;
    nodes[0].row = 0;
    nodes[0].edges.push_back({2});
    nodes[1].id = 2;
    nodes[1].name = L"Grey Sea";
    auto* port = new cCity;
    port->column = 2;
    port->type = CITY_PORT;
    port->supplyTable.assign(3, 30);
    port->convoyFlags.assign(3, false);
    game->cities.push_back(port);
    map.GetHex(2, 0).city = port;
    auto addFleet = [&](int owner, int node) {
        auto* fleet = new cFleet;
        fleet->SetName(L"Fleet of " + std::to_wstring(owner));
        fleet->owner = owner;
        fleet->node = node;
        game->fleets.push_back(fleet);
        return fleet;
    };
    cFleet* enemyFleet = c.after == eAfterMove::kEnemyFleetInPort ? addFleet(2, 1) : nullptr;
    cFleet* ownFleet = c.after == eAfterMove::kOwnFleetSails ? addFleet(1, 2) : nullptr;
    struct sFog {
        int before = gFogOfWar;
        ~sFog() { gFogOfWar = before; }
    } fog;
    gFogOfWar = 1;
    cJednostkaLadowa* enemy = Unit(2, 4, 0, 1);
    enemy->spottedLevel = c.after == eAfterMove::kEnemyInSight ? 0 : 6;
    for (sHex& hex : map.Hexes()) hex.RefreshBorders(map);
    game->controller.SetCurrentCountry(game->CountryById(1), game->countries);
    game->controller.viewingCountry = game->CountryById(1);
    game->SetState(kGamePlayerTurn);
    cJednostkaLadowa* mover = Unit(1, 1, 0, 2);
    const std::vector<int> before = Controllers();

    game->ClickHex(1, 0);
    ASSERT_EQ(game->controller.mode, kModeMove);
    ASSERT_NE(map.GetHex(3, 0).highlightBits & 0x1fffc, 0) << "the target is marked";
    game->ClickHex(3, 0);
    ASSERT_EQ(game->GetState(), kGamePlayerUnitMoving);
    EXPECT_EQ(game->controller.UndoRefusal(mover), cPlayerController::eUndoRefusal::kStillMoving);
    game->FinishPlayerWalk();
    ASSERT_EQ(game->GetState(), kGamePlayerTurn);
    ASSERT_EQ(map.GetHex(3, 0).unit, mover);
    ASSERT_EQ(map.GetHex(2, 0).controller, 1) << "the move took the port";
    if (enemyFleet) {
        ASSERT_EQ(enemyFleet->node, 2) << "driven out to sea";
    }
    if (ownFleet) ownFleet->node = 1;
    if (c.after == eAfterMove::kRetaken) map.GetHex(2, 0).SetController(map, 2);
    if (c.after == eAfterMove::kEnemyInSight) {
        ASSERT_EQ(enemy->spottedLevel, 6) << "the enemy came into sight";
    }
    const std::vector<int> after = Controllers();

    EXPECT_EQ(game->controller.UndoRefusal(mover), c.refusal);
    const bool undone = game->controller.UndoLastMove(mover);
    EXPECT_EQ(undone, c.refusal == cPlayerController::eUndoRefusal::kNone);
    if (undone) {
        EXPECT_EQ(Controllers(), before);
        EXPECT_EQ(map.GetHex(1, 0).unit, mover);
        EXPECT_EQ(mover->GetActionPoints(), 2);
    } else {
        EXPECT_EQ(Controllers(), after) << "a refused undo hands no hex back";
        EXPECT_EQ(map.GetHex(3, 0).unit, mover);
    }
    if (enemyFleet) {
        EXPECT_EQ(enemyFleet->node, 2);
    }
    if (ownFleet) {
        EXPECT_EQ(ownFleet->node, 1) << "the player's fleet stays in the port";
    }
}

INSTANTIATE_TEST_SUITE_P(
    PlayersPaths, UndoAfterTheMove,
    ::testing::Values(
        sAfterMoveCase{"nothing since", eAfterMove::kNothing, cPlayerController::eUndoRefusal::kNone},
        sAfterMoveCase{"a hex it took retaken", eAfterMove::kRetaken, cPlayerController::eUndoRefusal::kGroundChanged},
        sAfterMoveCase{"an enemy fleet driven out", eAfterMove::kEnemyFleetInPort,
                       cPlayerController::eUndoRefusal::kPortChanged},
        sAfterMoveCase{"an own fleet sailed in", eAfterMove::kOwnFleetSails,
                       cPlayerController::eUndoRefusal::kPortChanged},
        sAfterMoveCase{"an enemy came into sight", eAfterMove::kEnemyInSight,
                       cPlayerController::eUndoRefusal::kEnemyRevealed}),
    [](const ::testing::TestParamInfo<sAfterMoveCase>& info) {
        switch (info.param.after) {
            case eAfterMove::kNothing: return std::string("NothingSince");
            case eAfterMove::kRetaken: return std::string("AHexItTookRetaken");
            case eAfterMove::kEnemyFleetInPort: return std::string("AnEnemyFleetDrivenOut");
            case eAfterMove::kOwnFleetSails: return std::string("AnOwnFleetSailedIn");
            case eAfterMove::kEnemyInSight: return std::string("AnEnemyCameIntoSight");
        }
        return std::string();
    });
