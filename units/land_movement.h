// Land unit movement: the move range on its private grid, and the terrain, zone-of-control and weather cost
// of entering a hex.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "units/unit_types.h"

class cJednostka;
class cJednostkaLadowa;
class cMap;
class cScenarioConstants;
struct sHex;

// Zone values of the range grid.
enum eMoveZone : uint8_t {
    kZoneFree = 0,
    kZoneOfControl = 1,  // next to an enemy unit
    kZoneBlocked = 2,
};

// Entry costs of this value or more mean "cannot enter".
constexpr int kBlockedEntryCost = 99999;

// The action points an attack costs the unit: its owner's attack cost at the row of the owner's doctrine
// (the assault pays it, the move range keeps it for the marking); never below 0.
int AttackCost(const cJednostka& unit);

// Action points to enter a land or water hex of this terrain and weather, with the zone-of-control extra
// when `zoneToZone`; below 0 counts as 0. The factors come from the owner's constants and country.
int EnterCost(const cScenarioConstants& constants, float winterMove, float mudMove, int terrain, int weather,
              bool zoneToZone);

// The window of the map a range computation works on: the square of side 2 x action points + 3 around the
// unit, cut to the map (cells off the map are never entered, so the records are the same).
struct sMoveGrid {
    int firstColumn = 0;
    int firstRow = 0;
    int columns = 0;
    int rows = 0;
    std::vector<uint8_t> zone;  // eMoveZone, column-major like the walk over the square
    std::vector<int> cost;
    std::vector<int8_t> back;

    bool Holds(int column, int row) const {
        return column >= firstColumn && column < firstColumn + columns && row >= firstRow &&
               row < firstRow + rows;
    }
    size_t Index(int column, int row) const {
        return static_cast<size_t>(column - firstColumn) * static_cast<size_t>(rows) +
               static_cast<size_t>(row - firstRow);
    }
};

// Builds the grid of the unit (zones from neutral land and enemy units; every cost unreached) and floods it
// from the unit's hex. Quiet: unseen enemy units block like seen ones. Exposed for the tests and the probe.
// The flood returns its work, the cells it gave a cheaper cost: at most six per cell of the grid, whatever
// the unit's action points.
void BuildMoveGrid(const cJednostkaLadowa& unit, bool quiet, sMoveGrid& grid);
size_t FloodMoveGrid(const cJednostkaLadowa& unit, sMoveGrid& grid);

// The one-hex move test: a neighbour that lies on the map, holds no unit, is not water and is held by
// nobody, the owner, an enemy or an ally.
bool CanStepOnto(const sHex& hex, int owner);
