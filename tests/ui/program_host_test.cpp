// The program's host between the two threads: the worker opens a combat result, a message box and the
// sea-battle screen and waits; the main thread closes them; the waits end when the game stops.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stop_token>
#include <thread>

#include "dialog_fixture.h"
#include "kit/game_lock.h"
#include "platform/app.h"
#include "ui/combat_result_dialog.h"
#include "ui/message_box.h"
#include "ui/new_turn_notice.h"
#include "ui/program_host.h"
#include "ui/sea_battle_menu.h"
#include "sea_battle_fixture.h"

namespace {

class ProgramHost : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        InstallDialogStack();
        CreateGameLock();
        SetSleepFunction([](std::chrono::milliseconds) { std::this_thread::yield(); });
    }
    void TearDown() override {
        SetSleepFunction(nullptr);
        DestroyGameLock();
        DialogFixture::TearDown();
    }
    // The layout id of the top dialog once the worker has opened one (the main thread's view).
    static int AwaitTopDialog() {
        for (;;) {
            {
                GameLockGuard lock(nullptr, 0);
                if (gTopDialog) return gTopDialog->GetLayoutId();
            }
            // What the next frame does first: the worker's dialog is built and opened.
            RunQueuedMainThreadJobs();
            std::this_thread::yield();
        }
    }
    // The sea-battle screen once the worker has asked for it.
    static cSeaBattleMenu* AwaitSeaBattleScreen() {
        for (;;) {
            {
                GameLockGuard lock(nullptr, 0);
                if (auto* screen = dynamic_cast<cSeaBattleMenu*>(gCurrentMenu)) return screen;
            }
            RunQueuedMainThreadJobs();
            std::this_thread::yield();
        }
    }
};

}  // namespace

TEST_F(ProgramHost, TheWorkerWaitsForEachDialogTheMainThreadCloses) {
    CapturedLog log;
    cProgramHost host;
    std::atomic<int> step = 0;
    std::jthread worker([&](std::stop_token stop) {
        cStopScope scope(stop);
        sCombatResult record;
        host.ShowCombatResult(record, 1500);
        step = 1;
        host.ShowMessageBox(L"Caption", L"Text", cGameHost::eMessageIcon::kInformation);
        step = 2;
        host.ShowCombatResult(record, 0);  // a delay of 0 shows nothing and waits for nothing
        {
            // The hand-over asks for the notice under the lock and goes on at once.
            GameLockGuard lock("worker", 1);
            host.OpenNewTurnNotice(1);
        }
        step = 3;
    });
    EXPECT_EQ(AwaitTopDialog(), cDialogWynikuWalki::kLayoutId);
    EXPECT_EQ(step, 0) << "the worker waits while the dialog is open";
    // The countdown closes it on the main thread, as the frames would.
    for (int frame = 0; frame < 20 && step == 0; ++frame) host.AdvanceTopDialogCountdown(0.1f);
    EXPECT_EQ(AwaitTopDialog(), cDialogTekstowy::kFrameId);
    EXPECT_EQ(step, 1);
    gTopDialog->OnKeyboard(13, true, false);
    EXPECT_EQ(AwaitTopDialog(), 730);
    worker.join();
    EXPECT_EQ(step, 3);
    EXPECT_FALSE(log.Contains(L"ERROR")) << "nothing of the interface touched off the main thread";
}

TEST_F(ProgramHost, TheWaitEndsWhenTheGameStops) {
    cProgramHost host;
    std::atomic<bool> unwound = false;
    std::jthread worker([&](std::stop_token stop) {
        cStopScope scope(stop);
        try {
            host.ShowCombatResult(sCombatResult(), -1);  // waits for a click that never comes
        } catch (const cWorkerStopped&) {
            ReleaseGameLockOfThisThread();
            unwound = true;
        }
    });
    AwaitTopDialog();
    worker.request_stop();
    worker.join();
    EXPECT_TRUE(unwound);
    EXPECT_EQ(gOpenDialogs.size(), 1u) << "left to the main thread, which closes it with the game";
    RunQueuedMainThreadJobs();
}

TEST_F(ProgramHost, AGameStartedBeforeAnyPointerEventDoesNotScrollToACorner) {
    const struct {
        int x, y;
        int afterX, afterY;
    } cases[] = {{0, 0, -1, -1}, {640, 400, 640, 400}, {0, 300, 0, 300}};
    for (const auto& c : cases) {
        gHint.mouseX = c.x;
        gHint.mouseY = c.y;
        cProgramHost host;
        host.EnterGameScreen();
        EXPECT_EQ(gHint.mouseX, c.afterX);
        EXPECT_EQ(gHint.mouseY, c.afterY);
    }
    ClearAppCallbacks();
}

// The event dialog for the worker: the option pressed on the main thread is the worker's answer; a stop
// during the wait unwinds; a wait asked for under the lock is refused with the computer's choice.
TEST_F(ProgramHost, TheWorkerGetsTheEventOptionPressedOrUnwinds) {
    sEventChoiceRequest request;
    request.eventId = 1002;
    request.countryId = 1;
    request.title = L"The Phoney War";
    request.options = {{L"War footing", L""}, {L"As usual", L""}};
    request.computerChoice = 1;
    cProgramHost host;
    {
        std::atomic<int> answer = 0;
        std::jthread worker([&](std::stop_token stop) {
            cStopScope scope(stop);
            answer = host.ChooseEventOption(request);
        });
        EXPECT_EQ(AwaitTopDialog(), 780);
        CDXUTControl* second = gTopDialog->FindControlById(4002);
        ASSERT_NE(second, nullptr);
        gTopDialog->SendControlEvent(0x101, true, second);
        worker.join();
        EXPECT_EQ(answer, 2);
        DestroyRetiredDialogs();
    }
    {
        std::atomic<bool> unwound = false;
        std::jthread worker([&](std::stop_token stop) {
            cStopScope scope(stop);
            try {
                host.ChooseEventOption(request);
            } catch (const cWorkerStopped&) {
                ReleaseGameLockOfThisThread();
                unwound = true;
            }
        });
        AwaitTopDialog();
        worker.request_stop();
        worker.join();
        EXPECT_TRUE(unwound);
        CloseTopDialogs(-1);
        DestroyRetiredDialogs();
    }
    {
        CapturedLog log;
        int answer = 0;
        std::jthread worker([&] {
            GameLockGuard lock("worker", 2);
            answer = host.ChooseEventOption(request);
        });
        worker.join();
        EXPECT_EQ(answer, 1);
        EXPECT_TRUE(log.Contains(L"ERROR: a wait for the event dialog with the game lock held"));
        EXPECT_TRUE(gOpenDialogs.empty());
    }
}

// The worker's sea battle on the screen: it waits until the player closes the screen after the end, and the
// ships leave the grid.
TEST_F(ProgramHost, TheWorkerWaitsUntilTheSeaBattleScreenCloses) {
    sBattleOnScreen fight({kBattleship, kCruiser}, {kCruiser});
    cProgramHost host;
    std::atomic<bool> returned = false;
    std::jthread worker([&](std::stop_token stop) {
        cStopScope scope(stop);
        host.FightSeaBattle(*fight.battle);
        returned = true;
    });
    cSeaBattleMenu* screen = AwaitSeaBattleScreen();
    EXPECT_EQ(fight.battle->view, screen);
    EXPECT_EQ(fight.game->GetState(), kGameSeaBattleScreen);
    EXPECT_NE(fight.battle->sideA.front()->column, -1) << "on the grid";
    screen->OnKeyboard('E', true, false);
    for (int frame = 0; frame < 100 && !fight.battle->over; ++frame) screen->OnFrameMove(0.0, 5.0f);
    ASSERT_TRUE(fight.battle->over);
    EXPECT_FALSE(returned) << "the screen stays until it is closed";
    screen->OnKeyboard('C', true, false);
    worker.join();
    EXPECT_TRUE(returned);
    EXPECT_EQ(fight.game->GetState(), kGameSeaBattles);
    for (const cJednostkaMorska* ship : fight.battle->sideA) EXPECT_EQ(ship->column, -1);
    DestroyRetiredMenus();
}

// A stop while the screen is up unwinds the worker at its next poll; the screen lets go of the battle that
// dies with the worker and can still be closed.
TEST_F(ProgramHost, StoppingTheWorkerUnderTheSeaBattleScreenJoinsWithinASecond) {
    SetSleepFunction(nullptr);  // the real polls of 200 ms
    auto fight = std::make_unique<sBattleOnScreen>(std::vector<int>{kBattleship}, std::vector<int>{kCruiser});
    cProgramHost host;
    std::atomic<bool> unwound = false;
    std::jthread worker([&](std::stop_token stop) {
        cStopScope scope(stop);
        try {
            host.FightSeaBattle(*fight->battle);
        } catch (const cWorkerStopped&) {
            ReleaseGameLockOfThisThread();
            unwound = true;
        }
    });
    cSeaBattleMenu* screen = AwaitSeaBattleScreen();
    const auto start = std::chrono::steady_clock::now();
    worker.request_stop();
    worker.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_TRUE(unwound);
    EXPECT_EQ(fight->battle->view, nullptr);
    fight.reset();
    screen->OnFrameMove(0.0, 0.1f);
    screen->OnRender(0.1f);
    EXPECT_TRUE(screen->FindControlById(cSeaBattleMenu::kClose)->IsEnabled());
    screen->OnKeyboard('C', true, false);
    EXPECT_EQ(gCurrentMenu, nullptr);
    DestroyRetiredMenus();
}
