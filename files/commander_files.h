// commanders.csv: the commanders' reader and writer.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class cCountryList;
struct sUnitLists;

constexpr int kCommanderColumns = 7;

// Reads commanders.csv through the folder pattern into the lists' commanders (deleted first), in file order,
// none leading a unit yet. Fatal (code 1): a missing file; a commander whose country names no country, whose
// ID an earlier row has, or with a number outside its column's range; in a saved game, a file without its header.
void LoadCommanders(std::wstring_view folderPattern, const cCountryList& countries, sUnitLists& units,
                    bool savedGame = false);
// A contradiction between tables of a loaded game, placed as a load error names it.
struct sTableContradiction {
    std::wstring file;
    long long line = 0;
    std::wstring field;
    std::wstring problem;
};

// The first commander whom a unit names while his state says he leads nobody (not assigned, or on his way to
// headquarters): the computer would give him a second unit. Named at his commanders.csv line and State field;
// none when every link and state agree. Runs over the loaded units, once the unit files are read.
std::optional<sTableContradiction> FindCommanderStateContradiction(std::wstring_view folderPattern,
                                                                   const sUnitLists& units);
// Writes commanders.csv into the folder; false (logged) when it cannot be written.
bool WriteCommanders(std::wstring_view folder, const sUnitLists& units);
// The invariant check's part of commanders.csv: one line for each value outside the reader's range.
void CheckCommanderRanges(const sUnitLists& units, std::vector<std::wstring>& lines);
