// Marker bits with a fixed meaning across the game (the operations are members of sHex and cMap).
#pragma once

#include <cstdint>

// Sea hexes of zones linked to a highlighted sea zone.
constexpr int32_t kLinkedSeaZoneBit = 0x200000;
// Set on every hex at once by some air-unit markings, outside the list of marked hexes.
constexpr int32_t kDimmedHexBit = 0x01000000;
// Every bit but the lowest: what "clear all markers" clears.
constexpr int32_t kAllMarkerBits = -2;
