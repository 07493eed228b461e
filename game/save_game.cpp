// The save driver: name checks, the 24 files under the game lock, the atomic swap and what the player is told.
#include "game/save_game.h"

#include <filesystem>

#include "framework/string_base.h"
#include "game/game.h"
#include "game/report_log.h"
#include "game/whole_game_check.h"
#include "files/save_folder.h"
#include "files/save_set.h"
#include "files/table_writer.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/game_lock.h"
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
    {
        // The worker changes nothing of the game while the set is written; no dialog waits under the lock.
        GameLockGuard lock(__FILE__, __LINE__);
        // A game that breaks a rule its load refuses would be written into a folder that does not load: the
        // previous save there stays, and the log names every such rule in the folder being written. A broken
        // rule the load mends is written as it is, named in the log: refusing it would refuse every later save.
        std::vector<sContradiction> refused;
        std::vector<sContradiction> mended;
        for (sContradiction& contradiction : FindContradictions(game_, folder))
            (contradiction.mends == eLoadMends::kNo ? refused : mended).push_back(std::move(contradiction));
        if (!refused.empty()) {
            for (const sContradiction& contradiction : refused) Log(L"ERROR: %s", contradiction.Where());
            result.outcome = eSaveOutcome::kRuleBroken;
            result.rule = refused.front().Where();
            result.reason = Format(L"the game breaks %i rule%s of its saves (%s)", static_cast<int>(refused.size()),
                                   refused.size() == 1 ? L"" : L"s", result.rule);
            Log(L"ERROR: the game could not be saved in %s: %s; the previous save there is unchanged", folder,
                result.reason);
            return result;
        }
        for (const sContradiction& contradiction : mended)
            Log(L"ERROR: %s; saved as it is, since a load %s", contradiction.Where(),
                contradiction.mends == eLoadMends::kRepaired ? L"mends it" : L"drops the row and says so");
        sFolderReplaceOptions options;
        options.beforeSwap = [this] { return !failureInjection || failureInjection(kSwapStep); };
        if (keepReports) options.keptFile = cReportLog::kFileName;
        replaced = ReplaceFolder(folder, [this](const std::wstring& temporary) { return WriteAll(temporary); }, options);
    }
    if (replaced.ok) {
        result.outcome = eSaveOutcome::kSaved;
        return result;
    }
    result.outcome = eSaveOutcome::kFailed;
    result.reason = replaced.reason;
    Log(L"ERROR: the game could not be saved in %s: %s; the previous save there is unchanged", folder, result.reason);
    return result;
}

sSaveResult cSaveGame::Save(std::wstring_view name, bool silent) { return SaveNamed(name, silent, false); }

sSaveResult cSaveGame::Autosave(std::wstring_view name) { return SaveNamed(name, true, true); }

sSaveResult cSaveGame::SaveNamed(std::wstring_view name, bool silent, bool keepReports) {
    // No unit is saved between two hexes of its path.
    game_.FinishPlayerWalk();
    const std::wstring folder = SaveFolderOf(name);
    sSaveResult result;
    result.folder = folder;
    const bool tooLong = IsTooLong(name);
    if (tooLong) {
        result.outcome = eSaveOutcome::kNameRefused;
        result.reason = Format(L"\"%s\" is longer than %i characters", TrimSaveName(name),
                               static_cast<int>(kSaveNameLength));
        Log(L"ERROR: %s", result.reason);
    } else if (!RefuseName(std::wstring_view(folder).substr(kSaveRootLength), result)) {
        result = Replace(folder, keepReports);
    }

    // The dialog tells the player; the autosave tells only a failure, on the status line.
    if (silent && result.Saved()) return result;
    // A name that holds a control or an invisible character is shown with those written out, and says so.
    const bool invisible =
        result.outcome == eSaveOutcome::kNameRefused && !InvisibleCharacterRefusal(TrimSaveName(name)).empty();
    const char* key = result.outcome == eSaveOutcome::kSaved         ? "save_game_successfull"
                      : invisible                                    ? "save_game_name_invisible"
                      : tooLong                                      ? "save_game_name_too_long"
                      : result.outcome == eSaveOutcome::kNameRefused ? "save_game_name_refused"
                      : result.outcome == eSaveOutcome::kRuleBroken  ? "save_game_rule_broken"
                                                                     : "save_game_failed";
    const std::wstring text = invisible ? Format(gStringBase.LookupText(key), ShownWithInvisibles(name))
                              : tooLong ? Format(gStringBase.LookupText(key), static_cast<int>(kSaveNameLength), name)
                              : result.outcome == eSaveOutcome::kRuleBroken
                                  ? Format(gStringBase.LookupText(key), name, result.rule)
                                  : Format(gStringBase.LookupText(key), name);
    if (silent)
        game_.Host().PostInfoMessage(InfoMessageText(text));
    else
        game_.Host().OpenTextDialog(gStringBase.LookupText("save_game"), text);
    return result;
}

sSaveResult cSaveGame::SavePbem(std::wstring_view name) {
    const std::wstring folder = Format(L"data\\pbem\\%s", name);
    sSaveResult result;
    result.folder = folder;
    if (RefuseName(name, result)) return result;
    Log(L"Saving PBEM game in %s", folder);
    return SaveToFolder(folder);
}

// The report log's and the auto-events list's own writers, each reporting a failure instead of ending the game.
bool cGame::WriteReportLogFile(std::wstring_view folder) const { return reportLog.Save(folder); }

bool cGame::WriteAutoEventsFile(std::wstring_view folder) const { return autoEvents.SaveAutoEvents(folder); }
