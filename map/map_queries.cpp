// The computer opponent's map searches: a landing beach, the weakest enemy near a hex, a node's coastal hexes.
#include "map/map_queries.h"

#include <algorithm>

#include "kit/helpers.h"
#include "map/hex_map.h"
#include "map/map_services.h"

#include "kit/poison.h"

cSearchMarks::cSearchMarks(const cMap& map, int column, int row, int radius) {
    // Hexes are expanded up to the radius, so their neighbours lie at most one ring further out; no search
    // reaches past the map, however large the radius.
    const int limit = map.GetWidth() + map.GetHeight();
    const int reach = (radius < 0 ? 0 : radius < limit ? radius : limit) + 1;
    left_ = std::max(0, column - reach);
    top_ = std::max(0, row - reach);
    const int right = std::min(map.GetWidth() - 1, column + reach);
    const int bottom = std::min(map.GetHeight() - 1, row + reach);
    width_ = std::max(0, right - left_ + 1);
    height_ = std::max(0, bottom - top_ + 1);
    seen_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
}

bool cSearchMarks::Mark(int column, int row) {
    const int x = column - left_, y = row - top_;
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return true;  // outside the box: never seen twice
    uint8_t& seen = seen_[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width_)];
    if (seen) return false;
    seen = 1;
    return true;
}

namespace {

// Held by the country, an ally of it, or an enemy: any land the country's forces may fight or land on.
bool NonNeutralHolder(int controller, int countryId) {
    if (controller == 0) return false;
    const cMapServices& services = MapServices();
    return controller == countryId || services.IsAlliedWith(countryId, controller) ||
           services.IsAtWar(countryId, controller);
}

// The searches queue, from each hex within the radius, its land neighbours that lie farther from the start.
// As first designed, nothing was marked as seen, so a hex came once for every route to it; a repeat can
// never qualify where its first copy did not, nor beat an equal value found by it, and the neighbours it
// queues are repeats too. Queueing each hex once gives the same order of first visits and the same answer.
template <class Visit>
void SearchAround(const cMap& map, int column, int row, int radius, bool expand, Visit visit) {
    if (!map.IsInside(column, row)) return;
    cSearchMarks marks(map, column, row, radius);
    std::vector<sHexCoord> queue{{column, row}};
    marks.Mark(column, row);
    for (size_t head = 0; head < queue.size(); ++head) {
        const sHexCoord at = queue[head];
        if (visit(map.GetHex(at.column, at.row))) return;
        if (!expand) continue;
        const int distance = HexDistance(column, row, at.column, at.row);
        if (distance > radius) continue;
        for (int direction = 0; direction < kHexDirections; ++direction) {
            const sHex* next = map.GetNeighbour(at.column, at.row, direction);
            if (!next || next->IsWater()) continue;
            if (HexDistance(column, row, next->column, next->row) <= distance) continue;
            if (marks.Mark(next->column, next->row)) queue.push_back({next->column, next->row});
        }
    }
}

}  // namespace

bool cMap::FindLandingHex(int countryId, int column, int row, int seaNode, int radius, int& outColumn, int& outRow,
                          bool ownOnly) const {
    outColumn = -1;
    outRow = -1;
    bool found = false;
    // Own-only mode searches the radius the caller gives as well, not the start hex alone.
    SearchAround(*this, column, row, radius, true, [&](const sHex& hex) {
        if (hex.IsWater() || hex.unit || hex.seaNode != seaNode || !hex.beach) return false;
        if (ownOnly ? hex.controller != countryId : !NonNeutralHolder(hex.controller, countryId)) return false;
        outColumn = hex.column;
        outRow = hex.row;
        found = true;
        return true;
    });
    return found;
}

bool cMap::FindWeakestEnemyNear(int countryId, int column, int row, int radius, int& outColumn, int& outRow) const {
    outColumn = -1;
    outRow = -1;
    bool found = false;
    float weakest = 0;
    const cMapServices& services = MapServices();
    SearchAround(*this, column, row, radius, true, [&](const sHex& hex) {
        if (hex.IsWater() || !hex.unit || !NonNeutralHolder(hex.controller, countryId)) return false;
        if (!services.IsAtWar(services.UnitOwner(*hex.unit), countryId)) return false;
        const float strength = services.UnitEffectiveStrength(*hex.unit);
        if (!found || strength < weakest) {
            weakest = strength;
            outColumn = hex.column;
            outRow = hex.row;
            found = true;
        }
        return false;
    });
    return found;
}

const std::vector<sHexCoord>& cMap::GetCoastalHexes(int seaNode) const {
    static const std::vector<sHexCoord> kNone;
    auto it = coastalIndex_.find(seaNode);
    return it == coastalIndex_.end() ? kNone : it->second;
}
