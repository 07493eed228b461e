// Strategic movement of a unit: which cities it may reach through its country's city groups, and their markers.
#include "units/strategic_movement.h"

#include "countries/country.h"
#include "countries/country_list.h"
#include "kit/console.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "map/topography.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {

// The order in which the hexes around a city are tried. It holds the six directions once each, and
// a hex is marked on its own merits, so another order would mark the same hexes.
constexpr int kMarkOrder[kHexDirections] = {HEX_N, HEX_S, HEX_NE, HEX_SE, HEX_SW, HEX_NW};

// Controller 0 means that nobody holds the hex. It is refused before the comparison, so a country
// ID of 0 cannot match it. Both countries must be in the list before their alliance is asked.
bool HeldByFriend(const cCountryList& countries, int controller, int countryId) {
    if (controller == 0) return false;
    if (controller == countryId) return true;
    const cCountry* country = countries.ById(countryId);
    return country && countries.ById(controller) && country->IsAlliedWith(countries, controller);
}

}  // namespace

bool SameStrategicGroup(const cStrategicMovement& movement, const sStrategicWorld& game, const cJednostka& unit,
                        const cCity& target) {
    const cMap& map = *game.map;
    const int sourceColumn = unit.GetSupplySourceCol();
    const int sourceRow = unit.GetSupplySourceRow();
    // The supply pass writes -1 into both coordinates of a unit it cuts off, so such a unit has no
    // destination until it draws from a city again.
    if (sourceColumn == -1 || sourceRow == -1 || !map.IsInside(sourceColumn, sourceRow)) return false;
    const cCity* source = map.GetHex(sourceColumn, sourceRow).city;
    if (!source) return false;
    const cCountry* country = game.countries->ById(unit.owner);
    if (!country || !map.IsInside(target.column, target.row)) return false;
    const std::vector<sTopographyGroup>& groups =
        country->alliance != kAllianceNeutral ? movement.CountryGroups(unit.owner) : game.world->Groups();
    if (!HeldByFriend(*game.countries, map.GetHex(target.column, target.row).controller, unit.owner)) return false;
    // Returning before the group search lets an air unit reach a city in another group than its
    // source.
    if (unit.GetCategory() == kCategoryAir) return true;
    // The first group holding the target decides. With groups {A, B} and {C}, a unit supplied from
    // A reaches B but not C, and a target in no group is refused.
    for (const sTopographyGroup& group : groups)
        if (group.Contains(&target)) return group.Contains(source);
    return false;
}

void MarkStrategicDestinations(const cStrategicMovement& movement, const sStrategicWorld& game,
                               const cJednostka& unit) {
    cMap& map = *game.map;
    map.ClearHighlights(-2, true);
    for (int id = 1; id <= movement.CountryCount(); ++id)
        Log(L"Kraj o id=%i ma %i grup topograficznych", id, static_cast<int>(movement.CountryGroups(id).size()));
    for (const cCity* city : *game.cities) {
        if (!SameStrategicGroup(movement, game, unit, *city)) continue;
        // The hex is read without a bounds test because SameStrategicGroup has already refused
        // cities off the map.
        sHex& hex = map.GetHex(city->column, city->row);
        // A unit in the city only keeps the city hex unmarked. The hexes around it are still
        // tried.
        if (!hex.unit) hex.SetHighlight(map, kStrategicDestinationBit, -1);
        for (int direction : kMarkOrder) {
            sHex* next = map.GetNeighbour(city->column, city->row, direction);
            if (!next || next->unit || next->IsWater()) continue;
            // Friendship is measured from the city's holder, not from the unit's owner.
            if (!HeldByFriend(*game.countries, next->controller, hex.controller)) continue;
            next->SetHighlight(map, kStrategicDestinationBit, -1);
        }
    }
}
