// The turn engine's speed: an impulse of no-op turns through the worker and the pump on the demo scenario,
// and what the idle worker costs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <thread>

#include <unistd.h>

#include "framework/preferences.h"
#include "game/game.h"
#include "game/sim_harness.h"
#include "kit/console.h"

#include "bench_demo.h"

namespace {

double CpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

// The demo scenario loaded headless from the built game folder, country 1 an idle human.
struct sDemoGame {
    sDemoGame() : game(LoadDemoGame("/tmp/brv-bench-turns-ConsoleOut.txt", std::make_unique<cHarnessHost>())) {}
    ~sDemoGame() { DeleteCurrentGame(); }
    cGame* game = nullptr;
};

void BM_ImpulseOfNoOpTurns(benchmark::State& state) {
    sDemoGame demo;
    if (!demo.game) {
        state.SkipWithError("the demo scenario did not load");
        return;
    }
    cSimHarness harness(*demo.game, 1, {1});
    harness.AssignPlayers();
    harness.Start();
    int impulses = 0;
    for (auto _ : state) harness.RunImpulses(++impulses);
    harness.Stop();
    state.SetItemsProcessed(impulses);
}
BENCHMARK(BM_ImpulseOfNoOpTurns)->Unit(benchmark::kMillisecond)->UseRealTime();

// The worker waits for the player's turn to end; the counter is its share of one core in per cent.
void BM_IdleWorker(benchmark::State& state) {
    sDemoGame demo;
    if (!demo.game) {
        state.SkipWithError("the demo scenario did not load");
        return;
    }
    demo.game->SetState(kGamePlayerTurn);
    demo.game->StartAiThread();
    double cpu = 0.0;
    double wall = 0.0;
    for (auto _ : state) {
        const double cpuStart = CpuMs();
        const auto wallStart = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        cpu += CpuMs() - cpuStart;
        wall += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
    }
    demo.game->StopAiThread();
    state.counters["core_percent"] = wall > 0.0 ? 100.0 * cpu / wall : 0.0;
}
BENCHMARK(BM_IdleWorker)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
