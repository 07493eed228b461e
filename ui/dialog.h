// The base of every in-game dialog and panel: a toolkit dialog with a layout id and virtual handlers.
#pragma once

#include <cstdint>

#include "gui/dxut_dialog.h"

class cDialog : public CDXUTDialog {
public:
    // The short form: only the layout id, no controls, no event callback (the panels and the dialog
    // stack's placeholder).
    explicit cDialog(int layoutId);
    virtual ~cDialog();
    cDialog(const cDialog&) = delete;
    cDialog& operator=(const cDialog&) = delete;

    // Draws the dialog.
    virtual void OnRender(float elapsed);
    // Drops the event callback and the top-dialog pointer, then frees the dialog.
    virtual void Destroy();
    virtual void OnGuiEvent(unsigned event, int controlId, CDXUTControl* control);
    virtual void OnKeyboard(unsigned key, bool keyDown, bool altDown);
    virtual void OnMouse(bool left, bool right, bool middle, bool side1, bool side2, int wheelDelta, int x, int y);
    // The dialog is on top of the stack again.
    virtual void OnResume();
    // Each frame while the countdown runs.
    virtual void OnTimer(float elapsed);

    // The id it was built from; also its identity on the stack. A negative id is never drawn.
    int GetLayoutId() const { return layoutId_; }
    // The dialog that receives this one's answer; null by default.
    cDialog* GetOwner() const { return owner_; }
    void SetOwner(cDialog* owner) { owner_ = owner; }
    // Dialogs alive now (leak checks).
    static int LiveCount();
    // Given when the dialog is made, never reused (from 1): how a wait knows this dialog from a later one
    // made at the same address.
    uint64_t Serial() const { return serial_; }

protected:
    int layoutId_;
    cDialog* owner_ = nullptr;

private:
    uint64_t serial_;
};
