// The brv program from the shell: its subcommands, exit codes and messages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <utility>

#include "game_fixture.h"
#include "kit/text_codec.h"
#include "save_test_support.h"
#include "scenario_fixture.h"
#include "test_support.h"

TEST(BrvTool, SubcommandsAndExitCodes) {
    if (!std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv")) GTEST_SKIP() << "brv is not built";
    const struct {
        std::string arguments;
        int code;
        std::string errorText;
    } cases[] = {
        {"", 2, "usage: brv"},
        {"frob", 2, "brv: unknown subcommand frob"},
        {"load", 2, "brv: load: a folder is needed"},
        {"load --saved", 2, "brv: load: a folder is needed"},
        {"load a b", 2, "brv: load: unexpected argument b"},
        {"load --bogus a", 2, "brv: load: unexpected argument --bogus"},
        // No such folder: a fatal data error naming it, its line last.
        {"load --saved data/save/x", 1, "data/save/x_does_not_exist\n"},
    };
    for (const auto& c : cases) {
        sToolRun run = RunBrv(c.arguments);
        EXPECT_EQ(run.code, c.code) << c.arguments;
        EXPECT_NE(run.err.find(c.errorText), std::string::npos) << c.arguments << ": " << run.err;
        // A fatal data error's line is the last one there.
        if (c.code == 1) {
            EXPECT_TRUE(run.err.ends_with(c.errorText)) << run.err;
        }
        EXPECT_TRUE(run.out.empty()) << c.arguments;
    }
    sToolRun help = RunBrv("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("brv load [--saved] [--units] <folder>"), std::string::npos);
    // A run without an idle human is one impulse long whatever --impulses asks: the help says so.
    EXPECT_NE(help.out.find("a game without a human ends after one impulse"), std::string::npos) << help.out;
}

// With the log in a file (brv sim --log), a fatal data error still says why on standard error, its line the
// last there as it is the log's.
TEST(BrvTool, AFatalErrorReachesStandardErrorAlsoWhenTheLogIsAFile) {
    if (!std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv")) GTEST_SKIP() << "brv is not built";
    sGameFixtureFolder fixture;
    std::filesystem::copy_file(std::filesystem::path(BRV_GAME_DIR) / "lang_ENG.db", fixture.folder.Path("lang_ENG.db"));
    std::filesystem::remove(fixture.folder.Path("data/scenarios/Fix/countries.csv"));
    const std::string error = "ERROR: data/scenarios/Fix/countries.csv is missing.";
    sToolRun run = RunBrv("sim data/scenarios/Fix --impulses 1 --log '" + fixture.folder.Path("log.txt") + "'");
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.ends_with(error + "\n")) << run.err;
    const std::wstring log = DecodeUtf16le(fixture.folder.Read("log.txt"));
    EXPECT_TRUE(log.ends_with(DecodeUtf8(error) + L"\r\n"))
        << EncodeUtf8(log.substr(log.size() > 300 ? log.size() - 300 : 0));
}

// A folder that cannot be a game, or a game folder without Info.ini, is named with what is wrong with it; so
// is Info.ini without a scenario.
TEST(BrvTool, LoadSaysWhatIsWrongWithTheFolder) {
    if (!std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv")) GTEST_SKIP() << "brv is not built";
    sGameFixtureFolder fixture;
    std::filesystem::copy_file(std::filesystem::path(BRV_GAME_DIR) / "lang_ENG.db", fixture.folder.Path("lang_ENG.db"));
    fixture.folder.Put("data/save/File", "a file");
    fixture.folder.MakeFolder("data/save/Empty");
    fixture.folder.Put("data/save/NoInfo/countries.csv", "#\r\n");
    fixture.folder.Put("data/save/NoScenario/Info.ini", "[Save]\r\nTurn = 1\r\n");
    // Folders linked out of the game: told where they lead before anything of them is listed or read.
    TempDir outside;
    WriteBytes(outside / "Info.ini", "[Save]\r\nScenarioName = Europe1939\r\n");
    const std::string outsideReal = std::filesystem::canonical(outside.path()).string();
    std::filesystem::create_symlink(outside.path(), fixture.folder.Path("data/save/Outside"));
    std::filesystem::create_symlink("/", fixture.folder.Path("data/save/Root"));
    std::filesystem::create_symlink("/dev", fixture.folder.Path("data/save/Devices"));
    auto leads = [](const std::string& folder, const std::string& to) {
        return "ERROR: " + folder + " leads outside the game folder (to " + to + "); nothing outside the game is read.\n";
    };
    const std::pair<std::string, std::string> cases[] = {
        {"data/save/Outside", leads("data/save/Outside", outsideReal)},
        {"data/save/Root", leads("data/save/Root", "/")},
        {"data/save/Devices", leads("data/save/Devices", "/dev")},
        {"data/save/Nope", "ERROR: the game folder data/save/Nope does not exist.\n"},
        {"data/save/File", "ERROR: data/save/File is a file, not a game folder.\n"},
        {"data/save/Empty", "ERROR: the game folder data/save/Empty is empty.\n"},
        {"data/save/NoInfo", "ERROR: data/save/NoInfo/Info.ini is missing.\n"},
        {"data/save/NoScenario", "ERROR: data/save/NoScenario/Info.ini names no scenario (Save/ScenarioName)\n"},
        // The root keeps its name: no folder is empty of one.
        {"/", "ERROR: /Info.ini is missing.\n"},
    };
    for (const auto& [folder, line] : cases) {
        const sToolRun run = RunBrv("load --saved " + folder);
        EXPECT_EQ(run.code, 1) << folder;
        EXPECT_TRUE(run.err.ends_with(line)) << run.err;
        EXPECT_TRUE(run.out.empty()) << folder;
    }
}

// A run that could not keep its log or its save says so before it starts, instead of losing them.
TEST(BrvTool, SimRefusesALogItCannotWriteAndAnEmptySaveFolder) {
    if (!std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv")) GTEST_SKIP() << "brv is not built";
    sGameFixtureFolder fixture;
    fixture.folder.Put("data/blocked", "a file where the log's folder should be");
    const std::pair<std::string, std::string> cases[] = {
        {"--log data/blocked/sim.log", "brv: sim: the log data/blocked/sim.log cannot be written\n"},
        {"--log ''", "brv: sim: --log needs a file\n"},
        {"--save-to ''", "brv: sim: --save-to needs a folder\n"},
        // A folder the save driver would refuse, refused by its own rule before anything is played.
        {"--save-to 'data/save/ ..'", "brv: sim: --save-to: \"data/save/ ..\" names no folder directly inside"},
        {"--save-to data/save/", "brv: sim: --save-to: \"data/save/\" names no folder directly inside"},
        {"--save-to data/save", "names no folder directly inside"},
        {"--save-to data/save/a/b", "names no folder directly inside"},
        {"--save-to data/save/" + std::string(300, 'n'), "brv: sim: --save-to: \"data/save/nnn"},
        {"--save-to data/save/" + std::string(55, 'n'), "is longer than 54 characters"},
        // A save name is trimmed wherever it is typed: no save of the game makes these folders.
        {"--save-to 'data/save/ '", "brv: sim: --save-to: \"data/save/ \" names a folder whose name is blank"},
        {"--save-to 'data/save/ x '", "names a folder whose name is blank or begins or ends with a blank"},
        // The Unicode blanks as well: the no-break space, the ideographic space.
        {"--save-to 'data/save/\xC2\xA0x'", "names a folder whose name is blank or begins or ends with a blank"},
        {"--save-to 'data/save/x\xE3\x80\x80'", "names a folder whose name is blank or begins or ends with a blank"},
        {"--save-to 'data/save/\xE3\x80\x80\xC2\xA0'", "names a folder whose name is blank"},
        // Bytes that are not UTF-8 would be saved as U+FFFD, every such name into one folder.
        {"--save-to 'data/save/\xFF'", "brv: an argument is not UTF-8 text: data/save/\xEF\xBF\xBD"},
        {"--save-to 'data/save/a\xC3'", "brv: an argument is not UTF-8 text"},
    };
    for (const auto& [option, text] : cases) {
        const sToolRun run = RunBrv("sim data/scenarios/Fix --impulses 1 --seed 1 " + option);
        EXPECT_EQ(run.code, 2) << option;
        EXPECT_NE(run.err.find(text), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
    EXPECT_EQ(fixture.folder.Read("data/blocked"), "a file where the log's folder should be");
    // Nothing was played: no autosave, no save.
    EXPECT_FALSE(std::filesystem::exists(fixture.folder.Path("data/save/autosave")));
    EXPECT_FALSE(std::filesystem::exists(fixture.folder.Path("data/save/" + std::string(55, 'n'))));
}

const std::string kNoUnits = "cities=0\nland=0,0,0,0\nair=0\nnaval=0\nfleets=0\ncommanders=0\nsea_nodes=0\nconvoys=0\n";

TEST(BrvTool, LoadPrintsTheGameOfAScenarioAndASave) {
    if (!std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv")) GTEST_SKIP() << "brv is not built";
    sGameFixtureFolder fixture;  // the working directory is the fixture's game folder
    sToolRun scenario = RunBrv("load data/scenarios/Fix");
    EXPECT_EQ(scenario.code, 0) << scenario.err;
    // A new game's set-up ends one impulse: September has two.
    EXPECT_EQ(scenario.out,
              "scenario=Fix\nmode=0\ndate=2/9/1939\nturn=1\nimpulses_left=99\npbem=0\npbem_players=0\n"
              "unit_sizes=0,1\ncountries=3\nstate=1\nnext_ids=1,1,1,1,1\n" + kNoUnits);
    sToolRun saved = RunBrv("load --saved " + fixture.folder.Path("data/save/Fix1/"));
    EXPECT_EQ(saved.code, 0) << saved.err;
    EXPECT_EQ(saved.out,
              "scenario=Fix\nmode=2\ndate=2/10/1939\nturn=3\nimpulses_left=97\npbem=0\npbem_players=0\n"
              "unit_sizes=1,2\ncountries=3\nstate=1\nnext_ids=1,1,1,1,1\n" + kNoUnits);
    // The player's Settings.ini is left as it was: the tool writes none.
    EXPECT_FALSE(std::filesystem::exists(fixture.folder.Path("Settings.ini")));
}

TEST(BrvTool, LoadCountsTheScenarioTablesAndListsTheUnits) {
    if (!std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv")) GTEST_SKIP() << "brv is not built";
    GameFolder folder;
    PutFixture(folder, "data/scenarios/Fixture", false);
    sToolRun run = RunBrv("load --units data/scenarios/Fixture");
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("\ncities=8\nland=6,1,1,1\nair=3\nnaval=7\nfleets=2\ncommanders=5\nsea_nodes=5\nconvoys=2\n"),
              std::string::npos)
        << run.out;
    // The set-up's end of impulse has supplied and refreshed the units on the map (effectiveness, action
    // points).
    for (const char* line : {"\nland 1 0 1 1 2 232 3 3\n", "\nland 7 0 1 -1 -1 100 12 16\n", "\nland 9 3 1 -1 -1 100 14 18\n",
                             "\nair 3 22 1 -1 -1 100 0 6\n", "\nnaval 1 40 1 -1 -1 - - -\n", "\nnaval 7 42 3 -1 -1 - - -\n"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line;

    // Two units on one hex: the load ends with the fatal code.
    folder.Put("data/scenarios/Fixture/land_units.csv",
               ReadBytes(folder.Path("data/scenarios/Fixture/land_units.csv")) + "\r\n" +
                   LandRow(30, "Crowd", 1, 1, 2, 0));
    sToolRun conflict = RunBrv("load data/scenarios/Fixture");
    EXPECT_EQ(conflict.code, 1);
    EXPECT_NE(conflict.err.find("occupied by 1st Rifles (ID=1)"), std::string::npos) << conflict.err;
}

// Strips the timings, the only part of a sim line that differs between two runs with one seed.
std::string WithoutTimings(const std::string& text) {
    std::string out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        for (const char* key : {" wall_ms=", " cpu_ms=", " wall_ms_max=", " cpu_ms_total="}) {
            const size_t at = line.find(key);
            if (at == std::string::npos) continue;
            const size_t stop = line.find(' ', at + 1);
            line.erase(at, stop == std::string::npos ? std::string::npos : stop - at);
        }
        out += line + "\n";
        start = end + 1;
    }
    return out;
}

TEST(BrvTool, SimRunsImpulsesThroughTheWorkerAndRepeatsWithItsSeed) {
    if (!std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv")) GTEST_SKIP() << "brv is not built";
    sGameFixtureFolder fixture;
    const struct {
        std::string arguments;
        std::string errorText;
    } usage[] = {
        {"sim", "sim: a folder is needed"},
        {"sim data/scenarios/Fix", "sim: --impulses N is needed"},
        {"sim data/scenarios/Fix --impulses 0", "--impulses needs a number"},
        {"sim data/scenarios/Fix --impulses 2 --seed x", "--seed needs a number"},
        {"sim data/scenarios/Fix --impulses 2 --idle-human 1,,2", "--idle-human needs country IDs"},
        {"sim data/scenarios/Fix --impulses 2 --idle-human 9", "--idle-human 9 names no country"},
        // The placeholder that closes each impulse plays no turn: refused before an impulse or an autosave.
        {"sim data/scenarios/Fix --impulses 2 --idle-human 3",
         "--idle-human 3 names the placeholder country that closes each impulse"},
        {"sim data/scenarios/Fix --impulses 2 --human 3", "--human 3 names the placeholder country"},
        {"sim data/scenarios/Fix --impulses 2 --frob", "unexpected argument --frob"},
    };
    for (const auto& c : usage) {
        sToolRun run = RunBrv(c.arguments);
        EXPECT_EQ(run.code, 2) << c.arguments;
        EXPECT_NE(run.err.find(c.errorText), std::string::npos) << c.arguments << ": " << run.err;
        EXPECT_EQ(run.out.find("impulse="), std::string::npos) << c.arguments << ": " << run.out;
    }
    EXPECT_FALSE(std::filesystem::exists(fixture.folder.Path("data/save/autosave")));
    // Without cities, two countries at war would both be defeated at the first end of the impulse.
    fixture.folder.Put("data/scenarios/Fix/relations.csv",
                       "#Relations matrix [0=peace, 1=war]\r\n#Country ID;Country Name;Relations\r\n"
                       "1;Arland;0;0;0\r\n2;Borvia;0;0;0\r\n3;Placeholder;0;0;0");
    sToolRun first = RunBrv("sim data/scenarios/Fix --impulses 3 --seed 7 --idle-human 1");
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(WithoutTimings(first.out),
              "seed=7\n"
              // The fixture's folder has no Settings.ini: the settings' defaults, as the game would play them.
              "fog=3\n"
              // The load's end of impulse has already stepped the date once (the shipped constants give
              // September and October two impulses each); the human's new-turn notice is a dialog of each
              // impulse; in the first, the fixture's doctrine countdowns (all 0) make the month's research
              // raise the human's doctrine five times, one box each.
              "impulse=1 date=1939-09-2 turn=1 order=2,1 dialogs=6 violations=0 events=0\n"
              "impulse=2 date=1939-10-1 turn=2 order=2,1 dialogs=1 violations=0 events=0\n"
              "impulse=3 date=1939-10-2 turn=3 order=2,1 dialogs=1 violations=0 events=0\n"
              "summary impulses=3 violations=0 game_over=no events=0 refused=0\n");
    sToolRun second = RunBrv("sim data/scenarios/Fix --impulses 3 --seed 7 --idle-human 1");
    EXPECT_EQ(WithoutTimings(second.out), WithoutTimings(first.out));
    // Every country computer-controlled: no human is left, and the rules end the game after one impulse;
    // --verbose lists every country after it.
    sToolRun alone = RunBrv("sim data/scenarios/Fix --impulses 3 --seed 7 --verbose");
    ASSERT_EQ(alone.code, 0) << alone.err;
    EXPECT_EQ(WithoutTimings(alone.out),
              "seed=7\n"
              "fog=3\n"
              "impulse=1 date=1939-09-2 turn=1 order=2,1 dialogs=1 violations=0 events=0\n"
              "country id=1 active=1 pp=0.00 dp=0 smp=0 unrest=0.00 we=0.00 alliance=4 orientation=0 entry=0\n"
              "country id=2 active=1 pp=0.00 dp=0 smp=0 unrest=0.00 we=0.00 alliance=5 orientation=0 entry=0\n"
              "country id=3 active=1 pp=0.00 dp=0 smp=0 unrest=0.00 we=0.00 alliance=0 orientation=0 entry=0\n"
              "summary impulses=1 violations=0 game_over=game_over events=0 refused=0\n");
    // A fatal data error of the load: code 1.
    EXPECT_EQ(RunBrv("sim --saved data/save/x --impulses 1").code, 1);
}

// A fatal data error prints the game's text, not its key; the log goes to standard error and no ConsoleOut.txt
// appears beside the program (a copy of brv in a folder of its own, so that nothing else writes there).
TEST(BrvTool, AFatalErrorPrintsItsTextAndTheProgramLeavesNoLogFile) {
    if (!std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv")) GTEST_SKIP() << "brv is not built";
    namespace fs = std::filesystem;
    TempDir program;
    fs::copy_file(fs::path(BRV_TOOLS_DIR) / "brv", program.path() / "brv");
    GameFolder folder;
    fs::copy_file(fs::path(BRV_GAME_DIR) / "lang_ENG.db", folder.Path("lang_ENG.db"));
    const std::string scenario = "data/scenarios/Europe1939";
    folder.MakeFolder(scenario);
    fs::copy(fs::path(BRV_GAME_DIR) / scenario, folder.Path(scenario), fs::copy_options::recursive);
    std::string diagram = folder.Read(scenario + "/cities_diagram.csv");
    const size_t second = diagram.find('\n') + 1;
    diagram.replace(second, diagram.find('\n', second) - second, "0;0;24;54;0\r");
    folder.Put(scenario + "/cities_diagram.csv", diagram);

    TempDir streams;
    const std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + (program / "brv") + "' load " +
                                scenario + " >" + (streams / "out") + " 2>" + (streams / "err") + " </dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string err = ReadBytes(streams / "err");
    // The log's own line, then the error naming the table whose city the graph does not find.
    EXPECT_NE(err.find("Critical error at line 2 of the city graph (cities_diagram.csv): no city at the given "
                       "coordinates.\n"),
              std::string::npos)
        << err;
    EXPECT_TRUE(err.ends_with("ERROR: data/scenarios/Europe1939/cities.csv has no city at (0, 0), which line 2 of "
                              "data\\scenarios\\Europe1939\\cities_diagram.csv links.\n"))
        << err;
    EXPECT_EQ(err.find("critical_error_at"), std::string::npos) << err;
    EXPECT_NE(err.find("Loaded string base"), std::string::npos) << "the log goes to standard error: " << err;
    EXPECT_FALSE(fs::exists(program.path() / "ConsoleOut.txt"));
    EXPECT_FALSE(fs::exists(folder.Path("ConsoleOut.txt")));
}

// --human: the run stops where that country's turn begins, and the save made there starts at the player's turn
// (the countries before it have finished theirs; it is a human seat).
TEST(BrvTool, SimWithAHumanStopsAtItsTurn) {
    if (!std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv")) GTEST_SKIP() << "brv is not built";
    namespace fs = std::filesystem;
    // A save goes only into the saves' folder: a game folder of the test's own, beside the demo scenario.
    GameFolder folder;
    const std::string scenario = "data/scenarios/Europe1939";
    PutEurope(folder);
    const std::string save = folder.Path("data/save/turn");
    const sToolRun run = RunBrv("sim " + scenario + " --impulses 1 --human 1 --seed 7 --save-to data/save/turn",
                                folder.Path(""));
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("summary impulses=0 "), std::string::npos) << run.out;
    // countries.csv: field 13 "Finished turn?", field 14 "Human controlled?".
    std::map<int, std::pair<std::string, std::string>> seats;
    for (const auto& [id, f] : CountryRows(ReadBytes(save + "/countries.csv"))) seats[id] = {f[12], f[13]};
    const std::map<int, std::pair<std::string, std::string>> expected = {
        {1, {"0", "1"}}, {2, {"0", "0"}}, {4, {"1", "0"}}, {5, {"1", "0"}}};
    for (const auto& [id, seat] : expected) EXPECT_EQ(seats[id], seat) << "country " << id;

    const struct {
        const char* arguments;
        const char* error;
    } refused[] = {
        {"sim data/scenarios/Europe1939 --impulses 1 --human 99", "--human 99 names no country"},
        {"sim data/scenarios/Europe1939 --impulses 1 --human 1 --idle-human 1", "name the same country"},
        {"sim data/scenarios/Europe1939 --impulses 1 --human x", "--human needs a country ID"},
    };
    for (const auto& r : refused) {
        const sToolRun bad = RunBrv(r.arguments, BRV_GAME_DIR);
        EXPECT_EQ(bad.code, 2) << r.arguments;
        EXPECT_NE(bad.err.find(r.error), std::string::npos) << bad.err;
    }
}
