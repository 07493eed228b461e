/*
 * Builds a unit's owner and type names afresh on each call, from its country and its type.
 */
#include "units/unit_names.h"

#include "countries/country.h"
#include "units/unit.h"
#include "units/unit_types.h"

#include "kit/poison.h"

std::wstring OwnerName(const cUnit& unit) {
    const cCountry* country = unit.GetOwnerCountry();
    return country ? country->name : std::wstring();
}

std::wstring TypeName(const cUnit& unit) { return GetUnitSubtypeNameKey(unit.GetType()); }
