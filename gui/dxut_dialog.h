// The dialog: a screen rectangle holding controls, routing window messages, keeping focus and hover,
// delivering control events with their sounds, and drawing itself from the skin.
#pragma once

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "gui/dxut_control.h"
#include "gui/gui_element.h"
#include "platform/render_backend.h"

class CDXUTStatic;
class CDXUTButton;
class CDXUTIcon;
class CDXUTImage;
class CDXUTCheckBox;
class CDXUTRadioButton;
class CDXUTSlider;
class CDXUTProgressBar;
class CDXUTComboBox;
class CDXUTEditBox;
class CDXUTMemo;
class CDXUTListBox;
class CDXUTFrame;
class CDXUTTabFrame;

using GuiEventCallback = std::function<void(unsigned event, int controlId, CDXUTControl* control)>;

// The toolkit-wide state: at most one control of all dialogs has focus; one drag at a time.
struct sGuiToolkitState {
    CDXUTControl* focused = nullptr;
    bool captionPressed = false;
    bool dragging = false;
    bool hasDragOrigin = false;  // an explicit flag: a press at screen column 0 may start a drag too
    int dragOriginX = 0;
    int dragOriginY = 0;
    int dragLock = 0;  // dragging is skipped while this is 1; nothing sets it
};
sGuiToolkitState& GuiToolkitState();
// Forgets focus, caption press and drag (tests, and a program that tears every dialog down).
void ResetGuiToolkitState();

// Draws what the toolkit's sprite batch still holds and closes it (the dialog's Draw does it at its end).
void EndGuiSprite();

// A text drawn wider (or, wrapped, taller) than its rectangle. A single line is drawn cut with an ellipsis;
// only an element with DT_END_ELLIPSIS asks for that (a name the player or the data gives), so any other
// cut text is a fault of the layout, which the layout test looks for.
struct sTextOverflow {
    std::wstring text;
    int width = 0, height = 0;  // the text's
    int roomWidth = 0, roomHeight = 0;
    bool cut = false;  // drawn shortened with an ellipsis (a long name), not over its frame's edge
};
// Starts (or stops) keeping the overflows that DrawElementText meets, the texts it cuts with an ellipsis among
// them; the kept ones are handed over once.
void RecordTextOverflows(bool on);
std::vector<sTextOverflow> TakeTextOverflows();
// The longest beginning of a single line that fits the width with an ellipsis after it (the whole line when it
// fits; the ellipsis alone when nothing else does).
std::wstring CutWithEllipsis(FontId font, std::wstring_view line, int width);
class CDXUTDialog;
// The font a control of the dialog draws its text with (0: none).
FontId TextFontOf(CDXUTDialog& dialog, CDXUTControl& control);

class CDXUTDialog {
public:
    CDXUTDialog();
    ~CDXUTDialog();
    CDXUTDialog(const CDXUTDialog&) = delete;
    CDXUTDialog& operator=(const CDXUTDialog&) = delete;

    // --- routing, focus, hover
    bool HandleMessage(void* window, unsigned msg, WPARAM wParam, LPARAM lParam);
    void SendControlEvent(unsigned event, bool userCaused, CDXUTControl* control, bool playSound = true);
    void FocusControl(CDXUTControl* control);
    static void DropFocus();
    void FocusFirstDefault();
    bool StepFocus(bool forward);
    void TrackHover(int x, int y);
    CDXUTControl* ControlUnderPoint(int x, int y);
    void RestoreControls();

    // --- controls
    CDXUTControl* FindControlById(int id);
    CDXUTControl* FindControl(int id, ControlType type);
    void EnableControlById(int id, bool enable);
    void DeleteControl(int id);
    void DeleteAllControls();
    HRESULT AttachControl(CDXUTControl* control);
    // Every creator ends here: attaches the control and appends it. The dialog owns it from the call on; a
    // control that fails to attach or to be stored is freed, nothing is kept, and `out` stays null.
    template <class T>
    HRESULT AddControl(std::unique_ptr<T> control, T** out = nullptr);
    int ControlCount() const { return static_cast<int>(controls_.size()); }
    CDXUTControl* GetControl(int index) const;
    // Whether the control is one of this dialog's now (an event's receiver may have deleted it).
    bool HoldsControl(const CDXUTControl* control) const;
    CDXUTControl* GetMouseOverControl() const { return mouseOver_; }
    // The pointer has gone to a dialog above this one: the control it rested on is left, and its hint goes.
    void LeaveMouseOver();

    // Creation by rectangle: status code, the control through `out` when asked.
    HRESULT CreateStatic(int id, const wchar_t* text, int x, int y, int w, int h, bool isDefault = false,
                         CDXUTStatic** out = nullptr);
    HRESULT CreateButton(int id, const wchar_t* text, int x, int y, int w, int h, int hotkey = 0,
                         bool isDefault = false, CDXUTButton** out = nullptr);
    HRESULT CreateIcon(int id, const sRect& source, int x, int y, int w, int h, int hotkey = 0,
                       bool isDefault = false, CDXUTIcon** out = nullptr);
    HRESULT CreateImage(int id, TextureId texture, const sRect& source, int x, int y, int w, int h,
                        int hotkey = 0, bool isDefault = false, CDXUTImage** out = nullptr);
    HRESULT CreateCheckBox(int id, const wchar_t* text, int x, int y, int w, int h, bool checked = false,
                           int hotkey = 0, bool isDefault = false, CDXUTCheckBox** out = nullptr);
    HRESULT CreateRadioButton(int id, int group, const wchar_t* text, int x, int y, int w, int h,
                              bool checked = false, int hotkey = 0, bool isDefault = false,
                              CDXUTRadioButton** out = nullptr);
    HRESULT CreateSlider(int id, int x, int y, int w, int h, int min = 0, int max = 100, int value = 50,
                         bool isDefault = false, CDXUTSlider** out = nullptr);
    HRESULT CreateComboBox(int id, int x, int y, int w, int h, int hotkey = 0, bool isDefault = false,
                           CDXUTComboBox** out = nullptr);
    HRESULT CreateEditBox(int id, const wchar_t* text, int x, int y, int w, int h, bool isDefault = false,
                          CDXUTEditBox** out = nullptr);
    HRESULT CreateMemo(int id, const wchar_t* text, int x, int y, int w, int h, bool isDefault = false,
                       CDXUTMemo** out = nullptr);
    HRESULT CreateFrame(int id, int x, int y, int w, int h, int style, CDXUTFrame** out = nullptr);
    // Creation by layout id (the rectangle of the id's layout entry): the control, or null for an id outside
    // the table or a failure.
    CDXUTStatic* CreateLayoutStatic(int id, const wchar_t* text);
    CDXUTButton* CreateLayoutButton(int id, const wchar_t* text, const wchar_t* hint, int hotkey = 0);
    CDXUTImage* CreateLayoutImage(int id, TextureId texture, const sRect& source, const wchar_t* hint,
                                  uint32_t colour = 0xFFFFFFFF);
    CDXUTCheckBox* CreateLayoutCheckBox(int id, const wchar_t* text, const wchar_t* hint, bool checked);
    CDXUTRadioButton* CreateLayoutRadioButton(int id, int group, const wchar_t* text, const wchar_t* hint,
                                              bool checked);
    CDXUTSlider* CreateLayoutSlider(int id, int min, int max, int value);
    CDXUTProgressBar* CreateLayoutProgressBar(int id, int min, int max, int value);
    CDXUTComboBox* CreateLayoutComboBox(int id, const wchar_t* hint);
    CDXUTEditBox* CreateLayoutEditBox(int id, const wchar_t* text, const wchar_t* hint);
    CDXUTMemo* CreateLayoutMemo(int id, const wchar_t* text);
    CDXUTListBox* CreateLayoutListBox(int id, uint32_t style);
    CDXUTTabFrame* CreateLayoutTabFrame(int id);
    // The rectangle of a layout id; false for an id outside 0..1499. A fault of its row (missing, no size, off
    // the screen) is logged as a WARNING naming file, line and field.
    static bool LayoutRect(int id, int& x, int& y, int& w, int& h);

    // Every radio button of the group unchecked (not user caused). The events may add or delete controls:
    // the buttons of the group are taken first and each is unchecked only while it is still here.
    void UncheckRadioGroup(int group, bool sendEvents);

    // --- flags and geometry
    void SetCallback(GuiEventCallback callback) { callback_ = std::move(callback); }
    bool HasCallback() const { return static_cast<bool>(callback_); }
    void EnableNonUserEvents(bool enable) { nonUserEvents_ = enable; }
    bool NonUserEvents() const { return nonUserEvents_; }
    void EnableKeyboardInput(bool enable) { keyboardInput_ = enable; }
    bool KeyboardInput() const { return keyboardInput_; }
    void EnableMouseInput(bool enable);
    bool MouseInput() const { return mouseInput_; }
    void SetVisible(bool visible);
    bool GetVisible() const { return visible_; }
    void EnableCaption(bool enable) { captionShown_ = enable; }
    // Hidden or minimised, a dialog lets go of the pointer: the control it rested on is left and its hint goes
    // (a hint left would follow the pointer, and the map would take every point for a control's).
    void SetMinimized(bool minimized);
    bool GetMinimized() const { return minimized_; }
    void SetCaptionText(const wchar_t* text);
    const std::wstring& GetCaptionText() const { return caption_; }
    void SetLocation(int x, int y) {
        x_ = x;
        y_ = y;
    }
    void SetSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    int GetX() const { return x_; }
    int GetY() const { return y_; }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    int GetCaptionHeight() const { return captionHeight_; }
    void SetCaptionHeight(int height) { captionHeight_ = height; }
    void SetCornerColours(uint32_t topLeft, uint32_t topRight, uint32_t bottomLeft, uint32_t bottomRight);
    // Makes `next` follow this dialog in the Tab ring: `next` leaves its own ring and is put in after this
    // one, so every link has its way back (a.next.prev == a). Null, or this dialog, takes this one out of
    // its ring. A destroyed dialog leaves its ring.
    void SetNextDialog(CDXUTDialog* next);
    CDXUTDialog* NextDialog() const { return next_; }
    CDXUTDialog* PreviousDialog() const { return prev_; }
    double LastRestoreTime() const { return lastRestore_; }

    // --- resources and drawing (rectangles in dialog coordinates)
    void LoadSkinElements();
    void BindFont(int slot, const std::wstring& face, int height, int weight);
    void BindTexture(int slot, const std::wstring& fileName);
    int FontSlotNode(int slot) const;
    int TextureSlotNode(int slot) const;
    void StoreDefaultElement(ControlType type, int index, const sGuiElement& element);
    const sGuiElement* LookupDefaultElement(ControlType type, int index) const;
    const std::vector<sDefaultElement>& DefaultElements() const { return defaults_; }
    sGuiElement& CaptionElement() { return captionElement_; }

    HRESULT FillRect(const sRect& rect, uint32_t argb);
    HRESULT DrawElementSprite(sGuiElement* element, const sRect& rect, float depth = 0.2f);
    HRESULT DrawTextureRect(TextureId texture, const sRect& source, const sRect& rect, float depth,
                            uint32_t argb);
    HRESULT MeasureText(const wchar_t* text, sGuiElement* element, sRect& rect, int count = -1);
    HRESULT DrawElementText(const wchar_t* text, sGuiElement* element, const sRect& rect, bool shadow = false,
                            int count = -1, const sRect* clip = nullptr);
    HRESULT Draw(float elapsed);

    // The next and previous controls for Tab: across the ring of linked dialogs.
    static CDXUTControl* NextFocusCandidate(CDXUTControl* control);
    static CDXUTControl* PreviousFocusCandidate(CDXUTControl* control);

private:
    // Takes the dialog out of its Tab ring, leaving it a ring of one.
    void LeaveRing();
    // Attaches the control and takes it into the list; on failure the control is freed.
    HRESULT AdoptControl(std::unique_ptr<CDXUTControl> control);
    // The layout creators' own: the layout entry's rectangle given.
    HRESULT CreateProgressBar(int id, int x, int y, int w, int h, int min, int max, int value, CDXUTProgressBar** out);
    HRESULT CreateListBox(int id, int x, int y, int w, int h, uint32_t style, CDXUTListBox** out);
    HRESULT CreateTabFrame(int id, int x, int y, int w, int h, CDXUTTabFrame** out);
    sRect ScreenRect(const sRect& rect) const;
    bool HandleDrag(unsigned msg, LPARAM lParam);

    bool nonUserEvents_ = false;
    bool keyboardInput_ = true;
    bool mouseInput_ = true;
    bool visible_ = true;
    double lastRestore_ = -1.0;  // earlier than any reset, so the first Draw restores and fades in
    CDXUTControl* mouseOver_ = nullptr;
    bool captionShown_ = false;
    bool minimized_ = false;
    std::wstring caption_;
    int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
    int captionHeight_ = 18;
    uint32_t corners_[4] = {0, 0, 0, 0};  // top left, top right, bottom left, bottom right
    GuiEventCallback callback_;
    std::vector<int> textureSlots_;
    std::vector<int> fontSlots_;
    std::vector<std::unique_ptr<CDXUTControl>> controls_;
    std::vector<sDefaultElement> defaults_;
    sGuiElement captionElement_;
    CDXUTDialog* next_ = this;
    CDXUTDialog* prev_ = this;
};

template <class T>
HRESULT CDXUTDialog::AddControl(std::unique_ptr<T> control, T** out) {
    if (out) *out = nullptr;
    if (!control) return E_OUTOFMEMORY;
    HRESULT hr = AttachControl(control.get());
    if (FAILED(hr)) return hr;
    T* raw = control.get();
    try {
        controls_.push_back(std::move(control));
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    if (out) *out = raw;
    return S_OK;
}
