// Land movement: a move range of 12 action points on open ground and through a dense front, on a
// middle-sized and a large map, one of 100 000 points, and one animation step that captures hexes.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "countries/country.h"
#include "countries/country_list.h"
#include "countries/relations.h"
#include "countries/scenario_constants.h"
#include "game/unit_move.h"
#include "map/hex_map.h"
#include "map/topography.h"
#include "units/unit.h"
#include "units/unit_world.h"

#include "bench_world.h"

namespace {

// Two countries at war on a plain map split down the middle; a unit of country 1 with 12 action points at
// the centre, and with `front` a line of enemy units three columns east of it and more scattered behind.
class cMoveWorld : public cBenchUnitWorld, public cUnitMapServices {
public:
    cMoveWorld(int width, int height, bool front) : cBenchUnitWorld(0, 1) {
        constants_.SetDefaults();
        for (int slot = 95; slot <= 102; ++slot) constants_.SetInt(slot, 1);
        constants_.SetInt(151, 1);
        for (int id = 1; id <= 2; ++id) {
            cCountry record;
            record.id = id;
            record.isActive = true;
            record.constants = constants_;
            countries_.AppendCopyOf(record);
        }
        relations_.Reset(2);
        relations_.SetWar(1, 2, true);
        relations_.SetWar(2, 1, true);
        map_.Reset(width, height);
        const int centre = width / 2;
        for (sHex& hex : map_.Hexes()) {
            hex.terrain = TERRAIN_PLAIN;
            hex.controller = hex.owner = hex.column <= centre + 1 ? 1 : 2;
        }
        Install();
        previousServices_ = SetMapServices(this);
        unit_ = Add(1, centre, height / 2);
        unit_->SetActionPoints(12);
        unit_->SetStartingActionPoints(12);
        if (front) {
            for (int row = height / 2 - 14; row <= height / 2 + 14; row += 2) Add(2, centre + 3, row)->spottedLevel = 6;
            for (int row = height / 2 - 12; row <= height / 2 + 12; row += 3) Add(2, centre + 6, row)->spottedLevel = 0;
        }
    }
    ~cMoveWorld() override { SetMapServices(previousServices_); }

    cJednostkaLadowa& Unit() { return *unit_; }

    cCountry* CountryById(int id) const override { return const_cast<cCountryList&>(countries_).ById(id); }
    bool IsAlliedWith(int a, int b) const override { return a == b; }
    bool IsAtWar(int a, int b) const override { return relations_.IsAtWar(a, b); }

private:
    cJednostkaLadowa* Add(int owner, int column, int row) {
        auto* unit = new cJednostkaLadowa;
        unit->owner = owner;
        unit->column = column;
        unit->row = row;
        map_.GetHex(column, row).unit = unit;
        units_.landUnits.push_back(unit);
        return unit;
    }

    cJednostkaLadowa* unit_ = nullptr;
    const cMapServices* previousServices_ = nullptr;
};

void BM_MoveRange(benchmark::State& state) {
    cMoveWorld world(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0);
    int records = 0;
    for (auto _ : state) {
        records = world.Unit().ComputeMoveRange(false);
        benchmark::DoNotOptimize(records);
    }
    state.counters["records"] = records;
}
// Arguments: width, height, dense front.
BENCHMARK(BM_MoveRange)
    ->Args({150, 80, 0})
    ->Args({512, 512, 0})
    ->Args({150, 80, 1})
    ->Args({512, 512, 1})
    ->Unit(benchmark::kMicrosecond);

// A unit holding 100 000 action points (a saved game may say so): its range is the whole map, each hex
// settled once. Arguments: width, height, dense front.
void BM_MoveRangeHugePoints(benchmark::State& state) {
    cMoveWorld world(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0);
    world.Unit().SetActionPoints(100000);
    int records = 0;
    for (auto _ : state) {
        records = world.Unit().ComputeMoveRange(true);
        benchmark::DoNotOptimize(records);
    }
    state.counters["records"] = records;
}
BENCHMARK(BM_MoveRangeHugePoints)->Args({150, 80, 0})->Args({150, 80, 1})->Unit(benchmark::kMillisecond);

// One step of a walk into an enemy hex that takes it and its open neighbours. Giving the hexes back (their
// border refresh included) is timed with it, so the figure is an upper bound.
void BM_AnimationStepWithCapture(benchmark::State& state) {
    cMoveWorld world(150, 80, false);
    cJednostkaLadowa& unit = world.Unit();
    cMap& map = world.Map();
    const int fromColumn = unit.column + 1, row = unit.row;  // the last own column
    map.GetHex(unit.column, unit.row).unit = nullptr;
    unit.column = fromColumn;
    std::vector<sHexChange> changes;
    for (auto _ : state) {
        sUnitMove move;
        move.unit = &unit;
        move.path = {{fromColumn + 1, row, 1}};
        move.walked = {{fromColumn, row}};
        changes.clear();
        move.Step(world, &changes);
        benchmark::DoNotOptimize(changes.data());
        map.GetHex(unit.column, unit.row).unit = nullptr;
        for (const sHexChange& change : changes) map.GetHex(change.column, change.row).SetController(map, change.previousController);
        unit.column = fromColumn;
        unit.AddActionPoints(1);
    }
    state.counters["captured"] = static_cast<double>(changes.size());
}
BENCHMARK(BM_AnimationStepWithCapture)->Unit(benchmark::kMicrosecond);

}  // namespace
