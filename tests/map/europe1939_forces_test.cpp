// The built Europe 1939 tables of countries and forces: the cross-file rules a scenario must keep, read
// back from the written files with the game's CSV reader and checked against the map.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "kit/csv_reader.h"
#include "kit/ini_file.h"
#include "kit/text_codec.h"
#include "map/hex_map.h"
#include "test_support.h"

namespace {

// Ends in a slash, so table names are appended directly. It is UTF-8; callers decode it where a
// wide path is needed.
const std::string kFolder = std::string(BRV_GAME_DIR) + "/data/scenarios/Europe1939/";

using tRecord = std::vector<std::wstring>;

// The records of a table with at least `fields` fields, comments skipped.
std::vector<tRecord> Records(const std::string& name, size_t fields, bool keepEmpty = false) {
    std::vector<tRecord> records;
    cCsvReader reader;
    EXPECT_TRUE(reader.Load(DecodeUtf8(kFolder + name))) << name;
    // Records that are too short are dropped without an error, so the tests compare the number of
    // rows with what they expect.
    while (!reader.AtEnd())
        if (reader.ReadRecord(keepEmpty) >= static_cast<int>(fields)) records.push_back(reader.Fields());
    return records;
}

// std::stoi throws on an empty or non-numeric field, which fails the test. It stops at the first
// character that doesn't fit, so "2.5" would read as 2.
int Int(const std::wstring& text) { return std::stoi(text); }

// The map and the country table are loaded once for the whole suite and shared by its tests, which
// must therefore only read them. The other tables are read by the tests that need them.
class EuropeForces : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        map_ = new cMap();
        FatalAsException fatal;
        map_->LoadFromFile(DecodeUtf8(kFolder) + L"%s");
        countries_ = Records("countries.csv", 69);
    }
    static void TearDownTestSuite() { delete map_; }

    static inline cMap* map_ = nullptr;
    static inline std::vector<tRecord> countries_;
};

TEST_F(EuropeForces, CountriesKeepTheRulesOfTheCountryTable) {
    ASSERT_EQ(countries_.size(), 30u);
    std::set<std::wstring> names;
    std::set<int> leaders;
    int placeholders = 0;
    for (size_t k = 0; k < countries_.size(); ++k) {
        const tRecord& c = countries_[k];
        // Ids run from 1 in file order, so country n is found at index n - 1; the lookup of Italy
        // at index 6, id 7, and the relations table depend on it.
        EXPECT_EQ(Int(c[0]), static_cast<int>(k) + 1);
        EXPECT_TRUE(names.insert(c[2]).second) << EncodeUtf8(c[2]);
        EXPECT_EQ(c[2].find(L';'), std::wstring::npos);
        const int alliance = Int(c[7]);
        if (alliance >= 4) leaders.insert(alliance);
        // A -1 in this field marks the placeholder country. Exactly one row may carry it, as the
        // count after the loop checks.
        if (Int(c[11]) == -1) {
            ++placeholders;
            EXPECT_EQ(Int(c[1]), 1) << "the placeholder is active";
            EXPECT_EQ(Int(c[13]), 0) << "the placeholder is played by the computer";
            EXPECT_EQ(alliance, 0) << "the placeholder is neutral";
        }
        EXPECT_GE(Int(c[17]), 1) << "aircraft level of " << EncodeUtf8(c[2]);
        EXPECT_GE(Int(c[19]), 1) << "navy level of " << EncodeUtf8(c[2]);
        EXPECT_GT(Int(c[23]), 0) << "strategic movement points of " << EncodeUtf8(c[2]);
    }
    EXPECT_EQ(placeholders, 1);
    // Alliance values below 4 are not collected, so this demands that 4, 5 and 6 each occur and
    // that nothing higher does.
    EXPECT_EQ(leaders, (std::set<int>{4, 5, 6}));
    // Italy leans hard to the Axis and joins by the rules of alliance entry.
    const tRecord& italy = countries_[6];
    EXPECT_EQ(italy[2], L"Italy");
    EXPECT_EQ(Int(italy[7]), 0);
    EXPECT_EQ(Int(italy[8]), 4);
    EXPECT_GE(Int(italy[10]), 50);
}

TEST_F(EuropeForces, TheWarsOfSeptember1939StandInBothDirections) {
    // Two leading fields come before one column for each country, so country b stands in field b +
    // 1 of row a - 1. For the war {4, 3} that is row 3, field 4.
    const auto rows = Records("relations.csv", 2);
    ASSERT_EQ(rows.size(), countries_.size());
    for (size_t a = 0; a < rows.size(); ++a) {
        ASSERT_EQ(rows[a].size(), countries_.size() + 2);
        EXPECT_EQ(Int(rows[a][2 + a]), 0);
        // The cells are compared as text, so both directions must be written alike, not just have
        // equal values.
        for (size_t b = 0; b < rows.size(); ++b) EXPECT_EQ(rows[a][2 + b], rows[b][2 + a]);
    }
    const std::pair<int, int> wars[] = {{4, 3}, {4, 1}, {4, 2}, {5, 3}};
    // One direction is enough here, since the loop above has already compared the table with its
    // mirror image.
    for (auto [a, b] : wars) EXPECT_EQ(Int(rows[static_cast<size_t>(a - 1)][static_cast<size_t>(b + 1)]), 1);
    EXPECT_EQ(Int(rows[5][2 + 3]), 0) << "the Soviet Union is at peace with Germany";
    const auto losses = Records("losses.csv", 2);
    ASSERT_EQ(losses.size(), countries_.size());
    for (const tRecord& row : losses) EXPECT_EQ(row.size(), countries_.size() + 2);
}

TEST_F(EuropeForces, UnitsStandOneAHexOnLandWithASupplySource) {
    const auto land = Records("land_units.csv", 33);
    const auto air = Records("air_units.csv", 19);
    EXPECT_GT(land.size(), 150u);
    EXPECT_GT(air.size(), 30u);
    // Land and air units share this set and the commander set below, so an air unit may not stand
    // on a land unit's hex or take its commander.
    std::set<std::pair<int, int>> occupied;
    std::set<int> landIds, airIds, commanders;
    std::set<int> types;
    for (const tRecord& u : land) {
        EXPECT_TRUE(landIds.insert(Int(u[0])).second);
        const int column = Int(u[3]), row = Int(u[4]);
        types.insert(Int(u[5]));
        // A unit flagged here is off the map with column -1. It skips the position and supply
        // checks, but its type has already been counted.
        if (Int(u[16])) {
            EXPECT_EQ(column, -1);
            continue;
        }
        // ASSERT, not EXPECT: the lines below use the position to fetch a hex, so the test must
        // stop if it lies outside the map.
        ASSERT_TRUE(map_->IsInside(column, row)) << EncodeUtf8(u[1]);
        EXPECT_FALSE(map_->GetHex(column, row).IsWater()) << EncodeUtf8(u[1]);
        EXPECT_TRUE(occupied.insert({column, row}).second) << EncodeUtf8(u[1]);
        const int sourceColumn = Int(u[11]), sourceRow = Int(u[12]);
        ASSERT_TRUE(map_->IsInside(sourceColumn, sourceRow)) << "supply source of " << EncodeUtf8(u[1]);
        EXPECT_FALSE(map_->GetHex(sourceColumn, sourceRow).IsWater());
        EXPECT_GT(Int(u[8]), 0) << "action points";
        // A negative value means no commander, and many units may have none; only real ids must be
        // unique.
        if (Int(u[15]) >= 0) {
            EXPECT_TRUE(commanders.insert(Int(u[15])).second);
        }
    }
    for (int type = 0; type <= 6; ++type) EXPECT_TRUE(types.count(type)) << "land type " << type;
    for (const tRecord& u : air) {
        EXPECT_TRUE(airIds.insert(Int(u[0])).second);
        const int column = Int(u[3]), row = Int(u[4]);
        // Tests both directions at once: a unit in reserve must have -1 for both coordinates, and
        // a unit with both at -1 must be flagged.
        EXPECT_EQ(Int(u[15]) != 0, column == -1 && row == -1) << "in reserve exactly off the map: " << EncodeUtf8(u[1]);
        if (column >= 0) {
            ASSERT_TRUE(map_->IsInside(column, row));
            EXPECT_FALSE(map_->GetHex(column, row).IsWater());
            EXPECT_TRUE(occupied.insert({column, row}).second) << EncodeUtf8(u[1]);
        }
        if (Int(u[8]) >= 0) {
            EXPECT_TRUE(commanders.insert(Int(u[8])).second);
        }
    }
    // Germany and Poland face each other: a German unit beside a Polish one.
    int contacts = 0;
    // Counts pairs, not units: one German unit touching three Polish ones gives three contacts.
    // Units off the map are left out, and a negative direction means the hexes are not adjacent.
    for (const tRecord& a : land)
        for (const tRecord& b : land)
            if (Int(a[2]) == 4 && Int(b[2]) == 3 && Int(a[16]) == 0 && Int(b[16]) == 0 &&
                HexDirectionTo(Int(a[3]), Int(a[4]), Int(b[3]), Int(b[4])) >= 0)
                ++contacts;
    EXPECT_GE(contacts, 5);
}

TEST_F(EuropeForces, FleetsShipsAndCommandersFitTogether) {
    const auto fleets = Records("fleets.csv", 11);
    const auto ships = Records("naval_units.csv", 14);
    const auto commanders = Records("commanders.csv", 7);
    const auto nodes = Records("sea_nodes.csv", 10);
    // Fleet id to the number of its sea node. Node numbers start at 1, hence the - 1 when `nodes`
    // is indexed.
    std::map<int, int> fleetNode;
    for (const tRecord& f : fleets) {
        EXPECT_TRUE(fleetNode.emplace(Int(f[0]), Int(f[3])).second);
        EXPECT_GE(Int(f[3]), 1);
        EXPECT_LE(Int(f[3]), static_cast<int>(nodes.size()));
    }
    std::set<int> shipCommanders, shipTypes;
    for (const tRecord& s : ships) {
        const int fleet = Int(s[4]);
        shipTypes.insert(Int(s[3]));
        if (Int(s[8])) {
            EXPECT_EQ(fleet, -1);
            continue;
        }
        // Must stop the test for an unknown fleet: operator[] below would insert node 0, and 0 - 1
        // cast to size_t would index far outside the table.
        ASSERT_TRUE(fleetNode.count(fleet)) << EncodeUtf8(s[1]);
        const tRecord& node = nodes[static_cast<size_t>(fleetNode[fleet] - 1)];
        // In such a node, ship types up to 41 need a value of at least 3 in field 3 and higher
        // types only 1: type 40 needs 3, type 42 needs 1.
        if (Int(node[2]) > 0) {
            EXPECT_GE(Int(node[3]), Int(s[3]) <= 41 ? 3 : 1) << EncodeUtf8(s[1]) << " in its port";
        }
        EXPECT_GE(Int(s[5]), 1);
        if (Int(s[7]) >= 0) {
            EXPECT_TRUE(shipCommanders.insert(Int(s[7])).second);
        }
    }
    // Transports exist only while they carry a land unit: the scenario starts with none.
    EXPECT_EQ(shipTypes, (std::set<int>{40, 41, 42, 43})) << "warships of every kind, no empty transport";
    std::set<int> kinds;
    for (size_t k = 0; k < commanders.size(); ++k) {
        EXPECT_EQ(Int(commanders[k][0]), static_cast<int>(k) + 1);
        kinds.insert(Int(commanders[k][3]));
    }
    EXPECT_EQ(kinds, (std::set<int>{0, 1, 2}));
}

TEST_F(EuropeForces, EveryCountryHasItsComputerDataAndItsConvoysSailBetweenPorts) {
    std::string bytes = ReadBytes(kFolder + "ai_data.csv");
    // The line ends on both sides make this match a whole line, so "Country;1" is not satisfied by
    // "Country;10".
    for (size_t id = 1; id <= countries_.size(); ++id)
        EXPECT_NE(bytes.find("\r\nCountry;" + std::to_string(id) + "\r\n"), std::string::npos) << id;
    const auto nodes = Records("sea_nodes.csv", 10);
    for (const tRecord& convoy : Records("convoys.csv", 6))
        for (size_t k : {4u, 5u}) {
            const int node = Int(convoy[k]);
            // Checked before the index below, which subtracts 1 from the node number.
            ASSERT_TRUE(node >= 1 && node <= static_cast<int>(nodes.size()));
            EXPECT_GT(Int(nodes[static_cast<size_t>(node - 1)][3]), 0) << "convoys sail from port to port";
        }
    // Empty fields are kept because the header row starts with one, and its field count must come
    // to two plus one for each country.
    const auto names = Records("unit_names.csv", 2, true);
    ASSERT_FALSE(names.empty());
    EXPECT_TRUE(names[0][0].empty()) << "the header row of unit_names.csv";
    EXPECT_EQ(names[0].size(), countries_.size() + 2);
}

// Needs no map, so it is a plain TEST outside the fixture.
TEST(EuropeInfo, InfoIniNamesTheScenarioItsMapAndItsStart) {
    cIniFile ini;
    ASSERT_TRUE(ini.Load(DecodeUtf8(kFolder + "Info.ini")));
    // The file is written as the game's own store writes it, so a save's copy differs only by its added keys.
    EXPECT_EQ(ini.SaveText(), ReadBytes(kFolder + "Info.ini"));
    // Here and below the fallback differs from the expected value, so a missing key fails the
    // check. That is why Turn, expected to be 0, falls back to -1.
    EXPECT_EQ(ini.GetNarrowString("Save/GameVersion", ""), "1.14") << "the settings screen refuses a scenario without it";
    EXPECT_EQ(ini.GetNarrowString("Save/ScenarioName", ""), "Europe1939");
    EXPECT_EQ(ini.GetString("General_ENG/Name", L""), L"Europe 1939");
    EXPECT_FALSE(ini.GetString("General_ENG/DescriptionLine1", L"").empty());
    EXPECT_FALSE(ini.GetString("General_ENG/ObjectivesLine1", L"").empty());
    EXPECT_EQ(ini.GetInteger("Map/SizeX", 0), 140);
    EXPECT_EQ(ini.GetInteger("Map/SizeY", 0), 115);
    EXPECT_EQ(ini.GetInteger("Save/GameDay", 0), 1);
    EXPECT_EQ(ini.GetInteger("Save/GameMonth", 0), 9);
    EXPECT_EQ(ini.GetInteger("Save/GameYear", 0), 1939);
    EXPECT_EQ(ini.GetInteger("Save/Turn", -1), 0);
    // Two impulses a month from September 1939 to the end of June 1945.
    EXPECT_EQ(ini.GetInteger("Duration/Turns", 0), 140);
}

}  // namespace
