// Paints the unit panel's pictures: data/gfx/Units images/<type>_<level>.png for every land and air type at
// levels 1 to 5, <type>_1.png for the ship types 40-45 (the fleets window's), and default.png.
// Usage: make_unit_pictures <folder>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/art_canvas.h"

#include "kit/poison.h"

namespace {

// The painters below place things by fixed pixel numbers for 256 x 128, so a new size means laying
// them out again.
constexpr int kWidth = 256;
constexpr int kHeight = 128;

using cPicture = art::cCanvas;

// An opaque black picture of the counters' size.
cPicture NewPicture() { return cPicture(kWidth, kHeight, 0xFF000000u); }

// Sky fading to the horizon over the ground.
void Landscape(cPicture& p, uint32_t skyTop, uint32_t skyLow, uint32_t ground, int horizon) {
    for (int y = 0; y < kHeight; ++y) {
        // The share of the lower sky colour grows from 0 at the top row to nearly 1 just above the
        // horizon. As the divisor, horizon must be above zero.
        const float t = std::min(1.0f, float(y) / float(horizon));
        uint32_t colour = ground;
        if (y < horizon) {
            auto mix = [&](int shift) {
                return uint32_t(float((skyTop >> shift) & 0xFF) * (1 - t) + float((skyLow >> shift) & 0xFF) * t);
            };
            // Alpha is set to full here, so that of the two sky colours is ignored; the ground
            // colour is used as it is given.
            colour = 0xFF000000u | (mix(16) << 16) | (mix(8) << 8) | mix(0);
        }
        p.Fill(0, y, kWidth, 1, colour);
    }
}

constexpr uint32_t kInk = 0xFF20262B;       // silhouettes
constexpr uint32_t kBrass = 0xFFC9A227;
constexpr uint32_t kOlive = 0xFF4B5A2E;

void Soldier(cPicture& p, float x, float base, float s) {
    // The figure is measured upwards from base, the line of the feet, and about the middle x. The
    // head's top is 34.5 units up, so a scale of 1.3 makes about 45 pixels.
    p.Disc(x, base - 30 * s, 4.5f * s, kInk);
    p.Polygon({{x - 5 * s, base - 25 * s}, {x + 5 * s, base - 25 * s}, {x + 4 * s, base - 10 * s}, {x - 4 * s, base - 10 * s}}, kInk);
    p.Line(x - 2 * s, base - 11 * s, x - 5 * s, base, 3.5f * s, kInk);
    p.Line(x + 2 * s, base - 11 * s, x + 5 * s, base, 3.5f * s, kInk);
    p.Line(x + 4 * s, base - 24 * s, x + 12 * s, base - 34 * s, 1.8f * s, kInk);  // rifle
}

void Truck(cPicture& p, float x, float base, float s) {
    p.Polygon({{x - 26 * s, base - 8 * s}, {x + 10 * s, base - 8 * s}, {x + 10 * s, base - 24 * s}, {x - 26 * s, base - 24 * s}}, kInk);
    // The cab starts one unit to the right of the load bed, and that gap keeps the two apart in a
    // silhouette of a single colour.
    p.Polygon({{x + 11 * s, base - 8 * s}, {x + 26 * s, base - 8 * s}, {x + 26 * s, base - 16 * s}, {x + 20 * s, base - 22 * s}, {x + 11 * s, base - 22 * s}}, kInk);
    for (float wx : {-18.0f, 0.0f, 18.0f}) p.Disc(x + wx * s, base - 6 * s, 5 * s, kInk);
}

void Tank(cPicture& p, float x, float base, float s) {
    p.Polygon({{x - 28 * s, base - 4 * s}, {x + 28 * s, base - 4 * s}, {x + 32 * s, base - 13 * s}, {x - 32 * s, base - 13 * s}}, kInk);
    // The hull's two parts and the turret share their edges at 13 and 20 units up, so they join
    // without a seam.
    p.Polygon({{x - 24 * s, base - 13 * s}, {x + 24 * s, base - 13 * s}, {x + 20 * s, base - 20 * s}, {x - 20 * s, base - 20 * s}}, kInk);
    p.Polygon({{x - 12 * s, base - 20 * s}, {x + 10 * s, base - 20 * s}, {x + 7 * s, base - 29 * s}, {x - 9 * s, base - 29 * s}}, kInk);
    // The gun starts inside the turret, which hides its end, and reaches 36 units out, beyond the
    // hull's 32.
    p.Line(x + 8 * s, base - 25 * s, x + 36 * s, base - 27 * s, 3 * s, kInk);
}

void Parachute(cPicture& p, float x, float top, float s) {
    // Unlike the figures on the ground, this one is measured downwards from top, and its feet hang
    // 42 units below.
    p.Polygon({{x - 16 * s, top + 10 * s}, {x - 11 * s, top + 2 * s}, {x, top}, {x + 11 * s, top + 2 * s}, {x + 16 * s, top + 10 * s}}, 0xFFE8E2D0);
    p.Line(x - 15 * s, top + 10 * s, x, top + 28 * s, 1.2f * s, kInk);
    p.Line(x + 15 * s, top + 10 * s, x, top + 28 * s, 1.2f * s, kInk);
    p.Disc(x, top + 31 * s, 3.5f * s, kInk);
    p.Line(x, top + 33 * s, x, top + 42 * s, 3 * s, kInk);
}

void Plane(cPicture& p, float x, float y, float s, int kind) {
    // Kind 2 is the widest and longest and kind 1 comes between; other values get the small size.
    const float span = kind == 2 ? 46.0f : kind == 1 ? 36.0f : 28.0f;
    const float body = kind == 2 ? 40.0f : kind == 1 ? 32.0f : 26.0f;
    p.Polygon({{x - body * s, y - 2 * s}, {x + body * s, y - 3 * s}, {x + body * s + 6 * s, y}, {x + body * s, y + 3 * s}, {x - body * s, y + 2 * s}}, kInk);
    // The aircraft is seen from above with its nose to the right, so one wing goes up the picture
    // and the other down, both swept back.
    p.Polygon({{x - 6 * s, y}, {x + 8 * s, y}, {x - 2 * s, y - span * s}, {x - 10 * s, y - span * s}}, kInk);
    p.Polygon({{x - 6 * s, y}, {x + 8 * s, y}, {x - 2 * s, y + span * s}, {x - 10 * s, y + span * s}}, kInk);
    p.Polygon({{x - body * s, y}, {x - body * s + 8 * s, y}, {x - body * s + 2 * s, y - 10 * s}, {x - body * s - 4 * s, y - 10 * s}}, kInk);
    // The engines sit 45% of the way out along each wing, in a lighter grey because kInk would
    // vanish against the wing.
    if (kind >= 1)  // engines under the wings
        for (float e : {-0.45f, 0.45f}) p.Disc(x - 2 * s, y + e * span * s, 3.5f * s, 0xFF3A444C);
}

// Chevrons in the top-right corner, one per level.
void Level(cPicture& p, int level) {
    for (int i = 0; i < level; ++i) {
        // Chevrons are 9 pixels apart from row 12, so the fifth starts at 48 and its point reaches
        // 53.
        const float y = 12.0f + i * 9.0f;
        p.Line(232, y, 240, y + 5, 3, kBrass);
        p.Line(240, y + 5, 248, y, 3, kBrass);
    }
}

void PaintLand(cPicture& p, int type, int level) {
    // These types show three figures and the others two.
    const bool corps = type == 1 || type == 3 || type == 5;
    Landscape(p, 0xFF7FA6C4, 0xFFC9D6D8, type >= 4 && type <= 5 ? 0xFF6E6A4A : kOlive, 88);
    // A darker strip two pixels deep marks the line where sky and ground meet.
    p.Fill(0, 88, kWidth, 2, 0xFF3B4526);
    const int count = corps ? 3 : 2;
    // Level adds a little size, from 1.0 at level 1 to 1.2 at level 5.
    const float s = 1.0f + 0.05f * (level - 1);
    for (int i = 0; i < count; ++i) {
        // Figures are spread evenly about the middle at 128. Three vehicles stand at -76, 0 and 76
        // from it, and two at -38 and 38; soldiers and parachutes need only 44 between them.
        const float x = 128.0f + (i - (count - 1) / 2.0f) * (type >= 2 && type <= 5 ? 76.0f : 44.0f);
        // Odd-numbered figures stand six pixels lower, which gives the row some depth.
        const float base = 110.0f + (i % 2) * 6.0f;
        switch (type) {
            case 0: case 1: Soldier(p, x, base, 1.3f * s); break;
            case 2: case 3: Truck(p, x, base, 0.95f * s); break;
            case 4: case 5: Tank(p, x, base, 0.9f * s); break;
            // Parachutes ignore base and start at 8 and 18. At level 5 the lower one's feet are
            // near row 84, still above the ground at 88.
            default: Parachute(p, x, 8.0f + i * 10.0f, 1.3f * s); break;
        }
    }
    Level(p, level);
}

void PaintAir(cPicture& p, int type, int level) {
    Landscape(p, 0xFF3E6C96, 0xFFB8CCDA, 0xFF5E6E4A, 116);
    // Clouds.
    p.Disc(50, 96, 16, 0xB0FFFFFF);
    p.Disc(70, 92, 20, 0xB0FFFFFF);
    p.Disc(200, 40, 14, 0x90FFFFFF);
    // Plane() counts its kinds from 0, so types 20, 21 and 22 become 0, 1 and 2.
    const int kind = type - 20;
    Plane(p, 120, 60, 1.0f + 0.04f * (level - 1), kind);
    // Only the smallest kind leaves room for a companion. Its size is fixed at 0.6, so it does not
    // grow with the level.
    if (kind == 0) Plane(p, 196, 92, 0.6f, kind);
    Level(p, level);
}

// A hull on the water, with what makes the type: a flight deck, turrets, a conning tower, holds or a ramp.
void PaintShip(cPicture& p, int type) {
    Landscape(p, 0xFF6F93B3, 0xFFC4D2DA, 0xFF2E4C66, 84);
    // The swell goes in before the ship so that the hull covers the lines behind it.
    for (int y = 92; y < kHeight; y += 9) p.Fill(0, y, kWidth, 1, 0xFF3C5E7A);  // swell
    // The hulls are drawn up from this row, 12 below the horizon, so the ships lie in the sea and
    // not on its edge.
    const float water = 96.0f;
    switch (type) {
        case 40:  // carrier: a long flat deck, the island to starboard
            p.Polygon({{22, water}, {234, water}, {246, water - 16}, {12, water - 16}}, kInk);
            p.Fill(14, int(water) - 22, 232, 6, kInk);
            p.Fill(170, int(water) - 42, 18, 20, kInk);
            // The small aircraft is painted in the same ink as the deck, so what stands out is the
            // part above it.
            Plane(p, 80, water - 30, 0.35f, 0);
            break;
        case 41:  // battleship: three heavy turrets and a tall tower
        case 42:  // cruiser: lighter, two turrets
        {
            const bool heavy = type == 41;
            // The bow is to the right and reaches 10 further than the stern, so the hull spans 18
            // to 248 when heavy and 38 to 228 otherwise.
            const float len = heavy ? 110.0f : 90.0f;
            p.Polygon({{128 - len, water - 14}, {128 + len + 10, water - 16}, {128 + len - 6, water}, {128 - len + 8, water}}, kInk);
            p.Polygon({{108, water - 14}, {146, water - 14}, {140, water - (heavy ? 46 : 36)}, {114, water - (heavy ? 46 : 36)}}, kInk);
            p.Fill(150, int(water) - (heavy ? 34 : 28), 10, heavy ? 20 : 14, kInk);  // funnel
            // The two lists differ in length, and as vectors they can be the two results of one
            // choice.
            for (float x : heavy ? std::vector<float>{50, 82, 190} : std::vector<float>{64, 184}) {
                p.Fill(int(x) - 10, int(water) - 22, 20, 8, kInk);
                p.Line(x + 8, water - 19, x + (heavy ? 30 : 24), water - 22, heavy ? 3.0f : 2.0f, kInk);
            }
            break;
        }
        case 43:  // submarine: low in the water, a conning tower
            // The lower edge is two pixels under the waterline used for the other hulls, and the
            // deck is only 6 to 8 above it.
            p.Polygon({{40, water + 2}, {216, water + 2}, {228, water - 6}, {52, water - 8}}, kInk);
            p.Polygon({{110, water - 8}, {140, water - 8}, {136, water - 26}, {116, water - 26}}, kInk);
            p.Line(126, water - 26, 126, water - 38, 2, kInk);
            break;
        case 44:  // cargo ship: holds, masts with derricks, the bridge aft
        case 45:  // landing ship: a bow ramp and a box of a hull
        // Type 45 is picked out below; any other number that reaches this point is drawn as the
        // cargo ship.
        default:
            if (type == 45) {
                p.Polygon({{40, water}, {210, water}, {226, water - 20}, {40, water - 20}}, kInk);
                p.Line(226, water - 20, 240, water - 4, 4, kInk);  // the ramp, lowered
                p.Fill(54, int(water) - 38, 34, 18, kInk);
            } else {
                p.Polygon({{30, water}, {216, water}, {232, water - 22}, {20, water - 20}}, kInk);
                p.Fill(40, int(water) - 44, 40, 24, kInk);  // bridge
                p.Fill(58, int(water) - 54, 8, 10, kInk);   // funnel
                for (float x : {120.0f, 180.0f}) {
                    p.Line(x, water - 20, x, water - 58, 2.5f, kInk);
                    p.Line(x, water - 54, x + 22, water - 26, 1.5f, kInk);
                }
                // Painted last, the cargo covers the feet of both masts and the lower ends of the
                // derricks.
                p.Fill(100, int(water) - 30, 100, 10, 0xFF7A4A2A);  // deck cargo
            }
            break;
    }
}

void PaintDefault(cPicture& p) {
    Landscape(p, 0xFF5C6B78, 0xFFA9B4BC, 0xFF4B5563, 90);
    p.Polygon({{108, 30}, {148, 30}, {140, 96}, {116, 96}}, 0xFF30363C);  // a plain shield
    // The triangle shares its top edge and colour with the shape above, so the two read as one
    // shield with a point.
    p.Polygon({{116, 96}, {140, 96}, {128, 110}}, 0xFF30363C);
    p.Disc(128, 60, 10, kBrass);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_unit_pictures <folder>\n");
        return 2;
    }
    // Names are joined straight onto this folder, and main does not create it.
    const std::string folder = argv[1];
    int failures = 0;
    auto save = [&](const cPicture& picture, const std::string& name) {
        // A failed picture is reported and counted and the run goes on, so one run lists all the
        // failures.
        if (!picture.Save(folder + "/" + name)) {
            std::fprintf(stderr, "make_unit_pictures: cannot write %s/%s\n", folder.c_str(), name.c_str());
            ++failures;
        }
    };
    for (int level = 1; level <= 5; ++level) {
        for (int type = 0; type <= 6; ++type) {
            // Each picture starts from a new canvas, so nothing carries over from the one before.
            cPicture picture = NewPicture();
            PaintLand(picture, type, level);
            save(picture, std::to_string(type) + "_" + std::to_string(level) + ".png");
        }
        for (int type = 20; type <= 22; ++type) {
            cPicture picture = NewPicture();
            PaintAir(picture, type, level);
            save(picture, std::to_string(type) + "_" + std::to_string(level) + ".png");
        }
    }
    // Ships have no levels here: PaintShip() takes none and draws no chevrons, and the _1 in the
    // name is fixed.
    for (int type = 40; type <= 45; ++type) {
        cPicture picture = NewPicture();
        PaintShip(picture, type);
        save(picture, std::to_string(type) + "_1.png");
    }
    cPicture fallback = NewPicture();
    PaintDefault(fallback);
    save(fallback, "default.png");
    // With five levels of ten types, six ships and the default there are 57 pictures, and one
    // failure among them is enough for exit code 1.
    return failures ? 1 : 0;
}
