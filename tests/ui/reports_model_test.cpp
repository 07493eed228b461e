// The reports window's model: the kinds of each main tab, the country list by kind, the log as a country
// sees it (with the defenders' paired kinds) and the rows of the victory-points, cities and lost-ships pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports_fixture.h"
#include "ui/reports_model.h"

TEST_F(ReportsTest, EachMainTabListsItsKindsInOrderAndEveryOtherKindShowsTheLog) {
    // The order is compared too, as the window starts a main tab on its first row: 28 for the
    // statistics, 18 for the events.
    std::vector<int> statistics, events;
    for (const sReportKindRow& row : ReportKindRows(0)) statistics.push_back(row.kind);
    for (const sReportKindRow& row : ReportKindRows(1)) events.push_back(row.kind);
    EXPECT_EQ(statistics, (std::vector<int>{28, 22, 26, 23, 24, 29, 34, 33}));
    EXPECT_EQ(events, (std::vector<int>{18, 20, 16, 0, 1, 8, 2, 14, 12, 21, 25, 30}));
    EXPECT_EQ(ReportKindRows(7).size(), 8u) << "any tab but the events is the statistics";
    // Four kinds have a page of their own. The others fall through to the log, even -5, which no
    // row names, so a number that is no kind still finds a page.
    const struct {
        int kind, page;
    } pages[] = {{28, kReportPageStatistics}, {29, kReportPageVictoryPoints}, {33, kReportPageLostShips},
                 {34, kReportPageCities},     {22, kReportPageLog},           {0, kReportPageLog},
                 {-5, kReportPageLog}};
    for (const auto& p : pages) EXPECT_EQ(ReportPageOf(p.kind), p.page) << p.kind;
}

TEST_F(ReportsTest, TheCountryListHoldsTheCurrentCountryAndItsAlliesOrForTheLostShipsEveryCountryThatTakesTurns) {
    // A current of 0 names no country: the list by alliance is then empty, while that of kind 33
    // does not depend on the current country and stays the same. Neutral powers, with strength 0,
    // is in it, but Placeholder, with -1, is not.
    const struct {
        int current, kind;
        std::vector<std::wstring> names;
    } cases[] = {
        {1, 22, {L"Arland", L"Cirland"}},  // not the inactive Estmark nor the special Albion
        {1, 28, {L"Arland", L"Cirland"}},
        {2, 0, {L"Borvia"}},
        {5, 22, {L"Dorn"}},  // a neutral country is allied with nobody, yet lists itself
        {1, 33, {L"Arland", L"Borvia", L"Cirland", L"Dorn", L"Neutral powers"}},
        {0, 22, {}},  // no current country
        {0, 33, {L"Arland", L"Borvia", L"Cirland", L"Dorn", L"Neutral powers"}},
    };
    for (const auto& c : cases) {
        game->controller.SetCurrentCountry(game->countries.ById(c.current), game->countries);
        EXPECT_EQ(Names(ReportCountries(*game, c.kind)), c.names) << c.current << " " << c.kind;
    }
}

TEST_F(ReportsTest, TheLogOfAKindIsTheCountrysOwnOldestFirstAndTheDefendersReportsJoinTheirAttackers) {
    // Kind 2 also collects the reports of kind 3, in the order of the log and not one kind after
    // the other, which gives attack, defence, attack. The pairing goes one way: kind 3 asked for
    // by itself gives only its own report. Kind 12 shows the report of 13 though it has none
    // itself.
    AddReport(2, 1, L"air attack", 1);
    AddReport(3, 1, L"air defence", 2);
    // Cirland's report of a fitting kind, which Arland's log must leave out.
    AddReport(3, 4, L"someone else's", 2);
    AddReport(13, 1, L"bombed", 3);
    AddReport(2, 1, L"air attack again", 4);
    AddReport(22, 1, L"production", 4);
    const struct {
        int kind;
        std::vector<std::wstring> texts;
    } cases[] = {
        {2, {L"air attack", L"air defence", L"air attack again"}},
        {12, {L"bombed"}},
        {14, {}},
        {22, {L"production"}},
        {3, {L"air defence"}},  // no row of its own, yet a kind of the log
    };
    for (const auto& c : cases) {
        std::vector<std::wstring> texts;
        for (const sReport& report : CopyReports(*game, 1, c.kind)) texts.push_back(report.text);
        EXPECT_EQ(texts, c.texts) << c.kind;
    }
    EXPECT_EQ(PairedReportKind(2), 3);
    EXPECT_EQ(PairedReportKind(12), 13);
    EXPECT_EQ(PairedReportKind(14), 15);
    EXPECT_EQ(PairedReportKind(0), -1);
}

TEST_F(ReportsTest, AReportIsShownWithItsCountDateAndTextAndNoReportShowsTheEmptyPage) {
    std::vector<sReport> reports(3);
    // Day and turn grow with the index, so report 2 reads day 3, turn 12, and a mix-up of reports
    // shows in the date as well as in the text.
    for (int i = 0; i < 3; ++i) {
        reports[static_cast<size_t>(i)].text = L"text " + std::to_wstring(i);
        reports[static_cast<size_t>(i)].day = 1 + i;
        reports[static_cast<size_t>(i)].month = 9;
        reports[static_cast<size_t>(i)].year = 1939;
        reports[static_cast<size_t>(i)].turn = 10 + i;
    }
    // An index of -1 asks for the newest report and 9 is cut down to the last, so with three
    // reports both give index 2. For an empty log the shown index is itself -1, which a caller
    // must not use as a position.
    const struct {
        size_t count;
        int index;
        int shown;
        bool enabled;
        const wchar_t *countText, *date, *text;
    } cases[] = {
        {0, -1, -1, false, L"No reports", L"-", L""},
        {1, -1, 0, false, L"Report 1 of 1", L"1-September-1939, turn 10", L"text 0"},
        {3, -1, 2, true, L"Report 3 of 3", L"3-September-1939, turn 12", L"text 2"},  // the newest
        {3, 0, 0, true, L"Report 1 of 3", L"1-September-1939, turn 10", L"text 0"},
        {3, 9, 2, true, L"Report 3 of 3", L"3-September-1939, turn 12", L"text 2"},
    };
    for (const auto& c : cases) {
        const std::vector<sReport> some(reports.begin(), reports.begin() + static_cast<long>(c.count));
        const sReportLogView view = ViewReport(some, c.index);
        EXPECT_EQ(view.count, static_cast<int>(c.count));
        EXPECT_EQ(view.index, c.shown) << c.count << " " << c.index;
        EXPECT_EQ(view.sliderEnabled, c.enabled);
        EXPECT_EQ(view.countText, c.countText);
        EXPECT_EQ(view.dateText, c.date);
        EXPECT_EQ(view.text, c.text);
    }
}

TEST_F(ReportsTest, TheVictoryPointsPageCountsAlliancesAndEveryActiveCountryButTheLastAndTheSpecial) {
    CDXUTListBox list;
    // Tab 0 gives the alliances and tab 1 the countries; neither needs a selected country, hence
    // the null.
    FillReportList(list, *game, kReportPageVictoryPoints, 0, nullptr);
    // Capital (5) held by Arland, Ford (2) and Mine (1) by Borvia.
    EXPECT_EQ(Rows(list), (std::vector<std::wstring>{L"Allies;5", L"Axis;3", L"Comintern;0"}));
    FillReportList(list, *game, kReportPageVictoryPoints, 1, nullptr);
    // Estmark (inactive), Albion (special) and Neutral powers (the last) are missing; Placeholder
    // stays in despite its strength of -1, unlike in the window's country list.
    EXPECT_EQ(Rows(list), (std::vector<std::wstring>{L"Arland;Allies;5", L"Borvia;Axis;3", L"Placeholder;Neutral countries;0",
                                                     L"Cirland;Allies;0", L"Dorn;Neutral countries;0"}));
    // There is no tab 2 on this page, so the five rows of the fill before have to go and none
    // come.
    FillReportList(list, *game, kReportPageVictoryPoints, 2, nullptr);
    EXPECT_EQ(list.GetSize(), 0);
}

TEST_F(ReportsTest, TheCitiesPageListsTheControlledTheOwnedOrEveryCityWithTheCityAsRowData) {
    const cCountry* arland = game->countries.ById(1);
    // Tab 0 lists what Arland controls, tab 1 what it owns and tab 2 all cities. Ford shows the
    // difference: owned by Arland but held by Borvia, it is missing from tab 0, names its
    // controller on tab 1, and on tab 2 has the owner over the controller. The data are the
    // cities' numbers from 1, in the order they were added.
    const struct {
        int tab;
        std::vector<std::wstring> rows;
        std::vector<intptr_t> data;
    } cases[] = {
        {0, {L"Capital;Arland;City (supply source);5;2.5;7;10;(1, 1)"}, {1}},
        {1,
         {L"Capital;Arland;City (supply source);5;2.5;7;10;(1, 1)", L"Ford;Borvia;City;2;2.5;4;10;(3, 1)"},
         {1, 2}},
        {2,
         {L"Capital;Arland\nArland;City (supply source);5;2.5;7;10;(1, 1)", L"Ford;Arland\nBorvia;City;2;2.5;4;10;(3, 1)",
          L"Mine;Borvia\nBorvia;Resources;1;2.5;4;10;(4, 2)"},
         {1, 2, 3}},
        {3, {}, {}},
    };
    CDXUTListBox list;
    for (const auto& c : cases) {
        FillReportList(list, *game, kReportPageCities, c.tab, arland);
        EXPECT_EQ(Rows(list), c.rows) << c.tab;
        std::vector<intptr_t> data;
        for (int i = 0; i < list.GetSize(); ++i) data.push_back(list.GetItem(i)->data);
        EXPECT_EQ(data, c.data) << c.tab;
        // Only tab 2 puts two lines into a cell. The same list is filled again for tab 3, so the
        // style has to be set back and not merely switched on.
        EXPECT_EQ(list.GetListStyle(), c.tab == 2 ? CDXUTListBox::kTallRows : 0u);
    }
    FillReportList(list, *game, kReportPageCities, 0, nullptr);
    EXPECT_EQ(list.GetSize(), 0) << "without a country the page stays empty";
}

TEST_F(ReportsTest, TheLostShipsPageSplitsTheReportsOwnCellsAndAddsItsDateAndTurn) {
    // The text is split at the semicolon, so this report gives the cells Hood and Battleship; the
    // day, with the turn on a second line, follows as the last cell. A report with three cells of
    // its own fills the four headings.
    AddReport(33, 1, L"Hood;Battleship", 3);
    AddReport(33, 2, L"Other;Cruiser", 3);
    AddReport(33, 1, L"Glorious;Carrier", 7);
    CDXUTListBox list;
    FillReportList(list, *game, kReportPageLostShips, 0, game->countries.ById(1));
    // The calendar's own text of the day.
    const std::wstring date = game->info.date.Format(game->constants);
    EXPECT_EQ(Rows(list), (std::vector<std::wstring>{L"Hood;Battleship;" + date + L"\nturn 3",
                                                     L"Glorious;Carrier;" + date + L"\nturn 7"}));
    // The date cell holds two lines, so this page needs tall rows as well.
    EXPECT_EQ(list.GetListStyle(), CDXUTListBox::kTallRows);
    EXPECT_EQ(ReportPageTabs(kReportPageLostShips), (std::vector<std::wstring>{L"Naval units"}));
    // The headings say what the game's reports put in each column: the ship over its fleet, the ship that sank
    // her over its country, the sea zone or port over the kind of fight, the day over the turn.
    std::vector<std::wstring> titles;
    for (const sListColumn& column : list.Columns()) titles.push_back(column.title);
    EXPECT_EQ(titles, (std::vector<std::wstring>{L"Ship and fleet", L"Sunk by", L"Where and how", L"Date and turn"}));
    EXPECT_EQ(ReportPageTabs(kReportPageLog).size(), 0u);
}
