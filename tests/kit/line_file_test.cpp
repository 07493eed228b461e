// The line files' reader: line ends, numbers, cuts, comments and fields.
#include <gtest/gtest.h>

#include "kit/line_file.h"
#include "kit/text_codec.h"
#include "test_support.h"

namespace {

// Writes small files to a temporary directory and checks how cLineFile splits them into lines,
// numbers, cuts and decodes these, and divides them into fields. ReadAll loads the bytes with the
// chosen encoding and calls Next until it returns false, copying each line with its number; the
// field test drives Load and Next itself.
struct sLine {
    long long number;
    std::wstring text;
};

std::vector<sLine> ReadAll(const std::string& bytes, cLineFile::eText text = cLineFile::eText::kCp1252,
                           size_t maxLength = 0) {
    TempDir dir;
    WriteBytes(dir / "lines.csv", bytes);
    cLineFile file;
    EXPECT_TRUE(file.Load(DecodeUtf8(dir / "lines.csv"), text));
    std::vector<sLine> lines;
    while (file.Next(maxLength)) lines.push_back({file.LineNumber(), std::wstring(file.Line())});
    // Once the end is reached, a further call must still return false.
    EXPECT_FALSE(file.Next());
    return lines;
}

}  // namespace

TEST(LineFile, EveryLineEndReadsTheSameAndEveryLineCounts) {
    // Two inputs end with a line end and one does not, yet each gives four lines: a final line end
    // starts no fifth one. Empty and comment lines are counted, so "b;2" is number 4.
    for (const std::string bytes : {"a;1\r\n\r\n#c\r\nb;2", "a;1\n\n#c\nb;2\n", "a;1\r\r#c\rb;2\r"}) {
        const auto lines = ReadAll(bytes);
        ASSERT_EQ(lines.size(), 4u) << bytes;
        EXPECT_EQ(lines[0].text, L"a;1");
        EXPECT_EQ(lines[1].text, L"");
        EXPECT_EQ(lines[2].text, L"#c");
        EXPECT_EQ(lines[3].text, L"b;2");
        EXPECT_EQ(lines[3].number, 4);
    }
    EXPECT_TRUE(ReadAll("").empty());
}

TEST(LineFile, LongLinesAreCutAndTextIsDecoded) {
    // With a limit of 4 the rest of the long line, "ef", is discarded and does not come back as a
    // line of its own.
    const auto cut = ReadAll("abcdef\nxy", cLineFile::eText::kCp1252, 4);
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0].text, L"abcd");
    EXPECT_EQ(cut[1].text, L"xy");
    const auto cp1252 = ReadAll("\x80;\xe9");
    EXPECT_EQ(cp1252.at(0).text, L"\u20ac;\u00e9");
    const auto utf16 = ReadAll(EncodeUtf16le(L"1;r\u00e9port\n2;x"), cLineFile::eText::kUtf16le);
    ASSERT_EQ(utf16.size(), 2u);
    EXPECT_EQ(utf16[0].text, L"1;r\u00e9port");
}

TEST(LineFile, FieldsKeepOrDropTheEmptyOnesAndCommentsAreSeen) {
    using Fields = std::vector<std::wstring>;
    // Three semicolons make four fields when empty ones are kept, the last being the empty text
    // after the final semicolon.
    EXPECT_EQ(cLineFile::SplitAtSemicolons(L"a;;b;", true), (Fields{L"a", L"", L"b", L""}));
    EXPECT_EQ(cLineFile::SplitAtSemicolons(L"a;;b;", false), (Fields{L"a", L"b"}));
    EXPECT_EQ(cLineFile::SplitAtSemicolons(L"", true), (Fields{L""}));
    EXPECT_TRUE(cLineFile::SplitAtSemicolons(L"", false).empty());
    TempDir dir;
    WriteBytes(dir / "t.csv", "#x;1\nCountry;2;");
    cLineFile file;
    ASSERT_TRUE(file.Load(DecodeUtf8(dir / "t.csv")));
    ASSERT_TRUE(file.Next());
    EXPECT_TRUE(file.IsComment());
    ASSERT_TRUE(file.Next());
    EXPECT_FALSE(file.IsComment());
    EXPECT_EQ(file.Fields(false), (Fields{L"Country", L"2"}));
    EXPECT_FALSE(file.Load(DecodeUtf8(dir / "missing.csv")));
    EXPECT_FALSE(file.Next());
}
