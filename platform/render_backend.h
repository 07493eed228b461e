// What the drawing layer asks of a backend (the SDL renderer or the recorder), and the recorder itself.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry.h"

using TextureId = uint32_t;  // 0: no texture
using FontId = uint32_t;     // 0: no font

// One corner of a quad: screen position, texture position in texels, colour.
struct sDrawVertex {
    float x = 0.0f;
    float y = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    ArgbColour colour = kOpaqueWhite;
};

// The metrics of one font face. Widths are whole pixels so that measuring and drawing agree exactly.
class cFontFace {
public:
    virtual ~cFontFace() = default;
    // The line pitch: the cell height asked for.
    virtual int LineHeight() const = 0;
    virtual int Advance(wchar_t c) = 0;
    virtual int Kerning(wchar_t previous, wchar_t c) = 0;
};

// A face with fixed metrics for draw-list tests: every character is height / 2 wide (at least 1; control
// characters 0),
// lines are `height` apart, no kerning.
class cFixedFontFace : public cFontFace {
public:
    explicit cFixedFontFace(int height) : height_(height > 0 ? height : 1) {}
    int LineHeight() const override { return height_; }
    int Advance(wchar_t c) override { return c < 32 ? 0 : (height_ / 2 > 0 ? height_ / 2 : 1); }
    int Kerning(wchar_t, wchar_t) override { return 0; }

private:
    int height_;
};

// Counters for the benchmarks.
struct sRenderStats {
    uint64_t quads = 0;
    uint64_t drawCalls = 0;
    uint64_t glyphHits = 0;
    uint64_t glyphMisses = 0;
    uint64_t lineHits = 0;    // lines of text drawn from their kept pictures
    uint64_t lineMisses = 0;  // and made
    uint64_t stretchHits = 0;  // images drawn from their kept stretched pictures (software renderer)
    uint64_t stretchMade = 0;  // and stretched into them
    uint64_t presents = 0;         // frames shown
    uint64_t unchangedFrames = 0;  // frames the same as the one on the screen: not drawn, not shown
    uint64_t batches = 0;          // calls of the renderer itself (draws of the same texture joined)
    uint64_t partialFrames = 0;    // frames shown by drawing only where they differ from the last
    uint64_t repeatedFrames = 0;   // frames equal to the one before last, shown from its kept picture
};

class cRenderBackend {
public:
    virtual ~cRenderBackend() = default;

    virtual int Width() const = 0;
    virtual int Height() const = 0;

    // Textures (main thread). Pixels are ARGB rows of `width` pixels.
    virtual void* CreateTexture(int width, int height, bool streaming, bool linear) = 0;
    virtual void UpdateTexture(void* backing, const uint32_t* pixels, int width, int height) = 0;
    virtual void DestroyTexture(void* backing) = 0;
    virtual void SetTextureFiltering(void* backing, bool linear) = 0;
    // A texture that drawing can go into; null where the backend has none.
    virtual void* CreateTargetTexture(int width, int height) {
        (void)width;
        (void)height;
        return nullptr;
    }
    // Drawing goes into the target texture from now on (null: the back buffer again); false when it cannot.
    virtual bool SetRenderTarget(void* target) { return target == nullptr; }

    virtual bool BeginScene() = 0;
    virtual void EndScene() = 0;
    // Shows the frame; a backend may leave a frame that equals the one on the screen unshown.
    virtual void Present() = 0;
    // The window's pixels were lost (exposed, resized, restored): the next frame is shown whatever it holds.
    virtual void RedrawNextFrame() {}
    virtual void Clear(ArgbColour colour) = 0;
    // null: no scissor.
    virtual void SetScissor(const sRect* rect) = 0;
    // Quads of four vertices each, corners in order top-left, top-right, bottom-right, bottom-left.
    virtual void DrawQuads(TextureId id, void* backing, int textureWidth, int textureHeight,
                           const sDrawVertex* vertices, int quadCount, bool blend) = 0;
    // One line of text with its pen starting at (x, y), the top of the line.
    virtual void DrawTextLine(FontId font, cFontFace& face, int x, int y, std::wstring_view text,
                              ArgbColour colour) = 0;
    // Whether a sprite may leave out its transparent edges: the rasteriser maps every pixel of a quad to the
    // same texels whatever the quad's extent (a GPU rasteriser does; the software renderer rounds a scaled
    // upright quad to whole pixels, and would shift what is left).
    virtual bool TrimsTransparentEdges() const { return false; }
    // Lines of text kept as one picture each (on by default) or drawn glyph by glyph: the same pixels.
    virtual void KeepTextLines(bool keep) { (void)keep; }
    // On the software renderer, filtered images drawn at another size kept stretched at that size (on by
    // default) or stretched by the renderer at each draw: the same pixels.
    virtual void KeepStretchedImages(bool keep) { (void)keep; }
    // The back buffer's pixels inside the rectangle; false when this backend has none.
    virtual bool ReadPixels(const sRect& rect, std::vector<uint32_t>& out) = 0;

    virtual std::unique_ptr<cFontFace> OpenFace(std::wstring_view face, int height, int weight) = 0;

    sRenderStats stats;
};

// What the recorder saw, one entry per backend call.
struct sDrawOp {
    enum class Kind { BeginScene, EndScene, Present, Clear, Scissor, Quads, Text };
    Kind kind = Kind::Quads;
    TextureId texture = 0;
    bool blend = false;
    std::vector<sDrawVertex> vertices;  // Quads
    ArgbColour colour = 0;              // Clear, Text
    bool scissorOn = false;             // Scissor
    sRect rect;                         // Scissor
    FontId font = 0;                    // Text
    int x = 0, y = 0;                   // Text
    std::wstring text;                  // Text
};

// A headless backend: keeps every call in `ops`, gives fixed-metric faces, has no pixels.
class cRecordingBackend : public cRenderBackend {
public:
    cRecordingBackend(int width, int height) : width_(width), height_(height) {}

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void* CreateTexture(int width, int height, bool streaming, bool linear) override;
    void UpdateTexture(void* backing, const uint32_t* pixels, int width, int height) override;
    void DestroyTexture(void* backing) override;
    void SetTextureFiltering(void*, bool) override {}
    bool BeginScene() override;
    void EndScene() override;
    void Present() override;
    void Clear(ArgbColour colour) override;
    void SetScissor(const sRect* rect) override;
    void DrawQuads(TextureId id, void* backing, int textureWidth, int textureHeight, const sDrawVertex* vertices,
                   int quadCount, bool blend) override;
    void DrawTextLine(FontId font, cFontFace& face, int x, int y, std::wstring_view text,
                      ArgbColour colour) override;
    bool ReadPixels(const sRect& rect, std::vector<uint32_t>& out) override;
    std::unique_ptr<cFontFace> OpenFace(std::wstring_view face, int height, int weight) override;

    bool TrimsTransparentEdges() const override { return trims; }

    std::vector<sDrawOp> ops;
    bool trims = false;
    int liveTextures = 0;
    int uploads = 0;
    bool failBeginScene = false;

    // The quads of the recorded ops, one entry per quad, in drawing order.
    struct sQuad {
        TextureId texture;
        sDrawVertex corners[4];
    };
    std::vector<sQuad> Quads() const;
    // The text lines drawn, in order.
    std::vector<const sDrawOp*> TextOps() const;

private:
    int width_;
    int height_;
};

// The backend in use; null before a window or a recorder exists.
cRenderBackend* CurrentBackend();
// Installs a recorder as the backend (drops the previous backend's texture backings and faces).
cRecordingBackend& UseRecordingBackend(int width = 1024, int height = 768);
// Removes the current backend (the layer calls it when the window goes).
void DropBackend();
// The layer's own: installs a backend made by the window.
void InstallBackend(std::unique_ptr<cRenderBackend> backend);
