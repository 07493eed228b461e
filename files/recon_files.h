// airrecon_units.csv and airship_attacks.csv: what the countries learned through the air this impulse.
#pragma once

#include <string_view>

class cCountryList;
class cMap;

// Appends, per country, the unit standing on each listed hex to its discovered units. A missing file is
// logged and leaves the lists as they are; a line naming no country is skipped with a WARNING. Fatal (code 1):
// a line that is not two fields, a field that is no whole number; in a saved game a file without its header.
void LoadAirReconUnits(std::wstring_view folderPattern, const cMap& map, cCountryList& countries, bool savedGame = false);
// Appends each report to its defender's air-attack reports; the same rules as above.
void LoadAirshipAttacks(std::wstring_view folderPattern, cCountryList& countries, bool savedGame = false);

// The writers take the folder; each returns false (logged) when its file cannot be written.
bool WriteAirReconUnits(std::wstring_view folder, const cCountryList& countries);
// UTF-16LE without byte-order mark, LF line ends. A line break inside a report is written as a blank, since
// the reader takes every line for a new report.
bool WriteAirshipAttacks(std::wstring_view folder, const cCountryList& countries);
