// The developer tool (F12): who controls a country, its production and diplomatic points, and an event to
// fire by its ID. Every change is a cheating report for every country. Its texts are fixed English.
#pragma once

#include "ui/dialog.h"

class cCountry;

// The event ID typed last; kept across dialogs and games of one run.
extern int gEventIdToFire;

class cDialogCheatow : public cDialog {
public:
    enum : int {
        kLayoutId = 630,   // the frame
        kTitle = 631,      // "Developer tools"
        kCountries = 632,  // the countries that take turns; row data = the country
        kControllerLabel = 633,
        kAi = 634,         // radio group 1: the computer plays it
        kHuman = 635,      // radio group 1: a human plays it
        kProduction = 636, // production points, set at every change of the text
        kDiplomacy = 637,  // diplomatic points, the same
        kEventId = 638,    // gEventIdToFire
        kFire = 639,       // fires the event of the ID
        kClose = 640,
    };

    cDialogCheatow();
    // Shows the selected country's controller and points, and the event ID.
    void Refresh();
    void OnGuiEvent(unsigned event, int controlId, CDXUTControl* control) override;

    cCountry* SelectedCountry() const { return selectedCountry_; }

private:
    cCountry* selectedCountry_ = nullptr;
};
