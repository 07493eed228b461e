// The in-game dialog base.
#include "ui/dialog.h"

#include <atomic>

#include "ui/dialog_stack.h"

#include "kit/poison.h"

namespace {
std::atomic<int> sLiveDialogs = 0;
std::atomic<uint64_t> sLastSerial = 0;
}

cDialog::cDialog(int layoutId) : layoutId_(layoutId), serial_(++sLastSerial) { ++sLiveDialogs; }

cDialog::~cDialog() { --sLiveDialogs; }

int cDialog::LiveCount() { return sLiveDialogs; }

void cDialog::OnRender(float elapsed) { Draw(elapsed); }

void cDialog::Destroy() {
    SetCallback(nullptr);
    gTopDialog = nullptr;
    delete this;
}

void cDialog::OnGuiEvent(unsigned, int, CDXUTControl*) {}
void cDialog::OnKeyboard(unsigned, bool, bool) {}
void cDialog::OnMouse(bool, bool, bool, bool, bool, int, int, int) {}
void cDialog::OnResume() {}
void cDialog::OnTimer(float) {}
