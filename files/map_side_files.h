// cities.csv, sea_nodes.csv, convoys.csv, PlayerDefinedPlaces.txt, flags.txt, topography.csv and the two city
// info files: readers and writers of the tables that describe places on the map.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class cCity;
class cConvoyTable;
class cCountryList;
class cMap;
class cSeaGraph;
class cStrategicMovement;
struct sOutOfRange;

constexpr int kCityColumns = 8;
constexpr int kConvoyColumns = 6;
constexpr int kEventFlagCount = 40000;

// The game's cities; the list owns them.
using CityList = std::vector<cCity*>;
void DeleteCities(CityList& cities);

// Deletes the cities held, then appends one per row of at least 8 fields. Fatal (code 1): a missing file, a
// city off the map, a number outside its column's range; in a saved game, a file without its header line.
void LoadCities(std::wstring_view folderPattern, const cMap& map, CityList& cities, bool savedGame = false);
// Sets every city as the city of its hex.
void SetCitiesOnHexes(cMap& map, const CityList& cities);
// Empties the table, sizes it to the countries and reads the convoys. Fatal (code 1): a missing file, a
// node that is no node of the graph or whose main hex holds no port, an owner that names no country, an ID an
// earlier row has, a number outside its column's range; in a saved game, a file without its header line.
void LoadConvoys(std::wstring_view folderPattern, const cSeaGraph& graph, const cMap& map, const cCountryList& countries,
                 cConvoyTable& convoys, bool savedGame = false);
// Unsets the ten places, then reads them; a missing file leaves them unset (in a saved game it is fatal, as
// is a file without its header line). Fatal (code 1): a line that is not two whole numbers from -1 to 32 767.
void LoadPlayerDefinedPlaces(std::wstring_view folderPattern, cMap& map, bool savedGame = false);
// Every flag becomes 0, then the file's "N;V" lines set theirs. Fatal (code 1): a missing file, a line that is
// not two whole numbers (the flag 0 to 39 999), a flag given twice; in a saved game a file without its header.
void LoadFlags(std::wstring_view folderPattern, std::vector<int>& flags, bool savedGame = false);
// Saved games: the per-country groups of cities, into the strategic movement object (already sized to the
// countries). Fatal (code 1): a missing file or one without its header line, an unknown keyword, a line with
// the wrong number of fields or a field that is no whole number, a line before any Country line, a country
// that is no country, given twice or missing, a City line off the map or on a hex without a city.
void LoadTopography(std::wstring_view folderPattern, const cMap& map, cStrategicMovement& movement);
// Gives every city per-country supply and convoy tables of the countries' size, all 0.
void SizeCityTables(const CityList& cities, int countryCount);
// Saved games: the cities' supply tables and convoy flags (tables sized first). Fatal (code 1): a missing
// file or one without its header line, a row that is not a city's hex and one whole number per country
// (supply within ±1 000 000, a convoy flag 0 or 1), a city given twice or without its row.
void LoadCitiesSupplyAndConvoyInfo(std::wstring_view folderPattern, const cMap& map, const CityList& cities,
                                   int countryCount);

// The invariant check's part of cities.csv, cities_supply_info.csv and convoys.csv: one entry for each value
// outside the readers' ranges.
void CheckCityAndConvoyRanges(const CityList& cities, const cConvoyTable* convoys, std::vector<sOutOfRange>& found);

// The writers take the folder; each returns false (logged) when its file cannot be written.
bool WriteCities(std::wstring_view folder, const CityList& cities);
bool WriteSeaNodes(std::wstring_view folder, const cSeaGraph& graph);
bool WriteConvoys(std::wstring_view folder, const cSeaGraph& graph, const cConvoyTable& convoys);
// Logs "Unable to save PlayerDefinedPlaces.txt" and returns false when the file cannot be written whole.
bool WritePlayerDefinedPlaces(std::wstring_view folder, const cMap& map);
bool WriteFlags(std::wstring_view folder, const std::vector<int>& flags);
bool WriteTopography(std::wstring_view folder, const cStrategicMovement& movement, int countryCount);
// One value per country on every city's row; a table shorter than that is written padded with 0.
bool WriteCitiesSupplyInfo(std::wstring_view folder, const CityList& cities, int countryCount);
bool WriteCitiesConvoyInfo(std::wstring_view folder, const CityList& cities, int countryCount);
