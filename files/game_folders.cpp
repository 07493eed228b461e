// Scenario, save and play-by-e-mail folders: patterns, Info.ini reading and writing, the lists' rows.
#include "files/game_folders.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "countries/scenario_constants.h"
#include "framework/string_base.h"
#include "framework/version.h"
#include "files/file_fields.h"
#include "files/table_writer.h"
#include "kit/console.h"
#include "kit/fatal.h"
#include "kit/format.h"
#include "kit/game_file.h"
#include "kit/helpers.h"
#include "kit/ini_file.h"
#include "kit/paths.h"
#include "kit/text_codec.h"
#include "map/load_errors.h"

#include "kit/poison.h"

namespace {

std::wstring Cut(std::wstring text, size_t length) {
    if (text.size() > length) text.resize(length);
    return text;
}

// An INI value must stay on its line.
std::wstring OneLine(std::wstring_view text) {
    std::wstring line(text);
    for (wchar_t& c : line)
        if (c == L'\r' || c == L'\n') c = L' ';
    return line;
}

// Counter sizes 1 to 6; size 1 and the sizes beyond the picture sets keep the fallback index.
constexpr int kLargestUnitSize = 6;

int SizeIndex(int value, int fallback) {
    int index = value - 1;
    return index >= 1 && index <= 5 ? index : fallback;
}

// The bounds of the numbers the game takes from Info.ini: every later sum and index stays in range.
constexpr int kLargestTurn = 1000000;
constexpr int kLargestImpulse = 1000;
constexpr int kLargestYear = 9999;
constexpr double kLargestVersion = 1000.0;

// A number of Info.ini that must lie in [lowest, highest]: else (missing, not a number, out of range) the
// load ends naming the file and the key.
int BoundedInteger(cIniFile& ini, const char* key, int defaultValue, int lowest, int highest,
                   std::wstring_view file) {
    // The whole value is the number: "1e30" or "nan" is none, where the leading digits would make one.
    const std::optional<int> read =
        ini.Entries().contains(key) ? StrictInt(ini.GetString(key, L"")) : std::optional<int>(defaultValue);
    const int value = read.value_or(lowest - 1);
    if (!read || value < lowest || value > highest)
        FatalExit(Format(L"ERROR: %s: %S must be a number from %i to %i", file, key, lowest, highest), 1);
    return value;
}

std::string NarrowKey(std::wstring_view key) { return EncodeCp1252(key); }

// A description or the objectives of the scenario list: a string-base key, or numbered lines.
std::wstring GeneralText(cIniFile& ini, const std::string& general, const char* fromDbKey, const char* lineKey) {
    std::string dbKey = general + "/" + fromDbKey;
    if (ini.Entries().contains(dbKey)) return gStringBase.LookupText(ini.GetNarrowString(dbKey, ""));
    std::wstring text;
    for (int i = 1; i <= 99; ++i) {
        std::string key = general + "/" + lineKey + std::to_string(i);
        if (!ini.Entries().contains(key)) break;
        text += ini.GetString(key, L"");
        text += L'\n';
    }
    return text;
}

}  // namespace

std::wstring GameFolderRoot(eGameFolder kind) {
    switch (kind) {
        case eGameFolder::kScenarios:
            return L"data\\scenarios";
        case eGameFolder::kSaves:
            return L"data\\save";
        case eGameFolder::kPbem:
            return L"data\\pbem";
    }
    return L"data\\scenarios";
}

std::wstring MakeFolderPattern(eGameFolder kind, std::wstring_view name) {
    std::wstring pattern = GameFolderRoot(kind);
    pattern += L'\\';
    for (wchar_t c : name) {
        if (c == L'%') pattern += L'%';
        pattern += c;
    }
    pattern += L"\\%s";
    return pattern;
}

std::wstring PatternFile(std::wstring_view pattern, std::wstring_view fileName) { return Format(pattern, fileName); }

std::wstring PatternFolder(std::wstring_view pattern) {
    std::wstring folder(pattern);
    if (folder.size() >= 2 && folder.compare(folder.size() - 2, 2, L"%s") == 0) folder.resize(folder.size() - 2);
    // The root folder keeps its one separator: without it the folder would have no name at all.
    if (folder.size() > 1 && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
    // Back to the folder's own name: the pattern doubled its '%'.
    std::wstring plain;
    for (size_t i = 0; i < folder.size(); ++i) {
        plain += folder[i];
        if (folder[i] == L'%' && i + 1 < folder.size() && folder[i + 1] == L'%') ++i;
    }
    return plain;
}

std::vector<std::wstring> ListVisibleFolders(eGameFolder kind) {
    namespace fs = std::filesystem;
    std::vector<std::wstring> names;
    std::error_code error;
    fs::path root(ResolvePath(std::wstring_view(GameFolderRoot(kind))));
    if (ExamineGameFolder(root.string()) != eGameFileFault::kNone) return names;
    for (fs::directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (!it->is_directory(ignored)) continue;
        // A name that is not UTF-8 could not be named again as it stands: decoded, it would load another folder.
        const std::string raw = it->path().filename().string();
        if (!IsUtf8(raw)) continue;
        std::wstring name = DecodeUtf8(raw);
        if (name.empty() || name[0] == L'.') continue;
        // A folder linked out of the game is no entry of it: nothing of it is read, not even its Info.ini.
        std::string realPlace;
        if (ExamineGameFolder(it->path().string(), &realPlace) != eGameFileFault::kNone) {
            Log(L"WARNING: %s leads outside the game folder (to %s); it is not listed", DecodeUtf8(it->path().string()),
                DecodeUtf8(realPlace));
            continue;
        }
        names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

sGameInfo LoadInfoIni(std::wstring_view folderPattern) {
    cCLocaleScope numbers;
    sGameInfo info;
    cIniFile ini;
    const std::wstring file = PatternFile(folderPattern, L"Info.ini");
    // A folder that is missing, a file or empty is told as such, not as an Info.ini without a scenario.
    RequireGameFolder(PatternFolder(folderPattern));
    if (!ini.Load(file)) FileOpenError(file, {});
    // A line the reader cannot take would drop its key without a word (`Turn 9` would restart the clock).
    if (ini.FirstMalformedLine() != 0)
        LoadError(file, ini.FirstMalformedLine(), DecodeCp1252(ini.MalformedText()),
                  L"the line is none of [section], key = value and ; comment");
    // Without its scenario nothing of the folder can be read: say so here, not at the first scenario file.
    if (!ini.Entries().contains("Save/ScenarioName"))
        FatalExit(Format(L"ERROR: %s names no scenario (Save/ScenarioName)", file), 1);

    info.date.impulse = BoundedInteger(ini, "Save/Impulse", 0, 1, kLargestImpulse, file);
    info.date.month = BoundedInteger(ini, "Save/GameMonth", 0, 1, 12, file);
    info.date.year = BoundedInteger(ini, "Save/GameYear", 0, 1, kLargestYear, file);

    info.scenarioName = Cut(ini.GetString("Save/ScenarioName", L"unknown"), sGameInfo::kScenarioNameLength);
    if (!IsSafeComponent(info.scenarioName))
        FatalExit(Format(L"ERROR: scenario \"%s\" named by %s is not a scenario folder name", info.scenarioName, file),
                  1);

    info.turn = BoundedInteger(ini, "Save/Turn", 0, 0, kLargestTurn, file);
    const int lastTurn = BoundedInteger(ini, "Duration/Turns", info.turn, 0, kLargestTurn, file);
    // A game past its last impulse would end at once, with a negative count of impulses left.
    if (info.turn > lastTurn)
        FatalExit(Format(L"ERROR: %s: Save/Turn %i is past the scenario's last impulse (Duration/Turns %i)", file,
                         info.turn, lastTurn),
                  1);
    info.impulsesLeft = lastTurn - info.turn;

    info.pbemPlayers.clear();
    info.pbem = ini.Entries().contains("Save/PBEMGameName");
    if (info.pbem) {
        info.pbemGameName = Cut(ini.GetString("Save/PBEMGameName", L"unknown"), sGameInfo::kPbemGameNameLength);
        for (int i = 1; i <= sGameInfo::kMaxPbemPlayers; ++i) {
            std::string nameKey = NarrowKey(Format(L"Save/PBEMPlayer%iName", i));
            std::string emailKey = NarrowKey(Format(L"Save/PBEMPlayer%iEmail", i));
            if (!ini.Entries().contains(nameKey) || !ini.Entries().contains(emailKey)) break;
            info.pbemPlayers.push_back(
                {i, Cut(ini.GetString(nameKey, L"should_not_see_this"), sGameInfo::kPbemPlayerFieldLength),
                 Cut(ini.GetString(emailKey, L"should_not_see_this"), sGameInfo::kPbemPlayerFieldLength)});
        }
    } else {
        info.pbemGameName = L"unknown";
    }
    info.pbemEventsByAI = ini.GetBoolean("Save/PBEMEventsByAI", false);

    const double version = StrictReal(ini.GetString("Save/GameVersion", L"1.0")).value_or(-1.0);
    if (!(version >= 0.0 && version <= kLargestVersion))
        FatalExit(Format(L"ERROR: %s: Save/GameVersion must be a number from 0 to %i", file,
                         static_cast<int>(kLargestVersion)),
                  1);
    info.savedVersion = NarrowToFloat(version);

    // The label's month and year come back as they were saved (the date's when missing): taken from the date,
    // a game saved past its first month would save a label other than the one it loaded.
    info.startDayLabel = {BoundedInteger(ini, "Save/GameDay", 1, 1, 31, file),
                          BoundedInteger(ini, "Save/GameMonthDisplayed", info.date.month, 0, 12, file),
                          BoundedInteger(ini, "Save/GameYearDisplayed", info.date.year, 0, kLargestYear, file)};

    info.smallUnitSize = SizeIndex(BoundedInteger(ini, "Map/SmallUnitsSize", 1, 1, kLargestUnitSize, file), 0);
    info.largeUnitSize = SizeIndex(BoundedInteger(ini, "Map/LargeUnitsSize", 2, 1, kLargestUnitSize, file), 1);
    return info;
}

sLocalTime LocalTimeNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

std::wstring SaveDateText(const sLocalTime& time) {
    int year = time.year % 100;
    if (year < 0) year += 100;
    return Format(L"%02d.%02d.%02d %02d:%02d", year, time.month, time.day, time.hour, time.minute);
}

std::wstring SaveDateShown(std::wstring_view saveDate) {
    // Exactly "dd.dd.dd dd:dd".
    constexpr std::wstring_view kShape = L"00.00.00 00:00";
    if (saveDate.size() != kShape.size()) return std::wstring(saveDate);
    for (size_t i = 0; i < kShape.size(); ++i)
        if (kShape[i] == L'0' ? !(saveDate[i] >= L'0' && saveDate[i] <= L'9') : saveDate[i] != kShape[i])
            return std::wstring(saveDate);
    auto two = [&](size_t at) { return (saveDate[at] - L'0') * 10 + (saveDate[at + 1] - L'0'); };
    const int year = two(0), month = two(3), day = two(6), hour = two(9), minute = two(12);
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59) return std::wstring(saveDate);
    // The year is written modulo 100 by a program of this century.
    return FormatCalendarDay(day, month, 2000 + year) + Format(L" %02d:%02d", hour, minute);
}

bool WriteSaveInfo(std::wstring_view folder, const sGameInfo& info, const sLocalTime& savedAt) {
    cCLocaleScope numbers;
    cIniFile ini;
    // The scenario name came through LoadInfoIni's check; a name set otherwise is checked again here
    // before it becomes a path.
    if (IsSafeComponent(info.scenarioName))
        ini.Load(PatternFile(MakeFolderPattern(eGameFolder::kScenarios, info.scenarioName), L"Info.ini"));
    else
        Log(L"ERROR: scenario \"%s\" is not a scenario folder name; the save's Info.ini gets no scenario keys",
            info.scenarioName);

    ini.SetString("Save/Date", SaveDateText(savedAt));
    ini.SetInteger("Save/Turn", info.turn);
    ini.SetInteger("Save/Impulse", info.date.impulse);
    ini.SetInteger("Save/GameDay", info.startDayLabel.day);
    ini.SetInteger("Save/GameMonth", info.date.month);
    ini.SetInteger("Save/GameYear", info.date.year);
    ini.SetString("Save/ScenarioName", OneLine(info.scenarioName));
    ini.SetInteger("Save/GameDayDisplayed", info.startDayLabel.day);
    ini.SetInteger("Save/GameMonthDisplayed", info.startDayLabel.month);
    ini.SetInteger("Save/GameYearDisplayed", info.startDayLabel.year);
    ini.SetString("Save/GameVersion", Format(L"%.2f", kProgramVersion));
    if (info.pbem) {
        ini.SetString("Save/PBEMGameName", OneLine(info.pbemGameName));
        ini.SetBoolean("Save/PBEMEventsByAI", info.pbemEventsByAI);
        int i = 1;
        for (const sPbemPlayer& player : info.pbemPlayers) {
            ini.SetString(NarrowKey(Format(L"Save/PBEMPlayer%iName", i)), OneLine(player.name));
            ini.SetString(NarrowKey(Format(L"Save/PBEMPlayer%iEmail", i)), OneLine(player.email));
            ++i;
        }
    }
    // The save's folder is flushed whole before it is swapped in.
    return ini.SaveAs(FileInFolder(folder, L"Info.ini"), false);
}

sFolderListInfo ReadFolderListInfo(eGameFolder kind, std::wstring_view folderName, std::wstring_view languageCode,
                                   int turnDefault) {
    sFolderListInfo info;
    if (!IsSafeComponent(folderName)) return info;
    cIniFile ini;
    info.found = ini.Load(PatternFile(MakeFolderPattern(kind, folderName), L"Info.ini"));
    info.hasSaveDate = ini.Entries().contains("Save/Date");
    info.hasSaveTurn = ini.Entries().contains("Save/Turn");
    std::string general = "General_" + EncodeCp1252(languageCode);
    info.name = ini.GetString(general + "/Name", L"Unknown name");
    info.turns = ini.GetInteger("Duration/Turns", 0);
    info.sizeX = ini.GetInteger("Map/SizeX", 0);
    info.sizeY = ini.GetInteger("Map/SizeY", 0);
    info.turn = ini.GetInteger("Save/Turn", turnDefault);
    info.date = ini.GetString("Save/Date", L"--.--.-- --:--");
    info.scenarioName = ini.GetString("Save/ScenarioName", L"unknown scenario");
    info.pbemGameName = Cut(ini.GetString("Save/PBEMGameName", L""), sGameInfo::kPbemGameNameLength);
    info.startDate = ini.GetString("Duration/StartDate", L"--.--.-- --:--");
    info.endDate = ini.GetString("Duration/EndDate", L"--.--.-- --:--");
    info.author = ini.GetString("Misc/Author", L"unknown");
    info.version = ini.GetString("Misc/Version", L"1.0");
    info.description = GeneralText(ini, general, "LoadDescFromDb", "DescriptionLine");
    info.objectives = GeneralText(ini, general, "LoadObjFromDb", "ObjectivesLine");
    info.displayed = {ini.GetInteger("Save/GameDayDisplayed", 0), ini.GetInteger("Save/GameMonthDisplayed", 0),
                      ini.GetInteger("Save/GameYearDisplayed", 0)};
    info.saveDate = {ini.GetInteger("Save/Impulse", 0), ini.GetInteger("Save/GameMonth", 0),
                     ini.GetInteger("Save/GameYear", 0)};
    return info;
}

sStartDayLabel CalendarDayOf(const sGameDate& date, int turn, const sStartDayLabel& start,
                             const cScenarioConstants& constants) {
    if (turn == 1 && start.day > 0) return start;
    sGameDate within = date;
    within.impulse = std::clamp(date.impulse, 1, constants.ImpulsesInMonth(date.month));
    return {within.FirstDay(constants), date.month, date.year};
}

std::vector<std::wstring> ScenarioListCells(const sFolderListInfo& info) {
    return {info.name, Format(L"%i", info.turns), Format(L"%ix%i", info.sizeX, info.sizeY)};
}

std::vector<std::wstring> SavedGameListCells(std::wstring_view folderName, const sFolderListInfo& info) {
    return {std::wstring(folderName), info.name, SaveDateShown(info.date)};
}

std::vector<std::wstring> SaveDialogListCells(std::wstring_view folderName, const sFolderListInfo& info) {
    return {std::wstring(folderName), info.name, Format(L"%i", info.turn), SaveDateShown(info.date)};
}

std::wstring ListPicturePath(eGameFolder kind, std::wstring_view folderName) {
    if (!IsSafeComponent(folderName)) return {};
    std::wstring own = PatternFile(MakeFolderPattern(kind, folderName), L"image.png");
    if (FileExists(own)) return own;
    cIniFile ini;
    ini.Load(PatternFile(MakeFolderPattern(kind, folderName), L"Info.ini"));
    std::wstring scenario = ini.GetString("Save/ScenarioName", L"unknown scenario");
    if (!IsSafeComponent(scenario)) return own;
    return PatternFile(MakeFolderPattern(eGameFolder::kScenarios, scenario), L"image.png");
}
