// The move of a land or air unit as one checked order: the check that answers why not, and the execution
// that builds the path, lifts the unit and starts its walk. The player's click, the computer and brv use it.
#pragma once

#include <vector>

#include "game/unit_move.h"

class cGame;
class cMap;
class cUnit;

enum class eMoveRefusal {
    kNone,
    kMoveUnderWay,      // another unit is walking
    kNotAMover,         // a ship or a unit without action points of its own
    kUnitOffMap,
    kNotOnItsHex,       // the unit is not the one its hex holds
    kHexOffMap,
    kStandsThere,       // the target is the unit's own hex
    kHexHeld,           // another unit that is not an enemy holds the target
    kNotInRange,        // not adjacent and not in the move range
    kRangeLeadsNowhere, // the range's way back does not reach the unit
};

// Why the unit may not move to the hex now, or kNone. Changes nothing and logs nothing.
eMoveRefusal CheckMove(const cGame& game, const cUnit& unit, int column, int row);
// The reason in words, as brv prints it.
const char* MoveRefusalText(eMoveRefusal refusal);
// The order: the check, then the path (with the undo record), the unit off its hex and the walk under
// way in the controller's move; the caller plays the walk. A refusal changes nothing; the path's own
// refusals are logged as ERROR lines.
eMoveRefusal StartMove(cGame& game, cUnit& unit, int column, int row);

// The path's part of the check, shared with the path builder: the refusal, and the steps when `path` is
// given (first step first). With `log`, the refusals and the steps found are logged.
eMoveRefusal PlanMovePath(const cMap& map, const cUnit& unit, int column, int row, std::vector<sPathStep>* path,
                          bool log);
