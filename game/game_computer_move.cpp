// The hand-off of a computer unit's move from the worker to the main thread's frames, and back.
#include "game/game.h"

#include "kit/console.h"
#include "kit/game_lock.h"

#include "kit/poison.h"

void cGame::HandComputerMoveToMainThread(sComputerMove& move) {
    if (!move.active() || !map) return;
    {
        // The frame must never see state 10 without the move.
        GameLockGuard lock(__FILE__, __LINE__);
        computerMove_ = &move;
        SetState(kGameComputerUnitMoving);
    }
    try {
        while (GetState() == kGameComputerUnitMoving) SleepLogged(50, "ai_move", __LINE__);
    } catch (const cWorkerStopped&) {
        GameLockGuard lock(__FILE__, __LINE__);
        if (computerMove_ == &move) {
            FinishComputerMove(*map, move);
            computerMove_ = nullptr;
            if (GetState() == kGameComputerUnitMoving) SetState(kGameComputerTurn);
        }
        throw;
    }
    GameLockGuard lock(__FILE__, __LINE__);
    if (computerMove_ == &move) {
        // The state was changed by someone else: the move must not outlive the wait.
        FinishComputerMove(*map, move);
        computerMove_ = nullptr;
    }
}

void cGame::AnimateComputerMove() {
    GameLockGuard lock(__FILE__, __LINE__);
    if (GetState() != kGameComputerUnitMoving) return;
    if (computerMove_ && map && StepComputerMove(*map, *computerMove_)) return;
    computerMove_ = nullptr;
    SetState(kGameComputerTurn);
}
