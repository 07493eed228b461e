// A computer unit's move: the path, its steps and the placing of the unit at its end.
#include "game/computer_move.h"

#include "kit/console.h"
#include "map/hex_map.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {

// The unit takes the hex it stands on; when that hex is held after all, its start hex.
void PlaceAtEnd(cMap& map, sComputerMove& move) {
    cJednostka& unit = *move.unit;
    move.path.clear();
    move.unit = nullptr;
    if (!map.IsInside(unit.column, unit.row) || map.GetHex(unit.column, unit.row).unit) {
        unit.column = move.startColumn;
        unit.row = move.startRow;
    }
    sHex& hex = map.GetHex(unit.column, unit.row);
    if (hex.unit && hex.unit != &unit) {
        Log(L"ERROR: %s cannot end its move: the hex (%i,%i) is held", unit.GetName(), unit.column, unit.row);
        return;
    }
    hex.unit = &unit;
}

}  // namespace

bool StartComputerMove(cMap& map, cJednostka& unit, int column, int row, sComputerMove& move) {
    if (!unit.IsOnMap() || !map.IsInside(unit.column, unit.row) || map.GetHex(unit.column, unit.row).unit != &unit)
        return false;
    if (!map.IsInside(column, row) || map.GetHex(column, row).unit) return false;
    int cost = 0;
    for (const sReachableHex& entry : unit.reachableHexes)
        if (entry.column == column && entry.row == row) cost = entry.cost;
    move.unit = &unit;
    move.path.assign(1, sPathStep{column, row, cost});
    move.startColumn = unit.column;
    move.startRow = unit.row;
    map.GetHex(unit.column, unit.row).unit = nullptr;
    return true;
}

bool StepComputerMove(cMap& map, sComputerMove& move) {
    if (!move.active()) return false;
    if (!move.path.empty()) {
        const sPathStep step = move.path.front();
        if (!map.IsInside(step.column, step.row) || map.GetHex(step.column, step.row).unit) {
            // Someone stands there: the move ends where the unit is.
            move.path.clear();
        } else {
            move.path.erase(move.path.begin());
            move.unit->column = step.column;
            move.unit->row = step.row;
            move.unit->AddActionPoints(-step.cost);
        }
    }
    if (!move.path.empty()) return true;
    PlaceAtEnd(map, move);
    return false;
}

void FinishComputerMove(cMap& map, sComputerMove& move) {
    // Every step removes one entry of the path, so the path bounds the loop.
    while (StepComputerMove(map, move)) {
    }
}
