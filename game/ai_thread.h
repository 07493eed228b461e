// The worker thread: it plays the computer countries' turns, ends each impulse and hands the game back.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

class cCountry;
class cGame;

// One per game. The worker is never killed: Stop asks it to stop, and every wait of it is a cancellation
// point (kit/game_lock.h), so it unwinds between countries or inside a wait, and Stop joins it.
class cAiThread {
public:
    static constexpr std::chrono::milliseconds kStopGrace{5000};

    explicit cAiThread(cGame& game);
    ~cAiThread();
    cAiThread(const cAiThread&) = delete;
    cAiThread& operator=(const cAiThread&) = delete;

    // Starts the worker; returns 0. A worker already running is left as it is.
    int Start();
    // Asks the worker to stop and joins it. Returns 0 when it ended within the grace period; past it a
    // WARNING is logged, the join still happens and the result is 1. Must not be called with the lock held.
    int Stop();
    bool IsRunning() const { return thread_.joinable(); }

    // Wakes the idle worker to look at the state word again.
    void Wake();
    // The impulses the worker has ended since it was made.
    int ImpulsesEnded() const { return impulsesEnded_.load(); }

    // For the harness and the tests, set before Start: the worker's seed (else the clock), the grace
    // period, the computer's turn of one country (else its computer-player record's), the event check
    // (else the game's), and an observer of each country whose turn the worker played.
    std::optional<uint32_t> seed;
    std::chrono::milliseconds stopGrace = kStopGrace;
    std::function<void(cCountry&)> runTurn;
    std::function<void()> checkEvents;
    std::function<void(cCountry&)> onTurnPlayed;
    // Observers of each end of impulse, just before it and just after it (on the worker, lock not held).
    std::function<void()> beforeImpulseEnd;
    std::function<void()> afterImpulseEnd;
    // Asked after each end of impulse: true keeps the worker there until it is stopped, so that nothing of the
    // next impulse is played (a save made then holds whole impulses only).
    std::function<bool()> holdAfterImpulseEnd;

private:
    void Body(std::stop_token stop);
    void IdleWait(std::stop_token stop);
    // Waits until the stop request, then unwinds as every cancellation point does.
    void HoldUntilStopped(std::stop_token stop);
    void PlayComputerTurns(std::stop_token stop);
    void RunTurnOf(cCountry& country);
    void CheckEvents();

    cGame& game_;
    std::atomic<int> impulsesEnded_{0};
    std::mutex wakeMutex_;
    std::condition_variable_any wake_;
    std::mutex doneMutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::jthread thread_;
};
