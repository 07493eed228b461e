// Drawing throughput: sprites per frame at 1920 x 1080 with and without depth sort, and the glyph cache.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "platform/app.h"
#include "platform/render.h"
#include "platform/text.h"

namespace {

// Times three things: scattered sprites drawn to a window, with and without depth sort, the same
// text drawn each frame, and the sprite's own CPU cost against a backend that draws nothing. The
// drawing benchmarks share one window, and the sprite ones also share one atlas, both made on
// first use and kept in function statics. Each timed iteration is a whole frame, from BeginScene
// to Present. The CPU-only benchmark destroys that window and installs its own backend, so the
// drawing benchmarks have to run before it.
constexpr int kScreenW = 1920, kScreenH = 1080;
constexpr double kFrameBudget = 1.0 / 60.0;

// One window for the whole run; the driver comes from SDL_VIDEODRIVER (offscreen when unset).
bool OpenWindow() {
    // Stays false after a failed attempt, so the next benchmark tries again; once true, later
    // calls return at once.
    static bool open = false;
    if (open) return true;
    // Has to come before the window is created, because SDL reads the variable when its video
    // starts. A driver already chosen by the caller is kept.
    setenv("SDL_VIDEODRIVER", std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "offscreen", 1);
    open = CreateAppWindow(L"bench", kScreenW, kScreenH, false) == S_OK;
    return open;
}

TextureId Atlas() {
    static TextureId atlas = 0;
    // Id 0 means not made yet.
    if (!atlas) {
        std::vector<uint32_t> pixels(512 * 512);
        // The OR forces the top byte to FF, so every pixel is opaque whatever the product gives: i
        // = 1 yields 0xFF3779B1.
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u);
        atlas = CreateTextureFromPixels(512, 512, pixels.data(), 512);
    }
    return atlas;
}

// A hex-sized tile (64 x 64 of a 512 x 512 atlas) at scattered places with scattered depths, each frame.
void SpriteFrames(benchmark::State& state, uint32_t flags) {
    if (!OpenWindow()) {
        state.SkipWithError("no window");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    TextureId atlas = Atlas();
    cSprite sprite;
    uint32_t seed = 12345;
    // Unsigned arithmetic wraps, so the fixed seed repeats the same sequence in every run, while
    // successive frames continue it and get different places.
    auto next = [&seed] { return seed = seed * 214013u + 2531011u; };
    for (auto _ : state) {
        BeginScene();
        ClearScene(kOpaqueBlack);
        sprite.Begin(cSprite::kAlphaBlend | flags);
        for (int i = 0; i < count; ++i) {
            uint32_t r = next();
            // The low three bits pick the column and the next three the row: r & 63 = 43 gives
            // column 3, row 5, so left 192 and top 320. The largest left is 448, which keeps right
            // within 512.
            sRect source{int(r & 7) * 64, int((r >> 3) & 7) * 64, 0, 0};
            source.right = source.left + 64;
            source.bottom = source.top + 64;
            // x is at most 1855 and y at most 1015, leaving 64 pixels to the right and bottom
            // edges.
            float x = float((r >> 8) % (kScreenW - 64)), y = float((next() >> 8) % (kScreenH - 64));
            // Only sixteen depths occur, 0 to 0.9375, so the sort meets many ties.
            sprite.Draw(atlas, &source, x, y, float((r >> 20) & 15) / 16.0f, kOpaqueWhite);
        }
        sprite.End();
        EndScene();
        CurrentBackend()->Present();
    }
    // A rate counter is divided by the measured seconds: 4000 sprites over 300 frames in 2 s give
    // 600,000 per second, and the per-frame counter below gives 10,000.
    state.counters["sprites"] = benchmark::Counter(double(count) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["frames"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // Sprites one frame could hold within 1/60 s at this rate.
    state.counters["per60fpsFrame"] =
        benchmark::Counter(double(count) * double(state.iterations()) * kFrameBudget, benchmark::Counter::kIsRate);
}

void BM_SpritesPerFrame(benchmark::State& state) { SpriteFrames(state, 0); }
void BM_SpritesPerFrameDepthSorted(benchmark::State& state) { SpriteFrames(state, cSprite::kSortDepthBackToFront); }
BENCHMARK(BM_SpritesPerFrame)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SpritesPerFrameDepthSorted)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same 40 lines of text every frame: after the first frame every line comes from its kept picture.
void BM_SameTextEachFrame(benchmark::State& state) {
    if (!OpenWindow()) {
        state.SkipWithError("no window");
        return;
    }
    FontId font = CreateFont(L"Arial", 15, 400);
    const wchar_t* lines[4] = {L"Army Group Centre: 12 divisions, supply 80%", L"Fleet at sea zone 14 (North Sea)",
                               L"Research: radar 3/5, jet engines 1/5", L"Impulse 2, March 1941 - Axis turn"};
    sRenderStats& stats = RenderStats();
    // The counters run on across benchmarks, so their starting values are subtracted at the end;
    // `stats` is a reference and shows the later values.
    uint64_t hits = stats.glyphHits, misses = stats.glyphMisses;
    const uint64_t lineHits = stats.lineHits, lineMisses = stats.lineMisses;
    for (auto _ : state) {
        BeginScene();
        ClearScene(kOpaqueBlack);
        for (int i = 0; i < 40; ++i)
            DrawText(font, lines[i % 4], -1, {10, 10 + i * 20, 900, 30 + i * 20}, DT_NOCLIP, kOpaqueWhite);
        EndScene();
        CurrentBackend()->Present();
    }
    double h = double(stats.glyphHits - hits), m = double(stats.glyphMisses - misses);
    // With no lookups at all the rate is 0 rather than 0/0.
    state.counters["glyphHitRate"] = h + m > 0 ? h / (h + m) : 0.0;
    state.counters["glyphMisses"] = m;
    state.counters["glyphs"] = benchmark::Counter(h + m, benchmark::Counter::kIsRate);
    const double lh = double(stats.lineHits - lineHits), lm = double(stats.lineMisses - lineMisses);
    state.counters["lineHitRate"] = lh + lm > 0 ? lh / (lh + lm) : 0.0;
}
BENCHMARK(BM_SameTextEachFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// Batching and sorting alone (no drawing): what the sprite costs the CPU per sprite.
class cNullBackend : public cRenderBackend {
public:
    int Width() const override { return kScreenW; }
    int Height() const override { return kScreenH; }
    void* CreateTexture(int, int, bool, bool) override {
        // Every texture shares this one address as its handle: it is non-null and needs no
        // freeing, which is why DestroyTexture can be empty.
        static char token;
        return &token;
    }
    void UpdateTexture(void*, const uint32_t*, int, int) override {}
    void DestroyTexture(void*) override {}
    void SetTextureFiltering(void*, bool) override {}
    bool BeginScene() override { return true; }
    void EndScene() override {}
    void Present() override {}
    void Clear(ArgbColour) override {}
    void SetScissor(const sRect*) override {}
    void DrawQuads(TextureId, void*, int, int, const sDrawVertex*, int, bool) override {}
    void DrawTextLine(FontId, cFontFace&, int, int, std::wstring_view, ArgbColour) override {}
    bool ReadPixels(const sRect&, std::vector<uint32_t>&) override { return false; }
    std::unique_ptr<cFontFace> OpenFace(std::wstring_view, int height, int) override {
        return std::make_unique<cFixedFontFace>(height);
    }
};

void BM_SpriteBatchCpuOnly(benchmark::State& state) {
    DestroyAppWindow();
    InstallBackend(std::make_unique<cNullBackend>());
    uint32_t pixel = 0xFFFFFFFF;
    TextureId texture = CreateTextureFromPixels(1, 1, &pixel, 1);
    cSprite sprite;
    const uint32_t flags = state.range(0) ? cSprite::kSortDepthBackToFront : 0;
    uint32_t seed = 1;
    for (auto _ : state) {
        // No scene is opened: the time covers only queuing 10,000 sprites of one texture and what
        // End does with them.
        sprite.Begin(cSprite::kAlphaBlend | flags);
        for (int i = 0; i < 10000; ++i) {
            seed = seed * 214013u + 2531011u;
            sprite.Draw(texture, nullptr, float(seed & 1023), float((seed >> 10) & 1023), float((seed >> 20) & 15),
                        kOpaqueWhite);
        }
        sprite.End();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
    // Released while the backend that made it is still installed.
    ReleaseTexture(texture);
    DropBackend();
}
BENCHMARK(BM_SpriteBatchCpuOnly)->Arg(0)->Arg(1);

}  // namespace
