// What a country sees of the units of the world: the spotted levels after its turn begins.
#include "units/country_visibility.h"

#include "countries/country.h"
#include "countries/country_list.h"
#include "kit/console.h"
#include "units/naval_visibility.h"
#include "units/unit.h"
#include "units/unit_world.h"

#include "kit/poison.h"

// Rebuilds the spotted levels of land and air units from one country's side and answers whether a
// country sees a given unit. The levels are stored on the units themselves, so a new calculation
// overwrites the picture of the country before it. Levels are cleared first, then raised around
// own and allied units, and the naval pass comes last.
void RecalculateVisibility(cCountry& country, cUnitWorld& world) {
    Log(L"Recalculating units visibility");
    sUnitLists& units = world.Units();
    if (world.FogOfWar() == 0) {
        for (cJednostkaLadowa* unit : units.landUnits) unit->spottedLevel = 6;
        for (cJednostkaLotnicza* unit : units.airUnits) unit->spottedLevel = 6;
        CalculateNavalVisibilityAll(country.id, false);
        return;
    }
    for (cJednostkaLadowa* unit : units.landUnits) unit->spottedLevel = 0;
    for (cJednostkaLotnicza* unit : units.airUnits) unit->spottedLevel = 0;
    const cCountryList& countries = world.Countries();
    auto isOurs = [&](const cUnit& unit) { return unit.owner == country.id || country.IsAlliedWith(countries, unit.owner); };
    auto spotFrom = [&](cUnit& unit) {
        if (!isOurs(unit)) return;
        unit.spottedLevel = 6;
        unit.SpotNearbyUnits(false);
    };
    for (cJednostkaLadowa* unit : units.landUnits) spotFrom(*unit);
    for (cJednostkaLotnicza* unit : units.airUnits) spotFrom(*unit);
    // Comes after the spotting loops, so it sets a floor and lowers nothing: a discovered unit at
    // 0 rises to 3, one at 5 stays at 5. Empty entries are skipped.
    for (cUnit* unit : country.discoveredUnits)
        if (unit && unit->spottedLevel < 3) unit->spottedLevel = 3;
    CalculateNavalVisibilityAll(country.id, false);
}

bool CountrySeesUnit(cUnitWorld& world, int countryId, const cUnit& unit) {
    if (unit.owner == countryId || world.FogOfWar() == 0) return true;
    const cCountry* country = world.Countries().ById(countryId);
    if (country && country->IsAlliedWith(world.Countries(), unit.owner)) return true;
    return countryId == world.ViewingCountryId() && unit.spottedLevel != 0;
}
