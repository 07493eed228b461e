// Loading and starting a game in the program.
#include "ui/game_start.h"

#include <memory>

#include "countries/country.h"
#include "kit/console.h"
#include "ui/program_host.h"

#include "kit/poison.h"

void LoadGameInProgram(const sLoadRequest& request) {
    LoadNewScenario(request, std::make_unique<cProgramHost>());
}

void StartLoadedGame() {
    cGame* game = CurrentGame();
    if (!game || game->GetState() != kGameLoaded) {
        Log(L"ERROR: no loaded game to start");
        return;
    }
    // Started from the command line, the game skipped the loading screen that starts the worker.
    game->StartAiThread();
    game->StartGame();
}

void StartDemoGame(int playerCountryId) {
    sLoadRequest request;
    request.folderPattern = kDemoScenarioPattern;
    request.mode = kStartNewGame;
    LoadGameInProgram(request);
    cGame* game = CurrentGame();
    if (!game) return;
    if (cCountry* player = game->countries.ById(playerCountryId)) {
        player->humanControlled = true;
        Log(L"Demo game: %s is the player's", player->name);
    }
    StartLoadedGame();
}
