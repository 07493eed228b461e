// The toolkit's links to the framework services.
#include "gui/gui_framework.h"

#include "framework/hint.h"
#include "framework/sound_effects.h"
#include "gui/dxut_control.h"
#include "platform/app.h"
#include "kit/poison.h"

namespace {
// Connects the toolkit's replaceable hooks to the application's clock, keyboard, clipboard, sound
// and hint services. The first GuiFramework() call builds the one shared set, and
// ResetGuiFrameworkHooks overwrites the same functions again.
void InstallDefaults(sGuiFrameworkHooks& hooks) {
    hooks.playGuiEventSound = [](unsigned event, int id, CDXUTControl* control) {
        PlayGuiEventSound(event, id, control);
    };
    hooks.setHoveredControl = [](CDXUTControl* control, bool force) { gHint.SetHoveredControl(control, force); };
    hooks.hoveredControl = [] { return gHint.HoveredControl(); };
    hooks.now = [] { return AppTime(); };
    hooks.deviceResetTime = [] { return LastDeviceResetTime(); };
    hooks.keyDown = [](unsigned key) { return IsKeyDown(key); };
    hooks.wheelScrollLines = [] { return WheelScrollLines(); };
    hooks.caretBlinkSeconds = [] { return CaretBlinkSeconds(); };
    hooks.setClipboardText = [](std::wstring_view text) { return SetClipboardText(text); };
    hooks.getClipboardText = [] { return GetClipboardText(); };
}

sGuiFrameworkHooks MakeDefaults() {
    sGuiFrameworkHooks hooks;
    InstallDefaults(hooks);
    // The hint shows a control's own hint text.
    cHint::SetControlHintReader([](const CDXUTControl* control) { return control ? control->GetHint() : nullptr; });
    return hooks;
}

}  // namespace

sGuiFrameworkHooks& GuiFramework() {
    static sGuiFrameworkHooks hooks = MakeDefaults();
    return hooks;
}

void ResetGuiFrameworkHooks() {
    // Assigns into the existing object, so references obtained earlier from GuiFramework() stay
    // valid and see the defaults.
    InstallDefaults(GuiFramework());
}

