// The computer's operational cases: which cities get garrisons and from whom, which enemy cities beside the
// strong fronts are attacked, which weak fronts are reinforced, and which rear units travel to a front.
#include "ai/country_ai.h"

#include <algorithm>
#include <climits>

#include "ai/ai_orders.h"
#include "countries/country.h"
#include "game/game.h"
#include "kit/console.h"
#include "kit/game_lock.h"
#include "kit/helpers.h"
#include "map/cities.h"
#include "map/city_graph.h"
#include "map/hex_map.h"
#include "map/topography.h"
#include "units/strategic_movement.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {

// A city that wants a garrison: mode 0 any unit will do and a small one is wanted, mode 1 a corps.
struct sGarrisonRequest {
    cCity* city = nullptr;
    int mode = 0;
    // Set when a unit of the wanted kind already stands in the city; such requests are erased
    // before any unit is searched for.
    bool satisfied = false;
    // Set when an own unit of the unwanted kind stands there; the request stays open, but no
    // second unit of that kind is sent.
    bool otherKindPresent = false;
};

// Starting value of a search for the smallest assignedStrength, so the first eligible city below
// it is taken.
constexpr float kNoAttackYet = 1.0e9f;

// Infantry, mechanized and armoured units of the small size; the corps are their large twins.
bool IsSmallGarrisonType(int type) { return type == kInfantry || type == kMechanized || type == kArmoured; }

}  // namespace

// Opens every city before closing the country's excluded ones. The flag sits on the shared city
// objects, so without the first loop the exclusions of another country's turn would carry over.
// AssignUnitCases reads the flag when it picks attack targets.
void cCountryAI::ResetCityAttackFlags() {
    cGame& game = AiGame();
    for (cCity* city : game.cities) city->mayBeAttacked = 1;
    if (!country) return;
    for (cCity* city : country->aiData.doNotAttackCities)
        if (city) city->mayBeAttacked = 0;
}

// Picks the front city a rear unit should travel to: fewest hops from the unit's nearest city,
// then the shortest hex distance. A candidate must be friendly and share the unit's strategic
// group, or have a friendly neighbour over a type 0 link that does. Returns null when nothing
// qualifies.
const cCity* cCountryAI::FindBestFrontCity(const cJednostkaLadowa& unit) const {
    cGame& game = AiGame();
    const cCity* nearest = unit.GetNearestCity();
    if (!nearest || !country || !game.map || !game.strategicMovement) return nullptr;
    const cMap& map = *game.map;
    const sStrategicWorld world = game.StrategicWorld();
    const int countryId = country->id;
    auto friendly = [&](const cCity* city) {
        const int holder = city->GetController(map);
        return holder == countryId || (holder != 0 && country->IsAlliedWith(game.countries, holder));
    };
    const auto& nodes = game.citiesDiagram.Nodes();
    const cCity* best = nullptr;
    int bestHops = 0, bestDistance = 0;
    for (const sFront& front : fronts)
        for (const sCityNode* node : front.nodes) {
            const cCity* city = node->city;
            if (!city || !friendly(city)) continue;
            // Only zero or not zero matters here; the neighbours are examined just when the city
            // itself is not in the unit's group.
            int reasons = SameStrategicGroup(*game.strategicMovement, world, unit, *city) ? 1 : 0;
            if (!reasons)
                for (const sCityLink& link : node->links) {
                    // The index is checked against the node list before it is used, as a link may
                    // carry one outside it.
                    if (link.type != 0 || link.node < 0 || link.node >= static_cast<int>(nodes.size())) continue;
                    const cCity* linked = nodes[static_cast<size_t>(link.node)].city;
                    if (linked && friendly(linked) && SameStrategicGroup(*game.strategicMovement, world, unit, *linked)) ++reasons;
                }
            if (!reasons) continue;
            // A city the graph cannot reach gives no path to travel: it is no candidate.
            const int hops = nearest->HopsTo(*city);
            if (hops < 0) continue;
            const int distance = HexDistance(unit.column, unit.row, city->column, city->row);
            // With equal hops, 5 hexes beats 7; a full tie keeps the city found first. A city
            // listed on two fronts is judged twice without changing the result.
            if (!best || hops < bestHops || (hops == bestHops && distance < bestDistance)) {
                best = city;
                bestHops = hops;
                bestDistance = distance;
            }
        }
    return best;
}

// Gives the land units their orders in passes that depend on their sequence: old orders are
// cleared, garrison requests collected, units already in those cities claimed, missing garrisons
// sent, and the units left over sorted by the front state of their nearest city. AI_ORDER_NONE
// marks a unit as still free, and the later passes take only such units.
void cCountryAI::AssignUnitCases() {
    cGame& game = AiGame();
    cMap* map = game.GetMap();
    if (!map || !country) return;
    const int countryId = country->id;
    const sStrategicWorld world = game.StrategicWorld();
    auto& nodes = game.citiesDiagram.Nodes();
    // The pointer leads into the city diagram's own node list; a null city or an index outside the
    // list gives null, which callers must test.
    auto nodeOf = [&](const cCity* city) -> sCityNode* {
        if (!city || city->nodeIndex < 0 || city->nodeIndex >= static_cast<int>(nodes.size())) return nullptr;
        return &nodes[static_cast<size_t>(city->nodeIndex)];
    };
    auto friendly = [&](int holder) {
        return holder == countryId || (holder != 0 && country->IsAlliedWith(game.countries, holder));
    };
    // The lock is taken for each order alone, so the planning around it does not hold the lock
    // throughout.
    auto order = [](cJednostkaLadowa& unit, int value, const cCity& city, int hops) {
        GameLockGuard lock(__FILE__, __LINE__);
        unit.FindPathForOrder(value, city.column, city.row, hops);
    };

    Log(L"bu bu 1");
    // The sums grow as attackers are assigned below; values left from an earlier plan would steer
    // units away from cities nobody is attacking now.
    for (cCity* city : game.cities) city->assignedStrength = 0.0f;
    Log(L"bu bu 2");
    // In the war table units are deployed and air fights fought after its own BuildUnitLists
    // steps, so the lists are taken afresh before orders are handed out.
    BuildUnitLists();
    Log(L"bu bu 3");
    for (cJednostkaLadowa* unit : ownLandUnits) {
        // The holder of a captured city skips the clearing and keeps its target. Since its order
        // is not AI_ORDER_NONE, the search for garrisons will not send it to another city.
        if (unit->computerOrder == AI_ORDER_HOLD_CAPTURED_CITY) {
            unit->computerOrder = AI_ORDER_TEMPORARY_GARRISON;
            continue;
        }
        // A garrison taken up the impulse before keeps its city even where the city wants none now: sent
        // elsewhere, it would leave the city to the next unit the orders send there.
        if (HoldsFreshGarrison(*unit)) continue;
        unit->computerOrder = AI_ORDER_NONE;
        unit->computerTargetColumn = unit->computerTargetRow = -1;
        unit->computerUltimateTargetColumn = unit->computerUltimateTargetRow = -1;
    }

    std::vector<sGarrisonRequest> requests;
    for (cCity* city : game.cities) {
        if (city->type == CITY_RESOURCES || !map->IsInside(city->column, city->row)) continue;
        const int holder = city->GetController(*map);
        const bool own = holder == countryId;
        const bool captured = city->GetOriginalOwner(*map) != countryId;
        // The first matching rule wins and -1 means no garrison. An own supply source that is also
        // a port therefore asks for a corps (mode 1), not a small unit (mode 0). The last rule
        // does not test the holder, so an extra garrison city can be requested while another
        // country controls it.
        int mode = -1;
        if (own && !captured && city->IsSupplySource()) mode = 1;
        else if (own && (IsCityOnFrontInState(city, 1) || IsCityOnFrontInState(city, 2))) mode = 1;
        else if (own && city->IsPort()) mode = 0;
        else if (own && captured && city->victoryPoints > 0) mode = 0;
        else if (own && IsCityOnFrontInState(city, 0)) mode = 0;
        else if (country->IsExtraGarrisonCity(city)) mode = 0;
        if (mode >= 0) requests.push_back({city, mode, false, false});
    }

    Log(L"bu bu 4");
    // Units already standing in a requested city are dealt with before the search, so that they
    // are not picked to garrison another city first.
    for (sGarrisonRequest& request : requests) {
        // The cast gives null for an empty hex and for a unit that is not a land unit, and both
        // are passed over.
        auto* standing = dynamic_cast<cJednostkaLadowa*>(map->GetHex(request.city->column, request.city->row).unit.get());
        if (!standing || standing->owner != countryId) continue;
        // A standing unit satisfies mode 0 if it is anything but a corps, which is wider than the
        // three small types the search below will send.
        const bool wanted = request.mode == 1 ? standing->IsCorps() : !standing->IsCorps();
        if (wanted) request.satisfied = true;
        else request.otherKindPresent = true;
        order(*standing, wanted ? AI_ORDER_GARRISON : AI_ORDER_TEMPORARY_GARRISON, *request.city, 0);
    }
    std::erase_if(requests, [](const sGarrisonRequest& request) { return request.satisfied; });

    Log(L"bu bu 5");
    // Requests are served in the order of the game's city list, so earlier cities choose first
    // from the free units.
    for (sGarrisonRequest& request : requests) {
        const cCity& city = *request.city;
        struct sCandidate {
            cJednostkaLadowa* unit = nullptr;
            int hops = 0;
            int distance = 0;
        } small, corps;
        for (cJednostkaLadowa* unit : ownLandUnits) {
            if (unit->computerOrder != AI_ORDER_NONE) continue;
            const bool isCorps = unit->IsCorps();
            if (!isCorps && !IsSmallGarrisonType(unit->GetType())) continue;
            const cCity* nearest = unit->GetNearestCity();
            // A unit outside the city's strategic group is passed over, and without strategic
            // movement data no unit qualifies at all.
            if (!nearest || !game.strategicMovement || !SameStrategicGroup(*game.strategicMovement, world, *unit, city)) continue;
            const int hops = city.HopsTo(*nearest);
            if (hops == -1) continue;
            const int distance = HexDistance(unit->column, unit->row, city.column, city.row);
            // The best corps and the best small unit are tracked apart, each by fewest hops and
            // then distance; on a full tie the unit listed first stays.
            sCandidate& best = isCorps ? corps : small;
            if (!best.unit || hops < best.hops || (hops == best.hops && distance < best.distance))
                best = {unit, hops, distance};
        }
        // The wanted kind goes for good; the other kind holds the city meanwhile when the wanted one cannot
        // arrive this turn and no unit of that other kind is there already.
        const sCandidate& wanted = request.mode == 1 ? corps : small;
        const sCandidate& other = request.mode == 1 ? small : corps;
        // A city held by the other kind keeps its holder: a second unit of that kind would push it off, and
        // the two would trade the city every impulse.
        if (!wanted.unit && (!other.unit || request.otherKindPresent)) continue;
        // With a single kind available there is nothing to wait for: even the unwanted kind gets
        // the lasting garrison order, not the temporary one.
        if (!wanted.unit || !other.unit) {
            const sCandidate& only = wanted.unit ? wanted : other;
            order(*only.unit, AI_ORDER_GARRISON, city, only.hops);
            continue;
        }
        // A full tie favours the wanted kind. At 2 hops and 6 hexes each, the wanted unit goes
        // alone; at 3 hops against 1 it is still sent, but the move range below decides whether
        // the other unit fills in.
        const bool wantedFirst =
            wanted.hops < other.hops || (wanted.hops == other.hops && wanted.distance <= other.distance);
        order(*wanted.unit, AI_ORDER_GARRISON, city, wanted.hops);
        if (wantedFirst) continue;
        {
            GameLockGuard lock(__FILE__, __LINE__);
            // The range has to be computed before IsInMoveRange is asked, or the answer would not
            // rest on the unit's present position.
            wanted.unit->ComputeMoveRange(true);
        }
        if (!wanted.unit->IsInMoveRange(city.column, city.row) && !request.otherKindPresent)
            order(*other.unit, AI_ORDER_TEMPORARY_GARRISON, city, other.hops);
    }

    Log(L"bu bu 6");
    const int maxUnitsOnFront = country->aiData.maxUnitCountOnFront;
    for (cJednostkaLadowa* unit : ownLandUnits) {
        if (unit->computerOrder != AI_ORDER_HOLD_CAPTURED_CITY) continue;
        unit->computerOrder = AI_ORDER_NONE;
        unit->computerTargetColumn = unit->computerTargetRow = -1;
        unit->computerUltimateTargetColumn = unit->computerUltimateTargetRow = -1;
    }
    // The nearest city decides the case: on a strong front (state 0) the unit attacks, on a front
    // in state 1 or 2 it reinforces, anywhere else it travels. State 0 is tested first, so a city
    // on both kinds of front sends its units to attack.
    for (cJednostkaLadowa* unit : ownLandUnits) {
        if (unit->computerOrder != AI_ORDER_NONE) continue;
        cCity* home = unit->GetNearestCity();
        if (!home) {
            Log(L"ERROR: Jednostka %s nieprzyporz\u0105dkowana do \u017cadnego przypadku!", unit->GetName());
            continue;
        }
        sCityNode* homeNode = nodeOf(home);
        if (IsCityOnFrontInState(home, 0)) {
            // Strong front: the enemy city least attacked so far, among the linked ones and the home city.
            cCity* target = nullptr;
            float best = kNoAttackYet;
            // Accepts only a city that may be attacked, is held by a country at war with this one,
            // and whose node has no more own units than the limit; a count equal to the limit
            // still passes. The comparison is strict, so a tie stays with the earlier link, and
            // the home city, considered last, must be strictly less attacked.
            auto consider = [&](cCity* city) {
                const sCityNode* node = nodeOf(city);
                const int holder = city->GetController(*map);
                if (!city->mayBeAttacked || holder == 0 || !game.relations.IsAtWar(countryId, holder)) return;
                if (city->assignedStrength >= best || !node || node->ownUnitCount > maxUnitsOnFront) return;
                target = city;
                best = city->assignedStrength;
            };
            if (homeNode)
                for (const sCityLink& link : homeNode->links)
                    if (link.type == 0 && link.node >= 0 && link.node < static_cast<int>(nodes.size()) &&
                        nodes[static_cast<size_t>(link.node)].city)
                        consider(nodes[static_cast<size_t>(link.node)].city);
            consider(home);
            if (target) {
                order(*unit, AI_ORDER_ATTACK_CITY, *target, 0);
                // Adding the strength spreads the attackers. With two cities at 0, a unit of
                // strength 5 takes the first; the next unit then sees 5 against 0 and takes the
                // second.
                target->assignedStrength += unit->EffectiveStrength();
            } else {
                unit->computerOrder = AI_ORDER_FRONT_WITHOUT_TARGET;
            }
        } else if (IsCityOnFrontInState(home, 1) || IsCityOnFrontInState(home, 2)) {
            // Weak front: the nearest friendly front city among the linked ones (a later one wins a tie),
            // then the home city when strictly nearer.
            cCity* target = nullptr;
            int best = INT_MAX;
            if (homeNode)
                for (const sCityLink& link : homeNode->links) {
                    if (link.type != 0 || link.node < 0 || link.node >= static_cast<int>(nodes.size())) continue;
                    cCity* city = nodes[static_cast<size_t>(link.node)].city;
                    if (!city || !friendly(city->GetController(*map)) || !IsCityOnFront(city)) continue;
                    const int distance = HexDistance(unit->column, unit->row, city->column, city->row);
                    // For linked cities at distances 4, 3 and 3 the third is chosen; the home city
                    // then replaces it at distance 2 but not at 3.
                    if (distance <= best) {
                        target = city;
                        best = distance;
                    }
                }
            if (friendly(home->GetController(*map)) &&
                HexDistance(unit->column, unit->row, home->column, home->row) < best)
                target = home;
            // When neither a linked city nor the home city is in friendly hands, no order is given
            // here.
            if (target) order(*unit, AI_ORDER_REINFORCE_FRONT, *target, 0);
        } else {
            const cCity* front = FindBestFrontCity(*unit);
            if (front) {
                // FindBestFrontCity measured from this same nearest city and dropped unreachable
                // ones, so the hop count passed on is not negative.
                order(*unit, AI_ORDER_MOVE_TO_FRONT, *front, home->HopsTo(*front));
            } else {
                unit->computerOrder = AI_ORDER_NO_TARGET;
                unit->computerTargetColumn = unit->computerTargetRow = -1;
                unit->computerUltimateTargetColumn = unit->computerUltimateTargetRow = -1;
            }
        }
    }
    Log(L"bu bu 7");
}
