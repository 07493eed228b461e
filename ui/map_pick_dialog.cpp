// The rule of every dialog's pick on the map.
#include "ui/map_pick_dialog.h"

#include "framework/string_base.h"
#include "game/game.h"
#include "game/map_input.h"
#include "kit/console.h"
#include "kit/game_lock.h"
#include "ui/dialog_stack.h"
#include "ui/message_box.h"

#include "kit/poison.h"

namespace {

// Keeps a hidden dialog and the map's pick mode in step. StartPick hides the dialog, and
// PickRunning then judges from the flag, the visibility and the game's mode whether the pick is
// still open. OnCovered and OnResume call an open pick off, unless the game is just answering the
// pick's click.
bool AnsweringClick() {
    const cGame* game = CurrentGame();
    return game && game->AnsweringMapClick();
}

}  // namespace

bool cMapPickDialog::PickRunning() const {
    if (!pickStarted_ || GetVisible()) return false;
    const cGame* game = CurrentGame();
    return game && IsDialogPickMode(game->controller.mode);
}

void cMapPickDialog::StartPick() {
    pickStarted_ = true;
    SetCountdownStopped(true);
    SetCountdownSeconds(-1.0f);
    SetVisible(false);
}

void cMapPickDialog::EndPickOnMap() {
    cGame* game = CurrentGame();
    if (!game) return;
    GameLockGuard lock(__FILE__, __LINE__);
    game->controller.mode = kModeNone;
    game->controller.deployCategory = -1;
    game->controller.deployUnitId = 0;
    // The marks of every pick and the selection under them: the status line asks for a selection again.
    game->ClearSelection();
}

void cMapPickDialog::CallOffPick() {
    if (!PickRunning()) return;
    Log(L"The pick on the map is called off");
    // Cleared before anything else runs, so the box opened below, which covers this dialog, finds
    // no running pick and cannot call it off twice.
    pickStarted_ = false;
    EndPickOnMap();
    Resumed();
    // A dialog with nothing left to show may have closed itself.
    if (!IsDialogOpen(this)) return;
    // Resumed may have set a delayed showing; the countdown is stopped because the dialog is shown
    // at once, under the box.
    SetCountdownStopped(true);
    SetCountdownSeconds(-1.0f);
    SetVisible(true);
    OpenDialog(new cDialogTekstowy(gStringBase.LookupText(CalledOffKey()), gStringBase.LookupText("map_pick_title")), 0);
}

void cMapPickDialog::Destroy() {
    // Tested before the flag is cleared, since PickRunning depends on it.
    if (PickRunning()) EndPickOnMap();
    pickStarted_ = false;
    cDialog::Destroy();
}

void cMapPickDialog::OnCovered() {
    if (PickRunning() && !AnsweringClick()) CallOffPick();
}

void cMapPickDialog::OnResume() {
    if (PickRunning() && !AnsweringClick()) {
        CallOffPick();
        return;
    }
    pickStarted_ = false;
    Resumed();
}

cMapPickDialog* RunningMapPick() {
    cDialog* top = nullptr;
    {
        GameLockGuard lock(nullptr, 0);
        top = gTopDialog;
    }
    auto* pick = dynamic_cast<cMapPickDialog*>(top);
    return pick && pick->PickRunning() ? pick : nullptr;
}
