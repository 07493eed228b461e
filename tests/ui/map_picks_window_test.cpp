// A dialog's pick on the map has one rule, in a real window under Xvfb over the demo game at both shipped sizes,
// driven by genuine input events: the units manager's deploy, the convoys dialog's port and the fleets dialog's
// move, each covered by the reports (R), the purchases (P), the end-turn question (Q, then "Go on") or ended
// by Escape, come back with their selection and a box that says the pick was called off; closed then, none
// leaves a pick behind, and a click on a hex it had marked does nothing. BRV_SCREENSHOT_DIR keeps the pictures.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "demo_window_fixture.h"
#include "game/map_input.h"
#include "gui/dxut_list_box.h"
#include "map/sea_graph.h"
#include "ui/confirm_dialogs.h"
#include "ui/convoys_dialog.h"
#include "ui/fleets_dialog.h"
#include "ui/purchases_dialog.h"
#include "ui/reports_dialog.h"
#include "ui/units_dialog.h"
#include "units/convoy.h"
#include "units/fleet.h"

namespace {

using namespace demo_window;

constexpr int32_t kPickMarks = 0x1fffc;

// What a pick dialog is asked for by the test: how to open it and start its pick, what it has selected, how
// to close it, and whether anything of its pick happened.
struct sPick {
    const char* name;
    std::function<cDialog*()> start;           // the dialog, hidden for its pick; null when it did not start
    std::function<std::wstring(cDialog*)> selection;
    std::function<void()> close;
    std::function<bool()> untouched;           // nothing was deployed, made or moved
};

// How the pick is covered: a key that opens a dialog over it and the way that dialog closes again, or Escape.
struct sCover {
    const char* name;
    const char* key;
    int dialogId;  // 0: the key opens no dialog of its own
    std::function<void()> closeDialog;
};

class MapPicksInWindow : public SizedDemoInWindow {
protected:
    void PlayersTurnBegun() {
        SizedDemoInWindow::PlayersTurnBegun();
        PushSdlMouseMotion(width_ / 2, height_ / 2);
        Frames(3);
    }
    // A hex the running pick marks, as column and row.
    std::pair<int, int> MarkedHex() const {
        for (const sHex& hex : game_->map->Hexes())
            if (hex.highlightBits & kPickMarks) return {hex.column, hex.row};
        return {-1, -1};
    }
    // A click on the hex, the map centred on it; a dialog it opens (a fleet's) is closed again.
    void ClickHexOnScreen(int column, int row) {
        game_->map->CenterAtHex(column, row);
        Frames(10);
        int x = 0, y = 0;
        HexPoint(column, row, x, y);
        Click(x, y);
        Frames(3);
        for (int k = 0; k < 3 && gTopDialog && gTopDialog->GetVisible(); ++k) Key("Escape");
        PushSdlMouseMotion(width_ / 2, height_ / 2);
        Frames(3);
    }
    static CDXUTListBox* ListOf(cDialog* dialog, int id) {
        return static_cast<CDXUTListBox*>(dialog->FindControl(id, DXUT_CONTROL_LISTBOX));
    }
};

}  // namespace

TEST_P(MapPicksInWindow, ADialogOverAPickOrEscapeCallsItOffAndNothingFollowsAClick) {
    PlayersTurnBegun();
    const int player = game_->controller.GetCurrentCountry()->id;

    // The units manager: a corps of the reserve, ready now, waits for its hex.
    int recruitId = 0;
    {
        GameLockGuard lock(__FILE__, __LINE__);
        for (cJednostka* unit : game_->units.landAirPool)
            if (!recruitId && unit->owner == player && unit->GetCategory() == kCategoryLand && unit->inReserve) {
                unit->availableIn = 0;
                recruitId = unit->id;
            }
    }
    ASSERT_NE(recruitId, 0) << "a land unit in the reserve";
    auto inReserve = [&] {
        for (const cJednostka* unit : game_->units.landAirPool)
            if (unit->id == recruitId) return unit->inReserve;
        return false;
    };
    // The convoys dialog: the country's convoys as they stand.
    const std::vector<sConvoy>* convoys = game_->convoyTable->ConvoysOf(player);
    ASSERT_NE(convoys, nullptr);
    const size_t convoyCount = convoys->size();
    // The fleets dialog: an own fleet with somewhere to go.
    cFleet* fleet = nullptr;
    for (cFleet* candidate : game_->fleets)
        if (!fleet && candidate->owner == player && !candidate->moved && !candidate->ships.empty()) {
            game_->Host().OpenFleetsDialog(candidate->node);
            Frames(2);
            cDialogFlot* dialog = FindFleetsDialog();
            if (dialog && dialog->FindControlById(cDialogFlot::kMoveFleet)->IsEnabled()) fleet = candidate;
            for (int k = 0; k < 3 && gTopDialog; ++k) Key("Escape");
        }
    ASSERT_NE(fleet, nullptr) << "a fleet that may move";
    const int fleetNode = fleet->node;

    const sPick picks[] = {
        {"units",
         [&]() -> cDialog* {
             Key("u");
             cDialogJednostek* dialog = FindUnitsDialog();
             if (!dialog) return nullptr;
             if (gUnitsListMode != eManagerMode::kToDeploy) Key("d");
             CDXUTListBox* list = ListOf(dialog, cDialogJednostek::kList);
             for (int row = 0; list && row < list->GetSize(); ++row)
                 if (static_cast<int>(list->GetItem(row)->data) == recruitId) list->SelectItem(row, true);
             Frames(2);
             if (dialog->SelectedId() != recruitId) return nullptr;
             ClickControl(cDialogJednostek::kAct);
             return IsDialogPickMode(game_->controller.mode) ? dialog : nullptr;
         },
         [](cDialog* dialog) { return std::to_wstring(static_cast<cDialogJednostek*>(dialog)->SelectedId()); },
         [&] { Key("Escape"); }, [&] { return inReserve(); }},
        {"convoys",
         [&]() -> cDialog* {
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
         [&] { ClickControl(cDialogKonwojow::kExit); }, [&] { return convoys->size() == convoyCount; }},
        {"fleets",
         [&]() -> cDialog* {
             game_->Host().OpenFleetsDialog(fleetNode);
             Frames(2);
             cDialogFlot* dialog = FindFleetsDialog();
             if (!dialog) return nullptr;
             ClickControl(cDialogFlot::kMoveFleet);
             return IsDialogPickMode(game_->controller.mode) ? dialog : nullptr;
         },
         [](cDialog* dialog) {
             std::wstring names;
             for (const cFleet* selected : static_cast<cDialogFlot*>(dialog)->SelectedFleets()) names += selected->GetName();
             return names;
         },
         [&] { Key("Escape"); }, [&] { return fleet->node == fleetNode && !fleet->moved; }},
    };
    const sCover covers[] = {
        {"reports", "r", cDialogStatystyk::kLayoutId, [&] { Key("r"); }},
        {"purchases", "p", cDialogZakupow::kLayoutId, [&] { Key("Escape"); }},
        {"end_turn", "q", cDialogPotwKoncaTury::kLayoutId, [&] { ClickControl(cDialogPotwKoncaTury::kNoId); }},
        {"escape", "Escape", 0, [] {}},
    };
    for (const sPick& pick : picks) {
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

INSTANTIATE_TEST_SUITE_P(ShippedSizes, MapPicksInWindow, ::testing::Values(std::pair{1280, 720}, std::pair{1920, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });
