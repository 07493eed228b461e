// A save's mends of the game: what a load of it would mend, each undone unless the save is made.
#include "game/save_mends.h"

#include <algorithm>

#include "countries/country.h"
#include "game/game.h"
#include "game/whole_game_check.h"
#include "kit/console.h"
#include "kit/format.h"
#include "map/hex_map.h"
#include "units/commander.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "units/unit_types.h"

#include "kit/poison.h"

namespace {

// The game's own (changeable) object that the check named; null when it is in none of the lists.
template <class List, class T>
typename List::value_type Find(const List& list, const T* object) {
    // Identity is by pointer, not by ID, so two rows with one ID stay apart. The list's own
    // pointer comes back, which turns the check's const object into a changeable one without a
    // cast.
    for (auto* item : list)
        if (item == object) return item;
    return nullptr;
}

// Tries the three typed land lists first, then the pool that land and air units share.
cJednostkaLadowa* FindLand(sUnitLists& u, const cUnit* unit) {
    for (auto* list : {&u.landUnits, &u.landUnitsOnTransports, &u.landUnitsOnAmphibious})
        if (cJednostkaLadowa* land = Find(*list, unit)) return land;
    // In the shared pool the match may be an air unit; the cast then gives null, as it does when
    // nothing was found.
    return dynamic_cast<cJednostkaLadowa*>(Find(u.landAirPool, unit));
}

// Same pattern as FindLand: the typed list first, then the shared pool, where a land unit casts to
// null.
cJednostkaLotnicza* FindAir(sUnitLists& u, const cUnit* unit) {
    if (cJednostkaLotnicza* air = Find(u.airUnits, unit)) return air;
    return dynamic_cast<cJednostkaLotnicza*>(Find(u.landAirPool, unit));
}

// Both lists hold ships alone, so no cast is needed here.
cJednostkaMorska* FindShip(sUnitLists& u, const cUnit* unit) {
    if (cJednostkaMorska* ship = Find(u.navalUnits, unit)) return ship;
    return Find(u.navalPool, unit);
}

// Every unit of the lists.
template <class Visit>
void EachUnit(sUnitLists& u, Visit visit) {
    // A unit listed twice is visited twice, and the visitor must not change these lists while they
    // are walked.
    for (auto* list : {&u.landUnits, &u.landUnitsOnTransports, &u.landUnitsOnAmphibious})
        for (cUnit* unit : *list) visit(*unit);
    for (cUnit* unit : u.airUnits) visit(*unit);
    for (cUnit* unit : u.navalUnits) visit(*unit);
    for (cUnit* unit : u.landAirPool) visit(*unit);
    for (cUnit* unit : u.navalPool) visit(*unit);
}

// Builds a new list without the object, every repeat of it gone and the rest in order. The given
// list is left alone, so Set can still remember it whole.
template <class T, class U>
std::vector<T*> Without(const std::vector<T*>& list, const U* object) {
    std::vector<T*> kept;
    for (T* item : list)
        if (item != object) kept.push_back(item);
    return kept;
}

}  // namespace

template <class T>
void cSaveMends::Set(T& field, T value) {
    // The old value is copied before the field changes. The undo holds a reference to the field,
    // so the field's owner must live until the undo has run or been cleared.
    undo_.push_back([&field, old = field]() mutable { field = std::move(old); });
    field = std::move(value);
}

cSaveMends::~cSaveMends() {
    if (kept_) return;
    // Newest first, so a field mended twice ends with its first value: a ship's cargo changed from
    // X to Y to null goes back to Y, then to X.
    for (auto undo = undo_.rbegin(); undo != undo_.rend(); ++undo) (*undo)();
}

int cSaveMends::Apply(std::wstring_view folder) {
    std::vector<std::wstring> tried;
    // Each round either adds a new place to the tried list or returns, so a rule that stays broken
    // cannot keep the loop going.
    for (;;) {
        const std::vector<sContradiction> found = FindContradictions(game_, folder);
        const auto mendable = std::find_if(found.begin(), found.end(), [&](const sContradiction& c) {
            return c.mend != eLoadMend::kNone && std::find(tried.begin(), tried.end(), c.Where()) == tried.end();
        });
        if (mendable == found.end()) return static_cast<int>(tried.size());
        // Noted before the mend and whatever comes of it: the next look at the game skips this
        // place.
        tried.push_back(mendable->Where());
        const std::wstring done = Mend(*mendable);
        Log(L"WARNING: %s; mended before the save, as a load mends it: %s", tried.back(), done);
    }
}

void cSaveMends::Keep() {
    kept_ = true;
    // The rest of what taking a unit out of the game does: nobody selects, plans with or has spotted it.
    for (cJednostkaLotnicza* air : dropped_) {
        // The unit must still exist while the game and the countries let go of it, so the delete
        // comes last.
        game_.UnitRemoved(*air);
        for (auto& country : game_.countries) std::erase(country->discoveredUnits, air);
        delete air;
    }
    dropped_.clear();
    // The undo steps hold references into the units just deleted and must go with them.
    undo_.clear();
}

// The contradiction names its objects by const pointer, so each case looks up the game's own
// object first; when that is in none of the lists searched, nothing is changed.
std::wstring cSaveMends::Mend(const sContradiction& found) {
    sUnitLists& u = game_.units;
    switch (found.mend) {
        case eLoadMend::kNone: break;
        case eLoadMend::kRelinkCommander: {
            sCommander* commander = Find(u.commanders, found.commander);
            if (!commander) break;
            // Should several units name him, the last one visited wins; when none does, his link
            // is set to null.
            cUnit* led = nullptr;
            EachUnit(u, [&](cUnit& unit) {
                if (unit.commander == commander) led = &unit;
            });
            Set(commander->unit, led);
            return led ? Format(L"commander %s (ID=%i) leads %s (ID=%i), the unit that names him", commander->name,
                                commander->id, led->GetName(), led->id)
                       : std::wstring(L"nothing to mend");
        }
        case eLoadMend::kDropAirUnit:
            if (cJednostkaLotnicza* air = FindAir(u, found.unit)) return DropAirUnit(*air);
            break;
        case eLoadMend::kListAboardByShip:
            if (cJednostkaLadowa* land = FindLand(u, found.unit); land && land->transporter) {
                const bool cargo = land->transporter->GetType() == kCargoShip;
                // The unit is taken out of both lists before it joins one, so it ends up listed
                // once even if it stood in both or twice in one.
                std::vector<cJednostkaLadowa*> transports = Without(u.landUnitsOnTransports, land);
                std::vector<cJednostkaLadowa*> amphibious = Without(u.landUnitsOnAmphibious, land);
                (cargo ? transports : amphibious).push_back(land);
                Set(u.landUnitsOnTransports, std::move(transports));
                Set(u.landUnitsOnAmphibious, std::move(amphibious));
                return L"the unit is listed with the units aboard ships of its ship's kind";
            }
            break;
        case eLoadMend::kShipCarriesUnit:
            // The ship is looked up too: a transporter that is in neither naval list is left
            // alone.
            if (cJednostkaLadowa* land = FindLand(u, found.unit); land && land->transporter)
                if (cJednostkaMorska* ship = FindShip(u, land->transporter)) {
                    Set(ship->carriedUnit, land);
                    return L"the ship carries the unit, as a load links it back";
                }
            break;
        case eLoadMend::kUnitNamesItsShip:
            if (cJednostkaLadowa* land = FindLand(u, found.unit); land && land->transporter) {
                // The pointer is taken as the truth and the stored ID follows it.
                Set(land->transporterId, land->transporter->id);
                return Format(L"the unit names ship %i", land->transporterId);
            }
            break;
        case eLoadMend::kNoHexAboard:
            if (cJednostkaLadowa* land = FindLand(u, found.unit)) {
                // Aboard, a unit holds no hex: a load would put it on the hex its row names.
                cMap& map = *game_.map;
                // The hex is looked up from the unit's column and row, so this must come before
                // they are set to -1; a place off the map has no hex to clear.
                if (map.IsInside(land->column, land->row)) {
                    sHex& hex = map.GetHex(land->column, land->row);
                    // Another unit may stand on that hex by now, and it stays there.
                    if (hex.unit == land) {
                        undo_.push_back([&hex, land] { hex.unit = land; });
                        hex.unit = nullptr;
                    }
                }
                Set(land->column, -1);
                Set(land->row, -1);
                return L"the unit names no hex while aboard";
            }
            break;
        case eLoadMend::kNamesNoShip:
            if (cJednostkaLadowa* land = FindLand(u, found.unit)) {
                Set(land->transporterId, -1);
                return L"the unit names no ship";
            }
            break;
        case eLoadMend::kShipCarriesNothing:
            // Here the contradiction's unit is the ship itself, not the unit aboard.
            if (cJednostkaMorska* ship = FindShip(u, found.unit)) {
                // The cast gives the template the pointer type; a bare nullptr would not match the
                // field's.
                Set(ship->carriedUnit, static_cast<cJednostkaLadowa*>(nullptr));
                return L"the ship carries nothing";
            }
            break;
        case eLoadMend::kFleetListsAsLoaded:
            if (cFleet* fleet = Find(game_.fleets, found.fleet)) {
                // The save writes the ships of the map in ID order, each naming its fleet; the load lists a
                // fleet's ships as it reads their rows.
                std::vector<cJednostkaMorska*> ships;
                // Collected from the ships' own fleet links, not from the fleet's list, so repeats
                // and strangers in that list fall away.
                for (cJednostkaMorska* ship : u.navalUnits)
                    if (ship->fleet == fleet) ships.push_back(ship);
                // Ships with IDs 7, 3 and 5 come out as 3, 5, 7; equal IDs keep their order on the
                // map's list.
                std::stable_sort(ships.begin(), ships.end(),
                                 [](const cUnit* a, const cUnit* b) { return a->id < b->id; });
                Set(fleet->ships, std::move(ships));
                return Format(L"fleet %s (ID=%i) lists its ships once each, in the order a load reads them",
                              fleet->GetName(), fleet->id);
            }
            break;
    }
    return L"nothing to mend";
}

// Unhooks the unit from commander, hex and lists but does not delete it: the undo may still have
// to put it back, and Keep does the deleting.
std::wstring cSaveMends::DropAirUnit(cJednostkaLotnicza& air) {
    sUnitLists& u = game_.units;
    // A commander who leads another unit stays with it; the one who led this unit heads back to headquarters.
    if (air.commander && air.commander->unit != &air) Set(air.commander, static_cast<sCommander*>(nullptr));
    // Past the line above, a commander still set here is one whose own link points at this unit.
    if (sCommander* commander = air.commander) {
        Set(commander->state, static_cast<int>(kCommanderTravelling));
        Set(commander->unit, static_cast<cUnit*>(nullptr));
        Set(air.commander, static_cast<sCommander*>(nullptr));
    }
    if (game_.map && game_.map->IsInside(air.column, air.row)) {
        sHex& hex = game_.map->GetHex(air.column, air.row);
        if (hex.unit == &air) {
            undo_.push_back([&hex, &air] { hex.unit = &air; });
            hex.unit = nullptr;
        }
    }
    // FindAir may have found the unit in either list, so both are rebuilt; one that lacks it stays
    // the same.
    Set(u.airUnits, Without(u.airUnits, &air));
    Set(u.landAirPool, Without(u.landAirPool, &air));
    dropped_.push_back(&air);
    // Undone in reverse, this unit is again the last of the list when its step runs, so taking off
    // the last is enough.
    undo_.push_back([this] { dropped_.pop_back(); });
    return L"the unit is taken out of the game, as a load drops its row";
}
