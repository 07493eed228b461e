// The toolkit's links to the framework services, and the silent drawing backend used until one is installed.
#include "gui/gui_framework.h"

#include "gui/gui_platform.h"
#include "framework/poison.h"

namespace {
CDXUTControl* gFallbackHovered = nullptr;

void InstallDefaults(sGuiFrameworkHooks& hooks) {
    hooks.layoutRect = [](int) { return sIntRect{-1, -1, -1, -1}; };
    hooks.layoutFont = [](int, sGuiLayoutFont&) { return false; };
    hooks.setLayoutFontSlot = [](int, int) {};
    hooks.layoutControls = [](CDXUTDialog*, int, int, int, int, int, int, int) { return true; };
    hooks.playGuiEventSound = [](unsigned, int, CDXUTControl*) {};
    hooks.setHoveredControl = [](CDXUTControl* control, bool) { gFallbackHovered = control; };
    hooks.hoveredControl = [] { return gFallbackHovered; };
}

sGuiFrameworkHooks MakeDefaults() {
    sGuiFrameworkHooks hooks;
    InstallDefaults(hooks);
    return hooks;
}

class cSilentBackend final : public cGuiBackend {
public:
    int CreateFont(std::wstring_view, int, int) override { return -1; }
    void ReleaseFont(int) override {}
    int CreateTexture(std::wstring_view, int*, int*) override { return -1; }
    void ReleaseTexture(int) override {}
    HRESULT DrawSprite(int, const RECT&, float, float, float, float, uint32_t, float) override { return E_FAIL; }
    HRESULT DrawSlotSprite(const cTexture*, const RECT&, float, float, float, float, uint32_t, float) override {
        return E_FAIL;
    }
    HRESULT FillQuad(const RECT&, uint32_t, uint32_t, uint32_t, uint32_t) override { return E_FAIL; }
    int DrawText(int, std::wstring_view, int, const RECT&, uint32_t, uint32_t) override { return 0; }
    HRESULT MeasureText(int, std::wstring_view, int, RECT&, uint32_t) override { return E_FAIL; }
    void SetScissor(const RECT*) override {}
    void CaptureMouse(bool) override {}
    bool IsShiftDown() override { return false; }
    double Now() override { return 0.0; }
    double LastDeviceReset() override { return 0.0; }
};

cSilentBackend gSilentBackend;
cGuiBackend* gBackend = &gSilentBackend;
}  // namespace

sGuiFrameworkHooks& GuiFramework() {
    static sGuiFrameworkHooks hooks = MakeDefaults();
    return hooks;
}

void ResetGuiFrameworkHooks() {
    gFallbackHovered = nullptr;
    InstallDefaults(GuiFramework());
}

cGuiBackend& GuiBackend() { return *gBackend; }

cGuiBackend* SetGuiBackend(cGuiBackend* backend) {
    cGuiBackend* previous = gBackend == &gSilentBackend ? nullptr : gBackend;
    gBackend = backend ? backend : &gSilentBackend;
    return previous;
}
