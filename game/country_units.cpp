// A country's operations over all of its units: kills, freezes, changes of owner, counts, transport
// capacities, and the air power and interceptor queries of air combat.
#include "game/country_units.h"

#include <algorithm>
#include <vector>

#include "countries/country_list.h"
#include "countries/relations.h"
#include "game/game.h"
#include "kit/console.h"
#include "kit/game_lock.h"
#include "kit/helpers.h"
#include "kit/stored_ranges.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "map/sea_graph.h"
#include "units/commander.h"
#include "units/fleet.h"
#include "units/naval_unit.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {

// These slots index the scenario constants. For the capacity and range factor rows the slot is a
// base: the code adds the carried unit's type or the aircraft level, so level 3 reads slot 1153.
constexpr int kSlotAirMaximumStrength = 92;  // row 14, value 1
constexpr int kSlotCargoCapacity = 749;      // row 69, + carried land type
constexpr int kSlotAmphibiousCapacity = 756; // row 70, + carried land type
constexpr int kSlotRangeFactor = 1150;       // row 151, + aircraft level
constexpr int kSlotBaseRange = 376;          // row 47, value 1
constexpr int kStepTableC = 2;

// The pair of each unit type in the statistics page's order, and in type order; -1 for none.
int DisplayPair(int type) {
    switch (type) {
        case kFighter: return 9;
        case kTacticalBomber: return 8;
        case kStrategicBomber: return 7;
        case kCruiser: return 10;
        case kBattleship: return 11;
        case kAircraftCarrier: return 12;
        case kSubmarine: return 13;
        case kCargoShip: return 14;
        case kAmphibiousShip: return 15;
        // A land type is its own pair number, so this relies on the types from kInfantry to
        // kAirborne being contiguous and staying below 7, where the aircraft pairs begin.
        default: return (type >= kInfantry && type <= kAirborne) ? type : -1;
    }
}

// These pairs start at 16, just past the last display pair (15), so both numberings share one
// array. The offsets rest on the order of the type enum: a fighter gives 23, an aircraft carrier
// 26.
int TypePair(int type) {
    if (type >= kInfantry && type <= kAirborne) return 16 + type;
    if (type >= kFighter && type <= kStrategicBomber) return 23 + type - kFighter;
    if (type >= kAircraftCarrier && type <= kAmphibiousShip) return 26 + type - kAircraftCarrier;
    return -1;
}

// The value of a capacity row for a carried land type; a type outside the row carries nothing.
double CarriedCapacity(const cScenarioConstants& constants, int slot, const cJednostkaLadowa* unit) {
    // The range test also keeps the slot sum inside the row, since any other type would read a
    // constant that belongs to something else.
    if (!unit || unit->GetType() < kInfantry || unit->GetType() > kAirborne) return 0.0;
    return constants.Number(slot + unit->GetType());
}

}  // namespace

void KillAllLandUnits(cCountry& country, cGame& game) {
    // Each call searches afresh and reports whether it found a unit, so no iterator is held across
    // a kill. The loop ends at the first false.
    while (game.KillFirstLandUnitOfCountry(country.id)) {
    }
    // Units at sea are kept in lists of their own, so the loop above does not reach them and each
    // kind of carrier needs its own pass.
    while (game.KillFirstTransportedUnitOfCountry(country.id)) {
    }
    while (game.KillFirstAmphibiousUnitOfCountry(country.id)) {
    }
}

void KillAllAirUnits(cCountry& country, cGame& game) {
    while (game.KillFirstAirUnitOfCountry(country.id)) {
    }
}

void KillAllNavalUnits(cCountry& country, cGame& game) {
    while (game.KillFirstNavalUnitOfCountry(country.id)) {
    }
}

void UnfreezeAllUnits(cCountry& country, cGame& game) {
    // Units with no freeze time left are skipped, so they get no refill here. Carried and pooled
    // units are not in this list and keep their state.
    for (cJednostkaLadowa* unit : game.units.landUnits)
        if (unit->owner == country.id && unit->freezeTime > 0) unit->UnfreezeAndRefill();
}

void SetFreezeLevelForAllFrozenUnits(cCountry& country, cGame& game, int level) {
    // This changes the remaining time of units already frozen and freezes no others. A level of 0
    // takes them out of the frozen set without the refill that UnfreezeAllUnits gives.
    for (cJednostkaLadowa* unit : game.units.landUnits)
        if (unit->owner == country.id && unit->freezeTime > 0) unit->freezeTime = level;
}

void ChangeOwnershipOfAllNavalUnits(cCountry& country, cGame& game, int newOwner) {
    // The fleets handed over are remembered because, once the owner is overwritten, they can't be
    // told from fleets the new owner already had. The port check below also runs after every fleet
    // has changed hands.
    std::vector<cFleet*> handed;
    for (cFleet* fleet : game.fleets)
        if (fleet->owner == country.id) {
            fleet->owner = newOwner;
            handed.push_back(fleet);
        }
    // A fleet now in a port of its new owner's enemy is driven out, as from a port just captured.
    for (cFleet* fleet : handed)
        if (game.map && game.seaGraph.IsValidId(fleet->node) && !game.seaGraph.MayEnter(fleet->node, newOwner, false, *game.map))
            game.FleetLeaveEnemyPort(*fleet);
    for (cJednostkaMorska* ship : game.units.navalUnits) {
        if (ship->owner != country.id) continue;
        ship->owner = newOwner;
        ship->LeaveCommander();
        // The land unit aboard changes sides with its ship; otherwise the former owner's unit
        // would be left sailing on another country's ship.
        if (ship->carriedUnit) {
            ship->carriedUnit->owner = newOwner;
            ship->carriedUnit->LeaveCommander();
        }
    }
    // Ships in the pool are in a separate list, so they need their own pass to change hands.
    for (cJednostkaMorska* ship : game.units.navalPool)
        if (ship->owner == country.id) {
            ship->owner = newOwner;
            ship->LeaveCommander();
        }
}

void ChangeOwnershipOfAllAirUnits(cCountry& country, cGame& game, int newOwner) {
    // The loop walks a copy because UnitLeavesForPool takes units off the map, and changing
    // airUnits during the walk would invalidate its iterators.
    const std::vector<cJednostkaLotnicza*> onMap = game.units.airUnits;
    for (cJednostkaLotnicza* unit : onMap) {
        if (unit->owner != country.id) continue;
        // The owner must change before MayStandOn is asked, as the answer has to hold for the new
        // owner.
        unit->owner = newOwner;
        unit->LeaveCommander();
        // An air unit on a hex its new owner does not hold with its allies (an enemy's, a neutral's) leaves for
        // the pool: no rule lets a unit stand there.
        if (!unit->MayStandOn(game.map->GetHex(unit->column, unit->row))) game.UnitLeavesForPool(*unit);
    }
    // The pool mixes land and air units, hence the category test. Units sent here by the loop
    // above already carry the new owner and normally no longer match.
    for (cJednostka* unit : game.units.landAirPool)
        if (unit->owner == country.id && unit->GetCategory() == kCategoryAir) {
            unit->owner = newOwner;
            unit->LeaveCommander();
        }
}

// This adds to the current maximum without resetting it, so a second call counts the same ships
// again. Each ship's capacity is truncated by itself: two ships of 1.5 add 1 + 1 = 2.
void AddAmphibiousShipCapacity(cCountry& country, cGame& game) {
    for (const cJednostkaMorska* ship : game.units.navalUnits)
        if (ship->owner == country.id && ship->GetType() == kAmphibiousShip && ship->carriedUnit)
            country.amphibiousInvasionMax = AddCount(
                country.amphibiousInvasionMax,
                TruncToInt(CarriedCapacity(country.constants, kSlotAmphibiousCapacity, ship->carriedUnit)));
}

// Unlike the amphibious sum, fractions are kept until the end and truncated once: 10 points and
// two ships of 1.5 give 13.
int TotalSeaTransportCapacity(const cCountry& country, cGame& game) {
    double total = static_cast<double>(country.seaTransportPoints) + country.seaTransportInConvoys;
    // A cargo ship without a carried unit adds nothing.
    for (const cJednostkaMorska* ship : game.units.navalUnits)
        if (ship->owner == country.id && ship->GetType() == kCargoShip)
            total += CarriedCapacity(country.constants, kSlotCargoCapacity, ship->carriedUnit);
    return TruncToInt(total);
}

void CountUnitsByType(const cCountry& country, cGame& game, cCountry::sUnitCounts& counts) {
    // Earlier contents are dropped, so the caller can reuse the same structure.
    counts = cCountry::sUnitCounts{};
    auto add = [&](const cUnit* unit, bool onMap) {
        if (unit->owner != country.id) return;
        // A unit is entered under both numberings: a fighter raises pairs 9 and 23. Adding up the
        // whole array would therefore count such a unit twice.
        for (int pair : {DisplayPair(unit->GetType()), TypePair(unit->GetType())}) {
            if (pair < 0) continue;
            auto& slot = counts.pairs[static_cast<size_t>(pair)];
            (onMap ? slot.onMap : slot.inReserve) += 1;
        }
    };
    // Land units at sea count as on the map, in the same slots as those ashore.
    for (auto* list : {&game.units.landUnits, &game.units.landUnitsOnTransports, &game.units.landUnitsOnAmphibious})
        for (const cUnit* unit : *list) add(unit, true);
    for (const cUnit* unit : game.units.airUnits) add(unit, true);
    for (const cUnit* unit : game.units.navalUnits) add(unit, true);
    for (const cUnit* unit : game.units.landAirPool) add(unit, false);
    for (const cUnit* unit : game.units.navalPool) add(unit, false);
}

namespace {

// The fighters on the map of the countries `counts` accepts within range of the hex, summed and truncated
// after each addition.
template <class Counts>
int FighterPower(cGame& game, const cCountry& country, int column, int row, Counts counts) {
    // The range comes from the asking country's aircraft level and is applied to every fighter
    // counted, whoever owns it.
    const int level = country.techLevel[kTechAircraft];
    // A level outside 1 to 5 has no factor and gives range 0, which leaves just the fighters on
    // the hex itself.
    const double factor = (level >= 1 && level <= 5) ? country.constants.Number(kSlotRangeFactor + level) : 0.0;
    const int range = TruncToInt(factor * country.constants.Number(kSlotBaseRange));
    int power = 0;
    for (const cJednostkaLotnicza* unit : game.units.airUnits) {
        if (unit->GetType() != kFighter || !counts(unit->owner)) continue;
        if (HexDistance(unit->column, unit->row, column, row) > range) continue;
        // The order of truncation affects the result: two strengths of 4.6 give 4, then 8.6 cut to
        // 8, where a single truncation at the end would give 9.
        power = TruncToInt(static_cast<double>(power) + unit->CurrentStrength());
    }
    return power;
}

}  // namespace

// Fighters are counted for sea hexes too, whereas EnemyAirPower switches to carriers there.
int FriendlyAirPower(const cCountry& country, cGame& game, int column, int row) {
    return FighterPower(game, country, column, row,
                        [&](int owner) { return owner == country.id || country.IsAlliedWith(game.countries, owner); });
}

int EnemyAirPower(const cCountry& country, cGame& game, int column, int row) {
    if (!game.map->IsInside(column, row)) return 0;
    const sHex& hex = game.map->GetHex(column, row);
    if (!hex.IsWater())
        return FighterPower(game, country, column, row, [&](int owner) { return game.IsAtWar(country.id, owner); });
    // A water hex without a sea node has no enemy air power, even while enemy carriers are at sea.
    if (hex.seaNode == 0) return 0;
    // Every fighting carrier of an enemy counts, wherever it sails.
    int power = 0;
    for (const cJednostkaMorska* ship : game.units.navalUnits)
        if (ship->GetType() == kAircraftCarrier && ship->hitPoints >= country.constants.Int(kSlotCarrierFightingHp) &&
            game.IsAtWar(country.id, ship->owner))
            power += ship->hitPoints;
    return power;
}

float AirSuperiorityRatio(const cCountry& country, cGame& game, int column, int row) {
    const int enemy = EnemyAirPower(country, game, column, row);
    // This test prevents a division by zero and keeps -1 apart from 0, which means that the enemy
    // has air power and the friendly side none. With 6 against 4 the ratio is 1.5.
    if (enemy == 0) return -1.0f;
    return static_cast<float>(FriendlyAirPower(country, game, column, row)) / static_cast<float>(enemy);
}

cUnit* FindInterceptor(const cCountry& country, cGame& game, int column, int row) {
    const sHex& hex = game.map->GetHex(column, row);
    cUnit* best = nullptr;
    int bestPower = 0;
    // The comparison is strict, so on equal power the unit earlier in the list stays. As the best
    // power starts at 0, a candidate with 0 or less is not chosen.
    auto consider = [&](cUnit* unit, int power) {
        Log(L"Possible interceptor: %s, power: %i", unit->GetName(), power);
        if (power > bestPower) {
            Log(L"Interceptor above is best so far!");
            bestPower = power;
            best = unit;
        }
    };
    auto finish = [&]() -> cUnit* {
        Log(best ? L"Searching for interceptor finished" : L"Searching for interceptor finished, no interceptor found");
        return best;
    };
    if (!hex.IsWater()) {
        Log(L"Searching for interceptor while attacking hex (%i, %i / land)", column, row);
        // Integer division rounds the half down: a maximum of 15 gives 7, and a fighter needs a
        // strength above 7 to be considered.
        const int threshold = country.constants.Int(kSlotAirMaximumStrength) / 2;
        for (cJednostkaLotnicza* unit : game.units.airUnits) {
            if (unit->GetType() != kFighter) continue;
            if (unit->owner != country.id && !country.IsAlliedWith(game.countries, unit->owner)) continue;
            // Each fighter is judged by its own range here, not by the common range that
            // FighterPower works out from the country's level.
            if (unit->AirRange() < HexDistance(unit->column, unit->row, column, row)) continue;
            if (unit->GetStrength() <= threshold) continue;
            // The supply term comes from the constants of the unit's owner, so an allied fighter
            // is rated by its own country's table. Strength 10, term 2 and level 3 make a power of
            // 15.
            const int supplyTerm = unit->OwnerConstants().StepTable(kStepTableC, unit->GetSupply());
            consider(unit, unit->GetStrength() + supplyTerm + unit->level);
        }
        return finish();
    }
    // The node must be valid before its name is read for the log below. Nothing has been
    // considered yet, so the result is null.
    if (hex.seaNode == 0 || !game.seaGraph.IsValidId(hex.seaNode)) return finish();
    Log(L"Searching for interceptor while attacking hex (%i, %i / sea node: %s)", column, row,
        game.seaGraph.Node(hex.seaNode).name);
    for (cJednostkaMorska* ship : game.units.navalUnits) {
        if (ship->GetType() != kAircraftCarrier || ship->hitPoints < country.constants.Int(kSlotCarrierFightingHp)) continue;
        // At sea the candidates are carriers of countries at war with the given one, in a fleet on
        // the very node of the hex. The fleet pointer is tested before its node is read.
        if (!game.IsAtWar(ship->owner, country.id) || !ship->fleet || ship->fleet->node != hex.seaNode) continue;
        consider(ship, ship->hitPoints);
    }
    return finish();
}
