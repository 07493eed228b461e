// Codecs, line splitting and the checked formatter.
#include <gtest/gtest.h>

#include "kit/console.h"
#include "kit/format.h"
#include "kit/text_codec.h"
#include "test_support.h"

TEST(Codec, Utf16leRoundTripWithSurrogatePairs) {
    std::wstring text = L"Za\u017C\u00F3\u0142\u0107 \U0001F600 end";
    std::string bytes = EncodeUtf16le(text);
    // U+1F600 is D83D DE00.
    EXPECT_NE(bytes.find(std::string("\x3D\xD8\x00\xDE", 4)), std::string::npos);
    // With a 32-bit wchar_t the text is 12 characters, and U+1F600 alone needs two 16-bit units,
    // so 13 units make 26 bytes.
    EXPECT_EQ(bytes.size(), (text.size() + 1) * 2);
    EXPECT_EQ(DecodeUtf16le(bytes), text);
}

TEST(Codec, Utf16leDecodeIsSafeOnBadInput) {
    // The explicit lengths keep the zero bytes, since a plain literal would end at the first one.
    EXPECT_EQ(DecodeUtf16le(std::string("\x41\x00\x00\xD8", 4)), L"A\uFFFD");  // lone high surrogate
    EXPECT_EQ(DecodeUtf16le(std::string("\x41\x00\x42", 3)), L"A");             // odd byte dropped
    EXPECT_EQ(DecodeUtf16le(std::string("\x00\xDC\x41\x00", 4)), L"\uFFFDA");  // lone low surrogate
}

TEST(Codec, Cp1252BothWays) {
    std::wstring text = L"\u20AC\u201Ezaf\u00E9\u2122\u0178";
    std::string bytes = EncodeCp1252(text);
    EXPECT_EQ(bytes, "\x80\x84zaf\xE9\x99\x9F");
    EXPECT_EQ(DecodeCp1252(bytes), text);
    EXPECT_EQ(EncodeCp1252(L"\u0142"), "?");  // not in the code page
    // Even bytes to which the code page gives no character, such as 0x81, must decode to something
    // that encodes back to the same byte; a shared replacement character would return as one value
    // for all of them.
    for (int b = 0; b < 256; ++b) {
        std::string one(1, static_cast<char>(b));
        EXPECT_EQ(EncodeCp1252(DecodeCp1252(one)), one) << b;
    }
}

// A text fits the code page exactly when it comes back from it unchanged.
TEST(Codec, FitsCp1252ExactlyWhenItRoundTrips) {
    const struct {
        const wchar_t* text;
        bool fits;
    } cases[] = {
        {L"", true},
        {L"Home Fleet", true},
        {L"Fran\u00E7ois M\u00FCller \u00C6\u00F8 \u20AC\u2122\u0178\u0152", true},  // Western Europe and the 0x80 row
        {L"\u0141\u00F3d\u017A", false},                            // Polish letters outside it
        {L"\u03A9mega", false},                                       // Greek
        {L"Ma\u0142gorzata", false},
        {L"\u0416", false},                                           // Cyrillic
        {L"tank \U0001F600", false},                                  // beyond the BMP
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FitsCp1252(c.text), c.fits) << EncodeUtf8(c.text);
        // Running the real round trip against the same flag ties FitsCp1252 to the codec: the
        // Polish letter in the "Ma...gorzata" row is encoded as "?", so the text comes back
        // changed.
        EXPECT_EQ(DecodeCp1252(EncodeCp1252(c.text)) == c.text, c.fits) << EncodeUtf8(c.text);
    }
}

TEST(Codec, Utf8BothWaysAndMalformed) {
    std::wstring text = L"\u0141\u00F3d\u017A \U0001F600";
    EXPECT_EQ(DecodeUtf8(EncodeUtf8(text)), text);
    EXPECT_EQ(DecodeUtf8("a\xC3"), L"a\uFFFD");
    // Each rejected byte yields its own U+FFFD, not one for the whole sequence: C0 80 gives two,
    // and ED A0 80, which would spell D800, gives three.
    EXPECT_EQ(DecodeUtf8("\xC0\x80"), L"\uFFFD\uFFFD");  // overlong
    EXPECT_EQ(DecodeUtf8("\xED\xA0\x80"), L"\uFFFD\uFFFD\uFFFD");  // surrogate
}

TEST(Codec, SplitLinesAcceptsEveryLineEnd) {
    // A line end closes a line and does not open another, so "a\nb\n" has two lines and "\r\n" one
    // empty line. CR LF counts as one end, so in "a\r\r\nb" the first CR ends "a" and the pair
    // ends an empty line.
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"", {}},
        {"\r\n", {""}},
        {"a\r\r\nb", {"a", "", "b"}},
    };
    for (const auto& c : cases) {
        auto lines = SplitLines(std::string_view(c.text));
        // This has to stop the test on a mismatch, because the loop below indexes c.lines by the
        // size of lines.
        ASSERT_EQ(lines.size(), c.lines.size()) << c.text;
        for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], c.lines[i]);
    }
}

TEST(Format, ConversionsFollowTheWindowsWideRules) {
    // In these wide formats %s takes wide text and %S narrow, while %ls and %hs name the width
    // outright. An int passed to %u is read as unsigned 32-bit, so -1 prints as 4294967295.
    struct Case {
        std::wstring expected;
        std::wstring got;
    } cases[] = {
        {L"wide \u0141\u00F3d\u017A", Format(L"wide %s", L"\u0141\u00F3d\u017A")},
        {L"narrow file.cpp", Format(L"narrow %S", "file.cpp")},
        {L"narrow \u00E9", Format(L"narrow %S", "\xE9")},  // each byte one character
        {L"ls wide hs narrow", Format(L"ls %ls hs %hs", std::wstring(L"wide"), "narrow")},
        {L"-7 42 4294967295", Format(L"%i %d %u", -7, 42, -1)},
        {L"ff FF", Format(L"%x %X", 255, 255u)},
        {L"c=Z", Format(L"c=%c", L'Z')},
        {L"1.500000 2.25", Format(L"%f %.2f", 1.5, 2.25)},
        {L"[  7][7  ][007]", Format(L"[%3i][%-3i][%03i]", 7, 7, 7)},
        {L"100%", Format(L"%i%%", 100)},
        {L"Running Brinevale v1.14", Format(L"Running %s v%.2f", L"Brinevale", 1.14)},
        {L"[ ab][ab ][a]", Format(L"[%3s][%-3s][%.1s]", L"ab", L"ab", L"ab")},
        {L"big 9000000000", Format(L"big %lld", 9000000000LL)},
        {L"no args", Format(L"no args")},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(Format, MismatchYieldsTheTextUnformattedAndOneWarning) {
    struct Case {
        std::wstring format;
        std::vector<FormatArg> args;
    };
    // The count must match both ways: {1} is too few for "%i %i" and {1, 2} too many for "%i".
    // Types are not converted, so %f refuses the integer 3. Some forms are refused even with
    // fitting arguments, such as %*d with {3, 4} and %99999d with {1}.
    std::vector<Case> cases;
    cases.push_back({L"%s%s%s%n", {L"a"}});
    cases.push_back({L"%i", {L"text"}});
    cases.push_back({L"%s", {"narrow for wide"}});
    cases.push_back({L"%S", {L"wide for narrow"}});
    cases.push_back({L"%i %i", {1}});
    cases.push_back({L"%i", {1, 2}});
    cases.push_back({L"%f", {3}});
    cases.push_back({L"%*d", {3, 4}});
    cases.push_back({L"%p", {3}});
    cases.push_back({L"trailing %", {}});
    cases.push_back({L"%99999d", {1}});
    for (const auto& c : cases) {
        CapturedLog log;
        bool ok = true;
        EXPECT_EQ(FormatArgs(c.format, c.args, &ok), c.format);
        EXPECT_FALSE(ok) << EncodeUtf8(c.format);
        EXPECT_EQ(FormatLogged(c.format, c.args), c.format);
        auto lines = log.Lines();
        // FormatArgs and FormatLogged both ran under this capture, so a single line means that
        // only one of them logs; the other reports through ok alone.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind(L"WARNING", 0), 0u);
    }
}

TEST(Format, TextBufferIsPerThreadAndCut) {
    std::wstring long_text(5000, L'x');
    const wchar_t* text = FormatToTextBuffer(L"%s", long_text);
    // The 5000 characters are cut to one less than the buffer's size, which leaves room for the
    // terminator.
    EXPECT_EQ(std::wstring(text).size(), kTextBufferSize - 1);
    // The result is the buffer itself, not a copy, so a caller that needs the text beyond the next
    // call must copy it.
    EXPECT_EQ(text, gTextBuffer);
}

TEST(ReadFileBytes, AFolderOrAMissingFileIsUnreadable) {
    TempDir dir;
    // Starting with old content shows that a failed read empties the output instead of leaving it
    // as it was.
    std::string bytes = "stale";
    // On POSIX systems a folder can be opened for reading and fails only when read, so checking
    // the open alone is not enough.
    EXPECT_FALSE(ReadFileBytes(dir.path().string(), bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(ReadFileBytes(dir / "missing", bytes));
    WriteBytes(dir / "f", std::string("a\0b", 3));
    ASSERT_TRUE(ReadFileBytes(dir / "f", bytes));
    EXPECT_EQ(bytes, std::string("a\0b", 3));
}
