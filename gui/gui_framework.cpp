// The toolkit's links to the framework services.
#include "gui/gui_framework.h"

#include "framework/sound_effects.h"
#include "platform/app.h"
#include "framework/poison.h"

namespace {
CDXUTControl* gFallbackHovered = nullptr;

void InstallDefaults(sGuiFrameworkHooks& hooks) {
    hooks.playGuiEventSound = [](unsigned event, int id, CDXUTControl* control) {
        PlayGuiEventSound(event, id, control);
    };
    hooks.setHoveredControl = [](CDXUTControl* control, bool) { gFallbackHovered = control; };
    hooks.hoveredControl = [] { return gFallbackHovered; };
    hooks.now = [] { return AppTime(); };
    hooks.deviceResetTime = [] { return LastDeviceResetTime(); };
}

sGuiFrameworkHooks MakeDefaults() {
    sGuiFrameworkHooks hooks;
    InstallDefaults(hooks);
    return hooks;
}

}  // namespace

sGuiFrameworkHooks& GuiFramework() {
    static sGuiFrameworkHooks hooks = MakeDefaults();
    return hooks;
}

void ResetGuiFrameworkHooks() {
    gFallbackHovered = nullptr;
    InstallDefaults(GuiFramework());
}

