// A fleet leaving a port that an enemy has taken, or whose holder it has come to be at war with.
#include "game/fleet_port.h"

#include <vector>

#include "game/game.h"
#include "kit/console.h"
#include "map/sea_graph.h"
#include "units/fleet.h"

#include "kit/poison.h"

void cGame::FleetLeaveEnemyPort(cFleet& fleet) {
    // Nowhere to go is a fault of the map's data, not of the game: the fleet stays and play goes on.
    if (!fleet.LeaveEnemyPort()) {
        Log(L"ERROR: %s cannot retreat to adjacent seazone from captured port!", fleet.GetName());
        return;
    }
    // An undo of the move under way would hand the port back with the fleet still at sea.
    if (controller.moveUndo.unit) controller.moveUndo.fleetDrivenOut = true;
}

namespace {

// Whether the fleet lies in a port held by an enemy of its country.
bool InEnemyPort(const cGame& game, const cFleet& fleet) {
    return game.map && game.seaGraph.IsValidId(fleet.node) &&
           !game.seaGraph.MayEnter(fleet.node, fleet.owner, false, *game.map);
}

// The fleets `pick` chooses leave their port; a fleet that leaves may change the list, so a copy is walked.
template <class Pick>
void FleetsLeave(cGame& game, Pick pick) {
    const std::vector<cFleet*> lying = game.fleets;
    for (cFleet* fleet : lying)
        if (fleet && pick(*fleet)) game.FleetLeaveEnemyPort(*fleet);
}

}  // namespace

void FleetsLeaveEnemyPorts(cGame& game) {
    FleetsLeave(game, [&game](const cFleet& fleet) { return InEnemyPort(game, fleet); });
}

void cGame::FleetsLeaveEnemyPort(int nodeId) {
    FleetsLeave(*this, [nodeId](const cFleet& fleet) { return fleet.node == nodeId; });
}

void cGame::EnemyFleetsLeavePort(int nodeId) {
    FleetsLeave(*this, [this, nodeId](const cFleet& fleet) { return fleet.node == nodeId && InEnemyPort(*this, fleet); });
}

