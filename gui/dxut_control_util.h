// What the value, list and text controls share: their draw state, element fonts, the toolkit's clock and
// keys, and the nine-piece frames they draw.
#pragma once

#include "gui/gui_element.h"
#include "platform/geometry.h"
#include "platform/render_backend.h"

class CDXUTDialog;
class CDXUTControl;

// hidden, disabled, pressed, mouse over, focus, normal: the first that holds.
int ControlStateOf(bool visible, bool enabled, bool pressed, bool mouseOver, bool focus);
bool IsLeftPress(unsigned msg);

// The font an element writes with (0 when its slot has none) and that font's line height (0 then).
FontId ElementFont(const CDXUTDialog* dialog, const sGuiElement* element);
int ElementFontHeight(const CDXUTDialog* dialog, const sGuiElement* element);

// The toolkit's clock, held keys and wheel setting, through the framework hooks so tests can drive them.
double GuiNow();
bool GuiKeyHeld(unsigned vk);
int GuiWheelScrollLines();

// The nine cells of a frame, row by row (top left, top, top right, left, centre, right, bottom left, bottom,
// bottom right): corners of the given size, shrunk to half the rectangle where it is too small for them.
void NineCells(const sRect& outer, int cornerWidth, int cornerHeight, sRect cells[9]);
// The same with the inner rectangle given.
void NineCellsAround(const sRect& outer, const sRect& inner, sRect cells[9]);
// Cell order of the pieces that list the centre first (frame, edit box, memo).
inline constexpr int kCentreFirst[9] = {4, 0, 1, 2, 3, 5, 6, 7, 8};

// Draws elements first..first+8 of the control over the cells (row by row, or centre first when asked),
// each blended toward `state` at `rate`.
void DrawNinePieces(CDXUTControl* control, int firstElement, const sRect cells[9], bool centreFirst, int state,
                    float elapsed, float rate);
