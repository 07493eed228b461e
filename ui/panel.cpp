// The panel base.
#include "ui/panel.h"

#include <algorithm>

#include "framework/game_session.h"
#include "framework/preferences.h"
#include "game/game.h"
#include "gui/dxut_control.h"
#include "gui/dxut_controls.h"
#include "gui/dxut_edit_box.h"
#include "gui/dxut_memo.h"
#include "gui/gui_resources.h"
#include "gui/dxut_frame.h"

#include "kit/poison.h"

// Holds the map screen's panel pointers, the drawing order of the four side panels and the
// behaviour the panels share. The order is kept as addresses of the globals, so it stays valid
// when the panels behind them are replaced; readers fetch the current pointers through
// SidePanelsBottomUp. Control events of side panels are passed to all four of them, while the
// other callback hands events to the game. Text, skin and layout helpers walk the control list
// themselves because one id may belong to several controls.
cPanel* gInfoPanel = nullptr;
cPanel* gUnitPanel = nullptr;
cPanel* gHexPanel = nullptr;
cPanel* gAttackPanel = nullptr;
cPanel* gDiplomacyPanel = nullptr;
cPanel* gMinimapPanel = nullptr;

namespace {
constexpr int kSidePanelFrameStyle = 1;

// The globals' slots, so that the order outlives the panels a load makes anew.
constexpr std::array<cPanel**, 4> kDefaultSideOrder = {&gHexPanel, &gUnitPanel, &gAttackPanel, &gDiplomacyPanel};
// The first slot is the lowest panel and the last the topmost.
std::array<cPanel**, 4> sSideOrder = kDefaultSideOrder;
}  // namespace

std::array<cPanel*, 4> SidePanelsBottomUp() {
    std::array<cPanel*, 4> panels{};
    for (size_t i = 0; i < sSideOrder.size(); ++i) panels[i] = *sSideOrder[i];
    return panels;
}

void RaiseSidePanel(const cPanel* panel) {
    // A null argument would otherwise match the first slot whose panel does not exist and reorder
    // the list.
    if (!panel) return;
    auto at = std::find_if(sSideOrder.begin(), sSideOrder.end(), [&](cPanel** slot) { return *slot == panel; });
    // The panel moves to the end and those above it step down one place, keeping their order:
    // raising the unit panel in hex, unit, attack, diplomacy gives hex, attack, diplomacy, unit.
    if (at != sSideOrder.end()) std::rotate(at, at + 1, sSideOrder.end());
}

void ResetSidePanelOrder() { sSideOrder = kDefaultSideOrder; }

cPanel::cPanel(int layoutId) : cDialog(layoutId) {
    // The map screen's keys (Tab among them) are the game's: no panel steps its focus with them.
    EnableKeyboardInput(false);
}

cPanel::cPanel(int layoutId, const sLayoutRect& rect) : cPanel(layoutId) {
    // Without a positive id no frame is made, and Covers then finds none, but the side panel
    // callback is still set.
    if (layoutId > 0) {
        CDXUTFrame* frame = nullptr;
        CreateFrame(layoutId, rect.x, rect.y, rect.width, rect.height, kSidePanelFrameStyle, &frame);
        if (frame) frame->SetMovable(false);
    }
    SetCallback(OnSidePanelEvent);
}

bool cPanel::Covers(int x, int y) {
    if (IsHidden() || !GetVisible()) return false;
    CDXUTControl* frame = FindControl(GetLayoutId(), DXUT_CONTROL_FRAME);
    // The controls stand in the dialog's own coordinates.
    x -= GetX();
    y -= GetY();
    // The left and top edges count, the right and bottom ones do not: a frame at x 100 with width
    // 50 covers 100 to 149. Frames that touch therefore never both claim a point.
    return frame && frame->IsVisible() && x >= frame->GetX() && x < frame->GetX() + frame->GetWidth() &&
           y >= frame->GetY() && y < frame->GetY() + frame->GetHeight();
}

void cPanel::OnRender(float elapsed) {
    if (!GetMinimized()) Draw(elapsed);
}

void cPanel::SetHidden(bool hidden) { SetMinimized(hidden); }

// The search goes on past controls of the id that hold no text, such as a picture sharing it, and
// returns the first text found. Empty therefore means either no such control or an empty one.
std::wstring cPanel::ControlText(int id) {
    for (int i = 0; i < ControlCount(); ++i) {
        CDXUTControl* control = GetControl(i);
        if (!control || control->GetID() != id) continue;
        switch (control->GetType()) {
            case DXUT_CONTROL_STATIC: return static_cast<CDXUTStatic*>(control)->GetText();
            case DXUT_CONTROL_EDITBOX: return static_cast<CDXUTEditBox*>(control)->GetText();
            case DXUT_CONTROL_MEMO: return static_cast<CDXUTMemo*>(control)->GetText();
            default: break;
        }
    }
    return {};
}

void cPanel::SetControlText(int id, std::wstring_view text) {
    // The controls take a C string, and a view need not end in a null character.
    const std::wstring value(text);
    // The same id may name a picture and a text (the minimap's 310): the text control is meant.
    for (int i = 0; i < ControlCount(); ++i) {
        CDXUTControl* control = GetControl(i);
        if (!control || control->GetID() != id) continue;
        switch (control->GetType()) {
            case DXUT_CONTROL_STATIC: static_cast<CDXUTStatic*>(control)->SetText(value.c_str()); return;
            case DXUT_CONTROL_EDITBOX: static_cast<CDXUTEditBox*>(control)->SetText(value.c_str()); return;
            case DXUT_CONTROL_MEMO: static_cast<CDXUTMemo*>(control)->SetText(value.c_str()); return;
            default: break;
        }
    }
}

bool cPanel::CallOffWaitingPick() {
    // With no game, or a game object of another kind, the cast gives null and the answer is that
    // no pick was waiting.
    auto* game = dynamic_cast<cGame*>(gGame);
    return game && game->Host().CallOffMapPick();
}

TextureId cPanel::SkinTexture() const {
    const sGuiTextureNode* node = GetGuiResources().GetTextureNode(TextureSlotNode(0));
    return node ? node->texture : 0;
}

void cPanel::FollowSkinTexture(std::initializer_list<int> imageIds) {
    const TextureId skin = SkinTexture();
    for (int i = 0; i < ControlCount(); ++i) {
        CDXUTControl* control = GetControl(i);
        // The type test keeps the cast valid, since a text control may carry the same id as the
        // picture.
        if (!control || control->GetType() != DXUT_CONTROL_IMAGE) continue;
        for (int id : imageIds)
            if (control->GetID() == id) static_cast<CDXUTImage*>(control)->SetTexture(skin);
    }
}

// Works in two passes so that it moves everything or nothing: every rectangle is checked before
// the first entry changes. On a screen 1024 wide, an entry at x 900 with width 100 refuses a dx of
// 30, as its right edge would reach 1030.
bool cPanel::ShiftControlRange(int first, int last, int dx, int dy) {
    for (int id = first; id <= last; ++id) {
        const sLayoutRect r = GuiLayout::Get(id);
        // Entries without a size cannot leave the screen, so they do not block the move, though
        // the second pass still shifts them if their id is valid.
        if (r.width <= 0 || r.height <= 0) continue;
        if (r.x + dx < 0 || r.y + dy < 0 || r.x + r.width + dx > gResolutionX || r.y + r.height + dy > gResolutionY)
            return false;
    }
    for (int id = first; id <= last; ++id) {
        if (!GuiLayout::IsValidId(id)) continue;
        sLayoutRect r = GuiLayout::Get(id);
        r.x += dx;
        r.y += dy;
        // The layout table is changed along with the live controls, so a control made later from
        // the same entry appears at the shifted place.
        GuiLayout::Set(id, r);
        for (int i = 0; i < ControlCount(); ++i) {
            CDXUTControl* control = GetControl(i);
            // Moves by the offset from the control's own position, not to the entry's, so a
            // control placed away from its entry keeps that distance. The loop does not stop at
            // the first match, as several controls may share the id.
            if (control && control->GetID() == id) control->SetLocation(control->GetX() + dx, control->GetY() + dy);
        }
    }
    return true;
}

// The callback is not told which panel sent the event, so it is offered to each existing one; this
// works only while control ids do not overlap between side panels.
void OnSidePanelEvent(unsigned event, int controlId, CDXUTControl* control) {
    for (cPanel* panel : {gUnitPanel, gHexPanel, gAttackPanel, gDiplomacyPanel})
        if (panel) panel->OnGuiEvent(event, controlId, control);
}

void OnPanelCommandEvent(unsigned event, int controlId, CDXUTControl* control) {
    // An event that arrives with no game is dropped.
    if (gGame) gGame->OnPanelCommand(event, controlId, control);
}
