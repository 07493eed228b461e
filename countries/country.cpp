// One country of a scenario: construction, the copy that hands its textures over, colour reading.
#include "countries/country.h"

#include "map/cities.h"
#include "map/hex_map.h"

#include "kit/poison.h"

cCountry::cCountry() { constants.SetDefaults(); }

void cCountry::CopyFrom(cCountry& source) {
    if (&source == this) return;
    *this = source;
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
        if (digit < 0) break;
        value = value * 16 + static_cast<uint64_t>(digit);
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
        cCity*& best = supply ? supplyCity : otherCity;
        if ((supply || other) && (!best || city->productionPoints > best->productionPoints)) best = city;
    }
    return supplyCity ? supplyCity : otherCity;
}
