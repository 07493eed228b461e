// The two lists the settings dialog offers: the screen sizes the game can use and the named border colours.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class CDXUTComboBox;

struct sResolution {
    int32_t index = 0;  // its place after sorting
    int32_t width = 0;
    int32_t height = 0;
    friend bool operator==(const sResolution&, const sResolution&) = default;
};

// Rebuilt each time the settings dialog is made.
extern std::vector<sResolution> gResolutions;

struct sScreenSize {
    int width = 0;
    int height = 0;
};

// What the display offers: the modes it lists (refresh rates may repeat a size) and the desktop. Tests
// inject their own; empty means the platform's.
struct sDisplayOffer {
    std::vector<sScreenSize> modes;
    sScreenSize desktop;
};
sDisplayOffer PlatformDisplayOffer();

// gResolutions anew: each size that has a layout file and that the display lists, or that fits inside
// the desktop (a window of it fits; full screen scales it to the desktop). Each size once, by width then
// height.
void DetectResolutions(const sDisplayOffer& offer);
// Appends the mode when data\GUI_<width>x<height>.csv exists and is not listed yet.
void HasGuiLayoutFile(const sScreenSize& mode);

struct sNamedColour {
    uint32_t colour = 0;  // ARGB
    wchar_t name[64] = {};
};
constexpr size_t kNamedColourCount = 148;
using NamedColourTable = std::array<sNamedColour, kNamedColourCount>;
constexpr uint32_t kDefaultBorderColour = 0xFFF5A52C;

// Entry 0 "Default", then the colour keywords of the web's colour list.
const NamedColourTable& NamedColours();
// The last entry with the colour (so Cyan wins over Aqua), else 0 ("Default").
int NamedColourIndexOf(uint32_t colour);
// Fills the table and the combo box (text the name, data the index), selects NamedColourIndexOf the
// border colour and opens 300 pixels down.
void FillNamedColours(NamedColourTable& table, CDXUTComboBox* combo, uint32_t borderColour);
