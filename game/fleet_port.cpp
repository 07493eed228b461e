// A fleet leaving a port that an enemy has taken.
#include "game/game.h"

#include "kit/console.h"
#include "units/fleet.h"

#include "kit/poison.h"

void cGame::FleetLeaveEnemyPort(cFleet& fleet) {
    // Nowhere to go is a fault of the map's data, not of the game: the fleet stays and play goes on.
    if (!fleet.LeaveEnemyPort()) Log(L"ERROR: %s cannot retreat to adjacent seazone from captured port!", fleet.GetName());
}
