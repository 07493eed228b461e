// The fleets dialog.
#include "ui/fleets_dialog.h"

#include <algorithm>

#include "framework/game_session.h"
#include "framework/gui_layout.h"
#include "framework/preferences.h"
#include "framework/string_base.h"
#include "countries/country.h"
#include "countries/scenario_constants.h"
#include "game/game.h"
#include "game/naval_kill.h"
#include "game/unit_panel_model.h"
#include "gui/dxut_controls.h"
#include "gui/dxut_list_box.h"
#include "kit/console.h"
#include "kit/paths.h"
#include "kit/format.h"
#include "kit/game_lock.h"
#include "map/hex_map.h"
#include "map/sea_graph.h"
#include "platform/win_defs.h"
#include "ui/commanders_dialog.h"
#include "ui/confirm_dialogs.h"
#include "ui/dialog_stack.h"
#include "units/commander.h"
#include "units/fleet.h"
#include "units/fleet_orders.h"
#include "units/naval_unit.h"
#include "units/naval_visibility.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {

const wchar_t* Text(const char* key) { return gStringBase.LookupText(key); }

// Yields null when gGame is null or holds another game type, which is why callers test the result
// before using it.
cGame* Game() { return dynamic_cast<cGame*>(gGame); }


// A carrier strike needs one carrier alone, fit and unused, with a target in reach.
const char* CarrierStrikeRefusal(cFleet& fleet, const std::vector<cJednostkaMorska*>& selected) {
    // The refusals run in order and the first that applies becomes the button's hint; null means
    // the strike may go ahead. The size test has to stay first, because front() on the next line
    // needs a non-empty vector. An empty selection is therefore turned down here too.
    if (selected.size() != 1) return "fleets_attack_hex_hint_multiple_selection";
    const cJednostkaMorska& ship = *selected.front();
    if (ship.GetType() != kAircraftCarrier) return "fleets_attack_hex_hint_not_a_carrier_unit";
    // The limit comes from the owner's constants and is itself enough: with a limit of 5, a
    // carrier with 5 hit points passes and one with 4 is refused.
    if (ship.hitPoints < ship.OwnerConstants().Int(kSlotCarrierFightingHp)) return "fleets_attack_hex_hint_hp_to_low";
    if (ship.airstrikeDone) return "fleets_attack_hex_hint_already_attacked_using_planes";
    // Here the call serves for its count of targets. The kStrike command calls it again with true
    // once the map pick has started.
    if (fleet.MarkCarrierStrikeTargets(false) <= 0) return "fleets_attack_hex_hint_no_target_hexes_in_range";
    return nullptr;
}

// A shore bombardment needs a selected battleship or cruiser that has not fired, and a target in reach.
const char* ShoreBombardmentRefusal(const std::vector<cJednostkaMorska*>& selected) {
    // Two flags keep two refusals apart: no suitable ship at all, and suitable ships that have all
    // fired. A battleship that has fired beside a cruiser that has not sets both flags, so the
    // selection passes.
    bool gun = false, ready = false;
    for (const cJednostkaMorska* ship : selected) {
        if (ship->GetType() != kBattleship && ship->GetType() != kCruiser) continue;
        gun = true;
        ready = ready || !ship->shoreBombardmentDone;
    }
    // An empty selection leaves gun false and returns here, so the front() calls further down have
    // a ship to read.
    if (!gun) return "fleets_shorebombardment_hint_no_battleship_or_cruiser_selected";
    if (!ready) return "fleets_shorebombardment_hint_all_selected_battleships_and_cruisers_already_bombed";
    // The fleet is taken from the first selected ship whatever its type, and a ship without a
    // fleet counts as having no target in range.
    if (!selected.front()->fleet || selected.front()->fleet->MarkShoreBombardmentTargets(false) < 1)
        return "fleets_shorebombardment_hint_no_target_hexes_in_range";
    return nullptr;
}

// A sum of 0 counts as 1, so that an empty or broken record shows 0 % instead of dividing by 0.
int Percent(int part, int whole) { return part * 100 / (whole == 0 ? 1 : whole); }

// Adds an empty row and then fills its cells through the last index. Callers rely on the new row
// being last, since they select it by GetSize() - 1 straight afterwards. The data value is an
// object's address, or 0 once that object has been forgotten.
void SetRowCells(CDXUTListBox* list, intptr_t data, std::vector<std::wstring> cells) {
    list->AddRow(L"", data);
    if (sListRow* row = list->GetItem(list->GetSize() - 1)) row->cells = std::move(cells);
}

// The ship list's column hints: the list's own, then what its last column, the time at sea, costs with the
// country's own limits of time at sea and of distance from port.
std::wstring ShipColumnHints(const cScenarioConstants& c) {
    // The values below must keep the order of the placeholders in the hint text: both limits of
    // days at sea, the two costs of a long time at sea, the two costs per node, then both limits
    // of distance from port.
    const sAtSeaCosts costs = AtSeaCosts(c);
    return std::wstring(Text("fleets_list_units_columns_hint")) + L";" +
           Format(Text("fleets_list_units_time_at_sea_hint"), c.Int(kSlotDaysAtSea), c.Int(kSlotDaysAtSea + 1),
                  costs.searchLongAtSea, costs.hitLongAtSea, costs.searchPerNode, costs.hitPerNode,
                  c.Int(kSlotPortDistance), c.Int(kSlotPortDistance + 1));
}

bool IsOneOf(const cJednostkaMorska* ship, std::initializer_list<int> types) {
    return std::find(types.begin(), types.end(), ship->GetType()) != types.end();
}

}  // namespace

// Builds the controls from the layout and fills the lists last. The order matters: FillFleetList
// leads on through SelectFleets, FillShipList and BuildFleetCommands, which look up the buttons,
// boxes and texts by ID and skip those they do not find, so a control created after the fill would
// miss its first state.
cDialogFlot::cDialogFlot(int seaNode)
    : cMapPickDialog(kLayoutId, GuiLayout::Get(kLayoutId).x, GuiLayout::Get(kLayoutId).y, GuiLayout::Get(kLayoutId).width,
              GuiLayout::Get(kLayoutId).height),
      node_(seaNode) {
    cGame* game = Game();
    // Without a game or with an invalid node the title is formatted with an empty name, and the
    // node is not looked up.
    const std::wstring name = game && game->seaGraph.IsValidId(seaNode) ? game->seaGraph.Node(seaNode).name : L"";
    if (CDXUTStatic* title = CreateLayoutStatic(kTitle, Format(Text("fleets_title"), name).c_str())) {
        title->SetTextElement(1);
        title->textFormat = DT_CENTER | DT_VCENTER | DT_NOCLIP;
    }
    LoadDefaultPicture();
    // Starts hidden; ShowPicture reveals it once exactly one ship is selected and a texture is
    // loaded.
    if (CDXUTImage* image = CreateLayoutImage(kPicture, picture_.texture, sRect{0, 0, 256, 128}, nullptr)) image->Show(false);
    CreateLayoutStatic(kFleetsTitle, Text("fleets_fleets_list"));
    if (CDXUTListBox* list = CreateLayoutListBox(kFleets, CDXUTListBox::kMultiSelection)) {
        // Eight widths that add up to 100, one for each cell FillFleetList puts in a row. A new
        // column needs a title in the text, a width, a sort type and a cell, all at the same
        // position.
        list->SetColumns(Text("fleets_list_fleets_columns"), {27, 5, 15, 12, 15, 13, 3, 10});
        list->SetColumnSortTypes({1, 3, 4, 5, 1, 1, 1, 3});
        list->SetCellsCut(true);
    }
    CreateLayoutButton(kRenameFleet, Text("fleets_rename_fleet"), Text("fleets_rename_fleet_hint"));
    CreateLayoutButton(kMoveFleet, Text("fleets_move_fleet"), Text("fleets_move_fleet_hint"));
    CreateLayoutCheckBox(kActive, Text("fleets_active"), Text("fleets_active_hint"), false);
    CreateLayoutStatic(kFormationTitle, Text("fleets_formation"));
    CreateLayoutRadioButton(kRegular, 1, Text("fleets_regular"), L"", false);
    CreateLayoutRadioButton(kRaiders, 1, Text("fleets_raiders"), L"", false);
    CreateLayoutStatic(kShipsTitle, Text("fleets_units_list"));
    if (CDXUTStatic* hint = CreateLayoutStatic(kShipsHint, Text("fleets_units_list_hint")))
        hint->textFormat = DT_RIGHT | DT_VCENTER | DT_NOCLIP;
    if (CDXUTListBox* list = CreateLayoutListBox(kShips, CDXUTListBox::kMultiSelection)) {
        // Six widths, again adding up to 100, matching the six cells that FillShipList writes for
        // a ship.
        list->SetColumns(Text("fleets_list_units_columns"), {37, 16, 12, 22, 3, 10});
        list->SetColumnSortTypes({1, 4, 5, 1, 1, 1});
        list->SetCellsCut(true);
        // The hint quotes the current country's constants; when that country is not found the
        // game's general constants stand in, and without a game no column hints are set.
        const cCountry* country = game ? game->CountryById(game->CurrentCountryId()) : nullptr;
        if (game) list->SetColumnHints(ShipColumnHints(country ? country->constants : game->constants).c_str());
    }
    CreateLayoutButton(kNewFleet, Text("fleets_create_fleet"), Text("fleets_create_fleet_hint"));
    CreateLayoutButton(kTransfer, Text("fleets_move_group"), Text("fleets_move_group_hint"));
    CreateLayoutButton(kRenameShip, Text("fleets_rename_group"), Text("fleets_rename_group_hint"));
    CreateLayoutButton(kCommander, Text("fleets_group_commander"), Text("fleets_group_commander_hint"));
    CreateLayoutButton(kRepair, Text("fleets_repair_group"), Text("fleets_repair_group_hint"));
    CreateLayoutButton(kDisband, Text("fleets_disband_group"), Text("fleets_disband_group_hint"));
    CreateLayoutButton(kUnload, Text("fleets_unload"), Text("fleets_unload_group_hint"));
    CreateLayoutButton(kRecon, Text("fleets_recon"), Text("fleets_recon_hint"));
    CreateLayoutButton(kStrike, Text("fleets_attack_hex"), Text("fleets_attack_hex_hint"));
    CreateLayoutButton(kBombard, Text("fleets_shore_bombardment"), Text("fleets_shore_bombardment_hint"));
    CreateLayoutStatic(kCargoTitle, Text("fleets_transported"));
    if (CDXUTStatic* cargo = CreateLayoutStatic(kCargo, Text("fleets_transported_none")))
        cargo->textFormat = DT_LEFT | DT_VCENTER | DT_WORDBREAK;
    CreateLayoutButton(kClose, Text("fleets_close"), Text("fleets_close_hint"));
    // The selection is still empty, so -1 finds nothing to keep and SelectFleets falls back to the
    // first row.
    FillFleetList(-1);
}

cDialogFlot::~cDialogFlot() { picture_.Release(); }

void cDialogFlot::LoadDefaultPicture() {
    cGame* game = Game();
    // The scenario name becomes part of a path only if IsSafeComponent accepts it. A rejected
    // name, or a negative result from Load, leads to the general default picture below.
    if (game && IsSafeComponent(game->info.scenarioName) &&
        picture_.Load((L"data\\scenarios\\" + game->info.scenarioName + L"\\Units images\\default.png").c_str(), 1, 1) >= 0)
        return;
    picture_.Load(L"data\\gfx\\Units images\\default.png", 1, 1);
}

// Works from SingleShip(), so ships_ must be up to date before the call; BuildFleetCommands
// rebuilds it first.
void cDialogFlot::ShowPicture() {
    auto* image = static_cast<CDXUTImage*>(FindControl(kPicture, DXUT_CONTROL_IMAGE));
    cGame* game = Game();
    if (!image) return;
    cJednostkaMorska* ship = SingleShip();
    // The picture is loaded only when the single ship differs from the last one loaded, so a
    // refill that keeps the ship selected does not read the file again.
    if (ship && game && ship->id != pictureShip_) {
        Log(L"Loading image");
        // Set before the load, so a ship whose picture is missing or fails to load is not tried
        // again until another ship's picture has been asked for.
        pictureShip_ = ship->id;
        // The ship's name becomes a file name only when it is a safe one.
        const std::wstring path = FindUnitPicture(game->info.scenarioName, *ship);
        // Releasing on failure keeps the previous ship's picture from being shown for this one.
        if (path.empty() || picture_.Load(path.c_str(), 1, 1) < 0) picture_.Release();
    }
    image->SetTexture(picture_.texture);
    image->Show(ship != nullptr && picture_.texture != 0);
}

// The cast itself checks nothing, so the type constant passed to FindControl has to match the
// class. Callers test the result for null.
CDXUTListBox* cDialogFlot::List(int id) { return static_cast<CDXUTListBox*>(FindControl(id, DXUT_CONTROL_LISTBOX)); }

// Sets the state and the hint together, so that a disabled command tells the player why it is
// refused. A control that is not found is skipped.
void cDialogFlot::SetCommand(int id, bool enabled, const char* hintKey) {
    if (CDXUTControl* control = FindControlById(id)) {
        control->Enable(enabled);
        control->SetHint(Text(hintKey));
    }
}

// Refills the rows and then runs the whole chain: SelectFleets rebuilds fleets_, FillShipList the
// ship rows, BuildFleetCommands ships_ and the buttons. Callers that change fleets need just this
// one call. It returns 0 when the list or the game is missing as well as when the node holds no
// fleet of the country, and Resumed closes the dialog on 0.
int cDialogFlot::FillFleetList(int fleetId) {
    CDXUTListBox* list = List(kFleets);
    cGame* game = Game();
    if (!list || !game) return 0;
    list->Clear();
    const int country = game->CurrentCountryId();
    for (cFleet* fleet : game->fleets) {
        if (fleet->node != node_ || fleet->owner != country) continue;
        // Marks are wiped on the listed fleets; BuildFleetCommands sets them again for the ships
        // that end up selected.
        fleet->ClearShipMarks();
        // Ships summing 30 of 40 hit points show as "75% (30/40)", since 30 * 100 / 40 is 75. The
        // division is on integers, so fractions are dropped.
        const int hp = fleet->SumShipHp(), maxHp = fleet->SumMaxHp();
        // The row keeps the fleet's address, not a copy. ForgetFleet has to clear it when the
        // fleet leaves the game.
        SetRowCells(list, reinterpret_cast<intptr_t>(fleet),
                    {fleet->GetName(), std::to_wstring(fleet->ships.size()),
                     Format(L"%i%% (%i/%i)", Percent(hp, maxHp), hp, maxHp),
                     Format(L"%.1f", static_cast<double>(fleet->TotalAttackStrength())),
                     Text(fleet->formation == 1 ? "raider" : "regular"), Text(fleet->active ? "active" : "passive"),
                     fleet->BestCommander() ? L"+" : L" ", std::to_wstring(fleet->PortDistance())});
        // fleets_ still holds the selection from before the refill and is compared by address, so
        // this must run before SelectFleets overwrites it.
        if (fleetId == -1 && std::find(fleets_.begin(), fleets_.end(), fleet) != fleets_.end())
            list->SelectItem(list->GetSize() - 1, false);
    }
    // The selection is rebuilt from the rows: a fleet no longer listed leaves it.
    SelectFleets();
    return list->GetSize();
}

// Turns the selected rows into fleets_, sets the formation, stance, move and rename controls to
// suit them, then refills the ships. It serves both the player's click on the list and the end of
// each refill.
void cDialogFlot::SelectFleets() {
    Log(L"-- Selecting fleet");
    CDXUTListBox* list = List(kFleets);
    // Must come before fleets_ is cleared, or ships of a fleet leaving the selection would keep
    // their marks. It dereferences the old pointers, so a fleet that has gone must already have
    // been taken out of fleets_.
    for (cFleet* fleet : fleets_) fleet->ClearShipMarks();
    // The first selected ship is remembered by ID, as ships_ is rebuilt further on. With ships 4
    // and 9 selected, only 4 is passed on to be selected again; -1 stands for none.
    const int firstShip = ships_.empty() ? -1 : ships_.front()->id;
    fleets_.clear();
    if (list) {
        // A row whose fleet left the game has no data until the next refill.
        for (int i = list->GetNextSelectedIndex(-1); i >= 0; i = list->GetNextSelectedIndex(i))
            if (list->GetItem(i)->data) fleets_.push_back(reinterpret_cast<cFleet*>(list->GetItem(i)->data));
        // With nothing selected the first row is taken, so a freshly filled list that has rows
        // also has a selected fleet. A first row without data is left alone.
        if (fleets_.empty() && list->GetSize() > 0 && list->GetItem(0)->data) {
            list->SelectItem(0, false);
            fleets_.push_back(reinterpret_cast<cFleet*>(list->GetItem(0)->data));
        }
    }
    auto* regular = static_cast<CDXUTRadioButton*>(FindControl(kRegular, DXUT_CONTROL_RADIOBUTTON));
    auto* raiders = static_cast<CDXUTRadioButton*>(FindControl(kRaiders, DXUT_CONTROL_RADIOBUTTON));
    auto* active = static_cast<CDXUTCheckBox*>(FindControl(kActive, DXUT_CONTROL_CHECKBOX));
    if (fleets_.empty()) {
        // The two radio buttons are cast up to the check box class so that one loop can reset all
        // three controls.
        for (CDXUTCheckBox* box : {static_cast<CDXUTCheckBox*>(regular), static_cast<CDXUTCheckBox*>(raiders), active})
            if (box) {
                box->SetCheckedState(false, false, false);
                box->Enable(false);
            }
        SetCommand(kMoveFleet, false, "fleets_no_selection");
        SetCommand(kRenameFleet, false, "fleets_no_selection");
    } else {
        Log(L"FORMATION");
        // In a mixed selection, say one regular fleet and one raider, both flags are false and
        // neither radio button is set.
        const bool allRegular = std::all_of(fleets_.begin(), fleets_.end(), [](const cFleet* f) { return f->formation == 0; });
        const bool allRaiders = std::all_of(fleets_.begin(), fleets_.end(), [](const cFleet* f) { return f->formation == 1; });
        // Raiders are passed over, as the stance applies to regular fleets: an active regular
        // fleet beside a raider still gives a ticked box. For raiders alone this comes out true,
        // which is why the box below also asks for !allRaiders.
        const bool regularsActive =
            std::all_of(fleets_.begin(), fleets_.end(), [](const cFleet* f) { return f->formation == 1 || f->active; });
        if (regular) {
            regular->Enable(true);
            regular->SetCheckedState(allRegular, false, false);
        }
        if (raiders) {
            raiders->Enable(true);
            raiders->SetCheckedState(allRaiders, false, false);
        }
        if (active) {
            active->Enable(!allRaiders);
            active->SetCheckedState(!allRaiders && regularsActive, false, false);
            active->SetHint(Text(active->GetChecked() ? "fleets_active_hint" : "fleets_passive_hint"));
        }
        // The first matching case sets the hint, so a fleet that has sailed outranks one formed by
        // loading. The destinations come last because CommonDestinations computes the reach of
        // each selected fleet, which is skipped when one has already moved.
        Log(L"MOVE");
        // A fleet formed by troops going aboard this turn counts as moved: the hint says so.
        if (std::any_of(fleets_.begin(), fleets_.end(), [](const cFleet* f) { return f->moved && !f->formedByLoading; }))
            SetCommand(kMoveFleet, false, "fleets_move_fleet_hint_already_moved");
        else if (std::any_of(fleets_.begin(), fleets_.end(), [](const cFleet* f) { return f->moved; }))
            SetCommand(kMoveFleet, false, "fleets_move_fleet_hint_formed_by_loading");
        else if (CommonDestinations().empty())
            SetCommand(kMoveFleet, false, "fleets_move_fleet_hint_no_destination_available");
        else
            SetCommand(kMoveFleet, true, "fleets_move_fleet_hint");
        Log(L"RENAME");
        SetCommand(kRenameFleet, fleets_.size() == 1,
                   fleets_.size() == 1 ? "fleets_rename_fleet_hint" : "fleets_rename_fleet_hint_multiple_selection");
    }
    // Comes last because it reads the new fleets_ and goes on to rebuild ships_ and the ship
    // commands.
    FillShipList(firstShip);
    Log(L"-- Selecting fleet done");
}

// Intersects the reach of the selected fleets: {3, 5, 8} and {5, 8, 9} leave {5, 8}, in the first
// fleet's order. As a side effect each fleet's reachableNodes is computed anew. An empty selection
// gives an empty result.
std::vector<int> cDialogFlot::CommonDestinations() {
    std::vector<int> common;
    for (size_t i = 0; i < fleets_.size(); ++i) {
        fleets_[i]->ComputeReachableNodes();
        const std::vector<int>& reach = fleets_[i]->reachableNodes;
        // This copies the first fleet's nodes, so erasing from common leaves that fleet's own
        // reachableNodes as computed.
        if (i == 0) common = reach;
        else std::erase_if(common, [&](int id) { return std::find(reach.begin(), reach.end(), id) == reach.end(); });
    }
    return common;
}

void cDialogFlot::FillShipList(int shipId) {
    Log(L"-- Reloading units");
    CDXUTListBox* list = List(kShips);
    if (!list) return;
    list->Clear();
    // Ships are listed for a single fleet only. With several selected the list stays empty, and
    // BuildFleetCommands then disables the ship commands.
    if (fleets_.size() == 1) {
        for (cJednostkaMorska* ship : fleets_.front()->ships) {
            Log(L"Adding unit to list");
            // The type column speaks the player's language, as in the units manager; the country's own word
            // for a type goes into the names of the ships it builds.
            SetRowCells(list, reinterpret_cast<intptr_t>(ship),
                        {ship->GetName(),
                         Format(L"%i%% (%i/%i)", Percent(ship->hitPoints, ship->maxHitPoints), ship->hitPoints, ship->maxHitPoints),
                         Format(L"%.1f", static_cast<double>(ship->NavalStrength())), GetUnitSubtypeNameKey(ship->GetType()),
                         ship->commander ? L"+" : L" ", std::to_wstring(ship->TurnsSincePort())});
            if (ship->id == shipId) list->SelectItem(list->GetSize() - 1, false);
        }
    }
    BuildFleetCommands();
}

// Rebuilds ships_ and the ship marks from the selected rows, then sets the picture, the cargo text
// and each ship command. ships_ is filled only while exactly one fleet is selected, so a non-empty
// ships_ means fleets_.front() is the fleet those ships were listed for.
void cDialogFlot::BuildFleetCommands() {
    Log(L"Selecting unit");
    ships_.clear();
    CDXUTListBox* list = List(kShips);
    if (list && fleets_.size() == 1) {
        // With no row selected the first ship is taken, as the fleet list does for fleets.
        if (list->GetNextSelectedIndex(-1) < 0 && list->GetSize() > 0) list->SelectItem(0, false);
        // All rows are visited, not just the selected ones, because a ship that was deselected
        // must lose its mark.
        for (int i = 0; i < list->GetSize(); ++i) {
            sListRow* row = list->GetItem(i);
            auto* ship = reinterpret_cast<cJednostkaMorska*>(row->data);
            // ForgetShip leaves a row with data 0 until the next refill.
            if (!ship) continue;
            // The mark and ships_ must agree: SplitFleet and TransferShips are handed fleets
            // without a list of ships.
            ship->mark = row->selected;
            if (row->selected) ships_.push_back(ship);
        }
    }
    // The commands disabled together when no ship is selected. A new ship command has to be added
    // here as well, or it would keep its last state.
    static const int kShipCommands[] = {kNewFleet, kTransfer, kRenameShip, kRepair, kCommander, kDisband, kUnload, kStrike, kBombard, kRecon};
    // Placed after ships_ is rebuilt and before the early return, so that an empty selection also
    // hides the picture.
    ShowPicture();
    if (ships_.empty()) {
        for (int id : kShipCommands) SetCommand(id, false, "fleets_no_unit_selected");
        if (CDXUTStatic* cargo = static_cast<CDXUTStatic*>(FindControl(kCargo, DXUT_CONTROL_STATIC)))
            cargo->SetText(Text("fleets_transported_none"));
        return;
    }
    cFleet& fleet = *fleets_.front();
    const bool one = ships_.size() == 1;
    cJednostkaMorska& first = *ships_.front();
    Log(L"NEW FLEET");
    SetCommand(kNewFleet, true, "fleets_create_fleet_hint");
    Log(L"MOVE");
    cGame* game = Game();
    // Counts the fleets that could take the ships: same node, same owner, not yet moved.
    // OpenTransferChoice lists by the same conditions, so the two must be changed together, or the
    // button could open an empty list.
    int others = 0;
    if (game)
        for (const cFleet* other : game->fleets)
            if (other != &fleet && other->node == node_ && other->owner == fleet.owner && !other->moved) ++others;
    if (fleet.moved) SetCommand(kTransfer, false, "fleets_move_group_hint_fleet_already_moved");
    else if (others > 0) SetCommand(kTransfer, true, "fleets_move_group_hint");
    else SetCommand(kTransfer, false, "fleets_move_group_hint_no_possible_destination_fleets");
    Log(L"RENAME");
    SetCommand(kRenameShip, one, one ? "fleets_rename_group_hint" : "fleets_rename_group_hint_multiple_selection");
    SetCommand(kCommander, one, one ? "fleets_group_commander_hint" : "fleets_group_commander_hint_multiple_selection");
    Log(L"REPAIR");
    // The refusal functions return null when the order is allowed, otherwise the key of the hint
    // that explains the refusal. OnGuiEvent asks RepairRefusal again before it repairs.
    const char* refusal = RepairRefusal(first, static_cast<int>(ships_.size()));
    SetCommand(kRepair, refusal == nullptr, refusal ? refusal : "fleets_repair_group_hint");
    Log(L"DISBAND");
    SetCommand(kDisband, true, "fleets_disband_group_hint");
    // What the selected cargo and landing ships carry.
    std::wstring passengers;
    for (const cJednostkaMorska* ship : ships_)
        if (IsOneOf(ship, {kCargoShip, kAmphibiousShip}) && ship->carriedUnit)
            passengers += (passengers.empty() ? L"" : L", ") + ship->carriedUnit->GetName();
    // One loaded ship shows its unit with strength, level and commander; several ships show just
    // the names, joined as in "A, B". Whatever carries nothing keeps this default text.
    std::wstring cargoText = Text("fleets_transported_none");
    if (one && first.carriedUnit) {
        const cJednostkaLadowa& land = *first.carriedUnit;
        const std::wstring commander =
            land.commander ? Format(Text("fleets_cargo_commander_%s"), land.commander->name) : std::wstring(Text("fleets_cargo_no_commander"));
        cargoText = Format(Text("fleets_cargo_%s_strength_%.2f_level_%d_%s"), land.GetName(), static_cast<double>(land.CurrentStrength()),
                           land.level, commander);
    } else if (!one) {
        cargoText = passengers.empty() ? std::wstring(Text("fleets_transported_none")) : passengers;
    }
    if (CDXUTStatic* cargo = static_cast<CDXUTStatic*>(FindControl(kCargo, DXUT_CONTROL_STATIC))) cargo->SetText(cargoText.c_str());
    const char* unload = UnloadRefusal(ships_);
    SetCommand(kUnload, unload == nullptr, unload ? unload : "fleets_unload_hint");
    Log(L"HEX ATTACK");
    // The same test guards the kStrike case in OnGuiEvent, so the button's state and the order
    // follow one rule. Shore bombardment, recon and unloading work the same way.
    const char* strike = CarrierStrikeRefusal(fleet, ships_);
    SetCommand(kStrike, strike == nullptr, strike ? strike : "fleets_attack_hex_hint");
    Log(L"SHORE BOMBARDMENT");
    const char* shore = ShoreBombardmentRefusal(ships_);
    SetCommand(kBombard, shore == nullptr, shore ? shore : "fleets_shorebombardment_hint");
    Log(L"RECON");
    const char* recon = ReconRefusal(ships_);
    SetCommand(kRecon, recon == nullptr, recon ? recon : "fleets_recon_hint");
}

// Removes the fleet and its ships from the selection and from the list row. It walks fleet.ships,
// so it has to be called while the fleet still exists and still holds its ships.
void cDialogFlot::ForgetFleet(const cFleet& fleet) {
    std::erase(fleets_, &fleet);
    for (const cJednostkaMorska* ship : fleet.ships) std::erase(ships_, ship);
    // The row stays in place with data 0 and unselected, so that SelectFleets skips it; the next
    // refill drops it.
    if (CDXUTListBox* list = List(kFleets))
        for (int i = list->GetSize() - 1; i >= 0; --i)
            if (list->GetItem(i)->data == reinterpret_cast<intptr_t>(&fleet)) list->GetItem(i)->data = 0, list->GetItem(i)->selected = false;
}

// Clears each place where the dialog keeps the ship's address: the map order's ship, the selection
// and the row. Pointers are compared as cUnit because that is the type the caller passes.
void cDialogFlot::ForgetShip(const cUnit& ship) {
    if (reconShip_ && static_cast<const cUnit*>(reconShip_) == &ship) reconShip_ = nullptr;
    std::erase_if(ships_, [&](const cJednostkaMorska* s) { return static_cast<const cUnit*>(s) == &ship; });
    if (CDXUTListBox* list = List(kShips))
        for (int i = list->GetSize() - 1; i >= 0; --i)
            if (reinterpret_cast<const cUnit*>(reinterpret_cast<cJednostkaMorska*>(list->GetItem(i)->data)) == &ship)
                list->GetItem(i)->data = 0, list->GetItem(i)->selected = false;
}

void cDialogFlot::MoveSelectedFleets(int seaNode) {
    Log(Format(L"Player action: fleets moved to node %i", seaNode));
    // The loop runs over a copy, so it stays valid if a move makes ForgetFleet erase from fleets_.
    for (cFleet* fleet : std::vector<cFleet*>(fleets_)) fleet->MoveToNode(seaNode);
}

// Forms a new fleet from the selected ships. The button is enabled for every ship selection, so
// SplitRefusal is asked here, and a refusal ends the call without a change.
void cDialogFlot::SplitShips() {
    if (fleets_.size() != 1 || ships_.empty()) return;
    cFleet* source = fleets_.front();
    if (SplitRefusal(*source)) return;
    cGame* game = Game();
    GameLockGuard lock(__FILE__, __LINE__);
    // Compared before the split, because SplitFleet changes the source and the source may be gone
    // afterwards.
    const bool all = source->ships.size() == ships_.size();
    cFleet* split = SplitFleet(*source);
    // Every ship taken: the source is gone and the new fleet takes its place in the selection.
    if (all && split) fleets_ = {split};
    if (game) CalculateNavalVisibilityAll(game->CurrentCountryId(), false);
    // If ships stay behind, for instance 3 of 5 are taken, fleets_ still holds the source and its
    // row is selected again.
    FillFleetList(-1);
}

void cDialogFlot::OpenTransferChoice() {
    cGame* game = Game();
    if (!game || fleets_.size() != 1 || ships_.empty()) return;
    // Tells Resumed what to do with the choice once the list dialog has closed.
    pending_ = kTransferring;
    auto* choice = new cDialogPobraniaListy(Text("fleets_move_group_title"), Text("fleets_move_group_list"));
    OpenDialog(choice, 0);
    choice->SetOwner(this);
    if (CDXUTListBox* list = choice->List()) {
        // The row data is the target's address, which Resumed gets back as the choice.
        for (cFleet* other : game->fleets)
            if (other != fleets_.front() && other->node == node_ && other->owner == fleets_.front()->owner && !other->moved)
                SetRowCells(list, reinterpret_cast<intptr_t>(other), {other->GetName()});
        if (list->GetSize() > 0) list->SelectItem(0, true);
    }
}

void cDialogFlot::Disband() {
    cGame* game = Game();
    if (!game || fleets_.empty() || ships_.empty()) return;
    GameLockGuard lock(__FILE__, __LINE__);
    cFleet* fleet = fleets_.front();
    // Worked out before the first ship is killed, while the fleet still has its full number of
    // ships.
    const bool all = fleet->ships.size() == ships_.size();
    const int keep = all ? -1 : fleet->id;
    // The fleet goes with its last ship, so it leaves the selection beforehand; the local pointer
    // still serves for the log lines.
    if (all) fleets_.clear();
    // Logged ahead of the kills, while ships and fleet can still be asked for their names.
    for (const cJednostkaMorska* ship : ships_)
        Log(Format(L"Player action: Disband / %s of %s", ship->GetName(), fleet->GetName()));
    // Each death drops the ship (and an emptied fleet) from the selection through the host.
    for (cJednostkaMorska* ship : std::vector<cJednostkaMorska*>(ships_)) KillNavalUnit(*ship, true);
    ships_.clear();
    CalculateNavalVisibilityAll(game->CurrentCountryId(), false);
    FillFleetList(keep);
}

// Carries out the command behind each control, testing the selection again rather than trusting
// the button's state. Changes made on the spot end in a refill. Child dialogs get a pending_ value
// first, which Resumed reads. Map orders call StartPick, mark the hexes or nodes and then set the
// controller's mode; while the click is awaited, MapShip() names the ship concerned.
void cDialogFlot::OnGuiEvent(unsigned, int controlId, CDXUTControl* control) {
    cGame* game = Game();
    switch (controlId) {
        case kFleets:
            SelectFleets();
            return;
        case kRenameFleet:
            if (fleets_.size() != 1) return;
            pending_ = kRenamingFleet;
            OpenDialog(new cDialogPobraniaTekstu(Text("fleet_rename_title"), Text("fleet_rename_name"), fleets_.front()->GetName()), 0);
            return;
        case kMoveFleet: {
            if (fleets_.empty() || !game) return;
            // Only the nodes every selected fleet reaches are offered.
            std::vector<int> common = CommonDestinations();
            if (common.empty()) return;
            // The marking below is done through the first fleet, so its own reach is replaced by
            // the nodes common to all selected fleets. CommonDestinations computes the full reach
            // again next time.
            fleets_.front()->reachableNodes = common;
            StartPick();
            fleets_.front()->MarkReachableNodes();
            game->controller.mode = kModeMoveFleets;
            return;
        }
        case kActive:
            // The cast gives null for a missing control or one of another class, and then no fleet
            // is changed.
            if (auto* box = dynamic_cast<CDXUTCheckBox*>(control))
                for (cFleet* fleet : fleets_)
                    if (fleet->formation == 0) fleet->active = box->GetChecked();
            FillFleetList(-1);
            return;
        case kRegular:
        case kRaiders:
            // Raiders lose the active stance. Turning them back into regular fleets does not
            // restore it: an active fleet made a raider and then regular again stays passive until
            // the box is ticked.
            for (cFleet* fleet : fleets_) {
                fleet->formation = controlId == kRaiders ? 1 : 0;
                if (controlId == kRaiders) fleet->active = false;
            }
            FillFleetList(-1);
            return;
        case kShips:
            BuildFleetCommands();
            return;
        case kNewFleet:
            SplitShips();
            return;
        case kTransfer:
            OpenTransferChoice();
            return;
        case kRenameShip:
            if (fleets_.size() != 1 || ships_.size() != 1) return;
            pending_ = kRenamingShip;
            OpenDialog(new cDialogPobraniaTekstu(Text("fleets_rename_group_title"), Text("fleets_rename_group_name"),
                                                 ships_.front()->GetName()),
                       0);
            return;
        case kCommander:
            if (ships_.empty()) return;
            SetVisible(false);
            pending_ = kChoosingCommander;
            OpenDialog(new cDialogDowodcow(ships_.front()), 0);
            return;
        case kRecon:
            if (fleets_.size() != 1 || ships_.empty() || !game || ReconRefusal(ships_)) return;
            // With several ships selected the first carrier whose recon is unused flies it.
            reconShip_ = ReconCarrier(ships_);
            pending_ = kReconnoitring;
            StartPick();
            fleets_.front()->MarkStrikeRange(true);
            game->controller.mode = kModeRecon;
            return;
        case kStrike:
            // No separate test for an empty ships_ is needed, since CarrierStrikeRefusal turns
            // down any count other than one.
            if (fleets_.size() != 1 || !game || CarrierStrikeRefusal(*fleets_.front(), ships_)) return;
            pending_ = kStriking;
            reconShip_ = ships_.front();  // the carrier that flies, as the map click asks for it
            StartPick();
            fleets_.front()->MarkCarrierStrikeTargets(true);
            game->controller.mode = kModeAirBombardment;
            return;
        case kBombard:
            if (fleets_.size() != 1 || ships_.empty() || !game || ShoreBombardmentRefusal(ships_)) return;
            pending_ = kBombarding;
            // The map click asks for one ship: the first selected gun; the fleet fires with every marked one.
            reconShip_ = *std::find_if(ships_.begin(), ships_.end(), [](const cJednostkaMorska* ship) {
                return ship->GetType() == kBattleship || ship->GetType() == kCruiser;
            });
            StartPick();
            ships_.front()->fleet->MarkShoreBombardmentTargets(true);
            game->controller.mode = kModeShoreBombardment;
            return;
        case kUnload:
            if (fleets_.size() != 1 || ships_.empty() || !game || UnloadRefusal(ships_)) return;
            pending_ = kUnloading;
            StartPick();
            ships_.front()->MarkInvasionHexes(true);
            game->controller.mode = kModeUnloadOrInvade;
            return;
        case kRepair:
            if (ships_.empty() || RepairRefusal(*ships_.front(), static_cast<int>(ships_.size()))) return;
            RepairShip(*ships_.front());
            // The fleet's row sums its ships: it shows the repair with the ship's own row.
            FillFleetList(-1);
            return;
        case kDisband: {
            if (fleets_.size() != 1 || ships_.empty()) return;
            const std::wstring question = ships_.size() > 1 ? std::wstring(Text("disband_question_multiple_units"))
                                                            : Format(Text("disband_question_%s"), ships_.front()->GetName());
            auto* ask = NewDisbandQuestion(question);
            OpenDialog(ask, 0);
            // Makes this dialog the owner of the question, whose Yes is handled below as kYesId.
            ask->SetOwner(this);
            return;
        }
        case cDialogPotwierdzenia::kYesId:
            Disband();
            return;
        case kClose:
            CloseTopDialogs(1);
            return;
        default:
            return;
    }
}

void cDialogFlot::OnKeyboard(unsigned key, bool keyDown, bool) {
    if (keyDown && (key == VK_RETURN || key == VK_ESCAPE)) PressButton(kClose);
}

// Carries out what the closed child or map pick was opened for, then resets the pending state and
// refills. Each branch tests the selection again, because ForgetFleet or ForgetShip may have
// shortened it in the meantime.
void cDialogFlot::Resumed() {
    cGame* game = Game();
    if (pending_ == kRenamingFleet && fleets_.size() == 1) {
        fleets_.front()->SetName(gTextInputResult);
    } else if (pending_ == kRenamingShip && !ships_.empty()) {
        ships_.front()->SetName(gTextInputResult);
    } else if (pending_ == kTransferring && fleets_.size() == 1 && !ships_.empty()) {
        if (!gListChoiceResult.empty()) {
            cFleet* source = fleets_.front();
            auto* target = static_cast<cFleet*>(gListChoiceResult.front());
            GameLockGuard lock(__FILE__, __LINE__);
            // The choice comes back as a bare pointer, so its address is looked up among the
            // game's fleets before anything reads through it. The search must stay ahead of
            // TransferRefusal, which takes the target by reference.
            if (game && std::find(game->fleets.begin(), game->fleets.end(), target) != game->fleets.end() &&
                !TransferRefusal(*source, *target)) {
                // On true the source leaves the selection, so that the refill does not go through
                // its pointer; SelectFleets then takes the first row.
                if (TransferShips(*source, *target)) fleets_.clear();
                CalculateNavalVisibilityAll(game->CurrentCountryId(), false);
            }
            // Emptied whether or not the transfer went through, so that an old choice is not
            // applied a second time.
            gListChoiceResult.clear();
        }
    } else if (pending_ == kChoosingCommander && !ships_.empty() && game && game->seaGraph.IsValidId(node_)) {
        ApplyBestCommander(game->seaGraph.Node(node_), ships_.front()->owner);
    }
    // Reset before the refill, so the dialog no longer waits for an answer and MapShip() goes back
    // to the single selected ship.
    pending_ = kNone;
    reconShip_ = nullptr;
    if (FillFleetList(-1) > 0) {
        SetCountdownAction(kCountdownShow);
        SetCountdownStopped(false);
        // Dividing by 1000.0f turns the delay into fractional seconds: an entry of 250 gives 0.25,
        // where an integer division would give 0.
        SetCountdownSeconds(gDelays[4] / 1000.0f);
    } else {
        CloseTopDialogs(1);
    }
}

// The cast gives null both when no dialog with this ID is open and when the one found is of
// another class.
cDialogFlot* FindFleetsDialog() { return dynamic_cast<cDialogFlot*>(FindOpenDialog(cDialogFlot::kLayoutId)); }
