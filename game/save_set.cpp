// The save set written in the save order.
#include "game/save_set.h"

#include "countries/country_list.h"
#include "game/ai_data_file.h"
#include "game/commander_files.h"
#include "game/country_files.h"
#include "game/recon_files.h"
#include "game/unit_files.h"
#include "kit/console.h"
#include "map/hex_map.h"
#include "map/topography.h"

#include "kit/poison.h"

// Writes the parts of a saved game into one folder, one writer after another. The writers are
// joined by &&, so their order in the expression is the order of writing, and the first that fails
// keeps the later ones from running. The save info is the one optional part: without it that step
// counts as done, while the other source pointers are followed untested and must be set.
bool WriteSaveSet(std::wstring_view folder, const sSaveSetSources& s) {
    const bool ok = WritePlayerDefinedPlaces(folder, *s.map) && WriteAiData(folder, *s.countries) &&
                    WriteAirUnits(folder, *s.units) && WriteCities(folder, *s.cities) &&
                    WriteSeaNodes(folder, *s.seaGraph) && WriteCitiesSupplyInfo(folder, *s.cities) &&
                    WriteCitiesConvoyInfo(folder, *s.cities) && WriteCommanders(folder, *s.units) &&
                    WriteConvoys(folder, *s.seaGraph, *s.convoys) && WriteCountries(folder, *s.countries) &&
                    WriteFlags(folder, *s.eventFlags) && WriteFleets(folder, *s.fleets) &&
                    WriteLandUnits(folder, *s.units) && WriteLosses(folder, *s.countries, *s.relations) &&
                    s.map->SaveToFile(folder) && (!s.info || WriteSaveInfo(folder, *s.info, s.savedAt)) &&
                    WriteNavalUnits(folder, *s.units) && WriteRelations(folder, *s.countries, *s.relations) &&
                    WriteTopography(folder, *s.movement, s.countries->Count()) &&
                    WriteUnitNames(folder, *s.unitNamesBytes) && WriteAirshipAttacks(folder, *s.countries) &&
                    WriteAirReconUnits(folder, *s.countries);
    // Files written before the failure stay in the folder, so the caller must go by the result.
    if (!ok) Log(L"ERROR: the save set in %s is incomplete", std::wstring(folder));
    return ok;
}
