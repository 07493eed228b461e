// The save driver: name checks, the set's files under the game lock, the atomic swap and what the player is told.
#include "game/save_game.h"

#include <cerrno>
#include <filesystem>
#include <optional>

#include "framework/string_base.h"
#include "game/game.h"
#include "game/report_log.h"
#include "game/save_mends.h"
#include "game/save_read_back.h"
#include "files/save_folder.h"
#include "files/save_set.h"
#include "files/table_writer.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/game_lock.h"
#include "kit/io_failure.h"
#include "kit/paths.h"
#include "kit/text_codec.h"

#include "kit/poison.h"

namespace {

// A name from the player or from a received Info.ini becomes one folder: it must be one plain component.
bool RefuseName(std::wstring_view name, sSaveResult& result) {
    if (IsAcceptableSaveName(name)) return false;
    result.outcome = eSaveOutcome::kNameRefused;
    result.reason = InvisibleCharacterRefusal(name);
    if (result.reason.empty())
        result.reason = L"\"" + std::wstring(name) + L"\" is not a name a game can be saved under";
    Log(L"ERROR: %s", result.reason);
    return true;
}

// A save folder's name has room for kSaveNameLength characters; a longer one is refused rather than cut, so
// that two long names never share one folder.
bool IsTooLong(std::wstring_view name) { return TrimSaveName(name).size() > cSaveGame::kSaveNameLength; }

// A save goes into one folder directly inside data\save or data\pbem: never one of those folders
// themselves (a "." or a trailing separator must not make data\save a save), nothing above or beside them.
bool IsSaveTarget(const std::wstring& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    auto normal = [&error](std::wstring_view path) {
        return fs::weakly_canonical(fs::absolute(fs::path(ResolvePath(path)), error), error).lexically_normal();
    };
    fs::path target = normal(folder);
    if (error) return false;
    if (target.filename().empty()) target = target.parent_path();
    if (!IsSafeComponent(DecodeUtf8(target.filename().string()))) return false;
    for (eGameFolder kind : {eGameFolder::kSaves, eGameFolder::kPbem}) {
        fs::path root = normal(GameFolderRoot(kind));
        if (root.filename().empty()) root = root.parent_path();
        if (!error && target.parent_path() == root) return true;
    }
    return false;
}

// The pattern a load reads the folder by.
std::wstring PatternOfFolder(std::wstring_view folder) {
    std::wstring pattern;
    for (wchar_t c : folder) {
        if (c == L'%') pattern += L'%';
        pattern += c;
    }
    return pattern + L"\\%s";
}

// A path as the player reads it: in the game's separators, and a file of the set being written named in the
// folder it was to become. The lock and the other hidden names beside the target stand for the folder that
// holds them.
std::wstring ShownInTarget(std::wstring path, std::wstring temporary, std::wstring_view target) {
    for (std::wstring* text : {&path, &temporary})
        for (wchar_t& c : *text)
            if (c == L'/') c = L'\\';
    while (path.size() > 1 && path.back() == L'\\') path.pop_back();
    if (!temporary.empty() && (path == temporary || path.starts_with(temporary + L"\\")))
        return std::wstring(target) + path.substr(temporary.size());
    const size_t slash = path.rfind(L'\\');
    if (slash != std::wstring::npos && slash + 1 < path.size() && path[slash + 1] == L'.') return path.substr(0, slash);
    return path;
}

// A load's refusal of the set written under its temporary name, said of the folder it was to become (the
// line's "ERROR: " left to whoever logs it).
std::wstring NamedInTarget(std::wstring line, std::wstring_view temporary, std::wstring_view target) {
    if (line.starts_with(L"ERROR: ")) line.erase(0, 7);
    const std::wstring from = std::wstring(temporary) + L"\\";
    const std::wstring to = std::wstring(target) + L"\\";
    for (size_t at = line.find(from); at != std::wstring::npos; at = line.find(from, at + to.size()))
        line.replace(at, from.size(), to);
    return line;
}

}  // namespace

std::wstring SaveTargetRefusal(const std::wstring& folder) {
    // Said before the place is judged: the folder's name is shown, never written raw.
    if (std::wstring refusal = InvisibleCharacterRefusal(folder); !refusal.empty()) return refusal;
    if (!IsSaveTarget(folder)) return L"\"" + folder + L"\" names no folder directly inside data\\save or data\\pbem";
    // As Save refuses a longer name: no file system holds every such name, and the play before would be lost.
    std::filesystem::path target = std::filesystem::path(ResolvePath(folder)).lexically_normal();
    if (target.filename().empty()) target = target.parent_path();
    const std::wstring name = DecodeUtf8(target.filename().string());
    // A save name is trimmed wherever it is typed: a folder whose name is blank, or begins or ends with a blank,
    // is one no save of the game could have made.
    if (name != TrimSaveName(name) || TrimSaveName(name).empty())
        return L"\"" + folder + L"\" names a folder whose name is blank or begins or ends with a blank";
    if (name.size() > cSaveGame::kSaveNameLength)
        return Format(L"\"%s\" is longer than %i characters", name, static_cast<int>(cSaveGame::kSaveNameLength));
    return {};
}

std::wstring TrimSaveName(std::wstring_view name) {
    size_t begin = 0;
    size_t end = name.size();
    while (begin < end && IsUnicodeBlank(name[begin])) ++begin;
    while (end > begin && IsUnicodeBlank(name[end - 1])) --end;
    return std::wstring(name.substr(begin, end - begin));
}

bool IsAcceptableSaveName(std::wstring_view name) { return !TrimSaveName(name).empty() && IsSafeComponent(name); }

std::wstring InvisibleCharacterRefusal(std::wstring_view name) {
    for (wchar_t c : name)
        if (IsControlOrInvisible(c))
            return Format(L"\"%s\" holds %s, a control character or an invisible one: a save under it would show as "
                          L"another name",
                          ShownWithInvisibles(name), ShownWithInvisibles(std::wstring(1, c)));
    return {};
}

// The folder a save of the name goes to: "data\save\" and the trimmed name, cut to 64 characters (Save refuses
// a name that would be cut).
std::wstring cSaveGame::SaveFolderOf(std::wstring_view name) {
    std::wstring folder = L"data\\save\\" + TrimSaveName(name);
    if (folder.size() > kSavePathLength) folder.resize(kSavePathLength);
    return folder;
}

bool cSaveGame::FolderExists(std::wstring_view name) const {
    // The same folder a save of the name would write, so that asking before overwriting asks about it.
    const std::wstring folder = SaveFolderOf(name);
    if (IsTooLong(name) || !IsAcceptableSaveName(std::wstring_view(folder).substr(kSaveRootLength))) return false;
    std::error_code error;
    return std::filesystem::is_directory(ResolvePath(std::wstring_view(folder)), error);
}

bool cSaveGame::WriteAll(std::wstring_view folder) {
    cCLocaleScope numbers;
    sSaveSetSources from;
    if (!game_.FillSaveSetSources(from)) {
        Log(L"ERROR: the game has nothing to save");
        return false;
    }
    from.savedAt = clock ? *clock : LocalTimeNow();
    int step = 0;
    for (const sSaveSetFile& file : SaveSetFiles()) {
        ++step;
        if (failureInjection && !failureInjection(step)) {
            NoteIoFailure(FileInFolder(folder, file.name), injectedError, true);
            Log(L"ERROR: writing %s failed (injected)", FileInFolder(folder, file.name));
            return false;
        }
        if (!file.write(folder, from)) {
            Log(L"ERROR: the save set in %s is incomplete", std::wstring(folder));
            return false;
        }
    }
    return SealSaveSet(folder);
}

sSaveResult cSaveGame::SaveToFolder(const std::wstring& folder) { return Replace(folder, false); }

sSaveResult cSaveGame::Replace(const std::wstring& folder, bool keepReports) {
    sSaveResult result;
    result.folder = folder;
    result.reason = SaveTargetRefusal(folder);
    if (!result.reason.empty()) {
        result.outcome = eSaveOutcome::kNameRefused;
        Log(L"ERROR: %s", result.reason);
        return result;
    }
    sFolderReplaceResult replaced;
    std::wstring readBack;  // the read-back's refusal, named in the target folder
    std::optional<sIoFailure> unread;  // a file of the new set the read-back could not read
    std::wstring written;   // the hidden folder the set was written into
    {
        // The worker changes nothing of the game while the set is written; no dialog waits under the lock.
        GameLockGuard lock(__FILE__, __LINE__);
        // What the load would make of the game (a row it drops, a link it makes again) is made of it now: the
        // save holds the game as it will load. Unless the set replaces the previous save, the mends are undone.
        cSaveMends mends(game_);
        mends.Apply(folder);
        sFolderReplaceOptions options;
        // The set replaces the previous save only once it reads back, with the load's own readers and checks.
        options.beforeSwap = [this, &folder, &readBack, &unread](const std::wstring& temporary, std::wstring& reason) {
            if (failureInjection && !failureInjection(kSwapStep)) return false;
            // A file the read-back cannot open or read is a fault of the disk, not a rule the game breaks.
            cIoFailureScope reading;
            std::wstring refusal = ReadBackSave(PatternOfFolder(temporary));
            if (refusal.empty()) return true;
            readBack = NamedInTarget(refusal, temporary, folder);
            unread = reading.First();
            reason = (unread ? L"it cannot be read back: " : L"it does not read back: ") + readBack;
            return false;
        };
        if (keepReports) options.keptFile = cReportLog::kFileName;
        replaced = ReplaceFolder(
            folder,
            [this, &written](const std::wstring& temporary) {
                written = temporary;
                return WriteAll(temporary);
            },
            options);
        if (replaced.ok) mends.Keep();
    }
    if (replaced.ok) {
        result.outcome = eSaveOutcome::kSaved;
        return result;
    }
    result.reason = replaced.reason;
    if (unread) {
        result.outcome = eSaveOutcome::kFailed;
        result.fault = eSaveFault::kReadFailed;
        result.file = ShownInTarget(unread->path, written, folder);
        result.error = unread->error;
    } else if (!readBack.empty()) {
        result.outcome = eSaveOutcome::kRuleBroken;
        result.fault = eSaveFault::kRuleBroken;
        result.rule = readBack;
    } else {
        result.outcome = eSaveOutcome::kFailed;
        result.fault = WriteFaultOf(replaced.error);
        if (replaced.error == EWOULDBLOCK && replaced.reason.starts_with(L"another program is saving"))
            result.fault = eSaveFault::kBusy;
        if (!replaced.path.empty()) result.file = ShownInTarget(replaced.path, written, folder);
        result.error = replaced.error;
    }
    Log(L"ERROR: the game could not be saved in %s: %s; the previous save there is unchanged", folder, result.reason);
    return result;
}

sSaveResult cSaveGame::Save(std::wstring_view name, bool silent) {
    return SaveNamed(name, silent ? eTell::kFailure : eTell::kAlways, false);
}

sSaveResult cSaveGame::Autosave(std::wstring_view name) { return SaveNamed(name, eTell::kNobody, true); }

void cSaveGame::TellFailure(const sSaveResult& result, std::wstring_view name) {
    // A box, not the status line: the next frame's hint or the next country's greeting would cover a line at
    // once, and a failed save must not look like one that worked.
    // A screen that closes every dialog (a sea battle's) does not take it away unread.
    if (!result.Saved()) game_.Host().OpenBoxUntilAcknowledged(gStringBase.LookupText("save_game"), OutcomeText(result, name));
}

sSaveResult cSaveGame::SaveNamed(std::wstring_view name, eTell tell, bool keepReports) {
    // No unit is saved between two hexes of its path.
    game_.FinishPlayerWalk();
    const std::wstring folder = SaveFolderOf(name);
    sSaveResult result;
    result.folder = folder;
    if (IsTooLong(name)) {
        result.outcome = eSaveOutcome::kNameRefused;
        result.reason = Format(L"\"%s\" is longer than %i characters", TrimSaveName(name),
                               static_cast<int>(kSaveNameLength));
        Log(L"ERROR: %s", result.reason);
    } else if (!RefuseName(std::wstring_view(folder).substr(kSaveRootLength), result)) {
        result = Replace(folder, keepReports);
    }

    if (tell == eTell::kAlways)
        game_.Host().OpenTextDialog(gStringBase.LookupText("save_game"), OutcomeText(result, name));
    else if (tell == eTell::kFailure)
        TellFailure(result, name);
    return result;
}

std::wstring cSaveGame::OutcomeText(const sSaveResult& result, std::wstring_view name) const {
    const bool refused = result.outcome == eSaveOutcome::kNameRefused;
    // A name that holds a control or an invisible character is shown with those written out, and says so.
    const bool invisible = refused && !InvisibleCharacterRefusal(TrimSaveName(name)).empty();
    const bool tooLong = refused && IsTooLong(name);
    const auto text = [](const char* key) { return std::wstring_view(gStringBase.LookupText(key)); };
    if (result.Saved()) return Format(text("save_game_successfull"), name);
    if (invisible) return Format(text("save_game_name_invisible"), ShownWithInvisibles(name));
    if (tooLong) return Format(text("save_game_name_too_long"), static_cast<int>(kSaveNameLength), name);
    if (refused) return Format(text("save_game_name_refused"), name);
    if (result.outcome == eSaveOutcome::kRuleBroken) return Format(text("save_game_rule_broken"), name, result.rule);
    return Format(text("save_game_failed"), name, SaveFailureCause(result));
}

sSaveResult cSaveGame::SavePbem(std::wstring_view name) {
    const std::wstring folder = Format(L"data\\pbem\\%s", name);
    sSaveResult result;
    result.folder = folder;
    if (RefuseName(name, result)) return result;
    Log(L"Saving PBEM game in %s", folder);
    return SaveToFolder(folder);
}

eSaveFault WriteFaultOf(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT: return eSaveFault::kDiskFull;
        case EROFS:
        case EACCES:
        case EPERM: return eSaveFault::kReadOnly;
        default: return eSaveFault::kWriteFailed;
    }
}

std::wstring SaveFailureCause(const sSaveResult& result) {
    const auto text = [](const char* key) { return std::wstring_view(gStringBase.LookupText(key)); };
    const std::wstring& file = result.file.empty() ? result.folder : result.file;
    const std::wstring system = SystemErrorText(result.error);
    if (result.outcome == eSaveOutcome::kNameRefused) return Format(text("save_fault_name_refused"), result.folder);
    switch (result.fault) {
        case eSaveFault::kNone: return {};
        case eSaveFault::kRuleBroken: return Format(text("save_fault_rule_broken"), result.rule);
        case eSaveFault::kDiskFull: return Format(text("save_fault_disk_full"), file, system);
        case eSaveFault::kReadOnly: return Format(text("save_fault_read_only"), file, system);
        case eSaveFault::kBusy: return Format(text("save_fault_busy"), result.folder);
        case eSaveFault::kReadFailed:
            return result.error != 0 ? Format(text("save_fault_read"), file, system)
                                     : Format(text("save_fault_read_unexplained"), file);
        case eSaveFault::kWriteFailed:
            if (result.file.empty()) return std::wstring(text("save_fault_unexplained"));
            return result.error != 0 ? Format(text("save_fault_write"), file, system)
                                     : Format(text("save_fault_write_unexplained"), file);
    }
    return {};
}

namespace {

// The newest save in data\save of this game (its scenario and e-mail name; by when its Info.ini was written), as
// the sentence that sends the player there; another sentence when there is none.
std::wstring LastSaveSentence(std::wstring_view scenarioName, std::wstring_view pbemGameName) {
    namespace fs = std::filesystem;
    std::wstring newest;
    sFolderListInfo newestInfo;
    fs::file_time_type newestTime{};
    for (const std::wstring& folder : ListVisibleFolders(eGameFolder::kSaves)) {
        std::error_code error;
        const fs::file_time_type written = fs::last_write_time(
            ResolvePath(std::wstring_view(PatternFile(MakeFolderPattern(eGameFolder::kSaves, folder), L"Info.ini"))), error);
        if (error || (!newest.empty() && written <= newestTime)) continue;
        const sFolderListInfo info = ReadFolderListInfo(eGameFolder::kSaves, folder, gStringBase.GetLanguageCode(), 1);
        // Another game of the scenario (another e-mail game, or one not played by e-mail) is not this game's.
        if (!info.found || info.scenarioName != scenarioName || info.pbemGameName != pbemGameName) continue;
        newest = folder;
        newestInfo = info;
        newestTime = written;
    }
    if (newest.empty()) return gStringBase.LookupText("pbem_save_no_save");
    return Format(std::wstring_view(gStringBase.LookupText("pbem_save_last_save")), newest, newestInfo.turn,
                  SaveDateShown(newestInfo.date));
}

}  // namespace

std::wstring PbemSaveFailureText(const sSaveResult& result, std::wstring_view name, std::wstring_view scenarioName) {
    const std::wstring where = LastSaveSentence(scenarioName, name);
    if (result.outcome == eSaveOutcome::kRuleBroken)
        return Format(gStringBase.LookupText("pbem_save_rule_broken"), name, result.rule, where);
    return Format(gStringBase.LookupText("pbem_save_failed"), name, SaveFailureCause(result), where);
}

// The report log's and the auto-events list's own writers, each reporting a failure instead of ending the game.
bool cGame::WriteReportLogFile(std::wstring_view folder) const { return reportLog.Save(folder); }

bool cGame::WriteAutoEventsFile(std::wstring_view folder) const { return autoEvents.SaveAutoEvents(folder); }
