// brv sim: impulses run headless through the worker and the harness.
#include <algorithm>
#include <cstdio>
#include <memory>

#include "tools/brv/brv_common.h"
#include "kit/console.h"
#include "kit/fatal.h"
#include "kit/text_codec.h"
#include "framework/preferences.h"
#include "game/game.h"
#include "game/save_game.h"
#include "game/sim_harness.h"
#include "platform/clock.h"

#include "kit/poison.h"

namespace brv {

// brv sim <folder> --impulses N [--seed S] [--idle-human ID,...] [--saved] [--save-to DIR] [--log FILE]
// [--verbose]: loads the folder, makes every country but the idle humans computer-controlled and runs N
// impulses through the worker and the harness; one line per impulse (with --verbose followed by one line per
// country), one per violation, a summary last.
int RunSim(const Arguments& args) {
    std::string folder;
    std::string logFile;
    std::string saveTo;
    long long impulses = -1;
    long long seed = -1;
    bool saved = false;
    bool verbose = false;
    std::vector<int> idleHumans;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--impulses" && hasValue && impulses < 0) {
            if (!ParseNumber(args[++i], 1, 1000000, impulses)) return Usage("sim: --impulses needs a number from 1");
        } else if (arg == "--seed" && hasValue && seed < 0) {
            if (!ParseNumber(args[++i], 0, 0xFFFFFFFFll, seed)) return Usage("sim: --seed needs a number 0-4294967295");
        } else if (arg == "--idle-human" && hasValue && idleHumans.empty()) {
            std::string list = args[++i];
            size_t start = 0;
            for (;;) {
                const size_t comma = list.find(',', start);
                long long id = 0;
                if (!ParseNumber(list.substr(start, comma - start), 1, 255, id))
                    return Usage("sim: --idle-human needs country IDs separated by commas");
                idleHumans.push_back(static_cast<int>(id));
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
        } else if (arg == "--verbose" && !verbose) {
            verbose = true;
        } else if (arg == "--saved" && !saved) {
            saved = true;
        } else if (arg == "--save-to" && hasValue && saveTo.empty()) {
            saveTo = args[++i];
        } else if (arg == "--log" && hasValue && logFile.empty()) {
            logFile = args[++i];
        } else if (!arg.empty() && arg[0] != '-' && folder.empty()) {
            folder = arg;
        } else {
            return Usage(("sim: unexpected argument " + arg).c_str());
        }
    }
    if (folder.empty()) return Usage("sim: a folder is needed");
    if (impulses < 0) return Usage("sim: --impulses N is needed");
    if (!logFile.empty()) gConsole.OpenAt(logFile);
    const uint32_t seedValue = seed >= 0 ? static_cast<uint32_t>(seed) : TickMs();
    std::printf("seed=%u\n", seedValue);
    std::fflush(stdout);

    Settings::Load();
    sLoadRequest request;
    request.folderPattern = LoadPatternOf(DecodeUtf8(folder));
    request.mode = saved ? kStartSavedGame : kStartNewGame;
    LoadNewScenario(request, std::make_unique<cHarnessHost>());
    cGame& game = *CurrentGame();
    game.saveSettingsOnEnd = false;
    for (int id : idleHumans)
        if (!game.CountryById(id)) {
            DeleteCurrentGame();
            return Usage(("sim: --idle-human " + std::to_string(id) + " names no country").c_str());
        }

    int violations = 0;
    double wallMax = 0.0;
    double cpuTotal = 0.0;
    int played = 0;
    {
        cSimHarness harness(game, seedValue, idleHumans);
        harness.AssignPlayers();
        harness.Start();
        harness.RunImpulses(static_cast<int>(impulses));
        harness.Stop();
        if (PendingFatalExitCode() != 0) {
            std::fflush(stdout);
            return kExitFatalData;
        }
        for (const sImpulseRecord& record : harness.Records()) {
            if (played == impulses) break;
            ++played;
            std::wstring order;
            for (int id : record.order) order += (order.empty() ? L"" : L",") + std::to_wstring(id);
            std::printf("impulse=%i date=%04i-%02i-%i turn=%i order=%s dialogs=%i wall_ms=%.3f cpu_ms=%.3f violations=%i\n",
                        record.impulse, record.date.year, record.date.month, record.date.impulse, record.turn,
                        EncodeUtf8(order).c_str(), record.dialogs, record.wallMs, record.cpuMs,
                        static_cast<int>(record.violations.size()));
            if (verbose)
                for (const sCountrySnapshot& c : record.countries)
                    std::printf("country id=%i active=%i pp=%.2f dp=%i smp=%i unrest=%.2f we=%.2f\n", c.id,
                                c.active ? 1 : 0, c.pp, c.dp, c.smp, static_cast<double>(c.unrest),
                                static_cast<double>(c.warEconomy));
            for (const std::wstring& line : record.violations)
                std::printf("violation impulse=%i: %s\n", record.impulse, EncodeUtf8(line).c_str());
            violations += static_cast<int>(record.violations.size());
            wallMax = std::max(wallMax, record.wallMs);
            cpuTotal += record.cpuMs;
        }
    }
    const bool over = game.gameOver.load();
    std::printf("summary impulses=%i wall_ms_max=%.3f cpu_ms_total=%.3f violations=%i game_over=%s\n", played, wallMax,
                cpuTotal, violations, over ? "game_over" : "no");
    std::fflush(stdout);
    // The game as the impulses left it, saved through the save driver.
    if (!saveTo.empty()) {
        const sSaveResult saved = game.Saves().SaveToFolder(DecodeUtf8(saveTo));
        if (!saved.Saved()) {
            std::fprintf(stderr, "brv: sim: %s\n", EncodeUtf8(saved.reason).c_str());
            DeleteCurrentGame();
            return kExitFatalData;
        }
        PrintLine("saved", DecodeUtf8(saveTo));
        std::fflush(stdout);
    }
    DeleteCurrentGame();
    return violations > 0 ? kExitInvariant : kExitDone;
}

}  // namespace brv
