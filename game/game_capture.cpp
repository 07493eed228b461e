// The game's side of hex control: the map's border bits over the sea graph, the fleets of a captured port
// and the units displaced by a change of control.
#include "game/game.h"

#include <vector>

#include "game/area_control.h"

#include "map/hex_map.h"
#include "units/fleet.h"

#include "kit/poison.h"

void cGame::UpdateSeaZoneBorders() {
    if (!map) return;
    map->SetPortServices(this);
    map->UpdateSeaZoneBorders(seaGraph);
}

void cGame::FleetsLeaveEnemyPort(int nodeId) {
    // A fleet that leaves may change the list; walk a copy.
    const std::vector<cFleet*> lying = fleets;
    for (cFleet* fleet : lying)
        if (fleet && fleet->node == nodeId) FleetLeaveEnemyPort(*fleet);
}

void cGame::UnitLeavesForPool(cUnit& unit) {
    // An undo could not bring the unit back from its pool, so the move that displaced it stays made.
    controller.moveUndo.Forget();
    SendUnitToPool(&unit);
}
