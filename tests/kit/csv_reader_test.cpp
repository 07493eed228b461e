// The ';'-separated table reader: records, fields, comments, line ends.
#include <gtest/gtest.h>

#include "kit/csv_reader.h"
#include "kit/text_codec.h"
#include "test_support.h"

namespace {

using Records = std::vector<std::vector<std::wstring>>;

// Every record (comment and empty records included, as empty lists) up to the end of the data.
Records ReadAll(const std::string& bytes, bool keepEmpty) {
    TempDir dir;
    std::string path = dir / "table.csv";
    WriteBytes(path, bytes);
    cCsvReader reader(DecodeUtf8(path));
    EXPECT_TRUE(reader.IsOpened());
    Records records;
    for (int guard = 0; guard < 1000 && !reader.AtEnd(); ++guard) {
        int count = reader.ReadRecord(keepEmpty);
        EXPECT_EQ(count, static_cast<int>(reader.Fields().size()));
        records.push_back(reader.Fields());
    }
    EXPECT_EQ(reader.ReadRecord(keepEmpty), 0);
    return records;
}

}  // namespace

TEST(CsvReader, WorkedCases) {
    struct Case {
        std::string line;
        bool keepEmpty;
        std::vector<std::wstring> fields;
    } cases[] = {
        {"a;b;c", false, {L"a", L"b", L"c"}},
        {"a;b;c", true, {L"a", L"b", L"c"}},
        {"a;;c", false, {L"a", L"c"}},
        {"a;;c", true, {L"a", L"", L"c"}},
        {"a;b;", false, {L"a", L"b"}},
        {"a;b;", true, {L"a", L"b", L""}},
        {"", false, {}},
        {"", true, {L""}},
        {"# comment", false, {}},
        {"# comment;x;y", true, {}},
        {"a;#b", false, {L"a", L"#b"}},
        {" #x", false, {L" #x"}},
        {";#b", true, {L"", L"#b"}},
        {"\x80;\xE9t\xE9", false, {L"\u20AC", L"\u00E9t\u00E9"}},
    };
    for (const Case& c : cases) {
        Records records = ReadAll("first\r\n" + c.line + "\r\nlast\r\n", c.keepEmpty);
        ASSERT_EQ(records.size(), 3u) << c.line;
        EXPECT_EQ(records[0], std::vector<std::wstring>{L"first"});
        EXPECT_EQ(records[1], c.fields) << c.line << " keep " << c.keepEmpty;
        EXPECT_EQ(records[2], std::vector<std::wstring>{L"last"});
    }
}

TEST(CsvReader, EveryLineEndReadsTheSame) {
    const Records expected = {{L"#"}, {L"1", L"x"}, {}, {L"2", L"y"}};
    for (std::string end : {"\r\n", "\n", "\r"}) {
        std::string text = "#header;h" + end + "1;x" + end + end + "2;y" + end;
        Records records = ReadAll(text, false);
        ASSERT_EQ(records.size(), 4u) << end.size();
        records[0].push_back(L"#");  // the comment record has no fields
        EXPECT_EQ(records, expected);
    }
}

TEST(CsvReader, LastLineWithoutLineEndAndEmptyFile) {
    EXPECT_EQ(ReadAll("a;b\r\nc;d", false), (Records{{L"a", L"b"}, {L"c", L"d"}}));
    EXPECT_EQ(ReadAll("a;b\r\nc;", true), (Records{{L"a", L"b"}, {L"c", L""}}));
    // The final line end makes no extra record, with empty fields kept or not.
    EXPECT_EQ(ReadAll("a\r\n", true), (Records{{L"a"}}));
    EXPECT_TRUE(ReadAll("", true).empty());
}

TEST(CsvReader, LongFieldIsCutAndMissingFileIsNotOpened) {
    std::string longField(1500, 'x');
    Records records = ReadAll(longField + ";tail\r\n", false);
    ASSERT_EQ(records.size(), 1u);
    ASSERT_EQ(records[0].size(), 2u);
    EXPECT_EQ(records[0][0].size(), cCsvReader::kMaxFieldBytes);
    EXPECT_EQ(records[0][1], L"tail");

    TempDir dir;
    cCsvReader missing(DecodeUtf8(dir / "none.csv"));
    EXPECT_FALSE(missing.IsOpened());
    EXPECT_EQ(missing.ReadRecord(true), 0);
    cCsvReader folder(DecodeUtf8(dir.path().string()));
    EXPECT_FALSE(folder.IsOpened());
}

TEST(CsvReader, CountsRecordsAndReloads) {
    TempDir dir;
    WriteBytes(dir / "a.csv", "1\r\n2\r\n");
    WriteBytes(dir / "b.csv", "x;y");
    cCsvReader reader(DecodeUtf8(dir / "a.csv"));
    reader.ReadRecord(false);
    reader.ReadRecord(false);
    EXPECT_EQ(reader.RecordCount(), 2u);
    ASSERT_TRUE(reader.Load(DecodeUtf8(dir / "b.csv")));
    EXPECT_EQ(reader.RecordCount(), 0u);
    EXPECT_EQ(reader.ReadRecord(false), 2);
    reader.Close();
    EXPECT_FALSE(reader.IsOpened());
    EXPECT_EQ(reader.ReadRecord(false), 0);
}
