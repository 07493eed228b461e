// The real program in a real X window: from start-up through the intro to the main menu, its buttons on
// screen, and a clean end both through the exit button and by closing the window.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "kit/text_codec.h"
#include "platform/png_io.h"
#include "test_support.h"
#include "xvfb_program.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using namespace xvfb_program;

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        if (!server_.Started()) GTEST_SKIP() << "needs Xvfb";
        if (Input("find no-such-window-title") == 127 * 256) GTEST_SKIP() << "python3 missing";
    }
    cXServer server_;
    // Settings.ini as shipped but without one key: the program must write it back whole.
    static void WriteShortSettings(const cGameCopy& game) {
        std::string shipped = ReadBytes((kGame / "Settings.ini").string());
        std::string shortened = shipped;
        size_t at = shortened.find("ShowSeaZonesBorders = true\r\n");
        ASSERT_NE(at, std::string::npos);
        shortened.erase(at, 28);
        WriteBytes(game.Path("Settings.ini").string(), shortened);
    }
    static void ExpectSettingsWrittenBack(const cGameCopy& game) {
        EXPECT_EQ(ReadBytes(game.Path("Settings.ini").string()), ReadBytes((kGame / "Settings.ini").string()));
    }
};

}  // namespace

TEST_F(Program, StartsToTheMainMenuShowsItsButtonsAndExitsThroughExit) {
    cGameCopy game(false);
    WriteShortSettings(game);
    cProgram program(game);
    ASSERT_TRUE(program.Started());
    // A key skips each logo.
    ASSERT_TRUE(program.WaitForLine(L"----- Main Menu -----", 60s, [] {
        PointIntoWindow();
        Input("key Shift_L");
    }));
    sWindow window;
    ASSERT_TRUE(FindWindow(window));
    EXPECT_EQ(window.width, 1280);
    EXPECT_EQ(window.height, 720);
    std::this_thread::sleep_for(1500ms);  // the controls fade in

    TempDir shots;
    std::string shot = shots / "menu.png";
    ASSERT_EQ(std::system(("import -window root " + shot + " >/dev/null 2>&1").c_str()), 0);
    sArgbImage screen, wallpaper;
    ASSERT_TRUE(LoadPngFile(shot, screen));
    ASSERT_TRUE(LoadPngFile((kGame / "data" / "gfx" / "wallpaper_main.png").string(), wallpaper));
    auto on = [&](int x, int y) { return PixelAt(screen, window.x + x, window.y + y); };
    // Away from the menu the wallpaper shows as painted; on each button's face the skin covers it, and the
    // four faces look alike.
    for (auto [x, y] : {std::pair{200, 640}, std::pair{1000, 420}, std::pair{640, 60}})
        EXPECT_LE(WallpaperDistance(wallpaper, on(x, y), x, y), 16) << x << "," << y;
    uint32_t first = on(528, 336 + 23);
    for (int k = 0; k < 4; ++k) {
        int y = 336 + 64 * k + 23;
        EXPECT_GE(WallpaperDistance(wallpaper, on(528, y), 528, y), 24) << "button " << k;
        EXPECT_LE(ColourDistance(on(528, y), first), 8) << "button " << k;
        bool text = false;  // light letters in the button's middle
        for (int x = 560; x < 720 && !text; ++x) text = ColourDistance(on(x, y), on(528, y)) > 90;
        EXPECT_TRUE(text) << "button " << k << " has its label";
    }

    ASSERT_EQ(Input("click " + std::to_string(window.x + 640) + " " + std::to_string(window.y + 528 + 23)), 0);
    EXPECT_EQ(program.WaitForExit(30s), 0);
    ExpectSettingsWrittenBack(game);
    EXPECT_TRUE(InOrder(program.Log(), {L"Running Brinevale v1.14", L"Loading settings...",
                                        L"Loading INI file Settings.ini ...",
                                        L"Loading GUI coordinates nad fonts from \"data\\GUI_1280x720.csv\"... OK",
                                        L"Device create", L"Device create end", L"Device reset", L"Device reset end",
                                        L"Loading intro movie from dataintro.avi [FAILED]",
                                        L"Loading intro movie from dataintro2.avi [FAILED]",
                                        L"Loading intro movie from dataintro3.avi [FAILED]",
                                        L"----- Main Menu -----", L"Device lost", L"Device destroy end"}));
    EXPECT_EQ(program.Log().front(), L"Running Brinevale v1.14");
}

TEST_F(Program, PlaysTheMoviesSkipsThemAndEndsCleanlyWhenTheWindowCloses) {
    cGameCopy game(true);
    WriteShortSettings(game);
    cProgram program(game);
    ASSERT_TRUE(program.Started());
    // Escape skips a movie, a key a logo.
    ASSERT_TRUE(program.WaitForLine(L"----- Main Menu -----", 90s, [] {
        PointIntoWindow();
        Input("key Escape");
        Input("key Shift_L");
    }));
    EXPECT_TRUE(InOrder(program.Log(), {L"Loading intro movie from dataintro.avi [OK]",
                                        L"Loading intro movie from dataintro2.avi [OK]",
                                        L"Loading intro movie from dataintro3.avi [OK]", L"----- Main Menu -----"}));
    std::this_thread::sleep_for(1s);
    ASSERT_EQ(Input(std::string("close '") + kTitle + "'"), 0);
    EXPECT_EQ(program.WaitForExit(30s), 0);
    ExpectSettingsWrittenBack(game);
    EXPECT_TRUE(InOrder(program.Log(), {L"----- Main Menu -----", L"Device lost", L"Device destroy end"}));
}

// The first click on the main menu acts at once after the menu appears, the movies played and skipped before
// it: a plain click, and a click that brings the focus back to the window as a click-to-focus window manager
// gives it (the press that comes with the focus was dropped).
TEST_F(Program, TheFirstClickOnTheMainMenuActsAtOnce) {
    const struct {
        const char* what;
        const char* command;  // of xinput.py; the window's title follows the point
    } clicks[] = {{"a plain click", "click"}, {"a click that brings the focus back", "focusclick"}};
    const sRow start = Table(1280, 720).at(71);
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.what);
        cGameCopy game(true);
        cProgram program(game);
        ASSERT_TRUE(program.Started());
        ASSERT_TRUE(program.WaitForLine(L"----- Main Menu -----", 90s, [] {
            PointIntoWindow();
            Input("key Escape");
            Input("key Shift_L");
        }));
        sWindow window;
        ASSERT_TRUE(FindWindow(window));
        ASSERT_EQ(Input(std::string(click.command) + " " + std::to_string(window.x + start.cx()) + " " +
                        std::to_string(window.y + start.cy()) + " '" + kTitle + "'"),
                  0);
        EXPECT_TRUE(program.WaitForLine(L"----- SinglePlayer Menu -----", 60s, [] {})) << "the start button did not act";
        ASSERT_EQ(Input(std::string("close '") + kTitle + "'"), 0);
        EXPECT_EQ(program.WaitForExit(60s), 0);
    }
}

// A damaged save loaded from the list: the player reads the load's error in a message box while the program
// still runs; closing it ends the program with the error's code through the orderly way out, nothing leaked
// (the leak checker would change the code).
TEST_F(Program, ADamagedSaveFromTheListShowsItsErrorInAMessageBoxThenExitsOne) {
    cGameCopy game(false);
    // A whole save of the demo, then the table the load reads after it has built the map screen's panels.
    if (fs::is_symlink(game.Path("data/save"))) fs::remove(game.Path("data/save"));  // never the build's own saves
    fs::create_directory(game.Path("data/save"));
    sToolRun saved = RunBrv("resave --new data/scenarios/Europe1939 data/save/Broken", game.Path("").string());
    ASSERT_EQ(saved.code, 0) << saved.err;
    fs::remove(game.Path("data/save/Broken/sea_nodes.csv"));
    cProgram program(game);
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.WaitForLine(L"----- Main Menu -----", 60s, [] {
        PointIntoWindow();
        Input("key Shift_L");
    }));
    sWindow window;
    ASSERT_TRUE(FindWindow(window));
    std::this_thread::sleep_for(1500ms);  // the controls fade in
    auto click = [&window](int x, int y) {
        return Input("click " + std::to_string(window.x + x) + " " + std::to_string(window.y + y));
    };
    ASSERT_EQ(click(520 + 120, 336 + 23), 0);  // Start
    ASSERT_TRUE(program.WaitForLine(L"----- SinglePlayer Menu -----", 30s, [] {}));
    std::this_thread::sleep_for(1s);
    // The second tab (saved games) begins past the first's title; its only row is selected.
    ASSERT_EQ(click(200, 106), 0);
    ASSERT_TRUE(program.WaitForLine(L"----- Adding scenario: Broken", 30s, [] {}));
    ASSERT_EQ(click(790 + 106, 598 + 22), 0);  // the list's start button
    // The load stops before it reads anything: the save's manifest lists the missing table. The error's line is
    // logged and shown.
    const std::wstring error = L"ERROR: data\\save\\Broken\\sea_nodes.csv is missing.";
    auto failedLine = [&program, &error] { return program.LogHas(error); };
    for (int k = 0; k < 240 && !failedLine() && !program.HasExited(); ++k) std::this_thread::sleep_for(250ms);
    ASSERT_TRUE(failedLine());
    std::this_thread::sleep_for(1500ms);
    ASSERT_FALSE(program.HasExited()) << "the program waits for the player to read the message";
    // The message box covers the middle of the loading screen.
    TempDir shots;
    const std::string shot = shots / "failed.png";
    ASSERT_EQ(std::system(("import -window root " + shot + " >/dev/null 2>&1").c_str()), 0);
    sArgbImage screen, wallpaper;
    ASSERT_TRUE(LoadPngFile(shot, screen));
    ASSERT_TRUE(LoadPngFile((kGame / "data" / "gfx" / "wallpaper_loading.png").string(), wallpaper));
    int covered = 0;
    for (int x = 460; x < 820; x += 40)
        covered += WallpaperDistance(wallpaper, PixelAt(screen, window.x + x, window.y + 230), x, 230) >= 24;
    EXPECT_GE(covered, 6) << "no message box over the loading screen";
    EXPECT_FALSE(program.LogHas(L"The game could not be loaded: ending with code 1"));
    // Its OK (under one to four lines of the error: clicks down the box's middle, each more than a double
    // click's time after the last, find it) ends the program with the error's code through the one way out of
    // a fatal error: the error's line is the log's last.
    for (int y : {305, 340, 375}) {
        if (program.HasExited()) break;
        click(640, y);
        std::this_thread::sleep_for(600ms);
    }
    EXPECT_EQ(program.WaitForExit(60s), 1);
    const std::vector<std::wstring> log = program.Log();
    ASSERT_FALSE(log.empty());
    EXPECT_TRUE(program.LogHas(L"The game could not be loaded: ending with code 1"));
    EXPECT_EQ(log.back(), error) << EncodeUtf8(log.back());
    EXPECT_FALSE(program.LogHas(L"-- Loading new scenario done!"));
}
