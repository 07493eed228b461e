// The commanders dialog.
#include "ui/commanders_dialog.h"

#include "framework/game_session.h"
#include "framework/gui_layout.h"
#include "framework/string_base.h"
#include "game/game.h"
#include "game/unit_panel_model.h"
#include "gui/dxut_controls.h"
#include "gui/dxut_edit_box.h"
#include "gui/dxut_labelled.h"
#include "gui/dxut_list_box.h"
#include "kit/fatal.h"
#include "ui/dialog_stack.h"
#include "units/commander.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {

// Runs the dialog that recalls a unit's commander or assigns one from the list of those available,
// beside a second list of the others. It keeps the unit's category and id, and the rows keep
// commander ids, so Unit() and CommanderOfRow look both up again at each use and can return null.
// Refresh rewrites the commander's box, the recall button and both lists, then lets UpdateAssign
// judge the selected row; the constructor and both actions end with it. What is allowed is decided
// by CheckRecallCommander and CheckAssignCommander, whose answer sets a button's state and hint
// together.
const wchar_t* Text(const char* key) { return gStringBase.LookupText(key); }

cGame* Game() { return dynamic_cast<cGame*>(gGame); }

// Called from the constructor's initializer list, so that a null unit ends the program with a
// message. The next initializer reads unit->id without a test, and members are initialised in the
// order of their declaration, so category_ must be declared before unitId_.
int CheckedCategory(cUnit* unit) {
    if (!unit) FatalExit(gStringBase.LookupText("critical_error:_commanders_dialog_without_a_unit"), 1);
    return unit->GetCategory();
}

// The list rows carry the commander's ID, found again when used: the game's vector may change meanwhile.
sCommander* CommanderOfRow(CDXUTListBox* list) {
    cGame* game = Game();
    // With no row selected the index is negative, and there is no row data to read as an id.
    if (!list || !game || list->GetSelectedIndex() < 0) return nullptr;
    return game->units.FindCommander(static_cast<int>(list->GetSelectedData()));
}

// The hint of a commander button: what it does, or why it cannot.
const char* CommanderHintKey(eCommanderRefusal refusal, const char* allowed) {
    // With no default case a compiler can warn when a new refusal has no text here; the return
    // after the switch covers any value that matches no case.
    switch (refusal) {
        case eCommanderRefusal::kNone: return allowed;
        case eCommanderRefusal::kNoCommander: return "commander_recall_hint_no_commander";
        case eCommanderRefusal::kHasCommander: return "commander_assign_hint_has_commander";
        case eCommanderRefusal::kNobodyAtHeadquarters: return "commander_assign_hint_nobody_at_hq";
        case eCommanderRefusal::kNoneChosen:
        case eCommanderRefusal::kNotFree: return "commander_assign_hint_none_chosen";
    }
    return allowed;
}

// State and hint come from the same refusal, so a disabled button tells why it is disabled.
void ShowRefusal(CDXUTControl* button, eCommanderRefusal refusal, const char* allowed) {
    if (!button) return;
    button->Enable(refusal == eCommanderRefusal::kNone);
    button->SetHint(Text(CommanderHintKey(refusal, allowed)));
}

}  // namespace

cDialogDowodcow::cDialogDowodcow(cUnit* unit)
    : cDialog(kLayoutId, GuiLayout::Get(kLayoutId).x, GuiLayout::Get(kLayoutId).y, GuiLayout::Get(kLayoutId).width,
              GuiLayout::Get(kLayoutId).height),
      category_(CheckedCategory(unit)),
      unitId_(unit->id) {
    if (CDXUTStatic* title = CreateLayoutStatic(kTitle, Text("commander_title"))) {
        title->SetTextElement(1);
        title->textFormat = DT_CENTER | DT_VCENTER | DT_NOCLIP;
    }
    if (CDXUTStatic* label = CreateLabelledValueBox(this, kCommander, L"-", Text("commander_selected_unit_commander_hint"),
                                                    kCommanderLabel, Text("commander_selected_unit_commander")))
        label->SetHint(Text("commander_selected_unit_commander_hint"));
    CreateLayoutButton(kRecall, Text("commander_recall"), Text("commander_recall_hint"));
    CreateLayoutStatic(kAvailableTitle, Text("commander_available_commanders"));
    if (CDXUTListBox* list = CreateLayoutListBox(kAvailable, 0)) {
        // The widths add up to 100 here and in the other list, so widening one column takes from
        // another. The sort types below need one entry for each column.
        list->SetColumns(Text("commander_list_available_columns"), {32, 14, 14, 40});  // room for "Skill"
        list->SetColumnSortTypes({1, 3, 3, 1});
    }
    CreateLayoutStatic(kOthersTitle, Text("commander_unavailable_commanders"));
    if (CDXUTListBox* list = CreateLayoutListBox(kOthers, 0)) {
        // Room for the longest status and unit name.
        list->SetColumns(Text("commander_list_unavailable_columns"), {21, 6, 6, 22, 31, 14});
        list->SetColumnSortTypes({1, 3, 3, 1, 1, 0});
    }
    CreateLayoutButton(kAssign, Text("commander_assign"), Text("commander_assign_hint"));
    CreateLayoutButton(kExit, Text("commander_exit"), Text("commander_exit_hint"));
    // Comes last because Refresh finds the controls by id and skips those that do not exist yet.
    Refresh();
}

// The id is searched only within the unit's own category: ships directly in the naval list, the
// rest through FindPanelUnit. Null means the unit is no longer found, and callers must expect
// that.
cUnit* cDialogDowodcow::Unit() {
    cGame* game = Game();
    if (!game) return nullptr;
    if (category_ == kCategoryNaval) {
        for (cJednostkaMorska* ship : game->units.navalUnits)
            if (ship->id == unitId_) return ship;
        return nullptr;
    }
    return FindPanelUnit(*game, category_, unitId_);
}

CDXUTListBox* cDialogDowodcow::List(int id) { return static_cast<CDXUTListBox*>(FindControl(id, DXUT_CONTROL_LISTBOX)); }

void cDialogDowodcow::Refresh() {
    cUnit* unit = Unit();
    if (auto* box = static_cast<CDXUTEditBox*>(FindControl(kCommander, DXUT_CONTROL_EDITBOX)))
        box->SetText(unit ? CommanderBoxText(*unit).c_str() : L"-");
    // A unit that is no longer found counts as one without a commander, which disables the recall
    // button.
    ShowRefusal(FindControlById(kRecall), unit ? CheckRecallCommander(*unit) : eCommanderRefusal::kNoCommander,
                "commander_recall_hint");
    // The lists must be filled before UpdateAssign, which reads the row count and the selection of
    // the available list.
    FillCommanderLists();
    UpdateAssign(List(kAvailable));
}

// chosenFrom is the list the player used last, which decides whether a selection counts.
void cDialogDowodcow::UpdateAssign(CDXUTListBox* chosenFrom) {
    cUnit* unit = Unit();
    CDXUTListBox* available = List(kAvailable);
    // The number of rows stands for the commanders at headquarters, so that an empty list can be
    // told apart from a missing choice.
    const int atHeadquarters = available ? available->GetSize() : 0;
    // A row of the other list chooses nobody who could be assigned.
    const sCommander* chosen = chosenFrom == available ? CommanderOfRow(available) : nullptr;
    ShowRefusal(FindControlById(kAssign),
                unit ? CheckAssignCommander(*unit, chosen, atHeadquarters) : eCommanderRefusal::kNoneChosen,
                "commander_assign_hint");
}

void cDialogDowodcow::FillCommanderLists() {
    cGame* game = Game();
    cUnit* unit = Unit();
    CDXUTListBox* available = List(kAvailable);
    CDXUTListBox* others = List(kOthers);
    if (!available || !others) return;
    available->Clear();
    others->Clear();
    // The lists are already cleared at this point, so a lost game or unit leaves them empty and
    // not with outdated rows.
    if (!game || !unit) return;
    std::vector<sCommanderRow> free, elsewhere;
    BuildCommanderRows(*game, *unit, free, elsewhere);
    // Cells are set one by one, so a ';' in a name stays in its cell.
    auto fill = [](CDXUTListBox* list, const std::vector<sCommanderRow>& rows) {
        for (const sCommanderRow& row : rows) {
            list->AddRow(L"", row.commander->id);
            // AddRow gets an empty text and the id only; the cells then go into the last row, the
            // one just added.
            if (sListRow* item = list->GetItem(list->GetSize() - 1)) item->cells = row.cells;
        }
    };
    fill(available, free);
    fill(others, elsewhere);
    // Selecting the first row gives the assign button a candidate at once; an empty list leaves
    // nothing selected.
    if (available->GetSize() > 0) available->SelectItem(0, true);
}

void cDialogDowodcow::OnGuiEvent(unsigned event, int controlId, CDXUTControl* control) {
    cUnit* unit = Unit();
    cGame* game = Game();
    switch (controlId) {
        case kRecall:
            if (unit) RecallCommander(*unit);
            // Refreshes even if the unit was not found, so that the dialog shows the present state
            // after any press.
            Refresh();
            return;
        case kAvailable:
            UpdateAssign(List(kAvailable));
            return;
        case kOthers: {
            // A click here withdraws the assign button, since this list offers nobody to assign.
            // It also moves the map to the commander's unit, but only for one that is assigned,
            // not naval and has a unit.
            UpdateAssign(List(kOthers));
            const sCommander* chosen = CommanderOfRow(List(kOthers));
            if (game && chosen && chosen->state == kCommanderAssigned && chosen->type != kCategoryNaval && chosen->unit)
                game->Host().CenterAtHex(chosen->unit->column, chosen->unit->row);
            return;
        }
        case kAssign:
            // Both pointers were looked up during this event, so neither is carried over from an
            // earlier one.
            if (sCommander* chosen = CommanderOfRow(List(kAvailable)); chosen && unit) AssignCommander(*unit, *chosen);
            Refresh();
            return;
        case kExit:
            // A unit with a negative column is not centred on. The map move and the answer to the
            // owner both come before the dialog is closed.
            if (game && unit && unit->column >= 0) game->Host().CenterAtHex(unit->column, unit->row);
            AnswerOwner(event, controlId, control);
            CloseTopDialogs(1);
            return;
        default:
            return;
    }
}

void cDialogDowodcow::OnKeyboard(unsigned key, bool keyDown, bool) {
    // Escape presses the exit button instead of closing directly, so it takes the same path, with
    // the map move and the answer to the owner.
    if (keyDown && key == VK_ESCAPE) PressButton(kExit);
}
