// The one painting canvas of the art tools: ARGB pixels, source-over blending with coverage, and soft-edged
// shapes sampled four by four per pixel.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/png_io.h"

namespace art {

// The outline of the slate skin's controls and pictures.
constexpr uint32_t kSkinOutline = 0xFF0B1118;

using Point = std::pair<float, float>;
using Polyline = std::vector<Point>;

// A row-major pixel grid with two ways of writing: Set, SetRect and Bevel replace pixels, while
// everything else goes through Blend. Polygon, Ellipse and Ring only supply an inside test and a
// bounding box to Shape, which samples coverage; Strokes works out its coverage from distances
// instead. Coordinates are in pixels with y going down, and pixel x spans x to x + 1, so its
// centre is at x + 0.5.
class cCanvas {
public:
    cCanvas(int width, int height, uint32_t fill = 0) : width_(width), height_(height), pixels_(size_t(width) * height, fill) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // No bounds check: the caller must clip or test Inside first. An x equal to the width would
    // land on the first pixel of the next row.
    uint32_t& At(int x, int y) { return pixels_[size_t(y) * width_ + x]; }
    uint32_t At(int x, int y) const { return pixels_[size_t(y) * width_ + x]; }
    const std::vector<uint32_t>& Pixels() const { return pixels_; }

    // Replaces a pixel, alpha and all; off the canvas nothing happens.
    void Set(int x, int y, uint32_t argb) {
        if (Inside(x, y)) At(x, y) = argb;
    }
    // Replaces a rectangle's pixels.
    void SetRect(int x, int y, int w, int h, uint32_t argb) {
        // Clipping both ends of the loops lets a rectangle hang over any edge: x = -3 with w = 5
        // writes columns 0 and 1. A zero or negative size writes nothing.
        for (int j = std::max(0, y); j < std::min(height_, y + h); ++j)
            for (int i = std::max(0, x); i < std::min(width_, x + w); ++i) At(i, j) = argb;
    }
    // Source-over blend of a colour at a coverage of 0..1 (scaling the colour's own alpha).
    void Blend(int x, int y, uint32_t argb, float coverage = 1.0f) {
        if (!Inside(x, y) || coverage <= 0.0f) return;
        // The colour's own alpha and the coverage multiply: alpha 0x80 at coverage 0.5 gives about
        // 0.25.
        const float sa = std::min(coverage, 1.0f) * float(argb >> 24) / 255.0f;
        uint32_t& d = At(x, y);
        const float da = float(d >> 24) / 255.0f;
        const float oa = sa + da * (1.0f - sa);
        auto channel = [&](int shift) {
            const float s = float((argb >> shift) & 0xFF), t = float((d >> shift) & 0xFF);
            // Stored colours are not premultiplied, so the weighted sum is divided by the
            // resulting alpha. White at coverage 0.5 over opaque black gives 127.5, rounded to
            // 128; over a fully transparent pixel the source colour stays unchanged and only the
            // alpha is partial. The test avoids 0 / 0 when both alphas are zero.
            const float v = oa > 0.0f ? (s * sa + t * da * (1.0f - sa)) / oa : 0.0f;
            return uint32_t(std::clamp(v + 0.5f, 0.0f, 255.0f));
        };
        d = (uint32_t(oa * 255.0f + 0.5f) << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
    }
    // Unlike SetRect this blends, so a translucent colour lets the old pixels show through.
    void Fill(int x, int y, int w, int h, uint32_t argb) {
        for (int j = std::max(0, y); j < std::min(height_, y + h); ++j)
            for (int i = std::max(0, x); i < std::min(width_, x + w); ++i) Blend(i, j, argb);
    }
    // The inner edge of a rectangle, `thickness` pixels wide.
    void Frame(int x, int y, int w, int h, uint32_t argb, int thickness = 1) {
        Fill(x, y, w, thickness, argb);
        Fill(x, y + h - thickness, w, thickness, argb);
        // The sides leave out the rows already filled above and below, so a translucent colour is
        // blended only once at the corners. With h = 6 and thickness 2 they cover rows 2 and 3.
        // This needs h to be at least twice the thickness.
        Fill(x, y + thickness, thickness, h - 2 * thickness, argb);
        Fill(x + w - thickness, y + thickness, thickness, h - 2 * thickness, argb);
    }

    // A bevelled block: an outline, light and dark edges (swapped when sunken), a flat face; all replace what
    // was there.
    void Bevel(int x, int y, int w, int h, uint32_t face, uint32_t light, uint32_t dark, bool sunken = false,
               uint32_t outline = kSkinOutline) {
        // The face covers the whole block, so it has to come first; the edges and outline then
        // overwrite its rim.
        SetRect(x, y, w, h, face);
        const uint32_t topLeft = sunken ? dark : light, bottomRight = sunken ? light : dark;
        SetRect(x + 1, y + 1, w - 2, 1, topLeft);
        SetRect(x + 1, y + 1, 1, h - 2, topLeft);
        // Drawn after the top and left edges, so the two corners where they meet take the
        // bottom-right colour.
        SetRect(x + 1, y + h - 2, w - 2, 1, bottomRight);
        SetRect(x + w - 2, y + 1, 1, h - 2, bottomRight);
        SetRect(x, y, w, 1, outline);
        SetRect(x, y + h - 1, w, 1, outline);
        SetRect(x, y, 1, h, outline);
        SetRect(x + w - 1, y, 1, h, outline);
    }

    // Any shape given by whether a point lies inside, over a box of pixels: its coverage from 4 x 4 samples.
    template <class Test>
    void Shape(float minX, float minY, float maxX, float maxY, uint32_t argb, Test&& inside) {
        // The box is widened by a pixel on each side; too large a box costs only time, but one too
        // small would cut the shape off.
        for (int y = int(std::floor(minY)) - 1; y <= int(std::ceil(maxY)) + 1; ++y)
            for (int x = int(std::floor(minX)) - 1; x <= int(std::ceil(maxX)) + 1; ++x) {
                if (!Inside(x, y)) continue;
                int count = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx)
                        if (inside(x + (sx + 0.5f) / 4.0f, y + (sy + 0.5f) / 4.0f)) ++count;
                Blend(x, y, argb, count / 16.0f);
            }
    }
    // Any polygon, by the even-odd rule.
    void Polygon(const std::vector<Point>& points, uint32_t argb) {
        if (points.size() < 3) return;
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        for (auto [px, py] : points) {
            minX = std::min(minX, px);
            maxX = std::max(maxX, px);
            minY = std::min(minY, py);
            maxY = std::max(maxY, py);
        }
        Shape(minX, minY, maxX, maxY, argb, [&](float px, float py) {
            bool in = false;
            // j trails i and starts at the last point, so the outline closes itself without
            // repeating the first point.
            for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                auto [xi, yi] = points[i];
                auto [xj, yj] = points[j];
                // Counts the edges crossed to the right of the sample. The strict comparisons
                // count a shared vertex consistently and pass over horizontal edges, so yj - yi is
                // never zero here. Areas enclosed twice by a self-crossing outline come out as
                // holes.
                if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) in = !in;
            }
            return in;
        });
    }
    void Ellipse(float cx, float cy, float rx, float ry, uint32_t argb) {
        if (rx <= 0.0f || ry <= 0.0f) return;
        Shape(cx - rx, cy - ry, cx + rx, cy + ry, argb, [&](float px, float py) {
            const float dx = (px - cx) / rx, dy = (py - cy) / ry;
            return dx * dx + dy * dy <= 1.0f;
        });
    }
    void Disc(float cx, float cy, float r, uint32_t argb) { Ellipse(cx, cy, r, r, argb); }
    // The band `thickness` wide inside an ellipse's edge.
    void Ring(float cx, float cy, float rx, float ry, float thickness, uint32_t argb) {
        const float ix = rx - thickness, iy = ry - thickness;
        Shape(cx - rx, cy - ry, cx + rx, cy + ry, argb, [&](float px, float py) {
            const float dx = px - cx, dy = py - cy;
            const bool inOuter = dx * dx / (rx * rx) + dy * dy / (ry * ry) <= 1.0f;
            // Once the thickness reaches either radius there is no hole, and the whole ellipse is
            // filled.
            const bool inInner = ix > 0.0f && iy > 0.0f && dx * dx / (ix * ix) + dy * dy / (iy * iy) < 1.0f;
            return inOuter && !inInner;
        });
    }
    // A thick segment with round ends.
    void Line(float x0, float y0, float x1, float y1, float width, uint32_t argb) { Strokes({{{x0, y0}, {x1, y1}}}, width, argb); }
    // Round-capped strokes through the polylines, blended once per pixel so that joints and crossings do not
    // darken.
    void Strokes(const std::vector<Polyline>& lines, float width, uint32_t argb) {
        const float half = width / 2.0f;
        // Only the box the strokes can reach, clipped to the canvas, is kept and visited.
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        for (const Polyline& line : lines)
            for (auto [px, py] : line) {
                minX = std::min(minX, px);
                maxX = std::max(maxX, px);
                minY = std::min(minY, py);
                maxY = std::max(maxY, py);
            }
        const int left = std::max(0, int(std::floor(minX - half - 1))), top = std::max(0, int(std::floor(minY - half - 1)));
        const int right = std::min(width_ - 1, int(std::ceil(maxX + half + 1)));
        const int bottom = std::min(height_ - 1, int(std::ceil(maxY + half + 1)));
        // Also catches input without points: the bounds keep their starting values, so left
        // exceeds right before any buffer is sized.
        if (left > right || top > bottom) return;
        const int boxWidth = right - left + 1;
        std::vector<float> coverage(size_t(boxWidth) * (bottom - top + 1), 0.0f);
        for (const Polyline& line : lines) {
            for (size_t k = 0; k < line.size(); ++k) {
                // The last point is paired with itself, so a polyline of one point still draws a
                // round dot.
                const Point a = line[k], b = k + 1 < line.size() ? line[k + 1] : line[k];
                const int x0 = int(std::floor(std::min(a.first, b.first) - half - 1));
                const int x1 = int(std::ceil(std::max(a.first, b.first) + half + 1));
                const int y0 = int(std::floor(std::min(a.second, b.second) - half - 1));
                const int y1 = int(std::ceil(std::max(a.second, b.second) + half + 1));
                const float dx = b.first - a.first, dy = b.second - a.second, len2 = dx * dx + dy * dy;
                for (int y = std::max(top, y0); y <= std::min(bottom, y1); ++y)
                    for (int x = std::max(left, x0); x <= std::min(right, x1); ++x) {
                        const float px = x + 0.5f - a.first, py = y + 0.5f - a.second;
                        // Position of the nearest point along the segment; clamping it to the ends
                        // makes the round caps. On a segment from (0,0) to (10,0), a pixel centre
                        // at (12,0) gives 1.2, clamped to 1, so its distance is 2.
                        const float t = len2 > 0.0f ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
                        const float ex = px - t * dx, ey = py - t * dy;
                        // The edge fades over one pixel around the half width: for width 4,
                        // distance 1.5 gives 1, 2 gives 0.5 and 2.5 gives 0.
                        const float c = std::clamp(half + 0.5f - std::sqrt(ex * ex + ey * ey), 0.0f, 1.0f);
                        float& cell = coverage[size_t(y - top) * boxWidth + (x - left)];
                        // Keeps the strongest coverage rather than a sum, so two segments at 0.5
                        // stay at 0.5.
                        cell = std::max(cell, c);
                    }
            }
        }
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (const float c = coverage[size_t(y - top) * boxWidth + (x - left)]; c > 0.0f) Blend(x, y, argb, c);
    }

    // The result is SavePngFile's own, so a caller has to check it to notice a failed write.
    bool Save(const std::string& path) const { return SavePngFile(path, sArgbImage{width_, height_, pixels_}); }

private:
    int width_;
    int height_;
    // One 0xAARRGGBB value per pixel, row after row; its length stays width times height, as set
    // by the constructor.
    std::vector<uint32_t> pixels_;
};

}  // namespace art
