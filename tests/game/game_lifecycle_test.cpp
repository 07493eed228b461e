// The game object's load, start and teardown through the recording host, on a scenario folder and a save.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "framework/string_base.h"
#include "game/game.h"
#include "game_fixture.h"
#include "kit/fatal.h"
#include "kit/text_codec.h"

namespace {

// The index of the first log line equal to the text; -1 when there is none.
long LineIndex(const std::vector<std::wstring>& lines, const std::wstring& text) {
    auto at = std::find(lines.begin(), lines.end(), text);
    // A missing line gives -1, which is below every real index, so callers that compare positions
    // must first check that the earlier line was found.
    return at == lines.end() ? -1 : at - lines.begin();
}

// The raw pointer is taken before the move, because the unique_ptr is empty afterwards. Ownership
// goes with the host, so callers only borrow the recorder and must read its calls before the game
// is deleted. When the load ends in a FatalError nothing is returned, and the failure tests look
// at the globals and the log instead.
cRecordingHost* Load(const std::wstring& pattern, int mode) {
    auto host = std::make_unique<cRecordingHost>();
    cRecordingHost* recorder = host.get();
    EXPECT_EQ(LoadNewScenario({pattern, mode}, std::move(host)), 0);
    return recorder;
}

}  // namespace

// Each row gives the state a load must end in. Turns is 100 in both Info.ini files: the new game
// has spent one impulse (100 - 1 = 99) and moved from impulse 1 to 2 of September, while the save
// at turn 3 has 100 - 3 = 97 left and keeps its own date. SmallUnitsSize is stored one lower than
// written, so 1 becomes 0 and 2 becomes 1. The bar goes straight from 25 to 35.
TEST(GameLoad, AFolderLoadsInEveryModeWithTheBarAndLinesInOrder) {
    const struct {
        const wchar_t* pattern;
        int mode;
        int startMode;
        int turn;
        int impulsesLeft;
        sGameDate date;
        int smallSize;
        std::vector<int> bar;
    } cases[] = {
        // A new game's set-up ends one impulse (September has two).
        {L"data\\scenarios\\Fix\\%s", 0, 0, 1, 99, {2, 9, 1939}, 0, {5, 10, 15, 20, 25, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90, 95, 100}},
        {L"data\\save\\Fix1\\%s", 2, 2, 3, 97, {2, 10, 1939}, 1, {5, 10, 15, 20, 25, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90, 95, 100}},
        // The play-by-e-mail list's start button loads exactly as a saved game.
        {L"data\\save\\Fix1\\%s", 3, 2, 3, 97, {2, 10, 1939}, 1, {5, 10, 15, 20, 25, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90, 95, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        sGameFixtureFolder fixture;
        CapturedLog log;
        FatalAsException fatal;
        cRecordingHost* host = Load(c.pattern, c.mode);
        cGame* game = CurrentGame();
        // An ASSERT, because the checks below dereference the game; the expectation inside Load
        // records a failure but lets the test run on.
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(gGame, game);
        EXPECT_EQ(game->GetState(), kGameLoaded);
        EXPECT_EQ(game->startMode, c.startMode);
        EXPECT_EQ(game->info.turn, c.turn);
        EXPECT_EQ(game->info.impulsesLeft, c.impulsesLeft);
        EXPECT_EQ(game->info.date, c.date);
        EXPECT_EQ(game->info.smallUnitSize, c.smallSize);
        EXPECT_EQ(game->countries.Count(), 3);
        EXPECT_EQ(game->computerPlayers.size(), 3u);
        // The fixture's row for country 1 has 1 and 2.5 in its second value column, so the first
        // argument picks the row and the second the column.
        EXPECT_TRUE(game->relations.IsAtWar(1, 2));
        EXPECT_FLOAT_EQ(game->relations.GetLosses(1, 2), 2.5f);
        // The folder's unit and convoy tables are empty, and counting from nothing starts at 1.
        EXPECT_EQ(game->units.nextIds.land, 1);
        EXPECT_EQ(game->units.nextIds.convoy, 1);

        // The expected calls are built from the bar, with the other host calls slotted in behind
        // the step they follow. A load step that starts to call the host needs its entry here at
        // the right percentage, because the comparison below is exact.
        std::vector<std::wstring> expected;
        for (int p : c.bar) {
            expected.push_back(L"progress " + std::to_wstring(p));
            if (p == 60) expected.push_back(L"panels");
            if (p == 80) expected.push_back(L"info panel");  // the first country made current
            // Only a new game ends an impulse while loading, so a saved game must show none of
            // these notices. The texts are looked up and not written out, so the check holds
            // whichever strings the string base has at that moment.
            if (p == 85 && c.mode == 0) {
                // A new game ends its set-up impulse: the notice, then the supply pass's two.
                for (const char* key : {"end_of_turn", "calculating_supply:_determining_groups_of_cities...",
                                        "calculating_supply:_supply_goes_to_units..."})
                    expected.push_back(L"info message: " + std::wstring(gStringBase.LookupText(key)));
            }
        }
        expected.push_back(L"next screen");
        EXPECT_EQ(host->calls, expected);

        const auto lines = log.Lines();
        const long done = LineIndex(lines, L"-- Loading new scenario done!");
        ASSERT_GE(done, 0);
        // The state change must be the very next line after the "done" line, with nothing logged
        // between them.
        EXPECT_EQ(LineIndex(lines, L"---- Game state = 1"), done + 1);
        EXPECT_EQ(LineIndex(lines, L"Initializing XML events file") < done, true);
        game->saveSettingsOnEnd = false;
        // Deleting must clear both ways of reaching the game, the global pointer and
        // CurrentGame(), or the next round would start with a stale one.
        DeleteCurrentGame();
        EXPECT_EQ(gGame, nullptr);
        EXPECT_EQ(CurrentGame(), nullptr);
    }
}

// The country current at the start decides who moves first: country 1 is human, country 2 is not.
// The panels and the game screen come in the same order either way, and only the last host call
// and the resulting state differ.
TEST(GameLoad, StartGameHandsTheFirstTurnToAHumanOrTheComputer) {
    for (const bool humanFirst : {true, false}) {
        SCOPED_TRACE(humanFirst);
        sCodeGame game;
        CapturedLog log;
        game->SetCurrentCountry(game->countries.ById(humanFirst ? 1 : 2));
        // Making a country current can itself call the host (the load test sees "info panel" from
        // it), so the list is emptied to leave only what StartGame does.
        game.host->calls.clear();
        game->StartGame();
        EXPECT_EQ(game.host->calls, (std::vector<std::wstring>{L"hex panel", L"unit panel", L"game screen",
                                                               humanFirst ? L"human turn" : L"computer turn"}));
        EXPECT_EQ(game->GetState(), humanFirst ? kGamePlayerTurn : kGameComputerTurn);
        // Either way the map is shown from the human country's side.
        EXPECT_EQ(game->controller.viewingCountry, game->countries.ById(1));
        const auto lines = log.Lines();
        const long start = LineIndex(lines, L"============== Starting game ==============");
        const long callbacks = LineIndex(lines, L"Setting callbacks");
        const long enjoy = LineIndex(lines, L"============== Enjoy your game :)");
        // Testing start against 0 is enough: if either later line were missing, its index of -1
        // would break the chain of comparisons.
        EXPECT_TRUE(start >= 0 && start < callbacks && callbacks < enjoy);
    }
}

// Runs on a game that was never started, so the player's turn seen after ResumePlay comes from
// that call and not from an earlier state. The exact list of two calls also shows that building
// the game in code records nothing on the host.
TEST(GameLoad, MenuStateAndResumeSwitchInputAndState) {
    sCodeGame game;
    game->EnterMenuState();
    EXPECT_EQ(game->GetState(), kGamePaused);
    game->ResumePlay();
    EXPECT_EQ(game->GetState(), kGamePlayerTurn);
    EXPECT_EQ(game.host->calls, (std::vector<std::wstring>{L"menu input", L"game input"}));
}

// Calls the teardown by hand and then deletes the game, the two steps that could each run it. The
// log has to show one complete run, and both game pointers must be null afterwards.
TEST(GameTeardown, LinesInOrderOnceAndNoGameAfter) {
    sGameFixtureFolder fixture;
    CapturedLog log;
    FatalAsException fatal;
    Load(L"data\\scenarios\\Fix\\%s", 0);
    CurrentGame()->EndGame();
    DeleteCurrentGame();  // the destructor does not run the teardown again
    EXPECT_EQ(gGame, nullptr);
    EXPECT_EQ(CurrentGame(), nullptr);

    // Compared letter for letter, spelling included, so a change to a log text or to the order of
    // destruction has to be made here as well.
    const std::vector<std::wstring> order = {
        L"----- Ending game ----", L"---- Game state = 15", L"Closing thread", L"Destroying textures",
        L"Destroying fonts", L"Saving settings", L"Destroing map", L"Destroying cities", L"Destroying land units",
        L"Destroying air units", L"Destroying naval units", L"Destroying fleets", L"Destroying countries",
        L"Destroying AI", L"Destroying events repository", L"Destroying strategic moves manager",
        L"Destroying events manager", L"Destroying convoys manager", L"Destroying reports manager",
        L"Destroying unit names", L"---- Destroying done"};
    const auto lines = log.Lines();
    const long first = LineIndex(lines, order[0]);
    ASSERT_GE(first, 0);
    // Takes as many consecutive lines as the list has, starting at the first one, so a foreign
    // line logged in the middle of the teardown fails too.
    EXPECT_EQ(std::vector<std::wstring>(lines.begin() + first, lines.begin() + first + order.size()), order);
    // The slice above looks only at the first run; this count is what shows that the destructor
    // did not start a second one.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), order[0]), 1);
}

// Fails the load at different readers: three tables are removed, and one event list names an XML
// file that does not exist. Each time the half-built game must be torn down once, from the first
// line to the last. A null line in the table means that only the exit code is compared, not the
// text.
TEST(GameTeardown, AReadersFatalErrorTearsDownExactlyOnce) {
    const struct {
        const char* file;
        const char* bytes;  // null: the file is removed
        const wchar_t* line;
    } cases[] = {
        {"data/scenarios/Fix/countries.csv", nullptr, nullptr},
        {"data/scenarios/Fix/relations.csv", nullptr, nullptr},
        {"data/scenarios/Fix/sea_nodes.csv", nullptr, nullptr},
        {"data/scenarios/Fix/event_files.txt", "data/scenarios/Fix/missing.xml\r\n",
         L"ERROR: data\\scenarios\\Fix\\event_files.txt, line 1: event file data/scenarios/Fix/missing.xml cannot be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        sGameFixtureFolder fixture;
        if (c.bytes) fixture.folder.Put(c.file, c.bytes);
        else std::filesystem::remove(fixture.folder.Path(c.file));
        CapturedLog log;
        FatalAsException fatal;
        try {
            Load(L"data\\scenarios\\Fix\\%s", 0);
            // Reached only when no exception came. It records the failure without leaving the
            // test, so the checks after the catch still run.
            ADD_FAILURE() << "the load went through";
        } catch (const FatalError& error) {
            EXPECT_EQ(error.code, 1);
            if (c.line) {
                EXPECT_EQ(error.line, c.line);
            }
        }
        EXPECT_EQ(gGame, nullptr);
        EXPECT_EQ(CurrentGame(), nullptr);
        // The unit world is the game object itself seen through another interface, so it has to be
        // cleared together with the game or it would point to freed memory.
        EXPECT_EQ(UnitWorld(), nullptr);
        const auto lines = log.Lines();
        // The opening and the closing line are counted separately: one of each means that the
        // teardown was neither repeated nor broken off halfway.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), L"----- Ending game ----"), 1);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), L"---- Destroying done"), 1);
    }
}

TEST(GameLoad, AScenarioWithoutThePlaceholderCountryIsALoadError) {
    // Country 3 differs from the default row only in its name and its active flag; alliance 0 and
    // political strength -1 are the same. An inactive country therefore does not serve as the
    // placeholder.
    sGameFixtureFolder fixture(GameCountriesCsv(
        {GameCountryRow(1, "Arland", 4, 5, true), GameCountryRow(2, "Borvia", 5, 3),
         GameCountryRow(3, "Sleeper", 0, -1, false, /*active=*/false)}));
    CapturedLog log;
    FatalAsException fatal;
    try {
        Load(L"data\\scenarios\\Fix\\%s", 0);
        ADD_FAILURE() << "the load went through";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.code, 1);
        // Looks for a fragment only, so the rest of the wording may change; the full line is
        // printed when the fragment is missing.
        EXPECT_NE(error.line.find(L"placeholder country"), std::wstring::npos) << error.line;
    }
    EXPECT_EQ(gGame, nullptr);
}

// A damaged save is reported at the file that is damaged (and its line), not at a later file that depends
// on it.
TEST(GameLoad, ALoadErrorNamesTheFileItFailedOn) {
    // The expected lines below are English, so the string base is filled before the first load.
    LoadEnglishTexts();
    const struct {
        const char* file;
        const char* bytes;  // null: the file is removed
        std::wstring line;
    } cases[] = {
        {"Info.ini", "", L"ERROR: data\\save\\Fix1\\Info.ini names no scenario (Save/ScenarioName)"},
        {"Info.ini", "[Save]\r\nScenarioName = Fix\r\nImpulse = 3\r\nGameMonth = 9\r\nGameYear = 1939\r\n",
         L"ERROR: data\\save\\Fix1\\Info.ini: Save/Impulse 3 is past the 2 impulses of month 9"},
        {"Info.ini", "[Save]\r\nScenarioName = Fox\r\nImpulse = 1\r\nGameMonth = 9\r\nGameYear = 1939\r\n",
         L"ERROR: data\\save\\Fix1\\Info.ini: Save/ScenarioName \"Fox\" names no scenario (data\\scenarios\\Fox is missing)"},
        {"losses.csv", nullptr, L"ERROR: data\\save\\Fix1\\losses.csv is missing."},
        {"losses.csv", "#\r\n1;Arland;0;0;0\r\n7;Nowhere;0;0;0\r\n",
         L"ERROR: data\\save\\Fix1\\losses.csv line 3, field Country ID: 7 is outside 1 to 3"},
        {"cities.csv", "", L"ERROR: data\\save\\Fix1\\cities.csv is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        sGameFixtureFolder fixture;
        const std::string path = std::string("data/save/Fix1/") + c.file;
        // Removing the file and writing an empty one are different cases with different messages,
        // hence the null check and not a test for empty text.
        if (c.bytes) fixture.folder.Put(path, c.bytes);
        else std::filesystem::remove(fixture.folder.Path(path));
        CapturedLog log;
        FatalAsException fatal;
        try {
            Load(L"data\\save\\Fix1\\%s", 2);
            ADD_FAILURE() << "the load went through";
        } catch (const FatalError& error) {
            EXPECT_EQ(error.code, 1);
            EXPECT_EQ(error.line, c.line) << EncodeUtf8(error.line);
        }
        EXPECT_EQ(gGame, nullptr);
    }
}

TEST(GameLoad, AnUnsafeScenarioNameIsRefusedBeforeAnyPath) {
    sGameFixtureFolder fixture;
    // Appended to data\scenarios, the two steps up would cancel both folders and lead to a "Fix"
    // beside "data", outside the scenarios.
    fixture.folder.Put("data/save/Fix1/Info.ini", "[Save]\r\nScenarioName = ..\\..\\Fix\r\n");
    CapturedLog log;
    FatalAsException fatal;
    EXPECT_THROW(Load(L"data\\save\\Fix1\\%s", 2), FatalError);
    EXPECT_EQ(gGame, nullptr);
}

// The whole load under damaged tables: a load either completes or ends with a fatal error and a game torn
// down once; never a crash (the sanitizers watch).
TEST(GameLoadFuzz, DamagedTablesLoadOrFailCleanly) {
    // The fixed seed and the plain remainders make the same damage in each run, so a failing round
    // can be repeated. Adding a draw or changing the order of draws changes the rounds that
    // follow.
    std::mt19937 random(1515);
    const char* files[] = {"countries.csv", "relations.csv", "losses.csv", "Info.ini", "sea_nodes.csv"};
    // Five files against two kinds of damage: since 5 is odd, the pairs take turns, and 40 rounds
    // give each file four cuts and four rounds of overwritten bytes. Round 0 overwrites
    // countries.csv and round 5 cuts it.
    for (int round = 0; round < 40; ++round) {
        sGameFixtureFolder fixture;
        const std::string file = std::string("data/save/Fix1/") + files[round % 5];
        std::string bytes = fixture.folder.Read(file);
        if (round % 2) {
            // The added 1 lets the cut fall anywhere from an empty file to the full, unchanged
            // length.
            bytes.resize(random() % (bytes.size() + 1));
        } else {
            // Relies on the fixture's file not being empty, as a remainder by zero is undefined.
            // The eight positions may coincide, so fewer than eight bytes can change.
            for (int k = 0; k < 8; ++k) bytes[random() % bytes.size()] = static_cast<char>(random() % 256);
        }
        fixture.folder.Put(file, bytes);
        CapturedLog log;
        FatalAsException fatal;
        try {
            Load(L"data\\save\\Fix1\\%s", 2);
            CurrentGame()->saveSettingsOnEnd = false;
            // Reached only when the damaged save still loaded; after a fatal error the game must
            // already be gone, which the check below covers for both outcomes.
            DeleteCurrentGame();
        } catch (const FatalError& error) {
            EXPECT_EQ(error.code, 1) << file;
        }
        EXPECT_EQ(gGame, nullptr);
        const auto lines = log.Lines();
        // An upper bound and not an exact count: a round may log no teardown, but it must never
        // log two.
        EXPECT_LE(std::count(lines.begin(), lines.end(), L"----- Ending game ----"), 1);
    }
}
