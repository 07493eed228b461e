// scenario_make's check of the Europe 1939 event files: every parameter by its kind against the scenario,
// unique IDs, real dates and chances; a problem names its file and line and nothing is written.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <regex>
#include <string>

#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// The tests take their inputs from two trees: the texts and the constants table from the source
// tree, the finished map from the built game. The map therefore has to be built before these tests
// can run.
const fs::path kSource = fs::path(BRV_SOURCE_DIR) / "data" / "scenarios" / "Europe1939";
const fs::path kBuilt = fs::path(BRV_GAME_DIR) / "data" / "scenarios" / "Europe1939";
// The Torch convoy's method and parameters, which the landing cases rewrite.
constexpr const char* kTorchConvoy =
    "SeaNode.AddLandUnitWithDest\" param0=\"14\" param1=\"44\" param2=\"1\" param3=\"3\" param4=\"2\" param5=\"100\" "
    "param6=\"67\" param7=\"3\"";

// The tool's exit code with everything it printed. A code of -1 means that it could not be started
// or did not exit by itself, which keeps a crash apart from the tool's own refusal, 1.
struct sRun {
    int code = 0;
    std::string output;
};

// A copy of the sources beside the constants table, and a scenario folder named Europe1939 holding the map.
struct sWorkspace {
    // Must stay the first member: source and target are initialised from its path, and members are
    // initialised in the order they are declared.
    TempDir dir;
    fs::path source = dir.path() / "src" / "Europe1939" / "source";
    fs::path target = dir.path() / "out" / "Europe1939";
    sWorkspace() {
        fs::create_directories(source);
        fs::create_directories(target);
        // The whole source folder is copied so that a test can spoil its own files and leave the
        // real ones alone.
        fs::copy(kSource / "source", source, fs::copy_options::recursive);
        // The table goes one level above the source folder, as in the real tree. Run hands the
        // tool just the two folders, so the layout around them has to match.
        fs::copy_file(kSource / "consts_table.txt", source.parent_path() / "consts_table.txt");
        fs::copy_file(kBuilt / "map.brv", target / "map.brv");
    }
    // Changes the first match and no other, so a short pattern such as "</title>" hits the first
    // event of the file. The assertion makes an edit whose text has vanished from the sources fail
    // by name, instead of testing an unchanged file. It leaves this helper alone, though: the
    // calling test goes on.
    void Replace(const std::string& file, const std::string& from, const std::string& to) {
        std::string text = ReadBytes((source / file).string());
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        WriteBytes((source / file).string(), text.replace(at, from.size(), to));
    }
    sRun Run() const {
        // The command passes through the shell: the single quotes keep paths with spaces whole,
        // and 2>&1 brings the error output into the same pipe, so messages are found whichever
        // stream they were written to.
        const std::string command = std::string(BRV_TOOLS_DIR) + "/scenario_make '" + source.string() + "' '" +
                                    target.string() + "' 2>&1";
        sRun run;
        std::FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return {-1, ""};
        char chunk[4096];
        // The output is read to its end before the pipe is closed; a tool with more to say than
        // the pipe holds would otherwise be stuck or cut off.
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) run.output.append(chunk, n);
        // pclose waits for the tool and returns a wait status, not the exit code, so the code has
        // to be taken out of it, and only after an ordinary exit.
        const int status = ::pclose(pipe);
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }
};

}  // namespace

TEST(ScenarioEvents, TheEventFilesAreCopiedAndListedInTheirOrder) {
    sWorkspace work;
    const sRun run = work.Run();
    ASSERT_EQ(run.code, 0) << run.output;
    // Compared byte for byte: the order of the index, backslashes in the paths and a carriage
    // return at each line end, though the tool is run with forward slashes.
    EXPECT_EQ(ReadBytes((work.target / "event_files.txt").string()),
              "; event files of the scenario, one a line, in the order they are loaded\r\n"
              "data\\scenarios\\Europe1939\\events\\politics.xml\r\n"
              "data\\scenarios\\Europe1939\\events\\directives.xml\r\n"
              "data\\scenarios\\Europe1939\\events\\map.xml\r\n"
              "data\\scenarios\\Europe1939\\events\\forces.xml\r\n");
    // The event files are carried over unchanged, not written anew from what was parsed.
    EXPECT_EQ(ReadBytes((work.target / "events" / "politics.xml").string()),
              ReadBytes((kSource / "source" / "events" / "politics.xml").string()));
    // A successful run must not leave a log file among the scenario's data.
    EXPECT_FALSE(fs::exists(work.target / "ConsoleOut.txt"));
}

TEST(ScenarioEvents, AProblemNamesTheFileAndLineAndNothingIsWritten) {
    struct sCase {
        const char* from;
        const char* to;
        const char* expected;
    };
    const std::string file = "events/politics.xml";
    const sCase cases[] = {
        {"method=\"Country.IsActive\" param0=\"24\"", "method=\"Country.IsActive\" param0=\"31\"",
         "events/politics.xml:22: Country.IsActive param0 (31) names no country"},
        {"<event eventID=\"1001\" countryID=\"6\"", "<event eventID=\"1001\" countryID=\"30\"",
         "events/politics.xml:8: the event's country is the placeholder"},
        {"<event eventID=\"1001\" countryID=\"6\"", "<event eventID=\"1001\" countryID=\"31\"",
         "events/politics.xml:8: ERROR: <event> at line 8 has countryID 31, which names no country of the game!"},
        {"param0=\"29\" param1=\"62\" param2=\"1\"", "param0=\"290\" param1=\"62\" param2=\"1\"",
         "param0 (290) and its row 62 name no hex of the map"},
        {"method=\"Flag.GetValue\" param0=\"1001\"", "method=\"Flag.GetValue\" param0=\"40000\"",
         "events/politics.xml:17: Flag.GetValue param0 (40000) names no flag"},
        {"method=\"Flag.GetValue\" param0=\"1001\"", "method=\"Flag.GetValue\" param0=\"1.5\"",
         "Flag.GetValue param0 (1.5) is not a whole number"},
        {"<event eventID=\"1002\"", "<event eventID=\"1001\"",
         "events/politics.xml:53: event ID 1001 is given twice, first at events/politics.xml, line 8"},
        {"<beginDate day=\"16\" month=\"11\" year=\"1939\"/>", "<beginDate day=\"31\" month=\"11\" year=\"1939\"/>",
         "<beginDate> 31-11-1939 is no day of the calendar"},
        {"<beginDate day=\"16\" month=\"11\" year=\"1939\"/>", "<beginDate day=\"16\" month=\"13\" year=\"1939\"/>",
         "events/politics.xml:8: <beginDate> 16-13-1939 is no day of the calendar"},
        {"<beginDate day=\"16\" month=\"11\" year=\"1939\"/>", "<beginDate day=\"30\" month=\"2\" year=\"1940\"/>",
         "<beginDate> 30-2-1940 is no day of the calendar"},
        {"<beginDate day=\"16\" month=\"11\" year=\"1939\"/>", "<beginDate day=\"16\" month=\"11\" year=\"2939\"/>",
         "the date 16-11-2939 lies outside 1900-2100"},
        // Where the file stops being XML (the comment after the unclosed declaration still belongs in it).
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE events [\n",
         "events/politics.xml:7: markup inside the document type declaration that declares nothing"},
        {"<event eventID=\"1001\" countryID=\"6\" visibleByPlayer=\"1\" oneTimeChecking=\"1\">",
         "<event eventID=\"1001\" countryID=\"6\" visibleByPlayer=\"1\" oneTimeChecking=\"1\"",
         "events/politics.xml:9: not well-formed XML (error parsing attribute name)"},
        {"  <title>The Winter War</title>", "<1note>n</1note>\n  <title>The Winter War</title>",
         "events/politics.xml:9: an element name that does not begin with a letter or '_'"},
        {"<endDate day=\"16\" month=\"3\" year=\"1940\"/>", "<endDate day=\"16\" month=\"3\" year=\"1939\"/>",
         "the event ends before it begins"},
        {"<option optionID=\"1\" chanceAI=\"100\">", "<option optionID=\"1\" chanceAI=\"0\">",
         "events/politics.xml:356: the options' chances must be 0 or more and add up to more than 0"},
        {"<operator value=\"equals\"/>", "<operator value=\"Equals\"/>",
         "ERROR: attribute 'value' of <operator> at line 18 has incorrect value (Equals)"},
        {"method=\"Country.DeclareWarOnCountry\"", "method=\"Country.DeclareWar\"",
         "ERROR: Effect at line 38 has unknown method (Country.DeclareWar)!"},
        {"<beginDate day=\"16\" month=\"11\" year=\"1939\"/>", "<beginDate day=\"16\" year=\"1939\"/>",
         "ERROR: <beginDate> at line 12 has no 'month' attribute or it's not an integer!"},
        {"</title>", "</titl>", "events/politics.xml:9: not well-formed XML (Opening and ending tag mismatch: title line 9 and titl)"},
        // An entity could stand for another file: none is declared.
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE events [<!ENTITY boom \"BOOM\">]>\n",
         "events/politics.xml:2: the document type declares entities, which event files may not use"},
    };
    // A new workspace for each case keeps the edits from adding up, and with an empty target
    // folder any file found there was written by this run.
    for (const sCase& c : cases) {
        sWorkspace work;
        work.Replace(file, c.from, c.to);
        const sRun run = work.Run();
        EXPECT_EQ(run.code, 1) << c.to;
        // Searches for the message within the output, so the tool may print other lines around it.
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << c.to << "\n" << run.output;
        // countries.csv does not come from an event file: its absence shows that one bad event
        // holds back the whole scenario, not just the list of events.
        EXPECT_FALSE(fs::exists(work.target / "countries.csv")) << c.to;
        EXPECT_FALSE(fs::exists(work.target / "event_files.txt")) << c.to;
    }
    // What the effects need of their places beyond the kinds of their parameters.
    const struct {
        // Here every parameter is valid by its kind, and the fault lies in the combination. Ship
        // type 44 carries troops to a port but cannot land them on a coast; 45 is for invasions
        // and is refused for a port journey; 41 carries none at all. Likewise sea node 26 exists
        // but has no port, and a fort level of 12 is a whole number beyond 9.
        const char* file;
        const char* from;
        const char* to;
        const char* expected;
    } places[] = {
        {"events/forces.xml", "param0=\"-1\" param1=\"-1\" param2=\"1\" param3=\"1\"",
         "param0=\"26\" param1=\"54\" param2=\"1\" param3=\"1\"", "Hex.AddLandUnit puts a unit on the sea hex 26,54"},
        // No event of the scenario lands troops: the convoy to Casablanca made into landings.
        {"events/forces.xml", kTorchConvoy,
         "SeaNode.AddLandingLandUnit\" param0=\"14\" param1=\"45\" param2=\"1\" param3=\"3\" param4=\"2\" "
         "param5=\"100\" param6=\"66\" param7=\"62\"",
         "SeaNode.AddLandingLandUnit lands on 66,62, which is no coast"},
        {"events/forces.xml", "param0=\"25\" param1=\"44\" param2=\"4\"", "param0=\"25\" param1=\"41\" param2=\"4\"",
         "SeaNode.AddLandUnitWithDest embarks troops on ship type 41, which carries none"},
        // Troops aboard with no mission the computer ends stay at sea all war.
        {"events/forces.xml", "SeaNode.AddLandUnitWithDest\" param0=\"25\"", "SeaNode.AddLandUnit\" param0=\"25\"",
         "forces.xml:535: SeaNode.AddLandUnit puts its troops in a fleet without orders"},
        {"events/forces.xml", "param6=\"96\" param7=\"3\"", "param6=\"96\" param7=\"0\"",
         "SeaNode.AddLandUnitWithDest gives its fleet order 0, under which the computer never unloads it"},
        {"events/forces.xml", "param6=\"96\" param7=\"3\"", "param6=\"96\" param7=\"1\"",
         "SeaNode.AddLandUnitWithDest gives its fleet order 1, under which the computer never unloads it"},
        {"events/forces.xml", "param6=\"96\" param7=\"3\"", "param6=\"26\" param7=\"3\"",
         "SeaNode.AddLandUnitWithDest sends its fleet to sea node 26, which is no port to unload in"},
        {"events/forces.xml", "param0=\"25\" param1=\"44\" param2=\"4\"", "param0=\"25\" param1=\"45\" param2=\"4\"",
         "SeaNode.AddLandUnitWithDest sails on ship type 45, which the computer unloads only in an invasion"},
        {"events/forces.xml", kTorchConvoy,
         "SeaNode.AddLandingLandUnit\" param0=\"14\" param1=\"44\" param2=\"1\" param3=\"3\" param4=\"2\" "
         "param5=\"100\" param6=\"7\" param7=\"104\"",
         "SeaNode.AddLandingLandUnit lands troops from cargo ships, which only unload in a port"},
        {"events/directives.xml", "param0=\"4\" param1=\"27\" param2=\"56\" param3=\"1\"",
         "param0=\"4\" param1=\"29\" param2=\"62\" param3=\"1\"", "AI.AddPortForObligatoryInvasion names 29,62, which is no port"},
        {"events/map.xml", "param1=\"32\" param2=\"4\"", "param1=\"32\" param2=\"12\"",
         "Hex.SetFortLevel sets a fort level outside 0-9"},
        {"events/map.xml", "param0=\"122\" param1=\"41\" param2=\"0\"", "param0=\"122\" param1=\"41\" param2=\"2\"",
         "City.SetType would change whether the city at 122,41 is a port"},
    };
    for (const auto& c : places) {
        sWorkspace work;
        // Unlike the first table, these cases name their own file, since the effects concerned are
        // spread over three of them.
        work.Replace(c.file, c.from, c.to);
        const sRun run = work.Run();
        EXPECT_EQ(run.code, 1) << c.to;
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << c.to << "\n" << run.output;
    }
    sWorkspace work;
    // Lists one more file than the folder holds. The index is thus checked against the disk, and a
    // name without a file is an error, not a warning.
    work.Replace("events/files.txt", "politics.xml", "politics.xml\nmissing.xml");
    const sRun run = work.Run();
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.output.find("events/missing.xml: cannot be read"), std::string::npos) << run.output;
}

// A landing goes ashore only on an enemy's coast, so the event that lands troops asks for one in its condition:
// Torch's landing at Casablanca, whoever held it, is refused; asking that France hold it at war with Britain
// lets the same landing pass.
TEST(ScenarioEvents, ALandingAsksForAnEnemyCoastInItsCondition) {
    // Differs from the convoy in method, ship type and destination: type 45 can land troops, and
    // hex 7,104 passes the coast check, so the condition is the one thing left to object to.
    const std::string landing = "SeaNode.AddLandingLandUnit\" param0=\"14\" param1=\"45\" param2=\"1\" param3=\"3\" "
                                "param4=\"2\" param5=\"100\" param6=\"7\" param7=\"104\"";
    // Copied from the event's condition with its line breaks and indentation, because Replace
    // looks for the exact text. Laying out forces.xml anew would make the edit fail.
    const std::string atPeace = "param0=\"1\" param1=\"2\"/>\n        <operator value=\"equals\"/>\n"
                                "        <rightOperand constValue=\"0\"/>";
    std::string atWar = atPeace;
    // rfind picks the last zero, the one in constValue; a search from the front would hit the 0 in
    // "param0" and spoil the attribute's name.
    atWar.replace(atWar.rfind('0'), 1, "1");
    {
        sWorkspace work;
        // Only the landing is changed here and the condition still compares with 0, so the refusal
        // can come from nothing but the missing demand for an enemy holder.
        work.Replace("events/forces.xml", kTorchConvoy, landing);
        const sRun run = work.Run();
        EXPECT_EQ(run.code, 1);
        EXPECT_NE(run.output.find("events/forces.xml:640: SeaNode.AddLandingLandUnit lands on 7,104, but the event's "
                                  "condition does not ask that a country at war with 1 hold it"),
                  std::string::npos)
            << run.output;
    }
    sWorkspace work;
    work.Replace("events/forces.xml", kTorchConvoy, landing);
    // The landing is the same as in the refused run and one digit of the condition differs, so the
    // exit code 0 is owed to that digit.
    work.Replace("events/forces.xml", atPeace, atWar);
    const sRun run = work.Run();
    EXPECT_EQ(run.code, 0) << run.output;
}

TEST(ScenarioEvents, AListedFileWithoutEventsIsWarnedOfAndStillCopied) {
    sWorkspace work;
    // An XML declaration with no element after it. As an event file this is merely empty, so it
    // earns a warning, where a damaged file would be an error.
    WriteBytes((work.source / "events" / "empty.xml").string(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    work.Replace("events/files.txt", "forces.xml", "forces.xml\nempty.xml");
    const sRun run = work.Run();
    // A warning leaves the exit code at 0; a script that relies on the code has to read the output
    // to learn of it.
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("events/empty.xml: WARNING: holds no events"), std::string::npos) << run.output;
    // Guards against the warning being given for every listed file instead of the empty one.
    EXPECT_EQ(run.output.find("politics.xml: WARNING"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::exists(work.target / "events" / "empty.xml"));
}

// No events/files.txt, or one of comments only: the scenario is made without events, and the tool says so.
TEST(ScenarioEvents, AnIndexMissingOrListingNoFileIsWarnedOf) {
    // Both ways of having no events get their own wording, so that an author can tell a lost index
    // from one that lists nothing. Neither stops the scenario from being made.
    for (const bool removed : {true, false}) {
        SCOPED_TRACE(removed ? "removed" : "comments only");
        sWorkspace work;
        if (removed) fs::remove(work.source / "events" / "files.txt");
        else WriteBytes((work.source / "events" / "files.txt").string(), "# no event files\n");
        const sRun run = work.Run();
        EXPECT_EQ(run.code, 0) << run.output;
        EXPECT_NE(run.output.find(removed ? "events/files.txt: WARNING: missing: the scenario has no events"
                                          : "events/files.txt: WARNING: lists no event file: the scenario has no events"),
                  std::string::npos)
            << run.output;
    }
}

// Experience above the table's cap is never earned in play and multiplies a unit's effectiveness: a
// commander born with fifty points made one Soviet corps worth three. Every commander of the scenario, listed
// or brought by an event, starts within the cap.
TEST(ScenarioEvents, EveryCommanderStartsWithinTheExperienceCap) {
    std::smatch match;
    const std::string table = ReadBytes((kSource / "consts_table.txt").string());
    // Reads the cap from the table itself, so the test follows when the number is changed. The row
    // is found by its description in the second column; the assertion stops the test if that
    // wording is gone, as there would be no number to convert below.
    ASSERT_TRUE(std::regex_search(table, match, std::regex(R"(\|\s*(\d+)[^|\n]*\|\s*commander experience cap)")));
    const int cap = std::stoi(match[1]);
    const std::string listed = ReadBytes((kSource / "source" / "commanders.txt").string());
    // Takes the name from the first column and the experience from the fifth, after a fourth that
    // must be a number. Lines beginning with # are left out. The newline is matched in front of a
    // row and not behind it, so that two rows in succession are both found.
    const std::regex row(R"((?:^|\n)([^#\n|]+)\|[^|\n]*\|[^|\n]*\|\s*\d+\s*\|\s*(-?\d+))");
    int commanders = 0;
    // The count runs on from this loop into the one over the event files, giving one total for the
    // check at the end.
    for (std::sregex_iterator it(listed.begin(), listed.end(), row), end; it != end; ++it, ++commanders)
        EXPECT_LE(std::stoi((*it)[2]), cap) << (*it)[1];
    // Finds the experience in param2 and the name in paramString0, and relies on the attributes
    // standing in this order; [^>]* keeps the match within one element. The raw string needs its
    // own delimiter, since the pattern contains a bracket followed by a quote, which would end a
    // plain one.
    const std::regex added(R"rx(method="Commander\.AddNew"[^>]*param2="(-?\d+)"[^>]*paramString0="([^"]*)")rx");
    for (const auto& file : fs::directory_iterator(kSource / "source" / "events")) {
        const std::string text = ReadBytes(file.path().string());
        for (std::sregex_iterator it(text.begin(), text.end(), added), end; it != end; ++it, ++commanders)
            EXPECT_LE(std::stoi((*it)[1]), cap) << (*it)[2] << " in " << file.path().filename();
    }
    // Without this the test would pass if the files changed their form and neither pattern matched
    // anything, for then no commander would be compared at all.
    EXPECT_GT(commanders, 20);
}

// The authoring check reads outside input: mutated values, cuts and deep nesting end in a clean answer.
TEST(ScenarioEvents, MutatedEventFilesGetACleanAnswer) {
    // Chosen to upset number parsing: words that read as numbers, a size far beyond any integer,
    // 2147483648 as the first value past a signed 32-bit integer, and an empty attribute. A plain
    // 0 is among them, so some edits may leave the file valid.
    const char* const values[] = {"nan", "-inf", "1e308", "-1", "2147483648", "", "x", "40000", "0", "-2147483647"};
    // The generator is seeded with a constant and its sequence is fixed by the C++ standard, so a
    // round that fails can be run again with the same text.
    std::mt19937 random(1939);
    const std::string original = ReadBytes((kSource / "source" / "events" / "politics.xml").string());
    // The remainder by 4 picks the kind of damage: rounds 3, 7, 11 and 15 cut the file, rounds 2,
    // 6, 10 and 14 stuff the first condition, and the other eight overwrite values.
    for (int round = 0; round < 16; ++round) {
        std::string text = original;
        if (round % 4 == 3) {
            // The new length is always below the old one, so something is cut off each time, and a
            // length of 0, an empty file, is possible.
            text.resize(random() % text.size());
        } else if (round % 4 == 2) {
            // The 5 is the length of "<and>", which puts the text just inside the first condition.
            // The loop below then sets 120 opening tags in front of it, none of them closed.
            text.insert(text.find("<and>") + 5, std::string(600, '<') + "or>");
            for (int k = 0; k < 120; ++k) text.insert(text.find("<and>") + 5, "<or>");
        } else {
            for (int k = 0; k < 3; ++k) {
                // Starts at a random place and takes the next attribute after it. Behind the last
                // attribute nothing is found and the edit is skipped, so a round may make fewer
                // than three changes.
                size_t at = text.find("=\"", random() % text.size());
                if (at == std::string::npos) continue;
                const size_t end = text.find('"', at + 2);
                // Replaces what stands between the quotes and leaves the quotes. With =" found at
                // 10 and the closing quote at 14, the value is the 2 characters from 12 on: 14 -
                // 10 - 2.
                text.replace(at + 2, end - at - 2, values[random() % std::size(values)]);
            }
        }
        sWorkspace work;
        WriteBytes((work.source / "events" / "politics.xml").string(), text);
        const sRun run = work.Run();
        // Either answer is acceptable, as some damage leaves a valid file. What must not occur is
        // any other code, above all the -1 that Run gives when the tool was ended by a signal.
        EXPECT_TRUE(run.code == 0 || run.code == 1) << run.code << "\n" << run.output;
        // A refusal has to keep the same promises as for hand-made errors: it names the damaged
        // file and writes no list of event files.
        if (run.code == 1) {
            EXPECT_NE(run.output.find("events/politics.xml"), std::string::npos) << run.output;
            EXPECT_FALSE(fs::exists(work.target / "event_files.txt"));
        }
    }
}
