// The map screen's panels as one set.
#include "ui/game_panels.h"

#include "gui/dxut_control.h"
#include "gui/gui_element.h"
#include "kit/game_lock.h"
#include "ui/attack_panel.h"
#include "ui/dialog_stack.h"
#include "ui/diplomacy_panel.h"
#include "ui/hex_panel.h"
#include "ui/info_panel.h"
#include "ui/minimap_panel.h"
#include "ui/unit_panel.h"

#include "kit/poison.h"

namespace {

// Drives the map screen's panels as a set through their global pointers: makes and retires them,
// draws them in layers and passes refreshes on to those that exist. A toggle id leads to the
// address of a global, so a rebuilt panel is found at once. The switch to the computer's turn
// stores each side panel's hidden state and the switch to a human's turn reads it back, so the two
// calls belong in pairs.
cPanel** PanelOfToggle(int toggleId) {
    switch (toggleId) {
        case cInfoPanel::kUnitPanelToggle: return &gUnitPanel;
        case cInfoPanel::kHexPanelToggle: return &gHexPanel;
        case cInfoPanel::kAttackPanelToggle: return &gAttackPanel;
        case cInfoPanel::kDiplomacyPanelToggle: return &gDiplomacyPanel;
        default: return nullptr;
    }
}

}  // namespace

void DestroyGamePanels() {
    GameLockGuard lock(__FILE__, __LINE__);
    // Walks the addresses of the globals, not their values, so that each global itself ends up
    // null.
    for (cPanel** panel : {&gInfoPanel, &gUnitPanel, &gAttackPanel, &gDiplomacyPanel, &gHexPanel, &gMinimapPanel}) {
        if (*panel) (*panel)->Destroy();
        *panel = nullptr;
    }
}

void CreateGamePanels() {
    // The old set goes first: the assignments below overwrite the pointers through which it is
    // destroyed.
    DestroyGamePanels();
    GameLockGuard lock(__FILE__, __LINE__);
    gInfoPanel = new cInfoPanel();
    gAttackPanel = new cAttackPanel();
    gHexPanel = new cHexPanel();
    gUnitPanel = new cUnitPanel();
    gMinimapPanel = new cMinimapPanel();
    gDiplomacyPanel = new cDiplomacyPanel();
    for (cPanel* panel : {gUnitPanel, gHexPanel, gAttackPanel, gDiplomacyPanel})
        if (panel) panel->SetHidden(true);
    ResetSidePanelOrder();
    InfoPanel()->RefreshToggleHints();
}

void RenderGamePanels(float elapsed) {
    // Later drawing covers earlier, so the minimap lies lowest and the bar on top.
    if (gMinimapPanel) gMinimapPanel->OnRender(elapsed);
    for (cPanel* panel : SidePanelsBottomUp())
        if (panel) panel->OnRender(elapsed);
    if (gInfoPanel) gInfoPanel->OnRender(elapsed);
}

void RefreshInfoPanel() {
    if (cInfoPanel* info = InfoPanel()) info->Refresh();
}

void RefreshHexPanel() {
    if (cHexPanel* hex = HexPanel()) hex->Refresh();
}

void RefreshMinimapDate() {
    if (cMinimapPanel* minimap = MinimapPanel()) minimap->RefreshDateLabel();
}

void UpdateAttackOdds() {
    if (cAttackPanel* attack = AttackPanel()) attack->UpdateAttackOdds();
}

void ShowStatusLine(std::wstring_view text) {
    if (cInfoPanel* info = InfoPanel()) info->SetStatusLine(text);
}

void TogglePanel(int toggleId) {
    GameLockGuard lock(__FILE__, __LINE__);
    cPanel** slot = PanelOfToggle(toggleId);
    cPanel* panel = slot ? *slot : nullptr;
    if (!panel) return;
    // The panel's own state decides: a hidden hex panel (400) is shown, raised and refreshed; the
    // next press hides it and returns early.
    const bool show = panel->IsHidden();
    panel->SetHidden(!show);
    if (!show) return;
    // Shown last, it covers the side panels it overlaps.
    RaiseSidePanel(panel);
    // A panel shown again shows what is selected now.
    if (panel == gHexPanel) RefreshHexPanel();
    if (panel == gAttackPanel) UpdateAttackOdds();
    if (panel == gUnitPanel) RefreshUnitPanel();
    if (panel == gDiplomacyPanel) RefreshDiplomacyPanel();
}

void PressInfoPanelButton(int controlId) {
    cInfoPanel* info = InfoPanel();
    if (!info) return;
    CDXUTControl* button = info->FindControlById(controlId);
    // Only a button that could be clicked now gets the event; LockForAiTurn hides the toggles, so
    // their keys stop here.
    if (!button || !button->IsVisible() || !button->IsEnabled()) return;
    info->SendControlEvent(EVENT_BUTTON_CLICKED, false, button);
}

void SetInterfaceForAiTurn() {
    RefreshInfoPanel();
    RefreshMinimapDate();
    {
        GameLockGuard lock(__FILE__, __LINE__);
        if (cInfoPanel* info = InfoPanel()) info->LockForAiTurn();
        for (cPanel* panel : {gHexPanel, gUnitPanel, gAttackPanel, gDiplomacyPanel}) {
            if (!panel) continue;
            // Read before the panel is hidden: the other way round every state would be kept as
            // hidden and no panel would come back.
            panel->savedHidden = panel->IsHidden();
            panel->SetHidden(true);
        }
    }
    if (gTopDialog) CloseTopDialogs(-1);
}

void SetInterfaceForHumanTurn() {
    // The refreshes called below take the game lock again on this thread, so the lock has to allow
    // nesting.
    GameLockGuard lock(__FILE__, __LINE__);
    RefreshInfoPanel();
    RefreshMinimapDate();
    if (cInfoPanel* info = InfoPanel()) info->UnlockForHumanTurn();
    for (cPanel* panel : {gHexPanel, gUnitPanel, gAttackPanel, gDiplomacyPanel})
        if (panel) panel->SetHidden(panel->savedHidden);
    // The unit and diplomacy panels show the selection as the new turn finds it, for the new country.
    RefreshUnitPanel();
    RefreshDiplomacyPanel();
}
