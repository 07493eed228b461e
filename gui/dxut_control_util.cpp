// Helpers shared by the value, list and text controls.
#include "gui/dxut_control_util.h"

#include <algorithm>

#include "gui/dxut_control.h"
#include "gui/dxut_dialog.h"
#include "gui/gui_framework.h"
#include "gui/gui_resources.h"
#include "platform/text.h"
#include "platform/win_defs.h"
#include "kit/poison.h"

// The order of the tests is the priority: a disabled control under the mouse is drawn disabled,
// and a focused one under the mouse is drawn as mouse over.
int ControlStateOf(bool visible, bool enabled, bool pressed, bool mouseOver, bool focus) {
    if (!visible) return DXUT_STATE_HIDDEN;
    if (!enabled) return DXUT_STATE_DISABLED;
    if (pressed) return DXUT_STATE_PRESSED;
    if (mouseOver) return DXUT_STATE_MOUSEOVER;
    if (focus) return DXUT_STATE_FOCUS;
    return DXUT_STATE_NORMAL;
}

// Windows sends the second press of a double click as WM_LBUTTONDBLCLK in place of WM_LBUTTONDOWN,
// so fast clicking would lose presses if only the latter counted.
bool IsLeftPress(unsigned msg) { return msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK; }

FontId ElementFont(const CDXUTDialog* dialog, const sGuiElement* element) {
    if (!dialog || !element) return 0;
    // The element holds a slot number of its dialog; FontSlotNode turns that into the node number
    // the shared resources know.
    const sGuiFontNode* node = GetGuiResources().GetFontNode(dialog->FontSlotNode(element->fontSlot));
    return node ? node->font : 0;
}

int ElementFontHeight(const CDXUTDialog* dialog, const sGuiElement* element) {
    FontId font = ElementFont(dialog, element);
    // A negative height is raised to 0, so callers can use the result in layout sums.
    return font ? std::max(0, FontHeight(font)) : 0;
}

double GuiNow() {
    auto& hooks = GuiFramework();
    return hooks.now ? hooks.now() : 0.0;
}

bool GuiKeyHeld(unsigned vk) {
    auto& hooks = GuiFramework();
    return hooks.keyDown && hooks.keyDown(vk);
}

int GuiWheelScrollLines() {
    auto& hooks = GuiFramework();
    // Without a hook the wheel scrolls 3 lines, the usual Windows setting.
    return hooks.wheelScrollLines ? hooks.wheelScrollLines() : 3;
}

void NineCells(const sRect& outer, int cornerWidth, int cornerHeight, sRect cells[9]) {
    // Half the width is the most a corner may take, or the two sides would cross. With a width of
    // 14 and corners of 10, cw becomes 7 and the middle column is empty. A rectangle with negative
    // width gets corners of 0.
    int cw = std::clamp(cornerWidth, 0, std::max(0, outer.Width() / 2));
    int ch = std::clamp(cornerHeight, 0, std::max(0, outer.Height() / 2));
    sRect inner{outer.left + cw, outer.top + ch, outer.right - cw, outer.bottom - ch};
    NineCellsAround(outer, inner, cells);
}

void NineCellsAround(const sRect& outer, const sRect& inner, sRect cells[9]) {
    // Four x and four y edges bound the nine cells; neighbours share an edge, so no gap or overlap
    // appears between them.
    const int xs[4] = {outer.left, inner.left, inner.right, outer.right};
    const int ys[4] = {outer.top, inner.top, inner.bottom, outer.bottom};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            cells[row * 3 + column] = {xs[column], ys[row], xs[column + 1], ys[row + 1]};
}

void DrawNinePieces(CDXUTControl* control, int firstElement, const sRect cells[9], bool centreFirst, int state,
                    float elapsed, float rate) {
    CDXUTDialog* dialog = control ? control->GetDialog() : nullptr;
    if (!dialog) return;
    for (int i = 0; i < 9; ++i) {
        sGuiElement* element = control->GetElement(firstElement + i);
        if (!element) continue;
        // The blend runs before the empty test, so a piece whose cell has collapsed keeps in step
        // with the others and shows the right colour when the frame grows again.
        element->textureColours.Blend(state, elapsed, rate);
        // With centreFirst, element 0 goes to cell 4 (the centre) and element 1 to cell 0; from
        // element 5 on, both orders agree.
        const sRect& cell = cells[centreFirst ? kCentreFirst[i] : i];
        if (cell.IsEmpty()) continue;
        dialog->DrawElementSprite(element, cell);
    }
}
