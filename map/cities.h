// Cities: the record of a city or port on one hex, its type, and the queries on its hex and neighbours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "map/hex_coord.h"

class cCitiesDiagram;
class cGame;
class cMap;
class cSeaGraph;
struct sHex;

enum eCityType : int {
    CITY_REGULAR_SUPPLY = 0,
    CITY_REGULAR = 1,
    CITY_PORT_SUPPLY = 2,
    CITY_PORT = 3,
    CITY_RESOURCES = 4,
};

constexpr size_t kCityNameLength = 100;

// The text key of a city type ("error:_city_of_unknown_type!" for any other value).
const char* CityTypeKey(int type);

// A named place on one hex. Who holds it is always read from its hex, never stored here.
class cCity {
public:
    cCity() = default;
    // A copy takes the record's own values; the per-country tables and the hop table start empty.
    cCity(const cCity& other);
    cCity& operator=(const cCity& other);

    int column = 0;
    int row = 0;
    int type = 0;  // eCityType
    int victoryPoints = 0;
    float productionPoints = 0;
    int supply = 0;
    std::vector<int> supplyTable;   // per country (ID - 1)
    std::vector<bool> convoyFlags;  // per country (ID - 1)
    int productionDamage = 0;
    int nodeIndex = -1;             // node in the city graph; -1 for a city outside it
    std::vector<int> hopTable;      // per city-graph node; -1 unreachable
    uint8_t visited = 0;            // scratch mark of the searches over the city graph
    // The computer opponent's working values, rewritten by every computer turn.
    uint8_t mayBeAttacked = 0;      // the city may be chosen as a target this turn
    int frontState = kNoFront;      // the state of the city's front: 0, 1, 2, or kNoFront
    float assignedStrength = 0.0f;  // own strength sent against or into the city this turn
    static constexpr int kNoFront = 3;

    const std::wstring& GetName() const { return name_; }
    // Keeps the first 99 characters.
    void SetName(std::wstring_view name);

    // Country IDs of the city's hex.
    int GetController(const cMap& map) const;
    int GetOwner(const cMap& map) const;
    int GetOriginalOwner(const cMap& map) const;
    bool IsPort() const { return type == CITY_PORT_SUPPLY || type == CITY_PORT; }
    bool IsSupplySource() const { return type == CITY_REGULAR_SUPPLY || type == CITY_PORT_SUPPLY; }
    // The localised name of the type.
    std::wstring TypeName() const;
    // ID of the sea node whose main hex is the city's hex; a port without one ends the program.
    int GetSeaNode(const cSeaGraph& graph) const;

    // Whether every land neighbour holds a unit (water and the map's edge do not count).
    bool AllNeighboursOccupied(const cMap& map) const;
    // Whether a unit holds the city and at least two enemy units with nothing else around shut it in.
    bool IsBesieged(const cMap& map) const;

    // Draws the city at the hex's screen position, every element at `depth`; the picture only with
    // `drawTile` (a decoration may take its place); `variant` is the hex's tile variant.
    void Draw(float x, float y, float depth, bool drawTile, const sHex& hex, int variant) const;

    // Fills the hop table over the graph's type-0 links (the city must have a node).
    void ComputeHops(cCitiesDiagram& diagram);
    // Hops from this city to the other over the graph; -1 unreachable or outside the graph.
    int HopsTo(const cCity& other) const;

private:
    std::wstring name_;
};
