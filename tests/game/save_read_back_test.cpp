// A save replaces the one before it only when it reads back: each state below goes through the player's save
// into a folder holding a good save, and is either written and loads, or refused with the good save left byte
// for byte and the player told the file, line and rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "events/event_manager.h"
#include "game/game.h"
#include "game/game_host.h"
#include "game/report_log.h"
#include "game/save_game.h"
#include "game/sim_harness.h"
#include "kit/game_lock.h"
#include "kit/helpers.h"
#include "kit/text_codec.h"
#include "map/hex_map.h"
#include "save_test_support.h"
#include "scenario_fixture.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "units/unit_types.h"

namespace {

bool HasAirUnit(cGame& game, int id) {
    return std::any_of(game.units.airUnits.begin(), game.units.airUnits.end(),
                       [id](const cUnit* unit) { return unit->id == id; });
}

struct sCase {
    const char* what;
    std::function<void(cGame&)> damage;
    eSaveOutcome outcome;
    std::vector<std::string> named;  // what the refusal names (the rule's file and text), or what the mend logs
    std::function<void(cGame&)> loaded = {};  // a look at the game the written save loads into
};

}  // namespace

TEST(SaveReadBack, EachStateIsWrittenAndLoadsOrRefusedWithThePreviousSaveKept) {
    UseSaveTexts();
    const std::vector<sCase> cases = {
        {"a ship its fleet does not list, of another country than its fleet",
         [](cGame& g) {
             cJednostkaMorska& ship = ShipWithId(g, 2);
             std::erase(ship.fleet->ships, &ship);
             ship.owner = 2;
         },
         eSaveOutcome::kRuleBroken, {"naval_units.csv line ", "field Country ID", "belongs to country 2, but its fleet"}},
        {"a ship its fleet lists twice, of another country than its fleet",
         [](cGame& g) {
             cJednostkaMorska& ship = ShipWithId(g, 2);
             ship.fleet->ships.push_back(&ship);
             ship.owner = 2;
         },
         eSaveOutcome::kRuleBroken, {"naval_units.csv", "belongs to country 2, but its fleet"}},
        {"a cargo ship's troops aboard once it became a battleship",
         [](cGame& g) { ShipWithId(g, 3).SetType(kBattleship); }, eSaveOutcome::kRuleBroken,
         {"land_units.csv line ", "which is neither a cargo nor an amphibious ship"}},
        {"a second unit aboard a cargo ship that names neither",
         [](cGame& g) {
             cJednostkaMorska& ship = ShipWithId(g, 3);
             cJednostkaLadowa& corps = LandUnitWithId(g, 2);
             g.map->GetHex(corps.column, corps.row).unit = nullptr;
             std::erase(g.units.landUnits, &corps);
             corps.column = corps.row = -1;
             corps.transporter = &ship;
             corps.transporterId = ship.id;
             g.units.landUnitsOnTransports.push_back(&corps);
             ship.carriedUnit = nullptr;
         },
         eSaveOutcome::kRuleBroken, {"land_units.csv line ", "which already carries"}},
        {"a unit aboard that keeps the hex another unit holds",
         [](cGame& g) {
             cJednostkaLadowa& aboard = *ShipWithId(g, 3).carriedUnit;
             aboard.column = LandUnitWithId(g, 1).column;
             aboard.row = LandUnitWithId(g, 1).row;
         },
         eSaveOutcome::kSaved, {"the unit names no hex while aboard"},
         [](cGame& g) {
             const cJednostkaLadowa& aboard = *ShipWithId(g, 3).carriedUnit;
             EXPECT_EQ(aboard.column, -1);
             EXPECT_EQ(g.map->GetHex(LandUnitWithId(g, 1).column, LandUnitWithId(g, 1).row).unit, &LandUnitWithId(g, 1));
         }},
        {"an air unit of the map in reserve, whose row a load drops",
         [](cGame& g) { g.units.airUnits.front()->inReserve = true; }, eSaveOutcome::kSaved,
         {"the unit is taken out of the game, as a load drops its row"},
         [](cGame& g) { EXPECT_FALSE(HasAirUnit(g, 1)); }},
        // The read-back checks the report log without unpacking it: what the load refuses, it refuses.
        {"a report of a country the game does not have",
         [](cGame& g) { g.reportLog.Add({.kind = kReportProduction, .countryId = 99, .text = L"x"}, {1940, 5, 1, 3}); },
         eSaveOutcome::kRuleBroken, {"reports.dat report ", "country ID 99 is outside 1 to "}},
        {"a report of a kind beyond those a save may hold",
         [](cGame& g) { g.reportLog.Add({.kind = 100, .countryId = 1, .text = L"x"}, {1940, 5, 1, 3}); }, eSaveOutcome::kRuleBroken,
         {"reports.dat report ", "kind 100 is outside 0 to 99"}},
        {"a fault writing a file of the set",
         [](cGame& g) { g.Saves().failureInjection = [](int step) { return step != 5; }; }, eSaveOutcome::kFailed,
         {"a file of the save could not be written"}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        FixtureFolder fixture;
        std::map<std::string, std::string> before;
        sSaveResult result;
        {
            cLoadedGame game;
            game.Load(kFixtureScenario, false);
            ASSERT_TRUE(game->Saves().Save(L"Slot", true).Saved()) << "the good save";
            before = Snapshot(fixture.folder.Path("data/save/Slot"));
            ASSERT_FALSE(before.empty());
            {
                GameLockGuard lock(__FILE__, __LINE__);
                c.damage(*game);
            }
            auto& host = dynamic_cast<cRecordingHost&>(game->Host());
            host.calls.clear();
            result = game->Saves().Save(L"Slot", false);
            EXPECT_EQ(result.outcome, c.outcome) << EncodeUtf8(result.reason);
            const std::wstring said = host.calls.empty() ? L"" : host.calls.back();
            if (c.outcome == eSaveOutcome::kRuleBroken) {
                // The box names the rule in the folder the player saved into.
                EXPECT_EQ(result.rule.rfind(L"data\\save\\Slot\\", 0), 0u) << EncodeUtf8(result.rule);
                for (const std::string& part : c.named)
                    EXPECT_NE(EncodeUtf8(result.rule).find(part), std::string::npos) << EncodeUtf8(result.rule);
                EXPECT_NE(said.find(L"not saved as <Slot>: rule <" + result.rule + L">"), std::wstring::npos)
                    << EncodeUtf8(said);
            } else if (c.outcome == eSaveOutcome::kFailed) {
                EXPECT_NE(EncodeUtf8(result.reason).find(c.named.front()), std::string::npos) << EncodeUtf8(result.reason);
                EXPECT_NE(said.find(L"not saved as <Slot>"), std::wstring::npos) << EncodeUtf8(said);
            } else {
                EXPECT_TRUE(fixture.log.Contains(DecodeUtf8(c.named.front()))) << "the mend is logged";
                EXPECT_NE(said.find(L"saved as <Slot>"), std::wstring::npos) << EncodeUtf8(said);
            }
        }
        const auto after = Snapshot(fixture.folder.Path("data/save/Slot"));
        if (!result.Saved()) {
            EXPECT_TRUE(after == before) << "the previous save is kept byte for byte";
            continue;
        }
        std::vector<std::wstring> boxes;
        const std::wstring refusal = FatalLineOf([&] {
            cLoadedGame saved;
            saved.Load(MakeFolderPattern(eGameFolder::kSaves, L"Slot"), true);
            boxes = saved.MessageBoxes();
            if (c.loaded) c.loaded(*saved);
        });
        EXPECT_EQ(refusal, L"") << "the written save loads";
        EXPECT_TRUE(boxes.empty()) << "and loads as it was written";
    }
}

namespace {

// The fixture as a new game of the seed, harnessed with Southport's seat idle (each of its turns ends with the
// autosave), the computer playing the rest.
struct sHarnessedFixture {
    FixtureFolder fixture;
    cGame* game = nullptr;

    void Load(uint32_t seed) {
        SeedRandom(seed);
        LoadNewScenario({kFixtureScenario, kStartNewGame}, std::make_unique<cHarnessHost>());
        game = CurrentGame();
        game->saveSettingsOnEnd = false;
    }
    ~sHarnessedFixture() { DeleteCurrentGame(); }

    std::vector<std::wstring> Play(uint32_t seed, int impulses) {
        cSimHarness harness(*game, seed, {3});
        harness.AssignPlayers();
        harness.CheckEachStep();
        harness.HoldAfter(impulses);
        harness.Start();
        EXPECT_EQ(harness.RunImpulses(impulses), impulses);
        harness.Stop();
        std::vector<std::wstring> violations;
        for (const sImpulseRecord& record : harness.Records())
            violations.insert(violations.end(), record.violations.begin(), record.violations.end());
        return violations;
    }
};

std::string Said(const std::vector<std::wstring>& lines) {
    std::string said;
    for (const std::wstring& line : lines) said += EncodeUtf8(line) + "\n";
    return said;
}

}  // namespace

// An invasion fleet bound for no sea (an event's landing aimed at an inland hex, or a fleets.csv row with order 2
// and no destination) stops no save: three impulses on each seed, every autosave written (each one read back)
// and the game saved at the end, and both folders load.
TEST(SaveReadBack, AnInvasionFleetBoundForNoSeaStopsNoSave) {
    for (const bool fromEvent : {true, false})
        for (const uint32_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(std::string(fromEvent ? "the event's landing" : "the fleets.csv row") + ", seed " +
                         std::to_string(seed));
            sHarnessedFixture play;
            if (!fromEvent) {
                // Home Fleet: order 2, no destination, the inland hex (0, 7) its target.
                for (const auto& [field, value] : {std::pair{6, "2"}, {7, "-1"}, {8, "0"}, {9, "7"}})
                    play.fixture.SetField("fleets.csv", 0, field, value);
            }
            play.Load(seed);
            cGame& g = *play.game;
            if (fromEvent) {
                sEventEffect landing;
                landing.method = L"SeaNode.AddLandingLandUnit";
                landing.line = 7;
                landing.eventId = 900;
                int k = 0;
                for (double p : {1, 45, 1, 0, 1, 90, 0, 7}) landing.param[static_cast<size_t>(k++)] = p;
                landing.paramString[0] = L"Inland Marines";
                dynamic_cast<cEventManager&>(*g.eventManager).ExecuteEffect(landing, g);
                ASSERT_EQ(g.fleets.back()->aiDestinationNode, -1);
            }
            EXPECT_EQ(Said(play.Play(seed, 3)), "");
            EXPECT_FALSE(play.fixture.log.Contains(L"could not be saved")) << "every autosave was written";
            EXPECT_TRUE(g.Saves().SaveToFolder(L"data\\save\\Landing").Saved());
            DeleteCurrentGame();
            play.game = nullptr;
            for (const wchar_t* name : {L"Landing", L"autosave"}) {
                const std::wstring refusal = FatalLineOf([&] {
                    cLoadedGame saved;
                    saved.Load(MakeFolderPattern(eGameFolder::kSaves, name), true);
                });
                EXPECT_EQ(refusal, L"") << EncodeUtf8(name);
            }
        }
}
