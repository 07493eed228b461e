// Diplomacy across a save: Europe 1939 as a new game, Germany's planned war (its target hexes and the orders
// of its staged units) and Italy's elections, saved and loaded again. Elections stay once per game.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ai/ai_orders.h"
#include "countries/country.h"
#include "game/diplomacy_order.h"
#include "game/game.h"
#include "scenario_fixture.h"
#include "units/unit.h"

namespace {

const std::wstring kEurope = MakeFolderPattern(eGameFolder::kScenarios, L"Europe1939");

// What was written to a unit, kept by value and looked up by id: the first game and its units are
// gone when the loaded ones are compared.
struct sStagedUnit {
    int id = 0, order = 0, column = 0, row = 0;
};

}  // namespace

TEST(DiplomacySave, PlannedWarsAndElectionsSurviveASave) {
    const std::filesystem::path built = BRV_GAME_DIR;
    ASSERT_TRUE(std::filesystem::exists(built / "data/scenarios/Europe1939/map.brv")) << "the scenario is not built";
    GameFolder folder;
    for (const char* dir : {"data/scenarios/Europe1939", "data/gfx/[UnitsSkin]Counters"}) {
        folder.MakeFolder(dir);
        // Without the recursive option only the files directly inside each folder would be copied,
        // not its subfolders.
        std::filesystem::copy(built / dir, folder.Path(dir), std::filesystem::copy_options::recursive);
    }
    FatalAsException fatal;
    // The targets differ in their last field, -1 and 20, so a negative and a positive value must
    // both come back.
    const std::vector<sCountryAiData::sTarget> targets = {{52, 43, -1}, {50, 40, 20}};
    std::vector<sStagedUnit> staged;
    {
        cLoadedGame game;
        game.Load(kEurope, false);
        cCountry& germany = *game->CountryById(4);
        germany.aiData.currentTargets = targets;
        for (cJednostkaLadowa* unit : game->units.landUnits) {
            // Takes the first two units of country 4 on the map; once two are staged, the rest
            // pass untouched.
            if (unit->owner != 4 || !unit->IsOnMap() || staged.size() == 2) continue;
            const int order = staged.empty() ? AI_ORDER_BUILD_UP_FOR_ATTACK : AI_ORDER_IN_POSITION_FOR_ATTACK;
            unit->computerOrder = order;
            unit->computerTargetColumn = 48;
            unit->computerTargetRow = 45;
            staged.push_back({unit->id, order, 48, 45});
        }
        // With fewer than two staged units the comparison loop after loading would check less, or
        // nothing, and still pass.
        ASSERT_EQ(staged.size(), 2u);
        // The order acts for the controller's current country, so Italy must be moving before it
        // votes.
        game->controller.SetCurrentCountry(game->CountryById(7), game->countries);
        const sDiplomacyResult vote = CarryOutDiplomacy(*game, eDiplomacyAct::kElections, 7, kProAllied);
        ASSERT_TRUE(vote.done) << vote.text;
        ASSERT_TRUE(game.Save(L"data\\save\\A"));
    }
    // The first game's block has ended, so these values can only come from the save.
    cLoadedGame game;
    game.Load(MakeFolderPattern(eGameFolder::kSaves, L"A"), true);
    EXPECT_EQ(game->CountryById(4)->aiData.currentTargets, targets);
    for (const sStagedUnit& s : staged) {
        const cJednostkaLadowa* found = nullptr;
        for (const cJednostkaLadowa* unit : game->units.landUnits)
            if (unit->id == s.id) found = unit;
        ASSERT_NE(found, nullptr) << s.id;
        EXPECT_EQ(found->computerOrder, s.order);
        EXPECT_EQ(found->computerTargetColumn, s.column);
        EXPECT_EQ(found->computerTargetRow, s.row);
    }
    const cCountry& italy = *game->CountryById(7);
    EXPECT_EQ(italy.orientation, kProAllied);
    EXPECT_TRUE(italy.DoneParliamentaryElections);
    // Asked of the loaded game: the refusal shows that the rule reads the restored flag.
    const sDiplomacyAnswer again = CanHoldElections(DiplomacyWorldOf(*game), 7);
    EXPECT_FALSE(again.allowed);
    EXPECT_EQ(again.key, "diplomacy_elections_only_once_per_game");
}
