// The application: window, device events, the main loop with its callbacks and pacing, window messages,
// the pausable timer, input state, clipboard, display modes and message boxes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win_defs.h"

// ---- Callbacks (all replaceable at any time; all run on the main thread) ---------------------------------

// Device created / reset: a negative result is a failure and ends the window's creation.
using DeviceCreatedCallback = std::function<HRESULT()>;
using DeviceResetCallback = std::function<HRESULT()>;
using DeviceLostCallback = std::function<void()>;
using DeviceDestroyedCallback = std::function<void()>;
using FrameMoveCallback = std::function<void(double time, float elapsed)>;
using FrameRenderCallback = std::function<void(double time, float elapsed)>;
// Virtual-key code, key down, Alt held.
using KeyboardCallback = std::function<void(unsigned key, bool keyDown, bool altDown)>;
using MouseCallback = std::function<void(bool left, bool right, bool middle, bool side1, bool side2, int wheelDelta,
                                         int x, int y)>;
// Every window message is offered here first; setting *noFurtherProcessing keeps it from the keyboard and
// mouse callbacks (and from the layer's own handling, e.g. of WM_CLOSE).
using MsgProcCallback = std::function<int64_t(uint32_t message, WPARAM wParam, LPARAM lParam, bool* noFurtherProcessing)>;
// After every pause or resume of the timer: the time-pause count now.
using PauseCallback = std::function<void(int timePauseCount)>;
// When the window is asked to close, before it is destroyed.
using CloseCallback = std::function<void()>;
// When the main loop has ended, before it drops the window: what lives on the window goes first.
using LoopEndCallback = std::function<void()>;

void SetDeviceCallbacks(DeviceCreatedCallback created, DeviceResetCallback reset, DeviceLostCallback lost,
                        DeviceDestroyedCallback destroyed);
void SetFrameMoveCallback(FrameMoveCallback callback);
void SetFrameRenderCallback(FrameRenderCallback callback);
void SetKeyboardCallback(KeyboardCallback callback);
// With includeMouseMoves false only buttons and the wheel reach the callback.
void SetMouseCallback(MouseCallback callback, bool includeMouseMoves);
void SetMsgProc(MsgProcCallback callback);
void SetPauseCallback(PauseCallback callback);
void SetCloseCallback(CloseCallback callback);
void SetLoopEndCallback(LoopEndCallback callback);
// Drops every callback (tests).
void ClearAppCallbacks();

// ---- Window and loop ------------------------------------------------------------------------------------

// Creates the window (title, client size, full screen or not; in full screen the cursor is shown and kept
// inside the window) and its renderer, then calls device created and device reset. The calling thread
// becomes the main thread. Returns the first failure (and leaves no window), S_OK otherwise.
HRESULT CreateAppWindow(std::wstring_view title, int width, int height, bool fullscreen);
bool HasAppWindow();

// Runs passes until the window is gone: pending messages, then the render step (pacing sleeps, frame
// move, frame render, present; a frame equal to the one on the screen is not shown again). At the end calls
// the loop-end callback, then device lost and destroyed, and drops the window.
// Returns the exit code (1 after an X error, which ends the loop in place of the process).
int RunMainLoop();
// One pass of the render step now, without the pacing sleeps (a loading screen shows progress with it).
void RunOneFrame();
// Handles the pending input (for loops that block outside the main loop).
void PumpMessages();
// As if the player closed the window: WM_CLOSE through the message procedure, the close callback, then
// the window goes and RunMainLoop returns.
void CloseAppWindow();
// Device lost, destroyed and the window dropped at once (also what RunMainLoop does at its end).
void DestroyAppWindow();
void SetExitCode(int code);

// The period of the loop's frames by the monotonic clock: a pass sleeps what its frame left of it (a frame
// that takes longer starts the next at once); 0 still yields the processor once a pass. The start-up
// settings hand over their frame delay ("Main/FPSLimit") whenever they are read.
void SetFramePause(int milliseconds);
int FramePause();

// ---- Timer ----------------------------------------------------------------------------------------------
// The application time stops while paused. Pausing counts: two pauses need two resumes.
double AppTime();
void PauseApp(bool pauseTime, bool pauseRendering);
bool IsTimePaused();
bool IsRenderingPaused();
bool IsAppActive();
bool IsDeviceLost();
// Application time of the last device reset (> 0 once the window exists).
double LastDeviceResetTime();

// ---- Input state ----------------------------------------------------------------------------------------
// Whether the key (virtual-key code, also VK_LBUTTON and friends) is down as the messages so far tell it.
bool IsKeyDown(unsigned key);
// Main thread only: asked for on another thread it is refused with an ERROR line in the log.
void SetMouseCapture(bool capture);
// System values: caret blink period and wheel scroll lines.
double CaretBlinkSeconds();
int WheelScrollLines();

// ---- Clipboard ------------------------------------------------------------------------------------------
// Text on the system clipboard (kept in memory when no clipboard is reachable).
bool SetClipboardText(std::wstring_view text);
std::wstring GetClipboardText();

// ---- Display modes and message boxes ---------------------------------------------------------------------
struct sVideoMode {
    int width = 0;
    int height = 0;
    int refreshRate = 0;
    friend bool operator==(const sVideoMode&, const sVideoMode&) = default;
};
// The modes of the first display, each size once, largest first.
std::vector<sVideoMode> DisplayModes();
// The desktop's mode of the first display (a full-screen window takes it); zeros without video.
sVideoMode DesktopMode();

// A blocking message box; returns IDOK, IDCANCEL, IDYES or IDNO.
int ShowMessageBox(std::wstring_view text, std::wstring_view caption, uint32_t style);
using MessageBoxHandler = std::function<int(std::wstring_view text, std::wstring_view caption, uint32_t style)>;
// Replaces the real box (tests answer with a recorder); empty puts the real one back.
void SetMessageBoxHandler(MessageBoxHandler handler);

// ---- Messages -------------------------------------------------------------------------------------------
// Sends a message through the same path as the window's own: message procedure, then the keyboard and
// mouse callbacks unless it was taken.
void DispatchWindowMessage(uint32_t message, WPARAM wParam, LPARAM lParam);
