// How the computer player shows its actions: the host calls, the move hand-off, the waits and their stop.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <thread>

#include "ai/ai_invariants.h"
#include "ai_fixture.h"
#include "framework/preferences.h"
#include "kit/console.h"
#include "kit/game_lock.h"
#include "kit/text_codec.h"
#include "units/combat_result.h"

namespace {

void SetDelay(const char* key, float milliseconds) {
    for (size_t i = 0; i < kDelayCount; ++i)
        if (std::string(DelaySettingsTable[i].iniKey) == key) gDelays[i] = milliseconds;
}

// The program's hand-offs without a main thread to answer them: the move waits for state 9 and the dialog
// stays open, so only a stop ends either wait.
class cStuckHost : public cRecordingHost {
public:
    void PlayComputerMove(sUnitMove&) override {
        waiting = true;
        CurrentGame()->HandComputerMoveToMainThread();
    }
    void ShowCombatResult(const sCombatResult&, int) override {
        static int dialog;
        waiting = true;
        WaitForDialogClosed(&dialog, __FILE__, __LINE__);
    }
    std::atomic<bool> waiting = false;
};

struct sStuckGame : sAiGame {
    cStuckHost* stuck;
    sStuckGame() : sStuckGame(std::make_unique<cStuckHost>()) {}

private:
    explicit sStuckGame(std::unique_ptr<cStuckHost> host) : sAiGame(false, Keep(std::move(host))), stuck(kept_) {}
    static std::unique_ptr<cRecordingHost> Keep(std::unique_ptr<cStuckHost> host) {
        kept_ = host.get();
        return host;
    }
    static inline cStuckHost* kept_ = nullptr;
};

}  // namespace

TEST(AiHost, ARecordedMoveEndsOnItsTarget) {
    const struct {
        int column, row;
        bool moves;
    } cases[] = {{1, 0, true}, {2, 0, true} /* two steps */, {4, 0, false} /* held */, {6, 0, false} /* off the map */,
                 {0, 0, false} /* its own hex */};
    for (const auto& c : cases) {
        sAiGame g;
        cJednostkaLadowa* unit = g.AddLand(1, 0, 0, 7);
        g.AddLand(2, 4, 0, 8);
        g->PlaceLandUnits();
        unit->SetActionPoints(5);
        // The range: (1,0) for 2 points, back south-west to the start; (2,0) for 3, back north-west to (1,0).
        unit->reachableHexes.push_back({unit, 1, 0, HEX_SW, 2});
        unit->reachableHexes.push_back({unit, 2, 0, HEX_NW, 3});
        g.host->calls.clear();
        EXPECT_EQ(g.ai.MoveUnit(*unit, c.column, c.row), c.moves) << c.column << "," << c.row;
        const int column = c.moves ? c.column : 0, row = c.moves ? c.row : 0;
        EXPECT_EQ(unit->column, column);
        EXPECT_EQ(unit->row, row);
        EXPECT_EQ(g->map->GetHex(column, row).unit, unit);
        EXPECT_TRUE(CheckAiInvariants(*g, g.ai).empty());
        if (c.moves) {
            EXPECT_EQ(g.host->calls, std::vector<std::wstring>{Format(L"move 7 0,0 -> %i,%i", c.column, c.row)});
            // The steps' costs come from the unit's move range.
            EXPECT_EQ(unit->GetActionPoints(), c.column == 1 ? 3 : 2);
        } else {
            EXPECT_TRUE(g.host->calls.empty());
        }
    }
}

TEST(AiHost, ShowingGoesThroughTheHostWithItsDelays) {
    sAiGame g;
    SetDelay("Delay/AIMoveBefore", 250.0f);
    SetDelay("Delay/AIMoveAfter", 0.0f);
    SetDelay("Delay/AICombatResult", 0.0f);
    g.host->calls.clear();
    g.ai.CentreOn(3, 2);
    g.ai.Pause("Delay/AIMoveBefore");
    g.ai.Pause("Delay/AIMoveAfter");  // 0: no sleep
    sCombatResult result;
    result.kind = kCombatAirStrikeOnLand;
    result.attackerCountry = 1;
    result.defenderCountry = 2;
    g.ai.ShowCombatResult(result);  // 0: no dialog
    SetDelay("Delay/AICombatResult", -1000.0f);
    g.ai.ShowCombatResult(result);  // below 0: a dialog waiting for a click
    EXPECT_EQ(g.host->calls, (std::vector<std::wstring>{L"centre 3,2", L"sleep Delay/AIMoveBefore 250",
                                                        L"combat result 1 2 -1000"}));
    // The box is the viewing player's: a unit nobody saw is not named in it, his own is.
    result.attackerDetails = L"Dark Bombers bombed Coast Guard.";
    result.Names({L"Dark Bombers", L"Tactical Bomber Wing", L"Nowhere", L"", {}});
    result.Names({L"Coast Guard", L"Infantry Corps", L"Home", L"", {g.game->ViewingCountryId()}});
    g.ai.ShowCombatResult(result);
    ASSERT_FALSE(g.host->combatBoxes.empty());
    EXPECT_EQ(g.host->combatBoxes.back().find(L"Dark Bombers"), std::wstring::npos) << EncodeUtf8(g.host->combatBoxes.back());
    EXPECT_NE(g.host->combatBoxes.back().find(L"Coast Guard"), std::wstring::npos);
    CapturedLog log;
    g.ai.Pause("Delay/Nothing");
    EXPECT_TRUE(log.Contains(L"ERROR: no delay preference is called Delay/Nothing"));
    for (float& delay : gDelays) delay = 1000.0f;
}

TEST(AiHost, AStopDuringAWaitEndsTheTurnWithEveryUnitOnAHex) {
    CreateGameLock();
    SetDelay("Delay/AICombatResult", 1000.0f);
    for (bool dialog : {false, true}) {
        sStuckGame g;
        cJednostkaLadowa* unit = g.AddLand(1, 0, 0, 7);
        unit->spottedLevel = 6;  // seen: its walk goes to the frames
        g->PlaceLandUnits();
        g->SetState(kGameComputerTurn);
        sOpenDialogInfo open{7, "cDialogWynikuWalki"};
        SetDialogStackQuery({[&](const void*) { return open; }, [](uint64_t) { return true; }});
        std::promise<bool> ended;
        std::jthread worker([&](std::stop_token stop) {
            cStopScope scope(stop);
            try {
                if (dialog)
                    g.ai.ShowCombatResult(sCombatResult());
                else
                    g.ai.MoveUnit(*unit, 1, 0);
                ended.set_value(false);
            } catch (const cWorkerStopped&) {
                ReleaseGameLockOfThisThread();
                ended.set_value(true);
            }
        });
        auto result = ended.get_future();
        while (!g.stuck->waiting && result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
            std::this_thread::yield();
        ASSERT_TRUE(g.stuck->waiting) << dialog;
        worker.request_stop();
        ASSERT_EQ(result.wait_for(std::chrono::seconds(1)), std::future_status::ready) << dialog;
        EXPECT_TRUE(result.get()) << dialog;
        worker.join();
        SetDialogStackQuery({});
        EXPECT_TRUE(CheckAiInvariants(*g, g.ai).empty()) << dialog;
        EXPECT_EQ(g->map->GetHex(unit->column, unit->row).unit, unit);
        EXPECT_EQ(g->GetState(), kGameComputerTurn);
    }
    for (float& delay : gDelays) delay = 1000.0f;
    DestroyGameLock();
}

TEST(AiHost, TheMainThreadPlaysAHandedMoveStepByStep) {
    CreateGameLock();
    sStuckGame g;
    cJednostkaLadowa* unit = g.AddLand(1, 0, 0, 7);
    unit->spottedLevel = 6;  // seen: its walk goes to the frames
    g->PlaceLandUnits();
    g->SetState(kGameComputerTurn);
    std::promise<bool> moved;
    std::jthread worker([&](std::stop_token stop) {
        cStopScope scope(stop);
        moved.set_value(g.ai.MoveUnit(*unit, 1, 1));
    });
    // The main thread's frames: nothing happens until the worker has handed the move over.
    while (g->GetState() != kGameComputerUnitMoving) std::this_thread::yield();
    EXPECT_EQ(g->map->GetHex(0, 0).unit, nullptr);  // on the way, on no hex
    for (uint32_t now = 1000000; g->GetState() == kGameComputerUnitMoving; now += 1000000) g->AnimateUnitMove(now);
    EXPECT_TRUE(moved.get_future().get());
    worker.join();
    EXPECT_EQ(g->map->GetHex(1, 1).unit, unit);
    DestroyGameLock();
}

// The assertion's line reaches the log file too, not only the terminal: the log is flushed before the abort.
TEST(AiHostDeathTest, AWaitWithTheLockHeldTripsAnAssertion) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    sAiGame g;
    SetDelay("Delay/AIMoveBefore", 10.0f);
    // The dying process is started anew by this one: it finds the log by its parent's process id.
    auto logOf = [](pid_t process) {
        return (std::filesystem::temp_directory_path() / ("brv-ai-assertion-" + std::to_string(process) + ".txt")).string();
    };
    const std::string log = logOf(::getpid());
    EXPECT_DEATH(
        {
            gConsole.OpenAt(logOf(::getppid()));
            gConsole.Write(L"before the wait");
            CreateGameLock();
            GameLockGuard lock(__FILE__, __LINE__);
            g.ai.Pause("Delay/AIMoveBefore");
        },
        "ASSERTION FAILED: Pause waits with the game lock held");
    const std::wstring text = DecodeUtf16le(ReadBytes(log));
    std::remove(log.c_str());
    EXPECT_TRUE(text.ends_with(L"ASSERTION FAILED: Pause waits with the game lock held\r\n")) << EncodeUtf8(text);
    EXPECT_NE(text.find(L"before the wait\r\n"), std::wstring::npos);
    for (float& delay : gDelays) delay = 1000.0f;
}
