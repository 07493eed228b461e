// A small scenario generated in code for the game-file tests, and a game state that loads it in the game's
// load order and writes its save set.
#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "countries/country_list.h"
#include "countries/relations.h"
#include "countries/scenario_constants.h"
#include "files/game_folders.h"
#include "files/map_side_files.h"
#include "map/hex_map.h"
#include "map/sea_graph.h"
#include "map/topography.h"
#include "units/convoy.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "units/unit_world.h"
#include "game/game.h"
#include "game/game_host.h"
#include "game_test_support.h"

constexpr int kFixtureCountries = 5;

// The fixture's files by name (bytes as written to disk). `savedForm` adds topography.csv and the two city
// info files, which only a saved game has.
std::map<std::string, std::string> FixtureFiles(bool savedForm);
// Writes the files into data/scenarios/<name>/ (or another folder below the game folder).
void PutFixture(const GameFolder& folder, const std::string& relativeFolder, bool savedForm);
// The fixture's map source and its map.
extern const char kFixtureMapSource[];

// One land_units.csv row of 33 fields from its values, without the leading line break; every value lies in
// its column's range for IDs up to 40.
std::string LandRow(int id, const std::string& name, int owner, int column, int row, int type, int transporter = -1,
                    int commander = -1, int reserve = 0, int months = -1);

// A game loaded from a folder through the game object's load (LoadNewScenario, headless with a recording
// host); the game is deleted with the object.
class cLoadedGame {
public:
    cLoadedGame() = default;
    ~cLoadedGame();
    cLoadedGame(const cLoadedGame&) = delete;
    cLoadedGame& operator=(const cLoadedGame&) = delete;

    // A new game (mode 0) or a saved game (mode 2) from the folder pattern.
    void Load(std::wstring_view pattern, bool savedGame);
    // The save set into the folder (created when missing), stamped with a fixed time.
    bool Save(const std::wstring& folder);
    // Every object's fields as text, links by ID, to compare two loads.
    std::string Describe() const;
    // The message boxes the load showed.
    std::vector<std::wstring> MessageBoxes() const;

    cGame* operator->() { return game_; }
    cGame& operator*() { return *game_; }

private:
    cGame* game_ = nullptr;
    cRecordingHost* host_ = nullptr;
};

// The table's bytes with one field set: `field` (from 0) of the `row`-th data row (from 0; '#' lines and empty
// lines are not rows). The rows' fields are never empty, so the reader sees the same positions.
std::string WithField(const std::string& table, int row, int field, const std::string& value);
// The text of that field.
std::string FieldText(const std::string& table, int row, int field);
// How many data rows the table has, and how many fields its `row`-th one.
int DataRows(const std::string& table);
int FieldsOfRow(const std::string& table, int row);

// The text with every LF made CR LF, as the game writes its tables.
std::string Crlf(const std::string& text);

// The fixture scenario written into a game folder of its own, with the log captured and fatal errors thrown.
inline const std::wstring kFixtureScenario = MakeFolderPattern(eGameFolder::kScenarios, L"Fixture");
inline const std::string kFixtureScenarioDir = "data/scenarios/Fixture";
struct FixtureFolder {
    GameFolder folder;
    CapturedLog log;
    FatalAsException fatal;

    explicit FixtureFolder(bool savedForm = true) { PutFixture(folder, kFixtureScenarioDir, savedForm); }
    std::string Read(const std::string& file) const { return folder.Read(kFixtureScenarioDir + "/" + file); }
    void Replace(const std::string& file, const std::string& bytes) { folder.Put(kFixtureScenarioDir + "/" + file, bytes); }
    void Append(const std::string& file, const std::string& text) { Replace(file, Read(file) + Crlf(text)); }
    void SetField(const std::string& file, int row, int field, const std::string& value) {
        Replace(file, WithField(Read(file), row, field, value));
    }
};

// The game's land unit (on the map or aboard) or ship of that ID; a test that names none fails.
inline cJednostkaLadowa& LandUnitWithId(cGame& game, int id) {
    for (auto* list : {&game.units.landUnits, &game.units.landUnitsOnTransports, &game.units.landUnitsOnAmphibious})
        for (cJednostkaLadowa* unit : *list)
            if (unit->id == id) return *unit;
    throw std::runtime_error("no land unit " + std::to_string(id));
}
inline cJednostkaMorska& ShipWithId(cGame& game, int id) {
    for (cJednostkaMorska* ship : game.units.navalUnits)
        if (ship->id == id) return *ship;
    throw std::runtime_error("no ship " + std::to_string(id));
}

// The fatal line of a load, or "" when it went through.
std::wstring FatalLineOf(const std::function<void()>& load);
