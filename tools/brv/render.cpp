// brv render: one frame of the map drawn offscreen into a PNG, from a scenario through the game's loader or
// from a bare map.brv.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "tools/brv/brv_common.h"
#include "countries/country.h"
#include "framework/gui_layout.h"
#include "framework/preferences.h"
#include "framework/skins.h"
#include "framework/texture.h"
#include "game/game.h"
#include "game/game_host.h"
#include "kit/console.h"
#include "kit/fatal.h"
#include "kit/format.h"
#include "kit/text_codec.h"
#include "map/hex_map.h"
#include "map/map_draw.h"
#include "map/map_screen.h"
#include "platform/app.h"
#include "platform/render.h"

#include "kit/poison.h"

namespace brv {
namespace {

struct sRenderRequest {
    std::string source;
    std::string output;
    int width = 1280;
    int height = 720;
    bool fit = false;
    float zoom = 1.0f;
    bool centre = false;
    int column = 0;
    int row = 0;
    int mode = -1;  // -1: the player's preference
    std::string decorations;
    int viewer = 0;  // 0: the first country to move
    int hover = 0;   // a sea node whose hover box is drawn beside its main hex; 0 none
};

bool ParsePair(const std::string& text, char separator, long long low, long long high, int& a, int& b) {
    const size_t at = text.find(separator);
    if (at == std::string::npos) return false;
    long long first = 0, second = 0;
    if (!ParseNumber(text.substr(0, at), low, high, first) || !ParseNumber(text.substr(at + 1), low, high, second))
        return false;
    a = static_cast<int>(first);
    b = static_cast<int>(second);
    return true;
}

// The log's WARNING and ERROR lines, echoed to standard error once the frame is drawn (or the load failed);
// a line ending in ':' takes the next one with it (the path of a file that could not be read).
void EchoProblems(const std::string& logPath) {
    gConsole.Flush();
    std::string bytes;
    if (!ReadFileBytes(logPath, bytes)) return;
    const std::wstring text = DecodeUtf16le(bytes);
    bool takeNext = false;
    for (std::wstring_view line : SplitLines(std::wstring_view(text))) {
        const bool problem = line.starts_with(L"WARNING") || line.starts_with(L"ERROR");
        if (problem || takeNext) std::fprintf(stderr, "%s\n", EncodeUtf8(line).c_str());
        takeNext = problem && line.ends_with(L":");
    }
}

}  // namespace

// brv render <scenario folder | map.brv> <out.png> [--size WxH] [--zoom Z|fit] [--centre C,R] [--mode 0|1|2]
// [--decorations FOLDER] [--viewer ID] [--hover NODE]
int RunRender(const Arguments& args) {
    sRenderRequest r;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--size" && hasValue) {
            if (!ParsePair(args[++i], 'x', 64, 8192, r.width, r.height)) return Usage("render: --size WxH, 64 to 8192");
        } else if (arg == "--zoom" && hasValue) {
            const std::string& value = args[++i];
            if (value == "fit") {
                r.fit = true;
            } else {
                char* end = nullptr;
                const double zoom = std::strtod(value.c_str(), &end);
                if (value.empty() || *end != '\0' || !(zoom >= 0.01 && zoom <= 4.0))
                    return Usage("render: --zoom takes a number from 0.01 to 4, or fit");
                r.zoom = static_cast<float>(zoom);
            }
        } else if (arg == "--centre" && hasValue) {
            if (!ParsePair(args[++i], ',', 0, 100000, r.column, r.row)) return Usage("render: --centre C,R");
            r.centre = true;
        } else if (arg == "--mode" && hasValue) {
            long long mode = 0;
            if (!ParseNumber(args[++i], 0, 2, mode)) return Usage("render: --mode 0, 1 or 2");
            r.mode = static_cast<int>(mode);
        } else if (arg == "--decorations" && hasValue) {
            r.decorations = args[++i];
        } else if ((arg == "--viewer" || arg == "--hover") && hasValue) {
            long long id = 0;
            if (!ParseNumber(args[++i], 1, 65535, id)) return Usage(("render: " + arg + " takes an ID").c_str());
            (arg == "--viewer" ? r.viewer : r.hover) = static_cast<int>(id);
        } else if (!arg.empty() && arg[0] != '-' && r.source.empty()) {
            r.source = arg;
        } else if (!arg.empty() && arg[0] != '-' && r.output.empty()) {
            r.output = arg;
        } else {
            return Usage(("render: unexpected argument " + arg).c_str());
        }
    }
    if (r.source.empty() || r.output.empty()) return Usage("render: a scenario folder (or map.brv) and an output PNG are needed");

    // The log goes to a file of its own; only its problems reach the terminal.
    const std::string logPath =
        (std::filesystem::temp_directory_path() / ("brv-render-" + std::to_string(::getpid()) + ".txt")).string();
    gConsole.OpenAt(logPath);
    SetFatalHandler([logPath](const std::wstring& message, int code) {
        EchoProblems(logPath);
        std::fprintf(stderr, "%s\n", EncodeUtf8(message).c_str());
        std::fflush(stdout);
        std::fflush(stderr);
        std::remove(logPath.c_str());
        std::_Exit(code);
    });
    auto fail = [&](const std::string& message) {
        EchoProblems(logPath);
        std::remove(logPath.c_str());
        std::fprintf(stderr, "brv: render: %s\n", message.c_str());
        return kExitFatalData;
    };

    Settings::Load();
    if (r.mode >= 0) gMapMode = r.mode;
    gResolutionX = r.width;
    gResolutionY = r.height;
    gMapGlobals.screenWidth = r.width;
    gMapGlobals.screenHeight = r.height;
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (CreateAppWindow(L"brv render", r.width, r.height, false) != S_OK) return fail("no window to draw in");
    cSprite sprite;
    gSprite = &sprite;
    // The minimap needs the layout of this screen size; without one the frame shows the map alone.
    const std::wstring layout = Format(L"data\\GUI_%ix%i.csv", r.width, r.height);
    const bool withLayout = FileExists(layout);
    if (withLayout) {
        GuiLayout::Load(layout);
        CreateLayoutFonts();
    }

    const std::filesystem::path source(r.source);
    std::unique_ptr<cMap> bareMap;
    cMap* map = nullptr;
    if (source.filename() == "map.brv") {
        if (!std::filesystem::is_regular_file(source)) return fail(r.source + " is no file");
        bareMap = std::make_unique<cMap>();
        bareMap->LoadFromFile(DecodeUtf8((source.parent_path() / "%s").string()));
        map = bareMap.get();
        LoadMapSkin(gMapSkin);
    } else {
        if (!std::filesystem::is_directory(source)) return fail(r.source + " is no scenario folder or map.brv");
        sLoadRequest request;
        request.folderPattern = LoadPatternOf(DecodeUtf8(r.source));
        request.mode = kStartNewGame;
        LoadNewScenario(request, std::make_unique<cHeadlessHost>());
        cGame& game = *CurrentGame();
        game.saveSettingsOnEnd = false;
        // The map as the first country to move sees it, or the country asked for.
        cCountry* viewer = game.controller.GetCurrentCountry();
        if (r.viewer != 0) {
            viewer = game.countries.ById(r.viewer);
            if (!viewer) {
                DeleteCurrentGame();
                DestroyAppWindow();
                return Usage("render: --viewer names no country");
            }
        }
        if (r.hover != 0 && !game.seaGraph.IsValidId(r.hover)) {
            DeleteCurrentGame();
            DestroyAppWindow();
            return Usage("render: --hover names no sea node");
        }
        game.controller.viewingCountry = viewer;
        game.RecalculateVisibility(viewer);
        game.RenderMinimap();
        map = game.map.get();
    }
    if (!r.decorations.empty()) {
        const std::wstring folder = DecodeUtf8(r.decorations);
        if (!map->LoadEyecandies(folder, &gMapSkin)) map->LoadEyecandies(folder, nullptr);
    }
    gMapGlobals.drawMode = gMapMode;
    const float zoom = r.fit ? map->View().fitZoom : r.zoom;
    // A hex's picture is a 166-pixel cell drawn from its corner, the hexagon at the cell's middle: the camera
    // aims at that middle (49 lower in an even column).
    const float x = r.centre ? 83.0f * static_cast<float>(r.column) + kAtlasCell / 2.0f
                             : 83.0f * static_cast<float>(map->GetWidth()) / 2.0f;
    const float y = r.centre ? 98.0f * static_cast<float>(r.row) + kAtlasCell / 2.0f + (IsEvenColumn(r.column) ? 49.0f : 0.0f)
                             : 98.0f * static_cast<float>(map->GetHeight()) / 2.0f;
    if (r.centre && !map->IsInside(r.column, r.row)) return fail("--centre lies off the map");
    map->ShowAt(zoom, x, y);
    SelectCityAppearanceForZoom(zoom);
    SelectUnitAppearanceForZoom(zoom);

    sMapFrameCounts counts;
    bool saved = false;
    SetFrameRenderCallback([&](double, float) {
        if (BeginScene() != S_OK) return;
        ClearScene(kOpaqueBlack);
        counts = DrawMapScreen(*map, withLayout && !bareMap);
        // The box the hint shows with the mouse resting on the node's main hex.
        if (cGame* game = CurrentGame(); game && r.hover != 0 && withLayout) {
            sWezelGrafuMorz& node = game->seaGraph.Node(r.hover);
            float hx = 0.0f, hy = 0.0f;
            map->HexScreenPosition(node.column, node.row, hx, hy);
            sprite.Begin(cSprite::kAlphaBlend);
            node.DrawHover((hx + kAtlasCell / 2.0f) * zoom + 20.0f, (hy + kAtlasCell / 2.0f) * zoom + 20.0f);
            sprite.End();
        }
        saved = SaveBackBufferPng(r.output);
        EndScene();
    });
    RunOneFrame();
    SetFrameRenderCallback(nullptr);
    if (!bareMap) DeleteCurrentGame();
    bareMap.reset();
    gSprite = nullptr;
    if (withLayout) ReleaseLayoutFonts();
    DestroyAppWindow();
    if (!saved) return fail("cannot write " + r.output);
    std::printf("hexes %d sprites %zu\n", counts.hexes, counts.sprites);
    std::fflush(stdout);
    EchoProblems(logPath);
    std::remove(logPath.c_str());
    return kExitDone;
}

}  // namespace brv

// LeakSanitizer: SDL's video and D-Bus and fontconfig's cache keep their buffers to the process's end by design.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libSDL2\nleak:libfontconfig\nleak:libX11\n";
}
