// The sea graph: loading sea_nodes.csv and sea_edges.csv (good and bad), the queries, and the path searches
// checked against a literal queue-every-admission search on random graphs.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <random>

#include "framework/string_base.h"
#include "kit/console.h"
#include "kit/format.h"
#include "geo_fixtures.h"
#include "literal_sea_path.h"
#include "map/sea_graph.h"

namespace {

// Countries: 1 and 2 allied (alliance 1), 3 neutral, 4 the enemy of 1 and 2 (alliance 2).
void SetUpCountries(cGeoServices& services) {
    services.SetAlliance(1, 1);
    services.SetAlliance(2, 1);
    services.SetAlliance(4, 2);
    services.SetWar(1, 4);
    services.SetWar(2, 4);
}

// Three islets in one sea: country 1 in the west, neutral 3 in the middle (a strait), enemy 4 in the east.
const char kSea[] =
    "size 7 5\n"
    "terrain\n"
    "~~~~~~~\n"
    "~.~.~.~\n"
    "~.~.~.~\n"
    "~~~~~~~\n"
    "~~~~~~~\n"
    "controller\n"
    ".......\n"
    ".1.3.4.\n"
    ".1.3.4.\n"
    ".......\n"
    ".......\n"
    "seazone\n"
    "1111555\n"
    "1.1.5.5\n"
    "1.1.5.5\n"
    "1115555\n"
    "5555555\n";

const char kNodes[] =
    "#ID;Name (seas only);Size max (0-sea / 1 to 9-port);Size current;Hex X (city hex X for ports);Hex Y (city hex Y "
    "for ports);Player unit hex X;Player unit hex Y;Enemy unit hex X;Enemy unit hex Y\r\n"
    "1;North;0;0;2;0;2;3;0;3\r\n"
    "2;-;3;3;1;1;0;1;0;0\r\n"
    "3;-;2;2;5;1;6;1;6;0\r\n"
    "4;-;1;1;3;2;2;2;4;2\r\n"
    "5;South;0;0;3;4;2;4;4;4\r\n";

const char kEdges[] =
    "# from;to;gate column;gate row\n"
    "2;1;-1;-1\n"
    "1;2;-1;-1\n"
    "3;5;-1;-1\n"
    "5;3;-1;-1\n"
    "1;5;3;1\n"
    "5;1;3;1\n"
    "4;5;-1;-1\n"
    "5;4;-1;-1\n"
    "1;4;-1;-1\n"
    "4;1;-1;-1\n"
    "\n"
    "1;1\n";  // five characters or fewer: skipped

struct SeaWorld : ::testing::Test {
    void SetUp() override {
        SetUpCountries(services);
        BuildTestMap(map, kSea);
        cities.Add(map, L"Westport", 1, 1, CITY_PORT_SUPPLY);
        cities.Add(map, L"Eastport", 5, 1, CITY_PORT);
        cities.Add(map, L"Midport", 3, 2, CITY_PORT);
        cities.Add(map, L"Inland", 1, 2, CITY_REGULAR);
    }
    void Load(const std::string& nodes = kNodes, const std::string& edges = kEdges) {
        folder.Write("sea_nodes.csv", nodes);
        folder.Write("sea_edges.csv", edges);
        graph.LoadSeaNodes(folder.Pattern(), map, cities.List());
        graph.LoadSeaEdges(folder.Name(), map);
    }

    cGeoServices services;
    cMap map;
    cCityBook cities;
    cScenarioFolder folder;
    cSeaGraph graph;
    FatalAsException fatal;
};

std::vector<int> Path(cSeaGraph& graph, const cMap& map, int from, int to, int country, bool strict) {
    std::vector<int> path;
    bool found = graph.FindPath(from, to, country, strict, path, map);
    EXPECT_EQ(found, !path.empty());
    return path;
}

}  // namespace

TEST_F(SeaWorld, NodeRowsSetTypeSizeNameAndAnchors) {
    CapturedLog log;
    Load();
    ASSERT_EQ(graph.NodeCount(), 5);
    // The open sea: a sea zone; current 2 of maximum 2: a port of size 2.
    EXPECT_EQ(graph.Node(5).type, SEA_NODE_ZONE);
    EXPECT_EQ(graph.Node(5).maxPortSize, 0);
    EXPECT_EQ(graph.Node(3).type, SEA_NODE_PORT);
    EXPECT_EQ(graph.Node(3).portSize, 2);
    // "-" takes the name of the city on the main hex.
    EXPECT_EQ(graph.Node(2).name, L"Westport");
    EXPECT_EQ(graph.Node(1).name, L"North");
    // Every anchor names its node; a port's unit hexes also belong to its sea node.
    EXPECT_EQ(map.GetHex(1, 1).anchoredSeaNode, 2);
    EXPECT_EQ(map.GetHex(0, 1).anchoredSeaNode, 2);
    EXPECT_EQ(map.GetHex(0, 1).seaNode, 2);
    EXPECT_EQ(map.GetHex(0, 0).seaNode, 2);
    EXPECT_EQ(map.GetHex(2, 3).anchoredSeaNode, 1);
    EXPECT_EQ(map.GetHex(2, 3).seaNode, 1);  // a sea zone's anchors keep their zone
    EXPECT_EQ(map.GetHex(2, 4).seaNode, 5);
    EXPECT_TRUE(log.Contains(L"Otwieram plik z wezlami akwenów morskich ze sciezka..."));
    EXPECT_TRUE(log.Contains(L"Otwarcie OK"));

    EXPECT_EQ(graph.Node(2).edges.size(), 1u);
    EXPECT_EQ(graph.Node(1).edges.size(), 3u);
    EXPECT_EQ(graph.Node(1).edges[1].gateColumn, 3);
    EXPECT_EQ(graph.FindNodeByMainHex(5, 1), 3);
    EXPECT_EQ(graph.FindNodeByMainHex(0, 0), -1);
    EXPECT_EQ(graph.AdjacentSeaZone(2), 1);
    EXPECT_EQ(graph.AdjacentSeaZone(5), 1);  // the first edge leads to a port
    EXPECT_EQ(graph.AdjacentSeaZone(99), -1);
    EXPECT_EQ(cities.List()[0]->GetSeaNode(graph), 2);

    // Midport bombed to nothing: a sea zone that keeps its maximum and its city.
    std::string bombed = kNodes;
    bombed.replace(bombed.find("4;-;1;1;"), 8, "4;-;1;0;");
    cSeaGraph again;
    folder.Write("sea_nodes.csv", bombed);
    again.LoadSeaNodes(folder.Pattern(), map, cities.List());
    EXPECT_EQ(again.Node(4).type, SEA_NODE_ZONE);
    EXPECT_EQ(again.Node(4).maxPortSize, 1);
}

TEST_F(SeaWorld, AnAnchorOffTheMapWarnsAndKeepsTheNode) {
    CapturedLog log;
    std::string nodes = kNodes;
    nodes.replace(nodes.find("5;South;0;0;3;4;2;4;4;4"), 23, "5;South;0;0;3;4;2;4;40;4");
    Load(nodes);
    EXPECT_EQ(graph.NodeCount(), 5);
    EXPECT_TRUE(log.Contains(L"WARNING. Enemy unit in sea node South (ID=5) is placed outside the map!"));
}

// The log keeps its own line; the fatal line names the file, the line and the field.
TEST_F(SeaWorld, BadNodeFilesEndTheLoadWithCodeOne) {
    struct sCase {
        const char* what;
        std::string rows;
        std::wstring logLine;
        std::wstring fatal;  // after the file's path
    };
    const std::string head = "#header\n1;North;0;0;2;0;2;3;0;3\n2;-;3;3;1;1;0;1;0;0\n3;-;2;2;5;1;6;1;6;0\n";
    const sCase cases[] = {
        {"gap in the IDs", head + "5;-;1;1;3;2;2;2;4;2\n", L"ERROR. Sea node 4 has ID=5 (should be equal!)",
         L" line 5, field ID: the node in place 4 must have ID 4"},
        {"duplicate ID", head + "3;-;1;1;3;2;2;2;4;2\n", L"ERROR. Sea node 4 has ID=3 (should be equal!)",
         L" line 5, field ID: the node in place 4 must have ID 4"},
        {"ID not a number", head + "x;-;1;1;3;2;2;2;4;2\n", L"ERROR. Sea node 4 has ID=0 (should be equal!)",
         L" line 5, field ID: the node in place 4 must have ID 4"},
        {"size not a number", head + "4;-;one;1;3;2;2;2;4;2\n", L"ERROR. Sea node 4: field 3 is not a whole number",
         L" line 5, field Size max: not a whole number"},
        {"size out of range", head + "4;-;12;1;3;2;2;2;4;2\n", L"ERROR. Sea node 4: port sizes 1/12 outside 0-9",
         L" line 5, field Size max, Size current: port sizes 1/12 outside 0-9"},
        {"negative size", head + "4;-;2;-1;3;2;2;2;4;2\n", L"ERROR. Sea node 4: port sizes -1/2 outside 0-9",
         L" line 5, field Size max, Size current: port sizes -1/2 outside 0-9"},
        // Too few fields: the row is refused naming its first missing field, not skipped.
        {"missing fields", head + "4;-;1;1;3;2;2;2;4\n", L"", L" line 5, field 10: the row has 9 fields, 10 needed"},
        {"an empty field", head + "4;-;1;;3;2;2;2;4;2\n", L"ERROR. Sea node 4: field 4 is not a whole number",
         L" line 5, field Size current: not a whole number"},
        // A port city whose row is missing: every such city is logged, then the file is named.
        {"a port without its node", head, L"ERROR. There is no sea node for port city Midport (3, 2)",
         L": sea nodes are missing for the port cities above"},
        // A port size makes a node a port, and a port is the sea approach of the city on its main hex.
        {"a port size on a sea zone", head + "4;-;1;1;3;2;2;2;4;2\n5;-;4;4;0;3;0;3;0;3\n", L"",
         L" line 6, field Size current: sea node 5 has port size 4, but no city stands on its hex (0, 3)"},
        // The open sea has no port to bomb: a largest size there would make it one of no city.
        {"a largest port size on the open sea", head + "4;-;1;1;3;2;2;2;4;2\n5;-;4;0;0;3;0;3;0;3\n", L"",
         L" line 6, field Size max: sea node 5 has the largest port size 4, but no city stands on its hex (0, 3): a "
         L"sea zone of the open sea is no port"},
        // A zone's ships are drawn on its own water, neither on land nor on another zone's.
        {"a zone's ships on land", head + "4;-;1;1;3;2;2;2;4;2\n5;South;0;0;3;4;1;1;4;4\n", L"",
         L" line 6, field Player unit hex X, Player unit hex Y: hex (1, 1) of sea zone 5 is land (the city Westport), "
         L"not water of the zone"},
        // A zone lies on its own water: on a port city's hex the port's lookup would find the zone.
        {"a zone on a port city", head + "4;-;1;1;3;2;2;2;4;2\n5;South;0;0;5;1;2;4;4;4\n", L"",
         L" line 6, field Hex X, Hex Y: hex (5, 1), the main hex of sea zone 5, is land (the city Eastport), not water "
         L"of the zone"},
        {"a zone on an inland city", head + "4;-;1;1;3;2;2;2;4;2\n5;South;0;0;1;2;2;4;4;4\n", L"",
         L" line 6, field Hex X, Hex Y: hex (1, 2), the main hex of sea zone 5, is land (the city Inland), not water of "
         L"the zone"},
        {"a zone on land", head + "4;-;1;1;3;2;2;2;4;2\n5;South;0;0;3;1;2;4;4;4\n", L"",
         L" line 6, field Hex X, Hex Y: hex (3, 1), the main hex of sea zone 5, is land, not water of the zone"},
        {"a zone on another zone's water", head + "4;-;1;1;3;2;2;2;4;2\n5;South;0;0;0;3;2;4;4;4\n", L"",
         L" line 6, field Hex X, Hex Y: hex (0, 3), the main hex of sea zone 5, is water of sea node 1, not water of the "
         L"zone"},
        {"a zone's enemy ships on another zone's water", head + "4;-;1;1;3;2;2;2;4;2\n5;South;0;0;3;4;2;4;0;3\n", L"",
         L" line 6, field Enemy unit hex X, Enemy unit hex Y: hex (0, 3) of sea zone 5 is water of sea node 1, not "
         L"water of the zone"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        cSeaGraph fresh;
        folder.Write("sea_nodes.csv", c.rows);
        CapturedLog log;
        try {
            fresh.LoadSeaNodes(folder.Pattern(), map, cities.List());
            ADD_FAILURE() << "loaded";
        } catch (const FatalError& e) {
            EXPECT_EQ(e.code, 1);
            EXPECT_EQ(e.line, L"ERROR: " + Format(folder.Pattern(), L"sea_nodes.csv") + c.fatal);
            if (!c.logLine.empty()) {
                EXPECT_TRUE(log.Contains(c.logLine));
            }
        }
    }
}

TEST_F(SeaWorld, EveryPortCityWithoutANodeIsListedBeforeTheEnd) {
    folder.Write("sea_nodes.csv", "1;North;0;0;2;0;2;3;0;3\n");
    CapturedLog log;
    try {
        graph.LoadSeaNodes(folder.Pattern(), map, cities.List());
        FAIL() << "loaded";
    } catch (const FatalError& e) {
        EXPECT_EQ(e.code, 1);
    }
    EXPECT_TRUE(log.Contains(L"ERROR. There is no sea node for port city Westport (1, 1)"));
    EXPECT_TRUE(log.Contains(L"ERROR. There is no sea node for port city Eastport (5, 1)"));
    EXPECT_TRUE(log.Contains(L"ERROR. There is no sea node for port city Midport (3, 2)"));
    EXPECT_FALSE(log.Contains(L"Inland"));
}

TEST_F(SeaWorld, MissingFilesAreFatal) {
    CapturedLog log;
    try {
        graph.LoadSeaNodes(folder.Pattern(), map, cities.List());
        FAIL();
    } catch (const FatalError& e) {
        // The log keeps its own line; the player reads the file named in the string base's English.
        EXPECT_EQ(e.line, Format(std::wstring_view(gStringBase.LookupText("load_error:_%s_is_missing")),
                                 Format(folder.Pattern(), L"sea_nodes.csv")));
        EXPECT_TRUE(log.Contains(L"Blad otwarcia pliku! (nie istnieje?)"));
        EXPECT_EQ(e.code, 1);
    }
    folder.Write("sea_nodes.csv", kNodes);
    graph.LoadSeaNodes(folder.Pattern(), map, cities.List());
    EXPECT_THROW(graph.LoadSeaEdges(folder.Name(), map), FatalError);
    EXPECT_THROW(graph.LoadSeaEdges(L"../test", map), FatalError);
}

TEST_F(SeaWorld, BadEdgeLinesEndTheLoadWithCodeOne) {
    struct sCase {
        const char* line;
        std::wstring message;
    };
    const sCase cases[] = {
        {"2;9;-1;-1", L"field to: there is no sea node with ID=9"},
        {"0;1;-1;-1", L"field from: there is no sea node with ID=0"},
        {"-3;1;-1;-1", L"field from: there is no sea node with ID=-3"},
        {"2;1;-1", L"field from, to, gate column, gate row: expected four whole numbers: from;to;gate column;gate row"},
        {"2;1;-1;-1;7", L"field from, to, gate column, gate row: expected four whole numbers: from;to;gate column;gate row"},
        {"2;x;-1;-1", L"field from, to, gate column, gate row: expected four whole numbers: from;to;gate column;gate row"},
        {"2;1;;-1", L"field from, to, gate column, gate row: expected four whole numbers: from;to;gate column;gate row"},
        {"1;5;30;1", L"field gate column, gate row: gate hex (30,1) is outside the map of data/test/map.brv"},
        {"1;5;-2;1", L"field gate column, gate row: gate hex (-2,1) is outside the map of data/test/map.brv"},
        // Water has no controller, so a strait at sea is as bad as one nobody holds.
        {"1;5;2;1", L"field gate column, gate row: gate hex (2,1) has no controller in data/test/map.brv"},
    };
    folder.Write("sea_nodes.csv", kNodes);
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.line);
        cSeaGraph fresh;
        fresh.LoadSeaNodes(folder.Pattern(), map, cities.List());
        folder.Write("sea_edges.csv", std::string("1;2;-1;-1\r\n") + c.line + "\r\n");
        try {
            fresh.LoadSeaEdges(folder.Name(), map, L"data/test/map.brv");
            ADD_FAILURE() << "loaded";
        } catch (const FatalError& e) {
            // The edge file and its line; a gate's fault names the map it was read from too.
            EXPECT_EQ(e.code, 1);
            EXPECT_EQ(e.line, L"ERROR: data\\scenarios\\test\\sea_edges.csv line 2, " + c.message);
        }
    }
}

// A port's edges lead to sea zones, never to another port. (On a map this small every zone lies within a port's
// reach; Europe 1939's tests refuse an edge to a sea elsewhere.)
TEST_F(SeaWorld, APortEdgeToASeaElsewhereOrToAPortIsRefused) {
    const std::wstring nodes = Format(folder.Pattern(), L"sea_nodes.csv");
    const std::wstring edges = L"data\\scenarios\\test\\sea_edges.csv";
    const struct {
        const char* line;
        std::wstring fatal;
    } cases[] = {
        {"2;4;-1;-1", edges + L" line 2, field to: the edge joins port 2 (Westport) to port 4 (Midport); a port's "
                              L"edges lead to sea zones"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        try {
            Load(kNodes, std::string("1;2;-1;-1\r\n") + c.line + "\r\n");
            ADD_FAILURE() << "loaded";
        } catch (const FatalError& e) {
            EXPECT_EQ(e.line, L"ERROR: " + c.fatal);
        }
    }
}

TEST_F(SeaWorld, EdgeFileKeepsRepeatsAndItsLastLineWithoutLineEnd) {
    Load(kNodes, std::string(kEdges) + "1;2;-1;-1;\n2;1;-1;7");
    EXPECT_EQ(graph.Node(1).edges.size(), 4u);
    ASSERT_EQ(graph.Node(2).edges.size(), 2u);
    EXPECT_EQ(graph.Node(2).edges[1].gateRow, -1);  // no gate: the row means nothing
}

namespace {

// The node rows with the places of two nodes exchanged, each keeping its ID.
std::string Exchanged(const std::string& rows, int a, int b) {
    std::vector<std::string> lines;
    for (size_t start = 0, end; start < rows.size(); start = end + 1) {
        end = rows.find('\n', start);
        if (end == std::string::npos) end = rows.size();
        lines.push_back(rows.substr(start, end - start));
    }
    auto find = [&](int id) {
        const std::string head = std::to_string(id) + ";";
        return std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(head, 0) == 0; });
    };
    auto first = find(a), second = find(b);
    const std::string restA = first->substr(first->find(';')), restB = second->substr(second->find(';'));
    *first = std::to_string(a) + restB;
    *second = std::to_string(b) + restA;
    std::string joined;
    for (const std::string& line : lines) joined += line + "\n";
    return joined;
}

// The fatal line of the load; empty when it loaded.
std::wstring RefusalOf(const std::function<void()>& load) {
    try {
        load();
    } catch (const FatalError& e) {
        return e.line;
    }
    return L"";
}

}  // namespace

// The graph's rules are one set for a scenario's map and its save's, whose ports' ship hexes are anchored as the
// ports': each damaged file is refused naming the file, the line and the field, or loads on both maps. Zone 6 is
// the water at (6, 4), which touches zone 5 only.
TEST_F(SeaWorld, TheGraphsRulesHoldAlikeForAScenarioAndItsSave) {
    std::string sea = kSea;
    sea.replace(sea.find("5555555\n"), 8, "5555556\n");
    cMap coves;
    BuildTestMap(coves, sea);
    cCityBook ports;
    ports.Add(coves, L"Westport", 1, 1, CITY_PORT_SUPPLY);
    ports.Add(coves, L"Eastport", 5, 1, CITY_PORT);
    ports.Add(coves, L"Midport", 3, 2, CITY_PORT);
    std::vector<uint16_t> layer;
    for (const sHex& hex : coves.Hexes()) layer.push_back(hex.seaNode);
    auto asScenario = [&] {
        size_t k = 0;
        for (sHex& hex : coves.Hexes()) {
            hex.seaNode = layer[k++];
            hex.anchoredSeaNode = 0;
        }
    };
    const std::string nodes = std::string(kNodes) + "6;Cove;0;0;6;4;6;4;6;4\r\n";
    const std::string edges = std::string(kEdges) + "5;6;-1;-1\n6;5;-1;-1\n";  // lines 14 and 15
    auto without = [](std::string text, const std::string& line) { return text.erase(text.find(line), line.size()); };
    auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        return text.replace(text.find(from), from.size(), to);
    };
    const std::wstring edgeFile = L"data\\scenarios\\test\\sea_edges.csv";
    const std::wstring nodeFile = Format(folder.Pattern(), L"sea_nodes.csv");
    const struct {
        const char* what;
        std::string nodes, edges;
        std::wstring fatal;  // after "ERROR: "; empty: loads
    } cases[] = {
        {"as made", nodes, edges, L""},
        {"zones whose water touches, joined", nodes, edges + "1;5;-1;-1\n5;1;-1;-1\n", L""},
        {"an edge one way", nodes, without(edges, "1;2;-1;-1\n"),
         edgeFile + L" line 2, field from, to: the edge from port 2 (Westport) to sea zone 1 (North) has no way back: "
                    L"no line 1;2;-1;-1"},
        // The zone's edge to the port is kept, the port's way out is lost.
        {"a port's edge out missing", nodes, without(edges, "2;1;-1;-1\n"),
         edgeFile + L" line 2, field from, to: the edge from sea zone 1 (North) to port 2 (Westport) has no way "
                    L"back: no line 2;1;-1;-1"},
        {"a port without edges", nodes, without(without(edges, "2;1;-1;-1\n"), "1;2;-1;-1\n"),
         nodeFile + L" line 3, field ID: port 2 (Westport) has no edge in " + edgeFile +
             L"; a port needs one out to a sea zone beside its city (sea zone 1 (North), sea zone 5 (South))"},
        {"a strait one way", nodes, without(edges, "5;1;3;1\n"),
         edgeFile + L" line 6, field from, to: the edge from sea zone 1 (North) to sea zone 5 (South) has no way "
                    L"back: no line 5;1;3;1"},
        {"emptied", nodes, "", edgeFile + L" line 1, field from, to, gate column, gate row: the file is empty"},
        {"only its header", nodes, "# from;to;gate column;gate row\r\n",
         edgeFile + L" line 1, field from, to, gate column, gate row: the file holds no edge, yet " + nodeFile +
             L" holds 6 sea nodes"},
        {"cut inside a line", nodes, edges.substr(0, edges.find("1;5;3;1") + 6),
         edgeFile + L" line 6, field from, to, gate column, gate row: expected four whole numbers: from;to;gate "
                    L"column;gate row"},
        {"cut at a line's end", nodes, edges.substr(0, edges.find("5;1;3;1")),
         edgeFile + L" line 6, field from, to: the edge from sea zone 1 (North) to sea zone 5 (South) has no way "
                    L"back: no line 5;1;3;1"},
        {"zones that touch nowhere", nodes, edges + "1;6;-1;-1\n6;1;-1;-1\n",
         edgeFile + L" line 16, field from, to: the water of sea zone 1 (North) and sea zone 6 (Cove) touches nowhere "
                    L"on the map of map.brv; an edge between them passes a strait, whose land hex the gate columns name"},
        {"a strait beside one of its zones", nodes, edges + "1;6;3;1\n6;1;3;1\n",
         edgeFile + L" line 16, field gate column, gate row: the strait at (3, 1) between sea zone 1 (North) and sea "
                    L"zone 6 (Cove) is land beside sea zone 1 (North), sea zone 5 (South), within 3 hexes of sea zone "
                    L"1 (North), sea zone 5 (South); a strait is a land hex on the water of one zone, the other's "
                    L"within 3 hexes"},
        {"an edge to itself", nodes, edges + "5;5;-1;-1\n",
         edgeFile + L" line 16, field to: the edge leads from sea zone 5 (South) to itself"},
        // Ports exchanged in a scenario: on a map this small each still reaches both zones, so the rows load, and
        // so does the save's map that the load anchors.
        {"two ports far apart exchanged", Exchanged(nodes, 2, 3), edges, L""},
        {"two ports near each other exchanged", Exchanged(nodes, 2, 4), edges, L""},
        // One hex for the ships of two ports would leave one of them nowhere on the map.
        {"two ports given one ship hex",
         replaced(replaced(nodes, "3;-;2;2;5;1;6;1;6;0", "3;-;2;2;5;1;4;1;6;0"), "4;-;1;1;3;2;2;2;4;2",
                  "4;-;1;1;3;2;4;1;4;2"),
         edges,
         nodeFile + L" line 4, field Player unit hex X, Player unit hex Y: port 3's ships lie at (4, 1), which is "
                    L"port 4's (Midport) too; two ports share no hex"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        folder.Write("sea_nodes.csv", c.nodes);
        folder.Write("sea_edges.csv", c.edges);
        asScenario();
        const std::wstring fatal = RefusalOf([&] {
            cSeaGraph scenario;
            scenario.LoadSeaNodes(folder.Pattern(), coves, ports.List());
            scenario.LoadSeaEdges(folder.Name(), coves);
        });
        EXPECT_EQ(fatal, c.fatal.empty() ? L"" : L"ERROR: " + c.fatal);
        if (!fatal.empty()) continue;
        // The save's map: the anchors of the load above stay.
        EXPECT_NE(coves.GetHex(0, 0).seaNode, layer[0]);
        EXPECT_EQ(RefusalOf([&] {
                      cSeaGraph save;
                      save.LoadSeaNodes(folder.Pattern(), coves, ports.List());
                      save.LoadSeaEdges(folder.Name(), coves);
                  }),
                  L"");
    }
}

// In a save the map gives each port its ships' hexes: rows that changed places contradict it, near or far.
TEST_F(SeaWorld, PortsExchangedInASaveContradictItsMap) {
    Load();  // the map now holds the ports' ship hexes as a saved map does
    std::vector<uint16_t> saved;
    for (const sHex& hex : map.Hexes()) saved.push_back(hex.seaNode);
    auto asSaved = [&] {
        size_t k = 0;
        for (sHex& hex : map.Hexes()) hex.seaNode = saved[k++];
    };
    const std::wstring nodeFile = Format(folder.Pattern(), L"sea_nodes.csv");
    const struct {
        int a, b;
        std::wstring fatal;
    } cases[] = {
        {2, 3, nodeFile + L" line 3, field Hex X, Hex Y: the map gives hex (0, 0) to port 2 (Eastport), whose city lies "
                          L"at (5, 1) and whose ships lie at (6, 1) and (6, 0); a port's hexes on the map are its "
                          L"ships' hexes beside its city"},
        {2, 4, nodeFile + L" line 3, field Hex X, Hex Y: the map gives hex (0, 0) to port 2 (Midport), whose city lies "
                          L"at (3, 2) and whose ships lie at (2, 2) and (4, 2); a port's hexes on the map are its "
                          L"ships' hexes beside its city"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.b);
        folder.Write("sea_nodes.csv", Exchanged(kNodes, c.a, c.b));
        asSaved();
        EXPECT_EQ(RefusalOf([&] {
                      cSeaGraph save;
                      save.LoadSeaNodes(folder.Pattern(), map, cities.List());
                  }),
                  L"ERROR: " + c.fatal);
    }
    // The rows as they were load again.
    folder.Write("sea_nodes.csv", kNodes);
    asSaved();
    cSeaGraph again;
    again.LoadSeaNodes(folder.Pattern(), map, cities.List());
    again.LoadSeaEdges(folder.Name(), map);
}

TEST_F(SeaWorld, RandomBytesNeverCrashTheLoaders) {
    std::mt19937 rng(1234);
    const char alphabet[] = "0123456789;;;;--\r\n\n#x ";
    for (int round = 0; round < 150; ++round) {
        std::string bytes;
        const int length = std::uniform_int_distribution<int>(0, 200)(rng);
        for (int i = 0; i < length; ++i)
            bytes += round % 2 ? static_cast<char>(rng() & 0xFF) : alphabet[rng() % (sizeof alphabet - 1)];
        cMap& fresh = map;  // anchors written by earlier rounds do no harm
        cSeaGraph nodesOnly;
        folder.Write("sea_nodes.csv", round % 3 == 0 ? std::string(kNodes) + bytes : bytes);
        try {
            nodesOnly.LoadSeaNodes(folder.Pattern(), fresh, {});
        } catch (const FatalError& e) {
            EXPECT_EQ(e.code, 1);
        }
        cSeaGraph withEdges;
        folder.Write("sea_nodes.csv", kNodes);
        withEdges.LoadSeaNodes(folder.Pattern(), fresh, {});
        folder.Write("sea_edges.csv", round % 3 == 0 ? std::string(kEdges) + bytes : bytes);
        try {
            withEdges.LoadSeaEdges(folder.Name(), fresh);
            for (const sWezelGrafuMorz& node : withEdges.Nodes())
                for (const sSeaEdge& edge : node.edges) EXPECT_TRUE(withEdges.IsValidId(edge.neighbour));
        } catch (const FatalError& e) {
            EXPECT_EQ(e.code, 1);
        }
    }
}

TEST_F(SeaWorld, PathsFollowGatesAndTheModesPortRules) {
    Load();
    // The strait on (3, 1) is neutral: country 1 goes round it through the neutral port in the loose mode.
    EXPECT_EQ(Path(graph, map, 2, 5, 1, false), (std::vector<int>{2, 1, 4, 5}));
    EXPECT_TRUE(Path(graph, map, 2, 5, 1, true).empty());
    // The strait's holder sails straight through; the enemy port stays closed in both modes.
    EXPECT_EQ(Path(graph, map, 1, 5, 3, true), (std::vector<int>{1, 5}));
    EXPECT_TRUE(Path(graph, map, 2, 3, 1, false).empty());
    EXPECT_TRUE(Path(graph, map, 2, 3, 1, true).empty());
    // The enemy reaches its own port; a start that is the goal is a path of one.
    EXPECT_EQ(Path(graph, map, 5, 3, 4, true), (std::vector<int>{5, 3}));
    EXPECT_EQ(Path(graph, map, 3, 3, 1, true), (std::vector<int>{3}));
    EXPECT_TRUE(Path(graph, map, 0, 3, 1, true).empty());

    EXPECT_TRUE(graph.HasPassableLink(1, 5, 3, map));
    EXPECT_FALSE(graph.HasPassableLink(1, 5, 1, map));
    EXPECT_TRUE(graph.HasPassableLink(1, 4, 1, map));
    EXPECT_FALSE(graph.HasPassableLink(4, 2, 1, map));

    // Hops to a friendly port: a port counts 0 even when it is the enemy's; a zone counts its edges.
    EXPECT_EQ(graph.Node(3).HopsToFriendlyPort(graph, 1, map), 0);
    EXPECT_EQ(graph.Node(1).HopsToFriendlyPort(graph, 1, map), 1);
    EXPECT_EQ(graph.Node(5).HopsToFriendlyPort(graph, 1, map), 3);  // the strait is shut to country 1
    EXPECT_EQ(graph.Node(5).HopsToFriendlyPort(graph, 3, map), 1);
    EXPECT_EQ(FindSeaPath(graph, 1, 4, map), 3);  // round the strait through the neutral port
    // A strait that lost its holder is shut to everybody instead of ending the game.
    map.GetHex(3, 1).controller = 0;
    EXPECT_FALSE(graph.HasPassableLink(1, 5, 3, map));
    EXPECT_EQ(FindSeaPath(graph, 5, 3, map), 1);  // its own port, through the neutral port's edge
}

TEST_F(SeaWorld, ConvoyRecordsAndShipCounts) {
    Load();
    sWezelGrafuMorz& node = graph.Node(1);
    EXPECT_FALSE(node.HadConvoyOfCountry(2));
    node.RecordConvoyOfCountry(2);
    node.RecordConvoyOfCountry(2);
    node.RecordConvoyOfCountry(1);
    EXPECT_EQ(node.convoyCountries, (std::set<int>{1, 2}));
    graph.ClearConvoyRecords();
    EXPECT_FALSE(node.HadConvoyOfCountry(2));

    node.ownShips = {1, 2, 0, 0, 0, 3};
    node.alliedShips = {1, 0, 0, 0, 0, 0};
    node.visibleEnemyShips = {0, 0, 4, 0, 1, 0};
    EXPECT_EQ(node.CountOwnShips(), 6);
    EXPECT_EQ(node.CountVisibleEnemyShips(), 5);
    node.ResetShipCounts(true);
    EXPECT_EQ(node.CountOwnShips(), 0);
    EXPECT_EQ(node.alliedShips[0], 0);
    EXPECT_EQ(node.CountVisibleEnemyShips(), 5);
    node.ResetShipCounts(false);
    EXPECT_EQ(node.CountVisibleEnemyShips(), 0);
}

// ---- the search against its literal form ----

namespace {

// A random graph on an all-land map whose hexes are held by countries 1-4: ports on distinct hexes, zones,
// repeated edges, loops and gates.
void RandomGraph(std::mt19937& rng, cSeaGraph& graph, cMap& map) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    map.Reset(6, 6);
    for (sHex& hex : map.Hexes()) {
        hex.terrain = TERRAIN_PLAIN;
        hex.controller = static_cast<uint8_t>(pick(1, 4));
    }
    const int count = pick(1, 11);
    auto& nodes = graph.Nodes();
    nodes.clear();
    for (int id = 1; id <= count; ++id) {
        sWezelGrafuMorz node;
        node.id = id;
        node.type = pick(0, 2) == 0 ? SEA_NODE_PORT : SEA_NODE_ZONE;
        node.column = (id - 1) % 6;
        node.row = (id - 1) / 6;
        nodes.push_back(node);
    }
    const int edgeCount = pick(0, count * 3);
    for (int e = 0; e < edgeCount; ++e) {
        sSeaEdge edge{pick(1, count), -1, -1};
        if (pick(0, 3) == 0) {
            edge.gateColumn = pick(0, 5);
            edge.gateRow = pick(0, 5);
        }
        nodes[static_cast<size_t>(pick(0, count - 1))].edges.push_back(edge);
    }
}


// The search for the nearest friendly port as written: the whole graph, then the least distance of a port.
int LiteralHopsToFriendlyPort(const cSeaGraph& graph, int start, int country, const cMap& map) {
    const cMapServices& services = MapServices();
    std::vector<int> distance(static_cast<size_t>(graph.NodeCount() + 1), INT_MAX);
    distance[static_cast<size_t>(start)] = 0;
    std::vector<int> queue{start};
    for (size_t head = 0; head < queue.size(); ++head) {
        const int n = queue[head];
        for (const sSeaEdge& edge : graph.Node(n).edges) {
            if (edge.gateColumn != -1) {
                const int holder = map.GetHex(edge.gateColumn, edge.gateRow).controller;
                if (holder == 0 || (holder != country && !services.IsAlliedWith(country, holder))) continue;
            }
            if (distance[static_cast<size_t>(n)] + 1 < distance[static_cast<size_t>(edge.neighbour)]) {
                distance[static_cast<size_t>(edge.neighbour)] = distance[static_cast<size_t>(n)] + 1;
                queue.push_back(edge.neighbour);
            }
        }
    }
    int best = INT_MAX;
    for (const sWezelGrafuMorz& node : graph.Nodes()) {
        const int holder = map.GetHex(node.column, node.row).controller;
        if (node.type == SEA_NODE_PORT && (holder == country || services.IsAlliedWith(country, holder)))
            best = std::min(best, distance[static_cast<size_t>(node.id)]);
    }
    return best == INT_MAX ? -1 : best;
}

}  // namespace

TEST(SeaPaths, SameAsTheLiteralSearchOnRandomGraphs) {
    cGeoServices services;
    SetUpCountries(services);
    std::mt19937 rng(20261214);
    int reached = 0, compared = 0, friendlyPorts = 0;
    for (int round = 0; round < 3000; ++round) {
        cMap map;
        cSeaGraph graph;
        RandomGraph(rng, graph, map);
        const int start = std::uniform_int_distribution<int>(1, graph.NodeCount())(rng);
        const int country = std::uniform_int_distribution<int>(1, 4)(rng);
        for (bool strict : {false, true})
            for (int goal = 1; goal <= graph.NodeCount(); ++goal) {
                std::vector<int> expected, got;
                size_t queued = 0;
                bool capped = false;
                const bool literal =
                    LiteralFindPath(graph, start, goal, country, strict, expected, map, queued, 1000000, capped);
                ASSERT_FALSE(capped);
                const bool ours = graph.FindPath(start, goal, country, strict, got, map);
                ASSERT_EQ(ours, literal) << "round " << round << " goal " << goal;
                ASSERT_EQ(got, expected) << "round " << round << " goal " << goal;
                reached += ours;
                ++compared;
            }
        const int hops = FindSeaPath(graph, start, country, map);
        ASSERT_EQ(hops, LiteralHopsToFriendlyPort(graph, start, country, map)) << "round " << round;
        friendlyPorts += hops >= 0;
    }
    // The random graphs must exercise both outcomes.
    EXPECT_GT(reached, compared / 5);
    EXPECT_LT(reached, compared);
    EXPECT_GT(friendlyPorts, 300);
    EXPECT_LT(friendlyPorts, 2700);
}

TEST(SeaPaths, EqualRoutesTakeTheLastParentOnce) {
    cGeoServices services;
    cMap map;
    map.Reset(4, 4);
    cSeaGraph graph;
    auto& nodes = graph.Nodes();
    for (int id = 1; id <= 6; ++id) {
        sWezelGrafuMorz node;
        node.id = id;
        nodes.push_back(node);
    }
    // 1 -> {2, 3} -> 4 -> 5, and 3 -> 6 -> 5 one hop longer.
    auto edge = [&](int a, int b) { nodes[static_cast<size_t>(a - 1)].edges.push_back({b, -1, -1}); };
    edge(1, 2);
    edge(1, 3);
    edge(2, 4);
    edge(3, 4);
    edge(3, 6);
    edge(4, 5);
    edge(6, 5);
    std::vector<int> path;
    ASSERT_TRUE(graph.FindPath(1, 5, 1, false, path, map));
    // Level 2 in last-copy order is [4 (from 2), 4 (from 3), 6]: 5 is reached last from 6.
    EXPECT_EQ(path, (std::vector<int>{1, 3, 6, 5}));
    ASSERT_TRUE(graph.FindPath(1, 4, 1, false, path, map));
    EXPECT_EQ(path, (std::vector<int>{1, 3, 4}));
}

TEST(SeaPaths, FixedCasesOfEqualRoutes) {
    // Node IDs by letter; all sea zones, no gates. A search that sets the last parent but queues each node
    // only at its first discovery gets both cases wrong.
    struct sCase {
        const char* what;
        std::vector<std::pair<char, std::string>> edges;  // from, then its edges' targets in file order
        char goal;
        std::string path;
    };
    const sCase cases[] = {
        {"a later parent's single copy comes after the earlier parent's both",
         {{'S', "AB"}, {'A', "XY"}, {'B', "X"}, {'X', "G"}, {'Y', "G"}},
         'G',
         "SBXG"},
        {"a repeated edge queues its node again", {{'S', "ABA"}, {'A', "X"}, {'B', "X"}}, 'X', "SAX"},
    };
    const std::string letters = "SABXYG";
    auto id = [&](char letter) { return static_cast<int>(letters.find(letter)) + 1; };
    cGeoServices services;
    cMap map;
    map.Reset(2, 2);
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        cSeaGraph graph;
        for (size_t k = 0; k < letters.size(); ++k) {
            sWezelGrafuMorz node;
            node.id = static_cast<int>(k) + 1;
            graph.Nodes().push_back(node);
        }
        for (const auto& [from, targets] : c.edges)
            for (char to : targets) graph.Node(id(from)).edges.push_back({id(to), -1, -1});
        std::vector<int> expected;
        for (char letter : c.path) expected.push_back(id(letter));
        std::vector<int> path, literal;
        ASSERT_TRUE(graph.FindPath(id('S'), id(c.goal), 1, true, path, map));
        EXPECT_EQ(path, expected);
        size_t queued = 0;
        bool capped = false;
        ASSERT_TRUE(LiteralFindPath(graph, id('S'), id(c.goal), 1, true, literal, map, queued, 1000, capped));
        EXPECT_EQ(literal, expected);
    }
}

TEST_F(SeaWorld, APortCityMustBeTheMainHexOfANode) {
    // Westport's node, a sea zone now, shows its ships on the city's hex but has its main hex at sea: the
    // port's lookup in play would find no node, so the load refuses it.
    std::string nodes = kNodes;
    const std::string westport = "2;-;3;3;1;1;0;1;0;0";
    nodes.replace(nodes.find(westport), westport.size(), "2;West;0;0;0;1;1;1;0;2");
    folder.Write("sea_nodes.csv", nodes);
    CapturedLog log;
    try {
        graph.LoadSeaNodes(folder.Pattern(), map, cities.List());
        FAIL() << "loaded";
    } catch (const FatalError& e) {
        EXPECT_EQ(e.code, 1);
    }
    EXPECT_EQ(map.GetHex(1, 1).anchoredSeaNode, 2);
    EXPECT_TRUE(log.Contains(L"ERROR. There is no sea node for port city Westport (1, 1)"));
    EXPECT_FALSE(log.Contains(L"Eastport"));
    EXPECT_FALSE(log.Contains(L"Midport"));
}

TEST_F(SeaWorld, ANodeIdOutsideTheGraphIsAFatalError) {
    Load();
    const cSeaGraph& view = graph;
    EXPECT_EQ(view.Node(5).id, 5);
    for (int id : {0, -1, 6, 65535}) {
        SCOPED_TRACE(id);
        try {
            view.Node(id);
            ADD_FAILURE() << "no fatal error";
        } catch (const FatalError& e) {
            EXPECT_EQ(e.code, 1);
            EXPECT_EQ(e.line, L"ERROR. Sea node ID=" + std::to_wstring(id) + L" asked for, but there are 5 sea nodes");
        }
    }
    EXPECT_THROW(graph.Node(6), FatalError);
}
