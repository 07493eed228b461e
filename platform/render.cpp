// Drawing: textures, the scene, the sprite batch, lines, filled and gradient quads, scissor, read-back.
#include "platform/render.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "kit/console.h"
#include "kit/paths.h"
#include "platform/opaque_bounds.h"
#include "platform/png_io.h"
#include "platform/render_internal.h"
#include "platform/thread_check.h"

#include "kit/poison.h"

namespace {

// Keeps textures as numbered records that outlive the backend, and turns sprites, lines and
// rectangles into four-cornered quads for whichever backend is installed. A record can be added or
// released off the main thread; SyncBacking then makes its backing later, at a draw or when
// ProcessPendingTextures runs before a scene. cSprite gathers items between Begin and End, and
// Flush orders them, joins neighbours with the same texture and passes each run to EmitQuads,
// which calls the backend and counts the work. One mutex guards the table of records and the list
// of backings waiting to be destroyed.
struct sTextureRecord {
    int width = 0;
    int height = 0;
    bool lockable = false;
    bool target = false;  // drawn into: no pixels of its own to make it again
    bool linear = true;
    // Waiting to be uploaded (file or pixel textures), or the CPU copy of a lockable texture.
    std::vector<uint32_t> pixels;
    // The pixels are newer than the backing; SyncBacking uploads them and clears this.
    bool dirty = false;
    // The filtering changed after the backing was made, and the backend has not been told yet.
    bool filterDirty = false;
    // A handle that means something only to the backend that made it, so DropBackend sets it to
    // null.
    void* backing = nullptr;
    // The backing went with its backend and no pixels are left to make it again: draws nothing.
    bool lost = false;
    // A picture loaded while nothing could draw it: only its header was read; decoded when first drawn.
    std::string undecodedFile;
    // A file's picture: where it is not wholly transparent, and whether sprites drawn from it leave out their
    // transparent edges.
    std::shared_ptr<cOpaqueBounds> opaque;
    bool trim = false;
};

// Not recursive: code holding it must not call the functions here that lock it themselves, such as
// GetTextureSize or ReleaseTexture. SyncBacking and DestroyDoomedBackings expect it to be held
// already.
std::mutex gTextureMutex;
std::unordered_map<TextureId, std::unique_ptr<sTextureRecord>> gTextures;
// Starts at 1 because 0 means failure to those who load a texture, and no texture to EmitQuads.
TextureId gNextTexture = 1;
std::vector<void*> gDoomedBackings;  // released off the main thread, destroyed on it
std::unique_ptr<cRenderBackend> gBackend;
bool gScissorOn = false;
sRect gScissor;
// RenderStats returns a reference, so it needs something to refer to while no backend is
// installed.
sRenderStats gNoStats;
uint64_t gBackendSerial = 0;

// Makes or refreshes the record's backing; main thread, texture mutex held.
void SyncBacking(sTextureRecord& record) {
    if (!gBackend || record.lost) return;
    if (!record.undecodedFile.empty()) {
        sArgbImage image;
        // The size from the header may already have been given out by GetTextureSize, so a picture
        // that decodes to another size counts as failed.
        const bool decoded = LoadPngFile(record.undecodedFile, image) && image.width == record.width &&
                             image.height == record.height;
        // Cleared whether or not decoding worked, so a bad file is not read again at each draw.
        record.undecodedFile.clear();
        if (!decoded) {
            record.lost = true;
            return;
        }
        record.opaque = cOpaqueBounds::Of(image.pixels.data(), image.width, image.height);
        record.pixels = std::move(image.pixels);
        record.dirty = true;
    }
    if (!record.backing) {
        record.backing = record.target ? gBackend->CreateTargetTexture(record.width, record.height)
                                       : gBackend->CreateTexture(record.width, record.height, record.lockable, record.linear);
        if (!record.backing) {
            record.lost = true;
            return;
        }
        if (record.pixels.empty() && record.lockable) record.pixels.assign(size_t(record.width) * record.height, 0);
        // A new backing has none of the record's content, so this is decided afresh: a target has
        // no pixels and gets no upload, anything with pixels gets one.
        record.dirty = !record.pixels.empty();
    }
    if (record.filterDirty) {
        gBackend->SetTextureFiltering(record.backing, record.linear);
        record.filterDirty = false;
    }
    if (record.dirty) {
        gBackend->UpdateTexture(record.backing, record.pixels.data(), record.width, record.height);
        record.dirty = false;
        // A file's pixels are not needed once on the backing; a lockable texture keeps its CPU copy.
        if (!record.lockable) std::vector<uint32_t>().swap(record.pixels);
    }
}

// Takes over the record and returns an id even if its backing could not be made; such a record is
// marked lost and draws nothing. Off the main thread the backing is left for later.
TextureId AddRecord(std::unique_ptr<sTextureRecord> record) {
    std::lock_guard lock(gTextureMutex);
    TextureId id = gNextTexture++;
    if (IsMainThread()) SyncBacking(*record);
    gTextures.emplace(id, std::move(record));
    return id;
}

// The backing for drawing and the texture's size; null when there is nothing to draw.
void* BackingForDraw(TextureId id, int* width, int* height) {
    std::lock_guard lock(gTextureMutex);
    auto it = gTextures.find(id);
    if (it == gTextures.end()) return nullptr;
    sTextureRecord& record = *it->second;
    // Pending changes are uploaded here too, so a texture unlocked in the middle of a scene is up
    // to date at its next draw.
    SyncBacking(record);
    *width = record.width;
    *height = record.height;
    // The pointer is used after the lock is gone. A release on another thread only queues the
    // backing, so it still exists while the main thread draws with it.
    return record.backing;
}

// The caller holds the texture mutex. Without a backend there is nobody to give the handles to, so
// the list is just emptied.
void DestroyDoomedBackings() {
    if (!gBackend) {
        gDoomedBackings.clear();
        return;
    }
    for (void* backing : gDoomedBackings) gBackend->DestroyTexture(backing);
    gDoomedBackings.clear();
}

// Texture 0 draws plain coloured quads with a null backing. Any other id without a backing is
// skipped and leaves the counts alone.
void EmitQuads(TextureId texture, const sDrawVertex* vertices, int quads, bool blend) {
    if (!gBackend || quads <= 0) return;
    void* backing = nullptr;
    int width = 0, height = 0;
    if (texture != 0) {
        backing = BackingForDraw(texture, &width, &height);
        if (!backing) return;
    }
    gBackend->DrawQuads(texture, backing, width, height, vertices, quads, blend);
    gBackend->stats.quads += static_cast<uint64_t>(quads);
    ++gBackend->stats.drawCalls;
}

}  // namespace

// ---- Backend --------------------------------------------------------------------------------------------

cRenderBackend* CurrentBackend() { return gBackend.get(); }

void DropBackend() {
    BRV_ASSERT_MAIN_THREAD("DropBackend");
    DropFontFaces();
    std::lock_guard lock(gTextureMutex);
    // Destroying a backing is a call on the backend, so both the queued ones and those still held
    // by records must go before gBackend is reset.
    DestroyDoomedBackings();
    for (auto& [id, record] : gTextures) {
        if (record->backing && gBackend) gBackend->DestroyTexture(record->backing);
        record->backing = nullptr;
        // A lockable texture has its CPU copy and is uploaded again to the next backend. A picture
        // still waiting with pixels or an undecoded file also survives. One already uploaded gave
        // up its pixels in SyncBacking, and a target never had any, so those are lost.
        if (record->lockable)
            record->dirty = true;
        else if ((record->pixels.empty() && record->undecodedFile.empty()) || record->target)
            record->lost = true;
    }
    gBackend.reset();
    // Otherwise GetScissor would go on reporting a rectangle the next backend was never given.
    gScissorOn = false;
}

// The old backend is dropped while still installed, so it can destroy its own backings. The
// records stay, and surviving ones get new backings from the new backend.
void InstallBackend(std::unique_ptr<cRenderBackend> backend) {
    if (gBackend) DropBackend();
    gBackend = std::move(backend);
    ++gBackendSerial;
}

uint64_t BackendSerial() { return gBackendSerial; }

cRecordingBackend& UseRecordingBackend(int width, int height) {
    // Must come before InstallBackend, which may call DropBackend, and that asserts the main
    // thread.
    SetMainThread();
    auto recorder = std::make_unique<cRecordingBackend>(width, height);
    // Taken before the pointer is moved away. The object itself stays where it is, so the
    // reference holds until this backend is dropped.
    cRecordingBackend& result = *recorder;
    InstallBackend(std::move(recorder));
    return result;
}

// ---- Textures -------------------------------------------------------------------------------------------

TextureId LoadTexture(std::wstring_view path) {
    const std::string file = ResolvePath(path);
    if (!gBackend) {
        // Nothing can draw yet (a headless tool may never): the size now, the pixels at the first draw.
        auto record = std::make_unique<sTextureRecord>();
        if (!ReadPngSize(file, record->width, record->height)) return 0;
        record->undecodedFile = file;
        return AddRecord(std::move(record));
    }
    sArgbImage image;
    if (!LoadPngFile(file, image) || image.width <= 0 || image.height <= 0) return 0;
    auto record = std::make_unique<sTextureRecord>();
    record->width = image.width;
    record->height = image.height;
    // Must run before the next line moves the pixels out of the image.
    record->opaque = cOpaqueBounds::Of(image.pixels.data(), image.width, image.height);
    record->pixels = std::move(image.pixels);
    record->dirty = true;
    return AddRecord(std::move(record));
}

// The pitch counts pixels, not bytes: with width 3 and pitch 4, row 1 is read from pixel 4 and
// stored from pixel 3. No opaque bounds are made, so sprites from such a texture are not trimmed.
TextureId CreateTextureFromPixels(int width, int height, const uint32_t* pixels, int pitch) {
    if (width <= 0 || height <= 0 || !pixels || pitch < width) return 0;
    auto record = std::make_unique<sTextureRecord>();
    record->width = width;
    record->height = height;
    record->pixels.resize(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels + size_t(y) * pitch, width, record->pixels.begin() + ptrdiff_t(y) * width);
    record->dirty = true;
    return AddRecord(std::move(record));
}

TextureId CreateBlankTexture(int width, int height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return 0;
    auto record = std::make_unique<sTextureRecord>();
    record->width = width;
    record->height = height;
    record->lockable = true;
    // Starts wholly transparent, and gives LockTexture memory to hand out even before there is a
    // backing.
    record->pixels.assign(size_t(width) * height, 0);
    record->dirty = true;
    return AddRecord(std::move(record));
}

TextureId CreateTargetTexture(int width, int height) {
    BRV_ASSERT_MAIN_THREAD("CreateTargetTexture");
    if (!gBackend || width <= 0 || height <= 0 || width > 16384 || height > 16384) return 0;
    auto record = std::make_unique<sTextureRecord>();
    record->width = width;
    record->height = height;
    record->target = true;
    record->linear = false;
    TextureId id = AddRecord(std::move(record));
    int w = 0, h = 0;
    // AddRecord returns an id even when the backend refused, so the backing is asked for here. On
    // failure the record is released, and the caller gets 0 instead of a target that cannot be
    // drawn into.
    if (!BackingForDraw(id, &w, &h)) {
        ReleaseTexture(id);
        return 0;
    }
    return id;
}

// Texture 0 goes back to the backend's default target. An unknown id, or a texture that is not a
// target, also ends up there, but returns false.
bool SetRenderTarget(TextureId texture) {
    BRV_ASSERT_MAIN_THREAD("SetRenderTarget");
    if (!gBackend) return false;
    void* backing = nullptr;
    if (texture != 0) {
        std::lock_guard lock(gTextureMutex);
        auto it = gTextures.find(texture);
        if (it != gTextures.end() && it->second->target) {
            SyncBacking(*it->second);
            backing = it->second->backing;
        }
    }
    // If the backend refuses the target, the default one is selected again, so that later drawing
    // does not depend on a half-made switch.
    if (!gBackend->SetRenderTarget(backing)) {
        gBackend->SetRenderTarget(nullptr);
        return false;
    }
    return texture == 0 || backing != nullptr;
}

void ReleaseTexture(TextureId texture) {
    std::lock_guard lock(gTextureMutex);
    auto it = gTextures.find(texture);
    if (it == gTextures.end()) return;
    // Off the main thread the backing is only queued; the next ProcessPendingTextures or
    // DropBackend destroys it. The record goes at once either way, so the id stops working
    // immediately.
    if (void* backing = it->second->backing) {
        if (IsMainThread() && gBackend)
            gBackend->DestroyTexture(backing);
        else
            gDoomedBackings.push_back(backing);
    }
    gTextures.erase(it);
}

// Works before any upload, since the size is in the record. Either pointer may be null.
bool GetTextureSize(TextureId texture, int* width, int* height) {
    std::lock_guard lock(gTextureMutex);
    auto it = gTextures.find(texture);
    if (it == gTextures.end()) return false;
    if (width) *width = it->second->width;
    if (height) *height = it->second->height;
    return true;
}

// cSprite copies this setting when it first meets the texture, so a change during an open batch
// may not show until the next Begin.
void SetTrimTransparentEdges(TextureId texture, bool trim) {
    std::lock_guard lock(gTextureMutex);
    if (auto it = gTextures.find(texture); it != gTextures.end()) it->second->trim = trim;
}

bool IsTextureAlive(TextureId texture) {
    std::lock_guard lock(gTextureMutex);
    return gTextures.count(texture) != 0;
}

int LiveTextureCount() {
    std::lock_guard lock(gTextureMutex);
    return static_cast<int>(gTextures.size());
}

void SetTextureFiltering(TextureId texture, bool linear) {
    std::lock_guard lock(gTextureMutex);
    auto it = gTextures.find(texture);
    if (it == gTextures.end() || it->second->linear == linear) return;
    sTextureRecord& record = *it->second;
    record.linear = linear;
    // Without a backing the new value is enough, as CreateTexture is given it. With one, the flag
    // keeps the change for SyncBacking when this is not the main thread; on it, the backend is
    // told at once.
    if (record.backing) record.filterDirty = true;
    if (record.backing && IsMainThread() && gBackend) {
        gBackend->SetTextureFiltering(record.backing, linear);
        record.filterDirty = false;
    }
}

// Gives a pointer into the CPU copy, with the pitch in pixels, or null for a texture that is not
// lockable. The mutex is held just for the lookup, not until UnlockTexture, and the pointer ends
// with ReleaseTexture.
uint32_t* LockTexture(TextureId texture, int* pitch) {
    std::lock_guard lock(gTextureMutex);
    auto it = gTextures.find(texture);
    if (it == gTextures.end() || !it->second->lockable) return nullptr;
    if (pitch) *pitch = it->second->width;
    return it->second->pixels.data();
}

void UnlockTexture(TextureId texture) {
    std::lock_guard lock(gTextureMutex);
    auto it = gTextures.find(texture);
    if (it == gTextures.end() || !it->second->lockable) return;
    // Only marks the copy as changed, so this works on any thread; the upload comes at the next
    // draw or ProcessPendingTextures.
    it->second->dirty = true;
}

void ProcessPendingTextures() {
    BRV_ASSERT_MAIN_THREAD("ProcessPendingTextures");
    ProcessPendingFonts();
    std::lock_guard lock(gTextureMutex);
    DestroyDoomedBackings();
    if (!gBackend) return;
    // A picture known only by its header has no backing either, so it is decoded here even if
    // nothing has drawn it yet. Lost records pass the test too, but SyncBacking returns at once
    // for them.
    for (auto& [id, record] : gTextures)
        if (!record->backing || record->dirty || record->filterDirty) SyncBacking(*record);
}

// ---- Scene ----------------------------------------------------------------------------------------------

int BackBufferWidth() { return gBackend ? gBackend->Width() : 0; }
int BackBufferHeight() { return gBackend ? gBackend->Height() : 0; }

HRESULT BeginScene() {
    BRV_ASSERT_MAIN_THREAD("BeginScene");
    if (!gBackend) return E_FAIL;
    // Puts waiting uploads and deletions before the backend opens its scene.
    ProcessPendingTextures();
    return gBackend->BeginScene() ? S_OK : E_FAIL;
}

void EndScene() {
    if (gBackend) gBackend->EndScene();
}

void ClearScene(ArgbColour colour) {
    BRV_ASSERT_MAIN_THREAD("ClearScene");
    if (gBackend) gBackend->Clear(colour);
}

void SetScissor(const sRect& rect) {
    BRV_ASSERT_MAIN_THREAD("SetScissor");
    gScissorOn = true;
    gScissor = rect;
    if (gBackend) gBackend->SetScissor(&rect);
}

void ClearScissor() {
    BRV_ASSERT_MAIN_THREAD("ClearScissor");
    gScissorOn = false;
    if (gBackend) gBackend->SetScissor(nullptr);
}

// The rectangle is left untouched when no scissor is set, so check the result before using it.
bool GetScissor(sRect* rect) {
    if (gScissorOn && rect) *rect = gScissor;
    return gScissorOn;
}

void FillQuad(const sRect& rect, ArgbColour colour) { FillGradientQuad(rect, colour, colour, colour, colour); }

void FillGradientQuad(const sRect& rect, ArgbColour topLeft, ArgbColour topRight, ArgbColour bottomLeft,
                      ArgbColour bottomRight) {
    BRV_ASSERT_MAIN_THREAD("FillGradientQuad");
    float l = float(rect.left), t = float(rect.top), r = float(rect.right), b = float(rect.bottom);
    // Corners run clockwise from the top left, so bottomRight comes third although it is the last
    // argument.
    sDrawVertex v[4] = {{l, t, 0, 0, topLeft}, {r, t, 0, 0, topRight}, {r, b, 0, 0, bottomRight},
                        {l, b, 0, 0, bottomLeft}};
    EmitQuads(0, v, 1, true);
}

void DrawTexture(TextureId texture, const sRect* source, const sRect& destination, ArgbColour colour, bool blend) {
    BRV_ASSERT_MAIN_THREAD("DrawTexture");
    int width = 0, height = 0;
    if (!GetTextureSize(texture, &width, &height)) return;
    // No source means the whole texture. Texture coordinates stay in texels here, and the backend
    // receives the texture's size along with them.
    sRect src = source ? *source : sRect{0, 0, width, height};
    float l = float(destination.left), t = float(destination.top), r = float(destination.right),
          b = float(destination.bottom);
    sDrawVertex v[4] = {{l, t, float(src.left), float(src.top), colour},
                        {r, t, float(src.right), float(src.top), colour},
                        {r, b, float(src.right), float(src.bottom), colour},
                        {l, b, float(src.left), float(src.bottom), colour}};
    EmitQuads(texture, v, 1, blend);
}

bool ReadPixels(const sRect& rect, std::vector<uint32_t>& out) {
    BRV_ASSERT_MAIN_THREAD("ReadPixels");
    out.clear();
    if (!gBackend || rect.IsEmpty()) return false;
    return gBackend->ReadPixels(rect, out);
}

bool SaveBackBufferPng(const std::string& path) {
    sArgbImage image;
    image.width = BackBufferWidth();
    image.height = BackBufferHeight();
    // Without a backend the size is 0 by 0 and ReadPixels returns false, so no file is written.
    if (!ReadPixels({0, 0, image.width, image.height}, image.pixels)) return false;
    return SavePngFile(path, image);
}

sRenderStats& RenderStats() { return gBackend ? gBackend->stats : gNoStats; }

// ---- Sprite ---------------------------------------------------------------------------------------------

HRESULT cSprite::Begin(uint32_t flags) {
    BRV_ASSERT_MAIN_THREAD("cSprite::Begin");
    // A second Begin is refused before anything is cleared, so the open batch keeps its items.
    if (open_) return E_FAIL;
    open_ = true;
    flags_ = flags;
    items_.clear();
    // Sizes and trim settings are looked up afresh in each batch, so a change of setting or
    // backend is noticed.
    sizeCache_.fill({});
    return S_OK;
}

HRESULT cSprite::Draw(TextureId texture, const sRect* source, float x, float y, float depth, ArgbColour colour) {
    float position[3] = {x, y, depth};
    return Draw(texture, source, nullptr, position, colour);
}

HRESULT cSprite::Draw(TextureId texture, const sRect* source, const float* centre, const float* position,
                      ArgbColour colour) {
    if (!open_) return E_FAIL;
    if (texture == 0) return E_INVALIDARG;
    const sSizeCache* size = nullptr;
    for (const sSizeCache& cached : sizeCache_)
        if (cached.id == texture) size = &cached;
    if (!size) {
        sSizeCache& slot = sizeCache_[sizeCacheNext_];
        // Slots are reused in turn, so the entry filled longest ago is replaced whatever its
        // recent use.
        sizeCacheNext_ = (sizeCacheNext_ + 1) % sizeCache_.size();
        {
            std::lock_guard lock(gTextureMutex);
            auto it = gTextures.find(texture);
            if (it == gTextures.end()) {
                slot = {};
                return E_INVALIDARG;
            }
            slot.width = it->second->width;
            slot.height = it->second->height;
            const bool trims = it->second->trim && gBackend && gBackend->TrimsTransparentEdges();
            // Null when trimming is off, the backend does not want it, or the picture has no
            // wholly transparent pixel. The shared pointer keeps the bounds alive if the texture
            // is released during the batch.
            slot.trim = trims ? it->second->opaque : nullptr;
        }
        slot.id = texture;
        size = &slot;
    }
    float sl = 0, st = 0, sr = float(size->width), sb = float(size->height);
    if (source) {
        sl = float(source->left);
        st = float(source->top);
        sr = float(source->right);
        sb = float(source->bottom);
    }
    float cx = centre ? centre[0] : 0.0f, cy = centre ? centre[1] : 0.0f;
    float px = position ? position[0] : 0.0f, py = position ? position[1] : 0.0f;
    float depth = position ? position[2] : 0.0f;
    // Written as a negated range so that a NaN depth is dropped as well. Such a sprite is left out
    // but reported as success; without a depth sort the value is not checked.
    if ((flags_ & (kSortDepthBackToFront | kSortDepthFrontToBack)) && !(depth >= 0.0f && depth <= 1.0f))
        return S_OK;
    float x0 = px - cx, y0 = py - cy;
    // The record tells what was asked, whatever is left out of the picture.
    const sRect asked{int(sl), int(st), int(sr), int(sb)};
    if (recorder_)
        recorder_->push_back({texture, asked, transform_.Apply(x0, y0),
                              transform_.Apply(x0 + (sr - sl), y0 + (sb - st)), depth, colour});
    // Only with blending does a transparent pixel change nothing. Drawn without it, it would
    // overwrite what lies beneath, so there the edges must stay.
    if (size->trim && (flags_ & kAlphaBlend)) {
        const sRect kept = Trimmed(*size, texture, asked);
        if (kept.IsEmpty()) return S_OK;
        // The corner moves by as much as was cut, so the rest stays in place: x 100 with a source
        // from 64 trimmed to 70 starts at 106.
        x0 += float(kept.left) - sl;
        y0 += float(kept.top) - st;
        sl = float(kept.left);
        st = float(kept.top);
        sr = float(kept.right);
        sb = float(kept.bottom);
    }
    float w = sr - sl, h = sb - st;
    // Made in place: an item built aside and copied in is read back before its parts are stored, a stall that
    // costs more than the rest of a draw (a map draws tens of thousands a frame).
    sItem& item = items_.emplace_back();
    item.texture = texture;
    item.depth = depth;
    // Corners go clockwise from the top left, in step with u and v below. Each is transformed
    // separately, so a turned sprite keeps its shape.
    const float lx[4] = {x0, x0 + w, x0 + w, x0};
    const float ly[4] = {y0, y0, y0 + h, y0 + h};
    const float u[4] = {sl, sr, sr, sl};
    const float v[4] = {st, st, sb, sb};
    for (int i = 0; i < 4; ++i) {
        sPointF p = transform_.Apply(lx[i], ly[i]);
        item.corners[i] = {p.x, p.y, u[i], v[i], colour};
    }
    return S_OK;
}

// A table of 1024 slots in front of cOpaqueBounds::Trim, sparing a repeated sprite the mutex and
// the map lookup. Two sprites that share a slot just replace each other's answer, since the whole
// key is compared before use.
sRect cSprite::Trimmed(const sSizeCache& size, TextureId texture, const sRect& source) {
    constexpr size_t kSlots = 1024;
    if (trimmed_.empty()) trimmed_.resize(kSlots);
    // Edges go through uint32_t first, so a negative one does not fill the upper half with ones.
    const uint64_t h = (uint64_t(texture) * 0x9E3779B97F4A7C15ull) ^
                       (uint64_t(uint32_t(source.left)) * 0xC2B2AE3D27D4EB4Full) ^ (uint64_t(uint32_t(source.top)) << 20) ^
                       (uint64_t(uint32_t(source.right)) << 40) ^ uint64_t(uint32_t(source.bottom)) * 0x165667B19E3779F9ull;
    // Takes bits from the upper half of the product: right is shifted up by 40, so it could not
    // affect the lowest ten bits.
    sTrimmed& slot = trimmed_[(h * 0xFF51AFD7ED558CCDull >> 32) % kSlots];
    if (slot.texture != texture || slot.source != source) {
        // A texel's margin: a filtered sample beside the picture reads it.
        slot = {texture, source, size.trim->Trim(source, 1)};
    }
    return slot.kept;
}

HRESULT cSprite::Flush() {
    if (!open_) return E_FAIL;
    if (items_.empty()) return S_OK;
    // Sorts indices, not items, which each carry four vertices.
    order_.resize(items_.size());
    for (uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
    // The first matching flag wins: back to front, front to back, then texture. The sorts are
    // stable, so sprites with equal keys keep the order they were drawn in, and with no flag that
    // order is used as it is.
    if (flags_ & kSortDepthBackToFront)
        std::stable_sort(order_.begin(), order_.end(),
                         [&](uint32_t a, uint32_t b) { return items_[a].depth > items_[b].depth; });
    else if (flags_ & kSortDepthFrontToBack)
        std::stable_sort(order_.begin(), order_.end(),
                         [&](uint32_t a, uint32_t b) { return items_[a].depth < items_[b].depth; });
    else if (flags_ & kSortTexture)
        std::stable_sort(order_.begin(), order_.end(),
                         [&](uint32_t a, uint32_t b) { return items_[a].texture < items_[b].texture; });
    bool blend = (flags_ & kAlphaBlend) != 0;
    size_t i = 0;
    while (i < order_.size()) {
        TextureId texture = items_[order_[i]].texture;
        scratch_.clear();
        size_t j = i;
        // Only neighbours are joined, so the order is kept: textures A, A, B, A take three draw
        // calls, or two after sorting by texture.
        for (; j < order_.size() && items_[order_[j]].texture == texture; ++j)
            scratch_.insert(scratch_.end(), items_[order_[j]].corners, items_[order_[j]].corners + 4);
        EmitQuads(texture, scratch_.data(), static_cast<int>(j - i), blend);
        i = j;
    }
    // The batch stays open, so Draw may go on adding items after a Flush.
    items_.clear();
    return S_OK;
}

// Draws a second time, moved by dx and dy, the items that are deeper than depth and overlap area.
// The batch itself is unchanged afterwards and still waits for its own Flush.
HRESULT cSprite::DrawDeeperThan(float depth, const float area[4], float dx, float dy) {
    if (!open_) return E_FAIL;
    // Set aside because Flush draws and clears items_; the chosen copies take its place meanwhile,
    // and the full list is put back at the end.
    std::vector<sItem> kept = std::move(items_);
    items_.clear();
    for (const sItem& item : kept) {
        if (!(item.depth > depth)) continue;
        float minX = item.corners[0].x, maxX = minX, minY = item.corners[0].y, maxY = minY;
        for (const sDrawVertex& corner : item.corners) {
            minX = std::min(minX, corner.x);
            maxX = std::max(maxX, corner.x);
            minY = std::min(minY, corner.y);
            maxY = std::max(maxY, corner.y);
        }
        // Area is left, top, right, bottom, compared before the shift. Touching is not
        // overlapping: with a right edge of 100, a quad starting at x = 100 is skipped.
        if (maxX <= area[0] || minX >= area[2] || maxY <= area[1] || minY >= area[3]) continue;
        sItem moved = item;
        for (sDrawVertex& corner : moved.corners) {
            corner.x += dx;
            corner.y += dy;
        }
        items_.push_back(moved);
    }
    HRESULT hr = Flush();
    items_ = std::move(kept);
    return hr;
}

// Removes items deeper than depth wherever they lie, and also shallower ones wholly outside area.
// What stays is at or above that depth and overlaps the area.
void cSprite::DiscardDeeperThan(float depth, const float area[4]) {
    std::erase_if(items_, [depth, area](const sItem& item) {
        if (item.depth > depth) return true;
        float minX = item.corners[0].x, maxX = minX, minY = item.corners[0].y, maxY = minY;
        for (const sDrawVertex& corner : item.corners) {
            minX = std::min(minX, corner.x);
            maxX = std::max(maxX, corner.x);
            minY = std::min(minY, corner.y);
            maxY = std::max(maxY, corner.y);
        }
        return maxX <= area[0] || minX >= area[2] || maxY <= area[1] || minY >= area[3];
    });
}

HRESULT cSprite::End() {
    if (!open_) return E_FAIL;
    // Must come before open_ is cleared, since Flush refuses a closed sprite.
    HRESULT hr = Flush();
    open_ = false;
    return hr;
}

// ---- Lines ----------------------------------------------------------------------------------------------

HRESULT cLine::Begin() {
    open_ = true;
    return S_OK;
}

// Each pair of neighbouring points becomes a quad of its own, and all of them go out in one draw
// call.
HRESULT cLine::Draw(const sPointF* points, int count, ArgbColour colour) {
    BRV_ASSERT_MAIN_THREAD("cLine::Draw");
    if (!points || count < 2) return E_INVALIDARG;
    std::vector<sDrawVertex> quads;
    quads.reserve(size_t(count - 1) * 4);
    float half = width_ / 2.0f;
    for (int i = 0; i + 1 < count; ++i) {
        // Points name pixels: the line runs through their centres.
        float x0 = points[i].x + 0.5f, y0 = points[i].y + 0.5f;
        float x1 = points[i + 1].x + 0.5f, y1 = points[i + 1].y + 0.5f;
        float dx = x1 - x0, dy = y1 - y0;
        float length = std::sqrt(dx * dx + dy * dy);
        // Two equal points have no direction, and the division below would be by zero.
        if (length <= 0.0f) continue;
        // Along the line by half a pixel at each end too, so that a one-pixel line covers its end pixels.
        float ux = dx / length * half, uy = dy / length * half;
        // Width 1 from (2, 5) to (6, 5): centres 2.5 to 6.5, half 0.5, so the quad spans x 2 to 7
        // and y 5 to 6, which is pixels 2 to 6 of row 5. Wider lines reach past their ends by half
        // their width.
        float nx = -uy, ny = ux;
        quads.push_back({x0 - ux + nx, y0 - uy + ny, 0, 0, colour});
        quads.push_back({x1 + ux + nx, y1 + uy + ny, 0, 0, colour});
        quads.push_back({x1 + ux - nx, y1 + uy - ny, 0, 0, colour});
        quads.push_back({x0 - ux - nx, y0 - uy - ny, 0, 0, colour});
    }
    // If all points were equal there are no quads, and EmitQuads returns without drawing.
    EmitQuads(0, quads.data(), static_cast<int>(quads.size() / 4), true);
    return S_OK;
}

HRESULT cLine::End() {
    open_ = false;
    return S_OK;
}

// ---- Recorder -------------------------------------------------------------------------------------------

namespace {
sDrawOp Op(sDrawOp::Kind kind) {
    sDrawOp op;
    op.kind = kind;
    return op;
}
}  // namespace

// All textures share one handle. It only has to be non-null, or SyncBacking would mark the record
// lost; recorded draws tell textures apart by id.
void* cRecordingBackend::CreateTexture(int, int, bool, bool) {
    ++liveTextures;
    static char token;
    return &token;
}

void cRecordingBackend::UpdateTexture(void*, const uint32_t*, int, int) { ++uploads; }
void cRecordingBackend::DestroyTexture(void*) { --liveTextures; }

// The call is recorded even when it is set to fail.
bool cRecordingBackend::BeginScene() {
    ops.push_back(Op(sDrawOp::Kind::BeginScene));
    return !failBeginScene;
}

void cRecordingBackend::EndScene() { ops.push_back(Op(sDrawOp::Kind::EndScene)); }
void cRecordingBackend::Present() {
    ops.push_back(Op(sDrawOp::Kind::Present));
    ++stats.presents;
}
void cRecordingBackend::Clear(ArgbColour colour) {
    sDrawOp op = Op(sDrawOp::Kind::Clear);
    op.colour = colour;
    ops.push_back(op);
}

void cRecordingBackend::SetScissor(const sRect* rect) {
    sDrawOp op = Op(sDrawOp::Kind::Scissor);
    op.scissorOn = rect != nullptr;
    if (rect) op.rect = *rect;
    ops.push_back(op);
}

void cRecordingBackend::DrawQuads(TextureId id, void*, int, int, const sDrawVertex* vertices, int quadCount,
                                  bool blend) {
    sDrawOp op = Op(sDrawOp::Kind::Quads);
    op.texture = id;
    op.blend = blend;
    // Copied, because cSprite::Flush reuses its vertex buffer for the next run.
    op.vertices.assign(vertices, vertices + size_t(quadCount) * 4);
    ops.push_back(std::move(op));
}

void cRecordingBackend::DrawTextLine(FontId font, cFontFace&, int x, int y, std::wstring_view text,
                                     ArgbColour colour) {
    sDrawOp op = Op(sDrawOp::Kind::Text);
    op.colour = colour;
    op.font = font;
    op.x = x;
    op.y = y;
    op.text = std::wstring(text);
    ops.push_back(std::move(op));
}

// Reports failure, so SaveBackBufferPng returns false while recording.
bool cRecordingBackend::ReadPixels(const sRect&, std::vector<uint32_t>&) { return false; }

std::unique_ptr<cFontFace> cRecordingBackend::OpenFace(std::wstring_view, int height, int) {
    return std::make_unique<cFixedFontFace>(height);
}

// Splits each recorded draw into single quads in drawing order, so the result does not depend on
// how Flush grouped them.
std::vector<cRecordingBackend::sQuad> cRecordingBackend::Quads() const {
    std::vector<sQuad> quads;
    for (const auto& op : ops) {
        if (op.kind != sDrawOp::Kind::Quads) continue;
        for (size_t i = 0; i + 3 < op.vertices.size(); i += 4) {
            sQuad q{op.texture, {op.vertices[i], op.vertices[i + 1], op.vertices[i + 2], op.vertices[i + 3]}};
            quads.push_back(q);
        }
    }
    return quads;
}

// The pointers lead into ops, so they hold only until another operation is recorded or the list is
// changed.
std::vector<const sDrawOp*> cRecordingBackend::TextOps() const {
    std::vector<const sDrawOp*> found;
    for (const auto& op : ops)
        if (op.kind == sDrawOp::Kind::Text) found.push_back(&op);
    return found;
}

