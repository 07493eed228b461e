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

bool cGame::TakePassTurnEnd() {
    if (!gEndTurnRequested.exchange(false)) return false;
    // The pass ends the placeholder's turn, set up at this machine. Found in another turn (the worker already
    // plays, or ends the impulse) the request is stale: ending that turn would play it on both threads.
    const cCountry* current = controller.GetCurrentCountry();
    const eGameState state = GetState();
    return current && current->specialFlags == 1 && (state == kGamePlayerTurn || state == kGameEndOfImpulse);
}

void cGame::InitAutoEventChoices() {
    if (!eventManager) return;
    // An ID given twice keeps the choice of its first event.
    for (const auto& [eventId, optionId] : eventManager->AutoEventChoices()) autoEvents.AddAutoEvent(eventId, optionId);
}
