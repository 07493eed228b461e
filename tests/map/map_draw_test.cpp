// Draw lists of the map: each hex's elements in the three modes at the depths of the skin's rows, the
// decorations, cities, sea nodes and their hover box, and the window of hexes a frame visits.
#include <gtest/gtest.h>

#include "framework/gui_layout.h"
#include "framework/preferences.h"
#include "framework/skins.h"
#include "framework/sprite_text.h"
#include "framework/texture.h"
#include "map/cities.h"
#include "map/map_draw.h"
#include "map_fixtures.h"
#include "map/map_screen.h"
#include "map/map_source.h"
#include "map/sea_graph.h"
#include "platform/render.h"
#include "platform/text.h"

namespace {

// SetUp fills each of these slots with its own one-pixel texture, which lets Record turn a
// recorded texture back into the slot it came from.
constexpr int kTerrainSlot = 14, kOthersSlot = 15, kDecorationSlot = 16;

// The game's side as the drawing sees it: colours, alliances, flags, the viewer, units drawn as a record.
class cFakeDrawServices : public cMapDrawServices {
public:
    // The top byte is left at zero: country 1 gives 0x00100020 and country 2 gives 0x00200020. The
    // expectations put 0xFF000000 on top, so they also check that the drawing makes the colour
    // opaque itself.
    ArgbColour CountryColour(int id) const override { return 0x00100000u * static_cast<uint32_t>(id) + 0x20; }
    // Alliances 1 and 5 are far apart on purpose for the political pictures: the expected cells
    // lie in atlas columns 0 and 4, one below the alliance number.
    int CountryAlliance(int id) const override { return id == 1 ? 1 : id == 2 ? 5 : 0; }
    // A country ID of 0 or less has no flag. The flag's texture lies in none of the three slots,
    // so Record reports its image as slot -1.
    uint32_t CountryFlag(int id) const override { return id > 0 ? flag : 0; }
    int ViewingCountry() const override { return viewer; }
    void DrawUnit(cUnit& unit, float x, float y, float depth, int frame) const override {
        drawn.push_back({&unit, x, y, depth, frame});
    }
    // Ship counters go into the same list as units, so a test that finds the list empty has ruled
    // out both.
    void DrawShipCounter(cUnit& unit, float x, float y, float depth, int frame) const override {
        drawn.push_back({&unit, x, y, depth, frame});
    }
    cUnit* MovingUnit() const override { return moving; }
    // The unit passed in is ignored: a test places the moving unit through movingAt, whatever hex
    // holds it on the map.
    sHexCoord UnitHex(const cUnit&) const override { return movingAt; }
    const cMap* DrawnMap() const override { return map; }
    const cSeaGraph* SeaGraph() const override { return graph; }
    int CommandMode() const override { return mode; }
    // The defender is recognised by its address, so other units get no arrows, and with
    // defenderUnit left null no unit does. Each set bit stands for one direction.
    unsigned AssaultDirections(const cUnit& defender) const override { return &defender == defenderUnit ? arrows : 0; }

    struct sDrawnUnit {
        cUnit* unit;
        float x, y, depth;
        int frame;
    };
    // Mutable because the drawing calls are const. Entries stay in call order and add up over
    // several recordings, so a test clears the list before it checks a second drawing.
    mutable std::vector<sDrawnUnit> drawn;
    uint32_t flag = 0;
    int viewer = 1;
    cUnit* moving = nullptr;
    sHexCoord movingAt{};
    const cMap* map = nullptr;
    const cSeaGraph* graph = nullptr;
    int mode = 0;
    cUnit* defenderUnit = nullptr;
    unsigned arrows = 0;
};

// What one recorded image says: which sheet, which source rectangle, at what depth and tint.
struct sImage {
    int slot;  // 14 terrain, 15 others, 16 decorations, -1 another texture
    sRect source;
    float depth;
    ArgbColour colour = kOpaqueWhite;
};

// Each test draws through fakes of the game's services into a recording sprite. Build supplies the
// map, Record collects the images of one drawing, and Has looks for one of them. The drawing
// switches are globals, so SetUp gives them fixed values and a test turns on what it needs.
class MapDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousMapServices = SetMapServices(&mapServices);
        previousDraw = SetMapDrawServices(&draw);
        // The recording backend is chosen before the first texture is created, and TearDown
        // releases the slot textures before it drops the backend.
        UseRecordingBackend(1280, 720);
        const uint32_t pixel = 0xFFFFFFFFu;
        for (int slot : {kTerrainSlot, kOthersSlot, kDecorationSlot}) gTextureSlots[slot].texture = CreateTextureFromPixels(1, 1, &pixel, 1);
        draw.flag = CreateTextureFromPixels(1, 1, &pixel, 1);
        gSprite = &sprite;
        ResetSpriteDepths();
        savedOwnership = gOwnershipMode;
        gShowWeather = gShowAPLeft = gShowGrid = gShowSeaZonesBorders = false;
        gShowUnit = true;
        gOwnershipMode = 0;
        gBorderMode = 0;
        // Frame 3 is odd and greater than 1, so a drawing that takes the whole frame (3) can be
        // told from one that takes its parity (3 % 2 = 1).
        SetMapAnimationFrameForTests(3);
        ClearQueuedSpriteTexts();
    }
    void TearDown() override {
        gSprite = nullptr;
        for (int slot : {kTerrainSlot, kOthersSlot, kDecorationSlot}) gTextureSlots[slot].Release();
        SetMapDrawServices(previousDraw);
        SetMapServices(previousMapServices);
        SetMapAnimationFrameForTests(-1);
        gOwnershipMode = savedOwnership;
        ClearQueuedSpriteTexts();
        DropBackend();
    }

    // A parse error is reported with its message and line. ASSERT_TRUE returns from this helper
    // alone, so the calling test goes on after the failure; draw.map is set once the map has been
    // built.
    void Build(const std::string& source) {
        sMapSourceError error;
        ASSERT_TRUE(BuildMapFromSource(source, map, error)) << EncodeUtf8(error.message) << " line " << error.line;
        draw.map = &map;
    }

    // Runs the drawing inside a depth-sorted batch and returns what entered it, in call order.
    template <class Draw>
    std::vector<sImage> Record(Draw drawing) {
        // The recorder points at this local vector, so it is taken off the sprite again before the
        // function returns. It stays on through End, so the whole batch is covered.
        std::vector<cSprite::sRecord> records;
        sprite.SetRecorder(&records);
        sprite.Begin(cSprite::kAlphaBlend | cSprite::kSortDepthBackToFront);
        drawing();
        sprite.End();
        sprite.SetRecorder(nullptr);
        std::vector<sImage> out;
        for (const auto& r : records) {
            // -1 stays for a texture that is in none of the three slots, such as a country's flag.
            int slot = -1;
            for (int s : {kTerrainSlot, kOthersSlot, kDecorationSlot})
                if (gTextureSlots[s].texture == r.texture) slot = s;
            out.push_back({slot, r.source, r.depth, r.colour});
        }
        return out;
    }

    // Slot and source must match exactly, the depth within 0.00001. That is fine enough to tell
    // apart the 0.01 that snow takes off a tile's depth. The tint is not compared; tests that care
    // about it read the colour themselves.
    static bool Has(const std::vector<sImage>& images, int slot, const sRect& source, float depth) {
        for (const sImage& i : images)
            if (i.slot == slot && i.source == source && std::abs(i.depth - depth) < 1e-5f) return true;
        return false;
    }

    cFakeMapServices mapServices;
    cFakeDrawServices draw;
    const cMapServices* previousMapServices = nullptr;
    const cMapDrawServices* previousDraw = nullptr;
    cSprite sprite;
    cMap map;
    int savedOwnership = 0;
};

// Digits run along the columns, lines down the rows. Hex (0, 1) is the first digit of the second
// line: controller 1 but owner 2, the one hex here where the two differ.
const char* kPlainMap = "size 2 2\nterrain\n..\n..\ncontroller\n11\n12\nowner\n11\n22\n";

float Depth(int row) { return LayerDepth(row); }

TEST_F(MapDrawTest, TerrainPicturesFollowWeatherInModeZeroAndGoodWeatherInModeOne) {
    Build("size 1 1\nterrain\nf\ncontroller\n1\n");
    sHex& hex = map.GetHex(0, 0);
    hex.weather = WEATHER_SNOW;
    // Variant 4 is the atlas column of all four pictures expected below, so only the atlas row
    // tells snow (7 and 4) from good weather (6 and 3).
    hex.tileVariant = 4;
    const sEyecandy none;
    // Mode 0: the forest's snow picture over the plain snow tile, the tile lowered by weather / 100.
    auto full = Record([&] { hex.DrawFull(0, 0, none, 0); });
    // The exact count matters as well: Has would not notice an extra picture, such as the
    // good-weather tile drawn along with the snowy one.
    ASSERT_EQ(full.size(), 2u);
    EXPECT_TRUE(Has(full, kTerrainSlot, AtlasCell(4, 7), Depth(LAYER_FOREST)));
    EXPECT_TRUE(Has(full, kTerrainSlot, AtlasCell(4, 4), Depth(LAYER_PLAIN_BASE) - 0.01f));
    // Mode 1: the good-weather pictures, the depth still lowered.
    auto terrainOnly = Record([&] { hex.DrawTerrainOnly(0, 0, none, 0); });
    ASSERT_EQ(terrainOnly.size(), 2u);
    EXPECT_TRUE(Has(terrainOnly, kTerrainSlot, AtlasCell(4, 6), Depth(LAYER_FOREST)));
    EXPECT_TRUE(Has(terrainOnly, kTerrainSlot, AtlasCell(4, 3), Depth(LAYER_PLAIN_BASE) - 0.01f));
}

TEST_F(MapDrawTest, DecorationOnTheBaseLayerReplacesTheTileButKeepsRiversAndUnit) {
    Build("size 1 1\nterrain\n.\ncontroller\n1\n");
    sHex& hex = map.GetHex(0, 0);
    hex.riverSides = 1u << HEX_SE;
    hex.unit = mapServices.AddUnit(1, 5);
    sEyecandy decoration;
    // Sharing the plain tile's layer is what makes the decoration take the tile's place; the first
    // expectation checks that the tile is gone.
    decoration.layer = LayerValue(LAYER_PLAIN_BASE);
    decoration.depth = 0.8f;
    // The cells are top-left corners 167 pixels apart, and a picture is 166 pixels wide. The first
    // cell, (1, 1), therefore becomes the source rectangle 1, 1, 167, 167 expected below.
    decoration.cells = {{{1, 1}, {168, 1}, {335, 1}}};
    auto images = Record([&] { hex.DrawFull(10, 20, decoration, 3); });
    EXPECT_FALSE(Has(images, kTerrainSlot, AtlasCell(hex.tileVariant % 6, 3), Depth(LAYER_PLAIN_BASE)));
    EXPECT_TRUE(Has(images, kOthersSlot, AtlasCell(2 + hex.tileVariant % 2, 0), Depth(LAYER_RIVER)));
    EXPECT_TRUE(Has(images, kDecorationSlot, sRect{1, 1, 167, 167}, 0.8f));
    ASSERT_EQ(draw.drawn.size(), 1u);
    EXPECT_EQ(draw.drawn[0].depth, Depth(LAYER_UNIT));
    EXPECT_EQ(draw.drawn[0].frame, 1);  // the parity of the animation frame
    // The political mode draws no decoration and no unit.
    draw.drawn.clear();
    auto political = Record([&] { hex.DrawPolitical(10, 20); });
    // The hex still has its river, unit and base layer at this point, so a single image shows that
    // the river is left out too.
    ASSERT_EQ(political.size(), 1u);
    EXPECT_TRUE(draw.drawn.empty());
}

TEST_F(MapDrawTest, DecorationLayersGiveTheirDepthsAndOnlyThoseAboveHalfAreDrawn) {
    Build("size 4 1\nterrain\n....\ncontroller\n1111\n");
    TempDir dir;
    // After the layer come three column;row pairs: (1, 0), (1, 1) and (1, 2). A cell starts at 1 +
    // 167 * index, so the first picture starts at (168, 1) and the second, used in snow, at (168,
    // 168).
    WriteBytes(dir / "eyecandies.csv",
               "# c;r;layer;cells\r\n0;0;0;1;0;1;1;1;2\r\n1;0;39;1;0;1;1;1;2\r\n2;0;48;1;0;1;1;1;2\r\n3;0;49;1;0;1;1;1;2\r\n");
    ASSERT_TRUE(map.LoadEyecandies(DecodeUtf8(dir.path().string()), nullptr));
    struct sCase {
        int column;
        float depth;
        bool drawn;
    };
    // The depth is 0.99 less a hundredth per layer: layer 39 gives 0.6, 48 gives 0.51 and 49 gives
    // 0.5. The last is loaded like the others but not drawn, because the depth must be above 0.5,
    // not equal to it.
    for (const sCase& c : {sCase{0, 0.99f, true}, sCase{1, 0.6f, true}, sCase{2, 0.51f, true}, sCase{3, 0.5f, false}}) {
        const sEyecandy& decoration = map.Eyecandy(c.column, 0);
        EXPECT_FLOAT_EQ(decoration.depth, c.depth) << c.column;
        auto images = Record([&] { map.GetHex(c.column, 0).DrawFull(0, 0, decoration, 0); });
        EXPECT_EQ(Has(images, kDecorationSlot, sRect{168, 1, 334, 167}, decoration.depth), c.drawn) << c.column;
    }
    // A hex in snow shows the second picture.
    map.GetHex(1, 0).weather = WEATHER_SNOW;
    auto snowy = Record([&] { map.GetHex(1, 0).DrawFull(0, 0, map.Eyecandy(1, 0), 0); });
    EXPECT_TRUE(Has(snowy, kDecorationSlot, sRect{168, 168, 334, 334}, 0.6f));
}

TEST_F(MapDrawTest, RiverMouthsAndSides) {
    Build("size 2 1\nterrain\n~.\ncontroller\n.1\nseazone\n1.\n");
    struct sCase {
        const char* name;
        int column;
        uint8_t river;
        int variant;
        std::vector<std::pair<int, sRect>> expected;  // sheet and cell, at the river's depth (mouths nearer)
    };
    // On water, the mouth's bit number is the atlas column and the variant's parity picks row 1
    // (even) or row 2 (odd): bit 5 with variant 3 gives cell (5, 2). On land, each drawn side has
    // two pictures picked by parity: with variant 1, NE gives column 0 + 1 = 1 and S gives 4 + 1 =
    // 5. The N side is set too, but no picture is expected for it.
    const sCase cases[] = {
        {"mouths of bits 0 and 2, even variant", 0, 64 | 1 | 4, 2, {{kTerrainSlot, AtlasCell(0, 1)}, {kTerrainSlot, AtlasCell(2, 1)}}},
        {"mouth of bit 5, odd variant", 0, 64 | 32, 3, {{kTerrainSlot, AtlasCell(5, 2)}}},
        {"land sides NE and S, odd variant", 1, (1 << HEX_NE) | (1 << HEX_S) | (1 << HEX_N), 1,
         {{kOthersSlot, AtlasCell(1, 0)}, {kOthersSlot, AtlasCell(5, 0)}}},
    };
    for (const sCase& c : cases) {
        sHex& hex = map.GetHex(c.column, 0);
        hex.riverSides = c.river;
        hex.tileVariant = static_cast<uint8_t>(c.variant);
        auto images = Record([&] { hex.DrawFull(0, 0, sEyecandy{}, 0); });
        std::vector<std::pair<int, sRect>> rivers;
        // The tolerance of 0.001 is wide enough to take in both the land sides, at the river's own
        // depth, and the mouths, which are 0.0001 off it.
        for (const sImage& i : images)
            if (std::abs(i.depth - Depth(LAYER_RIVER)) < 1e-3f) rivers.push_back({i.slot, i.source});
        EXPECT_EQ(rivers, c.expected) << c.name;
        // Mouths lie in the second and third atlas rows. The test on the source's top leaves out
        // the first row, where the water tile is, and holds the mouths to their exact offset.
        for (const sImage& i : images)
            if (c.column == 0 && i.slot == kTerrainSlot && i.source.top >= 168) {
                EXPECT_FLOAT_EQ(i.depth, Depth(LAYER_RIVER) + 0.0001f);
            }
    }
}

TEST_F(MapDrawTest, ControlColoursMarkersAndBorders) {
    Build(kPlainMap);
    sHex& hex = map.GetHex(0, 1);  // controller 1, owner 2
    struct sCase {
        const char* name;
        int ownership, border;
        bool seaBorders;
        int32_t bits, value;
        std::vector<std::pair<sRect, ArgbColour>> others;  // others.png images, in order
        std::vector<std::wstring> texts;
    };
    const ArgbColour c1 = draw.CountryColour(1) | 0xFF000000u, c2 = draw.CountryColour(2) | 0xFF000000u;
    const ArgbColour border = 0xFF808080u;
    // Marker pictures start at x = 1003 and are 167 apart, so bit 2 lies at 1003 + 334 = 1337. The
    // cases set bits 2 and 3 together, yet bit 2's picture is the only one expected.
    const sRect bit2{1003 + 334, 0, 1003 + 334 + 166, 166};
    // A value of 0 is still written while -1 means no text, and each label enters the text queue
    // twice. Border mode 2 picks owner borders and 1 controller borders. With mode 7 and the
    // sea-zone switch on, neither of those appears, just the sea-zone border in its own colours.
    const sCase cases[] = {
        {"controller and owner colours", 3, 0, false, 0, -1, {{AtlasCell(1, 2), c1}, {AtlasCell(2, 2), c2}}, {}},
        {"owner colour only", 2, 0, false, 0, -1, {{AtlasCell(2, 2), c2}}, {}},
        {"marker with value 0", 0, 0, false, 0b1100, 0, {{bit2, kOpaqueWhite}}, {L"0", L"0"}},
        {"marker without a value", 0, 0, false, 0b1100, -1, {{bit2, kOpaqueWhite}}, {}},
        {"owner borders", 0, 2, false, 0, -1, {{AtlasCell(0, 4), border}}, {}},
        {"controller borders", 0, 1, false, 0, -1, {{AtlasCell(1, 4), border}}, {}},
        {"sea-zone borders untinted", 0, 7, true, 0, -1, {{AtlasCell(5, 4), kOpaqueWhite}}, {}},
    };
    gShowAPLeft = true;
    gBorderColor = border;
    gApLabel.font.face = L"DejaVu Sans";
    gApLabel.font.height = 12;
    gApLabel.rect = {60, 70, 100, 90};
    // One border of each kind is set for all the cases, so what gets drawn depends on the modes
    // alone.
    hex.borderBits = BORDER_OWNER_NE | BORDER_CONTROLLER_SE | BORDER_SEA_S;
    for (const sCase& c : cases) {
        gOwnershipMode = c.ownership;
        gBorderMode = c.border;
        gShowSeaZonesBorders = c.seaBorders;
        hex.highlightBits = c.bits;
        hex.highlightValue = c.value;
        // The text queue outlives a recording, so it is emptied here to keep one case's labels out
        // of the next.
        ClearQueuedSpriteTexts();
        auto images = Record([&] { hex.DrawFull(0, 0, sEyecandy{}, 0); });
        std::vector<std::pair<sRect, ArgbColour>> others;
        for (const sImage& i : images)
            if (i.slot == kOthersSlot) others.push_back({i.source, i.colour});
        EXPECT_EQ(others, c.others) << c.name;
        std::vector<std::wstring> texts;
        for (const sQueuedText& t : QueuedSpriteTexts()) texts.push_back(t.text);
        EXPECT_EQ(texts, c.texts) << c.name;
    }
}

TEST_F(MapDrawTest, PoliticalModeShowsAlliancesWaterAndCityFlags) {
    Build("size 3 1\nterrain\n~..\ncontroller\n.12\nseazone\n1..\n");
    cCity city;
    map.GetHex(1, 0).city = &city;
    // The unit is there to be left out: without it, the empty list checked at the end would prove
    // nothing.
    map.GetHex(1, 0).unit = mapServices.AddUnit(1, 6);
    gCityAppearances[0] = sCityAppearance{};
    gCityAppearances[0].threshold = 1000;
    gCityAppearances[0].elements[kCityFlagElement].rect = {59, 62, 107, 94};
    gCityAppearances[0].elements[kCityFlagElement].inUse = true;
    gCityAppearance = &gCityAppearances[0];
    auto water = Record([&] { map.GetHex(0, 0).DrawPolitical(0, 0); });
    ASSERT_EQ(water.size(), 1u);
    EXPECT_TRUE(Has(water, kTerrainSlot, AtlasCell(map.GetHex(0, 0).tileVariant % 6, 0), Depth(LAYER_WATER)));
    auto allied = Record([&] { map.GetHex(1, 0).DrawPolitical(0, 0); });
    ASSERT_EQ(allied.size(), 2u);
    // Country 1 is in alliance 1 and gets column 0; country 2, in alliance 5, gets column 4 below.
    // Both use the second row of the others sheet.
    EXPECT_TRUE(Has(allied, kOthersSlot, AtlasCell(0, 1), Depth(LAYER_PLAIN_BASE)));
    EXPECT_EQ(allied[1].slot, -1);  // the controller's flag
    EXPECT_EQ(allied[1].source, (sRect{0, 0, 128, 85}));
    auto axisLeader = Record([&] { map.GetHex(2, 0).DrawPolitical(0, 0); });
    EXPECT_TRUE(Has(axisLeader, kOthersSlot, AtlasCell(4, 1), Depth(LAYER_PLAIN_BASE)));
    EXPECT_TRUE(draw.drawn.empty());
    // The city is a local variable while the map belongs to the fixture, so the hex must let go of
    // it before the test ends.
    map.GetHex(1, 0).city = nullptr;
}

TEST_F(MapDrawTest, TerrainOutsideTheKnownOnesIsNeverSeen) {
    Build("size 1 1\nterrain\n.\ncontroller\n1\n");
    // Set after Build, directly on the hex. Both drawings must then give no image at all, not
    // merely lack a terrain picture.
    map.GetHex(0, 0).terrain = 8;
    EXPECT_TRUE(Record([&] { map.GetHex(0, 0).DrawFull(0, 0, sEyecandy{}, 0); }).empty());
    EXPECT_TRUE(Record([&] { map.GetHex(0, 0).DrawTerrainOnly(0, 0, sEyecandy{}, 0); }).empty());
}

TEST_F(MapDrawTest, UnitsArrowsAndTheMovingUnit) {
    Build(kPlainMap);
    // The second argument decides here whether the viewer sees the unit: 0 hides it, 5 shows it.
    // Both units belong to country 2.
    cUnit* hidden = mapServices.AddUnit(2, 0);
    cUnit* seen = mapServices.AddUnit(2, 5);
    map.GetHex(0, 0).unit = hidden;
    map.GetHex(1, 0).unit = seen;
    draw.defenderUnit = seen;
    // Bits 1 and 4 should give the arrows in columns 1 and 4 of the sixth row, at the unit's
    // depth.
    draw.arrows = (1u << 1) | (1u << 4);
    auto images = Record([&] {
        map.GetHex(0, 0).DrawFull(0, 0, sEyecandy{}, 2);
        map.GetHex(1, 0).DrawFull(0, 0, sEyecandy{}, 3);
    });
    ASSERT_EQ(draw.drawn.size(), 1u);
    EXPECT_EQ(draw.drawn[0].unit, seen);
    EXPECT_TRUE(Has(images, kOthersSlot, AtlasCell(1, 5), Depth(LAYER_UNIT)));
    EXPECT_TRUE(Has(images, kOthersSlot, AtlasCell(4, 5), Depth(LAYER_UNIT)));
    // The preference hides every unit.
    gShowUnit = false;
    draw.drawn.clear();
    Record([&] { map.GetHex(1, 0).DrawFull(0, 0, sEyecandy{}, 3); });
    EXPECT_TRUE(draw.drawn.empty());
    gShowUnit = true;
    // The moving unit, at its own hex and row 15, with the whole frame.
    draw.moving = seen;
    // The moving unit is still held by hex (1, 0) but reported at (1, 1), so the frame has to ask
    // the services for its place.
    draw.movingAt = {1, 1};
    gMapGlobals.drawMode = 0;
    map.ShowAt(1.0f, 83.0f, 98.0f);
    Record([&] { map.Render(); });
    ASSERT_FALSE(draw.drawn.empty());
    // The last entry is read because the moving unit is drawn after the units standing in their
    // hexes.
    EXPECT_EQ(draw.drawn.back().depth, Depth(LAYER_MOVING_UNIT));
    EXPECT_EQ(draw.drawn.back().frame, 3);
    float x = 0, y = 0;
    map.HexScreenPosition(1, 1, x, y);
    EXPECT_EQ(draw.drawn.back().x, x);
    draw.moving = nullptr;
}

TEST_F(MapDrawTest, CitySignsFollowTheType) {
    Build("size 1 1\nterrain\n.\ncontroller\n1\nfort\n2\n");
    sCityAppearance& record = gCityAppearances[0];
    record = sCityAppearance{};
    record.threshold = 1000;
    for (int e = 0; e <= kCityVictoryElement; ++e) {
        // Each element starts at its own x, 100 * e, so a recorded source rectangle tells which
        // sign was drawn.
        record.elements[e].source = {100 * e, 1003, 100 * e + 48, 1051};
        record.elements[e].rect = {10, 10, 20, 20};
        record.elements[e].inUse = true;
    }
    gCityAppearance = &record;
    struct sCase {
        int type;
        std::vector<int> signs;  // elements drawn after the picture
        int pictureX;
    };
    // Signs 0, 1 and 5 appear for every type listed. Ports add 2, the two supply types add 3, and
    // resources add 4; a port with supply therefore shows 0, 1, 2, 3, 5 in that order.
    const sCase cases[] = {
        {CITY_REGULAR_SUPPLY, {0, 1, 3, 5}, 1 + 167 * 2}, {CITY_REGULAR, {0, 1, 5}, 1 + 167 * 2},
        {CITY_PORT_SUPPLY, {0, 1, 2, 3, 5}, 1 + 167 * 2}, {CITY_PORT, {0, 1, 2, 5}, 1 + 167 * 2},
        {CITY_RESOURCES, {0, 1, 4, 5}, 502 + 167},
    };
    for (const sCase& c : cases) {
        cCity city;
        city.type = c.type;
        city.victoryPoints = 1;
        auto images = Record([&] { city.Draw(0, 0, 0.8f, true, map.GetHex(0, 0), 5); });
        ASSERT_EQ(images.size(), c.signs.size() + 1) << c.type;
        EXPECT_EQ(images[0].source, (sRect{c.pictureX, 502, c.pictureX + 166, 668})) << c.type;
        for (size_t k = 0; k < c.signs.size(); ++k) {
            const sSkinRect& r = record.elements[c.signs[k]].source;
            sRect source{r.left, r.top, r.right, r.bottom};
            // The fort sign has one picture per level, stacked 48 pixels apart. Level 2 moves the
            // source from 1003-1051 down to 1099-1147.
            if (c.signs[k] == kCityFortElement) source.top += 2 * 48, source.bottom += 2 * 48;  // fort level 2
            EXPECT_EQ(images[k + 1].source, source) << c.type << " sign " << k;
            EXPECT_FLOAT_EQ(images[k + 1].depth, 0.8f);
        }
        // Without the draw-tile flag the picture stays away, the signs stay.
        EXPECT_EQ(Record([&] { city.Draw(0, 0, 0.8f, false, map.GetHex(0, 0), 5); }).size(), c.signs.size());
    }
}

TEST_F(MapDrawTest, CityLabelsShowProductionOnlyAboveZero) {
    Build("size 1 1\nterrain\n.\ncontroller\n1\n");
    sCityAppearance& record = gCityAppearances[0];
    record = sCityAppearance{};
    record.threshold = 1000;
    for (int e : {kCityVictoryLabel, kCityProductionLabel, kCityNameLabel}) {
        record.elements[e].rect = {0, 0, 40, 16};
        record.elements[e].inUse = true;
        record.fonts[e - kCityVictoryLabel].face = L"DejaVu Sans";
        record.fonts[e - kCityVictoryLabel].height = 12;
    }
    gCityAppearance = &record;
    // With names off and no victory points given, the production label is the only text that can
    // appear.
    gShowCityName = false;
    struct sCase {
        float production;
        std::vector<std::wstring> texts;
    };
    // The check is on the unrounded value: 0.4 is above zero, so its label is shown although it
    // rounds to 0. 7.6 rounds to 8. Each label is queued twice.
    for (const sCase& c : {sCase{0.0f, {}}, sCase{0.4f, {L"0", L"0"}}, sCase{7.6f, {L"8", L"8"}}}) {
        cCity city;
        city.productionPoints = c.production;
        ClearQueuedSpriteTexts();
        Record([&] { city.Draw(0, 0, 0.8f, true, map.GetHex(0, 0), 0); });
        std::vector<std::wstring> texts;
        for (const sQueuedText& t : QueuedSpriteTexts()) texts.push_back(t.text);
        EXPECT_EQ(texts, c.texts) << c.production;
    }
}

TEST_F(MapDrawTest, HoverBoxOfTheThreeNodeKinds) {
    Build("size 3 1\nterrain\n~..\ncontroller\n.12\nseazone\n1..\n");
    draw.viewer = 1;
    GuiLayout::Set(15, {0, 0, 330, 110});
    // Every layout rectangle gets its own 40-pixel column, so a text's x leads back to the
    // rectangle's ID. IDs 16 to 56 run from the sea zone's name (17 - 1) to the enemy port's size
    // (50 + 6 * 1).
    for (int id = 16; id <= 56; ++id) GuiLayout::Set(id, {id * 40, 0, id * 40 + 40, 10});
    GuiLayout::Font(kHoverCountFont).font = CreateFont(L"DejaVu Sans", 10, 400);
    gCityAppearances[0].fonts[2].font = CreateFont(L"DejaVu Sans", 12, 400);
    gCityAppearance = &gCityAppearances[0];
    struct sCase {
        const char* name;
        int type, column;
        int base, step;
        std::vector<int> rows;  // own 0, allied 1, enemy 2
    };
    // Ship type j in row w is written in rectangle base + j * step + w, where step is the number
    // of rows shown. In an own port, the allied ships of type 2 are in 36 + 2 * 2 + 1 = 41 and
    // read 22.
    const sCase cases[] = {
        {"sea zone", SEA_NODE_ZONE, 0, 17, 3, {0, 1, 2}},
        {"own port", SEA_NODE_PORT, 1, 36, 2, {0, 1}},
        {"enemy port", SEA_NODE_PORT, 2, 50, 1, {2}},
    };
    for (const sCase& c : cases) {
        sWezelGrafuMorz node;
        node.type = c.type;
        node.column = c.column;
        node.row = 0;
        node.name = L"Node";
        node.portSize = 3;
        node.maxPortSize = 5;
        for (int j = 0; j < kShipTypes; ++j) {
            // Tens name the side and units the ship type, so a count written in the wrong
            // rectangle cannot pass for the right one.
            node.ownShips[j] = 10 + j;
            node.alliedShips[j] = 20 + j;
            node.visibleEnemyShips[j] = 30 + j;
        }
        int base = 0, step = 0;
        node.HoverLayout(base, step);
        EXPECT_EQ(base, c.base) << c.name;
        EXPECT_EQ(step, c.step) << c.name;
        cRecordingBackend& backend = UseRecordingBackend(1280, 720);
        sprite.Begin(cSprite::kAlphaBlend);
        node.DrawHover(100, 50);
        sprite.End();
        std::map<int, std::wstring> byId;  // text drawn in layout rectangle id
        for (const sDrawOp* op : backend.TextOps()) {
            // Takes off the box's x of 100 and divides by the column width: a text starting at x =
            // 1740 belongs to rectangle 41.
            byId[(op->x - 100) / 40] = op->text;
        }
        for (size_t w = 0; w < c.rows.size(); ++w)
            for (int j = 0; j < kShipTypes; ++j)
                EXPECT_EQ(byId[c.base + j * c.step + static_cast<int>(w)], std::to_wstring(10 * (c.rows[w] + 1) + j))
                    << c.name << " type " << j << " row " << w;
        EXPECT_EQ(byId[c.base - 1], L"Node") << c.name;
        // The port's size follows the last ship count: rectangle 36 + 12 = 48 for an own port and
        // 50 + 6 = 56 for an enemy one. A sea zone must leave that place, 17 + 18 = 35, empty.
        if (c.type == SEA_NODE_PORT) EXPECT_EQ(byId[c.base + 6 * c.step], L"3/5") << c.name;
        else EXPECT_EQ(byId.count(c.base + 6 * c.step), 0u) << c.name;
    }
}

TEST_F(MapDrawTest, FrameVisitsOnlyTheVisibleWindowAndItsMargin) {
    std::string source = "size 200 150\nterrain\n";
    for (int r = 0; r < 150; ++r) source += std::string(200, '.') + "\n";
    source += "controller\n";
    for (int r = 0; r < 150; ++r) source += std::string(200, '1') + "\n";
    Build(source);
    gMapGlobals.screenWidth = 1280;
    gMapGlobals.screenHeight = 720;
    gMapGlobals.drawMode = 1;
    // Looks at the middle of the map, far from its edges, so the window cannot be small merely
    // because the map ends.
    map.ShowAt(1.0f, 83.0f * 100, 98.0f * 75);
    std::vector<cSprite::sRecord> records;
    sprite.SetRecorder(&records);
    sprite.Begin(cSprite::kAlphaBlend | cSprite::kSortDepthBackToFront);
    // The batch opened above is ended before DrawMapScreen is called, so the call does not run
    // inside it.
    const sMapFrameCounts counts = [&] {
        sprite.End();
        return DrawMapScreen(map, false);
    }();
    (void)records;
    // Hexes are 83 pixels apart across and 98 down. That allows 15 + 6 = 21 columns and 7 + 6 = 13
    // rows, at most 273 hexes out of the map's 30,000.
    const int columns = 1280 / 83 + 6, rows = 720 / 98 + 6;
    EXPECT_GT(counts.hexes, 0);
    EXPECT_LE(counts.hexes, columns * rows);
    EXPECT_EQ(counts.sprites, static_cast<size_t>(counts.hexes));  // one plain tile each in mode 1
    // Every tile drawn lies on the screen or within two hexes of its edge.
    std::vector<cSprite::sRecord> tiles;
    // The frame is drawn a second time with Render alone, into a fresh list, to get the screen
    // rectangle of each tile; the first pass was judged by its counts.
    sprite.SetRecorder(&tiles);
    sprite.Begin(cSprite::kAlphaBlend | cSprite::kSortDepthBackToFront);
    map.Render();
    sprite.End();
    sprite.SetRecorder(nullptr);
    for (const auto& t : tiles) {
        EXPECT_GT(t.bottomRight.x, -2 * 166.0f);
        EXPECT_LT(t.topLeft.x, 1280 + 2 * 166.0f);
        EXPECT_GT(t.bottomRight.y, -2 * 166.0f);
        EXPECT_LT(t.topLeft.y, 720 + 2 * 166.0f);
    }
}

}  // namespace
