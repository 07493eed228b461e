// The screen-layout table: every control's rectangle by layout id, and the eight interface fonts,
// loaded from data\GUI_<width>x<height>.csv.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/fatal.h"

// As the file gives it: x, y, width, height. The corner-form ids (IsCornerFormLayoutId) hold left, top,
// right, bottom instead. -1 in all four: the file did not set the entry.
struct sLayoutRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    friend bool operator==(const sLayoutRect&, const sLayoutRect&) = default;
};

struct sFrameRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const sFrameRect&, const sFrameRect&) = default;
};

// A font object made by the platform from a record; 0 is none.
using FontHandle = uint32_t;

struct sFontRecord {
    std::wstring face;
    int height = 0;  // pixels
    int weight = 0;  // 100..900
    uint32_t color1 = 0;  // ARGB
    uint32_t color2 = 0;
    FontHandle font = 0;
};

constexpr int kLayoutCount = 1500;
constexpr int kFontCount = 8;
// The file's rectangle values are held to +-this many pixels.
constexpr int kLayoutCoordinateLimit = 1000000;
// Font heights from data files (layouts, skins) are held to +-this many pixels: taller than any screen,
// small enough for the font matching's arithmetic.
constexpr int kFontHeightLimit = 1000;

// The layout file of a screen size, data\GUI_<width>x<height>.csv, and whether the game folder has it.
std::wstring LayoutFileName(int width, int height);
bool LayoutFileExists(int width, int height);

class GuiLayout {
public:
    // Loads data\GUI_<ResolutionX>x<ResolutionY>.csv; a missing file ends the program.
    static void Load();
    // Loads the named file. Rows naming an id or font outside the table are skipped with a WARNING;
    // rectangle values are held to kLayoutCoordinateLimit, font heights to kFontHeightLimit, font
    // weights to 0..1000. A file of no 8-bit text (UTF-16) or without a rectangle ends the program naming it.
    static void Load(const std::wstring& fileName);

    // The entry of a layout id; ids outside the table give an unset entry.
    static sLayoutRect Get(int id);
    static sLayoutRect& At(int id) {
        BRV_ASSERT(IsValidId(id));
        return table_[static_cast<size_t>(id)];
    }
    static void Set(int id, const sLayoutRect& rect);
    static bool IsValidId(int id) { return id >= 0 && id < kLayoutCount; }

    // What is wrong with the entry of a control that a screen makes, naming the file, the entry's line and
    // field: no row, a width or height of zero or less, or a place partly or wholly off a screen of the given
    // size. Empty when nothing is.
    static std::wstring ControlFault(int id, int screenWidth, int screenHeight);
    // Logs the entry's fault on the game's screen as a WARNING, once per id and loaded table.
    static void WarnAboutControl(int id);

    // Record 1 (index 0) is the main font.
    static sFontRecord& Font(int index) {
        BRV_ASSERT(index >= 0 && index < kFontCount);
        return fonts_[static_cast<size_t>(index)];
    }
    static std::array<sFontRecord, kFontCount>& Fonts() { return fonts_; }

private:
    static std::array<sLayoutRect, kLayoutCount> table_;
    static std::array<int, kLayoutCount> lines_;  // each entry's line in the file; 0 when no row set it
    static std::array<bool, kLayoutCount> warned_;
    static std::wstring fileName_;
    static std::array<sFontRecord, kFontCount> fonts_;
};

// The ids whose entries are turned into left, top, right, bottom after loading.
bool IsCornerFormLayoutId(int id);
// right = x + width, bottom = y + height.
void LayoutRectToCorners(sLayoutRect& rect);

// The frame drawn about the minimap, from entry 315.
extern sFrameRect gMinimapFrame;

// The display modes that have a layout file; filled by the preferences screen.
struct sDisplayMode {
    int width = 0;
    int height = 0;
};
extern std::vector<sDisplayMode> gDisplayModes;

// How the records' font objects are made and released: the platform's fonts unless a test installs its
// own (an empty factory restores the platform's); the device callbacks go through these.
struct sFontFactory {
    std::function<FontHandle(std::wstring_view face, int height, int weight)> create;
    std::function<void(FontHandle)> release;
};
void SetFontFactory(sFontFactory factory);
void CreateLayoutFonts();
void ReleaseLayoutFonts();

// What LayoutControls needs of a dialog: the toolkit's move of each of its controls whose id lies in
// [first, last], which reports every moved control back through LayoutControls.
class cLayoutDialog {
public:
    virtual ~cLayoutDialog() = default;
    virtual void MoveControlsInRange(int first, int last, int dx, int dy) = 0;
};

// The side panels (unit 350, hex 400, attack 450, diplomacy 600) shift their own controls; a shifter
// answers false, moving nothing, when the shift would take part of its panel off the screen.
void SetPanelShifter(int frameId, std::function<bool(int dx, int dy)> shifter);

// Records a dragged control's new rectangle and moves its group; false refuses the move (a side panel
// or any part of its panel leaving the screen).
bool LayoutControls(cLayoutDialog* dialog, int id, int left, int top, int right, int bottom, int dx, int dy);
