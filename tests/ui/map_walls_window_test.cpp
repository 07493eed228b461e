// What stands over the map keeps the map's input, and only while it stands, in a real window under Xvfb over
// the demo game at both shipped sizes, driven by genuine input events: a right click on the pause menu cancels
// nothing under it; a hidden panel takes no click and shows no hint; a pick on the map marks only what it
// takes and, however it ends, says so and brings its dialog back; a turn passed to another player at this
// machine leaves none of the last one's dialogs. BRV_SCREENSHOT_DIR keeps the pictures.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <typeinfo>
#include <utility>

#include "demo_window_fixture.h"
#include "framework/hint.h"
#include "game/human_turn_end.h"
#include "game/map_input.h"
#include "gui/dxut_list_box.h"
#include "map/marked_hexes.h"
#include "map/sea_graph.h"
#include "ui/attack_panel.h"
#include "ui/convoys_dialog.h"
#include "ui/pause_menu.h"
#include "ui/units_dialog.h"
#include "units/convoy.h"

namespace {

using namespace demo_window;

class MapWallsInWindow : public SizedDemoInWindow {
protected:
    // The first frame of the player's turn, the new-turn notice closed by a click on the map.
    void PlayersTurnBegun() {
        SizedDemoInWindow::PlayersTurnBegun();
        PushSdlMouseMotion(MidX(), MidY());
        Frames(3);
    }
    int MidX() const { return width_ / 2; }
    int MidY() const { return height_ / 2; }
    void ClickCentre(const CDXUTControl& control) {
        Click(control.GetX() + control.GetWidth() / 2, control.GetY() + control.GetHeight() / 2);
    }
    // The map centred on the hex; its point on the screen.
    std::pair<int, int> Centre(int column, int row) {
        game_->map->CenterAtHex(column, row);
        Frames(10);
        int x = 0, y = 0;
        HexPoint(column, row, x, y);
        return {x, y};
    }
    const cJednostkaLadowa* OwnLandUnit(int player) {
        for (const cJednostkaLadowa* unit : game_->units.landUnits)
            if (unit->owner == player && unit->IsOnMap()) return unit;
        return nullptr;
    }
    // C, then New: the convoys dialog hidden for its departure port.
    cDialog* StartConvoyRoute() {
        Key("c");
        cDialog* dialog = FindOpenDialog(cDialogKonwojow::kLayoutId);
        if (!dialog) return nullptr;
        ClickControl(cDialogKonwojow::kNew);
        return game_->controller.mode == kModeConvoyDeparture && !dialog->GetVisible() ? dialog : nullptr;
    }
};

}  // namespace

// The pause menu is a wall as a dialog is: a right click on it, on its face and on its button, cancels nothing
// of the map's selection once the menu is gone, by Escape or by Resume. On the map the same click cancels.
TEST_P(MapWallsInWindow, ARightClickOnThePauseMenuCancelsNothingUnderIt) {
    PlayersTurnBegun();
    for (bool byEscape : {true, false}) {
        SCOPED_TRACE(byEscape ? "Escape" : "Resume");
        Key("Tab");
        const cUnit* unit = game_->controller.selectedUnit;
        ASSERT_NE(unit, nullptr) << "Tab found a unit with action points";
        ASSERT_EQ(game_->controller.mode, kModeMove);
        Key("Escape");
        auto* menu = dynamic_cast<cPauseMenu*>(gCurrentMenu);
        ASSERT_NE(menu, nullptr) << "Escape paused the game";
        const CDXUTControl* resume = menu->FindControlById(cPauseMenu::kResume);
        ASSERT_NE(resume, nullptr);
        const sLayoutRect frame = GuiLayout::Get(cPauseMenu::kFrame);
        RightClick(frame.x + 6, frame.y + frame.height / 2);
        RightClick(resume->GetX() + resume->GetWidth() / 2, resume->GetY() + resume->GetHeight() / 2);
        if (byEscape) Capture(Shot("pause_right_click").c_str());
        if (byEscape) Key("Escape");
        else ClickCentre(*resume);
        Frames(10);
        ASSERT_EQ(gCurrentMenu, nullptr) << "the menu closed";
        EXPECT_EQ(game_->controller.selectedUnit, unit) << "the selection stays";
        EXPECT_EQ(game_->controller.mode, kModeMove);
    }
    RightClick(MidX(), MidY());
    EXPECT_EQ(game_->controller.mode, kModeNone) << "on the map, the right click cancels";
}

// The attack panel hidden by its key with the pointer resting on one of its controls lets go of the pointer:
// no hint of it stays or follows the pointer, and a click on the map selects the unit under it.
TEST_P(MapWallsInWindow, AHiddenPanelTakesNoClickAndShowsNoHint) {
    PlayersTurnBegun();
    ASSERT_NE(gAttackPanel, nullptr);
    if (gAttackPanel->IsHidden()) Key("a");
    ASSERT_FALSE(gAttackPanel->IsHidden()) << "A shows the attack panel";
    // A control of the panel whose hint the resting pointer brings.
    CDXUTControl* hovered = nullptr;
    for (int k = 0; k < gAttackPanel->ControlCount() && !hovered; ++k) {
        CDXUTControl* control = gAttackPanel->GetControl(k);
        if (!control->IsVisible() || control->GetID() == cAttackPanel::kFrame) continue;
        PushSdlMouseMotion(control->GetX() + control->GetWidth() / 2, control->GetY() + control->GetHeight() / 2);
        Frames(2);
        if (gHint.HoveredControl() == control) hovered = control;
    }
    ASSERT_NE(hovered, nullptr) << "a control of the panel with a hint";
    Key("a");
    ASSERT_TRUE(gAttackPanel->IsHidden());
    EXPECT_EQ(gHint.HoveredControl(), nullptr) << "the hidden panel's hint goes";
    EXPECT_TRUE(gHint.text.empty());
    EXPECT_FALSE(hovered->IsMouseOver());
    PushSdlMouseMotion(hovered->GetX() + 3, hovered->GetY() + 3);
    Frames(3);
    EXPECT_EQ(gHint.HoveredControl(), nullptr) << "nor does it follow the pointer";
    const cJednostkaLadowa* unit = OwnLandUnit(game_->controller.GetCurrentCountry()->id);
    ASSERT_NE(unit, nullptr);
    const auto [x, y] = Centre(unit->column, unit->row);
    Click(x, y);
    EXPECT_EQ(game_->controller.selectedUnit, unit) << "the map takes the click";
    Capture(Shot("hidden_attack_panel").c_str());
}

// After the departure port, the map marks the ports the convoy can sail to and nothing else: no hex of the
// departure's sea zone or of the zones linked to it is drawn marked. A right click ends the pick, and the
// convoys dialog comes back.
TEST_P(MapWallsInWindow, AConvoysDestinationPickMarksOnlyThePortsItTakes) {
    PlayersTurnBegun();
    cDialog* dialog = StartConvoyRoute();
    ASSERT_NE(dialog, nullptr) << "the convoys dialog waits for its departure";
    const sHex* from = nullptr;
    for (const sHex& hex : game_->map->Hexes())
        if ((hex.highlightBits & 0x8000) && hex.IsWater() && game_->seaGraph.IsValidId(hex.seaNode) &&
            game_->seaGraph.IsValidId(hex.anchoredSeaNode)) {
            from = &hex;
            break;
        }
    ASSERT_NE(from, nullptr) << "a marked port on a sea hex, whose zone a click selects";
    const auto [x, y] = Centre(from->column, from->row);
    Click(x, y);
    ASSERT_EQ(game_->controller.mode, kModeConvoyDestination);
    int ports = 0;
    for (const sHex& hex : game_->map->Hexes()) {
        const int32_t bits = hex.highlightBits & (0x1fffc | kLinkedSeaZoneBit);
        if (!bits) continue;
        EXPECT_EQ(bits, 0x8000) << "only a port's mark on " << hex.column << "," << hex.row;
        ++ports;
    }
    EXPECT_GT(ports, 0) << "ports to sail to";
    PushSdlMouseMotion(MidX() + 40, MidY() + 40);
    Frames(3);
    Capture(Shot("convoy_destinations").c_str());
    RightClick(MidX() + 40, MidY() + 40);
    EXPECT_EQ(game_->controller.mode, kModeNone);
    EXPECT_TRUE(dialog->GetVisible()) << "the cancelled pick brings the dialog back";
    ASSERT_NE(dynamic_cast<cDialogTekstowy*>(gTopDialog), nullptr) << "a box says the pick was called off";
    Key("Return");
    ASSERT_EQ(gTopDialog, dialog);
    ClickControl(cDialogKonwojow::kExit);
    EXPECT_EQ(FindOpenDialog(cDialogKonwojow::kLayoutId), nullptr);
}

// A deploy click off the marked hexes ends the pick as any pick ends: a box says why, the units manager comes
// back, and the keys work at once: U closes it at the first press, Tab selects.
TEST_P(MapWallsInWindow, ADeployClickOffTheMarksSaysSoAndTheKeysWorkAtOnce) {
    PlayersTurnBegun();
    const int player = game_->controller.GetCurrentCountry()->id;
    {
        // A corps of the reserve ready now.
        GameLockGuard lock(__FILE__, __LINE__);
        bool ready = false;
        for (cJednostka* unit : game_->units.landAirPool)
            if (!ready && unit->owner == player && unit->GetCategory() == kCategoryLand && unit->inReserve) {
                unit->availableIn = 0;
                ready = true;
            }
        ASSERT_TRUE(ready) << "a land unit in the reserve";
    }
    Key("u");
    cDialogJednostek* dialog = FindUnitsDialog();
    ASSERT_NE(dialog, nullptr);
    Key("d");
    ASSERT_EQ(gUnitsListMode, eManagerMode::kToDeploy);
    auto* list = static_cast<CDXUTListBox*>(dialog->FindControl(cDialogJednostek::kList, DXUT_CONTROL_LISTBOX));
    ASSERT_NE(list, nullptr);
    for (int row = 0; row < list->GetSize() && game_->controller.mode == kModeNone; ++row) {
        list->SelectItem(row, true);
        Frames(2);
        if (dialog->FindControlById(cDialogJednostek::kAct)->IsEnabled()) ClickControl(cDialogJednostek::kAct);
    }
    ASSERT_EQ(game_->controller.mode, kModeDeployLand) << "a unit waits for its hex";
    ASSERT_FALSE(dialog->GetVisible());
    // An unmarked hex holding the player's own unit, the map centred on it.
    const cJednostkaLadowa* own = OwnUnitOffTheMarks(player);
    ASSERT_NE(own, nullptr);
    const auto [x, y] = Centre(own->column, own->row);
    Click(x, y);
    Frames(3);
    EXPECT_EQ(game_->controller.mode, kModeNone);
    EXPECT_EQ(game_->controller.selectedUnit, nullptr) << "no unit selected under the dialog";
    auto* box = dynamic_cast<cDialogTekstowy*>(gTopDialog);
    ASSERT_NE(box, nullptr) << "a box says why";
    Capture(Shot("deploy_refused").c_str());
    Key("Return");
    ASSERT_EQ(gTopDialog, dialog);
    ASSERT_TRUE(FramesUntil([&] { return dialog->GetVisible(); }, std::chrono::seconds(10))) << "the manager is back";
    Capture(Shot("deploy_manager_back").c_str());
    Key("Escape");
    ASSERT_EQ(FindUnitsDialog(), nullptr);
    Key("Tab");
    EXPECT_NE(game_->controller.selectedUnit, nullptr) << "Tab selects at the first press";
    Key("u");
    EXPECT_NE(FindUnitsDialog(), nullptr) << "U opens the manager at the first press";
    Key("Escape");
}

// In a game of two players at one machine, a convoy pick left open when the turn passes goes with the turn:
// the next player finds no dialog, and Tab, U and a click are theirs at the first press.
TEST_P(MapWallsInWindow, AHotSeatTurnPassesWithNoDialogOfTheLastPlayer) {
    PlayersTurnBegun();
    cCountry* next = nullptr;
    cCountry* current = game_->controller.GetCurrentCountry();
    {
        GameLockGuard lock(__FILE__, __LINE__);
        current->finishedTurn = true;
        next = game_->FindNextCountryToMove();
        current->finishedTurn = false;
        ASSERT_NE(next, nullptr);
        ASSERT_NE(next, current);
        next->humanControlled = true;
    }
    ASSERT_NE(StartConvoyRoute(), nullptr) << "the convoys dialog waits for its departure";
    const bool savedSkip = gSkipEndTurnConfirmation;
    gSkipEndTurnConfirmation = true;
    Key("q");
    gSkipEndTurnConfirmation = savedSkip;
    ASSERT_TRUE(FramesUntil([&] { return PlayersTurn() && game_->controller.GetCurrentCountry() == next; }))
        << "the turn passed to the next player";
    EXPECT_EQ(FindOpenDialog(cDialogKonwojow::kLayoutId), nullptr) << "the last player's dialog went with the turn";
    EXPECT_EQ(game_->controller.mode, kModeNone);
    Frames(30);
    int notices = 0;
    for (cDialog* open : gOpenDialogs) notices += open->GetLayoutId() == cDialogNowejTury::kLayoutId;
    EXPECT_EQ(notices, 1) << gOpenDialogs.size();
    if (FindOpenDialog(cDialogNowejTury::kLayoutId)) Click(200, 200);
    ASSERT_EQ(gTopDialog, nullptr) << (gTopDialog ? typeid(*gTopDialog).name() : "") << " "
                                   << (gTopDialog ? gTopDialog->GetLayoutId() : 0);
    PushSdlMouseMotion(MidX(), MidY());
    Key("Tab");
    ASSERT_NE(game_->controller.selectedUnit, nullptr) << "Tab selects at the first press";
    EXPECT_EQ(game_->controller.selectedUnit->owner, next->id);
    Key("u");
    EXPECT_NE(FindUnitsDialog(), nullptr) << "U opens the manager at the first press";
    Capture(Shot("hot_seat_next_player").c_str());
    Key("Escape");
    EXPECT_EQ(FindUnitsDialog(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(ShippedSizes, MapWallsInWindow,
                         ::testing::Values(std::pair{1280, 720}, std::pair{1920, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });
