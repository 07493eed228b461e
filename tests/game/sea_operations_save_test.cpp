// The computer's sea operations in the middle of their course on the demo: land units on their way to a port,
// waiting there or ready, and units aboard landing ships and transports with their fleets' missions, come back
// from a save as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ai/ai_orders.h"
#include "countries/country.h"
#include "kit/format.h"
#include "kit/text_codec.h"
#include "map/cities.h"
#include "scenario_fixture.h"
#include "units/fleet.h"
#include "units/unit.h"

namespace {

// IDs run from 1 to Count() inclusive, and an ID without a country is skipped. The name must match
// exactly; with no match the result is null, so the caller checks before use.
cCountry* Named(cGame& game, const std::wstring& name) {
    for (int id = 1; id <= game.countries.Count(); ++id)
        if (cCountry* country = game.CountryById(id); country && country->name == name) return country;
    return nullptr;
}

// The land units' orders and ships, and the fleets' missions with their ships and cargo, by ID.
std::string SeaOperationsOf(cGame& game) {
    // Everything is written by ID and number, never by pointer, so the texts of two separate games
    // can be compared. -1 stands for no transporter or no cargo.
    std::wstring text;
    auto land = [&](const std::vector<cJednostkaLadowa*>& units) {
        for (const cJednostkaLadowa* u : units)
            text += Format(L"land %i at %i,%i order %i to %i,%i via %i,%i aboard %i\n", u->id, u->column, u->row,
                           u->computerOrder, u->computerTargetColumn, u->computerTargetRow,
                           u->computerUltimateTargetColumn, u->computerUltimateTargetRow,
                           u->transporter ? u->transporter->id : -1);
    };
    // The text follows the order of the lists, so a load that brought the same units back in
    // another order would also differ.
    land(game.units.landUnits);
    land(game.units.landUnitsOnTransports);
    land(game.units.landUnitsOnAmphibious);
    for (const cFleet* f : game.fleets) {
        text += Format(L"fleet %i of %i at %i order %i to %i invading %i,%i ships", f->id, f->owner, f->node, f->aiOrder,
                       f->aiDestinationNode, f->aiInvasionColumn, f->aiInvasionRow);
        // Each ship is written as id/type/cargo, so an empty ship 12 of type 3 would read 12/3/-1.
        for (const cJednostkaMorska* ship : f->ships)
            text += Format(L" %i/%i/%i", ship->id, ship->GetType(), ship->carriedUnit ? ship->carriedUnit->id : -1);
        text += L"\n";
    }
    return EncodeUtf8(text);
}

}  // namespace

TEST(SeaOperationsSave, OrdersOnTheWayAndMissionsAtSeaSurviveASave) {
    const std::filesystem::path built = BRV_GAME_DIR;
    ASSERT_TRUE(std::filesystem::exists(built / "data/scenarios/Europe1939/map.brv")) << "the scenario is not built";
    GameFolder folder;
    FatalAsException fatal;
    for (const char* dir : {"data/scenarios/Europe1939", "data/gfx/[UnitsSkin]Counters"}) {
        folder.MakeFolder(dir);
        std::filesystem::copy(built / dir, folder.Path(dir), std::filesystem::copy_options::recursive);
    }
    // Declared outside the block because the first game ends with it; only this text is left to
    // compare with the loaded game.
    std::string before;
    {
        cLoadedGame game;
        game.Load(MakeFolderPattern(eGameFolder::kScenarios, L"Europe1939"), false);
        cGame& g = *game;
        cCountry* italy = Named(g, L"Italy");
        ASSERT_NE(italy, nullptr);
        italy->seaTransportPoints = italy->amphibiousInvasionPoints = 20;
        // Italy's land units beside one of its ports board; the others are given the orders of the way there.
        std::vector<cJednostkaLadowa*> atPort, inland;
        // The units are sorted into two lists first and changed afterwards, so boarding does not
        // alter the unit lists while this loop walks them.
        for (cJednostkaLadowa* unit : g.units.landUnits) {
            if (unit->owner != italy->id || !unit->IsOnMap()) continue;
            // Only the yes or no of the port search counts here; the port's hex is asked for again
            // when the unit boards.
            int column = -1, row = -1;
            (unit->FindAdjacentFriendlyPort(column, row) ? atPort : inland).push_back(unit);
        }
        ASSERT_GE(atPort.size(), 2u);
        ASSERT_GE(inland.size(), 4u);
        const int orders[] = {AI_ORDER_GO_TO_EMBARKATION_PORT, AI_ORDER_WAIT_FOR_TRANSPORT, AI_ORDER_GO_TO_INVASION_PORT,
                              AI_ORDER_INVASION_READY};
        // Each unit gets its own order and target column, 40 to 43, so values swapped between
        // units would show. Even k also gets the ultimate target 45,90 and odd k gets -1,-1, so
        // both a set and an unset one go through the save.
        for (int k = 0; k < 4; ++k) {
            cJednostkaLadowa& unit = *inland[static_cast<size_t>(k)];
            unit.computerOrder = orders[k];
            unit.computerTargetColumn = 40 + k;
            unit.computerTargetRow = 80;
            unit.computerUltimateTargetColumn = k % 2 == 0 ? 45 : -1;
            unit.computerUltimateTargetRow = k % 2 == 0 ? 90 : -1;
        }
        const int tunis = g.seaGraph.FindNodeByMainHex(47, 95);
        ASSERT_NE(tunis, -1);
        // The first unit boards an amphibious ship on an invasion, the second a cargo ship on a
        // transport mission. Both fleets head for the same node, but only the invasion is given a
        // hex, 47,95.
        for (int k = 0; k < 2; ++k) {
            cJednostkaLadowa& unit = *atPort[static_cast<size_t>(k)];
            int column = -1, row = -1;
            ASSERT_TRUE(unit.FindAdjacentFriendlyPort(column, row));
            const int node = g.seaGraph.FindNodeByMainHex(column, row);
            cFleet* fleet = unit.LoadOntoFleet(k == 0 ? kAmphibiousShip : kCargoShip, node,
                                               k == 0 ? FLEET_AI_INVASION : FLEET_AI_TRANSPORT);
            ASSERT_NE(fleet, nullptr);
            fleet->aiDestinationNode = tunis;
            if (k == 0) {
                fleet->aiInvasionColumn = 47;
                fleet->aiInvasionRow = 95;
            }
        }
        // Exactly one in each list shows that each unit went to the list of its kind of ship and
        // that nobody was aboard before.
        ASSERT_EQ(g.units.landUnitsOnAmphibious.size(), 1u);
        ASSERT_EQ(g.units.landUnitsOnTransports.size(), 1u);
        // Taken before saving, so the loaded game is held against the state that went into the
        // save.
        before = SeaOperationsOf(g);
        ASSERT_TRUE(game.Save(L"data\\save\\Sea"));
    }
    cLoadedGame game;
    game.Load(MakeFolderPattern(eGameFolder::kSaves, L"Sea"), true);
    EXPECT_EQ(SeaOperationsOf(*game), before);
    // Equal texts alone would not show that the missions were there at all; these counts do, and
    // also that no other fleet has one.
    int invasions = 0, transports = 0;
    for (const cFleet* fleet : game->fleets) {
        invasions += fleet->aiOrder == FLEET_AI_INVASION ? 1 : 0;
        transports += fleet->aiOrder == FLEET_AI_TRANSPORT ? 1 : 0;
    }
    EXPECT_EQ(invasions, 1);
    EXPECT_EQ(transports, 1);
    // These are plain numbers, not the names used above, so the check depends on the orders'
    // numeric values. Units aboard are in other lists and are not counted.
    for (int order : {10, 11, 14, 15})
        EXPECT_EQ(std::count_if(game->units.landUnits.begin(), game->units.landUnits.end(),
                                [&](const cJednostkaLadowa* u) { return u->computerOrder == order; }),
                  1)
            << order;
}
