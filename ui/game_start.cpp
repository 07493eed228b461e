// Loading and starting a game in the program.
#include "ui/game_start.h"

#include <memory>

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
    game->StartGame();
}

void StartDemoGame() {
    sLoadRequest request;
    request.folderPattern = kDemoScenarioPattern;
    request.mode = kStartNewGame;
    LoadGameInProgram(request);
    StartLoadedGame();
}
