// The combat result dialog.
#include "ui/combat_result_dialog.h"

#include "countries/country.h"
#include "framework/gui_layout.h"
#include "framework/hint.h"
#include "framework/string_base.h"
#include "framework/texture.h"
#include "game/game.h"
#include "gui/dxut_controls.h"
#include "gui/dxut_memo.h"
#include "kit/format.h"
#include "platform/win_defs.h"
#include "ui/dialog_stack.h"

#include "kit/poison.h"

namespace {

// Presents the result of one combat: a title by its kind, a flag and a text block for each side,
// icons for the outcomes, and a countdown. The constructor copies what it needs from the result
// into controls and does not keep the result. After that only the countdown changes, through
// fields inherited from the base dialog: OnTimer prints the seconds left, TogglePause flips the
// stopped flag, and Close sets the time to zero and takes the dialog off the stack. Buttons and
// keys lead to the same two methods.
constexpr int kSkinSlot = 2;  // GUI.png
constexpr sRect kFlagSource{0, 0, 128, 85};
// The icons' column in GUI.png: 60-pixel cells from y 150, drawn at 40 x 40.
constexpr int kIconColumnX = 380;
constexpr int kIconFirstY = 150;
constexpr int kIconCell = 60;
constexpr int kIconSize = 40;

// The position in this list is the combat kind, so the order must follow the kind numbers and a
// new title belongs at the end.
constexpr const char* kTitleKeys[] = {
    "combatresult_land_battle_title",
    "combatresult_air_fight_title",
    "combatresult_air_strike_land_title",
    "combatresult_air_strike_sea_zone_title",
    "combatresult_nuclear_title",
    "combatresult_recon_title",
    "combatresult_interception_title",
    "combatresult_shore_bombardment_title",
    "combatresult_carrier_airstrike_land_title",
    "combatresult_carrier_airstrike_sea_zone_title",
};

// Returns texture 0 for an id of zero or less, for a missing game and for an id that matches no
// country.
TextureId FlagOf(int countryId) {
    if (countryId <= 0) return 0;
    cGame* game = CurrentGame();
    const cCountry* country = game ? game->countries.ById(countryId) : nullptr;
    return country ? country->GetFlagTexture() : 0;
}

void AddFlag(cDialog& dialog, int id, int countryId) {
    const TextureId flag = FlagOf(countryId);
    // Without a country no image is made at all, while an unknown positive id still gets one with
    // texture 0.
    if (countryId <= 0) return;
    if (CDXUTImage* image = dialog.CreateLayoutImage(id, flag, kFlagSource, nullptr)) image->Enable(false);
}

}  // namespace

// The ten titles answer to kinds 0 to 9; -1 or 10 gets the title for an unknown battle and never
// reads past the table.
const char* cDialogWynikuWalki::TitleKey(int kind) {
    if (kind < 0 || kind >= static_cast<int>(std::size(kTitleKeys))) return "combatresult_unknown_battle_title";
    return kTitleKeys[kind];
}

std::wstring cDialogWynikuWalki::SideBlock(const std::wstring& text, float losses, const std::wstring& details) {
    // Every fight's summary already says what the side lost: the figure is not said twice.
    std::wstring block =
        text.empty() ? Format(gStringBase.LookupText("combat_result_main"), text, losses, details) : text + details;
    // The blank lines that close a text in the reports take no room here.
    while (!block.empty() && (block.back() == L'\n' || block.back() == L' ')) block.pop_back();
    // The block's buffer holds kBlockBytes of two-byte characters, its terminator included.
    const size_t limit = kBlockBytes / 2 - 1;
    // 8192 bytes are 4096 characters, less one for the terminator: at most 4095 stay. The trimming
    // comes first, so closing blanks do not use up that room.
    if (block.size() > limit) block.resize(limit);
    return block;
}

cDialogWynikuWalki::cDialogWynikuWalki(const sCombatResult& result, float delayMs)
    : cDialog(kLayoutId, GuiLayout::Get(kLayoutId).x, GuiLayout::Get(kLayoutId).y, GuiLayout::Get(kLayoutId).width,
              GuiLayout::Get(kLayoutId).height) {
    countdownAction_ = kCountdownCloseTop;
    // 5000 ms becomes 5.0 seconds. A delay of 0 is not below 0, so it counts as running and not as
    // waiting for the player.
    countdownSeconds_ = delayMs / 1000.0f;
    countdownStopped_ = countdownSeconds_ < 0.0f ? 1 : 0;

    if (CDXUTStatic* title = CreateLayoutStatic(kTitleId, gStringBase.LookupText(TitleKey(result.kind)))) {
        title->SetTextElement(1);
        title->textFormat = DT_CENTER | DT_VCENTER | DT_NOCLIP;
    }
    AddFlag(*this, kAttackerFlagId, result.attackerCountry);
    CreateLayoutMemo(kAttackerMemoId,
                     SideBlock(result.attackerText, result.attackerLosses, result.attackerDetails).c_str());
    AddFlag(*this, kDefenderFlagId, result.defenderCountry);
    CreateLayoutMemo(kDefenderMemoId,
                     SideBlock(result.defenderText, result.defenderLosses, result.defenderDetails).c_str());
    // This text stands until OnTimer first writes the time left over it.
    if (CDXUTStatic* label = CreateLayoutStatic(kCountdownLabelId, gStringBase.LookupText("combatresult_waiting_for_click")))
        label->textFormat = DT_CENTER | DT_VCENTER | DT_NOCLIP;
    CreateLayoutButton(kPauseId, gStringBase.LookupText("combat_result_pause"),
                       gStringBase.LookupText("combat_result_pause_hint"));
    CreateLayoutButton(kCloseId, gStringBase.LookupText("combat_result_close"),
                       gStringBase.LookupText("combat_result_close_hint"));

    // The icons hang 5 pixels below each memo, taken from the layout, so they follow when a memo
    // is moved or resized there.
    const sLayoutRect attacker = GuiLayout::Get(kAttackerMemoId), defender = GuiLayout::Get(kDefenderMemoId);
    if (result.attackerKilled)
        AddIcon(7500, 0, "combatresult_att_killed_hint", attacker.x, attacker.y + attacker.height + 5);
    // The defender's row: an icon whose flag is clear takes no place.
    const struct {
        bool shown;
        // step is the distance from this icon to the next one shown. With the killed and the city
        // icon set they stand at x and x + 70; a surrender between them would take x + 70 and push
        // the city to x + 120.
        int id, cellRow, step;
        const char* hint;
    } row[] = {
        {result.defenderKilled, 7501, 0, 70, "combatresult_def_killed_hint"},
        {result.defenderSurrendered, 7502, 1, 50, "combatresult_def_surrenders_hint"},
        {result.defenderRetreated, 7503, 2, 50, "combatresult_def_retreats_hint"},
        {result.cityAffected, 7504, 3, 50, "combatresult_def_city_affected_hint"},
        {result.portAffected, 7505, 4, 50, "combatresult_defport_affected_hint"},
        {result.navalUnitsAffected, 7506, 5, 50, "combatresult_def_naval_def_killed_hint"},
    };
    int x = defender.x;
    const int y = defender.y + defender.height + 5;
    for (const auto& icon : row) {
        if (!icon.shown) continue;
        AddIcon(icon.id, icon.cellRow, icon.hint, x, y);
        x += icon.step;
    }
    SetVisible(true);
}

// Cell row 3 starts at 150 + 3 * 60 = 330, so the source runs from (380, 330) to (440, 390).
void cDialogWynikuWalki::AddIcon(int id, int cellRow, const char* hintKey, int x, int y) {
    const int top = kIconFirstY + cellRow * kIconCell;
    CDXUTImage* image = nullptr;
    CreateImage(id, gTextureSlots[kSkinSlot].texture, {kIconColumnX, top, kIconColumnX + kIconCell, top + kIconCell}, x,
                y, kIconSize, kIconSize, 0, false, &image);
    if (!image) return;
    // Enabled, so that the hint shows.
    image->Enable(true);
    image->SetHint(gStringBase.LookupText(hintKey));
}

// Only prints the remaining seconds and leaves them unchanged; the elapsed time is not used here.
// The looked-up text is the format and must take one floating-point value.
void cDialogWynikuWalki::OnTimer(float) {
    if (CDXUTStatic* label = static_cast<CDXUTStatic*>(FindControl(kCountdownLabelId, DXUT_CONTROL_STATIC)))
        label->SetText(Format(gStringBase.LookupText("combatresult_timeout"), countdownSeconds_).c_str());
}

// The flag flips before the button is tested, so the pause works even without the button. The
// button names the next action: once paused, it offers to resume.
void cDialogWynikuWalki::TogglePause() {
    CDXUTButton* button = static_cast<CDXUTButton*>(FindControl(kPauseId, DXUT_CONTROL_BUTTON));
    const bool pause = !countdownStopped_;
    countdownStopped_ = pause ? 1 : 0;
    if (!button) return;
    button->SetText(gStringBase.LookupText(pause ? "combat_result_resume" : "combat_result_pause"));
    const wchar_t* hint = gStringBase.LookupText(pause ? "combat_result_resume_hint" : "combat_result_pause_hint");
    button->SetHint(hint);
    // The player is looking at the button: the new hint shows at once.
    gHint.SetText(hint);
}

// CloseTopDialogs takes whatever is on top of the stack, so this relies on the dialog being the
// top one. It comes last, and the callers touch no member after it.
void cDialogWynikuWalki::Close() {
    countdownSeconds_ = 0.0f;
    CloseTopDialogs(1);
}

void cDialogWynikuWalki::OnKeyboard(unsigned key, bool keyDown, bool) {
    // Without this test the release of Space would undo the pause that its press had just made.
    if (!keyDown) return;
    if (key == VK_RETURN || key == VK_ESCAPE) Close();
    else if (key == VK_SPACE) TogglePause();
}

void cDialogWynikuWalki::OnGuiEvent(unsigned, int controlId, CDXUTControl*) {
    if (controlId == kPauseId) TogglePause();
    else if (controlId == kCloseId) Close();
}
