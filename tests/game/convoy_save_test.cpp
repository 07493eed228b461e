// Convoys in a saved game: their order, type and value, and the sea transport points lent to them, come back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "countries/country.h"
#include "files/game_folders.h"
#include "map/cities.h"
#include "scenario_fixture.h"
#include "units/convoy.h"

namespace {

// Loads a scenario, changes country 1's convoys, saves, and loads that save into a second game to
// compare. The convoys are flattened to plain values because the first game is gone by then: its
// block has ended, and its city pointers cannot be matched with those of the new game. Cities are
// therefore held by name, and the defaulted comparison covers all five fields.
struct sConvoyLine {
    int id, type, value;
    std::wstring from, to;
    friend bool operator==(const sConvoyLine&, const sConvoyLine&) = default;
};

std::vector<sConvoyLine> Lines(cGame& game, int countryId) {
    std::vector<sConvoyLine> lines;
    for (const sConvoy& c : *game.convoyTable->ConvoysOf(countryId))
        lines.push_back({c.id, c.type, c.value, c.departure->GetName(), c.destination->GetName()});
    return lines;
}

TEST(ConvoySave, OrderTypeValueAndLentStpComeBack) {
    FixtureFolder fixture;
    std::vector<sConvoyLine> before;
    {
        cLoadedGame game;
        game.Load(kFixtureScenario, false);
        std::vector<sConvoy>& convoys = *game->convoyTable->ConvoysOf(1);
        ASSERT_FALSE(convoys.empty());
        cCity* from = convoys.front().departure;
        cCity* to = convoys.front().destination;
        // A production convoy put first, as the convoys window reorders them.
        ASSERT_NE(game->convoyTable->AddConvoyBetween(1, kConvoyProduction, 5, to, from, game->units.nextIds), -1);
        // Rotating through reverse iterators moves the last convoy to the front and keeps the
        // others in order: A, B, new becomes new, A, B.
        std::rotate(convoys.rbegin(), convoys.rbegin() + 1, convoys.rend());
        game->CountryById(1)->seaTransportInConvoys = 7;
        before = Lines(*game, 1);
        ASSERT_TRUE(game.Save(L"data/save/Convoys"));
    }
    cLoadedGame loaded;
    loaded.Load(MakeFolderPattern(eGameFolder::kSaves, L"Convoys"), true);
    EXPECT_EQ(Lines(*loaded, 1), before);
    // Two equal lists would not show that the new convoy really stood first when the game was
    // saved.
    EXPECT_EQ(before.front().type, kConvoyProduction);
    EXPECT_EQ(loaded->CountryById(1)->seaTransportInConvoys, 7);
}

}  // namespace
