// The developer tool's controller switch on the turn order: a computer country switched to human play is
// waited for at its next turn, and a human one switched to the computer is played by it.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/developer_orders.h"
#include "game_fixture.h"

TEST(DeveloperOrders, ASwitchedControllerTakesOverAtTheCountrysNextTurn) {
    const struct {
        bool human;
        eGameState state;
        const wchar_t* lastCall;
    } cases[] = {{true, kGamePlayerTurn, L"new turn notice 2"}, {false, kGameComputerTurn, L"computer turn"}};
    for (const auto& c : cases) {
        sCodeGame game;
        // Borvia, the computer's, is switched while Arland, the human, plays; Borvia moves next.
        game->SetCurrentCountry(game->countries.ById(1));
        game->SetState(kGamePlayerTurn);
        EXPECT_EQ(DeveloperSetController(*game, *game->countries.ById(2), c.human), c.human);
        EXPECT_EQ(game->reportLog.Reports().size(), c.human ? 3u : 0u) << "one report a country, for a change only";
        game.host->calls.clear();
        game->EndHumanTurn();
        EXPECT_EQ(game->controller.GetCurrentCountry(), game->countries.ById(2));
        EXPECT_EQ(game->GetState(), c.state) << c.human;
        // (This game saves nothing: the autosave's box of that opens after the turn's change.)
        ASSERT_FALSE(game.host->calls.empty());
        EXPECT_NE(std::find(game.host->calls.begin(), game.host->calls.end(), c.lastCall), game.host->calls.end());
    }
}
