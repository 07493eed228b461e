// Land combat: the odds the attack panel shows, a whole assault with its reports, and reports.dat.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "countries/country.h"
#include "countries/country_list.h"
#include "countries/relations.h"
#include "countries/scenario_constants.h"
#include "framework/string_base.h"
#include "game/report_log.h"
#include "kit/console.h"
#include "kit/md5.h"
#include "kit/text_codec.h"
#include "map/hex_map.h"
#include "map/topography.h"
#include "units/assault_plan.h"
#include "units/combat_result.h"
#include "units/unit.h"
#include "units/unit_world.h"

#include "bench_world.h"

namespace {

// A 20 x 20 map of plain, two countries at war, the shipped constants, one defender and three attackers.
class cCombatBenchWorld : public cBenchUnitWorld {
public:
    cCombatBenchWorld() : cBenchUnitWorld(3, 4) {
        constants_.SetDefaults();
        loaded = constants_.LoadFromPath(DecodeUtf8(std::string(BRV_GAME_DIR) + "/data/scenarios/Europe1939/consts.csv"), true);
        for (int id = 1; id <= 2; ++id) {
            cCountry record;
            record.id = id;
            record.name = id == 1 ? L"Northland" : L"Eastmark";
            record.constants = constants_;
            countries_.AppendCopyOf(record);
        }
        relations_.Reset(2);
        relations_.SetWar(1, 2, true);
        relations_.SetWar(2, 1, true);
        map_.Reset(20, 20);
        for (sHex& hex : map_.Hexes()) {
            hex.terrain = TERRAIN_FOREST;
            hex.controller = hex.column < 10 ? 1 : 2;
        }
        Install();
        defender = Add(2, 10, 10);
        plan.defender = defender;
        plan.column = 10;
        plan.row = 10;
        for (int side : {0, 2, 4}) {
            const sHexCoord at = HexNeighbour(10, 10, side);
            plan.SetAttacker(side, Add(1, at.column, at.row));
        }
    }
    void AddReport(sReport report) override {
        if (log.Reports().size() >= 1000) log.Clear();  // about a turn's reports
        log.Add(std::move(report), {1940, 5, 1, 17});
    }

    // Every unit back to full strength and its hex, so that each assault starts alike.
    void Refresh() {
        for (cJednostkaLadowa* unit : units_.landUnits) {
            unit->SetStrengthPercent(100);
            unit->SetActionPoints(10);
        }
    }

    // Without the shipped constants an assault can destroy the units the loop keeps using.
    bool loaded = false;
    cJednostkaLadowa* defender = nullptr;
    cAssaultPlan plan;
    cReportLog log;

private:
    cJednostkaLadowa* Add(int owner, int column, int row) {
        auto* unit = new cJednostkaLadowa;
        unit->owner = owner;
        unit->SetType(kInfantryCorps);
        unit->SetName(L"Corps " + std::to_wstring(unit->id));
        unit->column = column;
        unit->row = row;
        map_.GetHex(column, row).unit = unit;
        units_.landUnits.push_back(unit);
        return unit;
    }
};

void LoadStrings() {
    static const bool loaded = [] {
        std::string db;
        ReadFileBytes(std::string(BRV_GAME_DIR) + "/lang_ENG.db", db);
        cStringBase::SetExpectedDigest(Md5Hex(db));
        return gStringBase.Load(std::string(BRV_GAME_DIR) + "/lang_LANGID.db", true);
    }();
    (void)loaded;
}

void BM_OddsColumn(benchmark::State& state) {
    cCombatBenchWorld world;
    if (!world.loaded) {
        state.SkipWithError("the demo's constants are not in the game folder");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(world.plan.OddsColumn());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OddsColumn);

// One assault with its log lines and both reports; the results tables keep every unit alive and in place
// (no retreat above half strength), and each assault starts from full strength.
void BM_ResolveWithReports(benchmark::State& state) {
    LoadStrings();
    cCombatBenchWorld world;
    if (!world.loaded) {
        state.SkipWithError("the demo's constants are not in the game folder");
        return;
    }
    // A log of its own, so that the lines cost what writing them costs without filling the game folder.
    const std::string previous = gConsole.path();
    gConsole.OpenAt((std::filesystem::temp_directory_path() / "brv_combat_bench_log.txt").string());
    cCombatDraws dice;
    for (auto _ : state) {
        world.Refresh();
        cAssaultPlan plan = world.plan;
        sCombatResult result;
        benchmark::DoNotOptimize(plan.Resolve(result, dice));
    }
    state.SetItemsProcessed(state.iterations());
    if (!previous.empty()) gConsole.OpenAt(previous);
}
BENCHMARK(BM_ResolveWithReports);

// 10 000 reports of a typical length written to reports.dat and read back.
void BM_ReportsSaveAndLoad(benchmark::State& state) {
    cReportLog log;
    for (int i = 0; i < 10000; ++i) {
        sReport report;
        report.kind = i % 34;
        report.countryId = 1 + i % 8;
        report.text = L"We attacked 3rd Infantry Corps of Eastmark [12.50] at hex (41, 17) with: 7th Armoured "
                      L"Corps [15.00], 2nd Rifles [9.25]\nOdds column: " + std::to_wstring(i % 7 + 1);
        log.Add(report, {1940, 5, 1, i / 100});
    }
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "brv_combat_bench_reports";
    std::filesystem::create_directories(folder);
    const std::wstring path = DecodeUtf8((folder / "reports.dat").string());
    cReportLog back;
    for (auto _ : state) {
        if (!log.WriteFile(path) || !back.ReadFile(path)) state.SkipWithError("reports.dat failed");
        benchmark::DoNotOptimize(back.Reports().size());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReportsSaveAndLoad)->Unit(benchmark::kMillisecond);

}  // namespace
