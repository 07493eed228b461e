// A real window on the offscreen video driver for the platform tests, and small pixel helpers.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/app.h"
#include "platform/render.h"

class WindowTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    void SetUp() override {
        ClearAppCallbacks();
        ASSERT_EQ(CreateAppWindow(L"Brinevale test", kWidth, kHeight, false), S_OK);
        PumpMessages();  // the window's own first events
    }
    void TearDown() override {
        DestroyAppWindow();
        ClearAppCallbacks();
    }

    // The back buffer's pixel (ARGB).
    static uint32_t Pixel(int x, int y) {
        std::vector<uint32_t> out;
        if (!ReadPixels({x, y, x + 1, y + 1}, out) || out.empty()) return 0xDEADBEEF;
        return out[0] | 0xFF000000u;
    }
};

// Colour channels within a tolerance (filtering and blending round differently by renderer).
inline bool Near(uint32_t actual, uint32_t expected, int tolerance = 3) {
    for (int shift = 0; shift < 24; shift += 8) {
        int a = static_cast<int>((actual >> shift) & 0xFF), e = static_cast<int>((expected >> shift) & 0xFF);
        if (a - e > tolerance || e - a > tolerance) return false;
    }
    return true;
}

// A texture of one colour, or with a different colour in each quarter.
TextureId SolidTexture(int width, int height, uint32_t colour);
TextureId QuarterTexture(int width, int height, uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br);
