// The control base: defaults of every virtual operation, moving, hints and element copies.
#include "gui/dxut_control.h"

#include "gui/dxut_dialog.h"
#include "gui/gui_framework.h"
#include "framework/gui_layout.h"
#include "kit/poison.h"

namespace {
// How the layout table moves a dragged group's children: through each child's own move.
class cDialogLayoutLink final : public cLayoutDialog {
public:
    // dialog may be null: MoveControl builds the link before it knows, and passes it on only when
    // the dialog exists.
    explicit cDialogLayoutLink(CDXUTDialog* dialog) : dialog_(dialog) {}
    // The id range includes both ends. MoveControl reports each child to LayoutControls under its
    // own id, so a child that leads a range itself moves its children in turn.
    void MoveControlsInRange(int first, int last, int dx, int dy) override {
        for (int i = 0; i < dialog_->ControlCount(); ++i) {
            CDXUTControl* control = dialog_->GetControl(i);
            if (control->GetID() >= first && control->GetID() <= last) control->MoveControl(dx, dy);
        }
    }

private:
    CDXUTDialog* dialog_;
};

// The hint box shows this control's hint.
bool IsHinted(const CDXUTControl* control) {
    // Both hooks are optional; with either one unset no control counts as hinted, so callers may
    // use setHoveredControl without testing it again.
    auto& hooks = GuiFramework();
    return hooks.hoveredControl && hooks.setHoveredControl && hooks.hoveredControl() == control;
}
}  // namespace

CDXUTControl::CDXUTControl(CDXUTDialog* dialog) : dialog_(dialog) {}
CDXUTControl::CDXUTControl(CDXUTDialog* dialog, ControlType type) : dialog_(dialog), type_(type) {}

CDXUTControl::~CDXUTControl() {
    // The toolkit-wide pointers must never outlive the control.
    auto& state = GuiToolkitState();
    if (state.focused == this) state.focused = nullptr;
    if (IsHinted(this)) GuiFramework().setHoveredControl(nullptr, false);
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
    // This writes element 0 whatever textElement_ says, and only the normal state; a disabled or
    // hovered control keeps its other colours.
    if (sGuiElement* element = GetElement(0)) element->fontColours.states[DXUT_STATE_NORMAL] = argb;
}

void CDXUTControl::RecalcRects() { boundingBox_ = {x_, y_, x_ + width_, y_ + height_}; }

bool CDXUTControl::MoveControl(int dx, int dy) {
    // The move is applied first because LayoutControls is given the new rectangle. When it returns
    // false the same steps are subtracted and the rectangle is rebuilt, so a refused move leaves
    // position and box as they were.
    x_ += dx;
    y_ += dy;
    RecalcRects();
    cDialogLayoutLink link(dialog_);
    if (LayoutControls(dialog_ ? &link : nullptr, id_, boundingBox_.left, boundingBox_.top, boundingBox_.right,
                       boundingBox_.bottom, dx, dy))
        return true;
    x_ -= dx;
    y_ -= dy;
    RecalcRects();
    return false;
}

void CDXUTControl::Show(bool show) {
    visible_ = show;
    if (!show && IsHinted(this)) GuiFramework().setHoveredControl(nullptr, false);
}

void CDXUTControl::SetHint(const wchar_t* text) {
    // Null text equals having no hint. An unchanged hint returns early, so setting it repeatedly
    // neither allocates nor refreshes the hint box.
    const bool same = text ? hint_ && *hint_ == text : !hint_;
    if (same) return;
    if (text)
        hint_ = std::make_unique<std::wstring>(text);
    else
        hint_.reset();
    // The hint shown under a resting mouse follows at once (a click that disables the button changes its reason).
    if (IsHinted(this)) GuiFramework().setHoveredControl(this, true);
}

sGuiElement* CDXUTControl::GetElement(int index) {
    if (index < 0 || index >= static_cast<int>(elements_.size())) return nullptr;
    // The pointer goes into the vector, so it is good only until SetElement grows the list.
    return &elements_[index];
}

void CDXUTControl::SetElement(int index, const sGuiElement& element) {
    if (index < 0) return;
    // Growing fills the gap with default elements: with 3 elements, index 8 gives 9, and 3 to 7
    // stay default until they are set.
    if (index >= static_cast<int>(elements_.size())) elements_.resize(index + 1);
    elements_[index] = element;
}

// Only the drag fields are cleared; focus, the caption press and dragLock keep their values.
void ResetControlDrag() {
    auto& state = GuiToolkitState();
    state.dragging = false;
    state.hasDragOrigin = false;
    state.dragOriginX = 0;
    state.dragOriginY = 0;
}
