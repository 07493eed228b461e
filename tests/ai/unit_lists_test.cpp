// The computer player's unit lists and the invariants checked between its steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/ai_invariants.h"
#include "ai/turn_stats.h"
#include "ai_fixture.h"
#include "game/naval_kill.h"
#include "kit/game_lock.h"
#include "map/cities.h"

namespace {

// Keeps the order of the list, so comparing the result checks the sorting as well as the members.
template <class List>
std::vector<int> Ids(const List& list) {
    std::vector<int> ids;
    for (const auto* unit : list) ids.push_back(unit->id);
    return ids;
}

// Keeps only the rule names, in the order the checker reports them, so the expected tables do not
// depend on the details of each break.
std::vector<std::string> Rules(const std::vector<sInvariantBreak>& broken) {
    std::vector<std::string> rules;
    for (const auto& b : broken) rules.emplace_back(b.rule);
    return rules;
}

}  // namespace

TEST(UnitLists, EveryUnitInTheListOfItsOwnerInGameOrder) {
    sAiGame g(true);  // 1 plays; 4 is its ally, 2 its enemy, 3 neither
    // Strength factor of level-1 infantry for the playing country, so that strengths differ.
    g->CountryById(1)->constants.SetFloat(57, 10.0f);
    // The owners are interleaved so that each list has to pick its units from all over the game's
    // list. Only the own units differ in strength or effectiveness, as the sorting is tested on
    // them.
    const struct {
        int owner;
        int id;
        int strength;
        int effectiveness;
        bool aboard;
    } land[] = {{2, 1, 100, 100, false}, {1, 2, 50, 100, false}, {4, 3, 100, 100, false}, {1, 4, 100, 100, false},
                {3, 5, 100, 100, false}, {1, 6, 100, 50, false},  {1, 7, 100, 100, true},   {2, 8, 100, 100, false},
                {1, 9, 100, 100, false}};
    for (const auto& u : land) {
        // The units stand off the map: the lists are built from the game's units and do not need
        // them placed on a hex.
        cJednostkaLadowa* unit = g.AddLand(u.owner, -1, -1, u.id);
        unit->SetStrengthPercent(u.strength);
        unit->effectiveness = u.effectiveness;
        // One static ship serves as the carrier, because a unit counts as aboard as soon as its
        // transporter is set. Being static, it outlives the loop body, which the stored pointer
        // needs.
        static cJednostkaMorska ship;
        if (u.aboard) unit->transporter = &ship;
    }
    for (const auto& [owner, id] : std::vector<std::pair<int, int>>{{3, 11}, {1, 12}, {2, 13}, {4, 14}, {1, 15}})
        g.AddAir(owner, -1, -1, id);
    g.AddShip(2, kCruiser, 21, 1);
    // The enemy cruiser added first must stay out of ownNavalUnits, which keeps these two in game
    // order.
    g.AddShip(1, kCruiser, 22, 1);
    g.AddShip(1, kSubmarine, 23, 1);

    CapturedLog log;
    // A whole turn is not run here, so the playing country has to be set by hand before the lists
    // are built: every unit is sorted by its relation to it.
    g.ai.country = g->CountryById(1);
    g.ai.BuildUnitLists();
    EXPECT_TRUE(log.Contains(L"[AI Arland] Wyznaczam listy jednostek"));
    // Own land units strongest first (4 and 9 are equal and keep their order; 2 and 6 are at half), the
    // unit aboard a ship in no list.
    EXPECT_EQ(Ids(g.ai.ownLandUnits), (std::vector<int>{4, 9, 2, 6}));
    EXPECT_EQ(Ids(g.ai.alliedLandUnits), (std::vector<int>{3}));
    EXPECT_EQ(Ids(g.ai.enemyLandUnits), (std::vector<int>{1, 8}));
    EXPECT_EQ(Ids(g.ai.otherLandUnits), (std::vector<int>{5}));
    EXPECT_EQ(Ids(g.ai.ownAirUnits), (std::vector<int>{12, 15}));
    EXPECT_EQ(Ids(g.ai.alliedAirUnits), (std::vector<int>{14}));
    EXPECT_EQ(Ids(g.ai.enemyAirUnits), (std::vector<int>{13}));
    EXPECT_EQ(Ids(g.ai.otherAirUnits), (std::vector<int>{11}));
    EXPECT_EQ(Ids(g.ai.ownNavalUnits), (std::vector<int>{22, 23}));

    // At peace the enemy is "other"; a rebuild starts from empty lists.
    g->relations.SetWar(1, 2, false);
    // War is held for each direction separately, so peace takes both calls.
    g->relations.SetWar(2, 1, false);
    g.ai.BuildUnitLists();
    EXPECT_TRUE(g.ai.enemyLandUnits.empty());
    // The former enemies 1 and 8 stand on either side of the neutral 5, in game order, and are not
    // appended after it.
    EXPECT_EQ(Ids(g.ai.otherLandUnits), (std::vector<int>{1, 5, 8}));
    // Still four own units; a rebuild that added to the old lists would give eight.
    EXPECT_EQ(Ids(g.ai.ownLandUnits).size(), 4u);
    for (auto& unit : g->units.landUnits) unit->transporter = nullptr;  // the static ship is no game's
}

TEST(UnitLists, QueriesOverTheEnemyLandUnits) {
    sAiGame g(true);
    g.AddLand(2, 4, 1, 1);
    g.AddLand(2, 5, 3, 2);
    g.AddLand(1, 0, 0, 3);
    // Both enemy units lie within two hexes of 4,2, so without the fort the count below would be 2
    // and not 1.
    g->map->GetHex(5, 3).fortLevel = 5;
    g.ai.country = g->CountryById(1);
    // With an empty list the distance is the largest int, so a caller that looks for the smallest
    // distance needs no special case, but one that adds to it would overflow.
    EXPECT_EQ(g.ai.NearestOwnUnitDistance(0, 0), std::numeric_limits<int>::max());  // lists not built yet
    g.ai.BuildUnitLists();
    EXPECT_EQ(g.ai.NearestOwnUnitDistance(4, 1), 0);
    // The playing country's own unit at 0,0 is nearer to 1,1 than the enemy at 4,1, yet the
    // distance to the enemy is expected: the query reads enemyLandUnits.
    EXPECT_EQ(g.ai.NearestOwnUnitDistance(1, 1), HexDistance(1, 1, 4, 1));
    EXPECT_EQ(g.ai.CountOwnUnitsNear(4, 2, 2), 1);  // the unit in the fort does not count
    // The unit standing on 0,0 belongs to the playing country and is not counted.
    EXPECT_EQ(g.ai.CountOwnUnitsNear(0, 0, 1), 0);
    g.ai.Clear();
    EXPECT_TRUE(g.ai.enemyLandUnits.empty());
}

TEST(UnitLists, InvariantsBetweenSteps) {
    enum eBreak { kNone, kTwoOnAHex, kOffItsHex, kStrangerOnAHex, kDeadInAList, kShotDownLeft };
    const struct {
        eBreak what;
        std::vector<std::string> rules;
    } cases[] = {
        {kNone, {}},
        {kTwoOnAHex, {"one unit per hex", "unit on its hex"}},
        {kOffItsHex, {"unit on its hex"}},
        {kStrangerOnAHex, {"unit on its hex"}},
        {kDeadInAList, {"listed unit in the game"}},
        {kShotDownLeft, {"air unit alive"}},
    };
    for (const auto& c : cases) {
        sAiGame g(true);
        cJednostkaLadowa* a = g.AddLand(1, 0, 0, 1);
        cJednostkaLadowa* b = g.AddLand(2, 3, 0, 2);
        cJednostkaLotnicza* air = g.AddAir(1, 1, 1, 3);
        // An air unit needs strength above zero to pass the "air unit alive" rule; the last case
        // takes it back to 0.
        air->SetStrength(1);
        g->PlaceLandUnits();
        g->PlaceAirUnits();
        g.ai.country = g->CountryById(1);
        g.ai.BuildUnitLists();
        // Checked before the break too, as after every step: the check after it still finds it.
        ASSERT_TRUE(CheckAiInvariants(*g, g.ai).empty());
        // The stranger is put on the map only and never joins the game's units, which is what the
        // rule has to notice.
        cJednostkaLadowa stranger;
        switch (c.what) {
            case kNone: break;
            // Only the unit's own coordinates change. The map still shows it on 3,0 while it
            // claims 0,0, where the other unit stands, so two rules break at once.
            case kTwoOnAHex: b->column = 0; b->row = 0; break;
            case kOffItsHex: a->column = 2; break;
            case kStrangerOnAHex: g->map->GetHex(5, 3).unit = &stranger; break;
            case kDeadInAList:
                // Index 1 is b, the second land unit added. Its hex is cleared as well, so that
                // only the list rule breaks; enemyLandUnits still holds its address after the
                // delete.
                g->units.landUnits.erase(g->units.landUnits.begin() + 1);
                g->map->GetHex(3, 0).unit = nullptr;
                delete b;
                break;
            case kShotDownLeft: air->SetStrength(0); break;
        }
        EXPECT_EQ(Rules(CheckAiInvariants(*g, g.ai)), c.rules) << c.what;
        // The stranger is declared after the game and so destroyed before it; the hex must let go
        // of it first, or the map would keep a dangling pointer.
        g->map->GetHex(5, 3).unit = nullptr;
    }
}

// However a unit leaves the map or the game during a turn, every list built before forgets it at once: the
// next reader of a list never meets a freed unit, whichever step, order or event removed it.
TEST(UnitLists, AUnitLeavingTheMapOrTheGameLeavesTheLists) {
    enum eLeave { kLandKilled, kAirKilled, kShipSunk, kShipEmptied, kLandToPool, kAirToPool, kSurrender };
    const struct {
        eLeave how;
        const char* what;
    } cases[] = {
        {kLandKilled, "a land unit killed"},       {kAirKilled, "an air unit shot down"},
        {kShipSunk, "a ship sunk with its cargo"}, {kShipEmptied, "a cargo ship gone after unloading"},
        {kLandToPool, "a land unit sent to its pool"}, {kAirToPool, "an air unit sent to its pool"},
        {kSurrender, "every unit of a country that surrenders"},
    };
    // The lock must exist before any guard is made and is destroyed only after the loop, when
    // every guard has been released.
    CreateGameLock();
    for (const auto& c : cases) {
        sAiGame g(true);
        cJednostkaLadowa* own = g.AddLand(1, 0, 0, 1);
        cJednostkaLadowa* enemy = g.AddLand(2, 3, 0, 2);
        cJednostkaLotnicza* air = g.AddAir(1, 1, 1, 3);
        cJednostkaLotnicza* enemyAir = g.AddAir(2, 4, 1, 4);
        air->SetStrength(1);
        enemyAir->SetStrength(1);
        cJednostkaMorska* ship = g.AddShip(1, kCargoShip, 5, -1);
        g.AddShip(1, kCruiser, 6, -1);
        g->PlaceLandUnits();
        g->PlaceAirUnits();
        g.ai.country = g->CountryById(1);
        g.ai.BuildUnitLists();
        // Both ships are listed before anything leaves, so the two ship cases really start from a
        // list with something to forget.
        ASSERT_EQ(g.ai.ownNavalUnits.size(), 2u);
        GameLockGuard lock(__FILE__, __LINE__);
        switch (c.how) {
            case kLandKilled: enemy->Kill(); break;
            case kAirKilled: air->Kill(); break;
            // The flag tells the two ways of losing a cargo ship apart: true sinks it with its
            // cargo, false removes it after unloading.
            case kShipSunk: KillNavalUnit(*ship, true); break;
            case kShipEmptied: KillNavalUnit(*ship, false); break;
            case kLandToPool: own->MoveToReservePool(); break;
            case kAirToPool: enemyAir->MoveToReservePool(); break;
            case kSurrender:
                // Each call kills one unit and returns false once the country has none left, so
                // the loops need no body.
                while (g->KillFirstLandUnitOfCountry(2)) {
                }
                while (g->KillFirstAirUnitOfCountry(2)) {
                }
                break;
        }
        // The lists are not rebuilt after the removal. A unit still listed would break "listed
        // unit in the game", so no broken rule means that the removal itself updated the lists.
        EXPECT_EQ(Rules(CheckAiInvariants(*g, g.ai)), std::vector<std::string>{}) << c.what;
    }
    DestroyGameLock();
}

TEST(UnitLists, TurnStatsCountWhatTheCountryHas) {
    sAiGame g(true);
    g.AddLand(1, 0, 0, 1);
    g.AddLand(4, 1, 0, 2);
    g.AddLand(2, 4, 0, 3);
    g.AddLand(2, 4, 1, 4);
    g.AddAir(1, 0, 1, 5);
    g.AddShip(1, kCruiser, 6, 1);
    // The city gets only a position; 1,1 lies in the columns that country 1 holds.
    auto* city = new cCity;
    city->column = 1;
    city->row = 1;
    g->cities.push_back(city);
    const sAiTurnStats stats = CountAiTurnStats(*g, 1);
    EXPECT_TRUE(stats.war);
    EXPECT_EQ(stats.ownLand, 1);
    EXPECT_EQ(stats.alliedLand, 1);
    EXPECT_EQ(stats.enemyLand, 2);
    EXPECT_EQ(stats.ownAir, 1);
    EXPECT_EQ(stats.ownNaval, 1);
    EXPECT_EQ(stats.cities, 1);
    // Three columns by four rows make 12.
    EXPECT_EQ(stats.hexes, 12);  // columns 0-2 of the four rows
    // Country 3 is neither ally nor enemy, so the war flag follows the country asked about and not
    // the game as a whole.
    EXPECT_FALSE(CountAiTurnStats(*g, 3).war);
}
