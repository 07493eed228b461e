// Land units aboard ships: putting a loaded unit aboard the ship its file names.
#include "units/unit.h"

#include "framework/string_base.h"
#include "kit/console.h"
#include "kit/fatal.h"
#include "kit/format.h"
#include "map/hex_map.h"
#include "units/unit_world.h"

#include "kit/poison.h"

void cJednostkaLadowa::SetTransporter(cJednostkaMorska* ship) {
    transporter = ship;
    transporterId = ship ? ship->id : -1;
}

void cUnit::LoadIntoTransporterById() {
    auto* land = dynamic_cast<cJednostkaLadowa*>(this);
    if (!land || land->transporterId == -1) return;
    cUnitWorld& world = RequireUnitWorld();
    sUnitLists& units = world.Units();

    cJednostkaMorska* ship = nullptr;
    for (cJednostkaMorska* candidate : units.navalUnits)
        if (candidate->id == land->transporterId) ship = candidate;
    // The unit files are outside input: a carrier that is not there would leave the unit nowhere.
    if (!ship)
        FatalExit(Format(L"ERROR: land unit %s (ID=%i) is aboard the ship with ID=%i, but there is no such ship",
                         GetName(), id, land->transporterId),
                  1);
    if (ship->carriedUnit && ship->carriedUnit != land)
        FatalExit(Format(L"ERROR: land unit %s (ID=%i) is aboard %s (ID=%i), which already carries %s (ID=%i)",
                         GetName(), id, ship->GetName(), ship->id, ship->carriedUnit->GetName(),
                         ship->carriedUnit->id),
                  1);

    Log(Format(gStringBase.LookupText("loading_%s_into_%s"), GetName(), ship->GetName()));
    std::vector<cJednostkaLadowa*>* aboard = nullptr;
    if (ship->GetType() == kCargoShip) aboard = &units.landUnitsOnTransports;
    else if (ship->GetType() == kAmphibiousShip) aboard = &units.landUnitsOnAmphibious;
    if (!aboard) {
        Log(Format(gStringBase.LookupText("%s_is_supposed_to_be_loaded_into_%s"), GetName(), ship->GetName()));
        FatalExit(gStringBase.LookupText(
                      "but_this_isn't_transport_or_amphib._fleet._data_integrity_error!_game_terminated."),
                  1);
    }

    // A unit the file also placed on a hex must not stay there: the hex would hold a unit at sea.
    cMap& map = world.Map();
    if (map.IsInside(column, row) && map.GetHex(column, row).unit == this) map.GetHex(column, row).unit = nullptr;
    ship->carriedUnit = land;
    land->SetTransporter(ship);
    inReserve = false;
    column = -1;
    row = -1;
    spottedLevel = 0;
    aboard->push_back(land);
}
