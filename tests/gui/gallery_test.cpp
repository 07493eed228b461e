// Every simple control in one dialog on a real window (X under the test run), drawn from our GUI.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "framework/gui_layout.h"
#include "gui/dxut_combo_box.h"
#include "gui/dxut_controls.h"
#include "gui/dxut_dialog.h"
#include "gui/dxut_edit_box.h"
#include "gui/dxut_frame.h"
#include "gui/dxut_list_box.h"
#include "gui/dxut_memo.h"
#include "gui/dxut_slider.h"
#include "gui/gui_framework.h"
#include "gui/gui_resources.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/png_io.h"
#include "platform/render.h"
#include "platform/test_events.h"

namespace {

// The scene is cleared to this colour before the dialog draws itself over it.
constexpr uint32_t kBackground = 0xFF0E141B;
constexpr uint32_t kTextColour = 0xFFE8E2D0;
constexpr uint32_t kHotColour = 0xFFFFD35A;
constexpr uint32_t kTitleColour = 0xFFE8C766;
constexpr int kWindowW = 1240;
constexpr int kWindowH = 760;

// Compares the four bytes of a packed colour one by one, alpha included, so callers force alpha to
// 0xFF on pixels read back from the screen. With the default tolerance of 3, a channel of 0x14
// matches 0x17 but not 0x18, and one channel out of range fails the whole colour.
bool Near(uint32_t actual, uint32_t expected, int tolerance = 3) {
    for (int shift = 0; shift < 32; shift += 8) {
        int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) return false;
    }
    return true;
}

// Fixture that opens a real window, fills one dialog with controls and renders frames on a
// hand-driven clock. Tests compare screen pixels with texels of the same PNG in skin_, or push SDL
// events and check the logs in events_ and sounds_.
class GalleryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before the first assertion below: GoogleTest runs TearDown even when SetUp fails
        // fatally, and TearDown returns to this path.
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(BRV_GAME_DIR);
        // The test run has an X server: use it rather than the offscreen driver.
        if (std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "x11", 1);
        // A second copy of the skin kept in memory, from which Texel takes the expected colours.
        // The path is relative, so the directory change must come first.
        ASSERT_TRUE(LoadPngFile("data/gfx/GUI.png", skin_));
        // Toolkit time comes from clock_, which moves only in Frames, so how far a fade or caret
        // blink has got depends on the steps a test asks for and not on the speed of the machine.
        SetClockSource([this] { return clock_; });
        ClearAppCallbacks();
        ResetGuiToolkitState();
        ResetGuiFrameworkHooks();
        GetGuiResources().Clear();
        auto& hooks = GuiFramework();
        // Font 3 gets its own face, size and colour, so that title text can be told from ordinary
        // text by its pixels alone.
        for (int k = 0; k < kFontCount; ++k) {
            sFontRecord& font = GuiLayout::Font(k);
            font.face = k == 3 ? L"DejaVu Serif" : L"DejaVu Sans";
            font.height = k == 3 ? 24 : 16;
            font.weight = k == 3 ? 700 : 400;
            font.color1 = k == 3 ? kTitleColour : kTextColour;
            font.color2 = kHotColour;
        }
        // Logs just the event code and drops the control id; tests that need the id look in
        // events_.
        hooks.playGuiEventSound = [this](unsigned event, int, CDXUTControl*) { sounds_.push_back(event); };
        // Registered after ClearAppCallbacks and before the window is created, so that the GUI
        // resources hear of the device when it comes up.
        SetDeviceCallbacks([] { GetGuiResources().OnDeviceCreated(); return S_OK; }, [] { return S_OK; }, [] {},
                           [] { GetGuiResources().OnDeviceDestroyed(); });
        ASSERT_EQ(CreateAppWindow(L"Brinevale controls", kWindowW, kWindowH, false), S_OK);
        PumpMessages();
    }
    // The dialog goes first, while the window and GUI resources still exist. The clock source,
    // hooks and callbacks hold lambdas that capture this fixture, so they must be cleared before
    // it is destroyed.
    void TearDown() override {
        dialog_.reset();
        DestroyAppWindow();
        ClearAppCallbacks();
        SetClockSource({});
        ResetGuiFrameworkHooks();
        ResetGuiToolkitState();
        GetGuiResources().Clear();
        std::filesystem::current_path(previous_);
        unsetenv("SDL_VIDEODRIVER");
        // Leaves the offscreen driver selected for whatever test runs next in this process.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }

    // Reads row by row, y times the width plus x, without a bounds check, so coordinates must lie
    // inside the skin image.
    uint32_t Texel(int x, int y) const { return skin_.pixels[size_t(y) * skin_.width + x]; }

    // Builds the dialog and installs the frame and message callbacks. No frame is drawn here, so
    // each test decides when the fade-in starts.
    void BuildGallery() {
        dialog_ = std::make_unique<CDXUTDialog>();
        CDXUTDialog& d = *dialog_;
        // SX and SY have this position and the caption height built in; moving the dialog or
        // turning its caption off means changing them too.
        d.SetLocation(40, 40);
        d.SetSize(kWindowW - 80, kWindowH - 70);
        d.EnableCaption(true);
        d.SetCaptionText(L"Brinevale - controls");
        d.SetCornerColours(0xF0223446, 0xF0223446, 0xF0141E29, 0xF0141E29);
        d.SetCallback([this](unsigned event, int id, CDXUTControl*) { events_.push_back({event, id}); });

        CDXUTStatic* title;
        d.CreateStatic(1, L"Orders of the day", 20, 12, 400, 32, false, &title);
        // The draw test looks for this text in kTitleColour, which SetUp gives to font 3 alone.
        title->SetTextElement(2);
        title->textFormat = DT_VCENTER | DT_NOCLIP;
        d.CreateStatic(2, L"Buttons", 20, 56, 200, 20, false, &label_);
        label_->textFormat = DT_VCENTER | DT_NOCLIP;

        // The true flag makes Advance the default control, which holds the focus after the first
        // frame. 'A' is its hotkey, and the input test fires it on key-up.
        d.CreateButton(10, L"Advance", 20, 84, 140, 30, 'A', true, &advance_);
        d.CreateButton(11, L"Hold", 180, 84, 140, 30, 'H', false, &hold_);
        d.CreateButton(12, L"Retreat", 340, 84, 140, 30, 0, false, &retreat_);
        // Disabled so that the Tab test has a control to step over between Hold and the first
        // check box.
        retreat_->Enable(false);

        CDXUTStatic* boxes;
        d.CreateStatic(3, L"Check boxes", 20, 136, 200, 20, false, &boxes);
        d.CreateCheckBox(20, L"Fog of war", 20, 162, 220, 25, true, 0, false, &fog_);
        d.CreateCheckBox(21, L"Show grid", 20, 194, 220, 25, false, 0, false, &grid_);
        CDXUTCheckBox* locked;
        d.CreateCheckBox(22, L"Weather (locked)", 20, 226, 220, 25, true, 0, false, &locked);
        locked->Enable(false);

        CDXUTStatic* radios;
        d.CreateStatic(4, L"Radio buttons", 280, 136, 200, 20, false, &radios);
        d.CreateRadioButton(30, 1, L"Allies", 280, 162, 180, 25, true, 0, false, &allies_);
        d.CreateRadioButton(31, 1, L"Axis", 280, 194, 180, 25, false, 0, false, &axis_);
        d.CreateRadioButton(32, 1, L"Comintern", 280, 226, 180, 25, false, 0, false, &comintern_);

        CDXUTStatic* pictures;
        d.CreateStatic(5, L"Icons and an image", 20, 276, 300, 20, false, &pictures);
        // Three neighbouring 120-pixel squares of the skin, each drawn at half size: icon 1 takes
        // x 1620 to 1740 and lands at x 90.
        for (int i = 0; i < 3; ++i) {
            CDXUTIcon* icon;
            d.CreateIcon(40 + i, {1500 + 120 * i, 560, 1620 + 120 * i, 680}, 20 + 70 * i, 304, 60, 60, 0, false,
                         &icon);
            icons_[i] = icon;
        }
        icons_[2]->Enable(false);
        int skinNode = d.TextureSlotNode(0);
        TextureId skinTexture = GetGuiResources().GetTextureNode(skinNode)->texture;
        // Shows the same source square as icon 0. Its centre is skin texel (1560, 620), drawn at
        // dialog position (270, 334), and the draw test compares those two points.
        d.CreateImage(50, skinTexture, {1500, 560, 1620, 680}, 240, 304, 60, 60, 0, false, &image_);
        image_->Enable(true);
        CDXUTStatic* note;
        d.CreateStatic(6, L"Statics can wrap their text over several lines when the owner asks for it.", 340,
                       290, 340, 80, false, &note);
        note->textFormat = DT_WORDBREAK | DT_NOCLIP;
        BuildToolkitControls(d);

        // The capture runs after the dialog has drawn and before EndScene, so it reads the
        // finished picture of the frame in progress.
        SetFrameRenderCallback([this](double, float elapsed) {
            BeginScene();
            ClearScene(kBackground);
            dialog_->Draw(elapsed);
            if (capture_) capture_();
            EndScene();
        });
        // A message the dialog handles is marked as finished, so it goes no further; the others
        // pass on.
        SetMsgProc([this](uint32_t msg, WPARAM w, LPARAM l, bool* noFurther) -> int64_t {
            if (dialog_->HandleMessage(nullptr, msg, w, l)) *noFurther = true;
            return 0;
        });
    }

    // The value, list and text controls: right of the simple ones and below them.
    void BuildToolkitControls(CDXUTDialog& d) {
        d.CreateStatic(60, L"Lists and text", 740, 12, 300, 24, false, nullptr);
        d.CreateComboBox(61, 740, 44, 220, 26, 0, false, &combo_);
        // The order matters to the input test: London is item 2, and two steps down from it is
        // Berlin, item 4.
        for (const wchar_t* city : {L"Warsaw", L"Paris", L"London", L"Rome", L"Berlin", L"Moscow", L"Madrid", L"Oslo"})
            combo_->AddItem(city, 0);
        d.CreateEditBox(62, L"Orders for the Rhine front", 740, 84, 360, 32, false, &edit_);
        // The CreateLayout calls take an id and no rectangle, so the rectangle is stored under
        // that id beforehand.
        Layout(63, 740, 126, 380, 160);
        list_ = d.CreateLayoutListBox(63, 0);
        list_->SetColumns(L"Division;Strength;Supply", {50, 25, 25});
        // Strength has to sort as a number: as text, "10" would come before "3", and the header
        // test expects 12th Reserve with strength 3 to come first.
        list_->SetColumnSortTypes({1, 3, 4});
        list_->SetColumnHints(L"The division's name;Strength points;Supply level");
        static const wchar_t* kRows[] = {L"1st Panzer;10;90%",   L"2nd Infantry;7;55%", L"3rd Mountain;8;100%",
                                         L"4th Cavalry;4;35%",   L"5th Rifles;9;80%",   L"6th Guards;12;95%",
                                         L"7th Marines;6;60%",   L"8th Airborne;5;70%", L"9th Armoured;11;85%",
                                         L"10th Motorised;7;40%", L"11th Alpine;6;50%", L"12th Reserve;3;20%"};
        // Twelve rows are more than the box can show, which the scroll bar checks rely on.
        for (int i = 0; i < 12; ++i) list_->AddRow(kRows[i], i);
        std::wstring report;
        // The twelve sentences form one string without line breaks, so the memo must wrap them
        // itself to get more lines than fit on a page.
        for (int i = 1; i <= 12; ++i)
            report += L"Turn " + std::to_wstring(i) +
                      L": the front holds along the river while supply columns reach the forward depots. ";
        d.CreateMemo(64, report.c_str(), 740, 296, 380, 110, false, &memo_);
        d.CreateSlider(65, 740, 418, 200, 25, 0, 100, 30, false, &slider_);
        Layout(66, 960, 414, 160, 25);
        Layout(67, 960, 444, 160, 25);
        Layout(68, 960, 474, 160, 25);
        // Minimum, middle and maximum of the same range, giving the draw test an empty, a
        // half-filled and a full bar.
        bars_[0] = d.CreateLayoutProgressBar(66, 0, 100, 0);
        bars_[1] = d.CreateLayoutProgressBar(67, 0, 100, 50);
        bars_[2] = d.CreateLayoutProgressBar(68, 0, 100, 100);
        for (int style = 0; style < 3; ++style)
            d.CreateFrame(70 + style, 20 + 170 * style, 400, 150, 110, style, &frames_[style]);
        Layout(80, 530, 400, 190, 180);
        tabs_ = d.CreateLayoutTabFrame(80);
        d.CreateStatic(81, L"Infantry page", 545, 440, 170, 24, false, nullptr);
        d.CreateButton(82, L"Reinforce", 545, 480, 140, 30, 0, false, nullptr);
        d.CreateStatic(83, L"Armour page", 545, 440, 170, 24, false, nullptr);
        d.CreateStatic(84, L"Air page", 545, 440, 170, 24, false, nullptr);
        // The last two numbers are the first and last control id of the page, so Infantry owns 81
        // to 82 while Armour and Air have one control each. The pages overlap on screen, so just
        // the selected one may be visible.
        tabs_->AddTab(L"Infantry", 0, 81, 82);
        tabs_->AddTab(L"Armour", 1, 83, 83);
        tabs_->AddTab(L"Air", 2, 84, 84);
        // Stays closed until the draw test opens it; its list then starts at y 556, which is 530
        // plus the height of 26.
        d.CreateComboBox(90, 20, 530, 220, 26, 0, false, &openCombo_);
        for (const wchar_t* mode : {L"1024 x 768", L"1280 x 720", L"1280 x 800", L"1600 x 900", L"1920 x 1080"})
            openCombo_->AddItem(mode, 0);
    }
    static void Layout(int id, int x, int y, int w, int h) { GuiLayout::Set(id, {x, y, w, h}); }

    // Frames of `step` seconds each.
    void Frames(int count, double step) {
        // The clock moves before the frame is drawn, so the frame sees the new time. A step of 0
        // draws without any time passing.
        for (int i = 0; i < count; ++i) {
            clock_ += step;
            RunOneFrame();
        }
    }
    // The pixels of the next frame.
    std::vector<uint32_t> Grab(const sRect& rect) {
        // Renders one more frame to get its pixels, so each call also moves the clock by 0.05
        // seconds. The capture refers to this local vector and must be cleared before returning,
        // or a later frame would write to a dead object.
        std::vector<uint32_t> out;
        capture_ = [&] { ReadPixels(rect, out); };
        Frames(1, 0.05);
        capture_ = nullptr;
        return out;
    }
    uint32_t Pixel(int x, int y) {
        // An empty read gives a marker colour instead of an access past the end; otherwise alpha
        // is set to opaque so that Near compares the colour channels.
        auto px = Grab({x, y, x + 1, y + 1});
        return px.empty() ? 0xDEADBEEF : px[0] | 0xFF000000u;
    }

    double clock_ = 1.0;
    std::filesystem::path previous_;
    sArgbImage skin_;
    // Owns the dialog whose controls the raw pointers below refer to; they dangle once it is
    // reset.
    std::unique_ptr<CDXUTDialog> dialog_;
    std::function<void()> capture_;
    std::vector<std::pair<unsigned, int>> events_;
    std::vector<unsigned> sounds_;
    CDXUTStatic* label_ = nullptr;
    CDXUTButton *advance_ = nullptr, *hold_ = nullptr, *retreat_ = nullptr;
    CDXUTCheckBox *fog_ = nullptr, *grid_ = nullptr;
    CDXUTRadioButton *allies_ = nullptr, *axis_ = nullptr, *comintern_ = nullptr;
    CDXUTIcon* icons_[3] = {};
    CDXUTImage* image_ = nullptr;
    CDXUTComboBox *combo_ = nullptr, *openCombo_ = nullptr;
    CDXUTEditBox* edit_ = nullptr;
    CDXUTListBox* list_ = nullptr;
    CDXUTMemo* memo_ = nullptr;
    CDXUTSlider* slider_ = nullptr;
    CDXUTProgressBar* bars_[3] = {};
    CDXUTFrame* frames_[3] = {};
    CDXUTTabFrame* tabs_ = nullptr;
};

// Dialog coordinates to screen: the dialog at (40, 40) below its 18-pixel caption.
constexpr int SX(int x) { return 40 + x; }
// 58 is the dialog's top, 40, plus the 18 caption pixels. Points on the caption itself are
// therefore written as 40 plus an offset, without SY.
constexpr int SY(int y) { return 58 + y; }

TEST_F(GalleryTest, EveryControlDrawsFromTheSkinOnceFadedIn) {
    BuildGallery();
    // The first frame restores the dialog: everything starts transparent and fades in.
    Frames(1, 0.0);
    // Pixel draws a further frame 0.05 seconds on, when the button is still fading in and must not
    // yet have its skin colour.
    uint32_t first = Pixel(SX(30), SY(94));
    EXPECT_FALSE(Near(first, Texel(142, 1936)));
    Frames(12, 0.1);

    // One frame's pixels, and a screenshot of it for the eye.
    std::vector<uint32_t> screen;
    capture_ = [&] {
        ReadPixels({0, 0, kWindowW, kWindowH}, screen);
        SaveBackBufferPng((std::filesystem::path(BRV_GAME_DIR) / "../testrun/gui/gallery.png").string());
    };
    Frames(1, 0.05);
    capture_ = nullptr;
    ASSERT_EQ(screen.size(), size_t(kWindowW) * kWindowH);
    // Looks up the captured frame by reference, so the vector must be filled before the first
    // call.
    auto at = [&](int x, int y) { return screen[size_t(y) * kWindowW + x] | 0xFF000000u; };

    // Button middle: its skin texel, one to one in height.
    EXPECT_TRUE(Near(at(SX(30), SY(84 + 10)), Texel(142, 1936)));
    // Advance was sampled 10 rows down and matched skin row 1936, so the piece starts at row 1926;
    // 2 rows down on Hold is row 1928.
    EXPECT_TRUE(Near(at(SX(190), SY(84 + 2)), Texel(142, 1928)));
    // The caption bar over the dialog's top.
    EXPECT_TRUE(Near(at(SX(300), 40 + 12), Texel(17 + 100, 269 + 12)));

    // Check box and radio button boxes: every opaque texel of their piece, one to one.
    auto checkPiece = [&](int screenX, int screenY, int skinX, int skinY) {
        // Texels that are not fully opaque blend with what lies below and have no fixed expected
        // colour, so they are skipped. The count keeps the check from passing on nothing: more
        // than 300 of the 625 must be compared.
        int compared = 0;
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < 25; ++x) {
                uint32_t texel = Texel(skinX + x, skinY + y);
                if ((texel >> 24) != 0xFF) continue;
                ++compared;
                EXPECT_TRUE(Near(at(screenX + x, screenY + y), texel)) << "at " << x << "," << y;
            }
        EXPECT_GT(compared, 300);
    };
    checkPiece(SX(20), SY(162), 316, 1921);   // checked
    checkPiece(SX(20), SY(194), 290, 1921);   // unchecked
    checkPiece(SX(280), SY(162), 316, 1947);  // radio checked
    checkPiece(SX(280), SY(226), 290, 1947);  // radio unchecked

    // An icon at its idle tint: the badge is there, slightly see-through.
    EXPECT_FALSE(Near(at(SX(20 + 30), SY(304 + 30)), kBackground, 8));
    // The image: the star's white in the middle.
    EXPECT_TRUE(Near(at(SX(270), SY(334)), Texel(1560, 620), 12));

    // Text: the label has pixels of its colour; the title its own.
    auto count = [&](const sRect& r, uint32_t colour) {
        // The wide tolerance of 40 also accepts glyph edges that are slightly blended with the
        // background.
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += Near(at(x, y), colour, 40);
        return n;
    };
    EXPECT_GT(count({SX(20), SY(56), SX(120), SY(76)}, kTextColour), 10);
    EXPECT_GT(count({SX(20), SY(12), SX(300), SY(44)}, kTitleColour), 20);
}

TEST_F(GalleryTest, RealInputReachesTheControls) {
    BuildGallery();
    Frames(5, 0.1);
    // The first frame has focused the default control, and the Tab steps below count from there.
    EXPECT_EQ(GuiToolkitState().focused, advance_);

    // A click on Hold through the window's own event queue.
    PushSdlMouseMotion(SX(200), SY(95));
    PushSdlMouseButton(1, true, 1, SX(200), SY(95));
    PushSdlMouseButton(1, false, 1, SX(200), SY(95));
    PumpMessages();
    // Comparing the whole log shows that press and release together give one event, and that
    // nothing was reported earlier.
    EXPECT_EQ(events_, (std::vector<std::pair<unsigned, int>>{{EVENT_BUTTON_CLICKED, 11}}));
    EXPECT_EQ(sounds_, (std::vector<unsigned>{EVENT_BUTTON_CLICKED}));
    EXPECT_EQ(GuiToolkitState().focused, hold_);

    // Shift+Tab steps back to Advance; the disabled Retreat is skipped going forward past Hold.
    PushSdlKey("Left Shift", true);
    // Shift is sent both as a key of its own and as a modifier on Tab.
    PushSdlKey("Tab", true, kTestShift);
    PushSdlKey("Tab", false, kTestShift);
    PushSdlKey("Left Shift", false);
    PumpMessages();
    EXPECT_EQ(GuiToolkitState().focused, advance_);
    PushSdlKey("Tab", true);
    PushSdlKey("Tab", false);
    PushSdlKey("Tab", true);
    PushSdlKey("Tab", false);
    PumpMessages();
    // Two steps forward from Advance: Hold, then past the disabled Retreat and the label to the
    // first check box.
    EXPECT_EQ(GuiToolkitState().focused, fog_);

    // Space toggles the focused box; a click on Axis moves the group's check.
    PushSdlKey("Space", true);
    PushSdlKey("Space", false);
    PushSdlMouseMotion(SX(290), SY(205));
    PushSdlMouseButton(1, true, 1, SX(290), SY(205));
    PushSdlMouseButton(1, false, 1, SX(290), SY(205));
    PumpMessages();
    // Fog of war was created checked, so one toggle clears it. Allies loses its check through the
    // group without a sound of its own: the log below has one radio entry.
    EXPECT_FALSE(fog_->GetChecked());
    EXPECT_TRUE(axis_->GetChecked());
    EXPECT_FALSE(allies_->GetChecked());
    EXPECT_EQ(sounds_, (std::vector<unsigned>{EVENT_BUTTON_CLICKED, EVENT_CHECKBOX_CHANGED, EVENT_RADIOBUTTON_CHANGED}));

    // A hotkey on its key-up.
    PushSdlKey("A", true);
    PumpMessages();
    // Hold, the check box and the radio button account for these three, so pressing the key has
    // added nothing yet.
    EXPECT_EQ(events_.size(), 3u);
    PushSdlKey("A", false);
    PumpMessages();
    EXPECT_EQ(events_.back(), (std::pair<unsigned, int>{EVENT_BUTTON_CLICKED, 10}));
}


TEST_F(GalleryTest, TheToolkitControlsDrawFromTheSkinOnceFadedIn) {
    BuildGallery();
    Frames(1, 0.0);  // the first frame restores the dialog and focuses its default control
    // Must follow the first frame, which would otherwise move the focus back to Advance.
    dialog_->FocusControl(edit_);
    edit_->SetText(L"Orders for the Rhine front", true);  // all selected, the caret at the end
    Frames(12, 0.1);
    // 1.2 seconds have passed, so the blink could be in its hidden half; restarting it makes the
    // caret visible in the frame captured 0.05 seconds later.
    edit_->ResetCaretBlink();
    std::vector<uint32_t> screen;
    capture_ = [&] {
        ReadPixels({0, 0, kWindowW, kWindowH}, screen);
        SaveBackBufferPng((std::filesystem::path(BRV_GAME_DIR) / "../testrun/gui/gallery.png").string());
    };
    Frames(1, 0.05);
    capture_ = nullptr;
    ASSERT_EQ(screen.size(), size_t(kWindowW) * kWindowH);
    auto at = [&](int x, int y) { return screen[size_t(y) * kWindowW + x] | 0xFF000000u; };
    // Every opaque texel of a piece drawn one to one.
    auto onePiece = [&](int screenX, int screenY, int skinX, int skinY, int w, int h, const char* what) {
        // Mismatches are counted and reported once per piece, under its name. More than a quarter
        // of the texels must be opaque: for a 5 by 25 cap that means at least 32.
        int compared = 0, matched = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t texel = Texel(skinX + x, skinY + y);
                if ((texel >> 24) != 0xFF) continue;
                ++compared;
                matched += Near(at(screenX + x, screenY + y), texel);
            }
        EXPECT_GT(compared, w * h / 4) << what;
        EXPECT_EQ(matched, compared) << what;
    };

    // Slider: value 30 of 0..100 over 180 pixels puts the thumb 54 pixels in.
    onePiece(SX(740 + 5 + 54), SY(418), 167, 1900, 10, 25, "slider thumb");
    // Progress bars at min, middle and max: their caps empty or filled, the fill half way.
    onePiece(SX(960), SY(414), 350, 1885, 5, 25, "empty left cap");
    // The right cap's left edge is 960 + 160 - 5 = 1115.
    onePiece(SX(1115), SY(414), 360, 1885, 5, 25, "empty right cap");
    onePiece(SX(960), SY(474), 350, 1910, 5, 25, "filled left cap");
    onePiece(SX(1115), SY(474), 360, 1910, 5, 25, "filled right cap");
    onePiece(SX(960), SY(444), 350, 1910, 5, 25, "half bar's left cap");
    // The half bar is filled up to about x 1040, so 1000 and 1080 lie on either side of the
    // boundary. Row 12 of the filled piece is 1910 + 12 = 1922, and of the empty one 1885 + 12 =
    // 1897.
    EXPECT_TRUE(Near(at(SX(1000), SY(444 + 12)), Texel(357, 1922)));  // filled middle
    EXPECT_TRUE(Near(at(SX(1080), SY(444 + 12)), Texel(357, 1897)));  // empty middle
    // The three frame styles: each top-left corner is its skin tile.
    onePiece(SX(20), SY(400), 0, 1913, 45, 45, "frame style 0");
    onePiece(SX(190), SY(400), 1130, 370, 30, 30, "frame style 1");
    onePiece(SX(360), SY(400), 221, 1895, 10, 10, "frame style 2");
    // The edit box: the selection band behind the text and the caret after it.
    EXPECT_TRUE(Near(at(SX(747), SY(90)), 0xFF28325C, 6));
    // CPtoX measures from the start of the whole text, so the offset of the first visible
    // character is taken off before adding 745, the left edge of the text area. This holds even if
    // the text has scrolled.
    int caretX = 0, firstX = 0;
    edit_->Buffer().CPtoX(edit_->GetCaret(), false, &caretX);
    edit_->Buffer().CPtoX(edit_->GetFirstVisible(), false, &firstX);
    EXPECT_TRUE(Near(at(SX(745 + caretX - firstX), SY(100)), 0xFFFFFFFF, 6));
    // The list's scroll bar: twelve rows do not fit, so its thumb shows.
    ASSERT_TRUE(list_->ScrollBar().ThumbShown());
    // Control rectangles are in dialog coordinates and need SX and SY before they can index the
    // screen.
    sRect thumb = list_->ScrollBar().Thumb();
    EXPECT_TRUE(Near(at(SX((thumb.left + thumb.right) / 2), SY((thumb.top + thumb.bottom) / 2)), Texel(328, 2010), 6));
    // The memo: more lines than a page, its text in the main colour.
    EXPECT_GT(memo_->LineCount(), memo_->ScrollBar().GetPageSize());
    int textPixels = 0;
    const sRect& inner = memo_->InnerRect();
    for (int y = inner.top; y < inner.bottom; ++y)
        for (int x = inner.left; x < inner.right; ++x) textPixels += Near(at(SX(x), SY(y)), kTextColour, 40);
    EXPECT_GT(textPixels, 200);
    // The selected tab's middle piece.
    const sTabPage* first = tabs_->GetTab(0);
    EXPECT_TRUE(Near(at(SX(530 + 10 + first->width / 2), SY(400 + tabs_->Header().Height() / 2)), Texel(110, 1896), 10));

    // The second combo box open, its second item highlighted.
    dialog_->FocusControl(openCombo_);
    // Sent straight to the dialog, without the SDL queue: F4 opens the list and Down moves the
    // highlight from the first item to the second.
    dialog_->HandleMessage(nullptr, WM_KEYDOWN, VK_F4, 0);
    dialog_->HandleMessage(nullptr, WM_KEYDOWN, VK_DOWN, 0);
    ASSERT_TRUE(openCombo_->IsOpened());
    Frames(12, 0.1);
    // Overwrites the same vector that the lookup above refers to, so the checks from here on see
    // the open list.
    capture_ = [&] {
        ReadPixels({0, 0, kWindowW, kWindowH}, screen);
        SaveBackBufferPng((std::filesystem::path(BRV_GAME_DIR) / "../testrun/gui/gallery_open.png").string());
    };
    Frames(1, 0.05);
    capture_ = nullptr;
    onePiece(SX(20), SY(556), 212, 1957, 25, 12, "drop-down corner");  // above the first item's text
    const sComboItem* second = openCombo_->GetItem(1);
    ASSERT_TRUE(second->visible);
    // Sampled on the item's top row and near its left edge, where the band is not covered by text.
    EXPECT_TRUE(Near(at(SX(25), SY(second->hit.top)), Texel(250, 2039)));  // the highlight band
}

TEST_F(GalleryTest, RealInputDrivesTheToolkitControls) {
    BuildGallery();
    Frames(5, 0.1);
    // Moves the pointer first, so hover state and hints follow the click, and pumps the queue so
    // that the results are ready on return.
    auto click = [](int x, int y) {
        PushSdlMouseMotion(x, y);
        PushSdlMouseButton(1, true, 1, x, y);
        PushSdlMouseButton(1, false, 1, x, y);
        PumpMessages();
    };
    auto key = [](const char* name, unsigned modifiers = 0) {
        PushSdlKey(name, true, modifiers);
        PushSdlKey(name, false, modifiers);
        PumpMessages();
    };
    auto count = [&](unsigned event, int id) {
        return std::count(events_.begin(), events_.end(), std::pair<unsigned, int>{event, id});
    };

    // Typing at the end of the edit box, then Ctrl+A, C, X and V through the system clipboard.
    click(SX(1090), SY(100));
    EXPECT_EQ(GuiToolkitState().focused, edit_);
    PushSdlText("xy");
    PumpMessages();
    EXPECT_STREQ(edit_->GetText(), L"Orders for the Rhine frontxy");
    // One change event for each typed character, not one for the whole string.
    EXPECT_EQ(count(EVENT_EDITBOX_CHANGE, 62), 2);
    key("A", kTestCtrl);
    key("C", kTestCtrl);
    EXPECT_EQ(GetClipboardText(), L"Orders for the Rhine frontxy");
    key("X", kTestCtrl);
    EXPECT_STREQ(edit_->GetText(), L"");
    key("V", kTestCtrl);
    key("V", kTestCtrl);
    // Pasting into the emptied box twice gives the text twice, which needs the first paste to
    // leave the caret at its end with nothing selected.
    EXPECT_STREQ(edit_->GetText(), L"Orders for the Rhine frontxyOrders for the Rhine frontxy");

    // The slider's thumb dragged 36 pixels: from 30 to 50; the release reports once more.
    events_.clear();
    sounds_.clear();
    // Grabs the thumb at its middle, 5 pixels from its left edge. Over 180 pixels of travel for
    // 100 units, 18 pixels are 10 units, so the two moves give 40 and then 50.
    int thumbX = SX(slider_->Thumb().left + 5), thumbY = SY(430);
    PushSdlMouseMotion(thumbX, thumbY);
    PushSdlMouseButton(1, true, 1, thumbX, thumbY);
    PushSdlMouseMotion(thumbX + 18, thumbY);
    PushSdlMouseMotion(thumbX + 36, thumbY);
    PushSdlMouseButton(1, false, 1, thumbX + 36, thumbY);
    PumpMessages();
    EXPECT_EQ(slider_->GetValue(), 50);
    ASSERT_FALSE(events_.empty());
    EXPECT_EQ(events_.back(), (std::pair<unsigned, int>{EVENT_SLIDER_VALUE_CHANGED, 65}));
    // Two moves and the release; the press alone reports nothing.
    EXPECT_EQ(count(EVENT_SLIDER_VALUE_CHANGED, 65), 3);

    // The list's scroll thumb dragged to the bottom.
    sRect thumb = list_->ScrollBar().Thumb();
    int tx = SX((thumb.left + thumb.right) / 2), ty = SY((thumb.top + thumb.bottom) / 2);
    PushSdlMouseMotion(tx, ty);
    PushSdlMouseButton(1, true, 1, tx, ty);
    // Far below the track, so the position must stop at the last full page: 12 rows minus the page
    // size.
    PushSdlMouseMotion(tx, ty + 400);
    PushSdlMouseButton(1, false, 1, tx, ty + 400);
    PumpMessages();
    EXPECT_EQ(list_->ScrollBar().GetTrackPos(), 12 - list_->ScrollBar().GetPageSize());

    // A combo item chosen with the mouse, then another with the arrows and Enter: one report each.
    events_.clear();
    click(SX(800), SY(57));
    ASSERT_TRUE(combo_->IsOpened());
    // No frame is drawn between opening the list and clicking in it, so the item rectangles are
    // laid out by hand before they are read.
    combo_->LayoutItems();
    const sComboItem* london = combo_->GetItem(2);
    ASSERT_TRUE(london->visible);
    click(SX(london->hit.left + 5), SY((london->hit.top + london->hit.bottom) / 2));
    EXPECT_FALSE(combo_->IsOpened());
    EXPECT_EQ(combo_->GetSelectedItem()->text, L"London");
    EXPECT_EQ(count(EVENT_COMBOBOX_SELECTION_CHANGED, 61), 1);
    click(SX(800), SY(57));
    ASSERT_TRUE(combo_->IsOpened());
    key("Down");
    key("Down");
    // The arrows move the highlight only; the selection, and with it the event, waits for Enter.
    EXPECT_EQ(combo_->GetSelectedItem()->text, L"London");
    key("Return");
    EXPECT_EQ(combo_->GetSelectedItem()->text, L"Berlin");
    EXPECT_EQ(count(EVENT_COMBOBOX_SELECTION_CHANGED, 61), 2);

    // The Strength header clicked twice: ascending, then descending; its hint over the column.
    const auto& columns = list_->Columns();
    // The middle of the second header: past the full width of column 0, then half of column 1.
    int hx = SX(list_->RowsRect().left + columns[0].width + columns[1].width / 2);
    int hy = SY(list_->HeaderRect().top + 4);
    click(hx, hy);
    // Strength 3 is the lowest of the twelve and 12 the highest, so the second click must bring
    // 6th Guards to the top.
    EXPECT_EQ(list_->GetItem(0)->Cell(0), L"12th Reserve");
    EXPECT_STREQ(list_->GetHint(), L"Strength points");
    click(hx, hy);
    EXPECT_EQ(list_->GetItem(0)->Cell(0), L"6th Guards");

    // The Armour tab: its page shows, the infantry page hides; reported without a sound.
    sounds_.clear();
    events_.clear();
    // Tab 0 starts 10 pixels inside the frame, so this point lies 20 pixels beyond its right edge,
    // on the Armour tab.
    int armourX = SX(530 + tabs_->GetTab(0)->width + 20 + 10);
    click(armourX, SY(405));
    EXPECT_EQ(tabs_->GetSelectedTab(), 1);
    EXPECT_TRUE(dialog_->FindControlById(83)->IsVisible());
    // Both ids of the Infantry range are checked, so hiding just the first control of a page would
    // fail.
    EXPECT_FALSE(dialog_->FindControlById(81)->IsVisible());
    EXPECT_FALSE(dialog_->FindControlById(82)->IsVisible());
    EXPECT_EQ(count(EVENT_TABFRAME_CHANGED, 80), 1);
    EXPECT_TRUE(sounds_.empty());
}

}  // namespace
