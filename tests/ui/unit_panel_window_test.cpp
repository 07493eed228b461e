// The unit panel in a real window under Xvfb, over the demo game that the program's own calls load and
// start, driven by genuine input events: the toggle shows it, a click on an own unit fills it (picture, flag,
// icon looks checked by pixels), a hint on hover, a typed rename, replacements with M and Enter, a commander
// assigned and recalled, a move undone, a strategic move to a marked city, a disband, and an enemy seen at
// level 3; and what an undo may take back (a port's fleet, a reveal) and the end of a turn or a save while a unit
// is still walking. BRV_SCREENSHOT_DIR keeps the pictures.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "countries/country.h"
#include "framework/gui_layout.h"
#include "framework/hint.h"
#include "framework/preferences.h"
#include "framework/render_frame.h"
#include "framework/sound_effects.h"
#include "framework/string_base.h"
#include "framework/version.h"
#include "game/game.h"
#include "kit/game_lock.h"
#include "kit/helpers.h"
#include "kit/md5.h"
#include "kit/text_codec.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "map/sea_graph.h"
#include "units/fleet.h"
#include "map/topography.h"
#include "platform/app.h"
#include "platform/render.h"
#include "platform/test_events.h"
#include "shell/frame_loop.h"
#include "shell/startup.h"
#include "demo_window_fixture.h"
#include "test_support.h"
#include "ui/commanders_dialog.h"
#include "ui/confirm_dialogs.h"
#include "ui/dialog_stack.h"
#include "ui/game_start.h"
#include "ui/new_turn_notice.h"
#include "ui/message_box.h"
#include "ui/panel.h"
#include "ui/pause_menu.h"
#include "ui/dialog_zapisu_gry.h"
#include "ui/replacements_dialog.h"
#include "ui/unit_panel.h"
#include "units/commander.h"
#include "units/strategic_movement.h"
#include "units/unit.h"

namespace {

using namespace demo_window;



class UnitPanelInWindow : public DemoInWindow {
protected:
    // Selects a unit by a click on its hex, the map centred on it first (the panel stays clear of the centre).
    // On a loaded machine the click may come before the map takes clicks again: it is made again until the
    // panel shows the unit.
    void Select(cUnitPanel& panel, const cUnit& unit) {
        for (int attempt = 0; attempt < 5; ++attempt) {
            game_->map->CenterAtHex(unit.column, unit.row);
            Frames(10);
            int x = 0, y = 0;
            HexPoint(unit.column, unit.row, x, y);
            Click(x, y);
            if (FramesUntil([&] { return panel.View().unitId == unit.id; }, std::chrono::seconds(5))) break;
        }
        Frames(3);
    }
};

}  // namespace

TEST_F(UnitPanelInWindow, OrdersOfTheSelectedUnit) {
    ASSERT_TRUE(FramesUntil([&] { return PlayersTurn(); }, std::chrono::seconds(240))) << "the player's turn came";
    Frames(30);
    if (FindOpenDialog(cDialogNowejTury::kLayoutId)) {
        Click(200, 200);
        ASSERT_EQ(FindOpenDialog(cDialogNowejTury::kLayoutId), nullptr);
    }
    cUnitPanel* panel = UnitPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->IsHidden());
    // The information bar's toggle shows the panel.
    const sLayoutRect toggle = GuiLayout::Get(350);
    Click(toggle.x + toggle.width / 2, toggle.y + toggle.height / 2);
    ASSERT_FALSE(panel->IsHidden());

    const int player = game_->controller.GetCurrentCountry()->id;
    cCountry& country = *game_->controller.GetCurrentCountry();
    // Own land units with all their points, supplied, away from the panel's side of the screen once centred.
    std::vector<cJednostkaLadowa*> own;
    for (cJednostkaLadowa* unit : game_->units.landUnits)
        if (unit->owner == player && unit->IsOnMap() && unit->GetActionPoints() > 0 &&
            unit->GetActionPoints() == unit->GetStartingActionPoints() && unit->GetSupply() > 0 &&
            unit->turnsWithoutSupply == 0 && unit->freezeTime == 0 && unit->GetSupplySourceCol() >= 0)
            own.push_back(unit);
    ASSERT_GE(own.size(), 4u);
    auto select = [&](const cUnit& unit) { Select(*panel, unit); };
    auto clickIcon = [&](int id) {
        CDXUTControl* icon = panel->FindControlById(id);
        ASSERT_NE(icon, nullptr) << id;
        Click(icon->GetX() + icon->GetWidth() / 2, icon->GetY() + icon->GetHeight() / 2);
    };
    auto box = [&](int id) { return panel->View().Box(id).text; };

    cJednostkaLadowa* first = own[0];
    first->SetStrengthPercent(60);
    const int firstId = first->id;
    select(*first);
    ASSERT_EQ(panel->View().unitId, firstId);
    Frames(5);
    Capture("unit_panel_own.png");
    EXPECT_EQ(box(kUnitPanelName), first->GetName());
    EXPECT_EQ(box(kUnitPanelOwner), country.name);
    // The picture and the flag cover the panel's face; the icons show their looks: enabled ones the normal
    // face, disabled ones the grey one.
    const sLayoutRect picture = GuiLayout::Get(kUnitPanelPicture), flag = GuiLayout::Get(kUnitPanelFlag);
    EXPECT_GT(ColourDistance(At(picture.x + 128, picture.y + 20), kFrameFace), 30) << "the picture's sky";
    EXPECT_GT(ColourDistance(At(flag.x + flag.width / 2, flag.y + flag.height / 2), kFrameFace), 20) << "the flag";
    auto face = [&](int id) {
        const sLayoutRect r = GuiLayout::Get(id);
        return At(r.x + r.width / 8, r.y + r.height / 8);
    };
    for (int id : {kUnitPanelDisband, kUnitPanelReplacements, kUnitPanelRename})
        EXPECT_LE(ColourDistance(face(id), 0xFF3F5973), 20) << "normal look " << id;
    for (int id : {kUnitPanelUpgrade, kUnitPanelAirFight, kUnitPanelNuclear})
        EXPECT_LE(ColourDistance(face(id), 0xFF3A3F45), 20) << "disabled look " << id;

    // A hint on hover: the toolkit's hint follows the icon under the pointer, and the icon looks lighter.
    {
        const sLayoutRect r = GuiLayout::Get(kUnitPanelDisband);
        PushSdlMouseMotion(r.x + r.width / 2, r.y + r.height / 2);
        Frames(5);
        Capture("unit_panel_hover.png");
        ASSERT_NE(gHint.HoveredControl(), nullptr);
        EXPECT_EQ(gHint.HoveredControl()->GetID(), kUnitPanelDisband);
        EXPECT_EQ(std::wstring(gHint.HoveredControl()->GetHint()), gStringBase.LookupText("unitpanel_disband_icon_hint"));
        EXPECT_LE(ColourDistance(face(kUnitPanelDisband), 0xFF7391AE), 20) << "hover look";
    }

    // A typed rename.
    clickIcon(kUnitPanelRename);
    ASSERT_NE(FindOpenDialog(cDialogPobraniaTekstu::kLayoutId), nullptr);
    PushSdlText(" Guards");
    Frames(5);
    Key("Return");
    EXPECT_EQ(FindOpenDialog(cDialogPobraniaTekstu::kLayoutId), nullptr);
    EXPECT_TRUE(first->GetName().ends_with(L" Guards")) << EncodeUtf8(first->GetName());
    EXPECT_EQ(box(kUnitPanelName), first->GetName());

    // Replacements: M takes the maximum, Enter buys it.
    const double pointsBefore = country.productionPoints;
    clickIcon(kUnitPanelReplacements);
    ASSERT_NE(FindOpenDialog(cDialogUzupelnien::kLayoutId), nullptr);
    Frames(5);
    Capture("replacements.png");
    const int maximum = static_cast<cDialogUzupelnien*>(FindOpenDialog(cDialogUzupelnien::kLayoutId))->Maximum();
    EXPECT_GT(maximum, 0);
    Key("m");
    Key("Return");
    EXPECT_EQ(FindOpenDialog(cDialogUzupelnien::kLayoutId), nullptr);
    EXPECT_EQ(first->GetStrengthPercent(), 60 + maximum);
    EXPECT_LT(country.productionPoints, pointsBefore);
    EXPECT_EQ(first->GetActionPoints(), 0);
    EXPECT_EQ(panel->Pending(), 0);

    // A commander assigned and recalled. The demo gives every general an army: one comes back to
    // headquarters first, as the end of an impulse would bring him.
    for (sCommander* general : game_->units.commanders)
        if (general->country == player && general->type == kCategoryLand && general->unit) {
            RecallCommander(*general->unit);
            general->state = kCommanderFree;
            break;
        }
    clickIcon(kUnitPanelCommanders);
    auto* commanders = static_cast<cDialogDowodcow*>(FindOpenDialog(cDialogDowodcow::kLayoutId));
    ASSERT_NE(commanders, nullptr);
    Frames(5);
    Capture("commanders.png");
    if (commanders->FindControlById(cDialogDowodcow::kAssign)->IsEnabled()) {
        ClickControl(cDialogDowodcow::kAssign);
        ASSERT_NE(first->commander, nullptr);
        sCommander* assigned = first->commander;
        EXPECT_EQ(assigned->state, kCommanderAssigned);
        ClickControl(cDialogDowodcow::kRecall);
        EXPECT_EQ(first->commander, nullptr);
        EXPECT_EQ(assigned->state, kCommanderTravelling);
    } else {
        ADD_FAILURE() << "no commander at headquarters";
    }
    ClickControl(cDialogDowodcow::kExit);
    EXPECT_EQ(FindOpenDialog(cDialogDowodcow::kLayoutId), nullptr);
    EXPECT_EQ(panel->Pending(), 0);

    // A move undone.
    cJednostkaLadowa* mover = own[1];
    const int fromColumn = mover->column, fromRow = mover->row;
    select(*mover);
    sReachableHex step{};
    for (const sReachableHex& record : mover->reachableHexes)
        if (!game_->map->GetHex(record.column, record.row).unit && record.cost <= mover->GetActionPoints()) {
            step = record;
            break;
        }
    ASSERT_NE(step.unit, nullptr) << "a free hex in the range";
    // The step in the centre, clear of the panel, which may reach past a neighbour of the unit.
    game_->map->CenterAtHex(step.column, step.row);
    Frames(10);
    int x = 0, y = 0;
    HexPoint(step.column, step.row, x, y);
    Click(x, y);
    ASSERT_TRUE(FramesUntil([&] { return game_->GetState() == kGamePlayerTurn && mover->IsOnMap(); }));
    ASSERT_TRUE(mover->column != fromColumn || mover->row != fromRow);
    select(*mover);
    EXPECT_TRUE(panel->View().Icon(kUnitPanelUndo).enabled) << EncodeUtf8(panel->View().Icon(kUnitPanelUndo).hint);
    clickIcon(kUnitPanelUndo);
    // A loaded machine may take more frames than a quiet one to carry a move out.
    EXPECT_TRUE(FramesUntil([&] { return mover->column == fromColumn && mover->row == fromRow; }));

    // A strategic move to a marked city: a unit whose group of cities still has a free one (East Prussia's
    // cities start garrisoned).
    cJednostkaLadowa* traveller = nullptr;
    const sStrategicWorld world = game_->StrategicWorld();
    for (size_t k = 2; k < own.size() && !traveller; ++k)
        for (const cCity* city : game_->cities)
            if (!game_->map->GetHex(city->column, city->row).unit &&
                SameStrategicGroup(*game_->strategicMovement, world, *own[k], *city)) {
                traveller = own[k];
                break;
            }
    ASSERT_NE(traveller, nullptr) << "a unit with a free city to travel to";
    country.strategicMovementPoints = std::max(country.strategicMovementPoints, 20);
    select(*traveller);
    ASSERT_TRUE(panel->View().Icon(kUnitPanelStrategicMove).enabled)
        << EncodeUtf8(panel->View().Icon(kUnitPanelStrategicMove).hint);
    clickIcon(kUnitPanelStrategicMove);
    EXPECT_EQ(game_->controller.mode, kModeStrategicMove);
    const sHex* marked = nullptr;
    for (const sHex& hex : game_->map->Hexes())
        if ((hex.highlightBits & kStrategicDestinationBit) && hex.city && !hex.unit &&
            (hex.column != traveller->column || hex.row != traveller->row)) {
            marked = &hex;
            break;
        }
    ASSERT_NE(marked, nullptr) << "a marked city";
    const int toColumn = marked->column, toRow = marked->row;
    game_->map->CenterAtHex(toColumn, toRow);
    Frames(10);
    HexPoint(toColumn, toRow, x, y);
    Click(x, y);
    EXPECT_TRUE(FramesUntil([&] {
        return game_->GetState() == kGamePlayerTurn && traveller->column == toColumn && traveller->row == toRow;
    }));

    // A disband: the question, yes, the unit gone and half its value back.
    cJednostkaLadowa* leaving = own[3];
    const int leavingId = leaving->id;
    select(*leaving);
    const double beforeDisband = country.productionPoints;
    clickIcon(kUnitPanelDisband);
    ASSERT_TRUE(FramesUntil([&] { return FindOpenDialog(cDialogPotwierdzenia::kLayoutId) != nullptr; }));
    ClickControl(cDialogPotwierdzenia::kYesId);
    EXPECT_TRUE(FramesUntil([&] { return FindPanelUnit(*game_, kCategoryLand, leavingId) == nullptr; }));
    EXPECT_GT(country.productionPoints, beforeDisband);
    EXPECT_FALSE(panel->View().hasUnit);

    // An enemy seen at level 3: picture, name and owner only.
    cJednostkaLadowa* enemy = nullptr;
    for (cJednostkaLadowa* unit : game_->units.landUnits)
        if (unit->IsOnMap() && game_->IsAtWar(player, unit->owner)) {
            enemy = unit;
            break;
        }
    ASSERT_NE(enemy, nullptr);
    enemy->spottedLevel = 3;
    select(*enemy);
    Frames(5);
    Capture("unit_panel_enemy.png");
    EXPECT_TRUE(panel->View().hasUnit);
    EXPECT_EQ(box(kUnitPanelName), enemy->GetName());
    EXPECT_EQ(box(kUnitPanelOwner), game_->CountryById(enemy->owner)->name);
    for (int id : {kUnitPanelSize, kUnitPanelLevel, kUnitPanelSupply, kUnitPanelStrength}) EXPECT_EQ(box(id), L"-") << id;
    EXPECT_GT(ColourDistance(At(picture.x + 128, picture.y + 20), kFrameFace), 30) << "the picture";
}

// The player's own ways around a move: a corps that takes a port and drives a fleet out, a corps whose last step
// brings an enemy into sight, and a long walk met by the pause menu's save and then by Q and Enter. An undo either
// takes back exactly the move or is refused with its reason in the hint; no hex ends with two units, and the save
// and the autosave are written.
TEST_F(UnitPanelInWindow, AnUndoTakesBackOnlyTheMoveAndNoWalkIsLeftHalfWay) {
    PlayersTurnBegun();
    cUnitPanel* panel = UnitPanel();
    ASSERT_NE(panel, nullptr);
    const sLayoutRect toggle = GuiLayout::Get(350);
    Click(toggle.x + toggle.width / 2, toggle.y + toggle.height / 2);
    ASSERT_FALSE(panel->IsHidden());
    const int player = game_->controller.GetCurrentCountry()->id;
    auto select = [&](const cUnit& unit) { Select(*panel, unit); };
    auto clickHex = [&](int column, int row) {
        game_->map->CenterAtHex(column, row);
        Frames(10);
        int x = 0, y = 0;
        HexPoint(column, row, x, y);
        Click(x, y);
    };
    auto clickUndo = [&] {
        CDXUTControl* icon = panel->FindControlById(kUnitPanelUndo);
        ASSERT_NE(icon, nullptr);
        Click(icon->GetX() + icon->GetWidth() / 2, icon->GetY() + icon->GetHeight() / 2);
        Frames(5);
    };
    auto hint = [&] { return panel->View().Icon(kUnitPanelUndo).hint; };
    auto oneUnitAHex = [&] {
        // The computer's unit on its way, if any, is between two hexes for the moment.
        for (const cJednostkaLadowa* unit : game_->units.landUnits) {
            if (!unit->IsOnMap() || unit == game_->controller.unitMove.unit) continue;
            EXPECT_EQ(game_->map->GetHex(unit->column, unit->row).unit, unit) << EncodeUtf8(unit->GetName());
        }
    };
    auto reachable = [&](const cJednostkaLadowa& unit, int column, int row) {
        for (const sReachableHex& record : unit.reachableHexes)
            if (record.column == column && record.row == row) return true;
        return false;
    };
    auto freshUnits = [&] {
        std::vector<cJednostkaLadowa*> fresh;
        for (cJednostkaLadowa* unit : game_->units.landUnits)
            if (unit->owner == player && unit->IsOnMap() && unit->GetActionPoints() > 0 &&
                unit->GetActionPoints() == unit->GetStartingActionPoints() && unit->freezeTime == 0)
                fresh.push_back(unit);
        return fresh;
    };

    // A port of the enemy's with its fleet, and a corps that can walk into it.
    cJednostkaLadowa* taker = nullptr;
    cFleet* lying = nullptr;
    const sHex* port = nullptr;
    for (cJednostkaLadowa* unit : freshUnits()) {
        unit->ComputeMoveRange(false);
        for (const sReachableHex& record : unit->reachableHexes) {
            const sHex& hex = game_->map->GetHex(record.column, record.row);
            if (hex.unit || !hex.city || !hex.city->IsPort() || !game_->IsAtWar(player, hex.controller)) continue;
            const int node = game_->seaGraph.FindNodeByMainHex(hex.column, hex.row);
            for (cFleet* fleet : game_->fleets)
                if (node >= 1 && fleet->node == node && fleet->owner == hex.controller) lying = fleet;
            if (lying) {
                taker = unit;
                port = &hex;
                break;
            }
        }
        if (taker) break;
    }
    ASSERT_NE(taker, nullptr) << "an enemy port with its fleet within a corps' reach";
    const int portNode = lying->node, portColumn = port->column, portRow = port->row;
    const int portHolder = port->controller;
    select(*taker);
    clickHex(portColumn, portRow);
    ASSERT_TRUE(FramesUntil([&] { return game_->GetState() == kGamePlayerTurn && taker->IsOnMap(); }));
    ASSERT_EQ(game_->map->GetHex(portColumn, portRow).unit, taker);
    EXPECT_NE(lying->node, portNode) << "the fleet was driven out to sea";
    select(*taker);
    EXPECT_FALSE(panel->View().Icon(kUnitPanelUndo).enabled);
    EXPECT_EQ(hint(), gStringBase.LookupText("unitpanel_undo_move_icon_hint_port_changed"));
    clickUndo();
    EXPECT_EQ(game_->map->GetHex(portColumn, portRow).unit, taker) << "the undo did nothing";
    EXPECT_NE(game_->map->GetHex(portColumn, portRow).controller, portHolder);
    Capture("undo_port_refused.png");

    // A corps whose walk brings an enemy unit the player has not seen into sight.
    const int range = gFogOfWar;
    cJednostkaLadowa* scout = nullptr;
    int toColumn = -1, toRow = -1;
    for (cJednostkaLadowa* unit : freshUnits()) {
        unit->ComputeMoveRange(false);
        for (const sReachableHex& record : unit->reachableHexes) {
            if (game_->map->GetHex(record.column, record.row).unit) continue;
            for (const cJednostkaLadowa* enemy : game_->units.landUnits)
                if (enemy->IsOnMap() && enemy->spottedLevel == 0 && game_->IsAtWar(player, enemy->owner) &&
                    HexDistance(record.column, record.row, enemy->column, enemy->row) == range &&
                    HexDistance(unit->column, unit->row, enemy->column, enemy->row) > range + 1) {
                    scout = unit;
                    toColumn = record.column;
                    toRow = record.row;
                }
            if (scout) break;
        }
        if (scout) break;
    }
    ASSERT_NE(scout, nullptr) << "a walk that brings an unseen enemy into sight";
    const int scoutColumn = scout->column, scoutRow = scout->row;
    select(*scout);
    clickHex(toColumn, toRow);
    ASSERT_TRUE(FramesUntil([&] { return game_->GetState() == kGamePlayerTurn && scout->IsOnMap(); }));
    ASSERT_TRUE(scout->newEnemySpotted) << "the walk showed an enemy";
    // The panel the walk's end shows, and the same unit selected again, agree.
    EXPECT_FALSE(panel->View().Icon(kUnitPanelUndo).enabled) << EncodeUtf8(hint());
    EXPECT_EQ(hint(), gStringBase.LookupText("unitpanel_undo_move_icon_hint_enemy_unit_discovered"));
    clickUndo();
    EXPECT_NE(scout->column * 1000 + scout->row, scoutColumn * 1000 + scoutRow) << "the undo did nothing";
    select(*scout);
    EXPECT_EQ(hint(), gStringBase.LookupText("unitpanel_undo_move_icon_hint_enemy_unit_discovered"));
    oneUnitAHex();

    // A long walk: the pause menu's save meets it on the way, then Q and Enter.
    cJednostkaLadowa* walker = nullptr;
    int farColumn = -1, farRow = -1;
    for (cJednostkaLadowa* unit : freshUnits()) {
        unit->ComputeMoveRange(false);
        for (const sReachableHex& record : unit->reachableHexes)
            if (!game_->map->GetHex(record.column, record.row).unit &&
                HexDistance(unit->column, unit->row, record.column, record.row) >= 3 &&
                reachable(*unit, record.column, record.row)) {
                walker = unit;
                farColumn = record.column;
                farRow = record.row;
                break;
            }
        if (walker) break;
    }
    ASSERT_NE(walker, nullptr) << "a walk of three hexes or more";
    auto walkOff = [&] {
        select(*walker);
        clickHex(farColumn, farRow);
        ASSERT_EQ(game_->GetState(), kGamePlayerUnitMoving) << "still walking";
    };
    const int walkerColumn = walker->column, walkerRow = walker->row;
    walkOff();
    // The menu holds the walk; the save finishes it first.
    Key("Escape");
    ASSERT_EQ(game_->GetState(), kGamePaused);
    const sLayoutRect save = GuiLayout::Get(cPauseMenu::kSave);
    Click(save.x + save.width / 2, save.y + save.height / 2);
    ASSERT_TRUE(FramesUntil([&] { return FindOpenDialog(cDialogZapisuGry::kDialog) != nullptr; }));
    ClickControl(cDialogZapisuGry::kSave);
    ASSERT_TRUE(FramesUntil([&] { return fs::exists("data/save/" + EncodeUtf8(gStringBase.LookupText("save_game_default_name")) + "/land_units.csv"); }))
        << "the save is written";
    EXPECT_EQ(game_->map->GetHex(farColumn, farRow).unit, walker) << "the walk ended before the save";
    // The box that says so, then the dialog's Back to the map.
    Frames(30);
    Capture("walk_saved.png");
    Key("Return");
    Frames(10);
    if (cDialog* saveDialog = FindOpenDialog(cDialogZapisuGry::kDialog)) {
        CDXUTControl* back = saveDialog->FindControlById(cDialogZapisuGry::kExit);
        ASSERT_NE(back, nullptr);
        Click(back->GetX() + back->GetWidth() / 2, back->GetY() + back->GetHeight() / 2);
    }
    ASSERT_TRUE(FramesUntil([&] { return game_->GetState() == kGamePlayerTurn; }, std::chrono::seconds(10)))
        << "back on the map";
    Capture("walk_back_on_map.png");
    // The walk was finished, not undone: an undo takes it back whole.
    select(*walker);
    EXPECT_TRUE(panel->View().Icon(kUnitPanelUndo).enabled) << EncodeUtf8(hint());
    clickUndo();
    ASSERT_TRUE(FramesUntil([&] { return walker->column == walkerColumn && walker->row == walkerRow; }));
    walker->ComputeMoveRange(false);
    walkOff();
    Key("q");
    if (FindOpenDialog(cDialogPotwKoncaTury::kLayoutId)) Key("Return");
    ASSERT_TRUE(FramesUntil([&] { return game_->GetState() != kGamePlayerTurn && game_->GetState() != kGamePlayerUnitMoving; }));
    EXPECT_EQ(walker->column, farColumn);
    EXPECT_EQ(walker->row, farRow);
    EXPECT_EQ(game_->map->GetHex(farColumn, farRow).unit, walker);
    EXPECT_TRUE(fs::exists("data/save/autosave/land_units.csv")) << "the autosave is written";
    {
        GameLockGuard lock(__FILE__, __LINE__);
        oneUnitAHex();
    }
}
