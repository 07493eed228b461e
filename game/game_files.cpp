// The game object's steps over the scenario tables: the load steps of the unit, map-side, reconnaissance and
// computer-opponent files, and the save set written from the game.
#include "game/game.h"

#include "files/ai_data_file.h"
#include "files/commander_files.h"
#include "files/map_side_files.h"
#include "files/recon_files.h"
#include "files/save_set.h"
#include "files/unit_files.h"
#include "map/hex_map.h"
#include "map/topography.h"
#include "units/convoy.h"

#include "kit/poison.h"

// The map is dereferenced unchecked, so it must exist before this step. The flag comes out true
// just for a saved game; any other start mode passes false.
void cGame::LoadMapSideFiles() {
    LoadPlayerDefinedPlaces(folderPattern, *map, startMode == kStartSavedGame);
    LoadFlags(folderPattern, eventFlags, startMode == kStartSavedGame);
    LoadCities(folderPattern, *map, cities, startMode == kStartSavedGame);
}

void cGame::LoadCommanderFile() { LoadCommanders(folderPattern, countries, units, startMode == kStartSavedGame); }

void cGame::LoadLandUnitFile() { LoadLandUnits(folderPattern, countries, *map, units, startMode == kStartSavedGame); }

void cGame::LoadAirUnitFile() {
    // The loader gets the warning box as a callback bound to this game, so it can report to the
    // player without knowing cGame.
    LoadAirUnits(folderPattern, countries, *map, units,
                 [this](std::wstring_view caption, std::wstring_view text) { ShowWarningBox(caption, text); },
                 startMode == kStartSavedGame);
}

// The map goes in as a plain pointer, so unlike the steps that dereference it, this call itself is
// valid with no map.
void cGame::LoadFleetFile() { LoadFleets(folderPattern, countries, fleets, startMode == kStartSavedGame, map.get()); }

void cGame::LoadNavalUnitFile() { LoadNavalUnits(folderPattern, countries, units, startMode == kStartSavedGame); }

// unitNameFile is also what FillSaveSetSources hands to a save as unitNamesBytes.
void cGame::LoadUnitNameFile() {
    LoadUnitNames(folderPattern, countries, unitNameFile, startMode == kStartSavedGame);
}

void cGame::LoadReconFiles() {
    LoadAirshipAttacks(folderPattern, countries, startMode == kStartSavedGame);
    LoadAirReconUnits(folderPattern, *map, countries, startMode == kStartSavedGame);
}

// The size follows the country count at the time of the call, so the countries must be in place
// first.
void cGame::ResetCitySupplyTables() { SizeCityTables(cities, countries.Count()); }

// No start mode is passed: the loader is called alike for a new and a saved game.
void cGame::LoadCitySupplyFiles() {
    LoadCitiesSupplyAndConvoyInfo(folderPattern, *map, cities, countries.Count());
}

// Both the map and strategicMovement must have been created by now.
void cGame::LoadTopographyFile() { LoadTopography(folderPattern, *map, *strategicMovement); }

void cGame::LoadConvoyFile() { LoadConvoys(folderPattern, seaGraph, *map, countries, *convoyTable, startMode == kStartSavedGame); }

// The leading :: picks the free function; without it the name would find this member, which takes
// no arguments.
void cGame::LoadAiData() { ::LoadAiData(folderPattern, *map, &seaGraph, countries, startMode == kStartSavedGame); }

// The sources borrow the game's own objects and copy none, so they must not outlive it. savedAt is
// left to the caller.
bool cGame::FillSaveSetSources(sSaveSetSources& from) const {
    from.map = map.get();
    from.countries = &countries;
    from.relations = &relations;
    from.units = &units;
    from.fleets = &fleets;
    from.cities = &cities;
    from.seaGraph = &seaGraph;
    from.convoys = convoyTable.get();
    from.movement = strategicMovement.get();
    from.eventFlags = &eventFlags;
    from.unitNamesBytes = &unitNameFile;
    from.info = &info;
    // The three writers capture this and run when the save calls them, not here.
    from.writeReports = [this](std::wstring_view folder) { return WriteReportLogFile(folder); };
    from.writeAutoEvents = [this](std::wstring_view folder) { return WriteAutoEventsFile(folder); };
    from.writePbemHandOver = [this](std::wstring_view folder) { return WritePbemHandOverFile(folder); };
    // Just these three are held by pointer and can be null; the rest are addresses of members.
    return from.map && from.convoys && from.movement;
}

bool cGame::WriteSaveFiles(std::wstring_view folder, const sLocalTime& savedAt) const {
    sSaveSetSources from;
    // Without a map, convoy table or movement table the save fails here, before WriteSaveSet is
    // called.
    if (!FillSaveSetSources(from)) return false;
    from.savedAt = savedAt;
    return WriteSaveSet(folder, from);
}
