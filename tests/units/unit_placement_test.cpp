// Where units stand: deployment, spotting and leaving the map, each keeping every unit in one place.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "test_support.h"
#include "unit_world_fixture.h"

namespace {

using Hexes = std::set<std::pair<int, int>>;

// Looks for the same object, not an equal one: addresses are compared. The unit's type may differ
// from the list's element type as long as the pointers are comparable, so a land unit can be
// sought in the mixed land and air pool.
template <class List, class T>
bool Holds(const List& list, const T* unit) {
    return std::find(list.begin(), list.end(), unit) != list.end();
}

// Target (2, 3) lies in an even column: its neighbours are N (2, 2), NE (3, 3), SE (3, 4), S (2, 4),
// SW (1, 4) and NW (1, 3). The shipped constants give a maximum supply of 30.
constexpr int kTargetColumn = 2;
constexpr int kTargetRow = 3;

}  // namespace

// A city hex supplies the unit deployed on it, a weaker source than a neighbour though it is; a city hex the enemy
// holds takes no unit at all: nobody may stand there.
TEST(Deployment, OnACityHexThatCityAndNeverOnTheEnemys) {
    // Holder 1 is the case where country 1 has taken the hex, holder 2 the case where country 2
    // still has it.
    for (const int holder : {1, 2}) {
        SCOPED_TRACE(holder);
        cTestWorld world;
        world.War(1, 2);
        world.AddCity(6, 3, CITY_REGULAR, 17);  // country 2's ground
        // Changes only who controls the hex; the ground was country 2's to begin with.
        world.map.GetHex(6, 3).controller = static_cast<uint8_t>(holder);
        // The neighbour offers 30 against the city's own 17. A search for the strongest source
        // would pick (6, 2), so the expected (6, 3) proves that the hex's own city takes
        // precedence. At war 17 still passes, half of 30 being 15.
        world.AddCity(6, 2, CITY_REGULAR_SUPPLY, 30);
        auto* unit = world.AddToPool<cJednostkaLadowa>(1, kInfantry);
        const auto before = world.HexUnits();
        const bool own = holder == 1;
        ASSERT_EQ(unit->DeployNearCity(6, 3), own);
        // A refused deployment must leave the map as it was, hence the empty set.
        EXPECT_EQ(world.ChangedHexes(before), (own ? Hexes{{6, 3}} : Hexes()));
        EXPECT_TRUE(world.OnePlacePerUnit());
        if (!own) continue;
        EXPECT_EQ(unit->GetSupplySourceCol(), 6);
        EXPECT_EQ(unit->GetSupplySourceRow(), 3);
        EXPECT_EQ(unit->GetSupply(), 17);
    }
}

// Neighbours are tried in the order N, NE, SE, S, SW, NW, and a later match replaces an earlier
// one. N qualifies first and SE replaces it; S and NW come later but do not qualify, so the source
// is (3, 4).
TEST(Deployment, TheLastQualifyingNeighbourWins) {
    cTestWorld world;
    world.AddCity(2, 2, CITY_REGULAR, 30);    // N
    world.AddCity(3, 4, CITY_PORT, 30);       // SE: the last that qualifies
    world.AddCity(2, 4, CITY_RESOURCES, 30);  // S: resources never supply
    world.AddCity(1, 3, CITY_REGULAR, 30);    // NW: held by another country
    // Without this line NW would be the last match and the expected source would change.
    world.map.GetHex(1, 3).controller = 2;
    auto* unit = world.AddToPool<cJednostkaLadowa>(1, kMechanized);
    ASSERT_TRUE(unit->DeployNearCity(kTargetColumn, kTargetRow));
    EXPECT_EQ(unit->GetSupplySourceCol(), 3);
    EXPECT_EQ(unit->GetSupplySourceRow(), 4);
}

// Two cities compete: N at (2, 2) is strong in each case, SE at (3, 4) carries the values under
// test. As the later neighbour wins, a result of (3, 4) means that SE passed, and (2, 2) means
// that it was refused and N remained.
TEST(Deployment, HalfSupplyAndConvoyTestsOnlyAtWar) {
    struct Case {
        const char* what;
        // Set apart from the owner, which is country 1 throughout, to show whose war switches the
        // tests on.
        int current;                  // the country whose turn it is
        std::pair<int, int> war;      // {0, 0}: peace everywhere
        int southEastSupply;
        bool southEastConvoy;
        bool human;
        int pbem;
        std::pair<int, int> expected;
    } cases[] = {
        {"peace: a weak city serves", 1, {0, 0}, 14, false, false, 0, {3, 4}},
        {"war: below half of 30 is refused", 1, {1, 2}, 14, false, false, 0, {2, 2}},
        {"war: exactly half serves", 1, {1, 2}, 15, false, false, 0, {3, 4}},
        {"the current country's war counts, not the owner's", 3, {3, 2}, 14, false, false, 0, {2, 2}},
        {"the owner at war while the current country is not", 4, {1, 2}, 14, false, false, 0, {3, 4}},
        {"war: convoy flag ignored for the computer", 1, {1, 2}, 30, true, false, 0, {3, 4}},
        {"war: convoy flag refuses for a human", 1, {1, 2}, 30, true, true, 0, {2, 2}},
        {"war: convoy flag refuses for an e-mail player", 1, {1, 2}, 30, true, false, 2, {2, 2}},
        {"peace: convoy flag ignored", 1, {0, 0}, 30, true, true, 0, {3, 4}},
    };
    for (const Case& c : cases) {
        cTestWorld world;
        world.currentCountry = c.current;
        // The first number doubles as the switch: 0 leaves the world at peace.
        if (c.war.first) world.War(c.war.first, c.war.second);
        world.Country(1).humanControlled = c.human;
        // A value other than 0 makes the country count like a human player for the convoy test,
        // even with the human flag off.
        world.Country(1).pbemPlayer = c.pbem;
        world.AddCity(2, 2, CITY_REGULAR, 30);
        world.AddCity(3, 4, CITY_REGULAR, c.southEastSupply, c.southEastConvoy);
        auto* unit = world.AddToPool<cJednostkaLadowa>(1, kInfantry);
        ASSERT_TRUE(unit->DeployNearCity(kTargetColumn, kTargetRow)) << c.what;
        EXPECT_EQ(std::make_pair(unit->GetSupplySourceCol(), unit->GetSupplySourceRow()), c.expected) << c.what;
    }
}

TEST(Deployment, NoCityEndsTheGameWithItsLine) {
    LoadShippedStrings();
    cTestWorld world;
    world.War(1, 2);
    world.AddCity(2, 2, CITY_REGULAR, 3);  // too weak at war
    auto* unit = world.AddToPool<cJednostkaLadowa>(1, kInfantry);
    const auto before = world.HexUnits();
    // While this object lives, a fatal error arrives as an exception, so the test can look at the
    // message and go on.
    FatalAsException fatal;
    try {
        unit->DeployNearCity(kTargetColumn, kTargetRow);
        // Reached only if the call returned normally, which would mean that a city too weak for
        // war had been accepted.
        FAIL() << "deployed without a city";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.line, L"Error while deploying unit: can't find an appropriate city near (2,3)");
        EXPECT_EQ(error.code, 1);
    }
    // The error must come before anything is moved: the unit is still in the pool and no hex has
    // changed.
    EXPECT_TRUE(world.ChangedHexes(before).empty());
    EXPECT_TRUE(Holds(world.units.landAirPool, unit));
    EXPECT_TRUE(world.OnePlacePerUnit());
}

TEST(Deployment, LandAndAirUnitsJoinTheirLists) {
    cTestWorld world;
    world.AddCity(2, 2, CITY_REGULAR, 21);
    auto* land = world.AddToPool<cJednostkaLadowa>(1, kAirborne);
    // Both fields start at values that deployment must change, to 0 and to true, so the checks
    // below cannot pass by accident.
    land->turnsSinceParadrop = 3;
    land->moved = false;
    auto* air = world.AddToPool<cJednostkaLotnicza>(1, kTacticalBomber);
    auto* harbour = world.AddToPool<cMulberry>(1, kArtificialHarbour);

    auto before = world.HexUnits();
    ASSERT_TRUE(land->DeployNearCity(kTargetColumn, kTargetRow));
    EXPECT_EQ(world.ChangedHexes(before), (Hexes{{2, 3}}));
    EXPECT_EQ(land->turnsSinceParadrop, 0);
    EXPECT_TRUE(land->moved);
    EXPECT_FALSE(land->inReserve);
    EXPECT_EQ(land->column, 2);
    EXPECT_EQ(land->row, 3);
    EXPECT_EQ(land->GetSupply(), 21);
    EXPECT_TRUE(Holds(world.units.landUnits, land));
    EXPECT_TRUE(world.OnePlacePerUnit());

    before = world.HexUnits();
    // The land unit now stands on (2, 3), so the air unit needs another hex next to the same city.
    ASSERT_TRUE(air->DeployNearCity(1, 2));  // beside the city at (2, 2)
    EXPECT_EQ(world.ChangedHexes(before), (Hexes{{1, 2}}));
    EXPECT_TRUE(Holds(world.units.airUnits, air));
    EXPECT_TRUE(world.OnePlacePerUnit());

    // The harbour takes its owner's full supply and no supply source, whatever the city gives.
    ASSERT_TRUE(harbour->DeployNearCity(3, 2));
    // 30 is the owner's maximum and not the city's 21, which the land unit received.
    EXPECT_EQ(harbour->GetSupply(), 30);
    EXPECT_EQ(harbour->GetSupplySourceCol(), -1);
    EXPECT_TRUE(world.OnePlacePerUnit());
}

TEST(Deployment, RefusesTargetsOffTheMapOrHeldAndUnitsOutsideThePool) {
    cTestWorld world;
    // Cities stand beside the off-map targets near (0, 0) and around (2, 3), so a refusal cannot
    // be put down to a missing city.
    world.AddCity(0, 0, CITY_REGULAR, 30);
    world.AddCity(2, 2, CITY_REGULAR, 30);
    cJednostkaLadowa* standing = world.AddLand(1, 2, 3);
    auto* unit = world.AddToPool<cJednostkaLadowa>(1, kInfantry);
    CapturedLog log;
    const auto before = world.HexUnits();
    // The map has columns 0 to 9 and rows 0 to 7. The first four targets lie one step outside on
    // each side, and the last one is on the map but held.
    const std::pair<int, int> targets[] = {{-1, 0}, {0, -1}, {10, 0}, {0, 8}, {2, 3}};
    for (const auto& [column, row] : targets) EXPECT_FALSE(unit->DeployNearCity(column, row)) << column << "," << row;
    // The hex (1, 2) is free and next to a city; it is the unit that is refused, because it is on
    // the map already.
    EXPECT_FALSE(standing->DeployNearCity(1, 2));
    EXPECT_TRUE(world.ChangedHexes(before).empty());
    EXPECT_TRUE(Holds(world.units.landAirPool, unit));
    EXPECT_TRUE(world.OnePlacePerUnit());
    EXPECT_TRUE(log.Contains(L"ERROR"));
}

TEST(Spotting, WithoutFogOfWarEveryUnitIsSeen) {
    cTestWorld world;
    world.fogOfWar = 0;
    cJednostkaLadowa* spotter = world.AddLand(1, 0, 0);
    // The corner opposite the spotter, so no limited range could explain why it is seen.
    cJednostkaLadowa* far = world.AddLand(2, 9, 7);
    cJednostkaLotnicza* air = world.AddAir(4, 5, 5);
    spotter->SpotNearbyUnits(false);
    EXPECT_EQ(spotter->spottedLevel, 6);
    EXPECT_EQ(far->spottedLevel, 6);
    EXPECT_EQ(air->spottedLevel, 6);
    EXPECT_FALSE(spotter->newEnemySpotted);

    // Added after the spotting call, so its level changes only through UpdateSpottedBy.
    cJednostkaLadowa* hidden = world.AddLand(2, 8, 0);
    hidden->spottedLevel = 5;
    hidden->UpdateSpottedBy(0);
    EXPECT_EQ(hidden->spottedLevel, 5);  // already seen
    // Level 5 was left alone above, while 2 is below the seen range and rises to 6. Without fog
    // this happens even for country 0.
    hidden->spottedLevel = 2;
    hidden->UpdateSpottedBy(0);
    EXPECT_EQ(hidden->spottedLevel, 6);
}

TEST(Spotting, WithARangeOnlyNearbyUnits) {
    cTestWorld world;
    // In this test the fog setting works as a range in hexes: 2 reaches units two hexes away and
    // not those three away.
    world.fogOfWar = 2;
    cJednostkaLadowa* spotter = world.AddLand(1, 4, 4);
    cJednostkaLadowa* near = world.AddLand(2, 4, 2);  // two hexes
    cJednostkaLadowa* far = world.AddLand(2, 4, 7);   // three hexes
    cJednostkaLotnicza* air = world.AddAir(2, 6, 4);  // two hexes
    spotter->SpotNearbyUnits(false);
    EXPECT_EQ(near->spottedLevel, 6);
    EXPECT_EQ(far->spottedLevel, 0);
    EXPECT_EQ(air->spottedLevel, 6);
    // The spotter also marks itself as seen.
    EXPECT_EQ(spotter->spottedLevel, 6);
}

// The flag needs several conditions at once: marking was asked for, the unit is in range, it was
// wholly unseen at level 0, and its owner is neither the spotter's country nor an ally. The last
// five rows each break one of them.
TEST(Spotting, NewEnemyFlagOnlyForUnseenUnitsOfCountriesNotAllied) {
    struct Case {
        const char* what;
        bool markNew;
        int owner;
        int spotted;
        int column;
        bool expected;
    } cases[] = {
        {"unseen enemy", true, 2, 0, 4, true},
        {"unseen neutral", true, 4, 0, 4, true},
        {"unseen ally", true, 3, 0, 4, false},
        {"own unit", true, 1, 0, 4, false},
        {"enemy already glimpsed", true, 2, 1, 4, false},
        {"not asked to mark", false, 2, 0, 4, false},
        {"enemy out of range", true, 2, 0, 9, false},
    };
    for (const Case& c : cases) {
        cTestWorld world;
        world.fogOfWar = 2;
        cJednostkaLadowa* spotter = world.AddLand(1, 3, 3);
        // Set explicitly, so the spotter's own level does not depend on what AddLand gives it.
        spotter->spottedLevel = 0;
        cJednostkaLadowa* other = world.AddLand(c.owner, c.column, 3);
        other->spottedLevel = c.spotted;
        spotter->SpotNearbyUnits(c.markNew);
        EXPECT_EQ(spotter->newEnemySpotted, c.expected) << c.what;
    }
}

// The target starts at 3, a level below seen, so a rise to 6 shows a hit and an unchanged 3 a
// miss. It stands in column 7 and the range is 2: a watcher in column 5 just reaches it, one in
// column 0 does not.
TEST(Spotting, UpdateSpottedByTheCountryOrItsAllies) {
    struct Case {
        const char* what;
        int watcherOwner;
        int watcherColumn;
        int country;
        int expected;
    } cases[] = {
        {"the country's unit within range", 1, 5, 1, 6},
        {"an ally's unit within range", 3, 5, 1, 6},
        {"the country's unit beyond range", 1, 0, 1, 3},
        {"an enemy of the country within range", 2, 5, 1, 3},
        {"no country given", 1, 5, 0, 3},
    };
    for (const Case& c : cases) {
        cTestWorld world;
        world.fogOfWar = 2;
        cJednostkaLadowa* target = world.AddLand(2, 7, 3);
        target->spottedLevel = 3;
        world.AddLand(c.watcherOwner, c.watcherColumn, 3);
        target->UpdateSpottedBy(c.country);
        EXPECT_EQ(target->spottedLevel, c.expected) << c.what;
    }
}

TEST(OnePlace, ReservePoolFromTheMap) {
    cTestWorld world;
    cJednostkaLadowa* land = world.AddLand(1, 2, 2);
    land->SetName(L"Home Guard");
    cJednostkaLotnicza* air = world.AddAir(1, 3, 3);
    // A bystander on (0, 0), so that a wrong write to the map's first hex would show among the
    // changed hexes.
    world.AddLand(2, 0, 0);
    CapturedLog log;
    auto before = world.HexUnits();
    // The result is -1 in all three calls of this test, also for a unit that is already in the
    // pool.
    EXPECT_EQ(land->MoveToReservePool(), -1);
    EXPECT_EQ(world.ChangedHexes(before), (Hexes{{2, 2}}));
    EXPECT_TRUE(land->inReserve);
    EXPECT_TRUE(Holds(world.units.landAirPool, land));
    EXPECT_TRUE(world.OnePlacePerUnit());
    EXPECT_TRUE(log.Contains(L"map --> reserve pool: Home Guard"));

    before = world.HexUnits();
    EXPECT_EQ(air->MoveToReservePool(), -1);
    EXPECT_EQ(world.ChangedHexes(before), (Hexes{{3, 3}}));
    EXPECT_TRUE(Holds(world.units.landAirPool, air));
    EXPECT_TRUE(world.OnePlacePerUnit());

    // A unit already in the pool stays there once.
    before = world.HexUnits();
    EXPECT_EQ(land->MoveToReservePool(), -1);
    EXPECT_TRUE(world.ChangedHexes(before).empty());
    EXPECT_TRUE(world.OnePlacePerUnit());
}

// Each row starts from another place a unit can be in. Afterwards no list, hex, ship, commander or
// country's discovery list may still refer to the killed unit.
TEST(OnePlace, KillFromEveryPlace) {
    enum Where { kOnHex, kOnTransport, kOnAmphibious, kInPool, kAirOnHex, kAirInPool };
    struct Case {
        const char* what;
        Where where;
        // Only a unit standing on a hex changes the map; units aboard a ship or in the pool hold
        // no hex.
        Hexes changed;
    } cases[] = {
        {"land unit on a hex", kOnHex, {{4, 4}}},
        {"land unit aboard a cargo ship", kOnTransport, {}},
        {"land unit aboard an amphibious ship", kOnAmphibious, {}},
        {"land unit in the pool", kInPool, {}},
        {"air unit on a hex", kAirOnHex, {{4, 4}}},
        {"air unit in the pool", kAirInPool, {}},
    };
    for (const Case& c : cases) {
        cTestWorld world;
        world.AddLand(2, 0, 0);  // hex (0, 0) holds a unit that must stay
        world.AddLand(2, 5, 5);
        cJednostka* unit = nullptr;
        cJednostkaMorska* ship = nullptr;
        switch (c.where) {
        case kOnHex: unit = world.AddLand(1, 4, 4); break;
        case kOnTransport:
        case kOnAmphibious: {
            auto* aboard = world.AddAboard(1, c.where == kOnTransport ? kCargoShip : kAmphibiousShip);
            // The ship is remembered before the kill, because it must be checked afterwards
            // without going through the unit.
            ship = aboard->transporter;
            unit = aboard;
            break;
        }
        case kInPool: unit = world.AddToPool<cJednostkaLadowa>(1, kInfantry); break;
        case kAirOnHex: unit = world.AddAir(1, 4, 4); break;
        case kAirInPool: unit = world.AddToPool<cJednostkaLotnicza>(1, kFighter); break;
        }
        sCommander* general = world.AddCommander(1, unit->GetCategory(), 3, 1, unit);
        // The same unit is entered twice, so removing only the first entry would leave one behind
        // and fail the check.
        world.Country(2).discoveredUnits = {unit, unit};
        const auto before = world.HexUnits();
        // From here on nothing reads through the unit pointer; the checks use the world, the
        // commander and the ship.
        unit->Kill();
        EXPECT_EQ(world.ChangedHexes(before), c.changed) << c.what;
        EXPECT_TRUE(world.OnePlacePerUnit()) << c.what;
        // The two bystanders of country 2 must be the only units left on the map.
        EXPECT_EQ(world.units.landUnits.size() + world.units.airUnits.size(), 2u) << c.what;
        EXPECT_TRUE(world.units.landAirPool.empty()) << c.what;
        EXPECT_TRUE(world.units.landUnitsOnTransports.empty() && world.units.landUnitsOnAmphibious.empty())
            << c.what;
        EXPECT_TRUE(world.Country(2).discoveredUnits.empty()) << c.what;
        // The commander survives his unit: he is detached from it and set travelling.
        EXPECT_EQ(general->state, kCommanderTravelling) << c.what;
        EXPECT_EQ(general->unit, nullptr) << c.what;
        if (ship) {
            EXPECT_EQ(ship->carriedUnit, nullptr) << c.what;
        }
    }
}

TEST(OnePlace, KillAboardAShipThatIsNoTransportEndsTheGame) {
    LoadShippedStrings();
    cTestWorld world;
    cJednostkaLadowa* unit = world.AddAboard(1, kCargoShip);
    // Changing the ship's type after loading creates the contradiction: the unit is still aboard,
    // but its carrier now belongs to neither transport list.
    unit->transporter->SetType(kCruiser);
    FatalAsException fatal;
    try {
        unit->Kill();
        FAIL() << "killed aboard a cruiser";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.line, L"Data integrity error. Trying to kill unit loaded into non-transport.");
        EXPECT_EQ(error.code, 1);
    }
}

TEST(OnePlace, RemoveFromGameLeavesTheLandListToTheCaller) {
    cTestWorld world;
    world.AddLand(2, 0, 0);
    cJednostkaLadowa* onMap = world.AddLand(1, 3, 3);
    auto* pooled = world.AddToPool<cJednostkaLadowa>(1, kInfantry);

    auto before = world.HexUnits();
    // For a pooled unit the call itself takes it out of the pool; only the land list is left to
    // the caller.
    pooled->RemoveFromGame();
    EXPECT_TRUE(world.ChangedHexes(before).empty());
    EXPECT_TRUE(world.units.landAirPool.empty());

    // Erased before the call, as a caller has to do, so that the unit is not left in the list once
    // it is off the map.
    std::erase(world.units.landUnits, onMap);
    before = world.HexUnits();
    onMap->RemoveFromGame();
    EXPECT_EQ(world.ChangedHexes(before), (Hexes{{3, 3}}));
    EXPECT_TRUE(world.OnePlacePerUnit());
}

TEST(OnePlace, MoveToEmptyHex) {
    cTestWorld world;  // hex (0, 0) stays empty: a target off the map must not land there
    cJednostkaLadowa* unit = world.AddLand(1, 3, 3);
    world.AddLand(1, 4, 4);
    auto* pooled = world.AddToPool<cJednostkaLadowa>(1, kInfantry);

    // Off the map on every side, a held hex, an enemy's hex, or a unit that is not on the map: nothing changes.
    const auto before = world.HexUnits();
    // Five targets off the map, then (4, 4) held by an own unit and (7, 6) on enemy ground. In
    // each case the unit must keep its coordinates.
    const std::pair<int, int> refused[] = {{-1, 3}, {3, -1}, {-5, -5}, {10, 3}, {3, 8}, {4, 4}, {7, 6}};
    for (const auto& [column, row] : refused) {
        EXPECT_FALSE(unit->MoveToEmptyHex(column, row)) << column << "," << row;
        EXPECT_EQ(unit->column, 3);
        EXPECT_EQ(unit->row, 3);
    }
    EXPECT_FALSE(pooled->MoveToEmptyHex(6, 6));
    EXPECT_TRUE(world.ChangedHexes(before).empty());
    EXPECT_TRUE(world.OnePlacePerUnit());

    // An ally's hex takes it.
    ASSERT_TRUE(unit->MoveToEmptyHex(9, 6));
    EXPECT_EQ(unit->column, 9);
    EXPECT_EQ(unit->row, 6);
    // The snapshot from before the refusals still serves, since they changed nothing. A move
    // touches two hexes, the one left and the one entered.
    EXPECT_EQ(world.ChangedHexes(before), (Hexes{{3, 3}, {9, 6}}));
    EXPECT_TRUE(world.OnePlacePerUnit());
}

TEST(MapServices, UnitQueriesAnsweredByTheUnits) {
    cTestWorld world;
    // The slot is found by adding the unit type to a fixed base. The 10 set here is the strength
    // that the effectiveness is applied to.
    world.ConstantsOf(3).SetFloat(50 + 7 + kInfantry, 10.0f);
    cJednostkaLadowa* unit = world.AddLand(3, 1, 1);
    unit->spottedLevel = 4;
    unit->effectiveness = 50;
    const cMapServices& services = MapServices();
    EXPECT_EQ(services.UnitOwner(*unit), 3);
    EXPECT_EQ(services.UnitSpottedLevel(*unit), 4);
    // 10 at an effectiveness of 50 percent gives 5.
    EXPECT_FLOAT_EQ(services.UnitEffectiveStrength(*unit), 5.0f);
    cJednostkaMorska ship;
    // A ship asked through the same service answers 0.
    EXPECT_FLOAT_EQ(services.UnitEffectiveStrength(ship), 0.0f);
    // The map's own queries see the units through them.
    world.War(1, 3);
    // The first argument is the asking country, followed by column and row: country 3's unit on
    // (1, 1) is the north-west neighbour of (2, 1).
    EXPECT_TRUE(world.map.IsNearEnemyUnit(1, 2, 1));
    // The same hex asked by country 3 itself gives false, because the unit next to it is its own.
    EXPECT_FALSE(world.map.IsNearEnemyUnit(3, 2, 1));
}
