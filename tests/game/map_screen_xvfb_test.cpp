// The map screen in a real window: the demo scenario loaded by the game's loader, drawn at zoom 1 and at the
// fit zoom; the pixels of a water, forest, city and unit hex against the skin's cells and the owner's colour,
// the minimap's picture, colour layer and view outline, and the cached picture giving the same pixels, also
// after a change made while the view stood elsewhere.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "countries/country.h"
#include "framework/gui_layout.h"
#include "framework/preferences.h"
#include "framework/skins.h"
#include "framework/texture.h"
#include "game/game.h"
#include "game/game_host.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "map/map_screen.h"
#include "platform/app.h"
#include "platform/png_io.h"
#include "platform/render.h"
#include "platform/test_events.h"
#include "game_test_support.h"
#include "units/unit.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

int Distance(uint32_t a, uint32_t b) {
    return std::max({std::abs(int(RedOf(a)) - int(RedOf(b))), std::abs(int(GreenOf(a)) - int(GreenOf(b))),
                     std::abs(int(BlueOf(a)) - int(BlueOf(b)))});
}

uint32_t Over(uint32_t top, uint32_t bottom) {
    const double a = AlphaOf(top) / 255.0;
    auto ch = [&](unsigned t, unsigned b) { return static_cast<unsigned>(t * a + b * (1 - a) + 0.5); };
    return MakeArgb(255, ch(RedOf(top), RedOf(bottom)), ch(GreenOf(top), GreenOf(bottom)), ch(BlueOf(top), BlueOf(bottom)));
}

class MapScreenXvfbTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no X display";
        const std::filesystem::path built = BRV_GAME_DIR;
        for (const char* dir : {"data/scenarios/Europe1939", "data/gfx/[UnitsSkin]Counters", "data/gfx/[MapSkin]Normal"}) {
            folder.MakeFolder(dir);
            std::filesystem::copy(built / dir, folder.Path(dir), std::filesystem::copy_options::recursive);
        }
        std::filesystem::copy(built / "data/GUI_1280x720.csv", folder.Path("data/GUI_1280x720.csv"));
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        previousDriver = driver ? driver : "";
        setenv("BRV_RENDERER", "software", 1);
        ClearAppCallbacks();
        if (!UseVideoDriver("x11")) GTEST_SKIP() << "no X11 video";
        switched = true;
        ASSERT_EQ(CreateAppWindow(L"Brinevale", kWidth, kHeight, false), S_OK);
        Settings::Load(L"missing-settings.ini");
        gResolutionX = kWidth;
        gResolutionY = kHeight;
        gMapSkin = L"Normal";
        gUnitsSkin = L"Counters";
        gMapMode = 0;
        gShowGrid = gShowWeather = gShowAPLeft = gShowSeaZonesBorders = false;
        gShowUnit = true;
        gOwnershipMode = 0;
        gBorderMode = 0;
        gMinimapOwnershipMode = 1;
        GuiLayout::Load(L"data\\GUI_1280x720.csv");
        gSprite = &sprite;
        sLoadRequest request;
        request.folderPattern = L"data/scenarios/Europe1939/%s";
        LoadNewScenario(request, std::make_unique<cHeadlessHost>());
        game = CurrentGame();
        ASSERT_NE(game, nullptr);
        game->saveSettingsOnEnd = false;
        game->controller.viewingCountry = game->controller.GetCurrentCountry();
        game->RecalculateVisibility(game->controller.viewingCountry);
        game->RenderMinimap();
        ASSERT_TRUE(LoadPngFile(folder.Path("data/gfx/[MapSkin]Normal/terrain.png"), terrain));
        ASSERT_TRUE(LoadPngFile(folder.Path("data/gfx/[MapSkin]Normal/others.png"), others));
        ASSERT_TRUE(LoadPngFile(folder.Path("data/gfx/[UnitsSkin]Counters/units.png"), units));
    }
    void TearDown() override {
        if (!switched) return;
        DeleteCurrentGame();
        DropMapScreenCache();
        SetMapAnimationFrameForTests(-1);
        gSprite = nullptr;
        DestroyAppWindow();
        ClearAppCallbacks();
        UseVideoDriver(previousDriver.empty() ? "offscreen" : previousDriver);
        unsetenv("BRV_RENDERER");
    }

    sMapFrameCounts Frame(const char* screenshot) {
        sMapFrameCounts counts;
        SetFrameRenderCallback([&](double, float) {
            if (BeginScene() != S_OK) return;
            ClearScene(kOpaqueBlack);
            counts = DrawMapScreen(*game->map, true);
            ASSERT_TRUE(ReadPixels({0, 0, kWidth, kHeight}, pixels));
            if (const char* dir = std::getenv("BRV_SCREENSHOT_DIR")) SaveBackBufferPng(std::string(dir) + "/" + screenshot);
            EndScene();
        });
        RunOneFrame();
        SetFrameRenderCallback(nullptr);
        return counts;
    }
    uint32_t At(float x, float y) const {
        const int ix = static_cast<int>(x), iy = static_cast<int>(y);
        if (ix < 0 || iy < 0 || ix >= kWidth || iy >= kHeight) return 0;
        return pixels[size_t(iy) * kWidth + ix] | 0xFF000000u;
    }
    static uint32_t Pixel(const sArgbImage& image, int x, int y) { return image.pixels[size_t(y) * image.width + x]; }
    // The first hex near the screen's middle that passes the test.
    sHex* Find(const std::function<bool(const sHex&)>& wanted) {
        cMap& map = *game->map;
        int c0, c1, r0, r1;
        map.VisibleHexRange(c0, c1, r0, r1);
        for (int r = r0 + 2; r <= r1 - 2; ++r)
            for (int c = c0 + 2; c <= c1 - 2; ++c) {
                float x, y;
                map.HexScreenPosition(c, r, x, y);
                const float z = gMapGlobals.currentZoom;
                if (x * z < 0 || y * z < 0 || (x + 166) * z >= kWidth || (y + 166) * z >= kHeight) continue;
                sHex& hex = map.GetHex(c, r);
                if (map.Eyecandy(c, r).layer == 100 && hex.anchoredSeaNode == 0 && wanted(hex)) return &hex;
            }
        return nullptr;
    }
    // The screen point of a pixel of a hex's 166-pixel cell.
    void Point(const sHex& hex, float cellX, float cellY, float& x, float& y) const {
        game->map->HexScreenPosition(hex.column, hex.row, x, y);
        x = (x + cellX) * gMapGlobals.currentZoom;
        y = (y + cellY) * gMapGlobals.currentZoom;
    }

    GameFolder folder;
    std::string previousDriver;
    bool switched = false;
    cSprite sprite;
    cGame* game = nullptr;
    std::vector<uint32_t> pixels;
    sArgbImage terrain, others, units;
};

TEST_F(MapScreenXvfbTest, HexesCountersAndMinimapAtZoomOneAndFit) {
    cMap& map = *game->map;
    // At zoom 1 around the first land unit of the viewing country that has sea, forest and a city in view.
    auto forestFree = [](const sHex& h) {
        return h.terrain == TERRAIN_FOREST && !h.unit && !h.city && h.riverSides == 0 && h.weather == WEATHER_GOOD;
    };
    auto water = [](const sHex& h) { return h.IsWater() && h.riverSides == 0 && !h.unit; };
    auto cityFree = [](const sHex& h) { return h.city && !h.unit && h.riverSides == 0 && h.city->type != CITY_RESOURCES; };
    const cJednostkaLadowa* unit = nullptr;
    for (const cJednostkaLadowa* u : game->units.landUnits) {
        if (u->spottedLevel == 0) continue;
        map.ShowAt(1.0f, 83.0f * u->column, 98.0f * u->row);
        if (Find(forestFree) && Find(water) && Find(cityFree)) {
            unit = u;
            break;
        }
    }
    ASSERT_NE(unit, nullptr) << game->units.landUnits.size() << " land units";
    SelectCityAppearanceForZoom(1.0f);
    SelectUnitAppearanceForZoom(1.0f);
    Frame("map_zoom1.png");
    const int tolerance = 12;
    float x, y;

    sHex* sea = Find(water);
    ASSERT_NE(sea, nullptr);
    Point(*sea, 83, 83, x, y);
    const sRect waterCell = AtlasCell(sea->tileVariant % 6, 0);
    EXPECT_LE(Distance(At(x, y), Pixel(terrain, waterCell.left + 82, waterCell.top + 82)), tolerance) << "water";

    // Forest: a point where the good-weather trees are opaque.
    sHex* forest = Find(forestFree);
    ASSERT_NE(forest, nullptr);
    const sRect trees = AtlasCell(forest->tileVariant % 6, 6);
    int treeX = -1, treeY = -1;
    for (int yy = 50; yy < 120 && treeX < 0; ++yy)
        for (int xx = 50; xx < 120; ++xx)
            if (AlphaOf(Pixel(terrain, trees.left + xx, trees.top + yy)) == 255 &&
                AlphaOf(Pixel(terrain, trees.left + xx + 1, trees.top + yy + 1)) == 255 &&
                AlphaOf(Pixel(terrain, trees.left + xx - 1, trees.top + yy - 1)) == 255) {
                treeX = xx;
                treeY = yy;
                break;
            }
    ASSERT_GE(treeX, 0);
    Point(*forest, treeX + 0.5f, treeY + 0.5f, x, y);
    EXPECT_LE(Distance(At(x, y), Pixel(terrain, trees.left + treeX, trees.top + treeY)), tolerance) << "forest";

    // A city without a unit: an opaque pixel of its picture.
    sHex* city = Find(cityFree);
    ASSERT_NE(city, nullptr);
    const int cityX = 1 + 167 * (city->tileVariant % 6 % 3);
    int px = -1, py = -1;
    for (int yy = 60; yy < 100 && px < 0; ++yy)
        for (int xx = 55; xx < 110; ++xx)
            if (AlphaOf(Pixel(others, cityX + xx, 502 + yy)) == 255 && AlphaOf(Pixel(others, cityX + xx + 1, 502 + yy + 1)) == 255 &&
                AlphaOf(Pixel(others, cityX + xx - 1, 502 + yy - 1)) == 255 && AlphaOf(Pixel(others, cityX + xx + 1, 502 + yy - 1)) == 255) {
                px = xx;
                py = yy;
                break;
            }
    ASSERT_GE(px, 0);
    Point(*city, px + 0.5f, py + 0.5f, x, y);
    EXPECT_LE(Distance(At(x, y), Pixel(others, cityX + px, 502 + py)), tolerance) << "city";

    // The unit: its card tinted with the owner's colour, left of the symbol.
    const uint32_t owner = game->CountryColour(unit->owner);
    const sHex& unitHex = map.GetHex(unit->column, unit->row);
    Point(unitHex, 62.5f, 76.5f, x, y);
    const uint32_t card = Pixel(units, 640 + (62 - 45) * 128 / 76, 500 + (76 - 53) * 100 / 60);
    const uint32_t tinted = MakeArgb(255, RedOf(card) * RedOf(owner) / 255, GreenOf(card) * GreenOf(owner) / 255,
                                     BlueOf(card) * BlueOf(owner) / 255);
    EXPECT_LE(Distance(At(x, y), tinted), tolerance) << "unit card";

    // The minimap: its picture alone (no colour layer) against the picture with the layer: at sea the same,
    // on land half covered by the controller's colour; and the red view outline.
    const sIntRect& r = map.View().minimapRect;
    ASSERT_GT(r.width, 0);
    auto minimapPoint = [&](const sHex& hex, float& mx, float& my) {
        mx = r.x + (hex.column + 0.5f) / map.GetWidth() * r.width;
        my = r.y + (hex.row + 0.5f) / map.GetHeight() * r.height;
    };
    const sHex& land = map.GetHex(unit->column, unit->row);
    float seaX, seaY, landX, landY;
    minimapPoint(*sea, seaX, seaY);
    minimapPoint(land, landX, landY);
    const uint32_t seaLayered = At(seaX, seaY), landLayered = At(landX, landY);
    const auto& outline = map.View().viewOutline;
    EXPECT_EQ(At(outline[0][0] + 2, outline[0][1]) & 0xFFFFFFu, 0xFF0000u) << "view outline";
    gMinimapOwnershipMode = 0;
    Frame("map_minimap_picture.png");
    gMinimapOwnershipMode = 1;
    EXPECT_LE(Distance(seaLayered, At(seaX, seaY)), 2) << "minimap sea";
    const uint32_t controller = (game->CountryColour(land.controller) & 0xFFFFFFu) | 0x80000000u;
    EXPECT_LE(Distance(landLayered, Over(controller, At(landX, landY))), 6)
        << "minimap land " << std::hex << landLayered << " " << controller << " " << At(landX, landY);
    EXPECT_GT(Distance(landLayered, At(landX, landY)), 0) << "the colour layer shows";

    // At the fit zoom the whole map shows: the water hex is still water, the minimap still there.
    map.ShowAt(map.View().fitZoom, 83.0f * map.GetWidth() / 2, 98.0f * map.GetHeight() / 2);
    SelectCityAppearanceForZoom(map.View().fitZoom);
    SelectUnitAppearanceForZoom(map.View().fitZoom);
    Frame("map_fit.png");
    Point(*sea, 83, 83, x, y);
    EXPECT_LE(Distance(At(x, y), Pixel(terrain, waterCell.left + 82, waterCell.top + 82)), 40) << "water at fit zoom";
    Point(unitHex, 83, 83, x, y);
    EXPECT_GT(Distance(At(x, y), Pixel(terrain, waterCell.left + 82, waterCell.top + 82)), 40) << "land at fit zoom";
}

TEST_F(MapScreenXvfbTest, CachedPictureGivesTheSamePixels) {
    cMap& map = *game->map;
    map.ShowAt(1.0f, 83.0f * 35, 98.0f * 55);
    SelectCityAppearanceForZoom(1.0f);
    SelectUnitAppearanceForZoom(1.0f);
    SetMapAnimationFrameForTests(2);  // the counters' markers blink with the clock otherwise
    UseMapScreenCache(false);
    Frame("map_every_sprite.png");
    const std::vector<uint32_t> everySprite = pixels;
    UseMapScreenCache(true);
    EXPECT_FALSE(Frame("map_first.png").fromCache);  // the tiles are drawn
    EXPECT_EQ(pixels, everySprite);
    EXPECT_TRUE(Frame("map_from_cache.png").fromCache);
    EXPECT_EQ(pixels, everySprite);
    EXPECT_TRUE(Frame("map_from_cache_again.png").fromCache);
    EXPECT_EQ(pixels, everySprite);
    // A change behind the units draws them anew.
    map.GetHex(35, 55).fortLevel = map.GetHex(35, 55).city ? 0 : 3;
    map.GetHex(35, 55).highlightBits = 1;
    EXPECT_FALSE(Frame("map_changed.png").fromCache);
}

// Scrolling draws the tiles that come into view and moves the others: the frame is the one tiles drawn afresh
// give there, and at zoom 1 fresh tiles give the frame every image gives, pixel for pixel. (Tiles stand at the
// nearest whole pixel, and an image at a fraction of a pixel, as the cities' signs, may land one pixel over in
// a tile drawn from another view: a few hundred pixels of a frame at most.)
int Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (size_t k = 0; k < a.size(); ++k) n += (a[k] | 0xFF000000u) != (b[k] | 0xFF000000u);
    return n;
}

TEST_F(MapScreenXvfbTest, ScrollingMovesTheTilesAndDrawsTheNewOnes) {
    cMap& map = *game->map;
    SetMapAnimationFrameForTests(2);
    for (const float zoom : {1.0f, 0.5f, 0.37f}) {
        SCOPED_TRACE(zoom);
        SelectCityAppearanceForZoom(zoom);
        SelectUnitAppearanceForZoom(zoom);
        // More than a tile's width across, a little down.
        const float x = 83.0f * 35, y = 98.0f * 55, dx = 300.0f / zoom, dy = 26.0f / zoom;
        UseMapScreenCache(false);
        map.ShowAt(zoom, x + dx, y + dy);
        Frame("map_scrolled_every_sprite.png");
        const std::vector<uint32_t> everySprite = pixels;
        UseMapScreenCache(true);
        EXPECT_FALSE(Frame("map_scrolled_fresh_tiles.png").fromCache);
        const std::vector<uint32_t> freshTiles = pixels;
        if (zoom == 1.0f) {
            EXPECT_EQ(Differing(freshTiles, everySprite), 0);
        }
        DropMapScreenCache();
        map.ShowAt(zoom, x, y);
        const int allTiles = Frame("map_before_scrolling.png").tilesDrawn;
        EXPECT_GE(allTiles, 5 * 3);
        EXPECT_TRUE(Frame("map_before_scrolling_again.png").fromCache);
        map.SetCameraPosition(x + dx, y + dy);
        const int most = 500;
        // Two columns of tiles at most came into view, of four rows at most.
        const sMapFrameCounts scrolled = Frame("map_scrolled.png");
        EXPECT_FALSE(scrolled.fromCache);
        EXPECT_GT(scrolled.tilesDrawn, 0);
        EXPECT_LE(scrolled.tilesDrawn, 2 * 4);
        EXPECT_LE(Differing(pixels, freshTiles), most);
        EXPECT_TRUE(Frame("map_scrolled_again.png").fromCache);
        EXPECT_LE(Differing(pixels, freshTiles), most);
    }
}

// A scroll a few pixels a frame finds the tiles coming into view drawn in the frames before, a few a frame, and
// the picture is still the one every image gives.
TEST_F(MapScreenXvfbTest, AScrollFindsItsTilesDrawnAhead) {
    cMap& map = *game->map;
    SetMapAnimationFrameForTests(2);
    for (const float zoom : {1.0f, 0.5f}) {
        SCOPED_TRACE(zoom);
        SelectCityAppearanceForZoom(zoom);
        SelectUnitAppearanceForZoom(zoom);
        DropMapScreenCache();
        const float x = 83.0f * 30, y = 98.0f * 50;
        map.ShowAt(zoom, x, y);
        Frame("map_before_scroll.png");
        int visibleDrawn = 0, aheadDrawn = 0, mostAhead = 0;
        constexpr int kFrames = 90;
        for (int k = 1; k <= kFrames; ++k) {
            map.SetCameraPosition(x + 12.0f / zoom * k, y + 5.0f / zoom * k);
            const sMapFrameCounts counts = Frame("map_scrolling.png");
            // Once the first row and column ahead are drawn (a tile a frame), the screen finds every tile ready.
            if (k > 30) visibleDrawn += counts.tilesDrawn;
            aheadDrawn += counts.tilesAhead;
            mostAhead = std::max(mostAhead, counts.tilesAhead);
        }
        // 1080 pixels across, 450 down: four columns and a row or two of tiles came into view.
        EXPECT_EQ(visibleDrawn, 0);
        EXPECT_GE(aheadDrawn, 4 * 2);
        EXPECT_LE(mostAhead, 2);
        // The frame fresh tiles give there (at zoom 1 the one every image gives).
        const std::vector<uint32_t> scrolled = pixels;
        DropMapScreenCache();
        Frame("map_scrolled_fresh_tiles.png");
        EXPECT_LE(Differing(scrolled, pixels), zoom == 1.0f ? 0 : 500);
    }
}

}  // namespace

// A change behind the units made while the view stands elsewhere shows at once: on the screen now, and on
// tiles kept from a view scrolled away from and then back to. Each frame is the one fresh tiles give there.
TEST_F(MapScreenXvfbTest, ChangesBehindTheUnitsShowAtOnceWhileScrolledAndAfterScrollingBack) {
    cMap& map = *game->map;
    SetMapAnimationFrameForTests(2);
    gOwnershipMode = 1;
    gBorderMode = 1;
    // The land hex whose cell's middle lies nearest the screen point, in the view shown now.
    auto landNear = [&](float screenX, float screenY) -> sHex* {
        int c0, c1, r0, r1;
        map.VisibleHexRange(c0, c1, r0, r1);
        sHex* best = nullptr;
        float bestDistance = 0.0f;
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                sHex& hex = map.GetHex(c, r);
                if (hex.IsWater() || hex.owner == 0 || hex.controller == 0) continue;
                float x, y;
                Point(hex, 83, 83, x, y);
                const float d = std::abs(x - screenX) + std::abs(y - screenY);
                if (!best || d < bestDistance) best = &hex, bestDistance = d;
            }
        return best;
    };
    // Another country, of another colour.
    auto otherCountry = [&](const sHex& hex) {
        for (int id = 1; id < 256; ++id)
            if (game->CountryColour(id) != 0 && game->CountryColour(id) != game->CountryColour(hex.controller)) return id;
        return 0;
    };
    struct sChange {
        const char* what;
        std::function<void(sHex& both, sHex& firstOnly)> make;
    };
    const std::vector<sChange> changes = {
        {"control of a hex",
         [&](sHex& both, sHex& firstOnly) {
             both.SetController(map, otherCountry(both));
             firstOnly.SetController(map, otherCountry(firstOnly));
         }},
        {"a fort",
         [&](sHex& both, sHex& firstOnly) {
             for (sHex* hex : {&both, &firstOnly}) hex->fortLevel = hex->fortLevel == 0 ? 3 : 0;
         }},
        {"the display mode", [&](sHex&, sHex&) { gMapGlobals.drawMode = 2; }},
    };
    for (const float zoom : {1.0f, 0.5f}) {
        SelectCityAppearanceForZoom(zoom);
        SelectUnitAppearanceForZoom(zoom);
        for (const sChange& change : changes) {
            SCOPED_TRACE(std::string(change.what) + " at zoom " + std::to_string(zoom));
                        gMapGlobals.drawMode = 0;
            const float x = 83.0f * 35, y = 98.0f * 55, dx = 400.0f / zoom, dy = 26.0f / zoom;
            DropMapScreenCache();
            UseMapScreenCache(true);
            map.ShowAt(zoom, x, y);
            Frame("map_change_first_view.png");
            const std::vector<uint32_t> firstBefore = pixels;
            sHex* firstOnly = landNear(100.0f, kHeight / 2.0f);
            map.SetCameraPosition(x + dx, y + dy);
            Frame("map_change_scrolled.png");
            sHex* both = landNear(kWidth / 2.0f, kHeight / 2.0f);
            ASSERT_NE(both, nullptr);
            ASSERT_NE(firstOnly, nullptr);
            ASSERT_NE(both, firstOnly);
            const sHex bothWas = *both, firstOnlyWas = *firstOnly;
            change.make(*both, *firstOnly);
            Frame("map_change_shown_scrolled.png");
            const std::vector<uint32_t> scrolled = pixels;
            map.SetCameraPosition(x, y);
            Frame("map_change_shown_back.png");
            const std::vector<uint32_t> back = pixels;
            // The same views drawn from no tiles.
            DropMapScreenCache();
            map.SetCameraPosition(x + dx, y + dy);
            Frame("map_change_fresh_scrolled.png");
            const std::vector<uint32_t> freshScrolled = pixels;
            DropMapScreenCache();
            map.SetCameraPosition(x, y);
            Frame("map_change_fresh_back.png");
            // The change is seen in the first view, and the frames are those fresh tiles give (a pixel over
            // for an image at a fraction of a pixel, as in the scrolling test; a stale tile differs by more).
            const int most = zoom == 1.0f ? 0 : 300;
            EXPECT_GT(Differing(pixels, firstBefore), 600);
            EXPECT_LE(Differing(back, pixels), most);
            EXPECT_LE(Differing(scrolled, freshScrolled), most);
            both->SetController(map, bothWas.controller);
            firstOnly->SetController(map, firstOnlyWas.controller);
            both->fortLevel = bothWas.fortLevel;
            firstOnly->fortLevel = firstOnlyWas.fortLevel;
            gMapGlobals.drawMode = 0;
        }
    }
    gMapGlobals.drawMode = 0;
}
