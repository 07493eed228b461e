// The in-game dialog base: the frame of the long form, the countdown and its actions, and which dialog
// receives events and counts down.
#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "gui/dxut_frame.h"
#include "ui/program_host.h"

namespace {

// Checks the dialog base with a dialog that records its OnTimer calls and the ids of the controls
// whose events reach it. The constructor sets the countdown, Open puts the dialog on the stack,
// and then cProgramHost advances the countdown or offers keys and mouse input, while Click sends a
// button's event. Whether anything arrives depends on being the top dialog, and for events and
// input also on being visible. A dialog closed by its countdown is first retired and freed later
// by DestroyRetiredDialogs, so the tests can still read its counters in between.
class cCountingDialog : public cDialog {
public:
    cCountingDialog(int id, float seconds, CountdownAction action) : cDialog(id, 100, 100, 300, 200) {
        countdownSeconds_ = seconds;
        countdownAction_ = action;
        // A new dialog starts with its countdown stopped, so without this the seconds would never
        // run down.
        countdownStopped_ = 0;
        SetVisible(true);
    }
    void OnTimer(float) override { ++timers; }
    void OnGuiEvent(unsigned, int controlId, CDXUTControl*) override { events.push_back(controlId); }
    int timers = 0;
    std::vector<int> events;
};

using DialogBase = DialogFixture;

}  // namespace

TEST_F(DialogBase, OnlyAPositiveIdGetsAMovableFrame) {
    const struct {
        int id;
        bool frame;
    } cases[] = {{-5, false}, {-1, false}, {0, false}, {1, true}, {701, true}};
    for (const auto& c : cases) {
        cDialog dialog(c.id, 10, 20, 300, 200);
        EXPECT_EQ(dialog.Frame() != nullptr, c.frame) << c.id;
        // Without a frame there is nothing more to compare, and the checks below go through the
        // frame pointer.
        if (!dialog.Frame()) continue;
        EXPECT_EQ(dialog.Frame()->GetID(), c.id);
        EXPECT_TRUE(dialog.Frame()->IsMovable()) << "the player drags the dialog by it";
        EXPECT_TRUE(dialog.HasCallback());
        EXPECT_TRUE(dialog.CountdownStopped());
        // -1 stands for no countdown, the same value a finished one is left with.
        EXPECT_EQ(dialog.CountdownSeconds(), -1.0f);
        EXPECT_EQ(dialog.GetOwner(), nullptr);
    }
    // The form that takes just an id makes no frame and sets no callback, even for a positive id.
    cDialog shortForm(675);
    EXPECT_EQ(shortForm.Frame(), nullptr);
    EXPECT_FALSE(shortForm.HasCallback());
}

// In the first four rows 0.0 - 0.016 is already below zero, so the action follows on the first
// step, after a single OnTimer. The last row keeps 0.5 seconds and must change nothing yet.
TEST_F(DialogBase, ACountdownRunsOutAfterOneTimerAndActs) {
    const struct {
        float seconds;
        float elapsed;
        CountdownAction action;
        bool visibleBefore;
        bool open, visible;
        int timers;
    } cases[] = {
        {0.0f, 0.016f, kCountdownNothing, true, true, true, 1},
        {0.0f, 0.016f, kCountdownHide, true, true, false, 1},
        {0.0f, 0.016f, kCountdownShow, false, true, true, 1},
        {0.0f, 0.016f, kCountdownCloseTop, true, false, true, 1},
        {1.0f, 0.5f, kCountdownCloseTop, true, true, true, 1},  // half-way: still counting
    };
    cProgramHost host;
    for (const auto& c : cases) {
        auto* dialog = Open(new cCountingDialog(1, c.seconds, c.action));
        dialog->SetVisible(c.visibleBefore);
        // Taken before the step, since the serial can tell whether the dialog is still open
        // without going through its pointer.
        const uint64_t serial = dialog->Serial();
        host.AdvanceTopDialogCountdown(c.elapsed);
        EXPECT_EQ(IsDialogSerialOpen(serial), c.open) << c.action;
        if (!c.open) {
            EXPECT_TRUE(gOpenDialogs.empty());
            continue;
        }
        EXPECT_EQ(dialog->timers, c.timers);
        EXPECT_EQ(dialog->GetVisible(), c.visible) << c.action;
        if (c.seconds - c.elapsed <= 0) {
            EXPECT_EQ(dialog->CountdownSeconds(), -1.0f) << "the countdown is over";
        }
        // Over: nothing more happens, however many frames pass.
        host.AdvanceTopDialogCountdown(c.seconds + 1.0f);
        // For the half-way row the call before took 2.0 seconds from the remaining 0.5 and closed
        // the dialog, so this step finds an empty stack.
        host.AdvanceTopDialogCountdown(1.0f);
        // Two is reached by the half-way row, with one timer for each step that counted. Its
        // dialog is closed by now but only retired, so the counter can still be read.
        EXPECT_LE(dialog->timers, 2);
        // Empties the stack, so that the next row's dialog is alone on it.
        CloseTopDialogs(-1);
    }
}

TEST_F(DialogBase, OnlyTheTopDialogCountsDownAndAStoppedOneWaits) {
    cProgramHost host;
    auto* lower = Open(new cCountingDialog(1, 5.0f, kCountdownCloseTop));
    auto* upper = Open(new cCountingDialog(2, 5.0f, kCountdownCloseTop));
    host.AdvanceTopDialogCountdown(1.0f);
    EXPECT_EQ(lower->CountdownSeconds(), 5.0f);
    EXPECT_EQ(upper->CountdownSeconds(), 4.0f);
    upper->SetCountdownStopped(true);
    host.AdvanceTopDialogCountdown(1.0f);
    EXPECT_EQ(upper->CountdownSeconds(), 4.0f);
    // Still 1 after two steps: a stopped countdown skips OnTimer as well as the subtraction.
    EXPECT_EQ(upper->timers, 1);
}

TEST_F(DialogBase, ADialogThatClosesItselfFromItsCountdownIsNeverTouchedAgain) {
    cProgramHost host;
    auto* below = Open(new cCountingDialog(1, 9.0f, kCountdownNothing));
    auto* closing = Open(new cCountingDialog(2, 0.5f, kCountdownCloseTop));
    host.AdvanceTopDialogCountdown(1.0f);
    // Readable although the dialog has closed, because it stays retired until
    // DestroyRetiredDialogs runs.
    EXPECT_EQ(closing->timers, 1);
    ASSERT_EQ(gTopDialog, below);
    EXPECT_EQ(RetiredDialogCount(), 1u);
    // Freed now: under the address sanitizer any later use of it would stop the test.
    DestroyRetiredDialogs();
    host.AdvanceTopDialogCountdown(1.0f);
    // 9.0 - 1.0 = 8.0 also shows that the step which closed the upper dialog did not go on to this
    // one; otherwise 7.0 would be left.
    EXPECT_EQ(below->CountdownSeconds(), 8.0f) << "the new top counts on";
}

TEST_F(DialogBase, EventsReachOnlyTheVisibleTopDialogFromItsOwnControls) {
    auto* lower = Open(new cCountingDialog(1, -1.0f, kCountdownNothing));
    lower->CreateButton(11, L"lower", 0, 0, 10, 10);
    auto* upper = Open(new cCountingDialog(2, -1.0f, kCountdownNothing));
    upper->CreateButton(22, L"upper", 0, 0, 10, 10);
    // Sent while the upper dialog is on top, so the lower one must not record it.
    Click(*lower, 11);
    Click(*upper, 22);
    upper->SetVisible(false);
    Click(*upper, 22);
    EXPECT_TRUE(lower->events.empty()) << "not the top dialog";
    EXPECT_EQ(upper->events, std::vector<int>{22}) << "only while visible";
}

TEST_F(DialogBase, TheTopDialogTakesKeysAndMouseOnlyWhileVisible) {
    cProgramHost host;
    EXPECT_FALSE(host.TopDialogTakesKey(13, true, false)) << "no dialog";
    auto* dialog = Open(new cCountingDialog(1, -1.0f, kCountdownNothing));
    EXPECT_TRUE(host.TopDialogTakesKey(13, true, false));
    EXPECT_TRUE(host.TopDialogTakesMouse(true, false, false, false, false, 0, 5, 5));
    EXPECT_TRUE(host.AnyDialogOpen());
    // Hiding does not close: the dialog stays on top of the stack, yet the same key and mouse
    // calls must now be refused.
    dialog->SetVisible(false);
    EXPECT_FALSE(host.TopDialogTakesKey(13, true, false)) << "a hidden dialog leaves the map its input";
    EXPECT_FALSE(host.TopDialogTakesMouse(true, false, false, false, false, 0, 5, 5));
}
