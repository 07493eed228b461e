// The in-game dialog base.
#include "ui/dialog.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "kit/console.h"
#include "kit/game_lock.h"
#include "gui/dxut_frame.h"
#include "gui/gui_element.h"
#include "platform/thread_check.h"
#include "ui/dialog_stack.h"

#include "kit/poison.h"

namespace {
std::atomic<int> sLiveDialogs = 0;
// A dialog may be retired on the worker (the stack drops its placeholder when the worker opens a dialog);
// it is freed on the main thread only.
std::mutex sRetiredLock;
std::vector<cDialog*> sRetiredDialogs;
std::atomic<uint64_t> sLastSerial = 0;
}  // namespace

cDialog::cDialog(int layoutId) : layoutId_(layoutId), serial_(++sLastSerial) {
    ++sLiveDialogs;
    // The main thread may be drawing or routing while the worker builds; the lock keeps them apart.
    if (gLockEnabled && !IsMainThread() && GameLockHeldByThisThread() == 0)
        Log(L"ERROR: dialog %i built off the main thread without the game lock", layoutId);
}

cDialog::cDialog(int layoutId, int x, int y, int width, int height) : cDialog(layoutId) {
    if (layoutId > 0 && SUCCEEDED(CreateFrame(layoutId, x, y, width, height, 0, &frame_)) && frame_)
        frame_->SetMovable(true);
    SetCallback(OnTopDialogGuiEvent);
}

cDialog::~cDialog() { --sLiveDialogs; }

void cDialog::UpdateCountdown(float elapsed) {
    if (countdownStopped_ || !(countdownSeconds_ >= 0.0f)) return;
    countdownSeconds_ -= elapsed;
    OnTimer(elapsed);
    if (countdownSeconds_ > 0.0f) return;
    countdownSeconds_ = -1.0f;
    switch (countdownAction_) {
        case kCountdownCloseTop:
            // The dialog is retired here; nothing of it may be read after this line.
            CloseTopDialogs(1);
            return;
        case kCountdownHide: SetVisible(false); break;
        case kCountdownShow: SetVisible(true); break;
        default: break;
    }
}

void cDialog::PressButton(int controlId) {
    CDXUTControl* button = FindControlById(controlId);
    if (!button) return;
    EnableNonUserEvents(true);
    SendControlEvent(EVENT_BUTTON_CLICKED, false, button);
}

void cDialog::AnswerOwner(unsigned event, int answerId, CDXUTControl* control) {
    if (owner_) owner_->OnGuiEvent(event, answerId, control);
}

void OnTopDialogGuiEvent(unsigned event, int controlId, CDXUTControl* control) {
    cDialog* top = nullptr;
    {
        GameLockGuard lock(nullptr, 0);
        top = gTopDialog;
    }
    if (!top || !top->GetVisible()) return;
    // Only the top dialog's own controls: a dialog the worker opened over it meanwhile gets none of them.
    if (control && control->GetDialog() != top) return;
    top->OnGuiEvent(event, controlId, control);
}

int cDialog::LiveCount() { return sLiveDialogs; }

void cDialog::OnRender(float elapsed) { Draw(elapsed); }

void cDialog::Destroy() {
    SetCallback(nullptr);
    {
        GameLockGuard lock(nullptr, 0);
        // Only its own place: a panel or a lower dialog going leaves the top dialog as it is.
        if (gTopDialog == this) gTopDialog = nullptr;
        // Destroyed while still on the stack: the stack must not keep it past its freeing.
        std::erase(gOpenDialogs, this);
    }
    std::lock_guard lock(sRetiredLock);
    for (cDialog* retired : sRetiredDialogs)
        if (retired == this) return;
    sRetiredDialogs.push_back(this);
}

void DestroyRetiredDialogs() {
    if (!IsMainThread()) {
        Log(L"ERROR: dialogs freed off the main thread, refused");
        return;
    }
    for (;;) {
        std::vector<cDialog*> retired;
        {
            std::lock_guard lock(sRetiredLock);
            retired.swap(sRetiredDialogs);
        }
        if (retired.empty()) return;
        for (cDialog* dialog : retired) delete dialog;
    }
}

size_t RetiredDialogCount() {
    std::lock_guard lock(sRetiredLock);
    return sRetiredDialogs.size();
}

void cDialog::OnGuiEvent(unsigned, int, CDXUTControl*) {}
void cDialog::OnKeyboard(unsigned, bool, bool) {}
void cDialog::OnMouse(bool, bool, bool, bool, bool, int, int, int) {}
void cDialog::OnResume() {}
void cDialog::OnCovered() {}
void cDialog::OnTimer(float) {}
