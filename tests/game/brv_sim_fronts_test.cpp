// brv sim on two small wars of ours against a passive human seat: the computer in contact takes an empty
// city and assaults at its odds, and a badly outnumbered front draws the spare units of the rear.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/report_log.h"
#include "game_fixture.h"
#include "kit/text_codec.h"
#include "map/map_file.h"

namespace {

// Ten columns by six rows of plain: Arland (1, the idle human) holds columns 0-4, Borvia (2, the computer)
// columns 5-9.
const char kWarMap[] =
    "size 10 6\ncountries 3\nterrain\n..........\n..........\n..........\n..........\n..........\n..........\n"
    "controller\n1111122222\n1111122222\n1111122222\n1111122222\n1111222222\n1111222222\n";

std::string Lines(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) text += row + "\r\n";
    return text;
}

// A countries.csv row with the strategic movement points set.
std::string CountryRow(int id, const std::string& name, int alliance, int politicalStrength, bool human, int smp) {
    std::vector<std::string> fields(70, "0");
    fields[0] = std::to_string(id);
    fields[1] = "1";
    fields[2] = name;
    fields[7] = std::to_string(alliance);
    fields[11] = std::to_string(politicalStrength);
    fields[13] = human ? "1" : "0";
    for (int tech = 14; tech <= 20; ++tech) fields[static_cast<size_t>(tech)] = "1";
    fields[23] = std::to_string(smp);
    fields[69] = name;
    std::string row;
    for (const auto& field : fields) row += field + ";";
    return row;
}

// A land_units.csv row: an infantry unit at full action points, supplied by the city at (sc, sr).
std::string Unit(int id, const std::string& name, int owner, int column, int row, int percent, int sc, int sr) {
    return std::to_string(id) + ";" + name + ";" + std::to_string(owner) + ";" + std::to_string(column) + ";" +
           std::to_string(row) + ";0;1;" + std::to_string(percent) + ";10;0;0;" + std::to_string(sc) + ";" +
           std::to_string(sr) + ";10;-1;-1;0;0;0;0;-1;-1;-1;-1;10;0;0;-1;0;0;" + std::to_string(column) + ";" +
           std::to_string(row) + ";0;";
}

struct sCity {
    std::string name;
    int column, row, type, owner;
};

// Writes the scenario (and with `saved` the saved game data/save/<name>1 of it, which carries the
// strategic groups) into the fixture's game folder.
void PutWar(const sGameFixtureFolder& fixture, const std::string& name, const std::vector<sCity>& cities,
            const std::vector<std::pair<std::string, std::string>>& links, const std::vector<std::string>& units,
            bool saved) {
    const GameFolder& f = fixture.folder;
    cMap map;
    sMapSourceError error;
    ASSERT_TRUE(BuildMapFromSource(kWarMap, map, error)) << error.line;
    std::vector<std::string> folders{"data/scenarios/" + name + "/"};
    if (saved) folders.push_back("data/save/" + name + "1/");
    for (const std::string& dir : folders) {
        // A saved game takes the fixture's saved tables: its computer's data names every country.
        const std::string from = dir.starts_with("data/save/") ? "data/save/Fix1/" : "data/scenarios/Fix/";
        for (const char* table : {"relations.csv", "losses.csv", "sea_nodes.csv", "flags.txt", "commanders.csv",
                                  "air_units.csv", "fleets.csv", "naval_units.csv", "unit_names.csv", "convoys.csv",
                                  "ai_data.csv", "PlayerDefinedPlaces.txt"})
            f.Put(dir + table, f.Read(from + table));
        f.Put(dir + "countries.csv", GameCountriesCsv({CountryRow(1, "Arland", 4, 5, true, 0),
                                                       CountryRow(2, "Borvia", 5, 3, false, 100),
                                                       GameCountryRow(3, "Placeholder", 0, -1)}));
        f.Put(dir + "map.brv", EncodeMapFile(map));
        std::vector<std::string> rows{"#Name;Hex X;Hex Y;Type;Victory Points;Production Points;Supply;PP Losses"};
        std::string supply = "# cities supply info:\r\n", convoy = "# cities convoy info:\r\n";
        for (const sCity& c : cities) {
            rows.push_back(c.name + ";" + std::to_string(c.column) + ";" + std::to_string(c.row) + ";" +
                           std::to_string(c.type) + ";2;1.000000;10;0;");
            supply += std::to_string(c.column) + ";" + std::to_string(c.row) + ";10;10;0;\r\n";
            convoy += std::to_string(c.column) + ";" + std::to_string(c.row) + ";0;0;0;\r\n";
        }
        f.Put(dir + "cities.csv", Lines(rows));
        f.Put(dir + "land_units.csv", Lines(std::vector<std::string>{"#Land units"}) + Lines(units));
        // Each side's cities make one strategic group.
        std::string topography = "#Topography of terrain at the beginning of turn:\r\n";
        for (int id = 1; id <= 3; ++id) {
            topography += "Country;" + std::to_string(id) + ";\r\nNew Group;\r\n";
            for (const sCity& c : cities)
                if (c.owner == id) topography += "City;" + std::to_string(c.column) + ";" + std::to_string(c.row) + ";\r\n";
        }
        f.Put(dir + "topography.csv", saved ? topography : "#\r\n");
        f.Put(dir + "cities_supply_info.csv", saved ? supply : "#\r\n");
        f.Put(dir + "cities_convoy_info.csv", saved ? convoy : "#\r\n");
    }
    const std::string scenario = "data/scenarios/" + name + "/";
    f.Put(scenario + "consts.csv", f.Read("data/scenarios/Fix/consts.csv"));
    f.Put(scenario + "sea_edges.csv", "#From;To;Gate X;Gate Y\r\n");
    std::vector<std::string> diagram{"#From X;From Y;To X;To Y;Type"};
    auto at = [&](const std::string& city) {
        for (const sCity& c : cities)
            if (c.name == city) return std::to_string(c.column) + ";" + std::to_string(c.row);
        return std::string("-1;-1");
    };
    for (const auto& [a, b] : links) {
        diagram.push_back(at(a) + ";" + at(b) + ";0");
        diagram.push_back(at(b) + ";" + at(a) + ";0");
    }
    f.Put(scenario + "cities_diagram.csv", Lines(diagram));
    const std::string info = "[Save]\r\nScenarioName = " + name +
                             "\r\nTurn = 1\r\nImpulse = 1\r\nGameMonth = 9\r\nGameYear = 1939\r\n[Duration]\r\nTurns = "
                             "100\r\n[Map]\r\nSmallUnitsSize = 1\r\nLargeUnitsSize = 2\r\n";
    f.Put(scenario + "Info.ini", info);
    if (saved) {
        f.Put("data/save/" + name + "1/Info.ini", info);
        f.Put("data/save/" + name + "1/reports.dat", std::string("BrVv1\0\0\0\0", 9));
        f.Put("data/save/" + name + "1/auto_events.csv", "");
    }
}

bool BrvBuilt() { return std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv"); }

// The "ai ..." lines of the country, each as its key=value map.
std::vector<std::map<std::string, int>> AiLines(const std::string& out, int country) {
    std::vector<std::map<std::string, int>> lines;
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        const std::string line = out.substr(start, end - start);
        start = end + 1;
        if (!line.starts_with("ai ")) continue;
        std::map<std::string, int> values;
        size_t at = 3;
        while (at < line.size()) {
            size_t space = line.find(' ', at);
            if (space == std::string::npos) space = line.size();
            const std::string pair = line.substr(at, space - at);
            const size_t eq = pair.find('=');
            // Counts only: a list such as attacked= (the owners fought, "-" for none) is no number.
            const std::string value = eq == std::string::npos ? std::string() : pair.substr(eq + 1);
            const bool number = value.find_first_of("0123456789") != std::string::npos &&
                                value.find_first_not_of("0123456789", value[0] == '-' ? 1 : 0) == std::string::npos;
            if (number)
                values[pair.substr(0, eq)] = std::stoi(value);
            at = space + 1;
        }
        if (values["country"] == country) lines.push_back(values);
    }
    return lines;
}

}  // namespace

TEST(BrvSimFronts, InContactTheComputerTakesAnEmptyCityAndAssaultsAtItsOdds) {
    if (!BrvBuilt()) GTEST_SKIP() << "brv is not built";
    sGameFixtureFolder fixture;
    // The English texts, for the combat reports.
    fixture.folder.Put("lang_ENG.db", ReadBytes(std::string(BRV_GAME_DIR) + "/lang_ENG.db"));
    // Emptyton (4,2) is Arland's and empty; a weak Arland unit stands at (3,4), Borvia's army at the border.
    PutWar(fixture, "Contact",
           {{"Ashford", 1, 2, 0, 1}, {"Emptyton", 4, 2, 1, 1}, {"Brim", 7, 4, 1, 2}, {"Borgrad", 8, 2, 0, 2}},
           {{"Ashford", "Emptyton"}, {"Emptyton", "Borgrad"}, {"Emptyton", "Brim"}, {"Brim", "Borgrad"}},
           {Unit(1, "Ash Guard", 1, 1, 2, 100, 1, 2), Unit(2, "Border Rifles", 1, 3, 4, 30, 1, 2),
            Unit(3, "Borvia First", 2, 5, 2, 100, 8, 2), Unit(4, "Borvia Second", 2, 5, 3, 100, 8, 2),
            Unit(5, "Borvia Third", 2, 4, 4, 100, 8, 2), Unit(6, "Borvia Fourth", 2, 4, 5, 100, 8, 2)},
           false);
    const sToolRun run = RunBrv(
        "sim data/scenarios/Contact --impulses 3 --seed 5 --idle-human 1 --ai-stats --check --save-to data/save/After");
    ASSERT_EQ(run.code, 0) << run.out << run.err;
    EXPECT_NE(run.out.find(" violations=0 "), std::string::npos);
    const auto lines = AiLines(run.out, 2);
    ASSERT_FALSE(lines.empty()) << run.out;
    int captures = 0, attacks = 0;
    for (const auto& line : lines) {
        captures += line.at("captures");
        attacks += line.at("attacks");
        EXPECT_EQ(line.at("refused"), 0);
        EXPECT_EQ(line.at("war"), 1);
        EXPECT_GE(line.at("fronts"), 1);
    }
    EXPECT_GE(captures, 1);
    EXPECT_GE(attacks, 1);
    // The assaults' reports: Borvia attacked only at its preferred odds (one side 4:1, several 5:1, or 3:1
    // after air strikes, which it has no bombers for), and the defender lost strength.
    const std::vector<sReport> reports =
        cReportLog::Decode(fixture.folder.Read("data/save/After/reports.dat"), L"reports.dat");
    int assaults = 0;
    for (const sReport& report : reports) {
        if (report.kind != kReportLandAttack || report.countryId != 2) continue;
        ++assaults;
        const size_t at = report.text.find(L"Odds column: ");
        ASSERT_NE(at, std::wstring::npos) << EncodeUtf8(report.text);
        EXPECT_GE(std::stoi(report.text.substr(at + 13)), 4) << EncodeUtf8(report.text);
    }
    EXPECT_GE(assaults, 1);
    const std::string units = fixture.folder.Read("data/save/After/land_units.csv");
    EXPECT_EQ(units.find(";Border Rifles;1;3;4;0;1;30;"), std::string::npos) << units;
}

TEST(BrvSimFronts, AWeakFrontDrawsTheSpareUnitsOfTheRear) {
    if (!BrvBuilt()) GTEST_SKIP() << "brv is not built";
    sGameFixtureFolder fixture;
    // Borvia's Frontburg (6,2) holds one unit at 20 % against four full Arland units; its rear city
    // Rearholm (9,5) has three spare full units far from any Arland unit.
    PutWar(fixture, "Weak",
           {{"Westgate", 2, 2, 0, 1}, {"Frontburg", 6, 2, 0, 2}, {"Rearholm", 9, 5, 0, 2}},
           {{"Westgate", "Frontburg"}, {"Frontburg", "Rearholm"}},
           {Unit(1, "West One", 1, 3, 1, 100, 2, 2), Unit(2, "West Two", 1, 3, 2, 100, 2, 2),
            Unit(3, "West Three", 1, 3, 3, 100, 2, 2), Unit(8, "West Guard", 1, 2, 2, 100, 2, 2),
            Unit(4, "Front Guard", 2, 6, 2, 20, 6, 2),
            Unit(5, "Spare One", 2, 9, 4, 100, 9, 5), Unit(6, "Spare Two", 2, 8, 5, 100, 9, 5),
            Unit(7, "Spare Three", 2, 9, 5, 100, 9, 5)},
           true);
    // The log goes to standard error, which the human seat's autosave does not start over.
    const sToolRun run = RunBrv("sim data/save/Weak1 --saved --impulses 1 --seed 5 --idle-human 1 --ai-stats --check");
    ASSERT_EQ(run.code, 0) << run.out << run.err;
    const auto lines = AiLines(run.out, 2);
    ASSERT_FALSE(lines.empty()) << run.out;
    EXPECT_GE(lines.front().at("transfers"), 1);
    EXPECT_EQ(lines.front().at("refused"), 0);
    // The weak front gets its line of defence, and the supply cities their garrisons.
    EXPECT_GT(lines.front().at("line"), 0);
    EXPECT_GE(lines.front().at("garrisons"), 1);
    // The front was badly outnumbered before the transfers and is no longer after them.
    const std::wstring log = DecodeUtf8(run.err);
    const size_t saving = log.find(L"[AI] Borvia: Saving poorly defended fronts");
    ASSERT_NE(saving, std::wstring::npos) << run.out;
    const size_t done = log.find(L"Cannot find other units. Ending saving poorly defended front procedure.", saving);
    ASSERT_NE(done, std::wstring::npos);
    const std::wstring step = log.substr(saving, done - saving);
    EXPECT_NE(step.find(L"Stan frontu = 2"), std::wstring::npos);
    const size_t last = step.rfind(L"Stan frontu = ");
    EXPECT_LT(std::stoi(step.substr(last + 14)), 2) << EncodeUtf8(step);
}

// --cities: one line per change of a city's controller, in the impulse it happened. Borvia takes the empty
// Emptyton in its turn; at the impulse's end an event hands Westmoor to Borvia, which the next look finds only
// in the next impulse's turn (or, run for one impulse, after the run): both are the first impulse's.
TEST(BrvSimFronts, CitiesListEachChangeOfControllerInItsImpulse) {
    if (!BrvBuilt()) GTEST_SKIP() << "brv is not built";
    sGameFixtureFolder fixture;
    PutWar(fixture, "Handover",
           {{"Ashford", 1, 2, 0, 1}, {"Emptyton", 4, 2, 1, 1}, {"Westmoor", 0, 5, 1, 1}, {"Brim", 7, 4, 1, 2},
            {"Borgrad", 8, 2, 0, 2}},
           {{"Ashford", "Emptyton"}, {"Emptyton", "Borgrad"}, {"Emptyton", "Brim"}, {"Brim", "Borgrad"}},
           {Unit(1, "Ash Guard", 1, 1, 2, 100, 1, 2), Unit(3, "Borvia First", 2, 5, 2, 100, 8, 2),
            Unit(4, "Borvia Second", 2, 5, 3, 100, 8, 2)},
           false);
    fixture.folder.Put("data/scenarios/Handover/events/Handover.XML",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<events>\n"
                       "<event eventID=\"7\" countryID=\"2\" visibleByPlayer=\"0\" oneTimeChecking=\"1\">\n"
                       "  <title>Handover</title>\n  <beginDate day=\"1\" month=\"9\" year=\"1939\"/>\n"
                       "  <endDate day=\"1\" month=\"12\" year=\"1939\"/>\n  <condition><expression>\n"
                       "    <leftOperand method=\"Flag.GetValue\" param0=\"7\"/><operator value=\"equals\"/>"
                       "<rightOperand constValue=\"0\"/>\n  </expression></condition>\n"
                       "  <options><option optionID=\"1\" chanceAI=\"100\"><description>Take it</description><effects>\n"
                       "    <effect method=\"HexStripe.ChangeControllerAndOwner\" param0=\"0\" param1=\"5\" param2=\"1\" "
                       "param3=\"2\"/>\n    <effect method=\"Flag.SetValue\" param0=\"7\" param1=\"1\"/>\n"
                       "  </effects></option></options>\n</event>\n</events>\n");
    fixture.folder.Put("data/scenarios/Handover/event_files.txt",
                       "; events\r\ndata\\scenarios\\Handover\\events\\Handover.XML\r\n");
    for (const char* impulses : {"1", "2"}) {
        SCOPED_TRACE(impulses);
        const sToolRun run = RunBrv(std::string("sim data/scenarios/Handover --impulses ") + impulses +
                                    " --seed 5 --idle-human 1 --check --cities");
        ASSERT_EQ(run.code, 0) << run.out << run.err;
        // The impulse is counted as the computer's lines count it: the turn the first impulse played.
        const size_t turnAt = run.out.find(" turn=");
        ASSERT_NE(turnAt, std::string::npos) << run.out;
        const std::string first = "city impulse=" + std::to_string(std::atoi(run.out.c_str() + turnAt + 6));
        std::vector<std::string> lines;
        size_t start = 0;
        while (start < run.out.size()) {
            const size_t end = std::min(run.out.find('\n', start), run.out.size());
            if (run.out.compare(start, 5, "city ") == 0) lines.push_back(run.out.substr(start, end - start));
            start = end + 1;
        }
        // The first impulse's changes come first, in the order they happened; the second impulse may add more.
        ASSERT_GE(lines.size(), 2u) << run.out;
        EXPECT_EQ(lines[0], first + " hex=4,2 name=Emptyton from=1 to=2");
        EXPECT_EQ(lines[1], first + " hex=0,5 name=Westmoor from=1 to=2");
        for (size_t i = 2; i < lines.size(); ++i) EXPECT_EQ(lines[i].find(first + " "), std::string::npos) << lines[i];
    }
    // Without the option no city is listed.
    const sToolRun plain = RunBrv("sim data/scenarios/Handover --impulses 1 --seed 5 --idle-human 1");
    ASSERT_EQ(plain.code, 0) << plain.err;
    EXPECT_EQ(plain.out.find("\ncity "), std::string::npos) << plain.out;
}
