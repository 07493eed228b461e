// The main menu.
#include "ui/main_menu.h"

#include "kit/console.h"
#include "kit/game_lock.h"
#include "framework/gui_frame.h"
#include "framework/gui_layout.h"
#include "framework/music_manager.h"
#include "framework/preferences.h"
#include "framework/string_base.h"
#include "framework/texture.h"
#include "framework/video_player.h"
#include "platform/app.h"
#include "ui/dialog_ustawien.h"

#include "kit/poison.h"

// Builds the main menu from a button table, draws it and answers its buttons. The constructor
// loads the wallpaper and creates the controls; OnGuiEvent then opens another screen, plays the
// credits or closes the window. Screens change through gCurrentMenu: constructing the next screen
// retires this one. The credits instead block inside the event handler, with the menu hidden until
// they end.
std::function<void()> gOpenScenarioMenu;

namespace {
constexpr int kWallpaperSlot = 6;

struct sButton {
    int id;
    const char* text;
    const char* hint;
};
// The texts are string base keys, looked up once in the constructor, so a menu already built keeps
// the texts it was made with.
constexpr sButton kButtons[] = {
    {cMainMenu::kStart, "mainmenu_start", "mainmenu_start_hint"},
    {cMainMenu::kPreferences, "mainmenu_preferences", "mainmenu_preferences_hint"},
    {cMainMenu::kCredits, "mainmenu_credits", "mainmenu_credits_hint"},
    {cMainMenu::kExit, "mainmenu_exit", "mainmenu_exit_hint"},
};
}  // namespace

cMainMenu::cMainMenu() {
    Log(L"----- Main Menu -----");
    gTextureSlots[kWallpaperSlot].Release();
    gTextureSlots[kWallpaperSlot].Load(L"data\\gfx\\wallpaper_main.png", 1, 1);
    for (const sButton& button : kButtons)
        CreateLayoutButton(button.id, gStringBase.LookupText(button.text), gStringBase.LookupText(button.hint));
    CreateVersionLabel(this);
    // The base constructor hides every new screen, so it is shown here once its controls exist.
    SetVisible(true);
}

void cMainMenu::OnGuiEvent(unsigned, int controlId, CDXUTControl*) {
    switch (controlId) {
        case kStart:
            if (gOpenScenarioMenu) {
                // Released only when there is a screen to open; otherwise the menu stays and still
                // needs its wallpaper.
                gTextureSlots[kWallpaperSlot].Release();
                gOpenScenarioMenu();
            }
            break;
        case kPreferences:
            gCurrentMenu = new cSettingsMenu();
            break;
        case kCredits:
            PlayCredits();
            break;
        case kExit:
            gTextureSlots[kWallpaperSlot].Release();
            CloseAppWindow();
            break;
        default:
            break;
    }
}

void cMainMenu::PlayCredits() {
    SetVisible(false);
    {
        // The inner block destroys the player before the menu music starts again and the menu is
        // shown.
        cVideoPlayer player;
        if (player.Open(L"data\\credits.avi")) {
            Log(L"Loading credits movie from datacredits.avi [OK]");
            if (gMusicManager) {
                gMusicManager->StopFile();
                gMusicManager->PlayFile("data/credits.ogg", false);
            }
            player.SetVolume(static_cast<int>(gMusicVolume * 100.0f));
            player.Play();
            SleepLogged(100, "mainmenu", 136);
            do {
                SleepLogged(5, "mainmenu", 138);
                if (IsKeyDown(VK_ESCAPE)) {
                    // The loop has no break: it ends once the player no longer reports that it is
                    // playing.
                    player.Stop();
                    if (gMusicManager) gMusicManager->StopFile();
                }
            } while (player.IsPlaying());
        } else {
            Log(L"Loading credits movie from datacredits.avi [FAILED]");
        }
    }
    // Runs after a failed open too, so the menu music then starts again from its beginning.
    if (gMusicManager) {
        gMusicManager->StopFile();
        gMusicManager->PlayFile("data/music/MainMenuMusicLoop.wav", false);
    }
    SetVisible(true);
}

void cMainMenu::OnRender(float elapsed) {
    DrawMenuWallpaper(gTextureSlots[kWallpaperSlot].texture);
    // The box around the buttons (the frame control's place).
    sLayoutRect frame = GuiLayout::Get(kFrame);
    // A layout entry without a size draws no box. The order matters: wallpaper, box, then the
    // controls on top.
    if (frame.width > 0 && frame.height > 0) DrawGuiFrame(frame.x, frame.y, frame.width, frame.height, -1, {});
    Draw(elapsed);
}
