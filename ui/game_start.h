// How the program loads a game and starts it on the map screen, with its own host.
#pragma once

#include "game/game.h"

// The shipped demo scenario's folder pattern.
inline constexpr const wchar_t* kDemoScenarioPattern = L"data\\scenarios\\Europe1939\\%s";

// Loads the game of the request with the program's host; the game is CurrentGame() afterwards, in state 1,
// its worker started. Main thread.
void LoadGameInProgram(const sLoadRequest& request);
// The loaded game begins: the screen goes, the game's input takes over and the first turn is handed out.
// Nothing without a loaded game. Main thread.
void StartLoadedGame();
// Loads the demo scenario as a new game and starts it.
void StartDemoGame();
