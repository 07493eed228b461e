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
    long long sourceLine = 0;      // the line of convoys.csv it was read from; 0 made in play
};

// One raid on a convoy: by a fleet (the fleet's ID) or by a raider (the ship's ID, fleet 0).
struct sConvoyRaid {
    int node = 0;
    int fleetId = 0;
    int shipId = 0;
    int lost = 0;
};

// The outcome of one convoy's last run, as the convoy-results dialog shows it.
struct sConvoyResult {
    std::wstring from;
    std::wstring to;
    std::wstring cargo;
    int stpNeeded = 0;
    int stpUsed = 0;
    int stpLost = 0;
    std::wstring status;
    std::wstring details;
    // What the tools and tests read beside the texts: the convoy, its status key, the nodes it sailed
    // through and the raids on the way.
    int convoyId = 0;
    std::string statusKey;
    std::vector<int> route;
    std::vector<sConvoyRaid> raids;
};

// Slots of the rule constants the convoys read.
constexpr int kSlotConvoyStpPerUnit = 1059;  // + land unit type 0-6 (float)
constexpr int kSlotConvoyStpPerPp = 1069;    // float
constexpr int kSlotRaidChanceBase = 1070;    // global, float
constexpr int kSlotRaidFactorLow = 1071;     // remaining cargo of 10 or less
constexpr int kSlotRaidFactorMiddle = 1072;  // of 11-20
constexpr int kSlotRaidFactorHigh = 1073;    // of more than 20
constexpr int kSlotRaiderFactor = 1074;
constexpr int kSlotRaidCommander = 1219;     // the raider's owner's copy
constexpr int kSlotConvoyPpPerSize = 1190;   // production points per unit of the departure port's size
constexpr int kSlotConvoySupplyPerSize = 1191;

// The base chance in per cent that a raider finds the convoy, from the cargo it still carries.
int RaidChance(const sConvoyResult& result);
// The raids on a convoy of the country as it passes the sea node: enemy fleets and raiders there attack
// while it still carries something; the losses and the story go into the result.
void ResolveConvoyRaids(int countryId, int nodeId, sConvoyResult& result, bool lastNode);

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
    // The results of the country's convoys' last run; null for an ID outside the table.
    std::vector<sConvoyResult>* ResultsOf(int countryId) {
        return Valid(countryId) ? &results_[static_cast<size_t>(countryId - 1)] : nullptr;
    }
    // A convoy of the given type and value between two port cities, for an event. The ID comes from the
    // game's counter; -1 when a city is missing or no port, or the country is outside the table.
    int AddConvoyBetween(int countryId, int type, int value, cCity* departure, cCity* destination,
                         sNextIds& ids);
    // Removes every convoy of the country with that type from the first city to the second, keeping the
    // order of the others; nothing when a city is missing.
    void RemoveConvoyBetween(int countryId, int type, const cCity* departure, const cCity* destination);
    // A surrendered country's convoys sail no more; an ID outside the table changes nothing.
    void RemoveConvoysOfCountry(int countryId) {
        if (Valid(countryId)) convoys_[static_cast<size_t>(countryId - 1)].clear();
    }
    // A supply convoy between two ports carrying what the destination lacks, for the computer; -1 when a
    // city is missing or no port.
    int CreateConvoy(cCity* departure, cCity* destination, int countryId, sNextIds& ids);
    // A supply convoy of value 0 between the port cities of two sea nodes, for the convoys dialog; -1 with
    // an ERROR line when a node does not exist or holds no port city.
    int CreateConvoyBetweenSeaNodes(int departureNode, int destinationNode, int countryId, sNextIds& ids);
    bool HasConvoyTo(const cCity* city, int countryId) const;
    // The departure port's size the convoy's value scales with; a convoy read from a file takes the
    // port's current size.
    int SizeFactor(const sConvoy& convoy) const;
    // The most a convoy of its type may carry: the size factor times the owner's rate.
    int ValueLimit(const sConvoy& convoy) const;
    // Highlights the ports of the country's friends (the dialog's departure choice), or the ports a convoy
    // from the node may sail to; both return the number of sea nodes.
    int MarkFriendlyPorts(int countryId) const;
    int MarkConvoyDestinations(int countryId, int departureNode) const;

    // Runs the country's convoys inside the supply pass, over its side's city groups and unit sources: the
    // STP of the last impulse's convoys come back first, then each convoy sails in order and its result
    // replaces the last one.
    void ExecuteAllConvoys(int countryId, const std::vector<sTopographyGroup>& groups,
                           std::vector<sUnitSupplySource>& sources);
    // One convoy's run into the result; the convoy keeps its value.
    void ExecuteConvoy(sConvoy& convoy, sConvoyResult& result, const std::vector<sTopographyGroup>& groups,
                       const std::vector<sUnitSupplySource>& sources);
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
