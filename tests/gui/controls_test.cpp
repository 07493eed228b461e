// Static text, button, icon, image, check box and radio button under the mouse and the keyboard.
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/gui_layout.h"
#include "gui_fixture.h"
#include "test_support.h"
#include "platform/win_defs.h"

using ControlsTest = GuiTest;

namespace {
const sSeenEvent kClicked1{EVENT_BUTTON_CLICKED, 1};
}

TEST_F(ControlsTest, AButtonClicksOnAReleaseInsideAndAReleaseOutsideOnlyEndsThePress) {
    CDXUTDialog dialog;
    Watch(dialog);
    CDXUTButton* button;
    dialog.CreateButton(1, L"Fire", 10, 10, 80, 30, 0, false, &button);

    EXPECT_TRUE(Mouse(dialog, WM_LBUTTONDOWN, 20, 20, MK_LBUTTON));
    EXPECT_TRUE(button->IsPressed());
    EXPECT_TRUE(button->HasFocus());
    Mouse(dialog, WM_MOUSEMOVE, 200, 200, MK_LBUTTON);
    EXPECT_TRUE(Mouse(dialog, WM_LBUTTONUP, 200, 200));  // consumed, nothing sent
    EXPECT_FALSE(button->IsPressed());
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(sounds.empty());

    Click(dialog, 20, 20);
    EXPECT_EQ(events, (std::vector<sSeenEvent>{kClicked1}));
    EXPECT_EQ(sounds, events);

    // A double click counts as a press.
    Mouse(dialog, WM_LBUTTONDBLCLK, 20, 20, MK_LBUTTON);
    Mouse(dialog, WM_LBUTTONUP, 20, 20);
    EXPECT_EQ(events.size(), 2u);

    // Without keyboard input the dialog gives the focus back after the click.
    dialog.EnableKeyboardInput(false);
    Click(dialog, 20, 20);
    EXPECT_EQ(GuiToolkitState().focused, nullptr);
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(ControlsTest, SpaceAndTheHotkeyClickAFocusedButton) {
    CDXUTDialog dialog;
    Watch(dialog);
    CDXUTButton* button;
    dialog.CreateButton(1, L"Fire", 10, 10, 80, 30, 'F', true, &button);
    dialog.FocusFirstDefault();

    EXPECT_TRUE(Key(dialog, WM_KEYDOWN, VK_SPACE));
    EXPECT_TRUE(button->IsPressed());
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(Key(dialog, WM_KEYUP, VK_SPACE));
    EXPECT_EQ(events, (std::vector<sSeenEvent>{kClicked1}));
    EXPECT_TRUE(Key(dialog, WM_KEYUP, VK_SPACE));  // a release without a press is taken, does nothing
    EXPECT_EQ(events.size(), 1u);

    EXPECT_TRUE(Key(dialog, WM_KEYUP, 'F'));
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(sounds.size(), 2u);
}

TEST_F(ControlsTest, DisabledAndHiddenControlsLetTheInputPass) {
    CDXUTDialog dialog;
    Watch(dialog);
    CDXUTButton* button;
    CDXUTCheckBox* box;
    dialog.CreateButton(1, L"b", 0, 0, 40, 20, 0, true, &button);
    dialog.CreateCheckBox(2, L"c", 0, 30, 80, 20, false, 0, false, &box);
    dialog.FocusFirstDefault();
    button->Enable(false);
    box->Show(false);

    EXPECT_FALSE(Key(dialog, WM_KEYDOWN, VK_SPACE));
    EXPECT_FALSE(Mouse(dialog, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON));
    EXPECT_FALSE(Mouse(dialog, WM_LBUTTONDOWN, 5, 35, MK_LBUTTON));
    EXPECT_FALSE(button->HandleMouseInput(WM_LBUTTONDOWN, 5, 5, 0, 0));
    EXPECT_FALSE(box->HandleKeyInput(WM_KEYDOWN, VK_SPACE, 0));
    EXPECT_FALSE(button->AcceptsFocus());
    EXPECT_FALSE(box->AcceptsFocus());
    EXPECT_TRUE(events.empty());
}

TEST_F(ControlsTest, ACheckBoxTogglesOnClickSpaceAndHotkeyWithItsSound) {
    CDXUTDialog dialog;
    Watch(dialog);
    CDXUTCheckBox* box;
    // Created checked: no event, the program caused it.
    dialog.CreateCheckBox(4, L"Fog of war", 10, 10, 200, 20, true, 'W', false, &box);
    EXPECT_TRUE(box->GetChecked());
    EXPECT_TRUE(events.empty());

    Click(dialog, 15, 15);
    EXPECT_FALSE(box->GetChecked());
    Tap(dialog, VK_SPACE);
    EXPECT_TRUE(box->GetChecked());
    Key(dialog, WM_KEYUP, 'W');
    EXPECT_FALSE(box->GetChecked());
    const sSeenEvent changed{EVENT_CHECKBOX_CHANGED, 4};
    EXPECT_EQ(events, (std::vector<sSeenEvent>{changed, changed, changed}));
    EXPECT_EQ(sounds, events);

    // A press on the box, released outside, changes nothing.
    Mouse(dialog, WM_LBUTTONDOWN, 15, 15, MK_LBUTTON);
    Mouse(dialog, WM_LBUTTONUP, 400, 15);
    EXPECT_FALSE(box->GetChecked());

    // The program's changes reach the callback only with non-user events on, never with a sound.
    box->SetCheckedState(true, false, true);
    EXPECT_EQ(events.size(), 3u);
    dialog.EnableNonUserEvents(true);
    box->SetCheckedState(false, false, true);
    EXPECT_EQ(events.size(), 4u);
    EXPECT_EQ(sounds.size(), 3u);
    CDXUTCheckBox* second;
    dialog.CreateCheckBox(5, L"x", 10, 40, 100, 20, true, 0, false, &second);
    EXPECT_EQ(events.back(), (sSeenEvent{EVENT_CHECKBOX_CHANGED, 5}));
    EXPECT_EQ(sounds.size(), 3u);
}

TEST_F(ControlsTest, ACheckBoxKeepsItsBoxAtTheLeftAndItsTextAQuarterFurther) {
    CDXUTDialog dialog;
    CDXUTCheckBox* box;
    dialog.CreateCheckBox(1, L"x", 10, 20, 200, 22, false, 0, false, &box);
    EXPECT_EQ(box->BoxRect(), (sRect{10, 20, 32, 42}));
    EXPECT_EQ(box->TextRect(), (sRect{37, 20, 210, 42}));  // 1.25 x 22 = 27.5, cut to 27
    EXPECT_TRUE(box->HitTest(31, 41));
    EXPECT_FALSE(box->HitTest(210, 20));
}

TEST_F(ControlsTest, RadioButtonsOfAGroupExcludeEachOther) {
    CDXUTDialog dialog;
    Watch(dialog);
    dialog.EnableNonUserEvents(true);
    CDXUTRadioButton *a, *b, *c, *other;
    dialog.CreateRadioButton(1, 7, L"Allies", 0, 0, 100, 20, true, 0, false, &a);
    dialog.CreateRadioButton(2, 7, L"Axis", 0, 30, 100, 20, false, 0, false, &b);
    dialog.CreateRadioButton(4, 8, L"Other group", 0, 90, 100, 20, true, 0, false, &other);
    events.clear();
    // Created checked: the rest of the group is cleared, silently.
    dialog.CreateRadioButton(3, 7, L"Comintern", 0, 60, 100, 20, true, 'C', false, &c);
    EXPECT_FALSE(a->GetChecked());
    EXPECT_TRUE(c->GetChecked());
    EXPECT_TRUE(other->GetChecked());
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(events.size(), 4u);  // three unchecked in the group (c too), then c checked

    // A click checks the button and sends one user event with its sound; the others' changes are not the user's.
    events.clear();
    Click(dialog, 5, 35);
    EXPECT_TRUE(b->GetChecked());
    EXPECT_FALSE(c->GetChecked());
    EXPECT_TRUE(other->GetChecked());
    EXPECT_EQ(sounds, (std::vector<sSeenEvent>{{EVENT_RADIOBUTTON_CHANGED, 2}}));
    EXPECT_EQ(events.back(), (sSeenEvent{EVENT_RADIOBUTTON_CHANGED, 2}));

    // Clicking the checked one keeps it checked and still reports it, with the sound.
    sounds.clear();
    Click(dialog, 5, 35);
    EXPECT_TRUE(b->GetChecked());
    EXPECT_EQ(sounds, (std::vector<sSeenEvent>{{EVENT_RADIOBUTTON_CHANGED, 2}}));

    // Space on the focused one, and the hotkey of another.
    sounds.clear();
    Tap(dialog, VK_SPACE);
    EXPECT_TRUE(b->GetChecked());
    Key(dialog, WM_KEYUP, 'C');
    EXPECT_TRUE(c->GetChecked());
    EXPECT_FALSE(b->GetChecked());
    EXPECT_EQ(sounds, (std::vector<sSeenEvent>{{EVENT_RADIOBUTTON_CHANGED, 2}, {EVENT_RADIOBUTTON_CHANGED, 3}}));

    dialog.UncheckRadioGroup(7, false);
    EXPECT_FALSE(c->GetChecked());
    EXPECT_TRUE(other->GetChecked());
}

// A receiver of the group's events may delete buttons and add controls while the group is being cleared;
// the clearing goes on with what is left, and a deleted button is never touched again.
TEST_F(ControlsTest, ClearingARadioGroupSurvivesReceiversThatChangeTheControls) {
    struct sCase {
        const char* name;
        int deletedOnFirstEvent;  // the id deleted when button 1 reports its unchecking
        std::vector<sSeenEvent> expected;
        bool clickedEndsChecked;
    };
    const sCase cases[] = {
        {"another button of the group goes", 2,
         {{EVENT_RADIOBUTTON_CHANGED, 1}, {EVENT_RADIOBUTTON_CHANGED, 3}, {EVENT_RADIOBUTTON_CHANGED, 1}}, true},
        {"the clicked button itself goes", 1,
         {{EVENT_RADIOBUTTON_CHANGED, 1}, {EVENT_RADIOBUTTON_CHANGED, 2}, {EVENT_RADIOBUTTON_CHANGED, 3}}, false},
    };
    for (const sCase& test : cases) {
        SCOPED_TRACE(test.name);
        CDXUTDialog dialog;
        dialog.EnableNonUserEvents(true);
        CDXUTRadioButton *first, *third;
        dialog.CreateRadioButton(1, 7, L"Allies", 0, 0, 100, 20, false, 0, false, &first);
        dialog.CreateRadioButton(2, 7, L"Axis", 0, 30, 100, 20, false, 0, false);
        dialog.CreateRadioButton(3, 7, L"Comintern", 0, 60, 100, 20, true, 0, false, &third);
        std::vector<sSeenEvent> seen;
        bool changed = false;
        dialog.SetCallback([&](unsigned event, int id, CDXUTControl*) {
            seen.push_back({event, id});
            if (changed || id != 1) return;
            changed = true;
            dialog.DeleteControl(test.deletedOnFirstEvent);
            // Enough new controls to move the control list in memory.
            for (int k = 0; k < 64; ++k) dialog.CreateStatic(100 + k, L"", 500, 500, 1, 1);
        });
        Click(dialog, 5, 5);
        EXPECT_EQ(seen, test.expected);
        EXPECT_FALSE(third->GetChecked());
        if (test.clickedEndsChecked) {
            EXPECT_TRUE(first->GetChecked());
        }
        EXPECT_EQ(dialog.FindControlById(test.deletedOnFirstEvent), nullptr);
    }
}

TEST_F(ControlsTest, StaticTextIsCutAtItsLimitAndShowsItsHintOnlyWhenEnabled) {
    Layout(300, 0, 0, 100, 20);
    CDXUTDialog dialog;
    CDXUTStatic* label = dialog.CreateLayoutStatic(300, std::wstring(5000, L'x').c_str());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText().size(), 4095u);
    EXPECT_EQ(label->textFormat, 0x104u);
    label->SetText(nullptr);
    EXPECT_TRUE(label->GetText().empty());

    label->SetHint(L"status_hint");
    Mouse(dialog, WM_MOUSEMOVE, 50, 10);
    EXPECT_EQ(hinted, nullptr);
    label->Enable(true);
    Mouse(dialog, WM_MOUSEMOVE, 51, 10);
    EXPECT_EQ(hinted, label);
    EXPECT_STREQ(hinted->GetHint(), L"status_hint");
    EXPECT_FALSE(Mouse(dialog, WM_LBUTTONDOWN, 51, 10, MK_LBUTTON));  // no input of its own
    EXPECT_EQ(GuiToolkitState().focused, nullptr);
}

TEST_F(ControlsTest, AnIconHasThreeStackedLooksAndClicksLikeAButton) {
    CDXUTDialog dialog;
    Watch(dialog);
    CDXUTIcon* icon;
    dialog.CreateIcon(316, {560, 375, 585, 400}, 0, 0, 25, 25, 'Z', false, &icon);
    EXPECT_EQ(icon->SourceRow(0), (sRect{560, 375, 585, 400}));
    EXPECT_EQ(icon->SourceRow(1), (sRect{560, 400, 585, 425}));
    EXPECT_EQ(icon->SourceRow(2), (sRect{560, 425, 585, 450}));

    Click(dialog, 10, 10);
    Key(dialog, WM_KEYDOWN, VK_SPACE);  // no key handling of its own
    Key(dialog, WM_KEYUP, VK_SPACE);
    Key(dialog, WM_KEYUP, 'Z');
    const sSeenEvent clicked{EVENT_BUTTON_CLICKED, 316};
    EXPECT_EQ(events, (std::vector<sSeenEvent>{clicked, clicked}));
    EXPECT_EQ(sounds, events);
}

TEST_F(ControlsTest, AnImageIsInertUntilEnabledAndClicksWithoutATexture) {
    CDXUTDialog dialog;
    Watch(dialog);
    CDXUTImage* image;
    dialog.CreateImage(755, 0, {0, 0, 64, 64}, 0, 0, 64, 64, 0, false, &image);
    EXPECT_FALSE(image->IsEnabled());
    EXPECT_EQ(image->GetColour(), 0xFFFFFFFFu);
    Click(dialog, 10, 10);
    EXPECT_TRUE(events.empty());

    image->Enable(true);
    Click(dialog, 10, 10);
    Tap(dialog, VK_SPACE);
    const sSeenEvent clicked{EVENT_BUTTON_CLICKED, 755};
    EXPECT_EQ(events, (std::vector<sSeenEvent>{clicked, clicked}));

    recorder->ops.clear();
    dialog.Draw(1.0f);
    dialog.Draw(1.0f);
    EXPECT_TRUE(recorder->Quads().empty());
}

// Drawing with the generated skin: these run in the game folder.
class ControlsDrawTest : public GameFolderGuiTest {
protected:
    // Source left, top and destination left, right of each quad drawn.
    struct sPiece {
        int u, v, left, right;
        bool operator==(const sPiece&) const = default;
    };
    std::vector<sPiece> Pieces(CDXUTDialog& dialog) {
        recorder->ops.clear();
        dialog.Draw(1.0f);
        std::vector<sPiece> out;
        for (const auto& q : recorder->Quads())
            out.push_back({int(q.corners[0].u + 0.5f), int(q.corners[0].v + 0.5f), int(q.corners[0].x + 0.5f),
                           int(q.corners[2].x + 0.5f)});
        return out;
    }

private:
};

TEST_F(ControlsDrawTest, AButtonIsTwoCapsAroundAStretchedMiddleAndNarrowOnesHaveNoMiddle) {
    CDXUTDialog dialog;
    CDXUTButton* wide;
    dialog.CreateButton(1, L"", 100, 0, 80, 30, 0, false, &wide);
    dialog.Draw(1.0f);
    EXPECT_EQ(Pieces(dialog), (std::vector<sPiece>{{135, 1926, 100, 105}, {140, 1926, 105, 175}, {145, 1926, 175, 180}}));

    wide->SetSize(6, 30);
    EXPECT_EQ(Pieces(dialog), (std::vector<sPiece>{{135, 1926, 100, 103}, {145, 1926, 103, 106}}));

    // Pressed: the pressed pieces, drawn at once (no fade).
    wide->SetSize(80, 30);
    Mouse(dialog, WM_LBUTTONDOWN, 110, 10, MK_LBUTTON);
    EXPECT_EQ(Pieces(dialog), (std::vector<sPiece>{{151, 1926, 100, 105}, {156, 1926, 105, 175}, {161, 1926, 175, 180}}));
}

TEST_F(ControlsDrawTest, CheckBoxesAndRadioButtonsDrawTheirStateInTheirBox) {
    CDXUTDialog dialog;
    CDXUTCheckBox* box;
    CDXUTRadioButton* radio;
    dialog.CreateCheckBox(1, L"box", 0, 0, 200, 25, false, 0, false, &box);
    dialog.CreateRadioButton(2, 1, L"radio", 0, 40, 200, 25, true, 0, false, &radio);
    dialog.Draw(1.0f);
    EXPECT_EQ(Pieces(dialog), (std::vector<sPiece>{{290, 1921, 0, 25}, {316, 1947, 0, 25}}));
    box->SetCheckedState(true, false, false);
    radio->SetRadioChecked(false, false, false, false);
    EXPECT_EQ(Pieces(dialog), (std::vector<sPiece>{{316, 1921, 0, 25}, {290, 1947, 0, 25}}));
    auto texts = recorder->TextOps();
    ASSERT_EQ(texts.size(), 4u);  // each text with its shadow
    EXPECT_EQ(texts[1]->x, 31);  // the text starts 1.25 box heights in
}

TEST_F(ControlsDrawTest, AnIconShowsTheRowOfItsState) {
    CDXUTDialog dialog;
    CDXUTIcon* icon;
    dialog.CreateIcon(1, {1500, 560, 1620, 680}, 0, 0, 40, 40, 0, false, &icon);
    dialog.Draw(0.0f);
    auto tints = [&] {
        recorder->ops.clear();
        dialog.Draw(0.0f);  // icons snap: no fade even in a zero-length frame
        auto quads = recorder->Quads();
        return quads.empty() ? std::pair{-1, 0u} : std::pair{int(quads[0].corners[0].v + 0.5f), quads[0].corners[0].colour};
    };
    EXPECT_EQ(tints(), (std::pair{680, 0xDCFFFFFFu}));  // row 1, slightly transparent
    Mouse(dialog, WM_MOUSEMOVE, 10, 10);
    EXPECT_EQ(tints(), (std::pair{800, 0xFFFFFFFFu}));  // row 2 under the mouse
    Mouse(dialog, WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
    EXPECT_EQ(tints(), (std::pair{680, 0xFFFFFFFFu}));  // row 1 while pressed
    Mouse(dialog, WM_LBUTTONUP, 10, 10);
    icon->Enable(false);
    EXPECT_EQ(tints(), (std::pair{560, 0xFFFFFFFFu}));  // row 0 when disabled
    icon->Show(false);
    EXPECT_EQ(tints().first, -1);
}

TEST_F(ControlsTest, TheToolkitWritesNothingToTheLog) {
    CapturedLog log;
    CDXUTDialog dialog;
    Watch(dialog);
    CDXUTCheckBox* box;
    dialog.CreateCheckBox(1, L"x", 0, 0, 100, 20, false, 0, true, &box);
    dialog.CreateLayoutButton(1600, L"beyond the table", nullptr);
    Click(dialog, 5, 5);
    Tap(dialog, VK_TAB);
    dialog.Draw(1.0f);
    dialog.DeleteControl(1);
    EXPECT_TRUE(log.Lines().empty());
}
