// The toolkit fixture: every framework service the toolkit calls answered and recorded in memory.
#include "gui_fixture.h"

#include "framework/gui_layout.h"
#include "gui/dxut_scroll_bar.h"
#include "framework/preferences.h"
#include "platform/thread_check.h"
#include "platform/win_defs.h"

// Builds a fresh in-memory toolkit for a test and turns test input into window messages. SetUp
// resets the shared toolkit state first, then fills the layout table and installs hooks that read
// and write the fixture's own members, so changing `now` or `held` affects the next call. The
// input helpers all end in the dialog's HandleMessage, while Watch sends its callbacks into
// `events`. TearDown must drop the hooks because they capture `this`.
void GuiTest::SetUp() {
    SetMainThread();
    recorder = &UseRecordingBackend(1024, 768);
    ResetGuiToolkitState();
    ResetGuiFrameworkHooks();
    GetGuiResources().Clear();
    // A layout table of our own: every entry unset, eight fonts with colours the tests can tell apart.
    for (int id = 0; id < kLayoutCount; ++id) GuiLayout::Set(id, {-1, -1, -1, -1});
    for (int k = 0; k < kFontCount; ++k) {
        sFontRecord& font = GuiLayout::Font(k);
        font.face = k == 3 ? L"DejaVu Serif" : L"DejaVu Sans";
        // Heights run 10, 12, 14 and so on, so font 1 gets the 12 that MainFontHeight returns.
        font.height = 10 + 2 * k;
        font.weight = 400;
        // The addition binds tighter than the conditional: font 2 gets 0xFF101012, while fonts 1
        // and 3 take their named colours unchanged.
        font.color1 = k == 1 ? kMainPrimary : k == 3 ? kThirdPrimary : 0xFF101010 + k;
        font.color2 = k == 1 ? kMainSecondary : 0xFF202020 + k;
    }
    gResolutionX = 1024;
    gResolutionY = 768;
    GetGuiResources().OnDeviceCreated();
    auto& hooks = GuiFramework();
    hooks.playGuiEventSound = [this](unsigned event, int id, CDXUTControl* control) {
        // A sound without a control is not recorded.
        if (control) sounds.push_back({event, id});
    };
    hooks.setHoveredControl = [this](CDXUTControl* control, bool) {
        hinted = control;
        hintReports.push_back(control);
    };
    // Returns what setHoveredControl last stored, null included.
    hooks.hoveredControl = [this] { return hinted; };
    hooks.now = [this] { return now; };
    hooks.deviceResetTime = [this] { return resetTime; };
    hooks.keyDown = [this](unsigned key) { return held.count(key) != 0; };
    // With three lines a notch, two notches move a list by six rows.
    hooks.wheelScrollLines = [] { return 3; };
    hooks.caretBlinkSeconds = [] { return 0.5; };
    hooks.setClipboardText = [this](std::wstring_view text) {
        clipboard = text;
        return true;
    };
    hooks.getClipboardText = [this] { return clipboard; };
    ThumbDragState() = sThumbDrag{};
}

bool GuiTest::Char(CDXUTDialog& dialog, wchar_t c) {
    return dialog.HandleMessage(nullptr, WM_CHAR, static_cast<WPARAM>(c), 0);
}

void GuiTest::Type(CDXUTDialog& dialog, const std::wstring& text) {
    for (wchar_t c : text) Char(dialog, c);
}

// Two notches down give -240; its low 16 bits, 0xFF10, read back as a signed short keep the
// direction.
bool GuiTest::Wheel(CDXUTDialog& dialog, int notches, int x, int y) {
    return dialog.HandleMessage(nullptr, WM_MOUSEWHEEL, MakeWParam(0, static_cast<unsigned>(notches * WHEEL_DELTA)),
                                MakeLParam(x, y));
}

int GuiTest::MainFontHeight() { return GuiLayout::Font(1).height; }

void GuiTest::Layout(int id, int x, int y, int w, int h) { GuiLayout::Set(id, {x, y, w, h}); }

void GuiTest::TearDown() {
    ThumbDragState() = sThumbDrag{};
    ResetGuiFrameworkHooks();
    ResetGuiToolkitState();
    GetGuiResources().Clear();
}

bool GuiTest::Mouse(CDXUTDialog& dialog, unsigned msg, int x, int y, WPARAM wParam) {
    return dialog.HandleMessage(nullptr, msg, wParam, MakeLParam(x, y));
}

bool GuiTest::Key(CDXUTDialog& dialog, unsigned msg, unsigned vk) {
    return dialog.HandleMessage(nullptr, msg, vk, 0);
}

void GuiTest::Tap(CDXUTDialog& dialog, unsigned vk) {
    Key(dialog, WM_KEYDOWN, vk);
    Key(dialog, WM_KEYUP, vk);
}

// The release carries no MK_LBUTTON, as the button is already up by then.
void GuiTest::Click(CDXUTDialog& dialog, int x, int y) {
    Mouse(dialog, WM_MOUSEMOVE, x, y);
    Mouse(dialog, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
    Mouse(dialog, WM_LBUTTONUP, x, y);
}

// The callback captures the fixture, so the dialog must not report events after the fixture is
// gone.
void GuiTest::Watch(CDXUTDialog& dialog) {
    dialog.SetCallback([this](unsigned event, int id, CDXUTControl*) { events.push_back({event, id}); });
}
