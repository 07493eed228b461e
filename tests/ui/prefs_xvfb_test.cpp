// The real program on a 1920 x 1080 X screen: the preferences from the main menu (every tab, a few changes
// kept in Settings.ini), a restart at 1920 x 1080 with its own layout table, a game started, paused, saved,
// the preferences over the game, abort (asked first) to the list and exit. Screenshots are kept for looking at.
#include <gtest/gtest.h>

#include <map>

#include "kit/ini_file.h"
#include "xvfb_program.h"

using namespace xvfb_program;

namespace {

// The saved game the program starts from: the first row's country (the United Kingdom) about to move.
constexpr const char* kPlayersTurn = "players_turn";

int Count(const std::vector<std::wstring>& log, const std::wstring& line) {
    return static_cast<int>(std::count(log.begin(), log.end(), line));
}

class PrefsProgram : public ::testing::Test {
protected:
    void SetUp() override {
        if (!server_.Started()) GTEST_SKIP() << "needs Xvfb";
        if (Input("find no-such-window-title") == 127 * 256) GTEST_SKIP() << "python3 missing";
    }
    // The pictures are kept for a person to look at when BRV_KEEP_SHOTS names a folder.
    void TearDown() override {
        const char* keep = std::getenv("BRV_KEEP_SHOTS");
        std::error_code ignored;
        if (keep && fs::is_directory(shots_.path()))
            for (const auto& entry : fs::directory_iterator(shots_.path()))
                fs::copy_file(entry.path(), fs::path(keep) / entry.path().filename(), fs::copy_options::overwrite_existing, ignored);
    }
    bool Click(const sWindow& window, int x, int y) {
        return Input("click " + std::to_string(window.x + x) + " " + std::to_string(window.y + y)) == 0;
    }
    bool Click(const sWindow& window, const sRow& row) { return Click(window, row.cx(), row.cy()); }
    // The key pressed `times` times in a row, by one run of the input helper.
    static void Key(const char* key, int times = 1) {
        PointIntoWindow();
        std::string keys = "key";
        for (int k = 0; k < times; ++k) keys += std::string(" ") + key;
        Input(keys);
    }
    // The window's pixels.
    bool Shot(const sWindow& window, const std::string& name, sArgbImage& image) {
        const std::string path = shots_ / name;
        if (std::system(("import -window root " + path + " >/dev/null 2>&1").c_str()) != 0) return false;
        sArgbImage screen;
        if (!LoadPngFile(path, screen)) return false;
        image.width = window.width;
        image.height = window.height;
        image.pixels.assign(static_cast<size_t>(window.width) * window.height, 0);
        for (int y = 0; y < window.height; ++y)
            for (int x = 0; x < window.width; ++x)
                image.pixels[static_cast<size_t>(y) * window.width + x] = PixelAt(screen, window.x + x, window.y + y);
        return true;
    }
    // The middles of the tab titles along a tab frame's header: runs of light letters, apart by more than
    // a letter's gap.
    static std::vector<int> TabCentres(const sArgbImage& shot, const sRow& frame) {
        std::vector<int> centres;
        int first = -1, last = -1;
        for (int x = frame.x; x < frame.x + frame.w; ++x) {
            bool letter = false;
            for (int y = frame.y + 6; y < frame.y + 24 && !letter; ++y) {  // below the chosen tab's gold edge
                const uint32_t p = PixelAt(shot, x, y);
                letter = ((p >> 16) & 0xFF) > 180 && ((p >> 8) & 0xFF) > 150;  // cream, or the chosen tab's gold
            }
            if (!letter) continue;
            if (first >= 0 && x - last > 14) {
                centres.push_back((first + last) / 2);
                first = -1;
            }
            if (first < 0) first = x;
            last = x;
        }
        if (first >= 0) centres.push_back((first + last) / 2);
        return centres;
    }
    static int Differing(const sArgbImage& a, const sArgbImage& b, const sRow& area) {
        int n = 0;
        for (int y = area.y; y < area.y + area.h; y += 3)
            for (int x = area.x; x < area.x + area.w; x += 3) n += ColourDistance(PixelAt(a, x, y), PixelAt(b, x, y)) > 24;
        return n;
    }
    static sArgbImage Picture(const std::string& relative) {
        sArgbImage image;
        EXPECT_TRUE(LoadPngFile((kGame / relative).string(), image)) << relative;
        return image;
    }
    // Waits until the log holds the line more often than it did.
    static bool WaitForMore(cProgram& program, const std::wstring& line, int before, int seconds) {
        for (int k = 0; k < seconds * 2; ++k) {
            if (Count(program.Log(), line) > before) return true;
            if (program.HasExited()) return false;
            std::this_thread::sleep_for(500ms);
        }
        return false;
    }

    cXServer server_{"1920x1080x24"};
    TempDir shots_;
};

}  // namespace

TEST_F(PrefsProgram, PreferencesThenAFullHdScreenThroughAGamePauseSaveAndBack) {
    cGameCopy game(false);
    // The computer's countries play without their watching pauses: the test is about the screens, not the moves.
    std::string settingsText = ReadBytes((kGame / "data" / "Settings.ini").string());
    for (size_t at = settingsText.find("\nAI"); at != std::string::npos; at = settingsText.find("\nAI", at + 1)) {
        const size_t end = settingsText.find_first_of("\r\n", at + 1);
        const size_t equals = settingsText.find('=', at);
        if (equals < end) settingsText.replace(equals, end - equals, "= 0");
    }
    WriteBytes(game.Path("Settings.ini").string(), settingsText);
    // Saves go into this copy, never into the shared game folder.
    std::error_code ignored;
    if (fs::is_symlink(game.Path("data/save"))) fs::remove(game.Path("data/save"), ignored);
    fs::create_directories(game.Path("data/save"));
    // The game starts from a save at the player's turn: the computer's countries before the first row's
    // (Germany and Slovakia) are played headless, without the window's animations.
    const sToolRun start = RunBrv("sim data/scenarios/Europe1939 --impulses 1 --human 1 --seed 1939 --save-to data/save/" +
                                  std::string(kPlayersTurn), game.Path("").string());
    ASSERT_EQ(start.code, 0) << start.err;
    const auto small = Table(1280, 720), large = Table(1920, 1080);
    const sArgbImage prefsWallpaper = Picture("data/gfx/wallpaper_preferences.png");
    const sArgbImage mainWallpaper = Picture("data/gfx/wallpaper_main.png");
    sArgbImage shot, before;

    {
        cProgram program(game);
        ASSERT_TRUE(program.Started());
        ASSERT_TRUE(program.WaitForLine(L"----- Main Menu -----", 60s, [] { Key("Shift_L"); }));
        sWindow window;
        ASSERT_TRUE(FindWindow(window));
        EXPECT_EQ(window.width, 1280);
        EXPECT_EQ(window.height, 720);
        std::this_thread::sleep_for(1500ms);
        ASSERT_TRUE(Click(window, small.at(72)));
        ASSERT_TRUE(program.WaitForLine(L"Detecting resolutions...", 30s, [] {}));
        std::this_thread::sleep_for(1500ms);
        ASSERT_TRUE(Shot(window, "prefs_1280.png", shot));
        const sRow dialog = small.at(82);
        EXPECT_LE(WallpaperDistance(prefsWallpaper, PixelAt(shot, 100, 680), 100, 680), 16) << "its wallpaper";
        EXPECT_GE(WallpaperDistance(prefsWallpaper, PixelAt(shot, dialog.cx(), dialog.y + dialog.h - 20),
                                    dialog.cx(), dialog.y + dialog.h - 20), 24) << "the dialog over it";

        // Every tab shows its own page.
        const sRow tabs = small.at(83);
        const std::vector<int> centres = TabCentres(shot, tabs);
        ASSERT_EQ(centres.size(), 6u);
        const sRow page{tabs.x + 10, tabs.y + 40, tabs.w - 20, tabs.h - 60};
        for (size_t k = 0; k < centres.size(); ++k) {
            before = shot;
            ASSERT_TRUE(Click(window, centres[k], tabs.y + 12));
            std::this_thread::sleep_for(800ms);
            ASSERT_TRUE(Shot(window, "prefs_tab" + std::to_string(k) + ".png", shot));
            if (k > 0) {
                EXPECT_GT(Differing(before, shot, page), 40) << "tab " << k << " shows another page";
            }
        }
        // Audio (the last tab, shown now): the music slider a quarter along.
        const sRow music = small.at(153);
        ASSERT_TRUE(Click(window, music.x + music.w / 4, music.cy()));
        std::this_thread::sleep_for(500ms);
        // Map: the grid off, the next border colour.
        ASSERT_TRUE(Click(window, centres[3], tabs.y + 12));
        std::this_thread::sleep_for(800ms);
        const sRow grid = small.at(98);
        ASSERT_TRUE(Click(window, grid.x + grid.h / 2, grid.cy()));
        ASSERT_TRUE(Click(window, small.at(104)));
        std::this_thread::sleep_for(500ms);
        Key("Down");
        Key("Return");
        std::this_thread::sleep_for(500ms);
        ASSERT_TRUE(Shot(window, "prefs_map_changed.png", shot));
        // General: the next screen size, 1920 x 1080.
        ASSERT_TRUE(Click(window, centres[0], tabs.y + 12));
        std::this_thread::sleep_for(800ms);
        ASSERT_TRUE(Click(window, small.at(85)));
        std::this_thread::sleep_for(500ms);
        Key("Down");
        Key("Return");
        std::this_thread::sleep_for(500ms);
        ASSERT_TRUE(Shot(window, "prefs_general_changed.png", shot));
        const int menus = Count(program.Log(), L"----- Main Menu -----");
        ASSERT_TRUE(Click(window, small.at(171)));
        ASSERT_TRUE(WaitForMore(program, L"----- Main Menu -----", menus, 30));
        std::this_thread::sleep_for(1500ms);
        ASSERT_TRUE(Click(window, small.at(74)));
        EXPECT_EQ(program.WaitForExit(60s), 0);
    }
    cIniFile settings;
    ASSERT_TRUE(settings.Load(DecodeUtf8(game.Path("Settings.ini").string())));
    EXPECT_NE(settings.GetInteger("Audio/MusicVolume", 100), 100);
    EXPECT_EQ(settings.GetInteger("Border/ColorR", 255), 245) << "White's next: WhiteSmoke";
    EXPECT_FALSE(settings.GetBoolean("MapDisplay/ShowGrid", true));
    EXPECT_EQ(settings.GetInteger("Main/ResolutionX", 0), 1920);
    EXPECT_EQ(settings.GetInteger("Main/ResolutionY", 0), 1080);

    fs::remove(game.Path("ConsoleOut.txt"), ignored);  // the first run's lines must not answer for the second
    cProgram program(game);
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.WaitForLine(L"----- Main Menu -----", 60s, [] { Key("Shift_L"); }));
    EXPECT_TRUE(program.LogHas(L"Loading GUI coordinates nad fonts from \"data\\GUI_1920x1080.csv\"... OK"));
    sWindow window;
    ASSERT_TRUE(FindWindow(window));
    ASSERT_EQ(window.width, 1920);
    ASSERT_EQ(window.height, 1080);
    std::this_thread::sleep_for(1500ms);
    ASSERT_TRUE(Shot(window, "menu_1920.png", shot));
    EXPECT_LE(WallpaperDistance(mainWallpaper, PixelAt(shot, 300, 960), 300, 960, 1920, 1080), 16);
    for (int id = 71; id <= 74; ++id) {
        const sRow button = large.at(id);
        EXPECT_GE(WallpaperDistance(mainWallpaper, PixelAt(shot, button.x + 8, button.cy()), button.x + 8, button.cy(),
                                    1920, 1080), 24)
            << "button " << id << " where its row says";
    }

    // Start: the list, its saved games, the start of the saved game, the settings with a human country, the map.
    ASSERT_TRUE(Click(window, large.at(71)));
    ASSERT_TRUE(program.WaitForLine(L"----- SinglePlayer Menu -----", 30s, [] {}));
    std::this_thread::sleep_for(1500ms);
    ASSERT_TRUE(Shot(window, "list_1920.png", shot));
    {
        const std::vector<int> tabs = TabCentres(shot, large.at(178));
        ASSERT_GE(tabs.size(), 2u);
        ASSERT_TRUE(Click(window, tabs[1], large.at(178).y + 12));
        ASSERT_TRUE(program.WaitForLine(L"----- Adding scenario: " + DecodeUtf8(kPlayersTurn), 30s, [] {}));
        std::this_thread::sleep_for(1000ms);
    }
    ASSERT_TRUE(Click(window, large.at(200)));
    ASSERT_TRUE(program.WaitForLine(L"----- Scenario Settings Menu -----", 180s, [] {}));
    std::this_thread::sleep_for(2s);
    ASSERT_TRUE(Shot(window, "settings_1920.png", shot));
    const sRow human = large.at(225);
    ASSERT_TRUE(Click(window, human.x + human.h / 2, human.cy()));
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(Click(window, large.at(246)));
    ASSERT_TRUE(program.WaitForLine(L"============== Enjoy your game :)", 120s, [] {}));
    // The game was saved at the player's turn: it goes on there, with no computer turn first.
    std::this_thread::sleep_for(2s);
    ASSERT_TRUE(Shot(window, "map_1920.png", shot));
    EXPECT_FALSE(program.LogHas(L"==== AI THREAD FINISHED ====="));

    // Escape: the pause menu over the map.
    Key("Escape");
    ASSERT_TRUE(program.WaitForLine(L"----- Pause Menu -----", 30s, [] {}));
    std::this_thread::sleep_for(1500ms);
    before = shot;
    ASSERT_TRUE(Shot(window, "pause_1920.png", shot));
    const sRow pause = large.at(270);
    EXPECT_GT(Differing(before, shot, pause), 100) << "the menu over the map";
    EXPECT_LT(Differing(before, shot, sRow{20, 20, 300, 300}), 20) << "the map still beneath";

    // Save "t1".
    ASSERT_TRUE(Click(window, large.at(273)));
    std::this_thread::sleep_for(1500ms);
    ASSERT_TRUE(Shot(window, "save_1920.png", shot));
    ASSERT_TRUE(Click(window, large.at(256)));
    Key("End");
    Key("BackSpace", 40);
    Key("t");
    Key("1");
    ASSERT_TRUE(Click(window, large.at(258)));
    for (int k = 0; k < 60 && !fs::exists(game.Path("data/save/t1/Info.ini")); ++k) std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(fs::exists(game.Path("data/save/t1/Info.ini")));
    std::this_thread::sleep_for(1500ms);
    ASSERT_TRUE(Shot(window, "saved_1920.png", shot));
    Key("Return");  // the message that it was saved
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(Click(window, large.at(257)));
    std::this_thread::sleep_for(1000ms);

    // Preferences over the game, OK back to it.
    Key("Escape");
    ASSERT_TRUE(WaitForMore(program, L"----- Pause Menu -----", 1, 30));
    std::this_thread::sleep_for(1500ms);
    const int detections = Count(program.Log(), L"Detecting resolutions...");
    ASSERT_TRUE(Click(window, large.at(274)));
    ASSERT_TRUE(WaitForMore(program, L"Detecting resolutions...", detections, 30));
    std::this_thread::sleep_for(1500ms);
    ASSERT_TRUE(Shot(window, "prefs_over_game_1920.png", shot));
    ASSERT_TRUE(Click(window, large.at(171)));
    std::this_thread::sleep_for(1000ms);

    // Abort, Enter to its question: the list, whose saved games hold t1.
    Key("Escape");
    ASSERT_TRUE(WaitForMore(program, L"----- Pause Menu -----", 2, 30));
    std::this_thread::sleep_for(1500ms);
    const int lists = Count(program.Log(), L"----- SinglePlayer Menu -----");
    ASSERT_TRUE(Click(window, large.at(275)));
    std::this_thread::sleep_for(1500ms);
    ASSERT_TRUE(Shot(window, "abort_question_1920.png", shot));
    EXPECT_EQ(Count(program.Log(), L"----- SinglePlayer Menu -----"), lists) << "the game stays until the answer";
    Key("Return");
    ASSERT_TRUE(WaitForMore(program, L"----- SinglePlayer Menu -----", lists, 60));
    std::this_thread::sleep_for(1500ms);
    ASSERT_TRUE(Shot(window, "list_after_abort.png", shot));
    const std::vector<int> listTabs = TabCentres(shot, large.at(178));
    ASSERT_GE(listTabs.size(), 2u);
    ASSERT_TRUE(Click(window, listTabs[1], large.at(178).y + 12));
    ASSERT_TRUE(program.WaitForLine(L"----- Adding scenario: t1", 30s, [] {}));
    std::this_thread::sleep_for(1000ms);
    ASSERT_TRUE(Shot(window, "saved_games_1920.png", shot));

    // Back to the main menu and exit.
    const int menus = Count(program.Log(), L"----- Main Menu -----");
    ASSERT_TRUE(Click(window, large.at(201)));
    ASSERT_TRUE(WaitForMore(program, L"----- Main Menu -----", menus, 30));
    std::this_thread::sleep_for(1500ms);
    ASSERT_TRUE(Click(window, large.at(74)));
    EXPECT_EQ(program.WaitForExit(60s), 0);
    EXPECT_TRUE(InOrder(program.Log(), {L"----- Main Menu -----", L"----- SinglePlayer Menu -----",
                                        L"============== Enjoy your game :)", L"----- Pause Menu -----",
                                        L"----- Pause Menu -----", L"----- Pause Menu -----",
                                        L"----- SinglePlayer Menu -----", L"----- Main Menu -----"}));
}

// brv modes on the same 1920 x 1080 display: the sizes the settings dialog offers, in its order.
TEST_F(PrefsProgram, BrvModesListsTheSizesThePreferencesOffer) {
    const struct {
        std::vector<std::string> layouts;
        std::string expected;
    } cases[] = {
        {{"GUI_1280x720.csv", "GUI_1920x1080.csv"}, "mode=1280x720\nmode=1920x1080\n"},
        {{"GUI_1920x1080.csv", "GUI_2560x1440.csv", "GUI_800x600.csv"}, "mode=800x600\nmode=1920x1080\n"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        TempDir folder;
        fs::create_directories(folder.path() / "data");
        for (const std::string& name : c.layouts) WriteBytes((folder.path() / "data" / name).string(), "# layout\r\n");
        TempDir out;
        const std::string command = "cd '" + folder.path().string() + "' && SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy '" +
                                    std::string(BRV_TOOLS_DIR) + "/brv' modes >" + (out / "out") + " 2>/dev/null";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.expected;
        EXPECT_EQ(ReadBytes(out / "out"), c.expected);
    }
    EXPECT_EQ(RunBrv("modes extra").code, 2) << "modes takes no arguments";
}
