// Drawing: textures, the scene, the sprite batch, lines, filled and gradient quads, scissor, read-back.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry.h"
#include "platform/render_backend.h"
#include "platform/win_defs.h"

// ---- Textures -------------------------------------------------------------------------------------------
// Any thread may ask for a texture; the handle is valid at once. The backing is made on the main thread
// (at once when asked there, else before the next frame draws). Pixels are ARGB.

// A PNG file, named as the code or the data names it (resolved case-blind). 0 when missing or undecodable.
TextureId LoadTexture(std::wstring_view path);
// A texture of the given pixels (`pitch` in pixels).
TextureId CreateTextureFromPixels(int width, int height, const uint32_t* pixels, int pitch);
// A blank texture (transparent black) whose pixels the CPU may lock and write, every frame if need be.
TextureId CreateBlankTexture(int width, int height);
// A texture to draw into (main thread): transparent black at first, its pixels gone with the device. 0 where
// the backend cannot draw into textures.
TextureId CreateTargetTexture(int width, int height);
// Drawing (and clearing) goes into the target texture until SetRenderTarget(0) puts the back buffer back;
// false, with the back buffer, for a texture that is no target.
bool SetRenderTarget(TextureId texture);
// Changes with every backend installed: textures drawn into under an earlier one hold nothing.
uint64_t BackendSerial();
// Releases the texture; a released or unknown handle is ignored.
void ReleaseTexture(TextureId texture);
bool GetTextureSize(TextureId texture, int* width, int* height);
bool IsTextureAlive(TextureId texture);
// Textures alive (handles not yet released).
int LiveTextureCount();
// Linear (default) or nearest-pixel sampling.
void SetTextureFiltering(TextureId texture, bool linear);
// Images of a file's texture drawn blended through a sprite batch leave out their wholly transparent edges:
// the same pixels, without blending nothing over the screen (a software rasteriser pays for every pixel).
void SetTrimTransparentEdges(TextureId texture, bool trim);

// The pixels of a blank texture for writing: its rows of `*pitch` pixels, the old content kept.
// null for a texture that is not lockable. Unlock hands the new pixels to the drawing.
uint32_t* LockTexture(TextureId texture, int* pitch);
void UnlockTexture(TextureId texture);

// Makes the backings of textures asked for on other threads (the layer calls it at each scene start).
void ProcessPendingTextures();

// ---- Scene ----------------------------------------------------------------------------------------------
// Back-buffer size in pixels (0 without a backend).
int BackBufferWidth();
int BackBufferHeight();
HRESULT BeginScene();
void EndScene();
void ClearScene(ArgbColour colour);
// Scissor: drawing is clipped to the rectangle until cleared.
void SetScissor(const sRect& rect);
void ClearScissor();
bool GetScissor(sRect* rect);
// One colour over the rectangle, alpha-blended.
void FillQuad(const sRect& rect, ArgbColour colour);
// Colours at the four corners, interpolated; alpha-blended.
void FillGradientQuad(const sRect& rect, ArgbColour topLeft, ArgbColour topRight, ArgbColour bottomLeft,
                      ArgbColour bottomRight);
// A textured quad straight to the backend (full-window movie frames and the like); without `blend` its
// pixels replace what lies beneath.
void DrawTexture(TextureId texture, const sRect* source, const sRect& destination, ArgbColour colour = kOpaqueWhite,
                 bool blend = true);
// The back buffer's pixels (ARGB) inside the rectangle, for checks and screenshots.
bool ReadPixels(const sRect& rect, std::vector<uint32_t>& out);
// Saves the back buffer (or a part of it) as PNG.
bool SaveBackBufferPng(const std::string& path);
sRenderStats& RenderStats();

class cOpaqueBounds;

// ---- Sprite batch ---------------------------------------------------------------------------------------
// Collects images between Begin and End (or Flush) and draws them in call order, or sorted by depth.
class cSprite {
public:
    // Begin flags (the sprite interface's numbering).
    static constexpr uint32_t kDoNotSaveState = 0x01;
    static constexpr uint32_t kAlphaBlend = 0x10;
    static constexpr uint32_t kSortTexture = 0x20;
    static constexpr uint32_t kSortDepthFrontToBack = 0x40;  // smallest depth first
    static constexpr uint32_t kSortDepthBackToFront = 0x80;  // largest depth first

    cSprite() = default;
    cSprite(const cSprite&) = delete;
    cSprite& operator=(const cSprite&) = delete;

    HRESULT Begin(uint32_t flags);
    // Draws the source rectangle (null: the whole texture) of the texture with its `centre` point
    // (null: top-left) at `position` (x, y, depth), through the current transform, tinted by the colour.
    // In a batch sorted by depth, the batch stands in for a depth buffer: an image whose depth lies
    // outside 0 to 1 is dropped.
    HRESULT Draw(TextureId texture, const sRect* source, const float* centre, const float* position,
                 ArgbColour colour);
    HRESULT Draw(TextureId texture, const sRect* source, float x, float y, float depth, ArgbColour colour);
    // Draws what was collected (sorted as Begin asked); the batch stays open.
    HRESULT Flush();
    // Of what was collected, drops the images lying deeper than `depth` and those wholly outside the area
    // (left, top, right, bottom): a picture cached from the deeper part stands in for them, and the others
    // would draw nothing there.
    void DiscardDeeperThan(float depth, const float area[4]);
    // Draws (sorted as Begin asked) the images deeper than `depth` that overlap the area (left, top, right,
    // bottom), moved by (dx, dy), and keeps the batch as it was: a picture of a part of the deeper layers.
    HRESULT DrawDeeperThan(float depth, const float area[4], float dx, float dy);
    HRESULT End();
    bool IsOpen() const { return open_; }
    void SetTransform(const sTransform2D& transform) { transform_ = transform; }
    const sTransform2D& GetTransform() const { return transform_; }
    size_t Pending() const { return items_.size(); }

    // What Draw was asked, for draw-list checks: one record per image taken into the batch.
    struct sRecord {
        TextureId texture = 0;
        sRect source;
        sPointF topLeft;      // the source's top-left corner on the screen, through the transform
        sPointF bottomRight;  // its bottom-right corner
        float depth = 0.0f;
        ArgbColour colour = 0;
    };
    // Every later Draw that enters the batch is appended to `records` (null: none).
    void SetRecorder(std::vector<sRecord>* records) { recorder_ = records; }

private:
    struct sItem {
        TextureId texture;
        float depth;
        sDrawVertex corners[4];
    };
    bool open_ = false;
    uint32_t flags_ = 0;
    sTransform2D transform_;
    std::vector<sItem> items_;
    std::vector<uint32_t> order_;
    std::vector<sDrawVertex> scratch_;
    std::vector<sRecord>* recorder_ = nullptr;
    // The sizes of the textures last drawn (a map draws from a few sheets in turn); forgotten at Begin.
    struct sSizeCache {
        TextureId id = 0;
        int width = 0;
        int height = 0;
        std::shared_ptr<cOpaqueBounds> trim;  // when its images leave out their transparent edges
    };
    std::array<sSizeCache, 4> sizeCache_{};
    size_t sizeCacheNext_ = 0;
    // What was kept of the images last trimmed, by texture and source (a map draws a few hundred cells
    // thousands of times a frame); texture handles are never reused, so an entry never goes stale.
    struct sTrimmed {
        TextureId texture = 0;
        sRect source;
        sRect kept;
    };
    std::vector<sTrimmed> trimmed_;
    sRect Trimmed(const sSizeCache& size, TextureId texture, const sRect& source);
};

// ---- Lines ----------------------------------------------------------------------------------------------
class cLine {
public:
    void SetWidth(float width) { width_ = width > 0.0f ? width : 1.0f; }
    float GetWidth() const { return width_; }
    HRESULT Begin();
    // A polyline through the points.
    HRESULT Draw(const sPointF* points, int count, ArgbColour colour);
    HRESULT End();

private:
    float width_ = 1.0f;
    bool open_ = false;
};
