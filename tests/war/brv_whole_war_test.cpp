// The whole war of the shipped demo under the sanitizers: every country played by the computer but one idle
// human seat, from the first impulse to the last, with the checks between the computer's steps. Any sanitizer
// report, broken invariant or refused order fails it, and the ERROR lines of the log that say so are shown.
// One war is played as a player plays it too: saved every ten impulses, loaded and played on from the load.
// Each plays the fog of war the shipped settings give, as a player's game does.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/text_codec.h"
#include "test_support.h"

namespace {

constexpr int kEuropeImpulses = 140;  // Info.ini's Turns
constexpr int kUnitedKingdom = 1;
constexpr int kLuxembourg = 22;  // no great power: every one of them plays its own war

struct sWar {
    int seed;
    int idle;  // the human seat nobody plays
};

class BrvWholeWar : public ::testing::TestWithParam<sWar> {};

// The value of `key=` in the line; -1 when the line has none.
long long Field(const std::string& line, const std::string& key) {
    const size_t at = line.find(" " + key + "=");
    if (at == std::string::npos) return -1;
    return std::stoll(line.substr(at + key.size() + 2));
}

// An ERROR line of the computer's orders: an order the checked operation refused, or an invariant a step
// broke. (The planning's own diagnostics, such as a path not found for an order, are no failed order.)
bool OrderError(const std::string& line) {
    return line.starts_with("ERROR") &&
           (line.find("refused") != std::string::npos || line.find("invariant") != std::string::npos);
}

// The ERROR lines of the computer's orders in the run's log (UTF-16, as the game writes it), at most `most`
// of them, and their count.
std::vector<std::string> ErrorLines(const std::string& path, size_t most, int& count) {
    std::vector<std::string> errors;
    count = 0;
    for (const std::string& line : Lines(EncodeUtf8(DecodeUtf16le(ReadBytes(path))))) {
        if (!OrderError(line)) continue;
        ++count;
        if (errors.size() < most) errors.push_back(line);
    }
    return errors;
}

// The fog of war the game folder's Settings.ini gives; -1 when it names none.
int ShippedFog() {
    for (const std::string& line : Lines(ReadBytes(std::string(BRV_GAME_DIR) + "/Settings.ini")))
        if (line.starts_with("FogOfWar = ")) return std::stoi(line.substr(11));
    return -1;
}

// The fog the run played, from its "fog=" line; -1 without one.
int PlayedFog(const std::string& out) {
    for (const std::string& line : Lines(out))
        if (line.starts_with("fog=")) return std::stoi(line.substr(4));
    return -1;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

}  // namespace

TEST_P(BrvWholeWar, EuropeFromTheFirstImpulseToTheLastIsClean) {
    if (!std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv")) GTEST_SKIP() << "brv is not built";
    const sWar war = GetParam();
    TempDir dir;
    const std::string log = dir / "log";
    const sToolRun run = RunBrv("sim data/scenarios/Europe1939 --impulses " + std::to_string(kEuropeImpulses) +
                                    " --seed " + std::to_string(war.seed) + " --idle-human " + std::to_string(war.idle) +
                                    " --check --ai-stats --log '" + log + "'",
                                BRV_GAME_DIR);
    // A sanitizer report ends the program with an error, or at least leaves its mark on stderr.
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err.substr(0, 20000);
    EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err.substr(0, 20000);
    // The log is the one place that says what went wrong in the computer's turns: those ERROR lines are shown.
    int errorCount = 0;
    const std::vector<std::string> errors = ErrorLines(log, 40, errorCount);
    EXPECT_EQ(errorCount, 0) << "the log's first ERROR lines:\n" << Joined(errors);
    ASSERT_EQ(run.code, 0) << run.err.substr(0, 8000) << run.out.substr(run.out.size() > 4000 ? run.out.size() - 4000 : 0);
    EXPECT_EQ(PlayedFog(run.out), ShippedFog());
    int impulses = 0;
    bool over = false;
    long long refused = 0;
    std::vector<std::string> refusals;
    for (const std::string& line : Lines(run.out)) {
        if (line.starts_with("impulse=")) ++impulses;
        if (line.starts_with("summary ")) {
            over = line.find(" game_over=game_over") != std::string::npos;
            EXPECT_EQ(Field(line, "violations"), 0) << line;
            EXPECT_EQ(Field(line, "refused"), 0) << line;
        }
        EXPECT_FALSE(line.starts_with("violation ")) << line;
        if (!line.starts_with("ai ")) continue;
        const long long count = Field(line, "refused");
        ASSERT_GE(count, 0) << line;
        if (count > 0) refusals.push_back(line);
        refused += count;
    }
    // The war runs to its last impulse unless an alliance wins it first.
    if (!over) {
        EXPECT_EQ(impulses, kEuropeImpulses);
    }
    EXPECT_EQ(refused, 0) << Joined(refusals);
}

// One war with every great power played, the United Kingdom's fleets and transports too; one with it idle.
INSTANTIATE_TEST_SUITE_P(TwoWars, BrvWholeWar,
                         ::testing::Values(sWar{11, kLuxembourg}, sWar{2, kUnitedKingdom}),
                         [](const ::testing::TestParamInfo<sWar>& info) {
                             return "Seed" + std::to_string(info.param.seed) + "Idle" + std::to_string(info.param.idle);
                         });

// A war played in steps of ten impulses, each step saved, the save loaded by itself and the next step played on
// from that save, to the end: every save the game writes loads again. Every great power is played, the United
// Kingdom's and Italy's landings too, so the units that went ashore are in the later saves.
TEST(BrvSteppedWar, EuropeSavedEveryTenImpulsesLoadsAndPlaysOnToTheEnd) {
    if (!std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv")) GTEST_SKIP() << "brv is not built";
    constexpr int kStep = 10;
    constexpr int kSeed = 7;
    // A game folder of its own: the saves and the autosave of the steps are nobody else's.
    TempDir dir;
    const std::string game = dir / "game";
    std::filesystem::copy(BRV_GAME_DIR, game, std::filesystem::copy_options::recursive);
    std::string from = "data/scenarios/Europe1939";
    int impulses = 0;
    long long landings = 0;
    bool over = false;
    for (int step = 1; !over && impulses < kEuropeImpulses; ++step) {
        SCOPED_TRACE("step " + std::to_string(step) + " from " + from);
        const std::string save = "data/save/step" + std::to_string(step);
        const sToolRun run = RunBrv("sim " + from + (step > 1 ? " --saved" : "") + " --impulses " + std::to_string(kStep) +
                                        " --seed " + std::to_string(kSeed * 100 + step) + " --idle-human " +
                                        std::to_string(kLuxembourg) + " --check --ai-stats --save-to " + save,
                                    game);
        EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err.substr(0, 20000);
        ASSERT_EQ(run.code, 0) << run.err.substr(0, 8000);
        EXPECT_EQ(PlayedFog(run.out), ShippedFog());
        for (const std::string& line : Lines(run.out)) {
            if (line.starts_with("impulse=")) ++impulses;
            if (line.starts_with("summary ")) {
                over = line.find(" game_over=game_over") != std::string::npos;
                EXPECT_EQ(Field(line, "violations"), 0) << line;
            }
            if (line.starts_with("ai ")) landings += std::max(0LL, Field(line, "landings"));
        }
        const sToolRun load = RunBrv("load --saved " + save, game);
        ASSERT_EQ(load.code, 0) << "the save of step " << step << " does not load:\n" << load.err.substr(0, 4000)
                                << load.out.substr(load.out.size() > 2000 ? load.out.size() - 2000 : 0);
        from = save;
    }
    if (!over) {
        EXPECT_EQ(impulses, kEuropeImpulses);
    }
    EXPECT_GT(landings, 0) << "no landing was made: the war no longer tries the units that went ashore";
}
