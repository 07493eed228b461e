// land_units.csv, air_units.csv, naval_units.csv, fleets.csv and unit_names.csv: readers, writers and the
// load steps that put the units read where they belong.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <vector>

class cCountryList;
class cFleet;
class cMap;
struct sOutOfRange;
struct sUnitLists;

constexpr int kLandUnitColumns = 33;
constexpr int kAirUnitColumns = 19;
constexpr int kNavalUnitColumnsNeeded = 14;  // the fifteenth, Last turn in port, may be missing
constexpr int kFleetColumns = 11;

// Consts slot of an artificial harbour's lifetime in months (row 135, value 4).
constexpr int kSlotHarbourLifetime = 1131;

// A message box for a data problem that does not stop the load (caption, text).
using WarningBox = std::function<void(std::wstring_view caption, std::wstring_view text)>;

// The readers take the folder pattern, empty their target first and read the rows in file order. Every
// reader ends the load (code 1) on a missing file, and with a line naming file, line and field on a unit
// whose owner names no country, whose type is not of its file, or whose hex is neither on the map nor
// (-1, -1), whose ID an earlier row of the file has, or with a number outside its column's range. In a saved
// game (`savedGame`), whose writer always writes the header, a file that does not begin with it is a load
// error too. The commanders must be read first: units are linked to theirs.

// Every land unit goes to the land list; the game object puts carried and reserve units in their places.
void LoadLandUnits(std::wstring_view folderPattern, const cCountryList& countries, const cMap& map, sUnitLists& units,
                   bool savedGame = false);
// Air units on the map and in reserve alike go to the air list. A row whose reserve flag disagrees with its
// hex is dropped, and the dropped rows are reported once through the warning box.
void LoadAirUnits(std::wstring_view folderPattern, const cCountryList& countries, const cMap& map, sUnitLists& units,
                  const WarningBox& warningBox, bool savedGame = false);
// Ships of the file go to the naval list; the game object finds their fleets.
void LoadNavalUnits(std::wstring_view folderPattern, const cCountryList& countries, sUnitLists& units,
                    bool savedGame = false);
// With a map, a fleet's invasion hex must lie on it or be (-1, -1); its computer's order is always one of
// eFleetAiOrder. Each fleet keeps the line it came from for the checks made once the sea graph is loaded.
void LoadFleets(std::wstring_view folderPattern, const cCountryList& countries, std::vector<cFleet*>& fleets,
                bool savedGame = false, const cMap* map = nullptr);
// Sets the countries' unit-type names and keeps the file's bytes for the next save. Fatal (code 1): a missing
// file, a unit type or header country that is no whole number, a unit type outside 1 to 17 or given twice; in
// a saved game a file without its header line (first field empty).
void LoadUnitNames(std::wstring_view folderPattern, cCountryList& countries, std::string& fileBytes,
                   bool savedGame = false);

// The writers take the folder; each returns false (logged) when its file cannot be written.
bool WriteLandUnits(std::wstring_view folder, const sUnitLists& units);
bool WriteAirUnits(std::wstring_view folder, const sUnitLists& units);
bool WriteNavalUnits(std::wstring_view folder, const sUnitLists& units);
bool WriteFleets(std::wstring_view folder, const std::vector<cFleet*>& fleets);
bool WriteUnitNames(std::wstring_view folder, const std::string& fileBytes);

// The invariant check's part of the unit tables: one entry for each value of a unit, ship or fleet that a
// save would hold and its reader refuse (the readers' own column ranges).
void CheckUnitRanges(const sUnitLists& units, const std::vector<cFleet*>& fleets, std::vector<sOutOfRange>& found);
