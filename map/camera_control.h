// What the rules ask of the map camera: centre on a hex, and read or set the view a country keeps.
#pragma once

// The camera lives with the map screen; the player controller reaches it only through this seam, so the
// turn hand-over runs the same with a real camera, a test's recorder or none at all.
class cCameraControl {
public:
    virtual ~cCameraControl() = default;
    // Starts moving the view so that the hex ends up in the middle of the screen.
    virtual void CenterAtHex(int column, int row) = 0;
    // The view the camera is heading for: x, y and zoom.
    virtual void GetTargetView(float& x, float& y, float& zoom) const = 0;
    // Moves the view to a stored x, y and zoom (scrolling there when `scroll` is set).
    virtual void DragTo(float x, float y, float zoom, bool scroll) = 0;
};
