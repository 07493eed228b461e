// The convoys dialog and the convoy results dialog.
#include "ui/convoys_dialog.h"

#include <string>
#include <utility>
#include <vector>

#include "countries/country.h"
#include "framework/gui_layout.h"
#include "framework/string_base.h"
#include "framework/texture.h"
#include "game/game.h"
#include "gui/dxut_controls.h"
#include "gui/dxut_list_box.h"
#include "gui/dxut_memo.h"
#include "gui/dxut_slider.h"
#include "kit/format.h"
#include "kit/helpers.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "platform/win_defs.h"
#include "ui/dialog_stack.h"
#include "ui/new_turn_notice.h"
#include "units/convoy.h"

#include "kit/poison.h"

namespace {

// Shows a country's convoys for editing and, in a second dialog, the results of convoys already
// run. The convoys dialog changes the game's own convoy vector, remembers the selection by convoy
// ID, and after a change rebuilds the rows with FillConvoyList and the controls with
// UpdateButtons. A new convoy starts with the kNew button, goes on as picks on the map and comes
// back through CreateConvoyFromRoute. The results dialog changes nothing: it copies the results
// once and looks up the details of the selected row in that copy.
const wchar_t* Text(const char* key) { return gStringBase.LookupText(key); }

sLayoutRect Entry(int id) { return GuiLayout::Get(id); }

constexpr int kSkinSlot = 2;  // GUI.png
// Left, top, right and bottom: 2048 - 1898 = 150, so the emblem is a square of 150 by 150 pixels.
constexpr sRect kEmblemSource{1898, 1898, 2048, 2048};
constexpr sRect kFlagSource{0, 0, 128, 85};

// Gives the game's own vector, not a copy, so changes through it take effect at once. Null without
// a game or a convoy table. Adding or erasing a convoy can invalidate pointers into it, so none
// should be kept across such a change.
std::vector<sConvoy>* ConvoysOf(int countryId) {
    cGame* game = CurrentGame();
    return game && game->convoyTable ? game->convoyTable->ConvoysOf(countryId) : nullptr;
}

}  // namespace

// --- The convoys dialog ---

cDialogKonwojow::cDialogKonwojow()
    : cMapPickDialog(kLayoutId, Entry(kLayoutId).x, Entry(kLayoutId).y, Entry(kLayoutId).width, Entry(kLayoutId).height) {
    cGame* game = CurrentGame();
    const cCountry* country = game ? game->controller.GetCurrentCountry() : nullptr;
    // The country is fixed when the dialog is built, and the later methods go by this ID rather
    // than by the current country. 0 stands for no country.
    countryId_ = country ? country->id : 0;
    if (CDXUTImage* emblem = CreateLayoutImage(kEmblem, gTextureSlots[kSkinSlot].texture, kEmblemSource, nullptr)) {
        // The emblem keeps its square shape in the rectangle's right bottom corner.
        sIntRect square{0, 0, emblem->GetWidth(), emblem->GetHeight()};
        FitSquareInRect(square, 2, 2);
        emblem->SetLocation(emblem->GetX() + square.x, emblem->GetY() + square.y);
        emblem->SetSize(square.width, square.height);
        emblem->Enable(false);
    }
    if (CDXUTStatic* title = CreateLayoutStatic(kTitle, Text("convoys_title"))) {
        title->SetTextElement(1);
        title->textFormat = DT_CENTER | DT_VCENTER | DT_NOCLIP;
    }
    CreateLayoutStatic(kListTitle, Text("convoys_list"));
    if (CDXUTListBox* list = CreateLayoutListBox(kList, 0)) {
        // The four widths add up to 100 and match the four fields, separated by semicolons, that
        // FillConvoyList puts in a row.
        list->SetColumns(Text("convoys_list_columns"), {30, 30, 30, 10});
        list->SetCellsCut(true);
    }
    CreateLayoutButton(kNew, Text("convoys_new"), Text("convoys_new_hint"));
    CreateLayoutButton(kMoveUp, Text("convoys_moveup"), Text("convoys_moveup_hint_no_selection"));
    CreateLayoutButton(kMoveDown, Text("convoys_movedown"), Text("convoys_movedown_hint_no_selection"));
    CreateLayoutButton(kDelete, Text("convoys_delete"), Text("convoys_delete_hint_no_selection"));
    CreateLayoutStatic(kTypeTitle, Text("convoys_type"));
    CreateLayoutRadioButton(kTypeProduction, 1, Text("convoys_type_pp"), Text("convoys_type_pp_hint"), false);
    CreateLayoutRadioButton(kTypeSupply, 1, Text("convoys_type_supply"), Text("convoys_type_supply_hint"), false);
    // The range and value here are only a start: UpdateButtons sets both from the selected convoy.
    CreateLayoutSlider(kValue, 0, 300, 150);
    CreateLayoutStatic(kValueText, L"");
    CreateLayoutButton(kExit, Text("convoys_exit"), Text("convoys_exit_hint"));
    // -1 fills the rows and selects none. That path leaves the buttons alone, so UpdateButtons has
    // to follow.
    FillConvoyList(-1);
    UpdateButtons();
}

CDXUTListBox* cDialogKonwojow::List() { return static_cast<CDXUTListBox*>(FindControl(kList, DXUT_CONTROL_LISTBOX)); }

// Looks the convoy up by ID each time and renews selectedIndex_ on the way, so a convoy that moved
// from index 2 to 1 is still found. An ID that is gone clears the selection. The pointer holds
// until the vector changes.
sConvoy* cDialogKonwojow::Selected() {
    std::vector<sConvoy>* convoys = ConvoysOf(countryId_);
    if (!convoys || selectedId_ == 0) return nullptr;
    for (size_t i = 0; i < convoys->size(); ++i)
        if ((*convoys)[i].id == selectedId_) {
            selectedIndex_ = static_cast<int>(i);
            return &(*convoys)[i];
        }
    selectedId_ = 0;
    selectedIndex_ = -1;
    return nullptr;
}

// convoyId chooses the selection: -1 selects nothing, a known ID selects its row, and another
// value, such as 0, selects the first row if there is one. Returns the number of rows.
int cDialogKonwojow::FillConvoyList(int convoyId) {
    CDXUTListBox* list = List();
    if (!list) return 0;
    list->Clear();
    // convoyId is passed by value, so a caller may hand in selectedId_ itself and lose nothing by
    // this reset.
    selectedId_ = 0;
    selectedIndex_ = -1;
    std::vector<sConvoy>* convoys = ConvoysOf(countryId_);
    if (!convoys) return 0;
    int row = -1;
    for (size_t i = 0; i < convoys->size(); ++i) {
        const sConvoy& convoy = (*convoys)[i];
        const std::wstring text = Format(L"%s;%s;%s;%i", convoy.departure ? convoy.departure->GetName() : std::wstring(),
                                         convoy.destination ? convoy.destination->GetName() : std::wstring(),
                                         std::wstring(Text(convoy.type == kConvoyProduction ? "convoys_type_production"
                                                                                            : "convoys_type_supply")),
                                         convoy.value);
        // Every convoy gets a row, in vector order, so a row number is also the convoy's index in
        // the vector. The move and delete buttons rely on that; skipping or sorting rows here
        // would break them.
        list->AddRow(text.c_str(), static_cast<intptr_t>(convoy.id));
        if (convoy.id == convoyId) row = static_cast<int>(i);
    }
    if (convoyId == -1) return list->GetSize();
    if (row == -1 && list->GetSize() > 0) row = 0;
    if (row >= 0) {
        list->SelectItem(row, false);
        selectedId_ = (*convoys)[static_cast<size_t>(row)].id;
        selectedIndex_ = row;
    }
    UpdateButtons();
    return list->GetSize();
}

// Sets every control that depends on the selection. Selected() must run first, because it renews
// the selectedIndex_ that the limits for moving are tested against.
void cDialogKonwojow::UpdateButtons() {
    cGame* game = CurrentGame();
    sConvoy* convoy = Selected();
    std::vector<sConvoy>* convoys = ConvoysOf(countryId_);
    const int count = convoys ? static_cast<int>(convoys->size()) : 0;
    auto set = [&](int id, bool enabled, const char* hint) {
        if (CDXUTControl* control = FindControlById(id)) {
            control->Enable(enabled);
            control->SetHint(Text(hint));
        }
    };
    auto* production = static_cast<CDXUTRadioButton*>(FindControl(kTypeProduction, DXUT_CONTROL_RADIOBUTTON));
    auto* supply = static_cast<CDXUTRadioButton*>(FindControl(kTypeSupply, DXUT_CONTROL_RADIOBUTTON));
    auto* slider = static_cast<CDXUTSlider*>(FindControl(kValue, DXUT_CONTROL_SLIDER));
    auto* value = static_cast<CDXUTStatic*>(FindControl(kValueText, DXUT_CONTROL_STATIC));
    if (convoy && game && game->convoyTable) {
        set(kDelete, true, "convoys_delete_hint");
        set(kTypeProduction, true, "convoys_type_pp_hint");
        set(kTypeSupply, true, "convoys_type_supply_hint");
        if (production) production->SetRadioChecked(convoy->type == kConvoyProduction, true, false, false);
        if (supply) supply->SetRadioChecked(convoy->type != kConvoyProduction, true, false, false);
        if (slider) {
            slider->Enable(true);
            // The range goes first, so that the value meets its own convoy's limit: after a convoy
            // with a limit of 50, a load of 80 would otherwise be set against the old range.
            slider->SetRange(0, game->convoyTable->ValueLimit(*convoy));
            // Were this to come back as EVENT_SLIDER_VALUE_CHANGED, the kValue case would call
            // Refresh, which leads here again.
            slider->SetValueAndNotify(convoy->value, false, false);
        }
        if (value) {
            value->SetText(Format(Text("convoys_value_%i"), convoy->value).c_str());
            value->Show(true);
        }
        // With three convoys, index 0 can only move down, index 2 only up and index 1 both ways; a
        // single convoy can do neither. The hint gives the reason.
        if (selectedIndex_ >= 1)
            set(kMoveUp, true, "convoys_moveup_hint");
        else
            set(kMoveUp, false, "convoys_moveup_hint_is_topmost");
        if (selectedIndex_ < count - 1)
            set(kMoveDown, true, "convoys_movedown_hint");
        else
            set(kMoveDown, false, "convoys_movedown_hint_is_bottommost");
        return;
    }
    set(kDelete, false, "convoys_delete_hint_no_selection");
    // Without a convoy neither type applies, so both marks are taken off.
    for (CDXUTRadioButton* radio : {production, supply})
        if (radio) radio->SetRadioChecked(false, false, false, false);
    set(kTypeProduction, false, "convoys_type_hint_no_selection");
    set(kTypeSupply, false, "convoys_type_hint_no_selection");
    if (slider) slider->Enable(false);
    if (value) value->Show(false);
    set(kMoveUp, false, "convoys_moveup_hint_no_selection");
    set(kMoveDown, false, "convoys_movedown_hint_no_selection");
}

// With nothing selected this passes 0, which selects the first row. The second call is needed when
// there is no convoy vector, since FillConvoyList then returns before it updates the buttons.
void cDialogKonwojow::Refresh() {
    FillConvoyList(selectedId_);
    UpdateButtons();
}

void cDialogKonwojow::CreateConvoyFromRoute(int destinationNode) {
    destination_ = destinationNode;
    cGame* game = CurrentGame();
    // A node of 0 or less counts as not picked. departure_ must have been set since kNew cleared
    // it, or nothing is created.
    if (departure_ <= 0 || destination_ <= 0 || !game || !game->convoyTable) return;
    const int id =
        game->convoyTable->CreateConvoyBetweenSeaNodes(departure_, destination_, countryId_, game->units.nextIds);
    // A refusal selects the first row (0 is no convoy's ID).
    FillConvoyList(id == -1 ? 0 : id);
    UpdateButtons();
}

void cDialogKonwojow::ShowAgain() {
    SetVisible(true);
    // Passes -1 instead of 0 when nothing was selected, so that coming back does not select the
    // first row as Refresh would.
    FillConvoyList(selectedId_ != 0 ? selectedId_ : -1);
    UpdateButtons();
}

void cDialogKonwojow::OnGuiEvent(unsigned event, int controlId, CDXUTControl* control) {
    cGame* game = CurrentGame();
    std::vector<sConvoy>* convoys = ConvoysOf(countryId_);
    switch (controlId) {
        case kList: {
            CDXUTListBox* list = List();
            if (!list || event != EVENT_LISTBOX_SELECTION) return;
            const int row = list->GetSelectedIndex();
            // The row's data is the convoy's ID, as FillConvoyList stored it. A row outside the
            // list gives 0, which is no selection.
            selectedId_ = row >= 0 && row < list->GetSize() ? static_cast<int>(list->GetItem(row)->data) : 0;
            selectedIndex_ = selectedId_ ? row : -1;
            UpdateButtons();
            return;
        }
        case kNew:
            if (!game || !game->convoyTable) return;
            // Clears the ends of an earlier route, so that CreateConvoyFromRoute cannot join an
            // old departure to a new destination. No convoy exists yet at this point.
            departure_ = destination_ = 0;
            StartPick();
            game->convoyTable->MarkFriendlyPorts(countryId_);
            game->controller.mode = kModeConvoyDeparture;
            return;
        case kMoveUp:
        case kMoveDown: {
            // Selected() is called for its side effect too: it makes selectedIndex_ right before
            // the index is used.
            if (!convoys || !Selected()) return;
            const int index = selectedIndex_;
            const int target = controlId == kMoveUp ? index - 1 : index + 1;
            if (target < 0 || target >= static_cast<int>(convoys->size())) return;
            // Whole convoys change places in the game's vector, so the new order is the game's and
            // not just the list's. The ID travels along: a convoy moved up from index 2 is found
            // and selected again at index 1.
            std::swap((*convoys)[static_cast<size_t>(index)], (*convoys)[static_cast<size_t>(target)]);
            FillConvoyList(selectedId_);
            return;
        }
        case kDelete:
            if (!convoys || !Selected()) return;
            // The index is the one Selected() has just renewed, so it lies inside the vector.
            convoys->erase(convoys->begin() + selectedIndex_);
            selectedId_ = 0;
            selectedIndex_ = -1;
            // No neighbour is selected after a deletion, so a second click on the button deletes
            // nothing.
            FillConvoyList(-1);
            UpdateButtons();
            return;
        case kTypeProduction:
        case kTypeSupply: {
            sConvoy* convoy = Selected();
            if (!convoy || !game || !game->convoyTable) return;
            // The type is written first, because ValueLimit works from the convoy as it stands.
            convoy->type = controlId == kTypeProduction ? kConvoyProduction : kConvoySupplies;
            // A new type starts at its largest load.
            convoy->value = game->convoyTable->ValueLimit(*convoy);
            Refresh();
            return;
        }
        case kValue: {
            sConvoy* convoy = Selected();
            auto* slider = dynamic_cast<CDXUTSlider*>(control);
            if (!convoy || !slider || event != EVENT_SLIDER_VALUE_CHANGED) return;
            // Nothing is clamped here: the slider's range, set by UpdateButtons from ValueLimit,
            // is what bounds the load. Refresh then brings the row and the value text into line.
            convoy->value = slider->GetValue();
            Refresh();
            return;
        }
        case kExit:
            CloseTopDialogs(1);
            return;
        default:
            return;
    }
}

// Null when the dialog is not open, or when the open dialog with that layout ID is of another
// class.
cDialogKonwojow* FindConvoysDialog() { return dynamic_cast<cDialogKonwojow*>(FindOpenDialog(cDialogKonwojow::kLayoutId)); }

// --- The convoy results dialog ---

cDialogWynikuKonwojow::cDialogWynikuKonwojow(int countryId)
    : cDialog(kLayoutId, Entry(kLayoutId).x, Entry(kLayoutId).y, Entry(kLayoutId).width, Entry(kLayoutId).height),
      countryId_(countryId) {
    cGame* game = CurrentGame();
    const cCountry* country = game ? game->countries.ById(countryId) : nullptr;
    if (CDXUTStatic* title = CreateLayoutStatic(kTitle, Text("convoys_result_title"))) {
        title->SetTextElement(1);
        title->textFormat = DT_CENTER | DT_VCENTER | DT_NOCLIP;
    }
    // An unknown country gives texture 0 instead of stopping the dialog.
    if (CDXUTImage* flag = CreateLayoutImage(kFlag, country ? country->GetFlagTexture() : 0, kFlagSource, nullptr))
        flag->Enable(false);
    CreateLayoutStatic(kListTitle, Text("convoys_result_list"));
    CDXUTListBox* list = CreateLayoutListBox(kList, 0);
    if (list) {
        // Seven widths, 100 in all, for the seven fields of each row below.
        list->SetColumns(Text("convoys_result_list_columns"), {22, 22, 20, 6, 6, 6, 18});
        list->SetCellsCut(true);
    }
    CreateLayoutStatic(kDetailsTitle, Text("convoys_result_details"));
    CreateLayoutMemo(kDetails, L"");
    CreateLayoutButton(kExit, Text("convoys_result_exit"), Text("convoys_result_exit_hint"));
    // A copy: the results shown are those of the impulse the dialog tells of, whatever a later one leaves.
    if (const std::vector<sConvoyResult>* results =
            game && game->convoyTable ? game->convoyTable->ResultsOf(countryId) : nullptr)
        results_ = *results;
    if (!list) return;
    for (size_t i = 0; i < results_.size(); ++i) {
        const sConvoyResult& r = results_[i];
        const std::wstring row = Format(L"%s;%s;%s;%i;%i;%i;%s", r.from, r.to, r.cargo, r.stpNeeded, r.stpUsed,
                                        r.stpLost, r.status);
        // The row carries its index in results_, which ShowDetails uses to find the text.
        list->AddRow(row.c_str(), static_cast<intptr_t>(i));
    }
    if (list->GetSize() > 0) {
        list->SelectItem(0, false);
        // Called directly, so the details of the first result are there as soon as the dialog
        // opens.
        ShowDetails();
    }
}

// Goes from the selected row to the index in its data and from there to the copied result. Without
// a valid row or index the memo keeps the text it had.
void cDialogWynikuKonwojow::ShowDetails() {
    auto* list = static_cast<CDXUTListBox*>(FindControl(kList, DXUT_CONTROL_LISTBOX));
    auto* memo = static_cast<CDXUTMemo*>(FindControl(kDetails, DXUT_CONTROL_MEMO));
    if (!list || !memo) return;
    const int row = list->GetSelectedIndex();
    if (row < 0 || row >= list->GetSize()) return;
    const auto index = static_cast<size_t>(list->GetItem(row)->data);
    if (index < results_.size()) memo->SetText(results_[index].details.c_str());
}

void cDialogWynikuKonwojow::OnGuiEvent(unsigned, int controlId, CDXUTControl*) {
    // Reacts to any event from the list, since showing the same details again changes nothing.
    if (controlId == kList) ShowDetails();
    if (controlId == kExit) CloseTopDialogs(1);
}

void cDialogWynikuKonwojow::OnKeyboard(unsigned key, bool keyDown, bool altDown) {
    CloseOnEnterOrEscape(key, keyDown, altDown);
}
