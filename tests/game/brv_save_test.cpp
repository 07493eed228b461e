// brv resave and brv sim --save-to from the shell: saves through the save driver, their round trip and failures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>
#include <thread>

#include "game_fixture.h"
#include "save_test_support.h"
#include "scenario_fixture.h"

namespace {

namespace fs = std::filesystem;


bool BrvBuilt() { return fs::exists(std::string(BRV_TOOLS_DIR) + "/brv"); }

}  // namespace

TEST(BrvSave, ResaveUsage) {
    if (!BrvBuilt()) GTEST_SKIP() << "brv is not built";
    GameFolder folder;
    const struct {
        std::string arguments;
        std::string errorText;
    } cases[] = {
        {"resave", "resave: a folder and an out-dir are needed"},
        {"resave data/save/A", "resave: a folder and an out-dir are needed"},
        {"resave a b c", "resave: unexpected argument c"},
        {"resave --clock 2041-03-04 a b", "--clock needs"},
        {"resave --clock '2041-13-04 05:06' a b", "--clock needs"},
        {"resave --clock '2041-03-04 05:60' a b", "--clock needs"},
        {"resave --clock '2030-02-30 10:00' a b", "--clock needs"},
        {"resave --clock '2031-04-31 10:00' a b", "--clock needs"},
        {"resave --clock '2100-02-29 10:00' a b", "--clock needs"},
        {"resave --frob a b", "resave: unexpected argument --frob"},
        // An out-dir the save would refuse is bad usage, said before the game is loaded (a loads nothing here).
        {"resave a out/taken", "resave: \"out/taken\" names no folder directly inside data\\save or data\\pbem"},
        {"resave a 'data/save/ '", "names a folder whose name is blank"},
        {"resave a 'data/save/ x '", "names a folder whose name is blank or begins or ends with a blank"},
    };
    for (const auto& c : cases) {
        sToolRun run = RunBrv(c.arguments);
        EXPECT_EQ(run.code, 2) << c.arguments;
        EXPECT_NE(run.err.find(c.errorText), std::string::npos) << c.arguments << ": " << run.err;
    }
    EXPECT_NE(RunBrv("--help").out.find("brv resave [--new] [--clock"), std::string::npos);
}

// Europe 1939 as a new game saved as A, A loaded and saved as B at the same time: A and B match byte for byte.
TEST(BrvSave, EuropeResavedTwiceIsByteIdentical) {
    if (!BrvBuilt()) GTEST_SKIP() << "brv is not built";
    GameFolder folder;
    const fs::path game = BRV_GAME_DIR;
    for (const char* dir : {"data/scenarios/Europe1939", "data/gfx/[UnitsSkin]Counters"}) {
        folder.MakeFolder(dir);
        fs::copy(game / dir, folder.Path(dir), fs::copy_options::recursive);
    }
    const std::string clock = " --clock '2041-03-04 05:06' ";
    sToolRun a = RunBrv("resave --new" + clock + "data/scenarios/Europe1939 data/save/A");
    ASSERT_EQ(a.code, 0) << a.err;
    EXPECT_EQ(a.out, "saved=data/save/A\n");
    sToolRun b = RunBrv("resave" + clock + "data/save/A data/save/B");
    ASSERT_EQ(b.code, 0) << b.err;
    const auto saveA = Snapshot(folder.Path("data/save/A"));
    EXPECT_EQ(saveA.size(), 26u);  // the set and its manifest
    EXPECT_TRUE(saveA == Snapshot(folder.Path("data/save/B")));
    EXPECT_NE(saveA.at("Info.ini").find("Date = 41.03.04 05:06"), std::string::npos);
    EXPECT_EQ(EntriesOf(folder.Path("data/save")), (std::vector<std::string>{"A", "B"}));
}

TEST(BrvSave, AFailedSaveExitsOneAndABadOutDirTwoAndEitherIsLeftAsItWas) {
    if (!BrvBuilt()) GTEST_SKIP() << "brv is not built";
    sGameFixtureFolder fixture;
    fixture.folder.Put("data/save/taken", "a file where the save should go");
    sToolRun run = RunBrv("resave --new data/scenarios/Fix data/save/taken");
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("brv: resave: "), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
    EXPECT_EQ(fixture.folder.Read("data/save/taken"), "a file where the save should go");
    // Out of data/save and data/pbem the out-dir is refused before the load, untouched too.
    fixture.folder.Put("out/taken", "a file where the save should go");
    fixture.folder.Put("blocked", "a file where the folder of the save should be");
    for (const std::string out : {"out/taken", "blocked/save"}) {
        sToolRun refused = RunBrv("resave --new data/scenarios/Fix " + out);
        EXPECT_EQ(refused.code, 2) << out;
        EXPECT_TRUE(refused.out.empty());
    }
    EXPECT_EQ(fixture.folder.Read("out/taken"), "a file where the save should go");
    EXPECT_EQ(fixture.folder.Read("blocked"), "a file where the folder of the save should be");
    EXPECT_EQ(EntriesOf(fixture.folder.Path("out")), std::vector<std::string>{"taken"});
}

TEST(BrvSave, SimSavesTheGameItPlayed) {
    if (!BrvBuilt()) GTEST_SKIP() << "brv is not built";
    sGameFixtureFolder fixture;
    sToolRun sim = RunBrv("sim data/scenarios/Fix --impulses 2 --seed 7 --idle-human 1 --save-to data/save/Sim");
    ASSERT_EQ(sim.code, 0) << sim.err;
    EXPECT_TRUE(sim.out.ends_with("\nsaved=data/save/Sim\n")) << sim.out;
    EXPECT_EQ(Snapshot(fixture.folder.Path("data/save/Sim")).size(), 26u);
    // The idle human's ends of turn autosaved too.
    EXPECT_EQ(Snapshot(fixture.folder.Path("data/save/autosave")).size(), 26u);
    sToolRun load = RunBrv("load --saved data/save/Sim");
    EXPECT_EQ(load.code, 0) << load.err;
    // The fixture's war ends the game in its first impulse; the save holds the game as that left it.
    EXPECT_NE(sim.out.find("game_over=game_over"), std::string::npos) << sim.out;
    EXPECT_NE(load.out.find("\ndate=2/9/1939\nturn=1\n"), std::string::npos) << load.out;

    fixture.folder.Put("data/save/File", "not a folder");
    sToolRun failed = RunBrv("sim data/scenarios/Fix --impulses 1 --seed 7 --save-to data/save/File");
    EXPECT_EQ(failed.code, 1);
    EXPECT_NE(failed.err.find("brv: sim: "), std::string::npos) << failed.err;
    EXPECT_EQ(fixture.folder.Read("data/save/File"), "not a folder");
}

// Two runs of Europe 1939 with one seed save one game, byte for byte but the wall-clock time of Info.ini: the
// save is made between two impulses, and no country has begun a turn of the next one (the worker used to start
// it before it was stopped, so that a country played its turn twice after loading). The idle human's autosaves
// match too.
TEST(BrvSave, SimSavesBetweenTwoImpulsesAndOneSeedSavesOneGame) {
    if (!BrvBuilt()) GTEST_SKIP() << "brv is not built";
    std::map<std::string, std::string> saves[2], autosaves[2];
    for (int run = 0; run < 2; ++run) {
        GameFolder folder;
        const std::string scenario = "data/scenarios/Europe1939";
        PutEurope(folder);
        const std::string arguments = " --impulses 2 --seed 11 --idle-human 1 --save-to data/save/Sim --log log.txt";
        const sToolRun sim = RunBrv("sim " + scenario + arguments, folder.Path(""));
        ASSERT_EQ(sim.code, 0) << sim.err;
        saves[run] = Snapshot(folder.Path("data/save/Sim"));
        autosaves[run] = Snapshot(folder.Path("data/save/autosave"));
        for (auto* files : {&saves[run], &autosaves[run]}) {
            ASSERT_EQ(files->size(), 26u);  // the set and its manifest
            std::string& info = files->at("Info.ini");
            const size_t date = info.find("\nDate = ");
            ASSERT_NE(date, std::string::npos) << info;
            info.erase(date, info.find('\n', date + 1) - date);
            // The date is the minute of the save, so the manifest's line for Info.ini goes too: two runs may
            // fall on either side of a minute.
            std::string& manifest = files->at("manifest.txt");
            const size_t entry = manifest.find("\nInfo.ini;");
            ASSERT_NE(entry, std::string::npos) << manifest;
            manifest.erase(entry, manifest.find('\n', entry + 1) - entry);
        }
        // No country began its turn after the second impulse's end (the log is UTF-16LE).
        auto wide = [](const std::string& text) {
            std::string bytes;
            for (char c : text) bytes += {c, '\0'};
            return bytes;
        };
        const std::string log = folder.Read("log.txt");
        const size_t end = log.rfind(wide("Koniec impulsu wykonany"));
        ASSERT_NE(end, std::string::npos);
        EXPECT_EQ(log.find(wide("is making its moves"), end), std::string::npos);
        // The third impulse is next, and no country has played in it.
        EXPECT_NE(saves[run].at("Info.ini").find("Turn = 3"), std::string::npos) << saves[run].at("Info.ini");
        for (const auto& [id, f] : CountryRows(saves[run].at("countries.csv"))) EXPECT_EQ(f[12], "0") << id;
    }
    for (const auto& [name, bytes] : saves[0]) EXPECT_TRUE(bytes == saves[1].at(name)) << name;
    for (const auto& [name, bytes] : autosaves[0]) EXPECT_TRUE(bytes == autosaves[1].at(name)) << "autosave " << name;
}

// The out-dir must be one folder directly inside data/save (or data/pbem): the saves' folder itself, by any
// spelling, is refused like "..", exit 1, and nothing is written.
TEST(BrvSave, AnOutDirThatIsNoSaveFolderIsRefused) {
    if (!BrvBuilt()) GTEST_SKIP() << "brv is not built";
    sGameFixtureFolder fixture;
    fixture.folder.MakeFolder("data/save");
    for (const std::string out : {"data/save/.", "data/save", "data/save/..", "data/save/x/.."}) {
        // Bad usage, refused before the game is loaded.
        sToolRun run = RunBrv("resave --new data/scenarios/Fix " + out);
        EXPECT_EQ(run.code, 2) << out;
        EXPECT_NE(run.err.find("names no folder directly inside data\\save or data\\pbem"), std::string::npos) << run.err;
    }
    // A folder name holding a control or an invisible character would show as another save: refused the same
    // way, the name written out.
    const struct {
        const char* name;   // UTF-8
        const char* shown;
    } invisible[] = {
        {"\xC2\x80x", "<U+0080>x"},             // C1
        {"a\x7F", "a<U+007F>"},                  // DEL
        {"zero\xE2\x80\x8Bwidth", "zero<U+200B>width"},
        {"\xE2\x80\xAEgnp", "<U+202E>gnp"},    // right-to-left override
        {"a\tb", "a<U+0009>b"},
    };
    for (const auto& c : invisible) {
        sToolRun run = RunBrv(std::string("resave --new data/scenarios/Fix 'data/save/") + c.name + "'");
        EXPECT_EQ(run.code, 2) << c.shown;
        EXPECT_NE(run.err.find(std::string("\"data/save/") + c.shown + "\" holds <U+"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find(c.name), std::string::npos) << "written raw";
    }
    EXPECT_EQ(EntriesOf(fixture.folder.Path("data/save")), std::vector<std::string>{"Fix1"});
    EXPECT_EQ(EntriesOf(fixture.folder.Path("data")), (std::vector<std::string>{"save", "scenarios"}));
}

// Two programs saving to one name at once: each round ends with one whole save; a program that overlapped
// the other exits 1 and says so.
TEST(BrvSave, TwoProgramsSavingToOneNameLeaveOneWholeSave) {
    if (!BrvBuilt()) GTEST_SKIP() << "brv is not built";
    sGameFixtureFolder fixture;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        sToolRun runs[2];
        std::thread other([&runs] { runs[1] = RunBrv("resave --new data/scenarios/Fix data/save/Both"); });
        runs[0] = RunBrv("resave --new data/scenarios/Fix data/save/Both");
        other.join();
        EXPECT_TRUE(runs[0].code == 0 || runs[1].code == 0) << runs[0].err << runs[1].err;
        for (const sToolRun& run : runs) {
            if (run.code == 0) continue;
            EXPECT_EQ(run.code, 1);
            EXPECT_NE(run.err.find("another program is saving into"), std::string::npos) << run.err;
        }
        EXPECT_EQ(Snapshot(fixture.folder.Path("data/save/Both")).size(), 26u);
        EXPECT_EQ(EntriesOf(fixture.folder.Path("data/save")), (std::vector<std::string>{"Both", "Fix1"}));
    }
}

// A save folder that cannot be replaced whole (immutable: what stops root too) fails the resave with exit 1,
// the message naming the folder, and leaves the folder and its neighbours as they were.
TEST(BrvSave, AFolderThatCannotBeReplacedFailsTheResave) {
    if (!BrvBuilt()) GTEST_SKIP() << "brv is not built";
    sGameFixtureFolder fixture;
    fixture.folder.Put("data/save/Locked/Info.ini", "old");
    const std::string info = fixture.folder.Path("data/save/Locked/Info.ini");
    if (std::system(("chattr +i '" + info + "' 2>/dev/null").c_str()) != 0) GTEST_SKIP() << "no immutable flag here";
    sToolRun run = RunBrv("resave --new data/scenarios/Fix data/save/Locked");
    std::system(("chattr -i '" + info + "'").c_str());
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("data/save/Locked cannot be replaced"), std::string::npos) << run.err;
    EXPECT_EQ(fixture.folder.Read("data/save/Locked/Info.ini"), "old");
    EXPECT_EQ(EntriesOf(fixture.folder.Path("data/save")), (std::vector<std::string>{"Fix1", "Locked"}));
    // Mended, the same resave goes through.
    EXPECT_EQ(RunBrv("resave --new data/scenarios/Fix data/save/Locked").code, 0);
    EXPECT_EQ(Snapshot(fixture.folder.Path("data/save/Locked")).size(), 26u);
}

// A folder written when every country had moved (as a hand-over by e-mail wrote them before) is carried on from
// its impulse's end: the first impulse played is that one, with no turn in it. A run that plays nothing of a
// game that is not over never passes: here the first idle human's end of turn sends the e-mail game to the next
// player, and nothing is left to play at this machine.
TEST(BrvSave, AFolderWithEveryCountryFinishedIsCarriedOnAndARunThatPlaysNothingFails) {
    if (!BrvBuilt()) GTEST_SKIP() << "brv is not built";
    sGameFixtureFolder fixture;
    const std::string countries = fixture.folder.Read("data/save/Fix1/countries.csv");
    std::string finished = countries;
    for (int row = 0; row < 3; ++row) finished = WithField(finished, row, 12, "1");
    fixture.folder.Put("data/save/Fix1/countries.csv", finished);
    const sToolRun load = RunBrv("load --saved data/save/Fix1");
    EXPECT_EQ(load.code, 0) << load.err;
    const sToolRun sim = RunBrv("sim data/save/Fix1 --saved --impulses 1 --seed 3 --idle-human 1");
    EXPECT_EQ(sim.code, 0) << sim.err;
    EXPECT_NE(sim.out.find("\nimpulse=1 date=1939-10-2 turn=3 order= "), std::string::npos) << sim.out;

    std::string mail = countries;
    for (int row : {0, 1}) {
        mail = WithField(mail, row, 13, "1");                         // human
        mail = WithField(mail, row, 62, std::to_string(row + 1));     // Arland Ann's, Borvia Bob's
    }
    fixture.folder.Put("data/save/Fix1/countries.csv", mail);
    std::string info = fixture.folder.Read("data/save/Fix1/Info.ini");
    info.insert(info.find("[Duration]"), "PBEMGameName = Mail\r\nPBEMPlayer1Name = Ann\r\nPBEMPlayer1Email = a@b.c\r\n"
                                         "PBEMPlayer2Name = Bob\r\nPBEMPlayer2Email = b@b.c\r\n");
    fixture.folder.Put("data/save/Fix1/Info.ini", info);
    const sToolRun handed = RunBrv("sim data/save/Fix1 --saved --impulses 1 --seed 3 --idle-human 1,2");
    EXPECT_EQ(handed.code, 3) << handed.out << handed.err;
    EXPECT_NE(handed.out.find("\nviolation run: the game went to the next e-mail player after 0 of 1 impulses"),
              std::string::npos)
        << handed.out;
    EXPECT_EQ(Snapshot(fixture.folder.Path("data/pbem/Mail")).size(), 26u) << "the turn was saved for Ann";
}
