// Scenario, save and play-by-e-mail folders: patterns, Info.ini at load and at saving, the lists.
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/string_base.h"
#include "files/game_folders.h"
#include "game_test_support.h"
#include "kit/format.h"
#include "kit/ini_file.h"
#include "kit/text_codec.h"
#include "shipped_english.h"
#include "units/unit_types.h"

namespace {

// Checks how a game folder's Info.ini becomes an sGameInfo, how a save writes it back, and which
// cells the folder lists show for it. A case that touches files first makes a GameFolder, puts
// bytes under relative paths in it, then loads through a pattern or a folder name and compares the
// fields. Where a load must stop, FatalAsException is set up before it, so the test can catch
// FatalError and check its code and its line. The saving case closes the circle: WriteSaveInfo,
// then LoadInfoIni and the list functions on the same folder.
const std::wstring kSavePattern = MakeFolderPattern(eGameFolder::kSaves, L"game");

// The keys a load needs come first; the case's own keys, read later, take their place.
sGameInfo LoadSaveInfo(const GameFolder& folder, const std::string& ini) {
    // The defaults are all within their bounds, so a refused load can be blamed on the case's own
    // key. With "[Save]\r\nGameMonth = 13" appended, the section is opened a second time and 13
    // replaces 9.
    folder.Put("data/save/game/Info.ini",
               "[Save]\r\nScenarioName = S\r\nImpulse = 1\r\nGameMonth = 9\r\nGameYear = 1939\r\n" + ini);
    return LoadInfoIni(kSavePattern);
}

// Numbers run from 1, as the keys do. lastEmailMissing drops only the e-mail of the last player:
// Players(3, true) gives two full pairs and a third name alone.
std::string Players(int count, bool lastEmailMissing = false) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text += "PBEMPlayer" + std::to_string(i) + "Name = p" + std::to_string(i) + "\r\n";
        if (!(lastEmailMissing && i == count)) text += "PBEMPlayer" + std::to_string(i) + "Email = p" + std::to_string(i) + "@x\r\n";
    }
    return text;
}

}  // namespace

TEST(GameFolders, PatternsKeepOneConversionAndGiveTheFolderBack) {
    // The folder name is filled in at once and the single %s left over stands for the file name,
    // to be filled by PatternFile.
    EXPECT_EQ(MakeFolderPattern(eGameFolder::kScenarios, L"Europe 1939"), L"data\\scenarios\\Europe 1939\\%s");
    EXPECT_EQ(MakeFolderPattern(eGameFolder::kPbem, L"g"), L"data\\pbem\\g\\%s");
    // A folder name may itself hold %s. It has to come through as plain text: only the last
    // conversion takes the file name, and PatternFolder must return the name exactly as it was
    // given.
    std::wstring odd = MakeFolderPattern(eGameFolder::kSaves, L"100%s done");
    EXPECT_EQ(PatternFile(odd, L"Info.ini"), L"data\\save\\100%s done\\Info.ini");
    EXPECT_EQ(PatternFolder(odd), L"data\\save\\100%s done");
}

TEST(GameFolders, AnInfoIniWithoutItsScenarioNamesTheFile) {
    GameFolder folder;
    CapturedLog log;
    // Must be alive before the first load, since the cases expect the fatal error as a FatalError
    // they can catch.
    FatalAsException fatal;
    const std::wstring file = L"data\\save\\game\\Info.ini";
    const std::wstring noScenario = L"ERROR: " + file + L" names no scenario (Save/ScenarioName)";
    // A missing file is told as such (in the string base's English), and a folder left with nothing as empty.
    const struct {
        const char* what;
        const char* bytes;  // null: no Info.ini
        bool otherFile;     // the folder holds another file
        std::wstring line;
    } cases[] = {
        {"empty file", "", false, noScenario},
        {"no scenario key", "[Save]\r\nTurn = 3\r\n", false, noScenario},
        {"missing file", nullptr, true, Format(gStringBase.LookupText("load_error:_%s_is_missing"), file)},
        {"empty folder", nullptr, false,
         Format(gStringBase.LookupText("load_error:_game_folder_%s_is_empty"), std::wstring(L"data\\save\\game"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a bare folder. Without this the countries.csv of the "missing
        // file" case would still be there for "empty folder", which would then report a missing
        // file instead of an empty folder.
        std::filesystem::remove_all(folder.Path("data/save/game"));
        folder.MakeFolder("data/save/game");
        // The test is on the pointer, not on the length: "" still creates an Info.ini of zero
        // bytes, while null creates none. The two lead to different error lines.
        if (c.bytes) folder.Put("data/save/game/Info.ini", c.bytes);
        if (c.otherFile) folder.Put("data/save/game/countries.csv", "#\r\n");
        try {
            LoadInfoIni(kSavePattern);
            // Reached only if the load returned, which is a failure in all of these cases.
            ADD_FAILURE() << "loaded";
        } catch (const FatalError& e) {
            EXPECT_EQ(e.code, 1);
            EXPECT_EQ(e.line, c.line);
        }
    }
}

// Every number the game takes from Info.ini is bounded at load: sums and indexes built from them stay in range.
TEST(GameFolders, InfoIniNumbersOutOfRangeNameTheFileAndKey) {
    GameFolder folder;
    CapturedLog log;
    FatalAsException fatal;
    // The values lie just outside a bound (GameMonth 0 and 13, GameDay 32), at the ends of the int
    // range, beyond it (99999999999), or are no number at all (May). The extremes matter because
    // the loader calculates with these numbers: the turn is subtracted from the duration, and a
    // unit size becomes an index one lower.
    const struct {
        std::string lines;
        std::wstring key;
    } cases[] = {
        {"[Save]\r\nTurn = -2147483648\r\n", L"Save/Turn"},
        {"[Save]\r\nTurn = 99999999999\r\n", L"Save/Turn"},
        {"[Map]\r\nSmallUnitsSize = -2147483648\r\n", L"Map/SmallUnitsSize"},
        {"[Map]\r\nSmallUnitsSize = 0\r\n", L"Map/SmallUnitsSize"},
        {"[Map]\r\nLargeUnitsSize = 7\r\n", L"Map/LargeUnitsSize"},
        {"[Save]\r\nGameMonth = 13\r\n", L"Save/GameMonth"},
        {"[Save]\r\nGameMonth = 0\r\n", L"Save/GameMonth"},
        {"[Save]\r\nGameMonth = May\r\n", L"Save/GameMonth"},
        {"[Save]\r\nImpulse = 0\r\n", L"Save/Impulse"},
        {"[Save]\r\nImpulse = -2147483648\r\n", L"Save/Impulse"},
        {"[Save]\r\nGameYear = 0\r\n", L"Save/GameYear"},
        {"[Save]\r\nGameDay = 32\r\n", L"Save/GameDay"},
        {"[Duration]\r\nTurns = -1\r\n", L"Duration/Turns"},
        {"[Duration]\r\nTurns = 2147483647\r\n", L"Duration/Turns"},
        {"[Save]\r\nGameVersion = -1\r\n", L"Save/GameVersion"},
        {"[Save]\r\nGameVersion = 1e300\r\n", L"Save/GameVersion"},
    };
    for (const auto& c : cases) {
        try {
            // The case's line is read after the helper's defaults, so a bad GameMonth or Impulse
            // replaces the good one.
            LoadSaveInfo(folder, c.lines);
            ADD_FAILURE() << c.lines << " was accepted";
        } catch (const FatalError& e) {
            EXPECT_EQ(e.code, 1);
            // Only the start of the line is compared, up to "from ", because the bounds that
            // follow differ from key to key.
            EXPECT_TRUE(e.line.starts_with(L"ERROR: data\\save\\game\\Info.ini: " + c.key + L" must be a number from "))
                << c.lines << ": " << EncodeUtf8(e.line);
        }
    }
    // The bounds themselves load.
    const sGameInfo edge = LoadSaveInfo(
        folder, "[Save]\r\nImpulse = 1000\r\nGameMonth = 12\r\nTurn = 1000000\r\nGameDay = 31\r\n[Duration]\r\nTurns = 1000000\r\n");
    EXPECT_EQ(edge.date.month, 12);
    // Turns 1000000 less Turn 1000000 leaves 0.
    EXPECT_EQ(edge.impulsesLeft, 0);
}

TEST(GameFolders, SaveKeysAtLoad) {
    GameFolder folder;
    CapturedLog log;
    sGameInfo info = LoadSaveInfo(folder,
                                  "[Duration]\r\nTurns = 120\r\n[Save]\r\nTurn = 17\r\nImpulse = 2\r\nGameMonth = 11\r\n"
                                  "GameYear = 1940\r\nGameDay = 9\r\nScenarioName = Europe 1939\r\nGameVersion = 1.13\r\n"
                                  "PBEMGameName = duel\r\nPBEMEventsByAI = true\r\n" +
                                      Players(2));
    // The date is ordered impulse, month, year: Impulse 2, GameMonth 11, GameYear 1940.
    EXPECT_EQ(info.date, (sGameDate{2, 11, 1940}));
    EXPECT_EQ(info.scenarioName, L"Europe 1939");
    EXPECT_EQ(info.turn, 17);
    // Duration/Turns less Save/Turn: 120 - 17 = 103.
    EXPECT_EQ(info.impulsesLeft, 103);
    EXPECT_TRUE(info.pbem);
    EXPECT_TRUE(info.pbemEventsByAI);
    EXPECT_EQ(info.pbemGameName, L"duel");
    // Each player keeps the number from its key, starting at 1 and not at 0.
    EXPECT_EQ(info.pbemPlayers, (std::vector<sPbemPlayer>{{1, L"p1", L"p1@x"}, {2, L"p2", L"p2@x"}}));
    EXPECT_FLOAT_EQ(info.savedVersion, 1.13f);
    // The label is ordered day, month, year. This file has no GameDayDisplayed or
    // GameMonthDisplayed, so the label shows GameDay 9 with the month and year of the date.
    EXPECT_EQ(info.startDayLabel, (sStartDayLabel{9, 11, 1940}));

    // Without Duration/Turns the turn is its own default: no impulses left.
    EXPECT_EQ(LoadSaveInfo(folder, "[Save]\r\nTurn = 5\r\n").impulsesLeft, 0);
}

TEST(GameFolders, PbemPlayersEndAtTheFirstMissingPairAndAtEight) {
    GameFolder folder;
    CapturedLog log;
    // The second column is how many players come back. Reading stops at the first number that
    // lacks its name or its e-mail, so Players(3, true) yields 2.
    const struct {
        std::string players;
        size_t read;
    } cases[] = {
        {Players(1, true), 0},  // a name without its e-mail: no player
        {Players(3, true), 2},
        {Players(8), 8},
        {Players(9), 8},  // the ninth is not read back
    };
    for (const auto& c : cases) {
        // The game name has to be in the file, or no players would be read and every count would
        // be 0.
        sGameInfo info = LoadSaveInfo(folder, "[Save]\r\nPBEMGameName = g\r\n" + c.players);
        EXPECT_EQ(info.pbemPlayers.size(), c.read) << c.players;
    }
    // Without the game name the players are not read at all.
    EXPECT_TRUE(LoadSaveInfo(folder, "[Save]\r\n" + Players(2)).pbemPlayers.empty());
}

TEST(GameFolders, UnitSizesPickTheirIndexes) {
    GameFolder folder;
    CapturedLog log;
    // Size 1 (and, for the large counters, 1 too) keeps the default index; 2 to 6 are indexes 1 to 5.
    const struct {
        // The sizes are as written in the file, the indexes as they come out. An index is the size
        // less one, so 3 and 4 give 2 and 3; the large counters never go below 1, so sizes 1 and 2
        // both give 1.
        int small, large, smallIndex, largeIndex;
    } cases[] = {{1, 1, 0, 1}, {2, 2, 1, 1}, {6, 6, 5, 5}, {3, 4, 2, 3}};
    for (const auto& c : cases) {
        sGameInfo info = LoadSaveInfo(folder, "[Map]\r\nSmallUnitsSize = " + std::to_string(c.small) +
                                                  "\r\nLargeUnitsSize = " + std::to_string(c.large) + "\r\n");
        EXPECT_EQ(info.smallUnitSize, c.smallIndex) << c.small;
        EXPECT_EQ(info.largeUnitSize, c.largeIndex) << c.large;
    }
}

TEST(GameFolders, TextsAreCutToTheirFields) {
    GameFolder folder;
    CapturedLog log;
    // 600 characters exceed every limit checked below, so each field has to be cut; an overlong
    // text is shortened and does not stop the load.
    std::string longName(600, 'n');
    sGameInfo info = LoadSaveInfo(folder, "[Save]\r\nScenarioName = " + longName + "\r\nPBEMGameName = " + longName +
                                              "\r\nPBEMPlayer1Name = " + longName + "\r\nPBEMPlayer1Email = " + longName +
                                              "\r\n");
    EXPECT_EQ(info.scenarioName.size(), 499u);
    EXPECT_EQ(info.pbemGameName.size(), 199u);
    // An ASSERT, because the next two lines index the first player and must not run on an empty
    // list.
    ASSERT_EQ(info.pbemPlayers.size(), 1u);
    EXPECT_EQ(info.pbemPlayers[0].name.size(), 99u);
    EXPECT_EQ(info.pbemPlayers[0].email.size(), 99u);
}

TEST(GameFolders, AScenarioNameThatIsNoFolderNameIsRefused) {
    GameFolder folder;
    CapturedLog log;
    FatalAsException fatal;
    // The name becomes a folder under data\scenarios, so it has to be one plain folder name. The
    // list covers the parent folder, both kinds of slash, a leading dot and a drive colon.
    for (std::string name : {"..", "../../etc", "a/b", "a\\b", ".hidden", "C:x"}) {
        try {
            LoadSaveInfo(folder, "[Save]\r\nScenarioName = " + name + "\r\n");
            ADD_FAILURE() << name << " was accepted";
        } catch (const FatalError& e) {
            EXPECT_EQ(e.code, 1) << name;
            EXPECT_NE(e.line.find(L"is not a scenario folder name"), std::wstring::npos) << name;
        }
    }
}

TEST(GameFolders, SaveDateText) {
    // The argument runs year, month, day, hour, minute. Each part is written with two digits and
    // the century is dropped, so 2041 becomes 41 and 2000 becomes 00.
    EXPECT_EQ(SaveDateText({2041, 2, 3, 9, 5}), L"41.02.03 09:05");
    EXPECT_EQ(SaveDateText({2000, 12, 31, 23, 59}), L"00.12.31 23:59");
}

TEST(GameFolders, SaveInfoKeepsTheScenarioKeysAndReadsBack) {
    GameFolder folder;
    CapturedLog log;
    // The scenario's own Info.ini is the base of the saved one: its name, map and duration keys
    // must turn up in the save although sGameInfo is not given them here.
    folder.Put("data/scenarios/Demo/Info.ini",
               "[General_ENG]\r\nName = Demo war\r\n[Map]\r\nSizeX = 40\r\nSizeY = 30\r\nSmallUnitsSize = 3\r\n"
               "[Duration]\r\nTurns = 50\r\n");
    // The folder has to exist beforehand, as WriteSaveInfo does not make it.
    folder.MakeFolder("data/save/s1");
    sGameInfo info;
    info.scenarioName = L"Demo";
    info.date = {3, 4, 1941};
    info.turn = 20;
    info.startDayLabel = {7, 9, 1939};
    info.pbem = true;
    info.pbemGameName = L"by mail";
    info.pbemEventsByAI = true;
    // Nine players are one more than a load reads back. The line break in the e-mail would split
    // its line in the ini file, so it is expected back as a space.
    for (int i = 1; i <= 9; ++i) info.pbemPlayers.push_back({i, L"n" + std::to_wstring(i), L"line\nbreak"});
    // Everything below reads the written file, so the test stops here if the save failed.
    ASSERT_TRUE(WriteSaveInfo(L"data\\save\\s1", info, {2041, 2, 3, 9, 5}));

    cIniFile ini;
    ASSERT_TRUE(ini.Load(L"data\\save\\s1\\Info.ini"));
    // Comes from the scenario's file, not from info.
    EXPECT_EQ(ini.GetString("General_ENG/Name", L""), L"Demo war");
    EXPECT_EQ(ini.GetString("Save/Date", L""), L"41.02.03 09:05");
    EXPECT_EQ(ini.GetString("Save/GameVersion", L""), L"1.14");
    // The displayed day and month are stored apart from the game date: the label says month 9
    // while the date is in month 4.
    EXPECT_EQ(ini.GetInteger("Save/GameDayDisplayed", 0), 7);
    EXPECT_EQ(ini.GetInteger("Save/GameMonthDisplayed", 0), 9);

    sGameInfo back = LoadInfoIni(MakeFolderPattern(eGameFolder::kSaves, L"s1"));
    EXPECT_EQ(back.date, info.date);
    EXPECT_EQ(back.scenarioName, L"Demo");
    EXPECT_EQ(back.turn, 20);
    // The 50 turns were carried over from the scenario's file: 50 - 20 = 30.
    EXPECT_EQ(back.impulsesLeft, 30);
    EXPECT_TRUE(back.pbem);
    EXPECT_TRUE(back.pbemEventsByAI);
    EXPECT_EQ(back.pbemGameName, L"by mail");
    ASSERT_EQ(back.pbemPlayers.size(), 8u);  // the ninth is lost
    EXPECT_EQ(back.pbemPlayers[7].email, L"line break");
    // The label returns as 7, 9, 1939 and not with the date's month and year, 4 and 1941, because
    // the displayed keys were saved.
    EXPECT_EQ(back.startDayLabel, info.startDayLabel);
    // The scenario's SmallUnitsSize 3, read from the save, becomes index 2.
    EXPECT_EQ(back.smallUnitSize, 2);

    // The saved-game list shows the scenario's name.
    sFolderListInfo row = ReadFolderListInfo(eGameFolder::kSaves, L"s1", L"ENG");
    // The time of the save reads as the calendar's dates do.
    const std::wstring savedAt = FormatCalendarDay(3, 2, 2041) + L" 09:05";
    EXPECT_EQ(SavedGameListCells(L"s1", row), (std::vector<std::wstring>{L"s1", L"Demo war", savedAt}));
    // The same cells as above with the turn placed before the time.
    EXPECT_EQ(SaveDialogListCells(L"s1", row), (std::vector<std::wstring>{L"s1", L"Demo war", L"20", savedAt}));
    EXPECT_EQ(row.displayed, (sStartDayLabel{7, 9, 1939}));
}

TEST(GameFolders, SaveInfoIsWrittenWithoutTheScenarioFileAndFailsSoftly) {
    GameFolder folder;
    CapturedLog log;
    // A fatal error inside WriteSaveInfo would throw here and fail the test, so both results below
    // have to arrive as plain return values.
    FatalAsException fatal;
    folder.MakeFolder("data/save/s2");
    sGameInfo info;
    info.scenarioName = L"Gone";
    // There is no data/scenarios/Gone to take keys from; the save still succeeds with the keys of
    // info alone.
    EXPECT_TRUE(WriteSaveInfo(L"data\\save\\s2", info, {2041, 2, 3, 9, 5}));
    EXPECT_NE(folder.Read("data/save/s2/Info.ini").find("ScenarioName = Gone"), std::string::npos);
    // The target folder was never made, so the file cannot be written and the caller gets false.
    EXPECT_FALSE(WriteSaveInfo(L"data\\save\\nowhere", info, {2041, 2, 3, 9, 5}));
}

TEST(GameFolders, ListsShowVisibleFoldersAndTheirCells) {
    GameFolder folder;
    CapturedLog log;
    folder.Put("data/scenarios/Beta/Info.ini", "[General_ENG]\r\nName = Beta\r\n[Duration]\r\nTurns = 9\r\n[Map]\r\nSizeX = 4\r\nSizeY = 5\r\n");
    // Alpha has a picture but no Info.ini. It is listed all the same, and its cells further down
    // fall back to the defaults.
    folder.Put("data/scenarios/Alpha/image.png", "png");
    folder.Put("data/scenarios/Tutorial/tutorial.csv", "");
    folder.MakeFolder("data/scenarios/.hidden");
    folder.Put("data/scenarios/loose.txt", "");
    // A name that is not UTF-8 could not be loaded by the name the list would show (U+FFFD).
    folder.MakeFolder("data/scenarios/\xFF");
    // The tutorial is listed here; the scenario list leaves it out.
    EXPECT_EQ(ListVisibleFolders(eGameFolder::kScenarios), (std::vector<std::wstring>{L"Alpha", L"Beta", L"Tutorial"}));
    // Nothing was put under data/pbem; the list is then empty and no error is raised.
    EXPECT_TRUE(ListVisibleFolders(eGameFolder::kPbem).empty());

    // The cells are name, number of turns and map size, the last put together from SizeX 4 and
    // SizeY 5 as "4x5".
    EXPECT_EQ(ScenarioListCells(ReadFolderListInfo(eGameFolder::kScenarios, L"Beta", L"ENG")),
              (std::vector<std::wstring>{L"Beta", L"9", L"4x5"}));
    EXPECT_EQ(ScenarioListCells(ReadFolderListInfo(eGameFolder::kScenarios, L"Alpha", L"ENG")),
              (std::vector<std::wstring>{L"Unknown name", L"0", L"0x0"}));

    // Descriptions: numbered lines up to the first gap, or the text of a string-base key.
    folder.Put("data/scenarios/Gamma/Info.ini",
               "[General_ENG]\r\nDescriptionLine1 = One\r\nDescriptionLine2 = Two\r\nDescriptionLine4 = Four\r\n"
               "LoadObjFromDb = wrong_country_id\r\n[Misc]\r\nAuthor = Me\r\n[Duration]\r\nStartDate = 39.09.01 00:00\r\n");
    sFolderListInfo gamma = ReadFolderListInfo(eGameFolder::kScenarios, L"Gamma", L"ENG");
    EXPECT_EQ(gamma.description, L"One\nTwo\n");
    // The key's text (the key itself while no string base is loaded).
    EXPECT_EQ(gamma.objectives, gStringBase.LookupText("wrong_country_id"));
    EXPECT_EQ(gamma.author, L"Me");
    // Gamma gives no version and no end date, so this and the end date below are defaults, while
    // the start date is the file's own text.
    EXPECT_EQ(gamma.version, L"1.0");
    EXPECT_EQ(gamma.startDate, L"39.09.01 00:00");
    EXPECT_EQ(gamma.endDate, L"--.--.-- --:--");
    // Another language shows the defaults.
    EXPECT_EQ(ReadFolderListInfo(eGameFolder::kScenarios, L"Gamma", L"GER").description, L"");
    // There is no save "x", so the turn is the default passed as the last argument.
    EXPECT_EQ(ReadFolderListInfo(eGameFolder::kSaves, L"x", L"ENG", 1).turn, 1);

    folder.Put("data/save/s/Info.ini", "[Save]\r\nScenarioName = Alpha\r\n");
    // A save shows the picture of the scenario it names, not one of its own.
    EXPECT_EQ(ListPicturePath(eGameFolder::kSaves, L"s"), L"data\\scenarios\\Alpha\\image.png");
    EXPECT_EQ(ListPicturePath(eGameFolder::kScenarios, L"Alpha"), L"data\\scenarios\\Alpha\\image.png");
    folder.Put("data/save/evil/Info.ini", "[Save]\r\nScenarioName = ../../x\r\n");
    // A scenario name that is no plain folder name is not used in the path; the picture is then
    // looked for in the save's own folder. A folder argument that is itself ".." gives no path at
    // all.
    EXPECT_EQ(ListPicturePath(eGameFolder::kSaves, L"evil"), L"data\\save\\evil\\image.png");
    EXPECT_EQ(ListPicturePath(eGameFolder::kSaves, L".."), L"");
}

// Save/Date ("yy.mm.dd hh:mm") is shown as the calendar writes a day, with the time; whatever has another form
// (the default dashes, a hand-edited file) is shown as it is.
TEST(GameFolders, TheSaveDateReadsAsACalendarDayWithItsTime) {
    // The month names come from the string base, so it has to be loaded before the dates are
    // shown.
    LoadShippedEnglish();
    // In the converted rows the two-digit year counts from 2000, the day loses its leading zero
    // and the time is kept as stored. Month 13, hour 24, a missing time or one extra character
    // leaves the whole text unchanged, not just the part that does not fit.
    const struct {
        const wchar_t* stored;
        const wchar_t* shown;
    } cases[] = {
        {L"26.12.16 06:40", L"16-December-2026 06:40"},
        {L"41.02.03 09:05", L"3-February-2041 09:05"},
        {L"00.01.01 00:00", L"1-January-2000 00:00"},
        {L"--.--.-- --:--", L"--.--.-- --:--"},
        {L"26.13.16 06:40", L"26.13.16 06:40"},
        {L"26.12.16 24:00", L"26.12.16 24:00"},
        {L"26.12.16", L"26.12.16"},
        {L"26.12.16 06:40x", L"26.12.16 06:40x"},
        {L"", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(SaveDateShown(c.stored), c.shown) << EncodeUtf8(c.stored);
}

// The demo's counter sizes pick the words its unit names use: divisions for the small land types, corps for
// the large ones, so every screen that shows a type agrees with the name beside it.
TEST(GameFolders, TheDemoScenariosTypesAreDivisionsAndCorps) {
    LoadShippedEnglish();
    GameFolder folder;
    // The real scenario file is copied from the source tree, so changing the counter sizes in it
    // can fail this test without any change to the code.
    folder.Put("data/scenarios/Europe1939/Info.ini",
               ReadBytes(std::string(BRV_SOURCE_DIR) + "/data/scenarios/Europe1939/Info.ini"));
    const sGameInfo info = LoadInfoIni(MakeFolderPattern(eGameFolder::kScenarios, L"Europe1939"));
    const struct {
        int type;
        const wchar_t* name;
    } cases[] = {{kInfantry, L"Infantry Division"},     {kInfantryCorps, L"Infantry Corps"},
                 {kMechanized, L"Mechanised Division"}, {kMechanizedCorps, L"Mechanised Corps"},
                 {kArmoured, L"Armoured Division"},     {kArmouredCorps, L"Armoured Corps"},
                 {kAirborne, L"Airborne Division"}};
    // The key depends on the type and on both size indexes, so the loaded info has to supply them;
    // constants here would not notice a change in the scenario.
    for (const auto& c : cases)
        EXPECT_EQ(std::wstring(gStringBase.LookupText(UnitSubtypeKey(c.type, info.smallUnitSize, info.largeUnitSize))), c.name)
            << c.type;
}
