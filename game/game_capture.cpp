// The game's side of hex control: the map's border bits over the sea graph and the units displaced by a
// change of control (the fleets of a port are fleet_port.cpp's).
#include "game/game.h"

#include "game/area_control.h"
#include "map/hex_map.h"

#include "kit/poison.h"

void cGame::UpdateSeaZoneBorders() {
    if (!map) return;
    map->SetPortServices(this);
    map->UpdateSeaZoneBorders(seaGraph);
}

void cGame::UnitLeavesForPool(cUnit& unit) {
    // An undo could not bring the unit back from its pool, so the move that displaced it stays made.
    controller.moveUndo.EndBy(eUndoEnd::kUnitToPool);
    SendUnitToPool(&unit);
}
