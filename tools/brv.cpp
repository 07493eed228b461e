// brv: the headless tool, one subcommand per job, run in a game folder; prints key=value lines.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "kit/console.h"
#include "kit/fatal.h"
#include "kit/format.h"
#include "kit/text_codec.h"
#include "framework/preferences.h"
#include "game/game.h"
#include "game/game_host.h"
#include "game/sim_harness.h"
#include "platform/clock.h"
#include "units/convoy.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace {

// The exit codes every subcommand keeps to.
enum eExitCode : int {
    kExitDone = 0,
    kExitFatalData = 1,   // the game's fatal line is the last on standard error
    kExitBadUsage = 2,
    kExitInvariant = 3,   // an invariant of the game was found violated
    kExitOrderRefused = 4,
};

struct sSubcommand {
    const char* name;
    const char* usage;
    int (*run)(const std::vector<std::string>& args);
};

int Usage(const char* message);

void PrintLine(std::string_view key, const std::wstring& value) {
    std::printf("%.*s=%s\n", static_cast<int>(key.size()), key.data(), EncodeUtf8(value).c_str());
}

// The folder as a pattern with one "%s" for the file name; a '%' of the path itself is doubled.
std::wstring LoadPatternOf(std::wstring folder) {
    std::wstring pattern;
    for (wchar_t c : folder) {
        if (c == L'%') pattern += L'%';
        pattern += c;
    }
    while (!pattern.empty() && (pattern.back() == L'/' || pattern.back() == L'\\')) pattern.pop_back();
    return pattern + L"/%s";
}

// What a load gives, one key=value line each.
void PrintLoadedGame(cGame& game) {
    const sGameInfo& info = game.info;
    const sNextIds& next = game.units.nextIds;
    PrintLine("scenario", info.scenarioName);
    PrintLine("mode", std::to_wstring(game.startMode));
    PrintLine("date", Format(L"%i/%i/%i", info.date.impulse, info.date.month, info.date.year));
    PrintLine("turn", std::to_wstring(info.turn));
    PrintLine("impulses_left", std::to_wstring(info.impulsesLeft));
    PrintLine("pbem", info.pbem ? L"1" : L"0");
    PrintLine("pbem_players", std::to_wstring(info.pbemPlayers.size()));
    PrintLine("unit_sizes", Format(L"%i,%i", info.smallUnitSize, info.largeUnitSize));
    PrintLine("countries", std::to_wstring(game.countries.Count()));
    PrintLine("state", std::to_wstring(static_cast<int>(game.GetState())));
    PrintLine("next_ids", Format(L"%i,%i,%i,%i,%i", next.convoy, next.fleet, next.naval, next.land, next.air));

    const sUnitLists& u = game.units;
    size_t landPool = 0;
    for (const cJednostka* unit : u.landAirPool) landPool += unit->GetCategory() == kCategoryLand;
    size_t convoys = 0;
    if (game.convoyTable)
        for (const auto& list : game.convoyTable->AllConvoys()) convoys += list.size();
    PrintLine("cities", std::to_wstring(game.cities.size()));
    PrintLine("land", Format(L"%u,%u,%u,%u", static_cast<unsigned>(u.landUnits.size()),
                             static_cast<unsigned>(u.landUnitsOnTransports.size()),
                             static_cast<unsigned>(u.landUnitsOnAmphibious.size()), static_cast<unsigned>(landPool)));
    PrintLine("air", std::to_wstring(u.airUnits.size() + u.landAirPool.size() - landPool));
    PrintLine("naval", std::to_wstring(u.navalUnits.size() + u.navalPool.size()));
    PrintLine("fleets", std::to_wstring(game.fleets.size()));
    PrintLine("commanders", std::to_wstring(u.commanders.size()));
    PrintLine("sea_nodes", std::to_wstring(game.seaGraph.NodeCount()));
    PrintLine("convoys", std::to_wstring(convoys));
}

// One line per unit: land units (map, transports, amphibious, pool), air units (map, pool), ships (fleets,
// pool). A ship has no effectiveness or action points and prints '-' for them.
void PrintUnits(cGame& game) {
    const sUnitLists& u = game.units;
    auto line = [](const char* kind, const cJednostka& unit) {
        std::printf("%s %i %i %i %i %i %i %i %i\n", kind, unit.id, unit.GetType(), unit.owner, unit.column, unit.row,
                    unit.effectiveness, unit.GetActionPoints(), unit.GetStartingActionPoints());
    };
    for (const auto* list : {&u.landUnits, &u.landUnitsOnTransports, &u.landUnitsOnAmphibious})
        for (const cJednostkaLadowa* unit : *list) line("land", *unit);
    for (const cJednostka* unit : u.landAirPool)
        if (unit->GetCategory() == kCategoryLand) line("land", *unit);
    for (const cJednostkaLotnicza* unit : u.airUnits) line("air", *unit);
    for (const cJednostka* unit : u.landAirPool)
        if (unit->GetCategory() == kCategoryAir) line("air", *unit);
    for (const auto* list : {&u.navalUnits, &u.navalPool})
        for (const cJednostkaMorska* ship : *list)
            std::printf("naval %i %i %i %i %i - - -\n", ship->id, ship->GetType(), ship->owner, ship->column, ship->row);
}

// brv load [--saved] [--units] <folder>: loads the folder headless as a new game, or with --saved as a saved
// one; --units adds one line per unit.
int RunLoad(const std::vector<std::string>& args) {
    bool saved = false;
    bool listUnits = false;
    std::string folder;
    for (const std::string& arg : args) {
        if (arg == "--saved" && !saved) {
            saved = true;
        } else if (arg == "--units" && !listUnits) {
            listUnits = true;
        } else if (!arg.empty() && arg[0] != '-' && folder.empty()) {
            folder = arg;
        } else {
            return Usage(("load: unexpected argument " + arg).c_str());
        }
    }
    if (folder.empty()) return Usage("load: a folder is needed");
    Settings::Load();
    sLoadRequest request;
    request.folderPattern = LoadPatternOf(DecodeUtf8(folder));
    request.mode = saved ? kStartSavedGame : kStartNewGame;
    LoadNewScenario(request, std::make_unique<cHeadlessHost>());
    cGame& game = *CurrentGame();
    // The tool leaves the player's Settings.ini as it found it.
    game.saveSettingsOnEnd = false;
    PrintLoadedGame(game);
    if (listUnits) PrintUnits(game);
    std::fflush(stdout);
    DeleteCurrentGame();
    return kExitDone;
}

// A whole number from the command line; false when it is not one or out of range.
bool ParseNumber(const std::string& text, long long low, long long high, long long& value) {
    if (text.empty() || text.size() > 18) return false;
    size_t start = text[0] == '-' ? 1 : 0;
    if (start == text.size()) return false;
    for (size_t i = start; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    value = std::stoll(text);
    return value >= low && value <= high;
}

// brv sim <folder> --impulses N [--seed S] [--idle-human ID,...] [--saved] [--save-to DIR] [--log FILE]: loads
// the folder, makes every country but the idle humans computer-controlled and runs N impulses through the
// worker and the harness; one line per impulse, one per violation, a summary last.
int RunSim(const std::vector<std::string>& args) {
    std::string folder;
    std::string logFile;
    std::string saveTo;
    long long impulses = -1;
    long long seed = -1;
    bool saved = false;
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
    // Saving at the end needs the save driver; until it exists the option is refused rather than ignored.
    if (!saveTo.empty()) return Usage("sim: --save-to is not available in this build");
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
            for (const std::wstring& line : record.violations)
                std::printf("violation impulse=%i: %s\n", record.impulse, EncodeUtf8(line).c_str());
            violations += static_cast<int>(record.violations.size());
            wallMax = std::max(wallMax, record.wallMs);
            cpuTotal += record.cpuMs;
        }
    }
    // The reason of a game over comes with the end of the impulse's victory check.
    const bool over = game.gameOver.load();
    std::printf("summary impulses=%i wall_ms_max=%.3f cpu_ms_total=%.3f violations=%i game_over=%s\n", played, wallMax,
                cpuTotal, violations, over ? "game_over" : "no");
    std::fflush(stdout);
    DeleteCurrentGame();
    return violations > 0 ? kExitInvariant : kExitDone;
}

const sSubcommand kSubcommands[] = {
    {"load", "brv load [--saved] [--units] <folder>   load a scenario (or with --saved a saved game) headless", RunLoad},
    {"sim", "brv sim <folder> --impulses N [--seed S] [--idle-human ID,...] [--saved] [--save-to DIR] [--log FILE]   "
            "run impulses headless through the worker", RunSim},
};

void PrintUsage(std::FILE* to) {
    std::fputs("usage: brv <subcommand> [arguments], run in a game folder\n", to);
    for (const sSubcommand& sub : kSubcommands) std::fprintf(to, "  %s\n", sub.usage);
    std::fputs("exit codes: 0 done, 1 fatal data error, 2 bad usage, 3 invariant violated, 4 order refused\n", to);
}

int Usage(const char* message) {
    if (message) std::fprintf(stderr, "brv: %s\n", message);
    PrintUsage(stderr);
    return kExitBadUsage;
}

}  // namespace

int main(int argc, char** argv) {
    gConsole.OpenStandardError();
    // A fatal data error has written its line to standard error; nothing may follow it there, so the
    // process ends at once with the error's code (the tool holds nothing that needs saving).
    SetFatalHandler([](const std::wstring&, int code) {
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(code);
    });

    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (args.empty()) return Usage(nullptr);
    if (args[0] == "--help" || args[0] == "help") {
        PrintUsage(stdout);
        return kExitDone;
    }
    for (const sSubcommand& sub : kSubcommands)
        if (args[0] == sub.name) return sub.run(std::vector<std::string>(args.begin() + 1, args.end()));
    return Usage(("unknown subcommand " + args[0]).c_str());
}
