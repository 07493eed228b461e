// The memo: geometry, line counting with the drawing's own wrapping, wheel scrolling and drawing.
#include "gui/dxut_memo.h"

#include <algorithm>

#include "gui/dxut_control_util.h"
#include "gui/dxut_dialog.h"
#include "kit/poison.h"

// Shows a long wrapped text inside a nine-piece frame and scrolls it by whole lines. RecalcRects
// lays out the frame, the text area and the scroll bar, then CountLines measures the text and
// gives the bar its line total as the range. The memo keeps no scroll position or line count of
// its own: Draw reads both back from the bar, and input reaches the bar before the memo acts on
// it.
CDXUTMemo::CDXUTMemo(CDXUTDialog* dialog) : CDXUTControl(dialog, DXUT_CONTROL_MEMO), scrollBar_(dialog) {}

HRESULT CDXUTMemo::Initialize() { return dialog_ ? dialog_->AttachControl(&scrollBar_) : S_OK; }

void CDXUTMemo::RecalcRects() {
    CDXUTControl::RecalcRects();
    const sRect& box = boundingBox_;
    sRect centre{box.left + 10, box.top + 10, std::max(box.left + 10, box.right - 10),
                 std::max(box.top + 10, box.bottom - 10)};
    sRect cells[9];
    NineCellsAround(box, centre, cells);
    // Reordered so that cell i belongs to element i when Draw walks the nine pieces.
    for (int i = 0; i < 9; ++i) cells_[i] = cells[kCentreFirst[i]];
    textRect_ = centre;
    textRect_.right = std::max(textRect_.left, textRect_.right - kScrollBarWidth);
    inner_ = {box.left + border_, box.top + border_, std::max(box.left + border_, box.right - border_ - kScrollBarWidth),
              std::max(box.top + border_, box.bottom - border_)};
    scrollBar_.SetLocation(box.right - kScrollBarWidth, box.top);
    scrollBar_.SetSize(kScrollBarWidth, std::max(0, box.Height()));
    // The font height and the page must be set before CountLines, which divides by the one and
    // compares with the other. An inner height of 200 with a 14-pixel font gives a page of 14,
    // leaving out the partial line.
    fontHeight_ = ElementFontHeight(dialog_, GetElement(textElement_));
    // No font: the whole text is one page.
    scrollBar_.SetPageSize(fontHeight_ > 0 ? std::max(1, inner_.Height() / fontHeight_) : std::max(1, LineCount()));
    CountLines();
}

// The lines are counted at the width the text is drawn in, so the count matches what shows.
void CDXUTMemo::CountLines() {
    sGuiElement* element = GetElement(textElement_);
    int lines = 0;
    if (element && dialog_ && fontHeight_ > 0 && buffer_.Length() > 0) {
        sGuiElement measuring = *element;
        measuring.textFormat = textFormat_;
        // Starts with no height, so the height after measuring is that of the wrapped text alone.
        sRect rect{inner_.left, inner_.top, inner_.right, inner_.top};
        if (SUCCEEDED(dialog_->MeasureText(buffer_.c_str(), &measuring, rect))) lines = rect.Height() / fontHeight_;
    }
    // A text that fits gets the range 0 to 0, so LineCount() is then 0 even though text shows. A
    // longer one keeps the scroll position as far as the new range allows.
    if (lines > scrollBar_.GetPageSize() && fontHeight_ > 0) {
        scrollBar_.SetTrackRange(0, lines);
    } else {
        scrollBar_.SetTrackRange(0, 0);
        scrollBar_.SetTrackPos(0);
    }
    scrollBar_.UpdateThumb();
}

void CDXUTMemo::SetText(const wchar_t* text) {
    // A text past the buffer's limit shows its first part rather than leaving the old text up.
    buffer_.SetTextCut(text ? text : L"");
    CountLines();
}

void CDXUTMemo::ScrollToBottom() { scrollBar_.ShowItem(scrollBar_.GetTrackEnd() - 1); }

bool CDXUTMemo::HandleKeyInput(unsigned msg, WPARAM wParam, LPARAM lParam) {
    return scrollBar_.HandleKeyInput(msg, wParam, lParam);
}

bool CDXUTMemo::HandleMouseInput(unsigned msg, int x, int y, WPARAM wParam, LPARAM lParam) {
    if (!enabled_ || !visible_ || !dialog_) return false;
    if (msg == WM_LBUTTONDOWN && !hasFocus_ && HitTest(x, y)) dialog_->FocusControl(this);
    if (scrollBar_.HandleMouseInput(msg, x, y, wParam, lParam)) return true;
    if (msg == WM_MOUSEWHEEL) {
        // One line for each whole notch; a positive delta moves towards the top, so 240 gives -2.
        scrollBar_.Scroll(-(WheelDeltaFromWParam(wParam) / WHEEL_DELTA));
        return true;
    }
    return IsLeftPress(msg) && HitTest(x, y);
}

void CDXUTMemo::Draw(float elapsed) {
    if (!visible_ || !dialog_) return;
    for (int i = 0; i < 9; ++i) {
        sGuiElement* element = GetElement(i);
        if (!element) continue;
        element->textureColours.Blend(DXUT_STATE_NORMAL, elapsed, 0.7f);
        if (!cells_[i].IsEmpty()) dialog_->DrawElementSprite(element, cells_[i]);
    }
    if (sGuiElement* element = GetElement(textElement_)) {
        element->fontColours.Blend(DXUT_STATE_NORMAL, elapsed, 0.7f);
        uint32_t saved = element->textFormat;
        element->textFormat = textFormat_;
        sRect rect = inner_;
        int shift = scrollBar_.GetTrackPos() * fontHeight_;
        // Position 3 with a 14-pixel font lifts the text by 42 pixels, while inner_ is passed on
        // unshifted.
        rect.top -= shift;
        rect.bottom = std::max(rect.bottom, rect.top + (LineCount() + 1) * std::max(fontHeight_, 1));
        dialog_->DrawElementText(buffer_.c_str(), element, rect, true, -1, &inner_);
        // The format was only borrowed for this draw; the element gets its own back.
        element->textFormat = saved;
    }
    scrollBar_.Draw(elapsed);
}
