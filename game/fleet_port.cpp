// A fleet leaving a port that an enemy has taken.
#include "units/fleet.h"

#include "game/game.h"
#include "kit/console.h"
#include "map/sea_graph.h"

#include "kit/poison.h"

bool cFleet::LeaveEnemyPort(const cSeaGraph& graph) {
    if (!graph.IsValidId(node)) return false;
    const int zone = graph.AdjacentSeaZone(node);
    if (!graph.IsValidId(zone)) return false;
    node = zone;
    Log(L"%s left port which became enemy controlled and moved to %s", GetName(), graph.Node(zone).name);
    return true;
}

void cGame::FleetLeaveEnemyPort(cFleet& fleet) {
    // Nowhere to go is a fault of the map's data, not of the game: the fleet stays and play goes on.
    if (!fleet.LeaveEnemyPort(seaGraph)) Log(L"ERROR: %s cannot retreat to adjacent seazone from captured port!", fleet.GetName());
}
