// The map screen's panels as one set: made at each load, drawn, locked for the computer's turns and put
// back after them. The program's host calls these; each does nothing for a panel that does not exist.
#pragma once

#include <string_view>

// The panels anew (information bar, unit, attack, diplomacy, hex, minimap), the side panels hidden. The
// diplomacy panel stays null until it is built.
void CreateGamePanels();
// Retires every panel (freed once the outermost callback returns) and leaves the globals null.
void DestroyGamePanels();
// Draws the minimap, the side panels from the bottom up (`SidePanelsBottomUp`) and the information bar.
void RenderGamePanels(float elapsed);

// Refreshes, safe from either thread: each takes the game lock, which the frame render holds while it draws.
void RefreshInfoPanel();
void RefreshHexPanel();
void RefreshMinimapDate();
void UpdateAttackOdds();
void ShowStatusLine(std::wstring_view text);

// Shows or hides a side panel by its toggle's id (unit 350, hex 400, attack 450, diplomacy 600).
void TogglePanel(int toggleId);
// A key presses the bar's button: a click not caused by the user, so nothing while the bar is locked.
// Until the units manager exists, its key (337) presses the unit panel's toggle.
void PressInfoPanelButton(int controlId);

// The computer's turn (main thread): the bar refreshed and locked, the side panels hidden with their
// states kept, every open dialog closed. The game sets the state itself.
void SetInterfaceForAiTurn();
// A human's turn: the bar refreshed and unlocked, each side panel as it was kept. Under the game lock, so
// the worker may run it after the computer's turns.
void SetInterfaceForHumanTurn();
