// The sea graph: loading the nodes and edges, the queries on them, and the two breadth-first path searches.
#include "map/sea_graph.h"

#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

#include "kit/console.h"
#include "kit/csv_reader.h"
#include "kit/fatal.h"
#include "kit/format.h"
#include "kit/line_file.h"
#include "kit/paths.h"
#include "kit/text_codec.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "map/map_builder.h"
#include "map/map_services.h"
#include "map/load_errors.h"

#include "kit/poison.h"

// ---- nodes ----

int sWezelGrafuMorz::CountOwnShips() const {
    int sum = 0;
    for (int n : ownShips) sum += n;
    return sum;
}

int sWezelGrafuMorz::CountVisibleEnemyShips() const {
    int sum = 0;
    for (int n : visibleEnemyShips) sum += n;
    return sum;
}

void sWezelGrafuMorz::ResetShipCounts(bool keepEnemy) {
    shownOwnUnit = nullptr;
    shownEnemyUnit = nullptr;
    ownShips.fill(0);
    alliedShips.fill(0);
    if (!keepEnemy) visibleEnemyShips.fill(0);
}

int sWezelGrafuMorz::HopsToFriendlyPort(const cSeaGraph& graph, int countryId, const cMap& map) const {
    if (IsPort()) return 0;
    return FindSeaPath(graph, id, countryId, map);
}

// ---- loading ----

namespace {

// Every anchor of a node must name a hex the map holds before it is written there.
void AnchorHex(cMap& map, int column, int row, int id, bool alsoSeaNode, const wchar_t* warning,
               const std::wstring& name) {
    if (!map.IsInside(column, row)) {
        Log(warning, name, id);
        return;
    }
    sHex& hex = map.GetHex(column, row);
    hex.anchoredSeaNode = static_cast<uint16_t>(id);
    if (alsoSeaNode) hex.seaNode = static_cast<uint16_t>(id);
}

// Whether (column, row) is one of the six neighbours of (mainColumn, mainRow).
bool Beside(const cMap& map, int mainColumn, int mainRow, int column, int row) {
    return map.IsInside(column, row) && cMap::DirectionBetween(mainColumn, mainRow, column, row) != HEX_NONE;
}

// A node's two ship hexes, each with the fields of its row that place it.
struct sShipHex {
    int column, row;
    const wchar_t* field;
};
std::array<sShipHex, 2> ShipHexes(const sWezelGrafuMorz& node) {
    return {{{node.ownUnitColumn, node.ownUnitRow, L"Player unit hex X, Player unit hex Y"},
             {node.enemyUnitColumn, node.enemyUnitRow, L"Enemy unit hex X, Enemy unit hex Y"}}};
}

}  // namespace

void cSeaGraph::LoadSeaNodes(std::wstring_view folderPattern, cMap& map, const std::vector<cCity*>& cities) {
    const std::wstring path = Format(folderPattern, L"sea_nodes.csv");
    Log(L"Otwieram plik z wezlami akwenów morskich ze sciezka...");
    Log(path);
    cCsvReader reader;
    if (!reader.Load(path)) {
        nodes_.clear();
        FileOpenError(path);
    }
    Log(L"Otwarcie OK");
    nodes_.clear();
    nodesPath_ = path;
    // The map's sea-node layer as read, before the ports' anchors take their ships' hexes from their zones.
    std::vector<int> layer;
    layer.reserve(map.Hexes().size());
    for (const sHex& hex : map.Hexes()) layer.push_back(hex.seaNode);
    std::vector<std::pair<int, int>> zoneLines;  // the open sea's zones and their lines, checked once all are read
    std::vector<int> nodeLines;                  // every node's line, by ID - 1

    // The log keeps its own line; the player is told the file, the line and the field.
    auto fail = [&](const std::wstring& logLine, const wchar_t* field, const std::wstring& problem) {
        TableLoadError(logLine, path, static_cast<long long>(reader.RecordCount()), field, problem);
    };
    while (!reader.AtEnd()) {
        // Empty fields keep their columns: a field left out never moves the next one into its place.
        const int fieldCount = reader.ReadRecord(true);
        const auto& f = reader.Fields();
        const int line = static_cast<int>(reader.RecordCount());
        if (fieldCount == 0 || (fieldCount == 1 && f[0].find_first_not_of(L" \t") == std::wstring::npos)) continue;
        // Named as every table names a row cut short: its first missing field.
        if (fieldCount < 10)
            TableLoadError(path, line, Format(L"%i", fieldCount + 1),
                           Format(L"the row has %i fields, 10 needed", fieldCount));
        // The row's trailing ';' leaves an empty eleventh field; anything in it is a row shifted or run together.
        for (int k = 10; k < fieldCount; ++k)
            if (f[static_cast<size_t>(k)].find_first_not_of(L" \t") != std::wstring::npos)
                TableLoadError(path, line, Format(L"%i", k + 1), L"the row has more than 10 fields");
        const int expected = NodeCount() + 1;
        const std::optional<int> id = ParseTableInt(f[0]);
        if (!id || *id != expected) {
            // A non-number gets the same line: the ID is not the one the sequence needs. A failure
            // never ends the program with the success code.
            fail(Format(L"ERROR. Sea node %i has ID=%i (should be equal!)", expected, id.value_or(0)), L"ID",
                 Format(L"the node in place %i must have ID %i", expected, expected));
        }
        if (expected > kMaxSeaNodes)
            fail(Format(L"ERROR. Sea node %i: more than %i sea nodes", expected, kMaxSeaNodes), L"ID",
                 Format(L"more than %i sea nodes", kMaxSeaNodes));
        static constexpr const wchar_t* kNumberFields[8] = {
            L"Size max", L"Size current", L"Hex X", L"Hex Y", L"Player unit hex X", L"Player unit hex Y",
            L"Enemy unit hex X", L"Enemy unit hex Y"};
        int numbers[8];
        for (int k = 0; k < 8; ++k) {
            const std::optional<int> value = ParseTableInt(f[static_cast<size_t>(k + 2)]);
            if (!value)
                fail(Format(L"ERROR. Sea node %i: field %i is not a whole number", *id, k + 3), kNumberFields[k],
                     L"not a whole number");
            numbers[k] = *value;
        }
        sWezelGrafuMorz node;
        node.id = *id;
        node.maxPortSize = numbers[0];
        node.portSize = numbers[1];
        if (node.maxPortSize < 0 || node.maxPortSize > 9 || node.portSize < 0)
            fail(Format(L"ERROR. Sea node %i: port sizes %i/%i outside 0-9", *id, node.portSize, node.maxPortSize),
                 L"Size max, Size current", Format(L"port sizes %i/%i outside 0-9", node.portSize, node.maxPortSize));
        // Repairs stop at the maximum: a larger size is no port the game could have left.
        if (node.portSize > node.maxPortSize)
            fail(Format(L"ERROR. Sea node %i: port size %i above its maximum %i", *id, node.portSize, node.maxPortSize),
                 L"Size current", Format(L"port size %i is above the maximum %i", node.portSize, node.maxPortSize));
        // The type follows the current size: a port bombed to 0 loads as a sea zone.
        node.type = node.portSize == 0 ? SEA_NODE_ZONE : SEA_NODE_PORT;
        node.column = numbers[2];
        node.row = numbers[3];
        // The main hex is where the node lies: one off the map leaves the node nowhere.
        if (!map.IsInside(node.column, node.row))
            FatalExit(Format(L"ERROR: %s line %i, field Hex X, Hex Y: hex (%i, %i) is not on the map", path, line,
                             node.column, node.row),
                      1);
        // A port is the sea approach of the city on its main hex: a sea zone with a port size would be a port
        // of no city, which every convoy and repair looks up.
        // A port bombed to nothing keeps its maximum and its city; the open sea has neither.
        const bool cityOnHex = map.IsInside(node.column, node.row) && map.GetHex(node.column, node.row).city;
        if (node.portSize > 0 && !cityOnHex)
            TableLoadError(path, static_cast<long long>(reader.RecordCount()), L"Size current",
                           Format(L"sea node %i has port size %i, but no city stands on its hex (%i, %i)", node.id,
                                  node.portSize, node.column, node.row));
        if (node.maxPortSize > 0 && !cityOnHex)
            TableLoadError(path, line, L"Size max",
                           Format(L"sea node %i has the largest port size %i, but no city stands on its hex (%i, %i): "
                                  L"a sea zone of the open sea is no port",
                                  node.id, node.maxPortSize, node.column, node.row));
        node.ownUnitColumn = numbers[4];
        node.ownUnitRow = numbers[5];
        node.enemyUnitColumn = numbers[6];
        node.enemyUnitRow = numbers[7];
        node.name = f[1].substr(0, kSeaNodeNameLength - 1);
        // A port bears its city's name whatever its row says: a name of its own would show its fleets in another
        // city. Only the open sea's zones name themselves.
        if ((node.name == L"-" || node.maxPortSize > 0) && map.IsInside(node.column, node.row)) {
            if (const cCity* city = map.GetHex(node.column, node.row).city)
                node.name = std::wstring(city->GetName()).substr(0, kSeaNodeNameLength - 1);
        }
        // A port's ships lie on water beside its city: the anchors below make those hexes the port's in the
        // map's sea-node layer, and a fleet in port is drawn and found there. A port bombed to nothing keeps them.
        if (node.maxPortSize > 0) {
            for (const sShipHex& marker : ShipHexes(node)) {
                const bool water = map.IsInside(marker.column, marker.row) && map.GetHex(marker.column, marker.row).IsWater();
                if (!water || !Beside(map, node.column, node.row, marker.column, marker.row))
                    TableLoadError(path, line, marker.field,
                                   Format(L"port %i's ships lie at (%i, %i), which is %s; they lie on water beside "
                                          L"its city at (%i, %i)",
                                          node.id, marker.column, marker.row,
                                          !map.IsInside(marker.column, marker.row) ? L"off the map"
                                          : !water                                 ? L"land"
                                                                                   : L"not beside the city",
                                          node.column, node.row));
            }
        } else {
            zoneLines.emplace_back(node.id, line);
        }
        nodes_.push_back(std::move(node));
        nodeLines.push_back(line);
        const sWezelGrafuMorz& added = nodes_.back();
        AnchorHex(map, added.column, added.row, added.id, false,
                  L"WARNING. Main hex for sea node %s (ID=%i) is placed outside the map!", added.name);
        AnchorHex(map, added.ownUnitColumn, added.ownUnitRow, added.id, added.IsPort(),
                  L"WARNING. Player unit in sea node %s (ID=%i) is placed outside the map!", added.name);
        AnchorHex(map, added.enemyUnitColumn, added.enemyUnitRow, added.id, added.IsPort(),
                  L"WARNING. Enemy unit in sea node %s (ID=%i) is placed outside the map!", added.name);
    }

    // A port needs what its lookup in play needs (cCity::GetSeaNode): a node whose main hex is the city's
    // hex. A node that only shows a ship there would let the load pass and end the game at the first convoy.
    bool portWithoutNode = false;
    for (const cCity* city : cities) {
        if (!city || !city->IsPort()) continue;
        if (FindNodeByMainHex(city->column, city->row) != -1) continue;
        Log(L"ERROR. There is no sea node for port city %s (%i, %i)", city->GetName(), city->column, city->row);
        portWithoutNode = true;
    }
    if (portWithoutNode)
        FatalExit(Format(L"ERROR: %s: sea nodes are missing for the port cities above", path), 1);

    // A zone of the open sea lies on its own water: its main hex carries its sign and name, and a port's lookup
    // by the main hex (FindNodeByMainHex) would take a zone on the port city's hex for the port. Its ships are
    // drawn there too: a marker elsewhere would make that hex the zone's. A port's marker hex belongs to the
    // port in a save's map, and a zone may share it. What a hex is, when it is not the zone's water; "" when it is.
    auto notOwnWater = [&](int column, int row, int id) -> std::wstring {
        const sHex& hex = map.GetHex(column, row);
        const int holder = hex.seaNode;
        if (hex.IsWater() && holder == id) return {};
        if (hex.IsWater() && holder >= 1 && holder <= NodeCount()) {
            const sWezelGrafuMorz& other = nodes_[static_cast<size_t>(holder - 1)];
            const bool portMarker = (other.ownUnitColumn == column && other.ownUnitRow == row) ||
                                    (other.enemyUnitColumn == column && other.enemyUnitRow == row);
            if (other.maxPortSize > 0 && portMarker) return {};
        }
        if (hex.IsWater()) return Format(L"water of sea node %i", holder);
        return hex.city ? Format(L"land (the city %s)", hex.city->GetName()) : std::wstring(L"land");
    };
    for (const auto& [id, line] : zoneLines) {
        const sWezelGrafuMorz& zone = nodes_[static_cast<size_t>(id - 1)];
        // On the map: a main hex off it ended the load at its row.
        if (const std::wstring what = notOwnWater(zone.column, zone.row, id); !what.empty())
            TableLoadError(path, line, L"Hex X, Hex Y",
                           Format(L"hex (%i, %i), the main hex of sea zone %i, is %s, not water of the zone", zone.column,
                                  zone.row, id, what));
        for (const sShipHex& marker : ShipHexes(zone)) {
            if (!map.IsInside(marker.column, marker.row)) continue;
            if (const std::wstring what = notOwnWater(marker.column, marker.row, id); !what.empty())
                TableLoadError(path, line, marker.field,
                               Format(L"hex (%i, %i) of sea zone %i is %s, not water of the zone", marker.column,
                                      marker.row, id, what));
        }
    }
    // A node of a port size lies on a port city whose node it is (a zone on a port city's hex is refused above).
    for (const sWezelGrafuMorz& node : nodes_)
        if (const std::wstring problem = PortCityProblem(map, node); !problem.empty())
            TableLoadError(path, nodeLines[static_cast<size_t>(node.id - 1)], L"Hex X, Hex Y", problem);

    // The map gives a port only its ships' hexes: a saved map holds them as the port's (the anchors above), a
    // scenario's as their zones. A hex of a port elsewhere is a row that changed places with another port's, or
    // was moved to another city: its fleets and convoys would lie where the map does not put them.
    const int width = map.GetWidth();
    for (size_t k = 0; k < layer.size(); ++k) {
        const int id = layer[k];
        if (!IsValidId(id)) continue;
        const sWezelGrafuMorz& port = nodes_[static_cast<size_t>(id - 1)];
        if (port.maxPortSize == 0) continue;
        const int column = static_cast<int>(k % static_cast<size_t>(width)), row = static_cast<int>(k / static_cast<size_t>(width));
        if ((column == port.ownUnitColumn && row == port.ownUnitRow) ||
            (column == port.enemyUnitColumn && row == port.enemyUnitRow))
            continue;
        TableLoadError(path, nodeLines[static_cast<size_t>(id - 1)], L"Hex X, Hex Y",
                       Format(L"the map gives hex (%i, %i) to port %i (%s), whose city lies at (%i, %i) and whose ships "
                              L"lie at (%i, %i) and (%i, %i); a port's hexes on the map are its ships' hexes beside its city",
                              column, row, id, port.name, port.column, port.row, port.ownUnitColumn, port.ownUnitRow,
                              port.enemyUnitColumn, port.enemyUnitRow));
    }
    // And the other way: each port's ship hexes are its own. Two ports given one hex leave one of them with no
    // hex on the map, a port its fleets could sail into and nobody could pick.
    for (const sWezelGrafuMorz& port : nodes_) {
        if (port.maxPortSize == 0) continue;
        for (const sShipHex& marker : ShipHexes(port)) {
            if (!map.IsInside(marker.column, marker.row)) continue;
            const int holder = map.GetHex(marker.column, marker.row).seaNode;
            if (holder == port.id || !IsValidId(holder)) continue;
            TableLoadError(path, nodeLines[static_cast<size_t>(port.id - 1)], marker.field,
                           Format(L"port %i's ships lie at (%i, %i), which is port %i's (%s) too; two ports share no hex",
                                  port.id, marker.column, marker.row, holder,
                                  nodes_[static_cast<size_t>(holder - 1)].name));
        }
    }
    nodeLines_ = std::move(nodeLines);
}

void cSeaGraph::LoadSeaEdges(std::wstring_view scenarioName, const cMap& map, std::wstring_view mapPath) {
    const std::wstring path = Format(L"data\\scenarios\\%s\\sea_edges.csv", scenarioName);
    Log(L"Otwieram plik z lukami akwenów morskich ze sciezka...");
    Log(path);
    cLineFile file;
    if (!IsSafeComponent(scenarioName) || !file.Load(path)) FileOpenError(path);
    Log(L"Otwarcie OK");

    constexpr std::wstring_view kGate = L"gate column, gate row";
    std::vector<sEdgeLine> edgeLines;
    bool anyLine = false;
    while (file.Next(500)) {
        anyLine = true;
        const long long line = file.LineNumber();
        if (file.Line().size() <= 5 || file.IsComment()) continue;
        std::vector<std::wstring> fields = file.Fields(true);
        // A trailing ';' leaves one empty field behind; anything else must be four numbers.
        if (fields.size() == 5 && fields[4].find_first_not_of(L" \t") == std::wstring_view::npos) fields.pop_back();
        std::optional<int> values[4];
        bool ok = fields.size() == 4;
        for (size_t k = 0; ok && k < 4; ++k) ok = (values[k] = ParseTableInt(fields[k])).has_value();
        if (!ok)
            TableLoadError(path, line, L"from, to, gate column, gate row",
                           L"expected four whole numbers: from;to;gate column;gate row");
        const int from = *values[0], to = *values[1];
        for (const auto& [id, field] : {std::pair{from, L"from"}, std::pair{to, L"to"}})
            if (!IsValidId(id)) TableLoadError(path, line, field, Format(L"there is no sea node with ID=%i", id));
        sSeaEdge edge{to, *values[2], *values[3]};
        if (edge.HasGate()) {
            if (!map.IsInside(edge.gateColumn, edge.gateRow))
                TableLoadError(path, line, kGate, Format(L"gate hex (%i,%i) is outside the map of %s", edge.gateColumn,
                                                         edge.gateRow, std::wstring(mapPath)));
            // Only the holder of a strait and its allies may pass it: a strait nobody holds would
            // stop the game at the first path search.
            if (map.GetHex(edge.gateColumn, edge.gateRow).controller == 0)
                TableLoadError(path, line, kGate, Format(L"gate hex (%i,%i) has no controller in %s", edge.gateColumn,
                                                         edge.gateRow, std::wstring(mapPath)));
        } else {
            edge.gateRow = -1;
        }
        Node(from).edges.push_back(edge);
        edgeLines.push_back({from, edge, line});
    }
    // A file emptied or cut before its first edge leaves every fleet where it lies.
    if (!anyLine) TableLoadError(path, 1, L"from, to, gate column, gate row", L"the file is empty");
    if (edgeLines.empty() && NodeCount() > 0)
        TableLoadError(path, file.LineNumber(), L"from, to, gate column, gate row",
                       Format(L"the file holds no edge, yet %s holds %i sea nodes", nodesPath_, NodeCount()));
    RequireSoundEdges(map, path, mapPath, edgeLines);
}

namespace {

// How far a strait's land hex may lie from the water of its farther zone: a canal's length.
constexpr int kStraitReach = 3;

// How far a port reaches: its ship hexes beside the city and the water beside them, whose zone a saved map
// holds as the port's.
constexpr int kPortReach = 2;

// Index of a hex in the map's row-major order.
size_t HexIndex(const cMap& map, int column, int row) {
    return static_cast<size_t>(column) + static_cast<size_t>(row) * static_cast<size_t>(map.GetWidth());
}

}  // namespace

// One set of rules for a scenario's graph and a saved game's alike. The two maps differ only in the ports' ship
// hexes (a saved map holds them as their port's, a scenario's as their zones), so those hexes count for no zone
// here: the water around them does. Whatever a scenario's load accepts, the read-back of its save accepts too.
void cSeaGraph::RequireSoundEdges(const cMap& map, const std::wstring& path, std::wstring_view mapPath,
                                  const std::vector<sEdgeLine>& edgeLines) const {
    const auto isPort = [&](int id) { return Node(id).maxPortSize > 0; };
    auto nodeName = [&](int id) {
        return Format(isPort(id) ? L"port %i (%s)" : L"sea zone %i (%s)", id, Node(id).name);
    };

    // The ports' ship hexes, and the zone of every other water hex (0: none).
    std::vector<char> shipHex(map.Hexes().size(), 0);
    for (const sWezelGrafuMorz& node : nodes_) {
        if (!isPort(node.id)) continue;
        for (const auto& [column, row] : {std::pair{node.ownUnitColumn, node.ownUnitRow},
                                          std::pair{node.enemyUnitColumn, node.enemyUnitRow}})
            if (map.IsInside(column, row)) shipHex[HexIndex(map, column, row)] = 1;
    }
    std::vector<int> zoneOf(map.Hexes().size(), 0);
    for (const sHex& hex : map.Hexes()) {
        const size_t k = HexIndex(map, hex.column, hex.row);
        if (hex.IsWater() && !shipHex[k] && IsValidId(hex.seaNode) && !isPort(hex.seaNode)) zoneOf[k] = hex.seaNode;
    }
    auto zoneAt = [&](const sHex* hex) { return hex ? zoneOf[HexIndex(map, hex->column, hex->row)] : 0; };

    // Ship hexes side by side make one stretch of water whose zones are not known: each stretch counts as beside
    // every zone whose water borders it.
    std::vector<int> stretchOf(map.Hexes().size(), -1);
    std::vector<std::set<int>> stretchZones;
    for (size_t start = 0; start < shipHex.size(); ++start) {
        if (!shipHex[start] || stretchOf[start] != -1) continue;
        const int stretch = static_cast<int>(stretchZones.size());
        stretchZones.emplace_back();
        std::vector<size_t> queue{start};
        stretchOf[start] = stretch;
        for (size_t head = 0; head < queue.size(); ++head) {
            const sHex& hex = map.Hexes()[queue[head]];
            for (int direction = 0; direction < kHexDirections; ++direction) {
                const sHex* near = map.GetNeighbour(hex.column, hex.row, direction);
                if (!near) continue;
                const size_t k = HexIndex(map, near->column, near->row);
                if (const int zone = zoneOf[k]; zone != 0) stretchZones[static_cast<size_t>(stretch)].insert(zone);
                if (shipHex[k] && stretchOf[k] == -1) {
                    stretchOf[k] = stretch;
                    queue.push_back(k);
                }
            }
        }
    }

    // Zones whose water touches, directly or across a stretch of ship hexes: a passage between them needs no strait.
    std::set<std::pair<int, int>> touching;
    for (const sHex& hex : map.Hexes()) {
        const int zone = zoneAt(&hex);
        if (zone == 0) continue;
        for (int direction = 0; direction < kHexDirections; ++direction) {
            const int other = zoneAt(map.GetNeighbour(hex.column, hex.row, direction));
            if (other != 0 && other != zone) touching.insert({zone, other});
        }
    }
    // The zones beside a hex: those of its water neighbours, and those a stretch of ship hexes among them borders.
    auto zonesBeside = [&](int column, int row) {
        std::set<int> zones;
        for (int direction = 0; direction < kHexDirections; ++direction) {
            const sHex* near = map.GetNeighbour(column, row, direction);
            if (!near || !near->IsWater()) continue;
            const size_t k = HexIndex(map, near->column, near->row);
            if (zoneOf[k] != 0) zones.insert(zoneOf[k]);
            if (stretchOf[k] != -1) zones.insert(stretchZones[static_cast<size_t>(stretchOf[k])].begin(),
                                                 stretchZones[static_cast<size_t>(stretchOf[k])].end());
        }
        return zones;
    };
    // The zones within a canal's length of a hex: a strait may cut through land to the other zone.
    auto zonesNear = [&](int column, int row, int reach) {
        std::set<int> zones;
        std::vector<std::pair<size_t, int>> queue{{HexIndex(map, column, row), 0}};
        std::set<size_t> seen{queue.front().first};
        for (size_t head = 0; head < queue.size(); ++head) {
            const auto [k, distance] = queue[head];
            if (zoneOf[k] != 0) zones.insert(zoneOf[k]);
            if (stretchOf[k] != -1) zones.insert(stretchZones[static_cast<size_t>(stretchOf[k])].begin(),
                                                 stretchZones[static_cast<size_t>(stretchOf[k])].end());
            if (distance == reach) continue;
            const sHex& hex = map.Hexes()[k];
            for (int direction = 0; direction < kHexDirections; ++direction)
                if (const sHex* next = map.GetNeighbour(hex.column, hex.row, direction))
                    if (seen.insert(HexIndex(map, next->column, next->row)).second)
                        queue.push_back({HexIndex(map, next->column, next->row), distance + 1});
        }
        return zones;
    };
    auto named = [&](const std::set<int>& zones) {
        std::wstring text;
        for (int zone : zones) text += (text.empty() ? L"" : L", ") + nodeName(zone);
        return text.empty() ? std::wstring(L"no sea zone") : text;
    };

    // A port is the sea approach of its city: its passages lead to the zones beside it and come from them. Two
    // ports that changed places in sea_nodes.csv, or a port moved to another city, keep the edges of where they
    // were and would sail in a sea they do not lie on.
    for (const auto& [from, edge, line] : edgeLines) {
        const int to = edge.neighbour;
        if (isPort(from) || isPort(to)) {
            for (const auto& [port, other] : {std::pair{from, to}, std::pair{to, from}}) {
                if (!isPort(port)) continue;
                const sWezelGrafuMorz& node = Node(port);
                if (isPort(other))
                    TableLoadError(path, line, port == from ? L"to" : L"from",
                                   Format(L"the edge joins port %i (%s) to port %i (%s); a port's edges lead to sea zones",
                                          port, node.name, other, Node(other).name));
                const std::set<int> zones = zonesNear(node.column, node.row, kPortReach);
                if (zones.count(other)) continue;
                TableLoadError(nodesPath_, NodeLine(port), L"Hex X, Hex Y",
                               Format(L"port %i (%s) lies at (%i, %i) beside %s, yet line %i of %s joins it to %s",
                                      port, node.name, node.column, node.row, named(zones), static_cast<int>(line),
                                      path, nodeName(other)));
            }
        }
    }

    // Across a stretch of ship hexes the zones it borders touch, and so do those its ports sail to: a saved map no
    // longer tells which zone each of those hexes was, and the ports' edges have passed the test above.
    std::vector<std::set<int>> stretchSeas = stretchZones;
    for (const sWezelGrafuMorz& node : nodes_) {
        if (!isPort(node.id)) continue;
        for (const auto& [column, row] : {std::pair{node.ownUnitColumn, node.ownUnitRow},
                                          std::pair{node.enemyUnitColumn, node.enemyUnitRow}}) {
            if (!map.IsInside(column, row)) continue;
            std::set<int>& seas = stretchSeas[static_cast<size_t>(stretchOf[HexIndex(map, column, row)])];
            for (const sSeaEdge& edge : node.edges)
                if (!isPort(edge.neighbour)) seas.insert(edge.neighbour);
        }
    }
    for (const std::set<int>& zones : stretchSeas)
        for (int a : zones)
            for (int b : zones)
                if (a != b) touching.insert({a, b});

    for (const auto& [from, edge, line] : edgeLines) {
        const int to = edge.neighbour;
        if (isPort(from) || isPort(to)) continue;
        // Between zones, an edge joins water that touches, or passes the strait its gate names: a land hex on the
        // water of one zone, with the other's near enough for a canal.
        if (from == to)
            TableLoadError(path, line, L"to", Format(L"the edge leads from %s to itself", nodeName(from)));
        if (!edge.HasGate()) {
            if (!touching.count({from, to}))
                TableLoadError(path, line, L"from, to",
                               Format(L"the water of %s and %s touches nowhere on the map of %s; an edge between "
                                      L"them passes a strait, whose land hex the gate columns name",
                                      nodeName(from), nodeName(to), std::wstring(mapPath)));
            continue;
        }
        const sHex& gate = map.GetHex(edge.gateColumn, edge.gateRow);
        const std::set<int> beside = zonesBeside(edge.gateColumn, edge.gateRow);
        const std::set<int> near = zonesNear(edge.gateColumn, edge.gateRow, kStraitReach);
        if (gate.IsWater() || (!beside.count(from) && !beside.count(to)) || !near.count(from) || !near.count(to))
            TableLoadError(path, line, L"gate column, gate row",
                           Format(L"the strait at (%i, %i) between %s and %s is %s beside %s, within %i hexes of %s; "
                                  L"a strait is a land hex on the water of one zone, the other's within %i hexes",
                                  edge.gateColumn, edge.gateRow, nodeName(from), nodeName(to),
                                  gate.IsWater() ? L"water" : L"land", named(beside), kStraitReach, named(near),
                                  kStraitReach));
    }

    // A passage runs both ways, through the same strait: the format has no mark for one that does not, and a
    // port reached but never left would keep its fleets for good.
    std::set<std::tuple<int, int, int, int>> present;
    for (const auto& [from, edge, line] : edgeLines) present.insert({from, edge.neighbour, edge.gateColumn, edge.gateRow});
    for (const auto& [from, edge, line] : edgeLines) {
        if (present.count({edge.neighbour, from, edge.gateColumn, edge.gateRow})) continue;
        TableLoadError(path, line, L"from, to",
                       Format(L"the edge from %s to %s has no way back: no line %i;%i;%i;%i", nodeName(from),
                              nodeName(edge.neighbour), edge.neighbour, from, edge.gateColumn, edge.gateRow));
    }

    // A port sails out to a zone beside it (the edges above lead nowhere else).
    for (const sWezelGrafuMorz& node : nodes_) {
        if (!isPort(node.id)) continue;
        const auto out = std::find_if(node.edges.begin(), node.edges.end(),
                                      [&](const sSeaEdge& edge) { return !isPort(edge.neighbour); });
        if (out != node.edges.end()) continue;
        TableLoadError(nodesPath_, NodeLine(node.id), L"ID",
                       Format(L"port %i (%s) has no edge in %s; a port needs one out to a sea zone beside its city "
                              L"(%s)",
                              node.id, node.name, path, named(zonesNear(node.column, node.row, kPortReach))));
    }
}

// ---- queries ----

void cSeaGraph::BadNodeId(int id) const {
    FatalExit(Format(L"ERROR. Sea node ID=%i asked for, but there are %i sea nodes", id, NodeCount()), 1);
}

int cSeaGraph::FindNodeByMainHex(int column, int row) const {
    for (const sWezelGrafuMorz& node : nodes_)
        if (node.column == column && node.row == row) return node.id;
    return -1;
}

std::wstring cSeaGraph::PortCityProblem(const cMap& map, const sWezelGrafuMorz& node) const {
    if (node.maxPortSize <= 0 && node.portSize <= 0) return {};
    if (!map.IsInside(node.column, node.row) || !map.GetHex(node.column, node.row).city)
        return Format(L"sea node %i (%s) has a port size, but no city stands on its main hex (%i, %i)", node.id,
                      node.name, node.column, node.row);
    const cCity& city = *map.GetHex(node.column, node.row).city;
    // Convoys, repairs and the computer's landings find a port city's node by its hex: a port on an inland city
    // would serve nobody, and one on another port's city would take that port's convoys.
    if (!city.IsPort())
        return Format(L"sea node %i (%s) is a port, but %s on its main hex (%i, %i) is no port city (type %i)",
                      node.id, node.name, city.GetName(), node.column, node.row, city.type);
    if (const int found = FindNodeByMainHex(node.column, node.row); found != node.id)
        return Format(L"sea node %i (%s) is a port on the hex (%i, %i) of %s, whose port is sea node %i", node.id,
                      node.name, node.column, node.row, city.GetName(), found);
    return {};
}

int cSeaGraph::AdjacentSeaZone(int id) const {
    if (!IsValidId(id)) return -1;
    for (const sSeaEdge& edge : Node(id).edges)
        if (IsValidId(edge.neighbour) && Node(edge.neighbour).type == SEA_NODE_ZONE) return edge.neighbour;
    return -1;
}

bool cSeaGraph::GatePassable(const sSeaEdge& edge, int countryId, const cMap& map) {
    if (!edge.HasGate()) return true;
    if (!map.IsInside(edge.gateColumn, edge.gateRow)) return false;
    const int controller = map.GetHex(edge.gateColumn, edge.gateRow).controller;
    // A strait without a holder is refused at load; should one lose it in play, nobody passes.
    if (controller == 0) return false;
    return controller == countryId || MapServices().IsAlliedWith(countryId, controller);
}

bool cSeaGraph::HasPassableLink(int from, int to, int countryId, const cMap& map) const {
    if (!IsValidId(from)) return false;
    for (const sSeaEdge& edge : Node(from).edges)
        if (edge.neighbour == to && GatePassable(edge, countryId, map)) return true;
    return false;
}

bool cSeaGraph::MayEnter(int id, int countryId, bool strict, const cMap& map) const {
    const sWezelGrafuMorz& node = Node(id);
    if (node.type == SEA_NODE_ZONE) return true;
    if (node.type != SEA_NODE_PORT) return false;
    if (!map.IsInside(node.column, node.row)) return !strict;
    const sHex& hex = map.GetHex(node.column, node.row);
    if (strict) return hex.IsControlledByFriend(countryId);
    return hex.controller == 0 || !MapServices().IsAtWar(countryId, hex.controller);
}

void cSeaGraph::ClearConvoyRecords() {
    for (sWezelGrafuMorz& node : nodes_) node.convoyCountries.clear();
}

// The search as first designed queued a node again each time another node of the level before reached it,
// so the queue held one entry per shortest route (exponential on open sea), and a node's parent was the
// last one to reach it. Every copy of a node admits the same neighbours: the levels up to its own are all
// known before it is taken, and admission depends only on the node, the edge and the country. So the
// parent of a node on level d + 1 is its admitting node whose last copy comes latest on level d, and the
// order of last copies on level d + 1 follows (rank of that parent, index of its last edge to the node).
// Walking level d backwards, edges backwards, meets every node of level d + 1 first through exactly that
// parent and edge; reversing the meeting order gives the next level in last-copy order. Linear time.
bool cSeaGraph::FindPath(int start, int goal, int countryId, bool strict, std::vector<int>& path, const cMap& map) {
    path.clear();
    for (sWezelGrafuMorz& node : nodes_) {
        node.searchDistance = -1;
        node.searchParent = -1;
    }
    if (!IsValidId(start) || !IsValidId(goal)) return false;
    Node(start).searchDistance = 0;
    Node(start).searchParent = 0;

    std::vector<int> level{start}, next;
    for (int distance = 0; !level.empty() && Node(goal).searchDistance == -1; ++distance) {
        next.clear();
        for (size_t p = level.size(); p-- > 0;) {
            const sWezelGrafuMorz& from = Node(level[p]);
            for (size_t e = from.edges.size(); e-- > 0;) {
                const sSeaEdge& edge = from.edges[e];
                const int to = edge.neighbour;
                if (!IsValidId(to)) continue;
                sWezelGrafuMorz& target = Node(to);
                if (target.searchDistance != -1) continue;  // an earlier level, or met already on this one
                if (!GatePassable(edge, countryId, map) || !MayEnter(to, countryId, strict, map)) continue;
                target.searchDistance = distance + 1;
                target.searchParent = from.id;
                next.push_back(to);
            }
        }
        level.assign(next.rbegin(), next.rend());
    }
    if (Node(goal).searchDistance == -1) return false;
    for (int id = goal; id != start; id = Node(id).searchParent) path.insert(path.begin(), id);
    path.insert(path.begin(), start);
    return true;
}

int FindSeaPath(const cSeaGraph& graph, int start, int countryId, const cMap& map) {
    if (!graph.IsValidId(start)) return -1;
    std::vector<int> distance(static_cast<size_t>(graph.NodeCount()), INT_MAX);
    std::vector<int> queue{start};
    distance[static_cast<size_t>(start - 1)] = 0;
    // Breadth-first order: the first friendly port taken from the queue is the nearest one.
    for (size_t head = 0; head < queue.size(); ++head) {
        const sWezelGrafuMorz& node = graph.Node(queue[head]);
        const int d = distance[static_cast<size_t>(node.id - 1)];
        if (node.IsPort() && map.IsInside(node.column, node.row) &&
            map.GetHex(node.column, node.row).IsControlledByFriend(countryId))
            return d;
        for (const sSeaEdge& edge : node.edges) {
            if (!graph.IsValidId(edge.neighbour) || !cSeaGraph::GatePassable(edge, countryId, map)) continue;
            int& stored = distance[static_cast<size_t>(edge.neighbour - 1)];
            if (d + 1 < stored) {
                stored = d + 1;
                queue.push_back(edge.neighbour);
            }
        }
    }
    return -1;
}
