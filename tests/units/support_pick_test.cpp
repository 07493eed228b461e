// The prepared support pick and the end-of-impulse refresh against their plain forms, over random worlds.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "units/support_pick.h"
#include "unit_world_fixture.h"

namespace {

// Fills the world with land and air units on distinct hexes, some in the pool, with commanders of random
// skill, experience and type on some of the land units, and random per-country commander constants.
void FillRandomWorld(cTestWorld& world, std::mt19937& rng) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int id = 1; id <= cTestWorld::kCountries; ++id) {
        cScenarioConstants& c = world.ConstantsOf(id);
        c.SetInt(837, pick(0, 10));
        c.SetInt(1111, pick(0, 10));
        c.SetInt(1102, pick(0, 4));
        c.SetInt(1103, pick(0, 100));
    }
    std::set<std::pair<int, int>> used;
    auto freeHex = [&]() {
        for (;;) {
            std::pair<int, int> hex{pick(0, 9), pick(0, 7)};
            if (used.insert(hex).second) return hex;
        }
    };
    const int landCount = pick(0, 40);
    for (int i = 0; i < landCount; ++i) {
        const int owner = pick(1, 3);
        if (pick(0, 5) == 0) {
            world.AddToPool<cJednostkaLadowa>(owner, kInfantry);
            continue;
        }
        const auto [column, row] = freeHex();
        cJednostkaLadowa* unit = world.AddLand(owner, column, row, pick(0, 6));
        if (pick(0, 2) == 0)
            world.AddCommander(pick(1, 3), pick(0, 2), pick(0, 5), pick(0, 5), unit);  // not always the owner's
        unit->supportCommander = pick(-1, 5);
    }
    const int airCount = pick(0, 15);
    for (int i = 0; i < airCount; ++i) {
        const auto [column, row] = freeHex();
        cJednostkaLotnicza* unit = world.AddAir(pick(1, 3), column, row, kFighter + pick(0, 2));
        if (pick(0, 4) == 0) world.AddCommander(unit->owner, kCategoryAir, pick(0, 5), pick(0, 5), unit);
        unit->supportCommander = pick(-1, 5);
    }
}

std::vector<cJednostka*> LandAndAirUnits(cTestWorld& world) {
    std::vector<cJednostka*> all(world.units.landUnits.begin(), world.units.landUnits.end());
    all.insert(all.end(), world.units.airUnits.begin(), world.units.airUnits.end());
    all.insert(all.end(), world.units.landAirPool.begin(), world.units.landAirPool.end());
    return all;
}

}  // namespace

TEST(SupportPickDifferential, CandidatesPickWhatTheFullScanPicks) {
    std::mt19937 rng(20261214);
    int chosen = 0;
    for (int round = 0; round < 300; ++round) {
        cTestWorld world;
        FillRandomWorld(world, rng);
        const cSupportCandidates candidates(world.units.landUnits);
        for (cJednostka* unit : LandAndAirUnits(world)) {
            const int before = unit->supportCommander;
            unit->PickSupportUnit();
            const int literal = unit->supportCommander;
            unit->supportCommander = before;
            PickSupportUnitFrom(*unit, candidates);
            ASSERT_EQ(unit->supportCommander, literal) << "round " << round << ", " << EncodeUtf8(unit->GetName());
            if (literal > 0 && !unit->commander) ++chosen;
        }
    }
    EXPECT_GT(chosen, 100);  // the worlds do lend commanders: the comparison is not of -1 with -1
}

TEST(SupportPickDifferential, RefreshEqualsTheThreeOperationsInTurn) {
    using Result = std::tuple<int, int, int, int>;  // action points, starting points, support, effectiveness
    // Builds the world of the seed and refreshes every land and air unit, prepared or one operation at a time.
    auto refresh = [](uint32_t seed, bool prepared) {
        std::mt19937 rng(seed);
        cTestWorld world;
        FillRandomWorld(world, rng);
        for (cJednostka* unit : LandAndAirUnits(world)) {
            unit->SetSupply(static_cast<int>(rng() % 51));
            unit->turnsWithoutSupply = static_cast<int>(rng() % 4);
        }
        const cSupportCandidates candidates(world.units.landUnits);
        std::vector<Result> results;
        for (cJednostka* unit : LandAndAirUnits(world)) {
            if (prepared) {
                RefreshUnitFactors(*unit, candidates);
            } else {
                unit->RefillActionPoints();
                unit->PickSupportUnit();
                unit->RecomputeEffectiveness();
            }
            results.emplace_back(unit->GetActionPoints(), unit->GetStartingActionPoints(), unit->supportCommander,
                                 unit->effectiveness);
        }
        return results;
    };
    for (uint32_t seed = 1; seed <= 50; ++seed) ASSERT_EQ(refresh(seed, true), refresh(seed, false)) << seed;
}
