// The combo box: items and selection, keys on a closed and an open drop-down, mouse, wheel and hotkey.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "gui/dxut_combo_box.h"
#include "toolkit_fixture.h"

namespace {
const sSeenEvent kChanged{EVENT_COMBOBOX_SELECTION_CHANGED, 5};

// A box of 150 by 24 at (10, 10): its drop-down text starts at y 46 with items 12 pixels apart, 8 to a page.
class ComboBoxTest : public ToolkitTest {
protected:
    CDXUTComboBox* Make(CDXUTDialog& dialog, int items) {
        CDXUTComboBox* combo = nullptr;
        dialog.CreateComboBox(5, 10, 10, 150, 24, 'C', true, &combo);
        for (int i = 0; i < items; ++i) combo->AddItem((L"Item " + std::to_wstring(i)).c_str(), 1000 + i);
        return combo;
    }
    static int ItemY(int visibleRow) { return 46 + 12 * visibleRow + 6; }
};
}  // namespace

TEST_F(ComboBoxTest, TheFirstItemIsSelectedAndBadIndexesChangeNothing) {
    CDXUTDialog dialog;
    Watch(dialog);
    CDXUTComboBox* combo = Make(dialog, 0);
    EXPECT_EQ(combo->GetSelectedItem(), nullptr);
    EXPECT_EQ(combo->GetSelectedData(), 0);
    EXPECT_EQ(combo->AddItem(nullptr, 1), E_INVALIDARG);
    dialog.EnableNonUserEvents(true);
    combo->AddItem(L"Paris", 1);
    EXPECT_EQ(events, (std::vector<sSeenEvent>{kChanged}));
    EXPECT_TRUE(sounds.empty());
    combo->AddItem(std::wstring(300, L'x').c_str(), 2);
    EXPECT_EQ(combo->GetSelectedIndex(), 0);
    EXPECT_EQ(combo->GetItem(1)->text.size(), 255u);
    EXPECT_EQ(events.size(), 1u);

    for (int bad : {-1, -7, 2, 100}) {
        EXPECT_EQ(combo->SelectIndex(bad), E_INVALIDARG) << bad;
        EXPECT_EQ(combo->GetSelectedIndex(), 0);
        EXPECT_EQ(combo->GetSelectedItem()->text, L"Paris");
    }
    EXPECT_EQ(combo->SelectByData(77), E_FAIL);
    EXPECT_EQ(combo->SelectByData(2), S_OK);
    EXPECT_EQ(combo->GetSelectedIndex(), 1);
    EXPECT_EQ(combo->FindItem(L"Paris"), 0);
    EXPECT_EQ(combo->FindItem(L"Paris", 1), -1);
    EXPECT_EQ(combo->FindItem(nullptr), -1);
    EXPECT_EQ(combo->FindItem(L"Paris", 9), -1);
    EXPECT_FALSE(combo->ContainsItem(L"Rome"));

    // Data is pointer-sized: a country's address survives.
    static int country;
    combo->AddItem(L"Mine", reinterpret_cast<intptr_t>(&country));
    combo->SelectIndex(2);
    EXPECT_EQ(reinterpret_cast<int*>(combo->GetSelectedData()), &country);
    combo->Clear();
    EXPECT_EQ(combo->GetSelectedIndex(), -1);
    EXPECT_EQ(combo->GetSelectedItem(), nullptr);
}

TEST_F(ComboBoxTest, ArrowsOnAClosedBoxChooseAtOnceOnAnOpenOneOnlyHighlightUntilEnter) {
    CDXUTDialog dialog;
    Watch(dialog);
    CDXUTComboBox* combo = Make(dialog, 5);
    dialog.FocusFirstDefault();
    EXPECT_TRUE(Key(dialog, WM_KEYDOWN, VK_DOWN));
    EXPECT_TRUE(Key(dialog, WM_KEYDOWN, VK_RIGHT));
    EXPECT_EQ(combo->GetSelectedIndex(), 2);
    EXPECT_EQ(events, (std::vector<sSeenEvent>{kChanged, kChanged}));
    EXPECT_EQ(sounds, events);
    Key(dialog, WM_KEYDOWN, VK_UP);
    EXPECT_EQ(combo->GetSelectedIndex(), 1);
    events.clear();
    sounds.clear();

    EXPECT_TRUE(Key(dialog, WM_KEYDOWN, VK_F4));  // opens
    EXPECT_TRUE(combo->IsOpened());
    Key(dialog, WM_KEYDOWN, VK_DOWN);
    Key(dialog, WM_KEYDOWN, VK_DOWN);
    EXPECT_EQ(combo->GetFocusedIndex(), 3);
    EXPECT_EQ(combo->GetSelectedIndex(), 1);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(Key(dialog, WM_KEYDOWN, VK_RETURN));  // the choice, reported once
    EXPECT_FALSE(combo->IsOpened());
    EXPECT_EQ(combo->GetSelectedIndex(), 3);
    EXPECT_EQ(events, (std::vector<sSeenEvent>{kChanged}));
    EXPECT_EQ(sounds, events);
    EXPECT_FALSE(Key(dialog, WM_KEYDOWN, VK_RETURN));  // closed: Enter is the dialog's

    // F4 held down toggles once; closing with F4 reports even without a change.
    events.clear();
    Key(dialog, WM_KEYDOWN, VK_F4);
    EXPECT_TRUE(dialog.HandleMessage(nullptr, WM_KEYDOWN, VK_F4, 1 << 30));
    EXPECT_TRUE(combo->IsOpened());
    Key(dialog, WM_KEYDOWN, VK_F4);
    EXPECT_FALSE(combo->IsOpened());
    EXPECT_EQ(events, (std::vector<sSeenEvent>{kChanged}));
}

TEST_F(ComboBoxTest, TheMouseChoosesInTheDropDownAndAClickElsewhereRevertsButStillReports) {
    CDXUTDialog dialog;
    Watch(dialog);
    CDXUTComboBox* combo = Make(dialog, 5);
    CDXUTButton* below;
    dialog.CreateButton(9, L"Below", 10, 300, 100, 30, 0, false, &below);

    Click(dialog, 50, 20);
    EXPECT_TRUE(combo->IsOpened());
    EXPECT_TRUE(combo->HasFocus());
    Mouse(dialog, WM_MOUSEMOVE, 50, ItemY(3));
    EXPECT_EQ(combo->GetFocusedIndex(), 3);
    EXPECT_TRUE(events.empty());
    Mouse(dialog, WM_LBUTTONDOWN, 50, ItemY(3), MK_LBUTTON);
    EXPECT_FALSE(combo->IsOpened());
    EXPECT_EQ(combo->GetSelectedIndex(), 3);
    EXPECT_EQ(events, (std::vector<sSeenEvent>{kChanged}));
    Mouse(dialog, WM_LBUTTONUP, 50, ItemY(3));

    // Open, highlight another item, click on the button below: the highlight goes, the click goes on.
    Click(dialog, 50, 20);
    Mouse(dialog, WM_MOUSEMOVE, 50, ItemY(1));
    EXPECT_EQ(combo->GetFocusedIndex(), 1);
    EXPECT_TRUE(Mouse(dialog, WM_LBUTTONDOWN, 50, 310, MK_LBUTTON));
    EXPECT_FALSE(combo->IsOpened());
    EXPECT_EQ(combo->GetFocusedIndex(), 3);
    EXPECT_EQ(combo->GetSelectedIndex(), 3);
    EXPECT_TRUE(below->IsPressed());
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(sounds, events);
    Mouse(dialog, WM_LBUTTONUP, 50, 310);

    // A click on the box itself closes it without a choice.
    Click(dialog, 50, 20);
    Mouse(dialog, WM_MOUSEMOVE, 50, ItemY(0));
    Click(dialog, 50, 20);
    EXPECT_FALSE(combo->IsOpened());
    EXPECT_EQ(combo->GetSelectedIndex(), 3);
    EXPECT_EQ(combo->GetFocusedIndex(), 3);
}

TEST_F(ComboBoxTest, TheWheelStepsAClosedBoxAndScrollsAnOpenOne) {
    CDXUTDialog dialog;
    Watch(dialog);
    CDXUTComboBox* combo = Make(dialog, 20);
    dialog.FocusFirstDefault();
    EXPECT_TRUE(Wheel(dialog, -1, 50, 20));  // toward the user: the next item
    EXPECT_TRUE(Wheel(dialog, -1, 50, 20));
    EXPECT_TRUE(Wheel(dialog, 1, 50, 20));
    EXPECT_EQ(combo->GetSelectedIndex(), 1);
    EXPECT_EQ(events.size(), 3u);
    EXPECT_EQ(sounds, events);
    Wheel(dialog, 1, 50, 20);
    Wheel(dialog, 1, 50, 20);  // at the first item: nothing more
    EXPECT_EQ(events.size(), 4u);

    Click(dialog, 50, 20);
    ASSERT_TRUE(combo->IsOpened());
    EXPECT_EQ(combo->ScrollBar().GetPageSize(), 8);
    Wheel(dialog, -2, 50, 80);  // two notches of three lines
    EXPECT_EQ(combo->ScrollBar().GetTrackPos(), 6);
    EXPECT_EQ(combo->GetSelectedIndex(), 0);
    EXPECT_EQ(events.size(), 4u);
    // The rows now start at item 6: a click on the first row chooses it.
    Mouse(dialog, WM_LBUTTONDOWN, 50, ItemY(0), MK_LBUTTON);
    EXPECT_EQ(combo->GetSelectedIndex(), 6);
}

TEST_F(ComboBoxTest, TheHotkeyChoosesTheNextItemWrappingButNotWhileOpen) {
    CDXUTDialog dialog;
    Watch(dialog);
    CDXUTComboBox* combo = Make(dialog, 3);
    combo->SelectIndex(2);
    Key(dialog, WM_KEYUP, 'C');
    EXPECT_EQ(combo->GetSelectedIndex(), 0);
    EXPECT_EQ(events, (std::vector<sSeenEvent>{kChanged}));
    EXPECT_EQ(sounds, events);
    dialog.FocusFirstDefault();
    Key(dialog, WM_KEYDOWN, VK_F4);
    combo->PressHotkey();
    EXPECT_EQ(combo->GetSelectedIndex(), 0);
}

TEST_F(ComboBoxTest, AnOpenBoxDrawsItsDropDownItemsAndHighlight) {
    CDXUTDialog dialog;
    CDXUTComboBox* combo = Make(dialog, 12);
    Frame(dialog);
    EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"Item 0"}));
    dialog.FocusControl(combo);
    Key(dialog, WM_KEYDOWN, VK_F4);
    Key(dialog, WM_KEYDOWN, VK_DOWN);
    auto pieces = Frame(dialog);
    auto texts = Texts();
    ASSERT_EQ(texts.size(), 9u);  // eight rows of the page and the box's own text
    EXPECT_EQ(texts[0], L"Item 0");
    EXPECT_EQ(texts[7], L"Item 7");
    EXPECT_EQ(CountFrom(pieces, 212, 2033), 1);  // the highlight band
    // The band ends where the drop-down's frame does, left of the scroll bar (25 wide), not at the box's edge.
    int frameRight = 0;
    for (const auto& p : pieces)
        if (p.v >= 1957 && p.v < 2033 && p.u >= 212 && p.u < 287) frameRight = std::max(frameRight, p.screen.right);
    EXPECT_EQ(frameRight, 160 - CDXUTComboBox::kScrollBarWidth);
    for (const auto& p : pieces)
        if (p.u == 212 && p.v == 2033) {
            EXPECT_EQ(p.screen, (sRect{10, 58 - 2, 160 - CDXUTComboBox::kScrollBarWidth, 70 + 2}));
        }
    EXPECT_EQ(CountFrom(pieces, 212, 1957), 1);  // the drop-down frame's corner
    EXPECT_EQ(CountFrom(pieces, 259, 1926), 1);  // the drop-down button
}
