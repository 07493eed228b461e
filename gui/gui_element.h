// Control types, event codes, control states and the drawing element with its state colours.
#pragma once

#include <array>
#include <cstdint>

#include "platform/win_defs.h"
#include "platform/geometry.h"

inline void OffsetRect(sRect& r, int dx, int dy) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
}

enum ControlType : int {
    DXUT_CONTROL_BUTTON = 0,
    DXUT_CONTROL_ICON = 1,
    DXUT_CONTROL_IMAGE = 2,
    DXUT_CONTROL_STATIC = 3,
    DXUT_CONTROL_CHECKBOX = 4,
    DXUT_CONTROL_RADIOBUTTON = 5,
    DXUT_CONTROL_COMBOBOX = 6,
    DXUT_CONTROL_SLIDER = 7,
    DXUT_CONTROL_EDITBOX = 8,
    DXUT_CONTROL_MEMO = 9,
    DXUT_CONTROL_IMEEDITBOX = 10,  // no class; has default elements and counts as an edit box for hotkeys
    DXUT_CONTROL_LISTBOX = 11,
    DXUT_CONTROL_SCROLLBAR = 12,
    DXUT_CONTROL_FRAME = 13,
    DXUT_CONTROL_TABFRAME = 14,
    DXUT_CONTROL_PROGRESSBAR = 15,
};

// Event codes passed to a dialog's callback.
enum GuiEvent : unsigned {
    EVENT_BUTTON_CLICKED = 0x101,
    EVENT_COMBOBOX_SELECTION_CHANGED = 0x201,
    EVENT_RADIOBUTTON_CHANGED = 0x301,
    EVENT_CHECKBOX_CHANGED = 0x401,
    EVENT_SLIDER_VALUE_CHANGED = 0x501,
    EVENT_EDITBOX_STRING = 0x601,
    EVENT_EDITBOX_CHANGE = 0x602,
    EVENT_LISTBOX_ITEM_DBLCLK = 0x701,
    EVENT_LISTBOX_SELECTION = 0x702,
    EVENT_TABFRAME_CHANGED = 0x801,
};

enum eControlState : int {
    DXUT_STATE_NORMAL = 0,
    DXUT_STATE_DISABLED = 1,
    DXUT_STATE_HIDDEN = 2,
    DXUT_STATE_FOCUS = 3,
    DXUT_STATE_MOUSEOVER = 4,
    DXUT_STATE_PRESSED = 5,
};
inline constexpr int kControlStateCount = 6;

inline constexpr uint32_t kDisabledColour = 0xC8808080;

struct sColourF {
    float r = 0, g = 0, b = 0, a = 0;
};

// The colour of one part of an element: one ARGB per state and the current colour it blends with.
struct sStateColours {
    std::array<uint32_t, kControlStateCount> states{};
    sColourF current;

    // normal, focus, mouse over and pressed take `normal`; the current colour starts at `hidden`.
    void Init(uint32_t normal, uint32_t disabled = kDisabledColour, uint32_t hidden = 0);
    // Moves the current colour toward the state's: factor 1 - rate^(30 * elapsed); rate 0 snaps.
    void Blend(int state, float elapsed, float rate = 0.7f);
    void SetCurrent(uint32_t argb);
    uint32_t CurrentArgb() const;
};

// A control part: where its picture comes from, how its text is drawn, its colours.
struct sGuiElement {
    int textureSlot = 0;
    int fontSlot = 0;
    uint32_t textFormat = 0;
    sRect textureRect{};
    sStateColours textureColours;
    sStateColours fontColours;

    void SetTexture(int slot, const sRect& rect, uint32_t normal = 0xFFFFFFFF);
    void SetFont(int slot, uint32_t normal = 0xFFFFFFFF, uint32_t format = DT_CENTER | DT_VCENTER);
    // Both current colours to their hidden-state colours (controls fade in from there).
    void Refresh();
};

struct sDefaultElement {
    ControlType type = DXUT_CONTROL_BUTTON;
    int index = 0;
    sGuiElement element;
};

// A float colour component to a byte: >= 1 is 255, <= 0 is 0, else c * 255 + 0.5 truncated.
uint8_t ColourByte(float c);
sColourF ColourFromArgb(uint32_t argb);
