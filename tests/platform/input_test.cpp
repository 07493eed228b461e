// From SDL input events to window messages: message numbers, virtual keys, characters, clicks, wheel, focus.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kit/game_lock.h"
#include "platform/app.h"
#include "platform/test_events.h"
#include "platform_fixture.h"

namespace {

// Pushes synthetic SDL events into the queue, pumps them, and checks what comes out at two levels:
// the raw window messages and the decoded keyboard and mouse callbacks. The fixture's message
// procedure records each message and can mark it as taken, which keeps it from the callbacks.
// Tests therefore push first, then pump, then compare the recorded lists. The last test runs the
// main loop instead of pumping by hand.
struct sMsg {
    uint32_t message;
    uint64_t wParam;
    int64_t lParam;
};

class InputTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        SetMsgProc([this](uint32_t message, WPARAM wParam, LPARAM lParam, bool* noFurther) -> int64_t {
            // Recorded before the take flags are looked at, so a taken message still shows up in
            // the list.
            messages.push_back({message, wParam, lParam});
            // Only the plain key messages are taken; WM_SYSKEYDOWN and WM_SYSKEYUP are not marked
            // even with takeKeys set.
            if (takeKeys && (message == WM_KEYDOWN || message == WM_KEYUP)) *noFurther = true;
            // The range includes WM_MOUSEWHEEL, so takeMouse holds back wheel turns as well as
            // buttons and moves.
            if (takeMouse && message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) *noFurther = true;
            return 0;
        });
        SetKeyboardCallback([this](unsigned key, bool down, bool alt) { keys.push_back({key, down, alt}); });
        // The trailing true asks for plain moves too, which keeps the callback's records in step
        // with the mouse messages.
        SetMouseCallback(
            [this](bool l, bool r, bool m, bool s1, bool s2, int wheel, int x, int y) {
                mice.push_back({l, r, m, s1, s2, wheel, x, y});
            },
            true);
    }

    // Pumps and keeps only the input messages (the offscreen window may add its own).
    std::vector<sMsg> Pump() {
        // Only the messages start afresh with each pump; keys and mice keep growing through a
        // test, so their counts cover all its pumps so far.
        messages.clear();
        PumpMessages();
        return messages;
    }

    struct sKey {
        unsigned key;
        bool down, alt;
    };
    struct sMouse {
        bool l, r, m, s1, s2;
        int wheel, x, y;
    };
    std::vector<sMsg> messages;
    std::vector<sKey> keys;
    std::vector<sMouse> mice;
    bool takeKeys = false;
    bool takeMouse = false;
};

struct sKeyCase {
    const char* sdlName;
    unsigned modifiers;
    uint32_t message;
    unsigned vk;
    int character;  // the WM_CHAR that follows, -1 none
};

TEST_F(InputTest, KeysBecomeVirtualKeysAndControlCharacters) {
    // Plain letters, digits and Space expect no character here, since typed text arrives as a
    // separate SDL text event. Ctrl with a letter gives the letter's code less 64: 'V' is 86, so
    // 22.
    const sKeyCase cases[] = {
        {"A", 0, WM_KEYDOWN, 'A', -1},
        {"Z", kTestShift, WM_KEYDOWN, 'Z', -1},
        {"7", 0, WM_KEYDOWN, '7', -1},
        {"A", kTestCtrl, WM_KEYDOWN, 'A', 1},
        {"C", kTestCtrl, WM_KEYDOWN, 'C', 3},
        {"V", kTestCtrl, WM_KEYDOWN, 'V', 22},
        {"X", kTestCtrl, WM_KEYDOWN, 'X', 24},
        {"Backspace", 0, WM_KEYDOWN, VK_BACK, 8},
        {"Tab", 0, WM_KEYDOWN, VK_TAB, 9},
        {"Return", 0, WM_KEYDOWN, VK_RETURN, 13},
        {"Keypad Enter", 0, WM_KEYDOWN, VK_RETURN, 13},
        {"Escape", 0, WM_KEYDOWN, VK_ESCAPE, 27},
        {"Space", 0, WM_KEYDOWN, VK_SPACE, -1},
        {"Left", 0, WM_KEYDOWN, VK_LEFT, -1},
        {"Up", 0, WM_KEYDOWN, VK_UP, -1},
        {"Right", kTestShift, WM_KEYDOWN, VK_RIGHT, -1},
        {"Down", 0, WM_KEYDOWN, VK_DOWN, -1},
        {"Home", 0, WM_KEYDOWN, VK_HOME, -1},
        {"End", 0, WM_KEYDOWN, VK_END, -1},
        {"PageUp", 0, WM_KEYDOWN, VK_PRIOR, -1},
        {"PageDown", 0, WM_KEYDOWN, VK_NEXT, -1},
        {"Insert", 0, WM_KEYDOWN, VK_INSERT, -1},
        {"Delete", 0, WM_KEYDOWN, VK_DELETE, -1},
        {"F1", 0, WM_KEYDOWN, VK_F1, -1},
        {"F12", 0, WM_KEYDOWN, VK_F12, -1},
        {"Keypad +", 0, WM_KEYDOWN, VK_ADD, -1},
        {"Keypad -", 0, WM_KEYDOWN, VK_SUBTRACT, -1},
        {"Left Shift", 0, WM_KEYDOWN, VK_SHIFT, -1},
        {"Right Ctrl", 0, WM_KEYDOWN, VK_CONTROL, -1},
        {"F4", kTestAlt, WM_SYSKEYDOWN, VK_F4, -1},
        {"F10", 0, WM_SYSKEYDOWN, VK_F10, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sdlName);
        ASSERT_TRUE(PushSdlKey(c.sdlName, true, c.modifiers));
        ASSERT_TRUE(PushSdlKey(c.sdlName, false, c.modifiers));
        auto got = Pump();
        // Down and up make two messages; a control character adds a third between them.
        size_t expected = c.character >= 0 ? 3 : 2;
        ASSERT_EQ(got.size(), expected);
        EXPECT_EQ(got[0].message, c.message);
        EXPECT_EQ(got[0].wParam, c.vk);
        // Bit 29 tells whether Alt is held. F10 is a system key without Alt, so it expects
        // WM_SYSKEYDOWN with this bit clear.
        EXPECT_EQ((got[0].lParam >> 29) & 1, (c.modifiers & kTestAlt) ? 1 : 0);
        EXPECT_EQ((got[0].lParam >> 31) & 1, 0);
        if (c.character >= 0) {
            EXPECT_EQ(got[1].message, WM_CHAR);
            EXPECT_EQ(got[1].wParam, static_cast<uint64_t>(c.character));
        }
        // Taken from the back because the release is at index 1 or 2, depending on whether a
        // character came.
        const sMsg& up = got.back();
        EXPECT_EQ(up.message, c.message == WM_SYSKEYDOWN ? WM_SYSKEYUP : WM_KEYUP);
        EXPECT_EQ(up.wParam, c.vk);
        EXPECT_EQ((up.lParam >> 30) & 3, 3);  // was down, going up
    }
}

TEST_F(InputTest, KeyboardCallbackGetsKeyDownAndAlt) {
    PushSdlKey("F4", true, kTestAlt);
    PushSdlKey("Q", true, 0);
    PushSdlKey("Q", false, 0);
    Pump();
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].key, VK_F4);
    EXPECT_TRUE(keys[0].down);
    EXPECT_TRUE(keys[0].alt);
    EXPECT_EQ(keys[1].key, unsigned('Q'));
    EXPECT_TRUE(keys[1].down);
    EXPECT_FALSE(keys[1].alt);
    EXPECT_FALSE(keys[2].down);
}

TEST_F(InputTest, AutoRepeatSetsThePreviousStateBit) {
    // No release in between: the second press carries the repeat flag, and only that one may have
    // bit 30 set.
    PushSdlKey("Left", true);
    PushSdlKey("Left", true, 0, true);
    auto got = Pump();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ((got[0].lParam >> 30) & 1, 0);
    EXPECT_EQ((got[1].lParam >> 30) & 1, 1);
}

TEST_F(InputTest, TypedTextGivesOneCharacterMessageEach) {
    // Six UTF-8 bytes make three characters: C3 A9 decodes to 0xE9 and E2 82 AC to 0x20AC, so one
    // message per byte would fail.
    PushSdlText("a\xC3\xA9\xE2\x82\xAC");  // a, e acute, euro sign
    auto got = Pump();
    ASSERT_EQ(got.size(), 3u);
    for (const auto& m : got) EXPECT_EQ(m.message, WM_CHAR);
    EXPECT_EQ(got[0].wParam, uint64_t('a'));
    EXPECT_EQ(got[1].wParam, 0xE9u);
    EXPECT_EQ(got[2].wParam, 0x20ACu);
}

TEST_F(InputTest, MouseButtonsDoubleClicksAndMoves) {
    PushSdlMouseMotion(30, 40);
    PushSdlMouseButton(1, true, 1, 10, 20);
    PushSdlMouseButton(1, false, 1, 10, 20);
    // The third argument is the click count; 2 turns the press into a double click, while its
    // release stays an ordinary WM_LBUTTONUP.
    PushSdlMouseButton(1, true, 2, 10, 20);
    PushSdlMouseButton(1, false, 2, 10, 20);
    // SDL numbers the buttons 1 left, 2 middle, 3 right, 4 first extra, so right goes down before
    // middle here.
    PushSdlMouseButton(3, true, 1, 5, 6);
    PushSdlMouseButton(2, true, 1, 5, 6);
    PushSdlMouseButton(4, true, 1, 5, 6);
    auto got = Pump();
    ASSERT_EQ(got.size(), 8u);
    const uint32_t expected[] = {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK,
                                 WM_LBUTTONUP, WM_RBUTTONDOWN, WM_MBUTTONDOWN, WM_XBUTTONDOWN};
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(got[i].message, expected[i]) << i;
    EXPECT_EQ(XFromLParam(got[0].lParam), 30);
    EXPECT_EQ(YFromLParam(got[0].lParam), 40);
    EXPECT_EQ(got[1].wParam, MK_LBUTTON);
    EXPECT_EQ(XFromLParam(got[1].lParam), 10);
    EXPECT_EQ(YFromLParam(got[1].lParam), 20);
    // The flags describe the state after the event, so releasing the only held button leaves 0.
    EXPECT_EQ(got[2].wParam, 0u);
    EXPECT_EQ(got[5].wParam, MK_RBUTTON);
    // The right button is never released, so its flag stays on and later presses add theirs to it.
    EXPECT_EQ(got[6].wParam, MK_RBUTTON | MK_MBUTTON);
    // For an extra button the low word holds the flags and the high word says which button it was.
    EXPECT_EQ(KeysFromWParam(got[7].wParam), MK_RBUTTON | MK_MBUTTON | MK_XBUTTON1);
    EXPECT_EQ(HiWord(got[7].wParam), XBUTTON1);
    // The mouse callback sees button states and position; moves too, since asked for.
    ASSERT_EQ(mice.size(), 8u);
    EXPECT_TRUE(mice[1].l);
    EXPECT_FALSE(mice[2].l);
    EXPECT_TRUE(mice[7].r && mice[7].m && mice[7].s1 && !mice[7].s2);
    EXPECT_EQ(mice[5].x, 5);
    EXPECT_EQ(mice[5].y, 6);
}

TEST_F(InputTest, WheelGives120PerNotchAtClientCoordinates) {
    // The wheel pushes carry no position, so this move sets the one their messages must report.
    PushSdlMouseMotion(30, 40);
    PushSdlWheel(1);
    PushSdlWheel(-2);
    auto got = Pump();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1].message, WM_MOUSEWHEEL);
    EXPECT_EQ(WheelDeltaFromWParam(got[1].wParam), 120);
    EXPECT_EQ(WheelDeltaFromWParam(got[2].wParam), -240);
    EXPECT_EQ(XFromLParam(got[2].lParam), 30);
    EXPECT_EQ(YFromLParam(got[2].lParam), 40);
    ASSERT_EQ(mice.size(), 3u);
    EXPECT_EQ(mice[1].wheel, 120);
    EXPECT_EQ(mice[2].wheel, -240);
    EXPECT_EQ(mice[2].x, 30);
}

TEST_F(InputTest, FocusChangesGiveActivationMessages) {
    PushSdlWindowEvent("focus_lost");
    PushSdlWindowEvent("focus_gained");
    auto got = Pump();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].message, WM_ACTIVATEAPP);
    EXPECT_EQ(got[0].wParam, 0u);
    EXPECT_EQ(got[1].message, WM_ACTIVATEAPP);
    EXPECT_EQ(got[1].wParam, 1u);
    EXPECT_TRUE(IsAppActive());
}

TEST_F(InputTest, KeysHeldWhenFocusIsLostAreReleased) {
    PushSdlKey("Left Shift", true);
    // Pumped on its own so that the key is seen held before the focus goes.
    Pump();
    EXPECT_TRUE(IsKeyDown(VK_SHIFT));
    // No key release is pushed; the focus loss alone must clear the held state.
    PushSdlWindowEvent("focus_lost");
    Pump();
    EXPECT_FALSE(IsKeyDown(VK_SHIFT));
    EXPECT_FALSE(IsAppActive());
}

TEST_F(InputTest, MouseMovesReachTheCallbackOnlyWhenAskedFor) {
    // Replaces the callback from SetUp, this time without asking for moves. The procedure still
    // gets both messages, the callback just the click.
    SetMouseCallback(
        [this](bool l, bool r, bool m, bool s1, bool s2, int wheel, int x, int y) {
            mice.push_back({l, r, m, s1, s2, wheel, x, y});
        },
        false);
    PushSdlMouseMotion(7, 8);
    PushSdlMouseButton(1, true, 1, 7, 8);
    auto got = Pump();
    EXPECT_EQ(got.size(), 2u);
    ASSERT_EQ(mice.size(), 1u);
    EXPECT_TRUE(mice[0].l);
}

TEST_F(InputTest, MessageTakenByTheProcedureIsNotPassedOn) {
    takeKeys = true;
    takeMouse = true;
    PushSdlKey("A", true);
    PushSdlMouseButton(1, true, 1, 3, 4);
    PushSdlWheel(1);
    auto got = Pump();
    EXPECT_EQ(got.size(), 3u);  // the procedure saw them all
    EXPECT_TRUE(keys.empty());
    EXPECT_TRUE(mice.empty());
    takeKeys = false;
    takeMouse = false;
    // With the flags off again the release gets through, although its press was taken; it is the
    // single key recorded.
    PushSdlKey("A", false);
    Pump();
    EXPECT_EQ(keys.size(), 1u);
}

TEST_F(InputTest, CloseRunsTheCloseCallbackAndEndsTheLoop) {
    int closes = 0;
    SetCloseCallback([&] { ++closes; });
    int frames = 0;
    SetFrameRenderCallback([&](double, float) {
        // The close is queued while the third frame is drawn, and the loop must end without
        // drawing a fourth.
        if (++frames == 3) PushSdlWindowEvent("close");
    });
    // Sleeps return at once, so the test does not wait in real time; the function is reset after
    // the loop.
    SetSleepFunction([](std::chrono::milliseconds) {});
    RunMainLoop();
    SetSleepFunction(nullptr);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(frames, 3);
    EXPECT_FALSE(HasAppWindow());
}

}  // namespace
