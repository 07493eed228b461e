// The unit panel's dialogs over a game built in code: the replacements dialog's keys and answers, the
// commanders dialog's Escape, and the panel freed when its child closes without answering.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "../game/game_fixture.h"
#include "framework/gui_layout.h"
#include "framework/preferences.h"
#include "gui/dxut_slider.h"
#include "gui/gui_framework.h"
#include "gui/gui_resources.h"
#include "platform/render_backend.h"
#include "platform/thread_check.h"
#include "platform/win_defs.h"
#include "test_support.h"
#include "ui/commanders_dialog.h"
#include "ui/dialog_stack.h"
#include "ui/game_panels.h"
#include "ui/replacements_dialog.h"
#include "ui/unit_panel.h"

namespace {

class cOwner : public cDialog {
public:
    cOwner() : cDialog(-1) {}
    void OnGuiEvent(unsigned, int controlId, CDXUTControl*) override { answers.push_back(controlId); }
    std::vector<int> answers;
};

class UnitPanelDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        SetMainThread();
        UseRecordingBackend(1280, 720);
        ResetGuiToolkitState();
        GetGuiResources().OnDeviceCreated();
        gResolutionX = 1280;
        gResolutionY = 720;
        GuiLayout::Load((std::filesystem::path(BRV_SOURCE_DIR) / "data" / "GUI_1280x720.csv").wstring());
        LoadEnglishTexts();
        cCountry& owner = *game->countries.ById(1);
        for (int level = 1; level <= 5; ++level) owner.constants.SetFloat(50 + 7 * level, 10.0f);
        owner.constants.SetFloat(815, 20.0f);  // 2 points a percentage point
        for (int i = 0; i <= 50; ++i) owner.constants.SetInt(586 + i, 50);
        owner.productionPoints = 100.0;
        game->controller.SetCurrentCountry(&owner, game->countries);
        unit = game.AddLand(1, 1, 1, 7);
        game->map->GetHex(1, 1).unit = unit;
        unit->SetStrengthPercent(60);
        unit->SetSupply(30);
        unit->turnsWithoutSupply = 0;
        unit->SetActionPoints(3);
        unit->SetStartingActionPoints(3);
        CreateGamePanels();
    }
    void TearDown() override {
        if (gTopDialog) CloseTopDialogs(-1);
        DestroyGamePanels();
        DestroyRetiredDialogs();
        ResetGuiToolkitState();
    }
    cDialog* Open(cDialog* dialog) {
        OpenDialog(dialog, 0);
        dialog->SetOwner(&owner);
        return dialog;
    }

    sCodeGame game;
    cJednostkaLadowa* unit = nullptr;
    cOwner owner;
};

TEST_F(UnitPanelDialogs, ReplacementsKeysAndAnswers) {
    const struct {
        std::vector<unsigned> keys;
        int answer;
        int strength;
        double points;
    } cases[] = {
        {{'M', VK_RETURN}, 851, 100, 20.0},  // the damage limits: 40 points at 2 each
        {{'M', VK_ESCAPE}, 852, 60, 100.0},  // Escape buys nothing and still tells the owner
        {{VK_RETURN}, 851, 60, 100.0},       // OK at 0 changes nothing
    };
    for (const auto& c : cases) {
        unit->SetStrengthPercent(60);
        unit->SetActionPoints(3);
        game->countries.ById(1)->productionPoints = 100.0;
        owner.answers.clear();
        cDialog* dialog = Open(new cDialogUzupelnien(unit));
        EXPECT_EQ(static_cast<cDialogUzupelnien*>(dialog)->Maximum(), 40);
        for (unsigned key : c.keys) dialog->OnKeyboard(key, true, false);
        EXPECT_EQ(owner.answers, std::vector<int>{c.answer});
        EXPECT_EQ(FindOpenDialog(cDialogUzupelnien::kLayoutId), nullptr);
        EXPECT_EQ(unit->GetStrengthPercent(), c.strength);
        EXPECT_DOUBLE_EQ(game->countries.ById(1)->productionPoints, c.points);
        EXPECT_EQ(unit->GetActionPoints(), c.strength == 60 ? 3 : 0);
        DestroyRetiredDialogs();
    }
    // The unit gone while the dialog is open: OK finds nothing and buys nothing.
    cDialog* dialog = Open(new cDialogUzupelnien(unit));
    dialog->OnKeyboard('M', true, false);
    game->map->GetHex(1, 1).unit = nullptr;
    std::erase(game->units.landUnits, unit);
    cJednostkaLadowa* gone = unit;
    unit = nullptr;
    dialog->OnKeyboard(VK_RETURN, true, false);
    EXPECT_DOUBLE_EQ(game->countries.ById(1)->productionPoints, 100.0);
    delete gone;
}

TEST_F(UnitPanelDialogs, CommandersEscapeAnswersAndEnterDoesNothing) {
    cDialog* dialog = Open(new cDialogDowodcow(unit));
    dialog->OnKeyboard(VK_RETURN, true, false);
    EXPECT_TRUE(owner.answers.empty());
    dialog->OnKeyboard(VK_ESCAPE, true, false);
    EXPECT_EQ(owner.answers, std::vector<int>{871});
    EXPECT_EQ(FindOpenDialog(cDialogDowodcow::kLayoutId), nullptr);
}

TEST_F(UnitPanelDialogs, ThePanelIsFreeAgainWhenItsChildClosesUnanswered) {
    cUnitPanel* panel = UnitPanel();
    ASSERT_NE(panel, nullptr);
    game->controller.selectedHex = &game->map->GetHex(1, 1);
    panel->Refresh();
    ASSERT_TRUE(panel->View().Icon(kUnitPanelReplacements).enabled);
    panel->OnGuiEvent(0x101, kUnitPanelReplacements, nullptr);
    EXPECT_EQ(panel->Pending(), cUnitPanelOrders::kReplacements);
    ASSERT_NE(FindOpenDialog(cDialogUzupelnien::kLayoutId), nullptr);
    // The computer's turn closes every dialog.
    CloseTopDialogs(-1);
    DestroyRetiredDialogs();
    panel->OnRender(0.0f);
    EXPECT_EQ(panel->Pending(), 0);
    panel->OnGuiEvent(0x101, kUnitPanelCommanders, nullptr);
    EXPECT_NE(FindOpenDialog(cDialogDowodcow::kLayoutId), nullptr) << "guarded orders work again";
}

}  // namespace
