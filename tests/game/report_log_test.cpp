// The report log: stamping, filtering, reports.dat byte for byte, damaged files, and the notices.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>

#include "files/game_folders.h"
#include "game/report_log.h"
#include "kit/text_codec.h"
#include "game_fixture.h"
#include "game_test_support.h"
#include "shipped_english.h"

namespace {

std::string Int32(int32_t value) {
    std::string bytes;
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
    return bytes;
}

// Written by hand from the format: two reports, the flag before the country ID, a text with a character
// beyond the basic plane (a surrogate pair), then an empty text.
const std::string kGolden = std::string("BrVv1") + Int32(2) +
                            // kind, year, month, day, turn, flag, country, length
                            Int32(0) + Int32(1940) + Int32(5) + Int32(11) + Int32(17) + Int32(1) + Int32(3) +
                            Int32(7) + std::string("T\0a\0n\0k\0 \0\x3d\xd8\x00\xde", 14) +
                            Int32(22) + Int32(1941) + Int32(12) + Int32(1) + Int32(40) + Int32(0) + Int32(2) +
                            Int32(0);

std::vector<sReport> GoldenReports() {
    sReport tank;
    tank.kind = 0;
    tank.year = 1940;
    tank.month = 5;
    tank.day = 11;
    tank.turn = 17;
    tank.flag = 1;
    tank.countryId = 3;
    tank.text = L"Tank \U0001F600";
    sReport empty;
    empty.kind = 22;
    empty.year = 1941;
    empty.month = 12;
    empty.day = 1;
    empty.turn = 40;
    empty.flag = 0;
    empty.countryId = 2;
    return {tank, empty};
}

TEST(ReportLog, GoldenFileReadsAndWritesByteForByte) {
    GameFolder folder;
    folder.Put("data/save/G/reports.dat", kGolden);
    cReportLog log;
    log.Load(MakeFolderPattern(eGameFolder::kSaves, L"G"), 3);
    EXPECT_EQ(log.Reports(), GoldenReports());

    folder.MakeFolder("data/save/H");
    ASSERT_TRUE(log.Save(L"data\\save\\H"));
    EXPECT_EQ(folder.Read("data/save/H/reports.dat"), kGolden);
    EXPECT_EQ(cReportLog::Encode(GoldenReports()), kGolden);

    // The folder's read keeps the checked bytes alone (a save's read-back stops there); play unpacks them.
    cReportLog checked;
    checked.LoadChecked(MakeFolderPattern(eGameFolder::kSaves, L"G"), 3);
    EXPECT_TRUE(checked.Reports().empty());
    EXPECT_EQ(checked.Bytes(), kGolden);
    checked.Unpack();
    EXPECT_EQ(checked.Reports(), GoldenReports());
    EXPECT_EQ(checked.Bytes(), kGolden);
}

TEST(ReportLog, AnotherMagicDecodesToAnEmptyLogSilently) {
    CapturedLog captured;
    std::string other = kGolden;
    other[4] = '2';
    EXPECT_TRUE(cReportLog::Decode(other, L"other").empty());
    EXPECT_FALSE(captured.Contains(L"WARNING"));
}

// A saved game's log that is not whole, or holds a report whose fields are out of range, is refused naming
// the file: the reports before the damage would load as the whole story.
TEST(ReportLog, LoadRefusesALogThatIsNotWholeOrOutOfRange) {
    auto field = [](size_t report, size_t index, int32_t value) {
        std::string bytes = kGolden;
        const size_t first = 9 + 32 + 14;
        bytes.replace((report == 0 ? 9 : first) + 4 * index, 4, Int32(value));
        return bytes;
    };
    const struct {
        std::string bytes;
        std::wstring problem;
    } cases[] = {
        {"", L"does not begin with its mark BrVv1"},
        {std::string(kGolden).replace(4, 1, "2"), L"does not begin with its mark BrVv1"},
        {kGolden.substr(0, 7), L"ends before the number of reports; the log is empty"},
        {kGolden.substr(0, 9 + 32 + 13), L"report 1 of 2 has a text of 7 characters beyond the file's end; 0 reports loaded"},
        {kGolden.substr(0, 9 + 32 + 14), L"ends within report 2 of 2; 1 reports loaded"},
        {kGolden + "x", L"holds 1 bytes after its 2 reports"},
        {field(0, 0, -1), L"report 1: kind -1 is outside 0 to 99"},
        {field(0, 1, 0), L"report 1: year 0 is outside 1 to 9999"},
        {field(1, 2, 13), L"report 2: month 13 is outside 1 to 12"},
        {field(0, 3, 32), L"report 1: day 32 is outside 1 to 31"},
        {field(0, 4, 0x7fffffff), L"report 1: turn 2147483647 is outside 0 to 1000000"},
        {field(0, 5, 7), L"report 1: flag 7 is outside 0 to 1"},
        {field(1, 6, 4), L"report 2: country ID 4 is outside 1 to 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(EncodeUtf8(c.problem));
        GameFolder folder;
        FatalAsException fatal;
        CapturedLog captured;
        folder.Put("data/save/G/reports.dat", c.bytes);
        cReportLog log;
        try {
            log.Load(MakeFolderPattern(eGameFolder::kSaves, L"G"), 3);
            ADD_FAILURE() << "loaded";
        } catch (const FatalError& e) {
            EXPECT_EQ(e.line, L"ERROR: data\\save\\G\\reports.dat " + c.problem);
        }
    }
}

// A file that ends early keeps the whole reports before the break and says so.
TEST(ReportLog, TruncatedFilesKeepTheWholeReportsBeforeTheBreak) {
    const size_t firstEnd = 9 + 32 + 14;
    const struct {
        size_t length;
        size_t reports;
    } cases[] = {{3, 0}, {7, 0}, {9 + 20, 0}, {9 + 32 + 13, 0}, {firstEnd, 1}, {firstEnd + 31, 1}};
    for (const auto& c : cases) {
        CapturedLog captured;
        const auto reports = cReportLog::Decode(std::string_view(kGolden).substr(0, c.length), L"cut");
        ASSERT_EQ(reports.size(), c.reports) << c.length;
        if (c.reports) {
            EXPECT_EQ(reports[0], GoldenReports()[0]);
        }
        EXPECT_EQ(captured.Contains(L"WARNING"), c.length >= 5) << c.length;
    }
}

TEST(ReportLog, CountsBeyondTheFileAreRefused) {
    for (int32_t count : {-1, 3, 0x7fffffff}) {
        std::string bytes = kGolden;
        bytes.replace(5, 4, Int32(count));
        CapturedLog captured;
        const auto reports = cReportLog::Decode(bytes, L"count");
        EXPECT_EQ(reports.size(), count < 0 ? 0u : 2u) << count;
        EXPECT_TRUE(captured.Contains(L"WARNING")) << count;
    }
    for (int32_t length : {-2, 100, 0x40000000}) {
        std::string bytes = kGolden;
        bytes.replace(9 + 28, 4, Int32(length));
        EXPECT_TRUE(cReportLog::Decode(bytes, L"length").empty()) << length;
    }
}

TEST(ReportLog, MissingFileIsFatalForLoadingAndAFailedSaveIsReported) {
    LoadShippedEnglish();
    GameFolder folder;
    FatalAsException fatal;
    cReportLog log;
    try {
        log.Load(MakeFolderPattern(eGameFolder::kSaves, L"None"), 3);
        FAIL() << "no fatal exit";
    } catch (const FatalError& e) {
        EXPECT_EQ(e.line, L"ERROR: data\\save\\None\\reports.dat is missing.");
        EXPECT_EQ(e.code, 1);
    }
    CapturedLog captured;
    EXPECT_FALSE(log.Save(L"data\\save\\NoSuchFolder"));
    EXPECT_TRUE(captured.Contains(L"ERROR: Opening reports file for writing"));
}

// A file the log wrote and nothing changed since holds the log's first reports: the next save writes only the
// count and the reports added after them. Any other file, or one changed, with a second name or cut, is
// written whole. The file is the log's in every case.
TEST(ReportLog, AFileTheLogWroteIsExtendedInPlaceAnyOtherIsWrittenWhole) {
    enum eChange { kNone, kRewritten, kTailAsIfUnchanged, kSecondName, kCut, kMiddleAsIfUnchanged };
    const struct {
        const char* what;
        eChange change;
    } cases[] = {
        {"as the log left it", kNone},
        {"written by another since", kRewritten},
        {"its last bytes changed, time put back", kTailAsIfUnchanged},
        {"with a second name", kSecondName},
        {"cut short", kCut},
        // A change that leaves the file's size, time and last bytes as they were is not looked for: the log
        // trusts its own file, and this is how the test sees that only the count and the tail were written.
        {"changed in the middle, time put back", kMiddleAsIfUnchanged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameFolder folder;
        folder.MakeFolder("data/save/A");
        cReportLog log;
        auto add = [&log](int count) {
            for (int i = 0; i < count; ++i) {
                sReport report;
                report.kind = 22;
                report.countryId = 1;
                report.text = std::wstring(3000, static_cast<wchar_t>(L'a' + log.Reports().size() % 26));
                log.Add(report, {1940, 5, 1, static_cast<int>(log.Reports().size())});
            }
        };
        add(5);
        ASSERT_TRUE(log.Save(L"data\\save\\A"));
        const std::string path = folder.Path("data/save/A/reports.dat");
        std::string first = folder.Read("data/save/A/reports.dat");
        struct stat before {};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        const size_t middle = first.size() / 2;
        // One byte changed in place; the time of the change the file shows is the log's, or a second later.
        auto change = [&](size_t at, bool later) {
            const int fd = ::open(path.c_str(), O_WRONLY);
            ASSERT_GE(fd, 0);
            const char changed = static_cast<char>(first[at] ^ 1);
            ASSERT_EQ(::pwrite(fd, &changed, 1, static_cast<off_t>(at)), 1);
            timespec times[2] = {before.st_atim, before.st_mtim};
            times[1].tv_sec += later ? 1 : 0;
            ASSERT_EQ(::futimens(fd, times), 0);
            ::close(fd);
        };
        switch (c.change) {
            case kNone: break;
            case kRewritten: change(middle, true); break;
            case kTailAsIfUnchanged: change(first.size() - 1, false); break;
            case kSecondName: ASSERT_EQ(::link(path.c_str(), folder.Path("data/save/A/copy.dat").c_str()), 0); break;
            case kCut: ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(first.size() - 10)), 0); break;
            case kMiddleAsIfUnchanged: change(middle, false); break;
        }
        add(3);
        ASSERT_TRUE(log.Save(L"data\\save\\A"));
        std::string expected = cReportLog::Encode(log.Reports());
        if (c.change == kMiddleAsIfUnchanged) expected[middle] = static_cast<char>(expected[middle] ^ 1);
        EXPECT_EQ(folder.Read("data/save/A/reports.dat"), expected);
        if (c.change == kSecondName) {
            EXPECT_EQ(folder.Read("data/save/A/copy.dat"), first) << "the second name saw the save";
        }
        // What was saved last is the log's own again: the next save extends it.
        add(1);
        ASSERT_TRUE(log.Save(L"data\\save\\A"));
        expected = cReportLog::Encode(log.Reports());
        if (c.change == kMiddleAsIfUnchanged) expected[middle] = static_cast<char>(expected[middle] ^ 1);
        EXPECT_EQ(folder.Read("data/save/A/reports.dat"), expected);
    }
}

TEST(ReportLog, AddStampsAndFilterSelects) {
    cReportLog log;
    const int kinds[] = {0, 1, 0, 22, 0};
    const int countries[] = {1, 1, 2, 1, 1};
    for (int i = 0; i < 5; ++i) {
        sReport report;
        report.kind = kinds[i];
        report.countryId = countries[i];
        report.year = 1;  // the stamp replaces it
        report.text = std::to_wstring(i);
        log.Add(report, {1942, 3, 16, 30 + i});
    }
    EXPECT_EQ(log.Reports()[4].year, 1942);
    EXPECT_EQ(log.Reports()[4].month, 3);
    EXPECT_EQ(log.Reports()[4].day, 16);
    EXPECT_EQ(log.Reports()[4].turn, 34);
    EXPECT_EQ(log.Reports()[4].flag, 1);
    std::vector<sReport> found{sReport{}};
    log.Filter(found, 1, 0);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].text, L"0");
    EXPECT_EQ(found[1].text, L"4");
    log.Filter(found, 1, 22);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].text, L"3");
    log.Filter(found, 4, 0);
    EXPECT_TRUE(found.empty());
}

TEST(ReportLog, TheGameStampsWithItsDateAndTurn) {
    sCodeGame game;
    game->info.date = {2, 10, 1941};
    game->info.turn = 12;
    game->constants.SetInt(9, 2);  // two impulses in October: the second begins on the 16th
    sReport report;
    report.kind = kReportProduction;
    game->AddReport(report);
    ASSERT_EQ(game->reportLog.Reports().size(), 1u);
    const sReport& added = game->reportLog.Reports()[0];
    EXPECT_EQ(added.year, 1941);
    EXPECT_EQ(added.month, 10);
    EXPECT_EQ(added.day, 16);
    EXPECT_EQ(added.turn, 12);
}

TEST(ReportLog, SavedGameLoadsItsReportsAndSavesThemAgain) {
    sGameFixtureFolder fixture;
    fixture.folder.Put("data/save/Fix1/reports.dat", kGolden);
    fixture.folder.Put("data/save/Fix1/auto_events.csv", "4;2\r\n");
    sLoadRequest request{MakeFolderPattern(eGameFolder::kSaves, L"Fix1"), kStartSavedGame};
    LoadNewScenario(request, std::make_unique<cRecordingHost>());
    cGame* game = CurrentGame();
    ASSERT_NE(game, nullptr);
    game->saveSettingsOnEnd = false;
    EXPECT_EQ(game->reportLog.Reports(), GoldenReports());
    ASSERT_EQ(game->autoEvents.Entries().size(), 1u);
    fixture.folder.MakeFolder("data/save/Again");
    EXPECT_TRUE(game->WriteSaveFiles(L"data\\save\\Again", sLocalTime{}));
    EXPECT_EQ(fixture.folder.Read("data/save/Again/reports.dat"), kGolden);
    // The save closes the list with the end line that tells it whole.
    EXPECT_EQ(fixture.folder.Read("data/save/Again/auto_events.csv"), "4;2\r\n#end\r\n");
    DeleteCurrentGame();
}

TEST(PostInfoMessage, LineFeedsBecomeBlanksButTheSecondOfAPairStays) {
    const struct {
        const wchar_t* text;
        const wchar_t* posted;
    } cases[] = {{L"a\nb\n\nc", L"a b \nc"}, {L"", L""}, {L"\n", L" "}, {L"\n\n\n", L" \n "}, {L"x\n", L"x "}};
    for (const auto& c : cases) EXPECT_EQ(InfoMessageText(c.text), c.posted);

    sCodeGame game;
    game.host->calls.clear();
    PostInfoMessage(L"a\nb\n\nc");
    ASSERT_EQ(game.host->calls.size(), 1u);
    EXPECT_EQ(game.host->calls[0], L"info message: a b \nc");
}

// A host whose posts outlive its game: what reached it can be read after the game is gone.
class cPostsHost : public cRecordingHost {
public:
    explicit cPostsHost(std::vector<std::wstring>& posts) : posts_(posts) {}
    void PostInfoMessage(std::wstring_view text) override { posts_.emplace_back(text); }

private:
    std::vector<std::wstring>& posts_;
};

TEST(PostInfoMessage, WithoutAGameNothingIsPosted) {
    std::vector<std::wstring> posts;
    {
        sCodeGame game(std::make_unique<cPostsHost>(posts));
        PostInfoMessage(L"heard");
    }
    ASSERT_EQ(CurrentGame(), nullptr);
    PostInfoMessage(L"nobody listens");
    EXPECT_EQ(posts, std::vector<std::wstring>{L"heard"});
}

// Random damage to a good file: a WARNING or an empty log, never a crash or a read past the end.
TEST(ReportLogFuzz, DamagedFilesNeverCrash) {
    CapturedLog captured;
    std::mt19937 random(20261214);
    const std::string good = cReportLog::Encode(GoldenReports());
    for (int round = 0; round < 2000; ++round) {
        std::string bytes = good;
        switch (random() % 3) {
            case 0: bytes.resize(random() % (bytes.size() + 1)); break;
            case 1:
                for (int i = 0, n = 1 + static_cast<int>(random() % 6); i < n; ++i)
                    bytes[5 + random() % (bytes.size() - 5)] = static_cast<char>(random());
                break;
            default:
                bytes.resize(5 + random() % 200);
                for (size_t i = 5; i < bytes.size(); ++i) bytes[i] = static_cast<char>(random());
        }
        const auto reports = cReportLog::Decode(bytes, L"fuzz");
        size_t characters = 0;
        for (const sReport& report : reports) characters += report.text.size();
        EXPECT_LE(reports.size() * 32 + characters * 2, bytes.size());
    }
}

}  // namespace
