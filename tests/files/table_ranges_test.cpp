// The tables' load checks: every number within the range its column can carry, every ID once per table, and
// a saved game's tables with their header lines.
#include <gtest/gtest.h>

#include <functional>

#include "kit/text_codec.h"
#include "scenario_fixture.h"
#include "units/unit.h"

namespace {


struct sFieldCase {
    const char* file;
    int row;  // data row, from 0
    int field;
    const char* value;
    std::wstring expected;  // a fragment of the fatal line; empty: the load goes through
};

void ExpectLoads(const sFieldCase& c, bool savedGame = true) {
    SCOPED_TRACE(std::string(c.file) + " field " + std::to_string(c.field) + " = " + c.value);
    FixtureFolder fx(savedGame);
    fx.SetField(c.file, c.row, c.field, c.value);
    cLoadedGame game;
    const std::wstring line = FatalLineOf([&] { game.Load(kFixtureScenario, savedGame); });
    if (c.expected.empty())
        EXPECT_EQ(line, L"");
    else
        EXPECT_NE(line.find(c.expected), std::wstring::npos) << EncodeUtf8(line);
}

}  // namespace

TEST(TableRanges, ANumberOutsideItsColumnsRangeEndsTheLoadNamingFileLineAndField) {
    const sFieldCase cases[] = {
        // Supply indexes the 51-entry step tables.
        {"land_units.csv", 0, 24, "60", L"land_units.csv line 3, field Supply: 60 is outside 0 to 50"},
        {"land_units.csv", 0, 24, "-5", L"field Supply: -5 is outside 0 to 50"},
        {"land_units.csv", 0, 24, "50", L""},
        {"land_units.csv", 0, 8, "100000", L"field Action Points: 100000 is outside -1000 to 1000"},
        {"land_units.csv", 0, 6, "6", L"field Level (1-5): 6 is outside 1 to 5"},
        {"land_units.csv", 0, 7, "101", L"field Current strength (1-100): 101 is outside 0 to 100"},
        {"land_units.csv", 0, 18, "2147483647", L"field Freeze time: 2147483647 is outside"},
        {"land_units.csv", 0, 29, "2147483647", L"field Trench bonus multiplier"},
        {"land_units.csv", 0, 17, "1e30", L"field ShoreBombEffect"},
        // The harbour's row: the columns it keeps are checked, the others are not read.
        {"land_units.csv", 4, 27, "-2", L"land_units.csv line 7, field mulberry remaining time (months)"},
        {"land_units.csv", 4, 24, "60", L""},
        {"air_units.csv", 0, 7, "2147483647", L"air_units.csv line 4, field Strength: 2147483647 is outside 1 to 1000"},
        // Strength 0 is an aircraft shot down, which the game removes at once: no table may bring one back.
        {"air_units.csv", 0, 7, "0", L"air_units.csv line 4, field Strength: 0 is outside 1 to 1000"},
        {"air_units.csv", 0, 7, "1", L""},
        {"air_units.csv", 0, 16, "51", L"field Supply: 51 is outside 0 to 50"},
        {"naval_units.csv", 0, 5, "-1", L"naval_units.csv line 4, field HP: -1 is outside 0 to 1000"},
        {"naval_units.csv", 0, 6, "0", L"naval_units.csv line 4, field Max HP: 0 is outside 1 to 1000"},
        // Max HP 1 is within its range; Vigilant's 9 HP above it contradict it.
        {"naval_units.csv", 0, 6, "1", L"naval_units.csv line 4, field HP: 9 is above the ship's Max HP 1"},
        {"naval_units.csv", 0, 6, "9", L""},
        {"fleets.csv", 0, 4, "2", L"fleets.csv line 3, field Formation [0=regular 1=raiders]: 2 is outside 0 to 1"},
        {"commanders.csv", 0, 3, "3", L"commanders.csv line 3, field Type [0=land 1=air 2=naval]"},
        {"convoys.csv", 0, 2, "2", L"convoys.csv line 3, field Type [0=supplies 1=PP]: 2 is outside 0 to 1"},
        {"convoys.csv", 0, 3, "-2147483648", L"field Value (PP amount)"},
        {"cities.csv", 0, 4, "2147483647", L"cities.csv line 2, field Victory Points: 2147483647 is outside 0 to 10000"},
        {"countries.csv", 0, 11, "2147483647", L"field Polit. Str. (column 12): 2147483647 is outside"},
        {"countries.csv", 0, 22, "2147483647", L"field DPs (column 23)"},
        {"countries.csv", 0, 53, "2147483647", L"field DP growth per month (column 54): 2147483647 is outside -10000 to 10000"},
        {"countries.csv", 0, 54, "-2147483648", L"field Lev 1 (column 55)"},
        {"countries.csv", 0, 8, "6", L"field Orientation (column 9): 6 is outside 0 to 5"},
        {"countries.csv", 0, 7, "7", L"countries.csv line 3, field Alliance (column 8): 7 is outside 0 to 6"},
        {"countries.csv", 0, 9, "4", L"field Zone of Influence (column 10): 4 is outside 0 to 3"},
        {"countries.csv", 0, 8, "-1", L"field Orientation (column 9): -1 is outside 0 to 5"},
        {"countries.csv", 0, 63, "1e30", L"field Unit upkeep cost modifier (column 64)"},
    };
    for (const sFieldCase& c : cases) ExpectLoads(c);
    // A scenario's table is checked the same way.
    ExpectLoads({"air_units.csv", 0, 7, "0", L"air_units.csv line 4, field Strength: 0 is outside 1 to 1000"}, false);
}

// An emptied field is no value: a colour column refuses it as the number columns do, never reading colour 0.
TEST(TableRanges, AnEmptyFieldIsRefusedWhereverTheColumnNeedsAValue) {
    const sFieldCase cases[] = {
        {"countries.csv", 0, 3, "", L"countries.csv line 3, field Color1 (column 4): the field is empty"},
        {"countries.csv", 1, 6, " ", L"countries.csv line 4, field Color4 (column 7): the field is empty"},
        {"countries.csv", 0, 11, "", L"field Polit. Str. (column 12): the field is empty"},
        {"countries.csv", 0, 3, "0", L""},
    };
    for (const sFieldCase& c : cases) ExpectLoads(c);
    ExpectLoads({"countries.csv", 0, 4, "", L"field Color2 (column 5): the field is empty"}, false);
}

TEST(TableRanges, TheComputersFleetColumnsHoldAnOrderANodeAndAHexOnTheMap) {
    // Raiders (line 4) is a transport bound for node 1 with the invasion hex (4, 2).
    const sFieldCase cases[] = {
        {"fleets.csv", 0, 6, "6", L"fleets.csv line 3, field Order (AI): 6 is outside 0 to 5"},
        {"fleets.csv", 0, 6, "-1", L"fleets.csv line 3, field Order (AI): -1 is outside 0 to 5"},
        {"fleets.csv", 0, 6, "5", L""},
        {"fleets.csv", 1, 7, "99", L"fleets.csv line 4, field Destination sea node ID (AI): sea node 99 does not exist"},
        {"fleets.csv", 1, 7, "-1", L""},
        {"fleets.csv", 1, 8, "400", L"fleets.csv line 4, field Invasion hex X(AI), Invasion hex Y (AI): hex (400, 2) is not on the map"},
        {"fleets.csv", 1, 9, "-1", L"field Invasion hex X(AI), Invasion hex Y (AI): hex (4, -1) is not on the map"},
        {"fleets.csv", 0, 8, "3", L"field Invasion hex X(AI), Invasion hex Y (AI): hex (3, -1) is not on the map"},
    };
    for (const sFieldCase& c : cases) ExpectLoads(c);
    // A scenario's table is checked the same way.
    ExpectLoads({"fleets.csv", 1, 8, "400", L"field Invasion hex X(AI), Invasion hex Y (AI)"}, false);
}

TEST(TableRanges, IdsAreBoundedAndGivenOncePerTable) {
    const sFieldCase cases[] = {
        // The next free ID is the largest plus one.
        {"land_units.csv", 0, 0, "2147483647", L"land_units.csv line 3, field ID: 2147483647 is outside 0 to 9999999"},
        {"convoys.csv", 0, 0, "2147483647", L"convoys.csv line 3, field ID: 2147483647 is outside"},
        {"land_units.csv", 1, 0, "1", L"land_units.csv line 4, field ID: ID 1 is given twice, first at line 3"},
        {"air_units.csv", 1, 0, "1", L"air_units.csv line 5, field ID: ID 1 is given twice, first at line 4"},
        {"naval_units.csv", 1, 0, "1", L"naval_units.csv line 5, field ID: ID 1 is given twice, first at line 4"},
        {"commanders.csv", 1, 0, "1", L"commanders.csv line 4, field ID: ID 1 is given twice, first at line 3"},
        {"convoys.csv", 1, 0, "1", L"convoys.csv line 4, field ID: ID 1 is given twice, first at line 3"},
        // Land and air units count their IDs apart, as the game does.
        {"air_units.csv", 0, 0, "9", L""},
    };
    for (const sFieldCase& c : cases) ExpectLoads(c);
}

TEST(TableRanges, ALoadThatWouldLeaveLandOrUnitsForGoodIsALoadError) {
    const sFieldCase cases[] = {
        // Reserve Mech waits in the pool off the map.
        {"land_units.csv", 8, 16, "0", L"land_units.csv line 11, field Hex X, Hex Y: a unit off the map (-1, -1) is neither in reserve nor aboard a ship"},
        // Country 1 controls the fixture's north and has units.
        {"countries.csv", 0, 1, "0", L"countries.csv, field IsActive? of country 1 (Northland): the country is not active, yet it controls land hex (0, 0)"},
    };
    for (const sFieldCase& c : cases) ExpectLoads(c);
}

TEST(TableRanges, ASavedTableWithoutItsHeaderIsALoadErrorAScenarioTableIsNot) {
    for (const char* file : {"land_units.csv", "air_units.csv", "naval_units.csv", "fleets.csv", "commanders.csv",
                             "countries.csv", "cities.csv", "convoys.csv"}) {
        SCOPED_TRACE(file);
        FixtureFolder fx;
        fx.Replace(file, "");
        cLoadedGame game;
        const std::wstring line = FatalLineOf([&] { game.Load(kFixtureScenario, true); });
        // An empty city table is named as empty before its header is looked for.
        const bool named = line.find(DecodeUtf8(file) + L" line 1, field header") != std::wstring::npos ||
                           line.find(DecodeUtf8(file) + L" is empty") != std::wstring::npos;
        EXPECT_TRUE(named) << EncodeUtf8(line);
    }
    // A scenario's table keeps today's reading: no header needed, an empty file is an empty table.
    FixtureFolder fx(false);
    fx.Replace("commanders.csv", "");
    fx.Replace("land_units.csv", Crlf(LandRow(2, "Iron Corps", 1, 2, 2, 5)));
    cLoadedGame game;
    EXPECT_EQ(FatalLineOf([&] { game.Load(kFixtureScenario, false); }), L"");
    ASSERT_EQ(game->units.landUnits.size(), 1u);
    EXPECT_TRUE(game->units.commanders.empty());
}
