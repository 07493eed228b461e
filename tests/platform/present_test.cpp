// Presenting on the SDL renderer: a frame equal to the one on the screen is not shown again, anything that
// changes the picture is; drawing into target textures.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/render.h"
#include "platform_fixture.h"

namespace {

class PresentTest : public WindowTest {
protected:
    // One frame through the loop's render step: clear, the drawing, present. True when it was shown.
    bool Frame(const std::function<void()>& draw) {
        SetFrameRenderCallback([&](double, float) {
            ASSERT_EQ(BeginScene(), S_OK);
            ClearScene(kOpaqueBlack);
            draw();
            EndScene();
        });
        const uint64_t before = RenderStats().presents;
        RunOneFrame();
        SetFrameRenderCallback(nullptr);
        return RenderStats().presents != before;
    }
};

TEST_F(PresentTest, AnUnchangedFrameIsNotShownAgain) {
    const sRect box{10, 10, 50, 40};
    TextureId texture = CreateBlankTexture(4, 4);
    auto square = [&](ArgbColour colour) { return [=] { FillQuad(box, colour); }; };
    const struct {
        const char* what;
        std::function<void()> before;  // between the frames
        std::function<void()> draw;
        bool shown;
    } steps[] = {
        {"the first frame", [] {}, square(0xFFFF0000), true},
        {"the same again", [] {}, square(0xFFFF0000), false},
        {"and again", [] {}, square(0xFFFF0000), false},
        {"another colour", [] {}, square(0xFF00FF00), true},
        {"the window's pixels lost", [] { CurrentBackend()->RedrawNextFrame(); }, square(0xFF00FF00), true},
        {"the same once more", [] {}, square(0xFF00FF00), false},
        {"a texture's pixels changed",
         [&] {
             int pitch = 0;
             LockTexture(texture, &pitch)[0] = 0xFFFFFFFF;
             UnlockTexture(texture);
         },
         square(0xFF00FF00), true},
        {"read back in the middle", [] {},
         [&] {
             FillQuad(box, 0xFF00FF00);
             EXPECT_TRUE(Near(Pixel(20, 20), 0xFF00FF00));
         },
         true},
        {"nothing at all", [] {}, [] {}, true},
        {"nothing again", [] {}, [] {}, false},
    };
    for (const auto& step : steps) {
        step.before();
        EXPECT_EQ(Frame(step.draw), step.shown) << step.what;
    }
    // What was shown last is what the screen holds: the unchanged frames drew nothing over it.
    EXPECT_TRUE(Frame(square(0xFF0000FF)));
    EXPECT_TRUE(Near(Pixel(20, 20), 0xFF0000FF));
    ReleaseTexture(texture);
}

TEST_F(PresentTest, DrawingGoesIntoATargetTextureAndBack) {
    const TextureId target = CreateTargetTexture(16, 8);
    ASSERT_NE(target, 0u);
    bool shown = Frame([&] {
        ASSERT_TRUE(SetRenderTarget(target));
        ClearScene(0xFF000080);
        FillQuad({0, 0, 8, 8}, 0xFFFF0000);
        ASSERT_TRUE(SetRenderTarget(0));
        FillQuad({0, 0, 4, 4}, 0xFF00FF00);  // the back buffer again
        DrawTexture(target, nullptr, {100, 100, 116, 108}, kOpaqueWhite, false);
        EXPECT_TRUE(Near(Pixel(102, 104), 0xFFFF0000));
        EXPECT_TRUE(Near(Pixel(110, 104), 0xFF000080));
        EXPECT_TRUE(Near(Pixel(2, 2), 0xFF00FF00));
        EXPECT_TRUE(Near(Pixel(50, 50), kOpaqueBlack));
    });
    EXPECT_TRUE(shown);
    // A texture that is no target: the back buffer stays.
    const TextureId plain = CreateBlankTexture(4, 4);
    EXPECT_FALSE(SetRenderTarget(plain));
    EXPECT_TRUE(SetRenderTarget(0));
    ReleaseTexture(plain);
    ReleaseTexture(target);
}

struct sAt {
    int x, y;
    ArgbColour colour;
};

TEST_F(PresentTest, DrawsOfOneTextureJoinUnlessSomethingBetweenOverlaps) {
    auto solid = [](ArgbColour colour) {
        const std::vector<uint32_t> pixels(16, colour);
        return CreateTextureFromPixels(4, 4, pixels.data(), 4);
    };
    const TextureId red = solid(0xFFFF0000), blue = solid(0xFF0000FF);
    ASSERT_NE(red, 0u);
    ASSERT_NE(blue, 0u);
    auto put = [](TextureId texture, int x, int y) { DrawTexture(texture, nullptr, {x, y, x + 20, y + 20}); };
    const struct {
        const char* what;
        std::function<void()> draw;
        uint64_t batches;
        std::vector<sAt> expected;
    } cases[] = {
        {"apart: red, blue, red, blue", [&] { put(red, 0, 0); put(blue, 30, 0); put(red, 60, 0); put(blue, 90, 0); }, 2,
         {{5, 5, 0xFFFF0000}, {35, 5, 0xFF0000FF}, {65, 5, 0xFFFF0000}, {95, 5, 0xFF0000FF}}},
        {"the second red over the blue", [&] { put(red, 0, 0); put(blue, 10, 0); put(red, 20, 0); }, 3,
         {{5, 5, 0xFFFF0000}, {15, 5, 0xFF0000FF}, {25, 5, 0xFFFF0000}, {35, 5, 0xFFFF0000}}},
        {"edge to edge", [&] { put(red, 0, 0); put(blue, 20, 0); put(red, 40, 0); }, 2,
         {{19, 5, 0xFFFF0000}, {20, 5, 0xFF0000FF}, {39, 5, 0xFF0000FF}, {40, 5, 0xFFFF0000}}},
        // A clip that cuts nothing of what is drawn in it changes no pixel and splits no batch, as around labels.
        {"a scissor around", [&] { put(red, 0, 0); SetScissor({0, 0, 200, 200}); put(red, 30, 0); ClearScissor(); }, 1,
         {{5, 5, 0xFFFF0000}, {35, 5, 0xFFFF0000}}},
        {"each in a scissor of its own",
         [&] {
             for (int x = 0; x < 150; x += 30) {
                 SetScissor({x, 0, x + 20, 20});
                 put(red, x, 0);
                 ClearScissor();
             }
         },
         1, {{5, 5, 0xFFFF0000}, {125, 15, 0xFFFF0000}, {25, 5, 0xFF000000}}},
        {"a scissor that cuts", [&] { put(red, 0, 0); SetScissor({0, 0, 40, 200}); put(red, 30, 0); ClearScissor(); put(red, 60, 0); }, 3,
         {{5, 5, 0xFFFF0000}, {35, 5, 0xFFFF0000}, {45, 5, 0xFF000000}, {65, 5, 0xFFFF0000}}},
        {"in a scissor, then beyond it", [&] { SetScissor({0, 0, 25, 200}); put(red, 0, 0); put(red, 30, 0); ClearScissor(); }, 2,
         {{5, 5, 0xFFFF0000}, {35, 5, 0xFF000000}}},
    };
    for (const auto& c : cases) {
        const uint64_t before = RenderStats().batches;
        EXPECT_TRUE(Frame([&] {
            c.draw();
            for (const sAt& at : c.expected)
                EXPECT_TRUE(Near(Pixel(at.x, at.y), at.colour)) << c.what << " at " << at.x << "," << at.y;
        })) << c.what;
        EXPECT_EQ(RenderStats().batches - before, c.batches) << c.what;
    }
    ReleaseTexture(red);
    ReleaseTexture(blue);
}

// Markers blinking over a still picture: only where the frame differs is drawn again, and the window shows
// the same as a frame drawn whole.
TEST_F(PresentTest, AFrameChangedInSmallPlacesIsDrawnOnlyThere) {
    const TextureId ground = QuarterTexture(64, 64, 0xFF806040, 0xFF408060, 0xFF604080, 0xFF808080);
    ASSERT_NE(ground, 0u);
    // The ground over the window, three markers, a half-transparent veil over the second and its edge.
    auto scene = [&](ArgbColour second, int shift) {
        return [=] {
            DrawTexture(ground, nullptr, {0, 0, kWidth, kHeight}, kOpaqueWhite, false);
            FillQuad({20 + shift, 20, 40 + shift, 40}, 0xFFFF0000);
            FillQuad({100, 100, 120, 120}, second);
            FillQuad({200, 20, 220, 40}, 0xFFFF0000);
            FillQuad({110, 90, 150, 130}, 0x80FFFFFF);
        };
    };
    const struct {
        const char* what;
        ArgbColour second;
        int shift;
        bool shown;
        uint64_t partial;   // frames drawn only where they changed
        uint64_t repeated;  // frames shown again from a kept picture, nothing drawn
    } steps[] = {
        {"the first frame", 0xFF00FF00, 0, true, 0, 0},
        {"the same", 0xFF00FF00, 0, false, 0, 0},
        {"the marker blinks: the picture is kept whole first", 0xFF0000FF, 0, true, 0, 0},
        {"it blinks back", 0xFF00FF00, 0, true, 1, 0},
        {"and again: the frame before last", 0xFF0000FF, 0, true, 0, 1},
        {"and back", 0xFF00FF00, 0, true, 0, 1},
        {"a marker moves between two blinks", 0xFF0000FF, 4, true, 1, 0},
        {"the whole view moves", 0xFF0000FF, 0, true, 0, 0},
    };
    ArgbColour second = 0;
    for (const auto& step : steps) {
        const uint64_t before = RenderStats().partialFrames;
        const uint64_t repeatedBefore = RenderStats().repeatedFrames;
        if (step.what == std::string("the whole view moves")) {
            EXPECT_TRUE(Frame([&] { DrawTexture(ground, nullptr, {10, 10, kWidth + 10, kHeight + 10}, kOpaqueWhite, false); }));
            continue;
        }
        EXPECT_EQ(Frame(scene(step.second, step.shift)), step.shown) << step.what;
        EXPECT_EQ(RenderStats().partialFrames - before, step.partial) << step.what;
        EXPECT_EQ(RenderStats().repeatedFrames - repeatedBefore, step.repeated) << step.what;
        second = step.second;
        // The window holds the whole frame.
        EXPECT_TRUE(Near(Pixel(25 + step.shift, 25), 0xFFFF0000)) << step.what;
        EXPECT_TRUE(Near(Pixel(205, 25), 0xFFFF0000)) << step.what;
        EXPECT_TRUE(Near(Pixel(105, 105), second)) << step.what;  // outside the veil
        EXPECT_TRUE(Near(Pixel(20 + step.shift - 2, 25), 0xFF806040)) << step.what;
        EXPECT_TRUE(Near(Pixel(300, 200), 0xFF808080)) << step.what;
        const uint32_t veiled = Pixel(115, 115);
        EXPECT_TRUE(Near(veiled, 0xFF000000u | (((second & 0xFEFEFEu) >> 1) + 0x7F7F7Fu), 4))
            << step.what << std::hex << " " << veiled;
    }
    ReleaseTexture(ground);
}

// Markers blinking between two states while other things change now and then: each frame, whether shown
// from a kept picture, drawn in parts into one or drawn whole, leaves the window exactly as the same frame
// drawn whole, and a change made between two blinks shows in the next frame.
TEST_F(PresentTest, BlinkingBetweenTwoPicturesShowsEachFrameAsDrawnWhole) {
    const TextureId ground = QuarterTexture(64, 64, 0xFF806040, 0xFF408060, 0xFF604080, 0xFF808080);
    ASSERT_NE(ground, 0u);
    // The ground, markers that blink (on or off), a counter that may move, a veil over one marker.
    auto scene = [&](bool on, int counterX, ArgbColour counter) {
        return [=] {
            DrawTexture(ground, nullptr, {0, 0, kWidth, kHeight}, kOpaqueWhite, false);
            for (int x = 20; x < 300; x += 60) FillQuad({x, 20, x + 12, 32}, on ? 0xFFFF0000 : 0xFF202020);
            FillQuad({counterX, 150, counterX + 30, 180}, counter);
            FillQuad({70, 10, 100, 40}, 0x80FFFFFF);
        };
    };
    auto window = [] {
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(ReadPixels({0, 0, kWidth, kHeight}, pixels));
        return pixels;
    };
    const struct {
        const char* what;
        bool on;
        int counterX;
        ArgbColour counter;
    } steps[] = {
        {"first", true, 100, 0xFF0000FF},
        {"blink", false, 100, 0xFF0000FF},
        {"blink back", true, 100, 0xFF0000FF},
        {"blink again", false, 100, 0xFF0000FF},
        {"the counter moves with the blink", true, 140, 0xFF0000FF},
        {"blink after the move", false, 140, 0xFF0000FF},
        {"blink back after the move", true, 140, 0xFF0000FF},
        {"the counter changes colour between blinks", true, 140, 0xFF00FFFF},
        {"blink after the colour", false, 140, 0xFF00FFFF},
        {"and back", true, 140, 0xFF00FFFF},
        {"and again", false, 140, 0xFF00FFFF},
    };
    // Each frame drawn whole first, as the reference.
    std::vector<std::vector<uint32_t>> references;
    for (const auto& step : steps) {
        CurrentBackend()->RedrawNextFrame();
        EXPECT_TRUE(Frame(scene(step.on, step.counterX, step.counter))) << step.what;
        references.push_back(window());
    }
    CurrentBackend()->RedrawNextFrame();
    const uint64_t repeatedBefore = RenderStats().repeatedFrames;
    for (size_t k = 0; k < std::size(steps); ++k) {
        const auto& step = steps[k];
        EXPECT_TRUE(Frame(scene(step.on, step.counterX, step.counter))) << step.what;
        const std::vector<uint32_t> shown = window();
        ASSERT_EQ(shown.size(), references[k].size());
        // Drawn in parts, the stretched ground may round a few levels apart along a part's edge, where its
        // filtering blends two colours; anything left behind or missing differs by far more.
        size_t differing = 0;
        for (size_t p = 0; p < shown.size(); ++p)
            differing += !Near(shown[p] | 0xFF000000u, references[k][p] | 0xFF000000u, 12);
        EXPECT_EQ(differing, 0u) << step.what;
        EXPECT_TRUE(Near(Pixel(step.counterX + 5, 160), step.counter)) << step.what;
        EXPECT_TRUE(Near(Pixel(25, 25), step.on ? 0xFFFF0000 : 0xFF202020)) << step.what;
    }
    // "blink again", "blink back after the move", "and back" and "and again" were the frame before last.
    EXPECT_EQ(RenderStats().repeatedFrames - repeatedBefore, 4u);
    ReleaseTexture(ground);
}

}  // namespace
