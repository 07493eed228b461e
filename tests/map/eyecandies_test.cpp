// Map decorations: the per-skin table and its fallback, reloading, bad and off-map entries, random bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "framework/texture.h"
#include "kit/text_codec.h"
#include "map/hex_map.h"
#include "platform/render.h"

namespace {

// Runs the decoration loader of a 4 by 3 map on small tables written to a scratch folder, then
// checks the decorations the map holds and the log lines. The fixture puts a one-pixel texture in
// slot 16, because without it the loader returns false before it logs anything. Tests write a
// table, start a log capture and then load, so the capture holds just the lines of that load.
class EyecandiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseRecordingBackend(64, 64);
        const uint32_t pixel = 0xFFFFFFFFu;
        gTextureSlots[16].texture = CreateTextureFromPixels(1, 1, &pixel, 1);
        map.Reset(4, 3);
        folder = DecodeUtf8(dir.path().string());
    }
    // The texture goes before the backend that it was created on.
    void TearDown() override {
        gTextureSlots[16].Release();
        DropBackend();
    }
    void Write(const std::string& name, const std::string& text) { WriteBytes(dir / name, text); }
    // The loaders' call: the skin's table first, the common one when it is missing.
    bool LoadForSkin(const std::wstring& skin) {
        // The common table is read only when the first call returns false, so the two tables are
        // not merged.
        return map.LoadEyecandies(folder, &skin) || map.LoadEyecandies(folder, nullptr);
    }

    TempDir dir;
    std::wstring folder;
    cMap map;
};

TEST_F(EyecandiesTest, SkinTableFirstThenTheCommonOneWithItsLoggedLine) {
    Write("eyecandies_Normal.csv", "1;1;39;2;0;2;1;2;2\r\n");
    Write("eyecandies.csv", "0;0;10;1;0;1;1;1;2\n");
    {
        CapturedLog log;
        ASSERT_TRUE(LoadForSkin(L"Normal"));
        EXPECT_FALSE(log.Contains(L"ERROR"));
    }
    // The first two fields of an entry are column and row, the third is the layer.
    EXPECT_EQ(map.Eyecandy(1, 1).layer, 39);
    EXPECT_EQ(map.Eyecandy(1, 1).cells[1], (std::array<int, 2>{335, 168}));
    // Layer 100 marks a hex without a decoration; the common table's entry for (0,0) was not read.
    EXPECT_EQ(map.Eyecandy(0, 0).layer, 100);
    // Another skin: its missing table is logged with the path, the common table is read, and the
    // decorations of the first table are gone.
    CapturedLog log;
    ASSERT_TRUE(LoadForSkin(L"Winter"));
    EXPECT_TRUE(log.Contains(L"ERROR unable to load eyecandies data:"));
    EXPECT_TRUE(log.Contains(L"eyecandies_Winter.csv"));
    EXPECT_EQ(map.Eyecandy(1, 1).layer, 100);
    EXPECT_FLOAT_EQ(map.Eyecandy(1, 1).depth, -1.0f);
    EXPECT_EQ(map.Eyecandy(0, 0).layer, 10);
}

TEST_F(EyecandiesTest, NoSheetNoTableAndNothingLogged) {
    // The table itself is good, so the false result comes from the released texture.
    Write("eyecandies.csv", "0;0;10;1;0;1;1;1;2\n");
    gTextureSlots[16].Release();
    CapturedLog log;
    EXPECT_FALSE(map.LoadEyecandies(folder, nullptr));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(EyecandiesTest, BadEntriesAreLoggedAndSkipped) {
    struct sCase {
        const char* line;
        const wchar_t* logged;
    };
    // In order: seven fields instead of nine, a row that is no number, a last field too large for
    // a 32-bit int, a column past the last one (3), and a negative column.
    const sCase cases[] = {
        {"0;0;10;1;0;1;1", L"WARNING incorrect entry in"},
        {"0;x;10;1;0;1;1;1;2", L"ERROR incorrect entry data format:"},
        {"1;0;10;1;0;1;1;1;99999999999", L"ERROR incorrect entry data format:"},
        {"4;0;10;1;0;1;1;1;2", L"WARNING eyecandies entry off the map (4,0)"},
        {"-1;2;10;1;0;1;1;1;2", L"WARNING eyecandies entry off the map (-1,2)"},
    };
    for (const sCase& c : cases) {
        Write("eyecandies.csv", std::string("# header\r\n\r\n") + c.line + "\r\n3;2;5;1;0;1;1;1;2\r\n");
        CapturedLog log;
        ASSERT_TRUE(map.LoadEyecandies(folder, nullptr)) << c.line;
        EXPECT_TRUE(log.Contains(c.logged)) << c.line;
        EXPECT_EQ(map.Eyecandy(3, 2).layer, 5) << c.line;  // the good entry after it is read
        // Exactly one decorated hex means that the bad entry left nothing behind, not even on
        // another hex.
        int set = 0;
        for (const sEyecandy& e : map.Eyecandies()) set += e.layer != 100;
        EXPECT_EQ(set, 1) << c.line;
    }
}

TEST_F(EyecandiesTest, ExtremeLayersStayNumbers) {
    // The two ends of the 32-bit int range: negating the lower one in int would overflow. A higher
    // layer gives a smaller depth.
    Write("eyecandies.csv", "0;0;2147483647;1;0;1;1;1;2\n1;0;-2147483648;-2147483648;0;1;1;1;2\n");
    ASSERT_TRUE(map.LoadEyecandies(folder, nullptr));
    EXPECT_LT(map.Eyecandy(0, 0).depth, 0.5f);
    EXPECT_GT(map.Eyecandy(1, 0).depth, 1.0f);
}

TEST_F(EyecandiesTest, RandomBytesNeverCrash) {
    // A fixed default seed keeps runs repeatable; the environment variable replaces it, and a
    // failure prints the seed and round.
    unsigned seed = 24u;
    if (const char* fixed = std::getenv("BRV_FUZZ_SEED")) seed = static_cast<unsigned>(std::strtoul(fixed, nullptr, 10));
    std::mt19937 rng(seed);
    // Repeated separators and line ends make rows with several fields more likely than uniform
    // bytes would.
    const std::string alphabet = "0123456789;;;;-+ #\r\n\nx\xff";
    for (int round = 0; round < 200; ++round) {
        std::string bytes;
        const int length = std::uniform_int_distribution<int>(0, 300)(rng);
        // Odd rounds use arbitrary bytes, even rounds the table's own characters.
        for (int i = 0; i < length; ++i)
            bytes += round % 2 ? static_cast<char>(rng() & 0xFF) : alphabet[rng() % alphabet.size()];
        Write("eyecandies.csv", bytes);
        CapturedLog log;
        // Either result is fine here; the list must still have one entry per hex, 4 * 3 = 12.
        map.LoadEyecandies(folder, nullptr);
        ASSERT_EQ(map.Eyecandies().size(), 12u) << "seed " << seed << " round " << round;
    }
}

TEST_F(EyecandiesTest, MapWithoutHexesHasNoDecorations) {
    // Replaces the fixture's map while the texture stays loaded, so this failure is logged, unlike
    // the one without a sheet.
    map.Reset(0, 0);
    CapturedLog log;
    EXPECT_FALSE(map.LoadEyecandies(folder, nullptr));
    EXPECT_TRUE(map.Eyecandies().empty());
    EXPECT_FALSE(log.Lines().empty());
}

}  // namespace
