// The screen sizes the preferences offer (display modes against layout files) and the named border colours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_test_support.h"
#include "gui/dxut_combo_box.h"
#include "test_support.h"
#include "ui/display_modes.h"

namespace {

// Writes the offer as "1280x720" strings, in the order of gResolutions, so a test can compare it
// with a plain list. Each entry's index must equal the number of entries before it: 0 for the
// first, 1 for the second.
std::vector<std::string> Offered() {
    std::vector<std::string> sizes;
    for (const sResolution& mode : gResolutions) {
        EXPECT_EQ(mode.index, static_cast<int>(sizes.size())) << "indexed by place";
        sizes.push_back(std::to_string(mode.width) + "x" + std::to_string(mode.height));
    }
    return sizes;
}

}  // namespace

// A size needs a layout file and one of two grounds: the display lists it, or it fits the desktop.
// In the second case 2560x1440 has a layout, but it is neither listed nor inside 1920x1080, so it
// drops out.
TEST(DisplayModes, OnlySizesWithALayoutThatTheDisplayListsOrTheDesktopHolds) {
    const struct {
        const char* what;
        std::vector<std::string> layouts;
        sDisplayOffer offer;
        std::vector<std::string> expected;
    } cases[] = {
        {"refresh rates count once; no layout, no offer; sorted by width then height",
         {"GUI_1024x768.csv", "GUI_1280x1024.csv"},
         {{{1280, 1024}, {1024, 768}, {1024, 768}, {800, 600}}, {1280, 1024}},
         {"1024x768", "1280x1024"}},
        {"a layout that fits the desktop is offered though the display lists another size",
         {"GUI_1280x720.csv", "GUI_1920x1080.csv", "GUI_2560x1440.csv"},
         {{{1920, 1080}}, {1920, 1080}},
         {"1280x720", "1920x1080"}},
        {"a listed mode larger than the desktop is still offered",
         {"GUI_1280x720.csv", "GUI_2560x1440.csv"},
         {{{2560, 1440}}, {1920, 1080}},
         {"1280x720", "2560x1440"}},
        {"the same width sorts by height", {"GUI_1280x1024.csv", "GUI_1280x720.csv"}, {{}, {1920, 1200}},
         {"1280x720", "1280x1024"}},
        {"no layout file at all offers nothing", {}, {{{1920, 1080}, {1280, 720}}, {1920, 1080}}, {}},
        {"names that only look like layouts are no layouts",
         {"GUI_1280x720.csv.bak", "GUI_x720.csv", "GUI_1280x.csv", "GUI_1280X720.csv", "GUI_-1x720.csv"},
         {{}, {4000, 4000}},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameFolder folder;
        folder.MakeFolder("data");
        for (const std::string& name : c.layouts) folder.Put("data/" + name, "# layout\r\n");
        // A stale entry goes in first. If DetectResolutions appended instead of replacing, Offered
        // would show an extra size and an index of 7 at place 0, even where nothing is expected.
        gResolutions = {{7, 1, 1}};
        DetectResolutions(c.offer);
        EXPECT_EQ(Offered(), c.expected);
    }
}

TEST(BorderColours, TheTableAndTheEntryAColourSelects) {
    const NamedColourTable& table = NamedColours();
    ASSERT_EQ(table.size(), 148u);
    EXPECT_EQ(std::wstring(table[0].name), L"Default");
    EXPECT_EQ(table[0].colour, kDefaultBorderColour);
    EXPECT_EQ(std::wstring(table[1].name), L"AliceBlue ");
    EXPECT_EQ(std::wstring(table[147].name), L"YellowGreen ");
    // Starts at 1 because entry 0, "Default", has no trailing blank and would fail the check on
    // the last character.
    for (size_t i = 1; i < table.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(table[i].colour >> 24, 0xFFu) << "opaque";
        const std::wstring name = table[i].name;
        // The names are compared with their blanks, so these two must keep exactly two and the
        // others exactly one.
        const bool twoBlanks = name == L"IndianRed  " || name == L"Indigo  ";
        EXPECT_EQ(name.back(), L' ');
        EXPECT_EQ(name[name.size() - 2] == L' ', twoBlanks);
    }
    // The whole 32-bit value has to match: 0xFFFFFFFF is White, while 0x00FFFFFF, the same colour
    // with zero alpha, falls back to Default, as does the unlisted 0xFF123456.
    const struct {
        uint32_t colour;
        const wchar_t* name;
    } picks[] = {
        {0xFF00FFFF, L"Cyan "},          {0xFFFF00FF, L"Magenta "},     {0xFF9370D8, L"MediumPurple "},
        {0xFFD87093, L"PaleVioletRed "}, {0xFF808080, L"Grey "},         {0xFF000000, L"Black "},
        {0xFFFFFFFF, L"White "},         {0xFFF5A52C, L"Default"},       {0x00FFFFFF, L"Default"},
        {0xFF123456, L"Default"},
    };
    for (const auto& p : picks) EXPECT_EQ(std::wstring(table[NamedColourIndexOf(p.colour)].name), p.name) << std::hex << p.colour;
}

TEST(BorderColours, TheComboListsEveryNameAndOpensAtTheBorderColour) {
    CDXUTComboBox combo;
    NamedColourTable table{};
    FillNamedColours(table, &combo, 0xFF00FFFF);
    ASSERT_EQ(combo.GetNumItems(), 148);
    EXPECT_EQ(combo.GetSelectedItem()->text, L"Cyan ");
    // An item's data is its index in the table, which is how a selection leads back to a colour.
    EXPECT_EQ(table[static_cast<size_t>(combo.GetSelectedItem()->data)].colour, 0xFF00FFFFu);
    // No entry has this colour, so the second fill must select item 0, not keep Cyan.
    FillNamedColours(table, &combo, 0xFF010203);
    EXPECT_EQ(combo.GetNumItems(), 148) << "filled anew, not appended";
    EXPECT_EQ(combo.GetSelectedIndex(), 0);
}
