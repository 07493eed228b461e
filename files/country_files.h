// countries.csv, relations.csv and losses.csv: the countries reader and the three writers of the save set.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class cCountryList;
class cRelationsMatrix;
class cScenarioConstants;
struct sOutOfRange;

// Fields of a countries.csv row: 69 are needed, a 70th is the skin name.
constexpr int kCountryColumnsNeeded = 69;
constexpr int kCountryColumns = 70;

// Reads countries.csv through the folder pattern into the list (emptied first), in file order. Each
// country gets its flag (from the scenario's folder or the game's), its unit sheet and its own copy of
// the scenario's consts.csv, or the global block when that cannot be read. Fatal (code 1): a row of fewer
// than 69 fields (70 in a saved game), a field that is no number where one belongs, a missing file, and an ID that is not the row's place in the list (IDs must
// run 1, 2, 3 ..., since every rule finds a country at ID - 1); a number outside its column's range; in a saved
// game (`savedGame`), a file that does not begin with its header line.
void LoadCountries(std::wstring_view folderPattern, std::wstring_view scenarioName, const cScenarioConstants& global,
                   cCountryList& countries, bool savedGame = false);

// Reads relations.csv and losses.csv through the folder pattern into the matrix (reset to `count`
// countries first). Each file holds one row per country, each ID once: the ID, the name, and one value per
// country (war 0 or 1; the losses a real from 0 to 1 000 000). A missing file, a row cut short or with a
// field that is no number or outside its range, an ID given twice or missing, and in a saved game a file
// without its header line end the load (code 1) naming the file, line and field.
void LoadRelations(std::wstring_view folderPattern, int count, cRelationsMatrix& relations, bool savedGame = false);

// The writers take the folder without a trailing separator. Each logs its lines and returns false when
// the file cannot be written; none ends the process.
bool WriteCountries(std::wstring_view folder, const cCountryList& countries);
// The invariant check's part of countries.csv: one entry for each value of a country that a save would hold and
// its reader refuse (the reader's own column ranges).
void CheckCountryRanges(const cCountryList& countries, std::vector<sOutOfRange>& found);
bool WriteRelations(std::wstring_view folder, const cCountryList& countries, const cRelationsMatrix& relations);
bool WriteLosses(std::wstring_view folder, const cCountryList& countries, const cRelationsMatrix& relations);
// The invariant check's part of losses.csv: one entry for each sum of losses outside the reader's range.
void CheckLossRanges(const cRelationsMatrix& relations, std::vector<sOutOfRange>& found);
