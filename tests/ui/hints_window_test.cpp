// The hints of refusing buttons in a real window under Xvfb over the demo game: the mouse rests on research's
// Invest while it invests until the button refuses; the hint box then gives the reason at once, and the
// disabled button takes no more clicks. BRV_SCREENSHOT_DIR keeps the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "countries/country.h"
#include "demo_window_fixture.h"
#include "framework/hint.h"
#include "framework/string_base.h"
#include "ui/dialog_stack.h"
#include "ui/new_turn_notice.h"
#include "ui/research_dialog.h"

namespace {

using namespace demo_window;

class HintsInWindow : public DemoInWindow {};

constexpr uint32_t kHintFace = 0xFF2B3C4E;  // the skin's tab page, which the hint box is drawn with

}  // namespace

TEST_F(HintsInWindow, TheMouseRestingOnInvestReadsWhyItRefuses) {
    ASSERT_TRUE(FramesUntil([&] { return PlayersTurn(); }, std::chrono::seconds(240))) << "the player's turn came";
    Frames(30);
    if (FindOpenDialog(cDialogNowejTury::kLayoutId)) Click(200, 200);
    cCountry* player = game_->controller.GetCurrentCountry();
    ASSERT_NE(player, nullptr);
    player->productionPoints = std::max(player->productionPoints, 5000.0);
    Key("T");
    Frames(20);
    auto* dialog = dynamic_cast<cDialogResearchu*>(FindOpenDialog(cDialogResearchu::kLayoutId));
    ASSERT_NE(dialog, nullptr);

    // The first technology whose Invest takes orders; the mouse goes there once and stays.
    CDXUTControl* invest = nullptr;
    size_t technology = 0;
    for (int row = 0; row < cDialogResearchu::kRows && !invest; ++row) {
        CDXUTControl* button = dialog->FindControlById(cDialogResearchu::kInvestBase + row);
        if (button && button->IsEnabled()) {
            invest = button;
            technology = static_cast<size_t>(cDialogResearchu::kTechnologies[row]);
        }
    }
    ASSERT_NE(invest, nullptr) << "an Invest button takes orders";
    const int x = invest->GetX() + invest->GetWidth() / 2, y = invest->GetY() + invest->GetHeight() / 2;
    PushSdlMouseMotion(x, y);
    Frames(5);
    ASSERT_EQ(gHint.HoveredControl(), invest);
    EXPECT_EQ(gHint.text, gStringBase.LookupText("research_invest_hint"));

    // Clicks without a move of the mouse until the button refuses.
    for (int click = 0; click < 5 && invest->IsEnabled(); ++click) {
        PushSdlMouseButton(1, true, 1, x, y);
        Frames(2);
        PushSdlMouseButton(1, false, 1, x, y);
        Frames(3);
    }
    ASSERT_FALSE(invest->IsEnabled()) << "three investments fill the row";
    EXPECT_EQ(player->researchInvestment[technology], 3);
    EXPECT_EQ(gHint.HoveredControl(), invest) << "the disabled button still holds the mouse";
    EXPECT_EQ(gHint.text, gStringBase.LookupText("research_invest_hint_max_investment")) << "the reason, at once";

    // A click on the refusing button does nothing; the hint box is drawn once its delay has passed.
    const double pp = player->productionPoints;
    PushSdlMouseButton(1, true, 1, x, y);
    Frames(2);
    PushSdlMouseButton(1, false, 1, x, y);
    Frames(3);
    EXPECT_EQ(player->researchInvestment[technology], 3);
    EXPECT_EQ(player->productionPoints, pp);
    EXPECT_EQ(FindOpenDialog(cDialogResearchu::kLayoutId), dialog);
    const auto shown = std::chrono::steady_clock::now() + std::chrono::milliseconds(gHint.delay + 200);
    while (std::chrono::steady_clock::now() < shown) Frames(1);
    EXPECT_GE(gHint.hoverTime, gHint.delay);
    EXPECT_EQ(gHint.text, gStringBase.LookupText("research_invest_hint_max_investment"));
    Capture("research_invest_refused_hint.png");
    // The box stands beside the cursor, drawn as a start from the main menu draws it: the skin's hint face
    // fills the margin left of its text, not only the text over the dialog.
    ASSERT_GT(gHint.boxWidth, 2 * cHint::kMargin);
    ASSERT_GT(gHint.boxHeight, 2 * cHint::kMargin);
    int boxX = x + gHint.offsetX, boxY = y + gHint.offsetY;
    if (boxX + gHint.boxWidth > kWidth) boxX -= gHint.boxWidth + gHint.offsetX;
    if (boxY + gHint.boxHeight > kHeight) boxY -= gHint.boxHeight + gHint.offsetY;
    int face = 0, samples = 0;
    for (int dy = cHint::kMargin; dy < gHint.boxHeight - cHint::kMargin; dy += 2, ++samples)
        if (ColourDistance(At(boxX + 3, boxY + dy), kHintFace) <= 4) ++face;
    ASSERT_GT(samples, 0);
    EXPECT_EQ(face, samples) << "the hint's box is drawn at " << boxX << "," << boxY;
    // And the reason's letters on it.
    int letters = 0;
    for (int dy = cHint::kMargin; dy < gHint.boxHeight - cHint::kMargin; ++dy)
        for (int dx = cHint::kMargin; dx < gHint.boxWidth - cHint::kMargin; ++dx)
            if (ColourDistance(At(boxX + dx, boxY + dy), kHintFace) > 100) ++letters;
    EXPECT_GT(letters, 50) << "the hint's text is on its box";
    Key("Escape");
}
