// Land topography: the land fill, the world groups, the nearest-city grid and the per-country groups.
#include "map/topography.h"

#include "kit/console.h"
#include "map/cities.h"
#include "map/hex_map.h"

#include "kit/poison.h"

namespace {

// Searches that collect cities try north and south first, then the four sides.
constexpr int kFillOrder[kHexDirections] = {HEX_N, HEX_S, HEX_NE, HEX_SE, HEX_SW, HEX_NW};

// Row-major index: on a grid 10 wide, column 3 of row 2 is 3 + 2 * 10 = 23. Nothing is
// range-checked here, so a caller must know the hex lies on the grid.
size_t GridIndex(int width, int column, int row) {
    return static_cast<size_t>(column) + static_cast<size_t>(row) * static_cast<size_t>(width);
}

// Breadth-first over unmarked land from the city's hex; marks are shared between fills.
sTopographyGroup LandFill(const cMap& map, cCity* start, std::vector<int>& marks) {
    sTopographyGroup group;
    group.cities.push_back(start);
    const int width = map.GetWidth();
    std::vector<sHexCoord> queue{{start->column, start->row}};
    // The start is marked before the search, or a neighbour would queue it again and its city
    // would join the group twice.
    marks[GridIndex(width, start->column, start->row)] = 1;
    // The queue grows while it is walked, so the loop goes by index and copies each entry:
    // push_back may move the storage.
    for (size_t head = 0; head < queue.size(); ++head) {
        const sHexCoord at = queue[head];
        for (int direction : kFillOrder) {
            const sHex* hex = map.GetNeighbour(at.column, at.row, direction);
            if (!hex || hex->IsWater()) continue;
            int& mark = marks[GridIndex(width, hex->column, hex->row)];
            if (mark) continue;
            // Marked when queued, not when taken out, so a hex bordering several queued ones still
            // enters the queue once.
            mark = 1;
            if (hex->city && hex->city->type < CITY_RESOURCES) group.cities.push_back(hex->city);
            queue.push_back({hex->column, hex->row});
        }
    }
    return group;
}

}  // namespace

bool sTopographyGroup::Contains(const cCity* city) const {
    // Compares pointers, not names or IDs.
    for (const cCity* member : cities)
        if (member == city) return true;
    return false;
}

void cWorldTopography::ComputeWorldTopography(const cMap& map, const std::vector<cCity*>& cities) {
    width_ = map.GetWidth();
    height_ = map.GetHeight();
    groups_.clear();
    Log(L"Liczę topografię dla Całego Świata!!");
    std::vector<int> marks(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
    for (cCity* city : cities) {
        // The inside test must precede the GridIndex lookup below, which would otherwise read
        // outside the marks.
        if (!city || city->type == CITY_RESOURCES || !map.IsInside(city->column, city->row)) continue;
        // A marked hex was reached by an earlier fill, whose group already covers it. With A and B
        // on one island and C on another, A's fill takes in B, B is skipped, and C starts the
        // second group.
        if (marks[GridIndex(width_, city->column, city->row)]) continue;
        Log(L"Znalazłem sprzyjające miasto: %s, rozpoczynam tworzenie grupy.", city->GetName());
        groups_.push_back(LandFill(map, city, marks));
        Log(L"W grupie są następujące miasta:");
        for (const cCity* member : groups_.back().cities) Log(member->GetName());
    }
}

void cWorldTopography::AssignNearestCities(const cMap& map, const std::vector<cCity*>& cities) {
    width_ = map.GetWidth();
    height_ = map.GetHeight();
    // Null means "unclaimed" during the search and "no city" to NearestCity afterwards.
    nearest_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), nullptr);
    std::vector<sHexCoord> queue;
    for (cCity* city : cities) {
        if (!city || city->type == CITY_RESOURCES || !map.IsInside(city->column, city->row)) continue;
        cCity*& claim = nearest_[GridIndex(width_, city->column, city->row)];
        if (claim) continue;  // two cities on one hex: the earlier keeps it
        claim = city;
        queue.push_back({city->column, city->row});
    }
    // Every city is queued before the search starts, so all spread in step and a hex goes to the
    // city with the fewest land steps. On a tie the city earlier in the list wins: a hex two steps
    // from both the first and the second city goes to the first.
    for (size_t head = 0; head < queue.size(); ++head) {
        const sHexCoord at = queue[head];
        cCity* owner = nearest_[GridIndex(width_, at.column, at.row)];
        for (int direction : kFillOrder) {
            const sHex* hex = map.GetNeighbour(at.column, at.row, direction);
            if (!hex || hex->IsWater()) continue;
            cCity*& claim = nearest_[GridIndex(width_, hex->column, hex->row)];
            if (claim) continue;
            claim = owner;
            queue.push_back({hex->column, hex->row});
        }
    }
}

// Drops only the pointers; the cities live on. With the size at 0, NearestCity answers null for
// every position.
void cWorldTopography::ReleaseTopography() {
    groups_.clear();
    groups_.shrink_to_fit();
    nearest_.clear();
    nearest_.shrink_to_fit();
    width_ = height_ = 0;
}

cCity* cWorldTopography::NearestCity(int column, int row) const {
    // The empty test matters when ComputeWorldTopography has set the size but AssignNearestCities
    // has not yet built the grid.
    if (column < 0 || row < 0 || column >= width_ || row >= height_ || nearest_.empty()) return nullptr;
    return nearest_[GridIndex(width_, column, row)];
}

void cStrategicMovement::Init(int countryCount) {
    // A negative count is made 0 before the cast, which would turn it into a huge size. Groups set
    // earlier are discarded.
    countries_.assign(static_cast<size_t>(countryCount > 0 ? countryCount : 0), {});
}

void cStrategicMovement::SetCountryTopography(int countryId, const std::vector<sTopographyGroup>& groups) {
    // IDs start at 1, so country 1 uses slot 0. Before Init the table is empty and every ID is
    // refused.
    if (countryId < 1 || countryId > CountryCount()) {
        Log(L"ERROR: topography for country ID=%i, which is not in the table", countryId);
        return;
    }
    countries_[static_cast<size_t>(countryId - 1)] = groups;
    Log(L"Wsadzone! Od teraz topografia kraju o id=%i ma %i elementów", countryId, static_cast<int>(groups.size()));
    Log(L"!!! Ustawiam topografię kraju o id=%i", countryId);
    Log(L"Topografia ta wygląda tak:");
    for (const sTopographyGroup& group : groups) {
        Log(L"Nowa Grupa. Oto jej miasta:");
        for (const cCity* city : group.cities) Log(city->GetName());
    }
}

const std::vector<sTopographyGroup>& cStrategicMovement::CountryGroups(int countryId) const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::vector<sTopographyGroup> kNone;
    if (countryId < 1 || countryId > CountryCount()) return kNone;
    return countries_[static_cast<size_t>(countryId - 1)];
}

bool cStrategicMovement::CitiesInSameGroup(int countryId, const cCity* a, const cCity* b) const {
    for (const sTopographyGroup& group : CountryGroups(countryId))
        if (group.Contains(b)) return group.Contains(a);
    return false;
}
