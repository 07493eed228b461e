// The base of every in-game dialog and panel: a toolkit dialog with a layout id and virtual handlers.
#pragma once

#include <cstddef>

#include "gui/dxut_dialog.h"

// Which thread may do what with a dialog: the rule at the top of ui/dialog_stack.h.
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
    // Drops the event callback, stops being the top dialog if it is, and retires the dialog: it is freed
    // once the outermost callback of the framework has returned (DestroyRetiredDialogs), since the close
    // often runs inside the dialog's own message handling. A derived Destroy ends by calling this one.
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

protected:
    int layoutId_;
    cDialog* owner_ = nullptr;
};

// Frees the dialogs retired so far (the program shell calls it when its outermost callback returns; main
// thread only). A destructor may retire further dialogs: they go too.
void DestroyRetiredDialogs();
size_t RetiredDialogCount();
