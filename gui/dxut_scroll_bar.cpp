// The scroll bar: thumb geometry, clamping, arrows with auto-repeat, thumb dragging and drawing.
#include "gui/dxut_scroll_bar.h"

#include <algorithm>

#include "gui/dxut_control_util.h"
#include "gui/dxut_dialog.h"
#include "platform/app.h"
#include "kit/poison.h"

namespace {
// Keeps a window of page_ indices, starting at position_, inside the range from start_ up to but
// not including end_, and turns it into a thumb on the track and back. Setters and scrolling
// change the numbers, then call Cap and UpdateThumb in that order, since the thumb is computed
// from a capped position. Dragging runs the other way, from thumb to position. The drag state is
// this one object shared by all bars, with owner telling whose drag it is; Draw also drives the
// repeat of a held arrow.
sThumbDrag gThumbDrag;
}

sThumbDrag& ThumbDragState() { return gThumbDrag; }

CDXUTScrollBar::CDXUTScrollBar(CDXUTDialog* dialog) : CDXUTControl(dialog, DXUT_CONTROL_SCROLLBAR) {}

CDXUTScrollBar::~CDXUTScrollBar() {
    // The shared state must not keep a pointer to a destroyed bar.
    if (gThumbDrag.owner == this) gThumbDrag = sThumbDrag{};
}

bool CDXUTScrollBar::IsDraggingThumb() const { return gThumbDrag.dragging && gThumbDrag.owner == this; }

void CDXUTScrollBar::ResetState() {
    CDXUTControl::ResetState();
    arrow_ = 0;
}

void CDXUTScrollBar::RecalcRects() {
    CDXUTControl::RecalcRects();
    const sRect& box = boundingBox_;
    // The arrows are squares as wide as the bar. In a bar 16 wide and 20 tall they overlap and the
    // track collapses to no height at 16 rather than turning negative.
    int side = std::max(0, box.Width());
    up_ = {box.left, box.top, box.right, std::min(box.bottom, box.top + side)};
    down_ = {box.left, std::max(box.top, box.bottom - side), box.right, box.bottom};
    track_ = {box.left, up_.bottom, box.right, std::max(up_.bottom, down_.top)};
    thumb_.left = box.left;
    thumb_.right = box.right;
    UpdateThumb();
}

void CDXUTScrollBar::UpdateThumb() {
    int range = end_ - start_;
    if (range > page_ && range > 0) {
        int trackHeight = track_.Height();
        // With a range of 100, a page of 10 and a track of 200 the height is 20, unless kMinThumb
        // is larger. That leaves 180 free pixels for 90 positions, so position 45 puts the thumb
        // 90 pixels down and position 90 ends it exactly at the track's bottom.
        int height = static_cast<int>(std::max<long long>(1LL * page_ * trackHeight / range, kMinThumb));
        // A track shorter than the smallest thumb: the thumb fills it and stays put.
        int free = std::max(0, trackHeight - height);
        int span = range - page_;
        thumb_.top = track_.top + (span > 0 ? static_cast<int>(1LL * (position_ - start_) * free / span) : 0);
        thumb_.bottom = thumb_.top + std::min(height, std::max(trackHeight, 0));
        thumbShown_ = true;
    } else {
        thumb_.bottom = thumb_.top;
        thumbShown_ = false;
    }
}

void CDXUTScrollBar::Cap() {
    // A range no longer than the page is settled here first, so end_ - page_ below is always past
    // start_. With an end of 100 and a page of 10, position 95 becomes 90.
    if (position_ < start_ || end_ - start_ <= page_)
        position_ = start_;
    else if (position_ + page_ > end_)
        position_ = end_ - page_;
}

void CDXUTScrollBar::SetTrackRange(int start, int end) {
    start_ = start;
    // An end before the start makes an empty range.
    end_ = std::max(start, end);
    Cap();
    UpdateThumb();
}

void CDXUTScrollBar::SetPageSize(int page) {
    // At least one index shows: a page of none would scroll past the end.
    page_ = std::max(1, page);
    Cap();
    UpdateThumb();
}

void CDXUTScrollBar::SetTrackPos(int position) {
    position_ = position;
    Cap();
    UpdateThumb();
}

void CDXUTScrollBar::Scroll(int delta) {
    // Wide arithmetic: a wheel of many notches times many lines must not wrap.
    long long moved = static_cast<long long>(position_) + delta;
    // One step beyond either end is enough for Cap to see the overshoot, and the result fits an
    // int again.
    position_ = static_cast<int>(std::clamp<long long>(moved, start_ - 1LL, static_cast<long long>(end_)));
    Cap();
    UpdateThumb();
}

void CDXUTScrollBar::ShowItem(int index) {
    if (index < 0) index = 0;
    if (index >= end_) index = end_ - 1;
    // Moves no further than needed: with a page of 10 at position 0, index 12 gives position 3,
    // showing 3 to 12.
    if (position_ > index)
        position_ = index;
    else if (position_ + page_ <= index)
        position_ = index - page_ + 1;
    Cap();
    UpdateThumb();
}

bool CDXUTScrollBar::HandleMouseInput(unsigned msg, int x, int y, WPARAM, LPARAM) {
    // Remembered for UpdateArrowRepeat, which runs from Draw without a mouse message.
    lastX_ = x;
    lastY_ = y;
    // With nothing to scroll the bar is invisible and lets the mouse through.
    if (!thumbShown_ && !IsDraggingThumb()) return false;
    if (IsLeftPress(msg)) {
        if (!thumbShown_) return false;
        if (up_.Contains(x, y)) {
            SetMouseCapture(true);
            if (position_ > start_) Scroll(-1);
            // Set even when already at the end, so holding the arrow still counts as a press.
            arrow_ = 1;
            arrowTime_ = GuiNow();
            return true;
        }
        if (down_.Contains(x, y)) {
            SetMouseCapture(true);
            if (position_ + page_ < end_) Scroll(1);
            arrow_ = 2;
            arrowTime_ = GuiNow();
            return true;
        }
        if (thumb_.Contains(x, y)) {
            SetMouseCapture(true);
            gThumbDrag.dragging = true;
            // Where the thumb was gripped; without it the thumb's top would jump to the pointer on
            // the first move.
            gThumbDrag.offsetY = y - thumb_.top;
            gThumbDrag.owner = this;
            return true;
        }
        if (x >= thumb_.left && x < thumb_.right) {
            if (y >= track_.top && y < thumb_.top) {
                SetMouseCapture(true);
                // One index less than a page, so one stays in view: with a page of 10 the step is
                // 9.
                Scroll(1 - page_);
                return true;
            }
            if (y >= thumb_.bottom && y < track_.bottom) {
                SetMouseCapture(true);
                Scroll(page_ - 1);
                return true;
            }
        }
        return false;
    }
    if (msg == WM_LBUTTONUP) {
        if (gThumbDrag.owner == this) gThumbDrag = sThumbDrag{};
        SetMouseCapture(false);
        // Dragging leaves the thumb at the pointer's pixel; this snaps it to the place of the
        // position reached.
        UpdateThumb();
        arrow_ = 0;
        return false;
    }
    if (msg == WM_MOUSEMOVE && IsDraggingThumb()) {
        int height = thumb_.Height();
        int top = std::clamp(y - gThumbDrag.offsetY, track_.top, std::max(track_.top, track_.bottom - height));
        thumb_.top = top;
        thumb_.bottom = top + height;
        int span = end_ - page_ - start_;
        int free = track_.Height() - height;
        // No room to drag (or nothing to scroll): the position stays.
        if (span > 0 && free > 0)
            position_ = start_ + static_cast<int>((static_cast<long long>(top - track_.top) + free / (2 * span)) *
                                                  span / free);
        // No UpdateThumb here: it would pull the thumb away from the pointer during the drag.
        Cap();
        return true;
    }
    return false;
}

// arrow_ is 0 for none, 1 or 2 for up or down just pressed, and 3 or 4 for the same arrows once
// repeating; the first repeat waits kArrowDelay, later ones kArrowRepeat. A call scrolls one step
// at most and restarts the time from now, so a slow frame causes no burst. Off the arrow the
// repeat pauses but its state stays.
void CDXUTScrollBar::UpdateArrowRepeat(double now) {
    if (arrow_ == 0) return;
    bool inUp = up_.Contains(lastX_, lastY_), inDown = down_.Contains(lastX_, lastY_);
    double since = now - arrowTime_;
    if (inUp && (arrow_ == 1 || arrow_ == 3)) {
        if (since > (arrow_ == 1 ? kArrowDelay : kArrowRepeat)) {
            Scroll(-1);
            arrow_ = 3;
            arrowTime_ = now;
        }
    } else if (inDown && (arrow_ == 2 || arrow_ == 4)) {
        if (since > (arrow_ == 2 ? kArrowDelay : kArrowRepeat)) {
            Scroll(1);
            arrow_ = 4;
            arrowTime_ = now;
        }
    }
}

void CDXUTScrollBar::Draw(float elapsed) {
    if (!dialog_) return;
    UpdateArrowRepeat(GuiNow());
    // The first match wins, so a bar with nothing to scroll looks disabled even under the pointer.
    int state = DXUT_STATE_NORMAL;
    if (!visible_)
        state = DXUT_STATE_HIDDEN;
    else if (!enabled_ || !thumbShown_)
        state = DXUT_STATE_DISABLED;
    else if (mouseOver_)
        state = DXUT_STATE_MOUSEOVER;
    else if (hasFocus_)
        state = DXUT_STATE_FOCUS;
    const struct {
        int element;
        const sRect* rect;
    } pieces[] = {{1, &track_}, {0, &up_}, {2, &down_}, {3, &thumb_}};
    for (const auto& piece : pieces) {
        sGuiElement* element = GetElement(piece.element);
        if (!element) continue;
        element->textureColours.Blend(state, elapsed, 0.8f);
        if (!piece.rect->IsEmpty()) dialog_->DrawElementSprite(element, *piece.rect);
    }
}
