// Ships leaving the game: a ship's death with or without its cargo, the kills of a country's ships, and
// the best commander of a sea node handed on to the ships without one.
#include "units/unit.h"

#include <algorithm>
#include <set>

#include "framework/string_base.h"
#include "game/game.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/game_lock.h"
#include "map/sea_graph.h"
#include "units/commander.h"
#include "units/fleet.h"

#include "kit/poison.h"

void cUnit::KillNavalUnit(bool killCargo) {
    auto* ship = dynamic_cast<cJednostkaMorska*>(this);
    cGame* game = CurrentGame();
    if (!ship || !game) return;
    GameLockGuard lock(__FILE__, __LINE__);
    Log(Format(gStringBase.LookupText("killing_%s_naval_unit"), GetName()));
    for (sWezelGrafuMorz& node : game->seaGraph.Nodes()) {
        if (node.shownEnemyUnit == this) node.shownEnemyUnit = nullptr;
        if (node.shownOwnUnit == this) node.shownOwnUnit = nullptr;
    }
    if (cJednostkaLadowa* cargo = ship->carriedUnit) {
        if (killCargo) {
            Log(Format(gStringBase.LookupText("killing_%s_carried_by_transport/amph."), cargo->GetName()));
            cargo->Kill();
        } else {
            cargo->transporter = nullptr;
        }
        ship->carriedUnit = nullptr;
    }
    int node = -1;
    if (cFleet* fleet = ship->fleet) {
        node = fleet->node;
        std::erase(fleet->ships, ship);
        if (fleet->ships.empty()) {
            std::erase(game->fleets, fleet);
            delete fleet;
        }
        ship->fleet = nullptr;
    }
    if (commander) {
        commander->state = kCommanderTravelling;
        commander->unit = nullptr;
        commander = nullptr;
    }
    if (game->seaGraph.IsValidId(node)) game->seaGraph.Node(node).ApplyBestCommander(owner);
    for (auto& country : game->countries) std::erase(country->discoveredUnits, this);
    std::erase(game->units.navalUnits, ship);
    std::erase(game->units.navalPool, ship);
    delete ship;
}

namespace {

// The ship carrying the country's first land unit of the aboard list dies with it. A unit aboard without
// a ship (broken data) dies alone, so that the caller's loop always ends.
bool KillFirstCarried(std::vector<cJednostkaLadowa*>& aboard, int countryId) {
    auto it = std::find_if(aboard.begin(), aboard.end(), [&](const cJednostkaLadowa* u) { return u->owner == countryId; });
    if (it == aboard.end()) return false;
    cJednostkaLadowa* unit = *it;
    if (unit->transporter) {
        unit->transporter->KillNavalUnit(true);
        // Cargo a ship no longer names stays in the list: it goes here.
        if (std::find(aboard.begin(), aboard.end(), unit) == aboard.end()) return true;
    }
    std::erase(aboard, unit);
    unit->transporter = nullptr;
    delete unit;
    return true;
}

}  // namespace

bool cGame::KillFirstTransportedUnitOfCountry(int countryId) {
    return KillFirstCarried(units.landUnitsOnTransports, countryId);
}

bool cGame::KillFirstAmphibiousUnitOfCountry(int countryId) {
    return KillFirstCarried(units.landUnitsOnAmphibious, countryId);
}

bool cGame::KillFirstNavalUnitOfCountry(int countryId) {
    for (cJednostkaMorska* ship : units.navalUnits)
        if (ship->owner == countryId) {
            ship->KillNavalUnit(true);
            return true;
        }
    return false;
}

void sWezelGrafuMorz::ApplyBestCommander(int countryId) {
    cGame* game = CurrentGame();
    if (!game) return;
    if (countryId <= 0) {
        std::set<int> owners;
        for (const cFleet* fleet : game->fleets)
            if (fleet->node == id) owners.insert(fleet->owner);
        for (int owner : owners)
            if (owner > 0) ApplyBestCommander(owner);
        return;
    }
    const sCommander* best = nullptr;
    for (const cFleet* fleet : game->fleets) {
        if (fleet->node != id || fleet->owner != countryId) continue;
        for (const cJednostkaMorska* ship : fleet->ships)
            if (ship->commander && (!best || ship->commander->skill > best->skill)) best = ship->commander;
    }
    for (cFleet* fleet : game->fleets) {
        if (fleet->node != id || fleet->owner != countryId) continue;
        for (cJednostkaMorska* ship : fleet->ships)
            if (!ship->commander) ship->supportCommander = best ? best->id : -1;
    }
}
