// A save's mends: a save that is not made leaves the game being played exactly as it was, and a save that is
// made leaves the game played on equal to that save loaded (the fleets' ships in the order the load reads them).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/save_game.h"
#include "kit/game_lock.h"
#include "kit/text_codec.h"
#include "map/hex_map.h"
#include "save_test_support.h"
#include "scenario_fixture.h"
#include "units/commander.h"
#include "units/fleet.h"
#include "units/unit.h"

namespace {

// Which unit each hex holds: the units' own fields say where they stand, the map where it puts them.
std::string HexUnits(const cGame& game) {
    std::string held;
    for (const sHex& hex : game.map->Hexes())
        if (const cUnit* unit = hex.unit)
            held += std::to_string(hex.column) + "," + std::to_string(hex.row) + ":" +
                    std::to_string(unit->GetCategory()) + "#" + std::to_string(unit->id) + " ";
    return held;
}

std::string Whole(cLoadedGame& game) { return game.Describe() + "hexes " + HexUnits(*game) + "\n"; }

void ListTwice(cGame& g, int shipId) {
    cJednostkaMorska& ship = ShipWithId(g, shipId);
    ship.fleet->ships.push_back(&ship);
}

void Unlist(cGame& g, int shipId) {
    cJednostkaMorska& ship = ShipWithId(g, shipId);
    std::erase(ship.fleet->ships, &ship);
}

// A rule no load mends: the save is refused whatever was mended before.
void BreakARule(cGame& g) { ShipWithId(g, 5).owner = 1; }

void AirOnMapInReserve(cGame& g) { g.units.airUnits.front()->inReserve = true; }

void AboardOnAHex(cGame& g) {
    cJednostkaLadowa& aboard = *ShipWithId(g, 3).carriedUnit;
    aboard.column = LandUnitWithId(g, 1).column;
    aboard.row = LandUnitWithId(g, 1).row;
}

void CommanderLostHisUnit(cGame& g) { LandUnitWithId(g, 1).commander->unit = nullptr; }

struct sCase {
    const char* what;
    std::function<void(cGame&)> damage;
    std::function<bool(int step)> fault;  // the save's failure injection, when it fails
    eSaveOutcome outcome;
};

}  // namespace

TEST(SaveMends, ARefusedOrFailedSaveLeavesTheGameAsItWasAndAMadeOneAsItsLoad) {
    UseSaveTexts();
    auto writeFault = [](int step) { return step != 7; };
    auto swapFault = [](int step) { return step != cSaveGame::kSwapStep; };
    auto all = [](std::vector<std::function<void(cGame&)>> damages) {
        return [damages](cGame& g) {
            for (const auto& damage : damages) damage(g);
        };
    };
    const std::vector<sCase> cases = {
        // Refused or failed: each with mends the save would have made.
        {"an air unit in reserve on the map, and a rule broken", all({AirOnMapInReserve, BreakARule}), {},
         eSaveOutcome::kRuleBroken},
        {"an air unit in reserve on the map, and a file that fails", AirOnMapInReserve, writeFault,
         eSaveOutcome::kFailed},
        {"a ship listed twice, a ship unlisted, and the swap that fails", all({[](cGame& g) { ListTwice(g, 1); },
                                                                               [](cGame& g) { Unlist(g, 5); }}),
         swapFault, eSaveOutcome::kFailed},
        {"a unit aboard on a hex and a lost commander, and a rule broken",
         all({AboardOnAHex, CommanderLostHisUnit, BreakARule}), {}, eSaveOutcome::kRuleBroken},
        {"every mend at once, and a file that fails",
         all({AirOnMapInReserve, [](cGame& g) { ListTwice(g, 2); }, AboardOnAHex, CommanderLostHisUnit}),
         [](int step) { return step != 24; }, eSaveOutcome::kFailed},
        // Made: the game played on is the save loaded.
        {"an air unit in reserve on the map", AirOnMapInReserve, {}, eSaveOutcome::kSaved},
        {"a ship its fleet lists twice, not its last", [](cGame& g) { ListTwice(g, 2); }, {}, eSaveOutcome::kSaved},
        {"a ship its fleet does not list, its first", [](cGame& g) { Unlist(g, 1); }, {}, eSaveOutcome::kSaved},
        {"a unit aboard that keeps a hex", AboardOnAHex, {}, eSaveOutcome::kSaved},
        {"a commander who lost the link to his unit", CommanderLostHisUnit, {}, eSaveOutcome::kSaved},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        FixtureFolder fixture;
        cLoadedGame game;
        game.Load(kFixtureScenario, false);
        game->Saves().clock = sLocalTime{2041, 3, 4, 5, 6};
        {
            GameLockGuard lock(__FILE__, __LINE__);
            c.damage(*game);
        }
        const std::string before = Whole(game);
        game->Saves().failureInjection = c.fault;
        const sSaveResult result = game->Saves().Save(L"Slot", true);
        game->Saves().failureInjection = nullptr;
        ASSERT_EQ(result.outcome, c.outcome) << EncodeUtf8(result.reason);
        const std::string after = Whole(game);
        if (!result.Saved()) {
            EXPECT_EQ(after, before) << "the game being played is as it was";
            continue;
        }
        EXPECT_NE(after, before) << "the save mended the game";
        cLoadedGame saved;
        saved.Load(MakeFolderPattern(eGameFolder::kSaves, L"Slot"), true);
        EXPECT_TRUE(saved.MessageBoxes().empty());
        EXPECT_EQ(after, Whole(saved)) << "the game played on is the save loaded";
    }
}
