// The framework's callbacks and the routing of frames, input and GUI events.
#include "shell/frame_loop.h"

#include <array>
#include <new>

#include "kit/console.h"
#include "kit/fatal.h"
#include "ui/dialog_stack.h"
#include "kit/game_lock.h"
#include "framework/game_session.h"
#include "framework/hint.h"
#include "framework/music_manager.h"
#include "framework/gui_layout.h"
#include "framework/preferences.h"
#include "framework/render_frame.h"
#include "framework/skins.h"
#include "framework/sound_effects.h"
#include "framework/texture.h"
#include "game/game.h"
#include "game/map_input.h"
#include "gui/gui_resources.h"
#include "platform/app.h"
#include "platform/render.h"
#include "platform/text.h"
#include "ui/dialog.h"
#include "ui/main_thread_jobs.h"
#include "ui/menu.h"
#include "ui/panel.h"

#include "kit/poison.h"

cGameSession* gGame = nullptr;
cLine* gLine = nullptr;
FontId gArialFont = 0;

namespace {
int sCallbackDepth = 0;
bool sRenderingFrame = false;  // inside OnFrameRender: a frame asked for now would nest inside this one

// The worker changes the current screen and the top dialog under the game lock; what is read here stays
// alive until the outermost callback returns (screens and dialogs are only retired before then).
cMenu* CurrentMenu() {
    GameLockGuard lock(nullptr, 0);
    return gCurrentMenu;
}

cDialog* TopDialog() {
    GameLockGuard lock(nullptr, 0);
    return gTopDialog;
}
}  // namespace

cCallbackScope::cCallbackScope() { ++sCallbackDepth; }

cCallbackScope::~cCallbackScope() {
    if (--sCallbackDepth == 0) {
        DestroyRetiredMenus();
        DestroyRetiredDialogs();
    }
}

// ---- Device events ------------------------------------------------------------------------------------------

HRESULT OnDeviceCreated() {
    Log(L"Device create");
    CreateLayoutFonts();
    gArialFont = CreateFont(L"Arial", 15, 700);
    CreateUnitAppearanceFonts();
    CreateCityAppearanceFonts();
    for (cTexture& slot : gTextureSlots) slot.OnCreateDevice();
    if (gGame) gGame->OnDeviceCreated();
    GetGuiResources().OnDeviceCreated();
    Log(L"Device create end");
    return S_OK;
}

HRESULT OnDeviceReset() {
    Log(L"Device reset");
    // Fonts need no work on a reset here: the platform's fonts outlive the device.
    GetGuiResources().OnDeviceReset();
    delete gSprite;
    gSprite = new (std::nothrow) cSprite();
    if (!gSprite) return E_OUTOFMEMORY;
    delete gLine;
    gLine = new (std::nothrow) cLine();
    if (!gLine) return E_OUTOFMEMORY;
    Log(L"Device reset end");
    return S_OK;
}

void OnDeviceLost() {
    Log(L"Device lost");
    for (cTexture& slot : gTextureSlots) slot.OnLostDevice();
    if (gGame) gGame->OnDeviceLost();
    GetGuiResources().OnDeviceLost();
    delete gSprite;
    gSprite = nullptr;
    delete gLine;
    gLine = nullptr;
    Log(L"Device lost end");
}

void OnDeviceDestroyed() {
    Log(L"Device destroy");
    for (cTexture& slot : gTextureSlots) slot.OnDestroyDevice();
    if (gGame) gGame->OnDeviceDestroyed();
    GetGuiResources().OnDeviceDestroyed();
    ReleaseLayoutFonts();
    gArialFont = 0;
    delete gSprite;
    gSprite = nullptr;
    delete gLine;
    gLine = nullptr;
    Log(L"Device destroy end");
}

// ---- Frames -----------------------------------------------------------------------------------------------

void OnFrameRender(double, float elapsed) {
    // The worker hands over what only the main thread may do: a fatal exit (which tears the window down,
    // so before the lock: stopping the worker must not wait under it) and its sound effects.
    RunPendingFatalExit();
    PlayQueuedSoundEffects();
    // The log is written in blocks; each frame writes what both threads logged since the last, so that the
    // file is never more than a frame behind while the program waits for the player.
    gConsole.Flush();
    cCallbackScope scope;
    if (sRenderingFrame) return;
    sRenderingFrame = true;
    struct sDone {
        ~sDone() { sRenderingFrame = false; }
    } done;
    AcquireGameLock(nullptr, 0);
    // What the worker asked of the GUI since the last frame (panel refreshes), before anything is drawn.
    RunQueuedMainThreadJobs();
    HRESULT begun = BeginScene();
    if (FAILED(begun)) {
        Log(L"-- Begin scene problem (%ld)", static_cast<long>(begun));
    } else {
        ClearScene(kOpaqueBlack);
        if (gGame) {
            eGameState state = gGame->GetState();
            if (state != kGameLoading && state != kGameLoaded && state != kGameSeaBattleScreen) gGame->Render(elapsed);
        }
        // The screen is drawn twice a frame; its second draw reads the pointer again.
        if (gCurrentMenu) gCurrentMenu->OnRender(elapsed);
        if (gCurrentMenu) gCurrentMenu->OnRender(elapsed);
        for (cDialog* dialog : gOpenDialogs)
            if (dialog->GetLayoutId() >= 0 && dialog->GetVisible()) dialog->OnRender(elapsed);
        gHint.Update();
        EndScene();
    }
    ReleaseGameLock(nullptr, 0);
}

void OnMenuFrameMove(double time, float elapsed) {
    cCallbackScope scope;
    if (cMenu* menu = CurrentMenu()) menu->OnFrameMove(time, elapsed);
}

void OnMenuKeyboard(unsigned key, bool keyDown, bool altDown) {
    cCallbackScope scope;
    // A shown dialog is modal over the screen as over the paused game (a message on the loading screen, the
    // save and preferences dialogs): its Enter and Escape first, as it takes the mouse first.
    if (cDialog* top = TopDialog(); top && top->GetVisible()) {
        top->OnKeyboard(key, keyDown, altDown);
    } else if (cMenu* menu = CurrentMenu()) {
        menu->OnKeyboard(key, keyDown, altDown);
    }
}

void OnMenuMouse(bool left, bool right, bool middle, bool side1, bool side2, int wheelDelta, int x, int y) {
    cCallbackScope scope;
    gHint.TrackMouse(left, right, x, y);
    if (cMenu* menu = CurrentMenu()) menu->OnMouse(left, right, middle, side1, side2, wheelDelta, x, y);
}

// The keyboard changes hands: the releases of keys held now go to the new owner, so the map lets go of them.
void InstallMenuCallbacks() {
    ReleaseHeldKeys();
    SetFrameMoveCallback(OnMenuFrameMove);
    SetMouseCallback(OnMenuMouse, true);
    SetKeyboardCallback(OnMenuKeyboard);
    SetFrameRenderCallback(OnFrameRender);
}

namespace {
void OnGameFrameMove(double time, float elapsed) {
    cCallbackScope scope;
    if (cGame* game = CurrentGame()) game->FrameMove(time, elapsed);
}

void OnGameKeyboard(unsigned key, bool keyDown, bool altDown) {
    cCallbackScope scope;
    if (cGame* game = CurrentGame()) game->OnGameKeyboard(key, keyDown, altDown);
}

void OnGameMouse(bool left, bool right, bool middle, bool side1, bool side2, int wheelDelta, int x, int y) {
    cCallbackScope scope;
    if (cGame* game = CurrentGame()) game->OnGameMouse(left, right, middle, side1, side2, wheelDelta, x, y);
}
}  // namespace

void InstallGameCallbacks() {
    ReleaseHeldKeys();
    // Nor does the map take a press made on the screen it comes back from (a right click on the pause menu
    // would cancel its selection).
    gHint.ForgetPresses();
    SetFrameMoveCallback(OnGameFrameMove);
    SetMouseCallback(OnGameMouse, true);
    SetKeyboardCallback(OnGameKeyboard);
    SetFrameRenderCallback(OnFrameRender);
}

void InstallFrameRunner() {
    SetFrameRunner([] {
        if (sRenderingFrame) return;
        // A frame run from inside a handler: retired screens wait until the outermost callback returns.
        cCallbackScope scope;
        RunOneFrame();
    });
}

void InstallScreenWiring() {
    SetScreenWiring([](cMenu* screen) {
        InstallMenuCallbacks();
        screen->SetCallback(OnMenuGuiEvent);
    });
}

// ---- GUI events -------------------------------------------------------------------------------------------

void OnMenuGuiEvent(unsigned event, int controlId, CDXUTControl* control) {
    cCallbackScope scope;
    if (cMenu* menu = CurrentMenu()) menu->OnGuiEvent(event, controlId, control);
}

// ---- Window messages --------------------------------------------------------------------------------------

int64_t MsgProc(uint32_t message, WPARAM wParam, LPARAM lParam, bool* noFurtherProcessing) {
    cCallbackScope scope;
    bool taken = false;
    // Read once: a screen retired meanwhile lives on until this callback has returned.
    cMenu* menu = CurrentMenu();
    const bool panelsExist = !menu && gGame && gGame->GetState() != kGameLoaded;
    // The side panels from the top one down, as the player sees them over each other.
    const std::array<cPanel*, 4> sides = SidePanelsBottomUp();
    const std::array<cPanel*, 6> panels = {sides[3], sides[2], sides[1], sides[0], gMinimapPanel, gInfoPanel};
    cDialog* top = TopDialog();
    if (top && top->GetVisible()) {
        // A shown dialog is a wall: what it does not take, its empty space included, goes to nothing under it.
        // The pointer that came onto it has left the controls beneath, so no hint of theirs shows over it.
        if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) {
            {
                GameLockGuard lock(nullptr, 0);
                for (cDialog* beneath : gOpenDialogs)
                    if (beneath != top) beneath->LeaveMouseOver();
            }
            if (menu) menu->LeaveMouseOver();
            if (panelsExist)
                for (cPanel* panel : panels)
                    if (panel) panel->LeaveMouseOver();
        }
        taken = top->HandleMessage(nullptr, message, wParam, lParam);
    } else if (menu) {
        taken = menu->HandleMessage(nullptr, message, wParam, lParam);
    } else if (panelsExist) {
        // A side panel covers those beneath it: the pointer on it, over a control or not, reaches none of them.
        const bool mouse = message >= WM_MOUSEFIRST && message <= WM_MOUSELAST;
        const int x = XFromLParam(lParam), y = YFromLParam(lParam);
        bool covered = false;
        for (cPanel* panel : panels) {
            if (!panel) continue;
            if (covered) {
                if (mouse) panel->LeaveMouseOver();
                continue;
            }
            taken = panel->HandleMessage(nullptr, message, wParam, lParam);
            covered = taken || (mouse && panel->Covers(x, y));
        }
    }
    // The game tracks where a press began also when a control took it.
    if (taken && message >= WM_MOUSEFIRST && message <= WM_MOUSELAST)
        if (cGame* game = CurrentGame()) game->OnMouseTakenByControl((KeysFromWParam(wParam) & MK_LBUTTON) != 0);
    if (noFurtherProcessing) *noFurtherProcessing = taken;
    return 0;
}

// ---- Pause and shutdown -----------------------------------------------------------------------------------

void OnPauseMusic(int timePauseCount) {
    if (!gMusicManager) return;
    gMusicManager->SetVolume(timePauseCount > 0 ? 0.0f : gMusicVolume);
}

void DeleteGameAndTextures() {
    if (gGame) {
        gGame->EndGame();
        delete gGame;
    }
    gGame = nullptr;
    // Slots 0 to 2 (cursor, console, skin) stay; so does 11, the default flag, which only the logo
    // sequence loads and every later game needs.
    for (int slot = 3; slot <= 18; ++slot)
        if (slot != 11) gTextureSlots[slot].Release();
}
