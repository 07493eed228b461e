// Strikes on a hex: what an empty hex, an interception and a bombed city come to, with scripted draws on a
// small game built in code (Arland, country 1, bombs Borvia, country 2; columns 3-5 are Borvia's).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "../units/combat_fixture.h"
#include "countries/country.h"
#include "countries/scenario_constants.h"
#include "framework/preferences.h"
#include "framework/string_base.h"
#include "framework/string_texts.h"
#include "game/air_strikes.h"
#include "game_fixture.h"
#include "kit/format.h"
#include "kit/text_codec.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "map/sea_graph.h"
#include "units/combat_result.h"
#include "units/fleet.h"
#include "units/land_bombardment.h"
#include "units/naval_unit.h"
#include "units/report.h"
#include "units/unit.h"
#include "units/unit_names.h"

namespace {

using D = cScriptedDraws;

struct sStrikeGame : sCodeGame {
    sStrikeGame() {
        game->relations.SetWar(1, 2, true);
        game->relations.SetWar(2, 1, true);
    }
    cJednostkaLotnicza* Flyer(int owner, int type, int column, int row, int id, int strength) {
        cJednostkaLotnicza* unit = AddAir(owner, column, row, id);
        unit->SetType(type);
        unit->SetStrength(strength);
        unit->SetActionPoints(3);
        unit->SetStartingActionPoints(3);
        game->map->GetHex(column, row).unit = unit;
        return unit;
    }
    cCity* City(int column, int row, float productionPoints) {
        cCity* city = AddCity(column, row, CITY_REGULAR);
        city->productionPoints = productionPoints;
        city->SetName(L"Target City");
        return city;
    }
    cScenarioConstants& ConstantsOf(int id) { return game->countries.ById(id)->constants; }
};

size_t Position(const std::wstring& text, const char* key) { return text.find(gStringBase.LookupText(key)); }

// How a report to the country names the attacker: by name to its owner, else as an unseen unit of its kind.
std::wstring AsSeen(cGame& game, int country, const cUnit& attacker) {
    if (country == attacker.owner) return attacker.GetName();
    return FormatKey("report_unit_unseen", TypeName(attacker), game.countries.ById(attacker.owner)->name);
}

}  // namespace

TEST(HexStrike, AStrategicBomberOverAnEmptyHexFindsNoUnitNoCityAndNoPort) {
    sStrikeGame g;
    cJednostkaLotnicza* bomber = g.Flyer(1, kStrategicBomber, 1, 1, 7, 10);
    sCombatResult result;
    D draws{};
    BombardHex(*g, g->map->GetHex(4, 2), result, *bomber, draws);
    EXPECT_EQ(result.kind, kCombatAirStrikeOnLand);
    EXPECT_EQ(result.attackerCountry, 1);
    EXPECT_EQ(result.defenderCountry, 2);
    EXPECT_EQ(bomber->GetActionPoints(), 2);
    const size_t unit = Position(result.defenderDetails, "report_bombardment_no_unit");
    const size_t city = Position(result.defenderDetails, "report_bombardment_no_city");
    const size_t port = Position(result.defenderDetails, "report_bombardment_no_port");
    ASSERT_NE(unit, std::wstring::npos);
    ASSERT_NE(city, std::wstring::npos);
    ASSERT_NE(port, std::wstring::npos);
    EXPECT_LT(unit, city);
    EXPECT_LT(city, port);
}

TEST(HexStrike, ATacticalBomberLeavesTheCityAlone) {
    sStrikeGame g;
    cJednostkaLotnicza* bomber = g.Flyer(1, kTacticalBomber, 1, 1, 7, 10);
    cCity* city = g.City(4, 2, 20.0f);
    sCombatResult result;
    D draws{};
    BombardHex(*g, g->map->GetHex(4, 2), result, *bomber, draws);
    EXPECT_EQ(city->productionPoints, 20.0f);
    EXPECT_EQ(Position(result.defenderDetails, "report_bombardment_affected_city"), std::wstring::npos);
    EXPECT_NE(Position(result.defenderDetails, "report_bombardment_no_port"), std::wstring::npos);
}

TEST(HexStrike, AnInterceptedStrikeHasStillCostItsPoint) {
    sStrikeGame g;
    cJednostkaLotnicza* bomber = g.Flyer(1, kTacticalBomber, 1, 1, 7, 10);
    // A Borvian fighter on the target hex rises to meet the bombers; the table costs the bombers 5 points
    // and the fighter none, so the interception succeeds and the strike is over.
    g.Flyer(2, kFighter, 4, 2, 8, 6);
    for (int slot = 262; slot < 262 + 54; ++slot) g->constants.SetInt(slot, 5);
    sCombatResult result;
    D draws{D::Die(3)};
    BombardHex(*g, g->map->GetHex(4, 2), result, *bomber, draws);
    EXPECT_TRUE(result.interceptionSucceeded);
    EXPECT_EQ(bomber->GetStrength(), 5);
    // Paid when it took off: a second try costs another point.
    EXPECT_EQ(bomber->GetActionPoints(), 2);
    EXPECT_EQ(Position(result.defenderDetails, "report_bombardment_affected_unit"), std::wstring::npos);
}

TEST(HexStrike, StrategicBombardmentOfACity) {
    // Damage P = F (die) x G (level) x k / 100 with k = strength / step, at most the city's PP; the bombers
    // lose the table's value at the second die and the modifier -4 + L + 1 (no enemy air power over the city).
    const struct {
        const char* what;
        int strength, step, level;
        float cityPp;
        int damage;
        float ppAfter;
    } cases[] = {
        // F 50 x G 100 x k 2 / 100 = 100, more than the 3.4 PP: the city loses 3.
        {"a small city loses what it has, truncated", 10, 5, 1, 3.4f, 3, 0.4f},
        {"a rich city loses the full damage", 10, 5, 1, 200.0f, 100, 100.0f},
        // k = 4 / 5 = 0 in integers: no damage.
        {"below one step no damage", 4, 5, 1, 200.0f, 0, 200.0f},
        {"a zero step is no damage", 10, 0, 1, 200.0f, 0, 200.0f},
        // Level 9 is read as the last level index (4): G 200.
        {"the level index stays within the table", 10, 5, 9, 500.0f, 200, 300.0f},
    };
    for (const auto& c : cases) {
        sStrikeGame g;
        cJednostkaLotnicza* bomber = g.Flyer(1, kStrategicBomber, 1, 1, 7, c.strength);
        bomber->level = c.level;
        cScenarioConstants& own = g.ConstantsOf(1);
        own.SetInt(94, c.step);
        own.SetInt(1090 + 3, 50);
        for (int index = 0; index <= 3; ++index) own.SetInt(1097 + index, 100);
        own.SetInt(1101, 200);
        own.SetInt(1102, 999);  // past the table: never read
        // Die 1, modifier clamp(-4 + L + 1 - 0): -3 for level 1, -4 + 5 = +1 for index 4.
        own.SetInt(311 + 9 + -3, 2);
        own.SetInt(311 + 9 + 1, 2);
        cCity* city = g.City(4, 2, c.cityPp);
        sCombatResult result;
        D draws{D::Die(3), D::Die(1)};
        LoadEnglishTexts();
        StrategicBombardment(*g, *city, result, *bomber, g->map->GetHex(4, 2), draws);
        EXPECT_NEAR(city->productionPoints, c.ppAfter, 1e-4) << c.what;
        EXPECT_EQ(city->productionDamage, c.damage) << c.what;
        EXPECT_EQ(result.cityAffected, c.damage > 0) << c.what;
        EXPECT_EQ(result.attackerLosses, 2.0f) << c.what;
        EXPECT_EQ(bomber->GetStrength(), c.strength - 2) << c.what;
        EXPECT_EQ(g->relations.GetLosses(2, 1), 2.0f) << c.what << ": the country's losses";
        ASSERT_EQ(g->reportLog.Reports().size(), 2u) << c.what;
        EXPECT_EQ(g->reportLog.Reports()[0].kind, kReportStrategicDefence);
        EXPECT_EQ(g->reportLog.Reports()[0].countryId, 2);
        EXPECT_EQ(g->reportLog.Reports()[1].kind, kReportStrategicAttack);
        EXPECT_EQ(g->reportLog.Reports()[1].countryId, 1);
        // Both sides read what the city lost and what the bomber lost, the city's side (not viewing) as an unseen bomber.
        for (const sReport& report : g->reportLog.Reports()) {
            EXPECT_NE(report.text.find(L"lost " + std::to_wstring(c.damage) + L" PP"), std::wstring::npos) << c.what;
            EXPECT_NE(report.text.find(AsSeen(*g, report.countryId, *bomber) + L" loses 2 strength"), std::wstring::npos)
                << c.what << ": " << EncodeUtf8(report.text);
        }
    }
}

// The city's guns take from an attacker weaker than the table's loss only what it has: a bomber of 3 points or a
// carrier of 2 hit points against a loss of 7 is destroyed, and its strength is the loss shown, said and counted.
TEST(HexStrike, TheCitysGunsTakeFromAWeakAttackerOnlyWhatItHas) {
    const struct {
        const char* what;
        bool carrier;
        int strength;
    } cases[] = {{"a bomber of 3", false, 3}, {"a carrier of 2", true, 2}};
    LoadEnglishTexts();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sStrikeGame g;
        cUnit* attacker = nullptr;
        if (c.carrier) {
            cJednostkaMorska* carrier = g.AddShip(1, kAircraftCarrier, 7, -1);
            carrier->hitPoints = c.strength;
            carrier->maxHitPoints = 4;
            attacker = carrier;
        } else {
            attacker = g.Flyer(1, kStrategicBomber, 1, 1, 7, c.strength);
        }
        cScenarioConstants& own = g.ConstantsOf(1);
        // Die 1: the modifier is clamped to -4..4; every column of the row takes 7.
        for (int modifier = -4; modifier <= 4; ++modifier) own.SetInt(311 + 9 + modifier, 7);
        cCity* city = g.City(4, 2, 50.0f);
        sCombatResult result;
        D draws{D::Die(3), D::Die(1)};
        StrategicBombardment(*g, *city, result, *attacker, g->map->GetHex(4, 2), draws);
        EXPECT_TRUE(result.attackerKilled);
        EXPECT_EQ(result.attackerLosses, static_cast<float>(c.strength));
        EXPECT_EQ(g->relations.GetLosses(2, 1), static_cast<float>(c.strength)) << "the country's losses";
        EXPECT_EQ(result.attackerText, Format(gStringBase.LookupText("report_looses_city_bombardment"), c.strength) + L"\n");
        EXPECT_NE(result.attackerDetails.find(Format(L"0 strength left, %i lost", c.strength)), std::wstring::npos)
            << EncodeUtf8(result.attackerDetails);
        for (const sReport& report : g->reportLog.Reports())
            EXPECT_NE(report.text.find(AsSeen(*g, report.countryId, *attacker) + L" is destroyed!"), std::wstring::npos)
                << EncodeUtf8(report.text);
    }
}

TEST(HexStrike, TheChecksOfTheStrikeAndTheNuclearBomb) {
    sStrikeGame g;
    cJednostkaLotnicza* bomber = g.Flyer(1, kTacticalBomber, 1, 1, 7, 10);
    cJednostkaLotnicza* fighter = g.Flyer(1, kFighter, 0, 0, 9, 10);
    g.City(4, 2, 10.0f);
    sHex& city = g->map->GetHex(4, 2);
    sHex& own = g->map->GetHex(2, 2);
    EXPECT_EQ(StrikeRefusal(*g, *bomber, city, 2, true), L"Air 7 belongs to another country");
    EXPECT_EQ(StrikeRefusal(*g, *fighter, city, 1, true), gStringBase.LookupText("unitpanel_bombardment_icon_hint_not_bomber_unit"));
    EXPECT_EQ(StrikeRefusal(*g, *bomber, own, 1, true), gStringBase.LookupText("strike_refusal_no_target"));
    bomber->SetActionPoints(0);
    EXPECT_EQ(StrikeRefusal(*g, *bomber, city, 1, true),
              gStringBase.LookupText("unitpanel_bombardment_icon_hint_not_enough_ap_or_frozen"));
    EXPECT_EQ(NuclearRefusal(*g, *bomber, city, 1), gStringBase.LookupText("unitpanel_nuclear_icon_hint_not_strategic_bomber"));
}

namespace {

// The naval draws of the ships hit: always the highest value, so no second hit point, no sinking and no
// return fire.
struct sHighest : cCombatDraws {
    int Range(int a, int b) override { return std::max(a, b); }
};

class cNavalDrawsScope {
public:
    explicit cNavalDrawsScope(cCombatDraws& draws) : previous_(SetNavalDraws(&draws)) {}
    ~cNavalDrawsScope() { SetNavalDraws(previous_); }
    cNavalDrawsScope(const cNavalDrawsScope&) = delete;
    cNavalDrawsScope& operator=(const cNavalDrawsScope&) = delete;

private:
    cCombatDraws* previous_;
};

}  // namespace

TEST(HexStrike, BombsOnAPortLowerItsSizeButNeverBelowOneAndFindFewerShipsAfterEachHit) {
    // Port hit chance: aircraft level 2 x 30 = 60; ships: 40 unseen + 2 per hit point = 60 for the first;
    // the second, after one hit, 60 - 0.25 x 1 x 60 = 45, so a draw of 50 misses it.
    for (int size : {3, 1}) {
        sStrikeGame g;
        sWezelGrafuMorz node;
        node.id = 1;
        node.type = SEA_NODE_PORT;
        node.portSize = size;
        node.maxPortSize = 5;
        node.name = L"Target Port";
        node.column = 4;
        node.row = 2;
        g->seaGraph.Nodes().push_back(node);
        g->countries.ById(1)->techLevel[kTechAircraft] = 2;
        cScenarioConstants& own = g.ConstantsOf(1);
        own.SetInt(1192, 30);
        own.SetInt(1212, 40);
        own.SetInt(1213, 2);
        auto* fleet = new cFleet;
        fleet->id = 1;
        fleet->owner = 2;
        fleet->node = 1;
        fleet->SetName(L"Home Fleet");
        g->fleets.push_back(fleet);
        for (int id : {11, 12}) {
            cJednostkaMorska* ship = g.AddShip(2, kCruiser, id, 1);
            ship->hitPoints = ship->maxHitPoints = 10;
            ship->fleet = fleet;
            fleet->ships.push_back(ship);
        }
        cJednostkaLotnicza* bomber = g.Flyer(1, kTacticalBomber, 1, 1, 7, 10);
        sHighest naval;
        cNavalDrawsScope scope(naval);
        D draws{D::Percent(10), D::Percent(10), D::Percent(50)};
        sCombatResult result;
        BombardPortOrSeaZone(*g, g->seaGraph.Node(1), result, *bomber, g->map->GetHex(4, 2), draws);
        EXPECT_TRUE(draws.queue.empty()) << size;
        EXPECT_EQ(g->seaGraph.Node(1).portSize, size == 3 ? 2 : 1) << size;
        EXPECT_EQ(result.portAffected, size == 3) << size;
        EXPECT_TRUE(result.navalUnitsAffected);
        EXPECT_EQ(fleet->ships[0]->hitPoints, 9) << size;
        EXPECT_EQ(fleet->ships[1]->hitPoints, 10) << size;
        int reports = 0;
        for (const sReport& report : g->reportLog.Reports()) reports += report.kind == kReportSeaBombardment;
        EXPECT_EQ(reports, 2) << size;  // the attacker's and the hit ship owner's
    }
}

TEST(HexStrike, ANuclearBombRuinsThePortAndMaySinkAWholeFleet) {
    // Each ship dies when its draw is below 50: both go, and the emptied fleet with them.
    const struct {
        int first, second;
        size_t shipsLeft;
    } cases[] = {{10, 10, 0}, {10, 80, 1}, {50, 99, 2}};
    for (const auto& c : cases) {
        sStrikeGame g;
        sWezelGrafuMorz node;
        node.id = 1;
        node.type = SEA_NODE_PORT;
        node.portSize = node.maxPortSize = 5;
        node.name = L"Target Port";
        node.column = 4;
        node.row = 2;
        g->seaGraph.Nodes().push_back(node);
        auto* fleet = new cFleet;
        fleet->id = 1;
        fleet->owner = 2;
        fleet->node = 1;
        g->fleets.push_back(fleet);
        for (int id : {11, 12}) {
            cJednostkaMorska* ship = g.AddShip(2, kCruiser, id, 1);
            ship->hitPoints = ship->maxHitPoints = 10;
            ship->fleet = fleet;
            fleet->ships.push_back(ship);
        }
        sCombatResult result;
        D draws{D::Percent(c.first), D::Percent(c.second)};
        NuclearStrikeOnPort(*g, g->seaGraph.Node(1), result, draws);
        EXPECT_TRUE(draws.queue.empty());
        EXPECT_EQ(g->seaGraph.Node(1).portSize, 1);
        EXPECT_EQ(g->units.navalUnits.size(), c.shipsLeft) << c.first << " " << c.second;
        EXPECT_EQ(g->fleets.empty(), c.shipsLeft == 0);
        EXPECT_EQ(result.defenderKilled, c.shipsLeft < 2);
        size_t lost = 0;
        for (const sReport& report : g->reportLog.Reports()) lost += report.kind == kReportShipsLost;
        EXPECT_EQ(lost, 2 - c.shipsLeft);
    }
}

namespace {

// Bombers that reach the whole map, and a parked air unit of the other side on a city of that side.
struct sParkedWingGame : sStrikeGame {
    sParkedWingGame() {
        LoadEnglishTexts();
        for (int id : {1, 2}) {
            game->countries.ById(id)->techLevel[kTechAircraft] = 1;
            ConstantsOf(id).SetFloat(1151, 1.0f);
            ConstantsOf(id).SetInt(376, 10);
            ConstantsOf(id).SetInt(378, 10);
        }
    }
    // The defender's wing on its city: a bomber, so that no fighter rises to intercept.
    cJednostkaLotnicza* ParkedWing(int owner, int column, int row) {
        City(column, row, 20.0f)->SetName(L"Poznan");
        cJednostkaLotnicza* wing = Flyer(owner, kTacticalBomber, column, row, 30 + owner, 10);
        wing->SetName(L"Parked Wing");
        wing->spottedLevel = 5;
        return wing;
    }
    // The sea zone "North Sea" (node 1) on the water hex (5, 2), beside Lille at (4, 2).
    void NorthSeaBesideLille() {
        City(4, 2, 20.0f)->SetName(L"Lille");
        sWezelGrafuMorz zone;
        zone.id = 1;
        zone.type = SEA_NODE_ZONE;
        zone.name = L"North Sea";
        game->seaGraph.Nodes().push_back(zone);
        sHex& water = game->map->GetHex(5, 2);
        water.terrain = TERRAIN_WATER;
        water.seaNode = 1;
    }
    std::vector<const sReport*> ReportsOf(int country) const {
        std::vector<const sReport*> found;
        for (const sReport& report : game->reportLog.Reports())
            if (report.countryId == country) found.push_back(&report);
        return found;
    }
};

std::wstring Text(const char* key) { return gStringBase.LookupText(key); }

}  // namespace

// What a bomber can hit decides the marks, the check and the unit panel's hint alike: a tactical bomber
// finds nothing on a city without a port, nor in an air unit parked there; a strategic bomber bombs the city.
TEST(HexStrike, TheMarksAndTheCheckAgreeWithWhatTheBombsCanHit) {
    sParkedWingGame g;
    cJednostkaLotnicza* wing = g.ParkedWing(2, 4, 2);
    g.City(5, 1, 5.0f)->SetName(L"Lodz");
    cJednostkaLotnicza* tactical = g.Flyer(1, kTacticalBomber, 1, 1, 7, 10);
    cJednostkaLotnicza* strategic = g.Flyer(1, kStrategicBomber, 1, 2, 8, 10);
    sHex& parked = g->map->GetHex(4, 2);
    sHex& empty = g->map->GetHex(5, 1);
    EXPECT_EQ(StrikeRefusal(*g, *tactical, parked, 1, true), FormatKey("strike_refusal_air_unit_on_ground", wing->GetName()));
    EXPECT_EQ(StrikeRefusal(*g, *tactical, empty, 1, true), FormatKey("strike_refusal_city_tactical_bomber", L"Lodz"));
    EXPECT_EQ(tactical->MarkBombardmentTargets(false), 0);
    std::wstring hint;
    EXPECT_FALSE(tactical->BombardmentHint(&hint));
    EXPECT_EQ(hint, Text("unitpanel_bombardment_icon_hint_no_target"));
    EXPECT_EQ(StrikeRefusal(*g, *strategic, parked, 1, true), L"");
    EXPECT_EQ(StrikeRefusal(*g, *strategic, empty, 1, true), L"");
    EXPECT_EQ(strategic->MarkBombardmentTargets(true), 2);
    EXPECT_NE(parked.highlightBits & 1024, 0);
    // The enabled hint names what the marks hold and nothing else: the strategic bomber's two cities; an
    // enemy corps seen in the open for both bombers, and no city for the tactical one.
    EXPECT_TRUE(strategic->BombardmentHint(&hint));
    EXPECT_EQ(hint, Format(Text("unitpanel_bombardment_icon_hint"), Text("unitpanel_bombardment_target_city")));
    g.PlaceLand(2, 3, 3, 40)->spottedLevel = 5;
    EXPECT_TRUE(tactical->BombardmentHint(&hint));
    EXPECT_EQ(hint, Format(Text("unitpanel_bombardment_icon_hint"), Text("unitpanel_bombardment_target_unit")));
    EXPECT_TRUE(strategic->BombardmentHint(&hint));
    EXPECT_EQ(hint, Format(Text("unitpanel_bombardment_icon_hint"),
                           Format(Text("unitpanel_bombardment_targets_last"), Text("unitpanel_bombardment_target_unit"),
                                  Text("unitpanel_bombardment_target_city"))));
}

// A strike on a hex where an air unit stands, flown by each side in turn: the result and both sides' reports
// name the wing and say it was not hit and why, name the city and the bomber (as each side sees it) and what
// they lost, and the bomber's point is spent.
TEST(HexStrike, AStrikeOnAParkedWingNamesEveryUnitAndItsFateForBothSides) {
    const struct {
        int attacker, defender, bomberColumn, targetColumn;
    } sides[] = {{1, 2, 1, 4}, {2, 1, 4, 1}};
    for (const auto& side : sides) {
        SCOPED_TRACE(side.attacker);
        sParkedWingGame g;
        cJednostkaLotnicza* wing = g.ParkedWing(side.defender, side.targetColumn, 2);
        cJednostkaLotnicza* bomber = g.Flyer(side.attacker, kStrategicBomber, side.bomberColumn, 1, 7, 10);
        bomber->SetName(L"Heavy Bombers");
        sHex& target = g->map->GetHex(side.targetColumn, 2);
        ASSERT_EQ(StrikeRefusal(*g, *bomber, target, side.attacker, true), L"");
        sCombatResult result;
        D draws{D::Die(3), D::Die(1)};
        bool lives = false;
        ASSERT_EQ(OrderStrike(*g, *bomber, target, side.attacker, true, result, draws, lives), L"");
        EXPECT_TRUE(lives);
        EXPECT_EQ(bomber->GetActionPoints(), 2);
        EXPECT_EQ(wing->GetStrength(), 10) << "bombs do not reach it";
        const std::wstring spared = FormatKey("report_bombardment_air_unit_not_hit", TypeName(*wing), L"Parked Wing",
                                              g->countries.ById(side.defender)->name);
        EXPECT_NE(result.defenderDetails.find(spared), std::wstring::npos) << EncodeUtf8(result.defenderDetails);
        EXPECT_NE(result.attackerDetails.find(L"Heavy Bombers"), std::wstring::npos) << EncodeUtf8(result.attackerDetails);
        for (int country : {side.attacker, side.defender}) {
            bool named = false;
            for (const sReport* report : g.ReportsOf(country)) {
                if (report->text.find(spared) == std::wstring::npos) continue;
                named = true;
                EXPECT_NE(report->text.find(L"Poznan"), std::wstring::npos) << EncodeUtf8(report->text);
                EXPECT_NE(report->text.find(country == side.attacker ? std::wstring(L"Heavy Bombers")
                                                                       : FormatKey("report_unseen_kind", TypeName(*bomber))),
                          std::wstring::npos)
                    << EncodeUtf8(report->text);
            }
            EXPECT_TRUE(named) << "country " << country;
        }
    }
}

// Every report of a strike under the fog, and the combat result its player reads, names an enemy unit only
// where his map shows it, and names the city or zone the bombs were meant for. Arland (1) views and strikes;
// Borvia's fighter "Air 8" stands on the target hex (4, 2) and intercepts, turning the bombers back (the
// table costs them 5 points and the fighter none). Borvia's own reports name its own units, and Arland's bomber
// only where Borvia views and its map shows the bomber.
TEST(HexStrike, ReportsUnderTheFogNameOnlyWhatTheReaderSeesAndTheTargetAimedAt) {
    const struct {
        const char* what;
        bool sea;
        bool fighterSeen;   // the interceptor on the target hex, on Arland's map
        int shipsSeen;      // of Bismarck and Tirpitz (the first seen is the one the zone shows)
        bool bomberSeen;    // Borvia views, and its map shows the bomber
    } cases[] = {
        {"a land strike turned back by a fighter the map does not show", false, false, 0, false},
        {"a land strike turned back by a fighter the map shows", false, true, 0, false},
        {"a strike at sea on a zone that shows no ship", true, false, 0, false},
        {"a strike at sea on a zone that shows one of two ships", true, false, 1, false},
        {"a land strike on Borvia's map that shows the bomber", false, false, 0, true},
        {"a strike at sea on Borvia's map that shows the bomber", true, false, 0, true},
    };
    const int fog = gFogOfWar;
    gFogOfWar = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sParkedWingGame g;
        g->controller.viewingCountry = g->countries.ById(c.bomberSeen ? 2 : 1);
        sHex& land = g->map->GetHex(4, 2);
        cFleet* fleet = nullptr;
        if (!c.sea) g.City(4, 2, 20.0f)->SetName(L"Lille");
        else {
            g.NorthSeaBesideLille();
            fleet = new cFleet;
            fleet->id = 1;
            fleet->owner = 2;
            fleet->node = 1;
            g->fleets.push_back(fleet);
            for (const wchar_t* name : {L"Bismarck", L"Tirpitz"}) {
                cJednostkaMorska* ship = g.AddShip(2, kBattleship, 11 + static_cast<int>(fleet->ships.size()), 1);
                ship->hitPoints = ship->maxHitPoints = 10;
                ship->SetName(name);
                ship->fleet = fleet;
                ship->spottedLevel = static_cast<int>(fleet->ships.size()) < c.shipsSeen ? 6 : 0;
                fleet->ships.push_back(ship);
            }
            if (c.shipsSeen > 0) g->seaGraph.Node(1).shownEnemyUnit = fleet->ships.front();
            g.ConstantsOf(2).SetInt(1141, 3);  // the fighter covers the zone
        }
        sHex& target = c.sea ? g->map->GetHex(5, 2) : land;
        cJednostkaLotnicza* bomber = g.Flyer(1, kTacticalBomber, 1, 1, 7, 10);
        bomber->SetName(L"Light Bombers");
        bomber->spottedLevel = c.bomberSeen ? 6 : 0;
        cJednostkaLotnicza* fighter = g.Flyer(2, kFighter, 4, 2, 8, 6);
        fighter->spottedLevel = c.fighterSeen ? 6 : 0;
        for (int slot = 262; slot < 262 + 54; ++slot) g->constants.SetInt(slot, 5);
        sCombatResult result;
        D draws{D::Die(3)};
        BombardHex(*g, target, result, *bomber, draws);
        ASSERT_TRUE(result.interceptionSucceeded);

        const std::wstring aimed =
            !c.sea ? (c.fighterSeen ? FormatKey("report_bombardment_turned_back_unit_place", L"Air 8", L"Borvia", L"Lille", 4, 2)
                                    : FormatKey("report_bombardment_turned_back_place", L"Lille", 4, 2))
            : c.shipsSeen ? FormatKey("report_bombardment_turned_back_ship", L"Bismarck", L"Borvia", L"North Sea")
                          : FormatKey("report_bombardment_turned_back_sea_zone", L"North Sea");
        // Arland reads the result and its reports: the target named, nothing hidden.
        std::vector<std::wstring> arland;
        if (!c.bomberSeen) arland.push_back(result.defenderDetails + result.attackerDetails);
        for (const sReport* report : g.ReportsOf(1)) arland.push_back(report->text);
        ASSERT_GE(arland.size(), c.bomberSeen ? 2u : 3u) << "the interception's report and the strike's";
        bool told = false;
        for (const std::wstring& text : arland) {
            told = told || text.find(aimed) != std::wstring::npos;
            EXPECT_EQ(text.find(L"Air 8") != std::wstring::npos && !c.fighterSeen, false) << EncodeUtf8(text);
            EXPECT_EQ(text.find(L"Tirpitz"), std::wstring::npos) << EncodeUtf8(text);
            if (c.shipsSeen == 0) {
                EXPECT_EQ(text.find(L"Bismarck"), std::wstring::npos) << EncodeUtf8(text);
            }
            if (c.sea) {
                EXPECT_EQ(text.find(L"hex (5, 2)"), std::wstring::npos) << EncodeUtf8(text);
            }
        }
        EXPECT_TRUE(told) << EncodeUtf8(aimed);
        // Borvia reads its own fighter's interception, and the strike names what was aimed at its side.
        // Every one of Borvia's reports names the bomber as its map showed it.
        const std::wstring unseenBomber = FormatKey("report_unseen_kind", TypeName(*bomber));
        bool ownFighter = false, strike = false;
        for (const sReport* report : g.ReportsOf(2)) {
            if (report->kind == kReportAirFightDefence)
                ownFighter = report->text.find(FormatKey("report_unit_named", L"Air 8", L"Borvia")) != std::wstring::npos;
            if (report->kind == kReportBombardment) {
                strike = report->text.find(c.sea ? L"North Sea" : L"Lille") != std::wstring::npos;
                EXPECT_NE(report->text.find(c.bomberSeen ? L"Light Bombers" : unseenBomber), std::wstring::npos)
                    << EncodeUtf8(report->text);
            }
            EXPECT_EQ(report->text.find(L"Light Bombers") != std::wstring::npos, c.bomberSeen) << EncodeUtf8(report->text);
        }
        EXPECT_TRUE(ownFighter);
        EXPECT_TRUE(strike);
    }
    gFogOfWar = fog;
}

// The combat result box is read by the viewing player (Arland, 1): it names an enemy unit or fleet only where
// his map showed it before the fight, and the zone or city aimed at; his own units and the ones he saw keep
// their names. Borvia (2) plays the computer; Caldia (4), at war with Borvia alone, has ships Arland does not
// see. Each case's box goes the way the player's own results go, through the game to its host.
TEST(HexStrike, TheCombatResultBoxNamesOnlyWhatItsReaderSawAndTheTarget) {
    enum eFight { kOwnSeaStrike, kComputerSeaStrike, kCarrierStrike, kInterceptedComputerStrike, kInterceptedOwnStrike, kShore };
    const struct {
        const char* what;
        eFight fight;
        std::vector<std::wstring> named;   // each must be in the box
        std::vector<std::wstring> hidden;  // none may be
    } cases[] = {
        {"the player's strike at sea hits a ship he sees and one he does not", kOwnSeaStrike,
         {L"North Sea", L"Bismarck", L"Light Bombers", L"an unseen Battleship"}, {L"Tirpitz"}},
        {"the computer's strike on a zone whose ships the player does not see", kComputerSeaStrike,
         {L"North Sea", L"an unseen Battleship", L"an unseen Tactical Bomber"}, {L"Gneisenau", L"Dark Bombers", L"Caldia Fleet"}},
        {"the computer's carrier strike on the player's ship", kCarrierStrike,
         {L"North Sea", L"Hood", L"an unseen Aircraft Carrier"}, {L"Akagi", L"Kido Butai"}},
        {"the computer's strike on a city turned back by the player's fighter", kInterceptedComputerStrike,
         {L"Lille", L"Arland Wing"}, {L"Dark Bombers"}},
        {"the player's strike turned back by a fighter he does not see", kInterceptedOwnStrike,
         {L"Lille", L"Light Bombers"}, {L"Air 8"}},
        {"the computer's unseen fleet shells the player's coast", kShore,
         {L"Shore bombardment by an unseen fleet (Borvia)", L"an unseen Battleship (Borvia)"},
         {L"Scharnhorst", L"Hochseeflotte"}},
    };
    const int fog = gFogOfWar;
    gFogOfWar = 3;
    const std::array<float, kDelayCount> delays = gDelays;
    for (size_t i = 0; i < kDelayCount; ++i)
        if (std::string_view(DelaySettingsTable[i].iniKey) == "Delay/HumanCombatResult") gDelays[i] = 1500.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sParkedWingGame g;
        cCountry caldia;
        caldia.id = 4;
        caldia.name = L"Caldia";
        caldia.isActive = true;
        caldia.alliance = kAllianceNeutral;
        g->countries.AppendCopyOf(caldia);
        g->relations.Reset(4);
        for (auto [a, b] : {std::pair{1, 2}, std::pair{2, 4}}) {
            g->relations.SetWar(a, b, true);
            g->relations.SetWar(b, a, true);
        }
        g->controller.viewingCountry = g->countries.ById(1);
        g.NorthSeaBesideLille();
        g->map->GetHex(4, 2).controller = 1;
        sHex& water = g->map->GetHex(5, 2);
        int nextId = 11;
        auto fleetOf = [&](int owner, const wchar_t* name, std::initializer_list<std::pair<const wchar_t*, int>> ships,
                           int type = kBattleship) {
            auto* fleet = new cFleet;
            fleet->id = static_cast<int>(g->fleets.size()) + 1;
            fleet->owner = owner;
            fleet->node = 1;
            fleet->SetName(name);
            g->fleets.push_back(fleet);
            for (const auto& [shipName, spotted] : ships) {
                cJednostkaMorska* ship = g.AddShip(owner, type, nextId++, fleet->id);
                ship->hitPoints = ship->maxHitPoints = 10;
                ship->SetName(shipName);
                ship->fleet = fleet;
                ship->spottedLevel = spotted;
                fleet->ships.push_back(ship);
            }
            return fleet;
        };
        for (int id : {1, 2}) {
            g.ConstantsOf(id).SetInt(1211, 50);  // a ship is hit on a draw below 50 seen, 40 unseen
            g.ConstantsOf(id).SetInt(1212, 40);
        }
        sHighest naval;
        cNavalDrawsScope navalScope(naval);
        sCombatResult result;
        switch (c.fight) {
            case kOwnSeaStrike: {
                fleetOf(2, L"Borvian Fleet", {{L"Bismarck", 6}, {L"Tirpitz", 0}});
                cJednostkaLotnicza* bomber = g.Flyer(1, kTacticalBomber, 1, 1, 7, 10);
                bomber->SetName(L"Light Bombers");
                D draws{D::Percent(1), D::Percent(1)};
                BombardHex(*g, water, result, *bomber, draws);
                ASSERT_EQ(result.named.size(), 3u) << "the bomber and both ships";
                break;
            }
            case kComputerSeaStrike: {
                fleetOf(4, L"Caldia Fleet", {{L"Gneisenau", 0}});
                cJednostkaLotnicza* bomber = g.Flyer(2, kTacticalBomber, 1, 1, 7, 10);
                bomber->SetName(L"Dark Bombers");
                D draws{D::Percent(1)};
                BombardHex(*g, water, result, *bomber, draws);
                ASSERT_TRUE(result.navalUnitsAffected);
                break;
            }
            case kCarrierStrike: {
                fleetOf(1, L"Home Fleet", {{L"Hood", 6}});
                cFleet* raiders = fleetOf(2, L"Kido Butai", {{L"Akagi", 0}}, kAircraftCarrier);
                D draws{D::Percent(1)};
                BombardHex(*g, water, result, *raiders->ships.front(), draws);
                ASSERT_EQ(result.kind, kCombatCarrierStrikeOnSeaZone);
                break;
            }
            case kInterceptedComputerStrike:
            case kInterceptedOwnStrike: {
                const bool own = c.fight == kInterceptedOwnStrike;
                cJednostkaLotnicza* bomber = g.Flyer(own ? 1 : 2, kTacticalBomber, own ? 1 : 6, 1, 7, 10);
                bomber->SetName(own ? L"Light Bombers" : L"Dark Bombers");
                if (own) {
                    g->map->GetHex(4, 2).controller = 2;
                    g.Flyer(2, kFighter, 4, 2, 8, 6)->spottedLevel = 0;
                } else {
                    g.Flyer(1, kFighter, 4, 2, 8, 6)->SetName(L"Arland Wing");
                }
                for (int slot = 262; slot < 262 + 54; ++slot) g->constants.SetInt(slot, 5);
                D draws{D::Die(3)};
                BombardHex(*g, g->map->GetHex(4, 2), result, *bomber, draws);
                ASSERT_TRUE(result.interceptionSucceeded);
                break;
            }
            case kShore: {
                cJednostkaLadowa* coast = g.AddLand(1, 4, 1, 40);
                coast->SetName(L"Coast Guard");
                g->map->GetHex(4, 1).unit = coast;
                cFleet* fleet = fleetOf(2, L"Hochseeflotte", {{L"Scharnhorst", 0}});
                D draws{D::Die(3)};
                cStrikeDrawsScope scope(draws);
                coast->ShoreBombardmentReceived(*fleet, result, true);
                break;
            }
        }
        const size_t shown = g.host->combatBoxes.size();
        g->lastCombatResult = result;
        g->ShowCombatResult(false);
        ASSERT_EQ(g.host->combatBoxes.size(), shown + 1);
        const std::wstring& box = g.host->combatBoxes.back();
        for (const std::wstring& name : c.named) EXPECT_NE(box.find(name), std::wstring::npos) << EncodeUtf8(name) << "\n" << EncodeUtf8(box);
        for (const std::wstring& name : c.hidden) EXPECT_EQ(box.find(name), std::wstring::npos) << EncodeUtf8(name) << "\n" << EncodeUtf8(box);
    }
    gDelays = delays;
    gFogOfWar = fog;
}
