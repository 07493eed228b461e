// The end of the impulse's speed: a full end of impulse on the demo scenario, and the absorption of cut-off
// hexes on a large map.
#include <benchmark/benchmark.h>

#include <memory>

#include <unistd.h>

#include "countries/country.h"
#include "framework/preferences.h"
#include "game/area_control.h"
#include "game/game.h"
#include "game/sim_harness.h"
#include "kit/console.h"
#include "kit/game_lock.h"
#include "kit/helpers.h"
#include "map/cities.h"
#include "map/hex_map.h"

#include "bench_demo.h"

namespace {

void BM_FullEndOfImpulseEurope1939(benchmark::State& state) {
    cGame* game = LoadDemoGame("/tmp/brv-bench-eoi-ConsoleOut.txt", std::make_unique<cHarnessHost>());
    if (!game) {
        state.SkipWithError("the demo scenario did not load");
        return;
    }
    game->StopAiThread();
    game->countries.ById(1)->humanControlled = true;
    SeedRandom(1);
    for (auto _ : state) {
        game->info.impulsesLeft = 100;
        game->EndImpulse(1);
        state.PauseTiming();
        game->reportLog.Clear();
        state.ResumeTiming();
    }
    DeleteCurrentGame();
}
BENCHMARK(BM_FullEndOfImpulseEurope1939)->Unit(benchmark::kMillisecond);

// 512 x 512 hexes: two countries at war in vertical bands eight hexes wide, each band holding a city
// only every other time, so that half the bands are pockets to absorb.
void BM_AbsorptionOnALargeMap(benchmark::State& state) {
    constexpr int kSide = 512;
    cGame game(std::make_unique<cHeadlessHost>());
    game.saveSettingsOnEnd = false;
    game.map = std::make_unique<cMap>();
    for (int id = 1; id <= 2; ++id) {
        cCountry record;
        record.id = id;
        record.isActive = true;
        record.alliance = id == 1 ? kAlliesLeader : kAxisLeader;
        game.countries.AppendCopyOf(record);
    }
    game.relations.Reset(2);
    game.relations.SetWar(1, 2, true);
    game.relations.SetWar(2, 1, true);
    for (int band = 0; band < kSide / 8; band += 4) {
        for (int offset : {0, 8}) {
            auto* city = new cCity;
            city->column = band * 8 + offset;
            city->row = kSide / 2;
            game.cities.push_back(city);
        }
    }
    auto paint = [&] {
        game.map->Reset(kSide, kSide);
        for (sHex& hex : game.map->Hexes()) {
            hex.terrain = TERRAIN_PLAIN;
            hex.controller = hex.owner = hex.originalOwner = static_cast<uint8_t>((hex.column / 8) % 2 + 1);
        }
    };
    for (auto _ : state) {
        state.PauseTiming();
        paint();
        state.ResumeTiming();
        AbsorbUnsuppliedHexes(*game.map, game.cities);
    }
}
BENCHMARK(BM_AbsorptionOnALargeMap)->Unit(benchmark::kMillisecond);

}  // namespace
