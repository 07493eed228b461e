// The computer player's speed: its unit lists over a large game, and a turn of its steps on the demo.
#include <benchmark/benchmark.h>

#include <memory>

#include <unistd.h>

#include "ai/country_ai.h"
#include "countries/country.h"
#include "framework/preferences.h"
#include "game/game.h"
#include "kit/console.h"
#include "kit/helpers.h"
#include "units/unit.h"

#include "bench_demo.h"

namespace {

// Four countries (1 and 4 allied, 1 and 2 at war, 3 neutral) and 2 000 land and 500 air units of them in
// a seeded order, one land unit in twenty aboard a ship.
struct sCrowdedGame {
    sCrowdedGame() : game(std::make_unique<cRecordingHost>()) {
        game.saveSettingsOnEnd = false;
        const int alliances[] = {kAlliesLeader, kAxisLeader, kAllianceNeutral, kAlliesMember};
        for (int id = 1; id <= 4; ++id) {
            cCountry record;
            record.id = id;
            record.isActive = true;
            record.alliance = alliances[id - 1];
            record.name = L"Country " + std::to_wstring(id);
            game.countries.AppendCopyOf(record);
        }
        game.relations.Reset(4);
        game.relations.SetWar(1, 2, true);
        game.relations.SetWar(2, 1, true);
        game.CountryById(1)->constants.SetFloat(57, 10.0f);
        SeedRandom(12345);
        for (int i = 0; i < 2000; ++i) {
            auto* unit = new cJednostkaLadowa;
            unit->owner = RandomRange(1, 4);
            unit->SetStrengthPercent(RandomRange(1, 100));
            if (i % 20 == 0) unit->transporter = &ship;
            game.units.landUnits.push_back(unit);
        }
        for (int i = 0; i < 500; ++i) {
            auto* unit = new cJednostkaLotnicza;
            unit->owner = RandomRange(1, 4);
            unit->SetStrength(RandomRange(1, 10));
            game.units.airUnits.push_back(unit);
        }
        game.controller.SetCurrentCountry(game.CountryById(1), game.countries);
        ai.country = game.CountryById(1);
    }
    ~sCrowdedGame() {
        for (cJednostkaLadowa* unit : game.units.landUnits) unit->transporter = nullptr;
    }
    cJednostkaMorska ship;
    cGame game;
    cCountryAI ai;
};

void BM_BuildUnitLists(benchmark::State& state) {
    gConsole.OpenAt("/tmp/brv-bench-ai-ConsoleOut.txt");
    sCrowdedGame crowded;
    for (auto _ : state) {
        crowded.ai.BuildUnitLists();
        benchmark::DoNotOptimize(crowded.ai.ownLandUnits.data());
    }
    state.SetItemsProcessed(state.iterations() * 2500);
}
BENCHMARK(BM_BuildUnitLists)->Unit(benchmark::kMicrosecond);

// One computer turn of Germany (at war) on the demo, every step as it stands, no check between steps.
void BM_DriverTurnOnTheDemo(benchmark::State& state) {
    cGame* game = LoadDemoGame("/tmp/brv-bench-ai-ConsoleOut.txt", std::make_unique<cHeadlessHost>());
    if (!game || game->computerPlayers.size() < 4) {
        state.SkipWithError("the demo scenario did not load");
        return;
    }
    game->SetCurrentCountry(game->CountryById(4));
    for (auto _ : state) game->computerPlayers[3]->RunTurn();
    DeleteCurrentGame();
}
BENCHMARK(BM_DriverTurnOnTheDemo)->Unit(benchmark::kMicrosecond);

}  // namespace
