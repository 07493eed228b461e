// commanders.csv: the commanders' reader and writer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class cCountryList;
struct sOutOfRange;
struct sUnitLists;

constexpr int kCommanderColumns = 7;

// Reads commanders.csv through the folder pattern into the lists' commanders (deleted first), in file order,
// none leading a unit yet. Fatal (code 1): a missing file; a commander whose country names no country, whose
// ID an earlier row has, or with a number outside its column's range; in a saved game, a file without its header.
void LoadCommanders(std::wstring_view folderPattern, const cCountryList& countries, sUnitLists& units,
                    bool savedGame = false);
// Writes commanders.csv into the folder; false (logged) when it cannot be written.
bool WriteCommanders(std::wstring_view folder, const sUnitLists& units);
// The invariant check's part of commanders.csv: one entry for each value outside the reader's range.
void CheckCommanderRanges(const sUnitLists& units, std::vector<sOutOfRange>& found);
