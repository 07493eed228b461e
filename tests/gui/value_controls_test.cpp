// Scroll bar, slider and progress bar: geometry, clamping, arrows held over time, dragging and drawing.
#include <gtest/gtest.h>

#include "gui/dxut_scroll_bar.h"
#include "gui/dxut_slider.h"
#include "toolkit_fixture.h"

using ScrollBarTest = ToolkitTest;
using SliderTest = ToolkitTest;

namespace {
// A bar of 20 by 200 at the dialog's origin: arrows 20 high, a track of 160.
struct sBar {
    explicit sBar(CDXUTDialog& dialog, int start, int end, int page, int height = 200) : bar(&dialog) {
        dialog.AttachControl(&bar);
        bar.SetLocation(0, 0);
        bar.SetSize(20, height);
        bar.SetTrackRange(start, end);
        bar.SetPageSize(page);
    }
    CDXUTScrollBar bar;
};
}  // namespace

TEST_F(ScrollBarTest, WithNothingToScrollThereIsNoThumbAndTheMouseGoesThrough) {
    CDXUTDialog dialog;
    sBar fits(dialog, 0, 5, 10);
    EXPECT_FALSE(fits.bar.ThumbShown());
    EXPECT_EQ(fits.bar.Thumb().Height(), 0);
    EXPECT_FALSE(fits.bar.HandleMouseInput(WM_LBUTTONDOWN, 10, 190, MK_LBUTTON, 0));
    EXPECT_EQ(fits.bar.GetTrackPos(), 0);
    // Drawn in the disabled state, whose arrow and track colours are transparent: nothing shows once faded.
    for (int i = 0; i < 4; ++i) fits.bar.GetElement(i)->textureColours.SetCurrent(0xFFFFFFFF);
    recorder->ops.clear();
    fits.bar.Draw(10.0f);
    EXPECT_TRUE(recorder->Quads().empty());
}

TEST_F(ScrollBarTest, ClampingKeepsAPageInsideTheRange) {
    CDXUTDialog dialog;
    sBar s(dialog, 0, 100, 10);
    struct {
        int delta, position;
    } steps[] = {{-5, 0}, {50, 50}, {45, 90}, {1, 90}, {-1000000000, 0}, {2000000000, 90}};
    for (const auto& step : steps) {
        s.bar.Scroll(step.delta);
        EXPECT_EQ(s.bar.GetTrackPos(), step.position) << step.delta;
    }
    s.bar.ShowItem(5);  // above the page: becomes the first visible
    EXPECT_EQ(s.bar.GetTrackPos(), 5);
    s.bar.ShowItem(40);  // below it: becomes the last visible
    EXPECT_EQ(s.bar.GetTrackPos(), 31);
    s.bar.SetPageSize(200);  // a page larger than the range: back to the start
    EXPECT_EQ(s.bar.GetTrackPos(), 0);
    EXPECT_FALSE(s.bar.ThumbShown());
}

TEST_F(ScrollBarTest, AHeldArrowStepsOnceThenAfterADelayRepeatsOnTheToolkitClock) {
    CDXUTDialog dialog;
    sBar s(dialog, 0, 100, 10);
    now = 10.0;
    EXPECT_TRUE(s.bar.HandleMouseInput(WM_LBUTTONDOWN, 10, 190, MK_LBUTTON, 0));
    EXPECT_EQ(s.bar.GetTrackPos(), 1);
    struct {
        double time;
        int position;
    } frames[] = {{10.20, 1}, {10.32, 1}, {10.34, 2}, {10.38, 2}, {10.40, 3}, {10.46, 4}, {10.50, 4}, {10.52, 5}};
    for (const auto& frame : frames) {
        now = frame.time;
        s.bar.Draw(0.016f);  // the drawing drives the repeat
        EXPECT_EQ(s.bar.GetTrackPos(), frame.position) << frame.time;
    }
    EXPECT_FALSE(s.bar.HandleMouseInput(WM_LBUTTONUP, 10, 190, 0, 0));
    now = 11.0;
    s.bar.Draw(0.016f);
    EXPECT_EQ(s.bar.GetTrackPos(), 5);

    // The up arrow the same way; moving off the arrow stops the repeat.
    now = 12.0;
    s.bar.HandleMouseInput(WM_LBUTTONDOWN, 10, 5, MK_LBUTTON, 0);
    EXPECT_EQ(s.bar.GetTrackPos(), 4);
    now = 12.4;
    s.bar.UpdateArrowRepeat(now);
    EXPECT_EQ(s.bar.GetTrackPos(), 3);
    s.bar.HandleMouseInput(WM_MOUSEMOVE, 10, 100, MK_LBUTTON, 0);
    s.bar.UpdateArrowRepeat(13.0);
    EXPECT_EQ(s.bar.GetTrackPos(), 3);
}

TEST_F(ScrollBarTest, TheTrackPagesAndTheThumbDragsToTheNearestIndex) {
    CDXUTDialog dialog;
    sBar s(dialog, 0, 100, 10);
    // Thumb: 10 * 160 / 100 = 16 pixels, at the track's top.
    EXPECT_EQ(s.bar.Thumb(), (sRect{0, 20, 20, 36}));
    s.bar.HandleMouseInput(WM_LBUTTONDOWN, 10, 100, MK_LBUTTON, 0);  // below the thumb: a page less one
    EXPECT_EQ(s.bar.GetTrackPos(), 9);
    s.bar.HandleMouseInput(WM_LBUTTONUP, 10, 100, 0, 0);

    int top = s.bar.Thumb().top;
    EXPECT_TRUE(s.bar.HandleMouseInput(WM_LBUTTONDOWN, 10, top + 4, MK_LBUTTON, 0));
    EXPECT_TRUE(s.bar.HandleMouseInput(WM_MOUSEMOVE, 10, 500, MK_LBUTTON, 0));  // far below: the bottom
    EXPECT_EQ(s.bar.GetTrackPos(), 90);  // end - page
    EXPECT_EQ(s.bar.Thumb().bottom, 180);
    s.bar.HandleMouseInput(WM_MOUSEMOVE, 10, 20 + 8 + 4, MK_LBUTTON, 0);  // 8 of 144 free pixels for 90 steps
    EXPECT_EQ(s.bar.GetTrackPos(), 5);
    s.bar.HandleMouseInput(WM_LBUTTONUP, 10, 0, 0, 0);
    EXPECT_FALSE(s.bar.IsDraggingThumb());

    // Ten positions over 80 free pixels: eight pixels a step, the thumb snapping to the nearest.
    CDXUTDialog other;
    sBar few(other, 0, 20, 10);
    few.bar.HandleMouseInput(WM_LBUTTONDOWN, 10, 24, MK_LBUTTON, 0);
    struct {
        int dy, position;
    } moves[] = {{3, 0}, {4, 1}, {11, 1}, {12, 2}, {80, 10}, {-50, 0}};
    for (const auto& m : moves) {
        few.bar.HandleMouseInput(WM_MOUSEMOVE, 10, 24 + m.dy, MK_LBUTTON, 0);
        EXPECT_EQ(few.bar.GetTrackPos(), m.position) << m.dy;
    }
}

TEST_F(ScrollBarTest, ATrackNoTallerThanTheSmallestThumbKeepsItsPosition) {
    CDXUTDialog dialog;
    sBar s(dialog, 0, 100, 10, 46);  // arrows of 20: a track of 6
    s.bar.SetTrackPos(40);
    int top = s.bar.Thumb().top;
    s.bar.HandleMouseInput(WM_LBUTTONDOWN, 10, top, MK_LBUTTON, 0);
    for (int y : {0, 23, 45, 300}) {
        s.bar.HandleMouseInput(WM_MOUSEMOVE, 10, y, MK_LBUTTON, 0);
        EXPECT_EQ(s.bar.GetTrackPos(), 40);
        EXPECT_GE(s.bar.Thumb().top, s.bar.Track().top);
        EXPECT_LE(s.bar.Thumb().bottom, s.bar.Track().bottom);
    }
}

TEST_F(SliderTest, CreationClampsTheValueAndOnlyProgramEventsNeedTheDialogsConsent) {
    CDXUTDialog dialog;
    Watch(dialog);
    CDXUTSlider* slider;
    ASSERT_EQ(dialog.CreateSlider(9, 10, 10, 120, 20, 0, 100, 150, false, &slider), S_OK);
    EXPECT_EQ(slider->GetValue(), 100);
    EXPECT_TRUE(events.empty());
    slider->SetRange(0, 40);  // clamps: a program change, not delivered
    EXPECT_EQ(slider->GetValue(), 40);
    EXPECT_TRUE(events.empty());
    dialog.EnableNonUserEvents(true);
    slider->SetRange(0, 20);
    EXPECT_EQ(events, (std::vector<sSeenEvent>{{EVENT_SLIDER_VALUE_CHANGED, 9}}));
    EXPECT_TRUE(sounds.empty());
    slider->SetRange(0, 30);  // no clamp, no event
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(SliderTest, KeysMoveTheValueWithSoundAndEvent) {
    CDXUTDialog dialog;
    Watch(dialog);
    CDXUTSlider* slider;
    dialog.CreateSlider(9, 10, 10, 120, 20, 0, 10, 5, true, &slider);
    dialog.FocusFirstDefault();
    struct {
        unsigned key;
        int value;
    } keys[] = {{VK_RIGHT, 6}, {VK_DOWN, 7}, {VK_NEXT, 8}, {VK_LEFT, 7}, {VK_UP, 6},
                {VK_PRIOR, 5}, {VK_END, 10}, {VK_RIGHT, 10}, {VK_HOME, 0}, {VK_LEFT, 0}};
    size_t expected = 0;
    for (const auto& k : keys) {
        int before = slider->GetValue();
        EXPECT_TRUE(Key(dialog, WM_KEYDOWN, k.key));
        EXPECT_EQ(slider->GetValue(), k.value);
        if (k.value != before) ++expected;
        EXPECT_EQ(events.size(), expected);
    }
    EXPECT_EQ(sounds, events);
    EXPECT_FALSE(Key(dialog, WM_KEYDOWN, 'Q'));
}

TEST_F(SliderTest, ClicksStepDragsFollowAndTheReleaseAlwaysReports) {
    CDXUTDialog dialog;
    Watch(dialog);
    CDXUTSlider* slider;
    dialog.CreateSlider(9, 10, 10, 120, 20, 0, 100, 50, false, &slider);
    EXPECT_EQ(slider->Thumb(), (sRect{65, 10, 75, 30}));
    Click(dialog, 100, 20);  // right of the thumb: one up
    EXPECT_EQ(slider->GetValue(), 51);
    Click(dialog, 20, 20);  // left of it: one down
    EXPECT_EQ(slider->GetValue(), 50);
    EXPECT_EQ(events.size(), 2u);

    events.clear();
    sounds.clear();
    Mouse(dialog, WM_LBUTTONDOWN, 70, 20, MK_LBUTTON);
    EXPECT_TRUE(slider->IsPressed());
    Mouse(dialog, WM_MOUSEMOVE, 80, 20, MK_LBUTTON);  // ten pixels of a hundred: 60
    EXPECT_EQ(slider->GetValue(), 60);
    Mouse(dialog, WM_MOUSEMOVE, 500, 20, MK_LBUTTON);
    EXPECT_EQ(slider->GetValue(), 100);
    Mouse(dialog, WM_MOUSEMOVE, 500, 20, MK_LBUTTON);  // no change, no event
    EXPECT_EQ(events.size(), 2u);
    Mouse(dialog, WM_LBUTTONUP, 500, 20);
    EXPECT_FALSE(slider->IsPressed());
    EXPECT_EQ(events.size(), 3u);  // the release's own report, value unchanged
    EXPECT_EQ(sounds, events);
    EXPECT_EQ(GuiToolkitState().focused, nullptr);
}

TEST_F(SliderTest, NoRangeOrNoRoomKeepsTheValue) {
    CDXUTDialog dialog;
    CDXUTSlider *flat, *narrow;
    dialog.CreateSlider(1, 0, 0, 120, 20, 7, 7, 7, false, &flat);
    dialog.CreateSlider(2, 0, 40, 20, 20, 0, 100, 30, false, &narrow);
    for (CDXUTSlider* slider : {flat, narrow}) {
        int value = slider->GetValue();
        EXPECT_EQ(slider->ValueFromX(50), value);
        int y = slider->GetY() + 10;
        Mouse(dialog, WM_LBUTTONDOWN, slider->Thumb().left + 1, y, MK_LBUTTON);
        Mouse(dialog, WM_MOUSEMOVE, slider->Thumb().left + 60, y, MK_LBUTTON);
        Mouse(dialog, WM_LBUTTONUP, slider->Thumb().left + 60, y);
        EXPECT_EQ(slider->GetValue(), value);
    }
    Frame(dialog);  // draws without dividing by zero
}

TEST_F(SliderTest, ProgressBarCapsAndFillFollowTheValue) {
    Layout(300, 10, 10, 110, 20);
    CDXUTDialog dialog;
    CDXUTProgressBar* bar = dialog.CreateLayoutProgressBar(300, 0, 100, 150);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetValue(), 100);
    struct {
        int value;
        int fill;
        int leftV, rightV;  // skin rows of the caps: 1885 empty, 1910 filled
        bool filled;
    } cases[] = {{0, 0, 1885, 1885, false}, {50, 50, 1910, 1885, true}, {100, 100, 1910, 1910, true}};
    for (const auto& c : cases) {
        bar->SetValue(c.value);
        EXPECT_EQ(bar->FillWidth(), c.fill);
        auto pieces = Frame(dialog);
        ASSERT_GE(pieces.size(), 3u);
        EXPECT_EQ(pieces[0].v, c.leftV) << c.value;
        EXPECT_EQ(pieces[0].screen, (sRect{10, 10, 15, 30}));
        EXPECT_EQ(pieces[2].v, c.rightV) << c.value;
        EXPECT_EQ(pieces.size(), c.filled ? 4u : 3u);
        if (c.filled) {
            EXPECT_EQ(pieces[3].screen, (sRect{15, 10, 15 + c.fill, 30}));
        }
    }
    bar->SetRange(5, 5);  // no range: no fill, no division
    EXPECT_EQ(bar->FillWidth(), 0);
    Frame(dialog);
}
