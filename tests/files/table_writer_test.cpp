// The writing kit of the save set: line ends, code page, numbers, names that read back, failures.
#include <gtest/gtest.h>

#include "files/table_writer.h"
#include "game_test_support.h"
#include "kit/text_codec.h"

// Runs the table writer against real files and checks raw bytes, return values and log lines. Text
// goes through Open, then Write or Row, then Close, whose result reports an earlier failure; name
// cleaning is checked apart, without a file.
TEST(TableWriter, WritesCrLfWindows1252AndCLocaleNumbers) {
    TempDir dir;
    CapturedLog log;
    cTableWriter out;
    std::wstring path = DecodeUtf8(dir / "t.csv");
    ASSERT_TRUE(out.Open(path));
    out.Write(L"#Header\n");
    // The euro sign becomes byte 80, and the last character, which the code page lacks, becomes
    // '?'.
    out.Row(L"\n%i;%s;%X;%f;", -3, std::wstring(L"Caf\u00e9 \u20ac \u4e00"), 0x80FFFFFFu, 2.5);
    ASSERT_TRUE(out.Close());
    EXPECT_EQ(ReadBytes(dir / "t.csv"), "#Header\r\n\r\n-3;Caf\xe9 \x80 ?;80FFFFFF;2.500000;");
    auto lines = log.Lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], L"Opening file for writing...");
    EXPECT_EQ(lines[1], path);
    EXPECT_EQ(lines[2], L"File opened OK");
}

TEST(TableWriter, FailureIsReturnedAndLoggedNeverFatal) {
    // Turns a fatal error into an exception, which would fail this test.
    FatalAsException fatal;
    TempDir dir;
    {
        CapturedLog log;
        cTableWriter out;
        EXPECT_FALSE(out.Open(DecodeUtf8(dir / "missing/t.csv")));
        out.Row(L"%i", 1);
        EXPECT_FALSE(out.Close());
        EXPECT_TRUE(log.Contains(L"Error opening file for writing"));
    }
    // This Linux device opens normally but refuses written data, so the failure shows only after
    // Open succeeded.
    if (std::filesystem::exists("/dev/full")) {
        CapturedLog log;
        cTableWriter out;
        ASSERT_TRUE(out.Open(L"/dev/full"));
        out.Write(std::wstring(70000, L'x'));
        EXPECT_FALSE(out.Close());
        EXPECT_TRUE(log.Contains(L"ERROR: writing /dev/full failed"));
    }
}

TEST(TableWriter, NamesReadBackAsOneField) {
    // Each separator or control character becomes one space, so CR LF gives two; a name left
    // blank, like ";", becomes "unnamed".
    const struct {
        std::wstring name, field;
    } cases[] = {
        {L"Arland", L"Arland"},      {L"A;B", L"A B"},      {L"two\r\nlines", L"two  lines"},
        {L"", L"unnamed"},           {L"  ", L"unnamed"},   {L";", L"unnamed"},
        {L"tab\there", L"tab here"},
    };
    for (const auto& c : cases) EXPECT_EQ(TableName(c.name), c.field) << EncodeUtf8(c.name);
}
