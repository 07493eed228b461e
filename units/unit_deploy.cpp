// Putting a unit of a reserve pool on the map.
#include "units/unit_deploy.h"

#include <algorithm>

#include "framework/string_base.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/text_codec.h"
#include "units/unit.h"
#include "units/unit_world.h"

#include "kit/poison.h"

namespace {

// Ships are sought in navalPool and other units in landAirPool, by pointer, so a copy of a pooled
// unit does not count. The ship cast alone decides: a ship missing from navalPool is not sought in
// landAirPool.
bool InPool(const cUnit& unit, const sUnitLists& units) {
    if (const auto* ship = dynamic_cast<const cJednostkaMorska*>(&unit))
        return std::find(units.navalPool.begin(), units.navalPool.end(), ship) != units.navalPool.end();
    const auto* other = dynamic_cast<const cJednostka*>(&unit);
    return other && std::find(units.landAirPool.begin(), units.landAirPool.end(), other) != units.landAirPool.end();
}

}  // namespace

std::wstring DeployReadinessRefusal(cUnit& unit, int countryId) {
    cUnitWorld* world = UnitWorld();
    if (!world) return L"no game";
    if (unit.owner != countryId) return Format(L"%s belongs to another country", unit.GetName());
    if (!InPool(unit, world->Units())) return Format(L"%s is not in a reserve pool", unit.GetName());
    if (unit.availableIn > 0) return gStringBase.LookupText("units_mgr_deploy_hint_not_ready_to_deploy");
    // Last, because it marks hexes instead of just reading the unit; DeployRefusal relies on those
    // marks for its target test.
    if (unit.MarkStrategicMoveTargets(false) == 0)
        return gStringBase.LookupText("units_mgr_deploy_hint_no_destination_hexes");
    return {};
}

std::wstring DeployRefusal(cUnit& unit, const sDeployTarget& target, int countryId) {
    // Must run before the target test: for a land or air unit it also renews the marks that
    // IsStrategicMoveHex reads below.
    std::wstring refusal = DeployReadinessRefusal(unit, countryId);
    if (!refusal.empty()) return refusal;
    if (auto* ship = dynamic_cast<cJednostkaMorska*>(&unit)) {
        // A ship is judged by seaNode alone; column and row are ignored, as seaNode is for the
        // others.
        const auto why = ship->CheckFormFleet(target.seaNode);
        if (why != cJednostkaMorska::eFormFleetRefusal::kNone)
            return DecodeUtf8(cJednostkaMorska::FormFleetRefusalText(why));
        return {};
    }
    if (!unit.IsStrategicMoveHex(target.column, target.row))
        return Format(L"(%i,%i) is no free hex at a city of the owner", target.column, target.row);
    return {};
}

std::wstring DeployFromPool(cUnit& unit, const sDeployTarget& target, int countryId) {
    // The whole check is repeated at the moment of placing, so an answer the caller got earlier
    // need not still hold.
    std::wstring refusal = DeployRefusal(unit, target, countryId);
    if (!refusal.empty()) {
        Log(L"ERROR: deploying %s refused: %s", unit.GetName(), refusal);
        return refusal;
    }
    if (auto* ship = dynamic_cast<cJednostkaMorska*>(&unit)) {
        ship->FormFleet(target.seaNode);
        return {};
    }
    if (!unit.DeployNearCity(target.column, target.row)) return L"the unit could not be placed";
    return {};
}
