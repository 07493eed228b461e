// The computer's sea invasions: choosing an enemy port to invade, gathering land units at the ports that reach
// it by sea, and loading them onto landing ships bound for it once all are ready and paid for.
#include "ai/country_ai.h"

#include <algorithm>
#include <climits>

#include "ai/ai_orders.h"
#include "countries/country.h"
#include "countries/scenario_constants.h"
#include "game/game.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/game_lock.h"
#include "map/cities.h"
#include "map/city_graph.h"
#include "map/hex_map.h"
#include "map/sea_graph.h"
#include "units/fleet.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {

// The unit's land type is added to this base, so a unit of type 2 reads constant 758 from its
// owner's constants. PlanSeaInvasion sums these prices over the whole group before it loads
// anyone.
constexpr int kSlotAmphibiousTransport = 756;  // + land type: AIP of embarking on a landing ship

// A value of -1 in either field means there is no ultimate target, so both must be set. When both
// are, computerTarget holds a city on the way and the ultimate target holds the port.
bool HasUltimateTarget(const cJednostkaLadowa& unit) {
    return unit.computerUltimateTargetColumn != -1 && unit.computerUltimateTargetRow != -1;
}

bool At(const cJednostkaLadowa& unit, int column, int row) { return unit.column == column && unit.row == row; }

}  // namespace

// Both landing ships and cargo ships are boarded through here. The result is null when the check
// refuses, the sea node is not valid or no fleet comes back. The fleet is returned without a
// destination, so LoadForInvasion and LoadOntoTransports set aiDestinationNode themselves.
cFleet* cCountryAI::LoadOntoShip(cJednostkaLadowa& unit, bool landingShip, int seaNode, int fleetOrder) {
    cGame& game = AiGame();
    cFleet* fleet = nullptr;
    {
        GameLockGuard lock(__FILE__, __LINE__);
        // The player's embark check is the gate: a port on or beside the unit, action points, the points to pay.
        const bool allowed = landingShip ? unit.AmphibiousTransportHint(nullptr) : unit.SeaTransportHint(nullptr);
        if (allowed && game.seaGraph.IsValidId(seaNode))
            fleet = unit.LoadOntoFleet(landingShip ? kAmphibiousShip : kCargoShip, seaNode, fleetOrder);
        // The unit leaves ownLandUnits as soon as it is aboard. A caller that loads several units
        // must therefore walk a list of its own, as the callers here do with ready and waiting:
        // erasing from the vector being walked would break the loop.
        if (fleet) std::erase(ownLandUnits, &unit);
    }
    if (!fleet) Refused(L"loading of " + unit.GetName() + L" onto a ship at sea node " + std::to_wstring(seaNode));
    return fleet;
}

// Keeps only cities held by a country that this one is at war with. It must run before
// ChooseInvasionTarget, which uses the listed pointers without a null test. With no country or no
// map the list is left as it was.
void cCountryAI::FilterObligatoryInvasionTargets(std::vector<cCity*>& cities) const {
    const cGame& game = AiGame();
    const cMap* map = game.map.get();
    if (!country || !map) return;
    std::erase_if(cities, [&](const cCity* city) {
        if (!city) return true;
        const int controller = city->GetController(*map);
        return controller == country->id || controller == 0 || !game.relations.IsAtWar(country->id, controller);
    });
}

// Adds to out without clearing it, so a caller that reuses a vector must empty it first. Nothing
// is added when the target is no port or has no sea node. The ports keep the order of game.cities,
// which later settles ties in FewestHopsPort.
void cCountryAI::FindEmbarkationPorts(const cCity& target, std::vector<cCity*>& out) const {
    cGame& game = AiGame();
    const cMap* map = game.map.get();
    if (!country || !map || !target.IsPort()) return;
    const int targetNode = game.seaGraph.FindNodeByMainHex(target.column, target.row);
    if (targetNode == -1) return;
    std::vector<int> path;
    for (cCity* city : game.cities) {
        if (!city->IsPort() || !IsFriendly(city->GetController(*map))) continue;
        const int node = game.seaGraph.FindNodeByMainHex(city->column, city->row);
        // The search runs from the target toward the own port. Only its success counts here; the
        // path itself is scratch space that the next call may overwrite.
        if (node != -1 && game.seaGraph.FindPath(targetNode, node, country->id, true, path, *map)) out.push_back(city);
    }
}

// Listed targets go first, in their order, and scoring starts only when none of them is left. The
// result is null when no city qualifies. Country and map are used unchecked, so the caller must
// have tested both, as PlanSeaInvasion does.
cCity* cCountryAI::ChooseInvasionTarget() {
    cGame& game = AiGame();
    cMap& map = *game.map;
    std::vector<cCity*>& obligatory = country->aiData.obligatorySeaInvasionTargets;
    // A listed target is used once. One the troops could not land on is dropped when it comes up, not after
    // the troops are aboard.
    while (!obligatory.empty()) {
        cCity* city = obligatory.front();
        // Erasing before the tests makes the list shorter on each pass, so the loop ends even when
        // every entry is turned down. A listed target also skips the resting sea, sailing time and
        // score tests further down.
        obligatory.erase(obligatory.begin());
        if (!city->IsPort() || game.seaGraph.FindNodeByMainHex(city->column, city->row) == -1) {
            Refused(Format(L"%s is no port to invade", city->GetName()));
            continue;
        }
        if (!map.IsInside(city->column, city->row) || !map.GetHex(city->column, city->row).beach) {
            Refused(Format(L"Error! Hex(%i,%i) was targeted for amphib invasion but tasksIt has no seazone attribute",
                           city->column, city->row));
            continue;
        }
        return city;
    }

    cCity* best = nullptr;
    // Scores may be far below zero, because a strong holder counts against its city. Starting from
    // 0 would shut out every city whose bonuses do not outweigh its defence.
    double bestScore = -2147483648.0;
    auto& nodes = game.citiesDiagram.Nodes();
    std::vector<cCity*> ports;
    for (cCity* city : game.cities) {
        Log(L"Checking city %s", city->GetName());
        // The bounds test has to stand before the GetHex calls below, which use the same column
        // and row.
        if (!city->IsPort() || !map.IsInside(city->column, city->row) || !IsEnemy(city->GetController(map))) continue;
        // The sea off it kept the last invasion from landing a short while ago.
        const int sea = map.GetHex(city->column, city->row).seaNode;
        if (InvasionSeaRests(sea)) continue;
        Log(L"Condition 1 passed");
        ports.clear();
        FindEmbarkationPorts(*city, ports);
        if (ports.empty()) continue;
        // Troops loaded for a sea whose invasions are given up before the ships could get there would only be
        // put ashore again.
        const int sail = InvasionSailTurns(ports, sea);
        // An unknown sailing time (-1) does not rule the city out. Otherwise the trip may take
        // exactly the time left: 3 turns with 3 left passes, 3 turns with 2 left does not.
        if (sail != -1 && sail > InvasionSeaTimeLeft(sea)) {
            Log(L"%s: no time left to land off %s", country->name, city->GetName());
            continue;
        }
        Log(L"Condition 2 passed");
        // Every city is scored from nothing.
        double score = 0.0;
        Log(L"Checking bonus for unit");
        // The cast gives null for an empty hex, and the score then stays 0. An example of the sum:
        // a holder of strength 8, a friendly link, three empty land hexes and a neighbouring land
        // unit of strength 6 give -8 + 10 + 6 - 3 = 5, before air strength is added.
        if (const auto* holder = dynamic_cast<const cJednostka*>(map.GetHex(city->column, city->row).unit.get()))
            score = -holder->EffectiveStrength();
        Log(L"Checking bonus for sea connection");
        if (game.citiesDiagram.HasFriendlyLink(city->nodeIndex, country->id, map)) score += 10.0;
        for (int side = 0; side < kHexDirections; ++side) {
            const sHex* next = map.GetNeighbour(city->column, city->row, side);
            if (!next) continue;
            Log(L"Checking bonus for empty hexes");
            if (!next->IsWater() && !next->unit) score += 2.0;
            Log(L"Checking bonus for nearby units");
            if (const auto* unit = dynamic_cast<const cJednostkaLadowa*>(next->unit.get())) score -= unit->EffectiveStrength() / 2.0;
        }
        Log(L"Getting node");
        // A city whose nodeIndex falls outside the diagram gets no air bonus, instead of reading
        // past the end of the list.
        if (city->nodeIndex >= 0 && city->nodeIndex < static_cast<int>(nodes.size()))
            score += nodes[static_cast<size_t>(city->nodeIndex)].ownAirStrength;
        Log(L"----- Sofar the best! :)");
        // The comparison is strict, so of two equal scores the city earlier in game.cities wins. A
        // city without a beach can be scored but is not chosen.
        if (score > bestScore && map.GetHex(city->column, city->row).beach) {
            best = city;
            bestScore = score;
        }
    }
    return best;
}

// Gives the turns from the closest port by sea, rounded up and never below 1, or -1 when no port
// has a way there. A path of 8 nodes is 7 hops; at 3 steps a turn that makes (7 + 2) / 3 = 3
// turns.
int cCountryAI::InvasionSailTurns(const std::vector<cCity*>& ports, int seaNode) const {
    cGame& game = AiGame();
    if (!country || !game.map || !game.seaGraph.IsValidId(seaNode)) return -1;
    // The floor of 1 keeps a zero constant from causing a division by zero in the last line.
    const int steps = std::max(1, game.constants.Int(kSlotFleetSteps));
    int fewest = -1;
    std::vector<int> path;
    for (const cCity* port : ports) {
        const int node = game.seaGraph.FindNodeByMainHex(port->column, port->row);
        if (node == -1 || !game.seaGraph.FindPath(node, seaNode, country->id, true, path, *game.map)) continue;
        const int hops = static_cast<int>(path.size()) - 1;
        if (fewest == -1 || hops < fewest) fewest = hops;
    }
    return fewest == -1 ? -1 : std::max(1, (fewest + steps - 1) / steps);
}

// One call picks a target, gives orders to free units, moves them and loads them if the whole
// group is ready. Gathering can take several calls, since the orders stay on the units. The target
// is picked anew in each call, and the ships get the one chosen in the call that loads them.
void cCountryAI::PlanSeaInvasion() {
    cGame& game = AiGame();
    cMap* map = game.GetMap();
    if (!country || !map) return;
    sCountryAiData& data = country->aiData;
    // Cleared before the tests, so that leaving early does not keep the target of the last call.
    data.currentSeaInvasionTarget = -1;
    if (!data.makesSeaInvasions || !data.currentTargets.empty() || FrontCount() > data.maxFrontsForSeaInvasion) return;

    FilterObligatoryInvasionTargets(data.obligatorySeaInvasionTargets);
    Log(L"%s plannning sea invasion. Determining target", country->name);
    const cCity* target = ChooseInvasionTarget();
    const int targetNode = target ? game.seaGraph.FindNodeByMainHex(target->column, target->row) : -1;
    Log(L"Target for invasion: %i", targetNode);
    data.currentSeaInvasionTarget = targetNode;
    if (targetNode == -1) return;

    const sWezelGrafuMorz& node = game.seaGraph.Node(targetNode);
    const auto* defender =
        map->IsInside(node.column, node.row) ? dynamic_cast<const cJednostka*>(map->GetHex(node.column, node.row).unit.get()) : nullptr;
    const double defence = defender ? defender->EffectiveStrength() : 0.1;

    std::vector<cCity*> ports;
    FindEmbarkationPorts(*target, ports);

    // Candidates: free units joined to an embarkation port through friendly cities. A unit whose nearest city
    // is the port itself is joined to it; a harbour never leaves its beach.
    std::vector<cJednostkaLadowa*> candidates;
    std::vector<cCity*> chain;
    for (cJednostkaLadowa* unit : ownLandUnits) {
        // Only units without a task are taken. Those already sent to a port or ready there keep
        // their orders and are found again by order further down.
        if (unit->computerOrder != AI_ORDER_NONE && unit->computerOrder != AI_ORDER_NO_TARGET) continue;
        if (unit->GetType() == kArtificialHarbour) continue;
        const cCity* home = unit->GetNearestCity();
        if (!home) continue;
        const bool joined = std::any_of(ports.begin(), ports.end(), [&](const cCity* port) {
            return port == home || game.citiesDiagram.FindFriendlyPath(port, home, country->id, chain, *map);
        });
        if (joined) candidates.push_back(unit);
    }
    // Strongest first, so that few units are needed to reach the strength asked for. Equal units
    // keep their order in ownLandUnits.
    std::stable_sort(candidates.begin(), candidates.end(), [](const cJednostkaLadowa* a, const cJednostkaLadowa* b) {
        return a->EffectiveStrength() > b->EffectiveStrength();
    });
    if (candidates.empty()) {
        Log(L"No land units applicable for invasion. Exiting sea invasion procedure.");
        return;
    }

    double gathered = 0.0;
    for (cJednostkaLadowa* unit : candidates) {
        // Units are added until twelve times the defence is reached. Against a defender of 5 the
        // goal is 60: units of 25, 20 and 18 make 63, and the fourth stays free. The sum starts at
        // zero in each call and leaves out units sent earlier.
        if (gathered >= 12.0 * defence) break;
        int bestHops = 0;
        const cCity* best = FewestHopsPort(*unit, ports, bestHops);
        if (!best) continue;
        {
            GameLockGuard lock(__FILE__, __LINE__);
            unit->FindPathForOrder(AI_ORDER_GO_TO_INVASION_PORT, best->column, best->row, bestHops);
        }
        // The order is read back because the path search may not have set it; a unit that did not
        // take it adds no strength.
        if (unit->computerOrder == AI_ORDER_GO_TO_INVASION_PORT) gathered += unit->EffectiveStrength();
    }

    // Must come before the count below, since this is where units on their way turn into ready
    // ones.
    MoveToInvasionPorts();

    int underway = 0, cost = 0;
    std::vector<cJednostkaLadowa*> ready;
    for (cJednostkaLadowa* unit : ownLandUnits) {
        if (unit->computerOrder == AI_ORDER_GO_TO_INVASION_PORT) ++underway;
        if (unit->computerOrder != AI_ORDER_INVASION_READY) continue;
        ready.push_back(unit);
        cost += unit->OwnerConstants().Int(kSlotAmphibiousTransport + unit->GetType());
    }
    // One unit still on its way holds back the loading of all the others until a later call.
    if (underway > 0) return;
    Log(L"All units ready for invasion!");
    // The points must cover the whole group, or nobody boards. A part of the force is not sent
    // ahead.
    if (cost > country->amphibiousInvasionPoints) {
        GameLockGuard lock(__FILE__, __LINE__);
        std::vector<int>& queue = data.purchaseQueue;
        // Erasing first leaves a single entry at the head of the queue, however many calls in a
        // row run short of points.
        std::erase(queue, kBuyAmphibious);
        queue.insert(queue.begin(), kBuyAmphibious);
        Log(L"Need to buy more AIP for invasion! Exiting sea invasion procedure");
        return;
    }
    Log(L"We have enough AIP. Starting loading units.");
    for (cJednostkaLadowa* unit : ready) LoadForInvasion(*unit, *target);
}

// A port that HopsToCity answers with -1 is passed over, and on a tie the earlier port stays. An
// empty usable function lets every port through. When the result is null, hops is left at INT_MAX
// and must not be used.
const cCity* cCountryAI::FewestHopsPort(cJednostkaLadowa& unit, const std::vector<cCity*>& ports, int& hops,
                                        const std::function<bool(const cCity&)>& usable) {
    const cCity* best = nullptr;
    hops = INT_MAX;
    for (const cCity* port : ports) {
        if (usable && !usable(*port)) continue;
        const int count = unit.HopsToCity(port->column, port->row);
        if (count != -1 && count < hops) {
            best = port;
            hops = count;
        }
    }
    return best;
}

// Each unit tries a strategic move, then a step toward its ultimate target, then a plain walk, and
// stops at the first that works. Units that have reached their port become ready without moving.
void cCountryAI::MoveToInvasionPorts() {
    std::vector<cJednostkaLadowa*> moving;
    for (cJednostkaLadowa* unit : ownLandUnits)
        if (unit->computerOrder == AI_ORDER_GO_TO_INVASION_PORT) moving.push_back(unit);
    for (cJednostkaLadowa* unit : moving) {
        // A unit standing on its port is ready; one on a city of its way goes on toward the port.
        const bool viaCity = HasUltimateTarget(*unit);
        const int portColumn = viaCity ? unit->computerUltimateTargetColumn : unit->computerTargetColumn;
        const int portRow = viaCity ? unit->computerUltimateTargetRow : unit->computerTargetRow;
        if (At(*unit, portColumn, portRow)) {
            unit->computerOrder = AI_ORDER_INVASION_READY;
            continue;
        }
        // A unit already on its way city has nothing left to walk to there, so the walk below aims
        // at the port instead. This is noted before the moves, which may change where the unit
        // stands.
        const bool onWayCity = At(*unit, unit->computerTargetColumn, unit->computerTargetRow);
        if (TryStrategicMove(*unit, unit->computerUltimateTargetColumn, unit->computerUltimateTargetRow, 1)) continue;
        const int fromColumn = unit->column, fromRow = unit->row;
        unit->AiStepTowardUltimateTarget();
        // The step's success is judged by comparing the position before and after it.
        if (unit->column != fromColumn || unit->row != fromRow) {
            ++turnCounts.walks;
            continue;
        }
        const int before = unit->GetActionPoints();
        {
            GameLockGuard lock(__FILE__, __LINE__);
            unit->ComputeMoveRange(true);
        }
        WalkToward(*unit, onWayCity ? portColumn : unit->computerTargetColumn, onWayCity ? portRow : unit->computerTargetRow);
        // A unit that had action points and spent none is making no headway, so it is marked ready
        // where it stands and does not hold up the group. LoadForInvasion leaves it ashore if it
        // is more than one hex from its port. A unit that began with 0 points proves nothing and
        // keeps its order.
        if (before > 0 && unit->GetActionPoints() == before) unit->computerOrder = AI_ORDER_INVASION_READY;
    }
}

// The port comes from the unit's own orders; target only tells the fleet where to go. The early
// returns leave the unit's order alone, so it stays ready for a later call.
void cCountryAI::LoadForInvasion(cJednostkaLadowa& unit, const cCity& target) {
    cGame& game = AiGame();
    cMap& map = *game.map;
    const cCity* port = map.IsInside(unit.computerTargetColumn, unit.computerTargetRow)
                            ? map.GetHex(unit.computerTargetColumn, unit.computerTargetRow).city
                            : nullptr;
    // The ultimate target takes precedence, because computerTarget is then just a city on the way.
    // A hex without a city gives null, which the next test catches.
    if (HasUltimateTarget(unit) && map.IsInside(unit.computerUltimateTargetColumn, unit.computerUltimateTargetRow))
        port = map.GetHex(unit.computerUltimateTargetColumn, unit.computerUltimateTargetRow).city;
    if (!port) {
        Log(L"ERROR: No target for unit!");
        return;
    }
    if (!port->IsPort()) {
        Log(L"ERROR: cannot load %s, %s is not a port (!)", unit.GetName(), port->GetName());
        return;
    }
    // A unit held up on its way waits: it boards only from its own port, when the embark check allows it.
    if (HexDistance(unit.column, unit.row, port->column, port->row) > 1 || !unit.AmphibiousTransportHint(nullptr)) {
        Log(L"[AI]: %s - %s waits for the landing ships away from %s", country->name, unit.GetName(), port->GetName());
        return;
    }
    const int portNode = game.seaGraph.FindNodeByMainHex(port->column, port->row);
    if (portNode == -1) return;
    // Settled once before boarding, so that the pauses before and after always come as a pair,
    // whatever loading does to the unit.
    const bool shown = unit.IsSpotted() && game.controller.showActions;
    if (shown) {
        CentreOn(unit.column, unit.row);
        Pause("Delay/AIMoveBefore");
    }
    cFleet* fleet = LoadOntoShip(unit, true, portNode, FLEET_AI_INVASION);
    if (fleet) {
        GameLockGuard lock(__FILE__, __LINE__);
        // The fleet sails to the waters off the target's coast: the port itself stays closed to it.
        fleet->aiDestinationNode = map.GetHex(target.column, target.row).seaNode;
        // The sailing goal is only a sea zone, so the city's own hex is stored beside it to keep
        // which city the landing is meant for.
        fleet->aiInvasionColumn = target.column;
        fleet->aiInvasionRow = target.row;
        ++turnCounts.invasionUnits;
    }
    if (shown) Pause("Delay/AIMoveAfter");
}
