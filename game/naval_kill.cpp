// Ships leaving the game: a ship's death with or without its cargo, the kills of a country's ships, and
// the best commander of a sea node handed on to the ships without one.
#include "game/naval_kill.h"

#include <algorithm>
#include <set>
#include <vector>

#include "framework/string_base.h"
#include "game/game.h"
#include "game/sea_battle.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/game_lock.h"
#include "map/sea_graph.h"
#include "units/commander.h"
#include "units/fleet.h"
#include "units/naval_visibility.h"
#include "units/unit.h"

#include "kit/poison.h"

void KillNavalUnit(cUnit& unit, bool killCargo) {
    auto* ship = dynamic_cast<cJednostkaMorska*>(&unit);
    cGame* game = CurrentGame();
    if (!ship || !game) return;
    GameLockGuard lock(__FILE__, __LINE__);
    Log(Format(gStringBase.LookupText("killing_%s_naval_unit"), unit.GetName()));
    // A sea battle and the sea-battle generator hold the ship: it leaves them first.
    SeaBattleShipLeaves(*ship);
    // The nodes showing the ship forget it now and show another once it is gone.
    std::vector<sWezelGrafuMorz*> showing;
    for (sWezelGrafuMorz& node : game->seaGraph.Nodes()) {
        if (node.shownEnemyUnit != &unit && node.shownOwnUnit != &unit) continue;
        if (node.shownEnemyUnit == &unit) node.shownEnemyUnit = nullptr;
        if (node.shownOwnUnit == &unit) node.shownOwnUnit = nullptr;
        showing.push_back(&node);
    }
    if (cJednostkaLadowa* cargo = ship->carriedUnit) {
        if (killCargo) {
            Log(Format(gStringBase.LookupText("killing_%s_carried_by_transport/amph."), cargo->GetName()));
            cargo->Kill();
        } else {
            cargo->SetTransporter(nullptr);
        }
        ship->carriedUnit = nullptr;
    }
    int node = -1;
    if (cFleet* fleet = ship->fleet) {
        node = fleet->node;
        std::erase(fleet->ships, ship);
        if (fleet->ships.empty()) cFleet::Destroy(fleet);
        ship->fleet = nullptr;
    }
    unit.LeaveCommander();
    if (game->seaGraph.IsValidId(node)) ApplyBestCommander(game->seaGraph.Node(node), unit.owner);
    for (auto& country : game->countries) std::erase(country->discoveredUnits, &unit);
    std::erase(game->units.navalUnits, ship);
    std::erase(game->units.navalPool, ship);
    for (sWezelGrafuMorz* node : showing) PickDisplayedUnits(*node, true, true);
    game->UnitRemoved(unit);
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
        KillNavalUnit(*unit->transporter, true);
        // Cargo a ship no longer names stays in the list: it goes here.
        if (std::find(aboard.begin(), aboard.end(), unit) == aboard.end()) return true;
    }
    std::erase(aboard, unit);
    unit->SetTransporter(nullptr);
    unit->LeaveCommander();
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
            KillNavalUnit(*ship, true);
            return true;
        }
    return false;
}

void ApplyBestCommander(sWezelGrafuMorz& node, int countryId) {
    cGame* game = CurrentGame();
    if (!game) return;
    if (countryId <= 0) {
        std::set<int> owners;
        for (const cFleet* fleet : game->fleets)
            if (fleet->node == node.id) owners.insert(fleet->owner);
        for (int owner : owners)
            if (owner > 0) ApplyBestCommander(node, owner);
        return;
    }
    const sCommander* best = nullptr;
    for (const cFleet* fleet : game->fleets) {
        if (fleet->node != node.id || fleet->owner != countryId) continue;
        for (const cJednostkaMorska* ship : fleet->ships)
            if (ship->commander && (!best || ship->commander->skill > best->skill)) best = ship->commander;
    }
    for (cFleet* fleet : game->fleets) {
        if (fleet->node != node.id || fleet->owner != countryId) continue;
        for (cJednostkaMorska* ship : fleet->ships)
            if (!ship->commander) ship->supportCommander = best ? best->id : -1;
    }
}
