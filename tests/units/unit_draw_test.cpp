// Land and air counters as draw lists: what a seen, unseen, own and enemy unit shows, the symbol cells,
// the blinking and commander images, and a counter scaled into a panel's rectangle.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/preferences.h"
#include "framework/skins.h"
#include "framework/sprite_text.h"
#include "framework/texture.h"
#include "platform/render.h"
#include "sprite_recording.h"
#include "unit_world_fixture.h"
#include "units/commander.h"

namespace {


// Draws unit counters into a recording backend and checks the sprites and texts that come out
// instead of looking at pixels. SetUp builds small textures and a synthetic skin for land and for
// air, in which every picture has its own place, so a recorded sprite can be traced back to its
// element. Tests then set a unit's state, draw it through Record and compare the markers, source
// cells, depths and number of texts. Since textures, skins, the sprite pointer and the name
// preference are global, TearDown has to undo what would outlive the fixture.
class UnitDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The backend comes first, since the textures below are created on it.
        UseRecordingBackend(1280, 720);
        const uint32_t pixel = 0xFFFFFFFFu;
        gTextureSlots[kUnitSheet].texture = CreateTextureFromPixels(1, 1, &pixel, 1);
        gTextureSlots[kInfoSheet].texture = CreateTextureFromPixels(1, 1, &pixel, 1);
        flag = CreateTextureFromPixels(1, 1, &pixel, 1);
        for (int id = 1; id <= 2; ++id) world.Country(id).flagTexture.Reset(flag);
        // The alpha byte is left at 0 on purpose: the land test expects the counter's background
        // with full alpha.
        world.Country(2).colors[0] = 0x00A01020u;
        gSprite = &sprite;
        savedName = gShowUnitName;
        gShowUnitName = true;
        world.currentCountry = 1;
        for (eUnitSkinCategory category : {UNIT_SKIN_LAND, UNIT_SKIN_AIR}) {
            sUnitSkin& record = gUnitSkins[category][0];
            record = sUnitSkin{};
            record.threshold = 1000;
            // Land skins have nine pictures and air skins seven, so the texts, the flag and the
            // counter that follow start at index 9 or 7.
            const int pictures = category == UNIT_SKIN_LAND ? 9 : 7;
            for (int e = 0; e < pictures; ++e) {
                // Each picture's source starts at its own multiple of 100 and is 24 wide, so the
                // ranges of two elements do not overlap.
                record.elements[e].source = {e * 100, 0, e * 100 + 24, 24};
                record.elements[e].rect = {50 + e, 60, 10, 10};
                record.elements[e].inUse = true;
            }
            for (int e = pictures; e < pictures + 3; ++e) {
                record.elements[e].rect = {40, 100, 120, 116};
                record.elements[e].inUse = true;
                // Fonts are numbered from 0 apart from the elements: land element 9 and air
                // element 7 both use font 0.
                record.fonts[e - pictures].face = L"DejaVu Sans";
                record.fonts[e - pictures].height = 12;
            }
            record.elements[pictures + 3].rect = {48, 56, 18, 12};  // flag
            // The flag and counter come right after the three texts: 12 and 13 for land, 10 and 11
            // for air.
            record.elements[pictures + 4].rect = {45, 53, 76, 60};  // counter
            record.elements[pictures + 3].inUse = record.elements[pictures + 4].inUse = true;
            // Points into the global skin table, so the pointer stays valid after the fixture is
            // gone.
            gUnitAppearance[category] = &record;
        }
        // Texts left in the queue by an earlier test must not mix with those counted here.
        ClearQueuedSpriteTexts();
    }
    void TearDown() override {
        // The pointer refers to a member of this fixture and would dangle after it is destroyed.
        gSprite = nullptr;
        gShowUnitName = savedName;
        for (int id = 1; id <= 2; ++id) world.Country(id).flagTexture.Reset();
        gTextureSlots[kUnitSheet].Release();
        gTextureSlots[kInfoSheet].Release();
        ClearQueuedSpriteTexts();
        // Comes last, after the textures made on this backend have been released.
        DropBackend();
    }

    using sDrawn = sDrawnSprites;
    // Takes any callable, so each test can pass a lambda with its own position, depth and
    // animation frame.
    template <class Draw>
    sDrawn Record(Draw drawing) { return RecordSprites(sprite, drawing); }

    cTestWorld world;
    cSprite sprite;
    TextureId flag = 0;
    bool savedName = true;
};

TEST_F(UnitDrawTest, LandCounterCases) {
    // Indices into the skin's elements, used as the first half of each expected marker. Index 5 is
    // absent because no case expects it.
    enum { SEEN = 0, LEVEL = 1, SIZE = 2, AP = 3, SUPPLY = 4, FROZEN = 6, COMMANDER = 7, ATTACK = 8 };
    struct sCase {
        const char* name;
        int owner, spotted, type, level, ap, supply, frozen, frame;
        bool ownCommander, supportCommander;
        // Pairs of element and image number. The level image is the level minus one, so level 2
        // shows image 1, while the size image is the size itself, 1 for the infantry and 3 for the
        // corps.
        std::vector<std::pair<int, int>> markers;
        size_t texts;
    };
    // The two sizes differ, so that a corps drawn with the division's size would be caught.
    world.smallSize = 1;
    world.largeSize = 3;
    const sCase cases[] = {
        {"enemy not seen: counter, flag and name only", 2, 0, kInfantry, 2, 3, 5, 1, 1, true, false, {}, 2},
        {"enemy seen, not attacked", 2, 5, kInfantry, 2, 3, 5, 0, 1, false, false,
         {{SEEN, 0}, {LEVEL, 1}, {SIZE, 1}, {ATTACK, 0}}, 6},
        {"own unit without action points", 1, 6, kInfantry, 1, 0, 20, 0, 0, false, false,
         {{SEEN, 0}, {LEVEL, 0}, {SIZE, 1}}, 6},
        {"own unit, odd frame: second images", 1, 6, kArmouredCorps, 3, 2, 4, 2, 1, false, true,
         {{SEEN, 0}, {LEVEL, 2}, {SIZE, 3}, {ATTACK, 1}, {COMMANDER, 1}, {AP, 1}, {SUPPLY, 1}, {FROZEN, 0}}, 6},
        {"own unit with its own commander, even frame", 1, 6, kInfantry, 1, 2, 20, 0, 0, true, true,
         {{SEEN, 0}, {LEVEL, 0}, {SIZE, 1}, {ATTACK, 0}, {COMMANDER, 0}, {AP, 0}}, 6},
    };
    for (const sCase& c : cases) {
        cJednostkaLadowa* unit = world.AddLand(c.owner, 1, 1, c.type);
        unit->spottedLevel = c.spotted;
        unit->level = c.level;
        unit->SetActionPoints(c.ap);
        unit->SetSupply(c.supply);
        unit->freezeTime = c.frozen;
        // Lives only for this pass of the loop, while the unit stays in the world; the pointer is
        // therefore cleared at the end of the pass.
        sCommander commander;
        unit->commander = c.ownCommander ? &commander : nullptr;
        // Here -1 means no supporting commander; such a commander alone is enough to show the
        // commander marker.
        unit->supportCommander = c.supportCommander ? 7 : -1;
        const sDrawn drawn = Record([&] { unit->Draw(100, 200, 0.7f, c.frame); });
        EXPECT_EQ(drawn.Markers(), c.markers) << c.name;
        EXPECT_EQ(drawn.texts.size(), c.texts) << c.name;
        // The counter: background then symbol from the unit sheet at the depth, the flag just in front.
        ASSERT_GE(drawn.images.size(), 3u) << c.name;
        EXPECT_EQ(drawn.images[0].source, (sRect{640, 500, 768, 600})) << c.name;
        // The country's colour with its alpha byte forced to full: country 2's 0x00A01020 is drawn
        // as 0xFFA01020.
        EXPECT_EQ(drawn.images[0].colour, (world.Country(c.owner).colors[0] | 0xFF000000u)) << c.name;
        EXPECT_FLOAT_EQ(drawn.images[1].depth, 0.7f) << c.name;
        const bool hasFlag = std::any_of(drawn.images.begin(), drawn.images.end(), [&](const auto& r) {
            // A smaller depth is nearer the viewer: 0.699 puts the flag 0.001 in front of the
            // counter at 0.7. The tolerance absorbs float rounding.
            return r.texture == flag && r.source == sRect{0, 0, 128, 85} && std::abs(r.depth - 0.699f) < 1e-5f;
        });
        EXPECT_TRUE(hasFlag) << c.name;
        unit->commander = nullptr;
    }
}

// Cells are 128 by 100. The level picks the column: level 2 starts at 1 * 128 = 128 and level 3 at
// 256. Level 5 starts at 384, the fourth column, and not at 512, which is where the harbour's
// symbol lies.
TEST_F(UnitDrawTest, SymbolCells) {
    struct sCase {
        int type, level;
        sRect cell;
    };
    const sCase cases[] = {
        {kInfantry, 1, {0, 0, 128, 100}}, {kMechanizedCorps, 2, {128, 600, 256, 700}},
        {kArmouredCorps, 3, {256, 700, 384, 800}}, {kAirborne, 5, {384, 400, 512, 500}},
        {kArtificialHarbour, 1, {512, 600, 640, 700}},
    };
    for (const sCase& c : cases) {
        cJednostkaLadowa* unit = world.AddLand(2, 1, 1, c.type);
        unit->level = c.level;
        const sDrawn drawn = Record([&] { unit->Draw(0, 0, 0.7f, 0); });
        ASSERT_GE(drawn.images.size(), 2u);
        // Image 0 is the background, so the symbol is image 1.
        EXPECT_EQ(drawn.images[1].source, c.cell) << c.type;
    }
}

TEST_F(UnitDrawTest, AirCounterShowsItsTypeAndOverlay) {
    cJednostkaLotnicza* unit = world.AddAir(1, 1, 1, kStrategicBomber);
    unit->level = 2;
    unit->spottedLevel = 5;
    unit->SetActionPoints(1);
    const sDrawn drawn = Record([&] { unit->Draw(0, 0, 0.7f, 1); });
    ASSERT_GE(drawn.images.size(), 4u);
    EXPECT_EQ(drawn.images[0].source, (sRect{768, 500, 896, 600}));
    EXPECT_EQ(drawn.images[1].source, (sRect{768, 100, 896, 200}));
    EXPECT_EQ(drawn.images[2].texture, gTextureSlots[kUnitSheet].texture);  // the overlay
    EXPECT_FLOAT_EQ(drawn.images[2].depth, 0.7f);
    // Level 2 (image 1), attack and action points blinking on an odd frame, low supply.
    EXPECT_EQ(drawn.Markers(), (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {4, 1}, {5, 1}}));
    // An unseen enemy air unit shows its counter, flag and name, no overlay.
    unit->owner = 2;
    // With the owner changed to country 2, level 0 hides the details: only background, symbol and
    // flag remain of the images.
    unit->spottedLevel = 0;
    const sDrawn hidden = Record([&] { unit->Draw(0, 0, 0.7f, 1); });
    EXPECT_EQ(hidden.images.size(), 3u);
    EXPECT_EQ(hidden.texts.size(), 2u);
}

// A panel rectangle of width 83 is half the normal cell width of 166, so every offset and size
// inside the counter is halved.
TEST_F(UnitDrawTest, DrawExtraScalesTheCounterToTheRectangle) {
    cJednostkaLadowa* unit = world.AddLand(1, 1, 1, kInfantry);
    std::vector<cSprite::sRecord> images;
    // The recorder is attached by hand here, since the test also checks that DrawExtra leaves the
    // sprite closed.
    sprite.SetRecorder(&images);
    unit->DrawExtra({166, 332, 83, 60});
    // Detached before the checks, so the sprite does not keep a pointer to a local vector.
    sprite.SetRecorder(nullptr);
    ASSERT_FALSE(images.empty());
    // Half size: the 76-pixel counter at (45, 53) of the 166-pixel cell becomes 38 pixels at (166 + 22.5, 332 + 26.5).
    EXPECT_NEAR(images[0].bottomRight.x - images[0].topLeft.x, 38.0f, 0.6f);
    EXPECT_NEAR(images[0].topLeft.x, 166 + 22.5f, 0.6f);
    EXPECT_NEAR(images[0].topLeft.y, 332 + 26.5f, 0.6f);
    EXPECT_FALSE(sprite.IsOpen());
    EXPECT_TRUE(gShowUnitName);  // the preference is back
    // A scaling left in the transform would also shrink whatever is drawn next.
    EXPECT_EQ(sprite.GetTransform(), sTransform2D::Identity());
}

}  // namespace
