// The in-game dialog base.
#include "ui/dialog.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "kit/console.h"
#include "kit/game_lock.h"
#include "platform/thread_check.h"
#include "ui/dialog_stack.h"

#include "kit/poison.h"

namespace {
std::atomic<int> sLiveDialogs = 0;
// A dialog may be retired on the worker (the stack drops its placeholder when the worker opens a dialog);
// it is freed on the main thread only.
std::mutex sRetiredLock;
std::vector<cDialog*> sRetiredDialogs;
}  // namespace

cDialog::cDialog(int layoutId) : layoutId_(layoutId) {
    ++sLiveDialogs;
    // The main thread may be drawing or routing while the worker builds; the lock keeps them apart.
    if (gLockEnabled && !IsMainThread() && !GameLockHeldHere())
        Log(L"ERROR: dialog %i built off the main thread without the game lock", layoutId);
}

cDialog::~cDialog() { --sLiveDialogs; }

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
void cDialog::OnTimer(float) {}
