// The installed unit world, the record of unit lists and the unit queries of the map services.
#include "units/unit_world.h"

#include <atomic>

#include "framework/string_base.h"
#include "kit/fatal.h"
#include "units/commander.h"
#include "units/report.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {
std::atomic<cUnitWorld*> gUnitWorld = nullptr;

template <class T>
void DeleteEach(std::vector<T*>& units) {
    for (T* unit : units) delete unit;
    units.clear();
}
}  // namespace

void cUnitWorld::AddReport(sReport) {}

cUnitWorld* SetUnitWorld(cUnitWorld* world) { return gUnitWorld.exchange(world); }

cUnitWorld* UnitWorld() { return gUnitWorld.load(); }

cUnitWorld& RequireUnitWorld() {
    cUnitWorld* world = gUnitWorld.load();
    if (!world) FatalExit(gStringBase.LookupText("error:_unit_rules_without_a_game"), 1);
    return *world;
}

void sUnitLists::DeleteAll() {
    DeleteEach(landUnits);
    DeleteEach(landUnitsOnTransports);
    DeleteEach(landUnitsOnAmphibious);
    DeleteEach(airUnits);
    DeleteEach(navalUnits);
    DeleteEach(landAirPool);
    DeleteEach(navalPool);
    DeleteEach(commanders);
}

sCommander* sUnitLists::FindCommander(int id) const {
    for (sCommander* commander : commanders)
        if (commander->id == id) return commander;
    return nullptr;
}

int cUnitMapServices::UnitOwner(const cUnit& unit) const { return unit.owner; }

int cUnitMapServices::UnitSpottedLevel(const cUnit& unit) const { return unit.spottedLevel; }

float cUnitMapServices::UnitEffectiveStrength(const cUnit& unit) const {
    if (const auto* land = dynamic_cast<const cJednostka*>(&unit)) return land->EffectiveStrength();
    return 0.0f;
}
