// The auto-events list: unique events, auto_events.csv with either line end, its fatal and lenient lines.
#include <gtest/gtest.h>

#include <random>

#include "framework/string_base.h"
#include "files/auto_events.h"
#include "kit/format.h"
#include "files/game_folders.h"
#include "game_test_support.h"
#include "kit/text_codec.h"

namespace {

using sEntry = cAutoEventsRepository::sEntry;

// Writes the text as save A's auto_events.csv in its own GameFolder, loads it and returns a copy
// of the entries. A fatal line leaves this helper as a FatalError, so a caller that feeds bad text
// must hold a FatalAsException first.
std::vector<sEntry> LoadText(const std::string& text) {
    GameFolder folder;
    folder.Put("data/save/A/auto_events.csv", text);
    cAutoEventsRepository list;
    list.AddAutoEvent(99, 99);  // loading replaces what was there
    list.Load(MakeFolderPattern(eGameFolder::kSaves, L"A"));
    return list.Entries();
}

// A second add of event 5 returns false and leaves option 1 in place. FindOption gives a pointer
// to the option, or null for an event that was not added.
TEST(AutoEvents, AnEventKeepsItsFirstOption) {
    cAutoEventsRepository list;
    EXPECT_TRUE(list.AddAutoEvent(5, 1));
    EXPECT_FALSE(list.AddAutoEvent(5, 2));
    EXPECT_TRUE(list.AddAutoEvent(6, 2));
    EXPECT_EQ(list.Entries(), (std::vector<sEntry>{{5, 1}, {6, 2}}));
    // ASSERT ends the test here on null, because the next line dereferences the pointer.
    ASSERT_NE(list.FindOption(5), nullptr);
    EXPECT_EQ(*list.FindOption(5), 1);
    EXPECT_EQ(list.FindOption(7), nullptr);
}

TEST(AutoEvents, FilesOfEveryLineEnd) {
    // The row "+8;3;" gives {8, 3}: one separator at the end opens no third field, while 8;2;3 in
    // the next test is fatal. The byte-order mark is a literal of its own because a hex escape
    // would otherwise swallow the digits of 1001.
    const struct {
        const char* name;
        std::string text;
        std::vector<sEntry> entries;
    } cases[] = {
        {"comment between", "7;1\r\n#note;1;2;3\r\n9;3\r\n", {{7, 1}, {9, 3}}},
        {"LF only", "7;1\n#note\n9;3\n", {{7, 1}, {9, 3}}},
        {"CR only, no last end", "7;1\r9;3", {{7, 1}, {9, 3}}},
        {"empty file", "", {}},
        {"empty lines skipped", "\r\n7;1\r\n\r\n \r\n", {{7, 1}}},
        {"blanks, signs, a trailing separator", " 7; -2\r\n+8;3;\r\n", {{7, -2}, {8, 3}}},
        {"a UTF-8 byte-order mark in front", "\xEF\xBB\xBF" "1001;1\r\n1002;1\r\n", {{1001, 1}, {1002, 1}}},
        {"the save's end line", "7;1\r\n#end\r\n", {{7, 1}}},
    };
    for (const auto& c : cases) EXPECT_EQ(LoadText(c.text), c.entries) << c.name;
}

// A line that is not two whole numbers, and an event given twice, end the load naming file, line and field.
TEST(AutoEvents, ALineThatIsNotTwoWholeNumbersIsFatal) {
    // Each problem is just the tail of the message; the path in front is added at the comparison.
    // Lines count from 1. 99999999999 does not fit a 32-bit int and gets the same message as text
    // that is no number.
    const struct {
        std::string text;
        std::wstring problem;
    } cases[] = {
        {"7;1\r\n8;2;3\r\n", L"line 2, field event;option: the line has 3 fields, 2 needed"},
        {"12\r\n", L"line 1, field event;option: the line has 1 fields, 2 needed"},
        {"7;1\r\n;1\r\n", L"line 2, field event: the field is empty"},
        {"7;abc\r\n", L"line 1, field option: \"abc\" is not a whole number"},
        {"7;-2x\r\n", L"line 1, field option: \"-2x\" is not a whole number"},
        {"1e30;1\r\n", L"line 1, field event: \"1e30\" is not a whole number"},
        {"99999999999;1\r\n", L"line 1, field event: \"99999999999\" is not a whole number"},
        {"7;1\r\n7;2\r\n", L"line 2, field ID: ID 7 is given twice, first at line 1"},
    };
    for (const auto& c : cases) {
        // Must be alive before LoadText runs, since it is what lets the fatal exit be caught as a
        // FatalError.
        FatalAsException fatal;
        try {
            LoadText(c.text);
            // ADD_FAILURE records the miss and goes on, so the remaining cases still run.
            ADD_FAILURE() << "no fatal exit: " << c.text;
        } catch (const FatalError& e) {
            EXPECT_EQ(e.code, 1);
            EXPECT_EQ(e.line, L"ERROR: data\\save\\A\\auto_events.csv " + c.problem);
        }
    }
}

TEST(AutoEvents, MissingFileIsFatal) {
    GameFolder folder;
    FatalAsException fatal;
    cAutoEventsRepository list;
    CapturedLog log;
    try {
        list.Load(MakeFolderPattern(eGameFolder::kSaves, L"None"));
        FAIL() << "no fatal exit";
    } catch (const FatalError& e) {
        // The log line carries no path; the path is looked for in the exception's line below.
        EXPECT_TRUE(log.Contains(L"Blad otwarcia pliku! (nie istnie?)"));
        EXPECT_NE(e.line.find(L"data\\save\\None\\auto_events.csv"), std::wstring::npos) << EncodeUtf8(e.line);
        EXPECT_EQ(e.code, 1);
    }
}

TEST(AutoEvents, WrittenWithCrLfAndReadBack) {
    GameFolder folder;
    cAutoEventsRepository list;
    list.AddAutoEvent(7, 1);
    list.AddAutoEvent(-3, 12);
    // SaveAutoEvents does not create its folder, as the last check of this test shows, so W must
    // exist first.
    folder.MakeFolder("data/save/W");
    ASSERT_TRUE(list.SaveAutoEvents(L"data\\save\\W"));
    // 7 stands before -3: entries are written in the order they were added, not sorted by ID.
    EXPECT_EQ(folder.Read("data/save/W/auto_events.csv"), "7;1\r\n-3;12\r\n");
    cAutoEventsRepository back;
    back.Load(MakeFolderPattern(eGameFolder::kSaves, L"W"));
    EXPECT_EQ(back.Entries(), list.Entries());
    // A folder that cannot take the file fails the save instead of ending the game.
    EXPECT_FALSE(list.SaveAutoEvents(L"data\\save\\Missing"));
}

// Each round damages a good file and accepts two outcomes: a load with a plausible number of
// entries, or a FatalError with code 1. Another kind of exception would escape the catch and fail
// the test.
TEST(AutoEventsFuzz, DamagedFilesLoadOrEndCleanly) {
    GameFolder folder;
    CapturedLog captured;
    FatalAsException fatal;
    // The fixed seed repeats the same damage on each run of a build, so a failing round can be
    // reproduced.
    std::mt19937 random(20261214);
    const std::string good = "7;1\r\n#x\r\n9;3\r\n11;0\r\n";
    int fatals = 0;
    for (int round = 0; round < 300; ++round) {
        std::string bytes = good;
        const char inserts[] = {';', '\r', '\n', '-', '9', '#', '\0', ' '};
        // One to six edits a round, each either inserting a byte that matters to the format or
        // overwriting one with a random value.
        for (int i = 0, n = 1 + static_cast<int>(random() % 6); i < n; ++i) {
            if (random() % 2)
                bytes.insert(bytes.begin() + static_cast<long>(random() % (bytes.size() + 1)), inserts[random() % 8]);
            else if (!bytes.empty())
                bytes[random() % bytes.size()] = static_cast<char>(random());
        }
        // Rounds 0, 50, 100 and so on drop the damaged text for one line of 600 separators, far
        // more fields than the two needed.
        if (round % 50 == 0) bytes.assign(600, ';');
        folder.Put("data/save/F/auto_events.csv", bytes);
        cAutoEventsRepository list;
        try {
            list.Load(MakeFolderPattern(eGameFolder::kSaves, L"F"));
            // An entry takes at least one byte of text, so more entries than bytes would mean
            // invented data. An empty file passes as 0 <= 0.
            EXPECT_LE(list.Entries().size(), bytes.size());
        } catch (const FatalError& e) {
            EXPECT_EQ(e.code, 1);
            ++fatals;
        }
    }
    // Without one fatal round the catch branch would have gone untested.
    EXPECT_GT(fatals, 0);
}

}  // namespace
