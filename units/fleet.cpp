// A fleet of ships: its moves between the nodes of the sea graph.
#include "units/fleet.h"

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
