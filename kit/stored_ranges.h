// The ranges of the numbers a saved game holds. The save's readers refuse a value outside them, the rules and
// the events keep every value they store inside them, and the invariant check reports one that is not.
// Bounds with no rule of their own keep every sum the rules make with the value (a month's growth, an ID plus
// one, a countdown's step) far inside int.
#pragma once

#include <algorithm>

constexpr int kMaxObjectId = 9'999'999;   // unit, fleet, commander, convoy and sea node IDs
constexpr int kMaxHexIndex = 32'767;      // a map column or row (the map file holds 16 bits)
constexpr int kMaxSupply = 50;            // the supply step tables have 51 entries
constexpr int kMaxCount = 1'000'000;      // turns, months, points and other counts the rules add to
constexpr int kMaxActionPoints = 1'000;   // far above any consts table's, far below an overflow
constexpr double kMaxReal = 1'000'000.0;  // reals: factors, fractions, production points
constexpr int kMaxStrength = 1'000;       // strength and hit points: a consts table's maximum is a few dozen
constexpr int kMaxPercent = 1'000'000;    // the per-cent fields the events add to
constexpr int kMaxTechLevel = 100;        // the consts table gives the highest level of each technology, a handful
constexpr int kMaxGrowth = 10'000;        // the points the rules add every month
constexpr int kMaxVictoryPoints = 10'000; // the rules add every city's victory points up per side

// A count plus a change, held within what a save holds (no overflow on the way).
constexpr int AddCount(int value, long long change) {
    return static_cast<int>(std::clamp<long long>(value + change, -kMaxCount, kMaxCount));
}
