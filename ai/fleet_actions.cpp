// The computer's fleets in its turn: transports and invasion fleets sail, free fleets escort an invasion,
// the landing waits for a safe sea, and what is left is shared out over the patrol zones.
#include "ai/country_ai.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "countries/country.h"
#include "game/game.h"
#include "game/naval_kill.h"
#include "kit/console.h"
#include "kit/game_lock.h"
#include "map/hex_coord.h"
#include "map/hex_map.h"
#include "map/sea_graph.h"
#include "units/fleet.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {

cFleet* FleetById(cGame& game, int id) {
    for (cFleet* fleet : game.fleets)
        if (fleet->id == id) return fleet;
    return nullptr;
}

std::vector<int> FleetIds(const std::vector<cFleet*>& fleets) {
    std::vector<int> ids;
    ids.reserve(fleets.size());
    for (const cFleet* fleet : fleets) ids.push_back(fleet->id);
    return ids;
}

// The fleet sails toward the node. A fleet that has moved this impulse (troops that boarded make theirs
// moved) cannot sail again, as the fleets dialog tells a player: it is not ordered, and sails next turn. A
// fleet that lies there already is left as it is: sent to its own node, MoveToNode would mark it moved, and
// the patrols could not send it on this turn.
void Sail(cFleet& fleet, int target, sAiTurnCounts& counts) {
    if (fleet.node == target || fleet.moved) return;
    GameLockGuard lock(__FILE__, __LINE__);
    const int from = fleet.node;
    fleet.MoveToNode(target);
    if (fleet.node != from) ++counts.fleetMoves;
}

// Troops aboard a cargo or landing ship go ashore at a port.
bool CarriesTroops(const cJednostkaMorska& ship) {
    return (ship.GetType() == kCargoShip || ship.GetType() == kAmphibiousShip) && ship.carriedUnit;
}

// Whether troops could go ashore at the port now: its hex or a neighbour is free land held by the country or
// an ally, the ground a ship unloads onto.
bool HasRoomAshore(const cMap& map, const sWezelGrafuMorz& port, int countryId) {
    auto fits = [&](int column, int row) {
        if (!map.IsInside(column, row)) return false;
        const sHex& hex = map.GetHex(column, row);
        return !hex.IsWater() && !hex.unit && hex.IsControlledByFriend(countryId);
    };
    if (fits(port.column, port.row)) return true;
    for (int direction = 0; direction < kHexDirections; ++direction) {
        const sHexCoord next = HexNeighbour(port.column, port.row, direction);
        if (fits(next.column, next.row)) return true;
    }
    return false;
}

}  // namespace

void cCountryAI::ListOwnFleets(std::vector<cFleet*>& out) const {
    out.clear();
    if (!country) return;
    for (cFleet* fleet : AiGame().fleets)
        if (fleet->owner == country->id) out.push_back(fleet);
}

void cCountryAI::ListOwnShips(std::vector<cJednostkaMorska*>& out) const {
    out.clear();
    if (!country) return;
    for (cJednostkaMorska* ship : AiGame().units.navalUnits)
        if (ship->owner == country->id) out.push_back(ship);
}

sSeaNodeSafety cCountryAI::JudgeSeaNode(int nodeId) {
    sSeaNodeSafety safety;
    cGame& game = AiGame();
    // No node: nothing to gather, and nothing to fear.
    if (!country || !game.seaGraph.IsValidId(nodeId)) return safety;
    std::vector<cJednostkaMorska*> ships;
    {
        GameLockGuard lock(__FILE__, __LINE__);
        safety.friendlyStrength = game.GatherFriendlyShipsInSeaNode(country->id, nodeId, ships, safety.transports);
        safety.friendlyShips = static_cast<int>(ships.size());
        safety.enemyStrength = game.GatherEnemyShipsNearSeaNode(country->id, nodeId, ships);
        safety.enemyShips = static_cast<int>(ships.size());
    }
    if (safety.enemyShips <= 1) return safety;
    // Two enemy ships against nothing of ours: the ratio is beyond any bound.
    if (safety.friendlyStrength <= 0.0f) {
        safety.safe = false;
        return safety;
    }
    const float ratio = safety.enemyStrength / safety.friendlyStrength;
    if (ratio >= 1.0f) safety.safe = false;
    else if (ratio >= 0.3f) safety.safe = safety.transports < 3;
    else if (safety.friendlyShips > 0)
        safety.safe = static_cast<float>(safety.transports) / static_cast<float>(safety.friendlyShips) < 0.5f;
    return safety;
}

bool cCountryAI::IsSeaNodeSafe(int nodeId) { return JudgeSeaNode(nodeId).safe; }

void cCountryAI::FleetActions() {
    cGame& game = AiGame();
    if (!country || !game.map) return;
    // A carrier sunk by the defence of its own strike takes its fleet with it: the fleets are listed after.
    CarrierStrikes();
    std::vector<cFleet*> fleets;
    ListOwnFleets(fleets);

    // Fleets loaded after the first, and the next invasion planned for the same sea, would keep the escorts
    // waiting there as long as landing ships come: an invasion that lands nothing in time ends whole.
    // A fleet bound for no node (an event's landing aimed inland) has no sea whose time could run out.
    std::set<int> bound;
    for (const cFleet* fleet : fleets)
        if (fleet->aiOrder == FLEET_AI_INVASION && game.seaGraph.IsValidId(fleet->aiDestinationNode))
            bound.insert(fleet->aiDestinationNode);
    const std::set<int> givenUp = InvasionSeasGivenUp(bound);

    bool invasion = false;
    int invasionNode = -1;
    for (const int id : FleetIds(fleets)) {
        cFleet* fleet = FleetById(game, id);
        if (!fleet) continue;
        if (fleet->aiOrder == FLEET_AI_INVASION && (givenUp.count(fleet->aiDestinationNode) || !InvasionCanGoOn(*fleet)))
            EndInvasion(*fleet);
        // A transport whose troops are all ashore (the warships that sailed with an invasion given up) is free
        // again for the escorts and the patrols.
        if (fleet->aiOrder == FLEET_AI_TRANSPORT &&
            std::none_of(fleet->ships.begin(), fleet->ships.end(), [](const cJednostkaMorska* ship) { return CarriesTroops(*ship); })) {
            fleet->aiOrder = FLEET_AI_FREE;
            fleet->aiDestinationNode = -1;
        }
        if (fleet->aiOrder == FLEET_AI_TRANSPORT) {
            if (!RetargetTransport(*fleet)) continue;
            const int destination = fleet->aiDestinationNode;
            if (destination != -1 && destination != fleet->node) Sail(*fleet, destination, turnCounts);
            if (fleet->node != destination) continue;
            // At the port: every ship that can put its troops ashore does, then leaves the game (a landing
            // ship too, when its invasion ended). A ship is tried once, so a landing that fails after its check
            // cannot loop.
            std::set<int> tried;
            for (bool again = true; again;) {
                again = false;
                fleet = FleetById(game, id);
                if (!fleet) break;
                for (cJednostkaMorska* ship : fleet->ships) {
                    if (!CarriesTroops(*ship) || !tried.insert(ship->id).second) continue;
                    GameLockGuard lock(__FILE__, __LINE__);
                    if (!ship->AiUnloadTransport(true)) continue;
                    if (!ship->AiUnloadTransport(false) || ship->carriedUnit) {
                        Refused(L"unloading of " + ship->GetName());
                        again = true;
                        break;
                    }
                    Log(L"[AI]: %s - %s unloaded", country->name, ship->GetName());
                    ++turnCounts.unloaded;
                    // The empty ship leaves its fleet first; a fleet left without ships goes with it.
                    std::erase(fleet->ships, ship);
                    ship->fleet = nullptr;
                    if (fleet->ships.empty()) cFleet::Destroy(fleet);
                    KillNavalUnit(*ship, false);
                    again = true;
                    break;
                }
            }
        } else if (fleet->aiOrder == FLEET_AI_INVASION) {
            if (fleet->node != fleet->aiDestinationNode) Sail(*fleet, fleet->aiDestinationNode, turnCounts);
            invasion = true;
            invasionNode = fleet->aiDestinationNode;
        }
    }

    ListOwnFleets(fleets);
    if (invasion && game.seaGraph.IsValidId(invasionNode)) {
        for (const int id : FleetIds(fleets)) {
            cFleet* fleet = FleetById(game, id);
            if (!fleet || fleet->aiOrder == FLEET_AI_LAND_AT_DESTINATION || fleet->aiOrder == FLEET_AI_INVASION ||
                fleet->aiOrder == FLEET_AI_TRANSPORT || !game.seaGraph.IsValidId(fleet->node))
                continue;
            std::vector<int> path;
            if (!game.seaGraph.FindPath(fleet->node, invasionNode, fleet->owner, true, path, *game.map)) continue;
            fleet->aiOrder = FLEET_AI_ESCORT;
            fleet->aiDestinationNode = invasionNode;
            ++turnCounts.escorts;
            Sail(*fleet, invasionNode, turnCounts);
        }
    }

    if (IsSeaNodeSafe(invasion ? invasionNode : -1)) {
        ExecuteAmphibiousInvasion();
        ListOwnFleets(fleets);
        for (cFleet* fleet : fleets)
            if (fleet->aiOrder == FLEET_AI_ESCORT) fleet->aiOrder = FLEET_AI_FREE;
    }
    CarrierStrikes();
    OrganisePatrols();
}

int cCountryAI::NearestFriendlyPort(const cFleet& fleet, int besides) {
    cGame& game = AiGame();
    if (!country || !game.map || !game.seaGraph.IsValidId(fleet.node)) return -1;
    // A port with room ashore first: one whose ground is all taken would keep the troops aboard.
    int best = -1;
    bool bestHasRoom = false;
    size_t bestLength = 0;
    std::vector<int> path;
    for (int id = 1; id <= game.seaGraph.NodeCount(); ++id) {
        const sWezelGrafuMorz& node = game.seaGraph.Node(id);
        if (!node.IsPort() || node.portSize <= 0 || id == besides || !game.map->IsInside(node.column, node.row) ||
            !IsFriendly(game.map->GetHex(node.column, node.row).controller))
            continue;
        size_t length = 0;
        if (id != fleet.node) {
            if (!game.seaGraph.FindPath(fleet.node, id, fleet.owner, true, path, *game.map)) continue;
            length = path.size();
        }
        const bool room = HasRoomAshore(*game.map, node, country->id);
        if (best == -1 || (room && !bestHasRoom) || (room == bestHasRoom && length < bestLength)) {
            best = id;
            bestHasRoom = room;
            bestLength = length;
        }
    }
    return best;
}

bool cCountryAI::RetargetTransport(cFleet& fleet) {
    cGame& game = AiGame();
    const int destination = fleet.aiDestinationNode;
    if (!game.map || !game.seaGraph.IsValidId(fleet.node)) return true;
    const bool known = game.seaGraph.IsValidId(destination);
    if (known && destination == fleet.node) return true;
    std::vector<int> path;
    if (known && game.seaGraph.FindPath(fleet.node, destination, fleet.owner, true, path, *game.map)) return true;
    // The port was lost or the way closed behind the troops (or they never had one): rather than wait at sea for
    // the rest of the war, they sail for the nearest friendly port they can still reach and go ashore there.
    const int best = NearestFriendlyPort(fleet, destination);
    if (best == -1) return false;  // nowhere to go: it waits where it is, without asking every impulse
    if (known)
        Log(L"[AI]: %s - %s can no longer reach node %i and sails for %s", country->name, fleet.GetName(), destination,
            game.seaGraph.Node(best).name);
    else
        Log(L"[AI]: %s - %s sails for %s", country->name, fleet.GetName(), game.seaGraph.Node(best).name);
    fleet.aiDestinationNode = best;
    return true;
}

void cCountryAI::EndInvasion(cFleet& fleet) {
    cGame& game = AiGame();
    const int port = NearestFriendlyPort(fleet, -1);
    if (port == -1)
        Log(L"[AI]: %s - %s gives up the landing at (%i,%i) and finds no friendly port in reach", country->name,
            fleet.GetName(), fleet.aiInvasionColumn, fleet.aiInvasionRow);
    else
        Log(L"[AI]: %s - %s gives up the landing at (%i,%i) and sails for %s", country->name, fleet.GetName(),
            fleet.aiInvasionColumn, fleet.aiInvasionRow, game.seaGraph.Node(port).name);
    GameLockGuard lock(__FILE__, __LINE__);
    fleet.aiOrder = FLEET_AI_TRANSPORT;
    fleet.aiDestinationNode = port;
    fleet.aiInvasionColumn = fleet.aiInvasionRow = -1;
    ++turnCounts.invasionsEnded;
}

void cCountryAI::OrganisePatrols() {
    cGame& game = AiGame();
    patrolShare = -1;
    if (!country) return;
    std::vector<cFleet*> fleets;
    std::vector<cJednostkaMorska*> ships;
    ListOwnFleets(fleets);
    ListOwnShips(ships);
    for (cFleet* fleet : fleets)
        if (fleet->aiOrder == FLEET_AI_PATROL) fleet->aiOrder = FLEET_AI_FREE;

    // Zones the graph does not know (bad data, an event) are left out before the share is taken.
    std::vector<sCountryAiData::sPair> zones;
    for (const sCountryAiData::sPair& zone : country->aiData.seaZonesToPatrol) {
        if (game.seaGraph.IsValidId(zone.a)) zones.push_back(zone);
        else Log(L"WARNING: %s - patrol zone %i is no node of the sea graph, skipped", country->name, zone.a);
    }
    if (zones.empty()) return;

    GameLockGuard lock(__FILE__, __LINE__);
    // A fleet that has sailed this turn (an escort of the landing, troops put ashore) could not sail for a
    // zone: it joins the patrols next turn.
    const auto sharedOut = [](const cFleet& fleet) { return fleet.aiOrder == FLEET_AI_FREE && !fleet.moved; };
    int total = 0;
    for (cFleet* fleet : fleets) {
        if (sharedOut(*fleet)) total += fleet->SumShipHp();
        else if (fleet->aiOrder == FLEET_AI_FREE)
            for (cJednostkaMorska* ship : fleet->ships) ship->assignedSeaZone = -1;
    }
    patrolShare = total / static_cast<int>(zones.size());

    // A fleet with no way to its zone (another sea, a strait the enemy holds) would ask for it every impulse
    // and never sail: its ships take the next zone of the list they can reach, or stay free.
    std::map<std::pair<int, int>, bool> ways;
    const auto canSail = [&](const cFleet& fleet, int target) {
        if (fleet.node == target) return true;
        const auto [way, fresh] = ways.try_emplace({fleet.node, target}, false);
        std::vector<int> path;
        if (fresh && game.map && game.seaGraph.IsValidId(fleet.node))
            way->second = game.seaGraph.FindPath(fleet.node, target, country->id, true, path, *game.map);
        return way->second;
    };
    size_t zone = 0;
    int running = 0;
    for (cJednostkaMorska* ship : ships) {
        if (!ship->fleet) {
            // Ships in the list are on the map; one without a fleet has nowhere to sail from.
            Log(L"WARNING: %s - ship %s (ID=%i) has no fleet, left out of the patrols", country->name, ship->GetName(),
                ship->id);
            continue;
        }
        if (!sharedOut(*ship->fleet)) continue;
        if (!canSail(*ship->fleet, zones[zone].a)) {
            // Out of the walk: the share is counted by the ships that sail the walk's own zone.
            for (size_t next = 1; next < zones.size(); ++next)
                if (const int other = zones[(zone + next) % zones.size()].a; canSail(*ship->fleet, other)) {
                    ship->assignedSeaZone = other;
                    break;
                }
            continue;
        }
        ship->assignedSeaZone = zones[zone].a;
        running += ship->hitPoints;
        if (running > patrolShare && zone + 1 < zones.size()) {
            ++zone;
            running = 0;
        }
    }

    // One fleet per zone: a fleet whose ships differ gives up those of the first other zone, and the pass
    // starts again; a fleet of one zone patrols it.
    for (bool split = true; split;) {
        split = false;
        ListOwnFleets(fleets);
        for (cFleet* fleet : fleets) {
            if (fleet->ships.empty() || !sharedOut(*fleet)) continue;
            if (fleet->ships.front()->assignedSeaZone == -1) continue;  // not shared out: stays free
            int other = -1;
            if (!fleet->CommonSeaZone(other)) {
                fleet->ClearShipMarks();
                fleet->MarkShipsAtSeaNode(other);
                if (cFleet* part = fleet->SplitOffMarkedShips()) part->ClearShipMarks();
                fleet->ClearShipMarks();
                split = true;
                break;
            }
            const int at = fleet->ships.front()->assignedSeaZone;
            fleet->aiOrder = FLEET_AI_PATROL;
            fleet->aiDestinationNode = at;
            for (const sCountryAiData::sPair& pair : zones)
                if (pair.a == at) {
                    if (pair.b == 0 || pair.b == 1) fleet->formation = pair.b;
                    break;
                }
            ++turnCounts.patrols;
        }
        ListOwnFleets(fleets);
        for (cFleet* fleet : fleets)
            if (fleet->ships.empty()) cFleet::Destroy(fleet);
    }

    ListOwnFleets(fleets);
    for (const int id : FleetIds(fleets))
        if (cFleet* fleet = FleetById(game, id); fleet && fleet->aiOrder == FLEET_AI_PATROL)
            Sail(*fleet, fleet->aiDestinationNode, turnCounts);
}
