// The framed box: nine parts of the skin's frame cells placed edge to edge, and the icon from the icon grid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/gui_frame.h"
#include "framework/gui_layout.h"
#include "framework/texture.h"
#include "platform/app.h"

namespace {

struct sPlaced {
    sRect screen;
    sRect skin;
};

class GuiFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        recorder = &UseRecordingBackend(800, 600);
        gTextureSlots[2].CreateBlank(512, 2048);
        gSprite = &sprite;
        savedEntry = GuiLayout::Get(58);
    }
    void TearDown() override {
        GuiLayout::Set(58, savedEntry);
        gSprite = nullptr;
        gTextureSlots[2].Release();
        DropBackend();
    }
    std::vector<sPlaced> Placed() const {
        std::vector<sPlaced> placed;
        for (const auto& q : recorder->Quads()) {
            auto r = [](float v) { return static_cast<int>(v + (v < 0 ? -0.5f : 0.5f)); };
            placed.push_back({{r(q.corners[0].x), r(q.corners[0].y), r(q.corners[2].x), r(q.corners[2].y)},
                              {r(q.corners[0].u), r(q.corners[0].v), r(q.corners[2].u), r(q.corners[2].v)}});
        }
        return placed;
    }

    cRecordingBackend* recorder = nullptr;
    cSprite sprite;
    sLayoutRect savedEntry;
};

TEST_F(GuiFrameTest, At90By90OnlyTheFourCornersTouchingEdgeToEdge) {
    DrawGuiFrame(100, 50, 90, 90, -1, {});
    auto placed = Placed();
    ASSERT_EQ(placed.size(), 4u);
    EXPECT_EQ(placed[0].screen, (sRect{100, 50, 145, 95}));
    EXPECT_EQ(placed[0].skin, (sRect{0, 1913, 45, 1958}));
    EXPECT_EQ(placed[1].screen, (sRect{145, 50, 190, 95}));
    EXPECT_EQ(placed[1].skin, (sRect{90, 1913, 135, 1958}));
    EXPECT_EQ(placed[2].screen, (sRect{100, 95, 145, 140}));
    EXPECT_EQ(placed[2].skin, (sRect{0, 2003, 45, 2048}));
    EXPECT_EQ(placed[3].screen, (sRect{145, 95, 190, 140}));
    EXPECT_EQ(placed[3].skin, (sRect{90, 2003, 135, 2048}));
    EXPECT_TRUE(sprite.GetTransform().IsIdentity());
    EXPECT_FALSE(sprite.IsOpen());
}

// Under 90 pixels in a direction there is no room between the corners: no edge or centre that way, and the
// corners of that direction overlap. The long direction of a flat box keeps its edges.
TEST_F(GuiFrameTest, UnderNinetyPixelsOnlyTheCornersInTheShortDirection) {
    const sRect tl{0, 1913, 45, 1958}, tr{90, 1913, 135, 1958}, bl{0, 2003, 45, 2048}, br{90, 2003, 135, 2048};
    const sRect top{45, 1913, 90, 1958}, bottom{45, 2003, 90, 2048};
    struct sCase {
        int width, height;
        std::vector<sPlaced> expected;
    };
    const sCase cases[] = {
        {80, 80, {{{100, 50, 145, 95}, tl}, {{135, 50, 180, 95}, tr}, {{100, 85, 145, 130}, bl},
                  {{135, 85, 180, 130}, br}}},
        {90, 40, {{{100, 50, 145, 95}, tl}, {{145, 50, 190, 95}, tr}, {{100, 45, 145, 90}, bl},
                  {{145, 45, 190, 90}, br}}},
        {200, 40, {{{100, 50, 145, 95}, tl}, {{255, 50, 300, 95}, tr}, {{100, 45, 145, 90}, bl},
                   {{255, 45, 300, 90}, br}, {{145, 50, 255, 95}, top}, {{145, 45, 255, 90}, bottom}}},
    };
    for (const sCase& test : cases) {
        SCOPED_TRACE(std::to_string(test.width) + "x" + std::to_string(test.height));
        recorder->ops.clear();
        DrawGuiFrame(100, 50, test.width, test.height, -1, {});
        auto placed = Placed();
        ASSERT_EQ(placed.size(), test.expected.size());
        for (size_t k = 0; k < placed.size(); ++k) {
            EXPECT_EQ(placed[k].screen, test.expected[k].screen) << "part " << k;
            EXPECT_EQ(placed[k].skin, test.expected[k].skin) << "part " << k;
        }
        EXPECT_FALSE(sprite.IsOpen());
    }
}

TEST_F(GuiFrameTest, LargerBoxesTileExactlyWithStretchedEdgesAndCentre) {
    const int x = 30, y = 40, w = 250, h = 170;
    DrawGuiFrame(x, y, w, h, -1, {});
    auto placed = Placed();
    ASSERT_EQ(placed.size(), 9u);
    // Every screen pixel of the box is covered by exactly one part.
    std::vector<int> cover(size_t(w) * h, 0);
    for (const auto& p : placed)
        for (int py = p.screen.top; py < p.screen.bottom; ++py)
            for (int px = p.screen.left; px < p.screen.right; ++px) {
                ASSERT_TRUE(px >= x && px < x + w && py >= y && py < y + h);
                ++cover[size_t(py - y) * w + (px - x)];
            }
    for (int c : cover) ASSERT_EQ(c, 1);
    // After the corners, the top edge: the middle cell of the top row over x + 45 .. x + w - 45; last, the
    // centre: the middle cell.
    EXPECT_EQ(placed[4].screen, (sRect{x + 45, y, x + w - 45, y + 45}));
    EXPECT_EQ(placed[4].skin, (sRect{45, 1913, 90, 1958}));
    EXPECT_EQ(placed[8].screen, (sRect{x + 45, y + 45, x + w - 45, y + h - 45}));
    EXPECT_EQ(placed[8].skin, (sRect{45, 1958, 90, 2003}));
    for (const auto& q : recorder->Quads()) EXPECT_EQ(q.corners[0].colour, kOpaqueWhite);
}

TEST_F(GuiFrameTest, IconComesFromTheIconGridOfLayoutEntry58) {
    GuiLayout::Set(58, {500, 600, 100, 110});
    DrawGuiFrame(0, 0, 90, 90, 13, {10, 20, 50, 55});
    auto placed = Placed();
    ASSERT_EQ(placed.size(), 5u);
    // Icon 13: column 1, row 3 of the grid, 120 pixels apart.
    EXPECT_EQ(placed[4].skin, (sRect{620, 960, 720, 1070}));
    EXPECT_EQ(placed[4].screen, (sRect{10, 20, 60, 75}));
}

TEST_F(GuiFrameTest, ASkinnedFrameDrawsItsBorderBetweenTheInnerAndTheOuterRectangle) {
    // The screens' list frame: style 6, our own 30-pixel tiles at (1600, 370).
    DrawSkinnedFrame(110, 80, 200, 100, 6, {100, 60, 230, 150});
    auto placed = Placed();
    ASSERT_EQ(placed.size(), 8u);  // no centre: the inside belongs to the caller
    EXPECT_EQ(placed[0].screen, (sRect{100, 60, 110, 80}));
    EXPECT_EQ(placed[0].skin, (sRect{1600, 370, 1630, 400}));
    EXPECT_EQ(placed[1].screen, (sRect{110, 60, 310, 80}));
    EXPECT_EQ(placed[1].skin, (sRect{1630, 370, 1660, 400}));
    EXPECT_EQ(placed[7].screen, (sRect{310, 180, 330, 210}));
    EXPECT_EQ(placed[7].skin, (sRect{1660, 430, 1690, 460}));
    EXPECT_FALSE(sprite.IsOpen());

    // The toolkit's frame styles share their squares; an unknown style draws nothing.
    struct {
        int style, x, y, tile;
    } known[] = {{0, 0, 1913, 45}, {1, 1130, 370, 30}, {2, 221, 1895, 10}};
    for (const auto& k : known) {
        sSkinnedFrameStyle style;
        ASSERT_TRUE(SkinnedFrameStyle(k.style, &style));
        EXPECT_EQ(style.x, k.x);
        EXPECT_EQ(style.y, k.y);
        EXPECT_EQ(style.tile, k.tile);
    }
    recorder->ops.clear();
    for (int style : {-1, 3, 5, 7, 1000}) {
        EXPECT_FALSE(SkinnedFrameStyle(style, nullptr));
        DrawSkinnedFrame(110, 80, 200, 100, style, {100, 60, 230, 150});
    }
    EXPECT_TRUE(recorder->ops.empty());
    // An inner rectangle reaching past the outer one leaves no border on that side.
    DrawSkinnedFrame(90, 80, 300, 100, 6, {100, 60, 230, 150});
    auto clipped = Placed();
    ASSERT_EQ(clipped.size(), 2u);
    EXPECT_EQ(clipped[0].screen, (sRect{100, 60, 330, 80}));
    EXPECT_EQ(clipped[1].screen, (sRect{100, 180, 330, 210}));
}

TEST_F(GuiFrameTest, NoSharedSpriteDrawsNothing) {
    gSprite = nullptr;
    DrawGuiFrame(0, 0, 200, 200, 1, {0, 0, 10, 10});
    EXPECT_TRUE(recorder->ops.empty());
}

}  // namespace
