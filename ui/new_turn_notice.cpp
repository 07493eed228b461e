// The new-turn notice.
#include "ui/new_turn_notice.h"

#include <string>

#include "countries/country.h"
#include "framework/gui_layout.h"
#include "framework/hint.h"
#include "framework/sound_effects.h"
#include "framework/string_base.h"
#include "game/game.h"
#include "gui/dxut_controls.h"
#include "kit/format.h"
#include "platform/win_defs.h"
#include "ui/dialog_stack.h"

#include "kit/poison.h"

namespace {
// Shows whose turn begins and closes on a key or a mouse release. The constructor fills the title
// and flag from the country, plays the sound and shows the dialog; both input handlers end in
// CloseTopDialogs, so the notice must be on top of the stack while it takes input.
constexpr sRect kFlagSource{0, 0, 128, 85};
sLayoutRect Entry(int id) { return GuiLayout::Get(id); }
}  // namespace

// Reacts to the press alone, so letting the key go does not close a second dialog.
void CloseOnEnterOrEscape(unsigned key, bool keyDown, bool) {
    if (keyDown && (key == VK_RETURN || key == VK_ESCAPE)) CloseTopDialogs(1);
}

cDialogNowejTury::cDialogNowejTury(int countryId)
    : cDialog(kLayoutId, Entry(kLayoutId).x, Entry(kLayoutId).y, Entry(kLayoutId).width, Entry(kLayoutId).height),
      countryId_(countryId) {
    cGame* game = CurrentGame();
    // An unknown country or a missing game still gives a working notice, with an empty name and
    // texture 0 for the flag.
    const cCountry* country = game ? game->countries.ById(countryId) : nullptr;
    const std::wstring name = country ? country->name : std::wstring();
    if (CDXUTStatic* title =
            CreateLayoutStatic(kTitleId, FormatToTextBuffer(gStringBase.LookupText("new_turn_title_country%s"), name))) {
        title->SetTextElement(1);
        title->textFormat = DT_CENTER | DT_VCENTER | DT_NOCLIP;
    }
    if (CDXUTImage* flag = CreateLayoutImage(kFlagId, country ? country->GetFlagTexture() : 0, kFlagSource, nullptr))
        flag->Enable(false);
    // At the effects volume: silent at 0.
    PlaySoundEffect(SFX_DRUM_ROLL);
    SetVisible(true);
}

void cDialogNowejTury::OnKeyboard(unsigned key, bool keyDown, bool altDown) { CloseOnEnterOrEscape(key, keyDown, altDown); }

// The arguments are not used: the release is read from the shared hint state, so a click anywhere
// closes the notice, not just one on its frame.
void cDialogNowejTury::OnMouse(bool, bool, bool, bool, bool, int, int, int) {
    if (gHint.leftReleased) CloseTopDialogs(1);
}
