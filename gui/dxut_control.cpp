// The control base: defaults of every virtual operation, moving, hints and element copies.
#include "gui/dxut_control.h"

#include "gui/dxut_dialog.h"
#include "gui/gui_framework.h"
#include "framework/poison.h"

CDXUTControl::CDXUTControl(CDXUTDialog* dialog) : dialog_(dialog) {}
CDXUTControl::CDXUTControl(CDXUTDialog* dialog, ControlType type) : dialog_(dialog), type_(type) {}

CDXUTControl::~CDXUTControl() {
    // The toolkit-wide pointers must never outlive the control.
    auto& state = GuiToolkitState();
    if (state.focused == this) state.focused = nullptr;
    auto& hooks = GuiFramework();
    if (hooks.hoveredControl && hooks.hoveredControl() == this && hooks.setHoveredControl)
        hooks.setHoveredControl(nullptr, false);
}

void CDXUTControl::ResetState() {
    mouseOver_ = false;
    hasFocus_ = false;
    for (auto& element : elements_) element.Refresh();
}

bool CDXUTControl::HandleWindowMessage(unsigned, WPARAM, LPARAM) { return false; }
bool CDXUTControl::HandleKeyInput(unsigned, WPARAM, LPARAM) { return false; }
bool CDXUTControl::HandleMouseInput(unsigned, int, int, WPARAM, LPARAM) { return false; }

void CDXUTControl::SetTextColour(uint32_t argb) {
    if (sGuiElement* element = GetElement(0)) element->fontColours.states[DXUT_STATE_NORMAL] = argb;
}

void CDXUTControl::RecalcRects() { boundingBox_ = {x_, y_, x_ + width_, y_ + height_}; }

bool CDXUTControl::MoveControl(int dx, int dy) {
    x_ += dx;
    y_ += dy;
    RecalcRects();
    auto& hooks = GuiFramework();
    bool accepted = !hooks.layoutControls ||
                    hooks.layoutControls(dialog_, id_, boundingBox_.left, boundingBox_.top, boundingBox_.right,
                                         boundingBox_.bottom, dx, dy);
    if (accepted) return true;
    x_ -= dx;
    y_ -= dy;
    RecalcRects();
    return false;
}

void CDXUTControl::SetHint(const wchar_t* text) {
    if (text)
        hint_ = std::make_unique<std::wstring>(text);
    else
        hint_.reset();
}

sGuiElement* CDXUTControl::GetElement(int index) {
    if (index < 0 || index >= static_cast<int>(elements_.size())) return nullptr;
    return &elements_[index];
}

void CDXUTControl::SetElement(int index, const sGuiElement& element) {
    if (index < 0) return;
    if (index >= static_cast<int>(elements_.size())) elements_.resize(index + 1);
    elements_[index] = element;
}

void ResetControlDrag() {
    auto& state = GuiToolkitState();
    state.dragging = false;
    state.hasDragOrigin = false;
    state.dragOriginX = 0;
    state.dragOriginY = 0;
}
