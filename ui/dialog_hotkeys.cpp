// The hotkeys dialog. Its rows are fixed English texts: they name keys, which no translation changes.
#include "ui/dialog_hotkeys.h"

#include "framework/string_base.h"
#include "gui/dxut_controls.h"
#include "gui/dxut_list_box.h"
#include "ui/dialog_layout.h"
#include "ui/dialog_stack.h"

#include "kit/poison.h"

namespace {
constexpr const wchar_t* kRows[cDialogSkrotowKlawiszowych::kRowCount] = {
    L"F1|Preferences",
    L"F2|Show/hide grid",
    L"F3|Show/hide weather",
    L"F4|Show/hide city names",
    // F5 toggles the unit names (F8 the action points left).
    L"F5|Show/hide unit names",
    L"F6|Change border draw mode",
    L"F7|Change hex ownership draw mode",
    L"Esc|Save/Menu Options",
    L"+|Zoom in",
    L"-|Zoom out",
    L"Arrows|Move view",
    L"P|Open purchase window",
    L"C|Open convoys manager",
    L"T|Open research window",
    L"R|Open reports window",
    L"U|Open unit manager",
    L"Q|End turn",
    L"I|Open hotkey window",
    L"Tab|Show next active unit",
};
constexpr unsigned kEnter = 13, kEscape = 27;
}  // namespace

cDialogSkrotowKlawiszowych::cDialogSkrotowKlawiszowych()
    : cDialog(kDialog, DialogRect(kDialog).x, DialogRect(kDialog).y, DialogRect(kDialog).width,
              DialogRect(kDialog).height) {
    CreateLayoutStatic(kTitle, L"Hotkeys");
    if (CDXUTListBox* list = CreateLayoutListBox(kList, 0)) list->SetColumns(L"Hotkey|Description", {20, 80});
    CreateLayoutButton(kExit, gStringBase.LookupText("exit"), gStringBase.LookupText("return_to_map"));
    FillHotkeyList();
    SetVisible(true);
}

void cDialogSkrotowKlawiszowych::FillHotkeyList() {
    auto* list = static_cast<CDXUTListBox*>(FindControl(kList, DXUT_CONTROL_LISTBOX));
    if (!list) return;
    list->Clear();
    for (const wchar_t* row : kRows) list->AddRow(row, 0);
}

void cDialogSkrotowKlawiszowych::OnGuiEvent(unsigned, int controlId, CDXUTControl*) {
    if (controlId == kExit) CloseTopDialogs(1);
}

void cDialogSkrotowKlawiszowych::OnKeyboard(unsigned key, bool keyDown, bool) {
    if (keyDown && (key == kEnter || key == kEscape)) PressButton(kExit);
}
