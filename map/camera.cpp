// The camera: scroll and zoom requests, the right-button drag, and the frame step that moves the view.
#include "map/camera.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>

#include "framework/hint.h"
#include "framework/skins.h"
#include "framework/string_base.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/game_lock.h"
#include "kit/own_services.h"
#include "map/hex_map.h"
#include "map/map_draw.h"
#include "platform/render.h"

#include "kit/poison.h"

namespace {

cServiceSlot<cCameraServices> gCameraServices;

constexpr float kMinimumSpeed = 0.1f;
// The slowest downward speed is far below the others; harmless, and kept as the game has always scrolled.
constexpr float kMinimumDownwardSpeed = 0.005f;
// A right-button release that moved no farther than this (screen pixels, either way) is a click.
constexpr int kClickSlop = 9;
constexpr ArgbColour kViewOutlineColour = 0xFFFF0000u;

eGameState GameState() {
    cCameraServices* services = CameraServices();
    return services ? services->CameraGameState() : kGameLoading;
}

// The x velocity and the y velocity have their own smallest speeds.
float WithMinimumSpeed(float velocity, float positiveMinimum) {
    if (velocity > 0.0f && velocity < kMinimumSpeed) return positiveMinimum;
    if (velocity < 0.0f && velocity > -kMinimumSpeed) return -kMinimumSpeed;
    return velocity;
}

// One axis of the camera's move toward its target. The target stays until the camera reaches it, so that
// a centring arrives and scrolling keeps its speed at any frame rate. Only when the velocity cannot bring
// the camera there (none, or pointing away, as after a jump clamped at the edge or a zoom about the mouse)
// does the target follow the camera instead: otherwise the camera would never arrive.
void MoveAxis(float& camera, float& target, float& velocity, float& shift, float step) {
    const float gap = target - camera;
    if (gap == 0.0f) return;
    const float s = velocity * step;
    if ((gap > 0.0f && gap < s) || (s < gap && gap < 0.0f)) {
        camera = target;
        velocity = 0.0f;
        shift = 0.0f;
        return;
    }
    camera += s;
    const bool towardTarget = (gap > 0.0f && s > 0.0f) || (gap < 0.0f && s < 0.0f);
    if (!towardTarget) target = camera;
}

}  // namespace

cCameraServices* SetCameraServices(cCameraServices* services) { return gCameraServices.Exchange(services); }

cCameraServices* CameraServices() { return gCameraServices.Get(); }

void CenterAtHex(int column, int row) {
    GameLockGuard lock(__FILE__, __LINE__);
    cCameraServices* services = CameraServices();
    cMap* map = services ? services->CameraMap() : nullptr;
    if (map) map->CenterAtHex(column, row);
}

void cMap::ClampToCameraBox(float& x, float& y) const {
    if (x > static_cast<float>(view_.cameraMaxX)) x = static_cast<float>(view_.cameraMaxX);
    if (x < static_cast<float>(view_.cameraMinX)) x = static_cast<float>(view_.cameraMinX);
    if (y > static_cast<float>(view_.cameraMaxY)) y = static_cast<float>(view_.cameraMaxY);
    if (y < static_cast<float>(view_.cameraMinY)) y = static_cast<float>(view_.cameraMinY);
}

void cMap::DeriveCentreColumn() { view_.centreColumn = (static_cast<int>(view_.cameraX) - 166) / 83; }

void cMap::DeriveCentreRow() { view_.centreRow = static_cast<int>((view_.cameraY - 166.0f) / 98.0f); }

void cMap::ScrollBy(float dx, float dy, float factor) {
    GameLockGuard lock(__FILE__, __LINE__);
    // A stored view comes from a saved game: a value that is not a number would keep the camera from ever
    // arriving (and the worker waiting for it).
    if (!std::isfinite(dx)) dx = 0.0f;
    if (!std::isfinite(dy)) dy = 0.0f;
    if (!std::isfinite(factor)) factor = 1.0f;
    view_.cameraTargetX += dx;
    view_.cameraTargetY += dy;
    ClampToCameraBox(view_.cameraTargetX, view_.cameraTargetY);
    view_.velocityX = WithMinimumSpeed((view_.cameraTargetX - view_.cameraX) * factor, kMinimumSpeed);
    view_.velocityY = WithMinimumSpeed((view_.cameraTargetY - view_.cameraY) * factor, kMinimumDownwardSpeed);
}

void cMap::DragBy(float x, float y, bool scrollState) {
    GameLockGuard lock(__FILE__, __LINE__);
    // Measured from the target, which the camera may not have reached yet: the point becomes the target.
    ScrollBy(x - view_.cameraTargetX, y - view_.cameraTargetY, 1.0f);
    if (!scrollState) return;
    if (cCameraServices* services = CameraServices()) services->SetCameraGameState(kGameCameraScrolling);
}

void cMap::CenterAtHex(int column, int row) {
    GameLockGuard lock(__FILE__, __LINE__);
    if (!IsInside(column, row)) {
        Log(Format(std::wstring_view(
                       gStringBase.LookupText("warning:_attempt_to_center_map_on_hex_(%i,%i)_which_is_out_of_range!")),
                   column, row));
        return;
    }
    Log(L"CenterAtHex");
    ScrollBy(83.0f * static_cast<float>(column) - view_.cameraTargetX,
             98.0f * static_cast<float>(row) - view_.cameraTargetY, 1.0f);
}

void cMap::CenterAtMinimapPoint(int mouseX, int mouseY) {
    const sIntRect& minimap = view_.minimapRect;
    if (minimap.width <= 0 || minimap.height <= 0) return;
    const float column = static_cast<float>(mouseX - minimap.x) / static_cast<float>(minimap.width) *
                         static_cast<float>(width_);
    const float row = static_cast<float>(mouseY - minimap.y) / static_cast<float>(minimap.height) *
                      static_cast<float>(height_);
    // A point left of or above the minimap gives a negative hex, which CenterAtHex refuses.
    CenterAtHex(static_cast<int>(std::trunc(column)), static_cast<int>(std::trunc(row)));
}

void cMap::SetCameraPosition(float x, float y) {
    GameLockGuard lock(__FILE__, __LINE__);
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    view_.cameraTargetX = x;
    view_.cameraTargetY = y;
    ClampToCameraBox(x, y);
    view_.cameraX = x;
    view_.cameraY = y;
    DeriveCentreColumn();
    DeriveCentreRow();
    ComputeViewOutline();
}

void cMap::Zoom(int steps, int mouseX, int mouseY) {
    GameLockGuard lock(__FILE__, __LINE__);
    sMapGlobals& g = gMapGlobals;
    const float oldZoom = g.requestedZoom;
    // The coarse steps begin at 0.75; the margin keeps a level that summed to just under it coarse.
    const float stepSize = g.zoomLevel >= 0.75f - 1e-4f ? 0.05f : 0.01f;
    g.zoomLevel -= static_cast<float>(steps) * stepSize;
    if (g.zoomLevel < 0.0f) g.zoomLevel = 0.0f;
    if (g.zoomLevel > 1.0f) g.zoomLevel = 1.0f;
    const float screenWidth = static_cast<float>(g.screenWidth);
    // Fully out, the screen shows the hexes' whole width, or less where the map is too flat to fill the
    // screen's height at that zoom.
    float mapWidth = FilledRight(width_) - kFilledLeft;
    if (g.screenHeight > 0)
        mapWidth = std::min(mapWidth, (FilledBottom(height_) - kFilledTop) * screenWidth /
                                          static_cast<float>(g.screenHeight));
    const float denominator = screenWidth + (mapWidth - screenWidth) * g.zoomLevel;
    if (denominator > 0.0f) g.requestedZoom = screenWidth / denominator;
    const eGameState state = GameState();
    if ((state == kGamePlayerTurn || state == kGamePlayerUnitMoving) && oldZoom > 0.0f && g.requestedZoom > 0.0f) {
        view_.zoomAnchorShiftX += static_cast<float>(mouseX) / oldZoom - static_cast<float>(mouseX) / g.requestedZoom;
        view_.zoomAnchorShiftY += static_cast<float>(mouseY) / oldZoom - static_cast<float>(mouseY) / g.requestedZoom;
    } else {
        view_.zoomAnchorShiftX = 0.0f;
        view_.zoomAnchorShiftY = 0.0f;
    }
}

void cMap::UpdateCamera(float elapsed, cHint& tracker, bool ctrlDown) {
    GameLockGuard lock(__FILE__, __LINE__);
    sMapGlobals& g = gMapGlobals;
    const float step = 50.0f * (elapsed > 0.0f ? elapsed : 0.0f);
    const float oldX = view_.cameraX;
    const float oldY = view_.cameraY;

    bool zoomChanged = false;
    const float d = g.currentZoom - g.requestedZoom;
    if (d != 0.0f) {
        const float change = d > step ? -step : (d < -step ? step : -d);
        g.currentZoom += change;
        const float closed = std::fabs(change / d);
        if (view_.zoomAnchorShiftY != 0.0f) {
            view_.cameraY += closed * view_.zoomAnchorShiftY;
            view_.zoomAnchorShiftY -= closed * view_.zoomAnchorShiftY;
        }
        if (view_.zoomAnchorShiftX != 0.0f) {
            view_.cameraX += closed * view_.zoomAnchorShiftX;
            view_.zoomAnchorShiftX -= closed * view_.zoomAnchorShiftX;
        }
        zoomChanged = true;
    }

    const float zoom = g.currentZoom > 0.0f ? g.currentZoom : 1.0f;
    const float k = ctrlDown ? 2.0f : 1.0f;
    if (tracker.rightDragging || tracker.rightReleased) {
        float x = view_.cameraTargetX - static_cast<float>(tracker.rightDragX) * k / zoom;
        float y = view_.cameraTargetY - static_cast<float>(tracker.rightDragY) * k / zoom;
        ClampToCameraBox(x, y);
        view_.cameraX = x;
        view_.cameraY = y;
        view_.velocityX = view_.velocityY = 0.0f;
        view_.zoomAnchorShiftX = view_.zoomAnchorShiftY = 0.0f;
        DeriveCentreColumn();
        DeriveCentreRow();
        if (!tracker.rightDragging) {
            // Released: the map stays where the drag left it.
            view_.cameraTargetX = x;
            view_.cameraTargetY = y;
            tracker.rightReleased = false;
            const eGameState state = GameState();
            const bool click = std::abs(tracker.rightDragX) <= kClickSlop && std::abs(tracker.rightDragY) <= kClickSlop;
            if (click && (state == kGamePlayerTurn || state == kGamePlayerUnitMoving)) {
                CancelSelection();
                if (cCameraServices* services = CameraServices()) services->ResumeHiddenTopDialog();
            }
        }
    } else {
        MoveAxis(view_.cameraX, view_.cameraTargetX, view_.velocityX, view_.zoomAnchorShiftX, step);
        DeriveCentreColumn();
        MoveAxis(view_.cameraY, view_.cameraTargetY, view_.velocityY, view_.zoomAnchorShiftY, step);
        DeriveCentreRow();
    }

    if (view_.cameraX == view_.cameraTargetX && view_.cameraY == view_.cameraTargetY) {
        if (cCameraServices* services = CameraServices()) {
            const eGameState state = services->CameraGameState();
            if (state == kGameCameraScrolling) services->SetCameraGameState(kGamePlayerTurn);
            else if (state == kGameCameraScrollingToEndOfImpulse) services->SetCameraGameState(kGameEndOfImpulse);
        }
    }

    if (zoomChanged) {
        ApplyZoomToView();
        // The box follows the zoom: a camera left outside it would show the black beyond the map's edge.
        ClampToCameraBox(view_.cameraX, view_.cameraY);
        ClampToCameraBox(view_.cameraTargetX, view_.cameraTargetY);
        DeriveCentreColumn();
        DeriveCentreRow();
    }
    if (zoomChanged || view_.cameraX != oldX || view_.cameraY != oldY) ComputeViewOutline();
}

void cMap::ComputeViewOutline() {
    const sIntRect& minimap = view_.minimapRect;
    const float zoom = gMapGlobals.currentZoom;
    if (width_ <= 0 || height_ <= 0 || zoom <= 0.0f) return;
    const float mapWidth = static_cast<float>(width_);
    const float mapHeight = static_cast<float>(height_);
    const float left = static_cast<float>(minimap.x);
    const float top = static_cast<float>(minimap.y);
    const float right = left + static_cast<float>(minimap.width);
    const float bottom = top + static_cast<float>(minimap.height);
    const float halfWidth = static_cast<float>(minimap.width) * static_cast<float>(gMapGlobals.screenWidth) / zoom /
                            (83.0f * mapWidth) / 2.0f;
    const float halfHeight = static_cast<float>(minimap.height) * static_cast<float>(gMapGlobals.screenHeight) /
                             zoom / (98.0f * mapHeight) / 2.0f;
    float x0 = static_cast<float>(view_.centreColumn + 1) / mapWidth * static_cast<float>(minimap.width) + left -
               halfWidth;
    float x1 = x0 + 2.0f * halfWidth;
    float y0 = static_cast<float>(view_.centreRow + 1) / mapHeight * static_cast<float>(minimap.height) + top -
               halfHeight;
    float y1 = y0 + 2.0f * halfHeight;
    auto keep = [](float& v, float low, float high) {
        if (v < low) v = low;
        if (v > high) v = high;
    };
    keep(x0, left, right);
    keep(x1, left, right);
    keep(y0, top, bottom);
    keep(y1, top, bottom);
    view_.viewOutline = {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}};
}

void cMap::ApplyZoomToView() {
    const float zoom = gMapGlobals.currentZoom;
    if (zoom <= 0.0f) return;
    view_.visibleColumns = static_cast<int>(1.0f / zoom * static_cast<float>(view_.baseVisibleColumns) + 2.0f);
    view_.visibleRows = static_cast<int>(1.0f / zoom * static_cast<float>(view_.baseVisibleRows) + 2.0f);
    const float halfScreenWidth = static_cast<float>(gMapGlobals.screenWidth) / (2.0f * zoom);
    const float halfScreenHeight = static_cast<float>(gMapGlobals.screenHeight) / (2.0f * zoom);
    // The view keeps within the hexes: beyond them is only black.
    view_.cameraMinX = static_cast<int>(std::ceil(kFilledLeft + halfScreenWidth));
    view_.cameraMaxX = static_cast<int>(std::floor(FilledRight(width_) - halfScreenWidth));
    view_.cameraMinY = static_cast<int>(std::ceil(kFilledTop + halfScreenHeight));
    view_.cameraMaxY = static_cast<int>(std::floor(FilledBottom(height_) - halfScreenHeight));
    // A map smaller than the screen (or just as large) stays centred on that axis.
    if (view_.cameraMaxX < view_.cameraMinX) view_.cameraMaxX = view_.cameraMinX = (view_.cameraMaxX + view_.cameraMinX) / 2;
    if (view_.cameraMaxY < view_.cameraMinY) view_.cameraMaxY = view_.cameraMinY = (view_.cameraMaxY + view_.cameraMinY) / 2;
    view_.viewTransform = {zoom, 0, 0, 0, 0, zoom, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    SelectUnitAppearanceForZoom(zoom);
    SelectCityAppearanceForZoom(zoom);
}

void cMap::DrawMinimapViewRect(cLine& line) const {
    sPointF points[5];
    {
        GameLockGuard lock(__FILE__, __LINE__);
        for (int i = 0; i < 5; ++i) points[i] = {view_.viewOutline[i][0], view_.viewOutline[i][1]};
    }
    line.SetWidth(1.0f);
    line.Begin();
    line.Draw(points, 5, kViewOutlineColour);
    line.End();
}

void cMap::CancelSelection() {
    if (cCameraServices* services = CameraServices()) services->CancelSelection();
}

void cMapCamera::CenterAtHex(int column, int row) {
    GameLockGuard lock(__FILE__, __LINE__);
    if (cMap* map = services_.CameraMap()) map->CenterAtHex(column, row);
}

void cMapCamera::GetTargetView(float& x, float& y, float& zoom) const {
    GameLockGuard lock(__FILE__, __LINE__);
    x = y = 0.0f;
    zoom = gMapGlobals.requestedZoom;
    if (cMap* map = services_.CameraMap()) {
        x = map->View().cameraTargetX;
        y = map->View().cameraTargetY;
    }
}

void cMapCamera::DragTo(float x, float y, float, bool scroll) {
    GameLockGuard lock(__FILE__, __LINE__);
    if (cMap* map = services_.CameraMap()) map->DragBy(x, y, scroll);
}
