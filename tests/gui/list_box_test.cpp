// The list box: splitting, sorting by every key type, header clicks, selection by keys and mouse, hover hints.
#include <gtest/gtest.h>

#include <string>

#include "gui/dxut_list_box.h"
#include "toolkit_fixture.h"

namespace {
const sSeenEvent kSelection{EVENT_LISTBOX_SELECTION, 300};
const sSeenEvent kDouble{EVENT_LISTBOX_ITEM_DBLCLK, 300};

// Layout 300: a list of 300 by 200 at the origin. Its rows start at (11, 18), 12 pixels tall, 14 to a page.
class ListBoxTest : public ToolkitTest {
protected:
    CDXUTListBox* Make(CDXUTDialog& dialog, uint32_t style = 0) {
        Layout(300, 0, 0, 300, 200);
        CDXUTListBox* list = dialog.CreateLayoutListBox(300, style);
        Watch(dialog);
        return list;
    }
    static int RowY(int row) { return 18 + 12 * row + 6; }
    std::vector<std::wstring> Column(CDXUTListBox* list, int column) {
        std::vector<std::wstring> out;
        for (int i = 0; i < list->GetSize(); ++i) out.push_back(list->GetItem(i)->Cell(column));
        return out;
    }
    void ClickWith(CDXUTDialog& dialog, int x, int y, unsigned keys) {
        Mouse(dialog, WM_LBUTTONDOWN, x, y, MK_LBUTTON | keys);
        Mouse(dialog, WM_LBUTTONUP, x, y, keys);
    }
};
}  // namespace

TEST_F(ListBoxTest, TextsSplitAtEitherSeparatorAndMissingPiecesAreEmpty) {
    EXPECT_EQ(SplitListText(L"A;;B"), (std::vector<std::wstring>{L"A", L"B"}));
    EXPECT_EQ(SplitListText(L"|x|y;z;"), (std::vector<std::wstring>{L"x", L"y", L"z"}));
    EXPECT_TRUE(SplitListText(L";|").empty());
    EXPECT_TRUE(SplitListText(nullptr).empty());

    CDXUTDialog dialog;
    CDXUTListBox* list = Make(dialog);
    list->SetColumns(L"Name", {40, 30, 30});  // fewer titles than columns
    list->SetColumnHints(L"Who");
    ASSERT_EQ(list->Columns().size(), 3u);
    EXPECT_EQ(list->Columns()[1].title, L"");
    EXPECT_EQ(list->Columns()[2].hint, L"");
    EXPECT_EQ(list->Columns()[0].width, 262 * 40 / 100);
    EXPECT_EQ(list->Columns()[0].textFormat, DT_VCENTER);
    EXPECT_EQ(list->Columns()[1].textFormat, DT_CENTER | DT_VCENTER);
    EXPECT_EQ(list->SetColumnSortTypes({1, 3, 4, 5, 6}), 3);
    list->AddRow(L"only", 1);
    EXPECT_EQ(list->GetItem(0)->Cell(2), L"");
    list->SortListColumn(2);  // a short row sorts as empty
    list->GetItem(0)->SetCells(L" Poland;Human|Hard");
    EXPECT_EQ(list->GetItem(0)->cells, (std::vector<std::wstring>{L" Poland", L"Human", L"Hard"}));
    Frame(dialog);  // draws titles and cells that are not there as empty
}

TEST_F(ListBoxTest, EachSortTypeOrdersByItsKeyAndUnmatchedCellsSortAsZero) {
    struct sCase {
        int type;
        std::vector<const wchar_t*> cells;
        std::vector<std::wstring> ascending;
    } cases[] = {
        {1, {L"beta", L"Alpha", L"alpha"}, {L"Alpha", L"alpha", L"beta"}},
        {3, {L"12 divisions", L"3", L"-4x"}, {L"-4x", L"3", L"12 divisions"}},
        {4, {L"5%", L"100%", L"40%"}, {L"5%", L"40%", L"100%"}},
        {5, {L"2.5", L"2.49", L"-1"}, {L"-1", L"2.49", L"2.5"}},
        {6, {L"70% (3.5/5.0)", L"8% (0.4/5.0)", L"15% (0.8/5.0)"}, {L"8% (0.4/5.0)", L"15% (0.8/5.0)", L"70% (3.5/5.0)"}},
        {7, {L"10x10", L"3x30", L"2x2"}, {L"2x2", L"3x30", L"10x10"}},
        // A cell without a number is key 0 wherever it stands (not the key of the row before it).
        {4, {L"50%", L"n/a", L"-10%"}, {L"-10%", L"n/a", L"50%"}},
        {7, {L"9x9", L"4x", L"1x1"}, {L"4x", L"1x1", L"9x9"}},
    };
    for (const auto& c : cases) {
        CDXUTDialog dialog;
        CDXUTListBox* list = Make(dialog);
        list->SetColumns(L"Key", {100});
        list->SetColumnSortTypes({c.type});
        for (const wchar_t* cell : c.cells) list->AddRow(cell, 0);
        list->ToggleSortColumn(0);
        EXPECT_EQ(Column(list, 0), c.ascending) << c.type;
        list->ToggleSortColumn(0);
        std::vector<std::wstring> descending(c.ascending.rbegin(), c.ascending.rend());
        EXPECT_EQ(Column(list, 0), descending) << c.type;
    }
    // Types 0 and 2 keep the order; huge numbers do not overflow.
    CDXUTDialog dialog;
    CDXUTListBox* list = Make(dialog);
    list->SetColumns(L"A;B;C", {30, 30, 40});
    list->SetColumnSortTypes({0, 2, 7});
    list->AddRow(L"z;z;99999999x99999999", 0);
    list->AddRow(L"a;a;2x2", 0);
    list->SortListColumn(0);
    list->SortListColumn(1);
    EXPECT_EQ(Column(list, 0), (std::vector<std::wstring>{L"z", L"a"}));
    list->SortListColumn(2);
    EXPECT_EQ(Column(list, 0), (std::vector<std::wstring>{L"a", L"z"}));
}

TEST_F(ListBoxTest, HeaderClicksCycleAscendingDescendingAscendingAndKeepTheSelectedRow) {
    CDXUTDialog dialog;
    CDXUTListBox* list = Make(dialog);
    list->SetColumns(L"Country;Divisions", {50, 50});
    list->SetColumnSortTypes({1, 3});
    list->AddRow(L"France;90", 1);
    list->AddRow(L"Belgium;22", 2);
    list->AddRow(L"Germany;105", 3);
    list->SortListColumn(1);  // without a selection: the first row becomes selected, silently
    EXPECT_EQ(list->GetSelectedIndex(), 0);
    EXPECT_EQ(list->GetSelectedData(), 2);
    EXPECT_TRUE(events.empty());
    list->SelectItem(2, false);  // Germany
    const int countryHeader = 20, divisionsHeader = 11 + 131 + 20;
    const std::vector<std::wstring> cycle[] = {{L"Belgium", L"France", L"Germany"},
                                               {L"Germany", L"France", L"Belgium"},
                                               {L"Belgium", L"France", L"Germany"}};
    for (const auto& order : cycle) {
        ClickWith(dialog, countryHeader, 12, 0);
        EXPECT_EQ(Column(list, 0), order);
        EXPECT_EQ(list->GetItem(list->GetSelectedIndex())->data, 3);
        EXPECT_EQ(list->GetLastSortedColumn(), 0);
    }
    ClickWith(dialog, divisionsHeader, 12, 0);  // a new column starts ascending
    EXPECT_EQ(Column(list, 1), (std::vector<std::wstring>{L"22", L"90", L"105"}));
    EXPECT_TRUE(events.empty());
    // The sorted column's separator shows its direction: ascending pieces from x 450.
    auto pieces = Frame(dialog);
    EXPECT_EQ(CountFrom(pieces, 450, 1936), 1);
    EXPECT_EQ(CountFrom(pieces, 475, 1936), 0);
}

// The arrow on a header says how the rows stand: none while they stand as they were added, the sorted
// column's once sorted, none again after a row is added or the list refilled.
TEST_F(ListBoxTest, TheSortArrowShowsOnlyWhileTheRowsStandSorted) {
    CDXUTDialog dialog;
    CDXUTListBox* list = Make(dialog);
    list->SetColumns(L"City;Points", {50, 50});
    list->SetColumnSortTypes({1, 3});
    auto arrows = [&] {
        auto pieces = Frame(dialog);
        return CountFrom(pieces, 450, 1936) + CountFrom(pieces, 475, 1936);
    };
    list->AddRow(L"Warsaw;5", 1);
    list->AddRow(L"Berlin;8", 2);
    EXPECT_EQ(arrows(), 0) << "the rows in the order they came";
    EXPECT_FALSE(list->RowsSorted());
    list->SortListColumn(0);
    EXPECT_EQ(arrows(), 1);
    EXPECT_EQ(Column(list, 0), (std::vector<std::wstring>{L"Berlin", L"Warsaw"}));
    list->AddRow(L"Danzig;2", 3);
    EXPECT_EQ(arrows(), 0) << "a row added at the end breaks the order";
    ClickWith(dialog, 20, 12, 0);
    EXPECT_EQ(Column(list, 0), (std::vector<std::wstring>{L"Berlin", L"Danzig", L"Warsaw"})) << "ascending again";
    EXPECT_EQ(arrows(), 1);
    list->Clear();
    list->AddRow(L"Warsaw;5", 1);
    EXPECT_EQ(arrows(), 0) << "a refill";
}

TEST_F(ListBoxTest, KeysMoveTheSelectionAndShiftExtendsItFromTheAnchor) {
    CDXUTDialog dialog;
    CDXUTListBox* list = Make(dialog, CDXUTListBox::kMultiSelection);
    dialog.FocusControl(list);
    EXPECT_TRUE(Key(dialog, WM_KEYDOWN, VK_DOWN));  // handled on an empty list too
    EXPECT_TRUE(events.empty());
    for (int i = 0; i < 40; ++i) list->AddRow((L"Row " + std::to_wstring(i)).c_str(), i);
    struct {
        unsigned key;
        bool shift;
        int selected;
        std::vector<int> marked;
    } steps[] = {
        {VK_DOWN, false, 0, {0}},  {VK_DOWN, false, 1, {1}},         {VK_DOWN, true, 2, {1, 2}},
        {VK_DOWN, true, 3, {1, 2, 3}}, {VK_UP, true, 2, {1, 2}},      {VK_NEXT, false, 15, {15}},
        {VK_END, false, 39, {39}}, {VK_PRIOR, true, 26, {26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39}},
        {VK_HOME, false, 0, {0}},
    };
    for (const auto& step : steps) {
        if (step.shift) held.insert(VK_SHIFT);
        EXPECT_TRUE(Key(dialog, WM_KEYDOWN, step.key));
        held.clear();
        EXPECT_EQ(list->GetSelectedIndex(), step.selected);
        std::vector<int> marked;
        for (int i = list->GetNextSelectedIndex(-1); i >= 0; i = list->GetNextSelectedIndex(i)) marked.push_back(i);
        EXPECT_EQ(marked, step.marked) << step.selected;
        EXPECT_LE(list->ScrollBar().GetTrackPos(), step.selected);
        EXPECT_GT(list->ScrollBar().GetTrackPos() + list->ScrollBar().GetPageSize(), step.selected);
    }
    EXPECT_EQ(events.size(), std::size(steps));
    EXPECT_EQ(sounds, events);
    EXPECT_FALSE(Key(dialog, WM_KEYDOWN, 'A'));
}

TEST_F(ListBoxTest, ClicksWithCtrlShiftAndBothInMultipleSelection) {
    CDXUTDialog dialog;
    CDXUTListBox* list = Make(dialog, CDXUTListBox::kMultiSelection);
    for (int i = 0; i < 8; ++i) list->AddRow((L"Row " + std::to_wstring(i)).c_str(), i);
    auto marked = [&] {
        std::vector<int> out;
        for (int i = list->GetNextSelectedIndex(-1); i >= 0; i = list->GetNextSelectedIndex(i)) out.push_back(i);
        return out;
    };
    ClickWith(dialog, 50, RowY(1), 0);
    EXPECT_EQ(marked(), (std::vector<int>{1}));
    ClickWith(dialog, 50, RowY(4), MK_SHIFT);
    EXPECT_EQ(marked(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(list->GetAnchor(), 1);
    ClickWith(dialog, 50, RowY(6), MK_CONTROL);  // toggles one row, which becomes the anchor
    EXPECT_EQ(marked(), (std::vector<int>{1, 2, 3, 4, 6}));
    ClickWith(dialog, 50, RowY(3), MK_CONTROL);
    EXPECT_EQ(marked(), (std::vector<int>{1, 2, 4, 6}));
    // Ctrl and Shift: the rows between the anchor (3, now unselected) and the row take its state.
    ClickWith(dialog, 50, RowY(0), MK_CONTROL | MK_SHIFT);
    EXPECT_EQ(marked(), (std::vector<int>{0, 4, 6}));
    EXPECT_EQ(list->GetSelectedIndex(), 3);
    ClickWith(dialog, 50, RowY(5), 0);  // a plain click: one row
    EXPECT_EQ(marked(), (std::vector<int>{5}));
    // Six presses, and the release after the Shift click (its anchor and row differ).
    EXPECT_EQ(std::count(events.begin(), events.end(), kSelection), 7);

    // A double click reports and changes nothing else.
    events.clear();
    sounds.clear();
    Mouse(dialog, WM_LBUTTONDBLCLK, 50, RowY(2), MK_LBUTTON);
    Mouse(dialog, WM_LBUTTONUP, 50, RowY(2));
    EXPECT_EQ(events, (std::vector<sSeenEvent>{kDouble}));
    EXPECT_EQ(sounds, events);
    EXPECT_EQ(marked(), (std::vector<int>{5}));

    // Dragging selects a range from the anchor; the release fixes it and reports without sound.
    events.clear();
    sounds.clear();
    Mouse(dialog, WM_LBUTTONDOWN, 50, RowY(1), MK_LBUTTON);
    Mouse(dialog, WM_MOUSEMOVE, 50, RowY(3), MK_LBUTTON);
    EXPECT_TRUE(list->RowShownSelected(2));
    Mouse(dialog, WM_LBUTTONUP, 50, RowY(3));
    EXPECT_EQ(marked(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(sounds.size(), 1u);  // the press only
    EXPECT_EQ(events.size(), 3u);  // press, move, release
}

// In a list of names that may be cut (saves, games), a name cut with an ellipsis shows whole in its cell's
// hint, so that two long names that look the same cut are told apart; a name shown whole, and any cell of a
// list whose cells are not cut, keep the column's hint.
TEST_F(ListBoxTest, ACutNameShowsWholeInTheHintOfItsCell) {
    CDXUTDialog dialog;
    CDXUTListBox* list = Make(dialog);
    list->SetColumns(L"Name;Saved", {50, 50});
    list->SetColumnHints(L"Save name;Saved on");
    list->SetCellsCut(true);
    const std::wstring first = L"Campaign of the western front, Germany and France at war from 1939";
    const std::wstring second = L"Campaign of the western front, the United Kingdom alone after 1940";
    for (const std::wstring& name : {first, second, std::wstring(L"Short")}) {
        list->AddRow(L"", 0);
        list->GetItem(list->GetSize() - 1)->cells = {name, L"39.09.01"};
    }
    const struct {
        int x, row;
        std::wstring hint;
    } steps[] = {
        {30, 0, first}, {30, 1, second}, {30, 2, L"Save name"}, {200, 0, L"Saved on"}, {30, 0, first}, {30, 5, L"Save name"},
    };
    for (const auto& step : steps) {
        hinted = nullptr;
        Mouse(dialog, WM_MOUSEMOVE, step.x, RowY(step.row));
        ASSERT_NE(list->GetHint(), nullptr);
        EXPECT_EQ(std::wstring(list->GetHint()), step.hint) << step.x << "," << step.row;
        EXPECT_EQ(hinted, list) << "the hint reads the new text at once";
    }
    list->SetCellsCut(false);
    Mouse(dialog, WM_MOUSEMOVE, 30, RowY(1));
    EXPECT_STREQ(list->GetHint(), L"Save name") << "a cut cell of another list is a fault of its layout, not a name";
}

TEST_F(ListBoxTest, AColumnsHeaderHintShowsOverItsRowsAndTallRowsHaveTheirOwnPage) {
    CDXUTDialog dialog;
    CDXUTListBox* list = Make(dialog);
    list->SetColumns(L"Name;Strength", {50, 50});
    list->SetColumnHints(L"Unit name;Strength points");
    list->AddRow(L"1st Panzer;10", 1);
    Mouse(dialog, WM_MOUSEMOVE, 200, RowY(5));  // over column 2, below the rows
    EXPECT_EQ(list->GetHoveredColumn(), 1);
    EXPECT_EQ(list->GetHoveredRow(), -1);
    ASSERT_NE(list->GetHint(), nullptr);
    EXPECT_STREQ(list->GetHint(), L"Strength points");
    EXPECT_EQ(hinted, list);
    Mouse(dialog, WM_MOUSEMOVE, 30, RowY(0));
    EXPECT_STREQ(list->GetHint(), L"Unit name");
    EXPECT_EQ(list->GetHoveredRow(), 0);
    Mouse(dialog, WM_MOUSEMOVE, 600, 600);
    EXPECT_EQ(list->GetHoveredRow(), -1);
    EXPECT_EQ(list->GetHoveredColumn(), -1);

    EXPECT_EQ(list->ScrollBar().GetPageSize(), 176 / 12);
    CDXUTDialog other;
    Layout(301, 0, 0, 300, 200);
    CDXUTListBox* tall = other.CreateLayoutListBox(301, CDXUTListBox::kTallRows);
    EXPECT_EQ(tall->GetRowHeight(), 30);
    EXPECT_EQ(tall->ScrollBar().GetPageSize(), 176 / 30);
}

TEST_F(ListBoxTest, TheWheelScrollsByTheSystemLinesAndClearForgetsTheSelection) {
    CDXUTDialog dialog;
    CDXUTListBox* list = Make(dialog);
    for (int i = 0; i < 30; ++i) list->AddRow(L"r", i);
    Mouse(dialog, WM_MOUSEMOVE, 50, RowY(2));
    ASSERT_EQ(list->GetHoveredRow(), 2);
    EXPECT_TRUE(Wheel(dialog, -2, 50, RowY(2)));
    EXPECT_EQ(list->ScrollBar().GetTrackPos(), 6);
    EXPECT_EQ(list->GetHoveredRow(), 8) << "the row the resting pointer is on now";
    list->SelectItem(29, true);
    EXPECT_EQ(events, (std::vector<sSeenEvent>{kSelection}));
    list->SelectItem(29, true);  // from input: reported even without a change
    EXPECT_EQ(events.size(), 2u);
    list->SelectItem(-5, false);
    EXPECT_EQ(list->GetSelectedIndex(), 0);
    list->Clear();
    EXPECT_EQ(list->GetSelectedIndex(), -1);
    EXPECT_EQ(list->GetSelectedData(), 0);
    EXPECT_EQ(list->GetNextSelectedIndex(-2), -1);
    list->SelectItem(3, true);  // nothing on an empty list
    EXPECT_EQ(events.size(), 2u);
}

// The wheel scrolls the list under the pointer, though another holds the focus; off every list the focused one.
TEST_F(ListBoxTest, TheWheelScrollsTheListUnderThePointerNotTheFocusedOne) {
    CDXUTDialog dialog;
    CDXUTListBox* focused = Make(dialog);
    Layout(301, 400, 0, 300, 200);
    CDXUTListBox* other = dialog.CreateLayoutListBox(301, 0);
    for (int i = 0; i < 30; ++i) {
        focused->AddRow(L"r", i);
        other->AddRow(L"r", i);
    }
    Click(dialog, 50, RowY(0));
    ASSERT_TRUE(focused->HasFocus());
    const struct {
        int x;
        int focusedPos, otherPos;
    } cases[] = {{450, 0, 3}, {50, 3, 3}, {350, 6, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_TRUE(Wheel(dialog, -1, c.x, RowY(2)));
        EXPECT_EQ(focused->ScrollBar().GetTrackPos(), c.focusedPos);
        EXPECT_EQ(other->ScrollBar().GetTrackPos(), c.otherPos);
    }
    EXPECT_TRUE(focused->HasFocus()) << "the wheel moves no focus";
}
