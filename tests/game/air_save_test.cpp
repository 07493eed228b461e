// The air orders on the demo and a save: after a rebase, an air fight and a reconnaissance the game saves,
// loads with every air unit as it was, and saves again byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../units/combat_fixture.h"
#include "countries/country.h"
#include "game/air_orders.h"
#include "game/save_game.h"
#include "kit/format.h"
#include "map/hex_map.h"
#include "scenario_fixture.h"
#include "units/combat_result.h"
#include "units/unit.h"

namespace {

using D = cScriptedDraws;

// Scans the game's air units in list order and returns the first with this id, or null when none
// has it. The pointer still belongs to the game, so it is good only while that game lives.
cJednostkaLotnicza* Air(cGame& game, int id) {
    for (cJednostkaLotnicza* unit : game.units.airUnits)
        if (unit->id == id) return unit;
    return nullptr;
}

// Writes each air unit's state as one line of text keyed by id, so units of two separately loaded
// games compare with a plain ==, whatever their order in the list. A field left out of the format
// is not compared here.
std::map<int, std::wstring> AirUnitsOf(cGame& game) {
    std::map<int, std::wstring> units;
    for (const cJednostkaLotnicza* unit : game.units.airUnits)
        units[unit->id] = Format(L"at %i,%i strength %i level %i ap %i/%i recon %i", unit->column, unit->row,
                                 unit->GetStrength(), unit->level, unit->GetActionPoints(),
                                 unit->GetStartingActionPoints(), unit->airReconDone ? 1 : 0);
    return units;
}

}  // namespace

TEST(AirSave, OrdersOnTheDemoSurviveASave) {
    const std::filesystem::path built = BRV_GAME_DIR;
    ASSERT_TRUE(std::filesystem::exists(built / "data/scenarios/Europe1939/map.brv")) << "the scenario is not built";
    GameFolder folder;
    FatalAsException fatal;
    // The test works on copies, so its saves go under this folder and leave the built game data
    // alone.
    for (const char* dir : {"data/scenarios/Europe1939", "data/gfx/[UnitsSkin]Counters"}) {
        folder.MakeFolder(dir);
        std::filesystem::copy(built / dir, folder.Path(dir), std::filesystem::copy_options::recursive);
    }
    // Declared outside both blocks because they must outlive the first game and be compared with
    // the second.
    std::map<int, std::wstring> before;
    size_t reports = 0;
    {
        cLoadedGame game;
        game.Load(MakeFolderPattern(eGameFolder::kScenarios, L"Europe1939"), false);
        cGame& g = *game;
        cCountry* germany = g.CountryById(4);
        ASSERT_NE(germany, nullptr);
        g.controller.SetCurrentCountry(germany, g.countries);
        g.RecalculateVisibility(germany);
        // Fighter 1 rebases to the first hex its marking offers.
        cJednostkaLotnicza* fighter = Air(g, 1);
        ASSERT_NE(fighter, nullptr);
        ASSERT_GT(fighter->MarkRebaseHexes(true), 0);
        const sHex* base = nullptr;
        for (const sHex& hex : g.map->Hexes())
            if ((hex.highlightBits & 128) && !base) base = &hex;
        ASSERT_NE(base, nullptr);
        EXPECT_EQ(PlayerRebase(g, *fighter, *base), L"");
        EXPECT_EQ(fighter->column, base->column);
        // Fighter 3 attacks Poland's Tactical Bomber 1 (die 4); Fighter 2 reconnoitres Poznan, where Poland's
        // fighter intercepts (die 6).
        cJednostkaLotnicza* target = Air(g, 11);
        ASSERT_NE(target, nullptr);
        target->spottedLevel = 6;
        // Each order gets its own queue of one die, so both queues being empty afterwards shows
        // that the fight and the interception each drew theirs.
        D fightDice{D::Die(4)};
        EXPECT_EQ(PlayerAirFight(g, *target, *Air(g, 3), fightDice), L"");
        EXPECT_EQ(g.lastCombatResult.kind, kCombatAirFight);
        D reconDice{D::Die(6)};
        bool nobodyKilled = false;
        EXPECT_EQ(PlayerAirRecon(g, *Air(g, 2), g.map->GetHex(62, 52), reconDice, nobodyKilled), L"");
        EXPECT_TRUE(g.lastCombatResult.interceptionFought);
        EXPECT_TRUE(fightDice.queue.empty() && reconDice.queue.empty());
        before = AirUnitsOf(g);
        reports = g.reportLog.Reports().size();
        // Without this floor, the count after loading could match as zero against zero.
        EXPECT_GE(reports, 2u);
        ASSERT_TRUE(game.Save(L"data\\save\\A"));
    }
    {
        // The first game is destroyed by now, so the state compared here has to come from save A.
        cLoadedGame game;
        game.Load(MakeFolderPattern(eGameFolder::kSaves, L"A"), true);
        EXPECT_EQ(AirUnitsOf(*game), before);
        EXPECT_EQ(game->reportLog.Reports().size(), reports);
        ASSERT_TRUE(game.Save(L"data\\save\\B"));
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path("data/save/A"))) {
        const std::string file = entry.path().filename().string();
        // Comparing inside EXPECT_TRUE makes a mismatch print the file's name instead of both
        // files' contents.
        EXPECT_TRUE(folder.Read("data/save/A/" + file) == folder.Read("data/save/B/" + file)) << file;
    }
}
