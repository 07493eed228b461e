// The players of the game that sit above it, the computer opponent and the scripted events, as the game
// sees them: it owns these interfaces, ai/ and events/ fill them, and the program installs their makers.
#pragma once

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

class cGame;
class cUnit;

// The computer player of one country.
class cComputerPlayer {
public:
    virtual ~cComputerPlayer() = default;
    // Plays the current country's whole turn and returns when it is over.
    virtual void RunTurn() = 0;
    // Empties the player's records; the game's teardown calls it before freeing the player.
    virtual void Clear() = 0;
    // The unit leaves the map or the game (killed, sunk, sent to a pool): the player's lists forget it at
    // once, whichever step, order or event removed it.
    virtual void ForgetUnit(const cUnit& /*unit*/) {}
};

// The scripted events of a game: read with the scenario, checked, then built.
class cScriptedEvents {
public:
    virtual ~cScriptedEvents() = default;
    virtual void InitFromFiles(std::string_view scenarioName) = 0;
    virtual void Validate() = 0;
    // Builds the events; an event of a country outside 1..countryCount ends the load.
    virtual void LoadAll(int countryCount) = 0;
    // One checking pass of the end of an impulse, on the worker; returns how many events fired.
    virtual int CheckEvents(cGame& /*game*/) { return 0; }
    // The developer's firing on the main thread: the event of the ID handled at once as the pass handles a
    // fired one, its dialog opened without waiting. False when no event has the ID.
    virtual bool FireNow(cGame& /*game*/, int /*eventId*/) { return false; }
    // A new game's remembered choices: (event ID, option ID) per event in list order.
    virtual std::vector<std::pair<int, int>> AutoEventChoices() const { return {}; }
};

// What a loaded game makes its players with: one computer player per country, one set of events.
struct sGamePlayerMakers {
    std::unique_ptr<cComputerPlayer> (*computerPlayer)() = nullptr;
    std::unique_ptr<cScriptedEvents> (*scriptedEvents)() = nullptr;
};

// Set once at start by the program, the tools and the test programs, before any game loads.
void SetGamePlayerMakers(const sGamePlayerMakers& makers);
// The makers set; a load without them ends the program (code 1), as a game without its players could not
// be played.
const sGamePlayerMakers& GamePlayerMakers();
