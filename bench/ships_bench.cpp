// Ships: the naval visibility pass over every sea node of the demo scenario (as each hand-over runs it,
// with its log lines), and a map frame with the sea nodes' ship counters against the same frame without them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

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
#include "shell/player_makers.h"
#include "units/naval_visibility.h"

#include "bench_demo.h"

namespace {

void BM_NavalVisibilityAll(benchmark::State& state) {
    cGame* game = LoadDemoGame("/tmp/brv-bench-ships-ConsoleOut.txt", std::make_unique<cHeadlessHost>());
    if (!game) {
        state.SkipWithError("no demo scenario");
        return;
    }
    const int viewer = static_cast<int>(state.range(0));
    for (auto _ : state) CalculateNavalVisibilityAll(viewer, false);
    state.counters["nodes"] = static_cast<double>(game->seaGraph.NodeCount());
    DeleteCurrentGame();
}
BENCHMARK(BM_NavalVisibilityAll)->Name("CalculateNavalVisibilityAll")->ArgName("viewer")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

// The North Sea at the player's middle zoom, as the United Kingdom sees it; without ships every node's shown
// ships are taken away (the counts stay).
void BM_MapFrameShips(benchmark::State& state) {
    const bool ships = state.range(0) != 0;
    gConsole.OpenAt("/tmp/brv-bench-ships-map-ConsoleOut.txt");
    if (!EnterBenchGameFolder()) {
        state.SkipWithError("no game folder");
        return;
    }
    setenv("SDL_VIDEODRIVER", std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "offscreen", 1);
    setenv("BRV_RENDERER", "software", 1);
    Settings::Load();
    gResolutionX = 1280;
    gResolutionY = 720;
    gMapMode = 0;
    gShowUnit = gShowUnitName = true;
    if (CreateAppWindow(L"bench", 1280, 720, false) != S_OK) {
        state.SkipWithError("no window");
        return;
    }
    GuiLayout::Load(LayoutFileName(1280, 720));
    cSprite sprite;
    gSprite = &sprite;
    InstallGamePlayers();
    LoadNewScenario({L"data/scenarios/Europe1939/%s", kStartNewGame}, std::make_unique<cHeadlessHost>());
    cGame& game = *CurrentGame();
    game.saveSettingsOnEnd = false;
    game.controller.viewingCountry = game.CountryById(1);
    game.RecalculateVisibility(game.controller.viewingCountry);
    if (!ships)
        for (sWezelGrafuMorz& node : game.seaGraph.Nodes()) node.shownOwnUnit = node.shownEnemyUnit = nullptr;
    cMap& map = *game.map;
    const float zoom = 0.6f;
    map.ShowAt(zoom, 83.0f * 28, 98.0f * 42);
    SelectCityAppearanceForZoom(zoom);
    SelectUnitAppearanceForZoom(zoom);
    gMapGlobals.drawMode = 0;
    size_t sprites = 0;
    for (auto _ : state) {
        if (BeginScene() != S_OK) continue;
        ClearScene(kOpaqueBlack);
        sprites = DrawMapScreen(map, true).sprites;
        std::vector<uint32_t> corner;
        ReadPixels({0, 0, 1, 1}, corner);
        EndScene();
    }
    state.counters["sprites"] = static_cast<double>(sprites);
    DeleteCurrentGame();
    gSprite = nullptr;
    DestroyAppWindow();
}
BENCHMARK(BM_MapFrameShips)->Name("MapFrameShips")->ArgName("ships")->Arg(0)->Arg(1)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
