// The city graph: typed, directed links between cities drawn by the scenario's author, and the walks over it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

class cCity;
class cMap;

// Type 0 links carry hops and friendly paths; type 1 links are what HasFriendlyLink looks for.
struct sCityLink {
    int node = 0;  // index of the target city's node
    int type = 0;
    long long line = 0;  // its line of cities_diagram.csv (0 for a graph built in code)
};

struct sCityNode {
    cCity* city = nullptr;
    std::vector<sCityLink> links;  // outgoing, file order
    uint8_t searchMark = 0;        // scratch of the computer opponent's searches (the node is on a front)
    uint8_t visited = 0;           // mark of FindFriendlyPath
    // The computer opponent's node values, summed over the units whose nearest city is the node's.
    // "Friendly" is own and allied; the air values leave out strategic bombers.
    float friendlyLandStrength = 0.0f;
    float ownLandStrength = 0.0f;
    float enemyLandStrength = 0.0f;
    int friendlyAirCount = 0;
    int ownAirCount = 0;
    int enemyAirCount = 0;
    int ownUnitCount = 0;
    int friendlyAirStrength = 0;
    int ownAirStrength = 0;
    int enemyAirStrength = 0;

    // Zeroes the ten node values.
    void ClearNodeValues();
};

class cCitiesDiagram {
public:
    // One node per city that is not a resources site, in list order; each city learns its node index.
    void Build(const std::vector<cCity*>& cities);
    // Reads data\scenarios\<scenario>\cities_diagram.csv. Bad data ends the program.
    // `citiesFile` is the table the map's cities came from (the scenario's cities.csv when empty): a link to a
    // hex without a city is an error of that table, named to the player.
    void LoadCitiesDiagram(std::wstring_view scenarioName, const cMap* map, std::wstring_view citiesFile = {});

    // Whether a chain of cities held by the country or its allies leads from `from` to `to` over type-0
    // links; `chain` then reads from the city after `from` up to `to`.
    bool FindFriendlyPath(const cCity* from, const cCity* to, int countryId, std::vector<cCity*>& chain,
                          const cMap& map);
    // Whether the node has a type-1 link to a city whose holder is allied with the country.
    bool HasFriendlyLink(int nodeIndex, int countryId, const cMap& map) const;
    // Clears every node's search mark and search fields (links and visited marks stay).
    void ResetSearchState();

    int NodeCount() const { return static_cast<int>(nodes_.size()); }
    std::vector<sCityNode>& Nodes() { return nodes_; }
    const std::vector<sCityNode>& Nodes() const { return nodes_; }
    // Node index of a city by the build list (its last entry when listed twice); -1 when it has none.
    int NodeIndexOf(const cCity* city) const;
    // The first link to the city's node in the table's order (its line says where), or null when no link leads
    // to it. A city that a link leads to keeps its place in the graph: the table is read again at every load.
    const sCityLink* FirstLinkTo(const cCity* city) const;

private:
    std::vector<sCityNode> nodes_;
    std::vector<std::pair<int, cCity*>> index_;
};
