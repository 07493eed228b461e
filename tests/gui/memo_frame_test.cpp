// Memo, frame and tab frame; the labelled creators at their layout rows.
#include <gtest/gtest.h>

#include <string>

#include "framework/gui_layout.h"
#include "gui/dxut_edit_box.h"
#include "gui/dxut_frame.h"
#include "gui/dxut_labelled.h"
#include "gui/dxut_memo.h"
#include "gui/dxut_slider.h"
#include "gui/gui_resources.h"
#include "platform/text.h"
#include "toolkit_fixture.h"

using MemoTest = ToolkitTest;
using FrameTest = ToolkitTest;
using LabelledTest = ToolkitTest;

namespace {
// Lines as the font engine breaks the text at the memo's drawing width.
int DrawnLines(CDXUTDialog& dialog, CDXUTMemo* memo, const std::wstring& text) {
    // The font is found in two steps: the slot of element 0 gives the dialog's node, and the node
    // gives the registry's font. The rectangle keeps the memo's own left and right, since the
    // width decides where words break; top and bottom are fixed numbers, as only the lines are
    // counted.
    FontId font = GetGuiResources().GetFontNode(dialog.FontSlotNode(memo->GetElement(0)->fontSlot))->font;
    const sRect& inner = memo->InnerRect();
    return static_cast<int>(LayoutText(font, text, -1, {inner.left, 0, inner.right, 1000}, DT_WORDBREAK).lines.size());
}
}  // namespace

// Takes one memo from a text that fits, through a long text scrolled to its end and back by the
// wheel, to short and empty texts. Each step starts from the scroll position the step before left
// behind.
TEST_F(MemoTest, LineCountsComeFromTheDrawingsOwnWrapping) {
    CDXUTDialog dialog;
    CDXUTMemo* memo;
    // 200 by 100: the text is drawn 174 pixels wide (29 characters), 7 lines to a page.
    ASSERT_EQ(dialog.CreateMemo(3, L"Short.", 0, 0, 200, 100, false, &memo), S_OK);
    EXPECT_EQ(memo->ScrollBar().GetPageSize(), 7);
    // A text that fits its page counts 0 lines here, not 1, so LineCount is no measure of what is
    // drawn until the text overflows.
    EXPECT_EQ(memo->LineCount(), 0);
    EXPECT_FALSE(memo->ScrollBar().ThumbShown());
    // The wheel message is taken even though there is nothing to scroll; only the position stays
    // put.
    EXPECT_TRUE(Wheel(dialog, -3, 50, 50));
    EXPECT_EQ(memo->ScrollBar().GetTrackPos(), 0);

    // The numbered words come to 470 characters, against 29 to a line, so they wrap far past the
    // page of 7. The explicit break gives the text a last line that can be recognised among the
    // drawn texts.
    std::wstring words;
    for (int i = 0; i < 60; ++i) words += L"front" + std::to_wstring(i) + L" ";
    words += L"\r\nLast line.";
    memo->SetText(words.c_str());
    int lines = DrawnLines(dialog, memo, words);
    EXPECT_GT(lines, 7);
    EXPECT_EQ(memo->LineCount(), lines);
    memo->ScrollToBottom();
    // The last valid position leaves a full page on view: 20 lines with a page of 7 would stop at
    // 13.
    EXPECT_EQ(memo->ScrollBar().GetTrackPos(), lines - 7);
    Wheel(dialog, 2, 50, 50);  // two notches up: two lines, whatever the system setting
    EXPECT_EQ(memo->ScrollBar().GetTrackPos(), lines - 9);

    // Drawn moved up by the scroll position, clipped to the inner rectangle, with a shadow.
    Frame(dialog);
    auto texts = recorder->TextOps();
    ASSERT_FALSE(texts.empty());
    // At position lines - 9 the page ends two lines short of the text's end. The last line is
    // still recorded as a text op, because clipping does not take it out of the draw list.
    EXPECT_EQ(texts.back()->text, L"Last line.");

    // The position survives a new text while it is still valid; a short text goes back to the top.
    memo->SetText(words.c_str());
    EXPECT_EQ(memo->ScrollBar().GetTrackPos(), lines - 9);
    memo->SetText(L"One line.");
    EXPECT_EQ(memo->ScrollBar().GetTrackPos(), 0);
    // The text reads back as an empty string, not as null; EXPECT_STREQ tells the two apart.
    memo->Clear();
    EXPECT_STREQ(memo->GetText(), L"");
}

TEST_F(MemoTest, ATextPastTheLimitIsCutAndAFontOfNoHeightShowsOnePage) {
    CDXUTDialog dialog;
    CDXUTMemo* memo;
    dialog.CreateMemo(3, L"old", 0, 0, 200, 100, false, &memo);
    std::wstring huge(UniBuffer::kMaxLength + 100, L'x');
    memo->SetText(huge.c_str());
    // The memo keeps the first kMaxLength characters and drops the other 100.
    EXPECT_EQ(std::wcslen(memo->GetText()), size_t(UniBuffer::kMaxLength));

    // A font slot that was never bound: no height.
    memo->GetElement(0)->fontSlot = 40;
    memo->SetSize(200, 100);
    // Eleven lines, more than the 7 that fit with a real font, so a missing thumb and a count of 0
    // come from the missing font height. The slot is changed before the size and the text are set,
    // so both are handled with that font.
    memo->SetText(L"a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk");
    EXPECT_EQ(memo->FontHeight(), 0);
    EXPECT_EQ(memo->LineCount(), 0);
    EXPECT_FALSE(memo->ScrollBar().ThumbShown());
    // No expectation follows: the frame only has to finish with a line height of zero.
    Frame(dialog);
}

TEST_F(FrameTest, FrameStylesInsetTheirCentreAndDrawTheirOwnNinePieces) {
    struct {
        int style, tile, u, v;
    } styles[] = {{0, 45, 45, 1958}, {1, 30, 1160, 400}, {2, 10, 231, 1905}};
    for (const auto& s : styles) {
        CDXUTDialog dialog;
        CDXUTFrame* frame;
        ASSERT_EQ(dialog.CreateFrame(1, 10, 20, 300, 200, s.style, &frame), S_OK);
        // The centre is the frame less one tile on each side. For style 1, with tiles of 30, the
        // frame from (10, 20) to (310, 220) leaves (40, 50) to (280, 190).
        EXPECT_EQ(frame->Piece(0), (sRect{10 + s.tile, 20 + s.tile, 310 - s.tile, 220 - s.tile}));
        EXPECT_EQ(frame->Piece(1), (sRect{10, 20, 10 + s.tile, 20 + s.tile}));
        auto pieces = Frame(dialog);
        // An assertion rather than an expectation, because the first piece is read next.
        ASSERT_EQ(pieces.size(), 9u);
        EXPECT_EQ(pieces[0].u, s.u);  // the centre first
        EXPECT_EQ(pieces[0].v, s.v);
        EXPECT_EQ(pieces[0].screen, frame->Piece(0));
        EXPECT_FALSE(frame->AcceptsFocus());
    }
}

TEST_F(FrameTest, DraggingAMovableFrameMovesItsDialogsControls) {
    Layout(675, 100, 100, 300, 200);
    Layout(676, 120, 250, 80, 30);
    CDXUTDialog dialog;
    CDXUTFrame* frame;
    dialog.CreateFrame(675, 100, 100, 300, 200, 2, &frame);
    frame->SetMovable(true);
    CDXUTButton* ok = dialog.CreateLayoutButton(676, L"OK", nullptr);
    // The pointer is brought over the frame before the press, at a spot inside the frame but clear
    // of the button, so the press lands on the frame itself.
    Mouse(dialog, WM_MOUSEMOVE, 150, 150);
    Mouse(dialog, WM_LBUTTONDOWN, 150, 150, MK_LBUTTON);
    Mouse(dialog, WM_MOUSEMOVE, 172, 161, MK_LBUTTON);
    Mouse(dialog, WM_LBUTTONUP, 172, 161);
    // The pointer travelled 22 by 11, but the frame moves 20 by 10, and the button by the same
    // amount: 120 to 140 and 250 to 260.
    EXPECT_EQ(frame->GetX(), 120);
    EXPECT_EQ(frame->GetY(), 110);
    EXPECT_EQ(ok->GetX(), 140);
    EXPECT_EQ(ok->GetY(), 260);
    // The drag is also written back to the layout table, so entry 675 now holds the new place.
    EXPECT_EQ(GuiLayout::Get(675).x, 120);
}

TEST_F(FrameTest, TabsShowAndHideTheirPagesById) {
    Layout(500, 0, 0, 400, 300);
    CDXUTDialog dialog;
    Watch(dialog);
    CDXUTTabFrame* tabs = dialog.CreateLayoutTabFrame(500);
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->Header().Height(), 22);  // the 12-pixel font and two insets of 5
    for (int id = 101; id <= 130; ++id) dialog.CreateStatic(id, L"x", 10, 40, 50, 20);
    tabs->AddTab(L"One", 1, 101, 110);
    tabs->AddTab(L"Two", 2, 111, 120);
    tabs->AddTab(L"Three", 3, 121, 130);
    // A first id above the last makes an empty range: the tab can be selected but has no controls
    // to show.
    tabs->AddTab(L"Empty", 4, 5, 2);
    auto visible = [&](int id) { return dialog.FindControlById(id)->IsVisible(); };
    EXPECT_EQ(tabs->GetSelectedTab(), 0);
    // The first tab added is selected without being asked for, and the pages of the others are
    // hidden. No event is sent for it.
    for (int id = 101; id <= 130; ++id) EXPECT_EQ(visible(id), id <= 110) << id;
    EXPECT_TRUE(events.empty());

    // Tabs are their title and 20 pixels: One 0..38, Two 38..76, Three 76..126.
    Click(dialog, 100, 10);
    EXPECT_EQ(tabs->GetSelectedTab(), 2);
    for (int id = 101; id <= 130; ++id) EXPECT_EQ(visible(id), id >= 121) << id;
    EXPECT_EQ(events, (std::vector<sSeenEvent>{{EVENT_TABFRAME_CHANGED, 500}}));
    EXPECT_TRUE(sounds.empty());
    Click(dialog, 100, 10);  // the selected tab again: shown again and reported again
    EXPECT_EQ(events.size(), 2u);
    Click(dialog, 390, 10);  // right of the last tab: nothing
    EXPECT_EQ(tabs->GetSelectedTab(), 2);
    EXPECT_EQ(events.size(), 2u);
    Click(dialog, 150, 10);  // the empty page
    EXPECT_EQ(tabs->GetSelectedTab(), 3);
    for (int id = 101; id <= 130; ++id) EXPECT_FALSE(visible(id)) << id;

    auto pieces = Frame(dialog);
    // Three unselected middles plus the selected one account for all four tabs, so the tab with
    // the empty page is drawn like the rest.
    EXPECT_EQ(CountFrom(pieces, 105, 1885), 1);  // the selected tab's middle
    EXPECT_EQ(CountFrom(pieces, 75, 1885), 3);   // the others'
    tabs->Clear();
    EXPECT_EQ(tabs->GetSelectedTab(), -1);
    // With no tabs left, index 1 is out of range and adds no event. The three counted are two
    // clicks on Three and one on Empty.
    tabs->SelectTab(1, true);
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(LabelledTest, LabelledControlsSitAtTheirLayoutRows) {
    Layout(700, 200, 10, 100, 24);
    Layout(701, 10, 10, 180, 24);
    Layout(702, 10, 50, 180, 24);
    Layout(703, 200, 50, 150, 24);
    Layout(704, 360, 50, 60, 24);
    Layout(705, 10, 90, 300, 120);
    Layout(706, 10, 220, 180, 24);
    CDXUTDialog dialog;
    CDXUTStatic* label = CreateLabelledValueBox(&dialog, 700, L"1939", L"The year", 701, L"Year");
    ASSERT_NE(label, nullptr);
    // The creator returns the label, so the box is looked up by id and type. The type asked for
    // must match the static cast.
    auto* box = static_cast<CDXUTEditBox*>(dialog.FindControl(700, DXUT_CONTROL_EDITBOX));
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->IsEnabled());
    EXPECT_STREQ(box->GetText(), L"1939");
    EXPECT_STREQ(box->GetHint(), L"The year");
    EXPECT_EQ(box->TextRect(), (sRect{202, 12, 298, 32}));  // a border of 2
    EXPECT_EQ(box->GetElement(0)->fontColours.states[DXUT_STATE_NORMAL], 0xFFFFFFFFu);
    EXPECT_EQ(label->GetX(), 10);
    EXPECT_EQ(label->textFormat, DT_VCENTER);
    EXPECT_EQ(label->GetElement(0)->fontColours.states[DXUT_STATE_DISABLED], 0xFFFFFFFFu);

    // Here the control returned is the value text at row 704, not the slider or its label; those
    // two are found by their ids.
    CDXUTStatic* value = CreateLabelledSlider(&dialog, 703, 0, 10, 4, 702, L"Volume", 704, L"4");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->textFormat, DT_RIGHT | DT_VCENTER);
    EXPECT_EQ(value->GetX(), 360);
    auto* slider = static_cast<CDXUTSlider*>(dialog.FindControl(703, DXUT_CONTROL_SLIDER));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetValue(), 4);
    EXPECT_EQ(slider->GetMax(), 10);
    EXPECT_NE(dialog.FindControl(702, DXUT_CONTROL_STATIC), nullptr);

    CDXUTMemo* memo = CreateLabelledMemo(&dialog, 705, L"Report", L"unused", 706, L"Reports");
    ASSERT_NE(memo, nullptr);
    EXPECT_STREQ(memo->GetText(), L"Report");
    // The hint handed to the memo creator is not kept, unlike that of the value box above.
    EXPECT_EQ(memo->GetHint(), nullptr);
    EXPECT_NE(dialog.FindControl(706, DXUT_CONTROL_STATIC), nullptr);

    // The value box draws its text centred in white.
    Frame(dialog);
    // The text rectangle is 96 wide and four digits of 6 pixels take 24, so the text starts at 202
    // + 36 = 238. Asking for white as well keeps a shadow in another colour out of the count.
    int centred = 0;
    for (const sDrawOp* op : recorder->TextOps())
        centred += op->text == L"1939" && op->colour == 0xFFFFFFFFu && op->x == 202 + (96 - 24) / 2;
    EXPECT_EQ(centred, 1);
}
