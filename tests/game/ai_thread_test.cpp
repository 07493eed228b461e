// The worker thread: computer turns with fake turns, the stop in every kind of wait, the hand-over, the
// event-check request, and the harness over a game built in code.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "ai/country_ai.h"
#include "game/ai_thread.h"
#include "game/sim_harness.h"
#include "game_fixture.h"
#include "kit/game_lock.h"
#include "units/fleet.h"

namespace {

using namespace std::chrono_literals;

// The worker's tests run with the lock in force, as the game does; a stop must end within a second.
class AiThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        CreateGameLock();
        for (int i = 0; i < 3; ++i) game->computerPlayers.push_back(std::make_unique<cCountryAI>());
        game->info.impulsesLeft = 1000;
        worker().stopGrace = 1000ms;
    }
    void TearDown() override {
        game->StopAiThread();
        game.game.reset();
        SetSleepFunction(nullptr);
        DestroyGameLock();
    }
    cAiThread& worker() { return game->AiThread(); }
    // With no active human the rules end the game at the first impulse's end; a run of several impulses
    // without a human turn has the country count as human while each impulse ends.
    void HumanDuringImpulseEnds(int id) {
        worker().beforeImpulseEnd = [this, id] { country(id).humanControlled = true; };
        worker().afterImpulseEnd = [this, id] { country(id).humanControlled = false; };
    }
    cCountry& country(int id) { return *game->CountryById(id); }
    // The worker takes over with the first country of the impulse current.
    void BeginComputerTurn() {
        game->SetCurrentCountry(game->FindNextCountryToMove());
        game->SetState(kGameComputerTurn);
    }
    // Yields until the condition holds; the worker's own progress bounds it, never the clock.
    template <class Condition>
    void WaitUntil(Condition condition) {
        while (!condition()) std::this_thread::yield();
    }

    sCodeGame game;
};

TEST_F(AiThreadTest, StopsAnEndlessAllComputerRunBetweenCountries) {
    country(1).humanControlled = false;
    HumanDuringImpulseEnds(1);
    std::atomic<int> turns = 0;
    worker().runTurn = [&](cCountry&) {
        // The worker never waits, nor plays, with the lock held.
        EXPECT_EQ(GameLockHeldByThisThread(), 0);
        ++turns;
    };
    game->StartAiThread();
    BeginComputerTurn();
    WaitUntil([&] { return worker().ImpulsesEnded() >= 3; });
    EXPECT_EQ(game->StopAiThread(), 0);
    EXPECT_FALSE(worker().IsRunning());
    EXPECT_GE(turns.load(), 6);  // two playing countries an impulse; the placeholder plays nothing
    EXPECT_EQ(GameLockHeldByThisThread(), 0);
}

// A stop reaches the worker in each of its waits for the main thread, which never answers here.
TEST_F(AiThreadTest, StopsInEveryWaitForTheMainThread) {
    const struct {
        const char* name;
        void (*wait)(cGame&);
    } cases[] = {
        {"unit animation", [](cGame& g) {
             g.SetState(kGameComputerUnitMoving);
         }},
        {"dialog", [](cGame&) {
             static int dialog;
             NoteDialogOpened(&dialog, 7, "cDialogTest");
             WaitForDialogClosed(&dialog, __FILE__, __LINE__);
         }},
        {"sleep", [](cGame&) { SleepLogged(60000, __FILE__, __LINE__); }},
    };
    SetDialogStackQuery({[](const void*) { return sOpenDialogInfo{7, "cDialogTest"}; },
                         [](uint64_t) { return true; }});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<bool> waiting = false;
        worker().runTurn = [&](cCountry&) {
            waiting = true;
            c.wait(*game);
        };
        game->SetState(kGameLoaded);
        game->StartAiThread();
        BeginComputerTurn();
        WaitUntil([&] { return waiting.load(); });
        EXPECT_EQ(game->StopAiThread(), 0);
        EXPECT_FALSE(worker().IsRunning());
        EXPECT_EQ(gLockDepth.load(), 0);
    }
    SetDialogStackQuery({});
}

TEST_F(AiThreadTest, WorkerPastTheGracePeriodIsStillJoinedAndReported) {
    std::atomic<bool> release = false;
    std::atomic<bool> playing = false;
    worker().stopGrace = 1ms;
    worker().runTurn = [&](cCountry&) {
        playing = true;
        // Not a cancellation point: the stop cannot reach the worker until this returns.
        while (!release.load()) std::this_thread::yield();
    };
    game->StartAiThread();
    BeginComputerTurn();
    WaitUntil([&] { return playing.load(); });
    std::thread releaser([&] {
        std::this_thread::sleep_for(100ms);
        release = true;
    });
    EXPECT_EQ(game->StopAiThread(), 1);
    EXPECT_FALSE(worker().IsRunning());
    releaser.join();
}

TEST_F(AiThreadTest, HandsOverToTheHumanWithStateSevenLast) {
    std::vector<int> played;
    worker().runTurn = [&](cCountry& c) { played.push_back(c.id); };
    game->StartAiThread();
    BeginComputerTurn();  // the Axis moves before the Allies
    WaitUntil([&] { return game->GetState() == kGamePlayerTurn; });
    EXPECT_EQ(game->StopAiThread(), 0);
    EXPECT_EQ(played, std::vector<int>{2});
    EXPECT_EQ(game->controller.GetCurrentCountry(), &country(1));
    EXPECT_EQ(game->controller.viewingCountry, &country(1));
    EXPECT_TRUE(country(2).finishedTurn);
    const auto& calls = game.host->calls;
    EXPECT_NE(std::find(calls.begin(), calls.end(), L"new turn notice 1"), calls.end());
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), L"restore panels");
}

TEST_F(AiThreadTest, EndsTheImpulseWhenTheLastCountryHasMoved) {
    country(1).humanControlled = false;
    country(2).humanControlled = true;  // the hand-over stops at the Axis of the next impulse
    game->info.turn = 4;
    std::vector<int> played;
    worker().runTurn = [&](cCountry& c) { played.push_back(c.id); };
    country(2).finishedTurn = true;  // the Axis has moved: the Allies play, then the impulse ends
    game->SetCurrentCountry(&country(1));
    game->StartAiThread();
    game->SetState(kGameComputerTurn);
    WaitUntil([&] { return game->GetState() == kGamePlayerTurn; });
    EXPECT_EQ(game->StopAiThread(), 0);
    EXPECT_EQ(played, std::vector<int>{1});
    EXPECT_EQ(worker().ImpulsesEnded(), 1);
    EXPECT_EQ(game->info.turn, 5);
    EXPECT_EQ(game->controller.GetCurrentCountry(), &country(2));
    EXPECT_FALSE(country(3).finishedTurn);
    const auto& calls = game.host->calls;
    EXPECT_NE(std::find(calls.begin(), calls.end(), L"minimap date"), calls.end());
}

TEST_F(AiThreadTest, FirstCountryDeactivatedAtTheEndOfTheImpulseIsPassedOver) {
    country(1).humanControlled = false;
    country(2).humanControlled = true;
    std::vector<int> played;
    worker().runTurn = [&](cCountry& c) { played.push_back(c.id); };
    // The end of the impulse deactivates the Axis, which would have moved first in the new impulse.
    worker().beforeImpulseEnd = [&] {
        country(2).isActive = false;
        country(1).humanControlled = true;
    };
    worker().afterImpulseEnd = [&] { country(1).humanControlled = false; };
    country(2).finishedTurn = true;
    game->SetCurrentCountry(&country(1));
    game->StartAiThread();
    game->SetState(kGameComputerTurn);
    WaitUntil([&] { return worker().ImpulsesEnded() >= 2; });
    EXPECT_EQ(game->StopAiThread(), 0);
    ASSERT_GE(played.size(), 2u);
    EXPECT_EQ(played[0], 1);
    EXPECT_EQ(played[1], 1);  // the Allies open the new impulse; the inactive Axis never plays
    EXPECT_EQ(std::count(played.begin(), played.end(), 2), 0);
}

TEST_F(AiThreadTest, EventCheckRequestMadeDuringTheCheckIsKept) {
    std::atomic<int> checks = 0;
    worker().checkEvents = [&] {
        // The first pass asks again, as a turn beginning during it would.
        if (++checks == 1) game->RequestEventCheck();
    };
    game->SetState(kGamePlayerTurn);
    game->StartAiThread();
    game->RequestEventCheck();
    WaitUntil([&] { return checks.load() >= 2; });
    EXPECT_EQ(game->StopAiThread(), 0);
    EXPECT_EQ(checks.load(), 2);
    EXPECT_FALSE(game->EventCheckRequested());
}

TEST_F(AiThreadTest, HandOverToASpecialCountryRunsTheEventsOnceAndConsumesTheRequest) {
    country(1).specialFlags = 1;
    std::atomic<int> checks = 0;
    worker().runTurn = [&](cCountry&) { game->RequestEventCheck(); };
    worker().checkEvents = [&] { ++checks; };
    game->StartAiThread();
    BeginComputerTurn();
    WaitUntil([&] { return game->GetState() == kGamePlayerTurn; });
    EXPECT_EQ(game->StopAiThread(), 0);
    // The hand-over's own pass consumed the request: the idle worker does not check a second time.
    EXPECT_EQ(checks.load(), 0);
    EXPECT_FALSE(game->EventCheckRequested());
    const auto& calls = game.host->calls;
    EXPECT_EQ(std::find(calls.begin(), calls.end(), L"new turn notice 1"), calls.end());
}

// The hand-over clears the selection and its marks on the worker while the main thread draws them: it waits
// for the lock the frame holds.
TEST_F(AiThreadTest, TheSelectionIsClearedOnlyUnderTheGameLock) {
    sHex& hex = game->map->GetHex(1, 1);
    game->controller.selectedHex = &hex;
    hex.SetHighlight(*game->map, 1, -1);
    std::thread handOver;
    {
        GameLockGuard frame(__FILE__, __LINE__);
        handOver = std::thread([&] { game->ClearSelection(); });
        std::this_thread::sleep_for(200ms);
        EXPECT_EQ(game->controller.selectedHex, &hex);
        EXPECT_EQ(game->map->HighlightedHexes().size(), 1u);
    }
    handOver.join();
    EXPECT_EQ(game->controller.selectedHex, nullptr);
    EXPECT_TRUE(game->map->HighlightedHexes().empty());
}

// The harness over the game built in code: the idle human ends each turn, the worker plays the rest.
TEST_F(AiThreadTest, HarnessRunsImpulsesWithAnIdleHuman) {
    std::vector<std::vector<int>> orders[2];
    for (auto& run : orders) {
        game->SetState(kGameLoaded);
        game->info.turn = 0;
        game->info.date = sGameDate();
        for (int id = 1; id <= 3; ++id) country(id).finishedTurn = false;
        // As the load leaves it: the turn order's first country is current.
        game->SetCurrentCountry(game->FindNextCountryToMove());
        cSimHarness harness(*game, 1234, {1});
        harness.AssignPlayers();
        harness.Start();
        EXPECT_GE(harness.RunImpulses(5), 5);
        EXPECT_EQ(harness.Stop(), 0);
        const auto records = harness.Records();
        ASSERT_GE(records.size(), 5u);
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(records[i].impulse, static_cast<int>(i) + 1);
            EXPECT_EQ(records[i].turn, static_cast<int>(i));
            EXPECT_TRUE(records[i].violations.empty()) << records[i].violations.front();
            run.push_back(records[i].order);
        }
        EXPECT_EQ(records[0].order, (std::vector<int>{2, 1}));
    }
    EXPECT_EQ(orders[0], orders[1]);
}

TEST_F(AiThreadTest, InvariantCheckNamesEachBrokenRule) {
    const struct {
        const char* name;
        void (*breakIt)(sCodeGame&);
        const wchar_t* expected;
    } cases[] = {
        {"hex does not point back", [](sCodeGame& g) { g.AddLand(1, 0, 0, 1); }, L"which does not hold it"},
        {"unit in two lists",
         [](sCodeGame& g) {
             cJednostkaLadowa* unit = g.AddLand(1, 0, 0, 1);
             g->map->GetHex(0, 0).unit = unit;
             g->units.landUnitsOnTransports.push_back(unit);
         },
         L"more than one list"},
        {"same ID twice",
         [](sCodeGame& g) {
             g->map->GetHex(0, 0).unit = g.AddLand(1, 0, 0, 4);
             g->map->GetHex(1, 0).unit = g.AddLand(1, 1, 0, 4);
         },
         L"land unit ID 4 is given twice"},
        {"land hex without controller", [](sCodeGame& g) { g->map->GetHex(2, 1).controller = 0; },
         L"the controller of hex (2, 1) is 0"},
        {"land hex with a bad owner", [](sCodeGame& g) { g->map->GetHex(2, 1).owner = 9; }, L"the owner of hex (2, 1) is 9"},
        {"fleet without ships",
         [](sCodeGame& g) {
             auto* fleet = new cFleet;
             fleet->id = 7;
             g->fleets.push_back(fleet);
         },
         L"(ID=7) has no ship"},
        {"ship in no fleet",
         [](sCodeGame& g) {
             auto* ship = new cJednostkaMorska;
             ship->SetType(kCruiser);
             ship->id = 5;
             g->units.navalUnits.push_back(ship);
         },
         L"(ID=5) is in no fleet of the game"},
        {"a node shows a ship that is gone",
         [](sCodeGame& g) {
             static cJednostkaMorska gone;
             sWezelGrafuMorz node;
             node.id = 1;
             node.shownEnemyUnit = &gone;
             g->seaGraph.Nodes().push_back(node);
         },
         L"sea node 1 shows a ship that is not on the map"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sCodeGame broken;
        {
            cSimHarness harness(*broken, 1, {});
            EXPECT_TRUE(harness.CheckInvariants().empty());
            c.breakIt(broken);
            const auto lines = harness.CheckInvariants();
            ASSERT_FALSE(lines.empty());
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                    [&](const std::wstring& line) { return line.find(c.expected) != std::wstring::npos; }))
                << lines.front();
        }
        // The transported copy is the same object: one delete.
        broken->units.landUnitsOnTransports.clear();
    }
    // Installing the harness moved the current game; the fixture's own game is the current one again.
}

TEST_F(AiThreadTest, ImpulseStepCheckCatchesAMissedOrDoubledStep) {
    cSimHarness harness(*game, 1, {});
    game->info.turn = 3;
    game->info.impulsesLeft = 7;
    game->info.date = sGameDate{2, 9, 1939};
    sGameDate before = game->info.date;
    game->info.date.Advance(game->constants);
    EXPECT_TRUE(harness.CheckImpulseStep(before, 2, 8).empty());
    EXPECT_EQ(harness.CheckImpulseStep(before, 3, 8).size(), 1u);       // the turn did not move
    EXPECT_EQ(harness.CheckImpulseStep(game->info.date, 2, 9).size(), 2u);  // two steps short
}

}  // namespace
