// The unit panel.
#include "ui/unit_panel.h"

#include <algorithm>
#include <string>

#include "countries/country.h"
#include "framework/game_session.h"
#include "framework/string_base.h"
#include "game/game.h"
#include "gui/dxut_controls.h"
#include "gui/dxut_edit_box.h"
#include "gui/dxut_labelled.h"
#include "kit/game_lock.h"
#include "kit/paths.h"
#include "ui/commanders_dialog.h"
#include "ui/confirm_dialogs.h"
#include "ui/dialog_stack.h"
#include "ui/main_thread_jobs.h"
#include "ui/replacements_dialog.h"

#include "kit/poison.h"

namespace {

const wchar_t* Text(const char* key) { return gStringBase.LookupText(key); }

// Lets through the order icons and the answers of the child dialogs. Ids outside both groups, such
// as the value boxes, never reach orders_.
bool IsPanelEvent(int id) {
    if (std::find(kUnitPanelIconIds.begin(), kUnitPanelIconIds.end(), id) != kUnitPanelIconIds.end()) return true;
    switch (id) {
        case kAnswerTextOk: case kAnswerTextCancel: case kAnswerYes: case kAnswerNo:
        case kAnswerReplacementsOk: case kAnswerReplacementsCancel: case kAnswerCommandersExit:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Builds the controls in their "no unit selected" state, with the icons disabled and the picture
// hidden; Refresh fills them later. The picture loads first because the image control is created
// with its texture.
cUnitPanel::cUnitPanel() : cPanel(kUnitPanelFrame, GuiLayout::Get(kUnitPanelFrame)) {
    // The default picture first, so a panel never shows an empty slot while a unit has none of its own.
    auto* game = dynamic_cast<cGame*>(gGame);
    std::wstring fallback = L"data\\gfx\\Units images\\default.png";
    // The scenario's name becomes part of a path, so it is checked first. Only a successful load
    // clears the fallback; a scenario without its own default picture gets the common one.
    if (game && IsSafeComponent(game->info.scenarioName)) {
        const std::wstring own = L"data\\scenarios\\" + game->info.scenarioName + L"\\Units images\\default.png";
        if (picture_.Load(own.c_str(), 1, 1) >= 0) fallback.clear();
    }
    if (!fallback.empty()) picture_.Load(fallback.c_str(), 1, 1);
    if (CDXUTImage* image = CreateLayoutImage(kUnitPanelPicture, picture_.texture, sRect{0, 0, 256, 128}, nullptr))
        image->Show(false);
    for (int id : kUnitPanelValueIds) {
        const char* key = UnitPanelLabelKey(id);
        if (CDXUTStatic* label = CreateLabelledValueBox(this, id, L"-", Text("unitpanel_no_unit_selected"), UnitPanelLabelId(id), Text(key)))
            label->SetHint(Text("unitpanel_no_unit_selected"));
    }
    // The unit's name comes from the scenario or the player.
    if (auto* name = dynamic_cast<CDXUTEditBox*>(FindControlById(kUnitPanelName))) name->SetValueCut(true);
    // The owner's name box has the flag between label and value.
    CreateLayoutImage(kUnitPanelFlag, 0, sRect{0, 0, 128, 85}, nullptr);
    for (int id : kUnitPanelIconIds) {
        int sx = 0, sy = 0, x, y, w, h;
        // An icon is a 40 x 40 cell of the icon sheet: sx 80 and sy 40 give the rectangle 80, 40,
        // 120, 80. An id without a cell or a layout entry gets no icon, hence the null check in
        // Refresh.
        if (UnitPanelIconCell(id, sx, sy) && LayoutRect(id, x, y, w, h)) {
            CreateIcon(id, sRect{sx, sy, sx + 40, sy + 40}, x, y, w, h);
            if (CDXUTControl* icon = FindControlById(id)) {
                icon->Enable(false);
                icon->SetHint(Text("unitpanel_no_unit_selected"));
            }
        }
    }
    // The lambda captures nothing and looks the panel up at each call, so it may outlive the
    // panel; with no panel it reports success.
    SetPanelShifter(kUnitPanelGroup, [](int dx, int dy) {
        cUnitPanel* panel = UnitPanel();
        return panel ? panel->ShiftControls(dx, dy) : true;
    });
}

cUnitPanel::~cUnitPanel() { picture_.Release(); }

bool cUnitPanel::ShiftControls(int dx, int dy) { return ShiftControlRange(kFirst, kLast, dx, dy); }

// Loads only when the unit's category or id changes. Both are stored before the load, so a unit
// without a usable picture is not tried again at each refresh; its texture is released instead.
void cUnitPanel::LoadPicture(cGame& game) {
    if (view_.unitCategory == pictureCategory_ && view_.unitId == pictureId_) return;
    pictureCategory_ = view_.unitCategory;
    pictureId_ = view_.unitId;
    cJednostka* unit = FindPanelUnit(game, view_.unitCategory, view_.unitId);
    const std::wstring path = unit ? FindUnitPicture(game.info.scenarioName, *unit) : std::wstring();
    if (path.empty() || picture_.Load(path.c_str(), 1, 1) < 0) picture_.Release();
}

void cUnitPanel::Refresh() {
    auto* game = dynamic_cast<cGame*>(gGame);
    if (!game) return;
    GameLockGuard lock(__FILE__, __LINE__);
    // The orders object is built for one game, so a different game object gets a new one.
    if (!orders_ || ordersGame_ != game) {
        orders_ = std::make_unique<cUnitPanelOrders>(*game, *this);
        ordersGame_ = game;
    }
    // Everything below shows this one snapshot, and orders_ is told of the same unit, so an icon's
    // click acts on the unit on display.
    view_ = BuildUnitPanelView(*game);
    orders_->ShowUnit(view_.unitCategory, view_.unitId);

    auto* image = static_cast<CDXUTImage*>(FindControl(kUnitPanelPicture, DXUT_CONTROL_IMAGE));
    // While the picture is hidden the loaded one is kept, so coming back to the same unit needs no
    // load.
    if (view_.pictureShown) LoadPicture(*game);
    if (image) {
        image->SetTexture(picture_.texture);
        image->Show(view_.pictureShown && picture_.texture != 0);
    }
    auto* flag = static_cast<CDXUTImage*>(FindControl(kUnitPanelFlag, DXUT_CONTROL_IMAGE));
    const cCountry* owner = game->CountryById(view_.flagCountry);
    if (flag) {
        flag->Show(owner != nullptr);
        if (owner) flag->SetTexture(owner->GetFlagTexture());
    }
    // Boxes and icons are matched to their ids by position alone: view_.boxes and view_.icons must
    // keep the order of the id arrays.
    for (size_t i = 0; i < kUnitPanelValueIds.size(); ++i) {
        const int id = kUnitPanelValueIds[i];
        SetControlText(id, view_.boxes[i].text);
        if (CDXUTControl* box = FindControlById(id)) box->SetHint(view_.boxes[i].hint.c_str());
    }
    for (size_t i = 0; i < kUnitPanelIconIds.size(); ++i) {
        if (CDXUTControl* icon = FindControlById(kUnitPanelIconIds[i])) {
            icon->Enable(view_.icons[i].enabled);
            icon->SetHint(view_.icons[i].hint.c_str());
        }
    }
}

void cUnitPanel::OnRender(float elapsed) {
    // A child closed without answering (the computer's turn or the pause menu closed it) frees the panel.
    if (childSerial_ && !IsDialogSerialOpen(childSerial_)) {
        // Cleared before the call, so ChildClosed runs once per child and not every frame, and a
        // child opened during the call would keep its serial.
        childSerial_ = 0;
        if (orders_) orders_->ChildClosed();
    }
    cPanel::OnRender(elapsed);
}

// Events that arrive before the first Refresh are dropped, as orders_ does not exist yet.
void cUnitPanel::OnGuiEvent(unsigned, int controlId, CDXUTControl*) {
    if (!IsPanelEvent(controlId) || !orders_) return;
    const bool order = std::find(kUnitPanelIconIds.begin(), kUnitPanelIconIds.end(), controlId) != kUnitPanelIconIds.end();
    // An icon click that calls off a waiting pick is used up by that and gives no order. Dialog
    // answers skip this step.
    if (order && CallOffWaitingPick()) return;
    GameLockGuard lock(__FILE__, __LINE__);
    orders_->OnEvent(controlId, gTextInputResult);
}

// The owner is set so that the child's answers come back to this panel. The serial is kept instead
// of the pointer, so OnRender can ask about a child that is already gone.
void cUnitPanel::OpenChild(cDialog* child) {
    OpenDialog(child, 0);
    child->SetOwner(this);
    childSerial_ = child->Serial();
}

// This and the other overrides of cUnitPanelInterface open their dialogs through OpenChild, so
// each one is tracked by its serial.
void cUnitPanel::OpenRename(const std::wstring& title, const std::wstring& prompt, const std::wstring& name) {
    OpenChild(new cDialogPobraniaTekstu(title, prompt, name));
}

void cUnitPanel::OpenCommanders(cJednostka& unit) { OpenChild(new cDialogDowodcow(&unit)); }

void cUnitPanel::OpenReplacements(cJednostka& unit) { OpenChild(new cDialogUzupelnien(&unit)); }

void cUnitPanel::OpenDisbandQuestion(const std::wstring& prompt) {
    OpenChild(NewDisbandQuestion(prompt));
}

cUnitPanel* UnitPanel() { return dynamic_cast<cUnitPanel*>(gUnitPanel); }

void RefreshUnitPanel() {
    // The panel is looked up inside the job, because it may have come or gone by the time the job
    // runs.
    RunOnMainThread([] {
        if (cUnitPanel* panel = UnitPanel()) panel->Refresh();
    });
}
