// A saved game's Info.ini checked against itself and its scenario's Info.ini.
#include "files/saved_info.h"

#include <optional>
#include <string>

#include "files/file_fields.h"
#include "files/game_date.h"
#include "files/game_folders.h"
#include "kit/fatal.h"
#include "kit/format.h"
#include "kit/ini_file.h"
#include "kit/paths.h"
#include "kit/text_codec.h"
#include "map/load_errors.h"

#include "kit/poison.h"

namespace {

// The number (from 1) of the line that sets the key ("Section/Name"), the last one as the store keeps the last;
// 0 when no line does.
int LineOfKey(const std::wstring& file, std::string_view key) {
    std::string bytes;
    if (!ReadGameFile(file, bytes)) return 0;
    std::string section;
    int number = 0, found = 0;
    for (std::string_view raw : SplitLines(std::string_view(bytes))) {
        ++number;
        const std::string line = EncodeCp1252(TrimBlanks(DecodeCp1252(raw)));
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            section = line.size() >= 2 ? line.substr(1, line.size() - 2) : std::string();
            continue;
        }
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string name = EncodeCp1252(TrimBlanks(DecodeCp1252(line.substr(0, equals))));
        if (section + "/" + name == key) found = number;
    }
    return found;
}

// The keys a save writes into [Save].
bool IsSaveKey(std::string_view name) {
    for (const char* known : {"Date", "Turn", "Impulse", "GameDay", "GameMonth", "GameYear", "ScenarioName",
                              "GameDayDisplayed", "GameMonthDisplayed", "GameYearDisplayed", "GameVersion",
                              "PBEMGameName", "PBEMEventsByAI"})
        if (name == known) return true;
    return name.starts_with("PBEMPlayer") && (name.ends_with("Name") || name.ends_with("Email"));
}

[[noreturn]] void KeyError(const std::wstring& file, std::string_view key, std::wstring_view problem) {
    const int line = LineOfKey(file, key);
    if (line > 0) LoadError(file, line, DecodeCp1252(key), problem);
    FatalExit(Format(L"ERROR: %s, field %s: %s", file, DecodeCp1252(key), std::wstring(problem)), 1);
}

std::wstring DateText(const sGameDate& date) {
    return Format(L"impulse %i of %i/%i", date.impulse, date.month, date.year);
}

}  // namespace

void RequireSavedInfoAgrees(std::wstring_view folderPattern, const sGameInfo& info,
                            const cScenarioConstants& constants) {
    const std::wstring file = PatternFile(folderPattern, L"Info.ini");
    const std::wstring scenarioFile = PatternFile(MakeFolderPattern(eGameFolder::kScenarios, info.scenarioName), L"Info.ini");
    // A scenario folder loaded as a saved game is its own scenario: nothing to agree with.
    if (ResolvePath(std::wstring_view(file)) == ResolvePath(std::wstring_view(scenarioFile))) return;
    cIniFile ini;
    if (!ini.Load(file)) FileOpenError(file, {});

    if (!ini.Entries().contains("Save/Turn")) {
        // A misspelt key is the likelier loss: name its line.
        for (const auto& [key, entry] : ini.Entries())
            if (!entry.isSection && key.starts_with("Save/") && !IsSaveKey(std::string_view(key).substr(5)))
                KeyError(file, key, L"no key of a save's [Save], and Save/Turn is missing: a saved game always holds its turn");
        FatalExit(Format(L"ERROR: %s, field Save/Turn: the key is missing: a saved game always holds its turn", file), 1);
    }

    // The first turn's label shows this day of its month: a day the month lacks is no date.
    const sStartDayLabel& label = info.startDayLabel;
    if (const int days = DaysInCalendarMonth(label.month, label.year); days > 0 && label.day > days)
        KeyError(file, "Save/GameDay",
                 Format(L"day %i is past the end of month %i of %i, which has %i days", label.day, label.month,
                        label.year, days));
    // A play-by-e-mail game is played by its players in turn: one without a player could never be handed on.
    if (info.pbem && info.pbemPlayers.empty())
        KeyError(file, "Save/PBEMGameName",
                 L"the key makes a play-by-e-mail game, yet the save names no player (Save/PBEMPlayer1Name and "
                 L"Save/PBEMPlayer1Email)");

    cIniFile scenario;
    if (!scenario.Load(scenarioFile)) FileOpenError(scenarioFile, {});
    auto scenarioInt = [&](const char* key, int fallback) {
        const std::optional<int> value =
            scenario.Entries().contains(key) ? StrictInt(scenario.GetString(key, L"")) : std::optional<int>(fallback);
        if (!value) FatalExit(Format(L"ERROR: %s, field %S: not a whole number", scenarioFile, key), 1);
        return *value;
    };
    const int startTurn = scenarioInt("Save/Turn", 0);
    // The save writes the scenario's length back (or none, as the scenario): a length of its own would hold for
    // this load only.
    const int savedTurns = info.turn + info.impulsesLeft;
    const bool savedLength = ini.Entries().contains("Duration/Turns");
    if (!scenario.Entries().contains("Duration/Turns")) {
        if (savedLength)
            KeyError(file, "Duration/Turns",
                     Format(L"%i, yet scenario %s gives no length (%s)", savedTurns, info.scenarioName, scenarioFile));
    } else if (const int scenarioTurns = scenarioInt("Duration/Turns", 0); !savedLength || savedTurns != scenarioTurns) {
        const std::wstring saved = savedLength ? Format(L"%i", savedTurns) : std::wstring(L"the key is missing");
        KeyError(file, "Duration/Turns",
                 Format(L"%s, yet scenario %s lasts %i impulses (%s)", saved, info.scenarioName, scenarioTurns,
                        scenarioFile));
    }

    sGameDate expected{scenarioInt("Save/Impulse", 0), scenarioInt("Save/GameMonth", 0), scenarioInt("Save/GameYear", 0)};
    if (expected.month < 1 || expected.month > 12 || expected.impulse < 1)
        FatalExit(Format(L"ERROR: %s: the scenario's start date (Save/Impulse, Save/GameMonth) is %s", scenarioFile,
                         DateText(expected)),
                  1);
    if (info.turn < startTurn)
        KeyError(file, "Save/Turn", Format(L"turn %i is before the scenario's start at turn %i", info.turn, startTurn));
    // Every impulse moves the turn and the date on together.
    for (int turn = startTurn; turn < info.turn; ++turn) expected.Advance(constants);
    if (!(expected == info.date))
        KeyError(file, "Save/Turn",
                 Format(L"turn %i falls on %s from the scenario's start, yet the date (Save/Impulse, Save/GameMonth, "
                        L"Save/GameYear) is %s",
                        info.turn, DateText(expected), DateText(info.date)));
}
