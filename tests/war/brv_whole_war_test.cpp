// The whole war of the shipped demo under the sanitizers: every country played by the computer but one idle
// human seat, from the first impulse to the last, with the checks between the computer's steps. Any sanitizer
// report, broken invariant or refused order fails it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

constexpr int kEuropeImpulses = 140;  // Info.ini's Turns

class BrvWholeWar : public ::testing::TestWithParam<int> {};

// The value of `key=` in the line; -1 when the line has none.
long long Field(const std::string& line, const std::string& key) {
    const size_t at = line.find(" " + key + "=");
    if (at == std::string::npos) return -1;
    return std::stoll(line.substr(at + key.size() + 2));
}

}  // namespace

TEST_P(BrvWholeWar, EuropeFromTheFirstImpulseToTheLastIsClean) {
    if (!std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv")) GTEST_SKIP() << "brv is not built";
    TempDir dir;
    const sToolRun run = RunBrv("sim data/scenarios/Europe1939 --impulses " + std::to_string(kEuropeImpulses) +
                                    " --seed " + std::to_string(GetParam()) +
                                    " --idle-human 1 --check --ai-stats --log '" + (dir / "log") + "'",
                                BRV_GAME_DIR);
    // A sanitizer report ends the program with an error, or at least leaves its mark on stderr.
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err.substr(0, 20000);
    EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err.substr(0, 20000);
    ASSERT_EQ(run.code, 0) << run.out.substr(run.out.size() > 4000 ? run.out.size() - 4000 : 0) << run.err.substr(0, 4000);
    int impulses = 0;
    bool over = false;
    long long refused = 0;
    std::vector<std::string> refusals;
    for (const std::string& line : Lines(run.out)) {
        if (line.starts_with("impulse=")) ++impulses;
        if (line.starts_with("summary ")) over = line.find(" game_over=game_over") != std::string::npos;
        EXPECT_FALSE(line.starts_with("violation ")) << line;
        if (!line.starts_with("ai ")) continue;
        const long long count = Field(line, "refused");
        ASSERT_GE(count, 0) << line;
        if (count > 0) refusals.push_back(line);
        refused += count;
    }
    // The war runs to its last impulse unless an alliance wins it first.
    if (!over) EXPECT_EQ(impulses, kEuropeImpulses);
    EXPECT_EQ(refused, 0) << (refusals.empty() ? std::string() : refusals.front());
}

INSTANTIATE_TEST_SUITE_P(TwoSeeds, BrvWholeWar, ::testing::Values(11, 2));
