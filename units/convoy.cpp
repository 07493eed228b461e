/*
 * Keeps the countries' sea convoys, marks the ports a player may choose for them, and sails them
 * past enemy raids. ExecuteAllConvoys first gives back the sea transport points lent to the last
 * run, then passes the convoys one by one to ExecuteConvoy, which checks the order, finds the sea
 * path, prices the trip and spends the points. It calls ResolveConvoyRaids at each node of the
 * path, and what survives decides how much production or supply arrives. Convoys and results lie
 * in lists indexed by country ID minus one. The city groups, unit supply sources and cities'
 * supply tables must be worked out before a run, because the checks and costs read them.
 */
#include "units/convoy.h"

#include <algorithm>

#include "countries/country.h"
#include "countries/country_list.h"
#include "countries/relations.h"
#include "countries/scenario_constants.h"
#include "framework/string_base.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/stored_ranges.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "map/marked_hexes.h"
#include "map/sea_graph.h"
#include "map/topography.h"
#include "units/assault_plan.h"
#include "units/commander.h"
#include "units/fleet.h"
#include "units/naval_unit.h"
#include "units/object_ids.h"
#include "units/report.h"
#include "units/supply_calculator.h"
#include "units/unit.h"
#include "units/unit_world.h"
#include "kit/poison.h"

namespace {

// This bit is part of the 0xC000 in kConvoyMarkBits, so clearing the convoy marks removes the port
// marks as well.
constexpr int32_t kPortMarkBit = 0x8000;
// The ports' marks and the selected sea zone's with the zones linked to it: a pick marks only the ports it
// takes, never sea hexes in the same red that it would refuse.
constexpr int32_t kConvoyMarkBits = 0xC000 | kLinkedSeaZoneBit;

// An unknown country falls back to the global constants, so callers get a usable reference without
// a null test. It refers to the country's or the world's own constants, not to a copy.
const cScenarioConstants& ConstantsOf(cUnitWorld& world, int countryId) {
    const cCountry* country = world.Countries().ById(countryId);
    return country ? country->constants : world.GlobalConstants();
}

// A missing graph or city gives -1, the value the callers test for before they index the graph.
int SeaNodeOf(const cSeaGraph* graph, const cCity* city) {
    return graph && city ? graph->FindNodeByMainHex(city->column, city->row) : -1;
}

// The port city on the node's main hex; null when there is none.
cCity* PortCityOf(cUnitWorld& world, const sWezelGrafuMorz& node) {
    cMap& map = world.Map();
    if (!map.IsInside(node.column, node.row)) return nullptr;
    cCity* city = map.GetHex(node.column, node.row).city;
    return city && city->IsPort() ? city : nullptr;
}

bool AlliedOrSelf(const cCountryList& countries, int countryId, int otherId) {
    const cCountry* country = countries.ById(countryId);
    // A country counts as its own friend before any lookup. Controller 0, a hex nobody holds, is
    // turned away before the alliance is asked.
    return otherId == countryId || (country && otherId != 0 && country->IsAlliedWith(countries, otherId));
}

void AddRaidReport(cUnitWorld& world, int countryId, const std::wstring& raider, const std::wstring& node, int loss) {
    // Nothing is reported while the impulse counter is still 0 or below. The country passed in is
    // the raider's owner: the report tells the attacker, while the convoy's owner reads of the
    // raid in the convoy's details.
    if (world.ImpulseCounter() <= 0) return;
    sReport report;
    report.kind = kReportRaids;
    report.countryId = countryId;
    report.text = Format(L"%s attacked convoys on %s, inflicted %d STP loss", raider, node, loss);
    world.AddReport(std::move(report));
}

}  // namespace

int RaidChance(const sConvoyResult& result) {
    const cUnitWorld* world = UnitWorld();
    if (!world) return 0;
    const cScenarioConstants& c = const_cast<cUnitWorld*>(world)->GlobalConstants();
    // The band follows what is still afloat, not what set out: 25 points used and 6 lost leave 19,
    // the middle band of 11 to 20. Each loss can therefore change the chance of the next raid.
    const int left = result.stpUsed - result.stpLost;
    const int slot = left <= 10 ? kSlotRaidFactorLow : left > 20 ? kSlotRaidFactorHigh : kSlotRaidFactorMiddle;
    // The base is cut to a whole number before the factor and the product is cut again: a base of
    // 30.7 with a factor of 0.5 gives 30 x 0.5 = 15.
    return static_cast<int>(static_cast<float>(static_cast<int>(c.Float(kSlotRaidChanceBase))) * c.Float(slot));
}

// Plays one node of the route: at most one enemy fleet tries its luck, then the enemy raiders one
// after another. The losses add up in the result from node to node, so the nodes must be played in
// sailing order with the same result.
void ResolveConvoyRaids(int countryId, int nodeId, sConvoyResult& result, bool lastNode) {
    cUnitWorld* world = UnitWorld();
    cSeaGraph* graph = world ? world->NavalGraph() : nullptr;
    if (!graph || !graph->IsValidId(nodeId)) return;
    const sWezelGrafuMorz& node = graph->Node(nodeId);
    const cRelationsMatrix& relations = world->Relations();
    result.details += L"\n>>> ";
    result.details += node.name;
    // No raid happens in a port or once everything is lost; such a node only adds its name to the
    // route in the details.
    if (!node.IsPort() && result.stpLost < result.stpUsed) {
        cCombatDraws& draws = NavalDraws();
        std::vector<cFleet*> enemies;
        if (std::vector<cFleet*>* fleets = world->FleetList())
            for (cFleet* fleet : *fleets)
                if (fleet->node == nodeId && relations.IsAtWar(fleet->owner, countryId)) enemies.push_back(fleet);
        if (!enemies.empty()) {
            // One of the enemy fleets is drawn with equal chance: with three of them the draw is 1
            // to 3 and the index 0 to 2. The list must not be empty, or the range would run from 1
            // to 0.
            cFleet* fleet = enemies[static_cast<size_t>(draws.Range(1, static_cast<int>(enemies.size())) - 1)];
            int chance = RaidChance(result);
            // Only the commander of the fleet's first ship counts. Skill 3 with a constant of 5
            // adds 15 to the chance.
            if (!fleet->ships.empty() && fleet->ships.front()->commander)
                chance += fleet->ships.front()->commander->skill *
                          ConstantsOf(*world, fleet->owner).Int(kSlotRaidCommander);
            // The chance is not limited: 100 or more always succeeds and 0 or less always fails,
            // since the die shows 1 to 100.
            if (chance >= draws.Range(1, 100)) {
                // Capped at what is still afloat, so the losses never pass the points used: a roll
                // of 8 against 5 left takes 5.
                const int loss = std::min(fleet->RollRaidStrength(), result.stpUsed - result.stpLost);
                result.stpLost += loss;
                // Each raid's note opens with its space, so the sea's name never runs into it.
                result.details += Format(L" [ATTACKED by enemy FLEET (%i ships), lost %i STP]",
                                         static_cast<int>(fleet->ships.size()), loss);
                // A fleet's raid carries the fleet's ID and 0 for the ship; a raider's below does
                // the reverse, which tells the two apart.
                result.raids.push_back({nodeId, fleet->id, 0, loss});
                AddRaidReport(*world, fleet->owner, fleet->GetName(), node.name, loss);
            }
        }
        const float raiderFactor = world->GlobalConstants().Float(kSlotRaiderFactor);
        // A raid sinks nothing, so the list stays as it is while it is walked.
        for (cJednostkaMorska* ship : world->Units().navalUnits) {
            // Once all is lost the remaining ships roll no dice.
            if (result.stpLost >= result.stpUsed) break;
            if (!ship->fleet || ship->fleet->node != nodeId || ship->fleet->formation != 1 ||
                !relations.IsAtWar(ship->owner, countryId))
                continue;
            // The chance is worked out anew for each ship because earlier losses may have moved
            // the convoy to another band. The commander's share comes after the factor and is not
            // scaled by it: 15 x 0.5 gives 7, and 10 from the commander makes 17.
            int chance = static_cast<int>(static_cast<float>(RaidChance(result)) * raiderFactor);
            if (ship->commander)
                chance += ship->commander->skill * ConstantsOf(*world, ship->owner).Int(kSlotRaidCommander);
            // A die equal to the chance still hits, the same rule as for the fleet.
            if (chance < draws.Range(1, 100)) continue;
            const int loss = std::min(ship->RollRaidValue(), result.stpUsed - result.stpLost);
            result.stpLost += loss;
            result.details += Format(L" [ATTACKED by enemy RAIDER, lost %i STP]", loss);
            result.raids.push_back({nodeId, 0, ship->id, loss});
            AddRaidReport(*world, ship->owner, ship->GetName(), node.name, loss);
        }
    }
    if (lastNode) result.details += L"\n";
}

namespace {

int NextConvoyId(const cConvoyTable& table, sNextIds& ids) {
    // The used IDs are gathered over all countries, since convoy IDs share one counter and are not
    // numbered per country.
    return TakeObjectId(ids.convoy, [&table] {
        std::vector<int> used;
        for (const auto& country : table.AllConvoys())
            for (const sConvoy& convoy : country) used.push_back(convoy.id);
        return used;
    });
}

}  // namespace

int cConvoyTable::AddConvoyBetween(int countryId, int type, int value, cCity* departure, cCity* destination,
                                   sNextIds& ids) {
    // Missing cities or a country outside the table are refused without a log entry, unlike a city
    // without a port.
    if (!departure || !destination || !Valid(countryId)) return -1;
    // A convoy saves its ports as sea nodes: one from a city without a port could never be read again.
    for (const cCity* city : {departure, destination})
        if (!city->IsPort()) {
            Log(L"ERROR: A convoy of country ID=%i may not sail from or to %s, which is no port.", countryId,
                city->GetName());
            return -1;
        }
    sConvoy convoy(countryId, type, departure, destination);
    convoy.value = value;
    // The ID is taken only after the checks, so a refused convoy uses none up. No departure port
    // size is recorded on this way in; SizeFactor can look it up.
    convoy.id = NextConvoyId(*this, ids);
    convoys_[static_cast<size_t>(countryId - 1)].push_back(convoy);
    return convoy.id;
}

void cConvoyTable::RemoveConvoyBetween(int countryId, int type, const cCity* departure,
                                       const cCity* destination) {
    if (!departure || !destination || !Valid(countryId)) return;
    // Removes all convoys that match, not just the first. Cities are compared by address, so the
    // caller must pass the very objects the convoy points to.
    std::erase_if(convoys_[static_cast<size_t>(countryId - 1)], [&](const sConvoy& convoy) {
        return convoy.type == type && convoy.departure == departure && convoy.destination == destination;
    });
}

int cConvoyTable::CreateConvoy(cCity* departure, cCity* destination, int countryId, sNextIds& ids) {
    if (!departure || !destination || !departure->IsPort() || !destination->IsPort() || !Valid(countryId))
        return -1;
    sConvoy convoy(countryId, kConvoySupplies, departure, destination);
    if (cUnitWorld* world = UnitWorld()) {
        const size_t entry = static_cast<size_t>(countryId - 1);
        // The value is what the destination lacks to full supply: 10 at full and 4 in stock gives
        // 6. A country with no entry in the city's table counts as having 0 there.
        const int lacking = ConstantsOf(*world, countryId).Int(kSlotFullSupply) -
                            (entry < destination->supplyTable.size() ? destination->supplyTable[entry] : 0);
        convoy.value = lacking;
        if (lacking < 1) {
            Log(L"Znowu k*wa jakis konwoj z wartoscia <= 0");
            // A destination at full supply or above still gets its convoy, with a value of 0
            // instead of a negative one.
            convoy.value = 0;
        }
        if (const cSeaGraph* graph = world->NavalGraph()) {
            const int node = SeaNodeOf(graph, departure);
            // Recorded here so that SizeFactor need not search the graph again.
            if (node != -1) convoy.departurePortSize = graph->Node(node).portSize;
        }
    }
    convoy.id = NextConvoyId(*this, ids);
    convoys_[static_cast<size_t>(countryId - 1)].push_back(convoy);
    return convoy.id;
}

int cConvoyTable::CreateConvoyBetweenSeaNodes(int departureNode, int destinationNode, int countryId,
                                              sNextIds& ids) {
    cUnitWorld* world = UnitWorld();
    const cSeaGraph* graph = world ? world->NavalGraph() : nullptr;
    // Without a world or graph the count is 0, so both range checks refuse any node and the
    // dereferences after them are reached only when both exist. Node IDs run from 1 to the count.
    const int count = graph ? graph->NodeCount() : 0;
    if (departureNode < 1 || departureNode > count) {
        Log(L"ERROR: New convoy has departure sea node with ID=%i, there's no such sea node!", departureNode);
        return -1;
    }
    if (destinationNode < 1 || destinationNode > count) {
        Log(L"ERROR: New convoy has destination sea node with ID=%i, there's no such sea node!", destinationNode);
        return -1;
    }
    cCity* departure = PortCityOf(*world, graph->Node(departureNode));
    if (!departure) {
        Log(L"ERROR: New convoy has departure sea node with ID=%i, there's no port city for this sea node!",
            departureNode);
        return -1;
    }
    cCity* destination = PortCityOf(*world, graph->Node(destinationNode));
    if (!destination) {
        Log(L"ERROR: New convoy has destination sea node with ID=%i, there's no port city for this sea node!",
            destinationNode);
        return -1;
    }
    if (!Valid(countryId)) return -1;
    // The value is not worked out here as CreateConvoy does; a caller that wants an amount must
    // set it.
    sConvoy convoy(countryId, kConvoySupplies, departure, destination);
    convoy.departurePortSize = graph->Node(departureNode).portSize;
    convoy.id = NextConvoyId(*this, ids);
    convoys_[static_cast<size_t>(countryId - 1)].push_back(convoy);
    return convoy.id;
}

bool cConvoyTable::HasConvoyTo(const cCity* city, int countryId) const {
    if (!Valid(countryId)) return false;
    const auto& list = convoys_[static_cast<size_t>(countryId - 1)];
    // Convoys of both types and from any departure count.
    return std::any_of(list.begin(), list.end(), [&](const sConvoy& convoy) { return convoy.destination == city; });
}

int cConvoyTable::SizeFactor(const sConvoy& convoy) const {
    // A size of 0 means none was recorded, and the departure's sea node is asked instead. If that
    // cannot be found the size is 0, which makes the value limit 0 too.
    if (convoy.departurePortSize != 0) return convoy.departurePortSize;
    cUnitWorld* world = UnitWorld();
    const cSeaGraph* graph = world ? world->NavalGraph() : nullptr;
    const int node = SeaNodeOf(graph, convoy.departure);
    return node == -1 ? 0 : graph->Node(node).portSize;
}

int cConvoyTable::ValueLimit(const sConvoy& convoy) const {
    cUnitWorld* world = UnitWorld();
    if (!world) return 0;
    // The limit grows with the departure port: size 4 at 25 per size allows 100. The rate comes
    // from the owner's constants and differs between production and supplies.
    const cScenarioConstants& c = ConstantsOf(*world, convoy.owner);
    return SizeFactor(convoy) *
           c.Int(convoy.type == kConvoyProduction ? kSlotConvoyPpPerSize : kSlotConvoySupplyPerSize);
}

namespace {

// Clears the convoy marks and marks the own-unit hex of every port node the test lets through.
template <class Test>
int MarkPorts(Test&& chosen) {
    cUnitWorld* world = UnitWorld();
    cSeaGraph* graph = world ? world->NavalGraph() : nullptr;
    if (!graph) return 0;
    cMap& map = world->Map();
    // Old marks go first, or ports from an earlier pick would stay lit beside the new ones.
    map.ClearHighlights(kConvoyMarkBits, true);
    for (const sWezelGrafuMorz& node : graph->Nodes()) {
        if (!node.IsPort() || !map.IsInside(node.column, node.row)) continue;
        // The test is given the controller of the node's main hex, the port itself, while the mark
        // goes on the node's own-unit hex.
        if (!chosen(node, map.GetHex(node.column, node.row).controller)) continue;
        if (map.IsInside(node.ownUnitColumn, node.ownUnitRow))
            map.GetHex(node.ownUnitColumn, node.ownUnitRow).SetHighlight(map, kPortMarkBit, -1);
    }
    // This is the number of nodes in the graph, not of ports marked; 0 means there was no graph.
    return graph->NodeCount();
}

}  // namespace

int cConvoyTable::MarkFriendlyPorts(int countryId) const {
    cUnitWorld* world = UnitWorld();
    if (!world) return 0;
    const cCountryList& countries = world->Countries();
    const cCountry* country = countries.ById(countryId);
    return MarkPorts([&](const sWezelGrafuMorz&, int controller) {
        // With an unknown country no port passes, but the old marks have been cleared all the
        // same.
        return country && controller != 0 && country->IsAlliedWith(countries, controller);
    });
}

int cConvoyTable::MarkConvoyDestinations(int countryId, int departureNode) const {
    cUnitWorld* world = UnitWorld();
    if (!world) return 0;
    const cCountryList& countries = world->Countries();
    const cRelationsMatrix& relations = world->Relations();
    const cCountry* country = countries.ById(countryId);
    const bool aligned = country && country->alliance != kAllianceNeutral;
    return MarkPorts([&](const sWezelGrafuMorz& node, int controller) {
        // The departure port is left out because ExecuteConvoy refuses a convoy whose two ends are
        // the same city.
        if (!country || node.id == departureNode || controller == 0) return false;
        // A country in an alliance may pick only allied ports; a neutral one may pick any held by
        // a country it is not at war with.
        return aligned ? country->IsAlliedWith(countries, controller) : !relations.IsAtWar(countryId, controller);
    });
}

// --- Running the convoys ---

void cConvoyTable::ExecuteConvoy(sConvoy& convoy, sConvoyResult& result, const std::vector<sTopographyGroup>& groups,
                                 const std::vector<sUnitSupplySource>& sources) {
    cUnitWorld* world = UnitWorld();
    const int countryId = convoy.owner;
    cCountry* country = world ? world->Countries().ById(countryId) : nullptr;
    const bool production = convoy.type == kConvoyProduction;
    result.convoyId = convoy.id;
    result.from = convoy.departure ? convoy.departure->GetName() : std::wstring();
    result.to = convoy.destination ? convoy.destination->GetName() : std::wstring();
    // The result starts out as "not executed", so each early return below leaves a complete record
    // and a refusal only has to replace the details.
    result.statusKey = "convoy_not_executed";
    result.status = gStringBase.LookupText("convoy_not_executed");
    result.cargo = production ? Format(gStringBase.LookupText("resources_(%i_pp)"), convoy.value)
                              : std::wstring(gStringBase.LookupText("supplies"));
    // This text is a placeholder that later steps compare against: if it is still there no note
    // has been written, and it is cleared before the route is added.
    result.details = gStringBase.LookupText("details_here...");
    if (!country || !convoy.departure || !convoy.destination) return;

    // The value may be cut for this run only. The guard below puts the ordered amount back on each
    // way out, so the order stands unchanged for the next run.
    const int savedValue = convoy.value;
    struct sRestore {
        sConvoy& convoy;
        int value;
        ~sRestore() { convoy.value = value; }
    } restore{convoy, savedValue};

    const cCountryList& countries = world->Countries();
    const cRelationsMatrix& relations = world->Relations();
    const cMap& map = world->Map();
    cCity& departure = *convoy.departure;
    cCity& destination = *convoy.destination;
    const int maxSupply = country->constants.Int(kSlotFullSupply);
    const int departureHolder = departure.GetController(map);
    const int destinationHolder = destination.GetController(map);
    // Supply tables and convoy flags are indexed by country ID minus one, and each access below
    // checks the size first.
    const size_t entry = static_cast<size_t>(countryId - 1);
    auto refuse = [&](const std::wstring& text) { result.details = text; };

    if (&departure == &destination)
        return refuse(gStringBase.LookupText("convoy_not_executed:_departure_city_is_the_same_like_arrival_city!"));
    if (!production && country->alliance == kAllianceNeutral && !country->IsAtAnyWar(relations))
        return refuse(Format(
            gStringBase.LookupText(
                "convoy_not_executed:_supply_convoys_are_not_executed_for_neutral_countries_not_waging_war_(like_%s),_all_units_owned_by_such_countries_recieve_peace-time_supply_(half_of_max_supply)_automatically."),
            country->name));
    // Production must leave from a city the owner holds himself; for supplies the friendly-holder
    // test further down is enough.
    if (production && departureHolder != countryId)
        return refuse(Format(
            gStringBase.LookupText(
                "convoy_not_executed:_for_resource_convoys,_departure_city_must_be_controlled_by_convoy's_owner._%s_is_not_controlled_by_%s."),
            departure.GetName(), country->name));
    if (destinationHolder != 0 && relations.IsAtWar(countryId, destinationHolder))
        return refuse(Format(gStringBase.LookupText("convoy_not_executed:_%s_is_controlled_by_enemy."),
                             destination.GetName()));
    // The owner is known to hold the departure by now, so this refuses a destination of his own.
    if (production && departureHolder == destinationHolder)
        return refuse(Format(
            gStringBase.LookupText(
                "convoy_not_executed:_both_%s_and_%s_are_controlled_by_%s._transporting_resources_within_one_country_is_not_needed."),
            departure.GetName(), destination.GetName(), country->name));
    if (!AlliedOrSelf(countries, countryId, departureHolder))
        return refuse(Format(
            gStringBase.LookupText(
                "convoy_not_executed:_invalid_departure_city._%s_must_be_friendly_controlled_to_serve_as_a_departure_city_for_a_convoy"),
            departure.GetName()));
    if (!production) {
        const int value = entry < departure.supplyTable.size() ? departure.supplyTable[entry] : 0;
        const bool byConvoy = entry < departure.convoyFlags.size() && departure.convoyFlags[entry];
        // The departure must be at full supply by land. A city that is exactly full thanks to a
        // convoy does not count, so supplies cannot be handed on from one convoy to the next, not
        // even within the same run.
        if (value < maxSupply || (value == maxSupply && byConvoy))
            return refuse(Format(
                gStringBase.LookupText(
                    "convoy_not_executed:_invalid_departure_city._%s_must_have_land_connection_with_valid_supply_source_to_serve_as_a_departure_city_for_a_convoy"),
                departure.GetName()));
        // Production may go to a neutral country, since only holders at war are refused above;
        // supplies need a friendly one.
        if (!AlliedOrSelf(countries, countryId, destinationHolder))
            return refuse(gStringBase.LookupText("convoy_not_executed:_cannot_send_supplies_to_enemy_or_neutral_countries"));
    }
    cSeaGraph* graph = world->NavalGraph();
    const int fromNode = SeaNodeOf(graph, &departure);
    const int toNode = SeaNodeOf(graph, &destination);
    std::vector<int> path;
    // The order of the tests matters: a missing graph gives -1 for both nodes, so FindPath is
    // reached only with a graph and two valid ends.
    if (fromNode == -1 || toNode == -1 || !graph->FindPath(fromNode, toNode, countryId, !production, path, map))
        return refuse(Format(
            gStringBase.LookupText(
                "convoy_not_executed:_there_is_no_sea_connection_between_%s_and_%s_(at_least_one_strait_on_the_way_is_not_friendly_controlled)"),
            departure.GetName(), destination.GetName()));
    if (production) {
        const int whole = static_cast<int>(country->productionPoints);
        if (convoy.value < 1)
            return refuse(gStringBase.LookupText("convoy_not_executed:_convoy_cannot_transport_0_production_points"));
        if (country->productionPoints < 1.0)
            return refuse(Format(gStringBase.LookupText("convoy_not_executed:_%s_has_no_production_points!"),
                                 country->name));
        if (country->productionPoints < convoy.value) {
            // This note takes the place of the placeholder, so the later comparisons leave it
            // standing in front of the route.
            result.details = Format(
                gStringBase.LookupText(
                    "note:_this_convoy_was_supposed_to_carry_resources_worth_%i_pp,_while_%s_has_only_%i_pp._amount_of_pp_carried_by_convoy_has_been_set_to_%i._"),
                convoy.value, country->name, whole, whole);
            // An order of 50 with 30.7 points in stock sails with 30. The check above ensures at
            // least 1 point, so the cut never yields 0.
            convoy.value = whole;
        }
    }

    int needed = 0;
    const sTopographyGroup* group = nullptr;
    if (!production) {
        for (size_t i = 0; i < groups.size() && !group; ++i)
            if (groups[i].Contains(&destination)) {
                group = &groups[i];
                convoy.destinationGroup = static_cast<int>(i);
            }
        if (!group) {
            // Not worth ending the game over: the convoy waits and spends nothing.
            Log(L"CRITICAL ERROR! City %s has not been found in any city group while determining supply convoy cost. "
                L"Country id=%i. Report this as a bug.",
                destination.GetName(), countryId);
            return refuse(gStringBase.LookupText("convoy_not_executed:_destination_city_lies_in_no_city_group"));
        }
        int served = 0;
        float cost = 0.0f;
        for (const sUnitSupplySource& source : sources) {
            // Only the owner's units fed from a city in the destination's group make the convoy
            // worth sending; they also set its price.
            if (!source.unit || source.unit->owner != countryId || !source.city || !group->Contains(source.city))
                continue;
            ++served;
            const int type = source.unit->GetType();
            // The type is added to a slot number, hence the range check. A unit outside land types
            // 0 to 6 counts as served but adds no cost.
            if (source.unit->GetCategory() == kCategoryLand && type >= 0 && type <= 6)
                cost += country->constants.Float(kSlotConvoyStpPerUnit + type);
        }
        convoy.unitsServed = served;
        convoy.supplyCost = cost;
        if (served == 0)
            return refuse(gStringBase.LookupText(
                "convoy_not_executed:_there_aren't_any_units_that_could_use_supplies_provided_by_this_convoy!"));
        result.cargo = served == 1 ? gStringBase.LookupText("supply_for_1_unit")
                                   : Format(gStringBase.LookupText("supply_for_%i_units"), served);
        // The price is the units' cost, limited by the convoy's value: a cost of 12.8 with a value
        // of 10 needs 10. At least 1 is asked even for a cost of 0.4, because the delivery divides
        // by this figure.
        needed = std::max(1, std::min(static_cast<int>(cost), convoy.value));
    } else {
        result.cargo = Format(gStringBase.LookupText("resources_(%i_pp)"), convoy.value);
        // At 0.5 points per production point a load of 30 needs 15. The minimum of 1 keeps small
        // loads from sailing for nothing.
        needed = std::max(1, static_cast<int>(country->constants.Float(kSlotConvoyStpPerPp) *
                                              static_cast<float>(convoy.value)));
    }
    result.stpNeeded = needed;
    int used = needed;
    const int available = country->seaTransportPoints;
    if (available <= 0)
        return refuse(Format(gStringBase.LookupText("convoy_not_executed:_%s_has_no_sea_transport_points"),
                             country->name));
    if (available < needed) {
        // A production convoy sails whole or not at all, while a supply convoy sails with what
        // points there are and delivers less.
        if (production)
            return refuse(Format(
                gStringBase.LookupText(
                    "convoy_not_executed:_%s_doesn't_have_enough_sea_transport_points_to_execute_this_convoy_(%i_available,_%i_needed)"),
                country->name, available, needed));
        if (result.details == gStringBase.LookupText("details_here...")) result.details.clear();
        result.details += Format(
            gStringBase.LookupText(
                "warning:_%s_doesn't_have_enough_sea_transport_points_to_carry_all_needed_supplies_(%i_available,_%i_needed)._all_available_sea_transport_points_have_been_used._"),
            country->name, available, needed);
        used = available;
    }
    // Must be set before sailing: the raids take their chance and the ceiling of their losses from
    // it.
    result.stpUsed = used;

    // Sailing.
    country->ChangeSTP(-used);
    if (result.details == gStringBase.LookupText("details_here...")) result.details.clear();
    result.details += gStringBase.LookupText("convoy_route:_");
    result.stpLost = 0;
    result.route = path;
    for (size_t i = 0; i < path.size(); ++i) {
        // All nodes on the path are recorded, the two ports included, even those passed after the
        // convoy has been lost.
        graph->Node(path[i]).RecordConvoyOfCountry(countryId);
        ResolveConvoyRaids(countryId, path[i], result, i + 1 == path.size());
    }

    if (result.stpLost < used) {
        result.statusKey = result.stpLost > 0 ? "partial_success" : "success";
        result.status = gStringBase.LookupText(result.stpLost > 0 ? "partial_success" : "success");
        if (production) {
            // Multiply before dividing, or whole-number division would drop the share. With 15
            // used, 4 lost and a load of 30 it gives 11 x 30 / 15 = 22. The sender below pays the
            // full 30, so what the raids took is gone.
            const int delivered = (used - result.stpLost) * convoy.value / used;
            cCountry* receiver = world->Countries().ById(destinationHolder);
            country->ChangeProductionPoints(-convoy.value);
            // There is no receiver when nobody holds the destination.
            if (receiver) receiver->ChangeProductionPoints(delivered);
            result.details += Format(
                gStringBase.LookupText(
                    "convoy_arrives,_carrying_resources_worth_%.1f_production_points._%s_collects_%.1f_pp._"),
                static_cast<double>(delivered), receiver ? receiver->name : std::wstring(), static_cast<double>(delivered));
        } else {
            // Divided by the points needed, not those used, so a shortage lowers the supply just
            // as raids do: 10 needed, 8 used, 2 lost and a full supply of 10 give 6 x 10 / 10 = 6.
            const int supply = (used - result.stpLost) * maxSupply / needed;
            result.details += Format(
                gStringBase.LookupText(
                    "convoy_arrives,_carrying_supplies_worth_%i._%s_and_all_cities_with_land_connection_recieve_supply_%i_unless_their_own_supply_value_is_higher._"),
                supply, destination.GetName(), supply);
            for (cCity* city : group->cities) {
                // The departure check above reads this flag to tell supply brought by sea from
                // supply by land.
                if (entry < city->convoyFlags.size()) city->convoyFlags[entry] = true;
                if (entry >= city->supplyTable.size()) continue;
                const int old = city->supplyTable[entry];
                // A convoy only ever raises a city's supply; an equal or higher one is kept, so
                // several convoys to one group do not add up.
                if (old < supply) {
                    Log(L"%s", Format(gStringBase.LookupText("%s_takes_supply_from_convoy_(%i)_because_its_own_supply_is_lower_(%i)"),
                                      city->GetName(), supply, old));
                    city->supplyTable[entry] = supply;
                } else {
                    Log(L"%s", Format(gStringBase.LookupText(
                                          "%s_does_not_take_supply_from_convoy_(%i)_because_its_own_supply_is_already_higher_(%i)"),
                                      city->GetName(), supply, old));
                }
            }
        }
    } else {
        result.stpLost = used;
        result.details += gStringBase.LookupText("convoy_was_destroyed_and_did_not_reach_its_destination._");
        result.statusKey = "failure";
        result.status = gStringBase.LookupText("failure");
    }
    // The points that survived are only lent and come back at the start of the next run; those
    // lost are not. Of 15 used with 4 lost, 11 return.
    country->seaTransportInConvoys = AddCount(country->seaTransportInConvoys, static_cast<long long>(used) - result.stpLost);
}

void cConvoyTable::ExecuteAllConvoys(int countryId, const std::vector<sTopographyGroup>& groups,
                                     std::vector<sUnitSupplySource>& sources) {
    cUnitWorld* world = UnitWorld();
    cCountry* country = world ? world->Countries().ById(countryId) : nullptr;
    if (!country) return;
    // Most countries have no convoy and nothing lent: nothing to run and nothing to say in the log.
    if (Valid(countryId) && convoys_[static_cast<size_t>(countryId - 1)].empty() && country->seaTransportInConvoys == 0) {
        // Results of an earlier run must go even when there is nothing to sail, or they would be
        // shown as current.
        results_[static_cast<size_t>(countryId - 1)].clear();
        return;
    }
    Log(L"%s", Format(gStringBase.LookupText("executing_all_convoys_for_%s"), country->name));
    Log(L"Dodaje krajowi STPz konwojow wykonanych z poprzedniej tury");
    // Given back before any convoy sails, so the same points can pay for this run. The count is
    // then set to zero because each convoy adds its survivors to it; left alone, the old points
    // would be returned twice.
    if (country->seaTransportInConvoys != 0) country->ChangeSTP(country->seaTransportInConvoys);
    Log(L"Ustawiam krajowi STP uzyte przez konwoje na 0");
    country->seaTransportInConvoys = 0;
    if (!Valid(countryId)) {
        Log(L"ERROR: Wektor konwojow panstw jest za maly (%d elementow), nie ma wpisu dla panstwa o ID %d",
            CountryCount(), countryId);
        return;
    }
    std::vector<sConvoyResult>& results = results_[static_cast<size_t>(countryId - 1)];
    // Emptied first, then filled with one result per convoy in list order, refused ones included,
    // so both lists share an index.
    results.clear();
    std::vector<sConvoy>& list = convoys_[static_cast<size_t>(countryId - 1)];
    for (size_t i = 0; i < list.size(); ++i) {
        sConvoyResult result;
        // The list order matters: earlier convoys spend transport and production points first, and
        // later ones may run short.
        ExecuteConvoy(list[i], result, groups, sources);
        results.push_back(result);
        // The result is kept either way; only the report is left out before the first impulse.
        if (world->ImpulseCounter() <= 0) continue;
        Log(L"Dodawanie raportu o wykonanym konwoju (indeks %d)", static_cast<int>(i));
        const sConvoy& convoy = list[i];
        sReport report;
        report.kind = kReportConvoys;
        report.countryId = countryId;
        // The value printed is the amount ordered, since ExecuteConvoy has restored it by now; a
        // cut made for the trip shows only in the details.
        report.text = Format(L"Convoy with %i of %s from %s to %s\n\nResult: %s\n\nDetails: %s", convoy.value,
                             std::wstring(convoy.type == kConvoyProduction ? L"PP" : L"supply"),
                             convoy.departure ? convoy.departure->GetName() : std::wstring(),
                             convoy.destination ? convoy.destination->GetName() : std::wstring(), result.status,
                             result.details);
        world->AddReport(std::move(report));
    }
}
