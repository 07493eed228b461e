// The save driver's speed: the autosave of the demo scenario, the whole set written beside the old save, read
// back and swapped in; beside it the same set written and swapped in without the read-back.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "files/save_folder.h"
#include "framework/preferences.h"
#include "framework/string_base.h"
#include "game/game.h"
#include "game/report_log.h"
#include "game/game_host.h"
#include "game/save_game.h"
#include "game/sim_harness.h"
#include "game/whole_game_check.h"
#include "kit/console.h"
#include "map/hex_map.h"
#include "shell/player_makers.h"

#include "bench_demo.h"

namespace {

namespace fs = std::filesystem;

// The demo scenario copied into a game folder of its own (the saves stay out of the built one) and loaded
// headless as a new game.
struct sDemoSaveGame {
    sDemoSaveGame() {
        gConsole.OpenAt("/tmp/brv-bench-save-ConsoleOut.txt");
        const fs::path built = BRV_GAME_DIR;
        folder = fs::temp_directory_path() / ("brv-bench-save-" + std::to_string(getpid()));
        std::error_code error;
        for (const char* dir : {"data/scenarios/Europe1939", "data/gfx/[UnitsSkin]Counters"}) {
            fs::create_directories(folder / dir, error);
            fs::copy(built / dir, folder / dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
            if (error) return;
        }
        previous = fs::current_path();
        fs::current_path(folder);
        Settings::Load();
        sLoadRequest request;
        request.folderPattern = L"data/scenarios/Europe1939/%s";
        InstallGamePlayers();
        LoadNewScenario(request, std::make_unique<cHeadlessHost>());
        game = CurrentGame();
        game->saveSettingsOnEnd = false;
        game->StopAiThread();
    }
    ~sDemoSaveGame() {
        DeleteCurrentGame();
        std::error_code error;
        if (!previous.empty()) fs::current_path(previous, error);
        fs::remove_all(folder, error);
    }
    fs::path folder;
    fs::path previous;
    cGame* game = nullptr;
};

// The autosave (argument 1), or its set written and swapped in as the autosave does it without reading it
// back (argument 0): what the read-back adds.
bool Autosave(cGame& game, bool readBack) {
    if (readBack) return game.Autosave();
    sFolderReplaceOptions options;
    options.keptFile = cReportLog::kFileName;
    const std::wstring folder = cSaveGame::SaveFolderOf(gStringBase.LookupText("autosave"));
    return ReplaceFolder(folder, [&game](const std::wstring& temporary) { return game.Saves().WriteAll(temporary); },
                         options)
        .ok;
}

// Every iteration after the first replaces the autosave of the one before, as each human turn does.
void BM_AutosaveEurope1939(benchmark::State& state) {
    sDemoSaveGame demo;
    if (!demo.game) {
        state.SkipWithError("the demo scenario did not load");
        return;
    }
    for (auto _ : state) {
        if (!Autosave(*demo.game, state.range(0) != 0)) {
            state.SkipWithError("the autosave failed");
            return;
        }
    }
}
BENCHMARK(BM_AutosaveEurope1939)->ArgName("read_back")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The autosave late in a long war: a report log of 40,000 reports (about 7 MB in reports.dat, what a war of
// 120 impulses writes) and an impulse's 500 new reports before each autosave. The autosave adds them to the
// file of the save before last rather than writing the whole log.
void BM_AutosaveLongWar(benchmark::State& state) {
    sDemoSaveGame demo;
    if (!demo.game) {
        state.SkipWithError("the demo scenario did not load");
        return;
    }
    int added = 0;
    auto add = [&](int count) {
        for (int i = 0; i < count; ++i, ++added) {
            sReport report;
            report.kind = 22;
            report.countryId = 1 + added % 8;
            report.text = L"Production report\n\nResources: 4.0 PP\nOwn cities: 55.0 PP\nCollected: " + std::to_wstring(added);
            demo.game->AddReport(report);
        }
    };
    add(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        add(500);
        state.ResumeTiming();
        if (!Autosave(*demo.game, state.range(1) != 0)) {
            state.SkipWithError("the autosave failed");
            return;
        }
    }
}
BENCHMARK(BM_AutosaveLongWar)->ArgNames({"reports", "read_back"})->Args({40000, 0})->Args({40000, 1})->Unit(benchmark::kMillisecond);

// The whole-game check the save reader ends with and brv sim --check runs after every step: Europe 1939 as it
// starts, the largest map and unit lists the game ships.
void BM_WholeGameCheckEurope1939(benchmark::State& state) {
    sDemoSaveGame demo;
    if (!demo.game) {
        state.SkipWithError("the demo scenario did not load");
        return;
    }
    for (auto _ : state) {
        const std::vector<sContradiction> found = FindContradictions(*demo.game);
        if (!found.empty()) {
            state.SkipWithError("the demo scenario contradicts itself");
            return;
        }
        benchmark::DoNotOptimize(found.data());
    }
}
BENCHMARK(BM_WholeGameCheckEurope1939)->Unit(benchmark::kMicrosecond);

// The same check late in a long war: Europe 1939 played by the computer for 60 impulses (Luxembourg an idle
// human seat), the land changed hands, units bought and lost, countries out of the game.
void BM_WholeGameCheckLongWar(benchmark::State& state) {
    cGame* game = LoadDemoGame("/tmp/brv-bench-check-ConsoleOut.txt", std::make_unique<cHarnessHost>());
    if (!game) {
        state.SkipWithError("the demo scenario did not load");
        return;
    }
    constexpr int kImpulses = 60;
    int played = 0;
    {
        cSimHarness harness(*game, 11, {22});
        harness.AssignPlayers();
        harness.HoldAfter(kImpulses);
        harness.Start();
        played = harness.RunImpulses(kImpulses);
    }
    // With a hex written before each check, as after a step that moved a unit: the map is walked again.
    const bool hexWritten = state.range(0) != 0;
    for (auto _ : state) {
        if (played < kImpulses && !game->gameOver.load()) {
            state.SkipWithError("the war stopped short");
            break;
        }
        if (hexWritten) game->map->GetHex(0, 0).weather = game->map->GetHex(0, 0).weather.get();
        const std::vector<sContradiction> found = FindContradictions(*game);
        if (!found.empty()) {
            state.SkipWithError("the war contradicts itself");
            break;
        }
        benchmark::DoNotOptimize(found.data());
    }
    DeleteCurrentGame();
}
BENCHMARK(BM_WholeGameCheckLongWar)->ArgName("hex_written")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
