// The units manager in a real window under Xvfb over the demo game, as Germany: U opens it, D shows the
// units waiting to deploy, M those on the map. BRV_SCREENSHOT_DIR keeps the picture.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "demo_window_fixture.h"
#include "framework/string_base.h"
#include "gui/dxut_list_box.h"
#include "kit/format.h"
#include "ui/dialog_stack.h"
#include "ui/new_turn_notice.h"
#include "ui/units_dialog.h"

namespace {

using namespace demo_window;

class UnitsDialogInWindow : public DemoInWindow {};

}  // namespace

TEST_F(UnitsDialogInWindow, UOpensItAndTheReserveWaitsItsTurns) {
    ASSERT_TRUE(FramesUntil([&] { return PlayersTurn(); }, std::chrono::seconds(240))) << "the player's turn came";
    Frames(30);
    if (FindOpenDialog(cDialogNowejTury::kLayoutId)) Click(200, 300);
    Frames(5);
    PushSdlMouseMotion(640, 620);
    Key("U");
    cDialogJednostek* dialog = FindUnitsDialog();
    ASSERT_NE(dialog, nullptr) << "U opens the units manager";
    Key("D");
    ASSERT_EQ(gUnitsListMode, eManagerMode::kToDeploy);
    auto* list = static_cast<CDXUTListBox*>(dialog->FindControl(cDialogJednostek::kList, DXUT_CONTROL_LISTBOX));
    ASSERT_NE(list, nullptr);
    const std::wstring inTwo = Format(gStringBase.LookupText("units_mgr_units_list_avail_in_%i_turns"), 2);
    const std::wstring inEight = Format(gStringBase.LookupText("units_mgr_units_list_avail_in_%i_turns"), 8);
    int infantryCorps = 0, armourCorps = 0;
    for (int i = 0; i < list->GetSize(); ++i) {
        const sListRow* row = list->GetItem(i);
        if (row->Cell(1) == GetUnitSubtypeNameKey(kInfantryCorps) && row->Cell(3) == inTwo) ++infantryCorps;
        if (row->Cell(1) == GetUnitSubtypeNameKey(kArmouredCorps) && row->Cell(3) == inEight) ++armourCorps;
    }
    EXPECT_EQ(infantryCorps, 2);
    EXPECT_EQ(armourCorps, 2);
    Frames(10);
    Capture("units_manager_to_deploy.png");
    // M: the units on the map, the first one selected and the select button ready.
    Key("M");
    ASSERT_EQ(gUnitsListMode, eManagerMode::kOnMap);
    EXPECT_GT(list->GetSize(), 20);
    EXPECT_TRUE(dialog->FindControlById(cDialogJednostek::kAct)->IsEnabled());
    Frames(10);
    Capture("units_manager_on_map.png");
    Key("Escape");
    EXPECT_EQ(FindUnitsDialog(), nullptr);
}
