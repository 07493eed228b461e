// Scenario, save and play-by-e-mail folders: their folder patterns, Info.ini and the lists' rows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "files/game_date.h"

enum class eGameFolder { kScenarios, kSaves, kPbem };

// The folder of the kind under the game folder: "data\scenarios", "data\save", "data\pbem".
std::wstring GameFolderRoot(eGameFolder kind);
// "data\scenarios\<name>\%s": a pattern with one "%s" for a file name. A '%' of the name is doubled so
// that every reader's Format sees exactly one conversion. The name is not checked here.
std::wstring MakeFolderPattern(eGameFolder kind, std::wstring_view name);
// The path of a file of the folder a pattern names.
std::wstring PatternFile(std::wstring_view pattern, std::wstring_view fileName);
// The folder a pattern names: the pattern without its final separator and "%s".
std::wstring PatternFolder(std::wstring_view pattern);

// The folders of the kind's root that are not hidden (dot-named: a save's temporary or leftover), whose names
// are UTF-8 and that lie in the game (one linked out is left out unlisted, with a WARNING), in name order (the
// file system's order differs between machines).
std::vector<std::wstring> ListVisibleFolders(eGameFolder kind);

struct sPbemPlayer {
    int index = 0;  // from 1
    std::wstring name;
    std::wstring email;
    friend bool operator==(const sPbemPlayer&, const sPbemPlayer&) = default;
};

// The start-day label of the saved-game list.
struct sStartDayLabel {
    int day = 1;
    int month = 0;
    int year = 0;
    friend bool operator==(const sStartDayLabel&, const sStartDayLabel&) = default;
};

// The day the calendar shows for a game at `date` on turn `turn`: on the first turn the start-day label (when
// it names a day), afterwards the first day of the impulse. Any numbers give a day: an impulse outside its
// month counts as the nearest one.
sStartDayLabel CalendarDayOf(const sGameDate& date, int turn, const sStartDayLabel& start,
                             const cScenarioConstants& constants);

// What the game takes from the loaded folder's Info.ini.
struct sGameInfo {
    static constexpr size_t kScenarioNameLength = 499;
    static constexpr size_t kPbemGameNameLength = 199;
    static constexpr size_t kPbemPlayerFieldLength = 99;
    static constexpr int kMaxPbemPlayers = 8;

    sGameDate date;
    std::wstring scenarioName = L"unknown";
    int turn = 0;
    int impulsesLeft = 0;
    bool pbem = false;
    bool pbemEventsByAI = false;
    std::wstring pbemGameName = L"unknown";
    std::vector<sPbemPlayer> pbemPlayers;
    float savedVersion = 1.0f;
    sStartDayLabel startDayLabel;
    int smallUnitSize = 0;  // index of the small counter size
    int largeUnitSize = 1;  // index of the large counter size
};

// Reads Info.ini through the folder pattern. A file that names no scenario (missing, empty, without
// Save/ScenarioName), a scenario name that is no plain folder name (before any path is built from it) and
// a number outside its bounds (the month 1-12, the impulse, year, turns, day, counter sizes and version)
// end the load: an ERROR line naming the file (and the key) and the fatal exit, code 1.
sGameInfo LoadInfoIni(std::wstring_view folderPattern);

// The local time a save is stamped with.
struct sLocalTime {
    int year = 0;  // e.g. 2041
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
};
sLocalTime LocalTimeNow();
// "yy.mm.dd hh:mm", the text of Save/Date.
std::wstring SaveDateText(const sLocalTime& time);
// Save/Date as the lists show it: the day in the calendar's words and the time ("3-February-2041 09:05"), so
// that the year reads as a year; a text of another form is shown as it is.
std::wstring SaveDateShown(std::wstring_view saveDate);

// Writes <folder>\Info.ini: the scenario's own Info.ini as its base (its General, Map, Duration and Misc
// keys pass into the save), the Save keys of the game and, in a play-by-e-mail game, its keys. The
// scenario's file may be missing; the save's is written anyway. False (logged) when it cannot be written.
bool WriteSaveInfo(std::wstring_view folder, const sGameInfo& info, const sLocalTime& savedAt);

// What the lists read from an entry's Info.ini; <lang> picks the General section.
struct sFolderListInfo {
    std::wstring name = L"Unknown name";
    int turns = 0;
    int sizeX = 0;
    int sizeY = 0;
    int turn = 0;
    std::wstring date = L"--.--.-- --:--";
    std::wstring scenarioName;
    std::wstring pbemGameName;  // Save/PBEMGameName: empty for a game not played by e-mail
    std::wstring startDate = L"--.--.-- --:--";
    std::wstring endDate = L"--.--.-- --:--";
    std::wstring author = L"unknown";
    std::wstring version = L"1.0";
    // The text of General_<lang>/LoadDescFromDb when present, else DescriptionLine1, 2, ... (at most 99)
    // up to the first missing one, each followed by a line break; the objectives the same way.
    std::wstring description;
    std::wstring objectives;
    sStartDayLabel displayed{0, 0, 0};  // the saved-game list's start-day label
    sGameDate saveDate{0, 0, 0};        // the save's date (Save/Impulse, Save/GameMonth, Save/GameYear)
    bool found = false;                 // the entry's Info.ini was read
    bool hasSaveDate = false;           // Save/Date is present
    bool hasSaveTurn = false;           // Save/Turn is present
};
// Reads the entry's Info.ini; `turnDefault` is the save dialog's 1, the other lists' 0.
sFolderListInfo ReadFolderListInfo(eGameFolder kind, std::wstring_view folderName, std::wstring_view languageCode,
                                   int turnDefault = 0);
// The rows' cells: the scenario list name, turns, "XxY"; the saved-game and play-by-e-mail lists folder,
// name, date; the save dialog folder, name, turn, date. The lists take the cells whole: a ';' in a name
// stays in its cell.
std::vector<std::wstring> ScenarioListCells(const sFolderListInfo& info);
std::vector<std::wstring> SavedGameListCells(std::wstring_view folderName, const sFolderListInfo& info);
std::vector<std::wstring> SaveDialogListCells(std::wstring_view folderName, const sFolderListInfo& info);
// The list's picture: image.png of the entry, else that of its scenario ("unknown scenario" when the
// entry names none). An entry name that is no plain folder name gives no path; a scenario name that is
// none gives the entry's own path.
std::wstring ListPicturePath(eGameFolder kind, std::wstring_view folderName);
