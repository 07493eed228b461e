// The memo: a long, word-wrapped, read-only text in a frame, with a scroll bar counting lines.
#pragma once

#include "gui/dxut_edit_box.h"
#include "gui/dxut_scroll_bar.h"

class CDXUTMemo : public CDXUTControl {
public:
    static constexpr int kScrollBarWidth = 16;

    explicit CDXUTMemo(CDXUTDialog* dialog = nullptr);
    HRESULT Initialize() override;
    void Draw(float elapsed) override;
    bool HandleKeyInput(unsigned msg, WPARAM wParam, LPARAM lParam) override;
    bool HandleMouseInput(unsigned msg, int x, int y, WPARAM wParam, LPARAM lParam) override;
    bool AcceptsFocus() override { return visible_ && enabled_; }
    void RecalcRects() override;

    // Takes the text (cut at the buffer's limit) and counts its lines as the drawing wraps them.
    void SetText(const wchar_t* text);
    const wchar_t* GetText() const { return buffer_.c_str(); }
    // Empties the text; the line range stays until the next SetText.
    void Clear() { buffer_.Clear(); }
    void ScrollToBottom();

    int LineCount() const { return scrollBar_.GetTrackEnd(); }
    int FontHeight() const { return fontHeight_; }
    CDXUTScrollBar& ScrollBar() { return scrollBar_; }
    const sRect& InnerRect() const { return inner_; }
    const sRect& TextRect() const { return textRect_; }

private:
    void CountLines();

    UniBuffer buffer_;
    int border_ = 5;
    sRect textRect_{}, inner_{};
    sRect cells_[9]{};
    int fontHeight_ = 0;
    uint32_t textFormat_ = DT_WORDBREAK;
    CDXUTScrollBar scrollBar_;
};
