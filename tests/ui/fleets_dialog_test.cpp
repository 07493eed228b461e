// The fleets dialog over a game built in code, with the recording backend: the fleet list and its selection,
// formations and stance, the move, renames, the ship commands with their hints, splits, transfers, repairs
// and disbands, and fleets and ships leaving the game while the dialog holds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <string>
#include <vector>

#include "../game/game_fixture.h"
#include "countries/country.h"
#include "framework/gui_layout.h"
#include "framework/preferences.h"
#include "framework/string_base.h"
#include "game/naval_kill.h"
#include "game/unit_panel_model.h"
#include "gui/dxut_controls.h"
#include "gui/dxut_list_box.h"
#include "gui/gui_framework.h"
#include "gui/gui_resources.h"
#include "kit/text_codec.h"
#include "platform/render_backend.h"
#include "platform/thread_check.h"
#include "platform/win_defs.h"
#include "test_support.h"
#include "ui/commanders_dialog.h"
#include "ui/confirm_dialogs.h"
#include "ui/dialog_stack.h"
#include "ui/message_box.h"
#include "ui/fleets_dialog.h"
#include "units/commander.h"
#include "units/fleet.h"
#include "units/fleet_orders.h"
#include "units/naval_unit.h"

namespace {

// The program host's part: the dialog on the stack forgets what leaves the game.
class cForwardingHost : public cRecordingHost {
public:
    cUnit* FleetsDialogShip() override {
        cDialogFlot* dialog = FindFleetsDialog();
        return dialog ? dialog->MapShip() : nullptr;
    }
    bool FleetsDialogHasFleet() override {
        cDialogFlot* dialog = FindFleetsDialog();
        return dialog && !dialog->SelectedFleets().empty();
    }
    void ResumeHiddenTopDialog() override {
        if (gTopDialog && !gTopDialog->GetVisible()) gTopDialog->OnResume();
    }
    void FleetsDialogForgetFleet(const cFleet& fleet) override {
        if (cDialogFlot* dialog = FindFleetsDialog()) dialog->ForgetFleet(fleet);
    }
    void FleetsDialogForgetShip(const cUnit& ship) override {
        if (cDialogFlot* dialog = FindFleetsDialog()) dialog->ForgetShip(ship);
    }
};

// Node 1 a port on (0, 0) held by Arland, 2 and 3 sea zones; edges 1-2, 2-3. Arland's fleets A (a
// battleship and two cruisers) and B (a submarine) lie in the port, with Borvia's fleet beside them.
class FleetsDialog : public ::testing::Test {
protected:
    FleetsDialog() : game(std::make_unique<cForwardingHost>()) {}
    void SetUp() override {
        SetMainThread();
        UseRecordingBackend(1280, 720);
        ResetGuiToolkitState();
        GetGuiResources().OnDeviceCreated();
        gResolutionX = 1280;
        gResolutionY = 720;
        GuiLayout::Load((std::filesystem::path(BRV_SOURCE_DIR) / "data" / "GUI_1280x720.csv").wstring());
        LoadEnglishTexts();
        const struct {
            int type, column, row;
            const wchar_t* name;
        } nodes[] = {{SEA_NODE_PORT, 0, 0, L"Harbour"}, {SEA_NODE_ZONE, 2, 3, L"Bay"}, {SEA_NODE_ZONE, 4, 3, L"Deep"}};
        for (int i = 0; i < 3; ++i) {
            sWezelGrafuMorz node;
            node.id = i + 1;
            node.type = nodes[i].type;
            node.maxPortSize = node.portSize = node.type == SEA_NODE_PORT ? 5 : 0;
            node.name = nodes[i].name;
            node.column = node.ownUnitColumn = node.enemyUnitColumn = nodes[i].column;
            node.row = node.ownUnitRow = node.enemyUnitRow = nodes[i].row;
            if (i > 0) node.edges.push_back({i, -1, -1});
            if (i < 2) node.edges.push_back({i + 2, -1, -1});
            game->seaGraph.Nodes().push_back(node);
        }
        game->constants.SetInt(kSlotFleetSteps, 3);
        cCountry& arland = *game->countries.ById(1);
        for (int type = 0; type < 6; ++type) {
            arland.constants.SetInt(kSlotPortSizeToEnter + type, 1);
            arland.constants.SetInt(kSlotPortSizeToRepair + type, 1);
            arland.constants.SetFloat(kSlotRepairPrice + type, 2.0f);
        }
        arland.productionPoints = 10.0;
        game->controller.SetCurrentCountry(&arland, game->countries);
        a = AddFleet(1, L"Alpha", {kBattleship, kCruiser, kCruiser});
        b = AddFleet(1, L"Bravo", {kSubmarine});
        AddFleet(2, L"Enemy", {kCruiser});
    }
    void TearDown() override {
        if (gTopDialog) CloseTopDialogs(-1);
        DestroyRetiredDialogs();
        ResetGuiToolkitState();
    }

    cFleet* AddFleet(int owner, const std::wstring& name, std::vector<int> types) {
        auto* fleet = new cFleet;
        fleet->id = ++game->units.nextIds.fleet;
        fleet->owner = owner;
        fleet->node = 1;
        fleet->SetName(name);
        for (int type : types) {
            cJednostkaMorska* ship = game.AddShip(owner, type, ++game->units.nextIds.naval, fleet->id);
            ship->hitPoints = ship->maxHitPoints = 10;
            ship->fleet = fleet;
            fleet->ships.push_back(ship);
        }
        game->fleets.push_back(fleet);
        return fleet;
    }
    cDialogFlot* Open() {
        auto* dialog = new cDialogFlot(1);
        OpenDialog(dialog, 0);
        return dialog;
    }
    CDXUTListBox* List(cDialogFlot* dialog, int id) {
        return static_cast<CDXUTListBox*>(dialog->FindControl(id, DXUT_CONTROL_LISTBOX));
    }
    // Selects exactly the rows, as the player's clicks would.
    void Select(cDialogFlot* dialog, int id, std::vector<int> rows) {
        CDXUTListBox* list = List(dialog, id);
        for (int i = 0; i < list->GetSize(); ++i) list->GetItem(i)->selected = false;
        for (int row : rows) list->GetItem(row)->selected = true;
        dialog->OnGuiEvent(0, id, list);
    }
    std::wstring Hint(cDialogFlot* dialog, int id) { return dialog->FindControlById(id)->GetHint(); }
    bool Enabled(cDialogFlot* dialog, int id) { return dialog->FindControlById(id)->IsEnabled(); }
    std::wstring Text(const char* key) { return gStringBase.LookupText(key); }
    void Press(cDialogFlot* dialog, int id) { dialog->OnGuiEvent(0, id, dialog->FindControlById(id)); }

    sCodeGame game;
    cFleet* a = nullptr;
    cFleet* b = nullptr;
};

TEST_F(FleetsDialog, ListsTheCurrentCountrysFleetsOfTheNodeAndTheirShips) {
    a->ships[0]->hitPoints = 5;
    a->ships[2]->maxHitPoints = 0;  // broken data: 0 % rather than a division by 0
    a->ships[2]->hitPoints = 0;
    // The country's own words name its ships; the type column stays in the player's language.
    game->countries.ById(1)->SetUnitTypeName(11, L"Schlachtschiff");
    a->ships[1]->SetName(L"Pr\u00E9sident Th\u00E9odore Tissier");
    cDialogFlot* dialog = Open();
    CDXUTListBox* fleets = List(dialog, cDialogFlot::kFleets);
    ASSERT_EQ(fleets->GetSize(), 2);
    EXPECT_EQ(fleets->GetItem(0)->cells[0], L"Alpha");
    EXPECT_EQ(fleets->GetItem(0)->cells[1], L"3");
    EXPECT_EQ(fleets->GetItem(0)->cells[2], L"75% (15/20)");
    EXPECT_EQ(fleets->GetItem(0)->cells[4], Text("regular"));
    EXPECT_EQ(fleets->GetItem(0)->cells[5], Text("active"));
    EXPECT_EQ(fleets->GetItem(0)->cells[7], L"0");
    EXPECT_EQ(dialog->SelectedFleets(), (std::vector<cFleet*>{a}));
    CDXUTListBox* ships = List(dialog, cDialogFlot::kShips);
    ASSERT_EQ(ships->GetSize(), 3);
    EXPECT_EQ(ships->GetItem(0)->cells[1], L"50% (5/10)");
    EXPECT_EQ(ships->GetItem(2)->cells[1], L"0% (0/0)");
    EXPECT_EQ(ships->GetItem(0)->cells[3], L"Battleship");
    EXPECT_EQ(ships->GetItem(1)->cells[3], L"Cruiser");
    EXPECT_EQ(ships->GetItem(1)->cells[0], L"Pr\u00E9sident Th\u00E9odore Tissier");
    // The first ship is taken when none is selected.
    EXPECT_EQ(dialog->SelectedShips(), (std::vector<cJednostkaMorska*>{a->ships[0]}));
    EXPECT_TRUE(a->ships[0]->mark);
    EXPECT_FALSE(a->ships[1]->mark);
    EXPECT_TRUE(Enabled(dialog, cDialogFlot::kMoveFleet));
    EXPECT_TRUE(Enabled(dialog, cDialogFlot::kTransfer));
    EXPECT_EQ(Hint(dialog, cDialogFlot::kRecon), Text("fleets_recon_hint_no_aircraft_carrier_selected"));
    EXPECT_EQ(Hint(dialog, cDialogFlot::kUnload), Text("fleets_unload_hint_not_a_transport_unit"));
    // A battleship launches no aircraft, and no enemy unit stands within its guns' reach.
    EXPECT_FALSE(Enabled(dialog, cDialogFlot::kStrike));
    EXPECT_EQ(Hint(dialog, cDialogFlot::kStrike), Text("fleets_attack_hex_hint_not_a_carrier_unit"));
    EXPECT_FALSE(Enabled(dialog, cDialogFlot::kBombard));
    EXPECT_EQ(Hint(dialog, cDialogFlot::kBombard), Text("fleets_shorebombardment_hint_no_target_hexes_in_range"));
}

// The hint over the ship list's time at sea gives, with the shipped scenario's rows, what the ship's own
// rules take (brv probe unit ship:<ID> shows the same hit chance and search value): past the limit of time
// at sea, and for one and for two nodes beyond the allowed distance from a friendly port, each node alike.
TEST_F(FleetsDialog, TheTimeAtSeaHintGivesWhatTheShipsRulesTake) {
    cCountry& arland = *game->countries.ById(1);
    const std::string consts = std::string(BRV_GAME_DIR) + "/data/scenarios/Europe1939/consts.csv";
    ASSERT_TRUE(arland.constants.LoadFromPath(DecodeUtf8(consts), false)) << consts;
    // A fourth node, two beyond the allowed one from the port.
    sWezelGrafuMorz deeper = game->seaGraph.Node(3);
    deeper.id = 4;
    deeper.name = L"Ocean";
    deeper.edges = {{3, -1, -1}};
    game->seaGraph.Node(3).edges.push_back({4, -1, -1});
    game->seaGraph.Nodes().push_back(deeper);
    game->info.turn = 40;

    cDialogFlot* dialog = Open();
    const std::wstring hint = List(dialog, cDialogFlot::kShips)->Columns().back().hint;
    std::vector<int> figures;
    for (size_t i = 0; i < hint.size();) {
        if (!iswdigit(hint[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < hint.size() && iswdigit(hint[end])) ++end;
        figures.push_back(std::stoi(hint.substr(i, end - i)));
        i = end;
    }
    ASSERT_EQ(figures.size(), 8u) << EncodeUtf8(hint);
    const int limit = figures[0], searchLong = figures[2], hitLong = figures[3], searchNode = figures[4],
              hitNode = figures[5], allowed = figures[6];
    EXPECT_EQ(limit, arland.constants.Int(kSlotDaysAtSea));
    EXPECT_EQ(allowed, arland.constants.Int(kSlotPortDistance));

    cJednostkaMorska* ship = a->ships[0];
    const auto probe = [&](int node, int atSea) {
        a->node = node;
        ship->lastTurnInPort = game->info.turn - atSea;
        return std::pair{ship->NavalHitChance(), ship->NavalSearchValue()};
    };
    const auto [hit, search] = probe(2, 0);
    ASSERT_EQ(ship->PortDistanceExcess(), 0);
    EXPECT_EQ(probe(2, limit), (std::pair{hit, search})) << "at the limit, no cost yet";
    EXPECT_EQ(probe(2, limit + 1), (std::pair{hit - hitLong, search - searchLong}));
    for (int beyond : {1, 2}) {
        SCOPED_TRACE(beyond);
        const auto far = probe(2 + beyond, 0);
        ASSERT_EQ(ship->PortDistanceExcess(), beyond);
        EXPECT_EQ(far, (std::pair{hit - beyond * hitNode, search - beyond * searchNode}));
    }
    // Europe 1939's round figures, as the README gives them.
    EXPECT_EQ(hitLong, 10);
    EXPECT_EQ(hitNode, 5);
    EXPECT_EQ(searchLong, 25);
    EXPECT_EQ(searchNode, 25);
}

TEST_F(FleetsDialog, TwoFleetsDisableEveryShipCommandAndMixedFormationsCheckNoRadio) {
    b->formation = 1;
    b->active = false;
    a->active = true;
    cDialogFlot* dialog = Open();
    Select(dialog, cDialogFlot::kFleets, {0, 1});
    EXPECT_EQ(dialog->SelectedFleets(), (std::vector<cFleet*>{a, b}));
    EXPECT_EQ(List(dialog, cDialogFlot::kShips)->GetSize(), 0);
    for (int id = cDialogFlot::kNewFleet; id <= cDialogFlot::kBombard; ++id) {
        EXPECT_FALSE(Enabled(dialog, id)) << id;
        EXPECT_EQ(Hint(dialog, id), Text("fleets_no_unit_selected")) << id;
    }
    auto checked = [&](int id) { return static_cast<CDXUTCheckBox*>(dialog->FindControlById(id))->GetChecked(); };
    EXPECT_FALSE(checked(cDialogFlot::kRegular));
    EXPECT_FALSE(checked(cDialogFlot::kRaiders));
    EXPECT_TRUE(checked(cDialogFlot::kActive));  // only the regular fleet counts
    EXPECT_FALSE(Enabled(dialog, cDialogFlot::kRenameFleet));
    EXPECT_EQ(Hint(dialog, cDialogFlot::kRenameFleet), Text("fleets_rename_fleet_hint_multiple_selection"));

    // Raiders are never active, and their box is disabled.
    Select(dialog, cDialogFlot::kFleets, {0});
    Press(dialog, cDialogFlot::kRaiders);
    EXPECT_EQ(a->formation, 1);
    EXPECT_FALSE(a->active);
    EXPECT_FALSE(Enabled(dialog, cDialogFlot::kActive));
    EXPECT_EQ(List(dialog, cDialogFlot::kFleets)->GetItem(0)->cells[4], Text("raider"));
}

TEST_F(FleetsDialog, MovesGoWhereEverySelectedFleetReachesAndTheEmptiedNodeCloses) {
    cDialogFlot* dialog = Open();
    // No common destination: no fleet may take a step.
    game->constants.SetInt(kSlotFleetSteps, 0);
    Select(dialog, cDialogFlot::kFleets, {0, 1});
    EXPECT_FALSE(Enabled(dialog, cDialogFlot::kMoveFleet));
    EXPECT_EQ(Hint(dialog, cDialogFlot::kMoveFleet), Text("fleets_move_fleet_hint_no_destination_available"));
    game->constants.SetInt(kSlotFleetSteps, 3);

    Select(dialog, cDialogFlot::kFleets, {0, 1});
    Press(dialog, cDialogFlot::kMoveFleet);
    EXPECT_FALSE(dialog->GetVisible());
    EXPECT_EQ(game->controller.mode, kModeMoveFleets);
    EXPECT_EQ(game->map->GetHex(2, 3).highlightBits & 0x8000, 0x8000);
    dialog->MoveSelectedFleets(3);
    EXPECT_EQ(a->node, 3);
    EXPECT_EQ(b->node, 3);
    EXPECT_TRUE(a->moved);
    // Back on top: nothing of Arland's is left in the port, so the dialog closes.
    dialog->OnResume();
    EXPECT_EQ(FindFleetsDialog(), nullptr);
}

TEST_F(FleetsDialog, RenamesTakeTheAnswerAndACancelKeepsTheName) {
    cDialogFlot* dialog = Open();
    Press(dialog, cDialogFlot::kRenameFleet);
    ASSERT_EQ(gTopDialog->GetLayoutId(), cDialogPobraniaTekstu::kLayoutId);
    EXPECT_EQ(gTextInputResult, L"Alpha");
    gTopDialog->OnKeyboard(VK_ESCAPE, true, false);  // cancelled: the initial text comes back
    EXPECT_EQ(gTopDialog, dialog);
    EXPECT_EQ(a->GetName(), L"Alpha");
    Press(dialog, cDialogFlot::kRenameShip);
    gTextInputResult = L"HMS A/B";
    CloseTopDialogs(1);
    EXPECT_EQ(a->ships[0]->GetName(), L"HMS A/B");
    EXPECT_EQ(List(dialog, cDialogFlot::kShips)->GetItem(0)->cells[0], L"HMS A/B");
}

TEST_F(FleetsDialog, SplitsTakeTheSelectedShipsAndEveryShipLeavesNoEmptyFleet) {
    cDialogFlot* dialog = Open();
    Select(dialog, cDialogFlot::kShips, {1, 2});
    Press(dialog, cDialogFlot::kNewFleet);
    ASSERT_EQ(game->fleets.size(), 4u);
    cFleet* split = game->fleets.back();
    EXPECT_EQ(split->GetName(), L"Fleet #4");
    EXPECT_EQ(split->ships.size(), 2u);
    EXPECT_EQ(a->ships.size(), 1u);
    EXPECT_EQ(dialog->SelectedFleets(), (std::vector<cFleet*>{a}));

    // The mend: all of Alpha's ships make the new fleet, which takes Alpha's place.
    Select(dialog, cDialogFlot::kShips, {0});
    Press(dialog, cDialogFlot::kNewFleet);
    EXPECT_EQ(std::find(game->fleets.begin(), game->fleets.end(), a), game->fleets.end());
    ASSERT_EQ(dialog->SelectedFleets().size(), 1u);
    EXPECT_EQ(dialog->SelectedFleets()[0]->GetName(), L"Fleet #5");
    EXPECT_EQ(List(dialog, cDialogFlot::kFleets)->GetSize(), 3);
}

TEST_F(FleetsDialog, TransfersJoinAnotherFleetAndAnEmptiedSourceGoes) {
    cDialogFlot* dialog = Open();
    Select(dialog, cDialogFlot::kFleets, {1});
    Press(dialog, cDialogFlot::kTransfer);
    ASSERT_EQ(gTopDialog->GetLayoutId(), cDialogPobraniaListy::kLayoutId);
    gTopDialog->OnKeyboard(VK_RETURN, true, false);
    EXPECT_EQ(std::find(game->fleets.begin(), game->fleets.end(), b), game->fleets.end());
    EXPECT_EQ(a->ships.size(), 4u);
    EXPECT_EQ(dialog->SelectedFleets(), (std::vector<cFleet*>{a}));
    // Alone in the node, the fleet has nobody to join.
    EXPECT_FALSE(Enabled(dialog, cDialogFlot::kTransfer));
    EXPECT_EQ(Hint(dialog, cDialogFlot::kTransfer), Text("fleets_move_group_hint_no_possible_destination_fleets"));
}

TEST_F(FleetsDialog, RepairIsRefusedInOrderAndOnceUntilTheFlagReturns) {
    cJednostkaMorska* ship = a->ships[0];
    ship->hitPoints = 8;
    ship->canBeRepaired = true;
    cDialogFlot* dialog = Open();
    EXPECT_TRUE(Enabled(dialog, cDialogFlot::kRepair));
    Select(dialog, cDialogFlot::kShips, {0, 1});
    EXPECT_EQ(Hint(dialog, cDialogFlot::kRepair), Text("fleets_repair_group_hint_multiple_selection"));
    Select(dialog, cDialogFlot::kShips, {0});
    Press(dialog, cDialogFlot::kRepair);
    EXPECT_EQ(ship->hitPoints, 9);
    EXPECT_DOUBLE_EQ(game->countries.ById(1)->productionPoints, 8.0);
    // Every row shows the repair at once: the ship's, and its fleet's sum; the repaired ship stays selected.
    EXPECT_EQ(List(dialog, cDialogFlot::kShips)->GetItem(0)->cells[1], L"90% (9/10)");
    EXPECT_EQ(List(dialog, cDialogFlot::kFleets)->GetItem(0)->cells[2], L"96% (29/30)");
    EXPECT_EQ(dialog->SelectedShips(), (std::vector<cJednostkaMorska*>{ship}));
    EXPECT_FALSE(Enabled(dialog, cDialogFlot::kRepair));
    EXPECT_EQ(Hint(dialog, cDialogFlot::kRepair), Text("fleets_repair_group_hint_already_repaired"));
    Press(dialog, cDialogFlot::kRepair);  // a second click does nothing
    EXPECT_EQ(ship->hitPoints, 9);
}

TEST_F(FleetsDialog, DisbandingEveryShipClearsTheFleetAndTheNextIsSelected) {
    cDialogFlot* dialog = Open();
    Select(dialog, cDialogFlot::kShips, {0, 1, 2});
    Press(dialog, cDialogFlot::kDisband);
    ASSERT_EQ(gTopDialog->GetLayoutId(), cDialogPotwierdzenia::kLayoutId);
    // Enter keeps the ships: only the Disband button scuttles them.
    gTopDialog->OnKeyboard(VK_RETURN, true, false);
    EXPECT_EQ(game->units.navalUnits.size(), 5u);
    EXPECT_EQ(gTopDialog, dialog);
    Select(dialog, cDialogFlot::kShips, {0, 1, 2});
    Press(dialog, cDialogFlot::kDisband);
    ASSERT_EQ(gTopDialog->GetLayoutId(), cDialogPotwierdzenia::kLayoutId);
    gTopDialog->OnGuiEvent(0, cDialogPotwierdzenia::kYesId, gTopDialog->FindControlById(cDialogPotwierdzenia::kYesId));
    EXPECT_EQ(std::find(game->fleets.begin(), game->fleets.end(), a), game->fleets.end());
    EXPECT_EQ(game->units.navalUnits.size(), 2u);
    EXPECT_EQ(dialog->SelectedFleets(), (std::vector<cFleet*>{b}));
    EXPECT_EQ(FindFleetsDialog(), dialog);
}

// The move called off as every pick is called off (Escape, a right click, a dialog over it): the dialog back with
// its fleets selected, the marks gone, a box, and no fleet moved.
TEST_F(FleetsDialog, ACalledOffMoveKeepsTheFleetsSelectedAndMovesNone) {
    game->constants.SetInt(kSlotFleetSteps, 3);
    cDialogFlot* dialog = Open();
    Select(dialog, cDialogFlot::kFleets, {1});
    Press(dialog, cDialogFlot::kMoveFleet);
    ASSERT_TRUE(dialog->PickRunning());
    ASSERT_EQ(game->map->GetHex(2, 3).highlightBits & 0x8000, 0x8000);
    dialog->CallOffPick();
    EXPECT_EQ(game->controller.mode, kModeNone);
    EXPECT_EQ(game->map->GetHex(2, 3).highlightBits & 0x8000, 0);
    EXPECT_TRUE(dialog->GetVisible());
    EXPECT_EQ(dialog->SelectedFleets(), (std::vector<cFleet*>{b}));
    auto* box = dynamic_cast<cDialogTekstowy*>(gTopDialog);
    ASSERT_NE(box, nullptr);
    CloseTopDialogs(1);
    EXPECT_EQ(gTopDialog, dialog);
    EXPECT_EQ(dialog->SelectedFleets(), (std::vector<cFleet*>{b}));
    EXPECT_FALSE(a->moved);
    EXPECT_FALSE(b->moved);
}

// ASan: a ship killed and a fleet destroyed elsewhere while the dialog holds them.
TEST_F(FleetsDialog, AShipKilledAndAFleetDestroyedWhileSelectedAreForgotten) {
    cDialogFlot* dialog = Open();
    Select(dialog, cDialogFlot::kShips, {0, 1});
    KillNavalUnit(*a->ships[0], true);
    EXPECT_EQ(dialog->SelectedShips().size(), 1u);
    Select(dialog, cDialogFlot::kFleets, {1});
    KillNavalUnit(*b->ships[0], true);
    EXPECT_TRUE(dialog->SelectedFleets().empty());
    dialog->OnResume();
    EXPECT_EQ(dialog->SelectedFleets(), (std::vector<cFleet*>{a}));
    EXPECT_EQ(List(dialog, cDialogFlot::kShips)->GetSize(), 2);
}

}  // namespace

namespace {

// A slash in a ship's name becomes an underscore of its picture's file name; then the type's pictures.
TEST_F(FleetsDialog, AShipsPictureIsLookedForByItsNameThenItsType) {
    a->ships[0]->SetName(L"HMS A/B");
    game->info.scenarioName = L"Fix";
    const std::vector<std::wstring> paths = UnitPicturePaths(game->info.scenarioName, *a->ships[0]);
    ASSERT_GE(paths.size(), 6u);
    EXPECT_EQ(paths[0], L"data/scenarios/Fix/Units images/HMS A_B.png");
    EXPECT_EQ(paths[1], L"data/gfx/Units images/HMS A_B.png");
    EXPECT_EQ(paths[3], L"data/gfx/Units images/41_1_1.png");
    EXPECT_EQ(paths[5], L"data/gfx/Units images/41_1.png");
    // One ship selected shows its picture's place; several hide it.
    cDialogFlot* dialog = Open();
    Select(dialog, cDialogFlot::kShips, {0, 1});
    EXPECT_FALSE(dialog->FindControlById(cDialogFlot::kPicture)->IsVisible());
}

// The mend: with several ships selected, recon flies from the first selected carrier whose recon is unused.
TEST_F(FleetsDialog, ReconWithSeveralShipsFliesFromTheFirstUnusedCarrier) {
    game->countries.ById(1)->techLevel[kTechAircraft] = 1;
    for (int slot = 1151; slot <= 1155; ++slot) game->countries.ById(1)->constants.SetFloat(slot, 1.0f);
    game->countries.ById(1)->constants.SetInt(1174, 1);
    cJednostkaMorska* carrier = game.AddShip(1, kAircraftCarrier, ++game->units.nextIds.naval, a->id);
    carrier->hitPoints = carrier->maxHitPoints = 10;
    carrier->fleet = a;
    a->ships.push_back(carrier);
    cDialogFlot* dialog = Open();
    Select(dialog, cDialogFlot::kShips, {0, 3});
    EXPECT_EQ(Hint(dialog, cDialogFlot::kRecon), Text("fleets_recon_hint"));
    ASSERT_TRUE(Enabled(dialog, cDialogFlot::kRecon));
    Press(dialog, cDialogFlot::kRecon);
    EXPECT_EQ(game->controller.mode, kModeRecon);
    EXPECT_FALSE(dialog->GetVisible());
    EXPECT_EQ(game->Host().FleetsDialogShip(), carrier);
    carrier->reconDone = true;
    dialog->OnResume();
    EXPECT_EQ(dialog->MapShip(), a->ships[0]);  // the recon is over: the single selected ship again
    Select(dialog, cDialogFlot::kShips, {0, 3});
    EXPECT_EQ(Hint(dialog, cDialogFlot::kRecon), Text("fleets_recon_hint_all_selected_aircraft_carriers_already_used_recon"));
}

// Unloading: the one loaded transport in the port puts its unit ashore on the hex the map's click picks;
// every refusal names its reason, and a landing on a beach from a sea zone is not in the game yet.
TEST_F(FleetsDialog, UnloadingPutsTheCarriedUnitAshoreInThePortByTheMapsClick) {
    auto addShip = [&](cFleet* fleet, int type) {
        cJednostkaMorska* ship = game.AddShip(1, type, ++game->units.nextIds.naval, fleet->id);
        ship->hitPoints = ship->maxHitPoints = 10;
        ship->fleet = fleet;
        fleet->ships.push_back(ship);
        return ship;
    };
    auto board = [&](cJednostkaMorska* ship, int id) {
        cJednostkaLadowa* land = game.AddLand(1, -1, -1, id);
        std::erase(game->units.landUnits, land);
        land->SetTransporter(ship);
        ship->carriedUnit = land;
        (ship->GetType() == kCargoShip ? game->units.landUnitsOnTransports : game->units.landUnitsOnAmphibious).push_back(land);
        return land;
    };
    cJednostkaMorska* cargo = addShip(a, kCargoShip);  // row 3
    addShip(a, kAmphibiousShip);                       // row 4, empty
    cJednostkaLadowa* guards = board(cargo, 50);
    cFleet* landing = AddFleet(1, L"Landing", {});
    landing->node = 2;
    board(addShip(landing, kAmphibiousShip), 51);

    cDialogFlot* dialog = Open();
    const struct {
        std::vector<int> rows;
        const char* hint;
    } refusals[] = {{{0}, "fleets_unload_hint_not_a_transport_unit"},
                    {{4}, "fleets_unload_hint_not_a_transport_unit"},
                    {{3, 4}, "fleets_unload_hint_multiple_selection"}};
    for (const auto& c : refusals) {
        Select(dialog, cDialogFlot::kShips, c.rows);
        EXPECT_FALSE(Enabled(dialog, cDialogFlot::kUnload)) << c.hint;
        EXPECT_EQ(Hint(dialog, cDialogFlot::kUnload), Text(c.hint));
    }
    // With no friendly land free around the port the cargo ship is sent to sea.
    for (int column = 0; column < 6; ++column)
        for (int row = 0; row < 4; ++row) game->map->GetHex(column, row).controller = 2;
    Select(dialog, cDialogFlot::kShips, {3});
    EXPECT_EQ(Hint(dialog, cDialogFlot::kUnload), Text("fleets_unload_hint_move_to_sea_zone"));
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 4; ++row) game->map->GetHex(column, row).controller = 1;
    Select(dialog, cDialogFlot::kShips, {3});
    ASSERT_TRUE(Enabled(dialog, cDialogFlot::kUnload));
    EXPECT_EQ(Hint(dialog, cDialogFlot::kUnload), Text("fleets_unload_hint"));

    Press(dialog, cDialogFlot::kUnload);
    EXPECT_FALSE(dialog->GetVisible());
    EXPECT_EQ(dialog->Pending(), cDialogFlot::kUnloading);
    EXPECT_EQ(game->controller.mode, kModeUnloadOrInvade);
    EXPECT_EQ(game->map->GetHex(0, 0).highlightBits & 0x40, 0x40);
    EXPECT_EQ(game->map->GetHex(4, 0).highlightBits & 0x40, 0);
    game->ClickHex(0, 0);
    // Ashore on the hex; the emptied transport leaves the game and the dialog shows what is left.
    EXPECT_EQ(game->map->GetHex(0, 0).unit, guards);
    EXPECT_EQ(guards->transporter, nullptr);
    EXPECT_NE(std::find(game->units.landUnits.begin(), game->units.landUnits.end(), guards), game->units.landUnits.end());
    EXPECT_EQ(std::find(a->ships.begin(), a->ships.end(), cargo), a->ships.end());
    EXPECT_EQ(game->map->GetHex(0, 0).highlightBits & 0x40, 0);
    EXPECT_EQ(dialog->GetCountdownAction(), kCountdownShow);
    EXPECT_EQ(dialog->Pending(), cDialogFlot::kNone);
    EXPECT_EQ(List(dialog, cDialogFlot::kShips)->GetSize(), 4);
    CloseTopDialogs(-1);

    // From a sea zone: without a beach the landing ship is sent to a port; an enemy beach takes its troops.
    cDialogFlot* zone = new cDialogFlot(2);
    OpenDialog(zone, 0);
    Select(zone, cDialogFlot::kShips, {0});
    EXPECT_EQ(Hint(zone, cDialogFlot::kUnload), Text("fleets_unload_hint_move_to_port"));
    sHex& beach = game->map->GetHex(3, 2);
    beach.seaNode = 2;
    beach.beach = true;
    game->relations.SetWar(1, 2, true);
    Select(zone, cDialogFlot::kShips, {0});
    EXPECT_TRUE(Enabled(zone, cDialogFlot::kUnload));
    EXPECT_EQ(Hint(zone, cDialogFlot::kUnload), Text("fleets_unload_hint"));
}

// The commanders dialog takes the selected ship; back on top the fleet shows its commander.
TEST_F(FleetsDialog, TheCommanderCommandOpensTheCommandersDialogForTheShip) {
    auto* admiral = new sCommander;
    admiral->id = 1;
    admiral->name = L"Admiral";
    admiral->country = 1;
    admiral->type = kCategoryNaval;
    admiral->skill = 4;
    game->units.commanders.push_back(admiral);
    cDialogFlot* dialog = Open();
    Select(dialog, cDialogFlot::kShips, {1});
    Press(dialog, cDialogFlot::kCommander);
    ASSERT_EQ(gTopDialog->GetLayoutId(), cDialogDowodcow::kLayoutId);
    EXPECT_FALSE(dialog->GetVisible());
    gTopDialog->OnGuiEvent(0, cDialogDowodcow::kAssign, gTopDialog->FindControlById(cDialogDowodcow::kAssign));
    EXPECT_EQ(a->ships[1]->commander, admiral);
    gTopDialog->OnKeyboard(VK_ESCAPE, true, false);
    EXPECT_EQ(gTopDialog, dialog);
    EXPECT_EQ(List(dialog, cDialogFlot::kFleets)->GetItem(0)->cells[6], L"+");
    EXPECT_EQ(List(dialog, cDialogFlot::kShips)->GetItem(1)->cells[4], L"+");
    EXPECT_EQ(dialog->GetCountdownAction(), kCountdownShow);
}

}  // namespace
