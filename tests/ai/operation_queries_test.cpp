// The hex and city queries of the computer's operations, and the nearest-enemy-city search against the
// search as first designed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ai/ai_orders.h"
#include "ai/operation_queries.h"
#include "kit/helpers.h"
#include "literal_enemy_city.h"
#include "ops_fixture.h"

namespace {

// Marks the neighbours of (2, 2) on the given sides with the line mark.
void MarkSides(cMap& map, const std::vector<int>& sides) {
    map.ClearAiMarks();
    for (int side : sides) {
        const sHexCoord n = HexNeighbour(2, 2, side);
        map.SetAiMark(n.column, n.row, AI_MARK_DEFENCE_LINE);
    }
}

}  // namespace

TEST(OperationQueries, MarkedNeighbours) {
    sOpsGame g;
    cMap& map = *g->map;
    const struct {
        std::vector<int> sides;
        int count;
        bool twoAdjacent;
    } cases[] = {
        {{}, 0, false},       {{0}, 1, false},        {{0, 1}, 2, true},       {{4, 5}, 2, true},
        {{5, 0}, 2, false},   {{0, 2}, 2, false},     {{0, 1, 2}, 3, false},   {{0, 1, 2, 3, 4, 5}, 6, false},
    };
    for (const auto& c : cases) {
        MarkSides(map, c.sides);
        int column = -7, row = -7;
        EXPECT_EQ(CountMarkedNeighbours(map, 2, 2, column, row), c.count) << c.sides.size();
        // The last in side order, whatever order the case lists them in.
        const sHexCoord last =
            c.sides.empty() ? sHexCoord{-7, -7} : HexNeighbour(2, 2, *std::max_element(c.sides.begin(), c.sides.end()));
        EXPECT_EQ((sHexCoord{column, row}), last);
        EXPECT_EQ(HasTwoAdjacentMarkedNeighbours(map, 2, 2), c.twoAdjacent) << c.sides.size();
    }
    // Another mark is not the line's; neighbours off the map are not counted.
    map.ClearAiMarks();
    map.SetAiMark(2, 1, AI_MARK_FACING_NODE);
    int column = 0, row = 0;
    EXPECT_EQ(CountMarkedNeighbours(map, 2, 2, column, row), 0);
    map.SetAiMark(0, 1, AI_MARK_DEFENCE_LINE);
    EXPECT_EQ(CountMarkedNeighbours(map, 0, 0, column, row), 1);
}

TEST(OperationQueries, DefenceLineScore) {
    sOpsGame g;  // 1 plays, 4 is its ally, 2 its enemy
    g.UseMap("size 4 1\ncountries 4\nterrain\n.frm\ncontroller\n1142\n");
    cMap& map = *g->map;
    const std::array<uint8_t, 6> none{};
    // An empty line: 10 n - 10.
    for (int n : {0, 1, 6})
        EXPECT_EQ(ScoreDefenceLine(map, {}, n, none, 1), 10 * n - 10);

    // Ground: plain nothing; forest, rough and mountain 4 each; the length counts against n.
    EXPECT_EQ(ScoreDefenceLine(map, {{0, 0}}, 6, none, 1), 40);
    EXPECT_EQ(ScoreDefenceLine(map, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 6, none, 1), 10 + 12);

    // Rivers count 6 on each flagged side only.
    map.GetHex(0, 0).riverSides = 0b000110;  // NE and SE
    const struct {
        std::array<uint8_t, 6> flags;
        int bonus;
    } rivers[] = {{{0, 1, 0, 0, 0, 0}, 6}, {{0, 1, 1, 0, 0, 0}, 12}, {{1, 0, 0, 1, 1, 1}, 0}, {none, 0}};
    for (const auto& r : rivers) EXPECT_EQ(ScoreDefenceLine(map, {{0, 0}}, 6, r.flags, 1), 40 + r.bonus);
    map.GetHex(0, 0).riverSides = 0;

    // A city counts 15 when the country or an ally holds it, nothing in the enemy's hands.
    g.AddCity(0, 0);
    g.AddCity(2, 0);
    g.AddCity(3, 0);
    const struct {
        sHexCoord hex;
        int score;
    } cities[] = {{{0, 0}, 40 + 15}, {{2, 0}, 40 + 4 + 15}, {{3, 0}, 40 + 4}};
    for (const auto& c : cities) EXPECT_EQ(ScoreDefenceLine(map, {c.hex}, 6, none, 1), c.score) << c.hex.column;
}

TEST(OperationQueries, ParatroopTargetOrderIsStrict) {
    sOpsGame g;
    g.UseMap("size 6 1\ncountries 4\nterrain\n......\ncontroller\n222222\n");
    const struct {
        int vp;
        float pp;
        float assigned;
    } values[] = {{5, 1, 0}, {3, 9, 0}, {3, 4, 0}, {3, 4, 7}, {3, 4, 2}, {3, 4, 2}};
    std::vector<cCity*> cities;
    for (int i = 0; i < 6; ++i) {
        cCity* city = g.AddCity(i, 0);
        city->victoryPoints = values[i].vp;
        city->productionPoints = values[i].pp;
        city->assignedStrength = values[i].assigned;
        cities.push_back(city);
    }
    // Victory points first, then production, then the smaller assigned strength, then the list.
    const std::vector<int> expected = {0, 1, 2, 4, 5, 3};
    std::vector<cCity*> sorted = cities;
    std::reverse(sorted.begin(), sorted.end());
    std::sort(sorted.begin(), sorted.end(),
              [&](const cCity* a, const cCity* b) { return ParatroopTargetOrder(*a, *b, g->cities); });
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(sorted[i], cities[static_cast<size_t>(expected[i])]) << i;
    for (const cCity* a : cities)
        for (const cCity* b : cities) {
            EXPECT_FALSE(ParatroopTargetOrder(*a, *b, g->cities) && ParatroopTargetOrder(*b, *a, g->cities));
            if (a != b) {
                EXPECT_TRUE(ParatroopTargetOrder(*a, *b, g->cities) || ParatroopTargetOrder(*b, *a, g->cities));
            }
        }
}

TEST(OperationQueries, NearestEnemyCityPrefersARegularCityToResources) {
    sOpsGame g;  // 1 at war with 2; 4 allied, 3 neutral
    g.UseMap("size 9 1\ncountries 4\nterrain\n.........\ncontroller\n112223422\n");
    g.AddCity(2, 0, CITY_RESOURCES);
    g.AddCity(5, 0, CITY_REGULAR);  // held by the neutral
    g.AddCity(6, 0, CITY_REGULAR);  // held by the ally
    g.AddCity(8, 0, CITY_PORT);
    const struct {
        int radius;
        int column;  // -1: none
    } cases[] = {{0, -1}, {1, -1}, {2, 2}, {7, 2}, {8, 8}, {20, 8}};
    for (const auto& c : cases) {
        const cCity* city = FindNearestEnemyCity(*g->map, {0, 0}, 1, c.radius);
        EXPECT_EQ(city ? city->column : -1, c.column) << c.radius;
    }
    // At peace nothing is an enemy.
    g->relations.SetWar(1, 2, false);
    g->relations.SetWar(2, 1, false);
    EXPECT_EQ(FindNearestEnemyCity(*g->map, {0, 0}, 1, 20), nullptr);
}

// The pruned search answers as the search that lists a hex once per route, on seeded random maps.
TEST(OperationQueries, NearestEnemyCityMatchesTheLiteralSearch) {
    SeedRandom(20261214);
    sOpsGame g;
    int found = 0, resources = 0;
    for (int round = 0; round < 60; ++round) {
        const int width = RandomRange(1, 24), height = RandomRange(1, 24);
        std::string terrain, controller;
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                const bool water = RandomRange(0, 9) == 0;
                terrain += water ? '~' : '.';
                controller += water ? '.' : "1124"[RandomRange(0, 3)];
            }
            terrain += '\n';
            controller += '\n';
        }
        std::string seazones;
        for (char c : terrain) seazones += c == '~' ? '1' : c == '.' ? '.' : c;
        g.UseMap("size " + std::to_string(width) + " " + std::to_string(height) + "\ncountries 4\nterrain\n" +
                 terrain + "controller\n" + controller + "seazone\n" + seazones);
        const int cities = RandomRange(0, width * height / 6);
        for (int i = 0; i < cities; ++i) {
            const int column = RandomRange(0, width - 1), row = RandomRange(0, height - 1);
            if (g->map->GetHex(column, row).IsWater() || g->map->GetHex(column, row).city) continue;
            g.AddCity(column, row, RandomRange(0, 3) == 0 ? CITY_RESOURCES : RandomRange(0, 3));
        }
        for (int probe = 0; probe < 6; ++probe) {
            const sHexCoord start{RandomRange(0, width - 1), RandomRange(0, height - 1)};
            const int radius = RandomRange(0, 10);
            const cCity* ours = FindNearestEnemyCity(*g->map, start, 1, radius);
            EXPECT_EQ(ours, LiteralNearestEnemyCity(*g->map, start, 1, radius))
                << "round " << round << " start " << start.column << "," << start.row << " radius " << radius;
            found += ours != nullptr;
            resources += ours && ours->type == CITY_RESOURCES;
        }
    }
    // The maps give both kinds of answer.
    EXPECT_GT(found, 60);
    EXPECT_GT(resources, 3);
}
