// Landings from a landing ship: the check's refusals (a friendly unit on the beach among them), an empty
// beach for the player and for the computer, and a defended beach whatever the assault's outcome.
#include <gtest/gtest.h>

#include "../ai/front_fixture.h"
#include "game/invasion_orders.h"
#include "kit/game_lock.h"
#include "map/sea_graph.h"
#include "units/assault_plan.h"
#include "units/combat_result.h"
#include "units/fleet.h"

namespace {

// Columns 0-1 sea (zone 1, "Channel"), 2-4 country 2's coast and hinterland, 5-7 country 1's.
const char kCoastMap[] =
    "size 8 4\n"
    "countries 4\n"
    "terrain\n~~......\n~~......\n~~......\n~~......\n"
    "controller\n00222111\n00222111\n00222111\n00222111\n"
    "seazone\n11......\n11......\n11......\n11......\n";

// Every draw the same: a die of `die`, a real of 0.5.
struct sSameDraws : cCombatDraws {
    explicit sSameDraws(int die) : die(die) {}
    int Range(int a, int b) override { return std::clamp(die, a, b); }
    float Unit() override { return 0.5f; }
    int die;
};

struct sCoastGame : sFrontGame {
    sCoastGame() : sFrontGame(kCoastMap) {
        CreateGameLock();
        sWezelGrafuMorz zone;
        zone.id = 1;
        zone.type = SEA_NODE_ZONE;
        zone.name = L"Channel";
        zone.column = 0;
        zone.row = 1;
        game->seaGraph.Nodes().push_back(zone);
        for (int row = 0; row < 4; ++row) {
            for (int column : {0, 1}) game->map->GetHex(column, row).seaNode = 1;
            game->map->GetHex(2, row).seaNode = 1;
            game->map->GetHex(2, row).beach = 1;
        }
        for (int id : {1, 2}) game->CountryById(id)->constants.SetInt(808 + 3, 12);  // a 3 costs 12 %
        game->CountryById(1)->constants.SetInt(381, 30);
    }
    ~sCoastGame() { DestroyGameLock(); }
    // Country 1's landing ship in the zone with an infantry unit aboard at the strength.
    cJednostkaMorska* LandingShip(int percent = 100) {
        auto* fleet = new cFleet;
        fleet->id = 1;
        fleet->owner = 1;
        fleet->node = 1;
        game->fleets.push_back(fleet);
        auto* ship = new cJednostkaMorska;
        ship->SetType(kAmphibiousShip);
        ship->id = 1;
        ship->owner = 1;
        ship->hitPoints = ship->maxHitPoints = 2;
        ship->fleet = fleet;
        fleet->ships.push_back(ship);
        game->units.navalUnits.push_back(ship);
        auto* unit = new cJednostkaLadowa;
        unit->id = 50;
        unit->owner = 1;
        unit->SetName(L"Marines");
        unit->SetStrengthPercent(percent);
        unit->SetTransporter(ship);
        ship->carriedUnit = unit;
        game->units.landUnitsOnAmphibious.push_back(unit);
        ship->SetName(L"Landing Force");
        return ship;
    }
};

}  // namespace

TEST(Landing, TheCheckRefusesInItsOrder) {
    struct Case {
        const char* what;
        int column, row;
        int holder;  // owner of a unit on the hex, 0 none
        std::wstring expected;
    } cases[] = {
        {"an enemy beach", 2, 1, 0, L""},
        {"an enemy unit on it", 2, 1, 2, L""},
        {"a friendly unit on it", 2, 1, 4, L"Critical Error: Cannot assault with a friendly unit during the amphibious invasion!"},
        {"inland", 3, 1, 0, L"(3,1) is no beach of the sea zone"},
        {"the sea", 1, 1, 0, L"(1,1) is no beach of the sea zone"},
        {"off the map", 9, 1, 0, L"(9,1) lies off the map"},
    };
    for (const Case& c : cases) {
        sCoastGame g;
        cJednostkaMorska* ship = g.LandingShip();
        if (c.holder) g.Put(c.holder, c.column, c.row, 7);
        EXPECT_EQ(LandingRefusal(*g, *ship, c.column, c.row, 1), c.expected) << c.what;
    }
    sCoastGame g;
    cJednostkaMorska* ship = g.LandingShip();
    EXPECT_EQ(LandingRefusal(*g, *ship, 2, 1, 2), L"Landing Force belongs to another country");
    ship->SetType(kCargoShip);
    EXPECT_EQ(LandingRefusal(*g, *ship, 2, 1, 1), L"Landing Force carries no troops to land");
}

TEST(Landing, ARefusalSpendsNothingAndLeavesTheTroopsAboard) {
    sCoastGame g;
    cJednostkaMorska* ship = g.LandingShip();
    g.Put(4, 2, 1, 7);  // an ally's unit on the beach
    sSameDraws draws(3);
    sCombatResult result;
    sLanding landing;
    EXPECT_NE(AmphibiousLanding(*g, *ship, 2, 1, false, draws, result, landing), L"");
    EXPECT_EQ(ship->carriedUnit->GetName(), L"Marines");
    EXPECT_EQ(g->units.landUnitsOnAmphibious.size(), 1u);
    EXPECT_EQ(g->units.navalUnits.size(), 1u);
}

TEST(Landing, AnEmptyBeachForThePlayerAndForTheComputer) {
    struct Case {
        const char* what;
        bool computer;
        int percent;  // aboard
        bool ashore;
        int after;    // per cent once ashore
        int lost;
    } cases[] = {
        {"the player loses the die's 12 %", false, 100, true, 88, 12},
        {"the player's weak troops are lost", false, 10, false, 0, 10},
        {"the computer keeps its strength", true, 100, true, 100, 0},
        {"the computer's weak troops are lost", true, 10, false, 0, 0},
    };
    for (const Case& c : cases) {
        sCoastGame g;
        cJednostkaMorska* ship = g.LandingShip(c.percent);
        cJednostkaLadowa* unit = ship->carriedUnit;
        sSameDraws draws(3);
        sCombatResult result;
        sLanding landing;
        ASSERT_EQ(AmphibiousLanding(*g, *ship, 2, 1, c.computer, draws, result, landing), L"") << c.what;
        EXPECT_EQ(landing.succeeded, c.ashore) << c.what;
        EXPECT_FALSE(landing.fought);
        EXPECT_EQ(landing.seaNode, 1);
        EXPECT_EQ(landing.title, Format(gStringBase.LookupText("invasion_no_enemy_title"), L"Channel"));
        EXPECT_TRUE(g->units.navalUnits.empty()) << c.what;  // the ship is gone either way
        EXPECT_TRUE(g->units.landUnitsOnAmphibious.empty());
        if (!c.computer) {
            EXPECT_EQ(landing.strengthLost, c.lost) << c.what;
        }
        if (c.ashore) {
            EXPECT_EQ(g->map->GetHex(2, 1).unit, unit);
            EXPECT_EQ(unit->GetStrengthPercent(), c.after) << c.what;
            EXPECT_EQ(g->map->GetHex(2, 1).controller, 1);
            EXPECT_EQ(unit->GetSupply(), 30);
            EXPECT_EQ(unit->transporter, nullptr);
            EXPECT_EQ(g->units.landUnits.size(), 1u);
        } else {
            EXPECT_EQ(g->map->GetHex(2, 1).unit, nullptr);
            EXPECT_TRUE(g->units.landUnits.empty()) << c.what;
            EXPECT_EQ(g->map->GetHex(2, 1).controller, 2);
        }
    }
}

// Whatever the assault brings, the beach ends with exactly one side on it: the troops ashore and the defender
// gone from it (killed, surrendered or fallen back), or the troops lost and the defender in place.
TEST(Landing, ADefendedBeachEndsWithOneSideOnIt) {
    for (int die = 1; die <= 6; ++die)
        for (int defenderPercent : {10, 100}) {
            sCoastGame g;
            cJednostkaMorska* ship = g.LandingShip();
            cJednostkaLadowa* unit = ship->carriedUnit;
            cJednostkaLadowa* defender = g.Put(2, 2, 1, 7, defenderPercent);
            const int defenderId = defender->id;
            sSameDraws draws(die);
            sCombatResult result;
            sLanding landing;
            ASSERT_EQ(AmphibiousLanding(*g, *ship, 2, 1, false, draws, result, landing), L"");
            EXPECT_TRUE(landing.fought);
            EXPECT_TRUE(g->units.navalUnits.empty());
            const cUnit* onBeach = g->map->GetHex(2, 1).unit;
            if (landing.succeeded) {
                EXPECT_EQ(onBeach, unit) << die << " " << defenderPercent;
                EXPECT_EQ(unit->column, 2);
                EXPECT_EQ(g->map->GetHex(2, 1).controller, 1);
                EXPECT_FALSE(result.attackerKilled);
            } else {
                EXPECT_TRUE(result.attackerKilled) << die << " " << defenderPercent;
                ASSERT_NE(onBeach, nullptr);
                EXPECT_EQ(onBeach->id, defenderId);
            }
            for (const cJednostkaLadowa* land : g->units.landUnits)
                EXPECT_TRUE(land->column >= 0) << "a land unit off the map in the land units";
        }
}

// The computer's landing: shown with the camera and the delays only when the player would see the troops on
// the beach; a defended beach brings the combat result's dialog, waited for without the lock.
TEST(ComputerLanding, SeenLandingsAreShownUnseenOnesAreNot) {
    struct Case {
        const char* what;
        int fog;
        int defender;  // 0: an empty beach
        bool shown;
    } cases[] = {
        {"no fog: seen", 0, 0, true},
        {"fog and nobody near: unseen", 2, 0, false},
        {"seen, defended", 0, 2, true},
    };
    const int savedFog = gFogOfWar;
    for (const Case& c : cases) {
        sCoastGame g;
        gFogOfWar = c.fog;
        for (const char* key : {"Delay/AIMoveBefore", "Delay/AIMoveAfter", "Delay/AICombatBefore", "Delay/AICombatAfter",
                                "Delay/AICombatResult"})
            SetDelayPreference(key, 100.0f);
        g->controller.viewingCountry = g->CountryById(2);
        g->controller.showActions = true;
        cJednostkaMorska* ship = g.LandingShip();
        if (c.defender) g.Put(c.defender, 2, 3, 7, 10);
        const int row = c.defender ? 3 : 0;
        g.ai.AmphibiousAssault(*ship, 2, row);
        const std::vector<std::wstring>& calls = g.host->calls;
        const bool centred = std::find(calls.begin(), calls.end(), Format(L"centre 2,%i", row)) != calls.end();
        EXPECT_EQ(centred, c.shown) << c.what;
        const bool dialog = std::any_of(calls.begin(), calls.end(),
                                        [](const std::wstring& call) { return call.starts_with(L"combat result"); });
        EXPECT_EQ(dialog, c.defender != 0) << c.what;
        EXPECT_TRUE(g->units.navalUnits.empty()) << c.what;
        EXPECT_EQ(g.ai.turnCounts.refused, 0) << c.what;
        EXPECT_EQ(GameLockHeldByThisThread(), 0);
        for (float& delay : gDelays) delay = 1000.0f;
        gFogOfWar = savedFog;
    }
}
