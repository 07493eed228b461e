// Convoys: standing orders shipping supplies or production points between two port cities, per country.
#pragma once

#include <vector>

class cCity;

enum eConvoyType : int {
    kConvoySupplies = 0,
    kConvoyProduction = 1,
};

struct sConvoy {
    int id = 0;
    int owner = 0;                  // country ID
    cCity* departure = nullptr;     // port cities of the game (not owned)
    cCity* destination = nullptr;
    int type = kConvoySupplies;     // eConvoyType
    int value = 0;
};

// Each country's convoys (element ID - 1), in the order they were made.
class cConvoyTable {
public:
    // Empties the table and gives it one empty list per country.
    void Reset(int countryCount) { countries_.assign(static_cast<size_t>(countryCount > 0 ? countryCount : 0), {}); }
    int CountryCount() const { return static_cast<int>(countries_.size()); }
    // The country's convoys; null for an ID outside the table.
    std::vector<sConvoy>* OfCountry(int countryId) {
        return countryId >= 1 && countryId <= CountryCount() ? &countries_[static_cast<size_t>(countryId - 1)] : nullptr;
    }
    const std::vector<sConvoy>* OfCountry(int countryId) const {
        return const_cast<cConvoyTable*>(this)->OfCountry(countryId);
    }
    int Count() const {
        int n = 0;
        for (const auto& list : countries_) n += static_cast<int>(list.size());
        return n;
    }

private:
    std::vector<std::vector<sConvoy>> countries_;
};
