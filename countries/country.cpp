// One country of a scenario: construction, the copy that hands its textures over, colour reading, its
// bounded points, its wars and the city lists of its computer player.
#include "countries/country.h"

#include <algorithm>
#include <cmath>

#include "countries/relations.h"
#include "kit/stored_ranges.h"
#include "map/cities.h"
#include "map/hex_map.h"

#include "kit/poison.h"

// Builds a country's record, changes its bounded values and answers questions about its cities and
// wars. The point changes store the new value first and then call the one listener, so a listener
// that reads the country sees the result. The Shown functions work on plain numbers and touch no
// record; both whole-number forms start from ShownPoints, which keeps them in step with the
// screens that show decimals.
cCountry::cCountry() { constants.SetDefaults(); }

void cCountry::CopyFrom(cCountry& source) {
    if (&source == this) return;
    *this = source;
    // The textures move after the assignment, which would otherwise overwrite them. Cities and
    // units listed by pointer stay shared by both countries.
    unitSkinTexture.TakeFrom(source.unitSkinTexture);
    flagTexture.TakeFrom(source.flagTexture);
}

uint32_t ParseCountryColor(std::wstring_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == L' ' || text[i] == L'\t')) ++i;
    uint64_t value = 0;
    for (; i < text.size(); ++i) {
        wchar_t c = text[i];
        int digit = (c >= L'0' && c <= L'9')   ? c - L'0'
                    : (c >= L'a' && c <= L'f') ? c - L'a' + 10
                    : (c >= L'A' && c <= L'F') ? c - L'A' + 10
                                               : -1;
        // The first other character ends the number: "FFzz" gives 255, and a text without digits
        // gives 0.
        if (digit < 0) break;
        value = value * 16 + static_cast<uint64_t>(digit);
        // Leaving at once keeps the 64-bit value from overflowing on long input; "1FFFFFFFF" ends
        // here at its ninth digit.
        if (value > 0xFFFFFFFFull) return 0xFFFFFFFFu;
    }
    return static_cast<uint32_t>(value);
}

cCity* cCountry::FindMainCity(const std::vector<cCity*>& cities, const cMap& map) const {
    cCity* supplyCity = nullptr;
    cCity* otherCity = nullptr;
    for (cCity* city : cities) {
        if (!city || !map.IsInside(city->column, city->row)) continue;
        if (map.GetHex(city->column, city->row).controller != id) continue;
        bool supply = city->type == CITY_REGULAR_SUPPLY || city->type == CITY_PORT_SUPPLY;
        bool other = city->type == CITY_REGULAR || city->type == CITY_PORT;
        // A reference, so one comparison updates whichever of the two running bests fits the
        // city's type.
        cCity*& best = supply ? supplyCity : otherCity;
        if ((supply || other) && (!best || city->productionPoints > best->productionPoints)) best = city;
    }
    // A supply city wins even with less production: 2 points there beat 10 in another city.
    return supplyCity ? supplyCity : otherCity;
}

namespace {
void (*gPointsListener)() = nullptr;

void PointsChanged() {
    if (gPointsListener) gPointsListener();
}
}  // namespace

void SetCountryPointsListener(void (*listener)()) { gPointsListener = listener; }

double ShownPoints(double points) {
    if (std::isnan(points)) return 0.0;
    // Far beyond any fraction a double still holds, and a hundredfold could overflow.
    if (std::fabs(points) >= 1e15) return points;
    return std::round(points * 100.0) / 100.0;
}

namespace {

// Converting a double outside the int range is undefined, so the limit comes before the cast. NaN
// cannot arrive, as both callers go through ShownPoints.
int ClampedWhole(double whole) {
    constexpr double kLimit = 2147483647.0;
    return static_cast<int>(std::clamp(whole, -kLimit, kLimit));
}

}  // namespace

// Rounding to hundredths before the floor makes 6.99999995 read 7, not 6.
int ShownWholePoints(double points) { return ClampedWhole(std::floor(ShownPoints(points))); }

// Rounding first keeps 3.00000005 at 3, while a real hundredth counts: 3.01 reads 4.
int ShownWholePrice(double price) { return ClampedWhole(std::ceil(ShownPoints(price))); }

void cCountry::ChangeDiplomaticPoints(int n) {
    diplomaticPoints = AddCount(diplomaticPoints, n);
    PointsChanged();
}

void cCountry::ChangeProductionPoints(double n) {
    // No number changes nothing: a NaN would stay for good.
    if (!std::isnan(n)) productionPoints = std::clamp(productionPoints + n, -kMaxReal, kMaxReal);
    PointsChanged();
}

void cCountry::ChangeSMP(int n) {
    strategicMovementPoints = AddCount(strategicMovementPoints, n);
    PointsChanged();
}

void cCountry::ChangeSTP(int n) {
    seaTransportPoints = AddCount(seaTransportPoints, n);
    PointsChanged();
}

void cCountry::ChangeAIP(int n) {
    amphibiousInvasionPoints = AddCount(amphibiousInvasionPoints, n);
    PointsChanged();
}

void cCountry::ChangeAllianceEntry(int n) {
    // The sum is taken in 64 bits so that a large n cannot overflow before the clamp; 90 plus 20
    // gives 100.
    const long long value = static_cast<long long>(allianceEntry) + n;
    allianceEntry = static_cast<int>(std::clamp<long long>(value, 0, 100));
}

void cCountry::ChangeSocialUnrest(float x) {
    const float value = socialUnrest + x;
    // NaN needs its own test: it fails both range comparisons and would be stored by the last
    // branch.
    if (value <= 0.0f || std::isnan(value)) socialUnrest = 0.0f;
    else if (value >= 100.0f) socialUnrest = 100.0f;
    else socialUnrest = value;
}

int cCountry::HighestTechLevel(int technology) const {
    if (technology < 0 || technology >= kTechnologyCount) return 0;
    return std::clamp(constants.Int(kHighestTechLevelSlot + technology), 0, kMaxTechLevel);
}

bool cCountry::IsAtAnyWar(const cRelationsMatrix& relations) const {
    for (int other = 1; other <= relations.Count(); ++other)
        if (relations.IsAtWar(id, other)) return true;
    return false;
}

bool cCountry::IsExtraGarrisonCity(const cCity* city) const {
    // Matches the city object itself, whereas RemoveDoNotAttackCity matches by hex position.
    return std::find(aiData.extraCitiesToGarrison.begin(), aiData.extraCitiesToGarrison.end(), city) !=
           aiData.extraCitiesToGarrison.end();
}

void cCountry::RemoveDoNotAttackCity(const cMap&, int column, int row) {
    auto& list = aiData.doNotAttackCities;
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const cCity* city) { return city && city->column == column && city->row == row; });
    if (it != list.end()) list.erase(it);
}
