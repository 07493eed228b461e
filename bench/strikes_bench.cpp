// The strikes' speed on the demo: one air bombardment of a land unit with its two reports, and a bomber's
// marking of its targets.
#include <benchmark/benchmark.h>

#include <memory>

#include "countries/country.h"
#include "game/game.h"
#include "map/hex_map.h"
#include "units/combat_result.h"
#include "units/unit.h"

#include "bench_demo.h"

namespace {

constexpr int kGermany = 4;
constexpr int kTacticalBomberId = 5;  // Germany Tactical Bomber 1
constexpr int kTargetColumn = 61;     // Poland Infantry Corps 8
constexpr int kTargetRow = 54;

cGame* LoadGermany(benchmark::State& state) {
    cGame* game = LoadDemoGame("/tmp/brv-bench-strikes-ConsoleOut.txt", std::make_unique<cHeadlessHost>());
    if (!game || !game->CountryById(kGermany)) {
        state.SkipWithError("the demo scenario did not load");
        return nullptr;
    }
    game->SetCurrentCountry(game->CountryById(kGermany));
    game->RecalculateVisibility(game->CountryById(kGermany));
    return game;
}

cJednostkaLotnicza* Bomber(cGame& game) {
    for (cJednostkaLotnicza* unit : game.units.airUnits)
        if (unit->id == kTacticalBomberId) return unit;
    return nullptr;
}

// The bombardment itself (no interception): the target and the bomber are put back between the runs, and
// the report log emptied now and then so that it does not grow without end.
void BM_BombardmentWithItsReports(benchmark::State& state) {
    cGame* game = LoadGermany(state);
    if (!game) return;
    cJednostkaLotnicza* bomber = Bomber(*game);
    sHex& hex = game->map->GetHex(kTargetColumn, kTargetRow);
    auto* target = dynamic_cast<cJednostkaLadowa*>(hex.unit.get());
    if (!bomber || !target) {
        state.SkipWithError("no bomber or no target");
        DeleteCurrentGame();
        return;
    }
    const int percent = target->GetStrengthPercent();
    const int strength = bomber->GetStrength();
    sCombatResult result;
    int runs = 0;
    for (auto _ : state) {
        target->SetStrengthPercent(percent);
        bomber->SetStrength(strength);
        result.Clear();
        target->Attack(&result, bomber, &hex);
        benchmark::DoNotOptimize(result.defenderLosses);
        if (++runs % 4096 == 0) game->reportLog.Clear();
    }
    state.SetItemsProcessed(state.iterations());
    DeleteCurrentGame();
}
BENCHMARK(BM_BombardmentWithItsReports)->Unit(benchmark::kMicrosecond);

// The click on the unit panel's bombardment order: the map cleared and every target in reach marked.
void BM_BomberTargetMarkingOnTheDemo(benchmark::State& state) {
    cGame* game = LoadGermany(state);
    if (!game) return;
    cJednostkaLotnicza* bomber = Bomber(*game);
    if (!bomber) {
        state.SkipWithError("no German tactical bomber");
        DeleteCurrentGame();
        return;
    }
    int marked = 0;
    for (auto _ : state) {
        marked = bomber->MarkBombardmentTargets(true);
        benchmark::DoNotOptimize(marked);
    }
    state.counters["targets"] = marked;
    DeleteCurrentGame();
}
BENCHMARK(BM_BomberTargetMarkingOnTheDemo)->Unit(benchmark::kMicrosecond);

}  // namespace
