// The scroll bar that the combo box, the list box and the memo embed: arrows, track, a draggable thumb.
#pragma once

#include "gui/dxut_control.h"

class CDXUTScrollBar : public CDXUTControl {
public:
    static constexpr int kMinThumb = 8;
    static constexpr double kArrowDelay = 0.33;   // before a held arrow starts repeating
    static constexpr double kArrowRepeat = 0.05;  // between repeated steps

    explicit CDXUTScrollBar(CDXUTDialog* dialog = nullptr);
    ~CDXUTScrollBar() override;
    void Draw(float elapsed) override;
    bool HandleMouseInput(unsigned msg, int x, int y, WPARAM wParam, LPARAM lParam) override;
    void RecalcRects() override;
    void ResetState() override;

    // The scrolled indexes are start..end-1.
    void SetTrackRange(int start, int end);
    void SetPageSize(int page);
    void SetTrackPos(int position);
    void Scroll(int delta);
    // Scrolls the least that brings the index into view.
    void ShowItem(int index);
    void UpdateThumb();
    // A held arrow steps after the delay, then at the repeat rate (the drawing calls it each frame).
    void UpdateArrowRepeat(double now);

    int GetTrackPos() const { return position_; }
    int GetPageSize() const { return page_; }
    int GetTrackStart() const { return start_; }
    int GetTrackEnd() const { return end_; }
    bool ThumbShown() const { return thumbShown_; }
    bool IsDraggingThumb() const;
    const sRect& UpButton() const { return up_; }
    const sRect& DownButton() const { return down_; }
    const sRect& Track() const { return track_; }
    const sRect& Thumb() const { return thumb_; }

private:
    void Cap();

    bool thumbShown_ = true;
    sRect up_{}, down_{}, track_{}, thumb_{};
    int position_ = 0;
    int page_ = 1;
    int start_ = 0;
    int end_ = 1;
    int lastX_ = 0, lastY_ = 0;
    int arrow_ = 0;  // 0 none, 1 up held, 2 down held, 3 up repeating, 4 down repeating
    double arrowTime_ = 0.0;
};

// The one thumb drag of the toolkit: whether a thumb is being dragged and the mouse's offset within it.
struct sThumbDrag {
    bool dragging = false;
    int offsetY = 0;
    const CDXUTScrollBar* owner = nullptr;  // the bar whose thumb it is
};
sThumbDrag& ThumbDragState();
