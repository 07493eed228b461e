// The orientation choice dialog.
#include "ui/orientation_dialog.h"

#include <string>

#include "countries/country.h"
#include "framework/game_session.h"
#include "framework/gui_layout.h"
#include "framework/string_base.h"
#include "game/diplomacy_order.h"
#include "game/game.h"
#include "gui/dxut_controls.h"
#include "kit/format.h"
#include "kit/helpers.h"
#include "platform/win_defs.h"
#include "ui/dialog_stack.h"

#include "kit/poison.h"

// Offers a country's possible new orientations and hands the choice to the dialog's owner. The
// constructor makes a button for each candidate, using the orientation's value as the control id,
// so a click already carries the answer. A random pick is replayed as a click on one of those
// buttons, and Escape as a click on cancel, so answers take one path through OnGuiEvent: store the
// result, tell the owner, close.
int gMultipleChoiceResult = cDialogWyborow::kCancelled;

namespace {

const wchar_t* Text(const char* key) { return gStringBase.LookupText(key); }

// The default branch covers the pro-communist orientation and would also name any value not
// listed.
const char* CandidateKey(int orientation) {
    switch (orientation) {
        case kFirmDemocracy: return "diplomacy_elections_democracy";
        case kNationalistRegime: return "diplomacy_elections_nationalist_regime";
        case kCommunistRegime: return "diplomacy_elections_communist_regime";
        case kProAllied: return "diplomacy_elections_pro_allied";
        case kProAxis: return "diplomacy_elections_pro_axis";
        default: return "diplomacy_elections_pro_communist";
    }
}

sLayoutRect Entry(int id) { return GuiLayout::Get(id); }

}  // namespace

cDialogWyborow::cDialogWyborow(int countryId, bool elections)
    : cDialog(kLayoutId, Entry(kLayoutId).x, Entry(kLayoutId).y, Entry(kLayoutId).width, Entry(kLayoutId).height) {
    // Reset first, so an answer left by an earlier dialog cannot be read as this one's.
    gMultipleChoiceResult = kCancelled;
    auto* game = dynamic_cast<cGame*>(gGame);
    const cCountry* country = game ? game->CountryById(countryId) : nullptr;
    const std::wstring name = country ? country->name : L"";
    // The elections flag changes only the wording; the candidates depend on the country's
    // orientation alone.
    const char* titleKey = elections ? "diplomacy_elections_in_country_title" : "diplomacy_change_orientation_of_country_title";
    const char* questionKey = elections ? "diplomacy_elections_in_country" : "diplomacy_change_orientation_of_country";
    if (CDXUTStatic* title = CreateLayoutStatic(kTitleId, Format(Text(titleKey), name).c_str())) {
        title->SetTextElement(1);
        title->textFormat = DT_CENTER | DT_VCENTER | DT_NOCLIP;
    }
    if (CDXUTStatic* question = CreateLayoutStatic(kQuestionId, Format(Text(questionKey), name).c_str()))
        question->textFormat = DT_WORDBREAK | DT_NOCLIP;
    CreateLayoutButton(kCancelId, Text(elections ? "diplomacy_elections_cancel" : "diplomacy_change_orientation_cancel"),
                       Text(elections ? "diplomacy_elections_cancel_hint" : "diplomacy_change_orientation_cancel_hint"));
    const std::vector<int> offered = country ? OrientationCandidates(country->orientation) : std::vector<int>();
    // The layout entry follows the candidate's place in the list, while the button's id is the
    // orientation itself. The array's size caps the loop at three.
    for (size_t i = 0; i < offered.size() && i < candidates_.size(); ++i) {
        int x, y, w, h;
        if (!LayoutRect(kFirstCandidate + static_cast<int>(i), x, y, w, h)) continue;
        // Counted only once a rectangle is found, so the array has no gaps: if the second of three
        // has none, it holds the first and third and the count is 2. The random pick relies on
        // this, since it must find a button for its choice.
        candidates_[candidateCount_++] = offered[i];
        CreateButton(offered[i], Text(CandidateKey(offered[i])), x, y, w, h);
    }
    // With nothing to choose from, as for an unknown country, there is no random button.
    if (candidateCount_ > 0) {
        int x, y, w, h;
        if (LayoutRect(kRandomRect, x, y, w, h)) CreateButton(kRandomId, Text("diplomacy_elections_random"), x, y, w, h);
    }
    SetVisible(true);
}

void cDialogWyborow::OnGuiEvent(unsigned event, int controlId, CDXUTControl* control) {
    if (controlId == kRandomId) {
        // Chance picks one of the candidates, each as likely.
        if (candidateCount_ == 0) return;
        // The range includes both ends: three candidates give an index from 0 to 2.
        const int pick = candidates_[RandomRange(0, candidateCount_ - 1)];
        if (CDXUTControl* button = FindControlById(pick)) SendControlEvent(event, true, button, true);
        // The replayed event carries the candidate's own id and does the answering, so the random
        // button's event stops here.
        return;
    }
    // The test needs the orientations to be consecutive values from the first to the last. Ids
    // outside them, apart from cancel, are dropped without closing.
    const bool candidate = controlId >= kFirmDemocracy && controlId <= kProCommunist;
    if (!candidate && controlId != kCancelId) return;
    // The result is stored before the owner is told, so the owner can already read it while
    // handling the answer, and the dialog closes only after that.
    gMultipleChoiceResult = candidate ? controlId : kCancelled;
    AnswerOwner(event, controlId, control);
    CloseTopDialogs(1);
}

// Escape goes through the cancel button, so the owner gets its answer; Enter has no effect here.
void cDialogWyborow::OnKeyboard(unsigned key, bool keyDown, bool) {
    if (keyDown && key == VK_ESCAPE) PressButton(kCancelId);
}
