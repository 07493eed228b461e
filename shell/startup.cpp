// Start-up, main loop and shutdown in their fixed order.
#include "shell/startup.h"

#include <ctime>
#include <fstream>
#include <string_view>

#include "kit/console.h"
#include "shell/player_makers.h"
#include "ui/dialog_stack.h"
#include "kit/fatal.h"
#include "kit/format.h"
#include "shell/frame_loop.h"
#include "kit/game_lock.h"
#include "framework/game_session.h"
#include "framework/gui_layout.h"
#include "kit/helpers.h"
#include "kit/memory_manager.h"
#include "framework/music_manager.h"
#include "framework/preferences.h"
#include "framework/sound_effects.h"
#include "framework/string_base.h"
#include "framework/version.h"
#include "platform/app.h"
#include "platform/unicode_layer.h"
#include "ui/dialog.h"
#include "ui/game_start.h"
#include "ui/intro.h"
#include "ui/main_menu.h"
#include "ui/scenario_menu.h"
#include "ui/screen_hooks.h"
#include "ui/menu.h"
#include "ui/panel.h"
#include "ui/pause_menu.h"
#include "ui/program_host.h"

#include "kit/poison.h"

namespace {

[[noreturn]] void RefuseWithoutUnicodeLayer() {
    const wchar_t* line = gStringBase.LookupText("unicows.dll_not_found,_cannot_start_application");
    std::ofstream("error.txt", std::ios::binary | std::ios::trunc) << "unicows.dll not found! cannot load game";
    // A failure never reports success: the process ends with 1.
    FatalExit(line, 1);
}

// A Settings.ini may name a screen for which no layout file ships (one without the size keys names
// 1024 x 768): the game starts at the screen of its default layout rather than not at all. Without that
// layout too, the chosen screen's file is the one reported missing.
void ChooseScreenWithLayout() {
    if (LayoutFileExists(gResolutionX, gResolutionY)) return;
    int width = Settings::kDefaultResolutionX, height = Settings::kDefaultResolutionY;
    if (!LayoutFileExists(width, height)) return;
    Log(L"WARNING: no layout file %s for the screen %i x %i; starting at %i x %i",
        LayoutFileName(gResolutionX, gResolutionY), gResolutionX, gResolutionY, width, height);
    gResolutionX = width;
    gResolutionY = height;
    // The file keeps what the game runs at, so the next start needs no warning.
    gSettingsIni.SetInteger("Main/ResolutionX", width);
    gSettingsIni.SetInteger("Main/ResolutionY", height);
}

}  // namespace

namespace {
bool sWindowContentsFreed = false;

// Everything of ours that lives on the window, in order: the worker stopped and joined, the game, the
// dialogs and the screen, the sounds, the music. Once per run: the main loop's end and the shutdown both
// ask for it.
void FreeWindowContents(bool afterFatalError) {
    if (sWindowContentsFreed) return;
    sWindowContentsFreed = true;
    // A fatal error may have unwound a frame that held the game lock; the worker could never take it to
    // end, and stopping it below joins it.
    ReleaseGameLockOfThisThread();
    // The worker stopped and joined (the game's end does it first), the game, the textures it loaded.
    if (gGame) DeleteGameAndTextures();
    // The preferences go back to Settings.ini at every exit, with or without a game (a fatal error leaves
    // the file as the game last wrote it).
    if (!afterFatalError) Settings::SaveZoom();
    CloseTopDialogs(-1);
    if (gCurrentMenu) ReplaceCurrentMenu(gCurrentMenu);
    DestroyRetiredMenus();
    DestroyRetiredDialogs();
    // The effects and the music give the sound device back before the process's statics go.
    ReleaseSounds();
    DestroyObject(gMusicManager);
    gMusicManager = nullptr;
}
}  // namespace

void StartUpBeforeWindow() {
    CreateGameLock();
    Log(L"Running %s v%.2f", kProgramTitle, kProgramVersion);
    if (!LoadUnicodeLayer()) RefuseWithoutUnicodeLayer();
    SeedRandom(static_cast<uint32_t>(std::time(nullptr)));
    Settings::Load();
    // Before the layout: a fatal error from here on shows the string base's text, not its key. Without the
    // base every label would show its key, so the start ends here naming the file (in English: there is no
    // other text to say it with).
    if (!gStringBase.Load("lang_LANGID.db", true))
        FatalExit(Format(L"ERROR: %s: it holds every text the program shows", gStringBase.LoadFailure()), 1);
    // One cut short or damaged before its first text reads as none at all.
    if (gStringBase.Size() == 0)
        FatalExit(Format(L"ERROR: lang_%s.db holds no text (empty or damaged): it holds every text the program shows",
                         gStringBase.GetLanguageCode()),
                  1);
    ChooseScreenWithLayout();
    GuiLayout::Load();
    gCurrentMenu = nullptr;
    gInfoPanel = gUnitPanel = gHexPanel = gAttackPanel = gDiplomacyPanel = gMinimapPanel = nullptr;
    gTopDialog = nullptr;
    SetDeviceCallbacks(OnDeviceCreated, OnDeviceReset, OnDeviceLost, OnDeviceDestroyed);
    SetMsgProc(MsgProc);
    SetPauseCallback(OnPauseMusic);
    SetCloseCallback(DeleteGameAndTextures);
    sWindowContentsFreed = false;
    SetLoopEndCallback([] { FreeWindowContents(false); });
    InstallDialogStack();
    InstallScreenWiring();
    gOpenScenarioMenu = OpenScenarioMenu;
    gDeleteGameAndTextures = DeleteGameAndTextures;
    InstallFrameRunner();
    SetProgramHostWiring({InstallGameCallbacks, InstallMenuCallbacks});
    // A game started from the scenario list gets the program's own host.
    gMakeGameHost = [] { return std::unique_ptr<cGameHost>(new cProgramHost()); };
}

void StartUpWindowAndIntro() {
    HRESULT created = CreateAppWindow(VersionTitle(), gResolutionX, gResolutionY, !gWindowed);
    if (FAILED(created)) {
        Log(L"ERROR: the window could not be created (%ld)", static_cast<long>(created));
        SetExitCode(1);
        return;
    }
    InitSounds();
    gMusicManager = CreateObject<MusicManager>();
    RunIntro();
}

void ShutDown(bool afterFatalError) {
    FreeWindowContents(afterFatalError);
    // The textures and fonts (through the device's lost and destroyed), the renderer and the window, unless
    // the main loop's end dropped them.
    DestroyAppWindow();
    DestroyGameLock();
}

sProgramOptions ParseProgramOptions(int argc, const char* const* argv) {
    sProgramOptions options;
    for (int k = 1; k < argc && argv[k]; ++k)
        if (std::string_view(argv[k]) == "--demo") options.startDemo = true;
    return options;
}

int RunProgram(const sProgramOptions& options) {
    InstallGamePlayers();
    int code = 0;
    bool fatal = false;
    {
        // A fatal error on this thread, or one the worker handed over, unwinds to here; whatever state it
        // left, the one shutdown below follows.
        cFatalExitScope fatalExits;
        try {
            StartUpBeforeWindow();
            StartUpWindowAndIntro();
            if (options.startDemo && HasAppWindow()) {
                cCallbackScope scope;
                FinishIntro(false);
                StartDemoGame();
            }
            code = RunMainLoop();
            RunPendingFatalExit();
        } catch (const cFatalExitUnwind& exit) {
            code = exit.Code();
            fatal = true;
        }
    }
    ShutDown(fatal);
    // A fatal error the worker handed over while it was being stopped still ends the process with its code.
    if (int handedOver = PendingFatalExitCode()) return handedOver;
    return code;
}
