// What the GUI toolkit needs from below: window-message and key numbers, drawing, fonts, time and capture.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class cTexture;

// Window-message parameters as the toolkit speaks them (Windows numbering).
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using HRESULT = int32_t;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr bool Failed(HRESULT hr) { return hr < 0; }

namespace gui_msg {
inline constexpr unsigned kActivateApp = 0x001C;
inline constexpr unsigned kKeyDown = 0x0100;
inline constexpr unsigned kKeyUp = 0x0101;
inline constexpr unsigned kChar = 0x0102;
inline constexpr unsigned kSysKeyDown = 0x0104;
inline constexpr unsigned kSysKeyUp = 0x0105;
inline constexpr unsigned kMouseMove = 0x0200;
inline constexpr unsigned kLButtonDown = 0x0201;
inline constexpr unsigned kLButtonUp = 0x0202;
inline constexpr unsigned kLButtonDblClk = 0x0203;
inline constexpr unsigned kRButtonDown = 0x0204;
inline constexpr unsigned kMouseWheel = 0x020A;
inline constexpr unsigned kXButtonDblClk = 0x020D;
}  // namespace gui_msg

namespace gui_vk {
inline constexpr unsigned kTab = 0x09;
inline constexpr unsigned kReturn = 0x0D;
inline constexpr unsigned kShift = 0x10;
inline constexpr unsigned kEscape = 0x1B;
inline constexpr unsigned kSpace = 0x20;
inline constexpr unsigned kLeft = 0x25;
inline constexpr unsigned kUp = 0x26;
inline constexpr unsigned kRight = 0x27;
inline constexpr unsigned kDown = 0x28;
}  // namespace gui_vk

// DrawText flags.
inline constexpr uint32_t DT_CENTER = 0x1;
inline constexpr uint32_t DT_RIGHT = 0x2;
inline constexpr uint32_t DT_VCENTER = 0x4;
inline constexpr uint32_t DT_WORDBREAK = 0x10;
inline constexpr uint32_t DT_NOCLIP = 0x100;
inline constexpr uint32_t DT_CALCRECT = 0x400;

// A rectangle as left, top, right, bottom.
struct RECT {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const RECT&, const RECT&) = default;
};

inline bool PtInRect(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }
inline void OffsetRect(RECT& r, int dx, int dy) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
}
inline int RectWidth(const RECT& r) { return r.right - r.left; }
inline int RectHeight(const RECT& r) { return r.bottom - r.top; }

constexpr LPARAM MakePointLParam(int x, int y) {
    return static_cast<LPARAM>((static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) |
                               static_cast<uint16_t>(x));
}
constexpr int LParamX(LPARAM l) { return static_cast<int16_t>(static_cast<uint16_t>(l & 0xFFFF)); }
constexpr int LParamY(LPARAM l) { return static_cast<int16_t>(static_cast<uint16_t>((l >> 16) & 0xFFFF)); }

// The drawing and input services of the toolkit. The program installs one over the platform layer; tests
// install a recorder. Handles are small integers, -1 for none; every screen position is in pixels.
class cGuiBackend {
public:
    virtual ~cGuiBackend() = default;

    // Resources: -1 when the object cannot be made.
    virtual int CreateFont(std::wstring_view face, int height, int weight) = 0;
    virtual void ReleaseFont(int font) = 0;
    // path as the data names it ("data\gfx\GUI.png"); the size of the image comes back.
    virtual int CreateTexture(std::wstring_view path, int* width, int* height) = 0;
    virtual void ReleaseTexture(int texture) = 0;

    // Drawing, in call order. A negative result is a failure the caller may ignore.
    virtual HRESULT DrawSprite(int texture, const RECT& source, float x, float y, float width, float height,
                               uint32_t argb, float depth) = 0;
    // The same from a texture slot of the program (pictures of flags, units, events).
    virtual HRESULT DrawSlotSprite(const cTexture* texture, const RECT& source, float x, float y, float width,
                                   float height, uint32_t argb, float depth) = 0;
    // A quad with colours at its corners (top left, top right, bottom right, bottom left).
    virtual HRESULT FillQuad(const RECT& rect, uint32_t topLeft, uint32_t topRight, uint32_t bottomRight,
                             uint32_t bottomLeft) = 0;
    // count -1 draws the whole text; returns the height of the text drawn, 0 on failure.
    virtual int DrawText(int font, std::wstring_view text, int count, const RECT& rect, uint32_t format,
                         uint32_t argb) = 0;
    // The rectangle the text takes with the format (DT_CALCRECT semantics: rect grows or shrinks).
    virtual HRESULT MeasureText(int font, std::wstring_view text, int count, RECT& rect, uint32_t format) = 0;
    // null switches the clip off.
    virtual void SetScissor(const RECT* rect) = 0;

    // Input and time.
    virtual void CaptureMouse(bool capture) = 0;
    virtual bool IsShiftDown() = 0;
    virtual double Now() = 0;              // seconds, monotonic
    virtual double LastDeviceReset() = 0;  // the time of the last device creation or reset, seconds
};

// The installed backend (never null: a silent one that draws nothing until the program installs its own).
cGuiBackend& GuiBackend();
// Installs a backend (null restores the silent one); returns the previous. The caller keeps it alive.
cGuiBackend* SetGuiBackend(cGuiBackend* backend);
