// A saved game of Europe 1939 damaged file by file: cut short, emptied, removed, a byte changed, a number
// out of reach. Each damaged copy is refused with a line naming the file; a copy edited with legal values loads.
#include "damaged_save.h"

#include <vector>

namespace {

// The files of the save set, by name.
std::vector<std::string> SetFiles() {
    std::vector<std::string> names;
    for (const sSaveSetFile& file : SaveSetFiles()) names.push_back(EncodeUtf8(file.name));
    return names;
}

}  // namespace

// Every file of the set cut short (in a row and right after a line break), emptied and removed: the manifest
// and the end line of each text file name the file before anything of the save is read.
TEST_F(DamagedEuropeSave, EveryFileCutShortEmptiedOrRemovedIsRefusedNamingIt) {
    std::vector<sDamagedSaveCase> cases;
    for (const std::string& file : SetFiles()) {
        cases.push_back({file + " cut in half", CutTo(file, 0.5), file});
        cases.push_back({file + " cut after a line", CutAtLineEnd(file, 0.6), file});
        cases.push_back({file + " emptied", Emptied(file), file});
        cases.push_back({file + " removed", Removed(file), file});
    }
    const std::string manifest = EncodeUtf8(kSaveManifestName);
    cases.push_back({"the manifest cut short", CutAtLineEnd(manifest, 0.5), manifest});
    cases.push_back({"the manifest emptied", Emptied(manifest), manifest});
    cases.push_back({"a binary file with a byte changed", FlippedByte("map.brv", 0.5), "map.brv"});
    cases.push_back({"the report log with a byte changed", FlippedByte("reports.dat", 0.9), "reports.dat"});
    // A row added after the end line is no file cut short: the refusal says what it is.
    for (const char* file : {"land_units.csv", "airship_attacks.csv"})
        cases.push_back({std::string("a row after the end line of ") + file,
                         [file](SaveFiles& files) {
                             std::string& bytes = *files.at(file);
                             bytes += std::string(file) == "airship_attacks.csv" ? std::string("1\0;\0\r\0\n\0", 8)
                                                                                 : std::string("1;\r\n");
                         },
                         std::string(file) + " has a row after its end line (#end)"});
    ExpectOutcomes(cases);
}

// A number where none belongs, or out of its range, and an empty field, in the tables and Info.ini.
TEST_F(DamagedEuropeSave, EveryNumberIsCheckedAndAnEmptyFieldKeepsItsColumn) {
    ExpectOutcomes({
        {"a land unit's type 1e30", WithFirstRowField("land_units.csv", 5, "1e30"), "land_units.csv"},
        {"a land unit's strength nan", WithFirstRowField("land_units.csv", 7, "nan"), "land_units.csv"},
        {"a land unit's strength with trailing text", WithFirstRowField("land_units.csv", 7, "90x"), "land_units.csv"},
        {"a land unit's field emptied", WithFirstRowField("land_units.csv", 8, ""), "land_units.csv"},
        {"a fleet's sea node 1e30", WithRowField("fleets.csv", "1;Home Fleet;", 3, "1e30"), "fleets.csv"},
        {"Italy's row with one field emptied", WithRowField("countries.csv", "7;1;Italy;", 10, ""), "countries.csv"},
        {"Italy's colour emptied", WithRowField("countries.csv", "7;1;Italy;", 3, ""),
         "countries.csv line 9, field Color1 (column 4): the field is empty"},
        {"losses of 1e30", WithFirstRowField("losses.csv", 3, "1e30"), "losses.csv"},
        {"losses of the largest int", WithFirstRowField("losses.csv", 3, "2147483647"), "losses.csv"},
        {"losses of the smallest int", WithFirstRowField("losses.csv", 3, "-2147483648"), "losses.csv"},
        {"a war flag of 2", WithFirstRowField("relations.csv", 3, "2"), "relations.csv"},
        {"a sea node's main hex at the largest int", WithFirstRowField("sea_nodes.csv", 4, "2147483647"),
         "sea_nodes.csv"},
        {"a sea node's main hex at the smallest int", WithFirstRowField("sea_nodes.csv", 5, "-2147483647"),
         "sea_nodes.csv"},
        {"a commander's skill 1e30", WithFirstRowField("commanders.csv", 4, "1e30"), "commanders.csv"},
        {"a convoy row without its last field", WithFirstRowField("convoys.csv", 5, ""), "convoys.csv"},
        {"an air unit's strength emptied", WithFirstRowField("air_units.csv", 7, ""), "air_units.csv"},
        {"a ship's hit points 1e30", WithFirstRowField("naval_units.csv", 5, "1e30"), "naval_units.csv"},
        {"a city's victory points -1", WithRowField("cities.csv", "London;", 4, "-1"), "cities.csv"},
        {"a city's supply table 1e30", WithRowField("cities_supply_info.csv", "24;54;", 2, "1e30"),
         "cities_supply_info.csv"},
        {"a convoy flag of 2", WithRowField("cities_convoy_info.csv", "24;54;", 2, "2"), "cities_convoy_info.csv"},
        {"a computer setting nan", Replaced("ai_data.csv", "MaxSafeMoveCost;", "MaxSafeMoveCost;nan"), "ai_data.csv"},
        {"an auto event 1e30", Replaced("auto_events.csv", "1001;", "1e30;"), "auto_events.csv"},
        {"Info.ini's turn 1e30", Replaced("Info.ini", "Turn = ", "Turn = 1e30"), "Info.ini"},
        {"Info.ini's month nan", Replaced("Info.ini", "GameMonth = ", "GameMonth = nan"), "Info.ini"},
        {"a place on the map 1e30", Replaced("PlayerDefinedPlaces.txt", "-1;-1", "1e30;-1"), "PlayerDefinedPlaces.txt"},
        {"a unit type name row 99", Replaced("unit_names.csv", "\n1;", "\n99;"), "unit_names.csv"},
        {"a land unit's attacked flag 2", WithFirstRowField("land_units.csv", 9, "2"), "land_units.csv"},
        {"an air unit's attacked flag the largest int", WithFirstRowField("air_units.csv", 9, "2147483647"),
         "air_units.csv"},
        {"a ship's reserve flag the smallest int", WithFirstRowField("naval_units.csv", 8, "-2147483648"),
         "naval_units.csv"},
    });
}

// The manifest lost but the end lines kept: the save is this program's, and each text file still tells whether
// it is whole, even where its rows end cleanly.
TEST_F(DamagedEuropeSave, WithTheManifestLostEveryTextFileNeedsItsEndLine) {
    std::vector<sDamagedSaveCase> cases;
    for (const char* file : {"land_units.csv", "air_units.csv", "naval_units.csv", "commanders.csv", "convoys.csv",
                             "airship_attacks.csv"})
        cases.push_back({std::string(file) + " cut after a line, manifest lost",
                         Both(ManifestLost(), CutAtLineEnd(file, 0.5)), file});
    cases.push_back({"the manifest lost, nothing else", ManifestLost(), ""});
    ExpectOutcomes(cases);
}

// A save of an older program has no manifest: each reader holds on its own, its header rule and its rows.
TEST_F(DamagedEuropeSave, WithoutAManifestEachReaderRefusesItsFileCutShortOrEmptied) {
    std::vector<sDamagedSaveCase> cases;
    for (const char* file : {"countries.csv", "relations.csv", "losses.csv", "land_units.csv", "air_units.csv",
                             "naval_units.csv", "fleets.csv", "commanders.csv", "cities.csv", "convoys.csv",
                             "flags.txt", "topography.csv", "cities_supply_info.csv", "cities_convoy_info.csv",
                             "ai_data.csv", "unit_names.csv", "sea_nodes.csv", "PlayerDefinedPlaces.txt",
                             "reports.dat", "map.brv", "Info.ini"})
        cases.push_back({std::string(file) + " emptied, no manifest", Both(WithoutManifest(), Emptied(file)), file});
    for (const char* file : {"relations.csv", "losses.csv", "topography.csv", "cities_supply_info.csv",
                             "cities_convoy_info.csv", "ai_data.csv"})
        cases.push_back({std::string(file) + " cut after a line, no manifest",
                         Both(WithoutManifest(), CutAtLineEnd(file, 0.5)), file});
    for (const char* file : {"land_units.csv", "air_units.csv", "commanders.csv", "convoys.csv", "countries.csv",
                             "cities.csv", "relations.csv", "losses.csv", "cities_supply_info.csv"})
        cases.push_back({std::string(file) + " cut in a row, no manifest",
                         Both(WithoutManifest(), [file](SaveFiles& files) {
                             // Just before the last row's last field: the row is short by one.
                             std::string& bytes = *files.at(file);
                             bytes.resize(bytes.find_last_of(';', bytes.find_last_of(';', bytes.rfind("#end")) - 1));
                         }),
                         file});
    cases.push_back({"naval_units.csv cut after a line, no manifest: fleets without ships",
                     Both(WithoutManifest(), CutAtLineEnd("naval_units.csv", 0.3)), "naval_units.csv"});
    ExpectOutcomes(cases);
}

// Edits by hand with legal values load, with the manifest or without; so does a byte-order mark in front.
TEST_F(DamagedEuropeSave, ASaveEditedByHandWithLegalValuesLoads) {
    ExpectOutcomes({
        {"the save as written", [](SaveFiles&) {}, ""},
        {"without its manifest, as an older program saved", WithoutManifest(), ""},
        {"a land unit's strength changed", WithFirstRowField("land_units.csv", 7, "80"), ""},
        {"a war declared both ways",
         Both(WithRowField("relations.csv", "7;", 4, "1"), WithRowField("relations.csv", "3;", 8, "1")), ""},
        {"Italy's social unrest changed", WithRowField("countries.csv", "7;1;Italy;", 47, "12.500000"), ""},
        {"the end line followed by a line break", Replaced("fleets.csv", "#end\r\n", "#end\r\n\r\n"), ""},
        {"auto_events.csv with a UTF-8 byte-order mark", Replaced("auto_events.csv", "1001;", "\xEF\xBB\xBF" "1001;"),
         ""},
        {"the same without the manifest", Both(WithoutManifest(), Replaced("auto_events.csv", "1001;", "\xEF\xBB\xBF" "1001;")),
         ""},
    });
}
