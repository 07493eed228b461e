// brv resave: a game folder loaded headless and saved again through the save driver.
#include <cstdio>
#include <memory>
#include <optional>

#include "tools/brv/brv_common.h"
#include "files/game_date.h"
#include "framework/preferences.h"
#include "game/game.h"
#include "game/game_host.h"
#include "game/save_game.h"
#include "kit/text_codec.h"

#include "kit/poison.h"

namespace brv {
namespace {

bool ParseClock(const std::string& text, sLocalTime& clock) {
    // "YYYY-MM-DD HH:MM", every digit in place.
    if (text.size() != 16 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':') return false;
    long long year = 0, month = 0, day = 0, hour = 0, minute = 0;
    if (!ParseNumber(text.substr(0, 4), 0, 9999, year) || !ParseNumber(text.substr(5, 2), 1, 12, month) ||
        !ParseNumber(text.substr(8, 2), 1, 31, day) || !ParseNumber(text.substr(11, 2), 0, 23, hour) ||
        !ParseNumber(text.substr(14, 2), 0, 59, minute))
        return false;
    // A day the calendar has: 30 February would be written into the save as it stands.
    if (day > DaysInCalendarMonth(static_cast<int>(month), static_cast<int>(year))) return false;
    clock = {static_cast<int>(year), static_cast<int>(month), static_cast<int>(day), static_cast<int>(hour),
             static_cast<int>(minute)};
    return true;
}

}  // namespace

// brv resave [--new] [--clock "YYYY-MM-DD HH:MM"] <folder> <out-dir>: loads the folder as a saved game (with
// --new as a new game) and saves it into out-dir through the save driver, stamped with the clock when given.
// out-dir is one folder directly inside data/save or data/pbem, its name without blanks at either end: another
// is bad usage (exit 2), refused before the game is loaded. A program saving into it at the same time, or a
// folder that cannot be replaced whole, fails the save: exit 1 with the reason on standard error, out-dir as
// it was.
int RunResave(const Arguments& args) {
    bool newGame = false;
    std::optional<sLocalTime> clock;
    std::vector<std::string> folders;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--new" && !newGame) {
            newGame = true;
        } else if (arg == "--clock" && i + 1 < args.size() && !clock) {
            sLocalTime parsed;
            if (!ParseClock(args[++i], parsed)) return Usage("resave: --clock needs \"YYYY-MM-DD HH:MM\"");
            clock = parsed;
        } else if (!arg.empty() && arg[0] != '-' && folders.size() < 2) {
            folders.push_back(arg);
        } else {
            return Usage(("resave: unexpected argument " + arg).c_str());
        }
    }
    if (folders.size() != 2) return Usage("resave: a folder and an out-dir are needed");
    // An out-dir the save would refuse is known before the game is loaded.
    if (const std::wstring refusal = SaveTargetRefusal(DecodeUtf8(folders[1])); !refusal.empty())
        return Usage(("resave: " + EncodeUtf8(refusal)).c_str());

    Settings::Load();
    sLoadRequest request;
    request.folderPattern = LoadPatternOf(DecodeUtf8(folders[0]));
    request.mode = newGame ? kStartNewGame : kStartSavedGame;
    LoadNewScenario(request, std::make_unique<cHeadlessHost>());
    cGame& game = *CurrentGame();
    game.saveSettingsOnEnd = false;
    game.Saves().clock = clock;
    const sSaveResult result = game.Saves().SaveToFolder(DecodeUtf8(folders[1]));
    DeleteCurrentGame();
    if (!result.Saved()) {
        ErrorLine("brv: resave: " + EncodeUtf8(result.reason));
        return kExitFatalData;
    }
    PrintLine("saved", DecodeUtf8(folders[1]));
    std::fflush(stdout);
    return kExitDone;
}

}  // namespace brv
