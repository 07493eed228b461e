// The program's own host.
#include "ui/program_host.h"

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
#include "ui/dialog_hotkeys.h"
#include "ui/dialog_ustawien.h"
#include "ui/pause_menu.h"
#include "ui/dialog.h"
#include "ui/dialog_stack.h"
#include "ui/menu.h"
#include "ui/message_box.h"
#include "ui/new_turn_notice.h"
#include "ui/panel.h"

#include "kit/poison.h"

namespace {
sProgramHostWiring sWiring;

cDialog* TopDialog() {
    GameLockGuard lock(nullptr, 0);
    return gTopDialog;
}
}  // namespace

void SetProgramHostWiring(sProgramHostWiring wiring) { sWiring = std::move(wiring); }

void OpenDialogAndWait(cDialog* dialog) {
    if (!dialog) return;
    {
        GameLockGuard lock(__FILE__, __LINE__);
        OpenDialog(dialog, 0);
    }
    // The main thread cannot wait for itself: the stack keeps the dialog modal and the caller goes on.
    if (IsMainThread()) return;
    WaitForDialogClosed(dialog, __FILE__, __LINE__);
}

cProgramHost::~cProgramHost() {
    // Nothing the game opened outlives it; the worker has been stopped by now.
    if (IsMainThread()) CloseTopDialogs(-1);
}

// ---- The loading screen and the screens after it --------------------------------------------------------

void cProgramHost::SetLoadingProgress(int percent) {
    Log(L"Loading %i%%", percent);
    if (IsMainThread()) RenderFrame();
}

void cProgramHost::ShowNextScreen() {}

void cProgramHost::EnterGameScreen() {
    if (gCurrentMenu) ReplaceCurrentMenu(gCurrentMenu);
    InstallGameInput();
}

void cProgramHost::InstallMenuInput() {
    if (sWiring.installMenuInput) sWiring.installMenuInput();
}

void cProgramHost::InstallGameInput() {
    if (sWiring.installGameInput) sWiring.installGameInput();
}

// ---- The map-screen panels: filled with the panels ------------------------------------------------------

void cProgramHost::CreateGamePanels() {}
void cProgramHost::RenderPanels(float elapsed) {
    for (cPanel* panel : {gMinimapPanel, gHexPanel, gUnitPanel, gAttackPanel, gDiplomacyPanel, gInfoPanel})
        if (panel) panel->OnRender(elapsed);
}
void cProgramHost::SetInterfaceForComputerTurn() {}
void cProgramHost::SetInterfaceForHumanTurn() {}
void cProgramHost::UpdateAttackOdds() {}
void cProgramHost::RefreshInfoPanel() {}
void cProgramHost::RefreshHexPanel() {}
void cProgramHost::RefreshUnitPanel() {}
void cProgramHost::PostInfoMessage(std::wstring_view) {}
void cProgramHost::RefreshMinimapDate() {}
void cProgramHost::RestorePanelsForHumanTurn() {}
void cProgramHost::RefreshDiplomacyPanel() {}
void cProgramHost::TogglePanel(int) {}
void cProgramHost::PressInfoPanelButton(int) {}

// ---- Dialogs --------------------------------------------------------------------------------------------

void cProgramHost::ShowMessageBox(std::wstring_view caption, std::wstring_view text, eMessageIcon) {
    cDialog* box = nullptr;
    {
        GameLockGuard lock(__FILE__, __LINE__);
        box = new cDialogTekstowy(text, caption);
    }
    OpenDialogAndWait(box);
}

void cProgramHost::OpenTextDialog(std::wstring_view caption, std::wstring_view text) {
    GameLockGuard lock(__FILE__, __LINE__);
    OpenDialog(new cDialogTekstowy(text, caption), 0);
}

void cProgramHost::OpenNewTurnNotice(int countryId) {
    GameLockGuard lock(__FILE__, __LINE__);
    OpenDialog(new cDialogNowejTury(countryId), 0);
}

void cProgramHost::ShowCombatResult(const sCombatResult& result, int delayMs) {
    // A delay of 0 shows nothing at all.
    if (delayMs == 0) return;
    cDialog* dialog = nullptr;
    {
        GameLockGuard lock(__FILE__, __LINE__);
        dialog = new cDialogWynikuWalki(result, static_cast<float>(delayMs));
    }
    OpenDialogAndWait(dialog);
}

void cProgramHost::ResumeHiddenTopDialog() {
    cDialog* top = TopDialog();
    if (top && !top->GetVisible()) top->OnResume();
}

bool cProgramHost::AnyDialogOpen() {
    GameLockGuard lock(nullptr, 0);
    return !gOpenDialogs.empty();
}

void cProgramHost::ToggleDialog(int controlId) {
    if (!IsMainThread()) return;
    switch (controlId) {
        case 343:
            if (FindOpenDialog(cDialogPotwKoncaTury::kLayoutId)) {
                CloseDialogsDownTo(cDialogPotwKoncaTury::kLayoutId);
            } else {
                GameLockGuard lock(__FILE__, __LINE__);
                OpenDialog(new cDialogPotwKoncaTury(), 0);
            }
            break;
        case 112:  // F1: the preferences, over whatever the game is doing
        case 344:  // the hotkeys
        {
            const int id = controlId == 112 ? int{cDialogUstawien::kDialog} : int{cDialogSkrotowKlawiszowych::kDialog};
            if (FindOpenDialog(id)) {
                CloseDialogsDownTo(id);
            } else {
                GameLockGuard lock(__FILE__, __LINE__);
                if (controlId == 112) OpenDialog(new cDialogUstawien(), 0);
                else OpenDialog(new cDialogSkrotowKlawiszowych(), 0);
            }
            break;
        }
        default:
            // The other commands' dialogs come with their own screens.
            break;
    }
}

void cProgramHost::OpenPauseMenu() {
    GameLockGuard lock(__FILE__, __LINE__);
    gCurrentMenu = new cPauseMenu();
}
void cProgramHost::OpenFleetsDialog(int) {}
void cProgramHost::OpenConvoyResults(int) {}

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

bool cProgramHost::TopDialogTakesMouse(bool left, bool right, bool middle, bool side1, bool side2, int wheelDelta,
                                       int x, int y) {
    cDialog* top = TopDialog();
    if (!top || !top->GetVisible()) return false;
    top->OnMouse(left, right, middle, side1, side2, wheelDelta, x, y);
    return true;
}
