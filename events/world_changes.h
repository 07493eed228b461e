// What an event changed in the world: a snapshot of units, fleets, commanders, hexes, cities, ports and the
// computer players' data before, and the lines that name every difference after.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

class cGame;

struct sWorldSnapshot {
    struct sUnit {
        int owner = 0;
        std::wstring at;  // "C,R", "reserve" or "node:<ID>"
        bool operator==(const sUnit&) const = default;
    };
    struct sHexState {
        int controller = 0, owner = 0, original = 0, fort = 0, weather = 0, roll = 0;
    };
    std::map<std::pair<std::wstring, int>, sUnit> units;  // ("land" | "air" | "ship", ID)
    std::map<int, std::pair<int, int>> fleets;            // ID -> (owner, node)
    std::map<int, int> commanders;                        // ID -> country
    std::vector<sHexState> hexes;                         // row-major, as the map
    int width = 0;
    std::map<std::pair<int, int>, std::vector<std::pair<std::wstring, std::wstring>>> cities;  // hex -> fields
    std::map<int, int> ports;                                                                  // node -> max size
    std::map<int, std::vector<std::pair<std::wstring, std::wstring>>> ai;  // country -> (ai_data.csv key, value)
};

// Call under the game lock.
sWorldSnapshot TakeWorldSnapshot(const cGame& game);
// One line per difference, in this order: "unit_added=<land|air|ship>:<ID> owner=<O> at=<C,R|reserve|node:<ID>>",
// "unit_removed=<kind>:<ID> owner=<O>", "fleet_added=<ID> owner=<O> node=<N>", "commander_added=<ID>
// country=<C>", "hexes_changed=<N>" followed by "hex=C,R <field>=<old>-><new>" for the first 20 changed
// fields (controller, owner, original, fort, weather, roll), "city=C,R <field>=<old>-><new>", "port=<ID>
// max_size=<old>-><new>" and "ai country=<ID> <key>=<old>-><new>".
std::vector<std::wstring> DescribeWorldChanges(const sWorldSnapshot& before, const sWorldSnapshot& after);
