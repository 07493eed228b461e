// Every number of every saved table at the extremes: each load either ends in a load error or gives a game
// that plays an impulse with its invariants whole. The sanitizers of the test build catch the rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "game/game.h"
#include "game/sim_harness.h"
#include "kit/fatal.h"
#include "kit/game_lock.h"
#include "kit/text_codec.h"
#include "fatal_on_either_thread.h"
#include "scenario_fixture.h"

namespace {

const std::wstring kScenario = MakeFolderPattern(eGameFolder::kScenarios, L"Fixture");
const std::string kScenarioDir = "data/scenarios/Fixture";

// The tables of a saved game that hold numbers in ';' fields. unit_names.csv and airship_attacks.csv carry
// their numbers too but are kept or read as text; reports.dat is binary and has its own tests.
const char* const kTables[] = {
    "countries.csv",  "relations.csv",  "losses.csv",     "land_units.csv",         "air_units.csv",
    "naval_units.csv", "fleets.csv",    "commanders.csv", "cities.csv",             "sea_nodes.csv",
    "convoys.csv",    "flags.txt",      "topography.csv", "cities_supply_info.csv", "cities_convoy_info.csv",
    "airrecon_units.csv", "PlayerDefinedPlaces.txt", "ai_data.csv", "auto_events.csv",
};
const char* const kValues[] = {"-2147483648", "-1", "0", "2147483647", "1e30"};
constexpr size_t kMinusOne = 1, kZero = 2, kHuge = 4;  // indexes into kValues

bool IsNumber(const std::string& text) {
    if (text.empty()) return false;
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    return *end == '\0';
}

struct sOutcome {
    bool loaded = false;
    int fatalCode = 0;  // 0: none
    std::wstring fatalLine;
    std::vector<std::wstring> violations;
    double impulseMs = 0.0;
    int impulses = 0;  // impulses ended
};

// Loads the folder as a saved game and plays one impulse with the computer playing every country.
sOutcome LoadAndPlay() {
    sOutcome outcome;
    FatalOnEitherThread fatal;
    sLoadRequest request;
    request.folderPattern = kScenario;
    request.mode = kStartSavedGame;
    try {
        LoadNewScenario(request, std::make_unique<cHarnessHost>());
    } catch (const FatalError& e) {
        outcome.fatalCode = e.code;
        outcome.fatalLine = e.line;
        return outcome;
    }
    outcome.loaded = true;
    cGame& game = *CurrentGame();
    game.saveSettingsOnEnd = false;
    {
        cSimHarness harness(game, 1939, {});
        harness.AssignPlayers();
        try {
            harness.Start();
            harness.RunImpulses(1);
        } catch (const FatalError& e) {
            outcome.fatalCode = e.code;
            outcome.fatalLine = e.line;
        }
        harness.Stop();
        outcome.impulses = static_cast<int>(harness.Records().size());
        for (const sImpulseRecord& record : harness.Records()) {
            outcome.impulseMs = std::max(outcome.impulseMs, record.wallMs);
            outcome.violations.insert(outcome.violations.end(), record.violations.begin(), record.violations.end());
        }
    }
    if (fatal.workerCode != 0) outcome.fatalCode = fatal.workerCode;
    DeleteCurrentGame();
    return outcome;
}

}  // namespace

TEST(SavedTablesFuzz, EveryNumberAtTheExtremesLoadsAndPlaysOrIsALoadError) {
    GameFolder folder;
    CapturedLog log;
    PutFixture(folder, kScenarioDir, true);

    // The fixture itself plays.
    const sOutcome plain = LoadAndPlay();
    ASSERT_TRUE(plain.loaded) << EncodeUtf8(plain.fatalLine);
    ASSERT_EQ(plain.fatalCode, 0) << EncodeUtf8(plain.fatalLine);
    ASSERT_EQ(plain.impulses, 1);

    int runs = 0, refused = 0, played = 0;
    // By value, in the order of kValues.
    int runsOf[std::size(kValues)] = {}, refusedOf[std::size(kValues)] = {}, playedOf[std::size(kValues)] = {};
    double slowestMs = plain.impulseMs;
    std::string slowest = "the fixture as it is";
    for (const char* table : kTables) {
        const std::string original = folder.Read(kScenarioDir + "/" + table);
        const int rows = DataRows(original);
        for (int row = 0; row < rows; ++row) {
            // The first and the last row of each table (the last is often another section's, as the reserve),
            // and every row of the computer's data, where each keyword is a row of its own.
            if (row > 0 && row < rows - 1 && std::string(table) != "ai_data.csv") continue;
            for (int field = 0; field < FieldsOfRow(original, row); ++field) {
                if (!IsNumber(FieldText(original, row, field))) continue;
                for (size_t v = 0; v < std::size(kValues); ++v) {
                    const char* value = kValues[v];
                    const std::string trace = std::string(table) + " row " + std::to_string(row) + " field " +
                                              std::to_string(field) + " = " + value;
                    SCOPED_TRACE(trace);
                    folder.Put(kScenarioDir + "/" + table, WithField(original, row, field, value));
                    const sOutcome outcome = LoadAndPlay();
                    ++runs;
                    // The program's exit would be 0 or 1: a load error, or a fatal error of the impulse.
                    EXPECT_TRUE(outcome.fatalCode == 0 || outcome.fatalCode == 1) << outcome.fatalCode;
                    EXPECT_TRUE(outcome.violations.empty()) << EncodeUtf8(outcome.violations.front());
                    ++runsOf[v];
                    if (!outcome.loaded) {
                        ++refused;
                        ++refusedOf[v];
                    }
                    if (outcome.loaded && outcome.fatalCode == 0 && outcome.impulses == 1) {
                        ++played;
                        ++playedOf[v];
                    }
                    if (outcome.impulseMs > slowestMs) {
                        slowestMs = outcome.impulseMs;
                        slowest = trace;
                    }
                }
            }
        }
        folder.Put(kScenarioDir + "/" + table, original);
    }
    std::printf("fuzz runs=%i refused_at_load=%i played=%i slowest_impulse_ms=%.1f (%s)\n", runs, refused, played,
                slowestMs, slowest.c_str());
    for (size_t v = 0; v < std::size(kValues); ++v)
        std::printf("  %s: runs=%i refused_at_load=%i played=%i\n", kValues[v], runsOf[v], refusedOf[v], playedOf[v]);
    RecordProperty("slowest_impulse_ms", static_cast<int>(slowestMs));
    // No number column of a saved table holds 1e30: it is no whole number, and above every real's range.
    EXPECT_EQ(refusedOf[kHuge], runsOf[kHuge]);
    // Most -1s and 0s are values a game can hold: the impulse really is played, not only the load. The ends of
    // int lie outside most columns' ranges and are mostly refused.
    EXPECT_GT(playedOf[kMinusOne] + playedOf[kZero], (runsOf[kMinusOne] + runsOf[kZero]) / 2);
}

// The computer's purchase data where its checks sit: the queue's kinds, the new units' types and costs and
// the lottery's weights at the reader's limits (-1 000 000 and 1 000 000), -1, 99 and all zeros. Each loads and
// plays its impulse; one past a limit is a load error naming the file, the line and the field.
TEST(SavedTablesFuzz, ThePurchaseDataAtTheirLimitsPlay) {
    GameFolder folder;
    CapturedLog log;
    PutFixture(folder, kScenarioDir, true);
    const std::string original = folder.Read(kScenarioDir + "/ai_data.csv");
    const struct {
        const char* line;  // replaces the fixture's line of the same keyword
        const char* with;
    } cases[] = {
        {"PurchaseQueue;0;4;20", "PurchaseQueue;-1000000;-1;99;5;6;7;1000000"},
        {"PurchaseQueue;0;4;20", "PurchaseQueue;0;0;0;1;1;10"},
        {"NewUnitPurchaseData;3;0.5;2;0.25;1;0.125", "NewUnitPurchaseData;-1000000;-1;99;0;-1;-1000000"},
        {"NewUnitPurchaseData;3;0.5;2;0.25;1;0.125", "NewUnitPurchaseData;1000000;1000000;99;-1.0;99;-1000000"},
        {"NewUnitPurchaseData;3;0.5;2;0.25;1;0.125", "NewUnitPurchaseData;99;-1.0;99;-1.0;99;-1.0"},
        {"NewUnitPurchasePreferences;1;2;3;4;5;6;7;8;9;10;11;12;13;14",
         "NewUnitPurchasePreferences;0;0;0;0;0;0;0;0;0;0;0;0;0;0"},
        {"NewUnitPurchasePreferences;1;2;3;4;5;6;7;8;9;10;11;12;13;14",
         "NewUnitPurchasePreferences;-1000000;-1;99;-1;-1000000;0;0;0;0;0;0;0;0;-1"},
        {"NewUnitPurchasePreferences;1;2;3;4;5;6;7;8;9;10;11;12;13;14",
         "NewUnitPurchasePreferences;1000000;0;0;0;0;0;0;0;0;0;0;0;0;1000000"},
        {"DesiredTechLevels;2;2;2;2;2;2;1", "DesiredTechLevels;99;99;99;99;99;99;99"},
        {"DesiredStrategicMovementPoints;4", "DesiredStrategicMovementPoints;1000000"},
        {"DesiredStrategicMovementPoints;4", "DesiredStrategicMovementPoints;-1000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.with);
        std::string text = original;
        const size_t at = text.find(c.line);
        ASSERT_NE(at, std::string::npos) << c.line;
        text.replace(at, std::string(c.line).size(), c.with);
        folder.Put(kScenarioDir + "/ai_data.csv", text);
        const sOutcome outcome = LoadAndPlay();
        EXPECT_TRUE(outcome.loaded) << EncodeUtf8(outcome.fatalLine);
        EXPECT_EQ(outcome.fatalCode, 0) << EncodeUtf8(outcome.fatalLine);
        EXPECT_EQ(outcome.impulses, 1);
        EXPECT_TRUE(outcome.violations.empty()) << EncodeUtf8(outcome.violations.front());
    }
    const struct {
        const char* line;
        const char* with;
        const wchar_t* expected;  // after the file's path
    } refused[] = {
        {"PurchaseQueue;0;4;20", "PurchaseQueue;-1000001", L" line 21, field PurchaseQueue value 1: -1000001 is outside -1000000 to 1000000"},
        {"NewUnitPurchaseData;3;0.5;2;0.25;1;0.125", "NewUnitPurchaseData;3;0.5;2;1000001",
         L" line 22, field NewUnitPurchaseData value 4: 1000001.000000 is outside -1000000.000000 to 1000000.000000"},
        {"NewUnitPurchasePreferences;1;2;3;4;5;6;7;8;9;10;11;12;13;14", "NewUnitPurchasePreferences;1;-2147483648",
         L" line 14, field NewUnitPurchasePreferences value 2: -2147483648 is outside -1000000 to 1000000"},
        {"DesiredStrategicMovementPoints;4", "DesiredStrategicMovementPoints;2147483647",
         L" line 13, field DesiredStrategicMovementPoints value 1: 2147483647 is outside -1000000 to 1000000"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.with);
        std::string text = original;
        text.replace(text.find(c.line), std::string(c.line).size(), c.with);
        folder.Put(kScenarioDir + "/ai_data.csv", text);
        const sOutcome outcome = LoadAndPlay();
        EXPECT_FALSE(outcome.loaded);
        EXPECT_EQ(outcome.fatalCode, 1);
        EXPECT_EQ(outcome.fatalLine, L"ERROR: data\\scenarios\\Fixture\\ai_data.csv" + std::wstring(c.expected));
    }
}
