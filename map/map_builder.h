// The map-building tool's weather tables: fixed weather states and the snow and mud chance areas.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class cMap;

// Which chance table an area file adds to: winter_area.csv raises the snow chances, mud_area.csv the mud.
enum class eChanceTable { Snow, Mud };

// weather.csv: "column;row;state;flag" pins a hex's weather (flag 1: the monthly roll applies, else not).
// Entries off the map, with a state that is no weather, or with fields that are not whole numbers are
// skipped with a warning naming the line. Logs "ERROR: file does not exist" when the file is missing.
void ApplyWeatherTable(cMap& map, const std::wstring& path);

// winter_area.csv / mud_area.csv: "firstColumn;firstRow;lastColumn;rowBound;Jan;...;Dec" adds the monthly
// percentages to every hex of columns first..last and rows first..rowBound-1 that lies on the map. An empty
// (or missing) monthly field counts as 0 with one warning for the line; overlapping areas add up, capped
// at 255.
void ApplyChanceAreas(cMap& map, const std::wstring& path, eChanceTable table);

// A whole decimal number (spaces around it allowed); nothing for anything else.
std::optional<int> ParseTableInt(std::wstring_view text);
