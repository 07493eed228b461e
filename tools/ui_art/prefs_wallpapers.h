// The preferences screen's wallpaper in the main menu's style: the chart, a band for the title, and a pair
// of chart dividers and a compass rose beside the settings dialog. Included by make_ui_art after the screen
// wallpapers (it uses their chart and band).
#pragma once

// Chart dividers standing on their points, opened by `spread` radians, the hinge at (cx, cy).
inline void Dividers(cCanvas& c, float cx, float cy, float length, float spread, float s) {
    for (int side : {-1, 1}) {
        const float a = 1.5707963f + float(side) * spread / 2.0f;
        const float tipX = cx + std::cos(a) * length, tipY = cy + std::sin(a) * length;
        const float nx = -std::sin(a) * 9.0f * s, ny = std::cos(a) * 9.0f * s;
        c.Polygon({{cx + nx, cy + ny}, {cx - nx, cy - ny}, {tipX, tipY}}, WithAlpha(side < 0 ? kBrass : kBrassDark, 0.85f));
        c.Strokes({{{cx, cy}, {tipX, tipY}}}, 1.0f * s, WithAlpha(kOutline, 0.6f));
    }
    c.Disc(cx, cy, 14.0f * s, WithAlpha(kBrassLight, 0.9f));
    c.Disc(cx, cy, 6.0f * s, kOutline);
}

inline cCanvas PreferencesWallpaper() {
    const float s = kWallpaperScale;
    cCanvas c = ChartBackdrop(29.4f, 15.2f, 0.3f);
    // The title (layout row 80) sits in this band; the dialog covers the middle from y 110.
    TitleBand(c, 28, 102);
    Dividers(c, 120.0f * s, 420.0f * s, 190.0f * s, 0.55f, s);
    CompassRose(c, 1160.0f * s, 600.0f * s, 64.0f * s, WithAlpha(kBrassLight, 0.7f), WithAlpha(kBrassDark, 0.7f));
    return c;
}
