// The framework services the GUI toolkit reaches through replaceable functions: the hint, the sounds, the clock.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class CDXUTDialog;
class CDXUTControl;

// Each is a function so that tests can watch the toolkit; the defaults reach the framework's own services.
// (The layout table and LayoutControls are called directly.)
struct sGuiFrameworkHooks {
    std::function<void(unsigned event, int id, CDXUTControl* control)> playGuiEventSound;
    std::function<void(CDXUTControl* control, bool force)> setHoveredControl;
    std::function<CDXUTControl*()> hoveredControl;
    // The application time now, and of the last device creation or reset (seconds).
    std::function<double()> now;
    std::function<double()> deviceResetTime;
    // Whether a key (virtual-key code: Shift, Ctrl) is held as the messages so far tell it.
    std::function<bool(unsigned key)> keyDown;
    // System values: lines per wheel notch, seconds between caret blinks.
    std::function<int()> wheelScrollLines;
    std::function<double()> caretBlinkSeconds;
    // The system clipboard's Unicode text.
    std::function<bool(std::wstring_view text)> setClipboardText;
    std::function<std::wstring()> getClipboardText;
};

sGuiFrameworkHooks& GuiFramework();
// Puts every hook back to the framework's own service.
void ResetGuiFrameworkHooks();
