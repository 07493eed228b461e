// The ship rules: the values of sea battles and raids with their two penalties, being bombarded with the
// return fire, the interception of a carrier's strike and the surprise attack.
#include <gtest/gtest.h>

#include "kit/format.h"
#include "kit/text_codec.h"
#include "naval_fixture.h"
#include "units/air_units.h"
#include "units/naval_visibility.h"
#include "units/combat_result.h"
#include "units/report.h"

namespace {

using D = cScriptedDraws;

class NavalUnitTest : public ::testing::Test {
protected:
    void SetUp() override { LoadShippedStrings(); }
    cNavalWorld world;
};

TEST_F(NavalUnitTest, StrengthIsTheIntegerMeanScaledByTheNavalTechnology) {
    world.SetAllInt(kSlotShipStrengthA + 1, 20);
    world.SetAllInt(kSlotShipStrengthB + 1, 31);
    world.SetAllInt(kSlotShipStrengthA + 3, 9);
    world.SetAllInt(kSlotShipStrengthB + 3, 9);
    cFleet* fleet = world.AddFleet(1, 2);
    // Warships at level 3: 25 x 0.7; the submarine at its own level 2: 9 x 0.6.
    EXPECT_FLOAT_EQ(world.AddShip(fleet, kBattleship)->NavalStrength(), 17.5f);
    EXPECT_FLOAT_EQ(world.AddShip(fleet, kSubmarine)->NavalStrength(), 5.4f);
}

// Hit chance and search value of a level-3 battleship: 60 % and 300, lowered for a long time at sea and
// for every node beyond the distance the formation may keep from a friendly port.
TEST_F(NavalUnitTest, HitChanceAndSearchValueCarryBothPenalties) {
    world.SetAllInt(kSlotShipSearch + 1, 300);
    world.SetAll(kSlotLongAtSeaSearch, 0.0625f);  // 62.5, truncated to 62
    world.SetAll(kSlotLongAtSeaHit, 0.25f);       // 25
    world.SetAll(kSlotFarSearch, 0.0375f);        // 37.5 per node
    world.SetAll(kSlotFarHit, 0.125f);            // 12.5 per node, truncated after the subtraction
    struct sCase {
        const char* what;
        int node;       // -1: no fleet
        int formation;
        int impulsesAtSea;
        int excess;
        int hitChance;
        int search;
    };
    const sCase cases[] = {
        {"in a friendly port", 1, 0, 0, 0, 60, 300},
        {"no fleet, long away", -1, 0, 30, 0, 60, 300},
        {"regular fleet at its allowance", 2, 0, 10, 0, 60, 300},
        {"regular fleet one impulse too long", 2, 0, 11, 0, 35, 238},
        {"raiders may stay twice as long", 2, 1, 11, 0, 60, 300},
        {"raiders past their allowance", 2, 1, 21, 0, 35, 238},
        {"regular fleet one node too far", 3, 0, 0, 1, 47, 263},
        {"raiders may go a node further", 3, 1, 0, 0, 60, 300},
        {"long at sea and too far", 3, 0, 11, 1, 22, 201},
        {"two nodes too far", 4, 0, 0, 0, 60, 300},  // node 4 is a port: no distance at all
    };
    world.impulse = 40;
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        cFleet* fleet = c.node == -1 ? nullptr : world.AddFleet(1, c.node, c.formation);
        cJednostkaMorska* ship = world.AddShip(fleet, kBattleship);
        ship->lastTurnInPort = world.impulse - c.impulsesAtSea;
        EXPECT_EQ(ship->PortDistanceExcess(), c.excess);
        EXPECT_EQ(ship->NavalHitChance(), c.hitChance);
        EXPECT_EQ(ship->NavalSearchValue(), c.search);
        EXPECT_EQ(ship->TurnsSincePort(), c.impulsesAtSea);
    }
}

// With Europe 1939's own constants, a fleet that has held its patrol zone beside its port for thirty impulses
// still finds the enemy and hits at its weakest warship level, while each limit of the scenario, passed by one
// impulse or one node, still costs it search and hit chance.
TEST_F(NavalUnitTest, ShippedConstantsLeaveAFleetLongOnPatrolFitToFight) {
    const cScenarioConstants& shipped = DemoConstants();
    for (int slot = kSlotShipSearch; slot < kSlotShipSearch + 8; ++slot) world.SetAllInt(slot, shipped.Int(slot));
    for (int slot : {kSlotDaysAtSea, kSlotDaysAtSea + 1, kSlotPortDistance, kSlotPortDistance + 1})
        world.SetAllInt(slot, shipped.Int(slot));
    for (int slot : {kSlotLongAtSeaSearch, kSlotLongAtSeaHit, kSlotFarSearch, kSlotFarHit}) world.SetAll(slot, shipped.Float(slot));
    world.Country(1).techLevel[kTechNavy] = 1;
    world.Country(1).techLevel[kTechSubmarines] = 1;
    const int allowed = shipped.Int(kSlotDaysAtSea);
    ASSERT_EQ(shipped.Int(kSlotPortDistance), 1) << "node 2 lies at the allowed distance, node 3 one node beyond";
    world.impulse = 100;
    const auto ship = [&](int type, int node, int atSea) {
        cJednostkaMorska* made = world.AddShip(world.AddFleet(1, node), type);
        made->lastTurnInPort = world.impulse - atSea;
        return made;
    };
    for (int type : {kAircraftCarrier, kBattleship, kCruiser, kSubmarine}) {
        SCOPED_TRACE(type);
        const cJednostkaMorska* fresh = ship(type, 2, allowed);
        const cJednostkaMorska* patrol = ship(type, 2, 30);
        const cJednostkaMorska* justPast = ship(type, 2, allowed + 1);
        const cJednostkaMorska* beyond = ship(type, 3, allowed);
        ASSERT_GT(allowed, 0);
        ASSERT_LT(allowed, 30);
        // Thirty impulses at sea: a battle can start from this ship's share, and its shots hit.
        EXPECT_GE(2 * patrol->NavalSearchValue(), fresh->NavalSearchValue());
        EXPECT_GT(patrol->NavalSearchValue(), 0);
        EXPECT_GE(2 * patrol->NavalHitChance(), fresh->NavalHitChance());
        // The limits still act.
        EXPECT_LT(justPast->NavalSearchValue(), fresh->NavalSearchValue());
        EXPECT_LT(justPast->NavalHitChance(), fresh->NavalHitChance());
        EXPECT_EQ(patrol->NavalSearchValue(), justPast->NavalSearchValue());
        EXPECT_EQ(beyond->PortDistanceExcess(), 1);
        EXPECT_LT(beyond->NavalSearchValue(), fresh->NavalSearchValue());
        EXPECT_LT(beyond->NavalHitChance(), fresh->NavalHitChance());
    }
    // A formation of one cruiser and one battleship a year at sea meets an enemy in its zone at least one
    // impulse in ten.
    EXPECT_GE(ship(kCruiser, 2, 24)->NavalSearchValue() + ship(kBattleship, 2, 24)->NavalSearchValue(), 100);
}

TEST_F(NavalUnitTest, TechnologyRollAndRaidRollUseTheirRanges) {
    world.SetAllInt(kSlotRaidHigh + 3, 7);
    world.SetAllInt(kSlotRaidLow + 3, 2);
    cFleet* fleet = world.AddFleet(1, 2);
    cJednostkaMorska* battleship = world.AddShip(fleet, kBattleship);  // level 3: below 80
    cJednostkaMorska* submarine = world.AddShip(fleet, kSubmarine);    // level 2: below 70
    D draws{{0, 100, 79}, {0, 100, 80}, {0, 100, 69}, {0, 100, 70}, {2, 7, 5}};
    cNavalDrawsScope scope(draws);
    EXPECT_TRUE(battleship->NavalTechnologyRoll());
    EXPECT_FALSE(battleship->NavalTechnologyRoll());
    EXPECT_TRUE(submarine->NavalTechnologyRoll());
    EXPECT_FALSE(submarine->NavalTechnologyRoll());
    EXPECT_EQ(submarine->RollRaidValue(), 5);
    EXPECT_TRUE(draws.queue.empty());
}

TEST_F(NavalUnitTest, HitPointsStayWithinTheirBounds) {
    struct sCase {
        int hp;
        int maxHp;
        float change;
        int expected;
    };
    const sCase changes[] = {{5, 10, -1.5f, 3}, {5, 10, 0.9f, 5}, {5, 10, 7.0f, 10}, {1, 10, -3.0f, 0}, {3, 0, 1.0f, 0}};
    cJednostkaMorska* ship = world.AddShip(world.AddFleet(1, 2), kCruiser);
    for (const sCase& c : changes) {
        ship->hitPoints = c.hp;
        ship->maxHitPoints = c.maxHp;
        ship->ChangeValueClamped(c.change);
        EXPECT_EQ(ship->hitPoints, c.expected) << c.hp << " + " << c.change;
    }
    // 35 % of 10 is 3.5: an interception leaves at least 3.
    ship->maxHitPoints = 10;
    ship->hitPoints = 1;
    ship->KeepMinimumHp();
    EXPECT_EQ(ship->hitPoints, 3);
    ship->hitPoints = 5;
    ship->KeepMinimumHp();
    EXPECT_EQ(ship->hitPoints, 5);
}

TEST_F(NavalUnitTest, BattleFlagsSilenceTransportsAndBatteredCarriers) {
    world.SetAllInt(kSlotCarrierFightingHp, 3);
    cFleet* fleet = world.AddFleet(1, 2);
    struct sCase {
        int type;
        int hp;
        uint8_t fires;
    };
    const sCase cases[] = {{kAircraftCarrier, 4, 1}, {kAircraftCarrier, 3, 0}, {kBattleship, 1, 1},
                           {kCargoShip, 10, 0},      {kAmphibiousShip, 10, 0}};
    for (const sCase& c : cases) {
        cJednostkaMorska* ship = world.AddShip(fleet, c.type, c.hp);
        ship->ResetBattleFlags();
        EXPECT_EQ(ship->seaBattleFlags[0], c.fires) << c.type << " at " << c.hp;
        EXPECT_EQ(ship->seaBattleFlags[1], 1);
    }
}

TEST_F(NavalUnitTest, PortsLargeEnoughAndHeldByTheOwnerAreStrategicMoveTargets) {
    world.SetAllInt(kSlotPortSizeForShip + 1, 5);
    cJednostkaMorska* battleship = world.AddShip(world.AddFleet(1, 2), kBattleship);
    world.map.GetHex(3, 3).SetHighlight(world.map, 8, -1);
    EXPECT_EQ(battleship->MarkStrategicMoveTargets(true), 1);  // node 4 lies on country 2's hex
    EXPECT_EQ(world.map.GetHex(0, 0).highlightBits & 64, 64);
    EXPECT_EQ(world.map.GetHex(3, 3).highlightBits, 0);
    world.seaGraph.Node(1).portSize = 4;
    EXPECT_EQ(battleship->MarkStrategicMoveTargets(false), 0);
}

// --- Bombardment ---

class NavalBombardmentTest : public NavalUnitTest {
protected:
    void SetUp() override {
        NavalUnitTest::SetUp();
        world.constants.SetInt(kSlotSecondHpChance, 30);
        world.constants.SetInt(kSlotSinkChance, 10);
        target = world.AddShip(world.AddFleet(2, 3), kBattleship, 5);
        carrier = world.AddShip(world.AddFleet(1, 3), kAircraftCarrier);
    }
    cJednostkaMorska* target = nullptr;
    cJednostkaMorska* carrier = nullptr;
    sCombatResult result;
};

TEST_F(NavalBombardmentTest, AnUndamagedCarrierDrawsReturnFireADamagedOneNever) {
    // Hit once, no second hit, no sinking; 4 HP left, levels equal: fire below (1 + 0) x 1 x 4.
    D draws{D::Percent(31), D::Percent(11), {0, 100, 3}};
    cNavalDrawsScope scope(draws);
    target->Attack(&result, carrier, nullptr);
    EXPECT_EQ(target->hitPoints, 4);
    EXPECT_FLOAT_EQ(result.defenderLosses, 1.0f);
    EXPECT_EQ(carrier->hitPoints, 9);
    EXPECT_NE(result.attackerDetails.find(L"Ship 1"), std::wstring::npos);
    EXPECT_FALSE(result.attackerKilled);
    EXPECT_EQ(result.attackerCountry, 1);
    EXPECT_EQ(result.defenderCountry, 2);
    // Now damaged, its factor is 0: even the lowest draw brings no fire.
    D again{D::Percent(31), D::Percent(11), {0, 100, 0}};
    cNavalDrawsScope rescoped(again);
    sCombatResult second;
    target->Attack(&second, carrier, nullptr);
    EXPECT_EQ(carrier->hitPoints, 9);
    EXPECT_TRUE(second.attackerDetails.empty());
    EXPECT_TRUE(again.queue.empty());
}

TEST_F(NavalBombardmentTest, SecondHitAndSinkingFollowTheGlobalChances) {
    struct sCase {
        int secondDraw;
        int sinkDraw;
        int hpLeft;
        float losses;
    };
    const sCase cases[] = {{30, 11, 3, 2.0f}, {31, 10, 0, 5.0f}, {30, 10, 0, 5.0f}};
    for (const sCase& c : cases) {
        target->hitPoints = 5;
        sCombatResult r;
        D draws{D::Percent(c.secondDraw), D::Percent(c.sinkDraw), {0, 100, 100}};
        cNavalDrawsScope scope(draws);
        target->Attack(&r, carrier, nullptr);
        EXPECT_EQ(target->hitPoints, c.hpLeft);
        EXPECT_FLOAT_EQ(r.defenderLosses, c.losses);
        EXPECT_NE(r.defenderDetails.find(Format(L"Strength lost: %.2f", 5.0 - c.hpLeft)), std::wstring::npos)
            << EncodeUtf8(r.defenderDetails);
    }
}

TEST_F(NavalBombardmentTest, AOneHitPointShipSinksWithoutFurtherRolls) {
    target->hitPoints = 1;
    D draws{{0, 100, 0}};  // only the return fire is drawn; at 0 HP it cannot fire
    cNavalDrawsScope scope(draws);
    target->Attack(&result, carrier, nullptr);
    EXPECT_EQ(target->hitPoints, 0);
    EXPECT_FLOAT_EQ(result.defenderLosses, 1.0f);
    EXPECT_EQ(carrier->hitPoints, 10);
    EXPECT_TRUE(draws.queue.empty());
}

TEST_F(NavalBombardmentTest, ACarrierWithoutMaximumFiresNothingBack) {
    carrier->maxHitPoints = 0;
    carrier->hitPoints = 4;
    D draws{D::Percent(100), D::Percent(100), {0, 100, 0}};
    cNavalDrawsScope scope(draws);
    target->Attack(&result, carrier, nullptr);
    EXPECT_TRUE(result.attackerDetails.empty());
}

TEST_F(NavalBombardmentTest, ReturnFireDestroysAnAirUnitAtItsLastPoint) {
    cJednostkaLotnicza* bomber = world.AddAir(1, 2, 2, kTacticalBomber);
    bomber->SetStrength(1);
    // Strength 1 as the factor: fire below (1 + 0) x 1 x 4.
    D draws{D::Percent(31), D::Percent(11), {0, 100, 3}};
    cNavalDrawsScope scope(draws);
    target->Attack(&result, bomber, nullptr);
    EXPECT_EQ(bomber->GetStrength(), 0);
    EXPECT_TRUE(result.attackerKilled);
    EXPECT_NE(result.attackerDetails.find(L"\n" + std::wstring(gStringBase.LookupText("report_unit_killed"))),
              std::wstring::npos);
}

// The ship's guns cost an air unit or a carrier the point it has; a commander may spare the air unit. What the
// attacker lost is what its side's losses hold and what the ship's owner is counted as dealing, as for every other
// gun of the air war; the line that says so is said only of a point lost.
TEST_F(NavalBombardmentTest, ReturnFireShowsAndCountsWhatTheAttackerLost) {
    const struct {
        const char* what;
        bool carrier;
        bool commander;
        int lost;
    } cases[] = {{"a bomber of 3", false, false, 1}, {"a carrier", true, false, 1}, {"a bomber its commander spares", false, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cNavalWorld fresh;
        fresh.constants.SetInt(kSlotSecondHpChance, 30);
        fresh.constants.SetInt(kSlotSinkChance, 10);
        cJednostkaMorska* ship = fresh.AddShip(fresh.AddFleet(2, 3), kBattleship, 5);
        cUnit* attacker = nullptr;
        if (c.carrier) {
            attacker = fresh.AddShip(fresh.AddFleet(1, 3), kAircraftCarrier);
        } else {
            cJednostkaLotnicza* bomber = fresh.AddAir(1, 2, 2, kTacticalBomber);
            bomber->SetStrength(3);
            attacker = bomber;
        }
        const int before = AirStrengthOf(*attacker);
        // One hit, no second, no sinking; the guns fire below (1 + c) x strength x 4 hit points left; a commander of
        // skill 10 (x row 179's 5) spares below 50.
        D draws{D::Percent(31), D::Percent(11), {0, 100, 3}};
        if (c.commander) {
            fresh.SetAllInt(1215, 5);
            fresh.AddCommander(1, 0, 10, 0, attacker);
            draws.queue.push_back(D::Percent(10));
        }
        cNavalDrawsScope scope(draws);
        sCombatResult outcome;
        ship->Attack(&outcome, attacker, nullptr);
        EXPECT_TRUE(draws.queue.empty());
        EXPECT_EQ(AirStrengthOf(*attacker), before - c.lost);
        EXPECT_FLOAT_EQ(outcome.attackerLosses, static_cast<float>(c.lost));
        EXPECT_FLOAT_EQ(fresh.relations.GetLosses(2, 1), static_cast<float>(c.lost)) << "the country's losses";
        EXPECT_EQ(outcome.attackerDetails.find(L"cost the attackers 1 strength point") != std::wstring::npos, c.lost == 1)
            << EncodeUtf8(outcome.attackerDetails);
    }
}

// --- Interception of a carrier's strike ---

class NavalInterceptionTest : public NavalUnitTest {
protected:
    void SetUp() override {
        NavalUnitTest::SetUp();
        carrier = world.AddShip(world.AddFleet(1, 3), kAircraftCarrier);
        carrier->spottedLevel = 6;
        fighter = world.AddAir(2, 7, 3, kFighter);
        fighter->SetStrength(5);
    }
    // Die 3 at column -4 (the fighter's 1 + 5 against the carrier's 3 + 10): the interceptor's and the
    // carrier's losses.
    void Table(int interceptorLoss, int carrierLoss) {
        world.ConstantsOf(1).SetInt(kSlotInterceptAttackerLoss + 27 - 4, interceptorLoss);
        world.ConstantsOf(1).SetInt(kSlotInterceptDefenderLoss + 27 - 4, carrierLoss);
    }
    cJednostkaMorska* carrier = nullptr;
    cJednostkaLotnicza* fighter = nullptr;
    sCombatResult result;
};

TEST_F(NavalInterceptionTest, OutcomesInTheirOrder) {
    struct sCase {
        const char* what;
        int interceptorLoss;
        int carrierLoss;
        bool succeeded;
        int carrierHp;
        float carrierLost;
        const char* closing;  // the last text of the carrier's side
    };
    const sCase cases[] = {
        {"the interceptor loses more", 2, 1, false, 9, 1.0f, "report_details_interception_failed_att"},
        {"the carrier loses more, held at its least", 2, 8, true, 3, 7.0f, "report_details_interception_succeeded_att"},
        {"even losses fail", 2, 2, false, 8, 2.0f, "report_details_interception_failed_att"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        carrier->hitPoints = 10;
        fighter->SetStrength(5);
        Table(c.interceptorLoss, c.carrierLoss);
        sCombatResult r;
        D draws{D::Die(3)};
        cNavalDrawsScope scope(draws);
        EXPECT_EQ(carrier->Intercept(fighter, &r), c.succeeded);
        EXPECT_EQ(r.kind, kCombatInterception);
        EXPECT_TRUE(r.interceptionFought);
        EXPECT_EQ(r.interceptionSucceeded, c.succeeded);
        EXPECT_EQ(carrier->hitPoints, c.carrierHp);
        EXPECT_EQ(fighter->GetStrength(), 5 - c.interceptorLoss);
        EXPECT_FLOAT_EQ(r.attackerLosses, c.carrierLost);
        EXPECT_FLOAT_EQ(r.defenderLosses, static_cast<float>(c.interceptorLoss));
        const std::wstring closing = std::wstring(gStringBase.LookupText(c.closing)) + L"\n\n";
        ASSERT_GE(r.attackerDetails.size(), closing.size());
        EXPECT_EQ(r.attackerDetails.substr(r.attackerDetails.size() - closing.size()), closing);
        EXPECT_EQ(r.attackerCountry, 1);
        EXPECT_EQ(r.defenderCountry, 2);
    }
    EXPECT_FLOAT_EQ(world.relations.GetLosses(1, 2), 6.0f);
    EXPECT_FLOAT_EQ(world.relations.GetLosses(2, 1), 10.0f);
}

// The shipped tables, the carrier's owner at warship level 3 and no least hit points: the column is the
// interceptor's level and strength minus the carrier's, so that the stronger side loses less (read the other
// way round, a full-strength fighter never turned a carrier back and lost the more).
TEST_F(NavalInterceptionTest, TheStrongerSideLosesLess) {
    const struct {
        int fighterStrength, fighterLevel, carrierHp, die;
        int fighterLoss, carrierLoss;  // attacker-loss and defender-loss tables at the column
        bool turnedBack;
    } cases[] = {
        {10, 2, 5, 1, 0, 3, true},   // 12 - 8 -> +4
        {10, 2, 5, 6, 1, 5, true},   // +4: the carrier's group is shot down
        {4, 1, 10, 6, 4, 1, false},  // 5 - 13 -> -4: the fighter falls
        {8, 1, 6, 3, 1, 2, true},    // 9 - 9 -> 0
        {8, 1, 7, 5, 3, 2, false},   // 9 - 10 -> -1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fighterStrength << " " << c.carrierHp << " die " << c.die);
        cNavalWorld fresh;
        fresh.ConstantsOf(1).SetFloat(kSlotCarrierLeastHpPercent, 0.0f);
        cJednostkaMorska* ship = fresh.AddShip(fresh.AddFleet(1, 3), kAircraftCarrier);
        ship->maxHitPoints = 10;
        ship->hitPoints = c.carrierHp;
        cJednostkaLotnicza* air = fresh.AddAir(2, 7, 3, kFighter);
        air->SetStrength(c.fighterStrength);
        air->level = c.fighterLevel;
        sCombatResult r;
        D draws{D::Die(c.die)};
        cNavalDrawsScope scope(draws);
        EXPECT_EQ(ship->Intercept(air, &r), c.turnedBack);
        EXPECT_EQ(r.interceptionSucceeded, c.turnedBack);
        EXPECT_EQ(ship->hitPoints, c.carrierHp - c.carrierLoss);
        EXPECT_FLOAT_EQ(r.attackerLosses, static_cast<float>(c.carrierLoss));
        EXPECT_FLOAT_EQ(r.defenderLosses, static_cast<float>(c.fighterLoss));
        EXPECT_EQ(r.defenderKilled, c.fighterStrength <= c.fighterLoss);
    }
}

// A fighter of 3 against the table's loss of 5 loses the 3 it has: that is the loss shown, said and counted.
TEST_F(NavalInterceptionTest, AFighterLostInTheInterceptionIsKilledAndFails) {
    fighter->SetStrength(3);
    Table(5, 1);
    D draws{D::Die(3)};
    cNavalDrawsScope scope(draws);
    EXPECT_FALSE(carrier->Intercept(fighter, &result));
    EXPECT_TRUE(result.defenderKilled);
    EXPECT_FLOAT_EQ(result.defenderLosses, 3.0f);
    EXPECT_FLOAT_EQ(world.relations.GetLosses(1, 2), 3.0f);
    EXPECT_EQ(result.defenderText, Format(gStringBase.LookupText("report_looses_interception"), 3.0) + L"\n");
    // The fighter's loss is its side's line; its story says once what is left and what the carrier lost.
    EXPECT_NE(result.defenderDetails.find(L"intercepted: 0 strength left; the intercepted unit lost 1."), std::wstring::npos)
        << EncodeUtf8(result.defenderDetails);
    EXPECT_EQ(result.defenderDetails.find(L"lost"), result.defenderDetails.rfind(L"lost"));
    EXPECT_TRUE(world.units.airUnits.empty());
    EXPECT_FALSE(world.map.GetHex(7, 3).unit);
    const std::wstring killed = gStringBase.LookupText("report_unit_killed");
    EXPECT_NE(result.defenderDetails.find(killed + L"\n" + gStringBase.LookupText("report_details_interception_failed")),
              std::wstring::npos);
}

// The least hit points bound what an interception takes from the carrier, never add to them: one already below its
// least of 3 (35 % of 10) or a table's figure below nothing leaves it as it was, and no loss below nothing is shown
// or counted.
TEST_F(NavalInterceptionTest, AnInterceptionNeverMendsTheCarrier) {
    const struct {
        const char* what;
        int hitPoints;
        int carrierLoss;
    } cases[] = {{"below its least", 2, 1}, {"a figure below nothing", 6, -3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cNavalWorld fresh;
        cJednostkaMorska* ship = fresh.AddShip(fresh.AddFleet(1, 3), kAircraftCarrier);
        ship->hitPoints = c.hitPoints;
        cJednostkaLotnicza* air = fresh.AddAir(2, 7, 3, kFighter);
        air->SetStrength(5);
        // Die 3 at column -4 whatever the carrier's hit points: the fighter's 1 + 5 against 3 + 6 or less.
        for (int column = -4; column <= 4; ++column) {
            fresh.ConstantsOf(1).SetInt(kSlotInterceptAttackerLoss + 27 + column, 0);
            fresh.ConstantsOf(1).SetInt(kSlotInterceptDefenderLoss + 27 + column, c.carrierLoss);
        }
        sCombatResult r;
        D draws{D::Die(3)};
        cNavalDrawsScope scope(draws);
        ship->Intercept(air, &r);
        EXPECT_EQ(ship->hitPoints, c.hitPoints);
        EXPECT_FLOAT_EQ(r.attackerLosses, 0.0f);
        EXPECT_FLOAT_EQ(fresh.relations.GetLosses(2, 1), 0.0f) << "the country's losses";
        EXPECT_EQ(r.attackerText, Format(gStringBase.LookupText("report_looses_interception"), 0.0) + L"\n");
    }
}

TEST_F(NavalInterceptionTest, ACarrierWithoutALeastIsShotDown) {
    world.ConstantsOf(1).SetFloat(kSlotCarrierLeastHpPercent, 0.0f);
    Table(0, 12);
    D draws{D::Die(3)};
    cNavalDrawsScope scope(draws);
    EXPECT_TRUE(carrier->Intercept(fighter, &result));
    EXPECT_EQ(carrier->hitPoints, 0);
    EXPECT_TRUE(result.attackerKilled);
    EXPECT_TRUE(result.interceptionSucceeded);
}

// --- Surprise attacks ---

class NavalSurpriseTest : public NavalUnitTest {
protected:
    void SetUp() override {
        NavalUnitTest::SetUp();
        world.SetAllInt(kSlotCarrierSurprise, 400);
        world.SetAllInt(kSlotRaiderSubmarineSurprise, 300);
        carrier = world.AddShip(world.AddFleet(1, 3), kAircraftCarrier);
        enemy = world.AddFleet(2, 3);
        target = world.AddShip(enemy, kCruiser, 1);
    }
    cJednostkaMorska* carrier = nullptr;
    cFleet* enemy = nullptr;
    cJednostkaMorska* target = nullptr;
    std::wstring text;
};

TEST_F(NavalSurpriseTest, NoValueNoDrawNoLine) {
    cJednostkaMorska* cruiser = world.AddShip(carrier->fleet, kCruiser);
    cJednostkaMorska* submarine = world.AddShip(carrier->fleet, kSubmarine);  // a regular fleet's submarine
    D draws{};
    cNavalDrawsScope scope(draws);
    CapturedLog log;
    EXPECT_FALSE(cruiser->SurpriseAttack(text));
    EXPECT_FALSE(submarine->SurpriseAttack(text));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(text, gStringBase.LookupText("wait..."));
}

// A hit whose technology roll fails does no damage, and the report says so rather than "damaged".
TEST_F(NavalSurpriseTest, AHitWithoutDamageIsReportedAsOne) {
    const int hp = target->hitPoints;
    D draws{{1, 1000, 400}, {1, 1, 1}, {0, 100, 100}, D::Percent(60)};
    cNavalDrawsScope scope(draws);
    EXPECT_TRUE(carrier->SurpriseAttack(text));
    EXPECT_EQ(target->hitPoints, hp);
    EXPECT_EQ(text, Format(gStringBase.LookupText("aircraft_from_%s_(%s)_detected_and_attacked_%s_(%s)._hit_without_damage."),
                           carrier->GetName(), std::wstring(L"Northland"), target->GetName(), std::wstring(L"Eastmark")));
    ASSERT_EQ(world.reports.size(), 1u);
    EXPECT_EQ(world.reports[0].kind, kReportSeaBattles);
}

TEST_F(NavalSurpriseTest, ADestroyedTargetIsReportedTwice) {
    // The check passes at 400, the one target is chosen, the roll gives 1 damage, the hit lands at 60 %.
    D draws{{1, 1000, 400}, {1, 1, 1}, {0, 100, 0}, D::Percent(60)};
    cNavalDrawsScope scope(draws);
    EXPECT_TRUE(carrier->SurpriseAttack(text));
    EXPECT_EQ(target->hitPoints, 0);
    EXPECT_EQ(text, Format(gStringBase.LookupText("aircraft_from_%s_(%s)_detected_and_attacked_%s_(%s)._target_was_destroyed!"),
                           carrier->GetName(), std::wstring(L"Northland"), target->GetName(), std::wstring(L"Eastmark")));
    ASSERT_EQ(world.reports.size(), 2u);
    EXPECT_EQ(world.reports[0].kind, kReportShipsLost);
    EXPECT_EQ(world.reports[0].countryId, 2);
    EXPECT_EQ(world.reports[0].text, L"Ship 2\nFleet 2;Ship 1\nNorthland;Outer Sea\nSurprise attack");
    EXPECT_EQ(world.reports[1].kind, kReportSeaBattles);
    EXPECT_EQ(world.reports[1].text, text);
}

TEST_F(NavalSurpriseTest, FailedChecksAndMissesChangeNothing) {
    {
        D draws{{1, 1000, 401}};
        cNavalDrawsScope scope(draws);
        CapturedLog log;
        EXPECT_FALSE(carrier->SurpriseAttack(text));
        EXPECT_TRUE(log.Contains(L"Ship 1"));
    }
    {
        // A miss: the hit draw above 60.
        D draws{{1, 1000, 1}, {1, 1, 1}, {0, 100, 0}, D::Percent(61)};
        cNavalDrawsScope scope(draws);
        EXPECT_TRUE(carrier->SurpriseAttack(text));
        EXPECT_EQ(target->hitPoints, 1);
        ASSERT_EQ(world.reports.size(), 1u);
        EXPECT_EQ(world.reports[0].kind, kReportSeaBattles);
    }
    {
        // No enemy left in the node: a neutral's fleet is no target.
        enemy->node = 2;
        world.AddShip(world.AddFleet(4, 3), kCruiser);
        D draws{{1, 1000, 1}};
        cNavalDrawsScope scope(draws);
        EXPECT_FALSE(carrier->SurpriseAttack(text));
    }
}

TEST_F(NavalSurpriseTest, RaidingSubmarinesLoseValueFarFromPort) {
    cJednostkaMorska* submarine = world.AddShip(world.AddFleet(1, 3, 1), kSubmarine);
    world.SetAllInt(kSlotPortDistance + 1, 1);  // raiders may keep 1 node: one too far at node 3
    world.SetAll(kSlotFarSearch, 0.3f);         // 300 per node: nothing left
    D draws{};
    cNavalDrawsScope scope(draws);
    EXPECT_FALSE(submarine->SurpriseAttack(text));
}

}  // namespace

namespace {

// --- Unloading transports ---

class NavalUnloadTest : public NavalUnitTest {
protected:
    // A ship of the type in a fleet at the port, carrying a new infantry unit.
    cJednostkaLadowa* Aboard(int shipType) {
        cJednostkaLadowa* land = world.AddAboard(1, shipType);
        cJednostkaMorska* ship = land->transporter;
        ship->fleet = world.AddFleet(1, 1);
        ship->fleet->ships.push_back(ship);
        land->SetSupplySourceCol(9);
        land->SetSupplySourceRow(9);
        return land;
    }
};

TEST_F(NavalUnloadTest, CargoShipsGiveBackTheirTransportPointsAmphibiousShipsNone) {
    world.SetAllInt(kSlotStpBack + kInfantry, 4);
    world.AddCity(0, 0, 2, 17);
    struct sCase {
        int shipType;
        int stpBack;
    };
    for (const sCase c : {sCase{kCargoShip, 4}, sCase{kAmphibiousShip, 0}}) {
        cJednostkaLadowa* land = Aboard(c.shipType);
        cJednostkaMorska* ship = land->transporter;
        const int stp = world.Country(1).seaTransportPoints;
        EXPECT_EQ(ship->UnloadSeaTransport(1, 1, 0, 0), 1);
        EXPECT_EQ(world.Country(1).seaTransportPoints - stp, c.stpBack) << c.shipType;
        EXPECT_EQ(world.map.GetHex(1, 1).unit, land);
        EXPECT_EQ(land->transporter, nullptr);
        EXPECT_EQ(ship->carriedUnit, nullptr);
        EXPECT_EQ(land->GetSupply(), 17);
        EXPECT_EQ(land->GetSupplySourceCol(), 0);
        EXPECT_EQ(land->GetActionPoints(), 0);
        EXPECT_TRUE(world.OnePlacePerUnit());
        world.map.GetHex(1, 1).unit = nullptr;
        std::erase(world.units.landUnits, land);
        delete land;
    }
}

TEST_F(NavalUnloadTest, AShipThatIsNoTransportIsRefusedAndNothingChanges) {
    cJednostkaLadowa* land = Aboard(kCargoShip);
    cJednostkaMorska* ship = land->transporter;
    ship->SetType(kCruiser);
    CapturedLog log;
    EXPECT_EQ(ship->UnloadSeaTransport(1, 1, 0, 0), 0);
    EXPECT_TRUE(log.Contains(L"ERR: Trying to unload sea transport from sea unit of subtype of neither cargo nor amphibious!"));
    EXPECT_TRUE(log.Contains(L"of subtype 42 (INVALID SUBTYPE FOR THIS ACTION!)"));
    EXPECT_EQ(ship->carriedUnit, land);
    EXPECT_EQ(land->transporter, ship);
    EXPECT_EQ(world.map.GetHex(1, 1).unit, nullptr);
    EXPECT_TRUE(world.OnePlacePerUnit());
}

TEST_F(NavalUnloadTest, TheComputerLandsAtTheNodeOrItsFirstFreeNeighbourFromASeaZoneWithoutSource) {
    world.currentCountry = 1;
    cJednostkaLadowa* land = Aboard(kCargoShip);
    cJednostkaMorska* ship = land->transporter;
    ship->fleet->node = 2;  // the sea zone's sign lies on (3, 3), a land hex here
    world.AddLand(1, 3, 3);
    land->SetSupply(12);
    EXPECT_TRUE(ship->AiUnloadTransport(true));
    EXPECT_EQ(ship->carriedUnit, land);
    EXPECT_TRUE(ship->AiUnloadTransport(false));
    const sHexCoord first = HexNeighbour(3, 3, 0);
    EXPECT_EQ(world.map.GetHex(first.column, first.row).unit, land);
    EXPECT_EQ(land->GetSupply(), 12);
    EXPECT_EQ(land->GetSupplySourceCol(), -1);
    CapturedLog log;
    EXPECT_FALSE(ship->AiUnloadTransport(false));
    EXPECT_TRUE(log.Contains(L"ERROR! Trying to unload non-existing unit from transport!"));
}

}  // namespace

namespace {

// --- Reserve ships entering the map ---

class NavalDeploymentTest : public NavalUnitTest {
protected:
    void SetUp() override {
        NavalUnitTest::SetUp();
        world.SetAllInt(kSlotPortSizeForShip + 1, 5);
        reserve = world.AddShip(nullptr, kBattleship);
    }
    cJednostkaMorska* reserve = nullptr;
};

TEST_F(NavalDeploymentTest, EventsPlaceShipsInTheLastFleetOfTheOwnerOrANewMovedOne) {
    {
        CapturedLog log;
        reserve->PlaceShipAtSeaNode(9);
        EXPECT_TRUE(log.Contains(L"WARNING: Could not find sea node with ID = 9 while assigning ship Ship 1 (ID = 1)"));
        EXPECT_TRUE(reserve->inReserve);
        EXPECT_EQ(world.units.navalPool.size(), 1u);
    }
    reserve->PlaceShipAtSeaNode(2);
    ASSERT_NE(reserve->fleet, nullptr);
    EXPECT_EQ(reserve->fleet->GetName(), L"Fleet #1");
    EXPECT_TRUE(reserve->fleet->moved);
    EXPECT_FALSE(reserve->inReserve);
    EXPECT_TRUE(world.units.navalPool.empty());
    EXPECT_EQ(world.units.navalUnits, (std::vector<cJednostkaMorska*>{reserve}));
    // A second ship joins the last fleet of the owner there, moved or not.
    cFleet* later = world.AddFleet(1, 2);
    later->moved = true;
    cJednostkaMorska* second = world.AddShip(nullptr, kCruiser);
    second->PlaceShipAtSeaNode(2);
    EXPECT_EQ(second->fleet, later);
}

TEST_F(NavalDeploymentTest, DeploymentJoinsOnlyAnUnmovedFleetAndRecomputesTheOwnersView) {
    cFleet* moved = world.AddFleet(1, 1);
    moved->moved = true;
    world.AddShip(moved, kCruiser);
    world.seaGraph.SetViewingCountry(2);
    D draws{{0, 1, 0}};  // the owner's view of node 1: two own ships, one shown
    cNavalDrawsScope scope(draws);
    EXPECT_EQ(reserve->CheckFormFleet(1), cJednostkaMorska::eFormFleetRefusal::kNone);
    reserve->FormFleet(1);
    ASSERT_NE(reserve->fleet, nullptr);
    EXPECT_NE(reserve->fleet, moved);
    EXPECT_FALSE(reserve->fleet->moved);
    EXPECT_EQ(world.fleets.size(), 2u);
    EXPECT_EQ(world.seaGraph.GetViewingCountry(), 1);
    EXPECT_EQ(world.seaGraph.Node(1).CountOwnShips(), 2);
    EXPECT_TRUE(draws.queue.empty());
}

TEST_F(NavalDeploymentTest, TheCheckNamesWhyAShipMayNotBeDeployed) {
    using R = cJednostkaMorska::eFormFleetRefusal;
    EXPECT_EQ(reserve->CheckFormFleet(2), R::kNotAPortTarget);  // a sea zone
    EXPECT_EQ(reserve->CheckFormFleet(4), R::kNotAPortTarget);  // another country's port
    EXPECT_EQ(reserve->CheckFormFleet(0), R::kNoSuchNode);
    world.seaGraph.Node(1).portSize = 4;
    EXPECT_EQ(reserve->CheckFormFleet(1), R::kNotAPortTarget);  // too small for a battleship
    world.seaGraph.Node(1).portSize = 5;
    reserve->availableIn = 2;
    EXPECT_EQ(reserve->CheckFormFleet(1), R::kNotAvailable);
    reserve->availableIn = 0;
    EXPECT_EQ(reserve->CheckFormFleet(1), R::kNone);
    cJednostkaMorska* atSea = world.AddShip(world.AddFleet(1, 2), kBattleship);
    EXPECT_EQ(atSea->CheckFormFleet(1), R::kNotInReserve);
    EXPECT_STREQ(cJednostkaMorska::FormFleetRefusalText(R::kNotAvailable), "the ship is not ready yet");
}

}  // namespace

namespace {

// --- Reconnaissance and landing targets ---

TEST_F(NavalUnitTest, ReconnaissanceFindsUnitsWithinTheAircraftLevelAndLooksIntoPorts) {
    world.Country(1).techLevel[kTechAircraft] = 1;
    cJednostkaMorska* carrier = world.AddShip(world.AddFleet(1, 2), kAircraftCarrier);
    cJednostkaLadowa* near = world.AddLand(2, 5, 3);
    cJednostkaLadowa* far = world.AddLand(2, 7, 3);
    cJednostkaLadowa* seen = world.AddLand(2, 4, 3);
    seen->spottedLevel = 6;
    carrier->NavalReconOfHex(4, 3);
    EXPECT_EQ(near->spottedLevel, 3);
    EXPECT_EQ(far->spottedLevel, 0);
    EXPECT_EQ(seen->spottedLevel, 6);
    EXPECT_EQ(world.Country(1).discoveredUnits, (std::vector<cUnit*>{near}));
    EXPECT_TRUE(carrier->reconDone);

    // An enemy fleet in its own port is counted by the reconnaissance, and the switch is on again after it.
    world.AddShip(world.AddFleet(2, 4), kBattleship);
    world.seaGraph.SetViewingCountry(1);
    D draws{{0, 100, 0}};  // the enemy battleship is kept; a port shows no enemy
    cNavalDrawsScope scope(draws);
    carrier->reconDone = false;
    carrier->NavalReconOfSeaZone(4);
    EXPECT_EQ(world.seaGraph.Node(4).CountVisibleEnemyShips(), 1);
    EXPECT_TRUE(gHidePortFleets);
    EXPECT_TRUE(carrier->reconDone);
}

TEST_F(NavalUnitTest, LandingTargetsAreEnemyBeachesOfTheZoneButNeverTheMapsLastRowOrColumn) {
    cFleet* fleet = world.AddFleet(1, 2);
    cJednostkaMorska* landing = world.AddShip(fleet, kAmphibiousShip);
    cJednostkaMorska* cruiser = world.AddShip(fleet, kCruiser);
    // Beaches of node 2 on country 2's land: one inside, one in the last column, one in the last row; one held
    // by the owner; one with a neutral unit.
    for (auto [c, r] : {std::pair{6, 2}, std::pair{9, 2}, std::pair{6, 7}, std::pair{1, 2}, std::pair{7, 2}}) {
        world.map.GetHex(c, r).seaNode = 2;
        world.map.GetHex(c, r).beach = true;
    }
    world.map.GetHex(9, 2).controller = world.map.GetHex(9, 2).owner = 2;
    world.AddLand(4, 7, 2);
    EXPECT_EQ(landing->MarkInvasionHexes(true), 1);
    EXPECT_EQ(world.map.GetHex(6, 2).highlightBits & 64, 64);
    EXPECT_EQ(world.map.GetHex(9, 2).highlightBits, 0);
    EXPECT_EQ(world.map.GetHex(6, 7).highlightBits, 0);
    EXPECT_EQ(cruiser->MarkInvasionHexes(false), 0);  // only landing ships land from a sea zone
    // In a port any ship lands on the port's hex and the friendly empty land around it.
    fleet->node = 1;
    world.AddLand(1, 1, 0);
    EXPECT_EQ(cruiser->MarkInvasionHexes(false), 3);  // (0, 0), (1, 1) and (0, 1); a unit holds (1, 0)
}

}  // namespace
