// pbem_hand_over.csv: the record read back exactly, and every malformed line refused naming it.
#include <gtest/gtest.h>

#include "game/pbem_hand_over.h"
#include "game_test_support.h"
#include "kit/text_codec.h"

namespace {

// The highest country ID the loads below accept: Sample uses 4, and a malformed line uses 5 to
// step just past it.
constexpr int kCountries = 4;

// Several texts carry what the file format itself uses, a semicolon between fields or a line break
// between rows, so the round trip fails if the writer leaves one unescaped.
sPbemHandOver Sample() {
    sPbemHandOver record;
    record.addressee = 3;
    record.pendingEvent = 40;
    record.checkedEvents = {0, 7, 40};
    sKeptBox box;
    box.countryId = 2;
    box.caption = L"New doctrine; level";
    // The break after Ωmega is a real line feed, while the later one is a backslash followed by
    // the letter n; the reader must keep the two apart.
    box.text = L"Łódź Ωmega\nline two \\n not a break\r\n;;";
    record.kept.push_back(box);
    sKeptBox convoys;
    convoys.countryId = 4;
    convoys.convoyResults = true;
    sConvoyResult r;
    r.from = L"Brest";
    r.to = L"Cork; Ireland";
    r.cargo = L"supply";
    r.stpNeeded = 12;
    r.stpUsed = -3;
    // The largest int still loads, whereas the 99999999999 among the malformed lines is refused.
    r.stpLost = 2147483647;
    r.status = L"raided";
    r.details = L"A U-boat\nsank two";
    // Two equal rows must stay two, so reading may not merge duplicates.
    convoys.convoys = {r, r};
    record.kept.push_back(convoys);
    // A run with no convoy row.
    record.kept.push_back(sKeptBox{.countryId = 4, .convoyResults = true, .caption = {}, .text = {}, .convoys = {}});
    return record;
}

}  // namespace

TEST(PbemHandOver, TheRecordReadsBackExactly) {
    GameFolder folder;
    folder.MakeFolder("data/pbem/Mail");
    const sPbemHandOver written = Sample();
    // The writer takes the folder itself, the loader a pattern whose %s stands for the file name.
    ASSERT_TRUE(WritePbemHandOver(L"data\\pbem\\Mail", written));
    sPbemHandOver read;
    LoadPbemHandOver(L"data\\pbem\\Mail\\%s", kCountries, read);
    EXPECT_EQ(read.addressee, 3);
    EXPECT_EQ(read.pendingEvent, 40);
    EXPECT_EQ(read.checkedEvents, written.checkedEvents);
    ASSERT_EQ(read.kept.size(), 3u);
    EXPECT_EQ(read.kept[0].caption, written.kept[0].caption);
    EXPECT_EQ(read.kept[0].text, L"Łódź Ωmega\nline two \\n not a break\n;;") << "CR dropped, all else kept";
    EXPECT_FALSE(read.kept[0].convoyResults);
    ASSERT_EQ(read.kept[1].convoys.size(), 2u);
    const sConvoyResult& r = read.kept[1].convoys[1];
    EXPECT_EQ(r.to, L"Cork; Ireland");
    EXPECT_EQ(r.details, L"A U-boat\nsank two");
    EXPECT_EQ(r.stpUsed, -3);
    EXPECT_EQ(r.stpLost, 2147483647);
    EXPECT_TRUE(read.kept[2].convoyResults);
    EXPECT_TRUE(read.kept[2].convoys.empty());

    // Not an e-mail game, or a folder of an older program: nothing.
    sPbemHandOver none = Sample();
    // The record starts filled, so the defaults expected below prove that a load finding no file
    // clears what the caller passed in.
    LoadPbemHandOver(L"data\\pbem\\Other\\%s", kCountries, none);
    EXPECT_EQ(none.addressee, 0);
    EXPECT_EQ(none.pendingEvent, -1);
    EXPECT_TRUE(none.kept.empty());
}

TEST(PbemHandOver, AMalformedLineEndsTheLoadNamingIt) {
    const struct {
        const char* what;
        std::wstring line;
        std::wstring named;
    } cases[] = {
        {"a country past the game's", L"Box;5;a;b;", L"line 2, field country"},
        {"country 0", L"Convoys;0;", L"line 2, field country"},
        {"a field short", L"Box;2;a;", L"line 2, field Box"},
        {"a field too many", L"To;1;2;", L"line 2, field To"},
        {"no number", L"Pending;x;", L"line 2, field event"},
        {"a negative event", L"Checked;1;-4;", L"line 2, field event"},
        {"a row before its country", L"Convoy;a;b;c;1;2;3;d;e;", L"line 2, field Convoy"},
        {"a convoy's number past int", L"Convoys;1;\nConvoy;a;b;c;1;99999999999;3;d;e;", L"line 3, field used"},
        {"an unknown line", L"Secret;1;", L"line 2, field kind"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameFolder folder;
        FatalAsException fatal;
        folder.Put("data/pbem/Mail/pbem_hand_over.csv", EncodeUtf16le(L"#header\r\n" + c.line + L"\r\n#end\r\n"));
        sPbemHandOver read;
        try {
            LoadPbemHandOver(L"data\\pbem\\Mail\\%s", kCountries, read);
            ADD_FAILURE() << "loaded";
        } catch (const FatalError& error) {
            EXPECT_NE(error.line.find(c.named), std::wstring::npos) << EncodeUtf8(error.line);
            EXPECT_NE(error.line.find(L"pbem_hand_over.csv"), std::wstring::npos) << EncodeUtf8(error.line);
        }
    }
}
