// The event manager's reading of event_files.txt and of the event files it lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "events/event_manager.h"
#include "test_support.h"

namespace {

// A game folder as the working directory, with a scenario "S".
struct EventsFolder {
    TempDir dir;
    // Taken before the constructor body runs, because that body moves the process into dir and the
    // old directory could no longer be read afterwards.
    std::filesystem::path previous = std::filesystem::current_path();
    CapturedLog log;
    FatalAsException fatal;
    EventsFolder() {
        std::filesystem::create_directories(dir.path() / "data/scenarios/S");
        std::filesystem::current_path(dir.path());
    }
    // The working directory is global to the process, so it is put back for the next test. This
    // body runs before the members are destroyed, so the process has already left dir when dir
    // goes.
    ~EventsFolder() { std::filesystem::current_path(previous); }
    // Takes a path relative to the game folder and creates its parents first, so a test can also
    // place files outside data, such as scenarios/S/a.xml.
    void Put(const std::string& relative, const std::string& bytes) {
        std::filesystem::create_directories((dir.path() / relative).parent_path());
        WriteBytes((dir.path() / relative).string(), bytes);
    }
};

const std::string kEvents = "<?xml version=\"1.0\"?>\n<events>\n<event eventID=\"1\" countryID=\"2\"/>\n</events>\n";

}  // namespace

// The folder exists but holds no event_files.txt. That is a normal scenario, not an error: a
// FatalError here would escape and fail the test.
TEST(EventManager, NoIndexMeansNoEvents) {
    EventsFolder f;
    cEventManager manager;
    manager.InitFromFiles("S");
    EXPECT_EQ(manager.DocumentCount(), 0u);
    EXPECT_TRUE(f.log.Contains(L"Initializing XML events file"));
}

// B.xml is stored in upper case and listed as DATA\Scenarios\s\b.xml, so the lookup has to ignore
// case even where the file system does not. DocumentPath must still give the index's own spelling,
// without the CR.
TEST(EventManager, ListedFilesBecomeDocumentsInIndexOrder) {
    EventsFolder f;
    f.Put("data/scenarios/S/a.xml", kEvents);
    f.Put("data/scenarios/S/B.xml", kEvents);
    // Comments and empty lines are skipped; CR LF and LF alike; backslashes and case as the data writes them.
    f.Put("data/scenarios/S/event_files.txt",
          "; the events\r\n\r\ndata\\scenarios\\S\\a.xml\r\nDATA\\Scenarios\\s\\b.xml\n;data\\x.xml\n");
    cEventManager manager;
    manager.InitFromFiles("S");
    ASSERT_EQ(manager.DocumentCount(), 2u);
    EXPECT_EQ(manager.DocumentPath(0), "data\\scenarios\\S\\a.xml");
    EXPECT_EQ(manager.DocumentPath(1), "DATA\\Scenarios\\s\\b.xml");
    // A second reading starts over.
    f.Put("data/scenarios/S/event_files.txt", "data\\scenarios\\S\\a.xml\n");
    // The same manager is used again on purpose: had the second reading appended, the count would
    // be 3.
    manager.InitFromFiles("S");
    EXPECT_EQ(manager.DocumentCount(), 1u);
}

TEST(EventManager, BadListedFilesEndTheLoadWithCodeOne) {
    // contents is a std::string with an explicit length of 7 in the nul.xml row, so the zero byte
    // and the two characters after it reach the file. The rows data\..\outside.xml and
    // scenarios\S\a.xml name files that do exist with good contents, so only the path can be the
    // reason for refusing them.
    const struct {
        std::string line;
        std::string file;      // written beside, when not empty
        std::string contents;
    } cases[] = {
        {"data\\scenarios\\S\\missing.xml", "", ""},
        {"data\\scenarios\\S\\bad.xml", "data/scenarios/S/bad.xml", "<events><event></events>"},
        {"data\\scenarios\\S\\empty.xml", "data/scenarios/S/empty.xml", ""},
        {"data\\scenarios\\S\\nul.xml", "data/scenarios/S/nul.xml", std::string("<a/>\0<b", 7)},
        {"..\\outside.xml", "outside.xml", kEvents},
        {"data\\..\\outside.xml", "outside.xml", kEvents},
        {"/etc/passwd", "", ""},
        {"C:\\events.xml", "", ""},
        {"scenarios\\S\\a.xml", "scenarios/S/a.xml", kEvents},
    };
    // Each case gets its own folder, so a file written for one row cannot satisfy another.
    for (const auto& c : cases) {
        EventsFolder f;
        // The test is on the file name and not on the contents, since empty.xml must be written
        // with no bytes.
        if (!c.file.empty()) f.Put(c.file, c.contents);
        f.Put("data/scenarios/S/event_files.txt", c.line + "\r\n");
        // The checks below read this capture, which holds one load, and not f.log.
        CapturedLog log;
        cEventManager manager;
        try {
            manager.InitFromFiles("S");
            ADD_FAILURE() << c.line << " was accepted";
        } catch (const FatalError& e) {
            // The design's line is logged; the last names the index's line or the file's.
            EXPECT_EQ(e.code, 1) << c.line;
            EXPECT_TRUE(log.Contains(L"ERROR initializing events from file ")) << c.line;
            EXPECT_TRUE(e.line.starts_with(L"ERROR: ")) << c.line;
            EXPECT_NE(e.line.find(L"line "), std::wstring::npos) << c.line;
        }
    }
}

// Only the text of the path is judged, so no folder is set up. Something must follow the data
// folder, empty and "." components are refused, and datax shows that the first component must
// match whole.
TEST(EventManager, WhatCountsAsBelowData) {
    const struct {
        const char* path;
        bool below;
    } cases[] = {
        {"data\\scenarios\\S\\a.xml", true}, {"data/x.xml", true},         {"Data\\x.xml", true},
        {"data", false},                     {"data\\", false},            {"data\\\\x.xml", false},
        {"data\\.\\x.xml", false},           {"datax\\a.xml", false},      {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsEventFileBelowData(c.path), c.below) << c.path;
}

// The index and the event files are outside input: random bytes and truncations give documents or the
// error line with code 1, never a crash.
TEST(EventManager, RandomIndexesAndFilesNeverCrash) {
    EventsFolder f;
    // The fixed seed gives the same sequence on every run, so a failing round can be repeated.
    std::mt19937 random(1214);
    const std::string index = "; events\r\ndata\\scenarios\\S\\a.xml\r\ndata\\scenarios\\S\\b.xml\r\n";
    int loaded = 0;
    int refused = 0;
    for (int round = 0; round < 300; ++round) {
        std::string a = kEvents, b = kEvents, text = index;
        // One file is damaged per round: the index when round % 3 is 0, a.xml when it is 1, b.xml
        // when it is 2.
        std::string* target = round % 3 == 0 ? &text : (round % 3 == 1 ? &a : &b);
        // Either a cut to between 0 and the full length, or one to six bytes overwritten. The + 1
        // keeps the modulus above zero and lets the full length, which changes nothing, come up.
        if (random() % 2)
            target->resize(random() % (target->size() + 1));
        else
            for (int i = 0, n = 1 + static_cast<int>(random() % 6); i < n && !target->empty(); ++i)
                (*target)[random() % target->size()] = static_cast<char>(random());
        // All three files are rewritten each round, so damage from the round before does not carry
        // over.
        f.Put("data/scenarios/S/a.xml", a);
        f.Put("data/scenarios/S/b.xml", b);
        f.Put("data/scenarios/S/event_files.txt", text);
        cEventManager manager;
        try {
            manager.InitFromFiles("S");
            ++loaded;
        } catch (const FatalError& e) {
            EXPECT_EQ(e.code, 1);
            ++refused;
        }
    }
    // Both outcomes must occur, or the loop would prove nothing about one of them.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
}
