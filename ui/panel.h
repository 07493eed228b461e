// The base of the map screen's panels and the six panel globals.
#pragma once

#include "ui/dialog.h"

// A panel is never on the dialog stack: the frame render draws it and the message router feeds it.
class cPanel : public cDialog {
public:
    explicit cPanel(int layoutId) : cDialog(layoutId) {}
    // Drawn unless the player hid it (the dialog's minimised flag).
    void OnRender(float elapsed) override;
};

// Null before the first load and after a game ends; every caller tests for null. Main thread only: a
// refresh the worker wants goes through RunOnMainThread (ui/main_thread_jobs.h).
extern cPanel* gInfoPanel;
extern cPanel* gUnitPanel;
extern cPanel* gHexPanel;
extern cPanel* gAttackPanel;
extern cPanel* gDiplomacyPanel;
extern cPanel* gMinimapPanel;
