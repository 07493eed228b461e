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
        std::string shipped = ReadBytes((kGame / "data" / "Settings.ini").string());
        std::string shortened = shipped;
        size_t at = shortened.find("ShowSeaZonesBorders = true\r\n");
        ASSERT_NE(at, std::string::npos);
        shortened.erase(at, 28);
        WriteBytes(game.Path("Settings.ini").string(), shortened);
    }
    static void ExpectSettingsWrittenBack(const cGameCopy& game) {
        EXPECT_EQ(ReadBytes(game.Path("Settings.ini").string()), ReadBytes((kGame / "data" / "Settings.ini").string()));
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
