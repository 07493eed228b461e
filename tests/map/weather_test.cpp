// The weather roll, and the map-building tool's merge of weather.csv, winter_area.csv and mud_area.csv.
#include <gtest/gtest.h>

#include <filesystem>

#include "kit/helpers.h"
#include "kit/text_codec.h"
#include "map/hex_map.h"
#include "map/map_builder.h"
#include "map/map_file.h"
#include "map_fixtures.h"
#include "test_support.h"

namespace {

// Checks the monthly weather roll on maps built in memory, and the tool that folds three
// semicolon-separated tables into a map file. The roll tests set chances on a small land map, seed
// the shared random generator and roll, then look at the hexes and at how far the generator has
// moved. The merge tests share a fixture that writes a map into a temporary folder; a test adds
// the tables it needs, runs the tool, and reads back the written map and the captured log.
cMap LandMap(int width, int height) {
    cMap map;
    map.Reset(width, height);
    for (sHex& hex : map.Hexes()) {
        hex.terrain = TERRAIN_PLAIN;
        hex.controller = hex.owner = hex.originalOwner = 1;
    }
    return map;
}

// The generator state after `draws` draws from `seed`.
uint32_t StateAfter(uint32_t seed, int draws) {
    SeedRandom(seed);
    for (int i = 0; i < draws; ++i) RandomDraw();
    return RandomState();
}

}  // namespace

TEST(WeatherRoll, CertainChancesAndTheNumberOfDraws) {
    struct Case {
        const char* name;
        uint8_t snow, mud;
        int weather;
        // Snow is drawn first and a hit ends the hex's roll. A miss costs a second draw for mud,
        // even when the mud chance is 0. On the 4 by 3 map, two draws per hex make 24.
        int drawsPerHex;
    };
    const Case cases[] = {
        {"snow 100: snow, no mud draw", 100, 100, WEATHER_SNOW, 1},
        {"snow 0, mud 100: mud", 0, 100, WEATHER_MUD, 2},
        {"both 0: good, even from snow", 0, 0, WEATHER_GOOD, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cMap map = LandMap(4, 3);
        for (sHex& hex : map.Hexes()) {
            // Starting from snow shows that a roll replaces the old weather: the last case must
            // end good, not keep what was there.
            hex.weather = WEATHER_SNOW;
            hex.snowChance[5] = c.snow;
            hex.mudChance[5] = c.mud;
        }
        SeedRandom(99);
        map.RollWeather(5);
        EXPECT_EQ(RandomState(), StateAfter(99, 12 * c.drawsPerHex));
        for (const sHex& hex : map.Hexes()) EXPECT_EQ(hex.weather, c.weather);
    }
}

TEST(WeatherRoll, HexesThatDoNotRoll) {
    cMap map = LandMap(3, 2);
    // With no chance of snow, a rolling hex always goes on to its mud draw, which fixes the cost
    // at two draws.
    for (sHex& hex : map.Hexes()) hex.snowChance.fill(0);
    sHex& fixed = map.GetHex(1, 0);
    fixed.weather = WEATHER_SNOW;
    // A zero here pins the hex: it keeps its weather and takes no draw.
    fixed.weatherRoll = 0;
    sHex& water = map.GetHex(2, 1);
    water.terrain = TERRAIN_WATER;
    water.weather = WEATHER_MUD;
    // If water rolled, this chance would turn it to snow, so its staying mud shows that the
    // terrain alone keeps it out.
    water.snowChance.fill(100);
    SeedRandom(7);
    for (int month = 0; month < kMonths; ++month) map.RollWeather(month);
    EXPECT_EQ(fixed.weather, WEATHER_SNOW);
    EXPECT_EQ(water.weather, WEATHER_MUD);
    // Four rolling hexes, two draws each (no snow), twelve months.
    EXPECT_EQ(RandomState(), StateAfter(7, 4 * 2 * 12));

    // A month outside 0-11 rolls nothing.
    const uint32_t before = RandomState();
    map.RollWeather(12);
    map.RollWeather(-1);
    EXPECT_EQ(RandomState(), before);
}

// The draws go column by column and within a column row by row.
TEST(WeatherRoll, DrawOrderIsColumnByColumn) {
    cMap map = LandMap(3, 3);
    for (sHex& hex : map.Hexes()) {
        hex.snowChance[0] = 40;
        hex.mudChance[0] = 50;
    }
    SeedRandom(2024);
    map.RollWeather(0);
    // The same seed replays the draws the roll used. One draw too many or too few on either side
    // would shift the hexes after it.
    SeedRandom(2024);
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row) {
            int expected = WEATHER_SNOW;
            // The bounds are inclusive: a first draw of 40 is still snow and takes no second draw,
            // while 41 followed by 50 is mud and 41 followed by 51 is good.
            if (RandomRange(1, 100) > 40) expected = RandomRange(1, 100) <= 50 ? WEATHER_MUD : WEATHER_GOOD;
            EXPECT_EQ(map.GetHex(column, row).weather, expected) << column << "," << row;
        }
}

// The map-building tool over a scenario folder holding map.brv and the three tables.
class WeatherMergeTest : public testing::Test {
protected:
    WeatherMergeTest() {
        cMap map = LandMap(4, 3);
        map.GetHex(3, 2).terrain = TERRAIN_WATER;
        map.GetHex(3, 2).controller = map.GetHex(3, 2).owner = map.GetHex(3, 2).originalOwner = 0;
        map.GetHex(3, 2).seaNode = 1;
        // A chance already in the file lets the tests tell adding from replacing.
        map.GetHex(1, 1).snowChance.fill(5);
        // This is an EXPECT because the ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(map.WriteFile(dir / "map.brv"));
        original = ReadBytes(dir / "map.brv");
    }
    void Table(const std::string& name, const std::string& text) { WriteBytes(dir / name, text); }
    // Runs the tool and loads what it wrote.
    bool Run(cMap& out) {
        if (!cMap::LoadWithWeather(PatternIn(dir.path().string()))) return false;
        // The tool writes beside its input with a prefix, so map.brv comes back as output_map.brv.
        out.LoadFromFile(DecodeUtf8(dir.path().string()) + L"/output_%s");
        return true;
    }
    std::wstring Path(const std::string& name) { return DecodeUtf8(dir / name); }

    // Members are built before the constructor body runs, so the folder exists by the time the map
    // is written into it.
    TempDir dir;
    std::string original;
    CapturedLog log;
};

TEST_F(WeatherMergeTest, RectanglesAddToTheChances) {
    // The last column is included but the row bound is not. On this 4 by 3 map the second area,
    // 1;1;9;9, shrinks to columns 1 to 3 and rows 1 to 2.
    Table("winter_area.csv",
          "# first;first row;last;row bound;months\r\n"
          "0;0;1;1;10;10;10;10;10;10;10;10;10;10;10;10\r\n"
          "1;1;9;9;1;2;3;4;5;6;7;8;9;10;11;12\r\n");
    // Negative starts are clipped to 0, so the first area is column 0, rows 0 to 2, and the second
    // is the single hex (0, 2). These lines end without a carriage return, unlike the winter
    // table, so both endings are read.
    Table("mud_area.csv", "-5;-5;0;99;200;0;0;0;0;0;0;0;0;0;0;0\n0;2;0;3;200;0;0;0;0;0;0;0;0;0;0;0\n");
    cMap map;
    ASSERT_TRUE(Run(map));
    EXPECT_TRUE(log.Contains(L"Loading winter_area.csv"));
    EXPECT_TRUE(log.Contains(L"Loading mud_area.csv"));
    // Columns 0 and 1 of row 0 only: the row bound is not included.
    EXPECT_EQ(map.GetHex(0, 0).snowChance[3], 10);
    EXPECT_EQ(map.GetHex(1, 0).snowChance[11], 10);
    EXPECT_EQ(map.GetHex(2, 0).snowChance[0], 0);
    EXPECT_EQ(map.GetHex(0, 1).snowChance[0], 0);
    // The second area clipped to the map, added to what the file had.
    EXPECT_EQ(map.GetHex(1, 1).snowChance[0], 5 + 1);
    // The twelfth month lands at index 11, and this water hex takes chances like land.
    EXPECT_EQ(map.GetHex(3, 2).snowChance[11], 12);
    EXPECT_EQ(map.GetHex(0, 0).snowChance[0], 10);
    // Overlapping mud areas on (0, 2): 200 + 200 stays at 255, never wraps to 144.
    EXPECT_EQ(map.GetHex(0, 1).mudChance[0], 200);
    EXPECT_EQ(map.GetHex(0, 2).mudChance[0], 255);
    EXPECT_EQ(map.GetHex(1, 2).mudChance[0], 0);
    // The scenario's own map is untouched.
    EXPECT_EQ(ReadBytes(dir / "map.brv"), original);
}

TEST_F(WeatherMergeTest, EmptyMonthlyFieldsCountAsZeroWithOneWarning) {
    Table("winter_area.csv",
          "# comment lines count too\n"
          "\n"
          "0;0;3;3;10;;10;10;10;10;10;10;10;10;10;10\n"
          "0;0;3;3;1;;;1;1;1;1;1;1;1;1;\n"
          "0;0;0;1;7;7;7\n");
    cMap map;
    ASSERT_TRUE(Run(map));
    const std::wstring path = Path("winter_area.csv");
    EXPECT_TRUE(log.Contains(L"WARNING: empty field in file " + path + L" (line 3)"));
    EXPECT_TRUE(log.Contains(L"WARNING: empty field in file " + path + L" (line 4)"));
    EXPECT_TRUE(log.Contains(L"WARNING: empty field in file " + path + L" (line 5)"));  // months missing
    int warnings = 0;
    for (const auto& line : log.Lines()) warnings += line.starts_with(L"WARNING: empty field") ? 1 : 0;
    EXPECT_EQ(warnings, 3);
    EXPECT_EQ(map.GetHex(2, 2).snowChance[0], 11);
    EXPECT_EQ(map.GetHex(2, 2).snowChance[1], 0);
    EXPECT_EQ(map.GetHex(2, 2).snowChance[2], 10);
    EXPECT_EQ(map.GetHex(2, 2).snowChance[11], 10);
    EXPECT_EQ(map.GetHex(0, 0).snowChance[2], 10 + 7);
    EXPECT_EQ(map.GetHex(0, 0).snowChance[3], 10 + 1);
}

TEST_F(WeatherMergeTest, WeatherTablePinsHexesAndSkipsBadLines) {
    // The good row after the bad ones shows that reading goes on past a refused line.
    Table("weather.csv",
          "# column;row;state;flag\r\n"
          "1;0;1;0\r\n"
          "2;1;2;1\r\n"
          "3;2;1;7\r\n"
          "4;0;1;0\r\n"     // off the map
          "0;-1;1;0\r\n"    // off the map
          "0;0;3;0\r\n"     // no such weather
          "0;0;x;0\r\n"     // not a number
          "0;0;1\r\n"       // too few fields
          "0;1;2;0\r\n");
    cMap map;
    ASSERT_TRUE(Run(map));
    EXPECT_TRUE(log.Contains(L"Loading weather state from weather.csv"));
    EXPECT_EQ(map.GetHex(1, 0).weather, WEATHER_SNOW);
    EXPECT_EQ(map.GetHex(1, 0).weatherRoll, 0);
    EXPECT_EQ(map.GetHex(2, 1).weather, WEATHER_MUD);
    EXPECT_EQ(map.GetHex(2, 1).weatherRoll, 1);
    EXPECT_EQ(map.GetHex(3, 2).weather, WEATHER_SNOW);  // water takes a state too
    EXPECT_EQ(map.GetHex(3, 2).weatherRoll, 0);         // a flag other than 1: no roll
    EXPECT_EQ(map.GetHex(0, 1).weather, WEATHER_MUD);
    // All three rows naming this hex are refused, so it keeps its good weather and still rolls.
    EXPECT_EQ(map.GetHex(0, 0).weather, WEATHER_GOOD);
    EXPECT_EQ(map.GetHex(0, 0).weatherRoll, 1);
    const std::wstring path = Path("weather.csv");
    EXPECT_TRUE(log.Contains(L"WARNING: hex 4,0 off the map in file " + path + L" (line 5)"));
    EXPECT_TRUE(log.Contains(L"WARNING: hex 0,-1 off the map in file " + path + L" (line 6)"));
    for (int line = 7; line <= 9; ++line)
        EXPECT_TRUE(log.Contains(L"WARNING: bad entry in file " + path + L" (line " + std::to_wstring(line) + L")"));
}

TEST_F(WeatherMergeTest, BadAreaLinesAreSkipped) {
    // An empty field among the four area bounds spoils the line, whereas an empty month only
    // counts as zero.
    Table("mud_area.csv",
          "0;0;3;3;10;10;10;10;10;10;10;10;10;10;10;10\n"
          "0;0;3;3;999;10;10;10;10;10;10;10;10;10;10;10\n"
          "0;;3;3;10;10;10;10;10;10;10;10;10;10;10;10\n"
          "0;0;3;3;-1;10;10;10;10;10;10;10;10;10;10;10\n"
          "a;b\n");
    cMap map;
    ASSERT_TRUE(Run(map));
    for (int line = 2; line <= 5; ++line)
        EXPECT_TRUE(log.Contains(L"WARNING: bad entry in file " + Path("mud_area.csv") + L" (line " +
                                 std::to_wstring(line) + L")"));
    EXPECT_EQ(map.GetHex(2, 2).mudChance[0], 10);
}

TEST_F(WeatherMergeTest, MissingTablesAreSkipped) {
    cMap map;
    // Running without any table is still a success; the log gets one error line for each of the
    // three.
    ASSERT_TRUE(Run(map));
    int missing = 0;
    for (const auto& line : log.Lines()) missing += line == L"ERROR: file does not exist" ? 1 : 0;
    EXPECT_EQ(missing, 3);
    // The output equals the input map with its derived marks.
    EXPECT_EQ(map.GetHex(1, 1).snowChance[0], 5);
}

// The tool builds its own map: a live game's hexes, and pointers into them, stay as they were.
TEST_F(WeatherMergeTest, TheLiveMapIsNotTouched) {
    Table("winter_area.csv", "0;0;9;9;50;50;50;50;50;50;50;50;50;50;50;50\n");
    cMap live(PatternIn(dir.path().string()));
    sHex* hex = &live.GetHex(1, 1);
    cUnit* unit = reinterpret_cast<cUnit*>(&live);  // any non-null handle
    hex->unit = unit;
    live.HighlightedHexes().push_back(hex);
    ASSERT_TRUE(cMap::LoadWithWeather(PatternIn(dir.path().string())));
    // The same address shows that the live map's hexes were not rebuilt in new storage, which
    // would leave held pointers dangling.
    EXPECT_EQ(&live.GetHex(1, 1), hex);
    EXPECT_EQ(hex->unit, unit);
    // The area covers this hex, so a merge into the live map would have made it 55.
    EXPECT_EQ(hex->snowChance[0], 5);
    EXPECT_EQ(live.HighlightedHexes().front(), hex);
    hex->unit = nullptr;
}

TEST_F(WeatherMergeTest, OutputThatCannotBeWrittenIsAFailure) {
    // A folder in the place of the output file makes the write fail, and the entry inside keeps it
    // from being removed as an empty folder.
    std::filesystem::create_directories(dir.path() / "output_map.brv" / "x");
    EXPECT_FALSE(cMap::LoadWithWeather(PatternIn(dir.path().string())));
    EXPECT_TRUE(log.Contains(L"Saving map to \"" + Path("output_map.brv") + L"\" FAILED"));
}

TEST(WeatherTables, WholeNumbers) {
    EXPECT_EQ(ParseTableInt(L"12"), 12);
    EXPECT_EQ(ParseTableInt(L" -7 "), -7);
    EXPECT_EQ(ParseTableInt(L"+3"), 3);
    EXPECT_EQ(ParseTableInt(L"2147483647"), 2147483647);
    // The literal 2147483648 does not fit an int, so the smallest value is written as a
    // subtraction.
    EXPECT_EQ(ParseTableInt(L"-2147483648"), -2147483647 - 1);
    // One past the largest int is refused rather than wrapped or capped.
    EXPECT_FALSE(ParseTableInt(L"2147483648"));
    EXPECT_FALSE(ParseTableInt(L"99999999999999999999"));
    EXPECT_FALSE(ParseTableInt(L""));
    EXPECT_FALSE(ParseTableInt(L"-"));
    EXPECT_FALSE(ParseTableInt(L"1.5"));
    EXPECT_FALSE(ParseTableInt(L"0x10"));
}
