// brv events: the events of a game folder as the game loads them, their conditions at the loaded date, the
// methods they use and the description export.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/game/game_fixture.h"

namespace {

bool BrvBuilt() { return std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv"); }

// The fixture game folder ("Fix": Arland, Borvia and the placeholder) with the described events listed.
struct sEventsFolder : sGameFixtureFolder {
    sEventsFolder() {
        folder.Put("data/scenarios/Fix/events/Describe.XML", ReadBytes(TestData("events/describe.xml")));
        folder.Put("data/scenarios/Fix/event_files.txt", "; events\r\ndata\\scenarios\\Fix\\events\\Describe.XML\r\n");
    }
};

}  // namespace

TEST(BrvEvents, EuropeEvaluatesItsEventsAtTheLoadedDate) {
    if (!BrvBuilt()) GTEST_SKIP() << "brv is not built";
    sToolRun run = RunBrv("events data/scenarios/Europe1939 --eval --seed 4", BRV_GAME_DIR);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(run.out.starts_with("documents=4 events=62 ")) << run.out;
    EXPECT_NE(run.out.find("\ndocument=1 path=data\\scenarios\\Europe1939\\events\\politics.xml events=14\n"),
              std::string::npos);
    EXPECT_NE(run.out.find("\nevent id=1001 country=6 visible=1 one_time=1 pbem=1 begin=16-11-1939 end=16-3-1940 "
                           "options=2 chances=80,20\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("\neval id=1002 active=1 in_dates=1 holds=1\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\neval id=1005 active=1 in_dates=0 holds=0\n"), std::string::npos) << run.out;
    // The scenario's events load without a warning or an error.
    EXPECT_EQ(run.err.find("WARNING"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("ERROR"), std::string::npos) << run.err;
}

TEST(BrvEvents, EuropeUsesEveryMethodWithAHandler) {
    if (!BrvBuilt()) GTEST_SKIP() << "brv is not built";
    sToolRun run = RunBrv("events data/scenarios/Europe1939 --coverage", BRV_GAME_DIR);
    ASSERT_EQ(run.code, 0) << run.err;
    // Troops put aboard without orders never land, and Torch's coast is a neutral's, which refuses a landing:
    // the scenario sends every fleet of troops to a port.
    EXPECT_NE(run.out.find("\ncoverage operands=54 of=55 effects=106 of=113\n"
                           "unused_operand=Country.WyswietlZajebisteOkienko\n"
                           "unused_effect=SeaNode.AddLandUnit\nunused_effect=SeaNode.AddLandingLandUnit\n"
                           "unused_effect=Commander.SetLevel\nunused_effect=Commander.ChangeLevel\n"
                           "unused_effect=Hex.AddRailroads\nunused_effect=Hex.RemoveRailroads\n"
                           "unused_effect=Hex.AddLandUnitAndPassControlOverHexIfEmpty\n"),
              std::string::npos)
        << run.out;
}

// The game's checks of the events, said by the tool: an ID given twice ends it naming both places; an index
// that lists no file, or a file without events, is a WARNING.
TEST(BrvEvents, AnIdGivenTwiceIsAnErrorAndAnIndexWithoutFilesAWarning) {
    if (!BrvBuilt()) GTEST_SKIP() << "brv is not built";
    sEventsFolder twice;
    const std::string event = "<event eventID=\"9\" countryID=\"1\" visibleByPlayer=\"0\" oneTimeChecking=\"1\"/>\n";
    twice.folder.Put("data/scenarios/Fix/events/Twice.xml", "<events>\n" + event + event + "</events>\n");
    twice.folder.Put("data/scenarios/Fix/event_files.txt", "; events\r\ndata\\scenarios\\Fix\\events\\Twice.xml\r\n");
    sToolRun run = RunBrv("events data/scenarios/Fix");
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.ends_with("ERROR: event file data\\scenarios\\Fix\\events\\Twice.xml, line 3: event ID 9 is "
                                  "given twice, first at data\\scenarios\\Fix\\events\\Twice.xml, line 2\n"))
        << run.err;
    sEventsFolder none;
    none.folder.Put("data/scenarios/Fix/event_files.txt", "; no events yet\r\n");
    run = RunBrv("events data/scenarios/Fix");
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(run.out.starts_with("documents=0 events=0 ")) << run.out;
    EXPECT_NE(run.err.find("WARNING: data\\scenarios\\Fix\\event_files.txt lists no event file: the scenario has no "
                           "events\n"),
              std::string::npos)
        << run.err;
}

TEST(BrvEvents, CoverageListsTheMethodsNoFileUses) {
    if (!BrvBuilt()) GTEST_SKIP() << "brv is not built";
    sEventsFolder fixture;
    sToolRun run = RunBrv("events data/scenarios/Fix --coverage");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("documents=1 events=2 expressions=4 effects=4\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\ncoverage operands=4 of=55 effects=4 of=113\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nunused_operand=Country.GetVP\n"), std::string::npos);
    EXPECT_EQ(run.out.find("unused_operand=Flag.GetValue\n"), std::string::npos);
    EXPECT_NE(run.out.find("\nunused_effect=Unit.Remove\n"), std::string::npos);
    EXPECT_EQ(run.out.find("unused_effect=Hex.AddRailroads\n"), std::string::npos);
    EXPECT_NE(run.out.find("\nevent id=6 country=1 visible=0 one_time=1 pbem=1 begin=none end=none options=0 chances=\n"),
              std::string::npos)
        << run.out;
    // A saved game reads the events of its scenario.
    sToolRun saved = RunBrv("events --saved data/save/Fix1");
    ASSERT_EQ(saved.code, 0) << saved.err;
    EXPECT_TRUE(saved.out.starts_with("documents=1 events=2 ")) << saved.out;
}

TEST(BrvEvents, TheExportWritesOneFileADocumentAndNeverTheEventFiles) {
    if (!BrvBuilt()) GTEST_SKIP() << "brv is not built";
    sEventsFolder fixture;
    fixture.folder.MakeFolder("out");
    const std::string xml = fixture.folder.Read("data/scenarios/Fix/events/Describe.XML");
    sToolRun run = RunBrv("events data/scenarios/Fix --describe out");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("\ndescribed=Describe.txt events=2\n"), std::string::npos) << run.out;
    EXPECT_EQ(fixture.folder.Read("out/Describe.txt"), ReadBytes(TestData("events/describe_golden.txt")));
    EXPECT_EQ(fixture.folder.Read("data/scenarios/Fix/events/Describe.XML"), xml);
}

TEST(BrvEvents, BadUsageAndBadFiles) {
    if (!BrvBuilt()) GTEST_SKIP() << "brv is not built";
    sEventsFolder fixture;
    const struct {
        const char* arguments;
        int code;
    } usage[] = {
        {"events", 2},
        {"events data/scenarios/Fix --seed 3", 2},
        {"events data/scenarios/Fix --eval --seed x", 2},
        {"events data/scenarios/Fix --describe missing-folder", 2},
        {"events data/scenarios/Fix --frob", 2},
    };
    for (const auto& c : usage) {
        sToolRun run = RunBrv(c.arguments);
        EXPECT_EQ(run.code, c.code) << c.arguments;
        EXPECT_TRUE(run.out.empty()) << c.arguments;
    }
    fixture.folder.Put("data/scenarios/Fix/events/Describe.XML", ReadBytes(TestData("events/max_id.xml")));
    sToolRun fatal = RunBrv("events data/scenarios/Fix");
    EXPECT_EQ(fatal.code, 1);
    // The last line names the file, the ID and the limit.
    const std::string last = fatal.err.substr(fatal.err.rfind('\n', fatal.err.size() - 2) + 1);
    EXPECT_NE(last.find("40001"), std::string::npos) << fatal.err;
    EXPECT_NE(last.find("40000"), std::string::npos) << fatal.err;
    EXPECT_NE(last.find("Describe.XML, line 4"), std::string::npos) << fatal.err;
    // Every fault of an event file names the file and the line: the parser's, the checks' and the reader's.
    const struct {
        const char* data;
        const char* named;
    } faults[] = {
        {"events/max_id.xml", "ERROR: event file data\\scenarios\\Fix\\events\\Describe.XML, line 4: event ID 40001 lies outside 0-40000"},
        {"events/not_well_formed.xml", "ERROR: event file data\\scenarios\\Fix\\events\\Describe.XML, line 4: not well-formed XML (Opening and ending "
         "tag mismatch: event line 3 and events)"},
        {"events/effect_missing_param.xml",
         "data\\scenarios\\Fix\\events\\Describe.XML: ERROR: param1 for effect at line 7 is not defined!"},
        {"events/no_event_id.xml",
         "data\\scenarios\\Fix\\events\\Describe.XML: ERROR: <event> at line 3 has no eventID attribute or it's not an integer!"},
        {"events/unquoted_attribute.xml",
         "ERROR: event file data\\scenarios\\Fix\\events\\Describe.XML, line 3: an attribute value that is not in quotes"},
        {"events/latin1.xml",
         "ERROR: event file data\\scenarios\\Fix\\events\\Describe.XML, line 1: the file declares the encoding ISO-8859-1; "
         "event files are UTF-8"},
        {"events/effect_param_huge.xml",
         "data\\scenarios\\Fix\\events\\Describe.XML: ERROR: param1 for effect at line 7 lies outside -2147483648 to "
         "2147483647 (1e+300)!"},
    };
    for (const auto& c : faults) {
        fixture.folder.Put("data/scenarios/Fix/events/Describe.XML", ReadBytes(TestData(c.data)));
        sToolRun run = RunBrv("events data/scenarios/Fix");
        EXPECT_EQ(run.code, 1) << c.data;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << c.data << "\n" << run.err;
    }
}

TEST(BrvEvents, FiringAnEventShowsWhatItsOptionChanged) {
    if (!BrvBuilt()) GTEST_SKIP() << "brv is not built";
    sToolRun italy = RunBrv("events data/scenarios/Europe1939 --fire 1005 --option 1 --seed 3", BRV_GAME_DIR);
    ASSERT_EQ(italy.code, 0) << italy.err;
    EXPECT_EQ(italy.out,
              "message=Alliance entry level in Italy reaches 100% and Italy joins the Axis.\n"
              "country=7 alliance=0->2\n"
              "country=7 entry=60->100\n"
              "war=1,7\nwar=2,7\nwar=3,7\n"
              "flag=1005 0->1\n"
              "ran=1\nviolations=0\n");
    const struct {
        const char* arguments;
        int code;
        const char* out;  // a line of the output, or of standard error for code 2
    } refusals[] = {
        {"--fire 77 --option 1", 2, "brv: events: --fire: no event has ID 77\n"},
        {"--fire 99999 --option 1", 2, "brv: events: --fire: no event has ID 99999\n"},
        {"--fire 1002 --option 3", 4, "no_option=3 options=2\n"},
        {"--fire 1002 --option 0", 4, "no_option=0 options=2\n"},
        {"--fire 1002", 2, "--fire and --option go together"},
        {"--fire 1002 --option 1 --eval", 2, "--fire goes alone"},
        {"--fire 1002 --option 1 --save-to data/save", 2, "--save-to: \"data/save\" names no folder directly inside"},
    };
    for (const auto& r : refusals) {
        sToolRun run = RunBrv(std::string("events data/scenarios/Europe1939 ") + r.arguments, BRV_GAME_DIR);
        EXPECT_EQ(run.code, r.code) << r.arguments;
        EXPECT_NE((r.code == 2 ? run.err : run.out).find(r.out), std::string::npos) << r.arguments << "\n" << run.out;
    }
}

TEST(BrvEvents, EveryOptionOfTheScenarioKeepsTheInvariants) {
    if (!BrvBuilt()) GTEST_SKIP() << "brv is not built";
    sToolRun list = RunBrv("events data/scenarios/Europe1939", BRV_GAME_DIR);
    ASSERT_EQ(list.code, 0) << list.err;
    int fired = 0;
    for (size_t at = list.out.find("\nevent id="); at != std::string::npos; at = list.out.find("\nevent id=", at + 1)) {
        const int id = std::stoi(list.out.substr(at + 10));
        const size_t options = list.out.find(" options=", at);
        const int count = std::stoi(list.out.substr(options + 9));
        for (int option = 1; option <= count; ++option) {
            sToolRun run = RunBrv("events data/scenarios/Europe1939 --fire " + std::to_string(id) + " --option " +
                                      std::to_string(option),
                                  BRV_GAME_DIR);
            EXPECT_EQ(run.code, 0) << id << " " << option << "\n" << run.out;
            EXPECT_NE(run.out.find("ran=1\nviolations=0\n"), std::string::npos) << id << " " << option << "\n" << run.out;
            ++fired;
        }
    }
    EXPECT_GE(fired, 20);
}

// The flags an option sets and the new game's remembered choices are saved with the game and read back.
TEST(BrvEvents, FlagsAndRememberedChoicesSurviveASaveAndALoad) {
    if (!BrvBuilt()) GTEST_SKIP() << "brv is not built";
    GameFolder folder;
    // The scenario copied into a game folder of the test's own, where the save goes.
    const std::filesystem::path game = BRV_GAME_DIR;
    for (const char* dir : {"data/scenarios/Europe1939", "data/gfx/[UnitsSkin]Counters"}) {
        folder.MakeFolder(dir);
        std::filesystem::copy(game / dir, folder.Path(dir), std::filesystem::copy_options::recursive);
    }
    sToolRun fired = RunBrv("events data/scenarios/Europe1939 --fire 1002 --option 1 --save-to data/save/Fired");
    ASSERT_EQ(fired.code, 0) << fired.err;
    EXPECT_NE(fired.out.find("flag=1002 0->1\n"), std::string::npos) << fired.out;
    const std::string autoEvents = ReadBytes(folder.Path("data/save/Fired/auto_events.csv"));
    // The 62 remembered choices, and the end line that tells the file whole.
    EXPECT_EQ(std::count(autoEvents.begin(), autoEvents.end(), '\n'), 62 + 1) << autoEvents;
    EXPECT_TRUE(autoEvents.ends_with("\r\n#end\r\n")) << autoEvents;
    EXPECT_NE(autoEvents.find("1002;1\r\n"), std::string::npos) << autoEvents;
    // Fired again from the saved game, the flag is 1 already: no change of it to print.
    sToolRun again = RunBrv("events --saved data/save/Fired --fire 1002 --option 1");
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(again.out.find("flag=1002"), std::string::npos) << again.out;
    EXPECT_NE(again.out.find("country=1 war_economy="), std::string::npos) << again.out;
}

// Europe 1939 played for twelve impulses with the United Kingdom's seat idle: events fire, nothing breaks,
// and one seed plays one game.
TEST(BrvEvents, EuropeFiresItsEventsInASimulation) {
    if (!BrvBuilt()) GTEST_SKIP() << "brv is not built";
    auto withoutTimings = [](std::string text) {
        for (const char* key : {" wall_ms=", " cpu_ms=", " wall_ms_max=", " cpu_ms_total="})
            for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at)) {
                const size_t end = text.find_first_of(" \n", at + 1);
                text.erase(at, end - at);
            }
        return text;
    };
    const std::string arguments = "sim data/scenarios/Europe1939 --impulses 12 --seed 5 --idle-human 1 --check";
    // A game folder of its own: an autosave that met another test's save in the shared one would say so in a
    // box, which the output counts.
    TempDir dir;
    const std::string game = dir / "game";
    std::filesystem::copy(BRV_GAME_DIR, game, std::filesystem::copy_options::recursive);
    sToolRun first = RunBrv(arguments, game);
    ASSERT_EQ(first.code, 0) << first.err;
    const size_t summary = first.out.find("summary impulses=12 ");
    ASSERT_NE(summary, std::string::npos) << first.out;
    EXPECT_NE(first.out.find(" violations=0 game_over=no events=", summary), std::string::npos) << first.out;
    const int events = std::stoi(first.out.substr(first.out.find("events=", summary) + 7));
    EXPECT_GE(events, 3);
    sToolRun second = RunBrv(arguments, game);
    EXPECT_EQ(withoutTimings(second.out), withoutTimings(first.out));
}

// The developer tool's Fire, as brv probe drives it: the event handled at once, then announced.
TEST(BrvEvents, TheDeveloperToolFiresAndHandlesAnEvent) {
    if (!BrvBuilt()) GTEST_SKIP() << "brv is not built";
    sToolRun run = RunBrv("probe data/scenarios/Europe1939 developer 1 --fire 1002", BRV_GAME_DIR);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("report=United Kingdom in The Phoney War went with option "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nreport=Fired event 1002\nreports_added=60\n"), std::string::npos) << run.out;
    sToolRun missing = RunBrv("probe data/scenarios/Europe1939 developer 1 --fire 1000", BRV_GAME_DIR);
    EXPECT_EQ(missing.code, 4);
    EXPECT_NE(missing.out.find("not_found=1000\nreports_added=0\n"), std::string::npos) << missing.out;
    EXPECT_NE(missing.err.find("Event was not found!"), std::string::npos);
}
