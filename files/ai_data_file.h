// ai_data.csv: the computer opponent's configuration of every country, read after the load and saved.
#pragma once

#include <string_view>
#include <vector>

class cCountryList;
class cMap;
class cSeaGraph;
struct sOutOfRange;

// Reads ai_data.csv through the folder pattern into the countries' records, appending to their lists. Lines
// are read whole, however long. Fatal (code 1): a missing file; an unknown keyword with a value; a city
// coordinate without a city, an obligatory target that is not a port; a value before any Country line or under
// an ID that names no country; a value that is not a number (or is empty) or lies outside ±1 000 000 (for the
// invasions' time limit, InvasionSeaSince and InvasionSeaRests: a sea node below 1 or an impulse below 0); in a
// saved game, a file without its header line or without the part of a country. In any file, a list of pairs (the
// sea nodes and the city hexes) with a value left over, and, with the sea graph given, a sea node the graph lacks
// (InvasionSeaSince, InvasionSeaRests, SeaZonesToPatrol). A save without the time-limit lines loads with no count
// running.
void LoadAiData(std::wstring_view folderPattern, const cMap& map, const cSeaGraph* seaGraph, cCountryList& countries,
                bool savedGame = false);
// Writes ai_data.csv into the folder; false (logged) when it cannot be written.
bool WriteAiData(std::wstring_view folder, const cCountryList& countries);
// The invariant check's part of ai_data.csv: one entry for each value the writer would write and the reader
// refuse (a number outside ±1 000 000, an obligatory target that is no port).
void CheckAiDataRanges(const cCountryList& countries, std::vector<sOutOfRange>& found);
