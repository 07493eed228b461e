// The orientation choice: the player picks a country's new orientation among three, lets chance pick, or
// cancels. The answer goes to the owner (the diplomacy panel) as the chosen orientation's id or cancel's.
#pragma once

#include <array>

#include "ui/dialog.h"

// After a click: the chosen orientation (0-5), or 6 for cancel; 6 from the dialog's start.
extern int gMultipleChoiceResult;

class cDialogWyborow : public cDialog {
public:
    enum : int {
        kLayoutId = 930,
        kTitleId = 932,
        kQuestionId = 933,
        kFirstCandidate = 934,  // the three candidates' rectangles, then the random button's
        kRandomRect = 937,
        kCancelId = 938,
        kRandomId = 10212,
        kCancelled = 6,
    };
    // The candidates of the country's orientation; a firm country gets only cancel.
    cDialogWyborow(int countryId, bool elections);
    void OnGuiEvent(unsigned event, int controlId, CDXUTControl* control) override;
    void OnKeyboard(unsigned key, bool keyDown, bool altDown) override;

    int CandidateCount() const { return candidateCount_; }
    int Candidate(int i) const { return candidates_[i]; }

private:
    std::array<int, 3> candidates_{};
    int candidateCount_ = 0;
};
