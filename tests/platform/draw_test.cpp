// Drawing on the real renderer (offscreen driver): sprites, depth order, scissor, fills, lines, lockable textures.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "kit/text_codec.h"
#include "platform/png_io.h"
#include "platform/render_backend.h"
#include "platform/test_events.h"
#include "platform_fixture.h"
#include "test_support.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF,
                   kBlack = 0xFF000000;

class DrawTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_EQ(BeginScene(), S_OK);
        ClearScene(kBlack);
    }
    void TearDown() override {
        EndScene();
        WindowTest::TearDown();
    }
};

TEST_F(DrawTest, ScaledTintedSpriteLandsOnTheExpectedPixels) {
    TextureId texture = QuarterTexture(16, 16, kRed, kGreen, kBlue, kWhite);
    SetTextureFiltering(texture, false);
    cSprite sprite;
    sprite.Begin(cSprite::kAlphaBlend);
    // Four times as wide, twice as high, at (40, 40): the position is taken through the transform.
    sprite.SetTransform(sTransform2D::Scaling(4.0f, 2.0f));
    sprite.Draw(texture, nullptr, 10.0f, 20.0f, 0.0f, 0xFF808080);
    sprite.End();
    EXPECT_TRUE(Near(Pixel(40, 40), 0xFF800000));
    EXPECT_TRUE(Near(Pixel(71, 55), 0xFF800000));
    EXPECT_TRUE(Near(Pixel(72, 40), 0xFF008000));
    EXPECT_TRUE(Near(Pixel(40, 56), 0xFF000080));
    EXPECT_TRUE(Near(Pixel(103, 71), 0xFF808080));
    EXPECT_EQ(Pixel(39, 40), kBlack);
    EXPECT_EQ(Pixel(40, 39), kBlack);
    EXPECT_EQ(Pixel(104, 71), kBlack);
    EXPECT_EQ(Pixel(103, 72), kBlack);
    ReleaseTexture(texture);
}

TEST_F(DrawTest, SourceRectangleAndCentrePoint) {
    TextureId texture = QuarterTexture(16, 16, kRed, kGreen, kBlue, kWhite);
    SetTextureFiltering(texture, false);
    cSprite sprite;
    sprite.Begin(cSprite::kAlphaBlend);
    sRect source{8, 8, 16, 16};  // the white quarter only
    float centre[3] = {4.0f, 4.0f, 0.0f};
    float position[3] = {100.0f, 100.0f, 0.0f};
    sprite.Draw(texture, &source, centre, position, kWhite);
    sprite.End();
    EXPECT_EQ(Pixel(96, 96), kWhite);
    EXPECT_EQ(Pixel(103, 103), kWhite);
    EXPECT_EQ(Pixel(95, 96), kBlack);
    EXPECT_EQ(Pixel(104, 103), kBlack);
    ReleaseTexture(texture);
}

TEST_F(DrawTest, DepthSortDrawsBackToFrontAndKeepsCallOrderOnTies) {
    TextureId red = SolidTexture(8, 8, kRed), green = SolidTexture(8, 8, kGreen), blue = SolidTexture(8, 8, kBlue);
    cSprite sprite;
    // Sorted: the green square (depth 0.8) goes first, so red (0.2) covers it.
    sprite.Begin(cSprite::kAlphaBlend | cSprite::kSortDepthBackToFront);
    sprite.Draw(red, nullptr, 10, 10, 0.2f, kWhite);
    sprite.Draw(green, nullptr, 10, 10, 0.8f, kWhite);
    // Equal depths keep their order: blue, then red on top.
    sprite.Draw(blue, nullptr, 30, 10, 0.5f, kWhite);
    sprite.Draw(red, nullptr, 30, 10, 0.5f, kWhite);
    sprite.End();
    EXPECT_EQ(Pixel(12, 12), kRed);
    EXPECT_EQ(Pixel(32, 12), kRed);
    // Unsorted: call order.
    sprite.Begin(cSprite::kAlphaBlend);
    sprite.Draw(red, nullptr, 50, 10, 0.2f, kWhite);
    sprite.Draw(green, nullptr, 50, 10, 0.8f, kWhite);
    sprite.End();
    EXPECT_EQ(Pixel(52, 12), kGreen);
    for (TextureId t : {red, green, blue}) ReleaseTexture(t);
}

// A batch drawing from more textures in turn than it keeps sizes of: each image still takes its own size.
TEST_F(DrawTest, ImagesFromManyTexturesInTurnEachTakeTheirOwnSize) {
    const int sizes[] = {4, 6, 8, 10, 12, 14};
    std::vector<TextureId> textures;
    for (int size : sizes) textures.push_back(SolidTexture(size, size, kWhite));
    cSprite sprite;
    sprite.Begin(cSprite::kAlphaBlend);
    for (int round = 0; round < 2; ++round)
        for (size_t k = 0; k < textures.size(); ++k)
            sprite.Draw(textures[k], nullptr, 20.0f * static_cast<float>(k), 40.0f * static_cast<float>(round), 0.0f,
                        kWhite);
    sprite.End();
    for (int round = 0; round < 2; ++round)
        for (size_t k = 0; k < textures.size(); ++k) {
            SCOPED_TRACE("texture " + std::to_string(k) + ", round " + std::to_string(round));
            const int x = 20 * static_cast<int>(k), y = 40 * round, size = sizes[k];
            EXPECT_EQ(Pixel(x + size - 1, y + size - 1), kWhite);
            EXPECT_EQ(Pixel(x + size, y + size - 1), kBlack);
            EXPECT_EQ(Pixel(x + size - 1, y + size), kBlack);
        }
    for (TextureId t : textures) ReleaseTexture(t);
}

// Dropping the deeper images and those wholly off an area keeps every other image, in its order.
TEST_F(DrawTest, DiscardingDeeperImagesAndThoseOffTheAreaKeepsTheRest) {
    TextureId red = SolidTexture(10, 10, kRed), green = SolidTexture(10, 10, kGreen);
    cSprite sprite;
    sprite.Begin(cSprite::kAlphaBlend | cSprite::kSortDepthBackToFront);
    sprite.Draw(red, nullptr, 20, 20, 0.8f, kWhite);     // deeper: dropped
    sprite.Draw(green, nullptr, 20, 20, 0.2f, kWhite);   // inside: kept
    sprite.Draw(green, nullptr, 95, 20, 0.2f, kWhite);   // across the right edge: kept
    sprite.Draw(green, nullptr, 100, 40, 0.2f, kWhite);  // touching the edge from outside: dropped
    sprite.Draw(green, nullptr, 20, 150, 0.2f, kWhite);  // below: dropped
    const float area[4] = {0.0f, 0.0f, 100.0f, 100.0f};
    sprite.DiscardDeeperThan(0.5f, area);
    EXPECT_EQ(sprite.Pending(), 2u);
    sprite.End();
    EXPECT_EQ(Pixel(25, 25), kGreen);
    EXPECT_EQ(Pixel(104, 25), kGreen);
    EXPECT_EQ(Pixel(105, 45), kBlack);
    EXPECT_EQ(Pixel(25, 155), kBlack);
    ReleaseTexture(red);
    ReleaseTexture(green);
}

// Two 40 x 40 cells: a disc of opaque and half-transparent pixels in the first, nothing in the second.
constexpr sRect kDiscCell{0, 0, 40, 40}, kEmptyCell{40, 0, 80, 40};
std::string SaveCells(const TempDir& dir) {
    sArgbImage image;
    image.width = 80;
    image.height = 40;
    image.pixels.assign(80 * 40, 0x00FFFFFFu);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const int d = (x - 22) * (x - 22) + (y - 17) * (y - 17);
            if (d < 81) image.pixels[size_t(y) * 80 + x] = d < 40 ? 0xFFE0A020u : 0x8020A0E0u;
        }
    EXPECT_TRUE(SavePngFile(dir / "cells.png", image));
    return dir / "cells.png";
}

TEST_F(DrawTest, ScissorClipsEveryKindOfDrawing) {
    TextureId white = SolidTexture(4, 4, kWhite);
    SetScissor({50, 50, 100, 100});
    FillQuad({0, 0, kWidth, kHeight}, kWhite);
    ClearScissor();
    EXPECT_EQ(Pixel(49, 49), kBlack);
    EXPECT_EQ(Pixel(50, 50), kWhite);
    EXPECT_EQ(Pixel(99, 99), kWhite);
    EXPECT_EQ(Pixel(100, 99), kBlack);
    EXPECT_EQ(Pixel(99, 100), kBlack);
    SetScissor({150, 150, 160, 160});
    DrawTexture(white, nullptr, {140, 140, 170, 170});
    SetScissor({0, 0, 0, 0});  // empty: nothing at all
    FillQuad({0, 0, kWidth, kHeight}, kRed);
    ClearScissor();
    EXPECT_EQ(Pixel(150, 150), kWhite);
    EXPECT_EQ(Pixel(149, 155), kBlack);
    EXPECT_EQ(Pixel(160, 155), kBlack);
    EXPECT_EQ(Pixel(10, 10), kBlack);
    ReleaseTexture(white);
}

TEST_F(DrawTest, FilledQuadsBlendAndGradientsInterpolate) {
    FillQuad({0, 0, 20, 20}, kWhite);
    FillQuad({0, 0, 20, 20}, 0x80FF0000);  // half red over white
    EXPECT_TRUE(Near(Pixel(10, 10), 0xFFFF7F7F, 4));
    FillGradientQuad({100, 100, 200, 200}, kRed, kRed, kBlue, kBlue);
    EXPECT_TRUE(Near(Pixel(150, 100), kRed, 8));
    EXPECT_TRUE(Near(Pixel(150, 199), kBlue, 8));
    EXPECT_TRUE(Near(Pixel(150, 150), 0xFF800080, 12));
    FillGradientQuad({0, 100, 50, 150}, 0, 0, 0, 0);  // all corners clear: invisible
    EXPECT_EQ(Pixel(25, 125), kBlack);
}

TEST_F(DrawTest, LinesCoverThePixelsTheyName) {
    cLine line;
    line.Begin();
    sPointF points[3] = {{10, 100}, {60, 100}, {60, 140}};
    line.Draw(points, 3, kGreen);
    line.End();
    EXPECT_EQ(Pixel(10, 100), kGreen);
    EXPECT_EQ(Pixel(35, 100), kGreen);
    EXPECT_EQ(Pixel(60, 120), kGreen);
    EXPECT_EQ(Pixel(35, 99), kBlack);
    EXPECT_EQ(Pixel(35, 101), kBlack);
    EXPECT_EQ(Pixel(61, 120), kBlack);
}

TEST_F(DrawTest, LockableBlankTextureTakesCpuPixelsAndKeepsThem) {
    TextureId texture = CreateBlankTexture(8, 8);
    ASSERT_NE(texture, 0u);
    int pitch = 0;
    uint32_t* pixels = LockTexture(texture, &pitch);
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(pitch, 8);
    EXPECT_EQ(pixels[0], 0u);  // blank is transparent black
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) pixels[y * pitch + x] = x < 4 ? kRed : kBlue;
    UnlockTexture(texture);
    SetTextureFiltering(texture, false);
    DrawTexture(texture, nullptr, {0, 0, 8, 8});
    EXPECT_EQ(Pixel(1, 1), kRed);
    EXPECT_EQ(Pixel(6, 6), kBlue);
    // A second lock sees the old content; one pixel changed is drawn in the next draw.
    pixels = LockTexture(texture, &pitch);
    EXPECT_EQ(pixels[7], kBlue);
    pixels[0] = kGreen;
    UnlockTexture(texture);
    DrawTexture(texture, nullptr, {0, 0, 8, 8});
    EXPECT_EQ(Pixel(0, 0), kGreen);
    EXPECT_EQ(Pixel(1, 0), kRed);
    // Full-window stretch, as a movie frame is shown.
    DrawTexture(texture, nullptr, {0, 0, kWidth, kHeight});
    EXPECT_EQ(Pixel(kWidth - 1, kHeight - 1), kBlue);
    ReleaseTexture(texture);
}

TEST_F(DrawTest, PngFilesLoadAtTheirOwnSizeAndFailuresGiveNoTexture) {
    TempDir dir;
    sArgbImage image;
    image.width = 3;
    image.height = 2;
    image.pixels = {kRed, kGreen, kBlue, 0x80FFFFFF, 0x00000000, kWhite};
    ASSERT_TRUE(SavePngFile(dir / "Pic.png", image));
    sArgbImage back;
    ASSERT_TRUE(LoadPngFile(dir / "Pic.png", back));
    EXPECT_EQ(back.pixels, image.pixels);
    int before = LiveTextureCount();
    // Names from data: backslashes and any case.
    std::wstring name = (dir.path() / "pic.PNG").wstring();
    TextureId texture = LoadTexture(name);
    ASSERT_NE(texture, 0u);
    int w = 0, h = 0;
    EXPECT_TRUE(GetTextureSize(texture, &w, &h));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(LiveTextureCount(), before + 1);
    ReleaseTexture(texture);
    ReleaseTexture(texture);  // twice is harmless
    EXPECT_EQ(LiveTextureCount(), before);
    WriteBytes(dir / "bad.png", "\x89PNG\r\n\x1a\nnot really");
    EXPECT_EQ(LoadTexture((dir.path() / "bad.png").wstring()), 0u);
    EXPECT_EQ(LoadTexture((dir.path() / "missing.png").wstring()), 0u);
    // Drawing a released texture draws nothing and does not fail.
    DrawTexture(texture, nullptr, {0, 0, 10, 10});
    EXPECT_EQ(Pixel(5, 5), kBlack);
}

// On the software renderer, filtered images drawn at another size are stretched once and kept at that size. The
// pixels are those the renderer gives stretching them at each draw: many scales and fractions of a pixel, tints,
// images over the edges, into a texture, among images drawn at their own size and unfiltered ones. A second
// frame draws them from what was kept.
class StretchTest : public WindowTest {
protected:
    // One frame over black, its images stretched at each draw or kept; its pixels.
    static std::vector<uint32_t> Frame(bool keep, const std::function<void()>& draw) {
        CurrentBackend()->KeepStretchedImages(keep);
        std::vector<uint32_t> pixels;
        if (BeginScene() != S_OK) return pixels;
        ClearScene(kBlack);
        draw();
        EXPECT_TRUE(ReadPixels({0, 0, kWidth, kHeight}, pixels));
        EndScene();
        CurrentBackend()->Present();
        return pixels;
    }
};

TEST_F(StretchTest, KeptImagesGiveThePixelsOfStretchingAtEachDraw) {
    TempDir dir;
    const TextureId cells = LoadTexture(DecodeUtf8(SaveCells(dir)));
    const TextureId sharp = LoadTexture(DecodeUtf8(SaveCells(dir)));
    SetTextureFiltering(sharp, false);
    const TextureId back = QuarterTexture(8, 8, kRed, kGreen, kBlue, kWhite);
    const TextureId target = CreateTargetTexture(100, 80);
    ASSERT_NE(target, 0u);
    const auto images = [&](float x, float y) {
        cSprite sprite;
        sprite.Begin(cSprite::kAlphaBlend);
        for (int k = 0; k < 9; ++k) {
            const float scale = 0.3717f + 0.2913f * float(k);
            const uint32_t tint = k % 3 == 0 ? kWhite : k % 3 == 1 ? 0xFFC0FFC0u : 0x80FFFFFFu;
            sprite.SetTransform(sTransform2D::Scaling(scale, scale) *
                                sTransform2D::Translation(x + 31.17f * float(k), y + 7.63f * float(k % 4)));
            sprite.Draw(k == 4 ? sharp : cells, &kDiscCell, 0.0f, 0.0f, 0.5f, tint);
        }
        sprite.SetTransform(sTransform2D::Translation(x + 40.0f, y + 50.0f));
        sprite.Draw(cells, &kDiscCell, 0.0f, 0.0f, 0.5f, kWhite);  // its own size
        sprite.SetTransform(sTransform2D::Scaling(1.7f, 1.3f) * sTransform2D::Translation(x - 23.4f, y + 61.8f));
        sprite.Draw(cells, &kDiscCell, 0.0f, 0.0f, 0.5f, kWhite);  // over the left edge
        sprite.SetTransform(sTransform2D::Scaling(2.1f, 2.1f) * sTransform2D::Translation(x + 280.5f, y + 190.2f));
        sprite.Draw(cells, &kDiscCell, 0.0f, 0.0f, 0.5f, kWhite);  // over the bottom right corner
        sprite.End();
    };
    const auto draw = [&](bool keep) {
        return Frame(keep, [&] {
            EXPECT_TRUE(SetRenderTarget(target));
            ClearScene(0xFF203040);
            images(-30.0f, -20.0f);
            SetRenderTarget(0);
            DrawTexture(back, nullptr, {0, 0, kWidth, kHeight});
            images(0.0f, 0.0f);
            DrawTexture(target, nullptr, {210, 150, 310, 230});
        });
    };
    const std::vector<uint32_t> stretched = draw(false);
    ASSERT_FALSE(stretched.empty());
    const uint64_t made = RenderStats().stretchMade;
    EXPECT_EQ(draw(true), stretched) << "made";
    EXPECT_GT(RenderStats().stretchMade, made);
    const uint64_t hits = RenderStats().stretchHits, madeBefore = RenderStats().stretchMade;
    EXPECT_EQ(draw(true), stretched) << "kept";
    EXPECT_EQ(RenderStats().stretchMade, madeBefore);
    EXPECT_GT(RenderStats().stretchHits, hits);
    for (TextureId texture : {cells, sharp, back, target}) ReleaseTexture(texture);
}

// More stretched images in a frame than the atlas holds: those without room are stretched at their draw, the
// atlas starts afresh, and every frame still gives the renderer's own pixels.
TEST_F(StretchTest, KeptImagesOutgrowingTheirAtlasStartAfresh) {
    TempDir dir;
    const TextureId cells = LoadTexture(DecodeUtf8(SaveCells(dir)));
    const auto draw = [&](bool keep) {
        return Frame(keep, [&] {
            cSprite sprite;
            sprite.Begin(cSprite::kAlphaBlend);
            for (int k = 0; k < 40; ++k) {
                const float scale = 7.5f + 0.1f * float(k);  // 300 to 456 pixels across, each its own size
                sprite.SetTransform(sTransform2D::Scaling(scale, scale) *
                                    sTransform2D::Translation(-float(k * 37 % 250), -float(k * 53 % 200)));
                sprite.Draw(cells, &kDiscCell, 0.0f, 0.0f, 0.5f, 0xFF000000u | (0x030507u * uint32_t(k)));
            }
            sprite.End();
        });
    };
    const std::vector<uint32_t> stretched = draw(false);
    ASSERT_FALSE(stretched.empty());
    EXPECT_EQ(draw(true), stretched) << "first";
    const uint64_t made = RenderStats().stretchMade;
    EXPECT_EQ(draw(true), stretched) << "after starting afresh";
    EXPECT_GT(RenderStats().stretchMade, made) << "the first images were forgotten";
    ReleaseTexture(cells);
}

// A picture whose pixels change is stretched again.
TEST_F(StretchTest, ChangedPicturesAreStretchedAgain) {
    const TextureId texture = CreateBlankTexture(8, 8);
    ASSERT_NE(texture, 0u);
    const auto fill = [&](uint32_t colour) {
        int pitch = 0;
        uint32_t* pixels = LockTexture(texture, &pitch);
        ASSERT_NE(pixels, nullptr);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) pixels[y * pitch + x] = colour;
        UnlockTexture(texture);
    };
    const auto centre = [&] {
        EXPECT_EQ(BeginScene(), S_OK);
        ClearScene(kBlack);
        DrawTexture(texture, nullptr, {10, 10, 50, 50});
        const uint32_t pixel = Pixel(30, 30);
        EndScene();
        CurrentBackend()->Present();
        return pixel;
    };
    fill(kRed);
    EXPECT_EQ(centre(), kRed);
    EXPECT_EQ(centre(), kRed);
    fill(kGreen);
    EXPECT_EQ(centre(), kGreen);
    ReleaseTexture(texture);
}

}  // namespace

namespace {

// On the GPU renderer (Mesa's under Xvfb), a file's picture drawn blended with its transparent edges left out
// gives the same pixels as drawn whole, scaled and at fractions of a pixel, filtered or not; drawn unblended
// it is drawn whole. (The software renderer blits an upright quad scaled by whole-pixel rounding: there a
// trimmed image may land a texel over.) The GL driver keeps buffers for the process's life, so the window is
// made in a child process, which leaves without the leak check.
TEST(TrimmedImages, GiveTheSamePixelsOnTheGpuRenderer) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display";
    TempDir dir;
    const std::string file = SaveCells(dir);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ClearAppCallbacks();
        if (!UseVideoDriver("x11")) _exit(2);
        constexpr int kWide = 360, kHigh = 120;
        if (CreateAppWindow(L"Brinevale test", kWide, kHigh, false) != S_OK) _exit(2);
        const TextureId cells = LoadTexture(DecodeUtf8(file));
        const TextureId back = QuarterTexture(8, 8, kRed, kGreen, kBlue, kWhite);
        auto draw = [&](bool trim, bool linear, uint32_t flags) {
            SetTrimTransparentEdges(cells, trim);
            SetTextureFiltering(cells, linear);
            std::vector<uint32_t> out;
            if (BeginScene() != S_OK) return out;
            ClearScene(kBlack);
            DrawTexture(back, nullptr, {0, 0, kWide, kHigh});
            cSprite sprite;
            sprite.Begin(flags);
            for (int k = 0; k < 6; ++k) {
                const float scale = 0.3717f + 0.2913f * float(k);
                sprite.SetTransform(sTransform2D::Scaling(scale, scale) *
                                    sTransform2D::Translation(7.31f + 53.17f * float(k), 11.63f));
                sprite.Draw(cells, &kDiscCell, 0.0f, 0.0f, 0.5f, 0xFFC0FFC0u);
                sprite.Draw(cells, &kEmptyCell, 0.0f, 50.0f, 0.5f, kWhite);
            }
            sprite.End();
            if (!ReadPixels({0, 0, kWide, kHigh}, out)) out.clear();
            EndScene();
            return out;
        };
        int failures = 0;
        if (!CurrentBackend() || !CurrentBackend()->TrimsTransparentEdges())
            ++failures, std::fprintf(stderr, "the GPU renderer should leave transparent edges out\n");
        for (bool linear : {true, false}) {
            const std::vector<uint32_t> whole = draw(false, linear, cSprite::kAlphaBlend);
            const char* filter = linear ? "linear" : "nearest";
            if (whole.empty() || draw(true, linear, cSprite::kAlphaBlend) != whole)
                ++failures, std::fprintf(stderr, "%s, blended: trimmed pixels differ\n", filter);
            if (draw(true, linear, 0) != draw(false, linear, 0))
                ++failures, std::fprintf(stderr, "%s, unblended: pixels differ\n", filter);
            if (draw(true, linear, 0) == whole)
                ++failures, std::fprintf(stderr, "%s: unblended, the transparent edges should cover\n", filter);
        }
        _exit(failures == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "no X11 window";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "see the lines above";
}

// What reaches the backend of a trimmed image is its kept part only, and nothing of a wholly transparent one;
// the record tells what was asked.
TEST(TrimmedImages, ReachTheBackendAsTheirKeptPart) {
    cRecordingBackend& recorder = UseRecordingBackend(64, 64);
    recorder.trims = true;
    TempDir dir;
    const TextureId loaded = LoadTexture(DecodeUtf8(SaveCells(dir)));
    SetTrimTransparentEdges(loaded, true);
    std::vector<cSprite::sRecord> records;
    cSprite sprite;
    sprite.SetRecorder(&records);
    sprite.Begin(cSprite::kAlphaBlend);
    sprite.Draw(loaded, &kDiscCell, 100.0f, 200.0f, 0.5f, kWhite);
    sprite.Draw(loaded, &kEmptyCell, 100.0f, 200.0f, 0.5f, kWhite);
    sprite.End();
    const auto quads = recorder.Quads();
    ASSERT_EQ(quads.size(), 1u);
    // The ring spans 14..30 across and 9..25 down; a texel more each way.
    EXPECT_FLOAT_EQ(quads[0].corners[0].x, 113.0f);
    EXPECT_FLOAT_EQ(quads[0].corners[0].y, 208.0f);
    EXPECT_FLOAT_EQ(quads[0].corners[2].x, 132.0f);
    EXPECT_FLOAT_EQ(quads[0].corners[2].y, 227.0f);
    EXPECT_FLOAT_EQ(quads[0].corners[0].u, 13.0f);
    EXPECT_FLOAT_EQ(quads[0].corners[2].v, 27.0f);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].source, kDiscCell);
    EXPECT_EQ(records[0].topLeft, (sPointF{100.0f, 200.0f}));
    EXPECT_EQ(records[0].bottomRight, (sPointF{140.0f, 240.0f}));
    ReleaseTexture(loaded);
    DropBackend();
}

// With nothing to draw on (a headless tool), a picture costs its header only: its pixels are decoded the first
// time it is drawn. A body that does not decode shows then, as a texture that draws nothing.
TEST(HeadlessPictures, AreDecodedOnlyWhenFirstDrawn) {
    DropBackend();
    TempDir dir;
    sArgbImage image;
    image.width = 5;
    image.height = 3;
    image.pixels.assign(15, 0xFF336699u);
    ASSERT_TRUE(SavePngFile(dir / "whole.png", image));
    const std::string whole = ReadBytes(dir / "whole.png");
    WriteBytes(dir / "cut.png", whole.substr(0, 40));  // the header and a torn first chunk
    const TextureId good = LoadTexture((dir.path() / "whole.png").wstring());
    const TextureId cut = LoadTexture((dir.path() / "cut.png").wstring());
    ASSERT_NE(good, 0u);
    ASSERT_NE(cut, 0u) << "a picture nothing draws is not decoded";
    int w = 0, h = 0;
    EXPECT_TRUE(GetTextureSize(cut, &w, &h));
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 3);

    cRecordingBackend& recorder = UseRecordingBackend(64, 64);
    EXPECT_EQ(recorder.uploads, 0);
    DrawTexture(cut, nullptr, {0, 0, 5, 3});
    EXPECT_EQ(recorder.uploads, 0);
    DrawTexture(good, nullptr, {0, 0, 5, 3});
    EXPECT_EQ(recorder.uploads, 1);
    ReleaseTexture(good);
    ReleaseTexture(cut);
    DropBackend();
}

}  // namespace
