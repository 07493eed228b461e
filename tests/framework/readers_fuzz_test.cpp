// Random bytes and truncations through every reader of tables, settings, texts and layouts: no crash,
// no out-of-bounds access (the sanitizers watch), no endless loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>

#include "kit/csv_reader.h"
#include "framework/gui_frame.h"
#include "framework/gui_layout.h"
#include "framework/preferences.h"
#include "framework/skins.h"
#include "framework/sound_effects.h"
#include "kit/ini_file.h"
#include "kit/md5.h"
#include "framework/string_base.h"
#include "kit/text_codec.h"
#include "test_support.h"

namespace {

// Runs the CSV, ini, string, layout, skin and settings readers on random, damaged and extreme
// input and checks limits on what they keep. The fuzz tests alternate random bytes with damaged
// copies of a small valid text, mostly written to a temporary directory and loaded from there. The
// last test is systematic instead: WithEachNumberReplaced puts one extreme into one number at a
// time. The generators have fixed seeds, so a failing case comes back on the next run. Skin tables
// and settings land in globals, so the last test resets depths and settings at its end.
constexpr int kCases = 300;

// Random bytes biased toward the characters the formats care about.
std::string RandomBytes(std::mt19937& rng, size_t maxLength) {
    // The list has 14 entries and no terminator; its '\0' is one of the bytes to draw. About one
    // byte in three comes from here, the others from all 256 values.
    static const char kSpecial[] = {';', '\r', '\n', '#', '[', ']', '=', '/', ' ', '\0', '%', '-', '0', '7'};
    std::string bytes(std::uniform_int_distribution<size_t>(0, maxLength)(rng), '\0');
    for (char& c : bytes)
        c = rng() % 3 == 0 ? kSpecial[rng() % sizeof kSpecial] : static_cast<char>(rng() % 256);
    return bytes;
}

// A truncation or a few flipped bytes of a valid file.
std::string Damage(std::mt19937& rng, std::string bytes) {
    // The remainder by size below would be undefined for empty input, so it goes back as it came.
    if (bytes.empty()) return bytes;
    if (rng() % 2 == 0) return bytes.substr(0, rng() % bytes.size());
    for (int i = 0; i < 4; ++i) bytes[rng() % bytes.size()] = static_cast<char>(rng() % 256);
    return bytes;
}

// Even n gives random bytes, odd n a damaged copy; maxLength bounds the random kind alone. A
// choice made by n % 4 == 0 in a test therefore falls on random bytes only, while n % 3 == 0 meets
// both kinds.
std::string Input(std::mt19937& rng, int n, const std::string& valid, size_t maxLength) {
    return n % 2 == 0 ? RandomBytes(rng, maxLength) : Damage(rng, valid);
}

// Numbers that break arithmetic made of file values: the ends of int, a value whose multiples leave it,
// a negative, one atoi reads as 1, and numbers beyond int.
const char* const kExtremeNumbers[] = {"-2147483648", "2147483647", "300000000", "-1",
                                       "1e30",        "-99999999999", "99999999999"};

// The valid text once for every number in it, that number replaced by `number`.
std::vector<std::string> WithEachNumberReplaced(const std::string& valid, const std::string& number) {
    std::vector<std::string> texts;
    for (size_t at = 0; at < valid.size();) {
        // A minus sign belongs to the number when a digit follows, so "-20" is replaced whole,
        // without leaving its sign behind.
        bool starts = (valid[at] >= '0' && valid[at] <= '9') || (valid[at] == '-' && at + 1 < valid.size() &&
                                                                  valid[at + 1] >= '0' && valid[at + 1] <= '9');
        bool inWord = at > 0 && ((valid[at - 1] >= 'A' && valid[at - 1] <= 'z') || valid[at - 1] == '_');
        if (!starts || inWord) {
            ++at;
            continue;
        }
        size_t end = at + 1;
        while (end < valid.size() && valid[end] >= '0' && valid[end] <= '9') ++end;
        // Each copy differs from the valid text in one number: "1;10" with "-1" gives "-1;10" and
        // "1;-1". A failure thus points at one field.
        texts.push_back(valid.substr(0, at) + number + valid.substr(end));
        at = end;
    }
    return texts;
}

// The upper bound is exclusive at 2^31 because INT_MAX has no exact float: a float that should
// hold it becomes 2147483648, which does not fit. A NaN fails the comparison and so counts as not
// fitting.
bool FitsInt(double value) { return value >= static_cast<double>(INT_MIN) && value < 2147483648.0; }

}  // namespace

// A file with a NUL is tried twice: first as it is, to see it refused, then with its NULs
// replaced, so that the other bytes still go through the parser. Without the second try such cases
// would test nothing but the refusal.
TEST(ReadersFuzz, CsvReader) {
    std::mt19937 rng(1234);
    TempDir dir;
    std::string path = dir / "t.csv";
    const std::string valid = "#ID;Name\r\n1;Berlin;;52\r\n2;Paris\r\n\r\n3;" + std::string(1200, 'x') + "\r\n4";
    for (int n = 0; n < kCases; ++n) {
        std::string bytes = Input(rng, n, valid, 2000);
        WriteBytes(path, bytes);
        // A NUL byte is no text of a table: the load ends naming it. The rest is read as the bytes around it.
        if (bytes.find('\0') != std::string::npos) {
            FatalAsException fatal;
            CapturedLog log;
            try {
                cCsvReader refused(DecodeUtf8(path));
                ADD_FAILURE() << "a NUL byte read";
            } catch (const FatalError& error) {
                EXPECT_NE(error.line.find(L": a NUL byte"), std::wstring::npos) << EncodeUtf8(error.line);
            }
            std::replace(bytes.begin(), bytes.end(), '\0', '\x01');
            WriteBytes(path, bytes);
        }
        cCsvReader reader(DecodeUtf8(path));
        ASSERT_TRUE(reader.IsOpened());
        size_t records = 0;
        while (!reader.AtEnd()) {
            reader.ReadRecord(n % 3 == 0);
            for (const std::wstring& field : reader.Fields()) ASSERT_LE(field.size(), cCsvReader::kMaxFieldBytes);
            // Each record has to use up at least one byte, so more records than bytes means the
            // reader stands still. For an empty file AtEnd() must hold at once.
            ASSERT_LE(++records, bytes.size()) << "no progress";
        }
        EXPECT_EQ(reader.ReadRecord(true), 0);
    }
}

// Compares the first save with the second, not with the input: the first save may rewrite damaged
// text, but from then on loading and saving must change nothing.
TEST(ReadersFuzz, IniFileSavesWhatItReloads) {
    std::mt19937 rng(5678);
    TempDir dir;
    std::string path = dir / "t.ini";
    const std::string valid = "; c\r\n[Main]\r\nFPSLimit = 60\r\n[Main-2]\r\nx = 1 ; y\r\ntop\r\n# end\r\n";
    for (int n = 0; n < kCases; ++n) {
        WriteBytes(path, Input(rng, n, valid, 600));
        cIniFile ini;
        ASSERT_TRUE(ini.Load(DecodeUtf8(path)));
        ini.GetInteger("Main/FPSLimit", 0);
        ini.GetBoolean("Gameplay/FogOfWar", true);
        ASSERT_TRUE(ini.Save());
        // Whatever came in, what was saved loads back to the same file.
        std::string saved = ReadBytes(path);
        cIniFile again;
        ASSERT_TRUE(again.Load(DecodeUtf8(path)));
        ASSERT_TRUE(again.Save());
        // Lists the keys that differ before the assertion below ends the test. A changed value
        // under the same key shows up only there.
        if (ReadBytes(path) != saved) {
            for (const auto& [key, entry] : ini.Entries())
                if (!again.Entries().contains(key)) ADD_FAILURE() << "lost " << testing::PrintToString(key);
            for (const auto& [key, entry] : again.Entries())
                if (!ini.Entries().contains(key)) ADD_FAILURE() << "new " << testing::PrintToString(key);
        }
        ASSERT_EQ(ReadBytes(path), saved) << n;
    }
}

TEST(ReadersFuzz, StringBase) {
    std::mt19937 rng(9012);
    TempDir dir;
    std::string valid;
    ASSERT_TRUE(WriteStringBase({{"a_key", L"Some text %s"}, {"other", L""}, {"third", L"\u017B\U0001F600"}}, valid));
    CapturedLog log;
    for (int n = 0; n < kCases; ++n) {
        std::string bytes = Input(rng, n, valid, 400);
        WriteBytes(dir / "lang_ENG.db", bytes);
        // Every fourth case expects a digest that does not match the file; Load must still return
        // true.
        cStringBase::SetExpectedDigest(n % 4 == 0 ? std::string(32, 'f') : Md5Hex(bytes));
        cStringBase base;
        ASSERT_TRUE(base.Load(dir / "lang_LANGID.db", true));
        // At most one entry for three bytes, plus one: a file of 10 bytes may give 10 / 3 + 1 = 4.
        ASSERT_LE(base.Size(), bytes.size() / 3 + 1);
        // Parses the same bytes apart from the loaded base. Repeated keys do no harm, since the
        // check only asks that the key is found.
        for (const sStringRecord& record : ParseStringBase(bytes)) ASSERT_NE(base.LookupText(record.key), nullptr);
    }
    // Whatever the writer accepts reads back the same.
    for (int n = 0; n < kCases; ++n) {
        std::vector<sStringRecord> records;
        for (int i = rng() % 5; i > 0; --i) {
            std::string key = RandomBytes(rng, 20);
            // NULs are taken out of the keys only; the texts stay as they decode and must come
            // back equal.
            std::erase(key, '\0');
            records.push_back({key, DecodeCp1252(RandomBytes(rng, 30))});
        }
        std::string bytes;
        ASSERT_TRUE(WriteStringBase(records, bytes));
        std::vector<sStringRecord> back = ParseStringBase(bytes);
        // Random keys may be empty or repeated, so the parser has to return each as its own
        // record, in the order written.
        ASSERT_EQ(back.size(), records.size());
        for (size_t i = 0; i < back.size(); ++i) {
            ASSERT_EQ(back[i].key, records[i].key);
            ASSERT_EQ(back[i].text, records[i].text);
        }
    }
}

TEST(ReadersFuzz, StringSource) {
    std::mt19937 rng(3456);
    const std::string valid = "# c\nkey_one = A \\n B\nkey_two = %s of %i\n";
    for (int n = 0; n < kCases; ++n) {
        std::vector<sStringRecord> records;
        std::string error;
        // A damaged source may still be valid, so success is accepted without a look at the
        // records; a refusal must come with a message.
        if (!ParseStringSource(Input(rng, n, valid, 300), records, error)) {
            EXPECT_FALSE(error.empty());
        }
    }
}

namespace {

// Whether the layout table loads; a table the reader refuses ends with its error line, which names the file.
bool LayoutLoads(const std::string& path) {
    // Both callers keep a FatalAsException alive around this call, as a refusal has to arrive here
    // as a FatalError.
    try {
        GuiLayout::Load(DecodeUtf8(path));
        return true;
    } catch (const FatalError& error) {
        // EXPECT, because an ASSERT macro needs a function returning void. The name is fixed, so
        // callers must write the table as GUI_1x1.csv.
        EXPECT_NE(error.line.find(L"GUI_1x1.csv"), std::wstring::npos) << EncodeUtf8(error.line);
        return false;
    }
}

}  // namespace

TEST(ReadersFuzz, LayoutFile) {
    std::mt19937 rng(7890);
    TempDir dir;
    CapturedLog log;
    std::string path = dir / "GUI_1x1.csv";
    const std::string valid = "# rects\r\n5;10;20;30;40\r\n315;1;2;3;4\r\n1499;1;1;1;1\r\n# fonts\r\n"
                              "1;Face;16;50;255;255;255;0;0;0\r\n7;F;20;50;1;2;3;4;5;6\r\n";
    FatalAsException fatal;
    for (int n = 0; n < kCases; ++n) {
        WriteBytes(path, Input(rng, n, valid, 3000));
        // A field that is no number ends the start, naming it: a refusal is an answer too.
        if (!LayoutLoads(path)) continue;
        for (const sFontRecord& font : GuiLayout::Fonts()) ASSERT_LE(font.face.size(), 999u);
    }
}

// Every number of every clamped field at each extreme, so that the sanitizers see any arithmetic that
// overflows, and the values the game turns into integers are checked to fit.
TEST(ReadersFuzz, ExtremeNumbersInEveryField) {
    TempDir dir;
    CapturedLog log;
    FatalAsException fatal;
    const std::string layout = "# rects\r\n1;10;20;30;40\r\n58;1000;0;100;110\r\n315;100;200;50;60\r\n"
                               "# fonts\r\n1;Face;16;50;255;255;255;0;0;0\r\n7;F;20;75;1;2;3;4;5;6\r\n";
    const std::string depths = "# depths\r\n10\r\n45\r\n0\r\n";
    std::string appearance = "#AP;1;2;30;20;Ap Face;11;50;255;255;255;0;0;0\r\n100\r\n";
    for (int e = 0; e < 6; ++e) appearance += "0;0;166;166\r\n1;2;16;16\r\n";
    appearance += "-20;128;206;26;Name;18;70;255;255;235;0;0;0\r\n5;5;0;10;F;10;50;1;1;1;0;0;0\r\n0;0;0;0\r\n"
                  "12;12;38;25\r\n0;0;0;0\r\n#\r\n";
    std::string land = "Land\r\n100\r\n";
    for (int p = 0; p < 9; ++p) land += "10;1;8;9\r\n2;2;16;16\r\n";
    land += "1;2;30;10;Face A;12;50;255;0;0;1;2;3\r\n5;6;7;8;Face B;13;70;0;255;0;4;5;6\r\n0;0;0;0\r\n"
            "28;40;32;21\r\n20;33;128;100\r\n";
    std::string settings = "[Main]\r\nResolutionX = 1280\r\nResolutionY = 720\r\nFPSLimit = 60\r\n"
                           "[MapDisplay]\r\nZoom = 100\r\nMode = 1\r\n[Border]\r\nColorA = 255\r\nColorB = 0\r\n"
                           "[InterfaceSettings]\r\nSeaBattleTimeout = 2\r\n[Audio]\r\nMusicVolume = 50\r\nSFXVolume = 50\r\n"
                           "[Delay]\r\n";
    // The six characters cut off are the section prefix "Delay/", as the section line is already
    // written. Taking the rows from the table covers each delay in it.
    for (const sDelaySetting& row : DelaySettingsTable) settings += std::string(row.iniKey).substr(6) + " = 1000\r\n";

    for (const char* number : kExtremeNumbers) {
        SCOPED_TRACE(number);
        for (const std::string& text : WithEachNumberReplaced(layout, number)) {
            WriteBytes(dir / "GUI_1x1.csv", text);
            if (!LayoutLoads(dir / "GUI_1x1.csv")) continue;
            // One of these ids may be the very number that was replaced; Get must then still
            // answer with a rectangle within the bound.
            for (int id : {1, 58, 315}) {
                sLayoutRect r = GuiLayout::Get(id);
                // Widened before abs, because the absolute value of INT_MIN does not fit int. The
                // bound equals the sum of two values at the limit.
                for (int v : {r.x, r.y, r.width, r.height}) ASSERT_LE(std::abs(int64_t{v}), 2 * kLayoutCoordinateLimit);
            }
            for (int v : {gMinimapFrame.left, gMinimapFrame.top, gMinimapFrame.right, gMinimapFrame.bottom})
                ASSERT_LE(std::abs(int64_t{v}), 2 * kLayoutCoordinateLimit + 4) << text;
            for (int icon : {0, 6, 9, INT_MAX}) IconSourceRect(icon);
            for (const sFontRecord& font : GuiLayout::Fonts()) {
                ASSERT_LE(std::abs(font.height), kFontHeightLimit) << text;
                ASSERT_GE(font.weight, 0) << text;
                ASSERT_LE(font.weight, 1000) << text;
            }
        }
        for (const std::string& text : WithEachNumberReplaced(depths, number)) {
            WriteBytes(dir / "sprites_depth.csv", text);
            // Here the file must be accepted and its extremes clamped, whereas the layout reader
            // may refuse one.
            ASSERT_TRUE(ReadSpriteDepths(dir / "sprites_depth.csv"));
            for (const sSpriteDepth& depth : gSpriteDepths) {
                ASSERT_GE(depth.depth, 0.6f) << text;
                ASSERT_LE(depth.depth, 1.0f) << text;
            }
        }
        for (const std::string& text : WithEachNumberReplaced(appearance, number)) {
            WriteBytes(dir / "appearance.csv", text);
            ASSERT_TRUE(ReadCityAppearance(dir / "appearance.csv"));
            for (const sSkinFont& font : gCityAppearances[0].fonts) {
                ASSERT_LE(font.weight, 1000);
                ASSERT_LE(std::abs(font.height), kFontHeightLimit);
            }
            ASSERT_LE(gApLabel.font.weight, 1000);
            ASSERT_LE(std::abs(gApLabel.font.height), kFontHeightLimit);
            // Finite as a float but far beyond int; the call has to get through, and the choice
            // itself is not checked.
            SelectCityAppearanceForZoom(1e30f);
            SelectCityAppearanceForZoom(-1e30f);
        }
        for (const std::string& text : WithEachNumberReplaced(land, number)) {
            WriteBytes(dir / "land_units.csv", text);
            ASSERT_TRUE(ReadUnitSkinTable(UNIT_SKIN_LAND, DecodeUtf8(dir / "land_units.csv")));
            for (const sSkinFont& font : gUnitSkins[UNIT_SKIN_LAND][0].fonts) {
                ASSERT_GE(font.weight, 0);
                ASSERT_LE(std::abs(font.height), kFontHeightLimit);
            }
        }
        for (const std::string& text : WithEachNumberReplaced(settings, number)) {
            WriteBytes(dir / "Settings.ini", text);
            ASSERT_TRUE(Settings::Load(DecodeUtf8(dir / "Settings.ini")));
            // What the game makes integers of: the volumes (per cent, millibels), the delays, the zoom.
            ASSERT_TRUE(FitsInt(gMusicVolume * 100.0f)) << text;
            ASSERT_TRUE(FitsInt(gSfxVolume * 100.0f)) << text;
            SfxVolumeMillibels();
            for (float delay : gDelays) ASSERT_TRUE(FitsInt(delay)) << text;
            Settings::ZoomPercentOf(gZoomLevel);
        }
    }
    // Depths and settings are globals shared with other tests in the same process, so the extremes
    // must not stay behind.
    ResetSpriteDepths();
    Settings::ResetToBuiltIns();
}
