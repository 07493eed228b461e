// Window message numbers, virtual-key codes and text flags as the Windows interfaces number them.
#pragma once

#include <cstdint>

// The GUI toolkit speaks these numbers, so the layer translates its input into them.
using WPARAM = uint64_t;
using LPARAM = int64_t;

// Messages are told apart by these numbers alone; the meaning of wParam and lParam depends on
// which one came.
constexpr uint32_t WM_ACTIVATE = 0x0006;
constexpr uint32_t WM_SETFOCUS = 0x0007;
constexpr uint32_t WM_KILLFOCUS = 0x0008;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_ACTIVATEAPP = 0x001C;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;
// The SYS pair reports keys pressed with Alt held, so a handler of WM_KEYDOWN alone misses them.
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr uint32_t WM_SYSKEYUP = 0x0105;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONUP = 0x0208;
constexpr uint32_t WM_MBUTTONDBLCLK = 0x0209;
constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
constexpr uint32_t WM_XBUTTONDOWN = 0x020B;
constexpr uint32_t WM_XBUTTONUP = 0x020C;
constexpr uint32_t WM_XBUTTONDBLCLK = 0x020D;
// An inclusive range that MsgProc uses to recognise mouse messages, wheel and extra buttons
// included. A mouse message added above 0x020D would need WM_MOUSELAST raised.
constexpr uint32_t WM_MOUSEFIRST = WM_MOUSEMOVE;
constexpr uint32_t WM_MOUSELAST = WM_XBUTTONDBLCLK;

// Carried in the low word of WM_ACTIVATE's wParam.
constexpr uint32_t WA_INACTIVE = 0;
constexpr uint32_t WA_ACTIVE = 1;

// Key and button state flags in the wParam of mouse messages.
constexpr uint32_t MK_LBUTTON = 0x0001;
// These are bits and combine: left button with Shift is 0x0005.
constexpr uint32_t MK_RBUTTON = 0x0002;
constexpr uint32_t MK_SHIFT = 0x0004;
constexpr uint32_t MK_CONTROL = 0x0008;
constexpr uint32_t MK_MBUTTON = 0x0010;
constexpr uint32_t MK_XBUTTON1 = 0x0020;
constexpr uint32_t MK_XBUTTON2 = 0x0040;
// Button numbers from the high word of an X-button message, not masks: XBUTTON1 has the same value
// as MK_LBUTTON, while the held-state bit is MK_XBUTTON1.
constexpr uint32_t XBUTTON1 = 0x0001;
constexpr uint32_t XBUTTON2 = 0x0002;
// Signed, so that dividing a backward turn works: -240 / WHEEL_DELTA is -2 notches.
constexpr int WHEEL_DELTA = 120;

// Virtual-key codes. Letters and digits are their upper-case ASCII codes ('A' 0x41, '0' 0x30).
constexpr uint32_t VK_LBUTTON = 0x01;
constexpr uint32_t VK_RBUTTON = 0x02;
constexpr uint32_t VK_MBUTTON = 0x04;
constexpr uint32_t VK_XBUTTON1 = 0x05;
constexpr uint32_t VK_XBUTTON2 = 0x06;
constexpr uint32_t VK_BACK = 0x08;
constexpr uint32_t VK_TAB = 0x09;
constexpr uint32_t VK_CLEAR = 0x0C;
constexpr uint32_t VK_RETURN = 0x0D;
constexpr uint32_t VK_SHIFT = 0x10;
constexpr uint32_t VK_CONTROL = 0x11;
// The Alt key.
constexpr uint32_t VK_MENU = 0x12;
constexpr uint32_t VK_PAUSE = 0x13;
constexpr uint32_t VK_CAPITAL = 0x14;
constexpr uint32_t VK_ESCAPE = 0x1B;
constexpr uint32_t VK_SPACE = 0x20;
// PRIOR and NEXT are Page Up and Page Down.
constexpr uint32_t VK_PRIOR = 0x21;
constexpr uint32_t VK_NEXT = 0x22;
constexpr uint32_t VK_END = 0x23;
constexpr uint32_t VK_HOME = 0x24;
constexpr uint32_t VK_LEFT = 0x25;
constexpr uint32_t VK_UP = 0x26;
constexpr uint32_t VK_RIGHT = 0x27;
constexpr uint32_t VK_DOWN = 0x28;
constexpr uint32_t VK_SNAPSHOT = 0x2C;
constexpr uint32_t VK_INSERT = 0x2D;
constexpr uint32_t VK_DELETE = 0x2E;
constexpr uint32_t VK_LWIN = 0x5B;
constexpr uint32_t VK_RWIN = 0x5C;
constexpr uint32_t VK_APPS = 0x5D;
// A pad digit d is 0x60 + d, so 7 is 0x67, unlike 0x37 for the 7 of the main row.
constexpr uint32_t VK_NUMPAD0 = 0x60;  // ..VK_NUMPAD9 0x69
constexpr uint32_t VK_MULTIPLY = 0x6A;
constexpr uint32_t VK_ADD = 0x6B;
constexpr uint32_t VK_SEPARATOR = 0x6C;
constexpr uint32_t VK_SUBTRACT = 0x6D;
constexpr uint32_t VK_DECIMAL = 0x6E;
constexpr uint32_t VK_DIVIDE = 0x6F;
constexpr uint32_t VK_F1 = 0x70;  // ..VK_F24 0x87
constexpr uint32_t VK_F2 = 0x71;
constexpr uint32_t VK_F3 = 0x72;
constexpr uint32_t VK_F4 = 0x73;
constexpr uint32_t VK_F5 = 0x74;
// Function key n is VK_F1 + n - 1, which also gives the ones not named here: F10 is 0x70 + 9.
constexpr uint32_t VK_F10 = 0x79;
constexpr uint32_t VK_F11 = 0x7A;
constexpr uint32_t VK_F12 = 0x7B;
constexpr uint32_t VK_NUMLOCK = 0x90;
constexpr uint32_t VK_SCROLL = 0x91;
// Left and right variants have their own codes, so comparing with VK_SHIFT does not match
// VK_LSHIFT.
constexpr uint32_t VK_LSHIFT = 0xA0;
constexpr uint32_t VK_RSHIFT = 0xA1;
constexpr uint32_t VK_LCONTROL = 0xA2;
constexpr uint32_t VK_RCONTROL = 0xA3;
constexpr uint32_t VK_LMENU = 0xA4;
constexpr uint32_t VK_RMENU = 0xA5;
// The numbered OEM keys depend on the keyboard layout; the characters beside them are those of the
// US one.
constexpr uint32_t VK_OEM_1 = 0xBA;  // ;:
constexpr uint32_t VK_OEM_PLUS = 0xBB;
constexpr uint32_t VK_OEM_COMMA = 0xBC;
constexpr uint32_t VK_OEM_MINUS = 0xBD;
constexpr uint32_t VK_OEM_PERIOD = 0xBE;
constexpr uint32_t VK_OEM_2 = 0xBF;  // /?
constexpr uint32_t VK_OEM_3 = 0xC0;  // `~
constexpr uint32_t VK_OEM_4 = 0xDB;  // [{
constexpr uint32_t VK_OEM_5 = 0xDC;  // \|
constexpr uint32_t VK_OEM_6 = 0xDD;  // ]}
constexpr uint32_t VK_OEM_7 = 0xDE;  // '"

// Text format flags of drawing and measuring (the DrawText numbering).
constexpr uint32_t DT_TOP = 0x0000;
// Zero, like DT_TOP, so it cannot be tested with a mask: left is the absence of DT_CENTER and
// DT_RIGHT.
constexpr uint32_t DT_LEFT = 0x0000;
constexpr uint32_t DT_CENTER = 0x0001;
constexpr uint32_t DT_RIGHT = 0x0002;
constexpr uint32_t DT_VCENTER = 0x0004;
constexpr uint32_t DT_BOTTOM = 0x0008;
constexpr uint32_t DT_WORDBREAK = 0x0010;
constexpr uint32_t DT_SINGLELINE = 0x0020;
constexpr uint32_t DT_EXPANDTABS = 0x0040;
constexpr uint32_t DT_NOCLIP = 0x0100;
// In DrawText this measures the text into the rectangle instead of drawing it.
constexpr uint32_t DT_CALCRECT = 0x0400;
constexpr uint32_t DT_END_ELLIPSIS = 0x8000;  // the toolkit cuts a line too wide with an ellipsis

// Message box styles and answers.
constexpr uint32_t MB_OK = 0x00000000;
// The low four bits hold a button choice and the next four an icon: MB_YESNO | MB_ICONQUESTION is
// 0x24.
constexpr uint32_t MB_OKCANCEL = 0x00000001;
constexpr uint32_t MB_YESNO = 0x00000004;
constexpr uint32_t MB_ICONERROR = 0x00000010;
constexpr uint32_t MB_ICONQUESTION = 0x00000020;
// Shares bits with the error and question icons (0x10 | 0x20), so icons must be compared after
// masking with 0xF0, not tested bit by bit.
constexpr uint32_t MB_ICONWARNING = 0x00000030;
constexpr uint32_t MB_ICONEXCLAMATION = 0x00000030;
constexpr uint32_t MB_ICONINFORMATION = 0x00000040;
// Answers are plain values, not flags. Cancel and No are nonzero too, so an answer must be
// compared with a constant.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Status codes of the drawing calls (negative is failure).
using HRESULT = int32_t;
constexpr HRESULT S_OK = 0;
// The set top bit makes the cast value negative (-2147467259), which is what FAILED looks for.
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
// Tests the sign, so positive codes count as success as well as S_OK.
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// Packing of lParam and wParam.
constexpr LPARAM MakeLParam(int lo, int hi) {
    // Masking keeps a negative low half from spilling into the high one: (-5, 10) packs to
    // 0x000AFFFB, and XFromLParam returns -5. The uint32_t step leaves the upper 32 bits zero even
    // for a negative hi. Each half must fit in 16 signed bits to survive the round trip.
    return static_cast<LPARAM>(static_cast<uint32_t>((static_cast<uint32_t>(lo) & 0xFFFFu) |
                                                     ((static_cast<uint32_t>(hi) & 0xFFFFu) << 16)));
}
// A wheel delta goes in the high half: MK_SHIFT with -120 gives 0xFF880004.
constexpr WPARAM MakeWParam(unsigned lo, unsigned hi) {
    return static_cast<WPARAM>((lo & 0xFFFFu) | ((hi & 0xFFFFu) << 16));
}
// Gives 0 to 65535 with no sign, so coordinates need XFromLParam and YFromLParam.
constexpr unsigned LoWord(uint64_t value) { return static_cast<unsigned>(value & 0xFFFFu); }
// Takes bits 16 to 31 and ignores those above, so a sign-extended lParam reads the same.
constexpr unsigned HiWord(uint64_t value) { return static_cast<unsigned>((value >> 16) & 0xFFFFu); }
// The signed client coordinates of a mouse message.
constexpr int XFromLParam(LPARAM lParam) { return static_cast<int16_t>(LoWord(static_cast<uint64_t>(lParam))); }
// The int16_t cast restores the sign: a high word of 0xFFF6 is -10, a point above the client area.
constexpr int YFromLParam(LPARAM lParam) { return static_cast<int16_t>(HiWord(static_cast<uint64_t>(lParam))); }
// The signed wheel delta of a WM_MOUSEWHEEL message (multiples of WHEEL_DELTA).
constexpr int WheelDeltaFromWParam(WPARAM wParam) { return static_cast<int16_t>(HiWord(wParam)); }
// Leaves out the high word, so a wheel delta or button number there does not disturb tests against
// the MK_ flags.
constexpr unsigned KeysFromWParam(WPARAM wParam) { return LoWord(wParam); }
