// The supply pass: city groups, city values, nearest cities of units, artificial harbours and ships.
#include "units/supply_calculator.h"

#include <algorithm>
#include <climits>
#include <set>

#include "countries/country.h"
#include "countries/country_list.h"
#include "countries/relations.h"
#include "framework/string_base.h"
#include "kit/console.h"
#include "kit/helpers.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "platform/clock.h"
#include "units/convoy.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "units/unit_world.h"

#include "kit/poison.h"

namespace {

// Searches that collect cities try north and south first, then the four sides.
constexpr int kSearchOrder[kHexDirections] = {HEX_N, HEX_S, HEX_NE, HEX_SE, HEX_SW, HEX_NW};

// A leader code 4-6 counts as its alliance 1-3.
int AllianceGroupOf(int code) { return code >= kAlliesLeader && code <= kCominternLeader ? code - 3 : code; }

// Sums are made in long long and brought back here, so INT_MAX + 1 becomes INT_MAX instead of
// overflowing.
int ClampToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// Equal IDs are friends unless both are 0. Otherwise both countries must be in the list, and the
// controller's alliance with the other one decides.
bool IsFriendOf(const cCountryList& countries, int controller, int countryId) {
    if (controller == countryId) return controller != 0;
    const cCountry* held = countries.ById(controller);
    return held && countries.ById(countryId) && held->IsAlliedWith(countries, countryId);
}

}  // namespace

// --- Grid and sides ---

void cSupplyCalculator::AllocateGrid() {
    // The grid has one cell per hex. The map's size is kept beside it so that ClearGrid can tell
    // when the map has changed.
    width_ = world_.map->GetWidth();
    height_ = world_.map->GetHeight();
    grid_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
}

// Cells lie row by row: with a width of 10, column 3 of row 2 is cell 23. Nothing is checked here,
// so the caller must know that the hex is inside the map.
size_t cSupplyCalculator::Index(int column, int row) const {
    return static_cast<size_t>(column) + static_cast<size_t>(row) * static_cast<size_t>(width_);
}

void cSupplyCalculator::ClearGrid() {
    // A map resized since the last pass would leave the grid short.
    if (width_ != world_.map->GetWidth() || height_ != world_.map->GetHeight()) AllocateGrid();
    // The grid serves two uses: marks of 1 while cities are grouped, then travel costs while units
    // look for a city. What one use leaves behind would mislead the next, so each begins with this
    // call.
    std::fill(grid_.begin(), grid_.end(), 0);
}

void cSupplyCalculator::ResetCitySupplyTables() {
    const size_t count = static_cast<size_t>(world_.countries->Count());
    for (cCity* city : *world_.cities) {
        // The slot of a country is its ID minus one. A city that no group of the country reaches
        // keeps 0 from here, unless something later in the pass writes to it.
        city->supplyTable.assign(count, 0);
        city->convoyFlags.assign(count, false);
    }
}

// Expects the alliance codes 1-3. Any other value, a leader code 4-6 included, falls to the
// neutral list, so callers fold leader codes first.
std::vector<sTopographyGroup>& cSupplyCalculator::SideGroups(int alliance) {
    switch (alliance) {
    case kAlliesMember: return alliesGroups_;
    case kAxisMember: return axisGroups_;
    case kCominternMember: return cominternGroups_;
    default: return neutralGroups_;
    }
}

// Follows the same rule as SideGroups, so the groups and the sources of a side are picked by the
// same code.
std::vector<sUnitSupplySource>& cSupplyCalculator::SideSources(int alliance) {
    switch (alliance) {
    case kAlliesMember: return alliesSources_;
    case kAxisMember: return axisSources_;
    case kCominternMember: return cominternSources_;
    default: return neutralSources_;
    }
}

const std::vector<sTopographyGroup>& cSupplyCalculator::Groups(int alliance) const {
    // The cast only lets the lookup above be used again. Nothing is written, and the caller gets a
    // const reference.
    return const_cast<cSupplyCalculator*>(this)->SideGroups(alliance);
}

const std::vector<sUnitSupplySource>& cSupplyCalculator::Sources(int alliance) const {
    return const_cast<cSupplyCalculator*>(this)->SideSources(alliance);
}

const cCountry* cSupplyCalculator::Country(int countryId) const { return world_.countries->ById(countryId); }

// An alliance of -1 makes a single country the side, and then only its own ID matches. For any
// other value the country ID is ignored, which is why alliance callers pass 0.
bool cSupplyCalculator::ControllerMatches(int controller, int alliance, int countryId) const {
    if (alliance == -1) return controller == countryId && controller != 0;
    const cCountry* held = Country(controller);
    return held && held->IsInAlliance(alliance);
}

bool cSupplyCalculator::OwnerMatches(int owner, int alliance, int countryId) const {
    return ControllerMatches(owner, alliance, countryId);
}

// IDs run from 1 to the size of the matrix, and one outside it counts as at peace. The relations
// are read afresh at each call, so a war that begins during the pass is noticed.
bool cSupplyCalculator::IsAtAnyWar(int countryId) const {
    const cRelationsMatrix& relations = *world_.relations;
    if (countryId < 1 || countryId > relations.Count()) return false;
    for (int other = 1; other <= relations.Count(); ++other)
        if (relations.IsAtWar(countryId, other)) return true;
    return false;
}

// A leader's code is its alliance plus 3, so alliance 2 is led by the country with code 5. The
// result is 0 when there is no leader, and callers must not take that for a holder.
int cSupplyCalculator::LeaderOf(int alliance) const {
    for (const auto& country : *world_.countries)
        if (country->alliance == alliance + 3) return country->id;
    return 0;
}

// --- Hex tests ---

bool cSupplyCalculator::CanFillAllianceHex(int column, int row, int alliance) const {
    // This test has to come first, since the hex and its cell are read without a bounds check
    // below.
    if (!world_.map->IsInside(column, row) || grid_.empty()) return false;
    const sHex& hex = world_.map->GetHex(column, row);
    if (hex.controller == 0) return false;
    // A cell of 1 already belongs to a group. Refusing it keeps a hex out of a second group and
    // makes the fill end.
    return ControllerMatches(hex.controller, alliance, 0) && CellValue(column, row) != 1;
}

// The same test for a side of one country: an ally's hexes stop the fill here.
bool cSupplyCalculator::CanFillCountryHex(int column, int row, int countryId) const {
    if (!world_.map->IsInside(column, row) || grid_.empty()) return false;
    const sHex& hex = world_.map->GetHex(column, row);
    return hex.controller != 0 && hex.controller == countryId && CellValue(column, row) != 1;
}

// --- Groups ---

void cSupplyCalculator::FloodFillGroup(cCity* start, int alliance, int countryId, sTopographyGroup& group) {
    // The start city joins before the bounds test, so the group is never empty.
    group.cities.push_back(start);
    if (!world_.map->IsInside(start->column, start->row)) return;
    // A hex is marked when it is queued, not when it is taken out, so two neighbours cannot queue
    // it twice.
    Cell(start->column, start->row) = 1;
    std::vector<sHexCoord> queue{{start->column, start->row}};
    for (size_t head = 0; head < queue.size(); ++head) {
        // A copy, because push_back below may move the queue's storage while this hex is still in
        // use.
        const sHexCoord at = queue[head];
        for (int direction : kSearchOrder) {
            const sHexCoord next = HexNeighbour(at.column, at.row, direction);
            const bool enters = alliance == -1 ? CanFillCountryHex(next.column, next.row, countryId)
                                               : CanFillAllianceHex(next.column, next.row, alliance);
            if (!enters) continue;
            Cell(next.column, next.row) = 1;
            cCity* city = world_.map->GetHex(next.column, next.row).city;
            // A resource site does not join the group, but its hex is still queued, so the fill
            // passes through it to the cities behind.
            if (city && city->type < CITY_RESOURCES) group.cities.push_back(city);
            queue.push_back(next);
        }
    }
}

void cSupplyCalculator::GroupCitiesForSide(int alliance, int countryId, std::vector<sTopographyGroup>& out) {
    out.clear();
    if (alliance == -1)
        Log(L"Wyznaczam grupe miast dla kraju = %i", countryId);
    else
        Log(L"Wyznaczam grupe miast dla sojuszu = %i", alliance);
    ClearGrid();
    const cMap& map = *world_.map;
    for (cCity* city : *world_.cities) {
        if (city->type == CITY_RESOURCES || !map.IsInside(city->column, city->row)) continue;
        // An earlier fill has already reached this city. If A and B are connected and C lies
        // apart, the fill from A marks B, B is skipped here, and C starts the second group.
        if (CellValue(city->column, city->row) == 1) continue;
        const int controller = map.GetHex(city->column, city->row).controller;
        bool ours = false;
        if (alliance == -1) {
            ours = controller != 0 && controller == countryId;
        } else if (const cCountry* held = Country(controller)) {
            // Leader codes are folded, so a hex held by the leader of alliance 1 (code 4) counts
            // for alliance 1.
            ours = AllianceGroupOf(held->alliance) == alliance;
        }
        if (!ours) continue;
        Log(L"Znalazłem sprzyjające miasto: %s, rozpoczynam tworzenie grupy.", city->GetName());
        out.emplace_back();
        // The fill writes straight into the new last element. That works because nothing is added
        // to the list until the fill returns.
        FloodFillGroup(city, alliance, countryId, out.back());
    }
}

// --- Nearest cities ---

void cSupplyCalculator::BuildSideSteps(int alliance, int countryId) {
    const cMap& map = *world_.map;
    // The steps take their size from the grid, so ClearGrid must have run first. Working them out
    // once per side spares the search the country lookups at each hex it tries.
    steps_.assign(grid_.size(), 0);
    for (int row = 0; row < height_; ++row)
        for (int column = 0; column < width_; ++column) {
            // The side's entry cost of the hex; 0 when the side may not enter it. A cost below 1 from the
            // constants would let the search improve a hex for ever.
            const sHex& hex = map.GetHex(column, row);
            const cCountry* held = Country(hex.controller);
            if (!held || !ControllerMatches(hex.controller, alliance, countryId)) continue;
            // The cost comes from the constants of the country holding the hex, not from those of
            // the unit's owner, so two units of one side pay the same for it.
            const int slot = hex.IsWater() ? kSlotWaterCost : kSlotTerrainCostBase + hex.terrain;
            steps_[Index(column, row)] = std::max(1, held->constants.Int(slot));
        }
}

// Finds the cheapest city by spreading costs outward from the unit. It needs a grid of zeros and
// the steps of the unit's own side, and it leaves the grid at zero again. The city stays null when
// none is within reach.
sUnitSupplySource cSupplyCalculator::SearchNearestCity(cJednostka& unit) {
    sUnitSupplySource result{&unit, nullptr, 0};
    const cMap& map = *world_.map;
    if (!map.IsInside(unit.column, unit.row) || grid_.empty()) return result;
    // Standing in a city is drawing from it, whoever holds it.
    cCity* here = map.GetHex(unit.column, unit.row).city;
    // The cost stays 0 here, so the unit later draws the city's value without loss.
    if (here && here->type < CITY_RESOURCES) {
        result.city = here;
        return result;
    }
    const cCountry* owner = Country(unit.owner);
    // A unit receives the city's value minus the cost, so the full supply value bounds the search.
    // An unknown owner gets a reach of 0, and as a step costs at least 1, only a city underfoot
    // could serve it.
    const int reach = owner ? owner->constants.Int(kSlotFullSupply) : 0;
    // Starting one above the reach lets hexes costing exactly the reach be expanded until a city
    // is found.
    int bestCost = ClampToInt(static_cast<long long>(reach) + 1);
    // Entries stay in the queue: a hex improved again is appended again, and an entry is expanded with the
    // hex's cost at that time (a neighbour the side may enter improves when its cost is 0 or above that plus its step).
    std::vector<sHexCoord>& queue = queue_;
    queue.clear();
    // The start hex keeps 0, which also means "not reached", so a neighbour may enter it again and
    // give it a cost. It has been expanded at 0 by then, so no result changes.
    queue.push_back({unit.column, unit.row});
    for (size_t head = 0; head < queue.size(); ++head) {
        const sHexCoord at = queue[head];
        const int cost = CellValue(at.column, at.row);
        // Steps are at least 1, so costs only grow along a path. With a best city at 5, a hex at 5
        // leads to 6 or more and need not be expanded.
        if (cost >= bestCost) continue;
        for (int direction : kSearchOrder) {
            const sHexCoord next = HexNeighbour(at.column, at.row, direction);
            if (!map.IsInside(next.column, next.row)) continue;
            const size_t index = Index(next.column, next.row);
            const int step = steps_[index];
            if (step == 0) continue;
            const int reached = ClampToInt(static_cast<long long>(cost) + step);
            int& cell = grid_[index];
            // Only a cheaper path replaces a known cost. A hex first reached at 7 and later at 5
            // takes 5 and is queued again, so that its neighbours improve too.
            if (cell != 0 && reached >= cell) continue;
            cell = reached;
            queue.push_back(next);
            cCity* city = map.GetHex(next.column, next.row).city;
            // The comparison is strict, so of two cities at the same cost the one found first
            // stays. After a city at 6, another at 6 is ignored and one at 5 replaces it.
            if (city && city->type < CITY_RESOURCES && reached <= reach && reached < bestCost) {
                result.city = city;
                bestCost = reached;
            }
        }
    }
    // Only the touched cells go back to 0, so the next unit's search starts from a clean grid.
    for (const sHexCoord& at : queue) Cell(at.column, at.row) = 0;
    // Without a city this is one above the reach and no real distance, so test the city before
    // using the cost.
    result.cost = bestCost;
    return result;
}

// Appends one entry per unit of the side without emptying the list, which the caller must do.
// Clearing the grid comes first because the steps copy its size.
void cSupplyCalculator::DetermineSupplySources(int alliance, int countryId, std::vector<sUnitSupplySource>& out) {
    ClearGrid();
    BuildSideSteps(alliance, countryId);
    auto search = [&](cJednostka& unit, const wchar_t* line) {
        // A unit off the map gets no entry, so ComputeForCountry later leaves its supply alone.
        if (!world_.map->IsInside(unit.column, unit.row) || !OwnerMatches(unit.owner, alliance, countryId)) return;
        Log(line, unit.GetName());
        out.push_back(SearchNearestCity(unit));
        const sUnitSupplySource& found = out.back();
        if (found.city)
            Log(L"Najblizsze miasto: %s, odleglosc %i", found.city->GetName(), found.cost);
        else
            Log(L"Jednostka %s nie ma polaczenia z zadnym wlasnym ani sojuszniczym miastem", unit.GetName());
    };
    for (cJednostkaLadowa* unit : world_.units->landUnits) search(*unit, L"Szukam najbl. miasta dla jedn. ladowej: %s");
    for (cJednostkaLotnicza* unit : world_.units->airUnits) search(*unit, L"Szukam najbl. miasta dla j. lot: %s");
}

// --- One country ---

void cSupplyCalculator::ComputeForCountry(int countryId) {
    const cCountry* country = Country(countryId);
    if (!country) {
        Log(L"ERROR: supply asked for country ID=%i, which the game does not hold", countryId);
        return;
    }
    Log(L"=== %s liczy zaopatrzenie dla swoich jednostek ===", country->name);
    const int fullSupply = country->constants.Int(kSlotFullSupply);
    int alliance = 0;
    // Stops at the first alliance that claims the country. 0 remains for a neutral and selects the
    // neutral lists below.
    for (int code = kAlliesMember; code <= kCominternMember && alliance == 0; ++code)
        if (country->IsInAlliance(code)) alliance = code;
    int leader = 0;
    if (alliance != 0) {
        leader = LeaderOf(alliance);
        static const wchar_t* const kLeaderLines[] = {L"Liderem aliantów jest kraj o id=%i",
                                                      L"Liderem osi jest kraj o id=%i",
                                                      L"Liderem kominernu jest kraj o id=%i"};
        Log(kLeaderLines[alliance - 1], leader);
    } else {
        Log(L"%s to kraj neutralny.", country->name);
    }
    std::vector<sTopographyGroup>& groups = SideGroups(alliance);
    std::vector<sUnitSupplySource>& sources = SideSources(alliance);
    const size_t entry = static_cast<size_t>(countryId - 1);

    // For a neutral at peace Run has emptied both lists, so the convoys receive no groups and no
    // sources.
    if (alliance == 0 && !IsAtAnyWar(countryId)) {
        if (world_.convoys) world_.convoys->ExecuteAllConvoys(countryId, groups, sources);
        // The relations are asked again because they may differ once the convoys have run. If the
        // country is now at war, its units keep the supply they had.
        if (IsAtAnyWar(countryId)) return;
        // Peace: every unit is fed at half the full value wherever it stands.
        for (cJednostkaLadowa* unit : world_.units->landUnits)
            if (unit->owner == countryId) unit->SetSupply(fullSupply / 2);
        for (cJednostkaLotnicza* unit : world_.units->airUnits)
            if (unit->owner == countryId) unit->SetSupply(fullSupply / 2);
        return;
    }

    const cMap& map = *world_.map;
    for (const sTopographyGroup& group : groups) {
        bool joined = false;
        for (const cCity* city : group.cities) {
            const int holder = map.GetHex(city->column, city->row).controller;
            // One supply source held by this country or by the alliance leader lifts the whole
            // group, while one held by another ally does not. The test against 0 is needed because
            // the leader is 0 for neutrals and for an alliance without one.
            if (city->IsSupplySource() && holder != 0 && (holder == countryId || holder == leader)) joined = true;
        }
        for (cCity* city : group.cities) {
            if (entry >= city->supplyTable.size()) continue;
            // With a full value of 20, a joined group gives 20 in all its cities. Otherwise a city
            // with a supply of 5 gives 5. Only this country's slot is written, so allies may see
            // different values in the same city.
            city->supplyTable[entry] = joined ? fullSupply : city->supply;
            Log(L"Miasto %s ma dla kraju o id=%i zaopatrzenie %i", city->GetName(), countryId,
                city->supplyTable[entry]);
        }
    }

    Log(L"PRZED KONWOJAMI %s, STP obecne:%i  z konwojow z poprzedniej tury:%i", country->name,
        country->seaTransportPoints, country->seaTransportInConvoys);
    // Convoys run after the city values are set and before any unit draws. The tables are read
    // again in the loop below, so a value changed here counts in the same pass.
    if (world_.convoys) world_.convoys->ExecuteAllConvoys(countryId, groups, sources);
    Log(L"PO KONWOJACH %s, STP obecne:%i  z konwojow z poprzedniej tury:%i", country->name,
        country->seaTransportPoints, country->seaTransportInConvoys);

    const int grace = country->constants.Int(kSlotSupplyGrace);
    for (const sUnitSupplySource& source : sources) {
        cJednostka& unit = *source.unit;
        // The list covers the whole side, so the units of allies are passed over here and served
        // in their own country's turn.
        if (unit.owner != countryId) continue;
        // The count of turns without supply is used for land units only. An air unit without a
        // city therefore has no grace and is cut off at once.
        auto* land = unit.GetCategory() == kCategoryLand ? static_cast<cJednostkaLadowa*>(&unit) : nullptr;
        if (source.city) {
            const cCity& city = *source.city;
            const int value = entry < city.supplyTable.size() ? city.supplyTable[entry] : 0;
            // A city value of 20 at a cost of 6 leaves 14.
            const int left = ClampToInt(static_cast<long long>(value) - source.cost);
            Log(L"%s ciagnie zaop z %s(%i). Odl.%i daje zaop = %i", unit.GetName(), city.GetName(), value, source.cost,
                left);
            unit.SetSupplySourceCol(city.column);
            unit.SetSupplySourceRow(city.row);
            // A connected unit never falls below 1: a value of 5 at a cost of 9 leaves -4 and
            // becomes 1. The 0 below is for units with no city in reach.
            unit.SetSupply(left > 0 ? left : 1);
            // Recovery goes one step per pass, unlike harbours and ships, which reset the count to
            // 0 at once.
            if (land && land->turnsWithoutSupply > 0) --land->turnsWithoutSupply;
        } else if (land && land->turnsWithoutSupply < grace - 1) {
            ++land->turnsWithoutSupply;
            Log(L"%s nie ma zaopatrzenia od %i impulsow, zachowuje dotychczasowe", unit.GetName(),
                land->turnsWithoutSupply);
        } else {
            Log(L"%s jest calkowicie odcieta od zaopatrzenia", unit.GetName());
            // The pair of -1 marks the lack of a source, and SameStrategicGroup refuses strategic
            // movement on it.
            unit.SetSupplySourceCol(-1);
            unit.SetSupplySourceRow(-1);
            unit.SetSupply(0);
        }
    }
}

// --- The pass ---

void cSupplyCalculator::Run() {
    Log(L"Rozpoczynam obliczanie zaopatrzenia...");
    ResetCitySupplyTables();
    if (world_.postInfoMessage)
        world_.postInfoMessage(gStringBase.LookupText("calculating_supply:_determining_groups_of_cities..."));
    const cCountryList& countries = *world_.countries;
    // The movement tables are set up for the current number of countries before any groups are
    // stored in them.
    if (world_.movement) world_.movement->Init(countries.Count());

    for (int alliance = kAlliesMember; alliance <= kCominternMember; ++alliance)
        GroupCitiesForSide(alliance, 0, SideGroups(alliance));
    for (int position = 0; position < countries.Count(); ++position) {
        // A leader has to find its alliance's groups too, so its code is folded. Neutrals are left
        // out here, and one at war receives its groups further down.
        const int alliance = AllianceGroupOf(countries[position].alliance);
        if (alliance >= kAlliesMember && alliance <= kCominternMember && world_.movement)
            world_.movement->SetCountryTopography(position + 1, SideGroups(alliance));
    }

    if (world_.postInfoMessage)
        world_.postInfoMessage(gStringBase.LookupText("calculating_supply:_supply_goes_to_units..."));
    Log(L"Wyznaczanie grup miast dla sojuszy skonczone.");

    uint32_t started = TickMs();
    for (int alliance = kAlliesMember; alliance <= kCominternMember; ++alliance) {
        // DetermineSupplySources only appends, so without this the entries of the last pass, with
        // their unit pointers, would be used again.
        SideSources(alliance).clear();
        DetermineSupplySources(alliance, 0, SideSources(alliance));
    }
    Log(L"PERFORMANCE: Determining supply sources for units of alliance countries TIME = %i ms",
        static_cast<int>(TickMs() - started));

    started = TickMs();
    Log(L"Rozpatrzenie zaopatrzenia juz dla pojedynczych panstw sojuszniczych");
    Log(L"Liczba panstw: %i", countries.Count());
    for (int position = 0; position < countries.Count(); ++position) {
        const cCountry& country = countries[position];
        if (country.alliance == kAllianceNeutral) continue;
        // Tables and lists go by position plus one. A country whose ID differs is logged, and the
        // pass goes on with the position.
        if (country.id != position + 1)
            Log(L"ERROR: the country at position %i has ID %i (%s); supply goes on with ID %i", position, country.id,
                country.name, position + 1);
        Log(L"Panstwo o ID %d (%s) nie jest neutralne, licze mu zaopatrzenie", position + 1, country.name);
        ComputeForCountry(position + 1);
    }
    Log(L"PERFORMANCE: Calculating supply for units of alliance countries (including convoy executions) TIME = %i ms",
        static_cast<int>(TickMs() - started));

    ClearGrid();
    for (int position = 0; position < countries.Count(); ++position) {
        const cCountry& country = countries[position];
        if (country.alliance != kAllianceNeutral) continue;
        const int id = position + 1;
        Log(L"*** Licze zaopatrzenie dla kraju neutralnego %s ***", country.name);
        // Emptied even for a neutral at peace, since its convoys would otherwise receive the
        // groups of the neutral before it. After the pass these lists hold what the last neutral
        // left.
        neutralGroups_.clear();
        neutralSources_.clear();
        if (IsAtAnyWar(id)) {
            // A neutral at war is a side of its own: its groups run only through its own hexes.
            GroupCitiesForSide(-1, id, neutralGroups_);
            if (world_.movement) world_.movement->SetCountryTopography(id, neutralGroups_);
            // Comes after the grouping, which leaves marks in the grid. The search clears them
            // itself before it stores costs.
            DetermineSupplySources(-1, id, neutralSources_);
        }
        ComputeForCountry(id);
    }
}

// --- Artificial harbours ---

void cSupplyCalculator::SpreadHarbourSupply(sHexCoord source) {
    const cMap& map = *world_.map;
    const cCountryList& countries = *world_.countries;
    // The owner is read from the unit standing on the source hex, so the harbour must be the unit
    // that hex holds.
    const cUnit* harbour = map.GetHex(source.column, source.row).unit;
    if (!harbour) return;
    const int owner = harbour->owner;
    const cCountry* country = countries.ById(owner);
    if (!country) return;
    const float radius = country->constants.Float(kSlotHarbourRadius);

    // Depth first with an explicit stack: a large radius from the data must not exhaust the call stack. The
    // hexes reached do not depend on the order, since each gets the value of its own distance.
    std::vector<bool> visited(static_cast<size_t>(map.GetWidth()) * static_cast<size_t>(map.GetHeight()), false);
    auto index = [&](sHexCoord at) {
        return static_cast<size_t>(at.column) + static_cast<size_t>(at.row) * static_cast<size_t>(map.GetWidth());
    };
    std::vector<sHexCoord> stack{source};
    visited[index(source)] = true;
    while (!stack.empty()) {
        const sHexCoord at = stack.back();
        stack.pop_back();
        const int distance = HexDistance(source.column, source.row, at.column, at.row);
        // With a radius of 3 the distances 0, 1 and 2 are served with 3, 2 and 1, and at 3 the
        // spread stops. Distance is measured straight from the harbour, so a detour inside the
        // radius costs nothing extra.
        if (!(static_cast<float>(distance) < radius)) continue;
        const sHex& hex = map.GetHex(at.column, at.row);
        // Ships are ruled out before the cast below, which is meant for land and air units.
        if (hex.unit && hex.unit->GetCategory() != kCategoryNaval &&
            (hex.unit->owner == owner || IsFriendOf(countries, hex.unit->owner, owner))) {
            auto& unit = static_cast<cJednostka&>(*hex.unit);
            const int value = TruncToInt(static_cast<double>(radius) - distance);
            auto* land = unit.GetCategory() == kCategoryLand ? static_cast<cJednostkaLadowa*>(&unit) : nullptr;
            // Supply is normally only raised. A land unit with turns without supply takes the
            // harbour's value even if it is lower: a kept supply of 4 becomes 2 at a value of 2,
            // and its count returns to 0.
            if (unit.GetSupply() < value || (land && land->turnsWithoutSupply > 0)) {
                unit.SetSupply(value);
                if (land) land->turnsWithoutSupply = 0;
            }
        }
        for (int direction = kHexDirections - 1; direction >= 0; --direction) {
            const sHex* next = map.GetNeighbour(at.column, at.row, direction);
            // Water and hexes not held by a friend stop the spread, so a unit across a strait is
            // served only if a friendly land route inside the radius leads to it.
            if (!next || next->IsWater()) continue;
            const sHexCoord to{next->column, next->row};
            if (visited[index(to)] || !IsFriendOf(countries, next->controller, owner)) continue;
            // Marked when pushed, so a hex with several reached neighbours enters the stack once.
            visited[index(to)] = true;
            stack.push_back(to);
        }
    }
}

void cSupplyCalculator::SupplyFromMulberries() {
    Log(L"Ciagne zaopatrzenie z mulberry...");
    // A copy: the list is not changed here, but the spread reads units through the hexes.
    const std::vector<cJednostkaLadowa*> land = world_.units->landUnits;
    for (cJednostkaLadowa* unit : land) {
        if (unit->GetType() != kArtificialHarbour || !world_.map->IsInside(unit->column, unit->row)) continue;
        // The harbour's own count is cleared first. The spread then starts on its hex, so it
        // supplies itself as well. Where two harbours overlap, the higher value stays.
        unit->turnsWithoutSupply = 0;
        SpreadHarbourSupply({unit->column, unit->row});
    }
}

// --- Ships ---

std::map<int, sHexCoord> FindCoastalHexesInRange(const cMap& map, const cCountryList& countries, int column, int row,
                                                 int range, int countryId) {
    // Maps a sea node to the nearest coastal hex found on it. A start off the map gives an empty
    // result.
    std::map<int, sHexCoord> kept;
    if (!map.IsInside(column, row)) return kept;
    std::map<int, int> keptDistance;
    std::vector<bool> seen(static_cast<size_t>(map.GetWidth()) * static_cast<size_t>(map.GetHeight()), false);
    auto index = [&](int c, int r) { return c + r * map.GetWidth(); };
    // The set hands out the lowest index first, not the nearest hex, so the first coast found on a
    // node need not be the closest. That is why the distances are kept beside the result.
    std::set<int> pending{index(column, row)};
    seen[static_cast<size_t>(index(column, row))] = true;
    while (!pending.empty()) {
        const int taken = *pending.begin();
        pending.erase(pending.begin());
        // Undoes the index: with a width of 100, 307 is column 7 of row 3.
        const int c = taken % map.GetWidth();
        const int r = taken / map.GetWidth();
        const sHex& hex = map.GetHex(c, r);
        const int distance = HexDistance(column, row, c, r);
        if (hex.IsCoastalLand()) {
            auto found = keptDistance.find(hex.seaNode);
            // A hex replaces the kept one only when it is strictly nearer, so at equal distance
            // the one taken first stays.
            if (found == keptDistance.end() || distance < found->second) {
                keptDistance[hex.seaNode] = distance;
                kept[hex.seaNode] = {c, r};
            }
        }
        for (int direction = 0; direction < kHexDirections; ++direction) {
            const sHex* next = map.GetNeighbour(c, r, direction);
            if (!next || seen[static_cast<size_t>(index(next->column, next->row))]) continue;
            // The range is the straight distance from the start, not the length of the path. The
            // path itself must run through friendly hexes, though the holder of the start hex is
            // never asked.
            if (HexDistance(column, row, next->column, next->row) > range) continue;
            if (!IsFriendOf(countries, next->controller, countryId)) continue;
            seen[static_cast<size_t>(index(next->column, next->row))] = true;
            pending.insert(index(next->column, next->row));
        }
    }
    return kept;
}

// For each land unit, finds the sea nodes it can reach through friendly hexes, rates the ships in
// each, takes off the distance to the coast and keeps the best node. Nodes are not added together.
void cSupplyCalculator::SupplyFromShips() {
    Log(L"Ciagne zaopatrzenie ze statkow");
    const cMap& map = *world_.map;
    const cCountryList& countries = *world_.countries;
    const bool pbemGame = world_.pbemGame && *world_.pbemGame;
    for (cJednostkaLadowa* unit : world_.units->landUnits) {
        const cCountry* owner = countries.ById(unit->owner);
        if (!owner || !map.IsInside(unit->column, unit->row)) continue;
        const int cap = owner->constants.Int(kSlotShipSupplyCap);
        // Ships give at most the cap, so a unit that already has it and has no turns without
        // supply can gain nothing, and the search is skipped.
        if (unit->GetSupply() >= cap && unit->turnsWithoutSupply <= 0) continue;
        const std::map<int, sHexCoord> coast = FindCoastalHexesInRange(
            map, countries, unit->column, unit->row, owner->constants.Int(kSlotShipSearchRange), unit->owner);
        // The owner counts as the computer when no human controls it and, in a PBEM game, no PBEM
        // player is set for it either. The constant must also switch the rule on.
        const bool computerFull = !owner->humanControlled && (!pbemGame || owner->pbemPlayer <= 0) &&
                                  owner->constants.Int(kSlotComputerFullShipSupply) != 0;
        // Stays at this value when no coast is in range, so the unit drops out at the test below.
        long long best = LLONG_MIN;
        for (const auto& [node, hex] : coast) {
            long long sum = 0;
            bool ownShip = false;
            for (const cFleet* fleet : *world_.fleets) {
                if (fleet->node != node) continue;
                for (const cJednostkaMorska* ship : fleet->ships) {
                    const int type = ship->GetType();
                    // The type is added to a slot number below, so types outside this range are
                    // dropped before they could select a constant of something else.
                    if (type < kAircraftCarrier || type > kAmphibiousShip) continue;
                    if (ship->owner == unit->owner) {
                        ownShip = true;
                        // An own ship adds by the constants of the unit's owner, and an enemy ship
                        // takes away by those of its own country. Ships of allies and of countries
                        // not at war with the owner count for nothing.
                        sum += owner->constants.Int(kSlotOwnShipBase + type);
                    } else if (const cCountry* enemy = countries.ById(ship->owner);
                               enemy && world_.relations->IsAtWar(ship->owner, unit->owner)) {
                        sum -= enemy->constants.Int(kSlotEnemyShipBase + type);
                    }
                }
            }
            // One own ship is enough for the full cap, however many enemy ships lie in the node.
            if (computerFull && ownShip) sum = cap;
            // The cap comes before the distance: a sum of 12 with a cap of 8 at distance 3 gives
            // 5.
            sum = std::min<long long>(sum, cap);
            // If one node gives 8 at distance 3 and another 6 at distance 0, the results are 5 and
            // 6, and the unit gets 6.
            best = std::max(best, sum - HexDistance(unit->column, unit->row, hex.column, hex.row));
        }
        // Enemy ships or distance can eat up the whole value. The unit then keeps both its supply
        // and its count of turns.
        if (best <= 0) continue;
        const int value = ClampToInt(best);
        // A unit with turns without supply gets in here even when the ships offer less than it
        // has: with a supply of 6 and an offer of 4 it keeps 6, and its count returns to 0.
        if (unit->GetSupply() < value || unit->turnsWithoutSupply > 0) {
            unit->turnsWithoutSupply = 0;
            // Ships only add: a unit living on older, better supply keeps it.
            unit->SetSupply(std::max(unit->GetSupply(), value));
            Log(L"%s dostaje zaopatrzenie ze statkow: %i", unit->GetName(), unit->GetSupply());
        }
    }
}
