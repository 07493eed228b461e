// The map screen tells the truth, in a real window under Xvfb over the demo game, driven by genuine input
// events: the status line says what the order just given asks for, also while the pointer rests on the panel
// that gave it, and never what the computer's turn left there; a long prompt fits the bar; a press made on a
// dialog never acts on the map under it, even when the dialog goes while the button is held; the map's
// sea-zone box is not drawn over a dialog, and an arrow let go over one stops the map. BRV_SCREENSHOT_DIR keeps
// the pictures.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "demo_window_fixture.h"
#include "gui/dxut_controls.h"
#include "framework/hint.h"
#include "game/human_turn_end.h"
#include "game/map_input.h"
#include "kit/text_codec.h"
#include "map/sea_graph.h"
#include "ui/convoys_dialog.h"
#include "ui/info_panel.h"
#include "ui/unit_panel.h"
#include "units/air_units.h"
#include "units/convoy.h"

namespace {

using namespace demo_window;

class PromptsInWindow : public DemoInWindow {
protected:
    static std::wstring Status() { return InfoPanel()->ControlText(cInfoPanel::kStatusLine); }
    static std::wstring Prompt(int mode) { return gStringBase.LookupText(StatusBarHintKey(mode)); }
    // A unit selected by a click on its hex, the map centred on it first.
    void Select(const cUnit& unit) {
        game_->map->CenterAtHex(unit.column, unit.row);
        Frames(10);
        int x = 0, y = 0;
        HexPoint(unit.column, unit.row, x, y);
        Click(x, y);
        PushSdlMouseMotion(640, 400);
        Frames(3);
    }
    // A press and release on the control, the pointer left resting on it.
    void PressControl(CDXUTControl& control) {
        const int x = control.GetX() + control.GetWidth() / 2, y = control.GetY() + control.GetHeight() / 2;
        PushSdlMouseMotion(x, y);
        Frames(3);
        PushSdlMouseButton(1, true, 1, x, y);
        Frames(2);
        PushSdlMouseButton(1, false, 1, x, y);
        Frames(3);
    }
};

}  // namespace

TEST_F(PromptsInWindow, TheStatusLineTellsTheOrderJustGiven) {
    // The computer's greeting does not stay under the player's new-turn notice.
    ASSERT_TRUE(FramesUntil([&] { return PlayersTurn(); }, std::chrono::seconds(240))) << "the player's turn came";
    Frames(3);
    EXPECT_EQ(Status(), Prompt(kModeNone));
    PlayersTurnBegun();
    const sLayoutRect toggle = GuiLayout::Get(cInfoPanel::kUnitPanelToggle);
    Click(toggle.x + toggle.width / 2, toggle.y + toggle.height / 2);
    cUnitPanel* panel = UnitPanel();
    ASSERT_FALSE(panel->IsHidden());
    const int player = game_->controller.GetCurrentCountry()->id;

    // A bomber selected asks where to rebase; its bomb order asks for a target while the pointer still rests
    // on the order's icon.
    cJednostkaLotnicza* bomber = nullptr;
    for (cJednostkaLotnicza* unit : game_->units.airUnits)
        if (unit->owner == player && unit->IsOnMap() && unit->BombardmentHint(nullptr)) {
            bomber = unit;
            break;
        }
    ASSERT_NE(bomber, nullptr);
    game_->map->ClearHighlights(-2, true);
    Select(*bomber);
    ASSERT_EQ(panel->View().unitId, bomber->id);
    EXPECT_EQ(Status(), Prompt(kModeRebase));
    PressControl(*panel->FindControlById(kUnitPanelBombard));
    EXPECT_EQ(game_->controller.mode, kModeAirBombardment);
    EXPECT_EQ(Status(), Prompt(kModeAirBombardment));
    Capture("prompt_bombard.png");

    // An airborne corps' drop asks for the hex to drop on.
    cJednostkaLadowa* airborne = nullptr;
    for (cJednostkaLadowa* unit : game_->units.landUnits)
        if (unit->owner == player && unit->IsOnMap() && unit->GetType() == kAirborne) airborne = unit;
    if (airborne) {
        airborne->SetActionPoints(airborne->GetStartingActionPoints());
        airborne->turnsSinceParadrop = 99;
        game_->map->ClearHighlights(-2, true);
        Select(*airborne);
        EXPECT_EQ(Status(), Prompt(kModeMove));
        if (panel->View().Icon(kUnitPanelAirborne).enabled) {
            PressControl(*panel->FindControlById(kUnitPanelAirborne));
            EXPECT_EQ(game_->controller.mode, kModeAirborneAssault);
            EXPECT_EQ(Status(), Prompt(kModeAirborneAssault));
        }
    }

    // The longest prompt, an assault's, is shown whole in the bar.
    game_->map->ClearHighlights(-2, true);
    const auto [attacker, target] = LandUnitFacingAnEnemy(player);
    ASSERT_NE(target, nullptr);
    Select(*attacker);
    // The target in the centre too, clear of the unit panel beside it.
    game_->map->CenterAtHex(target->column, target->row);
    Frames(10);
    int x = 0, y = 0;
    HexPoint(target->column, target->row, x, y);
    Click(x, y);
    PushSdlMouseMotion(640, 400);
    Frames(3);
    ASSERT_EQ(game_->controller.mode, kModeAssaultPlan);
    EXPECT_EQ(Status(), Prompt(kModeAssaultPlan));
    RecordTextOverflows(true);
    Capture("prompt_assault.png");
    for (const sTextOverflow& cut : TakeTextOverflows()) EXPECT_NE(cut.text, Prompt(kModeAssaultPlan));
    RecordTextOverflows(false);

    // A message a little wider than the bar takes one line of a slightly smaller font, not two lines that
    // fill the bar to its edges.
    // (Fitted at once: the player's turn posts its prompt again every frame.)
    const std::wstring resolving = gStringBase.LookupText("end_of_turn");
    InfoPanel()->SetStatusLine(resolving);
    InfoPanel()->FitStatusLine();
    auto* status = static_cast<CDXUTStatic*>(InfoPanel()->FindControl(cInfoPanel::kStatusLine, DXUT_CONTROL_STATIC));
    ASSERT_NE(status, nullptr);
    sGuiElement* element = status->GetElement(0);
    const sRect box = status->GetBoundingBox();
    sRect whole = box, line = box;
    ASSERT_EQ(InfoPanel()->MeasureText(resolving.c_str(), element, whole), S_OK);
    ASSERT_EQ(InfoPanel()->MeasureText(L"Ag", element, line), S_OK);
    EXPECT_LE(whole.Width(), box.Width());
    EXPECT_EQ(whole.Height(), line.Height()) << "one line";
}

TEST_F(PromptsInWindow, APressOnADialogNeverActsOnTheMapUnderIt) {
    PlayersTurnBegun();
    const sLayoutRect toggle = GuiLayout::Get(cInfoPanel::kUnitPanelToggle);
    Click(toggle.x + toggle.width / 2, toggle.y + toggle.height / 2);
    const int player = game_->controller.GetCurrentCountry()->id;
    const auto [attacker, target] = LandUnitFacingAnEnemy(player);
    ASSERT_NE(target, nullptr);
    Select(*attacker);
    int x = 0, y = 0;
    HexPoint(target->column, target->row, x, y);
    Click(x, y);
    Click(x, y);
    ASSERT_TRUE(FramesUntil([&] { return FindOpenDialog(cDialogWynikuWalki::kLayoutId) != nullptr; }));
    Frames(5);
    const sHex* selected = game_->controller.selectedHex;
    ASSERT_NE(selected, nullptr);
    const int shownUnit = UnitPanel()->View().unitId;
    CDXUTControl* close = gTopDialog->FindControlById(cDialogWynikuWalki::kCloseId);
    ASSERT_NE(close, nullptr);
    const int cx = close->GetX() + close->GetWidth() / 2, cy = close->GetY() + close->GetHeight() / 2;

    // The result's countdown runs out while the player presses Close: the dialog goes under the held button,
    // and the hand moves a little before it lets go. The map under the button is not clicked.
    PushSdlMouseMotion(cx, cy);
    Frames(2);
    PushSdlMouseButton(1, true, 1, cx, cy);
    Frames(1);
    gTopDialog->SetCountdownSeconds(0.01f);
    gTopDialog->SetCountdownStopped(false);
    ASSERT_TRUE(FramesUntil([&] { return FindOpenDialog(cDialogWynikuWalki::kLayoutId) == nullptr; }));
    PushSdlMouseMotion(cx + 3, cy + 2);
    Frames(2);
    PushSdlMouseButton(1, false, 1, cx + 3, cy + 2);
    Frames(3);
    EXPECT_EQ(game_->controller.selectedHex, selected);
    EXPECT_EQ(UnitPanel()->View().unitId, shownUnit);

    // The next press on the map is a click again.
    Click(x, y);
    EXPECT_EQ(game_->controller.selectedHex, &game_->map->GetHex(target->column, target->row));
}

// The player's path: the pointer on a sea zone, C, New, a port to sail from and one to sail to, the last under the place where the
// dialog comes back. The convoy made, the route's prompt goes, and the dialog back under the resting pointer
// draws no sea-zone box over itself, nor as the pointer goes across its controls.
TEST_F(PromptsInWindow, AMadeConvoyEndsTheRoutePromptAndNoSeaZoneBoxIsDrawnOverItsDialog) {
    PlayersTurnBegun();
    const int player = game_->controller.GetCurrentCountry()->id;
    const std::vector<sConvoy>* convoys = game_->convoyTable->ConvoysOf(player);
    ASSERT_NE(convoys, nullptr);
    const size_t convoysBefore = convoys->size();
    // The pointer on a hex that anchors a sea zone: its box follows the pointer on the map, and goes under the
    // dialog that C opens over it.
    const sHex* anchor = nullptr;
    for (const sHex& hex : game_->map->Hexes())
        if (game_->seaGraph.IsValidId(hex.anchoredSeaNode)) {
            anchor = &hex;
            break;
        }
    ASSERT_NE(anchor, nullptr);
    game_->map->CenterAtHex(anchor->column, anchor->row);
    Frames(10);
    int x = 0, y = 0;
    HexPoint(anchor->column, anchor->row, x, y);
    PushSdlMouseMotion(x, y);
    Frames(3);
    ASSERT_EQ(game_->controller.hoveredHex, anchor);
    ASSERT_NE(gHint.source, nullptr);
    Key("c");
    cDialog* dialog = FindOpenDialog(cDialogKonwojow::kLayoutId);
    ASSERT_NE(dialog, nullptr);
    Frames(3);
    EXPECT_EQ(gHint.source, nullptr) << "the box under the opened dialog";
    ClickControl(cDialogKonwojow::kNew);
    ASSERT_EQ(game_->controller.mode, kModeConvoyDeparture);
    EXPECT_EQ(Status(), Prompt(kModeConvoyDeparture));
    // A marked port hex that anchors its sea zone, the map centred on it; the first one when none lies under
    // the dialog's place.
    constexpr int32_t kPortMark = 0x8000;
    const sLayoutRect place = GuiLayout::Get(cDialogKonwojow::kLayoutId);
    auto under = [&](int x, int y, int margin) {
        return x > place.x + margin && x < place.x + place.width - margin && y > place.y + margin &&
               y < place.y + place.height - margin;
    };
    auto markedPort = [&](int avoidNode) {
        const sHex* first = nullptr;
        for (const sHex& hex : game_->map->Hexes()) {
            if (!(hex.highlightBits & kPortMark) || !game_->seaGraph.IsValidId(hex.anchoredSeaNode) ||
                hex.anchoredSeaNode == avoidNode)
                continue;
            game_->map->CenterAtHex(hex.column, hex.row);
            Frames(10);
            int x = 0, y = 0;
            HexPoint(hex.column, hex.row, x, y);
            if (under(x, y, 20)) return &hex;
            if (!first) first = &hex;
        }
        if (first) {
            game_->map->CenterAtHex(first->column, first->row);
            Frames(10);
        }
        return first;
    };
    const sHex* from = markedPort(0);
    ASSERT_NE(from, nullptr) << "a port to sail from";
    HexPoint(from->column, from->row, x, y);
    Click(x, y);
    ASSERT_EQ(game_->controller.mode, kModeConvoyDestination);
    EXPECT_EQ(Status(), Prompt(kModeConvoyDestination));
    const sHex* to = markedPort(from->anchoredSeaNode);
    ASSERT_NE(to, nullptr) << "a port to sail to";
    HexPoint(to->column, to->row, x, y);
    ASSERT_TRUE(under(x, y, 0)) << "the port to sail to lies under the dialog's place";
    PushSdlMouseMotion(x, y);
    Frames(3);
    ASSERT_EQ(game_->controller.hoveredHex, to);
    ASSERT_NE(gHint.source, nullptr) << "the port's sea-zone box while the dialog is away";
    // Down held through the click (pressed in the click's frame, so the map has not moved yet) and let go over
    // the dialog that comes back.
    PushSdlKey("Down", true);
    PushSdlMouseButton(1, true, 1, x, y);
    Frames(2);
    PushSdlMouseButton(1, false, 1, x, y);
    PushSdlKey("Down", false);
    Frames(3);
    EXPECT_EQ(gScrollKeys, 0) << "the arrow let go over the dialog is let go";
    EXPECT_EQ(convoys->size(), convoysBefore + 1) << "the convoy is made";
    ASSERT_EQ(FindOpenDialog(cDialogKonwojow::kLayoutId), dialog);
    ASSERT_TRUE(dialog->GetVisible());
    EXPECT_EQ(game_->controller.mode, kModeNone);
    EXPECT_EQ(Status(), Prompt(kModeNone)) << EncodeUtf8(Status());
    EXPECT_EQ(game_->controller.hoveredHex, nullptr) << "the pointer rests on the dialog, not the port";
    EXPECT_EQ(gHint.source, nullptr) << "the box under the dialog";
    Capture("convoy_made.png");
    for (int k = 0; k < dialog->ControlCount(); ++k) {
        CDXUTControl* control = dialog->GetControl(k);
        if (!control->IsVisible()) continue;
        PushSdlMouseMotion(control->GetX() + control->GetWidth() / 2, control->GetY() + control->GetHeight() / 2);
        Frames(2);
        EXPECT_EQ(gHint.source, nullptr) << "over control " << control->GetID();
    }
}

// Tab selects the next unit as a click on it does: the move prompt, and a click on a marked hex moves it. A
// right click then cancels to the selection prompt, from the move as from an airborne drop.
TEST_F(PromptsInWindow, TabSelectsAsAClickAndACancelAsksForASelectionAgain) {
    PlayersTurnBegun();
    const sLayoutRect toggle = GuiLayout::Get(cInfoPanel::kUnitPanelToggle);
    Click(toggle.x + toggle.width / 2, toggle.y + toggle.height / 2);
    PushSdlMouseMotion(640, 400);
    Key("Tab");
    cUnit* unit = game_->controller.selectedUnit;
    ASSERT_NE(unit, nullptr) << "Tab found a unit with action points";
    EXPECT_EQ(game_->controller.mode, kModeMove);
    EXPECT_EQ(Status(), Prompt(kModeMove));
    Capture("tab_selected.png");
    // A marked hex beside it, on the screen.
    int x = 0, y = 0;
    const sHex* to = nullptr;
    for (int direction = HEX_N; direction < kHexDirections && !to; ++direction) {
        sHex* hex = game_->map->GetNeighbour(unit->column, unit->row, direction);
        if (hex && !hex->unit && (hex->highlightBits & 0x1fffc)) to = hex;
    }
    ASSERT_NE(to, nullptr) << "a marked hex beside the unit";
    HexPoint(to->column, to->row, x, y);
    Click(x, y);
    ASSERT_TRUE(FramesUntil([&] { return game_->GetState() == kGamePlayerTurn; }));
    EXPECT_EQ(unit->column, to->column);
    EXPECT_EQ(unit->row, to->row);

    // A unit selected again, then cancelled by a right click on the map.
    Key("Tab");
    ASSERT_EQ(game_->controller.mode, kModeMove);
    RightClick(640, 400);
    EXPECT_EQ(game_->controller.mode, kModeNone);
    EXPECT_EQ(Status(), Prompt(kModeNone));

    // An airborne drop asked for, then cancelled.
    const int player = game_->controller.GetCurrentCountry()->id;
    cJednostkaLadowa* airborne = nullptr;
    for (cJednostkaLadowa* candidate : game_->units.landUnits)
        if (candidate->owner == player && candidate->IsOnMap() && candidate->GetType() == kAirborne) airborne = candidate;
    ASSERT_NE(airborne, nullptr) << "an airborne corps";
    airborne->SetActionPoints(airborne->GetStartingActionPoints());
    airborne->turnsSinceParadrop = 99;
    Select(*airborne);
    cUnitPanel* panel = UnitPanel();
    ASSERT_TRUE(panel->View().Icon(kUnitPanelAirborne).enabled);
    PressControl(*panel->FindControlById(kUnitPanelAirborne));
    ASSERT_EQ(game_->controller.mode, kModeAirborneAssault);
    EXPECT_EQ(Status(), Prompt(kModeAirborneAssault));
    RightClick(640, 400);
    EXPECT_EQ(game_->controller.mode, kModeNone);
    EXPECT_EQ(Status(), Prompt(kModeNone));
    Capture("cancelled.png");
}

// Picking a convoy's port, a click on a hex that is no marked port, even one holding the player's own unit,
// makes no convoy and selects nothing: a box says why, over the convoys dialog come back, which its Close
// then closes in sight.
TEST_F(PromptsInWindow, AClickBesideTheMarkedPortsSaysWhyAndBringsTheConvoysBack) {
    PlayersTurnBegun();
    const int player = game_->controller.GetCurrentCountry()->id;
    const std::vector<sConvoy>* convoys = game_->convoyTable->ConvoysOf(player);
    ASSERT_NE(convoys, nullptr);
    const size_t convoysBefore = convoys->size();
    PushSdlMouseMotion(640, 400);
    Key("c");
    cDialog* dialog = FindOpenDialog(cDialogKonwojow::kLayoutId);
    ASSERT_NE(dialog, nullptr);
    for (int mode : {kModeConvoyDeparture, kModeConvoyDestination}) {
        SCOPED_TRACE(mode);
        ClickControl(cDialogKonwojow::kNew);
        ASSERT_EQ(game_->controller.mode, kModeConvoyDeparture);
        if (mode == kModeConvoyDestination) {
            // A marked port to sail from, then the refused click.
            const sHex* from = nullptr;
            for (const sHex& hex : game_->map->Hexes())
                if ((hex.highlightBits & 0x8000) && game_->seaGraph.IsValidId(hex.anchoredSeaNode)) {
                    from = &hex;
                    break;
                }
            ASSERT_NE(from, nullptr);
            game_->map->CenterAtHex(from->column, from->row);
            Frames(10);
            int x = 0, y = 0;
            HexPoint(from->column, from->row, x, y);
            Click(x, y);
            ASSERT_EQ(game_->controller.mode, kModeConvoyDestination);
        }
        // An own land unit on an unmarked hex, the map centred on it.
        const cJednostkaLadowa* own = OwnUnitOffTheMarks(player);
        ASSERT_NE(own, nullptr);
        game_->map->CenterAtHex(own->column, own->row);
        Frames(10);
        int x = 0, y = 0;
        HexPoint(own->column, own->row, x, y);
        Click(x, y);
        Frames(5);
        EXPECT_EQ(convoys->size(), convoysBefore);
        EXPECT_EQ(game_->controller.selectedUnit, nullptr) << "no unit selected under the dialog";
        EXPECT_EQ(game_->controller.mode, kModeNone);
        EXPECT_EQ(Status(), Prompt(kModeNone));
        ASSERT_TRUE(dialog->GetVisible()) << "the convoys dialog came back";
        auto* box = dynamic_cast<cDialogTekstowy*>(gTopDialog);
        ASSERT_NE(box, nullptr) << "a box says why";
        Capture(mode == kModeConvoyDeparture ? "convoy_refused_departure.png" : "convoy_refused_destination.png");
        Key("Return");
        ASSERT_EQ(gTopDialog, dialog);
    }
    ClickControl(cDialogKonwojow::kExit);
    EXPECT_EQ(FindOpenDialog(cDialogKonwojow::kLayoutId), nullptr);
}
