// The loading screen: the bar, the log line and one presented frame for every step of the load; the screen after it.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/render_frame.h"
#include "gui/dxut_slider.h"
#include "screens_fixture.h"
#include "ui/loading_menu.h"
#include "ui/scenario_settings_menu.h"

namespace {

// Installs a frame runner that renders and then presents, so a frame run during loading shows up
// as a Present operation in the backend's recorded list.
class LoadingScreen : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // One frame as the program runs it: the render callback, then the present.
        SetFrameRunner([] {
            OnFrameRender(0.0, 0.0f);
            CurrentBackend()->Present();
        });
    }
    void TearDown() override {
        // Cleared before the base class tears down, so the runner cannot draw a frame during that
        // teardown.
        SetFrameRunner(nullptr);
        ScreensTest::TearDown();
    }
    // Counts over the whole recording, so a test must compare against an earlier count rather than
    // expect an absolute number.
    int Presents() const {
        return static_cast<int>(std::count_if(backend_->ops.begin(), backend_->ops.end(),
                                              [](const sDrawOp& op) { return op.kind == sDrawOp::Kind::Present; }));
    }
};

}  // namespace

TEST_F(LoadingScreen, EveryStepDrawsOneFrameAndABarPastFullStaysFull) {
    CapturedLog log;
    auto* loading = new cLoadingMenu(kStartSavedGame);
    gCurrentMenu = loading;
    CDXUTProgressBar* bar = loading->Bar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetValue(), 0);
    const struct {
        int percent;
        // The bar clamps to 0..100: 120 shows as 100 and -3 as 0. The repeated 50 checks that an
        // unchanged value still draws.
        int shown;
    } steps[] = {{5, 5}, {50, 50}, {50, 50}, {120, 100}, {-3, 0}};
    // Baseline for the loop; the pre-increment below raises the expected total by one per step, so
    // a skipped or doubled frame fails at its own step.
    int presents = Presents();
    for (const auto& step : steps) {
        ReportLoadingProgress(step.percent);
        EXPECT_EQ(bar->GetValue(), step.shown) << step.percent;
        EXPECT_EQ(Presents(), ++presents) << "one presented frame per call, even for the same percent";
    }
    EXPECT_TRUE(log.Contains(L" Progress = 120%")) << "the log keeps the number given";
    // The last step left the bar at 0, so it is filled again to measure the full width.
    ReportLoadingProgress(100);
    int full = bar->FillWidth();
    EXPECT_GT(full, 0);
    ReportLoadingProgress(120);
    EXPECT_EQ(bar->FillWidth(), full) << "a full bar";
}

TEST_F(LoadingScreen, TheLoadsEndMakesTheSettingsScreenCurrentWithTheStartMode) {
    for (int mode : {kStartNewGame, kStartSavedGame}) {
        MakeGame({L"Alpha", L"Beta"});
        gCurrentMenu = new cLoadingMenu(mode);
        // Created anew for each mode, so the second pass does not rely on the first pass's
        // capture.
        CapturedLog log;
        ShowScreenAfterLoading();
        DestroyRetiredMenus();
        // The cast gives null for any other kind of menu, and the assertion then stops the test
        // before the pointer is used.
        auto* settings = dynamic_cast<cScenarioSettingsMenu*>(gCurrentMenu);
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->StartMode(), mode);
        EXPECT_TRUE(log.Contains(L"Creating next menu"));
        EXPECT_TRUE(CurrentGame()->AiThread().IsRunning()) << "the worker runs from here on";
        DeleteCurrentGame();
    }
}
