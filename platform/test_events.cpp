// Genuine SDL input events pushed into the window's queue, for tests that drive input without SDL types.
#include "platform/test_events.h"

#include <SDL.h>

#include <cstring>
#include <string>

#include "kit/poison.h"

namespace {
// Marks the pointer events a test pushes, so that the real pointer's can be told from them.
constexpr Uint32 kPushedMouse = 0x7E57;

// An SDL event filter: 1 lets the event into the queue, 0 drops it. Pushed events pass through it
// too, so they need the mark in `which` to get by.
int DropRealPointer(void*, SDL_Event* event) {
    switch (event->type) {
        case SDL_MOUSEMOTION: return event->motion.which == kPushedMouse;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return event->button.which == kPushedMouse;
        case SDL_MOUSEWHEEL: return event->wheel.which == kPushedMouse;
        // Keys, text and window events are let through whatever their source.
        default: return 1;
    }
}

// Prefers the window under the pointer, then the one with the keyboard. With neither it falls back
// to 1, the id SDL gives the first window.
Uint32 WindowId() {
    SDL_Window* window = SDL_GetMouseFocus();
    if (!window) window = SDL_GetKeyboardFocus();
    return window ? SDL_GetWindowID(window) : 1;
}

// Each flag becomes the left-hand key's bit: kTestShift | kTestAlt gives KMOD_LSHIFT | KMOD_LALT.
// Only the event carries them; SDL's own modifier state is not touched.
Uint16 Modifiers(unsigned modifiers) {
    Uint16 mod = KMOD_NONE;
    if (modifiers & kTestShift) mod |= KMOD_LSHIFT;
    if (modifiers & kTestCtrl) mod |= KMOD_LCTRL;
    if (modifiers & kTestAlt) mod |= KMOD_LALT;
    return mod;
}
}  // namespace

bool PushSdlKey(std::string_view sdlKeyName, bool down, unsigned modifiers, bool repeat) {
    // Copied into a string because SDL needs a terminating zero, which a view need not have.
    SDL_Keycode key = SDL_GetKeyFromName(std::string(sdlKeyName).c_str());
    if (key == SDLK_UNKNOWN) return false;
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.timestamp = SDL_GetTicks();
    event.key.windowID = WindowId();
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    event.key.keysym.mod = Modifiers(modifiers);
    // SDL_PushEvent gives 1 when queued, 0 when a filter dropped the event and a negative number
    // on error, so false covers both of the latter.
    return SDL_PushEvent(&event) == 1;
}

bool PushSdlText(std::string_view utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = WindowId();
    // Leaves a byte for the terminating zero: SDL's buffer holds 32 bytes, so a text of 40 is cut
    // to its first 31.
    size_t n = utf8.size() < sizeof(event.text.text) - 1 ? utf8.size() : sizeof(event.text.text) - 1;
    std::memcpy(event.text.text, utf8.data(), n);
    event.text.text[n] = '\0';
    return SDL_PushEvent(&event) == 1;
}

// A double click is not worked out from timing here: the caller's count goes into the event as
// given.
bool PushSdlMouseButton(int button, bool down, int clicks, int x, int y) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = WindowId();
    event.button.which = kPushedMouse;
    event.button.button = static_cast<Uint8>(button);
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = static_cast<Uint8>(clicks);
    event.button.x = x;
    event.button.y = y;
    return SDL_PushEvent(&event) == 1;
}

// The relative motion and the held-button state stay zero, so only the position is told.
bool PushSdlMouseMotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = WindowId();
    event.motion.which = kPushedMouse;
    event.motion.x = x;
    event.motion.y = y;
    return SDL_PushEvent(&event) == 1;
}

bool PushSdlWheel(int notches) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = WindowId();
    event.wheel.which = kPushedMouse;
    event.wheel.y = notches;
    // Set beside the whole-number field so that code reading either one sees the same turn.
    event.wheel.preciseY = static_cast<float>(notches);
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return SDL_PushEvent(&event) == 1;
}

// Only the notice is queued; the window itself is not minimized, closed or focused. An unknown
// name returns false with nothing pushed.
bool PushSdlWindowEvent(std::string_view what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = WindowId();
    if (what == "focus_gained")
        event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    else if (what == "focus_lost")
        event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    else if (what == "minimized")
        event.window.event = SDL_WINDOWEVENT_MINIMIZED;
    else if (what == "restored")
        event.window.event = SDL_WINDOWEVENT_RESTORED;
    else if (what == "close")
        event.window.event = SDL_WINDOWEVENT_CLOSE;
    else
        return false;
    return SDL_PushEvent(&event) == 1;
}

bool UseVideoDriver(std::string_view driver) {
    // SDL picks its driver when video starts, so a running one is shut down before the hint is
    // set.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    std::string name(driver);
    // Override priority makes the name win over an SDL_VIDEODRIVER environment variable.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, name.c_str(), SDL_HINT_OVERRIDE);
    return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}

// SDL discards the events already queued when the filter is set, so call this before pushing any.
// It also replaces any filter set earlier, and false leaves none.
void OnlyPushedPointer(bool on) { SDL_SetEventFilter(on ? DropRealPointer : nullptr, nullptr); }
