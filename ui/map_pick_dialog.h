// A dialog that hides while the map waits for a pick of its own: the one rule of every such pick (the units
// manager's deploy, the convoys dialog's ports, the fleets dialog's move and orders).
#pragma once

#include "ui/dialog.h"

// While its pick runs the dialog stays hidden and the map takes the click; nothing is shown over an armed pick
// and no pick stays armed without its dialog:
// - the click answers the pick (the map's handlers resume the dialog, or a result opened over it does when
//   it closes);
// - a dialog opened over the running pick, Escape or a right click on the map call it off: the mode and the
//   marks go, the dialog comes back with its selection, and a box says the pick was called off;
// - the dialog closed during its pick (its own key, the end of the turn) takes the pick with it.
class cMapPickDialog : public cDialog {
public:
    using cDialog::cDialog;

    // Whether the map waits for this dialog's pick now: hidden for it while the game's mode is still a pick's.
    bool PickRunning() const;
    // See above. Nothing when no pick runs.
    void CallOffPick();

    // A running pick goes with the dialog.
    void Destroy() override;
    // A dialog opened over the running pick calls it off, unless the map opens it in answer to the pick's click.
    void OnCovered() override;
    // Back on top: a pick still armed is called off; otherwise the dialog's own Resumed.
    void OnResume() final;

protected:
    // Hides the dialog; the map now waits for the pick (the caller sets the mode and the marks).
    void StartPick();
    // The dialog is on top again (after its pick's click, or a dialog over it closed): it refills keeping its
    // selection and shows itself, at once or after its delay.
    virtual void Resumed() = 0;
    // The string base key of the box that says this dialog's pick was called off.
    virtual const char* CalledOffKey() const = 0;

private:
    // The mode and the marks go: the map waits no more.
    void EndPickOnMap();

    bool pickStarted_ = false;
};

// The top dialog when it waits hidden for its pick on the map, else null.
cMapPickDialog* RunningMapPick();
