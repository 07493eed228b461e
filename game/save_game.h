// The save driver: the game written whole into a saved-game or play-by-e-mail folder, atomically.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "files/game_folders.h"
#include "files/save_set.h"

class cGame;

// How a save went. A refused name writes nothing; a set that does not read back (the game breaks a rule its
// load refuses) does not replace the previous save; a failed save leaves the previous folder as it was.
enum class eSaveOutcome { kSaved, kNameRefused, kRuleBroken, kFailed };

// Why a save that was tried failed, as the player is told it.
enum class eSaveFault {
    kNone,        // saved, or refused before anything was tried (a name)
    kRuleBroken,  // the set does not read back: the load refuses a rule (`rule`)
    kDiskFull,    // no room left on the disk or in the quota (ENOSPC, EDQUOT)
    kReadOnly,    // the folder, a file in it or the disk may not be changed (EROFS, EACCES, EPERM)
    kWriteFailed, // another failure writing a file or folder
    kReadFailed,  // a file of the new set could not be read back (an input/output fault, not a rule)
    kBusy,        // another program is saving into the same folder
};

struct sSaveResult {
    eSaveOutcome outcome = eSaveOutcome::kFailed;
    std::wstring folder;  // the target, as the game names it ("data\save\<name>")
    std::wstring reason;  // what went wrong, for the log and the tools
    std::wstring rule;    // kRuleBroken: the load's refusal of the set (file, line, field and rule), in the target
    eSaveFault fault = eSaveFault::kNone;
    std::wstring file;    // the file or folder that failed, named as in the target ("data\save\<name>\map.brv")
    int error = 0;        // the failing call's error number; 0 when none said why
    bool Saved() const { return outcome == eSaveOutcome::kSaved; }
};

// What a failed write's error number makes of a save's fault: a full disk, a folder or disk that may not be
// changed, or another write failure.
eSaveFault WriteFaultOf(int error);
// Why the save failed or was refused, in one or two sentences of the string base naming the file (or the
// refused folder) and the cause; empty for a save that was made.
std::wstring SaveFailureCause(const sSaveResult& result);

// Owned by the game. Before it writes, it mends in the game what a load would mend (cSaveMends), and undoes
// those mends unless the set replaced the previous save; it changes nothing else of it. The set is mended,
// written and read back under the game lock, on either thread (the e-mail hand-over saves on the worker):
// the read-back's game is private to the saving thread (ReadBackSave).
class cSaveGame {
public:
    // Step numbers of the failure injection: 1 to kSaveSetFileCount the files in the save order, then the swap.
    static constexpr int kSwapStep = static_cast<int>(kSaveSetFileCount) + 1;
    // The longest folder path of a save: "data\save\" and at most 54 characters of the name.
    static constexpr size_t kSavePathLength = 64;
    static constexpr size_t kSaveRootLength = 10;  // "data\save\"
    static constexpr size_t kSaveNameLength = kSavePathLength - kSaveRootLength;

    explicit cSaveGame(cGame& game) : game_(game) {}

    // Saves into data\save\<name>\ with the name trimmed. Unless silent, a text dialog tells the player that
    // the game was saved (under the name as given) or why not; a silent save (the quick save) tells only a
    // failure, in the same dialog, which stays until the player closes it. A refused name writes nothing; a
    // name longer than kSaveNameLength is refused too, since cutting it could land on another save.
    sSaveResult Save(std::wstring_view name, bool silent);
    // The autosave, a silent Save repeated into one folder: the report log's file of the save before last is
    // kept beside the folder (".<name>.reports.dat"), and the next autosave adds the reports since to it rather
    // than writing a whole war's reports again. The saves themselves are as Save writes them. It tells nobody:
    // its caller tells a failure (TellFailure) once the turn's dialogs are closed, so that the box stays.
    sSaveResult Autosave(std::wstring_view name);
    // The dialog of a failed or refused save (of `name` as given): what a silent Save shows. Nothing for a
    // save that was made.
    void TellFailure(const sSaveResult& result, std::wstring_view name);
    // Saves into data\pbem\<name>\ with the name as given, after the log line "Saving PBEM game in %s". No
    // dialog: the hand-over shows the outcome.
    sSaveResult SavePbem(std::wstring_view name);
    // Whether the folder a save of the name would write (data\save\<trimmed name>) exists; false for a name
    // Save refuses.
    bool FolderExists(std::wstring_view name) const;
    // "data\save\" and the trimmed name, cut to kSavePathLength characters.
    static std::wstring SaveFolderOf(std::wstring_view name);
    // The atomic save into a folder directly inside data\save or data\pbem (a path relative to the game folder
    // or absolute; any other folder, those two themselves included, is refused like a bad name); tells nobody.
    sSaveResult SaveToFolder(const std::wstring& folder);
    // The files of the set in the save order into the folder, which must exist; false at the first that fails.
    bool WriteAll(std::wstring_view folder);

    // The time a save is stamped with; the local time when unset.
    std::optional<sLocalTime> clock;
    // Called before each step (1 to kSaveSetFileCount a file, kSwapStep the swap); false makes that step fail, as a write that
    // failed with the error number `injectedError` (0: none said why). For tests.
    std::function<bool(int step)> failureInjection;
    int injectedError = 0;

private:
    enum class eTell { kAlways, kFailure, kNobody };
    sSaveResult SaveNamed(std::wstring_view name, eTell tell, bool keepReports);
    std::wstring OutcomeText(const sSaveResult& result, std::wstring_view name) const;
    sSaveResult Replace(const std::wstring& folder, bool keepReports);

    cGame& game_;
};

// What the player reads when the play-by-e-mail save of the game `name` failed: the rule the save broke or the
// cause of the failure, and the last save of the scenario that exists in data\save to play the turn again
// from (the newest written; an autosave the same rule refused still holds an older turn, and is named with it).
std::wstring PbemSaveFailureText(const sSaveResult& result, std::wstring_view name, std::wstring_view scenarioName);

// Why SaveToFolder refuses the folder, before anything is written; empty when it takes it: one folder directly
// inside data\save or data\pbem (relative to the game folder or absolute), its name one plain component of at
// most kSaveNameLength characters, not blank and without a blank at either end (a save name is trimmed).
// Tools ask it before they play.
std::wstring SaveTargetRefusal(const std::wstring& folder);
// The name with white space trimmed from both ends: every Unicode blank (IsUnicodeBlank), the no-break and
// ideographic spaces too, not only the ASCII ones.
std::wstring TrimSaveName(std::wstring_view name);
// Whether a game can be saved under the name: not blank, and one plain folder name (no separator, no "..",
// no drive, no leading dot, no control or invisible character).
bool IsAcceptableSaveName(std::wstring_view name);
// Why a name (or folder) holding a control character or an invisible one (IsControlOrInvisible) is refused,
// with those characters written out as <U+XXXX>; empty when it holds none.
std::wstring InvisibleCharacterRefusal(std::wstring_view name);
