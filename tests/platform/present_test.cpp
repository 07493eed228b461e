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

}  // namespace
