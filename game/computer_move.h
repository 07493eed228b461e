// A computer unit's move as the worker hands it to the main thread: the path, its steps and its end.
#pragma once

#include <vector>

class cJednostka;
class cMap;

struct sPathStep {
    int column = 0;
    int row = 0;
    int cost = 0;  // action points the step spends
};

// From its start until its last step the unit stands on no hex (its start hex holds nothing): only the
// steps below place it again, on the main thread's frames or all at once.
struct sComputerMove {
    cJednostka* unit = nullptr;
    std::vector<sPathStep> path;  // the steps still to go, the next first
    int startColumn = -1;
    int startRow = -1;
    bool active() const { return unit != nullptr; }
};

// Starts the unit's move to the hex: the path, then the unit leaves its hex. Until the player's paths
// come the path is the one step to the target, with the cost of the target's entry in the unit's last
// move range (0 when it has none). False, and nothing changed, when the unit is not on the map or the
// target is off the map, held or the unit's own hex. Call under the game lock.
bool StartComputerMove(cMap& map, cJednostka& unit, int column, int row, sComputerMove& move);
// One step along the path: the unit's column and row become the step's and it spends the step's cost. A
// held next hex ends the move where the unit stands. True while steps remain; after the last step the unit
// stands on its hex and the move is over (unit null). Call under the game lock.
bool StepComputerMove(cMap& map, sComputerMove& move);
// Plays every remaining step at once (a stop, a host without animation).
void FinishComputerMove(cMap& map, sComputerMove& move);
