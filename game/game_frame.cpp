// The game's keys, panel commands and per-frame work: scrolling, the camera, the unit-move animation, the
// top dialog's countdown and a requested end of turn; and the computer's walks that the animation plays.
#include "game/game.h"

#include <algorithm>
#include <cmath>

#include "countries/country.h"
#include "framework/gui_layout.h"
#include "framework/hint.h"
#include "framework/preferences.h"
#include "framework/string_base.h"
#include "game/map_input.h"
#include "game/move_order.h"
#include "game/order_seam.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/game_lock.h"
#include "map/hex_map.h"
#include "map/map_services.h"
#include "map/topography.h"
#include "platform/clock.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {

constexpr int kHumanMoveBetween = 14;  // gDelays index of "Delay/HumanMoveBetween"
constexpr int kAiMoveBetween = 6;
constexpr int kAiMoveAfter = 7;

void ToggleStored(bool& value, const char* key) {
    value = !value;
    gSettingsIni.SetBoolean(key, value);
}

// 0 -> 1 -> ... -> last -> 0; any other value stays.
void CycleStored(int& value, int last, const char* key) {
    if (value < 0 || value > last) return;
    value = value == last ? 0 : value + 1;
    gSettingsIni.SetInteger(key, value);
}

// The information panel's buttons that letter keys press.
struct sLetterKey {
    unsigned key;
    int button;
};
constexpr sLetterKey kLetterKeys[] = {{'A', 450}, {'C', 341}, {'D', 600}, {'H', 400}, {'I', 344}, {'P', 336},
                                      {'Q', 343}, {'R', 340}, {'T', 339}, {'U', 337}};

}  // namespace

cOrderSeam& cPlayerController::Orders() {
    static cOrderSeam none;
    return orders ? *orders : none;
}

void cGame::OnGameKeyboard(unsigned key, bool down, bool alt) {
    // A key let go while a dialog has the keyboard is let go all the same, or the map would scroll on under
    // the dialog (and Ctrl stay held) until the key was pressed again.
    if (!down) ReleaseHeldKey(key);
    if (host_->TopDialogTakesKey(key, down, alt)) return;
    OnKeyboard(key, down, alt);
}

void cGame::OnGameMouse(bool left, bool right, bool middle, bool side1, bool side2, int wheelDelta, int x, int y) {
    gHint.TrackMouse(left, right, x, y);
    const bool pressed = left && !leftSeen_;
    leftSeen_ = left;
    if (host_->TopDialogTakesMouse(left, right, middle, side1, side2, wheelDelta, x, y)) {
        // The dialog has the pointer: the map's hover box goes, and a press made on the dialog stays its own
        // (a right click on it neither drags the map nor, released after the dialog went, cancels anything).
        controller.HoverHex(nullptr);
        gHint.ForgetRightPress();
        leftPressOnMap_ = false;
        return;
    }
    if (pressed) leftPressOnMap_ = true;
    else if (!left) leftPressOnMap_ = false;
    ExecutePlayerAction(left && leftPressOnMap_, right, middle, side1, side2, wheelDelta, x, y);
}

void cGame::OnMouseTakenByControl(bool left) {
    leftSeen_ = left;
    leftPressOnMap_ = false;
}

void cGame::OnKeyboard(unsigned key, bool down, bool) {
    if (key == kKeyCtrl) {
        gCtrlDown = down;
        return;
    }
    if (!down) {
        ReleaseHeldKey(key);
        return;
    }
    if (key >= kKeyLeft && key <= kKeyDown) {
        gScrollKeys = static_cast<uint8_t>(gScrollKeys | (1u << (key - kKeyLeft)));
        return;
    }
    if (key >= '0' && key <= '9' && map) {
        const int slot = static_cast<int>(key - '0');
        if (gCtrlDown) {
            map->SetPlayerDefinedPlace(slot, TruncToInt(map->View().cameraX / 83.0), TruncToInt(map->View().cameraY / 98.0));
        } else {
            const sHexCoord place = map->GetPlayerDefinedPlace(slot);
            if (place.column >= 0 && place.row >= 0) map->CenterAtHex(place.column, place.row);
        }
        return;
    }
    for (const sLetterKey& letter : kLetterKeys)
        if (key == letter.key) {
            host_->PressInfoPanelButton(letter.button);
            return;
        }
    switch (key) {
        case kKeyTab:
            // A unit selected with Tab would take the map from a pick a dialog waits for hidden: the pick is
            // called off instead, its dialog back and said, as Escape does.
            if (!host_->CallOffMapPick()) SelectNextUnitWithActionPoints();
            break;
        case kKeyEscape:
            // Escape first calls off a pick a dialog waits for hidden on the map; the pause menu comes after.
            if (host_->CallOffMapPick()) break;
            if (GetState() == kGamePlayerTurn || GetState() == kGamePlayerUnitMoving) {
                EnterMenuState();
                host_->OpenPauseMenu();
            }
            break;
        case kKeySpace: ToggleStored(gShowUnit, "UnitsDisplay/ShowUnit"); break;
        case kKeyPadPlus: case kKeyPlus: if (map) map->Zoom(1, 0, 0); break;
        case kKeyPadMinus: case kKeyMinus: if (map) map->Zoom(-1, 0, 0); break;
        case kKeyF1: host_->ToggleDialog(kKeyF1); break;
        case kKeyF1 + 1: ToggleStored(gShowGrid, "MapDisplay/ShowGrid"); break;
        case kKeyF1 + 2: ToggleStored(gShowWeather, "MapDisplay/ShowWeather"); break;
        case kKeyF1 + 3: ToggleStored(gShowCityName, "MapDisplay/ShowCityName"); break;
        case kKeyF1 + 4: ToggleStored(gShowUnitName, "UnitsDisplay/ShowName"); break;
        case kKeyF1 + 5: CycleStored(gBorderMode, 2, "Border/Mode"); break;
        case kKeyF1 + 6: CycleStored(gOwnershipMode, 3, "MapDisplay/OwnershipMode"); break;
        case kKeyF1 + 7: gShowAPLeft = !gShowAPLeft; break;  // in memory only
        case kKeyF12: host_->ToggleDialog(kKeyF12); break;
        default: break;
    }
}

void cGame::SelectNextUnitWithActionPoints() {
    const std::vector<cJednostkaLadowa*>& list = units.landUnits;
    if (list.empty() || !map) return;
    // A dialog waiting hidden for its pick on the map (a port, a hex to deploy on) keeps the map's clicks
    // until the pick or a cancel: no unit is selected under it.
    if (host_->AnyDialogOpen()) return;
    const int current = CurrentCountryId();
    size_t start = 0;
    cUnit* selected = controller.selectedHex ? controller.selectedHex->unit : nullptr;
    if (selected && selected->GetCategory() == kCategoryLand && selected->owner == current) {
        auto at = std::find(list.begin(), list.end(), selected);
        if (at == list.end()) {
            Log(L"Jednostka z heksa zaznaczonego nie jest na liscie jednostek ladowych, TAB problem");
            return;
        }
        start = static_cast<size_t>(at - list.begin());
    }
    // Forward from the start, wrapping once; the start itself is no find.
    for (size_t step = 1; step <= list.size(); ++step) {
        const size_t index = (start + step) % list.size();
        if (index == start) return;
        cJednostkaLadowa* unit = list[index];
        if (unit->owner != current || unit->GetActionPoints() <= 0) continue;
        // Selected as a click on it selects it: a plan under way is given up, and the next click on a marked
        // hex moves the unit.
        if (controller.assaultPlan) {
            controller.ClearAssaultPlan();
            host_->UpdateAttackOdds();
        }
        map->CenterAtHex(unit->column, unit->row);
        controller.SelectHex(unit->column, unit->row);
        unit->ComputeMoveRange(false);
        controller.mode = kModeMove;
        return;
    }
}

void cGame::OnPanelCommand(unsigned, int controlId, CDXUTControl*) {
    switch (controlId) {
        case 315:
            if (map) map->CenterAtMinimapPoint(gHint.mouseX, gHint.mouseY);
            break;
        case 316: if (map) map->Zoom(1, 0, 0); break;
        case 317: if (map) map->Zoom(-1, 0, 0); break;
        case 318: CycleStored(gBorderMode, 2, "Border/Mode"); break;
        case 319: CycleStored(gOwnershipMode, 3, "MapDisplay/OwnershipMode"); break;
        case 320: CycleStored(gMapMode, 2, "MapDisplay/Mode"); break;
        case 336: case 337: case 339: case 340: case 341: case 344: host_->ToggleDialog(controlId); break;
        case 342:
            // The bar's menu button is Escape's: a pick a dialog waits for hidden is called off first, said and
            // with its dialog back, before the pause menu could close that dialog unseen.
            if (host_->CallOffMapPick()) break;
            EnterMenuState();
            host_->OpenPauseMenu();
            break;
        case 343:
            // Not even the question under a pause: its answer could not be carried out. The player is told why.
            if (TurnEndRefusal() != eTurnEndRefusal::kNone) {
                host_->PostInfoMessage(gStringBase.LookupText("end_turn_refused_paused"));
                break;
            }
            if (gSkipEndTurnConfirmation) EndHumanTurn();
            else host_->ToggleDialog(controlId);
            break;
        case 350:
            host_->RefreshUnitPanel();
            host_->TogglePanel(controlId);
            break;
        case 400: case 450: case 600: host_->TogglePanel(controlId); break;
        default: break;
    }
}

void cGame::AnimateUnitMove(uint32_t nowMs) {
    const eGameState state = GetState();
    if (state != kGamePlayerUnitMoving && state != kGameComputerUnitMoving) return;
    GameLockGuard lock(__FILE__, __LINE__);
    sUnitMove& move = controller.unitMove;
    cUnit* unit = move.unit;
    const cCountry* owner = unit ? countries.ById(unit->owner) : nullptr;
    const float delay = gDelays[owner && owner->humanControlled ? kHumanMoveBetween : kAiMoveBetween];
    if (static_cast<float>(static_cast<uint32_t>(nowMs - gMoveStepTime)) <= delay) return;
    if (StepUnitMove(state == kGamePlayerUnitMoving))
        gMoveStepTime = nowMs;
    else
        SetState(state == kGamePlayerUnitMoving ? kGamePlayerTurn : kGameComputerTurn);
}

bool cGame::StepUnitMove(bool playersWalk) {
    GameLockGuard lock(__FILE__, __LINE__);
    sUnitMove& move = controller.unitMove;
    cUnit* unit = move.unit;
    const bool more = move.Step(*this, &controller.moveUndo.hexChanges);
    // What the step brought into sight is seen before the end of the walk shows the unit's panel and its undo.
    SpotAfterMoveStep(unit);
    if (more) return true;
    if (playersWalk && map && map->IsInside(move.end.column, move.end.row)) {
        controller.SelectHex(move.end.column, move.end.row);
        cUnit* standing = map->GetHex(move.end.column, move.end.row).unit;
        if (standing && standing->ComputeMoveRange(false) > 0)
            controller.mode = standing->GetCategory() == kCategoryLand ? kModeMove : kModeRebase;
    }
    return false;
}

void cGame::FinishPlayerWalk() {
    // A walk the pause menu holds is finished too; the menu then resumes the turn.
    const bool held = GetState() == kGamePaused && resumeState_ == kGamePlayerUnitMoving;
    if (GetState() != kGamePlayerUnitMoving && !held) return;
    GameLockGuard lock(__FILE__, __LINE__);
    // Each step takes a hex off the path or empties it.
    while (StepUnitMove(true)) {
    }
    if (held)
        resumeState_ = kGamePlayerTurn;
    else
        SetState(kGamePlayerTurn);
}

void cGame::SpotAfterMoveStep(cUnit* unit) {
    // What the viewing country sees after every step. Nobody views before a human first moves.
    const cCountry* viewing = controller.viewingCountry;
    if (!unit || !viewing || !unit->IsOnMap()) return;
    if (unit->owner == viewing->id || IsAlliedWith(unit->owner, viewing->id))
        unit->SpotNearbyUnits(true);
    else if (IsAtWar(unit->owner, viewing->id))
        unit->UpdateSpottedBy(viewing->id);
}

void cGame::FrameMove(double time, float elapsed) {
    const eGameState state = GetState();
    const bool playersTurn = state == kGamePlayerTurn || state == kGamePlayerUnitMoving;
    // The status line tells the mode from the first frame of the turn, also while the pointer rests on the
    // new-turn notice or a panel: what the computer's turn left there is not the player's.
    if (playersTurn) PostStatusBarHint(controller.mode);
    // A dialog over the map has the pointer: the map's hover box (a sea zone's) is not drawn over it, even
    // when the pointer rests on one of its controls and no mouse event reaches the game.
    if (host_->DialogShown()) controller.HoverHex(nullptr);
    if (playersTurn && map && host_->MayScrollMap()) {
        const int x = gHint.mouseX, y = gHint.mouseY;
        if (x >= 0 && x < gResolutionX && y >= 0 && y < gResolutionY) {
            // The scrolling frame: its four numbers are the left, top, right and bottom edges.
            const sLayoutRect edges = GuiLayout::Get(291);
            const struct {
                int left, top, right, bottom;
            } frame{edges.x, edges.y, edges.width, edges.height};
            const double zoom = gMapGlobals.currentZoom > 0 ? gMapGlobals.currentZoom : 1.0;
            double dx = 0, dy = 0;
            if (x >= frame.right || (gScrollKeys & 4)) dx = 1000.0 * (time - lastScrollTimeX_) / zoom;
            else if (x <= frame.left || (gScrollKeys & 1)) dx = -1000.0 * (time - lastScrollTimeX_) / zoom;
            if (y >= frame.bottom || (gScrollKeys & 8)) dy = 1000.0 * (time - lastScrollTimeY_) / zoom;
            else if (y <= frame.top || (gScrollKeys & 2)) dy = -1000.0 * (time - lastScrollTimeY_) / zoom;
            if (dx != 0 || dy != 0) map->ScrollBy(static_cast<float>(dx), static_cast<float>(dy), 1.0f);
        }
    }
    lastScrollTimeX_ = lastScrollTimeY_ = time;
    if (map) map->UpdateCamera(elapsed, gHint, gCtrlDown);
    AnimateUnitMove(TickMs());
    host_->AdvanceTopDialogCountdown(elapsed);
    if (TakePassTurnEnd()) EndHumanTurn();
}

bool cGame::WalkLandUnit(cJednostkaLadowa& unit, int column, int row, bool showUnit) {
    {
        GameLockGuard lock(__FILE__, __LINE__);
        const int fromColumn = unit.column, fromRow = unit.row;
        if (StartMove(*this, unit, column, row) != eMoveRefusal::kNone) return false;
        if (showUnit && controller.showActions) map->CenterAtHex(fromColumn, fromRow);
    }
    // Never wait for the main thread while holding the lock. The host plays the move as every computer move
    // is played (the program animates it on the main thread, tests and tools at once); whatever ends the
    // wait, the unit stands on a hex afterwards.
    try {
        host_->PlayComputerMove(controller.unitMove);
    } catch (...) {
        GameLockGuard lock(__FILE__, __LINE__);
        while (controller.unitMove.Step(*this, &controller.moveUndo.hexChanges)) {
        }
        throw;
    }
    if (controller.unitMove.Running()) {
        GameLockGuard lock(__FILE__, __LINE__);
        while (controller.unitMove.Step(*this, &controller.moveUndo.hexChanges)) {
        }
    }
    // Only a walk the player saw, at its start or its end, is waited on.
    if ((showUnit || unit.spottedLevel != 0) && controller.showActions)
        SleepLogged(TruncToInt(gDelays[kAiMoveAfter]), "jednostka_ladowa", __LINE__);
    return true;
}
