// Every simple control in one dialog on a real window (X under the test run), drawn from our GUI.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "framework/gui_layout.h"
#include "gui/dxut_controls.h"
#include "gui/dxut_dialog.h"
#include "gui/gui_framework.h"
#include "gui/gui_resources.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/png_io.h"
#include "platform/render.h"
#include "platform/test_events.h"

namespace {

constexpr uint32_t kBackground = 0xFF0E141B;
constexpr uint32_t kTextColour = 0xFFE8E2D0;
constexpr uint32_t kHotColour = 0xFFFFD35A;
constexpr uint32_t kTitleColour = 0xFFE8C766;

bool Near(uint32_t actual, uint32_t expected, int tolerance = 3) {
    for (int shift = 0; shift < 32; shift += 8) {
        int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) return false;
    }
    return true;
}

class GalleryTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(BRV_GAME_DIR);
        // The test run has an X server: use it rather than the offscreen driver.
        if (std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "x11", 1);
        ASSERT_TRUE(LoadPngFile("data/gfx/GUI.png", skin_));
        SetClockSource([this] { return clock_; });
        ClearAppCallbacks();
        ResetGuiToolkitState();
        ResetGuiFrameworkHooks();
        GetGuiResources().Clear();
        auto& hooks = GuiFramework();
        for (int k = 0; k < kFontCount; ++k) {
            sFontRecord& font = GuiLayout::Font(k);
            font.face = k == 3 ? L"DejaVu Serif" : L"DejaVu Sans";
            font.height = k == 3 ? 24 : 16;
            font.weight = k == 3 ? 700 : 400;
            font.color1 = k == 3 ? kTitleColour : kTextColour;
            font.color2 = kHotColour;
        }
        hooks.playGuiEventSound = [this](unsigned event, int, CDXUTControl*) { sounds_.push_back(event); };
        SetDeviceCallbacks([] { GetGuiResources().OnDeviceCreated(); return S_OK; }, [] { return S_OK; }, [] {},
                           [] { GetGuiResources().OnDeviceDestroyed(); });
        ASSERT_EQ(CreateAppWindow(L"Brinevale controls", 800, 600, false), S_OK);
        PumpMessages();
    }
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
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }

    uint32_t Texel(int x, int y) const { return skin_.pixels[size_t(y) * skin_.width + x]; }

    void BuildGallery() {
        dialog_ = std::make_unique<CDXUTDialog>();
        CDXUTDialog& d = *dialog_;
        d.SetLocation(40, 40);
        d.SetSize(720, 500);
        d.EnableCaption(true);
        d.SetCaptionText(L"Brinevale - controls");
        d.SetCornerColours(0xF0223446, 0xF0223446, 0xF0141E29, 0xF0141E29);
        d.SetCallback([this](unsigned event, int id, CDXUTControl*) { events_.push_back({event, id}); });

        CDXUTStatic* title;
        d.CreateStatic(1, L"Orders of the day", 20, 12, 400, 32, false, &title);
        title->SetTextElement(2);
        title->textFormat = DT_VCENTER | DT_NOCLIP;
        d.CreateStatic(2, L"Buttons", 20, 56, 200, 20, false, &label_);
        label_->textFormat = DT_VCENTER | DT_NOCLIP;

        d.CreateButton(10, L"Advance", 20, 84, 140, 30, 'A', true, &advance_);
        d.CreateButton(11, L"Hold", 180, 84, 140, 30, 'H', false, &hold_);
        d.CreateButton(12, L"Retreat", 340, 84, 140, 30, 0, false, &retreat_);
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
        for (int i = 0; i < 3; ++i) {
            CDXUTIcon* icon;
            d.CreateIcon(40 + i, {1500 + 120 * i, 560, 1620 + 120 * i, 680}, 20 + 70 * i, 304, 60, 60, 0, false,
                         &icon);
            icons_[i] = icon;
        }
        icons_[2]->Enable(false);
        int skinNode = d.TextureSlotNode(0);
        TextureId skinTexture = GetGuiResources().GetTextureNode(skinNode)->texture;
        d.CreateImage(50, skinTexture, {1500, 560, 1620, 680}, 240, 304, 60, 60, 0, false, &image_);
        image_->Enable(true);
        CDXUTStatic* note;
        d.CreateStatic(6, L"Statics can wrap their text over several lines when the owner asks for it.", 340,
                       290, 340, 80, false, &note);
        note->textFormat = DT_WORDBREAK | DT_NOCLIP;

        SetFrameRenderCallback([this](double, float elapsed) {
            BeginScene();
            ClearScene(kBackground);
            dialog_->Draw(elapsed);
            if (capture_) capture_();
            EndScene();
        });
        SetMsgProc([this](uint32_t msg, WPARAM w, LPARAM l, bool* noFurther) -> int64_t {
            if (dialog_->HandleMessage(nullptr, msg, w, l)) *noFurther = true;
            return 0;
        });
    }

    // Frames of `step` seconds each.
    void Frames(int count, double step) {
        for (int i = 0; i < count; ++i) {
            clock_ += step;
            RunOneFrame();
        }
    }
    // The pixels of the next frame.
    std::vector<uint32_t> Grab(const sRect& rect) {
        std::vector<uint32_t> out;
        capture_ = [&] { ReadPixels(rect, out); };
        Frames(1, 0.05);
        capture_ = nullptr;
        return out;
    }
    uint32_t Pixel(int x, int y) {
        auto px = Grab({x, y, x + 1, y + 1});
        return px.empty() ? 0xDEADBEEF : px[0] | 0xFF000000u;
    }

    double clock_ = 1.0;
    std::filesystem::path previous_;
    sArgbImage skin_;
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
};

// Dialog coordinates to screen: the dialog at (40, 40) below its 18-pixel caption.
constexpr int SX(int x) { return 40 + x; }
constexpr int SY(int y) { return 58 + y; }

TEST_F(GalleryTest, EveryControlDrawsFromTheSkinOnceFadedIn) {
    BuildGallery();
    // The first frame restores the dialog: everything starts transparent and fades in.
    Frames(1, 0.0);
    uint32_t first = Pixel(SX(30), SY(94));
    EXPECT_FALSE(Near(first, Texel(142, 1936)));
    Frames(12, 0.1);

    // One frame's pixels, and a screenshot of it for the eye.
    std::vector<uint32_t> screen;
    capture_ = [&] {
        ReadPixels({0, 0, 800, 600}, screen);
        SaveBackBufferPng((std::filesystem::path(BRV_GAME_DIR) / "../testrun/gui/gallery.png").string());
    };
    Frames(1, 0.05);
    capture_ = nullptr;
    ASSERT_EQ(screen.size(), 800u * 600u);
    auto at = [&](int x, int y) { return screen[size_t(y) * 800 + x] | 0xFF000000u; };

    // Button middle: its skin texel, one to one in height.
    EXPECT_TRUE(Near(at(SX(30), SY(84 + 10)), Texel(142, 1936)));
    EXPECT_TRUE(Near(at(SX(190), SY(84 + 2)), Texel(142, 1928)));
    // The caption bar over the dialog's top.
    EXPECT_TRUE(Near(at(SX(300), 40 + 12), Texel(17 + 100, 269 + 12)));

    // Check box and radio button boxes: every opaque texel of their piece, one to one.
    auto checkPiece = [&](int screenX, int screenY, int skinX, int skinY) {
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
    EXPECT_EQ(GuiToolkitState().focused, advance_);

    // A click on Hold through the window's own event queue.
    PushSdlMouseMotion(SX(200), SY(95));
    PushSdlMouseButton(1, true, 1, SX(200), SY(95));
    PushSdlMouseButton(1, false, 1, SX(200), SY(95));
    PumpMessages();
    EXPECT_EQ(events_, (std::vector<std::pair<unsigned, int>>{{EVENT_BUTTON_CLICKED, 11}}));
    EXPECT_EQ(sounds_, (std::vector<unsigned>{EVENT_BUTTON_CLICKED}));
    EXPECT_EQ(GuiToolkitState().focused, hold_);

    // Shift+Tab steps back to Advance; the disabled Retreat is skipped going forward past Hold.
    PushSdlKey("Left Shift", true);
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
    EXPECT_EQ(GuiToolkitState().focused, fog_);

    // Space toggles the focused box; a click on Axis moves the group's check.
    PushSdlKey("Space", true);
    PushSdlKey("Space", false);
    PushSdlMouseMotion(SX(290), SY(205));
    PushSdlMouseButton(1, true, 1, SX(290), SY(205));
    PushSdlMouseButton(1, false, 1, SX(290), SY(205));
    PumpMessages();
    EXPECT_FALSE(fog_->GetChecked());
    EXPECT_TRUE(axis_->GetChecked());
    EXPECT_FALSE(allies_->GetChecked());
    EXPECT_EQ(sounds_, (std::vector<unsigned>{EVENT_BUTTON_CLICKED, EVENT_CHECKBOX_CHANGED, EVENT_RADIOBUTTON_CHANGED}));

    // A hotkey on its key-up.
    PushSdlKey("A", true);
    PumpMessages();
    EXPECT_EQ(events_.size(), 3u);
    PushSdlKey("A", false);
    PumpMessages();
    EXPECT_EQ(events_.back(), (std::pair<unsigned, int>{EVENT_BUTTON_CLICKED, 10}));
}

}  // namespace
