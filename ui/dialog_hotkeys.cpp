// The hotkeys dialog: every key of the map screen, one row each, from the string base.
#include "ui/dialog_hotkeys.h"

#include "framework/string_base.h"
#include "gui/dxut_controls.h"
#include "gui/dxut_list_box.h"
#include "ui/dialog_layout.h"
#include "ui/dialog_stack.h"

#include "kit/poison.h"

namespace {
// Each row is "key|what it does", looked up by these keys.
constexpr const char* kRows[cDialogSkrotowKlawiszowych::kRowCount] = {
    "hotkey_f1", "hotkey_f2", "hotkey_f3", "hotkey_f4", "hotkey_f5", "hotkey_f6", "hotkey_f7", "hotkey_f8",
    "hotkey_f12", "hotkey_escape", "hotkey_plus", "hotkey_minus", "hotkey_arrows", "hotkey_p", "hotkey_c",
    "hotkey_t", "hotkey_r", "hotkey_u", "hotkey_q", "hotkey_i", "hotkey_tab", "hotkey_a", "hotkey_d", "hotkey_h",
    "hotkey_space", "hotkey_digits", "hotkey_ctrl_digits",
};
// The virtual key codes of Enter and Escape, as OnKeyboard receives them.
constexpr unsigned kEnter = 13, kEscape = 27;
}  // namespace

cDialogSkrotowKlawiszowych::cDialogSkrotowKlawiszowych()
    : cDialog(kDialog, DialogRect(kDialog).x, DialogRect(kDialog).y, DialogRect(kDialog).width,
              DialogRect(kDialog).height) {
    StyleAsTitle(CreateLayoutStatic(kTitle, gStringBase.LookupText("hotkeys_title")));
    if (CDXUTListBox* list = CreateLayoutListBox(kList, 0)) list->SetColumns(gStringBase.LookupText("hotkeys_columns"), {20, 80});
    CreateLayoutButton(kExit, gStringBase.LookupText("exit"), gStringBase.LookupText("return_to_map"));
    // Has to come after the list is created, since it looks the list up by ID and does nothing
    // when there is none.
    FillHotkeyList();
    SetVisible(true);
}

void cDialogSkrotowKlawiszowych::FillHotkeyList() {
    // The lookup asks for a list box by type, which is what the static cast relies on.
    auto* list = static_cast<CDXUTListBox*>(FindControl(kList, DXUT_CONTROL_LISTBOX));
    if (!list) return;
    list->Clear();
    // The array is sized by kRowCount, so the count and the keys must change together: a count
    // that is too high would leave null keys at the end.
    for (const char* row : kRows) list->AddRow(gStringBase.LookupText(row), 0);
}

void cDialogSkrotowKlawiszowych::OnGuiEvent(unsigned, int controlId, CDXUTControl*) {
    if (controlId == kExit) CloseTopDialogs(1);
}

void cDialogSkrotowKlawiszowych::OnKeyboard(unsigned key, bool keyDown, bool) {
    // Acts on the press and ignores the release. PressButton sends a click of the exit button, so
    // keys and mouse close the dialog through the same branch of OnGuiEvent.
    if (keyDown && (key == kEnter || key == kEscape)) PressButton(kExit);
}
