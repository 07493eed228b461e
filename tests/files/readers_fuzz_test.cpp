// The game's readers under random bytes and truncations: the file's error or a WARNING, never a crash.
#include <gtest/gtest.h>

#include <random>

#include "countries/country_list.h"
#include "countries/relations.h"
#include "countries/scenario_constants.h"
#include "files/country_files.h"
#include "files/game_folders.h"
#include "game_test_support.h"

namespace {

// Mutations of a good file: truncations, flipped bytes, inserted separators and line ends, pure noise.
std::string Mutate(const std::string& good, std::mt19937& random) {
    std::string bytes = good;
    // One of four kinds of damage is picked per call. All draws come from the caller's generator,
    // so adding or removing one changes every later mutation.
    switch (random() % 4) {
        case 0:
            // The + 1 lets the cut fall anywhere from 0 to the full length, and avoids a remainder
            // by zero when the text is empty.
            bytes.resize(random() % (bytes.size() + 1));
            break;
        case 1:
            // Replaces one to eight bytes. The check for empty guards the remainder by the size in
            // the body.
            for (int i = 0, n = 1 + static_cast<int>(random() % 8); i < n && !bytes.empty(); ++i)
                bytes[random() % bytes.size()] = static_cast<char>(random());
            break;
        case 2: {
            const char inserts[] = {';', '\r', '\n', '-', '9', '#', '\0', '%'};
            // The size is taken anew on each pass because the text grows, and the + 1 allows an
            // insertion at the very end.
            for (int i = 0, n = 1 + static_cast<int>(random() % 8); i < n; ++i)
                bytes.insert(bytes.begin() + static_cast<long>(random() % (bytes.size() + 1)), inserts[random() % 8]);
            break;
        }
        default:
            // Drops the good file altogether for 0 to 599 random bytes.
            bytes.assign(random() % 600, '\0');
            for (char& c : bytes) c = static_cast<char>(random());
    }
    return bytes;
}

// Calls load once per round, after the mutated file is in place. Only FatalError counts as a
// proper refusal; another exception type leaves the loop and fails the test.
template <class Load>
void Fuzz(const std::string& relative, const std::string& good, int rounds, Load load) {
    GameFolder folder;
    CapturedLog log;
    FatalAsException fatal;
    // The fixed seed makes a build repeat the same mutations on each run, so a failing round can
    // be reproduced.
    std::mt19937 random(20261214);
    int fatalCount = 0;
    for (int round = 0; round < rounds; ++round) {
        // Each round mutates the good text again and overwrites the same path, so damage does not
        // pile up.
        folder.Put(relative, Mutate(good, random));
        try {
            load(folder);
        } catch (const FatalError& e) {
            EXPECT_EQ(e.code, 1);
            ++fatalCount;
        }
    }
    // Some mutations must have been refused, or the fuzzing tried nothing.
    EXPECT_GT(fatalCount, 0);
}

std::string Fixture(const std::string& file) { return ReadBytes(TestData("game/three/" + file)); }

}  // namespace

TEST(GameReadersFuzz, CountriesCsv) {
    const std::wstring pattern = MakeFolderPattern(eGameFolder::kScenarios, L"F");
    Fuzz("data/scenarios/F/countries.csv", Fixture("countries.csv"), 200, [&](const GameFolder&) {
        // Constants and list are made anew each round, so a load that broke off halfway leaves
        // nothing for the next.
        cScenarioConstants global;
        for (int t = 0; t < kTechnologyCount; ++t) global.SetInt(855 + t, 9);  // the fixture's levels run to 7
        cCountryList countries;
        LoadCountries(pattern, L"F", global, countries);
        // Reached only when the load returned; names must then keep to their 99 characters
        // whatever the bytes were.
        for (const auto& country : countries) EXPECT_LE(country->name.size(), 99u);
    });
}

TEST(GameReadersFuzz, RelationsAndLosses) {
    const std::wstring pattern = MakeFolderPattern(eGameFolder::kScenarios, L"F");
    for (std::string file : {"relations.csv", "losses.csv"}) {
        Fuzz("data/scenarios/F/" + file, Fixture(file), 200, [&](const GameFolder& folder) {
            // The partner file is put in undamaged, so a refusal comes from the mutated one.
            std::string other = file == "relations.csv" ? "losses.csv" : "relations.csv";
            folder.Put("data/scenarios/F/" + other, Fixture(other));
            cRelationsMatrix relations;
            LoadRelations(pattern, 3, relations);
        });
    }
}

TEST(GameReadersFuzz, InfoIni) {
    const std::string good =
        "[General_ENG]\r\nName = x\r\n[Duration]\r\nTurns = 9\r\n[Save]\r\nScenarioName = S\r\nTurn = 3\r\n"
        "GameVersion = 1.14\r\nPBEMGameName = g\r\nPBEMPlayer1Name = a\r\nPBEMPlayer1Email = b\r\n";
    Fuzz("data/save/F/Info.ini", good, 200, [&](const GameFolder&) {
        sGameInfo info = LoadInfoIni(MakeFolderPattern(eGameFolder::kSaves, L"F"));
        // These limits hold for every load that returns: at most eight players, and unit sizes 1
        // to 6 turned into indexes 0 to 5.
        EXPECT_LE(info.pbemPlayers.size(), 8u);
        EXPECT_GE(info.smallUnitSize, 0);
        EXPECT_LE(info.largeUnitSize, 5);
    });
}
