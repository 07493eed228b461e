// The string base: lookups, loading, the digest test and scrambling, the source format.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <thread>

#include "kit/helpers.h"
#include "kit/md5.h"
#include "framework/string_base.h"
#include "kit/text_codec.h"
#include "test_support.h"

namespace {

// Takes string bases from records or source text to looked-up texts, and checks the MD5 digests
// that decide whether new texts are scrambled. Db turns records into file bytes, DbFixture writes
// them to a folder and sets the digest cStringBase expects, and Load and LookupText then show the
// outcome. The expected digests are static and outlive a test, so a test that depends on one sets
// it before Load.
std::string Db(const std::vector<sStringRecord>& records) {
    std::string bytes;
    EXPECT_TRUE(WriteStringBase(records, bytes));
    return bytes;
}

// A string base file in a folder of its own, loaded through the "LANGID" pattern.
struct DbFixture {
    TempDir dir;
    CapturedLog log;
    // Built from dir, so it must stay declared after it. Load puts ENG in place of LANGID, which
    // leads to the file Write makes.
    std::string pattern = dir / "lang_LANGID.db";

    // Replaces the file and sets the digest to match it, or to a foreign one when expected is
    // false. Call it again after any change to the bytes, or the next Load sees a mismatch.
    void Write(const std::string& bytes, bool expected = true) {
        WriteBytes(dir / "lang_ENG.db", bytes);
        cStringBase::SetExpectedDigest(expected ? Md5Hex(bytes) : std::string(32, '0'));
    }
};

}  // namespace

TEST(Md5, Rfc1321Vectors) {
    struct Case {
        std::string text, digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) EXPECT_EQ(Md5Hex(c.text), c.digest) << c.text;
    // Longer than one piece of 1024 bytes, and the same fed byte by byte.
    std::string big(3000, 'x');
    // 3000 bytes are two pieces of 1024 and a rest of 952. They also leave 56 bytes in the last
    // 64-byte MD5 block, too many for the padding and the 8-byte length to fit, so one more block
    // is needed.
    cMd5 md5;
    for (char ch : big) md5.Update(&ch, 1);
    EXPECT_EQ(Md5Hex(big), md5.FinishHex());
}

TEST(StringBase, UnknownKeyIsAddedOnce) {
    cStringBase base;
    // A lookup never comes back empty-handed: an unknown key is stored with its own name as the
    // text.
    const wchar_t* text = base.LookupText("mainmenu_start");
    EXPECT_STREQ(text, L"mainmenu_start");
    EXPECT_EQ(base.Size(), 1u);
    // Compares pointers, not letters: the second lookup must return the stored text itself.
    EXPECT_EQ(base.LookupText("mainmenu_start"), text);
    EXPECT_EQ(base.Size(), 1u);
    // A lone 0xE9 is not valid UTF-8, yet the key still gives a text, with the byte read as
    // U+00E9.
    EXPECT_STREQ(base.LookupText("caf\xE9"), L"caf\u00E9");
}

TEST(StringBase, LoadReplacesAndKeeps) {
    DbFixture f;
    f.Write(Db({{"known", L"Known text"}, {"empty", L""}, {"zaz", L"\u017B\u00F3\u0142w \U0001F600 %s"}}));
    cStringBase base;
    const wchar_t* before = base.LookupText("known");
    ASSERT_TRUE(base.Load(f.pattern, true));
    EXPECT_STREQ(before, L"known");  // a pointer handed out earlier stays valid
    EXPECT_STREQ(base.LookupText("known"), L"Known text");
    // An empty text is a real value and does not fall back to the key.
    EXPECT_STREQ(base.LookupText("empty"), L"");
    EXPECT_STREQ(base.LookupText("zaz"), L"\u017B\u00F3\u0142w \U0001F600 %s");
    EXPECT_TRUE(f.log.Contains(L"Loading string base"));
    EXPECT_TRUE(f.log.Contains(L"Loaded 3 strings"));
    EXPECT_TRUE(f.log.Contains(L"Loaded string base"));
    EXPECT_EQ(base.LoadedFiles(), std::vector<std::string>{f.dir / "lang_ENG.db"});

    f.Write(Db({{"known", L"Other"}, {"new", L"New"}}));
    // With false, texts already in the base win and only unknown keys are added.
    ASSERT_TRUE(base.Load(f.pattern, false));
    EXPECT_STREQ(base.LookupText("known"), L"Known text");
    EXPECT_STREQ(base.LookupText("new"), L"New");
    // The logged number is the size of the whole base: known, empty, zaz and new, not the two
    // records of this file.
    EXPECT_TRUE(f.log.Contains(L"Loaded 4 strings"));
}

TEST(StringBase, CountOfZeroMissingFileAndOddKeys) {
    DbFixture f;
    f.Write(Db({}));
    cStringBase base;
    EXPECT_TRUE(base.Load(f.pattern, true));
    EXPECT_EQ(base.Size(), 0u);

    // A zero byte inside a key ends it.
    std::string bytes = Db({{"ab", L"x"}});
    // Byte 0 is followed by the count in bytes 1 to 8 and the key length in byte 9, so the key
    // "ab" starts at 10 and this overwrites its "b".
    bytes[11] = '\0';
    f.Write(bytes);
    ASSERT_TRUE(base.Load(f.pattern, true));
    EXPECT_STREQ(base.LookupText("a"), L"x");

    cStringBase missing;
    EXPECT_FALSE(missing.Load(f.dir / "none_LANGID.db", true));
    EXPECT_TRUE(f.log.Contains(L"Failed opening string base"));
    // A failed Load leaves the base usable, and lookups still answer with the key.
    EXPECT_STREQ(missing.LookupText("autosave"), L"autosave");
}

TEST(StringBase, TruncatedFileLoadsTheWholeRecords) {
    std::string full = Db({{"one", L"First"}, {"two", L"Second"}, {"three", L"Third"}});
    // Where each record ends: the next one's key length byte, or the end of the file.
    const size_t ends[] = {full.find("two") - 1, full.find("three") - 1, full.size()};
    // Tries each cut short of the full size, so the third record is never whole. Even a cut of 0,
    // an empty file, counts as loaded, with no records.
    for (size_t cut = 0; cut < full.size(); ++cut) {
        DbFixture f;
        f.Write(full.substr(0, cut));
        cStringBase base;
        ASSERT_TRUE(base.Load(f.pattern, true));
        // A record counts once the cut reaches its end: a cut exactly at ends[0] gives 1, one byte
        // less gives 0.
        size_t whole = std::count_if(std::begin(ends), std::end(ends), [cut](size_t end) { return end <= cut; });
        // Checked before any lookup, since looking up a lost key would add it and change the size.
        EXPECT_EQ(base.Size(), whole) << cut;
        if (whole >= 2) {
            EXPECT_STREQ(base.LookupText("two"), L"Second");
        }
    }
    // A count far beyond the data is trusted no further than the bytes go.
    std::string huge = full;
    for (int i = 1; i <= 8; ++i) huge[i] = '\xFF';
    EXPECT_EQ(ParseStringBase(huge).size(), 3u);
}

TEST(StringBase, ForeignDigestScramblesNewTextsOnly) {
    DbFixture f;
    std::vector<sStringRecord> records = {
        {"plain", L"hello world"}, {"format", L"%d units left"}, {"mixed", L"abcdef %s of %i"}, {"old", L"Old text"}};
    f.Write(Db(records), false);
    // A fixed seed makes the shuffle repeatable; a chance shuffle could return the text unchanged
    // and fail the check below.
    SeedRandom(12345);
    cStringBase base;
    // Puts the key in the base beforehand, so that its record replaces a text instead of adding
    // one.
    base.LookupText("old");
    ASSERT_TRUE(base.Load(f.pattern, true));
    std::wstring plain = base.LookupText("plain");
    EXPECT_NE(plain, L"hello world");
    EXPECT_TRUE(std::is_permutation(plain.begin(), plain.end(), std::wstring(L"hello world").begin()));
    // Only the part before the first % is shuffled, so that format specifiers survive. Here that
    // part is empty.
    EXPECT_STREQ(base.LookupText("format"), L"%d units left");
    std::wstring mixed = base.LookupText("mixed");
    EXPECT_TRUE(mixed.ends_with(L"%s of %i"));
    // The 7 shuffled characters are "abcdef" and the space after it.
    EXPECT_TRUE(std::is_permutation(mixed.begin(), mixed.begin() + 7, std::wstring(L"abcdef ").begin()));
    EXPECT_STREQ(base.LookupText("old"), L"Old text");  // a replaced text is never scrambled
}

TEST(StringBase, AddSettingsDigestLiftsTheScramble) {
    DbFixture f;
    f.Write(Db({{"plain", L"hello world"}}), false);
    std::filesystem::create_directories(f.dir.path() / "data");
    // A second way past the digest test: the string base's own digest is foreign, but this file
    // matches the digest set for it.
    WriteBytes(f.dir / "data/addsettings", "any bytes at all\n");
    cStringBase::SetAddSettingsDigest(Md5Hex("any bytes at all\n"));
    std::string previous = std::filesystem::current_path().string();
    ASSERT_EQ(::chdir(f.dir.path().c_str()), 0);
    cStringBase base;
    bool loaded = base.Load("lang_LANGID.db", true);
    // Goes back before the result is checked, because a failed ASSERT returns at once and would
    // leave the process in the temporary folder.
    ASSERT_EQ(::chdir(previous.c_str()), 0);
    ASSERT_TRUE(loaded);
    EXPECT_STREQ(base.LookupText("plain"), L"hello world");
}

TEST(StringBase, ShippedStringBaseLoadsUnscrambled) {
    // The digest the build compiled into the program is the shipped file's own.
    std::string generated = ReadBytes(std::string(BRV_GAME_DIR) + "/../generated/string_base_digest.cpp");
    std::string db = ReadBytes(std::string(BRV_GAME_DIR) + "/lang_ENG.db");
    std::string digest = Md5Hex(db);
    ASSERT_EQ(digest.size(), 32u);
    // The generated source is searched as text for the digest in quotes.
    EXPECT_NE(generated.find("\"" + digest + "\""), std::string::npos) << generated;

    std::string source = ReadBytes(std::string(BRV_SOURCE_DIR) + "/data/lang_ENG.txt");
    std::vector<sStringRecord> records;
    std::string error;
    ASSERT_TRUE(ParseStringSource(source, records, error)) << error;
    ASSERT_FALSE(records.empty());
    CapturedLog log;
    // Set afresh, as an earlier test may have left a foreign digest in the static member.
    cStringBase::SetExpectedDigest(digest);
    cStringBase base;
    ASSERT_TRUE(base.Load(std::string(BRV_GAME_DIR) + "/lang_LANGID.db", true));
    for (const sStringRecord& record : records) EXPECT_EQ(base.LookupText(record.key), record.text) << record.key;
}

TEST(StringBase, SourceFormat) {
    std::vector<sStringRecord> records;
    std::string error;
    // Covers a byte order mark, a comment, a blank line, both kinds of line end and a last line
    // without one. Only the first = separates key and text, and an escaped tab at the end survives
    // the trimming of blanks.
    ASSERT_TRUE(ParseStringSource("\xEF\xBB\xBF# comment\r\n\r\nkey_one = A = B\\nC\\\\ \\t\nempty =\r\n"
                                  "pl = \xC5\xBB\xC3\xB3\xC5\x82w",
                                  records, error))
        << error;
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].key, "key_one");
    EXPECT_EQ(records[0].text, L"A = B\nC\\ \t");
    EXPECT_EQ(records[1].text, L"");
    EXPECT_EQ(records[2].text, L"\u017B\u00F3\u0142w");
    // In turn: no separator, a key given twice, a blank inside a key, an empty key, an unknown
    // escape, and a UTF-8 sequence cut short.
    for (const char* bad : {"no equals sign", "a = 1\na = 2", "two words = x", " = x", "k = bad \\q escape",
                            "k = \xC3"}) {
        EXPECT_FALSE(ParseStringSource(bad, records, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
    std::string bytes;
    // The key length is stored in one byte, so 255 is the longest key that fits.
    EXPECT_FALSE(WriteStringBase({{std::string(256, 'k'), L"x"}}, bytes));
    EXPECT_FALSE(WriteStringBase({{"k", std::wstring(70000, L'x')}}, bytes));
}

TEST(StringBase, ConcurrentLookupsOfNewKeys) {
    cStringBase base;
    auto work = [&base](int offset) {
        for (int i = 0; i < 500; ++i) {
            // 7 and 300 share no factor, so the first 300 steps reach each key once and the other
            // 200 repeat some. Both threads cover the same 300 keys, one key apart, and so compete
            // to add them.
            std::string key = "key_" + std::to_string((i * 7 + offset) % 300);
            EXPECT_EQ(std::wstring(base.LookupText(key)), DecodeUtf8(key));
        }
    };
    std::thread a(work, 0), b(work, 1);
    a.join();
    b.join();
    EXPECT_EQ(base.Size(), 300u);
}
