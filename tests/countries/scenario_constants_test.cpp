// The consts.csv reader: row counting, special rows, step tables, the slot layout and bad files.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "countries/scenario_constants.h"
#include "kit/console.h"
#include "kit/text_codec.h"
#include "test_support.h"

namespace {

// A row as its layout wants it, every value 0.
std::string ZeroRow(int r) {
    // The layout is used without a null check, so r must be from 1 to 193; ConstsRowLayout answers
    // null outside that range.
    const sConstsRow* row = ConstsRowLayout(r);
    std::string line = row->label ? "L" : "";
    // The separator goes in front of a value, and only when something precedes it. A labelled row
    // of three values gives "L;0;0;0" and an unlabelled one "0;0;0". No row ends in ';', which
    // matters because an open row reads the line end after a last ';' as one more value.
    for (int v = 0; v < row->ValueCount(); ++v) line += (line.empty() ? "" : ";") + std::string("0");
    return line;
}

// A file of the given rows' lines, every other row a row of zeros.
std::vector<std::string> Rows(const std::map<int, std::string>& given, int count = 193) {
    // A count below 193 makes a file that stops early, and given rows beyond the count are left
    // out. A row given as an empty text becomes a blank line, which still counts as a row.
    std::vector<std::string> lines;
    for (int r = 1; r <= count; ++r) {
        auto it = given.find(r);
        lines.push_back(it != given.end() ? it->second : ZeroRow(r));
    }
    return lines;
}

// Every line gets an end, the last one too, so no file stops in the middle of a line. No lines at
// all give an empty text, which is the file of 0 rows.
std::string Join(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
    std::string text;
    for (const auto& line : lines) text += line + end;
    return text;
}

// dir stands before path because path is built from it during initialisation. The folder lives as
// long as this object, so the object must outlast the load.
struct ConstsFile {
    TempDir dir;
    std::string path = dir / "consts.csv";
    explicit ConstsFile(const std::string& bytes) { WriteBytes(path, bytes); }
    bool LoadInto(cScenarioConstants& block, bool missingIsNotFatal = false) const {
        return block.LoadFromPath(DecodeUtf8(path), missingIsNotFatal);
    }
};

// Read as a country's copy is: a file cut short is only a WARNING there (the game's own block ends the load).
cScenarioConstants LoadText(const std::string& bytes) {
    ConstsFile file(bytes);
    cScenarioConstants block;
    // The load writes only the slots its rows name. The defaults must therefore come first, or the
    // slots of left-out rows would not hold them afterwards.
    block.SetDefaults();
    // ASSERT_TRUE cannot be used here: it returns without a value, and this function returns a
    // block.
    EXPECT_TRUE(file.LoadInto(block, true));
    return block;
}

std::vector<int> Ints(const cScenarioConstants& block, int first, int count) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i) values.push_back(block.Int(first + i));
    return values;
}

}  // namespace

TEST(ScenarioConstants, RowCountingSkipsCommentsAndSeparatorLinesButNotBlankLines) {
    struct Case {
        const char* what;
        std::vector<std::string> head;  // the first lines; the file goes on with "AP;1;2;3;4;5;6;7"
        int slotOfNextRow;              // where that following line lands
    };
    // Row 2 begins at slot 12 and row 3 at slot 19, seven slots further on. Where the action point
    // line lands therefore tells how many rows the reader counted before it: 12 means the line
    // ahead was passed over, 19 that it counted.
    const Case cases[] = {
        {"blank line 2 is row 2, the next line is row 3", {"1", ""}, 19},
        {"';;;' is skipped without counting", {"1", ";;;"}, 12},
        {"a comment is skipped whatever follows '#'", {"1", "# row 2;5;6"}, 12},
        {"a comment between rows", {"#", "1", "#x;1"}, 12},
        {"a blank line with only blanks counts", {"1", "   "}, 19},
    };
    for (const Case& c : cases) {
        // These files have only a few rows. That works because LoadText reads them as a country's
        // copy, where stopping early gives no more than a warning.
        std::vector<std::string> lines = c.head;
        lines.push_back("AP;1;2;3;4;5;6;7");
        cScenarioConstants block = LoadText(Join(lines));
        EXPECT_EQ(Ints(block, c.slotOfNextRow, 7), (std::vector<int>{1, 2, 3, 4, 5, 6, 7})) << c.what;
    }
}

TEST(ScenarioConstants, LineEndsOfAnyKindReadAlike) {
    // The blank row 3 is the hard part. A reader that took CR LF for two line ends, or swallowed
    // the second of two CRs, would count it wrongly and move each row behind it.
    auto lines = Rows({{1, "3;3;3;3;3;3;3;3;3;3;3;3"}, {2, "AP0;1;2;3;4;5;6;7"}, {3, ""}, {48, "30"}});
    cScenarioConstants crlf = LoadText(Join(lines, "\r\n"));
    cScenarioConstants lf = LoadText(Join(lines, "\n"));
    cScenarioConstants cr = LoadText(Join(lines, "\r"));
    // Comparing the three blocks with each other would also succeed if all of them were shifted
    // alike. Slot 381 belongs to row 48, so the 30 there shows that the count itself is right.
    EXPECT_EQ(crlf.Int(381), 30);
    EXPECT_TRUE(crlf == lf);
    EXPECT_TRUE(crlf == cr);
}

TEST(ScenarioConstants, TrailingSeparatorMakesTheLineEndAValueThatOpenRowsSpill) {
    struct Case {
        const char* row2;
        const char* row3;
        int slot19;
    };
    const Case cases[] = {
        {"AP0;1;2;3;4;5;6;7;", "AP1", 0},     // the line end is an eighth value 0 in slot 19
        {"AP0;1;2;3;4;5;6;7", "AP1", 55},     // no eighth value: slot 19 keeps what it held
        {"AP0;1;2;3;4;5;6;7;", "AP1;9", 9},   // row 3 writes slot 19 again
        {"AP0;1;2;3;4;5;6;7;8;9", "AP1", 8},  // two extra values run into row 3's slots
    };
    for (const Case& c : cases) {
        ConstsFile file(Join(Rows({{2, c.row2}, {3, c.row3}})));
        cScenarioConstants block;
        // 55 is a marker that no row supplies. It tells a slot that was left alone from one into
        // which the line end wrote 0, which a block of zeros could not show.
        block.SetInt(19, 55);
        ASSERT_TRUE(file.LoadInto(block));
        EXPECT_EQ(Ints(block, 12, 7), (std::vector<int>{1, 2, 3, 4, 5, 6, 7})) << c.row2;
        // Rows are stored in file order, so a value spilled from row 2 stays in slot 19 only if
        // row 3 brings no value of its own. "AP1" has none and keeps the spill, while "AP1;9"
        // writes over it.
        EXPECT_EQ(block.Int(19), c.slot19) << c.row2 << " / " << c.row3;
    }
}

TEST(ScenarioConstants, SpecialRows) {
    cScenarioConstants block = LoadText(Join(Rows({
        {15, "MOVE;1;2;3;4;5;6;7;99;4"},
        {16, "SUPPLY;;1;2;;3;4;5;6;7;8;5"},  // empty fields do not count
        {17, "UNUSED;1;2;3;4;5;6;7;8"},      // no field 10: slot 153 keeps its value
        {48, "30;a comment"},                // a single value row ignores what follows its number
        {71, ";7"},                          // ...and reads from the start of the line
        {73, "3;9;2;0;5;1"},
        {132, "2.9;-1.5;7"},
        {134, "4.8;9"},
        {148, "25"},
        {151, "100;110;120;130;140"},
        {154, "1;2;3;4;5;6;7;8;9;10;11;12;13;14"},
        {166, "5;6;7;8"},
    })));
    // Row 15 fills two separate places: its first eight values go to slots 95-102 and the ninth to
    // 151. Row 16 has the same form, and its empty fields are passed over without using up a slot.
    EXPECT_EQ(Ints(block, 95, 8), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 99}));
    EXPECT_EQ(block.Int(151), 4);
    EXPECT_EQ(Ints(block, 103, 8), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(block.Int(152), 5);
    EXPECT_EQ(block.Int(153), 0);
    EXPECT_EQ(block.Int(381), 30);
    // Row 71 is ";7". A single value is read from the very start of the line, where the ';' stops
    // it at once, so the result is 0 and the 7 is not looked at.
    EXPECT_EQ(block.Int(763), 0);
    // The seventh number is not in the file. Slot 778 takes the largest of the six values of row
    // 73, here 9.
    EXPECT_EQ(Ints(block, 772, 7), (std::vector<int>{3, 9, 2, 0, 5, 1, 9}));
    // Fractions in integer slots are cut towards zero, so 2.9 gives 2 and -1.5 gives -1, not -2.
    EXPECT_EQ(Ints(block, 1121, 3), (std::vector<int>{2, -1, 7}));
    // Row 134 stores one value. The 9 behind it must not run on into slot 1128, as it would in an
    // open row.
    EXPECT_EQ(Ints(block, 1127, 2), (std::vector<int>{4, 0}));
    // These rows hold percentages that are stored as fractions: 25 becomes 0.25, and 100 to 140
    // become 1.0 to 1.4.
    EXPECT_FLOAT_EQ(block.Float(1144), 0.25f);
    EXPECT_FLOAT_EQ(block.Float(1151), 1.0f);
    EXPECT_FLOAT_EQ(block.Float(1155), 1.4f);
    // The order in the file differs from the order of the slots: the first ten values go to
    // 1162-1171 and the last four to 1158-1161.
    EXPECT_EQ(Ints(block, 1158, 14), (std::vector<int>{11, 12, 13, 14, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // Again a split row: three values in a run from slot 1180 and the fourth apart from them in
    // 1186.
    EXPECT_EQ(Ints(block, 1180, 3), (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(block.Int(1186), 8);

    // None of the six values is above 0, so their largest would be 0, but the derived slot does
    // not go below 1.
    cScenarioConstants low = LoadText(Join(Rows({{73, "0;-3;0;0;-1;0"}})));
    EXPECT_EQ(low.Int(778), 1);
}

TEST(ScenarioConstants, NumbersAreReadAsFarAsTheyGo) {
    struct Case {
        const char* text;
        int asInt;
        double asFloat;
    };
    // Reading stops at the first character that does not fit, and nothing readable gives 0. The
    // integer reader stops at '.' and 'e', so "1e3" is 1 as an integer but 1000 as a float; beyond
    // the range it stays at the limits of int. "0x10" and "inf" must give 0, whereas C's strtod
    // would read 16 and infinity, so it cannot simply replace ParseConstFloat.
    const Case cases[] = {
        {"  42abc", 42, 42.0},   {"-7", -7, -7.0},     {"+3.75", 3, 3.75},      {"abc", 0, 0.0},
        {"", 0, 0.0},            {".5", 0, 0.5},       {"1e3", 1, 1000.0},      {"2.5e", 2, 2.5},
        {"\n", 0, 0.0},          {"99999999999", 2147483647, 99999999999.0}, {"-99999999999", -2147483647 - 1, -99999999999.0},
        {"0x10", 0, 0.0},        {"inf", 0, 0.0},      {"1e999", 1, HUGE_VAL},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseConstInt(c.text), c.asInt) << c.text;
        EXPECT_EQ(ParseConstFloat(c.text), c.asFloat) << c.text;
    }
}

TEST(ScenarioConstants, StepTables) {
    // The staircase of the worked example: counts falling, table A values 1..10.
    cScenarioConstants stairs = LoadText(Join(Rows({
        {49, "20"},
        {50, "STEPS;50;40;30;20;10;5;3;2;1;1"},
        {51, "A;1;2;3;4;5;6;7;8;9;10"},
        {52, "B;1;2;3;4;5;6;7;8;9;10"},
        {54, "D"},
    })));
    // Table 0 takes its index 0 from row 49 and builds the others downwards from 100. Each index
    // subtracts the value of the last step whose count reaches it. Indexes 50 to 41 are reached by
    // step 1 alone and take off 1 each, giving 99 down to 90; index 40 is also reached by step 2,
    // whose value is 2, so it gets 88.
    EXPECT_EQ(stairs.StepTable(0, 0), 20);
    EXPECT_EQ(stairs.StepTable(0, 50), 99);
    EXPECT_EQ(stairs.StepTable(0, 41), 90);
    EXPECT_EQ(stairs.StepTable(0, 40), 88);
    // The other tables store the step value itself, with a fixed entry at index 0: 100 for table
    // 1, -4 for table 2, 50 for table 3 and 0 for table 4.
    EXPECT_EQ(stairs.StepTable(1, 0), 100);
    EXPECT_EQ(stairs.StepTable(1, 50), 1);   // raw: step 1 alone reaches index 50
    EXPECT_EQ(stairs.StepTable(1, 1), 10);   // step 10 covers index 1 last
    // Step 7 has count 3 and is the last to reach index 3. Index 4 is beyond it, so step 6 with
    // count 5 decides there.
    EXPECT_EQ(stairs.StepTable(1, 3), 7);
    EXPECT_EQ(stairs.StepTable(1, 4), 6);
    EXPECT_EQ(stairs.StepTable(2, 0), -4);
    EXPECT_EQ(stairs.StepTable(3, 0), 50);
    EXPECT_EQ(stairs.StepTable(3, 7), 100);  // table D's step values default to 100
    EXPECT_EQ(stairs.StepTable(4, 0), 0);
    EXPECT_EQ(stairs.StepTable(5, 50), 0);

    // Default counts (row 50 holds only its label): every index takes the tenth step's value.
    cScenarioConstants flat = LoadText(Join(Rows({
        {50, "STEPS"},
        {51, "A;1;1;1;1;1;1;1;1;1;2"},
        {55, "E;5;5;5;5;5;5;5;5;5;7"},
    })));
    // With default counts each step reaches every index, so the tenth overwrites the nine before
    // it. In table 0 its value 2 is taken off at each index, from 98 at index 50 down to 0 at
    // index 1.
    for (int i = 1; i <= 50; ++i) {
        EXPECT_EQ(flat.StepTable(4, i), 7);
        EXPECT_EQ(flat.StepTable(0, i), 100 - 2 * (51 - i));
    }

    // A count above 50 acts as 50; a count of 0 or below covers nothing.
    cScenarioConstants bounds = LoadText(Join(Rows({
        {50, "STEPS;70;0;-5;0;0;0;0;0;0;0"},
        {52, "B;3;4;5;6;7;8;9;10;11;12"},
    })));
    // Step 1 with count 70 fills all 50 indexes, and no later step reaches even index 1, so its
    // value 3 stays throughout.
    for (int i = 1; i <= 50; ++i) EXPECT_EQ(bounds.StepTable(1, i), 3);
    // The limit of 50 applies only while the table is filled; the count itself is kept as read.
    EXPECT_EQ(bounds.StepCountOf(1), 70);
}

TEST(ScenarioConstants, RowsAfterTheLastAreIgnoredAndTheOptionalRowsKeepTheirDefaults) {
    // A file of 185 rows: the defaults of rows 186-193 stay, with no warning.
    {
        CapturedLog log;
        // Row 185 is the last one that is required, so this is the shortest file that may pass
        // without a warning. Its 1.5 in slot 1225 shows that this row is still read.
        cScenarioConstants block = LoadText(Join(Rows({{185, "1.5"}}, 185)));
        EXPECT_FLOAT_EQ(block.Float(1225), 1.5f);
        EXPECT_EQ(Ints(block, 1226, 2), (std::vector<int>{10, 20}));
        EXPECT_FLOAT_EQ(block.Float(1228), 0.5f);
        EXPECT_FLOAT_EQ(block.Float(1229), 0.5f);
        EXPECT_EQ(Ints(block, 1230, 2), (std::vector<int>{1, 2}));
        EXPECT_FLOAT_EQ(block.Float(1232), 0.1f);
        EXPECT_FLOAT_EQ(block.Float(1233), 0.2f);
        EXPECT_FALSE(log.Contains(L"WARNING"));
    }
    // Lines past row 193 change nothing.
    {
        auto lines = Rows({{186, "12"}, {193, "0.75"}});
        cScenarioConstants full = LoadText(Join(lines));
        // These two lines would be rows 194 and 195, for which there is no layout. Comparing the
        // whole blocks afterwards catches a stray write to any slot.
        lines.push_back("77");
        lines.push_back("AP;1;2;3");
        cScenarioConstants longer = LoadText(Join(lines));
        EXPECT_EQ(full.Int(1226), 12);
        EXPECT_FLOAT_EQ(full.Float(1233), 0.75f);
        EXPECT_TRUE(full == longer);
    }
    // A file that stops early says so; the game's own block ends the load there naming the file, before a
    // later table fails for the rules' values it lacks (a country's technology above the highest, 0).
    for (int rows : {0, 100, 184}) {
        // 0 is an empty file, and 184 is one row short of what is required, just on the wrong side
        // of the limit.
        SCOPED_TRACE(rows);
        {
            CapturedLog log;
            // The block is dropped, as only the log counts here. LoadText itself checks that the
            // load still reports success.
            LoadText(Join(Rows({}, rows)));
            EXPECT_TRUE(log.Contains(L"WARNING: consts.csv ends after row " + std::to_wstring(rows) +
                                     L"; only rows 186-193 may be left out"));
        }
        ConstsFile file(Join(Rows({}, rows)));
        cScenarioConstants block;
        FatalAsException fatal;
        try {
            // The same bytes read as the game's own block: now the load must end in a fatal error
            // that names the full path and the row where the file stops.
            file.LoadInto(block, false);
            ADD_FAILURE() << "loaded";
        } catch (const FatalError& error) {
            EXPECT_EQ(EncodeUtf8(error.line), "ERROR: " + file.path + " ends after row " + std::to_string(rows) +
                                                  ": rows 1 to 185 are needed, only rows 186-193 may be left out");
        }
    }
}

TEST(ScenarioConstants, LogLinesAndTheMissingFile) {
    TempDir dir;
    std::wstring path = DecodeUtf8(dir / "nowhere.csv");
    {
        CapturedLog log;
        cScenarioConstants block;
        // When the file may be missing, the load answers false and logs only what it tried to
        // open, with no warning or error line.
        EXPECT_FALSE(block.LoadFromPath(path, true));
        EXPECT_EQ(log.Lines(), (std::vector<std::wstring>{L"Opening consts.csv...", path}));
    }
    {
        CapturedLog log;
        FatalAsException fatal;
        cScenarioConstants block;
        try {
            block.LoadFromPath(path, false);
            // FAIL leaves the test at once, unlike ADD_FAILURE.
            FAIL() << "a missing global consts.csv must end the program";
        } catch (const FatalError& e) {
            EXPECT_EQ(e.line, L"ERROR: unable to open consts.csv");
            EXPECT_EQ(e.code, 1);
        }
    }
    {
        CapturedLog log;
        FatalAsException fatal;
        cScenarioConstants block;
        // A name with ".." gets the same answers as a missing file: false where that is allowed, a
        // fatal error where it is not.
        EXPECT_FALSE(block.Load(L"..", true));
        EXPECT_THROW(block.Load(L"../x", false), FatalError);
    }
    {
        CapturedLog log;
        ConstsFile file(Join(Rows({})));
        cScenarioConstants block;
        EXPECT_TRUE(file.LoadInto(block));
        auto lines = log.Lines();
        // This has to be an ASSERT, because the checks below index the lines and a shorter list
        // would be read past its end.
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0], L"Opening consts.csv...");
        EXPECT_EQ(lines[2], L"consts.csv opened. Reading values...");
    }
}

TEST(ScenarioConstants, RowsThatDoNotHoldWhatTheirLayoutExpectsAreReadWithAWarning) {
    struct Case {
        int row;
        const char* line;
        const wchar_t* warning;  // null: no warning
    };
    // A row with a fixed number of values complains about too few and too many. An open row such
    // as row 2 may have more, and a single value row only has to begin with a number. Row 15 shows
    // that both of its parts are counted together: eight values are given and nine are expected.
    const Case cases[] = {
        {34, "2;2;2;2;1;1", nullptr},
        {34, "2;2;2", L"WARNING: consts.csv row 34 has 3 values where 6 are expected"},
        {34, "2;2;2;2;1;1;9", L"WARNING: consts.csv row 34 has 7 values where 6 are expected"},
        {34, "2;2;two;2;1;1", L"WARNING: consts.csv row 34 value 3 is not a number"},
        {48, "thirty", L"WARNING: consts.csv row 48 does not begin with a number"},
        {48, "30;the full supply", nullptr},
        {2, "AP0;1;2;3;4;5;6;7;", nullptr},  // the line end of a trailing ';' is no value
        {2, "AP0;1;2;3;4;5;6;7;8", nullptr}, // open rows may run on
        {15, "MOVE;1;2;3;4;5;6;7;99", L"WARNING: consts.csv row 15 has 8 values where 9 are expected"},
        {31, "0.5;1;1;1.25;1.5;1.75;2;2.25;1;1;1;.75;10", nullptr},
    };
    for (const Case& c : cases) {
        CapturedLog log;
        // The remaining rows are zeros in the form their layout wants, so a warning can only come
        // from the row under test.
        LoadText(Join(Rows({{c.row, c.line}})));
        std::vector<std::wstring> warnings;
        for (const auto& line : log.Lines())
            if (line.starts_with(L"WARNING")) warnings.push_back(line);
        // Comparing the whole list also demands that there is just one warning. In the other
        // branch front() is evaluated only if the check fails, and then the list is not empty.
        if (c.warning)
            EXPECT_EQ(warnings, std::vector<std::wstring>{c.warning}) << c.line;
        else
            EXPECT_TRUE(warnings.empty()) << c.line << " gave " << EncodeUtf8(warnings.front());
    }
}

TEST(ScenarioConstants, OverlongLineIsCutAndDoesNotShiftTheRowsAfterIt) {
    CapturedLog log;
    // The seven values take 17 characters and 1200 blanks follow, so the cut at 999 falls among
    // the blanks and ";8;9" is lost.
    std::string longRow2 = "AP0;1;2;3;4;5;6;7" + std::string(1200, ' ') + ";8;9";
    cScenarioConstants block = LoadText(Join(Rows({{2, longRow2}, {3, "AP1;5"}, {48, "30"}})));
    // If the cut-off rest were read as a line of its own it would become row 3 and push the others
    // down by one. The 5 of row 3 and the 30 of row 48 in their usual slots show that it does not.
    EXPECT_EQ(block.Int(19), 5);
    EXPECT_EQ(block.Int(381), 30);
    EXPECT_TRUE(log.Contains(L"WARNING: line 2 of consts.csv is longer than 999 characters; the rest is ignored"));
}

TEST(ScenarioConstantsLayout, EverySlotIsWrittenByExactlyOneRowExceptTheUnusedOnes) {
    // Counts how many rows claim each slot. A count of 2 means that two rows overwrite each other,
    // and 0 that a slot cannot be set from the file. A new or moved row must keep every used slot
    // at exactly 1.
    std::vector<int> writers(cScenarioConstants::kSlotCount, 0);
    for (int r = 1; r <= cScenarioConstants::kRowCount; ++r) {
        const sConstsRow* row = ConstsRowLayout(r);
        ASSERT_NE(row, nullptr);
        ASSERT_EQ(row->row, r);
        // The step counts are not in the slots themselves; they only shape the tables that the
        // step value rows fill.
        if (row->role == eConstsRowRole::StepCounts) continue;
        if (row->role == eConstsRowRole::StepValues) {
            int base = cScenarioConstants::kStepTableBase[row->stepTable];
            // Table 0 starts at index 1 because its index 0 is the single value of row 49, which
            // is counted through its own segment. In the other tables the step row also accounts
            // for index 0.
            for (int i = row->stepTable == 0 ? 1 : 0; i < cScenarioConstants::kStepTableSize; ++i) ++writers[base + i];
            continue;
        }
        for (int g = 0; g < row->segmentCount; ++g)
            for (int i = 0; i < row->segments[g].count; ++i) ++writers[row->segments[g].firstSlot + i];
        // The largest value is written by the row but is not among its segments, so it has to be
        // added by hand.
        if (row->role == eConstsRowRole::LargestOf) ++writers[cScenarioConstants::kNavalFullBarSlot];
    }
    for (int slot = 0; slot < cScenarioConstants::kSlotCount; ++slot) {
        bool unused = (slot >= 119 && slot <= 150) || slot == 1176;
        EXPECT_EQ(writers[slot], unused ? 0 : 1) << "slot " << slot;
        // The lookup from slot to row must agree with the count: it answers 0 for just those slots
        // that no row writes.
        EXPECT_EQ(ConstsSlotRow(slot) == 0, unused) << "slot " << slot;
    }
    EXPECT_EQ(ConstsRowLayout(0), nullptr);
    EXPECT_EQ(ConstsRowLayout(194), nullptr);
}

TEST(ScenarioConstantsLayout, SlotFormulasOfTheRulesLandInTheRowsTheyName) {
    // Each formula: slot(a, b) over a range of a and b, the row and the value (1-based) it must land in.
    struct Formula {
        // A formula with a single index leaves b at 0 to 0, so the inner loop runs once. The
        // lambdas capture nothing, which is what lets them be stored as plain function pointers.
        const char* what;
        int aFirst, aLast, bFirst, bLast;
        int (*slot)(int, int);
        int (*row)(int, int);
        int (*value)(int, int);
    };
    // The slot numbers are written out on purpose, so that moving a row in the layout fails here.
    // Action points with l = 5 and t = 6 give 12 + 35 + 6 = 53, the seventh value of row 7, and
    // the air units follow at 54. Where b starts at -4, the offset makes up for it: d = 1 and c =
    // -4 give 257 + 9 - 4 = 262, the first value of row 35.
    const Formula formulas[] = {
        {"action points", 0, 5, 0, 6, [](int l, int t) { return 12 + 7 * l + t; }, [](int l, int) { return 2 + l; },
         [](int, int t) { return t + 1; }},
        {"air action points", 20, 22, 0, 0, [](int t, int) { return 34 + t; }, [](int, int) { return 8; },
         [](int t, int) { return t - 19; }},
        {"strength factor", 1, 5, 0, 6, [](int l, int t) { return 50 + 7 * l + t; }, [](int l, int) { return 8 + l; },
         [](int, int t) { return t + 1; }},
        {"air maximum strength", 20, 22, 0, 0, [](int t, int) { return 72 + t; }, [](int, int) { return 14; },
         [](int t, int) { return t - 19; }},
        {"movement cost", 1, 7, 0, 0, [](int t, int) { return 94 + t; }, [](int, int) { return 15; },
         [](int t, int) { return t; }},
        {"supply path cost", 1, 7, 0, 0, [](int t, int) { return 102 + t; }, [](int, int) { return 16; },
         [](int t, int) { return t; }},
        {"combat results 1", 1, 6, 1, 7, [](int d, int c) { return 147 + 7 * d + c; },
         [](int d, int) { return 18 + d; }, [](int, int c) { return c; }},
        {"combat results 2", 1, 6, 1, 7, [](int d, int c) { return 189 + 7 * d + c; },
         [](int d, int) { return 24 + d; }, [](int, int c) { return c; }},
        {"attack directions", 1, 6, 0, 0, [](int n, int) { return 240 + n; }, [](int, int) { return 31; },
         [](int n, int) { return n + 2; }},
        {"terrain defence", 1, 7, 0, 0, [](int t, int) { return 252 + t; }, [](int, int) { return 32; },
         [](int t, int) { return t + 1; }},
        {"air defender loss", 1, 6, -4, 4, [](int d, int c) { return 257 + 9 * d + c; },
         [](int d, int) { return 34 + d; }, [](int, int c) { return c + 5; }},
        {"air attacker loss", 1, 6, -4, 4, [](int d, int c) { return 311 + 9 * d + c; },
         [](int d, int) { return 40 + d; }, [](int, int c) { return c + 5; }},
        {"attack cost", 0, 5, 0, 0, [](int l, int) { return 370 + l; }, [](int, int) { return 34; },
         [](int l, int) { return l + 1; }},
        {"bombard terrain", 0, 7, 0, 0, [](int t, int) { return 688 + t; }, [](int, int) { return 57; },
         [](int t, int) { return t + 1; }},
        {"bombard weather", 0, 2, 0, 0, [](int w, int) { return 697 + w; }, [](int, int) { return 59; },
         [](int w, int) { return w + 1; }},
        {"bombard level", 1, 5, 0, 0, [](int l, int) { return 699 + l; }, [](int, int) { return 58; },
         [](int l, int) { return l; }},
        {"bombard defender loss", 1, 6, 0, 0, [](int d, int) { return 705 + d; }, [](int, int) { return 61; },
         [](int d, int) { return d; }},
        {"bombard attacker loss", 1, 6, 1, 5, [](int d, int c) { return 706 + 5 * d + c; },
         [](int d, int) { return 61 + d; }, [](int, int c) { return c; }},
        {"strategic move cost", 0, 6, 0, 0, [](int t, int) { return 742 + t; }, [](int, int) { return 68; },
         [](int t, int) { return t + 1; }},
        {"sea transport", 0, 6, 0, 0, [](int t, int) { return 749 + t; }, [](int, int) { return 69; },
         [](int t, int) { return t + 1; }},
        {"amphibious transport", 0, 6, 0, 0, [](int t, int) { return 756 + t; }, [](int, int) { return 70; },
         [](int t, int) { return t + 1; }},
        {"naval search", 40, 45, 0, 0, [](int t, int) { return 724 + t; }, [](int, int) { return 72; },
         [](int t, int) { return t - 39; }},
        {"naval hit points", 40, 45, 0, 0, [](int t, int) { return 732 + t; }, [](int, int) { return 73; },
         [](int t, int) { return t - 39; }},
        {"naval strength 1", 40, 45, 0, 0, [](int t, int) { return 739 + t; }, [](int, int) { return 74; },
         [](int t, int) { return t - 39; }},
        {"naval strength 2", 40, 45, 0, 0, [](int t, int) { return 745 + t; }, [](int, int) { return 75; },
         [](int t, int) { return t - 39; }},
        {"fleets dialog", 40, 45, 0, 0, [](int t, int) { return 751 + t; }, [](int, int) { return 76; },
         [](int t, int) { return t - 39; }},
        {"port size to enter", 40, 45, 0, 0, [](int t, int) { return 757 + t; }, [](int, int) { return 161; },
         [](int t, int) { return t - 39; }},
        {"port size by strategic move", 40, 45, 0, 0, [](int t, int) { return 763 + t; },
         [](int, int) { return 162; }, [](int t, int) { return t - 39; }},
        {"land replacement", 0, 6, 0, 0, [](int t, int) { return 815 + t; }, [](int, int) { return 78; },
         [](int t, int) { return t + 1; }},
        {"upgrade price", 0, 6, 0, 0, [](int t, int) { return 822 + t; }, [](int, int) { return 79; },
         [](int t, int) { return t + 1; }},
        {"war cost", 0, 8, 0, 5, [](int r, int c) { return 893 + 6 * r + c; }, [](int r, int) { return 95 + r; },
         [](int, int c) { return c + 1; }},
        {"war unrest", 0, 8, 0, 5, [](int r, int c) { return 947 + 6 * r + c; }, [](int r, int) { return 104 + r; },
         [](int, int c) { return c + 1; }},
        {"paratroop loss", 1, 6, 0, 0, [](int a, int) { return 1024 + a; }, [](int, int) { return 116; },
         [](int a, int) { return a; }},
        {"shore battleship", 1, 6, 0, 0, [](int d, int) { return 1030 + d; }, [](int, int) { return 117; },
         [](int d, int) { return d; }},
        {"shore cruiser", 1, 6, 0, 0, [](int d, int) { return 1036 + d; }, [](int, int) { return 117; },
         [](int d, int) { return d + 6; }},
        {"retreat column", 1, 7, 0, 0, [](int c, int) { return 1043 + c; }, [](int, int) { return 118; },
         [](int c, int) { return c; }},
        {"retreat terrain", 0, 7, 0, 0, [](int t, int) { return 1051 + t; }, [](int, int) { return 119; },
         [](int t, int) { return t + 1; }},
        {"raid roll high", 40, 45, 0, 0, [](int t, int) { return 1035 + t; }, [](int, int) { return 122; },
         [](int t, int) { return t - 39; }},
        {"raid roll low", 40, 45, 0, 0, [](int t, int) { return 1041 + t; }, [](int, int) { return 123; },
         [](int t, int) { return t - 39; }},
        {"bombing by die", 1, 6, 0, 0, [](int d, int) { return 1090 + d; }, [](int, int) { return 125; },
         [](int d, int) { return d; }},
        {"bombing by level", 0, 4, 0, 0, [](int i, int) { return 1097 + i; }, [](int, int) { return 126; },
         [](int i, int) { return i + 1; }},
        {"air strategic move", 20, 22, 0, 0, [](int t, int) { return 1101 + t; }, [](int, int) { return 132; },
         [](int t, int) { return t - 19; }},
        {"range factor", 1, 5, 0, 0, [](int l, int) { return 1150 + l; }, [](int, int) { return 151; },
         [](int l, int) { return l; }},
        {"own ship supply", 40, 45, 0, 0, [](int t, int) { return 1156 + t; }, [](int, int) { return 170; },
         [](int t, int) { return t - 39; }},
        {"enemy ship supply", 40, 45, 0, 0, [](int t, int) { return 1162 + t; }, [](int, int) { return 171; },
         [](int t, int) { return t - 39; }},
    };
    // Finds the place of a slot among the values of its row, counted from 1 across all segments.
    // In row 15, slot 151 comes after the eight slots 95-102, so it is value 9. A slot outside the
    // row gives 0, which no formula expects and which therefore fails.
    auto valueOf = [](const sConstsRow& row, int slot) {
        int k = 0;
        for (int g = 0; g < row.segmentCount; ++g) {
            const sConstsSegment& s = row.segments[g];
            if (slot >= s.firstSlot && slot < s.firstSlot + s.count) return k + slot - s.firstSlot + 1;
            k += s.count;
        }
        return 0;
    };
    for (const Formula& f : formulas) {
        for (int a = f.aFirst; a <= f.aLast; ++a) {
            for (int b = f.bFirst; b <= f.bLast; ++b) {
                int slot = f.slot(a, b);
                const sConstsRow* row = ConstsRowLayout(f.row(a, b));
                // An ASSERT, since the next two checks read through the pointer.
                ASSERT_NE(row, nullptr) << f.what;
                EXPECT_EQ(ConstsSlotRow(slot), row->row) << f.what << " " << a << "," << b;
                EXPECT_EQ(valueOf(*row, slot), f.value(a, b)) << f.what << " " << a << "," << b;
            }
        }
    }
    // The kinds the rules read them as.
    EXPECT_EQ(ConstsSlotKind(155), eConstKind::Float);
    EXPECT_EQ(ConstsSlotKind(262), eConstKind::Int);
    EXPECT_EQ(ConstsSlotKind(1121), eConstKind::Int);
    EXPECT_EQ(ConstsSlotKind(1144), eConstKind::Float);
    // Runs of slots are joined by commas, and the derived slot of row 73 is listed as well. A step
    // row is shown by its table's letter and all 51 slots, index 0 included.
    EXPECT_EQ(ConstsRowSlotsText(*ConstsRowLayout(15)), "95-102,151");
    EXPECT_EQ(ConstsRowSlotsText(*ConstsRowLayout(73)), "772-777,778");
    EXPECT_EQ(ConstsRowSlotsText(*ConstsRowLayout(51)), "A:382-432");
}

TEST(ScenarioConstants, DefaultsTouchOnlyTheOptionalRows) {
    cScenarioConstants block;
    block.SetDefaults();
    // Raw compares the stored bits, so this holds for integer and float slots alike. Slot 1226 is
    // the first one of row 186, where the optional rows begin.
    for (int slot = 0; slot < 1226; ++slot) EXPECT_EQ(block.Raw(slot), 0u) << slot;
    EXPECT_EQ(block.Int(1226), 10);
    EXPECT_EQ(block.Int(1231), 2);
    // Reads outside the block answer 0 instead of touching other memory: -1 lies before the first
    // slot and 1234 just behind the last. The same goes for table 6, as the tables are numbered 0
    // to 5.
    EXPECT_EQ(block.Int(-1), 0);
    EXPECT_EQ(block.Int(1234), 0);
    block.SetInt(5000, 1);  // outside the block: ignored
    EXPECT_EQ(block.StepTable(6, 0), 0);
}

TEST(ScenarioConstants, AMonthOfFewerThanOneImpulseCountsAsOneWithAWarning) {
    CapturedLog log;
    cScenarioConstants block = LoadText(Join(Rows({{1, "4;4;0;4;4;4;4;4;4;4;3;-2"}})));
    // Months 3 and 12 hold 0 and -2, so two are reported. Month 11 with 3 is left alone.
    EXPECT_EQ(block.WarnAboutMonthsWithoutImpulses(), 2);
    // Months 0 and 13 are not in the row and also count as one impulse, so a caller gets at least
    // 1 for each month asked about here.
    const std::pair<int, int> expected[] = {{1, 4}, {3, 1}, {11, 3}, {12, 1}, {0, 1}, {13, 1}};
    for (auto [month, impulses] : expected) EXPECT_EQ(block.ImpulsesInMonth(month), impulses) << month;
    EXPECT_TRUE(log.Contains(L"WARNING: consts.csv row 1 gives month 3 0 impulses; it counts as 1"));
    EXPECT_TRUE(log.Contains(L"WARNING: consts.csv row 1 gives month 12 -2 impulses; it counts as 1"));
    // The blank after the 1 matters: without it the text would also match the warning about month
    // 12.
    EXPECT_FALSE(log.Contains(L"gives month 1 "));
}
