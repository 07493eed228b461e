// The minimap: the picture fitted into the layout's area by the map's aspect, and its colour layer by control.
#include <gtest/gtest.h>

#include "framework/gui_layout.h"
#include "framework/preferences.h"
#include "framework/texture.h"
#include "kit/text_codec.h"
#include "map/hex_map.h"
#include "map/map_draw.h"
#include "platform/png_io.h"
#include "platform/render.h"

namespace {

class cColours : public cMapDrawServices {
public:
    ArgbColour CountryColour(int id) const override { return id == 1 ? 0xFF112233u : 0xFF445566u; }
    int CountryAlliance(int) const override { return 0; }
    uint32_t CountryFlag(int) const override { return 0; }
    int ViewingCountry() const override { return 0; }
    void DrawUnit(cUnit&, float, float, float, int) const override {}
    void DrawShipCounter(cUnit&, float, float, float, int) const override {}
    cUnit* MovingUnit() const override { return nullptr; }
    sHexCoord UnitHex(const cUnit&) const override { return {}; }
    const cMap* DrawnMap() const override { return nullptr; }
    const cSeaGraph* SeaGraph() const override { return nullptr; }
    int CommandMode() const override { return 0; }
    unsigned AssaultDirections(const cUnit&) const override { return 0; }
};

class MinimapTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseRecordingBackend(1280, 720);
        previous = SetMapDrawServices(&colours);
        savedArea = GuiLayout::Get(315);
        savedMode = gMinimapOwnershipMode;
    }
    void TearDown() override {
        gTextureSlots[3].Release();
        gTextureSlots[4].Release();
        GuiLayout::Set(315, savedArea);
        gMinimapOwnershipMode = savedMode;
        SetMapDrawServices(previous);
        DropBackend();
    }
    std::wstring Picture(int w, int h) {
        sArgbImage image{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, 0xFF808080u)};
        SavePngFile(dir / "minimap.png", image);
        return DecodeUtf8(dir / "minimap.png");
    }

    TempDir dir;
    cColours colours;
    const cMapDrawServices* previous = nullptr;
    sLayoutRect savedArea;
    int savedMode = 0;
};

TEST_F(MinimapTest, PictureIsFittedByTheMapsAspect) {
    struct sCase {
        const char* name;
        int mapW, mapH, picW, picH;
        sLayoutRect area;
        sIntRect expected;
    };
    const sCase cases[] = {
        // Twice as wide as high in a square area: full width, centred vertically.
        {"2:1 in a square", 40, 20, 200, 100, {1000, 500, 200, 200}, {1000, 550, 200, 100}},
        // 3:2 maps are wider than high (an integer ratio would call them square).
        {"3:2 in a square", 30, 20, 150, 100, {0, 0, 300, 300}, {0, 50, 300, 200}},
        // 1:2: full height, centred across.
        {"1:2 in a square", 20, 40, 100, 200, {10, 10, 200, 200}, {60, 10, 100, 200}},
        // The picture's own aspect does not matter: the map's decides.
        {"2:1 map, square picture", 40, 20, 100, 100, {0, 0, 200, 200}, {0, 50, 200, 100}},
    };
    for (const sCase& c : cases) {
        cMap map;
        map.Reset(c.mapW, c.mapH);
        GuiLayout::Set(315, c.area);
        map.LoadMinimapImage(Picture(c.picW, c.picH));
        EXPECT_EQ(map.View().minimapRect, c.expected) << c.name;
        EXPECT_EQ(map.View().minimapOffsetX, static_cast<int>(c.expected.x / map.View().minimapScale)) << c.name;
        int w = 0, h = 0;
        ASSERT_TRUE(GetTextureSize(gTextureSlots[4].texture, &w, &h));
        EXPECT_EQ(w, c.picW) << c.name;
        EXPECT_EQ(h, c.picH) << c.name;
    }
}

TEST_F(MinimapTest, ColourLayerByControllerAndOwnerStaysInsideItsTexture) {
    // A picture much wider than the map's aspect: its display height is larger than the texture's.
    cMap map;
    map.Reset(8, 4);
    for (sHex& hex : map.Hexes()) {
        hex.terrain = hex.column < 4 ? TERRAIN_WATER : TERRAIN_PLAIN;
        hex.controller = 1;
        hex.owner = 2;
    }
    GuiLayout::Set(315, {0, 0, 100, 100});
    map.LoadMinimapImage(Picture(64, 8));
    EXPECT_GT(map.MinimapDisplayHeight(), 8);
    struct sCase {
        int mode;
        uint32_t land;
    };
    for (const sCase& c : {sCase{1, 0x80112233u}, sCase{2, 0x80445566u}}) {
        gMinimapOwnershipMode = c.mode;
        map.RenderMinimap();
        int pitch = 0;
        const uint32_t* pixels = LockTexture(gTextureSlots[4].texture, &pitch);
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(pixels[0], 0u) << c.mode;                  // water: clear
        EXPECT_EQ(pixels[63], c.land) << c.mode;              // land: half-covered in the country's colour
        EXPECT_EQ(pixels[7 * pitch + 40], c.land) << c.mode;
        UnlockTexture(gTextureSlots[4].texture);
    }
    // Mode 0 leaves the layer as it was.
    gMinimapOwnershipMode = 0;
    map.GetHex(7, 0).controller = 2;
    map.RenderMinimap();
}

}  // namespace
