// The computer player's diplomacy and planned wars: its alliance-entry policy and pressure on listed
// countries, the build-up of forces at staging cities for its target hexes, and the declarations once
// enough of them stand in position. Every act goes through the game's checked diplomatic order.
#include "ai/country_ai.h"

#include <algorithm>
#include <climits>

#include "ai/ai_orders.h"
#include "countries/country.h"
#include "countries/country_list.h"
#include "countries/diplomacy.h"
#include "countries/relations.h"
#include "game/diplomacy_order.h"
#include "game/game.h"
#include "game/game_host.h"
#include "kit/console.h"
#include "kit/format.h"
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

// A share of units in position above this declares the planned wars.
constexpr double kReadyShare = 0.7;
// A country's entry is delayed only above this.
constexpr int kDelayAbove = 20;
// A country of another leaning is pressed only from this entry on.
constexpr int kPressFrom = 30;

bool TargetOnMap(const cMap& map, const sCountryAiData::sTarget& target, const cCountry& country) {
    if (map.IsInside(target.a, target.b)) return true;
    Log(L"WARNING: %s's target hex (%i,%i) lies off the map", country.name, target.a, target.b);
    return false;
}

}  // namespace

void cCountryAI::ConductDiplomacy() {
    cGame& game = AiGame();
    if (!country) return;
    const int id = country->id;
    // The act and its box; the box is the host's, shown without the game lock.
    auto act = [&](eDiplomacyAct what, int targetId) {
        const sDiplomacyResult result = CarryOutDiplomacy(game, what, targetId);
        if (!result.done) {
            Refused(Format(L"diplomacy order %i on country %i: %s", static_cast<int>(what), targetId, result.text));
            return false;
        }
        // The act is news (the figures it changes are on every player's diplomacy panel); a human country
        // pressed hears of it wherever its player plays.
        std::vector<const cCountry*> concerned;
        if (targetId != id) concerned.push_back(game.countries.ById(targetId));
        game.TellNews(concerned, country->name, result.text);
        return true;
    };
    bool delay = false, hasten = false;
    {
        GameLockGuard lock(__FILE__, __LINE__);
        const sDiplomacyWorld world = DiplomacyWorldOf(game);
        if (country->aiData.allianceEntryPolicy == 0)
            delay = country->allianceEntry > kDelayAbove && CanDelayAllianceEntry(world, id).allowed;
        else if (country->aiData.allianceEntryPolicy == 1)
            hasten = CanHastenAllianceEntry(world, id).allowed;
    }
    if (delay && act(eDiplomacyAct::kDelayEntry, id)) ++turnCounts.delays;
    if (hasten && act(eDiplomacyAct::kHastenEntry, id)) ++turnCounts.hastenings;

    const std::vector<int> pressed = country->aiData.countriesToPress;
    for (int targetId : pressed) {
        bool press = false;
        {
            GameLockGuard lock(__FILE__, __LINE__);
            const cCountry* target = game.countries.ById(targetId);
            if (!target) {
                Log(L"WARNING: %s presses country %i, which does not exist", country->name, targetId);
                continue;
            }
            if (!CanExertPressure(DiplomacyWorldOf(game), id, targetId).allowed) continue;
            press = target->HasSimilarOrientation(*country) || target->allianceEntry >= kPressFrom;
        }
        if (press && act(eDiplomacyAct::kExertPressure, targetId)) ++turnCounts.pressures;
    }
}

void cCountryAI::DeclareWars() {
    cGame& game = AiGame();
    cMap* map = game.GetMap();
    if (!map || !country || country->aiData.currentTargets.empty()) return;
    int building = 0, ready = 0;
    for (const cJednostkaLadowa* unit : ownLandUnits) {
        building += unit->computerOrder == AI_ORDER_BUILD_UP_FOR_ATTACK;
        ready += unit->computerOrder == AI_ORDER_IN_POSITION_FOR_ATTACK;
    }
    turnCounts.ready += ready;
    const double share = building + ready > 0 ? static_cast<double>(ready) / (building + ready) : 0.0;
    if (share <= kReadyShare) return;
    const std::vector<sCountryAiData::sTarget> targets = country->aiData.currentTargets;
    for (const sCountryAiData::sTarget& target : targets) {
        if (!TargetOnMap(*map, target, *country)) continue;
        int controller = 0;
        {
            GameLockGuard lock(__FILE__, __LINE__);
            controller = map->GetHex(target.a, target.b).controller;
            // Several targets in one country: the war is declared once, the later ones are at war already.
            if (controller == 0 || !CanDeclareWar(DiplomacyWorldOf(game), country->id, controller).allowed) continue;
        }
        const sDiplomacyResult result = CarryOutDiplomacy(game, eDiplomacyAct::kDeclareWar, controller);
        if (!result.done) {
            Refused(Format(L"declaration of war on country %i: %s", controller, result.text));
            continue;
        }
        ++turnCounts.declarations;
        game.Host().SleepDelay("ai4", 2000);
    }
}

void cCountryAI::BuildUpInvasionForces() {
    cGame& game = AiGame();
    cMap* map = game.GetMap();
    if (!map || !country) return;
    const int id = country->id;
    auto friendly = [&](int holder) { return holder == id || (holder != 0 && country->IsAlliedWith(game.countries, holder)); };

    // Targets that need no more preparation go: in own or allied hands, or of a country at war already.
    {
        GameLockGuard lock(__FILE__, __LINE__);
        auto& targets = country->aiData.currentTargets;
        std::vector<sCountryAiData::sTarget> kept;
        for (const sCountryAiData::sTarget& target : targets) {
            if (!map->IsInside(target.a, target.b)) {
                kept.push_back(target);  // left for the data's owner to mend; skipped below
                continue;
            }
            const int owner = map->GetHex(target.a, target.b).owner;
            const bool done = owner != 0 && (friendly(owner) || game.relations.IsAtWar(id, owner));
            if (!done) kept.push_back(target);
        }
        targets = std::move(kept);
    }
    if (country->aiData.currentTargets.empty()) return;

    struct sStaging {
        const cCity* city = nullptr;
        int limit = -1;
        float gathered = 0.0f;
    };
    std::vector<sStaging> staging;
    auto& nodes = game.citiesDiagram.Nodes();
    for (const sCountryAiData::sTarget& target : country->aiData.currentTargets) {
        if (!TargetOnMap(*map, target, *country)) continue;
        const cCity* city = game.controller.topography.NearestCity(target.a, target.b);
        if (!city) {
            Log(L"WARNING: Target hex (%i,%i) does not belong to any city!", target.a, target.b);
            continue;
        }
        const cCity* chosen = nullptr;
        if (friendly(city->GetController(*map))) {
            chosen = city;
        } else if (city->nodeIndex >= 0 && city->nodeIndex < static_cast<int>(nodes.size())) {
            int best = INT_MAX;
            for (const sCityLink& link : nodes[static_cast<size_t>(city->nodeIndex)].links) {
                if (link.node < 0 || link.node >= static_cast<int>(nodes.size())) continue;
                const cCity* linked = nodes[static_cast<size_t>(link.node)].city;
                if (!linked || !friendly(linked->GetController(*map))) continue;
                const int distance = HexDistance(linked->column, linked->row, target.a, target.b);
                if (distance < best) {
                    best = distance;
                    chosen = linked;
                }
            }
        }
        if (chosen) staging.push_back({chosen, target.c, 0.0f});
    }
    if (staging.empty()) {
        Log(L"WARNING: cannot build up forces for invasion! No own/allied cities near invasion target!");
        return;
    }

    if (!game.strategicMovement) return;
    const sStrategicWorld world = game.StrategicWorld();
    BuildUnitLists();
    for (cJednostkaLadowa* unit : ownLandUnits) {
        const int order = unit->computerOrder;
        if (order != AI_ORDER_NONE && order != AI_ORDER_NO_TARGET && order != AI_ORDER_MOVE_TO_FRONT &&
            order != AI_ORDER_FRONT_WITHOUT_TARGET)
            continue;
        const cCity* best = nullptr;
        int bestHops = INT_MAX;
        for (const sStaging& entry : staging) {
            if (entry.limit != -1 && entry.gathered >= static_cast<float>(entry.limit)) continue;
            if (!SameStrategicGroup(*game.strategicMovement, world, *unit, *entry.city)) continue;
            const int hops = unit->HopsToCity(entry.city->column, entry.city->row);
            // An unreachable city (-1) never counts as the nearest.
            if (hops >= 0 && hops < bestHops) {
                best = entry.city;
                bestHops = hops;
            }
        }
        if (!best) continue;
        {
            GameLockGuard lock(__FILE__, __LINE__);
            unit->FindPathForOrder(AI_ORDER_BUILD_UP_FOR_ATTACK, best->column, best->row, bestHops);
        }
        // A unit that found no way to the staging city stays where it is: it gathers nothing, and the
        // strength still wanted is left for the units that can come.
        if (unit->computerOrder != AI_ORDER_BUILD_UP_FOR_ATTACK) continue;
        ++turnCounts.staged;
        for (sStaging& entry : staging)
            if (entry.city == best && entry.limit != -1 && entry.gathered < static_cast<float>(entry.limit))
                entry.gathered += unit->EffectiveStrength();
    }
}
