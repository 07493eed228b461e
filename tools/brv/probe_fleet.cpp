// brv probe ... fleet <fleet-ID> [--as ID] reach | move <node>... | split <ship-ID>,... | repair <ship-ID>: the
// fleet orders as the fleets window gives them, for the fleet's owner or the country named.
#include "tools/brv/brv_common.h"

#include <cstdio>
#include <string>
#include <vector>

#include "countries/country.h"
#include "framework/string_base.h"
#include "game/game.h"
#include "kit/text_codec.h"
#include "units/fleet.h"
#include "units/fleet_orders.h"
#include "units/unit.h"

#include "kit/poison.h"

namespace brv {
namespace {

// Null covers an unreadable number as well as an unknown ID.
cFleet* FindFleet(cGame& game, const std::string& text) {
    long long id = 0;
    if (!ParseNumber(text, 0, 2147483647, id)) return nullptr;
    for (cFleet* fleet : game.fleets)
        if (fleet->id == id) return fleet;
    return nullptr;
}

// Looks only among this fleet's own ships, so the ID of a ship in another fleet gives null and the
// order stops with a message.
cJednostkaMorska* FindShip(const cFleet& fleet, const std::string& text) {
    long long id = 0;
    if (!ParseNumber(text, 0, 2147483647, id)) return nullptr;
    for (cJednostkaMorska* ship : fleet.ships)
        if (ship->id == id) return ship;
    return nullptr;
}

std::string IdList(const std::vector<int>& ids) {
    std::string out;
    for (int id : ids) out += (out.empty() ? "" : ",") + std::to_string(id);
    return out;
}

std::string ShipIds(const cFleet& fleet) {
    std::vector<int> ids;
    for (const cJednostkaMorska* ship : fleet.ships) ids.push_back(ship->id);
    return IdList(ids);
}

// The key is turned into the player's text through gStringBase. The exit code is returned so that
// a caller can print the refusal and leave in one statement.
int Refused(const char* key) {
    std::printf("refused: %s\n", EncodeUtf8(gStringBase.LookupText(key)).c_str());
    return kExitOrderRefused;
}

// Gives at least one part, and keeps empty ones: "12,15" gives "12" and "15", while "3,,5" gives
// "3", "" and "5". A text without a comma comes back whole.
std::vector<std::string> SplitAtCommas(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

}  // namespace

int RunProbeFleet(cGame& game, const Arguments& given) {
    static const char* const kUsage = "probe fleet: <fleet-ID> [--as ID] reach | move <node>... | split <ship-ID>,... | repair <ship-ID>";
    // A copy, because the fleet ID and the --as pair are erased from the front once read; args[0]
    // is then the order's name.
    Arguments args = given;
    if (args.empty()) return Usage(kUsage);
    cFleet* fleet = FindFleet(game, args[0]);
    if (!fleet) return Usage(("probe fleet: no fleet with ID " + args[0]).c_str());
    args.erase(args.begin());
    int countryId = fleet->owner;
    // Recognised only straight after the fleet ID. The country must exist here, whereas a fleet's
    // owner without a country merely leaves the controller unchanged below.
    if (args.size() >= 2 && args[0] == "--as") {
        long long id = 0;
        if (!ParseNumber(args[1], 1, 2147483647, id) || !game.CountryById(static_cast<int>(id))) return Usage(kUsage);
        countryId = static_cast<int>(id);
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty()) return Usage(kUsage);
    if (cCountry* country = game.CountryById(countryId)) game.controller.SetCurrentCountry(country, game.countries);
    const std::string order = args[0];
    const Arguments rest(args.begin() + 1, args.end());
    // Printed before the order is looked at, so it shows the fleet's state beforehand, even if the
    // order turns out to be unknown.
    std::printf("fleet=%i node=%i moved=%i formation=%i active=%i ships=%s\n", fleet->id, fleet->node, fleet->moved ? 1 : 0,
                fleet->formation, fleet->active ? 1 : 0, ShipIds(*fleet).c_str());

    if (order == "reach" && rest.empty()) {
        // Computed in its own statement because the order in which printf's arguments are
        // evaluated is not fixed, and reachableNodes must be read after the computation.
        const int count = fleet->ComputeReachableNodes();
        std::printf("reach=%s count=%i\n", IdList(fleet->reachableNodes).c_str(), count);
        return kExitDone;
    }
    if (order == "move" && !rest.empty()) {
        // Each node is a separate move, made in turn. When a later one is refused, the earlier
        // moves stand and their lines are already printed.
        for (const std::string& text : rest) {
            long long target = 0;
            if (!ParseNumber(text, 1, 2147483647, target)) return Usage(kUsage);
            // The dialog's own refusal of a fleet that has moved (and why it has).
            if (fleet->moved) return Refused(FleetMoveRefusal(*fleet, static_cast<int>(target)));
            // Kept because the move changes fleet->node. The line below prints the target and the
            // node actually reached separately, as the two need not agree.
            const int from = fleet->node;
            if (!fleet->MoveToNode(static_cast<int>(target))) return Refused("fleets_move_fleet_hint_no_destination_available");
            std::printf("move from=%i to=%lld stop=%i\n", from, target, fleet->node);
        }
        return kExitDone;
    }
    if (order == "split" && rest.size() == 1) {
        // SplitRefusal and SplitFleet receive only the fleet and learn the choice of ships from
        // the marks. A mark left from earlier would add a ship nobody listed.
        fleet->ClearShipMarks();
        for (const std::string& text : SplitAtCommas(rest[0])) {
            cJednostkaMorska* ship = FindShip(*fleet, text);
            if (!ship) return Usage(("probe fleet: no ship " + text + " in the fleet").c_str());
            ship->mark = true;
        }
        if (const char* refusal = SplitRefusal(*fleet)) return Refused(refusal);
        // The ID and the test for all ships are taken before SplitFleet: when every ship leaves,
        // the source fleet is reported destroyed, so it is not read again after the call.
        const int sourceId = fleet->id;
        const bool all = [&] {
            for (const cJednostkaMorska* ship : fleet->ships)
                if (!ship->mark) return false;
            return true;
        }();
        cFleet* split = SplitFleet(*fleet);
        std::printf("new_fleet=%i ships=%s\n", split->id, ShipIds(*split).c_str());
        if (all) std::printf("destroyed=%i\n", sourceId);
        return kExitDone;
    }
    if (order == "repair" && rest.size() == 1) {
        cJednostkaMorska* ship = FindShip(*fleet, rest[0]);
        if (!ship) return Usage(("probe fleet: no ship " + rest[0] + " in the fleet").c_str());
        if (const char* refusal = RepairRefusal(*ship, 1)) return Refused(refusal);
        RepairShip(*ship);
        // Asked for after the repair, so pp is what remains once it is done; a ship without an
        // owner country prints 0.00.
        const cCountry* owner = ship->GetOwnerCountry();
        std::printf("repaired=%i hp=%i pp=%.2f\n", ship->id, ship->hitPoints, owner ? owner->productionPoints : 0.0);
        return kExitDone;
    }
    // Reached by an unknown order and by a known one with the wrong number of words, such as
    // "reach 5".
    return Usage(kUsage);
}

}  // namespace brv
