// brv load: a scenario or saved game loaded headless, its counts printed.
#include <cstdio>
#include <memory>

#include "tools/brv/brv_common.h"
#include "kit/format.h"
#include "kit/text_codec.h"
#include "framework/preferences.h"
#include "game/game.h"
#include "game/game_host.h"
#include "units/convoy.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace brv {
namespace {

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

}  // namespace

// brv load [--saved] [--units] <folder>: loads the folder headless as a new game, or with --saved as a saved
// one; --units adds one line per unit.
int RunLoad(const Arguments& args) {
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

}  // namespace brv
