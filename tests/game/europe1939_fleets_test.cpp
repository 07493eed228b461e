// Fleets in the built Europe 1939 scenario: the Home Fleet split, renamed and set apart through a save
// and a reload, and the last ship of a fleet taking its fleet with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "game/naval_kill.h"
#include "scenario_fixture.h"
#include "units/fleet.h"
#include "units/fleet_orders.h"
#include "units/unit.h"

namespace {

// Each test gets a game folder of its own holding copies of the built scenario and the counters
// skin, and loads the scenario there as a new game. The tests mark ships, call SplitFleet to move
// them into a fleet of their own, then save and reload or kill a ship, and check the result in the
// game's fleet list. Marks have to be set before the split, and fleets are looked up by name again
// after a reload.
const std::wstring kEurope = MakeFolderPattern(eGameFolder::kScenarios, L"Europe1939");
constexpr int kScapaFlow = 45;

class EuropeFleets : public ::testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path game = BRV_GAME_DIR;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on an
        // unloaded game.
        ASSERT_TRUE(std::filesystem::exists(game / "data/scenarios/Europe1939/map.brv")) << "the scenario is not built";
        for (const char* dir : {"data/scenarios/Europe1939", "data/gfx/[UnitsSkin]Counters"}) {
            folder_.MakeFolder(dir);
            std::filesystem::copy(game / dir, folder_.Path(dir), std::filesystem::copy_options::recursive);
        }
        // The load rolls the first weather, so the seed has to come before it.
        SeedRandom(5);
        game_.Load(kEurope, false);
    }
    // Gives the first fleet with exactly this name, or null, so callers assert on the result
    // before using it.
    cFleet* FleetNamed(const std::wstring& name) {
        for (cFleet* fleet : game_->fleets)
            if (fleet->GetName() == name) return fleet;
        return nullptr;
    }

    // Members are destroyed in reverse order, so the game goes before the folder it was loaded
    // from.
    GameFolder folder_;
    FatalAsException fatal_;
    cLoadedGame game_;
};

TEST_F(EuropeFleets, SplitAndRenamedFleetsKeepTheirShipsFormationsAndFlagsThroughASave) {
    cFleet* home = FleetNamed(L"Home Fleet");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->node, kScapaFlow);
    ASSERT_EQ(home->ships.size(), 6u);
    home->ClearShipMarks();
    // Writes false as well as true: of six ships two leave and four stay, the counts checked after
    // the reload.
    for (cJednostkaMorska* ship : home->ships)
        ship->mark = ship->GetName() == L"Sheffield" || ship->GetName() == L"Aurora";
    cFleet* cruisers = SplitFleet(*home);
    ASSERT_NE(cruisers, nullptr);
    const int id = cruisers->id;
    EXPECT_GT(id, home->id);
    cruisers->SetName(L"Cruiser Squadron 18");
    // These values differ from the formation 0 and active state expected of the Home Fleet below,
    // so mixed-up fleets would show.
    cruisers->formation = 1;
    cruisers->active = false;
    cruisers->moved = true;
    cruisers->ships[1]->SetName(L"Aurora/II");
    // Counted after the split, so the new fleet is included.
    const size_t fleets = game_->fleets.size();

    ASSERT_TRUE(game_.Save(L"data\\save\\Fleets"));
    game_.Load(MakeFolderPattern(eGameFolder::kSaves, L"Fleets"), true);
    EXPECT_EQ(game_->fleets.size(), fleets);
    cFleet* again = FleetNamed(L"Cruiser Squadron 18");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->id, id);
    EXPECT_EQ(again->node, kScapaFlow);
    EXPECT_EQ(again->formation, 1);
    EXPECT_FALSE(again->active);
    EXPECT_TRUE(again->moved);
    ASSERT_EQ(again->ships.size(), 2u);
    EXPECT_EQ(again->ships[0]->GetName(), L"Sheffield");
    EXPECT_EQ(again->ships[1]->GetName(), L"Aurora/II");
    cFleet* homeAgain = FleetNamed(L"Home Fleet");
    ASSERT_NE(homeAgain, nullptr);
    EXPECT_EQ(homeAgain->ships.size(), 4u);
    EXPECT_EQ(homeAgain->formation, 0);
    EXPECT_TRUE(homeAgain->active);
    for (const cFleet* fleet : game_->fleets)
        for (const cJednostkaMorska* ship : fleet->ships) EXPECT_EQ(ship->fleet, fleet);
    // A new split after the reload takes an ID no fleet has.
    again->ships[0]->mark = true;
    cFleet* next = SplitFleet(*again);
    ASSERT_NE(next, nullptr);
    // Exactly one match means the new fleet is listed and shares its ID with no other.
    EXPECT_EQ(std::count_if(game_->fleets.begin(), game_->fleets.end(), [&](const cFleet* f) { return f->id == next->id; }), 1);
}

TEST_F(EuropeFleets, TheLastShipKilledDestroysItsFleet) {
    cFleet* home = FleetNamed(L"Home Fleet");
    ASSERT_NE(home, nullptr);
    for (cJednostkaMorska* ship : home->ships) ship->mark = ship->GetName() == L"Aurora";
    cFleet* alone = SplitFleet(*home);
    ASSERT_NE(alone, nullptr);
    const size_t fleets = game_->fleets.size();
    KillNavalUnit(*alone->ships[0], true);
    EXPECT_EQ(game_->fleets.size(), fleets - 1);
    // The pointer is only compared, not dereferenced, because its fleet should be gone.
    EXPECT_EQ(std::find(game_->fleets.begin(), game_->fleets.end(), alone), game_->fleets.end());
}

}  // namespace
