// The reach of every fleet of Europe 1939, for the country of the first fleet (whose turn it would be).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_demo.h"
#include "countries/country.h"
#include "game/sim_harness.h"
#include "units/fleet.h"

namespace {

// Each iteration runs ComputeReachableNodes once on every fleet and adds the results to one sum,
// which DoNotOptimize keeps in use after the loop. The current country is set before timing
// starts. An empty fleet list is skipped as well, since front() needs an element.
void BM_FleetReachEurope(benchmark::State& state) {
    cGame* game = LoadDemoGame("/tmp/brv-bench-fleets-ConsoleOut.txt", std::make_unique<cHarnessHost>());
    if (!game || game->fleets.empty()) {
        state.SkipWithError("the demo scenario did not load");
        if (game) DeleteCurrentGame();
        return;
    }
    if (cCountry* owner = game->CountryById(game->fleets.front()->owner)) game->controller.SetCurrentCountry(owner, game->countries);
    int reached = 0;
    for (auto _ : state)
        for (cFleet* fleet : game->fleets) reached += fleet->ComputeReachableNodes();
    benchmark::DoNotOptimize(reached);
    // One item is one fleet's reach, so the rate doesn't depend on how many fleets there are.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(game->fleets.size()));
    state.counters["fleets"] = static_cast<double>(game->fleets.size());
    DeleteCurrentGame();
}
BENCHMARK(BM_FleetReachEurope);

}  // namespace
