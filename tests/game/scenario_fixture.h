// A small scenario generated in code for the game-file tests, and a game state that loads it in the game's
// load order and writes its save set.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "countries/country_list.h"
#include "countries/relations.h"
#include "countries/scenario_constants.h"
#include "game/game_folders.h"
#include "game/map_side_files.h"
#include "map/hex_map.h"
#include "map/map_services.h"
#include "map/sea_graph.h"
#include "map/topography.h"
#include "units/convoy.h"
#include "units/fleet.h"
#include "units/unit_world.h"
#include "game_test_support.h"

constexpr int kFixtureCountries = 5;
constexpr float kFixtureHarbourLifetime = 7.0f;

// The fixture's files by name (bytes as written to disk). `savedForm` adds topography.csv and the two city
// info files, which only a saved game has.
std::map<std::string, std::string> FixtureFiles(bool savedForm);
// Writes the files into data/scenarios/<name>/ (or another folder below the game folder).
void PutFixture(const GameFolder& folder, const std::string& relativeFolder, bool savedForm);
// The fixture's map source and its map.
extern const char kFixtureMapSource[];

// One land_units.csv row of 33 fields from its values, without the leading line break.
std::string LandRow(int id, const std::string& name, int owner, int column, int row, int type, int transporter = -1,
                    int commander = -1, int reserve = 0, int months = -1);

// A game's state as the load order fills it; installed as the unit world while it exists.
class cLoadedGame : public cUnitWorld, public cUnitMapServices {
public:
    cLoadedGame();
    ~cLoadedGame() override;
    cLoadedGame(const cLoadedGame&) = delete;
    cLoadedGame& operator=(const cLoadedGame&) = delete;

    // The load order of the game object over the folder pattern; a saved game also reads its saved-only files.
    void Load(std::wstring_view pattern, bool savedGame);
    // The save set into the folder (created when missing).
    bool Save(const std::wstring& folder);
    // Every object's fields as text, links by ID, to compare two loads.
    std::string Describe() const;

    // --- cUnitWorld ---
    sUnitLists& Units() override { return units; }
    cMap& Map() override { return map; }
    cCountryList& Countries() override { return countries; }
    const cRelationsMatrix& Relations() override { return relations; }
    const cScenarioConstants& GlobalConstants() override { return global; }
    const cWorldTopography& NearestCities() override { return topography; }
    int CurrentCountryId() override { return 0; }
    int FogOfWar() override { return 0; }
    int SmallUnitSize() override { return 0; }
    int LargeUnitSize() override { return 1; }
    void ShowWarningBox(std::wstring_view caption, std::wstring_view text) override {
        warningBoxes.emplace_back(std::wstring(caption) + L"|" + std::wstring(text));
    }
    // --- cMapServices ---
    cCountry* CountryById(int id) const override { return const_cast<cCountryList&>(countries).ById(id); }
    bool IsAlliedWith(int a, int b) const override;
    bool IsAtWar(int a, int b) const override { return relations.IsAtWar(a, b); }

    cScenarioConstants global;
    cCountryList countries;
    cRelationsMatrix relations;
    cMap map;
    CityList cities;
    sUnitLists units;
    FleetList fleets;
    cSeaGraph seaGraph;
    cConvoyTable convoys;
    cStrategicMovement movement;
    cWorldTopography topography;
    std::vector<int> eventFlags;
    std::string unitNamesBytes;
    std::vector<std::wstring> warningBoxes;

private:
    cUnitWorld* previousWorld_ = nullptr;
    const cMapServices* previousServices_ = nullptr;
};
