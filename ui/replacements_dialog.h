// The replacements dialog: buys strength for one damaged land or air unit with production points.
#pragma once

#include "ui/dialog.h"

class cJednostka;

class cDialogUzupelnien : public cDialog {
public:
    enum : int {
        kLayoutId = 840,      // the frame
        kTitle = 842,         // "Replacements for <unit>"
        kStrengthLabel = 843,
        kStrength = 844,      // strength after the replacements
        kCostLabel = 845,
        kCost = 846,          // their price
        kPointsLabel = 847,
        kPoints = 848,        // production points available
        kSlider = 849,        // 0 to the maximum
        kMax = 850,           // the slider to its maximum (M)
        kOk = 851,            // buy: the owner sees 851 (Enter)
        kCancel = 852,        // buy nothing: the owner sees 852 (Escape)
    };

    // A null unit ends the program: the panel never opens the dialog without one.
    explicit cDialogUzupelnien(cJednostka* unit);
    void OnGuiEvent(unsigned event, int controlId, CDXUTControl* control) override;
    void OnKeyboard(unsigned key, bool keyDown, bool altDown) override;
    // Fills the three value boxes from the slider.
    void UpdateValues();

    int Maximum() const { return maximum_; }

private:
    cJednostka* Unit();

    int category_;
    int unitId_;
    float costPerPoint_ = 0.0f;
    int maximum_ = 0;
};
