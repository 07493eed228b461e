// The screen base: retiring the current screen only after the handler running on it has returned, the
// routing with no screen, and the version label.
#include <gtest/gtest.h>

#include <string>

#include "shell/frame_loop.h"
#include "framework/preferences.h"
#include "framework/version.h"
#include "gui/dxut_controls.h"
#include "gui/gui_framework.h"
#include "gui/gui_resources.h"
#include "platform/app.h"
#include "platform/render.h"
#include "platform/thread_check.h"
#include "test_support.h"
#include "ui/menu.h"

namespace {

// Checks that a replaced screen is first retired and only later destroyed, so that a handler can
// finish on the object it has just replaced. The two cMenu subclasses count their destructor runs
// in gDestroyed, which SetUp resets and the tests read after DestroyRetiredMenus or after a routed
// message has returned. The other tests call the routed callbacks with no screen and check the
// version text and the label made from it.
int gDestroyed = 0;
// -1 means the handler has not run; a run stores zero or more, so the later check for 0 also
// proves that the click arrived.
int gDestroyedInHandler = -1;

class cCountedMenu : public cMenu {
public:
    ~cCountedMenu() override { ++gDestroyed; }
};

// A screen whose handler replaces it and then still uses its own members, as real handlers do.
class cSelfReplacingMenu : public cMenu {
public:
    ~cSelfReplacingMenu() override {
        ++gDestroyed;
        alive_ = 0;
    }
    void OnGuiEvent(unsigned, int, CDXUTControl*) override {
        gCurrentMenu = new cCountedMenu();
        // Taken while the handler is still running: a screen destroyed at once would already have
        // counted and left 1 here.
        gDestroyedInHandler = gDestroyed;
        ++alive_;  // under ASan a use after free would stop the test here
        EnableControlById(1, false);
    }

private:
    int alive_ = 1;
};

class ScreenBase : public ::testing::Test {
protected:
    void SetUp() override {
        SetMainThread();
        InstallScreenWiring();
        UseRecordingBackend(1280, 720);
        GetGuiResources().OnDeviceCreated();
        gResolutionX = 1280;
        gResolutionY = 720;
        gDestroyed = 0;
    }
    void TearDown() override {
        // Replacing the current screen with itself leaves gCurrentMenu null and the screen
        // retired, so the next line can free it and the next test starts without one.
        if (gCurrentMenu) ReplaceCurrentMenu(gCurrentMenu);
        DestroyRetiredMenus();
        ClearAppCallbacks();
    }
};

}  // namespace

TEST_F(ScreenBase, TheFirstScreenDeletesNothingAndTheNextRetiresIt) {
    CapturedLog log;
    gCurrentMenu = new cCountedMenu();
    EXPECT_FALSE(log.Contains(L"-- Deleting old menu"));
    EXPECT_TRUE(log.Contains(L"-- Setting callbacks"));
    EXPECT_FALSE(gCurrentMenu->GetVisible()) << "hidden until its controls exist";
    cMenu* first = gCurrentMenu;
    gCurrentMenu = new cCountedMenu();
    EXPECT_TRUE(log.Contains(L"-- Deleting old menu"));
    EXPECT_NE(gCurrentMenu, first);
    EXPECT_EQ(RetiredMenuCount(), 1u);
    DestroyRetiredMenus();
    // Two screens were made, but the second is still current, so only the first may have been
    // counted.
    EXPECT_EQ(gDestroyed, 1) << "its own destructor ran";
}

TEST_F(ScreenBase, AHandlerThatReplacesItsScreenFinishesBeforeTheScreenGoes) {
    auto* menu = new cSelfReplacingMenu();
    menu->CreateButton(1, L"go", 10, 10, 100, 30);
    // A new screen starts hidden, so it has to be shown before it can take the click.
    menu->SetVisible(true);
    gCurrentMenu = menu;
    bool taken = false;
    // The button covers x 10 to 110 and y 10 to 40, so (20, 20) lies on it; press and release
    // together make the click.
    MsgProc(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(20, 20), &taken);
    MsgProc(WM_LBUTTONUP, 0, MakeLParam(20, 20), &taken);
    EXPECT_EQ(gDestroyedInHandler, 0) << "not while its handler ran";
    EXPECT_EQ(gDestroyed, 1) << "destroyed once the message returned";
    EXPECT_EQ(RetiredMenuCount(), 0u);
    ASSERT_NE(gCurrentMenu, nullptr);
    EXPECT_NE(gCurrentMenu, static_cast<cMenu*>(menu));
}

TEST_F(ScreenBase, AScreenThatEndsItselfLeavesNoCurrentScreen) {
    gCurrentMenu = new cCountedMenu();
    ReplaceCurrentMenu(gCurrentMenu);
    EXPECT_EQ(gCurrentMenu, nullptr);
    // Every routed callback is harmless without a screen.
    OnMenuFrameMove(1.0, 0.1f);
    OnMenuKeyboard(VK_ESCAPE, true, false);
    OnMenuMouse(true, false, false, false, false, 0, 5, 5);
    OnMenuGuiEvent(0x101, 71, nullptr);
    OnFrameRender(1.0, 0.1f);
    // A count of 1 after five callbacks also means that the later ones did not free the screen
    // again.
    EXPECT_EQ(gDestroyed, 1) << "each callback's end destroyed the retired screen";
}

TEST_F(ScreenBase, TheVersionShowsTheBuildOnlyBetweenReleases) {
    EXPECT_EQ(VersionTitle(500), L"Brinevale v1.14");
    EXPECT_EQ(VersionTitle(501), L"Brinevale v1.14 [build 501]");
    // The number is padded to three places: 5 gets two more spaces, 501 none.
    EXPECT_EQ(VersionTitle(5), L"Brinevale v1.14 [build   5]");
    EXPECT_EQ(VersionTitle(), L"Brinevale v1.14");
    gCurrentMenu = new cCountedMenu();
    CreateVersionLabel(gCurrentMenu);
    auto* label = dynamic_cast<CDXUTStatic*>(gCurrentMenu->FindControlById(kVersionLabelId));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), L"Brinevale v1.14");
    // The bottom edge, 690 + 30 = 720, is the bottom of the screen set in SetUp.
    EXPECT_EQ(label->GetBoundingBox(), (sRect{30, 690, 30 + 1024, 720}));
}
