// The camera: scroll requests and their clamp, zoom steps, the frame step at several frame rates, drags and clicks.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "framework/hint.h"
#include "map/camera.h"
#include "map/hex_map.h"
#include "test_support.h"

namespace {

// The game as the camera sees it: a state word and a record of what the camera asked for.
class cFakeCameraServices : public cCameraServices {
public:
    cMap* CameraMap() override { return map; }
    eGameState CameraGameState() const override { return state; }
    void SetCameraGameState(eGameState to) override { state = to; }
    void CancelSelection() override { calls.push_back("cancel selection"); }
    void ResumeHiddenTopDialog() override { calls.push_back("resume hidden dialog"); }

    cMap* map = nullptr;
    eGameState state = kGamePlayerTurn;
    std::vector<std::string> calls;
};

constexpr float k50Fps = 0.02f;
constexpr float k144Fps = 1.0f / 144.0f;

// A 40 x 30 map at zoom 1 on a 1024 x 768 screen, the camera resting at (1000, 1000).
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedGlobals_ = gMapGlobals;
        gMapGlobals = sMapGlobals{};
        map.Reset(40, 30);
        map.View().minimapRect = {10, 20, 200, 150};
        services.map = &map;
        previous_ = SetCameraServices(&services);
        map.SetCameraPosition(1000, 1000);
    }
    void TearDown() override {
        SetCameraServices(previous_);
        gMapGlobals = savedGlobals_;
    }

    // Frames of the given length until the camera reaches its target; -1 when it has not after 1000.
    int FramesToArrive(float elapsed) {
        for (int frame = 1; frame <= 1000; ++frame) {
            map.UpdateCamera(elapsed, tracker, false);
            if (View().cameraX == View().cameraTargetX && View().cameraY == View().cameraTargetY) return frame;
        }
        return -1;
    }
    sMapView& View() { return map.View(); }

    cMap map;
    cHint tracker;
    cFakeCameraServices services;

private:
    sMapGlobals savedGlobals_;
    cCameraServices* previous_ = nullptr;
};

}  // namespace

TEST_F(CameraTest, ScrollRequestsStopAtTheClampBox) {
    // The box of a 40 x 30 map before any zoom: 83 to 3320 across, 83 to 2940 down.
    const struct {
        float dx, dy;
        float targetX, targetY;
    } cases[] = {
        {100000, 0, 3320, 1000},
        {-100000, 0, 83, 1000},
        {0, 100000, 1000, 2940},
        {0, -100000, 1000, 83},
        {-5000, 5000, 83, 2940},
        {50, -20, 1050, 980},
    };
    for (const auto& c : cases) {
        map.SetCameraPosition(1000, 1000);
        map.ScrollBy(c.dx, c.dy, 1.0f);
        EXPECT_FLOAT_EQ(View().cameraTargetX, c.targetX) << c.dx << "," << c.dy;
        EXPECT_FLOAT_EQ(View().cameraTargetY, c.targetY) << c.dx << "," << c.dy;
        EXPECT_FLOAT_EQ(View().velocityX, c.targetX - 1000.0f);
        EXPECT_FLOAT_EQ(View().velocityY, c.targetY - 1000.0f);
    }
}

TEST_F(CameraTest, SlowScrollsGetTheSmallestSpeeds) {
    const struct {
        float dx, dy, factor;
        float velocityX, velocityY;
    } cases[] = {
        {0.05f, 0, 1, 0.1f, 0},      {-0.05f, 0, 1, -0.1f, 0},   {0, 0.05f, 1, 0, 0.005f},
        {0, -0.05f, 1, 0, -0.1f},    {0.2f, -0.2f, 1, 0.2f, -0.2f}, {10, 10, 0.001f, 0.1f, 0.005f},
    };
    for (const auto& c : cases) {
        map.SetCameraPosition(1000, 1000);
        map.ScrollBy(c.dx, c.dy, c.factor);
        // Map pixels around 1000 keep a float's target to about 1e-4.
        EXPECT_NEAR(View().velocityX, c.velocityX, 1e-4) << c.dx << "," << c.dy;
        EXPECT_NEAR(View().velocityY, c.velocityY, 1e-4) << c.dx << "," << c.dy;
    }
}

// A step that would pass the target takes it and stops; a shorter one moves by the step and keeps the target,
// so a gap of 25 at a velocity of 10 takes three frames (10, 10, 5) instead of stopping after the first.
TEST_F(CameraTest, TheCameraKeepsItsTargetUntilItArrives) {
    map.ScrollBy(5, 0, 2.0f);  // velocity 10
    map.UpdateCamera(k50Fps, tracker, false);
    EXPECT_FLOAT_EQ(View().cameraX, 1005);
    EXPECT_FLOAT_EQ(View().velocityX, 0);

    map.SetCameraPosition(1000, 1000);
    map.ScrollBy(25, 0, 0.4f);  // velocity 10
    const float expected[] = {1010, 1020, 1025};
    for (float x : expected) {
        map.UpdateCamera(k50Fps, tracker, false);
        EXPECT_FLOAT_EQ(View().cameraX, x);
        EXPECT_FLOAT_EQ(View().cameraTargetX, 1025);
    }
    EXPECT_FLOAT_EQ(View().velocityX, 0);

    // The same upward.
    map.ScrollBy(0, -25, 0.4f);
    const float expectedY[] = {990, 980, 975};
    for (float y : expectedY) {
        map.UpdateCamera(k50Fps, tracker, false);
        EXPECT_FLOAT_EQ(View().cameraY, y);
    }
}

// Centring on a hex reaches the hex at 50 and at 144 frames per second, and only then ends the scrolling
// state.
TEST_F(CameraTest, CentringArrivesAt50And144FramesPerSecond) {
    const struct {
        float elapsed;
        int frames;
    } cases[] = {{k50Fps, 1}, {k144Fps, 3}, {0.1f, 1}};
    for (const auto& c : cases) {
        map.SetCameraPosition(1000, 1000);
        services.state = kGameCameraScrolling;
        CenterAtHex(20, 15);
        EXPECT_FLOAT_EQ(View().cameraTargetX, 1660);
        EXPECT_FLOAT_EQ(View().cameraTargetY, 1470);
        for (int frame = 1; frame < c.frames; ++frame) {
            map.UpdateCamera(c.elapsed, tracker, false);
            EXPECT_EQ(services.state, kGameCameraScrolling) << c.elapsed << " frame " << frame;
        }
        map.UpdateCamera(c.elapsed, tracker, false);
        EXPECT_FLOAT_EQ(View().cameraX, 1660) << c.elapsed;
        EXPECT_FLOAT_EQ(View().cameraY, 1470) << c.elapsed;
        EXPECT_EQ(services.state, kGamePlayerTurn) << c.elapsed;
        EXPECT_EQ(View().centreColumn, (1660 - 166) / 83);
        EXPECT_EQ(View().centreRow, (1470 - 166) / 98);
    }
}

// The arrow keys ask for 1000 pixels a second at zoom 1 (the frame move scrolls by 1000 t / zoom each frame):
// the camera keeps that speed at any frame rate, trailing by at most a fiftieth of a second.
TEST_F(CameraTest, KeyScrollingKeepsItsSpeedAtAnyFrameRate) {
    for (int fps : {30, 50, 60, 144, 240}) {
        map.SetCameraPosition(500, 1000);
        const float elapsed = 1.0f / static_cast<float>(fps);
        for (int frame = 0; frame < fps; ++frame) {
            map.ScrollBy(1000.0f * elapsed, 0, 1.0f);
            map.UpdateCamera(elapsed, tracker, false);
        }
        EXPECT_NEAR(View().cameraTargetX, 1500, 0.1) << fps;
        EXPECT_GE(View().cameraX, 1500 - 20.5f) << fps;
        EXPECT_LE(View().cameraX, 1500.1f) << fps;
        EXPECT_FLOAT_EQ(View().cameraY, 1000) << fps;
    }
}

TEST_F(CameraTest, ArrivingEndsTheScrollingStatesOnly) {
    const struct {
        eGameState before, after;
    } cases[] = {
        {kGameCameraScrolling, kGamePlayerTurn},
        {kGameCameraScrollingToEndOfImpulse, kGameEndOfImpulse},
        {kGameComputerTurn, kGameComputerTurn},
        {kGamePlayerUnitMoving, kGamePlayerUnitMoving},
    };
    for (const auto& c : cases) {
        map.SetCameraPosition(1000, 1000);
        services.state = c.before;
        map.ScrollBy(30, 40, 1.0f);
        map.UpdateCamera(k144Fps, tracker, false);
        EXPECT_EQ(services.state, c.before);
        EXPECT_EQ(FramesToArrive(k144Fps), 2);
        EXPECT_EQ(services.state, c.after) << c.before;
    }
}

// The worker's drag with the flag enters the scrolling state, which the frame step ends on arrival.
TEST_F(CameraTest, DragByWithTheFlagWaitsInTheScrollingState) {
    services.state = kGameComputerTurn;
    map.DragBy(1200, 900, false);
    EXPECT_EQ(services.state, kGameComputerTurn);
    EXPECT_FLOAT_EQ(View().cameraTargetX, 1200);
    EXPECT_FLOAT_EQ(View().cameraTargetY, 900);
    map.DragBy(1300, 800, true);
    EXPECT_EQ(services.state, kGameCameraScrolling);
    EXPECT_EQ(FramesToArrive(k144Fps), 3);
    EXPECT_FLOAT_EQ(View().cameraX, 1300);
    EXPECT_EQ(services.state, kGamePlayerTurn);
}

// A jump clamps the camera, not the target; with no velocity toward it the camera cannot get there, so the
// target follows and a scrolling state still ends.
TEST_F(CameraTest, AJumpBeyondTheBoxClampsTheCameraAndStillArrives) {
    map.SetCameraPosition(10, 5000);
    EXPECT_FLOAT_EQ(View().cameraX, 83);
    EXPECT_FLOAT_EQ(View().cameraY, 2940);
    EXPECT_FLOAT_EQ(View().cameraTargetX, 10);
    EXPECT_FLOAT_EQ(View().cameraTargetY, 5000);
    services.state = kGameCameraScrolling;
    EXPECT_EQ(FramesToArrive(k144Fps), 1);
    EXPECT_FLOAT_EQ(View().cameraX, 83);
    EXPECT_EQ(services.state, kGamePlayerTurn);
}

// A stored view read from a saved game may hold anything: the camera still arrives and the waiting ends.
TEST_F(CameraTest, ViewsThatAreNotNumbersChangeNothingAndStillArrive) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float x, y;
        float targetX, targetY;
    } cases[] = {{nan, 700, 1000, 700}, {inf, nan, 1000, 1000}, {-inf, -inf, 1000, 1000}, {1e30f, -1e30f, 3320, 83}};
    for (const auto& c : cases) {
        map.SetCameraPosition(1000, 1000);
        map.SetCameraPosition(nan, c.y);  // a jump to nowhere is refused
        EXPECT_FLOAT_EQ(View().cameraX, 1000);
        services.state = kGameComputerTurn;
        map.DragBy(c.x, c.y, true);
        EXPECT_FLOAT_EQ(View().cameraTargetX, c.targetX) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(View().cameraTargetY, c.targetY) << c.x << "," << c.y;
        EXPECT_GE(FramesToArrive(k144Fps), 1);
        EXPECT_EQ(services.state, kGamePlayerTurn);
    }
    map.SetCameraPosition(1000, 1000);
    map.ScrollBy(10, 10, nan);
    EXPECT_FLOAT_EQ(View().velocityX, 10);
}

TEST_F(CameraTest, CentringOffTheMapIsLoggedAndChangesNothing) {
    CapturedLog log;
    map.CenterAtHex(40, 3);
    map.CenterAtHex(-1, 3);
    map.CenterAtHex(3, 30);
    EXPECT_FLOAT_EQ(View().cameraTargetX, 1000);
    EXPECT_FLOAT_EQ(View().cameraTargetY, 1000);
    EXPECT_TRUE(log.Contains(L"(40,3)"));
    EXPECT_TRUE(log.Contains(L"(-1,3)"));
    EXPECT_TRUE(log.Contains(L"(3,30)"));
    EXPECT_FALSE(log.Contains(L"CenterAtHex"));
    map.CenterAtHex(0, 0);
    EXPECT_TRUE(log.Contains(L"CenterAtHex"));
    EXPECT_FLOAT_EQ(View().cameraTargetX, 83);  // the box
    EXPECT_FLOAT_EQ(View().cameraTargetY, 83);

    // With no game, the free function does nothing.
    SetCameraServices(nullptr);
    CenterAtHex(5, 5);
    EXPECT_FLOAT_EQ(View().cameraTargetX, 83);
    SetCameraServices(&services);
}

TEST_F(CameraTest, AMinimapClickCentresOnTheHexUnderIt) {
    // Minimap 200 x 150 at (10, 20) over 40 x 30 hexes: 5 pixels a hex.
    map.CenterAtMinimapPoint(110, 95);
    EXPECT_FLOAT_EQ(View().cameraTargetX, 83 * 20);
    EXPECT_FLOAT_EQ(View().cameraTargetY, 98 * 15);
    map.CenterAtMinimapPoint(14, 24);  // hex (0, 0): the box
    EXPECT_FLOAT_EQ(View().cameraTargetX, 83);
    map.CenterAtMinimapPoint(209, 169);  // last pixel: hex (39, 29)
    EXPECT_FLOAT_EQ(View().cameraTargetX, 83 * 39);
    EXPECT_FLOAT_EQ(View().cameraTargetY, 98 * 29);
    CapturedLog log;
    map.CenterAtMinimapPoint(210, 95);  // just right of it: column 40
    EXPECT_TRUE(log.Contains(L"(40,15)"));
    EXPECT_FLOAT_EQ(View().cameraTargetX, 83 * 39);
}

TEST_F(CameraTest, ARightDragMovesTheCameraAndItsReleaseTheTarget) {
    tracker.rightDragging = true;
    tracker.rightDragX = 100;
    tracker.rightDragY = -40;
    map.UpdateCamera(k50Fps, tracker, false);
    EXPECT_FLOAT_EQ(View().cameraX, 900);
    EXPECT_FLOAT_EQ(View().cameraY, 1040);
    EXPECT_FLOAT_EQ(View().cameraTargetX, 1000);  // the drag's anchor
    map.UpdateCamera(k50Fps, tracker, true);      // Ctrl: twice as far
    EXPECT_FLOAT_EQ(View().cameraX, 800);
    EXPECT_FLOAT_EQ(View().cameraY, 1080);
    tracker.rightDragX = 10000;  // far beyond the box: clamped
    map.UpdateCamera(k50Fps, tracker, false);
    EXPECT_FLOAT_EQ(View().cameraX, 83);

    tracker.rightDragging = false;
    tracker.rightReleased = true;
    tracker.rightDragX = 200;
    gMapGlobals.currentZoom = gMapGlobals.requestedZoom = 2.0f;  // offsets are screen pixels
    map.UpdateCamera(k50Fps, tracker, false);
    EXPECT_FALSE(tracker.rightReleased);
    EXPECT_FLOAT_EQ(View().cameraX, 900);
    EXPECT_FLOAT_EQ(View().cameraTargetX, 900);
    EXPECT_FLOAT_EQ(View().cameraY, 1020);
    EXPECT_FLOAT_EQ(View().cameraTargetY, 1020);
    EXPECT_FLOAT_EQ(View().velocityX, 0);
    EXPECT_TRUE(services.calls.empty());  // a drag, not a click
    // The camera rests where it was left.
    map.UpdateCamera(k50Fps, tracker, false);
    EXPECT_FLOAT_EQ(View().cameraX, 900);
}

// A release within 9 pixels either way is a click: in the player's turn it cancels the selection and resumes a
// hidden top dialog; in the computer's turn, or after a longer drag, it does not.
TEST_F(CameraTest, AClickOnTheMapCancelsTheSelectionInThePlayersTurn) {
    const struct {
        int dx, dy;
        eGameState state;
        bool cancels;
    } cases[] = {
        {5, 5, kGamePlayerTurn, true},        {0, 0, kGamePlayerTurn, true},
        {9, -9, kGamePlayerTurn, true},       {-9, 9, kGamePlayerUnitMoving, true},
        {10, 0, kGamePlayerTurn, false},      {0, -10, kGamePlayerTurn, false},
        {-200, 3, kGamePlayerTurn, false},    {5, 5, kGameComputerTurn, false},
        {5, 5, kGameCameraScrolling, false},  {5, 5, kGameComputerUnitMoving, false},
    };
    for (const auto& c : cases) {
        services.calls.clear();
        services.state = c.state;
        tracker.rightReleased = true;
        tracker.rightDragX = c.dx;
        tracker.rightDragY = c.dy;
        map.UpdateCamera(k50Fps, tracker, false);
        const std::vector<std::string> expected =
            c.cancels ? std::vector<std::string>{"cancel selection", "resume hidden dialog"} : std::vector<std::string>{};
        EXPECT_EQ(services.calls, expected) << c.dx << "," << c.dy << " state " << c.state;
        // A release is handled once.
        services.calls.clear();
        map.UpdateCamera(k50Fps, tracker, false);
        EXPECT_TRUE(services.calls.empty());
    }
}

TEST_F(CameraTest, ZoomStepsAreCoarseFromThreeQuartersOut) {
    gMapGlobals.zoomLevel = 0.8f;
    const float levels[] = {0.75f, 0.70f, 0.69f, 0.68f};
    for (float level : levels) {
        map.Zoom(1, 0, 0);
        EXPECT_NEAR(gMapGlobals.zoomLevel, level, 1e-5f);
    }
    map.Zoom(-1, 0, 0);
    EXPECT_NEAR(gMapGlobals.zoomLevel, 0.69f, 1e-5f);
    // From fully out the player reaches 0.75 in five coarse steps and then goes fine.
    gMapGlobals.zoomLevel = 1.0f;
    for (int i = 0; i < 5; ++i) map.Zoom(1, 0, 0);
    EXPECT_NEAR(gMapGlobals.zoomLevel, 0.75f, 1e-5f);
    map.Zoom(1, 0, 0);
    EXPECT_NEAR(gMapGlobals.zoomLevel, 0.70f, 1e-5f);
    // The level stays within 0 to 1.
    map.Zoom(100, 0, 0);
    EXPECT_FLOAT_EQ(gMapGlobals.zoomLevel, 0);
    EXPECT_FLOAT_EQ(gMapGlobals.requestedZoom, 1);
    map.Zoom(-100, 0, 0);
    EXPECT_FLOAT_EQ(gMapGlobals.zoomLevel, 1);
    // Fully out, the hexes' width fills the screen: 40 x 83 + 27.67 - 55.33 = 3292.34 map pixels.
    EXPECT_NEAR(gMapGlobals.requestedZoom, 1024.0f / 3292.34f, 1e-5f);
    gMapGlobals.zoomLevel = 0.5f;
    map.Zoom(0, 0, 0);
    EXPECT_NEAR(gMapGlobals.requestedZoom, 1024.0f / (1024.0f + (3292.34f - 1024.0f) * 0.5f), 1e-5f);
}

// Zooming about the mouse keeps the point under it in the player's turn; in other states the shift is dropped.
TEST_F(CameraTest, ZoomAboutTheMouseOnlyInThePlayersTurn) {
    const struct {
        eGameState state;
        bool shifts;
    } cases[] = {{kGamePlayerTurn, true},
                 {kGamePlayerUnitMoving, true},
                 {kGameComputerTurn, false},
                 {kGameCameraScrolling, false}};
    for (const auto& c : cases) {
        View().zoomAnchorShiftX = View().zoomAnchorShiftY = 7.0f;  // left over from before
        gMapGlobals.zoomLevel = 1.0f;
        gMapGlobals.requestedZoom = 1024.0f / 3320.0f;
        services.state = c.state;
        map.Zoom(5, 200, -100);
        const float z0 = 1024.0f / 3320.0f;
        const float z1 = gMapGlobals.requestedZoom;
        EXPECT_NEAR(gMapGlobals.zoomLevel, 0.75f, 1e-5f);
        if (c.shifts) {
            EXPECT_FLOAT_EQ(View().zoomAnchorShiftX, 7.0f + 200.0f / z0 - 200.0f / z1);
            EXPECT_FLOAT_EQ(View().zoomAnchorShiftY, 7.0f - 100.0f / z0 + 100.0f / z1);
        } else {
            EXPECT_FLOAT_EQ(View().zoomAnchorShiftX, 0);
            EXPECT_FLOAT_EQ(View().zoomAnchorShiftY, 0);
        }
    }
}

// The zoom eases toward the request at 50 per second and applies the matching part of the anchor shift; the
// camera is then still for the frame step (no target to chase).
TEST_F(CameraTest, TheZoomEasesAndCarriesTheAnchorShift) {
    gMapGlobals.currentZoom = 1.0f;
    gMapGlobals.requestedZoom = 0.5f;
    View().zoomAnchorShiftX = 100.0f;
    map.UpdateCamera(0.002f, tracker, false);  // step 0.1 of a gap of 0.5: a fifth
    EXPECT_FLOAT_EQ(gMapGlobals.currentZoom, 0.9f);
    EXPECT_FLOAT_EQ(View().cameraX, 1020);
    EXPECT_FLOAT_EQ(View().zoomAnchorShiftX, 80);
    EXPECT_FLOAT_EQ(View().cameraTargetX, 1020);
    map.UpdateCamera(k50Fps, tracker, false);  // the rest at once
    EXPECT_FLOAT_EQ(gMapGlobals.currentZoom, 0.5f);
    EXPECT_FLOAT_EQ(View().cameraX, 1100);
    EXPECT_FLOAT_EQ(View().zoomAnchorShiftX, 0);
    map.UpdateCamera(k50Fps, tracker, false);
    EXPECT_FLOAT_EQ(View().cameraX, 1100);
}

TEST_F(CameraTest, AZoomChangeDerivesTheBoxTheVisibleHexesAndTheTransform) {
    gMapGlobals.currentZoom = 1.0f;
    gMapGlobals.requestedZoom = 0.5f;
    map.UpdateCamera(k50Fps, tracker, false);
    // Screen 1024 x 768 at zoom 0.5: half a screen is 1024 x 768 map pixels. The hexes fill the map from
    // 83 - 27.67 to 40 x 83 + 27.67 across and from 83 to 30 x 98 + 34 down.
    EXPECT_EQ(View().cameraMinX, 1080);  // 55.33 + 1024, up
    EXPECT_EQ(View().cameraMaxX, 2323);  // 3347.67 - 1024, down
    EXPECT_EQ(View().cameraMinY, 851);   // 83 + 768
    EXPECT_EQ(View().cameraMaxY, 2206);  // 2974 - 768
    EXPECT_EQ(View().visibleColumns, static_cast<int>(2.0f * static_cast<float>(View().baseVisibleColumns) + 2.0f));
    EXPECT_EQ(View().visibleRows, static_cast<int>(2.0f * static_cast<float>(View().baseVisibleRows) + 2.0f));
    EXPECT_EQ(View().baseVisibleColumns, static_cast<int>(1024 / 41.5 + 2));
    EXPECT_FLOAT_EQ(View().viewTransform[0], 0.5f);
    EXPECT_FLOAT_EQ(View().viewTransform[5], 0.5f);
    EXPECT_FLOAT_EQ(View().viewTransform[10], 1.0f);
}

// A map narrower than the screen: the box shrinks to its middle and the camera cannot move sideways.
TEST_F(CameraTest, ANarrowMapCannotScrollSideways) {
    map.Reset(5, 30);
    gMapGlobals.currentZoom = 1.0f;
    gMapGlobals.requestedZoom = 0.5f;
    map.UpdateCamera(k50Fps, tracker, false);
    const int maxX = -582;  // 5 x 83 + 27.67 - 1024, down
    const int minX = 1080;  // 55.33 + 1024, up
    EXPECT_EQ(View().cameraMinX, (maxX + minX) / 2);
    EXPECT_EQ(View().cameraMaxX, View().cameraMinX);
    map.SetCameraPosition(0, 1000);
    map.ScrollBy(500, 0, 1.0f);
    EXPECT_FLOAT_EQ(View().cameraTargetX, static_cast<float>(View().cameraMinX));
    map.UpdateCamera(k50Fps, tracker, false);
    EXPECT_FLOAT_EQ(View().cameraX, static_cast<float>(View().cameraMinX));
}

// Zoomed fully out from a view near either edge, or about the mouse at a corner, at both screen sizes: the hexes
// fill the screen's width, with no black beside them (the camera keeps to the box the new zoom gives).
TEST_F(CameraTest, TheFarthestZoomShowsNoBlackBesideTheMap) {
    const struct {
        int screenWidth, screenHeight;
        float startX;
        int mouseX, mouseY;
    } cases[] = {{1280, 720, 83.0f * 5, 0, 0}, {1280, 720, 83.0f * 36, 0, 0}, {1920, 1080, 83.0f * 8, 0, 0},
                 {1920, 1080, 83.0f * 20, 1900, 40}, {1280, 720, 83.0f * 30, 10, 700}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screenWidth);
        SCOPED_TRACE(c.startX);
        gMapGlobals.screenWidth = c.screenWidth;
        gMapGlobals.screenHeight = c.screenHeight;
        map.ShowAt(1.0f, c.startX, 1000.0f);
        gMapGlobals.zoomLevel = 0.0f;
        services.state = kGamePlayerTurn;
        map.Zoom(-100, c.mouseX, c.mouseY);
        for (int frame = 0; frame < 200; ++frame) map.UpdateCamera(k50Fps, tracker, false);
        // The hexes' filled width: 40 x 83 + 27.67 - 55.33 = 3292.34 (the map is wide: its height does not bind).
        ASSERT_NEAR(gMapGlobals.currentZoom, static_cast<float>(c.screenWidth) / 3292.34f, 1e-5f);
        float left = 0, top = 0, right = 0, y = 0;
        map.HexScreenPosition(0, 0, left, top);
        map.HexScreenPosition(39, 0, right, y);
        const float zoom = gMapGlobals.currentZoom;
        // Within a pixel: the hexes are drawn at whole map pixels.
        EXPECT_LE((left + 55.33f) * zoom, 1.0f) << "black left of the map";
        EXPECT_GE((right + 110.67f) * zoom, static_cast<float>(c.screenWidth) - 1.0f) << "black right of the map";
    }
}

// At zooms from the nearest to near the farthest, at both screen sizes, a scroll or a drag against each edge of the map stops where the screen's
// edge meets the hexes' edge: the black band of up to five hexes beyond the map is gone.
TEST_F(CameraTest, TheViewStopsAtTheHexesEdgeOnEverySide) {
    const struct {
        float dx, dy;
    } pushes[] = {{-100000, 0}, {100000, 0}, {0, -100000}, {0, 100000}, {-100000, -100000}, {100000, 100000}};
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{1920, 1080}})
        for (float zoom : {1.0f, 0.75f, 0.6f}) {  // the farthest is 0.58 at 1920 x 1080
            gMapGlobals.screenWidth = width;
            gMapGlobals.screenHeight = height;
            map.ShowAt(zoom, 1600.0f, 1400.0f);
            for (const auto& push : pushes)
                for (bool drag : {false, true}) {
                    SCOPED_TRACE(testing::Message() << width << "x" << height << " zoom " << zoom << " push " << push.dx
                                                    << "," << push.dy << (drag ? " dragged" : " scrolled"));
                    map.SetCameraPosition(1600.0f, 1400.0f);
                    if (drag) {
                        tracker.rightDragging = true;
                        tracker.rightDragX = static_cast<int>(-push.dx);
                        tracker.rightDragY = static_cast<int>(-push.dy);
                        map.UpdateCamera(k50Fps, tracker, false);
                        tracker.rightDragging = false;
                        tracker.rightDragX = tracker.rightDragY = 0;
                    } else {
                        map.ScrollBy(push.dx, push.dy, 1.0f);
                        ASSERT_GT(FramesToArrive(k50Fps), 0);
                    }
                    // The screen's corners in map pixels (hex (0, 0)'s picture begins at the map's origin).
                    float originX = 0, originY = 0;
                    map.HexScreenPosition(0, 0, originX, originY);
                    originY -= 49.0f;  // column 0 stands half a hex lower
                    const float left = -originX, top = -originY;
                    const float right = left + static_cast<float>(width) / zoom;
                    const float bottom = top + static_cast<float>(height) / zoom;
                    EXPECT_GE(left, 55.33f - 1.0f);
                    EXPECT_GE(top, 83.0f - 1.0f);
                    EXPECT_LE(right, 40 * 83 + 27.67f + 1.0f);
                    EXPECT_LE(bottom, 30 * 98 + 34.0f + 1.0f);
                    // And it reaches the edge it was pushed to.
                    if (push.dx < 0) {
                        EXPECT_LE(left, 55.33f + 2.0f);
                    } else if (push.dx > 0) {
                        EXPECT_GE(right, 40 * 83 + 27.67f - 2.0f);
                    }
                    if (push.dy < 0) {
                        EXPECT_LE(top, 83.0f + 2.0f);
                    } else if (push.dy > 0) {
                        EXPECT_GE(bottom, 30 * 98 + 34.0f - 2.0f);
                    }
                }
        }
}

TEST_F(CameraTest, TheViewOutlineFollowsTheCentreOnTheMinimap) {
    // Centre hex (20, 15): 1660 - 166 = 1494 -> column 18; 1470 - 166 = 1304 -> row 13.
    map.SetCameraPosition(1660, 1470);
    ASSERT_EQ(View().centreColumn, 18);
    ASSERT_EQ(View().centreRow, 13);
    const float hw = 200.0f * 1024.0f / (83.0f * 40.0f) / 2.0f;
    const float hh = 150.0f * 768.0f / (98.0f * 30.0f) / 2.0f;
    const float x0 = 19.0f / 40.0f * 200.0f + 10.0f - hw;
    const float y0 = 14.0f / 30.0f * 150.0f + 20.0f - hh;
    const auto& outline = View().viewOutline;
    EXPECT_FLOAT_EQ(outline[0][0], x0);
    EXPECT_FLOAT_EQ(outline[0][1], y0);
    EXPECT_FLOAT_EQ(outline[2][0], x0 + 2 * hw);
    EXPECT_FLOAT_EQ(outline[2][1], y0 + 2 * hh);
    EXPECT_EQ(outline[4], outline[0]);
    EXPECT_FLOAT_EQ(outline[1][0], outline[2][0]);
    EXPECT_FLOAT_EQ(outline[3][1], outline[2][1]);
    // In a corner the outline is cut at the minimap's edges.
    map.SetCameraPosition(83, 83);
    EXPECT_FLOAT_EQ(View().viewOutline[0][0], 10);
    EXPECT_FLOAT_EQ(View().viewOutline[0][1], 20);
    // Moving the camera in a frame redraws it.
    map.ScrollBy(2000, 2000, 1.0f);
    map.UpdateCamera(k50Fps, tracker, false);
    EXPECT_GT(View().viewOutline[0][0], 10);
}

// The demo scenario's map: from the fit zoom in to zoom 1 and out again, centring on hexes all over Europe
// reaches each within three frames at 144 frames per second, and the camera never leaves its box.
TEST(CameraOnEurope, CentringAnywhereArrivesAtAnyZoom) {
    const sMapGlobals savedGlobals = gMapGlobals;
    const auto previousFolder = std::filesystem::current_path();
    std::filesystem::current_path(BRV_GAME_DIR);
    cMap map;
    {
        FatalAsException fatal;
        CapturedLog log;
        map.LoadFromFile(L"data\\scenarios\\Europe1939\\%s");
    }
    std::filesystem::current_path(previousFolder);
    cFakeCameraServices services;
    services.map = &map;
    cCameraServices* previous = SetCameraServices(&services);
    cHint tracker;
    map.SetCameraPosition(83.0f * static_cast<float>(map.GetWidth()) / 2, 98.0f * static_cast<float>(map.GetHeight()) / 2);

    for (int zoomSteps : {0, 100, -20, -100}) {
        map.Zoom(zoomSteps, 100, 50);
        for (int frame = 0; frame < 100; ++frame) map.UpdateCamera(1.0f / 144.0f, tracker, false);
        const sMapView& view = map.View();
        ASSERT_EQ(gMapGlobals.currentZoom, gMapGlobals.requestedZoom);
        for (int column = 0; column < map.GetWidth(); column += 9)
            for (int row = 0; row < map.GetHeight(); row += 7) {
                services.state = kGameCameraScrolling;
                CenterAtHex(column, row);
                int frames = 0;
                while (services.state == kGameCameraScrolling && frames < 10) {
                    map.UpdateCamera(1.0f / 144.0f, tracker, false);
                    ++frames;
                }
                EXPECT_LE(frames, 3) << column << "," << row << " zoom " << gMapGlobals.currentZoom;
                EXPECT_GE(view.cameraX, static_cast<float>(view.cameraMinX));
                EXPECT_LE(view.cameraX, static_cast<float>(view.cameraMaxX));
                EXPECT_GE(view.cameraY, static_cast<float>(view.cameraMinY));
                EXPECT_LE(view.cameraY, static_cast<float>(view.cameraMaxY));
            }
    }
    SetCameraServices(previous);
    gMapGlobals = savedGlobals;
}
