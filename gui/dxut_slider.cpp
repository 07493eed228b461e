// Slider and progress bar: geometry, keys, mouse and drawing.
#include "gui/dxut_slider.h"

#include <algorithm>
#include <cmath>

#include "gui/dxut_control_util.h"
#include "gui/dxut_dialog.h"
#include "platform/app.h"
#include "kit/poison.h"

namespace {
// Keeps a bounded integer and the pixels that show it in step, for a slider and a progress bar.
// The slider's keys, track presses and thumb drags all end in SetValueAndNotify, which clamps,
// recomputes the thumb through RecalcRects and only then may send the event. The bar sends no
// event: its setters and RecalcRects lead to Refill, which derives the fill width. Drawing just
// reads the stored geometry.
constexpr int kThumbWidth = 10;
constexpr int kSliderCap = 10;
constexpr int kBarCap = 5;

// Track or bar pieces: caps of `cap` pixels around a stretched middle; too narrow for that, two halves.
void ThreeCells(const sRect& box, int cap, sRect& left, sRect& middle, sRect& right) {
    if (box.Width() < 2 * cap) {
        // Halving keeps the caps from overlapping: width 15 with cap 10 gives 7 pixels left, 8
        // right and an empty middle, which the drawing skips.
        int half = box.left + box.Width() / 2;
        left = {box.left, box.top, half, box.bottom};
        middle = {half, box.top, half, box.bottom};
        right = {half, box.top, box.right, box.bottom};
        return;
    }
    left = {box.left, box.top, box.left + cap, box.bottom};
    middle = {box.left + cap, box.top, box.right - cap, box.bottom};
    right = {box.right - cap, box.top, box.right, box.bottom};
}
}  // namespace

// ---------------------------------------------------------------- slider

CDXUTSlider::CDXUTSlider(CDXUTDialog* dialog) : CDXUTControl(dialog, DXUT_CONTROL_SLIDER) {}

void CDXUTSlider::ResetState() {
    CDXUTControl::ResetState();
    // Otherwise the next mouse move after a reset would go on dragging the thumb.
    pressed_ = false;
}

void CDXUTSlider::RecalcRects() {
    CDXUTControl::RecalcRects();
    // Half a thumb width stays free at either end: width 120 leaves room 100, so in 0..100 value
    // 50 puts the thumb's left edge 55 pixels into the box and value 100 puts it at 105.
    int room = width_ - 2 * kThumbWidth;
    long long range = static_cast<long long>(max_) - min_;
    // No room or no range: the thumb rests at the start (no division by zero).
    thumbOffset_ = room > 0 && range > 0 ? static_cast<int>(room * (static_cast<long long>(value_) - min_) / range) : 0;
    int left = boundingBox_.left + kThumbWidth / 2 + thumbOffset_;
    thumb_ = {left, boundingBox_.top, left + kThumbWidth, boundingBox_.bottom};
}

int CDXUTSlider::ValueFromX(int thumbOffset) const {
    int room = width_ - 2 * kThumbWidth;
    double range = static_cast<double>(max_) - min_;
    if (room <= 0 || range <= 0) return value_;
    // Inverts RecalcRects, rounding to the nearest value: with room 200 and range 0..100, offset
    // 75 gives 37.5 and so 38, whose thumb then rests at offset 76.
    double value = min_ + range / room * thumbOffset;
    return static_cast<int>(std::clamp(std::floor(value + 0.5), static_cast<double>(min_), static_cast<double>(max_)));
}

void CDXUTSlider::SetValueAndNotify(int value, bool userCaused, bool sendEvent) {
    value = std::clamp(value, min_, std::max(min_, max_));
    if (value == value_) {
        // An unchanged value sends nothing, but SetRange may have changed the range, and that
        // moves the thumb.
        RecalcRects();
        return;
    }
    value_ = value;
    RecalcRects();
    // Sent last, so a callback that reads the slider finds the new value and thumb.
    if (sendEvent && dialog_) dialog_->SendControlEvent(EVENT_SLIDER_VALUE_CHANGED, userCaused, this);
}

void CDXUTSlider::SetRange(int min, int max) {
    min_ = min;
    // std::clamp needs ordered bounds, so SetRange(10, 5) becomes 10..10 and pulls a value of 50
    // down to 10.
    max_ = std::max(min, max);
    SetValueAndNotify(value_, false, true);
    RecalcRects();
}

bool CDXUTSlider::HandleKeyInput(unsigned msg, WPARAM wParam, LPARAM) {
    if (!enabled_ || !visible_ || msg != WM_KEYDOWN) return false;
    // Wider than int, so a step past INT_MAX or INT_MIN cannot overflow before the clamp.
    long long value = value_;
    switch (wParam) {
        case VK_HOME: value = min_; break;
        case VK_END: value = max_; break;
        case VK_NEXT:
        case VK_RIGHT:
        case VK_DOWN: value += 1; break;
        case VK_PRIOR:
        case VK_LEFT:
        case VK_UP: value -= 1; break;
        default: return false;
    }
    SetValueAndNotify(static_cast<int>(std::clamp<long long>(value, min_, max_)), true, true);
    return true;
}

bool CDXUTSlider::HandleMouseInput(unsigned msg, int x, int y, WPARAM, LPARAM) {
    if (!enabled_ || !visible_ || !dialog_) return false;
    if (IsLeftPress(msg)) {
        if (thumb_.Contains(x, y)) {
            pressed_ = true;
            SetMouseCapture(true);
            pressX_ = x;
            // Keeps the grabbed point under the mouse: offset 50 pressed at x 312 stores -262, and
            // a move to x 320 then asks for offset 58.
            dragOffset_ = thumbOffset_ - x;
            if (!hasFocus_) dialog_->FocusControl(this);
            return true;
        }
        if (boundingBox_.Contains(x, y)) {
            if (x > thumb_.left)
                SetValueAndNotify(value_ < max_ ? value_ + 1 : value_, true, true);
            else if (x < thumb_.left)
                SetValueAndNotify(value_ > min_ ? value_ - 1 : value_, true, true);
            return true;
        }
        return false;
    }
    if (msg == WM_MOUSEMOVE && pressed_) {
        SetValueAndNotify(ValueFromX(dragOffset_ + x), true, true);
        return true;
    }
    if (msg == WM_LBUTTONUP && pressed_) {
        // Cleared before the event goes out, so the callback sees IsPressed() false.
        pressed_ = false;
        SetMouseCapture(false);
        CDXUTDialog::DropFocus();
        // The release always reports the final value.
        dialog_->SendControlEvent(EVENT_SLIDER_VALUE_CHANGED, true, this);
        return true;
    }
    return false;
}

void CDXUTSlider::Draw(float elapsed) {
    if (!dialog_) return;
    int state = ControlStateOf(visible_, enabled_, pressed_, mouseOver_, hasFocus_);
    float rate = state == DXUT_STATE_PRESSED ? 0.0f : 0.7f;
    sRect cells[3];
    ThreeCells(boundingBox_, kSliderCap, cells[0], cells[1], cells[2]);
    for (int i = 0; i < 3; ++i) {
        sGuiElement* element = GetElement(i);
        if (!element) continue;
        element->textureColours.Blend(state, elapsed, rate);
        if (!cells[i].IsEmpty()) dialog_->DrawElementSprite(element, cells[i]);
    }
    if (sGuiElement* thumb = GetElement(pressed_ ? 4 : 3)) {
        thumb->textureColours.Blend(state, elapsed, rate);
        dialog_->DrawElementSprite(thumb, thumb_);
    }
}

// ---------------------------------------------------------------- progress bar

CDXUTProgressBar::CDXUTProgressBar(CDXUTDialog* dialog) : CDXUTControl(dialog, DXUT_CONTROL_PROGRESSBAR) {}

void CDXUTProgressBar::Refill() {
    double range = static_cast<double>(max_) - min_;
    // Only the stretch between the caps fills, rounded down: width 110 leaves room 100, so value
    // 50 of 0..100 fills 50 pixels.
    int room = width_ - 2 * kBarCap;
    // No range or no room: no fill (and no division by zero).
    fill_ = range > 0 && room > 0 ? static_cast<int>((value_ - static_cast<double>(min_)) / range * room) : 0;
}

void CDXUTProgressBar::RecalcRects() {
    CDXUTControl::RecalcRects();
    Refill();
}

void CDXUTProgressBar::SetValue(int value) {
    value_ = std::clamp(value, min_, max_);
    Refill();
}

void CDXUTProgressBar::SetRange(int min, int max) {
    min_ = min;
    max_ = std::max(min, max);
    // Runs even when the value stays, because the fill depends on the range: 50 is half of 0..100
    // but a quarter of 0..200.
    SetValue(value_);
}

void CDXUTProgressBar::Draw(float elapsed) {
    if (!dialog_) return;
    int state = ControlStateOf(visible_, enabled_, false, mouseOver_, hasFocus_);
    sRect left, middle, right;
    ThreeCells(boundingBox_, kBarCap, left, middle, right);
    bool narrow = boundingBox_.Width() < 2 * kBarCap;
    struct sPiece {
        int element;
        sRect rect;
    };
    // The left cap changes once the value leaves min, the right one only at max. The fill comes
    // last so that it covers the plain middle.
    sPiece pieces[4] = {{value_ > min_ ? 3 : 0, left}, {1, middle}, {value_ >= max_ ? 5 : 2, right}, {4, {}}};
    int count = 3;
    if (!narrow && fill_ > 0) {
        pieces[3].rect = {middle.left, middle.top, middle.left + std::min(fill_, middle.Width()), middle.bottom};
        count = 4;
    }
    for (int i = 0; i < count; ++i) {
        sGuiElement* element = GetElement(pieces[i].element);
        if (!element) continue;
        element->textureColours.Blend(state, elapsed, 0.0f);
        if (!pieces[i].rect.IsEmpty()) dialog_->DrawElementSprite(element, pieces[i].rect);
    }
}
