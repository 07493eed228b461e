// The computer's fleets in the middle of their operations on the demo: the United Kingdom's patrols split and
// sailing, a fleet on its way to land troops; saved and loaded, every fleet keeps its order, destination,
// invasion hex, formation and ships, and the loaded game saves its fleets again byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "ai/country_ai.h"
#include "countries/country.h"
#include "game/save_game.h"
#include "kit/format.h"
#include "scenario_fixture.h"
#include "units/fleet.h"
#include "units/unit.h"

namespace {

std::map<int, std::wstring> FleetsOf(cGame& game) {
    std::map<int, std::wstring> fleets;
    for (const cFleet* fleet : game.fleets) {
        std::wstring ships;
        for (const cJednostkaMorska* ship : fleet->ships) ships += std::to_wstring(ship->id) + L",";
        fleets[fleet->id] = Format(L"owner %i node %i order %i to %i hex %i,%i formation %i moved %i ships %s", fleet->owner,
                                   fleet->node, fleet->aiOrder, fleet->aiDestinationNode, fleet->aiInvasionColumn,
                                   fleet->aiInvasionRow, fleet->formation, fleet->moved ? 1 : 0, ships);
    }
    return fleets;
}

}  // namespace

TEST(FleetAiSave, OrdersOfTheComputersFleetsSurviveASave) {
    const std::filesystem::path built = BRV_GAME_DIR;
    ASSERT_TRUE(std::filesystem::exists(built / "data/scenarios/Europe1939/map.brv")) << "the scenario is not built";
    GameFolder folder;
    FatalAsException fatal;
    for (const char* dir : {"data/scenarios/Europe1939", "data/gfx/[UnitsSkin]Counters"}) {
        folder.MakeFolder(dir);
        std::filesystem::copy(built / dir, folder.Path(dir), std::filesystem::copy_options::recursive);
    }
    std::map<int, std::wstring> before;
    {
        cLoadedGame game;
        game.Load(MakeFolderPattern(eGameFolder::kScenarios, L"Europe1939"), false);
        cGame& g = *game;
        cCountry* uk = g.CountryById(1);
        ASSERT_NE(uk, nullptr);
        g.controller.SetCurrentCountry(uk, g.countries);
        cCountryAI ai;
        ai.country = uk;
        ai.OrganisePatrols();
        EXPECT_GE(ai.turnCounts.patrols, 4);
        // A German fleet bound to land at a node of its own, and a cargo fleet on its way.
        int order = FLEET_AI_INVASION;
        for (cFleet* fleet : g.fleets) {
            if (fleet->owner != 4 || order > FLEET_AI_TRANSPORT) continue;
            // A name made from a key the string base once lacked: such a save still loads, the name as written.
            if (order == FLEET_AI_TRANSPORT) fleet->SetName(L"fleet_transporter_#79");
            fleet->aiOrder = order++;
            fleet->aiDestinationNode = fleet->node;
            fleet->aiInvasionColumn = 61;
            fleet->aiInvasionRow = 54;
        }
        EXPECT_EQ(order, FLEET_AI_TRANSPORT + 1);
        before = FleetsOf(g);
        int patrols = 0;
        for (const auto& [id, text] : before) patrols += text.find(L"order 5 ") != std::wstring::npos ? 1 : 0;
        EXPECT_EQ(patrols, ai.turnCounts.patrols);
        ASSERT_TRUE(game.Save(L"data\\save\\A"));
    }
    {
        cLoadedGame game;
        game.Load(MakeFolderPattern(eGameFolder::kSaves, L"A"), true);
        EXPECT_EQ(FleetsOf(*game), before);
        EXPECT_TRUE(std::any_of(game->fleets.begin(), game->fleets.end(),
                                [](const cFleet* fleet) { return fleet->GetName() == L"fleet_transporter_#79"; }));
        ASSERT_TRUE(game.Save(L"data\\save\\B"));
    }
    EXPECT_TRUE(folder.Read("data/save/A/fleets.csv") == folder.Read("data/save/B/fleets.csv"));
}
