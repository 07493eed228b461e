// What the camera asks of the game: the selection a click on the map cancels.
#include "game/game.h"

#include "kit/poison.h"

void cGame::CancelSelection() {
    // A right click on a shown dialog is the dialog's, never a cancel of the map under it.
    if (host_->DialogShown()) return;
    // A pick a dialog waits for hidden ends as every pick called off does: its dialog back, and a box.
    if (host_->CallOffMapPick()) return;
    // The selected unit, the selection, the assault plan and the command mode are the player controller's: a
    // cancel leaves no order half given, and the status line asks for a selection again.
    ClearSelection();
    controller.ClearAssaultPlan();
    host_->UpdateAttackOdds();
    controller.mode = kModeNone;
}
