// The real program draws the map while the computer plays: a new game as Germany (the demo) through the first
// computer round, in which Poland's assaults are drawn, then the autosave that round began with, loaded from the
// list, through the round again. Each run ends cleanly. In the ThreadSanitizer build (BRV_TSAN) the program
// reports every race it sees between the worker and the drawing; only libraries that are not ours are suppressed
// (tools/tsan.supp), and any report fails the test.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "kit/text_codec.h"
#include "tests/ui/xvfb_program.h"

using namespace xvfb_program;

namespace {

constexpr sSpot kSavedGamesTab{200, 106};  // the scenario list's second tab, past the first's title

const std::wstring kRoundBegins = L"==== STARTING AI THREAD =====";
const std::wstring kRoundEnds = L"==== AI THREAD FINISHED =====";
// The computer's waits for the player (the last "WD:" line while one lasts).
const std::wstring kDialogWait = L"WD: waiting for a dialog";
const std::wstring kSeaBattleWait = L"WD: waiting for the sea-battle screen";
// Logged by every assault resolved.
const std::wstring kAssaulted = L" is attacked. Directions=";

class ComputerRound : public ::testing::Test {
protected:
    void SetUp() override {
        if (!server_.Started()) GTEST_SKIP() << "needs Xvfb";
        if (Input("find no-such-window-title") == 127 * 256) GTEST_SKIP() << "python3 missing";
        // The save the second run loads is written into the copy, never into the build's game folder.
        if (fs::is_symlink(game_.Path("data/save"))) fs::remove(game_.Path("data/save"));
        fs::create_directories(game_.Path("data/save"));
        // The shipped settings, but the finish-turn button ends the turn without its question.
        std::string settings = ReadBytes((kGame / "Settings.ini").string());
        const std::string asked = "ConfirmEndTurn = true";
        const size_t at = settings.find(asked);
        ASSERT_NE(at, std::string::npos);
        settings.replace(at, asked.size(), "ConfirmEndTurn = false");
        WriteBytes(game_.Path("Settings.ini").string(), settings);
        // The sanitizer's reports, one file per process, in the copy; the variable is read by the programs the
        // test starts (this one read it at its own start).
        const char* before = std::getenv("TSAN_OPTIONS");
        tsanOptionsBefore_ = before ? before : "";
        const std::string options = "suppressions=" + (fs::path(BRV_SOURCE_DIR) / "tools" / "tsan.supp").string() +
                                    " log_path=" + game_.Path("tsan").string() + " history_size=4";
        setenv("TSAN_OPTIONS", options.c_str(), 1);
    }
    void TearDown() override { setenv("TSAN_OPTIONS", tsanOptionsBefore_.c_str(), 1); }

    // Clicks until the line comes: a click made while a control fades in, or while the new turn's notice still
    // has the map, is lost.
    static bool ClickUntil(cProgram& program, sSpot spot, const std::wstring& line, std::chrono::seconds each) {
        for (int attempt = 0; attempt < 10 && !program.HasExited(); ++attempt) {
            if (ClickInWindow(spot) && program.WaitForLine(line, each, [] {})) return true;
        }
        return false;
    }
    // The player ends the turn and the computer plays its round. What it asks of the player on the way is
    // answered: a message's OK (Enter), a sea battle fought to its end (E) and closed (C).
    static bool ThroughTheComputerRound(cProgram& program) {
        std::this_thread::sleep_for(2s);
        if (!ClickUntil(program, kFinishTurn, kRoundBegins, 10s)) return false;
        return program.WaitForLine(kRoundEnds, 600s, [&program] {
            const std::vector<std::wstring> log = program.Log();
            for (auto line = log.rbegin(); line != log.rend(); ++line) {
                if (!line->starts_with(L"WD: ")) continue;
                if (*line == kDialogWait) {
                    PointIntoWindow();
                    Input("key Return");
                } else if (*line == kSeaBattleWait) {
                    PointIntoWindow();
                    Input("key e");
                    std::this_thread::sleep_for(1s);
                    Input("key c");
                }
                return;
            }
        });
    }
    static bool Assaulted(const cProgram& program) {
        for (const std::wstring& line : program.Log())
            if (line.find(kAssaulted) != std::wstring::npos) return true;
        return false;
    }
    // Every report the sanitizer wrote, whole.
    std::string Reports() const {
        std::string text;
        for (const auto& entry : fs::directory_iterator(game_.Path("")))
            if (entry.path().filename().string().starts_with("tsan.")) text += ReadBytes(entry.path().string());
        return text;
    }
    // The window closed, the program ends with 0: a sanitizer's report would end it with another code.
    static int CloseAndWait(cProgram& program) {
        std::this_thread::sleep_for(2s);
        if (Input(std::string("close '") + kTitle + "'") != 0) return -2;
        return program.WaitForExit(300s);
    }

    cXServer server_;
    cGameCopy game_{false};
    std::string tsanOptionsBefore_;
};

}  // namespace

TEST_F(ComputerRound, ANewGameAndItsLoadedAutosaveDrawTheComputersAssaultsWithoutARace) {
    {
        SCOPED_TRACE("new game");
        cProgram program(game_, {"--demo"});
        ASSERT_TRUE(program.Started());
        ASSERT_TRUE(ThroughIntro(program, kEnjoy, 300s)) << "the log ends:" << LastLines(program);
        ASSERT_TRUE(ThroughTheComputerRound(program)) << "the log ends:" << LastLines(program);
        EXPECT_TRUE(Assaulted(program)) << "the round held no assault";
        EXPECT_EQ(CloseAndWait(program), 0);
        EXPECT_EQ(Reports(), "");
    }
    ASSERT_TRUE(fs::is_directory(game_.Path("data/save/autosave")));
    {
        SCOPED_TRACE("loaded autosave");
        cProgram program(game_);
        ASSERT_TRUE(program.Started());
        ASSERT_TRUE(ThroughIntro(program, kMainMenu, 300s)) << "the log ends:" << LastLines(program);
        ASSERT_TRUE(ClickUntil(program, kStartButton, L"----- SinglePlayer Menu -----", 20s));
        std::this_thread::sleep_for(1s);
        ASSERT_TRUE(ClickUntil(program, kSavedGamesTab, L"----- Adding scenario: autosave", 20s));
        ASSERT_TRUE(ClickUntil(program, kListStart, L"----- Scenario Settings Menu -----", 300s))
            << "the log ends:" << LastLines(program);
        std::this_thread::sleep_for(1500ms);
        ASSERT_TRUE(ClickUntil(program, kSettingsOk, kEnjoy, 30s)) << "the log ends:" << LastLines(program);
        ASSERT_TRUE(ThroughTheComputerRound(program)) << "the log ends:" << LastLines(program);
        EXPECT_TRUE(Assaulted(program)) << "the round held no assault";
        EXPECT_EQ(CloseAndWait(program), 0);
        EXPECT_EQ(Reports(), "");
    }
}

// The suppressions name libraries that are not ours and nothing else, each with its reason above it, and cover
// every kind of report Mesa's software rasteriser gives in a window run (its races, and its "destroy of a
// locked mutex", which came up in one run of three): the check fails only on a report from our code.
TEST(TsanSuppressions, NameOnlyLibrariesNotOursAndCoverEachKindOfReportMesaGives) {
    const std::string text = ReadBytes((fs::path(BRV_SOURCE_DIR) / "tools" / "tsan.supp").string());
    std::set<std::string> suppressed;  // "kind:library"
    bool reasoned = false;  // a comment stands above the suppression
    int number = 0;
    for (std::string_view line : SplitLines(std::string_view(text))) {
        ++number;
        SCOPED_TRACE("tools/tsan.supp line " + std::to_string(number));
        if (line.empty()) {
            reasoned = false;
            continue;
        }
        if (line.starts_with("#")) {
            reasoned = true;
            continue;
        }
        const size_t colon = line.find(':');
        ASSERT_NE(colon, std::string_view::npos);
        const std::string kind(line.substr(0, colon));
        const std::string library(line.substr(colon + 1));
        EXPECT_TRUE(reasoned) << "a suppression without its reason: " << line;
        // A library by its file name, never a function, a source file or a program of ours.
        EXPECT_TRUE(library.ends_with(".so") || library.find(".so.") != std::string::npos) << line;
        for (const char* ours : {"brinevale", "brv", "test_", "/", "*"}) EXPECT_EQ(library.find(ours), std::string::npos) << line;
        suppressed.insert(kind + ":" + library);
    }
    EXPECT_TRUE(suppressed.contains("race:swrast_dri.so"));
    EXPECT_TRUE(suppressed.contains("mutex:swrast_dri.so"));
}
