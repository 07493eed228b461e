// brv probe ... seanode <node-ID>: what a country sees in a sea node, its hover box's rows and the fleets
// lying there; and probe ... unit ship:<ID>: the values of a ship.
#include "tools/brv/brv_common.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "countries/country.h"
#include "countries/scenario_constants.h"
#include "game/game.h"
#include "kit/game_lock.h"
#include "kit/helpers.h"
#include "map/sea_graph.h"
#include "units/fleet.h"
#include "units/naval_unit.h"
#include "units/naval_visibility.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace brv {
namespace {

// Prints what one country sees in a sea node and, in a separate probe, the values of a single
// ship. The node probe first settles who is looking, then recalculates visibility over the whole
// sea graph under the game lock, and only afterwards reads the ship counts, the shown units and
// the fleets of the node. The ship probe needs no viewer: it finds the ship by its ID and reads
// the raid limits from the constants of the ship's owner.
std::string Counts(const std::array<int, kShipTypes>& counts) {
    std::string out;
    for (size_t j = 0; j < counts.size(); ++j) out += (j ? "," : "") + std::to_string(counts[j]);
    return out;
}

// A missing unit prints as -1, so the field holds a number either way.
int ShownId(const cUnit* unit) { return unit ? unit->id : -1; }

}  // namespace

int RunProbeSeaNode(cGame& game, const Arguments& args) {
    const char* usage = "probe seanode: <node-ID> [--viewer ID] [--seed S]";
    if (args.empty()) return Usage(usage);
    // Without --viewer the node is seen by the game's current country. The seed -1 means that none
    // was given.
    long long nodeId = 0, viewerId = game.CurrentCountryId(), seed = -1;
    if (!ParseNumber(args[0], 1, 65535, nodeId) || !game.seaGraph.IsValidId(static_cast<int>(nodeId)))
        return Usage(("probe seanode: no sea node with ID " + args[0]).c_str());
    // Options may come in any order, and a repeated one replaces the earlier value. An option that
    // is the last word has no value and ends in Usage.
    for (size_t i = 1; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--viewer" && hasValue) {
            // The index has already moved on to the value here, so the message names the ID that
            // was turned down.
            if (!ParseNumber(args[++i], 1, 65535, viewerId) || !game.CountryById(static_cast<int>(viewerId)))
                return Usage(("probe seanode: no country with ID " + args[i]).c_str());
        } else if (args[i] == "--seed" && hasValue) {
            if (!ParseNumber(args[++i], 0, 4294967295LL, seed)) return Usage(usage);
        } else {
            return Usage(usage);
        }
    }
    // Seeded before the visibility pass, so whatever that pass draws starts from the given seed.
    if (seed >= 0) SeedRandom(MixSeed(static_cast<uint32_t>(seed)));
    cCountry* viewer = game.CountryById(static_cast<int>(viewerId));
    game.controller.viewingCountry = viewer;
    // Held by reference, because the loop below recognises the asked node by its address and the
    // later lines read what the pass left in it.
    sWezelGrafuMorz& node = game.seaGraph.Node(static_cast<int>(nodeId));
    int chance = 0;
    {
        // The lock lasts to the end of this block, so the printing runs without it.
        GameLockGuard lock(__FILE__, __LINE__);
        // Every node for the viewer, as the turn's hand-over computes them; the asked node's chance is kept.
        game.seaGraph.SetViewingCountry(viewer->id);
        for (sWezelGrafuMorz& each : game.seaGraph.Nodes()) {
            const int c = CalculateNavalVisibility(each, false);
            if (&each == &node) chance = c;
        }
    }
    int base = 0, step = 0;
    node.HoverLayout(base, step);
    std::printf("node=%i type=%i size=%i/%i viewer=%i chance=%i\n", node.id, node.type, node.portSize, node.maxPortSize,
                viewer->id, chance);
    std::printf("own=%s\nallied=%s\nenemy=%s\n", Counts(node.ownShips).c_str(), Counts(node.alliedShips).c_str(),
                Counts(node.visibleEnemyShips).c_str());
    std::printf("shown_own=%i\nshown_enemy=%i\nhover_base=%i\n", ShownId(node.shownOwnUnit), ShownId(node.shownEnemyUnit),
                base);
    std::vector<cFleet*> fleets;
    GetFleetsInZone(node, fleets);
    for (const cFleet* fleet : fleets) {
        std::string ships;
        for (const cJednostkaMorska* ship : fleet->ships) ships += (ships.empty() ? "" : ",") + std::to_string(ship->id);
        std::printf("fleet id=%i owner=%i formation=%i active=%i ships=%s\n", fleet->id, fleet->owner, fleet->formation,
                    fleet->active ? 1 : 0, ships.c_str());
    }
    return kExitDone;
}

int RunProbeShip(cGame& game, const std::string& idText) {
    long long id = 0;
    // Text that is not a number leaves the ship null, so it ends in the same message as an unknown
    // ID.
    cJednostkaMorska* ship = ParseNumber(idText, 0, 2147483647, id) ? game.FindNavalUnitById(static_cast<int>(id)) : nullptr;
    if (!ship) return Usage(("probe unit: no ship on the map with ID " + idText).c_str());
    const cScenarioConstants& c = ship->OwnerConstants();
    // The type is counted from the carrier and serves as an offset into both runs of raid slots: a
    // carrier gives 0 and reads kSlotRaidLow and kSlotRaidHigh themselves.
    const int type = ship->GetType() - kAircraftCarrier;
    std::printf("hp=%i/%i strength=%.2f hit_chance=%i search=%i raid=%i..%i turns_since_port=%i port_excess=%i\n",
                ship->hitPoints, ship->maxHitPoints, static_cast<double>(ship->NavalStrength()), ship->NavalHitChance(),
                ship->NavalSearchValue(), c.Int(kSlotRaidLow + type), c.Int(kSlotRaidHigh + type), ship->TurnsSincePort(),
                ship->PortDistanceExcess());
    return kExitDone;
}

}  // namespace brv
