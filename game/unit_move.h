// The unit move under way (its path of hex steps) and the record that lets the player undo the last move.
#pragma once

#include <vector>

#include "map/hex_control.h"
#include "map/hex_coord.h"

class cUnit;
class cUnitWorld;

// One step of a path: the hex entered and the action points it costs.
struct sPathStep {
    int column = 0;
    int row = 0;
    int cost = 0;
    friend bool operator==(const sPathStep&, const sPathStep&) = default;
};

// The unit being walked along its path, one step per animation tick.
struct sUnitMove {
    cUnit* unit = nullptr;         // null when no move runs; not owned
    int taker = 0;                 // the country that takes the hexes entered, recomputed at each step
    std::vector<sPathStep> path;   // remaining steps, first step first
    std::vector<sHexCoord> walked; // the start hex and every hex entered, for stepping back off a held hex
    sHexCoord end{-1, -1};         // where the last move ended

    bool Running() const { return unit != nullptr; }
    // One step; true while steps remain, false when the move has ended (the unit then stands on its hex).
    // Every change of controller is appended to `changes` when given.
    bool Step(cUnitWorld& world, std::vector<sHexChange>* changes);
    // Forgets the move without placing the unit (the unit is gone).
    void Clear();
};

// The order that ended a move's undo before the player took it: the unit's panel says which.
enum class eUndoEnd { kNone, kDeployment, kRailMove, kCombat, kUnitToPool };

// The last move or rebase of the player, so that it can be undone.
struct cMoveUndo {
    cUnit* unit = nullptr;  // null when there is nothing to undo; not owned
    int actionPoints = 0;
    int column = -1;
    int row = -1;
    std::vector<sHexChange> hexChanges;  // in the order made
    // A fleet was driven out of a port since the move began: handing the port back would not bring it back.
    bool fleetDrivenOut = false;
    // The unit whose record a later order ended, by category and ID (never followed), and that order.
    eUndoEnd ended = eUndoEnd::kNone;
    int endedCategory = -1;
    int endedId = 0;

    // Records the unit's state before a move; the hex changes start empty.
    void Record(cUnit& moving);
    // Forgets the record (the caller refreshes the unit panel).
    void Forget() { *this = cMoveUndo{}; }
    // Forgets the record because of a later order, remembering which unit's move the order ended.
    void EndBy(eUndoEnd order);
    // Whether the record of this unit's move was ended by a later order, and by which.
    eUndoEnd EndedFor(const cUnit& unit) const;
};
