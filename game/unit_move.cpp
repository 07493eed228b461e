// Walking a unit along its path: contact with the enemy, the taker of each hex entered, and its capture.
#include "game/unit_move.h"

#include "countries/country.h"
#include "countries/country_list.h"
#include "countries/scenario_constants.h"
#include "map/hex_map.h"
#include "map/map_services.h"
#include "units/unit.h"
#include "units/unit_world.h"

#include "kit/poison.h"

namespace {
// Each Step call walks a unit one hex along its path and decides for which country that hex is
// captured. It returns true while path remains; otherwise it settles the unit on a hex, stores
// that hex in end and clears the move. Separately, cMoveUndo keeps a unit's position and action
// points from before a move, and later which order ended that undo.
constexpr int kSlotCaptureMargin = 1156;  // global block
}

void sUnitMove::Clear() {
    unit = nullptr;
    taker = 0;
    path.clear();
    walked.clear();
}

bool sUnitMove::Step(cUnitWorld& world, std::vector<sHexChange>* changes) {
    if (!unit) return false;
    cMap& map = world.Map();
    const cMapServices& services = MapServices();
    auto* mover = dynamic_cast<cJednostka*>(unit);
    if (!path.empty() && mover && map.IsInside(unit->column, unit->row)) {
        const sHex& left = map.GetHex(unit->column, unit->row);
        // The default taker is the controller of the hex being left, so a unit marching out of an
        // ally's land captures for that ally. The tests below may replace it, and the later ones
        // win.
        taker = left.controller;
        const sPathStep step = path.front();
        const bool inside = map.IsInside(step.column, step.row);
        sHex& entered = map.GetHex(step.column, step.row);
        const bool enemy = inside && entered.unit && entered.unit != unit &&
                           services.IsAtWar(unit->owner, entered.unit->owner);
        // Only a unit at war with the mover stops it; other units are passed through.
        if (!inside || enemy) {
            // Contact: the move ends where the unit stands.
            path.clear();
        } else {
            const cCountry* leftController = world.Countries().ById(left.controller);
            unit->column = step.column;
            unit->row = step.row;
            mover->AddActionPoints(-step.cost);
            walked.push_back({step.column, step.row});
            if (entered.controller != 0 && !services.IsAtWar(unit->owner, entered.controller)) taker = entered.controller;
            const cCountry* owner = world.Countries().ById(unit->owner);
            // Strength is compared with the controller of the hex left, not of the one entered:
            // with a margin of 20, an owner at 50 takes for itself if that controller has 30 or
            // less.
            if (owner && leftController &&
                owner->politicalStrength >= leftController->politicalStrength +
                                                world.GlobalConstants().Int(kSlotCaptureMargin))
                taker = unit->owner;
            // A hex held by someone other than its owner goes back to an owner allied with the
            // taker: owned by 3, held by 7, entered for 1, it goes to 3.
            if (entered.controller != entered.owner && taker != 0 && taker != entered.controller &&
                taker != entered.owner && entered.owner != 0 && services.IsAlliedWith(entered.owner, taker))
                taker = entered.owner;
            // Nobody takes a hex for no country.
            if (taker != 0) map.CaptureHex(taker, step.column, step.row, changes);
            path.erase(path.begin());
        }
    } else {
        path.clear();
    }
    if (!path.empty()) return true;

    // The move never ends on a hex another unit holds (passed through, or met an unseen enemy beyond it):
    // the unit steps back along its walk to the last free hex.
    while (walked.size() > 1) {
        // Only the position goes back: action points spent and hexes captured stay as they are.
        // The first hex of the walk is the limit, even if occupied.
        const sHexCoord at = walked.back();
        const sHex& hex = map.GetHex(at.column, at.row);
        if (!hex.unit || hex.unit == unit) break;
        walked.pop_back();
        unit->column = walked.back().column;
        unit->row = walked.back().row;
    }
    if (map.IsInside(unit->column, unit->row) && !map.GetHex(unit->column, unit->row).unit)
        map.GetHex(unit->column, unit->row).unit = unit;
    // Read before Clear drops the unit; Clear leaves end alone for the caller.
    end = {unit->column, unit->row};
    Clear();
    return false;
}

void cMoveUndo::Record(cUnit& moving) {
    Forget();
    unit = &moving;
    const auto* unitWithPoints = dynamic_cast<const cJednostka*>(&moving);
    actionPoints = unitWithPoints ? unitWithPoints->GetActionPoints() : 0;
    column = moving.column;
    row = moving.row;
}

void cMoveUndo::EndBy(eUndoEnd order) {
    // Copied first, since Forget drops the recorded unit.
    const cUnit* moved = unit;
    Forget();
    if (!moved) return;
    ended = order;
    endedCategory = moved->GetCategory();
    endedId = moved->id;
}

eUndoEnd cMoveUndo::EndedFor(const cUnit& of) const {
    // Matched by category and ID, so no pointer to the moved unit has to stay valid.
    return of.GetCategory() == endedCategory && of.id == endedId ? ended : eUndoEnd::kNone;
}
