// The intro movies and the logo sequence.
#include "ui/intro.h"

#include "kit/console.h"
#include "kit/game_lock.h"
#include "framework/gui_layout.h"
#include "framework/hint.h"
#include "framework/music_manager.h"
#include "framework/preferences.h"
#include "framework/texture.h"
#include "framework/video_player.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/render.h"
#include "ui/main_menu.h"

#include "kit/poison.h"

// Plays the intro movies, runs two timed logos and hands over to the main menu. RunIntro installs
// the callbacks, blocks through the movies and loads the logo pictures. After that LogoSequence
// advances the phase and the fade colour, and IntroFrameRender draws from those same globals. A
// key press or left click goes through SkipLogo, which moves the phase on early. Once the phase is
// 3, FinishIntro reuses the logos' texture slots for the pictures of the later screens.
int32_t gIntroPhase = 0;
uint32_t gIntroPhaseStart = 0;
uint32_t gIntroNow = 0;
uint32_t gLogoColour = 0xFF000000;

namespace {

void PlayMusicOnce(const char* file) {
    if (gMusicManager) gMusicManager->PlayFile(file, false);
}

void StartSecondLogo(uint32_t now) {
    gIntroPhaseStart = now;
    gIntroPhase = 2;
    PlayMusicOnce("data/music/IntroGameLogo.wav");
}

void FinishLogos() { FinishIntro(true); }

}  // namespace

// The cursor, console, flag and skin pictures take the logos' place (the skin draws the hint box, among others).
void FinishIntro(bool toMainMenu) {
    gIntroPhaseStart = 0;
    gIntroNow = 0;
    gIntroPhase = 0;
    gTextureSlots[0].Release();
    gTextureSlots[1].Release();
    gTextureSlots[0].Load(L"data\\gfx\\cur.png", 1, 1);
    gHint.Init(20, 20, static_cast<int>(gDelays[0]), nullptr);
    gTextureSlots[1].Load(L"data\\gfx\\console.png", 1, 1);
    gTextureSlots[11].Load(L"data\\gfx\\Flags\\unknown.png", 1, 1);
    gTextureSlots[2].Load(L"data\\gfx\\GUI.png", 1, 1);
    // The phase is 0 again, so one more LogoSequence call would start the first logo and its music
    // over.
    SetFrameMoveCallback(nullptr);
    if (!toMainMenu) return;
    if (gMusicManager) gMusicManager->PlayFile("data/music/MainMenuMusicLoop.wav", true);
    gCurrentMenu = new cMainMenu();
}

uint32_t LogoFadeColour(uint32_t t, uint32_t previous) {
    // Times from 2550 to 5000 and from 7550 on fall in neither range and keep this colour: the
    // logo holds bright, then dark.
    uint32_t colour = previous;
    // At t = 1000 the step is 100 (0x64), which gives 0xFF646464. The step stops at 254, so no
    // channel carries into the next one or into the alpha.
    if (t / 10 < 255) colour = 0xFF000000u + (t / 10) * 0x010101u;
    // At t = 6000 the step is again 100, and 255 - 100 = 155 gives 0xFF9B9B9B.
    if (t > 5000 && (t - 5000) / 10 < 255) colour = 0xFFFFFFFFu - ((t - 5000) / 10) * 0x010101u;
    return colour;
}

bool AdvanceLogoPhase(uint32_t now) {
    if (gIntroPhase == 0) {
        gIntroPhaseStart = now;
        gIntroPhase = 1;
        PlayMusicOnce("data/music/IntroLogo.wav");
    }
    gIntroNow = now;
    // At exactly 8000 ms the logo stays; at 8001 it gives way. The unsigned difference stays right
    // when the clock wraps past zero.
    if (gIntroPhase == 1 && now - gIntroPhaseStart > kLogoMilliseconds) {
        StartSecondLogo(now);
        Log(L"Start of Logo2");
    } else if (gIntroPhase == 2 && now - gIntroPhaseStart > kLogoMilliseconds) {
        gIntroPhase = 3;
    }
    // When the second logo has just started, the elapsed time is 0 here, so it begins black.
    gLogoColour = LogoFadeColour(now - gIntroPhaseStart, gLogoColour);
    return gIntroPhase == 3;
}

void LogoSequence(double, float) {
    if (AdvanceLogoPhase(TickMs())) FinishLogos();
}

void IntroFrameRender(double, float) {
    GameLockGuard lock(nullptr, 0);
    if (FAILED(BeginScene())) return;
    ClearScene(kOpaqueBlack);
    if (gIntroPhase == 1 || gIntroPhase == 2) {
        const sLayoutRect at = GuiLayout::Get(0);
        const TextureId logo = gTextureSlots[gIntroPhase == 1 ? 0 : 1].texture;
        int width = 0, height = 0;
        if (gSprite && GetTextureSize(logo, &width, &height)) {
            // The logo fills the layout's rectangle at its corner: each screen size's table centres it.
            gSprite->Begin(cSprite::kAlphaBlend);
            DrawSpriteScaled(gSprite, logo, {0, 0, width, height}, {at.x, at.y, at.width, at.height}, gLogoColour, 0.0f,
                             false);
            gSprite->End();
        }
    }
    EndScene();
}

void IntroKeyboard(unsigned, bool keyDown, bool) {
    // Acting on the release as well would let one key press skip both logos.
    if (keyDown) SkipLogo();
}

void IntroMouse(bool left, bool, bool, bool, bool, int, int, int) {
    if (left) SkipLogo();
}

void SkipLogo() {
    // The sound stops first, because StartSecondLogo starts the next one, which a later stop would
    // silence.
    if (gMusicManager) gMusicManager->StopFile();
    if (gIntroPhase == 1) {
        StartSecondLogo(TickMs());
    } else if (gIntroPhase == 2) {
        gIntroPhaseStart = TickMs();
        // The intro is not finished here: the next LogoSequence call finds phase 3 and does it.
        gIntroPhase = 3;
    }
}

void PlayMovieBlocking(std::wstring_view file, std::wstring_view okText, std::wstring_view failedText, int line) {
    cVideoPlayer player;
    if (player.Open(file)) {
        Log(okText);
        player.SetVolume(static_cast<int>(gMusicVolume * 100.0f));
        player.Play();
        do {
            SleepLogged(5, "prevmenu", line);
            if (IsKeyDown(VK_LBUTTON) || IsKeyDown(VK_ESCAPE)) player.Stop();
        } while (player.IsPlaying());
    } else {
        Log(failedText);
    }
}

int RunIntro() {
    SetMouseCallback(IntroMouse, false);
    SetKeyboardCallback(IntroKeyboard);
    SetFrameRenderCallback(IntroFrameRender);
    SetFrameMoveCallback(LogoSequence);
    Log(L"");
    PlayMovieBlocking(L"data\\intro.avi", L"Loading intro movie from dataintro.avi [OK]",
                      L"Loading intro movie from dataintro.avi [FAILED]", 46);
    PlayMovieBlocking(L"data\\intro2.avi", L"Loading intro movie from dataintro2.avi [OK]",
                      L"Loading intro movie from dataintro2.avi [FAILED]", 47);
    PlayMovieBlocking(L"data\\intro3.avi", L"Loading intro movie from dataintro3.avi [OK]",
                      L"Loading intro movie from dataintro3.avi [FAILED]", 48);
    gTextureSlots[0].Load(L"data\\gfx\\logof.png", 1, 1);
    gTextureSlots[1].Load(L"data\\gfx\\logog.png", 1, 1);
    // Phase 0 makes the first frame after the movies take its own clock as the start, so the time
    // spent loading does not shorten the first logo.
    gIntroPhase = 0;
    gIntroPhaseStart = 0;
    return 0;
}
