// The unit panel's dialogs over a game built in code: the replacements dialog's keys and answers, the
// commanders dialog's Escape, and the panel freed when its child closes without answering.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "../game/game_fixture.h"
#include "framework/gui_layout.h"
#include "framework/string_base.h"
#include "framework/preferences.h"
#include "gui/dxut_list_box.h"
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
#include "units/commander.h"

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

// Recall and Assign, when they cannot act, say why in their hints, from the checks the orders make: no
// commander to recall, nobody at headquarters, a commander already there, a row of the other list chosen.
TEST_F(UnitPanelDialogs, CommandersButtonsSayWhyTheyCannotAct) {
    auto hintOf = [](cDialog& dialog, int id) {
        CDXUTControl* control = dialog.FindControlById(id);
        return control && control->GetHint() ? std::wstring(control->GetHint()) : std::wstring(L"?");
    };
    auto text = [](const char* key) { return std::wstring(gStringBase.LookupText(key)); };
    auto enabled = [](cDialog& dialog, int id) { return dialog.FindControlById(id)->IsEnabled(); };
    {
        // No commander anywhere: nothing to recall, nobody at headquarters.
        cDialog* dialog = Open(new cDialogDowodcow(unit));
        EXPECT_FALSE(enabled(*dialog, cDialogDowodcow::kRecall));
        EXPECT_EQ(hintOf(*dialog, cDialogDowodcow::kRecall), text("commander_recall_hint_no_commander"));
        EXPECT_FALSE(enabled(*dialog, cDialogDowodcow::kAssign));
        EXPECT_EQ(hintOf(*dialog, cDialogDowodcow::kAssign), text("commander_assign_hint_nobody_at_hq"));
        CloseTopDialogs(1);
        DestroyRetiredDialogs();
    }
    auto* waiting = new sCommander{.id = 1, .name = L"Bell", .country = 1, .type = kCategoryLand, .skill = 2,
                                .state = kCommanderFree};
    auto* away = new sCommander{.id = 2, .name = L"Zorn", .country = 1, .type = kCategoryLand, .skill = 5,
                                .state = kCommanderTravelling};
    game->units.commanders.push_back(waiting);
    game->units.commanders.push_back(away);
    auto* dialog = static_cast<cDialogDowodcow*>(Open(new cDialogDowodcow(unit)));
    EXPECT_TRUE(enabled(*dialog, cDialogDowodcow::kAssign));
    EXPECT_EQ(hintOf(*dialog, cDialogDowodcow::kAssign), text("commander_assign_hint"));
    // A row of the other list: nobody who could be assigned is chosen.
    dialog->OnGuiEvent(EVENT_LISTBOX_SELECTION, cDialogDowodcow::kOthers, nullptr);
    EXPECT_FALSE(enabled(*dialog, cDialogDowodcow::kAssign));
    EXPECT_EQ(hintOf(*dialog, cDialogDowodcow::kAssign), text("commander_assign_hint_none_chosen"));
    dialog->OnGuiEvent(EVENT_LISTBOX_SELECTION, cDialogDowodcow::kAvailable, nullptr);
    EXPECT_TRUE(enabled(*dialog, cDialogDowodcow::kAssign));
    dialog->OnGuiEvent(0x101, cDialogDowodcow::kAssign, nullptr);
    ASSERT_EQ(unit->commander, waiting);
    EXPECT_TRUE(enabled(*dialog, cDialogDowodcow::kRecall));
    EXPECT_EQ(hintOf(*dialog, cDialogDowodcow::kRecall), text("commander_recall_hint"));
    // Its own commander is the first reason, though nobody is left at headquarters either.
    EXPECT_FALSE(enabled(*dialog, cDialogDowodcow::kAssign));
    EXPECT_EQ(hintOf(*dialog, cDialogDowodcow::kAssign), text("commander_assign_hint_has_commander"));
    // The unit keeps its commander while another waits at headquarters.
    away->state = kCommanderFree;
    dialog->Refresh();
    EXPECT_FALSE(enabled(*dialog, cDialogDowodcow::kAssign));
    EXPECT_EQ(hintOf(*dialog, cDialogDowodcow::kAssign), text("commander_assign_hint_has_commander"));
}
