// The hotkeys dialog: the map screen's keyboard shortcuts in a two-column list.
#pragma once

#include "ui/dialog.h"

class cDialogSkrotowKlawiszowych : public cDialog {
public:
    enum eControl {
        kTitle = 665,   // "Hotkeys"
        kDialog = 667,  // the dialog's own rectangle
        kList = 672,    // key | what it does
        kExit = 673,    // closes the dialog
    };
    static constexpr int kRowCount = 27;

    cDialogSkrotowKlawiszowych();
    void FillHotkeyList();
    void OnGuiEvent(unsigned event, int controlId, CDXUTControl* control) override;
    // Enter and Escape press the exit button.
    void OnKeyboard(unsigned key, bool keyDown, bool altDown) override;
};
