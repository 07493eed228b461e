// The countries' map colours read again when the units skin changes: the scenario's, then the skin's own.
#pragma once

#include <string_view>

class cCountryList;

// Color1 and Color2 of every country from fields 4 and 5 of the game's countries.csv (through the folder
// pattern; reading stops at a row of fewer than 5 fields or an ID past the list), then from the units skin
// folder's countries.csv, where a row of 4 or more fields sets the colours of country ID (field 1) from fields
// 3 and 4, a row of 2 fields (the version) is skipped, and a row of 1 or 3 fields or an ID past the list ends
// the file. Either file may be missing. Comment and empty lines are skipped.
void ReloadCountryColours(std::wstring_view folderPattern, std::wstring_view unitsSkinFolder, cCountryList& countries);
