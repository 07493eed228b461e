// The camera's seam to the game above the map: the game state it ends, the selection it cancels, the map it moves.
#pragma once

#include "framework/game_session.h"
#include "map/camera_control.h"

class cMap;

// A state that nothing sets yet: the camera, arriving while in it, hands the game to the end of the impulse.
constexpr eGameState kGameCameraScrollingToEndOfImpulse = static_cast<eGameState>(13);

// Implemented by the game (and by fakes in tests). Every call is made with the game lock held.
class cCameraServices {
public:
    virtual ~cCameraServices() = default;
    // The map of the game whose camera the free CenterAtHex moves; null while there is none.
    virtual cMap* CameraMap() = 0;
    virtual eGameState CameraGameState() const = 0;
    virtual void SetCameraGameState(eGameState state) = 0;
    // The player's selection is cancelled: no selected unit, no selection or assault plan, the attack
    // panel refreshed, command mode 0.
    virtual void CancelSelection() = 0;
    // The top open dialog, when hidden, is told that it is on top again.
    virtual void ResumeHiddenTopDialog() = 0;
};

// Installs the services the camera uses (the game while it lives, a fake in tests); returns the previous ones.
// Inside a cOwnServicesScope (kit/own_services.h) both calls are the thread's own.
cCameraServices* SetCameraServices(cCameraServices* services);
// The installed services, or null.
cCameraServices* CameraServices();

// Centres the game's camera on the hex: the target becomes (83 column, 98 row). A hex off the map is logged
// and changes nothing; with no game, nothing happens.
void CenterAtHex(int column, int row);

// The game's camera as the rules move it: the map of the installed services, whichever map the game holds.
// Without a map every call does nothing (and the view reads as the origin at zoom 1).
class cMapCamera : public cCameraControl {
public:
    explicit cMapCamera(cCameraServices& services) : services_(services) {}
    void CenterAtHex(int column, int row) override;
    // The target and the requested zoom: where the view is going, not where it is on the way.
    void GetTargetView(float& x, float& y, float& zoom) const override;
    // Scrolls to the point; the zoom is left as the player has it.
    void DragTo(float x, float y, float zoom, bool scroll) override;

private:
    cCameraServices& services_;
};
