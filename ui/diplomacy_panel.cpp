// The diplomacy panel.
#include "ui/diplomacy_panel.h"

#include <algorithm>
#include <string>

#include "countries/country.h"
#include "framework/game_session.h"
#include "framework/string_base.h"
#include "game/game.h"
#include "gui/dxut_controls.h"
#include "gui/dxut_labelled.h"
#include "gui/dxut_list_box.h"
#include "kit/game_lock.h"
#include "ui/confirm_dialogs.h"
#include "ui/dialog_stack.h"
#include "ui/main_thread_jobs.h"
#include "ui/message_box.h"
#include "ui/orientation_dialog.h"

#include "kit/poison.h"

namespace {

// Builds the diplomacy panel from its layout entries and keeps it in step with the game. Refresh
// builds a new view under the game lock and copies it into the controls. Clicks go from OnGuiEvent
// to the orders object, which calls back through the panel's overrides to open a question, a
// choice or a result. The two sides share the child's serial: OpenChild sets it, OnRender or
// OnGuiEvent clears it. Until the first Refresh with a game there is no orders object and clicks
// do nothing.
const wchar_t* Text(const char* key) { return gStringBase.LookupText(key); }

}  // namespace

cDiplomacyPanel::cDiplomacyPanel() : cPanel(kDiplomacyPanelFrame, GuiLayout::Get(kDiplomacyPanelFrame)) {
    for (int id : kDiplomacyPanelValueIds) {
        const std::string key = DiplomacyPanelLabelKey(id);
        const std::string hint = key + "_hint";
        // The name's label sits two ids before it, with the flag between them; every other label one id.
        const int labelId = id == kDiplomacyPanelCountry ? id - 2 : id - 1;
        if (CDXUTStatic* label = CreateLabelledValueBox(this, id, L"-", Text(hint.c_str()), labelId, Text(key.c_str())))
            label->SetHint(Text(hint.c_str()));
    }
    // Created with no texture and hidden; Refresh shows it once there is a target country.
    if (CDXUTImage* flag = CreateLayoutImage(kDiplomacyPanelFlag, 0, sRect{0, 0, 128, 85}, Text("panel_diplo_flag_hint")))
        flag->Show(false);
    if (CDXUTStatic* warWith = CreateLayoutStatic(kDiplomacyPanelWarWith, Text("panel_diplo_war_with")))
        warWith->SetHint(Text("panel_diplo_war_with_hint"));
    CreateLayoutListBox(kDiplomacyPanelWarList, 0);
    for (int id : kDiplomacyPanelButtonIds) {
        const std::string key = DiplomacyPanelButtonKey(id);
        if (CDXUTButton* button = CreateLayoutButton(id, Text(key.c_str()), Text((key + "_hint").c_str()))) {
            // Buttons start hidden and disabled, so none can be pressed before Refresh has decided
            // which acts apply.
            button->Show(false);
            button->Enable(false);
        }
    }
    // The callback looks the panel up on each call instead of capturing this, so it may outlive
    // the panel; with no panel it reports success and blocks no move.
    SetPanelShifter(kDiplomacyPanelGroup, [](int dx, int dy) {
        cDiplomacyPanel* panel = DiplomacyPanel();
        return panel ? panel->ShiftControls(dx, dy) : true;
    });
}

bool cDiplomacyPanel::ShiftControls(int dx, int dy) { return ShiftControlRange(kFirst, kLast, dx, dy); }

void cDiplomacyPanel::Refresh() {
    auto* game = dynamic_cast<cGame*>(gGame);
    if (!game) return;
    GameLockGuard lock(__FILE__, __LINE__);
    // The orders object is built from one game, so a different game object needs a new one;
    // otherwise it is kept, and a pending act survives a refresh.
    if (!orders_ || ordersGame_ != game) {
        orders_ = std::make_unique<cDiplomacyPanelOrders>(*game, *this);
        ordersGame_ = game;
    }
    view_ = BuildDiplomacyPanelView(*game);
    orders_->ShowTarget(view_.targetId);
    const cCountry* target = game->CountryById(view_.targetId);
    if (auto* flag = static_cast<CDXUTImage*>(FindControl(kDiplomacyPanelFlag, DXUT_CONTROL_IMAGE))) {
        flag->Show(target != nullptr);
        if (target) flag->SetTexture(target->GetFlagTexture());
    }
    // Values pair with ids by position, so the view must fill them in the order of
    // kDiplomacyPanelValueIds; the buttons below follow the same rule.
    for (size_t i = 0; i < kDiplomacyPanelValueIds.size(); ++i) SetControlText(kDiplomacyPanelValueIds[i], view_.values[i]);
    if (auto* list = static_cast<CDXUTListBox*>(FindControl(kDiplomacyPanelWarList, DXUT_CONTROL_LISTBOX))) {
        list->Clear();
        // Ids that match no country are skipped; each row carries its country's id as data.
        for (int id : view_.wars)
            if (const cCountry* enemy = game->CountryById(id)) list->AddRow(enemy->name.c_str(), id);
    }
    for (size_t i = 0; i < kDiplomacyPanelButtonIds.size(); ++i) {
        CDXUTControl* button = FindControlById(kDiplomacyPanelButtonIds[i]);
        if (!button) continue;
        const sDiplomacyPanelButton& shown = view_.buttons[i];
        button->Show(shown.shown);
        button->Enable(shown.enabled);
        button->SetHint(shown.hint.c_str());
    }
}

void cDiplomacyPanel::OnRender(float elapsed) {
    // A child closed without answering (the computer's turn or the pause menu closed it) frees the panel.
    if (childSerial_ && !IsDialogSerialOpen(childSerial_)) {
        // Cleared before the call, so a closed child is reported once and not again on the next
        // frame.
        childSerial_ = 0;
        if (orders_) orders_->ChildClosed();
    }
    cPanel::OnRender(elapsed);
}

void cDiplomacyPanel::OnGuiEvent(unsigned, int controlId, CDXUTControl*) {
    if (!orders_) return;
    const bool button = std::find(kDiplomacyPanelButtonIds.begin(), kDiplomacyPanelButtonIds.end(), controlId) !=
                        kDiplomacyPanelButtonIds.end();
    // When a waiting pick is called off, the click is used up and gives no order of its own.
    if (button && CallOffWaitingPick()) return;
    GameLockGuard lock(__FILE__, __LINE__);
    // Once the event is handled and nothing is pending, the child has had its answer; dropping the
    // serial keeps OnRender from reporting it as closed unanswered.
    if (orders_->OnEvent(controlId) && orders_->Pending() == cDiplomacyPanelOrders::kNone) childSerial_ = 0;
}

void cDiplomacyPanel::OpenChild(cDialog* child) {
    OpenDialog(child, 0);
    child->SetOwner(this);
    // There is one slot, so a second child would replace the first and the first's closing would
    // go unnoticed.
    childSerial_ = child->Serial();
}

void cDiplomacyPanel::OpenDeclarationQuestion(const std::wstring& question) {
    OpenChild(new cDialogPotwierdzenia(Text("diplomacy_declare_war_title"), question, Text("diplomacy_declare_war_yes"),
                                       Text("diplomacy_declare_war_yes_hint"), Text("diplomacy_declare_war_no"),
                                       Text("diplomacy_declare_war_no_hint")));
}

void cDiplomacyPanel::OpenOrientationChoice(int countryId, bool elections) {
    OpenChild(new cDialogWyborow(countryId, elections));
}

void cDiplomacyPanel::ShowResult(const std::wstring& title, const std::wstring& text, bool belowTop) {
    // Beneath the child that delivered the answer, which closes right after: the result ends on top.
    OpenDialog(new cDialogTekstowy(text, title), belowTop ? -1 : 0);
}

// Null when there is no panel or the global holds another type, so callers must check.
cDiplomacyPanel* DiplomacyPanel() { return dynamic_cast<cDiplomacyPanel*>(gDiplomacyPanel); }

void RefreshDiplomacyPanel() {
    RunOnMainThread([] {
        // Looked up when the job runs, not when it is asked for, since the panel may be gone by
        // then.
        if (cDiplomacyPanel* panel = DiplomacyPanel()) panel->Refresh();
    });
}
