// The computer player's fronts: node strengths over the city graph, the fronts along the contact line, and
// how badly each is outnumbered.
#include "ai/country_ai.h"

#include <algorithm>
#include <cmath>

#include "countries/country.h"
#include "game/game.h"
#include "kit/console.h"
#include "map/cities.h"
#include "map/city_graph.h"
#include "map/hex_map.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {

// The node of the unit's nearest city; null when the hex reaches no city or the city is outside the graph.
sCityNode* NodeOf(cCitiesDiagram& graph, const cUnit& unit, const cCity*& city) {
    // The city is handed back even when the result is null, so callers test the node and not the
    // city. The node is a pointer into the graph's own vector and holds only while that vector is
    // not resized.
    city = unit.GetNearestCity();
    if (!city || city->nodeIndex < 0 || city->nodeIndex >= graph.NodeCount()) return nullptr;
    return &graph.Nodes()[static_cast<size_t>(city->nodeIndex)];
}

// A node without a city, or with its city off the map, gives 0. IsFriendly, IsEnemy and the war
// test in UpdateFronts all turn 0 down, so such a node cannot join a front.
int ControllerOf(const cMap& map, const sCityNode& node) {
    if (!node.city || !map.IsInside(node.city->column, node.city->row)) return 0;
    return node.city->GetController(map);
}

}  // namespace

// The country is friendly to itself without any lookup. An ally must also still be found in the
// country list, and an ID of 0 or less is nobody's friend.
bool cCountryAI::IsFriendly(int countryId) const {
    if (!country || countryId <= 0) return false;
    if (countryId == country->id) return true;
    const cGame& game = AiGame();
    return game.countries.ById(countryId) && country->IsAlliedWith(game.countries, countryId);
}

// This is not the opposite of IsFriendly: a country neither allied nor at war with this one fails
// both tests.
bool cCountryAI::IsEnemy(int countryId) const {
    if (!country || countryId <= 0) return false;
    const cGame& game = AiGame();
    if (!game.countries.ById(countryId)) return false;
    return game.relations.IsAtWar(country->id, countryId);
}

void cCountryAI::ComputeNodeStrengths() {
    cGame& game = AiGame();
    cCitiesDiagram& graph = game.citiesDiagram;
    // The loops below only add to the node sums and zero nothing themselves, so the reset has to
    // stay ahead of them.
    graph.ResetSearchState();
    const cCity* city = nullptr;
    for (cJednostkaLadowa* unit : ownLandUnits) {
        sCityNode* node = NodeOf(graph, *unit, city);
        if (!node) {
            Log(L"Wlasna %s nie ma po\u0142\u0105czenia z zadnym miastem", unit->GetName());
            continue;
        }
        const float strength = unit->EffectiveStrength();
        // An own unit goes into both the own and the friendly sum, an allied one into the friendly
        // sum only. Own units of 3 and allied units of 2 on one node give own 3 and friendly 5.
        node->ownLandStrength += strength;
        node->friendlyLandStrength += strength;
        ++node->ownUnitCount;
        Log(L"Wlasna %s Wezel %s. Dod.sile %5.2f. Silawezla=%5.2f", unit->GetName(), city->GetName(), strength,
            node->ownLandStrength);
    }
    for (cJednostkaLadowa* unit : alliedLandUnits) {
        sCityNode* node = NodeOf(graph, *unit, city);
        if (!node) continue;
        const float strength = unit->EffectiveStrength();
        node->friendlyLandStrength += strength;
        Log(L"Nasza %s Wezel %s. Dod.sile %5.2f. Silawezla=%5.2f", unit->GetName(), city->GetName(), strength,
            node->friendlyLandStrength);
    }
    for (cJednostkaLadowa* unit : enemyLandUnits) {
        // The options are emptied before the node is looked up, so an enemy that reaches no city
        // does not keep its old ones either.
        AttackerOptions(unit).clear();
        sCityNode* node = NodeOf(graph, *unit, city);
        if (!node) continue;
        const float strength = unit->EffectiveStrength();
        node->enemyLandStrength += strength;
        Log(L"Wroga %s Wezel %s. Dod.sile %5.2f. Silawezla=%5.2f", unit->GetName(), city->GetName(), strength,
            node->enemyLandStrength);
    }
    Log(L"==Lotnicze:");
    for (cJednostkaLotnicza* unit : ownAirUnits) {
        // Strategic bombers are left out of the counts and the strengths on all three sides, so
        // they add no weight to any node.
        if (unit->GetType() == kStrategicBomber) continue;
        sCityNode* node = NodeOf(graph, *unit, city);
        if (!node) continue;
        ++node->friendlyAirCount;
        ++node->ownAirCount;
        // ownUnitCount takes land and air units together, unlike ownAirCount just above.
        ++node->ownUnitCount;
        node->friendlyAirStrength += unit->GetStrength();
        node->ownAirStrength += unit->GetStrength();
        Log(L"Wlasna %s Wezel %s. Dod.PS %i. Silawezla=%i", unit->GetName(), city->GetName(), unit->GetStrength(),
            node->ownAirStrength);
    }
    for (cJednostkaLotnicza* unit : alliedAirUnits) {
        if (unit->GetType() == kStrategicBomber) continue;
        sCityNode* node = NodeOf(graph, *unit, city);
        if (!node) continue;
        ++node->friendlyAirCount;
        node->friendlyAirStrength += unit->GetStrength();
        Log(L"Nasza %s Wezel %s. Dod.PS %i. Silawezla=%i", unit->GetName(), city->GetName(), unit->GetStrength(),
            node->friendlyAirStrength);
    }
    for (cJednostkaLotnicza* unit : enemyAirUnits) {
        // Cleared ahead of the bomber test, because strategic bombers have options to forget as
        // well, although they count for no node.
        AttackerOptions(unit).clear();
        if (unit->GetType() == kStrategicBomber) continue;
        sCityNode* node = NodeOf(graph, *unit, city);
        if (!node) continue;
        ++node->enemyAirCount;
        node->enemyAirStrength += unit->GetStrength();
        Log(L"Wroga %s Wezel %s. Dod.PS %i. Silawezla=%i", unit->GetName(), city->GetName(), unit->GetStrength(),
            node->enemyAirStrength);
    }
}

// Each front grows from a friendly node that touches an enemy one, by a breadth-first walk over
// links of type 0. searchMark keeps a node from being taken twice, but it is not cleared here: a
// second call without a reset in between would skip the nodes marked by the first.
void cCountryAI::UpdateFronts() {
    cGame& game = AiGame();
    // Emptied before the early return, so without a country or a map the list is empty and not
    // left over from an earlier call.
    fronts.clear();
    const cMap* map = game.GetMap();
    if (!country || !map) return;
    std::vector<sCityNode>& nodes = game.citiesDiagram.Nodes();
    // Takes any two countries, since the walk below also compares an ally with its enemy. IDs of 0
    // and countries not in the list are sorted out before the relations are asked.
    auto atWar = [&](int a, int b) {
        return a > 0 && b > 0 && game.countries.ById(a) && game.countries.ById(b) && game.relations.IsAtWar(a, b);
    };
    for (sCityNode& start : nodes) {
        if (start.searchMark || !IsFriendly(ControllerOf(*map, start))) continue;
        for (const sCityLink& link : start.links) {
            // Once this node has started a front, the walk has already followed its remaining
            // links.
            if (start.searchMark) break;
            if (link.type != 0 || link.node < 0 || link.node >= static_cast<int>(nodes.size())) continue;
            const sCityNode& other = nodes[static_cast<size_t>(link.node)];
            // A front starts only from a war of the country itself. An ally's private war starts
            // none, though the walk may still pass into it from a front already begun.
            if (other.searchMark || !atWar(country->id, ControllerOf(*map, other))) continue;
            start.searchMark = 1;
            sFront front;
            // start.city needs no test here: a node without a city has controller 0 and was turned
            // away as not friendly.
            front.name = L"Front miasta " + start.city->GetName();
            front.nodes.push_back(&start);
            // The list grows while it is walked: an index, not an iterator.
            for (size_t i = 0; i < front.nodes.size(); ++i) {
                // A copy of the node pointer, so it stays good when push_back moves the list's
                // storage.
                sCityNode* d = front.nodes[i];
                const int dController = ControllerOf(*map, *d);
                const bool dFriendly = IsFriendly(dController);
                for (const sCityLink& next : d->links) {
                    if (next.type != 0 || next.node < 0 || next.node >= static_cast<int>(nodes.size())) continue;
                    sCityNode& h = nodes[static_cast<size_t>(next.node)];
                    if (h.searchMark) continue;
                    const int hController = ControllerOf(*map, h);
                    // Only links between warring holders are followed, so the front zigzags across
                    // the contact line. With own cities A and B both linked to enemy city X, the
                    // walk goes A, X, B; a link between A and B themselves adds nothing.
                    if (!atWar(dController, hController)) continue;
                    // One end must be friendly: where two foreign countries fight each other, the
                    // walk does not run on along their own front.
                    if (!dFriendly && !IsFriendly(hController)) continue;
                    // Marked when it is added and not when it is visited, so another node of the
                    // same front cannot add it again.
                    h.searchMark = 1;
                    front.nodes.push_back(&h);
                }
            }
            fronts.push_back(std::move(front));
        }
    }
    Log(L"Kraj ID = %d (%s) zaktualizowal liste frontow do liczby %d", country->id, country->name,
        static_cast<int>(fronts.size()));
}

// Works on the node lists from UpdateFronts and the sums from ComputeNodeStrengths, so both must
// have run before.
void cCountryAI::AssessFronts() {
    cGame& game = AiGame();
    for (sFront& front : fronts) {
        // Zeroed first, so assessing the same fronts again does not double the totals.
        front.friendlyLandStrength = front.ownLandStrength = front.enemyLandStrength = 0.0f;
        front.friendlyAirCount = front.ownAirCount = front.enemyAirCount = 0;
        front.friendlyAirStrength = front.ownAirStrength = front.enemyAirStrength = 0;
        for (const sCityNode* node : front.nodes) {
            front.friendlyLandStrength += node->friendlyLandStrength;
            front.ownLandStrength += node->ownLandStrength;
            front.enemyLandStrength += node->enemyLandStrength;
            front.friendlyAirCount += node->friendlyAirCount;
            front.ownAirCount += node->ownAirCount;
            front.enemyAirCount += node->enemyAirCount;
            front.friendlyAirStrength += node->friendlyAirStrength;
            front.ownAirStrength += node->ownAirStrength;
            front.enemyAirStrength += node->enemyAirStrength;
        }
        // With no land troops on either side the front counts as even. With friendly troops alone,
        // 99999 stands in for a division by zero. Air strength has no part in the ratio.
        if (front.friendlyLandStrength == 0.0f && front.enemyLandStrength == 0.0f)
            front.ratio = 1.0f;
        else if (front.enemyLandStrength != 0.0f)
            front.ratio = front.friendlyLandStrength / front.enemyLandStrength;
        else
            front.ratio = 99999.0f;
        // Friendly 3 against enemy 10 gives 0.3 and state 2, 5 against 10 gives 0.5 and state 1, 9
        // against 10 gives 0.9 and state 0. The limits themselves belong to the milder state.
        front.state = front.ratio < 0.33f ? 2 : front.ratio < 0.8f ? 1 : 0;
    }
    // All cities are reset before the fronts write theirs, otherwise a city that has dropped out
    // of a front would keep its old state.
    for (cCity* city : game.cities) city->frontState = cCity::kNoFront;
    for (const sFront& front : fronts)
        for (const sCityNode* node : front.nodes)
            if (node->city) node->city->frontState = front.state;
}

bool cCountryAI::IsCityOnFront(const cCity* city) const {
    for (const sFront& front : fronts)
        for (const sCityNode* node : front.nodes)
            if (node->city == city) return true;
    return false;
}

bool cCountryAI::IsCityOnFrontInState(const cCity* city, int state) const {
    for (const sFront& front : fronts) {
        if (front.state != state) continue;
        for (const sCityNode* node : front.nodes)
            if (node->city == city) return true;
    }
    return false;
}

// The value is written on both paths: the strength cut to a whole number with true, or -1 with
// false.
bool cCountryAI::GetFrontNodeStrength(const cCity* city, int& value) const {
    for (const sFront& front : fronts)
        for (const sCityNode* node : front.nodes)
            if (node->city == city) {
                value = TruncToInt(static_cast<double>(node->ownLandStrength + node->friendlyLandStrength));
                return true;
            }
    value = -1;
    return false;
}

int cCountryAI::WeakFrontCount() const {
    // States 1 and 2 together mean a ratio below 0.8; even fronts and those without enemy troops
    // have state 0 and are not counted.
    return static_cast<int>(
        std::count_if(fronts.begin(), fronts.end(), [](const sFront& f) { return f.state == 1 || f.state == 2; }));
}

// --- sFront ---

void sFront::Print() const {
    Log(L"FRONT: %s", name);
    Log(L"Jedn lotn: Nasze=%i Wlasne=%i Wrogie=%i", friendlyAirCount, ownAirCount, enemyAirCount);
    Log(L"Sila lotn: Nasza=%i Wlasna=%i Wroga=%i", friendlyAirStrength, ownAirStrength, enemyAirStrength);
    Log(L"Si\u0142a l\u0105dowa: Nasza=%.2f Wlasna=%.2f Wroga=%.2f", friendlyLandStrength, ownLandStrength,
        enemyLandStrength);
    Log(L"Stan frontu = %i", state);
    Log(L"MIASTA FRONTOWE:");
    Log(L"|");
    for (const sCityNode* node : nodes) Log(L"|- %s", node->city ? node->city->GetName() : std::wstring());
    Log(L"-");
}

void sFront::PrintSummary() const {
    // The first node is the one UpdateFronts started from, so this is the city the front is named
    // after.
    const std::wstring first = !nodes.empty() && nodes.front()->city ? nodes.front()->city->GetName() : std::wstring();
    Log(L"Front (%s), miasta: %i, Przewaga=%.2f", first, static_cast<int>(nodes.size()), ratio);
}

// Null for a front without nodes. The comparison is strict, so the first of equals wins, and nodes
// are compared whoever holds them.
sCityNode* sFront::StrongestNode() const {
    sCityNode* best = nullptr;
    for (sCityNode* node : nodes)
        if (!best || node->friendlyLandStrength > best->friendlyLandStrength) best = node;
    return best;
}

// The mirror of StrongestNode, with the same null result and the same rule for equals.
sCityNode* sFront::WeakestNode() const {
    sCityNode* best = nullptr;
    for (sCityNode* node : nodes)
        if (!best || node->friendlyLandStrength < best->friendlyLandStrength) best = node;
    return best;
}

void sFront::CollectFriendlyCities(std::vector<cCity*>& out, int countryId) const {
    // Cleared before the checks, so an unknown country or a missing map leaves an empty list.
    out.clear();
    const cGame& game = AiGame();
    const cMap* map = game.map.get();
    const cCountry* self = game.countries.ById(countryId);
    if (!map || !self) return;
    for (const sCityNode* node : nodes) {
        if (!node->city || !map->IsInside(node->city->column, node->city->row)) continue;
        const int controller = node->city->GetController(*map);
        // Friendliness is judged for the country passed in, by who holds the city now and not when
        // the front was built.
        if (controller == countryId || (controller > 0 && self->IsAlliedWith(game.countries, controller)))
            out.push_back(node->city);
    }
}

bool sFront::IsSingleCityBlocked(int countryId) const {
    std::vector<cCity*> friendly;
    CollectFriendlyCities(friendly, countryId);
    const cMap* map = AiGame().map.get();
    // The front's first node stands for the single friendly city, because UpdateFronts begins each
    // list with a friendly node.
    if (friendly.size() != 1 || nodes.empty() || !nodes.front()->city || !map) return false;
    return nodes.front()->city->AllNeighboursOccupied(*map);
}

// Ascending, so a sort puts the most outnumbered front first and those without enemy troops, at
// 99999, last.
bool FrontRatioOrder(const sFront& a, const sFront& b) { return a.ratio < b.ratio; }
