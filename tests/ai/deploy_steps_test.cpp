// The computer player's deployment of its pools: the supply filter at war only, the richest city when no
// front is near, a free neighbour when the city is taken, and a unit still on its way waits.
#include <gtest/gtest.h>

#include <algorithm>

#include "front_fixture.h"
#include "units/unit.h"

namespace {

struct sDeployGame : sFrontGame {
    cCity* poor = nullptr;
    cCity* rich = nullptr;
    sDeployGame() {
        poor = AddCity(L"Poor", 0, 1, 1);
        rich = AddCity(L"Rich", 2, 2, 1);
        poor->productionPoints = 5.0f;
        rich->productionPoints = 50.0f;
        // Rich is cut off: below half of the full supply (30).
        poor->supplyTable.assign(4, 30);
        rich->supplyTable.assign(4, 10);
        BuildGraph();
    }
    cJednostkaLadowa* Waiting(int id, int availableIn) {
        auto* unit = new cJednostkaLadowa;
        unit->id = id;
        unit->owner = 1;
        unit->inReserve = true;
        unit->availableIn = availableIn;
        game->units.landAirPool.push_back(unit);
        return unit;
    }
    void MakePeace() {
        game->relations.SetWar(1, 2, false);
        game->relations.SetWar(2, 1, false);
    }
};

}  // namespace

TEST(AiDeployment, TheSupplyFilterHoldsAtWarOnly) {
    for (bool war : {true, false}) {
        sDeployGame g;
        if (!war) g.MakePeace();
        cJednostkaLadowa* unit = g.Waiting(50, 0);
        g.ai.DeployLandUnits();
        EXPECT_EQ(unit->column, war ? 0 : 2) << war;
        EXPECT_EQ(unit->row, war ? 1 : 2) << war;
        EXPECT_TRUE(g->units.landAirPool.empty());
        EXPECT_EQ(g.ai.turnCounts.deployed, 1);
    }
}

TEST(AiDeployment, ATakenCityGivesItsFirstFreeOwnNeighbourAndAnUnreadyUnitWaits) {
    sDeployGame g;
    g.MakePeace();
    g->map->GetHex(2, 2).unit = g.AddLand(1, 2, 2, 7);  // on Rich
    cJednostkaLadowa* later = g.Waiting(51, 2);
    cJednostkaLadowa* ready = g.Waiting(52, 0);
    g.ai.DeployLandUnits();
    EXPECT_TRUE(ready->IsOnMap());
    EXPECT_EQ(HexDistance(ready->column, ready->row, 2, 2), 1);
    EXPECT_FALSE(later->IsOnMap());
    ASSERT_EQ(g->units.landAirPool.size(), 1u);
    EXPECT_EQ(g->units.landAirPool[0], later);
    // Once ready it follows.
    later->availableIn = 0;
    g.ai.DeployLandUnits();
    EXPECT_TRUE(later->IsOnMap());
    EXPECT_EQ(g.ai.turnCounts.deployed, 2);
}

TEST(AiDeployment, NoCandidateCityLeavesTheUnitsWaiting) {
    sDeployGame g;
    // At war and both cities below half supply.
    g.poor->supplyTable.assign(4, 14);
    cJednostkaLadowa* unit = g.Waiting(50, 0);
    g.ai.DeployLandUnits();
    EXPECT_FALSE(unit->IsOnMap());
    EXPECT_EQ(g.ai.turnCounts.deployed, 0);
    EXPECT_EQ(g.ai.turnCounts.refused, 0);
}
