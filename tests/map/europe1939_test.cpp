// The built Europe 1939 scenario read by the game's own map, sea-graph and city-graph readers: the files load
// without a warning, the cross-file rules of the map side hold, and the great cities stand where history put them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kit/csv_reader.h"
#include "kit/text_codec.h"
#include "map/cities.h"
#include "map/city_graph.h"
#include "map/hex_map.h"
#include "map/map_builder.h"
#include "map/sea_graph.h"
#include "test_support.h"

namespace {

// The highest country ID a land hex may carry. It must equal the last value of the enum below,
// where kSaudiArabia comes out as 29.
constexpr int kCountries = 29;
// Only the first value is given and the rest count up from it, so kGermany is 4 and kBelgium is
// 21. The order is the numbering of the country IDs in the built map. Putting a name in the middle
// would shift every later one and make the tests compare against the wrong country. Zero is left
// out because water hexes carry it.
enum : int {
    kUnitedKingdom = 1, kFrance, kPoland, kGermany, kSlovakia, kSovietUnion, kItaly, kHungary, kRomania,
    kBulgaria, kYugoslavia, kGreece, kTurkey, kSpain, kPortugal, kSwitzerland, kSweden, kNorway, kDenmark,
    kNetherlands, kBelgium, kLuxembourg, kIreland, kFinland, kEstonia, kLatvia, kLithuania, kIran, kSaudiArabia,
};

// The scenario as the map side of the game reads it, from the game folder.
class EuropeScenario : public ::testing::Test {
protected:
    // Runs once for the suite, and the tests then share the loaded objects. The order matters: the
    // sea nodes take the map and the city pointers, the sea edges join nodes already loaded, and
    // the city graph is built from the pointers before its links are read. All the paths are
    // relative, so the process-wide working directory is switched to the game folder for the load
    // and put back at the end.
    static void SetUpTestSuite() {
        const auto previous = std::filesystem::current_path();
        std::filesystem::current_path(BRV_GAME_DIR);
        FatalAsException fatal;
        // Catches what the readers log during the load. It lives only as long as this function, so
        // its lines are copied to logLines_ for the first test to look through.
        CapturedLog log;
        map_ = std::make_unique<cMap>();
        map_->LoadFromFile(L"data\\scenarios\\Europe1939\\%s");
        // The list must be complete before any address is taken from it. Adding a city later could
        // move the vector's storage and leave the hexes and cityPointers_ pointing at freed
        // memory.
        cities_ = std::make_unique<std::vector<cCity>>(ReadCities());
        // A static vector outlives one run of the suite, so a repeated run would otherwise add the
        // new pointers after the old ones.
        cityPointers_.clear();
        for (cCity& city : *cities_) {
            // A city off the map is hooked to no hex but still enters the pointer list. When two
            // cities share a hex the later one takes it, which the capitals test notices by
            // comparing hex.city with the city it looked up.
            if (map_->IsInside(city.column, city.row)) map_->GetHex(city.column, city.row).city = &city;
            cityPointers_.push_back(&city);
        }
        sea_ = std::make_unique<cSeaGraph>();
        sea_->LoadSeaNodes(L"data\\scenarios\\Europe1939\\%s", *map_, cityPointers_);
        sea_->LoadSeaEdges(L"Europe1939", *map_);
        diagram_ = std::make_unique<cCitiesDiagram>();
        diagram_->Build(cityPointers_);
        diagram_->LoadCitiesDiagram(L"Europe1939", map_.get());
        logLines_ = log.Lines();
        std::filesystem::current_path(previous);
    }
    // The cities go last, because the hexes hold pointers to them and the graphs were handed
    // pointers to them.
    static void TearDownTestSuite() {
        diagram_.reset();
        sea_.reset();
        map_.reset();
        cities_.reset();
    }

    // cities.csv as the game's city list reads it: records of at least 8 fields.
    static std::vector<cCity> ReadCities() {
        std::vector<cCity> cities;
        cCsvReader reader;
        // A fatal ASSERT can only stand in a function returning void, so a failed load is noted
        // here and the function goes on.
        EXPECT_TRUE(reader.Load(L"data/scenarios/Europe1939/cities.csv"));
        while (!reader.AtEnd()) {
            // Shorter records are passed over without a failure, before any field is indexed.
            if (reader.ReadRecord(false) < 8) continue;
            const auto& f = reader.Fields();
            cCity city;
            // A record "London;24;54;0;10;12;30;0;" gives column 24, row 54, type 0, 10 victory
            // points, 12 production points and supply 30. The number conversions throw on text
            // that does not start with a number, so a malformed record stops the set-up instead of
            // yielding a zero.
            city.SetName(f[0]);
            city.column = std::stoi(f[1]);
            city.row = std::stoi(f[2]);
            city.type = std::stoi(f[3]);
            city.victoryPoints = std::stoi(f[4]);
            city.productionPoints = std::stof(f[5]);
            city.supply = std::stoi(f[6]);
            cities.push_back(city);
        }
        return cities;
    }

    // Searches the list for the exact name and returns the first match, or null when there is
    // none, so callers test the result before using it. The pointer leads into cities_ itself,
    // which lets a test compare it with hex.city by address.
    static const cCity* City(const std::wstring& name) {
        for (const cCity& city : *cities_)
            if (city.GetName() == name) return &city;
        return nullptr;
    }

    // Counts the land hexes of countryA that touch land of countryB. The count is one-sided:
    // swapping the countries counts the hexes on the other side of the border, which may be a
    // different number.
    static int CountBorderHexes(int countryA, int countryB) {
        int count = 0;
        for (const sHex& hex : map_->Hexes()) {
            if (hex.IsWater() || hex.controller != countryA) continue;
            for (int d = 0; d < kHexDirections; ++d) {
                // Null beyond the edge of the map, hence the test before it is used.
                const sHex* n = map_->GetNeighbour(hex.column, hex.row, d);
                if (n && !n->IsWater() && n->controller == countryB) {
                    ++count;
                    // One touching neighbour is enough. Without the break a hex with three
                    // neighbours in countryB would count three times.
                    break;
                }
            }
        }
        return count;
    }

    // These members are static because the suite's set-up is static and the framework makes a new
    // fixture object for each test. The tests only read them, so they may run in any order.
    static inline std::unique_ptr<cMap> map_;
    static inline std::unique_ptr<std::vector<cCity>> cities_;
    // Points into cities_ and is valid only while that list lives and keeps its size.
    static inline std::vector<cCity*> cityPointers_;
    static inline std::unique_ptr<cSeaGraph> sea_;
    static inline std::unique_ptr<cCitiesDiagram> diagram_;
    static inline std::vector<std::wstring> logLines_;
};

TEST_F(EuropeScenario, LoadsWithoutAWarningOrAnError) {
    EXPECT_EQ(map_->GetWidth(), 140);
    EXPECT_EQ(map_->GetHeight(), 115);
    // Only the start of a line is compared, so the words may appear later in a line without
    // failing the test.
    for (const std::wstring& line : logLines_) {
        EXPECT_FALSE(line.starts_with(L"WARNING")) << EncodeUtf8(line);
        EXPECT_FALSE(line.starts_with(L"ERROR")) << EncodeUtf8(line);
    }
    EXPECT_GT(cities_->size(), 150u);
    EXPECT_GE(sea_->NodeCount(), 37 + 60);
}

TEST_F(EuropeScenario, EveryHexKeepsTheMapRules) {
    // The distinct sea zones met on water hexes. A set is used because many hexes share one zone,
    // and the bounds at the end are on zones, not hexes.
    std::set<int> zones;
    for (const sHex& hex : map_->Hexes()) {
        if (hex.IsWater()) {
            // The four fields are checked as one sum: water belongs to nobody and carries no fort.
            EXPECT_EQ(hex.controller + hex.owner + hex.originalOwner + hex.fortLevel, 0) << hex.column << "," << hex.row;
            EXPECT_TRUE(sea_->IsValidId(hex.seaNode)) << "water " << hex.column << "," << hex.row;
            // The ID is tested again because the EXPECT above does not stop the test, and Node
            // must not be asked for an ID that failed it. Port nodes are left out so that only
            // open-sea zones are counted.
            if (sea_->IsValidId(hex.seaNode) && !sea_->Node(hex.seaNode).IsPort()) zones.insert(hex.seaNode);
            continue;
        }
        // The braces turn the three fields into plain ints, since a braced list in a for loop
        // needs one common type.
        for (int id : {int{hex.controller}, int{hex.owner}, int{hex.originalOwner}})
            EXPECT_TRUE(id >= 1 && id <= kCountries) << hex.column << "," << hex.row;
        if (hex.beach) {
            EXPECT_TRUE(hex.IsCoastalLand()) << "beach " << hex.column << "," << hex.row;
            // A beach may not lie in the last column or row. On this map of 140 by 115 that allows
            // columns up to 138 and rows up to 113.
            EXPECT_LT(hex.column, map_->GetWidth() - 1);
            EXPECT_LT(hex.row, map_->GetHeight() - 1);
        }
        bool besideWater = false;
        for (int d = 0; d < kHexDirections; ++d) {
            const sHex* n = map_->GetNeighbour(hex.column, hex.row, d);
            besideWater = besideWater || (n && n->IsWater());
        }
        // This works both ways: a land hex beside water must carry a sea node, and an inland hex
        // must carry none. A missing neighbour at the map's edge does not count as water.
        EXPECT_EQ(besideWater, hex.seaNode != 0) << "coast " << hex.column << "," << hex.row;
    }
    EXPECT_GE(zones.size(), 25u);
    EXPECT_LE(zones.size(), 40u);
}

TEST_F(EuropeScenario, TheSeaGraphLinksEveryPortAndBothDirections) {
    for (const sWezelGrafuMorz& node : sea_->Nodes()) {
        if (node.IsPort()) {
            EXPECT_GT(sea_->AdjacentSeaZone(node.id), 0) << EncodeUtf8(node.name);
            // Stops the test before GetHex is asked for a hex outside the map.
            ASSERT_TRUE(map_->IsInside(node.ownUnitColumn, node.ownUnitRow));
            EXPECT_TRUE(map_->GetHex(node.ownUnitColumn, node.ownUnitRow).IsWater()) << EncodeUtf8(node.name);
            // HexDirectionTo gives a negative value when the second hex is not next to the first,
            // so this requires the port's unit hex to adjoin the port's own hex.
            EXPECT_GE(HexDirectionTo(node.column, node.row, node.ownUnitColumn, node.ownUnitRow), 0);
        }
        // Each link must have a twin in the neighbour's list that leads back and names the same
        // gate hex. A link stored one way only, or with another gate on the way back, fails here.
        for (const sSeaEdge& edge : node.edges) {
            const auto& back = sea_->Node(edge.neighbour).edges;
            EXPECT_TRUE(std::any_of(back.begin(), back.end(), [&](const sSeaEdge& e) {
                return e.neighbour == node.id && e.gateColumn == edge.gateColumn && e.gateRow == edge.gateRow;
            })) << node.id << " -> " << edge.neighbour;
        }
    }
}

TEST_F(EuropeScenario, StraitsAreGuardedByTheirHistoricalHolders) {
    struct sStrait {
        const wchar_t* gate;
        int holder;
    };
    const sStrait straits[] = {{L"Gibraltar", kUnitedKingdom}, {L"Copenhagen", kDenmark}, {L"Kiel", kGermany},
                               {L"Canakkale", kTurkey},        {L"Istanbul", kTurkey}};
    for (const sStrait& strait : straits) {
        const cCity* city = City(strait.gate);
        ASSERT_NE(city, nullptr) << EncodeUtf8(strait.gate);
        EXPECT_EQ(city->GetController(*map_), strait.holder) << EncodeUtf8(strait.gate);
        // Adds one for each directed link whose gate is this city's hex. Links are stored in both
        // directions, so a single strait through the city already gives 2.
        int gated = 0;
        for (const sWezelGrafuMorz& node : sea_->Nodes())
            for (const sSeaEdge& edge : node.edges)
                gated += edge.gateColumn == city->column && edge.gateRow == city->row;
        EXPECT_GE(gated, 2) << EncodeUtf8(strait.gate);
    }
}

TEST_F(EuropeScenario, CapitalsAndGreatCitiesStandOnLandOfTheirCountry) {
    struct sPlace {
        const wchar_t* name;
        int country;
        bool supplySource;
    };
    // The name must match the city list exactly, the country is the expected holder, and the flag
    // says whether the city must be a supply source. Danzig, Wilno, Kishinev and Viipuri are the
    // entries expected not to be one.
    const sPlace places[] = {
        {L"London", kUnitedKingdom, true}, {L"Paris", kFrance, true},      {L"Warsaw", kPoland, true},
        {L"Berlin", kGermany, true},       {L"Bratislava", kSlovakia, true}, {L"Moscow", kSovietUnion, true},
        {L"Rome", kItaly, true},           {L"Budapest", kHungary, true},  {L"Bucharest", kRomania, true},
        {L"Sofia", kBulgaria, true},       {L"Belgrade", kYugoslavia, true}, {L"Athens", kGreece, true},
        {L"Ankara", kTurkey, true},        {L"Madrid", kSpain, true},      {L"Lisbon", kPortugal, true},
        {L"Bern", kSwitzerland, true},     {L"Stockholm", kSweden, true},  {L"Oslo", kNorway, true},
        {L"Copenhagen", kDenmark, true},   {L"Amsterdam", kNetherlands, true}, {L"Brussels", kBelgium, true},
        {L"Luxembourg", kLuxembourg, true}, {L"Dublin", kIreland, true},  {L"Helsinki", kFinland, true},
        {L"Tallinn", kEstonia, true},      {L"Riga", kLatvia, true},       {L"Kaunas", kLithuania, true},
        {L"Tehran", kIran, true},          {L"Al Jawf", kSaudiArabia, true},
        // Great cities of 1939 and who held them.
        {L"Vienna", kGermany, true},       {L"Prague", kGermany, true},    {L"Danzig", kGermany, false},
        {L"Konigsberg", kGermany, true},   {L"Wilno", kPoland, false},     {L"Lwow", kPoland, true},
        {L"Leningrad", kSovietUnion, true}, {L"Kiev", kSovietUnion, true}, {L"Milan", kItaly, true},
        {L"Tripoli", kItaly, true},        {L"Tirana", kItaly, true},      {L"Algiers", kFrance, true},
        {L"Beirut", kFrance, true},        {L"Cairo", kUnitedKingdom, true}, {L"Baghdad", kUnitedKingdom, true},
        {L"Istanbul", kTurkey, true},      {L"Kishinev", kRomania, false}, {L"Viipuri", kFinland, false},
    };
    for (const sPlace& place : places) {
        const cCity* city = City(place.name);
        ASSERT_NE(city, nullptr) << EncodeUtf8(place.name);
        ASSERT_TRUE(map_->IsInside(city->column, city->row));
        const sHex& hex = map_->GetHex(city->column, city->row);
        EXPECT_FALSE(hex.IsWater()) << EncodeUtf8(place.name);
        // Compares addresses, so it fails when the city was never hooked to its hex or when a
        // later city in the list took the same hex.
        EXPECT_EQ(hex.city, city) << EncodeUtf8(place.name);
        // Controller, owner and original owner must all be the same country. Vienna and Prague
        // therefore count as originally German in this scenario.
        EXPECT_EQ(city->GetController(*map_), place.country) << EncodeUtf8(place.name);
        EXPECT_EQ(city->GetOwner(*map_), place.country) << EncodeUtf8(place.name);
        EXPECT_EQ(city->GetOriginalOwner(*map_), place.country) << EncodeUtf8(place.name);
        EXPECT_EQ(city->IsSupplySource(), place.supplySource) << EncodeUtf8(place.name);
        EXPECT_GE(city->nodeIndex, 0) << EncodeUtf8(place.name);
    }
}

// The grid of the map in longitude and latitude, as the geography source states it.
struct sGeoGrid {
    // lon0 and lat0 are the western and northern edges of the grid, dlon and dlat the degrees per
    // column and per row. The steps default to 1 so that Distance never divides by zero when no
    // grid line was read.
    double lon0 = 0, dlon = 1, lat0 = 0, dlat = 1;
    // The centre of a hex; even columns lie half a row lower.
    std::pair<double, double> Centre(int column, int row) const {
        // Latitude falls as the row grows, hence the minus. In row 0 the centre of column 1 lies
        // half a dlat below lat0, and that of column 0 a whole dlat below.
        return {lon0 + (column + 0.5) * dlon, lat0 - (row + 0.5 + (IsEvenColumn(column) ? 0.5 : 0.0)) * dlat};
    }
    // From a hex's centre to a point, in rows of the drawn grid (columns 0.866 of a row apart).
    double Distance(int column, int row, double lon, double lat) const {
        const auto [clon, clat] = Centre(column, row);
        // Dividing by the steps turns degrees into grid units, so that east-west and north-south
        // differences can be combined. A neighbour in the next column is 0.866 across and 0.5 up
        // or down, which gives a distance of 1.0, the same as the next hex in the column.
        return std::hypot((clon - lon) / dlon * 0.866, (clat - lat) / dlat);
    }
};

// Each place in places.txt, where it lies and where the built scenario put it.
struct sPlaceOnMap {
    std::string name;
    double lon = 0, lat = 0;
    // Stays at -1 until the test looks the place up among the built cities.
    int column = -1, row = -1;
};

// Returns the first line that starts with the word "grid" and holds all six numbers. Width and
// height are read only to reach the four values behind them. The grid is made afresh for each
// line, so a line that breaks off halfway leaves nothing behind for the next.
sGeoGrid ReadGeoGrid(const std::string& geography) {
    std::istringstream lines(geography);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word;
        int width = 0, height = 0;
        sGeoGrid grid;
        if (words >> word && word == "grid" && words >> width >> height >> grid.lon0 >> grid.dlon >> grid.lat0 >> grid.dlat)
            return grid;
    }
    // Marks the test as failed but still returns the default grid, as the function has to return a
    // value.
    ADD_FAILURE() << "geography.txt has no grid line";
    return {};
}

// The carriage return is among the trimmed characters, so files with Windows line ends read the
// same. For "  Kiel \r" the first kept position is 2 and the last 5, which gives 5 - 2 + 1 = 4
// characters. Text of blanks alone gives an empty string, returned early because there is no first
// position to count from.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The places of places.txt ("name | lon,lat | ..."), straits and comments skipped.
std::vector<sPlaceOnMap> ReadPlaces(const std::string& text) {
    std::vector<sPlaceOnMap> places;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        line = Trimmed(line);
        // rfind with position 0 can only match at the start, so it serves as a test for the
        // prefix.
        if (line.empty() || line[0] == '#' || line.rfind("strait ", 0) == 0) continue;
        const size_t bar = line.find('|');
        // In "Kiel | 10,54 | x" the bars stand at 5 and 13, so the point is the 13 - 5 - 1 = 7
        // characters between them. Without a second bar the length becomes huge and substr takes
        // the rest of the line. Without any bar the whole line serves as name and point, and the
        // number check reports it.
        const size_t bar2 = line.find('|', bar + 1);
        sPlaceOnMap place;
        place.name = Trimmed(line.substr(0, bar));
        const std::string point = line.substr(bar + 1, bar2 - bar - 1);
        EXPECT_EQ(std::sscanf(point.c_str(), "%lf,%lf", &place.lon, &place.lat), 2) << line;
        places.push_back(place);
    }
    return places;
}

// The hex offset distance on the grid whose even columns lie half a row lower.
int HexSteps(int column1, int row1, int column2, int row2) {
    // Turns column and row into three coordinates that sum to zero, on which the number of steps
    // is the largest absolute difference. From 0,0 the hex 1,0 becomes (1, -1, 0) and 1,1 becomes
    // (1, 0, -1), both one step away, while 2,0 becomes (2, -1, -1), two steps away. The rounding
    // must agree with even columns lying lower, or diagonal neighbours would come out wrong.
    const auto cube = [](int column, int row) {
        const int z = row - (column + (column & 1)) / 2;
        return std::array<int, 3>{column, z, -column - z};
    };
    const auto a = cube(column1, row1), b = cube(column2, row2);
    return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

TEST_F(EuropeScenario, EveryPlaceLiesOnTheHexUnderItsPointOrBesideIt) {
    const std::filesystem::path source = std::filesystem::path(BRV_SOURCE_DIR) / "data/scenarios/Europe1939/source";
    const sGeoGrid grid = ReadGeoGrid(ReadBytes((source / "geography.txt").string()));
    std::vector<sPlaceOnMap> places = ReadPlaces(ReadBytes((source / "places.txt").string()));
    // Without this an empty or unreadable list would pass, since the loops below would have
    // nothing to check.
    ASSERT_GT(places.size(), 150u);
    for (sPlaceOnMap& place : places) {
        const cCity* city = City(DecodeUtf8(place.name));
        ASSERT_NE(city, nullptr) << place.name;
        place.column = city->column;
        place.row = city->row;
        // The hex under the point: the one whose centre is nearest on the drawn grid.
        int underColumn = -1, underRow = -1;
        double best = 1e9;
        for (const sHex& hex : map_->Hexes()) {
            const double d = grid.Distance(hex.column, hex.row, place.lon, place.lat);
            // On a tie the hex met first is kept. The one step allowed below also covers a point
            // on the border of two hexes.
            if (d < best) best = d, underColumn = hex.column, underRow = hex.row;
        }
        EXPECT_LE(HexSteps(place.column, place.row, underColumn, underRow), 1)
            << place.name << " at " << place.column << "," << place.row << ", its point under " << underColumn << ","
            << underRow;
    }
    // Places two rows (or columns) apart keep their order on the map: Kiel north of Hamburg.
    for (const sPlaceOnMap& a : places) {
        // The pairs are visited in both orders, so testing only "a north of b" and "a east of b"
        // covers the opposite cases too.
        for (const sPlaceOnMap& b : places) {
            // Centres are compared instead of row numbers because hexes of one row differ by half
            // a row between even and odd columns.
            const auto [alon, alat] = grid.Centre(a.column, a.row);
            const auto [blon, blat] = grid.Centre(b.column, b.row);
            if (a.lat - b.lat >= 2 * grid.dlat) {
                EXPECT_GE(alat, blat) << a.name << " is north of " << b.name;
            }
            if (a.lon - b.lon >= 2 * grid.dlon) {
                EXPECT_GE(alon, blon) << a.name << " is east of " << b.name;
            }
        }
    }
}

TEST_F(EuropeScenario, GreatPortsLieOnCoastsWithTheirPortNodes) {
    struct sPort {
        const wchar_t* name;
        int country;
        int leastSize;
    };
    // The last number is the least maximum size the port's node may have, so a bigger port passes
    // too.
    const sPort ports[] = {
        {L"Portsmouth", kUnitedKingdom, 6}, {L"Scapa Flow", kUnitedKingdom, 5}, {L"Gibraltar", kUnitedKingdom, 4},
        {L"Valletta", kUnitedKingdom, 4},   {L"Alexandria", kUnitedKingdom, 6}, {L"Toulon", kFrance, 6},
        {L"Brest", kFrance, 5},             {L"Kiel", kGermany, 5},            {L"Wilhelmshaven", kGermany, 5},
        {L"Hamburg", kGermany, 5},          {L"Taranto", kItaly, 6},           {L"La Spezia", kItaly, 5},
        {L"Naples", kItaly, 5},             {L"Leningrad", kSovietUnion, 5},   {L"Sevastopol", kSovietUnion, 6},
        {L"Gdynia", kPoland, 2},            {L"Istanbul", kTurkey, 4},         {L"Lisbon", kPortugal, 4},
    };
    for (const sPort& port : ports) {
        const cCity* city = City(port.name);
        ASSERT_NE(city, nullptr) << EncodeUtf8(port.name);
        EXPECT_TRUE(city->IsPort()) << EncodeUtf8(port.name);
        const sHex& hex = map_->GetHex(city->column, city->row);
        EXPECT_TRUE(hex.IsCoastalLand()) << EncodeUtf8(port.name);
        EXPECT_EQ(city->GetController(*map_), port.country) << EncodeUtf8(port.name);
        const int node = sea_->FindNodeByMainHex(city->column, city->row);
        // Fatal, because the node number is used to look up the node in the lines that follow.
        ASSERT_GT(node, 0) << EncodeUtf8(port.name);
        EXPECT_TRUE(sea_->Node(node).IsPort());
        EXPECT_EQ(sea_->Node(node).name, city->GetName());
        EXPECT_GE(sea_->Node(node).maxPortSize, port.leastSize) << EncodeUtf8(port.name);
        EXPECT_GT(sea_->AdjacentSeaZone(node), 0) << EncodeUtf8(port.name);
    }
}

TEST_F(EuropeScenario, TheFrontsOfSeptember1939AreInContact) {
    EXPECT_GE(CountBorderHexes(kGermany, kPoland), 25) << "Germany and Poland along the whole border";
    EXPECT_GE(CountBorderHexes(kSlovakia, kPoland), 4);
    EXPECT_GE(CountBorderHexes(kFrance, kGermany), 6) << "France facing Germany";
    EXPECT_GE(CountBorderHexes(kSovietUnion, kPoland), 15);
    // The fortified lines face each other.
    int maginot = 0, westWall = 0;
    // Each comparison adds 1 when true. All fortified hexes of a country are counted, wherever
    // they lie, not only those on the common border.
    for (const sHex& hex : map_->Hexes()) {
        maginot += hex.controller == kFrance && hex.fortLevel > 0;
        westWall += hex.controller == kGermany && hex.fortLevel > 0;
    }
    EXPECT_GE(maginot, 4);
    EXPECT_GE(westWall, 4);
}

// Whether a walk over land leads from one city to the other.
bool LandConnected(const cMap& map, const cCity& from, const cCity& to) {
    // Serves as the queue of a breadth-first search. It grows while it is being read, so the loop
    // goes by index and checks the size anew on each turn; iterators would be invalidated by
    // push_back.
    std::vector<sHexCoord> walk{{from.column, from.row}};
    std::set<std::pair<int, int>> seen{{from.column, from.row}};
    for (size_t i = 0; i < walk.size(); ++i) {
        if (walk[i] == sHexCoord{to.column, to.row}) return true;
        for (int d = 0; d < kHexDirections; ++d) {
            const sHexCoord n = HexNeighbour(walk[i].column, walk[i].row, d);
            // The bounds are tested first because GetHex needs a hex inside the map. The insert
            // reports whether the hex is new, so each land hex is queued at most once and the
            // search ends even when the goal cannot be reached.
            if (map.IsInside(n.column, n.row) && !map.GetHex(n.column, n.row).IsWater() && seen.insert({n.column, n.row}).second)
                walk.push_back(n);
        }
    }
    return false;
}

TEST_F(EuropeScenario, NarrowSeasPartTheLands) {
    struct sPair {
        const wchar_t* a;
        const wchar_t* b;
        bool connected;
    };
    // The flag says whether a land walk must exist. Palermo and Rome are expected to be joined, so
    // Sicily has to touch the mainland on this grid, while Crete and Cyprus have to stay cut off.
    const sPair pairs[] = {
        {L"London", L"Paris", false},  {L"Dublin", L"London", false},   {L"Dublin", L"Belfast", true},
        {L"Palermo", L"Rome", true},   {L"Berlin", L"Moscow", true},    {L"Cairo", L"Ankara", true},
        {L"Madrid", L"Lisbon", true},  {L"Heraklion", L"Athens", false}, {L"Famagusta", L"Beirut", false},
    };
    for (const sPair& pair : pairs) {
        const cCity* a = City(pair.a);
        const cCity* b = City(pair.b);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(LandConnected(*map_, *a, *b), pair.connected) << EncodeUtf8(pair.a) << " - " << EncodeUtf8(pair.b);
    }
    // No step from the Rock to Africa.
    const cCity* gibraltar = City(L"Gibraltar");
    const cCity* ceuta = City(L"Ceuta");
    ASSERT_TRUE(gibraltar && ceuta);
    // For each land hex beside Gibraltar, that hex must neither be Ceuta nor adjoin it. Ceuta is
    // then out of reach by land within two steps.
    for (int d = 0; d < kHexDirections; ++d) {
        const sHexCoord n = HexNeighbour(gibraltar->column, gibraltar->row, d);
        if (!map_->IsInside(n.column, n.row) || map_->GetHex(n.column, n.row).IsWater()) continue;
        EXPECT_NE(map_->GetHex(n.column, n.row).city, ceuta);
        EXPECT_LT(HexDirectionTo(n.column, n.row, ceuta->column, ceuta->row), 0);
    }
}

TEST_F(EuropeScenario, WinterAndMudComeByRegion) {
    // The return type is written out so that the lambda gives a reference to the map's hex and not
    // a copy. The check inside is an EXPECT because a fatal one cannot be used where a value is
    // returned.
    auto hexAt = [&](const wchar_t* name) -> const sHex& {
        const cCity* city = City(name);
        EXPECT_NE(city, nullptr);
        return map_->GetHex(city->column, city->row);
    };
    // The monthly tables are indexed from 0, so each constant is one less than the month's usual
    // number.
    constexpr int kJanuary = 0, kApril = 3, kJuly = 6, kOctober = 9;
    EXPECT_GT(hexAt(L"Moscow").snowChance[kJanuary], hexAt(L"Paris").snowChance[kJanuary]);
    EXPECT_GT(hexAt(L"Paris").snowChance[kJanuary], hexAt(L"Cairo").snowChance[kJanuary]);
    EXPECT_EQ(hexAt(L"Moscow").snowChance[kJuly], 0);
    EXPECT_GT(hexAt(L"Moscow").mudChance[kOctober], hexAt(L"Berlin").mudChance[kOctober]);
    EXPECT_GT(hexAt(L"Kiev").mudChance[kApril], 20);
    EXPECT_EQ(hexAt(L"Tripoli").snowChance[kJanuary], 0);
}

}  // namespace
