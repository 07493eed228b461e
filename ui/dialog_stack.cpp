// The dialog stack.
#include "ui/dialog_stack.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

#include "kit/console.h"
#include "kit/game_lock.h"
#include "framework/hint.h"
#include "gui/dxut_control.h"
#include "platform/thread_check.h"
#include "ui/dialog.h"
#include "ui/main_thread_jobs.h"

#include "kit/poison.h"

std::vector<cDialog*> gOpenDialogs;
cDialog* gTopDialog = nullptr;

namespace {

// The placeholder in use (it is never on the stack), or null.
cDialog* sPlaceholder = nullptr;

// The click that opened or closed a dialog must not be seen again by what lies beneath it.
void ResetMouseState() {
    gHint.leftHeld = false;
    gHint.leftReleased = false;
    gHint.leftReleasedNow = false;
    ResetControlDrag();
    gHint.SetHoveredControl(nullptr, false);
}

// Retires the placeholder unless it is still the top dialog.
void DropStalePlaceholder() {
    if (sPlaceholder && sPlaceholder != gTopDialog) {
        cDialog* stale = sPlaceholder;
        sPlaceholder = nullptr;
        stale->Destroy();
    }
}

// The last dialog of the stack as the top, or a placeholder over a negative-id one.
void TakeTopFromStack() {
    cDialog* last = gOpenDialogs.back();
    if (last->GetLayoutId() >= 0) {
        gTopDialog = last;
    } else {
        if (!sPlaceholder) sPlaceholder = new cDialog(kPlaceholderDialogId);
        gTopDialog = sPlaceholder;
    }
}

void CloseTop() {
    cDialog* top = gTopDialog;
    bool placeholder = top == sPlaceholder;
    if (placeholder) sPlaceholder = nullptr;
    cDialog* popped = nullptr;
    if (!gOpenDialogs.empty()) {
        popped = gOpenDialogs.back();
        gOpenDialogs.pop_back();
    }
    top->Destroy();
    // Closing the placeholder closes the negative-id dialog it stood for: the stack owns it too.
    if (placeholder && popped) popped->Destroy();
    gTopDialog = nullptr;
}

// The toolkit's drag and hover and the hint are the main thread's: the worker's open posts its reset there.
void ResetGuiStateOnMainThread(bool forgetHintSource) {
    RunOnMainThread([forgetHintSource] {
        ResetMouseState();
        if (forgetHintSource) gHint.SetSource(nullptr);
    });
}

// Closing frees dialogs that the main thread may be routing to: it is the main thread's alone.
bool RefuseOffMainThread(const char* what) {
    if (IsMainThread()) return false;
    Log(L"ERROR: %S off the main thread, refused", what);
    return true;
}

}  // namespace

void OpenDialog(cDialog* dialog, int position) {
    GameLockGuard lock(nullptr, 0);
    if (!dialog) {
        ResetGuiStateOnMainThread(false);
        return;
    }
    // The top dialog hears first of one coming over it (a pick it waits for hidden is called off then, and
    // may open its own box before this one). The worker's dialogs come while the player has no pick.
    if (position >= 0 && gTopDialog && gTopDialog != sPlaceholder && IsMainThread()) gTopDialog->OnCovered();
    int size = static_cast<int>(gOpenDialogs.size());
    int index = size + std::clamp(position, -size, 0);
    gOpenDialogs.insert(gOpenDialogs.begin() + index, dialog);
    // A dialog put beneath the top does not become the top; over a placeholder the placeholder stays.
    if (index == size || gTopDialog != sPlaceholder || !gTopDialog) gTopDialog = gOpenDialogs.back();
    DropStalePlaceholder();
    ResetGuiStateOnMainThread(true);
    NoteDialogOpened(dialog, dialog->Serial(), ClassNameOf(typeid(*dialog)));
}

void CloseTopDialogs(int count) {
    if (RefuseOffMainThread("closing dialogs")) return;
    GameLockGuard lock(nullptr, 0);
    ResetMouseState();
    while ((count > 0 || count == -1) && gTopDialog) {
        CloseTop();
        if (count > 0) --count;
        if (!gOpenDialogs.empty()) {
            TakeTopFromStack();
            gTopDialog->OnResume();
        }
    }
}

void CloseDialogsDownTo(int id) {
    if (RefuseOffMainThread("closing dialogs")) return;
    GameLockGuard lock(nullptr, 0);
    for (size_t k = gOpenDialogs.size(); k-- > 0;) {
        if (gOpenDialogs[k]->GetLayoutId() == id) {
            CloseTopDialogs(static_cast<int>(gOpenDialogs.size() - k));
            return;
        }
    }
}

cDialog* FindOpenDialog(int id) {
    GameLockGuard lock(nullptr, 0);
    for (cDialog* dialog : gOpenDialogs)
        if (dialog->GetLayoutId() == id) return dialog;
    return nullptr;
}

bool IsDialogOpen(const void* dialog) {
    GameLockGuard lock(nullptr, 0);
    return std::find(gOpenDialogs.begin(), gOpenDialogs.end(), dialog) != gOpenDialogs.end();
}

bool IsDialogSerialOpen(uint64_t serial) {
    GameLockGuard lock(nullptr, 0);
    return std::any_of(gOpenDialogs.begin(), gOpenDialogs.end(),
                       [serial](const cDialog* dialog) { return dialog->Serial() == serial; });
}

void InstallDialogStack() {
    sDialogStackQuery query;
    query.find = [](const void* address) {
        GameLockGuard lock(nullptr, 0);
        for (cDialog* dialog : gOpenDialogs)
            if (dialog == address) return sOpenDialogInfo{dialog->Serial(), ClassNameOf(typeid(*dialog))};
        return sOpenDialogInfo{};
    };
    query.isOpen = IsDialogSerialOpen;
    SetDialogStackQuery(std::move(query));
}
