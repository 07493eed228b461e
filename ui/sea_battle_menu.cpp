// The sea-battle screen.
#include "ui/sea_battle_menu.h"

#include <algorithm>
#include <cmath>

#include "countries/country.h"
#include "framework/game_session.h"
#include "framework/gui_layout.h"
#include "framework/hint.h"
#include "framework/preferences.h"
#include "framework/skins.h"
#include "framework/sprite_text.h"
#include "framework/string_texts.h"
#include "framework/texture.h"
#include "game/game.h"
#include "game/map_input.h"
#include "gui/dxut_controls.h"
#include "gui/dxut_edit_box.h"
#include "gui/dxut_labelled.h"
#include "gui/dxut_memo.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/game_lock.h"
#include "map/hex_coord.h"
#include "map/hex_map.h"
#include "map/map_draw.h"
#include "platform/app.h"
#include "platform/render.h"
#include "ui/dialog_stack.h"
#include "units/unit.h"
#include "units/unit_types.h"

#include "kit/poison.h"

namespace {

// Runs the battle on a square grid of hexes of its own, drawn with the map's zoom and sprites.
// Clicks pass from OnMouse through PickCell to ClickCell, which selects a ship, moves it or picks
// a target; buttons and keys meet in OnGuiEvent. A shot goes through ExecuteShot to the battle,
// and the next-turn and auto-end requests are played out shot by shot by RunCountdown from
// OnFrameMove. The battle belongs to someone else and can be detached at any time, so battle_ is
// checked for null and the entry points that change it take the game lock. The map's zoom is
// borrowed while the screen is open and given back on closing.
constexpr int kCells = cSeaBattleMenu::kGridSize * cSeaBattleMenu::kGridSize;
// The grid's cells are the map's hexes: the part they fill without a gap.
constexpr float kGridFilledWidth = FilledRight(cSeaBattleMenu::kGridSize) - kFilledLeft;    // 2545
constexpr float kGridFilledHeight = FilledBottom(cSeaBattleMenu::kGridSize) - kFilledTop;  // 2989
// Side A stands left of this column and side B right of it. MarkReachableCells keeps clear of it:
// the marks end at column 13 on the left and start at 17 on the right.
constexpr int kMiddleColumn = 15;
constexpr float kScreenZoom = 0.4f;

// Buttons the letter keys stand for.
struct sKeyButton {
    unsigned key;
    int button;
};
// OnKeyboard stops at the first entry that matches, so a letter should stand here once.
constexpr sKeyButton kKeyButtons[] = {
    {'C', cSeaBattleMenu::kClose},      {'E', cSeaBattleMenu::kAutoEnd}, {'M', cSeaBattleMenu::kExecuteShot},
    {'R', cSeaBattleMenu::kRetreat},    {'T', cSeaBattleMenu::kNextTurn},
};

// Column 15 itself counts as right here, while a move in ClickCell accepts it for neither half.
bool LeftHalf(int column) { return column < kMiddleColumn; }

// Null for no cell, an empty cell or a unit that is not a ship, so callers need one check for all
// three.
cJednostkaMorska* ShipOf(const sHex* cell) { return cell ? dynamic_cast<cJednostkaMorska*>(cell->unit.get()) : nullptr; }

// The flag is counted the other way round: nonzero means the move is still to be had, zero that it
// is spent.
bool HasMoved(const cJednostkaMorska& ship) { return ship.seaBattleFlags[1] == 0; }
bool MayAct(const cJednostkaMorska& ship) { return ship.seaBattleFlags[0] != 0; }
// Apart from the two flags a move clears, so a ship that has moved can still be fired at.
bool MayBeTargeted(const cJednostkaMorska& ship) { return ship.seaBattleFlags[2] != 0; }

bool HumanShip(const cJednostkaMorska& ship) {
    const cCountry* owner = ship.GetOwnerCountry();
    return owner && owner->humanControlled;
}

// Ships of these types may be selected and moved, but ClickCell lets them choose no target. A null
// ship is not unarmed, so callers test for null on their own.
bool Unarmed(const cJednostkaMorska* ship) {
    return ship && (ship->GetType() == kCargoShip || ship->GetType() == kAmphibiousShip);
}

// Gives an empty name for a null ship or one without an owner, so that StatusText can pass on
// whatever it has.
std::wstring OwnerName(const cJednostkaMorska* ship) {
    const cCountry* owner = ship ? ship->GetOwnerCountry() : nullptr;
    return owner ? owner->name : std::wstring();
}

std::wstring ShipName(const cJednostkaMorska* ship) { return ship ? ship->GetName() : std::wstring(); }

float ScreenWidth() { return static_cast<float>(gResolutionX); }
float ScreenHeight() { return static_cast<float>(gResolutionY); }

// The zoom divides screen sizes in the view's arithmetic, so a zoom of zero or less is replaced by
// 0.4.
float CurrentZoom() { return gMapGlobals.currentZoom > 0.0f ? gMapGlobals.currentZoom : kScreenZoom; }

}  // namespace

// Order matters here: the grid has to exist before PlaceShips fills it, and the zoom must be set
// before KeepViewOnGrid works out the view's limits. The battle learns of the screen through its
// view pointer only after that.
cSeaBattleMenu::cSeaBattleMenu(cSeaBattle& battle) : battle_(&battle) {
    battle.GetGame().SetState(kGameSeaBattleScreen);
    if (gTopDialog) CloseTopDialogs(-1);
    Log(L"----- Sea Battle Screen -----");

    const bool pbem = Pbem();
    int x = 0, y = 0, w = 0, h = 0;
    // Behind every other control, so that the texts stand on it.
    if (LayoutRect(kFrame, x, y, w, h)) CreateFrame(kFrame, x, y, w, h, 0);
    // The screen's title, and the zone under it (a long name takes two lines).
    if (CDXUTStatic* title = CreateLayoutStatic(kTitle, gStringBase.LookupText("seabattle_title"))) {
        title->SetTextElement(2);
        title->textFormat = DT_CENTER | DT_VCENTER;
    }
    if (CDXUTStatic* zone = CreateLayoutStatic(kBattleTitle, battle.zoneName.c_str())) {
        zone->SetTextElement(2);
        zone->textFormat = DT_CENTER | DT_VCENTER | DT_WORDBREAK;
    }
    CreateLabelledValueBox(this, kTurnsLeft, Format(L"%i", battle.turnsLeft).c_str(), gStringBase.LookupText("seabattle_turns_left_hint"),
                           kTurnsLeftLabel, gStringBase.LookupText("seabattle_turns_left"));
    CreateLabelledValueBox(this, kTimeout, L"-", gStringBase.LookupText("seabattle_next_turn_timeout_hint"), kTimeoutLabel,
                           gStringBase.LookupText("seabattle_next_turn_timeout"));
    CreateLabelledMemo(this, kLog, battle.battleLog.c_str(), nullptr, kLogLabel, gStringBase.LookupText("seabattle_log"));
    // Clicks act only for the side to move: the line says whose move it is and what to do.
    if (CDXUTStatic* status = CreateLayoutStatic(kStatus, L"")) status->textFormat = DT_LEFT | DT_TOP | DT_WORDBREAK;
    struct sButton {
        int id;
        const char* text;
        const char* hint;
        bool enabled;
    };
    // Retreat starts disabled because it needs a chosen ship, which ClickCell provides. Close
    // stays disabled until DisableBattleCommands. In a game by e-mail the other three are disabled
    // as well, and TriggerAutoEnd can still start the auto end, as it does not look at the button.
    const sButton buttons[] = {
        {kRetreat, "seabattle_retreat", "seabattle_retreat_hint", false},
        {kAutoEnd, "seabattle_auto_end", "seabattle_auto_end_hint", !pbem},
        {kExecuteShot, "seabattle_execute_shot", "seabattle_next_turn_hint", !pbem},
        {kNextTurn, "seabattle_next_turn", "seabattle_next_turn_hint", !pbem},
        {kClose, "seabattle_close", "seabattle_close_hint", false},
    };
    for (const sButton& button : buttons)
        if (CDXUTButton* made = CreateLayoutButton(button.id, KeyText(button.text).c_str(), KeyText(button.hint).c_str()))
            made->Enable(button.enabled);
    // A hidden button also fails ButtonUsable, so the R key does nothing in a game by e-mail.
    if (pbem)
        if (CDXUTControl* retreat = FindControlById(kRetreat)) retreat->Show(false);

    // currentCell_ and previousCell_ point into this vector, so it must not be resized while the
    // screen lives.
    grid_.resize(kCells);
    // Cells are stored row by row, the order Cell() counts on: index = column + kGridSize * row.
    for (int k = 0; k < kCells; ++k) {
        sHex& cell = grid_[static_cast<size_t>(k)];
        cell.column = static_cast<int16_t>(k % kGridSize);
        cell.row = static_cast<int16_t>(k / kGridSize);
        cell.terrain = 0;
        cell.tileVariant = 0;
        cell.unit = nullptr;
        // The edge mark is permanent: the clearing of marks elsewhere leaves this bit alone, and
        // ClearCellUnit keeps it on purpose.
        cell.highlightBits = cell.column < 4 || cell.column > 26 ? kEdgeMark : 0;
    }

    // Both zooms are remembered before the first change; closing the screen puts them back.
    savedMapZoom_ = gMapGlobals.currentZoom;
    savedTargetZoom_ = gMapGlobals.requestedZoom;
    // The grid must cover the screen, so 0.4 holds only up to 1018 pixels of width (2545 * 0.4)
    // and about 1195 of height. A larger screen opens at MinimumZoom. Setting both values alike
    // keeps the zoom from easing at the start.
    gMapGlobals.currentZoom = gMapGlobals.requestedZoom = std::max(kScreenZoom, MinimumZoom());
    PlaceShips();
    // The battle's ships wear the appearance of full size, however far the grid is zoomed out.
    gMapGlobals.currentZoom = 1.0f;
    SelectUnitAppearanceForZoom(1.0f);
    // Set again after the full-size appearance was chosen, and before KeepViewOnGrid, which
    // derives the view's limits from the current zoom.
    gMapGlobals.currentZoom = gMapGlobals.requestedZoom = std::max(kScreenZoom, MinimumZoom());
    KeepViewOnGrid();
    battle.view = this;
    ShowStatus();
    SetVisible(true);
}

// The view pointer is cleared only if it still names this screen, so another screen that has taken
// over the battle keeps its link.
cSeaBattleMenu::~cSeaBattleMenu() {
    GameLockGuard lock(__FILE__, __LINE__);
    if (battle_ && battle_->view == this) battle_->view = nullptr;
}

// Cuts every tie to the battle: the pointer both ways, the ships on the cells and the remembered
// cells. From then on BattleOver is true, which keeps the commands from reaching the battle.
void cSeaBattleMenu::DetachBattle() {
    if (battle_ && battle_->view == this) battle_->view = nullptr;
    battle_ = nullptr;
    for (sHex& cell : grid_) cell.unit = nullptr;
    currentCell_ = previousCell_ = nullptr;
    selection_ = kNothingSelected;
    // The controls are the main thread's: its next frame disables the commands.
}

// A detached battle counts as over. Code past this check may therefore use battle_ without testing
// it for null.
bool cSeaBattleMenu::BattleOver() const { return !battle_ || battle_->over; }

void cSeaBattleMenu::ShowBattleOverHints() {
    // The commands of a battle that is over say why they are out of use.
    const std::wstring hint = KeyText("seabattle_hint_battle_over");
    for (int id : {kNextTurn, kExecuteShot, kAutoEnd, kRetreat})
        if (CDXUTControl* button = FindControlById(id)) button->SetHint(hint.c_str());
}

bool cSeaBattleMenu::Pbem() const { return battle_ && battle_->GetGame().info.pbem; }

// The one bounds check for grid access: null outside the grid, or before the grid is built.
// Callers test the result instead of the coordinates.
sHex* cSeaBattleMenu::Cell(int column, int row) {
    if (column < 0 || row < 0 || column >= kGridSize || row >= kGridSize || grid_.empty()) return nullptr;
    return &grid_[static_cast<size_t>(column + kGridSize * row)];
}

// Carriers and other ships are counted apart, and each side starts from zero, so a ship's slot
// depends on its place among its own kind. With a carrier, a cruiser and a second carrier, the
// carriers ask for slots 0 and 1 and the cruiser for slot 0.
void cSeaBattleMenu::PlaceShips() {
    for (cSeaBattle::Side* side : {&battle_->sideA, &battle_->sideB}) {
        int carriers = 0, others = 0;
        for (cJednostkaMorska* ship : *side) {
            const bool carrier = ship->GetType() == kAircraftCarrier;
            int column = -1, row = -1;
            const bool placed = SeaBattleSlot(side == &battle_->sideA, carrier, carrier ? carriers++ : others++, column, row);
            sHex* cell = placed ? Cell(column, row) : nullptr;
            // A ship without a slot takes no cell. Its position becomes -1, so it neither is drawn
            // nor can be clicked.
            if (!cell) {
                ship->column = ship->row = -1;
                continue;
            }
            cell->unit = ship;
            ship->column = column;
            ship->row = row;
        }
    }
}

// Goes straight to OnGuiEvent instead of through ButtonUsable, so a disabled auto-end button does
// not stop an automatic battle.
void cSeaBattleMenu::TriggerAutoEnd() {
    if (battle_ && battle_->automatic) OnGuiEvent(EVENT_BUTTON_CLICKED, kAutoEnd, FindControlById(kAutoEnd));
}

void cSeaBattleMenu::ClearCellUnit(int column, int row) {
    sHex* cell = Cell(column, row);
    if (!cell) return;
    cell->unit = nullptr;
    // A sunk or departed ship takes its marks with it.
    cell->highlightBits &= kEdgeMark;
}

// Leaves Close as the one command of a finished or detached battle. OnFrameMove relies on Close
// being usable afterwards, so that this runs once and not in every frame.
void cSeaBattleMenu::DisableBattleCommands() {
    for (int id : {kNextTurn, kExecuteShot, kAutoEnd, kRetreat}) EnableControlById(id, false);
    ShowBattleOverHints();
    EnableControlById(kClose, true);
    SetTimeoutText(-1.0f);
}

// Clears the given bits in the whole grid and keeps the others, so several kinds of marks can be
// combined in one call.
void cSeaBattleMenu::ClearCellHighlights(int bits) {
    for (sHex& cell : grid_) cell.highlightBits &= ~bits;
}

// Marks the empty cells a ship may move to, in its own half. The old marks go first, so a call for
// a ship that has already moved simply clears them.
void cSeaBattleMenu::MarkReachableCells(const cJednostkaMorska& ship) {
    ClearCellHighlights(kReachableMark);
    if (HasMoved(ship)) return;
    const bool carrier = ship.GetType() == kAircraftCarrier;
    int first = 0, end = 0;
    // With the step of two below, a carrier on the left gets columns 1 to 13 and other ships 5 to
    // 13. On the right it is 17 to 25 for carriers and 17 to 29 for the rest: carriers may go
    // further back, others further forward on neither side.
    if (ship.column <= 14) {
        first = carrier ? 1 : 5;
        end = 14;
    } else {
        first = 17;
        end = carrier ? 26 : 30;
    }
    // Only odd columns are used, and every second one is a row lower, which makes a staggered
    // pattern. Column 5 gives (5 % 4) / 2 = 0 and rows 0, 2 to 28; column 7 gives (7 % 4) / 2 = 1
    // and rows 1, 3 to 29.
    for (int i = 0; i <= 28; i += 2)
        for (int j = first; j < end; j += 2) {
            sHex* cell = Cell(j, i + (j % 4) / 2);
            if (cell && !cell->unit) cell->highlightBits |= kReachableMark;
        }
}

// A negative time means that no countdown is running and shows a dash; RunCountdown passes -1 when
// it ends.
void cSeaBattleMenu::SetTimeoutText(float seconds) {
    if (auto* box = dynamic_cast<CDXUTEditBox*>(FindControlById(kTimeout)))
        box->SetText((seconds < 0.0f ? std::wstring(L"-") : Format(L"%.1f", static_cast<double>(seconds))).c_str());
}

void cSeaBattleMenu::ShowTurnsAndLog() {
    if (!battle_) return;
    if (auto* box = dynamic_cast<CDXUTEditBox*>(FindControlById(kTurnsLeft))) box->SetText(Format(L"%i", battle_->turnsLeft).c_str());
    if (auto* memo = dynamic_cast<CDXUTMemo*>(FindControlById(kLog))) {
        memo->SetText(battle_->battleLog.c_str());
        memo->ScrollToBottom();
    }
}

// Used by the button, the second click on a target and the countdown. The battle may be detached
// while the shot is carried out, so callers test battle_ again before they use it.
void cSeaBattleMenu::ExecuteShot() {
    if (BattleOver()) return;
    battle_->End();
    // The shot may have sunk the chosen ships, and the side to move has changed: no mark or selection
    // outlives the shot.
    currentCell_ = previousCell_ = nullptr;
    ClearCellHighlights(kSelectedMark | kReachableMark | kTargetMark);
    selection_ = kNothingSelected;
    spentShipName_.clear();
    EnableControlById(kRetreat, false);
    ShowTurnsAndLog();
}

// The first case that fits wins: the end of the battle, a running request, the enemy's move, a
// spent ship, then the state of the selection. A spent ship comes before the selection, so its
// message shows even while another ship is still selected.
std::wstring cSeaBattleMenu::StatusText() const {
    if (BattleOver()) return KeyText("seabattle_status_over");
    if (battle_->autoEndRequested) return KeyText("seabattle_status_auto_end");
    if (battle_->nextTurnRequested) return KeyText("seabattle_status_next_turn");
    // The battle keeps one chosen ship for each side. Which of them shoots and which is the target
    // follows from whose move it is.
    const bool leftActs = battle_->sideAToMove;
    const cJednostkaMorska* shooter = leftActs ? battle_->sideAShip : battle_->sideBShip;
    const cJednostkaMorska* target = leftActs ? battle_->sideBShip : battle_->sideAShip;
    const cSeaBattle::Side& moving = leftActs ? battle_->sideA : battle_->sideB;
    // With no ship chosen, the first ship of the side lends its owner's name; a side without ships
    // gives an empty name.
    const std::wstring side = OwnerName(shooter ? shooter : moving.empty() ? nullptr : moving.front());
    if (!(leftActs ? battle_->sideAHuman : battle_->sideBHuman)) return Format(KeyText("seabattle_status_enemy_move"), side);
    if (!spentShipName_.empty())
        return Format(KeyText("seabattle_status_ship_spent"), spentShipName_);
    switch (selection_) {
        case kOwnShipSelected:
            return Format(KeyText("seabattle_status_ship_selected"), ShipName(shooter));
        case kTargetChosen:
            return Format(KeyText("seabattle_status_target_chosen"), ShipName(shooter), ShipName(target));
        default:
            return Format(KeyText("seabattle_status_your_move"), side);
    }
}

void cSeaBattleMenu::ShowStatus() {
    auto* status = dynamic_cast<CDXUTStatic*>(FindControlById(kStatus));
    if (!status) return;
    const std::wstring text = StatusText();
    // Called in every frame, so the control is touched only when the text has changed.
    if (text != status->GetText()) status->SetText(text.c_str());
}

// ---- Commands ------------------------------------------------------------------------------------------------

void cSeaBattleMenu::OnGuiEvent(unsigned, int controlId, CDXUTControl*) {
    GameLockGuard lock(__FILE__, __LINE__);
    switch (controlId) {
        case kRetreat: {
            // The ship to retreat is the one on the cell clicked last. The cell is forgotten
            // afterwards, so a second press finds no ship.
            cJednostkaMorska* ship = ShipOf(currentCell_);
            if (ship && !BattleOver()) battle_->TryRetreat(*ship);
            currentCell_ = previousCell_ = nullptr;
            EnableControlById(kRetreat, false);
            ClearCellHighlights(kSelectedMark | kReachableMark | kTargetMark);
            selection_ = kNothingSelected;
            ShowTurnsAndLog();
            break;
        }
        case kClose: {
            gCurrentMenu = nullptr;
            if (battle_) {
                // The battle lets go of the screen before the game's state changes, so it no
                // longer calls on a screen that is being replaced.
                battle_->view = nullptr;
                cGame& game = battle_->GetGame();
                game.SetState(kGameSeaBattles);
                game.Host().InstallGameInput();
            }
            // The map comes back as it was left: its zoom does not ease toward the grid's.
            gMapGlobals.currentZoom = savedMapZoom_;
            gMapGlobals.requestedZoom = savedTargetZoom_;
            SelectUnitAppearanceForZoom(savedMapZoom_);
            ReplaceCurrentMenu(this);
            // The battle is the waiting thread's again.
            return;
        }
        case kNextTurn:
        case kAutoEnd:
            // The buttons go off before the request, so no second command can cut into the
            // countdown. After a next turn RunCountdown turns them on again if the battle goes on;
            // an auto end runs on to the last turn.
            for (int id : {kExecuteShot, kNextTurn, kAutoEnd, kRetreat}) EnableControlById(id, false);
            currentCell_ = previousCell_ = nullptr;
            ClearCellHighlights(kSelectedMark | kReachableMark | kTargetMark);
            selection_ = kNothingSelected;
            if (!BattleOver()) {
                if (controlId == kNextTurn) battle_->RequestNextTurn();
                else battle_->RequestAutoEnd();
            }
            break;
        case kExecuteShot:
            ExecuteShot();
            break;
        default:
            break;
    }
    ShowStatus();
}

bool cSeaBattleMenu::ButtonUsable(int id) {
    CDXUTControl* button = FindControlById(id);
    return button && button->IsEnabled() && button->IsVisible();
}

void cSeaBattleMenu::OnKeyboard(unsigned key, bool keyDown, bool) {
    if (!keyDown) return;
    for (const sKeyButton& entry : kKeyButtons) {
        if (entry.key != key) continue;
        // A key is its button: a disabled or hidden button does nothing (C closed an unfinished battle, M
        // fired after the end).
        if (ButtonUsable(entry.button)) OnGuiEvent(EVENT_BUTTON_CLICKED, entry.button, FindControlById(entry.button));
        return;
    }
}

// ---- The pointer ---------------------------------------------------------------------------------------------

float cSeaBattleMenu::MinimumZoom() {
    // The larger ratio wins, so the grid covers the screen both ways. For 1920 x 1080 that is 1920
    // / 2545 = 0.754 against 1080 / 2989 = 0.361, so 0.754.
    return std::max(ScreenWidth() / kGridFilledWidth, ScreenHeight() / kGridFilledHeight);
}

// Works out where the view's centre may go so that the screen shows nothing beyond the filled part
// of the grid. At zoom 1 a screen 1920 wide leaves the centre 2545 - 1920 = 625 units of play. It
// must run again after every change of zoom.
void cSeaBattleMenu::KeepViewOnGrid() {
    const float zoom = CurrentZoom();
    const float halfWidth = ScreenWidth() / (2.0f * zoom), halfHeight = ScreenHeight() / (2.0f * zoom);
    viewMinX_ = static_cast<int>(std::ceil(kFilledLeft + halfWidth));
    viewMaxX_ = static_cast<int>(std::floor(FilledRight(kGridSize) - halfWidth));
    viewMinY_ = static_cast<int>(std::ceil(kFilledTop + halfHeight));
    viewMaxY_ = static_cast<int>(std::floor(FilledBottom(kGridSize) - halfHeight));
    // A screen wider or taller than the grid at this zoom keeps it in the middle.
    if (viewMaxX_ < viewMinX_) viewMinX_ = viewMaxX_ = (viewMinX_ + viewMaxX_) / 2;
    // At the smallest zoom the range shrinks to a point, and rounding can put the lower limit
    // above the upper: 1302.5 gives 1303 and 1302, and both become 1302. The clamps below need
    // limits in the right order.
    if (viewMaxY_ < viewMinY_) viewMinY_ = viewMaxY_ = (viewMinY_ + viewMaxY_) / 2;
    viewX_ = std::clamp(viewX_, viewMinX_, viewMaxX_);
    viewY_ = std::clamp(viewY_, viewMinY_, viewMaxY_);
    viewTargetX_ = std::clamp(viewTargetX_, viewMinX_, viewMaxX_);
    viewTargetY_ = std::clamp(viewTargetY_, viewMinY_, viewMaxY_);
}

// Undoes the placing of DrawGrid: the distance from the screen's centre is divided by the zoom and
// added to the view's centre. On failure column and row are both -1, which OnMouse relies on.
bool cSeaBattleMenu::PickCell(int x, int y, int& column, int& row) const {
    column = row = -1;
    if (x < 0 || y < 0 || x > gResolutionX || y > gResolutionY) return false;
    const float zoom = CurrentZoom();
    const int fx = static_cast<int>(static_cast<float>(x - gResolutionX / 2) / zoom + static_cast<float>(viewX_) - 30.0f);
    int c = fx / kCellWidth;
    const float fy = static_cast<float>(y - gResolutionY / 2) / zoom + static_cast<float>(viewY_) - 36.0f;
    // Even columns are drawn 49 lower, so the same shift is taken off before the row is worked
    // out.
    const int a = static_cast<int>(fy) - (IsEvenColumn(c) ? 49 : 0);
    int r = a / kCellHeight;
    // The slanted left edges of the hex: a point left of them belongs to the column before.
    const int b = fx % kCellWidth;
    if (b < 24) {
        const int m = a % kCellHeight;
        // Steeper than the edge's 49 / 24; a point on the hex's left corner (b = 0) is always steeper.
        auto steeper = [b](int rise) {
            if (rise <= 0 || b < 0) return false;
            return b == 0 || static_cast<double>(rise) / static_cast<double>(b) > 49.0 / 24.0;
        };
        // Above the upper edge lies the column before. With b = 10 and m = 20 the rise is 29, and
        // 2.9 is steeper than 2.04, so the point belongs there; with b = 20 it is 1.45 and the
        // point stays. Seen from an odd column, that neighbour is also one row up.
        if (m < 49 && steeper(49 - m)) {
            if (!IsEvenColumn(c)) --r;
            --c;
        } else if (m > 49 && steeper(m - 49)) {
            if (IsEvenColumn(c)) ++r;
            --c;
        }
    }
    if (c < 0 || r < 0 || c >= kGridSize || r >= kGridSize) return false;
    column = c;
    row = r;
    return true;
}

// The wheel sets only the requested zoom, and UpdateCamera eases toward it. A pointer over a
// control leaves the grid alone, and in a game by e-mail the mouse does nothing here.
void cSeaBattleMenu::OnMouse(bool left, bool right, bool, bool, bool, int wheelDelta, int x, int y) {
    if (Pbem()) return;
    GameLockGuard lock(__FILE__, __LINE__);
    const bool overControl = GetMouseOverControl() != nullptr;
    if (wheelDelta != 0 && !overControl) {
        // A usual wheel notch of 120 changes the zoom by 120 / 24 / 100 = 0.05.
        const float target = gMapGlobals.requestedZoom + static_cast<float>(wheelDelta) / 24.0f / 100.0f;
        gMapGlobals.requestedZoom = std::clamp(target, MinimumZoom(), 1.0f);
    }
    int column = -1, row = -1;
    if (!overControl) PickCell(x, y, column, row);
    // While a countdown plays the shots, clicks must not change the chosen ships under it.
    const bool commandsIdle = battle_ && !battle_->autoEndRequested && !battle_->nextTurnRequested && !BattleOver() &&
                              battle_->turnsLeft > 0;
    if (right && !overControl) {
        if (commandsIdle) {
            EnableControlById(kRetreat, false);
            ClearCellHighlights(kSelectedMark | kReachableMark | kTargetMark);
        }
        currentCell_ = previousCell_ = nullptr;
        selection_ = kNothingSelected;
        spentShipName_.clear();
    }
    if (left && !overControl && commandsIdle && column >= 0) ClickCell(column, row);
    ShowStatus();
}

// The usual course is own ship, target, the same target again to fire, or own ship and then a
// marked empty cell to move. What a click means depends on selection_ and on the cell clicked just
// before. OnMouse calls this only with a battle that is not over.
void cSeaBattleMenu::ClickCell(int column, int row) {
    sHex* clicked = Cell(column, row);
    if (!clicked) return;
    spentShipName_.clear();
    // The cell before is kept because a move needs the ship's old cell, and firing needs two
    // clicks in a row on one target.
    previousCell_ = currentCell_;
    currentCell_ = clicked;
    cJednostkaMorska* ship = ShipOf(clicked);
    const bool leftActs = battle_->sideAToMove;
    const bool clickedLeft = LeftHalf(column);
    if (ship && clickedLeft == leftActs) {
        // A ship of the side to move.
        EnableControlById(kRetreat, HumanShip(*ship) && !HasMoved(*ship) && MayAct(*ship));
        if (!HumanShip(*ship) || HasMoved(*ship) || !MayAct(*ship)) {
            // The refused click is taken back, so a ship selected earlier can still move with the
            // next click.
            currentCell_ = previousCell_;
            // The player is told why nothing happens: this ship's turn is spent.
            if (HumanShip(*ship)) spentShipName_ = ShipName(ship);
            return;
        }
        ClearCellHighlights(kSelectedMark);
        // The two calls go by the half of the grid, not by who is shooting: the left ship goes
        // through the attacker's, the right one through the defender's. The choice of a target
        // below follows the same rule.
        if (clickedLeft) battle_->SelectAttackerShip(ship->id);
        else battle_->SelectDefenderShip(ship->id);
        clicked->highlightBits |= kSelectedMark;
        selection_ = kOwnShipSelected;
        MarkReachableCells(*ship);
        return;
    }
    if (ship) {
        // A ship of the other side: the target.
        EnableControlById(kRetreat, false);
        if (!MayBeTargeted(*ship)) return;
        const cJednostkaMorska* shooter = leftActs ? battle_->sideAShip : battle_->sideBShip;
        if (!shooter || Unarmed(shooter)) return;
        auto selectTarget = [&] {
            if (clickedLeft) battle_->SelectAttackerShip(ship->id);
            else battle_->SelectDefenderShip(ship->id);
            // The shooter keeps its own mark. The reachable cells lose theirs, because with a
            // target chosen a click on an empty cell no longer moves the ship.
            ClearCellHighlights(kTargetMark | kReachableMark);
            clicked->highlightBits |= kTargetMark;
            selection_ = kTargetChosen;
        };
        if (selection_ == kOwnShipSelected) {
            // The first target, or another one in place of it. A click elsewhere in between also
            // leads back here, so the shot needs a fresh second click.
            selectTarget();
        } else if (selection_ == kTargetChosen && previousCell_ == clicked) {
            // The chosen target clicked again: fire.
            ClearCellHighlights(kSelectedMark | kReachableMark | kTargetMark);
            ExecuteShot();
            selection_ = kNothingSelected;
        } else if (selection_ == kTargetChosen) {
            selectTarget();
        }
        return;
    }
    // An empty cell: the selected ship moves there, within its own half.
    if (selection_ != kOwnShipSelected || !previousCell_) return;
    cJednostkaMorska* moving = ShipOf(previousCell_);
    // The cell before may hold an enemy ship that could not be targeted, while an own ship is
    // still selected. This check then refuses the move, as the enemy's cell lies in the other
    // half.
    const bool sameHalf = (previousCell_->column < kMiddleColumn && column < kMiddleColumn) ||
                          (previousCell_->column > kMiddleColumn && column > kMiddleColumn);
    if (!moving || HasMoved(*moving) || !sameHalf || !(clicked->highlightBits & kReachableMark)) return;
    ClearCellHighlights(kSelectedMark);
    // The ship's own position and the two cells' contents must agree, since the marks read the one
    // and drawing and clicks the other.
    moving->column = column;
    moving->row = row;
    clicked->unit = moving;
    previousCell_->unit = nullptr;
    // The move is the ship's action in this battle turn.
    moving->seaBattleFlags[0] = 0;
    moving->seaBattleFlags[1] = 0;
    selection_ = kNothingSelected;
    // The ship counts as moved by now, so this call only clears the old marks.
    MarkReachableCells(*moving);
    EnableControlById(kRetreat, false);
    // A ship that has moved does not fire this turn: another ready ship of its side takes the shot.
    cSeaBattle::Side& side = LeftHalf(column) ? battle_->sideA : battle_->sideB;
    for (cJednostkaMorska* other : side)
        if (other != moving && MayAct(*other)) {
            if (LeftHalf(column)) battle_->SelectAttackerShip(other->id);
            else battle_->SelectDefenderShip(other->id);
            break;
        }
}

// ---- Frames --------------------------------------------------------------------------------------------------

void cSeaBattleMenu::RunCountdown(float elapsed, bool untilTurnChanges) {
    // With 0.010 s left and a frame of 0.016 s the timer falls to -0.006 and the shot is fired. A
    // pause of 0 therefore fires in each frame that takes any time.
    battle_->timer -= elapsed;
    if (battle_->timer >= 0.0f) {
        SetTimeoutText(battle_->timer);
        return;
    }
    const int turnsBefore = battle_->turnsLeft;
    ExecuteShot();
    if (!battle_) return;
    // The next shot waits the step time the player chose.
    const float pause = static_cast<float>(std::max(0, gSeaBattleTimeout));
    if (untilTurnChanges) {
        if (battle_->turnsLeft != turnsBefore || BattleOver()) {
            battle_->nextTurnRequested = false;
            const bool more = battle_->turnsLeft > 0 && !BattleOver();
            // Retreat is left out: it comes back only when a ship that may use it is clicked.
            for (int id : {kNextTurn, kExecuteShot, kAutoEnd}) EnableControlById(id, more);
            SetTimeoutText(-1.0f);
            battle_->timer = -1.0f;
        } else {
            battle_->timer = pause;
        }
        return;
    }
    if (battle_->turnsLeft > 0 && !BattleOver()) {
        battle_->timer = pause;
    } else {
        battle_->autoEndRequested = false;
        SetTimeoutText(-1.0f);
        battle_->timer = -1.0f;
    }
}

void cSeaBattleMenu::OnFrameMove(double time, float elapsed) {
    GameLockGuard lock(__FILE__, __LINE__);
    // Finishes what DetachBattle left to this thread. Once Close is usable, the condition no
    // longer holds.
    if (!battle_ && !ButtonUsable(kClose)) DisableBattleCommands();
    if (battle_ && battle_->autoEndRequested) RunCountdown(elapsed, false);
    // battle_ is tested anew, because a shot of the countdown above may have detached it.
    if (battle_ && battle_->nextTurnRequested) RunCountdown(elapsed, true);
    // On the first frame the clock starts at the present time, so the first scroll step is zero
    // and not a jump.
    if (lastScrollTimeX_ < 0.0) lastScrollTimeX_ = lastScrollTimeY_ = time;
    const int x = gHint.mouseX, y = gHint.mouseY;
    if (!GetMouseOverControl() && x >= 0 && x < gResolutionX && y >= 0 && y < gResolutionY) {
        // The edges: left, top, right and bottom.
        const sLayoutRect edges = GuiLayout::Get(kScrollEdges);
        // In this layout entry the width and height fields hold the positions of the right and
        // bottom edges, not a size.
        const int leftEdge = edges.x, topEdge = edges.y, rightEdge = edges.width, bottomEdge = edges.height;
        const double zoom = CurrentZoom();
        double dx = 0.0, dy = 0.0;
        // The step follows the time since the last frame: 0.016 s at zoom 0.8 gives 16 / 0.8 = 20
        // units. Bits 4 and 1 of gScrollKeys are right and left, 8 and 2 down and up.
        if (x >= rightEdge || (gScrollKeys & 4)) dx = (time - lastScrollTimeX_) * 1000.0 / zoom;
        else if (x <= leftEdge || (gScrollKeys & 1)) dx = -(time - lastScrollTimeX_) * 1000.0 / zoom;
        if (y >= bottomEdge || (gScrollKeys & 8)) dy = (time - lastScrollTimeY_) * 1000.0;
        else if (y <= topEdge || (gScrollKeys & 2)) dy = -(time - lastScrollTimeY_) * 1000.0;
        if (dx != 0.0 || dy != 0.0) {
            viewY_ = std::clamp(viewY_ + static_cast<int>(dy), viewMinY_, viewMaxY_);
            viewX_ = std::clamp(viewX_ + static_cast<int>(dx), viewMinX_, viewMaxX_);
            // The target moves along with the view; otherwise UpdateCamera would draw the view
            // back to the old place.
            ScrollBy(static_cast<int>(dx), static_cast<int>(dy), 2.0f);
        }
    }
    UpdateCamera(elapsed);
    lastScrollTimeX_ = lastScrollTimeY_ = time;
    ShowStatus();
}

// Sets the speed from the gap between view and target: 100 units at factor 2 give 200 units a
// second. The speed stays the same until the next call or the arrival.
void cSeaBattleMenu::ScrollBy(int dx, int dy, float factor) {
    viewTargetX_ = std::clamp(viewTargetX_ + dx, viewMinX_, viewMaxX_);
    viewTargetY_ = std::clamp(viewTargetY_ + dy, viewMinY_, viewMaxY_);
    velocityX_ = static_cast<float>(viewTargetX_ - viewX_) * factor;
    velocityY_ = static_cast<float>(viewTargetY_ - viewY_) * factor;
    if (velocityX_ > 0.0f && velocityX_ < 0.1f) velocityX_ = 0.1f;
    else if (velocityX_ < 0.0f && velocityX_ > -0.1f) velocityX_ = -0.1f;
    if (velocityY_ > 0.0f && velocityY_ < 0.1f) velocityY_ = 0.05f;
    else if (velocityY_ < 0.0f && velocityY_ > -0.1f) velocityY_ = -0.1f;
}

void cSeaBattleMenu::UpdateCamera(float elapsed) {
    // The zoom changes by 0.5 a second, so going from 1.0 to 0.4 takes 1.2 s. Within one step of
    // the goal it is set exactly, so it does not swing around it.
    const float step = elapsed * 0.5f;
    const float d = gMapGlobals.currentZoom - gMapGlobals.requestedZoom;
    if (d > step) gMapGlobals.currentZoom -= step;
    else if (d < -step) gMapGlobals.currentZoom += step;
    else if (d != 0.0f) gMapGlobals.currentZoom = gMapGlobals.requestedZoom;
    const float zoom = CurrentZoom();
    // The box follows the zoom, and every way of moving keeps to it.
    KeepViewOnGrid();
    if (gHint.rightDragging) {
        velocityX_ = velocityY_ = 0.0f;
        // While the drag lasts, the target stays as its anchor and the view is worked out from the
        // whole distance: 80 pixels at zoom 0.8 move it by 100 units.
        viewX_ = viewTargetX_ - static_cast<int>(static_cast<float>(gHint.rightDragX) / zoom);
        viewY_ = viewTargetY_ - static_cast<int>(static_cast<float>(gHint.rightDragY) / zoom);
    } else if (gHint.rightReleased) {
        velocityX_ = velocityY_ = 0.0f;
        // On release the dragged place becomes the new target, so the view does not slide back.
        // The flag is cleared so that the drag is applied once.
        viewTargetX_ = viewX_ = viewTargetX_ - static_cast<int>(static_cast<float>(gHint.rightDragX) / zoom);
        viewTargetY_ = viewY_ = viewTargetY_ - static_cast<int>(static_cast<float>(gHint.rightDragY) / zoom);
        gHint.rightReleased = false;
        KeepViewOnGrid();
    } else {
        auto approach = [elapsed](int& view, int target, float& velocity) {
            if (view == target) return;
            const float stepBy = elapsed * velocity;
            const float remaining = static_cast<float>(target - view);
            // Arrives when the step leads toward the target and past it: 3 units left and 200 *
            // 0.016 = 3.2 to go sets the view on the target and stops it.
            if ((remaining >= 0.0f) == (stepBy >= 0.0f) && std::fabs(remaining) < std::fabs(stepBy)) {
                view = target;
                velocity = 0.0f;
            } else {
                view += static_cast<int>(stepBy);
            }
        };
        approach(viewX_, viewTargetX_, velocityX_);
        approach(viewY_, viewTargetY_, velocityY_);
    }
    viewX_ = std::clamp(viewX_, viewMinX_, viewMaxX_);
    viewY_ = std::clamp(viewY_, viewMinY_, viewMaxY_);
}

void cSeaBattleMenu::DrawGrid() {
    if (!gSprite) return;
    // The sprite's transform is shared with other drawing, so it is put back at the end, even when
    // the batch could not begin.
    const sTransform2D remembered = gSprite->GetTransform();
    const float zoom = CurrentZoom();
    gSprite->SetTransform(sTransform2D::Scaling(zoom, zoom));
    // The ships' names come as queued labels, drawn over the batch.
    ClearQueuedSpriteTexts();
    if (gSprite->Begin(cSprite::kAlphaBlend | cSprite::kSortDepthBackToFront) == S_OK) {
        // The origin is divided by the zoom because the transform multiplies it again; the view's
        // centre thus lands in the middle of the screen.
        const int x0 = static_cast<int>(ScreenWidth() / (2.0f * zoom) - static_cast<float>(viewX_));
        const int y0 = static_cast<int>(ScreenHeight() / (2.0f * zoom) - static_cast<float>(viewY_));
        const int side = battle_ && battle_->sideAToMove ? 1 : 0;
        for (sHex& cell : grid_) {
            const float x = static_cast<float>(x0 + kCellWidth * cell.column);
            const float y = static_cast<float>(y0 + kCellHeight * cell.row + (IsEvenColumn(cell.column) ? 49 : 0));
            // The water and the mark through the hex; the ship with its battle markers (who may fire, who may
            // be fired at) here, as the map's drawing of ships knows nothing of battles.
            cJednostkaMorska* ship = ShipOf(&cell);
            cUnit* unit = cell.unit;
            // The unit is taken off the cell just for this call, so DrawAt leaves the ship out. It
            // must be put back at once, or the ship would vanish from the grid.
            cell.unit = nullptr;
            cell.DrawAt(x, y, side);
            cell.unit = unit;
            if (ship) ship->DrawShipCounter(x, y, LayerDepth(LAYER_MARKER) - 0.1f, true, side);
        }
        gSprite->End();
    }
    DrawQueuedSpriteTexts();
    gSprite->SetTransform(remembered);
}

// The grid is drawn first, so the controls lie over it.
void cSeaBattleMenu::OnRender(float elapsed) {
    if (!GetVisible()) return;
    DrawGrid();
    Draw(elapsed);
}
