// The computer player's strategic transfers: one unit by rail or road to a city, and the two steps that
// send units to the fronts that need them.
#include "ai/country_ai.h"

#include <algorithm>

#include "countries/country.h"
#include "countries/scenario_constants.h"
#include "game/game.h"
#include "kit/console.h"
#include "kit/game_lock.h"
#include "map/cities.h"
#include "map/city_graph.h"
#include "map/hex_map.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {

// The land type is added, so type 2 reads constant 744. StrategicMoveUnit charges this price once
// the unit has been moved.
constexpr int kSlotStrategicLand = 742;  // + land type: the strategic-movement cost

// Units of equal strength keep their order. SavePoorlyDefendedFronts sorts ownLandUnits itself
// with this, so the new order lasts after it returns.
void SortStrongestFirst(std::vector<cJednostkaLadowa*>& units) {
    std::stable_sort(units.begin(), units.end(), [](const cJednostkaLadowa* a, const cJednostkaLadowa* b) {
        return a->EffectiveStrength() > b->EffectiveStrength();
    });
}

}  // namespace

// Column and row must be the hex that AiTryStrategicTransfer chose. On false the board, the unit
// and the points are unchanged. On true the unit stands on the new hex with no action points and
// the price has been charged.
bool cCountryAI::StrategicMoveUnit(cJednostkaLadowa& unit, const cCity& city, int column, int row) {
    cGame& game = AiGame();
    cMap* map = game.GetMap();
    Log(L"[AI] PrzeniesStrategicznieJednostke");
    Log(L"[AI] %s: %s - strategic move to %s (%i SMP left)", country ? country->name : std::wstring(), unit.GetName(),
        city.GetName(), country ? country->strategicMovementPoints : 0);
    // The permission was AiTryStrategicTransfer's; this only makes sure the board still allows the move.
    const bool onHex = map && unit.IsOnMap() && map->GetHex(unit.column, unit.row).unit == &unit;
    // The order of the tests matters: the bounds are checked before the target hex is read. A
    // target hex held by the unit itself is accepted, one held by another unit is not.
    if (!map || !onHex || !map->IsInside(column, row) || !unit.MayStandOn(map->GetHex(column, row)) ||
        (map->GetHex(column, row).unit && map->GetHex(column, row).unit != &unit)) {
        Refused(L"strategic move of " + unit.GetName() + L" to " + city.GetName());
        return false;
    }
    const bool shown = unit.IsSpotted() && game.controller.showActions;
    if (shown) {
        CentreOn(unit.column, unit.row);
        Pause("Delay/AIMoveBefore");
    }
    {
        GameLockGuard lock(__FILE__, __LINE__);
        // From here until the next lock the unit is on no hex, while its column and row still give
        // the old place. The second block sets the hex, column and row under one lock so that they
        // agree again.
        map->GetHex(unit.column, unit.row).unit = nullptr;
    }
    if (shown) {
        Pause("Delay/AIMoveBetween");
        CentreOn(column, row);
        Pause("Delay/AIMoveBetween");
    }
    {
        GameLockGuard lock(__FILE__, __LINE__);
        map->GetHex(column, row).unit = &unit;
        unit.column = column;
        unit.row = row;
        unit.SetActionPoints(0);
    }
    if (shown) Pause("Delay/AIMoveAfter");
    // The unit's owner pays, and the amount is passed as a negative change: a price of 4 becomes
    // -4. Without an owner nothing is charged.
    if (cCountry* owner = unit.GetOwnerCountry())
        owner->ChangeSMP(-unit.OwnerConstants().Int(kSlotStrategicLand + unit.GetType()));
    ++turnCounts.transfers;
    return true;
}

// Makes one transfer per pass and then starts over, because each move changes the strengths on
// which the next choice rests. The units are sorted once, so the strongest that can go is taken
// first.
void cCountryAI::SavePoorlyDefendedFronts() {
    SortStrongestFirst(ownLandUnits);
    for (;;) {
        Log(L"[AI] %s: Saving poorly defended fronts", country ? country->name : std::wstring());
        ComputeNodeStrengths();
        UpdateFronts();
        AssessFronts();
        for (const sFront& front : fronts) {
            Log(L".");
            front.Print();
            Log(L",");
        }
        if (fronts.empty()) break;
        bool moved = false;
        for (sFront& front : fronts) {
            if (front.state != 2) continue;
            // A copy is sorted, weakest node first, so the front's own node order stays as it is.
            std::vector<sCityNode*> nodes = front.nodes;
            std::stable_sort(nodes.begin(), nodes.end(), [](const sCityNode* a, const sCityNode* b) {
                return a->friendlyLandStrength < b->friendlyLandStrength;
            });
            for (sCityNode* node : nodes) {
                Log(L",,");
                if (!node->city) continue;
                for (cJednostkaLadowa* unit : ownLandUnits) {
                    const cCity* home = unit->GetNearestCity();
                    if (!home) {
                        Log(L"oj nieladnie");
                        continue;
                    }
                    // A unit whose nearest city is itself in state 2 stays there, so that one
                    // front in need is not stripped to help another.
                    if (home->frontState == 2 || unit->computerOrder == 2 || HoldsFreshGarrison(*unit)) continue;
                    int column = -1;
                    int row = -1;
                    if (!unit->AiTryStrategicTransfer(*node->city, column, row)) continue;
                    moved = StrategicMoveUnit(*unit, *node->city, column, row);
                    // A refused transfer ends the step: trying it again would be refused again.
                    if (!moved) goto done;
                    // One transfer ends the whole pass: this break and the two tests on moved
                    // leave all three loops, and the strengths and fronts are worked out again
                    // before the next choice.
                    break;
                }
                if (moved) break;
            }
            if (moved) break;
        }
        // Each transfer leaves the unit without action points, so the passes end with the units.
        if (!moved) break;
    }
done:
    Log(L"Cannot find other units. Ending saving poorly defended front procedure.");
}

// Sends units to each front's weakest node while the strongest is more than minRatio times as
// strong. With a ratio of 3 and strengths of 12 and 2 the quotient is 6, so units are sent; once
// the weakest reaches 4 it is exactly 3 and the front is done.
void cCountryAI::PatchWeakFrontNodes() {
    if (!country) return;
    const float minRatio = country->aiData.minRatioToPatchFront;
    for (sFront& front : fronts) {
        // Both nodes are picked once per front and not again after a transfer. The ratio below
        // reads their strengths afresh on each call, so it sees what ComputeNodeStrengths has
        // changed.
        sCityNode* weakest = front.WeakestNode();
        sCityNode* strongest = front.StrongestNode();
        if (!weakest || !strongest || weakest == strongest || !weakest->city) continue;
        // A weakest node of strength 0 makes the ratio unbounded (+infinity), as intended.
        auto ratio = [&] { return strongest->friendlyLandStrength / weakest->friendlyLandStrength; };
        // If both strengths are 0 the quotient is not a number, the comparison is false and the
        // front is skipped.
        if (!(minRatio < ratio())) continue;
        // The transfers recompute the node values, which rewrites the shared list order: walk a copy.
        const std::vector<cJednostkaLadowa*> units = ownLandUnits;
        for (cJednostkaLadowa* unit : units) {
            if (HoldsFreshGarrison(*unit)) continue;
            int column = -1;
            int row = -1;
            if (unit->AiTryStrategicTransfer(*weakest->city, column, row)) {
                // A refused move ends the whole procedure, not just the work on this front.
                if (!StrategicMoveUnit(*unit, *weakest->city, column, row)) return;
                // The unit's target becomes the hex it now stands on, so an older target does not
                // draw it away again.
                unit->computerTargetColumn = column;
                unit->computerTargetRow = row;
                ComputeNodeStrengths();
            }
            if (!(minRatio < ratio())) break;
        }
    }
}
