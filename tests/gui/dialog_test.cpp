// The dialog: event delivery, focus and Tab, hotkeys, hover and hints, dragging, the caption, creation, deletion.
#include <gtest/gtest.h>

#include <tuple>

#include "framework/gui_layout.h"
#include "framework/hint.h"
#include "gui_fixture.h"
#include "platform/win_defs.h"

namespace {
// A control that types text: hotkeys stay quiet while it has focus.
class cTypingControl : public CDXUTControl {
public:
    explicit cTypingControl(CDXUTDialog* dialog) : CDXUTControl(dialog, DXUT_CONTROL_EDITBOX) {}
    bool AcceptsFocus() override { return visible_ && enabled_; }
};
}  // namespace

using DialogTest = GuiTest;

TEST_F(DialogTest, UserEventsPlayTheirSoundFirstProgramEventsOnlyWithTheFlag) {
    CDXUTDialog dialog;
    CDXUTButton* button = nullptr;
    dialog.CreateButton(7, L"OK", 0, 0, 50, 20, 0, false, &button);

    dialog.SendControlEvent(EVENT_BUTTON_CLICKED, true, button);  // no callback yet: nothing at all
    EXPECT_TRUE(sounds.empty());

    std::vector<std::string> order;
    GuiFramework().playGuiEventSound = [&](unsigned, int, CDXUTControl*) { order.push_back("sound"); };
    dialog.SetCallback([&](unsigned, int, CDXUTControl*) { order.push_back("callback"); });
    dialog.SendControlEvent(EVENT_BUTTON_CLICKED, true, button);
    EXPECT_EQ(order, (std::vector<std::string>{"sound", "callback"}));

    order.clear();
    dialog.SendControlEvent(EVENT_BUTTON_CLICKED, true, button, false);  // user caused, sound not asked
    dialog.SendControlEvent(EVENT_BUTTON_CLICKED, false, button);        // program caused, flag off
    EXPECT_EQ(order, (std::vector<std::string>{"callback"}));

    order.clear();
    dialog.EnableNonUserEvents(true);
    dialog.SendControlEvent(EVENT_CHECKBOX_CHANGED, false, button);
    EXPECT_EQ(order, (std::vector<std::string>{"callback"}));  // never a sound for the program's own change
}

TEST_F(DialogTest, LayoutCreationTakesTheRowAndAMissingRowCatchesNoClicks) {
    Layout(120, 30, 40, 100, 24);
    CDXUTDialog dialog;
    Watch(dialog);
    CDXUTButton* placed = dialog.CreateLayoutButton(120, L"Go", L"go_hint", 'G');
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetBoundingBox(), (sRect{30, 40, 130, 64}));
    EXPECT_STREQ(placed->GetHint(), L"go_hint");
    EXPECT_EQ(placed->GetHotkey(), 'G');
    EXPECT_FALSE(placed->GetIsDefault());

    CDXUTButton* lost = dialog.CreateLayoutButton(121, L"Lost", nullptr);
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->GetBoundingBox(), (sRect{-1, -1, -2, -2}));
    for (auto [x, y] : {std::pair{-1, -1}, {0, 0}, {-2, -2}}) Click(dialog, x, y);
    EXPECT_TRUE(events.empty());

    // Ids beyond the table are refused instead of read past it.
    EXPECT_EQ(dialog.CreateLayoutStatic(1500, L"x"), nullptr);
    EXPECT_EQ(dialog.CreateLayoutStatic(-1, L"x"), nullptr);
    EXPECT_EQ(dialog.ControlCount(), 2);

    CDXUTStatic* label = dialog.CreateLayoutStatic(120, L"label");
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->IsEnabled());  // statics start disabled
}

TEST_F(DialogTest, HotkeysFireOnKeyUpFirstMatchInCreationOrderSkippingDisabledAndHidden) {
    CDXUTDialog dialog;
    Watch(dialog);
    CDXUTButton *disabled, *hidden, *first, *second;
    dialog.CreateButton(1, L"a", 0, 0, 20, 20, 'K', false, &disabled);
    dialog.CreateButton(2, L"b", 0, 30, 20, 20, 'K', false, &hidden);
    dialog.CreateButton(3, L"c", 0, 60, 20, 20, 'K', false, &first);
    dialog.CreateButton(4, L"d", 0, 90, 20, 20, 'K', false, &second);
    disabled->Enable(false);
    hidden->Show(false);

    EXPECT_FALSE(Key(dialog, WM_KEYDOWN, 'K'));
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(Key(dialog, WM_KEYUP, 'K'));
    EXPECT_EQ(events, (std::vector<sSeenEvent>{{EVENT_BUTTON_CLICKED, 3}}));
    EXPECT_EQ(sounds, events);
    EXPECT_FALSE(Key(dialog, WM_KEYUP, 'Q'));

    // Typing into an edit box never clicks a hotkey.
    auto typing = std::make_unique<cTypingControl>(&dialog);
    CDXUTDialog other;
    other.AttachControl(typing.get());
    other.FocusControl(typing.get());
    events.clear();
    EXPECT_FALSE(Key(dialog, WM_KEYUP, 'K'));
    EXPECT_TRUE(events.empty());
    CDXUTDialog::DropFocus();
}

TEST_F(DialogTest, TabFocusesTheDefaultThenWrapsSkippingWhatTakesNoFocus) {
    CDXUTDialog dialog;
    CDXUTButton *a, *b, *c;
    dialog.CreateButton(1, L"a", 0, 0, 20, 20, 0, false, &a);
    dialog.CreateStatic(2, L"label", 0, 30, 20, 20);
    dialog.CreateButton(3, L"b", 0, 60, 20, 20, 0, true, &b);
    dialog.CreateButton(4, L"c", 0, 90, 20, 20, 0, false, &c);
    c->Enable(false);

    EXPECT_FALSE(Key(dialog, WM_KEYDOWN, VK_RIGHT));  // arrows need a focused control
    EXPECT_TRUE(Key(dialog, WM_KEYDOWN, VK_TAB));
    EXPECT_EQ(GuiToolkitState().focused, b);
    EXPECT_TRUE(b->HasFocus());

    Key(dialog, WM_KEYDOWN, VK_TAB);  // past the disabled one, round to the first
    EXPECT_EQ(GuiToolkitState().focused, a);
    EXPECT_FALSE(b->HasFocus());
    Key(dialog, WM_KEYDOWN, VK_TAB);  // past the static
    EXPECT_EQ(GuiToolkitState().focused, b);
    EXPECT_TRUE(Key(dialog, WM_KEYDOWN, VK_UP));
    EXPECT_EQ(GuiToolkitState().focused, a);
    EXPECT_TRUE(Key(dialog, WM_KEYDOWN, VK_LEFT));  // backward wraps too
    EXPECT_EQ(GuiToolkitState().focused, b);
    EXPECT_TRUE(Key(dialog, WM_KEYDOWN, VK_DOWN));
    EXPECT_EQ(GuiToolkitState().focused, a);
}

TEST_F(DialogTest, TabWalksTheRingOfLinkedDialogsButNotOnesWithoutKeyboard) {
    CDXUTDialog first, second, third;
    first.SetNextDialog(&second);
    second.SetNextDialog(&third);
    third.SetNextDialog(&first);
    CDXUTButton *a, *b, *c;
    first.CreateButton(1, L"a", 0, 0, 20, 20, 0, true, &a);
    second.CreateButton(2, L"b", 0, 0, 20, 20, 0, false, &b);
    third.CreateButton(3, L"c", 0, 0, 20, 20, 0, false, &c);
    second.EnableKeyboardInput(false);

    Key(first, WM_KEYDOWN, VK_TAB);
    EXPECT_EQ(GuiToolkitState().focused, a);
    Key(first, WM_KEYDOWN, VK_TAB);
    EXPECT_EQ(GuiToolkitState().focused, c);
    // Stepping is the focused control's dialog's business.
    Key(first, WM_KEYDOWN, VK_TAB);
    EXPECT_EQ(GuiToolkitState().focused, c);
    Key(third, WM_KEYDOWN, VK_TAB);
    EXPECT_EQ(GuiToolkitState().focused, a);
}

TEST_F(DialogTest, HoverReportsToTheHintAndStaticsOnlyOnceEnabled) {
    CDXUTDialog dialog;
    dialog.SetLocation(100, 50);
    CDXUTButton* button;
    CDXUTStatic* label;
    dialog.CreateButton(1, L"b", 0, 0, 40, 20, 0, false, &button);
    dialog.CreateStatic(2, L"s", 0, 30, 40, 20, false, &label);
    label->SetHint(L"label_hint");

    Mouse(dialog, WM_MOUSEMOVE, 110, 55);
    EXPECT_EQ(dialog.GetMouseOverControl(), button);
    EXPECT_TRUE(button->IsMouseOver());
    EXPECT_EQ(hinted, button);

    Mouse(dialog, WM_MOUSEMOVE, 110, 85);  // over the disabled static: the mouse passes through
    EXPECT_FALSE(button->IsMouseOver());
    EXPECT_EQ(dialog.GetMouseOverControl(), nullptr);
    EXPECT_EQ(hinted, nullptr);

    label->Enable(true);
    Mouse(dialog, WM_MOUSEMOVE, 111, 85);
    EXPECT_EQ(hinted, label);
    EXPECT_FALSE(label->AcceptsFocus());  // hoverable, never focusable

    // Hiding the dialog under the mouse takes the hint away; so does switching mouse input off.
    dialog.SetVisible(false);
    EXPECT_EQ(hinted, nullptr);
    dialog.SetVisible(true);
    hintReports.clear();
    dialog.EnableMouseInput(false);
    EXPECT_EQ(hintReports, (std::vector<CDXUTControl*>{nullptr}));
    EXPECT_FALSE(Mouse(dialog, WM_MOUSEMOVE, 110, 55));
}

// Hidden or minimised (a panel hidden by its key under the resting pointer), a dialog lets go of the control
// the pointer rests on: its hint goes and stays gone; shown again, the same point hovers it again.
TEST_F(DialogTest, HidingOrMinimisingLetsGoOfTheControlUnderThePointer) {
    const struct {
        const char* what;
        void (*hide)(CDXUTDialog&, bool);
    } ways[] = {{"hidden", [](CDXUTDialog& d, bool away) { d.SetVisible(!away); }},
                {"minimised", [](CDXUTDialog& d, bool away) { d.SetMinimized(away); }}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        CDXUTDialog dialog;
        CDXUTButton* button;
        dialog.CreateButton(1, L"b", 0, 0, 40, 20, 0, false, &button);
        Mouse(dialog, WM_MOUSEMOVE, 10, 10);
        ASSERT_EQ(hinted, button);
        way.hide(dialog, true);
        EXPECT_EQ(hinted, nullptr);
        EXPECT_EQ(dialog.GetMouseOverControl(), nullptr);
        EXPECT_FALSE(button->IsMouseOver());
        EXPECT_FALSE(Mouse(dialog, WM_MOUSEMOVE, 12, 10)) << "away, it takes no pointer";
        EXPECT_EQ(hinted, nullptr);
        way.hide(dialog, false);
        Mouse(dialog, WM_MOUSEMOVE, 12, 11);
        EXPECT_EQ(hinted, button) << "shown again, the same point hovers it";
        EXPECT_TRUE(button->IsMouseOver());
    }
}

TEST_F(DialogTest, TheFrameworkHintShowsTheHoveredControlsText) {
    ResetGuiFrameworkHooks();  // the real hint, not the fixture's recorder
    gHint.Init(20, 20, 0, nullptr);
    CDXUTDialog dialog;
    CDXUTButton* button;
    dialog.CreateButton(1, L"b", 0, 0, 40, 20, 0, false, &button);
    button->SetHint(L"orders_hint");
    Mouse(dialog, WM_MOUSEMOVE, 10, 10);
    EXPECT_EQ(gHint.HoveredControl(), button);
    EXPECT_EQ(gHint.text, L"orders_hint");
    Mouse(dialog, WM_MOUSEMOVE, 100, 100);
    EXPECT_EQ(gHint.HoveredControl(), nullptr);
    EXPECT_TRUE(gHint.text.empty());
    dialog.DeleteAllControls();
}

// A refusal reaches the player: the disabled button under the mouse shows its hint and takes no click; its hint
// follows what the owner sets while the mouse rests; hiding it takes the hint away.
TEST_F(DialogTest, ADisabledButtonShowsItsHintAndTheHintFollowsItsState) {
    ResetGuiFrameworkHooks();  // the real hint
    gHint.Init(20, 20, 0, nullptr);
    CDXUTDialog dialog;
    Watch(dialog);
    CDXUTButton* down;
    CDXUTCheckBox* box;
    dialog.CreateButton(1, L"Down", 0, 0, 40, 20, 0, false, &down);
    dialog.CreateCheckBox(2, L"Raiders", 0, 30, 80, 20, false, 0, false, &box);
    down->SetHint(L"Let this convoy sail after the one below it.");
    box->SetHint(L"No fleet selected.");
    down->Enable(false);
    box->Enable(false);

    for (const auto& [y, control, hint] : {std::tuple{10, static_cast<CDXUTControl*>(down), L"Let this convoy sail after the one below it."},
                                          std::tuple{40, static_cast<CDXUTControl*>(box), L"No fleet selected."}}) {
        Mouse(dialog, WM_MOUSEMOVE, 10, y);
        EXPECT_EQ(dialog.GetMouseOverControl(), control);
        EXPECT_EQ(gHint.HoveredControl(), control);
        EXPECT_EQ(gHint.text, hint);
        Click(dialog, 10, y);
        EXPECT_TRUE(events.empty()) << "a disabled control takes no click";
        EXPECT_EQ(GuiToolkitState().focused, nullptr);
    }

    Mouse(dialog, WM_MOUSEMOVE, 10, 10);
    down->Enable(true);
    down->SetHint(L"This convoy already sails last.");
    EXPECT_EQ(gHint.text, L"This convoy already sails last.") << "no mouse move needed";
    down->SetHint(nullptr);
    EXPECT_TRUE(gHint.text.empty());
    down->SetHint(L"Back again.");
    box->SetHint(L"Not under the mouse.");
    EXPECT_EQ(gHint.text, L"Back again.");
    down->Show(false);
    EXPECT_EQ(gHint.HoveredControl(), nullptr);
    EXPECT_TRUE(gHint.text.empty());
    dialog.DeleteAllControls();
}

TEST_F(DialogTest, ControlUnderPointIsTheLastVisibleHit) {
    CDXUTDialog dialog;
    CDXUTButton *under, *over;
    dialog.CreateButton(1, L"under", 0, 0, 50, 50, 0, false, &under);
    dialog.CreateButton(2, L"over", 10, 10, 20, 20, 0, false, &over);
    EXPECT_EQ(dialog.ControlUnderPoint(15, 15), over);
    over->Show(false);
    EXPECT_EQ(dialog.ControlUnderPoint(15, 15), under);
    dialog.SetMinimized(true);
    EXPECT_EQ(dialog.ControlUnderPoint(15, 15), nullptr);
}

TEST_F(DialogTest, DraggingMovesInStepsOfFiveFromTenPixelsAndTheReleaseClicksNothing) {
    CDXUTDialog dialog;
    Watch(dialog);
    CDXUTButton* panel;
    dialog.CreateButton(400, L"panel", 100, 100, 60, 40, 0, false, &panel);
    panel->SetMovable(true);

    Mouse(dialog, WM_MOUSEMOVE, 110, 110);
    Mouse(dialog, WM_LBUTTONDOWN, 110, 110, MK_LBUTTON);
    EXPECT_FALSE(Mouse(dialog, WM_MOUSEMOVE, 119, 104));  // 9 and -6 round to 5 and -5: not yet
    EXPECT_EQ(panel->GetX(), 100);
    EXPECT_EQ(GuiLayout::Get(400), (sLayoutRect{-1, -1, -1, -1}));

    EXPECT_TRUE(Mouse(dialog, WM_MOUSEMOVE, 120, 113));  // 10 pixels: a jump of 10, kept in the layout
    EXPECT_EQ(panel->GetX(), 110);
    EXPECT_EQ(panel->GetY(), 100);
    EXPECT_EQ(GuiLayout::Get(400), (sLayoutRect{110, 100, 60, 40}));

    EXPECT_TRUE(Mouse(dialog, WM_MOUSEMOVE, 127, 126));  // while dragging every step of 5 follows
    EXPECT_EQ(panel->GetX(), 115);
    EXPECT_EQ(panel->GetY(), 115);

    EXPECT_TRUE(Mouse(dialog, WM_LBUTTONUP, 127, 126));
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(GuiToolkitState().dragging);

    // A side panel may not leave the screen: the layout refuses and the control stays.
    panel->SetID(350);
    Mouse(dialog, WM_LBUTTONDOWN, 127, 126, MK_LBUTTON);
    Mouse(dialog, WM_MOUSEMOVE, 127, 10);  // up by 115: the top would be 0, still on the screen
    EXPECT_EQ(panel->GetY(), 0);
    Mouse(dialog, WM_MOUSEMOVE, 127, 0);  // 10 more would leave it
    EXPECT_EQ(panel->GetY(), 0);
    EXPECT_FALSE(panel->MoveControl(1000, 0));
    EXPECT_EQ(panel->GetBoundingBox(), (sRect{115, 0, 175, 40}));
    EXPECT_EQ(GuiLayout::Get(350), (sLayoutRect{115, 0, 60, 40}));
}

TEST_F(DialogTest, DraggingAGroupMovesItsChildren) {
    CDXUTDialog dialog;
    CDXUTButton *frame, *child, *stranger;
    dialog.CreateButton(252, L"frame", 100, 100, 200, 100, 0, false, &frame);
    dialog.CreateButton(253, L"child", 110, 110, 50, 20, 0, false, &child);
    dialog.CreateButton(259, L"stranger", 110, 140, 50, 20, 0, false, &stranger);
    EXPECT_TRUE(frame->MoveControl(20, -10));
    EXPECT_EQ(child->GetBoundingBox(), (sRect{130, 100, 180, 120}));
    EXPECT_EQ(GuiLayout::Get(253), (sLayoutRect{130, 100, 50, 20}));
    EXPECT_EQ(stranger->GetX(), 110);
}

TEST_F(DialogTest, AReleaseWithoutADragForgetsTheOriginSoHoveringLaterDragsNothing) {
    CDXUTDialog dialog;
    CDXUTButton* panel;
    dialog.CreateButton(400, L"panel", 0, 0, 60, 40, 0, false, &panel);
    panel->SetMovable(true);
    Mouse(dialog, WM_MOUSEMOVE, 58, 10);
    Mouse(dialog, WM_LBUTTONDOWN, 58, 10, MK_LBUTTON);
    Mouse(dialog, WM_MOUSEMOVE, 65, 10);  // off the control, under the threshold
    Mouse(dialog, WM_LBUTTONUP, 65, 10);
    Mouse(dialog, WM_MOUSEMOVE, 30, 10);  // back over it with the button up
    Mouse(dialog, WM_MOUSEMOVE, 5, 10);
    EXPECT_EQ(panel->GetX(), 0);

    // A dialog offered the release first (the top dialog) leaves a drag in progress to its owner.
    CDXUTDialog top;
    Mouse(dialog, WM_MOUSEMOVE, 30, 10);
    Mouse(dialog, WM_LBUTTONDOWN, 30, 10, MK_LBUTTON);
    Mouse(dialog, WM_MOUSEMOVE, 45, 10);
    EXPECT_EQ(panel->GetX(), 15);
    EXPECT_FALSE(Mouse(top, WM_LBUTTONUP, 45, 10));
    EXPECT_TRUE(Mouse(dialog, WM_LBUTTONUP, 45, 10));
    panel->SetLocation(0, 0);

    // A press at screen column 0 starts a drag as well as any other.
    Mouse(dialog, WM_MOUSEMOVE, 0, 10);
    Mouse(dialog, WM_LBUTTONDOWN, 0, 10, MK_LBUTTON);
    Mouse(dialog, WM_MOUSEMOVE, 20, 10);
    EXPECT_EQ(panel->GetX(), 20);
    ResetControlDrag();
    EXPECT_FALSE(GuiToolkitState().dragging);
    EXPECT_FALSE(GuiToolkitState().hasDragOrigin);
}

TEST_F(DialogTest, TheCaptionTogglesMinimisedAndAMinimisedOrHiddenDialogIgnoresTheRest) {
    CDXUTDialog dialog;
    Watch(dialog);
    dialog.SetLocation(100, 100);
    dialog.SetSize(200, 100);
    dialog.EnableCaption(true);
    dialog.CreateButton(1, L"b", 0, 0, 50, 20, 'B');  // at screen y 118..138 below the caption

    EXPECT_TRUE(Mouse(dialog, WM_LBUTTONDOWN, 150, 105, MK_LBUTTON));
    EXPECT_TRUE(Mouse(dialog, WM_LBUTTONUP, 150, 105));
    EXPECT_TRUE(dialog.GetMinimized());
    EXPECT_FALSE(Mouse(dialog, WM_LBUTTONDOWN, 110, 125, MK_LBUTTON));
    EXPECT_FALSE(Key(dialog, WM_KEYUP, 'B'));
    EXPECT_TRUE(events.empty());

    Mouse(dialog, WM_LBUTTONDOWN, 150, 105, MK_LBUTTON);
    Mouse(dialog, WM_LBUTTONUP, 150, 105);
    EXPECT_FALSE(dialog.GetMinimized());
    Click(dialog, 110, 125);  // the caption height is taken off the point
    EXPECT_EQ(events, (std::vector<sSeenEvent>{{EVENT_BUTTON_CLICKED, 1}}));

    dialog.SetVisible(false);
    EXPECT_FALSE(Key(dialog, WM_KEYUP, 'B'));
    EXPECT_FALSE(Mouse(dialog, WM_LBUTTONDOWN, 150, 105, MK_LBUTTON));
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(DialogTest, AClickOnNothingDropsFocusAndActivationFollowsTheApplication) {
    CDXUTDialog dialog;
    CDXUTButton* button;
    dialog.CreateButton(1, L"b", 0, 0, 50, 20, 0, true, &button);
    dialog.FocusFirstDefault();
    EXPECT_TRUE(button->HasFocus());
    dialog.HandleMessage(nullptr, WM_ACTIVATEAPP, 0, 0);
    EXPECT_FALSE(button->HasFocus());
    dialog.HandleMessage(nullptr, WM_ACTIVATEAPP, 1, 0);
    EXPECT_TRUE(button->HasFocus());

    EXPECT_FALSE(Mouse(dialog, WM_LBUTTONDOWN, 300, 300, MK_LBUTTON));
    EXPECT_EQ(GuiToolkitState().focused, nullptr);
    EXPECT_FALSE(button->HasFocus());
}

TEST_F(DialogTest, DeletingAControlForgetsFocusAndHoverAndKeepsTheOrder) {
    CDXUTDialog dialog;
    CDXUTButton *a, *b, *c;
    dialog.CreateButton(1, L"a", 0, 0, 20, 20, 0, false, &a);
    dialog.CreateButton(2, L"b", 0, 30, 20, 20, 0, true, &b);
    dialog.CreateButton(3, L"c", 0, 60, 20, 20, 0, false, &c);
    dialog.FocusControl(b);
    Mouse(dialog, WM_MOUSEMOVE, 5, 35);
    EXPECT_EQ(hinted, b);

    dialog.DeleteControl(99);  // unknown: nothing
    EXPECT_EQ(dialog.ControlCount(), 3);
    dialog.DeleteControl(2);
    EXPECT_EQ(dialog.ControlCount(), 2);
    EXPECT_EQ(GuiToolkitState().focused, nullptr);
    EXPECT_EQ(dialog.GetMouseOverControl(), nullptr);
    EXPECT_EQ(hinted, nullptr);
    EXPECT_EQ(dialog.GetControl(0), a);
    EXPECT_EQ(dialog.GetControl(1), c);
    EXPECT_EQ(c->GetIndex(), 1);

    dialog.FocusControl(a);
    Key(dialog, WM_KEYDOWN, VK_TAB);
    EXPECT_EQ(GuiToolkitState().focused, c);

    EXPECT_EQ(dialog.FindControl(3, DXUT_CONTROL_STATIC), nullptr);
    EXPECT_EQ(dialog.FindControl(3, DXUT_CONTROL_BUTTON), c);
    dialog.EnableControlById(3, false);
    EXPECT_FALSE(c->IsEnabled());
    dialog.DeleteAllControls();
    EXPECT_EQ(GuiToolkitState().focused, nullptr);
    EXPECT_EQ(dialog.ControlCount(), 0);
    EXPECT_EQ(dialog.AttachControl(nullptr), E_INVALIDARG);
}

TEST_F(DialogTest, ADestroyedDialogLeavesTheRingAndFocusBehind) {
    CDXUTDialog first;
    CDXUTButton* a;
    first.CreateButton(1, L"a", 0, 0, 20, 20, 0, true, &a);
    {
        CDXUTDialog second;
        first.SetNextDialog(&second);
        second.SetNextDialog(&first);
        CDXUTButton* b;
        second.CreateButton(2, L"b", 0, 0, 20, 20, 0, true, &b);
        second.FocusFirstDefault();
    }
    EXPECT_EQ(GuiToolkitState().focused, nullptr);
    EXPECT_EQ(first.NextDialog(), &first);
    EXPECT_EQ(first.PreviousDialog(), &first);
    first.FocusFirstDefault();
    Key(first, WM_KEYDOWN, VK_TAB);
    EXPECT_EQ(GuiToolkitState().focused, a);
}

namespace {
// Every link of the ring has its way back.
void ExpectRingSound(std::initializer_list<const CDXUTDialog*> dialogs) {
    for (const CDXUTDialog* dialog : dialogs) {
        EXPECT_EQ(dialog->NextDialog()->PreviousDialog(), dialog);
        EXPECT_EQ(dialog->PreviousDialog()->NextDialog(), dialog);
    }
}
}  // namespace

TEST_F(DialogTest, RelinkingAndDestroyingKeepEveryRingLinkedBothWays) {
    CDXUTDialog b, c;
    CDXUTButton* button;
    b.CreateButton(2, L"b", 0, 0, 20, 20, 0, true, &button);
    {
        CDXUTDialog a;
        a.SetNextDialog(&b);
        ExpectRingSound({&a, &b});
        a.SetNextDialog(&c);  // c comes in between: a, c, b
        ExpectRingSound({&a, &b, &c});
        EXPECT_EQ(a.NextDialog(), &c);
        EXPECT_EQ(c.NextDialog(), &b);
    }
    ExpectRingSound({&b, &c});
    EXPECT_EQ(b.NextDialog(), &c);
    EXPECT_EQ(c.NextDialog(), &b);
    // Stepping back from b's only control walks b's previous dialogs round to it.
    b.FocusFirstDefault();
    EXPECT_TRUE(Key(b, WM_KEYDOWN, VK_UP));
    EXPECT_EQ(GuiToolkitState().focused, button);

    // A ring of three built link by link; the middle one goes, then one leaves on its own.
    CDXUTDialog d;
    b.SetNextDialog(&c);
    c.SetNextDialog(&d);
    d.SetNextDialog(&b);
    ExpectRingSound({&b, &c, &d});
    EXPECT_EQ(b.NextDialog()->NextDialog()->NextDialog(), &b);
    {
        CDXUTDialog e;
        c.SetNextDialog(&e);
        ExpectRingSound({&b, &c, &d, &e});
        EXPECT_EQ(e.NextDialog(), &d);
    }
    ExpectRingSound({&b, &c, &d});
    EXPECT_EQ(c.NextDialog(), &d);
    d.SetNextDialog(nullptr);
    ExpectRingSound({&b, &c, &d});
    EXPECT_EQ(d.NextDialog(), &d);
    EXPECT_EQ(b.NextDialog(), &c);
    EXPECT_EQ(c.NextDialog(), &b);
}

namespace {
// A control that cannot be attached, counting its own end.
class cUnattachable : public CDXUTButton {
public:
    cUnattachable(CDXUTDialog* dialog, int* freed) : CDXUTButton(dialog), freed_(freed) {}
    ~cUnattachable() override { ++*freed_; }
    HRESULT Initialize() override { return E_FAIL; }

private:
    int* freed_;
};
}  // namespace

TEST_F(DialogTest, ACreatorWhoseControlFailsToAttachFreesItAndKeepsNothing) {
    CDXUTDialog dialog;
    dialog.CreateButton(1, L"kept", 0, 0, 20, 20);
    int freed = 0;
    cUnattachable* out = reinterpret_cast<cUnattachable*>(&dialog);  // anything but null
    EXPECT_EQ(dialog.AddControl(std::make_unique<cUnattachable>(&dialog, &freed), &out), E_FAIL);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(dialog.ControlCount(), 1);
    // No control at all: out of memory, nothing kept.
    CDXUTButton* none = nullptr;
    EXPECT_EQ(dialog.AddControl(std::unique_ptr<CDXUTButton>(), &none), E_OUTOFMEMORY);
    EXPECT_EQ(dialog.ControlCount(), 1);
    EXPECT_EQ(dialog.GetControl(0)->GetIndex(), 0);
}
