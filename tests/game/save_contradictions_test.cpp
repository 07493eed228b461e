// Saves of Europe 1939 that contradict themselves or lack a file are refused, each with a line that names the
// file (and the line and field where there is one); a loaded save saves again byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>
#include <regex>
#include <vector>

#include "damaged_europe_save.h"
#include "events/event_manager.h"
#include "files/game_date.h"
#include "kit/stored_ranges.h"
#include "save_test_support.h"
#include "files/save_set.h"
#include "game/report_log.h"
#include "kit/text_codec.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "map/sea_graph.h"
#include "units/commander.h"
#include "units/convoy.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "units/unit_types.h"

namespace {

// Columns of the saved tables, as their headers name them.
constexpr int kUnitOwner = 2, kUnitColumn = 3, kUnitRow = 4;
constexpr int kLandTransporter = 14;
constexpr int kShipType = 3, kShipHp = 5, kShipMaxHp = 6;
constexpr int kNodeMaxSize = 2, kNodeSize = 3;
constexpr int kCountryActive = 1;
constexpr int kUnitType = 5;
constexpr int kLandCommander = 15, kLandReserve = 16, kShipCommander = 7, kShipReserve = 8;
constexpr int kFleetNode = 3;
constexpr int kNodeOwnColumn = 6;
constexpr int kCommanderState = 6;

// Fields of one data row of the table set to values.
cEuropeSaves::Edit Fields(int row, std::vector<std::pair<int, std::string>> values) {
    return [row, values](const std::string& bytes) {
        std::string edited = bytes;
        for (const auto& [field, value] : values) edited = WithField(edited, row, field, value);
        return edited;
    };
}

// Kiel's row of sea_nodes.csv: the port whose main hex is Kiel's (46, 47).
int KielRow(const std::string& nodes) {
    for (int row = 0; row < DataRows(nodes); ++row)
        if (FieldText(nodes, row, 4) == "46" && FieldText(nodes, row, 5) == "47") return row;
    ADD_FAILURE() << "no sea node at Kiel";
    return 0;
}

// One damage of a table of this file's cases: the file rewritten, the fragments the refusal must hold.
struct sCase {
    std::string what;
    std::string file;
    cEuropeSaves::Edit edit;
    std::vector<std::string> fragments;
};

class SaveContradictions : public ::testing::Test {
protected:
    // Each case's copy is refused with an ERROR line naming the copy's file and holding every fragment.
    static void RunCases(const std::vector<sCase>& cases);
    static void SetUpTestSuite() {
        LoadEnglishTexts();
        saves_ = new cEuropeSaves;
    }
    static void TearDownTestSuite() {
        delete saves_;
        saves_ = nullptr;
    }
    static cEuropeSaves* saves_;
};
cEuropeSaves* SaveContradictions::saves_ = nullptr;

// The first data row of the table for which `pick` holds.
int RowWhere(const std::string& table, const std::function<bool(int row)>& pick) {
    for (int row = 0; row < DataRows(table); ++row)
        if (pick(row)) return row;
    ADD_FAILURE() << "no row fits";
    return 0;
}

// The line number of a data row: the lines before it are headers and section comments.
int LineOfRow(const std::string& table, int row) {
    const std::vector<std::string> lines = TableLines(table);
    int seen = -1;
    for (size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].empty() && lines[i][0] != '#' && ++seen == row) return static_cast<int>(i) + 1;
    return 0;
}

// Info.ini with the value of one key of [Save] replaced by `line` whole.
std::string WithSaveLine(const std::string& ini, const std::string& key, const std::string& line) {
    std::vector<std::string> lines = TableLines(ini);
    bool inSave = false;
    for (std::string& text : lines) {
        if (!text.empty() && text[0] == '[') inSave = text == "[Save]";
        if (inSave && text.starts_with(key + " =")) text = line;
    }
    return JoinLines(lines);
}

// The index of a table's end line, the last line that holds anything.
int EndLineIndex(const std::vector<std::string>& lines) {
    int last = static_cast<int>(lines.size()) - 1;
    while (last > 0 && lines[last].empty()) --last;
    EXPECT_EQ(lines[last], kSaveEndLine);
    return last;
}

// The days of a month of 1939.
int DaysIn(int month) { return DaysInCalendarMonth(month, 1939); }

int IniValue(const std::string& ini, const std::string& key) {
    std::smatch match;
    EXPECT_TRUE(std::regex_search(ini, match, std::regex("\n" + key + " = ([0-9]+)")));
    return std::stoi(match[1]);
}

TEST_F(SaveContradictions, TheUndamagedSaveLoads) { EXPECT_EQ(cEuropeSaves::LoadLine(cEuropeSaves::Pattern("Base")), L""); }

// Each damage ends the load with a line naming the file and, for a table, the line and field; the fragments
// are what the line must hold.
TEST_F(SaveContradictions, AContradictionIsRefusedNamingFileLineAndField) {
    const cEuropeSaves& s = *saves_;
    const std::string land = s.Read("land_units.csv"), air = s.Read("air_units.csv");
    const std::string ships = s.Read("naval_units.csv"), fleets = s.Read("fleets.csv");
    const std::string nodes = s.Read("sea_nodes.csv"), cities = s.Read("cities.csv");
    const std::string countries = s.Read("countries.csv"), info = s.Read("Info.ini");
    const std::string sea[2] = {std::to_string(s.seaColumn), std::to_string(s.seaRow)};

    const int landRow = RowWhere(land, [&](int r) {
        return FieldText(land, r, kUnitColumn) != "-1" && FieldText(land, r, kLandTransporter) == "-1";
    });
    const int airRow = RowWhere(air, [&](int r) { return FieldText(air, r, kUnitColumn) != "-1"; });
    // A ship without a commander: his country would be refused first.
    const int plainShip = RowWhere(ships, [&](int r) { return FieldText(ships, r, kShipCommander) == "-1"; });
    const std::string plainShipOwner = FieldText(ships, plainShip, kUnitOwner);
    const int otherShip = RowWhere(ships, [&](int r) { return FieldText(ships, r, kUnitOwner) != plainShipOwner; });
    const int otherFleet = RowWhere(fleets, [&](int r) { return FieldText(fleets, r, kUnitOwner) != FieldText(fleets, 0, kUnitOwner); });
    // A warship: a land unit may ride only cargo (44) and amphibious (45) ships.
    const int warship = RowWhere(ships, [&](int r) { return std::stoi(FieldText(ships, r, kShipType)) < 44; });
    const int zone = RowWhere(nodes, [&](int r) {
        return FieldText(nodes, r, kNodeMaxSize) == "0" && FieldText(nodes, r, kNodeSize) == "0";
    });
    const int lastTurn = IniValue(info, "Turns");
    const std::string landOwner = FieldText(land, landRow, kUnitOwner);
    const int labelMonth = IniValue(info, "GameMonthDisplayed");
    const int london = RowWhere(cities, [&](int r) { return FieldText(cities, r, 0) == "London"; });
    const int taranto = RowWhere(cities, [&](int r) { return FieldText(cities, r, 0) == "Taranto"; });
    // A zone far from the first, each drawing its enemy ships on its own water.
    const int otherZone = RowWhere(nodes, [&](int r) {
        return r > zone + 10 && FieldText(nodes, r, kNodeMaxSize) == "0" &&
               FieldText(nodes, r, kNodeOwnColumn + 2) != FieldText(nodes, zone, kNodeOwnColumn + 2);
    });

    auto field = [](int row, int column, const std::string& value) {
        return [=](const std::string& bytes) { return WithField(bytes, row, column, value); };
    };
    auto place = [&](int row) {
        return [=](const std::string& bytes) {
            return WithField(WithField(bytes, row, kUnitColumn, sea[0]), row, kUnitRow, sea[1]);
        };
    };
    const std::vector<sCase> cases = {
        {"a land unit on a sea hex, aboard no ship", "land_units.csv", place(landRow),
         {"land_units.csv line " + std::to_string(LineOfRow(land, landRow)) + ", field Hex X, Hex Y", "sea hex"}},
        {"an air unit on a sea hex", "air_units.csv", place(airRow),
         {"air_units.csv line " + std::to_string(LineOfRow(air, airRow)) + ", field Hex X, Hex Y", "sea hex"}},
        {"a ship of another country than its fleet", "naval_units.csv",
         field(plainShip, kUnitOwner, FieldText(ships, otherShip, kUnitOwner)),
         {"naval_units.csv line " + std::to_string(LineOfRow(ships, plainShip)) + ", field Country ID", "fleets.csv"}},
        {"a fleet of another country than its ships", "fleets.csv",
         field(0, kUnitOwner, FieldText(fleets, otherFleet, kUnitOwner)), {"naval_units.csv line", "field Country ID",
                                                                          "fleets.csv"}},
        {"a ship's HP above its maximum", "naval_units.csv", field(0, kShipHp, "999"),
         {"naval_units.csv line " + std::to_string(LineOfRow(ships, 0)) + ", field HP",
          "999 is above the ship's Max HP " + FieldText(ships, 0, kShipMaxHp)}},
        {"a port size on a sea zone without a city", "sea_nodes.csv",
         [&](const std::string& bytes) { return WithField(field(zone, kNodeMaxSize, "3")(bytes), zone, kNodeSize, "3"); },
         {"sea_nodes.csv line", "field Size current", "no city"}},
        // Repeated as the last row, before the end line that keeps the file whole.
        {"a cities.csv row repeated", "cities.csv",
         [](const std::string& bytes) {
             std::vector<std::string> lines = TableLines(bytes);
             const auto first = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l[0] != '#'; });
             lines.insert(lines.begin() + EndLineIndex(lines), *first);
             return JoinLines(lines);
         },
         {"cities.csv line " + std::to_string(EndLineIndex(TableLines(cities)) + 1) + ", field Hex X, Hex Y",
          "already holds"}},
        {"a land unit aboard a warship", "land_units.csv", field(landRow, kLandTransporter, FieldText(ships, warship, 0)),
         {"land_units.csv line " + std::to_string(LineOfRow(land, landRow)) + ", field TransporterID",
          "neither a cargo nor an amphibious ship"}},
        {"a country made inactive that holds land and units", "countries.csv",
         field(std::stoi(landOwner) - 1, kCountryActive, "0"),
         {"countries.csv, field IsActive? of country " + landOwner}},
        {"Info.ini one impulse past the last", "Info.ini",
         [&](const std::string& bytes) { return WithSaveLine(bytes, "Turn", "Turn = " + std::to_string(lastTurn + 1)); },
         {"Info.ini: Save/Turn " + std::to_string(lastTurn + 1) + " is past"}},
        {"Info.ini with a line without '='", "Info.ini",
         [](const std::string& bytes) { return WithSaveLine(bytes, "Turn", "Turn 9"); },
         {"Info.ini line ", ", field Turn 9:"}},
        {"Info.ini's start day past the end of its month", "Info.ini",
         [&](const std::string& bytes) {
             return WithSaveLine(bytes, "GameDay", "GameDay = " + std::to_string(DaysIn(labelMonth) + 1));
         },
         {"Info.ini line ", ", field Save/GameDay: day " + std::to_string(DaysIn(labelMonth) + 1) +
                                " is past the end of month " + std::to_string(labelMonth)}},
        {"an ordinary save made a play-by-e-mail game without players", "Info.ini",
         [&](const std::string& bytes) {
             return WithSaveLine(bytes, "Turn", "Turn = " + std::to_string(IniValue(info, "Turn")) + "\r\nPBEMGameName = x");
         },
         {"Info.ini line ", ", field Save/PBEMGameName:", "names no player"}},
        {"a sea zone of the open sea given a largest port size", "sea_nodes.csv", field(zone, kNodeMaxSize, "5"),
         {"sea_nodes.csv line " + std::to_string(LineOfRow(nodes, zone)) + ", field Size max",
          "a sea zone of the open sea is no port"}},
        {"a sea zone's ships drawn on London", "sea_nodes.csv",
         Fields(zone, {{kNodeOwnColumn, FieldText(cities, london, 1)}, {kNodeOwnColumn + 1, FieldText(cities, london, 2)}}),
         {"sea_nodes.csv line " + std::to_string(LineOfRow(nodes, zone)) + ", field Player unit hex X, Player unit hex Y",
          "is land (the city London), not water of the zone"}},
        // A zone laid on Taranto would be found for the port, and the convoys from there would stop.
        {"a sea zone lying on a port city", "sea_nodes.csv",
         Fields(zone, {{4, FieldText(cities, taranto, 1)}, {5, FieldText(cities, taranto, 2)}}),
         {"sea_nodes.csv line " + std::to_string(LineOfRow(nodes, zone)) + ", field Hex X, Hex Y",
          "the main hex of sea zone", "is land (the city Taranto), not water of the zone"}},
        {"a sea zone's enemy ships drawn on another zone's water", "sea_nodes.csv",
         Fields(zone, {{kNodeOwnColumn + 2, FieldText(nodes, otherZone, kNodeOwnColumn + 2)},
                       {kNodeOwnColumn + 3, FieldText(nodes, otherZone, kNodeOwnColumn + 3)}}),
         {"sea_nodes.csv line " + std::to_string(LineOfRow(nodes, zone)) + ", field Enemy unit hex X, Enemy unit hex Y",
          "is water of sea node " + FieldText(nodes, otherZone, 0)}},
        // A binary file changed is caught by the manifest first: this save is one of an older program.
        {"reports.dat with reports after the count", "reports.dat",
         [](const std::string& bytes) {
             const std::string report = cReportLog::Encode({sReport{}}).substr(cReportLog::kMagic.size() + 4);
             std::string damaged = bytes;
             // The count read 0, whatever followed it.
             damaged.replace(cReportLog::kMagic.size(), 4, std::string(4, '\0'));
             return damaged.size() > cReportLog::kMagic.size() + 4 ? damaged : damaged + report;
         },
         {"reports.dat holds ", " bytes after its 0 reports"}},
    };
    RunCases(cases);
}

// A unit where the rules never let one stand: on a neutral's land, on an enemy's land it has not taken, a
// fleet in an enemy's port.
TEST_F(SaveContradictions, AUnitOnGroundItCannotStandOnIsRefused) {
    const cEuropeSaves& s = *saves_;
    const std::string land = s.Read("land_units.csv"), fleets = s.Read("fleets.csv"), nodes = s.Read("sea_nodes.csv");
    constexpr int kUk = 1, kGermany = 4, kSovietUnion = 6, kSwitzerland = 16, kSweden = 17, kIreland = 23;
    auto landOf = [&](int country) {
        return RowWhere(land, [&](int r) {
            return FieldText(land, r, kUnitOwner) == std::to_string(country) && FieldText(land, r, kUnitColumn) != "-1" &&
                   FieldText(land, r, kLandTransporter) == "-1" && FieldText(land, r, kUnitType) != "60";
        });
    };
    std::vector<sCase> cases;
    auto onto = [&](int country, int holder) {
        const int row = landOf(country);
        const auto [column, hexRow] = s.freeLand.at(holder);
        cases.push_back({"a land unit of country " + std::to_string(country) + " on a free hex of country " +
                             std::to_string(holder),
                         "land_units.csv", Fields(row, {{kUnitColumn, std::to_string(column)}, {kUnitRow, std::to_string(hexRow)}}),
                         {"land_units.csv line " + std::to_string(LineOfRow(land, row)) + ", field Hex X, Hex Y",
                          "held by country " + std::to_string(holder) + ", which is neither its own nor an ally"}});
    };
    for (int neutral : {kSweden, kSwitzerland, kIreland, kSovietUnion}) onto(kGermany, neutral);
    onto(kUk, kGermany);
    const int homeFleet = RowWhere(fleets, [&](int r) { return FieldText(fleets, r, 1) == "Home Fleet"; });
    const std::string kiel = FieldText(nodes, KielRow(nodes), 0);
    cases.push_back({"the Home Fleet in Kiel", "fleets.csv", Fields(homeFleet, {{kFleetNode, kiel}}),
                     {"fleets.csv line " + std::to_string(LineOfRow(fleets, homeFleet)) + ", field Sea node ID",
                      "lies in port Kiel (node " + kiel + "), held by country 4, its enemy"}});
    RunCases(cases);
}

// A commander leads one unit, of his country and his arm; one the save names but does not hold leaves the
// unit without him, said in a WARNING with the row's place.
TEST_F(SaveContradictions, ACommanderOfTwoUnitsOfAnotherCountryOrArmIsRefused) {
    const cEuropeSaves& s = *saves_;
    const std::string land = s.Read("land_units.csv"), commanders = s.Read("commanders.csv");
    const int leading = RowWhere(land, [&](int r) { return FieldText(land, r, kLandCommander) != "-1"; });
    const std::string owner = FieldText(land, leading, kUnitOwner);
    const int other = RowWhere(land, [&](int r) {
        // After it: the row read second is the one refused.
        return r > leading && FieldText(land, r, kUnitOwner) == owner && FieldText(land, r, kLandCommander) == "-1" &&
               FieldText(land, r, kUnitType) != "60";
    });
    // A general of another country, and an admiral (his ship's row comes later: the corps names him first).
    const int foreign = RowWhere(commanders, [&](int r) {
        return FieldText(commanders, r, 3) == "0" && FieldText(commanders, r, 2) != owner;
    });
    const int admiral = RowWhere(commanders, [&](int r) { return FieldText(commanders, r, 3) == "2"; });
    const int sailorsCorps = RowWhere(land, [&](int r) {
        return FieldText(land, r, kUnitOwner) == FieldText(commanders, admiral, 2) && FieldText(land, r, kUnitType) != "60";
    });
    const std::string place = "land_units.csv line " + std::to_string(LineOfRow(land, other)) +
                              ", field CommanderID (-1=no commander assigned)";
    // The leading unit's commander marked as leading nobody: the computer would give him a second unit.
    const int led = RowWhere(commanders, [&](int r) { return FieldText(commanders, r, 0) == FieldText(land, leading, kLandCommander); });
    auto marked = [&](const char* state) {
        return sCase{std::string("a commander in state ") + state + " while a unit names him", "commanders.csv",
                     Fields(led, {{kCommanderState, state}}),
                     {"commanders.csv line " + std::to_string(LineOfRow(commanders, led)) +
                          ", field State [0=not assigned 1=on his way to HQ 2=assigned]",
                      std::string("is in state ") + state + ", yet",
                      "land_units.csv line " + std::to_string(LineOfRow(land, leading)) + ") names him"}};
    };
    RunCases({
        marked("0"),
        marked("1"),
        // The other way round: marked assigned while no unit names him. The rules give units only free commanders.
        {"a commander marked assigned whom no unit names", "land_units.csv", Fields(leading, {{kLandCommander, "-1"}}),
         {"commanders.csv line " + std::to_string(LineOfRow(commanders, led)) +
              ", field State [0=not assigned 1=on his way to HQ 2=assigned]",
          "is in state 2 (assigned), yet leads no unit"}},
        {"one commander leading two units", "land_units.csv",
         Fields(other, {{kLandCommander, FieldText(land, leading, kLandCommander)}}),
         {place, "already leads", "line " + std::to_string(LineOfRow(land, leading)) + ")"}},
        {"a commander of another country", "land_units.csv",
         Fields(other, {{kLandCommander, FieldText(commanders, foreign, 0)}}),
         {place, "serves country " + FieldText(commanders, foreign, 2) + ", the unit country " + owner}},
        {"a naval commander leading a corps", "land_units.csv",
         Fields(sailorsCorps, {{kLandCommander, FieldText(commanders, admiral, 0)}}),
         {"land_units.csv line " + std::to_string(LineOfRow(land, sailorsCorps)), "leads units of type 2"}},
    });
    // Not in commanders.csv: the unit loads without one.
    const std::wstring pattern = s.Damage("Missing", "land_units.csv", Fields(other, {{kLandCommander, "9999"}}));
    CapturedLog log;
    EXPECT_EQ(cEuropeSaves::LoadLine(pattern), L"");
    EXPECT_TRUE(log.Contains(DecodeUtf8("WARNING: data\\save\\Missing\\" + place.substr(0, place.find(',')) +
                                        ", field CommanderID (-1=no commander assigned): commander 9999 is not in "
                                        "commanders.csv")));
}

// An air row dropped by its documented rule (in reserve exactly when off the map) takes its commander with it
// to headquarters, said in a WARNING; kept assigned he would never lead again.
TEST_F(SaveContradictions, TheCommanderOfADroppedAirRowHeadsBackToHeadquarters) {
    const cEuropeSaves& s = *saves_;
    constexpr int kAirCommander = 8, kAirReserve = 15;
    const std::string air = s.Read("air_units.csv");
    const int row = RowWhere(air, [&](int r) {
        return FieldText(air, r, kAirReserve) == "0" && FieldText(air, r, kAirCommander) != "-1";
    });
    const int id = std::stoi(FieldText(air, row, kAirCommander));
    // Off the map but not in reserve: the row is dropped, its commander left marked assigned.
    const std::wstring pattern =
        s.Damage("Dropped", "air_units.csv", Fields(row, {{kUnitColumn, "-1"}, {kUnitRow, "-1"}}));
    CapturedLog log;
    FatalAsException fatal;
    cLoadedGame game;
    game.Load(pattern, true);
    EXPECT_TRUE(log.Contains(DecodeUtf8("WARNING: data\\save\\Dropped\\air_units.csv line " +
                                        std::to_string(LineOfRow(air, row)) +
                                        ", field Commander ID (-1 = no commander assigned): the row is dropped; its "
                                        "commander ")));
    const sCommander* commander = game->FindCommander(id);
    ASSERT_TRUE(commander);
    EXPECT_EQ(commander->state, kCommanderTravelling);
    EXPECT_EQ(commander->unit, nullptr);
}

// sea_nodes.csv: a port's ships on water of its own zone, ten fields, a size within its maximum.
TEST_F(SaveContradictions, ASeaNodeRowThatWouldRewriteTheMapIsRefused) {
    const cEuropeSaves& s = *saves_;
    const std::string nodes = s.Read("sea_nodes.csv"), cities = s.Read("cities.csv");
    const int kiel = KielRow(nodes);
    const int london = RowWhere(cities, [&](int r) { return FieldText(cities, r, 0) == "London"; });
    const std::string line = "sea_nodes.csv line " + std::to_string(LineOfRow(nodes, kiel));
    const int maxSize = std::stoi(FieldText(nodes, kiel, kNodeMaxSize));
    RunCases({
        {"Kiel's ships on London", "sea_nodes.csv",
         Fields(kiel, {{kNodeOwnColumn, FieldText(cities, london, 1)}, {kNodeOwnColumn + 1, FieldText(cities, london, 2)}}),
         {line + ", field Player unit hex X, Player unit hex Y", "which is land"}},
        {"Kiel's enemy ships on water of another zone", "sea_nodes.csv",
         Fields(kiel, {{kNodeOwnColumn + 2, std::to_string(s.seaColumn)}, {kNodeOwnColumn + 3, std::to_string(s.seaRow)}}),
         {line + ", field Enemy unit hex X, Enemy unit hex Y", "which is not beside the city"}},
        {"a row of eleven fields", "sea_nodes.csv",
         [&](const std::string& bytes) {
             std::vector<std::string> lines = TableLines(bytes);
             lines[static_cast<size_t>(LineOfRow(nodes, kiel) - 1)] += "7;";
             return JoinLines(lines);
         },
         {line + ", field 11: the row has more than 10 fields"}},
        {"a port size beyond its maximum", "sea_nodes.csv", Fields(kiel, {{kNodeSize, std::to_string(maxSize + 1)}}),
         {line + ", field Size current", "is above the maximum " + std::to_string(maxSize)}},
    });
}

// A port lies on its own city with its ships beside it, and sails only into the zones beside that city: ports
// that changed places (their places only, or all but the ID, or whole lines), and a port moved to an inland
// city made a port city, are refused in a scenario folder and in a save, naming the file.
TEST_F(SaveContradictions, APortInTheWrongSeaIsRefusedInAScenarioAndInASave) {
    const cEuropeSaves& s = *saves_;
    FatalAsException fatal;
    using Tables = std::map<std::string, std::string>;
    // The sea_nodes.csv row of a city's port: the node whose main hex is the city's.
    auto portRow = [](const Tables& t, const std::string& city) {
        const std::string& cities = t.at("cities.csv");
        const int c = RowWhere(cities, [&](int r) { return FieldText(cities, r, 0) == city; });
        const std::string& nodes = t.at("sea_nodes.csv");
        return RowWhere(nodes, [&](int r) {
            return FieldText(nodes, r, 4) == FieldText(cities, c, 1) && FieldText(nodes, r, 5) == FieldText(cities, c, 2);
        });
    };
    // Fields first to last of two rows of sea_nodes.csv exchanged; the rows' lines, one of which is refused.
    auto exchange = [&](Tables& t, const std::string& a, const std::string& b, int first, int last) {
        std::string& nodes = t["sea_nodes.csv"];
        const int ra = portRow(t, a), rb = portRow(t, b);
        const std::string before = nodes;
        for (int f = first; f <= last; ++f) {
            nodes = WithField(nodes, ra, f, FieldText(before, rb, f));
            nodes = WithField(nodes, rb, f, FieldText(before, ra, f));
        }
        return std::vector<int>{LineOfRow(before, ra), LineOfRow(before, rb)};
    };
    const struct {
        std::string what;
        std::function<std::vector<int>(Tables&)> damage;  // the lines of sea_nodes.csv of which one is named
        std::string fragment;
    } cases[] = {
        {"Athens and Dublin exchange places", [&](Tables& t) { return exchange(t, "Athens", "Dublin", 4, 9); },
         ", field Hex X, Hex Y: "},
        {"Newcastle and Taranto exchange all but their IDs",
         [&](Tables& t) { return exchange(t, "Newcastle", "Taranto", 1, 9); }, ", field Hex X, Hex Y: "},
        {"Athens and Dublin exchange whole lines",
         [&](Tables& t) {
             std::string& nodes = t["sea_nodes.csv"];
             const std::vector<int> lines{LineOfRow(nodes, portRow(t, "Athens")), LineOfRow(nodes, portRow(t, "Dublin"))};
             std::vector<std::string> all = TableLines(nodes);
             std::swap(all[static_cast<size_t>(lines[0] - 1)], all[static_cast<size_t>(lines[1] - 1)]);
             nodes = JoinLines(all);
             return lines;
         },
         ", field ID: "},
        {"landlocked Vienna made a port with Riga's node",
         [&](Tables& t) {
             std::string& cities = t["cities.csv"];
             const int vienna = RowWhere(cities, [&](int r) { return FieldText(cities, r, 0) == "Vienna"; });
             const int riga = RowWhere(cities, [&](int r) { return FieldText(cities, r, 0) == "Riga"; });
             const int node = portRow(t, "Riga");
             std::string& nodes = t["sea_nodes.csv"];
             nodes = WithField(WithField(nodes, node, 4, FieldText(cities, vienna, 1)), node, 5, FieldText(cities, vienna, 2));
             cities = WithField(WithField(cities, vienna, 3, "3"), riga, 3, "1");
             return std::vector<int>{LineOfRow(nodes, node)};
         },
         ", field Player unit hex X, Player unit hex Y: port "},
    };
    for (const bool saved : {false, true}) {
        for (size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(cases[i].what + (saved ? " in a save" : " in a scenario"));
            const std::string name = "Port" + std::to_string(i);
            std::string folder = "data/scenarios/" + name;
            std::wstring pattern = MakeFolderPattern(eGameFolder::kScenarios, DecodeUtf8(name));
            if (saved) {
                pattern = s.Damage(name, "", {});
                folder = "data/save/" + name;
            } else {
                std::filesystem::remove_all(s.Folder().Path(folder));
                std::filesystem::copy(s.Folder().Path("data/scenarios/Europe1939"), s.Folder().Path(folder),
                                      std::filesystem::copy_options::recursive);
            }
            Tables tables;
            for (const char* file : {"sea_nodes.csv", "cities.csv"}) tables[file] = s.Folder().Read(folder + "/" + file);
            const std::vector<int> lines = cases[i].damage(tables);
            for (const auto& [file, bytes] : tables) s.Folder().Put(folder + "/" + file, bytes);
            const std::string line = EncodeUtf8(FatalLineOf([&] {
                cLoadedGame game;
                game.Load(pattern, saved);
            }));
            std::string file = folder + "/sea_nodes.csv";
            std::replace(file.begin(), file.end(), '/', '\\');
            EXPECT_TRUE(line.starts_with("ERROR: " + file + " line ")) << line;
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](int n) {
                return line.find(" line " + std::to_string(n) + cases[i].fragment) != std::string::npos;
            })) << line;
        }
    }
}

// A port bears its city's name whatever its row says, in a scenario and in a save: a fleet at Taranto is never
// shown off Newcastle.
TEST_F(SaveContradictions, APortIsNamedAfterItsCity) {
    const cEuropeSaves& s = *saves_;
    FatalAsException fatal;
    const std::string cities = s.Read("cities.csv");
    const int taranto = RowWhere(cities, [&](int r) { return FieldText(cities, r, 0) == "Taranto"; });
    const std::string nodes = s.Read("sea_nodes.csv");
    const int row = RowWhere(nodes, [&](int r) {
        return FieldText(nodes, r, 4) == FieldText(cities, taranto, 1) && FieldText(nodes, r, 5) == FieldText(cities, taranto, 2);
    });
    const std::wstring pattern = s.Damage("PortName", "sea_nodes.csv", [&](const std::string& t) { return WithField(t, row, 1, "Newcastle"); });
    cLoadedGame game;
    game.Load(pattern, true);
    EXPECT_EQ(game->seaGraph.Node(std::stoi(FieldText(nodes, row, 0))).name, L"Taranto");
}

// Smaller contradictions: a sunk ship in a fleet, reserve units on the map or in a fleet, wars with oneself
// or on one side only, hexes inside the column range but off the map.
TEST_F(SaveContradictions, SmallerContradictionsAreRefusedNamingFileLineAndField) {
    const cEuropeSaves& s = *saves_;
    const std::string land = s.Read("land_units.csv"), air = s.Read("air_units.csv"), ships = s.Read("naval_units.csv");
    const std::string relations = s.Read("relations.csv");
    const int landRow = RowWhere(land, [&](int r) {
        return FieldText(land, r, kUnitColumn) != "-1" && FieldText(land, r, kLandTransporter) == "-1" &&
               FieldText(land, r, kUnitType) != "60";
    });
    const int airRow = RowWhere(air, [&](int r) { return FieldText(air, r, kUnitColumn) != "-1"; });
    const std::string landLine = "land_units.csv line " + std::to_string(LineOfRow(land, landRow));
    const std::string shipLine = "naval_units.csv line " + std::to_string(LineOfRow(ships, 0));
    const std::string offMap = "150";  // the map is 140 columns wide
    std::vector<sCase> cases = {
        {"a ship of 0 HP in its fleet", "naval_units.csv", Fields(0, {{kShipHp, "0"}}),
         {shipLine + ", field HP", "has 0 HP"}},
        {"a ship in reserve in its fleet", "naval_units.csv", Fields(0, {{kShipReserve, "1"}}),
         {shipLine + ", field In reserve [0=false 1=true]", "waits in the reserve, yet belongs to fleet"}},
        {"a land unit in reserve on the map", "land_units.csv", Fields(landRow, {{kLandReserve, "1"}}),
         {landLine + ", field InReserve [0=false 1=true]", "is in reserve, yet stands on hex"}},
        {"the United Kingdom at war with itself", "relations.csv", Fields(0, {{2, "1"}}),
         {"relations.csv line " + std::to_string(LineOfRow(relations, 0)) + ", field war with country 1",
          "never at war with itself"}},
        {"Italy at war with Poland, Poland not with Italy", "relations.csv", Fields(6, {{2 + 2, "1"}}),
         {"relations.csv line " + std::to_string(LineOfRow(relations, 6)) + ", field war with country 3",
          "country 7 is at war with country 3, but not country 3 with country 7"}},
        {"the United Kingdom and France, allies, at war", "relations.csv",
         [](const std::string& bytes) { return Fields(1, {{2 + 0, "1"}})(Fields(0, {{2 + 1, "1"}})(bytes)); },
         {"relations.csv line " + std::to_string(LineOfRow(relations, 0)) + ", field war with country 2",
          "countries 1 (United Kingdom) and 2 (France) are at war, yet both are in one alliance"}},
        {"Germany and Slovakia, allies, at war", "relations.csv",
         [](const std::string& bytes) { return Fields(4, {{2 + 3, "1"}})(Fields(3, {{2 + 4, "1"}})(bytes)); },
         {"relations.csv line " + std::to_string(LineOfRow(relations, 3)) + ", field war with country 5",
          "countries 4 (Germany) and 5 (Slovakia) are at war"}},
        {"an air unit's supply source off the map", "air_units.csv", Fields(airRow, {{11, offMap}}),
         {"air_units.csv line " + std::to_string(LineOfRow(air, airRow)) + ", field Supply source X, Supply source Y",
          "hex (150, "}},
    };
    for (const auto& [column, field] : {std::pair{11, "Supply source X, Supply source Y"}, {20, "AI - targetX, AI - targetY"},
                                        {22, "AI- ultimate target X, AI - ultimate targetY"}, {30, "Last X, Last Y"}})
        cases.push_back({std::string("a land unit's ") + field + " off the map", "land_units.csv",
                         Fields(landRow, {{column, offMap}}), {landLine + ", field " + field, "hex (150, "}});
    RunCases(cases);
}

// A country out of the game holds nothing: Estonia made inactive as the rules leave an annexed country (its
// land the Soviet Union's, its forces gone), but still owning Tallinn's hex, or a convoy.
TEST_F(SaveContradictions, AnInactiveCountryOwningACityHexOrAConvoyIsRefused) {
    const cEuropeSaves& s = *saves_;
    constexpr int kEstonia = 25, kSovietUnion = 6, kTallinnColumn = 79, kTallinnRow = 34;
    auto annexed = [&](const std::string& name, bool ownsTallinn, bool ownsConvoy) {
        const std::wstring pattern = s.Damage(name, "", nullptr);
        const std::string dir = "data/save/" + name + "/";
        auto rewrite = [&](const std::string& file, const std::function<std::string(std::string)>& edit) {
            s.Folder().Put(dir + file, edit(s.Read(file)));
        };
        for (const char* file : {"land_units.csv", "air_units.csv", "naval_units.csv", "fleets.csv"})
            rewrite(file, [](const std::string& bytes) {
                std::vector<std::string> lines = TableLines(bytes);
                std::erase_if(lines, [](const std::string& l) {
                    return !l.empty() && l[0] != '#' && FieldText(l, 0, kUnitOwner) == std::to_string(kEstonia);
                });
                return JoinLines(lines);
            });
        rewrite("countries.csv", [](const std::string& bytes) { return WithField(bytes, kEstonia - 1, kCountryActive, "0"); });
        if (ownsConvoy)
            rewrite("convoys.csv", [](const std::string& bytes) { return WithField(bytes, 0, 1, std::to_string(kEstonia)); });
        cMap map(pattern);
        for (int column = 0; column < map.GetWidth(); ++column)
            for (int row = 0; row < map.GetHeight(); ++row) {
                sHex& hex = map.GetHex(column, row);
                if (hex.controller == kEstonia) hex.controller = kSovietUnion;
                if (hex.owner == kEstonia) hex.owner = kSovietUnion;
            }
        if (ownsTallinn) map.GetHex(kTallinnColumn, kTallinnRow).owner = kEstonia;
        EXPECT_TRUE(map.WriteFile(s.Folder().Path(dir + "map.brv")));
        // The manifest would refuse the changed files first: this save is one of an older program.
        s.RemoveManifest(name);
        return EncodeUtf8(cEuropeSaves::LoadLine(pattern));
    };
    EXPECT_EQ(annexed("Annexed", false, false), "") << "Estonia annexed as the rules leave it loads";
    const std::string tallinn = annexed("Tallinn", true, false);
    EXPECT_NE(tallinn.find("countries.csv, field IsActive? of country 25 (Estonia): the country is not active, yet it "
                           "owns the hex (79, 34) of city Tallinn"),
              std::string::npos)
        << tallinn;
    const std::string convoy = annexed("Convoy", false, true);
    EXPECT_NE(convoy.find("convoys.csv line " + std::to_string(LineOfRow(s.Read("convoys.csv"), 0)) +
                          ", field Owner ID: country 25 (Estonia) is not active, yet it owns convoy"),
              std::string::npos)
        << convoy;
}

// A unit aboard rides a cargo ship of its own country, and is no harbour: Germany's corps embarked by an event,
// then handed to another country or turned into an artificial harbour by hand.
TEST_F(SaveContradictions, AUnitAboardAShipItCannotRideIsRefused) {
    const cEuropeSaves& s = *saves_;
    constexpr int kGermany = 4, kUk = 1;
    {
        FatalAsException fatal;
        CapturedLog log;
        cLoadedGame game;
        game.Load(cEuropeSaves::Pattern("Base"), true);
        int zone = 0;
        for (const sWezelGrafuMorz& node : game->seaGraph.Nodes())
            if (!node.IsPort() && zone == 0) zone = node.id;
        sEventEffect e;
        e.method = L"SeaNode.AddLandUnit";
        e.line = 1;
        e.paramString[0] = L"Embarked";
        const double params[] = {double(zone), kCargoShip, kGermany, 1, 1, 100};
        for (size_t k = 0; k < std::size(params); ++k) e.param[k] = params[k];
        dynamic_cast<cEventManager&>(*game->eventManager).ExecuteEffect(e, *game);
        ASSERT_EQ(game->units.landUnitsOnTransports.size(), 1u);
        ASSERT_TRUE(game.Save(L"data\\save\\Aboard"));
    }
    EXPECT_EQ(cEuropeSaves::LoadLine(cEuropeSaves::Pattern("Aboard")), L"") << "the save as the game wrote it";
    const GameFolder& folder = s.Folder();
    const std::string land = folder.Read("data/save/Aboard/land_units.csv");
    const int aboard = RowWhere(land, [&](int r) { return FieldText(land, r, kLandTransporter) != "-1"; });
    const std::string where = "land_units.csv line " + std::to_string(LineOfRow(land, aboard));
    const struct {
        const char* what;
        int column;
        std::string value;
        std::vector<std::string> fragments;
    } cases[] = {
        {"the corps handed to the United Kingdom, its ship not", kUnitOwner, std::to_string(kUk),
         {where + ", field Country ID", "of country 1 rides", "of country 4"}},
        {"the corps made an artificial harbour", kUnitType, "60",
         {where + ", field Type", "is an artificial harbour (type 60), yet it rides"}},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "Aboard" + std::to_string(index++);
        std::filesystem::remove_all(folder.Path("data/save/" + name));
        std::filesystem::copy(folder.Path("data/save/Aboard"), folder.Path("data/save/" + name),
                              std::filesystem::copy_options::recursive);
        folder.Put("data/save/" + name + "/land_units.csv", WithField(land, aboard, c.column, c.value));
        const std::string line = EncodeUtf8(cEuropeSaves::LoadLine(cEuropeSaves::Pattern(name)));
        EXPECT_TRUE(line.starts_with("ERROR: data\\save\\" + name + "\\")) << line;
        for (const std::string& fragment : c.fragments) EXPECT_NE(line.find(fragment), std::string::npos) << line;
    }
}

// What the rules allow and play reaches loads, said in a WARNING with the row's place: a British convoy from
// Kiel, a port taken from it (it does not sail until the port is friendly again).
TEST_F(SaveContradictions, AHarmlessOddityLoadsWithAWarning) {
    const cEuropeSaves& s = *saves_;
    const std::string convoys = s.Read("convoys.csv"), nodes = s.Read("sea_nodes.csv");
    const int british = RowWhere(convoys, [&](int r) { return FieldText(convoys, r, 1) == "1"; });
    const std::string kiel = FieldText(nodes, KielRow(nodes), 0);
    const struct {
        const char* what;
        std::string file;
        cEuropeSaves::Edit edit;
        std::string warning;
    } cases[] = {
        {"a British convoy from Kiel", "convoys.csv", Fields(british, {{4, kiel}}),
         "convoys.csv line " + std::to_string(LineOfRow(convoys, british)) + ", field Departure port ID: convoy " +
             FieldText(convoys, british, 0) + " of country 1 (United Kingdom) departs from Kiel, which country 4 holds"},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "Odd" + std::to_string(index++);
        CapturedLog log;
        EXPECT_EQ(cEuropeSaves::LoadLine(s.Damage(name, c.file, c.edit)), L"");
        EXPECT_TRUE(log.Contains(DecodeUtf8("WARNING: data\\save\\" + name + "\\" + c.warning)));
    }
}

void SaveContradictions::RunCases(const std::vector<sCase>& cases) {
    const cEuropeSaves& s = *saves_;
    for (size_t i = 0; i < cases.size(); ++i) {
        const sCase& c = cases[i];
        SCOPED_TRACE(c.what);
        const std::string name = "Case" + std::to_string(i);
        const std::wstring pattern = s.Damage(name, c.file, c.edit);
        if (c.file == "reports.dat") s.RemoveManifest(name);
        const std::string line = EncodeUtf8(cEuropeSaves::LoadLine(pattern));
        EXPECT_TRUE(line.starts_with("ERROR: ")) << line;
        EXPECT_NE(line.find("data\\save\\Case" + std::to_string(i) + "\\"), std::string::npos) << line;
        for (const std::string& fragment : c.fragments) EXPECT_NE(line.find(fragment), std::string::npos) << line;
    }
}

// A file missing, or standing as a folder, or a table the scenario's tables no longer match: the line names the
// file in English, where the log keeps its own line.
TEST_F(SaveContradictions, AMissingOrLostFileIsNamed) {
    const cEuropeSaves& s = *saves_;
    const std::string cities = s.Read("cities.csv"), land = s.Read("land_units.csv");
    struct sCase {
        const char* what;
        std::function<std::wstring(const std::string& name)> damage;
        std::string fragment;  // after "ERROR: "
    };
    const sCase cases[] = {
        {"commanders.csv missing", [&](const std::string& n) { return s.Remove(n, "commanders.csv", false); },
         "data\\save\\@\\commanders.csv is missing"},
        {"relations.csv a folder", [&](const std::string& n) { return s.Remove(n, "relations.csv", true); },
         "data\\save\\@\\relations.csv is a folder"},
        {"topography.csv missing", [&](const std::string& n) { return s.Remove(n, "topography.csv", false); },
         "data\\save\\@\\topography.csv is missing"},
        {"cities_supply_info.csv missing", [&](const std::string& n) { return s.Remove(n, "cities_supply_info.csv", false); },
         "data\\save\\@\\cities_supply_info.csv is missing"},
        {"ai_data.csv missing", [&](const std::string& n) { return s.Remove(n, "ai_data.csv", false); },
         "data\\save\\@\\ai_data.csv is missing"},
        {"a city of the city graph lost from cities.csv",
         [&](const std::string& n) {
             return s.Damage(n, "cities.csv", [](const std::string& bytes) {
                 std::vector<std::string> lines = TableLines(bytes);
                 // The first city that is neither a port nor a resources site (types 1 and 0 are linked by land).
                 const auto city = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
                     return !l.empty() && l[0] != '#' && (FieldText(l, 0, 3) == "0" || FieldText(l, 0, 3) == "1");
                 });
                 lines.erase(city);
                 return JoinLines(lines);
             });
         },
         "data\\save\\@\\cities.csv has no city at"},
        {"a hex owned by no country",
         [&](const std::string& n) {
             const std::wstring pattern = s.Damage(n, "", nullptr);
             cMap map(pattern);
             const int row = RowWhere(land, [&](int r) { return FieldText(land, r, kUnitColumn) != "-1"; });
             map.GetHex(std::stoi(FieldText(land, row, kUnitColumn)), std::stoi(FieldText(land, row, kUnitRow))).owner = 99;
             EXPECT_TRUE(map.WriteFile(s.Folder().Path("data/save/" + n + "/map.brv")));
             // The manifest would refuse the changed map first: this save is one of an older program.
             s.RemoveManifest(n);
             return pattern;
         },
         "data\\save\\@\\map.brv: the owner of hex ("},
    };
    int index = 0;
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "Lost" + std::to_string(index++);
        std::string fragment = "ERROR: " + c.fragment;
        fragment.replace(fragment.find('@'), 1, name);
        CapturedLog log;
        const std::string line = EncodeUtf8(cEuropeSaves::LoadLine(c.damage(name)));
        EXPECT_TRUE(line.starts_with(fragment)) << line;
        EXPECT_EQ(line.find("Blad"), std::string::npos) << line;
        EXPECT_EQ(line.find("load_error"), std::string::npos) << "a raw key: " << line;
        EXPECT_EQ(line.find("(not_exists?)"), std::string::npos) << "a raw key: " << line;
    }
}

// A save may hold the largest ID its tables take, of every kind: the next object of that kind takes an ID a save
// can hold again (a free one), and the game saves and loads.
TEST_F(SaveContradictions, TheLargestIdLeavesRoomForTheNextObject) {
    const cEuropeSaves& s = *saves_;
    const std::string top = std::to_string(kMaxObjectId);
    constexpr int kGermany = 4;
    // The effect that makes the next object of a kind, with its parameters.
    auto effect = [](cGame& game, const wchar_t* method, std::vector<double> params) {
        sEventEffect e;
        e.method = method;
        e.line = 1;
        e.paramString[0] = L"Next";
        for (size_t k = 0; k < params.size(); ++k) e.param[k] = params[k];
        dynamic_cast<cEventManager&>(*game.eventManager).ExecuteEffect(e, game);
    };
    struct sRef {
        std::string file;
        int column;
    };
    struct sCase {
        const char* what;
        std::string file;               // its first row takes the largest ID
        std::vector<sRef> refs;         // the columns of other tables that name the object by its ID
        std::function<int(cGame&)> make;  // makes the next object of the kind; its ID
        std::function<std::vector<int>(cGame&)> ids;  // the IDs of the kind
    };
    auto unitIds = [](const auto&... lists) {
        std::vector<int> ids;
        (..., [&] {
            for (const cUnit* unit : lists) ids.push_back(unit->id);
        }());
        return ids;
    };
    const std::vector<sCase> cases = {
        {"a land unit", "land_units.csv", {},
         [&](cGame& g) {
             effect(g, L"Hex.AddLandUnit", {-1, -1, kGermany, 0, 1, 50});
             return g.units.landAirPool.back()->id;
         },
         [&](cGame& g) {
             std::vector<int> ids = unitIds(g.units.landUnits, g.units.landUnitsOnTransports, g.units.landUnitsOnAmphibious);
             for (const cUnit* unit : g.units.landAirPool)
                 if (unit->GetCategory() == kCategoryLand) ids.push_back(unit->id);
             return ids;
         }},
        {"an air unit", "air_units.csv", {},
         [&](cGame& g) {
             effect(g, L"Hex.AddAirUnit", {kGermany, -1, -1, 20, 1, 50});
             return g.units.landAirPool.back()->id;
         },
         [&](cGame& g) {
             std::vector<int> ids = unitIds(g.units.airUnits);
             for (const cUnit* unit : g.units.landAirPool)
                 if (unit->GetCategory() == kCategoryAir) ids.push_back(unit->id);
             return ids;
         }},
        {"a ship", "naval_units.csv", {{"land_units.csv", kLandTransporter}},
         [&](cGame& g) {
             effect(g, L"Hex.AddNavalUnit", {kGermany, 40});
             return g.units.navalPool.back()->id;
         },
         [&](cGame& g) { return unitIds(g.units.navalUnits, g.units.navalPool); }},
        {"a fleet", "fleets.csv", {{"naval_units.csv", 4}},
         [&](cGame& g) {
             // A sea zone without a German fleet: the ship placed there forms a fleet of its own.
             int zone = 0;
             for (const sWezelGrafuMorz& node : g.seaGraph.Nodes())
                 if (!node.IsPort() && zone == 0 &&
                     std::none_of(g.fleets.begin(), g.fleets.end(),
                                  [&](const cFleet* f) { return f->owner == kGermany && f->node == node.id; }))
                     zone = node.id;
             const size_t before = g.fleets.size();
             effect(g, L"SeaNode.AddNavalUnit", {double(zone), kGermany, 40});
             EXPECT_EQ(g.fleets.size(), before + 1);
             return g.fleets.back()->id;
         },
         [&](cGame& g) {
             std::vector<int> ids;
             for (const cFleet* fleet : g.fleets) ids.push_back(fleet->id);
             return ids;
         }},
        {"a convoy", "convoys.csv", {},
         [&](cGame& g) {
             std::vector<cCity*> ports;
             for (cCity* city : g.cities)
                 if (city->IsPort() && ports.size() < 2) ports.push_back(city);
             return g.convoyTable->AddConvoyBetween(kGermany, 0, 1, ports.at(0), ports.at(1), g.units.nextIds);
         },
         [&](cGame& g) {
             std::vector<int> ids;
             for (const auto& country : g.convoyTable->AllConvoys())
                 for (const sConvoy& convoy : country) ids.push_back(convoy.id);
             return ids;
         }},
        {"a commander", "commanders.csv",
         {{"land_units.csv", 15}, {"air_units.csv", 8}, {"naval_units.csv", 7}},
         [&](cGame& g) {
             effect(g, L"Commander.AddNew", {kGermany, 1, 0});
             return g.units.commanders.back()->id;
         },
         [&](cGame& g) {
             std::vector<int> ids;
             for (const sCommander* commander : g.units.commanders) ids.push_back(commander->id);
             return ids;
         }},
    };
    FatalAsException fatal;
    int index = 0;
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "Top" + std::to_string(index++);
        const std::string old = FieldText(s.Read(c.file), 0, 0);
        s.Damage(name, c.file, [&](const std::string& bytes) { return WithField(bytes, 0, 0, top); });
        for (const sRef& ref : c.refs) {
            std::string bytes = s.Read(ref.file);
            for (int row = 0; row < DataRows(bytes); ++row)
                if (FieldText(bytes, row, ref.column) == old) bytes = WithField(bytes, row, ref.column, top);
            s.Folder().Put("data/save/" + name + "/" + ref.file, bytes);
        }
        s.RemoveManifest(name);
        CapturedLog log;
        {
            cLoadedGame game;
            game.Load(cEuropeSaves::Pattern(name), true);
            std::vector<int> before = c.ids(*game);
            ASSERT_NE(std::find(before.begin(), before.end(), kMaxObjectId), before.end()) << "the largest ID is not loaded";
            for (int k = 0; k < 2; ++k) {
                const int id = c.make(*game);
                EXPECT_GE(id, 1);
                EXPECT_LE(id, kMaxObjectId);
                EXPECT_EQ(std::count(before.begin(), before.end(), id), 0) << id << " is taken";
                before.push_back(id);
            }
            EXPECT_EQ(c.ids(*game).size(), before.size());
            ASSERT_TRUE(game.Save(DecodeUtf8("data\\save\\" + name + "Again")));
        }
        EXPECT_EQ(cEuropeSaves::LoadLine(cEuropeSaves::Pattern(name + "Again")), L"");
    }
}

// A ship deployed late has a lower ID than the ships listed before it; the save lists the ships as the load
// orders them, so a loaded save saves again byte for byte.
TEST_F(SaveContradictions, ALoadedSaveSavesAgainByteForByte) {
    FatalAsException fatal;
    {
        cLoadedGame game;
        game.Load(cEuropeSaves::Pattern("Base"), true);
        std::vector<cJednostkaMorska*>& ships = game->units.navalUnits;
        ASSERT_GT(ships.size(), 2u);
        std::rotate(ships.begin(), ships.begin() + 1, ships.end());
        ASSERT_TRUE(game.Save(L"data\\save\\Played"));
    }
    cLoadedGame again;
    again.Load(cEuropeSaves::Pattern("Played"), true);
    ASSERT_TRUE(again.Save(L"data\\save\\Again"));
    const GameFolder& folder = saves_->Folder();
    const auto played = Snapshot(folder.Path("data/save/Played"));
    ASSERT_EQ(played.size(), kSaveSetFileCount + 1);  // and the manifest
    EXPECT_TRUE(played == Snapshot(folder.Path("data/save/Again")));
    EXPECT_EQ(played.at("naval_units.csv"), folder.Read("data/save/Again/naval_units.csv"));
}

}  // namespace
