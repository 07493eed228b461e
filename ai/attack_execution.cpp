// The computer player carries one attack plan out: shore bombardment, air strikes, the moves beside the
// target and the assault, each through the checks the player's own orders pass.
#include "ai/country_ai.h"

#include <algorithm>
#include <string>
#include <vector>

#include "countries/country.h"
#include "game/air_strikes.h"
#include "game/game.h"
#include "kit/console.h"
#include "kit/game_lock.h"
#include "map/hex_map.h"
#include "units/assault_plan.h"
#include "units/combat_result.h"
#include "units/fleet.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {

constexpr int32_t kTargetHighlightBit = 2;

bool Stands(const cMap& map, const cUnit* unit, int column, int row) {
    return unit && map.IsInside(column, row) && map.GetHex(column, row).unit == unit && unit->column == column &&
           unit->row == row;
}

bool IsApproachUnit(const sAttackPlan& plan, const cUnit* unit) {
    return std::any_of(std::begin(plan.approaches), std::end(plan.approaches),
                       [&](const sPlanEntry& e) { return e.unit && e.unit == unit; });
}

// The assault as the plan stands: every approach unit as the attacker of its side, or with `standing` only
// those that stand beside the target on their own side.
cAssaultPlan AssaultOf(const sAttackPlan& plan, const cMap& map, bool standing) {
    cAssaultPlan assault;
    assault.defender = plan.target;
    assault.column = plan.target->column;
    assault.row = plan.target->row;
    for (int side = 0; side < 6; ++side) {
        const sPlanEntry& e = plan.approaches[side];
        const sHexCoord at = HexNeighbour(assault.column, assault.row, side);
        if (e.unit && (!standing || Stands(map, e.unit, at.column, at.row))) assault.SetAttacker(side, e.unit);
    }
    return assault;
}

}  // namespace

bool sAttackPlan::ExecuteAttack(cCountryAI& ai, int minColumn) {
    cGame& game = AiGame();
    cMap* map = game.GetMap();
    if (!map || !target || !map->IsInside(target->column, target->row) ||
        map->GetHex(target->column, target->row).unit != target)
        return false;
    sHex& hex = map->GetHex(target->column, target->row);
    const int targetColumn = target->column;
    const int targetRow = target->row;

    // 1. Attackers that would block each other: one must step aside onto the hex another must go to.
    for (const sPlanEntry& approach : approaches) {
        if (!approach.unit) continue;
        const bool alsoWithdraws = std::any_of(std::begin(withdrawals), std::end(withdrawals),
                                               [&](const sPlanEntry& w) { return w.unit == approach.unit; });
        if (!alsoWithdraws || !map->IsInside(approach.col, approach.row)) continue;
        const cUnit* there = map->GetHex(approach.col, approach.row).unit;
        if (there && there != approach.unit && IsApproachUnit(*this, there)) {
            GameLockGuard lock(__FILE__, __LINE__);
            hex.ClearHighlight(*map, kTargetHighlightBit, true);
            return false;
        }
    }

    // 2. The player sees the target.
    const bool shown = target->IsSpotted() && game.controller.showActions;
    if (shown) {
        ai.CentreOn(targetColumn, targetRow);
        ai.Pause("Delay/AICombatBefore");
        {
            GameLockGuard lock(__FILE__, __LINE__);
            hex.SetHighlight(*map, kTargetHighlightBit, -1);
        }
        ai.Pause("Delay/AICombatBefore");
    }
    auto targetAlive = [&] { return hex.unit == target && target->column == targetColumn && target->row == targetRow; };
    auto finish = [&] {
        GameLockGuard lock(__FILE__, __LINE__);
        hex.ClearHighlight(*map, kTargetHighlightBit, true);
        return true;
    };

    // 3. A fleet bombards a coastal target first.
    if (column < 7 && target->GetCategory() == kCategoryLand && !hex.IsWater() && hex.seaNode != 0) {
        if (cFleet* fleet = ai.FireSupport().PickShoreBombardmentFleet(game, countryId, hex)) {
            sCombatResult result;
            bool hit = false;
            const std::wstring refusal = ai.FireSupport().ShoreBombard(*fleet, hex, result, hit);
            if (!refusal.empty()) ai.Refused(L"shore bombardment by " + fleet->GetName() + L": " + refusal);
            if (hit) {
                ++ai.executionChanges;
                ++ai.turnCounts.shore;
                if (shown) {
                    ai.Pause("Delay/AICombatAfter");
                    ai.ShowCombatResult(result);
                }
                ai.BuildUnitLists();
                if (!targetAlive()) {
                    target = nullptr;
                    return finish();
                }
            }
        }
    }

    // 4. Air strikes while they are worth flying. Each costs its bomber an action point, so they end; a bomber
    // whose flight is refused stays grounded for this attack.
    std::vector<const cJednostkaLotnicza*> grounded;
    auto dropGrounded = [&] {
        std::erase_if(airSupport, [&](const cJednostkaLotnicza* unit) {
            return std::find(grounded.begin(), grounded.end(), unit) != grounded.end();
        });
        CountGoodAirStrikes();
    };
    while (target->GetCategory() == kCategoryLand && column < 7 && !airSupport.empty() && goodAirStrikes > 0) {
        // The odds the strikes work toward: every approach unit in its place.
        const cAssaultPlan assault = AssaultOf(*this, *map, false);
        cJednostkaLotnicza* bomber = airSupport.front();
        std::wstring refusal;
        {
            GameLockGuard lock(__FILE__, __LINE__);
            refusal = StrikeRefusal(game, *bomber, hex, countryId, false);
        }
        if (!refusal.empty()) {
            ai.Refused(L"air strike of " + bomber->GetName() + L" on " + target->GetName() + L": " + refusal);
            grounded.push_back(bomber);
            dropGrounded();
            continue;
        }
        bool bomberLost = false;
        bool intercepted = false;
        sCombatResult interception;
        // Each strike its own result: its reports and its screen tell this strike alone.
        sCombatResult strikes;
        {
            // The strike changes what the map draws: strengths, spotted flags, a defender killed.
            GameLockGuard lock(__FILE__, __LINE__);
            bomber->AddActionPoints(-1);
            if (!interceptors.empty()) {
                intercepted = bomber->Intercept(interceptors.front(), &interception);
                bomberLost = interception.attackerKilled;
                if (intercepted) {
                    Log(L"Przechwycenie udane, nici z ataku!");
                } else {
                    Log(L"Przechwycenie nieudane, bombardujemy!");
                    if (!bomberLost) target->Attack(&strikes, bomber, &hex);
                }
            } else {
                target->Attack(&strikes, bomber, &hex);
            }
        }
        if (shown) ai.ShowCombatResult(intercepted ? interception : strikes);
        ++ai.executionChanges;
        ++ai.turnCounts.strikes;
        // The combat code leaves a shot-down bomber to its owner.
        if (bomberLost || strikes.attackerKilled) {
            GameLockGuard lock(__FILE__, __LINE__);
            bomber->Kill();
        }
        if (strikes.defenderKilled || !targetAlive()) {
            Log(L"Obronca nie przezyl bombardowania... koniec ataku");
            if (targetAlive()) {
                GameLockGuard lock(__FILE__, __LINE__);
                target->Kill();
            }
            target = nullptr;
            ai.BuildUnitLists();
            return finish();
        }
        column = assault.OddsColumn();
        ai.BuildUnitLists();
        CollectAirSupport(ai);
        CollectInterceptors(ai);
        dropGrounded();
    }

    // 5.
    ai.PrintAttackPlan(*this);

    // 6. The moves. A unit moves only to a free hex of its fresh range; otherwise it stays, and an approach
    // that cannot be made is dropped. Each approach is tried once.
    bool tried[6] = {false, false, false, false, false, false};
    auto moveTo = [&](cJednostkaLadowa* unit, int col, int row) {
        if (!unit || (unit->column == col && unit->row == row)) return false;
        unit->ComputeMoveRange(true);
        const bool inRange = std::any_of(unit->reachableHexes.begin(), unit->reachableHexes.end(),
                                         [&](const sReachableHex& h) { return h.column == col && h.row == row; });
        if (!inRange || !map->IsInside(col, row) || map->GetHex(col, row).unit) return false;
        const int fromColumn = unit->column;
        const int fromRow = unit->row;
        ai.MoveUnit(*unit, col, row);  // a walk that did not leave its hex is counted there
        if (unit->column == fromColumn && unit->row == fromRow) return false;
        ++ai.executionChanges;
        return true;
    };
    auto approach = [&](int side) {
        sPlanEntry& e = approaches[side];
        tried[side] = true;
        moveTo(e.unit, e.col, e.row);
        if (e.unit->column != e.col || e.unit->row != e.row) {
            e = {};
            return false;
        }
        for (sPlanEntry& w : withdrawals)
            if (w.unit == e.unit) w = {};
        return true;
    };
    // 6.1 Approaches that need nobody to step aside first, in passes until one changes nothing.
    for (bool progress = true; progress;) {
        progress = false;
        for (int side = 0; side < 6; ++side) {
            sPlanEntry& e = approaches[side];
            if (!e.unit || tried[side]) continue;
            if (withdrawals[side].unit && (e.unit->column != e.col || e.unit->row != e.row)) continue;
            const bool moving = e.unit->column != e.col || e.unit->row != e.row;
            if (approach(side) && moving) progress = true;
        }
    }
    // 6.2 An own unit in the way steps aside, then the attacker takes its place.
    for (int side = 0; side < 6; ++side) {
        sPlanEntry& e = approaches[side];
        sPlanEntry& w = withdrawals[side];
        if (!e.unit || tried[side] || !w.unit || w.unit == e.unit || IsApproachUnit(*this, w.unit)) continue;
        moveTo(w.unit, w.col, w.row);
        approach(side);
    }
    // 6.3 The rest.
    for (int side = 0; side < 6; ++side)
        if (approaches[side].unit && !tried[side]) approach(side);

    // 7. The assault, by those who stand beside the target, when it is still as good as the plan needed.
    cAssaultPlan assault = AssaultOf(*this, *map, true);
    for (int side = 0; side < 6; ++side)
        if (assault.attackers[side] && !AssaultAttackerRefusal(assault.attackers[side], countryId).empty())
            assault.ClearAttacker(side);
    column = assault.OddsColumn();
    if (assault.CountDirections() == 0) {
        Log(L"[AI] Nikt nie stoi przy celu %s: bez szturmu", target->GetName());
        return finish();
    }
    if (column < minColumn || !AssaultPlanRefusal(assault, countryId).empty()) {
        Log(L"[AI] Szturm na %s odwolany (kolumna %i:1)", target->GetName(), column);
        return finish();
    }
    {
        // The main thread draws the plan's arrows and the attackers every frame.
        GameLockGuard lock(__FILE__, __LINE__);
        if (shown)
            for (cJednostka* attacker : assault.attackers)
                if (attacker && !attacker->IsSpotted()) attacker->spottedLevel = 6;
        game.controller.SetAssaultPlan(assault);
    }
    // The arrows of the assault stay as long as the player asked the computer's attacks to be shown.
    if (shown) ai.Pause("Delay/AICombatBefore");
    const int defender = target->owner;
    sCombatResult result;
    bool planned = false;
    bool fought = false;
    {
        GameLockGuard lock(__FILE__, __LINE__);
        if (game.controller.assaultPlan) {
            planned = true;
            cAssaultPlan fighting = *game.controller.assaultPlan;
            fought = fighting.Resolve(result);
            game.controller.ClearAssaultPlan();
        }
    }
    // The main thread may have dropped the plan meanwhile.
    if (!planned) return finish();
    if (!fought) {
        ai.Refused(L"assault on " + target->GetName());
        return finish();
    }
    ++ai.executionChanges;
    ++ai.turnCounts.attacks;
    std::vector<int>& owners = ai.turnCounts.attackedOwners;
    if (std::find(owners.begin(), owners.end(), defender) == owners.end()) owners.push_back(defender);
    if (shown) ai.ShowCombatResult(result);
    return finish();
}
