// The map screen's panels in a real window under Xvfb, over the demo game that the program's own calls load
// and start, driven by genuine input events: the information bar, the hex and attack panels toggled by their
// keys, a hex click filling the hex panel, a real assault filling the attack panel (and its result), the
// minimap re-centring the map, and the panels across the computer's turns. Each is checked by its pixels;
// BRV_SCREENSHOT_DIR keeps the pictures.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "countries/country.h"
#include "framework/gui_layout.h"
#include "framework/preferences.h"
#include "framework/render_frame.h"
#include "framework/sound_effects.h"
#include "framework/string_base.h"
#include "framework/version.h"
#include "game/game.h"
#include "gui/dxut_control.h"
#include "gui/dxut_memo.h"
#include "kit/format.h"
#include "kit/helpers.h"
#include "kit/md5.h"
#include "map/hex_map.h"
#include "platform/app.h"
#include "platform/render.h"
#include "platform/test_events.h"
#include "shell/frame_loop.h"
#include "shell/startup.h"
#include "demo_window_fixture.h"
#include "test_support.h"
#include "ui/attack_panel.h"
#include "ui/combat_result_dialog.h"
#include "ui/confirm_dialogs.h"
#include "ui/dialog_stack.h"
#include "ui/diplomacy_panel.h"
#include "ui/game_start.h"
#include "ui/hex_panel.h"
#include "ui/info_panel.h"
#include "ui/minimap_panel.h"
#include "ui/new_turn_notice.h"
#include "ui/panel.h"
#include "ui/unit_panel.h"
#include "units/unit.h"

namespace {

using namespace demo_window;

constexpr uint32_t kPanelFace = 0xFF34495E;  // the skin's frame face
constexpr uint32_t kBrass = 0xFFC9A227;      // the bar's trim

class PanelsInWindow : public DemoInWindow {
protected:
    void ExpectFace(int x, int y, const char* what) {
        // The panels' face lets a little of the map through.
        EXPECT_LE(ColourDistance(At(x, y), kPanelFace), 50) << what << " at " << x << "," << y;
    }
    // Light letters somewhere in the middle row of the rectangle.
    bool HasText(const sLayoutRect& r) const {
        const int y = r.y + r.height / 2;
        for (int x = r.x; x < r.x + r.width; ++x) {
            const uint32_t c = At(x, y);
            if (((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) > 200 && (c & 0xFF) > 180) return true;
        }
        return false;
    }
    void Click(int x, int y) {
        DemoInWindow::Click(x, y);
        // The pointer goes back to the middle of the map, away from the scrolling edges and the panels.
        PushSdlMouseMotion(640, 620);
        Frames(1);
    }
    void CloseNotice() {
        if (FindOpenDialog(cDialogNowejTury::kLayoutId)) Click(200, 300);
    }
};

}  // namespace

TEST_F(PanelsInWindow, OverTheLiveMap) {
    ASSERT_TRUE(FramesUntil([&] { return PlayersTurn(); }, std::chrono::seconds(240))) << "the player's turn came";
    Frames(30);
    CloseNotice();

    // The information bar: its trim, the country, its points, the status line, the toggles; the minimap panel.
    Capture("bar.png");
    for (int x : {100, 500, 900, 1200}) EXPECT_LE(ColourDistance(At(x, 38), kBrass), 40) << "the bar's trim at " << x;
    for (int id : {cInfoPanel::kCountryName, cInfoPanel::kProductionPoints, cInfoPanel::kStatusLine})
        EXPECT_TRUE(HasText(GuiLayout::Get(id))) << id;
    for (int id : cInfoPanel::kToggles) {
        const sLayoutRect r = GuiLayout::Get(id);
        EXPECT_LE(ColourDistance(At(r.x + r.width / 2, r.y + 2), kBrass), 70) << "the toggle's rim " << id;
    }
    EXPECT_TRUE(HasText(GuiLayout::Get(cMinimapPanel::kDateLabel)));
    EXPECT_TRUE(InfoPanel()->MouseInput());

    // H and A show the hex and attack panels over the map. A panel shown fades in with the time between
    // frames, not with their number: the clock held, its labels are still clear; a second on, they are full.
    HoldClock();
    Frames(1);  // the time up to the hold goes into this frame
    Key("H");
    Key("A");
    ASSERT_FALSE(gHexPanel->IsHidden());
    ASSERT_FALSE(gAttackPanel->IsHidden());
    CDXUTControl* oddsLabel = gAttackPanel->FindControl(cAttackPanel::kOddsLabel, DXUT_CONTROL_STATIC);
    ASSERT_NE(oddsLabel, nullptr);
    const sGuiElement* oddsText = oddsLabel->GetElement(oddsLabel->GetTextElement());
    ASSERT_NE(oddsText, nullptr);
    const sStateColours& oddsColours = oddsText->fontColours;
    EXPECT_EQ(oddsColours.CurrentArgb() >> 24, 0u) << "the attack panel faded in with no time passing";
    AdvanceClock(1.0);
    Capture("panels_shown.png");
    RunClock();
    EXPECT_EQ(oddsColours.CurrentArgb(), oddsColours.states[DXUT_STATE_NORMAL]) << "the fade's end";
    const sLayoutRect hexFrame = GuiLayout::Get(cHexPanel::kFrame);
    const sLayoutRect attackFlag = GuiLayout::Get(cAttackPanel::kDefenderFlag);
    ExpectFace(hexFrame.x + 200, hexFrame.y + hexFrame.height - 40, "hex panel");
    ExpectFace(attackFlag.x + attackFlag.width + 20, attackFlag.y + 14, "attack panel");
    EXPECT_TRUE(HasText(GuiLayout::Get(cHexPanel::kTerrainLabel)));
    EXPECT_TRUE(HasText(GuiLayout::Get(cAttackPanel::kOddsLabel)));

    // A German land unit beside a Polish one: a click on its hex fills the hex panel.
    const int player = game_->controller.GetCurrentCountry()->id;
    const auto [attacker, target] = LandUnitFacingAnEnemy(player);
    ASSERT_NE(target, nullptr) << "the demo opens with the armies face to face";
    const std::wstring defenderName = target->unit->GetName();
    game_->map->CenterAtHex(attacker->column, attacker->row);
    ASSERT_TRUE(FramesUntil([&] { return PlayersTurn(); }));
    Frames(20);
    int ax = 0, ay = 0, dx = 0, dy = 0;
    HexPoint(attacker->column, attacker->row, ax, ay);
    HexPoint(target->column, target->row, dx, dy);
    Click(ax, ay);
    Capture("hex_clicked.png");
    EXPECT_NE(HexPanel()->ControlText(cHexPanel::kTerrain).find(Format(L"(%i, %i)", attacker->column, attacker->row)),
              std::wstring::npos);
    EXPECT_EQ(HexPanel()->ControlText(cHexPanel::kController), L"Germany");
    EXPECT_TRUE(HasText(GuiLayout::Get(cHexPanel::kTerrain))) << "the terrain on the screen";
    EXPECT_TRUE(HasText(GuiLayout::Get(cHexPanel::kController)));

    // The defender's hex makes the plan: the attack panel shows both sides and the odds.
    Click(dx, dy);
    ASSERT_NE(game_->controller.assaultPlan, nullptr) << "the plan";
    Capture("attack_planned.png");
    cAttackPanel* attack = AttackPanel();
    EXPECT_EQ(attack->ControlText(cAttackPanel::kDefender), defenderName);
    EXPECT_EQ(attack->ControlText(cAttackPanel::kAttackers), attacker->GetName());
    EXPECT_EQ(attack->ControlText(cAttackPanel::kOdds), Format(L"%i : 1", game_->controller.assaultPlan->OddsColumn()));
    for (int id : {cAttackPanel::kAttack, cAttackPanel::kDefence, cAttackPanel::kOdds, cAttackPanel::kDefender})
        EXPECT_TRUE(HasText(GuiLayout::Get(id))) << id;
    int flagPixels = 0;
    for (int y = attackFlag.y + 2; y < attackFlag.y + attackFlag.height - 2; ++y)
        for (int x = attackFlag.x + 2; x < attackFlag.x + attackFlag.width - 2; ++x)
            flagPixels += ColourDistance(At(x, y), kPanelFace) > 60;
    EXPECT_GT(flagPixels, 100) << "the defender's flag";

    // Fought: its result opens, and the panel empties.
    Click(dx, dy);
    ASSERT_TRUE(FramesUntil([&] { return FindOpenDialog(cDialogWynikuWalki::kLayoutId) != nullptr; }));
    Frames(10);
    Capture("assault_result.png");
    EXPECT_EQ(attack->ControlText(cAttackPanel::kOdds), L"-");
    {
        cDialog* top = gTopDialog;
        ASSERT_NE(top, nullptr);
        CDXUTControl* close = top->FindControlById(cDialogWynikuWalki::kCloseId);
        ASSERT_NE(close, nullptr);
        Click(close->GetX() + close->GetWidth() / 2, close->GetY() + close->GetHeight() / 2);
    }
    EXPECT_EQ(FindOpenDialog(cDialogWynikuWalki::kLayoutId), nullptr);

    // A click on the minimap centres the map there: the camera goes, and the map under the panels changes.
    Capture("before_minimap.png");
    const std::vector<uint32_t> before = pixels_;
    const sIntRect& mini = game_->map->View().minimapRect;
    const int column = game_->map->GetWidth() / 5, row = game_->map->GetHeight() * 4 / 5;
    Click(mini.x + (2 * column + 1) * mini.width / (2 * game_->map->GetWidth()),
          mini.y + (2 * row + 1) * mini.height / (2 * game_->map->GetHeight()));
    EXPECT_NEAR(game_->map->View().cameraTargetX, 83.0f * column, 83.0f);
    EXPECT_NEAR(game_->map->View().cameraTargetY, 98.0f * row, 98.0f);
    ASSERT_TRUE(FramesUntil([&] { return PlayersTurn(); }));
    Frames(30);
    Capture("after_minimap.png");
    int changed = 0, counted = 0;
    for (int y = 420; y < 700; y += 4)
        for (int x = 420; x < 900; x += 4, ++counted) changed += ColourDistance(pixels_[size_t(y) * kWidth + x], before[size_t(y) * kWidth + x]) > 30;
    EXPECT_GT(changed * 3, counted) << "a third of the map's middle shows another place";

    // The computer's turns: the bar locked with its waiting image, the side panels hidden; afterwards each
    // side panel as the player left it (hex shown, attack hidden).
    Key("A");
    ASSERT_TRUE(gAttackPanel->IsHidden());
    game_->OnPanelCommand(0x101, cInfoPanel::kFinishTurn, nullptr);
    Frames(20);
    ASSERT_NE(FindOpenDialog(701), nullptr);
    // The computer may play its turns within a frame or two: the first frame drawn in its turn is kept.
    struct {
        bool seen = false, hexHidden = false, attackHidden = false, barMouse = true, waiting = false;
    } computer;
    SetFrameRenderCallback([&](double time, float elapsed) {
        OnFrameRender(time, elapsed);
        if (computer.seen || game_->GetState() != kGameComputerTurn) return;
        computer.seen = true;
        computer.hexHidden = gHexPanel->IsHidden();
        computer.attackHidden = gAttackPanel->IsHidden();
        computer.barMouse = InfoPanel()->MouseInput();
        computer.waiting = InfoPanel()->FindControlById(cInfoPanel::kWaitingImage)->IsVisible();
        ASSERT_TRUE(ReadPixels({0, 0, kWidth, kHeight}, pixels_));
        if (const char* dir = std::getenv("BRV_SCREENSHOT_DIR")) SaveBackBufferPng(std::string(dir) + "/computer_turn.png");
    });
    {
        CDXUTControl* yes = gTopDialog->FindControlById(cDialogPotwKoncaTury::kYesId);
        ASSERT_NE(yes, nullptr);
        Click(yes->GetX() + yes->GetWidth() / 2, yes->GetY() + yes->GetHeight() / 2);
    }
    const bool seen = FramesUntil([&] { return computer.seen; }, std::chrono::seconds(60));
    SetFrameRenderCallback(OnFrameRender);
    ASSERT_TRUE(seen) << "a frame of the computer's turn";
    EXPECT_TRUE(computer.hexHidden);
    EXPECT_TRUE(computer.attackHidden);
    EXPECT_FALSE(computer.barMouse);
    EXPECT_TRUE(computer.waiting);
    {
        // The hourglass's glass in the bottom right corner.
        int glass = 0;
        for (int y = kHeight - 140; y < kHeight - 10; y += 2)
            for (int x = kWidth - 140; x < kWidth - 10; x += 2) glass += ColourDistance(At(x, y), 0xFFB8C8D8) < 20;
        EXPECT_GT(glass, 50) << "the waiting image";
    }
    ASSERT_TRUE(FramesUntil([&] { return FindOpenDialog(cDialogNowejTury::kLayoutId) != nullptr || PlayersTurn(); },
                            std::chrono::seconds(400)))
        << "the player's turn came back";
    CloseNotice();
    ASSERT_TRUE(FramesUntil([&] { return PlayersTurn(); }));
    Frames(20);
    Capture("human_turn_again.png");
    EXPECT_FALSE(gHexPanel->IsHidden());
    EXPECT_TRUE(gAttackPanel->IsHidden());
    EXPECT_TRUE(InfoPanel()->MouseInput());
    ExpectFace(hexFrame.x + 200, hexFrame.y + hexFrame.height - 40, "the hex panel again");
}

namespace {

class AttackPanelSizesInWindow : public PanelsInWindow, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    AttackPanelSizesInWindow() {
        width_ = GetParam().first;
        height_ = GetParam().second;
    }
};

}  // namespace

// A defender's name as long as the demo's longest (31 letters) shows whole at both shipped sizes: it wraps
// within its box instead of losing its end.
TEST_P(AttackPanelSizesInWindow, TheDefendersWholeNameShows) {
    ASSERT_TRUE(FramesUntil([&] { return PlayersTurn(); }, std::chrono::seconds(240))) << "the player's turn came";
    Frames(30);
    CloseNotice();
    Frames(5);
    Key("A");
    ASSERT_FALSE(gAttackPanel->IsHidden());
    const auto [attacker, target] = LandUnitFacingAnEnemy(game_->controller.GetCurrentCountry()->id);
    ASSERT_NE(target, nullptr) << "the demo opens with the armies face to face";
    const std::wstring name = L"United Kingdom Infantry Corps 14";
    target->unit->SetName(name);
    game_->map->CenterAtHex(attacker->column, attacker->row);
    Frames(20);
    int ax = 0, ay = 0, dx = 0, dy = 0;
    HexPoint(attacker->column, attacker->row, ax, ay);
    HexPoint(target->column, target->row, dx, dy);
    Click(ax, ay);
    Click(dx, dy);
    ASSERT_NE(game_->controller.assaultPlan, nullptr) << "the plan";
    Frames(60);
    Capture(("attack_defender_" + std::to_string(width_) + ".png").c_str());
    auto* memo = static_cast<CDXUTMemo*>(AttackPanel()->FindControl(cAttackPanel::kDefender, DXUT_CONTROL_MEMO));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(std::wstring(memo->GetText()), name);
    // Two lines of the box's font fit, and the memo counts no lines beyond its page: nothing to scroll to.
    EXPECT_GE(memo->TextRect().Height(), 2 * memo->FontHeight());
    EXPECT_GT(memo->FontHeight(), 0);
    EXPECT_EQ(memo->LineCount(), 0);
    EXPECT_TRUE(HasText(GuiLayout::Get(cAttackPanel::kDefender)));
}

// The side panel the player shows last is on top of those it overlaps, at both shipped sizes, whether shown by
// its key or its icon on the bar: its rectangle looks as when it is shown alone, and it is the one the pointer
// reaches first.
TEST_P(AttackPanelSizesInWindow, TheSidePanelShownLastIsOnTop) {
    ASSERT_TRUE(FramesUntil([&] { return PlayersTurn(); }, std::chrono::seconds(240))) << "the player's turn came";
    Frames(30);
    CloseNotice();
    HoldClock();
    struct sSide {
        int toggle;
        int frame;
        cPanel* panel;
        const char* key;  // null: shown by its icon only
    };
    const sSide unit{cInfoPanel::kUnitPanelToggle, kUnitPanelFrame, gUnitPanel, nullptr};
    const sSide hex{cInfoPanel::kHexPanelToggle, cHexPanel::kFrame, gHexPanel, "H"};
    const sSide attack{cInfoPanel::kAttackPanelToggle, cAttackPanel::kFrame, gAttackPanel, "A"};
    const sSide diplomacy{cInfoPanel::kDiplomacyPanelToggle, kDiplomacyPanelFrame, gDiplomacyPanel, "D"};
    auto toggle = [&](const sSide& side, bool byKey) {
        if (byKey) {
            Key(side.key);
        } else {
            const sLayoutRect r = GuiLayout::Get(side.toggle);
            DemoInWindow::Click(r.x + r.width / 2, r.y + r.height / 2);
        }
        // The pointer rests mid-map, away from the panels and their hints.
        PushSdlMouseMotion(width_ / 2, height_ / 2);
        AdvanceClock(2.0);
        Frames(3);
    };
    // The panel's rectangle as drawn now.
    auto pixelsOf = [&](const sSide& side, const std::string& shot) {
        Capture(shot.c_str());
        const sLayoutRect r = GuiLayout::Get(side.frame);
        std::vector<uint32_t> inside;
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x) inside.push_back(At(x, y));
        return inside;
    };
    struct sCase {
        const char* name;
        sSide below, above;
        bool byKey;
    };
    const sCase cases[] = {
        {"attack_key_over_diplomacy", diplomacy, attack, true},
        {"attack_icon_over_diplomacy", diplomacy, attack, false},
        {"diplomacy_over_attack", attack, diplomacy, true},
        {"hex_over_unit", unit, hex, true},
        {"unit_over_hex", hex, unit, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const cPanel* panel : {gUnitPanel, gHexPanel, gAttackPanel, gDiplomacyPanel}) ASSERT_TRUE(panel->IsHidden());
        toggle(c.above, false);
        const std::vector<uint32_t> alone = pixelsOf(c.above, std::string("panel_alone_") + std::to_string(width_) + ".png");
        toggle(c.above, false);
        toggle(c.below, false);
        toggle(c.above, c.byKey && c.above.key);
        ASSERT_FALSE(c.below.panel->IsHidden());
        ASSERT_FALSE(c.above.panel->IsHidden());
        EXPECT_EQ(SidePanelsBottomUp().back(), c.above.panel);
        const std::vector<uint32_t> stacked = pixelsOf(c.above, std::string("panels_") + c.name + "_" + std::to_string(width_) + ".png");
        // Its own face lets a little of what lies beneath through; nothing of the other panel's letters shows.
        size_t differing = 0;
        for (size_t i = 0; i < alone.size(); ++i) differing += ColourDistance(alone[i], stacked[i]) > 80;
        EXPECT_LT(differing, alone.size() / 500) << differing << " of " << alone.size() << " pixels differ";
        // The pointer over the middle of its rectangle is the top panel's.
        const sLayoutRect r = GuiLayout::Get(c.above.frame);
        PushSdlMouseMotion(r.x + r.width / 2, r.y + r.height / 2);
        Frames(2);
        for (const cPanel* panel : {gUnitPanel, gHexPanel, gAttackPanel, gDiplomacyPanel}) {
            if (panel != c.above.panel) {
                EXPECT_EQ(panel->GetMouseOverControl(), nullptr);
            }
        }
        toggle(c.above, false);
        toggle(c.below, false);
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedSizes, AttackPanelSizesInWindow,
                         ::testing::Values(std::pair{1280, 720}, std::pair{1920, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });
