// scenario_make on the Europe 1939 sources: it writes the same files again, and a broken source fails with
// its file and line and leaves nothing half written.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// The scenario's sources are only copied from here, never edited in place. The tables in kBuilt
// are what a fresh run is compared with.
const fs::path kSource = fs::path(BRV_SOURCE_DIR) / "data" / "scenarios" / "Europe1939";
const fs::path kBuilt = fs::path(BRV_GAME_DIR) / "data" / "scenarios" / "Europe1939";

// The exit code is -1 when the tool could not be started or did not end by itself, for instance
// when a signal killed it. The output holds standard output and error together.
struct sRun {
    int code = 0;
    std::string output;
};

sRun RunTool(const fs::path& source, const fs::path& target) {
    // The command passes through the shell, so the paths are put in single quotes to keep spaces
    // intact and must contain no single quote themselves. Sending errors to the same stream lets
    // the tests search for the tool's messages in one string.
    const std::string command = std::string(BRV_TOOLS_DIR) + "/scenario_make '" + source.string() + "' '" +
                                target.string() + "' 2>&1";
    sRun run;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return {-1, ""};
    char chunk[4096];
    // The bytes are appended by count because fread puts no terminating zero. Reading goes on to
    // the end before pclose, so the tool is not held up by a full pipe.
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) run.output.append(chunk, n);
    const int status = ::pclose(pipe);
    // pclose returns a wait status, not the exit code, which has to be taken out of it and means
    // something only after a normal exit.
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A copy of the sources (with the constants table beside them) and a scenario folder holding the built map.
struct sWorkspace {
    // Must stay the first member: members are initialised in the order of their declaration, and
    // both paths below are made from it.
    TempDir dir;
    fs::path source = dir.path() / "Europe1939" / "source";
    fs::path target = dir.path() / "out";
    sWorkspace() {
        fs::create_directories(source);
        fs::create_directories(target);
        fs::copy(kSource / "source", source, fs::copy_options::recursive);
        // The table goes into the parent of the source folder, the same place it has in the
        // repository, since the tool is told only the source and target folders.
        fs::copy_file(kSource / "consts_table.txt", source.parent_path() / "consts_table.txt");
        // The target starts with the map alone, so a table found there after a run was written by
        // that run.
        fs::copy_file(kBuilt / "map.brv", target / "map.brv");
    }
    // Changes the first match only, so the searched text has to be long enough to hit the intended
    // spot. A text that is not found fails the test; otherwise the tool would run on unbroken
    // sources and the case would mislead.
    void Replace(const std::string& file, const std::string& from, const std::string& to) {
        std::string text = ReadBytes((source / file).string());
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        WriteBytes((source / file).string(), text.replace(at, from.size(), to));
    }
};

TEST(EuropeTool, WritesTheSameFilesAsTheBuild) {
    sWorkspace work;
    const sRun run = RunTool(work.source, work.target);
    ASSERT_EQ(run.code, 0) << run.output;
    // The comparison is byte for byte, so even a change in row order or number format shows up.
    for (const char* name : {"countries.csv", "relations.csv", "cities.csv", "sea_nodes.csv", "sea_edges.csv",
                             "cities_diagram.csv", "land_units.csv", "air_units.csv", "naval_units.csv",
                             "fleets.csv", "commanders.csv", "convoys.csv", "ai_data.csv", "unit_names.csv"})
        EXPECT_EQ(ReadBytes((work.target / name).string()), ReadBytes((kBuilt / name).string())) << name;
}

TEST(EuropeTool, ABrokenSourceFailsWithItsFileAndLineAndWritesNothing) {
    struct sCase {
        const char* file;
        const char* from;
        const char* to;
        const char* expected;
    };
    // Each case names a source file, the text to replace, the replacement and a part of the
    // message the tool must print. Changing "zone 2 |" to "zone 3 |", for example, breaks the
    // running order of the zone IDs. When a source is edited, the text quoted here has to be kept
    // in step with it.
    const sCase cases[] = {
        {"cities.txt", "Birmingham |", "London |", "is named twice"},
        {"cities.txt", "Dover | ", "Dover | 1 1 | 3 | 1 | 0 | 5\nDover2 | ", "lies on water"},
        {"ai_data.txt", "ObligatorySeaInvasionTargets: Tunis", "ObligatorySeaInvasionTargets: Scapa Flow",
         "Scapa Flow is an invasion target without a beach"},
        {"sea.txt", "zone 2 |", "zone 3 |", "zone IDs must run"},
        {"sea.txt", "strait Aegean Sea | Sea of Marmara | Canakkale", "strait Aegean Sea | Marmara | Canakkale",
         "a strait names"},
        {"countries.txt", "  tech: 2 2 2 2 2 2 0", "  tech: 2 2 2 0 2 2 0", "aircraft and navy levels"},
        {"countries.txt", "  winter: 60 100", "  winter: 60 150", "winter values are per cent, 0 to 100, not 150"},
        {"countries.txt", "  mud: 30 100", "  mud: -5 100", "mud values are per cent, 0 to 100, not -5"},
        {"countries.txt", "  strength: -1", "  strength: 10", "exactly one country is the placeholder"},
        {"relations.txt", "war Germany | Poland", "war Germany | Germania", "a war is"},
        {"ai_data.txt", "  MakesSeaInvasions: 1", "  MakesSeaInvasion: 1", "unknown ai keyword"},
        {"ai_data.txt", "  SeaZonesToPatrol: 7 0 9 0 32 0 20 0", "  SeaZonesToPatrol: 7 0 9 2 32 0 20 0",
         "patrol zone 9 has formation 2, not 0 or 1"},
        {"ai_data.txt", "  SeaZonesToPatrol: 12 0 23 0", "  SeaZonesToPatrol: 12 0 999 0", "patrol zone 999 is no sea zone"},
        {"ai_data.txt", "  SeaZonesToPatrol: 27 0 24 0 25 1", "  SeaZonesToPatrol: 27 0 134 0 25 1",
         "patrol zone 134 is no sea zone"},
        {"ai_data.txt", "  SeaZonesToPatrol: 7 0 11 1", "  SeaZonesToPatrol: 7 0 11", "needs pairs of zone and formation"},
        {"units.txt", "| near Breslau", "| near Breslavia", "no city Breslavia"},
        {"units.txt", "1 x infantry | Luxembourg | 1 | 30 | near Luxembourg",
         "9 x infantry | Luxembourg | 1 | 30 | near Luxembourg", "no free hex of Luxembourg"},
        {"commanders.txt", "Gerd von Rundstedt | Germany | land", "Gerd von Rundstedt | Germany | sea",
         "a commander is"},
        {"fleets.txt", "fleet Polish Navy | Poland | Gdynia", "fleet Polish Navy | Poland | Gdansk", "a fleet is"},
        {"fleets.txt", "fleet Greek Fleet | Greece | Athens\n  1 x cruiser | Averof",
         "fleet Greek Fleet | Greece | Heraklion\n  1 x battleship | Averof", "needs a port of size"},
        {"fleets.txt", "  1 x cruiser | Averof", "  1 x cruiser | Averof\n  1 x transport | Empty Hull",
         "transport are made by loading a land unit"},
        {"fleets.txt", "  1 x cruiser | Averof", "  1 x cruiser | Averof\n  1 x landing ships | Empty Flotilla",
         "landing ships are made by loading a land unit"},
        {"convoys.txt", "| Naples | Tripoli", "| Naples | Rome", "a convoy is"},
    };
    for (const sCase& c : cases) {
        // A new workspace for each case, so that one broken source does not carry over into the
        // next.
        sWorkspace work;
        work.Replace(c.file, c.from, c.to);
        const sRun run = RunTool(work.source, work.target);
        EXPECT_EQ(run.code, 1) << c.file << ": " << c.to;
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
        // Looks for the file name followed by a colon, as in "cities.txt:". The line number after
        // it is not compared.
        EXPECT_NE(run.output.find(std::string(c.file) + ":"), std::string::npos) << run.output;
        // This one table stands for the whole output: a failed run must not have written it.
        EXPECT_FALSE(fs::exists(work.target / "countries.csv")) << c.file;
    }
}

// The computer moves its armies along the city graph through its own cities only: the German cities of 1939
// must be one part of the graph by links among themselves, or an army in the Ruhr cannot be sent east
// (Konigsberg lies beyond the Polish corridor).
TEST(EuropeTool, TheCitiesOfGermanyAreOnePartOfTheGraphAmongThemselves) {
    // The walk below may enter only these cities. Each name must be spelt as in cities.csv, or the
    // check for its presence in the graph fails.
    const std::set<std::string> german = {"Berlin",    "Hamburg", "Kiel",    "Bremen",  "Wilhelmshaven",
                                          "Hannover",  "Essen",   "Cologne", "Frankfurt", "Stuttgart",
                                          "Munich",    "Nuremberg", "Leipzig", "Dresden", "Breslau",
                                          "Stettin",   "Vienna",  "Prague",  "Brno"};
    // The rows of a built table, split at ';', without its comment lines.
    auto rows = [](const char* table) {
        std::vector<std::vector<std::string>> out;
        std::istringstream text(ReadBytes((kBuilt / table).string()));
        for (std::string line; std::getline(text, line);) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream fields(line);
            out.emplace_back();
            // A closing ';' adds no empty field, so "London;24;54;" splits into three. The size
            // checks on the rows below rely on this count.
            for (std::string v; std::getline(fields, v, ';');) out.back().push_back(v);
        }
        return out;
    };
    std::map<std::string, std::string> nameAt;  // "column;row" -> name
    // Links name their ends by hex, not by city, so this table turns a key such as "24;54" back
    // into "London".
    for (const auto& f : rows("cities.csv"))
        if (f.size() > 2) nameAt[f[1] + ";" + f[2]] = f[0];
    std::map<std::string, std::vector<std::string>> links;
    // Only rows whose fifth field begins with '0' are taken as links, and each is stored just in
    // the direction it is listed. An end with no city on its hex gets an empty name, which is not
    // in the set and so is never walked to.
    for (const auto& f : rows("cities_diagram.csv"))
        if (f.size() >= 5 && f[4].rfind('0', 0) == 0)
            links[nameAt[f[0] + ";" + f[1]]].push_back(nameAt[f[2] + ";" + f[3]]);
    // A city without any outgoing link stops the test here, with a clearer message than being cut
    // off would give.
    for (const std::string& city : german) ASSERT_TRUE(links.count(city)) << city << " is not in the graph";
    std::set<std::string> reached = {"Berlin"};
    std::vector<std::string> walk = {"Berlin"};
    // The list grows during the walk, hence the index. A neighbour outside the set is turned away
    // before it is recorded, so a route that needs a foreign city such as Warsaw does not count as
    // a connection.
    for (size_t i = 0; i < walk.size(); ++i)
        for (const std::string& next : links[walk[i]])
            if (german.count(next) && reached.insert(next).second) walk.push_back(next);
    // Not fatal, so a single run names all the cities that were not reached.
    for (const std::string& city : german) EXPECT_TRUE(reached.count(city)) << city << " is cut off from Berlin";
}

}  // namespace
