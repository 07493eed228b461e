// Supply on the shipped Europe 1939 scenario: a pass sources the units and sets the groups, and a save of it
// reloads to the same tables, groups and unit values.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "countries/country.h"
#include "map/cities.h"
#include "scenario_fixture.h"
#include "units/supply_calculator.h"
#include "units/unit.h"

namespace {

// Runs one supply pass over the Europe 1939 scenario, checks the land units' supply and sources,
// then saves the game, loads the save and compares a snapshot from before with one from after. The
// fixture first copies the built scenario and the counter graphics into the test's own game
// folder, which the load and the save then use. The snapshots hold plain values and names, not
// pointers, because the first game is gone before the second is loaded.
class EuropeSupply : public ::testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path game = BRV_GAME_DIR;
        // A fatal failure in SetUp keeps the test body from running, so unbuilt data shows up as
        // this message and not as a failed load.
        ASSERT_TRUE(std::filesystem::exists(game / "data/scenarios/Europe1939/map.brv")) << "the scenario is not built";
        for (const char* dir : {"data/scenarios/Europe1939", "data/gfx/[UnitsSkin]Counters"}) {
            folder_.MakeFolder(dir);
            std::filesystem::copy(game / dir, folder_.Path(dir), std::filesystem::copy_options::recursive);
        }
    }

    GameFolder folder_;
    FatalAsException fatal_;
};

// What a pass leaves that a save must keep: the city tables, the groups by city name, the units' values.
struct sSupplyState {
    std::vector<std::vector<int>> tables;
    // Indexed by country id - 1, then group, then city; the order of groups and of cities counts
    // in the comparison.
    std::vector<std::vector<std::vector<std::wstring>>> groups;
    std::vector<std::vector<int>> units;  // id, supply, source column, source row, impulses without supply

    explicit sSupplyState(cGame& game) {
        for (const cCity* city : game.cities) tables.push_back(city->supplyTable);
        // A country without groups still adds an empty entry, which keeps the index equal to id -
        // 1.
        for (int id = 1; id <= game.countries.Count(); ++id) {
            groups.emplace_back();
            for (const sTopographyGroup& group : game.strategicMovement->CountryGroups(id)) {
                groups.back().emplace_back();
                for (const cCity* city : group.cities) groups.back().back().push_back(city->GetName());
            }
        }
        for (const cJednostkaLadowa* u : game.units.landUnits)
            units.push_back({u->id, u->GetSupply(), u->GetSupplySourceCol(), u->GetSupplySourceRow(),
                             u->turnsWithoutSupply});
        // The id is negated so that air unit 5 reads -5 and cannot pass for land unit 5; the
        // closing 0 fills the place of the land units' count.
        for (const cJednostkaLotnicza* u : game.units.airUnits)
            units.push_back({-u->id, u->GetSupply(), u->GetSupplySourceCol(), u->GetSupplySourceRow(), 0});
    }
};

TEST_F(EuropeSupply, PassSourcesTheUnitsAndASaveReloadsItsValues) {
    std::unique_ptr<sSupplyState> passed;
    {
        cLoadedGame game;
        game.Load(MakeFolderPattern(eGameFolder::kScenarios, L"Europe1939"), false);
        game->RunSupplyPass();
        int sourced = 0;
        for (const cJednostkaLadowa* unit : game->units.landUnits) {
            const cCountry* owner = game->countries.ById(unit->owner);
            ASSERT_NE(owner, nullptr);
            EXPECT_GE(unit->GetSupply(), 0);
            EXPECT_LE(unit->GetSupply(), owner->constants.Int(kSlotFullSupply)) << unit->id;
            if (unit->GetSupplySourceCol() >= 0) {
                ++sourced;
                const cCity* source =
                    game->map->GetHex(unit->GetSupplySourceCol(), unit->GetSupplySourceRow()).city;
                EXPECT_NE(source, nullptr) << unit->id;
            }
        }
        EXPECT_GT(sourced, 0);
        for (const auto& country : game->countries) {
            // Neutrals are skipped because one at peace has no groups.
            if (country->alliance == kAllianceNeutral) continue;
            EXPECT_FALSE(game->strategicMovement->CountryGroups(country->id).empty()) << country->id;
        }
        passed = std::make_unique<sSupplyState>(*game);
        ASSERT_TRUE(game.Save(L"data\\save\\Supplied"));
    }
    cLoadedGame reloaded;
    reloaded.Load(MakeFolderPattern(eGameFolder::kSaves, L"Supplied"), true);
    const sSupplyState again(*reloaded);
    EXPECT_EQ(again.tables, passed->tables);
    EXPECT_EQ(again.groups, passed->groups);
    EXPECT_EQ(again.units, passed->units);
}

}  // namespace
