// The computer's line of defence: the lattice nodes facing the enemy, the chains joining them, and the
// pruning of spurs and corners.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ai/ai_orders.h"
#include "ai/defence_line.h"
#include "ops_fixture.h"

namespace {

using Line = std::vector<sHexCoord>;

std::string Text(const Line& line) {
    std::string text;
    for (const sHexCoord& hex : line) text += "(" + std::to_string(hex.column) + "," + std::to_string(hex.row) + ")";
    return text;
}

// The hexes carrying the line's mark, in column-major order; every other hex must carry no mark.
Line MarkedHexes(const cMap& map) {
    Line marked;
    for (int column = 0; column < map.GetWidth(); ++column)
        for (int row = 0; row < map.GetHeight(); ++row) {
            const uint8_t mark = map.GetAiMark(column, row);
            EXPECT_TRUE(mark == AI_MARK_NONE || mark == AI_MARK_DEFENCE_LINE) << column << "," << row;
            if (mark == AI_MARK_DEFENCE_LINE) marked.push_back({column, row});
        }
    return marked;
}

Line Sorted(Line line) {
    std::sort(line.begin(), line.end(),
              [](sHexCoord a, sHexCoord b) { return a.column != b.column ? a.column < b.column : a.row < b.row; });
    return line;
}

// Nine by nine of plain: `left` columns held by country 1, the rest by `right`, one column water when asked;
// a city in each corner, so that all land is one group unless the water splits it.
void NineByNine(sOpsGame& g, int left, char right, int waterColumn = -1) {
    std::string controller, terrain, seazone;
    for (int row = 0; row < 9; ++row) {
        for (int column = 0; column < 9; ++column) {
            const bool water = column == waterColumn;
            terrain += water ? '~' : '.';
            controller += water ? '.' : column < left ? '1' : right;
            seazone += water ? '1' : '.';
        }
        terrain += '\n';
        controller += '\n';
        seazone += '\n';
    }
    g.UseMap("size 9 9\ncountries 4\nterrain\n" + terrain + "controller\n" + controller + "seazone\n" + seazone);
    g.AddCity(0, 0);
    g.AddCity(8, 8);
    g.ComputeTopography();
}

}  // namespace

// Lattice of spacing 4 on nine by nine: columns 0 and 8 hold nodes at rows 0, 4, 8; column 4 (half a spacing
// lower) at rows 2 and 6. With columns 0-5 held by 1 and 6-8 by 2, the nodes (4, 2) and (4, 6) face the
// enemy's column 8, and (4, 6) lies south of (4, 2).
TEST(DefenceLine, FacingNodesAreJoinedOnceFromTheSouthernNode) {
    sOpsGame g;  // 1 at war with 2; 4 its ally; 3 neutral
    NineByNine(g, 6, '2');
    Line line;
    BuildLineOfDefence(*g->map, 1, line);
    // Joined from (4, 6) toward its northern neighbour, the straight chain of the column, ends kept.
    EXPECT_EQ(Text(line), "(4,6)(4,5)(4,4)(4,3)(4,2)");
    EXPECT_EQ(Sorted(MarkedHexes(*g->map)), Sorted(line));
}

TEST(DefenceLine, NoFacingNodeGivesNoLine) {
    const struct {
        char right;       // who holds the eastern columns
        bool war;
    } cases[] = {{'4', true}, {'3', true}, {'2', false}};
    for (const auto& c : cases) {
        sOpsGame g(c.war);
        NineByNine(g, 6, c.right);
        Line line{{1, 1}};
        BuildLineOfDefence(*g->map, 1, line);
        EXPECT_TRUE(line.empty()) << c.right;
        EXPECT_TRUE(MarkedHexes(*g->map).empty()) << c.right;
    }
    // Across the water the enemy's nodes lie in another land group: no node faces them.
    sOpsGame g;
    NineByNine(g, 6, '2', 6);
    Line line;
    BuildLineOfDefence(*g->map, 1, line);
    EXPECT_TRUE(line.empty());
}

// From (4, 6) to (4, 2): the straight chain of five scores 0; a six-hex detour pays 10 and wins with more.
TEST(DefenceLine, PathPrefersRoughGroundRiversAndFriendlyCities) {
    const std::array<uint8_t, 6> northSouth{1, 0, 0, 1, 0, 0};
    const std::array<uint8_t, 6> east{0, 1, 1, 0, 0, 0};
    const struct {
        const char* what;
        std::function<void(sOpsGame&)> setUp;
        std::array<uint8_t, 6> flags;
        const char* path;
    } cases[] = {
        {"plain", [](sOpsGame&) {}, northSouth, "(4,6)(4,5)(4,4)(4,3)(4,2)"},
        {"two rough hexes are not enough",
         [](sOpsGame& g) {
             for (int row : {4, 3}) g->map->GetHex(3, row).terrain = TERRAIN_ROUGH;
         },
         northSouth, "(4,6)(4,5)(4,4)(4,3)(4,2)"},
        {"three rough hexes",
         [](sOpsGame& g) {
             for (int row : {5, 4, 3}) g->map->GetHex(3, row).terrain = TERRAIN_ROUGH;
         },
         northSouth, "(4,6)(4,5)(3,5)(3,4)(3,3)(4,2)"},
        {"a friendly city",
         [](sOpsGame& g) { g.AddCity(5, 4); },
         northSouth, "(4,6)(4,5)(4,4)(5,4)(5,3)(4,2)"},
        {"an ally's city", [](sOpsGame& g) { g.AddCity(5, 4); g->map->GetHex(5, 4).controller = 4; }, northSouth,
         "(4,6)(4,5)(4,4)(5,4)(5,3)(4,2)"},
        {"an enemy city", [](sOpsGame& g) { g.AddCity(5, 4); g->map->GetHex(5, 4).controller = 2; }, northSouth,
         "(4,6)(4,5)(4,4)(4,3)(4,2)"},
        {"rivers on flagged sides", [](sOpsGame& g) { g->map->GetHex(3, 4).riverSides = 0b001001; }, northSouth,
         "(4,6)(4,5)(4,4)(3,4)(3,3)(4,2)"},
        {"rivers on other sides", [](sOpsGame& g) { g->map->GetHex(3, 4).riverSides = 0b001001; }, east,
         "(4,6)(4,5)(4,4)(4,3)(4,2)"},
    };
    for (const auto& c : cases) {
        sOpsGame g;
        NineByNine(g, 9, '1');
        c.setUp(g);
        EXPECT_EQ(Text(FindBestDefencePath(*g->map, 1, {4, 6}, {4, 2}, c.flags)), c.path) << c.what;
    }
    // Neutral land is no path: a wall of the neutral's hexes across the column leaves none.
    sOpsGame g;
    NineByNine(g, 9, '1');
    for (int column = 0; column < 9; ++column) g->map->GetHex(column, 4).controller = 3;
    EXPECT_TRUE(FindBestDefencePath(*g->map, 1, {4, 6}, {4, 2}, northSouth).empty());
}

TEST(DefenceLine, PruningCutsSpursAndCornersUntilStable) {
    const struct {
        const char* what;
        Line line;
        Line kept;
    } cases[] = {
        {"a straight chain keeps its ends", {{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}},
         {{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}}},
        {"a spur on a junction", {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {2, 3}},
         {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}}},
        {"a corner", {{2, 2}, {3, 2}, {2, 3}, {1, 4}, {2, 4}}, {{2, 2}, {3, 2}, {2, 3}, {2, 4}}},
        // The first pass leaves a new corner that only the second pass sees.
        {"corners again", {{2, 2}, {1, 3}, {3, 3}, {1, 2}, {2, 3}, {3, 2}}, {{2, 2}, {2, 3}}},
        {"nothing", {}, {}},
    };
    for (const auto& c : cases) {
        sOpsGame g;
        NineByNine(g, 9, '1');
        g->map->ClearAiMarks();
        Line line = c.line;
        PruneDefenceLine(*g->map, line);
        EXPECT_EQ(Text(line), Text(c.kept)) << c.what;
        EXPECT_EQ(Sorted(MarkedHexes(*g->map)), Sorted(line)) << c.what;
    }
}
