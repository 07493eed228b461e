// The computer's land movement: retreats, walks toward a hex, orders over the city graph and strategic
// transfers. The walks hand the animation to the main thread through the unit world.
#include "units/unit.h"

#include <climits>

#include "countries/country.h"
#include "countries/scenario_constants.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/helpers.h"
#include "map/cities.h"
#include "map/city_graph.h"
#include "map/hex_map.h"
#include "map/map_services.h"
#include "map/topography.h"
#include "units/unit_world.h"

#include "kit/poison.h"

namespace {

// Chooses hexes for computer-led land units and hands the actual walk to WalkLandUnit. The pickers
// work on reachableHexes, the record list ComputeMoveRange leaves on the unit, so that list must
// be current before a hex is picked from it. MoveClosestTo and AiStepTowardUltimateTarget refresh
// it and then pass through MoveTowardHex, which reads it as it stands. FindPathForOrder stores an
// order with a near target, the next city, and an ultimate target, which the step method later
// reads back. A strategic transfer is only checked and given a destination here; the unit itself
// is not moved.
constexpr int kSlotStrategicLand = 742;

// The bounds test must come first, because the hex is looked up only for coordinates that lie on
// the map.
bool IsFree(const cMap& map, const sReachableHex& hex) {
    return map.IsInside(hex.column, hex.row) && !map.GetHex(hex.column, hex.row).unit;
}

// The free record of the lowest cost, the first on ties; null when none.
const sReachableHex* CheapestFree(const cMap& map, const std::vector<sReachableHex>& range) {
    // The strict comparison keeps the earlier record on equal cost, so the order of the range
    // decides ties. The result points into the caller's vector and is good only until that vector
    // changes.
    const sReachableHex* best = nullptr;
    for (const sReachableHex& hex : range)
        if (IsFree(map, hex) && (!best || hex.cost < best->cost)) best = &hex;
    return best;
}

// Gives null for a unit of another kind, and callers use that as their test for a land unit.
cJednostkaLadowa* AsLand(cUnit* unit) { return dynamic_cast<cJednostkaLadowa*>(unit); }

}  // namespace

bool cJednostkaLadowa::PickRetreatHex() {
    cUnitWorld& world = RequireUnitWorld();
    ComputeMoveRange(true);
    // Nearness to the enemy plays no part in the choice: the cheapest empty hex wins. With costs
    // 4, 2 and 2 the first record of cost 2 is taken.
    const sReachableHex* target = CheapestFree(world.Map(), reachableHexes);
    if (!target) return false;
    // The coordinates are copied out because target points into reachableHexes, which may be
    // rebuilt once the unit starts to move.
    const int column = target->column, row = target->row;
    world.WalkLandUnit(*this, column, row, spottedLevel > 0);
    return true;
}

// Walks to the target when it is in range and empty, otherwise to the free hex in range that lies
// nearest to it. The range is not computed here, so the caller must have run ComputeMoveRange for
// the unit's present position.
bool cUnit::MoveTowardHex(int targetColumn, int targetRow) {
    cJednostkaLadowa* land = AsLand(this);
    if (!land) return false;
    if (targetColumn == column && targetRow == row) {
        Log(L"Jednostka dostała rozkaz by iść na pole na którym już stoi. No to stoi dalej.");
        return false;
    }
    cUnitWorld& world = RequireUnitWorld();
    const cMap& map = world.Map();
    // These locals hide the unit's own column and row; from here on the present position has to be
    // read through this->.
    int column = targetColumn, row = targetRow;
    const bool reachable = land->IsInMoveRange(targetColumn, targetRow) && map.IsInside(targetColumn, targetRow) &&
                           !map.GetHex(targetColumn, targetRow).unit;
    if (!reachable) {
        const int from = HexDistance(this->column, this->row, targetColumn, targetRow);
        const sReachableHex* best = nullptr;
        int bestDistance = INT_MAX;
        for (const sReachableHex& hex : land->reachableHexes) {
            if (!IsFree(map, hex)) continue;
            const int distance = HexDistance(hex.column, hex.row, targetColumn, targetRow);
            // A substitute hex must be strictly nearer than the unit is now, so a blocked unit
            // stays put instead of drifting sideways. From distance 5, hexes at 5 or 6 are
            // refused, and of two at 3 the first one listed is kept.
            if (distance < from && distance < bestDistance) {
                best = &hex;
                bestDistance = distance;
            }
        }
        if (!best) return false;
        column = best->column;
        row = best->row;
    }
    world.WalkLandUnit(*land, column, row, spottedLevel > 0);
    return true;
}

bool cUnit::MoveClosestTo(int targetColumn, int targetRow) {
    cJednostkaLadowa* land = AsLand(this);
    if (!land || (targetColumn == column && targetRow == row)) return false;
    // The range is rebuilt before choosing, and the MoveTowardHex call at the end relies on the
    // same fresh list.
    land->ComputeMoveRange(true);
    const sReachableHex* best = nullptr;
    int bestDistance = INT_MAX;
    for (const sReachableHex& hex : land->reachableHexes) {
        // Hexes that would use up the last action point are left out: with 6 points a cost of 5
        // qualifies and a cost of 6 does not.
        if (land->GetActionPoints() - hex.cost <= 0) continue;
        const int distance = HexDistance(hex.column, hex.row, targetColumn, targetRow);
        // Among hexes equally near the target the dearer one wins, the opposite of the retreat's
        // choice. Occupied hexes are not filtered here; MoveTowardHex then looks for a free hex
        // nearer to the chosen one.
        if (!best || distance < bestDistance || (distance == bestDistance && hex.cost > best->cost)) {
            best = &hex;
            bestDistance = distance;
        }
    }
    if (!best) return false;
    const int column = best->column, row = best->row;
    return MoveTowardHex(column, row);
}

// Walks a chain of neighbouring hexes from the unit to its ultimate target and orders the move
// only if the chain arrives. The search is greedy: it takes the first direction that gets nearer
// and does not back up from a dead end, so false does not prove that there is no route.
bool cUnit::AiStepTowardUltimateTarget() {
    cJednostkaLadowa* land = AsLand(this);
    if (!land) return false;
    const cMap& map = RequireUnitWorld().Map();
    const int targetColumn = land->computerUltimateTargetColumn, targetRow = land->computerUltimateTargetRow;
    // An unset target of -1, -1 is off the map and ends here.
    if (!map.IsInside(targetColumn, targetRow) || !map.IsInside(column, row)) return false;
    const cMapServices& services = MapServices();
    int atColumn = column, atRow = row;
    // Each link is strictly nearer to the target, so the chain ends.
    for (;;) {
        const int here = HexDistance(atColumn, atRow, targetColumn, targetRow);
        bool linked = false;
        for (int direction = 0; direction < kHexDirections && !linked; ++direction) {
            const sHex* next = map.GetNeighbour(atColumn, atRow, direction);
            if (!next) continue;
            // Tested before the controller checks, so the target hex counts as reached whoever
            // holds it. The result is then true whether or not MoveTowardHex found a hex to walk
            // to.
            if (next->column == targetColumn && next->row == targetRow) {
                land->ComputeMoveRange(true);
                MoveTowardHex(targetColumn, targetRow);
                return true;
            }
            // Land held by nobody cannot be asked about: it does not link the chain.
            if (!next->IsWater()) {
                if (next->controller == 0) continue;
                const bool passable = next->controller == owner || services.IsAlliedWith(owner, next->controller) ||
                                      services.IsAtWar(owner, next->controller);
                if (!passable) continue;
            }
            if (HexDistance(next->column, next->row, targetColumn, targetRow) < here) {
                atColumn = next->column;
                atRow = next->row;
                linked = true;
            }
        }
        if (!linked) return false;
    }
}

void cUnit::FindPathForOrder(int order, int targetColumn, int targetRow, int mode) {
    cJednostkaLadowa* land = AsLand(this);
    if (!land) return;
    cUnitWorld& world = RequireUnitWorld();
    const cMap& map = world.Map();
    // Modes up to 1 store the target as it is; higher modes send the unit from city to city. The
    // -1 pair marks that no farther target waits behind this one.
    if (mode <= 1) {
        land->computerOrder = order;
        land->computerTargetColumn = targetColumn;
        land->computerTargetRow = targetRow;
        land->computerUltimateTargetColumn = land->computerUltimateTargetRow = -1;
        return;
    }
    const cCity* from = nullptr;
    // The path starts at the city on the unit's supply source, and at the nearest city when the
    // source is off the map or has no city.
    if (map.IsInside(land->GetSupplySourceCol(), land->GetSupplySourceRow()))
        from = map.GetHex(land->GetSupplySourceCol(), land->GetSupplySourceRow()).city;
    if (!from) from = GetNearestCity();
    const cCity* to = map.IsInside(targetColumn, targetRow) ? map.GetHex(targetColumn, targetRow).city : nullptr;
    std::vector<cCity*> chain;
    cCitiesDiagram* graph = world.CityGraph();
    if (graph && from && to && graph->FindFriendlyPath(from, to, owner, chain, map)) {
        // The unit is sent to the first city of the chain and remembers the final hex as its
        // ultimate target. An empty chain means no city lies between, so the destination city
        // itself is the next stop.
        const cCity* first = chain.empty() ? to : chain.front();
        land->computerOrder = order;
        land->computerTargetColumn = first->column;
        land->computerTargetRow = first->row;
        land->computerUltimateTargetColumn = targetColumn;
        land->computerUltimateTargetRow = targetRow;
        return;
    }
    land->computerOrder = 0;
    land->computerTargetColumn = land->computerTargetRow = -1;
    Log(Format(L"ERROR: Nie znaleziono sciezki dla rozkazu nr %i", order));
}

// Only picks the destination: on true the out parameters hold it, on false they are left
// untouched. Neither the position nor the country's strategic points change here, so both are left
// to the caller.
bool cUnit::AiTryStrategicTransfer(const cCity& city, int& outColumn, int& outRow) {
    cJednostkaLadowa* land = AsLand(this);
    cUnitWorld& world = RequireUnitWorld();
    const cStrategicMovement* groups = world.StrategicGroups();
    const cCity* home = GetNearestCity();
    if (!land || !groups || !home || !groups->CitiesInSameGroup(owner, home, &city)) return false;
    Log(Format(L"[AI] Sprawdzamy czy jednostka o wsp[%i,%i] moze zostac przeniesiona strategicznie w poblize miasta "
               L"%s [%i,%i]",
               column, row, city.GetName(), city.column, city.row));
    const cCountry* country = GetOwnerCountry();
    const cMap& map = world.Map();
    // The unit must have all its action points, so one that has already spent some this turn is
    // refused. The country must be able to pay the price for this unit type, fog of war must be
    // on, and the unit must be unspotted.
    const bool allowed = land->GetActionPoints() == land->GetStartingActionPoints() && country &&
                         country->strategicMovementPoints >= OwnerConstants().Int(kSlotStrategicLand + GetType()) &&
                         world.FogOfWar() > 0 && spottedLevel == 0 && map.IsInside(city.column, city.row);
    if (allowed) {
        // The city itself only while its country or an ally holds it; else a free neighbour that they hold.
        const sHex& cityHex = map.GetHex(city.column, city.row);
        if (!cityHex.unit && MayStandOn(cityHex)) {
            outColumn = city.column;
            outRow = city.row;
            Log(Format(L"[AI] cheat: przenosimy jednostke prosto do miasta %s [%i,%i]", city.GetName(), city.column,
                       city.row));
            return true;
        }
        for (int direction = 0; direction < kHexDirections; ++direction) {
            const sHex* hex = map.GetNeighbour(city.column, city.row, direction);
            if (!hex || hex->unit || !MayStandOn(*hex)) continue;
            outColumn = hex->column;
            outRow = hex->row;
            Log(Format(L"[AI] cheat: przenosimy jednostke na przylegajacy do miasta %s [%i,%i] hex", city.GetName(),
                       city.column, city.row));
            return true;
        }
    }
    Log(L"[AI] Jednostka nie moze zostac przeniesiona strategicznie");
    return false;
}

// Computes the range first and then picks from it; use the overload below when a range is already
// at hand.
bool cUnit::PickFreeHexAwayFrom(int awayColumn, int awayRow, std::array<sHexCoordPair, 6>& taken, sReachableHex& out,
                                int slot) {
    cJednostkaLadowa* land = AsLand(this);
    if (!land) return false;
    land->ComputeMoveRange(true);
    return PickFreeHexAwayFrom(land->reachableHexes, awayColumn, awayRow, taken, out, slot);
}

bool cUnit::PickFreeHexAwayFrom(const std::vector<sReachableHex>& range, int awayColumn, int awayRow,
                                std::array<sHexCoordPair, 6>& taken, sReachableHex& out, int slot) {
    const cMap& map = RequireUnitWorld().Map();
    const sReachableHex* best = nullptr;
    for (const sReachableHex& hex : range) {
        // Only hexes at distance exactly 1 from the given point are shut out; the choice among the
        // rest goes by cost, not by distance.
        if (!IsFree(map, hex) || HexDistance(hex.column, hex.row, awayColumn, awayRow) == 1) continue;
        bool isTaken = false;
        // Keeps several units from being given the same hex: the caller passes one array through
        // successive calls and each choice is checked against it.
        for (const sHexCoordPair& position : taken) isTaken = isTaken || (position.column == hex.column && position.row == hex.row);
        if (isTaken) continue;
        if (!best || hex.cost < best->cost) best = &hex;
    }
    if (!best) return false;
    out = *best;
    // A slot outside the array, such as -1, still gives a result but does not reserve the hex.
    if (slot >= 0 && slot < static_cast<int>(taken.size())) taken[static_cast<size_t>(slot)] = {best->column, best->row};
    return true;
}

// Counts hops from the unit's nearest city, not from its own hex, and gives -1 when either end has
// no city.
int cUnit::HopsToCity(int targetColumn, int targetRow) {
    const cMap& map = RequireUnitWorld().Map();
    const cCity* city = map.IsInside(targetColumn, targetRow) ? map.GetHex(targetColumn, targetRow).city : nullptr;
    if (!city) {
        Log(L"ERROR (Returining no. of hops - land unit): City is null");
        // Asking about a hex without a city also cancels the unit's order and both its targets, so
        // this query can change the unit.
        if (cJednostkaLadowa* land = AsLand(this)) {
            land->computerOrder = 0;
            land->computerTargetColumn = land->computerTargetRow = -1;
            land->computerUltimateTargetColumn = land->computerUltimateTargetRow = -1;
        }
        return -1;
    }
    const cCity* home = GetNearestCity();
    return home ? home->HopsTo(*city) : -1;
}
