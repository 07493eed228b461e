// Fleet orders: checks with the hint's reason, and the acts.
#include "units/fleet_orders.h"

#include <algorithm>
#include <vector>

#include "countries/country.h"
#include "countries/country_list.h"
#include "countries/scenario_constants.h"
#include "framework/sound_effects.h"
#include "kit/helpers.h"
#include "map/hex_coord.h"
#include "map/hex_map.h"
#include "kit/console.h"
#include "map/sea_graph.h"
#include "units/fleet.h"
#include "units/naval_visibility.h"
#include "units/unit.h"
#include "units/unit_world.h"

#include "kit/poison.h"

namespace {

// Pairs each fleet order with a check that returns a hint key, or null when the order may go
// ahead. The acts do not repeat the checks, so the caller has to run the refusal first and act on
// null. Splitting and transferring work on the ships' marks, while recon and unloading take a list
// of selected ships. Both regrouping acts destroy a source fleet they have emptied.
double TypeValue(const cJednostkaMorska& ship, int base) {
    const int index = ship.GetType() - 40;
    return index >= 0 && index < 6 ? ship.OwnerConstants().Number(base + index) : 0.0;
}

}  // namespace

// The fleet's own node is accepted without a search, because the search leaves it out. Any other
// target runs the search, which rewrites the fleet's reachableNodes; that is why the fleet is not
// const.
const char* FleetMoveRefusal(cFleet& fleet, int target) {
    if (fleet.moved) return fleet.formedByLoading ? "fleets_move_fleet_hint_formed_by_loading" : "fleets_move_fleet_hint_already_moved";
    if (target != fleet.node && !fleet.IsNodeReachable(target)) return "fleets_move_fleet_hint_no_destination_available";
    return nullptr;
}

const char* SplitRefusal(const cFleet& fleet) {
    const bool any = std::any_of(fleet.ships.begin(), fleet.ships.end(), [](const cJednostkaMorska* s) { return s->mark; });
    return any ? nullptr : "fleets_no_unit_selected";
}

cFleet* SplitFleet(cFleet& source) {
    cFleet* split = source.SplitOffMarkedShips();
    // A fleet without ships could never be removed by its player.
    if (split && source.ships.empty()) cFleet::Destroy(&source);
    return split;
}

const char* TransferRefusal(const cFleet& source, const cFleet& target) {
    if (source.moved) return "fleets_move_group_hint_fleet_already_moved";
    if (&source == &target || target.moved || target.owner != source.owner || target.node != source.node)
        return "fleets_move_group_hint_no_possible_destination_fleets";
    return SplitRefusal(source);
}

// True means the source no longer exists, so the caller must drop any reference to it.
bool TransferShips(cFleet& source, cFleet& target) {
    source.TransferMarkedShips(target);
    if (!source.ships.empty()) return false;
    cFleet::Destroy(&source);
    return true;
}

const char* RepairRefusal(const cJednostkaMorska& ship, int selected) {
    if (selected > 1) return "fleets_repair_group_hint_multiple_selection";
    if (!ship.fleet || ship.fleet->GetSeaNode().type != SEA_NODE_PORT) return "fleets_repair_group_hint_move_to_port";
    if (ship.hitPoints >= ship.maxHitPoints) return "fleets_repair_group_hint_full_hp";
    if (!ship.canBeRepaired) return "fleets_repair_group_hint_already_repaired";
    const cCountry* country = ship.GetOwnerCountry();
    // A price equal to the points in hand is affordable: price 5 with 5 points passes. A ship
    // without an owner country gets the same hint.
    if (!country || TypeValue(ship, kSlotRepairPrice) > country->productionPoints) return "fleets_repair_group_hint_not_enough_pp";
    if (ship.fleet->GetSeaNode().portSize < TypeValue(ship, kSlotPortSizeToRepair)) return "fleets_repair_group_hint_port_to_small";
    return nullptr;
}

void RepairShip(cJednostkaMorska& ship) {
    ship.ChangeValueClamped(1.0f);
    ship.canBeRepaired = false;
    if (cCountry* country = ship.GetOwnerCountry()) country->ChangeProductionPoints(-TypeValue(ship, kSlotRepairPrice));
}

cJednostkaMorska* ReconCarrier(const std::vector<cJednostkaMorska*>& selected) {
    for (cJednostkaMorska* ship : selected)
        if (ship->GetType() == kAircraftCarrier && !ship->reconDone) return ship;
    return nullptr;
}

const char* ReconRefusal(const std::vector<cJednostkaMorska*>& selected) {
    if (std::none_of(selected.begin(), selected.end(), [](const cJednostkaMorska* s) { return s->GetType() == kAircraftCarrier; }))
        return "fleets_recon_hint_no_aircraft_carrier_selected";
    // The same pick as for the flight itself, so the range is checked for the carrier that will
    // fly. Since a carrier is known to be selected, null can just mean that all of them are used
    // up.
    cJednostkaMorska* carrier = ReconCarrier(selected);
    if (!carrier) return "fleets_recon_hint_all_selected_aircraft_carriers_already_used_recon";
    if (!carrier->fleet || carrier->fleet->MarkStrikeRange(false) < 1) return "fleets_recon_hint_no_target_hexes_in_range";
    return nullptr;
}

const char* UnloadRefusal(const std::vector<cJednostkaMorska*>& selected) {
    if (selected.size() > 1) return "fleets_unload_hint_multiple_selection";
    if (selected.empty()) return "fleets_no_unit_selected";
    cJednostkaMorska& ship = *selected.front();
    const int type = ship.GetType();
    // An empty transport carries no troops either.
    if ((type != kCargoShip && type != kAmphibiousShip) || !ship.carriedUnit) return "fleets_unload_hint_not_a_transport_unit";
    const bool inPort = ship.fleet && ship.fleet->GetSeaNode().type == SEA_NODE_PORT;
    // One available hex is enough to allow the order. The lines below merely choose the hint; a
    // ship without a fleet counts as not in port and gets the general one.
    if (ship.MarkInvasionHexes(false) > 0) return nullptr;
    if (type == kCargoShip && inPort) return "fleets_unload_hint_move_to_sea_zone";
    if (type == kAmphibiousShip && ship.fleet && !inPort) return "fleets_unload_hint_move_to_port";
    return "fleets_unload_hint_no_hex_available";
}
