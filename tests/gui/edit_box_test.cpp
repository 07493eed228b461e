// The edit box: typing, control keys, caret moves and word stops, selection, clipboard, scrolling and drawing.
#include <gtest/gtest.h>

#include <string>

#include "gui/dxut_edit_box.h"
#include "toolkit_fixture.h"

namespace {
const sSeenEvent kChanged{EVENT_EDITBOX_CHANGE, 7};
const sSeenEvent kString{EVENT_EDITBOX_STRING, 7};

// A box of 200 by 30 at (10, 10): its text area runs from x 15, six pixels a character, 31 of them.
class EditBoxTest : public ToolkitTest {
protected:
    CDXUTEditBox* Make(CDXUTDialog& dialog, const wchar_t* text) {
        CDXUTEditBox* box = nullptr;
        dialog.CreateEditBox(7, text, 10, 10, 200, 30, true, &box);
        dialog.FocusFirstDefault();
        Watch(dialog);
        return box;
    }
    void Press(CDXUTDialog& dialog, unsigned vk, std::initializer_list<unsigned> modifiers = {}) {
        for (unsigned m : modifiers) held.insert(m);
        Key(dialog, WM_KEYDOWN, vk);
        Key(dialog, WM_KEYUP, vk);
        for (unsigned m : modifiers) held.erase(m);
    }
};
}  // namespace

TEST_F(EditBoxTest, TypingOverASelectionReplacesItWithOneChange) {
    CDXUTDialog dialog;
    CDXUTEditBox* box = Make(dialog, L"Berlin");
    EXPECT_EQ(box->GetCaret(), 6);
    Char(dialog, 1);  // Ctrl+A
    EXPECT_EQ(box->GetSelectionStart(), 0);
    Char(dialog, 1);  // the selection is not empty: nothing
    EXPECT_EQ(box->GetSelectionStart(), 0);
    EXPECT_EQ(box->GetCaret(), 6);
    EXPECT_TRUE(events.empty());
    Char(dialog, L'R');
    EXPECT_STREQ(box->GetText(), L"R");
    EXPECT_EQ(events, (std::vector<sSeenEvent>{kChanged}));
    EXPECT_EQ(sounds, events);

    Char(dialog, 13);  // Enter: the string event, text untouched
    EXPECT_STREQ(box->GetText(), L"R");
    EXPECT_EQ(events.back(), kString);
    EXPECT_EQ(sounds.back(), kString);
}

TEST_F(EditBoxTest, ControlKeysAndCharacters) {
    struct sCase {
        const wchar_t* start;
        int caret;  // placed before the keys
        std::vector<unsigned> chars;
        const wchar_t* text;
        int changes;
    } cases[] = {
        {L"abc", 0, {8}, L"abc", 0},              // Backspace at the start: nothing
        {L"abc", 3, {8, 8}, L"a", 2},             // Backspace twice
        {L"abc", 1, {L'x', L'y'}, L"axybc", 2},   // inserting
        {L"abc", 3, {0}, L"abc", 0},              // code 0 is never text
        {L"abc", 3, {30, 31, 127, 9, 27}, L"abc", 0},  // nor are other control characters
        {L"abc", 3, {L'\\', L'/', L'd'}, L"abcd", 1},  // excluded characters typed: ignored
    };
    for (const auto& c : cases) {
        CDXUTDialog dialog;
        CDXUTEditBox* box = Make(dialog, c.start);
        box->SetExcludedChars(L"\\/:*?<>;#&|");
        Key(dialog, WM_KEYDOWN, VK_HOME);
        for (int i = 0; i < c.caret; ++i) Key(dialog, WM_KEYDOWN, VK_RIGHT);
        for (unsigned ch : c.chars) EXPECT_TRUE(Char(dialog, static_cast<wchar_t>(ch)));
        EXPECT_STREQ(box->GetText(), c.text) << c.start << " " << c.caret;
        EXPECT_EQ(static_cast<int>(events.size()), c.changes) << c.text;
        events.clear();
    }
}

TEST_F(EditBoxTest, CaretKeysWithShiftSelectAndWithCtrlJumpWords) {
    CDXUTDialog dialog;
    CDXUTEditBox* box = Make(dialog, L"Army  Group North");
    Press(dialog, VK_HOME);
    EXPECT_EQ(box->GetCaret(), 0);
    Press(dialog, VK_END, {VK_SHIFT});
    EXPECT_EQ(box->GetCaret(), 17);
    EXPECT_EQ(box->GetSelectionStart(), 0);
    Press(dialog, VK_END);
    EXPECT_EQ(box->GetSelectionStart(), 17);

    struct {
        unsigned key;
        int caret;
    } words[] = {{VK_LEFT, 12}, {VK_LEFT, 6}, {VK_LEFT, 0}, {VK_LEFT, 0},
                 {VK_RIGHT, 6}, {VK_RIGHT, 12}, {VK_RIGHT, 17}, {VK_RIGHT, 17}};
    for (const auto& w : words) {
        Press(dialog, w.key, {VK_CONTROL});
        EXPECT_EQ(box->GetCaret(), w.caret);
        EXPECT_EQ(box->GetSelectionStart(), w.caret);
    }
    Press(dialog, VK_LEFT, {VK_CONTROL, VK_SHIFT});
    EXPECT_EQ(box->GetCaret(), 12);
    EXPECT_EQ(box->GetSelectionStart(), 17);
    Press(dialog, VK_DELETE);  // a selection is deleted
    EXPECT_STREQ(box->GetText(), L"Army  Group ");
    Press(dialog, VK_DELETE);  // at the end: nothing
    EXPECT_EQ(events.size(), 1u);
    EXPECT_TRUE(Key(dialog, WM_KEYDOWN, VK_UP));
    EXPECT_FALSE(Key(dialog, WM_KEYDOWN, VK_ESCAPE));
    EXPECT_FALSE(Key(dialog, WM_KEYDOWN, VK_INSERT));
    EXPECT_FALSE(box->InsertMode());
    Press(dialog, VK_HOME);
    Char(dialog, L'X');  // overwrite mode
    EXPECT_STREQ(box->GetText(), L"Xrmy  Group ");
}

TEST_F(EditBoxTest, TheClipboardCopiesCutsAndPastesOnlyWhatTypingCould) {
    CDXUTDialog dialog;
    CDXUTEditBox* box = Make(dialog, L"Normandy");
    box->SetExcludedChars(L"\\/:*?<>;#&|");
    Char(dialog, 1);
    Char(dialog, 3);
    EXPECT_EQ(clipboard, L"Normandy");
    Char(dialog, 24);
    EXPECT_STREQ(box->GetText(), L"");
    EXPECT_EQ(events.size(), 1u);

    clipboard = std::wstring(L"..\\..\\x/y:z\r\nok") + wchar_t(0) + L"!";
    Char(dialog, 22);
    EXPECT_STREQ(box->GetText(), L"....xyzok!");
    EXPECT_EQ(box->GetCaret(), 10);
    EXPECT_EQ(box->GetSelectionStart(), 10);
    EXPECT_EQ(events.size(), 2u);

    // Shift+Insert pastes too; a paste past the length limit is refused whole.
    clipboard = L"A";
    held.insert(VK_SHIFT);
    Key(dialog, WM_KEYDOWN, VK_INSERT);
    held.clear();
    EXPECT_STREQ(box->GetText(), L"....xyzok!A");
    clipboard = std::wstring(UniBuffer::kMaxLength, L'z');
    Char(dialog, 22);
    EXPECT_STREQ(box->GetText(), L"....xyzok!A");
    EXPECT_EQ(box->GetCaret(), 11);
}

TEST_F(EditBoxTest, ALongTextScrollsToKeepTheCaretInside) {
    CDXUTDialog dialog;
    std::wstring text;
    for (int i = 0; i < 60; ++i) text.push_back(static_cast<wchar_t>(L'a' + i % 26));
    CDXUTEditBox* box = Make(dialog, text.c_str());
    // The caret at the end: the first visible character leaves room for it.
    EXPECT_EQ(box->GetCaret(), 60);
    EXPECT_EQ(box->GetFirstVisible(), 29);
    Key(dialog, WM_KEYDOWN, VK_HOME);
    EXPECT_EQ(box->GetFirstVisible(), 0);
    for (int i = 0; i < 40; ++i) Key(dialog, WM_KEYDOWN, VK_RIGHT);
    int caretX = 0, firstX = 0;
    box->Buffer().CPtoX(box->GetCaret(), false, &caretX);
    box->Buffer().CPtoX(box->GetFirstVisible(), false, &firstX);
    EXPECT_GE(caretX - firstX, 0);
    EXPECT_LE(caretX - firstX, box->TextRect().Width());

    // A click goes to the character under the mouse, counted from the first visible one.
    Mouse(dialog, WM_LBUTTONDOWN, 15 + 6 * 3 + 1, 20, MK_LBUTTON);
    EXPECT_EQ(box->GetCaret(), box->GetFirstVisible() + 3);
    Mouse(dialog, WM_MOUSEMOVE, 15 + 6 * 5 + 4, 20, MK_LBUTTON);  // trailing half: after it
    EXPECT_EQ(box->GetCaret(), box->GetFirstVisible() + 6);
    EXPECT_EQ(box->GetSelectionStart(), box->GetFirstVisible() + 3);
    Mouse(dialog, WM_LBUTTONUP, 15 + 6 * 5 + 4, 20);
}

TEST_F(EditBoxTest, DrawingShowsTheSelectionTheBlinkingCaretAndADisabledBoxCentred) {
    CDXUTDialog dialog;
    CDXUTEditBox* box = Make(dialog, L"Rome");
    Frame(dialog);
    dialog.FocusControl(box);
    Char(dialog, 1);
    auto pieces = Frame(dialog, 0.01f);
    // Nine frame pieces, the selection band (no texture) and the caret bar.
    int fills = 0;
    for (const auto& q : recorder->Quads()) fills += q.texture == 0;
    EXPECT_EQ(fills, 2);
    EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"Rome", L"Rome"}));
    now += 0.6;  // past the blink period: the caret hides
    Frame(dialog, 0.01f);
    fills = 0;
    for (const auto& q : recorder->Quads()) fills += q.texture == 0;
    EXPECT_EQ(fills, 1);

    box->Enable(false);
    box->SetText(L"Romans");
    EXPECT_EQ(box->GetCaret(), 4);  // a disabled box keeps its caret...
    box->SetText(L"7");
    EXPECT_EQ(box->GetCaret(), 1);  // ...but never past the text
    EXPECT_EQ(box->GetSelectionStart(), 0);
    Frame(dialog);
    auto texts = recorder->TextOps();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->x, 15 + (190 - 6) / 2);
}
