// The land units' own orders on the demo and a save: after a corps upgrade, a level-up, an airborne drop and a
// beach landing the game saves, loads with every land unit as it was, and saves again byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "../units/combat_fixture.h"
#include "countries/country.h"
#include "game/airborne_orders.h"
#include "game/invasion_orders.h"
#include "game/save_game.h"
#include "game/unit_panel_model.h"
#include "kit/format.h"
#include "map/hex_map.h"
#include "scenario_fixture.h"
#include "units/combat_result.h"
#include "units/fleet.h"
#include "units/land_actions.h"
#include "units/unit.h"

namespace {

using D = cScriptedDraws;

// Linear search by ID that gives null when no land unit has it, so callers assert on the result
// before using it. The pointer belongs to the game passed in, so the reloaded game needs a lookup
// of its own.
cJednostkaLadowa* Land(cGame& game, int id) {
    for (cJednostkaLadowa* unit : game.units.landUnits)
        if (unit->id == id) return unit;
    return nullptr;
}

// Turns each land unit into one line of text keyed by its ID. Text holds no pointers, so the maps
// of two separately loaded games can be compared with ==, which also fails when a unit is missing
// or added. A field left out of the format is not compared here.
std::map<int, std::wstring> LandUnitsOf(cGame& game) {
    std::map<int, std::wstring> units;
    for (const cJednostkaLadowa* unit : game.units.landUnits)
        units[unit->id] = Format(L"type %i at %i,%i strength %i level %i ap %i/%i since drop %i", unit->GetType(),
                                 unit->column, unit->row, unit->GetStrengthPercent(), unit->level,
                                 unit->GetActionPoints(), unit->GetStartingActionPoints(), unit->turnsSinceParadrop);
    return units;
}

// The panel's children never open here: the landing ship is the only order given through it.
class cNoChildren : public cUnitPanelInterface {
public:
    void OpenRename(const std::wstring&, const std::wstring&, const std::wstring&) override {}
    void OpenCommanders(cJednostka&) override {}
    void OpenReplacements(cJednostka&) override {}
    void OpenDisbandQuestion(const std::wstring&) override {}
    void Refresh() override {}
};

// IDs in the scenario's own data: the first is compared with a fleet's node, the second with a
// hex's controller.
constexpr int kSouthernNorthSea = 7;
constexpr int kBritain = 1;

}  // namespace

TEST(LandSave, UpgradeLevelUpDropAndLandingOnTheDemoSurviveASave) {
    const std::filesystem::path built = BRV_GAME_DIR;
    ASSERT_TRUE(std::filesystem::exists(built / "data/scenarios/Europe1939/map.brv")) << "the scenario is not built";
    GameFolder folder;
    FatalAsException fatal;
    for (const char* dir : {"data/scenarios/Europe1939", "data/gfx/[UnitsSkin]Counters"}) {
        folder.MakeFolder(dir);
        std::filesystem::copy(built / dir, folder.Path(dir), std::filesystem::copy_options::recursive);
    }
    // Declared outside both blocks because it must outlive the first game, which is destroyed
    // before the save is loaded into a second one.
    std::map<int, std::wstring> before;
    {
        cLoadedGame game;
        game.Load(MakeFolderPattern(eGameFolder::kScenarios, L"Europe1939"), false);
        cGame& g = *game;
        cCountry* germany = g.CountryById(4);
        ASSERT_NE(germany, nullptr);
        g.controller.SetCurrentCountry(germany, g.countries);
        g.RecalculateVisibility(germany);
        cJednostkaLadowa* first = Land(g, 30);
        cJednostkaLadowa* second = Land(g, 31);
        cJednostkaLadowa* airborne = Land(g, 33);
        ASSERT_TRUE(first && second && airborne);
        // An empty refusal text means the order is allowed. It is asserted first because the
        // upgrade, like the level-up below, is then called directly on the unit.
        ASSERT_EQ(UpgradeRefusal(*first, 4), L"");
        first->UpgradeToCorps();
        ASSERT_EQ(LandLevelUpRefusal(*second, 4), L"");
        second->LevelUp();
        // A scripted die replaces chance, so the drop ends the same way on each run.
        D dice{D::Die(4)};
        sParadrop drop;
        ASSERT_EQ(Paradrop(g, *airborne, 60, 52, dice, drop), L"");
        EXPECT_TRUE(drop.survived);
        EXPECT_EQ(first->GetType(), kInfantryCorps);
        EXPECT_EQ(second->level, 2);
        EXPECT_EQ(airborne->column, 60);

        // Infantry 3 boards a landing ship at Hamburg, its fleet sails to the Southern North Sea and lands it
        // on the first free English beach there.
        cJednostkaLadowa* marines = Land(g, 32);
        ASSERT_NE(marines, nullptr);
        cNoChildren ui;
        cUnitPanelOrders orders(g, ui);
        // The panel's event carries no unit, so the unit has to be shown before the landing ship
        // is ordered.
        orders.ShowUnit(0, marines->id);
        orders.OnEvent(kUnitPanelLandingShip);
        ASSERT_NE(marines->transporter, nullptr) << "no landing ship at Hamburg";
        cJednostkaMorska* ship = marines->transporter;
        ship->fleet->moved = false;  // the next impulse
        ASSERT_TRUE(ship->fleet->MoveToNode(kSouthernNorthSea));
        ASSERT_EQ(ship->fleet->node, kSouthernNorthSea);
        int beachColumn = -1, beachRow = -1;
        // Both loop conditions test beachColumn, so the first match ends the inner and the outer
        // loop together. If nothing matches it stays -1, which the assertion after the loops
        // catches.
        for (int row = 0; row < g.map->GetHeight() && beachColumn < 0; ++row)
            for (int column = 0; column < g.map->GetWidth() && beachColumn < 0; ++column) {
                const auto& hex = g.map->GetHex(column, row);
                if (hex.controller == kBritain && !hex.unit && LandingRefusal(g, *ship, column, row, 4).empty()) {
                    beachColumn = column;
                    beachRow = row;
                }
            }
        ASSERT_GE(beachColumn, 0) << "no free English beach in the zone";
        D landingDice{D::Die(3)};
        sCombatResult result;
        sLanding landing;
        ASSERT_EQ(AmphibiousLanding(g, *ship, beachColumn, beachRow, false, landingDice, result, landing), L"");
        EXPECT_TRUE(landing.succeeded);
        // The loss matters for the save too: the snapshot then holds a unit whose strength the
        // landing has changed.
        EXPECT_GT(landing.strengthLost, 0);
        EXPECT_EQ(marines->column, beachColumn);
        EXPECT_EQ(marines->transporter, nullptr);
        EXPECT_TRUE(g.units.landUnitsOnAmphibious.empty());
        // Taken after the last order and just before saving, so it describes exactly the state
        // that goes into save A.
        before = LandUnitsOf(g);
        ASSERT_TRUE(game.Save(L"data\\save\\A"));
    }
    {
        cLoadedGame game;
        game.Load(MakeFolderPattern(eGameFolder::kSaves, L"A"), true);
        EXPECT_EQ(LandUnitsOf(*game), before);
        EXPECT_EQ(game->map->GetHex(60, 52).controller, 4);
        cJednostkaLadowa* marines = Land(*game, 32);
        ASSERT_NE(marines, nullptr);
        // The hex and the unit list must lead to the same object after loading, not merely to
        // units with equal values.
        EXPECT_EQ(game->map->GetHex(marines->column, marines->row).unit, marines);
        EXPECT_EQ(game->map->GetHex(marines->column, marines->row).controller, 4);
        EXPECT_TRUE(game->units.landUnitsOnAmphibious.empty());
        ASSERT_TRUE(game.Save(L"data\\save\\B"));
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path("data/save/A"))) {
        const std::string file = entry.path().filename().string();
        // Compared inside EXPECT_TRUE rather than with EXPECT_EQ, so a mismatch reports the file's
        // name instead of printing both files' contents.
        EXPECT_TRUE(folder.Read("data/save/A/" + file) == folder.Read("data/save/B/" + file)) << file;
    }
}
