// A map object that shows its own hover box when the mouse rests on it (the hint draws it).
#pragma once

class cHoverable {
public:
    virtual ~cHoverable() = default;
    // The size of the box, in pixels.
    virtual void GetHoverSize(int& width, int& height) = 0;
    // Draws the box with its top-left corner at (x, y) on the screen.
    virtual void DrawHover(float x, float y) = 0;
};
