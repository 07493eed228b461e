// The reports window and the developer tool in a real window under Xvfb, over the demo game, driven by real
// keys: R opens and closes the reports, each page kind drawn; F12 opens the developer tool, 250 typed into
// the production points shows on the information bar with three cheating reports, a country switched to
// human, and Fire on an event that is not there. BRV_SCREENSHOT_DIR keeps the pictures.
#include <gtest/gtest.h>

#include <string>

#include "demo_window_fixture.h"
#include "gui/dxut_controls.h"
#include "gui/dxut_edit_box.h"
#include "gui/dxut_frame.h"
#include "gui/dxut_scroll_bar.h"
#include "kit/format.h"
#include "ui/developer_dialog.h"
#include "ui/dialog_stack.h"
#include "ui/purchases_dialog.h"
#include "ui/info_panel.h"
#include "ui/reports_dialog.h"

namespace {

using namespace demo_window;

class ReportsInWindow : public DemoInWindow {
protected:
    void ToPlayersTurn() {
        ASSERT_TRUE(FramesUntil([&] { return PlayersTurn(); }, std::chrono::seconds(240))) << "the player's turn came";
        Frames(30);
        if (FindOpenDialog(cDialogNowejTury::kLayoutId)) Click(200, 200);
        ASSERT_EQ(gTopDialog, nullptr);
    }
    template <class T>
    static T* Top(int id) {
        return gTopDialog ? dynamic_cast<T*>(gTopDialog->FindControlById(id)) : nullptr;
    }
    // Picks a row of a list of the top dialog as a click on it does.
    static void Pick(int listId, intptr_t data) {
        auto* list = Top<CDXUTListBox>(listId);
        ASSERT_NE(list, nullptr);
        for (int row = 0; row < list->GetSize(); ++row)
            if (list->GetItem(row)->data == data) {
                list->SelectItem(row, false);
                gTopDialog->OnGuiEvent(EVENT_LISTBOX_SELECTION, listId, list);
                return;
            }
        FAIL() << "no row " << data << " in " << listId;
    }
};

}  // namespace

TEST_F(ReportsInWindow, RShowsEveryPageKindAndClosesAgain) {
    ToPlayersTurn();
    // Two ships lost, reported as the sea battles word it: the lost-ships page shows them under its headings.
    const int own = game_->CurrentCountryId();
    game_->AddReport(33, own, Format(gStringBase.LookupText("seabattle_regular_battle"), L"Graf Spee", L"1st Fleet",
                                     L"Nelson", L"United Kingdom", L"North Sea"));
    game_->AddReport(33, own, Format(gStringBase.LookupText("seabattle_submarine_attack"), L"Deutschland",
                                     L"2nd Fleet", L"U-31", L"United Kingdom", L"Bay of Biscay"));
    Key("R");
    auto* dialog = dynamic_cast<cDialogStatystyk*>(FindOpenDialog(cDialogStatystyk::kLayoutId));
    ASSERT_NE(dialog, nullptr);
    Frames(5);
    Capture("reports_summary.png");
    EXPECT_TRUE(HasText(GuiLayout::Get(cDialogStatystyk::kTitle)));
    EXPECT_GT(Top<CDXUTListBox>(cDialogStatystyk::kPage)->GetSize(), 0);
    const struct {
        int kind, tab;
        const char* picture;
    } pages[] = {{29, 0, "reports_vp_alliances.png"}, {29, 1, "reports_vp_countries.png"},
                 {34, 0, "reports_cities.png"},        {34, 2, "reports_cities_all.png"},
                 {33, 0, "reports_lost_ships.png"},    {22, 0, "reports_production.png"}};
    for (const auto& page : pages) {
        Pick(cDialogStatystyk::kKinds, page.kind);
        if (page.tab > 0) {
            auto* tabs = Top<CDXUTTabFrame>(cDialogStatystyk::kPageTabs);
            tabs->SelectTab(page.tab, false);
            dialog->OnGuiEvent(0x801, cDialogStatystyk::kPageTabs, tabs);
        }
        Frames(3);
        Capture(page.picture);
        if (page.kind != 22 && page.kind != 33) {
            EXPECT_GT(Top<CDXUTListBox>(cDialogStatystyk::kPage)->GetSize(), 0) << page.picture;
        }
    }
    Key("R");
    EXPECT_EQ(FindOpenDialog(cDialogStatystyk::kLayoutId), nullptr);
    Key("R");
    ASSERT_NE(FindOpenDialog(cDialogStatystyk::kLayoutId), nullptr);
    Key("Escape");
    EXPECT_EQ(FindOpenDialog(cDialogStatystyk::kLayoutId), nullptr);
    EXPECT_EQ(game_->GetState(), kGamePlayerTurn) << "Escape closed the window, not the game";
}

TEST_F(ReportsInWindow, TheDeveloperToolTypesPointsSwitchesAControllerAndFindsNoEvent) {
    ToPlayersTurn();
    Key("F12");
    ASSERT_NE(FindOpenDialog(cDialogCheatow::kLayoutId), nullptr);
    cCountry& player = *game_->controller.GetCurrentCountry();
    const size_t before = game_->reportLog.Reports().size();
    Frames(3);
    // The whole text selected, then 2, 5 and 0 typed.
    ClickControl(cDialogCheatow::kProduction);
    Top<CDXUTEditBox>(cDialogCheatow::kProduction)->SetText(Top<CDXUTEditBox>(cDialogCheatow::kProduction)->GetText(), true);
    PushSdlText("2");
    Frames(2);
    PushSdlText("5");
    Frames(2);
    PushSdlText("0");
    Frames(3);
    Capture("developer_tool.png");
    EXPECT_DOUBLE_EQ(player.productionPoints, 250.0);
    const size_t countries = static_cast<size_t>(game_->countries.Count());
    ASSERT_EQ(game_->reportLog.Reports().size(), before + 3 * countries);
    EXPECT_EQ(game_->reportLog.Reports().back().text,
              player.name + L" PP changed from 25 to 250 (225 added)");
    auto* shown = dynamic_cast<CDXUTStatic*>(gInfoPanel->FindControlById(cInfoPanel::kProductionPoints));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetText(), L"250");

    // Another country switched to human play.
    cCountry* other = nullptr;
    for (auto& country : game_->countries)
        if (!country->humanControlled && country->isActive && country->politicalStrength >= 0) other = country.get();
    ASSERT_NE(other, nullptr);
    Pick(cDialogCheatow::kCountries, reinterpret_cast<intptr_t>(other));
    EXPECT_TRUE(Top<CDXUTRadioButton>(cDialogCheatow::kAi)->GetChecked()) << "a computer country checks AI";
    ClickControl(cDialogCheatow::kHuman);
    EXPECT_TRUE(other->humanControlled);
    EXPECT_EQ(game_->reportLog.Reports().back().text, other->name + L" controller changed to Human");

    // No event can be found: a box says so, nothing is reported.
    const size_t reports = game_->reportLog.Reports().size();
    ClickControl(cDialogCheatow::kFire);
    EXPECT_NE(FindOpenDialog(cDialogTekstowy::kFrameId), nullptr);
    Frames(2);
    Capture("developer_not_found.png");
    EXPECT_EQ(game_->reportLog.Reports().size(), reports);
    Key("Return");
    ClickControl(cDialogCheatow::kClose);
    EXPECT_EQ(FindOpenDialog(cDialogCheatow::kLayoutId), nullptr);
}

// A strategic movement point bought with P, the other tab and Enter leaves points priced in floats (6.99999995
// of 10 in the demo): the purchases, the information bar and the developer tool show them alike.
TEST_F(ReportsInWindow, AMovementPointBoughtLeavesThePointsShownAlike) {
    ToPlayersTurn();
    cCountry& player = *game_->controller.GetCurrentCountry();
    Key("P");
    auto* purchases = dynamic_cast<cDialogZakupow*>(FindOpenDialog(cDialogZakupow::kLayoutId));
    ASSERT_NE(purchases, nullptr);
    auto* tabs = Top<CDXUTTabFrame>(cDialogZakupow::kTabs);
    ASSERT_NE(tabs, nullptr);
    tabs->SelectTab(3, false);
    purchases->OnGuiEvent(0, cDialogZakupow::kTabs, tabs);
    const int held = player.strategicMovementMax;
    Key("Return");
    Frames(3);
    ASSERT_EQ(player.strategicMovementMax, held + 1) << "a movement point was bought";
    Capture("points_purchases.png");
    const std::wstring whole = std::to_wstring(ShownWholePoints(player.productionPoints));
    EXPECT_EQ(std::wstring(Top<CDXUTEditBox>(cDialogZakupow::kAvailable)->GetText()),
              Format(L"%.2f PP", ShownPoints(player.productionPoints)));
    Key("Escape");
    Key("F12");
    ASSERT_NE(FindOpenDialog(cDialogCheatow::kLayoutId), nullptr);
    Frames(3);
    Capture("points_developer_tool.png");
    EXPECT_EQ(std::wstring(Top<CDXUTEditBox>(cDialogCheatow::kProduction)->GetText()), whole);
    auto* bar = dynamic_cast<CDXUTStatic*>(gInfoPanel->FindControlById(cInfoPanel::kProductionPoints));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(std::wstring(bar->GetText()), whole);
    Key("Escape");
}

// R opens on the player's own country; the wheel over the country list scrolls it, also while the kinds list
// holds the focus.
TEST_F(ReportsInWindow, ItOpensOnThePlayersCountryAndTheWheelScrollsTheCountryList) {
    ToPlayersTurn();
    const cCountry* player = game_->controller.viewingCountry;
    ASSERT_NE(player, nullptr);
    Key("R");
    auto* dialog = dynamic_cast<cDialogStatystyk*>(FindOpenDialog(cDialogStatystyk::kLayoutId));
    ASSERT_NE(dialog, nullptr);
    Frames(3);
    Capture("reports_players_country.png");
    EXPECT_EQ(dialog->SelectedCountry(), player);
    auto* countries = Top<CDXUTListBox>(cDialogStatystyk::kCountries);
    ASSERT_NE(countries, nullptr);
    const int row = countries->GetNextSelectedIndex(-1);
    ASSERT_GE(row, 0);
    EXPECT_EQ(countries->GetItem(row)->data, reinterpret_cast<intptr_t>(player));
    CDXUTScrollBar& bar = countries->ScrollBar();
    EXPECT_LE(bar.GetTrackPos(), row);
    EXPECT_GT(bar.GetTrackPos() + bar.GetPageSize(), row) << "the player's row is in sight";
    // The lost ships list every country: more than the list's rows.
    Pick(cDialogStatystyk::kKinds, 33);
    ASSERT_GT(countries->GetSize(), bar.GetPageSize()) << "the list scrolls";
    for (bool kindsFocused : {false, true}) {
        SCOPED_TRACE(kindsFocused ? "the kinds list focused" : "no focus");
        // As a click on a kind leaves it.
        if (kindsFocused) dialog->FocusControl(Top<CDXUTListBox>(cDialogStatystyk::kKinds));
        bar.SetTrackPos(0);
        PushSdlMouseMotion(countries->GetX() + countries->GetWidth() / 2,
                           countries->GetY() + countries->GetHeight() / 2);
        Frames(2);
        PushSdlWheel(-1);
        Frames(2);
        EXPECT_GT(bar.GetTrackPos(), 0) << "down";
        const int down = bar.GetTrackPos();
        PushSdlWheel(1);
        Frames(2);
        EXPECT_LT(bar.GetTrackPos(), down) << "up";
    }
    Key("Escape");
}
