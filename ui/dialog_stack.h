// The stack of open in-game dialogs: the top one alone takes input; all are drawn bottom to top.
#pragma once

// Threads. GUI objects (dialogs, panels, screens, controls, the toolkit's focus, hover and drag, the hint)
// belong to the main thread. The one rule for the worker:
// - it builds a dialog while holding the game lock, opens it with OpenDialog and never touches it again:
//   from then on the stack owns it, and the worker may only wait for it (WaitForDialogClosed follows the
//   dialog's serial number and never reads the dialog). A dialog whose building measures text with the
//   platform's fonts (the message box, the combat result and most others) is built on the main thread
//   instead: the program host posts the building as the next frame's job and waits (OpenOnMainThread,
//   ui/program_host.h);
// - a panel refresh it wants goes through RunOnMainThread (ui/main_thread_jobs.h) and runs at the next frame;
// - it never closes a dialog (CloseTopDialogs and CloseDialogsDownTo refuse off the main thread with an
//   ERROR line) and never captures the mouse (refused likewise).
// The main thread reads gCurrentMenu and gTopDialog under the game lock, since the worker changes them
// under it, and uses what it read until its callback returns: a dialog or screen that goes meanwhile is
// only retired, and freed when the outermost callback of the framework has returned (cDialog::Destroy,
// ReplaceCurrentMenu). Never wait for the worker while holding the game lock.

#include <cstdint>
#include <vector>

class cDialog;

// Bottom first. The stack owns its dialogs from OpenDialog until they are closed.
extern std::vector<cDialog*> gOpenDialogs;
// The dialog that receives input: the last of the stack, or the placeholder while the dialog that came to
// the top has a negative id; null when the stack is empty.
extern cDialog* gTopDialog;

// The id of the input-taking stand-in over a negative-id dialog.
constexpr int kPlaceholderDialogId = 675;

// Puts the dialog at size + position (0: on top, -1: beneath the top dialog, clamped to the bottom); on the
// main thread the top dialog's OnCovered comes first when it goes on top. A null dialog only resets the mouse
// state. Either thread; the mouse state is reset on the main thread.
void OpenDialog(cDialog* dialog, int position);
// Closes `count` dialogs from the top (-1: all), destroying each; the new top dialog gets OnResume.
// Main thread only.
void CloseTopDialogs(int count);
// Closes every dialog above the topmost one with that id, and that one; nothing when none is open.
// Main thread only.
void CloseDialogsDownTo(int id);
// The lowest open dialog with that id, or null.
cDialog* FindOpenDialog(int id);
// Whether the object is still on the stack (compared by address).
bool IsDialogOpen(const void* dialog);
// Whether the dialog made with that serial number is still on the stack (the wait for a dialog polls it).
bool IsDialogSerialOpen(uint64_t serial);
// Connects the stack to the game lock's dialog wait.
void InstallDialogStack();
