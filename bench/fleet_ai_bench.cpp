// The computer's fleets on the demo: the United Kingdom's navy made 300 cruisers in 60 fleets over five sea
// zones, shared out over five patrol zones, and the whole fleet step of its turn.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "ai/country_ai.h"
#include "countries/country.h"
#include "framework/preferences.h"
#include "game/game.h"
#include "game/game_host.h"
#include "game/naval_kill.h"
#include "units/fleet.h"
#include "units/unit.h"

#include "bench_demo.h"

namespace {

// Both benchmarks drive one sNavyBench. Load runs once before the timed loop: it swaps country 1's
// ships for a fixed set and sets the zones its AI is to patrol. Reset then rebuilds the fleets
// around those same ships before every iteration, with the clock paused, so that each timed call
// starts from the same layout of fleets. The game is deleted when the bench goes out of scope.
constexpr int kZones[] = {7, 9, 32, 20, 12};
constexpr int kFleets = 60;
constexpr int kShipsPerFleet = 5;

struct sNavyBench {
    cGame* game = nullptr;
    cCountry* uk = nullptr;
    std::vector<cJednostkaMorska*> ships;
    cCountryAI ai;

    bool Load(const char* log) {
        game = LoadDemoGame(log, std::make_unique<cRecordingHost>());
        if (!game) return false;
        for (float& delay : gDelays) delay = 0.0f;
        uk = game->CountryById(1);
        game->controller.SetCurrentCountry(uk, game->countries);
        // Country 1's ships are gathered first and killed afterwards, so that navalUnits isn't
        // being walked while ships are killed.
        std::vector<cJednostkaMorska*> old;
        for (cJednostkaMorska* ship : game->units.navalUnits)
            if (ship->owner == 1) old.push_back(ship);
        for (cJednostkaMorska* ship : old) KillNavalUnit(*ship, true);
        for (int i = 0; i < kFleets * kShipsPerFleet; ++i) {
            auto* ship = new cJednostkaMorska;
            ship->SetType(kCruiser);
            ship->id = ++game->units.nextIds.naval;
            ship->owner = 1;
            // Hit points run 3, 4, 5, 6 and over again: the first fleet's five ships hold
            // 3+4+5+6+3 = 21, the second's 4+5+6+3+4 = 22.
            ship->hitPoints = ship->maxHitPoints = 3 + i % 4;
            ship->SetName(L"Cruiser");
            game->units.navalUnits.push_back(ship);
            ships.push_back(ship);
        }
        uk->aiData.seaZonesToPatrol.clear();
        for (int zone : kZones) uk->aiData.seaZonesToPatrol.push_back({zone, 0});
        ai.country = uk;
        return true;
    }
    // The 60 fleets afresh, none moved, each in one of the five zones.
    void Reset() {
        std::vector<cFleet*> own;
        for (cFleet* fleet : game->fleets)
            if (fleet->owner == 1) own.push_back(fleet);
        for (cFleet* fleet : own) cFleet::Destroy(fleet);
        for (int f = 0; f < kFleets; ++f) {
            auto* fleet = new cFleet;
            fleet->id = ++game->units.nextIds.fleet;
            fleet->owner = 1;
            // Twelve fleets land in each zone; fleet 7, say, takes kZones[2], which is 32. The 5
            // must match the length of kZones.
            fleet->node = kZones[f % 5];
            fleet->SetName(L"Bench fleet");
            for (int s = 0; s < kShipsPerFleet; ++s) {
                // Needs the 300 ships made by Load: the last index is 59 * 5 + 4 = 299.
                cJednostkaMorska* ship = ships[static_cast<size_t>(f * kShipsPerFleet + s)];
                ship->fleet = fleet;
                fleet->ships.push_back(ship);
            }
            game->fleets.push_back(fleet);
        }
    }
    // game stays null when loading failed, and then there is nothing to delete.
    ~sNavyBench() {
        if (game) DeleteCurrentGame();
    }
};

void BM_OrganisePatrols(benchmark::State& state) {
    sNavyBench bench;
    if (!bench.Load("/tmp/brv-bench-fleetai-ConsoleOut.txt")) {
        state.SkipWithError("the demo scenario did not load");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        bench.Reset();
        state.ResumeTiming();
        bench.ai.OrganisePatrols();
    }
    // The AI object lives through the whole loop, so its count is divided by the iterations to
    // give a mean per call.
    state.counters["patrols"] = bench.ai.turnCounts.patrols / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OrganisePatrols)->Name("OrganisePatrols/300 ships in 60 fleets, 5 zones")->Unit(benchmark::kMillisecond);

void BM_FleetActions(benchmark::State& state) {
    sNavyBench bench;
    if (!bench.Load("/tmp/brv-bench-fleetai-ConsoleOut.txt")) {
        state.SkipWithError("the demo scenario did not load");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        bench.Reset();
        state.ResumeTiming();
        bench.ai.FleetActions();
    }
}
BENCHMARK(BM_FleetActions)->Name("FleetActions/60 fleets")->Unit(benchmark::kMillisecond);

}  // namespace
