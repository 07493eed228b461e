// The nearest-enemy-city search exactly as first designed (a hex enters the list once for every route
// ever farther from the start), kept to check the game's search against it and to measure the difference.
#pragma once

#include <cstddef>
#include <vector>

#include "kit/helpers.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "map/map_services.h"

inline const cCity* LiteralNearestEnemyCity(const cMap& map, sHexCoord start, int country, int radius,
                                            size_t* listed = nullptr) {
    std::vector<sHexCoord> list{start};
    for (size_t head = 0; head < list.size(); ++head) {
        const sHexCoord at = list[head];
        const int d = HexDistance(start.column, start.row, at.column, at.row);
        if (d >= radius) continue;
        for (int side = 0; side < kHexDirections; ++side) {
            const sHex* next = map.GetNeighbour(at.column, at.row, side);
            if (next && HexDistance(start.column, start.row, next->column, next->row) > d)
                list.push_back({next->column, next->row});
        }
    }
    if (listed) *listed = list.size();
    const cCity* resources = nullptr;
    for (const sHexCoord& at : list) {
        const sHex& hex = map.GetHex(at.column, at.row);
        if (!hex.city || hex.controller == 0 || !MapServices().IsAtWar(country, hex.controller)) continue;
        if (hex.city->type != CITY_RESOURCES) return hex.city;
        if (!resources) resources = hex.city;
    }
    return resources;
}
