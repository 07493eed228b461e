// The map screen's speed: the demo scenario at 1280 x 720 and at 1920 x 1080 on the software renderer, every
// layer on, at the player's zoom levels 0 (nearest) to 1 (the whole map's width), the view still or scrolling
// as the player scrolls it (1000 screen pixels a second at 60 frames a second, back and forth). Each frame is
// drawn whole. With BRV_RENDERER=gl and SDL_VIDEODRIVER=x11 under Xvfb they time the GL the game draws with
// instead, each frame presented.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string_view>

#include <unistd.h>

#include "countries/country.h"
#include "framework/gui_layout.h"
#include "framework/preferences.h"
#include "framework/skins.h"
#include "framework/texture.h"
#include "game/game.h"
#include "game/game_host.h"
#include "kit/console.h"
#include "map/hex_map.h"
#include "map/map_screen.h"
#include "platform/app.h"
#include "platform/render.h"
#include "platform/render_backend.h"
#include "shell/player_makers.h"

#include "bench_demo.h"

namespace {

void MapScreenAt(benchmark::State& state, int width, int height) {
    const float level = static_cast<float>(state.range(0)) / 100.0f;
    gConsole.OpenAt("/tmp/brv-bench-map-ConsoleOut.txt");
    if (!EnterBenchGameFolder()) {
        state.SkipWithError("no game folder");
        return;
    }
    setenv("SDL_VIDEODRIVER", std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "offscreen", 1);
    // BRV_RENDERER set beforehand picks another (with SDL_VIDEODRIVER=x11 under Xvfb, the GL the game uses);
    // its frames are then presented too, as the game presents them.
    setenv("BRV_RENDERER", "software", 0);
    const bool present = std::string_view(std::getenv("BRV_RENDERER")) != "software";
    Settings::Load();
    gResolutionX = width;
    gResolutionY = height;
    gMapMode = 0;
    gShowGrid = gShowWeather = gShowAPLeft = gShowCityName = gShowSeaZoneName = gShowSeaZonesBorders = true;
    gShowUnit = gShowUnitName = true;
    gOwnershipMode = 3;
    gBorderMode = 2;
    gMinimapOwnershipMode = 1;
    if (CreateAppWindow(L"bench", width, height, false) != S_OK) {
        state.SkipWithError("no window");
        return;
    }
    GuiLayout::Load(LayoutFileName(width, height));
    cSprite sprite;
    gSprite = &sprite;
    sLoadRequest request;
    request.folderPattern = L"data/scenarios/Europe1939/%s";
    InstallGamePlayers();
    LoadNewScenario(request, std::make_unique<cHeadlessHost>());
    cGame& game = *CurrentGame();
    game.saveSettingsOnEnd = false;
    game.controller.viewingCountry = game.controller.GetCurrentCountry();
    game.RecalculateVisibility(game.controller.viewingCountry);
    game.RenderMinimap();
    cMap& map = *game.map;
    // The zoom of the player's level, as the mouse wheel sets it.
    const float mapWidth = 83.0f * static_cast<float>(map.GetWidth());
    const float zoom = width / (width + (mapWidth - width) * level);
    const float startX = 83.0f * 35, startY = 98.0f * 60;
    map.ShowAt(zoom, startX, startY);
    const bool scrolling = state.range(1) != 0;
    const float step = 1000.0f / 60.0f / zoom;  // map units a frame
    SelectCityAppearanceForZoom(zoom);
    SelectUnitAppearanceForZoom(zoom);
    gMapGlobals.drawMode = 0;

    size_t sprites = 0;
    int frames = 0;
    long tiles = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (scrolling) {
            // Two seconds one way, two seconds back, and a little down and up with it.
            const int phase = frames % 240;
            const float along = static_cast<float>(phase < 120 ? phase : 240 - phase);
            map.SetCameraPosition(startX + along * step, startY + along * step / 4.0f);
        }
        if (BeginScene() != S_OK) continue;
        ClearScene(kOpaqueBlack);
        const sMapFrameCounts counts = DrawMapScreen(map, true);
        sprites = counts.sprites;
        tiles += counts.tilesDrawn + counts.tilesAhead;
        std::vector<uint32_t> corner;
        ReadPixels({0, 0, 1, 1}, corner);  // waits for the renderer to finish the frame
        EndScene();
        if (cRenderBackend* backend = CurrentBackend(); backend && present) backend->Present();
        ++frames;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["fps"] = seconds > 0 ? frames / seconds : 0.0;
    state.counters["sprites"] = static_cast<double>(sprites);
    state.counters["tiles_per_frame"] = frames > 0 ? static_cast<double>(tiles) / frames : 0.0;
    DeleteCurrentGame();
    gSprite = nullptr;
    DestroyAppWindow();
}
void BM_MapScreen(benchmark::State& state) { MapScreenAt(state, 1280, 720); }
void BM_MapScreenFullHd(benchmark::State& state) { MapScreenAt(state, 1920, 1080); }

BENCHMARK(BM_MapScreen)->Name("MapScreen")->ArgNames({"level", "scrolling"})->ArgsProduct({{0, 25, 50, 75, 100}, {0, 1}})->Iterations(120)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MapScreenFullHd)->Name("MapScreen1920x1080")->ArgNames({"level", "scrolling"})->ArgsProduct({{0, 25, 50, 75, 100}, {0, 1}})->Iterations(120)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
