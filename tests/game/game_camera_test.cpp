// The game behind the camera: its state word ends and enters the scrolling state, a click cancels through it.
#include <gtest/gtest.h>

#include <memory>

#include "framework/hint.h"
#include "game/game.h"
#include "game/game_host.h"
#include "game/player_controller.h"
#include "units/assault_plan.h"
#include "map/camera.h"
#include "map/hex_map.h"

namespace {

// An empty game over a 20 x 20 map, the camera resting at (800, 800).
struct sCameraGame {
    sCameraGame() {
        auto owned = std::make_unique<cRecordingHost>();
        host = owned.get();
        game = std::make_unique<cGame>(std::move(owned));
        game->map = std::make_unique<cMap>();
        game->map->Reset(20, 20);
        game->map->SetCameraPosition(800, 800);
    }
    ~sCameraGame() { gMapGlobals = savedGlobals; }

    sMapGlobals savedGlobals = gMapGlobals;
    cRecordingHost* host = nullptr;
    std::unique_ptr<cGame> game;
    cHint tracker;
};

}  // namespace

// A release within 9 pixels cancels the selection when the game's state is the player's turn, and not in the
// computer's turn.
TEST(GameCamera, AClickCancelsTheSelectionInThePlayersTurnOnly) {
    const struct {
        eGameState state;
        bool cancels;
    } cases[] = {{kGamePlayerTurn, true}, {kGamePlayerUnitMoving, true}, {kGameComputerTurn, false}};
    for (const auto& c : cases) {
        sCameraGame fixture;
        fixture.game->SetState(c.state);
        fixture.tracker.rightReleased = true;
        fixture.tracker.rightDragX = -4;
        fixture.tracker.rightDragY = 9;
        fixture.game->map->UpdateCamera(0.02f, fixture.tracker, false);
        // The selection's own panel refreshes come first; the attack odds and the hidden dialog last.
        const auto& calls = fixture.host->calls;
        if (c.cancels) {
            ASSERT_GE(calls.size(), 2u) << c.state;
            EXPECT_EQ(calls[calls.size() - 2], L"attack odds");
            EXPECT_EQ(calls.back(), L"resume hidden dialog");
        } else {
            EXPECT_TRUE(calls.empty()) << c.state;
        }
        EXPECT_EQ(fixture.game->GetState(), c.state);
    }
}

// A right click cancels whatever order was being given: from any mode the prompt asks for a selection again,
// and no plan is left. On a shown dialog the click is the dialog's and cancels nothing under it.
TEST(GameCamera, ACancelLeavesNoOrderHalfGivenAndADialogShownKeepsItsClick) {
    const struct {
        int mode;
        bool dialogShown;
    } cases[] = {{kModeMove, false},          {kModeAirborneAssault, false}, {kModeAssaultPlan, false},
                 {kModeConvoyDestination, false}, {kModeMove, true}};
    for (const auto& c : cases) {
        sCameraGame fixture;
        fixture.game->SetState(kGamePlayerTurn);
        fixture.game->controller.mode = c.mode;
        fixture.game->controller.SetAssaultPlan(cAssaultPlan{});
        fixture.host->dialogOpen = c.dialogShown;
        fixture.tracker.rightReleased = true;
        fixture.game->map->UpdateCamera(0.02f, fixture.tracker, false);
        EXPECT_EQ(fixture.game->controller.mode, c.dialogShown ? c.mode : int{kModeNone}) << c.mode;
        EXPECT_EQ(fixture.game->controller.assaultPlan == nullptr, !c.dialogShown) << c.mode;
    }
}

// The worker's centring on a computer unit: the game waits in state 12 until the frame step has brought the
// camera there, then it is the player's turn again.
TEST(GameCamera, ScrollingStateEndsWhenTheCameraArrives) {
    sCameraGame fixture;
    fixture.game->SetState(kGameComputerTurn);
    fixture.game->map->DragBy(83 * 12, 98 * 7, true);
    EXPECT_EQ(fixture.game->GetState(), kGameCameraScrolling);
    fixture.game->map->UpdateCamera(1.0f / 144.0f, fixture.tracker, false);
    EXPECT_EQ(fixture.game->GetState(), kGameCameraScrolling);
    for (int frame = 0; frame < 2; ++frame) fixture.game->map->UpdateCamera(1.0f / 144.0f, fixture.tracker, false);
    EXPECT_EQ(fixture.game->GetState(), kGamePlayerTurn);
    EXPECT_FLOAT_EQ(fixture.game->map->View().cameraX, 83 * 12);
    EXPECT_FLOAT_EQ(fixture.game->map->View().cameraY, 98 * 7);
}

// The free CenterAtHex moves the current game's camera, and nothing once the game is gone.
TEST(GameCamera, CenterAtHexReachesTheGamesMapWhileItLives) {
    {
        sCameraGame fixture;
        EXPECT_EQ(CameraServices(), fixture.game.get());
        CenterAtHex(10, 5);
        EXPECT_FLOAT_EQ(fixture.game->map->View().cameraTargetX, 830);
        EXPECT_FLOAT_EQ(fixture.game->map->View().cameraTargetY, 490);
    }
    EXPECT_EQ(CameraServices(), nullptr);
    CenterAtHex(10, 5);
}

// The turn hand-overs move the view through the controller's camera: they read where the view is going and
// send it back there later, scrolling in state 12 until it arrives.
TEST(GameCamera, TheControllersCameraStoresAndRestoresTheView) {
    sCameraGame fixture;
    cGame& game = *fixture.game;
    ASSERT_NE(game.controller.camera, nullptr);
    gMapGlobals.requestedZoom = 0.75f;
    game.map->ScrollBy(300, -200, 1.0f);
    float x = 0, y = 0, zoom = 0;
    game.controller.camera->GetTargetView(x, y, zoom);
    EXPECT_FLOAT_EQ(x, 1100);
    EXPECT_FLOAT_EQ(y, 600);
    EXPECT_FLOAT_EQ(zoom, 0.75f);
    gMapGlobals.requestedZoom = gMapGlobals.currentZoom;  // no zoom easing below

    game.SetState(kGamePlayerTurn);
    game.controller.camera->DragTo(400, 500, 0.75f, false);
    EXPECT_EQ(game.GetState(), kGamePlayerTurn);
    game.controller.camera->DragTo(500, 450, 0.75f, true);
    EXPECT_EQ(game.GetState(), kGameCameraScrolling);
    game.map->UpdateCamera(0.02f, fixture.tracker, false);
    EXPECT_FLOAT_EQ(game.map->View().cameraX, 500);
    EXPECT_FLOAT_EQ(game.map->View().cameraY, 450);
    EXPECT_EQ(game.GetState(), kGamePlayerTurn);

    game.controller.camera->CenterAtHex(3, 4);
    EXPECT_FLOAT_EQ(game.map->View().cameraTargetX, 249);
    EXPECT_FLOAT_EQ(game.map->View().cameraTargetY, 392);
    // Without a map the camera does nothing.
    game.map.reset();
    game.controller.camera->CenterAtHex(3, 4);
    game.controller.camera->DragTo(1, 2, 1, true);
    game.controller.camera->GetTargetView(x, y, zoom);
    EXPECT_FLOAT_EQ(x, 0);
}
