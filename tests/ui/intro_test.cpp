// The intro: the logo phases and their fade on an injected clock, skipping, the hand-over to the main
// menu, missing movies and logos; the main menu's buttons and its exit.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ui/dialog_stack.h"
#include "shell/frame_loop.h"
#include "kit/game_lock.h"
#include "framework/gui_layout.h"
#include "framework/preferences.h"
#include "framework/string_base.h"
#include "framework/texture.h"
#include "gui/dxut_controls.h"
#include "gui/gui_resources.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/render.h"
#include "platform/thread_check.h"
#include "test_support.h"
#include "ui/intro.h"
#include "ui/main_menu.h"

namespace fs = std::filesystem;

namespace {

// Drives the logo sequence one frame at a time and reads the result from the program's globals:
// gIntroPhase, gIntroPhaseStart, gLogoColour and gCurrentMenu. SetUp puts the phase and colour
// back to their start and installs a clock that reads nowMs, so a test sets the time itself and
// nothing waits. Phase 0 is idle, 1 and 2 show a logo, and 3 means both are done: the frame that
// finds this makes the main menu and returns the phase to 0. TearDown disposes of the menu and
// textures a test leaves behind.
class Intro : public ::testing::Test {
protected:
    void SetUp() override {
        SetMainThread();
        InstallScreenWiring();
        UseRecordingBackend(1280, 720);
        GetGuiResources().OnDeviceCreated();
        gResolutionX = 1280;
        gResolutionY = 720;
        gIntroPhase = 0;
        gIntroPhaseStart = 0;
        gLogoColour = 0xFF000000;
        // The clock counts in seconds and the tests in milliseconds: nowMs = 2000 reads as 2.0.
        // The lambda holds this fixture's pointer, so TearDown must take it out before the fixture
        // goes.
        SetClockSource([this] { return static_cast<double>(nowMs) / 1000.0; });
        SetSleepFunction([](std::chrono::milliseconds) {});
    }
    void TearDown() override {
        SetClockSource(nullptr);
        SetSleepFunction(nullptr);
        if (gCurrentMenu) ReplaceCurrentMenu(gCurrentMenu);
        DestroyRetiredMenus();
        ClearAppCallbacks();
        for (cTexture& slot : gTextureSlots) slot.Release();
    }
    // One frame of the logo sequence at the given clock.
    void FrameAt(uint32_t ms) {
        // The clock is set before the call because the sequence takes its time from there; the two
        // arguments stay zero in every frame.
        nowMs = ms;
        LogoSequence(0.0, 0.0f);
    }
    uint32_t nowMs = 0;
};

// Runs the scope in a fresh working folder.
class InFolder {
public:
    // dir_ is declared first, so the folder exists before the body enters it, and previous_ is
    // read while the old folder is still current.
    InFolder() : previous_(fs::current_path()) { fs::current_path(dir_.path()); }
    // Runs before the members are destroyed, so the process has left the folder by the time dir_
    // goes.
    ~InFolder() { fs::current_path(previous_); }
    const TempDir& dir() const { return dir_; }

private:
    TempDir dir_;
    fs::path previous_;
};

}  // namespace

// The fade moves one grey step every 10 ms: t = 1000 gives 100 (0x64). On the way out it counts
// down to 7550, so t = 6000 gives (7550 - 6000) / 10 = 155 (0x9B). From 2550 to 5000, and again
// from 7550, the colour passed in comes back unchanged.
TEST(LogoFade, InFromBlackOutToBlackAndStillBetween) {
    const uint32_t before = 0xFF123456;
    struct sCase {
        uint32_t t, colour;
    } cases[] = {
        {0, 0xFF000000},    {9, 0xFF000000},    {1000, 0xFF646464}, {2540, 0xFFFEFEFE}, {2550, before},
        {3000, before},     {5000, before},     {5010, 0xFFFEFEFE}, {6000, 0xFF9B9B9B}, {7540, 0xFF010101},
        {7550, before},     {7999, before},
    };
    for (const sCase& c : cases) EXPECT_EQ(LogoFadeColour(c.t, before), c.colour) << "t = " << c.t;
}

TEST_F(Intro, TwoLogosOfEightSecondsEachThenTheMainMenu) {
    CapturedLog log;
    FrameAt(1000);
    EXPECT_EQ(gIntroPhase, 1);
    EXPECT_EQ(gIntroPhaseStart, 1000u);
    EXPECT_EQ(gLogoColour, 0xFF000000u);
    FrameAt(2000);
    EXPECT_EQ(gLogoColour, 0xFF646464u);
    FrameAt(9000);
    EXPECT_EQ(gIntroPhase, 1) << "eight seconds exactly are not yet more than eight";
    FrameAt(9001);
    EXPECT_EQ(gIntroPhase, 2);
    EXPECT_EQ(gLogoColour, 0xFF000000u) << "the second logo fades in from black";
    EXPECT_TRUE(log.Contains(L"Start of Logo2"));
    EXPECT_EQ(gCurrentMenu, nullptr);
    // The second logo began at 9001, so 17002 is 8001 ms into it, the first moment past its eight
    // seconds.
    FrameAt(17002);
    EXPECT_EQ(gIntroPhase, 0) << "finished and reset";
    ASSERT_NE(gCurrentMenu, nullptr);
    EXPECT_NE(dynamic_cast<cMainMenu*>(gCurrentMenu), nullptr);
    EXPECT_TRUE(log.Contains(L"----- Main Menu -----"));
}

TEST_F(Intro, AKeyOrAClickSkipsTheCurrentLogo) {
    FrameAt(1000);
    FrameAt(7000);
    EXPECT_NE(gLogoColour, 0xFF000000u);
    nowMs = 7000;
    IntroKeyboard('A', false, false);
    EXPECT_EQ(gIntroPhase, 1) << "a key going up does not skip";
    IntroMouse(false, true, false, false, false, 0, 10, 10);
    EXPECT_EQ(gIntroPhase, 1) << "the right button does not skip";
    IntroKeyboard('A', true, false);
    EXPECT_EQ(gIntroPhase, 2);
    EXPECT_EQ(gIntroPhaseStart, 7000u);
    // The skip restarted the phase at 7000, so this frame is 100 ms into the second logo: 100 / 10
    // = 10 (0x0A).
    FrameAt(7100);
    EXPECT_EQ(gLogoColour, 0xFF0A0A0Au) << "the fade starts again from black";
    nowMs = 7200;
    IntroMouse(true, false, false, false, false, 0, 10, 10);
    EXPECT_EQ(gIntroPhase, 3);
    // The click only moved the phase to 3; it takes another frame to open the menu.
    FrameAt(7201);
    EXPECT_NE(gCurrentMenu, nullptr);
}

TEST_F(Intro, MissingMoviesAndLogosAreLoggedAndTheIntroGoesOn) {
    InFolder folder;
    CapturedLog log;
    EXPECT_EQ(RunIntro(), 0);
    std::vector<std::wstring> lines = log.Lines();
    std::vector<std::wstring> wanted = {L"Loading intro movie from dataintro.avi [FAILED]",
                                        L"Loading intro movie from dataintro2.avi [FAILED]",
                                        L"Loading intro movie from dataintro3.avi [FAILED]"};
    // Counts how many wanted lines were met in order; other log lines may stand between them.
    size_t at = 0;
    for (const std::wstring& line : lines)
        if (at < wanted.size() && line == wanted[at]) ++at;
    EXPECT_EQ(at, wanted.size()) << "the three movies in order";
    EXPECT_TRUE(log.Contains(L"logof.png"));
    EXPECT_EQ(gTextureSlots[0].texture, 0u);
    EXPECT_EQ(gIntroPhase, 0);
    FrameAt(500);
    EXPECT_EQ(gIntroPhase, 1) << "the logo sequence runs without its pictures";
}

TEST_F(Intro, TheMainMenuHasFourButtonsWithTextsAndHintsAndExitReleasesTheWallpaperFirst) {
    GuiLayout::Load((fs::path(BRV_SOURCE_DIR) / "data" / "GUI_1280x720.csv").wstring());
    gCurrentMenu = new cMainMenu();
    const int ids[] = {cMainMenu::kStart, cMainMenu::kPreferences, cMainMenu::kCredits, cMainMenu::kExit};
    const char* keys[] = {"mainmenu_start", "mainmenu_preferences", "mainmenu_credits", "mainmenu_exit"};
    for (int k = 0; k < 4; ++k) {
        auto* button = dynamic_cast<CDXUTButton*>(gCurrentMenu->FindControlById(ids[k]));
        ASSERT_NE(button, nullptr) << ids[k];
        EXPECT_EQ(button->GetText(), std::wstring(gStringBase.LookupText(keys[k])));
        // Must hold before the next line, which builds a string from the pointer.
        ASSERT_NE(button->GetHint(), nullptr);
        EXPECT_EQ(std::wstring(button->GetHint()), gStringBase.LookupText(std::string(keys[k]) + "_hint"));
        sLayoutRect rect = GuiLayout::Get(ids[k]);
        // The table stores a size, the box its far edges: a row of 1300;336;240;46 ends at 1540,
        // 382.
        EXPECT_EQ(button->GetBoundingBox(), (sRect{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height}));
    }
    EXPECT_NE(gCurrentMenu->FindControlById(kVersionLabelId), nullptr);
    EXPECT_TRUE(gCurrentMenu->GetVisible());

    // Fills the slot first, or the check for 0 in the callback would pass without any release.
    gTextureSlots[6].CreateBlank(4, 4);
    bool closed = false;
    SetCloseCallback([&] {
        closed = true;
        EXPECT_EQ(gTextureSlots[6].texture, 0u) << "the wallpaper goes before the window";
    });
    gCurrentMenu->OnGuiEvent(0x101, cMainMenu::kExit, nullptr);
    // Without this, a callback that never ran would leave its own check unmade and the test green.
    EXPECT_TRUE(closed);
}

// Each shipped size puts the logo in the middle of the screen: it fills the layout's rectangle.
TEST_F(Intro, TheLogosAreCentredAtEveryShippedSize) {
    const struct {
        const char* table;
        int width, height;
    } sizes[] = {{"GUI_1280x720.csv", 1280, 720}, {"GUI_1920x1080.csv", 1920, 1080}};
    gTextureSlots[0].CreateBlank(512, 256);
    gTextureSlots[1].CreateBlank(512, 256);
    cSprite sprite;
    cSprite* previous = gSprite;
    gSprite = &sprite;
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.table);
        GuiLayout::Load((fs::path(BRV_SOURCE_DIR) / "data" / size.table).wstring());
        for (int phase : {1, 2}) {
            gIntroPhase = phase;
            std::vector<cSprite::sRecord> drawn;
            sprite.SetRecorder(&drawn);
            IntroFrameRender(0.0, 0.0f);
            // Detached before drawn goes out of scope at the end of the pass.
            sprite.SetRecorder(nullptr);
            ASSERT_EQ(drawn.size(), 1u);
            EXPECT_EQ(drawn[0].texture, gTextureSlots[phase - 1].texture);
            // The middle is the mean of opposite edges: 640 across at 1280, 960 at 1920.
            EXPECT_FLOAT_EQ((drawn[0].topLeft.x + drawn[0].bottomRight.x) / 2, size.width / 2.0f);
            EXPECT_FLOAT_EQ((drawn[0].topLeft.y + drawn[0].bottomRight.y) / 2, size.height / 2.0f);
        }
    }
    gSprite = previous;
    gIntroPhase = 0;
}
