// What a country sees at sea: the counts by side and type, the detection of enemy ships in the full and
// the keep pass, the ports that hide foreign fleets, the shown ships and a fleet leaving a node.
#include <gtest/gtest.h>

#include <array>

#include "countries/country.h"
#include "naval_fixture.h"
#include "units/naval_visibility.h"

namespace {

using D = cScriptedDraws;
using Counts = std::array<int, kShipTypes>;

// Country 1 looks at node 2 (a sea zone): its own battleship and submarine, an ally's cruiser, two enemy
// cruisers and a neutral's battleship. The chance is the base unless a test sets more.
class NavalVisibilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadShippedStrings();
        world.fogOfWar = 2;
        for (int slot = 1179; slot <= 1186; ++slot) world.SetAllInt(slot, 0);
        world.SetAllInt(1179, 50);
        own = world.AddFleet(1, 2);
        ownBattleship = world.AddShip(own, kBattleship);
        ownSubmarine = world.AddShip(own, kSubmarine);
        allied = world.AddFleet(3, 2);
        world.AddShip(allied, kCruiser);
        enemy = world.AddFleet(2, 2);
        firstEnemy = world.AddShip(enemy, kCruiser);
        secondEnemy = world.AddShip(enemy, kCruiser);
        neutral = world.AddFleet(4, 2);
        world.AddShip(neutral, kBattleship);
        world.seaGraph.SetViewingCountry(1);
    }
    void TearDown() override { gHidePortFleets = true; }
    sWezelGrafuMorz& Node(int id) { return world.seaGraph.Node(id); }

    cNavalWorld world;
    cFleet* own = nullptr;
    cFleet* allied = nullptr;
    cFleet* enemy = nullptr;
    cFleet* neutral = nullptr;
    cJednostkaMorska* ownBattleship = nullptr;
    cJednostkaMorska* ownSubmarine = nullptr;
    cJednostkaMorska* firstEnemy = nullptr;
    cJednostkaMorska* secondEnemy = nullptr;
};

TEST_F(NavalVisibilityTest, TheFullPassCountsEverySideAndDetectsEachEnemyAfresh) {
    // First enemy kept at 50, second lost at 51; then the shown enemy and the shown own ship.
    D draws{{0, 100, 50}, {0, 100, 51}, {0, 0, 0}, {0, 2, 2}};
    cNavalDrawsScope scope(draws);
    CalculateNavalVisibility(Node(2), false);
    EXPECT_EQ(Node(2).ownShips, (Counts{0, 1, 0, 1, 0, 0}));
    EXPECT_EQ(Node(2).alliedShips, (Counts{0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(Node(2).visibleEnemyShips, (Counts{0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(firstEnemy->spottedLevel, 6);
    EXPECT_EQ(secondEnemy->spottedLevel, 0);
    EXPECT_EQ(Node(2).shownEnemyUnit, firstEnemy);
    EXPECT_EQ(Node(2).shownOwnUnit, allied->ships[0]);
    EXPECT_TRUE(draws.queue.empty());

    // The keep pass leaves the seen cruiser alone and gives the other a new chance.
    D keep{{0, 100, 10}, {0, 1, 1}, {0, 2, 0}};
    cNavalDrawsScope rescoped(keep);
    CalculateNavalVisibility(Node(2), true);
    EXPECT_EQ(secondEnemy->spottedLevel, 6);
    EXPECT_EQ(Node(2).visibleEnemyShips, (Counts{0, 0, 2, 0, 0, 0}));
    EXPECT_EQ(Node(2).shownEnemyUnit, secondEnemy);
    EXPECT_EQ(Node(2).shownOwnUnit, ownBattleship);
    EXPECT_TRUE(keep.queue.empty());
}

TEST_F(NavalVisibilityTest, WithoutFogOfWarTheChanceIsWhole) {
    world.fogOfWar = 0;
    world.SetAllInt(1179, -40);
    {
        D draws{{0, 100, 100}, {0, 100, 100}, {0, 1, 0}, {0, 2, 0}};
        cNavalDrawsScope scope(draws);
        CapturedLog log;
        CalculateNavalVisibility(Node(2), false);
        EXPECT_TRUE(log.Contains(L"Chance of spotting enemy unit = 100"));
        EXPECT_EQ(Node(2).CountVisibleEnemyShips(), 2);
    }
    firstEnemy->spottedLevel = 0;
    secondEnemy->spottedLevel = 0;
    Node(2).visibleEnemyShips = {};
    D keep{{0, 100, 100}, {0, 100, 100}, {0, 1, 1}, {0, 2, 0}};
    cNavalDrawsScope scope(keep);
    CalculateNavalVisibility(Node(2), true);
    EXPECT_EQ(Node(2).CountVisibleEnemyShips(), 2);
    EXPECT_EQ(firstEnemy->spottedLevel, 6);
}

TEST_F(NavalVisibilityTest, TheChanceGrowsByWholeStepsOfShipsAndByCarriers) {
    world.SetAllInt(1179, 20);
    world.SetAllInt(1180, 4);
    world.SetAllInt(1181, 2);
    world.SetAllInt(1182, 30);
    world.SetAllInt(1183, 0);
    world.SetAllInt(1184, 1);
    world.SetAllInt(1185, 1);
    world.SetAllInt(1186, 7);
    struct sCase {
        int extraOwn;     // battleships added to the own fleet (3 own and allied ships before)
        int extraCarriers;
        int chance;       // the two enemies add 2
    };
    const sCase cases[] = {
        {2, 0, 22},  // 5 ships: (5 - 4) / 2 x 30 adds nothing
        {2, 1, 59},  // 6 ships: one step of 30, and a carrier's 7
        {0, 0, 22},
    };
    for (const sCase& c : cases) {
        cFleet* extra = world.AddFleet(1, 2);
        for (int i = 0; i < c.extraOwn; ++i) world.AddShip(extra, kBattleship);
        for (int i = 0; i < c.extraCarriers; ++i) world.AddShip(extra, kAircraftCarrier);
        if (extra->ships.empty()) extra->node = 3;
        const int friends = 3 + c.extraOwn + c.extraCarriers;
        D draws{{0, 100, 0}, {0, 100, 0}, {0, 1, 0}, {0, friends - 1, 0}};
        cNavalDrawsScope scope(draws);
        CapturedLog log;
        CalculateNavalVisibility(Node(2), false);
        EXPECT_TRUE(log.Contains(L"Chance of spotting enemy unit = " + std::to_wstring(c.chance)))
            << c.extraOwn << " own, " << c.extraCarriers << " carriers";
        extra->node = 3;
    }
}

TEST_F(NavalVisibilityTest, PortsHideForeignFleetsWhileTheSwitchIsOn) {
    for (cFleet* fleet : {own, allied, enemy, neutral}) fleet->node = 1;
    {
        D draws{{0, 1, 1}};  // only the own ships count: one of them is shown
        cNavalDrawsScope scope(draws);
        CalculateNavalVisibility(Node(1), false);
        EXPECT_EQ(Node(1).alliedShips, Counts{});
        EXPECT_EQ(Node(1).visibleEnemyShips, Counts{});
        EXPECT_EQ(Node(1).shownOwnUnit, ownSubmarine);
        EXPECT_EQ(Node(1).shownEnemyUnit, nullptr);
    }
    gHidePortFleets = false;
    D draws{{0, 100, 0}, {0, 100, 0}, {0, 2, 2}};  // a port shows no enemy
    cNavalDrawsScope scope(draws);
    CalculateNavalVisibility(Node(1), false);
    EXPECT_EQ(Node(1).alliedShips, (Counts{0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(Node(1).visibleEnemyShips, (Counts{0, 0, 2, 0, 0, 0}));
    EXPECT_EQ(Node(1).shownEnemyUnit, nullptr);
    EXPECT_EQ(Node(1).shownOwnUnit, allied->ships[0]);
}

TEST_F(NavalVisibilityTest, AnOwnFleetLeavingTakesItsShipsOutOfTheCounts) {
    {
        D draws{{0, 100, 0}, {0, 100, 0}, {0, 1, 0}, {0, 2, 0}};
        cNavalDrawsScope scope(draws);
        CalculateNavalVisibility(Node(2), false);
    }
    EXPECT_EQ(Node(2).shownOwnUnit, ownBattleship);
    // Another country's fleet changes nothing and draws nothing.
    D none{};
    {
        cNavalDrawsScope scope(none);
        RemoveFleetFromCounts(Node(2), *enemy);
    }
    EXPECT_EQ(Node(2).CountVisibleEnemyShips(), 2);
    own->node = 3;
    D draws{{0, 0, 0}};
    cNavalDrawsScope scope(draws);
    RemoveFleetFromCounts(Node(2), *own);
    EXPECT_EQ(Node(2).CountOwnShips(), 0);
    EXPECT_EQ(Node(2).alliedShips, (Counts{0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(Node(2).shownOwnUnit, allied->ships[0]);
}

// A port taken by the enemy sends the fleet to the linked zone: the port shows and counts its ships no more,
// the zone sees them arrive, and the fleet may still make its own move.
TEST_F(NavalVisibilityTest, AFleetLeavingATakenPortTakesItsShipsOutOfThePortsView) {
    own->node = 1;
    {
        D draws{{0, 1, 1}};
        cNavalDrawsScope scope(draws);
        CalculateNavalVisibility(Node(1), false);
    }
    ASSERT_EQ(Node(1).shownOwnUnit, ownSubmarine);
    // In the zone the first enemy is missed at 60, the second seen at 50; then the shown enemy and own ship.
    D draws{{0, 100, 60}, {0, 100, 50}, {0, 0, 0}, {0, 2, 1}};
    cNavalDrawsScope scope(draws);
    CapturedLog log;
    ASSERT_TRUE(own->LeaveEnemyPort());
    EXPECT_TRUE(log.Contains(L"Fleet 1 left port which became enemy controlled and moved to Inner Sea"));
    EXPECT_EQ(own->node, 2);
    EXPECT_FALSE(own->moved);
    EXPECT_EQ(Node(1).shownOwnUnit, nullptr);
    EXPECT_EQ(Node(1).CountOwnShips(), 0);
    EXPECT_EQ(Node(2).ownShips, (Counts{0, 1, 0, 1, 0, 0}));
    EXPECT_EQ(Node(2).shownEnemyUnit, secondEnemy);
    EXPECT_EQ(Node(2).shownOwnUnit, ownSubmarine);
    EXPECT_TRUE(draws.queue.empty());

    // A port linked to no zone keeps its fleet, and its view.
    Node(1).edges.clear();
    allied->node = 1;
    Node(1).shownOwnUnit = allied->ships[0];
    D none{};
    cNavalDrawsScope rescoped(none);
    EXPECT_FALSE(allied->LeaveEnemyPort());
    EXPECT_EQ(allied->node, 1);
    EXPECT_EQ(Node(1).shownOwnUnit, allied->ships[0]);
}

TEST_F(NavalVisibilityTest, FleetsInAZoneComeInTheGamesOrder) {
    std::vector<cFleet*> found{enemy};
    GetFleetsInZone(Node(3), found);
    EXPECT_TRUE(found.empty());
    allied->node = 3;
    neutral->node = 3;
    GetFleetsInZone(Node(3), found);
    EXPECT_EQ(found, (std::vector<cFleet*>{allied, neutral}));
}

TEST_F(NavalVisibilityTest, AShipOfAnUnknownTypeEndsTheProgram) {
    world.AddShip(own, kBattleship)->SetType(kFighter);
    FatalAsException fatal;
    EXPECT_THROW(CalculateNavalVisibility(Node(2), false), FatalError);
}

TEST_F(NavalVisibilityTest, TheAllPassSetsTheViewerAndComputesEveryNode) {
    world.fogOfWar = 0;
    D draws{{0, 100, 0}, {0, 100, 0}, {0, 100, 0}, {0, 2, 0}, {0, 1, 0}};
    cNavalDrawsScope scope(draws);
    CalculateNavalVisibilityAll(2, false);
    EXPECT_EQ(world.seaGraph.GetViewingCountry(), 2);
    EXPECT_EQ(Node(2).ownShips, (Counts{0, 0, 2, 0, 0, 0}));
    EXPECT_EQ(Node(2).visibleEnemyShips, (Counts{0, 1, 1, 1, 0, 0}));
    EXPECT_EQ(Node(2).shownOwnUnit, firstEnemy);
}

}  // namespace
