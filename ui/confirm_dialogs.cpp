// The confirmation and input dialogs.
#include "ui/confirm_dialogs.h"

#include "framework/gui_layout.h"
#include "framework/preferences.h"
#include "framework/string_base.h"
#include "framework/file_text.h"
#include "framework/string_texts.h"
#include "game/game.h"
#include "gui/dxut_controls.h"
#include "gui/dxut_edit_box.h"
#include "gui/dxut_list_box.h"
#include "gui/gui_element.h"
#include "kit/console.h"
#include "platform/win_defs.h"
#include "ui/dialog_stack.h"

#include "kit/poison.h"

// Asks the player small questions and turns the pressed button into an answer. Each constructor
// fills a frame with controls placed by layout ID, and OnKeyboard turns Enter and Escape into
// button presses, so that keys and clicks end in the same OnGuiEvent. The yes/no, text and list
// dialogs write their result to one of these globals first, then call AnswerOwner, then close. A
// global holds a single answer, so the next dialog of the same kind overwrites it. The end-of-turn
// question uses no global and acts on the game itself.
bool gConfirmationAnswer = false;
std::wstring gTextInputResult;
std::vector<void*> gListChoiceResult;

namespace {

// The text comes as a view, which need not end in a null character, so it is copied into a string
// before its c_str goes to the layout call.
void AddTitle(cDialog& dialog, int id, std::wstring_view text) {
    if (CDXUTStatic* title = dialog.CreateLayoutStatic(id, std::wstring(text).c_str())) {
        title->SetTextElement(1);
        title->textFormat = DT_CENTER | DT_VCENTER | DT_NOCLIP;
    }
}

void AddText(cDialog& dialog, int id, std::wstring_view text) {
    if (CDXUTStatic* label = dialog.CreateLayoutStatic(id, std::wstring(text).c_str()))
        label->textFormat = DT_WORDBREAK | DT_NOCLIP;
}

void AddButton(cDialog& dialog, int id, std::wstring_view text, std::wstring_view hint) {
    dialog.CreateLayoutButton(id, std::wstring(text).c_str(), std::wstring(hint).c_str());
}

void AddKeyButton(cDialog& dialog, int id, const char* key, const char* hintKey) {
    dialog.CreateLayoutButton(id, gStringBase.LookupText(key), gStringBase.LookupText(hintKey));
}

sLayoutRect Entry(int id) { return GuiLayout::Get(id); }

}  // namespace

// The frame's place and size come from the layout entry with the dialog's own ID. Enter starts out
// as yes; changing enterId_ later moves Enter alone and leaves Escape on noId_.
cAnsweringDialog::cAnsweringDialog(int layoutId, int yesId, int noId)
    : cDialog(layoutId, Entry(layoutId).x, Entry(layoutId).y, Entry(layoutId).width, Entry(layoutId).height),
      yesId_(yesId),
      noId_(noId),
      enterId_(yesId) {}

void cAnsweringDialog::OnKeyboard(unsigned key, bool keyDown, bool) {
    // One key stroke arrives as a press and a release; acting on the press alone keeps it from
    // answering twice.
    if (!keyDown) return;
    if (key == VK_RETURN) PressButton(enterId_);
    else if (key == VK_ESCAPE) PressButton(noId_);
}

// ---- Yes or no ------------------------------------------------------------------------------------------

cDialogPotwierdzenia::cDialogPotwierdzenia(std::wstring_view title, std::wstring_view question, std::wstring_view yes,
                                           std::wstring_view yesHint, std::wstring_view no, std::wstring_view noHint)
    : cAnsweringDialog(kLayoutId, kYesId, kNoId) {
    // Clears a yes left by an earlier question, so that an owner reading too early finds no.
    gConfirmationAnswer = false;
    AddTitle(*this, kTitleId, title);
    AddText(*this, kTextId, question);
    AddButton(*this, kYesId, yes, yesHint);
    AddButton(*this, kNoId, no, noHint);
    SetVisible(true);
}

// The owner reads gConfirmationAnswer when it is told, so the answer is stored before AnswerOwner.
// Closing comes last, and no member is used after it.
void cDialogPotwierdzenia::OnGuiEvent(unsigned event, int controlId, CDXUTControl* control) {
    if (controlId != kYesId && controlId != kNoId) return;
    gConfirmationAnswer = controlId == kYesId;
    AnswerOwner(event, controlId, control);
    CloseTopDialogs(1);
}

cDialogPotwierdzenia* NewDisbandQuestion(std::wstring_view question) {
    auto* ask = new cDialogPotwierdzenia(gStringBase.LookupText("disband_title"), question,
                                         gStringBase.LookupText("disband_yes"), gStringBase.LookupText("disband_yes_hint"),
                                         gStringBase.LookupText("disband_no"), gStringBase.LookupText("disband_no_hint"));
    // Has to follow the construction, because the base constructor points Enter at yes.
    ask->MakeNoTheDefault();
    return ask;
}

// ---- The end of the turn --------------------------------------------------------------------------------

cDialogPotwKoncaTury::cDialogPotwKoncaTury() : cAnsweringDialog(kLayoutId, kYesId, kNoId) {
    AddTitle(*this, kTitleId, gStringBase.LookupText("end_turn_title"));
    AddText(*this, kTextId, gStringBase.LookupText("ent_turn_confirm_question"));
    AddKeyButton(*this, kYesId, "end_turn_yes", "end_turn_yes_hint");
    AddKeyButton(*this, kNoId, "end_turn_no", "end_turn_no_hint");
    CreateLayoutCheckBox(kDontAskId, gStringBase.LookupText("end_turn_dont_ask"),
                         gStringBase.LookupText("end_turn_dont_ask_hint"), false);
    SetVisible(true);
}

// No closes at once and drops the state of the check box: a tick counts only together with yes.
void cDialogPotwKoncaTury::OnGuiEvent(unsigned, int controlId, CDXUTControl*) {
    if (controlId == kNoId) {
        CloseTopDialogs(1);
        return;
    }
    if (controlId != kYesId) return;
    const auto* box = static_cast<CDXUTCheckBox*>(FindControl(kDontAskId, DXUT_CONTROL_CHECKBOX));
    const bool dontAsk = box && box->GetChecked();
    // The variable and the setting have opposite senses: a ticked box gives
    // gSkipEndTurnConfirmation true and ConfirmEndTurn false. An unticked box writes the reverse.
    gSkipEndTurnConfirmation = dontAsk;
    gSettingsIni.SetBoolean("InterfaceSettings/ConfirmEndTurn", !dontAsk);
    // A failed write is only logged. The turn still ends, and the choice holds in
    // gSkipEndTurnConfirmation while the program runs.
    if (!Settings::SaveZoom()) Log(L"WARNING: Settings.ini could not be written");
    // Closed before the turn ends, so that the one dialog taken off the top is this one and not
    // something the end of the turn may open.
    CloseTopDialogs(1);
    if (cGame* game = CurrentGame()) game->EndHumanTurn();
}

// ---- A line of text -------------------------------------------------------------------------------------

cDialogPobraniaTekstu::cDialogPobraniaTekstu(std::wstring_view title, std::wstring_view prompt,
                                             std::wstring_view initial)
    : cAnsweringDialog(kLayoutId, kOkId, kCancelId), prompt_(prompt) {
    // Set at the start, so a cancelled dialog leaves the initial text here. With "Alpha" given and
    // "Beta" typed, Cancel leaves "Alpha"; the owner must tell the two cases apart by the button's
    // ID.
    gTextInputResult = initial;
    AddTitle(*this, kTitleId, title);
    AddText(*this, kPromptId, prompt);
    CDXUTEditBox* edit = CreateLayoutEditBox(kEditId, gTextInputResult.c_str(), nullptr);
    AddKeyButton(*this, kOkId, "get_text_dialog_ok", "get_text_dialog_ok_hint");
    AddKeyButton(*this, kCancelId, "get_text_dialog_cancel", "get_text_dialog_cancel_hint");
    SetVisible(true);
    if (edit) {
        // The default control: the dialog's first drawing restores its controls and focuses the default one.
        edit->SetIsDefault(true);
        FocusControl(edit);
    }
    // The initial text may itself be refused, so it is checked once all the controls stand.
    CheckTyped();
}

// One refusal drives the prompt, the OK button and its hint, so the three cannot disagree. A
// missing edit box is checked as an empty text.
bool cDialogPobraniaTekstu::CheckTyped() {
    const auto* edit = static_cast<CDXUTEditBox*>(FindControl(kEditId, DXUT_CONTROL_EDITBOX));
    const std::wstring_view typed = edit ? std::wstring_view(edit->GetText()) : std::wstring_view();
    const char* refused = FileFieldRefusalKey(typed, kMaxResult);
    const std::wstring refusal = refused ? KeyText(refused) : std::wstring();
    // The reason overwrites the label, which is why the prompt is kept in prompt_ to be put back.
    if (auto* prompt = static_cast<CDXUTStatic*>(FindControl(kPromptId, DXUT_CONTROL_STATIC)))
        prompt->SetText(refusal.empty() ? prompt_.c_str() : refusal.c_str());
    EnableControlById(kOkId, refusal.empty());
    if (CDXUTControl* ok = FindControlById(kOkId))
        ok->SetHint(refusal.empty() ? gStringBase.LookupText("get_text_dialog_ok_hint") : refusal.c_str());
    return refusal.empty();
}

void cDialogPobraniaTekstu::OnGuiEvent(unsigned event, int controlId, CDXUTControl* control) {
    if (controlId == kEditId && event == EVENT_EDITBOX_CHANGE) {
        CheckTyped();
        return;
    }
    // Enter typed into the line (the focused line takes the key itself) answers as OK does.
    if (controlId == kEditId && event == EVENT_EDITBOX_STRING) {
        // Goes by way of the OK button, so the text meets the same check as a click.
        PressButton(kOkId);
        return;
    }
    if (controlId == kOkId) {
        // A text the files cannot hold is never answered: the player reads why and types again.
        if (!CheckTyped()) return;
        if (const auto* edit = static_cast<CDXUTEditBox*>(FindControl(kEditId, DXUT_CONTROL_EDITBOX)))
            gTextInputResult = edit->GetText();
    } else if (controlId != kCancelId) {
        return;
    }
    AnswerOwner(event, controlId, control);
    CloseTopDialogs(1);
}

// ---- A choice from a list -------------------------------------------------------------------------------

cDialogPobraniaListy::cDialogPobraniaListy(std::wstring_view title, std::wstring_view prompt)
    : cAnsweringDialog(kLayoutId, kOkId, kCancelId) {
    AddTitle(*this, kTitleId, title);
    AddText(*this, kPromptId, prompt);
    CreateLayoutListBox(kListId, 0);
    // The OK button's hint is its own text.
    AddKeyButton(*this, kOkId, "get_list_dialog_ok", "get_list_dialog_ok");
    AddKeyButton(*this, kCancelId, "get_list_dialog_cancel", "get_list_dialog_cancel_hint");
    SetVisible(true);
}

// Null when the layout made no list box; the opener fills the list through this pointer.
CDXUTListBox* cDialogPobraniaListy::List() {
    return static_cast<CDXUTListBox*>(FindControl(kListId, DXUT_CONTROL_LISTBOX));
}

void cDialogPobraniaListy::OnGuiEvent(unsigned event, int controlId, CDXUTControl* control) {
    if (controlId != kOkId && controlId != kCancelId) return;
    // Emptied for both buttons, so Cancel never leaves rows from an earlier choice. After OK it
    // can still be empty, when no row was selected.
    gListChoiceResult.clear();
    CDXUTListBox* list = List();
    if (controlId == kOkId && list) {
        // Each call continues after the row found before and gives -1 at the end: with rows 1 and
        // 3 selected the calls give 1, 3, -1.
        if (list->GetListStyle() & CDXUTListBox::kMultiSelection) {
            // Bounded by the row count, whatever the list answers.
            int index = list->GetNextSelectedIndex(-1);
            for (int guard = 0; index != -1 && guard <= list->GetSize(); ++guard) {
                if (const sListRow* row = list->GetItem(index)) gListChoiceResult.push_back(reinterpret_cast<void*>(row->data));
                index = list->GetNextSelectedIndex(index);
            }
        } else if (const sListRow* row = list->GetItem(list->GetSelectedIndex())) {
            // The row's data is the pointer the opener stored in it. It is passed on as it is, and
            // nothing here frees it.
            gListChoiceResult.push_back(reinterpret_cast<void*>(row->data));
        }
    }
    AnswerOwner(event, controlId, control);
    CloseTopDialogs(1);
}
