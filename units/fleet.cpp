// A fleet of ships: its reach and moves over the sea graph, its splits and merges, its sums and the
// targets within range of its coast.
#include "units/fleet.h"

#include <algorithm>
#include <set>
#include <utility>

#include "countries/country.h"
#include "countries/country_list.h"
#include "countries/scenario_constants.h"
#include "framework/sound_effects.h"
#include "framework/string_base.h"
#include "kit/console.h"
#include "kit/fatal.h"
#include "kit/format.h"
#include "kit/helpers.h"
#include "map/hex_map.h"
#include "map/map_services.h"
#include "map/sea_graph.h"
#include "units/combat_result.h"
#include "units/commander.h"
#include "units/naval_visibility.h"
#include "units/object_ids.h"
#include "units/unit.h"
#include "units/unit_world.h"

#include "kit/poison.h"

namespace {

// Moves fleets over the sea graph, regroups their ships and finds what they can strike. A
// breadth-first search fills reachableNodes, MoveToNode chooses a stop from it, and ChangeNode
// keeps the counts and displayed units of the nodes in step. The marks on the ships are a
// selection that splitting, transferring and removing read, so they must be set beforehand. Strike
// and bombardment targets come from one walk over the land around the node's coast, shared by the
// marking methods and the yes-or-no queries. Destroying a fleet detaches its ships and leaves them
// alive.
constexpr int32_t kReachBit = 0x8000;
constexpr int32_t kSeaTargetBit = 0x4000;
constexpr int32_t kLandTargetBit = 512;
constexpr int32_t kStrikeRangeBit = 256;
// As a bit mask, -2 has every bit set except bit 0, so it covers all four marks above.
constexpr int32_t kEveryMarkBit = -2;
constexpr int kSlotRangeFactor = 1150;    // row 151, + aircraft level 1-5
constexpr int kSlotCarrierStrikeBase = 1174;  // row 157
constexpr int kSlotShoreBombardBase = 1175;   // row 158

// An unknown country gets a default-constructed set. It is static because the caller receives a
// reference that must outlive this call.
const cScenarioConstants& FleetConstants(cUnitWorld& world, int countryId) {
    static const cScenarioConstants kNone;
    const cCountry* country = world.Countries().ById(countryId);
    return country ? country->constants : kNone;
}

cSeaGraph& RequireGraph(cUnitWorld& world) {
    cSeaGraph* graph = world.NavalGraph();
    if (!graph) FatalExit(gStringBase.LookupText("error:_a_fleet_needs_the_sea_graph"));
    return *graph;
}

// A slot of the per-type rows for a ship; a type outside 40-45 reads as 0.
int ShipTypeValue(const cScenarioConstants& constants, int base, int type) {
    // With base 797, type 42 reads slot 799. Type 46 gives index 6 and reads nothing.
    const int index = type - 40;
    return index >= 0 && index < 6 ? constants.Int(base + index) : 0;
}

// The owner's range factor for its aircraft level (0 outside levels 1-5) times the base slot.
int StrikeRange(cUnitWorld& world, int owner, int baseSlot) {
    const cCountry* country = world.Countries().ById(owner);
    const int level = country ? country->techLevel[kTechAircraft] : 0;
    const cScenarioConstants& constants = FleetConstants(world, owner);
    // Level 3 reads slot 1153, level 1 reads 1151. Level 0 makes the factor, and so the range, 0,
    // which still leaves the coastal hexes themselves within reach.
    const double factor = (level >= 1 && level <= 5) ? constants.Number(kSlotRangeFactor + level) : 0.0;
    return TruncToInt(factor * constants.Number(baseSlot));
}

// Calls `visit` once for every land hex within the range of a coastal hex of the node.
template <class Visit>
void ForLandHexesInRange(cMap& map, int nodeId, int range, Visit visit) {
    // The areas around neighbouring coastal hexes overlap. Without this set a hex near two of them
    // would be visited and counted twice.
    std::set<std::pair<int, int>> seen;
    for (const sHexCoord& coast : map.GetCoastalHexes(nodeId)) {
        // The loops cover a square and the distance test trims it to the hexes truly in range:
        // range 2 tries 25 positions around a coastal hex. Positions off the map are dropped
        // before GetHex is called on them.
        for (int column = coast.column - range; column <= coast.column + range; ++column)
            for (int row = coast.row - range; row <= coast.row + range; ++row) {
                if (!map.IsInside(column, row) || HexDistance(coast.column, coast.row, column, row) > range) continue;
                sHex& hex = map.GetHex(column, row);
                if (hex.IsWater() || !seen.insert({column, row}).second) continue;
                visit(hex);
            }
    }
}

// Counts the hexes the test accepts; with `mark`, sets the bit on those not carrying it yet.
template <class Test>
int MarkLandTargets(cMap& map, int nodeId, int range, bool mark, int32_t bit, Test test) {
    int count = 0;
    ForLandHexesInRange(map, nodeId, range, [&](sHex& hex) {
        // A hex that already carries the bit is neither tested nor counted, so leftovers of an
        // earlier marking would lower the result. The marking methods therefore clear the
        // highlights before they come here.
        if (mark && (hex.highlightBits & bit)) return;
        if (!test(hex)) return;
        ++count;
        if (mark) hex.SetHighlight(map, bit, -1);
    });
    return count;
}

// A land target of a carrier strike: a known enemy unit, else a city held by an enemy.
bool CarrierLandTarget(int owner, const sHex& hex) {
    const cMapServices& services = MapServices();
    // A unit at level 3 to 6 settles the answer alone: if its owner is not at war with the
    // fleet's, the hex is no target even when it holds a city. A unit at level 2 is ignored and
    // the city decides.
    if (hex.unit && hex.unit->spottedLevel >= 3 && hex.unit->spottedLevel <= 6) return services.IsAtWar(owner, hex.unit->owner);
    return hex.city && hex.controller != 0 && services.IsAtWar(owner, hex.controller);
}

// A shore target: an enemy land or air unit somebody has seen that no fleet has shelled this impulse.
bool ShoreTarget(int owner, const sHex& hex) {
    const auto* unit = dynamic_cast<const cJednostka*>(hex.unit.get());
    // The effect is compared in whole hundredths: 0.005 becomes 0 and the unit still qualifies,
    // 0.02 becomes 2 and it does not. An empty hex gives a null cast and fails at the first test.
    return unit && unit->spottedLevel != 0 && TruncToInt(unit->shoreBombardmentEffect * 100.0) == 0 &&
           MapServices().IsAtWar(owner, unit->owner);
}

}  // namespace

// The world is told while the fleet is still whole, then the list entry goes, then the ships'
// pointers, and the memory last. A ship whose pointer already names another fleet keeps it. The
// caller's pointer is dead afterwards; null is accepted.
void cFleet::Destroy(cFleet* fleet) {
    if (!fleet) return;
    cUnitWorld* world = UnitWorld();
    if (world) {
        world->FleetRemoved(*fleet);
        if (std::vector<cFleet*>* fleets = world->FleetList()) std::erase(*fleets, fleet);
    }
    for (cJednostkaMorska* ship : fleet->ships)
        if (ship->fleet == fleet) ship->fleet = nullptr;
    delete fleet;
}

sWezelGrafuMorz& cFleet::GetSeaNode() const { return RequireGraph(RequireUnitWorld()).Node(node); }

int cFleet::PortDistance() const {
    if (node == -1) return 0;
    cUnitWorld& world = RequireUnitWorld();
    const cSeaGraph& graph = RequireGraph(world);
    return graph.Node(node).HopsToFriendlyPort(graph, owner, world.Map());
}

bool cFleet::LeaveEnemyPort() {
    const cSeaGraph& graph = RequireGraph(RequireUnitWorld());
    if (!graph.IsValidId(node)) return false;
    const int zone = graph.AdjacentSeaZone(node);
    if (!graph.IsValidId(zone)) return false;
    // Driven out, not sailed: the fleet keeps its own move of the impulse.
    ChangeNode(zone);
    Log(L"%s left port which became enemy controlled and moved to %s", GetName(), graph.Node(zone).name);
    return true;
}

// Breadth-first search in which reachableNodes is both the queue and the result: head walks over
// it while new nodes are appended. Port control and gates are judged for the country whose turn it
// is, but port size needs come from the owner's constants.
int cFleet::ComputeReachableNodes() {
    cUnitWorld& world = RequireUnitWorld();
    const cSeaGraph& graph = RequireGraph(world);
    const cMap& map = world.Map();
    reachableNodes.clear();
    if (!graph.IsValidId(node)) return 0;
    int country = world.CurrentCountryId();
    if (country <= 0) country = owner;
    const cScenarioConstants& own = FleetConstants(world, owner);
    int needed = 0;
    // The most demanding ship decides for the whole fleet: ships needing sizes 1, 3 and 2 keep it
    // out of ports smaller than 3.
    for (const cJednostkaMorska* ship : ships) needed = std::max(needed, ShipTypeValue(own, kSlotPortSizeToEnter, ship->GetType()));
    const int limit = world.GlobalConstants().Int(kSlotFleetSteps);
    const bool fromZone = !graph.Node(node).IsPort();

    // Depths by node; 0 is unvisited, and the start keeps 0 so that only the explicit test keeps it out.
    thread_local std::vector<int> depth;
    // Refilled with zeros on each call, because the buffer survives between calls to save
    // allocations. Node IDs start at 1, hence the id - 1 index.
    depth.assign(static_cast<size_t>(graph.NodeCount()), 0);
    reachableNodes.push_back(node);
    for (size_t head = 0; head < reachableNodes.size(); ++head) {
        const sWezelGrafuMorz& from = graph.Node(reachableNodes[head]);
        const int d = depth[static_cast<size_t>(from.id - 1)];
        // A node at the limit stays in the result but is not expanded: with a limit of 2, nodes
        // two steps away are reachable and their further neighbours are not.
        if (d >= limit) continue;
        for (const sSeaEdge& edge : from.edges) {
            const int to = edge.neighbour;
            if (to == node || !graph.IsValidId(to) || depth[static_cast<size_t>(to - 1)] != 0) continue;
            const sWezelGrafuMorz& target = graph.Node(to);
            if (target.IsPort()) {
                if (target.portSize < needed || !map.IsInside(target.column, target.row)) continue;
                if (!map.GetHex(target.column, target.row).IsControlledByFriend(country)) continue;
                // From a port, another port only through one sea zone.
                if (!fromZone && d != 1) continue;
            }
            if (!cSeaGraph::GatePassable(edge, country, map)) continue;
            // The depth is written after all tests have passed, so a node refused over one edge,
            // for example at a closed gate, can still be entered over another. Once set, it keeps
            // the node from being queued twice.
            depth[static_cast<size_t>(to - 1)] = d + 1;
            reachableNodes.push_back(to);
        }
    }
    // The start was pushed first to seed the queue. Removing it means the fleet's own node does
    // not count as reachable, which callers have to handle themselves.
    reachableNodes.erase(reachableNodes.begin());
    return static_cast<int>(reachableNodes.size());
}

// Runs the full search again on each call and overwrites reachableNodes, so the answer fits the
// fleet's present node, and a caller must not be iterating over that list meanwhile.
bool cFleet::IsNodeReachable(int nodeId) {
    ComputeReachableNodes();
    return std::find(reachableNodes.begin(), reachableNodes.end(), nodeId) != reachableNodes.end();
}

// Draws reachableNodes as the last search left it and does not search itself.
// ComputeReachableNodes has to run first, and again after the fleet has changed its node.
void cFleet::MarkReachableNodes() {
    cUnitWorld& world = RequireUnitWorld();
    const cSeaGraph& graph = RequireGraph(world);
    cMap& map = world.Map();
    // The clicked hex's zone boxes go too: the linked zones' red frames would pass for reach marks.
    map.ClearHighlights(kEveryMarkBit, true);
    for (int id : reachableNodes) {
        if (!graph.IsValidId(id)) continue;
        const sWezelGrafuMorz& target = graph.Node(id);
        const int column = target.IsPort() ? target.ownUnitColumn : target.column;
        const int row = target.IsPort() ? target.ownUnitRow : target.row;
        if (map.IsInside(column, row)) map.GetHex(column, row).SetHighlight(map, kReachBit, -1);
    }
}

bool cFleet::MoveToNode(int target) {
    if (moved) {
        Log(L"WARNING: Fleet %s wanted to go: node %i -> %i, but it already moved this turn.", GetName(), node, target);
        return false;
    }
    // Staying put is accepted as an order and uses up the move. It is handled before the search
    // because the own node is not in the reachable set.
    if (target == node) {
        moved = true;
        return true;
    }
    cUnitWorld& world = RequireUnitWorld();
    cSeaGraph& graph = RequireGraph(world);
    std::vector<int> path;
    // A path all the way to the target is demanded even if the target lies within one move.
    // Without one the fleet stays and keeps its move.
    if (!graph.IsValidId(node) || !graph.IsValidId(target) || !graph.FindPath(node, target, owner, true, path, world.Map())) {
        Log(L"WARNING: fleet %s (at node %i) wants to go to node %i but there's no path", GetName(), node, target);
        return false;
    }
    if (IsNodeReachable(target)) {
        Log(L"Fleet %s going: node %i -> %i, movement finished.", GetName(), node, target);
        MoveTo(target);
        return true;
    }
    // Tried from the far end, so the first hit is the furthest stop this move allows: if the path
    // ends 7, 9, 12 and 12 is out of reach, 9 is tried next. The fleet's own node never matches,
    // so this loop cannot spend the move on standing still.
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        if (!IsNodeReachable(*it)) continue;
        Log(L"Fleet %s going: node %i -> %i, final destination = %i.", GetName(), node, *it, target);
        MoveTo(*it);
        return true;
    }
    Log(L"WARNING: Fleet %s wanted to go: node %i -> %i, but theres no path!", GetName(), node, target);
    return false;
}

// The voluntary move: it spends the move of the impulse. A change of place that must not do so
// calls ChangeNode directly, as LeaveEnemyPort does.
void cFleet::MoveTo(int nodeId) {
    moved = true;
    ChangeNode(nodeId);
}

// Expects a valid destination; its callers check that. The old node may be -1, and then there is
// nothing to leave. The fleet's node is already the new one while the old node is being updated,
// so the old ID is kept apart.
void cFleet::ChangeNode(int nodeId) {
    cSeaGraph& graph = RequireGraph(RequireUnitWorld());
    const int old = node;
    node = nodeId;
    if (graph.IsValidId(old)) {
        sWezelGrafuMorz& from = graph.Node(old);
        RemoveFleetFromCounts(from, *this);
        // The node it left shows none of its ships any more, whoever looks.
        auto ours = [&](const cUnit* shown) { return std::find(ships.begin(), ships.end(), shown) != ships.end(); };
        const bool own = ours(from.shownOwnUnit), enemy = ours(from.shownEnemyUnit);
        // Own and enemy display are picked anew separately, and just where one of this fleet's
        // ships was shown. A side showing another fleet's ship is left as it is.
        if (own || enemy) PickDisplayedUnits(from, own, enemy);
    }
    CalculateNavalVisibility(graph.Node(nodeId), true);
}

void cFleet::ClearShipMarks() {
    for (cJednostkaMorska* ship : ships) ship->mark = false;
}

// Adds to the existing marks and clears none. For a selection of this zone alone, ClearShipMarks
// has to run first.
void cFleet::MarkShipsAtSeaNode(int zone) {
    for (cJednostkaMorska* ship : ships)
        if (ship->assignedSeaZone == zone) ship->mark = true;
}

void cFleet::RemoveMarkedShips() {
    std::erase_if(ships, [](const cJednostkaMorska* ship) { return ship->mark; });
}

void cFleet::TransferMarkedShips(cFleet& other) {
    // Handing ships to itself would append to the list being iterated, which invalidates the loop,
    // and would then remove the marked ships altogether.
    if (&other == this) return;
    for (cJednostkaMorska* ship : ships)
        if (ship->mark) {
            ship->fleet = &other;
            other.ships.push_back(ship);
        }
    // The ships were re-pointed above, so dropping them here loses nothing. They arrive in the
    // other fleet with their marks still set.
    RemoveMarkedShips();
}

cFleet* cFleet::SplitOffMarkedShips() {
    // Checked before anything is created, so a call without marked ships takes no fleet ID and
    // leaves no empty fleet behind.
    if (std::none_of(ships.begin(), ships.end(), [](const cJednostkaMorska* ship) { return ship->mark; })) return nullptr;
    cUnitWorld& world = RequireUnitWorld();
    auto* split = new cFleet;
    split->id = TakeFleetId(world.Units(), world.FleetList());
    split->SetName(Format(gStringBase.LookupText("fleet_#%i"), split->id));
    split->active = active;
    split->formation = formation;
    split->owner = owner;
    split->node = node;
    // Copied so that splitting a fleet that has moved does not give its ships a second move.
    split->moved = moved;
    split->formedByLoading = formedByLoading;
    split->aiOrder = aiOrder;
    split->aiDestinationNode = aiDestinationNode;
    split->aiInvasionColumn = aiInvasionColumn;
    split->aiInvasionRow = aiInvasionRow;
    // Ships change over before the new fleet enters the world's list, so it is not listed empty.
    // If all ships were marked, this fleet ends up empty and the caller has to destroy it, as
    // SplitFleet does.
    TransferMarkedShips(*split);
    if (std::vector<cFleet*>* fleets = world.FleetList()) fleets->push_back(split);
    return split;
}

int cFleet::RollRaidStrength() const {
    int sum = 0;
    for (const cJednostkaMorska* ship : ships) sum += ship->RollRaidValue();
    return sum;
}

int cFleet::SumShipHp() {
    int sum = 0;
    for (cJednostkaMorska* ship : ships) {
        sum += ship->hitPoints;
        // The sum therefore also wipes the zone assignments. Code that still needs them, such as
        // CommonSeaZone or MarkShipsAtSeaNode, must run before this.
        ship->assignedSeaZone = -1;
    }
    return sum;
}

int cFleet::SumMaxHp() const {
    int sum = 0;
    for (const cJednostkaMorska* ship : ships) sum += ship->maxHitPoints;
    return sum;
}

float cFleet::TotalAttackStrength() const {
    float sum = 0.0f;
    for (const cJednostkaMorska* ship : ships) sum += ship->NavalStrength();
    return sum;
}

// Compares each ship with the one before it: zones 5, 5, 8 give false and 8. On agreement the
// output is -1 and not the shared zone, which the caller must read from a ship. An empty fleet or
// a single ship counts as agreeing.
bool cFleet::CommonSeaZone(int& zone) const {
    for (size_t i = 0; i < ships.size(); ++i) {
        if (i == 0) {
            if (ships[0]->assignedSeaZone == -1) Log(L"ERROR: Unexpected assignment of ship to seazone (-1)");
            continue;
        }
        if (ships[i]->assignedSeaZone != ships[i - 1]->assignedSeaZone) {
            zone = ships[i]->assignedSeaZone;
            return false;
        }
    }
    zone = -1;
    return true;
}

const sCommander* cFleet::BestCommander() const {
    const sCommander* best = nullptr;
    for (const cJednostkaMorska* ship : ships)
        if (ship->commander && (!best || ship->commander->skill > best->skill)) best = ship->commander;
    return best;
}

// Land hexes and sea nodes go into one total: three land targets and two nodes with visible enemy
// ships return 5. The map is cleared first, since hexes still carrying the bit would be skipped.
int cFleet::MarkCarrierStrikeTargets(bool mark) {
    cUnitWorld& world = RequireUnitWorld();
    cSeaGraph& graph = RequireGraph(world);
    cMap& map = world.Map();
    if (mark) map.ClearHighlights(kEveryMarkBit, true);
    const int range = StrikeRange(world, owner, kSlotCarrierStrikeBase);
    int count = MarkLandTargets(map, node, range, mark, kLandTargetBit, [&](const sHex& hex) { return CarrierLandTarget(owner, hex); });
    // The fleet's own node is searched along with the directly linked ones. A node counts as one
    // target however many enemy ships are seen there.
    std::vector<int> nodes{node};
    for (const sSeaEdge& edge : GetSeaNode().edges) nodes.push_back(edge.neighbour);
    for (int id : nodes) {
        if (!graph.IsValidId(id) || graph.Node(id).CountVisibleEnemyShips() <= 0) continue;
        ++count;
        if (mark) map.HighlightSeaZone(graph, owner, id, kSeaTargetBit, false);
    }
    return count;
}

int cFleet::MarkShoreBombardmentTargets(bool mark) {
    cUnitWorld& world = RequireUnitWorld();
    cMap& map = world.Map();
    if (mark) map.ClearHighlights(kEveryMarkBit, true);
    const int range = StrikeRange(world, owner, kSlotShoreBombardBase);
    return MarkLandTargets(map, node, range, mark, kLandTargetBit, [&](const sHex& hex) { return ShoreTarget(owner, hex); });
}

// Answers for one hex by the same tests the marking uses, without touching highlights. Water is
// decided by its sea node, which must be the fleet's own or a linked one.
bool cFleet::IsCarrierStrikeTarget(const sHex& target) {
    cUnitWorld& world = RequireUnitWorld();
    cSeaGraph& graph = RequireGraph(world);
    if (target.IsWater()) {
        if (!graph.IsValidId(target.seaNode) || graph.Node(target.seaNode).CountVisibleEnemyShips() <= 0) return false;
        if (target.seaNode == node) return true;
        const auto& edges = GetSeaNode().edges;
        return std::any_of(edges.begin(), edges.end(), [&](const sSeaEdge& e) { return e.neighbour == target.seaNode; });
    }
    if (!CarrierLandTarget(owner, target)) return false;
    bool found = false;
    // The hex is recognised by address, so the argument must refer to the map's own hex; a copy
    // would never match. The walk cannot be stopped early, hence the flag that stays true once
    // set.
    ForLandHexesInRange(world.Map(), node, StrikeRange(world, owner, kSlotCarrierStrikeBase),
                        [&](sHex& hex) { found = found || &hex == &target; });
    return found;
}

bool cFleet::IsShoreBombardmentTarget(const sHex& target) {
    cUnitWorld& world = RequireUnitWorld();
    // The cheap tests on the hex itself come before the walk over the whole range. Water is never
    // a target here, unlike for the carrier strike.
    if (target.IsWater() || !ShoreTarget(owner, target)) return false;
    bool found = false;
    ForLandHexesInRange(world.Map(), node, StrikeRange(world, owner, kSlotShoreBombardBase),
                        [&](sHex& hex) { found = found || &hex == &target; });
    return found;
}

bool cFleet::ShoreBombard(sHex& hex, sCombatResult& result, bool allShips) {
    PlaySoundEffect(SFX_SHORE_BOMBARDMENT);
    auto* unit = dynamic_cast<cJednostkaLadowa*>(hex.unit.get());
    if (!unit || unit->GetCategory() != kCategoryLand || unit->shoreBombardmentEffect != 0.0f) return false;
    if (!MapServices().IsAtWar(owner, unit->owner)) return false;
    // The unit pointer must not be used after this call. The loop below touches the ships alone,
    // and flags them all even when just the marked ones were to fire.
    unit->ShoreBombardmentReceived(*this, result, allShips);  // may delete the unit
    for (cJednostkaMorska* ship : ships) ship->shoreBombardmentDone = true;
    return true;
}

// Counts where a strike could go, not what is there: 12 land hexes in range and 3 linked nodes
// give 15. The fleet's own node is lit but not counted. ReconRefusal calls this without marking to
// learn whether anything is in range.
int cFleet::MarkStrikeRange(bool mark) {
    cUnitWorld& world = RequireUnitWorld();
    cSeaGraph& graph = RequireGraph(world);
    cMap& map = world.Map();
    if (mark) map.ClearHighlights(kEveryMarkBit, true);
    const int range = StrikeRange(world, owner, kSlotCarrierStrikeBase);
    int count = MarkLandTargets(map, node, range, mark, kStrikeRangeBit, [](const sHex&) { return true; });
    // The own zone is lit only when marking: the fleets window counts on every selection.
    if (mark) map.HighlightSeaZone(graph, owner, node, kSeaTargetBit, false);
    for (const sSeaEdge& edge : GetSeaNode().edges) {
        if (!graph.IsValidId(edge.neighbour)) continue;
        ++count;
        if (mark) map.HighlightSeaZone(graph, owner, edge.neighbour, kSeaTargetBit, false);
    }
    return count;
}
