// The computer's special orders of land units: the level-up, the paratroops' drops and the landings.
#include "ai/country_ai.h"

#include <algorithm>

#include "ai/operation_queries.h"
#include "countries/country.h"
#include "framework/string_base.h"
#include "game/airborne_orders.h"
#include "game/game.h"
#include "game/invasion_orders.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/game_lock.h"
#include "kit/helpers.h"
#include "map/cities.h"
#include "map/city_graph.h"
#include "map/hex_map.h"
#include "units/assault_plan.h"
#include "units/combat_result.h"
#include "units/land_actions.h"
#include "units/unit.h"

#include "kit/poison.h"

// The work is split into two locked blocks so that the pause between them runs without the game
// lock. A refusal returns before anything has been paid or changed.
bool cCountryAI::AiLevelUpLand(cJednostkaLadowa& unit) {
    cGame& game = AiGame();
    bool centre = false;
    int percent = 0;
    {
        GameLockGuard lock(__FILE__, __LINE__);
        const std::wstring refusal = LandLevelUpRefusal(unit, country ? country->id : 0);
        if (!refusal.empty()) {
            Refused(L"level-up of " + unit.GetName() + L": " + refusal);
            return false;
        }
        // Both the strength percentage and the cost are worked out while the unit still has its
        // old level; taking them after the increase would read the new one.
        percent = LevelUpStrengthPercent(unit);
        if (cCountry* owner = unit.GetOwnerCountry()) owner->ChangeProductionPoints(-static_cast<double>(unit.LevelUpCost()));
        Log(L"[AI]: %s - upgrading %s (level up)", country ? country->name : std::wstring(), unit.GetName());
        // Decided once under the lock and kept, so the pauses before and after the change go
        // together.
        centre = unit.spottedLevel > 0 && game.controller.showActions;
    }
    // An unseen unit's level-up is not shown, so nothing waits for it.
    if (centre) {
        CentreOn(unit.column, unit.row);
        Pause("Delay/AIReplacementBefore");
    }
    {
        GameLockGuard lock(__FILE__, __LINE__);
        // The level goes up first, then the percentage computed earlier is set on it. Dropping the
        // action points to 0 makes the level-up cost the unit the rest of its turn's points.
        ++unit.level;
        unit.SetStrengthPercent(percent);
        unit.SetActionPoints(0);
    }
    if (centre) Pause("Delay/AIReplacementAfter");
    return true;
}

// --- Paratroops ---

namespace {

constexpr int kSlotAirborneReadiness = 1127;  // impulses after a drop before the next one

}  // namespace

// Targets and unit IDs are gathered under one lock, then each unit is handled in turn: it drops on
// the first target that accepts it, or else walks toward the nearest front city.
void cCountryAI::ParatroopActions() {
    cGame& game = AiGame();
    if (!country || !game.map) return;
    const int id = country->id;
    std::vector<cCity*> targets;
    std::vector<int> airborne;
    {
        GameLockGuard lock(__FILE__, __LINE__);
        for (cCity* city : game.cities) {
            // The bounds test has to precede GetHex on the next line, which is given the city's
            // coordinates directly.
            if (!city->mayBeAttacked || !game.map->IsInside(city->column, city->row)) continue;
            const int controller = game.map->GetHex(city->column, city->row).controller;
            if (controller != 0 && controller != id && game.relations.IsAtWar(id, controller)) targets.push_back(city);
        }
        // The order is the preference, since each unit takes the first target that does not refuse
        // it. A stable sort keeps equal cities in the order of the game's list.
        std::stable_sort(targets.begin(), targets.end(), [&](const cCity* a, const cCity* b) {
            return ParatroopTargetOrder(*a, *b, game.cities);
        });
        // Only the country's own troops, taken by ID: a drop may remove a unit from the list walked.
        for (const cJednostkaLadowa* unit : game.units.landUnits)
            if (unit->GetType() == kAirborne && unit->owner == id) airborne.push_back(unit->id);
    }
    const int interval = country->constants.Int(kSlotAirborneReadiness);
    bool removed = false;
    for (const int unitId : airborne) {
        cJednostkaLadowa* unit = nullptr;
        const cCity* target = nullptr;
        {
            GameLockGuard lock(__FILE__, __LINE__);
            // Looked up anew for each ID, because an earlier drop may have taken the unit off the
            // map.
            unit = dynamic_cast<cJednostkaLadowa*>(game.FindUnitOnMap(kCategoryLand, unitId));
            // A unit that took up a garrison the impulse before is left where it is: it neither
            // drops nor walks, which would count as a swap.
            if (!unit || HoldsFreshGarrison(*unit)) continue;
            unit->ComputeMoveRange(true);
            // Only a unit that has spent nothing may jump. The test against 0 is needed because a
            // unit that starts with no points would also have its points equal to its starting
            // points.
            const bool fresh = unit->GetActionPoints() == unit->GetStartingActionPoints() && unit->GetActionPoints() != 0;
            // With an interval of 3, a unit 2 turns after its last drop is still held back and one
            // at 3 may go again.
            if (fresh && unit->turnsSinceParadrop >= interval)
                for (const cCity* city : targets)
                    if (ParadropRefusal(game, *unit, city->column, city->row, id).empty()) {
                        target = city;
                        break;
                    }
        }
        if (target) {
            const std::wstring title = Format(gStringBase.LookupText("airborne_assault_title_unit%s"), target->GetName().substr(0, 150));
            sParadrop drop;
            cCombatDraws draws;
            std::wstring refusal;
            const cCountry* holder = nullptr;
            {
                GameLockGuard lock(__FILE__, __LINE__);
                // The holder is read before the drop, as the hex may have a new controller
                // afterwards and the message is meant for the one attacked.
                holder = game.CountryById(game.map->GetHex(target->column, target->row).controller);
                refusal = Paradrop(game, *unit, target->column, target->row, draws, drop);
            }
            if (!refusal.empty()) {
                Refused(L"airborne assault on " + target->GetName() + L": " + refusal);
                // A unit refused at this stage does not walk either; it is done for this pass.
                continue;
            }
            ++turnCounts.paradrops;
            // From here on the target and the drop's own record are used and not the unit, which
            // may be gone if the troops were eliminated.
            Log(L"[AI]: %s - paratroops dropped on %s: %s", country->name, target->GetName(),
                drop.survived ? L"landed" : L"eliminated");
            // Stays true once set, so one lost unit among several is enough to rebuild the lists
            // after the loop.
            removed = removed || !drop.survived;
            // The box is the attacked country's player's, at his machine or at his next load.
            if (holder) game.TellPlayerOf(*holder, title, drop.text);
            continue;
        }
        // No jump: toward the nearest city of the fronts, the first found of equals.
        const cCity* nearest = nullptr;
        int best = 0;
        for (const sFront& front : fronts)
            for (const sCityNode* node : front.nodes) {
                // Cities on both sides of the front count, so the walk may head for an enemy one.
                if (!node || !node->city) continue;
                const int distance = HexDistance(unit->column, unit->row, node->city->column, node->city->row);
                if (!nearest || distance < best) {
                    nearest = node->city;
                    best = distance;
                }
            }
        // A distance of 0 means the unit already stands in a front city and stays there. Without
        // fronts there is no nearest city and the unit does not move.
        if (nearest && best > 0) WalkToward(*unit, nearest->column, nearest->row);
    }
    // Rebuilt once after all the drops and not after each loss; the loop itself goes by IDs and
    // does not need the lists.
    if (removed) {
        GameLockGuard lock(__FILE__, __LINE__);
        BuildUnitLists();
    }
}

// --- Landings ---

bool cCountryAI::AmphibiousAssault(cJednostkaMorska& ship, int column, int row) {
    // Checks the landing, finds out whether the player would see it, shows it if so, and only then
    // carries it out. The lock is released between these steps so that the pauses do not hold it.
    cGame& game = AiGame();
    bool seen = false;
    bool enemy = false;
    {
        GameLockGuard lock(__FILE__, __LINE__);
        const std::wstring refusal = LandingRefusal(game, ship, column, row, country ? country->id : 0);
        if (!refusal.empty()) {
            Refused(L"landing of " + ship.GetName() + L": " + refusal);
            return false;
        }
        // Would the player see the troops on the beach? Placed there for the test only.
        cJednostkaLadowa& unit = *ship.carriedUnit;
        // Reset so that an earlier sighting does not pass for one on this beach.
        unit.spottedLevel = 0;
        unit.column = column;
        unit.row = row;
        unit.UpdateSpottedBy(game.controller.viewingCountry ? game.controller.viewingCountry->id : 0);
        // Taken off the hex again within the same lock, so no other holder of the lock finds the
        // unit on the beach before it has landed.
        unit.column = unit.row = -1;
        seen = unit.spottedLevel != 0;
        // Remembered now, because after the landing the hex no longer tells who stood there
        // before.
        enemy = game.map->GetHex(column, row).unit != nullptr;
    }
    const bool show = seen && game.controller.showActions;
    if (show) {
        CentreOn(column, row);
        Pause("Delay/AIMoveBefore");
        Pause("Delay/AIMoveAfter");
    }
    if (enemy && seen) {
        Pause("Delay/AICombatBefore");
        GameLockGuard lock(__FILE__, __LINE__);
        game.map->GetHex(column, row).SetHighlight(*game.map, 2, -1);
    }
    cCombatDraws draws;
    sCombatResult result;
    sLanding landing;
    {
        GameLockGuard lock(__FILE__, __LINE__);
        // The refusal is asked for a second time, since the lock was free during the pauses and
        // the first answer may no longer hold.
        const std::wstring refusal = AmphibiousLanding(game, ship, column, row, true, draws, result, landing);
        if (!refusal.empty()) {
            Refused(L"landing on " + std::to_wstring(column) + L"," + std::to_wstring(row) + L": " + refusal);
            return false;
        }
        if (enemy && seen) game.map->ClearHighlights(2, false);
    }
    // The name comes from the landing's record, so the log line does not touch the unit after the
    // fight.
    Log(L"[AI]: %s - landing of %s on (%i,%i): %s", country ? country->name : std::wstring(), landing.unitName, column,
        row, landing.succeeded ? L"ashore" : L"failed");
    if (landing.fought && seen) {
        Pause("Delay/AICombatAfter");
        ShowCombatResult(result);
    }
    if (landing.succeeded && seen) Pause("Delay/AIMoveAfter");
    // False covers a refused landing and a lost one alike; the caller cannot tell them apart from
    // the result.
    return landing.succeeded;
}
