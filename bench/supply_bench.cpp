// The supply pass's speed: the whole pass (groups, nearest cities, harbours, ships) on the demo scenario and on a
// generated 200 x 150 map with 500 units a side.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include <unistd.h>

#include "countries/country.h"
#include "framework/preferences.h"
#include "game/game.h"
#include "game/game_host.h"
#include "game/sim_harness.h"
#include "kit/console.h"
#include "kit/text_codec.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "units/convoy.h"
#include "units/unit.h"

#include "bench_demo.h"

namespace {

// The scenario is loaded once, outside the timed loop, so only the passes are measured. Each pass
// after the first starts from the supply state the one before it left behind.
void BM_SupplyPassDemo(benchmark::State& state) {
    cGame* game = LoadDemoGame("/tmp/brv-bench-supply-ConsoleOut.txt", std::make_unique<cHarnessHost>());
    if (!game) {
        state.SkipWithError("the demo scenario did not load");
        return;
    }
    for (auto _ : state) game->RunSupplyPass();
    // A source column of zero or more counts as a found supply source, a negative one as none. The
    // count reads the state after the last pass and has to come before the game is deleted.
    int sourced = 0;
    for (const cJednostkaLadowa* unit : game->units.landUnits) sourced += unit->GetSupplySourceCol() >= 0 ? 1 : 0;
    state.counters["land_units"] = static_cast<double>(game->units.landUnits.size());
    state.counters["land_sourced"] = sourced;
    DeleteCurrentGame();
}
BENCHMARK(BM_SupplyPassDemo)->Unit(benchmark::kMillisecond);

// 200 x 150 of land with a few lakes: the west held by the Allies (1 leads, 2 a member), the east by the Axis
// (3), a neutral (4) at war with the Axis in the south-east; 400 cities; 500 land and air units a side.
void BM_SupplyPassLargeMap(benchmark::State& state) {
    gConsole.OpenAt("/tmp/brv-bench-supply-ConsoleOut.txt");
    constexpr int kWidth = 200, kHeight = 150;
    auto game = std::make_unique<cGame>(std::make_unique<cHeadlessHost>());
    game->saveSettingsOnEnd = false;
    game->map = std::make_unique<cMap>();
    game->map->Reset(kWidth, kHeight);
    cScenarioConstants constants;
    // Defaults go in first and the scenario's file is read over them. Each country record below
    // gets its own copy, so the constants must be complete before the country loop.
    constants.SetDefaults();
    constants.LoadFromPath(DecodeUtf8(std::string(BRV_GAME_DIR) + "/data/scenarios/Europe1939/consts.csv"), true);
    const int alliances[] = {kAlliesLeader, kAlliesMember, kAxisLeader, kAllianceNeutral};
    for (int id = 1; id <= 4; ++id) {
        cCountry record;
        record.id = id;
        record.name = L"Country " + std::to_wstring(id);
        record.isActive = true;
        record.alliance = alliances[id - 1];
        record.constants = constants;
        game->countries.AppendCopyOf(record);
    }
    game->relations.Reset(4);
    // SetWar records one direction only, so each pair is set both ways: 1-3, 2-3 and 4-3.
    // Countries 1, 2 and 4 have no war among themselves.
    for (auto [a, b] : {std::pair{1, 3}, {2, 3}, {4, 3}}) {
        game->relations.SetWar(a, b, true);
        game->relations.SetWar(b, a, true);
    }
    // The fixed seed gives the same map on every run with the same standard library. All later
    // draws share this generator, so one pick added or removed changes everything generated after
    // it.
    std::mt19937 rng(4140);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (sHex& hex : game->map->Hexes()) {
        // One hex in 30 on average becomes a lake, about 1000 of the 30000.
        const bool lake = pick(0, 29) == 0;
        hex.terrain = static_cast<uint8_t>(lake ? TERRAIN_WATER : pick(1, 7));
        // Columns 0-99 go to country 1 in rows 0-74 and to country 2 below. Column 100 onward goes
        // to 3, except the corner from column 150 and row 110, 50 x 40 hexes, which the next line
        // gives to 4.
        int holder = hex.column < kWidth / 2 ? (hex.row < kHeight / 2 ? 1 : 2) : 3;
        if (hex.column >= 150 && hex.row >= 110) holder = 4;
        hex.controller = hex.owner = hex.originalOwner = static_cast<uint8_t>(lake ? 0 : holder);
    }
    // These are 400 draws: one that lands on water or on a hex with a city is dropped, so the city
    // count can be lower and the numbers in the names can have gaps.
    for (int k = 0; k < 400; ++k) {
        sHex& hex = game->map->GetHex(pick(0, kWidth - 1), pick(0, kHeight - 1));
        if (hex.IsWater() || hex.city) continue;
        auto* city = new cCity;
        city->SetName(L"City " + std::to_wstring(k));
        city->column = hex.column;
        city->row = hex.row;
        city->type = pick(0, 4);
        city->supply = pick(1, 10);
        hex.city = city;
        game->cities.push_back(city);
    }
    // Draws hexes until one is land, empty and controlled by the owner. It would loop forever for
    // an owner with no such hex left; here each owner has thousands of hexes for at most 500
    // units.
    auto place = [&](cJednostka& unit, int owner) {
        for (;;) {
            sHex& hex = game->map->GetHex(pick(0, kWidth - 1), pick(0, kHeight - 1));
            if (hex.IsWater() || hex.unit || hex.controller != owner) continue;
            unit.owner = owner;
            unit.column = hex.column;
            unit.row = hex.row;
            hex.unit = &unit;
            return;
        }
    };
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 500; ++i) {
            // The first side alternates between countries 1 and 2 (i = 0 gives 1, i = 1 gives 2),
            // 250 units each. Country 4 gets none.
            const int owner = side == 0 ? 1 + i % 2 : 3;
            // Every fifth unit is an air unit, so a side has 400 land and 100 air units.
            if (i % 5 == 4) {
                auto* unit = new cJednostkaLotnicza;
                unit->SetType(kFighter);
                place(*unit, owner);
                game->units.airUnits.push_back(unit);
            } else {
                auto* unit = new cJednostkaLadowa;
                place(*unit, owner);
                game->units.landUnits.push_back(unit);
            }
        }
    for (auto _ : state) game->RunSupplyPass();
    state.counters["full_supply"] = constants.Int(381);
}
BENCHMARK(BM_SupplyPassLargeMap)->Unit(benchmark::kMillisecond);

// The demo's pass with its convoys sailing (as BM_SupplyPassDemo runs it) against the same pass with every
// convoy removed: the convoys' share of the pass, which should stay within a tenth.
void BM_SupplyPassDemoConvoys(benchmark::State& state) {
    cGame* game = LoadDemoGame("/tmp/brv-bench-supply-ConsoleOut.txt", std::make_unique<cHarnessHost>());
    if (!game || !game->convoyTable) {
        state.SkipWithError("the demo scenario did not load");
        return;
    }
    // Counted before the removal below, since the table is the only source of the number.
    int convoys = 0;
    for (const auto& list : game->convoyTable->AllConvoys()) convoys += static_cast<int>(list.size());
    if (state.range(0) == 0)
        for (int id = 1; id <= game->convoyTable->CountryCount(); ++id) game->convoyTable->RemoveConvoysOfCountry(id);
    for (auto _ : state) game->RunSupplyPass();
    state.counters["convoys"] = state.range(0) == 0 ? 0 : convoys;
    DeleteCurrentGame();
}
BENCHMARK(BM_SupplyPassDemoConvoys)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
