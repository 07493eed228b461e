// The hex map's grid, its neighbour queries and the friend and war tests of a hex.
#include "map/hex_map.h"

#include <algorithm>
#include <cstdint>

#include "kit/fatal.h"
#include "map/map_services.h"

#include "kit/poison.h"

// Holds the grid as one row-major array and answers questions about a hex, its neighbours and its
// holder. Reset sizes the array and drops what was derived from the old grid, so AllocAiMarks and
// BuildCoastalIndex have to run again after it. Country 0 stands for nobody; alliances, wars and
// unit owners are asked of MapServices. Census scans the hexes and keeps its result until
// HexWrites gives another value.
sMapGlobals gMapGlobals;

// ---- sHex ----

cCountry* sHex::GetController() const { return controller ? MapServices().CountryById(controller) : nullptr; }
cCountry* sHex::GetOwner() const { return owner ? MapServices().CountryById(owner) : nullptr; }
cCountry* sHex::GetOriginalOwner() const {
    return originalOwner ? MapServices().CountryById(originalOwner) : nullptr;
}

// The equality test comes first, so country 0 counts as holding an unclaimed hex; for other
// countries such a hex is never friendly.
bool sHex::IsControlledByFriend(int countryId) const {
    if (controller == countryId) return true;
    if (controller == 0) return false;
    return MapServices().IsAlliedWith(controller, countryId);
}

// Owner and controller may be two different allies. If only one of them is the country itself, the
// answer rests on IsAlliedWith for a country paired with itself.
bool sHex::IsOwnedAndControlledByFriend(int countryId) const {
    if (controller == countryId && owner == countryId) return true;
    if (controller == 0 || owner == 0) return false;
    const cMapServices& services = MapServices();
    return services.IsAlliedWith(controller, countryId) && services.IsAlliedWith(owner, countryId);
}

bool sHex::IsNonNeutralLand(int countryId) const {
    if (IsWater()) return false;
    if (controller == countryId) return true;
    const cMapServices& services = MapServices();
    if (services.IsAlliedWith(controller, countryId)) return true;
    return services.IsAtWar(countryId, controller);
}

// Only a unit with a nonzero spotted level blocks the landing, so true does not mean that the hex
// is empty. Land held by a neutral country is refused, unclaimed land is not.
bool sHex::CanAirborneLand(int countryId) const {
    const cMapServices& services = MapServices();
    if (unit && services.UnitSpottedLevel(*unit) != 0) return false;
    if (IsWater() || terrain == TERRAIN_MOUNTAIN) return false;
    if (controller == 0 || controller == countryId) return true;
    if (services.IsAlliedWith(controller, countryId)) return true;
    return services.IsAtWar(controller, countryId);
}

// Writes all six flags, so the caller need not clear the array. A riverSides of 5 sets sides 0 and
// 2; a value from kRiverMouthMark up gives six zeros.
void sHex::ZwrocWektorRzek(std::array<uint8_t, kHexDirections>& flags) const {
    for (int side = 0; side < kHexDirections; ++side)
        flags[side] = riverSides < kRiverMouthMark ? static_cast<uint8_t>((riverSides >> side) & 1) : 0;
}

int sHex::HasRiverOnSide(int side) const {
    if (riverSides >= kRiverMouthMark || !IsHexDirection(side)) return 0;
    return (riverSides >> side) & 1;
}

// ---- cMap ----

void cMap::SetWidth(int width) {
    // Only the width and the view change here; the hex array keeps its size until Reset assigns
    // it.
    width_ = width;
    view_.cameraMinX = 83;
    view_.cameraMaxX = 83 * width;
    // Uses the screen size at the time of the call and cuts off the fraction: 1920 / 41.5 + 2 is
    // 48.27, giving 48.
    view_.baseVisibleColumns = static_cast<int>(gMapGlobals.screenWidth / 41.5 + 2);
}

void cMap::SetHeight(int height) {
    height_ = height;
    view_.cameraMinY = 83;
    view_.cameraMaxY = 98 * height;
    view_.baseVisibleRows = static_cast<int>(gMapGlobals.screenHeight / 98.0 + 2);
}

void cMap::Reset(int width, int height) {
    // One negative size empties both, because the cast to size_t below would turn it into a huge
    // count.
    if (width < 0 || height < 0) width = height = 0;
    SetWidth(width);
    SetHeight(height);
    hexes_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), sHex{});
    censusAt_ = 0;  // new hexes are made, not written
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            sHex& hex = hexes_[static_cast<size_t>(column) + static_cast<size_t>(row) * width];
            hex.column = static_cast<int16_t>(column);
            hex.row = static_cast<int16_t>(row);
        }
    highlighted_.clear();
    aiMarks_.clear();
    frontlineSpacing_ = -1;
    frontlineNodes_.clear();
    coastalIndex_.clear();
}

// This is the map's real first hex, not a spare one, so a write through the reference changes the
// map.
sHex& cMap::FallbackHex() {
    // A map always has hexes once loaded; asking an empty one is a fault of the caller.
    if (hexes_.empty()) FatalExit(L"ERROR: Map has no hexes", 1);
    return hexes_[0];
}

bool cMap::IsNearEnemyUnit(int countryId, int column, int row) const {
    const cMapServices& services = MapServices();
    auto enemyOn = [&](const sHex* hex) {
        return hex && hex->unit && services.IsAtWar(services.UnitOwner(*hex->unit), countryId);
    };
    if (IsInside(column, row) && enemyOn(&GetHex(column, row))) return true;
    // North and south first, then the four sides.
    for (int direction : {HEX_N, HEX_S, HEX_NE, HEX_SE, HEX_SW, HEX_NW})
        if (enemyOn(GetNeighbour(column, row, direction))) return true;
    return false;
}

// The reference is to the stored census_, which a later call may overwrite.
const cMap::sCensus& cMap::Census() const {
    const uint64_t writes = HexWrites();
    if (writes == censusAt_) return census_;
    sCensus census;
    // The countries land names are marked in a table (a store per field, no comparison) and read off it after.
    std::array<bool, 256> named{};
    // The limits start crossed so that the first hex sets both; with no hexes they are not copied
    // to the census.
    int lowestWeather = INT32_MAX, highestWeather = INT32_MIN;
    for (const sHex& hex : hexes_) {
        const int terrain = hex.terrain, fort = hex.fortLevel, weather = hex.weather;
        census.highestSeaNode = std::max(census.highestSeaNode, int{hex.seaNode});
        census.highestTerrain = std::max(census.highestTerrain, terrain);
        lowestWeather = std::min(lowestWeather, weather);
        highestWeather = std::max(highestWeather, weather);
        census.holdingUnit += hex.unit.get() != nullptr;
        if (terrain == TERRAIN_WATER) {
            census.highestWaterFort = std::max(census.highestWaterFort, fort);
            continue;
        }
        ++census.landHexes;
        census.highestLandFort = std::max(census.highestLandFort, fort);
        // Country 0 is marked too, so unclaimed land makes the lowest land country 0.
        named[hex.controller] = named[hex.owner] = named[hex.originalOwner] = true;
        census.controlsLand[hex.controller] = true;
    }
    if (census.landHexes > 0) {
        census.lowestLandCountry = static_cast<int>(std::find(named.begin(), named.end(), true) - named.begin());
        // With marks at 3 and 7 the search from the back stops after 248 steps, and 256 - 248 - 1
        // gives 7. The land test above ensures that a mark exists.
        census.highestLandCountry = static_cast<int>(named.rend() - std::find(named.rbegin(), named.rend(), true)) - 1;
    }
    if (!hexes_.empty()) {
        census.lowestWeather = lowestWeather;
        census.highestWeather = highestWeather;
    }
    census_ = census;
    censusAt_ = writes;
    return census_;
}

sHexCoord cMap::GetPlayerDefinedPlace(int slot) const {
    if (slot > kPlayerDefinedPlaces - 1) slot = kPlayerDefinedPlaces - 1;
    if (slot < 0) slot = 0;
    return playerPlaces_[slot];
}

// Returns the slot really written, which differs from the one asked for when that was out of
// range.
int cMap::SetPlayerDefinedPlace(int slot, int column, int row) {
    if (slot > kPlayerDefinedPlaces - 1) slot = kPlayerDefinedPlaces - 1;
    if (slot < 0) {
        playerPlaces_[0] = {column, row};
        return 0;
    }
    playerPlaces_[slot] = {column, row};
    return slot;
}

void cMap::MarkRiverMouths() {
    // Column by column: a water hex may both spread its own sides and receive marks, so the order counts.
    for (int column = 0; column < width_; ++column)
        for (int row = 0; row < height_; ++row) {
            sHex& hex = GetHex(column, row);
            std::array<uint8_t, kHexDirections> rivers;
            // A water hex already marked in this walk gives zeros here, so it no longer spreads
            // its own sides.
            hex.ZwrocWektorRzek(rivers);
            for (int side = 0; side < kHexDirections; ++side) {
                if (!rivers[side]) continue;
                // The two hexes that touch the ends of the river's edge.
                if (sHex* n = GetNeighbour(column, row, (side + 5) % kHexDirections); n && n->IsWater())
                    n->riverSides |= static_cast<uint8_t>((1 << side) | kRiverMouthMark);
                // For a river on side 2, the neighbour in direction 1 gets bit 2 and the one in
                // direction 3 gets bit 5, if they are water. The bits are added, so one hex can
                // collect several mouths.
                if (sHex* n = GetNeighbour(column, row, (side + 1) % kHexDirections); n && n->IsWater())
                    n->riverSides |= static_cast<uint8_t>((1 << OppositeDirection(side)) | kRiverMouthMark);
            }
            if (hex.IsWater()) {
                // Written directly, not through SetController, so no unit or fleet is moved by it.
                hex.controller = 0;
                hex.owner = 0;
                hex.originalOwner = 0;
                hex.fortLevel = 0;
            }
        }
}

void cMap::AllocAiMarks() { aiMarks_.assign(hexes_.size(), 0); }

// A snapshot grouped by sea node, in row-major order within each group; it does not follow later
// changes to the hexes.
void cMap::BuildCoastalIndex() {
    coastalIndex_.clear();
    for (const sHex& hex : hexes_)
        if (hex.IsCoastalLand()) coastalIndex_[hex.seaNode].push_back({hex.column, hex.row});
}
