// brv: the headless tool, one subcommand per job, run in a game folder; prints key=value lines.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/player_makers.h"
#include "tools/brv/brv_common.h"
#include "framework/string_base.h"
#include "kit/console.h"
#include "kit/fatal.h"
#include "kit/memory_manager.h"
#include "kit/text_codec.h"

#include "kit/poison.h"

namespace brv {
namespace {

struct sSubcommand {
    const char* name;
    const char* usage;
    int (*run)(const Arguments& args);
};

const sSubcommand kSubcommands[] = {
    {"load", "brv load [--saved] [--units] <folder>   load a scenario (or with --saved a saved game) headless", RunLoad},
    {"sim", "brv sim <folder> --impulses N [--seed S] [--idle-human ID,...] [--human ID] [--saved] [--save-to DIR] [--log FILE] "
            "[--fog N] [--verbose] [--autoplay] [--check] [--ai-stats] [--cities]   "
            "run impulses headless through the worker (with no --idle-human and no --human every country is "
            "computer-played and, by the rules, a game without a human ends after one impulse) with the fog of "
            "war the game folder's Settings.ini gives (--fog N: range N, 0-20, 0 none), said in a fog= line", RunSim},
    {"probe", "brv probe <folder> range <unit-id | air:unit-id> [--quiet] | path <unit-id> C,R | odds <defender C,R> <attacker C,R>... "
              "| assault <defender C,R> <attacker C,R>... [--seed S] | unit <unit-id | air:unit-id | ship:unit-id> "
              "| seanode <node-id> [--viewer ID] [--seed S] "
              "| fleet <fleet-id> [--as ID] (reach | move <node>... | split <ship-id>,... | repair <ship-id>) "
              "| airfight air:<attacker> air:<defender> [--seed S] | recon air:<unit-id> C,R [--seed S] "
              "| levelup air:<unit-id> "
              "| upgrade <unit-id> | levelup <unit-id> | paradrop <unit-id> C,R [--seed S] "
              "| units <country-ID> [--deploy] [--air|--naval] "
              "| reports <country-ID> <kind> [--tab N] | developer <country-ID> (--pp TEXT | --dp TEXT | --human 0|1 "
              "| --fire ID) | diplomacy <actor-ID> <C,R> [--act 602-608 [--orientation O|random] [--seed S]] "
              "| hex C,R "
              "| seabattle <zone-ID | all> [--move <fleet-ID>:<node>]... [--seed S] "
              "| convoys <country-ID> [--seed S] "
              "| purchase <country-ID> [<item 0-16> [--level L]] | research <country-ID> [<technology>] "
              "| strike air:<unit-id>|ship:<unit-id> C,R [--seed S] | shore fleet:<fleet-id> C,R [--seed S] "
              "| nuke air:<unit-id> C,R [--seed S] "
              "| patrols <country-ID> | seasafe <country-ID> <node-ID> [--seed S] "
              "(any kind: [--saved] last loads a saved game)   ask the rules about units, ships, fleets, air orders, "
              "diplomacy, the reports, the developer tool, purchases and research",
     RunProbe},
    {"resave", "brv resave [--new] [--clock \"YYYY-MM-DD HH:MM\"] <folder> <out-dir>   load a saved game (or with --new "
               "a scenario as a new game) and save it into out-dir (one folder inside data/save or data/pbem; one "
               "program at a time)", RunResave},
    {"render", "brv render <scenario folder | map.brv> <out.png> [--size WxH] [--zoom Z|fit] [--centre C,R] "
               "[--mode 0|1|2] [--decorations FOLDER] [--viewer ID] [--hover NODE]   draw one frame of the map offscreen", RunRender},
    {"modes", "brv modes   the screen sizes the preferences offer on this display, one mode=WxH line each", RunModes},
    {"events", "brv events <folder> [--saved] [--eval [--seed S]] [--coverage] [--describe DIR]   the events as loaded, "
               "their conditions at the loaded date, the methods they use, and their descriptions written into DIR; "
               "brv events <folder> [--saved] --fire ID --option N [--seed S] [--save-to DIR]   fire one event, run "
               "the option as the computer would, print what changed (exit 2: no such event, 4: no such option, "
               "3: an invariant broken, and then nothing saved)",
     RunEvents},
};

void PrintUsage(std::FILE* to) {
    std::fputs("usage: brv <subcommand> [arguments], run in a game folder\n", to);
    for (const sSubcommand& sub : kSubcommands) std::fprintf(to, "  %s\n", sub.usage);
    std::fputs("exit codes: 0 done, 1 fatal data error, 2 bad usage, 3 invariant violated, 4 order refused\n", to);
}

}  // namespace

void ErrorLine(const std::string& line) {
    gConsole.Flush();
    std::fprintf(stderr, "%s\n", line.c_str());
}

int Usage(const char* message) {
    if (message) ErrorLine(std::string("brv: ") + message);
    PrintUsage(stderr);
    return kExitBadUsage;
}

}  // namespace brv

int main(int argc, char** argv) {
    using namespace brv;
    KeepFreedBlocksForReuse();
    gConsole.OpenStandardError();
    InstallGamePlayers();
    // A fatal data error has written its line to standard error (the log's, or its own when the log is a
    // file); nothing may follow it there, so the process ends at once with the error's code (the tool holds
    // nothing that needs saving).
    SetFatalHandler([](const std::wstring& line, int code) {
        std::fflush(stdout);
        // With --log FILE the log is no longer standard error: the reason is said there all the same.
        SayOnStandardError(line);
        std::fflush(stderr);
        std::_Exit(code);
    });

    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (args.empty()) return Usage(nullptr);
    if (args[0] == "--help" || args[0] == "help") {
        PrintUsage(stdout);
        return kExitDone;
    }
    // Every name brv takes becomes a path or a text of the game as given: bytes that are not UTF-8 would be
    // decoded to U+FFFD, so that two such names would name one folder.
    for (const std::string& arg : args)
        if (!IsUtf8(arg)) return Usage(("an argument is not UTF-8 text: " + OneLineUtf8(DecodeUtf8(arg))).c_str());
    // Texts of errors and reports are the player's: the string base of the game folder, as the program loads it.
    gStringBase.Load("lang_LANGID.db", true);
    for (const sSubcommand& sub : kSubcommands)
        if (args[0] == sub.name) return sub.run(std::vector<std::string>(args.begin() + 1, args.end()));
    return Usage(("unknown subcommand " + args[0]).c_str());
}
