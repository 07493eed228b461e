// The demo scenario loaded headless as a new game from the built game folder, for the benchmarks that time
// the whole game.
#pragma once

#include <unistd.h>

#include <memory>

#include "framework/preferences.h"
#include "game/game.h"
#include "game/game_host.h"
#include "kit/console.h"
#include "shell/player_makers.h"

// The log goes to `logFile`; null when the game folder or the scenario cannot be had. The game leaves the
// player's Settings.ini alone; DeleteCurrentGame ends it.
inline cGame* LoadDemoGame(const char* logFile, std::unique_ptr<cGameHost> host) {
    gConsole.OpenAt(logFile);
    InstallGamePlayers();
    if (chdir(BRV_GAME_DIR) != 0) return nullptr;
    Settings::Load();
    LoadNewScenario({L"data/scenarios/Europe1939/%s", kStartNewGame}, std::move(host));
    cGame* game = CurrentGame();
    if (game) game->saveSettingsOnEnd = false;
    return game;
}
