// The move order: its check, its path from the move range, and the start of the walk.
#include "game/move_order.h"

#include <algorithm>
#include <cstdlib>

#include "game/game.h"
#include "kit/console.h"
#include "kit/format.h"
#include "map/hex_map.h"
#include "map/map_services.h"
#include "units/unit.h"

#include "kit/poison.h"

// Turns a unit's computed move range into a list of steps, and decides whether a move may begin.
// The range holds, for each reachable hex, its total cost from the unit and the direction back
// toward it, so the path is read backwards from the target. CheckMove puts the unit's own state
// first and then asks PlanMovePath silently, without taking a path. StartMove acts on that answer,
// has the controller build the path, and lifts the unit off its hex. The range must already be
// computed for the unit's present position, since nothing here computes it.
eMoveRefusal PlanMovePath(const cMap& map, const cUnit& unit, int column, int row, std::vector<sPathStep>* path,
                          bool log) {
    auto refuse = [&](eMoveRefusal refusal, const std::wstring& line) {
        if (log) Log(line);
        return refusal;
    };
    const auto* mover = dynamic_cast<const cJednostka*>(&unit);
    // The text is formatted only when logging, so a silent check builds no message.
    const std::wstring noPath = log ? Format(L"ERROR: no path for %s to (%i,%i)", unit.GetName(), column, row) : L"";
    if (!mover) return refuse(eMoveRefusal::kNotAMover, noPath);
    if (!map.IsInside(unit.column, unit.row)) return refuse(eMoveRefusal::kUnitOffMap, noPath);
    if (!map.IsInside(column, row)) return refuse(eMoveRefusal::kHexOffMap, noPath);
    if (column == unit.column && row == unit.row) return refuse(eMoveRefusal::kStandsThere, noPath);
    // A move never ends on a hex another unit holds; an enemy there (unseen) is met on the way instead.
    const sHex& target = map.GetHex(column, row);
    // Units of countries not at war with the mover's owner block the target; one at war passes
    // this test and does not refuse the order.
    if (target.unit && target.unit != &unit && !MapServices().IsAtWar(unit.owner, target.unit->owner))
        return refuse(eMoveRefusal::kHexHeld,
                      log ? Format(L"ERROR: no path for %s to (%i,%i): the hex is held", unit.GetName(), column, row) : L"");

    // The walk back over the range: a square grid centred on the unit, as the range was computed on.
    const int ap = std::max(mover->GetActionPoints(), 0);
    // With 3 action points the grid reaches 4 columns and 4 rows each way; with none, or a
    // negative number, it still covers the adjacent hexes. The 64-bit type keeps the addition and
    // the subtractions below from overflowing.
    const int64_t half = static_cast<int64_t>(ap) + 1;
    const auto within = [&](int c, int r) {
        return std::abs(static_cast<int64_t>(c) - unit.column) <= half && std::abs(static_cast<int64_t>(r) - unit.row) <= half;
    };
    const std::vector<sReachableHex>& range = mover->reachableHexes;
    auto entryAt = [&](int c, int r) -> const sReachableHex* {
        if (!within(c, r)) return nullptr;  // outside the grid: skipped
        for (const sReachableHex& hex : range)
            if (hex.column == c && hex.row == r) return &hex;
        return nullptr;
    };

    std::vector<sPathStep> steps;
    // A neighbouring hex needs no range entry: it is a single step, charged the entry's cost if
    // there is one and otherwise all the unit's action points. Only farther targets can be refused
    // as out of range.
    if (HexDistance(unit.column, unit.row, column, row) == 1) {
        const sReachableHex* entry = entryAt(column, row);
        steps.push_back({column, row, entry ? entry->cost : mover->GetActionPoints()});
    } else {
        const sReachableHex* entry = entryAt(column, row);
        if (!entry)
            return refuse(eMoveRefusal::kNotInRange,
                          log ? Format(L"ERROR: (%i,%i) is not in the move range of %s; no path", column, row, unit.GetName())
                              : L"");
        // Each step back lowers the cost, so a sound range ends at the unit; a bad one is cut off.
        for (size_t guard = 0; guard <= range.size(); ++guard) {
            const sHexCoord previous = HexNeighbour(entry->column, entry->row, entry->backDirection);
            const bool atStart = previous.column == unit.column && previous.row == unit.row;
            const sReachableHex* before = atStart ? nullptr : entryAt(previous.column, previous.row);
            if (!atStart && !before) break;
            // Entries hold running totals, so a step costs the difference from the hex before it.
            // Totals of 1, 3 and 5 along the way give steps of 1, 2 and 2.
            const int cost = entry->cost - (before ? before->cost : 0);
            // The walk runs from the target to the unit, so inserting at the front leaves the
            // steps in marching order.
            steps.insert(steps.begin(), {entry->column, entry->row, cost});
            if (log) Log(Format(L"Adding hex (%i,%i) to path (cost %i)", entry->column, entry->row, cost));
            if (atStart) break;
            entry = before;
        }
        // A chain that broke off leaves either no steps or a first step not adjacent to the unit;
        // either would make the unit jump.
        if (steps.empty() || HexDistance(unit.column, unit.row, steps.front().column, steps.front().row) != 1)
            return refuse(eMoveRefusal::kRangeLeadsNowhere,
                          log ? Format(L"ERROR: the move range of %s leads nowhere from (%i,%i); no path", unit.GetName(),
                                       column, row)
                              : L"");
    }
    // The caller's vector is replaced only on success; a refusal leaves it as it was.
    if (path) *path = std::move(steps);
    return eMoveRefusal::kNone;
}

eMoveRefusal CheckMove(const cGame& game, const cUnit& unit, int column, int row) {
    if (game.controller.unitMove.Running()) return eMoveRefusal::kMoveUnderWay;
    const cMap& map = *game.map;
    if (!dynamic_cast<const cJednostka*>(&unit)) return eMoveRefusal::kNotAMover;
    if (!map.IsInside(unit.column, unit.row)) return eMoveRefusal::kUnitOffMap;
    // The position must be known to be inside the map before this lookup. StartMove empties this
    // hex, so the test also refuses a unit already lifted off it.
    if (map.GetHex(unit.column, unit.row).unit != &unit) return eMoveRefusal::kNotOnItsHex;
    return PlanMovePath(map, unit, column, row, nullptr, false);
}

const char* MoveRefusalText(eMoveRefusal refusal) {
    switch (refusal) {
        case eMoveRefusal::kNone: return "allowed";
        case eMoveRefusal::kMoveUnderWay: return "another move is under way";
        case eMoveRefusal::kNotAMover: return "the unit cannot move";
        case eMoveRefusal::kUnitOffMap: return "the unit is not on the map";
        case eMoveRefusal::kNotOnItsHex: return "the unit is not on its hex";
        case eMoveRefusal::kHexOffMap: return "the hex is off the map";
        case eMoveRefusal::kStandsThere: return "the unit stands there";
        case eMoveRefusal::kHexHeld: return "the hex is held by another unit";
        case eMoveRefusal::kNotInRange:
        case eMoveRefusal::kRangeLeadsNowhere: return "the hex is not in the unit's move range";
    }
    return "refused";
}

eMoveRefusal StartMove(cGame& game, cUnit& unit, int column, int row) {
    const eMoveRefusal refusal = CheckMove(game, unit, column, row);
    // Refusals of the path are logged as the path is built; the others leave no line.
    if (refusal == eMoveRefusal::kMoveUnderWay || refusal == eMoveRefusal::kNotAMover ||
        refusal == eMoveRefusal::kUnitOffMap || refusal == eMoveRefusal::kNotOnItsHex)
        return refusal;
    // Path refusals come this far on purpose, so that the build can log them.
    if (!game.controller.BuildPath(unit, column, row)) return refusal;
    // Done only once the path is built, so a failed build leaves the unit on its hex.
    game.map->GetHex(unit.column, unit.row).unit = nullptr;
    return eMoveRefusal::kNone;
}
