// The air war's speed on the demo: an air unit's rebase marking, and Germany's rebasing step.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "ai/country_ai.h"
#include "countries/country.h"
#include "game/game.h"
#include "map/hex_map.h"
#include "units/unit.h"

#include "bench_demo.h"

namespace {

constexpr int kGermany = 4;

// Germany plays, at the start of its first turn.
cGame* LoadGermany(benchmark::State& state) {
    cGame* game = LoadDemoGame("/tmp/brv-bench-air-ConsoleOut.txt", std::make_unique<cHeadlessHost>());
    if (!game || !game->CountryById(kGermany) || game->computerPlayers.size() < kGermany) {
        state.SkipWithError("the demo scenario did not load");
        return nullptr;
    }
    game->SetCurrentCountry(game->CountryById(kGermany));
    return game;
}

// The click on Germany's first fighter: the whole map dimmed, its rebase hexes marked.
void BM_RebaseMarkingOnTheDemo(benchmark::State& state) {
    cGame* game = LoadGermany(state);
    if (!game) return;
    cJednostkaLotnicza* fighter = nullptr;
    for (cJednostkaLotnicza* unit : game->units.airUnits)
        if (unit->owner == kGermany && unit->GetType() == kFighter && !fighter) fighter = unit;
    if (!fighter) {
        state.SkipWithError("no German fighter");
        DeleteCurrentGame();
        return;
    }
    int marked = 0;
    for (auto _ : state) {
        game->map->ClearHighlights(-2, true);
        marked = fighter->MarkRebaseHexes(true);
        benchmark::DoNotOptimize(marked);
    }
    state.counters["hexes"] = marked;
    DeleteCurrentGame();
}
BENCHMARK(BM_RebaseMarkingOnTheDemo)->Unit(benchmark::kMicrosecond);

// Germany's rebasing step of its first turn, every air unit back on its start hex between the runs.
void BM_GermanyRebaseAirUnits(benchmark::State& state) {
    cGame* game = LoadGermany(state);
    if (!game) return;
    auto& ai = static_cast<cCountryAI&>(*game->computerPlayers[kGermany - 1]);
    ai.country = game->CountryById(kGermany);
    struct sStart {
        cJednostkaLotnicza* unit;
        int column, row, points;
    };
    std::vector<sStart> starts;
    for (cJednostkaLotnicza* unit : game->units.airUnits)
        if (unit->owner == kGermany) starts.push_back({unit, unit->column, unit->row, unit->GetActionPoints()});
    int rebases = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (const sStart& start : starts) game->map->GetHex(start.unit->column, start.unit->row).unit = nullptr;
        for (const sStart& start : starts) {
            start.unit->column = start.column;
            start.unit->row = start.row;
            start.unit->SetActionPoints(start.points);
            game->map->GetHex(start.column, start.row).unit = start.unit;
        }
        ai.BuildUnitLists();
        ai.turnCounts = {};
        state.ResumeTiming();
        ai.RebaseAirUnits();
        rebases = ai.turnCounts.rebases;
    }
    state.counters["rebases"] = rebases;
    DeleteCurrentGame();
}
BENCHMARK(BM_GermanyRebaseAirUnits)->Unit(benchmark::kMicrosecond);

}  // namespace
