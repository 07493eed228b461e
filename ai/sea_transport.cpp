// The computer's sea transport to the fronts: rear units that no front city can be reached from go to a port,
// board a transport there and sail to a port joined by land to the weakest front.
#include "ai/country_ai.h"

#include <algorithm>

#include "ai/ai_orders.h"
#include "countries/country.h"
#include "countries/scenario_constants.h"
#include "game/game.h"
#include "kit/console.h"
#include "kit/game_lock.h"
#include "map/cities.h"
#include "map/city_graph.h"
#include "map/hex_map.h"
#include "map/sea_graph.h"
#include "units/fleet.h"
#include "units/strategic_movement.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {

// Works like the landing ship base: a unit of type 2 reads constant 751. LoadOntoTransports
// compares the price with the country's sea transport points.
constexpr int kSlotSeaTransport = 749;  // + land type: STP of embarking on a transport

// Keeps the order in which ports were first added. LoadOntoTransports depends on it, since it
// takes the first destination that can be reached.
void AddOnce(std::vector<cCity*>& list, cCity* city) {
    if (std::find(list.begin(), list.end(), city) == list.end()) list.push_back(city);
}

}  // namespace

// Walks the sorted fronts and collects ports to sail to and ports to board at, sending idle units
// to the latter as it goes. Moving and loading come once, after all fronts. The destinations are
// shared: a unit is not tied to the front for which it was given its order.
void cCountryAI::TransportUnitsToFronts() {
    cGame& game = AiGame();
    cMap* map = game.GetMap();
    if (!country || !map) return;
    const int countryId = country->id;
    Log(L"Transporting sea units to fronts");
    if (fronts.empty()) {
        Log(L"No open fronts... aborting procedure.");
        return;
    }
    // Idle means AI_ORDER_NO_TARGET here. A unit with AI_ORDER_NONE does not count, whatever the
    // log text suggests.
    if (std::none_of(ownLandUnits.begin(), ownLandUnits.end(),
                     [](const cJednostkaLadowa* u) { return u->computerOrder == AI_ORDER_NO_TARGET; })) {
        Log(L"No own idle land units (idle = no order). Aborting procedure.");
        return;
    }

    Log(L"Fronts before sort:");
    for (const sFront& front : fronts) front.PrintSummary();
    // The order matters beyond the log: ports of fronts that come first enter destinations first
    // and so are preferred when the ships are sent out.
    std::stable_sort(fronts.begin(), fronts.end(), FrontRatioOrder);
    Log(L"Fronts after sort:");
    for (const sFront& front : fronts) front.PrintSummary();

    // Each port kept here is on the map and has a sea node. The node lookups in the loop below
    // rely on that and do not test for -1.
    std::vector<cCity*> friendlyPorts;
    for (cCity* city : game.cities)
        if (city->IsPort() && map->IsInside(city->column, city->row) && IsFriendly(city->GetController(*map)) &&
            game.seaGraph.FindNodeByMainHex(city->column, city->row) != -1)
            friendlyPorts.push_back(city);

    std::vector<cCity*> destinations, embarkations, frontCities, chain;
    std::vector<int> path;
    const sStrategicWorld world = game.StrategicWorld();
    for (const sFront& front : fronts) {
        if (front.IsSingleCityBlocked(countryId)) continue;
        // Only the front's cities are cleared. Destinations and embarkation ports carry over, so a
        // later front adds to what earlier ones found.
        frontCities.clear();
        front.CollectFriendlyCities(frontCities, countryId);
        for (cCity* port : friendlyPorts) {
            // A port counts when it is itself one of the front's cities or is linked to one
            // through friendly cities.
            const bool joined = std::any_of(frontCities.begin(), frontCities.end(), [&](const cCity* city) {
                return city == port || game.citiesDiagram.FindFriendlyPath(port, city, countryId, chain, *map);
            });
            if (joined) AddOnce(destinations, port);
        }
        // All ports are gone through again for each front, because a port that reached nothing
        // before may reach a destination just added. One reachable destination other than the port
        // itself is enough, hence the break.
        for (cCity* port : friendlyPorts) {
            const int from = game.seaGraph.FindNodeByMainHex(port->column, port->row);
            for (const cCity* destination : destinations) {
                if (destination == port) continue;
                const int to = game.seaGraph.FindNodeByMainHex(destination->column, destination->row);
                if (!game.seaGraph.FindPath(from, to, countryId, true, path, *map)) continue;
                if (std::find(embarkations.begin(), embarkations.end(), port) == embarkations.end()) {
                    Log(L"[AI]: %s - embarkation port %s reaches %s by sea", country->name, port->GetName(),
                        destination->GetName());
                    embarkations.push_back(port);
                }
                break;
            }
        }
        // Moves on to the next front instead of leaving, since that one may fill the lists.
        if (destinations.empty() || embarkations.empty() || !game.strategicMovement) continue;
        for (cJednostkaLadowa* unit : ownLandUnits) {
            // A unit that takes an order here no longer has AI_ORDER_NO_TARGET, so the passes for
            // later fronts skip it. One that found no port is tried again with the longer list.
            if (unit->computerOrder != AI_ORDER_NO_TARGET) continue;
            int bestHops = 0;
            // The filter keeps only ports in the unit's own strategic group; among these the
            // fewest hops win.
            const cCity* best = FewestHopsPort(*unit, embarkations, bestHops, [&](const cCity& port) {
                return SameStrategicGroup(*game.strategicMovement, world, *unit, port);
            });
            if (!best) continue;
            GameLockGuard lock(__FILE__, __LINE__);
            unit->FindPathForOrder(AI_ORDER_GO_TO_EMBARKATION_PORT, best->column, best->row, bestHops);
        }
    }

    // Moving comes first, so a unit marked as waiting here can board in the same call.
    MoveToEmbarkationPorts();
    LoadOntoTransports(destinations);
}

// For a unit with an ultimate target, the strategic move and the step toward that target are tried
// first. If neither moves it, it falls through to its nearer target, as do units without an
// ultimate one.
void cCountryAI::MoveToEmbarkationPorts() {
    std::vector<cJednostkaLadowa*> moving;
    for (cJednostkaLadowa* unit : ownLandUnits)
        if (unit->computerOrder == AI_ORDER_GO_TO_EMBARKATION_PORT) moving.push_back(unit);
    for (cJednostkaLadowa* unit : moving) {
        const bool ultimate = unit->computerUltimateTargetColumn != -1 && unit->computerUltimateTargetRow != -1;
        if (ultimate) {
            if (TryStrategicMove(*unit, unit->computerUltimateTargetColumn, unit->computerUltimateTargetRow, 1)) continue;
            const int fromColumn = unit->column, fromRow = unit->row;
            unit->AiStepTowardUltimateTarget();
            if (unit->column != fromColumn || unit->row != fromRow) {
                ++turnCounts.walks;
                continue;
            }
        }
        if (TryStrategicMove(*unit, unit->computerTargetColumn, unit->computerTargetRow, 1)) continue;
        {
            GameLockGuard lock(__FILE__, __LINE__);
            unit->ComputeMoveRange(true);
        }
        const int before = unit->GetActionPoints();
        WalkToward(*unit, unit->computerTargetColumn, unit->computerTargetRow);
        // Spending no points can mean that the unit has arrived, is blocked or had none left. All
        // three become waiting, and LoadOntoTransports sorts them out by asking for a friendly
        // port beside the unit and points to act with.
        if (unit->GetActionPoints() == before) unit->computerOrder = AI_ORDER_WAIT_FOR_TRANSPORT;
    }
}

// Units that fail one of the tests keep their waiting order and are looked at again in a later
// call.
void cCountryAI::LoadOntoTransports(const std::vector<cCity*>& destinations) {
    cGame& game = AiGame();
    cMap& map = *game.map;
    std::vector<cJednostkaLadowa*> waiting;
    for (cJednostkaLadowa* unit : ownLandUnits)
        if (unit->computerOrder == AI_ORDER_WAIT_FOR_TRANSPORT) waiting.push_back(unit);
    std::vector<int> path;
    for (cJednostkaLadowa* unit : waiting) {
        int portColumn = -1, portRow = -1;
        if (!unit->FindAdjacentFriendlyPort(portColumn, portRow) || unit->GetActionPoints() <= 0) continue;
        // Each unit is priced by itself, unlike an invasion group, so a cheaper unit later in the
        // list may still board after a dearer one was put off. Several units short of points still
        // leave just one kBuyTransport at the head of the queue.
        if (country->seaTransportPoints < unit->OwnerConstants().Int(kSlotSeaTransport + unit->GetType())) {
            GameLockGuard lock(__FILE__, __LINE__);
            std::vector<int>& queue = country->aiData.purchaseQueue;
            std::erase(queue, kBuyTransport);
            queue.insert(queue.begin(), kBuyTransport);
            continue;
        }
        // Only what the player's embark check allows (a frozen unit waits).
        if (!unit->SeaTransportHint(nullptr)) continue;
        const int portNode = game.seaGraph.FindNodeByMainHex(portColumn, portRow);
        // The transport sails to the first destination it can reach, never back to where it loaded: without
        // one the unit stays ashore.
        int destinationNode = -1;
        for (const cCity* destination : destinations) {
            const int node = game.seaGraph.FindNodeByMainHex(destination->column, destination->row);
            if (node == portNode || node == -1) continue;
            if (game.seaGraph.FindPath(portNode, node, country->id, true, path, map)) {
                destinationNode = node;
                break;
            }
        }
        if (portNode == -1 || destinationNode == -1) {
            Log(L"[AI]: %s - no destination port by sea for %s", country->name, unit->GetName());
            continue;
        }
        Log(L"%s meets all conditions and will be loaded onto transport to go to front", unit->GetName());
        const bool shown = unit->IsSpotted() && game.controller.showActions;
        if (shown) {
            CentreOn(unit->column, unit->row);
            Pause("Delay/AIMoveBefore");
        }
        if (cFleet* fleet = LoadOntoShip(*unit, false, portNode, FLEET_AI_TRANSPORT)) {
            GameLockGuard lock(__FILE__, __LINE__);
            // The goal is the node of the destination port itself, whereas an invasion fleet is
            // given the sea zone off the coast.
            fleet->aiDestinationNode = destinationNode;
            ++turnCounts.transports;
        }
        if (shown) Pause("Delay/AIMoveAfter");
    }
}
