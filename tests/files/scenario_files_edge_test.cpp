// The scenario files' edge cases, the load errors of bad data, and every reader under mutated files.
#include <gtest/gtest.h>

#include "framework/string_base.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <random>

#include "files/ai_data_file.h"
#include "files/map_side_files.h"
#include "files/recon_files.h"
#include "files/unit_files.h"
#include "kit/text_codec.h"
#include "map/cities.h"
#include "scenario_fixture.h"
#include "shipped_english.h"
#include "units/commander.h"
#include "units/unit.h"

namespace {


// Looks through the three lists of land units on the map or aboard ships first, then the pool that
// land and air units share, and gives nullptr if the id is in none. The callers hand the result
// straight to dynamic_cast, which passes a null through, so one ASSERT_NE there covers both a
// missing unit and a unit of another class.
const cJednostkaLadowa* LandById(const sUnitLists& units, int id) {
    for (const auto* list : {&units.landUnits, &units.landUnitsOnTransports, &units.landUnitsOnAmphibious})
        for (const cJednostkaLadowa* u : *list)
            if (u->id == id) return u;
    // The pool holds base class pointers of both kinds, so the category has to be tested before
    // the static_cast. An air unit that happens to have the wanted id is passed over and the
    // search goes on.
    for (const cJednostka* u : units.landAirPool)
        if (u->id == id && u->GetCategory() == kCategoryLand) return static_cast<const cJednostkaLadowa*>(u);
    return nullptr;
}

// Searches the ships in service and the reserve alike, so a test need not know which list a row
// ended in. It gives nullptr for an unknown id, and several callers use the result without a test
// of their own, so they must ask for ships their tables really hold.
const cJednostkaMorska* ShipById(const sUnitLists& units, int id) {
    for (const auto* list : {&units.navalUnits, &units.navalPool})
        for (const cJednostkaMorska* s : *list)
            if (s->id == id) return s;
    return nullptr;
}

}  // namespace

// --- Unit and commander files ---

TEST(ScenarioFileEdges, UnitTablesRowsAndSections) {
    FixtureFolder fx;
    // The last argument is the months the harbour has left, expected back as 3 below. The
    // fixture's own harbour, unit 5, is expected to have its country's lifetime constant instead,
    // truncated to a whole number.
    fx.Append("land_units.csv", "\n" + LandRow(21, "Harbour Two", 3, 0, 4, 60, -1, -1, 0, 3));
    // A ship's row with all fifteen fields: the last one, 9, is the turn it was last in port.
    fx.Append("naval_units.csv", "\n8;Late Fifteen;1;41;1;5;5;-1;0;0;0;0;0;0;9");
    // The sixteenth field marks a reserve unit and has to agree with the hex. Grounded has no hex
    // but a 0 there, Parked has hex (5, 7) but a 1, and both are refused. Spare has no hex and a
    // 1, which is the pair that loads. Grounded also names commander 1, so that the last check can
    // show a refused row takes no commander with it.
    fx.Append("air_units.csv", "\n10;Grounded;1;-1;-1;20;1;5;1;0;0;0;0;0;0;0;0;0;0;"
                               "\n11;Parked;1;5;7;20;1;5;-1;0;0;0;0;0;0;1;0;0;0;"
                               "\n12;Spare;1;-1;-1;20;1;5;-1;0;0;0;0;0;0;1;0;5;0;");
    // The name is 120 letters long and is expected back as 99: a commander's name that is too long
    // is cut, and the row is not refused.
    fx.Append("commanders.csv", "\n9;" + std::string(120, 'N') + ";2;0;1;1;0;");
    cLoadedGame game;
    game.Load(kFixtureScenario, true);
    const auto* harbour = dynamic_cast<const cMulberry*>(LandById(game->units, 5));
    ASSERT_NE(harbour, nullptr);
    EXPECT_EQ(harbour->remainingMonths, TruncToInt(game->countries.ById(1)->constants.Float(kSlotHarbourLifetime)));
    EXPECT_EQ(harbour->spottedLevel, 6);
    const auto* second = dynamic_cast<const cMulberry*>(LandById(game->units, 21));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->remainingMonths, 3);
    EXPECT_EQ(ShipById(game->units, 8)->lastTurnInPort, 9);
    // Only the reserve row at (-1, -1) is loaded; the two refused rows give one message box.
    int spare = 0, refused = 0;
    // The comparison adds 1 for each unit of that name, so the expected count of 1 also rules out
    // a row loaded twice.
    for (const cJednostka* u : game->units.landAirPool) spare += u->GetName() == L"Spare";
    for (const cJednostkaLotnicza* u : game->units.airUnits) refused += u->GetName() == L"Grounded" || u->GetName() == L"Parked";
    EXPECT_EQ(spare, 1);
    EXPECT_EQ(refused, 0);
    // This has to be an ASSERT, since the next check reads the first message box and would read
    // past the end of an empty list.
    ASSERT_EQ(game.MessageBoxes().size(), 1u);
    // Captioned by the string base's title of the table.
    EXPECT_TRUE(game.MessageBoxes()[0].starts_with(std::wstring(gStringBase.LookupText("air_units_invalid_entries_title")) + L" |"))
        << EncodeUtf8(game.MessageBoxes()[0]);
    EXPECT_TRUE(fx.log.Contains(L"Grounded;-1;-1;1"));
    EXPECT_TRUE(fx.log.Contains(L"Parked;5;7;1"));
    EXPECT_EQ(game->units.FindCommander(9)->name, std::wstring(99, L'N'));
    // The refused row named commander 1, who still leads his land unit.
    EXPECT_EQ(game->units.FindCommander(1)->unit, game->units.landUnits[0]);
}

// A scenario may leave out a ship's last column, which a new ship starts at 0; a save always writes it, so a
// saved row without it was cut short.
TEST(ScenarioFileEdges, OnlyAScenarioShipMayLeaveOutTheLastTurnInPort) {
    // Fourteen fields, with no ';' at the end: the same row goes into a scenario and into a save
    // below, so the difference in result comes from the kind of load alone.
    const std::string plainFourteen = "\n9;Plain Fourteen;1;41;1;5;5;-1;0;0;0;0;0;0";
    {
        // The block ends the life of this folder and game before the saved one is set up, so the
        // two loads do not overlap.
        FixtureFolder fx(false);
        fx.Append("naval_units.csv", plainFourteen);
        cLoadedGame game;
        game.Load(kFixtureScenario, false);
        ASSERT_NE(ShipById(game->units, 9), nullptr);
        EXPECT_EQ(ShipById(game->units, 9)->lastTurnInPort, 0);
    }
    FixtureFolder fx;
    fx.Append("naval_units.csv", plainFourteen);
    cLoadedGame game;
    // FatalLineOf runs the load and gives the line it ended with, or an empty string if it went
    // through. The field named is the first one lacking: the row stops after field 14, so the
    // message says field 15.
    EXPECT_EQ(FatalLineOf([&] { game.Load(kFixtureScenario, true); }),
              L"ERROR: data\\scenarios\\Fixture\\naval_units.csv line 12, field 15: the row has 14 fields, 15 needed");
}

// The ship's row is changed to name a commander, and the game is saved and loaded again. The saved
// row shows what the writer puts down for a ship in reserve, and the second load shows that it
// reads back as no commander at all.
TEST(ScenarioFileEdges, APoolShipIsWrittenWithoutFleetOrCommander) {
    FixtureFolder fx;
    std::string naval = fx.Read("naval_units.csv");
    // The 31 characters replaced are exactly the text searched for, and only the eighth field, the
    // commander, changes from -1 to 4. If the fixture's row is ever edited, find gives npos and
    // replace throws, so the test cannot quietly go on with an unchanged table.
    naval.replace(naval.find("7;Spare Cruiser;3;42;-1;6;6;-1;"), 31, "7;Spare Cruiser;3;42;-1;6;6;4;");
    fx.Replace("naval_units.csv", naval);
    {
        cLoadedGame game;
        game.Load(kFixtureScenario, true);
        ASSERT_TRUE(game.Save(L"data\\save\\A"));
    }
    // The searched text starts at the section's comment line, so it proves three things at once:
    // the ship is the first row under the reserve heading, its fleet is -1, and its commander, 4
    // in the file that was loaded, is written as -1.
    EXPECT_NE(fx.folder.Read("data/save/A/naval_units.csv").find("\r\n#In reserve\r\n7;Spare Cruiser;3;42;-1;6;6;-1;1;"),
              std::string::npos);
    cLoadedGame game;
    game.Load(MakeFolderPattern(eGameFolder::kSaves, L"A"), true);
    EXPECT_EQ(ShipById(game->units, 7)->commander, nullptr);
}

// The names table is tested twice: first a good file with gaps in its header and rows, slot by
// slot, then bad files, which are loaded both as a scenario and as a save because the two do not
// refuse the same things.
TEST(ScenarioFileEdges, UnitNamesHeaderColumnsAndSlots) {
    {
        FixtureFolder fx;
        // The second column is the default name and the header gives the country of each later
        // one: 1, 2, an empty field and 4. Row 5 leaves countries 1 and 4 empty, so both get
        // Corps, while country 3 gets Korps. Row 17 stops after country 1's name.
        fx.Replace("unit_names.csv", Crlf("# unit type names\n\n;;1;2;;4\n1;Infantry;Rifles;Grenadiers;;Fusiliers\n"
                                          "5;Corps;;Panzer Corps;Korps;\n17;Last;L1\n"));
        cLoadedGame game;
        game.Load(kFixtureScenario, true);
        // Slots are numbered from 1 in the file and from 0 in the array, so row 5 is read here as
        // slot 4 and row 17 as slot 16. A name that was never set comes back as "-", which tells
        // it from an empty one; country 5, with no column in the header, has none.
        auto name = [&](int country, int slot) {
            const auto& n = game->countries.ById(country)->unitTypeNames[static_cast<size_t>(slot)];
            return n ? *n : std::wstring(L"-");
        };
        EXPECT_EQ(name(1, 0), L"Rifles");
        EXPECT_EQ(name(2, 0), L"Grenadiers");
        EXPECT_EQ(name(3, 0), L"Infantry");  // empty header field of the fifth column: country 3; empty name: the default
        EXPECT_EQ(name(4, 0), L"Fusiliers");
        EXPECT_EQ(name(1, 4), L"Corps");
        EXPECT_EQ(name(3, 4), L"Korps");
        EXPECT_EQ(name(4, 4), L"Corps");
        EXPECT_EQ(name(1, 16), L"L1");
        EXPECT_EQ(name(5, 0), L"-");
        // The table is also kept byte for byte, comment line and line ends included, because a
        // save writes this copy and not a table rebuilt from the names.
        EXPECT_EQ(game->unitNameFile, fx.Read("unit_names.csv"));
    }
    // A row before the header, a slot outside 1 to 17 or given twice, a header column that is no number: each
    // ends the load naming the line and the field, in a scenario as in a save, which copies the scenario's file.
    const std::string header = ";;1;2;;4\n";
    const struct {
        const char* what;
        std::string text;
        std::wstring scenario;  // the fatal line's end; empty: the load goes through
        // Empty means the same as the scenario's result, not that the load goes through. For slot
        // 0 a save is therefore expected to end with the scenario's message, while the comments
        // only case loads either way because both texts are empty.
        std::wstring saved;
    } cases[] = {
        {"a row before the header", "0;Zero;A;B;C;D\n" + header, L"line 1, field header: a row before the header line, whose first field is empty",
         L"line 1, field header: the saved table does not begin with its header line"},
        {"slot 0", header + "0;Nought;x;x;x;x\n", L"line 2, field unit type: 0 is outside 1 to 17", L""},
        {"slot 18", header + "1;Infantry\n18;Over;y;y;y;y\n", L"line 3, field unit type: 18 is outside 1 to 17", L""},
        {"a slot twice", header + "5;Corps\n5;Corps\n", L"line 3, field ID: ID 5 is given twice, first at line 2", L""},
        {"a header column no number", ";;1;x\n", L"line 1, field column 4: \"x\" is not a whole number", L""},
        // Comments only: no names, and the save's copy loads again. An emptied save lost its header.
        {"comments only", "# none\n", L"", L""},
        {"empty", "", L"", L"line 1, field header: the saved table does not begin with its header line"},
    };
    for (const auto& c : cases) {
        for (bool saved : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (saved ? ", saved" : ", scenario"));
            // Takes the save's own text only when there is one. The empty file shows why both
            // columns are needed: it is a valid scenario table without names, but a save is
            // refused for it.
            const std::wstring expected = saved && !c.saved.empty() ? c.saved : c.scenario;
            FixtureFolder fx(saved);
            fx.Replace("unit_names.csv", Crlf(c.text));
            cLoadedGame game;
            const std::wstring line = FatalLineOf([&] { game.Load(kFixtureScenario, saved); });
            if (expected.empty())
                EXPECT_EQ(line, L"");
            else
                EXPECT_EQ(line, L"ERROR: data\\scenarios\\Fixture\\unit_names.csv " + expected);
        }
    }
}

// The reader logs a collision and goes on with the next row, and the load ends only afterwards.
// Crowd B's message proves this, since its row comes after the one that already collided.
TEST(ScenarioFileEdges, TwoUnitsOnOneHexEndTheLoadAfterLoggingBoth) {
    FixtureFolder fx;
    // Crowd A is put on hex (1, 2) and Crowd B on hex (2, 2), each held by a unit of the fixture,
    // so these are two separate collisions and not one hex with three units.
    fx.Append("land_units.csv", "\n" + LandRow(30, "Crowd A", 1, 1, 2, 0) + "\n" + LandRow(31, "Crowd B", 1, 2, 2, 0));
    cLoadedGame game;
    // Only the fact that the load ends is tested here. The units and hexes are checked in the log,
    // where both collisions appear.
    EXPECT_NE(FatalLineOf([&] { game.Load(kFixtureScenario, true); }), L"");
    EXPECT_TRUE(fx.log.Contains(L"ERROR: Trying to place land unit Crowd A (ID=30) to hex (1, 2) occupied by 1st Rifles (ID=1)"));
    EXPECT_TRUE(fx.log.Contains(L"Crowd B (ID=31) to hex (2, 2) occupied by Iron Corps (ID=2)"));
}

// --- Map-side files ---

TEST(ScenarioFileEdges, PlacesFlagsAndCityInfo) {
    {
        FixtureFolder fx;
        std::string places = "#Player defined places\n";
        // Twelve places for ten slots, with hexY always hexX + 100, so that a place read back
        // shows which row it came from.
        for (int i = 1; i <= 12; ++i) places += std::to_string(i) + ";" + std::to_string(i + 100) + "\n";
        fx.Replace("PlayerDefinedPlaces.txt", Crlf(places));
        // One row ends with a ';' and the other does not, and both are accepted. Setting flag 12
        // to 0 is the same as not setting it, which is why a single flag is counted below.
        fx.Replace("flags.txt", Crlf("# flag no;flag value\n7;3;\n12;0\n"));
        std::string supply = fx.Read("cities_supply_info.csv");
        // The 16 characters are the line break, the hex 1;1; and five values of one digit with
        // their separators: 2 + 4 + 10. The fixture's values for this city must stay one digit
        // long, or the replacement would leave a part of the old row behind.
        supply.replace(supply.find("\r\n1;1;"), 16, "\r\n1;1;9;9;9;9;9;");
        fx.Replace("cities_supply_info.csv", supply);
        cLoadedGame game;
        game.Load(kFixtureScenario, true);
        // The places past the tenth slot each take the last one.
        for (int slot = 0; slot < 9; ++slot) EXPECT_EQ(game->map->GetPlayerDefinedPlace(slot), (sHexCoord{slot + 1, slot + 101}));
        // Rows 10, 11 and 12 all go to slot 9, each over the one before, so the twelfth, (12,
        // 112), is what remains.
        EXPECT_EQ(game->map->GetPlayerDefinedPlace(9), (sHexCoord{12, 112}));
        int set = 0;
        for (int v : game->eventFlags) set += v != 0;
        EXPECT_EQ(set, 1);
        EXPECT_EQ(game->eventFlags[7], 3);
        EXPECT_EQ(game->cities[0]->supplyTable, (std::vector<int>(kFixtureCountries, 9)));

        // With every flag at 0 the writer puts down the heading alone: a flag at 0 gets no row,
        // and the reader takes a flag without a row as 0.
        game->eventFlags.assign(kEventFlagCount, 0);
        ASSERT_TRUE(WriteFlags(L"data\\scenarios\\Fixture", game->eventFlags));
        EXPECT_EQ(fx.Read("flags.txt"), "# flag no;flag value\r\n");
    }
    // An empty field, a number outside its range, a row cut short or too long, a hex without a city, a city
    // given twice: each is refused naming the file, the line and the field, never skipped.
    const struct {
        const char* file;
        const char* append;
        std::wstring expected;  // after "ERROR: data\scenarios\Fixture\"
    } cases[] = {
        {"PlayerDefinedPlaces.txt", "\n;5", L"PlayerDefinedPlaces.txt line 7, field hexX: the field is empty"},
        {"PlayerDefinedPlaces.txt", "\n5;", L"PlayerDefinedPlaces.txt line 7, field hexY: the field is empty"},
        {"PlayerDefinedPlaces.txt", "\n5;40000", L"PlayerDefinedPlaces.txt line 7, field hexY: 40000 is outside -1 to 32767"},
        {"flags.txt", "\n8;", L"flags.txt line 6, field flag value: the field is empty"},
        {"flags.txt", "\n40000;1;", L"flags.txt line 6, field flag no: 40000 is outside 0 to 39999"},
        {"flags.txt", "\n-1;4;", L"flags.txt line 6, field flag no: -1 is outside 0 to 39999"},
        {"flags.txt", "\n12;x", L"flags.txt line 6, field flag value: \"x\" is not a whole number"},
        {"flags.txt", "\n7;4;", L"flags.txt line 6, field ID: ID 7 is given twice, first at line 2"},
        {"cities_supply_info.csv", "\n40;40;1;", L"cities_supply_info.csv line 10, field 5: the row has 4 fields, 7 needed"},
        {"cities_supply_info.csv", "\n40;40;1;1;1;1;1;", L"cities_supply_info.csv line 10, field Hex X, Hex Y: no city at (40, 40)"},
        {"cities_supply_info.csv", "\n1;1;9;9;9;9;9;9;9;9;",
         L"cities_supply_info.csv line 10, field 8: the row has more than 7 fields"},
        {"cities_supply_info.csv", "\n1;1;9;9;9;9;9;",
         L"cities_supply_info.csv line 10, field Hex X, Hex Y: the city at (1, 1) is given twice"},
    };
    // Each case gets a fresh folder and game, so exactly one bad row is present and the whole
    // fatal line can be compared, not just a part of it.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + c.append);
        FixtureFolder fx;
        fx.Append(c.file, c.append);
        cLoadedGame game;
        EXPECT_EQ(FatalLineOf([&] { game.Load(kFixtureScenario, true); }), L"ERROR: data\\scenarios\\Fixture\\" + c.expected);
    }
}

// The first part shows a group read into the country it follows, the second that a keyword out of
// place ends the load. A group belongs to the Country line above it, and a city to the New Group
// line above it, so the order of the lines carries meaning.
TEST(ScenarioFileEdges, TopographyKeywords) {
    {
        FixtureFolder fx;
        std::string topography = fx.Read("topography.csv");
        // "New Group" may come without its ';'.
        topography.replace(topography.find("Country;3;\r\n"), 12, "Country;3;\r\nNew Group\r\nCity;2;5;\r\n");
        fx.Replace("topography.csv", topography);
        cLoadedGame game;
        game.Load(kFixtureScenario, true);
        // The size is asserted first because the next line reads group 0. Country 3 is expected to
        // hold just the group inserted above, with the city at (2, 5), which is the third of the
        // list.
        ASSERT_EQ(game->strategicMovement->CountryGroups(3).size(), 1u);
        EXPECT_EQ(game->strategicMovement->CountryGroups(3)[0].cities, (std::vector<cCity*>{game->cities[2]}));
    }
    // Appended after the last country's line; each is refused naming the line and the field.
    const struct {
        const char* append;
        std::wstring expected;  // after "topography.csv "
    } cases[] = {
        {"\nMountains;1;", L"line 14, field keyword: unknown keyword Mountains"},
        {"\nMountains", L"line 14, field keyword: unknown keyword Mountains"},
        {"\nNew Group;\nCity;0;0;", L"line 15, field City: no city at (0, 0)"},
        {"\nCity;1;1;", L"line 14, field City: a city before any New Group line"},
        {"\nNew Group;\nCity;1;", L"line 15, field City: the line has 2 fields, 3 needed"},
        {"\nCountry;3;", L"line 14, field Country: country 3 is given twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.append);
        FixtureFolder fx;
        fx.Append("topography.csv", c.append);
        cLoadedGame game;
        EXPECT_EQ(FatalLineOf([&] { game.Load(kFixtureScenario, true); }),
                  L"ERROR: data\\scenarios\\Fixture\\topography.csv " + c.expected);
    }
}

// A convoy has to leave from a node that is the port of a city. The fifth field of the appended
// row names sea node 1 as the departure, which is open sea, so the load ends; the log must also
// name the convoy, which the checked end of the fatal line does not.
TEST(ScenarioFileEdges, AConvoyFromASeaZoneEndsTheLoad) {
    FixtureFolder fx;
    fx.Append("convoys.csv", "\n3;1;0;2;1;5;");
    cLoadedGame game;
    EXPECT_TRUE(FatalLineOf([&] { game.Load(kFixtureScenario, true); })
                    .ends_with(L"field Departure port ID: sea node 1 is not the port of a city"));
    EXPECT_TRUE(fx.log.Contains(
        L"ERROR: Convoy with ID=3 has departure sea node with ID=1, there's no port city for this sea node!"));
}

// --- Reconnaissance files ---

TEST(ScenarioFileEdges, ReconnaissanceFiles) {
    FixtureFolder fx;
    // Three things are tested in one file, which is UTF-16: a report ends at the next ';', so
    // "Cut;here;" gives Cut; a row for country 9, which does not exist, does not end the load; and
    // blanks around the number and the report are dropped, so country 1 gets Padded.
    fx.Replace("airship_attacks.csv", EncodeUtf16le(L"#Defender country ID;report\n2;Cut;here;\n9;Nobody;\n  1;Padded  \n"));
    // The hex below an unknown country's line must be dropped with it and not credited to a known
    // one. Country 2's count of two units further down checks this.
    fx.Append("airrecon_units.csv", "\nCountry;9;\n3;1;");
    {
        cLoadedGame game;
        game.Load(kFixtureScenario, true);
        EXPECT_EQ(game->countries.ById(2)->airAttackReports, (std::vector<std::wstring>{L"Cut"}));
        EXPECT_EQ(game->countries.ById(1)->airAttackReports, (std::vector<std::wstring>{L"Padded"}));
        EXPECT_TRUE(fx.log.Contains(L"WARNING"));
        EXPECT_EQ(game->countries.ById(2)->discoveredUnits.size(), 2u);
        // A line break inside a report would read back as a report of another country.
        game->countries.ById(3)->airAttackReports = {L"Two\nlines"};
        // A country that has discovered nothing should get no Country line at all in the saved
        // table, so country 1's list is emptied before the save.
        game->countries.ById(1)->discoveredUnits.clear();
        ASSERT_TRUE(game.Save(L"data\\save\\A"));
    }
    const std::string recon = fx.folder.Read("data/save/A/airrecon_units.csv");
    EXPECT_EQ(recon.find("Country;1;"), std::string::npos);
    // The saved reports are UTF-16, so the text searched for has to be encoded the same way before
    // the bytes can match. The line break inside the report has become a space, which keeps it on
    // one row under country 3.
    EXPECT_NE(fx.folder.Read("data/save/A/airship_attacks.csv").find(EncodeUtf16le(L"\n3;Two lines;")), std::string::npos);

    // A country that is no number, or a hex with a field left empty, is refused naming the line and the field.
    const struct {
        const char* append;
        std::wstring expected;
    } cases[] = {
        {"\nCountry;x;\n1;2;", L"line 7, field Country: \"x\" is not a whole number"},
        {"\n3;", L"line 7, field hex Y: the field is empty"},
        {"\n3;1;4;", L"line 7, field hex X;hex Y: the line does not hold two fields"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.append);
        FixtureFolder bad;
        bad.Append("airrecon_units.csv", c.append);
        cLoadedGame game;
        EXPECT_EQ(FatalLineOf([&] { game.Load(kFixtureScenario, true); }),
                  L"ERROR: data\\scenarios\\Fixture\\airrecon_units.csv " + c.expected);
    }
}

// --- ai_data.csv ---

TEST(ScenarioFileEdges, AiDataValues) {
    FixtureFolder fx;
    // A second Country;2 line takes up that country again, and the lines after it change its
    // values. Keywords without any value are accepted, even the unknown Bogus, whereas an unknown
    // keyword with a value is refused, as Foo;3 in the bad data test below shows.
    fx.Append("ai_data.csv", "Country;2\nDesiredLandForcesStructure;1;2;3;4;5;6\nShoreBombardmentSingleUse;50;25\n"
                             "CurrentTargets;1;2;3;4;5;6\nNewUnitPurchasePreferences\nCarrierTargetsPriorities\n"
                             "Bogus\nDoNotAttackCities\nCarrierTargetsPriorities;1;2;3;4;5;6;7;8;9;10;11\n");
    {
        cLoadedGame game;
        game.Load(kFixtureScenario, true);
        const sCountryAiData& ai = game->countries.ById(2)->aiData;
        // Six values for five places: the sixth goes to the first place over the 1 that was there,
        // so the result begins with 6.
        EXPECT_EQ(ai.desiredLandForcesStructure, (std::array<int, 5>{6, 2, 3, 4, 5}));
        // The file holds percent and the game a fraction: 50 and 25 are read as 0.5 and 0.25. The
        // save multiplies back, which the last check of this test looks for as 50.000000 and
        // 25.000000.
        EXPECT_EQ(ai.shoreBombardmentSingleUse, (std::array<float, 2>{0.5f, 0.25f}));
        EXPECT_EQ(ai.currentTargets, (std::vector<sCountryAiData::sTarget>{{1, 2, 3}, {4, 5, 6}}));
        // The line gave no values, so the weights must still equal those of a newly made structure
        // and must not have been set to zeros.
        EXPECT_EQ(ai.newUnitPurchasePreferences, sCountryAiData{}.newUnitPurchasePreferences);
        // Eleven values for nine places: here the tenth and eleventh are dropped, unlike the sixth
        // value of the land forces' line, which went round to the first place.
        EXPECT_EQ(ai.carrierTargetsPriorities, (std::array<int, 9>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
        EXPECT_TRUE(ai.doNotAttackCities.empty());
        ASSERT_TRUE(game.Save(L"data\\save\\A"));
    }
    const std::string saved = fx.folder.Read("data/save/A/ai_data.csv");
    const size_t country3 = saved.find("\r\nCountry;3\r\n");
    ASSERT_NE(country3, std::string::npos);
    // Cuts out the text between the lines of countries 3 and 4, since the other countries do have
    // some of these lists and a search of the whole file would find them. An empty list is left
    // out, not written as a bare keyword.
    const std::string block3 = saved.substr(country3, saved.find("\r\nCountry;4") - country3);
    for (const char* list : {"DoNotAttackCities", "ExtraCitiesToGarrison", "CurrentTargets", "ObligatorySeaInvasionTargets",
                             "SeaZonesToPatrol", "CountriesToPress", "PurchaseQueue"})
        EXPECT_EQ(block3.find(list), std::string::npos) << list;
    EXPECT_NE(saved.find("\r\nShoreBombardmentSingleUse;50.000000;25.000000\r\n"), std::string::npos);
}

// The invasions' time limit goes with the country's part, beside its invasion target, and comes back whole;
// a country with none writes neither line.
TEST(ScenarioFileEdges, AiDataInvasionTimeLimitIsSavedAndReadBack) {
    FixtureFolder fx;
    fx.Append("ai_data.csv", "Country;2\nInvasionSeaSince;3;40;4;41\nInvasionSeaRests;5;50\n");
    // The values on a line are pairs of a sea node and an impulse, so 3;40;4;41 becomes node 3 at
    // 40 and node 4 at 41.
    const std::map<int, int> since{{3, 40}, {4, 41}}, rests{{5, 50}};
    {
        cLoadedGame game;
        game.Load(kFixtureScenario, true);
        EXPECT_EQ(game->countries.ById(2)->aiData.invasionSeaSince, since);
        EXPECT_EQ(game->countries.ById(2)->aiData.invasionSeaRests, rests);
        ASSERT_TRUE(game.Save(L"data\\save\\A"));
    }
    const std::string saved = fx.folder.Read("data/save/A/ai_data.csv");
    // The searched text runs over three lines, so it fixes their order as well as their values.
    EXPECT_NE(saved.find("\r\nCurrentSeaInvasionTarget;-1\r\nInvasionSeaSince;3;40;4;41\r\nInvasionSeaRests;5;50\r\n"),
              std::string::npos);
    // The first "InvasionSea" and the last "InvasionSeaSince" can be at the same place only if
    // there is a single such line and no InvasionSeaRests before it. CurrentSeaInvasionTarget does
    // not disturb the search, since it has the two words the other way round.
    EXPECT_EQ(saved.find("InvasionSea"), saved.rfind("InvasionSeaSince")) << "one country's part only";
    cLoadedGame game;
    game.Load(MakeFolderPattern(eGameFolder::kSaves, L"A"), true);
    EXPECT_EQ(game->countries.ById(2)->aiData.invasionSeaSince, since);
    EXPECT_EQ(game->countries.ById(2)->aiData.invasionSeaRests, rests);
    EXPECT_TRUE(game->countries.ById(1)->aiData.invasionSeaSince.empty());
}

TEST(ScenarioFileEdges, AiDataListLinesOfAnyLengthReadBackWhole) {
    FixtureFolder fx;
    std::string queue = "PurchaseQueue";
    // Every kind of purchase in turn (values that are no purchase are dropped as they are read).
    for (int i = 0; i < 1500; ++i) queue += ";" + std::to_string(i % 9 == 8 ? 10 : i % 9);
    // The queue's line comes to about 3,200 characters, far longer than any other line these tests
    // write, so a reader or writer with a fixed line buffer would lose its end. The size is
    // checked after the first load and again after a save and reload, to tell which of them cut
    // it.
    fx.Append("ai_data.csv", "Country;4\n" + queue + "\n");
    {
        cLoadedGame game;
        game.Load(kFixtureScenario, true);
        EXPECT_EQ(game->countries.ById(4)->aiData.purchaseQueue.size(), 1500u);
        ASSERT_TRUE(game.Save(L"data\\save\\A"));
    }
    cLoadedGame game;
    game.Load(MakeFolderPattern(eGameFolder::kSaves, L"A"), true);
    EXPECT_EQ(game->countries.ById(4)->aiData.purchaseQueue.size(), 1500u);
}

// --- Load errors of bad data ---

TEST(ScenarioFileEdges, BadDataEndsTheLoadNamingFileLineAndField) {
    struct sCase {
        const char* name;
        const char* file;
        // Added as it stands. Lines for ai_data.csv and cities_diagram.csv have no line break in
        // front, rows for the other tables bring their own, and the line numbers expected below
        // depend on this.
        std::string append;     // appended to the fixture's file
        std::wstring expected;  // a fragment of the fatal line
        // Needed where one bad row would be refused for another reason first: a fleet without
        // ships is an error in itself, so the fleets in a wrong sea node also get a ship.
        const char* alsoFile = nullptr;  // a second file the case appends to
        std::string alsoAppend{};
    };
    // A fleet's ship, so that the fleet is not refused for holding none.
    const char* kAdriftShip = "\n8;Castaway;1;41;9;5;5;-1;0;0;0;0;0;0;0";
    std::string shortLand = LandRow(40, "Short", 1, 0, 0, 0);
    shortLand.resize(shortLand.size() - 1);  // 33 fields without the trailing ';'
    // Copied before shortLand loses its last field. In the end the two rows differ only in the
    // closing ';': with it, field 33 is there but empty; without it, the row has 32 fields. Each
    // has its own message, so both are tested.
    std::string emptyLast = shortLand;
    emptyLast.resize(emptyLast.rfind(';') + 1);  // the last field left empty
    shortLand.resize(shortLand.rfind(';'));  // 32 fields
    const sCase cases[] = {
        // A row cut short is refused, never skipped: its unit would be lost.
        {"land row short", "land_units.csv", "\n" + shortLand, L"land_units.csv line 12, field 33: the row has 32 fields, 33 needed"},
        {"land field empty", "land_units.csv", "\n" + emptyLast, L"land_units.csv line 12, field Available in turns: the field is empty"},
        {"land owner", "land_units.csv", "\n" + LandRow(40, "Lost", 9, 0, 0, 0), L"land_units.csv line 12, field Country ID: 9 names no country"},
        {"land type", "land_units.csv", "\n" + LandRow(40, "Odd", 1, 0, 0, 20), L"field Type: 20 is not a type of this file"},
        {"land hex", "land_units.csv", "\n" + LandRow(40, "Far", 1, 30, 2, 0), L"field Hex X, Hex Y: hex (30, 2) is not on the map"},
        {"land half hex", "land_units.csv", "\n" + LandRow(40, "Half", 1, -1, 2, 0), L"hex (-1, 2) is not on the map"},
        {"air type", "air_units.csv", "\n13;Odd;1;0;0;40;1;5;-1;0;0;0;0;0;0;0;0;0;0;", L"air_units.csv line"},
        {"air owner", "air_units.csv", "\n13;Odd;0;0;0;20;1;5;-1;0;0;0;0;0;0;0;0;0;0;", L"0 names no country"},
        {"naval type", "naval_units.csv", "\n8;Odd;1;60;1;5;5;-1;0;0;0;0;0;0;0", L"naval_units.csv line"},
        {"naval owner", "naval_units.csv", "\n8;Odd;6;41;1;5;5;-1;0;0;0;0;0;0;0", L"6 names no country"},
        {"fleet twice", "fleets.csv", "\n1;Again;1;1;0;0;0;-1;-1;-1;1;", L"fleets.csv line 5, field ID: ID 1 is given twice, first at line 3"},
        {"fleet without node", "fleets.csv", "\n9;Adrift;1;-1;0;0;0;-1;-1;-1;1;", L"fleets.csv line 5, field Sea node ID: fleet Adrift (ID=9) lies in sea node -1, which does not exist", "naval_units.csv", kAdriftShip},
        {"fleet past the nodes", "fleets.csv", "\n9;Lost;1;999;0;0;0;-1;-1;-1;1;", L"fleet Lost (ID=9) lies in sea node 999", "naval_units.csv", kAdriftShip},
        {"fleet without ships", "fleets.csv", "\n9;Empty;1;1;0;0;0;-1;-1;-1;1;", L"naval_units.csv holds no ship of fleet Empty (ID=9) of fleets.csv"},
        {"commander owner", "commanders.csv", "\n9;Nobody;7;0;1;1;0;", L"commanders.csv line"},
        {"city off map", "cities.csv", "\nAtlantis;20;1;1;1;1.0;1;0;", L"cities.csv line 10, field Hex X, Hex Y"},
        {"convoy owner", "convoys.csv", "\n3;9;0;2;3;5;", L"field Owner ID: 9 names no country"},
        {"topography off map", "topography.csv", "\nNew Group;\nCity;40;40;", L"topography.csv line 15, field City: hex (40, 40) is not on the map"},
        {"topography no country", "topography.csv", "\nCountry;9;", L"topography.csv line 14, field Country: 9 is outside 1 to 5"},
        {"ai before country", "ai_data.csv", "", L"a value before any Country line"},
        {"ai unknown country", "ai_data.csv", "Country;9\nMaxSafeMoveCost;3\n", L"Country 9 names no country"},
        {"ai unknown keyword", "ai_data.csv", "Country;1\nFoo;3\n", L"data\\scenarios\\Fixture\\ai_data.csv line 35, field Foo: no setting of the computer player has this name"},
        {"ai no city", "ai_data.csv", "Country;1\nDoNotAttackCities;0;0\n", L"data\\scenarios\\Fixture\\ai_data.csv line 35, field DoNotAttackCities: there is no city at (0, 0)"},
        {"ai not a port", "ai_data.csv", "Country;1\nObligatorySeaInvasionTargets;1;1\n", L"ai_data.csv line 35, field ObligatorySeaInvasionTargets: the city"},
        {"ai invasion sea node", "ai_data.csv", "Country;1\nInvasionSeaSince;0;5\n", L"ai_data.csv line 35, field InvasionSeaSince value 1:"},
        {"ai invasion rest impulse", "ai_data.csv", "Country;1\nInvasionSeaRests;3;-1\n", L"ai_data.csv line 35, field InvasionSeaRests value 2:"},
        {"ai invasion impulse", "ai_data.csv", "Country;1\nInvasionSeaSince;3;x\n", L"ai_data.csv line 35, field InvasionSeaSince value 2:"},
        // A list of pairs ends with a whole pair, and every node it names is one of the sea graph's five.
        {"ai invasion pair cut short", "ai_data.csv", "Country;1\nInvasionSeaSince;3;40;4\n", L"ai_data.csv line 35, field InvasionSeaSince: the line holds 3 values, not a whole number of entries of 2 values each"},
        {"ai node without impulse", "ai_data.csv", "Country;1\nInvasionSeaSince;3\n", L"field InvasionSeaSince: the line holds 1 value, not a whole number"},
        {"ai patrol pair cut short", "ai_data.csv", "Country;1\nSeaZonesToPatrol;2;1;3\n", L"field SeaZonesToPatrol: the line holds 3 values"},
        {"ai city hex cut short", "ai_data.csv", "Country;1\nDoNotAttackCities;1\n", L"field DoNotAttackCities: the line holds 1 value"},
        {"city link not a number", "cities_diagram.csv", "1;1;2;x;0\n", L"data\\scenarios\\Fixture\\cities_diagram.csv line 2, field second city's row: \"x\" is not a whole number"},
        {"city link cut short", "cities_diagram.csv", "1;1;2\n", L"data\\scenarios\\Fixture\\cities_diagram.csv line 2, field second city's row: the line holds 3 fields"},
        {"ai target triple cut short", "ai_data.csv", "Country;1\nCurrentTargets;1;2;3;4\n", L"ai_data.csv line 35, field CurrentTargets: the line holds 4 values, not a whole number of entries of 3 values each"},
        {"ai invasion unknown node", "ai_data.csv", "Country;1\nInvasionSeaSince;200;5;201;5\n", L"ai_data.csv line 35, field InvasionSeaSince value 1: sea node 200 is no node of the sea graph (it has 5)"},
        {"ai rest unknown node", "ai_data.csv", "Country;1\nInvasionSeaRests;3;5;6;5\n", L"field InvasionSeaRests value 3: sea node 6 is no node of the sea graph"},
        {"ai patrol unknown node", "ai_data.csv", "Country;1\nSeaZonesToPatrol;201;1\n", L"field SeaZonesToPatrol value 1: sea node 201 is no node of the sea graph"},
        {"ai invasion node twice", "ai_data.csv", "Country;1\nInvasionSeaRests;3;5;4;6;3;7\n", L"ai_data.csv line 35, field InvasionSeaRests value 5: sea node 3 is given twice in this list"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder fx;
        // Appending cannot give a value before every Country line, because the fixture's file
        // already has some. This case replaces the whole file instead, and its append text stays
        // empty.
        if (std::string(c.name) == "ai before country")
            fx.Replace("ai_data.csv", Crlf("# ai data\nMaxSafeMoveCost;3\nCountry;1\n"));
        else
            fx.Append(c.file, c.append);
        if (c.alsoFile) fx.Append(c.alsoFile, c.alsoAppend);
        cLoadedGame game;
        const std::wstring line = FatalLineOf([&] { game.Load(kFixtureScenario, true); });
        // Only a fragment is looked for, so a case pins just the part it is about. A load that
        // goes through gives an empty line, in which no fragment is found, so it fails here too.
        EXPECT_NE(line.find(c.expected), std::wstring::npos) << EncodeUtf8(line);
    }
}

// A NUL byte in a field of any table (a name, a colour, a number) would end its text early without a word, or
// come from a file saved in another encoding: the load ends naming the file, the line and the field.
TEST(ScenarioFileEdges, ANulByteInATableFieldEndsTheLoadNamingFileLineAndField) {
    const struct {
        const char* file;
        int row;    // the data row (from 0)
        int field;  // the field (from 0)
    } cases[] = {
        {"countries.csv", 1, 2},       // a country's name
        {"countries.csv", 0, 3},       // its first colour
        {"land_units.csv", 2, 1},      // a unit's name
        {"sea_nodes.csv", 1, 1},       // a sea's name
        {"cities.csv", 3, 0},          // a city's name
        {"naval_units.csv", 0, 3},     // a number
        {"ai_data.csv", 1, 1},         // a line of the computer's data (a file read line by line)
        {"PlayerDefinedPlaces.txt", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " field " + std::to_string(c.field));
        FixtureFolder fx;
        const std::string text = FieldText(fx.Read(c.file), c.row, c.field);
        // An empty field would make substr(1) below throw, and it would leave no text in front of
        // the NUL byte.
        ASSERT_FALSE(text.empty());
        // The byte goes after the first character, so a reader that stops at it would still see a
        // plausible shorter value, such as a name of one letter. It is built with a count because
        // a string literal would end at the NUL.
        fx.SetField(c.file, c.row, c.field, text.substr(0, 1) + std::string(1, '\0') + text.substr(1));
        const std::string bytes = fx.Read(c.file);
        const auto nul = bytes.begin() + static_cast<long>(bytes.find('\0'));
        // The reader names the line of the file, counting headings and comments, while the cases
        // give data rows. The expected line is therefore worked out from the changed bytes: one
        // more than the line breaks in front of the NUL.
        const long line = 1 + std::count(bytes.begin(), nul, '\n');
        cLoadedGame game;
        const std::wstring fatal = FatalLineOf([&] { game.Load(kFixtureScenario, true); });
        // The cases count fields from 0 and the message counts them from 1, so the third field,
        // index 2, is expected as field 3.
        EXPECT_TRUE(fatal.starts_with(L"ERROR: data\\scenarios\\Fixture\\" + DecodeUtf8(c.file) + L" line " +
                                      std::to_wstring(line) + L", field " + std::to_wstring(c.field + 1) +
                                      L": a NUL byte"))
            << EncodeUtf8(fatal);
    }
}

// A hex off the map, even at the ends of int, is a hex without a city: named, never looked up.
TEST(ScenarioFileEdges, CityInfoOffTheMapCountsAsAHexWithoutACity) {
    // A hex off the map, one at the ends of int and (0, 0), which is on the map but has no city,
    // all have to give the same message. This differs from topography.csv, where a hex off the map
    // has a wording of its own.
    const struct {
        const char* row;
        std::wstring expected;
    } cases[] = {
        {"\n-5;99999;1;1;0;0;1;", L"line 10, field Hex X, Hex Y: no city at (-5, 99999)"},
        {"\n2147483647;-2147483648;1;0;0;0;1;", L"line 10, field Hex X, Hex Y: no city at (2147483647, -2147483648)"},
        {"\n0;0;1;1;1;1;1;", L"line 10, field Hex X, Hex Y: no city at (0, 0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        FixtureFolder fx;
        fx.Append("cities_convoy_info.csv", c.row);
        cLoadedGame game;
        EXPECT_EQ(FatalLineOf([&] { game.Load(kFixtureScenario, true); }),
                  L"ERROR: data\\scenarios\\Fixture\\cities_convoy_info.csv " + c.expected);
    }
}

// --- Every reader under mutated files ---

TEST(ScenarioFileEdges, ReadersSurviveRandomBytesTruncationsAndFieldMutations) {
    const std::map<std::string, std::string> files = FixtureFiles(true);
    // The seed is fixed, the files come from a map and so in order of name, and the draws use a
    // plain remainder and not a library distribution. Every run therefore makes the same
    // mutations, and a failure can be repeated.
    std::mt19937 random(20261214);
    // These go in place of one field. An empty text leaves the field blank, and ";;" turns one
    // field into three empty ones, so the count of fields in a row changes as well as its values.
    const char* junk[] = {"", "-1", "0", "99999999999", "-2147483648", "2147483647", "x", "1e9", "nan", ";;", "\xff\xfe",
                          "-", "60", "45", "22", "1.5"};
    int fatal = 0, loaded = 0;
    for (const auto& [name, original] : files) {
        for (int round = 0; round < 12; ++round) {
            std::string bytes = original;
            switch (round % 3) {
                case 0:  // random bytes over a stretch
                    // At most eight bytes change, since a position may be drawn twice. The test
                    // for an empty file comes first because the remainder by a size of 0 is
                    // undefined.
                    for (int i = 0; i < 8 && !bytes.empty(); ++i)
                        bytes[random() % bytes.size()] = static_cast<char>(random() % 256);
                    break;
                case 1:  // truncation
                    // The added 1 lets the new length be anything from 0 to the full size, so both
                    // an emptied file and an unchanged one can come up, and the divisor is never
                    // 0.
                    bytes.resize(random() % (bytes.size() + 1));
                    break;
                default: {  // one field replaced
                    std::vector<size_t> cuts;
                    for (size_t i = 0; i < bytes.size(); ++i)
                        if (bytes[i] == ';') cuts.push_back(i);
                    // A file with fewer than two ';' has no field between separators and is loaded
                    // unchanged. The check also guards the next line, where one separator would
                    // give a remainder by 0 and none would wrap round to a huge number.
                    if (cuts.size() < 2) break;
                    const size_t k = random() % (cuts.size() - 1);
                    // Replaces what lies between two neighbouring separators. In "a;bc;d" they are
                    // at 1 and 4, so 2 characters from position 2 are replaced: "bc". The stretch
                    // from the last ';' of a line to the first of the next counts as one too, so
                    // two rows can be joined.
                    bytes.replace(cuts[k] + 1, cuts[k + 1] - cuts[k] - 1, junk[random() % std::size(junk)]);
                }
            }
            FixtureFolder fx;
            fx.Replace(name, bytes);
            cLoadedGame game;
            const std::wstring line = FatalLineOf([&] { game.Load(kFixtureScenario, true); });
            if (line.empty()) {
                ++loaded;
                // A mutated file that was accepted must also leave a game that can be written out,
                // so values that load but break the writers are caught here.
                EXPECT_TRUE(game.Save(L"data\\save\\A")) << name;
            } else {
                ++fatal;
            }
        }
    }
    // Both outcomes have to occur. If every mutation were refused, the saves would never be tried,
    // and if none were, the load errors would not be tested.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(fatal, 0);
}

// Every file of a scenario and of a save made a link to a well-formed copy outside the game folder: nothing of
// the copy is read, the log names the file and where it leads, and the load ends naming it (a file the load may
// go without, such as the places or the reconnaissance tables, it goes without).
TEST(ScenarioFileEdges, AFileLinkedOutOfTheGameIsRefusedNamingIt) {
    namespace fs = std::filesystem;
    LoadShippedEnglish();
    for (bool saved : {false, true}) {
        std::vector<std::string> names;
        for (const auto& [name, bytes] : FixtureFiles(saved)) names.push_back(name);
        // The map is added by name, beside the files that FixtureFiles lists, so that it goes
        // through the same check.
        names.push_back("map.brv");
        for (const std::string& name : names) {
            SCOPED_TRACE((saved ? "save: " : "scenario: ") + name);
            FixtureFolder fx(saved);
            TempDir outside;
            // The order matters: the copy is made while the file is still there, and the original
            // is removed before the link is made, because create_symlink fails if the name is
            // taken. As the content is unchanged, only the place it is read from can make the load
            // refuse it.
            fs::copy_file(fx.folder.Path(kFixtureScenarioDir + "/" + name), outside / name);
            fs::remove(fx.folder.Path(kFixtureScenarioDir + "/" + name));
            fs::create_symlink(outside / name, fx.folder.Path(kFixtureScenarioDir + "/" + name));
            cLoadedGame game;
            const std::wstring line = FatalLineOf([&] { game.Load(kFixtureScenario, saved); });
            // The reconnaissance tables may be missing from either kind of folder, the defined
            // places only from a scenario. A save without its places is refused like any other
            // file.
            const bool optional = name == "airrecon_units.csv" || name == "airship_attacks.csv" ||
                                  (!saved && name == "PlayerDefinedPlaces.txt");
            if (optional) {
                EXPECT_EQ(EncodeUtf8(line), "");
            } else {
                EXPECT_NE(line.find(DecodeUtf8(name) + L" leads outside the game folder"), std::wstring::npos)
                    << EncodeUtf8(line);
            }
            // Checked for optional files too: the load goes on without them, but the log must
            // still say why. The path is made canonical because the temporary folder may itself be
            // reached through a link, and the log gives the resolved place.
            EXPECT_TRUE(fx.log.Contains(DecodeUtf8(name) + L" leads outside the game folder (to " +
                                        DecodeUtf8(fs::canonical(outside / name).string()) + L")"));
        }
    }
}
