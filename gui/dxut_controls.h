// The simple controls: static text, button, icon, image, check box and radio button.
#pragma once

#include <string>

#include "gui/dxut_control.h"
#include "platform/render_backend.h"


class CDXUTStatic : public CDXUTControl {
public:
    static constexpr size_t kMaxText = 4095;

    explicit CDXUTStatic(CDXUTDialog* dialog = nullptr);
    void Draw(float elapsed) override;
    // Enabled statics only: a disabled one lets the mouse through (and shows no hint).
    bool HitTest(int x, int y) override { return enabled_ && boundingBox_.Contains(x, y); }

    // Copies at most 4095 characters; null empties the text.
    void SetText(const wchar_t* text);
    const std::wstring& GetText() const { return text_; }
    // DrawText flags that replace the element's when the text is drawn.
    uint32_t textFormat = DT_VCENTER | DT_NOCLIP;

protected:
    CDXUTStatic(CDXUTDialog* dialog, ControlType type);
    std::wstring text_;
};

class CDXUTButton : public CDXUTStatic {
public:
    explicit CDXUTButton(CDXUTDialog* dialog = nullptr);
    void Draw(float elapsed) override;
    bool HandleKeyInput(unsigned msg, WPARAM wParam, LPARAM lParam) override;
    bool HandleMouseInput(unsigned msg, int x, int y, WPARAM wParam, LPARAM lParam) override;
    bool AcceptsFocus() override { return visible_ && enabled_; }
    // Disabled too: the mouse rests on it and its hint says why it refuses; its input handlers take nothing.
    bool HitTest(int x, int y) override { return boundingBox_.Contains(x, y); }
    void PressHotkey() override;
    void ResetState() override;
    bool IsPressed() const { return pressed_; }

protected:
    CDXUTButton(CDXUTDialog* dialog, ControlType type);
    void Click();
    // What a Space release does: a button clicks, a check box toggles.
    virtual void OnSpaceReleased() { Click(); }
    bool pressed_ = false;
};

class CDXUTCheckBox : public CDXUTButton {
public:
    explicit CDXUTCheckBox(CDXUTDialog* dialog = nullptr);
    void Draw(float elapsed) override;
    bool HandleMouseInput(unsigned msg, int x, int y, WPARAM wParam, LPARAM lParam) override;
    void PressHotkey() override;
    bool HitTest(int x, int y) override;
    void RecalcRects() override;
    virtual void SetCheckedState(bool checked, bool userCaused, bool sendEvent);

    bool GetChecked() const { return checked_; }
    const sRect& BoxRect() const { return box_; }
    const sRect& TextRect() const { return textRect_; }

protected:
    CDXUTCheckBox(CDXUTDialog* dialog, ControlType type);
    // What a Space release or a click inside does.
    virtual void Activate();
    void OnSpaceReleased() override { Activate(); }
    bool checked_ = false;
    sRect box_{};
    sRect textRect_{};
};

class CDXUTRadioButton : public CDXUTCheckBox {
public:
    explicit CDXUTRadioButton(CDXUTDialog* dialog = nullptr);
    void PressHotkey() override;
    virtual void SetRadioChecked(bool checked, bool clearGroup, bool userCaused, bool sendEvent);
    int GetButtonGroup() const { return group_; }
    void SetButtonGroup(int group) { group_ = group; }

protected:
    void Activate() override;
    int group_ = 0;
};

// A picture button from the skin: three looks stacked vertically (disabled, normal, mouse over).
class CDXUTIcon : public CDXUTControl {
public:
    explicit CDXUTIcon(CDXUTDialog* dialog = nullptr);
    void Draw(float elapsed) override;
    bool HandleMouseInput(unsigned msg, int x, int y, WPARAM wParam, LPARAM lParam) override;
    bool AcceptsFocus() override { return visible_ && enabled_; }
    void PressHotkey() override;
    void ResetState() override;
    // Row 0 the given rectangle, rows 1 and 2 moved down by its height once and twice.
    void SetSourceRect(const sRect& source);
    const sRect& SourceRow(int row) const { return rows_[row < 0 ? 0 : row > 2 ? 2 : row]; }
    bool IsPressed() const { return pressed_; }

private:
    sRect rows_[3]{};
    bool pressed_ = false;
};

// A picture of any texture slot of the program, stretched over the control; inert until enabled.
class CDXUTImage : public CDXUTControl {
public:
    explicit CDXUTImage(CDXUTDialog* dialog = nullptr);
    void Draw(float elapsed) override;
    bool HandleKeyInput(unsigned msg, WPARAM wParam, LPARAM lParam) override;
    bool HandleMouseInput(unsigned msg, int x, int y, WPARAM wParam, LPARAM lParam) override;
    bool AcceptsFocus() override { return visible_ && enabled_; }
    void PressHotkey() override;
    void ResetState() override;
    bool HitTest(int x, int y) override { return enabled_ && boundingBox_.Contains(x, y); }

    // A texture handle: one released meanwhile draws nothing, never a freed object.
    void SetTexture(TextureId texture) { texture_ = texture; }
    TextureId GetTexture() const { return texture_; }
    void SetSourceRect(const sRect& source) { source_ = source; }
    const sRect& GetSourceRect() const { return source_; }
    void SetColour(uint32_t argb) { colour_ = argb; }
    uint32_t GetColour() const { return colour_; }
    bool IsPressed() const { return pressed_; }

private:
    sRect source_{};
    TextureId texture_ = 0;
    uint32_t colour_ = 0xFFFFFFFF;
    bool pressed_ = false;
};
