// The computer player's fronts and land attacks on generated wars: the fronts and their assessment over
// a thousand cities, and both attack drivers on maps and armies of three sizes.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "ai/country_ai.h"
#include "countries/country.h"
#include "game/game.h"
#include "game/game_host.h"
#include "kit/console.h"
#include "kit/helpers.h"
#include "kit/text_codec.h"
#include "map/cities.h"
#include "map/city_graph.h"
#include "map/hex_map.h"
#include "map/map_source.h"
#include "units/unit.h"

namespace {

// Two countries at war across the middle of a plain map: cities on a grid joined to their grid neighbours,
// and `perSide` full infantry units of each side on random free hexes of its half (seeded).
struct sGeneratedWar {
    // A source that cannot be built returns early, with no countries, cities or units. Constants
    // that fail to load do not stop the build, but either way `loaded` stays false, so callers
    // test it before using the war.
    sGeneratedWar(int width, int height, int cityStep, int perSide) : game(std::make_unique<cHeadlessHost>()) {
        game.saveSettingsOnEnd = false;
        std::string source = "size " + std::to_string(width) + " " + std::to_string(height) + "\ncountries 3\nterrain\n";
        for (int r = 0; r < height; ++r) source += std::string(static_cast<size_t>(width), '.') + "\n";
        source += "controller\n";
        // The row splits at width / 2, the same bound the unit placement uses: at width 160,
        // columns 0 to 79 go to country 1 and 80 to 159 to country 2. An odd width gives country 2
        // the extra column.
        for (int r = 0; r < height; ++r)
            source += std::string(static_cast<size_t>(width / 2), '1') + std::string(static_cast<size_t>(width - width / 2), '2') + "\n";
        game.map = std::make_unique<cMap>();
        sMapSourceError error;
        if (!BuildMapFromSource(source, *game.map, error)) return;
        const int alliances[] = {kAlliesLeader, kAxisLeader, kAllianceNeutral};
        // Loaded ahead of the country loop, which copies these constants into each record.
        loaded = game.constants.LoadFromPath(
            DecodeUtf8(std::string(BRV_GAME_DIR) + "/data/scenarios/Europe1939/consts.csv"), true);
        for (int id = 1; id <= 3; ++id) {
            cCountry record;
            record.id = id;
            record.isActive = true;
            record.alliance = alliances[id - 1];
            record.politicalStrength = id == 3 ? -1 : 5;
            record.name = L"Country " + std::to_wstring(id);
            record.constants = game.constants;
            // Overwrites entries 57 to 63 in the country's own copy; game.constants keeps its
            // values.
            for (int type = 0; type <= 6; ++type) record.constants.SetFloat(57 + type, 10.0f);
            game.countries.AppendCopyOf(record);
        }
        game.relations.Reset(3);
        game.relations.SetWar(1, 2, true);
        game.relations.SetWar(2, 1, true);
        // Cities stand at multiples of cityStep: 40 by 30 with step 8 gives columns 0 to 32 and
        // rows 0 to 24, 5 x 4 = 20 cities.
        for (int c = 0; c < width; c += cityStep)
            for (int r = 0; r < height; r += cityStep) {
                auto* city = new cCity;
                city->SetName(L"City " + std::to_wstring(c) + L"," + std::to_wstring(r));
                city->column = c;
                city->row = r;
                city->type = CITY_REGULAR;
                game.cities.push_back(city);
                game.map->GetHex(c, r).city = city;
            }
        // Runs after the last city is listed and before the linking, which finds nodes by
        // nodeIndex.
        game.citiesDiagram.Build(game.cities);
        auto& nodes = game.citiesDiagram.Nodes();
        // Only the neighbour one step up in column or in row is matched, so a pair turns up once
        // and the two pushes link it both ways. A 40 x 25 grid has 39 x 25 + 40 x 24 = 1 935
        // pairs.
        for (const cCity* city : game.cities)
            for (const cCity* other : game.cities)
                if ((other->column == city->column + cityStep && other->row == city->row) ||
                    (other->row == city->row + cityStep && other->column == city->column)) {
                    nodes[static_cast<size_t>(city->nodeIndex)].links.push_back({other->nodeIndex, 0});
                    nodes[static_cast<size_t>(other->nodeIndex)].links.push_back({city->nodeIndex, 0});
                }
        game.controller.topography.AssignNearestCities(*game.map, game.cities);
        // Seeded in every construction, so equal arguments give the same armies each time.
        SeedRandom(4242);
        int id = 0;
        for (int owner = 1; owner <= 2; ++owner)
            for (int placed = 0; placed < perSide;) {
                const int column = owner == 1 ? RandomRange(0, width / 2 - 1) : RandomRange(width / 2, width - 1);
                const int row = RandomRange(0, height - 1);
                sHex& hex = game.map->GetHex(column, row);
                if (hex.unit || hex.city) continue;
                auto* unit = new cJednostkaLadowa;
                unit->id = ++id;
                unit->owner = owner;
                unit->column = column;
                unit->row = row;
                unit->SetStrengthPercent(RandomRange(20, 100));
                unit->SetStartingActionPoints(10);
                unit->SetActionPoints(10);
                game.units.landUnits.push_back(unit);
                hex.unit = unit;
                ++placed;
            }
        game.controller.SetCurrentCountry(game.CountryById(1), game.countries);
        ai.country = game.CountryById(1);
        ai.BuildUnitLists();
    }
    cGame game;
    cCountryAI ai;
    bool loaded = false;  // the demo's rule constants were found
};

// The three steps repeat in this order on one war that is not rebuilt between iterations; the
// counters read its state after the last pass.
void BM_FrontsOverAThousandCities(benchmark::State& state) {
    gConsole.OpenAt("/tmp/brv-bench-aifronts-ConsoleOut.txt");
    // 160 by 100 hexes, a city every fourth hex: 40 x 25 = 1 000 cities, 400 units a side.
    sGeneratedWar war(160, 100, 4, 400);
    if (!war.loaded) {
        state.SkipWithError("the demo's constants are not in the game folder");
        return;
    }
    for (auto _ : state) {
        war.ai.ComputeNodeStrengths();
        war.ai.UpdateFronts();
        war.ai.AssessFronts();
        benchmark::DoNotOptimize(war.ai.fronts.data());
    }
    state.counters["cities"] = static_cast<double>(war.game.cities.size());
    state.counters["fronts"] = static_cast<double>(war.ai.fronts.size());
}
BENCHMARK(BM_FrontsOverAThousandCities)->Unit(benchmark::kMillisecond);

// One call of an attack driver on a fresh war (the world is rebuilt outside the timing).
void AttackDriver(benchmark::State& state, bool multi) {
    gConsole.OpenAt("/tmp/brv-bench-aifronts-ConsoleOut.txt");
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const int units = static_cast<int>(state.range(2));
    int attacks = 0, captures = 0, floods = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new war gives each driver call the same start and fresh counts, so the sums below add
        // one call at a time.
        auto war = std::make_unique<sGeneratedWar>(width, height, 8, units);
        if (!war->loaded) {
            state.SkipWithError("the demo's constants are not in the game folder");
            return;
        }
        state.ResumeTiming();
        if (multi)
            war->ai.PlanMultiDirectionAttacks();
        else
            war->ai.PlanOneDirectionAttacks();
        state.PauseTiming();
        attacks += war->ai.turnCounts.attacks;
        captures += war->ai.turnCounts.captures;
        floods += war->ai.MoveRanges().floods;
        // Freed while the clock is stopped; at the end of the scope the destructor would run after
        // ResumeTiming and be timed.
        war.reset();
        state.ResumeTiming();
    }
    // kAvgIterations divides the sum by the iteration count: 12 attacks over 3 iterations show as
    // 4.
    state.counters["attacks"] = benchmark::Counter(attacks, benchmark::Counter::kAvgIterations);
    state.counters["captures"] = benchmark::Counter(captures, benchmark::Counter::kAvgIterations);
    // The ranges the driver flooded (the others it remembered).
    state.counters["floods"] = benchmark::Counter(floods, benchmark::Counter::kAvgIterations);
}

void BM_MultiDirectionAttacks(benchmark::State& state) { AttackDriver(state, true); }
void BM_OneDirectionAttacks(benchmark::State& state) { AttackDriver(state, false); }
// Arguments are width, height and units a side. Area and armies both grow fourfold from one size
// to the next, so there are 12 hexes to a unit throughout: 1 200 for 100 units, 19 200 for 1 600.
BENCHMARK(BM_MultiDirectionAttacks)->Args({40, 30, 50})->Args({80, 60, 200})->Args({160, 120, 800})
    ->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OneDirectionAttacks)->Args({40, 30, 50})->Args({80, 60, 200})->Args({160, 120, 800})
    ->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
