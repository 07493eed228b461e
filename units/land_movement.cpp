// Land unit movement: the move range, strategic moves, the exchange of two units, loading onto a ship and
// the search for a friendly port beside a unit.
#include "units/land_movement.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <queue>

#include "countries/country.h"
#include "countries/country_list.h"
#include "countries/country_types.h"
#include "countries/relations.h"
#include "countries/scenario_constants.h"
#include "framework/sound_effects.h"
#include "framework/string_base.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/helpers.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "map/map_services.h"
#include "map/marked_hexes.h"
#include "units/fleet.h"
#include "units/object_ids.h"
#include "units/unit.h"
#include "units/unit_world.h"

#include "kit/poison.h"

namespace {

// Rule constants of movement (slots of the owner's block).
constexpr int kSlotTerrainCost = 95;         // + terrain - 1 for terrain 1-7
constexpr int kSlotOtherTerrainCost = 102;   // water and any other terrain value
constexpr int kSlotZoneOfControlExtra = 151;
constexpr int kSlotAttackCost = 370;         // + land doctrine level
constexpr int kSlotMaximumSupply = 381;
constexpr int kSlotStrategicLand = 742;      // + type 0-6
constexpr int kSlotStrategicAir = 1101;      // + type 20-22
constexpr int kSlotSeaTransport = 749;       // + type 0-6
constexpr int kSlotAmphibiousTransport = 756;
constexpr int kSlotShipHitPoints = 732;      // + type 44 or 45
constexpr int kSlotWinterFactor = 1135;
constexpr int kSlotMudFactor = 1137;

constexpr int kUnreached = INT_MAX;
// The flood tries the neighbours in this order.
constexpr int kFloodOrder[kHexDirections] = {HEX_N, HEX_S, HEX_NE, HEX_SE, HEX_SW, HEX_NW};

constexpr int kBitAttackLeft = 4;
constexpr int kBitNoAttackLeft = 8;
constexpr int kBitNothingLeft = 16;
constexpr int kRangeBits = kBitAttackLeft | kBitNoAttackLeft | kBitNothingLeft;
constexpr int kStrategicTargetBit = 64;

bool IsFriendOrFoe(int owner, int controller) {
    if (controller == 0 || controller == owner) return true;
    const cMapServices& services = MapServices();
    return services.IsAtWar(owner, controller) || services.IsAlliedWith(owner, controller);
}

// Appends the one-hex moves of an unmoved unit at the given cost.
int AddOneHexMoves(cJednostkaLadowa& unit, cMap& map, int cost, bool quiet) {
    int count = 0;
    for (int direction = 0; direction < kHexDirections; ++direction) {
        sHex* hex = map.GetNeighbour(unit.column, unit.row, direction);
        if (!hex || !CanStepOnto(*hex, unit.owner)) continue;
        const bool listed = std::any_of(unit.reachableHexes.begin(), unit.reachableHexes.end(),
                                        [&](const sReachableHex& r) { return r.column == hex->column && r.row == hex->row; });
        if (listed) continue;
        unit.reachableHexes.push_back({&unit, hex->column, hex->row, direction, cost});
        ++count;
        if (!quiet) hex->SetHighlight(map, kBitNothingLeft, 0);
    }
    return count;
}

}  // namespace

int AttackCost(const cJednostka& unit) {
    const cCountry* owner = unit.GetOwnerCountry();
    // Row 34 has one value per doctrine level 0-5; a higher level pays the last. A value below nothing from the
    // file costs nothing: an attack never gives action points.
    return std::max(0, unit.OwnerConstants().Int(kSlotAttackCost + DoctrineTableRow(owner ? owner->techLevel[kTechLandDoctrine] : 0)));
}

int EnterCost(const cScenarioConstants& constants, float winterMove, float mudMove, int terrain, int weather,
              bool zoneToZone) {
    const int slot = terrain >= TERRAIN_PLAIN && terrain <= TERRAIN_DESERT ? kSlotTerrainCost + terrain - 1
                                                                          : kSlotOtherTerrainCost;
    double cost = static_cast<double>(constants.Int(slot));
    if (zoneToZone) cost += constants.Int(kSlotZoneOfControlExtra);
    if (weather == WEATHER_SNOW)
        cost *= 1.0 + constants.Float(kSlotWinterFactor) * (static_cast<double>(winterMove) / 100.0) / 100.0;
    else if (weather == WEATHER_MUD)
        cost *= 1.0 + constants.Float(kSlotMudFactor) * (static_cast<double>(mudMove) / 100.0) / 100.0;
    // Bad constants must not make a step pay back points or wrap around.
    return std::clamp(TruncToInt(cost), 0, kBlockedEntryCost);
}

bool CanStepOnto(const sHex& hex, int owner) {
    return !hex.unit && !hex.IsWater() && IsFriendOrFoe(owner, hex.controller);
}

void BuildMoveGrid(const cJednostkaLadowa& unit, bool quiet, sMoveGrid& grid) {
    const cMap& map = RequireUnitWorld().Map();
    const cMapServices& services = MapServices();
    const int64_t reach = static_cast<int64_t>(std::max(unit.GetActionPoints(), 0)) + 1;
    const int64_t firstColumn = std::max<int64_t>(0, unit.column - reach);
    const int64_t lastColumn = std::min<int64_t>(map.GetWidth() - 1, unit.column + reach);
    const int64_t firstRow = std::max<int64_t>(0, unit.row - reach);
    const int64_t lastRow = std::min<int64_t>(map.GetHeight() - 1, unit.row + reach);
    grid.firstColumn = static_cast<int>(firstColumn);
    grid.firstRow = static_cast<int>(firstRow);
    grid.columns = static_cast<int>(std::max<int64_t>(0, lastColumn - firstColumn + 1));
    grid.rows = static_cast<int>(std::max<int64_t>(0, lastRow - firstRow + 1));
    const size_t cells = static_cast<size_t>(grid.columns) * static_cast<size_t>(grid.rows);
    grid.zone.assign(cells, kZoneFree);
    grid.cost.assign(cells, kUnreached);
    grid.back.assign(cells, 0);

    for (int column = grid.firstColumn; column < grid.firstColumn + grid.columns; ++column)
        for (int row = grid.firstRow; row < grid.firstRow + grid.rows; ++row) {
            const sHex& hex = map.GetHex(column, row);
            uint8_t& zone = grid.zone[grid.Index(column, row)];
            // Neutral territory cannot be entered. Unclaimed land and water have no controller to ask about.
            if (hex.controller != 0 && hex.controller != unit.owner && !services.IsAtWar(unit.owner, hex.controller) &&
                !services.IsAlliedWith(unit.owner, hex.controller))
                zone = kZoneBlocked;
            if (!hex.unit || !services.IsAtWar(unit.owner, hex.unit->owner)) continue;
            // The player's range passes an enemy unit it has not seen; the zone of control is there all the same.
            if (quiet || hex.unit->spottedLevel > 0) zone = kZoneBlocked;
            for (int direction = 0; direction < kHexDirections; ++direction) {
                const sHexCoord n = HexNeighbour(column, row, direction);
                if (!grid.Holds(n.column, n.row)) continue;
                uint8_t& other = grid.zone[grid.Index(n.column, n.row)];
                if (other != kZoneBlocked) other = kZoneOfControl;
            }
        }
}

size_t FloodMoveGrid(const cJednostkaLadowa& unit, sMoveGrid& grid) {
    const cMap& map = RequireUnitWorld().Map();
    if (!grid.Holds(unit.column, unit.row)) return 0;
    const cScenarioConstants& constants = unit.OwnerConstants();
    const cCountry* owner = unit.GetOwnerCountry();
    const float winterMove = owner ? owner->winterMove : 0.0f;
    const float mudMove = owner ? owner->mudMove : 0.0f;
    const int64_t ap = unit.GetActionPoints();

    // The flood works on a copy of the grid framed by one blocked cell on every side, so that a step needs
    // no bounds test, and with the cost of entering each cell (from free ground and from a zone of control)
    // worked out once.
    const int64_t paddedRows = grid.rows + 2;
    const size_t padded = static_cast<size_t>(grid.columns + 2) * static_cast<size_t>(paddedRows);
    std::vector<uint8_t> zone(padded, kZoneBlocked);
    std::vector<int> enterFromFree(padded, 0), enterZoneToZone(padded, 0), cost(padded, kUnreached);
    std::vector<int8_t> back(padded, 0);
    auto paddedIndex = [&](int column, int row) {
        return static_cast<size_t>(column - grid.firstColumn + 1) * static_cast<size_t>(paddedRows) +
               static_cast<size_t>(row - grid.firstRow + 1);
    };
    for (int column = grid.firstColumn; column < grid.firstColumn + grid.columns; ++column)
        for (int row = grid.firstRow; row < grid.firstRow + grid.rows; ++row) {
            const size_t at = paddedIndex(column, row);
            const sHex& hex = map.GetHex(column, row);
            zone[at] = grid.zone[grid.Index(column, row)];
            enterFromFree[at] = EnterCost(constants, winterMove, mudMove, hex.terrain, hex.weather, false);
            enterZoneToZone[at] = zone[at] == kZoneOfControl
                                      ? EnterCost(constants, winterMove, mudMove, hex.terrain, hex.weather, true)
                                      : enterFromFree[at];
        }
    // Index steps of the directions 0-5 by column parity (0 even, 1 odd).
    int64_t steps[2][kHexDirections];
    for (int parity = 0; parity < 2; ++parity)
        for (int direction = 0; direction < kHexDirections; ++direction) {
            const sHexCoord n = HexNeighbour(parity, 0, direction);
            steps[parity][direction] = (n.column - parity) * paddedRows + n.row;
        }
    auto isOdd = [&](size_t at) {
        return !IsEvenColumn(grid.firstColumn + static_cast<int>(at / static_cast<size_t>(paddedRows)) - 1);
    };
    auto neighbour = [&](size_t at, bool odd, int direction) {
        return static_cast<size_t>(static_cast<int64_t>(at) + steps[odd ? 1 : 0][direction]);
    };
    auto enter = [&](size_t from, size_t to) {
        return zone[from] == kZoneOfControl ? enterZoneToZone[to] : enterFromFree[to];
    };

    // A depth-first flood relaxes a cell again whenever it finds a cheaper way in, which on a large range
    // visits cells over and over. Its costs are the cheapest ones: Dijkstra's search finds them, each cell
    // settled once, and the depth-first order only decides the back directions (below).
    const size_t centre = paddedIndex(unit.column, unit.row);
    size_t relaxations = 0;
    using sOpen = std::pair<int64_t, size_t>;  // cost, cell
    std::priority_queue<sOpen, std::vector<sOpen>, std::greater<>> open;
    cost[centre] = 0;
    open.push({0, centre});
    while (!open.empty()) {
        const auto [reached, at] = open.top();
        open.pop();
        if (reached != cost[at]) continue;  // a dearer way in, found earlier
        const bool odd = isOdd(at);
        for (int direction = 0; direction < kHexDirections; ++direction) {
            const size_t to = neighbour(at, odd, direction);
            if (zone[to] == kZoneBlocked) continue;
            const int64_t next = reached + enter(at, to);
            if (next >= cost[to] || next > ap) continue;
            cost[to] = static_cast<int>(next);
            open.push({next, to});
            ++relaxations;
        }
    }
    // The back directions are those of the flood: its last entry into a cell is the one at the cheapest cost,
    // and those entries happen in the order of a depth-first walk, in the flood's order of directions, over the
    // steps that keep the cheapest cost, each cell entered once (entries at dearer costs never lead to one).
    struct sFrame {
        size_t at;
        int8_t next;  // index into kFloodOrder
        bool odd;
    };
    std::vector<uint8_t> entered(padded, 0);
    std::vector<sFrame> stack;
    stack.reserve(64);
    entered[centre] = 1;
    stack.push_back({centre, 0, !IsEvenColumn(unit.column)});
    while (!stack.empty()) {
        sFrame& frame = stack.back();
        if (frame.next == kHexDirections) {
            stack.pop_back();
            continue;
        }
        const int direction = kFloodOrder[frame.next++];
        const size_t to = neighbour(frame.at, frame.odd, direction);
        if (zone[to] == kZoneBlocked || entered[to] || cost[to] == kUnreached) continue;
        if (static_cast<int64_t>(cost[frame.at]) + enter(frame.at, to) != cost[to]) continue;
        entered[to] = 1;
        back[to] = static_cast<int8_t>(OppositeDirection(direction));
        // East and west steps change the column's parity.
        const bool odd = (direction == HEX_N || direction == HEX_S) ? frame.odd : !frame.odd;
        stack.push_back({to, 0, odd});
    }
    for (int column = grid.firstColumn; column < grid.firstColumn + grid.columns; ++column)
        for (int row = grid.firstRow; row < grid.firstRow + grid.rows; ++row) {
            const size_t at = paddedIndex(column, row);
            grid.cost[grid.Index(column, row)] = cost[at];
            grid.back[grid.Index(column, row)] = back[at];
        }
    return relaxations;
}

int cJednostkaLadowa::ComputeMoveRange(bool quiet) {
    reachableHexes.clear();
    cMap& map = RequireUnitWorld().Map();
    if (!map.IsInside(column, row)) return 0;
    const int ap = actionPoints_;
    const bool mayStep = GetType() != kArtificialHarbour && freezeTime <= 0;
    int count = 0;
    if (ap > 0) {
        sMoveGrid grid;
        BuildMoveGrid(*this, quiet, grid);
        FloodMoveGrid(*this, grid);
        if (!quiet) map.ClearHighlights(kRangeBits, false);
        const int attackCost = AttackCost(*this);
        for (int c = grid.firstColumn; c < grid.firstColumn + grid.columns; ++c)
            for (int r = grid.firstRow; r < grid.firstRow + grid.rows; ++r) {
                const size_t at = grid.Index(c, r);
                const int cost = grid.cost[at];
                if (cost <= 0 || cost > ap) continue;
                reachableHexes.push_back({this, c, r, grid.back[at], cost});
                ++count;
                if (quiet) continue;
                sHex& hex = map.GetHex(c, r);
                if (hex.unit && hex.unit->spottedLevel != 0) continue;
                const int left = ap - cost;
                const int bits = cost == ap ? kBitNothingLeft : left > attackCost ? kBitAttackLeft : kBitNoAttackLeft;
                hex.SetHighlight(map, bits, left);
            }
        if (ap == startingActionPoints_ && mayStep) count += AddOneHexMoves(*this, map, ap, quiet);
    } else if (startingActionPoints_ == 0 && !moved && mayStep) {
        if (!quiet) map.ClearHighlights(kRangeBits, false);
        count += AddOneHexMoves(*this, map, 0, quiet);
    }
    return count;
}

bool cJednostkaLadowa::IsInMoveRange(int targetColumn, int targetRow) {
    for (const sReachableHex& hex : reachableHexes)
        if (hex.column == targetColumn && hex.row == targetRow) {
            Log(L"Pole jest w zasięgu ruchu jednostki");
            return true;
        }
    Log(L"Pole jest poza zasięgiem ruchu jednostki");
    return false;
}

int cJednostkaLadowa::MarkStrategicMoveTargets(bool mark) {
    if (mark) RequireUnitWorld().Map().ClearHighlights(kAllMarkerBits, false);
    return CountStrategicMoveHexes(mark);
}

namespace {

// Calls `visit` with every free hex a strategic move or a deployment of the unit may end on: its country's
// own cities (at war only those supplied to half the maximum and without a convoy flag) and their own
// neighbours. A hex beside two such cities comes twice, as the count has always had it.
template <class Visit>
void ForEachStrategicMoveHex(const cUnit& unit, cUnitWorld& world, Visit&& visit) {
    cMap& map = world.Map();
    const int owner = unit.owner;
    const int countries = world.Relations().Count();
    bool atWar = false;
    for (int other = 1; other <= countries && !atWar; ++other)
        atWar = other != owner && world.Relations().IsAtWar(owner, other);
    const int halfSupply = unit.OwnerConstants().Int(kSlotMaximumSupply) / 2;
    const size_t slot = static_cast<size_t>(owner - 1);
    auto consider = [&](sHex& hex) {
        if (!hex.unit) visit(hex);
    };
    // The cities as the map holds them: the count and the marks do not depend on the list's order.
    for (sHex& cityHex : map.Hexes()) {
        const cCity* city = cityHex.city;
        if (!city || city->type == CITY_RESOURCES) continue;
        if (cityHex.controller != owner || cityHex.owner != owner) continue;
        if (atWar) {
            const int supply = slot < city->supplyTable.size() ? city->supplyTable[slot] : 0;
            const bool convoy = slot < city->convoyFlags.size() && city->convoyFlags[slot];
            if (supply < halfSupply || convoy) continue;
        }
        consider(cityHex);
        for (int direction = 0; direction < kHexDirections; ++direction) {
            sHex* hex = map.GetNeighbour(cityHex.column, cityHex.row, direction);
            if (hex && hex->controller == owner && hex->owner == owner) consider(*hex);
        }
    }
}

}  // namespace

int cUnit::CountStrategicMoveHexes(bool mark) {
    cUnitWorld& world = RequireUnitWorld();
    cMap& map = world.Map();
    int count = 0;
    ForEachStrategicMoveHex(*this, world, [&](sHex& hex) {
        ++count;
        if (mark) hex.SetHighlight(map, kStrategicTargetBit, -1);
    });
    return count;
}

bool cUnit::IsStrategicMoveHex(int targetColumn, int targetRow) {
    cUnitWorld& world = RequireUnitWorld();
    if (!world.Map().IsInside(targetColumn, targetRow)) return false;
    bool found = false;
    ForEachStrategicMoveHex(*this, world, [&](sHex& hex) {
        if (hex.column == targetColumn && hex.row == targetRow) found = true;
    });
    return found;
}

void cUnit::StrategicMove(int targetColumn, int targetRow) {
    cUnitWorld& world = RequireUnitWorld();
    cMap& map = world.Map();
    if (!map.IsInside(targetColumn, targetRow) || !IsOnMap()) return;
    auto* self = dynamic_cast<cJednostka*>(this);
    if (!self) return;
    if (const sHex& target = map.GetHex(targetColumn, targetRow); (target.unit && target.unit != this) || !MayStandOn(target)) {
        Log(L"ERROR: %s cannot move by rail to (%i, %i): the hex is held, or no land of its side", GetName(),
            targetColumn, targetRow);
        return;
    }
    if (IsSpotted()) PlaySoundEffect(SFX_STRATEGIC_DEPLOY_LAND);
    map.GetHex(column, row).unit = nullptr;
    column = targetColumn;
    row = targetRow;
    self->SetActionPoints(0);
    map.GetHex(column, row).unit = this;
    cCountry* country = GetOwnerCountry();
    if (!country) return;
    // Through the country's changes, which refresh the information bar.
    if (GetCategory() == kCategoryAir)
        country->ChangeProductionPoints(-static_cast<double>(OwnerConstants().Int(kSlotStrategicAir + GetType())));
    else
        country->ChangeSMP(-OwnerConstants().Int(kSlotStrategicLand + GetType()));
}

bool cUnit::CanSwapWith(const cUnit& other) const {
    const auto* self = dynamic_cast<const cJednostka*>(this);
    const auto* them = dynamic_cast<const cJednostka*>(&other);
    if (!self || !them || self == them || other.owner != owner) return false;
    if (!IsOnMap() || !other.IsOnMap() || HexDistance(column, row, other.column, other.row) != 1) return false;
    auto full = [](const cJednostka& unit) {
        return unit.GetActionPoints() == unit.GetStartingActionPoints() && unit.GetStartingActionPoints() > 0;
    };
    auto frozen = [](const cJednostka& unit) {
        const auto* land = dynamic_cast<const cJednostkaLadowa*>(&unit);
        return land && land->freezeTime >= 1;
    };
    return full(*self) && full(*them) && !frozen(*self) && !frozen(*them);
}

void cUnit::SwapWith(cUnit& other) {
    cMap& map = RequireUnitWorld().Map();
    std::swap(map.GetHex(column, row).unit, map.GetHex(other.column, other.row).unit);
    std::swap(column, other.column);
    std::swap(row, other.row);
    if (auto* self = dynamic_cast<cJednostka*>(this)) self->SetActionPoints(0);
    if (auto* them = dynamic_cast<cJednostka*>(&other)) them->SetActionPoints(0);
}

bool cUnit::FindAdjacentFriendlyPort(int& outColumn, int& outRow) const {
    const cMap& map = RequireUnitWorld().Map();
    auto friendlyPort = [&](const sHex& hex) {
        return hex.city && hex.city->IsPort() && hex.controller != 0 && hex.IsControlledByFriend(owner);
    };
    outColumn = outRow = -1;
    if (!map.IsInside(column, row)) return false;
    if (friendlyPort(map.GetHex(column, row))) {
        outColumn = column;
        outRow = row;
        return true;
    }
    for (int direction = 0; direction < kHexDirections; ++direction) {
        const sHex* hex = map.GetNeighbour(column, row, direction);
        if (hex && friendlyPort(*hex)) {
            outColumn = hex->column;
            outRow = hex->row;
            return true;
        }
    }
    return false;
}

cFleet* cUnit::LoadOntoFleet(int shipType, int seaNode, int fleetOrder) {
    auto* land = dynamic_cast<cJednostkaLadowa*>(this);
    cUnitWorld& world = RequireUnitWorld();
    std::vector<cFleet*>* fleets = world.FleetList();
    if (!land || (shipType != kCargoShip && shipType != kAmphibiousShip) || !fleets) return nullptr;
    sUnitLists& units = world.Units();
    Log(Format(gStringBase.LookupText("loading_%s_onto_transport/amphibious_fleet..."), GetName()));
    cCountry* country = GetOwnerCountry();
    const cScenarioConstants& constants = OwnerConstants();
    if (country) {
        if (shipType == kCargoShip) country->ChangeSTP(-constants.Int(kSlotSeaTransport + GetType()));
        else country->ChangeAIP(-constants.Int(kSlotAmphibiousTransport + GetType()));
    }
    inReserve = false;
    spottedLevel = 0;

    auto* ship = new cJednostkaMorska;
    ship->id = TakeNavalId(units);
    ship->owner = owner;
    ship->carriedUnit = land;
    ship->SetType(shipType);
    ship->hitPoints = ship->maxHitPoints = constants.Int(kSlotShipHitPoints + shipType);
    ship->commander = nullptr;
    ship->supportCommander = -1;
    ship->inReserve = false;
    ship->availableIn = 0;
    ship->canBeRepaired = true;
    const std::wstring* typeName = country ? country->GetUnitTypeName(shipType) : nullptr;
    ship->SetName(Format(L"#%i %s %s", ship->id, GetName(), typeName ? *typeName : std::wstring()));
    ship->StartTimeAtSea();
    units.navalUnits.push_back(ship);

    Log(L"Loading unit: new fleet will be created");
    auto* fleet = new cFleet;
    fleet->id = TakeFleetId(units, fleets);
    fleet->owner = owner;
    fleet->node = seaNode;
    fleet->formation = 0;
    fleet->moved = true;
    fleet->formedByLoading = true;
    fleet->aiOrder = fleetOrder;
    fleet->ships.push_back(ship);
    fleet->SetName(Format(shipType == kCargoShip ? gStringBase.LookupText("fleet_transporter_#%i")
                                                 : gStringBase.LookupText("fleet_amphibious_#%i"),
                          fleet->id));
    ship->fleet = fleet;
    fleets->push_back(fleet);

    cMap& map = world.Map();
    if (map.IsInside(column, row) && map.GetHex(column, row).unit == this) map.GetHex(column, row).unit = nullptr;
    column = row = -1;
    std::erase(units.landUnits, land);
    land->SetTransporter(ship);
    (shipType == kCargoShip ? units.landUnitsOnTransports : units.landUnitsOnAmphibious).push_back(land);
    return fleet;
}
