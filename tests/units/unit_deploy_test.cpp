// Deploying a unit of a reserve pool: the readiness the units manager shows, the target check, and the round
// trip of a land, an air and a naval unit from the pool onto the map.
#include <gtest/gtest.h>

#include <algorithm>

#include "naval_fixture.h"
#include "units/unit_deploy.h"

namespace {

// Tests the three steps of bringing a pooled unit into play: DeployReadinessRefusal says whether
// the unit can be deployed at all, DeployRefusal judges one target, and DeployFromPool carries it
// out. All three report through a string, where empty means yes and any text is the reason for
// refusing. The fixture supplies one city and a port for country 1, and tests change the waiting
// time, city supply or port size to provoke a refusal. The strings must be loaded first because
// several reasons are language texts.
class DeployTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadShippedStrings();
        world.SetAllInt(kSlotPortSizeForShip + 1, 5);
        // Country 1's city beside its port at (0, 0); at war its supply must reach half the maximum (30).
        world.AddCity(2, 2, CITY_REGULAR, 30);
    }
    // Fetches the expected reason by key, so rewording the language file does not break the tests.
    static std::wstring Text(const char* key) { return gStringBase.LookupText(key); }
    cNavalWorld world;
};

// The cases follow the order of the checks: owner, place, waiting time, destination. Half of the
// maximum supply of 30 is 15, so a city with 14 is refused and one with 15 serves.
TEST_F(DeployTest, ReadinessTellsTheFirstReasonInOrder) {
    auto* land = world.AddToPool<cJednostkaLadowa>(1, kInfantry);
    auto* onMap = world.AddLand(1, 4, 4);
    land->SetName(L"Recruits");
    onMap->SetName(L"Veterans");
    struct Case {
        const char* what;
        cUnit* unit;
        int country;
        int availableIn;
        int citySupply;
        std::wstring expected;  // empty: ready
    } cases[] = {
        {"another country's unit", land, 2, 0, 30, L"Recruits belongs to another country"},
        {"a unit on the map", onMap, 1, 0, 30, L"Veterans is not in a reserve pool"},
        {"waits two impulses", land, 1, 2, 30, Text("units_mgr_deploy_hint_not_ready_to_deploy")},
        {"waits one impulse", land, 1, 1, 30, Text("units_mgr_deploy_hint_not_ready_to_deploy")},
        {"its city below half supply at war", land, 1, 0, 14, Text("units_mgr_deploy_hint_no_destination_hexes")},
        {"ready: the wait used up", land, 1, 0, 30, L""},
        {"ready: a wait below zero counts as none", land, 1, -3, 15, L""},
    };
    for (const Case& c : cases) {
        c.unit->availableIn = c.availableIn;
        // Written anew for each case, as is the waiting time, so no case depends on the one before
        // it. All countries get the same supply value.
        world.map.GetHex(2, 2).city->supplyTable.assign(cTestWorld::kCountries, c.citySupply);
        EXPECT_EQ(DeployReadinessRefusal(*c.unit, c.country), c.expected) << c.what;
    }
}

TEST_F(DeployTest, ALandOrAirUnitGoesOnlyToAFreeHexAtAnOwnCity) {
    auto* land = world.AddToPool<cJednostkaLadowa>(1, kInfantry);
    // The blocking unit belongs to the same country, which shows that any unit holds a hex, not
    // only an enemy's.
    world.AddLand(1, 2, 3);  // holds the city's south neighbour
    struct Case {
        const char* what;
        int column, row;
        bool allowed;
    } cases[] = {
        {"the city hex", 2, 2, true},       {"a free neighbour", 1, 2, true},
        {"a held neighbour", 2, 3, false},  {"two hexes away", 2, 4, false},
        {"off the map", -1, 0, false},      {"country 2's city", 6, 0, false},
    };
    // Put up before the loop runs, so that (6, 0) is refused because of its owner and not for want
    // of a city.
    world.AddCity(6, 0, CITY_REGULAR, 30);
    for (const Case& c : cases)
        EXPECT_EQ(DeployRefusal(*land, {c.column, c.row, 0}, 1).empty(), c.allowed) << c.what;
}

TEST_F(DeployTest, AShipGoesOnlyToAPortOfTheOwnerLargeEnough) {
    // With no fleet given, the ship starts in the naval pool.
    cJednostkaMorska* ship = world.AddShip(nullptr, kBattleship);
    // A ship's target is the third value, a sea node; the hex coordinates are -1. Land and air
    // targets use the hex and leave the node at 0.
    EXPECT_EQ(DeployRefusal(*ship, {-1, -1, 1}, 1), L"");
    EXPECT_EQ(DeployRefusal(*ship, {-1, -1, 2}, 1), L"the node is no port of the owner large enough for the ship");
    EXPECT_EQ(DeployRefusal(*ship, {-1, -1, 4}, 1), L"the node is no port of the owner large enough for the ship");
    // One below the size 5 that SetUp demands for a battleship. Country 1 then has no usable port,
    // so the ship is refused before any target is chosen.
    world.seaGraph.Node(1).portSize = 4;
    EXPECT_EQ(DeployReadinessRefusal(*ship, 1), Text("units_mgr_deploy_hint_no_destination_hexes"));
}

TEST_F(DeployTest, LandAirAndNavalUnitsLeaveThePoolForTheMap) {
    auto* land = world.AddToPool<cJednostkaLadowa>(1, kInfantry);
    auto* air = world.AddToPool<cJednostkaLotnicza>(1, kFighter);
    cJednostkaMorska* ship = world.AddShip(nullptr, kCruiser);
    // SetUp filled only the battleship's slot; the cruiser's is the next one.
    world.SetAllInt(kSlotPortSizeForShip + 2, 5);

    EXPECT_EQ(DeployFromPool(*land, {2, 2, 0}, 1), L"");
    EXPECT_EQ(world.map.GetHex(2, 2).unit, land);
    EXPECT_TRUE(std::find(world.units.landUnits.begin(), world.units.landUnits.end(), land) != world.units.landUnits.end());

    // The land unit now holds the city hex, so the air unit has to take a free neighbour.
    EXPECT_EQ(DeployFromPool(*air, {1, 2, 0}, 1), L"");
    EXPECT_EQ(world.map.GetHex(1, 2).unit, air);
    EXPECT_TRUE(std::find(world.units.airUnits.begin(), world.units.airUnits.end(), air) != world.units.airUnits.end());

    EXPECT_EQ(DeployFromPool(*ship, {-1, -1, 1}, 1), L"");
    // Must stop here on failure, since the next line reads the fleet's node.
    ASSERT_NE(ship->fleet, nullptr);
    EXPECT_EQ(ship->fleet->node, 1);
    EXPECT_FALSE(ship->inReserve);

    EXPECT_TRUE(world.units.landAirPool.empty());
    EXPECT_TRUE(world.units.navalPool.empty());
    EXPECT_TRUE(world.OnePlacePerUnit());
}

TEST_F(DeployTest, ARefusedDeploymentChangesNothing) {
    auto* land = world.AddToPool<cJednostkaLadowa>(1, kInfantry);
    // A single impulse of waiting is enough to refuse, although the target itself would be
    // allowed.
    land->availableIn = 1;
    // Taken before the call, so that a unit placed and then refused would still be noticed.
    const auto before = world.HexUnits();
    EXPECT_EQ(DeployFromPool(*land, {2, 2, 0}, 1), Text("units_mgr_deploy_hint_not_ready_to_deploy"));
    EXPECT_TRUE(world.ChangedHexes(before).empty());
    EXPECT_EQ(world.units.landAirPool.size(), 1u);
    EXPECT_TRUE(land->inReserve);
}

}  // namespace
