// The game's side of hex control: the map's border bits over the sea graph and the fleets of a captured port.
#include "game/game.h"

#include <vector>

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
