// The hand-off of a computer unit's move from the worker to the main thread's frames, and back.
#include "game/game.h"

#include "kit/console.h"
#include "kit/game_lock.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {

// Every step either shortens the path or ends the move, so the path bounds the loop.
void FinishMove(cGame& game) {
    sUnitMove& move = game.controller.unitMove;
    while (move.Step(game, &game.controller.moveUndo.hexChanges)) {
    }
}

}  // namespace

void cGame::HandComputerMoveToMainThread() {
    if (!controller.unitMove.Running() || !map) return;
    {
        GameLockGuard lock(__FILE__, __LINE__);
        sUnitMove& move = controller.unitMove;
        while (move.Running() && move.unit->spottedLevel == 0) {
            cUnit* unit = move.unit;
            move.Step(*this, &controller.moveUndo.hexChanges);
            SpotAfterMoveStep(unit);
        }
        if (!move.Running()) return;
    }
    // The frame must never see state 10 without the move: the move was set under the lock already.
    SetState(kGameComputerUnitMoving);
    try {
        while (GetState() == kGameComputerUnitMoving && !FramesPaused()) SleepLogged(50, "ai_move", __LINE__);
    } catch (const cWorkerStopped&) {
        GameLockGuard lock(__FILE__, __LINE__);
        FinishMove(*this);
        if (GetState() == kGameComputerUnitMoving) SetState(kGameComputerTurn);
        throw;
    }
    // Someone else changed the state, or the frames stopped: the unit goes straight to its hex, since a
    // paused game plays no animation.
    GameLockGuard lock(__FILE__, __LINE__);
    FinishMove(*this);
    if (GetState() == kGameComputerUnitMoving) SetState(kGameComputerTurn);
}
