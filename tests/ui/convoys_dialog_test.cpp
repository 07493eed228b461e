// The convoys dialog and the convoy results dialog over a game built in code, with the recording backend: the
// list and its selection, the buttons' hints, order, delete, type and value, the route picked on the map in
// modes 14 and 15, a refused creation, and the results with their details.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../game/game_fixture.h"
#include "countries/country.h"
#include "framework/gui_layout.h"
#include "framework/preferences.h"
#include "framework/string_base.h"
#include "gui/dxut_controls.h"
#include "gui/dxut_list_box.h"
#include "gui/dxut_memo.h"
#include "gui/dxut_slider.h"
#include "gui/gui_framework.h"
#include "gui/gui_resources.h"
#include "kit/format.h"
#include "map/cities.h"
#include "map/sea_graph.h"
#include "platform/render_backend.h"
#include "platform/thread_check.h"
#include "ui/convoys_dialog.h"
#include "ui/dialog_stack.h"
#include "ui/message_box.h"
#include "units/convoy.h"

namespace {

// The program host's part: the map's route reaches the dialog on the stack.
class cConvoyHost : public cRecordingHost {
public:
    // Looked up on the dialog stack at each call and not remembered, so the answer turns false as
    // soon as the dialog is closed, even in the middle of a route.
    bool ConvoysDialogOpen() override { return FindConvoysDialog() != nullptr; }
    void ConvoysDialogDeparture(int node) override {
        // The first half of a route: the node is stored in the dialog until the destination
        // arrives. If the dialog has been closed meanwhile, the call does nothing.
        if (cDialogKonwojow* dialog = FindConvoysDialog()) dialog->SetDeparture(node);
    }
    void ConvoysDialogDestination(int node) override {
        // The second half: the convoy is made from this node and the departure stored before, so
        // SetDeparture must have come first.
        if (cDialogKonwojow* dialog = FindConvoysDialog()) dialog->CreateConvoyFromRoute(node);
    }
    void ShowConvoysDialog() override {
        if (cDialogKonwojow* dialog = FindConvoysDialog()) dialog->ShowAgain();
    }
};

// Ports: Harbour (0,0) and Bay (2,0) of Arland, Borport (5,3) of Borvia, each with its node (1, 2, 4) and the
// node's own-unit hex below it; node 3 a sea zone, node 5 a port node on (4,0) without a city. The ports
// are of size 3; Arland ships 20 supplies or 2 production points per unit of size.
class ConvoysDialog : public ::testing::Test {
protected:
    // The game gets the host above instead of the plain recording one, so clicks on the map reach
    // the dialog while game.host still records the other calls.
    ConvoysDialog() : game(std::make_unique<cConvoyHost>()) {}
    // The recording backend is in place before the toolkit's resources are created, and the
    // resolution matches the layout file that is loaded, 1280 by 720. The cities come before the
    // nodes, and the convoy table and Arland's constants follow.
    void SetUp() override {
        SetMainThread();
        UseRecordingBackend(1280, 720);
        ResetGuiToolkitState();
        GetGuiResources().OnDeviceCreated();
        gResolutionX = 1280;
        gResolutionY = 720;
        GuiLayout::Load((std::filesystem::path(BRV_SOURCE_DIR) / "data" / "GUI_1280x720.csv").wstring());
        LoadEnglishTexts();
        harbour = AddCity(L"Harbour", 0, 0);
        bay = AddCity(L"Bay", 2, 0);
        borport = AddCity(L"Borport", 5, 3);
        const struct {
            int type, column, row;
        } nodes[] = {{SEA_NODE_PORT, 0, 0}, {SEA_NODE_PORT, 2, 0}, {SEA_NODE_ZONE, 3, 2}, {SEA_NODE_PORT, 5, 3},
                     {SEA_NODE_PORT, 4, 0}};
        for (const auto& n : nodes) {
            sWezelGrafuMorz node;
            // Ids count from 1 in the order of the table: Harbour 1, Bay 2, the sea zone 3,
            // Borport 4 and the port without a city 5. The tests use these numbers directly.
            node.id = game->seaGraph.NodeCount() + 1;
            node.type = n.type;
            node.maxPortSize = node.portSize = 3;
            node.column = n.column;
            node.row = n.row;
            node.ownUnitColumn = n.column;
            // Ports on row 0 get row 1 and Borport gets row 2, so the hexes to click are (0,1),
            // (2,1), (4,1) and (5,2). The sea zone keeps its own hex.
            node.ownUnitRow = n.type == SEA_NODE_PORT ? (n.row == 0 ? 1 : 2) : n.row;
            game->seaGraph.Nodes().push_back(node);
            // The link back from hex to node. ClickHex takes a hex, and through this id a click on
            // (0,1) means node 1.
            game->map->GetHex(node.ownUnitColumn, node.ownUnitRow).anchoredSeaNode = node.id;
        }
        game->convoyTable = std::make_unique<cConvoyTable>();
        game->convoyTable->Resize(3);
        cCountry& arland = *game->countries.ById(1);
        // With ports of size 3 these two constants give the largest loads the tests expect: 3 x 2
        // = 6 production points and 3 x 20 = 60 supplies.
        arland.constants.SetInt(kSlotConvoyPpPerSize, 2);
        arland.constants.SetInt(kSlotConvoySupplyPerSize, 20);
        game->controller.SetCurrentCountry(&arland, game->countries);
    }
    // Runs before the fixture's members are destroyed, so the dialogs go while the game they show
    // still exists. The closed dialogs are destroyed before the toolkit's state is reset.
    void TearDown() override {
        if (gTopDialog) CloseTopDialogs(-1);
        DestroyRetiredDialogs();
        ResetGuiToolkitState();
    }

    // The city is entered twice, in the game's list and on its hex. The returned pointer is kept
    // by the fixture for comparing and is not deleted here.
    cCity* AddCity(const std::wstring& name, int column, int row) {
        auto* city = new cCity;
        city->SetName(name);
        city->column = column;
        city->row = row;
        city->type = CITY_PORT;
        game->cities.push_back(city);
        game->map->GetHex(column, row).city = city;
        return city;
    }
    // Adds a convoy for country 1, Arland, and returns its id. Tests that reorder or delete
    // compare by this id, since the position in the list changes.
    int AddConvoy(int type, int value, cCity* from, cCity* to) {
        return game->convoyTable->AddConvoyBetween(1, type, value, from, to, game->units.nextIds);
    }
    // Gives the game's own list and not a copy, so each call shows what the dialog has just
    // changed. A reference to one element must not be kept across an insertion or a deletion.
    std::vector<sConvoy>& Convoys() { return *game->convoyTable->ConvoysOf(1); }
    cDialogKonwojow* Open() {
        auto* dialog = new cDialogKonwojow();
        OpenDialog(dialog, 0);
        return dialog;
    }
    CDXUTListBox* List(CDXUTDialog* dialog, int id) {
        return static_cast<CDXUTListBox*>(dialog->FindControl(id, DXUT_CONTROL_LISTBOX));
    }
    // Selecting the row and telling the dialog are two steps. The event is passed to OnGuiEvent by
    // hand, so the dialog has handled the selection before the next line of the test.
    void Select(cDialog* dialog, int id, int row) {
        CDXUTListBox* list = List(dialog, id);
        list->SelectItem(row, false);
        dialog->OnGuiEvent(EVENT_LISTBOX_SELECTION, id, list);
    }
    // Calls the dialog's handler directly, without a mouse click and without asking whether the
    // control is enabled. What the user may press is therefore checked separately with Enabled.
    void Press(cDialog* dialog, int id) { dialog->OnGuiEvent(0, id, dialog->FindControlById(id)); }
    std::wstring Hint(cDialog* dialog, int id) { return dialog->FindControlById(id)->GetHint(); }
    bool Enabled(cDialog* dialog, int id) { return dialog->FindControlById(id)->IsEnabled(); }
    bool Checked(cDialog* dialog, int id) { return static_cast<CDXUTCheckBox*>(dialog->FindControlById(id))->GetChecked(); }
    CDXUTSlider* Slider(cDialog* dialog) {
        return static_cast<CDXUTSlider*>(dialog->FindControl(cDialogKonwojow::kValue, DXUT_CONTROL_SLIDER));
    }
    // Tests a single bit of the hex's highlights, the one the route sets on the ports on offer;
    // other highlights on the same hex do not count.
    bool Marked(int column, int row) { return (game->map->GetHex(column, row).highlightBits & 0x8000) != 0; }
    std::wstring Text(const char* key) { return gStringBase.LookupText(key); }

    sCodeGame game;
    cCity* harbour = nullptr;
    cCity* bay = nullptr;
    cCity* borport = nullptr;
};

// Two convoys with different directions, types and values, so a swapped column or a reversed order
// would show in the cells.
TEST_F(ConvoysDialog, OpensWithTheConvoysInTheirOrderAndNothingSelected) {
    AddConvoy(kConvoySupplies, 12, harbour, bay);
    AddConvoy(kConvoyProduction, 4, bay, harbour);
    cDialogKonwojow* dialog = Open();
    CDXUTListBox* list = List(dialog, cDialogKonwojow::kList);
    ASSERT_EQ(list->GetSize(), 2);
    EXPECT_EQ(list->GetItem(0)->cells,
              (std::vector<std::wstring>{L"Harbour", L"Bay", Text("convoys_type_supply"), L"12"}));
    EXPECT_EQ(list->GetItem(1)->cells,
              (std::vector<std::wstring>{L"Bay", L"Harbour", Text("convoys_type_production"), L"4"}));
    // -1 stands for no selection. The type boxes, the slider and the buttons for a convoy depend
    // on it, and the value's label is hidden, as there is no value to show.
    EXPECT_EQ(dialog->SelectedIndex(), -1);
    for (int id : {cDialogKonwojow::kTypeProduction, cDialogKonwojow::kTypeSupply}) {
        EXPECT_FALSE(Checked(dialog, id)) << id;
        EXPECT_FALSE(Enabled(dialog, id)) << id;
    }
    EXPECT_FALSE(dialog->FindControlById(cDialogKonwojow::kValueText)->IsVisible());
    EXPECT_FALSE(Enabled(dialog, cDialogKonwojow::kValue));
    const struct {
        int id;
        const char* hint;
    } disabled[] = {{cDialogKonwojow::kMoveUp, "convoys_moveup_hint_no_selection"},
                    {cDialogKonwojow::kMoveDown, "convoys_movedown_hint_no_selection"},
                    {cDialogKonwojow::kDelete, "convoys_delete_hint_no_selection"},
                    {cDialogKonwojow::kTypeProduction, "convoys_type_hint_no_selection"},
                    {cDialogKonwojow::kTypeSupply, "convoys_type_hint_no_selection"}};
    // A disabled button still has a hint, and here the hint gives the reason: nothing is selected.
    // New and Close need no selection and stay enabled.
    for (const auto& d : disabled) {
        EXPECT_FALSE(Enabled(dialog, d.id)) << d.id;
        EXPECT_EQ(Hint(dialog, d.id), Text(d.hint)) << d.id;
    }
    EXPECT_TRUE(Enabled(dialog, cDialogKonwojow::kNew));
    EXPECT_TRUE(Enabled(dialog, cDialogKonwojow::kExit));
}

// Three convoys are the fewest that give a topmost, a middle and a bottommost row. The ends lose
// one direction each, with a hint that says why, and the middle row keeps both.
TEST_F(ConvoysDialog, TheSelectionShowsTypeValueAndWhereItMayMove) {
    AddConvoy(kConvoySupplies, 12, harbour, bay);
    AddConvoy(kConvoyProduction, 4, bay, harbour);
    AddConvoy(kConvoySupplies, 30, bay, borport);
    cDialogKonwojow* dialog = Open();
    const struct {
        int row;
        bool up, down;
        const char *upHint, *downHint;
        bool production;
        // The slider's limit depends on the type and the port size, not on the current value: 60
        // for the two supply convoys, with 12 and 30 loaded, and 6 for the production convoy, with
        // 4 loaded.
        int max, value;
    } cases[] = {
        {0, false, true, "convoys_moveup_hint_is_topmost", "convoys_movedown_hint", false, 60, 12},
        {1, true, true, "convoys_moveup_hint", "convoys_movedown_hint", true, 6, 4},
        {2, true, false, "convoys_moveup_hint", "convoys_movedown_hint_is_bottommost", false, 60, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        Select(dialog, cDialogKonwojow::kList, c.row);
        EXPECT_EQ(dialog->SelectedId(), Convoys()[static_cast<size_t>(c.row)].id);
        EXPECT_EQ(Enabled(dialog, cDialogKonwojow::kMoveUp), c.up);
        EXPECT_EQ(Enabled(dialog, cDialogKonwojow::kMoveDown), c.down);
        EXPECT_EQ(Hint(dialog, cDialogKonwojow::kMoveUp), Text(c.upHint));
        EXPECT_EQ(Hint(dialog, cDialogKonwojow::kMoveDown), Text(c.downHint));
        EXPECT_EQ(Checked(dialog, cDialogKonwojow::kTypeProduction), c.production);
        EXPECT_EQ(Checked(dialog, cDialogKonwojow::kTypeSupply), !c.production);
        EXPECT_EQ(Slider(dialog)->GetMax(), c.max);
        EXPECT_EQ(Slider(dialog)->GetValue(), c.value);
        auto* label = static_cast<CDXUTStatic*>(dialog->FindControlById(cDialogKonwojow::kValueText));
        EXPECT_TRUE(label->IsVisible());
        // The key itself contains %i, and so does the text found under it; Format puts the
        // convoy's value in its place.
        EXPECT_EQ(label->GetText(), Format(Text("convoys_value_%i"), c.value));
        EXPECT_EQ(Hint(dialog, cDialogKonwojow::kDelete), Text("convoys_delete_hint"));
        EXPECT_EQ(Hint(dialog, cDialogKonwojow::kTypeProduction), Text("convoys_type_pp_hint"));
        EXPECT_EQ(Hint(dialog, cDialogKonwojow::kTypeSupply), Text("convoys_type_supply_hint"));
    }
}

TEST_F(ConvoysDialog, OrderTypeValueAndDeleteChangeTheCountrysConvoys) {
    const int first = AddConvoy(kConvoySupplies, 12, harbour, bay);
    const int second = AddConvoy(kConvoySupplies, 20, bay, harbour);
    cDialogKonwojow* dialog = Open();
    Select(dialog, cDialogKonwojow::kList, 1);
    Press(dialog, cDialogKonwojow::kMoveUp);
    EXPECT_EQ(Convoys()[0].id, second);
    // The selection follows the convoy and not the row: after the move the same id is selected at
    // index 0. As the topmost it cannot move up any further.
    EXPECT_EQ(dialog->SelectedId(), second);
    EXPECT_EQ(dialog->SelectedIndex(), 0);
    EXPECT_FALSE(Enabled(dialog, cDialogKonwojow::kMoveUp));
    Press(dialog, cDialogKonwojow::kMoveDown);
    EXPECT_EQ(Convoys()[1].id, second);
    // Production points: the value goes to the largest load, size 3 x 2.
    Press(dialog, cDialogKonwojow::kTypeProduction);
    EXPECT_EQ(Convoys()[1].type, kConvoyProduction);
    EXPECT_EQ(Convoys()[1].value, 6);
    EXPECT_EQ(Slider(dialog)->GetMax(), 6);
    // The slider must hold 2 before the events are sent, because the event carries the control and
    // no value of its own.
    Slider(dialog)->SetValueAndNotify(2, true, false);
    Press(dialog, cDialogKonwojow::kValue);
    dialog->OnGuiEvent(EVENT_SLIDER_VALUE_CHANGED, cDialogKonwojow::kValue, Slider(dialog));
    EXPECT_EQ(Convoys()[1].value, 2);
    // The value is shown in the list too, so the fourth cell of the row must change along with the
    // convoy.
    EXPECT_EQ(List(dialog, cDialogKonwojow::kList)->GetItem(1)->cells[3], L"2");
    Press(dialog, cDialogKonwojow::kTypeSupply);
    // Changing the type back does not restore the earlier 20 or keep the 2. The value goes to the
    // largest load of the new type again, 3 x 20 = 60.
    EXPECT_EQ(Convoys()[1].value, 60);
    // Deleting both leaves an empty list and only New and Close.
    Press(dialog, cDialogKonwojow::kDelete);
    EXPECT_EQ(Convoys().size(), 1u);
    EXPECT_EQ(Convoys()[0].id, first);
    // The remaining convoy is selected explicitly, so the second deletion does not rely on what
    // the first one left selected.
    Select(dialog, cDialogKonwojow::kList, 0);
    Press(dialog, cDialogKonwojow::kDelete);
    EXPECT_TRUE(Convoys().empty());
    EXPECT_EQ(List(dialog, cDialogKonwojow::kList)->GetSize(), 0);
    for (int id : {cDialogKonwojow::kMoveUp, cDialogKonwojow::kMoveDown, cDialogKonwojow::kDelete,
                   cDialogKonwojow::kTypeProduction, cDialogKonwojow::kTypeSupply, cDialogKonwojow::kValue})
        EXPECT_FALSE(Enabled(dialog, id)) << id;
    EXPECT_TRUE(Enabled(dialog, cDialogKonwojow::kNew));
    EXPECT_TRUE(Enabled(dialog, cDialogKonwojow::kExit));
}

TEST_F(ConvoysDialog, TheRouteIsPickedOnTheMapThroughModes14And15) {
    AddConvoy(kConvoySupplies, 12, harbour, bay);
    cDialogKonwojow* dialog = Open();
    Press(dialog, cDialogKonwojow::kNew);
    // The dialog is hidden, not closed, so the map can be clicked while the dialog keeps its
    // state. The host finds it on the stack and shows it again at the end.
    EXPECT_FALSE(dialog->GetVisible());
    EXPECT_EQ(game->controller.mode, kModeConvoyDeparture);
    EXPECT_TRUE(Marked(0, 1));
    EXPECT_TRUE(Marked(2, 1));
    EXPECT_FALSE(Marked(5, 2));  // Borvia's port
    // The first click goes from the hex to node 1 and through the host to SetDeparture. The mode
    // then moves on to the destination and the marks are set anew.
    game->ClickHex(0, 1);
    EXPECT_EQ(game->controller.mode, kModeConvoyDestination);
    EXPECT_EQ(dialog->Departure(), 1);
    EXPECT_FALSE(Marked(0, 1));  // not to itself
    EXPECT_TRUE(Marked(2, 1));
    // The second click makes the convoy from nodes 1 and 2 and ends the route: no mode, no marks,
    // and the dialog visible again.
    game->ClickHex(2, 1);
    EXPECT_EQ(game->controller.mode, kModeNone);
    EXPECT_TRUE(dialog->GetVisible());
    ASSERT_EQ(Convoys().size(), 2u);
    // The new convoy is added at the end as supplies with value 0, although up to 60 would fit,
    // and it is selected so that its load can be set next. The reference stays valid, as nothing
    // is added after it.
    const sConvoy& made = Convoys().back();
    EXPECT_EQ(made.departure, harbour);
    EXPECT_EQ(made.destination, bay);
    EXPECT_EQ(made.type, kConvoySupplies);
    EXPECT_EQ(made.value, 0);
    EXPECT_EQ(dialog->SelectedId(), made.id);
    EXPECT_EQ(Slider(dialog)->GetMax(), 60);
    EXPECT_FALSE(Marked(2, 1));
}

TEST_F(ConvoysDialog, ClosingTheDialogDuringTheRouteLeavesTheRoutesModeAndMarks) {
    cDialogKonwojow* dialog = Open();
    Press(dialog, cDialogKonwojow::kNew);
    game->ClickHex(0, 1);
    ASSERT_EQ(game->controller.mode, kModeConvoyDestination);
    ASSERT_TRUE(Marked(2, 1));
    // Closes the hidden dialog between the two clicks. The mode and the marks have to go with it,
    // or the map would go on asking for a destination with no dialog to receive it.
    CloseTopDialogs(1);
    EXPECT_EQ(FindConvoysDialog(), nullptr);
    EXPECT_EQ(game->controller.mode, kModeNone);
    EXPECT_FALSE(Marked(2, 1));
}

// A dialog opened over the route, after its port of departure, calls the route off: the dialog comes back with
// its selection, the marks and the mode go, a box says so, and no convoy is made.
TEST_F(ConvoysDialog, ADialogOverTheRouteCallsItOff) {
    AddConvoy(kConvoySupplies, 12, harbour, bay);
    cDialogKonwojow* dialog = Open();
    Select(dialog, cDialogKonwojow::kList, 0);
    const int selected = dialog->SelectedId();
    // Makes sure that a real convoy is selected. Otherwise the later comparisons could hold with
    // nothing selected before and after.
    ASSERT_NE(selected, 0);
    Press(dialog, cDialogKonwojow::kNew);
    game->ClickHex(0, 1);
    ASSERT_EQ(game->controller.mode, kModeConvoyDestination);
    ASSERT_TRUE(dialog->PickRunning());
    // Opening the dialog is itself what calls the route off; the test sends no click and no
    // cancel. The expectations below hold as soon as OpenDialog returns.
    OpenDialog(new cDialogTekstowy(L"Purchases", L"Purchases"), 0);
    EXPECT_EQ(game->controller.mode, kModeNone);
    EXPECT_FALSE(Marked(2, 1));
    EXPECT_TRUE(dialog->GetVisible());
    EXPECT_EQ(dialog->SelectedId(), selected);
    // From bottom to top the stack holds the convoys dialog, the box about the route and the
    // Purchases dialog. Closing two therefore leaves the convoys dialog on top.
    ASSERT_EQ(gOpenDialogs.size(), 3u);
    EXPECT_NE(dynamic_cast<cDialogTekstowy*>(gOpenDialogs[1]), nullptr) << "the box beneath the new dialog";
    CloseTopDialogs(2);
    EXPECT_EQ(gTopDialog, dialog);
    EXPECT_EQ(dialog->SelectedId(), selected);
    EXPECT_EQ(Convoys().size(), 1u);
}

TEST_F(ConvoysDialog, ARefusedConvoySelectsTheFirstRow) {
    AddConvoy(kConvoySupplies, 12, harbour, bay);
    AddConvoy(kConvoySupplies, 20, bay, harbour);
    cDialogKonwojow* dialog = Open();
    Select(dialog, cDialogKonwojow::kList, 1);
    // The route is fed in directly, without the map. Node 5 is a port node whose hex (4,0) has no
    // city, so no convoy can start there.
    dialog->SetDeparture(5);  // a port node without a port city
    dialog->CreateConvoyFromRoute(2);
    EXPECT_EQ(Convoys().size(), 2u);
    // Row 1 was selected before, so index 0 can only come from the refusal. The dialog's own index
    // and the list's selection are checked separately, as they must agree.
    EXPECT_EQ(dialog->SelectedIndex(), 0);
    EXPECT_EQ(List(dialog, cDialogKonwojow::kList)->GetSelectedIndex(), 0);
}

TEST_F(ConvoysDialog, ResultsListEveryConvoyAndShowTheSelectedDetails) {
    // A reference to the game's own results for country 1. It is empty for the first dialog and
    // filled further down, after that dialog has been closed.
    std::vector<sConvoyResult>& results = *game->convoyTable->ResultsOf(1);
    cDialogWynikuKonwojow* empty = new cDialogWynikuKonwojow(1);
    OpenDialog(empty, 0);
    EXPECT_EQ(List(empty, cDialogWynikuKonwojow::kList)->GetSize(), 0);
    // With no row to select, the details must be an empty text and not something left from before.
    EXPECT_STREQ(static_cast<CDXUTMemo*>(empty->FindControlById(cDialogWynikuKonwojow::kDetails))->GetText(), L"");
    CloseTopDialogs(1);
    // No results: the end of the impulse opens nothing; with results a dialog for the human country.
    game->ShowConvoyResults();
    EXPECT_TRUE(game.host->calls.empty());
    // The lambda takes its strings by value and moves them into the result, then adds a copy to
    // the game's list. The two results differ in each field, so a mixed-up column would show.
    auto add = [&](std::wstring from, std::wstring to, std::wstring cargo, int needed, int used, int lost,
                   std::wstring status, std::wstring details) {
        sConvoyResult result;
        result.from = std::move(from);
        result.to = std::move(to);
        result.cargo = std::move(cargo);
        result.stpNeeded = needed;
        result.stpUsed = used;
        result.stpLost = lost;
        result.status = std::move(status);
        result.details = std::move(details);
        results.push_back(result);
    };
    add(L"Harbour", L"Bay", L"Supplies for 2 units", 4, 4, 1, L"Partial success", L"First story");
    add(L"Bay", L"Harbour", L"Production (3 PP)", 2, 0, 0, L"Not sailed", L"Second story");
    game->ShowConvoyResults();
    // The host here records the request and opens no dialog, so the text with the country's number
    // is what is checked. The test then opens the dialog itself.
    EXPECT_EQ(game.host->calls, (std::vector<std::wstring>{L"convoy results 1"}));

    auto* dialog = new cDialogWynikuKonwojow(1);
    OpenDialog(dialog, 0);
    CDXUTListBox* list = List(dialog, cDialogWynikuKonwojow::kList);
    ASSERT_EQ(list->GetSize(), 2);
    // Seven columns, with the three numbers in the order needed, used, lost: 4, 4, 1. The story is
    // not among them; it goes to the memo.
    EXPECT_EQ(list->GetItem(0)->cells, (std::vector<std::wstring>{L"Harbour", L"Bay", L"Supplies for 2 units", L"4",
                                                                    L"4", L"1", L"Partial success"}));
    auto* memo = static_cast<CDXUTMemo*>(dialog->FindControlById(cDialogWynikuKonwojow::kDetails));
    // Unlike the convoys dialog, which opens with nothing selected, this one starts on the first
    // row and shows its story at once.
    EXPECT_EQ(list->GetSelectedIndex(), 0);
    EXPECT_STREQ(memo->GetText(), L"First story");
    Select(dialog, cDialogWynikuKonwojow::kList, 1);
    EXPECT_STREQ(memo->GetText(), L"Second story");
}

}  // namespace
