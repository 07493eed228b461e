// The landing and weakest-enemy searches exactly as first designed (no hex marked as seen, so a hex is queued
// once for every route to it), kept to check the game's searches against them and to measure the difference.
#pragma once

#include <cstddef>
#include <vector>

#include "kit/helpers.h"
#include "map/hex_map.h"
#include "map/map_services.h"

// As first designed: no hex is marked as seen, so a hex is queued once for every route to it. Own-only
// mode expands over the radius as our search does.
inline bool LiteralLanding(const cMap& map, int country, int c0, int r0, int zone, int radius, bool ownOnly,
                           sHexCoord& out, size_t& queued) {
    const cMapServices& s = MapServices();
    std::vector<sHexCoord> queue{{c0, r0}};
    for (size_t head = 0; head < queue.size(); ++head) {
        const sHex& hex = map.GetHex(queue[head].column, queue[head].row);
        const int holder = hex.controller;
        const bool fits = !hex.IsWater() && !hex.unit && hex.seaNode == zone && hex.beach &&
                          (ownOnly ? holder == country
                                   : holder == country || s.IsAlliedWith(country, holder) || s.IsAtWar(country, holder));
        if (fits) {
            out = queue[head];
            queued = queue.size();
            return true;
        }
        const int d = HexDistance(c0, r0, hex.column, hex.row);
        if (d > radius) continue;
        for (int direction = 0; direction < kHexDirections; ++direction) {
            const sHex* next = map.GetNeighbour(hex.column, hex.row, direction);
            if (next && !next->IsWater() && HexDistance(c0, r0, next->column, next->row) > d)
                queue.push_back({next->column, next->row});
        }
    }
    queued = queue.size();
    return false;
}

inline bool LiteralWeakest(const cMap& map, int country, int c0, int r0, int radius, sHexCoord& out) {
    const cMapServices& s = MapServices();
    std::vector<sHexCoord> queue{{c0, r0}};
    bool found = false;
    float weakest = 0;
    out = {-1, -1};
    for (size_t head = 0; head < queue.size(); ++head) {
        const sHex& hex = map.GetHex(queue[head].column, queue[head].row);
        const int holder = hex.controller;
        if (!hex.IsWater() && hex.unit &&
            (holder == country || s.IsAlliedWith(country, holder) || s.IsAtWar(country, holder)) &&
            s.IsAtWar(s.UnitOwner(*hex.unit), country)) {
            const float value = s.UnitEffectiveStrength(*hex.unit);
            if (!found || value < weakest) {
                weakest = value;
                out = queue[head];
                found = true;
            }
        }
        const int d = HexDistance(c0, r0, hex.column, hex.row);
        if (d > radius) continue;
        for (int direction = 0; direction < kHexDirections; ++direction) {
            const sHex* next = map.GetNeighbour(hex.column, hex.row, direction);
            if (next && !next->IsWater() && HexDistance(c0, r0, next->column, next->row) > d)
                queue.push_back({next->column, next->row});
        }
    }
    return found;
}

