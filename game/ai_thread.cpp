// The worker thread: its idle loop, the computer-turn loop, the end of the impulse and the hand-over.
#include "game/ai_thread.h"

#include "countries/country.h"
#include "framework/string_base.h"
#include "game/game.h"
#include "game/game_players.h"
#include "kit/console.h"
#include "kit/fatal.h"
#include "kit/game_lock.h"
#include "kit/helpers.h"
#include "platform/clock.h"

#include "kit/poison.h"

namespace {
// Every change of the state word and every request wakes the idle worker; this poll is only a safety net.
constexpr std::chrono::milliseconds kIdlePoll{250};
}  // namespace

cAiThread::cAiThread(cGame& game) : game_(game) {}

cAiThread::~cAiThread() { Stop(); }

int cAiThread::Start() {
    if (thread_.joinable()) return 0;
    {
        std::lock_guard lock(doneMutex_);
        finished_ = false;
    }
    thread_ = std::jthread([this](std::stop_token stop) { Body(stop); });
    return 0;
}

int cAiThread::Stop() {
    if (!thread_.joinable()) return 0;
    // The worker may be waiting for this lock; joining while holding it would never end.
    BRV_ASSERT(GameLockHeldByThisThread() == 0);
    if (GameLockHeldByThisThread() > 0) Log(L"ERROR: the worker is stopped with the game lock held");
    thread_.request_stop();
    Wake();
    bool inTime = false;
    {
        std::unique_lock lock(doneMutex_);
        inTime = done_.wait_for(lock, stopGrace, [this] { return finished_; });
    }
    if (!inTime) Log(L"WARNING: the worker did not end within %i ms; waiting for it", static_cast<int>(stopGrace.count()));
    thread_.join();
    thread_ = std::jthread();
    return inTime ? 0 : 1;
}

void cAiThread::Wake() {
    // Taking the mutex orders the wake-up after the idle worker's look at the state.
    { std::lock_guard lock(wakeMutex_); }
    wake_.notify_all();
}

void cAiThread::Body(std::stop_token stop) {
    cStopScope scope(stop);
    SeedRandom(seed ? *seed : TickMs());
    try {
        while (!stop.stop_requested()) {
            if (game_.GetState() == kGameComputerTurn) {
                PlayComputerTurns(stop);
                game_.HandOverToCurrentCountry();
            } else if (game_.TakeEventCheckRequest()) {
                // Taken before the pass: a request made during the check is kept for the next one.
                CheckEvents();
            } else {
                IdleWait(stop);
            }
        }
    } catch (const cWorkerStopped&) {
        ReleaseGameLockOfThisThread();
    }
    {
        std::lock_guard lock(doneMutex_);
        finished_ = true;
    }
    done_.notify_all();
}

void cAiThread::IdleWait(std::stop_token stop) {
    std::unique_lock lock(wakeMutex_);
    wake_.wait_for(lock, stop, kIdlePoll, [this] {
        return game_.GetState() == kGameComputerTurn || game_.EventCheckRequested();
    });
}

void cAiThread::HoldUntilStopped(std::stop_token stop) {
    std::unique_lock lock(wakeMutex_);
    wake_.wait(lock, stop, [] { return false; });
    lock.unlock();
    ThrowIfStopRequested();
}

void cAiThread::RunTurnOf(cCountry& country) {
    if (runTurn) {
        runTurn(country);
        return;
    }
    const size_t index = static_cast<size_t>(country.id) - 1;
    if (country.id < 1 || index >= game_.computerPlayers.size() || !game_.computerPlayers[index])
        FatalExit(Format(gStringBase.LookupText("error:_no_computer_player_for_country_%i"), country.id), 1);
    game_.computerPlayers[index]->RunTurn();
}

void cAiThread::CheckEvents() {
    if (checkEvents) checkEvents();
    else game_.CheckEvents();
    game_.PassOnEventsChecked();
}

void cAiThread::PlayComputerTurns(std::stop_token stop) {
    Log(L"==== STARTING AI THREAD =====");
    for (;;) {
        // A stop ends the loop between countries.
        ThrowIfStopRequested();
        cCountry* country = game_.controller.GetCurrentCountry();
        if (!country) {
            Log(L"ERROR: the computer's turn has no current country");
            return;
        }
        if (game_.countries.IsCloser(*country) || !country->isActive) {
            Log(gStringBase.LookupText("dummy_country,_ending_sequence"));
        } else {
            RunTurnOf(*country);
            if (onTurnPlayed) onTurnPlayed(*country);
        }
        while (game_.GetState() == kGameComputerUnitMoving) SleepLogged(50, "theads", __LINE__);
        cCountry* next = nullptr;
        {
            GameLockGuard lock("theads", __LINE__);
            next = game_.FinishCurrentTurn();
        }
        if (!next) {
            // The end of the impulse takes the lock for its own steps and waits between them.
            if (beforeImpulseEnd) beforeImpulseEnd();
            game_.CloseImpulse();
            impulsesEnded_.fetch_add(1);
            if (afterImpulseEnd) afterImpulseEnd();
            if (holdAfterImpulseEnd && holdAfterImpulseEnd()) HoldUntilStopped(stop);
        }
        cCountry* current = game_.controller.GetCurrentCountry();
        if (game_.gameOver.load() || !current || current->humanControlled) return;
    }
}
