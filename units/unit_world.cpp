// The installed unit world, the record of unit lists and the unit queries of the map services.
#include "units/unit_world.h"

#include <algorithm>
#include <atomic>

#include "framework/string_base.h"
#include "kit/fatal.h"
#include "kit/own_services.h"
#include "kit/format.h"
#include "kit/stored_ranges.h"
#include "units/fleet.h"
#include "units/object_ids.h"
#include "units/commander.h"
#include "units/report.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {
cServiceSlot<cUnitWorld> gUnitWorld;

// Emptying the vector after the deletes lets DeleteAll run again, as the destructor does after an
// explicit call, without deleting a unit twice.
template <class T>
void DeleteEach(std::vector<T*>& units) {
    for (T* unit : units) delete unit;
    units.clear();
}
}  // namespace

void cUnitWorld::AddReport(sReport) {}

cUnitWorld* SetUnitWorld(cUnitWorld* world) { return gUnitWorld.Exchange(world); }

cUnitWorld* UnitWorld() { return gUnitWorld.Get(); }

cUnitWorld& RequireUnitWorld() {
    cUnitWorld* world = gUnitWorld.Get();
    // The dereference below relies on FatalExit not returning.
    if (!world) FatalExit(gStringBase.LookupText("error:_unit_rules_without_a_game"), 1);
    return *world;
}

// Counts up until the counter reaches kMaxObjectId, and only then calls usedIds and reuses the
// smallest free ID. From that point the counter no longer moves, so a new object must be in the
// lists usedIds reads before the next call, or the same ID is handed out again.
int TakeObjectId(int& counter, const std::function<std::vector<int>()>& usedIds) {
    if (counter < kMaxObjectId) return ++counter;
    counter = kMaxObjectId;
    std::vector<int> used = usedIds();
    std::sort(used.begin(), used.end());
    // Walks the sorted IDs to the first gap: for 1, 2, 2, 4 free rises to 3, the second 2 changes
    // nothing, and 4 ends the loop with 3. IDs below 1 are passed over.
    int free = 1;
    for (int id : used) {
        if (id > free) break;
        if (id == free) ++free;
    }
    if (free > kMaxObjectId) FatalExit(Format(L"ERROR: every ID from 1 to %i is taken", kMaxObjectId), 1);
    return free;
}

namespace {

// A negative category takes the whole list; otherwise only matching units count, because
// landAirPool mixes land and air units, whose IDs are counted separately.
template <class List>
void AddIds(std::vector<int>& ids, const List& list, int category) {
    for (const auto* unit : list)
        if (category < 0 || unit->GetCategory() == category) ids.push_back(unit->id);
}

}  // namespace

// Each list that can hold a land unit has to be read here, or an ID still in use could be given
// out.
int TakeLandId(sUnitLists& units) {
    return TakeObjectId(units.nextIds.land, [&units] {
        std::vector<int> ids;
        AddIds(ids, units.landUnits, -1);
        AddIds(ids, units.landUnitsOnTransports, -1);
        AddIds(ids, units.landUnitsOnAmphibious, -1);
        AddIds(ids, units.landAirPool, kCategoryLand);
        return ids;
    });
}

int TakeAirId(sUnitLists& units) {
    return TakeObjectId(units.nextIds.air, [&units] {
        std::vector<int> ids;
        AddIds(ids, units.airUnits, -1);
        AddIds(ids, units.landAirPool, kCategoryAir);
        return ids;
    });
}

int TakeNavalId(sUnitLists& units) {
    return TakeObjectId(units.nextIds.naval, [&units] {
        std::vector<int> ids;
        AddIds(ids, units.navalUnits, -1);
        AddIds(ids, units.navalPool, -1);
        return ids;
    });
}

int TakeFleetId(sUnitLists& units, const std::vector<cFleet*>* fleets) {
    // Fleets live outside sUnitLists, hence the separate parameter; a null list counts as no IDs
    // in use.
    return TakeObjectId(units.nextIds.fleet, [fleets] {
        std::vector<int> ids;
        if (fleets)
            for (const cFleet* fleet : *fleets) ids.push_back(fleet->id);
        return ids;
    });
}

// A unit must be in just one of these lists, since a pointer held in two would be deleted twice.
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
