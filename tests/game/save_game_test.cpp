// The save driver: folder names, overwriting, the atomic swap under injected failures, leftovers, and the
// byte-identical round trip of a new game through two saves.
#include <gtest/gtest.h>

#include <linux/fs.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "files/save_folder.h"
#include "game/save_game.h"
#include "files/save_set.h"
#include "kit/text_codec.h"
#include "inode_flag.h"
#include "save_test_support.h"
#include "scenario_fixture.h"

namespace {

namespace fs = std::filesystem;

const std::wstring kScenario = MakeFolderPattern(eGameFolder::kScenarios, L"Fixture");

sLocalTime Clock(int minute) { return sLocalTime{2041, 3, 4, 5, minute}; }

// The fixture scenario loaded as a new game in a game folder of its own; fatal errors throw.
struct sSaveFixture {
    GameFolder folder;
    CapturedLog log;
    FatalAsException fatal;
    cLoadedGame game;

    sSaveFixture() {
        UseSaveTexts();
        PutFixture(folder, "data/scenarios/Fixture", false);
        game.Load(kScenario, false);
        game->Saves().clock = Clock(6);
    }
    cSaveGame& saves() { return game->Saves(); }
    std::vector<std::wstring>& calls() { return dynamic_cast<cRecordingHost&>(game->Host()).calls; }
    std::map<std::string, std::string> Saved(const std::string& relative) const { return Snapshot(folder.Path(relative)); }
};

}  // namespace

TEST(SaveGame, NamesBecomeOneFolderUnderDataSave) {
    sSaveFixture fx;
    const std::wstring sixty = L"abcdefghij0123456789abcdefghij0123456789abcdefghij0123456789";
    const struct {
        std::wstring name;
        std::string folder;
    } cases[] = {
        {L"  My game  ", "data/save/My game"},
        {L"\tTabbed\r\n", "data/save/Tabbed"},
        {sixty.substr(0, 54), "data/save/" + EncodeUtf8(sixty.substr(0, 54))},
        {L"100% sure", "data/save/100% sure"},
        // Blanks beyond ASCII are trimmed as the ASCII ones: the no-break and the ideographic space.
        {L"\u00A0\u3000Wide game\u3000\u00A0", "data/save/Wide game"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        fx.calls().clear();
        const sSaveResult result = fx.saves().Save(c.name, false);
        EXPECT_TRUE(result.Saved()) << result.reason;
        const auto files = fx.Saved(c.folder);
        EXPECT_EQ(files.size(), kSaveSetFileCount + 1);  // and the manifest
        for (const sSaveSetFile& file : SaveSetFiles()) EXPECT_TRUE(files.contains(EncodeUtf8(file.name))) << file.name;
        EXPECT_TRUE(fx.saves().FolderExists(c.name));
        // The dialog names the game as the player gave it.
        EXPECT_EQ(fx.calls(), std::vector<std::wstring>{L"text dialog: save_game | saved as <" + c.name + L">"});
    }
    EXPECT_EQ(EntriesOf(fx.folder.Path("data/save")).size(), std::size(cases)) << "no hidden folder is left";

    // Names that are no plain folder name write nothing and say why, a silent save too (in the same box).
    for (const std::wstring& name : {std::wstring(L""), std::wstring(L"   "), std::wstring(L"\u00A0\u3000\u2003"),
                                     std::wstring(L".."), std::wstring(L"a/b"),
                                     std::wstring(L"a\\b"), std::wstring(L".hidden"), std::wstring(L"c:drive")}) {
        for (bool silent : {false, true}) {
            fx.calls().clear();
            const sSaveResult result = fx.saves().Save(name, silent);
            EXPECT_EQ(result.outcome, eSaveOutcome::kNameRefused) << EncodeUtf8(name);
            EXPECT_EQ(fx.calls(), std::vector<std::wstring>{std::wstring(L"text dialog: save_game | ") +
                                                            std::wstring(L"refused <") + name + L">"});
        }
        EXPECT_FALSE(fx.saves().FolderExists(name));
        EXPECT_EQ(fx.saves().SavePbem(name).outcome, eSaveOutcome::kNameRefused);
    }
    EXPECT_EQ(EntriesOf(fx.folder.Path("data/save")).size(), std::size(cases));

    // A control character (C0, DEL, C1) or an invisible one would show a name other than the one saved: refused,
    // and the player reads the name with each written out.
    const struct {
        std::wstring name;
        std::wstring shown;
    } invisible[] = {
        {L"a\u0001b", L"a<U+0001>b"},
        {L"a\u007Fb", L"a<U+007F>b"},
        {L"\u0080x", L"<U+0080>x"},
        {L"x\u009Fy", L"x<U+009F>y"},
        {L"Wide\u0085game", L"Wide<U+0085>game"},       // the next-line control, trimmed only at either end
        {L"zero\u200Bwidth", L"zero<U+200B>width"},
        {L"join\u200Dme", L"join<U+200D>me"},
        {L"left\u200Emark", L"left<U+200E>mark"},
        {L"\u202Egnp.exe", L"<U+202E>gnp.exe"},          // right-to-left override
        {L"iso\u2067late\u2069", L"iso<U+2067>late<U+2069>"},
        {L"word\u2060joiner", L"word<U+2060>joiner"},
        {L"\uFEFFmarked", L"<U+FEFF>marked"},
        {L"soft\u00ADhyphen", L"soft<U+00AD>hyphen"},
        {L"line\u2028break", L"line<U+2028>break"},
        {L"tag\U000E0041", L"tag<U+E0041>"},
        {L"filler\u3164", L"filler<U+3164>"},
    };
    for (const auto& c : invisible) {
        SCOPED_TRACE(EncodeUtf8(c.shown));
        for (bool silent : {false, true}) {
            fx.calls().clear();
            const sSaveResult result = fx.saves().Save(c.name, silent);
            EXPECT_EQ(result.outcome, eSaveOutcome::kNameRefused);
            EXPECT_NE(result.reason.find(L"\"" + c.shown + L"\" holds <U+"), std::wstring::npos)
                << EncodeUtf8(result.reason);
            EXPECT_EQ(fx.calls(), std::vector<std::wstring>{std::wstring(L"text dialog: save_game | ") +
                                                            std::wstring(L"invisible in <") + c.shown + L">"});
        }
        EXPECT_FALSE(fx.saves().FolderExists(c.name));
        EXPECT_EQ(fx.saves().SavePbem(c.name).outcome, eSaveOutcome::kNameRefused);
        EXPECT_NE(SaveTargetRefusal(L"data/save/" + c.name), L"");
    }
    EXPECT_EQ(EntriesOf(fx.folder.Path("data/save")).size(), std::size(cases));

    // A name past the folder's room is refused, never cut onto another save that shares its first characters.
    const std::wstring longer = sixty + std::wstring(140, L'x');
    for (const std::wstring& name : {sixty, longer}) {
        for (bool silent : {false, true}) {
            fx.calls().clear();
            EXPECT_EQ(fx.saves().Save(name, silent).outcome, eSaveOutcome::kNameRefused);
            EXPECT_EQ(fx.calls(), std::vector<std::wstring>{std::wstring(L"text dialog: save_game | ") +
                                                            std::wstring(L"longer than 54 <") + name + L">"});
        }
        EXPECT_FALSE(fx.saves().FolderExists(name)) << "no question about overwriting the save of the first 54";
    }
    EXPECT_EQ(EntriesOf(fx.folder.Path("data/save")).size(), std::size(cases));
    EXPECT_FALSE(fs::exists(fx.folder.Path("data/pbem")));
    EXPECT_FALSE(fs::exists(fx.folder.Path("data/a"))) << "nothing lands outside data/save";
}

TEST(SaveGame, ASecondSaveOverwritesEveryFileAndKeepsForeignOnes) {
    sSaveFixture fx;
    ASSERT_TRUE(fx.saves().Save(L"Twice", true).Saved());
    // Every file of the set made stale, and files the set does not name.
    for (const sSaveSetFile& file : SaveSetFiles()) fx.folder.Put("data/save/Twice/" + EncodeUtf8(file.name), "stale");
    fx.folder.Put("data/save/Twice/notes.txt", "the player's own notes");
    fx.folder.Put("data/save/Twice/pictures/front.png", "picture");

    // The game moves on; a save into a fresh folder shows what every file must now hold.
    fx.game->countries.ById(1)->productionPoints += 3.0;
    fx.game->countries.ById(2)->socialUnrest = 12.0f;
    fx.saves().clock = Clock(7);
    ASSERT_TRUE(fx.saves().Save(L"Fresh", true).Saved());
    ASSERT_TRUE(fx.saves().Save(L"Twice", true).Saved());
    auto second = fx.Saved("data/save/Twice");
    EXPECT_EQ(second["notes.txt"], "the player's own notes");
    EXPECT_EQ(second["pictures/front.png"], "picture");
    second.erase("notes.txt");
    second.erase("pictures/front.png");
    EXPECT_EQ(second, fx.Saved("data/save/Fresh"));
}

// A failure at any file or at the swap leaves the previous save as it was and no hidden folder, tells the
// player, and the game goes on.
TEST(SaveGame, AFailureAnywhereLeavesThePreviousSaveIntact) {
    sSaveFixture fx;
    ASSERT_TRUE(fx.saves().Save(L"Kept", false).Saved());
    fx.folder.Put("data/save/Kept/notes.txt", "kept");
    const auto before = fx.Saved("data/save/Kept");
    fx.game->countries.ById(1)->productionPoints += 1.0;
    fx.saves().clock = Clock(9);
    const eGameState state = fx.game->GetState();
    for (int failAt = 1; failAt <= cSaveGame::kSwapStep; ++failAt) {
        SCOPED_TRACE(failAt);
        for (bool silent : {false, true}) {
            int steps = 0;
            fx.saves().failureInjection = [&](int step) {
                ++steps;
                return step != failAt;
            };
            fx.calls().clear();
            const sSaveResult result = fx.saves().Save(L"Kept", silent);
            EXPECT_EQ(result.outcome, eSaveOutcome::kFailed);
            EXPECT_EQ(steps, failAt) << "the save stops at the failure";
            EXPECT_EQ(fx.Saved("data/save/Kept"), before);
            EXPECT_EQ(EntriesOf(fx.folder.Path("data/save")), std::vector<std::string>{"Kept"});
            // A silent save tells its failure in the same box, with the file it could not write.
            const std::wstring cause = failAt == cSaveGame::kSwapStep
                                           ? L"unexplained"
                                           : L"write failed <data\\save\\Kept\\" +
                                                 std::wstring(SaveSetFiles()[failAt - 1].name) + L">";
            EXPECT_EQ(fx.calls(),
                      std::vector<std::wstring>{L"text dialog: save_game | not saved as <Kept> because <" + cause + L">"});
            EXPECT_EQ(fx.game->GetState(), state);
        }
    }
    EXPECT_TRUE(fx.log.Contains(L"ERROR: the game could not be saved in data\\save\\Kept"));
    // Without the injection the same save goes through.
    fx.saves().failureInjection = nullptr;
    EXPECT_TRUE(fx.saves().Save(L"Kept", true).Saved());
    EXPECT_NE(fx.Saved("data/save/Kept"), before);
}

TEST(SaveGame, AFolderThatCannotBeWrittenFailsTheSaveOnly) {
    sSaveFixture fx;
    // A file where the save folder should be, and a data/pbem that is a file.
    fx.folder.Put("data/save/Blocked", "not a folder");
    fx.folder.Put("data/pbem", "not a folder");
    EXPECT_EQ(fx.saves().Save(L"Blocked", true).outcome, eSaveOutcome::kFailed);
    EXPECT_EQ(fx.folder.Read("data/save/Blocked"), "not a folder");
    EXPECT_EQ(fx.saves().SavePbem(L"Game").outcome, eSaveOutcome::kFailed);
    EXPECT_EQ(fx.folder.Read("data/pbem"), "not a folder");
}

TEST(SaveGame, LeftoversOfAnInterruptedSaveAreCleared) {
    sSaveFixture fx;
    ASSERT_TRUE(fx.saves().Save(L"Fresh", true).Saved());
    const auto fresh = fx.Saved("data/save/Fresh");
    // A half-written hidden folder, and an old save parked between the two renames of a swap.
    fx.folder.Put("data/save/.Crashed.tmp/countries.csv", "half");
    fx.folder.Put("data/save/.Crashed.old/countries.csv", "old");
    fx.folder.Put("data/save/.Crashed.old/notes.txt", "old notes");
    ASSERT_TRUE(fx.saves().Save(L"Crashed", true).Saved());
    auto crashed = fx.Saved("data/save/Crashed");
    EXPECT_EQ(crashed["notes.txt"], "old notes") << "the parked save was put back, then replaced";
    crashed.erase("notes.txt");
    EXPECT_EQ(crashed, fresh);
    EXPECT_EQ(EntriesOf(fx.folder.Path("data/save")), (std::vector<std::string>{"Crashed", "Fresh"}));
}

TEST(SaveGame, APlayByEmailSaveOpensNoDialog) {
    sSaveFixture fx;
    fx.calls().clear();
    const sSaveResult result = fx.saves().SavePbem(L"Channel war");
    ASSERT_TRUE(result.Saved()) << result.reason;
    EXPECT_EQ(result.folder, L"data\\pbem\\Channel war");
    EXPECT_EQ(fx.Saved("data/pbem/Channel war").size(), kSaveSetFileCount + 1);
    EXPECT_TRUE(fx.calls().empty());
    EXPECT_TRUE(fx.log.Contains(L"Saving PBEM game in data\\pbem\\Channel war"));
    EXPECT_FALSE(fx.saves().FolderExists(L"Channel war")) << "only data/save counts";
}

// Load the scenario as a new game, save A, load A, save B at the same time: A and B match byte for byte.
TEST(SaveGame, ASaveLoadedAndSavedAgainIsByteIdentical) {
    GameFolder folder;
    FatalAsException fatal;
    PutFixture(folder, "data/scenarios/Fixture", false);
    for (const wchar_t* name : {L"A", L"B"}) {
        cLoadedGame game;
        game.Load(name[0] == L'A' ? kScenario : MakeFolderPattern(eGameFolder::kSaves, L"A"), name[0] == L'B');
        game->Saves().clock = Clock(6);
        if (name[0] == L'A') {
            // A report and an event's choice ride along in reports.dat and auto_events.csv.
            sReport report;
            report.kind = 22;
            report.countryId = 2;
            report.text = L"Production: 4 PP \u00E9";
            game->AddReport(report);
            game->autoEvents.AddAutoEvent(17, 2);
        }
        ASSERT_TRUE(game->Saves().Save(name, true).Saved());
    }
    const auto a = Snapshot(folder.Path("data/save/A"));
    EXPECT_EQ(a.size(), kSaveSetFileCount + 1);
    const auto b = Snapshot(folder.Path("data/save/B"));
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [file, bytes] : a) EXPECT_TRUE(b.count(file) && b.at(file) == bytes) << file;
    EXPECT_NE(a.at("Info.ini").find("Date = 41.03.04 05:06"), std::string::npos);
    EXPECT_NE(a.at("auto_events.csv").find("17;2"), std::string::npos);
    EXPECT_NE(a.at("reports.dat").find(EncodeUtf16le(L"Production: 4 PP \u00E9")), std::string::npos);
}

// The autosave keeps the old folder's report log beside the folder and the next autosave appends to it: each
// autosave holds the whole log of its moment, loads back, and the file kept is never one a save in place holds.
// A failed autosave leaves the one in place as it was, and the next one is whole again.
TEST(SaveGame, TheAutosaveAppendsToTheReportLogOfTheSaveBeforeLast) {
    sSaveFixture fx;
    auto addReports = [&](int count) {
        for (int i = 0; i < count; ++i) {
            sReport report;
            report.kind = 22;
            report.countryId = 1 + i % 2;
            report.text = L"Production " + std::to_wstring(fx.game->reportLog.Reports().size());
            fx.game->AddReport(report);
        }
    };
    auto expectWhole = [&](const char* when) {
        SCOPED_TRACE(when);
        const auto saved = fx.Saved("data/save/autosave");
        ASSERT_TRUE(saved.count("reports.dat"));
        EXPECT_EQ(saved.at("reports.dat"), cReportLog::Encode(fx.game->reportLog.Reports()));
        cReportLog loaded;
        loaded.Load(MakeFolderPattern(eGameFolder::kSaves, L"autosave"), fx.game->countries.Count());
        EXPECT_EQ(loaded.Reports(), fx.game->reportLog.Reports());
        // Beside the folder at most the file kept, never a file the save in place holds.
        for (const std::string& entry : EntriesOf(fx.folder.Path("data/save")))
            EXPECT_TRUE(entry == "autosave" || entry == ".autosave.reports.dat") << entry;
        const std::string kept = fx.folder.Path("data/save/.autosave.reports.dat");
        if (fs::exists(kept)) {
            EXPECT_FALSE(fs::equivalent(kept, fx.folder.Path("data/save/autosave/reports.dat")));
        }
    };
    for (int save = 0; save < 4; ++save) {
        addReports(3 + save);
        ASSERT_TRUE(fx.saves().Autosave(L"autosave").Saved());
        expectWhole("a run of autosaves");
    }
    EXPECT_TRUE(fs::exists(fx.folder.Path("data/save/.autosave.reports.dat")));
    // A kept file that is not the log's own (another game's, or changed since) is written whole.
    fx.folder.Put("data/save/.autosave.reports.dat", cReportLog::Encode({}) + "something else");
    addReports(2);
    ASSERT_TRUE(fx.saves().Autosave(L"autosave").Saved());
    expectWhole("a foreign file kept");
    const auto before = fx.Saved("data/save/autosave");
    addReports(2);
    fx.saves().failureInjection = [](int step) { return step != cSaveGame::kSwapStep; };
    EXPECT_FALSE(fx.saves().Autosave(L"autosave").Saved());
    EXPECT_EQ(fx.Saved("data/save/autosave"), before);
    fx.saves().failureInjection = nullptr;
    addReports(1);
    ASSERT_TRUE(fx.saves().Autosave(L"autosave").Saved());
    ASSERT_TRUE(fx.saves().Autosave(L"autosave").Saved());
    expectWhole("after a failed autosave");
}

// The folder swap itself, with and without the one-step exchange: the new folder in place, foreign files kept,
// nothing hidden left; a write that fails leaves the old folder.
TEST(SaveGame, TheFolderSwapWithAndWithoutTheExchange) {
    for (bool exchange : {true, false}) {
        SCOPED_TRACE(exchange ? "exchange" : "two renames");
        GameFolder folder;
        folder.Put("saves/G/a.txt", "old a");
        folder.Put("saves/G/keep.txt", "keep");
        sFolderReplaceOptions options;
        options.exchange = exchange;
        auto writeA = [&](const std::string& text) {
            return [&folder, text](const std::wstring& temporary) {
                EXPECT_TRUE(temporary.starts_with(L"saves/.G.tmp-")) << EncodeUtf8(temporary);
                folder.Put(EncodeUtf8(temporary) + "/a.txt", text);
                return true;
            };
        };
        EXPECT_TRUE(ReplaceFolder(L"saves\\G", writeA("new a"), options).ok);
        EXPECT_EQ(Snapshot(folder.Path("saves/G")), (std::map<std::string, std::string>{{"a.txt", "new a"}, {"keep.txt", "keep"}}));
        EXPECT_FALSE(ReplaceFolder(L"saves/G", [](const std::wstring&) { return false; }, options).ok);
        EXPECT_EQ(Snapshot(folder.Path("saves/G")), (std::map<std::string, std::string>{{"a.txt", "new a"}, {"keep.txt", "keep"}}));
        // A new folder, and a target that resolves case-blind to the existing one.
        auto writeH = [&folder](const std::wstring& temporary) {
            folder.Put(EncodeUtf8(temporary) + "/h.txt", "h");
            return true;
        };
        EXPECT_TRUE(ReplaceFolder(L"saves/H", writeH, options).ok);
        EXPECT_EQ(folder.Read("saves/H/h.txt"), "h");
        EXPECT_TRUE(ReplaceFolder(L"SAVES/g", writeA("newer a"), options).ok);
        EXPECT_EQ(folder.Read("saves/G/a.txt"), "newer a");
        EXPECT_EQ(EntriesOf(folder.Path("saves")), (std::vector<std::string>{"G", "H"}));
    }
}

namespace {

// The entries of the folder whose names begin with a dot: what a save may leave behind.
std::vector<std::string> HiddenEntriesOf(const std::string& folder) {
    std::vector<std::string> hidden;
    for (const std::string& name : EntriesOf(folder))
        if (name.starts_with(".")) hidden.push_back(name);
    return hidden;
}

}  // namespace

// Two writers saving to one name at the same moment: every round ends with one whole save in place, written by
// a writer that reported success; a writer that overlapped the other fails and says why; nothing hidden stays.
TEST(SaveGame, TwoWritersAtOnceLeaveOneWholeSave) {
    GameFolder folder;
    CapturedLog log;
    constexpr int kFiles = 12;
    int refusals = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        std::atomic<int> ready{0};
        sFolderReplaceResult results[2];
        auto writer = [&](int id) {
            // Both start together; each writes its files slowly enough for the other to arrive meanwhile.
            ++ready;
            while (ready.load() < 2) std::this_thread::yield();
            results[id] = ReplaceFolder(L"data/save/Race", [&folder, id](const std::wstring& temporary) {
                for (int i = 0; i < kFiles; ++i) {
                    folder.Put(EncodeUtf8(temporary) + "/f" + std::to_string(i) + ".csv", "writer " + std::to_string(id));
                    std::this_thread::sleep_for(std::chrono::microseconds(300));
                }
                return true;
            });
        };
        std::thread first(writer, 0);
        std::thread second(writer, 1);
        first.join();
        second.join();
        ASSERT_TRUE(results[0].ok || results[1].ok) << EncodeUtf8(results[0].reason) << " / " << EncodeUtf8(results[1].reason);
        const auto saved = Snapshot(folder.Path("data/save/Race"));
        ASSERT_EQ(saved.size(), static_cast<size_t>(kFiles));
        const std::string owner = saved.begin()->second;
        for (const auto& [file, bytes] : saved) EXPECT_EQ(bytes, owner) << file << ": two writers' files mixed";
        const int id = owner == "writer 0" ? 0 : 1;
        EXPECT_TRUE(results[id].ok) << "the save in place is that of a writer that failed";
        for (const sFolderReplaceResult& result : results) {
            if (result.ok) continue;
            ++refusals;
            EXPECT_NE(result.reason.find(L"another program is saving into"), std::wstring::npos) << EncodeUtf8(result.reason);
        }
        EXPECT_EQ(HiddenEntriesOf(folder.Path("data/save")), std::vector<std::string>{});
    }
    // The writers did meet: a race that never overlapped tested nothing.
    EXPECT_GT(refusals, 0);
}

// A save folder that cannot be replaced whole (an immutable or append-only folder or file: what fails for root
// too, where permission bits do not) fails before anything is written and leaves everything as it was; once
// the flag is gone the same save goes through.
TEST(SaveGame, AFolderThatCannotBeReplacedIsLeftAsItWas) {
    const struct {
        const char* flagged;  // below data/save/Old
        int flag;
    } cases[] = {
        {"", FS_IMMUTABLE_FL},
        {"/Info.ini", FS_IMMUTABLE_FL},
        {"/Info.ini", FS_APPEND_FL},
        {"/pictures", FS_IMMUTABLE_FL},
        {"/pictures/front.png", FS_IMMUTABLE_FL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.flagged) + (c.flag == FS_APPEND_FL ? " append-only" : " immutable"));
        GameFolder folder;
        CapturedLog log;
        folder.Put("data/save/Old/Info.ini", "old info");
        folder.Put("data/save/Old/pictures/front.png", "picture");
        const std::string flagged = folder.Path("data/save/Old") + c.flagged;
        if (!SetInodeFlag(flagged, c.flag, true)) GTEST_SKIP() << "this file system or process sets no inode flags";
        const auto before = Snapshot(folder.Path("data/save/Old"));
        bool written = false;
        const sFolderReplaceResult result = ReplaceFolder(L"data/save/Old", [&](const std::wstring& temporary) {
            written = true;
            folder.Put(EncodeUtf8(temporary) + "/Info.ini", "new info");
            return true;
        });
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(written) << "the check comes before any write";
        EXPECT_NE(result.reason.find(L"data/save/Old cannot be replaced"), std::wstring::npos) << EncodeUtf8(result.reason);
        EXPECT_EQ(Snapshot(folder.Path("data/save/Old")), before);
        EXPECT_EQ(EntriesOf(folder.Path("data/save")), std::vector<std::string>{"Old"});
        ASSERT_TRUE(SetInodeFlag(flagged, c.flag, false));
        EXPECT_TRUE(ReplaceFolder(L"data/save/Old", [&](const std::wstring& temporary) {
                        folder.Put(EncodeUtf8(temporary) + "/Info.ini", "new info");
                        return true;
                    }).ok);
        EXPECT_EQ(folder.Read("data/save/Old/Info.ini"), "new info");
        EXPECT_EQ(EntriesOf(folder.Path("data/save")), std::vector<std::string>{"Old"});
    }
}

// Permission bits: a user who may not change the folder is refused the same way; root, whom they do not bind,
// replaces it whole and leaves nothing behind.
TEST(SaveGame, AFolderWithoutWriteBitsFailsForAUserAndIsReplacedByRoot) {
    GameFolder folder;
    CapturedLog log;
    folder.Put("data/save/Bits/Info.ini", "old info");
    fs::permissions(folder.Path("data/save/Bits"), fs::perms::owner_read | fs::perms::owner_exec);
    const sFolderReplaceResult result = ReplaceFolder(L"data/save/Bits", [&](const std::wstring& temporary) {
        folder.Put(EncodeUtf8(temporary) + "/Info.ini", "new info");
        return true;
    });
    if (::geteuid() == 0) {
        EXPECT_TRUE(result.ok) << EncodeUtf8(result.reason);
        EXPECT_EQ(folder.Read("data/save/Bits/Info.ini"), "new info");
    } else {
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(folder.Read("data/save/Bits/Info.ini"), "old info");
        fs::permissions(folder.Path("data/save/Bits"), fs::perms::owner_all);
    }
    EXPECT_EQ(EntriesOf(folder.Path("data/save")), std::vector<std::string>{"Bits"});
}

// A save goes into one folder directly inside data/save or data/pbem; the saves' folders themselves and any
// folder elsewhere are refused like a bad name, and nothing is made.
TEST(SaveGame, ASaveTargetMustBeOneFolderInsideTheSaveFolders) {
    sSaveFixture fx;
    fx.folder.MakeFolder("data/save");
    for (const std::wstring target : {L"data/save/.", L"data/save", L"data/save/", L"data\\save\\.", L"data/save/..",
                                      L"data", L".", L"data/save/a/b", L"out/x", L"data/scenarios/Fixture",
                                      L"data/save/a/..", L"data/save/.hidden"}) {
        const sSaveResult result = fx.saves().SaveToFolder(target);
        EXPECT_EQ(result.outcome, eSaveOutcome::kNameRefused) << EncodeUtf8(target);
        EXPECT_NE(result.reason.find(L"names no folder directly inside data\\save or data\\pbem"), std::wstring::npos);
    }
    EXPECT_EQ(EntriesOf(fx.folder.Path("data/save")), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(fx.folder.Path("out")));
    EXPECT_EQ(Snapshot(fx.folder.Path("data/scenarios/Fixture")).count("reports.dat"), 0u);
    for (const std::string& target : std::vector<std::string>{"data/save/a", "./data/save/b", "data/pbem/c",
                                                            fs::current_path().string() + "/data/save/d"})
        EXPECT_TRUE(fx.saves().SaveToFolder(DecodeUtf8(target)).Saved()) << target;
    EXPECT_EQ(EntriesOf(fx.folder.Path("data/save")), (std::vector<std::string>{"a", "b", "d"}));
}
