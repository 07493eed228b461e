// The supply pass of the end of the impulse: city groups per side, city values, each unit's nearest city, then
// artificial harbours and ships along the coast.
#pragma once

#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "map/hex_coord.h"
#include "map/topography.h"

class cCity;
class cConvoyTable;
class cCountry;
class cCountryList;
class cFleet;
class cJednostka;
class cMap;
class cRelationsMatrix;
class cStrategicMovement;
class cUnit;
struct sUnitLists;

// The slots of a country's rule constants that supply reads.
enum eSupplySlot : int {
    kSlotTerrainCostBase = 102,    // + terrain 1-7: the cost of entering a land hex
    kSlotWaterCost = 110,          // the cost of entering a water hex
    kSlotFullSupply = 381,         // what a city joined to a supply source offers; the search's reach
    kSlotHarbourRadius = 1129,     // float
    kSlotSupplyGrace = 1133,       // impulses a cut-off land unit keeps its supply, plus one
    kSlotShipSupplyCap = 1194,
    kSlotShipSearchRange = 1195,
    kSlotOwnShipBase = 1156,       // + ship type 40-45: supply added by each own ship
    kSlotEnemyShipBase = 1162,     // + ship type 40-45: supply taken by each enemy ship (the enemy's copy)
    kSlotComputerFullShipSupply = 1221,
};

// The nearest-city result of one unit; city null when no city of its side can be reached.
struct sUnitSupplySource {
    cJednostka* unit = nullptr;
    cCity* city = nullptr;
    int cost = 0;
};

// What the pass reads and writes of a game. The game builds it when it creates the calculator and outlives the
// calculator, so the calculator keeps it for its passes.
struct sSupplyWorld {
    cMap* map = nullptr;
    const std::vector<cCity*>* cities = nullptr;  // the game's list, cities.csv order
    const cCountryList* countries = nullptr;
    const cRelationsMatrix* relations = nullptr;
    sUnitLists* units = nullptr;
    const std::vector<cFleet*>* fleets = nullptr;
    cStrategicMovement* movement = nullptr;
    cConvoyTable* convoys = nullptr;              // null: no convoy runs
    const bool* pbemGame = nullptr;               // null: not a play-by-e-mail game
    // Shows a text on the information panel; empty in tools without one.
    std::function<void(std::wstring_view)> postInfoMessage;
};

// The scratch grid and the lists of the supply computation; one per game, held by the player controller.
class cSupplyCalculator {
public:
    explicit cSupplyCalculator(const sSupplyWorld& world) : world_(world) {}
    cSupplyCalculator(const cSupplyCalculator&) = delete;
    cSupplyCalculator& operator=(const cSupplyCalculator&) = delete;

    // Takes the size from the map and (re)allocates the grid.
    void AllocateGrid();
    // Every city's supply table and convoy flags sized to the countries, all 0 / false.
    void ResetCitySupplyTables();

    // The three stages, in the order the end of the impulse runs them.
    void Run();
    void SupplyFromMulberries();
    void SupplyFromShips();

    // The pieces of the pass, public for the tests and the computer opponent's reading.
    // Alliance 1-3, or -1 with a country ID for a neutral country as a side of its own.
    void GroupCitiesForSide(int alliance, int countryId, std::vector<sTopographyGroup>& out);
    void FloodFillGroup(cCity* start, int alliance, int countryId, sTopographyGroup& group);
    void DetermineSupplySources(int alliance, int countryId, std::vector<sUnitSupplySource>& out);
    void ComputeForCountry(int countryId);
    bool CanFillAllianceHex(int column, int row, int alliance) const;
    bool CanFillCountryHex(int column, int row, int countryId) const;

    const std::vector<sTopographyGroup>& Groups(int alliance) const;
    const std::vector<sUnitSupplySource>& Sources(int alliance) const;

private:
    // The lists of a side: alliance 1-3, anything else the neutral lists.
    std::vector<sTopographyGroup>& SideGroups(int alliance);
    std::vector<sUnitSupplySource>& SideSources(int alliance);
    const cCountry* Country(int countryId) const;
    bool ControllerMatches(int controller, int alliance, int countryId) const;
    bool OwnerMatches(int owner, int alliance, int countryId) const;
    int& Cell(int column, int row) { return grid_[Index(column, row)]; }
    int CellValue(int column, int row) const { return grid_[Index(column, row)]; }
    size_t Index(int column, int row) const;
    void ClearGrid();
    bool IsAtAnyWar(int countryId) const;
    int LeaderOf(int alliance) const;
    // The entry cost of every hex for the side (0: the side may not enter it), so that each unit's search reads
    // one array instead of asking the hex's controller.
    void BuildSideSteps(int alliance, int countryId);
    sUnitSupplySource SearchNearestCity(cJednostka& unit);
    // Spreads an artificial harbour's supply from the hex over friendly land within its radius.
    void SpreadHarbourSupply(sHexCoord source);

    sSupplyWorld world_;
    std::vector<int> grid_;
    std::vector<int> steps_;
    std::vector<sHexCoord> queue_;
    int width_ = 0;
    int height_ = 0;
    std::vector<sTopographyGroup> alliesGroups_, axisGroups_, cominternGroups_, neutralGroups_;
    std::vector<sUnitSupplySource> alliesSources_, axisSources_, cominternSources_, neutralSources_;
};

// One coastal hex per sea node within `range` of the hex, reached over hexes held by the country or an ally:
// the nearest (the first taken, lowest map index first, on a tie), keyed by the full node ID in ascending order.
std::map<int, sHexCoord> FindCoastalHexesInRange(const cMap& map, const cCountryList& countries, int column, int row,
                                                 int range, int countryId);
