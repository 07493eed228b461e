// The framework services the GUI toolkit calls: the layout table, LayoutControls, the hint and the sounds.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "framework/helpers.h"

class CDXUTDialog;
class CDXUTControl;

// One font record of the layout file as the toolkit reads it.
struct sGuiLayoutFont {
    std::wstring face;
    int height = 0;
    int weight = 0;
    uint32_t primary = 0xFFFFFFFF;
    uint32_t secondary = 0xFFFFFFFF;
};

inline constexpr int kGuiLayoutSize = 1500;

// Each service is a replaceable function so that tests can watch the toolkit; the defaults reach the
// framework's own objects.
struct sGuiFrameworkHooks {
    // The rectangle (x, y, width, height) of layout id 0..1499.
    std::function<sIntRect(int id)> layoutRect;
    // Font record k (0..7); false when the table has none.
    std::function<bool(int k, sGuiLayoutFont& font)> layoutFont;
    std::function<bool(CDXUTDialog* dialog, int id, int left, int top, int right, int bottom, int dx, int dy)>
        layoutControls;
    std::function<void(unsigned event, int id, CDXUTControl* control)> playGuiEventSound;
    std::function<void(CDXUTControl* control, bool force)> setHoveredControl;
    std::function<CDXUTControl*()> hoveredControl;
    // The application time now, and of the last device creation or reset (seconds).
    std::function<double()> now;
    std::function<double()> deviceResetTime;
};

sGuiFrameworkHooks& GuiFramework();
// Puts every hook back to the framework's own service.
void ResetGuiFrameworkHooks();
