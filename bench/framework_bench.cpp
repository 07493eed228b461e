// Hex distance and log throughput.
#include <benchmark/benchmark.h>

#include "kit/console.h"
#include "kit/helpers.h"

// Times two small helpers in tight loops: the distance between two changing hexes, and the writing
// of one formatted log line.
static void BM_HexDistance(benchmark::State& state) {
    int x = 0, y = 0, sum = 0;
    for (auto _ : state) {
        // The mask keeps coordinates within 0 to 511: x = 100 gives 700 & 511 = 188.
        sum += HexDistance(x & 511, y & 511, (x * 7) & 511, (y * 13) & 511);
        ++x;
        y += 3;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HexDistance);

static void BM_LogLine(benchmark::State& state) {
    gConsole.OpenAt("/tmp/brv-bench-ConsoleOut.txt");
    for (auto _ : state) Log(L"Player action: move unit %i to %i,%i", 42, 17, 23);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogLine);
