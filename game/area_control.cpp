// Changes of control over areas of the map that weigh countries and units: absorption of cut-off hexes,
// transfers and stripes of scripted events, annexation, and the same-group test of the land topography.
#include "game/area_control.h"

#include <span>
#include <vector>

#include "countries/country.h"
#include "framework/string_base.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/game_lock.h"
#include "kit/helpers.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "map/map_services.h"
#include "map/topography.h"
#include "units/unit.h"
#include "units/unit_world.h"

#include "kit/poison.h"

namespace {

constexpr int kSlotHarbourRadius = 1129;  // row 135, value 2
constexpr int kMaxCountryId = 255;        // hexes hold country IDs in a byte

// Relations between every pair of country IDs a hex can hold, asked once per pass.
class cRelationTable {
public:
    explicit cRelationTable(const cMapServices& services) : services_(services) {}
    bool Allied(int a, int b) { return Lookup(a, b, true); }
    bool AtWar(int a, int b) { return Lookup(a, b, false); }

private:
    bool Lookup(int a, int b, bool allied) {
        if (a < 1 || b < 1 || a > kMaxCountryId || b > kMaxCountryId) return false;
        std::vector<int8_t>& cache = allied ? allied_ : war_;
        if (cache.empty()) cache.assign((kMaxCountryId + 1) * (kMaxCountryId + 1), -1);
        int8_t& cell = cache[static_cast<size_t>(a) * (kMaxCountryId + 1) + static_cast<size_t>(b)];
        if (cell < 0) cell = (allied ? services_.IsAlliedWith(a, b) : services_.IsAtWar(a, b)) ? 1 : 0;
        return cell != 0;
    }

    const cMapServices& services_;
    std::vector<int8_t> allied_;
    std::vector<int8_t> war_;
};

}  // namespace

void SendUnitToPool(cUnit* unit) {
    if (unit && unit->GetType() == kArtificialHarbour) {
        unit->Kill();
        return;
    }
    if (auto* mover = dynamic_cast<cJednostka*>(unit)) mover->MoveToReservePool();
}

void AbsorbUnsuppliedHexes(cMap& map, const std::vector<cCity*>& cities) {
    Log(L"Wchlaniam hexy bez zaopatrzenia");
    GameLockGuard lock(__FILE__, __LINE__);
    cRelationTable relations(MapServices());
    const std::span<sHex> hexes = map.Hexes();
    const int width = map.GetWidth();
    const int height = map.GetHeight();
    const size_t count = hexes.size();
    std::vector<uint8_t> reached(count, 0);  // the controller the hex was reached with; 0 unreached
    // The controllers in a compact copy (water as none): the searches below read them over and over, and
    // the hex records are many times larger.
    std::vector<uint8_t> control(count);
    for (size_t i = 0; i < count; ++i) control[i] = hexes[i].IsWater() ? 0 : hexes[i].controller.get();
    std::vector<int> queue;
    queue.reserve(count);
    auto index = [width](int column, int row) { return static_cast<size_t>(column) + static_cast<size_t>(row) * width; };

    for (const cCity* city : cities) {
        if (!map.IsInside(city->column, city->row)) continue;
        const size_t i = index(city->column, city->row);
        reached[i] = control[i];
        queue.push_back(static_cast<int>(i));
    }
    for (size_t head = 0; head < queue.size(); ++head) {
        const size_t i = static_cast<size_t>(queue[head]);
        const int column = static_cast<int>(i % static_cast<size_t>(width));
        const int row = static_cast<int>(i / static_cast<size_t>(width));
        const int k = reached[i];
        for (int direction = 0; direction < kHexDirections; ++direction) {
            const sHexCoord n = HexNeighbour(column, row, direction);
            if (!map.IsInside(n.column, n.row)) continue;
            // The grid first: most neighbours are reached already, and it is far smaller than the hexes.
            const size_t j = index(n.column, n.row);
            if (reached[j] != 0) continue;
            const int controller = control[j];
            if (controller == 0) continue;
            if (controller == k || (k != 0 && relations.Allied(controller, k))) {
                reached[j] = static_cast<uint8_t>(controller);
                queue.push_back(static_cast<int>(j));
            }
        }
    }

    // Every absorber is chosen from the map as it stands before the first change.
    struct sChange {
        sHex* hex;
        int absorber;
    };
    std::vector<sChange> changes;
    for (int column = 0; column < width; ++column)
        for (int row = 0; row < height; ++row) {
            const size_t i = index(column, row);
            const int own = control[i];
            if (own == 0 || reached[i] != 0) continue;
            for (int direction = 0; direction < kHexDirections; ++direction) {
                const sHexCoord n = HexNeighbour(column, row, direction);
                if (!map.IsInside(n.column, n.row)) continue;
                const size_t j = index(n.column, n.row);
                if (control[j] == 0 || reached[j] == 0 || !relations.AtWar(control[j], own)) continue;
                changes.push_back({&hexes[i], control[j]});
                break;
            }
        }
    if (changes.empty()) return;

    std::vector<const cJednostkaLadowa*> harbours;
    if (cUnitWorld* world = UnitWorld())
        for (const cJednostkaLadowa* unit : world->Units().landUnits)
            if (unit->GetType() == kArtificialHarbour && map.IsInside(unit->column, unit->row)) harbours.push_back(unit);
    const cMapServices& services = MapServices();
    for (const sChange& change : changes) {
        sHex& hex = *change.hex;
        bool isProtected = false;
        for (const cJednostkaLadowa* harbour : harbours) {
            if (harbour->owner != hex.controller && !relations.Allied(hex.controller, harbour->owner)) continue;
            const cCountry* owner = services.CountryById(harbour->owner);
            const double radius = owner ? owner->constants.Number(kSlotHarbourRadius) : 0.0;
            if (radius > HexDistance(harbour->column, harbour->row, hex.column, hex.row)) {
                isProtected = true;
                break;
            }
        }
        if (!isProtected && !hex.unit) hex.SetController(map, change.absorber);
    }
}

void TransferCountryHexes(cMap& map, int fromId, int toId) {
    GameLockGuard lock(__FILE__, __LINE__);
    const std::span<sHex> hexes = map.Hexes();
    std::vector<sHex*> changed;
    for (sHex& hex : hexes) {
        if (hex.IsWater() || hex.controller != fromId) continue;
        hex.controller = hex.owner = hex.originalOwner = static_cast<uint8_t>(toId);
        changed.push_back(&hex);
    }
    // The borders once the whole territory has changed (a whole country is many hexes): every changed hex
    // and the neighbours whose stored sides face it, each once.
    std::vector<uint8_t> refreshed(hexes.size(), 0);
    auto refresh = [&](sHex* hex) {
        if (!hex) return;
        uint8_t& done = refreshed[static_cast<size_t>(hex - hexes.data())];
        if (done) return;
        done = 1;
        hex->RefreshBorders(map);
    };
    for (sHex* hex : changed) {
        refresh(hex);
        for (int direction : {HEX_N, HEX_SW, HEX_NW}) refresh(map.GetNeighbour(hex->column, hex->row, direction));
    }
    for (sHex* hex : changed) map.ClearHexForNewController(*hex);
}

namespace {

bool ChangeStripe(cMap& map, int column, int row, int count, int countryId, bool originalOwner) {
    const cMapServices& services = MapServices();
    const long long last = static_cast<long long>(row) + count - 1;
    const bool valid = map.IsInside(column, row) && count > 0 && last < map.GetHeight() &&
                       countryId <= kMaxCountryId && services.CountryById(countryId) != nullptr;
    if (!valid) {
        Log(Format(gStringBase.LookupText(
                       "error:_hexstripe.changecontrollerandowner(%i_%i_%i_%i)_incorrect_parameter(s)!_ignoring_this..."),
                   column, row, count, countryId));
        return false;
    }
    GameLockGuard lock(__FILE__, __LINE__);
    for (int r = row; r <= static_cast<int>(last); ++r) {
        sHex& hex = map.GetHex(column, r);
        // Water keeps no controller.
        if (hex.IsWater()) continue;
        // A foreign unit that is not the country's ally leaves for its pool as control changes.
        hex.SetController(map, countryId);
        hex.SetOwner(map, countryId);
        if (originalOwner) hex.originalOwner = static_cast<uint8_t>(countryId);
    }
    return true;
}

}  // namespace

bool ChangeStripeControllerAndOwner(cMap& map, int column, int row, int count, int countryId) {
    return ChangeStripe(map, column, row, count, countryId, false);
}

bool ChangeStripeControllerOwnerAndOriginalOwner(cMap& map, int column, int row, int count, int countryId) {
    return ChangeStripe(map, column, row, count, countryId, true);
}

void Annex(cMap& map, int annexedId, int annexingId) {
    GameLockGuard lock(__FILE__, __LINE__);
    const cMapServices& services = MapServices();
    for (int row = 0; row < map.GetHeight(); ++row)
        for (int column = 0; column < map.GetWidth(); ++column) {
            sHex& hex = map.GetHex(column, row);
            if (hex.controller == annexedId) {
                // The unit first, so that a unit of a third country is named in the log; one at war with the
                // annexed country stays only if the new controller is its country or an ally.
                if (cUnit* unit = hex.unit) {
                    if (services.IsAlliedWith(unit->owner, annexedId)) {
                        SendUnitToPool(unit);
                    } else if (!services.IsAtWar(unit->owner, annexedId)) {
                        // A unit that can hold no hex of this country is a fault of the data or of a rule; the
                        // unit leaves for its pool and the game goes on.
                        const cCountry* owner = services.CountryById(unit->owner);
                        Log(L"ERROR: " +
                            Format(gStringBase.LookupText("critical_error!_while_annexing,_unit_%s_was_found"),
                                   unit->GetName()));
                        Log(L"ERROR: " + Format(gStringBase.LookupText(
                                                    "it_belongs_to_%s,_but_this_country_isn't_ally_or_enemy_of_annexed_nation"),
                                                owner ? owner->name : std::wstring(L"?")));
                        Log(L"ERROR: And if its not enemy or ally - it cannot occupy this hex! The unit goes to its "
                            L"reserve pool.");
                        SendUnitToPool(unit);
                    }
                }
                if (hex.owner == annexedId) {
                    hex.SetController(map, annexingId);
                    hex.SetOwner(map, annexingId);
                } else {
                    hex.SetController(map, hex.owner);
                }
                map.RetreatFromCapturedPort(column, row);
            } else if (hex.owner == annexedId && hex.controller != 0) {
                hex.SetOwner(map, hex.controller);
            }
        }
}

bool InSameTopographyGroup(int column1, int row1, int column2, int row2) {
    cUnitWorld* world = UnitWorld();
    if (!world) return false;
    const cWorldTopography& topography = world->NearestCities();
    const cCity* first = topography.NearestCity(column1, row1);
    const cCity* second = topography.NearestCity(column2, row2);
    if (!first || !second) return false;
    for (const sTopographyGroup& group : topography.Groups()) {
        if (group.cities.empty()) continue;
        if (group.Contains(first)) return group.Contains(second);
    }
    return false;
}
