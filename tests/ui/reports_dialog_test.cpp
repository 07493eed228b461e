// The reports window over a game built in code: how it opens, the log's slider and texts by number of
// reports, the country list by kind and the country kept, the page tabs kept through a log kind, a city row
// centring the map, and Enter and Escape closing it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/dxut_controls.h"
#include "gui/dxut_edit_box.h"
#include "gui/dxut_frame.h"
#include "gui/dxut_memo.h"
#include "gui/dxut_slider.h"
#include "platform/win_defs.h"
#include "reports_fixture.h"
#include "ui/reports_dialog.h"

namespace {

// Tests drive the window cDialogStatystyk through these helpers. Open puts a new one on the dialog
// stack; the Pick helpers change a control and then hand the dialog the matching event themselves.
// That order matters, as the event names only the control and the dialog has to find the new
// choice in it. Results are read back from the controls by their IDs.
class ReportsDialog : public ReportsTest {
protected:
    // No test deletes the dialog. CloseTopDialogs and then DestroyRetiredDialogs get rid of it, in
    // a test's loop or in TearDown, so the pointer must not be used after that pair of calls.
    cDialogStatystyk* Open() {
        auto* dialog = new cDialogStatystyk();
        OpenDialog(dialog, 0);
        return dialog;
    }
    template <class T>
    static T* Control(cDialog* dialog, int id) {
        // A control of another type than T gives null, and the callers use the result unchecked,
        // so the ID and the type have to match the layout.
        return dynamic_cast<T*>(dialog->FindControlById(id));
    }
    // Picks the row of the list as the player does.
    static void Pick(cDialog* dialog, int listId, int row) {
        auto* list = Control<CDXUTListBox>(dialog, listId);
        list->SelectItem(row, false);
        dialog->OnGuiEvent(EVENT_LISTBOX_SELECTION, listId, list);
    }
    // Looks the row up by its data, because a kind's number is not its place in the list: kind 22
    // stands in row 1 of the statistics tab, after 28. Only the kinds of the main tab now shown
    // can be found.
    static void PickKind(cDialog* dialog, int kind) {
        auto* list = Control<CDXUTListBox>(dialog, cDialogStatystyk::kKinds);
        for (int row = 0; row < list->GetSize(); ++row)
            if (list->GetItem(row)->data == kind) return Pick(dialog, cDialogStatystyk::kKinds, row);
        // Reached only when no row matched, as a match returns at once. FAIL leaves this helper
        // but not the calling test, which goes on with the old kind.
        FAIL() << "no row of kind " << kind;
    }
    static void PickMainTab(cDialog* dialog, int tab) {
        auto* tabs = Control<CDXUTTabFrame>(dialog, cDialogStatystyk::kMainTabs);
        tabs->SelectTab(tab, false);
        dialog->OnGuiEvent(0x801, cDialogStatystyk::kMainTabs, tabs);
    }
    static std::vector<std::wstring> ListTexts(cDialog* dialog, int listId) {
        std::vector<std::wstring> texts;
        auto* list = Control<CDXUTListBox>(dialog, listId);
        for (int row = 0; row < list->GetSize(); ++row) texts.push_back(list->GetItem(row)->Cell(0));
        return texts;
    }
    static bool Shown(cDialog* dialog, int id) { return dialog->FindControlById(id)->IsVisible(); }
};

}  // namespace

// It opens on the general summary of the country at the screen; one the list leaves out gives the first row.
TEST_F(ReportsDialog, ItOpensOnTheGeneralSummaryOfTheViewingCountry) {
    // Arland is the current country, so the list holds Arland and its ally Cirland. Viewing 4
    // (Cirland) therefore opens on row 1, while viewing 2 (Borvia, of the other alliance) is not
    // listed and falls back to row 0, Arland.
    const struct {
        int viewing;  // 0: none set, the current country's
        int shown;
        int row;
    } cases[] = {{0, 1, 0}, {1, 1, 0}, {4, 4, 1}, {2, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.viewing);
        // Set before Open, because the window chooses its country as it opens.
        game->controller.viewingCountry = c.viewing ? game->countries.ById(c.viewing) : nullptr;
        cDialogStatystyk* dialog = Open();
        EXPECT_EQ(dialog->ReportKind(), 28);
        auto* kinds = Control<CDXUTListBox>(dialog, cDialogStatystyk::kKinds);
        ASSERT_EQ(kinds->GetSize(), 8);
        EXPECT_EQ(kinds->GetNextSelectedIndex(-1), 0);
        EXPECT_EQ(kinds->GetItem(0)->Cell(0), L"General summary");
        EXPECT_EQ(ListTexts(dialog, cDialogStatystyk::kCountries), (std::vector<std::wstring>{L"Arland", L"Cirland"}));
        EXPECT_EQ(dialog->SelectedCountry(), game->countries.ById(c.shown));
        EXPECT_EQ(Control<CDXUTListBox>(dialog, cDialogStatystyk::kCountries)->GetNextSelectedIndex(-1), c.row);
        EXPECT_EQ(Control<CDXUTTabFrame>(dialog, cDialogStatystyk::kPageTabs)->GetTabCount(), 4);
        EXPECT_EQ(Control<CDXUTListBox>(dialog, cDialogStatystyk::kPage)->GetSize(), 8) << "the general page's rows";
        for (int id : {cDialogStatystyk::kPageTabs, cDialogStatystyk::kPage}) EXPECT_TRUE(Shown(dialog, id)) << id;
        for (int id :
             {cDialogStatystyk::kCount, cDialogStatystyk::kSlider, cDialogStatystyk::kDate, cDialogStatystyk::kText})
            EXPECT_FALSE(Shown(dialog, id)) << id;
        // The next case needs a window that opens anew, so this one is closed and destroyed first.
        CloseTopDialogs(-1);
        DestroyRetiredDialogs();
    }
}

TEST_F(ReportsDialog, ALogKindShowsItsNewestReportAndTheSliderStepsThroughThem) {
    // The slider counts from 0 and the text from 1: with three reports the maximum is 2, the
    // window starts at 2 with "Report 3 of 3", and a move to 0 gives "Report 1 of 3". With one
    // report or none there is nothing to step through, so the maximum is 0 and the slider is
    // disabled.
    const struct {
        int reports;
        int sliderTo;  // -1: no move
        bool enabled;
        int max, value;
        const wchar_t *count, *date, *text;
    } cases[] = {
        {0, -1, false, 0, 0, L"No reports", L"-", L""},
        {1, -1, false, 0, 0, L"Report 1 of 1", L"1-September-1939, turn 1", L"report 1"},
        {3, -1, true, 2, 2, L"Report 3 of 3", L"1-September-1939, turn 3", L"report 3"},
        {3, 0, true, 2, 0, L"Report 1 of 3", L"1-September-1939, turn 1", L"report 1"},
        {3, 1, true, 2, 1, L"Report 2 of 3", L"1-September-1939, turn 2", L"report 2"},
    };
    game->info.date.year = 1939;
    game->info.date.month = 9;
    for (const auto& c : cases) {
        // The game outlives the case, so without this the reports of earlier cases would be
        // counted too.
        game->reportLog.Clear();
        for (int i = 1; i <= c.reports; ++i) AddReport(22, 1, L"report " + std::to_wstring(i), i);
        // A later report of the same kind from another country: it must neither be counted nor be
        // shown as the newest, and in the first case Arland still has "No reports".
        AddReport(22, 4, L"Cirland's", 9);
        cDialogStatystyk* dialog = Open();
        PickKind(dialog, 22);
        auto* slider = Control<CDXUTSlider>(dialog, cDialogStatystyk::kSlider);
        if (c.sliderTo >= 0) {
            slider->SetValueAndNotify(c.sliderTo, true, false);
            dialog->OnGuiEvent(0x501, cDialogStatystyk::kSlider, slider);
        }
        // The calendar's own text of the game's day (its first day of September 1939).
        const std::wstring date = game->info.date.Format(game->constants);
        EXPECT_EQ(slider->IsEnabled(), c.enabled) << c.reports;
        EXPECT_EQ(slider->GetMin(), 0);
        EXPECT_EQ(slider->GetMax(), c.max);
        EXPECT_EQ(slider->GetValue(), c.value);
        EXPECT_EQ(std::wstring(Control<CDXUTStatic>(dialog, cDialogStatystyk::kCount)->GetText()), c.count);
        std::wstring expectedDate = c.date;
        // Puts the calendar's text in place of all before the comma, so "1-September-1939, turn 3"
        // keeps its ", turn 3". The lone "-" has no comma: find would return npos and the whole
        // text would be replaced, hence the condition.
        if (expectedDate != L"-") expectedDate.replace(0, expectedDate.find(L", "), date);
        EXPECT_EQ(std::wstring(Control<CDXUTEditBox>(dialog, cDialogStatystyk::kDate)->GetText()), expectedDate);
        EXPECT_EQ(std::wstring(Control<CDXUTMemo>(dialog, cDialogStatystyk::kText)->GetText()), c.text);
        EXPECT_FALSE(Shown(dialog, cDialogStatystyk::kPage));
        CloseTopDialogs(-1);
        DestroyRetiredDialogs();
    }
}

TEST_F(ReportsDialog, TheCountryListFollowsTheKindAndKeepsTheCountryWhileItIsListed) {
    cDialogStatystyk* dialog = Open();
    PickKind(dialog, 33);
    EXPECT_EQ(ListTexts(dialog, cDialogStatystyk::kCountries),
              (std::vector<std::wstring>{L"Arland", L"Borvia", L"Cirland", L"Dorn", L"Neutral powers"}));
    // Row 2 of the long list is Cirland. Under kind 34 the list shrinks to Arland and Cirland, so
    // the same country moves to row 1: the window keeps the country, not the row number.
    Pick(dialog, cDialogStatystyk::kCountries, 2);
    EXPECT_EQ(dialog->SelectedCountry()->name, L"Cirland");
    PickKind(dialog, 34);  // Cirland is an ally: kept
    EXPECT_EQ(dialog->SelectedCountry()->name, L"Cirland");
    EXPECT_EQ(Control<CDXUTListBox>(dialog, cDialogStatystyk::kCountries)->GetNextSelectedIndex(-1), 1);
    PickKind(dialog, 33);
    Pick(dialog, cDialogStatystyk::kCountries, 3);
    EXPECT_EQ(dialog->SelectedCountry()->name, L"Dorn");
    PickKind(dialog, 29);  // Dorn is not listed: the first row
    EXPECT_EQ(dialog->SelectedCountry()->name, L"Arland");
    EXPECT_EQ(Control<CDXUTListBox>(dialog, cDialogStatystyk::kCountries)->GetNextSelectedIndex(-1), 0);

    // The events tab shows its own first kind at once, never the statistics page it came from; the
    // statistics tab again shows its first page.
    PickMainTab(dialog, 1);
    auto* kinds = Control<CDXUTListBox>(dialog, cDialogStatystyk::kKinds);
    EXPECT_EQ(kinds->GetSize(), 12);
    ASSERT_EQ(kinds->GetNextSelectedIndex(-1), 0);
    EXPECT_EQ(dialog->ReportKind(), static_cast<int>(kinds->GetItem(0)->data));
    EXPECT_NE(dialog->ReportKind(), 29);
    EXPECT_FALSE(Shown(dialog, cDialogStatystyk::kPage)) << "the log, not a statistics page";
    EXPECT_TRUE(Shown(dialog, cDialogStatystyk::kText));
    PickMainTab(dialog, 0);
    EXPECT_EQ(dialog->ReportKind(), 28);
    EXPECT_EQ(kinds->GetNextSelectedIndex(-1), 0);
    EXPECT_TRUE(Shown(dialog, cDialogStatystyk::kPage));
}

TEST_F(ReportsDialog, PageTabsSurviveALogKindAndACityRowCentresTheMap) {
    cDialogStatystyk* dialog = Open();
    PickKind(dialog, 34);
    auto* tabs = Control<CDXUTTabFrame>(dialog, cDialogStatystyk::kPageTabs);
    ASSERT_EQ(tabs->GetTabCount(), 3);
    tabs->SelectTab(2, false);
    dialog->OnGuiEvent(0x801, cDialogStatystyk::kPageTabs, tabs);
    EXPECT_EQ(Control<CDXUTListBox>(dialog, cDialogStatystyk::kPage)->GetSize(), 3) << "every city";
    PickKind(dialog, 22);
    EXPECT_FALSE(Shown(dialog, cDialogStatystyk::kPageTabs));
    // The log only hides the tabs; as the last page shown before it was also the cities page, tab
    // 2 is still selected.
    PickKind(dialog, 34);
    EXPECT_EQ(tabs->GetSelectedTab(), 2) << "the same page kind keeps its tab";
    // The victory points have two tabs, so a kept tab 2 would point past the last one.
    PickKind(dialog, 29);
    EXPECT_EQ(tabs->GetTabCount(), 2);
    EXPECT_EQ(tabs->GetSelectedTab(), 0) << "another page kind starts on its first tab";

    PickKind(dialog, 34);
    // Selected again, because the visit to kind 29 set the tabs back to 0.
    tabs->SelectTab(2, false);
    dialog->OnGuiEvent(0x801, cDialogStatystyk::kPageTabs, tabs);
    game.host->calls.clear();
    Pick(dialog, cDialogStatystyk::kPage, 1);  // Ford, on the all-cities tab
    EXPECT_EQ(game.host->calls, (std::vector<std::wstring>{L"centre 3,1"}));
    PickKind(dialog, 29);
    game.host->calls.clear();
    // Row 1 here is an alliance, which has no place on the map.
    Pick(dialog, cDialogStatystyk::kPage, 1);
    EXPECT_TRUE(game.host->calls.empty()) << "only city rows move the map";
}

TEST_F(ReportsDialog, EnterAndEscapeCloseItAndEachOpeningStartsAfresh) {
    for (unsigned key : {unsigned{VK_RETURN}, unsigned{VK_ESCAPE}}) {
        cDialogStatystyk* dialog = Open();
        PickKind(dialog, 34);
        Pick(dialog, cDialogStatystyk::kCountries, 1);
        dialog->OnKeyboard(key, true, false);
        // The key alone must take the window off the stack; destroying it is a separate step, done
        // on the next line.
        EXPECT_EQ(FindOpenDialog(cDialogStatystyk::kLayoutId), nullptr) << key;
        DestroyRetiredDialogs();
    }
    // Both rounds left kind 34 and Cirland selected, so the first kind, Arland and tab 0 show that
    // nothing is carried over from a closed window.
    cDialogStatystyk* dialog = Open();
    EXPECT_EQ(dialog->ReportKind(), 28);
    EXPECT_EQ(dialog->SelectedCountry(), game->countries.ById(1));
    EXPECT_EQ(Control<CDXUTTabFrame>(dialog, cDialogStatystyk::kPageTabs)->GetSelectedTab(), 0);
}

TEST_F(ReportsDialog, WithoutACountryListedEveryPageThatNeedsOneStaysEmpty) {
    // Without a current country the list for the general summary is empty, so there is no first
    // row to fall back on and SelectedCountry gives null.
    game->controller.SetCurrentCountry(nullptr, game->countries);
    cDialogStatystyk* dialog = Open();
    EXPECT_EQ(dialog->SelectedCountry(), nullptr);
    EXPECT_EQ(Control<CDXUTListBox>(dialog, cDialogStatystyk::kPage)->GetSize(), 0);
    PickKind(dialog, 22);
    EXPECT_EQ(std::wstring(Control<CDXUTStatic>(dialog, cDialogStatystyk::kCount)->GetText()), L"No reports");
    PickKind(dialog, 29);
    EXPECT_EQ(Control<CDXUTListBox>(dialog, cDialogStatystyk::kPage)->GetSize(), 3) << "the alliances need none";
}
