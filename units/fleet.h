// Fleets: the record of one task force of ships lying in one node of the sea graph.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class cJednostkaMorska;
class cSeaGraph;

// A plain record. The game's fleet list owns the fleets; a fleet holds its ships without owning them (the
// game's naval units do), and every ship's fleet pointer points back to the fleet that lists it. The
// movement, splitting, strikes and the computer's missions come with the naval units.
class cFleet {
public:
    static constexpr size_t kNameLength = 100;  // characters with the terminator: 99 are kept

    cFleet() = default;
    cFleet(const cFleet&) = delete;
    cFleet& operator=(const cFleet&) = delete;

    const std::wstring& GetName() const { return name_; }
    // Keeps the first 99 characters.
    void SetName(std::wstring_view text) { name_ = text.substr(0, kNameLength - 1); }

    // Leaves a port that an enemy has taken for the node's first linked sea zone; false (the fleet stays)
    // when the node has none.
    bool LeaveEnemyPort(const cSeaGraph& graph);

    int owner = 0;                    // country ID
    std::vector<int> reachableNodes;  // scratch of the reach computation (sea node IDs)
    int id = 0;
    int node = -1;                    // sea node ID; -1 none
    int formation = 0;                // 0 regular, 1 raiders
    std::vector<cJednostkaMorska*> ships;
    bool moved = false;               // moved in this impulse
    int aiOrder = 0;                  // the computer's mission; 0 none
    int aiDestinationNode = -1;
    int aiInvasionColumn = -1;
    int aiInvasionRow = -1;
    bool active = true;

private:
    std::wstring name_;
};
