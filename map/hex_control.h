// Control and capture of hexes: the record of one change of controller and the seam for a port's fleets.
#pragma once

// One change of a hex's controller made by a moving unit, kept so that the move can be undone.
struct sHexChange {
    int column = 0;
    int row = 0;
    int previousController = 0;
    friend bool operator==(const sHexChange&, const sHexChange&) = default;
};

// What a capture needs of the sea graph and the fleets, which the map does not hold: the game fills it,
// tests fake it.
class cPortServices {
public:
    virtual ~cPortServices() = default;
    // ID of the sea node whose main hex is (column, row); -1 when there is none.
    virtual int FindNodeByMainHex(int column, int row) const = 0;
    // Every fleet lying in the node leaves it for a neighbouring node, in the order of the game's fleet list.
    virtual void FleetsLeaveEnemyPort(int nodeId) = 0;
};
