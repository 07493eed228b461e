// The hint box shown beside the cursor after a delay, and the mouse tracker that every mouse callback feeds.
#include "framework/hint.h"

#include "framework/gui_frame.h"
#include "framework/gui_layout.h"
#include "framework/preferences.h"
#include "framework/texture.h"
#include "platform/clock.h"
#include "platform/text.h"

#include "kit/poison.h"

// Turns mouse reports into press, drag and release state, and shows a delayed hint box beside the
// cursor. TrackMouse compares each report with the one before it, and the forget methods cancel
// presses that are still held. SetText and SetSource choose the box's content and size; Update
// adds up the time while there is content, then passes the cursor position plus offsets to Draw.
// Text takes precedence over a source when both are set.
cHint gHint;

namespace {
cHint::ControlHintReader& HintReader() {
    // Built on first use, so a reader can be installed at any point of start-up. Until then it is
    // empty, and callers have to test it.
    static cHint::ControlHintReader reader;
    return reader;
}

// The box's 10-pixel cells of the skin.
constexpr int kCell = 10;
constexpr int kSkinX = 190;
constexpr int kSkinY = 1895;

// Looked up on each call, so fonts that are made anew are picked up.
FontId MainFont() { return static_cast<FontId>(GuiLayout::Font(0).font); }
}  // namespace

void cHint::SetControlHintReader(ControlHintReader reader) { HintReader() = std::move(reader); }

void cHint::Init(int newOffsetX, int newOffsetY, int newDelay, const wchar_t* newText) {
    offsetX = newOffsetX;
    offsetY = newOffsetY;
    delay = newDelay;
    hoverTime = 0;
    leftHeld = rightHeld = false;
    leftPressX = leftPressY = rightPressX = rightPressY = 0;
    leftDragging = rightDragging = false;
    leftReleased = rightReleased = false;
    leftDragX = leftDragY = rightDragX = rightDragY = 0;
    rightPressedNow = leftReleasedNow = false;
    leftPressForgotten_ = rightPressForgotten_ = false;
    // The first frame counts from here, not from the start of the program.
    lastUpdateTime = TickMs();
    SetText(newText);
    source = nullptr;
    hoveredControl = nullptr;
}

void cHint::TrackMouse(bool left, bool right, int x, int y) {
    mouseX = x;
    mouseY = y;
    leftReleasedNow = false;
    // A press or release is a difference from leftHeld, which therefore may only be updated at the
    // end.
    if (!leftHeld && left) {
        leftPressX = x;
        leftPressY = y;
        leftDragging = true;
        leftReleased = false;
        leftDragX = leftDragY = 0;
        leftPressForgotten_ = false;
    } else if (leftHeld && !left) {
        leftDragging = false;
        // The release of a forgotten press still ends the hold but is not reported.
        leftReleasedNow = leftReleased = !leftPressForgotten_;
        leftPressForgotten_ = false;
    }
    // The releasing report skips this, so the drag distance stays at its last value for whoever
    // handles the release.
    if (leftDragging) {
        leftDragX = x - leftPressX;
        leftDragY = y - leftPressY;
    }
    rightPressedNow = false;
    if (!rightHeld && right) {
        rightPressedNow = true;
        rightDragging = true;
        rightPressX = x;
        rightPressY = y;
        rightReleased = false;
        rightDragX = rightDragY = 0;
        rightPressForgotten_ = false;
    } else if (rightHeld && !right) {
        rightDragging = false;
        rightReleased = !rightPressForgotten_;
        rightPressForgotten_ = false;
    }
    if (rightDragging) {
        rightDragX = x - rightPressX;
        rightDragY = y - rightPressY;
    }
    leftHeld = left;
    rightHeld = right;
}

void cHint::ForgetPresses() {
    // Marked only while the button is down; with it up there is no release to suppress.
    leftPressForgotten_ = leftHeld;
    leftDragging = leftReleased = leftReleasedNow = false;
    leftDragX = leftDragY = 0;
    ForgetRightPress();
}

void cHint::ForgetRightPress() {
    rightPressForgotten_ = rightHeld;
    rightDragging = rightReleased = rightPressedNow = false;
    rightDragX = rightDragY = 0;
}

sRect cHint::TextRect(int x, int y) const {
    // As wide as the text was measured: it breaks into the same lines and stays inside the box's margins.
    return {x + kMargin, y + kMargin, x + kMargin + kWrapWidth, y + boxHeight - kMargin};
}

sTextLayout cHint::TextLayout(int x, int y) const { return LayoutText(MainFont(), text, -1, TextRect(x, y), kTextFormat); }

void cHint::SetText(const wchar_t* newText) {
    if (!newText || !*newText) {
        hoverTime = 0;
        text.clear();
        boxWidth = boxHeight = 0;
        return;
    }
    text = newText;
    // The height of 0 is filled in by DT_CALCRECT. Text measured at 120 by 30 gives a box of 130
    // by 40.
    sRect measured = MeasureText(MainFont(), text, -1, {0, 0, kWrapWidth, 0}, DT_WORDBREAK | DT_CALCRECT);
    boxWidth = measured.Width() + 2 * kMargin;
    boxHeight = measured.Height() + 2 * kMargin;
}

void cHint::SetSource(cHoverable* newSource) {
    // Only the bare pointer is kept: the object must stay alive until another source or null
    // replaces it.
    source = newSource;
    if (!newSource) return;
    hoverTime = 0;
    text.clear();
    newSource->GetHoverSize(boxWidth, boxHeight);
}

void cHint::SetHoveredControl(CDXUTControl* control, bool force) {
    if (control == hoveredControl && !force) return;
    hoveredControl = control;
    if (!control) {
        SetText(nullptr);
        return;
    }
    const ControlHintReader& reader = HintReader();
    SetText(reader ? reader(control) : nullptr);
}

void cHint::Update() {
    uint32_t now = TickMs();
    uint32_t passed = now - lastUpdateTime;  // the multimedia timer wraps; the difference does not
    lastUpdateTime = now;
    if (text.empty() && !source) return;
    // With a delay of 500 and 16 ms frames, the 32nd frame reaches 512 and the 33rd is the first
    // to draw.
    if (hoverTime < delay) {
        hoverTime += static_cast<int>(passed);
        return;
    }
    Draw(mouseX + offsetX, mouseY + offsetY);
}

void cHint::Draw(int x, int y) {
    // Taking the offset away too puts the box's right edge at the cursor: mouse 1000, offset 20
    // and width 110 on a 1024 screen turn 1020 into 890.
    if (x + boxWidth > gResolutionX) x -= boxWidth + offsetX;
    if (y + boxHeight > gResolutionY) y -= boxHeight + offsetY;
    if (!gSprite) return;
    gSprite->Begin(cSprite::kAlphaBlend);
    if (!text.empty()) {
        DrawNineSlice(kSkinX, kSkinY, kCell, {x, y, boxWidth, boxHeight});
        DrawText(MainFont(), text, -1, TextRect(x, y), kTextFormat, kOpaqueWhite, gSprite);
    } else if (source) {
        source->DrawHover(static_cast<float>(x), static_cast<float>(y));
    }
    gSprite->End();
}
