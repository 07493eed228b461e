// The units manager's list of Germany's units on the map, filled as the dialog fills it on every refill (goal:
// 5 ms or less on the demo scenario).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_demo.h"
#include "game/units_manager_model.h"
#include "units/unit_types.h"

namespace {

void BM_UnitsManagerGermanyOnMap(benchmark::State& state) {
    cGame* game = LoadDemoGame("/tmp/brv-bench-units-manager-ConsoleOut.txt", std::make_unique<cHeadlessHost>());
    if (!game) {
        state.SkipWithError("the demo scenario did not load");
        return;
    }
    game->StopAiThread();
    constexpr int kGermany = 4;
    size_t rows = 0;
    for (auto _ : state) {
        const auto list = UnitsManagerRows(*game, kGermany, eManagerMode::kOnMap, kCategoryLand, {});
        rows = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["rows"] = static_cast<double>(rows);
    DeleteCurrentGame();
}
BENCHMARK(BM_UnitsManagerGermanyOnMap)->Unit(benchmark::kMillisecond);

}  // namespace
