// The dialog: message routing, focus, hover, hotkeys, dragging, event delivery and control creation.
#include "gui/dxut_dialog.h"

#include <algorithm>
#include <new>

#include "gui/dxut_combo_box.h"
#include "gui/dxut_controls.h"
#include "gui/gui_framework.h"
#include "framework/gui_layout.h"
#include "platform/app.h"
#include "kit/poison.h"

namespace {
// One state for the whole toolkit: focus, the caption press and the drag are shared by all
// dialogs, so code that changes them must first ask which dialog a control belongs to.
sGuiToolkitState gToolkit;

// WM_CHAR is not among these; typed characters reach a control only through HandleWindowMessage.
bool IsKeyMessage(unsigned msg) {
    return msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_SYSKEYDOWN ||
           msg == WM_SYSKEYUP;
}
// The range test takes in every button message and the vertical wheel, which lie between these two
// numbers.
bool IsMouseMessage(unsigned msg) { return msg >= WM_MOUSEMOVE && msg <= WM_XBUTTONDBLCLK; }
bool IsEditType(ControlType type) { return type == DXUT_CONTROL_EDITBOX || type == DXUT_CONTROL_IMEEDITBOX; }
bool IsOpenComboBox(CDXUTControl& control) {
    // The type tag is compared first, so the cast is tried only on controls that claim to be combo
    // boxes.
    auto* combo = control.GetType() == DXUT_CONTROL_COMBOBOX ? dynamic_cast<CDXUTComboBox*>(&control) : nullptr;
    return combo && combo->IsOpened();
}

void TellHint(CDXUTControl* control) {
    auto& hooks = GuiFramework();
    if (hooks.setHoveredControl) hooks.setHoveredControl(control, false);
}

// Truncates toward zero to a multiple of 5 pixels.
int DragStep(int d) { return d / 5 * 5; }
}  // namespace

sGuiToolkitState& GuiToolkitState() { return gToolkit; }

void ResetGuiToolkitState() { gToolkit = sGuiToolkitState{}; }

CDXUTDialog::CDXUTDialog() { LoadSkinElements(); }

CDXUTDialog::~CDXUTDialog() {
    // The controls go while the dialog is still whole, because clearing the focus and the hint
    // asks them and the toolkit state.
    DeleteAllControls();
    // No neighbour may keep a pointer to us.
    LeaveRing();
}

// ---------------------------------------------------------------- events

void CDXUTDialog::SendControlEvent(unsigned event, bool userCaused, CDXUTControl* control, bool playSound) {
    // Without a callback nothing happens at all, not even the sound.
    if (!callback_) return;
    int id = control ? control->GetID() : 0;
    // The receiver may replace or clear the callback (a dialog that closes drops it): call a copy, never the
    // object being reassigned.
    GuiEventCallback callback = callback_;
    // User events always go out. Those caused by the program, such as the initial state of a new
    // check box, pass only when nonUserEvents_ is set, and they make no sound.
    if (userCaused) {
        auto& hooks = GuiFramework();
        // The sound hook gets the control pointer, so it must run before the callback, which may
        // delete the control.
        if (playSound && hooks.playGuiEventSound) hooks.playGuiEventSound(event, id, control);
        callback(event, id, control);
    } else if (nonUserEvents_) {
        callback(event, id, control);
    }
}

// ---------------------------------------------------------------- focus

void CDXUTDialog::FocusControl(CDXUTControl* control) {
    // Disabled or hidden buttons refuse through AcceptsFocus, and then the present focus stays
    // where it is.
    if (!control || control->HasFocus() || !control->AcceptsFocus()) return;
    // At most one control in the whole toolkit has focus, so the old one is told first, even if it
    // sits in another dialog.
    if (gToolkit.focused) gToolkit.focused->LoseFocus();
    control->GainFocus();
    gToolkit.focused = control;
}

void CDXUTDialog::DropFocus() {
    if (gToolkit.focused) gToolkit.focused->LoseFocus();
    gToolkit.focused = nullptr;
    // Capture goes with the focus: a control that no longer gets the release must not keep the
    // mouse.
    SetMouseCapture(false);
}

void CDXUTDialog::FocusFirstDefault() {
    // The list is in order of creation, so with several defaults the one created first wins. With
    // none, the present focus is left alone.
    for (auto& control : controls_) {
        if (!control->GetIsDefault()) continue;
        if (gToolkit.focused) gToolkit.focused->LoseFocus();
        gToolkit.focused = nullptr;
        SetMouseCapture(false);
        gToolkit.focused = control.get();
        control->GainFocus();
        return;
    }
}

CDXUTControl* CDXUTDialog::NextFocusCandidate(CDXUTControl* control) {
    if (!control) return nullptr;
    CDXUTDialog* dialog = control->GetDialog();
    // Stepping relies on the stored index being the control's place in its dialog's list;
    // DeleteControl renumbers to keep that true.
    int index = control->GetIndex() + 1;
    // Walk the ring to the next dialog that holds controls; bounded in case the links never lead back.
    for (int hops = 0; index >= dialog->ControlCount() && hops < 0xFFFF; ++hops) {
        // In a dialog of 3 controls, index 2 steps to 3, which is past the end, so the search goes
        // on at 0 in the next dialog. An empty dialog has 0 as its end too and is passed over.
        dialog = dialog->next_ ? dialog->next_ : dialog;
        index = 0;
        // Back at the starting dialog the search stops at its first control, so a lone dialog
        // wraps around.
        if (dialog == control->GetDialog()) break;
    }
    return dialog->GetControl(index);
}

CDXUTControl* CDXUTDialog::PreviousFocusCandidate(CDXUTControl* control) {
    if (!control) return nullptr;
    CDXUTDialog* dialog = control->GetDialog();
    int index = control->GetIndex() - 1;
    for (int hops = 0; index < 0 && hops < 0xFFFF; ++hops) {
        dialog = dialog->prev_ ? dialog->prev_ : dialog;
        // For an empty dialog this gives -1, which keeps the loop going to the one before it.
        index = dialog->ControlCount() - 1;
        if (dialog == control->GetDialog()) break;
    }
    return dialog->GetControl(index);
}

bool CDXUTDialog::StepFocus(bool forward) {
    CDXUTControl* start = gToolkit.focused;
    // Only the dialog that owns the focus moves it. Every path returns true, so the key counts as
    // used even when the focus stays.
    if (!start || start->GetDialog() != this) return true;
    CDXUTControl* candidate = start;
    for (int i = 0; i < 0xFFFF; ++i) {
        candidate = forward ? NextFocusCandidate(candidate) : PreviousFocusCandidate(candidate);
        // Coming back to the start means no other control was willing, so the focus stays.
        if (!candidate || candidate == start) return true;
        // The walk crosses into other dialogs of the ring, but the controls of those that take no
        // keys are skipped.
        if (!candidate->GetDialog()->keyboardInput_) continue;
        if (candidate->AcceptsFocus()) {
            gToolkit.focused->LoseFocus();
            gToolkit.focused = candidate;
            candidate->GainFocus();
            return true;
        }
    }
    return true;
}

// ---------------------------------------------------------------- hover

CDXUTControl* CDXUTDialog::ControlUnderPoint(int x, int y) {
    if (!visible_ || minimized_) return nullptr;
    // Searched from the last control to the first, so where two overlap the one created later gets
    // the mouse. x and y are relative to the dialog, below its caption.
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        CDXUTControl* control = it->get();
        if (control->IsVisible() && control->HitTest(x, y)) return control;
    }
    return nullptr;
}

void CDXUTDialog::TrackHover(int x, int y) {
    // While a drag runs the hover stays on the dragged control; HandleDrag moves mouseOver_, and a
    // quick mouse may briefly be over another.
    if (gToolkit.dragging) return;
    CDXUTControl* control = ControlUnderPoint(x, y);
    if (control == mouseOver_) return;
    // The old control is left before the new one is entered, so the hint is taken away first and
    // then set for the new control.
    if (mouseOver_) {
        mouseOver_->MouseLeave();
        TellHint(nullptr);
    }
    mouseOver_ = control;
    if (control) {
        control->MouseEnter();
        TellHint(control);
    }
}

void CDXUTDialog::LeaveMouseOver() {
    CDXUTControl* left = mouseOver_;
    if (!left) return;
    // Cleared before the control is told, so the dialog already has no hover while MouseLeave
    // runs.
    mouseOver_ = nullptr;
    left->MouseLeave();
    auto& hooks = GuiFramework();
    // The hint may by now belong to a control of another dialog, and then it must stay.
    if (hooks.hoveredControl && hooks.hoveredControl() == left) TellHint(nullptr);
}

void CDXUTDialog::RestoreControls() {
    // Both are told before their pointers are cleared. The focus may belong to another dialog, and
    // it is dropped all the same.
    if (gToolkit.focused) gToolkit.focused->LoseFocus();
    if (mouseOver_) mouseOver_->MouseLeave();
    gToolkit.focused = nullptr;
    mouseOver_ = nullptr;
    TellHint(nullptr);
    // ResetState clears the hover and focus flags, so the default control can be focused only
    // afterwards.
    for (auto& control : controls_) control->ResetState();
    if (keyboardInput_) FocusFirstDefault();
}

void CDXUTDialog::SetVisible(bool visible) {
    // A hidden dialog finds no control under the mouse and handles no mouse messages, so the hover
    // has to be ended here, at the change itself.
    if (visible_ && !visible) LeaveMouseOver();
    visible_ = visible;
}

void CDXUTDialog::SetMinimized(bool minimized) {
    if (!minimized_ && minimized) LeaveMouseOver();
    minimized_ = minimized;
}

void CDXUTDialog::EnableMouseInput(bool enable) {
    mouseInput_ = enable;
    // TrackHover is no longer reached once mouse input is off, so a hint on show would otherwise
    // stay.
    if (!enable) TellHint(nullptr);
}

// ---------------------------------------------------------------- routing

bool CDXUTDialog::HandleDrag(unsigned msg, LPARAM lParam) {
    int mx = XFromLParam(lParam), my = YFromLParam(lParam);
    // HandleMessage calls this only with a movable control of this dialog under the mouse, so
    // control is not null.
    CDXUTControl* control = mouseOver_;
    switch (msg) {
        case WM_LBUTTONDOWN:
            // The first press fixes the origin. It returns false, so the control still receives
            // the press as a normal click.
            if (!gToolkit.hasDragOrigin) {
                gToolkit.hasDragOrigin = true;
                gToolkit.dragOriginX = mx;
                gToolkit.dragOriginY = my;
            }
            return false;
        case WM_MOUSEMOVE: {
            if (!gToolkit.hasDragOrigin) return false;
            // The distance is cut to steps of 5. From an origin of 100, a mouse at 112 gives 12,
            // cut to 10.
            int dx = DragStep(mx - gToolkit.dragOriginX);
            int dy = DragStep(my - gToolkit.dragOriginY);
            if (!gToolkit.dragging) {
                // One step of 5 is still taken for an unsteady click; a drag starts at 10 pixels
                // in either direction. Once it runs, single steps count.
                if (std::abs(dx) <= 5 && std::abs(dy) <= 5) return false;
                gToolkit.dragging = true;
            }
            control->MoveControl(dx, dy);
            // The origin advances by the step and not to the mouse, so the remainder is kept: at
            // 112 it becomes 110, and the 2 pixels left count toward the next step.
            gToolkit.dragOriginX += dx;
            gToolkit.dragOriginY += dy;
            return true;
        }
        case WM_LBUTTONUP: {
            bool wasDragging = gToolkit.dragging;
            gToolkit.hasDragOrigin = false;
            gToolkit.dragOriginX = 0;
            gToolkit.dragging = false;
            // The release that ends a drag is used up, so the control does not take it for a
            // click; without a drag it goes on as usual.
            return wasDragging;
        }
        default:
            return false;
    }
}

// Returns true when the message is used up and false when others may still have it. The order of
// the steps matters: the caption comes before the minimised test, or a minimised dialog could
// never be opened again, and the focused control comes before the one under the mouse.
bool CDXUTDialog::HandleMessage(void* window, unsigned msg, WPARAM wParam, LPARAM lParam) {
    (void)window;
    // 1. Dragging of the movable control under the mouse comes before everything.
    if (mouseOver_ && mouseOver_->GetDialog() == this && mouseOver_->IsMovable() && gToolkit.dragLock != 1) {
        // HandleDrag returns false until a drag has started, so ordinary presses and moves
        // continue through the steps below.
        if (HandleDrag(msg, lParam)) return true;
    }
    // A release anywhere ends the press that set the origin, so a later hover cannot drag with the button up.
    // A drag in progress is left to its own dialog, which takes the release.
    if (msg == WM_LBUTTONUP && !gToolkit.dragging) ResetControlDrag();
    // 2.
    if (!visible_) return false;

    // 3. The caption toggles minimised.
    if (captionShown_ && (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK ||
                          msg == WM_LBUTTONUP)) {
        int mx = XFromLParam(lParam), my = YFromLParam(lParam);
        // Window coordinates, with right and bottom excluded. The caption lies at the top of the
        // dialog, and the controls begin beneath it.
        bool inside = mx >= x_ && mx < x_ + width_ && my >= y_ && my < y_ + captionHeight_;
        if (msg != WM_LBUTTONUP && inside) {
            gToolkit.captionPressed = true;
            SetMouseCapture(true);
            return true;
        }
        // Only a release that follows a press on a caption toggles; one that began on a control
        // goes on to that control.
        if (msg == WM_LBUTTONUP && gToolkit.captionPressed && inside) {
            SetMouseCapture(false);
            SetMinimized(!minimized_);
            gToolkit.captionPressed = false;
            return true;
        }
    }
    // 4.
    if (minimized_) return false;

    CDXUTControl* focused = gToolkit.focused;
    // The focus is shared by all dialogs. A control of another dialog, or a disabled one, gets
    // nothing from this one.
    bool focusedHere = focused && focused->GetDialog() == this && focused->IsEnabled();

    // 5.
    if (focusedHere && focused->HandleWindowMessage(msg, wParam, lParam)) return true;

    // 6.
    if (msg == WM_ACTIVATEAPP) {
        // toolkit focus stays on the control while the program is inactive; only its own flag
        // changes. So GainFocus can bring the focus back to the same control on return.
        if (focusedHere) {
            if (wParam)
                focused->GainFocus();
            else
                focused->LoseFocus();
        }
        // Not used up, so that other dialogs hear of the change as well.
        return false;
    }

    // 7. Keys.
    if (IsKeyMessage(msg)) {
        if (!keyboardInput_) return false;
        // The focused control goes first: an edit box needs the arrow keys that would otherwise
        // step the focus, and a button needs Space.
        if (focusedHere && focused->HandleKeyInput(msg, wParam, lParam)) return true;
        if (msg == WM_KEYUP) {
            // No hotkeys while text is being typed.
            if (gToolkit.focused && IsEditType(gToolkit.focused->GetType())) return false;
            for (auto& control : controls_) {
                // Hotkeys act when the key is released. Hotkey 0 means none, and hidden or
                // disabled controls are passed over, so the next control with the same key can
                // answer.
                if (control->GetHotkey() != 0 && static_cast<WPARAM>(control->GetHotkey()) == wParam &&
                    control->IsVisible() && control->IsEnabled()) {
                    control->PressHotkey();
                    // Leaving at once is necessary: the event may have added or deleted controls,
                    // and the loop would go on over a changed list.
                    return true;
                }
            }
            return false;
        }
        if (msg == WM_KEYDOWN) {
            switch (wParam) {
                // Tab gives focus to the first default control when nothing has it; the arrow keys
                // below only move a focus that exists.
                case VK_TAB:
                    if (gToolkit.focused)
                        StepFocus(!IsKeyDown(VK_SHIFT));
                    else
                        FocusFirstDefault();
                    return true;
                case VK_LEFT:
                case VK_UP:
                    if (!gToolkit.focused) return false;
                    return StepFocus(false);
                case VK_RIGHT:
                case VK_DOWN:
                    if (!gToolkit.focused) return false;
                    return StepFocus(true);
                default:
                    return false;
            }
        }
        return false;
    }

    // 8. Mouse.
    if (IsMouseMessage(msg)) {
        if (!mouseInput_) return false;
        // From window to dialog coordinates: with the dialog at y 100 and a shown caption of 20, a
        // mouse at 130 is at 10.
        int x = XFromLParam(lParam) - x_;
        int y = YFromLParam(lParam) - y_ - (captionShown_ ? captionHeight_ : 0);
        CDXUTControl* under = ControlUnderPoint(x, y);
        // The wheel scrolls what the pointer rests on, not a list focused elsewhere; an open drop-down keeps it.
        if (msg == WM_MOUSEWHEEL && under && under != focused && under->IsEnabled() &&
            !(focusedHere && IsOpenComboBox(*focused)) && under->HandleMouseInput(msg, x, y, wParam, lParam))
            return true;
        // The focused control sees the mouse even when the pointer is elsewhere, so a pressed
        // button learns of a release outside it.
        if (focusedHere && focused->HandleMouseInput(msg, x, y, wParam, lParam)) return true;
        if (under && under->IsEnabled()) {
            // When the control under the mouse is also the focused one, it has just declined the
            // message and is simply asked again.
            if (under->HandleMouseInput(msg, x, y, wParam, lParam)) return true;
        } else if (msg == WM_LBUTTONDOWN) {
            // A press on empty ground or on a disabled control takes the focus away, but only if
            // it belongs to this dialog.
            if (gToolkit.focused && gToolkit.focused->GetDialog() == this) {
                gToolkit.focused->LoseFocus();
                gToolkit.focused = nullptr;
            }
            return false;
        }
        // Reached only when no control used the move, so the hover does not change while a control
        // is handling the mouse itself.
        if (msg == WM_MOUSEMOVE) TrackHover(x, y);
        return false;
    }
    return false;
}

// ---------------------------------------------------------------- controls

CDXUTControl* CDXUTDialog::GetControl(int index) const {
    if (index < 0 || index >= ControlCount()) return nullptr;
    return controls_[index].get();
}

bool CDXUTDialog::HoldsControl(const CDXUTControl* control) const {
    // Only addresses are compared and nothing is read through the pointer, so this may be asked
    // about a control that has already been deleted.
    for (const auto& held : controls_)
        if (held.get() == control) return true;
    return false;
}

CDXUTControl* CDXUTDialog::FindControlById(int id) {
    // Ids need not be unique: the first in order of creation is returned. FindControl narrows the
    // search by type.
    for (auto& control : controls_)
        if (control->GetID() == id) return control.get();
    return nullptr;
}

CDXUTControl* CDXUTDialog::FindControl(int id, ControlType type) {
    for (auto& control : controls_)
        if (control->GetID() == id && control->GetType() == type) return control.get();
    return nullptr;
}

void CDXUTDialog::EnableControlById(int id, bool enable) {
    if (CDXUTControl* control = FindControlById(id)) control->Enable(enable);
}

void CDXUTDialog::DeleteControl(int id) {
    auto it = std::find_if(controls_.begin(), controls_.end(), [id](auto& c) { return c->GetID() == id; });
    if (it == controls_.end()) return;
    // The focus is dropped whichever control has it, and while that control still exists; after
    // the erase, LoseFocus could be called on freed memory.
    if (gToolkit.focused) gToolkit.focused->LoseFocus();
    gToolkit.focused = nullptr;
    SetMouseCapture(false);
    // The same holds for the hover: the pointer and the hint must go before the control does.
    if (mouseOver_ == it->get()) {
        mouseOver_ = nullptr;
        TellHint(nullptr);
    }
    controls_.erase(it);
    // Tab stepping walks by index: keep every index equal to the control's place.
    for (int i = 0; i < ControlCount(); ++i) controls_[i]->SetIndex(i);
}

void CDXUTDialog::DeleteAllControls() {
    // The controls are not told with LoseFocus as they are about to be destroyed; focus in another
    // dialog stays.
    if (gToolkit.focused && gToolkit.focused->GetDialog() == this) gToolkit.focused = nullptr;
    mouseOver_ = nullptr;
    TellHint(nullptr);
    controls_.clear();
}

HRESULT CDXUTDialog::AttachControl(CDXUTControl* control) {
    if (!control) return E_INVALIDARG;
    // The present count becomes the index, so the control must not be in the list yet at this
    // point.
    control->SetIndex(ControlCount());
    for (const auto& def : defaults_)
        if (def.type == control->GetType()) control->SetElement(def.index, def.element);
    return control->Initialize();
}

namespace {
template <class T>
std::unique_ptr<T> Allocate(CDXUTDialog* dialog) {
    // A failed allocation gives an empty pointer and no exception, in keeping with the HRESULT
    // that the creators return.
    return std::unique_ptr<T>(new (std::nothrow) T(dialog));
}

void PlaceControl(CDXUTControl* control, int x, int y, int w, int h) {
    // Both calls rebuild the rectangles, through the virtual RecalcRects, so a check box has its
    // box and text areas ready afterwards.
    control->SetLocation(x, y);
    control->SetSize(w, h);
}
}  // namespace

HRESULT CDXUTDialog::CreateStatic(int id, const wchar_t* text, int x, int y, int w, int h, bool isDefault,
                                  CDXUTStatic** out) {
    CDXUTStatic* control = nullptr;
    HRESULT hr = AddControl(Allocate<CDXUTStatic>(this), &control);
    // Written before the result is tested, so the caller's pointer is set on failure too.
    if (out) *out = control;
    if (FAILED(hr)) return hr;
    control->SetID(id);
    control->SetText(text);
    PlaceControl(control, x, y, w, h);
    control->SetIsDefault(isDefault);
    // A disabled static fails its HitTest, so labels let the mouse through to what lies beneath.
    // Enable it to make its hint appear.
    control->Enable(false);
    return S_OK;
}

HRESULT CDXUTDialog::CreateButton(int id, const wchar_t* text, int x, int y, int w, int h, int hotkey,
                                  bool isDefault, CDXUTButton** out) {
    CDXUTButton* control = nullptr;
    HRESULT hr = AddControl(Allocate<CDXUTButton>(this), &control);
    if (out) *out = control;
    if (FAILED(hr)) return hr;
    control->SetID(id);
    control->SetText(text);
    PlaceControl(control, x, y, w, h);
    control->SetHotkey(hotkey);
    control->SetIsDefault(isDefault);
    return S_OK;
}

HRESULT CDXUTDialog::CreateIcon(int id, const sRect& source, int x, int y, int w, int h, int hotkey,
                                bool isDefault, CDXUTIcon** out) {
    CDXUTIcon* control = nullptr;
    HRESULT hr = AddControl(Allocate<CDXUTIcon>(this), &control);
    if (out) *out = control;
    if (FAILED(hr)) return hr;
    control->SetID(id);
    control->SetSourceRect(source);
    PlaceControl(control, x, y, w, h);
    control->SetHotkey(hotkey);
    control->SetIsDefault(isDefault);
    return S_OK;
}

HRESULT CDXUTDialog::CreateImage(int id, TextureId texture, const sRect& source, int x, int y, int w, int h,
                                 int hotkey, bool isDefault, CDXUTImage** out) {
    CDXUTImage* control = nullptr;
    HRESULT hr = AddControl(Allocate<CDXUTImage>(this), &control);
    if (out) *out = control;
    if (FAILED(hr)) return hr;
    control->SetID(id);
    control->SetTexture(texture);
    control->SetSourceRect(source);
    PlaceControl(control, x, y, w, h);
    control->SetHotkey(hotkey);
    control->SetIsDefault(isDefault);
    // An image starts as mere decoration that lets the mouse through; enabling it makes it
    // clickable.
    control->Enable(false);
    return S_OK;
}

HRESULT CDXUTDialog::CreateCheckBox(int id, const wchar_t* text, int x, int y, int w, int h, bool checked,
                                    int hotkey, bool isDefault, CDXUTCheckBox** out) {
    CDXUTCheckBox* control = nullptr;
    HRESULT hr = AddControl(Allocate<CDXUTCheckBox>(this), &control);
    if (out) *out = control;
    if (FAILED(hr)) return hr;
    control->SetID(id);
    control->SetText(text);
    PlaceControl(control, x, y, w, h);
    control->SetHotkey(hotkey);
    control->SetIsDefault(isDefault);
    // The event carries the id, so this comes after SetID. It is marked as not caused by the user
    // and reaches the callback only if the dialog passes such events.
    control->SetCheckedState(checked, false, true);
    return S_OK;
}

HRESULT CDXUTDialog::CreateRadioButton(int id, int group, const wchar_t* text, int x, int y, int w, int h,
                                       bool checked, int hotkey, bool isDefault, CDXUTRadioButton** out) {
    CDXUTRadioButton* control = nullptr;
    HRESULT hr = AddControl(Allocate<CDXUTRadioButton>(this), &control);
    if (out) *out = control;
    if (FAILED(hr)) return hr;
    control->SetID(id);
    // The group must be set before SetRadioChecked, which clears the other buttons of that group.
    control->SetButtonGroup(group);
    control->SetText(text);
    PlaceControl(control, x, y, w, h);
    control->SetHotkey(hotkey);
    control->SetIsDefault(isDefault);
    // Creating a checked button unchecks the rest of its group, so of several created checked the
    // last one stays so. An unchecked one leaves the group alone.
    control->SetRadioChecked(checked, true, false, true);
    return S_OK;
}

bool CDXUTDialog::LayoutRect(int id, int& x, int& y, int& w, int& h) {
    // An invalid id leaves the four outputs unset; callers must stop on false, as the CreateLayout
    // functions do by returning null.
    if (!GuiLayout::IsValidId(id)) return false;
    // A control the screen makes whose row is missing, empty or off the screen is named in the log.
    GuiLayout::WarnAboutControl(id);
    sLayoutRect r = GuiLayout::Get(id);
    x = r.x;
    y = r.y;
    w = r.width;
    h = r.height;
    return true;
}

CDXUTStatic* CDXUTDialog::CreateLayoutStatic(int id, const wchar_t* text) {
    int x, y, w, h;
    if (!LayoutRect(id, x, y, w, h)) return nullptr;
    CDXUTStatic* control = nullptr;
    CreateStatic(id, text, x, y, w, h, false, &control);
    return control;
}

CDXUTButton* CDXUTDialog::CreateLayoutButton(int id, const wchar_t* text, const wchar_t* hint, int hotkey) {
    int x, y, w, h;
    if (!LayoutRect(id, x, y, w, h)) return nullptr;
    CDXUTButton* control = nullptr;
    if (FAILED(CreateButton(id, text, x, y, w, h, hotkey, false, &control))) return nullptr;
    // The hint is set after creation, so the receiver of a creation event does not see it yet.
    control->SetHint(hint);
    return control;
}

CDXUTImage* CDXUTDialog::CreateLayoutImage(int id, TextureId texture, const sRect& source,
                                           const wchar_t* hint, uint32_t colour) {
    int x, y, w, h;
    if (!LayoutRect(id, x, y, w, h)) return nullptr;
    CDXUTImage* control = nullptr;
    if (FAILED(CreateImage(id, texture, source, x, y, w, h, 0, false, &control))) return nullptr;
    control->SetHint(hint);
    control->SetColour(colour);
    return control;
}

CDXUTCheckBox* CDXUTDialog::CreateLayoutCheckBox(int id, const wchar_t* text, const wchar_t* hint, bool checked) {
    int x, y, w, h;
    if (!LayoutRect(id, x, y, w, h)) return nullptr;
    CDXUTCheckBox* control = nullptr;
    if (FAILED(CreateCheckBox(id, text, x, y, w, h, checked, 0, false, &control))) return nullptr;
    control->SetHint(hint);
    return control;
}

CDXUTRadioButton* CDXUTDialog::CreateLayoutRadioButton(int id, int group, const wchar_t* text,
                                                       const wchar_t* hint, bool checked) {
    int x, y, w, h;
    if (!LayoutRect(id, x, y, w, h)) return nullptr;
    CDXUTRadioButton* control = nullptr;
    if (FAILED(CreateRadioButton(id, group, text, x, y, w, h, checked, 0, false, &control))) return nullptr;
    control->SetHint(hint);
    return control;
}

namespace {
bool IsRadioOfGroup(const CDXUTControl* control, int group) {
    // The tag decides whether the static_cast is allowed, so it must be tested before the group is
    // read.
    return control->GetType() == DXUT_CONTROL_RADIOBUTTON &&
           static_cast<const CDXUTRadioButton*>(control)->GetButtonGroup() == group;
}
}  // namespace

void CDXUTDialog::UncheckRadioGroup(int group, bool sendEvents) {
    // Each event may add, delete or regroup controls, which would pull the list from under a running loop.
    std::vector<CDXUTControl*> radios;
    for (auto& control : controls_)
        if (IsRadioOfGroup(control.get(), group)) radios.push_back(control.get());
    for (CDXUTControl* radio : radios) {
        // Looked up again before it is touched: a deleted button is skipped.
        if (!HoldsControl(radio) || !IsRadioOfGroup(radio, group)) continue;
        // clearGroup is false here, otherwise the buttons would clear each other without end if
        // this were ever called with checked set. The events are marked as not caused by the user.
        static_cast<CDXUTRadioButton*>(radio)->SetRadioChecked(false, false, false, sendEvents);
    }
}

// ---------------------------------------------------------------- settings

void CDXUTDialog::SetCaptionText(const wchar_t* text) {
    caption_ = text ? std::wstring(text) : std::wstring();
    // The caption keeps at most 255 characters; the rest is cut.
    if (caption_.size() > 255) caption_.resize(255);
}

void CDXUTDialog::SetCornerColours(uint32_t topLeft, uint32_t topRight, uint32_t bottomLeft,
                                   uint32_t bottomRight) {
    corners_[0] = topLeft;
    corners_[1] = topRight;
    corners_[2] = bottomLeft;
    corners_[3] = bottomRight;
}

void CDXUTDialog::LeaveRing() {
    // The neighbours are joined first, while the old links can still be read. A dialog alone in
    // its ring points to itself, so the same lines leave it unchanged.
    prev_->next_ = next_;
    next_->prev_ = prev_;
    next_ = prev_ = this;
}

void CDXUTDialog::SetNextDialog(CDXUTDialog* next) {
    if (!next || next == this) {
        LeaveRing();
        return;
    }
    if (next_ == next) return;
    // The new dialog leaves its old ring first, which may be this very ring. next_ is read only
    // after that, when it is up to date.
    next->LeaveRing();
    // Inserted directly behind this dialog: from A, B in a ring, setting C as next of A gives A,
    // C, B. next_ is overwritten last because the lines before it still need the old neighbour.
    next->next_ = next_;
    next->prev_ = this;
    next_->prev_ = next;
    next_ = next;
}
