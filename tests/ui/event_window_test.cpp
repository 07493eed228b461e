// The events pass in the program: Europe 1939 with the United Kingdom played, whose war-economy event opens
// its dialog once the first impulse ends; the first option is taken by a click.
#include <gtest/gtest.h>

#include <chrono>

#include "countries/country.h"
#include "demo_window_fixture.h"
#include "game/developer_orders.h"
#include "game/game.h"
#include "game/map_input.h"
#include "gui/dxut_controls.h"
#include "gui/dxut_frame.h"
#include "ui/dialog_stack.h"
#include "ui/event_dialog.h"

using namespace demo_window;
using EventInWindow = DemoInWindow;

TEST_F(EventInWindow, TheUnitedKingdomChoosesItsWarEconomyAfterTheFirstImpulse) {
    cCountry* uk = game_->countries.ById(1);
    ASSERT_NE(uk, nullptr);
    uk->humanControlled = true;
    // Every human turn of the impulse is ended as it comes, until the dialog opens.
    int ended = 0;
    const bool opened = FramesUntil(
        [&] {
            if (FindOpenDialog(cDialogEventu::kLayoutId)) return true;
            cCountry* current = game_->controller.GetCurrentCountry();
            if (PlayersTurn() && !current->finishedTurn && ended < 4) {
                CloseTopDialogs(-1);
                game_->EndHumanTurn();
                ++ended;
            }
            return false;
        },
        std::chrono::seconds(600));
    ASSERT_TRUE(opened) << "ended " << ended << " turns";
    Frames(5);
    Capture("event_1002.png");
    auto* dialog = dynamic_cast<cDialogEventu*>(FindOpenDialog(cDialogEventu::kLayoutId));
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dialog->FindControlById(4001), nullptr);
    EXPECT_NE(dialog->FindControlById(4002), nullptr);
    EXPECT_TRUE(dialog->HasPicture());
    ExpectFace(dialog->Frame()->GetX() + 6, dialog->Top() + 6, "the dialog");
    // What the impulse's end made of it before the event fired.
    float before = 0.0f;
    {
        GameLockGuard lock(__FILE__, __LINE__);
        before = uk->warEconomy;
    }
    ClickControl(4001);
    ASSERT_TRUE(FramesUntil([&] {
        GameLockGuard lock(__FILE__, __LINE__);
        return uk->warEconomy != before;
    }));
    // The option's +10, and whatever the rest of the impulse's end adds after the events.
    GameLockGuard lock(__FILE__, __LINE__);
    EXPECT_GE(uk->warEconomy, before + 10.0f);
    EXPECT_EQ(game_->eventFlags[1002], 1);
    int reports = 0;
    for (const sReport& report : game_->reportLog.Reports())
        reports += report.kind == kReportEventChoices && report.countryId == 1 &&
                   report.text.find(L"Chosen option: Put the country on a war footing") != std::wstring::npos;
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(FindOpenDialog(cDialogEventu::kLayoutId), nullptr);
}

// The developer tool's Fire in the player's turn: the event's dialog opens at once, without a wait, and the
// click runs the option and reports the firing.
TEST_F(EventInWindow, TheDeveloperToolFiresAnEventIntoItsDialog) {
    ASSERT_TRUE(FramesUntil([&] { return PlayersTurn(); }));
    CloseTopDialogs(-1);
    cCountry* uk = game_->countries.ById(1);
    uk->humanControlled = true;
    const double points = uk->productionPoints;
    ASSERT_TRUE(DeveloperFireEvent(*game_, 1010));
    ASSERT_NE(FindOpenDialog(cDialogEventu::kLayoutId), nullptr);
    EXPECT_EQ(game_->eventFlags[1010], 0) << "nothing runs before the player chooses";
    Frames(3);
    Capture("developer_fire_1010.png");
    ClickControl(4001);
    EXPECT_EQ(FindOpenDialog(cDialogEventu::kLayoutId), nullptr);
    EXPECT_EQ(game_->eventFlags[1010], 1);
    EXPECT_DOUBLE_EQ(uk->productionPoints, points + 20.0);
    // The firing is told when the dialog opens, the choice when it is made.
    std::vector<std::wstring> texts;
    for (const sReport& report : game_->reportLog.Reports())
        if (report.countryId == 1 && (report.kind == kReportEventChoices || report.text == L"Fired event 1010"))
            texts.push_back(report.text.substr(0, 31));
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[texts.size() - 2], L"Fired event 1010");
    EXPECT_EQ(texts.back(), L"Event for country United Kingdo");
    EXPECT_TRUE(PlayersTurn());
}
