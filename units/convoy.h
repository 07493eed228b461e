// Convoys: the standing shipping orders of the countries and the per-country table that holds them.
#pragma once

#include <string>
#include <vector>

class cCity;
struct sNextIds;
struct sTopographyGroup;
struct sUnitSupplySource;

enum eConvoyType : int {
    kConvoySupplies = 0,
    kConvoyProduction = 1,
};

// One standing order to ship supplies or production points from one port city to another every impulse.
struct sConvoy {
    sConvoy() = default;
    sConvoy(int ownerId, int convoyType, cCity* from, cCity* to)
        : owner(ownerId), departure(from), destination(to), type(convoyType) {}

    int id = 0;
    int owner = 0;                 // country ID
    cCity* departure = nullptr;    // a port city (not owned)
    cCity* destination = nullptr;  // a port city (not owned)
    int type = kConvoySupplies;    // eConvoyType
    int value = 0;                 // supplies: the most STP one run may spend; production: the points carried
    int departurePortSize = 0;     // when created; 0 when read from a file
    int unitsServed = 0;           // scratch of a run
    float supplyCost = 0.0f;       // scratch of a run
    int destinationGroup = 0;      // scratch of a run
};

// The outcome of one convoy's last run, as the convoys dialog shows it.
struct sConvoyResult {
    std::wstring from;
    std::wstring to;
    std::wstring cargo;
    int stpNeeded = 0;
    int stpUsed = 0;
    int stpLost = 0;
    std::wstring status;
    std::wstring details;
};

// The convoys of every country (index country ID - 1), in creation order, and the results of their last
// run. Creating, running and raiding convoys come with the convoys themselves.
class cConvoyTable {
public:
    // One empty entry per country in both tables.
    void Resize(int countryCount) {
        convoys_.assign(static_cast<size_t>(countryCount < 0 ? 0 : countryCount), {});
        results_.assign(convoys_.size(), {});
    }
    int CountryCount() const { return static_cast<int>(convoys_.size()); }
    // The country's convoys; null for an ID outside the table.
    std::vector<sConvoy>* ConvoysOf(int countryId) {
        return Valid(countryId) ? &convoys_[static_cast<size_t>(countryId - 1)] : nullptr;
    }
    const std::vector<std::vector<sConvoy>>& AllConvoys() const { return convoys_; }
    const std::vector<std::vector<sConvoyResult>>& AllResults() const { return results_; }
    // The results of the country's convoys' last run; null for an ID outside the table.
    std::vector<sConvoyResult>* ResultsOf(int countryId) {
        return Valid(countryId) ? &results_[static_cast<size_t>(countryId - 1)] : nullptr;
    }
    // A convoy of the given type and value between two cities, for an event: no port test. The ID comes
    // from the game's counter; -1 when a city is missing or the country is outside the table.
    int AddConvoyBetween(int countryId, int type, int value, cCity* departure, cCity* destination,
                         sNextIds& ids);
    // Removes every convoy of the country with that type from the first city to the second, keeping the
    // order of the others; nothing when a city is missing.
    void RemoveConvoyBetween(int countryId, int type, const cCity* departure, const cCity* destination);
    // A surrendered country's convoys sail no more; an ID outside the table changes nothing.
    void RemoveConvoysOfCountry(int countryId) {
        if (Valid(countryId)) convoys_[static_cast<size_t>(countryId - 1)].clear();
    }
    // Runs the country's convoys inside the supply pass, over its side's city groups and unit sources: a
    // supply convoy may raise the values of the cities joined to its destination. The runs come with the
    // convoys' movement; until then the loaded convoys stand still.
    void ExecuteAllConvoys(int, const std::vector<sTopographyGroup>&, std::vector<sUnitSupplySource>&) {}
    // The largest convoy ID of every country; 0 when there is none.
    int LargestId() const {
        int largest = 0;
        for (const auto& country : convoys_)
            for (const sConvoy& convoy : country) largest = convoy.id > largest ? convoy.id : largest;
        return largest;
    }

private:
    bool Valid(int countryId) const { return countryId >= 1 && countryId <= CountryCount(); }

    std::vector<std::vector<sConvoy>> convoys_;
    std::vector<std::vector<sConvoyResult>> results_;
};
