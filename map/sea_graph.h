// The sea graph: ports and sea zones joined by directed edges (some through straits), and the paths over it.
#pragma once

#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "framework/hoverable.h"

class cCity;
class cMap;
class cSeaGraph;
class cUnit;

enum eSeaNodeType : int {
    SEA_NODE_PORT = 0,
    SEA_NODE_ZONE = 1,
};

// Naval unit types 40-45 (carrier, battleship, cruiser, submarine, cargo, amphibious): one count column each.
constexpr int kFirstShipType = 40;
constexpr int kShipTypes = 6;

constexpr size_t kSeaNodeNameLength = 150;
// The layout table's font of the hover box's ship counts (13 pixels: the count cells are 16 high).
constexpr int kHoverCountFont = 5;
// Hexes keep sea node IDs in 16 bits.
constexpr int kMaxSeaNodes = 65535;

// One directed edge, stored in the node it leaves.
struct sSeaEdge {
    int neighbour = 0;     // ID of the node the edge leads to
    int gateColumn = -1;   // the strait hex; -1: no gate
    int gateRow = -1;

    bool HasGate() const { return gateColumn != -1; }
};

// One node of the sea graph: a port (the sea approach of a port city) or a sea zone. It shows a hover box
// of its ship counts.
struct sWezelGrafuMorz : cHoverable {
    int id = 0;  // 1-based: element id - 1 of the graph's vector
    int type = SEA_NODE_ZONE;
    int maxPortSize = 0;
    int portSize = 0;
    std::wstring name;
    int column = -1;  // main hex: the port city's hex, or where a sea zone shows its sign and name
    int row = -1;
    cUnit* shownOwnUnit = nullptr;
    int ownUnitColumn = -1;
    int ownUnitRow = -1;
    cUnit* shownEnemyUnit = nullptr;
    int enemyUnitColumn = -1;
    int enemyUnitRow = -1;
    std::vector<sSeaEdge> edges;        // file order
    std::set<int> convoyCountries;      // countries whose convoys passed here this impulse
    std::array<int, kShipTypes> ownShips{};
    std::array<int, kShipTypes> alliedShips{};
    std::array<int, kShipTypes> visibleEnemyShips{};
    int searchDistance = -1;  // scratch of cSeaGraph::FindPath
    int searchParent = -1;

    bool IsPort() const { return type == SEA_NODE_PORT; }
    int CountOwnShips() const;
    int CountVisibleEnemyShips() const;
    // Clears the shown units and the own and allied counts, and the enemy counts unless told to keep them.
    void ResetShipCounts(bool keepEnemy);
    bool HadConvoyOfCountry(int countryId) const { return convoyCountries.count(countryId) != 0; }
    void RecordConvoyOfCountry(int countryId) { convoyCountries.insert(countryId); }
    // 0 for a port; else the hops to the nearest friendly port (FindSeaPath).
    int HopsToFriendlyPort(const cSeaGraph& graph, int countryId, const cMap& map) const;

    // Drawing (sea_node_draw.cpp): the node's parts that belong to the hex at (column, row), drawn at the
    // hex's screen position; the signs are left out with `noSymbol`, everything with `skip`.
    void DrawOnHex(float x, float y, int column, int row, bool noSymbol, bool skip) const;
    // The hover box: the size of layout rectangle 15, and the box with its top-left corner at (x, y).
    void GetHoverSize(int& width, int& height) override;
    void DrawHover(float x, float y) override;
    // Which rows the box shows: its first layout ID (B) and the step between ship types (U); the rows are
    // the first U of own, allied, visible enemy (a port not friendly to the viewer shows the enemy row only).
    void HoverLayout(int& base, int& step) const;
};

class cSeaGraph {
public:
    // Reads sea_nodes.csv through the folder pattern (one "%s" for the file name), anchors the nodes on
    // the map and checks that every port city is the main hex of a node, and each port's ships lie on water
    // beside its city. Bad data ends the program.
    void LoadSeaNodes(std::wstring_view folderPattern, cMap& map, const std::vector<cCity*>& cities);
    // Reads data\scenarios\<scenario>\sea_edges.csv into the nodes' edge lists. Bad data ends the program
    // with "ERROR: <sea_edges.csv> line <n>, field <field>: <problem>"; a gate's fault names `mapPath` too,
    // the map.brv the gate hex was read from (a saved game's own, where one is loaded). The graph's rules, the
    // same for a scenario and a saved game: every edge has its way back; a port's edges join it to sea zones
    // beside its city (a fault names the port's line of sea_nodes.csv and the edge's line), and each port has
    // one; zones are joined where their water touches or through a strait beside both; an empty file or one
    // without edges is refused. The nodes must be loaded first.
    void LoadSeaEdges(std::wstring_view scenarioName, const cMap& map, std::wstring_view mapPath = L"map.brv");

    int NodeCount() const { return static_cast<int>(nodes_.size()); }
    bool IsValidId(int id) const { return id >= 1 && id <= NodeCount(); }
    // The node of an ID; an ID outside 1 to the number of nodes is a fatal error.
    sWezelGrafuMorz& Node(int id) {
        if (!IsValidId(id)) BadNodeId(id);
        return nodes_[static_cast<size_t>(id - 1)];
    }
    const sWezelGrafuMorz& Node(int id) const { return const_cast<cSeaGraph*>(this)->Node(id); }
    std::vector<sWezelGrafuMorz>& Nodes() { return nodes_; }
    const std::vector<sWezelGrafuMorz>& Nodes() const { return nodes_; }

    // ID of the node whose main hex that is, else -1.
    int FindNodeByMainHex(int column, int row) const;
    // What is wrong with a node of a port size (a port, or one bombed to nothing): its main hex must be a port
    // city's, and the node the one that city's lookup finds (FindNodeByMainHex). Empty when nothing is, and for
    // a sea zone. The reader and the whole-game check share it.
    std::wstring PortCityProblem(const cMap& map, const sWezelGrafuMorz& node) const;
    // ID of the first sea zone among the node's edges, in edge order; -1 when none.
    int AdjacentSeaZone(int id) const;
    // Whether A has an edge to B that the country may pass (no gate, or a gate held by it or an ally).
    bool HasPassableLink(int from, int to, int countryId, const cMap& map) const;
    // Breadth-first path from start to goal, both included. Strict: only friendly ports may be entered;
    // otherwise any port whose holder is not at war with the country. Among routes of equal length the
    // one through the last parent set wins (see the .cpp). Clears `path` and fills it when reachable.
    bool FindPath(int start, int goal, int countryId, bool strict, std::vector<int>& path, const cMap& map);
    void ClearConvoyRecords();

    int GetViewingCountry() const { return viewingCountry_; }
    void SetViewingCountry(int countryId) { viewingCountry_ = countryId; }

    // Whether a country may sail through the edge's strait (true for an edge without one).
    static bool GatePassable(const sSeaEdge& edge, int countryId, const cMap& map);
    // Whether a path search may enter the node (sea zones always; ports by the mode's test).
    bool MayEnter(int id, int countryId, bool strict, const cMap& map) const;

private:
    struct sEdgeLine {
        int from;
        sSeaEdge edge;
        long long line;
    };

    [[noreturn]] void BadNodeId(int id) const;
    // The node's line of sea_nodes.csv; 0 for a graph built otherwise.
    int NodeLine(int id) const {
        return id >= 1 && static_cast<size_t>(id) <= nodeLines_.size() ? nodeLines_[static_cast<size_t>(id - 1)] : 0;
    }
    // The rules every edge keeps, at a scenario's load and a save's read-back alike; a fault ends the load naming
    // the file, the line and the field.
    void RequireSoundEdges(const cMap& map, const std::wstring& path, std::wstring_view mapPath,
                           const std::vector<sEdgeLine>& edgeLines) const;

    std::vector<sWezelGrafuMorz> nodes_;
    int viewingCountry_ = 0;
    // Kept from LoadSeaNodes for LoadSeaEdges: the file and each node's line.
    std::wstring nodesPath_;
    std::vector<int> nodeLines_;
};

// Hops from a node to the nearest port held by the country or an ally; -1 when none can be reached.
int FindSeaPath(const cSeaGraph& graph, int start, int countryId, const cMap& map);
