// A real window under the X server: a framed box with text and a hint from a test skin, read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "framework/gui_frame.h"
#include "framework/gui_layout.h"
#include "framework/hint.h"
#include "framework/preferences.h"
#include "framework/texture.h"
#include "platform/app.h"
#include "platform/png_io.h"
#include "platform/test_events.h"
#include "platform/text.h"
#include "test_support.h"

namespace {

// Draws one frame in a real X11 window and compares the pixels read back with a skin whose cells
// are plain colours. TestSkin paints the cells where the frame and hint drawing look for them, so
// a pixel's colour tells which cell was drawn there. The fixture switches the video driver,
// creates the window and lends its sprite, font record and resolution to the GUI globals; TearDown
// puts them back. Drawing and reading happen in the render callback, which RunOneFrame runs, and
// the checks follow.
constexpr int kWidth = 640, kHeight = 480;
// The nine frame cells, row by row, each its own colour; the hint's cells a frame and a fill.
constexpr uint32_t kCells[9] = {0xFFC02020, 0xFF20A020, 0xFF2020C0, 0xFFA0A020, 0xFF602040,
                                0xFF20A0A0, 0xFFA020A0, 0xFF806040, 0xFF4060A0};
constexpr uint32_t kHintFrame = 0xFFE0C000, kHintFill = 0xFF102060;

sArgbImage TestSkin() {
    sArgbImage skin;
    skin.width = 256;
    skin.height = 2048;
    // Pixels outside the cells stay fully transparent.
    skin.pixels.assign(size_t(skin.width) * skin.height, 0);
    auto fill = [&](int left, int top, int size, uint32_t colour) {
        for (int y = top; y < top + size; ++y)
            for (int x = left; x < left + size; ++x) skin.pixels[size_t(y) * skin.width + x] = colour;
    };
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            // Cells of 45 pixels at x 0, 45 and 90 and y 1913, 1958 and 2003; the last row ends
            // exactly at the skin's height, 2003 + 45 = 2048.
            fill(column * 45, 1913 + row * 45, 45, kCells[row * 3 + column]);
            // The hint's 10-pixel cells start at x 190, clear of the frame cells, which end at
            // 135. Only the middle one is the fill.
            fill(190 + column * 10, 1895 + row * 10, 10, row == 1 && column == 1 ? kHintFill : kHintFrame);
        }
    return skin;
}

class XvfbFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no X display";
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        // Copied into a string, since the pointer from getenv may not survive later changes to the
        // environment.
        previousDriver = driver ? driver : "";
        setenv("BRV_RENDERER", "software", 1);
        ClearAppCallbacks();
        if (!UseVideoDriver("x11")) GTEST_SKIP() << "no X11 video";
        // TearDown also runs after a skip, and this flag tells it whether there is anything to
        // undo.
        switched = true;
        ASSERT_EQ(CreateAppWindow(L"Brinevale", kWidth, kHeight, false), S_OK);
        savedFont = GuiLayout::Font(0);
        savedX = gResolutionX;
        savedY = gResolutionY;
        gResolutionX = kWidth;
        gResolutionY = kHeight;
        gSprite = &sprite;
    }
    void TearDown() override {
        if (!switched) return;
        gSprite = nullptr;
        // The texture is released before the window goes.
        gTextureSlots[2].Release();
        GuiLayout::Font(0) = savedFont;
        gResolutionX = savedX;
        gResolutionY = savedY;
        DestroyAppWindow();
        ClearAppCallbacks();
        UseVideoDriver(previousDriver.empty() ? "offscreen" : previousDriver);
        unsetenv("BRV_RENDERER");
    }

    // Alpha is forced to opaque, so that only red, green and blue decide a comparison with the
    // cell colours.
    uint32_t At(int x, int y) const { return pixels[size_t(y) * kWidth + x] | 0xFF000000u; }
    int WhiteIn(const sRect& r) const {
        int count = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                uint32_t p = At(x, y);
                // Above 0xC0 in all three channels: the soft edges of letters are left out, and no
                // skin colour passes.
                if (RedOf(p) > 0xC0 && GreenOf(p) > 0xC0 && BlueOf(p) > 0xC0) ++count;
            }
        return count;
    }

    std::string previousDriver;
    bool switched = false;
    cSprite sprite;
    sFontRecord savedFont;
    int savedX = 0, savedY = 0;
    std::vector<uint32_t> pixels;
};

TEST_F(XvfbFrameTest, FramedBoxWithTextAndHintReadsBack) {
    TempDir dir;
    ASSERT_TRUE(SavePngFile(dir / "GUI.png", TestSkin()));
    std::wstring skinPath = (dir.path() / "GUI.png").wstring();
    // The frame and the hint take their cells from texture slot 2.
    ASSERT_EQ(gTextureSlots[2].Load(skinPath.c_str(), kTextureFile, 1), S_OK);
    GuiLayout::Font(0).face = L"Arial";
    GuiLayout::Font(0).height = 15;
    GuiLayout::Font(0).weight = 700;
    GuiLayout::Font(0).font = CreateFont(L"Arial", 15, 700);
    cHint hint;
    hint.Init(20, 20, 0, nullptr);
    hint.TrackMouse(false, false, 380, 300);
    hint.SetText(L"Hold the line at all costs");
    const sRect box{40, 40, 340, 240};
    // Captures locals by reference, so it must run only while this test body does; TearDown clears
    // it.
    SetFrameRenderCallback([&](double, float) {
        ASSERT_EQ(BeginScene(), S_OK);
        ClearScene(kOpaqueBlack);
        DrawGuiFrame(box.left, box.top, box.Width(), box.Height(), -1, {});
        DrawGuiFrame(400, 40, 90, 90, -1, {});
        DrawText(static_cast<FontId>(GuiLayout::Font(0).font), L"Brinevale", -1, {40, 150, 340, 170},
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE, kOpaqueWhite);
        hint.Update();
        // Read inside the scene, after the boxes, the text and the hint are drawn.
        ASSERT_TRUE(ReadPixels({0, 0, kWidth, kHeight}, pixels));
        SaveBackBufferPng("xvfb_frame.png");
        EndScene();
    });
    RunOneFrame();
    // An ASSERT that fails in the callback leaves only the callback. This check stops the test
    // before At reads from an empty vector.
    ASSERT_EQ(pixels.size(), size_t(kWidth) * kHeight);
    // The big box: corners as they are, edges and centre stretched.
    EXPECT_EQ(At(41, 41), kCells[0]);
    EXPECT_EQ(At(338, 41), kCells[2]);
    EXPECT_EQ(At(41, 238), kCells[6]);
    EXPECT_EQ(At(338, 238), kCells[8]);
    // With 45-pixel corners, the top edge is stretched over x 85 to 294 and y 40 to 84.
    EXPECT_EQ(At(190, 60), kCells[1]);
    EXPECT_EQ(At(190, 220), kCells[7]);
    EXPECT_EQ(At(60, 120), kCells[3]);
    EXPECT_EQ(At(320, 120), kCells[5]);
    EXPECT_EQ(At(100, 100), kCells[4]);
    EXPECT_EQ(At(39, 39), kOpaqueBlack);
    // Right and bottom are exclusive: the box covers x 40 to 339 and y 40 to 239.
    EXPECT_EQ(At(340, 240), kOpaqueBlack);
    // The 90 x 90 box: four corners meeting edge to edge at (445, 85).
    EXPECT_EQ(At(444, 84), kCells[0]);
    EXPECT_EQ(At(445, 84), kCells[2]);
    EXPECT_EQ(At(444, 85), kCells[6]);
    EXPECT_EQ(At(445, 85), kCells[8]);
    EXPECT_EQ(At(400, 40), kCells[0]);
    EXPECT_EQ(At(489, 129), kCells[8]);
    // 400 + 90 = 490 is the first column outside.
    EXPECT_EQ(At(490, 129), kOpaqueBlack);
    // The text, centred on the box's middle row.
    EXPECT_GT(WhiteIn({40, 150, 340, 170}), 40);
    // The first 80 columns stay free of white, which text set at the left would not allow.
    EXPECT_EQ(WhiteIn({40, 150, 120, 170}), 0);
    // The hint: beside the cursor at (400, 320), framed from the skin, white text inside.
    const sRect hintBox{400, 320, 400 + hint.boxWidth, 320 + hint.boxHeight};
    EXPECT_EQ(At(hintBox.left + 1, hintBox.top + 1), kHintFrame);
    EXPECT_EQ(At(hintBox.right - 2, hintBox.bottom - 2), kHintFrame);
    EXPECT_EQ(At(hintBox.right, hintBox.bottom - 2), kOpaqueBlack);
    EXPECT_GT(WhiteIn(hintBox), 40);
    // No hint text spills out to the left of its box.
    EXPECT_EQ(WhiteIn({0, 300, 399, 480}), 0);
}

}  // namespace
