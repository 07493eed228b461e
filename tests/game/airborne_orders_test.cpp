// The airborne assault: the drop range and the marked hexes, the check's refusals in order, and every outcome
// of a drop (air superiority, activity, losses, elimination, the hex's new controller).
#include <gtest/gtest.h>

#include <algorithm>

#include "../ai/front_fixture.h"
#include "../units/combat_fixture.h"
#include "framework/string_base.h"
#include "game/airborne_orders.h"

namespace {

using D = cScriptedDraws;

// 12 columns by 5 rows of plain: columns 0-5 held by country 1, 6-11 by country 2 (at war with 1).
const char kDropMap[] =
    "size 12 5\n"
    "countries 4\n"
    "terrain\n............\n............\n............\n............\n............\n"
    "controller\n111111222222\n111111222222\n111111222222\n111111222222\n111111222222\n";

struct sDropGame : sFrontGame {
    sDropGame() : sFrontGame(kDropMap) {
        for (int id : {1, 2, 3, 4}) {
            cCountry* country = game->CountryById(id);
            country->techLevel[kTechAircraft] = 1;  // factor 1: drop range 6, fighter range 10
            country->constants.SetFloat(57 + kAirborne, 8.0f);
        }
    }
    // Airborne troops of country 1 at (3, 2), ready to jump.
    cJednostkaLadowa* Paratroops(int percent = 100) {
        cJednostkaLadowa* unit = Put(1, 3, 2, 1, percent, 4, kAirborne);
        unit->SetSupply(30);
        unit->turnsSinceParadrop = 4;
        unit->SetName(L"1st Airborne");
        return unit;
    }
    void Fighter(int owner, int column, int id, int strength) { PutAir(owner, column, 0, id, kFighter, strength); }
    static std::wstring T(const char* key) { return gStringBase.LookupText(key); }
};

}  // namespace

TEST(Paradrop, TheRangeGrowsWithTheAircraftLevelAndMarksTheHexesWhereTroopsMayLand) {
    sDropGame g;
    cJednostkaLadowa* unit = g.Paratroops();
    const struct {
        int level;
        int range;  // 6 x the level's factor (1.0 1.1 1.2 1.3 1.4), truncated
    } ranges[] = {{0, 0}, {1, 6}, {2, 6}, {3, 7}, {4, 7}, {5, 8}};
    for (const auto& r : ranges) {
        g->CountryById(1)->techLevel[kTechAircraft] = r.level;
        EXPECT_EQ(AirborneDropRange(*unit), r.range) << r.level;
    }
    g->CountryById(1)->techLevel[kTechAircraft] = 1;
    // Range 6 from (3, 2) on a 12 x 5 map: every hex in reach but the unit's own, which it holds and
    // everyone sees; a seen enemy unit's hex is left out too, a hidden one's is not.
    unit->spottedLevel = 6;
    cJednostkaLadowa* seen = g.Put(2, 7, 2, 2);
    seen->spottedLevel = 6;
    cJednostkaLadowa* hidden = g.Put(2, 7, 3, 3);
    hidden->spottedLevel = 0;
    int inReach = 0;
    for (int column = 0; column < 12; ++column)
        for (int row = 0; row < 5; ++row) inReach += HexDistance(3, 2, column, row) <= 6 ? 1 : 0;
    EXPECT_EQ(MarkAirborneAssaultHexes(*g, *unit, true), inReach - 2);
    EXPECT_EQ(g->map->GetHex(8, 2).highlightBits & 4, 4);  // two action points or more: bit 4
    EXPECT_EQ(g->map->GetHex(7, 2).highlightBits & 4, 0);
    unit->SetActionPoints(1);
    g->map->ClearHighlights(-2, true);
    MarkAirborneAssaultHexes(*g, *unit, true);
    EXPECT_EQ(g->map->GetHex(8, 2).highlightBits & 20, 16);
}

TEST(Paradrop, TheCheckRefusesInItsOrder) {
    struct Case {
        const char* what;
        int type, points, freeze, supply, sinceDrop, column, row;
        std::wstring expected;  // empty: allowed
    } cases[] = {
        {"infantry", kInfantry, 4, 0, 30, 4, 8, 2, sDropGame::T("unitpanel_airborne_assault_icon_hint_not_airborne")},
        {"moved", kAirborne, 3, 0, 30, 4, 8, 2, sDropGame::T("unitpanel_airborne_assault_hint_not_full_ap_or_frozen")},
        {"frozen", kAirborne, 4, 1, 30, 4, 8, 2, sDropGame::T("unitpanel_airborne_assault_hint_not_full_ap_or_frozen")},
        // 30 x 0.66 = 19.8: 19 is the least supply.
        {"supply 18", kAirborne, 4, 0, 18, 4, 8, 2, sDropGame::T("unitpanel_airborne_assault_hint_supply_too_low")},
        {"supply 19", kAirborne, 4, 0, 19, 4, 8, 2, L""},
        {"dropped 3 impulses ago", kAirborne, 4, 0, 30, 3, 8, 2,
         Format(sDropGame::T("unitpanel_airborne_assault_hint_not_prepared"), 1)},
        {"7 hexes away", kAirborne, 4, 0, 30, 4, 10, 2, L"(10,2) lies beyond the drop range"},
        {"exactly 6 hexes away", kAirborne, 4, 0, 30, 4, 9, 2, L""},
        {"off the map", kAirborne, 4, 0, 30, 4, -1, 2, L"(-1,2) lies off the map"},
        {"a hidden enemy unit there", kAirborne, 4, 0, 30, 4, 7, 3, L"(7,3) is held"},
    };
    for (const Case& c : cases) {
        sDropGame g;
        cJednostkaLadowa* unit = g.Paratroops();
        unit->SetType(c.type);
        unit->SetActionPoints(c.points);
        unit->freezeTime = c.freeze;
        unit->SetSupply(c.supply);
        unit->turnsSinceParadrop = c.sinceDrop;
        g.Put(2, 7, 3, 3)->spottedLevel = 0;
        EXPECT_EQ(ParadropRefusal(*g, *unit, c.column, c.row, 1), c.expected) << c.what;
    }
    sDropGame g;
    EXPECT_EQ(ParadropRefusal(*g, *g.Paratroops(), 8, 2, 2), L"1st Airborne belongs to another country");
}

TEST(Paradrop, EveryOutcomeOfTheDrop) {
    struct Case {
        const char* what;
        int friendly, enemy;  // fighter strength over the hex, each side
        int die;              // 0: no draw
        int lossForActivity;  // the global loss of the activity drawn
        const char* superiority;
        const char* activity;
        const char* losses;
        int percentAfter;
        bool survived;
    } cases[] = {
        {"no enemy air", 10, 0, 0, 0, nullptr, nullptr, nullptr, 100, true},
        {"total enemy superiority, +2", 1, 4, 4, 50, "enemy_has_total_air_superiority_over_target_hex", "very_high", "medium", 50, true},
        {"enemy superiority, +1", 2, 5, 1, 0, "enemy_has_an_air_superiority_over_target_hex", "very_low", "none", 100, true},
        {"even, a loss of exactly 32", 5, 5, 3, 32, "neither_side_has_an_air_superiority_over_target_hex", "low", "light", 68, true},
        {"ours, -1, 33", 10, 5, 4, 33, "you_have_an_air_superiority_over_target_hex", "low", "medium", 67, true},
        {"total ours, -2 clamps to 1", 9, 3, 1, 0, "you_have_total_air_superiority_over_target_hex", "none", "none", 100, true},
        {"a loss of 66", 5, 5, 6, 66, "neither_side_has_an_air_superiority_over_target_hex", "very_high", "high", 34, true},
        {"wiped out", 5, 5, 6, 100, "neither_side_has_an_air_superiority_over_target_hex", "very_high", "high", 0, false},
    };
    for (const Case& c : cases) {
        sDropGame g;
        cJednostkaLadowa* unit = g.Paratroops();
        if (c.friendly) g.Fighter(1, 2, 10, c.friendly);
        if (c.enemy) g.Fighter(2, 9, 11, c.enemy);
        for (int activity = 1; activity <= 6; ++activity) g->constants.SetInt(1024 + activity, c.lossForActivity);
        D draws = c.die ? D{D::Die(c.die)} : D{};
        sParadrop drop;
        ASSERT_EQ(Paradrop(*g, *unit, 8, 2, draws, drop), L"") << c.what;
        EXPECT_TRUE(draws.queue.empty()) << c.what;
        EXPECT_EQ(drop.survived, c.survived) << c.what;
        std::wstring expected;
        if (!c.superiority) {
            expected = sDropGame::T("enemy_has_no_air_forces_over_this_hexlanding_was_successful");
            EXPECT_EQ(drop.ratio, -1.0f);
        } else {
            expected = sDropGame::T(c.superiority) + L"\n" + sDropGame::T("enemy_air_activity:_") + L" " +
                       sDropGame::T(c.activity) + L"\n" + sDropGame::T("paratroops_losses:_") + L" " +
                       sDropGame::T(c.losses) + L"\n" +
                       sDropGame::T(c.survived ? "troops_have_landed" : "airborne_unit_eliminated");
        }
        EXPECT_EQ(drop.text, expected) << c.what;
        EXPECT_EQ(drop.loss, c.superiority ? c.lossForActivity : 0) << c.what;
        EXPECT_EQ(drop.controllerBefore, 2);
        if (c.survived) {
            EXPECT_EQ(unit->GetStrengthPercent(), c.percentAfter) << c.what;
            EXPECT_EQ(g->map->GetHex(8, 2).unit, unit);
            EXPECT_EQ(g->map->GetHex(3, 2).unit, nullptr);
            EXPECT_EQ(drop.controllerAfter, 1);
            EXPECT_EQ(g->map->GetHex(8, 2).controller, 1);
            EXPECT_EQ(unit->GetActionPoints(), 3);
            EXPECT_EQ(unit->turnsSinceParadrop, 0);
        } else {
            // Eliminated troops leave the game; the target stays the enemy's.
            EXPECT_TRUE(g->units.landUnits.empty());
            EXPECT_EQ(g->map->GetHex(3, 2).unit, nullptr);
            EXPECT_EQ(g->map->GetHex(8, 2).unit, nullptr);
            EXPECT_EQ(drop.controllerAfter, 2);
        }
    }
}

TEST(Paradrop, OnOwnGroundTheHexKeepsItsController) {
    sDropGame g;
    cJednostkaLadowa* unit = g.Paratroops();
    D draws{};
    sParadrop drop;
    ASSERT_EQ(Paradrop(*g, *unit, 1, 2, draws, drop), L"");
    EXPECT_EQ(drop.controllerBefore, 1);
    EXPECT_EQ(drop.controllerAfter, 1);
    EXPECT_EQ(g->map->GetHex(1, 2).unit, unit);
}
