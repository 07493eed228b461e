// The stack of open in-game dialogs: the top one alone takes input; all are drawn bottom to top.
#pragma once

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

// Puts the dialog at size + position (0: on top, -1: beneath the top dialog, clamped to the bottom).
// A null dialog only resets the mouse state.
void OpenDialog(cDialog* dialog, int position);
// Closes `count` dialogs from the top (-1: all), destroying each; the new top dialog gets OnResume.
void CloseTopDialogs(int count);
// Closes every dialog above the topmost one with that id, and that one; nothing when none is open.
void CloseDialogsDownTo(int id);
// The lowest open dialog with that id, or null.
cDialog* FindOpenDialog(int id);
// Whether the object is still on the stack (compared by address).
bool IsDialogOpen(const void* dialog);
// Whether the dialog made with that serial number is still on the stack (the wait for a dialog polls it).
bool IsDialogSerialOpen(uint64_t serial);
// Connects the stack to the game lock's dialog wait.
void InstallDialogStack();
