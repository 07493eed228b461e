// The sea battles' speed: the generator over the demo scenario where no fleets meet, and a large automatic
// battle with its log and reports.
#include <benchmark/benchmark.h>

#include <memory>

#include "countries/country.h"
#include "game/game.h"
#include "game/naval_kill.h"
#include "game/sea_battle.h"
#include "game/sim_harness.h"
#include "kit/helpers.h"
#include "map/hex_map.h"
#include "map/sea_graph.h"
#include "units/fleet.h"
#include "units/unit.h"

#include "bench_demo.h"

namespace {

void BM_SeaBattleGeneratorEurope1939(benchmark::State& state) {
    cGame* game = LoadDemoGame("/tmp/brv-bench-sea-ConsoleOut.txt", std::make_unique<cHarnessHost>());
    if (!game) {
        state.SkipWithError("the demo scenario did not load");
        return;
    }
    game->StopAiThread();
    SeedRandom(1);
    // At the start no enemy fleets share a zone: the generator only looks.
    for (auto _ : state) {
        sSeaBattleCounts counts = GenerateSeaBattles(*game);
        benchmark::DoNotOptimize(counts);
        state.PauseTiming();
        game->reportLog.Clear();
        state.ResumeTiming();
    }
    DeleteCurrentGame();
}
BENCHMARK(BM_SeaBattleGeneratorEurope1939)->Unit(benchmark::kMillisecond);

// Twenty battleships against twenty, automatically, without pauses: the opening, every shot, the log, the
// summary and the reports (the ships are made anew, unharmed, for each battle).
void BM_AutomaticBattle20Against20(benchmark::State& state) {
    cGame game(std::make_unique<cHeadlessHost>());
    game.saveSettingsOnEnd = false;
    game.map = std::make_unique<cMap>();
    for (int id = 1; id <= 2; ++id) {
        cCountry record;
        record.id = id;
        record.isActive = true;
        record.alliance = id == 1 ? kAlliesLeader : kAxisLeader;
        record.name = id == 1 ? L"Arland" : L"Borvia";
        record.techLevel[kTechNavy] = 3;
        record.constants.SetInt(1104, 100);
        game.countries.AppendCopyOf(record);
    }
    game.relations.Reset(2);
    game.relations.SetWar(1, 2, true);
    game.relations.SetWar(2, 1, true);
    for (int i = 0; i < 5; ++i) game.constants.SetInt(1105 + i, i == 4 ? 1 : 0);  // always five turns
    sWezelGrafuMorz zone;
    zone.id = 1;
    zone.name = L"Zone";
    game.seaGraph.Nodes().push_back(zone);
    SeedRandom(1);
    int nextId = 0;
    for (auto _ : state) {
        state.PauseTiming();
        cSeaBattle::Side sides[2];
        for (int owner = 1; owner <= 2; ++owner) {
            auto* fleet = new cFleet;
            fleet->owner = owner;
            fleet->id = owner;
            fleet->node = 1;
            game.fleets.push_back(fleet);
            for (int i = 0; i < 20; ++i) {
                auto* ship = new cJednostkaMorska;
                ship->SetType(kBattleship);
                ship->id = ++nextId;
                ship->owner = owner;
                ship->SetName(L"Ship " + std::to_wstring(nextId));
                ship->hitPoints = ship->maxHitPoints = 5;
                ship->fleet = fleet;
                fleet->ships.push_back(ship);
                game.units.navalUnits.push_back(ship);
                sides[owner - 1].push_back(ship);
            }
        }
        state.ResumeTiming();
        cSeaBattle battle(game);
        battle.SetUp(sides[0], sides[1]);
        battle.Resolve();
        benchmark::DoNotOptimize(battle.summary);
        state.PauseTiming();
        while (!game.units.navalUnits.empty()) KillNavalUnit(*game.units.navalUnits.front(), true);
        game.reportLog.Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AutomaticBattle20Against20)->Unit(benchmark::kMillisecond);

}  // namespace
