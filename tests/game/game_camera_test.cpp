// The game behind the camera: its state word ends and enters the scrolling state, a click cancels through it.
#include <gtest/gtest.h>

#include <memory>

#include "framework/hint.h"
#include "game/game.h"
#include "game/game_host.h"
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
        const std::vector<std::wstring> expected =
            c.cancels ? std::vector<std::wstring>{L"attack odds", L"resume hidden dialog"} : std::vector<std::wstring>{};
        EXPECT_EQ(fixture.host->calls, expected) << c.state;
        EXPECT_EQ(fixture.game->GetState(), c.state);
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
