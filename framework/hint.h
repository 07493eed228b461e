// The hint box shown beside the cursor after a delay, and the mouse tracker that every mouse callback feeds.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "framework/hoverable.h"
#include "platform/geometry.h"
#include "platform/text.h"
#include "platform/win_defs.h"

class CDXUTControl;

class cHint {
public:
    // Offsets of the box from the cursor, the delay (ms) and the text; clears the hover time, the buttons,
    // the press positions, the drag state, the custom source and the hovered control.
    void Init(int offsetX, int offsetY, int delay, const wchar_t* text);
    // Every mouse callback reports first: buttons held and position.
    void TrackMouse(bool left, bool right, int x, int y);
    // A press made on something that walls the map off (a screen, a shown dialog) is not the map's: its drag
    // ends here, and its release, when it comes, reports no release. A shown dialog forgets only the right
    // button's: it reads the left one's release itself, and the map keeps its own track of left presses.
    void ForgetPresses();
    void ForgetRightPress();
    // A text keeps the hover time and is measured with the main font in kWrapWidth pixels, word-wrapped; the
    // box is kMargin larger on each side. Null or empty hides the hint and restarts the delay.
    void SetText(const wchar_t* text);
    static constexpr int kWrapWidth = 200;
    static constexpr int kMargin = 5;
    static constexpr uint32_t kTextFormat = DT_WORDBREAK | DT_VCENTER;
    // Where the text is laid out in a box drawn at (x, y), and its lines as the drawing places them.
    sRect TextRect(int x, int y) const;
    sTextLayout TextLayout(int x, int y) const;
    // An object that sizes and draws its own box; null only forgets it.
    void SetSource(cHoverable* source);
    // The control under the mouse (from the GUI toolkit): its hint text is shown. The same control again
    // changes nothing unless forced.
    void SetHoveredControl(CDXUTControl* control, bool force);
    CDXUTControl* HoveredControl() const { return hoveredControl; }
    // Each frame, after the dialogs: counts the hover time and draws the box once it reaches the delay.
    void Update();
    // Draws the box at (x, y), flipped to the other side of the cursor near the screen's right or bottom edge.
    void Draw(int x, int y);

    // How the hint reads a control's hint text (installed by the GUI toolkit).
    using ControlHintReader = std::function<const wchar_t*(const CDXUTControl*)>;
    static void SetControlHintReader(ControlHintReader reader);

    // The state reported last.
    bool leftHeld = false;
    bool rightHeld = false;
    uint32_t lastUpdateTime = 0;  // ms
    int offsetX = 20;
    int offsetY = 20;
    int mouseX = 0;
    int mouseY = 0;
    int leftPressX = 0, leftPressY = 0;
    int rightPressX = 0, rightPressY = 0;
    int delay = 0;      // ms
    int hoverTime = 0;  // ms accumulated
    int boxWidth = 0;
    int boxHeight = 0;
    std::wstring text;  // empty: no text
    cHoverable* source = nullptr;
    CDXUTControl* hoveredControl = nullptr;
    // The button went down and has not come up.
    bool leftDragging = false;
    bool rightDragging = false;
    // The button came up, until it goes down again (or a consumer clears it).
    bool leftReleased = false;
    bool rightReleased = false;
    // Position minus press position while dragging.
    int leftDragX = 0, leftDragY = 0;
    int rightDragX = 0, rightDragY = 0;
    // True only in the report in which the press or release happened.
    bool rightPressedNow = false;
    bool leftReleasedNow = false;

private:
    // The button is held from a press that was forgotten.
    bool leftPressForgotten_ = false;
    bool rightPressForgotten_ = false;
};

extern cHint gHint;
