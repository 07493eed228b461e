// The computer's level-up of a land unit: through the hint, paid, shown and waited on only when seen, sleeping
// without the lock, and a refusal counted.
#include <gtest/gtest.h>

#include <algorithm>

#include "front_fixture.h"
#include "kit/game_lock.h"
#include "map/city_graph.h"

namespace {

// Runs the computer's level-up and paratroop orders on small games and checks the unit, the
// country's points, the turn counters and the calls recorded by the host. This fixture gives
// country 1 the means for a level-up; sParaGame below lays out a divided map for the drops. The
// tests create the game lock before their first game and destroy it at the end. Table cases build
// a new game each time, so no counter or recorded call passes from one case to the next.
struct sLevelUpGame : sFrontGame {
    sLevelUpGame() {
        cCountry* country = game->CountryById(1);
        country->productionPoints = 10.0;
        country->techLevel[kTechArtillery] = 3;
        // Known delays make the recorded sleep calls exact, as in "sleep Delay/AIReplacementBefore
        // 100".
        for (const char* key : {"Delay/AIReplacementBefore", "Delay/AIReplacementAfter"}) SetDelayPreference(key, 100.0f);
    }
    // gDelays is global and outlives the game, so every entry is set to 1000; otherwise the 100s
    // would carry over into later tests.
    ~sLevelUpGame() {
        for (float& delay : gDelays) delay = 1000.0f;
    }
    std::vector<std::wstring> Calls() const { return host->calls; }
};

}  // namespace

TEST(AiLevelUpLand, ASeenUnitIsShownAndRaisedBetweenTheSleeps) {
    CreateGameLock();
    struct Case {
        int spotted;
        bool showActions;
        bool centred;
    } cases[] = {{6, true, true}, {3, true, true}, {0, true, false}, {6, false, false}};
    // The pauses need both conditions: a spotted level above 0 and showActions. The last two cases
    // each fail one of them, yet the unit is still raised and paid for.
    for (const Case& c : cases) {
        sLevelUpGame g;
        // Level 1 factor 10, level 2 the demo's 11: 3.20 PP, 90 % becomes 91 %.
        cJednostkaLadowa* unit = g.Put(1, 4, 2, 1, 90, 4);
        unit->spottedLevel = c.spotted;
        // One entry is planted so that the size check below can tell a kept range from a cleared
        // one.
        unit->reachableHexes.push_back({unit, 5, 2, 0, 1});
        g->controller.showActions = c.showActions;
        ASSERT_TRUE(g.ai.AiLevelUpLand(*unit));
        EXPECT_EQ(unit->level, 2);
        EXPECT_EQ(unit->GetStrengthPercent(), 91);
        EXPECT_EQ(unit->GetActionPoints(), 0);
        // 10.0 less the price of 3.20.
        EXPECT_NEAR(g->CountryById(1)->productionPoints, 6.8, 1e-4);
        EXPECT_EQ(unit->reachableHexes.size(), 1u);  // the computer's order keeps the range
        // What the player does not see does not keep the player waiting.
        std::vector<std::wstring> expected;
        if (c.centred)
            expected = {L"centre 4,2", L"sleep Delay/AIReplacementBefore 100", L"sleep Delay/AIReplacementAfter 100"};
        std::vector<std::wstring> calls = g.Calls();
        // Drops the other recorded calls but keeps the order, so the comparison also proves that
        // centring comes before the first sleep. Calls returns a copy, so the host's own list
        // stays whole.
        std::erase_if(calls, [](const std::wstring& call) { return !call.starts_with(L"centre") && !call.starts_with(L"sleep"); });
        EXPECT_EQ(calls, expected) << c.spotted << " " << c.showActions;
        EXPECT_EQ(g.ai.turnCounts.refused, 0);
        // The order has to give back every hold on the lock that it takes, on the silent path as
        // well as the shown one.
        EXPECT_EQ(GameLockHeldByThisThread(), 0);
    }
    DestroyGameLock();
}

// Each case breaks a single condition and leaves the others met: the owner, the artillery level (1
// instead of 3), or the money (3.0 against a price of 3.20).
TEST(AiLevelUpLand, ARefusalChangesNothingAndIsCounted) {
    CreateGameLock();
    struct Case {
        const char* what;
        int owner;
        int artillery;
        double pp;
    } cases[] = {{"another country's unit", 2, 3, 10.0}, {"no research", 1, 1, 10.0}, {"too poor", 1, 3, 3.0}};
    for (const Case& c : cases) {
        sLevelUpGame g;
        g->CountryById(1)->techLevel[kTechArtillery] = c.artillery;
        g->CountryById(1)->productionPoints = c.pp;
        cJednostkaLadowa* unit = g.Put(c.owner, 4, 2, 1, 90, 4);
        CapturedLog log;
        EXPECT_FALSE(g.ai.AiLevelUpLand(*unit)) << c.what;
        EXPECT_EQ(unit->level, 1);
        EXPECT_EQ(unit->GetStrengthPercent(), 90);
        EXPECT_EQ(unit->GetActionPoints(), 4);
        EXPECT_EQ(g->CountryById(1)->productionPoints, c.pp);
        EXPECT_EQ(g.ai.turnCounts.refused, 1) << c.what;
        const auto lines = log.Lines();
        // Only the fixed beginning of the line is compared, since the text after it depends on the
        // unit.
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::wstring& line) {
            return line.starts_with(L"ERROR: the computer's order was refused: level-up of");
        })) << c.what;
    }
    DestroyGameLock();
}

// --- The paratroops' phase ---

namespace {

// 14 columns by 5 rows of plain: columns 0-6 held by country 1, 7-13 by country 2.
const char kParaMap[] =
    "size 14 5\n"
    "countries 4\n"
    "terrain\n..............\n..............\n..............\n..............\n..............\n"
    "controller\n11111112222222\n11111112222222\n11111112222222\n11111112222222\n11111112222222\n";

struct sParaGame : sFrontGame {
    sParaGame() : sFrontGame(kParaMap) {
        for (int id : {1, 2, 3, 4}) {
            game->CountryById(id)->techLevel[kTechAircraft] = 1;  // drop range 6
            // The same slot formula as in sFrontGame, 57 + type, so airborne troops get the factor
            // 8 at level 1 instead of 10.
            game->CountryById(id)->constants.SetFloat(57 + kAirborne, 8.0f);
        }
        game->CountryById(1)->humanControlled = false;
        // With both sides run by the computer, a test that expects a message box has to make
        // country 2 human itself.
        game->CountryById(2)->humanControlled = false;
        Play(1);
    }
    // Ready to jump as returned: all 4 action points left and 4 turns since the last drop. Tests
    // lower one of these to keep the unit on the ground. The row is fixed at 2.
    cJednostkaLadowa* Paratroops(int owner, int column, int id) {
        cJednostkaLadowa* unit = Put(owner, column, 2, id, 100, 4, kAirborne);
        unit->SetSupply(30);
        unit->turnsSinceParadrop = 4;
        return unit;
    }
    // AddCity hands the hex to country 2, so a target may also lie in columns that the map gives
    // to country 1.
    cCity* Target(const wchar_t* name, int column, int row, int victoryPoints) {
        cCity* city = AddCity(name, column, row, 2);
        city->victoryPoints = victoryPoints;
        city->mayBeAttacked = 1;
        return city;
    }
    int MessageBoxes() const {
        return static_cast<int>(std::count_if(host->calls.begin(), host->calls.end(),
                                              [](const std::wstring& call) { return call.starts_with(L"message box"); }));
    }
};

}  // namespace

// From (3, 2) the range is 6. Capital is worth most but lies 9 away, and Held is occupied; of the
// two left, Edge with 5 victory points beats the nearer Small with 1.
TEST(ParatroopActions, TheMostValuableFreeCityInReachFirst) {
    CreateGameLock();
    sParaGame g;
    cJednostkaLadowa* unit = g.Paratroops(1, 3, 1);
    g.Target(L"Capital", 12, 2, 9);  // 9 hexes away: beyond the range
    g.Target(L"Held", 8, 2, 7);      // a unit stands there
    // The defender is unseen, and its city is passed over all the same.
    g.Put(2, 8, 2, 2)->spottedLevel = 0;
    g.Target(L"Edge", 9, 2, 5);      // exactly 6 hexes away
    g.Target(L"Small", 7, 1, 1);
    g.ai.ParatroopActions();
    EXPECT_EQ(unit->column, 9);
    EXPECT_EQ(unit->row, 2);
    EXPECT_EQ(g->map->GetHex(9, 2).controller, 1);
    // The drop restarts the wait, so the unit cannot jump again at once.
    EXPECT_EQ(unit->turnsSinceParadrop, 0);
    EXPECT_EQ(g.ai.turnCounts.paradrops, 1);
    EXPECT_EQ(g.ai.turnCounts.refused, 0);
    EXPECT_EQ(g.MessageBoxes(), 0);  // a computer country holds the city
    DestroyGameLock();
}

// One target is in reach in every case, so the outcome depends only on the unit's owner and
// readiness and on who is told. A lost city is reported in a box at once on a shared screen or
// when the holder's player sits here; otherwise the message is kept for that player.
TEST(ParatroopActions, AHumanHolderIsToldAndOnlyOwnReadyTroopsJump) {
    CreateGameLock();
    struct Case {
        const char* what;
        int owner;         // of the airborne unit
        int points;        // left of its 4
        int sinceDrop;
        bool human;        // the city's holder
        int paradrops;
        int boxes;
        int here = 0;      // by e-mail: this machine's player (the holder's is 2); 0: one screen
        size_t kept = 0;   // boxes kept for the holder's player's next load
    } cases[] = {
        {"ready, a human holder", 1, 4, 4, true, 1, 1},
        {"an ally's troops stay", 4, 4, 4, true, 0, 0},
        {"moved earlier", 1, 3, 4, true, 0, 0},
        {"not ready again", 1, 4, 3, true, 0, 0},
        {"by e-mail, the holder's player here", 1, 4, 4, true, 1, 1, 2, 0},
        {"by e-mail, another player here", 1, 4, 4, true, 1, 0, 3, 1},
    };
    for (const Case& c : cases) {
        sParaGame g;
        g->CountryById(2)->humanControlled = c.human;
        if (c.here > 0) {
            g->info.pbem = true;
            g->CountryById(2)->pbemPlayer = 2;
            // With here = 2 the holder's own country answers for this machine; with here = 3
            // country 3 does, which makes the holder's player absent.
            cCountry& hers = *g->CountryById(c.here == 2 ? 2 : 3);
            hers.humanControlled = true;
            hers.pbemPlayer = c.here;
            // The first answer given here names this machine's player.
            ASSERT_FALSE(g->HandEventToItsPlayer(hers));
            ASSERT_EQ(g->PbemPlayerHere(), c.here);
        }
        cJednostkaLadowa* unit = g.Paratroops(c.owner, 3, 1);
        // Has to follow Paratroops, which gives the unit all 4 points.
        unit->SetActionPoints(c.points);
        unit->turnsSinceParadrop = c.sinceDrop;
        g.Target(L"Edge", 9, 2, 5);
        g.ai.ParatroopActions();
        EXPECT_EQ(g.ai.turnCounts.paradrops, c.paradrops) << c.what;
        EXPECT_EQ(g.MessageBoxes(), c.boxes) << c.what;
        // Troops that are not ready are skipped before an order is given, so they do not count as
        // refused.
        EXPECT_EQ(g.ai.turnCounts.refused, 0) << c.what;
        // Stops the test on a wrong size, because the next line reads the first element.
        ASSERT_EQ(g->pbemHandOver.kept.size(), c.kept) << c.what;
        if (c.kept > 0) EXPECT_EQ(g->pbemHandOver.kept[0].countryId, 2) << c.what;
    }
    DestroyGameLock();
}

TEST(ParatroopActions, TroopsThatCannotJumpWalkTowardTheNearestFrontCity) {
    CreateGameLock();
    sParaGame g;
    cJednostkaLadowa* unit = g.Paratroops(1, 3, 1);
    // A drop this turn rules out another jump, which leaves walking.
    unit->turnsSinceParadrop = 0;
    cCity* far = g.AddCity(L"Far", 0, 0, 1);
    cCity* near = g.AddCity(L"Near", 5, 2, 1);
    // The front stores only pointers to these nodes, so they have to live until ParatroopActions
    // has returned.
    sCityNode farNode, nearNode;
    farNode.city = far;
    nearNode.city = near;
    sFront front;
    // Far is listed first, so simply taking the first node would send the unit the wrong way.
    front.nodes = {&farNode, &nearNode};
    g.ai.fronts.push_back(front);
    g.ai.ParatroopActions();
    // Near lies east of column 3 and Far west of it, so a larger column proves the choice without
    // fixing how many hexes the unit walks.
    EXPECT_GT(unit->column, 3);
    EXPECT_EQ(g.ai.turnCounts.paradrops, 0);
    EXPECT_EQ(g.ai.turnCounts.walks, 1);
    DestroyGameLock();
}
