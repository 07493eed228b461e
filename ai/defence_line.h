// The computer's line of defence: chains of good ground joining its lattice nodes that face the enemy.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "map/hex_coord.h"

class cMap;

// The lattice spacing of the line, in hexes.
inline constexpr int kDefenceLatticeSpacing = 4;

// Lays the line for the country over the map's lattice: the hexes go to `line` (each once) and carry the
// line-of-defence mark, every other AI mark cleared. Empty when no node of the country or its allies faces
// an enemy node.
void BuildLineOfDefence(cMap& map, int countryId, std::vector<sHexCoord>& line);

// Marks the line's hexes, cuts the spurs hanging on a junction and then the corners (a hex whose only two line
// neighbours touch each other) until none is left; afterwards the marks are exactly the line's.
void PruneDefenceLine(cMap& map, std::vector<sHexCoord>& line);

// The best-scored chain of friendly land from one facing node to another (both ends in it), never stepping
// farther from the target nor back beside the hex before; empty when there is none.
std::vector<sHexCoord> FindBestDefencePath(const cMap& map, int countryId, sHexCoord from, sHexCoord to,
                                           const std::array<uint8_t, kHexDirections>& flags);

// The recursive walk behind it: every complete chain from `hex` to `target` within `limit` hexes before the
// target goes to `allPaths`.
void EnumerateDefencePaths(const cMap& map, int countryId, sHexCoord hex, sHexCoord target, int limit,
                           const std::vector<sHexCoord>& path, std::vector<std::vector<sHexCoord>>& allPaths);
