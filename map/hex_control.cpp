// Control and ownership of hexes: border bits, sea-zone borders, capture by a moving unit, the retreat
// of fleets from a captured port and the return of control at peace.
#include "map/hex_control.h"

#include <algorithm>

#include "framework/string_base.h"
#include "kit/fatal.h"
#include "kit/format.h"
#include "kit/game_lock.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "map/map_services.h"
#include "map/sea_graph.h"

#include "kit/poison.h"

namespace {

// The three sides a hex stores, with the bit of side i at (bit << i).
constexpr int kStoredSides[3] = {HEX_NE, HEX_SE, HEX_S};
// The neighbours whose stored sides face a hex: their S, NE and SE sides.
constexpr int kFacingNeighbours[3] = {HEX_N, HEX_SW, HEX_NW};

// Sets or clears the bits in the word.
void PutBits(uint16_t& word, int bits, bool on) {
    if (on) word = static_cast<uint16_t>(word | bits);
    else word = static_cast<uint16_t>(word & ~bits);
}

void RefreshAround(cMap& map, sHex& hex) {
    hex.RefreshBorders(map);
    for (int direction : kFacingNeighbours)
        if (sHex* neighbour = map.GetNeighbour(hex.column, hex.row, direction)) neighbour->RefreshBorders(map);
}

}  // namespace

void sHex::SetController(cMap& map, int countryId) {
    const bool changed = controller != countryId;
    controller = static_cast<uint8_t>(countryId);
    RefreshAround(map, *this);
    if (changed) map.ClearHexForNewController(*this);
}

void sHex::SetOwner(cMap& map, int countryId) {
    owner = static_cast<uint8_t>(countryId);
    RefreshAround(map, *this);
}

void sHex::RefreshBorders(const cMap& map) {
    if (IsWater()) return;
    for (int i = 0; i < 3; ++i) {
        const sHex* neighbour = map.GetNeighbour(column, row, kStoredSides[i]);
        if (!neighbour) continue;
        const bool land = !neighbour->IsWater();
        PutBits(borderBits, BORDER_OWNER_NE << i, land && neighbour->owner != owner);
        PutBits(borderBits, BORDER_CONTROLLER_NE << i, land && neighbour->controller != controller);
    }
}

void cMap::UpdateSeaZoneBorders(const cSeaGraph& graph) {
    auto isZone = [&graph](int node) { return graph.IsValidId(node) && !graph.Node(node).IsPort(); };
    // The hex array is row-major, so this walks the map row by row.
    for (sHex& hex : hexes_) {
        hex.RefreshBorders(*this);
        if (!hex.IsWater()) continue;
        if (graph.IsValidId(hex.seaNode) && graph.Node(hex.seaNode).IsPort()) continue;
        for (int i = 0; i < 3; ++i) {
            const sHex* neighbour = GetNeighbour(hex.column, hex.row, kStoredSides[i]);
            if (!neighbour) continue;
            const bool border =
                neighbour->IsWater() && isZone(neighbour->seaNode) && neighbour->seaNode != hex.seaNode;
            PutBits(hex.borderBits, BORDER_SEA_NE << i, border);
        }
    }
}

void cMap::ReturnControlToOwner(int countryId, std::span<const int> outOfGame) {
    GameLockGuard lock(__FILE__, __LINE__);
    for (sHex& hex : hexes_)
        if (hex.owner != hex.controller && (hex.owner == countryId || hex.controller == countryId) &&
            std::find(outOfGame.begin(), outOfGame.end(), int{hex.owner}) == outOfGame.end())
            hex.SetController(*this, hex.owner);
}

void cMap::RetreatFromCapturedPort(int column, int row) {
    if (!IsInside(column, row)) return;
    const sHex& hex = GetHex(column, row);
    if (!hex.city || !hex.city->IsPort() || !portServices_) return;
    const int node = portServices_->FindNodeByMainHex(column, row);
    if (node < 1)
        FatalExit(Format(gStringBase.LookupText("critical_error!_port_%s_(%i,%i)_not_found_in_sea_graph!"),
                         hex.city->GetName(), column, row),
                  1);
    portServices_->FleetsLeaveEnemyPort(node);
}

void cMap::ClearHexForNewController(sHex& hex) {
    if (!portServices_ || hex.IsWater()) return;
    // No rule lets a unit stand on land that neither its country nor an ally holds: every path that changes
    // control under one (a capture beside a third country's unit, a peace, an event) sends it to its pool.
    if (hex.unit && !hex.IsGroundFor(MapServices().UnitOwner(*hex.unit)))
        portServices_->UnitLeavesForPool(*hex.unit);
    if (hex.city && hex.city->IsPort()) {
        const int node = portServices_->FindNodeByMainHex(hex.column, hex.row);
        if (node >= 1) portServices_->EnemyFleetsLeavePort(node);
    }
}

void cMap::CaptureHex(int countryId, int column, int row, std::vector<sHexChange>* changes) {
    if (!IsInside(column, row)) return;
    const cMapServices& services = MapServices();
    auto take = [&](sHex& hex) {
        RetreatFromCapturedPort(hex.column, hex.row);
        if (changes) changes->push_back({hex.column, hex.row, hex.controller, countryId});
        hex.SetController(*this, countryId);
    };
    // Water and unclaimed land have no controller, so nobody is at war with it.
    sHex& entered = GetHex(column, row);
    if (entered.controller != 0 && services.IsAtWar(countryId, entered.controller)) take(entered);
    // Open hexes beside the path change hands when no enemy unit guards them; cities only by entering them.
    for (int direction : {HEX_N, HEX_S, HEX_NE, HEX_SE, HEX_SW, HEX_NW}) {
        sHex* neighbour = GetNeighbour(column, row, direction);
        if (!neighbour || neighbour->controller == 0 || neighbour->city) continue;
        if (!services.IsAtWar(countryId, neighbour->controller)) continue;
        if (IsNearEnemyUnit(countryId, neighbour->column, neighbour->row)) continue;
        take(*neighbour);
    }
}
