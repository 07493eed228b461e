// The countries of a game in the order of countries.csv.
#include "countries/country_list.h"

#include "kit/memory_manager.h"

#include "kit/poison.h"

void cCountryList::sDestroy::operator()(cCountry* country) const { DestroyObject(country); }

cCountry* cCountryList::AppendCopyOf(cCountry& record) {
    cCountry* country = CreateObject<cCountry>();
    if (!country) return nullptr;
    country->CopyFrom(record);
    countries_.emplace_back(country);
    if (closerId_ == 0 && country->politicalStrength == -1) closerId_ = Count();
    return country;
}
