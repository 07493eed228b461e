// Random bytes and truncations through every reader of tables, settings, texts and layouts: no crash,
// no out-of-bounds access (the sanitizers watch), no endless loop.
#include <gtest/gtest.h>

#include <random>

#include "kit/csv_reader.h"
#include "framework/gui_layout.h"
#include "kit/ini_file.h"
#include "kit/md5.h"
#include "framework/string_base.h"
#include "kit/text_codec.h"
#include "test_support.h"

namespace {

constexpr int kCases = 300;

// Random bytes biased toward the characters the formats care about.
std::string RandomBytes(std::mt19937& rng, size_t maxLength) {
    static const char kSpecial[] = {';', '\r', '\n', '#', '[', ']', '=', '/', ' ', '\0', '%', '-', '0', '7'};
    std::string bytes(std::uniform_int_distribution<size_t>(0, maxLength)(rng), '\0');
    for (char& c : bytes)
        c = rng() % 3 == 0 ? kSpecial[rng() % sizeof kSpecial] : static_cast<char>(rng() % 256);
    return bytes;
}

// A truncation or a few flipped bytes of a valid file.
std::string Damage(std::mt19937& rng, std::string bytes) {
    if (bytes.empty()) return bytes;
    if (rng() % 2 == 0) return bytes.substr(0, rng() % bytes.size());
    for (int i = 0; i < 4; ++i) bytes[rng() % bytes.size()] = static_cast<char>(rng() % 256);
    return bytes;
}

std::string Input(std::mt19937& rng, int n, const std::string& valid, size_t maxLength) {
    return n % 2 == 0 ? RandomBytes(rng, maxLength) : Damage(rng, valid);
}

}  // namespace

TEST(ReadersFuzz, CsvReader) {
    std::mt19937 rng(1234);
    TempDir dir;
    std::string path = dir / "t.csv";
    const std::string valid = "#ID;Name\r\n1;Berlin;;52\r\n2;Paris\r\n\r\n3;" + std::string(1200, 'x') + "\r\n4";
    for (int n = 0; n < kCases; ++n) {
        std::string bytes = Input(rng, n, valid, 2000);
        WriteBytes(path, bytes);
        cCsvReader reader(DecodeUtf8(path));
        ASSERT_TRUE(reader.IsOpened());
        size_t records = 0;
        while (!reader.AtEnd()) {
            reader.ReadRecord(n % 3 == 0);
            for (const std::wstring& field : reader.Fields()) ASSERT_LE(field.size(), cCsvReader::kMaxFieldBytes);
            ASSERT_LE(++records, bytes.size()) << "no progress";
        }
        EXPECT_EQ(reader.ReadRecord(true), 0);
    }
}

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
        cStringBase::SetExpectedDigest(n % 4 == 0 ? std::string(32, 'f') : Md5Hex(bytes));
        cStringBase base;
        ASSERT_TRUE(base.Load(dir / "lang_LANGID.db", true));
        ASSERT_LE(base.Size(), bytes.size() / 3 + 1);
        for (const sStringRecord& record : ParseStringBase(bytes)) ASSERT_NE(base.LookupText(record.key), nullptr);
    }
    // Whatever the writer accepts reads back the same.
    for (int n = 0; n < kCases; ++n) {
        std::vector<sStringRecord> records;
        for (int i = rng() % 5; i > 0; --i) {
            std::string key = RandomBytes(rng, 20);
            std::erase(key, '\0');
            records.push_back({key, DecodeCp1252(RandomBytes(rng, 30))});
        }
        std::string bytes;
        ASSERT_TRUE(WriteStringBase(records, bytes));
        std::vector<sStringRecord> back = ParseStringBase(bytes);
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
        if (!ParseStringSource(Input(rng, n, valid, 300), records, error)) {
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(ReadersFuzz, LayoutFile) {
    std::mt19937 rng(7890);
    TempDir dir;
    CapturedLog log;
    std::string path = dir / "GUI_1x1.csv";
    const std::string valid = "# rects\r\n5;10;20;30;40\r\n315;1;2;3;4\r\n1499;1;1;1;1\r\n# fonts\r\n"
                              "1;Face;16;50;255;255;255;0;0;0\r\n7;F;20;50;1;2;3;4;5;6\r\n";
    for (int n = 0; n < kCases; ++n) {
        WriteBytes(path, Input(rng, n, valid, 3000));
        GuiLayout::Load(DecodeUtf8(path));
        for (const sFontRecord& font : GuiLayout::Fonts()) ASSERT_LE(font.face.size(), 999u);
    }
}
