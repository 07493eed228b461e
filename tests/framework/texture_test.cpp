// Texture slots and the scaled sprite drawing, on the recording backend.
#include <gtest/gtest.h>

#include "framework/texture.h"
#include "platform/png_io.h"
#include "test_support.h"

namespace {

// Loads, remakes and draws textures on a backend that records quads instead of showing them. SetUp
// writes two small PNG files for the slot to load, and the tests compare LiveTextureCount with its
// value at their start to catch a texture leaked or released too often. Drawing goes from
// DrawSpriteScaled through cSprite to the recorder, whose quads are read after End.
class TextureSlotTest : public ::testing::Test {
protected:
    void SetUp() override {
        recorder = &UseRecordingBackend(800, 600);
        image.width = 4;
        image.height = 3;
        image.pixels.assign(12, 0xFF336699);
        ASSERT_TRUE(SavePngFile(dir / "a.png", image));
        image.width = 2;
        // Width and pixel count change together: 2 x 3 = 6.
        image.pixels.resize(6);
        ASSERT_TRUE(SavePngFile(dir / "b.png", image));
    }
    void TearDown() override {
        // The slot member outlives TearDown, so its texture is released here, while the backend
        // that made it still exists.
        slot.Release();
        DropBackend();
    }
    std::wstring Path(const char* name) const { return (dir.path() / name).wstring(); }

    TempDir dir;
    sArgbImage image;
    cRecordingBackend* recorder = nullptr;
    cTexture slot;
};

TEST_F(TextureSlotTest, LoadingAFileLogsAndReplacesWhatTheSlotHeld) {
    CapturedLog log;
    // A baseline, not zero, so textures living elsewhere do not disturb the checks.
    int live = LiveTextureCount();
    std::wstring a = Path("a.png"), b = Path("b.png");
    EXPECT_EQ(slot.Load(a.c_str(), kTextureFile, 1), S_OK);
    EXPECT_TRUE(log.Contains(L"Loading file \"" + a + L"\" (1) [OK]"));
    EXPECT_EQ(LiveTextureCount(), live + 1);
    int w = 0, h = 0;
    GetTextureSize(slot.texture, &w, &h);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 3);
    // A second file: the first texture goes first, so the slot never holds two.
    EXPECT_EQ(slot.Load(b.c_str(), kTextureFile, 3), S_OK);
    EXPECT_EQ(LiveTextureCount(), live + 1);
    EXPECT_EQ(slot.fileName, b);
    EXPECT_EQ(slot.mipLevels, 3);
    EXPECT_EQ(slot.kind, kTextureFile);
    // A file that does not load keeps name and kind, holds no texture and draws nothing.
    std::wstring missing = Path("missing.png");
    // The failed load does not bring the texture of b.png back, so the count falls to the
    // baseline.
    EXPECT_LT(slot.Load(missing.c_str(), kTextureFile, 1), 0);
    EXPECT_TRUE(log.Contains(L"Loading file \"" + missing + L"\" (1) [FAILED]"));
    EXPECT_EQ(slot.texture, 0u);
    EXPECT_EQ(slot.fileName, missing);
    EXPECT_EQ(slot.kind, kTextureFile);
    EXPECT_EQ(LiveTextureCount(), live);
}

TEST_F(TextureSlotTest, KindsBlankEmptyAndUnknown) {
    int live = LiveTextureCount();
    // A blank texture needs no file name, and Load gives it a fixed size of 256 x 256.
    EXPECT_EQ(slot.Load(nullptr, kTextureBlank, 1), S_OK);
    int w = 0, h = 0;
    GetTextureSize(slot.texture, &w, &h);
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 256);
    // The empty kind releases the blank texture and keeps the name, but reads no file; x.png does
    // not exist.
    EXPECT_EQ(slot.Load(L"x.png", kTextureEmpty, 0), S_OK);
    EXPECT_EQ(slot.texture, 0u);
    EXPECT_EQ(slot.fileName, L"x.png");
    // An unknown kind is an error, and the slot is left without a texture.
    EXPECT_LT(slot.Load(nullptr, 7, 0), 0);
    EXPECT_EQ(slot.texture, 0u);
    EXPECT_EQ(LiveTextureCount(), live);
    EXPECT_EQ(slot.CreateBlank(64, 32), S_OK);
    GetTextureSize(slot.texture, &w, &h);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(slot.kind, kTextureBlank);
    EXPECT_EQ(slot.mipLevels, 1);
    slot.Release();
    EXPECT_EQ(slot.kind, kTextureEmpty);
    EXPECT_TRUE(slot.fileName.empty());
    EXPECT_EQ(LiveTextureCount(), live);
}

TEST_F(TextureSlotTest, DeviceEventsRemakeOnlyBlankSlots) {
    int live = LiveTextureCount();
    cTexture file, blank, empty;
    std::wstring a = Path("a.png");
    file.Load(a.c_str(), kTextureFile, 1);
    blank.CreateBlank(16, 16);
    // Kept from before the device events, to tell a remade texture from one left alone.
    TextureId fileTexture = file.texture, blankTexture = blank.texture;
    for (cTexture* t : {&file, &blank, &empty}) {
        t->OnLostDevice();
        t->OnResetDevice();
        t->OnCreateDevice();
    }
    EXPECT_EQ(file.texture, fileTexture);
    EXPECT_NE(blank.texture, blankTexture);
    EXPECT_FALSE(IsTextureAlive(blankTexture));
    int w = 0;
    GetTextureSize(blank.texture, &w, nullptr);
    // 256, not the 16 it was created with: a reset remakes a blank slot at the default size.
    EXPECT_EQ(w, 256);
    EXPECT_EQ(empty.texture, 0u);
    for (cTexture* t : {&file, &blank, &empty}) t->OnDestroyDevice();
    EXPECT_EQ(file.kind, kTextureEmpty);
    // Holds only if the blank slot's first texture was released when it was remade, and both
    // remaining ones on destroy.
    EXPECT_EQ(LiveTextureCount(), live);
}

TEST_F(TextureSlotTest, DrawSpriteScaledStretchesSourceOntoDestination) {
    slot.CreateBlank(64, 64);
    cSprite sprite;
    sprite.Begin(cSprite::kAlphaBlend);
    // The source is given by its edges, the destination by left, top, width and height. The scale
    // is 128 / 64 = 2 across and 32 / 64 = 0.5 down, which puts the far corner at (10 + 128, 20 +
    // 32) = (138, 52).
    DrawSpriteScaled(&sprite, slot.texture, {0, 0, 64, 64}, {10, 20, 128, 32}, 0xFF808080, 0.5f, false);
    EXPECT_TRUE(sprite.GetTransform().IsIdentity());
    // Combined with a translation already set: scaling first, then the translation.
    sprite.SetTransform(sTransform2D::Translation(5, 7));
    DrawSpriteScaled(&sprite, slot.texture, {0, 0, 64, 64}, {10, 20, 128, 32}, kOpaqueWhite, 0.0f, true);
    // The transform the caller had set is back after the draw, just as the identity was above.
    EXPECT_EQ(sprite.GetTransform(), sTransform2D::Translation(5, 7));
    // No size: nothing drawn, no division by zero.
    DrawSpriteScaled(&sprite, slot.texture, {5, 5, 5, 9}, {10, 20, 128, 32}, kOpaqueWhite, 0.0f, false);
    DrawSpriteScaled(&sprite, slot.texture, {0, 0, 8, 8}, {10, 20, 0, 32}, kOpaqueWhite, 0.0f, false);
    sprite.End();
    auto quads = recorder->Quads();
    // Just the first two calls drew.
    ASSERT_EQ(quads.size(), 2u);
    const auto& q = quads[0].corners;
    EXPECT_FLOAT_EQ(q[0].x, 10);
    EXPECT_FLOAT_EQ(q[0].y, 20);
    EXPECT_FLOAT_EQ(q[2].x, 138);
    EXPECT_FLOAT_EQ(q[2].y, 52);
    // u counts texels, not a fraction of the texture.
    EXPECT_FLOAT_EQ(q[2].u, 64);
    EXPECT_EQ(q[0].colour, 0xFF808080u);
    // The translation is added unscaled: 10 + 5 = 15 and 20 + 7 = 27, with the right edge at 15 +
    // 128 = 143.
    EXPECT_FLOAT_EQ(quads[1].corners[0].x, 15);
    EXPECT_FLOAT_EQ(quads[1].corners[0].y, 27);
    EXPECT_FLOAT_EQ(quads[1].corners[2].x, 143);
}

}  // namespace
