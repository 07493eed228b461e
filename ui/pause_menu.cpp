// The pause menu.
#include "ui/pause_menu.h"

#include "kit/console.h"
#include "framework/gui_frame.h"
#include "framework/gui_layout.h"
#include "framework/string_base.h"
#include "game/game.h"
#include "gui/dxut_controls.h"
#include "platform/app.h"
#include "kit/game_lock.h"
#include "ui/confirm_dialogs.h"
#include "ui/dialog_stack.h"
#include "ui/dialog_ustawien.h"
#include "ui/dialog_zapisu_gry.h"
#include "ui/main_menu.h"
#include "ui/screen_hooks.h"

#include "kit/poison.h"

namespace {

// Runs the menu shown over a paused game and the question asked before leaving it. The constructor
// puts the running game into its menu state and builds one button for each row of a table. A press
// on one of them clears gCurrentMenu, hands this menu to ReplaceCurrentMenu, and then either
// resumes play or opens a dialog in the menu's place. Abort and Exit share one question class: Yes
// deletes the game and goes on to the scenario list or closes the window, No builds a fresh pause
// menu.
struct sButton {
    int id;
    const char* text;
    const char* hint;
};
constexpr sButton kButtons[] = {
    {cPauseMenu::kResume, "pause_resume", "pause_resume_hint"},
    {cPauseMenu::kSave, "pause_save", "pause_save_hint"},
    {cPauseMenu::kPreferences, "pause_preferences", "pause_preferences_hint"},
    {cPauseMenu::kAbort, "pause_abort", "pause_abort_hint"},
    {cPauseMenu::kExit, "pause_exit", "pause_exit_hint"},
};

// Null when no game exists or gGame is of another type, so callers test the result before using
// it.
cGame* RunningGame() { return dynamic_cast<cGame*>(gGame); }

void DeleteGame() { DeleteGameAndTexturesFromScreen(); }

const wchar_t* Text(const char* key) { return gStringBase.LookupText(key); }

// Abort and Exit ask first, over the paused game, with one question: play since the last save would be lost.
// No is the pause menu again.
struct sLeaveTexts {
    const char* title;
    const char* question;
    const char* yes;
    const char* yesHint;
};
constexpr sLeaveTexts kAbortTexts = {"pause_abort_title", "pause_abort_question", "pause_abort_yes",
                                     "pause_abort_yes_hint"};
constexpr sLeaveTexts kExitTexts = {"pause_exit_title", "pause_exit_question", "pause_exit_yes",
                                    "pause_exit_yes_hint"};

class cLeaveQuestion : public cDialogPotwierdzenia {
public:
    // The flag picks the texts through a static function, because the base class is constructed
    // before toScenarioList_ is set.
    explicit cLeaveQuestion(bool toScenarioList)
        : cDialogPotwierdzenia(Text(Texts(toScenarioList).title), Text(Texts(toScenarioList).question),
                               Text(Texts(toScenarioList).yes), Text(Texts(toScenarioList).yesHint),
                               Text("pause_exit_no"), Text("pause_exit_no_hint")),
          toScenarioList_(toScenarioList) {}
    void OnGuiEvent(unsigned, int controlId, CDXUTControl*) override {
        if (controlId != kYesId && controlId != kNoId) return;
        CloseTopDialogs(1);
        if (controlId == kYesId) {
            // The game and its textures go before the list loads its own.
            DeleteGame();
            // Exit closes the window. Abort goes through the hook and opens nothing when no hook
            // is set.
            if (!toScenarioList_) CloseAppWindow();
            else if (gOpenScenarioMenu) gOpenScenarioMenu();
            return;
        }
        // The menu that opened this question has already been given up, so No builds a new one,
        // under the game lock because gCurrentMenu is shared.
        GameLockGuard lock(__FILE__, __LINE__);
        gCurrentMenu = new cPauseMenu();
    }

private:
    static const sLeaveTexts& Texts(bool toScenarioList) { return toScenarioList ? kAbortTexts : kExitTexts; }
    bool toScenarioList_;
};

}  // namespace

cPauseMenu::cPauseMenu() {
    Log(L"----- Pause Menu -----");
    if (cGame* game = RunningGame()) game->EnterMenuState();
    for (const sButton& button : kButtons)
        CreateLayoutButton(button.id, gStringBase.LookupText(button.text), gStringBase.LookupText(button.hint));
    CreateVersionLabel(this);
    // Closes one dialog from the top of the stack, not the whole stack.
    if (gTopDialog) CloseTopDialogs(1);
    SetVisible(true);
}

// After ReplaceCurrentMenu(this) the cases use only the locals game and controlId and no member of
// this menu. Keep to that when adding a button.
void cPauseMenu::OnGuiEvent(unsigned, int controlId, CDXUTControl*) {
    cGame* game = RunningGame();
    switch (controlId) {
        case kResume:
            gCurrentMenu = nullptr;
            if (game) game->ResumePlay();
            ReplaceCurrentMenu(this);
            break;
        case kSave:
            gCurrentMenu = nullptr;
            ReplaceCurrentMenu(this);
            // The save dialog takes the game by reference, so it opens only when there is one.
            if (game) OpenDialog(new cDialogZapisuGry(*game), 0);
            break;
        case kPreferences:
            gCurrentMenu = nullptr;
            ReplaceCurrentMenu(this);
            OpenDialog(new cDialogUstawien(), 0);
            break;
        case kAbort:
        case kExit:
            gCurrentMenu = nullptr;
            ReplaceCurrentMenu(this);
            OpenDialog(new cLeaveQuestion(controlId == kAbort), 0);
            break;
        default: break;
    }
}

void cPauseMenu::OnKeyboard(unsigned key, bool keyDown, bool) {
    // Goes through the Resume button's own case, so both ways back stay the same. The key's
    // release is ignored.
    if (keyDown && key == VK_ESCAPE) OnGuiEvent(0, kResume, FindControlById(kResume));
}

void cPauseMenu::OnRender(float elapsed) {
    const sLayoutRect frame = GuiLayout::Get(kFrame);
    // Drawn before the controls so that the buttons lie on top of the box. A layout without a size
    // draws no box.
    if (frame.width > 0 && frame.height > 0) DrawGuiFrame(frame.x, frame.y, frame.width, frame.height, -1, {});
    Draw(elapsed);
}
