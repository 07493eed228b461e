// The computer's tactical bombers against land units: every strike costs a point, so a bomber flies while it
// has points and a target, and one shot down leaves the lists at once.
#include <gtest/gtest.h>

#include <algorithm>

#include "../units/combat_fixture.h"
#include "ai/ai_invariants.h"
#include "front_fixture.h"
#include "map/sea_graph.h"
#include "units/fleet.h"
#include "units/naval_unit.h"
#include "units/land_bombardment.h"

namespace {

using D = cScriptedDraws;

// 24 columns by 5 rows of plain: columns 0-11 held by country 1, 12-23 by country 2.
const char kStrikeMap[] =
    "size 24 5\n"
    "countries 4\n"
    "terrain\n........................\n........................\n........................\n"
    "........................\n........................\n"
    "controller\n111111111111222222222222\n111111111111222222222222\n111111111111222222222222\n"
    "111111111111222222222222\n111111111111222222222222\n";

// Country 1's bombers reach 10 hexes; country 2's infantry is 10 points strong. The bombardment tables are
// empty: no side loses anything unless a test says so.
struct sStrikeGame : sFrontGame {
    sStrikeGame() : sFrontGame(kStrikeMap) {
        SetDelayPreference("Delay/AICombatResult", 0.0f);
        game->CountryById(1)->techLevel[kTechAircraft] = 1;
        game->CountryById(1)->constants.SetFloat(1151, 1.0f);
        game->CountryById(1)->constants.SetInt(376, 10);
        game->CountryById(2)->constants.SetFloat(57, 10.0f);
        for (int slot = 706; slot <= 741; ++slot) game->constants.SetInt(slot, 0);
    }
    ~sStrikeGame() {
        for (float& delay : gDelays) delay = 1000.0f;
    }
    cJednostkaLotnicza* Bomber(int column, int row, int id, int points) {
        cJednostkaLotnicza* unit = PutAir(1, column, row, id, kTacticalBomber, 10, points);
        unit->SetSupply(30);
        return unit;
    }
};

}  // namespace

TEST(AiAirStrikes, EachStrikeCostsAPointSoABomberFliesWhileItHasOne) {
    sStrikeGame g;
    cJednostkaLotnicza* bomber = g.Bomber(8, 2, 1, 3);
    cJednostkaLadowa* target = g.Put(2, 14, 2, 2);
    D draws{D::Die(1), D::Die(1), D::Die(1), D::Die(1), D::Die(1), D::Die(1)};  // two dice a strike
    cStrikeDrawsScope scope(draws);
    g.ai.BuildUnitLists();
    g.ai.AirStrikesOnLand();
    EXPECT_TRUE(draws.queue.empty());
    EXPECT_EQ(g.ai.turnCounts.strikes, 3);
    EXPECT_EQ(g.ai.turnCounts.refused, 0);
    EXPECT_EQ(bomber->GetActionPoints(), 0);
    EXPECT_EQ(target->GetStrengthPercent(), 100);
    EXPECT_TRUE(CheckAiInvariants(*g, g.ai).empty());
}

TEST(AiAirStrikes, ABomberShotDownLeavesTheListsAndTheOthersFlyOn) {
    sStrikeGame g;
    // Every attacker loss of the table is 10: the first bomber to strike goes down, then the second.
    for (int slot = 712; slot <= 741; ++slot) g->constants.SetInt(slot, 10);
    cJednostkaLotnicza* first = g.Bomber(8, 2, 1, 5);
    cJednostkaLotnicza* second = g.Bomber(8, 4, 2, 5);
    g.Put(2, 14, 2, 3);
    // An enemy out of reach and one too weak to be worth the bombs are passed over.
    g.Put(2, 23, 0, 4);
    g.Put(2, 13, 4, 5, 40);
    D draws{D::Die(1), D::Die(1), D::Die(1), D::Die(1)};
    cStrikeDrawsScope scope(draws);
    g.ai.BuildUnitLists();
    g.ai.AirStrikesOnLand();
    EXPECT_TRUE(draws.queue.empty());
    EXPECT_EQ(g.ai.turnCounts.strikes, 2);
    EXPECT_EQ(std::count(g->units.airUnits.begin(), g->units.airUnits.end(), first), 0);
    EXPECT_EQ(std::count(g->units.airUnits.begin(), g->units.airUnits.end(), second), 0);
    EXPECT_TRUE(g.ai.ownAirUnits.empty());
    EXPECT_EQ(g->map->GetHex(8, 2).unit, nullptr);
    EXPECT_TRUE(CheckAiInvariants(*g, g.ai).empty());
}

namespace {

// Every slot of the air loss table (nine modifiers for each die) at `loss`.
void SetAirLosses(cScenarioConstants& constants, int loss) {
    for (int slot = 311 + 9 - 4; slot <= 311 + 9 * 6 + 4; ++slot) constants.SetInt(slot, loss);
}

// Country 1's strategic bombers reach 10 hexes and take 2 steps of damage from their 10 points; each damage
// die is worth 50 % and every level 100 %, so a strike takes 100 PP from a rich city.
struct sBombingGame : sStrikeGame {
    sBombingGame() {
        cScenarioConstants& own = game->CountryById(1)->constants;
        own.SetInt(378, 10);
        own.SetInt(94, 5);
        for (int die = 1; die <= 6; ++die) own.SetInt(1090 + die, 50);
        for (int index = 0; index <= 4; ++index) own.SetInt(1097 + index, 100);
        SetAirLosses(own, 0);
    }
    cCity* City(int column, int row, int controller, float productionPoints) {
        cCity* city = AddCity(L"City " + std::to_wstring(column), column, row, controller);
        city->productionPoints = productionPoints;
        return city;
    }
};

}  // namespace

TEST(AiStrategicBombing, TheRichestEnemyCityInReachIsBombedOncePerBomber) {
    sBombingGame g;
    cJednostkaLotnicza* bomber = g.PutAir(1, 8, 2, 1, kStrategicBomber, 10, 2);
    // Below half the strength the damage step asks for: it stays home.
    cJednostkaLotnicza* weak = g.PutAir(1, 8, 4, 2, kStrategicBomber, 2, 2);
    cCity* target = g.City(14, 2, 2, 30.0f);
    cCity* poorer = g.City(13, 0, 2, 10.0f);
    cCity* far = g.City(21, 2, 2, 90.0f);    // 13 hexes away
    cCity* own = g.City(4, 2, 1, 200.0f);    // the country's own
    cCity* empty = g.City(15, 4, 2, 0.0f);   // nothing to destroy
    D draws{D::Die(2), D::Die(4)};
    g.ai.airDraws = &draws;
    g.ai.BuildUnitLists();
    g.ai.StrategicBombing();
    EXPECT_TRUE(draws.queue.empty());
    EXPECT_EQ(g.ai.turnCounts.strategic, 1);
    EXPECT_EQ(g.ai.turnCounts.refused, 0);
    EXPECT_FLOAT_EQ(target->productionPoints, 0.0f);  // 100 PP of damage, as much as the city had
    EXPECT_EQ(target->productionDamage, 30);
    EXPECT_FLOAT_EQ(poorer->productionPoints, 10.0f);
    EXPECT_FLOAT_EQ(far->productionPoints, 90.0f);
    EXPECT_FLOAT_EQ(own->productionPoints, 200.0f);
    EXPECT_FLOAT_EQ(empty->productionPoints, 0.0f);
    EXPECT_EQ(bomber->GetActionPoints(), 1);
    EXPECT_EQ(weak->GetActionPoints(), 2);
    EXPECT_TRUE(CheckAiInvariants(*g, g.ai).empty());
}

TEST(AiStrategicBombing, BombersShotDownOverTheirCitiesLeaveAfterTheWalk) {
    const struct {
        int loss;
        size_t bombersLeft;
    } cases[] = {{0, 2}, {4, 2}, {10, 0}};
    for (const auto& c : cases) {
        sBombingGame g;
        SetAirLosses(g->CountryById(1)->constants, c.loss);
        g.PutAir(1, 8, 1, 1, kStrategicBomber, 10, 1);
        g.PutAir(1, 8, 3, 2, kStrategicBomber, 10, 1);
        cCity* target = g.City(14, 2, 2, 500.0f);
        D draws{D::Die(1), D::Die(1), D::Die(1), D::Die(1)};
        g.ai.airDraws = &draws;
        g.ai.BuildUnitLists();
        g.ai.StrategicBombing();
        EXPECT_TRUE(draws.queue.empty()) << c.loss;
        EXPECT_EQ(g.ai.turnCounts.strategic, 2) << c.loss;
        EXPECT_FLOAT_EQ(target->productionPoints, 300.0f) << c.loss;
        EXPECT_EQ(g->units.airUnits.size(), c.bombersLeft) << c.loss;
        EXPECT_EQ(g.ai.ownAirUnits.size(), c.bombersLeft) << c.loss;
        for (int row : {1, 3}) EXPECT_EQ(g->map->GetHex(8, row).unit != nullptr, c.bombersLeft == 2) << c.loss;
        EXPECT_TRUE(CheckAiInvariants(*g, g.ai).empty());
    }
}

namespace {

// Country 1's coast (columns 0-5) faces three sea zones: 1 (columns 6-8), 2 (9-11, rows 0-2) and 3 (9-11,
// rows 3-4). Its bombers strike at sea 8 hexes out and never find a ship: a bomb costs a draw per ship.
const char kSeaMap[] =
    "size 12 5\n"
    "countries 4\n"
    "terrain\n......~~~~~~\n......~~~~~~\n......~~~~~~\n......~~~~~~\n......~~~~~~\n"
    "controller\n111111......\n111111......\n111111......\n111111......\n111111......\n"
    "seazone\n"
    ". . . . . . 1 1 1 2 2 2\n. . . . . . 1 1 1 2 2 2\n. . . . . . 1 1 1 2 2 2\n"
    ". . . . . . 1 1 1 3 3 3\n. . . . . . 1 1 1 3 3 3\n";

struct sSeaStrikeGame : sFrontGame {
    sSeaStrikeGame() : sFrontGame(kSeaMap) {
        for (const char* key : {"Delay/AICombatResult", "Delay/AICombatBefore", "Delay/AICombatAfter"})
            SetDelayPreference(key, 0.0f);
        for (int id = 1; id <= 3; ++id) {
            sWezelGrafuMorz node;
            node.id = id;
            node.type = SEA_NODE_ZONE;
            node.name = L"Zone " + std::to_wstring(id);
            game->seaGraph.Nodes().push_back(node);
        }
        for (int id : {1, 2, 3, 4}) {
            cScenarioConstants& constants = game->CountryById(id)->constants;
            constants.SetInt(1141, 8);
            for (int slot = 1210; slot <= 1213; ++slot) constants.SetInt(slot, 0);
        }
    }
    ~sSeaStrikeGame() {
        for (float& delay : gDelays) delay = 1000.0f;
    }
    // A fleet of `ships` cruisers in the zone.
    void Fleet(int owner, int node, int ships) {
        auto* fleet = new cFleet;
        fleet->id = static_cast<int>(game->fleets.size()) + 1;
        fleet->owner = owner;
        fleet->node = node;
        fleet->SetName(L"Fleet " + std::to_wstring(fleet->id));
        game->fleets.push_back(fleet);
        for (int i = 0; i < ships; ++i) {
            auto* ship = new cJednostkaMorska;
            ship->SetType(kCruiser);
            ship->id = 100 + static_cast<int>(game->units.navalUnits.size());
            ship->owner = owner;
            ship->hitPoints = ship->maxHitPoints = 10;
            ship->fleet = fleet;
            fleet->ships.push_back(ship);
            game->units.navalUnits.push_back(ship);
        }
    }
    int CombatDialogs() const {
        return static_cast<int>(std::count_if(host->calls.begin(), host->calls.end(),
                                              [](const std::wstring& c) { return c.starts_with(L"combat result"); }));
    }
};

}  // namespace

TEST(AiAirStrikesAtSea, EachFlightStrikesADrawnZoneWithEnemyShipsWhileTheBomberHasPoints) {
    sSeaStrikeGame g;
    cJednostkaLotnicza* bomber = g.PutAir(1, 4, 2, 1, kTacticalBomber, 10, 2);
    g.PutAir(1, 4, 4, 2, kFighter, 10, 3);  // fighters do not strike
    g.Fleet(2, 1, 1);
    g.Fleet(2, 2, 2);
    g.Fleet(4, 3, 3);  // an ally's: no target
    // Zone 2 first (two ships, two draws), then zone 1 (one).
    D draws{D::Coin(2), D::Percent(50), D::Percent(50), D::Coin(1), D::Percent(50)};
    g.ai.airDraws = &draws;
    g.ai.BuildUnitLists();
    g.ai.AirStrikesAtSea();
    EXPECT_TRUE(draws.queue.empty());
    EXPECT_EQ(g.ai.turnCounts.seaStrikes, 2);
    EXPECT_EQ(g.ai.turnCounts.refused, 0);
    EXPECT_EQ(bomber->GetActionPoints(), 0);
    EXPECT_TRUE(CheckAiInvariants(*g, g.ai).empty());
}

TEST(AiAirStrikesAtSea, WhetherTheStrikeIsShownIsSettledBeforeTheBomberFlies) {
    // A fighter of the enemy covers the zone and shoots the bomber down; the strike still shows when the
    // bomber was seen, though it no longer exists once the strike is over.
    const struct {
        bool spotted;
        int dialogs;
    } cases[] = {{true, 1}, {false, 0}};
    for (const auto& c : cases) {
        sSeaStrikeGame g;
        SetDelayPreference("Delay/AICombatResult", -1.0f);
        g->controller.showActions = true;
        for (int slot = 262; slot < 262 + 54; ++slot) {
            g->constants.SetInt(slot, 10);
            for (int id : {1, 2}) g->CountryById(id)->constants.SetInt(slot, 10);
        }
        cJednostkaLotnicza* bomber = g.PutAir(1, 4, 2, 1, kTacticalBomber, 10, 1);
        bomber->spottedLevel = c.spotted ? 6 : 0;
        g.PutAir(1, 4, 4, 2, kTacticalBomber, 10, 0);  // grounded: keeps the list from emptying
        g.PutAir(2, 10, 4, 3, kFighter, 60, 1);
        g.Fleet(2, 1, 1);
        D draws{{1, 1, 1}, D::Die(3)};  // the only zone, then the interception's die
        g.ai.airDraws = &draws;
        g.ai.BuildUnitLists();
        g.host->calls.clear();
        g.ai.AirStrikesAtSea();
        EXPECT_TRUE(draws.queue.empty()) << c.spotted;
        EXPECT_EQ(g.ai.turnCounts.seaStrikes, 1) << c.spotted;
        EXPECT_EQ(g->units.airUnits.size(), 2u) << c.spotted;
        EXPECT_EQ(g.ai.ownAirUnits.size(), 1u) << c.spotted;
        EXPECT_EQ(g.CombatDialogs(), c.dialogs) << c.spotted;
        EXPECT_TRUE(CheckAiInvariants(*g, g.ai).empty());
    }
}

// A strike on a target the player cannot see is shown only when the player's side shot the bomber down: the
// interception's result would otherwise name the fighters of a side the fog hides.
TEST(AiAirStrikes, AnUnseenStrikeShowsOnlyTheInterceptionOfThePlayersSide) {
    const struct {
        int viewer;  // the country whose player looks on
        int dialogs;
    } cases[] = {{2, 1} /* the interceptor's own */, {4, 0} /* a country at peace with both */};
    for (const auto& c : cases) {
        sStrikeGame g;
        SetDelayPreference("Delay/AICombatResult", 500.0f);
        g->controller.showActions = true;
        g->controller.viewingCountry = g->CountryById(c.viewer);
        // The interception's tables: the bomber loses 10 and goes down, the fighter nothing.
        for (int slot = 262; slot < 262 + 54; ++slot) g->constants.SetInt(slot, 10);
        SetAirLosses(g->constants, 0);
        cScenarioConstants& theirs = g->CountryById(2)->constants;
        g->CountryById(2)->techLevel[kTechAircraft] = 1;
        theirs.SetFloat(1151, 1.0f);
        theirs.SetInt(376, 10);
        g.Bomber(8, 2, 1, 3);
        cJednostkaLadowa* target = g.Put(2, 14, 2, 2);
        target->spottedLevel = 0;
        cJednostkaLotnicza* fighter = g.PutAir(2, 15, 2, 3, kFighter, 10, 10);
        fighter->SetSupply(30);
        fighter->spottedLevel = 0;
        D draws{D::Die(1), D::Die(1), D::Die(1), D::Die(1), D::Die(1), D::Die(1)};
        cStrikeDrawsScope scope(draws);
        g.host->calls.clear();
        CapturedLog log;
        g.ai.BuildUnitLists();
        g.ai.AirStrikesOnLand();
        ASSERT_TRUE(log.Contains(L"Przechwycenie udane, nici z ataku!")) << c.viewer;
        EXPECT_EQ(std::count_if(g.host->calls.begin(), g.host->calls.end(),
                                [](const std::wstring& call) { return call.starts_with(L"combat result"); }),
                  c.dialogs)
            << c.viewer;
    }
}
