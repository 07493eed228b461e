// The base of every control: position, state flags, hint, elements and the virtual input and drawing hooks.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/gui_element.h"

class CDXUTDialog;

class CDXUTControl {
public:
    explicit CDXUTControl(CDXUTDialog* dialog = nullptr);
    virtual ~CDXUTControl();
    CDXUTControl(const CDXUTControl&) = delete;
    CDXUTControl& operator=(const CDXUTControl&) = delete;

    virtual HRESULT Initialize() { return S_OK; }
    // Clears hover and focus; every element's colours go back to hidden so the control fades in.
    virtual void ResetState();
    virtual void Draw(float elapsed) { (void)elapsed; }
    virtual bool HandleWindowMessage(unsigned msg, WPARAM wParam, LPARAM lParam);
    virtual bool HandleKeyInput(unsigned msg, WPARAM wParam, LPARAM lParam);
    // x and y are dialog coordinates.
    virtual bool HandleMouseInput(unsigned msg, int x, int y, WPARAM wParam, LPARAM lParam);
    virtual bool AcceptsFocus() { return false; }
    virtual void GainFocus() { hasFocus_ = true; }
    virtual void LoseFocus() { hasFocus_ = false; }
    virtual void MouseEnter() { mouseOver_ = true; }
    virtual void MouseLeave() { mouseOver_ = false; }
    virtual void PressHotkey() {}
    virtual bool HitTest(int x, int y) { return boundingBox_.Contains(x, y); }
    virtual void Enable(bool enable) { enabled_ = enable; }
    virtual bool IsEnabled() { return enabled_; }
    // Hiding the control under a resting mouse takes its hint away.
    virtual void Show(bool show);
    virtual bool IsVisible() { return visible_; }
    // The normal-state font colour of element 0.
    virtual void SetTextColour(uint32_t argb);
    virtual void RecalcRects();

    // Moves by (dx, dy) and reports the new rectangle to LayoutControls; a refusal puts the control back.
    bool MoveControl(int dx, int dy);

    void SetHint(const wchar_t* text);
    const wchar_t* GetHint() const { return hint_ ? hint_->c_str() : nullptr; }

    void SetLocation(int x, int y) {
        x_ = x;
        y_ = y;
        RecalcRects();
    }
    void SetSize(int width, int height) {
        width_ = width;
        height_ = height;
        RecalcRects();
    }

    int GetID() const { return id_; }
    void SetID(int id) { id_ = id; }
    ControlType GetType() const { return type_; }
    int GetHotkey() const { return hotkey_; }
    void SetHotkey(int vk) { hotkey_ = vk; }
    bool GetIsDefault() const { return isDefault_; }
    void SetIsDefault(bool value) { isDefault_ = value; }
    bool HasFocus() const { return hasFocus_; }
    bool IsMouseOver() const { return mouseOver_; }
    bool IsMovable() const { return movable_; }
    void SetMovable(bool value) { movable_ = value; }
    int GetStyle() const { return style_; }
    void SetStyle(int style) { style_ = style; }
    int GetTextElement() const { return textElement_; }
    void SetTextElement(int index) { textElement_ = index; }
    int GetX() const { return x_; }
    int GetY() const { return y_; }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    const sRect& GetBoundingBox() const { return boundingBox_; }
    CDXUTDialog* GetDialog() const { return dialog_; }
    int GetIndex() const { return index_; }
    void SetIndex(int index) { index_ = index; }

    // The control's own copies of its type's default elements.
    std::vector<sGuiElement>& Elements() { return elements_; }
    sGuiElement* GetElement(int index);
    void SetElement(int index, const sGuiElement& element);

protected:
    CDXUTControl(CDXUTDialog* dialog, ControlType type);
    // The left-button press and release of a clickable control: a press inside takes the mouse and the
    // focus; a release clicks when it is still inside. `pressed` is the control's own pressed flag.
    bool HandlePressRelease(unsigned msg, int x, int y, bool& pressed, const std::function<void()>& click);

    bool visible_ = true;
    bool mouseOver_ = false;
    bool hasFocus_ = false;
    bool isDefault_ = false;
    bool movable_ = false;
    int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
    int style_ = 0;
    int textElement_ = 0;
    std::unique_ptr<std::wstring> hint_;
    CDXUTDialog* dialog_ = nullptr;
    int index_ = 0;
    std::vector<sGuiElement> elements_;
    sRect boundingBox_{};
    int id_ = 0;
    ControlType type_ = DXUT_CONTROL_BUTTON;
    int hotkey_ = 0;
    bool enabled_ = true;
};

// Clears the dragging flag and the drag origin (the dialog stack calls it on every open and close).
void ResetControlDrag();
