// The program's own host.
#include "ui/program_host.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <memory>
#include <utility>

#include "game/game.h"
#include "framework/hint.h"
#include "framework/render_frame.h"
#include "kit/console.h"
#include "kit/game_lock.h"
#include "map/hex_map.h"
#include "platform/app.h"
#include "platform/thread_check.h"
#include "platform/win_defs.h"
#include "ui/combat_result_dialog.h"
#include "ui/confirm_dialogs.h"
#include "ui/convoys_dialog.h"
#include "ui/developer_dialog.h"
#include "ui/dialog_hotkeys.h"
#include "ui/dialog_ustawien.h"
#include "ui/event_dialog.h"
#include "ui/fleets_dialog.h"
#include "ui/pause_menu.h"
#include "ui/research_dialog.h"
#include "ui/units_dialog.h"
#include "ui/purchases_dialog.h"
#include "ui/dialog.h"
#include "ui/dialog_stack.h"
#include "ui/diplomacy_panel.h"
#include "ui/loading_menu.h"
#include "ui/game_panels.h"
#include "ui/main_thread_jobs.h"
#include "ui/map_pick_dialog.h"
#include "ui/unit_panel.h"
#include "ui/menu.h"
#include "ui/message_box.h"
#include "ui/new_turn_notice.h"
#include "ui/panel.h"
#include "ui/reports_dialog.h"
#include "ui/scenario_menu.h"
#include "ui/screen_hooks.h"
#include "ui/sea_battle_menu.h"
#include "game/sea_battle.h"

#include "kit/poison.h"

namespace {
sProgramHostWiring sWiring;

cDialog* TopDialog() {
    GameLockGuard lock(nullptr, 0);
    return gTopDialog;
}
}  // namespace

void SetProgramHostWiring(sProgramHostWiring wiring) { sWiring = std::move(wiring); }

void OpenAndWaitOnMainThread(std::function<bool()> open, std::function<bool()> stillOpen, std::chrono::milliseconds poll,
                             const wchar_t* what) {
    // 0 until the job has run; then 1 when it opened something, 2 when it did not.
    auto state = std::make_shared<std::atomic<int>>(0);
    RunOnMainThread([open = std::move(open), state] { state->store(open() ? 1 : 2); });
    Log(L"WD: waiting for %s", what);
    // Polled without the lock; each pass is a cancellation point.
    while (state->load() == 0) {
        SleepFor(poll);
        ThrowIfStopRequested();
    }
    while (state->load() == 1 && stillOpen()) {
        SleepFor(poll);
        ThrowIfStopRequested();
    }
    Log(L"WD: %s closed", what);
}

void OpenOnMainThread(std::function<cDialog*()> build, bool wait) {
    if (IsMainThread()) {
        GameLockGuard lock(__FILE__, __LINE__);
        if (cDialog* dialog = build()) OpenDialog(dialog, 0);
        return;
    }
    if (!wait) {
        RunOnMainThread([build = std::move(build)] {
            if (cDialog* dialog = build()) OpenDialog(dialog, 0);
        });
        return;
    }
    if (GameLockHeldByThisThread() > 0) {
        Log(L"ERROR: a wait for a dialog with the game lock held, refused");
        RunOnMainThread([build = std::move(build)] {
            if (cDialog* dialog = build()) OpenDialog(dialog, 0);
        });
        return;
    }
    auto serial = std::make_shared<std::atomic<uint64_t>>(0);
    OpenAndWaitOnMainThread(
        [build = std::move(build), serial] {
            cDialog* dialog = build();
            if (!dialog) return false;
            OpenDialog(dialog, 0);
            serial->store(dialog->Serial());
            return true;
        },
        [serial] { return IsDialogSerialOpen(serial->load()); }, std::chrono::milliseconds(100), L"a dialog");
}

cProgramHost::~cProgramHost() {
    // Nothing the game opened outlives it; the worker has been stopped by now.
    if (IsMainThread()) {
        CloseTopDialogs(-1);
        DestroyGamePanels();
    }
}

// ---- The loading screen and the screens after it --------------------------------------------------------

void cProgramHost::SetLoadingProgress(int percent) {
    // The loading screen draws its bar and presents the frame itself.
    if (dynamic_cast<cLoadingMenu*>(gCurrentMenu) && IsMainThread()) {
        ReportLoadingProgress(percent);
        return;
    }
    Log(L"Loading %i%%", percent);
    if (IsMainThread()) RenderFrame();
}

void cProgramHost::ShowNextScreen() { ShowScreenAfterLoading(); }

void cProgramHost::EnterGameScreen() {
    if (gCurrentMenu) ReplaceCurrentMenu(gCurrentMenu);
    // No pointer event yet since start-up (a game started from the command line): the pointer is nowhere
    // known, and a corner it is not at must not scroll the map there.
    if (gHint.mouseX == 0 && gHint.mouseY == 0 && !gHint.leftHeld) gHint.mouseX = gHint.mouseY = -1;
    InstallGameInput();
}

void cProgramHost::InstallMenuInput() {
    if (sWiring.installMenuInput) sWiring.installMenuInput();
}

void cProgramHost::InstallGameInput() {
    if (sWiring.installGameInput) sWiring.installGameInput();
}

// ---- The map-screen panels ------------------------------------------------------------------------------

void cProgramHost::CreateGamePanels() { ::CreateGamePanels(); }
void cProgramHost::RenderPanels(float elapsed) { RenderGamePanels(elapsed); }
void cProgramHost::SetInterfaceForComputerTurn() { SetInterfaceForAiTurn(); }
void cProgramHost::SetInterfaceForHumanTurn() { ::SetInterfaceForHumanTurn(); }
void cProgramHost::UpdateAttackOdds() { ::UpdateAttackOdds(); }
void cProgramHost::RefreshInfoPanel() { ::RefreshInfoPanel(); }
void cProgramHost::RefreshHexPanel() { ::RefreshHexPanel(); }
void cProgramHost::RefreshUnitPanel() { ::RefreshUnitPanel(); }
void cProgramHost::PostInfoMessage(std::wstring_view text) { ShowStatusLine(text); }
void cProgramHost::RefreshMinimapDate() { ::RefreshMinimapDate(); }
// On the worker after the computer's turns: the same unlocking and restoring, under the game lock.
void cProgramHost::RestorePanelsForHumanTurn() { ::SetInterfaceForHumanTurn(); }
void cProgramHost::RefreshDiplomacyPanel() { ::RefreshDiplomacyPanel(); }
void cProgramHost::TogglePanel(int controlId) { ::TogglePanel(controlId); }
void cProgramHost::PressInfoPanelButton(int controlId) { ::PressInfoPanelButton(controlId); }

// ---- Dialogs --------------------------------------------------------------------------------------------

void cProgramHost::ShowMessageBox(std::wstring_view caption, std::wstring_view text, eMessageIcon) {
    OpenOnMainThread([caption = std::wstring(caption), text = std::wstring(text)] { return new cDialogTekstowy(text, caption); },
                     true);
}

void cProgramHost::OpenTextDialog(std::wstring_view caption, std::wstring_view text) {
    OpenOnMainThread([caption = std::wstring(caption), text = std::wstring(text)] { return new cDialogTekstowy(text, caption); },
                     false);
}

namespace {

// The e-mail turn has gone to the next player: OK (Enter, Escape) ends the game here and opens the main menu.
class cHandOverBox : public cDialogTekstowy {
public:
    using cDialogTekstowy::cDialogTekstowy;
    void OnGuiEvent(unsigned event, int controlId, CDXUTControl* control) override {
        if (controlId != OkId()) return;
        cDialogTekstowy::OnGuiEvent(event, controlId, control);
        // The game and its textures go before the menu loads its own.
        DeleteGameAndTexturesFromScreen();
        ReturnToMainMenu();
    }
};

}  // namespace

namespace {

// A box the player must see: its button drops it from the host's held boxes; closed any other way, it stays
// held and opens again.
class cHeldBox : public cDialogTekstowy {
public:
    cHeldBox(const std::wstring& text, const std::wstring& caption,
             std::shared_ptr<std::vector<cProgramHost::sHeldBox>> held)
        : cDialogTekstowy(text, caption), held_(std::move(held)) {}
    void OnGuiEvent(unsigned event, int controlId, CDXUTControl* control) override {
        if (controlId == OkId())
            std::erase_if(*held_, [serial = Serial()](const cProgramHost::sHeldBox& box) { return box.serial == serial; });
        cDialogTekstowy::OnGuiEvent(event, controlId, control);
    }

private:
    std::shared_ptr<std::vector<cProgramHost::sHeldBox>> held_;
};

// Runs at once on the main thread, else as a frame's job there after the ones asked for before.
void OnMainThread(std::function<void()> job) {
    if (IsMainThread()) {
        GameLockGuard lock(__FILE__, __LINE__);
        job();
        return;
    }
    RunOnMainThread(std::move(job));
}

}  // namespace

void cProgramHost::OpenBoxUntilAcknowledged(std::wstring_view caption, std::wstring_view text) {
    OnMainThread([held = held_, caption = std::wstring(caption), text = std::wstring(text)] {
        auto* box = new cHeldBox(text, caption, held);
        held->push_back({caption, text, box->Serial()});
        OpenDialog(box, 0);
    });
}

void cProgramHost::ReopenHeldBoxes() {
    OnMainThread([held = held_] {
        for (sHeldBox& entry : *held) {
            if (entry.serial != 0 && IsDialogSerialOpen(entry.serial)) continue;
            Log(L"A box closed before its player acknowledged it opens again: %s", entry.caption);
            auto* box = new cHeldBox(entry.text, entry.caption, held);
            entry.serial = box->Serial();
            OpenDialog(box, 0);
        }
    });
}

void cProgramHost::OpenHandOverBox(std::wstring_view caption, std::wstring_view text) {
    OpenOnMainThread([caption = std::wstring(caption), text = std::wstring(text)] { return new cHandOverBox(text, caption); },
                     false);
}

int cProgramHost::ChooseEventOption(const sEventChoiceRequest& request) {
    if (IsMainThread()) {
        Log(L"ERROR: an event's choice asked for on the main thread; the computer chooses");
        return request.computerChoice;
    }
    if (GameLockHeldByThisThread() > 0) {
        Log(L"ERROR: a wait for the event dialog with the game lock held, refused; the computer chooses");
        return request.computerChoice;
    }
    // 0 until the player has answered.
    auto answer = std::make_shared<std::atomic<int>>(0);
    OpenOnMainThread([request, answer] {
        return new cDialogEventu(request, [answer](int chosen) {
            answer->store(chosen == 0 ? -1 : chosen);
            if (chosen == kEventChoiceSavedAndExit) CloseAppWindow();
        });
    },
                     true);
    const int chosen = answer->load();
    return chosen == 0 ? -1 : chosen;
}

void cProgramHost::OpenEventDialog(const sEventChoiceRequest& request, std::function<void(int)> chosen) {
    OpenOnMainThread([request, chosen = std::move(chosen)] {
        return new cDialogEventu(request, [chosen](int answer) {
            chosen(answer);
            if (answer == kEventChoiceSavedAndExit) CloseAppWindow();
        });
    },
                     false);
}

void cProgramHost::OpenNewTurnNotice(int countryId) {
    OpenOnMainThread([countryId] { return new cDialogNowejTury(countryId); }, false);
    // Over the notice: what a player was to read and the turns since closed unread.
    ReopenHeldBoxes();
}

void cProgramHost::ShowCombatResult(const sCombatResult& result, int delayMs) {
    // A delay of 0 shows nothing at all.
    if (delayMs == 0) return;
    OpenOnMainThread([result, delayMs] { return new cDialogWynikuWalki(result, static_cast<float>(delayMs)); }, true);
}

void cProgramHost::ResumeHiddenTopDialog() {
    cDialog* top = TopDialog();
    if (top && !top->GetVisible()) top->OnResume();
}

bool cProgramHost::CallOffMapPick() {
    if (!IsMainThread()) return false;
    cMapPickDialog* pick = RunningMapPick();
    if (!pick) return false;
    pick->CallOffPick();
    return true;
}

bool cProgramHost::AnyDialogOpen() {
    GameLockGuard lock(nullptr, 0);
    return !gOpenDialogs.empty();
}

void cProgramHost::CloseOpenDialogs() {
    // Closing is the main thread's; the worker's turns close their own (the computer's interface).
    if (!IsMainThread()) return;
    GameLockGuard lock(nullptr, 0);
    if (gTopDialog) CloseTopDialogs(-1);
}

namespace {

// The dialogs the information bar's buttons, their keys, F1 and F12 open, and close again.
struct sToggledDialog {
    int command;   // the button's id, or the key's (F1 112, F12 123)
    int layoutId;  // the dialog's
    bool closes;   // pressed again, the command closes it (the developer tool closes by its own buttons)
    cDialog* (*make)();
};

const sToggledDialog kToggledDialogs[] = {
    {343, cDialogPotwKoncaTury::kLayoutId, true, [] () -> cDialog* { return new cDialogPotwKoncaTury(); }},
    {112, cDialogUstawien::kDialog, true, [] () -> cDialog* { return new cDialogUstawien(); }},
    {344, cDialogSkrotowKlawiszowych::kDialog, true, [] () -> cDialog* { return new cDialogSkrotowKlawiszowych(); }},
    {340, cDialogStatystyk::kLayoutId, true, [] () -> cDialog* { return new cDialogStatystyk(); }},
    {341, cDialogKonwojow::kLayoutId, true, [] () -> cDialog* { return new cDialogKonwojow(); }},
    {339, cDialogResearchu::kLayoutId, true, [] () -> cDialog* { return new cDialogResearchu(); }},
    // The units manager, for the current country.
    {337, cDialogJednostek::kLayoutId, true, [] () -> cDialog* {
         cGame* game = CurrentGame();
         return game ? new cDialogJednostek(game->CurrentCountryId()) : nullptr;
     }},
    {336, cDialogZakupow::kLayoutId, true, [] () -> cDialog* { return new cDialogZakupow(); }},
    {123, cDialogCheatow::kLayoutId, false, [] () -> cDialog* { return new cDialogCheatow(); }},
};

}  // namespace

void cProgramHost::ToggleDialog(int controlId) {
    if (!IsMainThread()) return;
    // The other commands' dialogs come with their own screens.
    const auto* entry = std::find_if(std::begin(kToggledDialogs), std::end(kToggledDialogs),
                                     [controlId](const sToggledDialog& d) { return d.command == controlId; });
    if (entry == std::end(kToggledDialogs)) return;
    if (FindOpenDialog(entry->layoutId)) {
        if (!entry->closes) return;
        // Open beneath a pick it or a dialog over it waits for hidden on the map, it would close unseen with
        // its selection: the command calls the pick off as Escape does, and the dialog comes back.
        if (CallOffMapPick()) return;
        CloseDialogsDownTo(entry->layoutId);
        return;
    }
    GameLockGuard lock(__FILE__, __LINE__);
    if (cDialog* dialog = entry->make()) OpenDialog(dialog, 0);
}

void cProgramHost::OpenPauseMenu() {
    GameLockGuard lock(__FILE__, __LINE__);
    gCurrentMenu = new cPauseMenu();
}
void cProgramHost::OpenFleetsDialog(int seaNode) {
    if (!IsMainThread() || FindFleetsDialog()) return;
    GameLockGuard lock(__FILE__, __LINE__);
    OpenDialog(new cDialogFlot(seaNode), 0);
}

cUnit* cProgramHost::FleetsDialogShip() {
    cDialogFlot* dialog = dynamic_cast<cDialogFlot*>(TopDialog());
    return dialog ? dialog->MapShip() : nullptr;
}

bool cProgramHost::FleetsDialogHasFleet() {
    cDialogFlot* dialog = dynamic_cast<cDialogFlot*>(TopDialog());
    return dialog && !dialog->SelectedFleets().empty();
}

void cProgramHost::MoveFleetsDialogSelection(int seaNode) {
    if (cDialogFlot* dialog = dynamic_cast<cDialogFlot*>(TopDialog())) dialog->MoveSelectedFleets(seaNode);
}

void cProgramHost::FleetsDialogForgetFleet(const cFleet& fleet) {
    if (cDialogFlot* dialog = FindFleetsDialog()) dialog->ForgetFleet(fleet);
}

void cProgramHost::FleetsDialogForgetShip(const cUnit& ship) {
    if (cDialogFlot* dialog = FindFleetsDialog()) dialog->ForgetShip(ship);
}
void cProgramHost::ConvoysDialogDeparture(int seaNode) {
    if (cDialogKonwojow* dialog = FindConvoysDialog()) dialog->SetDeparture(seaNode);
}

bool cProgramHost::ConvoysDialogOpen() { return FindConvoysDialog() != nullptr; }

void cProgramHost::ConvoysDialogDestination(int seaNode) {
    if (cDialogKonwojow* dialog = FindConvoysDialog()) dialog->CreateConvoyFromRoute(seaNode);
}

void cProgramHost::ShowConvoysDialog() {
    if (cDialogKonwojow* dialog = FindConvoysDialog()) dialog->OnResume();
}

void cProgramHost::OpenConvoyResults(int countryId) {
    // Built on the main thread; the end of the impulse waits without the lock until the player closes it.
    OpenOnMainThread([countryId] { return new cDialogWynikuKonwojow(countryId); }, true);
}

namespace {
// What the two threads share of a sea-battle screen, read and written under the game lock: the worker may
// stop before the job has built it.
struct sScreenLink {
    cSeaBattleMenu* screen = nullptr;
    bool cancelled = false;
};

// A screen still showing the battle (its destructor would have let go) forgets it.
void LetGo(cSeaBattle& battle, sScreenLink& link) {
    GameLockGuard lock(__FILE__, __LINE__);
    link.cancelled = true;
    if (link.screen && battle.view == link.screen) link.screen->DetachBattle();
    battle.view = nullptr;
}
}  // namespace

void cProgramHost::FightSeaBattle(cSeaBattle& battle) {
    if (IsMainThread() || GameLockHeldByThisThread() > 0) {
        Log(L"ERROR: a sea battle's screen asked for where nobody may wait for it; fought automatically");
        cGameHost::FightSeaBattle(battle);
        return;
    }
    // What the two threads share of the screen, read and written under the game lock: the worker may stop
    // before the job runs, and the battle dies with the worker's stack.
    auto link = std::make_shared<sScreenLink>();
    try {
        OpenAndWaitOnMainThread(
            [&battle, link] {
                GameLockGuard lock(__FILE__, __LINE__);
                if (link->cancelled) return false;
                link->screen = new cSeaBattleMenu(battle);
                gCurrentMenu = link->screen;
                link->screen->TriggerAutoEnd();
                return true;
            },
            [&battle, link] {
                GameLockGuard lock(nullptr, 0);
                return gCurrentMenu == link->screen && battle.view == link->screen;
            },
            std::chrono::milliseconds(200), L"the sea-battle screen");
    } catch (...) {
        // The game stops: the screen stays with the main thread but lets go of the battle, which dies with
        // this stack.
        LetGo(battle, *link);
        throw;
    }
    LetGo(battle, *link);
    battle.TakeShipsOffGrid();
}

// ---- The computer shows its actions ---------------------------------------------------------------------

void cProgramHost::CenterAtHex(int column, int row) {
    GameLockGuard lock(__FILE__, __LINE__);
    if (cGame* game = CurrentGame(); game && game->GetMap()) game->GetMap()->CenterAtHex(column, row);
}

void cProgramHost::SleepDelay(const char*, int milliseconds) {
    if (milliseconds > 0) SleepLogged(milliseconds, __FILE__, __LINE__);
}

void cProgramHost::PlayComputerMove(sUnitMove&) {
    if (cGame* game = CurrentGame()) game->HandComputerMoveToMainThread();
}

bool cProgramHost::FramesPaused() { return IsRenderingPaused(); }

// ---- Input for the top dialog ---------------------------------------------------------------------------

bool cProgramHost::ShiftHeld() { return IsKeyDown(VK_SHIFT); }

bool cProgramHost::MayScrollMap() {
    if (gHint.rightDragging) return false;
    cDialog* top = TopDialog();
    if (top && top->GetVisible() && top->GetMouseOverControl()) return false;
    for (cPanel* panel : {gInfoPanel, gUnitPanel, gHexPanel, gAttackPanel, gDiplomacyPanel, gMinimapPanel})
        if (panel && !panel->GetMinimized() && panel->GetMouseOverControl()) return false;
    return true;
}

void cProgramHost::AdvanceTopDialogCountdown(float elapsed) {
    if (cDialog* top = TopDialog()) top->UpdateCountdown(elapsed);
}

bool cProgramHost::TopDialogTakesKey(unsigned key, bool down, bool alt) {
    cDialog* top = TopDialog();
    if (!top || !top->GetVisible()) return false;
    top->OnKeyboard(key, down, alt);
    return true;
}

bool cProgramHost::DialogShown() {
    cDialog* top = TopDialog();
    return top && top->GetVisible();
}

bool cProgramHost::TopDialogTakesMouse(bool left, bool right, bool middle, bool side1, bool side2, int wheelDelta,
                                       int x, int y) {
    cDialog* top = TopDialog();
    if (!top || !top->GetVisible()) return false;
    top->OnMouse(left, right, middle, side1, side2, wheelDelta, x, y);
    return true;
}
