// The application: window, device events, the main loop with its callbacks and pacing, window messages,
// the pausable timer, input state, clipboard, display modes and message boxes.
#include "platform/app.h"

#include <SDL.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "kit/console.h"
#include "kit/game_lock.h"
#include "kit/text_codec.h"
#include "platform/clock.h"
#include "platform/render.h"
#include "platform/sdl_backend.h"
#include "platform/thread_check.h"
#include "platform/x_errors.h"

#include "kit/poison.h"

namespace {

struct sCallbacks {
    DeviceCreatedCallback created;
    DeviceResetCallback reset;
    DeviceLostCallback lost;
    DeviceDestroyedCallback destroyed;
    FrameMoveCallback frameMove;
    FrameRenderCallback frameRender;
    KeyboardCallback keyboard;
    MouseCallback mouse;
    bool mouseMoves = false;
    MsgProcCallback msgProc;
    PauseCallback pause;
    CloseCallback close;
    LoopEndCallback loopEnd;
} gCallbacks;

SDL_Window* gWindow = nullptr;
SDL_Renderer* gRenderer = nullptr;
bool gCloseRequested = false;
int gExitCode = 0;
int gFramePause = 0;  // milliseconds; the settings hand it over through SetFramePause
bool gActive = true;
bool gMinimisedPause = false;
double gLastResetTime = 0.0;

// Timer: application time = clock time minus the time spent paused.
int gTimePauses = 0;
int gRenderingPauses = 0;
double gPausedTotal = 0.0;
double gPausedAt = 0.0;
double gTimerStart = -1.0;
double gLastFrameTime = 0.0;
float gElapsed = 0.0f;

std::array<std::atomic<uint8_t>, 256> gKeys{};
int gMouseX = 0;
int gMouseY = 0;

std::mutex gClipboardMutex;
std::wstring gClipboardMemory;
MessageBoxHandler gMessageBoxHandler;

double ClockNow() {
    double now = GlobalTime();
    if (gTimerStart < 0.0) gTimerStart = now;
    return now;
}

void SetKey(unsigned key, bool down) { gKeys[key & 0xFF] = down ? 1 : 0; }

unsigned MouseKeyFlags() {
    unsigned flags = 0;
    if (gKeys[VK_LBUTTON]) flags |= MK_LBUTTON;
    if (gKeys[VK_RBUTTON]) flags |= MK_RBUTTON;
    if (gKeys[VK_MBUTTON]) flags |= MK_MBUTTON;
    if (gKeys[VK_XBUTTON1]) flags |= MK_XBUTTON1;
    if (gKeys[VK_XBUTTON2]) flags |= MK_XBUTTON2;
    if (gKeys[VK_SHIFT]) flags |= MK_SHIFT;
    if (gKeys[VK_CONTROL]) flags |= MK_CONTROL;
    return flags;
}

bool IsKeyMessage(uint32_t m) { return m == WM_KEYDOWN || m == WM_KEYUP || m == WM_SYSKEYDOWN || m == WM_SYSKEYUP; }
bool IsMouseMessage(uint32_t m) { return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST; }

// The virtual-key code of an SDL key; 0 for keys the game has no code for.
unsigned VirtualKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<unsigned>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<unsigned>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + static_cast<unsigned>(key - SDLK_F1);
    if (key >= SDLK_F13 && key <= SDLK_F24) return VK_F1 + 12 + static_cast<unsigned>(key - SDLK_F13);
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return VK_NUMPAD0 + 1 + static_cast<unsigned>(key - SDLK_KP_1);
    switch (key) {
        case SDLK_BACKSPACE: return VK_BACK;
        case SDLK_TAB: return VK_TAB;
        case SDLK_CLEAR: return VK_CLEAR;
        case SDLK_RETURN: case SDLK_KP_ENTER: return VK_RETURN;
        case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
        case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
        case SDLK_LALT: case SDLK_RALT: return VK_MENU;
        case SDLK_PAUSE: return VK_PAUSE;
        case SDLK_CAPSLOCK: return VK_CAPITAL;
        case SDLK_ESCAPE: return VK_ESCAPE;
        case SDLK_SPACE: return VK_SPACE;
        case SDLK_PAGEUP: return VK_PRIOR;
        case SDLK_PAGEDOWN: return VK_NEXT;
        case SDLK_END: return VK_END;
        case SDLK_HOME: return VK_HOME;
        case SDLK_LEFT: return VK_LEFT;
        case SDLK_UP: return VK_UP;
        case SDLK_RIGHT: return VK_RIGHT;
        case SDLK_DOWN: return VK_DOWN;
        case SDLK_PRINTSCREEN: return VK_SNAPSHOT;
        case SDLK_INSERT: return VK_INSERT;
        case SDLK_DELETE: return VK_DELETE;
        case SDLK_LGUI: return VK_LWIN;
        case SDLK_RGUI: return VK_RWIN;
        case SDLK_APPLICATION: return VK_APPS;
        case SDLK_KP_0: return VK_NUMPAD0;
        case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
        case SDLK_KP_PLUS: return VK_ADD;
        case SDLK_KP_MINUS: return VK_SUBTRACT;
        case SDLK_KP_PERIOD: return VK_DECIMAL;
        case SDLK_KP_DIVIDE: return VK_DIVIDE;
        case SDLK_NUMLOCKCLEAR: return VK_NUMLOCK;
        case SDLK_SCROLLLOCK: return VK_SCROLL;
        case SDLK_SEMICOLON: return VK_OEM_1;
        case SDLK_EQUALS: case SDLK_PLUS: return VK_OEM_PLUS;
        case SDLK_COMMA: return VK_OEM_COMMA;
        case SDLK_MINUS: return VK_OEM_MINUS;
        case SDLK_PERIOD: return VK_OEM_PERIOD;
        case SDLK_SLASH: return VK_OEM_2;
        case SDLK_BACKQUOTE: return VK_OEM_3;
        case SDLK_LEFTBRACKET: return VK_OEM_4;
        case SDLK_BACKSLASH: return VK_OEM_5;
        case SDLK_RIGHTBRACKET: return VK_OEM_6;
        case SDLK_QUOTE: return VK_OEM_7;
        default: return 0;
    }
}

// The character message a key down gives where SDL sends no text: control characters.
wchar_t ControlCharacter(unsigned vk, bool ctrl, bool alt) {
    if (alt) return 0;
    if (ctrl && vk >= 'A' && vk <= 'Z') return static_cast<wchar_t>(vk - 'A' + 1);
    switch (vk) {
        case VK_BACK: return ctrl ? 0x7F : 8;
        case VK_TAB: return ctrl ? 0 : 9;
        case VK_RETURN: return ctrl ? 10 : 13;
        case VK_ESCAPE: return 27;
        default: return 0;
    }
}

void TranslateKey(const SDL_KeyboardEvent& key) {
    unsigned vk = VirtualKey(key.keysym.sym);
    if (vk == 0) return;
    bool down = key.state == SDL_PRESSED;
    bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    bool ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
    bool wasDown = gKeys[vk] != 0;
    SetKey(vk, down);
    // The modifiers as the event tells them, so that a message sees the state at its own time.
    SetKey(VK_SHIFT, (key.keysym.mod & KMOD_SHIFT) != 0 || (vk == VK_SHIFT && down));
    SetKey(VK_CONTROL, ctrl || (vk == VK_CONTROL && down));
    SetKey(VK_MENU, alt || (vk == VK_MENU && down));
    if (vk == VK_MENU) alt = down;
    bool system = (alt && !ctrl) || vk == VK_F10;
    uint32_t message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    uint32_t lParam = 1u | ((static_cast<uint32_t>(key.keysym.scancode) & 0xFFu) << 16);
    if (alt) lParam |= 1u << 29;
    if (!down || key.repeat || wasDown) lParam |= 1u << 30;
    if (!down) lParam |= 1u << 31;
    DispatchWindowMessage(message, vk, static_cast<LPARAM>(lParam));
    if (down && message == WM_KEYDOWN) {
        if (wchar_t c = ControlCharacter(vk, ctrl, alt)) DispatchWindowMessage(WM_CHAR, static_cast<WPARAM>(c), lParam & 0xFFFFFFu);
    }
}

void TranslateMouseButton(const SDL_MouseButtonEvent& button) {
    bool down = button.state == SDL_PRESSED;
    bool dbl = down && button.clicks >= 2 && button.clicks % 2 == 0;
    gMouseX = button.x;
    gMouseY = button.y;
    uint32_t message = 0;
    WPARAM extra = 0;
    switch (button.button) {
        case SDL_BUTTON_LEFT:
            SetKey(VK_LBUTTON, down);
            message = down ? (dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN) : WM_LBUTTONUP;
            break;
        case SDL_BUTTON_RIGHT:
            SetKey(VK_RBUTTON, down);
            message = down ? (dbl ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN) : WM_RBUTTONUP;
            break;
        case SDL_BUTTON_MIDDLE:
            SetKey(VK_MBUTTON, down);
            message = down ? (dbl ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN) : WM_MBUTTONUP;
            break;
        case SDL_BUTTON_X1:
        case SDL_BUTTON_X2: {
            bool first = button.button == SDL_BUTTON_X1;
            SetKey(first ? VK_XBUTTON1 : VK_XBUTTON2, down);
            message = down ? (dbl ? WM_XBUTTONDBLCLK : WM_XBUTTONDOWN) : WM_XBUTTONUP;
            extra = static_cast<WPARAM>(first ? XBUTTON1 : XBUTTON2) << 16;
            break;
        }
        default: return;
    }
    DispatchWindowMessage(message, MouseKeyFlags() | extra, MakeLParam(button.x, button.y));
}

void SetActive(bool active) {
    if (gActive == active) return;
    gActive = active;
    if (!active) {
        // Keys released while we were away must not stay down.
        for (auto& key : gKeys) key = 0;
    }
    DispatchWindowMessage(WM_ACTIVATEAPP, active ? 1 : 0, 0);
}

void TranslateEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            DispatchWindowMessage(WM_CLOSE, 0, 0);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            TranslateKey(event.key);
            break;
        case SDL_TEXTINPUT: {
            std::wstring text = DecodeUtf8(event.text.text);
            for (wchar_t c : text)
                if (c >= 32 && c != 127) DispatchWindowMessage(WM_CHAR, static_cast<WPARAM>(c), 1);
            break;
        }
        case SDL_MOUSEMOTION:
            gMouseX = event.motion.x;
            gMouseY = event.motion.y;
            DispatchWindowMessage(WM_MOUSEMOVE, MouseKeyFlags(), MakeLParam(gMouseX, gMouseY));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            TranslateMouseButton(event.button);
            break;
        case SDL_MOUSEWHEEL: {
            int notches = event.wheel.y;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            if (notches == 0) break;
            DispatchWindowMessage(WM_MOUSEWHEEL, MakeWParam(MouseKeyFlags(), static_cast<unsigned>(notches * WHEEL_DELTA)),
                                  MakeLParam(gMouseX, gMouseY));
            break;
        }
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: SetActive(true); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: SetActive(false); break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    if (!gMinimisedPause) {
                        gMinimisedPause = true;
                        PauseApp(true, true);
                    }
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    if (gMinimisedPause) {
                        gMinimisedPause = false;
                        PauseApp(false, false);
                    }
                    break;
                case SDL_WINDOWEVENT_CLOSE: DispatchWindowMessage(WM_CLOSE, 0, 0); break;
                default: break;
            }
            break;
        default:
            break;
    }
}

// The window's pixels may be gone: the next frame is shown even when it equals the last.
void RedrawIfPixelsLost(Uint8 windowEvent) {
    switch (windowEvent) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            if (CurrentBackend()) CurrentBackend()->RedrawNextFrame();
            break;
        default: break;
    }
}

void UpdateTimer() {
    double time = AppTime();
    gElapsed = IsTimePaused() ? 0.0f : static_cast<float>(time - gLastFrameTime);
    if (gElapsed < 0.0f) gElapsed = 0.0f;
    gLastFrameTime = time;
}

// Frame pacing: the frame pause is the period from one frame's start to the next, kept by the monotonic
// clock; a pass sleeps only what is left of it. A pass that fell more than a period behind starts afresh
// rather than rushing frames to catch up.
double gNextFrameAt = -1.0;
// Frames in a row that changed nothing on the screen but an animation's step, with no input meanwhile.
int gUnchangedFrames = 0;
// The animation step of the last frame made.
uint32_t gLastAnimationStep = 0;
// The last frame made in a new step was shown and was not merely the frame before last again: something
// animates beyond markers blinking between two states.
bool gAnimating = false;
// After a second of those the game is at rest: the loop looks again just after each animation step (the
// blinking markers show it, and any other change is seen within a step), and while something else animates
// also half a step later, or as soon as input arrives, instead of making frames that would show nothing.
// A blink that only alternates needs no look between its steps: a change since shows at the next step,
// where it makes a frame unlike the one before last, and the looks between steps resume.
constexpr int kFramesBeforeRest = 60;
constexpr uint32_t kRestLookAfterStepMs = 1;
// When the last frame shown is older than this, nothing on the screen animates, not even a blink: the looks at
// rest come every other step, so that a still screen costs half as much (a far view of the whole map makes
// every look dear), and a change without input (the worker's news, a hint's timer) shows within two steps.
constexpr double kStillAfterSeconds = 1.0;
double gLastShownAt = 0.0;

void SleepUntilNextFrame() {
    if (gUnchangedFrames >= kFramesBeforeRest && gWindow) {
        // Looks just after each step, and while something animates half a step later too; on a still screen
        // after every other step.
        const bool still = GlobalTime() - gLastShownAt > kStillAfterSeconds;
        const uint32_t every = gAnimating ? kAnimationStepMs / 2 : still ? 2 * kAnimationStepMs : kAnimationStepMs;
        const uint32_t into = (TickMs() + every - kRestLookAfterStepMs) % every;
        const int wait = static_cast<int>(every - into);
        if (SDL_WaitEventTimeout(nullptr, wait) == 1) gUnchangedFrames = 0;
        gNextFrameAt = GlobalTime() + gFramePause / 1000.0;
        return;
    }
    if (gFramePause <= 0) {
        SleepFor(std::chrono::milliseconds(0));
        std::this_thread::yield();
        return;
    }
    const double period = gFramePause / 1000.0;
    double now = GlobalTime();
    if (gNextFrameAt < 0.0 || now > gNextFrameAt + period) gNextFrameAt = now;
    // Whole milliseconds, a quarter of one forgiven: the deadline, not the sleep, keeps the period.
    const int left = static_cast<int>(std::ceil((gNextFrameAt - now) * 1000.0 - 0.25));
    if (left > 0) SleepFor(std::chrono::milliseconds(left));
    gNextFrameAt += period;
}

// The file named by BRV_FRAME_LOG gets one line per presented frame: its monotonic time in microseconds
// (the program tests count frames and their pacing from it).
FILE* FrameLog() {
    static FILE* file = [] {
        const char* path = std::getenv("BRV_FRAME_LOG");
        return path && *path ? std::fopen(path, "w") : nullptr;
    }();
    return file;
}

void RenderStep(bool pacing) {
    if (pacing) {
        if (IsDeviceLost() || IsRenderingPaused()) SleepFor(std::chrono::milliseconds(200));
        if (!gActive) SleepFor(std::chrono::milliseconds(50));
        SleepUntilNextFrame();
    }
    if (!gWindow || IsRenderingPaused()) return;
    UpdateTimer();
    const uint32_t step = TickMs() / kAnimationStepMs;  // before the frame is made: the step it shows at least
    double time = AppTime();
    if (FrameMoveCallback move = gCallbacks.frameMove) move(time, gElapsed);
    if (!gWindow) return;
    if (FrameRenderCallback render = gCallbacks.frameRender) render(time, gElapsed);
    if (cRenderBackend* backend = CurrentBackend(); backend && gWindow) {
        const uint64_t presents = backend->stats.presents;
        const uint64_t repeats = backend->stats.repeatedFrames;
        backend->Present();
        // A frame shown in the first pass of an animation step may show only that step: it keeps the loop at
        // rest; one shown later in a step changed something else.
        const bool newStep = step != gLastAnimationStep;
        const bool shown = backend->stats.presents != presents;
        gLastAnimationStep = step;
        if (newStep) gAnimating = shown && backend->stats.repeatedFrames == repeats;
        gUnchangedFrames = shown && !newStep ? 0 : gUnchangedFrames + 1;
        if (shown) gLastShownAt = GlobalTime();
        if (FILE* log = FrameLog(); log && backend->stats.presents != presents) {
            std::fprintf(log, "%lld\n", static_cast<long long>(GlobalTime() * 1e6));
            std::fflush(log);
        }
    }
}

bool SdlVideoReady() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}

}  // namespace

// ---- Callbacks ------------------------------------------------------------------------------------------

void SetDeviceCallbacks(DeviceCreatedCallback created, DeviceResetCallback reset, DeviceLostCallback lost,
                        DeviceDestroyedCallback destroyed) {
    gCallbacks.created = std::move(created);
    gCallbacks.reset = std::move(reset);
    gCallbacks.lost = std::move(lost);
    gCallbacks.destroyed = std::move(destroyed);
}
void SetFrameMoveCallback(FrameMoveCallback callback) { gCallbacks.frameMove = std::move(callback); }
void SetFrameRenderCallback(FrameRenderCallback callback) { gCallbacks.frameRender = std::move(callback); }
void SetKeyboardCallback(KeyboardCallback callback) { gCallbacks.keyboard = std::move(callback); }
void SetMouseCallback(MouseCallback callback, bool includeMouseMoves) {
    gCallbacks.mouse = std::move(callback);
    gCallbacks.mouseMoves = includeMouseMoves;
}
void SetMsgProc(MsgProcCallback callback) { gCallbacks.msgProc = std::move(callback); }
void SetPauseCallback(PauseCallback callback) { gCallbacks.pause = std::move(callback); }
void SetCloseCallback(CloseCallback callback) { gCallbacks.close = std::move(callback); }
void SetLoopEndCallback(LoopEndCallback callback) { gCallbacks.loopEnd = std::move(callback); }
void ClearAppCallbacks() { gCallbacks = {}; }

// ---- Messages -------------------------------------------------------------------------------------------

void DispatchWindowMessage(uint32_t message, WPARAM wParam, LPARAM lParam) {
    BRV_ASSERT_MAIN_THREAD("DispatchWindowMessage");
    bool noFurther = false;
    // Copies: a callback may replace itself while it runs.
    if (MsgProcCallback proc = gCallbacks.msgProc) proc(message, wParam, lParam, &noFurther);
    if (noFurther) return;
    if (IsKeyMessage(message)) {
        if (KeyboardCallback keyboard = gCallbacks.keyboard) {
            bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
            bool alt = (static_cast<uint64_t>(lParam) & (1u << 29)) != 0;
            keyboard(static_cast<unsigned>(wParam), down, alt);
        }
    } else if (IsMouseMessage(message)) {
        if (message == WM_MOUSEMOVE && !gCallbacks.mouseMoves) return;
        if (MouseCallback mouse = gCallbacks.mouse) {
            unsigned keys = KeysFromWParam(wParam);
            int wheel = message == WM_MOUSEWHEEL ? WheelDeltaFromWParam(wParam) : 0;
            mouse((keys & MK_LBUTTON) != 0, (keys & MK_RBUTTON) != 0, (keys & MK_MBUTTON) != 0,
                  (keys & MK_XBUTTON1) != 0, (keys & MK_XBUTTON2) != 0, wheel, XFromLParam(lParam), YFromLParam(lParam));
        }
    } else if (message == WM_CLOSE) {
        if (CloseCallback close = gCallbacks.close) close();
        gCloseRequested = true;
    }
}

// ---- Window and loop ------------------------------------------------------------------------------------

HRESULT CreateAppWindow(std::wstring_view title, int width, int height, bool fullscreen) {
    SetMainThread();
    if (gWindow) DestroyAppWindow();
    if (!SdlVideoReady()) {
        Log(L"ERROR: video not started: %S", SDL_GetError());
        return E_FAIL;
    }
    // Headless drivers have no GPU to offer: the software renderer, without loading any GL driver.
    const char* forced = std::getenv("BRV_RENDERER");
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string_view driverName = driver ? driver : "";
    bool software = (forced && std::string_view(forced) == "software") || driverName == "offscreen" ||
                    driverName == "dummy";
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The click that gives the window the focus acts as well: SDL drops a press that comes with the focus, so
    // the first click on a shown button after the window had lost the focus did nothing.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::string utf8 = EncodeUtf8(title);
    gWindow = SDL_CreateWindow(utf8.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, flags);
    if (!gWindow) {
        Log(L"ERROR: window not created: %S", SDL_GetError());
        return E_FAIL;
    }
    // A shown frame waits for the display's refresh where the renderer offers it; the frame pause still sets
    // the period.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
    if (!software) gRenderer = SDL_CreateRenderer(gWindow, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    if (!software && !gRenderer) gRenderer = SDL_CreateRenderer(gWindow, -1, SDL_RENDERER_ACCELERATED);
    if (!gRenderer) gRenderer = SDL_CreateRenderer(gWindow, -1, SDL_RENDERER_SOFTWARE);
    if (!gRenderer) {
        Log(L"ERROR: renderer not created: %S", SDL_GetError());
        SDL_DestroyWindow(gWindow);
        gWindow = nullptr;
        return E_FAIL;
    }
    ForgetXErrors();
    if (driverName == "x11") InstallXErrorHandler();
    // Layout coordinates hold at any full-screen size.
    SDL_RenderSetLogicalSize(gRenderer, width, height);
    if (fullscreen) SDL_SetWindowGrab(gWindow, SDL_TRUE);
    SDL_ShowCursor(SDL_ENABLE);
    SDL_StartTextInput();
    InstallBackend(MakeSdlBackend(gRenderer, width, height));
    gCloseRequested = false;
    gActive = true;
    gTimePauses = gRenderingPauses = 0;
    gPausedTotal = 0.0;
    gTimerStart = -1.0;
    gNextFrameAt = -1.0;
    gUnchangedFrames = 0;
    gLastShownAt = GlobalTime();
    gLastFrameTime = AppTime();
    for (auto& key : gKeys) key = 0;
    if (DeviceCreatedCallback created = gCallbacks.created) {
        HRESULT hr = created();
        if (FAILED(hr)) {
            DropBackend();
            SDL_DestroyRenderer(gRenderer);
            SDL_DestroyWindow(gWindow);
            gRenderer = nullptr;
            gWindow = nullptr;
            return hr;
        }
    }
    gLastResetTime = std::max(GlobalTime(), 1e-6);
    if (DeviceResetCallback reset = gCallbacks.reset) {
        HRESULT hr = reset();
        if (FAILED(hr)) {
            DestroyAppWindow();
            return hr;
        }
    }
    return S_OK;
}

bool HasAppWindow() { return gWindow != nullptr; }

void PumpMessages() {
    BRV_ASSERT_MAIN_THREAD("PumpMessages");
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        gUnchangedFrames = 0;
        if (event.type == SDL_WINDOWEVENT) RedrawIfPixelsLost(event.window.event);
        TranslateEvent(event);
        if (gCloseRequested) break;
    }
}

int RunMainLoop() {
    BRV_ASSERT_MAIN_THREAD("RunMainLoop");
    while (gWindow && !gCloseRequested) {
        PumpMessages();
        if (!gWindow || gCloseRequested) break;
        // The X server refused us: nothing more is drawn, and the program ends in order, as a failure.
        if (XErrorSeen()) {
            gExitCode = 1;
            break;
        }
        RenderStep(true);
    }
    if (LoopEndCallback end = gCallbacks.loopEnd) end();
    DestroyAppWindow();
    return gExitCode;
}

void RunOneFrame() {
    BRV_ASSERT_MAIN_THREAD("RunOneFrame");
    RenderStep(false);
}

void CloseAppWindow() {
    BRV_ASSERT_MAIN_THREAD("CloseAppWindow");
    DispatchWindowMessage(WM_CLOSE, 0, 0);
}

void DestroyAppWindow() {
    BRV_ASSERT_MAIN_THREAD("DestroyAppWindow");
    if (!gWindow) return;
    if (DeviceLostCallback lost = gCallbacks.lost) lost();
    if (DeviceDestroyedCallback destroyed = gCallbacks.destroyed) destroyed();
    DropBackend();
    SDL_StopTextInput();
    SDL_DestroyRenderer(gRenderer);
    SDL_DestroyWindow(gWindow);
    gRenderer = nullptr;
    gWindow = nullptr;
    gCloseRequested = true;
}

void SetExitCode(int code) { gExitCode = code; }
void SetFramePause(int milliseconds) { gFramePause = milliseconds > 0 ? milliseconds : 0; }
int FramePause() { return gFramePause; }

// ---- Timer ----------------------------------------------------------------------------------------------

double AppTime() {
    double now = ClockNow();
    double end = gTimePauses > 0 ? gPausedAt : now;
    return end - gTimerStart - gPausedTotal;
}

void PauseApp(bool pauseTime, bool pauseRendering) {
    int before = gTimePauses;
    gTimePauses = std::max(0, gTimePauses + (pauseTime ? 1 : -1));
    gRenderingPauses = std::max(0, gRenderingPauses + (pauseRendering ? 1 : -1));
    double now = ClockNow();
    if (before == 0 && gTimePauses > 0) gPausedAt = now;
    if (before > 0 && gTimePauses == 0) gPausedTotal += now - gPausedAt;
    if (PauseCallback pause = gCallbacks.pause) pause(gTimePauses);
}

bool IsTimePaused() { return gTimePauses > 0; }
bool IsRenderingPaused() { return gRenderingPauses > 0; }
bool IsAppActive() { return gActive; }
bool IsDeviceLost() { return false; }
double LastDeviceResetTime() { return gLastResetTime; }

// ---- Input state ----------------------------------------------------------------------------------------

bool IsKeyDown(unsigned key) { return gKeys[key & 0xFF] != 0; }

void SetMouseCapture(bool capture) {
    // The GUI belongs to the main thread; a capture asked for elsewhere is a fault of the caller, refused.
    if (!IsMainThread()) {
        Log(L"ERROR: mouse capture asked for off the main thread, refused");
        return;
    }
    if (gWindow) SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
}

double CaretBlinkSeconds() { return 0.53; }
int WheelScrollLines() { return 3; }

// ---- Clipboard ------------------------------------------------------------------------------------------

bool SetClipboardText(std::wstring_view text) {
    BRV_ASSERT_MAIN_THREAD("SDL_SetClipboardText");
    {
        std::lock_guard lock(gClipboardMutex);
        gClipboardMemory = std::wstring(text);
    }
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetClipboardText(EncodeUtf8(text).c_str());
    return true;
}

std::wstring GetClipboardText() {
    BRV_ASSERT_MAIN_THREAD("SDL_GetClipboardText");
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_HasClipboardText()) {
        char* text = SDL_GetClipboardText();
        if (text) {
            std::wstring result = DecodeUtf8(text);
            SDL_free(text);
            return result;
        }
    }
    std::lock_guard lock(gClipboardMutex);
    return gClipboardMemory;
}

// ---- Display modes and message boxes ---------------------------------------------------------------------

std::vector<sVideoMode> DisplayModes() {
    BRV_ASSERT_MAIN_THREAD("SDL_GetDisplayMode");
    std::vector<sVideoMode> modes;
    if (!SdlVideoReady()) return modes;
    int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) != 0 || mode.w <= 0 || mode.h <= 0) continue;
        bool seen = false;
        for (const auto& m : modes) seen = seen || (m.width == mode.w && m.height == mode.h);
        if (!seen) modes.push_back({mode.w, mode.h, mode.refresh_rate});
    }
    if (modes.empty()) {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) modes.push_back({mode.w, mode.h, mode.refresh_rate});
    }
    return modes;
}

sVideoMode DesktopMode() {
    BRV_ASSERT_MAIN_THREAD("SDL_GetDesktopDisplayMode");
    SDL_DisplayMode mode;
    if (!SdlVideoReady() || SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0) return {};
    return {mode.w, mode.h, mode.refresh_rate};
}

void SetMessageBoxHandler(MessageBoxHandler handler) { gMessageBoxHandler = std::move(handler); }

int ShowMessageBox(std::wstring_view text, std::wstring_view caption, uint32_t style) {
    if (MessageBoxHandler handler = gMessageBoxHandler) return handler(text, caption, style);
    BRV_ASSERT_MAIN_THREAD("SDL_ShowMessageBox");
    std::string utf8Text = EncodeUtf8(text), utf8Caption = EncodeUtf8(caption);
    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    uint32_t icon = style & 0xF0;
    if (icon == MB_ICONERROR) flags = SDL_MESSAGEBOX_ERROR;
    if (icon == MB_ICONWARNING) flags = SDL_MESSAGEBOX_WARNING;
    uint32_t kind = style & 0x0F;
    std::vector<SDL_MessageBoxButtonData> buttons;
    if (kind == MB_YESNO) {
        buttons = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"},
                   {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"}};
    } else if (kind == MB_OKCANCEL) {
        buttons = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, "OK"},
                   {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancel"}};
    } else {
        buttons = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"}};
    }
    SDL_MessageBoxData data{flags, gWindow, utf8Caption.c_str(), utf8Text.c_str(), static_cast<int>(buttons.size()),
                            buttons.data(), nullptr};
    int answer = 0;
    if (SDL_ShowMessageBox(&data, &answer) != 0 || answer <= 0) {
        Log(L"WARNING: message box not shown: %s", std::wstring(text));
        return kind == MB_YESNO ? IDNO : (kind == MB_OKCANCEL ? IDCANCEL : IDOK);
    }
    return answer;
}
