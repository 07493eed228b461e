// Writing the save set of a large game (an autosave runs at every human end of turn) and reading its unit
// and city tables back.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>

#include <unistd.h>

#include "countries/country.h"
#include "files/ai_data_file.h"
#include "files/commander_files.h"
#include "game/game.h"
#include "files/game_folders.h"
#include "game/game_host.h"
#include "files/map_side_files.h"
#include "files/unit_files.h"
#include "kit/text_codec.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "map/topography.h"
#include "units/commander.h"
#include "units/convoy.h"
#include "units/fleet.h"
#include "units/unit.h"

namespace {

constexpr int kCountries = 8;
constexpr int kSize = 256;

// A game of 256 x 256 hexes with 400 cities, 2000 land, 500 air and 300 naval units in 30 fleets, 300
// commanders and full computer-opponent lists, built in code.
struct sLargeGame {
    std::unique_ptr<cGame> game;
    std::filesystem::path folder;

    sLargeGame() {
        game = std::make_unique<cGame>(std::make_unique<cRecordingHost>());
        game->saveSettingsOnEnd = false;
        game->map = std::make_unique<cMap>();
        game->map->Reset(kSize, kSize);
        for (int id = 1; id <= kCountries; ++id) {
            cCountry record;
            record.id = id;
            record.isActive = true;
            record.name = L"Country " + std::to_wstring(id);
            record.politicalStrength = id == kCountries ? -1 : id;
            game->countries.AppendCopyOf(record);
        }
        game->relations.Reset(kCountries);
        game->strategicMovement = std::make_unique<cStrategicMovement>();
        game->strategicMovement->Init(kCountries);
        game->convoyTable = std::make_unique<cConvoyTable>();
        game->convoyTable->Resize(kCountries);

        std::mt19937 rng(1941);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        std::set<std::pair<int, int>> used;
        auto freeHex = [&]() {
            for (;;) {
                const std::pair<int, int> hex{pick(0, kSize - 1), pick(0, kSize - 1)};
                if (used.insert(hex).second) return hex;
            }
        };
        for (int i = 0; i < 400; ++i) {
            auto* city = new cCity;
            const auto [column, row] = freeHex();
            city->SetName(L"City " + std::to_wstring(i));
            city->column = column;
            city->row = row;
            city->type = pick(0, 1) == 0 ? CITY_REGULAR : (i % 5 == 0 ? CITY_RESOURCES : CITY_REGULAR_SUPPLY);
            city->productionPoints = static_cast<float>(pick(0, 40)) / 4.0f;
            city->supply = pick(0, 20);
            city->supplyTable.assign(kCountries, 3);
            city->convoyFlags.assign(kCountries, true);
            game->cities.push_back(city);
            game->map->GetHex(column, row).city = city;
        }
        for (int i = 0; i < 300; ++i) {
            auto* commander = new sCommander;
            commander->id = i + 1;
            commander->SetName(L"Commander " + std::to_wstring(i + 1));
            commander->country = pick(1, kCountries - 1);
            commander->type = i % 3;
            game->units.commanders.push_back(commander);
        }
        for (int i = 0; i < 2000; ++i) {
            auto* unit = new cJednostkaLadowa;
            const auto [column, row] = freeHex();
            unit->id = i + 1;
            unit->SetName(L"Division " + std::to_wstring(i + 1));
            unit->SetType(pick(0, 6));
            unit->owner = pick(1, kCountries - 1);
            unit->column = column;
            unit->row = row;
            unit->SetStrengthPercent(pick(1, 100));
            unit->shoreBombardmentEffect = 0.125f;
            game->units.landUnits.push_back(unit);
        }
        for (int i = 0; i < 500; ++i) {
            auto* unit = new cJednostkaLotnicza;
            const auto [column, row] = freeHex();
            unit->id = i + 1;
            unit->SetName(L"Wing " + std::to_wstring(i + 1));
            unit->SetType(pick(20, 22));
            unit->owner = pick(1, kCountries - 1);
            unit->column = column;
            unit->row = row;
            // The air units' table refuses a strength below 1 (not drawn from `rng`: the world stays as it was).
            unit->SetStrength(1 + i % 20);
            game->units.airUnits.push_back(unit);
        }
        for (int f = 0; f < 30; ++f) {
            auto* fleet = new cFleet;
            fleet->id = f + 1;
            fleet->SetName(L"Fleet " + std::to_wstring(f + 1));
            fleet->owner = f % (kCountries - 1) + 1;
            fleet->node = 1;
            game->fleets.push_back(fleet);
        }
        for (int i = 0; i < 300; ++i) {
            auto* ship = new cJednostkaMorska;
            ship->id = i + 1;
            ship->SetName(L"Ship " + std::to_wstring(i + 1));
            ship->SetType(pick(40, 45));
            // A ship's table refuses a maximum below 1 hit point (not drawn from `rng`: the world stays as it was).
            ship->maxHitPoints = 10 + i % 111;
            ship->hitPoints = 1 + i % ship->maxHitPoints;
            cFleet* fleet = game->fleets[static_cast<size_t>(i % 30)];
            ship->owner = fleet->owner;
            ship->fleetIdReference = fleet->id;
            ship->fleet = fleet;
            fleet->ships.push_back(ship);
            game->units.navalUnits.push_back(ship);
        }
        for (auto& country : game->countries) {
            sCountryAiData& ai = country->aiData;
            for (int i = 0; i < 40; ++i) ai.doNotAttackCities.push_back(game->cities[static_cast<size_t>(pick(0, 399))]);
            for (int i = 0; i < 200; ++i) ai.purchaseQueue.push_back(pick(0, 45));
        }
        game->unitNameFile = ";;1;2;3\r\n1;Infantry;A;B;C\r\n";
        folder = std::filesystem::temp_directory_path() / ("brv_bench_save_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    ~sLargeGame() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::wstring Folder() const { return DecodeUtf8(folder.string()); }
};

void BM_WriteSaveSet(benchmark::State& state) {
    // The game of this benchmark alone: a game is the current one while it lives, and a later benchmark that
    // loads another deletes the current one.
    sLargeGame large;
    sLocalTime at;
    for (auto _ : state) {
        if (!large.game->WriteSaveFiles(large.Folder(), at)) state.SkipWithError("the save set was not written");
    }
}
BENCHMARK(BM_WriteSaveSet)->Unit(benchmark::kMillisecond);

void BM_ReadUnitAndCityTables(benchmark::State& state) {
    // The game of this benchmark alone: a game is the current one while it lives, and a later benchmark that
    // loads another deletes the current one.
    sLargeGame large;
    sLocalTime at;
    if (!large.game->WriteSaveFiles(large.Folder(), at)) state.SkipWithError("the save set was not written");
    const std::wstring pattern = large.Folder() + L"/%s";
    cMap& map = *large.game->map;
    for (auto _ : state) {
        // The readers fill lists of their own; the game's hexes keep pointing at its own objects.
        sUnitLists units;
        CityList cities;
        std::vector<cFleet*> fleets;
        LoadCities(pattern, map, cities);
        LoadCommanders(pattern, large.game->countries, units);
        LoadLandUnits(pattern, large.game->countries, map, units);
        LoadAirUnits(pattern, large.game->countries, map, units, {});
        LoadFleets(pattern, large.game->countries, fleets);
        LoadNavalUnits(pattern, large.game->countries, units);
        benchmark::DoNotOptimize(units.landUnits.data());
        DeleteCities(cities);
        for (cFleet* fleet : fleets) delete fleet;
    }
}
BENCHMARK(BM_ReadUnitAndCityTables)->Unit(benchmark::kMillisecond);

}  // namespace
