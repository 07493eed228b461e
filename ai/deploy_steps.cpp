// The computer player's deployment: the ready units of its pools go on the map through the game's checked
// deployment, land units to the weakest front city, air units to the richest city behind the fronts, ships
// to the first own port that takes them.
#include "ai/country_ai.h"

#include <algorithm>

#include "countries/country.h"
#include "game/game.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/game_lock.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "map/sea_graph.h"
#include "units/unit.h"
#include "units/unit_deploy.h"

#include "kit/poison.h"

namespace {

constexpr int kSlotDeploySupply = 381;

// Both must match, so a hex the country controls but another owns does not count.
bool OwnAndHeld(const sHex& hex, int countryId) { return hex.controller == countryId && hex.owner == countryId; }

// A template because the land and air pool and the naval pool hold different pointer types; only
// addresses are compared.
template <class List>
bool StillListed(const List& list, const cUnit* unit) {
    return std::find(list.begin(), list.end(), unit) != list.end();
}

}  // namespace

// Gives at most one candidate per city: its own hex if empty, otherwise the first empty held
// neighbour in direction order. The candidates follow the order of game.cities, which later
// settles ties between equal cities.
void cCountryAI::ListDeploymentCities(std::vector<sDeployCandidate>& candidates) const {
    cGame& game = AiGame();
    candidates.clear();
    const cMap& map = *game.map;
    const int id = country->id;
    const bool atWar = IsAtAnyWar(game, id);
    // Whole-number division: a constant of 25 gives 12, and a city with supply 12 still passes.
    const int halfSupply = country->constants.Int(kSlotDeploySupply) / 2;
    // The city tables start at country 1, so country 3 reads entry 2. A table too short for the
    // slot counts as supply 0 and no convoy.
    const size_t slot = static_cast<size_t>(id - 1);
    for (cCity* city : game.cities) {
        if (!city || city->type == CITY_RESOURCES || !map.IsInside(city->column, city->row)) continue;
        const sHex& cityHex = map.GetHex(city->column, city->row);
        if (!OwnAndHeld(cityHex, id)) continue;
        if (atWar) {
            const int supply = slot < city->supplyTable.size() ? city->supplyTable[slot] : 0;
            const bool convoy = slot < city->convoyFlags.size() && city->convoyFlags[slot];
            if (supply < halfSupply || convoy) continue;
        }
        if (!cityHex.unit) {
            candidates.push_back({city, city->column, city->row});
            continue;
        }
        for (int direction = 0; direction < kHexDirections; ++direction) {
            const sHex* hex = map.GetNeighbour(city->column, city->row, direction);
            if (hex && !hex->unit && OwnAndHeld(*hex, id)) {
                // City and hex are kept apart: the choosers judge the city, while the deployment
                // uses the hex, which may lie beside it.
                candidates.push_back({city, hex->column, hex->row});
                break;
            }
        }
    }
}

// The result points into `candidates`, so it is valid only until that list changes; it is null
// only for an empty list. Strengths 40, 25 and 25 pick the second city, as a tie keeps the earlier
// one. At peace, or with no candidate on a front, the most production points decide.
const sDeployCandidate* cCountryAI::ChooseLandDeploymentCity(const std::vector<sDeployCandidate>& candidates) const {
    // Fronts of an earlier war turn are no fronts at peace.
    const bool atWar = IsAtAnyWar(AiGame(), country->id);
    const sDeployCandidate* best = nullptr;
    int weakest = 0;
    if (atWar)
        for (const sDeployCandidate& c : candidates) {
            int strength = 0;
            if (!GetFrontNodeStrength(c.city, strength)) continue;
            if (!best || strength < weakest) {
                best = &c;
                weakest = strength;
            }
        }
    if (best) return best;
    for (const sDeployCandidate& c : candidates)
        if (!best || c.city->productionPoints > best->city->productionPoints) best = &c;
    return best;
}

const sDeployCandidate* cCountryAI::ChooseAirDeploymentCity(const std::vector<sDeployCandidate>& candidates) const {
    const bool atWar = IsAtAnyWar(AiGame(), country->id);
    const sDeployCandidate* best = nullptr;
    for (const sDeployCandidate& c : candidates) {
        if (atWar && IsCityOnFront(c.city)) continue;
        if (!best || c.city->productionPoints > best->city->productionPoints) best = &c;
    }
    if (best) return best;
    // With candidates present this is reached only at war when all their cities are on a front;
    // the richest of them then serves after all.
    for (const sDeployCandidate& c : candidates)
        if (!best || c.city->productionPoints > best->city->productionPoints) best = &c;
    return best;
}

// Places one unit per round under the lock, then releases it before the camera moves and the
// pauses run. Candidates are listed anew each round, because the unit just placed may have filled
// a hex.
void cCountryAI::DeployPoolUnits(bool land) {
    cGame& game = AiGame();
    std::vector<sDeployCandidate> candidates;
    for (int placed = 0; placed < kMaxDeploymentsPerStep; ++placed) {
        cJednostka* unit = nullptr;
        bool shown = false;
        {
            GameLockGuard lock(__FILE__, __LINE__);
            // The first unit of the kind that is ready: a unit still on its way waits, whoever bought it.
            for (cJednostka* waiting : game.units.landAirPool)
                if (waiting->owner == country->id && (waiting->GetCategory() == kCategoryLand) == land &&
                    waiting->availableIn < 1) {
                    unit = waiting;
                    break;
                }
            if (!unit) return;
            ListDeploymentCities(candidates);
            const sDeployCandidate* target = land ? ChooseLandDeploymentCity(candidates) : ChooseAirDeploymentCity(candidates);
            if (!target) return;
            // The candidates follow the deployment's own rule for its hexes, so the order's check agrees.
            const sDeployTarget where{target->column, target->row, 0};
            const std::wstring refusal = DeployFromPool(*unit, where, country->id);
            if (!refusal.empty()) {
                Refused(L"deployment of " + unit->GetName() + L": " + refusal);
                // Going on would pick the same unit again, since the search takes the first ready
                // one in the pool.
                return;
            }
            // Leaving the pool is what moves the loop on to the next unit; one still listed could
            // be deployed again.
            if (StillListed(game.units.landAirPool, unit)) {
                Log(L"ERROR: %s stays in the pool after its deployment; the deployment stops", unit->GetName());
                return;
            }
            ++turnCounts.deployed;
            Log(L"[AI]: %s - %s deployed at %s", country->name, unit->GetName(), target->city->GetName());
            // Cleared so that the test below does not rest on a level left from before.
            unit->spottedLevel = 0;
            unit->UpdateSpottedBy(game.ViewingCountry());
            shown = unit->IsSpotted() && game.controller.showActions;
            // Seen only once the camera has arrived.
            if (shown) unit->spottedLevel = 0;
        }
        if (!shown) continue;
        CentreOn(unit->column, unit->row);
        Pause("Delay/AIDeployBefore");
        {
            // The lock was released for the camera and the pause, so this write needs it again.
            GameLockGuard lock(__FILE__, __LINE__);
            unit->spottedLevel = 6;
        }
        Pause("Delay/AIDeployAfter");
    }
}

void cCountryAI::DeployLandUnits() { DeployPoolUnits(true); }

// False takes whatever in the shared pool is not of the land category.
void cCountryAI::DeployAirUnits() { DeployPoolUnits(false); }

// Holds one lock throughout, as no camera move or pause comes between ships. Only the first ready
// ship is considered each round: if no port takes it, the step ends and later ships wait.
void cCountryAI::DeployNewUnits() {
    cGame& game = AiGame();
    GameLockGuard lock(__FILE__, __LINE__);
    const cMap& map = *game.map;
    for (int placed = 0; placed < kMaxDeploymentsPerStep; ++placed) {
        cJednostkaMorska* ship = nullptr;
        for (cJednostkaMorska* waiting : game.units.navalPool)
            if (waiting->owner == country->id && waiting->availableIn < 1) {
                ship = waiting;
                break;
            }
        if (!ship) return;
        // The first own port of the sea graph that is large enough for the ship.
        const sWezelGrafuMorz* port = nullptr;
        for (const sWezelGrafuMorz& node : game.seaGraph.Nodes()) {
            if (!node.IsPort() || !map.IsInside(node.column, node.row)) continue;
            if (map.GetHex(node.column, node.row).controller != country->id) continue;
            // Asks with the same target that DeployFromPool gets below: the port goes by its node
            // id, with -1 in both hex fields. Land and air units do the reverse, giving a hex and
            // 0 for the port.
            if (!DeployRefusal(*ship, {-1, -1, node.id}, country->id).empty()) continue;
            port = &node;
            break;
        }
        if (!port) return;
        const cCity* city = map.GetHex(port->column, port->row).city;
        // A port hex may have no city; the node's own name then goes to the log.
        Log(L"%s is deploying %s in %s", country->name, ship->GetName(), city ? city->GetName() : port->name);
        const std::wstring refusal = DeployFromPool(*ship, {-1, -1, port->id}, country->id);
        if (!refusal.empty()) {
            Refused(L"deployment of " + ship->GetName() + L": " + refusal);
            return;
        }
        if (StillListed(game.units.navalPool, ship)) {
            Log(L"ERROR: %s stays in the pool after its deployment; the deployment stops", ship->GetName());
            return;
        }
        Log(L"Deployment succesful.");
        ++turnCounts.deployed;
    }
}
