// The units manager dialog.
#include "ui/units_dialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "countries/country.h"
#include "framework/gui_layout.h"
#include "framework/preferences.h"
#include "framework/string_base.h"
#include "game/country_units.h"
#include "game/game.h"
#include "gui/dxut_controls.h"
#include "gui/dxut_frame.h"
#include "gui/dxut_list_box.h"
#include "kit/format.h"
#include "kit/game_lock.h"
#include "map/hex_map.h"
#include "map/sea_graph.h"
#include "platform/win_defs.h"
#include "ui/dialog_stack.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "units/unit_deploy.h"

#include "kit/poison.h"

// Builds and runs a dialog that lists one country's units by category and acts on the chosen one.
// The mode, the type filters and the auto-centre switch are globals, so they outlast the dialog;
// the chosen unit is kept as a category and an ID, not as a pointer. A change of tab, mode or
// filter box ends in FillUnitList, which rebuilds the rows and then calls SelectUnit to choose a
// row and set the action button. Keys are turned into the same control events as clicks. In Act a
// unit on the map is centred on and the dialog closed, while a unit to deploy starts a pick on the
// map, after which Resumed refills the list.
eManagerMode gUnitsListMode = eManagerMode::kOnMap;
sUnitsManagerFilter gUnitFilters;
bool gUnitsAutoCenter = true;

namespace {

const wchar_t* Text(const char* key) { return gStringBase.LookupText(key); }

sLayoutRect Entry(int id) { return GuiLayout::Get(id); }

constexpr int kDeployDelay = 3;  // gDelays index of "Delay/HumanDeployAfter"

// The types of each category, in the order of its filter boxes.
int FirstType(int category) { return category == kCategoryAir ? 20 : category == kCategoryNaval ? 40 : 0; }

// The list's columns for a category and mode. Text columns sort as text, the ships' ones too.
struct sColumns {
    // A key into the string base, not the titles themselves; FillUnitList adds "_hint" to it to
    // find the column hints of the on-map mode.
    const char* titles;
    std::vector<int> widths;
    // One entry per column, in the same order as the widths, so a column added to one list needs
    // its partner in the other.
    std::vector<int> sortTypes;
};
// Picks the title key, widths and sort types together, so that the three stay in step for each
// case. The column order has to match the row texts that UnitsManagerRows builds for the same mode
// and category.
sColumns Columns(int category, eManagerMode mode) {
    const std::vector<int> flags(8, 2);
    if (mode == eManagerMode::kToDeploy) {
        if (category == kCategoryNaval) return {"units_mgr_list_naval_todeploy_columns", {40, 26, 30}, {1, 1, 1}};
        return {category == kCategoryAir ? "units_mgr_list_air_todeploy_columns" : "units_mgr_list_land_todeploy_columns",
                {36, 26, 4, 30},
                {1, 1, 3, 1}};
    }
    if (category == kCategoryNaval)
        return {"units_mgr_list_naval_onmap_columns", {27, 11, 16, 24, 20, 2}, {1, 6, 1, 1, 1, 1}};
    // Six named columns and eight narrow ones: 32 + 15 + 4 + 7 + 22 + 4 = 84, and 8 x 2 = 16
    // brings the widths to 100. The sort types grow by the same eight entries, to 14.
    std::vector<int> widths{32, 15, 4, 7, 22, 4};
    widths.insert(widths.end(), flags.begin(), flags.end());
    std::vector<int> sorts{1, 6, 3, 3, 1, 3};
    sorts.insert(sorts.end(), 8, 1);
    return {category == kCategoryAir ? "units_mgr_list_air_onmap_columns" : "units_mgr_list_land_onmap_columns",
            widths, sorts};
}

// Where the view shows a unit: a ship through its fleet's node (a port its own-unit hex, a sea zone its
// main hex), since its own hex fields are unused; false when it has no place.
bool PlaceOf(cGame& game, cUnit& unit, int& column, int& row) {
    if (auto* ship = dynamic_cast<cJednostkaMorska*>(&unit)) {
        // A ship without a fleet, or whose fleet's node the graph does not know, has no place; the
        // validity check has to come before the node is read.
        if (!ship->fleet || !game.seaGraph.IsValidId(ship->fleet->node)) return false;
        const sWezelGrafuMorz& node = game.seaGraph.Node(ship->fleet->node);
        column = node.IsPort() ? node.ownUnitColumn : node.column;
        row = node.IsPort() ? node.ownUnitRow : node.row;
    } else {
        column = unit.column;
        row = unit.row;
    }
    // A negative column or row stands for no place, so callers must not centre on the values when
    // this returns false.
    return column >= 0 && row >= 0;
}

}  // namespace

// Creates the controls first and fills them last, since FillUnitList finds the list, the boxes and
// the button by their IDs. A country that is not found leaves the name in the title empty and the
// counts off the boxes.
cDialogJednostek::cDialogJednostek(int countryId)
    : cMapPickDialog(kLayoutId, Entry(kLayoutId).x, Entry(kLayoutId).y, Entry(kLayoutId).width, Entry(kLayoutId).height),
      countryId_(countryId) {
    cGame* game = CurrentGame();
    const cCountry* country = game ? game->countries.ById(countryId) : nullptr;
    const std::wstring title =
        Format(Text("units_mgr_units_list_for_country_%s"), country ? country->name : std::wstring());
    if (CDXUTStatic* label = CreateLayoutStatic(kTitle, title.c_str())) {
        label->SetTextElement(1);
        label->textFormat = DT_CENTER | DT_VCENTER | DT_NOCLIP;
    }
    CDXUTTabFrame* categories = CreateLayoutTabFrame(kCategoryTabs);
    for (int category : {kCategoryLand, kCategoryAir, kCategoryNaval})
        for (int i = 0; i < BoxCount(category); ++i)
            CreateLayoutCheckBox(FirstBox(category) + i, L"", nullptr, (Mask(category) >> i & 1u) != 0);
    // The last two arguments are the first and last control ID of the tab's page, both included:
    // land runs from 484 to 490, its seven boxes. They have to agree with BoxCount.
    if (categories) {
        categories->AddTab(Text("units_mgr_units_list_tab_land"), 0, kLandBoxes, kLandBoxes + 6);
        categories->AddTab(Text("units_mgr_units_list_tab_air"), 1, kAirBoxes, kAirBoxes + 2);
        categories->AddTab(Text("units_mgr_units_list_tab_naval"), 2, kNavalBoxes, kNavalBoxes + 5);
    }
    if (CDXUTTabFrame* modes = CreateLayoutTabFrame(kModeTabs)) {
        // The range from 0 to -1 is empty: the mode tabs own no controls, and the list below
        // serves both modes.
        modes->AddTab(Text("units_mgr_units_list_tab_on_map"), 0, 0, -1);
        modes->AddTab(Text("units_mgr_units_list_tab_to_deploy"), 1, 0, -1);
        // The mode's value is used as the tab's index, so the order of eManagerMode has to match
        // the order in which the two tabs were added.
        modes->SelectTab(static_cast<int>(gUnitsListMode), false);
    }
    if (CDXUTListBox* list = CreateLayoutListBox(kList, 0)) list->SetCellsCut(true);
    CreateLayoutButton(kAct, Text("units_mgr_select"), Text("units_mgr_select_hint"));
    if (CDXUTCheckBox* box = CreateLayoutCheckBox(kAutoCenter, Text("units_mgr_auto_center_view"), nullptr, gUnitsAutoCenter))
        box->Show(gUnitsListMode == eManagerMode::kOnMap);
    CreateLayoutButton(kClose, Text("units_mgr_close"), Text("units_mgr_close_hint"));
    FillUnitList(-1);
}

CDXUTListBox* cDialogJednostek::List() { return static_cast<CDXUTListBox*>(FindControl(kList, DXUT_CONTROL_LISTBOX)); }

// Reads the category from the selected tab rather than from a stored copy. Without a tab frame it
// falls back to land; the const_cast is there only because the control lookup is not const.
int cDialogJednostek::Category() const {
    const auto* tabs = const_cast<cDialogJednostek*>(this)->FindControlById(kCategoryTabs);
    const auto* frame = dynamic_cast<const CDXUTTabFrame*>(tabs);
    const int tab = frame ? frame->GetSelectedTab() : 0;
    return tab == 1 ? kCategoryAir : tab == 2 ? kCategoryNaval : kCategoryLand;
}

int cDialogJednostek::FirstBox(int category) {
    return category == kCategoryAir ? kAirBoxes : category == kCategoryNaval ? kNavalBoxes : kLandBoxes;
}

// These counts tie three things together: the box IDs, the bits of the filter mask and the
// consecutive unit types from FirstType. Air, for example, has three boxes for types 20 to 22.
int cDialogJednostek::BoxCount(int category) {
    return category == kCategoryAir ? 3 : category == kCategoryNaval ? 6 : 7;
}

// Returns the global mask itself, so writing through the reference changes the filter that the
// next fill reads, also in a dialog opened later.
uint32_t& cDialogJednostek::Mask(int category) {
    return category == kCategoryAir ? gUnitFilters.air : category == kCategoryNaval ? gUnitFilters.naval : gUnitFilters.land;
}

void cDialogJednostek::FillUnitList(int unitId) {
    CDXUTListBox* list = List();
    cGame* game = CurrentGame();
    if (!list) return;
    // Read before Clear, which empties the list; it is needed below when the unit asked for is no
    // longer listed.
    const int previousRow = list->GetSelectedIndex();
    list->Clear();
    const int category = Category();
    const eManagerMode mode = gUnitsListMode;
    const sColumns columns = Columns(category, mode);
    list->SetColumns(Text(columns.titles), columns.widths);
    list->SetColumnSortTypes(columns.sortTypes);
    list->SetColumnHints(mode == eManagerMode::kOnMap ? Text((std::string(columns.titles) + "_hint").c_str()) : L"");
    if (auto* button = dynamic_cast<CDXUTButton*>(FindControlById(kAct)))
        button->SetText(Text(mode == eManagerMode::kOnMap ? "units_mgr_select" : "units_mgr_deploy"));
    // Without a game the list stays empty, and SelectUnit still runs so that the action button is
    // switched off.
    if (!game) {
        SelectUnit(-1);
        return;
    }
    // Each box: the type's name, its units on the map and, in brackets, in the pools.
    if (const cCountry* country = game->countries.ById(countryId_)) {
        cCountry::sUnitCounts counts;
        CountUnitsByType(*country, *game, counts);
        for (int i = 0; i < BoxCount(category); ++i) {
            const int type = FirstType(category) + i;
            // The counts keep the types of a category one after the other: land from 16, air 23, naval 26.
            const int first = category == kCategoryAir ? 23 : category == kCategoryNaval ? 26 : 16;
            // Box i shows the pair at first + i. The second air box, type 21, reads pair 23 + 1 =
            // 24.
            const cCountry::sUnitCounts::sPair& pair = counts.pairs[static_cast<size_t>(first + i)];
            if (auto* box = dynamic_cast<CDXUTCheckBox*>(FindControlById(FirstBox(category) + i)))
                box->SetText(Format(L"%s (%i+[%i])", GetUnitSubtypeNameKey(type), pair.onMap, pair.inReserve).c_str());
        }
    }
    bool listed = false;
    for (const sUnitsManagerRow& row : UnitsManagerRows(*game, countryId_, mode, category, gUnitFilters)) {
        // The row carries the unit's ID as its data; selection and the search for a unit compare
        // this ID, so sorting the rows does not matter.
        list->AddRow(row.text.c_str(), static_cast<intptr_t>(row.id));
        listed = listed || row.id == unitId;
    }
    // The unit asked for is gone (deployed): the row that took its place.
    if (unitId > 0 && !listed && previousRow >= 0 && list->GetSize() > 0)
        unitId = static_cast<int>(list->GetItem(std::min(previousRow, list->GetSize() - 1))->data);
    // When the last of five rows was deployed, the previous row 4 is cut to min(4, 3) = 3 and the
    // new last row is chosen. An empty list passes -1, which leaves nothing selected.
    SelectUnit(list->GetSize() > 0 ? unitId : -1);
}

// Selects the row with this ID and sets the button to match. An ID below 1 means the first row; an
// ID that no row holds leaves selectedId_ at 0, and the button is then worked out for no unit.
void cDialogJednostek::SelectUnit(int unitId) {
    CDXUTListBox* list = List();
    cGame* game = CurrentGame();
    const int size = list ? list->GetSize() : 0;
    if (unitId < 1 && size > 0) unitId = static_cast<int>(list->GetItem(0)->data);
    // Stored with the ID, because FindManagerUnit needs both to find the unit again.
    selectedCategory_ = Category();
    selectedId_ = 0;
    const sUnitsManagerRow* chosen = nullptr;
    sUnitsManagerRow row;
    for (int i = 0; i < size; ++i)
        if (static_cast<int>(list->GetItem(i)->data) == unitId) {
            list->SelectItem(i, false);
            selectedId_ = unitId;
            row.category = selectedCategory_;
            row.id = unitId;
            chosen = &row;
            break;
        }
    sUnitsManagerButton state{false, Text("units_mgr_select_hint_no_unit_selected")};
    if (game) state = UnitsManagerButton(*game, countryId_, gUnitsListMode, chosen);
    if (CDXUTControl* button = FindControlById(kAct)) {
        button->Enable(state.enabled);
        button->SetHint(state.hint.c_str());
    }
}

// Finds the unit in the on-map mode whatever the current mode is, so the callers check the mode
// first. A unit that is gone or has no place leaves the view as it was.
void cDialogJednostek::CenterOnSelected(bool selectHex) {
    cGame* game = CurrentGame();
    cUnit* unit = game ? FindManagerUnit(*game, eManagerMode::kOnMap, selectedCategory_, selectedId_) : nullptr;
    int column = -1, row = -1;
    if (!unit || !PlaceOf(*game, *unit, column, row)) return;
    game->Host().CenterAtHex(column, row);
    if (!selectHex) return;
    game->ClearSelection();
    game->controller.SelectHex(column, row);
}

void cDialogJednostek::Act() {
    cGame* game = CurrentGame();
    if (!game || selectedId_ <= 0) return;
    // Looked up afresh from category and ID, since the unit may have gone since the row was
    // chosen; null then ends the action quietly.
    cUnit* unit = FindManagerUnit(*game, gUnitsListMode, selectedCategory_, selectedId_);
    if (!unit) return;
    if (gUnitsListMode == eManagerMode::kOnMap) {
        int column = -1, row = -1;
        if (!PlaceOf(*game, *unit, column, row)) return;
        {
            // The inner block ends the lock before the dialog is closed; the view, the selection
            // and the controller's mode change together under it.
            GameLockGuard lock(__FILE__, __LINE__);
            game->Host().CenterAtHex(column, row);
            game->controller.SelectHex(column, row);
            unit->ComputeMoveRange(false);
            game->controller.mode = unit->GetCategory() == kCategoryLand  ? kModeMove
                                    : unit->GetCategory() == kCategoryAir ? kModeRebase
                                                                          : kModeNone;
        }
        CloseTopDialogs(1);
        return;
    }
    // Deploying: the map marks the destinations and the click places the unit found again by category and ID.
    if (!DeployReadinessRefusal(*unit, countryId_).empty()) return;
    GameLockGuard lock(__FILE__, __LINE__);
    game->ClearSelection();
    game->controller.mode = unit->GetCategory() == kCategoryLand  ? kModeDeployLand
                            : unit->GetCategory() == kCategoryAir ? kModeDeployAir
                                                                  : kModeDeployNaval;
    // Category and ID are handed over instead of the pointer, as the click on the map comes later
    // and the unit has to be found again by then.
    game->controller.deployCategory = unit->GetCategory();
    game->controller.deployUnitId = unit->id;
    unit->MarkStrategicMoveTargets(true);
    StartPick();
}

void cDialogJednostek::Resumed() {
    FillUnitList(selectedId_ > 0 ? selectedId_ : -1);
    // A dialog still on screen needs only the new list; the countdown below is for bringing back a
    // hidden one.
    if (GetVisible()) return;
    SetCountdownAction(kCountdownShow);
    SetCountdownStopped(false);
    // The delay is kept in thousandths: 1500 becomes 1.5 seconds.
    SetCountdownSeconds(gDelays[kDeployDelay] / 1000.0f);
}

void cDialogJednostek::OnGuiEvent(unsigned event, int controlId, CDXUTControl* control) {
    const int category = Category();
    // Only the boxes of the current category are matched, so the bit below belongs to that
    // category's mask.
    if (controlId >= FirstBox(category) && controlId < FirstBox(category) + BoxCount(category)) {
        auto* box = dynamic_cast<CDXUTCheckBox*>(control);
        if (!box) return;
        // The distance from the first box is the bit's number: box 492 is one past 491 and gives 1
        // << 1 = 2.
        const uint32_t bit = 1u << (controlId - FirstBox(category));
        uint32_t& mask = Mask(category);
        mask = box->GetChecked() ? (mask | bit) : (mask & ~bit);
        FillUnitList(-1);
        return;
    }
    switch (controlId) {
        case kCategoryTabs:
            FillUnitList(-1);
            return;
        case kList: {
            CDXUTListBox* list = List();
            if (!list || event != EVENT_LISTBOX_SELECTION) return;
            const int row = list->GetSelectedIndex();
            SelectUnit(row >= 0 && row < list->GetSize() ? static_cast<int>(list->GetItem(row)->data) : -1);
            // A ship's place is centred on but not selected; land and air units get their hex
            // selected as well.
            if (gUnitsAutoCenter && gUnitsListMode == eManagerMode::kOnMap) CenterOnSelected(category != kCategoryNaval);
            return;
        }
        case kAct:
            Act();
            return;
        case kAutoCenter:
            if (auto* box = dynamic_cast<CDXUTCheckBox*>(control)) {
                gUnitsAutoCenter = box->GetChecked();
                if (gUnitsAutoCenter && gUnitsListMode == eManagerMode::kOnMap) CenterOnSelected(true);
            }
            return;
        case kModeTabs:
            if (auto* tabs = dynamic_cast<CDXUTTabFrame*>(control)) {
                // The mode is set before FillUnitList, which takes the columns, the rows and the
                // button's text from it. The auto-centre box is shown only while units on the map
                // are listed.
                gUnitsListMode = tabs->GetSelectedTab() == 1 ? eManagerMode::kToDeploy : eManagerMode::kOnMap;
                if (CDXUTControl* box = FindControlById(kAutoCenter)) box->Show(gUnitsListMode == eManagerMode::kOnMap);
                FillUnitList(-1);
            }
            return;
        case kClose:
            CloseTopDialogs(1);
            return;
        default:
            return;
    }
}

void cDialogJednostek::OnKeyboard(unsigned key, bool keyDown, bool) {
    if (!keyDown) return;
    // The keys work the controls as the player would: their events come through.
    const bool before = NonUserEvents();
    EnableNonUserEvents(true);
    HandleKey(key);
    // Puts back the earlier setting rather than false, so a caller that had these events on keeps
    // them.
    EnableNonUserEvents(before);
}

void cDialogJednostek::HandleKey(unsigned key) {
    auto* categories = dynamic_cast<CDXUTTabFrame*>(FindControlById(kCategoryTabs));
    auto* modes = dynamic_cast<CDXUTTabFrame*>(FindControlById(kModeTabs));
    CDXUTListBox* list = List();
    const int category = Category();
    auto box = [&](int n) { return dynamic_cast<CDXUTCheckBox*>(FindControlById(FirstBox(category) + n)); };
    const bool numpad = key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9;
    // Number row and numpad give the same digit; -1 stands for any other key and matches none of
    // the digit branches.
    const int digit = numpad ? static_cast<int>(key - VK_NUMPAD0) : key >= '0' && key <= '9' ? static_cast<int>(key - '0') : -1;
    if (key == VK_RETURN) {
        CDXUTControl* act = FindControlById(kAct);
        if (act && act->IsEnabled()) PressButton(kAct);
    } else if (key == VK_ESCAPE) {
        PressButton(kClose);
    } else if ((key == VK_LEFT || key == VK_RIGHT) && categories) {
        // The step stops at the first and last tab instead of wrapping round; the rows of the list
        // below behave the same way.
        const int tab = categories->GetSelectedTab() + (key == VK_LEFT ? -1 : 1);
        if (tab >= 0 && tab < categories->GetTabCount()) categories->SelectTab(tab, true);
    } else if ((key == VK_UP || key == VK_DOWN) && list && list->GetSize() > 0) {
        // With no row selected the index is -1, so the down key goes to row 0 and the up key does
        // nothing.
        const int row = list->GetSelectedIndex() + (key == VK_UP ? -1 : 1);
        if (row >= 0 && row < list->GetSize()) list->SelectItem(row, true);
    } else if (digit == 0 || digit == 9) {
        // 9 checks all boxes of the category and 0 clears them; 1 and up toggle single boxes, with
        // digit 1 for box 0.
        for (int n = 0; n < BoxCount(category); ++n)
            if (CDXUTCheckBox* b = box(n)) b->SetCheckedState(digit == 9, false, true);
    } else if (digit >= 1 && digit <= BoxCount(category)) {
        if (CDXUTCheckBox* b = box(digit - 1)) b->SetCheckedState(!b->GetChecked(), false, true);
    } else if (key == 'A') {
        auto* center = dynamic_cast<CDXUTCheckBox*>(FindControlById(kAutoCenter));
        // The key works only while the box is shown, so it does nothing in the deploying mode.
        if (center && center->IsEnabled() && center->IsVisible()) center->SetCheckedState(!center->GetChecked(), false, true);
    } else if ((key == 'D' || key == 'M') && modes) {
        modes->SelectTab(key == 'D' ? 1 : 0, true);
    }
}

cDialogJednostek* FindUnitsDialog() { return dynamic_cast<cDialogJednostek*>(FindOpenDialog(cDialogJednostek::kLayoutId)); }
