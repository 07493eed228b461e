// The computer's convoys: supplies for the groups of cities the land cannot feed.
#include <algorithm>
#include <climits>
#include <vector>

#include "ai/country_ai.h"
#include "countries/country.h"
#include "countries/scenario_constants.h"
#include "game/game.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/game_lock.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "map/sea_graph.h"
#include "map/topography.h"
#include "units/convoy.h"
#include "units/supply_calculator.h"

#include "kit/poison.h"

namespace {

bool IsSupplyCity(const cCity& city) { return city.type == CITY_REGULAR_SUPPLY || city.type == CITY_PORT_SUPPLY; }

// The city's own hex is looked up as a node's main hex; SeaPathLength reads -1 as a city without a
// node and reports no path.
int SeaNodeOf(const cGame& game, const cCity& city) { return game.seaGraph.FindNodeByMainHex(city.column, city.row); }

// The nodes of the strict sea path between the two ports for the country; 0 when there is none.
int SeaPathLength(cGame& game, const cCity& from, const cCity& to, int countryId) {
    const int start = SeaNodeOf(game, from), goal = SeaNodeOf(game, to);
    if (start == -1 || goal == -1 || !game.map) return 0;
    std::vector<int> path;
    if (!game.seaGraph.FindPath(start, goal, countryId, true, path, *game.map)) return 0;
    return static_cast<int>(path.size());
}

}  // namespace

void cCountryAI::CollectConvoySourcePorts(std::vector<cCity*>& out) const {
    // Emptied before the checks, so an early return leaves the caller with no sources and
    // therefore no convoys.
    out.clear();
    cGame& game = AiGame();
    if (!country || !game.map || !game.strategicMovement) return;
    const cMap& map = *game.map;
    const int id = country->id;
    // A member also draws on the supply cities of its alliance's leader.
    int leader = 0;
    // Outside the alliance range, or without a leader, `leader` stays 0. The `owner != 0` test
    // below then keeps unowned supply cities from matching it.
    if (country->alliance >= kAlliesMember && country->alliance <= kCominternMember)
        if (const cCountry* head = game.FindAllianceLeader(country->alliance)) leader = head->id;
    std::vector<const cCity*> supplyCities;
    for (const cCity* city : game.cities) {
        // A supply city counts by its owner, while a port further down counts by its controller,
        // which may be an ally.
        const int owner = city->GetOwner(map);
        if (IsSupplyCity(*city) && owner != 0 && (owner == id || owner == leader)) supplyCities.push_back(city);
    }
    for (cCity* city : game.cities) {
        if (!city->IsPort()) continue;
        const int holder = city->GetController(map);
        if (holder == 0 || (holder != id && !country->IsAlliedWith(game.countries, holder))) continue;
        const bool joined = std::any_of(supplyCities.begin(), supplyCities.end(), [&](const cCity* source) {
            return game.strategicMovement->CitiesInSameGroup(id, city, source);
        });
        if (joined) out.push_back(city);
    }
}

cCity* cCountryAI::FindPortNeedingConvoy(const std::vector<cCity*>& sources) const {
    cGame& game = AiGame();
    if (!country || !game.strategicMovement || !game.convoyTable) return nullptr;
    const int id = country->id;
    // Country ids start at 1 and the supply table at 0, so country 1 reads entry 0. A table too
    // short for the country reads as supply 0, which makes the port a candidate.
    const size_t entry = static_cast<size_t>(id - 1);
    const int fullSupply = country->constants.Int(kSlotFullSupply);
    for (const sTopographyGroup& group : game.strategicMovement->CountryGroups(id)) {
        // One source port or one convoy destination serves the whole group, so a group gets at
        // most one convoy however many of its ports are short.
        const bool served = std::any_of(group.cities.begin(), group.cities.end(), [&](const cCity* city) {
            return std::find(sources.begin(), sources.end(), city) != sources.end() ||
                   game.convoyTable->HasConvoyTo(city, id);
        });
        if (served) continue;
        for (cCity* port : group.cities) {
            if (!port->IsPort()) continue;
            const int supply = entry < port->supplyTable.size() ? port->supplyTable[entry] : 0;
            if (supply >= fullSupply) continue;
            // Any source with a path is enough here; ConvoyActions compares the lengths
            // afterwards.
            for (const cCity* source : sources)
                if (SeaPathLength(game, *source, *port, id) > 0) return port;
        }
    }
    return nullptr;
}

void cCountryAI::ConvoyActions() {
    cGame& game = AiGame();
    if (!country || !game.convoyTable) return;
    // Held for the whole replanning, so no step in here may call Pause, CentreOn or another
    // waiting operation: those stop the process when this thread holds the lock.
    GameLockGuard lock(__FILE__, __LINE__);
    const int id = country->id;
    // Every convoy is planned anew: one to a group that needs none any more would sail on and spend STP.
    game.convoyTable->RemoveConvoysOfCountry(id);
    std::vector<cCity*> sources;
    CollectConvoySourcePorts(sources);
    // The search starts afresh after each convoy. It moves on because HasConvoyTo now marks the
    // group just supplied as served, which is also why the old convoys must go before the first
    // search.
    for (cCity* needy = FindPortNeedingConvoy(sources); needy; needy = FindPortNeedingConvoy(sources)) {
        cCity* best = nullptr;
        int shortest = INT_MAX;
        for (cCity* source : sources) {
            const int length = SeaPathLength(game, *source, *needy, id);
            // Length 0 means no path, not the nearest port. With lengths 0, 7, 5 and 5 the third
            // source wins, since an equal length does not replace an earlier one.
            if (length > 0 && length < shortest) {
                shortest = length;
                best = source;
            }
        }
        if (!best) return;
        // A refusal ends the planning: with no convoy created, the next search would return the
        // same port again and the loop would not end.
        if (game.convoyTable->CreateConvoy(best, needy, id, game.units.nextIds) == -1) {
            Refused(Format(L"a convoy from %s to %s", best->GetName(), needy->GetName()));
            return;
        }
        ++turnCounts.convoysPlanned;
        Log(L"%s sends a supply convoy from %s to %s", country->name, best->GetName(), needy->GetName());
    }
}
