// The game's side of the scripted events: the pass of the end of an impulse and a new game's remembered
// choices, both through the events' interface the game owns.
#include "game/game.h"
#include "game/game_players.h"
#include "game/map_input.h"

#include "kit/poison.h"

void cGame::CheckEvents() {
    if (eventManager) eventFirings_ += eventManager->CheckEvents(*this);
    // A pass that sent the game to another machine ends no turn here.
    if (info.pbem && !PbemTurnHandedOn()) eventsChecked_ = true;
}

void cGame::PassOnEventsChecked() {
    if (eventsChecked_.exchange(false)) gEndTurnRequested = true;
}

void cGame::InitAutoEventChoices() {
    if (!eventManager) return;
    // An ID given twice keeps the choice of its first event.
    for (const auto& [eventId, optionId] : eventManager->AutoEventChoices()) autoEvents.AddAutoEvent(eventId, optionId);
}
