// The computer's operational moves: each own land unit walks or travels toward the target of its order, and
// idle units look for an enemy city to march on after the fleets have acted.
#include "ai/country_ai.h"

#include <algorithm>
#include <climits>

#include "ai/ai_orders.h"
#include "ai/operation_queries.h"
#include "countries/country.h"
#include "countries/scenario_constants.h"
#include "game/game.h"
#include "kit/console.h"
#include "kit/game_lock.h"
#include "kit/helpers.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {

// Moves the country's land units by working through their orders in a fixed sequence: garrisons,
// temporary garrisons, city attacks, reinforcements, moves to the front and build-ups. Each stage
// collects its units when it begins, so an order changed by an earlier stage decides whether a
// later one still picks the unit up. A unit moves by a strategic transfer, a step toward its
// ultimate target or a walk toward its immediate target. RerunAfterFleets only hands new attack
// orders to idle units; its result tells the caller whether there are any to carry out.
constexpr int kSlotEnemyCitySearchRadius = 1222;

bool AtTarget(const cJednostkaLadowa& unit) {
    return unit.column == unit.computerTargetColumn && unit.row == unit.computerTargetRow;
}

// A -1 in either coordinate means there is no ultimate target; ClearOrder writes -1 to both.
bool HasUltimateTarget(const cJednostkaLadowa& unit) {
    return unit.computerUltimateTargetColumn != -1 && unit.computerUltimateTargetRow != -1;
}

void ClearOrder(cJednostkaLadowa& unit) {
    unit.computerOrder = AI_ORDER_NONE;
    unit.computerTargetColumn = unit.computerTargetRow = -1;
    unit.computerUltimateTargetColumn = unit.computerUltimateTargetRow = -1;
}

// Takes the game lock for the calculation only. Callers run it before they read reachableHexes or
// ask IsInMoveRange, because an earlier move leaves those answers out of date.
int ComputeRange(cJednostkaLadowa& unit) {
    GameLockGuard lock(__FILE__, __LINE__);
    return unit.ComputeMoveRange(true);
}

// The units of the order, in list order, taken before any of them moves.
std::vector<cJednostkaLadowa*> WithOrder(const std::vector<cJednostkaLadowa*>& units, int order) {
    std::vector<cJednostkaLadowa*> chosen;
    for (cJednostkaLadowa* unit : units)
        if (unit->computerOrder == order) chosen.push_back(unit);
    return chosen;
}

}  // namespace

// Success is judged by whether the unit's hex changed, not by what MoveTowardHex returns. When
// that call reports true but the unit has not moved, the walk is recorded as refused and the
// result is false.
bool cCountryAI::WalkToward(cJednostkaLadowa& unit, int column, int row) {
    const int fromColumn = unit.column, fromRow = unit.row;
    const bool chosen = unit.MoveTowardHex(column, row);
    const bool moved = unit.column != fromColumn || unit.row != fromRow;
    if (moved) ++turnCounts.walks;
    else if (chosen)
        Refused(L"walk of " + unit.GetName() + L" toward " + std::to_wstring(column) + L"," + std::to_wstring(row));
    return moved;
}

// Every condition must hold before the transfer is tried: a real target, a unit that is not
// frozen, a known hop count of at least minHops and a city on the target hex.
// AiTryStrategicTransfer then fills in the hex to arrive at, and StrategicMoveUnit decides the
// result. A false return lets the caller fall back to walking.
bool cCountryAI::TryStrategicMove(cJednostkaLadowa& unit, int column, int row, int minHops) {
    if (column == -1 || row == -1 || unit.freezeTime >= 1) return false;
    cMap* map = AiGame().GetMap();
    if (!map) return false;
    const int hops = unit.HopsToCity(column, row);
    if (hops == -1 || hops < minHops) return false;
    const cCity* city = map->IsInside(column, row) ? map->GetHex(column, row).city : nullptr;
    if (!city) return false;
    int toColumn = -1, toRow = -1;
    if (!unit.AiTryStrategicTransfer(*city, toColumn, toRow)) return false;
    return StrategicMoveUnit(unit, *city, toColumn, toRow);
}

void cCountryAI::ExecuteOperationalMoves() {
    cGame& game = AiGame();
    cMap* map = game.GetMap();
    if (!map || !country) return;
    const int countryId = country->id;
    const int holdLevel = country->aiData.fortLevelToHoldAtAllCost;
    // A strongly fortified hex is held whatever the order says.
    auto holdsFortress = [&](cJednostkaLadowa& unit) {
        // The fort must be strictly above the hold level: with a hold level of 3, a fort of 3 lets
        // the unit go and a fort of 4 keeps it.
        if (!map->IsInside(unit.column, unit.row) || map->GetHex(unit.column, unit.row).fortLevel <= holdLevel) return false;
        // Overwriting the order also keeps the unit out of the later stages of this run, which
        // select by order.
        unit.computerOrder = AI_ORDER_HOLD_FORTIFIED_HEX;
        return true;
    };
    auto stepToUltimate = [&](cJednostkaLadowa& unit) {
        const int fromColumn = unit.column, fromRow = unit.row;
        unit.AiStepTowardUltimateTarget();
        const bool moved = unit.column != fromColumn || unit.row != fromRow;
        if (moved) ++turnCounts.walks;
        return moved;
    };
    // Tries the three ways of moving in turn and stops at the first that succeeds. The walk toward
    // the immediate target is the last resort, with the range computed afresh for it.
    auto travel = [&](cJednostkaLadowa& unit) {
        if (TryStrategicMove(unit, unit.computerUltimateTargetColumn, unit.computerUltimateTargetRow, 1)) return;
        if (stepToUltimate(unit)) return;
        ComputeRange(unit);
        WalkToward(unit, unit.computerTargetColumn, unit.computerTargetRow);
    };

    // Garrisons: one standing on the city steps aside for the wanted kind, and the stopgaps sent there go.
    for (cJednostkaLadowa* unit : WithOrder(ownLandUnits, AI_ORDER_GARRISON)) {
        if (AtTarget(*unit)) continue;
        const int column = unit->computerTargetColumn, row = unit->computerTargetRow;
        ComputeRange(*unit);
        // A target out of reach this turn gets the same fallbacks as travel, without computing the
        // range again. Nobody is asked to leave the city until the newcomer can actually reach it.
        if (!unit->IsInMoveRange(column, row)) {
            if (TryStrategicMove(*unit, unit->computerUltimateTargetColumn, unit->computerUltimateTargetRow, 1)) continue;
            if (stepToUltimate(*unit)) continue;
            WalkToward(*unit, column, row);
            continue;
        }
        // Only a garrison that stays makes the unit on its city step aside: one passing through on its way to a
        // farther city would push every garrison on its path off, and they would push it back.
        const bool staysThere = !HasUltimateTarget(*unit) || (unit->computerUltimateTargetColumn == column &&
                                                              unit->computerUltimateTargetRow == row);
        // The holder is null when the target is off the map, the hex is empty or its unit is not a
        // cJednostka, and the stepping aside is then skipped.
        auto* holder = map->IsInside(column, row) ? dynamic_cast<cJednostka*>(map->GetHex(column, row).unit.get()) : nullptr;
        const bool holderJustArrived = holder && holder->GetCategory() == kCategoryLand && HoldsFreshGarrison(*holder);
        if (staysThere && holder && holder != unit && holder->owner == countryId && !holderJustArrived) {
            const int fromColumn = holder->column, fromRow = holder->row;
            holder->PickRetreatHex();
            // Whether the holder stepped aside is read from its position, since PickRetreatHex may
            // leave it where it is.
            if (holder->column != fromColumn || holder->row != fromRow) {
                ++turnCounts.walks;
                // The temporary garrisons bound for this city are no longer needed. The holder may
                // be one of them: with its order kept, it would no longer be at its target and the
                // next stage would send it back.
                for (cJednostkaLadowa* other : ownLandUnits)
                    if (other->computerOrder == AI_ORDER_TEMPORARY_GARRISON && other->computerTargetColumn == column &&
                        other->computerTargetRow == row)
                        ClearOrder(*other);
            }
        }
        WalkToward(*unit, column, row);
    }

    for (cJednostkaLadowa* unit : WithOrder(ownLandUnits, AI_ORDER_TEMPORARY_GARRISON))
        if (!AtTarget(*unit)) travel(*unit);

    // Attacks on cities: close in beside a foreign unit where one stands in the way.
    for (cJednostkaLadowa* unit : WithOrder(ownLandUnits, AI_ORDER_ATTACK_CITY)) {
        // The target test comes first, so a unit already on its target keeps its attack order even
        // inside a strong fort.
        if (AtTarget(*unit) || holdsFortress(*unit)) continue;
        if (ComputeRange(*unit) == 0 || unit->reachableHexes.empty()) continue;
        const int column = unit->computerTargetColumn, row = unit->computerTargetRow;
        const sReachableHex* best = nullptr;
        int bestDistance = INT_MAX;
        // Looks for a reachable hex not held by the country's side that touches a unit neither own
        // nor allied, and keeps the one nearest to the city. On equal distance the earlier hex in
        // the list stays.
        for (const sReachableHex& hex : unit->reachableHexes) {
            if (!map->IsInside(hex.column, hex.row) || map->GetHex(hex.column, hex.row).IsControlledByFriend(countryId))
                continue;
            bool besideForeign = false;
            for (int side = 0; side < kHexDirections && !besideForeign; ++side) {
                const sHex* next = map->GetNeighbour(hex.column, hex.row, side);
                const cUnit* other = next ? next->unit : nullptr;
                besideForeign = other && other->owner != countryId && !country->IsAlliedWith(game.countries, other->owner);
            }
            if (!besideForeign) continue;
            const int distance = HexDistance(hex.column, hex.row, column, row);
            if (distance < bestDistance) {
                best = &hex;
                bestDistance = distance;
            }
        }
        if (best) {
            // best points into the unit's own reachableHexes, so its coordinates are read out
            // before the unit moves and the pointer is not used afterwards.
            const int toColumn = best->column, toRow = best->row;
            WalkToward(*unit, toColumn, toRow);
        } else {
            WalkToward(*unit, column, row);
        }
    }

    // Reinforcements head for the line of defence. A pass repeats while a unit changed its hex; every walk
    // spends action points, and the cap holds even where a move would cost nothing.
    std::vector<cJednostkaLadowa*> reinforcing = WithOrder(ownLandUnits, AI_ORDER_REINFORCE_FRONT);
    // The cap is one more than the largest starting action points in the group: units with 4 and 6
    // give 7 passes. It is 1 for an empty group.
    int passCap = 1;
    for (const cJednostkaLadowa* unit : reinforcing) passCap = std::max(passCap, unit->GetStartingActionPoints() + 1);
    // Several passes help because occupied hexes are skipped: a unit that moves on can free a hex
    // for one handled before it.
    for (int pass = 0; pass < passCap; ++pass) {
        bool productive = false;
        for (cJednostkaLadowa* unit : reinforcing) {
            // The group was collected once, before the first pass, so the order is checked again:
            // holdsFortress may have changed it in the meantime.
            if (unit->computerOrder != AI_ORDER_REINFORCE_FRONT || AtTarget(*unit) || holdsFortress(*unit)) continue;
            const int column = unit->computerTargetColumn, row = unit->computerTargetRow;
            ComputeRange(*unit);
            const sReachableHex* best = nullptr;
            int bestDistance = INT_MAX;
            for (const sReachableHex& hex : unit->reachableHexes) {
                if (!map->IsInside(hex.column, hex.row) || map->GetHex(hex.column, hex.row).unit ||
                    map->GetAiMark(hex.column, hex.row) != AI_MARK_DEFENCE_LINE)
                    continue;
                const int distance = HexDistance(hex.column, hex.row, column, row);
                if (distance < bestDistance) {
                    best = &hex;
                    bestDistance = distance;
                }
            }
            bool moved = false;
            // The new hex must be strictly nearer to the target than the present one. Accepting an
            // equal distance would let units shuffle between marked hexes and use up their points
            // without getting closer.
            if (best && bestDistance < HexDistance(unit->column, unit->row, column, row)) {
                const int toColumn = best->column, toRow = best->row;
                moved = WalkToward(*unit, toColumn, toRow);
            } else if (map->GetAiMark(unit->column, unit->row) != AI_MARK_DEFENCE_LINE) {
                // A unit not yet on the line heads for the free line hex nearest to its target,
                // not nearest to itself. If no line hex is free, the goal remains the target.
                sHexCoord goal{column, row};
                int goalDistance = INT_MAX;
                for (const sHexCoord& hex : defenceLineHexes) {
                    if (!map->IsInside(hex.column, hex.row) || map->GetHex(hex.column, hex.row).unit) continue;
                    const int distance = HexDistance(hex.column, hex.row, column, row);
                    if (distance < goalDistance) {
                        goal = hex;
                        goalDistance = distance;
                    }
                }
                moved = WalkToward(*unit, goal.column, goal.row);
            }
            productive = productive || moved;
        }
        // Without a move in the whole pass, the next one would meet the same positions, so the
        // loop ends before the cap.
        if (!productive) break;
    }

    for (cJednostkaLadowa* unit : WithOrder(ownLandUnits, AI_ORDER_MOVE_TO_FRONT)) {
        if (AtTarget(*unit) || holdsFortress(*unit)) continue;
        if (HasUltimateTarget(*unit)) {
            if (TryStrategicMove(*unit, unit->computerUltimateTargetColumn, unit->computerUltimateTargetRow, 1)) continue;
            if (stepToUltimate(*unit)) continue;
        }
        ComputeRange(*unit);
        WalkToward(*unit, unit->computerTargetColumn, unit->computerTargetRow);
    }

    for (cJednostkaLadowa* unit : WithOrder(ownLandUnits, AI_ORDER_BUILD_UP_FOR_ATTACK)) {
        if (holdsFortress(*unit)) continue;
        if (HasUltimateTarget(*unit)) {
            travel(*unit);
            continue;
        }
        const sCountryAiData::sTarget* nearest = nullptr;
        int nearestDistance = INT_MAX;
        // Picks the nearest target on the map, the first listed winning a tie. If none is valid,
        // the unit keeps its order and stays.
        for (const sCountryAiData::sTarget& target : country->aiData.currentTargets) {
            // The list comes from the scenario and events: a hex off the map is no target.
            if (!map->IsInside(target.a, target.b)) continue;
            const int distance = HexDistance(unit->column, unit->row, target.a, target.b);
            if (distance < nearestDistance) {
                nearest = &target;
                nearestDistance = distance;
            }
        }
        if (!nearest) continue;
        const int before = unit->GetActionPoints();
        ComputeRange(*unit);
        WalkToward(*unit, nearest->a, nearest->b);
        // Action points that a walk did not touch mean the unit can get no closer: 5 before and 5
        // after puts it in position, while 5 and 3 leaves it building up. Starting with 0 proves
        // nothing, so that case is excluded.
        if (before > 0 && unit->GetActionPoints() == before) unit->computerOrder = AI_ORDER_IN_POSITION_FOR_ATTACK;
    }
}

// Gives orders without moving anyone. Idle units with action points and somewhere to go are sent
// against the city FindNearestEnemyCity returns, and true means at least one got such an order.
bool cCountryAI::RerunAfterFleets() {
    cMap* map = AiGame().GetMap();
    if (!map || !country) return false;
    const int radius = country->constants.Int(kSlotEnemyCitySearchRadius);
    bool any = false;
    for (cJednostkaLadowa* unit : ownLandUnits) {
        if (unit->computerOrder != AI_ORDER_NONE && unit->computerOrder != AI_ORDER_NO_TARGET) continue;
        if (unit->GetActionPoints() <= 0 || ComputeRange(*unit) == 0 || unit->reachableHexes.empty()) continue;
        const cCity* city = FindNearestEnemyCity(*map, {unit->column, unit->row}, country->id, radius);
        if (!city) continue;
        // The lock covers only the writing of the order, so that order and target change together;
        // the search has already finished.
        GameLockGuard lock(__FILE__, __LINE__);
        unit->computerOrder = AI_ORDER_ATTACK_CITY;
        unit->computerTargetColumn = city->column;
        unit->computerTargetRow = city->row;
        // A leftover ultimate target would belong to the old order, so it is cleared.
        unit->computerUltimateTargetColumn = unit->computerUltimateTargetRow = -1;
        any = true;
    }
    return any;
}
