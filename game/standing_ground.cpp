// Who may no longer stand or lie where they are: the one pass after a change of who is allied with or at war
// with whom.
#include "game/standing_ground.h"

#include <vector>

#include "game/fleet_port.h"
#include "game/game.h"
#include "kit/console.h"
#include "map/hex_map.h"
#include "units/unit.h"

#include "kit/poison.h"

void LeaveForbiddenGround(cGame& game) {
    if (!game.map) return;
    const cMap& map = *game.map;
    // Collected first: a unit that leaves takes itself out of the list being walked.
    std::vector<cUnit*> leaving;
    auto collect = [&](cUnit* unit) {
        if (map.IsInside(unit->column, unit->row) && !unit->MayStandOn(map.GetHex(unit->column, unit->row)))
            leaving.push_back(unit);
    };
    for (cJednostkaLadowa* unit : game.units.landUnits) collect(unit);
    for (cJednostkaLotnicza* unit : game.units.airUnits) collect(unit);
    for (cUnit* unit : leaving) {
        Log(L"%s (ID=%i) of country %i may no longer stand on (%i, %i), held by country %i: it leaves for the reserve",
            unit->GetName(), unit->id, unit->owner, unit->column, unit->row,
            int{map.GetHex(unit->column, unit->row).controller});
        game.UnitLeavesForPool(*unit);
    }
    FleetsLeaveEnemyPorts(game);
}

void cGame::WarBegun(int, int) { LeaveForbiddenGround(*this); }

void cGame::AllianceChanged(int) { LeaveForbiddenGround(*this); }
