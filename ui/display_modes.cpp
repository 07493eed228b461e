// The screen sizes with a layout file that the display can show, and the named border colours.
#include "ui/display_modes.h"

#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <string>

#include "kit/console.h"
#include "kit/game_file.h"
#include "kit/paths.h"
#include "framework/gui_layout.h"
#include "gui/dxut_combo_box.h"
#include "platform/app.h"

#include "kit/poison.h"

// Keeps the list of usable screen sizes and a fixed table of named colours. DetectResolutions
// empties the list, offers it the display's modes and then the sizes found in layout file names,
// and finally sorts and numbers it. Both sources pass through HasGuiLayoutFile, which drops
// non-positive sizes, repeats and sizes without a layout file. The colour side is separate: the
// table is built once on first use, and FillNamedColours copies it to the caller and into a combo
// box.
std::vector<sResolution> gResolutions;

sDisplayOffer PlatformDisplayOffer() {
    sDisplayOffer offer;
    // Repeated sizes are passed on as they come; HasGuiLayoutFile drops them later.
    for (const sVideoMode& mode : DisplayModes()) offer.modes.push_back({mode.width, mode.height});
    const sVideoMode desktop = DesktopMode();
    offer.desktop = {desktop.width, desktop.height};
    return offer;
}

void HasGuiLayoutFile(const sScreenSize& mode) {
    if (mode.width <= 0 || mode.height <= 0) return;
    // Tested before the file, so a size listed at several refresh rates costs one file check when
    // it has a layout.
    for (const sResolution& known : gResolutions)
        if (known.width == mode.width && known.height == mode.height) return;
    if (!LayoutFileExists(mode.width, mode.height)) return;
    // The index stays 0 until DetectResolutions has sorted the list; an entry added by a direct
    // call is neither sorted nor numbered.
    gResolutions.push_back({0, mode.width, mode.height});
}

namespace {

// The sizes of the layout files in data\: GUI_<width>x<height>.csv, both numbers plain decimals.
std::vector<sScreenSize> LayoutFileSizes() {
    std::vector<sScreenSize> sizes;
    std::error_code error;
    const std::string folder = ResolvePath(std::wstring_view(L"data"));
    // A folder linked out of the game is not listed.
    if (ExamineGameFolder(folder) != eGameFileFault::kNone) return {};
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception; an error midway ends the loop and keeps the sizes read so far.
    std::filesystem::directory_iterator it(folder, error), end;
    for (; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        int width = 0, height = 0;
        // The first position after "GUI_"; the number reader and the test for 'x' move it along
        // the name.
        size_t at = 4;
        // Reads digits from the current position and returns false when there are none. Stopping
        // after six keeps the value at 999999 or less, so it cannot overflow; a seventh digit then
        // fails the test for 'x' or ".csv".
        auto number = [&](int& value) {
            const size_t start = at;
            while (at < name.size() && name[at] >= '0' && name[at] <= '9' && at - start < 6)
                value = value * 10 + (name[at++] - '0');
            return at > start;
        };
        if (name.size() < 12 || name.compare(0, 4, "GUI_") != 0) continue;
        // For GUI_1024x768.csv the position goes from 4 to 8 over the width, to 9 past the 'x' and
        // to 12 over the height, where ".csv" must begin. The order of the tests matters, as each
        // one moves the position for the next.
        if (!number(width) || at >= name.size() || name[at++] != 'x' || !number(height)) continue;
        // Compares the whole rest of the name, so GUI_1024x768.csv.bak is refused; upper-case
        // ".CSV" is refused too.
        if (name.compare(at, std::string::npos, ".csv") != 0) continue;
        sizes.push_back({width, height});
    }
    return sizes;
}

}  // namespace

void DetectResolutions(const sDisplayOffer& offer) {
    Log(L"Detecting resolutions...");
    gResolutions.clear();
    // Modes the display lists are not measured against the desktop.
    for (const sScreenSize& mode : offer.modes) HasGuiLayoutFile(mode);
    // On a 1920x1080 desktop a 1600x900 layout is added even if the display does not list that
    // size, while a 2560x1440 layout gets in only through the display's modes.
    for (const sScreenSize& size : LayoutFileSizes())
        if (size.width <= offer.desktop.width && size.height <= offer.desktop.height) HasGuiLayoutFile(size);
    std::sort(gResolutions.begin(), gResolutions.end(), [](const sResolution& a, const sResolution& b) {
        // Height decides between equal widths, so 1280x720 comes before 1280x1024; sizes are
        // unique here, so there are no ties.
        return a.width != b.width ? a.width < b.width : a.height < b.height;
    });
    // Must follow the sort, so that each index equals the entry's position in the list.
    for (size_t i = 0; i < gResolutions.size(); ++i) gResolutions[i].index = static_cast<int32_t>(i);
}

namespace {

struct sColourRow {
    uint32_t colour;
    const wchar_t* name;
};

// Each name keeps the blank (two for IndianRed and Indigo) the list has always shown after it.
constexpr sColourRow kColours[kNamedColourCount] = {
    {kDefaultBorderColour, L"Default"},
    {0xFFF0F8FF, L"AliceBlue "}, {0xFFFAEBD7, L"AntiqueWhite "}, {0xFF00FFFF, L"Aqua "},
    {0xFF7FFFD4, L"Aquamarine "}, {0xFFF0FFFF, L"Azure "}, {0xFFF5F5DC, L"Beige "},
    {0xFFFFE4C4, L"Bisque "}, {0xFF000000, L"Black "}, {0xFFFFEBCD, L"BlanchedAlmond "},
    {0xFF0000FF, L"Blue "}, {0xFF8A2BE2, L"BlueViolet "}, {0xFFA52A2A, L"Brown "},
    {0xFFDEB887, L"BurlyWood "}, {0xFF5F9EA0, L"CadetBlue "}, {0xFF7FFF00, L"Chartreuse "},
    {0xFFD2691E, L"Chocolate "}, {0xFFFF7F50, L"Coral "}, {0xFF6495ED, L"CornflowerBlue "},
    {0xFFFFF8DC, L"Cornsilk "}, {0xFFDC143C, L"Crimson "}, {0xFF00FFFF, L"Cyan "},
    {0xFF00008B, L"DarkBlue "}, {0xFF008B8B, L"DarkCyan "}, {0xFFB8860B, L"DarkGoldenRod "},
    {0xFFA9A9A9, L"DarkGray "}, {0xFFA9A9A9, L"DarkGrey "}, {0xFF006400, L"DarkGreen "},
    {0xFFBDB76B, L"DarkKhaki "}, {0xFF8B008B, L"DarkMagenta "}, {0xFF556B2F, L"DarkOliveGreen "},
    {0xFFFF8C00, L"Darkorange "}, {0xFF9932CC, L"DarkOrchid "}, {0xFF8B0000, L"DarkRed "},
    {0xFFE9967A, L"DarkSalmon "}, {0xFF8FBC8F, L"DarkSeaGreen "}, {0xFF483D8B, L"DarkSlateBlue "},
    {0xFF2F4F4F, L"DarkSlateGray "}, {0xFF2F4F4F, L"DarkSlateGrey "}, {0xFF00CED1, L"DarkTurquoise "},
    {0xFF9400D3, L"DarkViolet "}, {0xFFFF1493, L"DeepPink "}, {0xFF00BFFF, L"DeepSkyBlue "},
    {0xFF696969, L"DimGray "}, {0xFF696969, L"DimGrey "}, {0xFF1E90FF, L"DodgerBlue "},
    {0xFFB22222, L"FireBrick "}, {0xFFFFFAF0, L"FloralWhite "}, {0xFF228B22, L"ForestGreen "},
    {0xFFFF00FF, L"Fuchsia "}, {0xFFDCDCDC, L"Gainsboro "}, {0xFFF8F8FF, L"GhostWhite "},
    {0xFFFFD700, L"Gold "}, {0xFFDAA520, L"GoldenRod "}, {0xFF808080, L"Gray "},
    {0xFF808080, L"Grey "}, {0xFF008000, L"Green "}, {0xFFADFF2F, L"GreenYellow "},
    {0xFFF0FFF0, L"HoneyDew "}, {0xFFFF69B4, L"HotPink "}, {0xFFCD5C5C, L"IndianRed  "},
    {0xFF4B0082, L"Indigo  "}, {0xFFFFFFF0, L"Ivory "}, {0xFFF0E68C, L"Khaki "},
    {0xFFE6E6FA, L"Lavender "}, {0xFFFFF0F5, L"LavenderBlush "}, {0xFF7CFC00, L"LawnGreen "},
    {0xFFFFFACD, L"LemonChiffon "}, {0xFFADD8E6, L"LightBlue "}, {0xFFF08080, L"LightCoral "},
    {0xFFE0FFFF, L"LightCyan "}, {0xFFFAFAD2, L"LightGoldenRodYellow "}, {0xFFD3D3D3, L"LightGray "},
    {0xFFD3D3D3, L"LightGrey "}, {0xFF90EE90, L"LightGreen "}, {0xFFFFB6C1, L"LightPink "},
    {0xFFFFA07A, L"LightSalmon "}, {0xFF20B2AA, L"LightSeaGreen "}, {0xFF87CEFA, L"LightSkyBlue "},
    {0xFF778899, L"LightSlateGray "}, {0xFF778899, L"LightSlateGrey "}, {0xFFB0C4DE, L"LightSteelBlue "},
    {0xFFFFFFE0, L"LightYellow "}, {0xFF00FF00, L"Lime "}, {0xFF32CD32, L"LimeGreen "},
    {0xFFFAF0E6, L"Linen "}, {0xFFFF00FF, L"Magenta "}, {0xFF800000, L"Maroon "},
    {0xFF66CDAA, L"MediumAquaMarine "}, {0xFF0000CD, L"MediumBlue "}, {0xFFBA55D3, L"MediumOrchid "},
    {0xFF9370D8, L"MediumPurple "}, {0xFF3CB371, L"MediumSeaGreen "}, {0xFF7B68EE, L"MediumSlateBlue "},
    {0xFF00FA9A, L"MediumSpringGreen "}, {0xFF48D1CC, L"MediumTurquoise "}, {0xFFC71585, L"MediumVioletRed "},
    {0xFF191970, L"MidnightBlue "}, {0xFFF5FFFA, L"MintCream "}, {0xFFFFE4E1, L"MistyRose "},
    {0xFFFFE4B5, L"Moccasin "}, {0xFFFFDEAD, L"NavajoWhite "}, {0xFF000080, L"Navy "},
    {0xFFFDF5E6, L"OldLace "}, {0xFF808000, L"Olive "}, {0xFF6B8E23, L"OliveDrab "},
    {0xFFFFA500, L"Orange "}, {0xFFFF4500, L"OrangeRed "}, {0xFFDA70D6, L"Orchid "},
    {0xFFEEE8AA, L"PaleGoldenRod "}, {0xFF98FB98, L"PaleGreen "}, {0xFFAFEEEE, L"PaleTurquoise "},
    {0xFFD87093, L"PaleVioletRed "}, {0xFFFFEFD5, L"PapayaWhip "}, {0xFFFFDAB9, L"PeachPuff "},
    {0xFFCD853F, L"Peru "}, {0xFFFFC0CB, L"Pink "}, {0xFFDDA0DD, L"Plum "},
    {0xFFB0E0E6, L"PowderBlue "}, {0xFF800080, L"Purple "}, {0xFFFF0000, L"Red "},
    {0xFFBC8F8F, L"RosyBrown "}, {0xFF4169E1, L"RoyalBlue "}, {0xFF8B4513, L"SaddleBrown "},
    {0xFFFA8072, L"Salmon "}, {0xFFF4A460, L"SandyBrown "}, {0xFF2E8B57, L"SeaGreen "},
    {0xFFFFF5EE, L"SeaShell "}, {0xFFA0522D, L"Sienna "}, {0xFFC0C0C0, L"Silver "},
    {0xFF87CEEB, L"SkyBlue "}, {0xFF6A5ACD, L"SlateBlue "}, {0xFF708090, L"SlateGray "},
    {0xFF708090, L"SlateGrey "}, {0xFFFFFAFA, L"Snow "}, {0xFF00FF7F, L"SpringGreen "},
    {0xFF4682B4, L"SteelBlue "}, {0xFFD2B48C, L"Tan "}, {0xFF008080, L"Teal "},
    {0xFFD8BFD8, L"Thistle "}, {0xFFFF6347, L"Tomato "}, {0xFF40E0D0, L"Turquoise "},
    {0xFFEE82EE, L"Violet "}, {0xFFF5DEB3, L"Wheat "}, {0xFFFFFFFF, L"White "},
    {0xFFF5F5F5, L"WhiteSmoke "}, {0xFFFFFF00, L"Yellow "}, {0xFF9ACD32, L"YellowGreen "},
};

NamedColourTable BuildTable() {
    // Zero-filled first: the copy below writes at most 63 of the 64 characters, so the last one
    // stays 0 and the name is terminated even if cut.
    NamedColourTable table{};
    for (size_t i = 0; i < kNamedColourCount; ++i) {
        table[i].colour = kColours[i].colour;
        std::wcsncpy(table[i].name, kColours[i].name, std::size(table[i].name) - 1);
    }
    return table;
}

}  // namespace

const NamedColourTable& NamedColours() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const NamedColourTable table = BuildTable();
    return table;
}

int NamedColourIndexOf(uint32_t colour) {
    const NamedColourTable& table = NamedColours();
    // Runs from the end so that the later of two equal colours wins: 0xFFA9A9A9 gives 26
    // (DarkGrey), not 25 (DarkGray). The test comes before the decrement, so entry 0 is still
    // visited and the unsigned counter ends the loop correctly. The alpha byte counts in the
    // comparison.
    for (size_t i = kNamedColourCount; i-- > 0;)
        if (table[i].colour == colour) return static_cast<int>(i);
    // A colour outside the table also gives 0, so the result is a valid index but does not prove a
    // match.
    return 0;
}

void FillNamedColours(NamedColourTable& table, CDXUTComboBox* combo, uint32_t borderColour) {
    // The table is filled even when there is no combo box.
    table = NamedColours();
    if (!combo) return;
    // Emptied first so that item positions start at 0 and match the table's indices, which the
    // selection below relies on.
    combo->Clear();
    for (size_t i = 0; i < kNamedColourCount; ++i) combo->AddItem(table[i].name, static_cast<intptr_t>(i));
    combo->SelectIndex(NamedColourIndexOf(borderColour));
    combo->SetDropHeight(300);
    combo->RecalcRects();
}
