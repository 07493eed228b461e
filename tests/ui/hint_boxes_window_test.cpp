// Text stays inside its box, in a real window under Xvfb over the demo game at both shipped sizes: every hint
// of the purchases, research and units manager dialogs, in each of their tabs, lays out its lines inside the
// hint box; the dialogs' own labels draw no text wider or taller than their rectangles. BRV_SCREENSHOT_DIR keeps
// the pictures.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "demo_window_fixture.h"
#include "framework/hint.h"
#include "framework/texture.h"
#include "gui/dxut_dialog.h"
#include "gui/dxut_frame.h"
#include "kit/text_codec.h"
#include "map/sea_graph.h"
#include "ui/fleets_dialog.h"
#include "ui/purchases_dialog.h"
#include "ui/research_dialog.h"
#include "ui/units_dialog.h"

namespace {

using namespace demo_window;

class HintBoxesInWindow : public SizedDemoInWindow {
protected:

    // Every hint the dialog's controls hold now, each laid out in its box as the hint draws it; the count of
    // hints looked at.
    int CheckHints(cDialog& dialog, const std::string& where) {
        int checked = 0;
        for (int k = 0; k < dialog.ControlCount(); ++k) {
            CDXUTControl* control = dialog.GetControl(k);
            if (!control->IsVisible() || !control->GetHint() || !*control->GetHint()) continue;
            gHint.SetHoveredControl(control, true);
            if (gHint.text.empty()) continue;
            ++checked;
            constexpr int kX = 40, kY = 40;
            const sTextLayout layout = gHint.TextLayout(kX, kY);
            EXPECT_FALSE(layout.lines.empty());
            for (const sTextLine& line : layout.lines) {
                EXPECT_GE(line.x, kX + cHint::kMargin) << where << " " << control->GetID() << ": " << EncodeUtf8(gHint.text);
                EXPECT_LE(line.x + line.width, kX + gHint.boxWidth - cHint::kMargin)
                    << where << " " << control->GetID() << ": " << EncodeUtf8(gHint.text);
                EXPECT_GE(line.y, kY) << where << " " << control->GetID();
                EXPECT_LE(line.y + layout.lineHeight, kY + gHint.boxHeight)
                    << where << " " << control->GetID() << ": " << EncodeUtf8(gHint.text);
            }
        }
        gHint.SetHoveredControl(nullptr, false);
        return checked;
    }
    // A few frames of the dialog drawn: none of its texts runs past its rectangle (a name cut with an ellipsis
    // is a name, not a fault).
    void CheckLabels(const std::string& where) {
        RecordTextOverflows(true);
        Frames(3);
        for (const sTextOverflow& overflow : TakeTextOverflows())
            if (!overflow.cut)
                ADD_FAILURE() << where << ": \"" << EncodeUtf8(overflow.text) << "\" " << overflow.width << "x"
                              << overflow.height << " in " << overflow.roomWidth << "x" << overflow.roomHeight;
        RecordTextOverflows(false);
    }
};

}  // namespace

TEST_P(HintBoxesInWindow, EveryHintOfPurchasesResearchAndTheUnitsManagerStaysInItsBox) {
    PlayersTurnBegun();
    // The skin the hint box is cut from, loaded as the program loads it after its start-up cards.
    ASSERT_TRUE(SUCCEEDED(gTextureSlots[2].Load(L"data\\gfx\\GUI.png", 1, 1)));
    PushSdlMouseMotion(width_ / 2, height_ - 40);
    Frames(3);
    int hints = 0;

    // The purchases, each tab.
    Key("p");
    auto* purchases = dynamic_cast<cDialogZakupow*>(FindOpenDialog(cDialogZakupow::kLayoutId));
    ASSERT_NE(purchases, nullptr);
    auto* tabs = dynamic_cast<CDXUTTabFrame*>(purchases->FindControlById(cDialogZakupow::kTabs));
    ASSERT_NE(tabs, nullptr);
    for (int tab = 0; tab < tabs->GetTabCount(); ++tab) {
        tabs->SelectTab(tab, true);
        Frames(2);
        hints += CheckHints(*purchases, "purchases tab " + std::to_string(tab));
        CheckLabels("purchases tab " + std::to_string(tab));
    }
    tabs->SelectTab(0, true);
    Frames(2);
    // The Buy hint, drawn beside the resting pointer once its delay has passed: every pixel it changes lies in
    // its box (the frame drawn once more without it tells them).
    CDXUTControl* buy = purchases->FindControlById(cDialogZakupow::kBuy);
    ASSERT_NE(buy, nullptr);
    const int mouseX = buy->GetX() + buy->GetWidth() / 2, mouseY = buy->GetY() + buy->GetHeight() / 2;
    PushSdlMouseMotion(mouseX, mouseY);
    Frames(3);
    ASSERT_EQ(gHint.HoveredControl(), buy);
    const auto shown = std::chrono::steady_clock::now() + std::chrono::milliseconds(gHint.delay + 200);
    while (std::chrono::steady_clock::now() < shown) Frames(1);
    HoldClock();
    Capture(Shot("purchases_buy_hint").c_str());
    const std::vector<uint32_t> withHint = pixels_;
    // Where the hint draws its box (flipped to the cursor's other side near the screen's edges).
    const int boxWidth = gHint.boxWidth, boxHeight = gHint.boxHeight;
    int x = mouseX + gHint.offsetX, y = mouseY + gHint.offsetY;
    if (x + boxWidth > width_) x -= boxWidth + gHint.offsetX;
    if (y + boxHeight > height_) y -= boxHeight + gHint.offsetY;
    const std::wstring hint = gHint.text;
    gHint.SetText(nullptr);
    Capture(Shot("purchases_buy_no_hint").c_str());
    gHint.SetText(hint.c_str());
    RunClock();
    int changed = 0, outside = 0;
    for (int py = 0; py < height_; ++py)
        for (int px = 0; px < width_; ++px) {
            const size_t at = size_t(py) * size_t(width_) + size_t(px);
            if ((withHint[at] | 0xFF000000u) == (pixels_[at] | 0xFF000000u)) continue;
            ++changed;
            if (px < x || px >= x + boxWidth || py < y || py >= y + boxHeight) ++outside;
        }
    EXPECT_GT(changed, boxWidth * boxHeight / 2) << "the box is drawn";
    EXPECT_EQ(outside, 0) << "the hint drew outside its box";
    Key("Escape");

    // The research.
    Key("t");
    cDialog* research = FindOpenDialog(cDialogResearchu::kLayoutId);
    ASSERT_NE(research, nullptr);
    hints += CheckHints(*research, "research");
    CheckLabels("research");
    Key("Escape");

    // The units manager: both modes, each category.
    PushSdlMouseMotion(width_ / 2, height_ - 40);
    Key("u");
    cDialogJednostek* units = FindUnitsDialog();
    ASSERT_NE(units, nullptr);
    auto* categories = dynamic_cast<CDXUTTabFrame*>(units->FindControlById(cDialogJednostek::kCategoryTabs));
    ASSERT_NE(categories, nullptr);
    for (const char* mode : {"m", "d"}) {
        Key(mode);
        for (int tab = 0; tab < categories->GetTabCount(); ++tab) {
            categories->SelectTab(tab, true);
            Frames(2);
            const std::string where = std::string("units manager ") + mode + " tab " + std::to_string(tab);
            hints += CheckHints(*units, where);
            CheckLabels(where);
        }
    }
    Key("m");
    Key("Escape");
    EXPECT_GT(hints, 40) << "the hints were there to look at";
}

// The fleets dialog's ship list says over its column of time at sea what a long time at sea or far from port
// costs, with the scenario's own limits, in a hint that fits its box; the dialog's labels fit theirs.
TEST_P(HintBoxesInWindow, TheFleetsShipListTellsWhatALongTimeAtSeaCosts) {
    PlayersTurnBegun();
    ASSERT_TRUE(SUCCEEDED(gTextureSlots[2].Load(L"data\\gfx\\GUI.png", 1, 1)));
    int node = 0;
    for (const sWezelGrafuMorz& n : game_->seaGraph.Nodes())
        if (n.CountOwnShips() > 0) {
            node = n.id;
            break;
        }
    ASSERT_NE(node, 0) << "a node with the player's ships";
    game_->Host().OpenFleetsDialog(node);
    Frames(5);
    auto* fleets = dynamic_cast<cDialogFlot*>(gTopDialog);
    ASSERT_NE(fleets, nullptr);
    CheckLabels("fleets");
    CDXUTControl* ships = fleets->FindControlById(cDialogFlot::kShips);
    ASSERT_NE(ships, nullptr);
    // The pointer resting on the last column, under the first ship.
    PushSdlMouseMotion(ships->GetX() + ships->GetWidth() * 93 / 100, ships->GetY() + ships->GetHeight() / 8);
    Frames(3);
    const auto shown = std::chrono::steady_clock::now() + std::chrono::milliseconds(gHint.delay + 200);
    while (std::chrono::steady_clock::now() < shown) Frames(1);
    const std::wstring hint = gHint.text;
    EXPECT_NE(hint.find(L"After 10 at sea (20 for raiders) its search value falls by 25 and its hit chance by 10%"),
              std::wstring::npos)
        << EncodeUtf8(hint);
    HoldClock();
    Capture(Shot("fleets_time_at_sea_hint").c_str());
    RunClock();
    EXPECT_GT(CheckHints(*fleets, "fleets"), 0);
    Key("Escape");
}

INSTANTIATE_TEST_SUITE_P(ShippedSizes, HintBoxesInWindow, ::testing::Values(std::pair{1280, 720}, std::pair{1920, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });
