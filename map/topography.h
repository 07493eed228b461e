// Land topography: groups of cities joined over land, each land hex's nearest city, and the per-country
// groups that strategic movement reads.
#pragma once

#include <vector>

class cCity;
class cCountryList;
class cJednostka;
class cMap;

// Cities joined over land, in the order the fill reached them (its starting city first). Resources
// sites are never members.
struct sTopographyGroup {
    std::vector<cCity*> cities;

    bool Contains(const cCity* city) const;
};

// The world topography and the nearest-city grid, which the player controller keeps for the game: both are
// made once per load and ignore who holds the hexes.
class cWorldTopography {
public:
    // Groups the cities joined by any land hexes, in the order of their starting cities in the list.
    void ComputeWorldTopography(const cMap& map, const std::vector<cCity*>& cities);
    // For every land hex reachable over land from a city, the city that reaches it first.
    void AssignNearestCities(const cMap& map, const std::vector<cCity*>& cities);
    void ReleaseTopography();

    const std::vector<sTopographyGroup>& Groups() const { return groups_; }
    // The nearest city of a hex; null on water, on land no city reaches, or off the grid.
    cCity* NearestCity(int column, int row) const;
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    std::vector<sTopographyGroup> groups_;
    std::vector<cCity*> nearest_;
    int width_ = 0;
    int height_ = 0;
};

// What the strategic-movement queries read of the game (the game hands its own).
struct sStrategicWorld {
    cMap* map = nullptr;
    const cCountryList* countries = nullptr;
    const cWorldTopography* world = nullptr;
    const std::vector<cCity*>* cities = nullptr;  // the game's list, cities.csv order
};

// Marker bit of the hexes a unit may reach by a strategic move.
constexpr int kStrategicDestinationBit = 32;

// Per country (ID - 1): the groups of cities joined through hexes its side holds, set by each supply pass.
class cStrategicMovement {
public:
    // One empty entry per country.
    void Init(int countryCount);
    // The country's entry becomes a copy of the groups.
    void SetCountryTopography(int countryId, const std::vector<sTopographyGroup>& groups);
    // Whether A lies in the first of the country's groups that contains B.
    bool CitiesInSameGroup(int countryId, const cCity* a, const cCity* b) const;
    // The unit's destinations by these groups are units/strategic_movement.h.

    int CountryCount() const { return static_cast<int>(countries_.size()); }
    // The country's groups; empty for an ID outside the table.
    const std::vector<sTopographyGroup>& CountryGroups(int countryId) const;

private:
    std::vector<std::vector<sTopographyGroup>> countries_;
};
