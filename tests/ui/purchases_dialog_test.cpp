// The purchases dialog over a game built in code: the rows of each tab, the level radios against the
// technology, the buy button and its hint by the first refusal that holds, and buying into the pools.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../game/game_fixture.h"
#include "framework/gui_layout.h"
#include "framework/preferences.h"
#include "gui/dxut_controls.h"
#include "gui/dxut_edit_box.h"
#include "gui/dxut_frame.h"
#include "gui/dxut_list_box.h"
#include "gui/gui_framework.h"
#include "gui/gui_resources.h"
#include "kit/format.h"
#include "platform/render_backend.h"
#include "platform/thread_check.h"
#include "platform/win_defs.h"
#include "test_support.h"
#include "ui/country_stats.h"
#include "ui/developer_dialog.h"
#include "ui/dialog_stack.h"
#include "ui/game_panels.h"
#include "ui/info_panel.h"
#include "ui/purchases_dialog.h"
#include "units/unit.h"

namespace {

// A fixture that puts a small set of prices and technology levels into a game built in code, then
// lets each test drive cDialogZakupow through its event and keyboard handlers. No frame loop runs,
// so after changing a control directly the helpers must deliver the matching event themselves.
class PurchasesDialog : public ::testing::Test {
protected:
    void SetUp() override {
        SetMainThread();
        // The size 1280x720 stands in three places, the backend, the resolution globals and the
        // layout file's name; change them together.
        UseRecordingBackend(1280, 720);
        ResetGuiToolkitState();
        GetGuiResources().OnDeviceCreated();
        gResolutionX = 1280;
        gResolutionY = 720;
        GuiLayout::Load((std::filesystem::path(BRV_SOURCE_DIR) / "data" / "GUI_1280x720.csv").wstring());
        LoadEnglishTexts();
        cCountry& c = *game->countries.ById(1);
        cScenarioConstants& k = c.constants;
        // The index moves 7 places a level: 58, 65, 72, 79 and 86 for levels 1 to 5. With the 1.5
        // set below, a corps costs 10 x 1.5 = 15.00 at level 1.
        for (int level = 1; level <= 5; ++level) k.SetFloat(57 + 7 * (level - 1) + 1, 9.0f + level);  // corps 10..14
        k.SetFloat(822 + 1, 1.5f);
        // The rise counts from level 1, so level 3 costs 1 + 2 x 0.20 = 1.4 times its base.
        k.SetInt(835, 20);             // +20 % a level
        k.SetInt(72 + 21, 8);          // tactical bomber strength
        k.SetFloat(812 + 21, 2.0f);
        k.SetInt(836, 10);
        k.SetFloat(798 + 41, 80.0f);   // battleship
        k.SetFloat(842, 2.0f);         // a movement point: 2 + 1 a point held
        k.SetFloat(845, 1.0f);
        // The same 3 comes back as the delivery cell in the list and as availableIn of a bought
        // corps.
        k.SetInt(1162 + 1, 3);         // infantry corps: 3 impulses
        k.SetInt(381, 30);
        c.strategicMovementMax = 3;
        // Three different limits, so that one country gives a branch open in part (3), one closed
        // altogether (0) and one that forces a chosen level 3 down (2).
        c.techLevel[kTechArtillery] = 3;
        c.techLevel[kTechTanks] = 0;
        c.techLevel[kTechAircraft] = 2;
        c.SetUnitTypeName(1, L"Infantry Corps");
        // The tests build the dialog without naming a country, so the one it shows has to be
        // current before any dialog is constructed.
        game->controller.SetCurrentCountry(&c, game->countries);
    }
    // Also clears up after a test that an ASSERT ended early with its dialog still open. It runs
    // before the fixture's members are destroyed, so the opened dialogs go while the game still
    // exists.
    void TearDown() override {
        if (gTopDialog) CloseTopDialogs(-1);
        DestroyRetiredDialogs();
        ResetGuiToolkitState();
    }
    cCountry& Country() { return *game->countries.ById(1); }
    // A missing control gives "?", so the comparison in the test fails with a readable value where
    // a null pointer would crash it.
    static std::wstring Box(cDialog& d, int id) {
        auto* box = static_cast<CDXUTEditBox*>(d.FindControl(id, DXUT_CONTROL_EDITBOX));
        return box ? std::wstring(box->GetText()) : L"?";
    }
    static CDXUTListBox* List(cDialog& d) {
        return dynamic_cast<CDXUTListBox*>(d.FindControlById(cDialogZakupow::kItems));
    }
    // Level radios have consecutive IDs counted from 1: level 3 is kLevelBase + 3.
    static CDXUTRadioButton* Radio(cDialog& d, int level) {
        return dynamic_cast<CDXUTRadioButton*>(d.FindControlById(cDialogZakupow::kLevelBase + level));
    }
    static std::wstring Hint(cDialog& d) { return d.FindControlById(cDialogZakupow::kBuy)->GetHint(); }
    // Selects a row as the player would.
    static void Pick(cDialogZakupow& d, int row) {
        // The row is set before the event is sent, so the handler already finds the new selection
        // in the list.
        List(d)->SelectItem(row, false);
        d.OnGuiEvent(0, cDialogZakupow::kItems, nullptr);
    }
    // Tabs count from 0: land units, aircraft, ships, others. As in Pick, the control changes
    // first and the dialog hears of it second.
    static void Tab(cDialogZakupow& d, int tab) {
        dynamic_cast<CDXUTTabFrame*>(d.FindControlById(cDialogZakupow::kTabs))->SelectTab(tab, false);
        d.OnGuiEvent(0, cDialogZakupow::kTabs, nullptr);
    }
    // gtest builds a new fixture for each test, so points spent and units bought in one test do
    // not reach the next.
    sCodeGame game;
};

}  // namespace

TEST_F(PurchasesDialog, RowsShowDeliveryAndThePricesUpToTheTechnology) {
    Country().productionPoints = 100.0;
    cDialogZakupow dialog;
    CDXUTListBox* list = List(dialog);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetSize(), 7);
    // Column 1 is the delivery and columns 2 to 6 are levels 1 to 5, so the price of level n
    // stands in column n + 1.
    const sListRow& corps = *list->GetItem(1);
    EXPECT_EQ(corps.data, 1);
    EXPECT_EQ(corps.Cell(1), L"3");
    EXPECT_EQ(corps.Cell(2), L"15.00");
    EXPECT_EQ(corps.Cell(4), L"25.20");  // level 3: 12 x 1.5 x 1.4
    EXPECT_EQ(corps.Cell(5), L"-");      // above artillery 3
    // Armour follows tanks, at 0: no level at all.
    for (int column = 2; column <= 6; ++column) EXPECT_EQ(list->GetItem(4)->Cell(column), L"-") << column;
    // A null lastCell leaves the price cell unchecked. For aircraft, column 6 is level 5, above
    // the technology of 2, hence the dash.
    const struct {
        int tab, rows;
        const wchar_t* lastCell;
    } tabs[] = {{1, 3, L"-"}, {2, 4, nullptr}, {3, 3, nullptr}};
    for (const auto& t : tabs) {
        Tab(dialog, t.tab);
        EXPECT_EQ(list->GetSize(), t.rows) << t.tab;
        if (t.lastCell) {
            EXPECT_EQ(list->GetItem(1)->Cell(6), t.lastCell) << t.tab;
        }
    }
    // Others: the movement point at 3 held x 1 + 2.
    EXPECT_EQ(list->GetItem(0)->data, kItemStrategicMovement);
    // On this tab column 1 holds the price, where the land rows have the delivery.
    EXPECT_EQ(list->GetItem(0)->Cell(1), L"5.00");
}

TEST_F(PurchasesDialog, TheFirstRefusalThatHoldsDisablesBuy) {
    cCountry& c = Country();
    // The cases use the level a new dialog starts with, which the price of 15.00 shows to be 1.
    // The 500 points of the last case rule out a shortage, leaving the technology as the reason.
    const struct {
        int row;
        double pp;
        bool enabled;
        const char* hint;
    } cases[] = {
        {1, 15.0, true, "purchase_buy_hint"},  // the price exactly
        {1, 14.0, false, "purchase_buy_hint_not_enough_pp"},
        {4, 500.0, false, "purchase_buy_hint_above_tech_level"},  // armour with tanks at 0
    };
    for (const auto& e : cases) {
        // The points are set before the dialog is built, and each case gets a new dialog, so no
        // selection carries over.
        c.productionPoints = e.pp;
        cDialogZakupow dialog;
        Pick(dialog, e.row);
        EXPECT_EQ(dialog.FindControlById(cDialogZakupow::kBuy)->IsEnabled(), e.enabled) << e.hint;
        std::wstring expected = gStringBase.LookupText(e.hint);
        // This text has amounts filled in, so the whole sentence is spelled out: 15.00 - 14.00 =
        // 1.00 short.
        if (std::string(e.hint) == "purchase_buy_hint_not_enough_pp")
            expected = L"Not enough production points: the item costs 15.00 PP, 1.00 PP short.";
        EXPECT_EQ(Hint(dialog), expected) << e.hint;
        EXPECT_EQ(Box(dialog, cDialogZakupow::kAvailable), Format(L"%.2f PP", e.pp));
    }
}

TEST_F(PurchasesDialog, TheLevelFollowsTheTechnologyAndSurvivesItemsWithoutLevels) {
    Country().productionPoints = 100.0;
    cDialogZakupow dialog;
    Pick(dialog, 1);
    dialog.OnKeyboard('3', true, false);
    EXPECT_EQ(dialog.SelectedLevel(), 3);
    EXPECT_EQ(Box(dialog, cDialogZakupow::kCost), L"25.20 PP");
    // The numeric keypad chooses levels as the digit row does, and a key for a disabled radio
    // leaves the level alone.
    dialog.OnKeyboard(VK_NUMPAD0 + 4, true, false);  // above artillery 3: disabled
    EXPECT_EQ(dialog.SelectedLevel(), 3);
    // Armour with tanks at 0: every radio disabled, the level kept.
    Pick(dialog, 4);
    EXPECT_EQ(dialog.SelectedLevel(), 3);
    for (int level = 1; level <= 5; ++level) EXPECT_FALSE(Radio(dialog, level)->IsEnabled()) << level;
    // Ships hide the radios and keep the level too.
    Tab(dialog, 2);
    EXPECT_FALSE(Radio(dialog, 1)->IsVisible());
    // Item numbers run on across the tabs: 7 land rows are 0 to 6, 3 aircraft 7 to 9, so the first
    // ship is 10.
    EXPECT_EQ(dialog.SelectedItem(), 10);
    EXPECT_EQ(dialog.SelectedLevel(), 3);
    // Aircraft at 2: the level comes down to 2, its radio checked.
    dialog.OnKeyboard(VK_LEFT, true, false);
    // Left goes back one tab, from ships to aircraft, and selects its first row.
    EXPECT_EQ(dialog.SelectedItem(), 7);
    EXPECT_EQ(dialog.SelectedLevel(), 2);
    EXPECT_TRUE(Radio(dialog, 2)->GetChecked());
    EXPECT_FALSE(Radio(dialog, 3)->GetChecked());
    EXPECT_TRUE(Radio(dialog, 2)->IsEnabled());
    EXPECT_FALSE(Radio(dialog, 3)->IsEnabled());
    dialog.OnKeyboard(VK_DOWN, true, false);
    EXPECT_EQ(dialog.SelectedItem(), 8);
    ASSERT_NE(dialog.Template(), nullptr);
    // The item number is not the unit type: item 8 is a unit of type 21, the number added to 72
    // and 812 in the constants above.
    EXPECT_EQ(dialog.Template()->GetType(), 21);
    ASSERT_NE(dynamic_cast<const cJednostka*>(dialog.Template()), nullptr);
    EXPECT_EQ(dynamic_cast<const cJednostka*>(dialog.Template())->level, 2);
    EXPECT_EQ(Box(dialog, cDialogZakupow::kCost), L"17.60 PP");  // 8 x 2, one rise of 10 %
}

// A level radio above the technology says why it is out of reach, from the purchase's own check: which
// technology and at what level; a level within reach keeps its description whatever the points.
TEST_F(PurchasesDialog, ALevelAboveTheTechnologySaysWhichTechnologyHoldsItBack) {
    // With no points at all nothing can be bought, so a radio that is still enabled proves that
    // points play no part in it.
    Country().productionPoints = 0.0;
    cDialogZakupow dialog;
    // The text looked up is itself a format, filled with the technology's name and the level the
    // country holds, not the level asked for: level 4 of a corps reports artillery 3.
    auto refusal = [](const char* technology, int level) {
        return Format(gStringBase.LookupText("purchase_level_hint_above_tech_level_%s_%i"),
                      gStringBase.LookupText(technology), level);
    };
    const struct {
        int tab, row, level;
        bool enabled;
        std::wstring hint;
    } cases[] = {
        {0, 1, 3, true, gStringBase.LookupText("purchase_level3_hint")},
        {0, 1, 4, false, refusal("country_stats_technology_artillery", 3)},
        {0, 4, 1, false, refusal("country_stats_technology_tanks", 0)},  // armour
        {1, 0, 2, true, gStringBase.LookupText("purchase_level2_hint")},
        {1, 0, 5, false, refusal("country_stats_technology_aircrafts", 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "tab " << c.tab << " row " << c.row << " level " << c.level);
        Tab(dialog, c.tab);
        Pick(dialog, c.row);
        CDXUTRadioButton* radio = Radio(dialog, c.level);
        ASSERT_NE(radio, nullptr);
        EXPECT_EQ(radio->IsEnabled(), c.enabled);
        // Checked first because building a std::wstring from a null pointer is undefined.
        ASSERT_NE(radio->GetHint(), nullptr);
        EXPECT_EQ(std::wstring(radio->GetHint()), c.hint);
        // Compared with this one refusal only: at 0 points a level within reach may still be
        // refused for another reason.
        EXPECT_EQ(radio->IsEnabled(), CheckPurchase(Country(), *game, dialog.SelectedItem(), c.level) !=
                                          ePurchaseRefusal::kAboveTechLevel)
            << "the radio and the purchase agree";
    }
}

TEST_F(PurchasesDialog, BuyingPutsTheUnitInThePoolAndRepricesThePoints) {
    cCountry& c = Country();
    c.productionPoints = 40.0;
    // Read before the dialog exists, so an ID taken by the unit it shows as a template would make
    // the bought unit's ID too high.
    const int nextLand = game->units.nextIds.land;
    // Allocated with new because an opened dialog belongs to the dialog stack; the test never
    // deletes it and must not use it after DestroyRetiredDialogs.
    auto* dialog = new cDialogZakupow();
    OpenDialog(dialog, 0);
    Pick(*dialog, 1);
    const size_t pool = game->units.landAirPool.size();
    dialog->OnKeyboard(VK_RETURN, true, false);
    ASSERT_EQ(game->units.landAirPool.size(), pool + 1);
    const cUnit* unit = game->units.landAirPool.back();
    EXPECT_EQ(unit->GetType(), 1);
    EXPECT_EQ(unit->owner, 1);
    EXPECT_EQ(unit->availableIn, 3);
    EXPECT_EQ(unit->id, nextLand + 1) << "the counter shown took no ID";
    // 40 - 15 = 25, exact in binary, as are the later balances.
    EXPECT_DOUBLE_EQ(c.productionPoints, 25.0);
    EXPECT_EQ(Box(*dialog, cDialogZakupow::kAvailable), L"25.00 PP");
    EXPECT_EQ(dialog->SelectedItem(), 1) << "the selection stays";
    // 25 left: one more corps, then 10 left and Enter does nothing.
    dialog->OnGuiEvent(0, cDialogZakupow::kBuy, nullptr);
    // The event before this bought the second corps, 25 - 15 = 10. This Enter finds 10 against a
    // price of 15, so the pool grows by two in all, not three.
    dialog->OnKeyboard(VK_RETURN, true, false);
    EXPECT_EQ(game->units.landAirPool.size(), pool + 2);
    EXPECT_DOUBLE_EQ(c.productionPoints, 10.0);
    EXPECT_FALSE(dialog->FindControlById(cDialogZakupow::kBuy)->IsEnabled());
    // A movement point at 5: the next one costs 6 and the list says so.
    Tab(*dialog, 3);
    EXPECT_EQ(dialog->Template(), nullptr);
    dialog->OnKeyboard(VK_RETURN, true, false);
    // The point cost 2 + 3 x 1 = 5 and left 5. With 4 held the next costs 2 + 4 x 1 = 6, which
    // disables the button again.
    EXPECT_EQ(c.strategicMovementMax, 4);
    EXPECT_DOUBLE_EQ(c.productionPoints, 5.0);
    EXPECT_EQ(List(*dialog)->GetItem(0)->Cell(1), L"6.00");
    EXPECT_EQ(Box(*dialog, cDialogZakupow::kCost), L"6.00 PP");
    EXPECT_FALSE(dialog->FindControlById(cDialogZakupow::kBuy)->IsEnabled());
    dialog->OnKeyboard(VK_ESCAPE, true, false);
    DestroyRetiredDialogs();
    EXPECT_EQ(gTopDialog, nullptr);
}

// A movement point priced in floats: 30 held x 0.1 cost 3.0000000447 and leave 6.9999999553 of 10 points. Every
// screen that shows them rounds them alike (the developer tool read 6 where the others read 7).
TEST_F(PurchasesDialog, AfterBuyingAMovementPointEveryScreenShowsThePointsAlike) {
    cCountry& c = Country();
    // With no fixed part, the price is the points held times 0.1f, a float slightly above 0.1;
    // that excess is what pushes the balance under 7.
    c.constants.SetFloat(842, 0.0f);
    c.constants.SetFloat(845, 0.1f);
    c.strategicMovementMax = 30;
    c.productionPoints = 10.0;
    // RefreshInfoPanel and InfoPanel below need the panels. TearDown does not destroy them, so
    // this test does so itself at its end.
    CreateGamePanels();
    auto* dialog = new cDialogZakupow();
    OpenDialog(dialog, 0);
    Tab(*dialog, 3);
    dialog->OnKeyboard(VK_RETURN, true, false);
    ASSERT_EQ(c.strategicMovementMax, 31);
    // Guards the premise: were the balance 7 or more, cutting off the fraction would also give 7
    // and the checks below would prove nothing.
    ASSERT_LT(c.productionPoints, 7.0);
    EXPECT_EQ(Box(*dialog, cDialogZakupow::kAvailable), L"7.00 PP");
    // The next point is priced at 31 x 0.1.
    EXPECT_EQ(Box(*dialog, cDialogZakupow::kCost), L"3.10 PP");
    RefreshInfoPanel();
    EXPECT_EQ(InfoPanel()->ControlText(cInfoPanel::kProductionPoints), L"7");
    auto* developer = new cDialogCheatow();
    OpenDialog(developer, 0);
    EXPECT_EQ(Box(*developer, cDialogCheatow::kProduction), L"7");
    // A bare page with one list box receives the statistics rows, so the country statistics dialog
    // need not be opened.
    CDXUTDialog page;
    page.CreateLayoutListBox(221, 0);
    auto* rows = dynamic_cast<CDXUTListBox*>(page.FindControlById(221));
    ASSERT_NE(rows, nullptr);
    FillCountryStatsPage(rows, *game, c, kStatsResources);
    EXPECT_EQ(rows->GetItem(0)->Cell(1), L"7");
    CloseTopDialogs(-1);
    DestroyRetiredDialogs();
    DestroyGamePanels();
}
