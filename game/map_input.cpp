// The map screen's input and per-frame work: the cursor's hex, the player's orders on the map, the panel
// commands, the keys, scrolling and the unit-move animation.
#include "game/map_input.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "countries/country.h"
#include "framework/hint.h"
#include "framework/string_base.h"
#include "map/cities.h"
#include "framework/preferences.h"
#include "game/game.h"
#include "game/move_order.h"
#include "game/order_seam.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/game_lock.h"
#include "map/hex_map.h"
#include "map/map_services.h"
#include "platform/clock.h"
#include "units/unit.h"

#include "kit/poison.h"

uint8_t gScrollKeys = 0;
bool gCtrlDown = false;
std::atomic<bool> gEndTurnRequested = false;
uint32_t gMoveStepTime = 0;

namespace {

constexpr int32_t kMarkedBits = 0x1fffc;
constexpr int32_t kSeaZoneBit = 0x4000;
constexpr double kSlantRatio = 49.0 / 24.0;
// Rounds toward minus infinity, so that points left of or above the map stay off it.
int64_t FloorDiv(int64_t value, int64_t divisor) {
    int64_t quotient = value / divisor;
    if (value % divisor != 0 && value < 0) --quotient;
    return quotient;
}

// A real screen coordinate as an int; bad zooms give no number to truncate.
int ToPixel(double value) { return TruncToInt(value); }

}  // namespace

bool CursorToHex(const sCursorView& view, int x, int y, bool overControl, int& column, int& row) {
    const double zoom = view.zoom;
    // In 64 bits: a saturated pixel from a bad view must not overflow on the offsets below.
    const int64_t px = ToPixel((x - view.screenWidth / 2) / zoom + view.cameraX - 30);
    int64_t py = ToPixel((y - view.screenHeight / 2) / zoom + view.cameraY - 36);
    int64_t c = FloorDiv(px, 83);
    if (c % 2 == 0) py -= 49;  // even columns lie half a hex lower
    int64_t r = FloorDiv(py, 98);
    const int64_t dx = px - 83 * c, dy = py - 98 * r;
    if (dx < 24) {
        // The slanted left edges; at dx 0 the ratio is infinite.
        if (dy < 49 && static_cast<double>(49 - dy) / static_cast<double>(dx) > kSlantRatio) {
            if (c % 2 != 0) r -= 1;
            c -= 1;
        } else if (dy > 49 && static_cast<double>(dy - 49) / static_cast<double>(dx) > kSlantRatio) {
            if (c % 2 == 0) r += 1;
            c -= 1;
        }
    }
    column = static_cast<int>(std::clamp<int64_t>(c, INT_MIN, INT_MAX));
    row = static_cast<int>(std::clamp<int64_t>(r, INT_MIN, INT_MAX));
    return !overControl && c >= 0 && c < view.mapWidth && r >= 0 && r < view.mapHeight;
}

void cGame::ExecutePlayerAction(bool left, bool right, bool, bool, bool, int wheelDelta, int x, int y) {
    (void)right;  // the right button alone does nothing on the map
    if (!map) return;
    const bool overControl = gHint.HoveredControl() != nullptr;
    const int halfWidth = gMapGlobals.screenWidth / 2, halfHeight = gMapGlobals.screenHeight / 2;
    if (wheelDelta != 0 && !overControl) map->Zoom(wheelDelta / 120, x - halfWidth, y - halfHeight);
    sCursorView view;
    view.screenWidth = gMapGlobals.screenWidth;
    view.screenHeight = gMapGlobals.screenHeight;
    view.zoom = gMapGlobals.currentZoom;
    view.cameraX = map->View().cameraX;
    view.cameraY = map->View().cameraY;
    view.mapWidth = map->GetWidth();
    view.mapHeight = map->GetHeight();
    int column = -1, row = -1;
    const bool found = CursorToHex(view, x, y, overControl, column, row);
    controller.HoverHex(found ? &map->GetHex(column, row) : nullptr);
    if (GetState() != kGamePlayerTurn || !found || !left) return;
    ClickHex(column, row);
}

void cGame::ClickHex(int column, int row) {
    cPlayerController& pc = controller;
    cOrderSeam& orders = pc.Orders();
    sHex& hex = map->GetHex(column, row);
    const bool marked = (hex.highlightBits & kMarkedBits) != 0;
    const int current = pc.GetCurrentCountry() ? pc.GetCurrentCountry()->id : 0;
    sHex* previousHex = pc.selectedHex;
    cUnit* previous = previousHex ? previousHex->unit : nullptr;
    pc.SelectHex(column, row);
    cUnit* dialogUnit = orders.DialogUnit();
    const cMapServices& services = MapServices();
    auto done = [&] {
        pc.mode = kModeNone;
        gHint.leftReleased = gHint.rightReleased = false;
        gHint.leftDragging = gHint.rightDragging = false;
    };
    auto reselect = [&](cUnit* attacker) {
        if (!dialogUnit && attacker && map->IsInside(attacker->column, attacker->row))
            pc.SelectHex(attacker->column, attacker->row);
    };

    // Orders on a marked hex.
    if (marked) {
        if (pc.mode == kModeRecon && (previous || dialogUnit)) {
            map->ClearHighlights(~(1 | kSeaZoneBit), false);
            if (previous && !dialogUnit) {
                if (!hex.IsWater()) {
                    const bool nobodyKilled = orders.AirReconOfHex(*previous, hex);
                    if (nobodyKilled && hex.city && hex.city->IsPort() && hex.anchoredSeaNode != 0)
                        orders.AirReconOfSeaZone(*previous, hex.anchoredSeaNode);
                } else {
                    orders.AirReconOfSeaZone(*previous, hex.seaNode);
                }
                reselect(previous);
            } else if (!previous && dialogUnit) {
                if (!hex.IsWater()) {
                    orders.NavalReconOfHex(*dialogUnit, hex);
                    if (hex.city && hex.city->IsPort() && hex.anchoredSeaNode != 0)
                        orders.NavalReconOfSeaZone(*dialogUnit, hex.anchoredSeaNode);
                } else {
                    orders.NavalReconOfSeaZone(*dialogUnit, hex.seaNode);
                }
                orders.ResumeTopDialog();
            }
            host_->RefreshUnitPanel();
        }
        if (pc.mode == kModeAirborneAssault && previous && previous->GetCategory() == kCategoryLand && !hex.unit) {
            Log(Format(L"Player action: Airborne assault / %s on (%i, %i)", previous->GetName(), column, row));
            std::wstring result;
            orders.AirborneLanding(*previous, hex, result);
            host_->RefreshUnitPanel();
            host_->ShowMessageBox(Format(gStringBase.LookupText("airborne_assault_title_unit%s"), previous->GetName()),
                                  result, cGameHost::eMessageIcon::kInformation);
            map->ClearHighlights(~1, false);
            return done();
        }
        if (pc.mode == kModeAirBombardment && (previous || dialogUnit)) {
            map->ClearHighlights(~(1 | kSeaZoneBit), false);
            cUnit& attacker = dialogUnit ? *dialogUnit : *previous;
            orders.BombardHex(attacker, hex);
            orders.ShowCombatResult(dialogUnit != nullptr);
            reselect(&attacker);
            host_->RefreshUnitPanel();
            return done();
        }
        if (pc.mode == kModeAirFight && previous) {
            map->ClearHighlights(~1, false);
            cUnit& attacker = dialogUnit ? *dialogUnit : *previous;
            if (hex.unit) orders.AirFight(*hex.unit, attacker);
            orders.ShowCombatResult(dialogUnit != nullptr);
            reselect(&attacker);
            host_->RefreshUnitPanel();
            return done();
        }
        if (pc.mode == kModeNuclear && previous) {
            Log(Format(L"Player action: Nuclear bombardment / %s on (%i, %i)", previous->GetName(), column, row));
            orders.NuclearStrike(*previous, hex);
            host_->RefreshUnitPanel();
            orders.ShowCombatResult(dialogUnit != nullptr);
            map->ClearHighlights(~1, false);
            reselect(previous);
            host_->RefreshUnitPanel();
            return done();
        }
        if (pc.mode == kModeRebase && previous) {
            Log(Format(L"Player action: Rebase / %s from (%i, %i) to (%i, %i)", previous->GetName(), previous->column,
                       previous->row, column, row));
            pc.moveUndo.Record(*previous);
            orders.RebaseTo(*previous, hex);
            map->ClearHighlights(~1, false);
            host_->RefreshUnitPanel();
            return done();
        }
        if (pc.mode == kModeMove && !orders.HasAssaultPlan() && previous) {
            Log(Format(L"Player action: Move / %s from (%i, %i) to (%i, %i)", previous->GetName(), previous->column,
                       previous->row, column, row));
            if (StartMove(*this, *previous, column, row) == eMoveRefusal::kNone) SetState(kGamePlayerUnitMoving);
            return done();
        }
    }

    // The assault plan: a click with a plan, or one that creates a plan.
    if (pc.mode == kModeAssaultPlan && orders.HasAssaultPlan()) {
        // A unit added to or removed from the plan keeps mode 7; anything else ends the plan's click.
        if (!orders.ClickWithAssaultPlan(hex)) done();
        return;
    }
    if (previous && !orders.HasAssaultPlan() && orders.CreateAssaultPlan(*previous, hex)) {
        pc.mode = kModeAssaultPlan;
        return;
    }

    // A click on a unit.
    if (hex.unit && !orders.HasAssaultPlan() && (pc.mode == kModeNone || !marked)) {
        cUnit* clicked = hex.unit;
        if (host_->ShiftHeld() && previous && previous->GetCategory() == kCategoryLand &&
            clicked->GetCategory() == kCategoryLand && previous->CanSwapWith(*clicked)) {
            previous->SwapWith(*clicked);
            if (auto* withRange = dynamic_cast<cJednostka*>(clicked)) withRange->reachableHexes.clear();
            ClearSelection();
            return done();
        }
        if (clicked->owner == current) {
            // Not done: the mode set here survives the click.
            clicked->ComputeMoveRange(false);
            pc.mode = clicked->GetCategory() == kCategoryAir ? kModeRebase : kModeMove;
            return;
        }
        if (auto* withRange = dynamic_cast<cJednostka*>(clicked)) withRange->reachableHexes.clear();
        return done();
    }

    // The remaining modes on a marked hex.
    if (marked && pc.mode == kModeStrategicMove && previous) {
        previous->StrategicMove(column, row);
        host_->RefreshUnitPanel();
        pc.ClearMoveUndo();
        map->ClearHighlights(~1, false);
        return done();
    }
    if (marked && pc.mode >= kModeDeployLand && pc.mode <= kModeDeployNaval) {
        if (cUnit* chosen = orders.ChosenUnit()) {
            if (pc.mode == kModeDeployNaval) {
                orders.FormFleet(*chosen, hex.anchoredSeaNode);
            } else {
                chosen->spottedLevel = 6;
                chosen->DeployNearCity(column, row);
            }
            pc.ClearMoveUndo();
            orders.ResumeTopDialog();
            return done();
        }
    }

    // Modes driven by a dialog; they test the marked hex themselves.
    if (pc.mode == kModeMoveFleets && orders.DialogHasFleet()) {
        if (marked && hex.anchoredSeaNode != 0) {
            orders.MoveSelectedFleets(hex.anchoredSeaNode);
            map->ClearHighlights(0x8000, false);
        }
        orders.ResumeTopDialog();
        ClearSelection();
        return done();
    }
    if (pc.mode == kModeConvoyDeparture && orders.ConvoyDialogOpen()) {
        if (marked && hex.anchoredSeaNode != 0) orders.MarkConvoyDestinations(hex.anchoredSeaNode);
        pc.mode = kModeConvoyDestination;
        return;
    }
    if (pc.mode == kModeConvoyDestination && orders.ConvoyDialogOpen()) {
        if (marked && hex.anchoredSeaNode != 0) {
            map->ClearHighlights(0x8000, false);
            orders.CreateConvoy(hex.anchoredSeaNode);
        }
        orders.ShowConvoysDialog();
        ClearSelection();
        return done();
    }
    if (pc.mode == kModeUnloadOrInvade && dialogUnit) {
        if (marked) {
            map->ClearHighlights(0x40, false);
            const bool friendly = hex.controller != 0 && hex.IsControlledByFriend(dialogUnit->owner);
            if (friendly && orders.DialogHasFleet()) orders.UnloadSeaTransport(*dialogUnit, hex);
            else if (hex.seaNode != 0 && hex.beach) orders.AmphibiousInvasion(*dialogUnit, hex);
            else if (friendly) orders.UnloadSeaTransport(*dialogUnit, hex);
            orders.RecomputeNavalVisibility(*dialogUnit);
        }
        orders.ResumeTopDialog();
        ClearSelection();
        return done();
    }
    if (pc.mode == kModeShoreBombardment && dialogUnit) {
        if (marked && !hex.IsWater()) {
            const bool hit = orders.ShoreBombard(hex);
            map->ClearHighlights(0x200, false);
            if (hit)
                orders.ShowCombatResult(true);
            else
                host_->ShowMessageBox(gStringBase.LookupText("shore_bombardment_result_title"),
                                      gStringBase.LookupText("shore_bombardment_result_message_no_unit_or_missed"),
                                      cGameHost::eMessageIcon::kInformation);
        }
        ClearSelection();
        return done();
    }
    (void)services;
    done();
}
