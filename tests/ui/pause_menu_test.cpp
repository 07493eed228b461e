// The pause menu over a game and the hotkeys dialog: what each button leaves behind (state, screen, top
// dialog), the resume into an unfinished walk, the order of the abort, and the hotkeys' rows and keys.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../game/game_fixture.h"
#include "game/game.h"
#include "game/game_host.h"
#include "gui/dxut_controls.h"
#include "gui/dxut_list_box.h"
#include "platform/app.h"
#include "prefs_fixture.h"
#include "ui/confirm_dialogs.h"
#include "ui/dialog_hotkeys.h"
#include "ui/dialog_ustawien.h"
#include "ui/dialog_zapisu_gry.h"
#include "ui/main_menu.h"
#include "ui/pause_menu.h"
#include "ui/screen_hooks.h"

namespace {

// A dialog with nothing in it but its id, so that a test can stack several and tell by pointer
// which one is left.
class cNamedDialog : public cDialog {
public:
    explicit cNamedDialog(int id) : cDialog(id) {}
};

// Runs each test over a live game in the player's turn. The two hooks through which the menu
// leaves the game are replaced by lambdas that log to events, so a test can check both what ran
// and in which order.
class PauseMenu : public PrefsScreens {
protected:
    void SetUp() override {
        PrefsScreens::SetUp();
        game = new cGame(std::make_unique<cRecordingHost>());
        game->SetState(kGamePlayerTurn);
        // Clearing the pointer lets TearDown delete it again without harm, and lets a looping test
        // see that it needs a new game.
        gDeleteGameAndTextures = [this] {
            events.push_back("delete game");
            delete game;
            game = nullptr;
        };
        // The entry depends on gGame at the moment of the call: plain "list" appears only if the
        // game was already gone, so the order of the abort is checked by the text as well as by
        // the position.
        gOpenScenarioMenu = [this] { events.push_back(gGame ? "list over a game" : "list"); };
    }
    void TearDown() override {
        // Both lambdas capture this fixture, so they must not outlive it.
        gDeleteGameAndTextures = nullptr;
        gOpenScenarioMenu = nullptr;
        PrefsScreens::TearDown();
        // Null when the test has already freed the game through the hook; deleting null does
        // nothing.
        delete game;
    }
    // Sets gCurrentMenu directly, so the caller has to get rid of the menu: the button pressed
    // retires it, and DestroyRetiredMenus then frees it.
    cPauseMenu* Pause() {
        game->EnterMenuState();  // as Escape on the map does before the menu opens
        auto* menu = new cPauseMenu();
        gCurrentMenu = menu;
        return menu;
    }
    static void Press(cMenu* menu, int id) { menu->OnGuiEvent(EVENT_BUTTON_CLICKED, id, menu->FindControlById(id)); }
    // A reference into the host that the game owns: it needs a live game and must not be kept past
    // the game's deletion.
    std::vector<std::wstring>& calls() { return dynamic_cast<cRecordingHost&>(game->Host()).calls; }

    cGame* game = nullptr;
    std::vector<std::string> events;
};

}  // namespace

TEST_F(PauseMenu, OpeningClosesOnlyTheTopDialog) {
    auto* lower = new cNamedDialog(501);
    auto* upper = new cNamedDialog(502);
    OpenDialog(lower, 0);
    OpenDialog(upper, 0);
    Pause();
    // Of 501 and 502 only the upper one goes. The size is asserted first because the next line
    // indexes the list.
    ASSERT_EQ(gOpenDialogs.size(), 1u);
    EXPECT_EQ(gOpenDialogs[0], lower);
    EXPECT_EQ(game->GetState(), kGamePaused);
    EXPECT_TRUE(log.Contains(L"----- Pause Menu -----"));
}

// Both rows expect the state from before the pause, so a resume that always went to the player's
// turn would fail the second.
TEST_F(PauseMenu, ResumeReturnsToTheTurnOrToTheUnfinishedWalk) {
    const struct {
        eGameState before;
        eGameState after;
    } cases[] = {{kGamePlayerTurn, kGamePlayerTurn}, {kGamePlayerUnitMoving, kGamePlayerUnitMoving}};
    for (const auto& c : cases) {
        for (bool byEscape : {false, true}) {
            // The last digit tells the way out: a state numbered 3 would show as 30 for the button
            // and 31 for Escape.
            SCOPED_TRACE(static_cast<int>(c.before) * 10 + byEscape);
            game->SetState(c.before);
            cPauseMenu* menu = Pause();
            // Drops whatever opening the menu asked of the host, so that the comparison below sees
            // the resume's calls alone.
            calls().clear();
            if (byEscape) menu->OnKeyboard(VK_ESCAPE, true, false);
            else Press(menu, cPauseMenu::kResume);
            EXPECT_EQ(game->GetState(), c.after);
            EXPECT_EQ(calls(), std::vector<std::wstring>{L"game input"});
            EXPECT_EQ(gCurrentMenu, nullptr);
            DestroyRetiredMenus();
        }
    }
}

TEST_F(PauseMenu, SaveAndPreferencesKeepThePause) {
    for (int button : {int{cPauseMenu::kSave}, int{cPauseMenu::kPreferences}}) {
        SCOPED_TRACE(button);
        cPauseMenu* menu = Pause();
        Press(menu, button);
        EXPECT_EQ(gCurrentMenu, nullptr);
        // The menu is retired, not deleted, while its own handler runs. The count of exactly one
        // holds in the second round only because each round destroys its retired menus.
        EXPECT_EQ(RetiredMenuCount(), 1u);
        if (button == cPauseMenu::kSave) EXPECT_NE(dynamic_cast<cDialogZapisuGry*>(gTopDialog), nullptr);
        else EXPECT_NE(dynamic_cast<cDialogUstawien*>(gTopDialog), nullptr);
        EXPECT_EQ(game->GetState(), kGamePaused);
        DestroyRetiredMenus();
        // Both dialogs end the pause when they close.
        const int close = button == cPauseMenu::kSave ? int{cDialogZapisuGry::kExit} : int{cDialogUstawien::kOk};
        gTopDialog->OnGuiEvent(EVENT_BUTTON_CLICKED, close, gTopDialog->FindControlById(close));
        // This is also the state that the next round's pause starts from.
        EXPECT_EQ(game->GetState(), kGamePlayerTurn);
        EXPECT_EQ(gTopDialog, nullptr);
        DestroyRetiredDialogs();
    }
}

// Abort and Exit ask one question first (play since the last save is lost); Yes frees the game, then opens the
// list or ends the program.
TEST_F(PauseMenu, AbortAndExitAskFirstThenFreeTheGameBeforeTheListOrTheEnd) {
    // The question's text and the caption of its Yes button are compared with English words below.
    LoadEnglishTexts();
    const struct {
        int button;
        std::vector<std::string> events;
        const wchar_t* yes;
    } cases[] = {{cPauseMenu::kAbort, {"delete game", "list"}, L"Abort"},
                 {cPauseMenu::kExit, {"delete game"}, L"Exit"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        events.clear();
        // The first case's Yes deleted the game, so the second case starts here with a new one.
        if (!game) {
            game = new cGame(std::make_unique<cRecordingHost>());
            game->SetState(kGamePlayerTurn);
        }
        Press(Pause(), c.button);
        auto* question = dynamic_cast<cDialogPotwierdzenia*>(gTopDialog);
        ASSERT_NE(question, nullptr) << "asks first";
        // Until the question is answered neither hook may run, and the game must still be the
        // current one.
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(gGame, game);
        const auto* text = dynamic_cast<CDXUTStatic*>(question->FindControlById(cDialogPotwierdzenia::kTextId));
        ASSERT_NE(text, nullptr);
        EXPECT_NE(text->GetText().find(L"since the game was last saved is lost"), std::wstring::npos);
        const auto* yes = dynamic_cast<CDXUTButton*>(question->FindControlById(cDialogPotwierdzenia::kYesId));
        ASSERT_NE(yes, nullptr);
        EXPECT_EQ(yes->GetText(), c.yes);
        question->OnGuiEvent(EVENT_BUTTON_CLICKED, cDialogPotwierdzenia::kYesId, nullptr);
        // Compares the whole list in order, so an extra, missing or swapped step fails. Exit must
        // not open the scenario list.
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(gCurrentMenu, nullptr);
        EXPECT_EQ(gTopDialog, nullptr);
        EXPECT_EQ(gGame, nullptr);
        DestroyRetiredMenus();
        DestroyRetiredDialogs();
    }
}

// No (or Escape) keeps the game, paused, under the pause menu again.
TEST_F(PauseMenu, AbortAndExitAskFirstAndNoReturnsToThePauseMenu) {
    for (int button : {int{cPauseMenu::kAbort}, int{cPauseMenu::kExit}}) {
        for (bool byEscape : {false, true}) {
            SCOPED_TRACE(button * 10 + byEscape);
            // From the second round on, the game is still paused from the round before, so this
            // also covers pausing a paused game.
            Press(Pause(), button);
            auto* question = dynamic_cast<cDialogPotwierdzenia*>(gTopDialog);
            ASSERT_NE(question, nullptr);
            EXPECT_EQ(gCurrentMenu, nullptr);
            EXPECT_EQ(game->GetState(), kGamePaused);
            if (byEscape) question->OnKeyboard(VK_ESCAPE, true, false);
            else question->OnGuiEvent(EVENT_BUTTON_CLICKED, cDialogPotwierdzenia::kNoId, nullptr);
            EXPECT_TRUE(events.empty());
            EXPECT_EQ(gGame, game);
            EXPECT_EQ(gTopDialog, nullptr);
            EXPECT_NE(dynamic_cast<cPauseMenu*>(gCurrentMenu), nullptr);
            EXPECT_EQ(game->GetState(), kGamePaused);
            DestroyRetiredMenus();
            DestroyRetiredDialogs();
            // No has put a pause menu back, which nothing has closed. It is retired here, and
            // gCurrentMenu is cleared before the retired menus are destroyed, so that it is not
            // left pointing at a freed menu.
            ReplaceCurrentMenu(gCurrentMenu);
            gCurrentMenu = nullptr;
            DestroyRetiredMenus();
        }
    }
}

TEST_F(PauseMenu, HotkeysListEveryKeyOfTheMapAndCloseByButtonEnterOrEscape) {
    LoadEnglishTexts();  // the rows come from the string base
    // Every key the map screen answers (game/game_frame.cpp), by the name the list gives it.
    const std::vector<std::wstring> kKeys = {L"F1", L"F2", L"F3", L"F4", L"F5", L"F6", L"F7", L"F8", L"F12",
                                             L"Esc", L"+", L"-", L"Arrows", L"P", L"C", L"T", L"R", L"U", L"Q",
                                             L"I", L"Tab", L"A", L"D", L"H", L"Space", L"0-9", L"Ctrl+0-9"};
    // Zero is no key here but stands for the Exit button; the other two go through OnKeyboard.
    for (unsigned key : {0u, unsigned{VK_RETURN}, unsigned{VK_ESCAPE}}) {
        SCOPED_TRACE(key);
        auto* below = new cNamedDialog(501);
        OpenDialog(below, 0);
        auto* hotkeys = new cDialogSkrotowKlawiszowych();
        OpenDialog(hotkeys, 0);
        auto* list = dynamic_cast<CDXUTListBox*>(hotkeys->FindControlById(cDialogSkrotowKlawiszowych::kList));
        ASSERT_NE(list, nullptr);
        // Asserted rather than expected, since the loop uses the list's row number as an index
        // into kKeys.
        ASSERT_EQ(list->GetSize(), static_cast<int>(kKeys.size()));
        for (int row = 0; row < list->GetSize(); ++row) {
            ASSERT_EQ(list->GetItem(row)->cells.size(), 2u) << row;
            EXPECT_EQ(list->GetItem(row)->cells[0], kKeys[static_cast<size_t>(row)]);
        }
        // Three samples tie keys to their descriptions; rows count from 0, so F5 is row 4 and Tab,
        // the 21st key, is row 20.
        EXPECT_EQ(list->GetItem(0)->cells, (std::vector<std::wstring>{L"F1", L"Preferences"}));
        EXPECT_EQ(list->GetItem(4)->cells, (std::vector<std::wstring>{L"F5", L"Show/hide unit names"}));
        EXPECT_EQ(list->GetItem(20)->cells, (std::vector<std::wstring>{L"Tab", L"Show next active unit"}));
        // The list was already full before this call, so a fill that did not clear it first would
        // leave 54 rows instead of 27.
        hotkeys->FillHotkeyList();
        EXPECT_EQ(list->GetSize(), static_cast<int>(kKeys.size())) << "filled anew, not appended";
        if (key == 0) hotkeys->OnGuiEvent(EVENT_BUTTON_CLICKED, cDialogSkrotowKlawiszowych::kExit, nullptr);
        else hotkeys->OnKeyboard(key, true, false);
        // Only the hotkeys dialog may close; the one beneath it comes back on top and is cleared
        // away before the next round opens its own pair.
        EXPECT_EQ(gTopDialog, below);
        CloseTopDialogs(-1);
        DestroyRetiredDialogs();
    }
}
