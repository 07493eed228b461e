// The events' effects on the world over a large map: a country's whole territory passing to another, and a
// weather area, clipped and given far beyond the map.
#include <benchmark/benchmark.h>

#include <memory>

#include "countries/country.h"
#include "events/world_effects.h"
#include "game/game.h"
#include "game/game_host.h"
#include "kit/game_lock.h"
#include "map/hex_map.h"

namespace {

constexpr int kSide = 512;

// A game of one 512 x 512 map of land, its west held by country 1 and its east by country 2.
struct sLargeGame {
    std::unique_ptr<cGame> game = std::make_unique<cGame>(std::make_unique<cHeadlessHost>());
    sLargeGame() {
        game->saveSettingsOnEnd = false;
        game->map = std::make_unique<cMap>();
        game->map->Reset(kSide, kSide);
        for (sHex& hex : game->map->Hexes()) {
            hex.terrain = TERRAIN_PLAIN;
            const uint8_t side = hex.column < kSide / 2 ? 1 : 2;
            hex.controller = hex.owner = hex.originalOwner = side;
        }
        for (int id = 1; id <= 3; ++id) {
            cCountry record;
            record.id = id;
            record.isActive = true;
            record.politicalStrength = id == 3 ? -1 : 10;
            game->countries.AppendCopyOf(record);
        }
        game->relations.Reset(3);
    }
    ~sLargeGame() { game->EndGame(); }
};

sEventEffect Effect(const wchar_t* method, std::initializer_list<double> params) {
    sEventEffect effect;
    effect.line = 1;
    effect.method = method;
    size_t k = 0;
    for (double value : params) effect.param[k++] = value;
    return effect;
}

// Half the map changes hands each time (country 1's land to 2, then back to 1). Goal: 20 ms.
void BM_TerritoryTransferLargeMap(benchmark::State& state) {
    sLargeGame large;
    GameLockGuard lock(__FILE__, __LINE__);
    const sEventEffect there = Effect(L"Country.ChangeTerritoryControllerOwnerAndOriginalOwner", {1, 2});
    const sEventEffect back = Effect(L"Country.ChangeTerritoryControllerOwnerAndOriginalOwner", {2, 1});
    bool forth = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RunWorldEffect(*large.game, forth ? there : back));
        forth = !forth;
    }
}
BENCHMARK(BM_TerritoryTransferLargeMap)->Unit(benchmark::kMillisecond);

// The whole map as the area, given by its corners and by bounds two thousand million hexes beyond them: the
// second is clipped to the first before the walk, so both take the same time (goal: within 10 %).
void BM_WeatherAreaOfTheMap(benchmark::State& state) {
    sLargeGame large;
    GameLockGuard lock(__FILE__, __LINE__);
    const double far = static_cast<double>(state.range(0));
    const double low = far > 0 ? -far : 0, high = far > 0 ? far : kSide - 1;
    const sEventEffect start = Effect(L"New.StartWinterArea", {low, low, high, high, 0});
    const sEventEffect end = Effect(L"New.EndWinterArea", {low, low, high, high});
    bool winter = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RunWorldEffect(*large.game, winter ? start : end));
        winter = !winter;
    }
}
BENCHMARK(BM_WeatherAreaOfTheMap)->Arg(0)->Arg(2000000000)->Unit(benchmark::kMillisecond);

}  // namespace
