// Random mouse, key, character and wheel messages against every value, list and text control with random sizes
// and contents: nothing may crash, and selection, caret, focus, scroll position and value stay in range.
// The seed is BRV_FUZZ_SEED when set; a failure prints it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "framework/gui_layout.h"
#include "gui/dxut_combo_box.h"
#include "gui/dxut_edit_box.h"
#include "gui/dxut_frame.h"
#include "gui/dxut_list_box.h"
#include "gui/dxut_memo.h"
#include "gui/dxut_slider.h"
#include "toolkit_fixture.h"

namespace {

// Holds the random source and what draws on it. SendRandomMessage sends one input at a time, and
// the test checks the ranges after each, so a failure points at the message that caused it.
class ToolkitFuzzTest : public ToolkitTest {
protected:
    // One generator feeds every choice, so adding, removing or reordering a draw changes all that
    // follow it, and an old seed no longer replays the same run. The standard does not fix how
    // distributions map numbers, so a seed may also play differently with another library.
    std::mt19937 rng;
    // Both ends are included, so lo must not be above hi.
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    bool Chance(int percent) { return Pick(0, 99) < percent; }

    std::wstring RandomText(int maxLength) {
        // Includes the characters with a meaning of their own: the bar, backslash, percent sign,
        // line breaks and tab, along with two letters beyond ASCII.
        static const wchar_t kAlphabet[] = L"ab cdXY0123456789%x.-;|\\/:*\r\n\t\u00e9\u4e2d";
        std::wstring text;
        int length = Pick(0, maxLength);
        // The array's size counts the closing null, so the last usable index is the size less 2;
        // one more would put nulls inside the text.
        for (int i = 0; i < length; ++i) text.push_back(kAlphabet[Pick(0, int(std::size(kAlphabet)) - 2)]);
        return text;
    }

    // The last valid position keeps a full page in view: a track of 0 to 20 with a page of 7
    // allows 0 to 13. When everything fits, only the start is valid. A failed assertion leaves
    // just this function, so the caller's loop has to look at HasFatalFailure.
    void CheckScroll(CDXUTScrollBar& bar) {
        int start = bar.GetTrackStart(), end = bar.GetTrackEnd(), page = bar.GetPageSize();
        ASSERT_GE(bar.GetTrackPos(), start);
        if (end - start > page) {
            ASSERT_LE(bar.GetTrackPos() + page, end);
        } else {
            ASSERT_EQ(bar.GetTrackPos(), start);
        }
    }

    void SendRandomMessage(CDXUTDialog& dialog, int width, int height) {
        // Points fall outside the control on all sides, and 200 further down, far enough to reach
        // the second button and whatever opens below.
        int x = Pick(-40, width + 60), y = Pick(-40, height + 200);
        held.clear();
        if (Chance(20)) held.insert(VK_SHIFT);
        if (Chance(20)) held.insert(VK_CONTROL);
        // The same modifiers go into the message as into the held set, so code that reads either
        // one sees the same keys.
        WPARAM keys = (held.count(VK_SHIFT) ? MK_SHIFT : 0) | (held.count(VK_CONTROL) ? MK_CONTROL : 0);
        static const unsigned kKeys[] = {VK_LEFT,  VK_RIGHT, VK_UP,     VK_DOWN, VK_HOME,  VK_END,   VK_PRIOR,
                                         VK_NEXT,  VK_DELETE, VK_INSERT, VK_BACK, VK_RETURN, VK_F4,    VK_TAB,
                                         VK_ESCAPE, VK_SPACE, 'A',       'C',     'V',       'X'};
        // Ten equal chances, of which keys take two and the default case one.
        switch (Pick(0, 9)) {
            case 0: Mouse(dialog, WM_MOUSEMOVE, x, y, keys); break;
            case 1: Mouse(dialog, WM_LBUTTONDOWN, x, y, keys | MK_LBUTTON); break;
            case 2: Mouse(dialog, WM_LBUTTONUP, x, y, keys); break;
            case 3: Mouse(dialog, WM_LBUTTONDBLCLK, x, y, keys | MK_LBUTTON); break;
            case 4: Wheel(dialog, Pick(-5, 5), x, y); break;
            case 5:
            case 6: {
                unsigned key = kKeys[Pick(0, int(std::size(kKeys)) - 1)];
                // Bit 30 of a key message says that the key was already down, so a fifth of them
                // look like auto-repeat.
                LPARAM repeat = Chance(20) ? (1 << 30) : 0;
                dialog.HandleMessage(nullptr, Chance(70) ? WM_KEYDOWN : WM_KEYUP, key, repeat);
                break;
            }
            case 7: Char(dialog, static_cast<wchar_t>(Pick(0, 0x3000))); break;
            case 8: Char(dialog, static_cast<wchar_t>(Pick(0, 31))); break;
            default:
                // This case sends no input. It changes what a later paste finds, moves the clock
                // by up to 0.4 seconds and draws in half the cases, so messages meet both fresh
                // and stale layouts.
                clipboard = RandomText(40);
                now += Pick(0, 400) / 1000.0;
                if (Chance(50)) dialog.Draw(Pick(0, 100) / 1000.0f);
                break;
        }
    }
};

TEST_F(ToolkitFuzzTest, RandomInputKeepsEveryControlInRange) {
    unsigned seed = 20261214;
    if (const char* text = std::getenv("BRV_FUZZ_SEED")) seed = static_cast<unsigned>(std::strtoul(text, nullptr, 10));
    SCOPED_TRACE("BRV_FUZZ_SEED=" + std::to_string(seed));
    rng.seed(seed);

    // Seven kinds over 120 rounds give each kind 17 rounds and the first one 18. The dialog is new
    // in every round.
    for (int round = 0; round < 120 && !HasFatalFailure(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        CDXUTDialog dialog;
        Watch(dialog);
        // One size in ten is tiny, zero or negative, so layouts with no room for their parts are
        // tried as well.
        int width = Chance(10) ? Pick(-5, 30) : Pick(30, 400);
        int height = Chance(10) ? Pick(-5, 30) : Pick(20, 300);
        // Must come before the controls are made: the list box, tab frame and progress bar take
        // their place from this entry.
        Layout(300, 0, 0, width, height);
        int kind = round % 7;
        // Only the pointer for this round's kind is set; the checks after each message use the
        // others' null to skip them.
        CDXUTComboBox* combo = nullptr;
        CDXUTEditBox* edit = nullptr;
        CDXUTListBox* list = nullptr;
        CDXUTMemo* memo = nullptr;
        CDXUTSlider* slider = nullptr;
        CDXUTTabFrame* tabs = nullptr;
        CDXUTProgressBar* bar = nullptr;
        switch (kind) {
            case 0:
                dialog.CreateComboBox(300, 0, 0, width, height, 'C', true, &combo);
                for (int i = Pick(0, 30); i > 0; --i) combo->AddItem(RandomText(20).c_str(), i);
                break;
            case 1: {
                // The program's own text holds nothing that typing could not enter.
                std::wstring text;
                for (wchar_t c : RandomText(80))
                    if (c >= 32 && std::wstring(L"\\/:*?<>;#&|").find(c) == std::wstring::npos) text.push_back(c);
                dialog.CreateEditBox(300, text.c_str(), 0, 0, width, height, true, &edit);
                if (Chance(50)) edit->SetExcludedChars(L"\\/:*?<>;#&|");
                if (Chance(20)) edit->Enable(false);
                break;
            }
            case 2:
                list = dialog.CreateLayoutListBox(300, static_cast<uint32_t>(Pick(0, 3)));
                list->SetColumns(RandomText(20).c_str(), {Pick(0, 60), Pick(0, 60), Pick(0, 60)});
                list->SetColumnSortTypes({Pick(0, 9), Pick(0, 9), Pick(0, 9)});
                list->SetColumnHints(RandomText(20).c_str());
                for (int i = Pick(0, 60); i > 0; --i) list->AddRow(RandomText(30).c_str(), i);
                break;
            case 3: dialog.CreateMemo(300, RandomText(600).c_str(), 0, 0, width, height, true, &memo); break;
            case 4:
                // The maximum can be below the minimum and the value outside both, so creation
                // itself has to bring them into order before the first check.
                dialog.CreateSlider(300, 0, 0, width, height, Pick(-5, 5), Pick(-5, 50), Pick(-10, 60), true, &slider);
                break;
            case 5:
                tabs = dialog.CreateLayoutTabFrame(300);
                // The pages for the tabs are 301 to 319. The tabs' ranges are drawn from 295 to
                // 325, so they can run backwards, overlap, name ids that have no control, or take
                // in the tab frame's own id.
                for (int id = 301; id < 320; ++id) dialog.CreateButton(id, L"b", Pick(0, 100), Pick(0, 100), 30, 20);
                for (int i = Pick(0, 5); i > 0; --i)
                    tabs->AddTab(RandomText(10).c_str(), i, Pick(295, 325), Pick(295, 325));
                break;
            default:
                bar = dialog.CreateLayoutProgressBar(300, Pick(-5, 5), Pick(-5, 50), Pick(-10, 60));
                break;
        }
        // A second control gives clicks and the Tab key somewhere else to take the focus.
        dialog.CreateButton(900, L"other", 0, height + 10, 50, 20);
        dialog.FocusFirstDefault();

        for (int step = 0; step < 400 && !HasFatalFailure(); ++step) {
            SendRandomMessage(dialog, width, height);
            if (combo) {
                ASSERT_GE(combo->GetSelectedIndex(), -1);
                ASSERT_LT(combo->GetSelectedIndex(), combo->GetNumItems());
                ASSERT_GE(combo->GetFocusedIndex(), -1);
                ASSERT_LT(combo->GetFocusedIndex(), combo->GetNumItems());
                ASSERT_EQ(combo->GetSelectedItem() != nullptr, combo->GetSelectedIndex() >= 0);
                CheckScroll(combo->ScrollBar());
            }
            if (edit) {
                int length = edit->GetTextLength();
                ASSERT_GE(edit->GetCaret(), 0);
                // The caret may equal the length, which is the place after the last character.
                ASSERT_LE(edit->GetCaret(), length);
                ASSERT_GE(edit->GetSelectionStart(), 0);
                ASSERT_LE(edit->GetSelectionStart(), length);
                ASSERT_GE(edit->GetFirstVisible(), 0);
                ASSERT_LE(edit->GetFirstVisible(), length);
                for (const wchar_t* c = edit->GetText(); *c; ++c) ASSERT_GE(*c, 32) << "a control character in the text";
                if (const wchar_t* excluded = edit->GetExcludedChars()) {
                    ASSERT_EQ(std::wstring(edit->GetText()).find_first_of(excluded), std::wstring::npos);
                }
            }
            if (list) {
                ASSERT_GE(list->GetSelectedIndex(), -1);
                ASSERT_LT(list->GetSelectedIndex(), list->GetSize());
                ASSERT_GE(list->GetAnchor(), 0);
                // An empty list still has an anchor of 0, hence the floor of 1.
                ASSERT_LT(list->GetAnchor(), std::max(1, list->GetSize()));
                ASSERT_GE(list->GetHoveredRow(), -1);
                ASSERT_LT(list->GetHoveredRow(), list->GetSize());
                CheckScroll(list->ScrollBar());
            }
            if (memo) CheckScroll(memo->ScrollBar());
            if (slider) {
                ASSERT_GE(slider->GetValue(), slider->GetMin());
                ASSERT_LE(slider->GetValue(), slider->GetMax());
            }
            if (tabs) {
                ASSERT_GE(tabs->GetSelectedTab(), -1);
                ASSERT_LT(tabs->GetSelectedTab(), tabs->GetTabCount());
            }
            if (bar) {
                ASSERT_GE(bar->GetValue(), bar->GetMin());
                ASSERT_LE(bar->GetValue(), bar->GetMax());
            }
            // Having no focus is allowed. A focused control must belong to this round's dialog,
            // not to one destroyed in an earlier round.
            CDXUTControl* focused = GuiToolkitState().focused;
            if (focused) {
                ASSERT_EQ(focused->GetDialog(), &dialog);
            }
        }
        // The last message may have left modifiers held, and they should not reach the next
        // round's setup.
        held.clear();
    }
}

}  // namespace
