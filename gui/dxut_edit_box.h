// The single-line text input and the text buffer it shares with the memo: caret, selection, clipboard.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "gui/dxut_control.h"
#include "platform/render_backend.h"

// A text with its measuring font. Measuring uses the platform's own line and caret geometry, the same that
// draws the text, so the caret stands where the glyphs are.
class UniBuffer {
public:
    static constexpr int kMaxLength = 65533;  // the length never reaches 65534

    // False (the text unchanged) for a text of 65534 characters or more.
    bool SetText(std::wstring_view text);
    // Cut at the limit instead of refused.
    void SetTextCut(std::wstring_view text);
    bool InsertChar(int index, wchar_t c);
    bool RemoveChar(int index);
    // count -1: the whole text. False (nothing inserted) when the result would be too long.
    bool InsertString(int index, std::wstring_view text, int count = -1);
    bool SetChar(int index, wchar_t c);
    void Clear() { text_.clear(); }

    const std::wstring& Text() const { return text_; }
    const wchar_t* c_str() const { return text_.c_str(); }
    int Length() const { return static_cast<int>(text_.size()); }

    void SetFont(FontId font) { font_ = font; }
    FontId Font() const { return font_; }
    // The x of a character's leading or trailing edge; E_FAIL without a font.
    HRESULT CPtoX(int index, bool trailing, int* x) const;
    // The character under x and whether x is on its trailing half; E_FAIL without a font.
    HRESULT XtoCP(int x, int* index, bool* trailing) const;
    // Word stops for Ctrl+Left and Ctrl+Right.
    int PreviousWordStop(int index) const;
    int NextWordStop(int index) const;

private:
    std::wstring text_;
    FontId font_ = 0;
};

class CDXUTEditBox : public CDXUTControl {
public:
    explicit CDXUTEditBox(CDXUTDialog* dialog = nullptr);
    void Draw(float elapsed) override;
    bool HandleWindowMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;
    bool HandleKeyInput(unsigned msg, WPARAM wParam, LPARAM lParam) override;
    bool HandleMouseInput(unsigned msg, int x, int y, WPARAM wParam, LPARAM lParam) override;
    bool AcceptsFocus() override { return visible_ && enabled_; }
    void GainFocus() override;
    void RecalcRects() override;
    void SetTextColour(uint32_t argb) override;
    void ResetState() override;

    // The caret goes to the end (of an enabled box); select all puts the selection start at 0.
    void SetText(const wchar_t* text, bool selectAll = false);
    const wchar_t* GetText() const { return buffer_.c_str(); }
    int GetTextLength() const { return buffer_.Length(); }
    // Characters that typing and pasting never put into the text (null: none).
    void SetExcludedChars(const wchar_t* characters);
    const wchar_t* GetExcludedChars() const { return excluded_ ? excluded_->c_str() : nullptr; }
    void SetBorderWidth(int border) {
        border_ = border;
        RecalcRects();
    }
    void SetTextAlignmentWhenDisabled(uint32_t format) { disabledAlignment_ = format; }
    // Disabled, the box shows a value; one the data or the player names (a unit's name) is cut with an
    // ellipsis when too wide. Any other value too wide is a fault of the layout.
    void SetValueCut(bool cut) { valueCut_ = cut; }

    void PlaceCaret(int index);
    void DeleteSelection();
    void CopyToClipboard();
    void PasteFromClipboard();
    void ResetCaretBlink();

    int GetCaret() const { return caret_; }
    int GetSelectionStart() const { return selStart_; }
    int GetFirstVisible() const { return firstVisible_; }
    bool InsertMode() const { return insertMode_; }
    const sRect& TextRect() const { return textRect_; }
    UniBuffer& Buffer() { return buffer_; }

private:
    void SyncFont();
    bool Excluded(wchar_t c) const;
    void Changed();
    void MoveCaret(int index);

    UniBuffer buffer_;
    std::unique_ptr<std::wstring> excluded_;
    int border_ = 5;
    int spacing_ = 4;
    sRect textRect_{};
    sRect cells_[9]{};
    double blinkPeriod_ = 0.53;
    double lastBlink_ = 0.0;
    bool caretOn_ = true;
    int caret_ = 0;
    bool insertMode_ = true;
    int selStart_ = 0;
    int firstVisible_ = 0;
    uint32_t selectedTextColour_ = 0xFFFFFFFF;
    uint32_t selectionColour_ = 0xFF28325C;
    uint32_t caretColour_ = 0xFFFFFFFF;
    uint32_t disabledAlignment_ = DT_CENTER | DT_VCENTER;
    bool valueCut_ = false;
    bool mouseSelecting_ = false;
};
