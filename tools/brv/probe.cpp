// brv probe: loads a scenario headless and asks one rule question of it, by a table of probe kinds.
#include "tools/brv/brv_common.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "framework/preferences.h"
#include "game/game.h"
#include "game/game_host.h"
#include "game/move_order.h"
#include "kit/text_codec.h"
#include "map/hex_map.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace brv {
namespace {

using ProbeArguments = std::vector<std::string>;  // what follows the probe kind

// The text must be a whole number from 0 to 2147483647, the range of an int ID; other text gives
// null, just as an ID that matches nothing does, so callers print one message for both. Only
// game.units.landUnits is searched, so units on transports, in amphibious landings or in the pool
// are not found.
cJednostkaLadowa* FindLandUnit(cGame& game, const std::string& text) {
    long long id = 0;
    if (!ParseNumber(text, 0, 2147483647, id)) return nullptr;
    for (cJednostkaLadowa* unit : game.units.landUnits)
        if (unit->id == id && unit->IsOnMap()) return unit;
    return nullptr;
}

void PrintUnitLine(const cJednostkaLadowa& unit) {
    std::printf("unit=%i at %i,%i ap=%i start_ap=%i moved=%i\n", unit.id, unit.column, unit.row, unit.GetActionPoints(),
                unit.GetStartingActionPoints(), unit.moved ? 1 : 0);
}

// range <unit-id> [--quiet]: the unit's move range, one record a line in list order.
int ProbeRange(cGame& game, const ProbeArguments& args) {
    // An "air:" prefix hands over the whole argument list before the checks below, because the air
    // probe applies its own count and messages.
    if (!args.empty() && args[0].rfind("air:", 0) == 0) return RunProbeAirRange(game, args);
    if (args.empty() || args.size() > 2 || (args.size() == 2 && args[1] != "--quiet"))
        return Usage("probe range: <unit-id> [--quiet]");
    cJednostkaLadowa* unit = FindLandUnit(game, args[0]);
    if (!unit) return Usage(("probe range: no land unit on the map with ID " + args[0]).c_str());
    // The check above lets a second argument be only --quiet, so a count of two is the flag
    // itself.
    unit->ComputeMoveRange(args.size() == 2);
    PrintUnitLine(*unit);
    for (const sReachableHex& record : unit->reachableHexes) {
        // The highlight bits and value live on the map hex, not in the record, so each record is
        // paired with its hex for printing.
        const sHex& hex = game.map->GetHex(record.column, record.row);
        std::printf("%i,%i cost=%i back=%i bits=%i value=%i\n", record.column, record.row, record.cost,
                    record.backDirection, hex.highlightBits, hex.highlightValue);
    }
    return kExitDone;
}

// path <unit-id> C,R: the path's steps, then the walk with every hex it takes.
int ProbePath(cGame& game, const ProbeArguments& args) {
    int column = 0, row = 0;
    // The count is tested first, which keeps args[1] from being read when it is absent.
    if (args.size() != 2 || !ParseColumnRow(args[1], column, row)) return Usage("probe path: <unit-id> C,R");
    cJednostkaLadowa* unit = FindLandUnit(game, args[0]);
    if (!unit) return Usage(("probe path: no land unit on the map with ID " + args[0]).c_str());
    unit->ComputeMoveRange(false);
    PrintUnitLine(*unit);
    const eMoveRefusal refusal = StartMove(game, *unit, column, row);
    if (refusal != eMoveRefusal::kNone) {
        std::printf("refused: %s\n", MoveRefusalText(refusal));
        return kExitOrderRefused;
    }
    cPlayerController& controller = game.controller;
    // Printed before the first Step, so this is the path as planned, whatever the walk then does.
    for (const sPathStep& step : controller.unitMove.path) std::printf("%i,%i cost=%i\n", step.column, step.row, step.cost);
    std::vector<sHexChange>& changes = controller.moveUndo.hexChanges;
    // Counts the changes already printed, across steps. If the first step adds two changes and the
    // second adds one, the first pass prints entries 0 and 1 and the second only entry 2. An index
    // stays good when the vector grows, where an iterator might not.
    size_t printed = 0;
    bool more = true;
    while (more) {
        // The result is kept rather than tested in the loop condition, so changes made by the last
        // step, which returns false, are still printed.
        more = controller.unitMove.Step(game, &changes);
        for (; printed < changes.size(); ++printed)
            std::printf("capture %i,%i from=%i\n", changes[printed].column, changes[printed].row,
                        changes[printed].previousController);
    }
    std::printf("end %i,%i ap=%i\n", unit->column, unit->row, unit->GetActionPoints());
    return kExitDone;
}

// A row ties the word typed on the command line to its handler; the handler's return value becomes
// the exit code of the tool's command. Handlers declared with Arguments fit here because it is the
// same type as ProbeArguments.
struct sProbeKind {
    const char* name;
    int (*run)(cGame& game, const ProbeArguments& args);
};

// One row per probe kind.
const sProbeKind kProbeKinds[] = {
    {"range", ProbeRange},
    {"path", ProbePath},
    {"airfight", RunProbeAirFight},
    {"recon", RunProbeRecon},
    {"levelup", RunProbeLevelUp},
    {"odds", RunProbeOdds},
    {"assault", RunProbeAssault},
    {"unit", RunProbeUnit},
    {"reports", RunProbeReports},
    {"developer", RunProbeDeveloper},
    {"diplomacy", RunProbeDiplomacy},
    {"seanode", RunProbeSeaNode},
    {"fleet", RunProbeFleet},
    {"hex", RunProbeHex},
    {"upgrade", RunProbeUpgrade},
    {"paradrop", RunProbeParadrop},
    {"units", RunProbeUnitsManager},
    {"seabattle", RunProbeSeaBattle},
    {"convoys", RunProbeConvoys},
    {"purchase", RunProbePurchase},
    {"research", RunProbeResearch},
    {"strike", RunProbeStrike},
    {"shore", RunProbeShore},
    {"nuke", RunProbeNuke},
    {"patrols", RunProbePatrols},
    {"seasafe", RunProbeSeaSafe},
};

}  // namespace

// brv probe <folder> <kind> [arguments]: loads the scenario as a new game and runs the probe kind.
int RunProbe(const Arguments& args) {
    // Two arguments at least make args[0], args[1] and begin() + 2 valid below; with exactly two,
    // the probe gets an empty list.
    if (args.size() < 2) return Usage("probe: <folder> <kind> [arguments]");
    const sProbeKind* kind = nullptr;
    for (const sProbeKind& candidate : kProbeKinds)
        if (args[1] == candidate.name) kind = &candidate;
    // The kind is settled before anything is loaded, so a mistyped one ends here with no game to
    // delete.
    if (!kind) return Usage(("probe: unknown kind " + args[1]).c_str());
    Settings::Load();
    // A trailing --saved loads the folder as a saved game.
    ProbeArguments rest(args.begin() + 2, args.end());
    // Only the last argument counts as --saved, and it is removed because probes check their own
    // argument count. "range 12 --quiet --saved" reaches ProbeRange as two arguments, while "range
    // 12 --saved --quiet" reaches it as three and gets the usage message.
    const bool saved = !rest.empty() && rest.back() == "--saved";
    if (saved) rest.pop_back();
    sLoadRequest request;
    request.folderPattern = LoadPatternOf(DecodeUtf8(args[0]));
    request.mode = saved ? kStartSavedGame : kStartNewGame;
    LoadNewScenario(request, std::make_unique<cHeadlessHost>());
    cGame& game = *CurrentGame();
    game.saveSettingsOnEnd = false;
    // The code is held in a local so that refusals and usage errors also pass through the flush
    // and the deletion. The game reference is dead after DeleteCurrentGame.
    const int code = kind->run(game, rest);
    std::fflush(stdout);
    DeleteCurrentGame();
    return code;
}

}  // namespace brv
