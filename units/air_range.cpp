// The reach of an air unit, which interception, fights and strikes all measure against.
#include "units/unit.h"

#include "countries/country.h"
#include "countries/scenario_constants.h"

#include "kit/poison.h"

namespace {
constexpr int kSlotRangeFactor = 1150;   // row 151, + aircraft level 1-5
constexpr int kSlotBaseRange = 376;      // row 47, value 1 (types 20 and 21)
constexpr int kSlotBomberBaseRange = 378;  // row 47, value 3 (type 22)
}  // namespace

int cUnit::AirRange() const {
    const cCountry* country = GetOwnerCountry();
    const int level = country ? country->techLevel[kTechAircraft] : 0;
    const cScenarioConstants& constants = OwnerConstants();
    const double base = constants.Number(GetType() == kStrategicBomber ? kSlotBomberBaseRange : kSlotBaseRange);
    // A level outside the row reads as a factor of 0: no reach.
    const double factor = (level >= 1 && level <= 5) ? constants.Number(kSlotRangeFactor + level) : 0.0;
    return TruncToInt(factor * base);
}
