// Genuine SDL input events pushed into the window's queue, for tests that drive input without SDL types.
#pragma once

#include <string_view>

constexpr unsigned kTestShift = 1;
constexpr unsigned kTestCtrl = 2;
constexpr unsigned kTestAlt = 4;

// An SDL key event for the key of that SDL name ("A", "Left", "Backspace", "Keypad +", "F4", "Left Shift").
bool PushSdlKey(std::string_view sdlKeyName, bool down, unsigned modifiers = 0, bool repeat = false);
// An SDL text-input event of UTF-8 text.
bool PushSdlText(std::string_view utf8);
// SDL mouse buttons: 1 left, 2 middle, 3 right, 4 and 5 the side buttons; clicks 2 is a double click.
bool PushSdlMouseButton(int button, bool down, int clicks, int x, int y);
bool PushSdlMouseMotion(int x, int y);
bool PushSdlWheel(int notches);
// "focus_gained", "focus_lost", "minimized", "restored", "close".
bool PushSdlWindowEvent(std::string_view what);

// While on, the real pointer's motions, buttons and wheel are dropped and only pushed ones arrive: window
// tests share one X server, where another test's window mapped under the pointer moves it into ours.
void OnlyPushedPointer(bool on);

// Starts video again on the named driver ("x11" for a real window under Xvfb); false when the driver does
// not start (no display). Only while no window exists.
bool UseVideoDriver(std::string_view driver);
