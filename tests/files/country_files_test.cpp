// countries.csv, relations.csv and losses.csv: golden bytes, round trips, the readers' rules and faults.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "countries/country_list.h"
#include "countries/relations.h"
#include "countries/scenario_constants.h"
#include "files/country_files.h"
#include "files/game_folders.h"
#include "game_test_support.h"
#include "kit/text_codec.h"

namespace {

// The folder name here must match the one ThreeCountries fills, or the loaders would look in an
// empty place.
const std::wstring kPattern = MakeFolderPattern(eGameFolder::kScenarios, L"Three");

std::string Fixture(const std::string& file) { return ReadBytes(TestData("game/three/" + file)); }

// A scenario folder "Three" holding the three-country tables (or the given countries.csv).
struct ThreeCountries {
    // The folder is the first member, so it is built before the constructor writes to it and
    // destroyed after the countries and relations.
    GameFolder folder;
    CapturedLog log;
    FatalAsException fatal;
    cScenarioConstants global;
    cCountryList countries;
    cRelationsMatrix relations;

    // Only lays out the files and the global constants. Loading is a separate call, so a test can
    // first add, replace or remove files. relations.csv and losses.csv stay the three-country ones
    // even when other countries are given.
    explicit ThreeCountries(const std::string& countriesCsv = Fixture("countries.csv")) {
        folder.Put("data/scenarios/Three/countries.csv", countriesCsv);
        folder.Put("data/scenarios/Three/relations.csv", Fixture("relations.csv"));
        folder.Put("data/scenarios/Three/losses.csv", Fixture("losses.csv"));
        // The writers fail on a folder that does not exist, so the target is made here.
        folder.MakeFolder("data/save/out");
        // A marker value: a country whose slot 19 reads 4242 holds this global block and not
        // constants from a file.
        global.SetInt(19, 4242);
        // The fixture's levels run to 7: without consts.csv every country researches to 9.
        for (int t = 0; t < kTechnologyCount; ++t) global.SetInt(855 + t, 9);
    }
    void LoadCountriesOnly() { LoadCountries(kPattern, L"Three", global, countries); }
    // Countries come first because LoadRelations needs their count.
    void Load() {
        LoadCountriesOnly();
        LoadRelations(kPattern, countries.Count(), relations);
    }
    // The && stops at the first writer that fails, so the files after it are not written.
    bool WriteAll(const std::wstring& to) {
        return WriteCountries(to, countries) && WriteRelations(to, countries, relations) && WriteLosses(to, countries, relations);
    }
};

// countries.csv with the given data rows under the two header lines.
std::string CountriesCsv(const std::vector<std::string>& rows) {
    std::string text = Fixture("countries.csv");
    text.resize(text.find("\r\n", text.find("\r\n") + 2));
    for (const auto& row : rows) text += "\r\n" + row;
    return text;
}

// A data row of `fields` fields: ID, active, name, then zeros, then the given tail.
std::string Row(int id, const std::string& name, int fields, const std::string& tail = "") {
    std::string row = std::to_string(id) + ";1;" + name;
    // The tail's fields are its separators plus one. Row(1, "Arland", 70, "Winter Skin") has a
    // tail of 1, so the loop adds 66 zeros after the three leading fields: 3 + 66 + 1 = 70.
    int tailFields = tail.empty() ? 0 : static_cast<int>(std::count(tail.begin(), tail.end(), ';')) + 1;
    for (int i = 3; i < fields - tailFields; ++i) row += ";0";
    if (!tail.empty()) row += ";" + tail;
    return row;
}

}  // namespace

// Loads the fixture and writes it back unchanged. The comparison is byte for byte, so number
// formatting, headers and line ends count as much as the values.
TEST(CountryFiles, GoldenBytesOfThreeCountries) {
    ThreeCountries t;
    t.Load();
    ASSERT_EQ(t.countries.Count(), 3);
    ASSERT_TRUE(t.WriteAll(L"data\\save\\out"));
    for (std::string file : {"countries.csv", "relations.csv", "losses.csv"})
        EXPECT_EQ(t.folder.Read("data/save/out/" + file), Fixture(file)) << file;
}

TEST(CountryFiles, ValuesOfTheFixture) {
    ThreeCountries t;
    t.Load();
    // The list is indexed from 0 while IDs start at 1, so Borvia, ID 2, is countries[1]. The
    // relations below are asked by ID.
    const cCountry& arland = t.countries[0];
    const cCountry& borvia = t.countries[1];
    // Colours are unsigned: 80FFFFFF and FFFF0000 come back as written.
    EXPECT_EQ(arland.colors, (std::array<uint32_t, 4>{0x80FFFFFFu, 0xFF00u, 0x1A2B3C4Du, 0u}));
    EXPECT_EQ(borvia.colors[0], 0xFFFF0000u);
    EXPECT_EQ(arland.alliance, kAlliesLeader);
    EXPECT_TRUE(arland.humanControlled);
    EXPECT_DOUBLE_EQ(arland.productionPoints, 123.5);
    EXPECT_EQ(arland.techLevel[kTechNuclear], 7);
    // The -1 in the third place must come back as -1 in both research arrays, neither clamped nor
    // dropped.
    EXPECT_EQ(arland.researchInvestment, (std::array<int, kTechnologyCount>{1, 2, -1, 3, 4, 5, 6}));
    EXPECT_EQ(arland.researchProgress, (std::array<int, kTechnologyCount>{11, 12, -1, 13, 14, 15, 16}));
    EXPECT_EQ(arland.capitalY, 20);
    EXPECT_TRUE(arland.DoneParliamentaryElections);
    EXPECT_FLOAT_EQ(arland.socialUnrest, 12.25f);
    EXPECT_EQ(arland.doctrineCountdown, (std::array<int, 5>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(arland.DoneExertPressureAllied);
    EXPECT_FLOAT_EQ(arland.mudMove, 1.5f);
    EXPECT_EQ(arland.skinName, L"Arland");
    EXPECT_EQ(borvia.skinName, L"Borvia Skin");
    // A negative strength is kept as read, unlike social unrest, which is clamped.
    EXPECT_EQ(t.countries[2].politicalStrength, -1);
    // No consts.csv in the folder: every country holds the global block.
    EXPECT_EQ(borvia.constants.Int(19), 4242);
    EXPECT_TRUE(t.log.Contains(L"Added country Borvia (ID: 2, AllianceID: 5)"));
    EXPECT_TRUE(t.relations.IsAtWar(2, 3));
    EXPECT_FLOAT_EQ(t.relations.GetLosses(2, 3), 1000.125f);
}

TEST(CountryFiles, LoadWriteLoadWriteGivesIdenticalFiles) {
    ThreeCountries t;
    t.Load();
    // Names a reader could not take back whole are written so that they can.
    t.countries[0].name = L"Ar;land";
    // The fields are assigned directly, so the awkward values reach the writers unaltered. An
    // empty name is written as "unnamed", giving the reader something to take back.
    t.countries[1].name = L"";
    t.countries[2].name = L"\u00d6ster\u20acich \u4e00";  // Windows-1252 and a character it lacks
    // CR and LF each turn into one blank, hence the two blanks expected after reading; a raw line
    // end would split the row.
    t.countries[2].skinName = L"two\r\nlines";
    t.countries[1].upkeepModifier = 0.1f;
    t.countries[2].colors[3] = 0xFFFFFFFFu;
    ASSERT_TRUE(t.WriteAll(L"data\\save\\out"));
    t.folder.MakeFolder("data/save/again");

    cCountryList reread;
    cRelationsMatrix relations;
    // The rows now come from the save folder, while the scenario name passed along stays Three.
    LoadCountries(MakeFolderPattern(eGameFolder::kSaves, L"out"), L"Three", t.global, reread);
    LoadRelations(MakeFolderPattern(eGameFolder::kSaves, L"out"), reread.Count(), relations);
    ASSERT_EQ(reread.Count(), 3);
    // The separator in the name became a blank; left as it was, it would have shifted the fields
    // after it by one.
    EXPECT_EQ(reread[0].name, L"Ar land");
    EXPECT_EQ(reread[1].name, L"unnamed");
    EXPECT_EQ(reread[2].name, L"\u00d6ster\u20acich ?");
    EXPECT_EQ(reread[2].skinName, L"two  lines");
    EXPECT_EQ(reread[2].colors[3], 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(reread[1].upkeepModifier, 0.1f);
    // The second write must equal the first: the replacements happen once, and the replaced names
    // then pass through unchanged.
    ASSERT_TRUE(WriteCountries(L"data\\save\\again", reread) && WriteRelations(L"data\\save\\again", reread, relations) &&
                WriteLosses(L"data\\save\\again", reread, relations));
    for (std::string file : {"countries.csv", "relations.csv", "losses.csv"})
        EXPECT_EQ(t.folder.Read("data/save/again/" + file), t.folder.Read("data/save/out/" + file)) << file;
}

TEST(CountryFiles, SocialUnrestIsClampedAndTheSkinFieldIsOptional) {
    const struct {
        std::string unrest;
        float read;
    } unrest[] = {{"-5", 0.0f}, {"130", 100.0f}, {"55.5", 55.5f}};
    for (const auto& c : unrest) {
        // Social unrest is field 48: 21 fields before the end of 69.
        std::string tail = c.unrest;
        // The tail is the value plus 21 zeros, 22 fields. Row puts 44 zeros after its three
        // leading fields, 47 in all, so the value lands in field 48 and the row ends at 69.
        for (int i = 49; i <= 69; ++i) tail += ";0";
        ThreeCountries t(CountriesCsv({Row(1, "Arland", 69, tail)}));
        t.LoadCountriesOnly();
        EXPECT_FLOAT_EQ(t.countries[0].socialUnrest, c.read) << c.unrest;
        // With 69 fields there is no skin field, and the skin name falls back to the country's
        // name.
        EXPECT_EQ(t.countries[0].skinName, L"Arland");
    }
    // The 70th field is the skin name, and it leaves the country's own name alone.
    ThreeCountries t(CountriesCsv({Row(1, "Arland", 70, "Winter Skin")}));
    t.LoadCountriesOnly();
    EXPECT_EQ(t.countries[0].name, L"Arland");
    EXPECT_EQ(t.countries[0].skinName, L"Winter Skin");
}

// A row cut short is refused naming file, line and the first missing field: skipped, its country would be lost.
TEST(CountryFiles, ShortRowsAreRefused) {
    // The full row after the short one also has ID 2. If the short row were skipped, the IDs would
    // still run 1, 2 and the load would pass unnoticed.
    ThreeCountries t(CountriesCsv({Row(1, "Arland", 69), Row(2, "Short", 68), Row(2, "Borvia", 69)}));
    try {
        t.LoadCountriesOnly();
        ADD_FAILURE() << "loaded";
    } catch (const FatalError& e) {
        EXPECT_EQ(e.code, 1);
        EXPECT_EQ(e.line, L"ERROR: data\\scenarios\\Three\\countries.csv line 4, field 69: the row has 68 fields, 69 needed");
    }
}

TEST(CountryFiles, IdsMustRunOneTwoThree) {
    // The expected texts are fragments, searched for inside the message. The rows cover a wrong
    // start, a gap, a repeated ID and ID 0.
    const struct {
        std::vector<std::string> rows;
        std::wstring line;
    } cases[] = {
        {{Row(2, "B", 69)}, L"country ID 2 in data\\scenarios\\Three\\countries.csv at line 3: IDs must run 1, 2, 3 ... (expected 1)"},
        {{Row(1, "A", 69), Row(3, "C", 69)}, L"country ID 3 in data\\scenarios\\Three\\countries.csv at line 4"},
        {{Row(1, "A", 69), Row(1, "A", 69)}, L"country ID 1 in data\\scenarios\\Three\\countries.csv at line 4"},
        {{Row(0, "Z", 69)}, L"country ID 0 in"},
        // A short row is refused before any gap it would leave.
        {{Row(1, "A", 69), Row(2, "B", 60), Row(3, "C", 69)}, L"countries.csv line 4, field 61: the row has 60 fields, 69 needed"},
    };
    for (const auto& c : cases) {
        ThreeCountries t(CountriesCsv(c.rows));
        try {
            // The full load is called, but the countries are refused before the relations are
            // read, so it does not matter that relations.csv describes three countries.
            t.Load();
            ADD_FAILURE() << "loaded";
        } catch (const FatalError& e) {
            EXPECT_EQ(e.code, 1);
            EXPECT_NE(e.line.find(c.line), std::wstring::npos) << EncodeUtf8(e.line);
        }
    }
}

TEST(CountryFiles, MissingFilesAreFatal) {
    for (std::string missing : {"countries.csv", "relations.csv", "losses.csv"}) {
        // A fresh folder for each round, so that exactly one of the three files is missing.
        ThreeCountries t;
        // The constructor has just written the file, so it has to be removed between construction
        // and loading.
        std::filesystem::remove(t.folder.Path("data/scenarios/Three/" + missing));
        CapturedLog log;
        try {
            t.Load();
            ADD_FAILURE() << missing;
        } catch (const FatalError& e) {
            // The log keeps its own line; the line the player reads names the file.
            EXPECT_TRUE(log.Contains(L"Blad otwarcia pliku! (nie istnieje?)"));
            EXPECT_NE(e.line.find(L"data\\scenarios\\Three\\" + DecodeUtf8(missing)), std::wstring::npos)
                << EncodeUtf8(e.line);
            EXPECT_EQ(e.code, 1);
        }
    }
}

TEST(CountryFiles, FlagsComeFromTheScenarioThenTheGame) {
    std::map<std::wstring, int> loaded;
    CountryTextureLoader previous = SetCountryTextureLoader([&](const std::wstring& path, eCountryPicture kind) {
        loaded[path] = kind == eCountryPicture::kFlag ? 1 : 2;
        return static_cast<TextureHandle>(loaded.size());
    });
    {
        ThreeCountries t;
        // Arland has a flag in both places and the scenario's must win; Borvia has just the
        // game's. Cestria has a unit sheet but no flag, which sets up the default flag check.
        t.folder.Put("data/scenarios/Three/Flags/Arland.png", "png");
        t.folder.Put("data/gfx/Flags/Arland.png", "png");
        t.folder.Put("data/gfx/Flags/Borvia.png", "png");
        t.folder.Put("data/gfx/[UnitsSkin]Counters/units_Cestria.png", "png");
        t.Load();
        EXPECT_EQ(loaded, (std::map<std::wstring, int>{{L"data\\scenarios\\Three\\Flags\\Arland.png", 1},
                                                       {L"data\\gfx\\Flags\\Borvia.png", 1},
                                                       {L"data\\gfx\\[UnitsSkin]Counters\\units_Cestria.png", 2}}));
        EXPECT_TRUE(t.countries[0].flagTexture.IsSet());
        EXPECT_FALSE(t.countries[2].flagTexture.IsSet());
        SetDefaultFlagTexture(77);
        EXPECT_EQ(t.countries[2].GetFlagTexture(), 77u);
        // The default flag is set through a free function and outlives this test's objects, so it
        // is put back for later tests.
        SetDefaultFlagTexture(kNoTexture);

        // The unit sheet takes the country's name; setting the skin name only loads it again.
        loaded.clear();
        t.folder.Put("data/gfx/[UnitsSkin]Counters/units_Alpha.png", "png");
        cCountry alpha;
        alpha.SetName(L"Alpha");
        alpha.SetSkinName(L"Beta");
        EXPECT_EQ(alpha.skinName, L"Beta");
        // The map is keyed by path, so loading the same sheet again leaves a single entry. A sheet
        // looked up under Beta would have no file here.
        EXPECT_EQ(loaded, (std::map<std::wstring, int>{{L"data\\gfx\\[UnitsSkin]Counters\\units_Alpha.png", 2}}));
        EXPECT_TRUE(alpha.unitSkinTexture.IsSet());

        // A name that is no plain path component loads no picture.
        loaded.clear();
        cCountry evil;
        // From the game's Flags folder this path would lead back to Arland.png, which exists. An
        // empty map therefore shows that the name was refused, not that the file was missing.
        evil.SetName(L"../Flags/Arland");
        evil.LoadFlag(L"Three");
        EXPECT_TRUE(loaded.empty());
    }
    // The inner block has ended, so the countries are gone before the earlier loader returns.
    SetCountryTextureLoader(previous);
}

TEST(CountryFiles, EachCountryHoldsTheScenarioConstants) {
    const std::string demo = std::string(BRV_GAME_DIR) + "/data/scenarios/Europe1939/consts.csv";
    // The test needs the built game data and is skipped, not failed, where that file is absent.
    if (!std::filesystem::exists(demo)) GTEST_SKIP() << "the scenario consts.csv is not built";
    // The shipped constants research navies to 5 and nuclear weapons to 3: Arland's levels stay within them.
    std::string countries = Fixture("countries.csv");
    // The search text includes the value after the levels, so it finds the whole run of seven and
    // not a similar stretch elsewhere.
    const size_t levels = countries.find("1;2;3;4;5;6;7;123.500000");
    ASSERT_NE(levels, std::string::npos);
    // Replaces the 13 characters "1;2;3;4;5;6;7" and leaves the rest of the row alone: the sixth
    // level drops from 6 to 5 and the seventh from 7 to 3.
    countries.replace(levels, 13, "1;2;3;4;5;5;3");
    ThreeCountries t(countries);
    t.folder.Put("data/scenarios/Three/consts.csv", ReadBytes(demo));
    t.Load();
    // The same file is loaded a second time on its own, as the yardstick for each country's slots.
    cScenarioConstants fromFile;
    ASSERT_TRUE(fromFile.Load(L"Three", false));
    for (const auto& country : t.countries)
        for (int slot = 0; slot < cScenarioConstants::kSlotCount; ++slot) ASSERT_EQ(country->constants.Int(slot), fromFile.Int(slot)) << slot;
    EXPECT_NE(t.countries[0].constants.Int(19), 4242);  // not the global block
}

TEST(CountryFiles, WritersReportAFolderTheyCannotWrite) {
    ThreeCountries t;
    t.Load();
    // A folder that cannot be written gives false from each writer, not a fatal exit, so the
    // caller decides what follows.
    EXPECT_FALSE(WriteCountries(L"data\\save\\missing", t.countries));
    EXPECT_FALSE(WriteRelations(L"data\\save\\missing", t.countries, t.relations));
    EXPECT_FALSE(WriteLosses(L"data\\save\\missing", t.countries, t.relations));
    EXPECT_TRUE(t.log.Contains(L"Error opening file for writing"));
}

TEST(CountryFiles, UnitTypeNamesAndViewPosition) {
    cCountry c;
    // Before a name has been set the getter returns null; afterwards a type without a name gives
    // "Unknown".
    EXPECT_EQ(c.GetUnitTypeName(3), nullptr);
    c.SetUnitTypeName(16, L"Harbour");
    c.SetUnitTypeName(10, L"Carrier");
    c.SetUnitTypeName(17, L"ignored");
    // The getter takes a unit type, not the setter's slot: type 60 finds the name put in slot 16
    // and type 40 the one in slot 10.
    ASSERT_NE(c.GetUnitTypeName(60), nullptr);
    EXPECT_EQ(*c.GetUnitTypeName(60), L"Harbour");
    EXPECT_EQ(*c.GetUnitTypeName(40), L"Carrier");
    EXPECT_EQ(*c.GetUnitTypeName(7), L"Unknown");
    // A new country looks from (0, 0, -100) until a position is set.
    EXPECT_EQ(c.GetViewPosition(), (std::array<float, 3>{0.0f, 0.0f, -100.0f}));
    c.SetViewPosition(1.0f, 2.0f, -50.0f);
    EXPECT_EQ(c.GetViewPosition(), (std::array<float, 3>{1.0f, 2.0f, -50.0f}));
}
