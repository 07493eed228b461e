// The computer's landings: the guns of the invasion node shell the weakest defender near the target, the
// landing ships put their troops ashore one a pass, and an artificial harbour may follow on a free beach.
#include "ai/country_ai.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "countries/country.h"
#include "game/air_strikes.h"
#include "game/artificial_harbour.h"
#include "framework/preferences.h"
#include "game/game.h"
#include "game/invasion_orders.h"
#include "kit/console.h"
#include "kit/game_lock.h"
#include "kit/helpers.h"
#include "map/hex_map.h"
#include "map/sea_graph.h"
#include "units/combat_result.h"
#include "units/fleet.h"
#include "units/naval_visibility.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {

constexpr int32_t kTargetHighlightBit = 2;
constexpr int kBombardmentRadius = 6;
constexpr int kLandingRadius = 4;
// The impulses a landing ship stays at sea before its invasion, not made by then, is given up.
constexpr int kInvasionPatience = 3;
// The impulses the invasions bound for a sea have to land, counted from the loading of the first (or from
// their last landing); landing nothing by then, they end, and none is planned for that sea for the rest.
constexpr int kInvasionSeaLife = 4;
constexpr int kInvasionSeaRest = 4;

cFleet* FleetWithId(cGame& game, int id) {
    for (cFleet* fleet : game.fleets)
        if (fleet->id == id) return fleet;
    return nullptr;
}

// The combat-result delay: 0 opens no dialog after a bombardment.
bool CombatResultShown() {
    for (size_t i = 0; i < kDelayCount; ++i)
        if (std::string_view(DelaySettingsTable[i].iniKey) == "Delay/AICombatResult") return TruncToInt(gDelays[i]) != 0;
    return false;
}

bool HasReadyGuns(const cFleet& fleet) {
    return std::any_of(fleet.ships.begin(), fleet.ships.end(), [](const cJednostkaMorska* ship) {
        return (ship->GetType() == kBattleship || ship->GetType() == kCruiser) && !ship->shoreBombardmentDone;
    });
}

}  // namespace

sHexCoord cCountryAI::FindLandingBeach(cJednostkaMorska& ship, int column, int row) {
    cGame& game = AiGame();
    sHexCoord beach{-1, -1};
    if (!country || !game.map || !ship.fleet || !game.seaGraph.IsValidId(ship.fleet->node)) return beach;
    cMap& map = *game.map;
    int nearest = 0;
    GameLockGuard lock(__FILE__, __LINE__);
    for (const sHexCoord& at : map.GetCoastalHexes(ship.fleet->node)) {
        const int distance = HexDistance(at.column, at.row, column, row);
        if (distance > kLandingRadius || map.GetHex(at.column, at.row).unit) continue;
        if (beach.column != -1 && distance >= nearest) continue;
        if (!LandingRefusal(game, ship, at.column, at.row, country->id).empty()) continue;
        beach = at;
        nearest = distance;
    }
    return beach;
}

bool cCountryAI::InvasionCanGoOn(cFleet& fleet) {
    cGame& game = AiGame();
    if (!country || !game.map) return true;
    const int column = fleet.aiInvasionColumn, row = fleet.aiInvasionRow;
    if (!game.map->IsInside(column, row) || !game.seaGraph.IsValidId(fleet.node) ||
        !game.seaGraph.IsValidId(fleet.aiDestinationNode))
        return false;
    // Taken by another landing, by the army, or given up in a peace: nobody is left to land against.
    if (!IsEnemy(game.map->GetHex(column, row).controller)) return false;
    std::vector<cJednostkaMorska*> loaded;
    for (cJednostkaMorska* ship : fleet.ships)
        if (ship->GetType() == kAmphibiousShip && ship->carriedUnit) loaded.push_back(ship);
    if (fleet.node != fleet.aiDestinationNode) {
        // Under way, the beaches are judged on arrival; a way closed behind the fleet stays closed.
        std::vector<int> path;
        return game.seaGraph.FindPath(fleet.node, fleet.aiDestinationNode, fleet.owner, true, path, *game.map);
    }
    // Off the coast: the sea judged unsafe turn after turn (or the landing made by the fleets of another
    // node, whose safety is what the landing waits for) leaves the troops aboard for good.
    const bool waitedLongEnough = std::any_of(loaded.begin(), loaded.end(), [](const cJednostkaMorska* ship) {
        return ship->TurnsSincePort() > kInvasionPatience;
    });
    if (waitedLongEnough) return false;
    return std::any_of(loaded.begin(), loaded.end(),
                       [&](cJednostkaMorska* ship) { return FindLandingBeach(*ship, column, row).column != -1; });
}

std::set<int> cCountryAI::InvasionSeasGivenUp(const std::set<int>& bound) {
    const int now = AiGame().info.turn;
    std::set<int> givenUp;
    if (!country) return givenUp;
    std::map<int, int>& since = country->aiData.invasionSeaSince;
    std::map<int, int>& rests = country->aiData.invasionSeaRests;
    std::erase_if(since, [&](const auto& entry) { return !bound.count(entry.first); });
    // A rest that is over is forgotten, so that the save keeps only what still acts.
    std::erase_if(rests, [&](const auto& entry) { return entry.second <= now; });
    for (const int node : bound) {
        // Only a node of the graph is counted: the save keeps nodes alone.
        if (!AiGame().seaGraph.IsValidId(node)) continue;
        const int from = since.try_emplace(node, now).first->second;
        if (now - from < kInvasionSeaLife) continue;
        givenUp.insert(node);
        since.erase(node);
        rests[node] = now + kInvasionSeaRest;
    }
    return givenUp;
}

void cCountryAI::InvasionLanded(int seaNode) {
    if (!country) return;
    std::map<int, int>& since = country->aiData.invasionSeaSince;
    if (const auto entry = since.find(seaNode); entry != since.end()) entry->second = AiGame().info.turn;
}

bool cCountryAI::InvasionSeaRests(int seaNode) const {
    if (!country) return false;
    const std::map<int, int>& rests = country->aiData.invasionSeaRests;
    const auto rest = rests.find(seaNode);
    return rest != rests.end() && AiGame().info.turn < rest->second;
}

int cCountryAI::InvasionSeaTimeLeft(int seaNode) const {
    if (!country) return kInvasionSeaLife;
    cGame& game = AiGame();
    const std::map<int, int>& since = country->aiData.invasionSeaSince;
    const auto entry = since.find(seaNode);
    if (entry == since.end()) return kInvasionSeaLife;
    // A count left from fleets that are no longer bound there ends at the next fleet turn: a new invasion
    // starts its own.
    const bool bound = std::any_of(game.fleets.begin(), game.fleets.end(), [&](const cFleet* fleet) {
        return fleet->owner == country->id && fleet->aiOrder == FLEET_AI_INVASION && fleet->aiDestinationNode == seaNode;
    });
    return bound ? entry->second + kInvasionSeaLife - game.info.turn : kInvasionSeaLife;
}

void cCountryAI::ExecuteAmphibiousInvasion() {
    cGame& game = AiGame();
    if (!country || !game.map) return;
    cMap& map = *game.map;
    const int countryId = country->id;
    std::set<int> tried;  // landing ships that had their attempt: none is tried twice
    int harbourNode = -1;
    std::vector<cFleet*> fleets;
    for (bool attempt = true; attempt;) {
        attempt = false;
        ListOwnFleets(fleets);
        std::vector<int> ids;
        for (const cFleet* fleet : fleets) ids.push_back(fleet->id);
        for (const int id : ids) {
            cFleet* fleet = FleetWithId(game, id);
            if (!fleet) continue;
            const bool takesPart = fleet->aiOrder == FLEET_AI_INVASION ||
                                   (fleet->aiOrder == FLEET_AI_LAND_AT_DESTINATION && fleet->node == fleet->aiDestinationNode);
            if (!takesPart) continue;
            const int column = fleet->aiInvasionColumn, row = fleet->aiInvasionRow;
            const int node = fleet->node;
            const int seaOfInvasion = fleet->aiDestinationNode;  // a landing on the way renews that sea's while
            if (!map.IsInside(column, row) || !game.seaGraph.IsValidId(node)) {
                // The loader refuses such data; a fleet with no target has nothing to do here.
                Log(L"ERROR Amphibious invasion of %s (ID=%i) destination hex (%i, %i) out of map!", fleet->GetName(),
                    fleet->id, column, row);
                continue;
            }
            std::vector<sHexCoord> landings;

            // The guns of every own fleet in the node on the weakest defender near the target.
            int targetColumn = -1, targetRow = -1;
            if (map.FindWeakestEnemyNear(countryId, column, row, kBombardmentRadius, targetColumn, targetRow)) {
                std::vector<cFleet*> present;
                GetFleetsInZone(game.seaGraph.Node(node), present);
                std::vector<int> gunIds;
                for (const cFleet* other : present)
                    if (other->owner == countryId && HasReadyGuns(*other)) gunIds.push_back(other->id);
                for (const int gunId : gunIds) {
                    cFleet* guns = FleetWithId(game, gunId);
                    sHex& hex = map.GetHex(targetColumn, targetRow);
                    if (!guns || !hex.unit) continue;
                    sCombatResult result;
                    bool hit = false;
                    bool seen = false;
                    {
                        GameLockGuard lock(__FILE__, __LINE__);
                        // Only what the bombardment's check allows: a target out of the guns' reach is passed.
                        if (!ShoreBombardRefusal(game, *guns, hex, countryId, true).empty()) continue;
                        seen = hex.unit->IsSpotted();
                        const std::wstring refusal = OrderShoreBombard(game, *guns, hex, countryId, true, result, hit);
                        if (!refusal.empty()) Refused(L"shore bombardment by " + guns->GetName() + L": " + refusal);
                    }
                    if (hit) ++turnCounts.shore;
                    if (hit && seen && game.controller.showActions) {
                        CentreOn(targetColumn, targetRow);
                        Pause("Delay/AICombatBefore");
                        {
                            GameLockGuard lock(__FILE__, __LINE__);
                            hex.SetHighlight(map, kTargetHighlightBit, -1);
                        }
                        Pause("Delay/AICombatBefore");
                        if (CombatResultShown()) {
                            Pause("Delay/AICombatAfter");
                            ShowCombatResult(result);
                        }
                    }
                    GameLockGuard lock(__FILE__, __LINE__);
                    hex.ClearHighlight(map, kTargetHighlightBit, true);
                }
            }

            // One landing a fleet a pass: the first loaded landing ship with a beach its landing check allows,
            // the free one nearest the target.
            fleet = FleetWithId(game, id);
            std::vector<int> shipIds;
            if (fleet)
                for (const cJednostkaMorska* ship : fleet->ships)
                    if (ship->GetType() == kAmphibiousShip && ship->carriedUnit) shipIds.push_back(ship->id);
            bool landed = false;
            for (const int shipId : shipIds) {
                if (landed || tried.count(shipId)) continue;
                cJednostkaMorska* ship = nullptr;
                for (cJednostkaMorska* candidate : game.units.navalUnits)
                    if (candidate->id == shipId) ship = candidate;
                if (!ship || !ship->carriedUnit) continue;
                Log(L"[AI] %s: Amphibious invasion - finding hex to land...", country->name);
                const sHexCoord beach = FindLandingBeach(*ship, column, row);
                if (beach.column == -1) continue;
                tried.insert(shipId);
                landings.push_back(beach);
                cJednostkaLadowa* unit = ship->carriedUnit;
                Log(L"[AI] %s: Amphibious invasion - unloading %s", country->name, unit->GetName());
                for (int i = 0; i < 3; ++i) Log(L"done");
                attempt = true;
                landed = true;
                if (AmphibiousAssault(*ship, beach.column, beach.row)) {
                    ++turnCounts.landings;
                    InvasionLanded(seaOfInvasion);
                    unit->MoveClosestTo(column, row);
                }
            }

            // An artificial harbour: on a free landing beach, else on a free beach of the country's own near
            // the target; one attempt a node in a call.
            sHex* harbour = nullptr;
            for (const sHexCoord& at : landings)
                if (!map.GetHex(at.column, at.row).unit) {
                    harbour = &map.GetHex(at.column, at.row);
                    break;
                }
            int ownColumn = -1, ownRow = -1;
            if (!harbour && map.FindLandingHex(countryId, column, row, node, kLandingRadius, ownColumn, ownRow, true))
                harbour = &map.GetHex(ownColumn, ownRow);
            if (harbour && node != harbourNode) {
                const eHarbourRefusal refusal = HarbourRefusal(game, *harbour);
                if (refusal == eHarbourRefusal::kNone) {
                    if (BuildArtificialHarbour(game, *harbour)) {
                        ++turnCounts.harbours;
                        Log(L"Mulberry created at (%d, %d) for country %s", harbour->column, harbour->row, country->name);
                    }
                    harbourNode = node;
                } else if (refusal == eHarbourRefusal::kTooFewPoints) {
                    Log(L"Not enough PP for Mulberry purcharse");
                    harbourNode = node;
                }
            }
            if (landed) break;  // a new pass lists the fleets afresh
        }
    }
    BuildUnitLists();
    PlanMultiDirectionAttacks();
    PlanOneDirectionAttacks();
}
