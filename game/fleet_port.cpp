// A fleet leaving a port that an enemy has taken.
#include "game/fleet_port.h"

#include <vector>

#include "game/game.h"
#include "kit/console.h"
#include "map/sea_graph.h"
#include "units/fleet.h"

#include "kit/poison.h"

void cGame::FleetLeaveEnemyPort(cFleet& fleet) {
    // Nowhere to go is a fault of the map's data, not of the game: the fleet stays and play goes on.
    if (!fleet.LeaveEnemyPort()) Log(L"ERROR: %s cannot retreat to adjacent seazone from captured port!", fleet.GetName());
}

void FleetsLeaveEnemyPorts(cGame& game) {
    if (!game.map) return;
    // A fleet that leaves may change the list; walk a copy.
    const std::vector<cFleet*> lying = game.fleets;
    for (cFleet* fleet : lying)
        if (fleet && game.seaGraph.IsValidId(fleet->node) &&
            !game.seaGraph.MayEnter(fleet->node, fleet->owner, false, *game.map))
            game.FleetLeaveEnemyPort(*fleet);
}
