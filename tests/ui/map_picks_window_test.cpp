// A dialog's pick on the map has one rule, in a real window under Xvfb over the demo game at both shipped sizes,
// driven by genuine input events: the units manager's deploy, the convoys dialog's port and the fleets dialog's
// move, each covered by the reports (R), the purchases (P), the end-turn question (Q, then "Go on") or ended
// by Escape, come back with their selection and a box that says the pick was called off; closed then, none
// leaves a pick behind, and a click on a hex it had marked does nothing; the dialog's own key and the hex panel's
// order do the same. BRV_SCREENSHOT_DIR keeps the pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <type_traits>
#include <string>
#include <utility>
#include <vector>

#include "demo_window_fixture.h"
#include "game/map_input.h"
#include "gui/dxut_list_box.h"
#include "map/sea_graph.h"
#include "ui/confirm_dialogs.h"
#include "game/artificial_harbour.h"
#include "ui/convoys_dialog.h"
#include "ui/hex_panel.h"
#include "ui/fleets_dialog.h"
#include "ui/info_panel.h"
#include "ui/purchases_dialog.h"
#include "ui/reports_dialog.h"
#include "ui/unit_panel.h"
#include "ui/units_dialog.h"
#include "units/convoy.h"
#include "units/fleet.h"

namespace {

using namespace demo_window;

constexpr int32_t kPickMarks = 0x1fffc;

class MapPicksInWindow : public SizedDemoInWindow {
protected:
    void PlayersTurnBegun() {
        SizedDemoInWindow::PlayersTurnBegun();
        PushSdlMouseMotion(width_ / 2, height_ / 2);
        Frames(3);
        player_ = game_->controller.GetCurrentCountry()->id;
    }
    // A hex the running pick marks, as column and row.
    std::pair<int, int> MarkedHex() const {
        for (const sHex& hex : game_->map->Hexes())
            if (hex.highlightBits & kPickMarks) return {hex.column, hex.row};
        return {-1, -1};
    }
    // The same, and a dialog the click opens (a fleet's) is closed again.
    void ClickHexOnScreen(int column, int row) {
        ClickHex(column, row);
        for (int k = 0; k < 3 && gTopDialog && gTopDialog->GetVisible(); ++k) Key("Escape");
        PushSdlMouseMotion(width_ / 2, height_ / 2);
        Frames(3);
    }
    static CDXUTListBox* ListOf(cDialog* dialog, int id) {
        return static_cast<CDXUTListBox*>(dialog->FindControl(id, DXUT_CONTROL_LISTBOX));
    }

    // The three picks over the player's first turn: the units manager's deploy of a corps of the reserve, the
    // convoys dialog's new route, and the move of an own fleet, its dialog opened by a click on its sea.
    void PreparePicks() {
        {
            GameLockGuard lock(__FILE__, __LINE__);
            for (cJednostka* unit : game_->units.landAirPool)
                if (!recruitId_ && unit->owner == player_ && unit->GetCategory() == kCategoryLand && unit->inReserve) {
                    unit->availableIn = 0;
                    recruitId_ = unit->id;
                }
        }
        ASSERT_NE(recruitId_, 0) << "a land unit in the reserve";
        convoys_ = game_->convoyTable->ConvoysOf(player_);
        ASSERT_NE(convoys_, nullptr);
        convoyCount_ = convoys_->size();
        // An own fleet with somewhere to go, and a water hex of its sea that opens its dialog.
        for (cFleet* candidate : game_->fleets) {
            if (fleet_ || candidate->owner != player_ || candidate->moved || candidate->ships.empty()) continue;
            const sHex* sea = nullptr;
            for (const sHex& hex : game_->map->Hexes())
                if (!sea && hex.IsWater() && hex.anchoredSeaNode == candidate->node) sea = &hex;
            if (!sea) continue;
            game_->Host().OpenFleetsDialog(candidate->node);
            Frames(2);
            cDialogFlot* dialog = FindFleetsDialog();
            if (dialog && dialog->FindControlById(cDialogFlot::kMoveFleet)->IsEnabled()) {
                fleet_ = candidate;
                seaColumn_ = sea->column;
                seaRow_ = sea->row;
            }
            for (int k = 0; k < 3 && gTopDialog; ++k) Key("Escape");
        }
        ASSERT_NE(fleet_, nullptr) << "a fleet that may move";
        fleetNode_ = fleet_->node;

        picks_ = {
            {"units",
             [this]() -> cDialog* {
                 Key("u");
                 cDialogJednostek* dialog = FindUnitsDialog();
                 if (!dialog) return nullptr;
                 if (gUnitsListMode != eManagerMode::kToDeploy) Key("d");
                 CDXUTListBox* list = ListOf(dialog, cDialogJednostek::kList);
                 for (int row = 0; list && row < list->GetSize(); ++row)
                     if (static_cast<int>(list->GetItem(row)->data) == recruitId_) list->SelectItem(row, true);
                 Frames(2);
                 if (dialog->SelectedId() != recruitId_) return nullptr;
                 ClickControl(cDialogJednostek::kAct);
                 return IsDialogPickMode(game_->controller.mode) ? dialog : nullptr;
             },
             [](cDialog* dialog) { return std::to_wstring(static_cast<cDialogJednostek*>(dialog)->SelectedId()); },
             [this] { Key("Escape"); },
             [this] {
                 for (const cJednostka* unit : game_->units.landAirPool)
                     if (unit->id == recruitId_) return unit->inReserve;
                 return false;
             }},
            {"convoys",
             [this]() -> cDialog* {
                 Key("c");
                 cDialogKonwojow* dialog = FindConvoysDialog();
                 if (!dialog) return nullptr;
                 // The last convoy selected, when there is one: the selection to keep.
                 CDXUTListBox* list = ListOf(dialog, cDialogKonwojow::kList);
                 if (list && list->GetSize() > 0) list->SelectItem(list->GetSize() - 1, true);
                 Frames(2);
                 ClickControl(cDialogKonwojow::kNew);
                 return IsDialogPickMode(game_->controller.mode) ? dialog : nullptr;
             },
             [](cDialog* dialog) { return std::to_wstring(static_cast<cDialogKonwojow*>(dialog)->SelectedId()); },
             [this] { ClickControl(cDialogKonwojow::kExit); }, [this] { return convoys_->size() == convoyCount_; }},
            {"fleets",
             [this]() -> cDialog* {
                 ClickHex(seaColumn_, seaRow_);
                 cDialogFlot* dialog = FindFleetsDialog();
                 if (!dialog) return nullptr;
                 ClickControl(cDialogFlot::kMoveFleet);
                 return IsDialogPickMode(game_->controller.mode) ? dialog : nullptr;
             },
             [](cDialog* dialog) {
                 std::wstring names;
                 for (const cFleet* selected : static_cast<cDialogFlot*>(dialog)->SelectedFleets())
                     names += selected->GetName();
                 return names;
             },
             [this] { Key("Escape"); }, [this] { return fleet_->node == fleetNode_ && !fleet_->moved; }},
        };
    }

    // What a pick dialog is asked for by the test: how to open it and start its pick, what it has selected,
    // how to close it, and whether anything of its pick happened.
    struct sPick {
        const char* name;
        std::function<cDialog*()> start;  // the dialog, hidden for its pick; null when it did not start
        std::function<std::wstring(cDialog*)> selection;
        std::function<void()> close;
        std::function<bool()> untouched;  // nothing was deployed, made or moved
    };

    int player_ = 0;
    int recruitId_ = 0;
    const std::vector<sConvoy>* convoys_ = nullptr;
    size_t convoyCount_ = 0;
    cFleet* fleet_ = nullptr;
    int fleetNode_ = 0, seaColumn_ = -1, seaRow_ = -1;
    std::vector<sPick> picks_;
};

// How the pick is covered: a key that opens a dialog over it and the way that dialog closes again, or Escape.
struct sCover {
    const char* name;
    const char* key;
    int dialogId;  // 0: the key opens no dialog of its own
    std::function<void()> closeDialog;
};

}  // namespace

TEST_P(MapPicksInWindow, ADialogOverAPickOrEscapeCallsItOffAndNothingFollowsAClick) {
    PlayersTurnBegun();
    PreparePicks();
    const sCover covers[] = {
        {"reports", "r", cDialogStatystyk::kLayoutId, [&] { Key("r"); }},
        {"purchases", "p", cDialogZakupow::kLayoutId, [&] { Key("Escape"); }},
        {"end_turn", "q", cDialogPotwKoncaTury::kLayoutId, [&] { ClickControl(cDialogPotwKoncaTury::kNoId); }},
        {"escape", "Escape", 0, [] {}},
    };
    for (const sPick& pick : picks_) {
        for (const sCover& cover : covers) {
            SCOPED_TRACE(std::string(pick.name) + " covered by " + cover.name);
            cDialog* dialog = pick.start();
            ASSERT_NE(dialog, nullptr) << "the pick started";
            ASSERT_FALSE(dialog->GetVisible());
            const std::wstring selected = pick.selection(dialog);
            const auto [column, row] = MarkedHex();
            ASSERT_GE(column, 0) << "the pick marks a hex";

            Key(cover.key);
            // Called off at once: no shown dialog stands over an armed pick.
            EXPECT_EQ(game_->controller.mode, kModeNone);
            EXPECT_FALSE(IsDialogPickMode(game_->controller.mode));
            EXPECT_TRUE(dialog->GetVisible()) << "the dialog is back beneath";
            EXPECT_EQ(gCurrentMenu, nullptr) << "Escape ends the pick, not the turn's screen";
            if (cover.dialogId) {
                ASSERT_NE(gTopDialog, nullptr);
                EXPECT_EQ(gTopDialog->GetLayoutId(), cover.dialogId);
                cover.closeDialog();
            }
            auto* box = dynamic_cast<cDialogTekstowy*>(gTopDialog);
            ASSERT_NE(box, nullptr) << "a box says the pick was called off";
            Frames(5);
            if (cover.dialogId == cDialogStatystyk::kLayoutId || !cover.dialogId)
                Capture(Shot(std::string("pick_called_off_") + pick.name + "_" + cover.name).c_str());
            Key("Return");
            ASSERT_EQ(gTopDialog, dialog);
            EXPECT_TRUE(dialog->GetVisible());
            EXPECT_EQ(pick.selection(dialog), selected) << "the selection is kept";

            // Closed, it leaves nothing armed: a click on a hex it had marked does nothing.
            pick.close();
            ASSERT_EQ(gTopDialog, nullptr);
            EXPECT_EQ(game_->controller.mode, kModeNone);
            ClickHexOnScreen(column, row);
            EXPECT_TRUE(pick.untouched()) << "nothing follows the click";
            EXPECT_FALSE(IsDialogPickMode(game_->controller.mode));
        }
    }
}

// The other ways into a new pick, over each pick: the unit panel's rail move and reconnaissance, the bar's
// menu button and Tab. Each calls the pick off as Escape does (the dialog back with its selection, and the
// box) and gives no order of its own. Where the unit panel shows no unit under the pick (a sea selected for
// the fleets dialog, the units manager's deploy), its orders are not offered at all.
TEST_P(MapPicksInWindow, ThePanelsTheBarAndTabCallOffAPickAndActNothing) {
    PlayersTurnBegun();
    PreparePicks();
    cCountry& country = *game_->controller.GetCurrentCountry();
    country.strategicMovementPoints = std::max(country.strategicMovementPoints, 20);
    cUnitPanel* panel = UnitPanel();
    ASSERT_NE(panel, nullptr);
    const sLayoutRect toggle = GuiLayout::Get(cInfoPanel::kUnitPanelToggle);
    Click(toggle.x + toggle.width / 2, toggle.y + toggle.height / 2);
    ASSERT_FALSE(panel->IsHidden());
    // A unit selected by a click on it, a selection before let go with a right click first.
    auto select = [&](const cUnit& unit) {
        RightClick(width_ / 2, height_ / 2);
        ClickHexOnScreen(unit.column, unit.row);
        return panel->View().unitId == unit.id;
    };
    // An own unit whose order of that icon the panel offers, selected.
    auto unitOffering = [&](const auto& units, int icon) {
        for (auto* unit : units)
            if (unit->owner == player_ && unit->IsOnMap() && unit->GetActionPoints() > 0 && select(*unit) &&
                panel->View().Icon(icon).enabled)
                return unit;
        return static_cast<std::decay_t<decltype(units.front())>>(nullptr);
    };
    cJednostkaLadowa* traveller = unitOffering(game_->units.landUnits, kUnitPanelStrategicMove);
    ASSERT_NE(traveller, nullptr) << "a corps that may go by rail";
    cJednostkaLotnicza* scout = unitOffering(game_->units.airUnits, kUnitPanelRecon);
    ASSERT_NE(scout, nullptr) << "an air unit that may fly a reconnaissance";
    struct sPlace {
        int column, row, points;
    };
    auto placeOf = [](const cJednostka* unit) { return sPlace{unit->column, unit->row, unit->GetActionPoints()}; };
    const sPlace travellerWas = placeOf(traveller), scoutWas = placeOf(scout);
    auto stayed = [&](const cJednostka* unit, const sPlace& was) {
        const sPlace now = placeOf(unit);
        return now.column == was.column && now.row == was.row && now.points == was.points;
    };
    auto unitsStayed = [&] { return stayed(traveller, travellerWas) && stayed(scout, scoutWas) && !scout->airReconDone; };
    auto clickIcon = [&](int id) {
        CDXUTControl* icon = panel->FindControlById(id);
        ASSERT_NE(icon, nullptr) << id;
        Click(icon->GetX() + icon->GetWidth() / 2, icon->GetY() + icon->GetHeight() / 2);
    };

    // The way in, with the unit selected before the pick; for the panel's orders, the icon pressed.
    struct sWay {
        const char* name;
        cUnit* unit;
        int icon;  // 0: not a panel order
        std::function<void()> press;
    };
    const sWay ways[] = {
        {"rail_move", traveller, kUnitPanelStrategicMove, [&] { clickIcon(kUnitPanelStrategicMove); }},
        {"recon", scout, kUnitPanelRecon, [&] { clickIcon(kUnitPanelRecon); }},
        {"menu_button", traveller, 0, [&] {
             CDXUTControl* button = InfoPanel()->FindControlById(cInfoPanel::kOptions);
             ASSERT_NE(button, nullptr);
             Click(button->GetX() + button->GetWidth() / 2, button->GetY() + button->GetHeight() / 2);
         }},
        {"tab", traveller, 0, [&] { Key("Tab"); }},
    };
    int panelOrdersPressed = 0;
    for (const sPick& pick : picks_) {
        for (const sWay& way : ways) {
            SCOPED_TRACE(std::string(pick.name) + " then " + way.name);
            ASSERT_TRUE(select(*way.unit));
            cDialog* dialog = pick.start();
            ASSERT_NE(dialog, nullptr) << "the pick started";
            ASSERT_FALSE(dialog->GetVisible());
            const std::wstring selected = pick.selection(dialog);
            const auto [column, row] = MarkedHex();
            ASSERT_GE(column, 0) << "the pick marks a hex";
            // The panel shows the selection under the pick: a sea's holds no unit.
            if (std::string(pick.name) == "fleets") {
                EXPECT_FALSE(panel->View().hasUnit);
            }
            const bool offered = panel->View().hasUnit;

            way.press();
            if (way.icon && !offered) {
                // Not offered: the press does nothing, the pick waits on; Escape calls it off.
                EXPECT_FALSE(panel->FindControlById(way.icon)->IsEnabled());
                EXPECT_TRUE(IsDialogPickMode(game_->controller.mode));
                EXPECT_FALSE(dialog->GetVisible());
                Key("Escape");
            }
            panelOrdersPressed += way.icon && offered;
            EXPECT_EQ(game_->controller.mode, kModeNone);
            EXPECT_TRUE(dialog->GetVisible()) << "the dialog is back";
            EXPECT_EQ(gCurrentMenu, nullptr) << "no pause menu over the pick";
            auto* box = dynamic_cast<cDialogTekstowy*>(gTopDialog);
            ASSERT_NE(box, nullptr) << "a box says the pick was called off";
            if (way.icon == kUnitPanelRecon) {
                Frames(5);
                Capture(Shot(std::string("pick_called_off_") + pick.name + "_by_panel").c_str());
            }
            Key("Return");
            ASSERT_EQ(gTopDialog, dialog);
            EXPECT_EQ(pick.selection(dialog), selected) << "the selection is kept";

            pick.close();
            ASSERT_EQ(gTopDialog, nullptr);
            ClickHexOnScreen(column, row);
            EXPECT_TRUE(pick.untouched()) << "nothing of the pick";
            EXPECT_TRUE(unitsStayed()) << "no order of the unit";
            EXPECT_FALSE(IsDialogPickMode(game_->controller.mode));
        }
    }
    EXPECT_GE(panelOrdersPressed, 2) << "the panel's orders were offered under a pick (the convoys')";
}

// A dialog's own key pressed during its pick (U for the units manager's deploy, C for the convoys' route) is
// Escape: the pick called off, the dialog back with its selection, and the box. The hex panel's harbour order
// under the convoys' pick builds nothing and pays nothing: it calls the pick off the same way.
TEST_P(MapPicksInWindow, ItsOwnKeyAndTheHexPanelsHarbourCallOffAPick) {
    PlayersTurnBegun();
    PreparePicks();
    // A pick called off as Escape calls it off; the dialog then closed.
    auto calledOff = [&](const sPick& pick, cDialog* dialog, const std::wstring& selected) {
        EXPECT_EQ(game_->controller.mode, kModeNone);
        EXPECT_TRUE(dialog->GetVisible()) << "the dialog is back";
        ASSERT_NE(dynamic_cast<cDialogTekstowy*>(gTopDialog), nullptr) << "a box says the pick was called off";
        Key("Return");
        ASSERT_EQ(gTopDialog, dialog);
        EXPECT_EQ(pick.selection(dialog), selected) << "the selection is kept";
        pick.close();
        ASSERT_EQ(gTopDialog, nullptr);
        EXPECT_TRUE(pick.untouched());
    };
    for (const auto& [name, key] : {std::pair{"units", "u"}, std::pair{"convoys", "c"}}) {
        SCOPED_TRACE(name);
        const sPick& pick = *std::find_if(picks_.begin(), picks_.end(), [&](const sPick& p) { return p.name == std::string(name); });
        cDialog* dialog = pick.start();
        ASSERT_NE(dialog, nullptr) << "the pick started";
        const std::wstring selected = pick.selection(dialog);
        Key(key);
        ASSERT_TRUE(IsDialogOpen(dialog)) << "the key did not close its dialog under the pick";
        calledOff(pick, dialog, selected);
    }

    // A free coastal hex, made the player's, where a harbour may stand, selected, the hex panel shown; the
    // country has the points for it.
    cCountry& country = *game_->controller.GetCurrentCountry();
    country.productionPoints = std::max(country.productionPoints, static_cast<double>(HarbourPrice(*game_)) + 10.0);
    sHex* beach = nullptr;
    for (sHex& hex : game_->map->Hexes())
        if (!beach && hex.beach && !hex.IsWater() && !hex.unit) beach = &hex;
    ASSERT_NE(beach, nullptr) << "a free coastal hex";
    beach->controller = player_;
    ASSERT_EQ(HarbourRefusal(*game_, *beach), eHarbourRefusal::kNone);
    ClickHexOnScreen(beach->column, beach->row);
    ASSERT_EQ(game_->controller.selectedHex, beach);
    if (HexPanel()->IsHidden()) Key("h");
    ASSERT_FALSE(HexPanel()->IsHidden());
    CDXUTControl* harbour = HexPanel()->FindControlById(cHexPanel::kBuildHarbour);
    ASSERT_NE(harbour, nullptr);
    const sPick& convoys = picks_[1];
    cDialog* dialog = convoys.start();
    ASSERT_NE(dialog, nullptr) << "the convoys' pick started";
    const std::wstring selected = convoys.selection(dialog);
    ASSERT_TRUE(harbour->IsEnabled()) << "the harbour is offered under the pick";
    const double points = country.productionPoints;
    Click(harbour->GetX() + harbour->GetWidth() / 2, harbour->GetY() + harbour->GetHeight() / 2);
    EXPECT_EQ(beach->unit, nullptr) << "no harbour built";
    EXPECT_EQ(country.productionPoints, points) << "nothing paid";
    Frames(5);
    Capture(Shot("pick_called_off_convoys_by_harbour").c_str());
    calledOff(convoys, dialog, selected);
}

INSTANTIATE_TEST_SUITE_P(ShippedSizes, MapPicksInWindow, ::testing::Values(std::pair{1280, 720}, std::pair{1920, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });
