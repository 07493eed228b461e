// The real program from the main menu to the map, as a new player goes: the scenario list, the loading bar,
// the settings with a country given to a human, the map; back from the settings twice on the way; each screen
// checked by its pixels and the log by its lines in order.
#include <gtest/gtest.h>

#include <dirent.h>

#include "xvfb_program.h"

using namespace xvfb_program;

namespace {

// The corner of the control plus 12 pixels each way, so the click lands inside it, at 656,216
// counted from the window's own corner.
constexpr sSpot kHumanRadio{644 + 12, 204 + 12};  // settings, 225

// Gives each test its own X server and a temporary folder for screenshots. Spots are in window
// pixels throughout: Click adds the window's position on the way out, and Shot takes it off again
// on the way back.
class Screens : public ::testing::Test {
protected:
    void SetUp() override {
        if (!server_.Started()) GTEST_SKIP() << "needs Xvfb";
        // 127 * 256 is how a wait status holds exit code 127, the shell's answer for a command it
        // cannot find. The search for a title that does not exist may fail in any other way
        // without skipping the test.
        if (Input("find no-such-window-title") == 127 * 256) GTEST_SKIP() << "python3 missing";
    }

    // For a window at 10,20 the spot 656,216 becomes a click at 666,236 on the screen.
    bool Click(const sWindow& window, sSpot spot) {
        return Input("click " + std::to_string(window.x + spot.x) + " " + std::to_string(window.y + spot.y)) == 0;
    }
    // A screenshot of the window's 1280 x 720 pixels.
    bool Shot(const sWindow& window, const std::string& name, sArgbImage& image) {
        std::string path = shots_ / name;
        // The whole root window is captured, then the loop below cuts the game's part out of it.
        // On a failed capture or load the caller's image keeps its former contents.
        if (std::system(("import -window root " + path + " >/dev/null 2>&1").c_str()) != 0) return false;
        sArgbImage screen;
        if (!LoadPngFile(path, screen)) return false;
        image.width = 1280;
        image.height = 720;
        image.pixels.assign(1280 * 720, 0);
        for (int y = 0; y < 720; ++y)
            for (int x = 0; x < 1280; ++x) image.pixels[y * 1280 + x] = PixelAt(screen, window.x + x, window.y + y);
        return true;
    }
    // EXPECT rather than ASSERT, because a function that returns a value cannot use ASSERT; a
    // missing picture is reported by name and the test goes on.
    static sArgbImage Picture(const std::string& relative) {
        sArgbImage image;
        EXPECT_TRUE(LoadPngFile((kGame / relative).string(), image)) << relative;
        return image;
    }
    // The view's red outline somewhere on the minimap at the bottom right.
    static bool MinimapOutline(const sArgbImage& shot) {
        for (int y = 520; y < 720; ++y)
            for (int x = 1030; x < 1280; ++x) {
                uint32_t p = PixelAt(shot, x, y);
                // Red above 170 with green and blue below 80: 200,40,40 counts, white does not
                // because its green is 255. One such pixel is enough.
                if (((p >> 16) & 0xFF) > 170 && ((p >> 8) & 0xFF) < 80 && (p & 0xFF) < 80) return true;
            }
        return false;
    }
    // Linux lists one directory per thread here; the dot entries are skipped. The result is 0 when
    // the process has no such folder.
    static int Threads(pid_t pid) {
        int count = 0;
        if (DIR* tasks = opendir(("/proc/" + std::to_string(pid) + "/task").c_str())) {
            while (dirent* entry = readdir(tasks))
                if (entry->d_name[0] != '.') ++count;
            closedir(tasks);
        }
        return count;
    }

    cXServer server_;
    TempDir shots_;
};

}  // namespace

TEST_F(Screens, FromTheMainMenuThroughTheListLoadingAndSettingsToTheMap) {
    cGameCopy game(false);
    cProgram program(game);
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.WaitForLine(L"----- Main Menu -----", 60s, [] {
        PointIntoWindow();
        Input("key Shift_L");
    }));
    sWindow window;
    ASSERT_TRUE(FindWindow(window));
    std::this_thread::sleep_for(1500ms);  // the controls fade in
    sArgbImage shot;
    const sArgbImage mainWallpaper = Picture("data/gfx/wallpaper_main.png");
    ASSERT_TRUE(Shot(window, "menu.png", shot));
    // The comparisons with a wallpaper work in two directions: at most 16 means the bare wallpaper
    // shows at that point, at least 24 means something is drawn over it.
    EXPECT_LE(WallpaperDistance(mainWallpaper, PixelAt(shot, 200, 640), 200, 640), 16) << "main menu";

    // The list: its wallpaper, the demo scenario's row selected, its picture and details.
    auto toList = [&] {
        EXPECT_TRUE(Click(window, kStartButton));
        EXPECT_TRUE(program.WaitForLine(L"----- SinglePlayer Menu -----", 30s, [] {}));
        std::this_thread::sleep_for(1500ms);
    };
    toList();
    const sArgbImage listWallpaper = Picture("data/gfx/wallpaper_scenario.png");
    ASSERT_TRUE(Shot(window, "list.png", shot));
    for (sSpot spot : {sSpot{10, 400}, sSpot{1265, 30}, sSpot{640, 690}})
        EXPECT_LE(WallpaperDistance(listWallpaper, PixelAt(shot, spot.x, spot.y), spot.x, spot.y), 16)
            << "list wallpaper at " << spot.x << "," << spot.y;
    uint32_t selectedRow = PixelAt(shot, 300, 166), emptyRow = PixelAt(shot, 300, 400);
    EXPECT_GE(ColourDistance(selectedRow, emptyRow), 40) << "the first row is selected";
    EXPECT_GE(WallpaperDistance(listWallpaper, PixelAt(shot, 865, 171), 865, 171), 24) << "the scenario's picture";
    // Taken before any game is loaded, as the baseline for the thread check after the rounds.
    const int threadsAtList = Threads(program.Pid());

    // Start, the loading bar, the settings; back to the list twice, then once more to the settings.
    const sArgbImage loadingWallpaper = Picture("data/gfx/wallpaper_loading.png");
    const sArgbImage settingsWallpaper = Picture("data/gfx/wallpaper_scenariosettings.png");
    // Round 0 starts on the list already open; rounds 1 and 2 reach it again through toList. The
    // first two leave the settings with Escape, the last stays there for the checks that follow.
    for (int round = 0; round < 3; ++round) {
        if (round > 0) toList();
        size_t menusBefore = 0;
        // The log keeps the lines of earlier screens, so the new screen is recognised by a higher
        // count, not by the line being present. It must be counted before the click.
        for (const std::wstring& line : program.Log()) menusBefore += line == L"Menu created";
        ASSERT_TRUE(Click(window, kListStart));
        if (round == 0) {
            // The step after 80 % is long: the frame it left on screen shows the bar.
            ASSERT_TRUE(program.WaitForLine(L" Progress = 80%", 60s, [] {}));
            ASSERT_TRUE(Shot(window, "loading.png", shot));
            // The log is read after the shot: if the line is still absent, the loading screen was
            // up when the picture was taken. On a fast machine the bar may be gone already, and
            // its checks are left out.
            if (!program.LogHas(L"Creating next menu")) {
                EXPECT_LE(WallpaperDistance(loadingWallpaper, PixelAt(shot, 640, 690), 640, 690), 16);
                EXPECT_GE(WallpaperDistance(loadingWallpaper, PixelAt(shot, 300, 655), 300, 655), 24)
                    << "the bar is filled at its left";
                EXPECT_GE(ColourDistance(PixelAt(shot, 300, 655), PixelAt(shot, 1030, 655)), 24)
                    << "and not to its end";
            }
        }
        auto created = [&] {
            size_t n = 0;
            for (const std::wstring& line : program.Log()) n += line == L"Menu created";
            return n > menusBefore;
        };
        // Up to 240 waits of half a second, two minutes in all.
        for (int k = 0; k < 240 && !created(); ++k) std::this_thread::sleep_for(500ms);
        ASSERT_TRUE(created()) << "round " << round;
        std::this_thread::sleep_for(1500ms);
        if (round < 2) {
            PointIntoWindow();
            ASSERT_EQ(Input("key Escape"), 0);
            continue;
        }
        ASSERT_TRUE(Shot(window, "settings.png", shot));
        EXPECT_LE(WallpaperDistance(settingsWallpaper, PixelAt(shot, 1150, 200), 1150, 200), 16) << "settings";
        EXPECT_GE(WallpaperDistance(settingsWallpaper, PixelAt(shot, 520, 170), 520, 170), 24) << "the flag";
        EXPECT_GE(WallpaperDistance(settingsWallpaper, PixelAt(shot, 1150, 660), 1150, 660), 24) << "the minimap";
        EXPECT_TRUE(MinimapOutline(shot)) << "the minimap's view outline";
    }
    // The third game is still open and may keep one thread. With 5 threads at the list 6 are
    // allowed, while a worker left by each of the two abandoned games as well would make 8.
    EXPECT_LE(Threads(program.Pid()), threadsAtList + 1) << "the worker of a game thrown away is gone";

    // OK with no human country: the message box, closed with Enter.
    ASSERT_TRUE(Click(window, kSettingsOk));
    std::this_thread::sleep_for(1500ms);
    ASSERT_TRUE(Shot(window, "no_human.png", shot));
    EXPECT_GE(WallpaperDistance(settingsWallpaper, PixelAt(shot, 640, 240), 640, 240), 24) << "the message box";
    // Has to be checked before the second OK, which does start the game.
    EXPECT_FALSE(program.LogHas(L"============== Starting game =============="));
    PointIntoWindow();
    ASSERT_EQ(Input("key Return"), 0);
    std::this_thread::sleep_for(500ms);

    // The first country to a human, OK: the map.
    ASSERT_TRUE(Click(window, kHumanRadio));
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(Click(window, kSettingsOk));
    ASSERT_TRUE(program.WaitForLine(L"============== Enjoy your game :)", 60s, [] {}));
    std::this_thread::sleep_for(2s);
    ASSERT_TRUE(Shot(window, "map.png", shot));
    // The same point matched the settings wallpaper in the last round, so a difference now shows
    // that the screen changed.
    EXPECT_GE(WallpaperDistance(settingsWallpaper, PixelAt(shot, 1150, 200), 1150, 200), 24)
        << "the settings screen is gone";
    EXPECT_GE(ColourDistance(PixelAt(shot, 100, 100), 0xFF000000), 40) << "the map is drawn";
    EXPECT_TRUE(MinimapOutline(shot)) << "the map screen's minimap";

    ASSERT_EQ(Input(std::string("close '") + kTitle + "'"), 0);
    EXPECT_EQ(program.WaitForExit(60s), 0) << "a clean end, no leak";
    // Milestones only: other lines, such as the 80 % step, may stand between them. The settings
    // appear three times, once a round, with the list between.
    EXPECT_TRUE(InOrder(
        program.Log(),
        {L"----- Main Menu -----", L"----- SinglePlayer Menu -----", L"----- Loading -----", L" Progress = 100%",
         L"Creating next menu", L"----- Scenario Settings Menu -----", L"----- SinglePlayer Menu -----",
         L"----- Scenario Settings Menu -----", L"----- SinglePlayer Menu -----", L"----- Scenario Settings Menu -----",
         L"============== Starting game ==============", L"============== Enjoy your game :)"}));
}
