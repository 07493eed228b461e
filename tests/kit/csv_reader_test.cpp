// The table readers: records, fields, comments, line ends, and the NUL byte no table holds.
#include <gtest/gtest.h>

#include "kit/csv_reader.h"
#include "kit/line_file.h"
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

// A NUL byte is no character of a table: in a name it would end the name early without a word, and a file
// saved as UTF-16 has one in every other byte. Both table readers end the load on it at once, naming the
// file, the line (counted as the readers count them) and the field.
TEST(CsvReader, ANulByteEndsTheLoadNamingFileLineAndFieldInEitherReader) {
    const struct {
        const char* what;
        std::string bytes;
        int line;
        int field;
        bool utf16 = false;  // read as a UTF-16 line file
    } cases[] = {
        {"in a name", std::string("1;Fra\0nce;3\r\n", 13), 1, 2},
        {"after lines ended by CR LF", std::string("a;b\r\nc;d\r\ne;\0\r\n", 15), 3, 2},
        {"after lines ended by LF and CR", std::string("a\nb\rc;d;\0", 9), 3, 3},
        {"in a comment", std::string("# he\0ader\r\nx;y\r\n", 16), 1, 1},
        {"saved as UTF-16", std::string("a\0;\0b\0", 6), 1, 1},
        {"the last byte", std::string("a;b\r\n\0", 6), 2, 1},
        {"after an empty line", std::string("a\r\n\r\n;;\0", 8), 3, 3},
        {"after a byte-order mark", std::string("\xEF\xBB\xBFx;\0", 6), 1, 2},
        {"a NUL character of UTF-16", std::string("a\0\r\0\n\0b\0;\0\0\0", 12), 2, 2, true},
    };
    TempDir dir;
    const std::string path = dir / "table.csv";
    const std::wstring widePath = DecodeUtf8(path);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(path, c.bytes);
        const std::wstring expected = L"ERROR: " + widePath + L" line " + std::to_wstring(c.line) + L", field " +
                                      std::to_wstring(c.field) + L": a NUL byte";
        FatalAsException fatal;
        CapturedLog log;
        if (!c.utf16) {
            try {
                cCsvReader reader(widePath);
                ADD_FAILURE() << "the table reader took it";
            } catch (const FatalError& error) {
                EXPECT_EQ(error.code, 1);
                EXPECT_TRUE(error.line.starts_with(expected)) << EncodeUtf8(error.line);
            }
        }
        const cLineFile::eText text = c.utf16 ? cLineFile::eText::kUtf16le : cLineFile::eText::kCp1252;
        try {
            cLineFile file;
            file.Load(widePath, text);
            ADD_FAILURE() << "the line reader took it";
        } catch (const FatalError& error) {
            EXPECT_EQ(error.code, 1);
            EXPECT_TRUE(error.line.starts_with(expected)) << EncodeUtf8(error.line);
        }
        // A table the game takes what it can of while it runs is refused as unreadable, with the same line.
        CapturedLog tolerant;
        cLineFile file;
        EXPECT_FALSE(file.Load(widePath, text, eNulByte::kRefusesTheFile));
        EXPECT_FALSE(file.Next());
        if (!c.utf16) {
            cCsvReader reader;
            EXPECT_FALSE(reader.Load(widePath, eNulByte::kRefusesTheFile));
            EXPECT_FALSE(reader.IsOpened());
        }
        int named = 0;
        for (const std::wstring& line : tolerant.Lines()) named += line.starts_with(expected);
        EXPECT_EQ(named, c.utf16 ? 1 : 2);
    }
}
