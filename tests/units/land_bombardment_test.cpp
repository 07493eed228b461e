// Air and shore bombardment of land units: the factors, the dice, the odds column, the losses on both sides
// and the reports, with scripted draws and the arithmetic worked in the comments.
#include <gtest/gtest.h>

#include <cmath>

#include "combat_fixture.h"
#include "kit/format.h"
#include "kit/text_codec.h"
#include "countries/scenario_constants.h"
#include "map/hex_map.h"
#include "units/fleet.h"
#include "units/land_bombardment.h"
#include "units/unit.h"

namespace {

using D = cScriptedDraws;

// Country 1 bombs country 2 on plain in good weather, without city, fort or trench. Every factor is set here:
// the bomber's strength base 10, level 1 at 100 %, supply 5 at 80 %, terrain and weather 100 %.
class cBombardmentWorld : public cCombatWorld {
public:
    cBombardmentWorld() {
        SetAllInt(93, 10);
        SetAllInt(700, 100);
        SetAllInt(535 + 5, 80);
        SetAllInt(688 + TERRAIN_PLAIN, 100);
        SetAllInt(697, 100);
        SetAllInt(696, 75);
        SetAllInt(705, 10);
        SetAll(1140, 5.0f);
        for (int die = 1; die <= 6; ++die) constants.SetFloat(705 + die, 0.5f * die);  // 0.5 ... 3
        for (int die = 1; die <= 6; ++die)
            for (int column = 1; column <= 5; ++column) constants.SetInt(706 + 5 * die + column, die + column);
    }
    cJednostkaLotnicza* Bomber(int column, int row) {
        cJednostkaLotnicza* bomber = AddAir(1, column, row, kTacticalBomber);
        bomber->SetStrength(10);
        bomber->SetSupply(5);
        return bomber;
    }
};

}  // namespace

TEST(AirBombardment, ColumnFollowsLevelLessTheStrengthPenalty) {
    // Column = level - (100 - strength %) / 20, kept within 1..5; the attacker loses die + column here.
    const struct {
        int level, percent, column;
    } cases[] = {{3, 40, 1}, {5, 100, 5}, {1, 100, 1}, {4, 60, 2}, {1, 10, 1}, {5, 81, 5}, {5, 79, 4}};
    for (const auto& c : cases) {
        cBombardmentWorld world;
        cJednostkaLadowa* target = world.AddLand(2, 6, 3);
        target->level = c.level;
        target->SetStrengthPercent(c.percent);
        cJednostkaLotnicza* bomber = world.Bomber(4, 3);
        D draws{D::Die(1), D::Die(1)};
        cStrikeDrawsScope scope(draws);
        sCombatResult result;
        target->Attack(&result, bomber, &world.map.GetHex(6, 3));
        EXPECT_EQ(draws.rolledColumn, c.column) << c.level << " " << c.percent;
        EXPECT_EQ(result.attackerLosses, static_cast<float>(1 + c.column)) << c.level << " " << c.percent;
    }
}

TEST(AirBombardment, LossesOnBothSidesAndTheirTwoReports) {
    LoadShippedStrings();  // the reports' sentences come from the string base
    cBombardmentWorld world;
    cJednostkaLadowa* target = world.AddLand(2, 6, 3);
    cJednostkaLotnicza* bomber = world.Bomber(4, 3);
    // E = 100 (strength) x 1.00 (level) x 0.80 (supply) = 80. Defender die 4: B = 2.0 x 80 / 100 = 1.6 points,
    // P = 1.6 x 100 / 10 = 16 %. Attacker die 2 at column 1: H = 3.
    D draws{D::Die(2), D::Die(4)};
    cStrikeDrawsScope scope(draws);
    sCombatResult result;
    target->Attack(&result, bomber, &world.map.GetHex(6, 3));
    EXPECT_EQ(result.kind, kCombatAirStrikeOnLand);
    EXPECT_EQ(draws.rolledAttacker, 2);
    EXPECT_EQ(draws.rolledDefender, 4);
    EXPECT_NEAR(LastBombardment().factors.Effectiveness(), 80.0, 1e-9);
    EXPECT_EQ(target->GetStrengthPercent(), 84);
    EXPECT_EQ(LastBombardment().defenderPercent, 16);
    // The losses are strength points, the figure the summary names, not the per cent.
    EXPECT_NEAR(result.defenderLosses, 1.6f, 1e-5);
    EXPECT_EQ(result.attackerLosses, 3.0f);
    EXPECT_EQ(bomber->GetStrength(), 7);
    EXPECT_FALSE(result.attackerKilled);
    EXPECT_FALSE(result.defenderKilled);
    ASSERT_EQ(world.reports.size(), 2u);
    for (const sReport& report : world.reports) {
        EXPECT_EQ(report.kind, kReportBombardment);
        EXPECT_EQ(report.text.rfind(L"\nAir " + std::to_wstring(bomber->id) + L" (Northland) bombed Land " +
                                        std::to_wstring(target->id) + L" (Eastmark) on hex (6, 3)\n\n",
                                    0),
                  0u);
    }
    EXPECT_EQ(world.reports[0].countryId, 1);
    EXPECT_EQ(world.reports[1].countryId, 2);
    // Each side reads both: the unit's loss and the bombers'. The countries' losses are those inflicted.
    for (const sReport& report : world.reports) {
        EXPECT_NE(report.text.find(L"strength 8.40 left, 1.60 lost"), std::wstring::npos) << EncodeUtf8(report.text);
        EXPECT_NE(report.text.find(L"strength 10 before, 7 after"), std::wstring::npos) << EncodeUtf8(report.text);
    }
    EXPECT_NEAR(world.relations.GetLosses(1, 2), 1.6f, 1e-5);
    EXPECT_EQ(world.relations.GetLosses(2, 1), 3.0f);
}

// Strength moves in whole per cents: the loss shown and counted is the drop, not the table's figure.
TEST(AirBombardment, TheLossShownAndCountedIsTheStrengthLost) {
    LoadShippedStrings();
    cBombardmentWorld world;
    cJednostkaLadowa* target = world.AddLand(2, 6, 3);
    cJednostkaLotnicza* bomber = world.Bomber(4, 3);
    // E = 80 again; the table gives 2.05 at die 4: B = 1.64, P = 16 %, so the unit loses 1.60.
    world.constants.SetFloat(705 + 4, 2.05f);
    D draws{D::Die(2), D::Die(4)};
    cStrikeDrawsScope scope(draws);
    sCombatResult result;
    target->Attack(&result, bomber, &world.map.GetHex(6, 3));
    EXPECT_EQ(target->GetStrengthPercent(), 84);
    EXPECT_NEAR(result.defenderLosses, 1.6f, 1e-5);
    EXPECT_NEAR(world.relations.GetLosses(1, 2), 1.6f, 1e-5);
}

// The bombs take at most what the unit has and never give it any: a unit of 10 % (1 point of 10) under B = 2.4 (die 6,
// E = 80) loses its 1 point and no more, and a table's figure below nothing takes nothing. That is the loss shown,
// said and counted. A unit the bombs leave below a tenth of a point is destroyed with all it had.
TEST(AirBombardment, TheBombsTakeAtMostWhatTheUnitHas) {
    LoadShippedStrings();
    const struct {
        const char* what;
        float factor;  // the unit's full strength
        int percent;
        float figure;  // the table's B at die 6, before E
        int percentLeft;
        double lost;
    } cases[] = {{"a unit of 10 % under 24 %", 10.0f, 10, 3.0f, 0, 1.0},
                 {"a figure below nothing", 10.0f, 50, -3.0f, 50, 0.0},
                 // 2 % of 8 (0.16) under B = 0.1, 1 % of 8: 0.08 is left, below a tenth.
                 {"a unit left below a tenth", 8.0f, 2, 0.125f, 0, 0.16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cBombardmentWorld world;
        world.Strength(2, c.factor);
        world.constants.SetFloat(705 + 6, c.figure);
        cJednostkaLadowa* target = world.AddLand(2, 6, 3);
        target->SetStrengthPercent(c.percent);
        cJednostkaLotnicza* bomber = world.Bomber(4, 3);
        D draws{D::Die(1), D::Die(6)};
        cStrikeDrawsScope scope(draws);
        sCombatResult result;
        target->Attack(&result, bomber, &world.map.GetHex(6, 3));
        EXPECT_EQ(result.defenderKilled, c.percentLeft == 0);
        if (!result.defenderKilled) {
            EXPECT_EQ(target->GetStrengthPercent(), c.percentLeft);
        }
        EXPECT_EQ(LastBombardment().defenderPercent, c.percent - c.percentLeft);
        EXPECT_NEAR(result.defenderLosses, c.lost, 1e-5);
        EXPECT_NEAR(world.relations.GetLosses(1, 2), c.lost, 1e-5) << "the country's losses";
        EXPECT_EQ(result.defenderText, Format(gStringBase.LookupText("report_looses_bombardment"), c.lost) + L"\n");
        for (const sReport& report : world.reports)
            EXPECT_NE(report.text.find(Format(L"%.2f lost", c.lost)), std::wstring::npos) << EncodeUtf8(report.text);
    }
}

TEST(AirBombardment, HexFactorsCutTheEffectiveness) {
    // Each row changes one factor of the hex or the defender; E is the product, never below 1.
    const struct {
        const char* what;
        bool city;
        int fort, trench, weather;
        double expected;
    } cases[] = {
        {"plain", false, 0, 0, 0, 80.0},
        {"city 75 %", true, 0, 0, 0, 60.0},
        {"fort 3: 70 %", false, 3, 0, 0, 56.0},
        {"trench 4 at 5 each: 80 %", false, 0, 4, 0, 64.0},
        {"snow 50 %", false, 0, 0, 1, 40.0},
        {"fort 9 and city: 10 % and 75 %", true, 9, 0, 0, 6.0},
    };
    for (const auto& c : cases) {
        cBombardmentWorld world;
        world.SetAllInt(698, 50);
        cJednostkaLadowa* target = world.AddLand(2, 6, 3);
        target->trenchBonus = c.trench;
        sHex& hex = world.map.GetHex(6, 3);
        cCity* city = c.city ? world.AddCity(6, 3, 1, 0) : nullptr;
        hex.fortLevel = static_cast<uint8_t>(c.fort);
        hex.weather = c.weather;
        cJednostkaLotnicza* bomber = world.Bomber(4, 3);
        EXPECT_NEAR(BombardmentFactors(*target, *bomber, hex).Effectiveness(), c.expected, 1e-9) << c.what;
        (void)city;
    }
}

TEST(AirBombardment, ABomberShotDownByTheGroundFireIsFlaggedForItsCaller) {
    LoadShippedStrings();
    cBombardmentWorld world;
    cJednostkaLadowa* target = world.AddLand(2, 6, 3);
    cJednostkaLotnicza* bomber = world.Bomber(4, 3);
    bomber->SetStrength(2);
    D draws{D::Die(6), D::Die(1)};  // H = 6 + 1 = 7 against 2 points
    cStrikeDrawsScope scope(draws);
    sCombatResult result;
    target->Attack(&result, bomber, &world.map.GetHex(6, 3));
    EXPECT_TRUE(result.attackerKilled);
    EXPECT_NE(result.attackerDetails.find(gStringBase.LookupText("report_unit_killed")), std::wstring::npos);
    // It loses the 2 it had, not the 7: that is shown, said and counted.
    EXPECT_EQ(bomber->GetStrength(), 0);
    EXPECT_FLOAT_EQ(result.attackerLosses, 2.0f);
    EXPECT_FLOAT_EQ(world.relations.GetLosses(2, 1), 2.0f);
    EXPECT_EQ(result.attackerText, Format(gStringBase.LookupText("report_looses_bombardment"), 2.0) + L"\n");
    EXPECT_NE(result.attackerDetails.find(L"strength 2 before, 0 after"), std::wstring::npos)
        << EncodeUtf8(result.attackerDetails);
    EXPECT_EQ(LastBombardment().attackerLoss, 2);
}

TEST(AirBombardment, AFortThatStopsEveryBombIsFound) {
    cScenarioConstants constants;
    constants.SetInt(705, 10);
    EXPECT_FALSE(FortStopsBombardment(constants, 0));
    EXPECT_FALSE(FortStopsBombardment(constants, 9));
    EXPECT_TRUE(FortStopsBombardment(constants, 10));
    constants.SetInt(705, 34);
    EXPECT_FALSE(FortStopsBombardment(constants, 2));
    EXPECT_TRUE(FortStopsBombardment(constants, 3));
}

namespace {

// A fleet of country 1 with the given ships in node 1; the shore tables: battleship 1.0 per die point,
// cruiser 0.5, exponent 2; full hit points 10 for both; the navy factor 100 %.
struct sShoreWorld : cBombardmentWorld {
    cFleet fleet;
    sShoreWorld(std::initializer_list<int> types) {
        for (int die = 1; die <= 6; ++die) {
            constants.SetFloat(1030 + die, 1.0f * die);
            constants.SetFloat(1036 + die, 0.5f * die);
        }
        constants.SetFloat(1043, 2.0f);
        SetAllInt(773, 10);
        SetAllInt(774, 10);
        SetAll(1146, 1.0f);
        Country(1).techLevel[kTechNavy] = 1;
        fleet.owner = 1;
        fleet.id = 1;
        fleet.SetName(L"Squadron");
        for (int type : types) {
            auto* ship = new cJednostkaMorska;
            ship->SetType(type);
            ship->owner = 1;
            ship->id = ++units.nextIds.naval;
            ship->SetName(L"Ship " + std::to_wstring(ship->id));
            ship->hitPoints = ship->maxHitPoints = 10;
            ship->fleet = &fleet;
            units.navalUnits.push_back(ship);
            fleet.ships.push_back(ship);
        }
    }
};

}  // namespace

TEST(ShoreBombardment, ManyShipsAddLessEachAndTheEffectReplacesTheLastOne) {
    const struct {
        const char* what;
        std::vector<int> types;
        int die;
        double effect;
    } cases[] = {
        // One battleship at die 4: 4 x 1 = 4 of 20 strength points; 20 % of 100 % effectiveness.
        {"one battleship", {kBattleship}, 4, 0.2},
        // k = 2^(-1/2) = 0.7071; (4 + 2) x 0.7071 = 4.243 of 20.
        {"battleship and cruiser", {kBattleship, kCruiser}, 4, 6.0 * std::pow(2.0, -0.5) / 20.0},
        // A carrier does not fire: n = 0 and nothing happens.
        {"carrier alone", {kAircraftCarrier}, 4, 0.0},
    };
    for (const auto& c : cases) {
        sShoreWorld world{std::initializer_list<int>()};
        for (int type : c.types) {
            auto* ship = new cJednostkaMorska;
            ship->SetType(type);
            ship->owner = 1;
            ship->id = ++world.units.nextIds.naval;
            ship->hitPoints = ship->maxHitPoints = 10;
            ship->fleet = &world.fleet;
            world.units.navalUnits.push_back(ship);
            world.fleet.ships.push_back(ship);
        }
        cJednostkaLadowa* target = world.AddLand(2, 6, 3);
        world.Strength(2, 20.0f);
        target->shoreBombardmentEffect = 0.5f;  // an older effect is replaced, not added to
        D draws{D::Die(c.die)};
        cStrikeDrawsScope scope(draws);
        sCombatResult result;
        target->ShoreBombardmentReceived(world.fleet, result, true);
        EXPECT_EQ(result.kind, kCombatShoreBombardment) << c.what;
        EXPECT_NEAR(target->shoreBombardmentEffect, c.effect, 1e-5) << c.what;
        ASSERT_EQ(world.reports.size(), 2u) << c.what;
        EXPECT_EQ(world.reports[0].kind, kReportShoreAttack);
        EXPECT_EQ(world.reports[0].countryId, 1);
        EXPECT_EQ(world.reports[1].kind, kReportShoreDefence);
        EXPECT_EQ(world.reports[1].countryId, 2);
    }
}

TEST(ShoreBombardment, OnlyMarkedShipsThatHaveNotFiredTakePart) {
    sShoreWorld world{kBattleship, kBattleship, kCruiser};
    world.fleet.ships[0]->mark = true;
    world.fleet.ships[1]->mark = true;
    world.fleet.ships[1]->shoreBombardmentDone = true;  // fired this impulse already
    world.fleet.ships[2]->mark = false;                 // not picked
    cJednostkaLadowa* target = world.AddLand(2, 6, 3);
    world.Strength(2, 20.0f);
    D draws{D::Die(6)};
    cStrikeDrawsScope scope(draws);
    sCombatResult result;
    target->ShoreBombardmentReceived(world.fleet, result, false);
    // One battleship: k = 1, 6 x 1 = 6 of 20 points.
    EXPECT_NEAR(target->shoreBombardmentEffect, 0.3, 1e-5);
    EXPECT_TRUE(world.fleet.ships[0]->shoreBombardmentDone);
    EXPECT_FALSE(world.fleet.ships[2]->shoreBombardmentDone);
    EXPECT_EQ(draws.rolledColumn, 1);  // the number of ships firing
}

TEST(ShoreBombardment, TheFleetFiresOnlyAtAnEnemyNotShelledYetAndThenHasFired) {
    sShoreWorld world{kBattleship, kCruiser};
    world.AddLand(2, 6, 3);
    world.AddLand(3, 8, 3);
    world.Strength(2, 20.0f);
    sCombatResult result;
    EXPECT_FALSE(world.fleet.ShoreBombard(world.map.GetHex(8, 3), result, true));  // an ally of the fleet
    EXPECT_FALSE(world.fleet.ShoreBombard(world.map.GetHex(7, 3), result, true));  // nobody there
    EXPECT_FALSE(world.fleet.ships[0]->shoreBombardmentDone);
    D draws{D::Die(2)};
    cStrikeDrawsScope scope(draws);
    EXPECT_TRUE(world.fleet.ShoreBombard(world.map.GetHex(6, 3), result, true));
    for (const cJednostkaMorska* ship : world.fleet.ships) EXPECT_TRUE(ship->shoreBombardmentDone);
    // Shelled once, the unit is no target again this impulse.
    EXPECT_FALSE(world.fleet.ShoreBombard(world.map.GetHex(6, 3), result, true));
}
