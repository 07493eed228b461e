// The effects of events on the world, run on the small fixture scenario: the computer player's directives, the
// map and weather, new units, and the removal, freezing and transfer of units, each with its refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "countries/country.h"
#include "events/event_methods.h"
#include "events/world_changes.h"
#include "events/world_effects.h"
#include "game/sim_harness.h"
#include "kit/game_lock.h"
#include "kit/helpers.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "map/sea_graph.h"
#include "scenario_fixture.h"
#include "tests/game/game_fixture.h"
#include "units/commander.h"
#include "units/fleet.h"
#include "units/report.h"
#include "units/unit.h"

namespace {

constexpr int kLine = 7;

// The fixture scenario (12 x 8 hexes, five countries, three ports and two sea zones, fleets 1 and 2) as a new
// game, with the log captured.
struct WorldGame {
    // Must stay declared before the game: members are built in this order and destroyed in
    // reverse, so the fixture is there when the constructor loads the scenario and outlives the
    // game.
    FixtureFolder fixture;
    cLoadedGame game;
    // The flag is false for a scenario. The tests that reload a saved game pass true.
    WorldGame() { game.Load(kFixtureScenario, false); }

    cGame& G() { return *game; }
    // Builds an effect from plain values and hands it to RunWorldEffect under the game lock. True
    // does not mean that something changed: an effect that finds nothing to do also gives true,
    // and false stands for a refusal or a method that is not a world effect. Tests that care about
    // the result must therefore look at the world itself.
    bool Run(const std::wstring& method, std::initializer_list<double> params, const std::wstring& text = L"") {
        sEventEffect effect;
        effect.line = kLine;
        effect.method = method;
        size_t k = 0;
        // Values fill the parameters from param0 upwards, and those not given keep what a new
        // sEventEffect holds. Nothing limits k here, so a list must not be longer than the
        // effect's parameter array.
        for (double value : params) effect.param[k++] = value;
        effect.paramString[0] = text;
        GameLockGuard lock(__FILE__, __LINE__);
        return RunWorldEffect(G(), effect);
    }
    sHex& Hex(int column, int row) { return G().map->GetHex(column, row); }
    // ById is dereferenced unchecked, so the tests may ask only for countries the fixture has.
    sCountryAiData& Ai(int country) { return G().countries.ById(country)->aiData; }
    cCity* City(int column, int row) { return Hex(column, row).city; }
    // Borrows the simulation harness for its invariant check alone. The result holds one text for
    // each broken rule, so tests compare it with an empty list and a failure prints what broke.
    std::vector<std::wstring> Broken() {
        cSimHarness harness(G(), 1, {});
        GameLockGuard lock(__FILE__, __LINE__);
        return harness.CheckInvariants();
    }
    // Counts by exact name over the land units on the map, the two lists of carried units, the
    // pool and the air units. Ships are not looked at, so a count of 0 says nothing about a ship.
    // A unit standing in two of the lists would count twice, which makes an expected 1 a check for
    // double entries too.
    int Count(const std::wstring& name) {
        int n = 0;
        for (const cJednostkaLadowa* unit : G().units.landUnits) n += unit->GetName() == name;
        for (const cJednostkaLadowa* unit : G().units.landUnitsOnTransports) n += unit->GetName() == name;
        for (const cJednostkaLadowa* unit : G().units.landUnitsOnAmphibious) n += unit->GetName() == name;
        for (const cJednostka* unit : G().units.landAirPool) n += unit->GetName() == name;
        for (const cJednostkaLotnicza* unit : G().units.airUnits) n += unit->GetName() == name;
        return n;
    }
    // Searches by ID on each call and gives null once the fleet is gone. Ask again after an effect
    // that can sink or remove ships rather than keeping the pointer.
    cFleet* Fleet(int id) {
        for (cFleet* fleet : G().fleets)
            if (fleet->id == id) return fleet;
        return nullptr;
    }
};

// Packs each pair into one number that the test framework can compare and print: a zone 2 entry
// with value 5 becomes 2 * 100 + 5 = 205. The packing is unambiguous while the second value stays
// within 0-99.
std::vector<int> ZoneIds(const std::vector<sCountryAiData::sPair>& pairs) {
    std::vector<int> out;
    for (const auto& p : pairs) out.push_back(p.a * 100 + p.b);
    return out;
}

}  // namespace

// Each directive list has its own rule for duplicates and for order. The lists are compared whole
// where possible, so that an entry too many or in the wrong place fails as well.
TEST(WorldEffects, DirectivesKeepTheirListRules) {
    WorldGame w;
    sCountryAiData& ai = w.Ai(2);
    // Twice the same city: listed once; twice the same target: twice, and one removal takes both.
    EXPECT_TRUE(w.Run(L"AI.AddDoNotAttackCity", {2, 1, 1}));
    EXPECT_TRUE(w.Run(L"AI.AddDoNotAttackCity", {2, 1, 1}));
    EXPECT_EQ(ai.doNotAttackCities, std::vector<cCity*>{w.City(1, 1)});
    // A hex on the map without a city is no refusal: the effect gives true and adds nothing. A hex
    // off the map is refused, as a later test shows.
    EXPECT_TRUE(w.Run(L"AI.AddDoNotAttackCity", {2, 0, 0}));  // no city there
    EXPECT_EQ(ai.doNotAttackCities.size(), 1u);
    EXPECT_TRUE(w.Run(L"AI.RemoveDoNotAttackCity", {2, 1, 1}));
    EXPECT_TRUE(ai.doNotAttackCities.empty());
    // The targets are counted relative to what the list already holds, since this list is not
    // cleared first.
    const size_t targets = ai.currentTargets.size();
    EXPECT_TRUE(w.Run(L"AI.AddInvasionTarget", {2, 3, 4, -1}));
    EXPECT_TRUE(w.Run(L"AI.AddInvasionTarget", {2, 3, 4, 5}));
    EXPECT_EQ(ai.currentTargets.size(), targets + 2);
    // Removal names only the hex, so both entries go although their last parameters, -1 and 5,
    // differ.
    EXPECT_TRUE(w.Run(L"AI.RemoveInvasionTarget", {2, 3, 4}));
    EXPECT_EQ(ai.currentTargets.size(), targets);
    // A patrol entry for zone 2 updated, not doubled; removed once.
    ai.seaZonesToPatrol.clear();
    EXPECT_TRUE(w.Run(L"AI.AddSeaZoneToPatrolList", {2, 2, 3}));
    // The zone is the key: the second call replaces 3 with 5 in the existing entry, which leaves
    // the single pair 205.
    EXPECT_TRUE(w.Run(L"AI.AddSeaZoneToPatrolList", {2, 2, 5}));
    EXPECT_EQ(ZoneIds(ai.seaZonesToPatrol), std::vector<int>{205});
    EXPECT_TRUE(w.Run(L"AI.RemoveSeaZoneFromPatrolList", {2, 2}));
    EXPECT_TRUE(ai.seaZonesToPatrol.empty());
    // A front port goes first; duplicates allowed; one removal takes every copy.
    ai.obligatorySeaInvasionTargets.clear();
    EXPECT_TRUE(w.Run(L"AI.AddPortForObligatoryInvasion", {2, 8, 1, 0}));
    // The last parameter 1 puts the port at the front. The list goes from [(8,1)] to [(4,6),
    // (8,1)], and the next call, with 0, appends a second (8,1).
    EXPECT_TRUE(w.Run(L"AI.AddPortForObligatoryInvasion", {2, 4, 6, 1}));
    EXPECT_TRUE(w.Run(L"AI.AddPortForObligatoryInvasion", {2, 8, 1, 0}));
    EXPECT_EQ(ai.obligatorySeaInvasionTargets, (std::vector<cCity*>{w.City(4, 6), w.City(8, 1), w.City(8, 1)}));
    EXPECT_TRUE(w.Run(L"AI.RemovePortForObligatoryInvasion", {2, 8, 1}));
    EXPECT_EQ(ai.obligatorySeaInvasionTargets, std::vector<cCity*>{w.City(4, 6)});
    // Countries to press keep duplicates; garrisons do not.
    ai.countriesToPress.clear();
    EXPECT_TRUE(w.Run(L"AI.AddCountryToPress", {2, 1}));
    EXPECT_TRUE(w.Run(L"AI.AddCountryToPress", {2, 1}));
    EXPECT_EQ(ai.countriesToPress, (std::vector<int>{1, 1}));
    ai.extraCitiesToGarrison.clear();
    EXPECT_TRUE(w.Run(L"AI.AddExtraCityToGarrison", {2, 9, 3}));
    EXPECT_TRUE(w.Run(L"AI.AddExtraCityToGarrison", {2, 9, 3}));
    EXPECT_EQ(ai.extraCitiesToGarrison, std::vector<cCity*>{w.City(9, 3)});
}

// Runs all the setters on one country before checking any field, so a setter that writes into
// another's field shows up too. The values differ from row to row for the same reason.
TEST(WorldEffects, DirectiveValuesAndBooleans) {
    WorldGame w;
    sCountryAiData& ai = w.Ai(3);
    // The braced parameter lists live as long as this table, because initializing the aggregate
    // extends the arrays behind them. Rows copied out of it would not keep those arrays alive.
    const struct {
        const wchar_t* method;
        std::initializer_list<double> params;
    } effects[] = {
        {L"AI.SetMakesSeaInvasionsParameter", {3, 0.5}},       // a real compared with 0: on
        {L"AI.TransportUnitsToFrontsBySea", {3, 0.5}},         // truncated first: off
        {L"AI.SetMaxNumberOfFrontsForSeaInvasion", {3, 4}},
        {L"AI.SetDesiredStrategicMovementPoints", {3, 7}},
        {L"AI.SetDesiredTechLevel", {3, 0, 3}},
        {L"AI.SetDesiredTechLevel", {3, 6, 2}},
        {L"AI.SetMultipleSideAttackPreferences", {3, 1, 2, 3}},
        {L"AI.SetOneSideAttackPreferences", {3, 4, 5, 6}},
        {L"AI.SetFortLevelToHoldAtAllCost", {3, 8}},
        {L"Country.NewUnitPurchasePreferences", {3, 1, 40}},
        {L"Country.NewUnitPurchasePreferences", {3, 14, 41}},
        {L"Country.SetMaxSafeMoveCost", {3, 9}},
        {L"Country.SetDesiredLandForcesStructure", {3, 5, 33}},
        {L"Country.SetMinRatioToPatchFront", {3, 1.5}},
        {L"Country.SetMaxUnitCountOnFront", {3, 11}},
        {L"Country.SetMaxCoveringUnitDistance", {3, 4}},
        {L"Country.ChangeAICarrierTargetsPriorities", {3, 9, 77}},
    };
    for (const auto& e : effects) EXPECT_TRUE(w.Run(e.method, e.params)) << e.method;
    // The same 0.5 gives two answers: here it is compared with 0 as a real and counts as on, while
    // in the next check it is truncated to 0 first and counts as off.
    EXPECT_TRUE(ai.makesSeaInvasions);
    EXPECT_FALSE(ai.transportsUnitsToFrontsBySea);
    EXPECT_EQ(ai.maxFrontsForSeaInvasion, 4);
    EXPECT_EQ(ai.desiredStrategicMovementPoints, 7);
    // Technologies are numbered from 0, so parameter 0 lands in entry 0 and 6 in entry 6, the two
    // ends of the accepted range.
    EXPECT_EQ(ai.desiredTechLevels[0], 3);
    EXPECT_EQ(ai.desiredTechLevels[6], 2);
    EXPECT_EQ(ai.multipleSideAttackPreferences, (std::array<int, 3>{1, 2, 3}));
    EXPECT_EQ(ai.oneSideAttackPreferences, (std::array<int, 3>{4, 5, 6}));
    EXPECT_EQ(ai.fortLevelToHoldAtAllCost, 8);
    // Positions are numbered from 1, unlike technologies: position 1 is entry 0 and position 14 is
    // entry 13. The land structure (5 to entry 4) and the carrier targets (9 to entry 8) follow
    // the same rule.
    EXPECT_EQ(ai.newUnitPurchasePreferences[0], 40);
    EXPECT_EQ(ai.newUnitPurchasePreferences[13], 41);
    EXPECT_EQ(ai.maxSafeMoveCost, 9);
    EXPECT_EQ(ai.desiredLandForcesStructure[4], 33);
    EXPECT_FLOAT_EQ(ai.minRatioToPatchFront, 1.5f);
    EXPECT_EQ(ai.maxUnitCountOnFront, 11);
    EXPECT_EQ(ai.maxCoveringUnitDistance, 4);
    EXPECT_EQ(ai.carrierTargetsPriorities[8], 77);
    // The carrier priorities for all: every country, whoever the event belongs to.
    EXPECT_TRUE(w.Run(L"Country.SetAICarrierTargetsPriorities", {1, 2, 3, 4, 5, 6, 7, 8, 9}));
    for (const auto& country : w.G().countries)
        EXPECT_EQ(country->aiData.carrierTargetsPriorities, (std::array<int, 9>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// Runs effects with a parameter that names nothing or lies out of range. Each must give false, log
// its own reason and leave the world, the directives and the ID counters as they were.
TEST(WorldEffects, ParametersThatNameNothingRefuseTheEffect) {
    WorldGame w;
    const sCountryAiData before = w.Ai(1);
    // The values mostly sit just past a limit: 0 and 15 for positions 1-14, or column 12 and row 8
    // on a map of 12 x 8. Fort level 256 is there because the field is a uint8_t: narrowed before
    // the check it would turn into a valid 0, so the range has to be tested on the wide value.
    const struct {
        const wchar_t* method;
        std::initializer_list<double> params;
        const wchar_t* why;
    } cases[] = {
        {L"AI.SetDesiredTechLevel", {1, 7, 2}, L"param1 names no technology (7)"},
        {L"AI.SetDesiredTechLevel", {1, -1, 2}, L"param1 names no technology (-1)"},
        {L"Country.NewUnitPurchasePreferences", {1, 0, 5}, L"param1 is no position 1-14 (0)"},
        {L"Country.NewUnitPurchasePreferences", {1, 15, 5}, L"param1 is no position 1-14 (15)"},
        {L"Country.SetDesiredLandForcesStructure", {1, 6, 5}, L"param1 is no position 1-5 (6)"},
        {L"Country.ChangeAICarrierTargetsPriorities", {1, 10, 5}, L"param1 is no position 1-9 (10)"},
        {L"AI.AddCountryToPress", {1, 6}, L"param1 names no country (6)"},
        {L"AI.AddCountryToPress", {0, 2}, L"param0 names no country (0)"},
        {L"AI.AddSeaZoneToPatrolList", {1, 3, 1}, L"param1 names no sea zone (3)"},  // a port
        {L"AI.AddSeaZoneToPatrolList", {1, 9, 1}, L"param1 names no sea zone (9)"},
        {L"AI.AddDoNotAttackCity", {1, 12, 0}, L"param1 and param2 name no hex of the map (12, 0)"},
        {L"AI.AddPortForObligatoryInvasion", {1, 1, 1, 0}, L"the city at (1, 1) is no port"},
        {L"Hex.SetFortLevel", {-1, 0, 3}, L"param0 and param1 name no hex of the map (-1, 0)"},
        {L"Hex.SetFortLevel", {0, 0, 12}, L"fort level 12 lies outside 0-9"},
        {L"Hex.SetFortLevel", {0, 0, 256}, L"fort level 256 lies outside 0-9"},
        {L"Hex.SetFortLevel", {0, 0, -1}, L"fort level -1 lies outside 0-9"},
        {L"City.SetType", {1, 1, 5}, L"city type 5 lies outside 0-4"},
        {L"City.SetType", {1, 1, 2}, L"the city at (1, 1) has no sea node to be a port"},
        {L"City.SetType", {8, 1, 1}, L"the port at (8, 1) cannot become a city without a port"},
        {L"Port.SetSize", {1, 5}, L"param0 names no port (1)"},  // a sea zone
        {L"Port.ChangeSize", {6, 5}, L"param0 names no port (6)"},
        {L"HexStripe.ChangeControllerAndOwner", {0, 0, 2, 9}, L"param3 names no country (9)"},
        // Every digit of a value beyond what a save holds.
        {L"HexStripe.ChangeControllerAndOwner", {0, 0, 1000001, 2}, L"param2 lies outside -1000000 to 1000000 (1000001)"},
        {L"HexStripe.ChangeControllerAndOwner", {0, 0, -1000000.5, 2},
         L"param2 lies outside -1000000 to 1000000 (-1000000.5)"},
        // The map's own refusal, named with the effect's line too.
        {L"HexStripe.ChangeControllerAndOwner", {3, 6, 3, 2},
         L"a stripe of 3 hexes down from (3, 6) for country 2 is empty, leaves the map or names no country; nothing "
         L"changed"},
        {L"Country.ChangeTerritoryControllerOwnerAndOriginalOwner", {1, 0}, L"param1 names no country (0)"},
        {L"View.CenterAt", {0, 8}, L"param0 and param1 name no hex of the map (0, 8)"},
        {L"Hex.AddLandUnit", {0, 0, 1, 7, 1, 100}, L"param3 names no land unit type (7)"},
        {L"Hex.AddLandUnit", {0, 0, 1, 0, 6, 100}, L"param4 is no unit level 1-5 (6)"},
        {L"Hex.AddLandUnit", {0, 0, 1, 0, 1, 0}, L"strength 0 lies outside 1-100"},
        {L"Hex.AddLandUnit", {-1, 0, 1, 0, 1, 50}, L"param0 and param1 name no hex of the map (-1, 0)"},
        {L"Hex.AddAirUnit", {1, 0, 0, 4, 1, 5}, L"param3 names no air unit type (4)"},
        {L"Hex.AddNavalUnit", {1, 46}, L"param1 names no ship type (46)"},
        {L"Hex.AddUnitAndPassControlOverHexIfEmpty", {6, 0, 1, 0, 1, 50}, L"(6, 0) is a sea hex"},
        {L"SeaNode.AddLandUnit", {0, 44, 1, 0, 1, 50}, L"param0 names no sea node (0)"},
        {L"SeaNode.AddLandUnit", {1, 41, 1, 0, 1, 50}, L"ship type 41 carries no land unit"},
        {L"SeaNode.AddNavalUnit", {1, 1, 41, 0}, L"hit points 0 are below 1"},
        {L"Commander.AddNew", {8, 1, 1}, L"param0 names no country (8)"},
        {L"Unit.Teleport", {1, 2, 3, 99}, L"param2 and param3 name no hex of the map (3, 99)"},
        {L"Unit.Teleport", {1, 2, 6, 0}, L"(6, 0) is a sea hex"},
        {L"Country.ChangeEffectivityOfAllUnits", {1, 5, 10}, L"param1 names no group 1-4 (5)"},
        {L"Area.ChangeEffectivityOfAllUnits", {0, 0, 5, 5, 0, 10}, L"param4 names no group 1-4 (0)"},
        {L"Country.DamageRandomShipsInSeaZone", {1, 3, 0.1, 0.2}, L"param1 names no sea zone (3)"},
        {L"Country.ChangeOwnershipOfAllAirUnits", {1, 6}, L"param1 names no country (6)"},
    };
    // A lambda called on the spot, so that the lock covers the snapshot alone and is free again
    // before the cases run.
    const sWorldSnapshot start = [&] {
        GameLockGuard lock(__FILE__, __LINE__);
        return TakeWorldSnapshot(w.G());
    }();
    // A copy rather than a reference, since the counters are compared with it after all the cases
    // have run.
    const sNextIds ids = w.G().units.nextIds;
    for (const auto& c : cases) {
        EXPECT_FALSE(w.Run(c.method, c.params, L"Named")) << c.method;
        // The log is not cleared between the cases, so the method and its reason are searched for
        // together. A new case needs a pair that no earlier row has, or it could pass on the
        // earlier row's line.
        EXPECT_TRUE(w.fixture.log.Contains(std::wstring(L"ERROR: effect ") + c.method + L" at line 7: " + c.why))
            << c.method << ": " << c.why;
    }
    // Held to the end of the test, as the second snapshot needs it. Being declared after the game,
    // it is released before the game is destroyed.
    GameLockGuard lock(__FILE__, __LINE__);
    EXPECT_EQ(DescribeWorldChanges(start, TakeWorldSnapshot(w.G())), std::vector<std::wstring>{});
    EXPECT_TRUE(w.Ai(1) == before);
    // A refused effect takes no ID.
    EXPECT_EQ(w.G().units.nextIds.land, ids.land);
    EXPECT_EQ(w.G().units.nextIds.naval, ids.naval);
    EXPECT_EQ(w.G().units.nextIds.fleet, ids.fleet);
}

// RunWorldEffect must turn down methods that belong elsewhere or do not exist, and IsWorldEffect
// must agree with the method table about which ones are its own.
TEST(WorldEffects, EffectsOfOtherFamiliesAreNotRun) {
    WorldGame w;
    EXPECT_FALSE(w.Run(L"Country.ChangeDiplomaticPoints", {1, 5}));
    EXPECT_FALSE(w.Run(L"Hex.AddRailroads", {1, 1}));
    EXPECT_FALSE(w.Run(L"No.Such", {1}));
    sEventEffect effect;
    effect.method = L"Unit.Freeze";
    EXPECT_TRUE(IsWorldEffect(effect));
    effect.method = L"Flag.SetValue";
    EXPECT_FALSE(IsWorldEffect(effect));
    // Every effect of the four families has a handler.
    for (const sEventMethod& row : EffectMethods()) {
        // The rest of the table is checked row by row, so a row added to one of the handled
        // families without a handler fails here under its own name.
        if (row.family == eEffectFamily::kCountryValues || row.family == eEffectFamily::kNoHandler) continue;
        effect.method = row.name;
        EXPECT_TRUE(IsWorldEffect(effect)) << row.name;
    }
}

// Shows what is clamped, what is truncated and what is left alone when events change forts, ports
// and cities. Changing a fort level clamps the result, whereas setting one outside 0-9 is refused.
TEST(WorldEffects, FortsCitiesAndPortsClamp) {
    WorldGame w;
    const struct {
        int start;
        double change;
        int expected;
    } forts[] = {{8, 3, 9}, {2, -3, 0}, {2, 1.7, 3}, {12, 0, 9}, {0, -0.5, 0}};
    // Sums are clamped to 0-9 and fractions cut off: 8 + 3 = 11 becomes 9, 2 - 3 becomes 0, and 2
    // + 1.7 = 3.7 becomes 3. A level already out of range is pulled back even by a change of 0.
    for (const auto& f : forts) {
        // Written straight into the field, because the row that starts at 12 could not be set up
        // through Hex.SetFortLevel.
        w.Hex(0, 1).fortLevel = static_cast<uint8_t>(f.start);
        EXPECT_TRUE(w.Run(L"Hex.ChangeFortLevel", {0, 1, f.change}));
        EXPECT_EQ(w.Hex(0, 1).fortLevel, f.expected) << f.start << " + " << f.change;
    }
    EXPECT_TRUE(w.Run(L"Hex.SetFortLevel", {0, 1, 9}));
    EXPECT_EQ(w.Hex(0, 1).fortLevel, 9);

    sWezelGrafuMorz& port = w.G().seaGraph.Node(3);
    // Remembered before the loop, as the rows below lower the maximum and can take this size down.
    const int current = port.portSize;
    const struct {
        const wchar_t* method;
        int start;
        double value;
        int expected;
    } ports[] = {{L"Port.SetSize", 3, 0.5, 1}, {L"Port.SetSize", 3, 14, 9}, {L"Port.SetSize", 3, 6.8, 6},
                 {L"Port.ChangeSize", 2, -3, 1}, {L"Port.ChangeSize", 8, 2.5, 9}, {L"Port.ChangeSize", 4, 1.9, 5}};
    // A port size stays within 1-9, so unlike a fort it never reaches 0: setting 0.5 gives 1, and
    // 2 - 3 gives 1 as well. Fractions are cut off, 4 + 1.9 = 5.9 becoming 5.
    for (const auto& p : ports) {
        port.maxPortSize = p.start;
        EXPECT_TRUE(w.Run(p.method, {3, p.value}));
        EXPECT_EQ(port.maxPortSize, p.expected) << p.method << " " << p.value;
    }
    // A lower maximum takes the size in use down with it (the save's reader refuses a size above it).
    EXPECT_EQ(port.portSize, std::min(current, 1));

    cCity* city = w.City(1, 1);
    const struct {
        const wchar_t* method;
        int start;
        double value;
        int expected;
    } supplies[] = {{L"City.ChangeOwnSupply", 1, -2.5, 0}, {L"City.ChangeOwnSupply", 1, 2.5, 3},
                    {L"City.SetOwnSupply", 4, -3, 0}, {L"City.SetOwnSupply", 4, 6.9, 6}};
    // Supply has a floor of 0 and loses its fraction: 1 - 2.5 = -1.5 becomes 0, 1 + 2.5 = 3.5
    // becomes 3, and a direct 6.9 becomes 6.
    for (const auto& s : supplies) {
        city->supply = s.start;
        EXPECT_TRUE(w.Run(s.method, {1, 1, s.value}));
        EXPECT_EQ(city->supply, s.expected) << s.method << " " << s.value;
    }
    city->productionPoints = 3.5f;
    EXPECT_TRUE(w.Run(L"City.ChangeProductionPoints", {1, 1, -5}));
    EXPECT_FLOAT_EQ(city->productionPoints, -1.5f);  // not clamped
    EXPECT_TRUE(w.Run(L"City.SetProductionPoints", {1, 1, 2.25}));
    EXPECT_FLOAT_EQ(city->productionPoints, 2.25f);
    EXPECT_TRUE(w.Run(L"City.SetType", {1, 1, 4}));
    EXPECT_EQ(city->type, CITY_RESOURCES);
    // A city can become a port only where a sea node belongs to it. The city at (1, 1) has none
    // and is refused type 2 in the test of the refusals.
    EXPECT_TRUE(w.Run(L"City.SetType", {5, 2, 3}));  // Harbourton has its port node
    EXPECT_EQ(w.City(5, 2)->type, CITY_PORT);
    // A hex without a city: nothing, and no refusal.
    EXPECT_TRUE(w.Run(L"City.SetOwnSupply", {0, 0, 5}));
}

TEST(WorldEffects, WeatherAreasTouchOnlyLandAndKeepOrJoinTheRoll) {
    WorldGame w;
    cMap& map = *w.G().map;
    // Levels the ground first: good weather everywhere, all hexes in the roll and no chance of mud
    // or snow, so that what follows comes from the effects and not from the fixture or the random
    // numbers.
    for (sHex& hex : map.Hexes()) {
        hex.weather = WEATHER_GOOD;
        hex.weatherRoll = 1;
        hex.mudChance.fill(0);
        hex.snowChance.fill(0);
    }
    // Columns 4-7 hold sea hexes in every row.
    EXPECT_TRUE(w.Run(L"New.StartMudArea", {4, 0, 7, 7, 1}));
    for (int column = 0; column < map.GetWidth(); ++column)
        for (int row = 0; row < map.GetHeight(); ++row) {
            const sHex& hex = map.GetHex(column, row);
            // Both column ends belong to the area, and so do the rows 0 and 7. Sea hexes inside it
            // keep their weather.
            const bool inside = column >= 4 && column <= 7 && !hex.IsWater();
            EXPECT_EQ(hex.weather, inside ? WEATHER_MUD : WEATHER_GOOD) << column << "," << row;
        }
    // Mud that joins the roll is gone at the next roll (no chance of mud or snow this month).
    SeedRandom(5);
    map.RollWeather(3);
    EXPECT_EQ(map.GetHex(4, 0).weather, WEATHER_GOOD);
    // Snow outside the roll stays through it; ending it gives good weather and the roll back.
    EXPECT_TRUE(w.Run(L"New.StartWinterArea", {-2000000000, -2000000000, 2000000000, 2000000000, 0}));
    map.RollWeather(3);
    EXPECT_EQ(map.GetHex(0, 0).weather, WEATHER_SNOW);
    EXPECT_EQ(map.GetHex(11, 7).weather, WEATHER_SNOW);
    EXPECT_EQ(map.GetHex(6, 0).weather, WEATHER_GOOD);  // sea
    // Being out of the roll is stored in the hex itself, which is why the snow was still there
    // after RollWeather.
    EXPECT_EQ(map.GetHex(0, 0).weatherRoll, 0);
    EXPECT_TRUE(w.Run(L"New.EndWinterArea", {0, 0, 3, 7}));
    EXPECT_EQ(map.GetHex(3, 7).weather, WEATHER_GOOD);
    EXPECT_EQ(map.GetHex(3, 7).weatherRoll, 1);
    // Column 8 lies outside the ended area 0-3 and keeps its snow.
    EXPECT_EQ(map.GetHex(8, 0).weather, WEATHER_SNOW);
    // An inverted area is empty.
    EXPECT_TRUE(w.Run(L"New.EndWinterArea", {11, 7, 8, 0}));
    EXPECT_EQ(map.GetHex(8, 0).weather, WEATHER_SNOW);
    // Ending a mud area clears the snow on these hexes too: it gives good weather whatever was
    // there before.
    EXPECT_TRUE(w.Run(L"New.EndMudArea", {8, 0, 11, 7}));
    EXPECT_EQ(map.GetHex(8, 0).weather, WEATHER_GOOD);
}

// Follows land from one country to another by stripe and by whole territory, together with what
// happens to the units standing on it, and then the effectiveness changes by group.
TEST(WorldEffects, TerritoryStripesAndEffectiveness) {
    WorldGame w;
    // Column 2 from row 0, four hexes: country 1's land becomes 2's; unit 2 (country 1, at peace with 2)
    // leaves for its pool.
    EXPECT_TRUE(w.Run(L"HexStripe.ChangeControllerOwnerAndOriginalOwner", {2, 0, 4, 2}));
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(w.Hex(2, row).controller, 2);
        EXPECT_EQ(w.Hex(2, row).originalOwner, 2);
    }
    EXPECT_EQ(w.Hex(2, 4).controller, 3);
    EXPECT_EQ(w.Hex(2, 2).unit, nullptr);
    // A harbour cannot wait in a pool: on a hex that passes to another side it is lost.
    ASSERT_NE(w.Hex(4, 3).unit, nullptr);
    ASSERT_EQ(w.Hex(4, 3).unit->GetType(), kArtificialHarbour);
    EXPECT_TRUE(w.Run(L"HexStripe.ChangeControllerAndOwner", {4, 3, 1, 2}));
    EXPECT_EQ(w.Hex(4, 3).unit, nullptr);
    // Count looks into the pool as well, so 0 shows that the harbour is gone and not merely moved
    // there.
    EXPECT_EQ(w.Count(L"Harbour One"), 0);
    // A stripe past the map's foot changes nothing.
    EXPECT_FALSE(w.Run(L"HexStripe.ChangeControllerAndOwner", {3, 6, 3, 2}));
    EXPECT_EQ(w.Hex(3, 6).controller, 3);
    // Every land hex of country 4 goes to country 3 at once; the loop then searches the whole map
    // for any left behind.
    EXPECT_TRUE(w.Run(L"Country.ChangeTerritoryControllerOwnerAndOriginalOwner", {4, 3}));
    for (const sHex& hex : w.G().map->Hexes())
        if (!hex.IsWater()) {
            EXPECT_NE(hex.controller, 4);
        }
    EXPECT_EQ(w.Hex(10, 4).owner, 3);
    EXPECT_EQ(w.Broken(), std::vector<std::wstring>{});  // the border bits too
    // Effectiveness by group: country 2 is the Axis (group 1), country 1 the Allies (group 2).
    cJednostkaLadowa* axis = dynamic_cast<cJednostkaLadowa*>(w.Hex(8, 2).unit.get());
    cJednostkaLadowa* allied = dynamic_cast<cJednostkaLadowa*>(w.Hex(1, 2).unit.get());
    ASSERT_TRUE(axis && allied);
    // The parameters are country, group and change. Only the unit of the named country moves, so
    // the Allied one stays at 0.
    EXPECT_TRUE(w.Run(L"Country.ChangeEffectivityOfAllUnits", {2, 1, -15}));
    EXPECT_EQ(axis->eventsEffect, -15);
    EXPECT_EQ(allied->eventsEffect, 0);
    // The area covers columns 0-1 and all rows. The Allied unit at (1, 2) is inside; the Axis unit
    // at (8, 2) is both outside and in the other group.
    EXPECT_TRUE(w.Run(L"Area.ChangeEffectivityOfAllUnits", {0, 0, 1, 7, 2, 10}));
    EXPECT_EQ(allied->eventsEffect, 10);
    EXPECT_EQ(axis->eventsEffect, -15);
}

// A new unit ends up on its hex, in the pool or nowhere, depending on the hex. Apart from a
// parameter that is refused, the effect gives true in all these cases, so each is judged by where
// the unit is and by the ID counter.
TEST(WorldEffects, NewLandAndAirUnits) {
    WorldGame w;
    cGame& g = w.G();
    // The counter holds the last ID handed out, so the next unit gets this number plus one.
    const int nextLand = g.units.nextIds.land;
    // (-1, -1): the reserve pool, in reserve.
    EXPECT_TRUE(w.Run(L"Hex.AddLandUnit", {-1, -1, 2, 3, 2, 80}, L"Pool Brigade"));
    const cJednostka* pooled = g.units.landAirPool.back();
    EXPECT_EQ(pooled->GetName(), L"Pool Brigade");
    EXPECT_TRUE(pooled->inReserve);
    EXPECT_EQ(pooled->column, -1);
    EXPECT_EQ(pooled->id, nextLand + 1);
    // Water or a held hex: nothing, and no ID taken.
    EXPECT_TRUE(w.Run(L"Hex.AddLandUnit", {6, 0, 2, 0, 1, 80}, L"Swimmers"));
    EXPECT_TRUE(w.Run(L"Hex.AddLandUnit", {1, 2, 2, 0, 1, 80}, L"Squatters"));
    EXPECT_EQ(w.Count(L"Swimmers") + w.Count(L"Squatters"), 0);
    EXPECT_EQ(g.units.nextIds.land, nextLand + 1);
    // An enemy's hex cannot take it either: no rule lets a unit stand there.
    EXPECT_TRUE(w.Run(L"Hex.AddLandUnit", {0, 3, 2, 4, 3, 60}, L"Trespassers"));
    EXPECT_EQ(w.Count(L"Trespassers"), 0);
    // On an empty hex of its country: the hex holds it, with the owner's full supply.
    EXPECT_TRUE(w.Run(L"Hex.AddLandUnit", {9, 0, 2, 4, 3, 60}, L"Eastern Armour"));
    auto* placed = dynamic_cast<cJednostkaLadowa*>(w.Hex(9, 0).unit.get());
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetType(), 4);
    EXPECT_EQ(placed->level, 3);
    EXPECT_EQ(placed->GetStrengthPercent(), 60);
    EXPECT_EQ(placed->spottedLevel, 6);
    EXPECT_EQ(placed->GetSupply(), g.countries.ById(2)->constants.Int(381));
    // The hex's control passes with the unit.
    EXPECT_TRUE(w.Run(L"Hex.AddUnitAndPassControlOverHexIfEmpty", {0, 4, 2, 0, 1, 50}, L"Raiders"));
    EXPECT_EQ(w.Hex(0, 4).controller, 2);
    EXPECT_EQ(w.Count(L"Raiders"), 1);
    // An air unit on a held hex goes to the pool without a hex; on a free one it stands there.
    EXPECT_TRUE(w.Run(L"Hex.AddAirUnit", {1, 1, 2, 20, 2, 5}, L"Held Wing"));
    const cJednostka* wing = g.units.landAirPool.back();
    EXPECT_EQ(wing->GetName(), L"Held Wing");
    EXPECT_TRUE(wing->inReserve);
    EXPECT_EQ(wing->column, -1);
    EXPECT_EQ(wing->row, -1);
    EXPECT_TRUE(w.Run(L"Hex.AddAirUnit", {1, 0, 2, 22, 1, 4}, L"Free Wing"));
    ASSERT_NE(w.Hex(0, 2).unit, nullptr);
    EXPECT_EQ(w.Hex(0, 2).unit->GetName(), L"Free Wing");
    EXPECT_EQ(w.Broken(), std::vector<std::wstring>{});
}

// Partisans appear at random places, so the test checks rules that hold for any place over many
// seeds, then the two cases in which none may appear.
TEST(WorldEffects, PartisansRiseAwayFromTheCitysColumnAndRow) {
    WorldGame w;
    cGame& g = w.G();
    // Millbrook (2, 5) is country 3's; partisans of country 2, one seed at a time on a fresh copy of the hexes.
    int risen = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SeedRandom(seed);
        EXPECT_TRUE(w.Run(L"City.FirePartisans", {2, 5, 2, 0, 1, 40}, L"Partisans"));
        // Walks a copy of the list, because the kill below can change the real one during the
        // loop.
        for (cJednostkaLadowa* unit : std::vector<cJednostkaLadowa*>(g.units.landUnits)) {
            if (unit->GetName() != L"Partisans") continue;
            ++risen;
            EXPECT_NE(unit->column, 2);
            EXPECT_NE(unit->row, 5);
            EXPECT_LE(HexDistance(2, 5, unit->column, unit->row), 5);
            // The hex passes to the partisans' country together with the unit.
            EXPECT_EQ(w.Hex(unit->column, unit->row).controller, 2);
            // Back to country 3 for the next seed.
            w.Hex(unit->column, unit->row).SetController(*g.map, 3);
            GameLockGuard lock(__FILE__, __LINE__);
            unit->Kill();
        }
    }
    // Without a lower limit the loop above would also pass if no partisans ever appeared.
    EXPECT_GT(risen, 20);
    // A city already held by the partisans' country: none.
    EXPECT_TRUE(w.Run(L"City.FirePartisans", {2, 5, 3, 0, 1, 40}, L"Own Partisans"));
    EXPECT_EQ(w.Count(L"Own Partisans"), 0);
    // Every hex around held by another country: thirty tries, two draws each, and nothing.
    for (sHex& hex : g.map->Hexes())
        if (!hex.IsWater() && !(hex.column == 2 && hex.row == 5)) hex.controller = 1;
    // Works out the random state after exactly 30 * 2 = 60 draws from seed 9. The effect starts
    // from the same seed and must end in the same state, which fixes how many draws it makes and
    // so keeps the later random results of a game in step.
    SeedRandom(9);
    for (int k = 0; k < 60; ++k) RandomDraw();
    const uint32_t after = RandomState();
    SeedRandom(9);
    EXPECT_TRUE(w.Run(L"City.FirePartisans", {2, 5, 2, 0, 1, 40}, L"Blocked"));
    EXPECT_EQ(w.Count(L"Blocked"), 0);
    EXPECT_EQ(RandomState(), after);
}

// Follows ships and their cargo into fleets: when a fleet is joined, when a new one is made, and
// where a ship goes if its port is closed to it. The fleet counts build on one another, so the
// order of the steps matters.
TEST(WorldEffects, ShipsJoinFleetsAndEveryCreationTakesANewId) {
    // The expected fleet name is an English text, so the texts are loaded before any fleet gets
    // its name.
    LoadEnglishTexts();
    WorldGame w;
    cGame& g = w.G();
    const size_t fleets = g.fleets.size();
    // Copied before the first effect, because the IDs expected below are counted on from here.
    const sNextIds ids = g.units.nextIds;
    // Zone 2 holds fleet 2 of country 2: country 1's two transports share one new fleet.
    EXPECT_TRUE(w.Run(L"SeaNode.AddLandUnit", {2, 44, 1, 0, 1, 90}, L"First Marines"));
    EXPECT_TRUE(w.Run(L"SeaNode.AddLandUnit", {2, 45, 1, 2, 2, 70}, L"Second Marines"));
    ASSERT_EQ(g.fleets.size(), fleets + 1);
    cFleet* joined = g.fleets.back();
    EXPECT_EQ(joined->id, ids.fleet + 1);
    EXPECT_EQ(joined->ships.size(), 2u);
    EXPECT_EQ(joined->node, 2);
    EXPECT_EQ(joined->GetName(), L"Transport fleet #" + std::to_wstring(joined->id));
    EXPECT_EQ(joined->ships[0]->id, ids.naval + 1);
    EXPECT_EQ(joined->ships[1]->id, ids.naval + 2);
    EXPECT_EQ(joined->ships[0]->carriedUnit->GetName(), L"First Marines");
    EXPECT_EQ(g.units.landUnitsOnTransports.back()->GetName(), L"First Marines");
    EXPECT_EQ(g.units.landUnitsOnAmphibious.back()->GetName(), L"Second Marines");
    // In zone 1 country 1 has fleet 1 already: the transport joins it.
    EXPECT_TRUE(w.Run(L"SeaNode.AddLandUnit", {1, 44, 1, 0, 1, 90}, L"Home Marines"));
    EXPECT_EQ(w.Fleet(1)->ships.back()->GetName(), L"Home Marines");
    EXPECT_EQ(g.fleets.size(), fleets + 1);
    // With a destination: always a new fleet.
    EXPECT_TRUE(w.Run(L"SeaNode.AddLandUnitWithDest", {1, 44, 1, 0, 1, 90, 2, 5}, L"Convoy A"));
    EXPECT_TRUE(w.Run(L"SeaNode.AddLandUnitWithDest", {1, 44, 1, 0, 1, 90, 2, 5}, L"Convoy B"));
    ASSERT_EQ(g.fleets.size(), fleets + 3);
    EXPECT_EQ(g.fleets.back()->aiDestinationNode, 2);
    EXPECT_EQ(g.fleets.back()->aiOrder, 5);
    // An order no fleet knows leaves the fleet free: its save would not load again.
    EXPECT_TRUE(w.Run(L"SeaNode.AddLandUnitWithDest", {1, 44, 1, 0, 1, 90, 2, 9}, L"Convoy C"));
    EXPECT_EQ(g.fleets.back()->aiOrder, 0);
    EXPECT_TRUE(w.fixture.log.Contains(L"WARNING: SeaNode.AddLandUnitWithDest: 9 is no fleet order, the fleet is free"));
    // A landing towards an inland hex: destination -1 and the line; a second landing there joins it.
    EXPECT_TRUE(w.Run(L"SeaNode.AddLandingLandUnit", {1, 45, 1, 0, 1, 90, 0, 7}, L"Inland A"));
    EXPECT_TRUE(w.Run(L"SeaNode.AddLandingLandUnit", {1, 45, 1, 0, 1, 90, 0, 7}, L"Inland B"));
    // The five new fleets are the shared one in zone 2, the three convoys, and one for both
    // landings.
    ASSERT_EQ(g.fleets.size(), fleets + 5);
    EXPECT_EQ(g.fleets.back()->aiDestinationNode, -1);
    EXPECT_EQ(g.fleets.back()->aiOrder, 2);
    EXPECT_EQ(g.fleets.back()->ships.size(), 2u);
    EXPECT_TRUE(w.fixture.log.Contains(
        L"Nieprawidłowy event SeaNode.AddLandingLandUnit: chce inwazji na hex 0, 7 ktory jest srodladowy"));
    // Port 4 (Eastport) is country 2's: country 1 lands nothing there.
    const size_t ships = g.units.navalUnits.size();
    // A port of another country is no refusal in the sense of the log: the effect gives true, and
    // the unchanged number of ships shows that nothing was made.
    EXPECT_TRUE(w.Run(L"SeaNode.AddLandUnit", {4, 44, 1, 0, 1, 90}, L"Refused"));
    EXPECT_EQ(g.units.navalUnits.size(), ships);
    // Ships: into the reserve; at a zone into the owner's fleet; in an own port; another's port: the reserve.
    EXPECT_TRUE(w.Run(L"Hex.AddNavalUnit", {3, 42}, L"Reserve Cruiser"));
    EXPECT_EQ(g.units.navalPool.back()->GetName(), L"Reserve Cruiser");
    EXPECT_EQ(g.units.navalPool.back()->hitPoints, g.countries.ById(3)->constants.Int(772 + 2));
    // Here the country comes before the ship type, the other way round from SeaNode.AddLandUnit.
    // The last parameter gives the hit points.
    EXPECT_TRUE(w.Run(L"SeaNode.AddNavalUnit", {2, 2, 41, 3}, L"Raider Battleship"));
    EXPECT_EQ(w.Fleet(2)->ships.back()->GetName(), L"Raider Battleship");
    EXPECT_EQ(w.Fleet(2)->ships.back()->hitPoints, 3);
    // 500 hit points are more than the ship can have, so it starts with its maximum.
    EXPECT_TRUE(w.Run(L"SeaNode.AddNavalUnit", {3, 1, 42, 500}, L"Harbour Cruiser"));  // Harbourton is 1's
    EXPECT_EQ(g.fleets.back()->node, 3);
    EXPECT_EQ(g.fleets.back()->ships.back()->hitPoints, g.fleets.back()->ships.back()->maxHitPoints);
    // Two things at once: the missing hit points are logged as an error without stopping the
    // effect, and the ship goes to the reserve because port 4 is not country 1's.
    EXPECT_TRUE(w.Run(L"SeaNode.AddNavalUnit", {4, 1, 42}, L"Stranded Cruiser"));
    EXPECT_EQ(g.units.navalPool.back()->GetName(), L"Stranded Cruiser");
    EXPECT_TRUE(w.fixture.log.Contains(L"ERROR: param3 for effect at line 7 is not defined!"));
    EXPECT_EQ(w.Broken(), std::vector<std::wstring>{});
}

TEST(WorldEffects, HarboursAndCommanders) {
    WorldGame w;
    cGame& g = w.G();
    cCountry& north = *g.countries.ById(1);
    const double price = north.constants.Float(1128);
    // Held hex or water: half the price back, nothing built.
    const struct {
        int column, row;
    } refused[] = {{1, 2}, {6, 1}};
    for (const auto& hex : refused) {
        // Read again for each hex, since the refund of the first round is already in the country's
        // points.
        const double before = north.productionPoints;
        EXPECT_TRUE(w.Run(L"Hex.AddMulberry", {1, double(hex.column), double(hex.row)}, L"Nowhere"));
        EXPECT_DOUBLE_EQ(north.productionPoints, before + 0.5 * price);
        EXPECT_EQ(w.Count(L"Nowhere"), 0);
    }
    // The empty beach: built and logged.
    ASSERT_EQ(w.Hex(4, 2).beach, 1);
    EXPECT_TRUE(w.Run(L"Hex.AddMulberry", {1, 4, 2}, L"Port Winston"));
    ASSERT_NE(w.Hex(4, 2).unit, nullptr);
    EXPECT_EQ(w.Hex(4, 2).unit->GetType(), kArtificialHarbour);
    // The text is matched exactly, including the two spaces after the first word.
    EXPECT_TRUE(w.fixture.log.Contains(L"Mulberry  \"Port Winston\" created at (4, 2) for country Northland"));
    // Commanders: the largest ID + 1, wherever it stands in the list.
    auto* seventeen = new sCommander;
    // Placed at the front with the highest ID, so that taking the last entry's ID plus one would
    // give a wrong result: the new commander must get 17 + 1 = 18.
    seventeen->id = 17;
    seventeen->country = 1;
    g.units.commanders.insert(g.units.commanders.begin(), seventeen);
    EXPECT_TRUE(w.Run(L"Commander.AddNew", {2, 3, 40}, L"Gen. Fresh"));
    const sCommander* fresh = g.units.commanders.back();
    EXPECT_EQ(fresh->id, 18);
    EXPECT_EQ(fresh->country, 2);
    EXPECT_EQ(fresh->skill, 3);
    EXPECT_EQ(fresh->experience, 40);
    EXPECT_EQ(fresh->type, 0);
    EXPECT_EQ(fresh->state, 0);
    EXPECT_EQ(w.Broken(), std::vector<std::wstring>{});
}

// One long run in which each step depends on the ones before it: units frozen, moved or removed
// early are missing or stand elsewhere later. A step put in between can change what the following
// ones find.
TEST(WorldEffects, RemovalFreezingAndOwnership) {
    WorldGame w;
    cGame& g = w.G();
    // Gives null for an empty hex and also for one that holds something other than a land unit.
    auto landOn = [&](int column, int row) { return dynamic_cast<cJednostkaLadowa*>(w.Hex(column, row).unit.get()); };
    // Freezes: only a land unit; only the named owner's; the level only for those frozen already.
    EXPECT_TRUE(w.Run(L"Unit.Freeze", {1, 2, 3}));
    EXPECT_EQ(landOn(1, 2)->freezeTime, 3);
    // The unit at (2, 2) belongs to country 1, which this call does not name, so it stays
    // unfrozen.
    EXPECT_TRUE(w.Run(L"Unit.FreezeIfOwnedByCountry", {2, 2, 4, 2}));
    EXPECT_EQ(landOn(2, 2)->freezeTime, 0);
    // Takes the unit at (1, 2) from 3 to 6. The one at (2, 2) is at 0, which means not frozen, and
    // stays there although it has the same owner.
    EXPECT_TRUE(w.Run(L"Country.SetFreezeLevelForAllFreezedUnits", {1, 6}));
    EXPECT_EQ(landOn(1, 2)->freezeTime, 6);
    EXPECT_EQ(landOn(2, 2)->freezeTime, 0);
    EXPECT_TRUE(w.Run(L"Unit.Freeze", {3, 1, 3}));  // the fighter: nothing
    EXPECT_TRUE(w.Run(L"Unit.Unfreeze", {1, 2}));
    EXPECT_EQ(landOn(1, 2)->freezeTime, 0);
    // A teleport onto a held hex leaves the unit; onto a free one moves it.
    EXPECT_TRUE(w.Run(L"Unit.Teleport", {1, 2, 2, 2}));
    EXPECT_NE(landOn(1, 2), nullptr);
    EXPECT_TRUE(w.Run(L"Unit.Teleport", {1, 2, 0, 5}));
    EXPECT_EQ(landOn(1, 2), nullptr);
    EXPECT_NE(landOn(0, 5), nullptr);
    // Unit.Remove: type 10 is any type; the land unit of an ID goes before the air unit of the same ID.
    EXPECT_TRUE(w.Run(L"Unit.Remove", {1, 10, 1}));
    EXPECT_EQ(landOn(0, 5), nullptr);
    EXPECT_NE(w.Hex(3, 1).unit, nullptr);  // air unit 1 stays
    EXPECT_TRUE(w.Run(L"Unit.Remove", {2, 10, 2}));  // land 2 is country 1's: air 2 of country 2 goes
    EXPECT_EQ(w.Hex(9, 2).unit, nullptr);
    EXPECT_NE(landOn(2, 2), nullptr);
    // Land and air units are counted together, since the next call may take either kind.
    const size_t onMap = g.units.landUnits.size() + g.units.airUnits.size();
    // With these parameters exactly one unit goes. The test does not fix which one.
    EXPECT_TRUE(w.Run(L"Unit.Remove", {0, -1, -1}));
    EXPECT_EQ(g.units.landUnits.size() + g.units.airUnits.size(), onMap - 1);
    EXPECT_TRUE(w.Run(L"Unit.Remove", {4, 20, 99}));  // nothing matches
    EXPECT_EQ(g.units.landUnits.size() + g.units.airUnits.size(), onMap - 1);
    // The reserve pool of a country (land and air) empties; its naval reserve stays.
    EXPECT_TRUE(w.Run(L"Country.KillAllUnitsInReserve", {1}));
    for (const cJednostka* unit : g.units.landAirPool) EXPECT_NE(unit->owner, 1);
    // Ownership: country 2's fleets, ships and the cargo go to country 4.
    EXPECT_TRUE(w.Run(L"Country.ChangeOwnershipOfAllNavalUnits", {2, 4}));
    EXPECT_EQ(w.Fleet(2)->owner, 4);
    // Looks at the ships of all countries: cargo left with its former owner would break the rule
    // that a carried unit belongs to the ship's country.
    for (const cJednostkaMorska* ship : g.units.navalUnits)
        if (ship->carriedUnit) {
            EXPECT_EQ(ship->carriedUnit->owner, ship->owner);
        }
    // Covers the units at sea as well as those on the map, as the second loop checks.
    EXPECT_TRUE(w.Run(L"Country.KillAllLandUnits", {1}));
    for (const cJednostkaLadowa* unit : g.units.landUnits) EXPECT_NE(unit->owner, 1);
    for (const cJednostkaLadowa* unit : g.units.landUnitsOnTransports) EXPECT_NE(unit->owner, 1);
    EXPECT_TRUE(w.Run(L"Hex.KillUnit", {10, 4}));
    EXPECT_EQ(w.Hex(10, 4).unit, nullptr);
    EXPECT_EQ(w.Broken(), std::vector<std::wstring>{});
}

// Runs the same effect at two strengths, each on a new game: a partial share that every ship
// survives, and a full one that removes the ships, their cargo and their fleet.
TEST(WorldEffects, ShipDamageInAZoneTakesItsShareOrSinksEveryShipWithOneReportEach) {
    {
        WorldGame w;
        cGame& g = w.G();
        cFleet* home = w.Fleet(1);
        ASSERT_NE(home, nullptr);
        std::vector<int> before;
        for (const cJednostkaMorska* ship : home->ships) before.push_back(ship->hitPoints);
        // Lowest and highest share are equal, so the random share can only be 0.2. The loss is cut
        // to a whole number: a ship with 7 hit points would lose 1, as 0.2 * 7 = 1.4. Param0 names
        // country 3 and later 2, yet the fleet hit is country 1's.
        EXPECT_TRUE(w.Run(L"Country.DamageRandomShipsInSeaZone", {3, 1, 0.2, 0.2}));
        for (size_t k = 0; k < before.size(); ++k)
            EXPECT_EQ(home->ships[k]->hitPoints, before[k] - static_cast<int>(0.2 * before[k])) << k;
        // The other zone's ships are untouched.
        EXPECT_EQ(w.Fleet(2)->ships[0]->hitPoints, 5);
        (void)g;
    }
    WorldGame w;
    cGame& g = w.G();
    const size_t ships = g.units.navalUnits.size();
    // Taken before the effect, because fleet 1 no longer exists afterwards.
    const size_t inZone = w.Fleet(1)->ships.size();
    std::vector<sReport> reports;
    g.reportLog.Filter(reports, 1, kReportShipsLost);
    // Reports of this kind may be there already, so the new ones are counted on from this number.
    const size_t reportsBefore = reports.size();
    // A share of 1.0 takes all the hit points of each ship in the zone, whatever it had.
    EXPECT_TRUE(w.Run(L"Country.DamageRandomShipsInSeaZone", {2, 1, 1.0, 1.0}));
    EXPECT_EQ(w.Fleet(1), nullptr);
    EXPECT_EQ(g.units.navalUnits.size(), ships - inZone);
    EXPECT_EQ(w.Count(L"Sea Rifles"), 0);  // the cargo went down with its ship
    g.reportLog.Filter(reports, 1, kReportShipsLost);
    ASSERT_EQ(reports.size(), reportsBefore + inZone);
    // The first new report of country 1. Its three lines are the ship, then fleet, missing data
    // and zone separated by semicolons, and the cause.
    EXPECT_EQ(reports[reportsBefore].text, L"Vigilant\nHome Fleet;(no data);North Channel\nEvent");
    EXPECT_EQ(w.Broken(), std::vector<std::wstring>{});
}

// Runs a few effects of different kinds and compares the whole description of the difference, so
// an extra line fails just as a missing one does.
TEST(WorldEffects, TheChangesAreListed) {
    WorldGame w;
    cGame& g = w.G();
    // Declared outside the block so that it outlives the lock, which must be free again before Run
    // takes it.
    sWorldSnapshot before;
    {
        GameLockGuard lock(__FILE__, __LINE__);
        before = TakeWorldSnapshot(g);
    }
    // The counters hold the last ID used, so the first new unit, ship and fleet each get one more.
    // Unit B is the second land unit and takes the number after that.
    const int land = g.units.nextIds.land + 1;
    const int ship = g.units.nextIds.naval + 1;
    const int fleet = g.units.nextIds.fleet + 1;
    EXPECT_TRUE(w.Run(L"Hex.AddLandUnit", {9, 0, 2, 0, 1, 50}, L"A"));
    EXPECT_TRUE(w.Run(L"SeaNode.AddLandUnit", {2, 44, 1, 0, 1, 50}, L"B"));
    EXPECT_TRUE(w.Run(L"Hex.KillUnit", {10, 4}));
    EXPECT_TRUE(w.Run(L"Commander.AddNew", {2, 1, 1}, L"C"));
    EXPECT_TRUE(w.Run(L"Hex.SetFortLevel", {0, 0, 4}));
    EXPECT_TRUE(w.Run(L"City.SetOwnSupply", {1, 1, 2}));
    EXPECT_TRUE(w.Run(L"Port.SetSize", {3, 7}));
    EXPECT_TRUE(w.Run(L"AI.AddCountryToPress", {2, 1}));
    GameLockGuard lock(__FILE__, __LINE__);
    // The lines are grouped by kind and not by the order of the effects: the kill ran third, but
    // its line follows all the added units. The unit set down at (9, 0) and the one killed at (10,
    // 4) do not count as changed hexes; only the new fort level does.
    const std::vector<std::wstring> expected = {
        L"unit_added=land:" + std::to_wstring(land) + L" owner=2 at=9,0",
        L"unit_added=land:" + std::to_wstring(land + 1) + L" owner=1 at=node:2",
        L"unit_added=ship:" + std::to_wstring(ship) + L" owner=1 at=node:2",
        L"unit_removed=land:6 owner=4",
        L"fleet_added=" + std::to_wstring(fleet) + L" owner=1 node=2",
        L"commander_added=6 country=2",
        L"hexes_changed=1",
        L"hex=0,0 fort=0->4",
        L"city=1,1 supply=10->2",
        L"port=3 max_size=3->7",
        L"ai country=2 CountriesToPress=->1",
    };
    EXPECT_EQ(DescribeWorldChanges(before, TakeWorldSnapshot(g)), expected);
}

// Makes something of each kind, saves, loads, and compares the world before and after. An effect
// that leaves behind something the save does not carry, or the reader turns down, fails here.
TEST(WorldEffects, WhatEventsMakeSurvivesASaveAndAReload) {
    WorldGame w;
    const struct {
        const wchar_t* method;
        std::initializer_list<double> params;
        const wchar_t* name;
    } effects[] = {
        {L"Hex.AddLandUnit", {9, 0, 2, 4, 3, 60}, L"Saved Armour"},
        {L"Hex.AddLandUnit", {-1, -1, 1, 1, 2, 80}, L"Saved Reserve"},
        {L"Hex.AddAirUnit", {1, 1, 2, 20, 2, 5}, L"Pooled Wing"},  // a held hex: the pool
        {L"Hex.AddAirUnit", {2, 11, 0, 21, 1, 4}, L"Free Wing"},
        {L"Hex.AddNavalUnit", {3, 42}, L"Saved Cruiser"},
        {L"SeaNode.AddLandUnit", {2, 44, 1, 0, 1, 90}, L"Cargo Marines"},
        {L"SeaNode.AddLandingLandUnit", {1, 45, 1, 2, 2, 70, 0, 7}, L"Landing Marines"},
        {L"SeaNode.AddNavalUnit", {2, 2, 41, 3}, L"Saved Battleship"},
        {L"SeaNode.AddNavalUnit", {3, 1, 40}, L"Port Carrier"},
        {L"Hex.AddMulberry", {1, 4, 2}, L"Saved Harbour"},
        {L"Commander.AddNew", {2, 3, 40}, L"Gen. Saved"},
        {L"City.FirePartisans", {2, 5, 2, 0, 1, 40}, L"Saved Partisans"},
        {L"AI.AddPortForObligatoryInvasion", {2, 5, 2, 1}, L""},
        {L"AI.AddDoNotAttackCity", {1, 9, 3}, L""},
        {L"AI.AddSeaZoneToPatrolList", {1, 2, 4}, L""},
        {L"Hex.SetFortLevel", {0, 0, 7}, L""},
        {L"New.StartWinterArea", {8, 0, 11, 7, 0}, L""},
        {L"City.SetType", {5, 2, 3}, L""},
        {L"Port.SetSize", {5, 6}, L""},
        {L"HexStripe.ChangeControllerOwnerAndOriginalOwner", {3, 4, 4, 1}, L""},
    };
    // The partisans choose their hex at random, so a fixed seed keeps the run repeatable.
    SeedRandom(3);
    for (const auto& e : effects) EXPECT_TRUE(w.Run(e.method, e.params, e.name)) << e.method;
    // Checked before saving, so that damage done by the effects is not taken for a fault of saving
    // or loading.
    EXPECT_EQ(w.Broken(), std::vector<std::wstring>{});
    sWorldSnapshot before;
    {
        GameLockGuard lock(__FILE__, __LINE__);
        before = TakeWorldSnapshot(w.G());
    }
    ASSERT_TRUE(w.game.Save(L"data\\save\\Events"));
    // Loads into the same game object, so pointers and references into the old world must not be
    // used from here on. The code below asks w.G() again.
    w.game.Load(MakeFolderPattern(eGameFolder::kSaves, L"Events"), true);
    {
        GameLockGuard lock(__FILE__, __LINE__);
        // An empty list means that nothing the snapshot records was lost or altered on the way.
        EXPECT_EQ(DescribeWorldChanges(before, TakeWorldSnapshot(w.G())), std::vector<std::wstring>{});
    }
    // Ships made above are left out because Count does not look at them, and the partisans because
    // their number is not fixed.
    for (const wchar_t* name : {L"Saved Armour", L"Saved Reserve", L"Pooled Wing", L"Free Wing", L"Cargo Marines",
                                L"Landing Marines", L"Saved Harbour"})
        EXPECT_EQ(w.Count(name), 1) << name;
    // The pooled air unit stays in the pool without a hex.
    for (const cJednostka* unit : w.G().units.landAirPool)
        if (unit->GetName() == L"Pooled Wing") {
            EXPECT_EQ(unit->column, -1);
        }
    EXPECT_EQ(w.Broken(), std::vector<std::wstring>{});
}

// Random parameters for every effect of the four families, from a fixed seed: whatever they are, the game keeps
// its invariants, and a save of it loads again.
class WorldEffectsFuzz : public ::testing::TestWithParam<uint32_t> {};

// Throws 3000 random effects at one world. Refusals are welcome; what counts is that the world
// stays consistent and can still be saved and loaded.
TEST_P(WorldEffectsFuzz, RandomParametersKeepTheInvariants) {
    WorldGame w;
    // Keeps the addresses of the table's rows, which is valid only as long as EffectMethods refers
    // to a lasting table and does not return a temporary one.
    std::vector<const sEventMethod*> methods;
    for (const sEventMethod& row : EffectMethods())
        if (row.family != eEffectFamily::kCountryValues && row.family != eEffectFamily::kNoHandler &&
            row.family != eEffectFamily::kOperand)
            methods.push_back(&row);
    // Mostly values near the fixture's ranges, sometimes far off them.
    auto value = [](eEventParamKind kind) -> double {
        // One value in ten is far off. Both ends of RandomRange belong to the range, as the pick
        // from the method list below also relies on.
        const int far = RandomRange(0, 9);
        // For example 2 * 1000000 - 40 = 1999960. With a factor of 0 the result stays within -99
        // to 99.
        if (far == 0) return RandomRange(-3, 3) * 1000000.0 + RandomRange(-99, 99);
        // The ranges reach just past the valid values, such as country 0 and 6 with five
        // countries, or row -1 and 8 with eight rows. Accepted and refused parameters both turn up
        // often that way.
        switch (kind) {
            case eEventParamKind::kCountry:
            case eEventParamKind::kReceiver: return RandomRange(0, 6);
            case eEventParamKind::kHex:
            case eEventParamKind::kHexOrReserve:
            case eEventParamKind::kCity:
            case eEventParamKind::kBeach: return RandomRange(-1, 12);
            case eEventParamKind::kRow: return RandomRange(-1, 8);
            case eEventParamKind::kSeaNode:
            case eEventParamKind::kSeaZone:
            case eEventParamKind::kPort: return RandomRange(0, 6);
            case eEventParamKind::kLandType: return RandomRange(-1, 7);
            case eEventParamKind::kAirType: return RandomRange(19, 23);
            case eEventParamKind::kShipType: return RandomRange(39, 46);
            case eEventParamKind::kLevel: return RandomRange(0, 6);
            case eEventParamKind::kPosition: return RandomRange(0, 15);
            case eEventParamKind::kTechnology: return RandomRange(-1, 7);
            // Whole numbers from -20 to 120; in one case out of four they are divided by 10, so
            // fractions and truncation get their share.
            default: return RandomRange(-20, 120) / (RandomRange(0, 3) == 0 ? 10.0 : 1.0);
        }
    };
    // Seeded after the scenario has loaded, so random draws made while loading cannot shift the
    // sequence.
    SeedRandom(GetParam());
    int ran = 0;
    for (int round = 0; round < 3000; ++round) {
        const sEventMethod& row = *methods[static_cast<size_t>(RandomRange(0, static_cast<int>(methods.size()) - 1))];
        sEventEffect effect;
        // The round serves as the line number, so a message in the log points to the round that
        // caused it.
        effect.line = round;
        effect.method = row.name;
        // A row can describe more parameters than it requires, so the larger of the two counts is
        // used.
        const int count = std::max(row.params, row.KindCount());
        // Required parameters are always filled and the optional ones half the time, so missing
        // values are tried as well. The bound on k keeps the writes inside the parameter array.
        for (int k = 0; k < count && k < kEventParamCount; ++k)
            if (k < row.params || RandomRange(0, 1) == 1) effect.param[static_cast<size_t>(k)] = value(row.Kind(k));
        effect.paramString[0] = L"Fuzz " + std::to_wstring(round);
        // Held through the check below, where Broken takes the lock again on the same thread. The
        // lock therefore has to allow nesting.
        GameLockGuard lock(__FILE__, __LINE__);
        ran += RunWorldEffect(w.G(), effect) ? 1 : 0;
        // Checks after rounds 99, 199 and so on up to 2999, so the last round is covered and a
        // failure lies within the 100 rounds before it.
        if (round % 100 == 99) {
            const std::vector<std::wstring> broken = w.Broken();
            // Stops at the first broken state, because later rounds on a broken world would only
            // add noise.
            ASSERT_EQ(broken, std::vector<std::wstring>{}) << "after round " << round << " (" << row.name << ")";
        }
    }
    // At least a fifth of the 3000 rounds must be accepted. If nearly all were refused, the test
    // would prove little.
    EXPECT_GT(ran, 600);
    // Nothing the effects made keeps the game from loading again.
    ASSERT_TRUE(w.game.Save(L"data\\save\\Fuzz"));
    // The invariants are checked once more on the loaded world, which was rebuilt from the save
    // alone.
    w.game.Load(MakeFolderPattern(eGameFolder::kSaves, L"Fuzz"), true);
    EXPECT_EQ(w.Broken(), std::vector<std::wstring>{});
}

// Each seed becomes a test of its own with a fresh game. When the fuzzing finds a failure, adding
// its seed here keeps that sequence in the suite.
INSTANTIATE_TEST_SUITE_P(Seeds, WorldEffectsFuzz, ::testing::Values(20261215u, 7u, 1939u, 424242u, 5u, 31337u, 8u, 99u));
