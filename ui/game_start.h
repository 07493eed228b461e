// How the program loads a game and starts it on the map screen, with its own host.
#pragma once

#include <memory>

#include "game/game.h"

// The shipped demo scenario's folder pattern.
inline constexpr const wchar_t* kDemoScenarioPattern = L"data\\scenarios\\Europe1939\\%s";

// Loads the game of the request with the host. A load that fails shows its error line in the game's message
// box over the current screen (the half-loaded game and its panels freed first); its OK ends the program the
// orderly way, with the error's code. Main thread.
void LoadShowingFailure(const sLoadRequest& request, std::unique_ptr<cGameHost> host);
// Loads the game of the request with the program's host; the game is CurrentGame() afterwards, in state 1,
// its worker not yet started (the next screen starts it). Main thread.
void LoadGameInProgram(const sLoadRequest& request);
// The loaded game begins: the screen goes, the game's input takes over and the first turn is handed out.
// Nothing without a loaded game. Main thread.
void StartLoadedGame();
// The demo's country for the player (Germany) when no settings screen chose one.
inline constexpr int kDemoPlayerCountryId = 4;
// Loads the demo scenario as a new game, gives the country to the player (the scenario leaves every country
// to the computer) and starts it.
void StartDemoGame(int playerCountryId = kDemoPlayerCountryId);
