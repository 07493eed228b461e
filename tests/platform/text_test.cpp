// Text: one line-breaking routine for measuring and drawing, caret positions, fonts found through fontconfig.
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/gui_layout.h"
#include "platform/text.h"
#include "platform_fixture.h"

namespace {

// Fixed metrics: height 10 gives 5 pixels a character and 10 a line.
class RecordedTextTest : public ::testing::Test {
protected:
    // The recording backend goes in before the font is made, and UseRecordingBackend hands back a
    // reference whose address the tests keep to read what was drawn.
    void SetUp() override {
        recorder = &UseRecordingBackend(640, 480);
        font = CreateFont(L"Arial", 10, 400);
    }
    void TearDown() override { DropBackend(); }

    // Reads the text operations in the order they were recorded, counting from the last time a
    // test cleared ops, so a test that loops over cases has to clear between them.
    std::vector<std::wstring> DrawnLines() const {
        std::vector<std::wstring> lines;
        for (const sDrawOp* op : recorder->TextOps()) lines.push_back(op->text);
        return lines;
    }
    // Borrowed, not owned: it points at the backend that TearDown drops, so nothing may use it
    // after that.
    cRecordingBackend* recorder = nullptr;
    FontId font = 0;
};

struct sLayoutCase {
    const wchar_t* text;
    sRect rect;
    uint32_t format;
    // The lines the layout must give, blank ones included. A break at the very end opens no
    // further line: "ab\r\n\r\ncd\r\n" is three lines, not four.
    std::vector<std::wstring> lines;
    // The rectangle around the laid lines after alignment, not the one passed in. "centre me" is
    // 45 wide in 60, so it starts at (60 - 45) / 2 = 7 rounded down and ends at 52.
    sRect bounds;
};

// Each case sends the same text, rectangle and format through MeasureText, DrawText and
// LayoutText, then compares the three. A change to wrapping in one of them alone fails here.
TEST_F(RecordedTextTest, MeasuringWrapsExactlyWhereDrawingWraps) {
    // At width 50 "the quick" takes 9 x 5 = 45 and stays whole; at 44 it no longer fits, so each
    // word gets a line and the widest, five letters, gives 25. With DT_VCENTER, three lines take
    // 30 of 50, which leaves 10 above and puts the bounds at 10 to 40.
    const sLayoutCase cases[] = {
        {L"the quick brown fox", {0, 0, 50, 100}, DT_WORDBREAK, {L"the quick", L"brown fox"}, {0, 0, 45, 20}},
        {L"the quick brown fox", {0, 0, 44, 100}, DT_WORDBREAK, {L"the", L"quick", L"brown", L"fox"}, {0, 0, 25, 40}},
        {L"ab\r\ncd\ne\rf", {0, 0, 100, 100}, 0, {L"ab", L"cd", L"e", L"f"}, {0, 0, 10, 40}},
        {L"ab\r\n\r\ncd\r\n", {0, 0, 100, 100}, DT_WORDBREAK, {L"ab", L"", L"cd"}, {0, 0, 10, 30}},
        {L"no break here at all", {0, 0, 20, 100}, 0, {L"no break here at all"}, {0, 0, 100, 10}},
        // A word wider than the line goes on in pieces: after a joint of a name where one fits, else where
        // the line is full, and one character a line when not even one fits.
        {L"abcdefghijklmnop qr", {0, 0, 20, 100}, DT_WORDBREAK, {L"abcd", L"efgh", L"ijkl", L"mnop", L"qr"}, {0, 0, 20, 50}},
        {L"save_of_the_west", {0, 0, 50, 100}, DT_WORDBREAK, {L"save_of_", L"the_west"}, {0, 0, 40, 20}},
        {L"to data/save/x", {0, 0, 30, 100}, DT_WORDBREAK, {L"to", L"data/", L"save/x"}, {0, 0, 30, 30}},
        {L"abc", {0, 0, 3, 100}, DT_WORDBREAK, {L"a", L"b", L"c"}, {0, 0, 5, 30}},
        {L"centre me please", {0, 0, 60, 100}, DT_WORDBREAK | DT_CENTER, {L"centre me", L"please"}, {7, 0, 52, 20}},
        {L"right side", {10, 0, 110, 100}, DT_RIGHT, {L"right side"}, {60, 0, 110, 10}},
        {L"one two three", {0, 0, 30, 50}, DT_WORDBREAK | DT_VCENTER, {L"one", L"two", L"three"}, {0, 10, 25, 40}},
        {L"one two", {0, 0, 30, 50}, DT_WORDBREAK | DT_BOTTOM, {L"one", L"two"}, {0, 30, 15, 50}},
        {L"single\r\nline", {0, 0, 200, 40}, DT_SINGLELINE | DT_VCENTER, {L"single\r\nline"}, {0, 15, 50, 25}},
        {L"", {5, 6, 50, 50}, DT_WORDBREAK, {}, {5, 6, 5, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        // The recorder lives through the whole loop, so without this the lines of earlier cases
        // would be counted in this one.
        recorder->ops.clear();
        sRect measured = MeasureText(font, c.text, -1, c.rect, c.format | DT_CALCRECT);
        EXPECT_EQ(measured, c.bounds);
        DrawText(font, c.text, -1, c.rect, c.format, kOpaqueWhite);
        sTextLayout layout = LayoutText(font, c.text, -1, c.rect, c.format);
        std::vector<std::wstring> laid;
        // A layout line holds a start and a length into the original text, not a copy. The blank
        // at a wrap and the characters of a line break belong to no line.
        for (const auto& line : layout.lines) laid.push_back(std::wstring(c.text).substr(line.start, line.length));
        EXPECT_EQ(laid, c.lines);
        // Drawing puts each non-empty line where the layout (and so the measure) says.
        std::vector<std::wstring> expectedDrawn;
        for (const auto& l : c.lines)
            if (!l.empty()) expectedDrawn.push_back(l);
        EXPECT_EQ(DrawnLines(), expectedDrawn);
        // Counts recorded text operations, while the loop walks layout lines. Blank lines record
        // none, so they have to be skipped before the count moves on or the two would drift apart.
        size_t drawn = 0;
        for (const auto& line : layout.lines) {
            if (line.length == 0) continue;
            const sDrawOp* op = recorder->TextOps()[drawn++];
            EXPECT_EQ(op->x, line.x);
            EXPECT_EQ(op->y, line.y);
            EXPECT_GE(op->x, measured.left);
            EXPECT_LE(op->x + line.width, measured.right);
            EXPECT_GE(op->y, measured.top);
            // 10 is the line height of the fixture's font. The right and bottom edges are
            // exclusive, so a line may end exactly on them.
            EXPECT_LE(op->y + 10, measured.bottom);
        }
    }
}

TEST_F(RecordedTextTest, CountLimitsTheTextAndClippingFollowsTheFlag) {
    DrawText(font, L"abcdefgh", 3, {0, 0, 100, 20}, 0, kOpaqueWhite);
    ASSERT_EQ(DrawnLines(), std::vector<std::wstring>{L"abc"});
    // Clipped to the rectangle (a scissor around the text, then off again); DT_NOCLIP sets none.
    ASSERT_GE(recorder->ops.size(), 3u);
    EXPECT_EQ(recorder->ops[0].kind, sDrawOp::Kind::Scissor);
    EXPECT_TRUE(recorder->ops[0].scissorOn);
    EXPECT_EQ(recorder->ops[0].rect, (sRect{0, 0, 100, 20}));
    EXPECT_FALSE(recorder->ops[2].scissorOn);
    recorder->ops.clear();
    DrawText(font, L"abc", -1, {0, 0, 100, 20}, DT_NOCLIP, kOpaqueWhite);
    // Only the text itself is recorded, with no scissor before or after it.
    ASSERT_EQ(recorder->ops.size(), 1u);
    // An outer scissor stays, narrowed for the text and restored after.
    recorder->ops.clear();
    SetScissor({50, 0, 200, 200});
    DrawText(font, L"abc", -1, {0, 0, 100, 20}, 0, kOpaqueWhite);
    // Operation 0 is the outer SetScissor, so the narrowed one is operation 1: 50..200 by 0..200
    // cut with 0..100 by 0..20 leaves 50..100 by 0..20.
    EXPECT_EQ(recorder->ops[1].rect, (sRect{50, 0, 100, 20}));
    EXPECT_EQ(recorder->ops.back().rect, (sRect{50, 0, 200, 200}));
    ClearScissor();
    // The return value is the height of the text: 15 pixels hold exactly three characters, so "abc
    // def" takes two lines of 10.
    EXPECT_EQ(DrawText(font, L"abc def", -1, {0, 0, 15, 20}, DT_WORDBREAK | DT_CALCRECT, kOpaqueWhite), 20);
}

// The sprite's first quad has to be handed on before the text and the second after it. If the
// sprite held its quads until End, the text would land on the wrong side of one of them. DT_NOCLIP
// keeps scissor operations out, so the count is exactly three.
TEST_F(RecordedTextTest, TextThroughASpriteKeepsCallOrder) {
    uint32_t pixel = 0xFFFFFFFF;
    TextureId texture = CreateTextureFromPixels(1, 1, &pixel, 1);
    cSprite sprite;
    sprite.Begin(cSprite::kAlphaBlend);
    sprite.Draw(texture, nullptr, 0, 0, 0, kOpaqueWhite);
    DrawText(font, L"x", -1, {0, 0, 10, 10}, DT_NOCLIP, kOpaqueWhite, &sprite);
    sprite.Draw(texture, nullptr, 5, 5, 0, kOpaqueWhite);
    sprite.End();
    ASSERT_EQ(recorder->ops.size(), 3u);
    EXPECT_EQ(recorder->ops[0].kind, sDrawOp::Kind::Quads);
    EXPECT_EQ(recorder->ops[1].kind, sDrawOp::Kind::Text);
    EXPECT_EQ(recorder->ops[2].kind, sDrawOp::Kind::Quads);
    ReleaseTexture(texture);
}

// With 5 pixels a character, the leading edge of character i is at 5i and its trailing edge at 5(i
// + 1). For i = 2, x = 10 is its leading side and x = 14 its trailing side.
TEST_F(RecordedTextTest, CaretPositionToXAndBackRoundTrips) {
    const std::wstring text = L"Hello world";
    for (int i = 0; i < static_cast<int>(text.size()); ++i) {
        int x = CaretToX(font, text, i, false);
        EXPECT_EQ(x, 5 * i);
        EXPECT_EQ(CaretToX(font, text, i, true), 5 * (i + 1));
        // Both start at values the call must not leave behind, so an output that was never written
        // fails the checks.
        int index = -1;
        bool trailing = true;
        XToCaret(font, text, x, &index, &trailing);
        EXPECT_EQ(index, i);
        EXPECT_FALSE(trailing);
        XToCaret(font, text, x + 4, &index, &trailing);  // right half of the character
        EXPECT_EQ(index, i);
        EXPECT_TRUE(trailing);
    }
    // Positions outside the text are clamped. Left of it gives the first character's leading side;
    // beyond it gives an index equal to the length, with trailing set. An index past the end, 99
    // here, gives the end of the text, 11 x 5 = 55.
    int index = -1;
    bool trailing = true;
    XToCaret(font, text, -3, &index, &trailing);
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(trailing);
    XToCaret(font, text, 1000, &index, &trailing);
    EXPECT_EQ(index, static_cast<int>(text.size()));
    EXPECT_TRUE(trailing);
    EXPECT_EQ(CaretToX(font, text, 99, false), 55);
}

TEST_F(RecordedTextTest, WordStopsMarkWordStartsAndBlanks) {
    // One flag for each character: the first letter of a word is a stop, each blank in a run is
    // marked by itself, and the other letters get 0.
    auto flags = WordStopFlags(L"ab  cd e");
    std::vector<uint8_t> expected = {kWordStop, 0, kWhiteSpace, kWhiteSpace, kWordStop, 0, kWhiteSpace, kWordStop};
    EXPECT_EQ(flags, expected);
}

// A font is told apart by face (ignoring case), height and weight, and asking again for the same
// three gives the same id. Height 0 makes no font and gives id 0.
TEST_F(RecordedTextTest, SameFaceInAnyCaseAndSizeIsOneFont) {
    EXPECT_EQ(CreateFont(L"ARIAL", 10, 400), font);
    EXPECT_NE(CreateFont(L"Arial", 10, 700), font);
    EXPECT_NE(CreateFont(L"Arial", 11, 400), font);
    EXPECT_EQ(CreateFont(L"Arial", 0, 400), 0u);
    EXPECT_EQ(FontHeight(font), 10);
}

TEST(FontLookup, FaceNamesResolveThroughFontconfigToInstalledFonts) {
    // The last name belongs to no family, yet a file must still come back, because fontconfig
    // answers with its closest match. The test therefore needs fonts installed on the machine.
    for (const wchar_t* face : {L"Arial", L"Times New Roman", L"Courier New", L"Tahoma", L"No Such Face"}) {
        std::string regular = FindFontFile(face, 400);
        ASSERT_FALSE(regular.empty()) << face;
        EXPECT_TRUE(std::filesystem::exists(regular)) << regular;
    }
    // Bold asks for another file where the family has one.
    EXPECT_NE(FindFontFile(L"Arial", 700), FindFontFile(L"Arial", 400));
}

// The real font on the real renderer: every lit pixel lies inside the measured rectangle, line by line.
class RealTextTest : public WindowTest {};

// Pixels the same but for a few that two glyphs share, a few levels apart (the order of rounding).
testing::AssertionResult SameToRounding(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b,
                                        int mostDiffering = 40) {
    // The draw helpers return an empty vector when the scene can't begin, so two empty pictures
    // count as a failure and not as a match.
    if (a.size() != b.size() || a.empty()) return testing::AssertionFailure() << "sizes " << a.size() << ", " << b.size();
    int differing = 0, worst = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        ++differing;
        // Only the three colour channels are measured here. A difference in alpha alone still adds
        // to the count of differing pixels, since the comparison above takes the whole value.
        for (int shift = 0; shift < 24; shift += 8)
            worst = std::max(worst, std::abs(int((a[i] >> shift) & 255) - int((b[i] >> shift) & 255)));
    }
    if (differing <= mostDiffering && worst <= 3) return testing::AssertionSuccess();
    return testing::AssertionFailure() << differing << " pixels differ, by up to " << worst;
}

// A line kept as one picture gives the pixels its glyphs give one by one: kerned pairs, small and bold faces,
// a translucent tint over colours, a clip through a line; made the first time, taken from the cache after.
TEST_F(RealTextTest, KeptLinesGiveThePixelsOfTheirGlyphs) {
    const FontId fonts[] = {CreateFont(L"Arial", 6, 400), CreateFont(L"Arial", 11, 400), CreateFont(L"Arial", 15, 700)};
    const wchar_t* texts[] = {L"AVATAR To WAy", L"\u0141\u00f3d\u017a 12 3/5", L"fjord ff fi", L"   ", L"x"};
    const TextureId back = QuarterTexture(8, 8, 0xFF204060, 0xFFC08020, 0xFF10A010, 0xFFFFFFFF);
    // Draws the same scene on every call, so whether lines are kept is the only thing that can
    // change the pixels.
    auto draw = [&](bool keep) {
        CurrentBackend()->KeepTextLines(keep);
        std::vector<uint32_t> pixels;
        if (BeginScene() != S_OK) return pixels;
        ClearScene(0xFF000000);
        DrawTexture(back, nullptr, {0, 0, kWidth, kHeight});
        // Fifteen rows, 15 pixels apart, run from y = 3 to 213, which leaves the bottom of the
        // 240-pixel window for the clipped line at 225.
        int y = 3;
        for (FontId font : fonts)
            for (const wchar_t* text : texts) {
                DrawText(font, text, -1, {5, y, 300, y + 20}, DT_NOCLIP, 0xFFFFFFFF);
                DrawText(font, text, -1, {150, y, 300, y + 20}, DT_NOCLIP, 0x80FF8040);
                y += 15;
            }
        // The text starts at x = 20, so this edge at 40 cuts through it. DT_NOCLIP only stops
        // DrawText from setting a clip of its own; this one still applies.
        SetScissor({0, 0, 40, kHeight});
        DrawText(fonts[2], texts[0], -1, {20, 225, 300, 240}, DT_NOCLIP, 0xFF40FF40);
        ClearScissor();
        EXPECT_TRUE(ReadPixels({0, 0, kWidth, kHeight}, pixels));
        EndScene();
        CurrentBackend()->Present();
        return pixels;
    };
    // The order of the three runs matters: the glyph-by-glyph reference comes first, then a run
    // that has to make the line pictures, then one that may only take them from the cache.
    const std::vector<uint32_t> glyphs = draw(false);
    const uint64_t made = RenderStats().lineMisses;
    EXPECT_TRUE(SameToRounding(draw(true), glyphs)) << "made";
    EXPECT_GT(RenderStats().lineMisses, made);
    const uint64_t hits = RenderStats().lineHits, misses = RenderStats().lineMisses;
    EXPECT_TRUE(SameToRounding(draw(true), glyphs)) << "kept";
    EXPECT_EQ(RenderStats().lineMisses, misses);
    EXPECT_GT(RenderStats().lineHits, hits);
    ReleaseTexture(back);
}

// More lines than their pictures hold: the kept ones are forgotten and made again, and every line drawn in the
// frame before and after still shows its own glyphs.
TEST_F(RealTextTest, KeptLinesOutgrowingTheirPicturesStartAfresh) {
    const FontId font = CreateFont(L"Arial", 15, 400);
    auto draw = [&](bool keep) {
        CurrentBackend()->KeepTextLines(keep);
        std::vector<uint32_t> pixels;
        if (BeginScene() != S_OK) return pixels;
        ClearScene(0xFF000000);
        // The leading number makes all 320 lines different, so none can reuse another's picture
        // within a frame.
        for (int k = 0; k < 320; ++k) {
            const std::wstring text = std::to_wstring(k) + L" " + std::wstring(70, L'W');
            // Each row is drawn over 20 times. The minus binds before the remainder, so x runs
            // from 0 down to -899 and different stretches of the long lines show: k = 25 gives x =
            // -25, y = 135.
            const int x = -(k * 37) % 900, y = (k % 16) * 15;
            // The factor stays below 80, so the channels reach at most 79, 158 and 237 and none
            // carries into the next.
            DrawText(font, text, -1, {x, y, x + 2000, y + 15}, DT_NOCLIP, 0xFF000000u | (0x10203u * (k % 80)));
        }
        EXPECT_TRUE(ReadPixels({0, 0, kWidth, kHeight}, pixels));
        EndScene();
        CurrentBackend()->Present();
        return pixels;
    };
    // The W's share many pixels: a few levels apart each.
    const std::vector<uint32_t> glyphs = draw(false);
    // Allows a twentieth of the window, 3840 pixels, to differ, but each still by no more than 3
    // levels.
    EXPECT_TRUE(SameToRounding(draw(true), glyphs, kWidth * kHeight / 20));
    const uint64_t misses = RenderStats().lineMisses;
    EXPECT_TRUE(SameToRounding(draw(true), glyphs, kWidth * kHeight / 20));
    // The second run draws the very same lines, so a new miss can only mean that some were no
    // longer held.
    EXPECT_GT(RenderStats().lineMisses, misses) << "the first lines were forgotten";
}

TEST_F(RealTextTest, DrawnPixelsStayInsideTheMeasuredLines) {
    FontId arial = CreateFont(L"Arial", 15, 700);
    const wchar_t* text = L"The quick brown fox jumps over the lazy dog";
    sRect box{20, 20, 150, 200};
    uint32_t format = DT_WORDBREAK | DT_CENTER;
    // Has to use the same font, box and format as the DrawText below, since its lines are what the
    // pixels are checked against.
    sTextLayout layout = LayoutText(arial, text, -1, box, format);
    ASSERT_GE(layout.lines.size(), 3u);
    ASSERT_EQ(BeginScene(), S_OK);
    ClearScene(0xFF000000);
    DrawText(arial, text, -1, box, format, 0xFFFFFFFF);
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(ReadPixels({0, 0, kWidth, kHeight}, pixels));
    EndScene();
    std::vector<int> litPerLine(layout.lines.size(), 0);
    int stray = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // The scene was cleared to black, so any colour at all counts as lit; alpha is masked
            // off because it is set on the background too.
            if ((pixels[size_t(y) * kWidth + x] & 0xFFFFFF) == 0) continue;
            bool inside = false;
            for (size_t i = 0; i < layout.lines.size(); ++i) {
                const sTextLine& line = layout.lines[i];
                // 15 is the font's height. Rows are matched exactly, while one pixel of slack is
                // given on the left and right, where smoothed glyph edges may spill over.
                if (y >= line.y && y < line.y + 15 && x >= line.x - 1 && x <= line.x + line.width) {
                    ++litPerLine[i];
                    inside = true;
                }
            }
            if (!inside) ++stray;
        }
    EXPECT_EQ(stray, 0);
    // Complements the stray check, which an empty picture would also pass: each line must really
    // have been drawn in its own place.
    for (size_t i = 0; i < litPerLine.size(); ++i) EXPECT_GT(litPerLine[i], 20) << i;
    EXPECT_GT(RenderStats().glyphMisses, 0u);
}

TEST_F(RealTextTest, RealFontCaretRoundTripAndCellHeight) {
    FontId arial = CreateFont(L"Arial", 15, 400);
    EXPECT_EQ(FontHeight(arial), 15);
    const std::wstring text = L"Wide iiii MMMM, text.";
    // Starts below zero so that the first caret, at x = 0, passes the strictly rising check.
    int previous = -1;
    for (int i = 0; i <= static_cast<int>(text.size()); ++i) {
        int x = CaretToX(arial, text, i, false);
        EXPECT_GT(x, previous);
        previous = x;
        // The end of the text is a valid caret position, but no character stands there to be hit,
        // so the way back is not tried.
        if (i == static_cast<int>(text.size())) break;
        int index = -1;
        bool trailing = true;
        XToCaret(arial, text, x, &index, &trailing);
        EXPECT_EQ(index, i);
        EXPECT_FALSE(trailing);
    }
    EXPECT_EQ(TextWidth(arial, text), CaretToX(arial, text, static_cast<int>(text.size()), false));
    EXPECT_GT(TextWidth(arial, L"MMMM"), TextWidth(arial, L"iiii"));
}

}  // namespace

namespace {

TEST(LayoutFonts, LayoutFontRecordsBecomeFontsOfThisLayer) {
    UseRecordingBackend();
    // A copy of the shared record, put back at the end so that later tests see the layout's own
    // font. The checks in between are all EXPECT, which lets the test run on to the restore even
    // when one fails.
    sFontRecord saved = GuiLayout::Font(0);
    GuiLayout::Font(0).face = L"Arial";
    GuiLayout::Font(0).height = 18;
    GuiLayout::Font(0).weight = 700;
    // Reads the records, so face, height and weight have to be set before it; the new id is then
    // found in the record's font field.
    CreateLayoutFonts();
    FontId font = static_cast<FontId>(GuiLayout::Font(0).font);
    EXPECT_NE(font, 0u);
    EXPECT_EQ(FontHeight(font), 18);
    // Asking directly for the same face in lower case gives the same id, so layout fonts and
    // CreateFont share one set of fonts.
    EXPECT_EQ(font, CreateFont(L"arial", 18, 700));
    GuiLayout::Font(0) = saved;
    DropBackend();
}

}  // namespace
