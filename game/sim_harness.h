// The headless game harness: a pump on the main thread in place of the frame loop, dialogs answered by a
// policy, instant waits, both threads seeded, idle humans, and the invariant check of every impulse.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "files/game_date.h"
#include "game/game_host.h"

class cCountry;
class cHint;

class cGame;

// The host of a harnessed game: nothing is drawn and every dialog is answered at once (a message box
// with its only button, the new-turn notice by closing it); it counts the dialogs it answered.
class cHarnessHost : public cHeadlessHost {
public:
    void ShowMessageBox(std::wstring_view caption, std::wstring_view text, eMessageIcon icon) override;
    void OpenTextDialog(std::wstring_view caption, std::wstring_view text) override;
    void OpenNewTurnNotice(int countryId) override;

    std::atomic<int> dialogs = 0;
};

// A country's values after an impulse, for the verbose listing.
struct sCountrySnapshot {
    int id = 0;
    bool active = false;
    double pp = 0.0;
    int dp = 0;
    int smp = 0;
    float unrest = 0.0f;
    float warEconomy = 0.0f;
    int alliance = 0;
    int orientation = 0;
    int entry = 0;  // alliance entry
};

// What one impulse gave, recorded by the worker as it ended the impulse.
struct sImpulseRecord {
    int impulse = 0;             // 1 for the first impulse the harness ran
    sGameDate date;              // the date played
    int turn = 0;                // the turn counter played
    std::vector<int> order;      // the countries that took a turn, in order
    int dialogs = 0;             // dialogs answered during the impulse
    int events = 0;              // scripted events fired by the impulse's passes
    double wallMs = 0.0;
    double cpuMs = 0.0;          // the whole process's processor time
    std::vector<std::wstring> violations;
    std::vector<sCountrySnapshot> countries;  // every country after the impulse, in ID order
    bool gameOver = false;                    // the impulse's end found the game over
};

// Drives a loaded game through the real worker. The harness owns the waits of the whole process while it
// exists (they return at once) and gives them back when it goes.
class cSimHarness {
public:
    // idleHumans: the IDs of the human countries that end each turn as it comes.
    cSimHarness(cGame& game, uint32_t seed, std::vector<int> idleHumans);
    ~cSimHarness();
    cSimHarness(const cSimHarness&) = delete;
    cSimHarness& operator=(const cSimHarness&) = delete;

    // Every country but the idle humans becomes computer-controlled; the idle ones human.
    void AssignPlayers();
    // The worker stops short of the impulse after `impulses` ended under this harness and waits there until it
    // is stopped: the game is left between two impulses, where a save holds no turn half played. Before Start.
    void HoldAfter(int impulses);
    // Seeds both threads, starts the worker and the game. A new game drew its first weather as it loaded, from
    // the main thread's generator as it was then: to play the seed's own game, seed before the load as well.
    void Start();
    // One frame of the main thread: a computer unit's move takes its next animation step (the game's own),
    // a scroll in progress ends, an idle human ends the turn.
    void Pump();
    // Pumps until `count` impulses have ended under this harness, the game is over, or nothing can move any more
    // (a human who is not idle has the turn). Returns the impulses recorded so far.
    int RunImpulses(int count);
    // Stops the worker (joined); returns StopAiThread's result.
    int Stop();
    // The whole-game check after every step of the impulse's end, every effect of an event and every step of a
    // computer's turn (the game's afterStepCheck): a contradiction that step made is a violation of its impulse,
    // named with the step, and said once however long it stands. Before Start.
    void CheckEachStep();
    // Plays an idle human's turn before the harness ends it (brv sim --autoplay); on the main thread.
    std::function<void(cCountry&)> playHumanTurn;
    // The folder the game will be saved into (brv sim --save-to): a violation names its rows there. Empty: the
    // folder the game was loaded from. Before Start.
    std::wstring saveFolder;

    // The records of the impulses ended so far, oldest first.
    std::vector<sImpulseRecord> Records() const;
    // The invariants of the game between two steps; each broken one is one line. Call under the lock.
    std::vector<std::wstring> CheckInvariants() const;
    // What play keeps of the ships beyond the whole-game check (no fleet lists a ship that left the map, the
    // ships the nodes show).
    void CheckShips(std::vector<std::wstring>& lines) const;
    // Every unit's and fleet's ID below its kind's next free ID (an ID given twice is the whole-game check's).
    void CheckIds(std::vector<std::wstring>& lines) const;
    // The date, turn and impulses left moved on once since `before`.
    // A game found over stays where it was instead.
    std::vector<std::wstring> CheckImpulseStep(const sGameDate& date, int turn, int impulsesLeft) const;

private:
    void OnTurnPlayed(int countryId);
    void BeforeImpulseEnd();
    void AfterImpulseEnd();
    // Every ship that came onto the map since the last look started its time at sea no earlier than the
    // impulse `turn` it came in; the ships on the map now are remembered for the next look. Looked at before
    // and after each impulse's end. Under the lock.
    void CheckNewShips(int turn, std::vector<std::wstring>& lines);

    cGame& game_;
    std::unique_ptr<cHint> idleMouse_;  // the camera step's mouse: never moved, never pressed
    int cameraSteps_ = 0;
    uint32_t animationClock_ = 0;  // milliseconds handed to the animation step
    std::optional<std::chrono::steady_clock::time_point> stuckSince_;  // a turn no idle human can end
    cHarnessHost* host_;
    uint32_t seed_;
    std::set<int> idleHumans_;
    mutable std::mutex mutex_;
    std::vector<sImpulseRecord> records_;
    std::vector<std::wstring> stepBreaks_;  // found by the step checks since the last impulse ended
    std::set<std::wstring> knownBreaks_;    // those the last step check found: each is said once
    std::set<std::wstring> knownAtImpulseEnd_;  // what the last impulse's end found: said once while it stands
    sImpulseRecord current_;
    int impulsesLeftBefore_ = 0;
    std::set<int> shipsOnMap_;  // the IDs of the ships on the map at the last look
    std::vector<std::wstring> newShipBreaks_;  // what the look before the impulse's end found
    int holdAfter_ = 0;  // 0: never
    int dialogsAtStart_ = 0;
    int eventsAtStart_ = 0;
    double wallStart_ = 0.0;
    double cpuStart_ = 0.0;
};
