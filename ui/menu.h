// The base of every full-screen screen, the current screen, and what the screens share.
#pragma once

#include <string>

#include "gui/dxut_dialog.h"
#include "platform/render_backend.h"

class cMenu : public CDXUTDialog {
public:
    // Retires the current screen, installs the screen callbacks and leaves this one hidden; the derived
    // constructor creates its controls and shows it; its creator then makes it current.
    cMenu();
    virtual ~cMenu();
    cMenu(const cMenu&) = delete;
    cMenu& operator=(const cMenu&) = delete;

    virtual void OnGuiEvent(unsigned event, int controlId, CDXUTControl* control);
    virtual void OnKeyboard(unsigned key, bool keyDown, bool altDown);
    virtual void OnMouse(bool left, bool right, bool middle, bool side1, bool side2, int wheelDelta, int x, int y);
    virtual void OnFrameMove(double time, float elapsed);
    // Only draws: it may run more than once a frame and must give the same picture.
    virtual void OnRender(float elapsed);
};

// The program shell routes frames, input and GUI events to the current screen; it installs how every new
// screen is wired to that routing (the screens sit below the shell and cannot call it).
using ScreenWiring = void (*)(cMenu* screen);
void SetScreenWiring(ScreenWiring wiring);

// The current screen; null during play on the map, while a dialog stands alone over the paused game, and
// between retiring one screen and installing the next.
extern cMenu* gCurrentMenu;
// The name of the entry last chosen in the scenario lists.
extern std::wstring gLastScenarioName;

// Takes the screen out of gCurrentMenu at once and destroys it once the callback running on it has
// returned to the framework (a handler often replaces its own screen).
void ReplaceCurrentMenu(cMenu* retired);
// Destroys the screens retired so far (the frame loop calls it when its outermost callback returns).
void DestroyRetiredMenus();
size_t RetiredMenuCount();

// Draws the texture over the whole screen: layout entry 1 is its source rectangle.
void DrawMenuWallpaper(TextureId texture);

// The label with the program's version at the bottom left of a screen.
constexpr int kVersionLabelId = 7001;
void CreateVersionLabel(cMenu* menu, int id = kVersionLabelId);
