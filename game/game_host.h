// The host: the one narrow interface through which the game asks the user interface for what it shows.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class cFleet;
class cSeaBattle;
class cUnit;
struct sCombatResult;
struct sUnitMove;

// A fired event as the choice dialog shows it: a copy, so the dialog holds nothing of the rules.
struct sEventChoiceRequest {
    struct sOption {
        std::wstring title;
        std::wstring tooltip;
    };
    int eventId = 0;
    int countryId = 0;
    std::wstring title;
    std::wstring description;
    std::wstring image;  // the picture's file name in data\events, or empty
    std::vector<sOption> options;
    bool pbem = false;       // a play-by-e-mail game: the dialog also offers to save and leave
    int computerChoice = -1; // what a host without a player answers
};
// The answer of a choice dialog whose player saved the e-mail game and leaves the program.
inline constexpr int kEventChoiceSavedAndExit = -2;

// The rules never include the interface; the game holds a host instead. The program's host drives the
// screens; tests record the calls; tools run headless. Each issue that needs more of the interface adds
// its calls here.
class cGameHost {
public:
    enum class eMessageIcon { kInformation, kWarning, kError };

    virtual ~cGameHost() = default;

    // The loading screen's bar, 0 to 100; the program draws one frame for each call.
    virtual void SetLoadingProgress(int percent) = 0;
    // Creates the six map-screen panels anew (info, unit, attack, diplomacy, hex, minimap).
    virtual void CreateGamePanels() = 0;
    // Draws the panels that exist: the minimap, the side panels from the bottom up (the one shown last on
    // top), the information bar.
    virtual void RenderPanels(float elapsed) = 0;
    // The load is done: the screen after the loading screen becomes current (the scenario settings).
    // Called under the game lock.
    virtual void ShowNextScreen() = 0;
    // The game begins: the current screen closes and the game's own input takes over. Called under the
    // game lock.
    virtual void EnterGameScreen() = 0;
    // Input for a menu over the game (the pause menu, the save dialog) or for the game itself.
    virtual void InstallMenuInput() = 0;
    virtual void InstallGameInput() = 0;
    // The interface for a computer's turn (locked) or a human's turn (open). The game sets the state.
    virtual void SetInterfaceForComputerTurn() = 0;
    virtual void SetInterfaceForHumanTurn() = 0;
    // A message box with one button; returns when the player has closed it.
    virtual void ShowMessageBox(std::wstring_view caption, std::wstring_view text, eMessageIcon icon) = 0;
    // A text dialog with one close button opened on the dialog stack; returns at once.
    virtual void OpenTextDialog(std::wstring_view caption, std::wstring_view text) = 0;
    // The box that tells the sender of an e-mail turn where the game went: the game is over at this machine,
    // and its button leads to the main menu. Returns at once.
    virtual void OpenHandOverBox(std::wstring_view caption, std::wstring_view text) { OpenTextDialog(caption, text); }
    // A text dialog that stays until the player presses its button: closed any other way (a screen that
    // closes every dialog), it opens again when a player's turn next opens. Returns at once.
    virtual void OpenBoxUntilAcknowledged(std::wstring_view caption, std::wstring_view text) { OpenTextDialog(caption, text); }
    // The attack panel shows the odds of the selection again (it was cancelled).
    virtual void UpdateAttackOdds() = 0;
    // A click on the map in the player's turn: the top open dialog, when hidden, is told it is on top again.
    virtual void ResumeHiddenTopDialog() = 0;
    // --- The turns ---
    // Panel refreshes (only those that exist); may be asked for on the worker, which the program posts.
    virtual void RefreshInfoPanel() = 0;
    virtual void RefreshHexPanel() = 0;
    virtual void RefreshUnitPanel() = 0;
    // A text on the information panel's status line.
    virtual void PostInfoMessage(std::wstring_view text) = 0;
    // The minimap's date label shows the game's date anew.
    virtual void RefreshMinimapDate() = 0;
    // Opens the new-turn notice of the country on the dialog stack. Called under the game lock.
    virtual void OpenNewTurnNotice(int countryId) = 0;
    // After a computer's turn: the information panel back to the player, the unit panel refreshed and
    // the panels shown when the computer's turn began shown again.
    virtual void RestorePanelsForHumanTurn() = 0;
    // --- The player's orders and the map screen's input (each does nothing where there is no interface) ---
    virtual void RefreshDiplomacyPanel() {}
    // Whether any dialog is open on the dialog stack.
    virtual bool AnyDialogOpen() { return false; }
    // Every open dialog closed: a turn passing to another player leaves none of the last one's (a pick's
    // dialog left hidden would keep the next player's keys).
    virtual void CloseOpenDialogs() {}
    // The fleets dialog for the ships of the sea node.
    virtual void OpenFleetsDialog(int /*seaNode*/) {}
    // The fleets dialog's part in the map's orders: its one selected ship (null unless exactly one), whether
    // it has a fleet selected, and its selected fleets sent to the node. A fleet or ship leaving the game
    // leaves its selection.
    virtual cUnit* FleetsDialogShip() { return nullptr; }
    virtual bool FleetsDialogHasFleet() { return false; }
    virtual void MoveFleetsDialogSelection(int /*seaNode*/) {}
    virtual void FleetsDialogForgetFleet(const cFleet&) {}
    virtual void FleetsDialogForgetShip(const cUnit&) {}
    // The convoys dialog's part in the map's orders (modes 14 and 15): whether it is open (also while hidden
    // for the route), the departure port's node, the destination port's node (the convoy is created), and
    // the dialog shown again with its list refilled.
    virtual bool ConvoysDialogOpen() { return false; }
    virtual void ConvoysDialogDeparture(int /*seaNode*/) {}
    virtual void ConvoysDialogDestination(int /*seaNode*/) {}
    virtual void ShowConvoysDialog() {}
    // A panel command's dialog (purchases 336, units manager 337, research 339, reports 340, convoys 341,
    // end-turn confirmation 343, hotkeys 344) or a key's (preferences 112, developer 123): opened, or, when
    // it is open already, closed with every dialog above it.
    virtual void ToggleDialog(int /*controlId*/) {}
    // Shows or hides a map-screen panel (unit 350, hex 400, attack 450, diplomacy 600).
    virtual void TogglePanel(int /*controlId*/) {}
    // The pause menu becomes the current screen (the game has entered the menu state).
    virtual void OpenPauseMenu() {}
    // A key presses the information panel's button: its click event arrives as not caused by the user.
    virtual void PressInfoPanelButton(int /*controlId*/) {}
    // --- The end of the impulse ---
    // A sea battle with a human side, fought to its end: the program shows it on the sea-battle screen and
    // waits (without the game lock, each poll a cancellation point) until the screen is gone; without an
    // interface it is fought automatically. Called on the worker without the game lock.
    virtual void FightSeaBattle(cSeaBattle& battle);
    // The convoy results of the country's last run (the convoy results dialog); returns when the player has
    // closed it. Called without the game lock.
    virtual void OpenConvoyResults(int countryId) = 0;
    // --- The computer player shows its actions: called on the thread that plays the turn, never with the
    // game lock held; each wait is a cancellation point. Without an interface nothing is shown or slept ---
    // Centres the map view on the hex.
    virtual void CenterAtHex(int /*column*/, int /*row*/) {}
    // Sleeps the milliseconds of the delay preference named by the key ("Delay/AIMoveBefore", ...).
    virtual void SleepDelay(const char* /*key*/, int /*milliseconds*/) {}
    // Plays the player controller's started computer move to its end (the program animates it on the main
    // thread, state 10) and returns when the unit stands on a hex again. Without an interface: at once.
    virtual void PlayComputerMove(sUnitMove& move);
    // Whether the program draws no frames now (a minimised window): animations stand still.
    virtual bool FramesPaused() { return false; }
    // Opens the combat-result dialog with the record and its countdown (0: none, below 0: until clicked); on
    // the computer's thread it returns once the dialog has closed.
    virtual void ShowCombatResult(const sCombatResult& /*result*/, int /*delayMs*/) {}
    // Whether Shift is held now.
    virtual bool ShiftHeld() { return false; }
    // Whether edge and key scrolling may run: no control of the top dialog or of a panel under the mouse,
    // and the right button not dragging.
    virtual bool MayScrollMap() { return true; }
    // The top dialog's countdown advances by the elapsed seconds.
    virtual void AdvanceTopDialogCountdown(float /*elapsed*/) {}
    // A key or mouse event for the top dialog: true when one is visible and took it (the map then gets
    // nothing).
    virtual bool TopDialogTakesKey(unsigned /*key*/, bool /*down*/, bool /*alt*/) { return false; }
    virtual bool TopDialogTakesMouse(bool, bool, bool, bool, bool, int, int, int) { return false; }
    // Whether a dialog is shown over the map (a hidden one, waiting for a map click, is not).
    virtual bool DialogShown() { return false; }
    // A dialog waiting hidden for its pick on the map has it called off (Escape, a right click): the mode and
    // the marks go, the dialog comes back with its selection and a box says so. False when no pick waits.
    virtual bool CallOffMapPick() { return false; }
    // --- Scripted events ---
    // The worker asks the player of the event's country to choose: the dialog is built on the main thread and
    // the call returns the option pressed (1..n) or kEventChoiceSavedAndExit once it has closed. Never called
    // with the game lock held; the wait is a cancellation point. Without a player: the computer's choice.
    virtual int ChooseEventOption(const sEventChoiceRequest& request) { return request.computerChoice; }
    // The main thread opens the same dialog on the stack and returns at once; `chosen` runs on the main
    // thread with the answer when a button is pressed. Without a player: `chosen` runs at once.
    virtual void OpenEventDialog(const sEventChoiceRequest& request, std::function<void(int)> chosen) {
        chosen(request.computerChoice);
    }
};

// Records every call as one line, for tests: "progress 5", "panels", "render panels", "next screen",
// "game screen", "menu input", "game input", "computer turn", "human turn", "message box: <caption> |
// <text>", "text dialog: <caption> | <text>", "hand-over box: <caption> | <text>", "attack odds", "resume
// hidden dialog", "info panel", "hex panel", "unit panel", "info message: <text>", "close dialogs", "call off
// pick" (a hidden dialog's), "minimap date", "new turn notice <ID>", "restore panels", "diplomacy panel",
// "fleets dialog <node>", "dialog <id>", "panel <id>", "pause menu", "press <id>", "convoy results <ID>",
// "centre <column>,<row>", "sleep <key> <ms>", "move <unit ID> <column>,<row> -> <column>,<row>" (from, to),
// "combat result <attacker country> <defender country> <ms>", "event choice <ID>" (answered from
// `eventAnswers` in turn, then by the computer's choice), "event dialog <ID>", "sea battle <zone>" (then fought
// automatically). It plays a computer move at once, step by step, under the game lock, and never sleeps.
class cRecordingHost : public cGameHost {
public:
    void SetLoadingProgress(int percent) override;
    void CreateGamePanels() override { Record(L"panels"); }
    void RenderPanels(float) override { Record(L"render panels"); }
    void ShowNextScreen() override { Record(L"next screen"); }
    void EnterGameScreen() override { Record(L"game screen"); }
    void InstallMenuInput() override { Record(L"menu input"); }
    void InstallGameInput() override { Record(L"game input"); }
    void SetInterfaceForComputerTurn() override { Record(L"computer turn"); }
    void SetInterfaceForHumanTurn() override { Record(L"human turn"); }
    void ShowMessageBox(std::wstring_view caption, std::wstring_view text, eMessageIcon icon) override;
    void OpenTextDialog(std::wstring_view caption, std::wstring_view text) override;
    void OpenHandOverBox(std::wstring_view caption, std::wstring_view text) override;
    void UpdateAttackOdds() override { Record(L"attack odds"); }
    void ResumeHiddenTopDialog() override { Record(L"resume hidden dialog"); }
    void RefreshInfoPanel() override { Record(L"info panel"); }
    void RefreshHexPanel() override { Record(L"hex panel"); }
    void RefreshUnitPanel() override { Record(L"unit panel"); }
    void PostInfoMessage(std::wstring_view text) override;
    void RefreshMinimapDate() override { Record(L"minimap date"); }
    void OpenNewTurnNotice(int countryId) override;
    void RestorePanelsForHumanTurn() override { Record(L"restore panels"); }
    void RefreshDiplomacyPanel() override { Record(L"diplomacy panel"); }
    bool AnyDialogOpen() override { return dialogOpen; }
    void CloseOpenDialogs() override {
        Record(L"close dialogs");
        dialogOpen = dialogHidden = false;
    }
    void OpenFleetsDialog(int seaNode) override;
    void ToggleDialog(int controlId) override;
    void TogglePanel(int controlId) override;
    void OpenPauseMenu() override { Record(L"pause menu"); }
    void PressInfoPanelButton(int controlId) override;
    void OpenConvoyResults(int countryId) override;
    void CenterAtHex(int column, int row) override;
    void SleepDelay(const char* key, int milliseconds) override;
    void PlayComputerMove(sUnitMove& move) override;
    void ShowCombatResult(const sCombatResult& result, int delayMs) override;
    void FightSeaBattle(cSeaBattle& battle) override;
    bool ShiftHeld() override { return shiftHeld; }
    bool TopDialogTakesKey(unsigned, bool, bool) override { return DialogShown(); }
    bool TopDialogTakesMouse(bool, bool, bool, bool, bool, int, int, int) override { return DialogShown(); }
    bool DialogShown() override { return dialogOpen && !dialogHidden; }
    bool CallOffMapPick() override {
        if (!dialogOpen || !dialogHidden) return false;
        Record(L"call off pick");
        dialogHidden = false;
        return true;
    }
    int ChooseEventOption(const sEventChoiceRequest& request) override;
    void OpenEventDialog(const sEventChoiceRequest& request, std::function<void(int)> chosen) override;

    // Each call, in order; the worker and the main thread both record (a failed autosave's box is opened on the
    // main thread while the worker already plays), so reading it while the worker runs is the reader's risk.
    std::vector<std::wstring> calls;
    std::vector<std::wstring> combatBoxes;  // each combat result shown: its four texts as the box holds them
    std::vector<int> eventAnswers;        // the script of the choice dialogs, first answer first
    std::function<void()> onEventChoice;  // called inside each choice, e.g. to look at the lock
    bool dialogOpen = false;
    bool dialogHidden = false;  // the open top dialog waits hidden for a pick on the map
    bool shiftHeld = false;

protected:
    void Record(std::wstring call);

private:
    std::mutex callsMutex_;
};

// No interface at all, for tools and soaks: nothing is drawn, and a message box or text dialog becomes a log
// line "MESSAGE BOX: <caption>: <text>" answered at once; a computer move is played at once, the sleeps take no
// time and a combat result is only logged ("COMBAT RESULT: kind <kind>: <its texts on one line>").
class cHeadlessHost : public cGameHost {
public:
    void SetLoadingProgress(int) override {}
    void CreateGamePanels() override {}
    void RenderPanels(float) override {}
    void ShowNextScreen() override {}
    void EnterGameScreen() override {}
    void InstallMenuInput() override {}
    void InstallGameInput() override {}
    void SetInterfaceForComputerTurn() override {}
    void SetInterfaceForHumanTurn() override {}
    void ShowMessageBox(std::wstring_view caption, std::wstring_view text, eMessageIcon icon) override;
    void OpenTextDialog(std::wstring_view caption, std::wstring_view text) override;
    void UpdateAttackOdds() override {}
    void ResumeHiddenTopDialog() override {}
    void RefreshInfoPanel() override {}
    void RefreshHexPanel() override {}
    void RefreshUnitPanel() override {}
    void PostInfoMessage(std::wstring_view) override {}
    void RefreshMinimapDate() override {}
    void OpenNewTurnNotice(int) override {}
    void RestorePanelsForHumanTurn() override {}
    void OpenConvoyResults(int) override {}
    void ShowCombatResult(const sCombatResult& result, int delayMs) override;
};

// Plays a started computer move to its end at once, each step under the game lock (the hosts without
// animation).
void PlayComputerMoveAtOnce(sUnitMove& move);
