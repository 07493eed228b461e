// brv sim with the computer player: every seat played, the checks between steps and its statistics.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>
#include <filesystem>

#include "kit/text_codec.h"
#include "test_support.h"

namespace {

struct sSimRun {
    int code = -1;
    std::string out;
    std::wstring log;
};

// Runs brv sim in the built game folder on the shipped demo.
sSimRun RunSim(const std::string& arguments) {
    TempDir dir;
    const sToolRun run =
        RunBrv("sim data/scenarios/Europe1939 --log '" + (dir / "log") + "' " + arguments, BRV_GAME_DIR);
    return {run.code, run.out, DecodeUtf16le(ReadBytes(dir / "log"))};
}

std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (text.compare(start, prefix.size(), prefix) == 0) lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

int Count(const std::wstring& text, const std::wstring& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::wstring::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(BrvSimAi, AutoplayOnTheDemoChecksEveryStepAndCountsEveryTurn) {
    if (!std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv")) GTEST_SKIP() << "brv is not built";
    // Germany (4) is a human seat, played by the computer too.
    const sSimRun first = RunSim("--impulses 5 --seed 11 --idle-human 4 --autoplay --check --ai-stats");
    ASSERT_EQ(first.code, 0) << first.out;
    const std::vector<std::string> ai = LinesStartingWith(first.out, "ai ");
    const std::vector<std::string> time = LinesStartingWith(first.out, "time ");
    const std::vector<std::string> impulses = LinesStartingWith(first.out, "impulse=");
    ASSERT_EQ(impulses.size(), 5u);
    // One line per turn played: every country that moved, in every impulse, the human seat among them.
    size_t turns = 0;
    for (const std::string& line : impulses) {
        const size_t order = line.find(" order=");
        const std::string ids = line.substr(order + 7, line.find(' ', order + 1) - order - 7);
        turns += static_cast<size_t>(std::count(ids.begin(), ids.end(), ',')) + 1;
    }
    EXPECT_EQ(ai.size(), turns);
    EXPECT_EQ(time.size(), turns);
    // The human seat's end of turn starts the game's log anew, but not the run's: every turn is in it.
    EXPECT_EQ(static_cast<size_t>(Count(first.log, L"[AI]: Ending turn")), turns);
    EXPECT_EQ(LinesStartingWith(first.out, "ai impulse=1 country=4 war=1 own_land=").size(), 1u);
    EXPECT_EQ(Count(first.log, L"ERROR: invariant"), 0);
    for (const std::string& line : ai)
        EXPECT_NE(line.find(" war="), std::string::npos) << line;
    // One seed, the same game: identical statistics.
    const sSimRun second = RunSim("--impulses 5 --seed 11 --idle-human 4 --autoplay --check --ai-stats");
    EXPECT_EQ(LinesStartingWith(second.out, "ai "), ai);
}

TEST(BrvSimAi, EveryCountryComputerControlledCountsEveryTurn) {
    if (!std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv")) GTEST_SKIP() << "brv is not built";
    const sSimRun run = RunSim("--impulses 1 --seed 3 --autoplay --ai-stats");
    ASSERT_EQ(run.code, 0) << run.out;
    const size_t ai = LinesStartingWith(run.out, "ai ").size();
    EXPECT_GT(ai, 0u);
    EXPECT_EQ(static_cast<size_t>(Count(run.log, L"[AI]: Ending turn")), ai);
    EXPECT_EQ(LinesStartingWith(run.out, "impulse=").size(), 1u);
}

// Twenty impulses of the demo with every step checked: the operations refuse nothing, trade no garrisons and
// report their counts.
TEST(BrvSimAi, TwentyImpulsesOfTheDemoRefuseNothing) {
    if (!std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv")) GTEST_SKIP() << "brv is not built";
    const sSimRun run = RunSim("--impulses 20 --seed 5 --idle-human 1 --autoplay --check --ai-stats");
    ASSERT_EQ(run.code, 0) << run.out;
    EXPECT_EQ(LinesStartingWith(run.out, "impulse=").size(), 20u);
    const std::vector<std::string> ai = LinesStartingWith(run.out, "ai ");
    ASSERT_FALSE(ai.empty());
    int garrisons = 0, walks = 0, line = 0;
    for (const std::string& text : ai) {
        EXPECT_NE(text.find(" refused=0 "), std::string::npos) << text;
        // No garrison is pushed off a city it took up the impulse before: no two units trade one.
        EXPECT_NE(text.find(" swaps=0"), std::string::npos) << text;
        for (auto [key, sum] : {std::pair<const char*, int*>{" garrisons=", &garrisons}, {" walks=", &walks},
                                {" line=", &line}}) {
            const size_t at = text.find(key);
            ASSERT_NE(at, std::string::npos) << text;
            *sum += std::atoi(text.c_str() + at + std::string(key).size());
        }
    }
    // The operations did something: garrisons stand, units walked, and some front was weak enough for a line.
    EXPECT_GT(garrisons, 0);
    EXPECT_GT(walks, 0);
    EXPECT_GT(line, 0);
}
