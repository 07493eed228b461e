// Unit, commander, fleet, map-side, reconnaissance and computer-opponent files: round trips, golden bytes, the
// formats' edge cases and the load errors of bad data.
#include <gtest/gtest.h>

#include <filesystem>

#include "files/ai_data_file.h"
#include "files/map_side_files.h"
#include "files/recon_files.h"
#include "files/unit_files.h"
#include "kit/text_codec.h"
#include "map/cities.h"
#include "scenario_fixture.h"
#include "units/commander.h"
#include "units/unit.h"

namespace {

// Load takes the pattern that MakeFolderPattern builds, for scenarios and saves alike, while Save
// and WriteSaveFiles take a plain folder path. The two forms are not interchangeable.
const std::wstring kScenario = MakeFolderPattern(eGameFolder::kScenarios, L"Fixture");
const std::string kScenarioDir = "data/scenarios/Fixture";

std::wstring SavePattern(const std::wstring& name) { return MakeFolderPattern(eGameFolder::kSaves, name); }
// Must name the same place that Saved reads below: SaveFolder(L"A") is written by the game and
// read back as data/save/A.
std::wstring SaveFolder(const std::wstring& name) { return L"data\\save\\" + name; }

// The fixture in the form a scenario has, and the saves made from it.
struct ScenarioFolder : FixtureFolder {
    // The flag picks the form of the fixture's files and has to agree with the flag given to Load
    // afterwards. Left out, it gives the scenario form.
    explicit ScenarioFolder(bool savedForm = false) : FixtureFolder(savedForm) {}
    std::string Saved(const std::string& save, const std::string& file) const {
        return folder.Read("data/save/" + save + "/" + file);
    }
};

// directory_iterator returns entries in no specified order, so the names are sorted to let two
// folders be compared as lists. A folder that does not exist makes it throw.
std::vector<std::string> FilesOf(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// --- Round trips ---

TEST(ScenarioFiles, NewGameAndSavedGameRoundTripsAreByteIdentical) {
    // Both starting forms go through the same two steps: fixture to save A, then save A to save B.
    for (bool savedForm : {false, true}) {
        SCOPED_TRACE(savedForm ? "saved form" : "scenario form");
        ScenarioFolder fx(savedForm);
        std::string first, second;
        {
            // The block destroys the first game before the second one loads, so the second state
            // can come only from the files of save A.
            cLoadedGame game;
            game.Load(kScenario, savedForm);
            first = game.Describe();
            ASSERT_TRUE(game.Save(SaveFolder(L"A")));
        }
        {
            cLoadedGame game;
            // The flag is true in both passes, even when the fixture began in scenario form,
            // because A was written as a save.
            game.Load(SavePattern(L"A"), true);
            second = game.Describe();
            ASSERT_TRUE(game.Save(SaveFolder(L"B")));
        }
        // Equal descriptions show that no described state was lost on the way through the files.
        // The byte comparison below also catches a change in the format that loads back to the
        // same state.
        EXPECT_EQ(first, second);
        const std::vector<std::string> files = FilesOf(fx.folder.Path("data/save/A"));
        // The count is fixed separately because a file missing from both saves would pass the
        // comparison of A with B.
        EXPECT_EQ(files.size(), 26u);  // with reports.dat, auto_events.csv, pbem_hand_over.csv and manifest.txt
        EXPECT_EQ(files, FilesOf(fx.folder.Path("data/save/B")));
        for (const std::string& file : files) EXPECT_EQ(fx.Saved("A", file), fx.Saved("B", file)) << file;
    }
}

TEST(ScenarioFiles, TheFixtureLoadsWhereEveryObjectBelongs) {
    ScenarioFolder fx(true);
    cLoadedGame game;
    game.Load(kScenario, true);
    const sUnitLists& u = game->units;
    EXPECT_EQ(u.landUnits.size(), 6u);
    // ASSERT rather than EXPECT, since the lines below index element 0 and must not run on an
    // empty list.
    ASSERT_EQ(u.landUnitsOnTransports.size(), 1u);
    ASSERT_EQ(u.landUnitsOnAmphibious.size(), 1u);
    EXPECT_EQ(u.landUnitsOnTransports[0]->transporter->id, 3);
    EXPECT_EQ(u.landUnitsOnAmphibious[0]->transporter->GetType(), kAmphibiousShip);
    EXPECT_EQ(u.landAirPool.size(), 2u);
    EXPECT_EQ(u.airUnits.size(), 2u);
    EXPECT_EQ(u.navalUnits.size(), 6u);
    EXPECT_EQ(u.navalPool.size(), 1u);
    ASSERT_EQ(game->fleets.size(), 2u);
    EXPECT_EQ(game->fleets[0]->ships.size(), 3u);
    EXPECT_EQ(game->fleets[1]->ships.size(), 3u);
    EXPECT_EQ(u.commanders.size(), 5u);
    // Compares pointers, not IDs: loading must link the commander to the very unit object held in
    // the lists.
    EXPECT_EQ(u.FindCommander(1)->unit, u.landUnits[0]);
    EXPECT_EQ(u.FindCommander(2)->unit, u.navalUnits[0]);
    EXPECT_EQ(u.FindCommander(4)->unit, nullptr);
    // One more than the largest ID of each kind.
    EXPECT_EQ(u.nextIds.convoy, 3);
    EXPECT_EQ(u.nextIds.fleet, 3);
    // Units in reserve count too. The largest naval ID is 7, the Spare Cruiser in the pool, so the
    // next is 8; the air ID 3 in reserve likewise gives 4.
    EXPECT_EQ(u.nextIds.naval, 8);
    EXPECT_EQ(u.nextIds.land, 10);
    EXPECT_EQ(u.nextIds.air, 4);
    EXPECT_EQ(game->map->GetHex(1, 2).unit, u.landUnits[0]);
    EXPECT_EQ(game->map->GetHex(3, 1).unit, u.airUnits[0]);
    EXPECT_EQ(game->cities.size(), 8u);
    EXPECT_EQ(game->map->GetHex(5, 2).city, game->cities[1]);
    EXPECT_EQ(game->seaGraph.Node(3).name, L"Harbourton");
    EXPECT_EQ(game->convoyTable->ConvoysOf(1)->size() + game->convoyTable->ConvoysOf(2)->size(), 2u);
    EXPECT_EQ(game->convoyTable->ConvoysOf(1)->at(0).destination, game->cities[7]);
    // The row 7;3; of flags.txt sets flag 7 to 3. Values may be negative, as flag 120 shows.
    EXPECT_EQ(game->eventFlags[7], 3);
    EXPECT_EQ(game->eventFlags[120], -2);
    // Places are numbered from 0 in file order: 1;2 is place 0 and 8;2 is place 1. The extra
    // parentheses keep the macro from splitting its arguments at the comma inside the braces.
    EXPECT_EQ(game->map->GetPlayerDefinedPlace(1), (sHexCoord{8, 2}));
    ASSERT_EQ(game->countries.ById(2)->discoveredUnits.size(), 2u);
    EXPECT_EQ(game->countries.ById(1)->airAttackReports.size(), 2u);
    EXPECT_EQ(game->strategicMovement->CountryGroups(2).size(), 2u);
    EXPECT_EQ(game->cities[1]->supplyTable, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(game->countries.ById(1)->aiData.obligatorySeaInvasionTargets, (std::vector<cCity*>{game->cities[3]}));
    // Country 3 is expected to keep the values of a default-built sCountryAiData.
    EXPECT_EQ(game->countries.ById(3)->aiData, sCountryAiData{});
    EXPECT_TRUE(game.MessageBoxes().empty());
}

// --- Golden bytes ---

TEST(ScenarioFiles, GoldenBytesOfHeadersAndRows) {
    ScenarioFolder fx(true);
    {
        cLoadedGame game;
        game.Load(kScenario, true);
        ASSERT_TRUE(game.Save(SaveFolder(L"A")));
    }
    struct sCase {
        const char* file;
        std::string start;     // the file's first bytes
        // Searched for anywhere in the file. Most begin with a line break, which ties the match to
        // the start of a row. Empty means the start alone is checked.
        std::string contains;  // one row, with its line break
    };
    // A file is listed twice where two of its places matter, such as the on-map and reserve
    // sections of the air and naval tables; the second entry then needs only a short start.
    const sCase cases[] = {
        {"land_units.csv", "#Land units\r\n#ID;Name;Country ID;Hex X;Hex Y;Type;Level (1-5);",
         "Last X;Last Y;Available in turns;\r\n1;1st Rifles;1;1;2;0;2;81;6;1;0;1;1;10;-1;1;0;0.250000;1;3;4;5;6;7;11;2;1;-1;0;2;1;2;0;\r\n"},
        {"air_units.csv", "#Air units\r\n#ID;Name;Country ID;Hex X;Hex Y;Type;Level (1-5);Strength;",
         "Available in turns\r\n#On map\r\n1;North Wing;1;3;1;20;1;9;-1;0;0;1;1;4;4;0;3;1;0;\r\n"},
        {"air_units.csv", "#Air units", "\r\n#In reserve\r\n3;Long Range;1;-1;-1;22;3;8;-1;0;0;-1;-1;0;6;1;0;0;2;"},
        {"naval_units.csv", "#Naval units\r\n#ID;Name;Country ID;Type;Fleet ID;HP;Max HP;",
         "Last turn in port\r\n#On map\r\n1;Vigilant;1;40;1;9;10;2;0;0;1;0;1;1;3\r\n"},
        {"naval_units.csv", "#Naval units", "\r\n#In reserve\r\n7;Spare Cruiser;3;42;-1;6;6;-1;1;0;0;3;0;1;0"},
        {"fleets.csv", "#Fleets\r\n#ID;Name;Country ID;Sea node ID;Formation [0=regular 1=raiders];",
         "Is active? [0=false 1=true]\r\n1;Home Fleet;1;1;0;0;0;-1;-1;-1;1;\r\n"},
        {"commanders.csv", "#Commanders\r\n#ID;Name;Country ID;Type [0=land 1=air 2=naval];", "\r\n1;Gen. Arden;1;0;3;40;2;\r\n"},
        {"cities.csv", "#Name;Hex X;Hex Y;Type [0=supply 1=normal", "\r\nNorthcap;1;1;0;5;3.500000;10;0;\r\n"},
        {"sea_nodes.csv", "#ID;Name (seas only);Size max", "\r\n3;Harbourton;3;3;5;2;6;2;6;2;\r\n"},
        {"convoys.csv", "#Convoys\r\n#ID;Owner ID;Type [0=supplies 1=PP];Value (PP amount);Departure port ID;Destination port ID;\r\n",
         "\r\n1;1;0;5;3;5;\r\n"},
        {"flags.txt", "# flag no;flag value\r\n7;3;\r\n120;-2;\r\n39999;1;\r\n#end\r\n", ""},
        {"PlayerDefinedPlaces.txt",
         "#Player defined places\r\n#Set using by Ctrl+<num> combination\r\n#Go to using <num> key)\r\n#Format: hexX;hexY\r\n1;2\r\n8;2\r\n-1;-1\r\n",
         ""},
        {"topography.csv", "#Topography of terrain at the beginning of turn:\r\nCountry;1;\r\nNew Group;\r\nCity;1;1;\r\nCity;5;2;\r\nCountry;2;", ""},
        {"cities_supply_info.csv", "# cities supply info:\r\n1;1;0;1;2;3;4;\r\n5;2;", ""},
        {"cities_convoy_info.csv", "# cities convoy info:\r\n1;1;0;0;0;0;0;\r\n", ""},
        {"ai_data.csv", "# ai data\r\nCountry;1\r\nMakesSeaInvasions;1\r\nMaxNumberOfFrontsForSeaInvasion;3\r\nDoNotAttackCities;10;3\r\n",
         "\r\nNewUnitPurchaseData;3;0.500000;2;0.250000;1;0.125000\r\nMinRatioToPatchFront;1.750000\r\n"},
        {"ai_data.csv", "# ai data", "\r\nShoreBombardmentSingleUse;50.000000;25.000000\r\nCarrierTargetsPriorities;9;8;7;6;5;4;3;2;1\r\nCountry;2\r\n"},
        {"airrecon_units.csv", "#Hexes with units spoted with air recon\r\nCountry;1;\r\n8;2;\r\nCountry;2;\r\n1;2;\r\n2;2;", ""},
    };
    for (const sCase& c : cases) {
        const std::string bytes = fx.Saved("A", c.file);
        // A file shorter than the expected start gives a shorter substring, so it fails the
        // comparison instead of throwing.
        EXPECT_EQ(bytes.substr(0, std::string(c.start).size()), c.start) << c.file;
        // Finding an empty string succeeds in any file, so such a check would prove nothing.
        if (!c.contains.empty()) {
            EXPECT_NE(bytes.find(c.contains), std::string::npos) << c.file << "\n" << bytes;
        }
    }
    // Every text file of a save ends with the end line, in its own encoding.
    EXPECT_EQ(fx.Saved("A", "flags.txt"), "# flag no;flag value\r\n7;3;\r\n120;-2;\r\n39999;1;\r\n#end\r\n");
    // After the header come 1;2 and 8;2 at 5 bytes each with their line breaks, eight unset places
    // written as -1;-1 at 7 bytes each, and the 6 bytes of the end line: 72 bytes for ten places.
    EXPECT_EQ(fx.Saved("A", "PlayerDefinedPlaces.txt").size(), std::string("#Player defined places\r\n#Set using by Ctrl+<num> combination\r\n#Go to using <num> key)\r\n#Format: hexX;hexY\r\n").size() + 5 + 5 + 8 * 7 + 6);
    EXPECT_TRUE(fx.Saved("A", "PlayerDefinedPlaces.txt").ends_with("\r\n-1;-1\r\n#end\r\n"));
    // This file is UTF-16LE, and its reports are separated by a bare line feed; only the last
    // report and the end line close with CR LF.
    EXPECT_EQ(fx.Saved("A", "airship_attacks.csv"),
              EncodeUtf16le(L"#Defender country ID;report\n1;Bombers hit Northcap;\n1;Raid on Harbourton;\n2;Strike at Eastport;\r\n#end\r\n"));
    // unit_names.csv is the scenario's file as it was, closed by the end line.
    EXPECT_EQ(fx.Saved("A", "unit_names.csv"), FixtureFiles(false)["unit_names.csv"] + "#end\r\n");
    EXPECT_EQ(fx.Saved("A", "land_units.csv").find("\n\n"), std::string::npos);
}

TEST(ScenarioFiles, AFolderThatCannotBeWrittenFailsTheSaveWithoutEndingTheGame) {
    ScenarioFolder fx(true);
    cLoadedGame game;
    game.Load(kScenario, true);
    // A plain file takes the folder's name, so no folder can be made there and no save file can be
    // opened inside it.
    fx.folder.Put("data/save/blocked", "a file where the folder should be");
    // The failure must come back as false, with the game still running to reach the log checks
    // below.
    EXPECT_FALSE(game->WriteSaveFiles(L"data\\save\\blocked", sLocalTime{}));
    // Three messages are expected: the file that failed, the reason, and a closing line that marks
    // the whole set as incomplete.
    EXPECT_TRUE(fx.log.Contains(L"Unable to save PlayerDefinedPlaces.txt"));
    EXPECT_TRUE(fx.log.Contains(L"Error opening file for writing"));
    EXPECT_TRUE(fx.log.Contains(L"ERROR: the save set in data\\save\\blocked is incomplete"));
}
