// The preferences: defaults, limits and conversions of every key, and Settings.ini written back.
#include <gtest/gtest.h>

#include <climits>
#include <limits>

#include "framework/preferences.h"
#include "framework/sound_effects.h"
#include "framework/string_base.h"
#include "kit/game_lock.h"
#include "kit/text_codec.h"
#include "test_support.h"

namespace {

// The settings are globals, so the built-in values are restored both before and after each use;
// otherwise one test's values would leak into the next. The path is built from dir, which must
// therefore be declared first.
struct SettingsFixture {
    TempDir dir;
    std::string path = dir / "Settings.ini";
    CapturedLog log;

    SettingsFixture() { Settings::ResetToBuiltIns(); }
    ~SettingsFixture() { Settings::ResetToBuiltIns(); }
    // Writes the bytes exactly as given, line ends included, and loads them from a real file, the
    // same one that SaveZoom later writes back.
    bool Load(const std::string& bytes) {
        WriteBytes(path, bytes);
        return Settings::Load(DecodeUtf8(path));
    }
};

std::string Shipped() { return ReadBytes(std::string(BRV_SOURCE_DIR) + "/data/Settings.ini"); }

}  // namespace

TEST(Preferences, EmptyFileTakesEveryDefaultAndSavesEveryKeyInOrder) {
    SettingsFixture f;
    // An empty file is not the same as a missing one. Here each lacking key takes its file
    // default, such as fog 0, volume 1 and delays of 1000; without a file the built-ins stay, with
    // fog 3, volume 0 and delays of 0.
    ASSERT_TRUE(f.Load(""));
    EXPECT_EQ(gResolutionX, 1024);
    EXPECT_EQ(gResolutionY, 768);
    EXPECT_TRUE(gWindowed);
    EXPECT_EQ(gFrameDelay, 0);
    EXPECT_TRUE(gShowUnit && gShowUnitName && gDynamicAppearance && gShowGrid && gShowCityName && gShowAPLeft &&
                gShowWeather && gShowSeaZoneName && gShowSeaZonesBorders && gShowAlliesActions);
    EXPECT_EQ(gUnitsSkin, L"Counters");
    EXPECT_EQ(gMapSkin, L"Normal");
    EXPECT_FLOAT_EQ(gZoomLevel, 1.0f);
    EXPECT_EQ(gOwnershipMode, 0);
    EXPECT_EQ(gMapMode, 0);
    EXPECT_EQ(gBorderMode, 0);
    EXPECT_EQ(gBorderColor, 0xFFFFFFFFu);
    EXPECT_EQ(gFogOfWar, 0);
    EXPECT_EQ(gMinimapOwnershipMode, 0);
    EXPECT_FALSE(gSkipEndTurnConfirmation);
    EXPECT_EQ(gSeaBattleTimeout, 2);
    EXPECT_FLOAT_EQ(gMusicVolume, 1.0f);
    EXPECT_FLOAT_EQ(gSfxVolume, 1.0f);
    for (float delay : gDelays) EXPECT_FLOAT_EQ(delay, 1000.0f);
    EXPECT_EQ(gStringBase.GetLanguageCode(), L"ENG");
    EXPECT_TRUE(f.log.Contains(L"Loading settings..."));

    // Despite its name this writes the whole file, each key with its current value, which is what
    // makes the comparison with the shipped file possible.
    ASSERT_TRUE(Settings::SaveZoom());
    // The shipped file is exactly what the program writes, but for its frame limit, screen, the drawing of
    // the front (the border mode, then the map's ownership mode: each the first of its text), the computer's
    // short pauses, the player's own combat result, which waits for a click, and the fog of war.
    std::string expected = Shipped();
    for (auto [shipped, written] : {std::pair<std::string, std::string>{"FPSLimit = 60", "FPSLimit = 0"},
                                    {"Mode = 1", "Mode = 0"},
                                    {"OwnershipMode = 1", "OwnershipMode = 0"},
                                    {"ResolutionX = 1280", "ResolutionX = 1024"},
                                    {"ResolutionY = 720", "ResolutionY = 768"},
                                    {"AICombatAfter = 300", "AICombatAfter = 1000"},
                                    {"AICombatBefore = 300", "AICombatBefore = 1000"},
                                    {"AIDeployAfter = 200", "AIDeployAfter = 1000"},
                                    {"AIDeployBefore = 100", "AIDeployBefore = 1000"},
                                    {"AIMoveAfter = 100", "AIMoveAfter = 1000"},
                                    {"AIMoveBefore = 200", "AIMoveBefore = 1000"},
                                    {"AIMoveBetween = 50", "AIMoveBetween = 1000"},
                                    {"AIReplacementAfter = 100", "AIReplacementAfter = 1000"},
                                    {"AIReplacementBefore = 0", "AIReplacementBefore = 1000"},
                                    {"HumanCombatResult = -1000", "HumanCombatResult = 1000"},
                                    {"FogOfWar = 3", "FogOfWar = 0"}}) {
        // The first match is replaced, so the order inside the file matters: "Mode = 1" is also
        // the end of "OwnershipMode = 1", and the border's line has to come before that one.
        size_t at = expected.find(shipped);
        // A shipped value that changes without its pair above stops the test here, naming the
        // text, before replace() would throw on npos.
        ASSERT_NE(at, std::string::npos) << shipped;
        expected.replace(at, shipped.size(), written);
    }
    EXPECT_EQ(ReadBytes(f.path), expected);
}

TEST(Preferences, ShippedFileReloadsUnchanged) {
    SettingsFixture f;
    ASSERT_TRUE(f.Load(Shipped()));
    // 1000 / 60 in whole milliseconds: 16.
    EXPECT_EQ(gFrameDelay, 16);
    // A newcomer sees the front from the start: the borders of control and the controllers' colours.
    EXPECT_EQ(gBorderMode, 1);
    EXPECT_EQ(gOwnershipMode, 1);
    // A newcomer plays under the fog of war, with the range a game without Settings.ini has.
    EXPECT_EQ(gFogOfWar, 3);
    ASSERT_TRUE(Settings::SaveZoom());
    // Compared byte for byte, so key order, spacing and line ends of the shipped file have to
    // follow the writer.
    EXPECT_EQ(ReadBytes(f.path), Shipped());
}

// With some twenty computer countries a turn holds hundreds of shown moves, deployments and replacements: the
// shipped pauses keep each of them short enough that the computer's turn does not keep a newcomer waiting,
// and the combat results still show.
TEST(Preferences, TheShippedDelaysKeepTheComputersActionsShort) {
    SettingsFixture f;
    ASSERT_TRUE(f.Load(Shipped()));
    // Row i of the table describes gDelays[i], so the index found by key serves both. An unknown
    // key is reported as a failure because the 0 returned would pass the upper limits below.
    auto delay = [](std::string_view key) {
        for (size_t i = 0; i < kDelayCount; ++i)
            if (key == DelaySettingsTable[i].iniKey) return gDelays[i];
        ADD_FAILURE() << key;
        return 0.0f;
    };
    // With the shipped values a move takes 200 + 5 * 50 + 100 = 550, an attack 2 * 300 + 300 =
    // 900, a deployment 100 + 200 = 300 and a replacement 0 + 100 = 100. The deployment sits
    // exactly at its limit, so raising either of its pauses fails the test.
    const struct {
        const char* action;
        float milliseconds;
        float atMost;
    } actions[] = {
        {"a shown move of five hexes",
         delay("Delay/AIMoveBefore") + 5 * delay("Delay/AIMoveBetween") + delay("Delay/AIMoveAfter"), 600},
        {"a shown attack", 2 * delay("Delay/AICombatBefore") + delay("Delay/AICombatAfter"), 1000},
        {"a deployment", delay("Delay/AIDeployBefore") + delay("Delay/AIDeployAfter"), 300},
        {"a replacement", delay("Delay/AIReplacementBefore") + delay("Delay/AIReplacementAfter"), 200},
    };
    for (const auto& action : actions) EXPECT_LE(action.milliseconds, action.atMost) << action.action;
    EXPECT_GE(delay("Delay/AICombatResult"), 1000) << "a computer's combat result shows long enough to read";
    // A negative delay means waiting for a click instead of a time, so the sign is checked and not
    // the size.
    EXPECT_LT(delay("Delay/HumanCombatResult"), 0) << "the player's own combat result stays until a click";
}

TEST(Preferences, OnlyTheDebugSettingTurnsTheLockTracesOnAndItIsNeverWritten) {
    const struct {
        const char* text;
        bool tracing;
    } cases[] = {{"", false}, {"[Debug]\r\nTraceGameLock = false\r\n", false},
                 {"[Debug]\r\nTraceGameLock = true\r\n", true}, {"[Debug]\r\nTraceGameLock = yes\r\n", true}};
    for (const auto& c : cases) {
        SettingsFixture f;
        ASSERT_TRUE(f.Load(Shipped() + c.text));
        EXPECT_EQ(GameLockTracing(), c.tracing) << c.text;
        ASSERT_TRUE(Settings::SaveZoom());
        // The key is in the saved file just when the loaded text had it: a player's own line
        // survives saving, and none is added for those without it.
        EXPECT_EQ(ReadBytes(f.path).find("TraceGameLock") != std::string::npos, *c.text != 0) << c.text;
    }
    // The fixture of the last case, which turned tracing on, has been destroyed by now and has
    // reset it.
    EXPECT_FALSE(GameLockTracing());  // the built-ins again
}

TEST(Preferences, MissingFileKeepsBuiltInsButOpensAScreen) {
    SettingsFixture f;
    // The fixture only makes the path; nothing has been written there, so opening fails.
    EXPECT_FALSE(Settings::Load(DecodeUtf8(f.path)));
    EXPECT_TRUE(f.log.Contains(L"ERROR during opening INI file"));
    // The screen size is the exception to keeping the built-ins, as a window needs a usable size
    // even when no settings were read.
    EXPECT_EQ(gResolutionX, Settings::kDefaultResolutionX);
    EXPECT_EQ(gResolutionY, Settings::kDefaultResolutionY);
    EXPECT_TRUE(gWindowed);
    EXPECT_EQ(gFogOfWar, 3);
    EXPECT_EQ(gBorderMode, 2);
    EXPECT_FLOAT_EQ(gMusicVolume, 0.0f);
    EXPECT_FLOAT_EQ(gSfxVolume, 0.0f);
    for (float delay : gDelays) EXPECT_FLOAT_EQ(delay, 0.0f);
    EXPECT_FALSE(gShowCityName);
    // Saving is refused after a failed load, and no file is created as a side effect.
    EXPECT_FALSE(Settings::SaveZoom());
    EXPECT_FALSE(std::filesystem::exists(f.path));
}

TEST(Preferences, Conversions) {
    // The delay is 1000 / value in whole milliseconds. Above 1000 the division gives 0, and zero
    // or a negative limit also gives 0, so there is no division by zero.
    struct Fps {
        int value, delay;
    } fps[] = {{60, 16}, {1000, 1}, {1001, 0}, {0, 0}, {-5, 0}, {1, 1000}};
    for (const Fps& c : fps) EXPECT_EQ(Settings::FrameDelayOf(c.value), c.delay) << c.value;
    EXPECT_EQ(Settings::BorderColorOf(128, 255, 0, 0), 0x80FF0000u);
    // The channels are shifted and added: a red of 256 is 256 << 16 = 0x01000000, which carries
    // into alpha.
    EXPECT_EQ(Settings::BorderColorOf(0, 256, 0, 0), 0x01000000u);
    // 0xFFFFFF00 + 0x100 is 0x100000000, and its low 32 bits are 0.
    EXPECT_EQ(Settings::BorderColorOf(255, 255, 255, 256), 0x00000000u);  // wraps, no clamping
    // 75.3 is rounded up to 76. The loop below checks that this rounding does not turn the tiny
    // float error of a whole percentage into one percent more.
    EXPECT_EQ(Settings::ZoomPercentOf(0.753f), 76);
    // Reading n and saving gives n back for every zoom a player can have.
    for (int n = 1; n <= 1000; ++n) EXPECT_EQ(Settings::ZoomPercentOf(static_cast<float>(n) / 100.0f), n) << n;
}

TEST(Preferences, FileValuesAndLimits) {
    SettingsFixture f;
    ASSERT_TRUE(f.Load("[Main]\r\nResolutionX = 1280\r\nResolutionY = 1024\r\nFullscreen = yes\r\nFPSLimit = 60\r\n"
                       "[MapDisplay]\r\nZoom = 150\r\nMode = 7\r\nShowGrid = TRUE\r\nSkin = Winter\r\n"
                       "[Border]\r\nColorA = 128\r\nColorR = 255\r\nColorG = 0\r\nColorB = 0\r\n"
                       "[InterfaceSettings]\r\nConfirmEndTurn = false\r\n"
                       "[Delay]\r\nHumanMoveBetween = 120\r\nControlHint = -1\r\n[Audio]\r\nMusicVolume = 55\r\n"));
    EXPECT_EQ(gResolutionX, 1280);
    EXPECT_EQ(gResolutionY, 1024);
    // "yes" turns on Fullscreen, whose default is off, while the upper-case TRUE turns off
    // ShowGrid, whose default is on. In both cases a word other than lower-case true or false
    // gives the opposite of the default.
    EXPECT_FALSE(gWindowed);
    EXPECT_EQ(gFrameDelay, 16);
    EXPECT_FLOAT_EQ(gZoomLevel, 1.5f);
    // 7 is cut to the highest map mode, 2.
    EXPECT_EQ(gMapMode, 2);
    EXPECT_FALSE(gShowGrid);
    EXPECT_EQ(gMapSkin, L"Winter");
    EXPECT_EQ(gBorderColor, 0x80FF0000u);
    // The file asks whether to confirm and the variable whether to skip, so the value is inverted
    // on loading.
    EXPECT_TRUE(gSkipEndTurnConfirmation);
    // Indexes follow the rows of DelaySettingsTable: 14 is HumanMoveBetween and 0 is ControlHint.
    // Row 6 is not in the text and takes the default, so a row inserted in the table breaks these
    // numbers.
    EXPECT_FLOAT_EQ(gDelays[14], 120.0f);
    EXPECT_FLOAT_EQ(gDelays[0], -1.0f);
    EXPECT_FLOAT_EQ(gDelays[6], 1000.0f);
    EXPECT_FLOAT_EQ(gMusicVolume, 0.55f);
    // A lacking key takes its default and is written at its place.
    EXPECT_EQ(gFogOfWar, 0);
    gZoomLevel = 0.753f;
    ASSERT_TRUE(Settings::SaveZoom());
    std::string saved = ReadBytes(f.path);
    EXPECT_NE(saved.find("\r\n[Gameplay]\r\nFogOfWar = 0\r\nShowAlliesActions = true\r\n"), std::string::npos);
    EXPECT_NE(saved.find("\r\nZoom = 76\r\n"), std::string::npos);
}

TEST(Preferences, LowMapModeStaysAndUnusableScreenIsReplaced) {
    SettingsFixture f;
    ASSERT_TRUE(f.Load("[Main]\r\nResolutionX = 0\r\nResolutionY = -20\r\n[MapDisplay]\r\nMode = -3\r\n"));
    // The map mode is limited only from above; a negative one is kept as it is.
    EXPECT_EQ(gMapMode, -3);
    EXPECT_EQ(gResolutionX, Settings::kDefaultResolutionX);
    EXPECT_EQ(gResolutionY, Settings::kDefaultResolutionY);
}

TEST(Preferences, ExtremeValuesAreHeldWhereTheyBecomeIntegers) {
    // Each value in every numeric key; what the game later turns into integers must fit them.
    const char* extremes[] = {"-2147483648", "2147483647", "300000000", "-1", "1e30", "-99999999999"};
    for (const char* value : extremes) {
        SCOPED_TRACE(value);
        SettingsFixture f;
        std::string text = "[Main]\r\nResolutionX = " + std::string(value) + "\r\nResolutionY = " + value +
                           "\r\nFPSLimit = " + value + "\r\n[MapDisplay]\r\nZoom = " + value + "\r\nMode = " + value +
                           "\r\n[Border]\r\nColorA = " + value + "\r\nColorR = " + value + "\r\n[Audio]\r\nMusicVolume = " +
                           value + "\r\nSFXVolume = " + value + "\r\n[Delay]\r\n";
        // The keys read "Delay/Name", and substr(6) drops "Delay/", since the section header is
        // already in the text.
        for (const sDelaySetting& row : DelaySettingsTable)
            text += std::string(row.iniKey).substr(6) + " = " + value + "\r\n";
        ASSERT_TRUE(f.Load(text));
        EXPECT_GE(gMusicVolume, 0.0f);
        EXPECT_LE(gMusicVolume, 1.0f);
        EXPECT_GE(gSfxVolume, 0.0f);
        EXPECT_LE(gSfxVolume, 1.0f);
        // Hundredths of a decibel: -10000 stands for silence and 0 for full volume, so the result
        // must never be positive.
        int millibels = SfxVolumeMillibels();
        EXPECT_GE(millibels, -10000);
        EXPECT_LE(millibels, 0);
        for (float delay : gDelays) {
            EXPECT_GE(delay, static_cast<float>(Settings::kMinDelay));
            EXPECT_LE(delay, static_cast<float>(Settings::kMaxDelay));
        }
        EXPECT_GE(gFrameDelay, 0);
        EXPECT_LE(gFrameDelay, 1000);
        EXPECT_GT(gResolutionX, 0);
        EXPECT_GT(gResolutionY, 0);
        EXPECT_LE(gMapMode, 2);
        // The zoom goes back into the file as it came, but for the float's precision.
        ASSERT_TRUE(Settings::SaveZoom());
        // The float holds the percentage divided by 100. Near 2147483647 / 100 neighbouring floats
        // are 2 apart, so rounding can be off by 1, which is 100 once multiplied back. Comparing
        // with ParseIniInteger leaves it to the parser what "1e30" means.
        EXPECT_NEAR(gSettingsIni.GetInteger("MapDisplay/Zoom", 0), ParseIniInteger(value), 100.0) << gZoomLevel;
    }
    // Every value a player can set stays as it is.
    for (int percent = 0; percent <= 100; ++percent) EXPECT_FLOAT_EQ(Settings::VolumeOf(percent), percent / 100.0f);
    for (int ms = -1000; ms <= 20000; ms += 1000) EXPECT_FLOAT_EQ(Settings::DelayOf(ms), static_cast<float>(ms));
    EXPECT_FLOAT_EQ(Settings::DelayOf(INT_MAX), static_cast<float>(Settings::kMaxDelay));
    EXPECT_FLOAT_EQ(Settings::DelayOf(INT_MIN), static_cast<float>(Settings::kMinDelay));
    // Converting a float outside the range of int is undefined in C++, so the result is held at
    // the nearest end, and NaN, which has no nearest end, gives INT_MIN.
    EXPECT_EQ(Settings::ZoomPercentOf(1e30f), INT_MAX);
    EXPECT_EQ(Settings::ZoomPercentOf(-1e30f), INT_MIN);
    EXPECT_EQ(Settings::ZoomPercentOf(std::numeric_limits<float>::quiet_NaN()), INT_MIN);
    // NaN fails every ordered comparison, so it could slip through a plain range check; it has to
    // come out as silence.
    gSfxVolume = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(SfxVolumeMillibels(), -10000);
    gSfxVolume = 1e30f;
    EXPECT_EQ(SfxVolumeMillibels(), 0);
    // The last lines set gSfxVolume with no fixture alive to restore it, so the reset is made by
    // hand.
    Settings::ResetToBuiltIns();
}

TEST(Preferences, DelayTableLabelsHaveEnglishTexts) {
    std::string source = ReadBytes(std::string(BRV_SOURCE_DIR) + "/data/lang_ENG.txt");
    std::vector<sStringRecord> records;
    std::string error;
    ASSERT_TRUE(ParseStringSource(source, records, error)) << error;
    for (const sDelaySetting& row : DelaySettingsTable) {
        bool found = false;
        // The key has to exist and its text must not be empty; an entry with a blank text would
        // leave the delay without a label.
        for (const sStringRecord& record : records) found = found || (record.key == row.textKey && !record.text.empty());
        EXPECT_TRUE(found) << row.textKey;
    }
    // Each row owns three consecutive control ids.
    for (size_t i = 0; i < kDelayCount; ++i)
        for (size_t j = i + 1; j < kDelayCount; ++j)
            EXPECT_GE(std::abs(DelaySettingsTable[i].controlId - DelaySettingsTable[j].controlId), 3);
}
