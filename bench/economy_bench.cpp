// The computer's economy: a turn of purchases, and the deployment of 200 waiting land units over a country of
// 400 cities.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "ai/country_ai.h"
#include "countries/country.h"
#include "game/game.h"
#include "kit/console.h"
#include "kit/helpers.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "map/map_source.h"
#include "units/unit.h"

namespace {

// The city loop takes every twelfth of the 80 x 60 = 4 800 hexes, which makes the 400 cities;
// changing either size changes that count.
constexpr int kColumns = 80;
constexpr int kRows = 60;

// One country at peace holding a plain of 80 x 60 hexes with a city on every twelfth hex (400 cities).
struct sEconomyWorld {
    sEconomyWorld() : game(std::make_unique<cRecordingHost>()) {
        game.saveSettingsOnEnd = false;
        std::string source = "size " + std::to_string(kColumns) + " " + std::to_string(kRows) + "\ncountries 2\nterrain\n";
        for (int r = 0; r < kRows; ++r) source += std::string(kColumns, '.') + "\n";
        source += "controller\n";
        for (int r = 0; r < kRows; ++r) source += std::string(kColumns, '1') + "\n";
        game.map = std::make_unique<cMap>();
        sMapSourceError error;
        BuildMapFromSource(source, *game.map, error);
        for (int id = 1; id <= 2; ++id) {
            cCountry record;
            record.id = id;
            record.isActive = true;
            record.name = L"Country " + std::to_wstring(id);
            game.countries.AppendCopyOf(record);
        }
        game.relations.Reset(2);
        // AppendCopyOf stored a copy of the record, so the settings below go to the country inside
        // the game.
        cCountry& c = *game.CountryById(1);
        c.constants.SetFloat(57, 10.0f);
        c.constants.SetFloat(822, 1.0f);
        c.constants.SetInt(381, 30);
        c.techLevel.fill(1);
        c.aiData.desiredTechLevels.fill(0);
        c.SetUnitTypeName(0, L"Infantry");
        // `i` counts hexes row by row: 84 is column 4 of row 1. As 80 is not a multiple of 12, the
        // cities shift from row to row and line up again every third row.
        for (int i = 0; i < kColumns * kRows; i += 12) {
            auto* city = new cCity;
            city->column = i % kColumns;
            city->row = i / kColumns;
            city->type = CITY_REGULAR;
            // Production runs from 0 to 16 points, so the cities differ in worth and some have
            // none.
            city->productionPoints = static_cast<float>(i % 17);
            // Two entries in each table, as many as there are countries.
            city->supplyTable.assign(2, 30);
            city->convoyFlags.assign(2, 0);
            game.cities.push_back(city);
            game.map->GetHex(city->column, city->row).city = city;
        }
        game.controller.SetCurrentCountry(&c, game.countries);
        ai.country = &c;
    }
    // 200 infantry waiting, ready, in the pool; the map empty again.
    void FillPool() {
        // Takes back what the previous iteration deployed; on the first call the list is empty.
        // Each hex lets go of its unit before the delete, so the map keeps no pointer to a freed
        // one.
        for (cJednostkaLadowa* unit : game.units.landUnits) {
            game.map->GetHex(unit->column, unit->row).unit = nullptr;
            delete unit;
        }
        game.units.landUnits.clear();
        for (int i = 0; i < 200; ++i) {
            auto* unit = new cJednostkaLadowa;
            unit->owner = 1;
            unit->inReserve = true;
            game.units.landAirPool.push_back(unit);
        }
    }
    cGame game;
    cCountryAI ai;
};

void BM_PurchaseUnitsTurn(benchmark::State& state) {
    gConsole.OpenAt("/tmp/brv-bench-economy-ConsoleOut.txt");
    sEconomyWorld world;
    cCountry& c = *world.game.CountryById(1);
    // With every other preference at 0, type 0 is the one the country wants, which keeps the price
    // of a purchase the same all through.
    c.aiData.newUnitPurchasePreferences.fill(0);
    c.aiData.newUnitPurchasePreferences[0] = 1;  // infantry at 10 PP
    SeedRandom(7);
    for (auto _ : state) {
        state.PauseTiming();
        // The last iteration's purchases are freed and the queue emptied off the clock, so the
        // pools do not grow from turn to turn.
        for (cJednostka* unit : world.game.units.landAirPool) delete unit;
        world.game.units.landAirPool.clear();
        for (cJednostkaMorska* ship : world.game.units.navalPool) delete ship;
        world.game.units.navalPool.clear();
        // The budget is spent by the turn and has to be set again: 2 000 points at 10 each.
        c.productionPoints = 2000.0;  // 200 purchases
        c.aiData.purchaseQueue.clear();
        state.ResumeTiming();
        // Zeroed for each turn, as the check below expects the count of this turn alone.
        world.ai.turnCounts = {};
        world.ai.PurchaseUnits();
        // A turn that buys any other number would time a different amount of work, so it is
        // reported as an error.
        if (world.ai.turnCounts.purchases != 200) state.SkipWithError("the turn did not buy 200 units");
    }
}
BENCHMARK(BM_PurchaseUnitsTurn)->Unit(benchmark::kMillisecond);

void BM_DeployTwoHundredUnits(benchmark::State& state) {
    gConsole.OpenAt("/tmp/brv-bench-economy-ConsoleOut.txt");
    sEconomyWorld world;
    for (auto _ : state) {
        state.PauseTiming();
        world.FillPool();
        state.ResumeTiming();
        // The three deployment steps are timed together, on a pool that holds land units only.
        world.ai.DeployLandUnits();
        world.ai.DeployAirUnits();
        world.ai.DeployNewUnits();
        benchmark::DoNotOptimize(world.game.units.landUnits.size());
    }
    // An item is one waiting unit, 200 to an iteration, so the rate reads as units per second.
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_DeployTwoHundredUnits)->Unit(benchmark::kMillisecond);

}  // namespace
