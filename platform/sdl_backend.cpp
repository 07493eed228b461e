// The SDL renderer behind the drawing layer, with SDL_ttf faces found through fontconfig.
#include "platform/sdl_backend.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "kit/console.h"
#include "kit/text_codec.h"
#include "platform/sdl_prescaled.h"
#include "platform/shelf_packer.h"
#include "platform/sub_present.h"
#include "platform/text.h"
#include "platform/thread_check.h"

#include "kit/poison.h"

namespace {

SDL_Color ToSdl(ArgbColour c) {
    return {static_cast<Uint8>(RedOf(c)), static_cast<Uint8>(GreenOf(c)), static_cast<Uint8>(BlueOf(c)),
            static_cast<Uint8>(AlphaOf(c))};
}

struct sFontMatch {
    std::string file;
    int index = 0;
    int fcWeight = 0;
};

std::mutex gFontconfigMutex;

bool MatchFont(std::wstring_view face, int weight, sFontMatch& out) {
    std::lock_guard lock(gFontconfigMutex);
    if (!FcInit()) return false;
    std::string family = EncodeUtf8(face);
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(std::clamp(weight <= 0 ? 400 : weight, 1, 1000)));
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    FcChar8* file = nullptr;
    bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file;
    if (ok) {
        out.file = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &out.index) != FcResultMatch) out.index = 0;
        if (FcPatternGetInteger(match, FC_WEIGHT, 0, &out.fcWeight) != FcResultMatch) out.fcWeight = FC_WEIGHT_REGULAR;
    }
    FcPatternDestroy(match);
    return ok;
}

uint64_t gFaceSerial = 0;  // main thread

// A TrueType face: cell height tuned to the asked height, glyphs cached in atlas textures.
class cTtfFace : public cFontFace {
public:
    cTtfFace(TTF_Font* font, int height) : font_(font), height_(height), serial_(++gFaceSerial) {}
    ~cTtfFace() override {
        for (SDL_Texture* atlas : atlases_) SDL_DestroyTexture(atlas);
        TTF_CloseFont(font_);
    }

    int LineHeight() const override { return height_; }

    int Advance(wchar_t c) override { return Glyph(c).advance; }

    // Asked for every pair of every line drawn, so kept: the font's own answer goes through its tables.
    int Kerning(wchar_t previous, wchar_t c) override {
        if (previous < 32 || c < 32) return 0;
        const uint64_t pair = (static_cast<uint64_t>(static_cast<uint32_t>(previous)) << 32) | static_cast<uint32_t>(c);
        auto it = kerning_.find(pair);
        if (it != kerning_.end()) return it->second;
        const int kerning = TTF_GetFontKerningSizeGlyphs32(font_, static_cast<Uint32>(previous), static_cast<Uint32>(c));
        kerning_.emplace(pair, kerning);
        return kerning;
    }

    struct sGlyph {
        int advance = 0;
        int minX = 0;
        bool rendered = false;
        int atlas = -1;  // -1: nothing to draw
        SDL_Rect rect{};
        std::vector<uint8_t> alpha;  // rect.w x rect.h, for whole lines made on the CPU
    };

    // Never the same for two faces, as an address may be.
    uint64_t Serial() const { return serial_; }

    sGlyph& Glyph(wchar_t c) {
        auto it = glyphs_.find(c);
        if (it != glyphs_.end()) return it->second;
        sGlyph glyph;
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        // Control characters take no room; a character the face lacks shows its missing-glyph box.
        if (c >= 32 && TTF_GlyphMetrics32(font_, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &advance) == 0) {
            glyph.advance = advance;
            glyph.minX = minx;
        }
        if (c < 32) glyph.rendered = true;
        return glyphs_.emplace(c, glyph).first->second;
    }

    // The glyph with its image in an atlas (rendered on first use); main thread.
    const sGlyph& RenderedGlyph(SDL_Renderer* renderer, wchar_t c, sRenderStats& stats) {
        sGlyph& glyph = Glyph(c);
        if (glyph.rendered) {
            ++stats.glyphHits;
            return glyph;
        }
        ++stats.glyphMisses;
        glyph.rendered = true;
        SDL_Surface* surface = TTF_RenderGlyph32_Blended(font_, static_cast<Uint32>(c), SDL_Color{255, 255, 255, 255});
        if (!surface) return glyph;
        SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                                ? surface
                                : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        if (argb && argb->w > 0 && argb->h > 0 && Place(renderer, argb->w, argb->h, glyph)) {
            SDL_UpdateTexture(atlases_[glyph.atlas], &glyph.rect, argb->pixels, argb->pitch);
            glyph.alpha.resize(size_t(argb->w) * size_t(argb->h));
            for (int y = 0; y < argb->h; ++y) {
                const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                                    ptrdiff_t(y) * argb->pitch);
                for (int x = 0; x < argb->w; ++x) glyph.alpha[size_t(y) * size_t(argb->w) + size_t(x)] = uint8_t(row[x] >> 24);
            }
        }
        if (argb && argb != surface) SDL_FreeSurface(argb);
        SDL_FreeSurface(surface);
        return glyph;
    }

    int AtlasCount() const { return static_cast<int>(atlases_.size()); }
    SDL_Texture* Atlas(int index) const { return atlases_[index]; }
    static constexpr int kAtlasSize = 1024;

private:
    // Shelf packing into 1024 x 1024 atlases.
    bool Place(SDL_Renderer* renderer, int w, int h, sGlyph& glyph) {
        if (w > kAtlasSize || h > kAtlasSize) return false;
        int x = 0, y = 0;
        if (atlases_.empty() || !shelves_.Place(w, h, x, y)) {
            SDL_Texture* atlas =
                SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kAtlasSize, kAtlasSize);
            if (!atlas) return false;
            SDL_SetTextureBlendMode(atlas, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(atlas, SDL_ScaleModeNearest);
            std::vector<Uint32> clear(size_t(kAtlasSize) * kAtlasSize, 0);
            SDL_UpdateTexture(atlas, nullptr, clear.data(), kAtlasSize * 4);
            atlases_.push_back(atlas);
            shelves_.Reset();
            shelves_.Place(w, h, x, y);
        }
        glyph.atlas = static_cast<int>(atlases_.size()) - 1;
        glyph.rect = {x, y, w, h};
        return true;
    }

    TTF_Font* font_;
    int height_;
    uint64_t serial_;
    std::unordered_map<wchar_t, sGlyph> glyphs_;
    std::unordered_map<uint64_t, int> kerning_;
    std::vector<SDL_Texture*> atlases_;
    sShelfPacker shelves_{kAtlasSize, kAtlasSize, 1};
};

class cSdlBackend : public cRenderBackend {
public:
    cSdlBackend(SDL_Renderer* renderer, int width, int height) : renderer_(renderer), width_(width), height_(height) {
        if (!TTF_WasInit()) TTF_Init();
        SDL_RendererInfo info{};
        exactQuads_ = SDL_GetRendererInfo(renderer, &info) == 0 && info.name && std::strcmp(info.name, "software") != 0;
        if (!exactQuads_) prescaled_ = std::make_unique<cSdlPrescaled>(renderer, stats);
    }

    ~cSdlBackend() override {
        if (canvas_) SDL_DestroyTexture(canvas_);
        if (spare_) SDL_DestroyTexture(spare_);
        for (SDL_Texture* atlas : lineAtlases_) SDL_DestroyTexture(atlas);
    }

    int Width() const override { return width_; }
    int Height() const override { return height_; }

    void* CreateTexture(int width, int height, bool streaming, bool linear) override {
        BRV_ASSERT_MAIN_THREAD("SDL_CreateTexture");
        ++textureChanges_;
        SDL_Texture* texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                              streaming ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, width, height);
        if (!texture) {
            Log(L"ERROR: texture of %i x %i not created: %S", width, height, SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        return texture;
    }

    void UpdateTexture(void* backing, const uint32_t* pixels, int width, int) override {
        BRV_ASSERT_MAIN_THREAD("SDL_UpdateTexture");
        // What was drawn with the old pixels earlier in this frame is drawn before they change.
        DrawPending();
        ++textureChanges_;
        if (prescaled_) prescaled_->Forget(static_cast<SDL_Texture*>(backing));
        SDL_UpdateTexture(static_cast<SDL_Texture*>(backing), nullptr, pixels, width * 4);
    }

    void DestroyTexture(void* backing) override {
        BRV_ASSERT_MAIN_THREAD("SDL_DestroyTexture");
        DrawPending();
        ++textureChanges_;
        if (prescaled_) prescaled_->Forget(static_cast<SDL_Texture*>(backing));
        SDL_DestroyTexture(static_cast<SDL_Texture*>(backing));
    }

    void SetTextureFiltering(void* backing, bool linear) override {
        BRV_ASSERT_MAIN_THREAD("SDL_SetTextureScaleMode");
        DrawPending();
        ++textureChanges_;
        if (prescaled_) prescaled_->Forget(static_cast<SDL_Texture*>(backing));
        SDL_SetTextureScaleMode(static_cast<SDL_Texture*>(backing), linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }

    void* CreateTargetTexture(int width, int height) override {
        BRV_ASSERT_MAIN_THREAD("SDL_CreateTexture");
        ++textureChanges_;
        SDL_Texture* texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!texture) return nullptr;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
        return texture;
    }

    // Drawing into a texture is done at once (the commands before it first): a frame that drew into one is
    // always shown.
    bool SetRenderTarget(void* target) override {
        BRV_ASSERT_MAIN_THREAD("SDL_SetRenderTarget");
        DrawPending();
        clipKnown_ = false;  // each target keeps its own clip
        if (target) ++textureChanges_;
        const bool set = SDL_SetRenderTarget(renderer_, static_cast<SDL_Texture*>(target)) == 0;
        intoTexture_ = set && target;
        if (!set && target) SDL_SetRenderTarget(renderer_, nullptr);
        return set;
    }

    bool BeginScene() override {
        // A scene begun over one never shown draws onto it: the earlier one's commands go first, and the frame
        // shown at last is more than its own commands tell.
        if (!frame_.commands.empty() && sceneEnded_) {
            DrawPending();
            frame_.Clear();
            drawn_ = 0;
            lostCommands_ = true;
        }
        sceneEnded_ = false;
        return renderer_ != nullptr;
    }
    void EndScene() override { sceneEnded_ = true; }

    // A frame whose commands equal those of the frame on the screen (and no texture changed meanwhile) is
    // neither drawn nor shown: at rest the game presents nothing.
    void Present() override {
        BRV_ASSERT_MAIN_THREAD("SDL_RenderPresent");
        EmitWantedClip();
        const bool same = !redraw_ && !drewPart_ && textureChanges_ == shownTextureChanges_ && frame_ == shown_;
        if (same) {
            ++stats.unchangedFrames;
        } else {
            const eCanvasPresent through = PresentThroughCanvas();
            if (through == eCanvasPresent::kNo) {
                DrawPending();
                canvasHoldsShown_ = spareHoldsPrevious_ = false;
            }
            if (through != eCanvasPresent::kShown) {
                SDL_RenderPresent(renderer_);
                backHoldsShown_ = false;
            }
            ++stats.presents;
            shownTextureChanges_ = textureChanges_;
        }
        if (!same) std::swap(previous_, shown_);
        std::swap(frame_, shown_);
        frame_.Clear();
        drawn_ = 0;
        redraw_ = lostCommands_;
        drewPart_ = lostCommands_ = sceneEnded_ = false;
        // Each frame starts without a clip (see DrawPending).
        shownClip_ = sCommand{};
        shownClip_.kind = sCommand::kScissor;
        clipKnown_ = true;
    }

    void RedrawNextFrame() override { redraw_ = true; }

    bool TrimsTransparentEdges() const override { return exactQuads_; }

    void KeepTextLines(bool keep) override { keepLines_ = keep; }

    void KeepStretchedImages(bool keep) override { keepStretched_ = keep; }

    void Clear(ArgbColour colour) override {
        BRV_ASSERT_MAIN_THREAD("SDL_RenderClear");
        sCommand command;
        command.kind = sCommand::kClear;
        command.colour = colour;
        EmitWantedClip();
        frame_.commands.push_back(command);
        if (intoTexture_) {
            frame_.intoTexture = true;
            DrawPending();
        }
    }

    void SetScissor(const sRect* rect) override {
        BRV_ASSERT_MAIN_THREAD("SDL_RenderSetClipRect");
        sCommand command;
        command.kind = sCommand::kScissor;
        if (rect) {
            // An empty rectangle must clip everything, not switch clipping off.
            SDL_Rect r{rect->left, rect->top, std::max(rect->Width(), 0), std::max(rect->Height(), 0)};
            if (r.w == 0 || r.h == 0) r = {-2, -2, 1, 1};
            command.clipOn = true;
            command.clip[0] = r.x;
            command.clip[1] = r.y;
            command.clip[2] = r.w;
            command.clip[3] = r.h;
        }
        // Into a texture every command is drawn at once; otherwise the clip is set only once something it
        // would cut is drawn (see Submit).
        wantedClip_ = command;
        clipWanted_ = true;
        if (intoTexture_) EmitWantedClip();
    }

    void DrawQuads(TextureId, void* backing, int textureWidth, int textureHeight, const sDrawVertex* vertices,
                   int quadCount, bool blend) override {
        BRV_ASSERT_MAIN_THREAD("SDL_RenderGeometry");
        SDL_Texture* texture = static_cast<SDL_Texture*>(backing);
        float su = textureWidth > 0 ? 1.0f / float(textureWidth) : 0.0f;
        float sv = textureHeight > 0 ? 1.0f / float(textureHeight) : 0.0f;
        vertices_.resize(size_t(quadCount) * 4);
        for (size_t i = 0; i < vertices_.size(); ++i) {
            const sDrawVertex& v = vertices[i];
            vertices_[i] = {{v.x, v.y}, ToSdl(v.colour), {v.u * su, v.v * sv}};
        }
        Submit(texture, quadCount, blend);
    }

    void DrawTextLine(FontId, cFontFace& face, int x, int y, std::wstring_view text, ArgbColour colour) override {
        BRV_ASSERT_MAIN_THREAD("DrawTextLine");
        auto* ttf = dynamic_cast<cTtfFace*>(&face);
        if (!ttf) return;
        SDL_Color c = ToSdl(colour);
        // Glyphs covering a pixel together give it their coverage joined, which a translucent tint then scales:
        // one by one each would be scaled first. Such lines are drawn glyph by glyph.
        if (const sTextLine* line = Line(*ttf, text); line && !(line->overlapping && c.a != 255)) {
            if (line->atlas < 0) return;  // nothing but blanks
            const float l = float(x + line->left), t = float(y), r = l + float(line->rect.w), b = t + float(line->rect.h);
            const float k = 1.0f / float(kLineAtlasWidth), kv = 1.0f / float(kLineAtlasHeight);
            const float u0 = float(line->rect.x) * k, v0 = float(line->rect.y) * kv;
            const float u1 = float(line->rect.x + line->rect.w) * k, v1 = float(line->rect.y + line->rect.h) * kv;
            vertices_ = {{{l, t}, c, {u0, v0}}, {{r, t}, c, {u1, v0}}, {{r, b}, c, {u1, v1}}, {{l, b}, c, {u0, v1}}};
            Submit(lineAtlases_[size_t(line->atlas)], 1, true);
            return;
        }
        int pen = x;
        wchar_t previous = 0;
        // One batch per atlas; nearly always one.
        perAtlas_.clear();
        for (wchar_t ch : text) {
            if (previous) pen += ttf->Kerning(previous, ch);
            const cTtfFace::sGlyph& glyph = ttf->RenderedGlyph(renderer_, ch, stats);
            if (glyph.atlas >= 0) {
                if (perAtlas_.size() <= size_t(glyph.atlas)) perAtlas_.resize(size_t(glyph.atlas) + 1);
                float l = float(pen + std::min(glyph.minX, 0)), t = float(y);
                float r = l + float(glyph.rect.w), b = t + float(glyph.rect.h);
                const float k = 1.0f / float(cTtfFace::kAtlasSize);
                float u0 = float(glyph.rect.x) * k, v0 = float(glyph.rect.y) * k;
                float u1 = float(glyph.rect.x + glyph.rect.w) * k, v1 = float(glyph.rect.y + glyph.rect.h) * k;
                auto& batch = perAtlas_[size_t(glyph.atlas)];
                batch.push_back({{l, t}, c, {u0, v0}});
                batch.push_back({{r, t}, c, {u1, v0}});
                batch.push_back({{r, b}, c, {u1, v1}});
                batch.push_back({{l, b}, c, {u0, v1}});
            }
            pen += glyph.advance;
            previous = ch;
        }
        for (size_t a = 0; a < perAtlas_.size(); ++a) {
            if (perAtlas_[a].empty()) continue;
            vertices_.swap(perAtlas_[a]);
            Submit(ttf->Atlas(static_cast<int>(a)), static_cast<int>(vertices_.size() / 4), true);
            vertices_.swap(perAtlas_[a]);
        }
    }

    bool ReadPixels(const sRect& rect, std::vector<uint32_t>& out) override {
        BRV_ASSERT_MAIN_THREAD("SDL_RenderReadPixels");
        DrawPending();
        SDL_Rect r{rect.left, rect.top, rect.Width(), rect.Height()};
        out.assign(size_t(r.w) * r.h, 0);
        if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, out.data(), r.w * 4) != 0) {
            out.clear();
            return false;
        }
        return true;
    }

    std::unique_ptr<cFontFace> OpenFace(std::wstring_view face, int height, int weight) override {
        sFontMatch match;
        if (!MatchFont(face, weight, match) && !MatchFont(L"DejaVu Sans", weight, match)) {
            Log(L"ERROR: no font found for \"%s\"", std::wstring(face));
            return nullptr;
        }
        TTF_Font* font = TTF_OpenFontIndex(match.file.c_str(), height, match.index);
        if (!font) {
            Log(L"ERROR: font file %S not opened: %S", match.file, TTF_GetError());
            return nullptr;
        }
        // The height asked for is the cell height (ascent + descent), not the em size.
        int size = height;
        for (int attempt = 0; attempt < 6; ++attempt) {
            int cell = TTF_FontHeight(font);
            if (cell == height || cell <= 0) break;
            int next = std::max(1, (size * height + cell / 2) / cell);
            if (cell > height && next >= size) next = size - 1;
            if (next == size || next < 1) break;
            size = next;
            TTF_SetFontSize(font, size);
        }
        while (TTF_FontHeight(font) > height && size > 1) TTF_SetFontSize(font, --size);
        if (weight >= 600 && match.fcWeight < FC_WEIGHT_DEMIBOLD) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        TTF_SetFontHinting(font, TTF_HINTING_NORMAL);
        return std::make_unique<cTtfFace>(font, height);
    }

private:
    // ---- Whole lines of text ----------------------------------------------------------------------------
    // A line of text is kept as one picture, made on the CPU from its glyphs: a label is then one quad where
    // its glyphs were one each (a software rasteriser pays for setting up every triangle, and the map shows
    // hundreds of labels). The pictures are white with the glyphs' coverage joined as each glyph over the
    // others, so a line tinted and blended gives the pixels its glyphs give one by one (to the rounding of
    // the pixels two glyphs share).
    static constexpr int kLineAtlasWidth = 2048;
    static constexpr int kLineAtlasHeight = 1024;
    static constexpr size_t kMostLineAtlases = 2;
    static constexpr int kTallestLine = 128;
    struct sTextLine {
        int atlas = -1;  // -1: nothing to draw
        SDL_Rect rect{};
        int left = 0;  // where its picture starts, from the pen's start
        bool overlapping = false;  // glyphs cover some pixels together
    };
    struct sLineKeyHash {
        using is_transparent = void;
        size_t operator()(std::wstring_view text) const { return std::hash<std::wstring_view>()(text); }
        size_t operator()(const std::wstring& text) const { return std::hash<std::wstring_view>()(text); }
    };
    // Lines by face and text.
    using LineMap = std::unordered_map<std::wstring, sTextLine, sLineKeyHash, std::equal_to<>>;

    // The kept line, made now when new; null when it cannot be kept (too wide or too tall).
    const sTextLine* Line(cTtfFace& face, std::wstring_view text) {
        if (!keepLines_) return nullptr;
        LineMap& lines = lines_[face.Serial()];
        if (auto it = lines.find(text); it != lines.end()) {
            ++stats.lineHits;
            return &it->second;
        }
        ++stats.lineMisses;
        // Where each glyph's picture lies, from the pen's start.
        placed_.clear();
        int pen = 0, left = INT_MAX, right = INT_MIN, height = 0;
        wchar_t previous = 0;
        for (wchar_t ch : text) {
            if (previous) pen += face.Kerning(previous, ch);
            const cTtfFace::sGlyph& glyph = face.RenderedGlyph(renderer_, ch, stats);
            if (glyph.atlas >= 0 && !glyph.alpha.empty()) {
                const int l = pen + std::min(glyph.minX, 0);
                placed_.push_back({l, &glyph});
                left = std::min(left, l);
                right = std::max(right, l + glyph.rect.w);
                height = std::max(height, glyph.rect.h);
            }
            pen += glyph.advance;
            previous = ch;
        }
        sTextLine line;
        if (!placed_.empty()) {
            const int width = right - left;
            if (width > kLineAtlasWidth || height > kTallestLine || !PlaceLine(width, height, line)) return nullptr;
            line.left = left;
            std::vector<uint8_t>& cover = lineCover_;
            cover.assign(size_t(width) * size_t(height), 0);
            for (const auto& [at, glyph] : placed_)
                for (int y = 0; y < glyph->rect.h; ++y)
                    for (int x = 0; x < glyph->rect.w; ++x) {
                        const unsigned a = glyph->alpha[size_t(y) * size_t(glyph->rect.w) + size_t(x)];
                        uint8_t& to = cover[size_t(y) * size_t(width) + size_t(at - left + x)];
                        line.overlapping = line.overlapping || (to && a);
                        to = uint8_t(to + a - (to * a + 127) / 255);
                    }
            linePixels_.resize(cover.size());
            for (size_t k = 0; k < cover.size(); ++k) linePixels_[k] = uint32_t(cover[k]) << 24 | 0xFFFFFFu;
            SDL_UpdateTexture(lineAtlases_[size_t(line.atlas)], &line.rect, linePixels_.data(), width * 4);
        }
        return &(lines_[face.Serial()][std::wstring(text)] = line);
    }

    // A place for a line's picture: shelves across the atlases; when all are full, every line is forgotten and
    // the atlases filled again.
    bool PlaceLine(int w, int h, sTextLine& line) {
        int x = 0, y = 0;
        if (lineAtlases_.empty() || !lineShelves_.Place(w, h, x, y)) {
            if (!lineAtlases_.empty() && lineAtlas_ + 1 < lineAtlases_.size()) {
                ++lineAtlas_;  // filled again after all were forgotten
            } else if (lineAtlases_.size() < kMostLineAtlases) {
                SDL_Texture* atlas = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                                       kLineAtlasWidth, kLineAtlasHeight);
                if (!atlas) return false;
                SDL_SetTextureBlendMode(atlas, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(atlas, SDL_ScaleModeNearest);
                lineAtlases_.push_back(atlas);
                lineAtlas_ = lineAtlases_.size() - 1;
            } else {
                // Every picture drawn from the old contents is drawn first, and no kept frame stands for the
                // new contents.
                DrawPending();
                ++textureChanges_;
                lines_.clear();
                lineAtlas_ = 0;
            }
            lineShelves_.Reset();
            lineShelves_.Place(w, h, x, y);
        }
        line.atlas = static_cast<int>(lineAtlas_);
        line.rect = {x, y, w, h};
        return true;
    }

    bool keepLines_ = true;
    std::unordered_map<uint64_t, LineMap> lines_;  // by face serial
    std::vector<SDL_Texture*> lineAtlases_;
    size_t lineAtlas_ = 0;  // the one being filled
    sShelfPacker lineShelves_{kLineAtlasWidth, kLineAtlasHeight, 1};
    std::vector<std::pair<int, const cTtfFace::sGlyph*>> placed_;
    std::vector<uint8_t> lineCover_;
    std::vector<uint32_t> linePixels_;

    // One drawing command of the frame, kept until the frame is shown (or found equal to the last).
    static constexpr uint32_t kNoRun = 0xFFFFFFFFu;
    // A run of quads in the frame's vertices; a command's runs are chained in drawing order.
    struct sRun {
        uint32_t firstVertex = 0;
        uint32_t quadCount = 0;
        uint32_t next = kNoRun;
        friend bool operator==(const sRun&, const sRun&) = default;
    };
    struct sCommand {
        enum Kind : uint32_t { kClear, kScissor, kGeometry };
        Kind kind = kGeometry;
        uint32_t blend = 0;
        SDL_Texture* texture = nullptr;
        uint32_t firstRun = kNoRun;
        uint32_t lastRun = kNoRun;
        uint32_t quadCount = 0;
        ArgbColour colour = 0;
        uint32_t clipOn = 0;
        int clip[4] = {0, 0, 0, 0};
        float bounds[4] = {0, 0, 0, 0};  // left, top, right, bottom of every quad it draws
        friend bool operator==(const sCommand&, const sCommand&) = default;
    };
    struct sFrame {
        std::vector<sCommand> commands;
        std::vector<sRun> runs;
        std::vector<SDL_Vertex> vertices;
        bool intoTexture = false;  // some commands went into a target texture
        void Clear() {
            commands.clear();
            runs.clear();
            vertices.clear();
            intoTexture = false;
        }
        bool operator==(const sFrame& other) const {
            return commands == other.commands && runs == other.runs && vertices.size() == other.vertices.size() &&
                   (vertices.empty() ||
                    std::memcmp(vertices.data(), other.vertices.data(), vertices.size() * sizeof(SDL_Vertex)) == 0);
        }
    };

    // How far back a draw looks for a batch of the same texture and blending to join.
    static constexpr size_t kMergeLookBack = 24;

    // Each draw call costs the renderer far more than its quads (a software rasteriser validates its state
    // for every call), so quads join an earlier batch of the same texture and blending when nothing drawn
    // since that batch overlaps them: the picture is the same, the calls are fewer.
    void Submit(SDL_Texture* texture, int quadCount, bool blend) {
        if (quadCount <= 0) return;
        float bounds[4] = {vertices_[0].position.x, vertices_[0].position.y, vertices_[0].position.x,
                           vertices_[0].position.y};
        for (size_t i = 1; i < size_t(quadCount) * 4; ++i) {
            const SDL_FPoint& p = vertices_[i].position;
            bounds[0] = std::min(bounds[0], p.x);
            bounds[1] = std::min(bounds[1], p.y);
            bounds[2] = std::max(bounds[2], p.x);
            bounds[3] = std::max(bounds[3], p.y);
        }
        const uint32_t blendOn = blend ? 1u : 0u;
        ClipFor(bounds);
        sRun run;
        run.firstVertex = static_cast<uint32_t>(frame_.vertices.size());
        run.quadCount = static_cast<uint32_t>(quadCount);
        frame_.vertices.insert(frame_.vertices.end(), vertices_.begin(), vertices_.begin() + quadCount * 4);
        const uint32_t runIndex = static_cast<uint32_t>(frame_.runs.size());
        frame_.runs.push_back(run);
        sCommand* joined = nullptr;
        if (!intoTexture_) {
            const size_t stop = std::max(drawn_, frame_.commands.size() > kMergeLookBack ? frame_.commands.size() - kMergeLookBack : 0);
            for (size_t k = frame_.commands.size(); k > stop; --k) {
                sCommand& earlier = frame_.commands[k - 1];
                if (earlier.kind != sCommand::kGeometry) break;
                if (earlier.texture == texture && earlier.blend == blendOn) {
                    joined = &earlier;
                    break;
                }
                if (Overlap(earlier.bounds, bounds)) break;
            }
        }
        if (joined) {
            frame_.runs[joined->lastRun].next = runIndex;
            joined->lastRun = runIndex;
            joined->quadCount += static_cast<uint32_t>(quadCount);
            joined->bounds[0] = std::min(joined->bounds[0], bounds[0]);
            joined->bounds[1] = std::min(joined->bounds[1], bounds[1]);
            joined->bounds[2] = std::max(joined->bounds[2], bounds[2]);
            joined->bounds[3] = std::max(joined->bounds[3], bounds[3]);
            return;
        }
        sCommand command;
        command.kind = sCommand::kGeometry;
        command.texture = texture;
        command.blend = blendOn;
        command.firstRun = command.lastRun = runIndex;
        command.quadCount = static_cast<uint32_t>(quadCount);
        std::copy(bounds, bounds + 4, command.bounds);
        frame_.commands.push_back(command);
        if (intoTexture_) {
            frame_.intoTexture = true;
            DrawPending();
        }
    }

    // Whether two rectangles share any area (a shared edge is no pixel of both).
    static bool Overlap(const float a[4], const float b[4]) {
        return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
    }

    // ---- The clip, set only where it cuts ------------------------------------------------------------------
    // Every label is drawn inside a clip of its own box, which it nearly never reaches beyond: a clip command
    // around each would split the frame's batches at every label (a software rasteriser pays per call), so
    // a clip asked for is put into the commands only before something that lies partly outside it. Whatever
    // lies wholly inside both the clip asked for and the one in force (or with none) gives the same pixels.
    static bool Inside(const float bounds[4], const sCommand& clip) {
        return !clip.clipOn || (bounds[0] >= static_cast<float>(clip.clip[0]) && bounds[1] >= static_cast<float>(clip.clip[1]) &&
                                bounds[2] <= static_cast<float>(clip.clip[0] + clip.clip[2]) &&
                                bounds[3] <= static_cast<float>(clip.clip[1] + clip.clip[3]));
    }
    void PushClip(const sCommand& clip) {
        frame_.commands.push_back(clip);
        shownClip_ = clip;
        clipKnown_ = true;
        if (intoTexture_) {
            frame_.intoTexture = true;
            DrawPending();
        }
    }
    // The clip asked for, into the commands now (before a clear, at the frame's end, into a texture).
    void EmitWantedClip() {
        if (!clipWanted_) return;
        clipWanted_ = false;
        PushClip(wantedClip_);
    }
    // Before quads within `bounds`: the clip asked for when they reach beyond it; none where they lie inside it
    // and the clip in force would cut them.
    void ClipFor(const float bounds[4]) {
        if (!clipWanted_) return;
        if (intoTexture_ || !Inside(bounds, wantedClip_)) {
            EmitWantedClip();
            return;
        }
        if (clipKnown_ && Inside(bounds, shownClip_)) return;
        sCommand none;
        none.kind = sCommand::kScissor;
        PushClip(none);
    }

    // Hands the frame's commands not yet drawn to the renderer; the frame must then be shown.
    void DrawPending() {
        EmitWantedClip();
        if (drawn_ >= frame_.commands.size()) return;
        // A frame's commands start without a clip, whatever the last frame left.
        if (drawn_ == 0) SDL_RenderSetClipRect(renderer_, nullptr);
        drewPart_ = true;
        for (; drawn_ < frame_.commands.size(); ++drawn_) {
            const sCommand& command = frame_.commands[drawn_];
            switch (command.kind) {
                case sCommand::kClear: {
                    SDL_Color c = ToSdl(command.colour);
                    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
                    SDL_RenderClear(renderer_);
                    break;
                }
                case sCommand::kScissor: {
                    SDL_Rect r{command.clip[0], command.clip[1], command.clip[2], command.clip[3]};
                    SDL_RenderSetClipRect(renderer_, command.clipOn ? &r : nullptr);
                    break;
                }
                case sCommand::kGeometry: DrawGeometry(command); break;
            }
        }
    }

    // ---- Presenting only what changed -------------------------------------------------------------------
    // A frame that differs from the one on the screen in a few small places (markers blinking over a still
    // map) is drawn only there: into a picture of the whole window kept in a target texture, which then
    // replaces the back buffer in one copy. A software rasteriser pays for every pixel of every layer, so
    // this costs a fraction of drawing the frame again. Any other frame is drawn straight to the back buffer,
    // and the picture is drawn whole again when next needed.
    static constexpr size_t kMostChangedAreas = 256;
    static constexpr int kMostChangedShare = 4;  // at most a quarter of the window

    // Where the frame differs from an earlier one, as rectangles; false when it differs in its commands or
    // too widely (it is then drawn whole).
    bool ChangedAreas(std::vector<SDL_Rect>& areas, const sFrame& earlier) const {
        areas.clear();
        if (frame_.commands.size() != earlier.commands.size() || frame_.runs != earlier.runs ||
            frame_.vertices.size() != earlier.vertices.size())
            return false;
        for (size_t k = 0; k < frame_.commands.size(); ++k) {
            const sCommand& a = frame_.commands[k];
            const sCommand& b = earlier.commands[k];
            if (a.kind != b.kind || a.blend != b.blend || a.texture != b.texture || a.firstRun != b.firstRun ||
                a.lastRun != b.lastRun || a.quadCount != b.quadCount || a.colour != b.colour || a.clipOn != b.clipOn ||
                !std::equal(a.clip, a.clip + 4, b.clip))
                return false;
        }
        long long area = 0;
        const long long most = static_cast<long long>(width_) * height_ / kMostChangedShare;
        // A first look that gives up at once on a frame that changed everywhere (the view moved).
        size_t differing = 0;
        double summed = 0.0;
        for (size_t q = 0; q + 3 < frame_.vertices.size(); q += 4) {
            const SDL_Vertex* now = &frame_.vertices[q];
            const SDL_Vertex* was = &earlier.vertices[q];
            if (std::memcmp(now, was, 4 * sizeof(SDL_Vertex)) == 0) continue;
            summed += std::abs(static_cast<double>(now[2].position.x - now[0].position.x) *
                               static_cast<double>(now[2].position.y - now[0].position.y));
            if (++differing > kMostChangedAreas * 16 || summed > 4.0 * static_cast<double>(most)) return false;
        }
        for (size_t q = 0; q + 3 < frame_.vertices.size(); q += 4) {
            const SDL_Vertex* now = &frame_.vertices[q];
            const SDL_Vertex* was = &earlier.vertices[q];
            if (std::memcmp(now, was, 4 * sizeof(SDL_Vertex)) == 0) continue;
            float box[4] = {now[0].position.x, now[0].position.y, now[0].position.x, now[0].position.y};
            for (const SDL_Vertex* corner : {now, was})
                for (int i = 0; i < 4; ++i) {
                    box[0] = std::min(box[0], corner[i].position.x);
                    box[1] = std::min(box[1], corner[i].position.y);
                    box[2] = std::max(box[2], corner[i].position.x);
                    box[3] = std::max(box[3], corner[i].position.y);
                }
            // Whole pixels around it, and one more for the pixels a filtered edge touches.
            const int left = std::max(static_cast<int>(std::floor(box[0])) - 1, 0);
            const int top = std::max(static_cast<int>(std::floor(box[1])) - 1, 0);
            const int right = std::min(static_cast<int>(std::ceil(box[2])) + 1, width_);
            const int bottom = std::min(static_cast<int>(std::ceil(box[3])) + 1, height_);
            if (right <= left || bottom <= top) continue;
            SDL_Rect added{left, top, right - left, bottom - top};
            // Joined with every area it meets, so that no pixel is drawn twice.
            for (size_t k = 0; k < areas.size();) {
                SDL_Rect joined;
                if (SDL_HasIntersection(&areas[k], &added)) {
                    SDL_UnionRect(&areas[k], &added, &joined);
                    added = joined;
                    areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(k));
                    k = 0;
                } else {
                    ++k;
                }
            }
            areas.push_back(added);
            if (areas.size() > kMostChangedAreas) return false;
        }
        for (const SDL_Rect& r : areas) area += static_cast<long long>(r.w) * r.h;
        return area <= most;
    }

    enum class eCanvasPresent { kNo, kCopied, kShown };

    SDL_Texture* MakeCanvas() {
        SDL_Texture* canvas =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
        if (canvas) {
            SDL_SetTextureScaleMode(canvas, SDL_ScaleModeNearest);
            SDL_SetTextureBlendMode(canvas, SDL_BLENDMODE_NONE);
        }
        return canvas;
    }

    // Draws the frame into a kept picture and copies that to the back buffer: kCopied, to be presented. Two
    // pictures are kept, of the frame on the screen and of the one before it: markers that blink between two
    // states make the frame before last again, which is then shown from its picture with nothing drawn. A
    // frame near either picture is drawn into the other one only where it differs (from the frame before last,
    // else from a copy of the one on the screen). Where the window can be shown in parts and the back buffer
    // still holds the frame on the screen, only the changed areas are copied and shown: kShown. kNo (nothing
    // drawn) when the frame is to be drawn straight to the back buffer.
    eCanvasPresent PresentThroughCanvas() {
        if (canvasFailed_ || redraw_ || drewPart_ || lostCommands_ || frame_.intoTexture || shown_.intoTexture ||
            textureChanges_ != shownTextureChanges_ || frame_.commands.empty() ||
            frame_.commands.front().kind != sCommand::kClear || !ChangedAreas(changed_, shown_))
            return eCanvasPresent::kNo;
        if (!canvas_) {
            canvas_ = MakeCanvas();
            spare_ = MakeCanvas();
            if (!canvas_ || !spare_) {
                canvasFailed_ = true;
                return eCanvasPresent::kNo;
            }
            canvasHoldsShown_ = spareHoldsPrevious_ = false;
            presenter_ = MakeSubPresenter(renderer_);
            int w = 0, h = 0;
            if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) SDL_GetWindowSizeInPixels(window, &w, &h);
            if (w != width_ || h != height_) presenter_.reset();  // scaled to the window: shown whole
        }
        if (SDL_SetRenderTarget(renderer_, spare_) != 0) {
            canvasFailed_ = true;
            SDL_SetRenderTarget(renderer_, nullptr);
            return eCanvasPresent::kNo;
        }
        if (spareHoldsPrevious_ && ChangedAreas(fromPrevious_, previous_)) {
            for (const SDL_Rect& area : fromPrevious_) Redraw(area);
            ++(fromPrevious_.empty() ? stats.repeatedFrames : stats.partialFrames);
        } else if (canvasHoldsShown_) {
            SDL_RenderSetClipRect(renderer_, nullptr);
            SDL_RenderCopy(renderer_, canvas_, nullptr, nullptr);
            for (const SDL_Rect& area : changed_) Redraw(area);
            ++stats.partialFrames;
        } else {
            DrawPending();
        }
        drawn_ = frame_.commands.size();
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetClipRect(renderer_, nullptr);
        // The picture of the frame on the screen becomes that of the frame before last.
        std::swap(canvas_, spare_);
        spareHoldsPrevious_ = canvasHoldsShown_;
        canvasHoldsShown_ = true;
        if (presenter_ && backHoldsShown_) {
            CopyAreas(canvas_, changed_);
            SDL_RenderFlush(renderer_);
            presenter_->Show(changed_);
            return eCanvasPresent::kShown;
        }
        SDL_RenderCopy(renderer_, canvas_, nullptr, nullptr);
        if (presenter_) {
            SDL_RenderFlush(renderer_);
            presenter_->Show({SDL_Rect{0, 0, width_, height_}});
            backHoldsShown_ = true;
            return eCanvasPresent::kShown;
        }
        return eCanvasPresent::kCopied;
    }

    // The areas of a picture of the whole window onto the same places of the back buffer, in one call (the
    // renderer pays per call).
    void CopyAreas(SDL_Texture* picture, const std::vector<SDL_Rect>& areas) {
        if (areas.empty()) return;
        gathered_.clear();
        const float w = static_cast<float>(width_), h = static_cast<float>(height_);
        for (const SDL_Rect& r : areas) {
            const float x0 = static_cast<float>(r.x), y0 = static_cast<float>(r.y);
            const float x1 = static_cast<float>(r.x + r.w), y1 = static_cast<float>(r.y + r.h);
            const SDL_Color white{255, 255, 255, 255};
            gathered_.push_back({{x0, y0}, white, {x0 / w, y0 / h}});
            gathered_.push_back({{x1, y0}, white, {x1 / w, y0 / h}});
            gathered_.push_back({{x1, y1}, white, {x1 / w, y1 / h}});
            gathered_.push_back({{x0, y1}, white, {x0 / w, y1 / h}});
        }
        const int count = static_cast<int>(areas.size());
        EnsureIndices(count);
        SDL_RenderGeometry(renderer_, picture, gathered_.data(), count * 4, indices_.data(), count * 6);
    }

    // The frame's commands inside the area only: a clear fills it, each draw is clipped to it.
    void Redraw(const SDL_Rect& area) {
        bool clipOn = false;
        SDL_Rect clip{};
        const float box[4] = {static_cast<float>(area.x), static_cast<float>(area.y), static_cast<float>(area.x + area.w),
                              static_cast<float>(area.y + area.h)};
        for (const sCommand& command : frame_.commands) {
            switch (command.kind) {
                case sCommand::kClear: {
                    SDL_Color c = ToSdl(command.colour);
                    SDL_RenderSetClipRect(renderer_, &area);
                    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
                    SDL_RenderFillRect(renderer_, &area);
                    break;
                }
                case sCommand::kScissor:
                    clipOn = command.clipOn != 0;
                    clip = {command.clip[0], command.clip[1], command.clip[2], command.clip[3]};
                    break;
                case sCommand::kGeometry: {
                    if (!Overlap(command.bounds, box)) break;
                    SDL_Rect effective = area;
                    if (clipOn && !SDL_IntersectRect(&area, &clip, &effective)) break;
                    SDL_RenderSetClipRect(renderer_, &effective);
                    DrawGeometry(command, box);
                    break;
                }
            }
        }
    }

    // Of a joined batch, only its quads that reach into the area (left, top, right, bottom).
    void DrawGeometry(const sCommand& command, const float area[4]) {
        gathered_.clear();
        for (uint32_t r = command.firstRun; r != kNoRun; r = frame_.runs[r].next) {
            const sRun& run = frame_.runs[r];
            for (uint32_t q = 0; q < run.quadCount; ++q) {
                const SDL_Vertex* quad = &frame_.vertices[run.firstVertex + q * 4];
                float box[4] = {quad[0].position.x, quad[0].position.y, quad[0].position.x, quad[0].position.y};
                for (int i = 1; i < 4; ++i) {
                    box[0] = std::min(box[0], quad[i].position.x);
                    box[1] = std::min(box[1], quad[i].position.y);
                    box[2] = std::max(box[2], quad[i].position.x);
                    box[3] = std::max(box[3], quad[i].position.y);
                }
                if (Overlap(box, area)) gathered_.insert(gathered_.end(), quad, quad + 4);
            }
        }
        if (gathered_.empty()) return;
        const int count = static_cast<int>(gathered_.size() / 4);
        EnsureIndices(count);
        SetBlend(command);
        RenderQuads(command.texture, gathered_.data(), count);
        ++stats.batches;
    }

    void EnsureIndices(int quadCount) {
        const size_t needed = size_t(quadCount) * 6;
        if (indices_.size() >= needed) return;
        size_t old = indices_.size() / 6;
        indices_.resize(needed);
        for (size_t q = old; q < size_t(quadCount); ++q) {
            int base = static_cast<int>(q * 4);
            int* i = &indices_[q * 6];
            i[0] = base;
            i[1] = base + 1;
            i[2] = base + 2;
            i[3] = base;
            i[4] = base + 2;
            i[5] = base + 3;
        }
    }

    void SetBlend(const sCommand& command) {
        SDL_BlendMode mode = command.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
        if (command.texture)
            SDL_SetTextureBlendMode(command.texture, mode);
        else
            SDL_SetRenderDrawBlendMode(renderer_, mode);
    }

    void DrawGeometry(const sCommand& command) {
        EnsureIndices(static_cast<int>(command.quadCount));
        SetBlend(command);
        const int count = static_cast<int>(command.quadCount);
        const sRun& first = frame_.runs[command.firstRun];
        const SDL_Vertex* vertices = frame_.vertices.data() + first.firstVertex;
        if (first.next != kNoRun) {
            // Joined runs lie apart in the frame's vertices: gathered for the one call.
            gathered_.clear();
            for (uint32_t r = command.firstRun; r != kNoRun; r = frame_.runs[r].next) {
                const sRun& run = frame_.runs[r];
                gathered_.insert(gathered_.end(), frame_.vertices.begin() + run.firstVertex,
                                 frame_.vertices.begin() + run.firstVertex + run.quadCount * 4);
            }
            vertices = gathered_.data();
        }
        RenderQuads(command.texture, vertices, count);
        ++stats.batches;
    }

    void RenderQuads(SDL_Texture* texture, const SDL_Vertex* vertices, int count) {
        if (prescaled_ && keepStretched_)
            prescaled_->Draw(texture, vertices, count, indices_.data());
        else
            SDL_RenderGeometry(renderer_, texture, vertices, count * 4, indices_.data(), count * 6);
    }

    bool exactQuads_ = false;  // not the software renderer (see TrimsTransparentEdges)
    std::unique_ptr<cSdlPrescaled> prescaled_;  // the software renderer's stretched images
    bool keepStretched_ = true;
    sFrame frame_;        // the frame being made
    sFrame shown_;        // the frame on the screen
    sFrame previous_;     // the frame shown before it
    size_t drawn_ = 0;    // of frame_'s commands, those already handed to the renderer
    bool drewPart_ = false;  // some of frame_ went to the renderer (read back, a texture changed under it)
    bool redraw_ = true;     // the window needs a frame whatever it holds
    bool sceneEnded_ = false;
    bool lostCommands_ = false;  // scenes drawn over without being shown: the next frame is shown too
    bool intoTexture_ = false;   // a target texture is being drawn into
    sCommand wantedClip_;        // the clip last asked for,
    bool clipWanted_ = false;    // not yet in the commands
    sCommand shownClip_;         // the last clip in the commands,
    bool clipKnown_ = false;     // in force for the commands that follow
    uint64_t textureChanges_ = 0;
    uint64_t shownTextureChanges_ = 0;
    SDL_Renderer* renderer_;
    int width_;
    int height_;
    std::unique_ptr<cSubPresenter> presenter_;  // shows parts of the window, where offered
    bool backHoldsShown_ = false;     // the back buffer holds the frame on the screen (nothing swapped since)
    SDL_Texture* canvas_ = nullptr;   // the picture of the whole window
    bool canvasHoldsShown_ = false;   // it holds the frame on the screen
    SDL_Texture* spare_ = nullptr;    // the other picture,
    bool spareHoldsPrevious_ = false;  // which holds the frame before last
    bool canvasFailed_ = false;       // no target textures here: every frame is drawn whole
    std::vector<SDL_Rect> changed_;      // where the frame differs from the one on the screen
    std::vector<SDL_Rect> fromPrevious_;  // and from the one before it
    std::vector<SDL_Vertex> vertices_;
    std::vector<SDL_Vertex> gathered_;
    std::vector<std::vector<SDL_Vertex>> perAtlas_;
    std::vector<int> indices_;
};

}  // namespace

std::unique_ptr<cRenderBackend> MakeSdlBackend(SDL_Renderer* renderer, int width, int height) {
    return std::make_unique<cSdlBackend>(renderer, width, height);
}

std::string FindFontFile(std::wstring_view face, int weight) {
    sFontMatch match;
    if (!MatchFont(face, weight, match)) return {};
    return match.file;
}
