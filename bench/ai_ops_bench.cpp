// The computer's operations: the turns of a whole impulse of the demo with the time of each step, and the
// nearest-enemy-city search against the search that lists a hex once per route.
#include <benchmark/benchmark.h>

#include <ctime>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "ai/country_ai.h"
#include "ai/operation_queries.h"
#include "ai/turn_steps.h"
#include "countries/country.h"
#include "framework/preferences.h"
#include "game/game.h"
#include "game/game_host.h"
#include "kit/console.h"
#include "map/map_source.h"
#include "tests/ai/literal_enemy_city.h"

#include "bench_demo.h"

namespace {

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Every active country of the demo plays its computer turn once, delays 0, through the recording host; the
// game is loaded afresh for every iteration (untimed). Counters: the CPU of each step per impulse, in ms.
void BM_DemoImpulseOfComputerTurns(benchmark::State& state) {
    std::map<std::string, double> stepSeconds;
    for (auto _ : state) {
        state.PauseTiming();
        cGame* game = LoadDemoGame("/tmp/brv-bench-aiops-ConsoleOut.txt", std::make_unique<cRecordingHost>());
        if (!game) {
            state.SkipWithError("the demo scenario did not load");
            return;
        }
        // The load reads the preferences: the delays go to 0 after it.
        for (float& delay : gDelays) delay = 0.0f;
        state.ResumeTiming();
        for (int index = 0; index < game->countries.Count(); ++index) {
            cCountry& country = game->countries[index];
            if (!country.isActive || static_cast<size_t>(index) >= game->computerPlayers.size()) continue;
            auto& ai = static_cast<cCountryAI&>(*game->computerPlayers[static_cast<size_t>(index)]);
            game->SetCurrentCountry(&country);
            ai.country = &country;
            ai.turnCounts = {};
            // The driver's walk of the steps, each timed on its own.
            auto run = [&](std::span<const sTurnStep> steps) {
                for (const sTurnStep& step : steps) {
                    if (!step.run || (step.when && !step.when(ai))) continue;
                    const double start = ThreadCpuSeconds();
                    step.run(ai);
                    stepSeconds[step.name] += ThreadCpuSeconds() - start;
                }
            };
            run(CommonTurnSteps());
            run(IsAtAnyWar(*game, country.id) ? WarTurnSteps() : PeaceTurnSteps());
        }
        state.PauseTiming();
        DeleteCurrentGame();
        state.ResumeTiming();
    }
    for (const auto& [name, seconds] : stepSeconds)
        state.counters[name] = benchmark::Counter(seconds * 1000.0 / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_DemoImpulseOfComputerTurns)->Unit(benchmark::kMillisecond)->Iterations(3);

// Eighty by eighty of plain held by one country, no city: the search walks its whole radius.
struct sOpenField {
    sOpenField() : game(std::make_unique<cRecordingHost>()) {
        game.saveSettingsOnEnd = false;
        for (int id = 1; id <= 2; ++id) {
            cCountry record;
            record.id = id;
            record.isActive = true;
            record.name = L"Country " + std::to_wstring(id);
            game.countries.AppendCopyOf(record);
        }
        game.relations.Reset(2);
        game.relations.SetWar(1, 2, true);
        game.relations.SetWar(2, 1, true);
        std::string source = "size 80 80\ncountries 2\nterrain\n";
        for (int row = 0; row < 80; ++row) source += std::string(80, '.') + "\n";
        source += "controller\n";
        for (int row = 0; row < 80; ++row) source += std::string(80, '1') + "\n";
        game.map = std::make_unique<cMap>();
        sMapSourceError error;
        ok = BuildMapFromSource(source, *game.map, error);
    }
    cGame game;
    bool ok = false;
};

void BM_FindNearestEnemyCity(benchmark::State& state) {
    gConsole.OpenAt("/tmp/brv-bench-aiops-ConsoleOut.txt");
    sOpenField field;
    if (!field.ok) {
        state.SkipWithError("the field did not build");
        return;
    }
    const int radius = static_cast<int>(state.range(0));
    const bool literal = state.range(1) != 0;
    size_t listed = 0;
    for (auto _ : state) {
        const cCity* city = literal ? LiteralNearestEnemyCity(*field.game.map, {40, 40}, 1, radius, &listed)
                                    : FindNearestEnemyCity(*field.game.map, {40, 40}, 1, radius);
        benchmark::DoNotOptimize(city);
    }
    if (literal) state.counters["listed"] = static_cast<double>(listed);
}
BENCHMARK(BM_FindNearestEnemyCity)
    ->ArgsProduct({{8, 12, 16}, {0, 1}})
    ->ArgNames({"radius", "literal"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
