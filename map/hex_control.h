// Control and capture of hexes: the record of one change of controller and the seam for a port's fleets.
#pragma once

// One change of a hex's controller made by a moving unit, kept so that the move can be undone.
struct sHexChange {
    int column = 0;
    int row = 0;
    int previousController = 0;
    int controller = 0;  // the country the change gave it: an undo finds the hex as the move left it, or none
    friend bool operator==(const sHexChange&, const sHexChange&) = default;
};

class cUnit;

// What a change of control needs of the sea graph, the fleets and the pools, which the map does not hold:
// the game fills it, tests fake it.
class cPortServices {
public:
    virtual ~cPortServices() = default;
    // ID of the sea node whose main hex is (column, row); -1 when there is none.
    virtual int FindNodeByMainHex(int column, int row) const = 0;
    // Every fleet lying in the node leaves it for a neighbouring node, in the order of the game's fleet list.
    virtual void FleetsLeaveEnemyPort(int nodeId) = 0;
    // Only the fleets lying in the port node whose countries are at war with its holder leave, in list order.
    virtual void EnemyFleetsLeavePort(int nodeId) = 0;
    // The unit standing on a hex its country may no longer hold leaves the map for its pool.
    virtual void UnitLeavesForPool(cUnit& unit) = 0;
};
