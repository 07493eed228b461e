// The player controller's paths, move undo, selection and hovered hex.
#include "game/player_controller.h"

#include <algorithm>

#include "countries/country.h"
#include "framework/hint.h"
#include "framework/sound_effects.h"
#include "framework/string_base.h"
#include "game/game.h"
#include "game/move_order.h"
#include "game/order_seam.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/helpers.h"
#include "map/hex_map.h"
#include "map/map_services.h"
#include "units/fleet.h"
#include "units/land_movement.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {

constexpr int32_t kSelectedHexBit = 1;
constexpr int32_t kSeaZoneBit = 0x4000;

// The effect a unit of the type makes when the player sees it march, or SFX_COUNT for none.
eSoundEffect MoveSound(int type) {
    if (type == kInfantry || type == kInfantryCorps) return SFX_INFANTRY_MARCHING;
    if (type == kMechanized || type == kMechanizedCorps) return SFX_TRUCK_DRIVING;
    if (type == kArmoured || type == kArmouredCorps) return SFX_TANK_ROLLING;
    return SFX_COUNT;
}

}  // namespace

bool cPlayerController::BuildPath(cUnit& unit, int column, int row) {
    cMap& map = *game->map;
    std::vector<sPathStep> path;
    if (PlanMovePath(map, unit, column, row, &path, true) != eMoveRefusal::kNone) return false;
    auto* mover = dynamic_cast<cJednostka*>(&unit);
    auto* land = dynamic_cast<cJednostkaLadowa*>(&unit);
    if (land) land->newEnemySpotted = false;
    moveUndo.Record(unit);
    unitMove.Clear();
    unitMove.taker = map.GetHex(unit.column, unit.row).controller;
    unitMove.unit = &unit;
    unitMove.path = std::move(path);
    unitMove.walked = {{unit.column, unit.row}};
    if (land && HexDistance(unit.column, unit.row, column, row) == 1 && mover->GetStartingActionPoints() == 0)
        land->singleStep = true;
    if (unit.IsSpotted()) {
        const eSoundEffect sound = MoveSound(unit.GetType());
        if (sound != SFX_COUNT) PlaySoundEffect(sound);
    }
    return true;
}

cPlayerController::eUndoRefusal cPlayerController::UndoRefusal(const cUnit* unit) const {
    if (!moveUndo.unit) {
        switch (unit ? moveUndo.EndedFor(*unit) : eUndoEnd::kNone) {
            case eUndoEnd::kDeployment: return eUndoRefusal::kAfterDeployment;
            case eUndoEnd::kRailMove: return eUndoRefusal::kAfterRailMove;
            case eUndoEnd::kCombat: return eUndoRefusal::kAfterCombat;
            case eUndoEnd::kUnitToPool: return eUndoRefusal::kUnitToPool;
            case eUndoEnd::kNone: break;
        }
        return eUndoRefusal::kNothingToUndo;
    }
    if (unit != moveUndo.unit) return eUndoRefusal::kOtherUnit;
    if (unitMove.unit == unit) return eUndoRefusal::kStillMoving;
    // Taking the move back would hide again what it showed.
    if (const auto* spotter = dynamic_cast<const cJednostka*>(unit); spotter && spotter->newEnemySpotted)
        return eUndoRefusal::kEnemyRevealed;
    const cMap& map = *game->map;
    // The unit still stands where its move ended, and its start hex is free and still ground it may stand on.
    if (!map.IsInside(unit->column, unit->row) || map.GetHex(unit->column, unit->row).unit != unit ||
        !map.IsInside(moveUndo.column, moveUndo.row))
        return eUndoRefusal::kGroundChanged;
    const sHex& start = map.GetHex(moveUndo.column, moveUndo.row);
    if ((start.unit && start.unit != unit) || !unit->MayStandOn(start)) return eUndoRefusal::kGroundChanged;
    // A fleet driven out of a port would stay at sea when the port is handed back, and a fleet that has sailed
    // into a port the move took would be driven out by it.
    if (moveUndo.fleetDrivenOut) return eUndoRefusal::kPortChanged;
    for (const sHexChange& change : moveUndo.hexChanges) {
        const int port = game->seaGraph.FindNodeByMainHex(change.column, change.row);
        if (port < 1) continue;
        for (const cFleet* fleet : game->fleets)
            if (fleet && fleet->node == port) return eUndoRefusal::kPortChanged;
    }
    // Every hex the move took is as the move left it: handing back one that changed hands since, or one a unit
    // now holds, would undo more than the move.
    for (const sHexChange& change : moveUndo.hexChanges) {
        if (!map.IsInside(change.column, change.row)) return eUndoRefusal::kGroundChanged;
        const sHex& hex = map.GetHex(change.column, change.row);
        if (hex.controller != change.controller || (hex.unit && hex.unit != unit)) return eUndoRefusal::kGroundChanged;
    }
    return eUndoRefusal::kNone;
}

const char* cPlayerController::UndoHintKey(eUndoRefusal refusal) {
    switch (refusal) {
        case eUndoRefusal::kNone: return "unitpanel_undo_move_icon_hint";
        case eUndoRefusal::kNothingToUndo: return "unitpanel_undo_move_icon_hint_no_undo_possible";
        case eUndoRefusal::kOtherUnit: return "unitpanel_undo_move_icon_hint_wrong_unit_selected";
        case eUndoRefusal::kStillMoving: return "unitpanel_undo_move_icon_hint_still_moving";
        case eUndoRefusal::kEnemyRevealed: return "unitpanel_undo_move_icon_hint_enemy_unit_discovered";
        case eUndoRefusal::kPortChanged: return "unitpanel_undo_move_icon_hint_port_changed";
        case eUndoRefusal::kGroundChanged: return "unitpanel_undo_move_icon_hint_ground_changed";
        case eUndoRefusal::kAfterDeployment: return "unitpanel_undo_move_icon_hint_after_deployment";
        case eUndoRefusal::kAfterRailMove: return "unitpanel_undo_move_icon_hint_after_rail_move";
        case eUndoRefusal::kAfterCombat: return "unitpanel_undo_move_icon_hint_after_combat";
        case eUndoRefusal::kUnitToPool: return "unitpanel_undo_move_icon_hint_unit_to_pool";
    }
    return "unitpanel_undo_move_icon_hint_no_undo_possible";
}

bool cPlayerController::UndoLastMove(cUnit* unit) {
    const eUndoRefusal refusal = UndoRefusal(unit);
    switch (refusal) {
        case eUndoRefusal::kNone: break;
        case eUndoRefusal::kNothingToUndo:
            Log(gStringBase.LookupText("undo_impossible._no_unit_has_moved_yet!"));
            return false;
        case eUndoRefusal::kOtherUnit:
            Log(gStringBase.LookupText("undo_impossible._only_last_unit_moved_may_undo_its_movement."));
            return false;
        default:
            Log(L"Undo impossible: %s", gStringBase.LookupText(UndoHintKey(refusal)));
            return false;
    }
    cMap& map = *game->map;
    Log(Format(L"conducting_undo_movement._hexes_to_change:%i,_start_coords(%i,%i)",
               static_cast<int>(moveUndo.hexChanges.size()), moveUndo.column, moveUndo.row));
    // The record is taken out before the hexes change hands: a change of control may forget the record.
    const cMoveUndo record = std::move(moveUndo);
    moveUndo.Forget();
    map.GetHex(unit->column, unit->row).unit = nullptr;
    map.GetHex(record.column, record.row).unit = unit;
    unit->column = record.column;
    unit->row = record.row;
    if (auto* withPoints = dynamic_cast<cJednostka*>(unit)) withPoints->SetActionPoints(record.actionPoints);
    if (auto* land = dynamic_cast<cJednostkaLadowa*>(unit)) land->singleStep = false;
    // The last change first, so that a hex changed twice ends with the controller it had before the move.
    for (auto change = record.hexChanges.rbegin(); change != record.hexChanges.rend(); ++change)
        map.GetHex(change->column, change->row).SetController(map, change->previousController);
    SelectHex(record.column, record.row);
    unit->ComputeMoveRange(false);
    mode = unit->GetCategory() == kCategoryAir ? kModeRebase : kModeMove;
    game->Host().RefreshUnitPanel();
    return true;
}

void cPlayerController::ClearMoveUndo(eUndoEnd order) {
    if (order == eUndoEnd::kNone)
        moveUndo.Forget();
    else
        moveUndo.EndBy(order);
    game->Host().RefreshUnitPanel();
}

void cPlayerController::SelectHex(int column, int row) {
    cMap& map = *game->map;
    if (!map.IsInside(column, row)) return;
    sHex& hex = map.GetHex(column, row);
    selectedHex = &hex;
    game->Host().RefreshHexPanel();
    game->Host().RefreshDiplomacyPanel();
    selectedUnit = nullptr;
    map.ClearHighlights(-1, true);
    const int current = GetCurrentCountry() ? GetCurrentCountry()->id : 0;
    if (hex.IsWater() && hex.seaNode != 0) {
        if (game->seaGraph.IsValidId(hex.seaNode)) map.HighlightSeaZone(game->seaGraph, current, hex.seaNode, kSeaZoneBit, true);
    } else {
        hex.SetHighlight(map, kSelectedHexBit, -1);
        selectedUnit = hex.unit;
    }
    // The unit panel shows the selection: a sea zone's holds no unit, so no order of an earlier unit stays
    // offered under a dialog the sea opens.
    game->Host().RefreshUnitPanel();
    if (mode == kModeAirBombardment || !hex.IsWater() || hex.anchoredSeaNode == 0) return;
    if (!game->seaGraph.IsValidId(hex.anchoredSeaNode) || game->Host().AnyDialogOpen()) return;
    if (game->seaGraph.Node(hex.anchoredSeaNode).CountOwnShips() > 0) game->Host().OpenFleetsDialog(hex.anchoredSeaNode);
}

void cPlayerController::HoverHex(sHex* hex) {
    if (hex == hoveredHex) return;
    hoveredHex = hex;
    // The hint shows the box of the sea node anchored on the hex (its sign, its ports' hexes), or nothing.
    cHoverable* node = nullptr;
    if (hex && game && game->seaGraph.IsValidId(hex->anchoredSeaNode)) node = &game->seaGraph.Node(hex->anchoredSeaNode);
    if (node || IsSeaNodeHint(gHint.source)) gHint.SetSource(node);
}

bool cPlayerController::IsSeaNodeHint(const cHoverable* source) const {
    if (!source || !game) return false;
    for (const sWezelGrafuMorz& node : game->seaGraph.Nodes())
        if (&node == source) return true;
    return false;
}

void cPlayerController::ForgetUnit(const cUnit* unit) {
    if (!unit) return;
    if (selectedUnit == unit) selectedUnit = nullptr;
    if (unitMove.unit == unit) {
        unitMove.Clear();
        unitMove.end = {-1, -1};
    }
    if (moveUndo.unit == unit) moveUndo.Forget();
    Orders().ForgetUnit(unit);
}
