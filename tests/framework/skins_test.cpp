// The skin tables: sprite depths, cities appearance, unit tables, colours, zoom choice, malformed files.
#include <gtest/gtest.h>

#include <random>
#include <unistd.h>

#include "kit/paths.h"
#include "framework/preferences.h"
#include "framework/skins.h"
#include "kit/text_codec.h"
#include "framework/texture.h"
#include "platform/render_backend.h"
#include "test_support.h"

namespace {

// Checks the skin readers and loaders on small tables built in the tests, on the shipped tables
// and on damaged ones. A read fills global arrays such as gCityAppearances and gUnitSkins, and the
// zoom functions then point at the record that suits the zoom. The expectations look straight into
// these globals, which carry over from test to test, so a test reads its own table or resets
// before it checks. The SkinLoading tests go a step further and load whole skins by name, with
// textures and fonts, from the game folder on a recording backend.
std::wstring Wide(const std::string& s) { return DecodeUtf8(s); }

// Built from BRV_GAME_DIR, so the ShippedSkins tests do not change the working directory. The
// closing slash lets a file name be appended directly.
const std::string kShippedMap = std::string(BRV_GAME_DIR) + "/data/gfx/[MapSkin]Normal/";
const std::string kShippedUnits = std::string(BRV_GAME_DIR) + "/data/gfx/[UnitsSkin]Counters/";

// A land entry of 25 lines: name, threshold, nine pictures, three labels, flag and counter.
std::string LandEntry(const std::string& name, int threshold, bool zeroFirstWidth = false) {
    std::string t = name + "\r\n" + std::to_string(threshold) + "\r\n";
    for (int p = 0; p < 9; ++p) {
        // The numbers follow the index so that a shifted line shows: picture 3 has source 30;1;8;9
        // and destination 3;2;16;16. With zeroFirstWidth, picture 0 gets destination width 0,
        // which switches it off.
        t += std::to_string(p * 10) + ";1;8;9\r\n";
        t += std::to_string(p) + ";2;" + (zeroFirstWidth && p == 0 ? "0" : "16") + ";16\r\n";
    }
    t += "1;2;30;10;Face A;12;50;255;0;0;1;2;3\r\n";
    t += "5;6;7;8;Face B;13;70;0;255;0;4;5;6\r\n";
    t += "0;0;0;0\r\n";  // a label switched off
    t += "28;40;32;21\r\n20;33;128;100\r\n";
    return t;
}

}  // namespace

TEST(SkinFields, IntegersAndColoursReadAsTheFilesNeed) {
    // Leading blanks and one sign are taken, then digits up to the first other character; without
    // digits the result is 0, and values beyond int stop at its ends.
    EXPECT_EQ(SkinToInt(L"  -12abc"), -12);
    EXPECT_EQ(SkinToInt(L"+7"), 7);
    EXPECT_EQ(SkinToInt(L""), 0);
    EXPECT_EQ(SkinToInt(L"x1"), 0);
    EXPECT_EQ(SkinToInt(L"99999999999999"), 2147483647);
    EXPECT_EQ(SkinToInt(L"-99999999999999"), -2147483647 - 1);

    std::vector<std::wstring> f = {L"10", L"20", L"30", L"40"};
    // With true, width and height become right and bottom edges: 10 + 30 = 40 and 20 + 40 = 60.
    // With false the four numbers stay as they are, and too few fields give a default rectangle.
    EXPECT_EQ(ParseSkinRect(f, true), (sSkinRect{10, 20, 40, 60}));
    EXPECT_EQ(ParseSkinRect(f, false), (sSkinRect{10, 20, 30, 40}));
    EXPECT_EQ(ParseSkinRect({L"1", L"2", L"3"}, false), sSkinRect{});
    sSkinFont font;
    EXPECT_TRUE(ParseSkinFont({L"Face", L"14", L"50", L"1", L"2", L"300", L"4", L"5", L"6"}, font, 0));
    EXPECT_EQ(font.face, L"Face");
    // The file holds a tenth of the weight: with 0 as the last argument, 50 becomes 500.
    EXPECT_EQ(font.weight, 500);
    // 300 is 0x12C, so 0x2C is kept. The file gives three components; the top byte is set to 0xFF.
    EXPECT_EQ(font.color1, 0xFF01022Cu);  // each component its low byte
    EXPECT_EQ(font.color2, 0xFF040506u);
    EXPECT_FALSE(ParseSkinFont({L"Face", L"14"}, font, 0));
    // A refused font is emptied, so the face of the earlier call does not stay.
    EXPECT_TRUE(font.face.empty());
}

TEST(SpriteDepths, DefaultsAndFileValues) {
    ResetSpriteDepths();
    EXPECT_EQ(gSpriteDepths[5].value, 10);
    EXPECT_FLOAT_EQ(gSpriteDepths[5].depth, 0.9f);
    TempDir dir;
    WriteBytes(dir / "sprites_depth.csv", "# depths\r\n45\r\n10;x\r\n");
    ASSERT_TRUE(ReadSpriteDepths(dir / "sprites_depth.csv"));
    EXPECT_EQ(gSpriteDepths[0].value, 39);
    EXPECT_FLOAT_EQ(gSpriteDepths[0].depth, 0.6f);
    EXPECT_EQ(gSpriteDepths[1].value, 10);
    EXPECT_FLOAT_EQ(gSpriteDepths[1].depth, 0.89f);
    EXPECT_EQ(gSpriteDepths[2].value, 4);  // fewer lines keep the defaults
    EXPECT_FALSE(ReadSpriteDepths(dir / "none.csv"));
}

TEST(SpriteDepths, ExtremeValuesStayInTheDepthRange) {
    // Both ends are clamped, to -1 (depth 1.0) and to 39 (depth 0.6). 1e30 is read up to the 'e'
    // and so counts as 1, not as a huge number.
    struct Case {
        const char* text;
        int value;
        float depth;
    } cases[] = {
        {"-2147483648", -1, 1.0f}, {"2147483647", 39, 0.6f}, {"300000000", 39, 0.6f},
        {"-1", -1, 1.0f},          {"1e30", 1, 0.98f},       {"0", 0, 0.99f},
    };
    TempDir dir;
    std::string text;
    for (const Case& c : cases) text += std::string(c.text) + "\r\n";
    WriteBytes(dir / "sprites_depth.csv", text);
    ASSERT_TRUE(ReadSpriteDepths(dir / "sprites_depth.csv"));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(gSpriteDepths[i].value, cases[i].value) << cases[i].text;
        EXPECT_FLOAT_EQ(gSpriteDepths[i].depth, cases[i].depth) << cases[i].text;
    }
    ResetSpriteDepths();
}

TEST(CityAppearance, RecordsFlagsLabelAndZoomChoice) {
    TempDir dir;
    std::string text = "; comment\r\n#AP;1;2;30;20;Ap Face;11;50;255;255;255;0;0;0\r\n";
    const int thresholds[4] = {100, 75, 50, 25};
    for (int r = 0; r < 4; ++r) {
        text += std::to_string(thresholds[r]) + "\r\n";
        text += "0;0;166;166\r\n0;0;166;166\r\n";  // element 0 in use
        text += "167;0;50;50\r\n10;10;0;50\r\n";   // element 1: zero destination width
        for (int e = 2; e < 6; ++e) text += "0;0;0;0\r\n0;0;0;0\r\n";
        text += "-20;128;206;26;Name Face;18;70;255;255;235;0;0;0\r\n";  // label 6 in use
        text += "5;5;0;10;F;10;50;1;1;1;0;0;0\r\n";                       // label 7: empty box
        text += "0;0;0;0\r\n";
        text += "12;12;38;25\r\n0;0;0;0\r\n";
        text += "#\r\n";
    }
    text += "999\r\n";  // beyond the fourth record: not read
    WriteBytes(dir / "appearance.csv", text);
    ASSERT_TRUE(ReadCityAppearance(dir / "appearance.csv"));
    const sCityAppearance& r0 = gCityAppearances[0];
    EXPECT_EQ(r0.threshold, 100);
    EXPECT_EQ(r0.elements[0].source, (sSkinRect{0, 0, 166, 166}));
    EXPECT_EQ(r0.elements[1].rect, (sSkinRect{10, 10, 0, 50}));
    EXPECT_TRUE(r0.elements[0].inUse);
    EXPECT_FALSE(r0.elements[1].inUse);
    EXPECT_TRUE(r0.elements[6].inUse);
    EXPECT_EQ(r0.elements[6].rect, (sSkinRect{-20, 128, 186, 154}));
    EXPECT_FALSE(r0.elements[7].inUse);
    EXPECT_TRUE(r0.elements[9].inUse);
    EXPECT_EQ(r0.fonts[0].face, L"Name Face");
    // The file says 70, and the city table takes 40 off the tenfold value: 700 - 40 = 660.
    EXPECT_EQ(r0.fonts[0].weight, 660);
    EXPECT_EQ(r0.fonts[0].color1, 0xFFFFFFEBu);
    EXPECT_EQ(gCityAppearances[3].threshold, 25);
    EXPECT_EQ(gApLabel.rect, (sSkinRect{1, 2, 31, 22}));
    EXPECT_EQ(gApLabel.font.face, L"Ap Face");

    // The choice stays as it was when no threshold fits, so the pointer needs a known start.
    gCityAppearance = &gCityAppearances[0];
    // Zoom 0.6 is 60 per cent, and the smallest threshold above it is 75. The comparison is
    // strict: at 1.0 the threshold 100 does not match. At 0.1 all four are above 10, and the
    // smallest, 25, wins.
    SelectCityAppearanceForZoom(0.6f);
    EXPECT_EQ(gCityAppearance->threshold, 75);
    SelectCityAppearanceForZoom(1.0f);  // no threshold above 100: the choice stays
    EXPECT_EQ(gCityAppearance->threshold, 75);
    SelectCityAppearanceForZoom(0.1f);
    EXPECT_EQ(gCityAppearance->threshold, 25);

    // A short file: the records it does not reach get -100 and empty faces; a missing file changes nothing.
    WriteBytes(dir / "short.csv", "#\r\n60\r\n#\r\n");
    ASSERT_TRUE(ReadCityAppearance(dir / "short.csv"));
    EXPECT_EQ(gCityAppearances[0].threshold, 60);
    EXPECT_EQ(gCityAppearances[1].threshold, -100);
    EXPECT_TRUE(gCityAppearances[1].fonts[0].face.empty());
    EXPECT_FALSE(ReadCityAppearance(dir / "none.csv"));
    // The failed open leaves the 60 of the short file in place. ReadUnitSkinTable differs: it
    // clears its category.
    EXPECT_EQ(gCityAppearances[0].threshold, 60);
}

TEST(UnitSkins, LandEntriesWithAndWithoutVersionLine) {
    TempDir dir;
    std::string body = LandEntry("near", 1000, true) + LandEntry("middle", 60) + LandEntry("far", 35);
    // The version line is optional and belongs to no entry, so both files must give the same
    // entries.
    for (std::string head : {std::string("# land\r\n"), std::string("# land\r\n1.02;Game version\r\n")}) {
        WriteBytes(dir / "land_units.csv", head + body);
        CapturedLog log;
        ASSERT_TRUE(ReadUnitSkinTable(UNIT_SKIN_LAND, Wide(dir / "land_units.csv")));
        EXPECT_TRUE(log.Lines().empty());
        const auto& land = gUnitSkins[UNIT_SKIN_LAND];
        EXPECT_EQ(land[0].name, L"near");
        EXPECT_EQ(land[1].threshold, 60);
        EXPECT_EQ(land[2].threshold, 35);
        // Entries the file does not reach get -100, which lies above no zoom of 0 or more, so the
        // choice by zoom passes them over.
        for (int e = 3; e < kUnitSkinEntries; ++e) EXPECT_EQ(land[e].threshold, -100);
        EXPECT_EQ(land[1].elements[3].source, (sSkinRect{30, 1, 38, 10}));
        EXPECT_EQ(land[1].elements[3].rect, (sSkinRect{3, 2, 16, 16}));
        EXPECT_FALSE(land[0].elements[0].inUse);  // zero destination width
        EXPECT_TRUE(land[1].elements[0].inUse);
        // After the nine pictures, elements 9 to 11 are the labels, 12 the flag and 13 the
        // counter. The third label is all zeros and therefore off.
        EXPECT_TRUE(land[1].elements[9].inUse);
        EXPECT_FALSE(land[1].elements[11].inUse);
        EXPECT_TRUE(land[1].elements[13].inUse);
        EXPECT_EQ(land[1].elements[13].rect, (sSkinRect{20, 33, 128, 100}));
        EXPECT_EQ(land[1].fonts[1].face, L"Face B");
        EXPECT_EQ(land[1].fonts[1].color2, 0xFF040506u);
        // Reading also points the category's current appearance at its first entry.
        EXPECT_EQ(gUnitAppearance[UNIT_SKIN_LAND], &land[0]);
    }
    // While gDynamicAppearance is off the zoom is ignored and the entry set by the read stays.
    // Once it is on, 50 per cent picks 60, the smallest threshold above 50 among 1000, 60 and 35.
    gDynamicAppearance = false;
    SelectUnitAppearanceForZoom(0.5f);
    EXPECT_EQ(gUnitAppearance[UNIT_SKIN_LAND]->threshold, 1000);
    gDynamicAppearance = true;
    SelectUnitAppearanceForZoom(0.5f);
    EXPECT_EQ(gUnitAppearance[UNIT_SKIN_LAND]->threshold, 60);
}

TEST(UnitSkins, NavalLinesPerEntryFollowTheVersion) {
    TempDir dir;
    auto entry = [](const std::string& name, int pictures) {
        std::string t = name + "\r\n50\r\n";
        for (int p = 0; p < pictures; ++p) t += "1;1;4;4\r\n2;2;8;8\r\n";
        t += "1;1;5;5\r\n1;1;9;9;F;10;50;1;2;3;4;5;6\r\n1;1;9;9;G;10;50;1;2;3;4;5;6\r\n3;3;7;7\r\n4;4;6;6\r\n";
        return t;
    };
    WriteBytes(dir / "naval_units.csv", "1.03;Game version\r\n" + entry("a", 4) + entry("b", 4));
    ASSERT_TRUE(ReadUnitSkinTable(UNIT_SKIN_NAVAL, Wide(dir / "naval_units.csv")));
    const auto& naval = gUnitSkins[UNIT_SKIN_NAVAL];
    EXPECT_EQ(naval[1].name, L"b");
    EXPECT_TRUE(naval[0].elements[3].inUse);           // the fourth picture
    EXPECT_EQ(naval[0].elements[4].rect, (sSkinRect{1, 1, 5, 5}));
    EXPECT_EQ(naval[0].fonts[1].face, L"G");
    EXPECT_EQ(naval[0].elements[8].rect, (sSkinRect{4, 4, 6, 6}));
    EXPECT_EQ(naval[2].threshold, -100);

    WriteBytes(dir / "naval_units.csv", entry("a", 3) + entry("b", 3));  // no version: 13 lines an entry
    ASSERT_TRUE(ReadUnitSkinTable(UNIT_SKIN_NAVAL, Wide(dir / "naval_units.csv")));
    EXPECT_EQ(naval[1].name, L"b");
    EXPECT_EQ(naval[0].elements[3].rect, (sSkinRect{1, 1, 5, 5}));
    // Element 8 held the counter after the first read. With three pictures the counter is element
    // 7, so the second read must switch 8 off and not leave it.
    EXPECT_FALSE(naval[0].elements[8].inUse);

    CapturedLog log;
    EXPECT_FALSE(ReadUnitSkinTable(UNIT_SKIN_AIR, L"data\\nowhere\\air_units.csv"));
    EXPECT_TRUE(log.Contains(L"ERROR during opening CSV file data\\nowhere\\air_units.csv"));
    // A unit table that cannot be opened is still cleared, so entries of an older skin do not
    // remain.
    EXPECT_EQ(gUnitSkins[UNIT_SKIN_AIR][0].threshold, -100);
}

TEST(ShippedSkins, DefaultSkinTablesLoad) {
    CapturedLog log;
    ResetSpriteDepths();
    ASSERT_TRUE(ReadSpriteDepths(kShippedMap + "sprites_depth.csv"));
    ASSERT_TRUE(ReadCityAppearance(kShippedMap + "appearance.csv"));
    EXPECT_EQ(gCityAppearances[0].threshold, 1000);
    EXPECT_EQ(gCityAppearances[3].threshold, 30);
    EXPECT_FALSE(gCityAppearances[0].elements[0].inUse);  // the default skin has no separate city marker
    EXPECT_TRUE(gCityAppearances[0].elements[1].inUse);
    EXPECT_TRUE(gCityAppearances[0].elements[6].inUse);
    EXPECT_TRUE(gCityAppearances[3].elements[9].inUse);  // every zoom shows flags in the political mode
    EXPECT_FALSE(gCityAppearances[3].elements[6].inUse);
    EXPECT_EQ(gApLabel.font.face, L"DejaVu Sans");
    for (int c = 0; c < UNIT_SKIN_CATEGORIES; ++c) {
        const wchar_t* files[] = {L"land_units.csv", L"air_units.csv", L"naval_units.csv"};
        ASSERT_TRUE(ReadUnitSkinTable(static_cast<eUnitSkinCategory>(c), Wide(kShippedUnits) + files[c]));
        EXPECT_EQ(gUnitSkins[c][0].threshold, 1000);
        EXPECT_EQ(gUnitSkins[c][2].threshold, 35);
        EXPECT_EQ(gUnitSkins[c][3].threshold, -100);
        // Ships show no overlay: their first picture is the commander marker.
        EXPECT_TRUE(gUnitSkins[c][0].elements[c == UNIT_SKIN_NAVAL ? 1 : 0].inUse);
    }
    EXPECT_EQ(gUnitSkins[UNIT_SKIN_NAVAL][0].name, L"naval near");
    EXPECT_TRUE(gUnitSkins[UNIT_SKIN_NAVAL][0].elements[8].inUse);  // version 1.03: counter is element 8
    EXPECT_TRUE(gUnitSkins[UNIT_SKIN_NAVAL][2].elements[4].inUse);  // the HP bar at every zoom
    // The shipped tables must load without a single captured log line, warnings included.
    EXPECT_TRUE(log.Lines().empty());
}

TEST(ShippedSkins, MalformedTablesWarnAndNeverCrash) {
    TempDir dir;
    std::string appearance = ReadBytes(kShippedMap + "appearance.csv");
    std::string land = ReadBytes(kShippedUnits + "land_units.csv");
    std::string naval = ReadBytes(kShippedUnits + "naval_units.csv");
    std::mt19937 random(1234);
    for (int i = 0; i < 300; ++i) {
        std::string a, u;
        // The kind of damage and the unit category below both follow i % 3: random bytes go to
        // category 0, truncations to 1 and cut fields to 2.
        switch (i % 3) {
        case 0:  // random bytes
            a.resize(random() % 2000);
            for (char& c : a) c = static_cast<char>(random());
            u = a;
            break;
        case 1:  // truncations
            a = appearance.substr(0, random() % appearance.size());
            // In this case i is 1, 4, 7 and so on, so i % 2 alternates between the two files. The
            // length is drawn from the size of land; substr stops at the end should naval be
            // shorter.
            u = (i % 2 ? land : naval).substr(0, random() % land.size());
            break;
        default:  // fields emptied or cut at random
            a = appearance;
            u = land;
            for (int k = 0; k < 8; ++k) {
                size_t at = random() % a.size();
                // Cuts from a random point to the end of its field. On a separator nothing is cut;
                // on a line feed, the line feed goes too.
                size_t end = a.find_first_of(";\r", at);
                if (end != std::string::npos) a.erase(at, end - at);
                at = random() % u.size();
                end = u.find_first_of(";\r", at);
                if (end != std::string::npos) u.erase(at, end - at);
            }
        }
        WriteBytes(dir / "appearance.csv", a);
        WriteBytes(dir / "sprites_depth.csv", a);
        WriteBytes(dir / "units.csv", u);
        ReadCityAppearance(dir / "appearance.csv");
        ReadSpriteDepths(dir / "sprites_depth.csv");
        ReadUnitSkinTable(static_cast<eUnitSkinCategory>(i % 3), Wide(dir / "units.csv"));
        SelectCityAppearanceForZoom(static_cast<float>(random() % 300) / 100.0f);
        SelectUnitAppearanceForZoom(static_cast<float>(random() % 300) / 100.0f);
    }
    // The malformed shapes each leave a WARNING.
    struct Case {
        const char* what;
        std::string text;
        bool units;
    } cases[] = {
        {"lines before the first '#'", "100\r\n#\r\n", false},
        {"short line", "#\r\n100\r\n1;2\r\n#\r\n", false},
        {"short #AP", "#AP;1;2\r\n", false},
        {"empty fields in a label", "#\r\n1\r\n" + std::string(12, '\n') + ";;;;;;\r\n", false},
        {"entry cut short", LandEntry("x", 5).substr(0, 120), true},
        {"too many entries", [] {
             std::string t;
             for (int e = 0; e < 11; ++e) t += LandEntry("e", 10);
             return t;
         }(), true},
        {"a rectangle without its fields", "n\r\n5\r\n1;2\r\n", true},
    };
    for (const Case& c : cases) {
        // A new log for each case, so a warning from an earlier one cannot satisfy the check.
        CapturedLog log;
        WriteBytes(dir / "case.csv", c.text);
        if (c.units)
            ReadUnitSkinTable(UNIT_SKIN_LAND, Wide(dir / "case.csv"));
        else
            ReadCityAppearance(dir / "case.csv");
        EXPECT_TRUE(log.Contains(L"WARNING")) << c.what;
    }
}

namespace {
// The game folder as working directory, a recording backend for the textures, the slots let go afterwards.
class SkinLoading : public ::testing::Test {
protected:
    // The loaders use paths relative to the game folder, such as data\gfx, so the working
    // directory changes for the test. The old one is saved first, as TearDown needs it to go back.
    void SetUp() override {
        ASSERT_NE(::getcwd(previous_, sizeof previous_), nullptr);
        ASSERT_EQ(::chdir(BRV_GAME_DIR), 0);
        UseRecordingBackend(800, 600);
        gZoomLevel = 1.0f;
        gDynamicAppearance = true;
    }
    void TearDown() override {
        // The textures are released while the backend that made them still exists.
        for (int slot = 12; slot <= 16; ++slot) gTextureSlots[slot].Release();
        // The hooks may hold lambdas that refer to local variables of the test body, which are
        // gone by now, so a later load must not call them.
        gSkinGameHooks = sSkinGameHooks();
        DropBackend();
        ASSERT_EQ(::chdir(previous_), 0);
    }
    char previous_[4096] = {};
};
}  // namespace

TEST_F(SkinLoading, TheDefaultSkinsLoadSheetsTablesAndFonts) {
    CapturedLog log;
    std::vector<std::wstring> calls;
    // Each hook notes its call in one shared list, so the comparison at the end checks order as
    // well as arguments.
    gSkinGameHooks.loadEyecandies = [&](const std::wstring& skin) { calls.push_back(L"eyecandies " + skin); };
    gSkinGameHooks.loadCountryUnitSheets = [&] { calls.push_back(L"unit sheets"); };
    gSkinGameHooks.reloadCountryColours = [&](const std::wstring& folder) { calls.push_back(L"colours " + folder); };
    LoadMapSkin(L"Normal");
    LoadUnitsSkin(L"Counters");
    for (int slot = 12; slot <= 16; ++slot) EXPECT_NE(gTextureSlots[slot].texture, 0u) << slot;
    EXPECT_EQ(gTextureSlots[14].fileName, L"data\\gfx\\[MapSkin]Normal\\terrain.png");
    EXPECT_EQ(gTextureSlots[13].mipLevels, 1);
    EXPECT_EQ(gSpriteDepths[0].value, 2);   // base tiles farthest
    EXPECT_EQ(gSpriteDepths[14].value, 30);  // units near the viewer
    EXPECT_EQ(gCityAppearance, &gCityAppearances[0]);  // zoom 1.0: the record of threshold 1000
    EXPECT_NE(gCityAppearances[0].fonts[0].font, 0u);
    EXPECT_NE(gApLabel.font.font, 0u);
    EXPECT_EQ(gUnitAppearance[UNIT_SKIN_LAND]->threshold, 1000);
    EXPECT_NE(gUnitSkins[UNIT_SKIN_LAND][0].fonts[0].font, 0u);
    EXPECT_EQ(gUnitSkins[UNIT_SKIN_LAND][5].fonts[0].font, 0u);  // unreached entries make no fonts
    EXPECT_EQ(calls, (std::vector<std::wstring>{L"eyecandies Normal", L"unit sheets",
                                                L"colours data\\gfx\\[UnitsSkin]Counters"}));
    EXPECT_TRUE(log.Contains(L"Opening file with cities appearance definition..."));
    EXPECT_TRUE(log.Contains(L"data\\gfx\\[MapSkin]Normal\\appearance.csv"));
    EXPECT_FALSE(log.Contains(L"WARNING"));
    EXPECT_FALSE(log.Contains(L"FAILED"));
}

TEST_F(SkinLoading, AMissingOrUnsafeSkinKeepsWhatWasLoaded) {
    LoadMapSkin(L"Normal");
    TextureId terrain = gTextureSlots[14].texture;
    {
        CapturedLog log;
        LoadMapSkin(L"Nowhere");  // no folder: sheets, depths and the cities table stay
        EXPECT_EQ(gTextureSlots[14].texture, terrain);
        EXPECT_EQ(gCityAppearances[0].threshold, 1000);
        EXPECT_TRUE(log.Contains(L"data\\gfx\\[MapSkin]Nowhere\\appearance.csv"));
    }
    // Names that climb out of the folder, are empty, start with a dot or hold a slash: the loaders
    // must warn and leave the terrain sheet as it was.
    for (std::wstring bad : {L"..\\..\\etc", L"", L".hidden", L"a/b"}) {
        CapturedLog log;
        LoadMapSkin(bad);
        LoadUnitsSkin(bad);
        EXPECT_TRUE(log.Contains(L"WARNING")) << bad;
        EXPECT_EQ(gTextureSlots[14].texture, terrain);
    }
    CapturedLog log;
    LoadUnitsSkin(L"Nowhere");  // no unit sheet; the three tables cannot be opened
    EXPECT_TRUE(log.Contains(L"ERROR during opening CSV file data\\gfx\\[UnitsSkin]Nowhere\\land_units.csv"));
    // Unlike the cities table, which a missing map skin leaves alone, the unit tables are cleared
    // when their files are missing.
    EXPECT_EQ(gUnitSkins[UNIT_SKIN_LAND][0].threshold, -100);
}
