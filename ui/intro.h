// What the player sees first: the intro movies, then two logos that fade in and out with their music,
// leading to the main menu. Not a screen: it drives the framework's callbacks itself.
#pragma once

#include <cstdint>
#include <string_view>

// 0 not started, 1 first logo, 2 second logo, 3 finished.
extern int32_t gIntroPhase;
// Clock (milliseconds) at the start of the current phase, and at the last frame.
extern uint32_t gIntroPhaseStart;
extern uint32_t gIntroNow;
// The colour the logo is drawn with; its grey level makes the fade.
extern uint32_t gLogoColour;

constexpr uint32_t kLogoMilliseconds = 8000;

// Installs the logo sequence's callbacks, plays the three intro movies (blocking) and loads the logos.
int RunIntro();
// The logo sequence, as the frame-move, frame-render, keyboard and mouse callbacks.
void LogoSequence(double time, float elapsed);
void IntroFrameRender(double time, float elapsed);
void IntroKeyboard(unsigned key, bool keyDown, bool altDown);
void IntroMouse(bool left, bool right, bool middle, bool side1, bool side2, int wheelDelta, int x, int y);
// Ends the current logo at once.
void SkipLogo();
// The end of the logos: the pictures every later screen draws with (cursor, console, unknown flag, the skin)
// and the hint box set up; then, with `toMainMenu`, the main menu and its music. A start that skips the
// menu (--demo) ends the intro here first, so that it draws what a start from the menu draws.
void FinishIntro(bool toMainMenu);

// The phase and fade step of one frame at the given clock; true when the sequence has just finished.
bool AdvanceLogoPhase(uint32_t now);
// The fade colour at t milliseconds into a logo, or `previous` where the fade leaves it unchanged.
uint32_t LogoFadeColour(uint32_t t, uint32_t previous);

// Plays a movie and waits for its end; the left button or Escape stops it. Logs one of the two texts.
void PlayMovieBlocking(std::wstring_view file, std::wstring_view okText, std::wstring_view failedText, int line);
