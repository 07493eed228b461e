// The research dialog: the current country's six researched technologies and an investment in each.
#pragma once

#include "ui/dialog.h"

class cCountry;

class cDialogResearchu : public cDialog {
public:
    enum : int {
        kLayoutId = 790,        // the frame (not dragged)
        kTitle = 792,           // "research_title"
        kNameColumn = 794,      // layout rectangles of the columns: x, width and height of their rows
        kLevelColumn = 795,
        kPictureColumn = 796,
        kProgressColumn = 797,
        kPriceColumn = 798,
        kInvestColumn = 799,
        kClose = 800,           // closes the dialog (Enter, Escape)
        kNameBase = 1000,       // + row: the technology's name
        kLevelBase = 1010,      // + row: its level
        kPictureBase = 1020,    // + row: the investments under way, a skin picture
        kProgressBase = 1030,   // + row: "progress/needed"
        kPriceBase = 1040,      // + row: the price of one investment
        kInvestBase = 1050,     // + row: invest once
        kSkinInvestmentCell = 13,  // the skin's investment pictures, one under the other for 0-3
        kRows = 6,
    };
    // The technology of each row: artillery, tanks, aircraft, submarines, warships, nuclear.
    static constexpr int kTechnologies[kRows] = {0, 1, 3, 4, 5, 6};

    cDialogResearchu();
    void OnGuiEvent(unsigned event, int controlId, CDXUTControl* control) override;
    void OnKeyboard(unsigned key, bool keyDown, bool altDown) override;
    // Every row anew from the country's values.
    void Refresh();

private:
    cCountry* Country();
    int countryId_ = 0;
};
