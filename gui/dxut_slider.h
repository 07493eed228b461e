// The value controls the player sets or watches: the horizontal slider and the progress bar.
#pragma once

#include "gui/dxut_control.h"

class CDXUTSlider : public CDXUTControl {
public:
    explicit CDXUTSlider(CDXUTDialog* dialog = nullptr);
    void Draw(float elapsed) override;
    bool HandleKeyInput(unsigned msg, WPARAM wParam, LPARAM lParam) override;
    bool HandleMouseInput(unsigned msg, int x, int y, WPARAM wParam, LPARAM lParam) override;
    bool AcceptsFocus() override { return visible_ && enabled_; }
    bool HitTest(int x, int y) override { return boundingBox_.Contains(x, y) || thumb_.Contains(x, y); }
    void RecalcRects() override;
    void ResetState() override;

    // Clamped to min..max; a change sends 0x501 when asked (with sound only when the user caused it).
    void SetValueAndNotify(int value, bool userCaused, bool sendEvent);
    void SetValue(int value) { SetValueAndNotify(value, false, true); }
    // Stores the range and clamps the value; a clamped value is a program change.
    void SetRange(int min, int max);
    // The value whose thumb sits `thumbOffset` pixels from the track start (the value itself when the slider
    // has no room or no range).
    int ValueFromX(int thumbOffset) const;

    int GetValue() const { return value_; }
    int GetMin() const { return min_; }
    int GetMax() const { return max_; }
    bool IsPressed() const { return pressed_; }
    const sRect& Thumb() const { return thumb_; }

private:
    int value_ = 50;
    int min_ = 0;
    int max_ = 100;
    bool pressed_ = false;
    int pressX_ = 0;
    int dragOffset_ = 0;
    int thumbOffset_ = 0;
    sRect thumb_{};
};

class CDXUTProgressBar : public CDXUTControl {
public:
    explicit CDXUTProgressBar(CDXUTDialog* dialog = nullptr);
    void Draw(float elapsed) override;
    bool AcceptsFocus() override { return visible_ && enabled_; }
    void RecalcRects() override;

    // Clamped to min..max; no event.
    void SetValue(int value);
    void SetRange(int min, int max);
    int GetValue() const { return value_; }
    int GetMin() const { return min_; }
    int GetMax() const { return max_; }
    int FillWidth() const { return fill_; }

private:
    void Refill();
    int value_ = 50;
    int min_ = 0;
    int max_ = 100;
    int fill_ = 0;
};
