// The load's checks that tie every hex to the scenario's countries and sea graph.
#include "map/load_checks.h"

#include <string>

#include "kit/console.h"
#include "kit/fatal.h"
#include "kit/format.h"
#include "map/hex_map.h"
#include "map/sea_graph.h"

#include "kit/poison.h"

// Walks the grid and ends the load at the first hex whose country IDs or sea node do not fit the
// scenario. A table of member pointers lets one loop test controller, owner and original owner in
// that order, each with its own log line and English name. The sea node comes last, so a hex with
// both faults is reported for its country. The map and graph are only read, and a return means
// that each hex passed.
void ValidateHexReferences(const cMap& map, const cSeaGraph& graph, int countryCount, std::wstring_view mapFile) {
    struct sCountryField {
        cWatched<uint8_t> sHex::*value;
        const wchar_t* line;  // the log's own line
        const wchar_t* name;
    };
    static constexpr sCountryField kCountryFields[] = {
        {&sHex::controller, L"ERR: Hex (%d, %d) ma nieprawidlowego posiadacza (%d)", L"controller"},
        {&sHex::owner, L"ERR: Hex (%d, %d) ma nieprawidlowego wlasciciela (%d)", L"owner"},
        {&sHex::originalOwner, L"ERR: Hex (%d, %d) ma nieprawidlowego wlasciciela pierwotnego (%d)", L"original owner"},
    };
    for (int column = 0; column < map.GetWidth(); ++column)
        for (int row = 0; row < map.GetHeight(); ++row) {
            const sHex& hex = map.GetHex(column, row);
            for (const sCountryField& field : kCountryFields) {
                // With 5 countries, ID 5 passes on land and water, 6 fails on both, and 0 passes
                // on water only.
                const int id = hex.*field.value;
                // Water belongs to nobody; every land hex to a country of the game.
                const bool valid = id <= countryCount && (id >= 1 || (id == 0 && hex.IsWater()));
                if (valid) continue;
                // Logged first, because the fatal exit below does not come back.
                Log(Format(field.line, column, row, id));
                FatalExit(Format(L"ERROR: %s: the %s of hex (%d, %d) is %d, which names no country of the game (1 to %d)",
                                 std::wstring(mapFile), field.name, column, row, id, countryCount),
                          1);
            }
            if (hex.seaNode != 0 && !graph.IsValidId(hex.seaNode))
                FatalExit(Format(L"ERROR: %s: hex (%d, %d) has sea node %d, but there are %d sea nodes",
                                 std::wstring(mapFile), column, row, static_cast<int>(hex.seaNode), graph.NodeCount()),
                          1);
        }
}
