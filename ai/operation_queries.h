// The hex and city queries of the computer's operations: the line of defence's neighbour tests and score,
// the order of paratroop targets and the search for the nearest enemy city.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "map/hex_coord.h"

class cCity;
class cMap;

// The neighbours of the hex on the map that carry the line-of-defence mark; the last one found (sides 0 to 5
// in order) goes to the out pair, which stays as it was when there is none.
int CountMarkedNeighbours(const cMap& map, int column, int row, int& outColumn, int& outRow);
// Exactly two neighbours carry the mark and they lie on sides d and d + 1 (sides 5 and 0 are not next to
// each other here).
bool HasTwoAdjacentMarkedNeighbours(const cMap& map, int column, int row);
// A candidate line between two facing nodes: shorter than `n` is better, and rough ground, rivers on the
// flagged sides and cities the country or its allies hold make it better.
int ScoreDefenceLine(const cMap& map, const std::vector<sHexCoord>& line, int n,
                     const std::array<uint8_t, kHexDirections>& riverSides, int countryId);
// The order in which paratroopers try enemy cities: more victory points, then more production, then less
// strength already assigned, then the earlier place in `cities` (the game's list), so the order is strict.
bool ParatroopTargetOrder(const cCity& a, const cCity& b, const std::vector<cCity*>& cities);
// The city nearest to the start (hexes in order of their first reach, moving ever farther from the start,
// within `radius`) whose controller the country is at war with; a resources city only when no other is found.
// Null when there is none.
const cCity* FindNearestEnemyCity(const cMap& map, sHexCoord start, int countryId, int radius);
