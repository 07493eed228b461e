// The base of the map screen's panels and the six panel globals.
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "framework/gui_layout.h"
#include "ui/dialog.h"

// A panel is never on the dialog stack: the frame render draws it and the message router feeds it. Its
// hidden flag is the dialog's minimised flag: a hidden panel is neither drawn nor fed messages.
class cPanel : public cDialog {
public:
    // No frame and no event callback (the information bar and the minimap set their own).
    explicit cPanel(int layoutId);
    // A side panel: a fixed frame of the id over the rectangle, and its events to every side panel.
    cPanel(int layoutId, const sLayoutRect& rect);

    // Drawn unless the player hid it (the dialog's minimised flag).
    void OnRender(float elapsed) override;

    bool IsHidden() const { return GetMinimized(); }
    // Whether the screen point lies on the panel's frame while the panel is shown (false for a panel without
    // a frame of its own).
    bool Covers(int x, int y);
    // Hiding also lets go of the control under the mouse (the dialog's minimising does), and of its hint.
    void SetHidden(bool hidden);

    // The text of the control of that id (a static, a value box or a memo); empty for none.
    std::wstring ControlText(int id);
    void SetControlText(int id, std::wstring_view text);

    // The hidden flag kept while the computer players move.
    bool savedHidden = true;

protected:
    // An order pressed while a dialog waits hidden for its pick on the map would take the map from it: the
    // pick is called off as Escape calls it off (its dialog back with its selection, and the box), and the
    // caller gives no order. False when no pick waits.
    bool CallOffWaitingPick();
    // The dialog's skin texture (GUI.png); 0 while it is not made.
    TextureId SkinTexture() const;
    // The pictures of these ids take the skin texture (made with the device, possibly after the panel).
    void FollowSkinTexture(std::initializer_list<int> imageIds);

    // Moves every layout entry of the ids first..last, and the control of each id this panel has, by
    // (dx, dy). False, moving nothing, when a rectangle would leave the screen.
    bool ShiftControlRange(int first, int last, int dx, int dy);
};

// Null before the first load and after a game ends; every caller tests for null. Drawn and fed on the
// main thread; the worker changes them only under the game lock (ui/game_panels.h).
extern cPanel* gInfoPanel;
extern cPanel* gUnitPanel;
extern cPanel* gHexPanel;
extern cPanel* gAttackPanel;
extern cPanel* gDiplomacyPanel;
extern cPanel* gMinimapPanel;

// The four side panels as they are drawn, the lowest first (null for one that does not exist): a panel the
// player shows is put on top, so the one opened last is never covered, and the pointer reaches the top one
// first. Main thread.
std::array<cPanel*, 4> SidePanelsBottomUp();
// Puts a side panel above the other three; nothing for any other panel.
void RaiseSidePanel(const cPanel* panel);
// The order of a new game's panels, from the bottom: hex, unit, attack, diplomacy.
void ResetSidePanelOrder();

// A side panel's control event goes to all four side panels, in the order unit, hex, attack, diplomacy;
// each acts on its own ids only.
void OnSidePanelEvent(unsigned event, int controlId, CDXUTControl* control);
// The information bar's and the minimap's events go to the game's panel commands.
void OnPanelCommandEvent(unsigned event, int controlId, CDXUTControl* control);
