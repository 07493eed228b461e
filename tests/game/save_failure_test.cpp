// What a failed save tells: the cause (a full disk, a folder that may not be changed, a file that could not be
// written or read back, a rule) with the file, in the box and the log; and the e-mail refusal's save to go back to.
#include <gtest/gtest.h>

#include <linux/fs.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "files/save_set.h"
#include "framework/string_base.h"
#include "game/save_game.h"
#include "kit/format.h"
#include "kit/text_codec.h"
#include "inode_flag.h"
#include "save_test_support.h"
#include "scenario_fixture.h"

namespace {

namespace fs = std::filesystem;

std::wstring System(int error) { return DecodeUtf8(std::strerror(error)); }

// The save's box as the recording host writes it, its caption as the string base has it now.
std::wstring Box(const std::wstring& text) {
    return L"text dialog: " + std::wstring(gStringBase.LookupText("save_game")) + L" | " + text;
}

// The fixture scenario as a new game in a game folder of its own, with a good save "Kept" made.
struct sFailureFixture {
    GameFolder folder;
    CapturedLog log;
    FatalAsException fatal;
    cLoadedGame game;

    sFailureFixture() {
        UseSaveTexts();
        PutFixture(folder, "data/scenarios/Fixture", false);
        game.Load(MakeFolderPattern(eGameFolder::kScenarios, L"Fixture"), false);
        EXPECT_TRUE(game->Saves().Save(L"Kept", true).Saved());
        calls().clear();
    }
    std::vector<std::wstring>& calls() { return dynamic_cast<cRecordingHost&>(game->Host()).calls; }
    std::string Temporary() const {
        for (const std::string& name : EntriesOf(folder.Path("data/save")))
            if (name.starts_with(".Kept.tmp-")) return folder.Path("data/save/" + name);
        return {};
    }
};

}  // namespace

// Each cause in its words, with the file and the system's reason; the English texts take the same values.
TEST(SaveFailure, EachCauseIsToldWithItsFile) {
    UseSaveTexts();
    const std::wstring file = L"data\\save\\Slot\\map.brv";
    auto failed = [&](eSaveFault fault, int error, std::wstring named) {
        sSaveResult result;
        result.folder = L"data\\save\\Slot";
        result.fault = fault;
        result.error = error;
        result.file = std::move(named);
        return result;
    };
    const struct {
        const char* what;
        sSaveResult result;
        std::wstring told;
    } cases[] = {
        {"no room", failed(WriteFaultOf(ENOSPC), ENOSPC, file), L"disk full <" + file + L"> <" + System(ENOSPC) + L">"},
        {"no quota", failed(WriteFaultOf(EDQUOT), EDQUOT, file), L"disk full <" + file + L"> <" + System(EDQUOT) + L">"},
        {"a read-only disk", failed(WriteFaultOf(EROFS), EROFS, file), L"read-only <" + file + L"> <" + System(EROFS) + L">"},
        {"no permission", failed(WriteFaultOf(EACCES), EACCES, file), L"read-only <" + file + L"> <" + System(EACCES) + L">"},
        {"an immutable folder", failed(WriteFaultOf(EPERM), EPERM, L"data\\save"),
         L"read-only <data\\save> <" + System(EPERM) + L">"},
        {"a fault of the disk", failed(WriteFaultOf(EIO), EIO, file), L"write failed <" + file + L"> <" + System(EIO) + L">"},
        {"a writer that said no more", failed(eSaveFault::kWriteFailed, 0, file), L"write failed <" + file + L">"},
        {"no file known", failed(eSaveFault::kWriteFailed, 0, L""), L"unexplained"},
        {"a read error", failed(eSaveFault::kReadFailed, EIO, file), L"read failed <" + file + L"> <" + System(EIO) + L">"},
        {"bytes that differ", failed(eSaveFault::kReadFailed, 0, file), L"read differs <" + file + L">"},
        {"another writer", failed(eSaveFault::kBusy, EWOULDBLOCK, L""), L"busy <data\\save\\Slot>"},
    };
    for (const auto& c : cases) EXPECT_EQ(SaveFailureCause(c.result), c.told) << c.what;
    sSaveResult rule = failed(eSaveFault::kRuleBroken, 0, L"");
    rule.outcome = eSaveOutcome::kRuleBroken;
    rule.rule = L"data\\save\\Slot\\land_units.csv line 3, field Hex X: a rule";
    EXPECT_EQ(SaveFailureCause(rule), L"rule <" + rule.rule + L">");
    sSaveResult saved;
    saved.outcome = eSaveOutcome::kSaved;
    EXPECT_EQ(SaveFailureCause(saved), L"");

    // The English texts: each takes its values, none left out and no conversion left over.
    std::vector<sStringRecord> records;
    std::string error;
    ASSERT_TRUE(ParseStringSource(ReadBytes(std::string(BRV_SOURCE_DIR) + "/data/lang_ENG.txt"), records, error)) << error;
    std::map<std::string, std::wstring> english;
    for (const auto& record : records) english[record.key] = record.text;
    const struct {
        const char* key;
        std::vector<std::wstring> values;
    } keys[] = {
        {"save_fault_disk_full", {L"F1", L"E2"}},       {"save_fault_read_only", {L"F1", L"E2"}},
        {"save_fault_write", {L"F1", L"E2"}},           {"save_fault_write_unexplained", {L"F1"}},
        {"save_fault_read", {L"F1", L"E2"}},            {"save_fault_read_unexplained", {L"F1"}},
        {"save_fault_busy", {L"F1"}},                   {"save_fault_rule_broken", {L"R1"}},
        {"save_fault_name_refused", {L"F1"}},           {"save_game_failed", {L"N1", L"C2"}},
        {"pbem_save_failed", {L"N1", L"C2", L"W3"}},    {"pbem_save_rule_broken", {L"N1", L"R2", L"W3"}},
    };
    for (const auto& k : keys) {
        ASSERT_TRUE(english.contains(k.key)) << k.key;
        const std::wstring text = k.values.size() == 1   ? Format(english[k.key], k.values[0])
                                  : k.values.size() == 2 ? Format(english[k.key], k.values[0], k.values[1])
                                                         : Format(english[k.key], k.values[0], k.values[1], k.values[2]);
        for (const std::wstring& value : k.values) EXPECT_NE(text.find(value), std::wstring::npos) << k.key;
        EXPECT_EQ(text.find(L'%'), std::wstring::npos) << k.key;
    }
    const std::wstring last = Format(english["pbem_save_last_save"], L"S1", 7, L"D3");
    for (const wchar_t* value : {L"S1", L"7", L"D3"}) EXPECT_NE(last.find(value), std::wstring::npos) << value;
    ASSERT_TRUE(english.contains("save_fault_unexplained") && english.contains("pbem_save_no_save"));
}

// A write that fails with the disk full (the writer's own error number, injected) is told as a full disk in
// the box of the quick save and of the autosave, naming the file, and the log says it too.
TEST(SaveFailure, AFullDiskIsNamedInTheBoxAndTheLog) {
    sFailureFixture fx;
    const auto before = Snapshot(fx.folder.Path("data/save/Kept"));
    fx.game->Saves().injectedError = ENOSPC;
    fx.game->Saves().failureInjection = [](int step) { return step != 15; };  // map.brv
    const sSaveResult quick = fx.game->Saves().Save(L"Kept", true);
    EXPECT_EQ(quick.outcome, eSaveOutcome::kFailed);
    EXPECT_EQ(quick.fault, eSaveFault::kDiskFull);
    EXPECT_EQ(quick.file, L"data\\save\\Kept\\map.brv");
    EXPECT_EQ(fx.calls(), std::vector<std::wstring>{Box(L"not saved as <Kept> because <disk full <data\\save\\Kept\\map.brv> <" +
                                                        System(ENOSPC) + L">>")});
    EXPECT_TRUE(fx.log.Contains(L"ERROR: the game could not be saved in data\\save\\Kept: "));
    EXPECT_TRUE(fx.log.Contains(System(ENOSPC) + L"; the previous save there is unchanged"));
    EXPECT_EQ(Snapshot(fx.folder.Path("data/save/Kept")), before);

    fx.calls().clear();
    EXPECT_FALSE(fx.game->Autosave());
    ASSERT_FALSE(fx.calls().empty());
    EXPECT_EQ(fx.calls().back(), Box(L"not saved as <autosave> because <disk full <data\\save\\autosave\\map.brv> <" + System(ENOSPC) + L">>"));
}

// A file of the new set that the read-back cannot open or read is a failure to read it, named, never a rule
// the game breaks; the previous save stays.
TEST(SaveFailure, AFileTheReadBackCannotReadIsAReadFailure) {
    const struct {
        const char* what;
        void (*damage)(const std::string& written);
        std::wstring file;
        int error;
    } cases[] = {
        {"a file gone", [](const std::string& w) { fs::remove(w + "/countries.csv"); }, L"data\\save\\Kept\\countries.csv",
         ENOENT},
        {"a folder in a file's place",
         [](const std::string& w) {
             fs::remove(w + "/relations.csv");
             fs::create_directory(w + "/relations.csv");
         },
         L"data\\save\\Kept\\relations.csv", EISDIR},
        {"a binary file cut short", [](const std::string& w) { fs::resize_file(w + "/map.brv", 10); },
         L"data\\save\\Kept\\map.brv", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sFailureFixture fx;
        const auto before = Snapshot(fx.folder.Path("data/save/Kept"));
        fx.game->Saves().failureInjection = [&](int step) {
            if (step == cSaveGame::kSwapStep) c.damage(fx.Temporary());
            return true;
        };
        const sSaveResult result = fx.game->Saves().Save(L"Kept", true);
        EXPECT_EQ(result.outcome, eSaveOutcome::kFailed);
        EXPECT_EQ(result.fault, eSaveFault::kReadFailed);
        EXPECT_EQ(result.file, c.file);
        EXPECT_EQ(result.error, c.error);
        ASSERT_EQ(fx.calls().size(), 1u);
        const std::wstring cause = c.error != 0 ? L"read failed <" + c.file + L"> <" + System(c.error) + L">"
                                                : L"read differs <" + c.file + L">";
        EXPECT_EQ(fx.calls()[0], Box(L"not saved as <Kept> because <" + cause + L">"));
        EXPECT_TRUE(fx.log.Contains(L"it cannot be read back: "));
        EXPECT_EQ(Snapshot(fx.folder.Path("data/save/Kept")), before);
    }
}

// A save folder that may not be changed (immutable: what refuses root too) is told as read-only, naming it.
TEST(SaveFailure, AReadOnlySaveFolderIsToldAsSuch) {
    sFailureFixture fx;
    const std::string saves = fx.folder.Path("data/save");
    if (!SetInodeFlag(saves, FS_IMMUTABLE_FL, true)) GTEST_SKIP() << "this file system or process sets no inode flags";
    const sSaveResult result = fx.game->Saves().Save(L"Kept", true);
    const sSaveResult fresh = fx.game->Saves().Save(L"Fresh", true);
    ASSERT_TRUE(SetInodeFlag(saves, FS_IMMUTABLE_FL, false));
    EXPECT_EQ(result.fault, eSaveFault::kReadOnly);
    EXPECT_EQ(result.file, L"data\\save") << "the lock beside the save stands for its folder";
    EXPECT_EQ(fresh.fault, eSaveFault::kReadOnly);
    ASSERT_EQ(fx.calls().size(), 2u);
    EXPECT_EQ(fx.calls()[0], Box(L"not saved as <Kept> because <read-only <data\\save> <" + System(result.error) + L">>"));
    EXPECT_FALSE(fs::exists(fx.folder.Path("data/save/Fresh")));
}

// The e-mail refusal sends the player to the newest save of his game that exists: the autosave when it was
// made, else the save before it (an autosave the same rule refused still holds its older turn), never a save
// of another scenario or another game of it; and says so when there is none.
TEST(SaveFailure, TheEmailRefusalNamesTheLastSaveThatExists) {
    sFailureFixture fx;
    fx.game->info.pbem = true;
    fx.game->info.pbemGameName = L"Mail";
    fx.game->info.pbemPlayers = {{1, L"Ann", L"ann@example.org"}, {2, L"Bob", L"bob@example.org"}};
    ASSERT_TRUE(fx.game->Saves().Save(L"Kept", true).Saved());
    sSaveResult refused;
    refused.outcome = eSaveOutcome::kRuleBroken;
    refused.fault = eSaveFault::kRuleBroken;
    refused.rule = L"R";
    const std::wstring scenario = fx.game->info.scenarioName;
    const std::wstring turn = std::to_wstring(fx.game->info.turn);
    auto told = [&] { return PbemSaveFailureText(refused, L"Mail", scenario); };
    auto age = [&](const std::string& save, int seconds) {
        fs::last_write_time(fx.folder.Path("data/save/" + save + "/Info.ini"),
                            fs::file_time_type::clock::now() - std::chrono::seconds(seconds));
    };
    age("Kept", 300);
    EXPECT_EQ(told().rfind(L"pbem not saved <Mail>: rule <R> then <last <Kept> turn " + turn + L" at <", 0), 0u)
        << EncodeUtf8(told());
    ASSERT_TRUE(fx.game->Autosave());
    EXPECT_NE(told().find(L"then <last <autosave> turn "), std::wstring::npos) << EncodeUtf8(told());
    // The autosave refused: its folder keeps the older save, which the text names as it is.
    age("autosave", 600);
    EXPECT_NE(told().find(L"then <last <Kept> turn "), std::wstring::npos) << EncodeUtf8(told());
    // A newer save of another scenario is not this game's.
    fx.folder.Put("data/save/Other/Info.ini", "[Save]\r\nScenarioName=Elsewhere\r\nTurn=9\r\nPBEMGameName=Mail\r\n");
    EXPECT_NE(told().find(L"then <last <Kept> turn "), std::wstring::npos) << EncodeUtf8(told());
    // Nor one of another game of this scenario: by e-mail under another name, or not by e-mail.
    const std::string same = "[Save]\r\nScenarioName=" + EncodeCp1252(scenario) + "\r\nTurn=9\r\n";
    fx.folder.Put("data/save/Post/Info.ini", same + "PBEMGameName=Post\r\n");
    fx.folder.Put("data/save/Alone/Info.ini", same);
    EXPECT_NE(told().find(L"then <last <Kept> turn "), std::wstring::npos) << EncodeUtf8(told());
    fs::remove_all(fx.folder.Path("data/save/Kept"));
    fs::remove_all(fx.folder.Path("data/save/autosave"));
    EXPECT_EQ(told(), L"pbem not saved <Mail>: rule <R> then <no save>");
}
