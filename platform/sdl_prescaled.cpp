// Scaled images kept at their drawn size for SDL's software renderer.
#include "platform/sdl_prescaled.h"

#include <cmath>
#include <cstring>

#include "kit/poison.h"

// Batches of quads are redrawn here from an atlas of images already at their final size. Draw
// checks the texture once with Eligible, then Prepare looks up or reserves an atlas place for each
// quad, Stretch fills the new places, and Emit draws the quads in runs. places_ and shelves_
// describe the same atlas, so they are emptied together. A failure to make or target the atlas is
// final, and later batches go straight to SDL. The atlas belongs to this object, which must be
// destroyed before its renderer.
cSdlPrescaled::~cSdlPrescaled() {
    if (atlas_) SDL_DestroyTexture(atlas_);
}

// Mixes in the texture address and all six numbers, the same fields the key's equality compares,
// so equal keys hash alike.
size_t cSdlPrescaled::sKeyHash::operator()(const sKey& k) const {
    uint64_t h = reinterpret_cast<uintptr_t>(k.texture);
    for (int v : {k.x, k.y, k.w, k.h, k.width, k.height})
        h = (h ^ static_cast<uint32_t>(v)) * 0x100000001B3ull + (h >> 29);
    return static_cast<size_t>(h);
}

// Must run before a texture is destroyed: the key holds its bare address, which a later texture
// could be given. The shelf space of the dropped entries stays taken until Reset.
void cSdlPrescaled::Forget(SDL_Texture* texture) {
    std::erase_if(places_, [&](const auto& entry) { return entry.first.texture == texture; });
}

// Only filtered pictures from files: a target's pixels change without our knowing, and a nearest copy SDL
// scales and blends in one pass already.
bool cSdlPrescaled::Eligible(SDL_Texture* texture, int& width, int& height) const {
    if (!texture || atlasFailed_) return false;
    Uint32 format = 0;
    int access = 0;
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    float scaleX = 0.0f, scaleY = 0.0f;
    // A renderer scale other than 1 would resize the atlas copy again, so such batches are left to
    // SDL.
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    return SDL_QueryTexture(texture, &format, &access, &width, &height) == 0 &&
           access != SDL_TEXTUREACCESS_TARGET && format == SDL_PIXELFORMAT_ARGB8888 &&
           SDL_GetTextureScaleMode(texture, &mode) == 0 && mode == SDL_ScaleModeLinear && scaleX == 1.0f &&
           scaleY == 1.0f;
}

// Reads the quad as SDL's software renderer does: an upright rectangle of one colour becomes a copy of the
// source rectangle its corners' coordinates give (cut to whole texels), to the rectangle its corners give (cut
// to whole pixels). False where SDL would not stretch it that way.
bool cSdlPrescaled::Prepare(SDL_Texture* texture, int textureWidth, int textureHeight, const SDL_Vertex* v,
                            sQuad& out, std::vector<sKey>& toStretch) {
    out = sQuad{};
    // With corners clockwise from top left, 0 and 3 share the left edge, 1 and 2 the right, 0 and
    // 1 the top, 2 and 3 the bottom.
    if (v[0].position.x != v[3].position.x || v[1].position.x != v[2].position.x ||
        v[0].position.y != v[1].position.y || v[2].position.y != v[3].position.y)
        return false;
    const float x = v[0].position.x, y = v[0].position.y;
    const float w = v[2].position.x - x, h = v[2].position.y - y;
    // Written as a negated "all hold" so that a NaN fails too. The bounds also keep the casts to
    // int below in range.
    if (!(std::fabs(x) < 1e8f && std::fabs(y) < 1e8f && w > 0.0f && h > 0.0f && w <= float(kLargest) &&
          h <= float(kLargest)))
        return false;
    for (int k = 1; k < 4; ++k)
        if (std::memcmp(&v[k].color, &v[0].color, sizeof(SDL_Color)) != 0) return false;
    const float u0 = v[0].tex_coord.x, v0 = v[0].tex_coord.y, u1 = v[2].tex_coord.x, v1 = v[2].tex_coord.y;
    if (!(u0 >= 0.0f && v0 >= 0.0f && u1 <= 1.0f && v1 <= 1.0f)) return false;
    // The size is measured from the start already cut to a whole texel: on a texture 100 wide, u0
    // = 0.255 and u1 = 0.75 give sx = 25 and sw = 75 - 25 = 50.
    const int sx = static_cast<int>(u0 * static_cast<float>(textureWidth));
    const int sy = static_cast<int>(v0 * static_cast<float>(textureHeight));
    const int sw = static_cast<int>(u1 * static_cast<float>(textureWidth) - static_cast<float>(sx));
    const int sh = static_cast<int>(v1 * static_cast<float>(textureHeight) - static_cast<float>(sy));
    const int width = static_cast<int>(w), height = static_cast<int>(h);
    if (sw <= 0 || sh <= 0 || sx + sw > textureWidth || sy + sh > textureHeight || width <= 0 || height <= 0)
        return false;
    if (sw == width && sh == height) return false;  // copied as it stands
    const sKey key{texture, sx, sy, sw, sh, width, height};
    // A key met twice in one batch is found the second time and counts as a hit, though its pixels
    // are not there yet; Draw runs Stretch before anything is emitted.
    auto found = places_.find(key);
    if (found == places_.end()) {
        sPlace place;
        // With no room the quad keeps place.x = -1 and is drawn from its own texture. The flag
        // makes Draw empty the atlas only after this batch, since earlier quads already point into
        // it.
        if (!shelves_.Place(width, height, place.x, place.y)) {
            outOfRoom_ = true;
            return false;
        }
        found = places_.emplace(key, place).first;
        toStretch.push_back(key);
    } else {
        ++stats_.stretchHits;
    }
    // Filled in only once every check has passed, so each false return leaves the "own texture"
    // mark set at the top.
    out.place = found->second;
    out.left = static_cast<int>(x);
    out.top = static_cast<int>(y);
    out.width = width;
    out.height = height;
    return true;
}

// Both go together: a kept key would point at space handed to another image. The atlas texture
// itself is kept and its old pixels are overwritten.
void cSdlPrescaled::Reset() {
    places_.clear();
    shelves_.Reset();
}

// Each image stretched into its place, unblended and untinted, as SDL stretches it before blending.
void cSdlPrescaled::Stretch(const std::vector<sKey>& keys) {
    if (!atlas_) {
        atlas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kAtlasSize, kAtlasSize);
        if (!atlas_) {
            atlasFailed_ = true;
            return;
        }
        // Images lie side by side with no gap, so filtering here could blend in a neighbour's
        // edge.
        SDL_SetTextureScaleMode(atlas_, SDL_ScaleModeNearest);
    }
    // The target and clip are read before they are switched, so that both ways out below can put
    // them back.
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_Rect clip{};
    SDL_RenderGetClipRect(renderer_, &clip);
    // Kept apart from the rectangle because passing null turns clipping off, while an empty
    // rectangle would clip everything away.
    const bool clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
    if (SDL_SetRenderTarget(renderer_, atlas_) != 0) {
        atlasFailed_ = true;
        SDL_SetRenderTarget(renderer_, target);
        SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
        return;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    // One saved mode is enough, as all keys of a batch share Draw's texture. The list must not be
    // empty.
    SDL_GetTextureBlendMode(keys.front().texture, &mode);
    for (const sKey& key : keys) {
        const sPlace& place = places_[key];
        // Without blending, the source's alpha is stored as it is and whatever an earlier image
        // left in this place is replaced.
        SDL_SetTextureBlendMode(key.texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(key.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(key.texture, 255);
        const SDL_Rect source{key.x, key.y, key.w, key.h};
        const SDL_Rect into{place.x, place.y, key.width, key.height};
        SDL_RenderCopy(renderer_, key.texture, &source, &into);
        ++stats_.stretchMade;
    }
    // Restored before Emit runs, which reads this mode to give it to the atlas.
    SDL_SetTextureBlendMode(keys.front().texture, mode);
    SDL_SetRenderTarget(renderer_, target);
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
}

// Draws quads first to end - 1, which must all come from the same source, atlas or own texture.
void cSdlPrescaled::Emit(SDL_Texture* texture, const SDL_Vertex* vertices, int first, int end, bool fromAtlas,
                         const int* indices) {
    if (end <= first) return;
    const int count = end - first;
    if (!fromAtlas) {
        // Indices count from the vertex pointer passed, so the start of the list serves any run:
        // quads 3 and 4 use vertices from 12 on, 8 of them, with the first 12 indices.
        SDL_RenderGeometry(renderer_, texture, vertices + size_t(first) * 4, count * 4, indices, count * 6);
        return;
    }
    out_.clear();
    constexpr float k = 1.0f / static_cast<float>(kAtlasSize);
    for (int q = first; q < end; ++q) {
        const sQuad& quad = quads_[size_t(q)];
        const SDL_Color c = vertices[size_t(q) * 4].color;
        const float l = float(quad.left), t = float(quad.top), r = l + float(quad.width), b = t + float(quad.height);
        // Places become fractions of the atlas: x = 512 with width 256 gives u0 = 0.25 and u1 =
        // 0.375. The drawn size equals the atlas rectangle, so nothing is scaled again.
        const float u0 = float(quad.place.x) * k, v0 = float(quad.place.y) * k;
        const float u1 = float(quad.place.x + quad.width) * k, v1 = float(quad.place.y + quad.height) * k;
        out_.push_back({{l, t}, c, {u0, v0}});
        out_.push_back({{r, t}, c, {u1, v0}});
        out_.push_back({{r, b}, c, {u1, v1}});
        out_.push_back({{l, b}, c, {u0, v1}});
    }
    // The atlas holds images of many textures, so it takes on the current one's blend mode for
    // each run.
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(texture, &mode);
    SDL_SetTextureBlendMode(atlas_, mode);
    SDL_RenderGeometry(renderer_, atlas_, out_.data(), count * 4, indices, count * 6);
}

void cSdlPrescaled::Draw(SDL_Texture* texture, const SDL_Vertex* vertices, int quads, const int* indices) {
    if (quads <= 0) return;
    int textureWidth = 0, textureHeight = 0;
    if (!Eligible(texture, textureWidth, textureHeight)) {
        SDL_RenderGeometry(renderer_, texture, vertices, quads * 4, indices, quads * 6);
        return;
    }
    // Entries left from the last batch do no harm, as Prepare resets each one first.
    quads_.resize(size_t(quads));
    toStretch_.clear();
    outOfRoom_ = false;
    for (int q = 0; q < quads; ++q)
        Prepare(texture, textureWidth, textureHeight, vertices + size_t(q) * 4, quads_[size_t(q)], toStretch_);
    if (!toStretch_.empty()) Stretch(toStretch_);
    // Tested again because Stretch may just have failed; places then point at pixels never made,
    // so the whole batch is drawn from its own texture.
    if (atlasFailed_) {
        SDL_RenderGeometry(renderer_, texture, vertices, quads * 4, indices, quads * 6);
        return;
    }
    // In their order, in runs from one texture.
    int first = 0;
    // Runs one past the last quad to emit the final run. Quads marked atlas, atlas, own, atlas
    // give the runs [0, 2), [2, 3) and [3, 4).
    for (int q = 1; q <= quads; ++q) {
        const bool atlasBefore = quads_[size_t(q - 1)].place.x >= 0;
        if (q < quads && (quads_[size_t(q)].place.x >= 0) == atlasBefore) continue;
        Emit(texture, vertices, first, q, atlasBefore, indices);
        first = q;
    }
    // Out of room, the quads left over came from their own texture; the atlas starts afresh with the next
    // batch (whose stretching waits for this one to be drawn).
    if (outOfRoom_) Reset();
}
