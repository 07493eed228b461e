// The headless harness's count of what the checks find: a contradiction is one violation, said after the step that
// made it, however many steps and impulses it stands through.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ai/country_ai.h"
#include "countries/country.h"
#include "game/game.h"
#include "game/purchases.h"
#include "game/sim_harness.h"
#include "kit/format.h"
#include "kit/game_lock.h"
#include "kit/text_codec.h"
#include "map/hex_map.h"
#include "save_test_support.h"
#include "scenario_fixture.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "units/unit_deploy.h"
#include "units/unit_types.h"

namespace {

constexpr int kUnitedKingdom = 1;  // the idle human seat
constexpr int kSwitzerland = 16;

// Europe 1939 as a new game of the seed, its fog and computer players as loaded.
struct sHarnessedEurope {
    GameFolder folder;
    FatalAsException fatal;
    CapturedLog log;
    cGame* game = nullptr;

    explicit sHarnessedEurope(uint32_t seed) : seed_(seed) {
        PutEurope(folder);
        SeedRandom(seed);
        LoadNewScenario({MakeFolderPattern(eGameFolder::kScenarios, L"Europe1939"), 0}, std::make_unique<cHarnessHost>());
        game = CurrentGame();
        game->saveSettingsOnEnd = false;
    }
    ~sHarnessedEurope() { DeleteCurrentGame(); }

    // Plays the impulses with the United Kingdom's seat idle, its turns played by `play`, each step checked when
    // `eachStep`: every violation the harness recorded, then every break the computer's own checks found.
    std::vector<std::wstring> Play(int impulses, bool eachStep, std::function<void(cCountry&)> play) {
        std::vector<std::wstring> violations;
        {
            cSimHarness harness(*game, seed_, {kUnitedKingdom});
            harness.AssignPlayers();
            if (eachStep) harness.CheckEachStep();
            harness.playHumanTurn = std::move(play);
            harness.HoldAfter(impulses);
            harness.Start();
            EXPECT_EQ(harness.RunImpulses(impulses), impulses);
            harness.Stop();
            for (const sImpulseRecord& record : harness.Records())
                violations.insert(violations.end(), record.violations.begin(), record.violations.end());
        }
        for (const auto& player : game->computerPlayers) {
            const auto& ai = static_cast<const cCountryAI&>(*player);
            violations.insert(violations.end(), ai.invariantBreaks.begin(), ai.invariantBreaks.end());
        }
        return violations;
    }

private:
    uint32_t seed_;
};

std::string Said(const std::vector<std::wstring>& lines) {
    std::string said;
    for (const std::wstring& line : lines) said += EncodeUtf8(line) + "\n";
    return said;
}

}  // namespace

// Two British corps are put on Swiss land during the United Kingdom's first turn, as a rule that forgot to ask would;
// three impulses follow with every check on. Each corps is one violation, named after the first step that saw it.
TEST(SimHarness, AMisplacedUnitIsOneViolationAtTheStepThatSawIt) {
    sHarnessedEurope europe(4242);
    cGame& game = *europe.game;
    for (const auto& player : game.computerPlayers) static_cast<cCountryAI&>(*player).checkAfterEachStep = true;
    int turns = 0;
    const std::vector<std::wstring> violations = europe.Play(3, true, [&](cCountry&) {
        if (++turns != 1) return;
        GameLockGuard lock(__FILE__, __LINE__);
        const cMap& map = *game.map;
        int moved = 0;
        for (cJednostkaLadowa* unit : game.units.landUnits) {
            if (moved == 2 || unit->owner != kUnitedKingdom || unit->GetType() == kArtificialHarbour) continue;
            for (const sHex& hex : map.Hexes())
                if (hex.controller == kSwitzerland && !hex.IsWater() && !hex.unit && !hex.city) {
                    game.map->GetHex(unit->column, unit->row).unit = nullptr;
                    unit->column = hex.column;
                    unit->row = hex.row;
                    game.map->GetHex(hex.column, hex.row).unit = unit;
                    ++moved;
                    break;
                }
        }
        ASSERT_EQ(moved, 2);
    });
    const std::string said = Said(violations);
    ASSERT_EQ(violations.size(), 2u) << said;
    for (const std::wstring& line : violations) {
        EXPECT_TRUE(line.starts_with(L"after step ")) << "named with the computer's step that saw it: " << said;
        EXPECT_NE(line.find(Format(L"held by country %i, which is neither its own nor an ally", kSwitzerland)),
                  std::wstring::npos)
            << said;
    }
}

// A ship that comes onto the map starts its time at sea in the impulse it came: the harness says so of every ship new
// on the map, before and after the impulse's end. In the United Kingdom's turn a cruiser is bought and deployed as
// the rules deploy it, and another is slipped into the Home Fleet as a rule that forgot would: only the second is a
// violation.
TEST(SimHarness, AShipNewOnTheMapThatCameLongAtSeaIsAViolation) {
    sHarnessedEurope europe(4243);
    cGame& game = *europe.game;
    constexpr int kLiverpool = 38;
    int slipped = -1, turn = -1;
    const std::vector<std::wstring> violations = europe.Play(1, false, [&](cCountry& britain) {
        GameLockGuard lock(__FILE__, __LINE__);
        turn = game.info.turn;
        britain.productionPoints += 1000.0;
        auto* bought = static_cast<cJednostkaMorska*>(BuyPurchase(britain, game, kItemFirstNaval + 2, 0, true).unit);
        ASSERT_NE(bought, nullptr);
        EXPECT_EQ(DeployFromPool(*bought, {-1, -1, kLiverpool}, kUnitedKingdom), L"");
        auto* ship = static_cast<cJednostkaMorska*>(MakePurchasedUnit(britain, game, kItemFirstNaval + 2, 0, 0, true));
        cFleet* home = game.fleets.front();
        ship->inReserve = false;
        ship->fleet = home;
        ship->fleetIdReference = home->id;
        home->ships.push_back(ship);
        game.units.navalUnits.push_back(ship);
        slipped = ship->id;
    });
    EXPECT_EQ(violations, std::vector<std::wstring>{Format(
                              L"ship %i came onto the map in turn %i, last in port in turn 0", slipped, turn)})
        << Said(violations);
}
