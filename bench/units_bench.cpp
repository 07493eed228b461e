// The end-of-impulse refresh of every land and air unit's action points, support and effectiveness.
#include <benchmark/benchmark.h>

#include <random>
#include <set>
#include <string>
#include <utility>

#include "countries/country.h"
#include "countries/country_list.h"
#include "countries/relations.h"
#include "countries/scenario_constants.h"
#include "kit/text_codec.h"
#include "map/hex_map.h"
#include "map/topography.h"
#include "units/commander.h"
#include "units/support_pick.h"
#include "units/unit.h"
#include "units/unit_world.h"

#include "bench_world.h"

namespace {

// A large game: 8 countries on a 120 x 80 map, 2000 land and 500 air units, 300 commanders.
class cBenchWorld : public cBenchUnitWorld {
public:
    // Country ids run from 1 to this value; the relations table and the random owners use the same
    // bound.
    static constexpr int kCountries = 8;

    cBenchWorld() : cBenchUnitWorld(3, 4) {
        // The constants are loaded before the country loop because each record takes a copy of
        // them; a later change to constants_ would not reach the records through this assignment.
        constants_.SetDefaults();
        constants_.LoadFromPath(DecodeUtf8(std::string(BRV_GAME_DIR) + "/data/scenarios/Europe1939/consts.csv"), true);
        for (int id = 1; id <= kCountries; ++id) {
            cCountry record;
            record.id = id;
            // Spreads the doctrine levels 0 to 2 over the countries: ids 1 to 8 get 1, 2, 0, 1, 2,
            // 0, 1, 2.
            record.techLevel[kTechLandDoctrine] = id % 3;
            record.constants = constants_;
            countries_.AppendCopyOf(record);
        }
        relations_.Reset(kCountries);
        map_.Reset(120, 80);
        Install();

        // A fixed seed makes both benchmarks below build the same units and commanders, which is
        // what lets their times be compared. A change in the order of the draws changes the whole
        // world.
        std::mt19937 rng(1939);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        // Land and air units share this set, so no hex gets two units. The 2500 units fill about
        // 26 % of the 9600 hexes, so a redraw is needed at most about one time in four; more units
        // than hexes would never finish.
        std::set<std::pair<int, int>> used;
        auto place = [&](cUnit& unit) {
            for (;;) {
                const std::pair<int, int> hex{pick(0, 119), pick(0, 79)};
                if (!used.insert(hex).second) continue;
                unit.column = hex.first;
                unit.row = hex.second;
                map_.GetHex(hex.first, hex.second).unit = &unit;
                return;
            }
        };
        for (int i = 0; i < 2000; ++i) {
            auto* unit = new cJednostkaLadowa;
            unit->SetType(pick(0, 6));
            unit->owner = pick(1, kCountries);
            unit->level = pick(1, 5);
            // Supply and the turns without it are drawn independently, so a unit can have supply
            // and still count turns without it.
            unit->SetSupply(pick(0, 50));
            unit->turnsWithoutSupply = pick(0, 2);
            place(*unit);
            units_.landUnits.push_back(unit);
        }
        for (int i = 0; i < 500; ++i) {
            auto* unit = new cJednostkaLotnicza;
            unit->SetType(pick(20, 22));
            unit->owner = pick(1, kCountries);
            unit->SetSupply(pick(0, 50));
            place(*unit);
            units_.airUnits.push_back(unit);
        }
        for (int i = 0; i < 300; ++i) {
            auto* commander = new sCommander;
            commander->id = i + 1;
            // One commander in five is of the air category, 60 of the 300, though all of them are
            // attached to land units.
            commander->type = i % 5 == 0 ? kCategoryAir : kCategoryLand;
            commander->skill = pick(0, 5);
            commander->experience = pick(0, 5);
            // A step of 6 gives each commander a different unit: the last index is 299 * 6 = 1794,
            // inside the 2000 land units. Raising the commander count past 334 would run off the
            // list.
            cJednostkaLadowa* led = units_.landUnits[static_cast<size_t>(i) * 6];
            // The country is taken from the unit, so a commander and the unit it leads belong to
            // the same side. The link is then set in both directions.
            commander->country = led->owner;
            commander->state = kCommanderAssigned;
            commander->unit = led;
            led->commander = commander;
            units_.commanders.push_back(commander);
        }
    }

private:
};

}  // namespace

// What the end of an impulse does: prepare the candidates once, then each land unit and each air unit.
static void BM_RefreshUnitFactors(benchmark::State& state) {
    cBenchWorld world;
    sUnitLists& units = world.Units();
    for (auto _ : state) {
        // Built inside the timed loop because preparing the candidates is part of the cost of each
        // impulse. One set, made from the land units alone, serves the air units too.
        const cSupportCandidates candidates(units.landUnits);
        for (cJednostkaLadowa* unit : units.landUnits) RefreshUnitFactors(*unit, candidates);
        for (cJednostkaLotnicza* unit : units.airUnits) RefreshUnitFactors(*unit, candidates);
        benchmark::DoNotOptimize(units.landUnits.front()->effectiveness);
    }
    // An item is one unit refreshed, 2500 per iteration, so the reported rate is units per second.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(units.landUnits.size() + units.airUnits.size()));
}
BENCHMARK(BM_RefreshUnitFactors)->Unit(benchmark::kMillisecond);

// The same with each unit scanning every land unit of the game for a commander to lend.
static void BM_RefreshUnitFactorsFullScan(benchmark::State& state) {
    cBenchWorld world;
    sUnitLists& units = world.Units();
    for (auto _ : state) {
        // The three calls take the place of RefreshUnitFactors, with no prepared candidates passed
        // in. Units are visited in the same order as above, land before air, and the items are
        // counted the same way.
        for (cJednostkaLadowa* unit : units.landUnits) {
            unit->RefillActionPoints();
            unit->PickSupportUnit();
            unit->RecomputeEffectiveness();
        }
        for (cJednostkaLotnicza* unit : units.airUnits) {
            unit->RefillActionPoints();
            unit->PickSupportUnit();
            unit->RecomputeEffectiveness();
        }
        benchmark::DoNotOptimize(units.landUnits.front()->effectiveness);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(units.landUnits.size() + units.airUnits.size()));
}
BENCHMARK(BM_RefreshUnitFactorsFullScan)->Unit(benchmark::kMillisecond);
