// Map file load and save, and the weather roll, on a 512x512 map.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "kit/console.h"
#include "kit/helpers.h"
#include "kit/text_codec.h"
#include "map/hex_map.h"

namespace {

// Loading and saving share one map file, which Folder() writes on first use, before either timed
// loop begins. The weather roll and the neighbour sweep need no file and fill a map of their own
// in memory. FillBenchMap starts from the same seed each time, so all four work on the same
// generated content.
constexpr int kSide = 512;

// A land-heavy map with rivers, coasts and chances in every month.
void FillBenchMap(cMap& map) {
    map.Reset(kSide, kSide);
    uint32_t state = 12345;
    auto next = [&](int n) {
        // Unsigned arithmetic wraps by definition, so the sequence repeats exactly. The result
        // comes from the upper 16 bits, as the low bits of such a generator have short cycles.
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) % static_cast<uint32_t>(n));
    };
    for (sHex& hex : map.Hexes()) {
        // About one hex in five is water; the rest get a terrain from 1 to 7.
        hex.terrain = static_cast<uint8_t>(next(5) == 0 ? TERRAIN_WATER : 1 + next(7));
        hex.seaNode = static_cast<uint16_t>(next(3) == 0 ? 1 + next(200) : 0);
        hex.tileVariant = static_cast<uint8_t>(next(6));
        for (int m = 0; m < kMonths; ++m) {
            hex.snowChance[m] = static_cast<uint8_t>(next(60));
            hex.mudChance[m] = static_cast<uint8_t>(next(60));
        }
        // Terrain has to be set before this test. Only land gets an owner and, one time in eight,
        // a random river mask from 0 to 63.
        if (!hex.IsWater()) {
            hex.controller = hex.owner = hex.originalOwner = static_cast<uint8_t>(1 + next(20));
            hex.riverSides = static_cast<uint8_t>(next(8) == 0 ? next(64) : 0);
        }
    }
}

struct sBenchFolder {
    sBenchFolder() {
        path = std::filesystem::temp_directory_path() / "brv-bench-map";
        std::filesystem::create_directories(path);
        gConsole.OpenAt((path / "ConsoleOut.txt").string());
        cMap map;
        FillBenchMap(map);
        map.WriteFile((path / "map.brv").string());
    }
    std::wstring Pattern() const { return DecodeUtf8(path.string()) + L"/%s"; }
    std::filesystem::path path;
};

const sBenchFolder& Folder() {
    // Built on the first call only, so the file is written once however often the benchmarks run.
    static sBenchFolder folder;
    return folder;
}

}  // namespace

static void BM_MapLoad512(benchmark::State& state) {
    const std::wstring pattern = Folder().Pattern();
    for (auto _ : state) {
        cMap map(pattern);
        benchmark::DoNotOptimize(map.Hexes().data());
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_MapLoad512)->Unit(benchmark::kMillisecond);

static void BM_MapSave512(benchmark::State& state) {
    cMap map(Folder().Pattern());
    const std::wstring folder = DecodeUtf8(Folder().path.string());
    for (auto _ : state) benchmark::DoNotOptimize(map.SaveToFile(folder));
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_MapSave512)->Unit(benchmark::kMillisecond);

static void BM_WeatherRoll512(benchmark::State& state) {
    cMap map;
    FillBenchMap(map);
    SeedRandom(1);
    int month = 0;
    for (auto _ : state) {
        map.RollWeather(month);
        // Wraps from kMonths - 1 back to 0, which keeps the month a valid index into each hex's
        // chances.
        month = (month + 1) % kMonths;
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_WeatherRoll512)->Unit(benchmark::kMillisecond);

// Every neighbour of every hex: the inner loop of movement ranges, supply and the computer opponent.
static void BM_NeighbourSweep512(benchmark::State& state) {
    cMap map;
    FillBenchMap(map);
    for (auto _ : state) {
        int water = 0;
        for (int row = 0; row < kSide; ++row)
            for (int column = 0; column < kSide; ++column)
                for (int d = 0; d < kHexDirections; ++d)
                    if (const sHex* n = map.GetNeighbour(column, row, d); n && n->IsWater()) ++water;
        benchmark::DoNotOptimize(water);
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide * kHexDirections);
}
BENCHMARK(BM_NeighbourSweep512)->Unit(benchmark::kMillisecond);
