// The built Europe 1939 scenario loaded as a new game by the game object: a clean log, the rules that tie its
// files together, and a save of it that loads and saves again byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "countries/country.h"
#include "game/ai_thread.h"
#include "game/save_game.h"
#include "game/sim_harness.h"
#include "kit/format.h"
#include "kit/helpers.h"
#include "kit/text_codec.h"
#include "map/cities.h"
#include "save_test_support.h"
#include "scenario_fixture.h"
#include "units/commander.h"
#include "units/fleet.h"
#include "units/unit.h"

namespace {

const std::wstring kEurope = MakeFolderPattern(eGameFolder::kScenarios, L"Europe1939");

std::wstring SavePattern(const std::wstring& name) { return MakeFolderPattern(eGameFolder::kSaves, name); }

std::vector<std::string> FilesOf(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A game folder of its own holding a copy of the built scenario, so that the saves stay out of the build's.
class EuropeGame : public ::testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path game = BRV_GAME_DIR;
        ASSERT_TRUE(std::filesystem::exists(game / "data/scenarios/Europe1939/map.brv")) << "the scenario is not built";
        // The scenario, and the counters skin whose tables the load reads.
        for (const char* dir : {"data/scenarios/Europe1939", "data/gfx/[UnitsSkin]Counters"}) {
            folder_.MakeFolder(dir);
            std::filesystem::copy(game / dir, folder_.Path(dir), std::filesystem::copy_options::recursive);
        }
    }

    GameFolder folder_;
    FatalAsException fatal_;
};

TEST_F(EuropeGame, LoadsAsANewGameWithoutAWarningOrAnError) {
    CapturedLog log;
    cLoadedGame game;
    game.Load(kEurope, false);
    for (const std::wstring& line : log.Lines()) {
        EXPECT_FALSE(line.starts_with(L"WARNING")) << EncodeUtf8(line);
        EXPECT_FALSE(line.starts_with(L"ERROR")) << EncodeUtf8(line);
    }
    EXPECT_TRUE(log.Contains(L"-- Loading new scenario done!"));
    EXPECT_TRUE(game.MessageBoxes().empty());
    EXPECT_EQ(game->info.scenarioName, L"Europe1939");
    EXPECT_EQ(game->info.date.year, 1939);
    EXPECT_EQ(game->info.date.month, 9);
}

// Every scenario the build ships loads as a new game (its ports, sea edges and placeholder country included).
TEST_F(EuropeGame, EveryShippedScenarioLoads) {
    const std::filesystem::path shipped = std::filesystem::path(BRV_GAME_DIR) / "data/scenarios";
    int loaded = 0;
    for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
        if (!std::filesystem::exists(entry.path() / "Info.ini")) continue;
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        if (!std::filesystem::exists(folder_.Path("data/scenarios/" + name)))
            std::filesystem::copy(entry.path(), folder_.Path("data/scenarios/" + name), std::filesystem::copy_options::recursive);
        CapturedLog log;
        EXPECT_EQ(EncodeUtf8(FatalLineOf([&] {
                      cLoadedGame game;
                      game.Load(MakeFolderPattern(eGameFolder::kScenarios, DecodeUtf8(name)), false);
                  })),
                  "");
        ++loaded;
    }
    EXPECT_GE(loaded, 1);
}

TEST_F(EuropeGame, TheFilesKeepTheirCrossFileRules) {
    cLoadedGame game;
    game.Load(kEurope, false);
    const cGame& g = *game;
    const cMap& map = *g.map;
    const int countries = g.countries.Count();
    ASSERT_GT(countries, 3);

    // Countries: IDs in order, names that can be file names, one placeholder, a leader for every alliance.
    std::set<std::wstring> names;
    int placeholders = 0;
    std::map<int, int> members, leaders;
    for (int id = 1; id <= countries; ++id) {
        const cCountry& c = *g.countries.ById(id);
        EXPECT_EQ(c.id, id);
        EXPECT_FALSE(c.name.empty()) << id;
        EXPECT_EQ(c.name.find(L';'), std::wstring::npos) << id;
        EXPECT_TRUE(names.insert(c.name).second) << EncodeUtf8(c.name);
        if (c.politicalStrength == -1) {
            ++placeholders;
            EXPECT_TRUE(c.isActive);
            EXPECT_FALSE(c.humanControlled);
        }
        if (c.alliance >= kAlliesLeader) ++leaders[c.alliance - 3];
        if (c.alliance != kAllianceNeutral) ++members[c.alliance >= kAlliesLeader ? c.alliance - 3 : c.alliance];
    }
    EXPECT_EQ(placeholders, 1);
    for (const auto& [alliance, count] : members) EXPECT_EQ(leaders[alliance], 1) << "alliance " << alliance;
    EXPECT_EQ(g.relations.Count(), countries);

    // Cities stand on held land; every port city is the main hex of a port node linked to a sea zone.
    std::set<int> supplySides;
    for (const cCity* city : g.cities) {
        ASSERT_TRUE(map.IsInside(city->column, city->row)) << EncodeUtf8(city->GetName());
        const sHex& hex = map.GetHex(city->column, city->row);
        EXPECT_FALSE(hex.IsWater()) << EncodeUtf8(city->GetName());
        EXPECT_EQ(hex.city, city);
        if (city->type != CITY_RESOURCES) {
            EXPECT_NE(hex.controller, 0) << EncodeUtf8(city->GetName());
        }
        if (city->IsSupplySource()) {
            const cCountry* holder = g.countries.ById(hex.controller);
            if (holder && holder->alliance != kAllianceNeutral) supplySides.insert(holder->alliance % 3);
        }
        if (city->IsPort()) {
            const auto& nodes = g.seaGraph.Nodes();
            const auto port = std::find_if(nodes.begin(), nodes.end(), [&](const sWezelGrafuMorz& node) {
                return node.IsPort() && node.column == city->column && node.row == city->row;
            });
            ASSERT_NE(port, nodes.end()) << EncodeUtf8(city->GetName());
            EXPECT_GE(port->portSize, 1) << EncodeUtf8(city->GetName());
            EXPECT_GT(g.seaGraph.AdjacentSeaZone(port->id), 0) << EncodeUtf8(city->GetName());
        }
    }
    EXPECT_EQ(supplySides.size(), 3u);  // the Allies, the Axis and the Comintern

    // The sea graph: consecutive IDs, zones without a port size, both directions, gates on held land.
    int expected = 0;
    for (const sWezelGrafuMorz& node : g.seaGraph.Nodes()) {
        EXPECT_EQ(node.id, ++expected);
        if (!node.IsPort()) {
            EXPECT_EQ(node.portSize, 0) << node.id;
        }
        for (const sSeaEdge& edge : node.edges) {
            ASSERT_TRUE(g.seaGraph.IsValidId(edge.neighbour)) << node.id;
            const auto& back = g.seaGraph.Node(edge.neighbour).edges;
            EXPECT_TRUE(std::any_of(back.begin(), back.end(),
                                    [&](const sSeaEdge& e) { return e.neighbour == node.id; }))
                << node.id << " -> " << edge.neighbour;
            if (edge.gateColumn >= 0) {
                ASSERT_TRUE(map.IsInside(edge.gateColumn, edge.gateRow));
                const sHex& gate = map.GetHex(edge.gateColumn, edge.gateRow);
                EXPECT_FALSE(gate.IsWater()) << edge.gateColumn << "," << edge.gateRow;
                EXPECT_NE(gate.controller, 0) << edge.gateColumn << "," << edge.gateRow;
            }
        }
    }

    // Units: unique IDs per kind, one a hex on held land; pools and cargo off the map.
    const sUnitLists& u = g.units;
    std::set<int> landIds, airIds, shipIds, fleetIds;
    auto onMap = [&](const cUnit& unit, const char* kind) {
        ASSERT_TRUE(map.IsInside(unit.column, unit.row)) << kind << " " << unit.id;
        const sHex& hex = map.GetHex(unit.column, unit.row);
        EXPECT_FALSE(hex.IsWater()) << kind << " " << unit.id;
        EXPECT_EQ(hex.unit, &unit) << kind << " " << unit.id;
    };
    for (const cJednostkaLadowa* unit : u.landUnits) {
        EXPECT_TRUE(landIds.insert(unit->id).second) << "land " << unit->id;
        onMap(*unit, "land");
    }
    for (const auto* list : {&u.landUnitsOnTransports, &u.landUnitsOnAmphibious})
        for (const cJednostkaLadowa* unit : *list) {
            EXPECT_TRUE(landIds.insert(unit->id).second) << "land " << unit->id;
            EXPECT_EQ(unit->column, -1);
            ASSERT_NE(unit->transporter, nullptr) << unit->id;
            EXPECT_EQ(unit->transporter->carriedUnit, unit);
        }
    for (const cJednostkaLotnicza* unit : u.airUnits) {
        EXPECT_TRUE(airIds.insert(unit->id).second) << "air " << unit->id;
        onMap(*unit, "air");
    }
    for (const cJednostka* unit : u.landAirPool) {
        auto& ids = unit->GetCategory() == kCategoryLand ? landIds : airIds;
        EXPECT_TRUE(ids.insert(unit->id).second) << "pool " << unit->id;
        EXPECT_EQ(unit->column, -1) << unit->id;
        EXPECT_EQ(unit->row, -1) << unit->id;
    }
    for (const cFleet* fleet : g.fleets) {
        EXPECT_TRUE(fleetIds.insert(fleet->id).second) << "fleet " << fleet->id;
        EXPECT_TRUE(g.seaGraph.IsValidId(fleet->node)) << "fleet " << fleet->id;
        EXPECT_FALSE(fleet->ships.empty()) << "fleet " << fleet->id;
        for (const cJednostkaMorska* ship : fleet->ships) EXPECT_EQ(ship->fleet, fleet);
    }
    for (const auto* list : {&u.navalUnits, &u.navalPool})
        for (const cJednostkaMorska* ship : *list) EXPECT_TRUE(shipIds.insert(ship->id).second) << "ship " << ship->id;
    for (const cJednostkaMorska* ship : u.navalUnits) EXPECT_TRUE(fleetIds.count(ship->fleetIdReference)) << ship->id;
    EXPECT_GT(landIds.size(), 100u);
    EXPECT_GT(airIds.size(), 10u);
    EXPECT_GT(shipIds.size(), 20u);

    // Commanders: unique IDs, each leading at most one unit, and that unit names him back.
    std::set<int> commanderIds;
    std::set<const cUnit*> led;
    for (const sCommander* c : u.commanders) {
        EXPECT_TRUE(commanderIds.insert(c->id).second) << "commander " << c->id;
        EXPECT_TRUE(g.countries.ById(c->country)) << "commander " << c->id;
        if (c->unit) {
            EXPECT_TRUE(led.insert(c->unit).second) << "commander " << c->id;
            EXPECT_EQ(c->unit->commander, c) << "commander " << c->id;
        }
    }
    EXPECT_FALSE(commanderIds.empty());
}

// Load the scenario, save it, load the save as a saved game, save again: the two saves match byte for byte.
TEST_F(EuropeGame, ASaveLoadsAndSavesAgainUnchanged) {
    {
        cLoadedGame game;
        game.Load(kEurope, false);
        ASSERT_TRUE(game.Save(L"data\\save\\A"));
    }
    {
        cLoadedGame game;
        game.Load(SavePattern(L"A"), true);
        ASSERT_TRUE(game.Save(L"data\\save\\B"));
    }
    const std::vector<std::string> files = FilesOf(folder_.Path("data/save/A"));
    EXPECT_EQ(files.size(), 26u);  // the tables, map.brv, Info.ini, reports.dat, auto_events.csv, pbem_hand_over.csv, the manifest
    ASSERT_EQ(files, FilesOf(folder_.Path("data/save/B")));
    for (const std::string& file : files)
        EXPECT_TRUE(folder_.Read("data/save/A/" + file) == folder_.Read("data/save/B/" + file)) << file;
}

// Ten impulses of the computer's play, saved, loaded: every unit has the effectiveness (the bonus of the
// commander that supports it included), strength and supply it had before the save.
TEST_F(EuropeGame, AGameSavedAfterTenComputerImpulsesLoadsWithEveryUnitAsItWas) {
    CapturedLog log;
    auto unitsOf = [](cGame& game) {
        std::map<std::pair<int, int>, std::wstring> units;
        auto add = [&units](const cJednostka* unit, int kind) {
            units[{kind, unit->id}] = Format(L"effectiveness %i strength %.3f supply %i support %i", unit->effectiveness,
                                             static_cast<double>(unit->CurrentStrength()), unit->GetSupply(),
                                             unit->supportCommander);
        };
        for (const cJednostka* unit : game.units.landUnits) add(unit, 0);
        for (const cJednostka* unit : game.units.airUnits) add(unit, 1);
        return units;
    };
    // The load rolls the first weather, so the game is the seed's only when the seed comes first.
    SeedRandom(1939);
    LoadNewScenario({kEurope, 0}, std::make_unique<cHarnessHost>());
    cGame* game = CurrentGame();
    ASSERT_NE(game, nullptr);
    game->saveSettingsOnEnd = false;
    EXPECT_FALSE(game->AiThread().IsRunning()) << "the load starts no worker";
    std::map<std::pair<int, int>, std::wstring> before;
    {
        // The United Kingdom idles; everyone else is the computer's.
        cSimHarness harness(*game, 1939, {1});
        harness.AssignPlayers();
        // The worker holds right after the tenth end of impulse, before any unit moves again, while the game is
        // looked at and saved.
        harness.HoldAfter(10);
        harness.Start();
        ASSERT_GE(harness.RunImpulses(10), 10);
        EXPECT_FALSE(game->gameOver.load());
        before = unitsOf(*game);
        const bool saved = game->Saves().SaveToFolder(L"data\\save\\After").Saved();
        harness.Stop();
        ASSERT_TRUE(saved);
    }
    // The test means something only when some unit gets a commander's bonus.
    EXPECT_TRUE(std::any_of(before.begin(), before.end(),
                            [](const auto& unit) { return unit.second.find(L"support -1") == std::wstring::npos; }));
    DeleteCurrentGame();

    LoadNewScenario({SavePattern(L"After"), 2}, std::make_unique<cHarnessHost>());
    game = CurrentGame();
    ASSERT_NE(game, nullptr);
    game->saveSettingsOnEnd = false;
    const auto after = unitsOf(*game);
    ASSERT_EQ(after.size(), before.size());
    int differing = 0;
    for (const auto& [key, text] : before) {
        const auto found = after.find(key);
        ASSERT_NE(found, after.end()) << "unit " << key.second;
        if (found->second != text && ++differing <= 10)
            ADD_FAILURE() << (key.first ? "air " : "land ") << key.second << ": " << EncodeUtf8(text) << " became "
                          << EncodeUtf8(found->second);
    }
    EXPECT_EQ(differing, 0);
    DeleteCurrentGame();
}

// The program saves at a human's turn only: the save dialog while the player's turn is on, the autosave and the
// play-by-e-mail hand-over as it ends. The computer's turns before it are whole, so that two games played with
// one seed save the same bytes (the saves' clock set), and no country has played half a turn in them.
TEST_F(EuropeGame, TheProgramsSavesHoldNoHalfPlayedTurn) {
    // The United Kingdom (1) and France (2) at two machines; the computer plays the rest.
    auto play = [](uint32_t seed) {
        // The new game rolls its first weather as it loads: the seed comes first.
        SeedRandom(seed);
        LoadNewScenario({kEurope, 0}, std::make_unique<cHarnessHost>());
        cGame* game = CurrentGame();
        EXPECT_NE(game, nullptr);
        std::map<std::string, std::string> files;
        if (!game) return files;
        game->saveSettingsOnEnd = false;
        game->Saves().clock = sLocalTime{2041, 3, 4, 5, 6};
        game->info.pbem = true;
        game->info.pbemGameName = L"Mail";
        game->info.pbemPlayers = {{1, L"Ann", L"ann@example.org"}, {2, L"Bob", L"bob@example.org"}};
        {
            cSimHarness harness(*game, seed, {});
            harness.AssignPlayers();
            for (int id : {1, 2}) {
                game->CountryById(id)->humanControlled = true;
                game->CountryById(id)->pbemPlayer = id;
            }
            harness.HoldAfter(1);
            harness.Start();
            // The run stops where the United Kingdom has to act.
            EXPECT_EQ(harness.RunImpulses(1), 0);
            EXPECT_EQ(game->GetState(), kGamePlayerTurn);
            EXPECT_EQ(game->controller.GetCurrentCountry(), game->CountryById(1));
            EXPECT_TRUE(game->Saves().Save(L"Dialog", false).Saved());
            game->EndHumanTurn();
            harness.Stop();
        }
        for (const char* folder : {"data/save/Dialog", "data/save/autosave", "data/pbem/Mail"})
            for (const auto& [name, bytes] : Snapshot(folder)) files[std::string(folder) + "/" + name] = bytes;
        DeleteCurrentGame();
        return files;
    };
    const std::map<std::string, std::string> first = play(11);
    EXPECT_EQ(first.size(), 3u * 26u);  // each save with its manifest
    // The two countries before the United Kingdom in the order have played their turns, France none.
    std::map<int, std::string> finished;
    for (const auto& [id, f] : CountryRows(first.at("data/save/Dialog/countries.csv"))) finished[id] = f[12];
    EXPECT_EQ(finished[1], "0");
    EXPECT_EQ(finished[2], "0");
    EXPECT_EQ(finished[4], "1");
    EXPECT_EQ(finished[5], "1");
    const std::map<std::string, std::string> second = play(11);
    ASSERT_EQ(second.size(), first.size());
    for (const auto& [name, bytes] : first) EXPECT_TRUE(bytes == second.at(name)) << name;
}

}  // namespace
