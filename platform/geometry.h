// Rectangles, points and the 2-D transform of the drawing layer.
#pragma once

#include <cstdint>

// A rectangle by its edges, right and bottom exclusive (the RECT of the Windows interfaces).
struct sRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    friend constexpr bool operator==(const sRect&, const sRect&) = default;
};

constexpr sRect RectXYWH(int x, int y, int width, int height) { return {x, y, x + width, y + height}; }

constexpr sRect Intersect(const sRect& a, const sRect& b) {
    sRect r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
            a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

struct sPointF {
    float x = 0.0f;
    float y = 0.0f;
    friend constexpr bool operator==(const sPointF&, const sPointF&) = default;
};

// A 2-D affine transform in the row-vector convention of the sprite interface:
// x' = x m11 + y m21 + dx, y' = x m12 + y m22 + dy. A * B applies A first, then B.
struct sTransform2D {
    float m11 = 1.0f, m12 = 0.0f;
    float m21 = 0.0f, m22 = 1.0f;
    float dx = 0.0f, dy = 0.0f;

    static constexpr sTransform2D Identity() { return {}; }
    static constexpr sTransform2D Scaling(float sx, float sy) { return {sx, 0.0f, 0.0f, sy, 0.0f, 0.0f}; }
    static constexpr sTransform2D Translation(float x, float y) { return {1.0f, 0.0f, 0.0f, 1.0f, x, y}; }

    constexpr sPointF Apply(float x, float y) const { return {x * m11 + y * m21 + dx, x * m12 + y * m22 + dy}; }
    constexpr bool IsIdentity() const {
        return m11 == 1.0f && m12 == 0.0f && m21 == 0.0f && m22 == 1.0f && dx == 0.0f && dy == 0.0f;
    }
    friend constexpr sTransform2D operator*(const sTransform2D& a, const sTransform2D& b) {
        return {a.m11 * b.m11 + a.m12 * b.m21, a.m11 * b.m12 + a.m12 * b.m22,
                a.m21 * b.m11 + a.m22 * b.m21, a.m21 * b.m12 + a.m22 * b.m22,
                a.dx * b.m11 + a.dy * b.m21 + b.dx, a.dx * b.m12 + a.dy * b.m22 + b.dy};
    }
    friend constexpr bool operator==(const sTransform2D&, const sTransform2D&) = default;
};

// Colours are 0xAARRGGBB.
using ArgbColour = uint32_t;
constexpr ArgbColour kOpaqueWhite = 0xFFFFFFFFu;
constexpr ArgbColour kOpaqueBlack = 0xFF000000u;
constexpr ArgbColour MakeArgb(unsigned a, unsigned r, unsigned g, unsigned b) {
    return ((a & 0xFFu) << 24) | ((r & 0xFFu) << 16) | ((g & 0xFFu) << 8) | (b & 0xFFu);
}
constexpr unsigned AlphaOf(ArgbColour c) { return (c >> 24) & 0xFFu; }
constexpr unsigned RedOf(ArgbColour c) { return (c >> 16) & 0xFFu; }
constexpr unsigned GreenOf(ArgbColour c) { return (c >> 8) & 0xFFu; }
constexpr unsigned BlueOf(ArgbColour c) { return c & 0xFFu; }
