// What the units manager lists for a country and what its button may do: the rows of the units on the map or
// waiting in the reserve pools, by category, and the select or deploy button's state. The dialog and brv show
// the same.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class cGame;
class cUnit;

enum class eManagerMode { kOnMap = 0, kToDeploy = 1 };

// One row: the unit's category and ID (found again before any use) and its cells joined by ';'.
struct sUnitsManagerRow {
    int category = 0;
    int id = 0;
    std::wstring text;
};

// The filter bit of a type is bit (type mod 20) of its category's mask.
struct sUnitsManagerFilter {
    uint32_t land = 0xFFFFFFFFu;
    uint32_t air = 0xFFFFFFFFu;
    uint32_t naval = 0xFFFFFFFFu;
};

std::vector<sUnitsManagerRow> UnitsManagerRows(cGame& game, int countryId, eManagerMode mode, int category,
                                               const sUnitsManagerFilter& filter);

// The button for the row's unit: select on the map, deploy from the pool (its readiness); the hint's text.
struct sUnitsManagerButton {
    bool enabled = false;
    std::wstring hint;
};
sUnitsManagerButton UnitsManagerButton(cGame& game, int countryId, eManagerMode mode, const sUnitsManagerRow* row);

// The unit of the category and ID the manager lists: on the map, or in the pools while choosing what to
// deploy; null for none.
cUnit* FindManagerUnit(cGame& game, eManagerMode mode, int category, int id);
