// The main loop: callback order, device events at start and exit, pacing sleeps, the pausable timer.
#include <gtest/gtest.h>
#include <algorithm>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "kit/game_lock.h"
#include "framework/preferences.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/test_events.h"
#include "platform_fixture.h"
#include "test_support.h"

namespace {

class LoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearAppCallbacks();
        // A sleep takes its time on the test's clock.
        SetSleepFunction([this](std::chrono::milliseconds ms) {
            sleeps.push_back(static_cast<int>(ms.count()));
            now += static_cast<double>(ms.count()) / 1000.0;
        });
        SetClockSource([this] { return now; });
    }
    void TearDown() override {
        DestroyAppWindow();
        ClearAppCallbacks();
        SetSleepFunction(nullptr);
        SetClockSource(nullptr);
        SetFramePause(0);
    }
    void RecordDeviceEvents() {
        SetDeviceCallbacks(
            [this] {
                calls.push_back("created");
                return S_OK;
            },
            [this] {
                calls.push_back("reset");
                return S_OK;
            },
            [this] { calls.push_back("lost"); }, [this] { calls.push_back("destroyed"); });
    }

    std::vector<int> sleeps;
    std::vector<std::string> calls;
    double now = 10.0;
};

TEST_F(LoopTest, FramesRunBetweenDeviceStartAndDeviceEnd) {
    RecordDeviceEvents();
    SetFrameMoveCallback([this](double, float) { calls.push_back("move"); });
    int frames = 0;
    SetFrameRenderCallback([&](double, float) {
        calls.push_back("render");
        EXPECT_EQ(BeginScene(), S_OK);
        ClearScene(kOpaqueBlack);
        EndScene();
        if (++frames == 3) CloseAppWindow();
    });
    SetCloseCallback([this] { calls.push_back("close"); });
    // What lives on the window goes while the window is still there.
    SetLoopEndCallback([this] { calls.push_back(HasAppWindow() ? "loop end" : "loop end without a window"); });
    ASSERT_EQ(CreateAppWindow(L"loop", 200, 100, false), S_OK);
    EXPECT_GT(LastDeviceResetTime(), 0.0);
    EXPECT_EQ(RunMainLoop(), 0);
    const std::vector<std::string> expected = {"created", "reset",  "move",  "render",   "move", "render",
                                               "move",    "render", "close", "loop end", "lost", "destroyed"};
    EXPECT_EQ(calls, expected);
    EXPECT_FALSE(HasAppWindow());
}

TEST_F(LoopTest, FailedDeviceResetLeavesNoWindow) {
    SetDeviceCallbacks([] { return S_OK; }, [] { return E_FAIL; }, nullptr, nullptr);
    EXPECT_EQ(CreateAppWindow(L"loop", 200, 100, false), E_FAIL);
    EXPECT_FALSE(HasAppWindow());
    SetDeviceCallbacks([] { return E_OUTOFMEMORY; }, nullptr, nullptr, nullptr);
    EXPECT_EQ(CreateAppWindow(L"loop", 200, 100, false), E_OUTOFMEMORY);
    EXPECT_FALSE(HasAppWindow());
}

TEST_F(LoopTest, FramesStartOnePeriodApartAndTheLoopSleepsOnlyWhatTheFrameLeaves) {
    // "Main/FPSLimit" 60: a period of 16 ms whatever a frame takes, as long as it fits.
    const struct {
        int workMs;
        std::vector<int> sleeps;  // the first frame starts at once
        double startsApart;       // seconds between frame starts
    } cases[] = {{0, {16, 16, 16}, 0.016}, {5, {11, 11, 11}, 0.016}, {15, {1, 1, 1}, 0.016},
                 {16, {}, 0.016}, {25, {}, 0.025}};
    for (const auto& c : cases) {
        sleeps.clear();
        std::vector<double> starts;
        SetFrameMoveCallback([&](double, float) { starts.push_back(now); });
        SetFrameRenderCallback([&](double, float) {
            now += c.workMs / 1000.0;
            if (starts.size() == 4) CloseAppWindow();
        });
        ASSERT_EQ(CreateAppWindow(L"loop", 200, 100, false), S_OK);
        SetFramePause(1000 / 60);
        RunMainLoop();
        EXPECT_EQ(sleeps, c.sleeps) << c.workMs;
        ASSERT_EQ(starts.size(), 4u);
        for (size_t k = 1; k < starts.size(); ++k) EXPECT_NEAR(starts[k] - starts[k - 1], c.startsApart, 1e-9) << c.workMs;
    }
    SetFramePause(0);
}

TEST_F(LoopTest, WhilePausedOrInactiveAPassSleepsLonger) {
    int frames = 0, pausedSleeps = 0;
    SetFrameRenderCallback([&](double, float) {
        if (++frames == 1) PauseApp(false, true);
    });
    // A pass that renders nothing still ends the loop through the frame move or the message pump.
    SetFrameMoveCallback([&](double, float) {});
    ASSERT_EQ(CreateAppWindow(L"loop", 200, 100, false), S_OK);
    SetFramePause(1000 / 60);
    SetSleepFunction([&](std::chrono::milliseconds ms) {
        sleeps.push_back(static_cast<int>(ms.count()));
        now += static_cast<double>(ms.count()) / 1000.0;
        // Rendering paused for two passes, then the window loses the focus, then it closes.
        if (ms.count() == 200 && ++pausedSleeps == 2) {
            PauseApp(false, false);
            PushSdlWindowEvent("focus_lost");
        }
        if (ms.count() == 50) PushSdlWindowEvent("close");
    });
    RunMainLoop();
    // Each long sleep leaves the pass more than a period late: it draws at once, without a pacing sleep.
    EXPECT_EQ(sleeps, (std::vector<int>{200, 200, 50}));
    EXPECT_EQ(frames, 3);  // not in the paused pass, nor after the close
    SetFramePause(0);
}

TEST_F(LoopTest, AfterASecondOfUnchangedFramesTheLoopRestsUntilInputOrAnAnimationStep) {
    int frames = 0;
    std::vector<size_t> sleepsBefore(70, 0);  // pacing sleeps so far, by frame
    std::vector<std::chrono::steady_clock::time_point> at(70);
    SetFrameRenderCallback([&](double, float) {
        ++frames;
        sleepsBefore[frames] = sleeps.size();
        at[frames] = std::chrono::steady_clock::now();
        if (BeginScene() != S_OK) return;
        ClearScene(kOpaqueBlack);  // the same picture every frame: shown once (twice with the window's exposure)
        EndScene();
        // A second later, 10 ms past a look: nothing has been shown for a second, so the looks at rest wait
        // for the clock's step after next, 190 ms.
        if (frames == 63) now = std::ceil((now + 1.0) * 5.0) / 5.0 + 0.011;
        if (frames == 66) PushSdlWindowEvent("focus_gained");  // input: frames at the full rate again
        if (frames == 68) CloseAppWindow();
    });
    ASSERT_EQ(CreateAppWindow(L"loop", 200, 100, false), S_OK);
    SetFramePause(1000 / 60);
    RunMainLoop();
    ASSERT_EQ(frames, 68);
    EXPECT_EQ(sleepsBefore[60], 59u) << "the pacing sleeps of the first second";
    // At rest: no pacing sleeps, a look every other step waiting for input.
    EXPECT_EQ(sleepsBefore[66], sleepsBefore[64]);
    // Two looks of about 190 ms each; the timed wait may end a little early.
    EXPECT_GE(std::chrono::duration<double>(at[66] - at[64]).count(), 0.35);
    EXPECT_GT(sleepsBefore[68], sleepsBefore[66]) << "the input brought the pacing back";
    SetFramePause(0);
}

// A picture that changes only when the animation takes a step (blinking markers) lets the loop rest; one
// that changes within a step keeps the full rate.
TEST_F(LoopTest, FramesShowingOnlyTheAnimationStepsLetTheLoopRest) {
    const struct {
        const char* what;
        bool withinSteps;
        bool rests;
    } cases[] = {{"the markers blink", false, true}, {"a unit moves", true, false}};
    for (const auto& c : cases) {
        int frames = 0;
        std::vector<size_t> sleepsBefore(90, 0);
        sleeps.clear();
        SetFrameRenderCallback([&](double, float) {
            ++frames;
            sleepsBefore[frames] = sleeps.size();
            if (BeginScene() != S_OK) return;
            const uint32_t phase = c.withinSteps ? static_cast<uint32_t>(frames) : TickMs() / kAnimationStepMs;
            ClearScene(phase % 2 ? 0xFF202020u : kOpaqueBlack);
            EndScene();
            if (frames == 80) CloseAppWindow();
        });
        ASSERT_EQ(CreateAppWindow(L"loop", 200, 100, false), S_OK);
        SetFramePause(1000 / 60);
        RunMainLoop();
        ASSERT_EQ(frames, 80) << c.what;
        // Resting, the loop makes no pacing sleeps.
        EXPECT_EQ(sleepsBefore[80] == sleepsBefore[75], c.rests) << c.what;
        DestroyAppWindow();
    }
}

// At rest, markers that only alternate between two pictures need one look per animation step: each step's
// frame is the one before last again. Any other animation (here a third state) keeps the looks between steps,
// so that a change within a step still shows soon. On the real clock, a second well into the rest.
TEST_F(LoopTest, AtRestATwoStateBlinkIsLookedAtOncePerStep) {
    SetSleepFunction(nullptr);
    SetClockSource(nullptr);
    const struct {
        const char* what;
        uint32_t states;
        int fewest, most;  // frames made in the quietest measured second
    } cases[] = {{"two states", 2, 7, 14}, {"three states", 3, 16, 26}};
    // The quietest of three seconds at rest: a frame that lands on a step's edge may wake the loop for a
    // second now and then, which says nothing of how often the loop looks at rest.
    constexpr int kSeconds = 3;
    for (const auto& c : cases) {
        int frames = 0;
        double startedAt = -1.0, secondFrom = 0.0;
        int framesAtSecond = -1;
        std::vector<int> made;
        SetFrameRenderCallback([&](double, float) {
            ++frames;
            const double t = GlobalTime();
            if (startedAt < 0.0) startedAt = t;
            if (BeginScene() != S_OK) return;
            ClearScene(kOpaqueBlack);
            FillQuad({0, 0, 200, 100}, 0xFF406080);
            const uint32_t phase = (TickMs() / kAnimationStepMs) % c.states;
            FillQuad({10, 10, 20, 20}, phase == 0 ? 0xFFFF0000 : phase == 1 ? 0xFF00FF00 : 0xFF0000FF);
            EndScene();
            if (framesAtSecond < 0 && t - startedAt >= 2.0) {
                framesAtSecond = frames;
                secondFrom = t;
            } else if (framesAtSecond >= 0 && t - secondFrom >= 1.0) {
                made.push_back(frames - framesAtSecond);
                framesAtSecond = frames;
                secondFrom = t;
                if (static_cast<int>(made.size()) == kSeconds) CloseAppWindow();
            }
        });
        ASSERT_EQ(CreateAppWindow(L"loop", 200, 100, false), S_OK);
        SetFramePause(1000 / 60);
        RunMainLoop();
        ASSERT_EQ(static_cast<int>(made.size()), kSeconds) << c.what;
        const int quietest = *std::min_element(made.begin(), made.end());
        EXPECT_GE(quietest, c.fewest) << c.what;
        EXPECT_LE(quietest, c.most) << c.what;
        DestroyAppWindow();
    }
    SetFramePause(0);
}

TEST_F(LoopTest, FramePauseIsTheFrameDelayOfTheFpsLimitPreference) {
    TempDir dir;
    WriteBytes(dir / "Settings.ini", "[Main]\r\nResolutionX=800\r\nResolutionY=600\r\nFPSLimit=50\r\n");
    ASSERT_TRUE(Settings::Load((dir.path() / "Settings.ini").wstring()));
    EXPECT_EQ(FramePause(), 20);
    int frames = 0;
    SetFrameRenderCallback([&](double, float) {
        if (++frames == 3) CloseAppWindow();
    });
    ASSERT_EQ(CreateAppWindow(L"loop", 200, 100, false), S_OK);
    RunMainLoop();
    Settings::ResetToBuiltIns();
    EXPECT_EQ(sleeps, (std::vector<int>{20, 20}));  // the first frame at once
}

TEST_F(LoopTest, ZeroFramePauseStillYieldsEveryPass) {
    int frames = 0;
    SetFrameRenderCallback([&](double, float) {
        if (++frames == 2) CloseAppWindow();
    });
    ASSERT_EQ(CreateAppWindow(L"loop", 200, 100, false), S_OK);
    SetFramePause(0);
    RunMainLoop();
    EXPECT_EQ(sleeps, (std::vector<int>{0, 0}));
}

TEST_F(LoopTest, TimerStopsWhilePausedAndThePauseHookSeesTheCount) {
    std::vector<int> hook;
    SetPauseCallback([&](int count) { hook.push_back(count); });
    std::vector<std::pair<double, float>> moves;
    SetFrameMoveCallback([&](double time, float elapsed) { moves.push_back({time, elapsed}); });
    ASSERT_EQ(CreateAppWindow(L"loop", 200, 100, false), S_OK);
    double start = AppTime();
    now += 1.0;
    RunOneFrame();
    EXPECT_DOUBLE_EQ(AppTime() - start, 1.0);
    PauseApp(true, false);
    PauseApp(true, false);
    now += 5.0;
    RunOneFrame();
    EXPECT_DOUBLE_EQ(AppTime() - start, 1.0);
    PauseApp(false, false);
    EXPECT_TRUE(IsTimePaused());  // two pauses need two resumes
    PauseApp(false, false);
    EXPECT_FALSE(IsTimePaused());
    PauseApp(false, false);  // never below zero
    now += 0.5;
    RunOneFrame();
    EXPECT_DOUBLE_EQ(AppTime() - start, 1.5);
    EXPECT_EQ(hook, (std::vector<int>{1, 2, 1, 0, 0}));
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_FLOAT_EQ(moves[0].second, 1.0f);
    EXPECT_FLOAT_EQ(moves[1].second, 0.0f);
    EXPECT_FLOAT_EQ(moves[2].second, 0.5f);
}

TEST_F(LoopTest, MinimisingPausesTimeAndRenderingUntilRestored) {
    std::vector<int> hook;
    SetPauseCallback([&](int count) { hook.push_back(count); });
    ASSERT_EQ(CreateAppWindow(L"loop", 200, 100, false), S_OK);
    PushSdlWindowEvent("minimized");
    PumpMessages();
    EXPECT_TRUE(IsTimePaused());
    EXPECT_TRUE(IsRenderingPaused());
    PushSdlWindowEvent("restored");
    PumpMessages();
    EXPECT_FALSE(IsTimePaused());
    EXPECT_FALSE(IsRenderingPaused());
    EXPECT_EQ(hook, (std::vector<int>{1, 0}));
}

TEST(AppServices, ClipboardDisplayModesAndMessageBoxes) {
    ClearAppCallbacks();
    ASSERT_EQ(CreateAppWindow(L"services", 200, 100, false), S_OK);
    EXPECT_TRUE(SetClipboardText(L"Zażółć \U0001F600"));
    EXPECT_EQ(GetClipboardText(), L"Zażółć \U0001F600");
    // The offscreen driver may have none; a real display lists each size once.
    auto modes = DisplayModes();
    for (size_t i = 0; i < modes.size(); ++i) {
        EXPECT_GT(modes[i].width, 0);
        EXPECT_GT(modes[i].height, 0);
        for (size_t j = 0; j < i; ++j) EXPECT_FALSE(modes[i].width == modes[j].width && modes[i].height == modes[j].height);
    }
    std::vector<std::wstring> shown;
    SetMessageBoxHandler([&](std::wstring_view text, std::wstring_view, uint32_t) {
        shown.emplace_back(text);
        return IDYES;
    });
    EXPECT_EQ(ShowMessageBox(L"Save failed", L"Brinevale", MB_YESNO | MB_ICONWARNING), IDYES);
    EXPECT_EQ(shown, std::vector<std::wstring>{L"Save failed"});
    SetMessageBoxHandler(nullptr);
    EXPECT_NEAR(CaretBlinkSeconds(), 0.53, 1e-9);
    EXPECT_EQ(WheelScrollLines(), 3);
    DestroyAppWindow();
}

}  // namespace
