// The reports window's speed: a log page filled (the country's reports of the kind copied under the game lock
// and the newest shown) from a log of 10,000 and of 100,000 reports, spread over 8 countries and 12 kinds as a
// long game writes them, and the worst case where every report is the page's.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "countries/country.h"
#include "game/game.h"
#include "game/game_host.h"
#include "kit/console.h"
#include "ui/reports_model.h"

namespace {

void BM_ReportLogPage(benchmark::State& state) {
    gConsole.OpenAt("/tmp/brv-bench-reports-ConsoleOut.txt");
    const int count = static_cast<int>(state.range(0));
    const bool allOnThePage = state.range(1) != 0;
    auto game = std::make_unique<cGame>(std::make_unique<cHeadlessHost>());
    game->saveSettingsOnEnd = false;
    for (int id = 1; id <= 8; ++id) {
        cCountry record;
        record.id = id;
        record.isActive = true;
        record.name = L"Country " + std::to_wstring(id);
        game->countries.AppendCopyOf(record);
    }
    static constexpr int kKinds[] = {0, 1, 2, 3, 8, 12, 14, 18, 20, 21, 22, 26};
    for (int i = 0; i < count; ++i) {
        sReport report;
        report.kind = allOnThePage ? 22 : kKinds[i % 12];
        report.countryId = allOnThePage ? 1 : 1 + (i / 12) % 8;
        report.text = L"Production report\n\nResources: 4.0 PP\nOwn cities: 55.0 PP\nCollected: " + std::to_wstring(i);
        game->AddReport(report);
    }
    for (auto _ : state) {
        const std::vector<sReport> reports = CopyReports(*game, 1, 22);
        const sReportLogView view = ViewReport(reports, -1);
        benchmark::DoNotOptimize(view);
    }
    state.counters["shown"] = static_cast<double>(CopyReports(*game, 1, 22).size());
    game.reset();
}

}  // namespace

BENCHMARK(BM_ReportLogPage)->Args({10000, 0})->Args({100000, 0})->Args({10000, 1})->Args({100000, 1})
    ->Unit(benchmark::kMicrosecond);
