// The load's checks that tie every hex to the scenario's other tables: its countries and its sea graph.
#pragma once

#include <string_view>

class cMap;
class cSeaGraph;

// Every hex's controller, owner and original owner name a country of the game (1 to countryCount; water
// may also hold 0), and its sea node is 0 or a node of the graph. The first value that fails, hex by hex
// column by column, logs its own line and ends the load with a fatal error naming the map file, the hex and
// the value. The game's load calls it once the countries, the map and the sea graph are read, in place of a
// check that only logged: a hex without a valid country or node would end or corrupt the game at its first
// use in play.
void ValidateHexReferences(const cMap& map, const cSeaGraph& graph, int countryCount, std::wstring_view mapFile);
