// brv probe ... patrols <country>: how the computer shares the country's free ships over its patrol zones;
// and probe ... seasafe <country> <node> [--seed S]: what it sees before it lands from a sea node.
#include "tools/brv/brv_common.h"

#include <cstdio>
#include <string>
#include <vector>

#include "ai/country_ai.h"
#include "countries/country.h"
#include "game/game.h"
#include "kit/helpers.h"
#include "map/sea_graph.h"
#include "units/fleet.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace brv {
namespace {

// Two probes that put a temporary computer player over one country and print what it decides. Both
// find the country by its ID, make it the game's current country and hand it to a cCountryAI on
// the stack, then call one decision method and print the outcome. The patrol probe reads that
// outcome from the AI object, the country's aiData and the ships and fleets themselves; the
// sea-node probe reads it from the returned value. Arguments that do not fit end in Usage before
// the current country is switched.
cCountry* CountryOf(cGame& game, const std::string& text) {
    long long id = 0;
    if (!ParseNumber(text, 1, 1000000, id)) return nullptr;
    return game.countries.ById(static_cast<int>(id));
}

}  // namespace

int RunProbePatrols(cGame& game, const Arguments& args) {
    if (args.size() != 1) return Usage("probe patrols: <country-ID>");
    cCountry* country = CountryOf(game, args[0]);
    if (!country) return Usage(("probe patrols: no country " + args[0]).c_str());
    game.controller.SetCurrentCountry(country, game.countries);
    cCountryAI ai;
    ai.country = country;
    ai.OrganisePatrols();
    std::printf("share=%i zones=%i\n", ai.patrolShare, static_cast<int>(country->aiData.seaZonesToPatrol.size()));
    std::vector<cJednostkaMorska*> ships;
    ai.ListOwnShips(ships);
    // A ship that belongs to no fleet is still listed, with fleet=-1.
    for (const cJednostkaMorska* ship : ships)
        std::printf("ship=%i zone=%i hp=%i fleet=%i\n", ship->id, ship->assignedSeaZone, ship->hitPoints,
                    ship->fleet ? ship->fleet->id : -1);
    std::vector<cFleet*> fleets;
    ai.ListOwnFleets(fleets);
    for (const cFleet* fleet : fleets) {
        std::string list;
        // The comma goes before every ID but the first, so ships 4 and 7 print as 4,7 and a fleet
        // without ships prints an empty list.
        for (const cJednostkaMorska* ship : fleet->ships) list += (list.empty() ? "" : ",") + std::to_string(ship->id);
        std::printf("fleet id=%i node=%i order=%i destination=%i formation=%i ships=%s\n", fleet->id, fleet->node,
                    fleet->aiOrder, fleet->aiDestinationNode, fleet->formation, list.c_str());
    }
    std::printf("patrols=%i fleet_moves=%i\n", ai.turnCounts.patrols, ai.turnCounts.fleetMoves);
    return kExitDone;
}

int RunProbeSeaSafe(cGame& game, const Arguments& args) {
    const char* usage = "probe seasafe: <country-ID> <node-ID | -1> [--seed S]";
    if (args.size() != 2 && args.size() != 4) return Usage(usage);
    cCountry* country = CountryOf(game, args[0]);
    if (!country) return Usage(("probe seasafe: no country " + args[0]).c_str());
    // A seed of -1 means none was given: --seed takes nothing below 0, so an explicit 0 still
    // seeds the generator.
    long long node = 0, seed = -1;
    // Node -1 is accepted without a look at the graph; every other number must be a valid node ID
    // there.
    if (!ParseNumber(args[1], -1, 65535, node) || (node != -1 && !game.seaGraph.IsValidId(static_cast<int>(node))))
        return Usage(("probe seasafe: no sea node with ID " + args[1]).c_str());
    if (args.size() == 4 && (args[2] != "--seed" || !ParseNumber(args[3], 0, 4294967295LL, seed))) return Usage(usage);
    if (seed >= 0) SeedRandom(MixSeed(static_cast<uint32_t>(seed)));
    game.controller.SetCurrentCountry(country, game.countries);
    cCountryAI ai;
    ai.country = country;
    const sSeaNodeSafety s = ai.JudgeSeaNode(static_cast<int>(node));
    std::printf("friendly_strength=%.2f friendly_ships=%i transports=%i enemy_strength=%.2f enemy_ships=%i safe=%i\n",
                static_cast<double>(s.friendlyStrength), s.friendlyShips, s.transports,
                static_cast<double>(s.enemyStrength), s.enemyShips, s.safe ? 1 : 0);
    return kExitDone;
}

}  // namespace brv
