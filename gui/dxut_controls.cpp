// Static text, button, check box, radio button, icon and image: input and drawing.
#include "gui/dxut_controls.h"

#include "gui/dxut_control_util.h"
#include "gui/dxut_dialog.h"
#include "platform/app.h"
#include "kit/poison.h"

namespace {
bool IsPress(unsigned msg) { return msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK; }
}  // namespace

bool CDXUTControl::HandlePressRelease(unsigned msg, int x, int y, bool& pressed,
                                      const std::function<void()>& click) {
    // dialog_ is tested here once, so the click callbacks of icon and image can use it without a
    // test of their own.
    if (!enabled_ || !visible_ || !dialog_) return false;
    if (IsPress(msg)) {
        if (!HitTest(x, y)) return false;
        pressed = true;
        SetMouseCapture(true);
        // Focus is taken even in a dialog without keyboard input: HandleMessage offers mouse
        // messages to the focused control first, which is how a release outside the control still
        // arrives here.
        if (!hasFocus_) dialog_->FocusControl(this);
        return true;
    }
    // A release without an earlier press inside belongs to something else and is passed on.
    if (msg == WM_LBUTTONUP && pressed) {
        // The flag, the capture and the focus are settled before the click runs. The receiver may
        // close the dialog or delete this control, so nothing of the control is touched after
        // click().
        pressed = false;
        SetMouseCapture(false);
        // Without keyboard input the focus was held only for the length of the press, so it is
        // given back here.
        if (!dialog_->KeyboardInput()) CDXUTDialog::DropFocus();
        // Dragging off the control before letting go cancels the click, but the release is still
        // used up.
        if (HitTest(x, y)) click();
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- static text

CDXUTStatic::CDXUTStatic(CDXUTDialog* dialog) : CDXUTControl(dialog, DXUT_CONTROL_STATIC) {}
CDXUTStatic::CDXUTStatic(CDXUTDialog* dialog, ControlType type) : CDXUTControl(dialog, type) {}

void CDXUTStatic::SetText(const wchar_t* text) {
    text_ = text ? std::wstring(text) : std::wstring();
    // Longer text is cut without notice: 5000 characters become the first 4095.
    if (text_.size() > kMaxText) text_.resize(kMaxText);
}

void CDXUTStatic::Draw(float elapsed) {
    if (!visible_ || !dialog_) return;
    sGuiElement* element = GetElement(textElement_);
    if (!element) return;
    // The element is the control's own copy, so writing the format into it affects no other
    // control. It is rewritten at each draw, so a format set directly on the element does not
    // last.
    element->textFormat = textFormat;
    // A static knows two looks only. CreateStatic disables its controls, so they are drawn in the
    // disabled colour unless they are enabled later.
    element->fontColours.Blend(enabled_ ? DXUT_STATE_NORMAL : DXUT_STATE_DISABLED, elapsed);
    dialog_->DrawElementText(text_.c_str(), element, boundingBox_, true);
}

// ---------------------------------------------------------------- button

CDXUTButton::CDXUTButton(CDXUTDialog* dialog) : CDXUTStatic(dialog, DXUT_CONTROL_BUTTON) {}
CDXUTButton::CDXUTButton(CDXUTDialog* dialog, ControlType type) : CDXUTStatic(dialog, type) {}

void CDXUTButton::ResetState() {
    // The base clears hover and focus and hides the colours; pressed_ belongs to the button and
    // has to be cleared here, or a reopened dialog could show it held down.
    CDXUTStatic::ResetState();
    pressed_ = false;
}

void CDXUTButton::Click() {
    // The event counts as caused by the user, so it is delivered even when the dialog has its
    // non-user events turned off.
    if (dialog_) dialog_->SendControlEvent(EVENT_BUTTON_CLICKED, true, this);
}

void CDXUTButton::PressHotkey() { Click(); }

bool CDXUTButton::HandleKeyInput(unsigned msg, WPARAM wParam, LPARAM) {
    // Space is the only key a button takes; others return false and go on to the dialog's hotkeys
    // and focus stepping.
    if (!enabled_ || !visible_ || wParam != VK_SPACE) return false;
    if (msg == WM_KEYDOWN) {
        pressed_ = true;
        return true;
    }
    if (msg == WM_KEYUP) {
        // Only a release that follows a press seen by this button acts. Otherwise, as when focus
        // arrived with Space already down, it is used up without an effect.
        if (pressed_) {
            // Cleared first, because the action may end in a receiver that deletes the button.
            pressed_ = false;
            OnSpaceReleased();
        }
        return true;
    }
    return false;
}

bool CDXUTButton::HandleMouseInput(unsigned msg, int x, int y, WPARAM, LPARAM) {
    return HandlePressRelease(msg, x, y, pressed_, [this] { Click(); });
}

void CDXUTButton::Draw(float elapsed) {
    if (!dialog_) return;
    int state = ControlStateOf(visible_, enabled_, pressed_, mouseOver_, hasFocus_);
    // Rate 0 snaps to the pressed colours at once; the other states fade in.
    float rate = state == DXUT_STATE_PRESSED ? 0.0f : 0.7f;
    // Elements 0 to 2 are the left, middle and right pieces of the raised button, 3 to 5 those of
    // the pressed one. The set follows pressed_ alone, while the colours follow the state.
    int base = pressed_ ? 3 : 0;
    const sRect& box = boundingBox_;
    int width = box.Width();
    sGuiElement* left = GetElement(base);
    sGuiElement* middle = GetElement(base + 1);
    sGuiElement* right = GetElement(base + 2);
    sGuiElement* textColours = nullptr;
    // The two fixed caps take 5 pixels each, so below 10 they would overlap.
    if (width < 10) {
        // Too narrow for a middle: two caps of half the width.
        int half = width / 2;
        if (left) {
            left->textureColours.Blend(state, elapsed, rate);
            dialog_->DrawElementSprite(left, {box.left, box.top, box.left + half, box.bottom});
        }
        if (right) {
            right->textureColours.Blend(state, elapsed, rate);
            // The text takes its colours from this piece when there is no middle, so its font
            // colours are blended here too.
            right->fontColours.Blend(state, elapsed, rate);
            // The right cap gets the odd pixel: a width of 7 gives 3 on the left and 4 on the
            // right.
            dialog_->DrawElementSprite(right, {box.left + half, box.top, box.right, box.bottom});
        }
        textColours = right;
    } else {
        if (left) {
            left->textureColours.Blend(state, elapsed, rate);
            dialog_->DrawElementSprite(left, {box.left, box.top, box.left + 5, box.bottom});
        }
        if (middle) {
            middle->textureColours.Blend(state, elapsed, rate);
            middle->fontColours.Blend(state, elapsed, rate);
            // Only the middle stretches; the caps keep their 5 pixels at any width.
            dialog_->DrawElementSprite(middle, {box.left + 5, box.top, box.right - 5, box.bottom});
        }
        if (right) {
            right->textureColours.Blend(state, elapsed, rate);
            dialog_->DrawElementSprite(right, {box.right - 5, box.top, box.right, box.bottom});
        }
        textColours = middle;
    }
    // The text is laid out over the whole button, caps included. It is skipped when the piece that
    // carries its colours does not exist.
    if (textColours) dialog_->DrawElementText(text_.c_str(), textColours, box, false);
}

// ---------------------------------------------------------------- check box

CDXUTCheckBox::CDXUTCheckBox(CDXUTDialog* dialog) : CDXUTButton(dialog, DXUT_CONTROL_CHECKBOX) {}
CDXUTCheckBox::CDXUTCheckBox(CDXUTDialog* dialog, ControlType type) : CDXUTButton(dialog, type) {}

void CDXUTCheckBox::RecalcRects() {
    // The base has to run first, since both rectangles below are cut from boundingBox_.
    CDXUTButton::RecalcRects();
    // The box is a square with the control's height as its side, and the text starts a quarter of
    // the height after it. With left 10 and height 20 the box spans 10 to 30 and the text begins
    // at 35.
    box_ = {boundingBox_.left, boundingBox_.top, boundingBox_.left + boundingBox_.Height(),
            boundingBox_.bottom};
    textRect_ = boundingBox_;
    textRect_.left += static_cast<int>(1.25 * boundingBox_.Height());
}

// The box is tested separately because it sticks out of the bounding box when the control is
// narrower than it is high.
bool CDXUTCheckBox::HitTest(int x, int y) { return boundingBox_.Contains(x, y) || box_.Contains(x, y); }

void CDXUTCheckBox::SetCheckedState(bool checked, bool userCaused, bool sendEvent) {
    // The state is stored before the event goes out, so a receiver that calls GetChecked reads the
    // new value.
    checked_ = checked;
    if (sendEvent && dialog_) dialog_->SendControlEvent(EVENT_CHECKBOX_CHANGED, userCaused, this);
}

// Space, a click and the hotkey all end here for a check box; the radio button overrides it so
// that it never toggles off.
void CDXUTCheckBox::Activate() { SetCheckedState(!checked_, true, true); }

void CDXUTCheckBox::PressHotkey() { Activate(); }

bool CDXUTCheckBox::HandleMouseInput(unsigned msg, int x, int y, WPARAM, LPARAM) {
    if (!enabled_ || !visible_ || !dialog_) return false;
    if (IsPress(msg)) {
        if (!HitTest(x, y)) return false;
        pressed_ = true;
        SetMouseCapture(true);
        // Unlike HandlePressRelease, a check box takes focus only where the dialog accepts keys,
        // so the release has no focus to give back.
        if (!hasFocus_ && dialog_->KeyboardInput()) dialog_->FocusControl(this);
        return true;
    }
    if (msg == WM_LBUTTONUP && pressed_) {
        pressed_ = false;
        SetMouseCapture(false);
        // This runs last: the receiver of the change may delete the control. Letting go outside
        // leaves the check mark as it was.
        if (HitTest(x, y)) Activate();
        return true;
    }
    return false;
}

void CDXUTCheckBox::Draw(float elapsed) {
    if (!dialog_) return;
    int state = ControlStateOf(visible_, enabled_, pressed_, mouseOver_, hasFocus_);
    // Element 0 is the empty box, element 1 the checked one. Each has its own blend, so both are
    // snapped with rate 0 and a toggle does not fade.
    sGuiElement* element = GetElement(checked_ ? 1 : 0);
    if (!element) return;
    element->textureColours.Blend(state, elapsed, 0.0f);
    element->fontColours.Blend(state, elapsed, 0.0f);
    dialog_->DrawElementSprite(element, box_);
    dialog_->DrawElementText(text_.c_str(), element, textRect_, true);
}

// ---------------------------------------------------------------- radio button

CDXUTRadioButton::CDXUTRadioButton(CDXUTDialog* dialog) : CDXUTCheckBox(dialog, DXUT_CONTROL_RADIOBUTTON) {}

void CDXUTRadioButton::SetRadioChecked(bool checked, bool clearGroup, bool userCaused, bool sendEvent) {
    // The dialog is kept in a local because this button may be gone after the group's events, and
    // its members with it.
    CDXUTDialog* dialog = dialog_;
    if (checked && clearGroup && dialog) {
        // Only a button that was in the list before can be recognised as deleted by its absence
        // afterwards; one that was never in it carries on.
        bool held = dialog->HoldsControl(this);
        dialog->UncheckRadioGroup(group_, sendEvent);
        // The group's events may have deleted this button.
        if (held && !dialog->HoldsControl(this)) return;
    }
    // This comes after the group was cleared, because UncheckRadioGroup also unchecks this button
    // if the dialog holds it.
    checked_ = checked;
    if (sendEvent && dialog) dialog->SendControlEvent(EVENT_RADIOBUTTON_CHANGED, userCaused, this);
}

// A click on a checked button keeps it checked and still reports it.
void CDXUTRadioButton::Activate() {
    CDXUTDialog* dialog = dialog_;
    if (!dialog) return;
    bool held = dialog->HoldsControl(this);
    // The button itself is part of the group, so clicking one that is already checked first
    // reports it unchecked as a non-user event, then checked as a user event.
    dialog->UncheckRadioGroup(group_, true);
    if (held && !dialog->HoldsControl(this)) return;  // deleted by a receiver of the group's events
    checked_ = true;
    dialog->SendControlEvent(EVENT_RADIOBUTTON_CHANGED, true, this);
}

// Arguments in order: checked, clear the group, caused by the user, send events. The result
// matches a click.
void CDXUTRadioButton::PressHotkey() { SetRadioChecked(true, true, true, true); }

// ---------------------------------------------------------------- icon

CDXUTIcon::CDXUTIcon(CDXUTDialog* dialog) : CDXUTControl(dialog, DXUT_CONTROL_ICON) {
    // Its own element: slightly transparent when idle, white in every other visible state, snapped.
    sGuiElement element;
    // This is element 0. Should the dialog hold a default element 0 for icons, AttachControl
    // copies that over this one.
    element.SetTexture(0, {}, 0xDCFFFFFF);
    element.textureColours.states[DXUT_STATE_DISABLED] = 0xFFFFFFFF;
    element.textureColours.states[DXUT_STATE_FOCUS] = 0xFFFFFFFF;
    element.textureColours.states[DXUT_STATE_MOUSEOVER] = 0xFFFFFFFF;
    element.textureColours.states[DXUT_STATE_PRESSED] = 0xFFFFFFFF;
    elements_.push_back(element);
}

void CDXUTIcon::SetSourceRect(const sRect& source) {
    // A source from 0 to 32 gives the rows 0 to 32, 32 to 64 and 64 to 96, so the texture needs
    // all three looks directly below one another.
    int h = source.Height();
    for (int row = 0; row < 3; ++row) {
        rows_[row] = source;
        OffsetRect(rows_[row], 0, h * row);
    }
}

void CDXUTIcon::ResetState() {
    CDXUTControl::ResetState();
    pressed_ = false;
}

void CDXUTIcon::PressHotkey() {
    if (dialog_) dialog_->SendControlEvent(EVENT_BUTTON_CLICKED, true, this);
}

bool CDXUTIcon::HandleMouseInput(unsigned msg, int x, int y, WPARAM, LPARAM) {
    return HandlePressRelease(msg, x, y, pressed_, [this] { dialog_->SendControlEvent(EVENT_BUTTON_CLICKED, true, this); });
}

void CDXUTIcon::Draw(float elapsed) {
    if (!visible_ || !dialog_ || elements_.empty()) return;
    sGuiElement& element = elements_[0];
    // Row 1 is the normal look; pressed and focused icons keep it and differ only in their colour
    // state.
    int row = 1, state = DXUT_STATE_NORMAL;
    // The order of the tests matches ControlStateOf; the hidden case has already returned above.
    if (!enabled_) {
        row = 0;
        state = DXUT_STATE_DISABLED;
    } else if (pressed_) {
        state = DXUT_STATE_PRESSED;
    } else if (mouseOver_) {
        row = 2;
        state = DXUT_STATE_MOUSEOVER;
    } else if (hasFocus_) {
        state = DXUT_STATE_FOCUS;
    }
    element.textureSlot = 0;
    // Slot and rectangle are written at each draw, so the picture is changed through SetSourceRect
    // and not through the element.
    element.textureRect = rows_[row];
    element.textureColours.Blend(state, elapsed, 0.0f);
    dialog_->DrawElementSprite(&element, boundingBox_);
}

// ---------------------------------------------------------------- image

CDXUTImage::CDXUTImage(CDXUTDialog* dialog) : CDXUTControl(dialog, DXUT_CONTROL_IMAGE) {}

void CDXUTImage::ResetState() {
    CDXUTControl::ResetState();
    pressed_ = false;
}

void CDXUTImage::PressHotkey() {
    if (dialog_) dialog_->SendControlEvent(EVENT_BUTTON_CLICKED, true, this);
}

bool CDXUTImage::HandleKeyInput(unsigned msg, WPARAM wParam, LPARAM) {
    // CreateImage leaves an image disabled, so it takes no keys until someone enables it.
    if (!enabled_ || !visible_ || wParam != VK_SPACE || !dialog_) return false;
    if (msg == WM_KEYDOWN) {
        pressed_ = true;
        return true;
    }
    if (msg == WM_KEYUP) {
        if (pressed_) {
            // Cleared before the event, whose receiver may delete the image.
            pressed_ = false;
            dialog_->SendControlEvent(EVENT_BUTTON_CLICKED, true, this);
        }
        return true;
    }
    return false;
}

bool CDXUTImage::HandleMouseInput(unsigned msg, int x, int y, WPARAM, LPARAM) {
    return HandlePressRelease(msg, x, y, pressed_, [this] { dialog_->SendControlEvent(EVENT_BUTTON_CLICKED, true, this); });
}

void CDXUTImage::Draw(float) {
    if (!visible_ || !texture_ || !dialog_) return;
    // An image has no element and no blending: the colour applies at once, and hover or a press
    // does not change how it looks.
    dialog_->DrawTextureRect(texture_, source_, boundingBox_, 0.0f, colour_);
}
