// The wallpapers of the game screens (scenario list, loading, scenario settings, pause) in the main menu's
// style: a chart of seas and coasts under a faint hex grid. Included by make_ui_art inside its namespace,
// where the canvas, the noise and the lettering live.
#pragma once

// A chart like the main menu's, drawn from another part of the same noise, darkened by `shade` (0..1) so
// that the panels above it read well.
inline cCanvas ChartBackdrop(float offsetX, float offsetY, float shade) {
    const int w = kWallpaperWidth, h = kWallpaperHeight;
    const float s = kWallpaperScale;
    cCanvas c(w, h);
    constexpr uint32_t kSeaDeep = 0xFF101B27, kSea = 0xFF1A2B3B, kLand = 0xFF39453C, kLandHigh = 0xFF4F5B49;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float height = Fbm(float(x) / (260.0f * s) + offsetX, float(y) / (260.0f * s) + offsetY) - 0.10f;
            uint32_t colour;
            if (height < 0.30f) {
                colour = Mix(kSeaDeep, kSea, std::clamp(height / 0.30f, 0.0f, 1.0f));
            } else {
                colour = Mix(kLand, kLandHigh, std::clamp((height - 0.30f) / 0.25f, 0.0f, 1.0f));
                if (height < 0.315f) colour = Mix(colour, kBrassDark, 0.55f);
            }
            c.At(x, y) = Mix(colour, 0xFF05080B, shade);
        }
    const float size = 36.0f * s, dx = size * 1.5f, dy = size * 1.7320508f;
    std::vector<Polyline> grid;
    for (int col = -1; col * dx < w + size; ++col)
        for (int row = -1; row * dy < h + size; ++row) {
            float cx = col * dx, cy = row * dy + (col % 2 ? dy / 2.0f : 0.0f);
            grid.push_back(Closed(Hexagon(cx, cy, size)));
        }
    c.Strokes(grid, s, WithAlpha(kSlateLight, 0.18f));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float ux = (float(x) - w / 2.0f) / (w / 2.0f), uy = (float(y) - h / 2.0f) / (h / 2.0f);
            float d = std::sqrt(ux * ux * 0.8f + uy * uy);
            c.Blend(x, y, 0xFF05080B, std::clamp((d - 0.55f) * 0.9f, 0.0f, 0.75f));
        }
    return c;
}

// A brass rule across the top under the screen's title (rows of the 1280 x 720 plan).
inline void TitleBand(cCanvas& c, int top, int bottom) {
    const float s = kWallpaperScale;
    top = Art(top, s);
    bottom = Art(bottom, s);
    for (int y = top; y < bottom; ++y) {
        float t = 1.0f - std::abs(float(y) - (top + bottom) / 2.0f) / ((bottom - top) / 2.0f);
        c.Fill(0, y, c.Width(), 1, WithAlpha(0xFF0B1118, 0.6f * t));
    }
    c.Fill(Art(240, s), bottom - Art(2, s), Art(800, s), Art(2, s), WithAlpha(kBrassDark, 0.9f));
}

// The scenario list: the chart, the title band, a compass rose in the corner.
inline cCanvas ScenarioWallpaper() {
    const float s = kWallpaperScale;
    cCanvas c = ChartBackdrop(11.3f, 2.9f, 0.25f);
    TitleBand(c, 4, 68);
    CompassRose(c, 1200.0f * s, 690.0f * s, 44.0f * s, WithAlpha(kBrassLight, 0.6f), WithAlpha(kBrassDark, 0.6f));
    return c;
}

// The loading screen: the game's name over the chart, the bar's place below it left clear.
inline cCanvas LoadingWallpaper() {
    const float s = kWallpaperScale;
    cCanvas c = ChartBackdrop(5.2f, 13.4f, 0.15f);
    for (int y = Art(220, s); y < Art(460, s); ++y) {
        float t = 1.0f - std::abs(float(y) - 340.0f * s) / (120.0f * s);
        c.Fill(0, y, c.Width(), 1, WithAlpha(0xFF0B1118, 0.55f * t));
    }
    Lettering(c, "BRINEVALE", 640.0f * s, 250.0f * s, 96.0f * s, 12.0f * s, 0.4f, kBrass, kOutline);
    Lettering(c, "BRINEVALE", 640.0f * s, 250.0f * s, 96.0f * s, 4.0f * s, 0.4f, kBrassLight, 0);
    c.Fill(Art(300, s), Art(386, s), Art(680, s), Art(2, s), WithAlpha(kBrassDark, 0.9f));
    Lettering(c, "PREPARING THE CAMPAIGN", 640.0f * s, 404.0f * s, 20.0f * s, 2.8f * s, 0.7f, kCream, kOutline);
    CompassRose(c, 640.0f * s, 560.0f * s, 46.0f * s, WithAlpha(kBrassLight, 0.7f), WithAlpha(kBrassDark, 0.7f));
    return c;
}

// The scenario settings: a darker chart, for the many controls above it.
inline cCanvas SettingsWallpaper() {
    cCanvas c = ChartBackdrop(17.8f, 8.1f, 0.35f);
    TitleBand(c, 0, 62);
    return c;
}

// The pause menu's backdrop while a game is on.
inline cCanvas PauseWallpaper() {
    const float s = kWallpaperScale;
    cCanvas c = ChartBackdrop(23.6f, 4.4f, 0.3f);
    Lettering(c, "BRINEVALE", 640.0f * s, 92.0f * s, 72.0f * s, 9.0f * s, 0.4f, kBrass, kOutline);
    Lettering(c, "BRINEVALE", 640.0f * s, 92.0f * s, 72.0f * s, 3.0f * s, 0.4f, kBrassLight, 0);
    CompassRose(c, 1150.0f * s, 590.0f * s, 70.0f * s, WithAlpha(kBrassLight, 0.6f), WithAlpha(kBrassDark, 0.6f));
    return c;
}
