// The commanders dialog: gives a unit a commander from headquarters, or recalls the one it has.
#pragma once

#include "ui/dialog.h"
#include "units/unit.h"

class CDXUTListBox;
class cUnit;

class cDialogDowodcow : public cDialog {
public:
    enum : int {
        kLayoutId = 860,      // the frame
        kTitle = 862,
        kCommanderLabel = 863,
        kCommander = 864,     // the unit's commander
        kRecall = 865,        // send him to headquarters
        kAvailableTitle = 866,
        kAvailable = 867,     // commanders at headquarters
        kOthersTitle = 868,
        kOthers = 869,        // on the way or assigned
        kAssign = 870,        // the selected available commander takes the unit
        kExit = 871,          // close: the owner sees 871 (Escape)
    };

    // A null unit ends the program: the panel never opens the dialog without one.
    explicit cDialogDowodcow(cUnit* unit);
    void OnGuiEvent(unsigned event, int controlId, CDXUTControl* control) override;
    void OnKeyboard(unsigned key, bool keyDown, bool altDown) override;
    void Refresh();
    void FillCommanderLists();

private:
    cUnit* Unit();
    CDXUTListBox* List(int id);
    // Assign's state and hint, for the commander selected in that list (the other list chooses nobody).
    void UpdateAssign(CDXUTListBox* chosenFrom);

    int category_;
    int unitId_;
};
