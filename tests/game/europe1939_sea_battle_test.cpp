// A sea battle on the built Europe 1939 scenario: the Home Fleet sent to the Southern North Sea meets the
// U-boats, the meeting told to every country, the battle's summary, and the game saved and loaded again
// afterwards; and Ark Royal's strike intercepted by a German fighter.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/sea_battle.h"
#include "game_fixture.h"
#include "kit/helpers.h"
#include "kit/text_codec.h"
#include "scenario_fixture.h"
#include "units/fleet.h"
#include "units/combat_result.h"
#include "units/fleet_orders.h"
#include "units/report.h"
#include "units/unit.h"

namespace {

constexpr int kSouthernNorthSea = 7;

class EuropeSeaBattle : public ::testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path game = BRV_GAME_DIR;
        ASSERT_TRUE(std::filesystem::exists(game / "data/scenarios/Europe1939/map.brv")) << "the scenario is not built";
        for (const char* dir : {"data/scenarios/Europe1939", "data/gfx/[UnitsSkin]Counters"}) {
            folder_.MakeFolder(dir);
            std::filesystem::copy(game / dir, folder_.Path(dir), std::filesystem::copy_options::recursive);
        }
        folder_.MakeFolder("data/save");
        LoadEnglishTexts();
        game_.Load(MakeFolderPattern(eGameFolder::kScenarios, L"Europe1939"), false);
    }
    std::vector<sReport> Reports(int country, int kind) {
        std::vector<sReport> reports;
        game_->reportLog.Filter(reports, country, kind);
        return reports;
    }

    GameFolder folder_;
    FatalAsException fatal_;
    cLoadedGame game_;
};

TEST_F(EuropeSeaBattle, TheHomeFleetMeetsTheUboatsAndTheGameKeepsNoDeadShip) {
    cFleet* home = nullptr;
    for (cFleet* fleet : game_->fleets)
        if (fleet->id == 1) home = fleet;
    ASSERT_NE(home, nullptr);
    ASSERT_EQ(FleetMoveRefusal(*home, kSouthernNorthSea), nullptr);
    ASSERT_TRUE(home->MoveToNode(kSouthernNorthSea));
    const size_t ships = game_->units.navalUnits.size();
    SeedRandom(16);
    const sSeaBattleCounts counts = GenerateSeaBattles(*game_, nullptr, kSouthernNorthSea);
    EXPECT_EQ(counts.battles, 1);
    EXPECT_EQ(counts.sunk, 1);
    EXPECT_EQ(game_->units.navalUnits.size(), ships - 1);
    // The meeting for every country, then the summary for both sides only.
    const std::wstring summary =
        L"Sea battle in Southern North Sea\n"
        L"Rodney (United Kingdom) fires at 1. U-Flottille (Germany) and hits: 1 HP lost.\n"
        L"2. U-Flottille (Germany) fires at Ark Royal (United Kingdom) and misses.\n"
        L"Aircraft from Ark Royal (United Kingdom) attack 2. U-Flottille (Germany) and hit: 1 HP lost.\n"
        L"1. U-Flottille (Germany) fires at Rodney (United Kingdom) and misses.\n"
        L"The battle turn is over.\n"
        L"1. U-Flottille (Germany) fires at Rodney (United Kingdom) and misses.\n"
        L"Aircraft from Ark Royal (United Kingdom) attack 1. U-Flottille (Germany) and hit, but do no damage.\n"
        L"2. U-Flottille (Germany) fires at Ark Royal (United Kingdom) and misses.\n"
        L"Rodney (United Kingdom) fires at 2. U-Flottille (Germany) and sinks her!\n"
        L"The battle turn is over.\n"
        L"The battle is over.\n\n"
        L"Ships sunk:\n"
        L"2. U-Flottille\n\n"
        L"Ships damaged:\n"
        L"1. U-Flottille: 1 of 2 HP lost";
    for (const auto& country : game_->countries) {
        // (The carrier's surprise attack before the battle reports to its target too.)
        const std::vector<sReport> battles = Reports(country->id, kReportSeaBattles);
        auto count = [&](const std::wstring& text) {
            return std::count_if(battles.begin(), battles.end(), [&](const sReport& r) { return r.text == text; });
        };
        const bool fought = country->id == 1 || country->id == 4;
        EXPECT_EQ(count(L"Allied fleets have met enemy formations in Southern North Sea."), 1) << country->id;
        EXPECT_EQ(count(summary), fought ? 1 : 0) << country->id;
    }
    ASSERT_EQ(Reports(4, kReportShipsLost).size(), 1u);
    EXPECT_EQ(Reports(4, kReportShipsLost)[0].text.rfind(L"2. U-Flottille\n", 0), 0u);

    // Saved and loaded again: every ship afloat, the reports kept.
    ASSERT_TRUE(game_.Save(L"data\\save\\Sea"));
    game_.Load(MakeFolderPattern(eGameFolder::kSaves, L"Sea"), true);
    EXPECT_EQ(game_->units.navalUnits.size(), ships - 1);
    for (const cJednostkaMorska* ship : game_->units.navalUnits) EXPECT_GT(ship->hitPoints, 0) << ship->id;
    EXPECT_FALSE(Reports(1, kReportSeaBattles).empty());
    EXPECT_EQ(Reports(4, kReportShipsLost).size(), 1u);
}

// Ark Royal's strike met by a German fighter at full strength, on twelve seeds: the fighter (level 2, strength 10)
// is the stronger side, so it turns the strike back on some of them and never loses more than the carrier's
// air group. Read the other way round, it never turned it back and lost 2 to 4 strength points every time.
TEST_F(EuropeSeaBattle, AFullStrengthFighterCanTurnBackArkRoyalsStrike) {
    cJednostkaMorska* ark = nullptr;
    for (cJednostkaMorska* ship : game_->units.navalUnits)
        if (ship->GetName() == std::wstring(L"Ark Royal")) ark = ship;
    cJednostkaLotnicza* fighter = nullptr;
    for (cJednostkaLotnicza* unit : game_->units.airUnits) {
        const cCountry* owner = unit->GetOwnerCountry();
        if (!fighter && unit->GetType() == kFighter && owner && owner->name == L"Germany") fighter = unit;
    }
    ASSERT_NE(ark, nullptr);
    ASSERT_NE(fighter, nullptr);
    const int hp = ark->hitPoints, strength = fighter->GetStrength();
    ASSERT_EQ(strength, game_->constants.Int(92));  // the full strength of a fighter
    ASSERT_GT(fighter->level + strength, ark->GetOwnerCountry()->techLevel[kTechNavy] + hp) << "the stronger side";
    int turnedBack = 0;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        ark->hitPoints = hp;
        fighter->SetStrength(strength);
        SeedRandom(seed);
        sCombatResult result;
        if (ark->Intercept(fighter, &result)) ++turnedBack;
        EXPECT_LE(result.defenderLosses, result.attackerLosses) << "seed " << seed;
    }
    EXPECT_GT(turnedBack, 0);
}

}  // namespace
