// Hex coordinates and the six directions: the one table of neighbour steps on the offset-column grid.
#pragma once

#include <cstdint>

// A column and a row on the grid, both counted from 0.
struct sHexCoord {
    int32_t column = 0;
    int32_t row = 0;
    friend bool operator==(const sHexCoord&, const sHexCoord&) = default;
};

// The sides of a hex, clockwise from north: the one numbering of directions and sides (river bits, attacker
// slots, neighbours). Side d of a hex and side (d + 3) mod 6 of its neighbour in direction d are the same edge.
enum eHexDirection : int {
    HEX_NONE = -1,  // two hexes that are not neighbours
    HEX_N = 0,
    HEX_NE = 1,
    HEX_SE = 2,
    HEX_S = 3,
    HEX_SW = 4,
    HEX_NW = 5,
};

constexpr int kHexDirections = 6;

constexpr bool IsHexDirection(int direction) { return direction >= 0 && direction < kHexDirections; }

constexpr int OppositeDirection(int direction) { return (direction + 3) % kHexDirections; }

// Even columns (0, 2, ... and -2, ...) lie half a hex lower than odd ones.
constexpr bool IsEvenColumn(int column) { return column % 2 == 0; }

namespace hex_detail {
struct sStep {
    int8_t column;
    int8_t row;
};
// [odd column][direction]
inline constexpr sStep kNeighbourSteps[2][kHexDirections] = {
    // even column: N, NE, SE, S, SW, NW
    {{0, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}},
    // odd column
    {{0, -1}, {1, -1}, {1, 0}, {0, 1}, {-1, 0}, {-1, -1}},
};
}  // namespace hex_detail

// The neighbour of (column, row) in a direction 0-5, with no bounds test (the rule holds off the map
// too). A direction outside 0-5 gives the hex itself.
constexpr sHexCoord HexNeighbour(int column, int row, int direction) {
    if (!IsHexDirection(direction)) return {column, row};
    const hex_detail::sStep step = hex_detail::kNeighbourSteps[IsEvenColumn(column) ? 0 : 1][direction];
    return {column + step.column, row + step.row};
}

// The direction from one hex to an adjacent one, or HEX_NONE when they are not adjacent.
constexpr eHexDirection HexDirectionTo(int column1, int row1, int column2, int row2) {
    for (int d = 0; d < kHexDirections; ++d)
        if (HexNeighbour(column1, row1, d) == sHexCoord{column2, row2}) return static_cast<eHexDirection>(d);
    return HEX_NONE;
}
