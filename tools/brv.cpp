// brv: the headless tool, one subcommand per job, run in a game folder; prints key=value lines.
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

const sSubcommand kSubcommands[] = {
    {"load", "brv load [--saved] [--units] <folder>   load a scenario (or with --saved a saved game) headless", RunLoad},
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
