// The city graph: reading cities_diagram.csv (good and bad), hop tables, friendly paths and type-1 links.
#include <gtest/gtest.h>

#include <random>

#include "framework/string_base.h"
#include "kit/console.h"
#include "kit/format.h"
#include "geo_fixtures.h"
#include "map/city_graph.h"

namespace {

const char kLand[] =
    "size 6 3\n"
    "terrain\n"
    "......\n"
    "......\n"
    "......\n"
    "controller\n"
    "111444\n"
    "111444\n"
    "111444\n";

// A -> X -> B over type-0 links, B -> E of type 1, and a line from the resources site R (ignored).
const char kDiagram[] =
    "# column;row;column;row;type\r\n"
    "0;0;1;1;0\r\n"
    "1;1;2;2;0\r\n"
    "2;2;5;2;1\r\n"
    "3;0;0;0;0\r\n";

struct CityGraph : ::testing::Test {
    void SetUp() override {
        services.SetAlliance(1, 1);
        services.SetAlliance(2, 1);
        services.SetAlliance(4, 2);
        services.SetWar(1, 4);
        BuildTestMap(map, kLand);
        a = cities.Add(map, L"A", 0, 0, CITY_REGULAR_SUPPLY);
        x = cities.Add(map, L"X", 1, 1, CITY_REGULAR);
        r = cities.Add(map, L"R", 3, 0, CITY_RESOURCES);
        b = cities.Add(map, L"B", 2, 2, CITY_REGULAR);
        e = cities.Add(map, L"E", 5, 2, CITY_PORT);
        diagram.Build(cities.List());
    }
    void Load(const std::string& text) {
        folder.Write("cities_diagram.csv", text);
        diagram.LoadCitiesDiagram(folder.Name(), &map);
        for (cCity* city : cities.List())
            if (city->type != CITY_RESOURCES) city->ComputeHops(diagram);
    }
    // The fatal line of loading the text (empty when it loads).
    std::wstring LoadError(const std::string& text) {
        cCitiesDiagram fresh;
        fresh.Build(cities.List());
        folder.Write("cities_diagram.csv", text);
        try {
            fresh.LoadCitiesDiagram(folder.Name(), &map);
        } catch (const FatalError& error) {
            EXPECT_EQ(error.code, 1);
            return error.line;
        }
        return L"";
    }

    cGeoServices services;
    cMap map;
    cCityBook cities;
    cCitiesDiagram diagram;
    cScenarioFolder folder;
    FatalAsException fatal;
    cCity *a = nullptr, *x = nullptr, *r = nullptr, *b = nullptr, *e = nullptr;
};

}  // namespace

TEST_F(CityGraph, BuildSkipsResourcesSites) {
    EXPECT_EQ(diagram.NodeCount(), 4);
    EXPECT_EQ(a->nodeIndex, 0);
    EXPECT_EQ(r->nodeIndex, -1);
    EXPECT_EQ(b->nodeIndex, 2);
    EXPECT_EQ(diagram.NodeIndexOf(e), 3);
}

TEST_F(CityGraph, HopsAreOneWayAndFollowTypeZeroOnly) {
    CapturedLog log;
    Load(kDiagram);
    EXPECT_TRUE(log.Contains(L"Otwarcie OK"));
    EXPECT_EQ(a->HopsTo(*x), 1);
    EXPECT_EQ(a->HopsTo(*b), 2);
    EXPECT_EQ(b->HopsTo(*a), -1);  // one-way links
    EXPECT_EQ(a->HopsTo(*a), 0);
    EXPECT_EQ(b->HopsTo(*b), 0);
    EXPECT_EQ(b->HopsTo(*e), -1);  // a type-1 link carries no hops
    EXPECT_EQ(a->HopsTo(*r), -1);  // no node, no hops
    EXPECT_EQ(r->HopsTo(*a), -1);
    ASSERT_EQ(diagram.Nodes()[2].links.size(), 1u);
    EXPECT_EQ(diagram.Nodes()[2].links[0].type, 1);
    EXPECT_EQ(diagram.Nodes()[0].links.size(), 1u);  // R's line added nothing to A
}

TEST_F(CityGraph, FriendlyPathNeedsFriendlyCitiesAllTheWay) {
    Load(kDiagram);
    std::vector<cCity*> chain{e};
    EXPECT_TRUE(diagram.FindFriendlyPath(a, b, 1, chain, map));
    EXPECT_EQ(chain, (std::vector<cCity*>{x, b}));
    EXPECT_TRUE(diagram.FindFriendlyPath(a, b, 2, chain, map));  // an ally of the holder
    EXPECT_FALSE(diagram.FindFriendlyPath(b, a, 1, chain, map));
    EXPECT_TRUE(chain.empty());
    EXPECT_FALSE(diagram.FindFriendlyPath(a, b, 3, chain, map));  // a neutral is nobody's friend
    EXPECT_FALSE(diagram.FindFriendlyPath(a, nullptr, 1, chain, map));
    EXPECT_FALSE(diagram.FindFriendlyPath(a, a, 1, chain, map));  // the start is never reached again
    map.GetHex(1, 1).controller = 4;  // X falls to the enemy; the drawn graph keeps its hops
    EXPECT_EQ(a->HopsTo(*b), 2);
    EXPECT_FALSE(diagram.FindFriendlyPath(a, b, 1, chain, map));
    EXPECT_TRUE(chain.empty());
}

TEST_F(CityGraph, FriendlyLinkOfTheSecondKind) {
    Load(kDiagram);
    EXPECT_TRUE(diagram.HasFriendlyLink(b->nodeIndex, 4, map));   // B -> E, E held by 4
    EXPECT_FALSE(diagram.HasFriendlyLink(b->nodeIndex, 1, map));
    EXPECT_FALSE(diagram.HasFriendlyLink(a->nodeIndex, 1, map));  // a type-0 link does not count
    map.GetHex(5, 2).controller = 3;
    EXPECT_FALSE(diagram.HasFriendlyLink(b->nodeIndex, 3, map));  // a neutral is not allied with itself
    EXPECT_FALSE(diagram.HasFriendlyLink(-1, 1, map));
    EXPECT_FALSE(diagram.HasFriendlyLink(99, 1, map));
}

TEST_F(CityGraph, ResetKeepsLinksAndVisitedMarks) {
    Load(kDiagram);
    sCityNode& node = diagram.Nodes()[1];
    node.searchMark = 3;
    node.visited = 1;
    node.friendlyLandStrength = node.ownLandStrength = node.enemyLandStrength = 9.5f;
    node.friendlyAirCount = node.ownAirCount = node.enemyAirCount = node.ownUnitCount = 9;
    node.friendlyAirStrength = node.ownAirStrength = node.enemyAirStrength = 9;
    diagram.ResetSearchState();
    EXPECT_EQ(node.searchMark, 0);
    EXPECT_EQ(node.visited, 1);
    sCityNode cleared;
    for (float sCityNode::*value : {&sCityNode::friendlyLandStrength, &sCityNode::ownLandStrength,
                                    &sCityNode::enemyLandStrength})
        EXPECT_EQ(node.*value, cleared.*value);
    for (int sCityNode::*value : {&sCityNode::friendlyAirCount, &sCityNode::ownAirCount, &sCityNode::enemyAirCount,
                                  &sCityNode::ownUnitCount, &sCityNode::friendlyAirStrength, &sCityNode::ownAirStrength,
                                  &sCityNode::enemyAirStrength})
        EXPECT_EQ(node.*value, 0);
    EXPECT_EQ(node.links.size(), 1u);
    EXPECT_EQ(node.city, x);
}

TEST_F(CityGraph, LastLineWithoutLineEndCounts) {
    Load("0;0;1;1;0\n1\n1;1;2;2;0");  // the short line is skipped
    EXPECT_EQ(a->HopsTo(*b), 2);
}

// A link to a hex without a city is the city table's loss: the player reads which hex of cities.csv the graph's
// line links; the log keeps the graph's own line.
std::wstring NoCity(int column, int row, int line) {
    return Format(std::wstring_view(gStringBase.LookupText("load_error:_%s_has_no_city_at_(%i,_%i),_which_line_%i_of_%s_links")),
                  std::wstring(L"data\\scenarios\\test\\cities.csv"), column, row, line,
                  std::wstring(L"data\\scenarios\\test\\cities_diagram.csv"));
}

// The fatal line of a link to a resources site, which has no node: the table that made it one is named.
std::wstring NoNode(const wchar_t* city, int column, int row, int line) {
    return Format(std::wstring_view(gStringBase.LookupText(
                      "load_error:_%s:_city_%s_at_(%i,_%i)_is_a_resources_site,_which_line_%i_of_%s_links")),
                  std::wstring(L"data\\scenarios\\test\\cities.csv"), std::wstring(city), column, row, line,
                  std::wstring(L"data\\scenarios\\test\\cities_diagram.csv"));
}

// The fatal line of a line that is no link: the file, the line and the field.
std::wstring Malformed(int line, const wchar_t* field, const wchar_t* problem) {
    return TableErrorLine(L"data\\scenarios\\test\\cities_diagram.csv", line, field, problem);
}

TEST_F(CityGraph, BadLinesGiveTheirErrorWithTheLineNumber) {
    struct sCase {
        const char* what;
        std::string text;
        std::wstring line;
        std::wstring logLine{};  // empty: the fatal line alone
    };
    const std::wstring noCity = gStringBase.LookupText("critical_error_at_line_%i._no_city_at_given_coordinates");
    const std::wstring malformed = L"critical_error_at_line_1._malformed_city_link";
    const sCase cases[] = {
        {"no city", "# c\n\n0;0;1;1;0\n0;1;1;1;0\n", NoCity(0, 1, 4), Format(noCity, 4)},
        {"off the map", "0;0;9;9;0\n", NoCity(9, 9, 1), Format(noCity, 1)},
        {"negative hex", "0;0;-1;0;0\n", NoCity(-1, 0, 1), Format(noCity, 1)},
        {"no city first", "5;1;0;0;0\n", NoCity(5, 1, 1), Format(noCity, 1)},
        {"resources target", "# c\n0;0;3;0;0\n", NoNode(L"R", 3, 0, 2), L"critical_error._cannot_find_node_index_for_city_R_(line_2)"},
        {"missing field", "0;0;1;1\n", Malformed(1, L"link type", L"the line holds 4 fields; a link is five whole numbers"), malformed},
        {"extra field", "0;0;1;1;0;4\n", Malformed(1, L"6", L"the line holds 6 fields; a link is five whole numbers"), malformed},
        {"not a number", "# c\n0;0;1;b;0\n", Malformed(2, L"second city's row", L"\"b\" is not a whole number"),
         L"critical_error_at_line_2._malformed_city_link"},
        {"empty field", "0;;1;1;0\n", Malformed(1, L"first city's row", L"the field is empty"), malformed},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        CapturedLog log;
        EXPECT_EQ(LoadError(c.text), c.line);
        if (!c.logLine.empty()) {
            EXPECT_TRUE(log.Contains(c.logLine));
        }
    }
    EXPECT_EQ(LoadError("0;0;1;1;0;\n0;0;1;1;0\n"), L"");  // a trailing ';' and a repeated link are fine
}

TEST_F(CityGraph, MissingFileOrMapIsFatal) {
    CapturedLog log;
    try {
        diagram.LoadCitiesDiagram(L"elsewhere", &map);
        FAIL();
    } catch (const FatalError& error) {
        // The log keeps its own line; the player reads the file named in the string base's English.
        EXPECT_EQ(error.line, Format(std::wstring_view(gStringBase.LookupText("load_error:_%s_is_missing")),
                                     std::wstring(L"data\\scenarios\\elsewhere\\cities_diagram.csv")));
        EXPECT_TRUE(log.Contains(L"Blad otwarcia pliku! (nie istnieje?)"));
        EXPECT_EQ(error.code, 1);
    }
    EXPECT_THROW(diagram.LoadCitiesDiagram(L"..", &map), FatalError);
    EXPECT_THROW(diagram.LoadCitiesDiagram(folder.Name(), nullptr), FatalError);
}

TEST_F(CityGraph, RandomBytesNeverCrashTheReader) {
    std::mt19937 rng(77);
    const char alphabet[] = "0123451;;;;;\n\r#-";
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        const int length = std::uniform_int_distribution<int>(0, 120)(rng);
        for (int i = 0; i < length; ++i)
            bytes += round % 2 ? static_cast<char>(rng() & 0xFF) : alphabet[rng() % (sizeof alphabet - 1)];
        // Every error names the file.
        const std::wstring error = LoadError(bytes);
        if (!error.empty()) {
            EXPECT_NE(error.find(L"cities_diagram.csv"), std::wstring::npos) << EncodeUtf8(error);
        }
    }
}
