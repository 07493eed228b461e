// The computer opponent and the scripted events, installed as the game's players.
#include "shell/player_makers.h"

#include "ai/country_ai.h"
#include "events/event_manager.h"
#include "game/game_players.h"

#include "kit/poison.h"

void InstallGamePlayers() {
    sGamePlayerMakers makers;
    makers.computerPlayer = []() -> std::unique_ptr<cComputerPlayer> { return std::make_unique<cCountryAI>(); };
    makers.scriptedEvents = []() -> std::unique_ptr<cScriptedEvents> { return std::make_unique<cEventManager>(); };
    SetGamePlayerMakers(makers);
}
