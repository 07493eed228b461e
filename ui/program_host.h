// The program's own host: the game's calls into the real interface (dialogs, panels, screens, input).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_host.h"

// What the host needs of the program shell, which sits above the interface: how the game's input and the
// menus' input are installed. The shell fills it at start-up.
struct sProgramHostWiring {
    std::function<void()> installGameInput;
    std::function<void()> installMenuInput;
};
void SetProgramHostWiring(sProgramHostWiring wiring);

// Dialogs are built and opened on the main thread under the game lock, since building one measures text
// with the platform's fonts: asked for on the worker, the building goes to the main thread as the next
// frame's job and the worker waits for the dialog to close (a cancellation point: the wait ends when the
// game stops). The main thread returns at once; the dialog stack keeps the dialog modal. Only the main
// thread closes dialogs.
class cProgramHost : public cGameHost {
public:
    ~cProgramHost() override;

    // --- The loading screen and the screens after it (the screens fill these) ---
    void SetLoadingProgress(int percent) override;
    void ShowNextScreen() override;
    void EnterGameScreen() override;
    void InstallMenuInput() override;
    void InstallGameInput() override;

    // --- The map-screen panels (the panels fill these) ---
    void CreateGamePanels() override;
    void RenderPanels(float elapsed) override;
    void SetInterfaceForComputerTurn() override;
    void SetInterfaceForHumanTurn() override;
    void UpdateAttackOdds() override;
    void RefreshInfoPanel() override;
    void RefreshHexPanel() override;
    void RefreshUnitPanel() override;
    void PostInfoMessage(std::wstring_view text) override;
    void RefreshMinimapDate() override;
    void RestorePanelsForHumanTurn() override;
    void RefreshDiplomacyPanel() override;
    void TogglePanel(int controlId) override;
    void PressInfoPanelButton(int controlId) override;

    // --- Dialogs ---
    void ShowMessageBox(std::wstring_view caption, std::wstring_view text, eMessageIcon icon) override;
    void OpenTextDialog(std::wstring_view caption, std::wstring_view text) override;
    void OpenHandOverBox(std::wstring_view caption, std::wstring_view text) override;
    void OpenBoxUntilAcknowledged(std::wstring_view caption, std::wstring_view text) override;
    void OpenNewTurnNotice(int countryId) override;
    void ShowCombatResult(const sCombatResult& result, int delayMs) override;
    void ResumeHiddenTopDialog() override;
    bool AnyDialogOpen() override;
    void CloseOpenDialogs() override;
    void ToggleDialog(int controlId) override;
    void OpenPauseMenu() override;
    void OpenFleetsDialog(int seaNode) override;
    cUnit* FleetsDialogShip() override;
    bool FleetsDialogHasFleet() override;
    void MoveFleetsDialogSelection(int seaNode) override;
    void FleetsDialogForgetFleet(const cFleet& fleet) override;
    void FleetsDialogForgetShip(const cUnit& ship) override;
    bool ConvoysDialogOpen() override;
    void ConvoysDialogDeparture(int seaNode) override;
    void ConvoysDialogDestination(int seaNode) override;
    void ShowConvoysDialog() override;
    void OpenConvoyResults(int countryId) override;
    // The sea-battle screen, built on the main thread; the worker polls every 200 ms without the lock
    // until it has closed. Asked for on the main thread, the battle is fought automatically.
    void FightSeaBattle(cSeaBattle& battle) override;

    // --- The computer shows its actions ---
    void CenterAtHex(int column, int row) override;
    void SleepDelay(const char* key, int milliseconds) override;
    void PlayComputerMove(sUnitMove& move) override;
    bool FramesPaused() override;

    // --- Input for the top dialog ---
    bool ShiftHeld() override;
    bool MayScrollMap() override;
    void AdvanceTopDialogCountdown(float elapsed) override;
    // The event choice dialog on the main thread; the worker waits for its answer without the lock (a
    // cancellation point). A saved-and-left e-mail game closes the window once the dialog has closed.
    int ChooseEventOption(const sEventChoiceRequest& request) override;
    void OpenEventDialog(const sEventChoiceRequest& request, std::function<void(int)> chosen) override;
    bool TopDialogTakesKey(unsigned key, bool down, bool alt) override;
    bool DialogShown() override;
    bool CallOffMapPick() override;
    bool TopDialogTakesMouse(bool left, bool right, bool middle, bool side1, bool side2, int wheelDelta, int x,
                             int y) override;

    // A box opened until acknowledged: its texts and the serial of its dialog (0 while none is open).
    struct sHeldBox {
        std::wstring caption, text;
        uint64_t serial = 0;
    };

private:
    // Opens the held boxes not open now, on the main thread after what was asked for before.
    void ReopenHeldBoxes();

    // Read and written on the main thread alone; shared with the boxes, whose button drops their entry.
    std::shared_ptr<std::vector<sHeldBox>> held_ = std::make_shared<std::vector<sHeldBox>>();
};

class cDialog;
// The worker's one way of waiting for the main thread: `open` runs there as the next frame's job (false: it
// opened nothing), then the worker polls `stillOpen` without the game lock every `poll` until it is false.
// Each poll is a cancellation point (it throws when the game stops).
void OpenAndWaitOnMainThread(std::function<bool()> open, std::function<bool()> stillOpen, std::chrono::milliseconds poll,
                             const wchar_t* what);
// Builds the dialog and opens it on top of the stack, on the main thread under the game lock: at once there,
// else as the next frame's job. With `wait`, the worker returns once the dialog has closed (it throws when
// the game stops); the main thread never waits. The builder must own what it reads (copies, not references).
void OpenOnMainThread(std::function<cDialog*()> build, bool wait);
