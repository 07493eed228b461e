// brv probe ... reports and ... developer from the shell, on the shipped scenario: the victory points, the
// countries and cities Germany sees, the reports of two impulses, and the developer tool's typed points,
// controller switch and an event that is not there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "test_support.h"

namespace {

// Runs the brv command-line tool on the Europe 1939 scenario and compares its exit code and
// printed lines with fixed expectations. Each test is skipped when the tool has not been built.
// The first and last tests probe the scenario itself, so no run sees another's changes, while the
// middle one plays two impulses into a save folder, probes that save and deletes it. The two
// helpers look at output already split into lines: one counts lines by their beginning, the other
// wants a whole line.
size_t CountPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
    return static_cast<size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }));
}

// The whole line must match, so a row with a further field or a different number does not count as
// found.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

const std::string kEurope = "data/scenarios/Europe1939";

}  // namespace

TEST(BrvReportsProbe, VictoryPointsCountriesAndCitiesAtTheStartOfEurope1939) {
    if (!std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv")) GTEST_SKIP() << "brv is not built";
    sToolRun run = RunBrv("probe " + kEurope + " reports 4 29 --tab 0", BRV_GAME_DIR);
    ASSERT_EQ(run.code, 0) << run.err;
    // The full output is compared, so an extra row or a different order fails as well.
    EXPECT_EQ(Lines(run.out),
              (std::vector<std::string>{"countries=4,5", "row=Allies;96", "row=Axis;46", "row=Comintern;56"}));

    run = RunBrv("probe " + kEurope + " reports 4 29 --tab 1", BRV_GAME_DIR);
    ASSERT_EQ(run.code, 0) << run.err;
    std::vector<std::string> lines = Lines(run.out);
    EXPECT_EQ(CountPrefix(lines, "row="), 29u);
    // Tab 1 splits the sides' totals of tab 0 by country: Germany has 45 of the Axis's 46, the
    // Soviet Union all 56 of the Comintern's.
    EXPECT_TRUE(Has(lines, "row=Germany;Axis;45"));
    EXPECT_TRUE(Has(lines, "row=United Kingdom;Allies;45"));
    EXPECT_TRUE(Has(lines, "row=Soviet Union;Comintern;56"));
    // Searches the raw text, so the name may not turn up inside a row either.
    EXPECT_EQ(run.out.find("Neutral Powers"), std::string::npos);

    run = RunBrv("probe " + kEurope + " reports 4 34", BRV_GAME_DIR);
    ASSERT_EQ(run.code, 0) << run.err;
    lines = Lines(run.out);
    EXPECT_EQ(lines.front(), "countries=4,5");
    EXPECT_EQ(CountPrefix(lines, "row="), 23u);
    // Indexing, unlike Has, also pins the order: Berlin comes straight after the countries line.
    EXPECT_EQ(lines[1], "row=Berlin;Germany;City (supply source);10;10.0;30;30;(54, 52)");

    // The lost ships list every country that takes turns.
    run = RunBrv("probe " + kEurope + " reports 4 33", BRV_GAME_DIR);
    ASSERT_EQ(run.code, 0) << run.err;
    lines = Lines(run.out);
    // Commas separate the IDs, so 28 of them mean 29 countries.
    EXPECT_EQ(std::count(lines.front().begin(), lines.front().end(), ','), 28);
    EXPECT_EQ(CountPrefix(lines, "row="), 0u);

    run = RunBrv("probe " + kEurope + " reports 4 22", BRV_GAME_DIR);
    EXPECT_EQ(Lines(run.out), (std::vector<std::string>{"countries=4,5", "count=0"}));
    EXPECT_EQ(RunBrv("probe " + kEurope + " reports 99 22", BRV_GAME_DIR).code, 2);
    EXPECT_EQ(RunBrv("probe " + kEurope + " reports 4 28 --tab x", BRV_GAME_DIR).code, 2);
}

TEST(BrvReportsProbe, AfterTwoImpulsesGermanyHasItsProductionResearchAndUpkeepReports) {
    if (!std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv")) GTEST_SKIP() << "brv is not built";
    const std::string save = "data/save/reports_probe_test";
    // A run that stops at a failed ASSERT never reaches the removal at the end, so a leftover
    // folder is cleared here first.
    std::filesystem::remove_all(std::string(BRV_GAME_DIR) + "/" + save);
    // The fixed seed makes the play repeatable, which lets the counts below be exact.
    sToolRun run = RunBrv("sim " + kEurope + " --impulses 2 --seed 1 --idle-human 4 --save-to " + save, BRV_GAME_DIR);
    ASSERT_EQ(run.code, 0) << run.err;
    const struct {
        int kind;
        size_t count;
    } cases[] = {{22, 2}, {23, 1}, {26, 2}};
    for (const auto& c : cases) {
        run = RunBrv("probe " + save + " reports 4 " + std::to_string(c.kind) + " --saved", BRV_GAME_DIR);
        ASSERT_EQ(run.code, 0) << run.err;
        const std::vector<std::string> lines = Lines(run.out);
        EXPECT_TRUE(Has(lines, "count=" + std::to_string(c.count))) << c.kind << "\n" << run.out;
        // The printed count and the report lines themselves must agree.
        EXPECT_EQ(CountPrefix(lines, "report="), c.count);
        // Each report carries the day the calendar showed in its turn: the first turn's is the scenario's
        // start day, though the load's first refresh moved the game's date on to the impulse after it.
        for (const std::string& line : lines) {
            if (line.rfind("report=", 0) != 0) continue;
            // The spaces around the number keep turn=10 from passing for turn 1.
            const bool first = line.find(" turn=1 ") != std::string::npos;
            EXPECT_NE(line.find(first ? " date=1/9/1939 " : " date=1/10/1939 "), std::string::npos) << line;
        }
    }
    std::filesystem::remove_all(std::string(BRV_GAME_DIR) + "/" + save);
}

TEST(BrvReportsProbe, TheDeveloperToolTypesPointsSwitchesControllersAndFindsNoEvent) {
    if (!std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv")) GTEST_SKIP() << "brv is not built";
    const struct {
        std::string arguments;
        int code;
        // Points are entered one character at a time and each step reports its change: 250 goes
        // 80, 2, 25, 250. A lone minus or an empty text reads as 0. Each report line here adds 30
        // to reports_added, so the twelve characters of -99999999999 give 360. Setting the
        // controller a country already has reports nothing.
        std::vector<std::string> lines;
    } cases[] = {
        {"4 --pp 250", 0,
         {"report=Germany PP changed from 80 to 2 (-78 added)", "report=Germany PP changed from 2 to 25 (23 added)",
          "report=Germany PP changed from 25 to 250 (225 added)", "reports_added=90", "pp=250 dp=8 human=0"}},
        {"4 --dp ''", 0, {"report=Germany DP changed from 8 to 0 (-8 added)", "reports_added=30", "pp=80 dp=0 human=0"}},
        {"4 --dp -99999999999", 0,
         {"report=Germany DP changed from 8 to 0 (-8 added)", "report=Germany DP changed from 0 to -9 (-9 added)", "report=Germany DP changed from -9 to -99 (-90 added)",
          "report=Germany DP changed from -99 to -999 (-900 added)",
          "report=Germany DP changed from -999 to -9999 (-9000 added)",
          "report=Germany DP changed from -9999 to -99999 (-90000 added)",
          "report=Germany DP changed from -99999 to -999999 (-900000 added)",
          // Beyond what a save holds the points stop at its bound, and the reports say so.
          "report=Germany DP changed from -999999 to -1000000 (-1 added)",
          "report=Germany DP changed from -1000000 to -1000000 (0 added)",
          "report=Germany DP changed from -1000000 to -1000000 (0 added)",
          "report=Germany DP changed from -1000000 to -1000000 (0 added)",
          "report=Germany DP changed from -1000000 to -1000000 (0 added)", "reports_added=360",
          "pp=80 dp=-1000000 human=0"}},
        {"7 --human 1", 0, {"report=Italy controller changed to Human", "reports_added=30", "pp=30 dp=5 human=1"}},
        {"7 --human 0", 0, {"reports_added=0", "pp=30 dp=5 human=0"}},
        {"7 --fire 1000", 4, {"not_found=1000", "reports_added=0", "pp=30 dp=5 human=0"}},
    };
    for (const auto& c : cases) {
        const sToolRun run = RunBrv("probe " + kEurope + " developer " + c.arguments, BRV_GAME_DIR);
        // An event that is not found gives 4, apart from the 2 for bad arguments.
        EXPECT_EQ(run.code, c.code) << c.arguments << "\n" << run.err;
        EXPECT_EQ(Lines(run.out), c.lines) << c.arguments;
    }
    EXPECT_EQ(RunBrv("probe " + kEurope + " developer 4 --human 2", BRV_GAME_DIR).code, 2);
    // A missing value is bad usage, whereas the quoted empty one above is accepted as 0.
    EXPECT_EQ(RunBrv("probe " + kEurope + " developer 4 --pp", BRV_GAME_DIR).code, 2);
}
