// The game's side of supply: the calculator over the game's containers, and the pass of the end of the impulse.
#include "game/game.h"

#include "kit/game_lock.h"
#include "map/topography.h"
#include "units/supply_calculator.h"

#include "kit/poison.h"

void cGame::CreateSupplyCalculator() {
    // A game built in code has no strategic movement yet; the pass needs one for the groups it sets.
    if (!strategicMovement) strategicMovement = std::make_unique<cStrategicMovement>();
    sSupplyWorld world;
    world.map = map.get();
    world.cities = &cities;
    world.countries = &countries;
    world.relations = &relations;
    world.units = &units;
    world.fleets = &fleets;
    world.movement = strategicMovement.get();
    world.convoys = convoyTable.get();
    world.pbemGame = &info.pbem;
    world.postInfoMessage = [this](std::wstring_view text) { host_->PostInfoMessage(text); };
    controller.supplyCalculator = std::make_unique<cSupplyCalculator>(world);
    controller.supplyCalculator->AllocateGrid();
}

void cGame::RunSupplyPass() {
    // No frame and no player action may see half-updated supply or a list being rebuilt.
    GameLockGuard lock(__FILE__, __LINE__);
    if (!controller.supplyCalculator) CreateSupplyCalculator();
    seaGraph.ClearConvoyRecords();
    controller.supplyCalculator->Run();
    controller.supplyCalculator->SupplyFromMulberries();
    controller.supplyCalculator->SupplyFromShips();
}

sStrategicWorld cGame::StrategicWorld() {
    sStrategicWorld world;
    world.map = map.get();
    world.countries = &countries;
    world.world = &controller.topography;
    world.cities = &cities;
    return world;
}
