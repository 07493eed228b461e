// The dialog stack: order of opening, closing down to an id, the placeholder over negative-id dialogs,
// ownership (nothing leaks), the mouse reset and the wait for a dialog.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ui/dialog_stack.h"
#include "kit/game_lock.h"
#include "framework/hint.h"
#include "platform/render_backend.h"
#include "platform/thread_check.h"
#include "test_support.h"
#include "ui/dialog.h"
#include "ui/main_thread_jobs.h"
#include "ui/panel.h"

namespace {

// Shared log of the destroy and resume calls, in the order they happen. Tests compare the whole
// vector, so an extra, missing or swapped call fails them. SetUp empties it, and some tests clear
// it midway so that the next comparison covers just the later steps.
std::vector<std::string> gEvents;

class cTestDialog : public cDialog {
public:
    cTestDialog(int id, std::string name) : cDialog(id), name_(std::move(name)) {}
    void Destroy() override {
        // Logged before the base call, so whatever the base's Destroy sets off would come after
        // this entry.
        gEvents.push_back("destroy " + name_);
        cDialog::Destroy();
    }
    void OnResume() override { gEvents.push_back("resume " + name_); }
    const std::string& Name() const { return name_; }

private:
    std::string name_;
};

// Accepts null so that gTopDialog can be passed with nothing open. A dialog that is not a
// cTestDialog is told apart by the cast and shown by its layout id.
std::string NameOf(const cDialog* dialog) {
    if (!dialog) return "null";
    if (auto* test = dynamic_cast<const cTestDialog*>(dialog)) return test->Name();
    return "placeholder " + std::to_string(dialog->GetLayoutId());
}

// Lists the stack from bottom to top: "A,C,B" means B is uppermost. An empty stack gives "". A
// placeholder never appears here, because it is held in gTopDialog and not in gOpenDialogs.
std::string Stack() {
    std::string text;
    for (cDialog* dialog : gOpenDialogs) text += (text.empty() ? "" : ",") + NameOf(dialog);
    return text;
}

class DialogStack : public ::testing::Test {
protected:
    void SetUp() override {
        // Closing is refused off the main thread, so the test's thread must be registered before
        // any dialog is closed.
        SetMainThread();
        UseRecordingBackend();
        gEvents.clear();
        baseline_ = cDialog::LiveCount();
    }
    void TearDown() override {
        // The order matters: closing merely retires the dialogs, and destroying the retired ones
        // frees them, so the live count can match the baseline only after both. Jobs queued by a
        // worker's open are run here so that none is left for the next test.
        CloseTopDialogs(-1);
        DestroyRetiredDialogs();
        RunQueuedMainThreadJobs();
        EXPECT_TRUE(gOpenDialogs.empty());
        EXPECT_EQ(gTopDialog, nullptr);
        EXPECT_EQ(cDialog::LiveCount(), baseline_) << "a dialog leaked";
        // A test's sleep function may hold its locals by reference, so it must not outlast the
        // test.
        SetSleepFunction(nullptr);
    }
    // Position 0 puts the dialog on top and -n puts it n places beneath the top. The stack owns
    // the dialog; the returned pointer stays usable after a close, until the retired dialogs are
    // destroyed.
    cTestDialog* Open(int id, const std::string& name, int position = 0) {
        auto* dialog = new cTestDialog(id, name);
        OpenDialog(dialog, position);
        return dialog;
    }
    int baseline_ = 0;
};

}  // namespace

TEST_F(DialogStack, OpeningBeneathTheTopKeepsTheTopAndClosingResumesTheNext) {
    Open(10, "A");
    cTestDialog* b = Open(11, "B");
    Open(12, "C", -1);
    EXPECT_EQ(Stack(), "A,C,B");
    EXPECT_EQ(gTopDialog, b);
    CloseTopDialogs(1);
    EXPECT_EQ(Stack(), "A,C");
    EXPECT_EQ(NameOf(gTopDialog), "C");
    EXPECT_EQ(gEvents, (std::vector<std::string>{"destroy B", "resume C"}));
}

TEST_F(DialogStack, PositionsBelowTheBottomGoToTheBottom) {
    Open(10, "A");
    Open(11, "B");
    // Over A,B the position -10 reaches past the bottom and gives C,A,B. Then -2 counts two down
    // from the top, B, and lands between C and A.
    Open(12, "C", -10);
    Open(13, "D", -2);
    EXPECT_EQ(Stack(), "C,D,A,B");
    EXPECT_EQ(NameOf(gTopDialog), "B");
}

TEST_F(DialogStack, APlaceholderTakesInputOverANegativeIdDialogAndClosesWithIt) {
    Open(10, "A");
    Open(-1, "N");
    Open(11, "B");
    CloseTopDialogs(1);
    ASSERT_NE(gTopDialog, nullptr);
    EXPECT_EQ(gTopDialog->GetLayoutId(), kPlaceholderDialogId);
    EXPECT_EQ(Stack(), "A,N") << "the negative-id dialog stays on the stack";
    EXPECT_FALSE(IsDialogOpen(gTopDialog)) << "the placeholder is not on the stack";
    EXPECT_EQ(gEvents, (std::vector<std::string>{"destroy B"})) << "the placeholder, not N, is resumed";
    gEvents.clear();
    // Closing the placeholder closes the dialog it stands for: the stack owned both.
    CloseTopDialogs(1);
    EXPECT_EQ(Stack(), "A");
    EXPECT_EQ(NameOf(gTopDialog), "A");
    EXPECT_EQ(gEvents, (std::vector<std::string>{"destroy N", "resume A"}));
}

TEST_F(DialogStack, OpeningOverThePlaceholderFreesIt) {
    Open(10, "A");
    Open(-1, "N");
    Open(11, "B");
    CloseTopDialogs(1);
    // B must be freed before counting, or its later release would hide whether the placeholder was
    // freed. The count then takes in A, N and the placeholder; C and D add two and the
    // placeholder's going takes one away, hence +1 below.
    DestroyRetiredDialogs();
    int withPlaceholder = cDialog::LiveCount();
    Open(12, "C", -1);
    EXPECT_EQ(gTopDialog->GetLayoutId(), kPlaceholderDialogId) << "beneath the top: the placeholder stays";
    EXPECT_EQ(Stack(), "A,C,N");
    Open(13, "D");
    EXPECT_EQ(NameOf(gTopDialog), "D");
    DestroyRetiredDialogs();
    EXPECT_EQ(cDialog::LiveCount(), withPlaceholder + 1) << "D came, the placeholder went";
    // With D gone N is uppermost again, so a placeholder has to stand over it once more.
    CloseTopDialogs(1);
    EXPECT_EQ(gTopDialog->GetLayoutId(), kPlaceholderDialogId);
}

TEST_F(DialogStack, CloseDownToAnIdAndFindAnId) {
    Open(10, "A");
    Open(20, "B");
    Open(10, "C");
    Open(30, "D");
    EXPECT_EQ(NameOf(FindOpenDialog(10)), "A") << "found from the bottom";
    EXPECT_EQ(FindOpenDialog(99), nullptr);
    CloseDialogsDownTo(99);
    EXPECT_EQ(Stack(), "A,B,C,D") << "an id not open closes nothing";
    CloseDialogsDownTo(10);
    EXPECT_EQ(Stack(), "A,B") << "searched from the top: stops at the upper of two";
    // The matching dialog is closed too. C is resumed although it is the next to go, since the
    // dialogs are closed one at a time.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"destroy D", "resume C", "destroy C", "resume B"}));
    gEvents.clear();
    Open(40, "E");
    CloseDialogsDownTo(10);
    EXPECT_EQ(Stack(), "") << "the bottom's id closes all three";
    EXPECT_EQ(gEvents, (std::vector<std::string>{"destroy E", "resume B", "destroy B", "resume A", "destroy A"}));
}

TEST_F(DialogStack, CountsOfNoneSomeAndAll) {
    CloseTopDialogs(1);
    CloseTopDialogs(-1);
    EXPECT_TRUE(gEvents.empty()) << "closing an empty stack does nothing";
    Open(10, "A");
    Open(11, "B");
    Open(12, "C");
    CloseTopDialogs(0);
    EXPECT_EQ(Stack(), "A,B,C");
    CloseTopDialogs(-1);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"destroy C", "resume B", "destroy B", "resume A", "destroy A"}));
    EXPECT_EQ(gTopDialog, nullptr);
}

TEST_F(DialogStack, OpeningAndClosingForgetTheClickAndTheHover) {
    for (int round = 0; round < 2; ++round) {
        gHint.leftHeld = gHint.leftReleased = gHint.leftReleasedNow = true;
        gHint.rightHeld = true;
        // Round 0 opens a null dialog and round 1 closes on an empty stack: neither changes the
        // stack, yet both must reset the left button.
        if (round == 0) OpenDialog(nullptr, 0);  // a null dialog still resets
        else CloseTopDialogs(1);
        EXPECT_FALSE(gHint.leftHeld);
        EXPECT_FALSE(gHint.leftReleased);
        EXPECT_FALSE(gHint.leftReleasedNow);
        EXPECT_TRUE(gHint.rightHeld) << "only the left button's state";
        EXPECT_EQ(gHint.HoveredControl(), nullptr);
    }
    EXPECT_TRUE(gOpenDialogs.empty());
}

TEST_F(DialogStack, TheWaitForADialogEndsWhenItIsClosed) {
    InstallDialogStack();
    cTestDialog* dialog = Open(10, "A");
    int sleeps = 0;
    SetSleepFunction([&](std::chrono::milliseconds) {
        // The wait calls this in place of a real sleep, on the same main thread, so closing from
        // here is allowed. The third call closes the dialog; the next pass sleeps once more before
        // it ends the wait, which makes four.
        if (++sleeps == 3) CloseTopDialogs(1);
    });
    CapturedLog log;
    EXPECT_EQ(WaitForDialogClosed(dialog, "test", 7), 0);
    EXPECT_EQ(sleeps, 4) << "every pass sleeps, the one that finds it gone too";
    EXPECT_TRUE(log.Contains(L"WBC:"));
}

TEST_F(DialogStack, TheWorkerOpensUnderTheLockWhileTheMainThreadCloses) {
    InstallDialogStack();
    SetSleepFunction([](std::chrono::milliseconds) { std::this_thread::yield(); });
    std::thread worker([] {
        cDialog* dialog = nullptr;
        {
            // The lock covers both building and opening the dialog, and is released before the
            // wait, so the worker does not hold it while it depends on the main thread to close.
            GameLockGuard lock("worker", 1);
            dialog = new cTestDialog(10, "W");
            OpenDialog(dialog, 0);
        }
        WaitForDialogClosed(dialog, "worker", 2);
    });
    while (!FindOpenDialog(10)) std::this_thread::yield();
    CloseTopDialogs(1);
    // The worker still holds the dialog's pointer while it waits, so it must finish before
    // TearDown frees the retired dialog.
    worker.join();
    EXPECT_TRUE(gOpenDialogs.empty());
}

TEST_F(DialogStack, ClosedDialogsLiveOnUntilTheRetiredOnesAreDestroyed) {
    Open(10, "A");
    Open(11, "B");
    // Taken with both dialogs open. Closing moves them to the retired list and leaves this number
    // unchanged; destroying that list lowers it by two.
    int open = cDialog::LiveCount();
    CloseTopDialogs(-1);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"destroy B", "resume A", "destroy A"}));
    EXPECT_EQ(cDialog::LiveCount(), open) << "a close inside a dialog's own handling must not free it";
    EXPECT_EQ(RetiredDialogCount(), 2u);
    DestroyRetiredDialogs();
    EXPECT_EQ(cDialog::LiveCount(), open - 2);
    EXPECT_EQ(RetiredDialogCount(), 0u);
}

// A dialog that closes itself when it comes back to the top is still itself until its handler returns.
TEST_F(DialogStack, ADialogClosingItselfOnResumeGoesOnToTheEndOfItsHandler) {
    class cResumeCloser : public cTestDialog {
    public:
        using cTestDialog::cTestDialog;
        // Replaces the logging override, so no "resume B" is recorded. Closing C resumes B, which
        // closes itself and thereby resumes A, all before CloseTopDialogs returns here. Name()
        // then reads a member of the closed dialog, which works because it is retired and not yet
        // freed.
        void OnResume() override {
            CloseTopDialogs(1);
            gEvents.push_back("after close " + Name());
        }
    };
    Open(10, "A");
    OpenDialog(new cResumeCloser(11, "B"), 0);
    Open(12, "C");
    CloseTopDialogs(1);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"destroy C", "destroy B", "resume A", "after close B"}));
    EXPECT_EQ(Stack(), "A");
    EXPECT_EQ(NameOf(gTopDialog), "A");
}

// Only the dialog that is the top dialog gives up that place when it goes.
TEST_F(DialogStack, DestroyingAPanelOrALowerDialogLeavesTheTopDialog) {
    cTestDialog* a = Open(10, "A");
    cTestDialog* b = Open(11, "B");
    Open(12, "C");
    (new cPanel(351))->Destroy();
    EXPECT_EQ(NameOf(gTopDialog), "C");
    // Destroyed directly, not through a close of the top. C keeps its place, so nothing is resumed
    // and the log gains just "destroy B".
    b->Destroy();
    EXPECT_EQ(NameOf(gTopDialog), "C");
    EXPECT_EQ(Stack(), "A,C") << "a destroyed dialog leaves the stack before it is freed";
    DestroyRetiredDialogs();
    CloseTopDialogs(1);
    EXPECT_EQ(gTopDialog, a);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"destroy B", "destroy C", "resume A"}));
}

TEST_F(DialogStack, TheWorkerMayOpenButNeverClose) {
    Open(10, "A");
    CapturedLog log;
    std::thread([] {
        CloseTopDialogs(1);
        // The id is that of the open dialog, so this call would empty the stack if it were not
        // refused.
        CloseDialogsDownTo(10);
    }).join();
    EXPECT_EQ(Stack(), "A");
    EXPECT_TRUE(gEvents.empty());
    EXPECT_TRUE(log.Contains(L"ERROR: closing dialogs off the main thread, refused"));
}

// The toolkit's drag and hover and the hint are the main thread's: the worker's open leaves them to it.
TEST_F(DialogStack, TheWorkersOpenResetsTheMouseOnTheMainThread) {
    gHint.leftHeld = true;
    // The stack changes at once on the worker, while the mouse reset is queued as a job. Joining
    // first means the checks below see the finished open.
    std::thread([] { OpenDialog(new cTestDialog(10, "W"), 0); }).join();
    EXPECT_EQ(Stack(), "W");
    EXPECT_TRUE(gHint.leftHeld) << "untouched by the worker";
    EXPECT_EQ(QueuedMainThreadJobCount(), 1u);
    RunQueuedMainThreadJobs();
    EXPECT_FALSE(gHint.leftHeld);
    EXPECT_EQ(QueuedMainThreadJobCount(), 0u);
}

TEST_F(DialogStack, AWorkerBuildingADialogWithoutTheLockIsLogged) {
    CreateGameLock();
    CapturedLog log;
    std::thread([] {
        {
            GameLockGuard lock(nullptr, 0);
            OpenDialog(new cTestDialog(10, "locked"), 0);
        }
        OpenDialog(new cTestDialog(11, "unlocked"), 0);
    }).join();
    // Destroyed after the join, when no worker can still be using the lock.
    DestroyGameLock();
    RunQueuedMainThreadJobs();
    // Building without the lock is reported but not refused: the second dialog opens all the same.
    EXPECT_EQ(Stack(), "locked,unlocked");
    auto lines = log.Lines();
    // Exactly one line shows that the locked open logged nothing. It is an ASSERT because lines[0]
    // is read next.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], L"ERROR: dialog 11 built off the main thread without the game lock");
}
