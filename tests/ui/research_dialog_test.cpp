// The research dialog over a game built in code: each row's button and hint by the first reason that holds,
// an investment that refreshes every row, and the P/T toggle of the information bar.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../game/game_fixture.h"
#include "framework/gui_layout.h"
#include "framework/preferences.h"
#include "gui/dxut_controls.h"
#include "gui/dxut_edit_box.h"
#include "gui/gui_framework.h"
#include "gui/gui_resources.h"
#include "platform/render_backend.h"
#include "platform/thread_check.h"
#include "platform/win_defs.h"
#include "test_support.h"
#include "ui/dialog_stack.h"
#include "ui/research_dialog.h"

namespace {

// Sets up a one-country stage for checking what the dialog makes of the country's technology
// state. SetUp readies the toolkit, layout, texts and game constants; each test then changes
// levels, investments, progress or points before it builds a dialog, and reads the controls back.
// The shared state is country 1 inside the game plus the global dialog stack, which TearDown
// empties so that nothing leaks into the next test.
class ResearchDialog : public ::testing::Test {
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
        cCountry& c = *game->countries.ById(1);
        for (int t = 0; t < kTechnologyCount; ++t) {
            // The three blocks start seven apart, so they stay separate only while
            // kTechnologyCount is at most seven. The tests rely on the values: 24 is the progress
            // total, 5 the top level and 12 PP the full price.
            c.constants.SetInt(848 + t, 24);
            c.constants.SetInt(855 + t, 5);
            c.constants.SetFloat(862 + t, 12.0f);
            c.techLevel[static_cast<size_t>(t)] = 1;
        }
        game->controller.SetCurrentCountry(&c, game->countries);
    }
    void TearDown() override {
        // A failed ASSERT leaves a test early with its dialog still open. It is closed and
        // destroyed here, while the game member it was built over is still alive.
        if (gTopDialog) CloseTopDialogs(-1);
        DestroyRetiredDialogs();
        ResetGuiToolkitState();
    }
    cCountry& Country() { return *game->countries.ById(1); }
    std::wstring Box(cDialog& d, int id) {
        auto* box = static_cast<CDXUTEditBox*>(d.FindControl(id, DXUT_CONTROL_EDITBOX));
        // A missing box gives "?", so the comparison fails readably instead of dereferencing null.
        return box ? std::wstring(box->GetText()) : L"?";
    }
    sCodeGame game;
};

}  // namespace

TEST_F(ResearchDialog, TheFirstReasonThatHoldsDisablesTheButton) {
    cCountry& c = Country();
    const struct {
        int level, investments;
        double pp;
        bool enabled;
        const char* hint;
    } cases[] = {
        {1, 0, 12.0, true, "research_invest_hint"},  // the price exactly
        {1, 0, 11.0, false, "research_invest_hint_not_enough_pp"},
        {1, 3, 100.0, false, "research_invest_hint_max_investment"},
        {5, 3, 0.0, false, "research_invest_hint_max_level_reached"},
    };
    for (const auto& e : cases) {
        c.techLevel[kTechTanks] = e.level;
        c.researchInvestment[kTechTanks] = e.investments;
        c.productionPoints = e.pp;
        // Built afresh for each case and never opened: construction alone has to set the button
        // and its hint.
        cDialogResearchu dialog;
        CDXUTControl* button = dialog.FindControlById(cDialogResearchu::kInvestBase + 1);  // tanks
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->IsEnabled(), e.enabled) << e.hint;
        std::wstring expected = gStringBase.LookupText(e.hint);
        // This text carries the price, so the expectation is the finished sentence, not the
        // looked-up entry.
        if (std::string(e.hint) == "research_invest_hint_not_enough_pp") expected = L"Not enough production points: an investment costs 12 PP.";
        EXPECT_EQ(std::wstring(button->GetHint()), expected) << e.hint;
    }
}

TEST_F(ResearchDialog, AnInvestmentRefreshesEveryRow) {
    cCountry& c = Country();
    c.productionPoints = 20.0;
    // Progress of 12 out of 24 halves the 12 PP price for artillery, while tanks keep the full
    // one.
    c.researchProgress[kTechArtillery] = 12;  // half way: 6 PP
    auto* dialog = new cDialogResearchu();
    OpenDialog(dialog, 0);
    EXPECT_EQ(Box(*dialog, cDialogResearchu::kProgressBase), L"12/24");
    EXPECT_EQ(Box(*dialog, cDialogResearchu::kPriceBase), L"6 PP");
    EXPECT_EQ(Box(*dialog, cDialogResearchu::kPriceBase + 1), L"12 PP");
    EXPECT_TRUE(dialog->FindControlById(cDialogResearchu::kInvestBase + 1)->IsEnabled());
    // No control is passed, so the row must follow from the id alone.
    dialog->OnGuiEvent(0, cDialogResearchu::kInvestBase, nullptr);  // artillery
    EXPECT_EQ(c.researchInvestment[kTechArtillery], 1);
    EXPECT_DOUBLE_EQ(c.productionPoints, 14.0);
    // A second artillery investment leaves 8 PP: tanks at 12 are out of reach at once.
    dialog->OnGuiEvent(0, cDialogResearchu::kInvestBase, nullptr);
    // 20 - 6 - 6 = 8: the price stays at 6 after the first investment, so artillery is still
    // affordable.
    EXPECT_DOUBLE_EQ(c.productionPoints, 8.0);
    EXPECT_FALSE(dialog->FindControlById(cDialogResearchu::kInvestBase + 1)->IsEnabled());
    EXPECT_TRUE(dialog->FindControlById(cDialogResearchu::kInvestBase)->IsEnabled());
    // The picture of two investments: the third cell of the skin's column.
    auto* picture = static_cast<CDXUTImage*>(dialog->FindControl(cDialogResearchu::kPictureBase, DXUT_CONTROL_IMAGE));
    ASSERT_NE(picture, nullptr);
    // The layout gives the cell for no investments; each investment moves the source rectangle
    // down by one cell height.
    const sLayoutRect cell = GuiLayout::Get(cDialogResearchu::kSkinInvestmentCell);
    EXPECT_EQ(picture->GetSourceRect().top, cell.y + 2 * cell.height);
    EXPECT_EQ(std::wstring(picture->GetHint()), std::wstring(gStringBase.LookupText("research_investment_level2_hint")));
    dialog->OnKeyboard(VK_ESCAPE, true, false);
    // The closed dialog is destroyed here, so the pointer must not be used afterwards.
    DestroyRetiredDialogs();
    EXPECT_EQ(gTopDialog, nullptr);
}
