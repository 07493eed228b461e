// Every way out of the real program ends cleanly: closing the window on each screen, in the pause menu, over a
// message box and in the computer's turn ends with 0; a scenario folder without its tables ends with 1 and the
// load error as the log's last line, never by a signal. CI runs these against the program built without
// sanitizers too (BRV_EXIT_GAME_DIR names its game folder): the sanitizers hide some of these faults.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/ui/xvfb_program.h"

using namespace xvfb_program;

namespace {

constexpr sSpot kEndTurnYes{450 + 85, 400 + 18};  // end-of-turn question, 705

// The line the game logs when a scenario table cannot be opened, and the error the player reads after it.
const std::wstring kOpenFailed = L"Blad otwarcia pliku! (nie istnieje?)";
const std::wstring kLoadError = L"ERROR: data\\scenarios\\AIncomplete\\countries.csv is missing.";

// The game folder under test: the Release build's in CI's exit run, else this build's.
fs::path GameUnderTest() {
    const char* dir = std::getenv("BRV_EXIT_GAME_DIR");
    return dir && *dir ? fs::path(dir) : kGame;
}
bool ReleaseRun() { return GameUnderTest() != kGame; }

class ExitTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!server_.Started()) GTEST_SKIP() << "needs Xvfb";
        if (Input("find no-such-window-title") == 127 * 256) GTEST_SKIP() << "python3 missing";
    }

    static bool Click(sSpot spot) { return ClickInWindow(spot); }
    // Clicks down the middle of a message box over the loading screen, where its OK is under one to four lines
    // of text; the rest of the box and of the loading screen take no click. Apart by more than a double click's
    // time, so that each is a click of its own.
    static void ClickDownTheMiddle() {
        for (int y : {305, 340, 375}) {
            Click({640, y});
            std::this_thread::sleep_for(600ms);
        }
    }
    static bool ThroughIntro(cProgram& program, const std::wstring& line) {
        return xvfb_program::ThroughIntro(program, line, 120s);
    }
    // The main menu's controls fade in, and on a loaded machine a click may still come before they take it: the
    // start button is clicked again until the list opens.
    static bool ToList(cProgram& program) {
        if (!ThroughIntro(program, kMainMenu)) return false;
        for (int attempt = 0; attempt < 3 && !program.HasExited(); ++attempt) {
            std::this_thread::sleep_for(1500ms);
            if (Click(kStartButton) && program.WaitForLine(L"----- SinglePlayer Menu -----", 20s, [] {}))
                return std::this_thread::sleep_for(1s), true;
        }
        return false;
    }
    static bool ToSettings(cProgram& program) {
        return ToList(program) && Click(kListStart) &&
               program.WaitForLine(L"----- Scenario Settings Menu -----", 240s, [] {}) &&
               (std::this_thread::sleep_for(1500ms), true);
    }
    // The exit code once the window was asked to close; -1 when the program is still running.
    static int CloseAndWait(cProgram& program) {
        if (Input(std::string("close '") + kTitle + "'") != 0) return -2;
        return program.WaitForExit(120s);
    }

    cXServer server_;
};

struct sWayOut {
    const char* where;
    bool demo;  // started with "--demo": the map at once, the player's turn
    std::function<bool(cProgram&)> reach;
};

}  // namespace

TEST_F(ExitTest, ClosingTheWindowAnywhereEndsWithZero) {
    const std::vector<sWayOut> ways = {
        {"main menu", false, [](cProgram& p) { return ThroughIntro(p, kMainMenu); }},
        {"scenario list", false, ToList},
        {"scenario settings", false, ToSettings},
        {"message box over the settings", false,
         [](cProgram& p) {
             // OK with no country given to a human: the message box stays open.
             return ToSettings(p) && Click(kSettingsOk) && (std::this_thread::sleep_for(1500ms), true);
         }},
        {"map in the player's turn", true,
         [](cProgram& p) { return ThroughIntro(p, kEnjoy) && (std::this_thread::sleep_for(2s), true); }},
        {"pause menu", true,
         [](cProgram& p) {
             if (!ThroughIntro(p, kEnjoy)) return false;
             std::this_thread::sleep_for(2s);
             PointIntoWindow();
             return Input("key Escape") == 0 && p.WaitForLine(L"---- Game state = 2", 30s, [] {});
         }},
        {"map in the computer's turn", true,
         [](cProgram& p) {
             if (!ThroughIntro(p, kEnjoy)) return false;
             std::this_thread::sleep_for(2s);
             if (!Click(kFinishTurn)) return false;
             std::this_thread::sleep_for(1500ms);
             return Click(kEndTurnYes) && p.WaitForLine(L"==== STARTING AI THREAD =====", 60s, [] {});
         }},
    };
    for (const sWayOut& way : ways) {
        SCOPED_TRACE(way.where);
        cGameCopy game(false, GameUnderTest());
        cProgram program(game, way.demo ? std::vector<std::string>{"--demo"} : std::vector<std::string>{});
        ASSERT_TRUE(program.Started());
        ASSERT_TRUE(way.reach(program)) << "not reached; the log ends:" << LastLines(program);
        EXPECT_EQ(CloseAndWait(program), 0);
        EXPECT_TRUE(InOrder(program.Log(), {L"Device lost", L"Device destroy end"}));
    }
}

TEST_F(ExitTest, AScenarioFolderWithoutItsTablesEndsWithOneAndItsLoadErrorLast) {
    // The loads are quick without sanitizers; the sanitized build tries it fewer times.
    const int starts = ReleaseRun() ? 20 : 2;
    for (int start = 0; start < starts; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        cGameCopy game(false, GameUnderTest());
        // The scenario list: the demo scenario and, first, a folder with its description and pictures only.
        const fs::path scenarios = game.Path("data") / "scenarios";
        fs::remove(scenarios);
        fs::create_directories(scenarios / "AIncomplete");
        fs::create_symlink(GameUnderTest() / "data" / "scenarios" / "Europe1939", scenarios / "Europe1939");
        for (const char* name : {"Info.ini", "image.png", "minimap.png"})
            fs::copy_file(GameUnderTest() / "data" / "scenarios" / "Europe1939" / name, scenarios / "AIncomplete" / name);
        cProgram program(game);
        ASSERT_TRUE(program.Started());
        ASSERT_TRUE(ToList(program)) << "the log ends:" << LastLines(program);
        ASSERT_TRUE(Click(kListStart));
        // The message box that tells the player why the load failed is answered with its OK, which sits under
        // however many lines the error takes: clicks down the box's middle find it.
        int code = -1;
        for (int k = 0; k < 240 && code == -1; ++k) {
            code = program.WaitForExit(1s);
            if (code == -1) ClickDownTheMiddle();
        }
        EXPECT_EQ(code, 1) << "above 128: ended by a signal";
        const std::vector<std::wstring> log = program.Log();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(EncodeUtf8(log.back()), EncodeUtf8(kLoadError));
        EXPECT_TRUE(InOrder(log, {kOpenFailed, kLoadError}));
        if (HasFailure()) break;
    }
}

// A layout table that holds no rectangle (here empty, at both screen sizes) ends the start before the window
// with 1 and its error, the log's last line and said on standard error too; never a black window.
TEST_F(ExitTest, AnEmptyLayoutTableEndsTheStartWithItsError) {
    cGameCopy game(false, GameUnderTest());
    for (const char* table : {"data/GUI_1280x720.csv", "data/GUI_1920x1080.csv"}) {
        fs::remove(game.Path(table));
        WriteBytes(game.Path(table).string(), "");
    }
    cProgram program(game);
    ASSERT_TRUE(program.Started());
    EXPECT_EQ(program.WaitForExit(120s), 1) << "above 128: ended by a signal; -1: still running";
    const std::wstring error = L"ERROR: data\\GUI_1280x720.csv holds no rectangle: a layout table is 8-bit text";
    const std::vector<std::wstring> log = program.Log();
    ASSERT_FALSE(log.empty());
    EXPECT_TRUE(log.back().starts_with(error)) << EncodeUtf8(log.back());
    EXPECT_FALSE(InOrder(log, {L"... OK"})) << "the table was taken";
    EXPECT_NE(ReadBytes(game.Path("stderr.txt").string()).find(EncodeUtf8(error)), std::string::npos);
}
