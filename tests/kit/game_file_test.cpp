// The game's one opener: a file whose real place lies outside the game folder is refused naming it, and nothing
// outside is read (a FIFO out there is never opened, so nothing waits); the links a game folder is set up with
// (its data parts, a scenario folder, the string base) belong to it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

#include "game_test_support.h"
#include "kit/csv_reader.h"
#include "kit/game_file.h"
#include "kit/line_file.h"
#include "kit/text_codec.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

std::string Real(const fs::path& path) { return fs::canonical(path).string(); }

// Opens the path as the game would; a FIFO that the opener waited on is let go after a while by opening its
// other end, and the test fails.
struct sOpened {
    bool opened = false;
    eGameFileFault fault = eGameFileFault::kNone;
    std::string real;
    std::string bytes;
    bool waited = false;
};
sOpened OpenAsTheGame(const std::string& path, const std::vector<std::string>& fifos) {
    sOpened result;
    std::atomic<bool> done = false;
    std::thread watchdog([&] {
        for (int tenth = 0; tenth < 200 && !done; ++tenth) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (done) return;
        result.waited = true;
        for (const std::string& fifo : fifos) {
            const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) ::close(writer);
        }
    });
    cGameFile file;
    result.opened = file.Open(path) && file.ReadAll(result.bytes);
    done = true;
    watchdog.join();
    result.fault = file.Fault();
    result.real = file.RealPlace();
    return result;
}

// Nobody holds the FIFO open for reading: a writer that does not wait finds no reader.
bool NoReaderHolds(const std::string& fifo) {
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) {
        ::close(writer);
        return false;
    }
    return errno == ENXIO;
}

}  // namespace

TEST(GameFile, ALinkOutOfTheGameIsRefusedNamingTheFileAndNothingOutsideIsRead) {
    TempDir outside;
    WriteBytes(outside / "secret.csv", "secret");
    fs::create_directories(outside.path() / "system");
    WriteBytes(outside / "system/passwd", "root");
    ASSERT_EQ(::mkfifo((outside / "fifo").c_str(), 0600), 0);

    GameFolder game;
    game.Put("data/common.csv", "common");
    game.Put("data/scenarios/S/cities.csv", "cities");
    ASSERT_EQ(::mkfifo(game.Path("data/scenarios/S/pipe.csv").c_str(), 0600), 0);
    const std::vector<std::pair<std::string, std::string>> links = {
        {"data/scenarios/S/countries.csv", outside / "secret.csv"},
        {"data/scenarios/S/sea_nodes.csv", outside / "fifo"},
        {"data/scenarios/S/system", outside / "system"},
        {"data/scenarios/S/environ.csv", "/proc/self/environ"},
        {"data/scenarios/S/gone.csv", outside / "nothing-here"},
        {"data/scenarios/S/shared.csv", "../../common.csv"},
        {"data/scenarios/S/loop.csv", "loop.csv"},
    };
    for (const auto& [link, target] : links) fs::create_symlink(target, game.Path(link));

    const struct {
        const char* what;
        std::string path;  // as the resolver gives it
        eGameFileFault fault;
        std::string real;   // the real place named (a refusal) or read
        std::string bytes;  // what is read
    } cases[] = {
        {"a table linked to a file outside", "data/scenarios/S/countries.csv", eGameFileFault::kOutside,
         Real(outside / "secret.csv"), ""},
        {"a table linked to a FIFO outside", "data/scenarios/S/sea_nodes.csv", eGameFileFault::kOutside,
         Real(outside / "fifo"), ""},
        {"through a linked folder", "data/scenarios/S/system/passwd", eGameFileFault::kOutside,
         Real(outside / "system/passwd"), ""},
        {"a file of a process", "data/scenarios/S/environ.csv", eGameFileFault::kOutside, "/proc/", ""},
        {"a path that climbs out", "../" + outside.path().filename().string() + "/secret.csv", eGameFileFault::kOutside,
         Real(outside / "secret.csv"), ""},
        {"a FIFO in the game", "data/scenarios/S/pipe.csv", eGameFileFault::kNotPlain, "", ""},
        {"a folder", "data/scenarios/S", eGameFileFault::kFolder, "", ""},
        {"a missing file", "data/scenarios/S/units.csv", eGameFileFault::kMissing, "", ""},
        {"a link that leads nowhere", "data/scenarios/S/gone.csv", eGameFileFault::kMissing, "", ""},
        {"a link to itself", "data/scenarios/S/loop.csv", eGameFileFault::kMissing, "", ""},
        {"a plain table", "data/scenarios/S/cities.csv", eGameFileFault::kNone,
         Real(game.Path("data/scenarios/S/cities.csv")), "cities"},
        {"a link within the game", "data/scenarios/S/shared.csv", eGameFileFault::kNone,
         Real(game.Path("data/common.csv")), "common"},
        {"an absolute path in the game", game.Path("data/common.csv"), eGameFileFault::kNone,
         Real(game.Path("data/common.csv")), "common"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CapturedLog log;
        const sOpened opened = OpenAsTheGame(c.path, {outside / "fifo", game.Path("data/scenarios/S/pipe.csv")});
        EXPECT_FALSE(opened.waited) << "the opener waited on a FIFO";
        EXPECT_EQ(opened.fault, c.fault);
        EXPECT_EQ(opened.opened, c.fault == eGameFileFault::kNone);
        EXPECT_EQ(opened.bytes, c.bytes);
        if (!c.real.empty()) {
            EXPECT_TRUE(opened.real.starts_with(c.real)) << opened.real;
        }
        // The refusal names the file as asked for and where it leads; nothing else is logged.
        const bool named = log.Contains(L"ERROR: " + DecodeUtf8(c.path) + L" leads outside the game folder (to " +
                                        DecodeUtf8(opened.real) + L"); it is not read");
        EXPECT_EQ(named, c.fault == eGameFileFault::kOutside);
        EXPECT_EQ(ExamineGameFile(c.path), c.fault);
    }
    EXPECT_TRUE(NoReaderHolds(outside / "fifo")) << "the FIFO outside was opened";
    EXPECT_TRUE(NoReaderHolds(game.Path("data/scenarios/S/pipe.csv")));

    // The table and line readers go through it.
    cCsvReader table;
    EXPECT_FALSE(table.Load(L"data\\scenarios\\S\\countries.csv"));
    EXPECT_TRUE(table.Load(L"data\\scenarios\\S\\shared.csv"));
    cLineFile lines;
    EXPECT_FALSE(lines.Load(L"data\\scenarios\\S\\system\\passwd"));
}

// A game folder as the builds and the tests set one up: its data parts, a scenario folder, the string base and
// the whole data folder links to another copy of the game. What those hold is the game's; a link deeper down
// that leaves is still refused.
TEST(GameFile, TheLinksAGameFolderIsSetUpWithAreItsOwn) {
    TempDir built;  // another copy of the game
    WriteBytes(built / "lang_ENG.db", "texts");
    fs::create_directories(built.path() / "data/gfx");
    WriteBytes(built / "data/gfx/units.png", "picture");
    WriteBytes(built / "data/GUI_1280x720.csv", "layout");
    fs::create_directories(built.path() / "data/scenarios/Europe1939");
    WriteBytes(built / "data/scenarios/Europe1939/countries.csv", "countries");
    TempDir outside;
    WriteBytes(outside / "secret.csv", "secret");
    fs::create_symlink(outside / "secret.csv", built / "data/scenarios/Europe1939/units.csv");

    {
        // Each part of data linked, as the window tests' game folders are; the scenario folder linked into a
        // scenarios folder of its own, as the exit tests'.
        GameFolder game;
        fs::create_symlink(built / "lang_ENG.db", game.Path("lang_ENG.db"));
        game.MakeFolder("data/scenarios");
        fs::create_symlink(built / "data/gfx", game.Path("data/gfx"));
        fs::create_symlink(built / "data/GUI_1280x720.csv", game.Path("data/GUI_1280x720.csv"));
        fs::create_symlink(built / "data/scenarios/Europe1939", game.Path("data/scenarios/Europe1939"));
        std::string bytes;
        EXPECT_TRUE(ReadGameFileBytes("lang_ENG.db", bytes));
        EXPECT_TRUE(ReadGameFileBytes("data/gfx/units.png", bytes));
        EXPECT_TRUE(ReadGameFileBytes("data/GUI_1280x720.csv", bytes));
        EXPECT_TRUE(ReadGameFileBytes("data/scenarios/Europe1939/countries.csv", bytes));
        EXPECT_EQ(bytes, "countries");
        EXPECT_EQ(ExamineGameFile("data/scenarios/Europe1939/units.csv"), eGameFileFault::kOutside);
    }
    {
        // The whole data folder linked.
        GameFolder game;
        fs::create_symlink(built / "data", game.Path("data"));
        std::string bytes;
        EXPECT_TRUE(ReadGameFileBytes("data/scenarios/Europe1939/countries.csv", bytes));
        EXPECT_EQ(ExamineGameFile("data/scenarios/Europe1939/units.csv"), eGameFileFault::kOutside);
    }
    // An absolute path belongs to the game folder above it (a tool's argument, a test's file), and outside every
    // game folder to its own folder: a link there that leaves it is refused too.
    std::string bytes;
    EXPECT_TRUE(ReadGameFileBytes(built / "data/scenarios/Europe1939/countries.csv", bytes));
    EXPECT_EQ(ExamineGameFile(built / "data/scenarios/Europe1939/units.csv"), eGameFileFault::kOutside);
    TempDir plain;
    WriteBytes(plain / "table.csv", "table");
    fs::create_symlink(outside / "secret.csv", plain / "linked.csv");
    EXPECT_TRUE(ReadGameFileBytes(plain / "table.csv", bytes));
    EXPECT_EQ(ExamineGameFile(plain / "linked.csv"), eGameFileFault::kOutside);
}

// A link the game folder is set up with is a part of the game, never what holds it: one to the root, or to a
// folder above the game, would take every file in reach for the game's own.
TEST(GameFile, ALinkToWhatHoldsTheGameMakesNothingOutsideItsOwn) {
    TempDir outside;
    WriteBytes(outside / "secret.csv", "secret");
    GameFolder game;
    game.Put("data/scenarios/S/cities.csv", "cities");
    fs::create_symlink(outside / "secret.csv", game.Path("data/scenarios/S/countries.csv"));
    const std::string holder = fs::path(game.Path("")).parent_path().parent_path().string();
    for (const auto& [link, target] : std::vector<std::pair<std::string, std::string>>{
             {"root", "/"}, {"data/up", holder}, {"data/scenarios/Game", "../.."}}) {
        SCOPED_TRACE(link);
        fs::create_symlink(target, game.Path(link));
        EXPECT_EQ(ExamineGameFile("data/scenarios/S/countries.csv"), eGameFileFault::kOutside);
        EXPECT_EQ(ExamineGameFile("data/scenarios/S/cities.csv"), eGameFileFault::kNone);
        fs::remove(game.Path(link));
    }
}
