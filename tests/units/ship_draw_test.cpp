// Ship counters as draw lists: the card and its tint, the type's cell, the HP bar, the flag, the commander
// marker, the names and the markers of the sea battle's view.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/preferences.h"
#include "framework/skins.h"
#include "framework/sprite_text.h"
#include "framework/texture.h"
#include "naval_fixture.h"
#include "platform/render.h"
#include "sprite_recording.h"

namespace {

// Source cells on the units sheet, 128 wide and 100 high: 896 is 7 x 128, so the card is the
// eighth cell across. The red and the green bar both draw from kWhite, so only their colour tells
// them apart.
const sRect kCard{896, 500, 1024, 600};
const sRect kWhite{898, 602, 910, 606};

// Puts one ship of country 1 on a skin record with known rectangles, so that the tests can compare
// recorded sprites with exact numbers. The skin, the texture slots, gSprite and gShowUnitName are
// globals, which is why SetUp saves or fills them and TearDown puts them back or clears them.
class ShipDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseRecordingBackend(1280, 720);
        const uint32_t pixel = 0xFFFFFFFFu;
        gTextureSlots[kUnitSheet].texture = CreateTextureFromPixels(1, 1, &pixel, 1);
        gTextureSlots[kInfoSheet].texture = CreateTextureFromPixels(1, 1, &pixel, 1);
        flag = CreateTextureFromPixels(1, 1, &pixel, 1);
        world.Country(1).flagTexture.Reset(flag);
        // The alpha byte is zero here while the tests expect 0xFF204080, so the drawing itself has
        // to make the card opaque.
        world.Country(1).colors[0] = 0x00204080u;
        // The fullest HP that the bar's length is measured against: a ship of at most 10 HP gets
        // 10 / 20 of the bar's width.
        world.ConstantsOf(1).SetInt(778, 20);
        gSprite = &sprite;
        savedName = gShowUnitName;
        gShowUnitName = true;
        sUnitSkin& record = gUnitSkins[UNIT_SKIN_NAVAL][0];
        saved = record;
        record = sUnitSkin{};
        record.threshold = 1000;
        for (int e = 0; e < 4; ++e) {
            // The left edge carries the element's index, so that Markers() can read it back:
            // element 2 starts at 200, and 200 / 100 is 2. Images of one element lie 24 apart
            // downwards, so a top of 24 reads as image 1.
            record.elements[e].source = {e * 100, 0, e * 100 + 24, 24};
            record.elements[e].rect = {50 + e, 60, 10, 10};
            record.elements[e].inUse = e != 0;
        }
        record.elements[4] = {{}, {48, 106, 70, 3}, true};
        for (int e = 5; e <= 6; ++e) {
            record.elements[e] = {{}, {30, 113, 136, 127}, true};
            // Elements 5 and 6 hold the two names, and their fonts are counted from 0, hence e -
            // 5.
            record.fonts[e - 5].face = L"DejaVu Sans";
            record.fonts[e - 5].height = 12;
        }
        record.elements[7] = {{}, {48, 56, 18, 12}, true};
        record.elements[8] = {{}, {45, 53, 76, 60}, true};
        gUnitAppearance[UNIT_SKIN_NAVAL] = &record;
        ship = world.AddShip(world.AddFleet(1, 2), kBattleship, 4, 10);
        ClearQueuedSpriteTexts();
    }
    // Textures are released before DropBackend, while the backend they were created on is still
    // there. gSprite must be cleared because it points at a member that dies with the fixture.
    void TearDown() override {
        gUnitSkins[UNIT_SKIN_NAVAL][0] = saved;
        gSprite = nullptr;
        gShowUnitName = savedName;
        world.Country(1).flagTexture.Reset();
        gTextureSlots[kUnitSheet].Release();
        gTextureSlots[kInfoSheet].Release();
        ClearQueuedSpriteTexts();
        DropBackend();
    }

    struct sDrawn : sDrawnSprites {
        // A colour of 0 matches any tint. The result points into images, so it is valid only as
        // long as this sDrawn lives.
        const cSprite::sRecord* Find(const sRect& source, ArgbColour colour = 0) const {
            for (const auto& r : images)
                if (r.source == source && (colour == 0 || r.colour == colour)) return &r;
            return nullptr;
        }
    };
    template <class Draw>
    sDrawn Record(Draw drawing) { return RecordSprites<sDrawn>(sprite, drawing); }

    cNavalWorld world;
    cSprite sprite;
    TextureId flag = 0;
    bool savedName = true;
    sUnitSkin saved;
    cJednostkaMorska* ship = nullptr;
};

TEST_F(ShipDrawTest, CardTypeBarFlagAndNames) {
    const sDrawn drawn = Record([&] { ship->DrawShipCounter(0, 0, 0.7f, false, 0); });
    // The card in the owner's colour, the battleship's cell of the corps column.
    const auto* card = drawn.Find(kCard);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->colour, 0xFF204080u);
    EXPECT_FLOAT_EQ(card->depth, 0.7f);
    EXPECT_NE(drawn.Find(sRect{384, 600, 512, 700}), nullptr);
    // The bar: 10 of the fullest 20 HP is half of 70, centred; 4 of 10 HP green over it.
    const auto* red = drawn.Find(kWhite, 0xFFFF0000u);
    const auto* green = drawn.Find(kWhite, 0xFF00FF00u);
    ASSERT_NE(red, nullptr);
    ASSERT_NE(green, nullptr);
    // Half of 70 is 35, which leaves 35 over; half of that, without its fraction, is 17, and 48 +
    // 17 = 65.
    EXPECT_FLOAT_EQ(red->topLeft.x, 65.0f);
    EXPECT_FLOAT_EQ(red->bottomRight.x - red->topLeft.x, 35.0f);
    EXPECT_FLOAT_EQ(red->bottomRight.y - red->topLeft.y, 3.0f);
    EXPECT_FLOAT_EQ(green->topLeft.x, 65.0f);
    // 4 of 10 HP over the red bar's 35 gives 14, from the same left edge.
    EXPECT_FLOAT_EQ(green->bottomRight.x - green->topLeft.x, 14.0f);
    // Sprites are sorted back to front, so a smaller depth lies on top: green over red over the
    // card.
    EXPECT_LT(green->depth, red->depth);
    EXPECT_LT(red->depth, 0.7f);
    // The flag, no marker, the ship's and the fleet's names.
    EXPECT_TRUE(std::any_of(drawn.images.begin(), drawn.images.end(), [&](const auto& r) { return r.texture == flag; }));
    EXPECT_TRUE(drawn.Markers().empty());
    // Each name as its shadow, then its text.
    const std::wstring name = ship->GetName(), fleet = ship->fleet->GetName();
    EXPECT_EQ(drawn.texts, (std::vector<std::wstring>{name, name, fleet, fleet}));
}

TEST_F(ShipDrawTest, CasesOfTintCellMarkersAndBattleView) {
    // Indices into the skin's elements, as Markers() reports them. The second number of a pair is
    // the image: for the commander, 0 is the ship's own and 1 a supporting one, and the own one
    // wins when both are set.
    enum { COMMANDER = 1, FIRE = 2, RETURN = 3 };
    struct sCase {
        const char* name;
        int type;
        int availableIn;
        bool ownCommander, supportCommander;
        bool battleView;
        // Columns 3, 15 and 20 stand for the left half, the middle and the right half. With both
        // flags set, the half and the side decide which marker appears: side 0 shows fire on the
        // right and return on the left.
        int column, side;
        uint8_t fired, returned;
        sRect cell;
        ArgbColour tint;
        std::vector<std::pair<int, int>> markers;
    };
    const sCase cases[] = {
        {"a carrier being built: grey card", kAircraftCarrier, 2, false, false, false, 0, 0, 0, 0,
         {384, 500, 512, 600}, 0xFFCCCCCCu, {}},
        {"an amphibious ship with a supporting commander", kAmphibiousShip, 0, false, true, false, 0, 0, 0, 0,
         {512, 500, 640, 600}, 0xFF204080u, {{COMMANDER, 1}}},
        {"a submarine with its own commander", kSubmarine, 0, true, true, false, 0, 0, 0, 0,
         {384, 800, 512, 900}, 0xFF204080u, {{COMMANDER, 0}}},
        {"battle view, right half, side 0: fire marker", kCruiser, 0, false, false, true, 20, 0, 1, 1,
         {384, 700, 512, 800}, 0xFF204080u, {{FIRE, 0}}},
        {"battle view, left half, side 0: return marker", kCruiser, 0, false, false, true, 3, 0, 1, 1,
         {384, 700, 512, 800}, 0xFF204080u, {{RETURN, 0}}},
        {"battle view, left half, side 1: fire marker", kCargoShip, 0, false, false, true, 3, 1, 1, 0,
         {384, 900, 512, 1000}, 0xFF204080u, {{FIRE, 0}}},
        {"the middle column shows neither", kCruiser, 0, false, false, true, 15, 0, 1, 1,
         {384, 700, 512, 800}, 0xFF204080u, {}},
        {"markers only in the battle view", kCruiser, 0, false, false, false, 20, 0, 1, 1,
         {384, 700, 512, 800}, 0xFF204080u, {}},
    };
    for (const sCase& c : cases) {
        cJednostkaMorska* s = world.AddShip(ship->fleet, c.type);
        s->availableIn = c.availableIn;
        sCommander commander;
        s->commander = c.ownCommander ? &commander : nullptr;
        // -1 means no supporting commander.
        s->supportCommander = c.supportCommander ? 7 : -1;
        s->column = c.column;
        s->seaBattleFlags = {c.fired, 0, c.returned};
        const sDrawn drawn = Record([&] { s->DrawShipCounter(0, 0, 0.5f, c.battleView, c.side); });
        // Looked up without a colour, so a wrong tint fails in its own check below and not as a
        // missing card.
        const auto* card = drawn.Find(kCard);
        ASSERT_NE(card, nullptr) << c.name;
        EXPECT_EQ(card->colour, c.tint) << c.name;
        EXPECT_NE(drawn.Find(c.cell), nullptr) << c.name;
        EXPECT_EQ(drawn.Markers(), c.markers) << c.name;
        // The ship stays in the world after this round, but the commander is a local, so the
        // pointer must not outlive it.
        s->commander = nullptr;
    }
}

TEST_F(ShipDrawTest, APanelsCounterHasNoBarAndNoNames) {
    const sUnitSkin* chosen = gUnitAppearance[UNIT_SKIN_NAVAL];
    const sDrawn drawn = Record([&] { ship->DrawShipCounterInRect({10, 10, 83, 50}); });
    EXPECT_NE(drawn.Find(kCard), nullptr);
    EXPECT_EQ(drawn.Find(kWhite), nullptr);
    EXPECT_TRUE(drawn.texts.empty());
    // The panel's drawing must leave the chosen skin and the name switch as it found them. SetUp
    // turned names on, so their absence comes from the call itself.
    EXPECT_EQ(gUnitAppearance[UNIT_SKIN_NAVAL], chosen);
    EXPECT_TRUE(gShowUnitName);
}

}  // namespace
