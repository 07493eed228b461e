// Convoys at sea: every reason a convoy stays in port, what a supply or production convoy delivers, the raids
// on the way and the sea transport points over two impulses.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "countries/country.h"
#include "framework/string_base.h"
#include "kit/format.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "map/marked_hexes.h"
#include "map/topography.h"
#include "naval_fixture.h"
#include "units/convoy.h"
#include "units/report.h"
#include "units/supply_calculator.h"

namespace {

// The naval world's ports: Home on node 1 (country 1's supply port, full supply) and Far on node 4, handed
// to country 3 (an ally) with Inland joined to it by land. Country 1 has 20 STP and 20 PP; a land unit
// costs 2 STP, a production point 0.5 STP; raids: base chance 30 times 1, 2 or 3; a submarine takes 2-4.
struct sConvoyWorld {
    // Declaration order matters: scope is built on draws, so draws must stand before it, and
    // members are destroyed in reverse, so the table and the scope go before the world they work
    // with.
    cNavalWorld world;
    cScriptedDraws draws{};
    cNavalDrawsScope scope{draws};
    cConvoyTable table;
    cCity* home = nullptr;
    cCity* far = nullptr;
    cCity* inland = nullptr;
    // Group 0 holds Home alone, group 1 holds Far with Inland. A supply convoy feeds the whole
    // group of its destination, and a destination found in no group keeps the convoy in port.
    std::vector<sTopographyGroup> groups;
    std::vector<sUnitSupplySource> sources;

    // Builds a state in which a production convoy from Home to Far sails at once and a supply
    // convoy sails as soon as Serve has given it units to feed, so a test changes just what it is
    // about.
    sConvoyWorld() {
        table.Resize(cTestWorld::kCountries);
        world.map.GetHex(6, 0).controller = 3;
        world.map.GetHex(6, 2).controller = 3;
        // The last argument is the city's supply. Home's 10 just meets the full supply set below,
        // while Far's 3 and Inland's 8 let a test see which cities a delivery raises.
        home = world.AddCity(0, 0, CITY_PORT_SUPPLY, 10);
        home->SetName(L"Home");
        far = world.AddCity(6, 0, CITY_PORT, 3);
        far->SetName(L"Far");
        inland = world.AddCity(6, 2, CITY_REGULAR, 8);
        inland->SetName(L"Inland");
        groups.resize(2);
        groups[0].cities = {home};
        groups[1].cities = {far, inland};
        world.SetAllInt(kSlotFullSupply, 10);
        // The cost has one slot per unit type, so types 0 to 6 all get 2 STP and the type of a
        // served unit does not change the sums.
        for (int type = 0; type <= 6; ++type) world.SetAll(kSlotConvoyStpPerUnit + type, 2.0f);
        world.SetAll(kSlotConvoyStpPerPp, 0.5f);
        world.SetAll(kSlotRaidChanceBase, 30.0f);
        world.SetAll(kSlotRaidFactorLow, 1.0f);
        world.SetAll(kSlotRaidFactorMiddle, 2.0f);
        world.SetAll(kSlotRaidFactorHigh, 3.0f);
        world.SetAll(kSlotRaiderFactor, 1.0f);
        world.SetAllInt(kSlotRaidCommander, 5);
        // The offset selects the ship type. The submarines' scripted draws carry the same bounds:
        // in {2, 4, 2} the draw runs from 2 to 4 and gives 2.
        world.SetAllInt(kSlotRaidLow + 3, 2);
        world.SetAllInt(kSlotRaidHigh + 3, 4);
        world.Country(1).seaTransportPoints = 20;
        world.Country(1).productionPoints = 20.0;
    }
    // A scripted draw left unused fails the test here, so each raid test also proves that the
    // rolls it scripted were really made.
    ~sConvoyWorld() { EXPECT_TRUE(draws.queue.empty()) << draws.queue.size() << " draws left"; }

    // Land units of country 1 drawing supply from Far.
    void Serve(int count) {
        // The units stand on column 7 from row 3 on, so a second call in the same world would
        // reuse the same hexes. Each unit adds 2 STP of need: Serve(3) asks for 6.
        for (int i = 0; i < count; ++i) sources.push_back({world.AddLand(1, 7, 3 + i), far, 1});
    }
    // back() is the new convoy only when the add succeeds, so both cities must be ports. Do not
    // use the reference after adding another convoy for the same owner, as the list may have moved
    // its elements.
    sConvoy& Add(int type, int value, cCity* from, cCity* to, int owner = 1) {
        table.AddConvoyBetween(owner, type, value, from, to, world.units.nextIds);
        return table.ConvoysOf(owner)->back();
    }
    sConvoyResult Run(sConvoy& convoy) {
        sConvoyResult result;
        table.ExecuteConvoy(convoy, result, groups, sources);
        return result;
    }
    cCountry& Owner() { return world.Country(1); }
};

// Expected texts are looked up by key, so rewording a string does not break the tests, while a
// wrong key or a wrong format argument still does.
std::wstring T(const char* key) { return gStringBase.LookupText(key); }

// Every check that keeps a convoy in port, each with its text; nothing is spent.
TEST(ConvoyRun, EachRefusalStaysInPortWithItsReason) {
    // setup spoils one condition after the convoy has been added, and may change the convoy
    // itself. text is a function, so the string is looked up when the case runs and not when the
    // table is built.
    struct sCase {
        const char* name;
        int type;
        std::function<void(sConvoyWorld&, sConvoy&)> setup;
        std::function<std::wstring()> text;
    };
    // Each case starts from a convoy of value 8 from Home to Far that would otherwise sail. The
    // case with 0.9 production points counts as having none, because a convoy carries whole
    // points.
    const sCase cases[] = {
        {"same port", kConvoySupplies, [](sConvoyWorld& w, sConvoy& c) { c.destination = w.home; },
         [] { return T("convoy_not_executed:_departure_city_is_the_same_like_arrival_city!"); }},
        {"neutral at peace", kConvoySupplies, [](sConvoyWorld& w, sConvoy& c) {
             // The convoy stays in country 1's list and only its owner field changes. Country 4
             // gets STP of its own so that a lack of them cannot be the reason for the refusal.
             c.owner = 4;
             w.world.Country(4).seaTransportPoints = 20;
         }, [] {
             return Format(T("convoy_not_executed:_supply_convoys_are_not_executed_for_neutral_countries_not_waging_war_(like_%s),_all_units_owned_by_such_countries_recieve_peace-time_supply_(half_of_max_supply)_automatically."),
                           L"Westholm");
         }},
        {"production from an ally's port", kConvoyProduction,
         [](sConvoyWorld& w, sConvoy&) { w.world.map.GetHex(0, 0).controller = 3; }, [] {
             return Format(T("convoy_not_executed:_for_resource_convoys,_departure_city_must_be_controlled_by_convoy's_owner._%s_is_not_controlled_by_%s."),
                           L"Home", L"Northland");
         }},
        {"enemy destination", kConvoySupplies, [](sConvoyWorld& w, sConvoy&) { w.world.map.GetHex(6, 0).controller = 2; },
         [] { return Format(T("convoy_not_executed:_%s_is_controlled_by_enemy."), L"Far"); }},
        {"production within one country", kConvoyProduction,
         [](sConvoyWorld& w, sConvoy&) { w.world.map.GetHex(6, 0).controller = 1; }, [] {
             return Format(T("convoy_not_executed:_both_%s_and_%s_are_controlled_by_%s._transporting_resources_within_one_country_is_not_needed."),
                           L"Home", L"Far", L"Northland");
         }},
        {"departure of a neutral", kConvoySupplies, [](sConvoyWorld& w, sConvoy&) { w.world.map.GetHex(0, 0).controller = 4; },
         [] {
             return Format(T("convoy_not_executed:_invalid_departure_city._%s_must_be_friendly_controlled_to_serve_as_a_departure_city_for_a_convoy"),
                           L"Home");
         }},
        {"departure short of supply", kConvoySupplies, [](sConvoyWorld& w, sConvoy&) { w.home->supplyTable[0] = 9; },
         [] {
             return Format(T("convoy_not_executed:_invalid_departure_city._%s_must_have_land_connection_with_valid_supply_source_to_serve_as_a_departure_city_for_a_convoy"),
                           L"Home");
         }},
        {"departure supplied by a convoy", kConvoySupplies, [](sConvoyWorld& w, sConvoy&) { w.home->convoyFlags[0] = true; },
         [] {
             // Supply is still the full 10 here, yet the convoy flag alone rules the port out: a
             // city fed by sea cannot pass supply on by a further convoy.
             return Format(T("convoy_not_executed:_invalid_departure_city._%s_must_have_land_connection_with_valid_supply_source_to_serve_as_a_departure_city_for_a_convoy"),
                           L"Home");
         }},
        {"supplies to a neutral", kConvoySupplies, [](sConvoyWorld& w, sConvoy&) { w.world.map.GetHex(6, 0).controller = 4; },
         [] { return T("convoy_not_executed:_cannot_send_supplies_to_enemy_or_neutral_countries"); }},
        {"no sea route", kConvoySupplies, [](sConvoyWorld& w, sConvoy&) { w.world.seaGraph.Node(2).edges.clear(); }, [] {
             // Emptying node 2's own edge list is enough to cut the route 1, 2, 3, 4. The text
             // speaks of straits, but it is also the one given when the graph simply has no way
             // through.
             return Format(T("convoy_not_executed:_there_is_no_sea_connection_between_%s_and_%s_(at_least_one_strait_on_the_way_is_not_friendly_controlled)"),
                           L"Home", L"Far");
         }},
        {"production of 0", kConvoyProduction, [](sConvoyWorld&, sConvoy& c) { c.value = 0; },
         [] { return T("convoy_not_executed:_convoy_cannot_transport_0_production_points"); }},
        {"no production points", kConvoyProduction, [](sConvoyWorld& w, sConvoy&) { w.Owner().productionPoints = 0.9; },
         [] { return Format(T("convoy_not_executed:_%s_has_no_production_points!"), L"Northland"); }},
        {"destination in no group", kConvoySupplies, [](sConvoyWorld& w, sConvoy&) { w.groups.pop_back(); },
         [] { return T("convoy_not_executed:_destination_city_lies_in_no_city_group"); }},
        {"nobody to feed", kConvoySupplies, [](sConvoyWorld& w, sConvoy&) { w.sources.clear(); },
         [] { return T("convoy_not_executed:_there_aren't_any_units_that_could_use_supplies_provided_by_this_convoy!"); }},
        {"no STP", kConvoySupplies, [](sConvoyWorld& w, sConvoy&) { w.Owner().seaTransportPoints = 0; },
         [] { return Format(T("convoy_not_executed:_%s_has_no_sea_transport_points"), L"Northland"); }},
        {"production short of STP", kConvoyProduction, [](sConvoyWorld& w, sConvoy&) { w.Owner().seaTransportPoints = 3; },
         [] {
             // 8 PP at 0.5 STP each need 4 STP, one more than the 3 available. A production convoy
             // then stays in port, whereas a supply convoy sails with whatever STP there are.
             return Format(T("convoy_not_executed:_%s_doesn't_have_enough_sea_transport_points_to_execute_this_convoy_(%i_available,_%i_needed)"),
                           L"Northland", 3, 4);
         }},
    };
    for (const sCase& test : cases) {
        SCOPED_TRACE(test.name);
        // A fresh world for each case keeps one case's damage out of the next.
        sConvoyWorld w;
        w.Serve(2);
        sConvoy& convoy = w.Add(test.type, 8, w.home, w.far);
        test.setup(w, convoy);
        // Read after setup, because setup may change both the owner and the owner's STP; the check
        // below then proves that the refused run took none.
        const int stp = w.world.Country(convoy.owner).seaTransportPoints;
        const sConvoyResult result = w.Run(convoy);
        // statusKey is the bare key that code can compare, status is its looked-up text; both have
        // to name the same outcome.
        EXPECT_EQ(result.statusKey, "convoy_not_executed");
        EXPECT_EQ(result.status, T("convoy_not_executed"));
        EXPECT_EQ(result.details, test.text());
        EXPECT_EQ(result.stpUsed, 0);
        EXPECT_EQ(w.world.Country(convoy.owner).seaTransportPoints, stp);
        // A refusal must leave the destination as it was: Far keeps its supply of 3 and is not
        // marked as fed by sea.
        EXPECT_EQ(w.far->supplyTable[0], 3);
        EXPECT_FALSE(w.far->convoyFlags[0]);
    }
}

TEST(ConvoyRun, SupplyConvoyShortOfStpSailsWithAllItHasAndFeedsTheWholeGroup) {
    sConvoyWorld w;
    w.Serve(3);                      // 6 STP of need, below the value 8
    w.Owner().seaTransportPoints = 4;
    sConvoy& convoy = w.Add(kConvoySupplies, 8, w.home, w.far);
    const sConvoyResult result = w.Run(convoy);
    EXPECT_EQ(result.statusKey, "success");
    EXPECT_EQ(result.cargo, Format(T("supply_for_%i_units"), 3));
    EXPECT_EQ(result.stpNeeded, 6);
    EXPECT_EQ(result.stpUsed, 4);
    EXPECT_NE(result.details.find(Format(T("warning:_%s_doesn't_have_enough_sea_transport_points_to_carry_all_needed_supplies_(%i_available,_%i_needed)._all_available_sea_transport_points_have_been_used._"),
                                         L"Northland", 4, 6)),
              std::wstring::npos);
    // The route lists sea node ids with both ports included, from departure to destination.
    EXPECT_EQ(result.route, (std::vector<int>{1, 2, 3, 4}));
    // S = 4 x 10 / 6 = 6: Far rises from 3, Inland keeps its 8; both are marked as fed by sea.
    EXPECT_EQ(w.far->supplyTable[0], 6);
    // Supply brought by sea never lowers a city: Inland's 8 is above the 6 delivered and stays.
    EXPECT_EQ(w.inland->supplyTable[0], 8);
    EXPECT_TRUE(w.far->convoyFlags[0]);
    EXPECT_TRUE(w.inland->convoyFlags[0]);
    // Home lies in the other group, so sending the convoy does not mark it as fed by sea.
    EXPECT_FALSE(w.home->convoyFlags[0]);
    // Used STP are moved, not destroyed: the 4 leave the free points and are held as points in
    // convoys.
    EXPECT_EQ(w.Owner().seaTransportPoints, 0);
    EXPECT_EQ(w.Owner().seaTransportInConvoys, 4);
    for (int node : {1, 2, 3, 4}) EXPECT_TRUE(w.world.seaGraph.Node(node).HadConvoyOfCountry(1)) << node;
    // The run reads the order's value and leaves it alone, so the same order can be carried out
    // again in the next impulse.
    EXPECT_EQ(convoy.value, 8);
}

TEST(ConvoyRun, ProductionConvoyCarriesWhatTheCountryHasAndKeepsItsValue) {
    sConvoyWorld w;
    // Only whole points travel: 4.7 gives a cargo of 4, which at 0.5 STP per point needs 2 STP,
    // and 0.7 stays with the country.
    w.Owner().productionPoints = 4.7;
    sConvoy& convoy = w.Add(kConvoyProduction, 10, w.home, w.far);
    const sConvoyResult result = w.Run(convoy);
    EXPECT_EQ(result.statusKey, "success");
    EXPECT_EQ(result.cargo, Format(T("resources_(%i_pp)"), 4));
    EXPECT_EQ(result.stpNeeded, 2);
    // rfind with position 0 returning 0 means that the details begin with this note; text may
    // follow it.
    EXPECT_EQ(result.details.rfind(Format(T("note:_this_convoy_was_supposed_to_carry_resources_worth_%i_pp,_while_%s_has_only_%i_pp._amount_of_pp_carried_by_convoy_has_been_set_to_%i._"),
                                          10, L"Northland", 4, 4),
                                   0),
              0u);
    EXPECT_NEAR(w.Owner().productionPoints, 0.7, 1e-9);
    EXPECT_NEAR(w.world.Country(3).productionPoints, 4.0, 1e-9);
    EXPECT_EQ(convoy.value, 10);
    // Production convoys feed nobody.
    EXPECT_EQ(w.far->supplyTable[0], 3);
}

TEST(ConvoyRun, RaidedProductionConvoyCostsTheWholeValueAndDeliversTheShareThatArrives) {
    sConvoyWorld w;
    w.world.War(1, 2);
    // A fleet added without the third argument attacks as one body: a single roll decides for all
    // its ships, and each of them then takes its own draw of STP.
    cFleet* fleet = w.world.AddFleet(2, 2);
    w.world.AddShip(fleet, kSubmarine);
    w.world.AddShip(fleet, kSubmarine);
    // 10 PP need 5 STP; the fleet in node 2 finds it (chance 30) and its two boats take 2 + 2 of them.
    w.draws.queue = {{1, 1, 1}, cScriptedDraws::Percent(30), {2, 4, 2}, {2, 4, 2}};
    sConvoy& convoy = w.Add(kConvoyProduction, 10, w.home, w.far);
    const sConvoyResult result = w.Run(convoy);
    EXPECT_EQ(result.statusKey, "partial_success");
    EXPECT_EQ(result.stpUsed, 5);
    EXPECT_EQ(result.stpLost, 4);
    EXPECT_NE(result.details.find(L"\n>>> Inner Sea [ATTACKED by enemy FLEET (2 ships), lost 4 STP]\n"), std::wstring::npos);
    ASSERT_EQ(result.raids.size(), 1u);
    EXPECT_EQ(result.raids[0].fleetId, fleet->id);
    // The sender pays for the whole cargo, 20 - 10 = 10, even though 4 of the 5 STP were sunk on
    // the way.
    EXPECT_NEAR(w.Owner().productionPoints, 10.0, 1e-9);
    EXPECT_NEAR(w.world.Country(3).productionPoints, 2.0, 1e-9);  // 1 x 10 / 5
    // Just the 1 STP that arrived is held in convoys. Sunk points are not counted there, so they
    // cannot come back later.
    EXPECT_EQ(w.Owner().seaTransportInConvoys, 1);
}

TEST(ConvoyRun, RaidChanceGrowsWithTheCargoLeft) {
    const struct {
        int used, lost, chance;
    } cases[] = {{10, 0, 30}, {11, 0, 60}, {20, 0, 60}, {21, 0, 90}, {21, 11, 30}, {25, 5, 60}, {25, 4, 90}};
    // The loop never names w, but RaidChance gets nothing except the result, so the base of 30 and
    // the factors 1, 2 and 3 must come from this world.
    sConvoyWorld w;
    for (const auto& test : cases) {
        sConvoyResult result;
        result.stpUsed = test.used;
        result.stpLost = test.lost;
        EXPECT_EQ(RaidChance(result), test.chance) << test.used << " - " << test.lost;
    }
}

TEST(ConvoyRun, DestroyedConvoyMeetsNoMoreRaidersAndAPortNeverRaids) {
    sConvoyWorld w;
    w.world.War(1, 2);
    w.Serve(1);  // 2 STP
    // The third argument 1 makes the ships raid singly. The fleet roll comes first, and after a
    // miss each ship is asked for itself, until one of them has destroyed the convoy.
    cFleet* first = w.world.AddFleet(2, 2, 1);
    w.world.AddShip(first, kSubmarine);
    w.world.AddShip(first, kSubmarine);
    w.world.AddShip(w.world.AddFleet(2, 3, 1), kSubmarine);  // in the next zone: never rolls
    w.world.AddShip(w.world.AddFleet(2, 1, 1), kSubmarine);  // in the departure port: never rolls
    // In node 2 the fleet roll misses, then the first raider takes all 2 STP; the second raider is not asked.
    w.draws.queue = {{1, 1, 1}, cScriptedDraws::Percent(31), cScriptedDraws::Percent(30), {2, 4, 4}};
    sConvoy& convoy = w.Add(kConvoySupplies, 8, w.home, w.far);
    const sConvoyResult result = w.Run(convoy);
    EXPECT_EQ(result.statusKey, "failure");
    EXPECT_EQ(result.cargo, T("supply_for_1_unit")) << "one unit is not \"1 units\"";
    EXPECT_EQ(result.stpUsed, 2);
    // The draw of 4 exceeds the 2 STP carried, and the loss is capped at what was there.
    EXPECT_EQ(result.stpLost, 2);
    // The rest of the route is still listed after the convoy is gone, without any attack on the
    // later nodes.
    EXPECT_NE(result.details.find(L"\n>>> Inner Sea [ATTACKED by enemy RAIDER, lost 2 STP]\n>>> Outer Sea\n>>> Far Harbour\n"),
              std::wstring::npos);
    EXPECT_NE(result.details.find(T("convoy_was_destroyed_and_did_not_reach_its_destination._")), std::wstring::npos);
    EXPECT_EQ(w.far->supplyTable[0], 3);
    EXPECT_EQ(w.Owner().seaTransportPoints, 18);
    // Nothing arrived, so nothing is held for the next impulse: the 2 STP are lost for good.
    EXPECT_EQ(w.Owner().seaTransportInConvoys, 0);
}

TEST(ConvoyRun, CommanderSkillRaisesARaidersChance) {
    sConvoyWorld w;
    w.world.War(1, 2);
    w.Serve(2);
    cJednostkaMorska* boat = w.world.AddShip(w.world.AddFleet(2, 2, 1), kSubmarine);
    // With the base chance of 30 the roll of 40 below would miss, so the loss proves that the
    // commander's bonus was added.
    w.world.AddCommander(2, 2, 2, 0, boat);
    // 30 + 2 x 5 = 40: a roll of 40 hits.
    w.draws.queue = {{1, 1, 1}, cScriptedDraws::Percent(100), cScriptedDraws::Percent(40), {2, 4, 2}};
    sConvoy& convoy = w.Add(kConvoySupplies, 8, w.home, w.far);
    EXPECT_EQ(w.Run(convoy).stpLost, 2);
}

TEST(ConvoyRun, StpLentToConvoysComeBackAtTheNextRunAndReportsAreWritten) {
    sConvoyWorld w;
    w.world.War(1, 2);
    w.world.impulse = 3;
    w.Serve(3);  // 6 STP
    cFleet* fleet = w.world.AddFleet(2, 3);
    w.world.AddShip(fleet, kSubmarine);
    w.Add(kConvoySupplies, 8, w.home, w.far);
    // An order from Home to Home is accepted into the table and refused when it runs, which gives
    // a second result and a second report.
    w.Add(kConvoySupplies, 8, w.home, w.home);
    w.draws.queue = {{1, 1, 1}, cScriptedDraws::Percent(1), {2, 4, 2}};
    w.table.ExecuteAllConvoys(1, w.groups, w.sources);
    // The first convoy takes 6 of the 20 STP. The submarine sinks 2 of them, so 4 are held in
    // convoys; the refused one costs nothing.
    EXPECT_EQ(w.Owner().seaTransportPoints, 14);
    EXPECT_EQ(w.Owner().seaTransportInConvoys, 4);
    ASSERT_EQ(w.table.ResultsOf(1)->size(), 2u);
    EXPECT_EQ((*w.table.ResultsOf(1))[1].statusKey, "convoy_not_executed");
    std::vector<int> kinds;
    for (const sReport& report : w.world.reports) kinds.push_back(report.kind);
    // The raider's owner is told of its raids first, then each convoy gets its own report, the
    // refused one included.
    EXPECT_EQ(kinds, (std::vector<int>{kReportRaids, kReportConvoys, kReportConvoys}));
    EXPECT_EQ(w.world.reports[0].countryId, 2);
    EXPECT_EQ(w.world.reports[0].text, L"Fleet 1 attacked convoys on Outer Sea, inflicted 2 STP loss");
    EXPECT_EQ(w.world.reports[1].text.rfind(L"Convoy with 8 of supply from Home to Far\n\nResult: " + T("partial_success"), 0), 0u);
    // Next impulse: the 4 that arrived come back before the convoys sail again.
    w.far->convoyFlags[0] = false;
    w.draws.queue = {{1, 1, 1}, cScriptedDraws::Percent(100)};
    w.table.ExecuteAllConvoys(1, w.groups, w.sources);
    // 14 free and 4 returned make 18, less 6 for the new run gives 12. Free and held points now
    // add up to 18 instead of 20, the 2 sunk earlier being gone.
    EXPECT_EQ(w.Owner().seaTransportPoints, 12);
    EXPECT_EQ(w.Owner().seaTransportInConvoys, 6);
    // The results are those of the latest run: the list is replaced and does not grow to 4.
    EXPECT_EQ(w.table.ResultsOf(1)->size(), 2u);
}

}  // namespace

namespace {

// Creating convoys: the node checks in their order with their lines, what the computer's supply convoy
// carries, and which ports the window marks.
TEST(ConvoyCreate, NodeChecksComeInOrderWithTheirLines) {
    sConvoyWorld w;
    w.world.seaGraph.Node(3).type = SEA_NODE_PORT;  // a port node with no city on its main hex
    // In {0, 9} neither node exists, and the line expected is the departure's. The last two cases
    // use nodes that do exist but reach the check for a port city.
    const struct {
        int from, to;
        const wchar_t* line;
    } cases[] = {
        {0, 9, L"ERROR: New convoy has departure sea node with ID=0, there's no such sea node!"},
        {1, 5, L"ERROR: New convoy has destination sea node with ID=5, there's no such sea node!"},
        {3, 4, L"ERROR: New convoy has departure sea node with ID=3, there's no port city for this sea node!"},
        {1, 3, L"ERROR: New convoy has destination sea node with ID=3, there's no port city for this sea node!"},
    };
    for (const auto& c : cases) {
        // One log per case, so a line written by an earlier case cannot satisfy a later check.
        CapturedLog log;
        EXPECT_EQ(w.table.CreateConvoyBetweenSeaNodes(c.from, c.to, 1, w.world.units.nextIds), -1) << c.from;
        EXPECT_TRUE(log.Contains(c.line)) << c.from;
    }
    EXPECT_TRUE(w.table.ConvoysOf(1)->empty());
    const int id = w.table.CreateConvoyBetweenSeaNodes(1, 4, 1, w.world.units.nextIds);
    ASSERT_GT(id, 0);
    const sConvoy& made = w.table.ConvoysOf(1)->back();
    EXPECT_EQ(made.id, id);
    EXPECT_EQ(made.departure, w.home);
    EXPECT_EQ(made.destination, w.far);
    // A convoy created from two nodes starts without cargo; unlike CreateConvoy below, this call
    // does not work out a value.
    EXPECT_EQ(made.value, 0);
    EXPECT_EQ(made.departurePortSize, 5);
}

TEST(ConvoyCreate, TheComputersConvoyCarriesWhatTheDestinationLacks) {
    sConvoyWorld w;
    EXPECT_GT(w.table.CreateConvoy(w.home, w.far, 1, w.world.units.nextIds), 0);
    EXPECT_EQ(w.table.ConvoysOf(1)->back().value, 7);  // 10 less Far's 3
    // 10 less 12 would be negative. The value is held at 0, the convoy is still created, and the
    // log gets a line about it.
    w.far->supplyTable[0] = 12;
    CapturedLog log;
    EXPECT_GT(w.table.CreateConvoy(w.home, w.far, 1, w.world.units.nextIds), 0);
    EXPECT_EQ(w.table.ConvoysOf(1)->back().value, 0);
    EXPECT_TRUE(log.Contains(L"Znowu k*wa jakis konwoj z wartoscia <= 0"));
    // Inland is no port, so the convoy is refused with -1 and the last one stays the convoy to
    // Far.
    EXPECT_EQ(w.table.CreateConvoy(w.home, w.inland, 1, w.world.units.nextIds), -1);
    EXPECT_TRUE(w.table.HasConvoyTo(w.far, 1));
    EXPECT_FALSE(w.table.HasConvoyTo(w.far, 2));
    EXPECT_FALSE(w.table.HasConvoyTo(w.home, 1));
}

TEST(ConvoyCreate, TheWindowMarksTheFriendsPortsAndANeutralNone) {
    sConvoyWorld w;
    auto marked = [&](int column, int row) { return (w.world.map.GetHex(column, row).highlightBits & 0x8000) != 0; };
    EXPECT_EQ(w.table.MarkFriendlyPorts(1), 4);
    EXPECT_TRUE(marked(0, 0));
    EXPECT_TRUE(marked(6, 0));  // an ally's port
    // The result is 4 again although Home has lost its mark, so it does not tell how many ports
    // were marked.
    EXPECT_EQ(w.table.MarkConvoyDestinations(1, 1), 4);
    EXPECT_FALSE(marked(0, 0));  // not back to the departure
    EXPECT_TRUE(marked(6, 0));
    // A neutral has no friendly port to start from here, and the call still clears the marks left
    // by the previous one.
    w.table.MarkFriendlyPorts(4);
    EXPECT_FALSE(marked(0, 0));
    EXPECT_FALSE(marked(6, 0));
    // A neutral sends to any port of a country it is not at war with.
    EXPECT_EQ(w.table.MarkConvoyDestinations(4, 1), 4);
    EXPECT_TRUE(marked(6, 0));
}

// The departure's click selected its sea zone and the zones linked to it: the destinations' marks replace
// those, so every hex drawn marked is a port the pick takes, and no sea hex it would refuse.
TEST(ConvoyCreate, OnlyThePortsAPickTakesAreMarked) {
    sConvoyWorld w;
    cMap& map = w.world.map;
    const struct {
        int column, row;
        int32_t bits;
    } selection[] = {{1, 0, 0x4000}, {2, 0, kLinkedSeaZoneBit}, {3, 0, kLinkedSeaZoneBit | 0x4000}, {0, 0, 1}};
    for (const auto& s : selection) map.GetHex(s.column, s.row).SetHighlight(map, s.bits, -1);
    ASSERT_EQ(w.table.MarkConvoyDestinations(1, 1), 4);
    int ports = 0;
    for (const sHex& hex : map.Hexes()) {
        // Apart from bit 1 and the port mark 0x8000, any bit left over from the selection fails
        // the check on its hex.
        EXPECT_EQ(hex.highlightBits & ~(1 | 0x8000), 0) << hex.column << "," << hex.row;
        ports += (hex.highlightBits & 0x8000) != 0;
    }
    // Without this the loop above would also pass on a map where nothing had been marked.
    EXPECT_GE(ports, 1);
    EXPECT_NE(map.GetHex(0, 0).highlightBits & 1, 0) << "the selected hex's own mark stays";
}

}  // namespace
