// The unit panel's sixteen order icons for our GUI skin, each in three looks stacked downward (disabled,
// normal, hover). Included by make_gui_skin.cpp after its canvas and palette.
#pragma once

// One 40 x 40 look: a bevelled square and the order's white glyph.
inline void PaintUnitOrderGlyph(cCanvas& c, int x, int y, int order, uint32_t face, uint32_t light, uint32_t dark,
                                uint32_t ink) {
    c.Bevel(x, y, 40, 40, face, light, dark);
    const float cx = x + 20.0f, cy = y + 20.0f;
    switch (order) {
        case 355:  // rename: a pencil
            c.Line(cx - 10, cy + 10, cx + 9, cy - 9, 5, ink);
            c.Polygon({{cx - 13, cy + 13}, {cx - 12, cy + 6}, {cx - 6, cy + 12}}, ink);
            break;
        case 361:  // upgrade to corps: two chevrons
            for (float dy : {-6.0f, 4.0f}) {
                c.Line(cx - 10, cy + dy + 6, cx, cy + dy - 3, 3.5f, ink);
                c.Line(cx, cy + dy - 3, cx + 10, cy + dy + 6, 3.5f, ink);
            }
            break;
        case 364: {  // level up: a star
            std::vector<std::pair<float, float>> star;
            for (int i = 0; i < 10; ++i) {
                const float a = -1.5708f + i * 0.6283f, r = i % 2 ? 5.5f : 13.0f;
                star.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
            }
            // The star is concave: five triangles over its pentagon.
            std::vector<std::pair<float, float>> core;
            for (int i = 1; i < 10; i += 2) core.push_back(star[i]);
            c.Polygon(core, ink);
            for (int i = 0; i < 10; i += 2) c.Polygon({star[(i + 9) % 10], star[i], star[i + 1]}, ink);
            break;
        }
        case 367:  // supply: a crate
            c.Frame(int(cx) - 11, int(cy) - 9, 22, 19, ink);
            c.Frame(int(cx) - 10, int(cy) - 8, 20, 17, ink);
            c.Line(cx - 9, cy - 7, cx + 9, cy + 8, 2.5f, ink);
            c.Line(cx + 9, cy - 7, cx - 9, cy + 8, 2.5f, ink);
            break;
        case 372:  // commander: head and shoulders with a star
            c.Disc(cx, cy - 6, 6, ink);
            c.Polygon({{cx - 12, cy + 13}, {cx + 12, cy + 13}, {cx + 8, cy + 3}, {cx - 8, cy + 3}}, ink);
            c.Disc(cx, cy + 8, 2.5f, face);
            break;
        case 375:  // replacements: a plus
            c.SetRect(int(cx) - 3, int(cy) - 12, 6, 24, ink);
            c.SetRect(int(cx) - 12, int(cy) - 3, 24, 6, ink);
            break;
        case 380:  // disband: a cross
            c.Line(cx - 10, cy - 10, cx + 10, cy + 10, 5, ink);
            c.Line(cx + 10, cy - 10, cx - 10, cy + 10, 5, ink);
            break;
        case 381:  // undo: a hook and its arrow head
            c.Line(cx + 10, cy + 10, cx + 10, cy - 2, 3.5f, ink);
            c.Line(cx + 10, cy - 2, cx + 4, cy - 7, 3.5f, ink);
            c.Line(cx + 4, cy - 7, cx - 6, cy - 7, 3.5f, ink);
            c.Polygon({{cx - 13, cy - 7}, {cx - 5, cy - 14}, {cx - 5, cy}}, ink);
            break;
        case 382:  // strategic move: rails and sleepers
            c.Line(cx - 6, cy - 13, cx - 9, cy + 13, 2.5f, ink);
            c.Line(cx + 6, cy - 13, cx + 9, cy + 13, 2.5f, ink);
            for (float dy = -10; dy <= 10; dy += 6.5f) c.SetRect(int(cx) - 11, int(cy + dy), 22, 2, ink);
            break;
        case 383:  // airborne: a parachute
            c.Polygon({{cx - 13, cy - 2}, {cx - 9, cy - 10}, {cx, cy - 13}, {cx + 9, cy - 10}, {cx + 13, cy - 2}}, ink);
            c.Line(cx - 12, cy - 2, cx, cy + 10, 1.5f, ink);
            c.Line(cx + 12, cy - 2, cx, cy + 10, 1.5f, ink);
            c.Disc(cx, cy + 11, 3, ink);
            break;
        case 384:  // landing ship: a flat hull with its bow ramp
            c.Polygon({{cx - 14, cy + 2}, {cx + 8, cy + 2}, {cx + 8, cy + 10}, {cx - 11, cy + 10}}, ink);
            c.Line(cx + 8, cy + 2, cx + 14, cy - 6, 3, ink);
            c.SetRect(int(cx) - 10, int(cy) - 5, 8, 7, ink);
            break;
        case 385:  // transport: a hull with a funnel
            c.Polygon({{cx - 14, cy + 2}, {cx + 14, cy + 2}, {cx + 10, cy + 10}, {cx - 10, cy + 10}}, ink);
            c.SetRect(int(cx) - 8, int(cy) - 5, 14, 7, ink);
            c.SetRect(int(cx) - 2, int(cy) - 11, 5, 6, ink);
            break;
        case 386:  // air fight: two aircraft nose to nose
            for (int side : {-1, 1}) {
                const float px = cx + 9.0f * side, py = cy + 5.0f * side;
                c.Line(px + 7 * side, py, px - 7 * side, py, 3, ink);               // fuselage
                c.Line(px + 2 * side, py - 8, px + 2 * side, py + 8, 3, ink);       // wings
                c.Line(px + 7 * side, py - 3, px + 7 * side, py + 3, 2, ink);       // tail
            }
            break;
        case 387:  // bombardment: a falling bomb
            c.Disc(cx, cy + 3, 7, ink);
            c.Polygon({{cx - 7, cy + 2}, {cx + 7, cy + 2}, {cx + 2, cy - 10}, {cx - 2, cy - 10}}, ink);
            c.SetRect(int(cx) - 6, int(cy) - 14, 12, 3, ink);
            break;
        case 388:  // reconnaissance: an eye
            c.Polygon({{cx - 14, cy}, {cx - 7, cy - 7}, {cx + 7, cy - 7}, {cx + 14, cy}, {cx + 7, cy + 7}, {cx - 7, cy + 7}}, ink);
            c.Disc(cx, cy, 5, face);
            c.Disc(cx, cy, 2.5f, ink);
            break;
        default: {  // nuclear strike: a trefoil
            for (int i = 0; i < 3; ++i) {
                const float a = -1.5708f + i * 2.0944f;
                c.Polygon({{cx + 4 * std::cos(a - 0.5f), cy + 4 * std::sin(a - 0.5f)},
                           {cx + 14 * std::cos(a - 0.5f), cy + 14 * std::sin(a - 0.5f)},
                           {cx + 14 * std::cos(a + 0.5f), cy + 14 * std::sin(a + 0.5f)},
                           {cx + 4 * std::cos(a + 0.5f), cy + 4 * std::sin(a + 0.5f)}},
                          ink);
            }
            c.Disc(cx, cy, 2.5f, ink);
            break;
        }
    }
}

// The sixteen cells (the top-left of each disabled look); normal is 40 pixels below, hover 80.
inline void PaintUnitPanelIcons(cCanvas& c) {
    struct sCell {
        int order, x, y;
    };
    static constexpr sCell kCells[] = {{355, 1240, 105}, {372, 1280, 105}, {375, 1320, 105}, {367, 1360, 105},
                                       {361, 1400, 105}, {364, 1440, 105}, {380, 1480, 105}, {381, 1520, 105},
                                       {384, 1240, 225}, {385, 1320, 225}, {383, 1400, 225}, {382, 1440, 225},
                                       {387, 1480, 225}, {386, 1520, 225}, {388, 1240, 345}, {390, 1360, 345}};
    for (const sCell& cell : kCells) {
        PaintUnitOrderGlyph(c, cell.x, cell.y, cell.order, 0xFF3A3F45, 0xFF50565D, 0xFF25292D, 0xFF7C8288);
        PaintUnitOrderGlyph(c, cell.x, cell.y + 40, cell.order, kButtonFace, kButtonHighlight, kButtonShadow,
                            0xFFF4F1E8);
        PaintUnitOrderGlyph(c, cell.x, cell.y + 80, cell.order, kButtonHighlight, 0xFF9DB8D0, kButtonFace, kBrassLight);
    }
}
