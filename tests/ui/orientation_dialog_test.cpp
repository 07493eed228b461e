// The orientation choice: its candidates by the country's orientation, the answer handed to the owner, cancel,
// and chance that picks each candidate as often.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "countries/country.h"
#include "dialog_fixture.h"
#include "kit/helpers.h"
#include "tests/game/game_fixture.h"
#include "ui/orientation_dialog.h"

namespace {

// Opens the choice for country 2 under different orientations and checks which candidates it
// offers and what answer comes back. An answer leaves by two ways, the global
// gMultipleChoiceResult and the owner set with SetOwner, and the tests compare both. The
// orientation is set before a dialog is opened, and each closed dialog is freed before the next
// one opens.
struct OrientationChoice : DialogFixture {
    sCodeGame game;
    void SetOrientation(int orientation) { game->countries.ById(2)->orientation = orientation; }
};

}  // namespace

TEST_F(OrientationChoice, OffersTheCandidatesOfTheOrientationAndAnswersTheOwner) {
    const struct {
        int orientation;
        std::vector<int> candidates;
    } cases[] = {{kProAllied, {0, 4, 5}}, {kProAxis, {1, 3, 5}}, {kProCommunist, {2, 4, 3}}, {kFirmDemocracy, {}},
                 {kNationalistRegime, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orientation);
        SetOrientation(c.orientation);
        auto* dialog = Open(new cDialogWyborow(2, true));
        std::vector<int> offered;
        for (int i = 0; i < dialog->CandidateCount(); ++i) offered.push_back(dialog->Candidate(i));
        EXPECT_EQ(offered, c.candidates);
        // The random button exists only when there is something to pick from; cancel is offered in
        // both cases.
        EXPECT_EQ(dialog->FindControlById(cDialogWyborow::kRandomId) != nullptr, !c.candidates.empty());
        EXPECT_NE(dialog->FindControlById(cDialogWyborow::kCancelId), nullptr);
        cAnswerRecorder owner;
        dialog->SetOwner(&owner);
        // A candidate's number is also the id of its button. For kProAllied the second candidate
        // is 4, so button 4 is clicked; with no candidates only cancel is left.
        const int answer = c.candidates.empty() ? cDialogWyborow::kCancelId : c.candidates[1];
        Click(*dialog, answer);
        // Cancelling is reported in two forms: the global holds kCancelled, while the owner
        // receives the button's id, kCancelId.
        EXPECT_EQ(gMultipleChoiceResult, c.candidates.empty() ? cDialogWyborow::kCancelled : c.candidates[1]);
        // Comparing the whole list also catches an answer delivered twice.
        EXPECT_EQ(owner.answers, std::vector<int>{answer});
        EXPECT_TRUE(gOpenDialogs.empty());
        DestroyRetiredDialogs();
    }
    // Escape cancels; closed without an owner the answer is still stored.
    SetOrientation(kProAxis);
    auto* dialog = Open(new cDialogWyborow(2, false));
    Key(*dialog, 27);
    EXPECT_EQ(gMultipleChoiceResult, cDialogWyborow::kCancelled);
    DestroyRetiredDialogs();
    dialog = Open(new cDialogWyborow(2, false));
    Click(*dialog, kProCommunist);
    EXPECT_EQ(gMultipleChoiceResult, kProCommunist);
    DestroyRetiredDialogs();
}

TEST_F(OrientationChoice, ChancePicksEachCandidateAsOften) {
    SetOrientation(kProAxis);
    // A fixed seed makes the 300 draws the same on each run, so the bounds below cannot fail by
    // chance.
    SeedRandom(12345);
    std::map<int, int> picked;
    for (int n = 0; n < 300; ++n) {
        auto* dialog = Open(new cDialogWyborow(2, true));
        cAnswerRecorder owner;
        dialog->SetOwner(&owner);
        Click(*dialog, cDialogWyborow::kRandomId);
        ASSERT_EQ(owner.answers.size(), 1u);
        // Counts what the owner was told, which must be the orientation drawn and not kRandomId.
        ++picked[owner.answers[0]];
        // Frees the closed dialog while its owner still exists; the owner goes out of scope at the
        // end of this pass.
        DestroyRetiredDialogs();
    }
    EXPECT_EQ(picked.size(), 3u);
    for (int orientation : {kNationalistRegime, kProAllied, kProCommunist}) {
        // 300 draws over three candidates give 100 each on average; 71 to 129 passes.
        EXPECT_GT(picked[orientation], 70) << orientation;
        EXPECT_LT(picked[orientation], 130) << orientation;
    }
}
