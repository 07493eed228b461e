// Fleets: the record of one task force lying in a sea node, as the fleet table and the game hold it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class cJednostkaMorska;

class cFleet {
public:
    static constexpr size_t kNameLength = 100;  // characters with the terminator: 99 are kept

    int owner = 0;         // country ID
    int id = 0;
    std::wstring name;
    int seaNode = 0;       // sea-graph node ID
    int formation = 0;     // 0 regular, 1 raiders
    bool moved = false;
    int aiOrder = 0;
    int aiDestination = -1;
    int aiInvasionColumn = -1;
    int aiInvasionRow = -1;
    bool active = true;
    std::vector<cJednostkaMorska*> ships;  // owned by the unit lists

    void SetName(std::wstring_view text) { name = text.substr(0, kNameLength - 1); }
};

// The game's fleets in list order; the game owns them.
using FleetList = std::vector<std::unique_ptr<cFleet>>;
