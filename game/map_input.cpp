// The map screen's input and per-frame work: the cursor's hex, the player's orders on the map, the panel
// commands, the keys, scrolling and the unit-move animation.
#include "game/map_input.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <span>

#include "countries/country.h"
#include "framework/hint.h"
#include "framework/string_base.h"
#include "map/cities.h"
#include "framework/preferences.h"
#include "game/air_strikes.h"
#include "game/airborne_orders.h"
#include "game/game.h"
#include "game/invasion_orders.h"
#include "game/move_order.h"
#include "game/order_seam.h"
#include "game/units_manager_model.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/game_lock.h"
#include "map/hex_map.h"
#include "map/map_services.h"
#include "platform/clock.h"
#include "units/assault_plan.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "units/unit_deploy.h"

#include "kit/poison.h"

uint8_t gScrollKeys = 0;
bool gCtrlDown = false;
std::atomic<bool> gEndTurnRequested = false;
uint32_t gMoveStepTime = 0;

void ReleaseHeldKey(unsigned key) {
    if (key == kKeyCtrl) gCtrlDown = false;
    else if (key >= kKeyLeft && key <= kKeyDown) gScrollKeys = static_cast<uint8_t>(gScrollKeys & ~(1u << (key - kKeyLeft)));
}

void ReleaseHeldKeys() {
    gScrollKeys = 0;
    gCtrlDown = false;
}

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

namespace {

// One click on a hex as the handlers of the command modes see it.
struct sHexClick {
    cGame& game;
    cPlayerController& pc;
    cOrderSeam& orders;
    cMap& map;
    sHex& hex;
    int column;
    int row;
    bool marked;        // the hex carries a mark of the current mode
    int current;        // the current country's ID; 0 for none
    cUnit* previous;    // the unit of the hex selected before the click
    cUnit* dialogUnit;  // the unit of the open dialog, if any
    bool pickWaiting;   // a dialog waits hidden for this click, its pick on the map, until a step answers it
    // An order whose acting unit may die names it here before acting and then tells whether it lives:
    // ClickHex selects it again, found by its category and ID, or clears the selection.
    bool actorMayDie = false;
    bool actorLives = false;
    int actorCategory = -1;
    int actorId = 0;

    void ActorMayDie(const cUnit& unit) {
        actorMayDie = true;
        actorCategory = unit.GetCategory();
        actorId = unit.id;
    }
};

// What a handler made of the click.
enum class eClickEnd {
    kNext,      // not this handler's click, or it leaves the click to the later ones too
    kDone,      // the click is over and so is the mode
    kKeepMode,  // the click is over; the mode it set stays
};

using ClickHandler = eClickEnd (*)(sHexClick& click);

// A handler for one command mode; the rows are tried in order while the mode matches.
struct sModeHandler {
    int mode;
    ClickHandler handle;
};

void EndClickMode(cPlayerController& pc) {
    pc.mode = kModeNone;
    gHint.leftReleased = gHint.rightReleased = false;
    gHint.leftDragging = gHint.rightDragging = false;
}

// The attacker's hex is selected again after a strike from the map (not from a dialog).
void Reselect(sHexClick& click, cUnit* attacker) {
    if (!click.dialogUnit && attacker && click.map.IsInside(attacker->column, attacker->row))
        click.pc.SelectHex(attacker->column, attacker->row);
}

// An air unit that flew an order may have been shot down and deleted: it is found again by its ID.
cUnit* LivingAirUnit(cGame& game, int id) {
    for (cJednostkaLotnicza* unit : game.units.airUnits)
        if (unit->id == id) return unit;
    return nullptr;
}

// After an order whose acting unit may have died: the survivor is selected again, found by its ID (the
// order removed a dead one); otherwise nothing stays selected.
void ReselectActor(sHexClick& c) {
    if (!c.actorMayDie) return;
    cUnit* actor = c.actorLives ? c.game.FindUnitOnMap(c.actorCategory, c.actorId) : nullptr;
    if (actor && c.map.IsInside(actor->column, actor->row))
        c.pc.SelectHex(actor->column, actor->row);
    else
        c.game.ClearSelection();
}

eClickEnd RunModeTable(std::span<const sModeHandler> table, sHexClick& click) {
    for (const sModeHandler& row : table) {
        if (click.pc.mode != row.mode) continue;
        const eClickEnd end = row.handle(click);
        if (end != eClickEnd::kNext) return end;
    }
    return eClickEnd::kNext;
}

// --- Orders on a marked hex ---

// The flight over a sea zone; an interceptor that rose to meet it shows how the fight went.
void AirReconOfSeaZone(sHexClick& c, int seaNode, bool afterHexRecon) {
    c.game.lastCombatResult.Clear();
    c.orders.AirReconOfSeaZone(*c.previous, seaNode, afterHexRecon);
    if (c.game.lastCombatResult.interceptionFought) c.orders.ShowCombatResult(false);
}

eClickEnd ReconClick(sHexClick& c) {
    if (!c.previous && !c.dialogUnit) return eClickEnd::kNext;
    c.map.ClearHighlights(~(1 | kSeaZoneBit), false);
    if (c.previous && !c.dialogUnit) {
        const int flyerId = c.previous->id;
        if (!c.hex.IsWater()) {
            c.game.lastCombatResult.Clear();
            const bool nobodyKilled = c.orders.AirReconOfHex(*c.previous, c.hex);
            // An interceptor that rose to meet the flight: the player sees how the fight went.
            if (c.game.lastCombatResult.interceptionFought) c.orders.ShowCombatResult(false);
            if (nobodyKilled && c.hex.city && c.hex.city->IsPort() && c.hex.anchoredSeaNode != 0)
                AirReconOfSeaZone(c, c.hex.anchoredSeaNode, true);
        } else {
            AirReconOfSeaZone(c, c.hex.seaNode, false);
        }
        cUnit* flyer = LivingAirUnit(c.game, flyerId);
        if (!flyer) {
            // Shot down: the click ends here (the later steps would act for the freed unit); the clicked hex
            // stays selected, as after an air fight.
            c.previous = nullptr;
            c.game.Host().RefreshUnitPanel();
            return eClickEnd::kDone;
        }
        Reselect(c, flyer);
    } else if (!c.previous && c.dialogUnit) {
        if (!c.hex.IsWater()) {
            c.orders.NavalReconOfHex(*c.dialogUnit, c.hex);
            if (c.hex.city && c.hex.city->IsPort() && c.hex.anchoredSeaNode != 0)
                c.orders.NavalReconOfSeaZone(*c.dialogUnit, c.hex.anchoredSeaNode);
        } else {
            c.orders.NavalReconOfSeaZone(*c.dialogUnit, c.hex.seaNode);
        }
        c.orders.ResumeTopDialog();
        c.pickWaiting = false;
    }
    c.game.Host().RefreshUnitPanel();
    // The recon leaves the click to the later steps.
    return eClickEnd::kNext;
}

eClickEnd AirborneAssaultClick(sHexClick& c) {
    auto* unit = dynamic_cast<cJednostkaLadowa*>(c.previous);
    if (!unit || c.hex.unit) return eClickEnd::kNext;
    Log(Format(L"Player action: Airborne assault / %s on (%i, %i)", unit->GetName(), c.column, c.row));
    // The title names the unit before the drop, which may remove it.
    const std::wstring title = Format(gStringBase.LookupText("airborne_assault_title_unit%s"), unit->GetName());
    c.ActorMayDie(*unit);
    sParadrop drop;
    cCombatDraws draws;
    std::wstring refusal;
    {
        GameLockGuard lock(__FILE__, __LINE__);
        refusal = Paradrop(c.game, *unit, c.column, c.row, draws, drop);
    }
    c.actorLives = !refusal.empty() || drop.survived;
    c.game.Host().RefreshUnitPanel();
    if (refusal.empty()) c.game.Host().ShowMessageBox(title, drop.text, cGameHost::eMessageIcon::kInformation);
    c.map.ClearHighlights(~1, false);
    return eClickEnd::kDone;
}

// The order's own check asked at the click, under the lock: the game may have changed since the marks were
// made (the unit's points spent, the ships gone).
template <class Check>
std::wstring CheckedAtTheClick(Check check) {
    GameLockGuard lock(__FILE__, __LINE__);
    return check();
}

// An order its check refused fights nothing: a box of its own says why, never an empty combat result. A
// dialog the order came from comes back under it.
void ShowRefusal(sHexClick& c, const char* titleKey, const std::wstring& reason) {
    if (c.dialogUnit) c.orders.ResumeTopDialog();
    c.game.Host().ShowMessageBox(gStringBase.LookupText(titleKey), reason, cGameHost::eMessageIcon::kInformation);
}

eClickEnd AirBombardmentClick(sHexClick& c) {
    if (!c.previous && !c.dialogUnit) return eClickEnd::kNext;
    c.map.ClearHighlights(~(1 | kSeaZoneBit), false);
    cUnit& attacker = c.dialogUnit ? *c.dialogUnit : *c.previous;
    if (const std::wstring refusal = CheckedAtTheClick([&] { return StrikeRefusal(c.game, attacker, c.hex, c.current, true); });
        !refusal.empty()) {
        ShowRefusal(c, "strike_refused_title", refusal);
        Reselect(c, &attacker);
        c.game.Host().RefreshUnitPanel();
        return eClickEnd::kDone;
    }
    // A strike may cost the attacker its life: only a living one is selected again.
    const bool lives = c.orders.BombardHex(attacker, c.hex);
    c.orders.ShowCombatResult(c.dialogUnit != nullptr);
    Reselect(c, lives ? &attacker : nullptr);
    c.game.Host().RefreshUnitPanel();
    return eClickEnd::kDone;
}

eClickEnd AirFightClick(sHexClick& c) {
    if (!c.previous) return eClickEnd::kNext;
    c.map.ClearHighlights(~1, false);
    cUnit& attacker = c.dialogUnit ? *c.dialogUnit : *c.previous;
    // Either side may be shot down and deleted by the fight.
    const int attackerId = attacker.id;
    if (c.hex.unit) c.orders.AirFight(*c.hex.unit, attacker);
    c.orders.ShowCombatResult(c.dialogUnit != nullptr);
    Reselect(c, c.dialogUnit ? nullptr : LivingAirUnit(c.game, attackerId));
    c.game.Host().RefreshUnitPanel();
    return eClickEnd::kDone;
}

eClickEnd NuclearClick(sHexClick& c) {
    if (!c.previous) return eClickEnd::kNext;
    Log(Format(L"Player action: Nuclear bombardment / %s on (%i, %i)", c.previous->GetName(), c.column, c.row));
    if (const std::wstring refusal =
            CheckedAtTheClick([&] { return NuclearRefusal(c.game, *c.previous, c.hex, c.current); });
        !refusal.empty()) {
        ShowRefusal(c, "nuclear_strike_refused_title", refusal);
        c.map.ClearHighlights(~1, false);
        Reselect(c, c.previous);
        c.game.Host().RefreshUnitPanel();
        return eClickEnd::kDone;
    }
    const bool lives = c.orders.NuclearStrike(*c.previous, c.hex);
    c.game.Host().RefreshUnitPanel();
    c.orders.ShowCombatResult(c.dialogUnit != nullptr);
    c.map.ClearHighlights(~1, false);
    Reselect(c, lives ? c.previous : nullptr);
    c.game.Host().RefreshUnitPanel();
    return eClickEnd::kDone;
}

eClickEnd RebaseClick(sHexClick& c) {
    if (!c.previous) return eClickEnd::kNext;
    Log(Format(L"Player action: Rebase / %s from (%i, %i) to (%i, %i)", c.previous->GetName(), c.previous->column,
               c.previous->row, c.column, c.row));
    c.pc.moveUndo.Record(*c.previous);
    c.orders.RebaseTo(*c.previous, c.hex);
    c.map.ClearHighlights(~1, false);
    c.game.Host().RefreshUnitPanel();
    return eClickEnd::kDone;
}

eClickEnd MoveClick(sHexClick& c) {
    if (c.orders.HasAssaultPlan() || !c.previous) return eClickEnd::kNext;
    Log(Format(L"Player action: Move / %s from (%i, %i) to (%i, %i)", c.previous->GetName(), c.previous->column,
               c.previous->row, c.column, c.row));
    if (StartMove(c.game, *c.previous, c.column, c.row) == eMoveRefusal::kNone) c.game.SetState(kGamePlayerUnitMoving);
    return eClickEnd::kDone;
}

const sModeHandler kMarkedHexOrders[] = {
    {kModeRecon, ReconClick},
    {kModeAirborneAssault, AirborneAssaultClick},
    {kModeAirBombardment, AirBombardmentClick},
    {kModeAirFight, AirFightClick},
    {kModeNuclear, NuclearClick},
    {kModeRebase, RebaseClick},
    {kModeMove, MoveClick},
};

// --- Placing a unit on a marked hex ---

eClickEnd StrategicMoveClick(sHexClick& c) {
    if (!c.previous) return eClickEnd::kNext;
    c.previous->StrategicMove(c.column, c.row);
    c.game.Host().RefreshUnitPanel();
    c.pc.ClearMoveUndo(eUndoEnd::kRailMove);
    c.map.ClearHighlights(~1, false);
    return eClickEnd::kDone;
}

eClickEnd DeployClick(sHexClick& c) {
    cUnit* chosen = FindManagerUnit(c.game, eManagerMode::kToDeploy, c.pc.deployCategory, c.pc.deployUnitId);
    if (!chosen) return eClickEnd::kNext;
    Log(Format(L"Player action: Deploy / %s on (%i, %i)", chosen->GetName(), c.column, c.row));
    if (c.pc.mode == kModeDeployNaval) {
        c.orders.FormFleet(*chosen, c.hex.anchoredSeaNode);
    } else {
        GameLockGuard lock(__FILE__, __LINE__);
        if (DeployFromPool(*chosen, {c.column, c.row, 0}, c.current).empty()) chosen->spottedLevel = 6;
    }
    c.map.ClearHighlights(~1, false);
    c.pc.ClearMoveUndo(eUndoEnd::kDeployment);
    c.orders.ResumeTopDialog();
    return eClickEnd::kDone;
}

const sModeHandler kPlacingOrders[] = {
    {kModeStrategicMove, StrategicMoveClick},
    {kModeDeployLand, DeployClick},
    {kModeDeployAir, DeployClick},
    {kModeDeployNaval, DeployClick},
};

// --- Modes driven by a dialog; they test the marked hex themselves ---

// The one end of a pick on the map that took nothing, whatever the pick: its marks go, its dialog comes back
// and a box over it says why (the status line goes back to its own prompt at once). A dialog left hidden
// would keep the map's keys and clicks with nothing on screen to say so.
eClickEnd RefusePick(sHexClick& c, const char* titleKey, const char* reasonKey) {
    c.pickWaiting = false;
    c.orders.ResumeTopDialog();
    c.game.ClearSelection();
    c.game.Host().ShowMessageBox(gStringBase.LookupText(titleKey), gStringBase.LookupText(reasonKey),
                                 cGameHost::eMessageIcon::kInformation);
    return eClickEnd::kDone;
}

eClickEnd RefuseConvoyRoute(sHexClick& c, const char* reasonKey) {
    return RefusePick(c, "convoys_title", reasonKey);
}

eClickEnd RefuseUnmarkedHex(sHexClick& c) {
    return RefusePick(c, "map_pick_title", "map_pick_not_a_marked_hex");
}

eClickEnd MoveFleetsClick(sHexClick& c) {
    if (!c.orders.DialogHasFleet()) return eClickEnd::kNext;
    if (!c.marked || c.hex.anchoredSeaNode == 0) return RefuseUnmarkedHex(c);
    c.orders.MoveSelectedFleets(c.hex.anchoredSeaNode);
    c.map.ClearHighlights(0x8000, false);
    c.orders.ResumeTopDialog();
    c.game.ClearSelection();
    return eClickEnd::kDone;
}

eClickEnd ConvoyDepartureClick(sHexClick& c) {
    if (!c.orders.ConvoyDialogOpen()) return eClickEnd::kNext;
    if (!c.marked || c.hex.anchoredSeaNode == 0) return RefuseConvoyRoute(c, "convoys_route_departure_not_a_marked_port");
    c.orders.MarkConvoyDestinations(c.hex.anchoredSeaNode);
    c.pc.mode = kModeConvoyDestination;
    return eClickEnd::kKeepMode;
}

eClickEnd ConvoyDestinationClick(sHexClick& c) {
    if (!c.orders.ConvoyDialogOpen()) return eClickEnd::kNext;
    if (!c.marked || c.hex.anchoredSeaNode == 0)
        return RefuseConvoyRoute(c, "convoys_route_destination_not_a_marked_port");
    c.map.ClearHighlights(0x8000, false);
    c.orders.CreateConvoy(c.hex.anchoredSeaNode);
    c.orders.ShowConvoysDialog();
    c.game.ClearSelection();
    return eClickEnd::kDone;
}

eClickEnd UnloadOrInvadeClick(sHexClick& c) {
    if (!c.dialogUnit) return eClickEnd::kNext;
    if (!c.marked) return RefuseUnmarkedHex(c);
    c.map.ClearHighlights(0x40, false);
    const bool friendly = c.hex.controller != 0 && c.hex.IsControlledByFriend(c.dialogUnit->owner);
    // An unloaded transport leaves the game: the unloading recomputes its node before it goes.
    if (friendly && (c.orders.DialogHasFleet() || !(c.hex.seaNode != 0 && c.hex.beach))) {
        c.orders.UnloadSeaTransport(*c.dialogUnit, c.hex);
    } else if (auto* ship = dynamic_cast<cJednostkaMorska*>(c.dialogUnit); ship && c.hex.seaNode != 0 && c.hex.beach) {
        // The landing takes the ship's zone before the ship leaves the game.
        PlayerAmphibiousInvasion(c.game, *ship, c.column, c.row);
    } else {
        c.orders.RecomputeNavalVisibility(*c.dialogUnit);
    }
    c.orders.ResumeTopDialog();
    c.game.ClearSelection();
    return eClickEnd::kDone;
}

eClickEnd ShoreBombardmentClick(sHexClick& c) {
    if (!c.dialogUnit) return eClickEnd::kNext;
    if (!c.marked || c.hex.IsWater()) return RefuseUnmarkedHex(c);
    auto* ship = dynamic_cast<cJednostkaMorska*>(c.dialogUnit);
    const std::wstring refusal = CheckedAtTheClick([&] {
        return ship && ship->fleet ? ShoreBombardRefusal(c.game, *ship->fleet, c.hex, c.current, false) : std::wstring();
    });
    const bool hit = refusal.empty() && c.orders.ShoreBombard(c.hex);
    c.map.ClearHighlights(0x200, false);
    if (!refusal.empty())
        ShowRefusal(c, "shore_bombardment_result_title", refusal);
    else if (hit)
        c.orders.ShowCombatResult(true);
    else
        c.game.Host().ShowMessageBox(gStringBase.LookupText("shore_bombardment_result_title"),
                                     gStringBase.LookupText("shore_bombardment_result_message_no_unit_or_missed"),
                                     cGameHost::eMessageIcon::kInformation);
    c.game.ClearSelection();
    return eClickEnd::kDone;
}

const sModeHandler kDialogOrders[] = {
    {kModeMoveFleets, MoveFleetsClick},
    {kModeConvoyDeparture, ConvoyDepartureClick},
    {kModeConvoyDestination, ConvoyDestinationClick},
    {kModeUnloadOrInvade, UnloadOrInvadeClick},
    {kModeShoreBombardment, ShoreBombardmentClick},
};

// --- The steps of a click, in order ---

eClickEnd MarkedHexOrders(sHexClick& c) { return c.marked ? RunModeTable(kMarkedHexOrders, c) : eClickEnd::kNext; }

// A click with a plan, or one that creates a plan.
eClickEnd AssaultPlanClick(sHexClick& c) {
    if (c.pc.mode == kModeAssaultPlan && c.orders.HasAssaultPlan())
        // A unit added to or removed from the plan keeps mode 7; anything else ends the plan's click.
        return c.orders.ClickWithAssaultPlan(c.hex) ? eClickEnd::kKeepMode : eClickEnd::kDone;
    if (c.previous && !c.orders.HasAssaultPlan() && c.orders.CreateAssaultPlan(*c.previous, c.hex)) {
        c.pc.mode = kModeAssaultPlan;
        return eClickEnd::kKeepMode;
    }
    return eClickEnd::kNext;
}

// A click on a unit: a swap with the shift key, the selection of an own unit, or nothing.
eClickEnd UnitClick(sHexClick& c) {
    if (!c.hex.unit || c.orders.HasAssaultPlan() || (c.pc.mode != kModeNone && c.marked)) return eClickEnd::kNext;
    cUnit* clicked = c.hex.unit;
    if (c.game.Host().ShiftHeld() && c.previous && c.previous->GetCategory() == kCategoryLand &&
        clicked->GetCategory() == kCategoryLand && c.previous->CanSwapWith(*clicked)) {
        c.previous->SwapWith(*clicked);
        if (auto* withRange = dynamic_cast<cJednostka*>(clicked)) withRange->reachableHexes.clear();
        c.game.ClearSelection();
        return eClickEnd::kDone;
    }
    if (clicked->owner == c.current) {
        clicked->ComputeMoveRange(false);
        c.pc.mode = clicked->GetCategory() == kCategoryAir ? kModeRebase : kModeMove;
        return eClickEnd::kKeepMode;
    }
    if (auto* withRange = dynamic_cast<cJednostka*>(clicked)) withRange->reachableHexes.clear();
    return eClickEnd::kDone;
}

eClickEnd PlacingOrders(sHexClick& c) { return c.marked ? RunModeTable(kPlacingOrders, c) : eClickEnd::kNext; }

eClickEnd DialogOrders(sHexClick& c) { return RunModeTable(kDialogOrders, c); }

// No step above took the click that a hidden dialog waits for (a hex off the marks, a unit's, an order that
// failed): the pick ends here, said and with its dialog back, before a plan or a unit could take the click.
eClickEnd UnansweredPick(sHexClick& c) { return c.pickWaiting ? RefuseUnmarkedHex(c) : eClickEnd::kNext; }

struct sClickStep {
    const char* name;
    ClickHandler run;
};

// A dialog waiting hidden for its pick on the map takes the click before a plan or a unit on the hex could:
// the pick ends with its dialog back, never with a unit selected under a dialog left hidden.
const sClickStep kClickSteps[] = {
    {"orders on a marked hex", MarkedHexOrders},
    {"dialog orders", DialogOrders},
    {"placing on a marked hex", PlacingOrders},
    {"a pick left unanswered", UnansweredPick},
    {"assault plan", AssaultPlanClick},
    {"unit", UnitClick},
};

}  // namespace

bool IsDialogPickMode(int mode) {
    switch (mode) {
        case kModeDeployLand: case kModeDeployAir: case kModeDeployNaval: case kModeAirBombardment: case kModeRecon:
        case kModeMoveFleets: case kModeConvoyDeparture: case kModeConvoyDestination: case kModeUnloadOrInvade:
        case kModeShoreBombardment:
            return true;
        default: return false;
    }
}

void cGame::ClickHex(int column, int row) {
    cPlayerController& pc = controller;
    // Nested clicks do not happen; the flag is put back whichever way the click ends.
    struct sAnswering {
        bool& flag;
        bool before;
        ~sAnswering() { flag = before; }
    } answering{answeringClick_, answeringClick_};
    answeringClick_ = true;
    sHex& hex = map->GetHex(column, row);
    sHex* previousHex = pc.selectedHex;
    // Read before the selection: a dialog that selecting a hex opens waits for no pick.
    const bool pickWaiting = IsDialogPickMode(pc.mode) && Host().AnyDialogOpen() && !Host().DialogShown();
    sHexClick click{*this,
                    pc,
                    pc.Orders(),
                    *map,
                    hex,
                    column,
                    row,
                    (hex.highlightBits & kMarkedBits) != 0,
                    pc.GetCurrentCountry() ? pc.GetCurrentCountry()->id : 0,
                    previousHex ? previousHex->unit : nullptr,
                    nullptr,
                    pickWaiting};
    pc.SelectHex(column, row);
    click.dialogUnit = click.orders.DialogUnit();
    // The first step that takes the click ends it; a click nobody takes ends the mode.
    for (const sClickStep& step : kClickSteps) {
        const eClickEnd end = step.run(click);
        if (end == eClickEnd::kNext) continue;
        if (end == eClickEnd::kDone) EndClickMode(pc);
        ReselectActor(click);
        return;
    }
    EndClickMode(pc);
}
