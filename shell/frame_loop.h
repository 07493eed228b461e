// The framework's callbacks: device events, the frame render, and the routing of frames, input and GUI
// events to the current screen, the dialog stack, the map screen's panels and the game.
#pragma once

#include <cstdint>

#include "platform/render_backend.h"
#include "platform/win_defs.h"

class CDXUTControl;
class cLine;

// The shared line object, made at every device reset like the sprite.
extern cLine* gLine;
// A shared bold face, created with the device.
extern FontId gArialFont;

// Device events; each logs a first and a last line.
HRESULT OnDeviceCreated();
HRESULT OnDeviceReset();
void OnDeviceLost();
void OnDeviceDestroyed();

// The one render callback for screens and game alike: game (when its state shows the map), the current
// screen, the open dialogs bottom to top, the hint; under the game lock for the whole frame. First, without
// the lock, it runs what other threads handed to the main thread: a fatal exit, queued sound effects.
void OnFrameRender(double time, float elapsed);

// The screen callbacks, installed by every screen.
void OnMenuFrameMove(double time, float elapsed);
void OnMenuKeyboard(unsigned key, bool keyDown, bool altDown);
void OnMenuMouse(bool left, bool right, bool middle, bool side1, bool side2, int wheelDelta, int x, int y);
void InstallMenuCallbacks();
// The game's own input and frame move (the program host installs them when a game begins).
void InstallGameCallbacks();
// RenderFrame runs the frame loop's own frame (frame move, frame render, present) from now on.
void InstallFrameRunner();
// Every screen made from now on installs the screen callbacks and sends its GUI events to OnMenuGuiEvent.
void InstallScreenWiring();

// The GUI-event callback of the current screen. The in-game dialogs' own is in ui/dialog.h, the panels' in
// ui/panel.h.
void OnMenuGuiEvent(unsigned event, int controlId, CDXUTControl* control);

// Offers a window message to the top dialog, else the current screen, else (in a game past loading) the
// panels; stops at the first that takes it. Always 0.
int64_t MsgProc(uint32_t message, WPARAM wParam, LPARAM lParam, bool* noFurtherProcessing);

// Music silent while the framework's timer is paused.
void OnPauseMusic(int timePauseCount);

// Ends and frees the game, if any, and releases the texture slots that games and screens load.
void DeleteGameAndTextures();

// Marks a callback of the framework running; when the outermost one returns, the screens and dialogs
// retired inside it are destroyed.
class cCallbackScope {
public:
    cCallbackScope();
    ~cCallbackScope();
    cCallbackScope(const cCallbackScope&) = delete;
    cCallbackScope& operator=(const cCallbackScope&) = delete;
};
