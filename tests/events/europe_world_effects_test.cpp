// The world effects of Europe 1939's own events on the shipped scenario: every option of every event keeps the
// game's invariants and a save of the result loads; the Baltic states, Bessarabia, the Yugoslav partisans,
// Dunkirk, the Afrika Korps and Operation Torch do what their events say.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "countries/country.h"
#include "countries/country_types.h"
#include "events/event_manager.h"
#include "events/world_effects.h"
#include "game/country_operations.h"
#include "game/sim_harness.h"
#include "kit/game_lock.h"
#include "kit/helpers.h"
#include "kit/text_codec.h"
#include "map/hex_map.h"
#include "tests/events/europe_game.h"
#include "units/commander.h"
#include "units/fleet.h"
#include "units/unit.h"

TEST(EuropeWorldEffects, EveryOptionKeepsTheInvariantsAndTheGameLoadsAgain) {
    EuropeGame e;
    SeedRandom(1939);
    const auto* manager = dynamic_cast<const cEventManager*>(e.G().eventManager.get());
    ASSERT_NE(manager, nullptr);
    ASSERT_GE(manager->Events().size(), 40u);
    for (const sEvent& event : manager->Events())
        for (const sEventOption& option : event.options) {
            e.RunOption(option);
            EXPECT_EQ(e.Broken(), std::vector<std::wstring>{}) << "event " << event.eventID << " option " << option.optionID;
        }
    ASSERT_TRUE(e.game.Save(L"data\\save\\AllOptions"));
    e.game.Load(MakeFolderPattern(eGameFolder::kSaves, L"AllOptions"), true);
    EXPECT_EQ(e.Broken(), std::vector<std::wstring>{});
}

// A commander serves his country: ships handed to another leave him, and the save of the result loads (its
// reader refuses a commander leading a unit of another country).
TEST(EuropeWorldEffects, ShipsHandedToAnotherCountryLeaveTheirCommandersAndTheSaveLoads) {
    EuropeGame e;
    const sCommander* admiral = nullptr;
    for (const cJednostkaMorska* ship : e.G().units.navalUnits)
        if (ship->owner == 1 && ship->commander) admiral = ship->commander;
    ASSERT_NE(admiral, nullptr) << "no British ship has a commander";
    sEventEffect effect;
    effect.method = L"Country.ChangeOwnershipOfAllNavalUnits";
    effect.param[0] = 1;
    effect.param[1] = 2;
    {
        GameLockGuard lock(__FILE__, __LINE__);
        ASSERT_TRUE(RunWorldEffect(e.G(), effect));
    }
    EXPECT_EQ(admiral->unit, nullptr);
    EXPECT_EQ(admiral->state, kCommanderTravelling);
    for (const cJednostkaMorska* ship : e.G().units.navalUnits)
        if (ship->commander) {
            EXPECT_EQ(ship->commander->country, ship->owner) << EncodeUtf8(ship->GetName());
        }
    ASSERT_TRUE(e.game.Save(L"data\\save\\Handed"));
    e.game.Load(MakeFolderPattern(eGameFolder::kSaves, L"Handed"), true);
    EXPECT_EQ(e.Broken(), std::vector<std::wstring>{});
}

TEST(EuropeWorldEffects, TheBalticStatesAndBessarabiaPassToTheSovietUnion) {
    EuropeGame e;
    e.RunOption(1011, 1);
    for (const auto& [column, row] : {std::pair{79, 34}, {78, 40}, {77, 46}}) {
        EXPECT_EQ(e.Hex(column, row).controller, 6) << column << "," << row;
        EXPECT_EQ(e.Hex(column, row).originalOwner, 6);
    }
    for (int country : {25, 26, 27}) {
        EXPECT_EQ(e.UnitsOf(country), 0) << country;
        for (const sHex& hex : e.G().map->Hexes())
            if (!hex.IsWater()) {
                ASSERT_NE(hex.controller, country);
            }
    }
    e.RunOption(1012, 1);
    EXPECT_EQ(e.Hex(88, 67).controller, 6);  // Kishinev
    EXPECT_EQ(e.Hex(88, 67).originalOwner, 6);
    EXPECT_EQ(e.Hex(85, 67).controller, 9);  // Iasi, west of the Prut
    EXPECT_EQ(e.Hex(86, 66).controller, 9);
    EXPECT_EQ(e.Broken(), std::vector<std::wstring>{});
}

TEST(EuropeWorldEffects, PartisansRiseNearBelgradeAndDunkirkIsEvacuated) {
    EuropeGame e;
    cGame& g = e.G();
    // Germany holds Yugoslavia's north.
    for (int column = 62; column <= 76; ++column)
        for (int row = 66; row <= 80; ++row) {
            sHex& hex = e.Hex(column, row);
            if (!hex.IsWater() && hex.controller == 11) hex.SetController(*g.map, 4);
        }
    SeedRandom(41);
    for (int k = 0; k < 3; ++k) e.RunOption(1021, 1);
    int partisans = 0;
    for (const cJednostkaLadowa* unit : g.units.landUnits)
        if (unit->GetName() == L"Partisan Brigade") {
            ++partisans;
            EXPECT_EQ(unit->owner, 6);
            EXPECT_LE(HexDistance(69, 73, unit->column, unit->row), 5);
            EXPECT_NE(unit->column, 69);
            EXPECT_NE(unit->row, 73);
        }
    EXPECT_GE(partisans, 1);
    EXPECT_LE(partisans, 3);

    // A British corps at Dunkirk goes home; the Channel's ships take their damage.
    {
        GameLockGuard lock(__FILE__, __LINE__);
        sEventEffect add;
        add.method = L"Hex.AddLandUnit";
        add.line = 1;
        add.param = UnsetEventParams();
        const double values[] = {29, 57, 1, 1, 2, 80};
        for (size_t k = 0; k < 6; ++k) add.param[k] = values[k];
        add.paramString[0] = L"British Expeditionary Force";
        ASSERT_TRUE(RunWorldEffect(g, add));
    }
    int hitPoints = 0, maxHitPoints = 0;
    for (const cJednostkaMorska* ship : g.units.navalUnits)
        if (ship->fleet && ship->fleet->node == 9) {
            hitPoints += ship->hitPoints;
            maxHitPoints += ship->maxHitPoints;
        }
    e.RunOption(1022, 1);
    EXPECT_EQ(e.Hex(29, 57).unit, nullptr);
    ASSERT_NE(e.Hex(23, 55).unit, nullptr);
    EXPECT_EQ(e.Hex(23, 55).unit->GetName(), L"British Expeditionary Force");
    int after = 0;
    for (const cJednostkaMorska* ship : g.units.navalUnits)
        if (ship->fleet && ship->fleet->node == 9) after += ship->hitPoints;
    if (maxHitPoints > 0) {
        EXPECT_LT(after, hitPoints);
    }
    EXPECT_EQ(e.Broken(), std::vector<std::wstring>{});
}

// Troops an event puts aboard get a mission the computer carries to its end: cargo ships sail for a port and
// unload there, landing ships for a coast hex. A fleet without orders would be sent on patrol with them aboard
// for the rest of the war (the Afrika Korps did).
TEST(EuropeWorldEffects, EveryFleetOfTroopsAnEventMakesSailsToPutThemAshore) {
    EuropeGame e;
    cGame& g = e.G();
    SeedRandom(1941);
    ASSERT_TRUE(g.units.landUnitsOnTransports.empty() && g.units.landUnitsOnAmphibious.empty());
    std::set<const cJednostkaLadowa*> seen;
    for (const sEvent& event : e.Manager().Events())
        for (const sEventOption& option : event.options) {
            e.RunOption(option);
            const std::string what = "event " + std::to_string(event.eventID) + " option " + std::to_string(option.optionID);
            for (const auto* list : {&g.units.landUnitsOnTransports, &g.units.landUnitsOnAmphibious})
                for (const cJednostkaLadowa* unit : *list) {
                    if (!seen.insert(unit).second) continue;
                    ASSERT_NE(unit->transporter, nullptr) << what;
                    const cFleet* fleet = unit->transporter->fleet;
                    ASSERT_NE(fleet, nullptr) << what;
                    if (unit->transporter->GetType() == kCargoShip) {
                        EXPECT_EQ(fleet->aiOrder, FLEET_AI_TRANSPORT) << what;
                        ASSERT_TRUE(g.seaGraph.IsValidId(fleet->aiDestinationNode)) << what;
                        EXPECT_TRUE(g.seaGraph.Node(fleet->aiDestinationNode).IsPort()) << what;
                    } else {
                        EXPECT_EQ(fleet->aiOrder, FLEET_AI_INVASION) << what;
                        EXPECT_TRUE(g.map->IsInside(fleet->aiInvasionColumn, fleet->aiInvasionRow)) << what;
                    }
                }
        }
    EXPECT_GE(seen.size(), 3u);  // the Afrika Korps by either option, the convoy to Casablanca
}

// The Afrika Korps sails from the Strait of Sicily for Tripoli, whichever option Berlin takes.
TEST(EuropeWorldEffects, TheAfrikaKorpsSailsForTripoli) {
    for (const int option : {1, 2}) {
        EuropeGame e;
        cGame& g = e.G();
        e.RunOption(1306, option);
        ASSERT_EQ(g.units.landUnitsOnTransports.size(), 1u) << option;
        const cJednostkaLadowa* corps = g.units.landUnitsOnTransports.front();
        EXPECT_EQ(corps->GetName(), L"Deutsches Afrikakorps");
        EXPECT_EQ(corps->owner, 4);
        const cFleet* fleet = corps->transporter->fleet;
        EXPECT_EQ(g.seaGraph.Node(fleet->node).name, L"Strait of Sicily") << option;
        EXPECT_EQ(fleet->aiOrder, FLEET_AI_TRANSPORT) << option;
        EXPECT_EQ(g.seaGraph.Node(fleet->aiDestinationNode).name, L"Tripoli") << option;
        EXPECT_EQ(e.Broken(), std::vector<std::wstring>{}) << option;
    }
}

// Torch comes only to a France out of the war and at peace with Britain, whose coast refuses a landing: French
// North Africa comes over first, its garrisons leave for France's reserve, and the corps off Morocco sails into
// Casablanca, now a British port. Corsica stays French.
TEST(EuropeWorldEffects, OperationTorchBringsFrenchNorthAfricaOverAndSailsIntoCasablanca) {
    struct sCase {
        const char* what;
        bool armistice;
        int casablanca;  // its controller
        bool fires;
    };
    for (const sCase& c : {sCase{"France fights beside Britain", false, 2, false},
                           {"Vichy holds Casablanca", true, 2, true},
                           {"Germany holds Casablanca", true, 4, false}}) {
        EuropeGame e;
        if (c.armistice) {
            GameLockGuard lock(__FILE__, __LINE__);
            MakePeace(*e.G().countries.ById(2), e.G(), true);
        }
        e.Hex(7, 104).SetController(*e.G().map, c.casablanca);
        EXPECT_EQ(e.Event(1307).condition.Evaluate(e.G()), c.fires) << c.what;
    }

    EuropeGame e;
    cGame& g = e.G();
    {
        GameLockGuard lock(__FILE__, __LINE__);
        MakePeace(*g.countries.ById(2), g, true);
    }
    auto frenchInAfrica = [&] {
        int n = 0;
        for (const cJednostkaLadowa* unit : g.units.landUnits)
            n += unit->owner == 2 && unit->column >= 3 && unit->column <= 49 && unit->row >= 93;
        return n;
    };
    ASSERT_GE(frenchInAfrica(), 3);  // Casablanca, Algiers, Tunis
    const int french = e.UnitsOf(2);
    e.RunOption(1307, 1);
    EXPECT_EQ(frenchInAfrica(), 0);
    EXPECT_EQ(e.UnitsOf(2), french) << "the garrisons went to the reserve, none was lost";
    for (int column = 3; column <= 49; ++column)
        for (int row = 93; row < g.map->GetHeight(); ++row) {
            const sHex& hex = e.Hex(column, row);
            if (!hex.IsWater()) {
                EXPECT_NE(hex.controller, 2) << column << "," << row;
            }
        }
    for (const auto& [column, row] : {std::pair{7, 104}, {31, 95}, {47, 95}}) {
        EXPECT_EQ(e.Hex(column, row).controller, 1) << column << "," << row;
        EXPECT_EQ(e.Hex(column, row).owner, 1) << column << "," << row;
    }
    EXPECT_EQ(e.Hex(44, 80).controller, 2);  // Corsica

    ASSERT_EQ(g.units.landUnitsOnTransports.size(), 1u);
    const cJednostkaLadowa* corps = g.units.landUnitsOnTransports.front();
    EXPECT_EQ(corps->GetName(), L"Western Task Force");
    EXPECT_EQ(corps->owner, 1);
    const cFleet* fleet = corps->transporter->fleet;
    EXPECT_EQ(g.seaGraph.Node(fleet->node).name, L"Atlantic off Morocco");
    EXPECT_EQ(fleet->aiOrder, FLEET_AI_TRANSPORT);
    EXPECT_EQ(g.seaGraph.Node(fleet->aiDestinationNode).name, L"Casablanca");
    EXPECT_EQ(e.Broken(), std::vector<std::wstring>{});
}
