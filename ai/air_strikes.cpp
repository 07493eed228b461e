// The computer player's bombers: tactical bombers against the strongest enemy units and the enemy ships in
// reach, strategic bombers against the richest enemy cities. Every flight passes the strike's check first.
#include "ai/country_ai.h"

#include <algorithm>
#include <limits>
#include <map>
#include <vector>

#include "countries/country.h"
#include "countries/scenario_constants.h"
#include "game/air_strikes.h"
#include "game/country_units.h"
#include "game/game.h"
#include "kit/console.h"
#include "kit/game_lock.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "map/sea_graph.h"
#include "units/assault_plan.h"
#include "units/combat_result.h"
#include "units/fleet.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {

constexpr int32_t kTargetHighlightBit = 2;
constexpr int kSlotStrategicBomberStrength = 94;  // row 14 value 3
constexpr int kSlotLeastAirSuperiority = 1157;    // row 153 (the game's block)
constexpr int kSlotNavalStrikeRange = 1141;       // row 145
constexpr int kLeastStrikeStrength = 4;
// Every strike costs its bomber a point, so the walks end; this only stops bad data from looping on.
constexpr int kMostStrikes = 1000;

cJednostkaLotnicza* AliveAir(cGame& game, int id) {
    for (cJednostkaLotnicza* unit : game.units.airUnits)
        if (unit->id == id) return unit;
    return nullptr;
}

}  // namespace

void cCountryAI::AirStrikesOnLand() {
    cGame& game = AiGame();
    cMap* map = game.GetMap();
    if (!country || !map) return;
    cCombatDraws ownDraws;
    cCombatDraws& draws = airDraws ? *airDraws : ownDraws;
    std::vector<int> refused;  // bombers whose flight was refused: not asked again this turn
    int strikes = 0;
    for (size_t i = 0; i < ownAirUnits.size() && strikes < kMostStrikes;) {
        if (enemyLandUnits.empty()) break;
        cJednostkaLotnicza* bomber = ownAirUnits[i];
        if (bomber->GetActionPoints() <= 0 || bomber->GetStrength() < kLeastStrikeStrength ||
            bomber->GetType() != kTacticalBomber ||
            std::find(refused.begin(), refused.end(), bomber->id) != refused.end()) {
            ++i;
            continue;
        }
        Log(L"bu bu bu petla 2.5");
        // The strongest enemy unit within reach that is still worth the bombs: at least half its full strength.
        cJednostkaLadowa* target = nullptr;
        float best = -1.0f;
        for (cJednostkaLadowa* enemy : enemyLandUnits) {
            if (enemy->GetType() > kAirborne || !enemy->IsOnMap()) continue;  // land combat types only: no harbour
            if (HexDistance(bomber->column, bomber->row, enemy->column, enemy->row) >= bomber->AirRange()) continue;
            const float strength = enemy->EffectiveStrength();
            if (strength < enemy->MaxStrength() / 2.0f || strength <= best) continue;
            best = strength;
            target = enemy;
        }
        if (!target) {
            ++i;
            continue;
        }
        Log(L"bu bu bu petla 3");
        sHex& hex = map->GetHex(target->column, target->row);
        const bool spotted = target->spottedLevel != 0;
        const bool shown = spotted && game.controller.showActions;
        if (shown) {
            {
                GameLockGuard lock(__FILE__, __LINE__);
                hex.SetHighlight(*map, kTargetHighlightBit, -1);
            }
            CentreOn(hex.column, hex.row);
        }
        sCombatResult result;
        bool lives = true;
        std::wstring refusal;
        {
            GameLockGuard lock(__FILE__, __LINE__);
            refusal = OrderStrike(game, *bomber, hex, country->id, false, result, draws, lives);
        }
        if (!refusal.empty()) {
            Refused(L"air strike of " + bomber->GetName() + L" on " + target->GetName() + L": " + refusal);
            refused.push_back(bomber->id);
        } else {
            ++strikes;
            ++turnCounts.strikes;
            if (result.interceptionSucceeded) Log(L"Przechwycenie udane, nici z ataku!");
            // An interception the player's side flew is known to the player even when the target is unseen;
            // one flown by an unseen side would name its fighters.
            const int viewer = game.ViewingCountry();
            const bool ownInterceptor = viewer != 0 && (result.defenderCountry == viewer ||
                                                        game.IsAlliedWith(result.defenderCountry, viewer));
            if ((result.interceptionSucceeded && ownInterceptor) || spotted) ShowCombatResult(result);
        }
        {
            GameLockGuard lock(__FILE__, __LINE__);
            hex.ClearHighlight(*map, kTargetHighlightBit, true);
        }
        Log(L"bu bu bu petla 29");
        if (!lives || result.defenderKilled) {
            // A unit is gone: the lists are rebuilt and the walk starts again from the first bomber.
            BuildUnitLists();
            if (ownAirUnits.empty() || enemyLandUnits.empty()) break;
            i = 0;
        }
        // Otherwise the same bomber flies again while it has points and a target.
    }
    Log(L"bu bu bu koniec");
}

bool cCountryAI::EnemyFleetInSeaNode(int ownerId, int seaNode) const {
    cGame& game = AiGame();
    for (const cJednostkaMorska* ship : game.units.navalUnits)
        if (ship->fleet && ship->fleet->node == seaNode && game.countries.ById(ship->owner) &&
            game.countries.ById(ownerId) && game.relations.IsAtWar(ownerId, ship->owner))
            return true;
    return false;
}

void cCountryAI::AirStrikesAtSea() {
    cGame& game = AiGame();
    cMap* map = game.GetMap();
    if (!country || !map) return;
    cCombatDraws ownDraws;
    cCombatDraws& draws = airDraws ? *airDraws : ownDraws;
    std::vector<int> refused;
    int strikes = 0;
    Log(L"bu bu bu bu 1");
    for (size_t i = 0; i < ownAirUnits.size() && strikes < kMostStrikes;) {
        Log(L"bu bu bu bu 2");
        cJednostkaLotnicza* bomber = ownAirUnits[i];
        if (bomber->GetActionPoints() <= 0 || bomber->GetType() != kTacticalBomber ||
            std::find(refused.begin(), refused.end(), bomber->id) != refused.end()) {
            ++i;
            continue;
        }
        Log(L"bu bu bu bu 3");
        // The sea zones in reach with enemy ships, each with its nearest hex in reach, in ascending ID order.
        std::map<int, sHexCoord> zones;
        const int reach = bomber->OwnerConstants().Int(kSlotNavalStrikeRange);
        for (int c = std::max(0, bomber->column - reach); c <= std::min(map->GetWidth() - 1, bomber->column + reach); ++c)
            for (int r = std::max(0, bomber->row - reach); r <= std::min(map->GetHeight() - 1, bomber->row + reach); ++r) {
                const sHex& hex = map->GetHex(c, r);
                if (!hex.IsWater() || !game.seaGraph.IsValidId(hex.seaNode) || game.seaGraph.Node(hex.seaNode).IsPort()) continue;
                if (HexDistance(bomber->column, bomber->row, c, r) > reach) continue;
                auto [at, added] = zones.emplace(hex.seaNode, sHexCoord{c, r});
                if (!added && HexDistance(bomber->column, bomber->row, c, r) <
                                  HexDistance(bomber->column, bomber->row, at->second.column, at->second.row))
                    at->second = {c, r};
            }
        Log(L"bu bu bu bu 4");
        std::vector<std::pair<int, sHexCoord>> targets;
        for (const auto& [node, at] : zones)
            if (EnemyFleetInSeaNode(bomber->owner, node)) targets.emplace_back(node, at);
        Log(L"bu bu bu bu 5");
        if (targets.empty()) {
            ++i;
            continue;
        }
        Log(L"bu bu bu bu 6");
        const auto& [node, at] = targets[static_cast<size_t>(draws.Range(1, static_cast<int>(targets.size())) - 1)];
        Log(L"bu bu bu bu 7");
        sHex& hex = map->GetHex(at.column, at.row);
        Log(L"bu bu bu bu 8");
        // Whether the player sees the strike is settled before it: the strike may free the bomber.
        const bool seen = bomber->IsSpotted() || game.seaGraph.Node(node).CountOwnShips() > 0;
        const bool shown = seen && game.controller.showActions;
        if (shown) {
            Log(L"bu bu bu bu 9");
            CentreOn(hex.column, hex.row);
            Log(L"bu bu bu bu 10");
            Pause("Delay/AICombatBefore");
            Pause("Delay/AICombatBefore");
        }
        Log(L"bu bu bu bu 11");
        sCombatResult result;
        bool lives = true;
        std::wstring refusal;
        {
            GameLockGuard lock(__FILE__, __LINE__);
            refusal = OrderStrike(game, *bomber, hex, country->id, false, result, draws, lives);
        }
        if (!refusal.empty()) {
            Refused(L"air strike of " + bomber->GetName() + L" at sea: " + refusal);
            refused.push_back(bomber->id);
            continue;
        }
        ++strikes;
        ++turnCounts.seaStrikes;
        Log(L"bu bu bu bu 12");
        Log(L"bu bu bu bu 13");
        BuildUnitLists();
        Log(L"bu bu bu bu 14");
        if (ownAirUnits.empty()) return;
        Log(L"bu bu bu bu 15");
        Log(L"bu bu bu bu 16");
        i = 0;
        if (shown) {
            Log(L"bu bu bu bu 17");
            Pause("Delay/AICombatAfter");
            ShowCombatResult(result);
            Log(L"bu bu bu bu 20");
        }
    }
    Log(L"bu bu bu bu 21");
}

void cCountryAI::StrategicBombing() {
    cGame& game = AiGame();
    cMap* map = game.GetMap();
    if (!country || !map) return;
    cCombatDraws ownDraws;
    cCombatDraws& draws = airDraws ? *airDraws : ownDraws;
    const double least = game.constants.Number(kSlotLeastAirSuperiority);
    std::vector<int> shotDown;
    std::vector<cJednostkaLotnicza*> bombers;
    for (cJednostkaLotnicza* unit : ownAirUnits)
        if (unit->GetType() == kStrategicBomber) bombers.push_back(unit);
    for (cJednostkaLotnicza* bomber : bombers) {
        if (bomber->GetStrength() < bomber->OwnerConstants().Int(kSlotStrategicBomberStrength) / 2.0 ||
            bomber->GetActionPoints() < 1)
            continue;
        cCity* target = nullptr;
        {
            GameLockGuard lock(__FILE__, __LINE__);
            for (cCity* city : game.cities) {
                if (city->productionPoints <= 0 || (target && city->productionPoints <= target->productionPoints)) continue;
                if (!map->IsInside(city->column, city->row)) continue;
                const sHex& hex = map->GetHex(city->column, city->row);
                if (!IsEnemy(hex.controller)) continue;
                if (HexDistance(bomber->column, bomber->row, city->column, city->row) >= bomber->AirRange()) continue;
                const float ratio = AirSuperiorityRatio(*country, game, city->column, city->row);
                if (ratio != -1.0f && ratio < least) continue;
                target = city;
            }
        }
        if (!target) continue;
        sHex& hex = map->GetHex(target->column, target->row);
        sCombatResult result;
        {
            GameLockGuard lock(__FILE__, __LINE__);
            const std::wstring refusal = StrikeRefusal(game, *bomber, hex, country->id, false);
            if (!refusal.empty()) {
                Refused(L"strategic bombardment of " + target->GetName() + L" by " + bomber->GetName() + L": " + refusal);
                continue;
            }
            // A flight over a city costs its point like any strike; the city's own defence answers it.
            bomber->AddActionPoints(-1);
            StrategicBombardment(game, *target, result, *bomber, hex, draws);
        }
        ++turnCounts.strategic;
        if (result.attackerKilled) shotDown.push_back(bomber->id);
        const cCountry* holder = game.countries.ById(hex.controller);
        // Shown to the city's player only: by e-mail a player at another machine is not the one here.
        if (holder && game.BoxReaderOf(*holder) == cGame::eBoxReader::kHere) ShowCombatResult(result);
    }
    if (shotDown.empty()) return;
    {
        GameLockGuard lock(__FILE__, __LINE__);
        for (auto it = shotDown.rbegin(); it != shotDown.rend(); ++it)
            if (cJednostkaLotnicza* bomber = AliveAir(game, *it)) bomber->Kill();
    }
    BuildUnitLists();
}
