// The map screen's input: the cursor's hex, the keys, and the per-frame state of scrolling and of the
// unit-move animation.
#pragma once

#include <atomic>
#include <cstdint>

// Arrow keys held: bit 0 left, 1 up, 2 right, 3 down.
extern uint8_t gScrollKeys;
extern bool gCtrlDown;
// Set when the player confirmed the end of the turn; the next frame move ends it.
extern std::atomic<bool> gEndTurnRequested;
// When the last animation step was made (the millisecond tick).
extern uint32_t gMoveStepTime;

// What the cursor's hex depends on besides the point.
struct sCursorView {
    int screenWidth = 1024;
    int screenHeight = 768;
    float zoom = 1.0f;
    float cameraX = 0.0f;
    float cameraY = 0.0f;
    int mapWidth = 0;
    int mapHeight = 0;
};

// The hex under the screen point; false (no hex) off the map or over a control. Points left of or above the
// map find no hex: the divisions round down.
bool CursorToHex(const sCursorView& view, int x, int y, bool overControl, int& column, int& row);

// Virtual-key codes of the map screen.
enum eMapKey : unsigned {
    kKeyTab = 9,
    kKeyCtrl = 17,
    kKeyEscape = 27,
    kKeySpace = 32,
    kKeyLeft = 37,
    kKeyUp = 38,
    kKeyRight = 39,
    kKeyDown = 40,
    kKeyPadPlus = 107,
    kKeyPadMinus = 109,
    kKeyPlus = 0xBB,   // "+" (and "=") of the main keyboard
    kKeyMinus = 0xBD,  // "-" of the main keyboard
    kKeyF1 = 112,
    kKeyF12 = 123,
};

// The modes in which a dialog hides to wait for a hex (`eCommandMode`): the units manager's deploy, and the
// fleets and convoys dialogs' orders (a carrier's recon and strike among them).
bool IsDialogPickMode(int mode);

// Lets go of an arrow key or Ctrl in the held state above; other keys are not held.
void ReleaseHeldKey(unsigned key);
// Lets go of every held key: for when the keyboard passes to another screen, which takes the releases.
void ReleaseHeldKeys();
