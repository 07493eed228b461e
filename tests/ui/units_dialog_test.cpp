// The units manager dialog over a game built in code, with the recording backend: the filters and the
// button's states, the kept mode and filters, centring (a ship through its fleet's node), text columns
// sorted as text, the keys, and a deploy round trip through the map click.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../game/game_fixture.h"
#include "game/map_input.h"
#include "countries/country.h"
#include "framework/gui_layout.h"
#include "framework/preferences.h"
#include "framework/string_base.h"
#include "gui/dxut_controls.h"
#include "gui/dxut_frame.h"
#include "gui/dxut_list_box.h"
#include "gui/gui_framework.h"
#include "gui/gui_resources.h"
#include "kit/format.h"
#include "map/cities.h"
#include "map/sea_graph.h"
#include "platform/render_backend.h"
#include "platform/thread_check.h"
#include "platform/win_defs.h"
#include "ui/dialog_stack.h"
#include "ui/map_pick_dialog.h"
#include "ui/message_box.h"
#include "ui/units_dialog.h"
#include "units/fleet.h"

namespace {

// The program host's part: the deploying click resumes the hidden dialog on top, and a pick is called off as
// the program calls it off. With `resultFirst` the click opens a result over the hidden dialog instead, as a
// strike's combat result does, and the result's close resumes it.
class cUnitsHost : public cRecordingHost {
public:
    void ResumeHiddenTopDialog() override {
        cRecordingHost::ResumeHiddenTopDialog();
        if (resultFirst) {
            OpenDialog(new cDialogTekstowy(L"The result", L"Result"), 0);
            return;
        }
        if (gTopDialog && !gTopDialog->GetVisible()) gTopDialog->OnResume();
    }
    bool CallOffMapPick() override {
        cMapPickDialog* pick = RunningMapPick();
        if (!pick) return false;
        pick->CallOffPick();
        return true;
    }
    bool resultFirst = false;
};

// Arland (1) holds columns 0-2: a supplied city at (1,1), infantry "Land 1" at (0,0), armour "Land 2" at
// (2,3), a fighter at (1,3), a cruiser in a fleet lying in the port node of (0,2) (own-unit hex (0,3)).
class UnitsDialog : public ::testing::Test {
protected:
    UnitsDialog() : game(std::make_unique<cUnitsHost>()) {}
    void SetUp() override {
        SetMainThread();
        UseRecordingBackend(1280, 720);
        ResetGuiToolkitState();
        GetGuiResources().OnDeviceCreated();
        gResolutionX = 1280;
        gResolutionY = 720;
        GuiLayout::Load((std::filesystem::path(BRV_SOURCE_DIR) / "data" / "GUI_1280x720.csv").wstring());
        LoadEnglishTexts();
        gUnitsListMode = eManagerMode::kOnMap;
        gUnitFilters = {};
        gUnitsAutoCenter = true;
        gDelays.fill(0.0f);
        auto* city = new cCity;
        city->column = 1;
        city->row = 1;
        city->type = CITY_REGULAR;
        city->supplyTable.assign(3, 30);
        city->convoyFlags.assign(3, 0);
        game->cities.push_back(city);
        game->map->GetHex(1, 1).city = city;
        infantry = game.AddLand(1, 0, 0, 1);
        game->map->GetHex(0, 0).unit = infantry;
        armour = game.AddLand(1, 2, 3, 2);
        armour->SetType(kArmoured);
        game->map->GetHex(2, 3).unit = armour;
        game.AddAir(1, 1, 3, 3);
        sWezelGrafuMorz node;
        node.id = 1;
        node.type = SEA_NODE_PORT;
        node.name = L"Harbour";
        node.column = 0;
        node.row = 2;
        node.ownUnitColumn = 0;
        node.ownUnitRow = 3;
        game->seaGraph.Nodes().push_back(node);
        game->map->GetHex(0, 3).anchoredSeaNode = 1;
        auto* fleet = new cFleet;
        fleet->id = 1;
        fleet->owner = 1;
        fleet->node = 1;
        fleet->SetName(L"Home Fleet");
        game->fleets.push_back(fleet);
        cJednostkaMorska* cruiser = game.AddShip(1, kCruiser, 4, 1);
        cruiser->fleet = fleet;
        game->controller.SetCurrentCountry(game->countries.ById(1), game->countries);
    }
    void TearDown() override {
        if (gTopDialog) CloseTopDialogs(-1);
        DestroyRetiredDialogs();
        ResetGuiToolkitState();
    }

    cDialogJednostek* Open() {
        auto* dialog = new cDialogJednostek(1);
        OpenDialog(dialog, 0);
        return dialog;
    }
    cJednostkaLadowa* AddRecruit(int id, int availableIn) {
        auto* unit = new cJednostkaLadowa;
        unit->id = id;
        unit->owner = 1;
        unit->inReserve = true;
        unit->availableIn = availableIn;
        unit->SetName(L"Recruit " + std::to_wstring(id));
        game->units.landAirPool.push_back(unit);
        return unit;
    }
    CDXUTListBox* List(cDialog* dialog) {
        return static_cast<CDXUTListBox*>(dialog->FindControl(cDialogJednostek::kList, DXUT_CONTROL_LISTBOX));
    }
    std::vector<std::wstring> Names(cDialog* dialog) {
        std::vector<std::wstring> names;
        CDXUTListBox* list = List(dialog);
        for (int i = 0; i < list->GetSize(); ++i) names.push_back(list->GetItem(i)->Cell(0));
        return names;
    }
    CDXUTTabFrame* Tabs(cDialog* dialog, int id) { return static_cast<CDXUTTabFrame*>(dialog->FindControlById(id)); }
    CDXUTCheckBox* Box(cDialog* dialog, int id) { return static_cast<CDXUTCheckBox*>(dialog->FindControlById(id)); }
    void Key(cDialog* dialog, unsigned key) { dialog->OnKeyboard(key, true, false); }
    std::wstring Hint(cDialog* dialog, int id) { return dialog->FindControlById(id)->GetHint(); }
    bool Enabled(cDialog* dialog, int id) { return dialog->FindControlById(id)->IsEnabled(); }
    std::wstring Text(const char* key) { return gStringBase.LookupText(key); }
    // Whether a static control of the dialog shows the text.
    static bool HasStatic(cDialog& dialog, const std::wstring& text) {
        for (int k = 0; k < dialog.ControlCount(); ++k)
            if (auto* label = dynamic_cast<CDXUTStatic*>(dialog.GetControl(k)); label && label->GetText() == text) return true;
        return false;
    }
    int MarkedHexes() {
        int marked = 0;
        for (int column = 0; column < 6; ++column)
            for (int row = 0; row < 4; ++row) marked += (game->map->GetHex(column, row).highlightBits & ~1) != 0;
        return marked;
    }

    sCodeGame game;
    cJednostkaLadowa* infantry = nullptr;
    cJednostkaLadowa* armour = nullptr;
};

}  // namespace

TEST_F(UnitsDialog, FiltersAndTheButtonByCategory) {
    cDialogJednostek* dialog = Open();
    EXPECT_EQ(Names(dialog), (std::vector<std::wstring>{L"Land 1", L"Land 2"}));
    EXPECT_EQ(dialog->SelectedId(), 1);
    EXPECT_TRUE(Enabled(dialog, cDialogJednostek::kAct));
    EXPECT_EQ(Hint(dialog, cDialogJednostek::kAct), Text("units_mgr_select_hint"));
    EXPECT_EQ(std::wstring(Box(dialog, cDialogJednostek::kLandBoxes + static_cast<int>(kArmoured))->GetText()),
              GetUnitSubtypeNameKey(kArmoured) + L" (1+[0])");
    // Keys: 5 hides the armour (type 4), 0 hides every type, 9 shows them again.
    const struct {
        unsigned key;
        std::vector<std::wstring> names;
    } keys[] = {{'5', {L"Land 1"}}, {'0', {}}, {VK_NUMPAD0 + 9, {L"Land 1", L"Land 2"}}};
    for (const auto& k : keys) {
        Key(dialog, k.key);
        EXPECT_EQ(Names(dialog), k.names) << k.key;
    }
    Key(dialog, '0');
    EXPECT_FALSE(Enabled(dialog, cDialogJednostek::kAct));
    EXPECT_EQ(Hint(dialog, cDialogJednostek::kAct), Text("units_mgr_select_hint_no_unit_selected"));
    EXPECT_EQ(gUnitFilters.land & 0x7Fu, 0u);
    // Right: the air tab keeps its own filter.
    Key(dialog, VK_RIGHT);
    EXPECT_EQ(dialog->Category(), kCategoryAir);
    EXPECT_EQ(Names(dialog), std::vector<std::wstring>{L"Air 3"});
    Key(dialog, VK_RIGHT);
    EXPECT_EQ(Names(dialog), std::vector<std::wstring>{L"Ship 4"});
    EXPECT_EQ(List(dialog)->GetItem(0)->Cell(3), L"Home Fleet");
    EXPECT_EQ(List(dialog)->GetItem(0)->Cell(4), L"Harbour");
}

TEST_F(UnitsDialog, ModeAndFiltersOutliveTheDialogWhichReopensOnTheLandTab) {
    AddRecruit(10, 2);
    cDialogJednostek* dialog = Open();
    Key(dialog, '1');  // infantry off
    Key(dialog, VK_RIGHT);
    Key(dialog, 'D');
    EXPECT_EQ(gUnitsListMode, eManagerMode::kToDeploy);
    EXPECT_FALSE(dialog->FindControlById(cDialogJednostek::kAutoCenter)->IsVisible());
    CloseTopDialogs(1);
    DestroyRetiredDialogs();
    dialog = Open();
    EXPECT_EQ(dialog->Category(), kCategoryLand);
    EXPECT_EQ(Tabs(dialog, cDialogJednostek::kModeTabs)->GetSelectedTab(), 1);
    EXPECT_FALSE(Box(dialog, cDialogJednostek::kLandBoxes)->GetChecked());
    EXPECT_TRUE(Names(dialog).empty());  // the recruit is infantry
    Key(dialog, '9');
    EXPECT_EQ(Names(dialog), std::vector<std::wstring>{L"Recruit 10"});
    EXPECT_EQ(std::wstring(Box(dialog, cDialogJednostek::kLandBoxes)->GetText()),
              GetUnitSubtypeNameKey(kInfantry) + L" (1+[1])");
}

TEST_F(UnitsDialog, SelectingCentresTheViewAShipThroughItsFleetsNode) {
    cDialogJednostek* dialog = Open();
    const struct {
        int tab;
        std::wstring centre;
    } cases[] = {{0, L"centre 0,0"}, {2, L"centre 0,3"}};
    for (const auto& c : cases) {
        Tabs(dialog, cDialogJednostek::kCategoryTabs)->SelectTab(c.tab, true);
        game->ClearSelection();
        game.host->calls.clear();
        List(dialog)->SelectItem(0, true);
        const auto& calls = game.host->calls;
        EXPECT_EQ(std::count(calls.begin(), calls.end(), c.centre), 1) << c.tab;
    }
    // The select button closes the dialog and leaves the land unit's move mode.
    Tabs(dialog, cDialogJednostek::kCategoryTabs)->SelectTab(0, true);
    Key(dialog, VK_DOWN);
    EXPECT_EQ(dialog->SelectedId(), 2);
    Key(dialog, VK_RETURN);
    EXPECT_EQ(game->controller.mode, kModeMove);
    EXPECT_EQ(FindUnitsDialog(), nullptr);
}

TEST_F(UnitsDialog, TheShipsTextColumnsSortAsText) {
    cJednostkaMorska* second = game.AddShip(1, kBattleship, 5, 1);
    second->fleet = game->fleets.front();
    second->SetName(L"Able");
    cDialogJednostek* dialog = Open();
    Key(dialog, VK_RIGHT);
    Key(dialog, VK_RIGHT);
    List(dialog)->SortListColumn(0);
    std::vector<std::wstring> names = Names(dialog);
    std::vector<std::wstring> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(names, sorted);
    EXPECT_EQ(names.front(), L"Able");
}

TEST_F(UnitsDialog, DeployRoundTrip) {
    AddRecruit(10, 2);
    cJednostkaLadowa* ready = AddRecruit(11, 0);
    gUnitsListMode = eManagerMode::kToDeploy;
    cDialogJednostek* dialog = Open();
    EXPECT_EQ(List(dialog)->GetItem(0)->Cell(3), Format(Text("units_mgr_units_list_avail_in_%i_turns"), 2));
    EXPECT_FALSE(Enabled(dialog, cDialogJednostek::kAct));
    EXPECT_EQ(Hint(dialog, cDialogJednostek::kAct), Text("units_mgr_deploy_hint_not_ready_to_deploy"));
    Key(dialog, VK_DOWN);
    EXPECT_TRUE(Enabled(dialog, cDialogJednostek::kAct));
    Key(dialog, VK_RETURN);
    EXPECT_FALSE(dialog->GetVisible());
    EXPECT_EQ(game->controller.mode, kModeDeployLand);
    EXPECT_EQ(game->controller.deployUnitId, 11);
    EXPECT_NE(game->map->GetHex(1, 1).highlightBits & ~1, 0);
    game->ClickHex(1, 1);
    EXPECT_EQ(game->map->GetHex(1, 1).unit, ready);
    EXPECT_FALSE(ready->inReserve);
    // Resumed: the list without the deployed unit, shown when the countdown ends.
    EXPECT_EQ(Names(dialog), std::vector<std::wstring>{L"Recruit 10"});
    dialog->UpdateCountdown(0.1f);
    EXPECT_TRUE(dialog->GetVisible());

    // Closed while the map waits for the click: the mode and the marks go, the unit stays in the pool.
    cJednostkaLadowa* another = AddRecruit(12, 0);
    dialog->FillUnitList(12);
    Key(dialog, VK_RETURN);
    ASSERT_FALSE(dialog->GetVisible());
    EXPECT_GT(MarkedHexes(), 0);
    CloseDialogsDownTo(cDialogJednostek::kLayoutId);
    EXPECT_EQ(FindUnitsDialog(), nullptr);
    EXPECT_EQ(game->controller.mode, kModeNone);
    EXPECT_EQ(MarkedHexes(), 0);
    EXPECT_TRUE(another->inReserve);
}

// The one rule of a pick: a dialog opened over it, Escape and a right click on the map each call it off; the
// manager comes back at once with its selection, a box over it says so, and nothing is deployed.
TEST_F(UnitsDialog, APickIsCalledOffByADialogOverItByEscapeOrByARightClick) {
    cJednostkaLadowa* recruit = AddRecruit(11, 0);
    AddRecruit(12, 0);
    gUnitsListMode = eManagerMode::kToDeploy;
    cDialogJednostek* dialog = Open();
    dialog->FillUnitList(12);
    ASSERT_EQ(dialog->SelectedId(), 12);
    const std::wstring calledOff = Text("units_mgr_deploy_called_off");
    const struct {
        const char* way;
        std::function<void()> callOff;
        bool standIn;  // the dialog opened over the pick stays on top
    } ways[] = {
        {"a dialog over it", [] { OpenDialog(new cDialogTekstowy(L"Reports", L"Reports"), 0); }, true},
        {"Escape", [&] { game->OnKeyboard(kKeyEscape, true, false); }, false},
        {"a right click", [&] { game->CancelSelection(); }, false},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        Key(dialog, VK_RETURN);
        ASSERT_TRUE(dialog->PickRunning());
        ASSERT_GT(MarkedHexes(), 0);
        w.callOff();
        EXPECT_FALSE(dialog->PickRunning());
        EXPECT_EQ(game->controller.mode, kModeNone);
        EXPECT_EQ(game->controller.deployUnitId, 0);
        EXPECT_EQ(MarkedHexes(), 0);
        EXPECT_TRUE(dialog->GetVisible()) << "back at once";
        EXPECT_EQ(dialog->SelectedId(), 12);
        ASSERT_EQ(gOpenDialogs.size(), w.standIn ? 3u : 2u);
        auto* box = dynamic_cast<cDialogTekstowy*>(gOpenDialogs[1]);
        ASSERT_NE(box, nullptr);
        EXPECT_NE(box->FindControlById(box->OkId()), nullptr);
        EXPECT_TRUE(HasStatic(*box, calledOff)) << "the box says the pick was called off";
        while (gTopDialog != dialog) CloseTopDialogs(1);
        EXPECT_TRUE(dialog->GetVisible());
        EXPECT_EQ(dialog->SelectedId(), 12) << "the selection is kept through the resume";
    }
    EXPECT_TRUE(recruit->inReserve);
    EXPECT_EQ(std::count(game.host->calls.begin(), game.host->calls.end(), L"pause menu"), 0)
        << "Escape ends the pick, not the game's screen";
}

// While the map answers the pick's own click, what it opens over the hidden dialog (a result) calls nothing off;
// the result's close brings the manager back, the next unit of the list selected in the deployed one's place.
TEST_F(UnitsDialog, WhatThePicksOwnClickOpensCallsNothingOff) {
    AddRecruit(11, 0);
    AddRecruit(12, 0);
    gUnitsListMode = eManagerMode::kToDeploy;
    cDialogJednostek* dialog = Open();
    dialog->FillUnitList(11);
    static_cast<cUnitsHost*>(game.host)->resultFirst = true;
    Key(dialog, VK_RETURN);
    ASSERT_TRUE(dialog->PickRunning());
    game->ClickHex(1, 1);
    EXPECT_EQ(game->map->GetHex(1, 1).unit->id, 11) << "deployed";
    ASSERT_EQ(gOpenDialogs.size(), 2u) << "the result alone, no box of a pick called off";
    EXPECT_FALSE(dialog->GetVisible());
    CloseTopDialogs(1);
    dialog->UpdateCountdown(0.1f);
    EXPECT_TRUE(dialog->GetVisible());
    EXPECT_EQ(dialog->SelectedId(), 12);
    static_cast<cUnitsHost*>(game.host)->resultFirst = false;
}

// One of each category through the dialog and the map click: out of the pool, onto the map or into a new fleet.
TEST_F(UnitsDialog, DeployRoundTripForEachCategory) {
    auto* fighter = new cJednostkaLotnicza;
    fighter->SetType(kFighter);
    fighter->id = 20;
    fighter->owner = 1;
    fighter->inReserve = true;
    fighter->SetName(L"Recruit wing");
    game->units.landAirPool.push_back(fighter);
    auto* ship = new cJednostkaMorska;
    ship->SetType(kCruiser);
    ship->id = 21;
    ship->owner = 1;
    ship->inReserve = true;
    ship->SetName(L"Recruit cruiser");
    game->units.navalPool.push_back(ship);
    cJednostkaLadowa* recruit = AddRecruit(22, 0);
    gUnitsListMode = eManagerMode::kToDeploy;
    cDialogJednostek* dialog = Open();
    const struct {
        int tab;
        cUnit* unit;
        int mode;
    } cases[] = {{0, recruit, kModeDeployLand}, {1, fighter, kModeDeployAir}, {2, ship, kModeDeployNaval}};
    for (const auto& c : cases) {
        Tabs(dialog, cDialogJednostek::kCategoryTabs)->SelectTab(c.tab, true);
        ASSERT_EQ(dialog->SelectedId(), c.unit->id) << c.tab;
        ASSERT_TRUE(Enabled(dialog, cDialogJednostek::kAct)) << Hint(dialog, cDialogJednostek::kAct);
        Key(dialog, VK_RETURN);
        EXPECT_EQ(game->controller.mode, c.mode);
        int column = -1, row = -1;
        for (int x = 0; x < 6 && column < 0; ++x)
            for (int y = 0; y < 4 && column < 0; ++y)
                if (game->map->GetHex(x, y).highlightBits & ~1) column = x, row = y;
        ASSERT_GE(column, 0) << "a hex is marked for " << c.tab;
        game->ClickHex(column, row);
        EXPECT_TRUE(dialog->GetVisible() || dialog->GetCountdownAction() == kCountdownShow) << c.tab;
        dialog->UpdateCountdown(0.1f);
        EXPECT_TRUE(dialog->GetVisible()) << c.tab;
        EXPECT_TRUE(Names(dialog).empty()) << c.tab;
    }
    EXPECT_EQ(game->map->GetHex(recruit->column, recruit->row).unit, recruit);
    EXPECT_EQ(game->map->GetHex(fighter->column, fighter->row).unit, fighter);
    ASSERT_NE(ship->fleet, nullptr);
    EXPECT_EQ(ship->fleet->node, 1);
}
