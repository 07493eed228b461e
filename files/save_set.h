// The save set: every table of a game written into one folder in the save order.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/game_folders.h"
#include "files/map_side_files.h"

class cConvoyTable;
class cCountryList;
class cFleet;
class cMap;
class cRelationsMatrix;
class cSeaGraph;
class cStrategicMovement;
struct sUnitLists;

// What the save set is written from; the game object fills one from its members.
struct sSaveSetSources {
    const cMap* map = nullptr;
    const cCountryList* countries = nullptr;
    const cRelationsMatrix* relations = nullptr;
    const sUnitLists* units = nullptr;
    const std::vector<cFleet*>* fleets = nullptr;
    const CityList* cities = nullptr;
    const cSeaGraph* seaGraph = nullptr;
    const cConvoyTable* convoys = nullptr;
    const cStrategicMovement* movement = nullptr;
    const std::vector<int>* eventFlags = nullptr;
    const std::string* unitNamesBytes = nullptr;
    const sGameInfo* info = nullptr;
    sLocalTime savedAt;
    // The report log's and the auto-events list's own writers, each given the folder.
    std::function<bool(std::wstring_view folder)> writeReports;
    std::function<bool(std::wstring_view folder)> writeAutoEvents;
    // The e-mail hand-over record's writer (game/pbem_hand_over.h).
    std::function<bool(std::wstring_view folder)> writePbemHandOver;
};

// How the load tells that a file of the set is whole: a text file ends with the end line, in its own
// encoding; a binary file has the size and digest the manifest gives.
enum class eSaveFileKind : unsigned char { kText, kUtf16Text, kBinary };

// One file of the save set: its name, its kind and its writer.
struct sSaveSetFile {
    const wchar_t* name;
    eSaveFileKind kind;
    bool (*write)(std::wstring_view folder, const sSaveSetSources& from);
};
constexpr size_t kSaveSetFileCount = 25;
// The files in the save order: PlayerDefinedPlaces.txt, ai_data.csv, air_units.csv, cities.csv,
// sea_nodes.csv, cities_supply_info.csv, cities_convoy_info.csv, commanders.csv, convoys.csv, countries.csv,
// flags.txt, fleets.csv, land_units.csv, losses.csv, map.brv, Info.ini, naval_units.csv, relations.csv,
// topography.csv, unit_names.csv, airship_attacks.csv, airrecon_units.csv, reports.dat, auto_events.csv,
// pbem_hand_over.csv.
std::span<const sSaveSetFile, kSaveSetFileCount> SaveSetFiles();

// Writes the files into the folder (which must exist) in the save order. Stops at the first file that fails
// and returns false; it never ends the process. Making the whole folder atomic is the save driver's task.
bool WriteSaveSet(std::wstring_view folder, const sSaveSetSources& from);

// The manifest of a save, written last: one line per file of the set (name;bytes;MD5 digest), closed by
// the end line as every text file of the set is.
constexpr std::wstring_view kSaveManifestName = L"manifest.txt";
constexpr std::string_view kSaveEndLine = "#end";

// Closes the set written into the folder: gives every text file its end line (unless it has one already,
// as unit_names.csv kept whole from the loaded save has) and writes the manifest. False (logged) on any
// failure.
bool SealSaveSet(std::wstring_view folder);

// Run before anything of a folder is read. A folder without a manifest (a scenario, a save of an older
// program) is left to the readers' own checks, unless its text files carry end lines: then the manifest alone
// was lost, and a text file without its end line is refused as cut short. With one, a file of the set that is missing, empty or cut
// short (a text file without its end line, a binary file whose size or digest differs from the manifest's)
// ends the load with an ERROR line naming the file. A text file changed by hand but whole keeps its end line
// and loads; the log notes that it differs from the manifest.
void RequireWholeSaveSet(std::wstring_view folderPattern);
