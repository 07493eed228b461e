// Random logs through every page of the reports window and random text into the developer tool's number
// boxes (seeded): separators, percent signs, line breaks and 8 KB texts never break a page, and the points
// always end where the typed text says, within what a save holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "game/developer_orders.h"
#include "gui/dxut_controls.h"
#include "gui/dxut_edit_box.h"
#include "gui/dxut_frame.h"
#include "gui/dxut_memo.h"
#include "gui/dxut_slider.h"
#include "kit/stored_ranges.h"
#include "reports_fixture.h"
#include "ui/developer_dialog.h"
#include "ui/reports_dialog.h"
#include "ui/reports_model.h"

namespace {

// Draws a length from 0 to maxLength and appends whole pieces until it is reached, so the text can
// end slightly longer: with a length of 5 and 4 characters so far, "%s" brings it to 6. A draw of
// 0 gives an empty text.
std::wstring RandomText(std::mt19937& random, size_t maxLength) {
    static const std::wstring kPieces[] = {L";", L"|", L"%", L"%s", L"%d", L"%n", L"\n", L"\r\n", L"a", L"Z", L" ",
                                           L"0", L"9", L"-", L"+", L"\u00e9", L"\u4e2d", L"\U0001F600", L"\\", L"\t"};
    std::wstring text;
    const size_t length = std::uniform_int_distribution<size_t>(0, maxLength)(random);
    while (text.size() < length) text += kPieces[random() % std::size(kPieces)];
    return text;
}

template <class T>
T* Control(cDialog* dialog, int id) {
    return dynamic_cast<T*>(dialog->FindControlById(id));
}

}  // namespace

TEST_F(ReportsTest, RandomLogsGoThroughEveryPageOfTheWindow) {
    std::mt19937 random(52);
    for (int i = 0; i < 300; ++i) {
        sReport report;
        // Kinds from -2 to 37, which takes in numbers without a row in the window.
        report.kind = static_cast<int>(random() % 40) - 2;
        report.countryId = static_cast<int>(random() % 11) - 1;  // also IDs that name no country
        // Six of the 300 reports, at 0, 50 and so on to 250, may grow to about 8 KB.
        report.text = RandomText(random, i % 50 == 0 ? 8192 : 200);
        game->AddReport(report);
    }
    auto* dialog = new cDialogStatystyk();
    OpenDialog(dialog, 0);
    auto pick = [&](int listId, int row) {
        auto* list = Control<CDXUTListBox>(dialog, listId);
        list->SelectItem(row, false);
        dialog->OnGuiEvent(EVENT_LISTBOX_SELECTION, listId, list);
    };
    // Arland has an ally in the list, Borvia stands alone in its alliance and Dorn is neutral. The
    // window stays open through all three, so it also has to cope with a change of the current
    // country.
    for (int current : {1, 2, 5}) {
        game->controller.SetCurrentCountry(game->countries.ById(current), game->countries);
        for (int mainTab : {0, 1}) {
            auto* mainTabs = Control<CDXUTTabFrame>(dialog, cDialogStatystyk::kMainTabs);
            mainTabs->SelectTab(mainTab, false);
            dialog->OnGuiEvent(0x801, cDialogStatystyk::kMainTabs, mainTabs);
            // Read after the tab event, which refills the list: 8 kinds for the statistics, 12 for
            // the events.
            const int kinds = Control<CDXUTListBox>(dialog, cDialogStatystyk::kKinds)->GetSize();
            for (int kind = 0; kind < kinds; ++kind) {
                pick(cDialogStatystyk::kKinds, kind);
                // Read anew for each kind, since the lost ships list more countries than the
                // others.
                const int countries = Control<CDXUTListBox>(dialog, cDialogStatystyk::kCountries)->GetSize();
                for (int country = 0; country < countries; ++country) {
                    pick(cDialogStatystyk::kCountries, country);
                    SCOPED_TRACE(std::to_string(dialog->ReportKind()) + " " + std::to_string(country));
                    // The slider belongs to the log. For the other pages the test goes through
                    // their tabs, and the continue skips the log's checks.
                    if (ReportPageOf(dialog->ReportKind()) != kReportPageLog) {
                        auto* tabs = Control<CDXUTTabFrame>(dialog, cDialogStatystyk::kPageTabs);
                        for (int tab = 0; tab < tabs->GetTabCount(); ++tab) {
                            tabs->SelectTab(tab, false);
                            dialog->OnGuiEvent(0x801, cDialogStatystyk::kPageTabs, tabs);
                        }
                        continue;
                    }
                    // Every report of the log, oldest to newest, shows its own text.
                    auto* slider = Control<CDXUTSlider>(dialog, cDialogStatystyk::kSlider);
                    const std::vector<sReport>& reports = dialog->Reports();
                    // The size is turned into an int before 1 is taken off, as an unsigned 0 - 1
                    // would wrap round; an empty log gives a maximum of 0.
                    ASSERT_EQ(slider->GetMax(), std::max(0, static_cast<int>(reports.size()) - 1));
                    for (int at = 0; at < static_cast<int>(reports.size()); ++at) {
                        slider->SetValueAndNotify(at, true, false);
                        dialog->OnGuiEvent(0x501, cDialogStatystyk::kSlider, slider);
                        // The log may hold only the selected country's reports, though the random
                        // ones carry the IDs of many countries and of none.
                        EXPECT_EQ(reports[static_cast<size_t>(at)].countryId, dialog->SelectedCountry()->id);
                        EXPECT_EQ(std::wstring(Control<CDXUTStatic>(dialog, cDialogStatystyk::kCount)->GetText()),
                                  L"Report " + std::to_wstring(at + 1) + L" of " + std::to_wstring(reports.size()));
                    }
                }
            }
        }
    }
}

TEST_F(ReportsTest, RandomTextInTheNumberBoxesSetsThePointsItReadsAs) {
    std::mt19937 random(177);
    auto* dialog = new cDialogCheatow();
    OpenDialog(dialog, 0);
    cCountry& country = *game->countries.ById(1);
    // Numbers at the edges of a 32-bit int and, with twenty digits, beyond 64 bits, so that
    // reading them has to deal with overflow.
    static const std::wstring kLong[] = {L"99999999999999999999", L"-99999999999999999999", L"2147483647", L"-2147483648"};
    for (int i = 0; i < 400; ++i) {
        const int id = std::vector<int>{cDialogCheatow::kProduction, cDialogCheatow::kDiplomacy,
                                        cDialogCheatow::kEventId}[random() % 3];
        std::wstring text = RandomText(random, 24);
        // About one text in four gets such a number in front, with the random rest behind it.
        if (random() % 4 == 0) text = kLong[random() % std::size(kLong)] + text;
        auto* box = Control<CDXUTEditBox>(dialog, id);
        box->SetText(text.c_str());
        dialog->OnGuiEvent(EVENT_EDITBOX_CHANGE, id, box);
        // Read from the box and not from text, so the expected value rests on what the box really
        // holds.
        const int expected = ReadTypedNumber(box->GetText());
        // The lowest reading allowed is one above the smallest int, so the value can be negated
        // without overflow; "-2147483648" tries this edge.
        EXPECT_GE(expected, -2147483647);
        // Points end within what a save holds; the event ID is taken as read.
        const int points = std::clamp(expected, -kMaxCount, kMaxCount);
        if (id == cDialogCheatow::kProduction) EXPECT_EQ(country.productionPoints, static_cast<double>(points));
        else if (id == cDialogCheatow::kDiplomacy) EXPECT_EQ(country.diplomaticPoints, points);
        else EXPECT_EQ(gEventIdToFire, expected);
    }
    // A global that outlives the fixture, so the last random number must not stay for later tests.
    gEventIdToFire = 1000;
}
