// The base of every in-game dialog and panel: a toolkit dialog with a layout id, a frame, a countdown and an
// owner that receives its answer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gui/dxut_dialog.h"

class CDXUTFrame;

// What a dialog does when its countdown runs out.
enum CountdownAction : int32_t {
    kCountdownNothing = 0,
    kCountdownCloseTop = 1,  // CloseTopDialogs (1): the dialog closes itself
    kCountdownHide = 2,
    kCountdownShow = 3,
};

// Which thread may do what with a dialog: the rule at the top of ui/dialog_stack.h.
class cDialog : public CDXUTDialog {
public:
    // The short form: only the layout id, no controls, no event callback (the panels and the dialog
    // stack's placeholder).
    explicit cDialog(int layoutId);
    // The long form, for dialogs on the stack: an id above 0 gets a movable frame of that id over the
    // rectangle (the player drags the dialog by it); events go to the top dialog (OnTopDialogGuiEvent).
    cDialog(int layoutId, int x, int y, int width, int height);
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
    // Another dialog is about to be opened over this one, the top (main thread).
    virtual void OnCovered();
    // Each frame while the countdown runs.
    virtual void OnTimer(float elapsed);
    // The country whose decision or news the dialog is: the information bar shows it while the dialog is the
    // shown top one, so that in a game of several players at one screen nobody reads another's bar. 0 for
    // none (the bar's own country).
    virtual int CountryId() const { return 0; }

    // Once a frame, for the top dialog only: counts down by the elapsed seconds, calls OnTimer, and at 0 or
    // below ends the countdown (-1) and runs its action. After kCountdownCloseTop the dialog is closed and
    // must not be touched again.
    void UpdateCountdown(float elapsed);
    bool CountdownStopped() const { return countdownStopped_ != 0; }
    void SetCountdownStopped(bool stopped) { countdownStopped_ = stopped ? 1 : 0; }
    // Seconds left; -1 means no countdown.
    float CountdownSeconds() const { return countdownSeconds_; }
    void SetCountdownSeconds(float seconds) { countdownSeconds_ = seconds; }
    CountdownAction GetCountdownAction() const { return countdownAction_; }
    void SetCountdownAction(CountdownAction action) { countdownAction_ = action; }

    // The id it was built from; also its identity on the stack. A negative id is never drawn.
    int GetLayoutId() const { return layoutId_; }
    // The dialog that receives this one's answer; null by default.
    cDialog* GetOwner() const { return owner_; }
    void SetOwner(cDialog* owner) { owner_ = owner; }
    // The frame of the long form, or null.
    CDXUTFrame* Frame() const { return frame_; }
    // Dialogs alive now (leak checks).
    static int LiveCount();
    // Given when the dialog is made, never reused (from 1): how a wait knows this dialog from a later one
    // made at the same address.
    uint64_t Serial() const { return serial_; }

protected:
    // Sends a click of the button as not caused by the player (Enter and Escape: no click sound).
    void PressButton(int controlId);
    // Hands the answer to the owner, when there is one.
    void AnswerOwner(unsigned event, int answerId, CDXUTControl* control);

    int32_t countdownStopped_ = 1;
    float countdownSeconds_ = -1.0f;
    CountdownAction countdownAction_ = kCountdownNothing;
    int layoutId_;
    cDialog* owner_ = nullptr;
    CDXUTFrame* frame_ = nullptr;

private:
    uint64_t serial_;
};

// The event callback of every dialog of the long form: the control event goes to the top dialog's
// OnGuiEvent when the top dialog is visible and the control is its own.
void OnTopDialogGuiEvent(unsigned event, int controlId, CDXUTControl* control);

// Frees the dialogs retired so far (the program shell calls it when its outermost callback returns; main
// thread only). A destructor may retire further dialogs: they go too.
void DestroyRetiredDialogs();
size_t RetiredDialogCount();
