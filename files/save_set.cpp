// The save set written in the save order.
#include "files/save_set.h"

#include "countries/country_list.h"
#include "files/ai_data_file.h"
#include "files/commander_files.h"
#include "files/country_files.h"
#include "files/recon_files.h"
#include "files/unit_files.h"
#include "kit/console.h"
#include "map/hex_map.h"
#include "map/topography.h"

#include "kit/poison.h"

namespace {

using Sources = sSaveSetSources;

// Each writer reports its own failure in the log; a file that is not whole fails the set.
constexpr sSaveSetFile kFiles[kSaveSetFileCount] = {
    {L"PlayerDefinedPlaces.txt", [](std::wstring_view f, const Sources& s) { return WritePlayerDefinedPlaces(f, *s.map); }},
    {L"ai_data.csv", [](std::wstring_view f, const Sources& s) { return WriteAiData(f, *s.countries); }},
    {L"air_units.csv", [](std::wstring_view f, const Sources& s) { return WriteAirUnits(f, *s.units); }},
    {L"cities.csv", [](std::wstring_view f, const Sources& s) { return WriteCities(f, *s.cities); }},
    {L"sea_nodes.csv", [](std::wstring_view f, const Sources& s) { return WriteSeaNodes(f, *s.seaGraph); }},
    {L"cities_supply_info.csv",
     [](std::wstring_view f, const Sources& s) { return WriteCitiesSupplyInfo(f, *s.cities, s.countries->Count()); }},
    {L"cities_convoy_info.csv",
     [](std::wstring_view f, const Sources& s) { return WriteCitiesConvoyInfo(f, *s.cities, s.countries->Count()); }},
    {L"commanders.csv", [](std::wstring_view f, const Sources& s) { return WriteCommanders(f, *s.units); }},
    {L"convoys.csv", [](std::wstring_view f, const Sources& s) { return WriteConvoys(f, *s.seaGraph, *s.convoys); }},
    {L"countries.csv", [](std::wstring_view f, const Sources& s) { return WriteCountries(f, *s.countries); }},
    {L"flags.txt", [](std::wstring_view f, const Sources& s) { return WriteFlags(f, *s.eventFlags); }},
    {L"fleets.csv", [](std::wstring_view f, const Sources& s) { return WriteFleets(f, *s.fleets); }},
    {L"land_units.csv", [](std::wstring_view f, const Sources& s) { return WriteLandUnits(f, *s.units); }},
    {L"losses.csv", [](std::wstring_view f, const Sources& s) { return WriteLosses(f, *s.countries, *s.relations); }},
    {L"map.brv", [](std::wstring_view f, const Sources& s) { return s.map->SaveToFile(f); }},
    {L"Info.ini", [](std::wstring_view f, const Sources& s) { return !s.info || WriteSaveInfo(f, *s.info, s.savedAt); }},
    {L"naval_units.csv", [](std::wstring_view f, const Sources& s) { return WriteNavalUnits(f, *s.units); }},
    {L"relations.csv", [](std::wstring_view f, const Sources& s) { return WriteRelations(f, *s.countries, *s.relations); }},
    {L"topography.csv",
     [](std::wstring_view f, const Sources& s) { return WriteTopography(f, *s.movement, s.countries->Count()); }},
    {L"unit_names.csv", [](std::wstring_view f, const Sources& s) { return WriteUnitNames(f, *s.unitNamesBytes); }},
    {L"airship_attacks.csv", [](std::wstring_view f, const Sources& s) { return WriteAirshipAttacks(f, *s.countries); }},
    {L"airrecon_units.csv", [](std::wstring_view f, const Sources& s) { return WriteAirReconUnits(f, *s.countries); }},
    {L"reports.dat", [](std::wstring_view f, const Sources& s) { return s.writeReports && s.writeReports(f); }},
    {L"auto_events.csv", [](std::wstring_view f, const Sources& s) { return s.writeAutoEvents && s.writeAutoEvents(f); }},
};

}  // namespace

std::span<const sSaveSetFile, kSaveSetFileCount> SaveSetFiles() { return kFiles; }

bool WriteSaveSet(std::wstring_view folder, const sSaveSetSources& from) {
    for (const sSaveSetFile& file : kFiles) {
        if (!file.write(folder, from)) {
            Log(L"ERROR: the save set in %s is incomplete", std::wstring(folder));
            return false;
        }
    }
    return true;
}
