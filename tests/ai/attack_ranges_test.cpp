// The attack drivers with remembered move ranges against the same drivers flooding every range afresh, on
// generated wars: the same attacks and captures, the same log, the same moves and the same board.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "front_fixture.h"
#include "kit/format.h"
#include "kit/helpers.h"

namespace {

// Terrain the generator draws from: plain, forest, rough, hill, swamp and now and then water.
constexpr char kTerrain[] = "....frhs~";

// One driver call on a war generated from the seed: what it did and where it left everything.
struct sDriverRun {
    std::vector<std::wstring> log;
    std::vector<std::wstring> calls;  // the host's, the moves among them
    std::vector<std::wstring> board;  // every land unit: id, hex, strength, points, attacked
    int attacks = 0;
    int captures = 0;
    int floods = 0;
};

sDriverRun RunDriver(unsigned seed, bool remember, bool multi) {
    std::mt19937 rng(seed);
    const int width = 24 + static_cast<int>(rng() % 12), height = 16 + static_cast<int>(rng() % 8);
    std::string source = "size " + std::to_string(width) + " " + std::to_string(height) + "\ncountries 4\nterrain\n";
    std::vector<std::string> terrain(static_cast<size_t>(height));
    for (std::string& line : terrain) {
        for (int column = 0; column < width; ++column) line += kTerrain[rng() % (sizeof kTerrain - 1)];
        source += line + "\n";
    }
    // The front wanders from row to row around the middle.
    source += "controller\n";
    std::vector<int> split(static_cast<size_t>(height));
    for (int row = 0; row < height; ++row) {
        split[static_cast<size_t>(row)] = width / 2 - 2 + static_cast<int>(rng() % 5);
        for (int column = 0; column < width; ++column)
            source += terrain[static_cast<size_t>(row)][static_cast<size_t>(column)] == '~'
                          ? '.'
                          : (column < split[static_cast<size_t>(row)] ? '1' : '2');
        source += "\n";
    }
    source += "seazone\n";
    for (const std::string& line : terrain) {
        for (char cell : line) source += cell == '~' ? '1' : '.';
        source += "\n";
    }
    sFrontGame g(source.c_str());
    if (!g->map) return {};
    auto land = [&](int column, int row) { return !g->map->GetHex(column, row).IsWater(); };
    for (int column = 1; column < width; column += 5)
        for (int row = 1; row < height; row += 5)
            if (land(column, row))
                g.AddCity(L"City " + std::to_wstring(column) + L"," + std::to_wstring(row), column, row,
                          g->map->GetHex(column, row).controller, CITY_REGULAR);
    g.BuildGraph();
    // Both armies on free land of their side; some enemy cities stay empty, to be taken.
    int id = 0;
    for (int owner = 1; owner <= 2; ++owner)
        for (int placed = 0, tries = 0; placed < width * height / (owner == 1 ? 8 : 14) && tries < 10000; ++tries) {
            const int column = static_cast<int>(rng() % static_cast<unsigned>(width));
            const int row = static_cast<int>(rng() % static_cast<unsigned>(height));
            const sHex& hex = g->map->GetHex(column, row);
            if (hex.unit || !land(column, row) || hex.controller != owner || (owner == 2 && hex.city && rng() % 2)) continue;
            const int types[] = {kInfantry, kInfantryCorps, kArmouredCorps, kMechanized};
            // The attacker is the stronger, so that its assaults reach their odds.
            const int percent = owner == 1 ? 50 + static_cast<int>(rng() % 51) : 10 + static_cast<int>(rng() % 41);
            g.Put(owner, column, row, ++id, percent, 3 + static_cast<int>(rng() % 8), types[rng() % 4]);
            ++placed;
        }
    // The pauses are recorded as calls; the combat dialogs stay shut.
    for (float& delay : gDelays) delay = 1000.0f;
    for (const char* key : {"Delay/AICombatResult", "Delay/AICombatBefore", "Delay/AICombatAfter"})
        SetDelayPreference(key, 0.0f);
    g.ai.reuseMoveRanges = remember;
    g.ai.BuildUnitLists();
    SeedRandom(seed);
    sDriverRun run;
    {
        CapturedLog log;
        if (multi)
            g.ai.PlanMultiDirectionAttacks();
        else
            g.ai.PlanOneDirectionAttacks();
        run.log = TurnLines(log);
    }
    run.calls = g.host->calls;
    for (const cJednostkaLadowa* unit : g->units.landUnits)
        run.board.push_back(Format(L"%i %i,%i %i %i %i", unit->id, unit->column, unit->row, unit->GetStrengthPercent(),
                                   unit->GetActionPoints(), unit->attacked ? 1 : 0));
    run.attacks = g.ai.turnCounts.attacks;
    run.captures = g.ai.turnCounts.captures;
    run.floods = g.ai.MoveRanges().floods;
    for (float& delay : gDelays) delay = 1000.0f;
    return run;
}

}  // namespace

TEST(AttackRanges, RememberedRangesChooseTheSameAttacksAsFreshOnes) {
    int attacks = 0, captures = 0, floods = 0;
    for (unsigned seed = 1; seed <= 12; ++seed)
        for (bool multi : {true, false}) {
            const sDriverRun remembered = RunDriver(seed, true, multi);
            const sDriverRun flooded = RunDriver(seed, false, multi);
            ASSERT_EQ(remembered.log, flooded.log) << "seed " << seed << (multi ? " multi" : " one");
            EXPECT_EQ(remembered.calls, flooded.calls) << "seed " << seed;
            EXPECT_EQ(remembered.board, flooded.board) << "seed " << seed;
            EXPECT_EQ(remembered.attacks, flooded.attacks) << "seed " << seed;
            EXPECT_EQ(remembered.captures, flooded.captures) << "seed " << seed;
            attacks += remembered.attacks;
            captures += remembered.captures;
            floods += remembered.floods;
        }
    // The wars gave the drivers work: assaults and captures, and ranges to remember.
    EXPECT_GT(attacks, 20);
    EXPECT_GT(captures, 5);
    EXPECT_GT(floods, 0);
}
