// What the camera asks of the game: the selection a click on the map cancels.
#include "game/game.h"

#include "kit/poison.h"

void cGame::CancelSelection() {
    // The selected unit, the selection, the assault plan and the command mode are the player controller's.
    ClearSelection();
    host_->UpdateAttackOdds();
}
