// The hex and city queries of the computer's operations.
#include "ai/operation_queries.h"

#include <algorithm>

#include "ai/ai_orders.h"
#include "kit/helpers.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "map/map_services.h"

#include "kit/poison.h"

// Answers read-only questions about the hex map by walking the sides of a hex, a list of hexes or
// the area around a start. The neighbour tests and the line score serve the line of defence, while
// the city order and the city search pick targets. Nothing is kept between calls, so each answer
// reflects the marks, controllers and assigned strengths at that moment.
int CountMarkedNeighbours(const cMap& map, int column, int row, int& outColumn, int& outRow) {
    int count = 0;
    for (int side = 0; side < kHexDirections; ++side) {
        const sHex* next = map.GetNeighbour(column, row, side);
        if (!next || map.GetAiMark(next->column, next->row) != AI_MARK_DEFENCE_LINE) continue;
        ++count;
        outColumn = next->column;
        outRow = next->row;
    }
    return count;
}

bool HasTwoAdjacentMarkedNeighbours(const cMap& map, int column, int row) {
    int sides[kHexDirections];
    int count = 0;
    for (int side = 0; side < kHexDirections; ++side) {
        const sHex* next = map.GetNeighbour(column, row, side);
        if (next && map.GetAiMark(next->column, next->row) == AI_MARK_DEFENCE_LINE) sides[count++] = side;
    }
    // Sides are collected in ascending order, so one comparison is enough: marks on sides 2 and 3
    // pass, while 0 and 5 fail because 5 is not 0 + 1. The count is tested first, since entries of
    // sides beyond it are not set.
    return count == 2 && sides[1] == sides[0] + 1;
}

int ScoreDefenceLine(const cMap& map, const std::vector<sHexCoord>& line, int n,
                     const std::array<uint8_t, kHexDirections>& riverSides, int countryId) {
    // With n = 6 a line of 4 hexes starts at 10 * 2 - 10 = 10. A forest hex with rivers on two
    // flagged sides then adds 4 + 12. A hex off the map earns nothing but still counts toward the
    // length.
    int score = 10 * (n - static_cast<int>(line.size())) - 10;
    for (const sHexCoord& at : line) {
        if (!map.IsInside(at.column, at.row)) continue;
        const sHex& hex = map.GetHex(at.column, at.row);
        if (hex.terrain >= TERRAIN_FOREST && hex.terrain <= TERRAIN_MOUNTAIN) score += 4;
        for (int side = 0; side < kHexDirections; ++side)
            if (riverSides[side] && hex.HasRiverOnSide(side)) score += 6;
        if (hex.city && hex.IsControlledByFriend(countryId)) score += 15;
    }
    return score;
}

bool ParatroopTargetOrder(const cCity& a, const cCity& b, const std::vector<cCity*>& cities) {
    if (a.victoryPoints != b.victoryPoints) return a.victoryPoints > b.victoryPoints;
    if (a.productionPoints != b.productionPoints) return a.productionPoints > b.productionPoints;
    if (a.assignedStrength != b.assignedStrength) return a.assignedStrength < b.assignedStrength;
    // The last tie-break compares places in the list, so both cities should be in it: two absent
    // ones both yield the end and count as equal.
    const auto placeA = std::find(cities.begin(), cities.end(), &a);
    const auto placeB = std::find(cities.begin(), cities.end(), &b);
    return placeA < placeB;
}

const cCity* FindNearestEnemyCity(const cMap& map, sHexCoord start, int countryId, int radius) {
    if (!map.IsInside(start.column, start.row)) return nullptr;
    const cMapServices& services = MapServices();
    // Every hex enters once: a hex reached again would only append its own neighbours again, behind the
    // first copies, so the order of first reaches (and the answer) is that of the unpruned walk.
    std::vector<uint8_t> seen(static_cast<size_t>(map.GetWidth()) * static_cast<size_t>(map.GetHeight()), 0);
    auto index = [&](int column, int row) {
        return static_cast<size_t>(column) + static_cast<size_t>(row) * static_cast<size_t>(map.GetWidth());
    };
    std::vector<sHexCoord> list{start};
    seen[index(start.column, start.row)] = 1;
    const cCity* resources = nullptr;
    // The list grows while it is walked, so the loop uses an index and copies each hex: push_back
    // may move the storage.
    for (size_t head = 0; head < list.size(); ++head) {
        const sHexCoord at = list[head];
        const sHex& hex = map.GetHex(at.column, at.row);
        if (hex.city && hex.controller != 0 && services.IsAtWar(countryId, hex.controller)) {
            if (hex.city->type != CITY_RESOURCES) return hex.city;
            // Only the first resources city is remembered and the walk goes on. With radius 10, an
            // ordinary city at distance 7 therefore beats a resources city at distance 2.
            if (!resources) resources = hex.city;
        }
        const int distance = HexDistance(start.column, start.row, at.column, at.row);
        // The city test above comes first, so a hex exactly at the radius is still examined, but
        // its neighbours are not added.
        if (distance >= radius) continue;
        for (int side = 0; side < kHexDirections; ++side) {
            const sHex* next = map.GetNeighbour(at.column, at.row, side);
            if (!next || seen[index(next->column, next->row)]) continue;
            if (HexDistance(start.column, start.row, next->column, next->row) <= distance) continue;
            seen[index(next->column, next->row)] = 1;
            list.push_back({next->column, next->row});
        }
    }
    return resources;
}
