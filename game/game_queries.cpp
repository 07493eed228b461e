// The game's queries and bulk edits over its units, production pools, cities and countries.
#include "game/game.h"

#include <algorithm>

#include "countries/country.h"
#include "framework/string_base.h"
#include "kit/console.h"
#include "kit/fatal.h"
#include "kit/format.h"
#include "kit/helpers.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "units/assault_plan.h"
#include "units/commander.h"
#include "units/fleet.h"
#include "units/naval_unit.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {

// A member code 1-3 counts as its leader's 4-6.
int LeaderCode(int alliance) { return (alliance >= 1 && alliance <= 3) ? alliance + 3 : alliance; }

// The earliest entry in list order wins, so list order decides which unit the two KillFirst
// methods take. An empty list, or one with no unit of the country, gives null.
template <class T>
T* FirstOfCountry(const std::vector<T*>& list, int countryId) {
    for (T* unit : list)
        if (unit->owner == countryId) return unit;
    return nullptr;
}

}  // namespace

// A negative ID gives null silently, while an ID of zero or more that no commander carries is also
// logged. Callers must handle null either way.
sCommander* cGame::FindCommander(int id) {
    if (id < 0) return nullptr;
    if (sCommander* commander = units.FindCommander(id)) return commander;
    Log(L"Commander with ID=%i not found", id);
    return nullptr;
}

// Walks a copy of the land list, because each erase shifts the elements of the real one and would
// upset a walk over it. Units whose transporterId is -1 stay where they are.
void cGame::LoadTransportedUnits() {
    // LoadIntoTransporterById appends to the aboard lists; the land list is changed after the walk.
    const std::vector<cJednostkaLadowa*> land = units.landUnits;
    for (cJednostkaLadowa* unit : land) {
        if (unit->transporterId == -1) continue;
        unit->LoadIntoTransporterById();
        std::erase(units.landUnits, unit);
    }
}

cJednostkaMorska* cGame::FindNavalUnitById(int id) {
    for (cJednostkaMorska* ship : units.navalUnits)
        if (ship->id == id) return ship;
    return nullptr;
}

// IDs are compared only inside the category's own list, so the category is needed along with the
// ID. The lists of units aboard transports and the pools are not searched, and an unknown category
// gives null.
cUnit* cGame::FindUnitOnMap(int category, int id) {
    if (category == kCategoryLand) {
        for (cJednostkaLadowa* unit : units.landUnits)
            if (unit->id == id) return unit;
    } else if (category == kCategoryAir) {
        for (cJednostkaLotnicza* unit : units.airUnits)
            if (unit->id == id) return unit;
    } else if (category == kCategoryNaval) {
        return FindNavalUnitById(id);
    }
    return nullptr;
}

// The walk doesn't stop at the first match: with several moved fleets of the country in the node,
// the last in list order is returned. Fleets that have not moved are passed over.
cFleet* cGame::FindFleetInSeaNode(int nodeId, int countryId) {
    cFleet* found = nullptr;
    for (cFleet* fleet : fleets)
        if (fleet->owner == countryId && fleet->node == nodeId && fleet->moved) found = fleet;
    return found;
}

// The search is finished before Kill runs, so no walk over the land list is open here if the kill
// changes it. False means the country had no unit in that list.
bool cGame::KillFirstLandUnitOfCountry(int countryId) {
    cJednostkaLadowa* unit = FirstOfCountry(units.landUnits, countryId);
    if (!unit) return false;
    unit->Kill();
    return true;
}

bool cGame::KillFirstAirUnitOfCountry(int countryId) {
    cJednostkaLotnicza* unit = FirstOfCountry(units.airUnits, countryId);
    if (!unit) return false;
    unit->Kill();
    return true;
}

// Goes by the city's original owner, not by who controls it now. A supply city or supply port
// drops to its plain counterpart, and other types keep theirs.
void cGame::RevokeSupplySourcesOfCountry(int countryId) {
    for (cCity* city : cities) {
        if (city->GetOriginalOwner(*map) != countryId) continue;
        if (city->type == CITY_REGULAR_SUPPLY) city->type = CITY_REGULAR;
        else if (city->type == CITY_PORT_SUPPLY) city->type = CITY_PORT;
    }
}

namespace {

// The country that controls the city; a city held by none ends the program with the key's line.
const cCountry& CityController(const cCountryList& countries, const cMap& map, const cCity& city, const char* key) {
    const cCountry* controller = countries.ById(city.GetController(map));
    if (!controller) FatalExit(Format(gStringBase.LookupText(key), city.GetName()), 1);
    return *controller;
}

}  // namespace

// Both sides go through LeaderCode, so members and their leader count as one side: for alliance 2
// the code becomes 5, and cities controlled by countries coded 2 or 5 are summed. An alliance
// outside 1 to 6 gives -1, which a caller must not take for a score. The controller is looked up
// for every city, so one held by none ends the program even if it would add nothing.
int cGame::CountAllianceVictoryPoints(int alliance) {
    if (alliance < 1 || alliance > 6) return -1;
    int sum = 0;
    for (const cCity* city : cities) {
        const cCountry* controller =
            &CityController(countries, *map, *city, "city_%s_has_no_controller_counting_alliance_vps");
        if (controller->alliance != kAllianceNeutral && LeaderCode(controller->alliance) == LeaderCode(alliance))
            sum += city->victoryPoints;
    }
    return sum;
}

int cGame::CountCountryVictoryPoints(int countryId) {
    int sum = 0;
    for (const cCity* city : cities) {
        const int controller = CityController(countries, *map, *city, "city_%s_has_no_controller_counting_country_vps").id;
        if (controller == countryId) sum += city->victoryPoints;
    }
    return sum;
}

// Adds current strength for land and air units, hit points for ships, and victory plus production
// points for controlled cities. Units aboard transports and those still in the pools count as
// well.
int cGame::CountCountryScore(int countryId) {
    float sum = 0.0f;
    for (auto* list : {&units.landUnits, &units.landUnitsOnTransports, &units.landUnitsOnAmphibious})
        for (const cJednostkaLadowa* unit : *list)
            if (unit->owner == countryId) sum += unit->CurrentStrength();
    for (const cJednostkaLotnicza* unit : units.airUnits)
        if (unit->owner == countryId) sum += unit->CurrentStrength();
    for (const cJednostka* unit : units.landAirPool)
        if (unit->owner == countryId) sum += unit->CurrentStrength();
    for (auto* list : {&units.navalUnits, &units.navalPool})
        for (const cJednostkaMorska* ship : *list)
            if (ship->owner == countryId) sum += static_cast<float>(ship->hitPoints);
    for (const cCity* city : cities) {
        const int controller = CityController(countries, *map, *city, "city_%s_has_no_controller_counting_country_vps").id;
        if (controller == countryId) sum += static_cast<float>(city->victoryPoints) + city->productionPoints;
    }
    // The fraction is dropped once, from the total: 10.6 and 5.6 give 16, where cutting each part
    // first would give 15.
    return TruncToInt(sum);
}

void cGame::ChangeEffectivityInCountry(int originalOwnerId, int unitOwnerId, int amount) {
    for (cJednostkaLadowa* unit : units.landUnits) {
        // The bounds test has to come before GetHex below, since a unit in the list may have a
        // position outside the map.
        if (unit->owner != unitOwnerId || !map->IsInside(unit->column, unit->row)) continue;
        if (map->GetHex(unit->column, unit->row).originalOwner == originalOwnerId) unit->eventsEffect += amount;
    }
}

// Both corners are included and must come in ascending order: columns 3 to 5 take in 3, 4 and 5,
// while 5 to 3 match nothing. The amount is added to what earlier events left, so repeated calls
// add up.
void cGame::ChangeEffectivityInArea(int column1, int row1, int column2, int row2, int ownerId, int amount) {
    for (cJednostkaLadowa* unit : units.landUnits)
        if (unit->owner == ownerId && unit->column >= column1 && unit->column <= column2 && unit->row >= row1 &&
            unit->row <= row2)
            unit->eventsEffect += amount;
}

namespace {

// Moves the units of the list marked in reserve to the pool, in list order. A reserve unit the file also
// put on a hex leaves it: a hex must never hold a unit of a pool.
template <class T, class P>
void MoveReserveToPool(std::vector<T*>& list, std::vector<P*>& pool, cMap* map) {
    std::vector<T*> kept;
    for (T* unit : list) {
        if (!unit->inReserve) {
            kept.push_back(unit);
            continue;
        }
        // The hex is cleared only if it points at this very unit, so another unit standing there
        // is left alone. This must happen before the position is overwritten with -1, as the
        // position is what finds the hex.
        if (map && map->IsInside(unit->column, unit->row) && map->GetHex(unit->column, unit->row).unit == unit)
            map->GetHex(unit->column, unit->row).unit = nullptr;
        unit->column = -1;
        unit->row = -1;
        pool.push_back(unit);
    }
    // Units not in reserve keep their relative order. No unit is freed or copied here, only the
    // pointers change lists.
    list.swap(kept);
}

template <class P>
void DeleteOfCountry(std::vector<P*>& pool, int countryId) {
    std::vector<P*> kept;
    for (P* unit : pool) {
        if (unit->owner == countryId) {
            // Leaving the commander works on the unit itself, so it has to come before the delete.
            unit->LeaveCommander();
            delete unit;
        } else {
            kept.push_back(unit);
        }
    }
    // Until this swap the pool still holds the pointers of the units just deleted.
    pool.swap(kept);
}

}  // namespace

// Land and air units share one pool, with the land units appended first.
void cGame::MoveReserveUnitsToProduction() {
    MoveReserveToPool(units.landUnits, units.landAirPool, map.get());
    MoveReserveToPool(units.airUnits, units.landAirPool, map.get());
}

void cGame::MoveReserveShipsToProduction() { MoveReserveToPool(units.navalUnits, units.navalPool, map.get()); }

void cGame::DeleteProductionUnitsOfCountry(int countryId) { DeleteOfCountry(units.landAirPool, countryId); }

void cGame::DeleteNavalProductionOfCountry(int countryId) { DeleteOfCountry(units.navalPool, countryId); }

// Picks the country's fleet in the node with the most eligible ships, the lower ID winning a tie:
// with two eligible ships each in fleets 7 and 4, fleet 4 is chosen. The result comes back in two
// parts, the fleet itself and the mark on each of its eligible ships.
cFleet* cGame::PickShoreBombardmentFleet(int countryId, int nodeId) {
    auto eligible = [](const cJednostkaMorska* ship) {
        return (ship->GetType() == kBattleship || ship->GetType() == kCruiser) && !ship->shoreBombardmentDone;
    };
    cFleet* best = nullptr;
    size_t bestCount = 0;
    for (cFleet* fleet : fleets) {
        if (fleet->owner != countryId || fleet->node != nodeId) continue;
        const size_t count = static_cast<size_t>(std::count_if(fleet->ships.begin(), fleet->ships.end(), eligible));
        // Besides skipping useless fleets, this keeps the tie test below from reading a null best,
        // since a count equal to the starting bestCount of 0 never gets there.
        if (count == 0) continue;
        if (count > bestCount || (count == bestCount && fleet->id < best->id)) {
            best = fleet;
            bestCount = count;
        }
    }
    // Marks are cleared on all ships in the naval list before the null return, so none from an
    // earlier pick survive when no fleet qualifies.
    for (cJednostkaMorska* ship : units.navalUnits) ship->mark = false;
    if (!best) return nullptr;
    for (cJednostkaMorska* ship : best->ships)
        if (eligible(ship)) ship->mark = true;
    return best;
}

void cGame::ReturnCommandersToHq(int countryId) {
    // One still leading a unit stays assigned: the unit's loss sends him back, and a free commander with a
    // unit would be given a second.
    for (sCommander* commander : units.commanders)
        if (commander->country == countryId && !commander->unit) commander->state = kCommanderFree;
}

// A member's code finds its leader too: 2 becomes 5, and the first country coded 5 is returned.
// Null means a code outside 1 to 6 or no country holding the leader's code.
cCountry* cGame::FindAllianceLeader(int alliance) {
    if (alliance < 1 || alliance > 6) return nullptr;
    const int leader = LeaderCode(alliance);
    for (auto& country : countries)
        if (country->alliance == leader) return country.get();
    return nullptr;
}

bool cGame::HasActiveHumanCountry() const {
    return std::any_of(countries.begin(), countries.end(),
                       [](const auto& country) { return country->isActive && country->humanControlled; });
}

namespace {

constexpr int kSlotFriendlyJoinChance = 1142;  // consts row 146, the ship owner's
constexpr int kSlotEnemyJoinChance = 1143;     // row 147

}  // namespace

float cGame::GatherFriendlyShipsInSeaNode(int countryId, int nodeId, std::vector<cJednostkaMorska*>& result,
                                          int& transports) {
    result.clear();
    transports = 0;
    float strength = 0.0f;
    const cCountry* current = controller.GetCurrentCountry();
    cCombatDraws& draws = NavalDraws();
    for (cJednostkaMorska* ship : units.navalUnits) {
        if (!ship->fleet || ship->fleet->node != nodeId) continue;
        // Alliance is judged from the country whose turn it is, not from countryId. Without a
        // current country only countryId's own ships are friendly.
        const bool friendly = ship->owner == countryId || (current && current->IsAlliedWith(countries, ship->owner));
        // The roll is made only for friendly ships, in list order, so moving this test changes
        // which draws later ships get. With a chance of 30, a roll of 30 joins and 31 stays out.
        if (!friendly || draws.Range(1, 100) > ship->OwnerConstants().Int(kSlotFriendlyJoinChance)) continue;
        result.push_back(ship);
        strength += ship->NavalStrength();
        // Only ships that passed the roll are counted as transports, so the count never exceeds
        // the size of result.
        if (ship->GetType() == kCargoShip || ship->GetType() == kAmphibiousShip) ++transports;
    }
    return strength;
}

float cGame::GatherEnemyShipsNearSeaNode(int countryId, int nodeId, std::vector<cJednostkaMorska*>& result) {
    result.clear();
    float strength = 0.0f;
    cCombatDraws& draws = NavalDraws();
    for (cJednostkaMorska* ship : units.navalUnits) {
        // A ship without a fleet gets -1 for its node and is meant to drop out at the validity
        // test.
        const int at = ship->fleet ? ship->fleet->node : -1;
        if (!seaGraph.IsValidId(at) || !relations.IsAtWar(countryId, ship->owner)) continue;
        // A ship already in the node needs no link. One elsewhere needs a link passable for its
        // own owner, and nodeId is validated before the graph is asked.
        if (at != nodeId && !(seaGraph.IsValidId(nodeId) && seaGraph.HasPassableLink(at, nodeId, ship->owner, *map)))
            continue;
        // Rolling last means ships ruled out by war or distance use up no draw.
        if (draws.Range(1, 100) > ship->OwnerConstants().Int(kSlotEnemyJoinChance)) continue;
        result.push_back(ship);
        strength += ship->NavalStrength();
    }
    return strength;
}
