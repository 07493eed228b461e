// The save-game dialog.
#include "ui/dialog_zapisu_gry.h"

#include <vector>

#include "kit/format.h"
#include "framework/string_base.h"
#include "game/game.h"
#include "files/game_folders.h"
#include "gui/dxut_controls.h"
#include "gui/dxut_edit_box.h"
#include "gui/dxut_list_box.h"
#include "platform/app.h"
#include "platform/text.h"
#include "ui/dialog_layout.h"
#include "ui/dialog_stack.h"
#include "ui/menu.h"
#include "ui/confirm_dialogs.h"

#include "kit/poison.h"

namespace {

const wchar_t* Text(const char* key) { return gStringBase.LookupText(key); }

}  // namespace

cDialogZapisuGry::cDialogZapisuGry(cGame& game)
    : cDialog(kDialog, DialogRect(kDialog).x, DialogRect(kDialog).y, DialogRect(kDialog).width,
              DialogRect(kDialog).height),
      game_(game) {
    if (game_.GetState() != kGamePaused) game_.EnterMenuState();
    StyleAsTitle(CreateLayoutStatic(kTitle, Text("save_game_title")));
    CreateLayoutStatic(kListLabel, Text("save_game_list"));
    if (CDXUTListBox* list = CreateLayoutListBox(kList, 0)) {
        list->SetColumns(Text("save_list_saved_game_columns"), {27, 21, 9, 43});  // room for the turn and the whole date
        list->SetCellsCut(true);  // the player's names
    }
    CreateLayoutStatic(kNameLabel, Text("save_game_new_name"));
    CreateLayoutEditBox(kName, Text("save_game_default_name"), Text("save_game_new_name_hint"));
    CreateLayoutButton(kSave, Text("save_game_save"), Text("save_game_save_hint"));
    CreateLayoutButton(kExit, Text("save_game_exit"), Text("save_game_exit_hint"));
    ScanSaveFolders();
    SetVisible(true);
}

std::wstring cDialogZapisuGry::NameText() {
    auto* box = static_cast<CDXUTEditBox*>(FindControl(kName, DXUT_CONTROL_EDITBOX));
    return box ? std::wstring(box->GetText()) : std::wstring();
}

void cDialogZapisuGry::ScanSaveFolders() {
    auto* list = static_cast<CDXUTListBox*>(FindControl(kList, DXUT_CONTROL_LISTBOX));
    if (!list) return;
    const int selected = list->GetSelectedIndex();
    list->Clear();
    for (const std::wstring& folder : ListVisibleFolders(eGameFolder::kSaves)) ReadSaveInfo(folder);
    if (selected >= 0 && list->GetSize() >= selected + 1) list->SelectItem(selected, false);
}

std::wstring cDialogZapisuGry::ReadSaveInfo(const std::wstring& folder) {
    auto* list = static_cast<CDXUTListBox*>(FindControl(kList, DXUT_CONTROL_LISTBOX));
    if (!list) return {};
    const sFolderListInfo info = ReadFolderListInfo(eGameFolder::kSaves, folder, gStringBase.GetLanguageCode(), 1);
    if (!info.found) return {};
    std::vector<std::wstring> cells = SaveDialogListCells(folder, info);
    if (FAILED(list->AddRow(folder.c_str(), 0))) return {};
    // Whole cells: a folder or game name may hold the list's separators.
    if (sListRow* row = list->GetItem(list->GetSize() - 1)) row->cells = std::move(cells);
    return folder;
}

void cDialogZapisuGry::OnGuiEvent(unsigned, int controlId, CDXUTControl* control) {
    switch (controlId) {
        case kList: {
            auto* list = static_cast<CDXUTListBox*>(control);
            const sListRow* row = list ? list->GetItem(list->GetSelectedIndex()) : nullptr;
            if (!row) break;
            const std::wstring folder = row->Cell(0);
            // The key as it is now: the map's own Ctrl flag gets no keys while the game is paused.
            if (IsKeyDown(VK_CONTROL)) {
                // Back on the map first: the box of a failed save opens over it and stays until the player
                // closes it (this dialog is freed only after its own event returns).
                gCurrentMenu = nullptr;
                game_.ResumePlay();
                CloseTopDialogs(1);
                game_.Saves().Save(folder, true);
            } else if (auto* box = static_cast<CDXUTEditBox*>(FindControl(kName, DXUT_CONTROL_EDITBOX))) {
                box->SetText(folder.c_str(), false);
            }
            break;
        }
        case kExit:
            CloseTopDialogs(1);
            game_.ResumePlay();
            break;
        case kSave:
            SaveAs(NameText(), false);
            ScanSaveFolders();
            break;
        default: break;
    }
}

cDialogPotwierdzenia* cDialogZapisuGry::MakeOverwriteQuestion(const std::wstring& folder) {
    auto* question = new cDialogPotwierdzenia(
        Text("save_overwrite_title"), Format(std::wstring_view(Text("save_overwrite_question_%s")), folder),
        Text("save_overwrite_yes"), Text("save_overwrite_yes_hint"), Text("save_overwrite_no"),
        Text("save_overwrite_no_hint"));
    // A name with no space to break it at is cut to the question's width, so that it stays in its frame.
    if (auto* text = dynamic_cast<CDXUTStatic*>(question->FindControlById(cDialogPotwierdzenia::kTextId))) {
        const FontId font = TextFontOf(*question, *text);
        // The quotes around it stay on its line.
        const std::wstring shown = CutWithEllipsis(font, folder, text->GetWidth() - TextWidth(font, L"\"\""));
        if (shown != folder) text->SetText(Format(std::wstring_view(Text("save_overwrite_question_%s")), shown).c_str());
    }
    return question;
}

void cDialogZapisuGry::SaveAs(const std::wstring& name, bool withoutQuestion) {
    if (!withoutQuestion && game_.Saves().FolderExists(name)) {
        // Name the folder that would be overwritten: the name as trimmed for the save.
        auto* question = MakeOverwriteQuestion(cSaveGame::SaveFolderOf(name).substr(cSaveGame::kSaveRootLength));
        question->SetOwner(this);
        OpenDialog(question, 0);
        overwritePending_ = 1;
        return;
    }
    game_.Saves().Save(name, withoutQuestion);
}

void cDialogZapisuGry::OnResume() {
    if (overwritePending_ == 1 && gConfirmationAnswer) {
        game_.Saves().Save(NameText(), false);
        ScanSaveFolders();
    }
    overwritePending_ = 0;
}
