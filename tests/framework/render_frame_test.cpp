// One frame at once: the installed runner once per call, never nested, then the frame pause.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "framework/render_frame.h"
#include "kit/game_lock.h"
#include "platform/app.h"
#include "platform/thread_check.h"

namespace {

class RenderFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetMainThread();
        SetSleepFunction([this](std::chrono::milliseconds ms) { sleeps.push_back(static_cast<int>(ms.count())); });
        SetFramePause(25);
    }
    void TearDown() override {
        SetFrameRunner(nullptr);
        SetSleepFunction(nullptr);
        SetFramePause(0);
    }
    std::vector<int> sleeps;
};

TEST_F(RenderFrameTest, RunsOneFrameThenSleepsTheFramePause) {
    int frames = 0;
    SetFrameRunner([&] { ++frames; });
    RenderFrame();
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(sleeps, (std::vector<int>{25}));
}

TEST_F(RenderFrameTest, AFrameAskedForInsideAFrameDrawsNothingMore) {
    int frames = 0;
    SetFrameRunner([&] {
        ++frames;
        RenderFrame();  // e.g. a handler inside the frame asking for progress
    });
    RenderFrame();
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(sleeps.size(), 2u);
    RenderFrame();  // the guard is released afterwards
    EXPECT_EQ(frames, 2);
}

TEST_F(RenderFrameTest, WithoutARunnerOrOffTheMainThreadItOnlySleeps) {
    RenderFrame();
    EXPECT_EQ(sleeps, (std::vector<int>{25}));
    int frames = 0;
    SetFrameRunner([&] { ++frames; });
    std::thread worker([] { RenderFrame(); });
    worker.join();
    EXPECT_EQ(frames, 0);
}

}  // namespace
