// The developer tool.
#include "ui/developer_dialog.h"

#include <string>

#include "countries/country.h"
#include "framework/gui_layout.h"
#include "framework/string_base.h"
#include "game/developer_orders.h"
#include "game/game.h"
#include "gui/dxut_controls.h"
#include "gui/dxut_edit_box.h"
#include "gui/dxut_list_box.h"
#include "kit/format.h"
#include "kit/game_lock.h"
#include "ui/dialog_stack.h"
#include "ui/message_box.h"

#include "kit/poison.h"

// Lets the user choose a country, change who controls it and what points it has, and fire an event
// by its ID. The constructor builds the controls, lists the countries and preselects the current
// one; Refresh copies the state of the chosen country into the controls. OnGuiEvent goes the other
// way and hands each edit at once to the matching Developer function, with no confirming step. The
// chosen country links the two directions, and while it is null the controller and point edits are
// ignored. The event ID lives outside the dialog, so it needs no country.
int gEventIdToFire = 1000;

namespace {

// Gives null both when the ID has no control and when the control is of another class, so callers
// test the result before using it.
template <class T>
T* Find(CDXUTDialog& dialog, int id) {
    return dynamic_cast<T*>(dialog.FindControlById(id));
}

// Null when no game exists or gGame is another kind of object.
cGame* Game() { return dynamic_cast<cGame*>(gGame); }

const wchar_t* Text(const char* key) { return gStringBase.LookupText(key); }

}  // namespace

cDialogCheatow::cDialogCheatow()
    : cDialog(kLayoutId, GuiLayout::Get(kLayoutId).x, GuiLayout::Get(kLayoutId).y, GuiLayout::Get(kLayoutId).width,
              GuiLayout::Get(kLayoutId).height) {
    if (CDXUTStatic* title = CreateLayoutStatic(kTitle, Text("developer_title"))) {
        title->SetTextElement(1);
        title->textFormat = DT_CENTER | DT_VCENTER | DT_NOCLIP;
    }
    CDXUTListBox* list = CreateLayoutListBox(kCountries, 0);
    CreateLayoutStatic(kControllerLabel, Text("developer_controlled_by"));
    CreateLayoutRadioButton(kAi, 1, Text("developer_ai"), Text("developer_ai_hint"), true);
    CreateLayoutRadioButton(kHuman, 1, Text("developer_human"), Text("developer_human_hint"), false);
    CreateLayoutEditBox(kProduction, L"", Text("developer_production_hint"));
    CreateLayoutEditBox(kDiplomacy, L"", Text("developer_diplomacy_hint"));
    CreateLayoutEditBox(kEventId, L"", Text("developer_event_id_hint"));
    CreateLayoutButton(kFire, Text("developer_fire"), Text("developer_fire_hint"));
    CreateLayoutButton(kClose, Text("developer_close"), Text("developer_close_hint"));

    cGame* game = Game();
    int selectedRow = -1;
    if (game && list) {
        // The lock covers the walk over the countries and ends with this block; Refresh takes its
        // own.
        GameLockGuard lock(__FILE__, __LINE__);
        const cCountry* current = game->controller.GetCurrentCountry();
        for (const auto& country : game->countries) {
            if (!country->isActive || game->countries.IsCloser(*country)) continue;
            // The row carries a plain pointer that OnGuiEvent casts back. The country stays owned
            // by the game's list, so the pointer is good only as long as that list keeps it.
            list->AddRow(country->name.c_str(), reinterpret_cast<intptr_t>(country.get()));
            if (country.get() == current) {
                // This is the row just added, not the position in the country list, because
                // skipped countries get no row. If the first of three countries is skipped and the
                // third is current, the row is 1.
                selectedRow = list->GetSize() - 1;
                selectedCountry_ = country.get();
            }
        }
    }
    // Selected without its event: this dialog is not on the stack yet, and the one on top must not get it.
    if (list && selectedRow >= 0) list->SelectItem(selectedRow, false);
    // The selection above raised no event, so nothing else has filled the controls yet. Without a
    // preselected country this shows zeros and the computer as controller.
    Refresh();
}

void cDialogCheatow::Refresh() {
    int production = 0, diplomacy = 0;
    bool human = false;
    if (selectedCountry_) {
        // The values are copied under the lock, and the controls are set from the copies after it
        // is released.
        GameLockGuard lock(__FILE__, __LINE__);
        production = ShownWholePoints(selectedCountry_->productionPoints);
        diplomacy = selectedCountry_->diplomaticPoints;
        human = selectedCountry_->humanControlled;
    }
    // The controller's own button is checked, a computer's too; no event: showing is no change.
    if (auto* radio = Find<CDXUTRadioButton>(*this, human ? kHuman : kAi)) radio->SetRadioChecked(true, true, false, false);
    if (auto* box = Find<CDXUTEditBox>(*this, kProduction)) box->SetText(std::to_wstring(production).c_str());
    if (auto* box = Find<CDXUTEditBox>(*this, kDiplomacy)) box->SetText(std::to_wstring(diplomacy).c_str());
    if (auto* box = Find<CDXUTEditBox>(*this, kEventId)) box->SetText(std::to_wstring(gEventIdToFire).c_str());
}

void cDialogCheatow::OnGuiEvent(unsigned, int controlId, CDXUTControl* control) {
    cGame* game = Game();
    // Called only in the cases that need a number. A control that is not an edit box is read as
    // empty text.
    auto typed = [&] {
        auto* box = dynamic_cast<CDXUTEditBox*>(control);
        return ReadTypedNumber(box ? box->GetText() : L"");
    };
    switch (controlId) {
        case kCountries: {
            CDXUTListBox* list = Find<CDXUTListBox>(*this, kCountries);
            // An event without a selected row keeps the country.
            if (!list || list->GetNextSelectedIndex(-1) < 0) return;
            selectedCountry_ = reinterpret_cast<cCountry*>(list->GetSelectedData());
            Refresh();
            return;
        }
        case kAi:
        case kHuman:
            // Both radio buttons share this call; the ID of the one clicked decides the flag, true
            // for kHuman and false for kAi.
            if (game && selectedCountry_) DeveloperSetController(*game, *selectedCountry_, controlId == kHuman);
            return;
        case kProduction:
            if (game && selectedCountry_) DeveloperSetProductionPoints(*game, *selectedCountry_, typed());
            return;
        case kDiplomacy:
            if (game && selectedCountry_) DeveloperSetDiplomaticPoints(*game, *selectedCountry_, typed());
            return;
        case kEventId:
            // Stored even without a game or a chosen country; kFire reads it from here and not
            // from the edit box.
            gEventIdToFire = typed();
            return;
        case kFire:
            if (!game) return;
            if (!DeveloperFireEvent(*game, gEventIdToFire)) {
                // Taken before the message box is built, because the cDialog constructor logs an
                // error when it runs off the main thread without the lock. OpenDialog takes the
                // lock again inside.
                GameLockGuard lock(__FILE__, __LINE__);
                OpenDialog(new cDialogTekstowy(Format(Text("developer_event_%i_not_found"), gEventIdToFire), Text("developer_title")), 0);
            }
            return;
        case kClose:
            // Events reach only the top dialog, so the one closed is this one. It is retired and
            // not freed at once, which allows this method to return normally.
            CloseTopDialogs(1);
            return;
        default:
            return;
    }
}
