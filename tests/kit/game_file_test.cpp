// The game's one opener: a file whose real place lies outside the game folder is refused naming it, and nothing
// outside is read (a FIFO out there is never opened, so nothing waits); the links a game folder is set up with
// (its data parts, a scenario folder, the string base) belong to it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/inotify.h>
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
#include "kit/paths.h"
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

// Watches a folder outside the game for anything that lists it or reads a file in it (opening a place only, as
// the opener's check does, reads nothing).
class cReadWatch {
public:
    explicit cReadWatch(const fs::path& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0) ::inotify_add_watch(fd_, folder.c_str(), IN_ACCESS);
    }
    ~cReadWatch() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool Read() const {
        alignas(inotify_event) char events[4096];
        return fd_ < 0 || ::read(fd_, events, sizeof events) > 0;
    }

private:
    int fd_;
};

// Links at every level of a game folder: at its root, in data, in data/scenarios and deeper. A plain file
// linked in is refused wherever it leads, another copy of the game too (the string base, the settings, a
// layout table, a movie, a scenario's table); a folder is a part of the game only as a folder of another copy
// at its own place (the data folder, a folder of data under its name, a scenario under any name), and a
// folder linked anywhere else (/etc, the root, /dev, a folder of no copy) is refused before it is listed.
TEST(GameFile, LinksAtEveryLevelOfTheGameFolder) {
    TempDir built;  // another copy of the game
    WriteBytes(built / "lang_ENG.db", "texts");
    WriteBytes(built / "Settings.ini", "settings");
    fs::create_directories(built.path() / "data/gfx");
    WriteBytes(built / "data/gfx/units.png", "picture");
    WriteBytes(built / "data/GUI_1280x720.csv", "layout");
    WriteBytes(built / "data/intro.avi", "movie");
    fs::create_directories(built.path() / "data/scenarios/Europe1939");
    WriteBytes(built / "data/scenarios/Europe1939/countries.csv", "countries");
    TempDir outside;
    fs::create_directories(outside.path() / "system");
    WriteBytes(outside / "system/passwd", "root");
    const std::string copy = Real(built.path());

    const struct {
        const char* what;
        std::string link;    // made in the game folder ...
        std::string target;  // ... leading here
        std::string path;    // then opened
        eGameFileFault fault;
        std::string real;    // where it leads (a refusal) or lies
        bool folderOutside;  // the folder it lies in leads outside the game
    } cases[] = {
        // The game folder's root.
        {"the string base from another copy", "lang_ENG.db", built / "lang_ENG.db", "lang_ENG.db",
         eGameFileFault::kOutside, copy + "/lang_ENG.db", false},
        {"the settings from outside", "Settings.ini", outside / "system/passwd", "Settings.ini", eGameFileFault::kOutside,
         Real(outside / "system/passwd"), false},
        {"the data folder of another copy", "data", built / "data", "data/gfx/units.png", eGameFileFault::kNone,
         copy + "/data/gfx/units.png", false},
        {"a folder of no copy", "Docs", outside / "system", "Docs/passwd", eGameFileFault::kOutside,
         Real(outside / "system/passwd"), true},
        {"another copy's data under another name", "Old", built / "data", "Old/gfx/units.png", eGameFileFault::kOutside,
         copy + "/data/gfx/units.png", true},
        // In data.
        {"a layout table from another copy", "data/GUI_1280x720.csv", built / "data/GUI_1280x720.csv",
         "data/GUI_1280x720.csv", eGameFileFault::kOutside, copy + "/data/GUI_1280x720.csv", false},
        {"a movie from another copy", "data/intro.avi", built / "data/intro.avi", "data/intro.avi",
         eGameFileFault::kOutside, copy + "/data/intro.avi", false},
        {"another copy's graphics", "data/gfx", built / "data/gfx", "data/gfx/units.png", eGameFileFault::kNone,
         copy + "/data/gfx/units.png", false},
        {"another copy's graphics as the music", "data/Music", built / "data/gfx", "data/Music/units.png",
         eGameFileFault::kOutside, copy + "/data/gfx/units.png", true},
        {"the graphics from a folder of no copy", "data/gfx", outside / "system", "data/gfx/passwd",
         eGameFileFault::kOutside, Real(outside / "system/passwd"), true},
        // In data/scenarios.
        {"another copy's scenario", "data/scenarios/S", built / "data/scenarios/Europe1939",
         "data/scenarios/S/countries.csv", eGameFileFault::kNone, copy + "/data/scenarios/Europe1939/countries.csv", false},
        {"a scenario of a folder of no copy", "data/scenarios/S", outside / "system", "data/scenarios/S/passwd",
         eGameFileFault::kOutside, Real(outside / "system/passwd"), true},
        {"a scenario of the system's", "data/scenarios/S", "/etc", "data/scenarios/S/passwd", eGameFileFault::kOutside,
         "/etc/passwd", true},
        {"a scenario of the root", "data/scenarios/S", "/", "data/scenarios/S/etc/passwd", eGameFileFault::kOutside,
         "/etc/passwd", true},
        {"a scenario of the devices", "data/scenarios/S", "/dev", "data/scenarios/S/null", eGameFileFault::kOutside,
         "/dev/null", true},
        // Deeper down.
        {"a scenario's table from another copy", "data/scenarios/T/countries.csv",
         built / "data/scenarios/Europe1939/countries.csv", "data/scenarios/T/countries.csv", eGameFileFault::kOutside,
         copy + "/data/scenarios/Europe1939/countries.csv", false},
        {"a folder in a scenario from another copy", "data/scenarios/T/more", built / "data/scenarios/Europe1939",
         "data/scenarios/T/more/countries.csv", eGameFileFault::kOutside,
         copy + "/data/scenarios/Europe1939/countries.csv", true},
        {"a movie in a scenario from outside", "data/scenarios/T/movies/intro.avi", outside / "system/passwd",
         "data/scenarios/T/movies/intro.avi", eGameFileFault::kOutside, Real(outside / "system/passwd"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameFolder game;
        game.MakeFolder("data/scenarios/T/movies");
        if (c.link == "data") fs::remove_all(game.Path("data"));
        fs::create_symlink(c.target, game.Path(c.link));
        cReadWatch watch(outside / "system");
        CapturedLog log;
        const sOpened opened = OpenAsTheGame(c.path, {});
        EXPECT_EQ(opened.fault, c.fault);
        EXPECT_EQ(opened.opened, c.fault == eGameFileFault::kNone);
        EXPECT_EQ(opened.real, c.real);
        EXPECT_EQ(log.Contains(L"ERROR: " + DecodeUtf8(c.path) + L" leads outside the game folder (to " +
                               DecodeUtf8(c.real) + L"); it is not read"),
                  c.fault == eGameFileFault::kOutside);
        // The folder the link makes: a part of the game, or refused as leading outside before it is listed,
        // by the resolver's case-blind search too.
        const std::string folder = fs::path(c.path).parent_path().string();
        EXPECT_EQ(ExamineGameFolder(folder.empty() ? "." : folder) == eGameFileFault::kOutside, c.folderOutside);
        ResolvePath(std::string_view((folder.empty() ? "." : folder) + "/NO-SUCH-FILE"));
        EXPECT_FALSE(watch.Read()) << "a folder outside the game was listed or read";
    }

    // A folder linked out is said to lead where it leads, the root and a device folder too, never to be missing.
    GameFolder game;
    game.MakeFolder("data/scenarios");
    for (const std::string& target : {std::string("/"), std::string("/dev"), Real(outside / "system")}) {
        SCOPED_TRACE(target);
        fs::create_symlink(target, game.Path("data/scenarios/X"));
        std::string real;
        EXPECT_EQ(ExamineGameFolder("data/scenarios/X", &real), eGameFileFault::kOutside);
        EXPECT_EQ(real, target);
        fs::remove(game.Path("data/scenarios/X"));
    }
    EXPECT_EQ(ExamineGameFolder("data/scenarios"), eGameFileFault::kNone);
    EXPECT_EQ(ExamineGameFolder("data/scenarios/Nothing"), eGameFileFault::kMissing);

    // An absolute path belongs to the game folder above it (a tool's argument, a test's file), and outside every
    // game folder to its own folder: a link there that leaves it is refused too.
    std::string bytes;
    EXPECT_TRUE(ReadGameFileBytes(built / "data/scenarios/Europe1939/countries.csv", bytes));
    fs::create_symlink(outside / "system/passwd", built / "data/scenarios/Europe1939/units.csv");
    EXPECT_EQ(ExamineGameFile(built / "data/scenarios/Europe1939/units.csv"), eGameFileFault::kOutside);
    TempDir plain;
    WriteBytes(plain / "table.csv", "table");
    fs::create_symlink(outside / "system/passwd", plain / "linked.csv");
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

// Bytes read and checked by one reader are what the next reader of that file takes while a scope lives on the
// thread: the file is read once. Taken once only; a file changed in between is read anew; without a scope
// nothing is kept.
TEST(GameFile, BytesHandedOnAreTakenByTheFilesNextReaderOnce) {
    GameFolder game;
    game.Put("data/save/S/a.csv", "checked");
    game.Put("data/save/S/b.csv", "other");
    auto handOn = [](const std::string& path) {
        cGameFile file;
        std::string bytes;
        EXPECT_TRUE(file.Open(path) && file.ReadAll(bytes));
        file.HandOn(std::move(bytes));
    };
    auto read = [](const std::string& path) {
        std::string bytes;
        EXPECT_TRUE(ReadGameFileBytes(path, bytes));
        return bytes;
    };
    {
        cReadOnceScope scope;
        handOn("data/save/S/a.csv");
        {
            cReadWatch watch(game.Path("data/save/S"));
            EXPECT_EQ(read("data/save/S/a.csv"), "checked");
            EXPECT_FALSE(watch.Read()) << "read a second time";
        }
        {
            cReadWatch watch(game.Path("data/save/S"));
            EXPECT_EQ(read("data/save/S/a.csv"), "checked");
            EXPECT_TRUE(watch.Read()) << "taken twice";
        }
        handOn("data/save/S/b.csv");
        game.Put("data/save/S/b.csv", "changed");
        EXPECT_EQ(read("data/save/S/b.csv"), "changed");
    }
    handOn("data/save/S/a.csv");
    cReadWatch watch(game.Path("data/save/S"));
    EXPECT_EQ(read("data/save/S/a.csv"), "checked");
    EXPECT_TRUE(watch.Read()) << "kept without a scope";
}

// A file opened for writing takes bytes at its end through its own descriptor, and what it hands on after them
// is the file as it stands with them: the next reader takes that without reading it again. A file opened for
// reading only takes none.
TEST(GameFile, BytesAppendedThroughTheDescriptorAreHandedOnWithTheFile) {
    GameFolder game;
    game.Put("data/save/S/a.csv", "row");
    cReadOnceScope scope;
    {
        cGameFile reading;
        ASSERT_TRUE(reading.Open("data/save/S/a.csv"));
        errno = 0;
        EXPECT_FALSE(reading.Append("#end"));
        EXPECT_EQ(errno, EBADF);
    }
    cGameFile file;
    std::string bytes;
    ASSERT_TRUE(file.Open("data/save/S/a.csv", true) && file.ReadAll(bytes));
    ASSERT_TRUE(file.Append("\r\n#end\r\n"));
    file.HandOn(bytes + "\r\n#end\r\n");
    file.Close();
    EXPECT_EQ(game.Read("data/save/S/a.csv"), "row\r\n#end\r\n");

    cReadWatch watch(game.Path("data/save/S"));
    std::string again;
    EXPECT_TRUE(ReadGameFileBytes("data/save/S/a.csv", again));
    EXPECT_EQ(again, "row\r\n#end\r\n");
    EXPECT_FALSE(watch.Read()) << "read again: what was handed on is not the file as it stands";
}

// A reader whose bytes wait handed on is checked as every other, and opens the file for reading only when it
// asks for more than those bytes: until then its descriptor is the place's, which still tells the file's size,
// and a stream asked for afterwards reads the file itself.
TEST(GameFile, AReaderOfBytesHandedOnOpensTheFileOnlyWhenItAsksForMore) {
    GameFolder game;
    game.Put("data/save/S/a.csv", "checked");
    cReadOnceScope scope;
    {
        cGameFile first;
        std::string bytes;
        ASSERT_TRUE(first.Open("data/save/S/a.csv") && first.ReadAll(bytes));
        EXPECT_NE(::fcntl(first.Descriptor(), F_GETFL) & O_PATH, O_PATH);
        first.HandOn(std::move(bytes));
    }
    cGameFile file;
    ASSERT_TRUE(file.Open("data/save/S/a.csv"));
    EXPECT_EQ(file.RealPlace(), Real(game.Path("data/save/S/a.csv")));
    EXPECT_EQ(::fcntl(file.Descriptor(), F_GETFL) & O_PATH, O_PATH);
    struct stat info {};
    ASSERT_EQ(::fstat(file.Descriptor(), &info), 0);
    EXPECT_EQ(info.st_size, 7);
    std::string bytes;
    ASSERT_TRUE(file.ReadAll(bytes));
    EXPECT_EQ(bytes, "checked");
    EXPECT_EQ(::fcntl(file.Descriptor(), F_GETFL) & O_PATH, O_PATH);
    std::FILE* stream = file.TakeStream();
    ASSERT_NE(stream, nullptr);
    char read[16] = {};
    EXPECT_EQ(std::fread(read, 1, sizeof read, stream), 7u);
    std::fclose(stream);
    EXPECT_EQ(std::string(read), "checked");
    EXPECT_EQ(file.Descriptor(), -1);
}
