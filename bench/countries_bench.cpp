// The war test that movement, supply and the computer opponent ask per hex, and the consts.csv load.
#include <benchmark/benchmark.h>

#include <string>

#include "countries/relations.h"
#include "countries/scenario_constants.h"
#include "kit/console.h"
#include "kit/text_codec.h"

// Times single war lookups in a 40-country matrix, and repeated loads of the constants file into
// one reused block.
static void BM_IsAtWar(benchmark::State& state) {
    const int n = 40;
    cRelationsMatrix relations;
    relations.Reset(n);
    // Pairs 1 with 40, 4 with 37 and so on to 40 with 1, so each pair is set in both directions.
    for (int a = 1; a <= n; a += 3) relations.SetWar(a, n + 1 - a, true);
    int a = 1, b = 1, wars = 0;
    for (auto _ : state) {
        wars += relations.IsAtWar(a, b);
        // Both ids stay within 1 to 40; b cycles through 1, 9, 17, 25, 33, so the walk repeats
        // after 40 lookups.
        a = a % n + 1;
        b = (b + 7) % n + 1;
        benchmark::DoNotOptimize(wars);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IsAtWar);

static void BM_LoadDemoConsts(benchmark::State& state) {
    gConsole.OpenAt("/tmp/brv-bench-ConsoleOut.txt");
    std::wstring path = DecodeUtf8(std::string(BRV_GAME_DIR) + "/data/scenarios/Europe1939/consts.csv");
    cScenarioConstants block;
    for (auto _ : state) benchmark::DoNotOptimize(block.LoadFromPath(path, true));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LoadDemoConsts);
