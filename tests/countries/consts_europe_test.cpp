// The Europe 1939 consts.csv and its table: it loads for the game and for a country, holds what the table says,
// and bad consts.csv files of every kind are read without a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "countries/consts_table.h"
#include "countries/scenario_constants.h"
#include "kit/text_codec.h"
#include "test_support.h"

namespace {

const std::string kTablePath = std::string(BRV_SOURCE_DIR) + "/data/scenarios/Europe1939/consts_table.txt";
const std::string kEuropeCsv = std::string(BRV_GAME_DIR) + "/data/scenarios/Europe1939/consts.csv";

// Runs in the game folder, where the game finds data\scenarios\<name>\consts.csv.
class InGameFolder {
public:
    // The old folder is stored before the change. The current folder belongs to the whole process,
    // so any relative path used meanwhile resolves in the game folder as well.
    InGameFolder() : previous_(std::filesystem::current_path()) { std::filesystem::current_path(BRV_GAME_DIR); }
    // Runs on an early return from a failed ASSERT too, so later tests start in the folder they
    // expect.
    ~InGameFolder() { std::filesystem::current_path(previous_); }

private:
    std::filesystem::path previous_;
};

// A parse error marks the test as failed but does not stop it, so the result may be incomplete;
// callers check the size before relying on it.
std::vector<sConstsTableEntry> EuropeTable() {
    std::vector<sConstsTableEntry> entries;
    std::string error;
    EXPECT_TRUE(ParseConstsTable(ReadBytes(kTablePath), entries, error)) << error;
    return entries;
}

// Loads with the flag the game uses, false; a country's load passes true. The folder is restored
// on return, so a caller that loads more by name needs its own InGameFolder.
cScenarioConstants LoadEurope() {
    InGameFolder here;
    cScenarioConstants block;
    block.SetDefaults();
    EXPECT_TRUE(block.Load(L"Europe1939", false));
    return block;
}

}  // namespace

TEST(EuropeConsts, LoadsForTheGameAndForEachCountryWithoutAWarning) {
    CapturedLog log;
    cScenarioConstants global = LoadEurope();
    InGameFolder here;
    cScenarioConstants country;
    country.SetDefaults();
    EXPECT_TRUE(country.Load(L"Europe1939", true));
    // The flag passed to Load must not change a single value.
    EXPECT_TRUE(global == country);
    cScenarioConstants missing;
    // A scenario that does not exist is answered with false alone: the loop below reads the whole
    // log, so this load may not leave a warning or error line either.
    EXPECT_FALSE(missing.Load(L"NoSuchScenario", true));
    for (const auto& line : log.Lines()) {
        EXPECT_FALSE(line.starts_with(L"WARNING")) << EncodeUtf8(line);
        EXPECT_FALSE(line.starts_with(L"ERROR")) << EncodeUtf8(line);
    }
    EXPECT_TRUE(log.Contains(L"data\\scenarios\\Europe1939\\consts.csv"));
}

TEST(EuropeConsts, EveryValueOfTheTableLandsInItsSlots) {
    std::vector<sConstsTableEntry> table = EuropeTable();
    ASSERT_EQ(table.size(), 193u);
    cScenarioConstants block = LoadEurope();
    for (const sConstsTableEntry& entry : table) {
        const sConstsRow& row = *ConstsRowLayout(entry.row);
        // Step rows hold ten values for steps 1 to 10 and are read back through their own
        // accessors, not by slot. The values are indexed from 0, hence s - 1.
        if (row.role == eConstsRowRole::StepCounts || row.role == eConstsRowRole::StepValues) {
            for (int s = 1; s <= 10; ++s) {
                int value = ParseConstInt(entry.values[s - 1]);
                int loaded = row.role == eConstsRowRole::StepCounts ? block.StepCountOf(s) : block.StepValueOf(row.stepTable, s);
                EXPECT_EQ(loaded, value) << "row " << entry.row << " step " << s;
            }
            continue;
        }
        // Counts through the row's values across all its segments, while the slot starts anew in
        // each segment. Row 15 fills 95-102 and then 151, so its ninth value, k = 8, lands in slot
        // 151.
        size_t k = 0;
        for (int g = 0; g < row.segmentCount; ++g) {
            for (int i = 0; i < row.segments[g].count; ++i, ++k) {
                int slot = row.segments[g].firstSlot + i;
                const std::string& text = entry.values[k];
                switch (row.kind) {
                    case eConstKind::Int:
                        EXPECT_EQ(block.Int(slot), ParseConstInt(text)) << "row " << entry.row << " slot " << slot;
                        break;
                    case eConstKind::IntFromFloat:
                        // The cast drops the fraction, so 2.9 would be stored as 2.
                        EXPECT_EQ(block.Int(slot), static_cast<int>(ParseConstFloat(text))) << "slot " << slot;
                        break;
                    case eConstKind::Float:
                        EXPECT_EQ(block.Float(slot), static_cast<float>(ParseConstFloat(text))) << "slot " << slot;
                        break;
                    case eConstKind::FloatPercent:
                        // The table holds percent and the slot a fraction: 5 becomes 0.05. The
                        // comparison is exact, so the product is formed in double and narrowed
                        // last; multiplying by 0.01f could differ in the last bit.
                        EXPECT_EQ(block.Float(slot), static_cast<float>(ParseConstFloat(text) * 0.01)) << "slot " << slot;
                        break;
                }
            }
        }
        // Catches a row that has more or fewer values than its segments have slots.
        EXPECT_EQ(k, entry.values.size()) << "row " << entry.row;
    }
}

TEST(EuropeConsts, NamedSlotsHoldTheIntendedValuesAndKeepTheRulesSafe) {
    cScenarioConstants c = LoadEurope();
    for (int month = 0; month < 12; ++month) EXPECT_EQ(c.Int(month), 2);
    // Seven slots for each doctrine starting at 12, so this is slot 16, the fifth value of row 2.
    EXPECT_EQ(c.Int(12 + 7 * 0 + 4), 7);    // armour at doctrine 0
    // Levels count from 1 here: level 1 starts at slot 57, beyond the action points that end at
    // 53.
    EXPECT_FLOAT_EQ(c.Float(50 + 7 * 1 + 0), 10.0f);  // infantry strength at level 1
    EXPECT_EQ(c.Int(151), 1);                // zone-of-control extra cost
    EXPECT_EQ(c.Int(381), 30);               // full supply
    EXPECT_EQ(c.Int(778), 5);                // a battleship's five hit points fill the bar
    // The first argument picks the table, the second the index into it. Table 0 jumps from 20 to
    // 46 between index 0 and 1 and climbs to 100 by index 30, while table 1 falls from 100 to 0
    // over the same range.
    EXPECT_EQ(c.StepTable(0, 0), 20);
    EXPECT_EQ(c.StepTable(0, 1), 46);
    EXPECT_EQ(c.StepTable(0, 16), 86);
    EXPECT_EQ(c.StepTable(0, 30), 100);
    EXPECT_EQ(c.StepTable(1, 0), 100);
    EXPECT_EQ(c.StepTable(1, 30), 0);
    EXPECT_EQ(c.StepTable(2, 0), -4);
    EXPECT_EQ(c.StepTable(2, 1), -3);
    EXPECT_EQ(c.StepTable(3, 0), 50);
    EXPECT_EQ(c.StepTable(3, 50), 100);
    // The war table has six columns for each row, so row 4 and column 5 give slot 893 + 24 + 5 =
    // 922. They are the indices that DeclareWarTableRow and DeclareWarTableColumn return for such
    // a pair.
    EXPECT_EQ(c.Int(893 + 6 * 4 + 5), 30);   // an Axis member declaring war on an allied-leaning neutral
    EXPECT_FLOAT_EQ(c.Float(1144), 0.5f);
    EXPECT_EQ(c.Int(1121), 2);
    EXPECT_FLOAT_EQ(c.Float(1151), 1.0f);
    EXPECT_EQ(c.Int(1226), 10);
    EXPECT_EQ(c.Int(1227), 20);
    EXPECT_FLOAT_EQ(c.Float(1228), 0.025f);
    EXPECT_FLOAT_EQ(c.Float(1233), 0.05f);

    // What keeps the rules of the other subsystems sound with these values.
    int mostActionPoints = 0;
    // Slots 12 to 53 are six doctrine blocks of seven, so this finds the largest action points of
    // any of them.
    for (int slot = 12; slot <= 53; ++slot) mostActionPoints = std::max(mostActionPoints, c.Int(slot));
    EXPECT_GT(c.Int(102), mostActionPoints) << "land units must never walk on water";
    // The step tables end at index 50, so a larger full supply would index past them.
    EXPECT_LE(c.Int(381), 50) << "the full supply indexes the step tables";
    // Nine times the loss must stay under 100: 11 per level gives 99 and passes, 12 gives 108 and
    // fails.
    EXPECT_LT(c.Int(705) * 9, 100) << "bombardment loss per fortification level";
    EXPECT_GT(c.Int(1133), 0) << "a divisor of the rules";
    for (int level = 1; level <= 5; ++level) EXPECT_GT(c.Float(1150 + level), 0.0f);

    // What the turn engine and the computer opponent need of the scenario to play at all.
    for (int month = 0; month < 12; ++month) EXPECT_GE(c.Int(month), 1) << "month " << month;
    for (int slot = 370; slot <= 375; ++slot) EXPECT_GT(c.Int(slot), 0) << "an attack must cost action points";
    for (int slot = 742; slot <= 748; ++slot) EXPECT_GT(c.Int(slot), 0) << "a strategic move must cost points";
    EXPECT_GE(c.Int(1222), 6) << "the computer's search radius";
    EXPECT_LE(c.Int(1222), 10) << "the computer's search radius";
}

TEST(EuropeConsts, TheTableRefusesEntriesThatWouldShiftOrMisplaceARow) {
    std::string good = ReadBytes(kTablePath);
    // Searching for a newline plus the prefix ties the match to a line start, so "2 |" cannot hit
    // row 12. The line's own newline stays, so an empty replacement leaves a blank line and the
    // line count does not change.
    auto replaceLine = [&](const std::string& prefix, const std::string& with) {
        size_t at = good.find("\n" + prefix);
        EXPECT_NE(at, std::string::npos) << prefix;
        size_t end = good.find('\n', at + 1);
        return good.substr(0, at + 1) + with + good.substr(end);
    };
    struct Case {
        std::string text;
        const char* message;
    };
    // The slots written in the table are checked against the fixed layout and cannot move a row,
    // so 382 in row 48 is refused. The last case cuts just before row 100, keeping the newline
    // that ends row 99.
    const Case cases[] = {
        {replaceLine("48 |", ""), "row 49 where row 48 comes"},
        {replaceLine("48 |", "48 | - | 382 | 30 | full supply"), "row 48 fills slots 381, not 382"},
        {replaceLine("48 |", "48 | - | 381 | 30 31 | full supply"), "row 48 takes 1 values, not 2"},
        {replaceLine("48 |", "48 | - | 381 | 30.5 | full supply"), "'30.5' is not a whole number (row 48)"},
        {replaceLine("2 |", "2 | - | 12-18 | 4 4 6 6 7 7 4 | action points"), "row 2 needs a label"},
        {replaceLine("1 |", "1 | X | 0-11 | 2 2 2 2 2 2 2 2 2 2 2 2 | impulses"), "row 1 has no label; write '-'"},
        {replaceLine("2 |", "2 | AP0 | 12-18 | 4 4 6 6 7 7 4 4 | action points"), "row 2 takes 7 values, not 8"},
        {good.substr(0, good.find("\n100 |") + 1), "the table ends after row 99; rows up to 185 are needed"},
    };
    for (const Case& c : cases) {
        std::vector<sConstsTableEntry> entries;
        std::string error;
        EXPECT_FALSE(ParseConstsTable(c.text, entries, error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // rfind at position 0 tests how the text starts: each message must open with the line or
        // with the table as a whole.
        EXPECT_EQ(error.rfind("line ", 0) == 0 || error.rfind("the table", 0) == 0, true) << error;
    }
    // The shipped file is the table's output.
    std::vector<sConstsTableEntry> entries;
    std::string error;
    ASSERT_TRUE(ParseConstsTable(good, entries, error)) << error;
    // Compared byte for byte, so changing the table requires writing consts.csv again from it.
    EXPECT_EQ(ReadBytes(kEuropeCsv), ConstsCsvFromTable(entries, "consts_table.txt"));
}

TEST(EuropeConsts, BadFilesAreReadWithoutACrashAndMissingValuesAreReported) {
    // The fixed seed gives the same 300 files on each run, so a failing round number can be
    // reproduced.
    std::mt19937 random(20261214);
    const std::string demo = ReadBytes(kEuropeCsv);
    std::vector<std::string> demoLines;
    for (auto line : SplitLines(std::string_view(demo))) demoLines.emplace_back(line);
    // Repeated characters raise their share of the random picks. The NUL is appended separately
    // because building a string from a literal stops at the first NUL.
    std::string alphabet = "0123456789;;;;#..--e \r\n\nabcXYZ\t\xff";
    alphabet.push_back('\0');
    TempDir dir;
    std::string path = dir / "consts.csv";
    std::wstring widePath = DecodeUtf8(path);
    int reported = 0;
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        bool removedAValue = false;
        switch (round % 4) {
            case 0: {  // random bytes, weighted toward the file's own characters
                size_t length = random() % 3000;
                for (size_t i = 0; i < length; ++i)
                    bytes += (random() % 4 == 0) ? static_cast<char>(random() % 256)
                                                 : alphabet[random() % alphabet.size()];
                break;
            }
            case 1: {  // the demo with one value of a data line taken out
                std::vector<std::string> lines = demoLines;
                size_t n;
                // Draws again until it hits a data line, passing over blank lines and comments.
                do n = random() % lines.size(); while (lines[n].empty() || lines[n][0] == '#');
                size_t cut = lines[n].find_last_of(';');
                // Only a cut at a semicolon counts as a removed value. A line without one is
                // blanked instead, and no warning is demanded for it.
                if (cut != std::string::npos) {
                    lines[n] = lines[n].substr(0, cut);
                    removedAValue = true;
                } else {
                    lines[n] = "";
                }
                for (const auto& line : lines) bytes += line + "\r\n";
                break;
            }
            case 2: {  // the demo with extra or non-numeric fields, or lines dropped or doubled
                std::vector<std::string> lines = demoLines;
                for (int edits = 1 + random() % 5; edits > 0; --edits) {
                    size_t n = random() % lines.size();
                    switch (random() % 4) {
                        case 0: lines[n] += ";" + std::to_string(random() % 1000); break;
                        case 1: lines[n] += ";abc;;;x"; break;
                        case 2: lines.erase(lines.begin() + n); break;
                        case 3: lines.insert(lines.begin() + n, lines[n]); break;
                    }
                }
                for (const auto& line : lines) bytes += line + "\n";
                break;
            }
            case 3: {  // the demo cut short anywhere, or with bytes overwritten
                // The length is below the file's size, so at least one byte is always missing, and
                // the result may be empty.
                bytes = demo.substr(0, random() % demo.size());
                for (int edits = random() % 20; edits > 0 && !bytes.empty(); --edits)
                    bytes[random() % bytes.size()] = static_cast<char>(random() % 256);
                break;
            }
        }
        WriteBytes(path, bytes);
        CapturedLog log;
        cScenarioConstants block;
        block.SetDefaults();
        // A file cut before the rows every rule needs, or holding a NUL byte, ends the game's load, naming it;
        // any other is read.
        try {
            FatalAsException fatal;
            // Two endings are accepted: a load that returns true, or a fatal error caught below.
            // False fails the test.
            ASSERT_TRUE(block.LoadFromPath(widePath, false)) << "round " << round;
        } catch (const FatalError& error) {
            // The expected message depends on the bytes: with a NUL it names a line, otherwise it
            // says after which row the file ends. NULs come from the random rounds and from the
            // overwritten bytes.
            const bool nul = bytes.find('\0') != std::string::npos;
            EXPECT_TRUE(error.line.starts_with(L"ERROR: " + widePath + (nul ? L" line " : L" ends after row")))
                << EncodeUtf8(error.line);
            if (nul) {
                EXPECT_NE(error.line.find(L": a NUL byte"), std::wstring::npos) << EncodeUtf8(error.line);
            }
            // The load was broken off, so neither the warning nor the step tables are checked for
            // this round.
            continue;
        }
        if (removedAValue) {
            EXPECT_TRUE(log.Contains(L"WARNING: consts.csv row")) << "round " << round;
            ++reported;
        }
        // Reads all 51 entries of the six tables built from whatever was loaded. The values do not
        // matter, only that reading them does not crash.
        for (int t = 0; t < 6; ++t)
            for (int i = 0; i < 51; ++i) (void)block.StepTable(t, i);
    }
    // A quarter of the 300 rounds, 75, take this path. The bound makes sure the warning was really
    // exercised and not passed over by blanked lines.
    EXPECT_GT(reported, 30);
}

TEST(EuropeConsts, TheDumpToolPrintsTheDecodedSlotsByRow) {
    // Error output is merged into the same pipe, so a stray message would change the line count
    // checked below.
    std::string command = std::string(BRV_TOOLS_DIR) + "/consts_dump " + kEuropeCsv + " 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, n);
    // The pipe is read to its end first, so the tool can finish writing; pclose then waits for it,
    // and 0 means it exited without an error.
    EXPECT_EQ(::pclose(pipe), 0);
    std::vector<std::string> lines;
    for (auto line : SplitLines(std::string_view(output))) lines.emplace_back(line);
    // One line for each of the 193 rows, then one for each of the six step tables. Row n is at
    // lines[n - 1].
    ASSERT_EQ(lines.size(), 193u + 6u) << output.substr(0, 400);
    EXPECT_EQ(lines[0], "row 1 slots 0-11: 2 2 2 2 2 2 2 2 2 2 2 2");
    EXPECT_EQ(lines[14], "row 15 [label] slots 95-102,151: 1 2 2 3 2 3 1 99 1");
    EXPECT_EQ(lines[72], "row 73 slots 772-777,778: 4 5 3 2 1 1 | 5");
    EXPECT_EQ(lines[147], "row 148 slots 1144: 0.5");
    // A step row prints "steps" where other rows print their slot numbers.
    EXPECT_EQ(lines[49], "row 50 [label] slots steps: 50 29 15 5 0 0 0 0 0 0");
    // The first line after the rows. The 48 characters cover the heading and the first five
    // values, and 20 and 46 agree with StepTable(0, 0) and StepTable(0, 1) above.
    EXPECT_EQ(lines[193].substr(0, 48), "table A (slot 382 + index 0-50): 20 46 50 54 58 ");
}
