// The computer player's air war: the rebase candidates and the picks, the rebasing step, the scenario air
// rule, the air fights, the shown rebase's sleeps (without the lock) and a stop during one.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "../units/combat_fixture.h"
#include "ai/ai_invariants.h"
#include "front_fixture.h"
#include "kit/game_lock.h"
#include "units/combat_result.h"

namespace {

// 24 columns by 5 rows of plain: columns 0-11 held by country 1, 12-23 by country 2.
const char kAirMap[] =
    "size 24 5\n"
    "countries 4\n"
    "terrain\n........................\n........................\n........................\n"
    "........................\n........................\n"
    "controller\n111111111111222222222222\n111111111111222222222222\n111111111111222222222222\n"
    "111111111111222222222222\n111111111111222222222222\n";

struct sAirGame : sFrontGame {
    explicit sAirGame(std::unique_ptr<cRecordingHost> recorder = std::make_unique<cRecordingHost>())
        : sFrontGame(kAirMap, std::move(recorder)) {
        // No supply modifier in the fights.
        for (int i = 0; i <= 50; ++i) game->constants.SetInt(484 + i, 0);
        for (int id : {1, 2, 3, 4})
            for (int i = 0; i <= 50; ++i) game->CountryById(id)->constants.SetInt(484 + i, 0);
        SetDelayPreference("Delay/AICombatResult", 0.0f);
    }
    ~sAirGame() {
        for (float& delay : gDelays) delay = 1000.0f;
    }
    cJednostkaLotnicza* Plane(int owner, int column, int row, int id, int type, int strength = 10, int points = 10) {
        cJednostkaLotnicza* unit = PutAir(owner, column, row, id, type, strength, points);
        unit->SetSupply(30);
        return unit;
    }
    int Threat() const { return ai.AirThreatDistance(); }
};

}  // namespace

TEST(AirWar, TheSafeBaseIsTheNearestBeyondATruncatedMargin) {
    sAirGame g;
    const struct {
        int threat;
        int picked;  // the candidate's enemy distance; -1 none
    } cases[] = {{8, 10} /* 10.4 -> 10 */, {7, 9} /* 9.1 -> 9 */, {9, 11} /* 11.7 -> 11 */, {10, -1} /* 13 */,
                 {0, 3}};
    for (const auto& c : cases) {
        g->CountryById(1)->constants.SetInt(30, c.threat);
        // Two at 11: the one with more enemies in reach wins; 3 and 9 are nearer.
        const std::vector<sRebaseCandidate> candidates = {
            {1, 1, 9, 5}, {2, 1, 11, 1}, {3, 1, 11, 4}, {4, 1, 12, 9}, {5, 1, 3, 0}, {6, 1, 10, 2}};
        const sRebaseCandidate choice = g.ai.PickSafeBase(candidates);
        if (c.picked == -1) {
            EXPECT_EQ(choice.col, -1) << c.threat;
            EXPECT_EQ(choice.row, -1) << c.threat;
            continue;
        }
        EXPECT_EQ(choice.enemyDistance, c.picked) << c.threat;
        if (c.picked == 11) {
            EXPECT_EQ(choice.col, 3);
        }
    }
    g->CountryById(1)->constants.SetInt(30, 8);
    // The best base: beyond the threat, with enemies in reach; the first of equal counts.
    const std::vector<sRebaseCandidate> candidates = {{1, 1, 8, 9}, {2, 1, 9, 3}, {3, 1, 12, 3}, {4, 1, 20, 0}};
    EXPECT_EQ(g.ai.PickBestBase(candidates).col, 2);
    EXPECT_EQ(g.ai.PickBestBase({{1, 1, 8, 9}, {4, 1, 20, 0}}).col, -1);
}

TEST(AirWar, RebaseCandidatesRingTheFriendlyCitiesInReach) {
    sAirGame g;
    g.AddCity(L"Near", 4, 2, 1);
    g.AddCity(L"Far", 23, 2, 2);  // an enemy city: never
    cJednostkaLotnicza* unit = g.Plane(1, 6, 2, 1, kTacticalBomber);
    g.Put(1, 3, 2, 2);  // a unit on a neighbour: not a candidate
    g.ai.BuildUnitLists();
    std::vector<sRebaseCandidate> candidates;
    g.ai.CollectRebaseHexes(*unit, candidates);
    ASSERT_FALSE(candidates.empty());
    size_t duplicates = 0;
    for (const sRebaseCandidate& c : candidates) {
        EXPECT_FALSE(c.col == 4 && c.row == 2) << "the city hex";
        EXPECT_FALSE(c.col == 3 && c.row == 2) << "a held hex";
        EXPECT_LE(HexDistance(4, 2, c.col, c.row), 2);
        EXPECT_EQ(c.enemyDistance, std::numeric_limits<int>::max());  // no enemy land unit
        duplicates += static_cast<size_t>(std::count_if(candidates.begin(), candidates.end(), [&](const sRebaseCandidate& o) {
                          return o.col == c.col && o.row == c.row;
                      }) > 1);
    }
    EXPECT_GT(duplicates, 0u);  // the second ring meets the first
    // A city at the rebase range - 2 or farther gives nothing (the range is 12 at aircraft level 1).
    unit->column = 4 + 10;
    g->map->GetHex(6, 2).unit = nullptr;
    g->map->GetHex(14, 2).unit = unit;
    g.ai.CollectRebaseHexes(*unit, candidates);
    EXPECT_TRUE(candidates.empty());
}

TEST(AirWar, ThreatenedAircraftFlyToSafetyAndIdleOnesTowardTargets) {
    const struct {
        const char* name;
        int column, row;   // of the bomber
        int points;        // of 10
        bool enemy;        // an enemy land unit at (14, 2)
        bool moves;
    } cases[] = {
        {"threatened: to the nearest safe base", 10, 2, 10, true, true},
        {"threatened but a point spent: stays", 10, 2, 9, true, false},
        {"no enemy at all: the second branch finds nothing to fly to", 10, 2, 10, false, false},
        {"out of the threat, far from targets: toward them", 0, 0, 10, true, true},
    };
    for (const auto& c : cases) {
        sAirGame g;
        g.AddCity(L"West", 2, 2, 1);
        g.AddCity(L"Middle", 7, 2, 1);
        cJednostkaLotnicza* bomber = g.Plane(1, c.column, c.row, 1, kTacticalBomber, 10, 10);
        bomber->SetActionPoints(c.points);
        if (c.enemy) g.Put(2, 14, 2, 50);
        g.ai.BuildUnitLists();
        g.ai.RebaseAirUnits();
        const bool moved = bomber->column != c.column || bomber->row != c.row;
        EXPECT_EQ(moved, c.moves) << c.name;
        EXPECT_EQ(g.ai.turnCounts.rebases, c.moves ? 1 : 0) << c.name;
        EXPECT_EQ(g.ai.turnCounts.refused, 0) << c.name;
        EXPECT_TRUE(CheckAiInvariants(*g, g.ai).empty()) << c.name;
        if (!moved) continue;
        EXPECT_EQ(bomber->GetActionPoints(), 0) << c.name;
        const int distance = HexDistance(bomber->column, bomber->row, 14, 2);
        if (c.column == 10) {
            EXPECT_GE(distance, 10) << c.name;  // 1.3 x 8, truncated
        } else {
            EXPECT_GT(distance, g.Threat()) << c.name;
            EXPECT_LE(distance, bomber->AirRange()) << c.name;
            EXPECT_NE(bomber->column, c.column);
            EXPECT_NE(bomber->row, c.row);
        }
    }
}

TEST(AirWar, TheScenarioAirRuleKeepsToItsScenariosAndCountry) {
    for (const wchar_t* name : {L"Europe 1939", L"EUROPE 1939", L"EUROPE 1942"}) {
        sAirGame g;
        g->info.scenarioName = name;
        cJednostkaLotnicza* plane = g.Plane(1, 3, 2, 1, kFighter);
        g.ai.BuildUnitLists();
        g.ai.ApplyScenarioAirRule();  // country 1, not 53: nothing whatever the name
        EXPECT_EQ(plane->column, 3);
        EXPECT_EQ(g.ai.turnCounts.refused, 0);
    }
}

TEST(AirWar, FightersEngageFightersFirstAndBombersMayBeIntercepted) {
    using D = cScriptedDraws;
    sAirGame g;
    cJednostkaLotnicza* fighter = g.Plane(1, 8, 2, 1, kFighter, 10, 10);
    cJednostkaLotnicza* weak = g.Plane(1, 8, 4, 2, kFighter, 1, 10);  // strength 1: stays out
    cJednostkaLotnicza* enemyFighter = g.Plane(2, 14, 2, 3, kFighter, 8, 10);
    cJednostkaLotnicza* enemyBomber = g.Plane(2, 14, 4, 4, kStrategicBomber, 6, 10);
    // Fighter 1 against the enemy fighter: column (0 + 0 + 10) - (0 + 1 + 8) = 1, die 2: 0 and 2. No
    // interception between fighters. Then against the bomber: the enemy fighter intercepts, (1 + 6) - (1 + 10)
    // -> -4, die 1: fighter 1 loses 0, the interceptor 2; the interception fails, and the fight with the bomber
    // at (0 + 0 + 10) - (0 + 1 + 6) = 3, die 6: 1 and 5.
    D draws{D::Die(2), D::Die(1), D::Die(6)};
    g.ai.airDraws = &draws;
    g.ai.BuildUnitLists();
    g.ai.AirFights();
    EXPECT_TRUE(draws.queue.empty());
    EXPECT_EQ(g.ai.turnCounts.airfights, 2);
    EXPECT_EQ(g.ai.turnCounts.interceptions, 1);
    EXPECT_EQ(enemyFighter->GetStrength(), 8 - 2 - 2);
    EXPECT_EQ(weak->GetActionPoints(), 10);
    EXPECT_EQ(fighter->GetActionPoints(), 8);
    EXPECT_EQ(enemyBomber->GetStrength(), 1);
    EXPECT_EQ(fighter->GetStrength(), 9);
    EXPECT_TRUE(CheckAiInvariants(*g, g.ai).empty());
}

TEST(AirWar, AFighterShotDownIsRemovedAndTheDialogFollowsTheDelay) {
    using D = cScriptedDraws;
    const struct {
        float delay;
        int spotted;  // of the target, as the player sees it
    } cases[] = {{0.0f, 0}, {500.0f, 0}, {0.0f, 6}, {500.0f, 6}};
    for (const auto& c : cases) {
        const float delay = c.delay;
        sAirGame g;
        SetDelayPreference("Delay/AICombatResult", delay);
        g->controller.showActions = true;
        cJednostkaLotnicza* fighter = g.Plane(1, 8, 2, 1, kFighter, 2, 10);
        fighter->spottedLevel = 0;
        cJednostkaLotnicza* target = g.Plane(2, 14, 2, 2, kFighter, 10, 10);
        target->spottedLevel = c.spotted;
        // (0 + 0 + 2) - (0 + 1 + 10) -> -4, die 6: the attacker loses 4 and goes down.
        D draws{D::Die(6)};
        g.ai.airDraws = &draws;
        g.ai.BuildUnitLists();
        g.ai.AirFights();
        EXPECT_EQ(std::count(g->units.airUnits.begin(), g->units.airUnits.end(), fighter), 0) << delay;
        EXPECT_EQ(g->map->GetHex(8, 2).unit, nullptr) << delay;
        EXPECT_TRUE(CheckAiInvariants(*g, g.ai).empty()) << delay;
        const bool dialog = std::any_of(g.host->calls.begin(), g.host->calls.end(),
                                        [](const std::wstring& call) { return call.starts_with(L"combat result"); });
        // Shown when the delay asks for it and the player sees the fight: an unseen one would name hidden units.
        EXPECT_EQ(dialog, delay != 0.0f && c.spotted != 0) << delay << " " << c.spotted;
    }
}

namespace {

// Records, at every sleep, whether the lock is held and who stands on the two hexes; throws the stop at
// the sleep numbered `stopAt` (1-based; 0 never).
class cWatchingHost : public cRecordingHost {
public:
    void SleepDelay(const char* key, int milliseconds) override {
        cRecordingHost::SleepDelay(key, milliseconds);
        ++sleeps;
        heldDuringSleep = heldDuringSleep || GameLockHeldByThisThread() != 0;
        cMap& map = *CurrentGame()->map;
        states.push_back(std::wstring(map.GetHex(fromColumn, fromRow).unit ? L"from" : L"-") + L"/" +
                         (map.GetHex(toColumn, toRow).unit ? L"to" : L"-"));
        if (sleeps == stopAt) throw cWorkerStopped();
    }
    int sleeps = 0;
    int stopAt = 0;
    bool heldDuringSleep = false;
    int fromColumn = 0, fromRow = 0, toColumn = 0, toRow = 0;
    std::vector<std::wstring> states;
};

}  // namespace

TEST(AirWar, AShownRebaseSleepsWithoutTheLockAndLandsWhenStopped) {
    CreateGameLock();
    for (int stopAt : {0, 2}) {
        auto recorder = std::make_unique<cWatchingHost>();
        cWatchingHost* host = recorder.get();
        sAirGame g(std::move(recorder));
        for (const char* key : {"Delay/AIMoveBefore", "Delay/AIMoveBetween", "Delay/AIMoveAfter"})
            SetDelayPreference(key, 100.0f);
        cJednostkaLotnicza* plane = g.Plane(1, 5, 2, 1, kFighter);
        plane->spottedLevel = 6;
        g->controller.showActions = true;
        host->fromColumn = 5;
        host->fromRow = 2;
        host->toColumn = 2;
        host->toRow = 3;
        host->stopAt = stopAt;
        bool stopped = false;
        try {
            g.ai.MoveWithAnimation(*plane, 2, 3);
        } catch (const cWorkerStopped&) {
            stopped = true;
        }
        EXPECT_EQ(stopped, stopAt != 0);
        EXPECT_FALSE(host->heldDuringSleep);
        EXPECT_EQ(GameLockHeldByThisThread(), 0);
        // The start hex empties first; the unit shows on its base after the next sleep.
        if (stopAt == 0) {
            EXPECT_EQ(host->states, (std::vector<std::wstring>{L"from/-", L"-/-", L"-/-", L"-/to"}));
        }
        EXPECT_EQ(g->map->GetHex(2, 3).unit, plane);
        EXPECT_EQ(g->map->GetHex(5, 2).unit, nullptr);
        EXPECT_EQ(plane->column, 2);
        EXPECT_EQ(plane->GetActionPoints(), 0);
        EXPECT_TRUE(CheckAiInvariants(*g, g.ai).empty());
    }
    for (float& delay : gDelays) delay = 1000.0f;
    DestroyGameLock();
}
