// The layout table: the file's sections, unset entries, corners, fonts and the dragging of controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>

#include "framework/gui_frame.h"
#include "framework/gui_layout.h"
#include "framework/preferences.h"
#include "kit/text_codec.h"
#include "shipped_english.h"
#include "test_support.h"

namespace {

const std::string kLayout =
    "# header line: id;x;y;width;height\r\n"
    "0;384;256;256;256\r\n"
    "2;1;2;3;4\r\n"
    "5;10;20;30;40\r\n"
    "57;1;2;3;4\r\n"
    ";;300;;1;;2;3;4;99;99\r\n"
    "301;5;6\r\n"
    "315;100;200;50;60\r\n"
    "1100;7;8;9;10\r\n"
    "# fonts: index;face;height;weight;r1;g1;b1;r2;g2;b2\r\n"
    "1;DejaVu Sans;16;50;255;255;255;0;0;0\r\n"
    "3;Serif Face;18;75;1;2;3;260;0;1\r\n"
    "# a comment among the fonts\r\n"
    "7;Small;20;50;10;20;30;40;50;60\r\n";

// The font section's one row, after its '#' line, for tables whose rectangles a test is about.
const std::string kFonts = "#\r\n1;Face;16;50;255;255;255;0;0;0\r\n";

struct LayoutFixture {
    TempDir dir;
    CapturedLog log;
    std::string path = dir / "GUI_1024x768.csv";

    void Load(const std::string& bytes) {
        WriteBytes(path, bytes);
        GuiLayout::Load(DecodeUtf8(path));
    }
    // The line the load ends the start with (code 1), the table never taken; empty when it loads.
    std::wstring FatalLine(const std::string& bytes) {
        FatalAsException fatal;
        try {
            Load(bytes);
            ADD_FAILURE() << "loaded";
        } catch (const FatalError& error) {
            EXPECT_EQ(error.code, 1);
            EXPECT_FALSE(log.Contains(L"... OK"));
            return error.line;
        }
        return {};
    }
};

// A dialog that moves its controls as the toolkit does: each moved control reports back.
struct FakeDialog : cLayoutDialog {
    std::vector<int> controls;
    std::vector<int> moved;
    void MoveControlsInRange(int first, int last, int dx, int dy) override {
        for (int id : controls) {
            if (id < first || id > last) continue;
            sLayoutRect r = GuiLayout::Get(id);
            moved.push_back(id);
            LayoutControls(this, id, r.x + dx, r.y + dy, r.x + r.width + dx, r.y + r.height + dy, dx, dy);
        }
    }
};

}  // namespace

TEST(GuiLayout, SectionsUnsetEntriesAndCorners) {
    LayoutFixture f;
    f.Load(kLayout);
    EXPECT_EQ(GuiLayout::Get(0), (sLayoutRect{384, 256, 256, 256}));
    EXPECT_EQ(GuiLayout::Get(2), (sLayoutRect{1, 2, 3, 4}));
    EXPECT_EQ(GuiLayout::Get(57), (sLayoutRect{1, 2, 3, 4}));
    EXPECT_EQ(GuiLayout::Get(5), (sLayoutRect{10, 20, 40, 60}));  // kept as corners
    EXPECT_EQ(GuiLayout::Get(16), (sLayoutRect{-1, -1, -1, -1}));  // unset stays marked
    EXPECT_EQ(GuiLayout::Get(300), (sLayoutRect{1, 2, 3, 4}));     // runs of ';' are one separator
    EXPECT_EQ(GuiLayout::Get(301), (sLayoutRect{5, 6, -1, -1}));   // missing fields keep the old values
    EXPECT_EQ(GuiLayout::Get(200), (sLayoutRect{-1, -1, -1, -1}));
    EXPECT_EQ(GuiLayout::Get(1200), (sLayoutRect{0, 0, 0, 0}));
    EXPECT_EQ(GuiLayout::Get(1100), (sLayoutRect{7, 8, 9, 10}));
    EXPECT_EQ(GuiLayout::Get(1500), (sLayoutRect{-1, -1, -1, -1}));
    EXPECT_EQ(gMinimapFrame, (sFrameRect{98, 198, 154, 264}));
    EXPECT_TRUE(f.log.Contains(L"Loading GUI coordinates nad fonts from \"" + DecodeUtf8(f.path) + L"\"... OK"));

    // A reload resets the ids below 1000 only.
    f.Load("#\r\n2;5;6;7;8\r\n" + kFonts);
    EXPECT_EQ(GuiLayout::Get(0), (sLayoutRect{-1, -1, -1, -1}));
    EXPECT_EQ(GuiLayout::Get(2), (sLayoutRect{5, 6, 7, 8}));
    EXPECT_EQ(GuiLayout::Get(1100), (sLayoutRect{7, 8, 9, 10}));
}

TEST(GuiLayout, FontsAndTheDerivedEighth) {
    LayoutFixture f;
    f.Load(kLayout);
    const sFontRecord& main = GuiLayout::Font(0);
    EXPECT_EQ(main.face, L"DejaVu Sans");
    EXPECT_EQ(main.height, 16);
    EXPECT_EQ(main.weight, 500);
    EXPECT_EQ(main.color1, 0xFFFFFFFFu);
    EXPECT_EQ(main.color2, 0xFF000000u);
    const sFontRecord& third = GuiLayout::Font(2);
    EXPECT_EQ(third.weight, 700);
    EXPECT_EQ(third.color1, 0xFF010203u);
    EXPECT_EQ(third.color2, 0xFF040001u);  // each component its low byte
    EXPECT_EQ(GuiLayout::Font(7).face, L"Small");
    EXPECT_EQ(GuiLayout::Font(7).height, 15);
    EXPECT_EQ(GuiLayout::Font(7).color2, GuiLayout::Font(6).color2);

    f.Load(kLayout + "8;Own Eighth;11;40;0;0;0;0;0;0\n");
    EXPECT_EQ(GuiLayout::Font(7).face, L"Own Eighth");
    EXPECT_EQ(GuiLayout::Font(7).height, 11);
    EXPECT_EQ(GuiLayout::Font(7).weight, 420);
}

TEST(GuiLayout, LineEndsAndLongLines) {
    for (std::string end : {"\n", "\r"}) {
        LayoutFixture f;
        std::string text = kLayout;
        for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, end);
        f.Load(text);
        EXPECT_EQ(GuiLayout::Get(5), (sLayoutRect{10, 20, 40, 60}));
        EXPECT_EQ(GuiLayout::Font(7).height, 15);
    }
    // An editor's UTF-8 byte-order mark before the header is no part of it: the '#' still opens the rows.
    {
        LayoutFixture f;
        FatalAsException fatal;
        EXPECT_NO_THROW(f.Load("\xEF\xBB\xBF" + kLayout));
        EXPECT_EQ(GuiLayout::Get(5), (sLayoutRect{10, 20, 40, 60}));
        EXPECT_EQ(GuiLayout::Font(7).height, 15);
    }
    // A line of more than 999 characters is read in pieces: the second piece is a row of its own.
    LayoutFixture f;
    f.Load("#\r\n400;1;2;3;4" + std::string(1000 - 12, ';') + "401;5;6;7;8\r\n" + kFonts);
    EXPECT_EQ(GuiLayout::Get(400), (sLayoutRect{1, 2, 3, 4}));
    EXPECT_EQ(GuiLayout::Get(401), (sLayoutRect{5, 6, 7, 8}));
}

// A line counts one however long it is: the error after a long line (in the header, among the rows, in a piece
// of its own) names the line an editor shows.
TEST(GuiLayout, LineNumbersCountLinesWhateverTheirLength) {
    const std::string longComment = "long header " + std::string(2500, 'x');
    const std::string longRow = "400;1;2;3;4" + std::string(3000, ';');
    const struct {
        const char* what;
        std::string rows;
        int line;
        const wchar_t* field;
    } cases[] = {
        {"after a long header line", longComment + "\r\n#\r\n10;1;2;3;4\r\n71;abc;2;3;4\r\n", 4, L"x"},
        {"after a long row", "#\r\n" + longRow + "\n" + longRow + "\r71;1;2;3;4x\r\n", 4, L"height"},
        {"in a long line's second piece", "#\r\n10;1;2;3;4\r\n" + longRow.substr(0, 999) + "72;a;2;3;4\r\n", 3, L"x"},
        {"among the fonts", "#\r\n10;1;2;3;4\r\n#" + std::string(1200, '#') + "\r\n1;Face;big;50;1;2;3;4;5;6\r\n", 4,
         L"height"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LayoutFixture f;
        const std::wstring line = f.FatalLine(c.rows);
        EXPECT_NE(line.find(L" line " + std::to_wstring(c.line) + L", field " + c.field + L":"), std::wstring::npos)
            << EncodeUtf8(line);
    }
}

// A table from which no rectangle is read would leave every screen black: an empty file, one saved as UTF-16
// (with or without its byte-order mark), one without the '#' line that opens the rows, one whose rows all lie
// outside the table, a picture. One from which no font is read would leave every screen without a word. Each
// ends the start naming the file, as a field that is no number does.
TEST(GuiLayout, ATableWithoutARectangleOrAFontEndsTheStartNamingTheFile) {
    LoadShippedEnglish();
    std::string utf16;
    for (char c : kLayout) utf16 += std::string{c, '\0'};
    const struct {
        const char* what;
        std::string bytes;
        const wchar_t* fault;  // the error after the file's name
    } cases[] = {
        {"empty", "", L" holds no rectangle"},
        {"blank lines", "\r\n\r\n  \r\n", L" holds no rectangle"},
        {"UTF-16 with its mark", "\xFF\xFE" + utf16, L" holds NUL bytes: a layout table is 8-bit text"},
        {"UTF-16 without it", utf16, L" holds NUL bytes: a layout table is 8-bit text"},
        {"no '#' line", "0;384;256;256;256\r\n71;1;2;3;4\r\n", L" holds no rectangle"},
        {"headers only", "#\r\n#\r\n1;Face;16;50;1;2;3;4;5;6\r\n", L" holds no rectangle"},
        {"rows outside the table", "#\r\n1500;1;2;3;4\r\n-1;1;2;3;4\r\n", L" holds no rectangle"},
        {"a picture", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), L" holds NUL bytes"},
        // Rectangles without a font would give screens without a word.
        {"no font section", "#\r\n71;1;2;3;4\r\n", L" holds no font"},
        {"no font row", "#\r\n71;1;2;3;4\r\n#\r\n# fonts\r\n\r\n", L" holds no font"},
        {"font rows outside the table", "#\r\n71;1;2;3;4\r\n#\r\n0;Face;16;50;1;2;3;4;5;6\r\n9;Face;16;50\r\n",
         L" holds no font"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LayoutFixture f;
        const std::wstring line = f.FatalLine(c.bytes);
        EXPECT_TRUE(line.starts_with(L"ERROR: " + DecodeUtf8(f.path) + c.fault)) << EncodeUtf8(line);
    }
}

// A control a screen makes is named with its file, line and field when its row is missing, gives it no size
// or puts it (partly) off the screen; the values themselves stay as the file gives them.
TEST(GuiLayout, AControlThatIsMissingEmptyOrOffTheScreenIsNamedWithFileLineAndField) {
    const struct {
        const char* what;
        std::string row;   // line 2 of the table
        int id;
        std::wstring fault;  // after the file's name; empty when the control is sound
    } cases[] = {
        {"sound", "71;574;400;132;46", 71, L""},
        {"touching the screen's edges", "71;0;0;1024;768", 71, L""},
        {"no row", "70;574;400;132;46", 71, L": layout id 71 has no row, and the screen's control 71 is missing"},
        {"a row cut short", "71;574", 71, L" line 2, field width: control 71 is -1 pixels wide"},
        {"a width of zero", "71;574;400;0;46", 71, L" line 2, field width: control 71 is 0 pixels wide"},
        {"a negative height", "71;574;400;132;-46", 71, L" line 2, field height: control 71 is -46 pixels high"},
        {"left of the screen", "71;-10;400;132;46", 71,
         L" line 2, field x: control 71 (-10, 400 to 122, 446) lies off the 1024x768 screen"},
        {"above it", "71;574;-400;132;46", 71, L" line 2, field y: control 71 (574, -400 to 706, -354) lies off"},
        {"past its right", "71;1000;400;132;46", 71, L" line 2, field width: control 71 (1000, 400 to 1132, 446) lies off"},
        {"reaching below it", "71;574;740;132;46", 71, L" line 2, field height: control 71 (574, 740 to 706, 786) lies off"},
        {"far below it", "71;574;2000000;132;46", 71,
         L" line 2, field y: control 71 (574, 1000000 to 706, 1000046) lies off"},
        {"kept as corners, no width", "16;300;10;-100;30", 16, L" line 2, field width: control 16 is -100 pixels wide"},
        {"kept as corners, past the bottom", "16;300;10;100;790", 16,
         L" line 2, field height: control 16 (300, 10 to 400, 800) lies off"},
        {"an id of its own range", "1100;1;1;10;10", 1200,
         L": layout id 1200 has no row, and the screen's control 1200 is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LayoutFixture f;
        f.Load("# header\r\n" + c.row + "\r\n" + kFonts);
        const std::wstring fault = GuiLayout::ControlFault(c.id, 1024, 768);
        if (c.fault.empty()) {
            EXPECT_EQ(EncodeUtf8(fault), "");
        } else {
            EXPECT_TRUE(fault.starts_with(DecodeUtf8(f.path) + c.fault)) << EncodeUtf8(fault);
        }
    }
    // The screen in use is the preferences'; a control is named once a table.
    LayoutFixture f;
    f.Load("#\r\n71;574;400;-132;46\r\n" + kFonts);
    gResolutionX = 1024;
    gResolutionY = 768;
    GuiLayout::WarnAboutControl(71);
    GuiLayout::WarnAboutControl(71);
    int named = 0;
    for (const std::wstring& line : f.log.Lines())
        named += line == L"WARNING: " + DecodeUtf8(f.path) +
                             L" line 2, field width: control 71 is -132 pixels wide; the screen needs a width above 0";
    EXPECT_EQ(named, 1);
}

TEST(GuiLayout, RowsOutsideTheTableAreSkippedWithAWarning) {
    LayoutFixture f;
    f.Load("#\r\n-1;1;2;3;4\r\n1500;1;2;3;4\r\n99999999999;1;1;1;1\r\n10;1;2;3;4\r\n#\r\n0;Bad;1;1;1;1;1;1;1;1\r\n"
           "9;Bad;1;1;1;1;1;1;1;1\r\n2;Good;12;50;1;1;1;1;1;1\r\n");
    EXPECT_EQ(GuiLayout::Get(10), (sLayoutRect{1, 2, 3, 4}));
    EXPECT_EQ(GuiLayout::Font(1).face, L"Good");
    int warnings = 0;
    for (const std::wstring& line : f.log.Lines()) warnings += line.starts_with(L"WARNING:");
    EXPECT_EQ(warnings, 5);
}

TEST(GuiLayout, ExtremeValuesAreHeldToTheScreenRange) {
    struct Case {
        const char* text;
        int held;    // the rectangle value kept
        int weight;  // the font weight kept
    } cases[] = {
        {"-2147483648", -kLayoutCoordinateLimit, 0},
        {"2147483647", kLayoutCoordinateLimit, 1000},
        {"300000000", kLayoutCoordinateLimit, 1000},
        {"-1", -1, 92},
        {"99999999999", kLayoutCoordinateLimit, 1000},
        {"75", 75, 700},
        {"-12", -12, 4},
        {"112", 112, 996},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LayoutFixture f;
        std::string v = c.text;
        // The minimap (315), the icon grid (58), a corner-form entry (5) and the main font.
        f.Load("#\r\n315;" + v + ";" + v + ";" + v + ";" + v + "\r\n58;" + v + ";" + v + ";" + v + ";" + v + "\r\n5;" + v +
               ";" + v + ";" + v + ";" + v + "\r\n#\r\n1;Face;" + v + ";" + v + ";1;2;3;4;5;6\r\n");
        EXPECT_EQ(GuiLayout::Font(0).height, std::clamp(c.held, -kFontHeightLimit, kFontHeightLimit));
        EXPECT_EQ(GuiLayout::Get(315), (sLayoutRect{c.held, c.held, c.held, c.held}));
        EXPECT_EQ(gMinimapFrame, (sFrameRect{c.held - 2, c.held - 2, 2 * c.held + 4, 2 * c.held + 4}));
        if (c.held != -1) {  // four -1 mark an unset entry, which stays as it is
            EXPECT_EQ(GuiLayout::Get(5), (sLayoutRect{c.held, c.held, 2 * c.held, 2 * c.held}));
        }
        EXPECT_EQ(GuiLayout::Font(0).weight, c.weight);
        for (int icon : {0, 6, 19, 123456789, INT_MAX}) {
            sRect source = IconSourceRect(icon);
            int64_t left = int64_t{c.held} + int64_t{icon / 10} * 120, top = int64_t{c.held} + int64_t{icon % 10} * 120;
            EXPECT_EQ(source.left, std::clamp<int64_t>(left, INT_MIN, INT_MAX)) << icon;
            EXPECT_EQ(source.top, top) << icon;
            EXPECT_EQ(source.bottom, top + c.held) << icon;
        }
    }
}

// A field that is not a whole number ends the start naming file, line and field, in either section, rather
// than reading as 0 (the main menu's Start at the screen's left edge) or as the digits it begins with.
TEST(GuiLayout, AFieldThatIsNotANumberIsAnErrorNamingFileLineAndField) {
    const struct {
        std::string rows;
        int line;
        const wchar_t* field;
        const wchar_t* text;
    } cases[] = {
        {"#\r\n71;abc;574;180;46\r\n", 2, L"x", L"abc"},
        {"#\r\n10;1;2;3;4\r\nabc;1;2;3;4\r\n", 3, L"id", L"abc"},
        {"#\r\n71;1;2;3;4x\r\n", 2, L"height", L"4x"},
        {"#\r\n71;1; 2 ;1e30;4\r\n", 2, L"width", L"1e30"},
        {"#\r\n71;1;-;3;4\r\n", 2, L"y", L"-"},
        {"header\r\n#\r\n#\r\n1;Face;big;50;1;2;3;4;5;6\r\n", 4, L"height", L"big"},
        {"#\r\n#\r\n1;Face;16;bold;1;2;3;4;5;6\r\n", 3, L"weight", L"bold"},
        {"#\r\n#\r\n1;Face;16;50;1;2;3;4;5;0x10\r\n", 3, L"blue2", L"0x10"},
        {"#\r\n#\r\none;Face;16;50\r\n", 3, L"index", L"one"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        LayoutFixture f;
        EXPECT_EQ(f.FatalLine(c.rows), L"ERROR: " + DecodeUtf8(f.path) + L" line " + std::to_wstring(c.line) +
                                           L", field " + c.field + L": \"" + c.text + L"\" is not a whole number");
    }
    // Blanks about a number and a sign before it are no fault.
    LayoutFixture f;
    f.Load("#\r\n71; 12 ;+3;\t4;-5\r\n#\r\n1;Face;+16; 50 ;1;2;3;4;5;6\r\n");
    EXPECT_EQ(GuiLayout::Get(71), (sLayoutRect{12, 3, 4, -5}));
    EXPECT_EQ(GuiLayout::Font(0).height, 16);
}

TEST(GuiLayout, IconGridOfTheSkin) {
    LayoutFixture f;
    f.Load("#\r\n58;1000;0;100;110\r\n" + kFonts);
    EXPECT_EQ(IconSourceRect(0), (sRect{1000, 0, 1100, 110}));
    EXPECT_EQ(IconSourceRect(6), (sRect{1000, 720, 1100, 830}));
    EXPECT_EQ(IconSourceRect(13), (sRect{1120, 360, 1220, 470}));  // ten to a column
}

TEST(GuiLayout, MissingFileEndsTheProgram) {
    LoadShippedEnglish();
    FatalAsException fatal;
    CapturedLog log;
    gResolutionX = 123;
    gResolutionY = 45;
    try {
        GuiLayout::Load();
        FAIL() << "no fatal error";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.line, L"Loading GUI coordinates from \"data\\GUI_123x45.csv\"... FAILED");
        EXPECT_EQ(error.code, 1);
    }
}

TEST(GuiLayout, DraggingPanelsAndGroups) {
    LayoutFixture f;
    f.Load("#\r\n350;700;100;300;500\r\n701;10;10;100;100\r\n702;20;20;5;5\r\n707;30;30;5;5\r\n780;1;1;1;1\r\n"
           "5;10;20;30;40\r\n" + kFonts);
    gResolutionX = 1024;
    gResolutionY = 768;
    std::vector<std::pair<int, int>> shifts;
    bool panelFits = true;
    SetPanelShifter(350, [&](int dx, int dy) {
        if (panelFits) shifts.emplace_back(dx, dy);
        return panelFits;
    });

    // The unit panel may not leave the screen.
    EXPECT_FALSE(LayoutControls(nullptr, 350, 750, 100, 1050, 600, 50, 0));
    EXPECT_EQ(GuiLayout::Get(350), (sLayoutRect{700, 100, 300, 500}));
    EXPECT_FALSE(LayoutControls(nullptr, 350, -1, 100, 299, 600, -701, 0));
    EXPECT_TRUE(shifts.empty());
    EXPECT_TRUE(LayoutControls(nullptr, 350, 724, 90, 1024, 590, 24, -10));
    EXPECT_EQ(GuiLayout::Get(350), (sLayoutRect{724, 90, 300, 500}));
    EXPECT_EQ(shifts, (std::vector<std::pair<int, int>>{{24, -10}}));
    // The toggle stays on the screen but its panel would not: refused, nothing moves.
    panelFits = false;
    EXPECT_FALSE(LayoutControls(nullptr, 350, 700, 90, 1000, 590, -24, 0));
    EXPECT_EQ(GuiLayout::Get(350), (sLayoutRect{724, 90, 300, 500}));
    EXPECT_EQ(shifts.size(), 1u);
    SetPanelShifter(350, nullptr);

    // A group head moves its children, whose entries follow.
    FakeDialog dialog;
    dialog.controls = {700, 702, 707, 708};
    EXPECT_TRUE(LayoutControls(&dialog, 701, 15, 5, 115, 105, 5, -5));
    EXPECT_EQ(GuiLayout::Get(701), (sLayoutRect{15, 5, 100, 100}));
    EXPECT_EQ(dialog.moved, (std::vector<int>{702, 707}));
    EXPECT_EQ(GuiLayout::Get(702), (sLayoutRect{25, 15, 5, 5}));
    EXPECT_EQ(GuiLayout::Get(707), (sLayoutRect{35, 25, 5, 5}));

    // 0, 780 and ids past the table change nothing.
    for (int id : {0, 780, 1500, -3}) EXPECT_TRUE(LayoutControls(&dialog, id, 0, 0, 9, 9, 1, 1)) << id;
    EXPECT_EQ(GuiLayout::Get(780), (sLayoutRect{1, 1, 1, 1}));
    // A corner-form entry keeps its form.
    EXPECT_TRUE(LayoutControls(nullptr, 5, 11, 21, 41, 61, 1, 1));
    EXPECT_EQ(GuiLayout::Get(5), (sLayoutRect{11, 21, 41, 61}));
}

TEST(GuiLayout, FontObjectsComeFromThePlatform) {
    LayoutFixture f;
    f.Load(kLayout);
    std::vector<std::wstring> made;
    std::vector<FontHandle> released;
    SetFontFactory({[&made](std::wstring_view face, int height, int weight) {
                        made.push_back(std::wstring(face) + L"/" + std::to_wstring(height) + L"/" +
                                       std::to_wstring(weight));
                        return static_cast<FontHandle>(made.size());
                    },
                    [&released](FontHandle font) { released.push_back(font); }});
    CreateLayoutFonts();
    ASSERT_EQ(made.size(), 8u);
    EXPECT_EQ(made[0], L"DejaVu Sans/16/500");
    EXPECT_EQ(made[7], L"Small/15/500");
    EXPECT_EQ(GuiLayout::Font(7).font, 8u);
    ReleaseLayoutFonts();
    EXPECT_EQ(released.size(), 8u);
    EXPECT_EQ(GuiLayout::Font(0).font, 0u);
    SetFontFactory({});
}

namespace {

// The sea node's hover box: every cell of rows 16-56 lies inside box 15, and no two count cells of one box
// overlap (a sea zone's 17-34, a friendly port's 36-47, another port's 50-55), in every shipped table.
TEST(ShippedLayouts, TheHoverBoxCellsLieInsideTheBoxWithoutOverlapping) {
    struct sBox {
        int base;
        int step;
    };
    for (const char* table : {"GUI_1280x720.csv", "GUI_1920x1080.csv"}) {
        SCOPED_TRACE(table);
        GuiLayout::Load(DecodeUtf8(std::string(BRV_SOURCE_DIR) + "/data/" + table));
        const sLayoutRect box = GuiLayout::Get(15);
        ASSERT_GT(box.width, 0);
        for (int id = 16; id <= 56; ++id) {
            const sLayoutRect r = GuiLayout::Get(id);  // corners: left; top; right; bottom
            EXPECT_GE(r.x, 0) << id;
            EXPECT_GE(r.y, 0) << id;
            EXPECT_LT(r.x, r.width) << id;
            EXPECT_LT(r.y, r.height) << id;
            EXPECT_LE(r.width, box.width) << id;
            EXPECT_LE(r.height, box.height) << id;
        }
        for (const sBox b : {sBox{17, 3}, sBox{36, 2}, sBox{50, 1}}) {
            std::vector<sLayoutRect> cells;
            for (int j = 0; j < 6; ++j)
                for (int w = 0; w < b.step; ++w) cells.push_back(GuiLayout::Get(b.base + j * b.step + w));
            for (size_t i = 0; i < cells.size(); ++i)
                for (size_t k = i + 1; k < cells.size(); ++k) {
                    const sLayoutRect& p = cells[i];
                    const sLayoutRect& q = cells[k];
                    const bool apart = p.width <= q.x || q.width <= p.x || p.height <= q.y || q.height <= p.y;
                    EXPECT_TRUE(apart) << "box " << b.base << ": cells " << i << " and " << k;
                }
        }
    }
}

}  // namespace
