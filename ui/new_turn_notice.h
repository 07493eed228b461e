// The new-turn notice: the flag and name of the country whose player moves now, with a drum roll.
#pragma once

#include "ui/dialog.h"

class cDialogNowejTury : public cDialog {
public:
    enum : int {
        kLayoutId = 730,  // the frame
        kFlagId = 732,    // the country's flag
        kTitleId = 733,   // "new_turn_title_country%s" with the country's name
    };
    explicit cDialogNowejTury(int countryId);
    // Enter or Escape close it.
    void OnKeyboard(unsigned key, bool keyDown, bool altDown) override;
    // A left-button release seen since the notice opened closes it; the click that opened it does not.
    void OnMouse(bool left, bool right, bool middle, bool side1, bool side2, int wheelDelta, int x, int y) override;
    int CountryId() const override { return countryId_; }

private:
    int countryId_;
};

// Enter or Escape close the top dialog (the new-turn notice, the convoy results).
void CloseOnEnterOrEscape(unsigned key, bool keyDown, bool altDown);
